// The sales screen's touch button pages: the category and product buttons dressed from their BUTTONS
// rows, a press on them, the page trail's screen side, the Up and Down keys and the layout saves.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPixmap>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/Handles.h"
#include "pos/entry/ProductRows.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"

// Builds the two grids of touch buttons, fills them from the BUTTONS table and acts on a press.
// The buttons are created once and hidden; opening a page dresses the same widgets again from the
// rows of that page, category rows by SelectPage and product rows by PageNum. A press on a
// category button sets PageNum and opens its product page, while a press on a product button goes
// on to the sale, or to the editor hook while g_ButtonEdit is set. Edits are written to the table
// first, then the page is read again, and last the layout on screen is saved. That save does
// nothing unless g_ButtonEdit and the edit flag of that grid are both set.
std::function<void(TCashForm&, int, QWidget*)> TButtonPageHooks::EditButton;
// Both hooks start empty, so callers test them before the call; without a colour picker
// Set_Button_color returns with nothing changed when it was told to ask.
std::function<std::optional<qint64>(TCashForm&, qint64)> TButtonPageHooks::PickColor;

namespace {

// Bounds of the buttons as the form lays them out before any row says otherwise.
entry::RBounds FormBounds(entry::TPageKind kind, int n) {
  // Buttons count from 1 and fill row by row, three category or five product buttons to a row. The
  // bounds are given as top, left, width, height: category button 5 has i = 4 and lands at top 82,
  // left 201; product button 7 has i = 6 and lands at top 61, left 122.
  const int i = n - 1;
  if (kind == entry::TPageKind::Category) return {1 + (i / 3) * 81, 1 + (i % 3) * 200, 200, 80};
  return {1 + (i / 5) * 60, 2 + (i % 5) * 120, 120, 60};
}

// A key released on a product button shows its details.
class TButtonKeyFilter : public QObject {
public:
  explicit TButtonKeyFilter(TCashForm* form) : QObject(form), fForm(form) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is still passed on afterwards, so the button handles the key as usual.
    if (event->type() == QEvent::KeyRelease) fForm->Action4Execute(watched);
    return QObject::eventFilter(watched, event);
  }

private:
  TCashForm* fForm;
};

// Makes a fixed-size panel inside a scroll area. The area takes ownership of the panel; the caller
// gets the panel back as the result and the area through the last parameter, and must put the area
// into a layout itself.
QWidget* ScrolledPanel(QWidget* tab, const QString& name, const QSize& size, QScrollArea*& area) {
  area = new QScrollArea(tab);
  area->setObjectName(name + "Scroll");
  area->setFrameShape(QFrame::NoFrame);
  auto* panel = new QWidget;
  panel->setObjectName(name);
  panel->setFixedSize(size);
  area->setWidget(panel);
  // The page's full width stays in sight, on the smallest till display too: only its lower rows scroll.
  area->setMinimumWidth(size.width() + area->verticalScrollBar()->sizeHint().width());
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return panel;
}

bool InsideFolder(const QString& path, const QString& folder) {
  // An images folder that does not exist has an empty canonical path, and then no file counts as
  // inside it.
  const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
  if (canonicalFolder.isEmpty() || path.isEmpty()) return false;
  // Links and ".." are resolved before the comparison; a file not there yet is judged by its clean path
  // (and again by its real one once it exists and is shown).
  const QFileInfo info(path);
  // The slash added to the folder keeps out neighbours with a longer name: /till/images2/a.png
  // does not start with /till/images/.
  if (info.exists()) return info.canonicalFilePath().startsWith(canonicalFolder + "/");
  const QString clean = QDir::cleanPath(info.absoluteFilePath());
  // A path that does not exist yet cannot have its links resolved, so it may match the folder
  // either by its real path or by its path as written.
  return clean.startsWith(canonicalFolder + "/") ||
         clean.startsWith(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + "/");
}


}  // namespace

QString TCashForm::ButtonImagesFolder() { return platform::ProgramFile("images"); }

void TCashForm::BuildButtonPages() {
  QScrollArea* area = nullptr;
  auto* menu = new QVBoxLayout(TabSheet2);
  menu->setContentsMargins(0, 0, 0, 0);
  // Room for 11 rows of 81 pixels and three columns of 200, the same pitch FormBounds uses; a
  // change to one needs the other.
  MainPanel = ScrolledPanel(TabSheet2, "MainPanel", QSize(602, 11 * 81 + 1), area);
  menu->addWidget(area);
  for (int n = 1; n <= entry::kCategoryButtons; ++n) {
    auto* b = new TAdvGlowButton(QString(), MainPanel);
    b->setObjectName(entry::ButtonControlName(entry::TPageKind::Category, n));
    const entry::RBounds r = FormBounds(entry::TPageKind::Category, n);
    b->setGeometry(r.Left, r.Top, r.Width, r.Height);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, b] { EditButtonExecute(b); });
    // Button n sits at index n - 1, and the dressing, the focus steps and the page reads rely on
    // that order.
    SelectButtons << b;
  }

  // The product buttons above the price panel of the product tab.
  auto* items = static_cast<QVBoxLayout*>(TabSheet1->layout());
  // The spacer at the end of the layout would share the free height with the scroll area, so it
  // goes first. takeAt hands the item over to the caller, which therefore has to delete it.
  if (QLayoutItem* stretch = items->itemAt(items->count() - 1); stretch && stretch->spacerItem())
    delete items->takeAt(items->count() - 1);
  T1Panel = ScrolledPanel(TabSheet1, "T1Panel", QSize(604, 13 * 60 + 1), area);
  items->insertWidget(0, area, 1);
  // One filter serves the whole product grid; the form is its parent and deletes it.
  auto* keys = new TButtonKeyFilter(this);
  for (int n = 1; n <= entry::kProductButtons; ++n) {
    auto* b = new TAdvGlowButton(QString(), T1Panel);
    b->setObjectName(entry::ButtonControlName(entry::TPageKind::Product, n));
    const entry::RBounds r = FormBounds(entry::TPageKind::Product, n);
    b->setGeometry(r.Left, r.Top, r.Width, r.Height);
    b->hide();
    b->installEventFilter(keys);
    connect(b, &QPushButton::clicked, this, [this, b] { EditButtonExecute(b); });
    ProductButtons << b;
  }

  tmRefreshTop10 = new QTimer(this);
  // One hour in milliseconds. The timer is only prepared here, not started.
  tmRefreshTop10->setInterval(3600000);
  connect(tmRefreshTop10, &QTimer::timeout, this, [this] { tmRefreshTop10Timer(); });

  BuildButtonEditControls();

  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* tab = PageControl->widget(index);
    if (tab == TabSheet2) TabSheet2Show();
    else if (tab == TabSheet1) {
      // HotKeyMove reads this number to know that the product grid is in front.
      TabsheetNumber = 1;
      // Setting up, the Items tab shows the product buttons of the page being edited.
      // (Not while the screen is taken down: its tabs change as they go.)
      if (g_ButtonEdit && isVisible()) StartPage(PageNum, nullptr);
    } else if (tab == TabSheet14) TabsheetNumber = 13;
  });
}

// ---- dressing a button from its row ----

namespace {

// Puts one row on one button. As the widgets are reused from page to page, what a row leaves unset
// keeps the value the button already has, such as a font size of 0 or bounds without a width.
void Dress(TCashForm& form, TAdvGlowButton* b, const entry::RButtonFace& row, bool productPage) {
  QString caption = row.Caption;
  if (productPage && row.PriceOnButton) {
    if (!row.PriceLocation.trimmed().isEmpty()) {
      // A price of -1 stands for no price at that location, and the caption then stays bare.
      // Otherwise "Tea" at 2.50 with the symbol $ reads "Tea ($2.50)"; StripCaptionPrice is
      // applied when the caption is read back from the button.
      const platform::Currency price = form.Get_LocationPrice(row.PriceLocation.trimmed(), row.ProductID);
      if (price != platform::Currency::FromString(u"-1"))
        caption = row.Caption + " (" + form.gCurrency.TheSymbol + price.Format(2) + ")";
    } else {
      caption = form.Get_ButtonPriceCaption(row.Caption, row.ProductID, form.PageNum);
    }
  }
  b->setText(caption);
  const bool shown = entry::ShownByText(row.Visible);
  b->setVisible(shown);
  // After a whole page is dressed this points at the last button shown, not at the one pressed.
  if (shown) form.gSelectedButton = b;
  QFont font = b->font();
  if (row.Size > 0) font.setPointSize(row.Size);
  font.setBold(entry::BoldByText(row.Bold));
  b->setFont(font);
  b->SetFontColor(TColorToQColor(quint32(row.Color)));
  // Pictures come only from the program's images folder.
  QPixmap picture;
  if (!row.ImagePath.isEmpty() && InsideFolder(row.ImagePath, TCashForm::ButtonImagesFolder()) &&
      QFileInfo::exists(row.ImagePath))
    picture.load(row.ImagePath);
  // Set even when nothing was loaded, so that a row without a usable picture hands over an empty
  // one instead of leaving the picture of the page before.
  b->SetPicture(picture);
  // The system's button face (a high byte set) keeps the theme's colours.
  if ((quint32(row.BColor) >> 24) == 0) {
    // The column holds a signed number, so the cast to unsigned brings the high byte back:
    // -16777201 is FF00000F in hex, its high byte is 255 and this block is skipped.
    const QColor face = TColorToQColor(quint32(row.BColor));
    QPalette palette = b->palette();
    palette.setColor(QPalette::Button, face);
    b->setPalette(palette);
    // Every face of the button, hot and pressed too, takes the stored colour.
    b->SetColorHot(face);
    b->SetColorDown(face);
    b->SetColorMirror(face);
  }
  if (row.Width > 0 && row.Height > 0) b->setGeometry(row.Left, row.Top, row.Width, row.Height);
  b->setToolTip(row.Hint);
}

}  // namespace

// ---- building pages ----

bool TCashForm::StartPage(int& pPageNum, QObject* Sender) {
  // A navigation caption turns the category page instead of opening a product page. The false
  // result tells CategoryButtonPress to stay on the menu tab, as it also does after a failed read.
  if (auto* b = qobject_cast<TAdvGlowButton*>(Sender); b && entry::IsNavigationCaption(b->text())) {
    Get_Next_SelectPage();
    return false;
  }
  // The parameter is a reference, and the form passes its own PageNum, so the page number worked
  // out here is also the one that later saves and edits write under.
  pPageNum = entry::ProductPageNumber(SelectPage, pPageNum);
  try {
    // The rows a page lacked are made with its read, all or none.
    QList<entry::RButtonFace> rows;
    // The rows are carried out of the write unit, and the buttons are dressed after it has
    // succeeded; a failed read leaves them as they were.
    RunWriteUnit([&](const QSqlDatabase& db) {
      bool added = false;
      rows = entry::LoadPage(
          db, entry::TPageKind::Product, pPageNum,
          [this](int n) {
            // A row that has to be made takes its bounds from where the button stands now, in the
            // order top, left, width, height.
            const QRect g = ProductButtons[n - 1]->geometry();
            return entry::RBounds{g.top(), g.left(), g.width(), g.height()};
          },
          added);
    });
    for (int n = 1; n <= entry::kProductButtons; ++n) Dress(*this, ProductButtons[n - 1], rows[n - 1], true);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button page could not be read: " + e.Message());
    return false;
  }
  return true;
}

void TCashForm::AddsetupButtons() {
  // The old page number is handed over before PageNum goes back to 1.
  Set_LastPageNum(PageNum);
  PageNum = 1;
  try {
    // The rows the page lacked are made with its read, all or none.
    QList<entry::RButtonFace> rows;
    QString scan;
    RunWriteUnit([&](const QSqlDatabase& db) {
      bool added = false, scanAdded = false;
      rows = entry::LoadPage(
          db, entry::TPageKind::Category, SelectPage,
          [this](int n) {
            const QRect g = SelectButtons[n - 1]->geometry();
            return entry::RBounds{g.top(), g.left(), g.width(), g.height()};
          },
          added);
      // Read in the same unit as the page, so the grid and the state of BCButton change together
      // or not at all.
      scan = entry::LoadScanButtonRow(db, scanAdded);
    });
    for (int n = 1; n <= entry::kCategoryButtons; ++n) {
      Dress(*this, SelectButtons[n - 1], rows[n - 1], false);
      SelectButtons[n - 1]->update();
    }
    BCButton->setEnabled(scan == QLatin1String("true"));
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button page could not be read: " + e.Message());
  }
}

// Opens the page for the button in gSelectedButton, which EditButtonExecute sets just before. The
// product tab comes to the front only when the page was really read.
void TCashForm::CategoryButtonPress() {
  if (StartPage(PageNum, gSelectedButton)) setTabPage1();
}

void TCashForm::setTabPage1() {
  TabsheetNumber = 1;
  PageControl->setCurrentWidget(TabSheet1);
}

void TCashForm::Get_Next_SelectPage() {
  // There are two category pages, and any number other than 1 leads back to 1. The new number must
  // be set before AddsetupButtons, which loads the page SelectPage names.
  SelectPage = SelectPage == 1 ? 2 : 1;
  PageControl->setTabText(PageControl->indexOf(TabSheet2), QString("Menu <%1>").arg(SelectPage));
  AddsetupButtons();
  save_CAT_Buttons_positions();
}

namespace {

// Whether the store has a category page to show: one of its category buttons is set up and visible.
bool HasCategoryButtons(int selectPage) {
  try {
    // A VISIBLE of null counts as shown, since it is distinct from 'false'. A failed query counts
    // as having no buttons, so SelectButtonClick takes the DoneSale way.
    return ExecSql(TSaleLifecycle::Db(),
                   "select 1 from BUTTONS where NAME starting with 'Select' and PAGE = ? and VISIBLE is distinct from "
                   "'false' rows 1",
                   {selectPage})
        .next();
  } catch (const platform::Exception&) {
    return false;
  }
}

}  // namespace

void TCashForm::SelectButtonClick() {
  if (!PageControl->isTabVisible(PageControl->indexOf(TabSheet2))) {
    // A till that shows only the scan tab still reaches the store's button pages, when it has them.
    if (!HasCategoryButtons(1)) {
      SaleState.ShowSelect = true;
      DoneSale();
      return;
    }
    PageControl->setTabVisible(PageControl->indexOf(TabSheet2), true);
    PageControl->setTabVisible(PageControl->indexOf(TabSheet1), true);
  }
  KeyPreview = true;
  // The tab change must come before AddsetupButtons: it runs TabSheet2Show, which saves a pending
  // product layout under PageNum, and AddsetupButtons then sets PageNum to 1. The other way round,
  // the layout would be written to the rows of page 1.
  PageControl->setCurrentWidget(TabSheet2);
  if (PageControl->currentWidget() != TabSheet14) RegisterHotKeys();
  SelectPage = 1;
  PageControl->setTabText(PageControl->indexOf(TabSheet2), "Menu");
  AddsetupButtons();
  if (TCashFormHooks::setCreditCaption) TCashFormHooks::setCreditCaption(*this);
}

void TCashForm::TabSheet2Show() {
  Set_LastPageNum(1);
  // Leaving the product tab for the menu is the moment when moved product buttons are written;
  // drag mode is switched off after that.
  save_P_Button_positions();
  Flag_For_Drag = false;
  if (Moveandresize2) Moveandresize2->setChecked(false);
  if (Moveandresize3) Moveandresize3->setChecked(false);
}

// ---- a press ----

void TCashForm::EditButtonExecute(QObject* Sender) {
  if (!Sender) return;
  gSelectedButton = Sender;
  auto* button = qobject_cast<TAdvGlowButton*>(Sender);
  if (!button) return;
  if (Flag_For_Drag && StretchHandle1) {
    // Both kinds of name have six letters before the number, so "BitBtn12" gives BITBTN and
    // "Select3" gives SELECT. Other buttons get no stretch handles.
    const QString kind = button->objectName().left(6).trimmed().toUpper();
    if (kind == QLatin1String("BITBTN") || kind == QLatin1String("SELECT")) StretchHandle1->Attach(button);
  }
  // The name and the bare caption identify the button for what follows: SetButtonName finds its
  // row by ButtonName and its discounts by ButtonCaption.
  ButtonName = button->objectName();
  ButtonCaption = StripCaptionPrice(button->text());

  if (!ButtonName.startsWith(QLatin1String("BitBtn"))) {
    Menue_Panel->setText(ButtonCaption);
    Set_LastPageNum(1);
    // The number of the category button is the starting point for the page it opens; StartPage
    // passes it through ProductPageNumber.
    PageNum = entry::CategoryButtonNumber(ButtonName);
    // The top-sellers category button opens the page the fill writes.
    if (MainForm && !MainForm->Buttons_GetName().isEmpty() &&
        ButtonCaption.compare(MainForm->Buttons_GetName(), Qt::CaseInsensitive) == 0) {
      try {
        const QSqlDatabase db = TSaleLifecycle::Db();
        // A matching caption is not enough, as another button may carry the same text. The row of
        // the pressed button must also have the BID of the top-sellers button.
        const std::optional<int> top = entry::TopSellersButtonID(db, MainForm->Buttons_GetName());
        const std::optional<entry::RButtonRow> row = entry::ReadButton(db, ButtonName, SelectPage);
        if (top && row && row->BID == *top) PageNum = entry::TopSellersPage(*top);
      } catch (const platform::Exception& e) {
        platform::ShowMessage("The button could not be read: " + e.Message());
        return;
      }
    }
    // The editor hook is told the kind of button by a number: 2 for a category button here, 1 for
    // a product button below.
    if (!g_ButtonEdit) CategoryButtonPress();
    else if (TButtonPageHooks::EditButton) TButtonPageHooks::EditButton(*this, 2, button);
    else TMainForm::ScreenNotAvailable("Button Edit");
    return;
  }

  if (!g_ButtonEdit) SubMenuClickExecute(Sender);
  else if (TButtonPageHooks::EditButton) TButtonPageHooks::EditButton(*this, 1, button);
  else TMainForm::ScreenNotAvailable("Button Edit");
  // Tested after the press has been handled. The credits setting is put back once the item is
  // removed, and the flag is cleared so that the next press does not remove waste again.
  if (gIsWasteButton) {
    // The waste removal credits on screen whatever the till's setting says.
    const bool old = TMainForm::DisplayOnScreenCredits();
    TMainForm::Set_DisplayOnScreenCredits(true);
    Remove_WasteItem();
    TMainForm::Set_DisplayOnScreenCredits(old);
    gIsWasteButton = false;
  }
}

void TCashForm::SubMenuClickExecute(QObject* Sender) {
  KeyPreview = true;
  // A multiplier above 0 is the quantity for this press: 3 sells three, while 0 sells one and
  // leaves the text of Menue_Panel alone.
  const bool sticky = SaleState.qtyMultiply > 0;
  ButtonsClicked(Sender, sticky ? SaleState.qtyMultiply : 1);
  if (sticky) Menue_Panel->clear();
}

// ---- button details ----

void TCashForm::Action4Execute(QObject* Sender) {
  auto* button = qobject_cast<TAdvGlowButton*>(Sender);
  if (!button) return;
  ButtonName = button->objectName();
  // The number starts after the six letters of the name: "BitBtn12" gives 12.
  ButtonTag = button->objectName().mid(6).toInt();
  ButtonCaption = StripCaptionPrice(button->text());
  ButtonNameLabel->setText(ButtonCaption);
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const std::optional<entry::RButtonRow> row = entry::ReadButton(db, ButtonName, PageNum);
    if (!row) return;
    SHLocation(row->ProductID);
    QSqlQuery p = ExecSql(db, "select RETAILPRICE from PRODUCT where PRODUCTID = ?", {row->ProductID});
    if (!p.next()) {
      ButtonPriceLabel->setText("NA");
      return;
    }
    const double retail = platform::Currency::FromVariant(p.value(0)).ToDouble();
    // Discounts are found by caption as well as product and page, which is why the caption was
    // stripped of its price first; "Tea ($2.50)" would not match "Tea".
    QSqlQuery d = ExecSql(db, "select first 1 DISC from DISCOUNT where CAPTION = ? and PRODUCTID = ? and PAGE = ?",
                          {ButtonCaption, row->ProductID, PageNum});
    if (d.next() && MainForm) {
      const double price = MainForm->GetDiscountP(retail, d.value(0).toDouble(), 1);
      ButtonPriceLabel->setText(gCurrency.TheSymbol + platform::Currency::FromDouble(price).Format(2) + " (Disc)");
    } else {
      ButtonPriceLabel->setText(gCurrency.TheSymbol + platform::Currency::FromDouble(retail).Format(2));
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be read: " + e.Message());
  }
}

// ---- Up and Down ----

void TCashForm::HotKeyMove(int direction) {
  // On this tab the keys are given up instead of moving a focus; SelectButtonClick registers them
  // again.
  if (PageControl->currentWidget() == TabSheet14) {
    UnregisterHotKeys();
    return;
  }
  // The steps 3 and 5 are the columns of the two grids in FormBounds, so one step is one row.
  if (PageControl->currentWidget() == TabSheet2) StepButtonFocus(MainPanel, direction, 3);
  else if (TabsheetNumber == 1) StepButtonFocus(T1Panel, direction, 5);
}

void TCashForm::StepButtonFocus(QWidget* panel, int direction, int step) {
  const QList<TAdvGlowButton*>& buttons = panel == MainPanel ? SelectButtons : ProductButtons;
  for (int i = 0; i < buttons.size(); ++i) {
    if (buttons[i]->isHidden() || !buttons[i]->hasFocus()) continue;
    ButtonTag = i + 1;
    // The focus goes one row up or down, past hidden buttons of that column.
    for (int t = i + direction * step; t >= 0 && t < buttons.size(); t += direction * step) {
      if (buttons[t]->isHidden()) continue;
      buttons[t]->setFocus(Qt::OtherFocusReason);
      break;
    }
    return;
  }
}

// ---- saving layouts ----

namespace {

// Writes the whole grid in one write unit, so a failure does not leave a half-saved layout.
void SaveLayout(const QList<TAdvGlowButton*>& buttons, int page) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (TAdvGlowButton* b : buttons) {
    const QRect g = b->geometry();
    // isHidden asks for the button's own state. isVisible would also be false for a button whose
    // tab is not in front, and TabSheet2Show saves the product grid just then, so the whole page
    // would be stored as hidden.
    ExecSql(db,
            "update BUTTONS set TOP = ?, \"LEFT\" = ?, WIDTH = ?, HEIGHT = ?, SIZE = ?, VISIBLE = ? "
            "where NAME = ? and PAGE = ?",
            {g.top(), g.left(), g.width(), g.height(), b->font().pointSize(),
               b->isHidden() ? QStringLiteral("false") : QStringLiteral("true"), b->objectName(), page});
    }
  });
}

}  // namespace

void TCashForm::save_P_Button_positions() {
  if (!g_ButtonEdit || !Edit_Prod_ButtonFlag) return;
  // The flag goes down before the write, so a save that fails is reported once and not tried again
  // until another edit raises the flag.
  Edit_Prod_ButtonFlag = false;
  try {
    SaveLayout(ProductButtons, PageNum);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button layout could not be saved: " + e.Message());
  }
}

void TCashForm::save_CAT_Buttons_positions() {
  if (!g_ButtonEdit || !Edit_Cat_ButtonFlag) return;
  Edit_Cat_ButtonFlag = false;
  try {
    // Category rows are kept by SelectPage; PageNum belongs to the product grid.
    SaveLayout(SelectButtons, SelectPage);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button layout could not be saved: " + e.Message());
  }
}

// ---- editing product buttons ----

bool TCashForm::SetButtonName(const QString& NewCaption, const QString& PID, bool ChFlag, bool pModifier) {
  try {
    // The name is checked before anything is written.
    if (!NewCaption.trimmed().isEmpty() && ChFlag && NewCaption.toUpper() != QLatin1String("<== BACK") &&
        // The button keeps its own name without a refusal: only another button's counts.
        ExecSql(TSaleLifecycle::Db(), "select first 1 BID from BUTTONS where CAPTION = ? and PAGE = ? and VISIBLE = 'true' "
                "and NAME starting with 'BitBtn' and NAME <> ?",
                {NewCaption, PageNum, ButtonName})
            .next()) {
      platform::ShowMessage("The Button name is already in use! Please select another");
      return false;
    }
    // The button and its discounts change in one unit, since they are tied only by caption and
    // page. ButtonCaption must still hold the old caption here, as the discount rows are found by
    // it.
    RunWriteUnit([&](const QSqlDatabase& db) {
      if (!NewCaption.trimmed().isEmpty()) {
        QString sql = "update BUTTONS set CAPTION = ?, VISIBLE = 'true'";
        QVariantList params{NewCaption};
        if (pModifier) sql += ", LISTPRICE = false";
        // With a product given, the button gets that product and the discounts under the old
        // caption are deleted. Without one it is a plain renaming, and the discounts move to the
        // new caption. Text that is not a number becomes product 0.
        if (!PID.trimmed().isEmpty()) {
          sql += ", PRODUCTID = ?";
          params << PID.trimmed().toInt();
        }
        // The values must follow the order of the question marks: caption, the product if there is
        // one, then name and page.
        ExecSql(db, sql + " where NAME = ? and PAGE = ?", params << ButtonName << PageNum);
        if (!PID.trimmed().isEmpty())
          ExecSql(db, "delete from DISCOUNT where CAPTION = ? and PAGE = ?", {ButtonCaption, PageNum});
        else
          ExecSql(db, "update DISCOUNT set CAPTION = ? where CAPTION = ? and PAGE = ?",
                  {NewCaption, ButtonCaption, PageNum});
      } else {
        // An empty caption clears the button but keeps it visible, so it can still be pressed and
        // set up again.
        ExecSql(db,
                "update BUTTONS set CAPTION = '', PRODUCTID = 0, VISIBLE = 'true', LISTPRICE = false "
                "where NAME = ? and PAGE = ?",
                {ButtonName, PageNum});
        ExecSql(db, "delete from DISCOUNT where CAPTION = ? and PAGE = ?", {ButtonCaption, PageNum});
      }
    });
    Edit_Prod_ButtonFlag = true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be saved: " + e.Message());
    return false;
  }
  // The page is read again before the layout is saved. SaveLayout writes VISIBLE from the screen,
  // so a button that was hidden until now would otherwise be stored as 'false' again.
  StartPage(PageNum, nullptr);
  save_P_Button_positions();
  ButtonCaption = NewCaption;
  return true;
}

void TCashForm::HideAllPanelButtons(bool pAsk) {
  if (pAsk && platform::MessageDlg("Hide all the buttons?", platform::MsgType::Confirmation, platform::mbYesNo) ==
                  platform::mrNo)
    return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Category buttons live in the same table and have page numbers too, so the name test keeps
      // them out.
      ExecSql(db, "update BUTTONS set VISIBLE = 'false' where PAGE = ? and NAME starting with 'BitBtn'", {PageNum});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be hidden: " + e.Message());
    return;
  }
  // Dressing first hides the buttons on screen; saving before it would write 'true' back over the
  // rows just hidden.
  StartPage(PageNum, nullptr);
  Edit_Prod_ButtonFlag = true;
  save_P_Button_positions();
}

void TCashForm::Set_Button_color(const QString& pName, qint64 pColor, bool pAsk) {
  qint64 color = pColor;
  if (pAsk) {
    // The colour choice of the button editor, from the colour the button has (pColor when it has none);
    // the top-sellers and upsell pages pass their colour.
    if (!TButtonPageHooks::PickColor) return;
    qint64 start = pColor;
    try {
      QSqlQuery c = ExecSql(TSaleLifecycle::Db(), "select first 1 BCOLOR from BUTTONS where NAME = ? and PAGE = ?",
                            {pName, PageNum});
      // The detour through unsigned keeps a colour with a high byte positive for the picker: a
      // stored -16777201 becomes 4278190095.
      if (c.next() && !c.value(0).isNull()) start = qint64(quint32(c.value(0).toInt()));
    } catch (const platform::Exception&) {
      // Only where the dialog starts.
    }
    const std::optional<qint64> picked = TButtonPageHooks::PickColor(*this, start);
    if (!picked) return;
    color = *picked;
  }
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The way back: the colour is folded into a signed 32-bit number for the column, and
      // 4278190095 is stored as -16777201.
      ExecSql(db, "update BUTTONS set BCOLOR = ? where NAME = ? and PAGE = ?", {qint32(quint32(color)), pName, PageNum});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button colour could not be saved: " + e.Message());
    return;
  }
  StartPage(PageNum, nullptr);
  Edit_Prod_ButtonFlag = true;
  save_P_Button_positions();
}

bool TCashForm::SetButtonImage(const QString& pPath, bool pProductPage) {
  // An empty path is let through and takes the picture off the button. Dress repeats the folder
  // test when it loads the file.
  if (!pPath.isEmpty() && !InsideFolder(pPath, ButtonImagesFolder())) {
    platform::ShowMessage("A button picture must be in the folder " + QDir::toNativeSeparators(ButtonImagesFolder()));
    return false;
  }
  // For a category button PageNum holds its number, set by the press, and the page is SelectPage:
  // with PageNum 4 and SelectPage 2 the row is that of category button 4 on page 2. Both are taken
  // before AddsetupButtons below sets PageNum to 1.
  const QString name = pProductPage ? ButtonName : entry::ButtonControlName(entry::TPageKind::Category, PageNum);
  const int page = pProductPage ? PageNum : SelectPage;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      ExecSql(db, "update BUTTONS set IMAGEPATH = ? where NAME = ? and PAGE = ?", {pPath, name, page});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button picture could not be saved: " + e.Message());
    return false;
  }
  if (pProductPage) {
    StartPage(PageNum, nullptr);
    Edit_Prod_ButtonFlag = true;
    save_P_Button_positions();
  } else {
    // As with the product grid, the page is dressed again first and the flag raised after it, so
    // the save writes what the table now shows.
    AddsetupButtons();
    Edit_Cat_ButtonFlag = true;
    save_CAT_Buttons_positions();
  }
  return true;
}
