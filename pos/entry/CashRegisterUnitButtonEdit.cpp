// The sales screen's button pages in edit mode: naming, hiding, sub menus, fonts, colours, pictures,
// sizes and positions of the buttons of the current page, and the two panel menus. Each change is one
// transaction: written and committed, or rolled back and said.
#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <functional>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/entry/ButtonPages.h"
#include "pos/entry/ButtonPagesHooks.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ButtonProductU.h"
#include "pos/entry/Handles.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

// Runs `work` as one unit; a failure is said and gives false.
bool Write(const std::function<void(const QSqlDatabase&)>& work) {
  // Only platform::Exception becomes a message and false; an exception of another type passes
  // through to the caller. Callers return at once on false, so the redraw and the layout save
  // after a write run only when it succeeded.
  try {
    RunWriteUnit(work);
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be saved: " + e.Message());
    return false;
  }
}

// One column of a button's row; nullopt when the row is missing or cannot be read.
std::optional<QVariant> Column(const QString& column, const QString& name, int page) {
  try {
    // The column name is put into the text because SQL cannot bind an identifier as a parameter,
    // so pass only names fixed in the code. If a name occurs twice on a page, the row with the
    // lowest BID is read.
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          QString("select first 1 %1 from BUTTONS where NAME = ? and PAGE = ? order by BID").arg(column),
                          {name, page});
    // A row whose column is null still gives a filled optional that holds a null QVariant. Callers
    // must keep that apart from nullopt, which means no row or a failed read.
    if (q.next()) return q.value(0);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The button could not be read: " + e.Message());
  }
  return std::nullopt;
}

// Also false when the read fails, since Column has then shown its message and given nullopt.
bool Exists(const QString& name, int page) { return Column("BID", name, page).has_value(); }

// Tells the kind of a button from its object name: "BitBtn12" gives "BITBTN" and "Select3" gives
// "SELECT". A null object gives an empty string, which matches neither kind.
QString Prefix6(const QObject* o) { return o ? o->objectName().left(6).trimmed().toUpper() : QString(); }

// Colours are kept as Windows keeps them, in a signed 32-bit INTEGER.
QVariant ColorValue(qint64 c) { return qint32(quint32(c)); }
// Undoes ColorValue by going back through quint32, so a colour with its top bit set does not stay
// negative: 0xFF00000F is stored as -16777201 and read back as 4278190095. Null gives `def`.
qint64 StoredColor(const QVariant& v, qint64 def) { return v.isNull() ? def : qint64(quint32(v.toInt())); }

// The size typed into a font box: nullopt for a blank answer, a cancel or (said) a non-integer.
std::optional<int> AskSize(const QString& caption, const QString& prompt, const QString& def) {
  QString value = def;
  // The dialog edits `value` in place, so on acceptance it holds the typed text, or the default if
  // that was left alone.
  if (!platform::Dialogs::Instance().InputQuery(caption, prompt, value)) return std::nullopt;
  if (value.trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  // toInt takes whole numbers only: " 14 " gives 14 after trimming, while "12.5" and "big" leave
  // ok false and lead to the message.
  const int size = value.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only enter integer values");
    return std::nullopt;
  }
  return size;
}

// Without an installed picker the result is nullopt, which the callers handle just like a
// cancelled choice: nothing is written.
std::optional<qint64> PickColor(TCashForm& form, qint64 start) {
  if (!TButtonPageHooks::PickColor) return std::nullopt;
  return TButtonPageHooks::PickColor(form, start);
}

// Mouse events of the touch buttons and clicks on the panels' background.
class TEditFilter : public QObject {
public:
  // The form is the filter's QObject parent and deletes it, so nobody else may own the filter.
  explicit TEditFilter(TCashForm* form) : QObject(form), fForm(form) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only mouse events read the form: the others also come while the form is being destroyed.
    const auto isPanel = [&] { return watched == fForm->MainPanel || watched == fForm->T1Panel; };
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        // A press on a button goes to the drag logic and leaves fPressed alone; only a press on
        // one of the two panels is remembered as the possible start of a click.
        if (!isPanel()) fForm->ControlMouseDown(watched);
        else fPressed = watched;
        break;
      case QEvent::MouseMove:
        if (!isPanel()) fForm->ControlMouseMove(watched);
        break;
      case QEvent::MouseButtonRelease:
        if (isPanel()) {
          // A click is a press and a release on the panel itself, not a release a button passed up.
          const bool click = fPressed == watched;
          // Cleared before the click is handled, so each remembered press can count for one click
          // at most, even if the handler runs further events.
          fPressed = nullptr;
          // The cast holds because the event type was just checked to be a mouse release. Other
          // mouse buttons are left out; a right click belongs to the context menu.
          if (click && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (watched == fForm->MainPanel) fForm->MainPanelClick();
            else fForm->T1PanelClick();
          }
        } else {
          fForm->ControlMouseUp(watched);
        }
        break;
      default:
        break;
    }
    // The base class gives false, so the event still reaches the watched widget. The filter only
    // observes, and buttons keep their normal press and click behaviour.
    return QObject::eventFilter(watched, event);
  }

private:
  TCashForm* fForm;
  QObject* fPressed = nullptr;
};

}  // namespace

// ---- the controls of edit mode ----

void TCashForm::BuildButtonEditControls() {
  StretchHandle1 = new TStretchHandle(T1Panel);
  // A drag or nudge marks the layout of the moved buttons' kind, so that the next save keeps it.
  StretchHandle1->OnMoved = [this] {
    // The first button in the handle's selection decides for the whole selection. Any name that
    // does not begin with BitBtn marks the category layout.
    if (Prefix6(StretchHandle1->GetChildControl(0)) == QLatin1String("BITBTN")) Edit_Prod_ButtonFlag = true;
    else Edit_Cat_ButtonFlag = true;
  };
  // One filter object serves both panels and all touch buttons; it tells them apart by the watched
  // object.
  auto* filter = new TEditFilter(this);
  for (QWidget* panel : {MainPanel, T1Panel}) panel->installEventFilter(filter);
  for (TAdvGlowButton* b : SelectButtons) b->installEventFilter(filter);
  for (TAdvGlowButton* b : ProductButtons) b->installEventFilter(filter);

  CategoryPopup = new QMenu(this);
  CategoryPopup->setObjectName("CategoryPopup");
  QAction* add = CategoryPopup->addAction("Add Category", this, [this] { AddCategory(); });
  add->setShortcut(QKeySequence(Qt::Key_F8));
  // Qt flips the check mark of a checkable action before the handler runs. Moveandresize then sets
  // the marks of both menus from Flag_For_Drag, so the flag and not the click has the last word.
  Moveandresize2 = CategoryPopup->addAction("Move and resize", this, [this] { Moveandresize(); });
  Moveandresize2->setCheckable(true);
  CategoryPopup->addAction("Save button positions", this, [this] { Savebuttonpositions2Click(); });
  CategoryPopup->addAction("Create Single and Double Button");
  CategoryPopup->addAction("Reset");

  ProductPopup = new QMenu(this);
  ProductPopup->setObjectName("ProductPopup");
  ProductPopup->addAction("Add a button", this, [this] { Addabutton1Click(); });
  ProductPopup->addAction("Link Products In Bulk To This Button Page", this,
                          [this] { LinkInventoryItemtoButton1Click(); });
  Moveandresize3 = ProductPopup->addAction("Move and resize", this, [this] { Moveandresize(); });
  Moveandresize3->setCheckable(true);
  ProductPopup->addAction("Save button positions", this, [this] { Savebuttonpositions3Click(); });
  ProductPopup->addAction("Reset buttons");
  ProductPopup->addAction("Hide all", this, [this] { Hideall1Click(); });
  ProductPopup->addAction("Add to button width", this, [this] { Addtobuttonwidth1Click(); });
  ProductPopup->addAction("Remove from button width", this, [this] { Removefrombuttonwidth1Click(); });

  // The menus open on a right click in edit mode only.
  for (auto [panel, menu] : {std::pair{MainPanel, CategoryPopup}, std::pair{T1Panel, ProductPopup}}) {
    // With this policy Qt emits customContextMenuRequested instead of showing a menu itself, which
    // lets the handler decide by edit mode.
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    // The panel and menu are captured by value because the handler outlives this pass of the loop.
    // The position arrives in panel coordinates and has to be mapped to the screen for popup.
    connect(panel, &QWidget::customContextMenuRequested, this, [this, panel, menu](const QPoint& at) {
      if (g_ButtonEdit) menu->popup(panel->mapToGlobal(at));
    });
  }
}

// Created on first use and then kept. Code that must not bring the form into being asks
// HasButtonEditForm first, as ControlMouseUp does.
TfrmButtonEdit* TCashForm::ButtonEditForm() {
  if (!fButtonEditForm) fButtonEditForm = new TfrmButtonEdit(this);
  return fButtonEditForm;
}

bool TCashForm::HasButtonEditForm() const { return !fButtonEditForm.isNull(); }

// ---- saving the layout ----

void TCashForm::DoButtonSaveAfterResize() {
  // The name of gSelectedButton picks which of the two layouts is saved. With no selected button,
  // or one of another kind, nothing is marked or saved.
  const QString kind = Prefix6(gSelectedButton);
  if (kind == QLatin1String("BITBTN")) {
    Edit_Prod_ButtonFlag = true;
    save_P_Button_positions();
  } else if (kind == QLatin1String("SELECT")) {
    Edit_Cat_ButtonFlag = true;
    save_CAT_Buttons_positions();
  }
}

void TCashForm::setButtonPosition(int pH, int pW, int pT, int pL) {
  // The button the edit box names (ButtonName), not whichever was pressed last.
  QWidget* button = nullptr;
  // The prefix test is case-sensitive: a ButtonName that does not start with exactly "BitBtn" is
  // looked up among the category buttons.
  const QList<TAdvGlowButton*>& buttons = ButtonName.startsWith(QLatin1String("BitBtn")) ? ProductButtons : SelectButtons;
  for (TAdvGlowButton* b : buttons)
    if (b->objectName() == ButtonName) button = b;
  // If no control bears that name, the last selected button is used instead; when that is null or
  // not a widget, the call does nothing.
  if (!button) button = qobject_cast<QWidget*>(gSelectedButton);
  if (!button) return;
  // DoButtonSaveAfterResize takes the kind from gSelectedButton, so it must point at the button
  // being moved before the save, or the other layout could be written.
  gSelectedButton = button;
  // The parameters come as height, width, top, left, while setGeometry wants left, top, width,
  // height. Only the width has a lower limit here.
  button->setGeometry(pL, pT, std::max(pW, kMinButtonWidth), pH);
  DoButtonSaveAfterResize();
}

void TCashForm::Savebuttonpositions3Click() { save_P_Button_positions(); }

// Saves both layouts but marks neither, unlike DoButtonSaveAfterResize; the marks left by earlier
// drags and nudges still apply.
void TCashForm::Savebuttonpositions2Click() {
  save_CAT_Buttons_positions();
  save_P_Button_positions();
}

// ---- naming product buttons ----

void TCashForm::ChangeSubButtonName(const QString& pCaption) { SetButtonName(pCaption, QString(), true, false); }

// Clearing is a rename to an empty caption and takes the same path through SetButtonName.
void TCashForm::ClearSubButton() { SetButtonName(QString(), QString(), true, false); }

void TCashForm::SetSubbackbutton() { SetButtonName(QStringLiteral("<== back"), QString(), true, false); }

// ---- hiding and showing ----

namespace {

// Shows the page in PageNum again and saves its layout. The caller must have written its change
// and set PageNum to the page wanted on screen before this; Createsubmenu uses that to open the
// new sub page.
void ProductRedraw(TCashForm& f) {
  f.StartPage(f.PageNum, nullptr);
  f.Edit_Prod_ButtonFlag = true;
  f.save_P_Button_positions();
}

// The counterpart for category buttons: it rebuilds them from the store, then marks and saves
// their layout.
void CategoryRedraw(TCashForm& f) {
  f.AddsetupButtons();
  f.Edit_Cat_ButtonFlag = true;
  f.save_CAT_Buttons_positions();
}

// A category button's number is the number in PageNum, so the current page also names its category
// button. The row itself lies on SelectPage, which is why callers pair this name with SelectPage
// and not with PageNum.
QString CategoryName(const TCashForm& f) { return entry::ButtonControlName(entry::TPageKind::Category, f.PageNum); }

}  // namespace

void TCashForm::HideSubbButton() {
  // Stops before an update that would match no row, and so avoids a needless redraw.
  if (!Exists(ButtonName, PageNum)) return;
  if (!Write([&](const QSqlDatabase& db) {
        // The row stays in the table with its caption and settings; Addabutton1Click can show it
        // again later. VISIBLE holds the text 'true' or 'false', while SUBMENU takes a boolean.
        ExecSql(db, "update BUTTONS set VISIBLE = 'false' where NAME = ? and PAGE = ?", {ButtonName, PageNum});
      }))
    return;
  ProductRedraw(*this);
}

void TCashForm::Hideall1Click() { HideAllPanelButtons(true); }

void TCashForm::HideallSubb() { HideAllPanelButtons(true); }

void TCashForm::Addabutton1Click() {
  // Does nothing outside edit mode, even if the action is triggered some other way than by the
  // panel's menu.
  if (!g_ButtonEdit) return;
  std::optional<int> first;
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select NAME from BUTTONS where PAGE = ? and VISIBLE = 'false' and NAME starting with 'BitBtn'",
                          {PageNum});
    while (q.next()) {
      bool ok = false;
      // Drops the six letters of "BitBtn" and reads the rest as a number. Comparing numbers
      // matters: as text "BitBtn10" sorts before "BitBtn9", but here 9 is chosen when both are
      // hidden and in range.
      const int n = q.value(0).toString().mid(6).toInt(&ok);
      if (ok && n >= 1 && n <= entry::kProductButtons && (!first || n < *first)) first = n;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  // No row is ever inserted here: adding a button means showing a hidden one. A page without a
  // hidden row in range therefore counts as full.
  if (!first) {
    platform::ShowMessage(QString("Every button of page %1 is in use: remove or clear one to make room.").arg(PageNum));
    return;
  }
  if (!Write([&](const QSqlDatabase& db) {
        ExecSql(db, "update BUTTONS set VISIBLE = 'true' where NAME = ? and PAGE = ?",
                {entry::ButtonControlName(entry::TPageKind::Product, *first), PageNum});
      }))
    return;
  ProductRedraw(*this);
}

// ---- sub menus and page links ----

bool TCashForm::SetButtonSubMenu(const QString& pCaption, int pPage, bool pIsSubMenu) {
  // The caption plays no part in finding the row; ButtonName and PageNum do. They must name the
  // button being edited before this is called.
  Q_UNUSED(pCaption);
  bool found = false;
  if (!Write([&](const QSqlDatabase& db) {
        QSqlQuery q = ExecSql(db, "update BUTTONS set SUBMENU = ?, SUBPAGENUM = ? where NAME = ? and PAGE = ?",
                              {pIsSubMenu, pPage, ButtonName, PageNum});
        // An update that matches no row is not an error and commits normally, so the row count is
        // what tells the caller that the button exists.
        found = q.numRowsAffected() > 0;
      }))
    return false;
  if (!found) return false;
  StartPage(PageNum, nullptr);
  save_P_Button_positions();
  return true;
}

// A page link and a sub menu both store the target page in SUBPAGENUM; only SUBMENU tells them
// apart, false here and true in ChangeSubButtonIndex.
bool TCashForm::ChangeSubPageButtonIndex(const QString& pCaption, int pPage) {
  return SetButtonSubMenu(pCaption, pPage, false);
}

bool TCashForm::ChangeSubButtonIndex(const QString& pCaption, int pPage) {
  return SetButtonSubMenu(pCaption, pPage, true);
}

void TCashForm::Createsubmenu() {
  int highest = 0;
  std::optional<QVariant> linked;
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(), "select max(PAGE) from BUTTONS");
    // On an empty table max gives null, which toInt turns into 0.
    if (q.next()) highest = q.value(0).toInt();
    linked = Column("SUBPAGENUM", ButtonName, PageNum);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  // Covers both a missing row and a failed read; Column has already shown the message for the
  // latter. PageNum is still untouched at this point.
  if (!linked) return;
  // PageNum is about to become the target page, so the button's own page is kept here. The update
  // needs it to find the row, and a failed write needs it to put PageNum back.
  const int from = PageNum;
  Set_LastPageNum(PageNum);
  // The new page lies above every page in use: with 40 as the highest, it is 106.
  PageNum = highest + 66;
  const int old = linked->toInt();
  // The question is asked only when the button already links somewhere else. Yes keeps the old
  // target page; otherwise the new number is used.
  if (old != 0 && old != PageNum &&
      platform::MessageDlg("This button links to page: " + QString::number(old) + ". Do you want to keep this link?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    PageNum = old;
  if (!Write([&](const QSqlDatabase& db) {
        // Setting PRODUCTID to 0 in the same statement removes the product from the button as it
        // becomes a sub menu.
        ExecSql(db,
                "update BUTTONS set SUBMENU = true, HINT = 'This button contains a sub menu', SUBPAGENUM = ?, "
                "PRODUCTID = 0 where NAME = ? and PAGE = ?",
                {PageNum, ButtonName, from});
      })) {
    PageNum = from;
    return;
  }
  // PageNum now holds the target page, so this leaves the button's page and opens the sub page.
  ProductRedraw(*this);
}

void TCashForm::Clearsubpage() {
  if (!Write([&](const QSqlDatabase& db) {
        // Also resets the page number, so a later Createsubmenu finds 0 and does not ask about an
        // old link.
        ExecSql(db, "update BUTTONS set SUBMENU = false, SUBPAGENUM = 0, HINT = '' where NAME = ? and PAGE = ?",
                {ButtonName, PageNum});
      }))
    return;
  Edit_Prod_ButtonFlag = true;
  save_P_Button_positions();
}

void TCashForm::Clearsubmenu() {
  if (!Write([&](const QSqlDatabase& db) {
        // SUBPAGENUM is left as it is: a later Createsubmenu reads it and offers to keep that
        // link.
        ExecSql(db, "update BUTTONS set SUBMENU = false, HINT = '' where NAME = ? and PAGE = ?", {ButtonName, PageNum});
      }))
    return;
  Edit_Prod_ButtonFlag = true;
  save_P_Button_positions();
}

// ---- fonts ----

namespace {

// The buttons of the stretch handle's selection.
QList<QWidget*> Selection(const TCashForm& f) {
  QList<QWidget*> list;
  // Null entries are skipped, so callers can use each widget without a check.
  for (int i = 0; i < f.StretchHandle1->ChildCount(); ++i)
    if (QWidget* w = f.StretchHandle1->GetChildControl(i)) list << w;
  return list;
}

// Writes `value` into `column` of each selected button's row on `page` (move-and-resize mode) or of row
// (name, page).
bool WriteToSelectionOrRow(const TCashForm& f, const char* column, const QVariant& value, const QString& name,
                           int page) {
  return Write([&](const QSqlDatabase& db) {
    // The column goes into the text as an identifier and must be a literal from this code; the
    // value, name and page are bound.
    const QString sql = QString("update BUTTONS set %1 = ? where NAME = ? and PAGE = ?").arg(column);
    // In move-and-resize mode the selection replaces `name`, and every selected button is looked
    // up on the same `page`. All updates run in one unit, so either the whole selection changes or
    // none of it.
    if (f.Flag_For_Drag) {
      for (QWidget* w : Selection(f)) ExecSql(db, sql, {value, w->objectName(), page});
    } else {
      ExecSql(db, sql, {value, name, page});
    }
  });
}

void SetSelectionFontSize(const TCashForm& f, int size) {
  if (!f.Flag_For_Drag) return;
  for (QWidget* w : Selection(f)) {
    QFont font = w->font();
    // QFont accepts only point sizes above zero, hence the lower limit of 1 for what is shown on
    // screen.
    font.setPointSize(std::max(1, size));
    w->setFont(font);
  }
}

}  // namespace

void TCashForm::FontSize() {
  const std::optional<QVariant> size = Column("SIZE", CategoryName(*this), SelectPage);
  const std::optional<QVariant> caption = Column("CAPTION", CategoryName(*this), SelectPage);
  // Needs the category's row: without it there is neither a caption for the title nor a size to
  // offer, so the dialog does not open.
  if (!size || !caption) return;
  const std::optional<int> typed = AskSize(caption->toString() + " Font size", "Enter new size!", size->toString());
  if (!typed) return;
  SetSelectionFontSize(*this, *typed);
  if (!WriteToSelectionOrRow(*this, "SIZE", *typed, CategoryName(*this), SelectPage)) return;
  CategoryRedraw(*this);
}

void TCashForm::FontSizeSubb() {
  const std::optional<QVariant> size = Column("SIZE", ButtonName, PageNum);
  // Unlike FontSize, a missing row or an empty size does not stop the dialog; it opens with 12 as
  // the proposal.
  const QString def = size && !size->isNull() ? size->toString() : QStringLiteral("12");
  const std::optional<int> typed = AskSize("Set " + ButtonCaption + " Font size", "Please enter font size!", def);
  if (!typed) return;
  SetSelectionFontSize(*this, *typed);
  if (!WriteToSelectionOrRow(*this, "SIZE", *typed, ButtonName, PageNum)) return;
  ProductRedraw(*this);
}

void TCashForm::SetAllFontSizeSubb() {
  const std::optional<int> typed = AskSize("Set Font size for all Buttons", "Please enter font size!", "12");
  if (!typed) return;
  PanelButtonsFonts(T1Panel, *typed);
}

void TCashForm::PanelButtonsFonts(QWidget* pPanel, int pSize) {
  Q_UNUSED(pPanel);
  if (!Write([&](const QSqlDatabase& db) {
        // The panel argument is not used: the rows are chosen by page and name prefix, so hidden
        // product buttons of the page get the size too.
        ExecSql(db, "update BUTTONS set SIZE = ? where PAGE = ? and NAME starting with 'BitBtn'", {pSize, PageNum});
      }))
    return;
  ProductRedraw(*this);
}

// ---- colours ----

namespace {

// The colour operations: start from `column` of row (name, page), write the choice to the selection or
// the row; false when nothing was chosen or written.
bool ChooseColor(TCashForm& f, const char* column, qint64 def, const QString& name, int page) {
  const std::optional<QVariant> start = Column(column, name, page);
  // The picker opens on the button's present colour, or on `def` when the row is missing or its
  // colour is null.
  const std::optional<qint64> picked = PickColor(f, start ? StoredColor(*start, def) : def);
  if (!picked) return false;
  if (f.Flag_For_Drag) {
    for (QWidget* w : Selection(f))
      if (auto* b = qobject_cast<TAdvGlowButton*>(w)) {
        // COLOR is the caption's colour and BCOLOR that of the button face. The QByteArray makes
        // this a comparison of text; two plain char pointers would be compared by address.
        if (QByteArray(column) == "COLOR") b->SetFontColor(TColorToQColor(quint32(*picked)));
        else b->SetColorMirror(TColorToQColor(quint32(*picked)));
      }
  }
  return WriteToSelectionOrRow(f, column, ColorValue(*picked), name, page);
}

}  // namespace

void TCashForm::FontColor() {
  if (ChooseColor(*this, "COLOR", entry::kDefaultFontColor, CategoryName(*this), SelectPage)) CategoryRedraw(*this);
}

void TCashForm::ButtoncolorCat() {
  if (ChooseColor(*this, "BCOLOR", entry::kButtonFaceColor, CategoryName(*this), SelectPage)) CategoryRedraw(*this);
}

void TCashForm::ColorSubb() {
  if (ChooseColor(*this, "COLOR", entry::kDefaultFontColor, ButtonName, PageNum)) ProductRedraw(*this);
}

void TCashForm::Buttoncolor() {
  if (ChooseColor(*this, "BCOLOR", entry::kButtonFaceColor, ButtonName, PageNum)) ProductRedraw(*this);
}

void TCashForm::AllSubFontColor() {
  // The button being edited only supplies the colour the picker starts from; the choice goes to
  // all product buttons of the page.
  const std::optional<QVariant> start = Column("COLOR", ButtonName, PageNum);
  if (const auto picked = PickColor(*this, start ? StoredColor(*start, entry::kDefaultFontColor) : entry::kDefaultFontColor))
    SetPageButtonsValue("color", *picked);
}

void TCashForm::AllSubbbuttoncolor() {
  const std::optional<QVariant> start = Column("BCOLOR", ButtonName, PageNum);
  if (const auto picked = PickColor(*this, start ? StoredColor(*start, entry::kButtonFaceColor) : entry::kButtonFaceColor))
    SetPageButtonsValue("Bcolor", *picked);
}

void TCashForm::SetPageButtonsValue(const QString& pColumn, qint64 pValue) {
  // Only the columns the editor sets; the name never comes from outside.
  QString column;
  QVariant value;
  // Names match in any letter case, so "Bcolor" finds BCOLOR. Colours pass through ColorValue to
  // fit the signed column, a size is stored as a plain number, and any other name returns without
  // writing.
  if (pColumn.compare(QLatin1String("color"), Qt::CaseInsensitive) == 0) column = "COLOR", value = ColorValue(pValue);
  else if (pColumn.compare(QLatin1String("bcolor"), Qt::CaseInsensitive) == 0) column = "BCOLOR", value = ColorValue(pValue);
  else if (pColumn.compare(QLatin1String("size"), Qt::CaseInsensitive) == 0) column = "SIZE", value = int(pValue);
  else return;
  if (!Write([&](const QSqlDatabase& db) {
        ExecSql(db, QString("update BUTTONS set %1 = ? where PAGE = ? and NAME starting with 'BitBtn'").arg(column),
                {value, PageNum});
      }))
    return;
  ProductRedraw(*this);
}

// ---- pictures ----

namespace {

// The file chosen for a button's picture, starting in the folder of its present one; empty when none.
QString ChoosePicture(const QString& current) {
  const QString folder =
      current.isEmpty() ? TCashForm::ButtonImagesFolder() : QFileInfo(current).absolutePath();
  return platform::Dialogs::Instance().OpenFileName("Button picture", folder,
                                                    "Pictures (*.png *.jpg *.jpeg *.bmp *.gif)");
}

}  // namespace

void TCashForm::AddSubbImage(bool pAdd) {
  const std::optional<QVariant> current = Column("IMAGEPATH", ButtonName, PageNum);
  if (!current) return;
  // Removing a picture means storing an empty path, and no dialog is opened for it.
  if (!pAdd) {
    SetButtonImage(QString(), true);
    return;
  }
  const QString path = ChoosePicture(current->toString());
  // A cancelled dialog gives an empty path. Passing that on would erase the present picture, so it
  // is dropped here.
  if (!path.isEmpty()) SetButtonImage(path, true);
}

void TCashForm::CategoryAddImage(bool pAdd) {
  const std::optional<QVariant> current = Column("IMAGEPATH", CategoryName(*this), SelectPage);
  if (!current) return;
  if (!pAdd) {
    SetButtonImage(QString(), false);
    return;
  }
  // On this tab no picture can be chosen, but removing one, handled above, still works.
  if (PageControl->currentWidget() == TabSheet14) return;
  const QString path = ChoosePicture(current->toString());
  if (!path.isEmpty()) SetButtonImage(path, false);
}

// ---- bulk layout and widths ----

namespace {

// The numbers of the buttons that have a row on the page.
QSet<int> NumbersWithRows(const QString& prefix, int page) {
  QSet<int> numbers;
  // Takes hidden rows as well, since VISIBLE is not tested. A failed query throws from here, so
  // the caller has to catch it.
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(), "select NAME from BUTTONS where PAGE = ? and NAME starting with ?",
                        {page, prefix});
  while (q.next()) {
    bool ok = false;
    const int n = q.value(0).toString().mid(prefix.size()).toInt(&ok);
    if (ok) numbers << n;
  }
  return numbers;
}

}  // namespace

void TCashForm::ResetProductButtons(int pTop, int pLeft, int pWidth, int pHeight, int pVert, int pHor, int pCount) {
  Edit_Prod_ButtonFlag = true;
  QSet<int> rows;
  try {
    rows = NumbersWithRows("BitBtn", PageNum);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  const int width = std::max(pWidth, kMinButtonWidth);
  int x = pLeft, y = pTop, column = 1, count = 0;
  for (int n = 1; n <= entry::kProductButtons; ++n) {
    // A number without a row is passed over and takes no cell, so the grid has no gaps.
    if (!rows.contains(n)) continue;
    ++count;
    TAdvGlowButton* b = ProductButtons[n - 1];
    // Buttons past pCount are hidden but still get a cell, so they have a valid place if they are
    // shown later.
    b->setVisible(count <= pCount);
    b->setGeometry(x, y, width, pHeight);
    // Five buttons to a line. With pLeft 10, a width of 100 and pHor 5 the left edges are 10, 115,
    // 220, 325 and 430; the sixth starts again at 10, lower by pHeight + pVert.
    if (column == 5) {
      column = 1;
      y += pHeight + pVert;
      x = pLeft;
    } else {
      ++column;
      x += width + pHor;
    }
  }
  save_P_Button_positions();
}

void TCashForm::Resetbuttons(int pTop, int pLeft, int pWidth, int pHeight, int pVert, int pHor, int pCount) {
  Edit_Cat_ButtonFlag = true;
  QHash<int, QString> captions;
  try {
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select NAME, CAPTION from BUTTONS where PAGE = ? and NAME starting with 'Select' order by BID desc",
                          {SelectPage});
    while (q.next()) {
      bool ok = false;
      const int n = q.value(0).toString().mid(6).toInt(&ok);
      if (ok) captions.insert(n, q.value(1).toString());  // the older row wins
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  const int width = std::max(pWidth, kMinButtonWidth);
  int x = pLeft, y = pTop, column = 1, count = 0;
  for (int i = 1; i <= entry::kCategoryButtons; ++i) {
    if (!captions.contains(i)) continue;
    TAdvGlowButton* b = SelectButtons[i - 1];
    ++count;
    b->setVisible(count <= pCount);
    b->setGeometry(x, y, width, pHeight);
    ++column;
    x += width + pHor;
    // The column was already advanced, so 6 here means five buttons have been placed, the same
    // line length as in ResetProductButtons.
    if (column == 6) {
      column = 1;
      x = pLeft;
      y += pHeight + pVert;
    }
    b->setText(captions.value(i));
  }
  save_CAT_Buttons_positions();
}

void TCashForm::Addtobuttonwidth1Click() {
  // Every row of the table, every page, in one statement.
  if (!Write([](const QSqlDatabase& db) {
        // LEFT is a reserved word in SQL and has to be quoted. A button at 100 with width 80 moves
        // to 120 and becomes 100 wide.
        ExecSql(db, "update BUTTONS set \"LEFT\" = maxvalue(\"LEFT\" + 20, 0), WIDTH = WIDTH + 20");
      }))
    return;
  // The page is read again from the changed rows first; the mark set after it leaves the layout to
  // be kept by the next save, as none is made here.
  StartPage(PageNum, nullptr);
  Edit_Prod_ButtonFlag = true;
}

void TCashForm::Removefrombuttonwidth1Click() {
  // A button is never narrowed below what can still be pressed.
  if (!Write([](const QSqlDatabase& db) {
        // Because of the two limits this does not always undo the widening: a button at LEFT 10
        // goes to 0, and adding width again puts it at 20.
        ExecSql(db, "update BUTTONS set \"LEFT\" = maxvalue(\"LEFT\" - 20, 0), WIDTH = maxvalue(WIDTH - 20, ?)",
                {kMinButtonWidth});
      }))
    return;
  StartPage(PageNum, nullptr);
  Edit_Prod_ButtonFlag = true;
}

// ---- linking products and the page's list ----

void TCashForm::LinkInventoryItemtoButton1Click() {
  // Products link to a product page: the one on the Items tab, or that of the product button being edited.
  const bool productPage = PageControl->currentWidget() == TabSheet1 ||
                           (fButtonEditForm && fButtonEditForm->isVisible() && fButtonEditForm->GButtonMenu == 1);
  if (!productPage) {
    platform::ShowMessage("Buttons can not be linked to this page");
    return;
  }
  // The sales screen's keys are switched off first, so that typing in the finder does not set off
  // its actions.
  KeyPreview = false;
  UnregisterHotKeys();
  if (TScanHooks::ButtonPageFinder) TScanHooks::ButtonPageFinder(*this);
  else TMainForm::ScreenNotAvailable("Find...");
  // The tab is looked at after the finder has returned. On TabSheet14 the keys stay off; on any
  // other tab both settings are restored.
  if (PageControl->currentWidget() != TabSheet14) {
    RegisterHotKeys();
    KeyPreview = true;
  }
}

void TCashForm::ViewSubButtDetails() {
  UnregisterHotKeys();
  {
    // The inner block destroys the list before the hot keys come back.
    TButtonForm list(this);
    list.edtPage->setText(QString::number(PageNum));
    list.ShowModal();
    // The list reports through updateView whether the page needs to be shown again; without it the
    // redraw is saved.
    if (list.updateView) StartPage(PageNum, nullptr);
  }
  RegisterHotKeys();
}

// ---- category buttons ----

void TCashForm::SetCatButtonName(const QString& pName) {
  if (PageControl->currentWidget() == TabSheet14) return;
  try {
    // A caption may be used once among the visible category buttons of the page, the button itself
    // excepted. "<== back" is exempt, in any letter case.
    if (pName.toUpper() != QLatin1String("<== BACK") &&
        ExecSql(TSaleLifecycle::Db(),
                "select first 1 BID from BUTTONS where CAPTION = ? and PAGE = ? and VISIBLE = 'true' "
                "and NAME starting with 'Select' and NAME <> ?",
                {pName, SelectPage, CategoryName(*this)})
            .next()) {
      platform::ShowMessage("The Button name is already in use! Please select another");
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The buttons could not be read: " + e.Message());
    return;
  }
  const std::optional<QVariant> caption = Column("CAPTION", CategoryName(*this), SelectPage);
  // A blank name is ignored without a message, and so is a category that has no row.
  if (!caption || pName.trimmed().isEmpty()) return;
  // The top-sellers category keeps its name through a rename.
  if (MainForm && caption->toString().toLower() == MainForm->Buttons_GetName().toLower())
    MainForm->Buttons_SetName(pName);
  Select_SetName(pName);
}

// Writes the caption with none of SetCatButtonName's checks, for the category whose number is in
// PageNum.
void TCashForm::Select_SetName(const QString& pCaption) {
  if (!Write([&](const QSqlDatabase& db) {
        ExecSql(db, "update BUTTONS set CAPTION = ? where NAME = ? and PAGE = ?",
                {pCaption, CategoryName(*this), SelectPage});
      }))
    return;
  CategoryRedraw(*this);
}

void TCashForm::RemoveCategory() {
  if (!Exists(CategoryName(*this), SelectPage)) return;
  if (!Write([&](const QSqlDatabase& db) {
        // Only hides the category; AddCategory can bring the same row back with its old caption.
        ExecSql(db, "update BUTTONS set VISIBLE = 'false' where NAME = ? and PAGE = ?", {CategoryName(*this), SelectPage});
      }))
    return;
  CategoryRedraw(*this);
  PageControl->setCurrentWidget(TabSheet2);
}

void TCashForm::AddCategory() {
  bool shown = false;
  if (!Write([&](const QSqlDatabase& db) {
        QHash<QString, QString> visible;
        // Reading from the highest BID down lets the lowest one overwrite the others in the hash,
        // so duplicates resolve as they do in Column.
        QSqlQuery q = ExecSql(db, "select NAME, VISIBLE from BUTTONS where PAGE = ? and NAME starting with 'Select' "
                                  "order by BID desc",
                              {SelectPage});
        while (q.next()) visible.insert(q.value(0).toString(), q.value(1).toString());
        for (int n = 1; n <= entry::kCategoryButtons; ++n) {
          const QString name = entry::ButtonControlName(entry::TPageKind::Category, n);
          if (const auto it = visible.constFind(name); it != visible.cend()) {
            // Only the exact text 'false' counts as hidden; a null or any other value is taken as
            // visible and passed over.
            if (*it != QLatin1String("false")) continue;
            ExecSql(db, "update BUTTONS set VISIBLE = 'true' where NAME = ? and PAGE = ?", {name, SelectPage});
            shown = true;
            // Leaves the work function, not AddCategory: the unit then commits and the redraw
            // below follows. Only the lowest-numbered hidden category is shown per call.
            return;
          }
          const QRect g = SelectButtons[n - 1]->geometry();
          ExecSql(db,
                  "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, SIZE, BOLD, COLOR, BCOLOR, "
                  "MARGIN, ALIGNMENT, TOP, \"LEFT\", WIDTH, HEIGHT, LISTPRICE, SUBMENU, HINT) "
                  "values (?, ?, ?, ?, 0, 'true', 18, 'true', ?, ?, 2, 2, ?, ?, ?, ?, false, false, '')",
                  {int(NextGeneratorValue("BUTTONS", db)), name, SelectPage, QString("Category%1").arg(n),
                   ColorValue(entry::kDefaultFontColor), ColorValue(entry::kButtonFaceColor), g.top(), g.left(),
                   g.width(), g.height()});
        }
      }))
    return;
  if (shown) CategoryRedraw(*this);
}

void TCashForm::Setasbackbutton() {
  const int k = entry::CategoryButtonNumber(gSelectedButton ? gSelectedButton->objectName() : QString());
  if (SelectPage == 1) {
    platform::ShowMessage("Back button can not be set for this menu");
    return;
  }
  if (!Exists(entry::ButtonControlName(entry::TPageKind::Category, k), 2)) return;
  // Select_SetName finds its row through PageNum, so PageNum must hold the pressed button's number
  // before the call.
  PageNum = k;
  Select_SetName(QStringLiteral("<== back"));
}

// ---- move and resize ----

void TCashForm::Moveandresize() {
  // The flag is the single source for the mode; both check marks follow it, so the two menus agree
  // whichever was used.
  Flag_For_Drag = !Flag_For_Drag;
  Moveandresize2->setChecked(Flag_For_Drag);
  Moveandresize3->setChecked(Flag_For_Drag);
}

void TCashForm::ControlMouseDown(QObject* Sender) {
  // A press starts a reposition only in move-and-resize mode. ControlMouseMove and ControlMouseUp
  // rely on inReposition, so ordinary presses on the sales screen neither mark nor save a layout.
  if (Flag_For_Drag && qobject_cast<QWidget*>(Sender)) inReposition = true;
}

void TCashForm::ControlMouseMove(QObject* Sender) {
  if (!inReposition || !qobject_cast<TAdvGlowButton*>(Sender)) return;
  // Moving only marks the layout of that kind; the write waits for the release, which avoids a
  // save on every mouse move.
  if (Prefix6(Sender) == QLatin1String("BITBTN")) Edit_Prod_ButtonFlag = true;
  else Edit_Cat_ButtonFlag = true;
}

void TCashForm::ControlMouseUp(QObject* Sender) {
  // Asks whether the edit form exists without creating it. If it was never opened, a release saves
  // nothing.
  if (!inReposition || !HasButtonEditForm() || !qobject_cast<TAdvGlowButton*>(Sender)) return;
  const QString kind = Prefix6(Sender);
  if (kind == QLatin1String("BITBTN")) save_P_Button_positions();
  else if (kind == QLatin1String("SELECT")) save_CAT_Buttons_positions();
}

void TCashForm::MainPanelClick() {
  if (!Flag_For_Drag) return;
  // The handle lets go of its buttons first. The save does not need the selection, because
  // DoButtonSaveAfterResize goes by gSelectedButton.
  StretchHandle1->Detach();
  DoButtonSaveAfterResize();
}

// Both panels behave alike: a click on the background ends the selection, and the last selected
// button, not the clicked panel, decides which layout is saved.
void TCashForm::T1PanelClick() { MainPanelClick(); }
