// The sale screen's button area: grids, edit panel, product details tab, menu panel entries and panel modes.
#include "warehouse/tablet/PosFormUButtons.h"
#include "warehouse/tablet/TableReopenU.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include "platform/Dialogs.h"
#include "warehouse/WarehouseServices.h"
#include "warehouse/tablet/PosForm.h"

namespace warehouse {

namespace {

// PlaceGrid and the wrap width in DrawFace both use these counts, so changing one moves the line
// breaks of the captions as well as the columns.
constexpr int kMenuColumns = 4;
constexpr int kItemColumns = 5;

// Word-wrapped button text: words go on one line while they fit the width.
QString Wrapped(const QString& pText, const QFont& pFont, int pWidth) {
  // pFont must be the font the button is drawn with, or the breaks fall in the wrong places.
  const QFontMetrics fm(pFont);
  QStringList lines;
  QString line;
  // Empty parts are dropped, so a run of spaces counts as one.
  for (const QString& word : pText.split(' ', Qt::SkipEmptyParts)) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    // The first word of a line is taken even when it is wider than pWidth, so a long word stands
    // alone instead of leaving an empty line before it. With a width of 100, words of 60 and 30
    // and a space of 5, the two share a line at 95; a further word of 20 starts the next one.
    if (!line.isEmpty() && fm.horizontalAdvance(candidate) > pWidth) {
      lines << line;
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join('\n');
}

// The parent owns the button. The name is copied into the object, so a temporary buffer may be
// passed for it.
QPushButton* MakeButton(QWidget* pParent, const char* pName, const QString& pCaption, const QString& pHint = {}) {
  auto* b = new QPushButton(pCaption, pParent);
  b->setObjectName(pName);
  if (!pHint.isEmpty()) b->setToolTip(pHint);
  return b;
}

}  // namespace

// ---- The form's side: the button area is made with the first page ----

TPosFormButtons& TPosForm::Buttons() {
  // The object is a QObject child of the form and is deleted with it. fButtons is set only after
  // the constructor returns, so nothing the constructor runs may come back through Buttons(): it
  // would build a second area.
  if (!fButtons) fButtons = new TPosFormButtons(*this);
  return *fButtons;
}

void TPosForm::Build_Menu_Page() { Buttons().StartPages(); }

void TPosForm::Image4Click() {
  auto& b = Buttons();
  b.Products.Image4Click();
}

// ---- The button area ----

TPosFormButtons::TPosFormButtons(TPosForm& pForm)
    : QObject(&pForm), Pages(pForm.DM1, *this), Products(pForm.DM1, *this, Pages), f(pForm) {
  // f is declared after Pages and Products and is therefore bound last. The constructors of those
  // two receive *this, but must not call the sale interface yet, because its methods go through f.
  setObjectName("PosFormButtons");
  BuildGrids();
  BuildEditPanel();
  BuildProductTab();
  BuildMenuEntries();
  BuildItemsPanel();
  // The hooks are set after the widgets are built, because Refresh dereferences the widgets
  // without checking them.
  Pages.OnChanged = [this] { Refresh(); };
  Products.OnChanged = [this] { Refresh(); };
  // The tab index is cast straight to TButtonTab, so the order of the tabs must match the
  // enumerators. The fRefreshing test drops the signal that Refresh causes itself with
  // setCurrentIndex, and an index of -1 means that no tab is current.
  connect(f.tcButtons, &QTabWidget::currentChanged, this, [this](int index) {
    if (fRefreshing || index < 0) return;
    Pages.ActiveTab = static_cast<TButtonTab>(index);
  });
  f.installEventFilter(this);
  Refresh();
}

// The buttons of both grids are made once, hidden and without a place. Refresh later decides
// through DrawFace which ones show and through PlaceGrid where they go, so no button is created or
// destroyed when the page changes.
void TPosFormButtons::BuildGrids() {
  auto makeTab = [&](QWidget* tab, QScrollArea*& scroll, QWidget*& grid, const char* gridName) {
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(tab);
    scroll->setObjectName(QString(gridName) + "Scroll");
    // The grid follows the width of the viewport, which DrawFace relies on when it works out a
    // button's width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it.
    grid = new QWidget;
    grid->setObjectName(gridName);
    auto* g = new QGridLayout(grid);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(6);
    g->setAlignment(Qt::AlignTop);
    scroll->setWidget(grid);
    l->addWidget(scroll);
  };
  makeTab(f.tbMainMenu, MenuScroll, GridLayout1, "GridLayout1");
  makeTab(f.tbItems, ItemScroll, GridLayout2, "GridLayout2");
  for (int i = 0; i < kMenuButtons; ++i) {
    auto* b = MakeButton(GridLayout1, QStringLiteral("Select%1").arg(i + 1).toLatin1().constData(), Pages.MenuFaces[i].Name);
    b->setMinimumHeight(72);
    // Ignored lets the columns share the width evenly; with the button's own size hint, a long
    // caption would push its column wider.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->hide();
    // The lambda keeps the index, not the name, so the name is looked up in the face at the moment
    // of the click.
    connect(b, &QPushButton::clicked, this, [this, i] { Pages.EditButtonExecuteExecute(Pages.MenuFaces[i].Name); });
    Select[i] = b;
  }
  for (int i = 0; i < kItemButtons; ++i) {
    auto* b = MakeButton(GridLayout2, QStringLiteral("BitBtn%1").arg(i + 1).toLatin1().constData(), Pages.ItemFaces[i].Name);
    b->setMinimumHeight(60);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->hide();
    connect(b, &QPushButton::clicked, this, [this, i] { Pages.EditButtonExecuteExecute(Pages.ItemFaces[i].Name); });
    BitBtn[i] = b;
  }
}

void TPosFormButtons::BuildEditPanel() {
  EditButtonPanel = new QFrame(&f);
  EditButtonPanel->setObjectName("EditButtonPanel");
  EditButtonPanel->setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(EditButtonPanel);
  g->setContentsMargins(6, 4, 6, 4);
  btNameEdit = new QLineEdit(EditButtonPanel);
  btNameEdit->setObjectName("btNameEdit");
  btNameEdit->setPlaceholderText("Button name");
  SaveButtons = MakeButton(EditButtonPanel, "SaveButtons", "Save", "Save button edit");
  Image15 = MakeButton(EditButtonPanel, "Image15", "Link Item", "Link Item");
  Image16 = MakeButton(EditButtonPanel, "Image16", "Home");
  Image17 = MakeButton(EditButtonPanel, "Image17", "Add Button");
  Image19 = MakeButton(EditButtonPanel, "Image19", "Set Submenu");
  Image20 = MakeButton(EditButtonPanel, "Image20", "Set Back Button");
  Image22 = MakeButton(EditButtonPanel, "Image22", "Remove Button");
  g->addWidget(btNameEdit, 0, 0, 1, 2);
  g->addWidget(SaveButtons, 0, 2);
  g->addWidget(Image15, 0, 3);
  g->addWidget(Image16, 1, 0);
  g->addWidget(Image17, 1, 1);
  g->addWidget(Image19, 1, 2);
  g->addWidget(Image20, 1, 3);
  g->addWidget(Image22, 1, 4);
  // Copies the name box into Pages before the command runs, so the command works with the text now
  // on screen. A new panel command that uses the name should be connected through this helper.
  auto run = [this](QPushButton* b, void (TButtonPages::*cmd)()) {
    connect(b, &QPushButton::clicked, this, [this, cmd] {
      Pages.btNameEdit = btNameEdit->text();
      (Pages.*cmd)();
    });
  };
  run(SaveButtons, &TButtonPages::SaveButtonsClick);
  run(Image15, &TButtonPages::Image15Click);
  // Home does not go through run, because the form's menu panel has to be closed as well.
  connect(Image16, &QPushButton::clicked, this, [this] { HomeImageClick(); });
  run(Image17, &TButtonPages::Image17Click);
  run(Image19, &TButtonPages::Image19Click);
  run(Image20, &TButtonPages::Image20Click);
  run(Image22, &TButtonPages::Image22Click);
  // Enter in the name box saves the name.
  connect(btNameEdit, &QLineEdit::returnPressed, this, [this] {
    Pages.btNameEdit = btNameEdit->text();
    Pages.SaveButtonsClick();
  });
  // textEdited fires for typing but not for setText, so the update of the box in Refresh does not
  // come back here.
  connect(btNameEdit, &QLineEdit::textEdited, this, [this](const QString& t) { Pages.btNameEdit = t; });
  if (auto* root = qobject_cast<QBoxLayout*>(f.layout())) root->insertWidget(1, EditButtonPanel);
  // Stays hidden until Refresh finds EditButtonPanelVisible set.
  EditButtonPanel->hide();

  auto* bar = qobject_cast<QBoxLayout*>(f.ToolBar->layout());
  CloseButtonEdit = MakeButton(f.ToolBar, "CloseButtonEdit", "Back", "Leave button editing");
  connect(CloseButtonEdit, &QPushButton::clicked, this, [this] { CloseButtonEditClick(); });
  OpenItemsButton = MakeButton(f.ToolBar, "OpenItemsButton", "Order", "Show the order");
  connect(OpenItemsButton, &QPushButton::clicked, this, [this] {
    // Needed while the panel works as a drawer. It is raised after it is shown, since it overlaps
    // the button grids and could otherwise open behind them.
    if (mvItems) mvItems->setVisible(!mvItems->isVisible());
    if (mvItems && mvItems->isVisible()) mvItems->raise();
  });
  HomeImage = MakeButton(f.ToolBar, "HomeImage", "Home", "The first menu page");
  connect(HomeImage, &QPushButton::clicked, this, [this] { HomeImageClick(); });
  // Narrower than the style's smallest push button, so the bar fits a tablet held upright.
  for (QPushButton* b : {CloseButtonEdit, OpenItemsButton, HomeImage})
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 20);
  // The three buttons go in after the first item of the bar, in this order.
  if (bar) {
    bar->insertWidget(1, CloseButtonEdit);
    bar->insertWidget(2, OpenItemsButton);
    bar->insertWidget(3, HomeImage);
  }
  CloseButtonEdit->hide();
}

void TPosFormButtons::BuildProductTab() {
  auto* l = new QVBoxLayout(f.tbProductDetails);
  l->setContentsMargins(0, 0, 0, 0);
  tConrolProducts = new QTabWidget(f.tbProductDetails);
  tConrolProducts->setObjectName("tConrolProducts");
  l->addWidget(tConrolProducts);

  TabItem7 = new QWidget;
  TabItem7->setObjectName("TabItem7");
  auto* el = new QVBoxLayout(TabItem7);
  auto* tools = new QHBoxLayout;
  SpeedButton7 = MakeButton(TabItem7, "SpeedButton7", "Save");
  SpeedButton11 = MakeButton(TabItem7, "SpeedButton11", "New");
  SpeedButton14 = MakeButton(TabItem7, "SpeedButton14", "Link", "Link the product to the selected button");
  ToListButton = MakeButton(TabItem7, "ToListButton", "Back", "The product list");
  for (QPushButton* b : {SpeedButton7, SpeedButton11, SpeedButton14, ToListButton}) tools->addWidget(b);
  el->addLayout(tools);
  auto* form = new QFormLayout;
  // Makes one editor row. Typing in a box sends the whole editor to Products through ReadEditor,
  // so Products stays level with the screen between redraws.
  auto box = [&](QLineEdit*& e, const char* name, const char* caption) {
    e = new QLineEdit(TabItem7);
    e->setObjectName(name);
    form->addRow(caption, e);
    connect(e, &QLineEdit::textEdited, this, [this] { ReadEditor(); });
  };
  box(edtProduct, "edtProduct", "Product Name");
  box(edtItemCode, "edtItemCode", "Item Code");
  cb_Category = new QComboBox(TabItem7);
  cb_Category->setObjectName("cb_Category");
  cb_Category->setEditable(true);
  form->addRow("Category", cb_Category);
  // Unlike textEdited, this signal also fires when the code changes the text, hence the
  // fRefreshing test. ReadEditor reads the boxes created below too, so the category text must not
  // be changed before they exist.
  connect(cb_Category, &QComboBox::editTextChanged, this, [this] {
    if (!fRefreshing) ReadEditor();
  });
  box(edtCost, "edtCost", "Cost incl");
  box(edtWholesale, "edtWholesale", "Wholesale");
  box(edtRetail, "edtRetail", "Retail");
  box(edtQty, "edtQty", "Quantity");
  el->addLayout(form);
  el->addStretch(1);
  // The page added first has index 0 and the list page index 1. Both directions cast between this
  // index and TProductPage, so the order of the addTab calls must follow that enumeration.
  tConrolProducts->addTab(TabItem7, "New");

  TabItem10 = new QWidget;
  TabItem10->setObjectName("TabItem10");
  auto* ll = new QVBoxLayout(TabItem10);
  auto* ltools = new QHBoxLayout;
  ToEditorButton = MakeButton(TabItem10, "ToEditorButton", "Create", "The product editor");
  SpeedButton12 = MakeButton(TabItem10, "SpeedButton12", "Edit");
  Image18 = MakeButton(TabItem10, "Image18", "Add", "Sell the checked product, or link it while editing");
  for (QPushButton* b : {ToEditorButton, SpeedButton12, Image18}) ltools->addWidget(b);
  ll->addLayout(ltools);
  ListView3 = new QListWidget(TabItem10);
  ListView3->setObjectName("ListView3");
  ListView3->setWordWrap(true);
  ll->addWidget(ListView3);
  tConrolProducts->addTab(TabItem10, "List");

  // The boxes are read once more before saving, so that Products holds what is on screen when the
  // command starts.
  connect(SpeedButton7, &QPushButton::clicked, this, [this] { ReadEditor(); Products.SpeedButton7Click(); });
  connect(SpeedButton11, &QPushButton::clicked, this, [this] { Products.SpeedButton11Click(); });
  connect(SpeedButton14, &QPushButton::clicked, this, [this] { ReadEditor(); Products.SpeedButton14Click(); });
  connect(ToListButton, &QPushButton::clicked, this, [this] {
    // Page is plain state; the tab does not move until Refresh passes it to the tab widget.
    Products.Page = TProductPage::List;
    Refresh();
  });
  connect(ToEditorButton, &QPushButton::clicked, this, [this] {
    Products.Page = TProductPage::New;
    Refresh();
  });
  connect(SpeedButton12, &QPushButton::clicked, this, [this] { Products.SpeedButton12Click(); });
  connect(Image18, &QPushButton::clicked, this, [this] { Products.Image18Click(); });
  // The row number serves as the index into Products.Items, which holds because RefreshProducts
  // makes one row per item in the same order.
  connect(ListView3, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    Products.ListView3ItemClick(ListView3->row(item));
  });
  connect(tConrolProducts, &QTabWidget::currentChanged, this, [this](int i) {
    if (!fRefreshing && i >= 0) Products.Page = static_cast<TProductPage>(i);
  });
}

void TPosFormButtons::BuildMenuEntries() {
  auto* l = qobject_cast<QBoxLayout*>(f.mvMenu->layout());
  Image12 = MakeButton(f.mvMenu, "Image12", "Open");
  Image13 = MakeButton(f.mvMenu, "Image13", "Remove");
  EnableButtonEdit = MakeButton(f.mvMenu, "EnableButtonEdit", "Edit Buttons");
  Image8 = MakeButton(f.mvMenu, "Image8", "Menu Mode", "Dock the menu or let it slide in");
  Image9 = MakeButton(f.mvMenu, "Image9", "Order Mode", "Dock the order or let it slide in");
  Image1 = MakeButton(f.mvMenu, "Image1", "Exit");
  // Before the panel's closing stretch.
  int at = l ? l->count() - 1 : 0;
  for (QPushButton* b : {Image12, Image13, EnableButtonEdit, Image8, Image9, Image1})
    if (l) l->insertWidget(at++, b);
  connect(Image12, &QPushButton::clicked, this, [this] { Image12Click(); });
  connect(Image13, &QPushButton::clicked, this, [this] { Image13Click(); });
  connect(Image1, &QPushButton::clicked, this, [this] { Image1Click(); });
  connect(EnableButtonEdit, &QPushButton::clicked, this, [this] { EnableButtonEditClick(); });
  connect(Image8, &QPushButton::clicked, this, [this] { Image8Click(); });
  connect(Image9, &QPushButton::clicked, this, [this] { Image9Click(); });
}

void TPosFormButtons::BuildItemsPanel() {
  // The invoice tab lives in the items panel, docked beside the buttons or sliding in over them.
  const int at = f.BodyLayout->indexOf(f.tcInvoice);
  if (at < 0) return;
  mvItems = new QFrame(&f);
  mvItems->setObjectName("mvItems");
  mvItems->setFrameShape(QFrame::StyledPanel);
  // As a drawer it lies over the buttons.
  mvItems->setAutoFillBackground(true);
  f.mvMenu->setAutoFillBackground(true);
  auto* l = new QVBoxLayout(mvItems);
  l->setContentsMargins(0, 0, 0, 0);
  // Taken out of the old layout first; adding it to the new one then makes it a child of mvItems,
  // so it shows, hides and moves with the panel.
  f.BodyLayout->removeWidget(f.tcInvoice);
  l->addWidget(f.tcInvoice);
  f.BodyLayout->insertWidget(at, mvItems, 2);
}

void TPosFormButtons::StartPages() {
  // Has to come before the call that ends editing: that call runs SyncOrder, which copies
  // Pages.SelectPage back to the form and would overwrite the requested page with the previous
  // one.
  Pages.SelectPage = f.SelectPage;
  // The entry opens the screen selling: editing left on when it was closed ends here, widgets and all.
  if (Pages.g_ButtonEdit && !f.g_ButtonEdit) EnableButtonEditClick();
  Pages.EditButtonPanelVisible = Pages.g_ButtonEdit;
  // Both modes are read before either is applied, because SetMenuMode and SetItemMode each end in
  // Size_Button_Grids, which looks at both fields.
  fmodeItem = Read_Menu_Mode(f.DM1.f_Applocation, "item");
  fmodeMenu = Read_Menu_Mode(f.DM1.f_Applocation, "menu");
  SetMenuMode(fmodeMenu);
  SetItemMode(fmodeItem);
  // Without a connection the menu is not loaded, and the grids are drawn from the faces Pages
  // already holds.
  if (f.DM1.Connected()) Pages.ShowMenu();
  Size_Button_Grids();
  Refresh();
}

// Switches editing on or off. Pages changes first, then SyncOrder carries the new mode to the
// form, and the widgets follow from the resulting state.
void TPosFormButtons::EnableButtonEditClick() {
  Pages.SetEditing(!Pages.g_ButtonEdit);
  const bool on = Pages.g_ButtonEdit;
  SyncOrder();
  if (on) {
    f.TotalLabel = QStringLiteral("Setup");
  } else {
    // Leaving editing replaces the word Setup with the sales total less the discount.
    f.TotalLabel = (f.TheTotalSales - f.DiscountTotal).Format(2);
  }
  f.PayImage->setVisible(!on);
  // After editing, the order panel comes back by itself only when docked; as a drawer it waits for
  // its button.
  if (mvItems) mvItems->setVisible(!on && fmodeItem == 1);
  OpenItemsButton->setVisible(!on);
  CloseButtonEdit->setVisible(on);
  f.ShowMenu(false);
  Refresh();
  f.OrderChanged();
}

void TPosFormButtons::HomeImageClick() {
  Pages.HomeImageClick();
  f.ShowMenu(false);
}

void TPosFormButtons::CloseButtonEditClick() {
  // On the product details tab the first press goes back to the tab it was opened from and editing
  // stays on. A press on another tab leaves editing.
  if (Pages.ActiveTab == TButtonTab::ProductDetails) {
    Pages.EditButtonPanelVisible = Pages.g_ButtonEdit;
    Pages.ActiveTab = Pages.fReturnTab;
    Refresh();
    return;
  }
  EnableButtonEditClick();
}

// Mode 1 is docked and 3 slides in; a stored value other than 1 turns into 1 at the first press.
// The field must be set before SetMenuMode runs, since Size_Button_Grids reads the field and not
// the argument. Writing the mode lets the next StartPages find it.
void TPosFormButtons::Image8Click() {
  fmodeMenu = fmodeMenu == 1 ? 3 : 1;
  Write_Menu_Mode(f.DM1.f_Applocation, "menu", fmodeMenu);
  SetMenuMode(fmodeMenu);
}

// Works as Image8Click does, for the order panel and under the key "item".
void TPosFormButtons::Image9Click() {
  fmodeItem = fmodeItem == 1 ? 3 : 1;
  Write_Menu_Mode(f.DM1.f_Applocation, "item", fmodeItem);
  SetItemMode(fmodeItem);
}

void TPosFormButtons::SetMenuMode(int pMode) {
  // The parent is the layout around the body, if it is nested in one. When the cast gives null,
  // the menu is neither docked nor undocked.
  auto* middle = qobject_cast<QBoxLayout*>(f.BodyLayout->parent());
  // Changing the mode neither opens nor closes the menu. isVisible is also false while a parent is
  // hidden, so a call made before the form is on screen leaves the menu closed.
  const bool wasVisible = f.mvMenu->isVisible();
  f.mvMenu->setFixedWidth(210);
  if (pMode == 1) {
    if (middle && middle->indexOf(f.mvMenu) < 0) middle->insertWidget(0, f.mvMenu);
  } else if (middle && middle->indexOf(f.mvMenu) >= 0) {
    // Out of the layout the menu is still a child of its parent widget; its place then comes from
    // setGeometry in Size_Button_Grids.
    middle->removeWidget(f.mvMenu);
  }
  f.mvMenu->setVisible(wasVisible);
  Size_Button_Grids();
}

void TPosFormButtons::SetItemMode(int pMode) {
  if (!mvItems) return;
  const int at = f.BodyLayout->indexOf(mvItems);
  if (pMode == 1) {
    // The index test keeps a panel that is already docked from being inserted twice.
    if (at < 0) f.BodyLayout->insertWidget(0, mvItems, 2);
    mvItems->setVisible(!Pages.g_ButtonEdit);
  } else {
    if (at >= 0) f.BodyLayout->removeWidget(mvItems);
    // A drawer starts closed, so changing to this mode does not cover the buttons.
    mvItems->hide();
  }
  // A docked order is already in view, and during editing there is no order to show, so the button
  // is offered in neither case.
  OpenItemsButton->setVisible(pMode != 1 && !Pages.g_ButtonEdit);
  Size_Button_Grids();
}

void TPosFormButtons::Size_Button_Grids() {
  // The panels that slide in lie over the body, below the tool bar and the edit panel.
  const int top = f.ToolBar->geometry().bottom() + 1 + (EditButtonPanel->isVisible() ? EditButtonPanel->height() : 0);
  // With a form height of 800, top at 128 and an info line of 24, the drawers get 648. The floor
  // of 100 below keeps them usable when little or nothing is left.
  const int height = f.height() - top - (f.lbInfo ? f.lbInfo->height() : 0);
  if (fmodeMenu != 1) {
    f.mvMenu->setGeometry(0, top, 210, std::max(height, 100));
    f.mvMenu->raise();
  }
  if (mvItems && fmodeItem != 1) {
    mvItems->setFixedWidth(std::min(250, f.width()));
    // Lies against the right edge: a form 1280 wide puts it at x 1030. A form narrower than 250
    // gives it x 0 and the whole width.
    mvItems->setGeometry(std::max(0, f.width() - 250), top, std::min(250, f.width()), std::max(height, 100));
    mvItems->raise();
  } else if (mvItems) {
    // Docked: 250 wide beside the buttons, the full width when the tablet is held upright.
    if (f.width() >= f.height()) {
      mvItems->setFixedWidth(250);
    } else {
      // setFixedWidth sets both the minimum and the maximum, so both have to be released before
      // the layout can stretch the panel again.
      mvItems->setMinimumWidth(0);
      mvItems->setMaximumWidth(QWIDGETSIZE_MAX);
    }
  }
}

// The drawers have fixed geometry and the captions are wrapped to the viewport's width, so a new
// form size needs both worked out again. The event is passed on to the base class and not
// consumed.
bool TPosFormButtons::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == &f && pEvent->type() == QEvent::Resize) {
    Size_Button_Grids();
    Refresh();
  }
  return QObject::eventFilter(pWatched, pEvent);
}

void TPosFormButtons::Image12Click() {
  // The tab change, its redraw and the closing of the menu panel come before Open, so the screen
  // is back on the main menu when that starts.
  Pages.ActiveTab = TButtonTab::MainMenu;
  Refresh();
  f.ShowMenu(false);
  TReOpenTabel::Open(f);
}

void TPosFormButtons::Image13Click() { f.SpeedButton3Click(); }

void TPosFormButtons::Image1Click() {
  try {
    // Open work is committed before the data module is torn down. If the commit throws, the
    // teardown is skipped, the message is shown and the form still closes.
    if (f.DM1.Connected()) f.DM1.CommitWork();
    f.DM1.DataModuleDestroy();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
  }
  f.close();
}

// Lays out the visible buttons without gaps, in array order. DrawFace must have run first, because
// it sets the visibility read here.
void TPosFormButtons::PlaceGrid(QWidget* pGrid, QPushButton* const* pButtons, int pCount, int pColumns) {
  auto* g = static_cast<QGridLayout*>(pGrid->layout());
  // The whole set is taken out first; otherwise a button hidden since the last call would keep its
  // old cell.
  for (int i = 0; i < pCount; ++i) g->removeWidget(pButtons[i]);
  int k = 0;
  for (int i = 0; i < pCount; ++i) {
    // isVisibleTo asks whether the button would show if the grid did. isVisible would be false for
    // the whole grid while its tab is in the background, and nothing would be placed.
    if (!pButtons[i]->isVisibleTo(pGrid)) continue;
    // With four columns, the fifth visible button has k = 4 and lands in row 1, column 0.
    g->addWidget(pButtons[i], k / pColumns, k % pColumns);
    ++k;
  }
  // Empty columns get the same stretch, so a lone button keeps one column's width instead of
  // filling the row.
  for (int c = 0; c < pColumns; ++c) g->setColumnStretch(c, 1);
}

void TPosFormButtons::DrawFace(QPushButton* pButton, const RButtonFace& pFace, bool pMenu) {
  // The screen's style sheet sets every font, so the row's size and weight go through the button's own.
  QFont font = pButton->font();
  if (pFace.Size > 0) font.setPointSize(pFace.Size);
  font.setBold(pFace.Bold);
  QString style = QStringLiteral("font-weight: %1;").arg(pFace.Bold ? "bold" : "normal");
  if (pFace.Size > 0) style += QStringLiteral(" font-size: %1pt;").arg(pFace.Size);
  // Color 0 means that no colour is set, and item buttons take none. The value is cut to 24 bits
  // and padded to six hex digits, so 255 becomes #0000ff.
  if (pMenu && pFace.Color != 0)
    style += QStringLiteral(" color: #%1;").arg(pFace.Color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  // Setting a style sheet makes Qt restyle the widget, so an unchanged one is left alone; this
  // runs for each button on each redraw.
  if (pButton->styleSheet() != style) pButton->setStyleSheet(style);
  const int columns = pMenu ? kMenuColumns : kItemColumns;
  QScrollArea* scroll = pMenu ? MenuScroll : ItemScroll;
  // A menu viewport 808 wide gives 800 / 4 - 18 = 182 for the text; the item grid with five
  // columns gets 142. The minimum of 60 covers a viewport that has no real width yet.
  const int width = std::max(60, (scroll->viewport()->width() - 8) / columns - 18);
  const QString text = Wrapped(pFace.Text, font, width);
  pButton->setText(text.isEmpty() ? QStringLiteral(" ") : text);
  pButton->setToolTip(pFace.Text);
  const int lines = std::max<int>(1, text.count('\n') + 1);
  // With a line spacing of 20, two lines need 56 and a menu button stays at 72, while three lines
  // need 76 and make it grow.
  pButton->setMinimumHeight(std::max(pMenu ? 72 : 60, QFontMetrics(font).lineSpacing() * lines + 16));
  pButton->setVisible(pFace.Visible);
}

// Draws the whole area from the state in Pages and Products. Code that changes that state without
// going through OnChanged has to call this itself.
void TPosFormButtons::Refresh() {
  if (fRefreshing) return;
  // The setters below emit signals whose handlers write to Pages and Products; the flag makes
  // those handlers, and a nested Refresh, return at once.
  fRefreshing = true;
  for (int i = 0; i < kMenuButtons; ++i) DrawFace(Select[i], Pages.MenuFaces[i], true);
  for (int i = 0; i < kItemButtons; ++i) DrawFace(BitBtn[i], Pages.ItemFaces[i], false);
  PlaceGrid(GridLayout1, Select.data(), kMenuButtons, kMenuColumns);
  PlaceGrid(GridLayout2, BitBtn.data(), kItemButtons, kItemColumns);
  f.tcButtons->setCurrentIndex(static_cast<int>(Pages.ActiveTab));
  // Setting an equal text would still move the cursor to the end, which would disturb typing in
  // the middle of a name.
  if (btNameEdit->text() != Pages.btNameEdit) btNameEdit->setText(Pages.btNameEdit);
  const bool panel = Pages.EditButtonPanelVisible;
  // The drawers start below the edit panel, so its appearing or going means they have to be placed
  // again.
  if (EditButtonPanel->isVisible() != panel) {
    EditButtonPanel->setVisible(panel);
    Size_Button_Grids();
  }
  // An empty message leaves the last one standing.
  if (!Pages.lbInfo.isEmpty()) {
    f.InfoLabel = Pages.lbInfo;
    f.lbInfo->setText(Pages.lbInfo);
  }
  RefreshProducts();
  // A return added above this line would leave the flag set and block later redraws.
  fRefreshing = false;
}

// Expects fRefreshing to be set by the caller. Without it, the combo box signals would make
// ReadEditor copy half-updated boxes back into Products.
void TPosFormButtons::RefreshProducts() {
  const auto& p = Products;
  const std::pair<QLineEdit*, const QString*> boxes[] = {{edtProduct, &p.edtProduct}, {edtItemCode, &p.edtItemCode},
                                                         {edtCost, &p.edtCost},       {edtWholesale, &p.edtWholesale},
                                                         {edtRetail, &p.edtRetail},   {edtQty, &p.edtQty}};
  for (const auto& [edit, text] : boxes)
    if (edit->text() != *text) edit->setText(*text);
  QStringList choices;
  for (int i = 0; i < cb_Category->count(); ++i) choices << cb_Category->itemText(i);
  // The choices are rebuilt only when they differ. Rebuilding disturbs the edit text, so the text
  // is compared and set after the list.
  if (choices != p.cb_CategoryItems) {
    cb_Category->clear();
    cb_Category->addItems(p.cb_CategoryItems);
  }
  if (cb_Category->currentText() != p.cb_CategoryText) cb_Category->setEditText(p.cb_CategoryText);
  // Drawing suspended while the list is filled.
  ListView3->setUpdatesEnabled(false);
  // Rows are recreated only when their number changes; otherwise the existing ones are rewritten
  // in place, which spares the list a full reset.
  if (ListView3->count() != p.Items.size()) {
    ListView3->clear();
    for (int i = 0; i < p.Items.size(); ++i) ListView3->addItem(QString());
  }
  for (int i = 0; i < p.Items.size(); ++i) {
    QListWidgetItem* item = ListView3->item(i);
    item->setText(p.Items[i].Text + '\n' + p.Items[i].Detail);
    item->setData(Qt::UserRole, p.Items[i].Tag);
    // Rows can be ticked but not selected, because ItemIsSelectable is left out.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // The tick follows Products, so whatever a tap did to the box itself is replaced here at the
    // next redraw.
    item->setCheckState(p.IsChecked(i) ? Qt::Checked : Qt::Unchecked);
  }
  ListView3->setUpdatesEnabled(true);
  tConrolProducts->setCurrentIndex(static_cast<int>(p.Page));
}

void TPosFormButtons::ReadEditor() {
  // During a redraw some boxes still hold old text, and reading them would overwrite newer values
  // in Products.
  if (fRefreshing) return;
  Products.edtProduct = edtProduct->text();
  Products.edtItemCode = edtItemCode->text();
  Products.edtCost = edtCost->text();
  Products.edtWholesale = edtWholesale->text();
  Products.edtRetail = edtRetail->text();
  Products.edtQty = edtQty->text();
  Products.cb_CategoryText = cb_Category->currentText();
}

void TPosFormButtons::SyncOrder() {
  // The order's entry reads the page, the pressed caption and the mode of the buttons. Written when they
  // matter, not on every redraw: the warehouse app sets the page and the mode before each show.
  f.SelectPage = Pages.SelectPage;
  f.PageNum = Pages.PageNum;
  f.ButtonCaption = Pages.ButtonCaption;
  f.g_ButtonEdit = Pages.g_ButtonEdit;
  f.ClickFlag = Pages.ClickFlag;
}

// These calls keep no copy of the table data; they read and write the form's own fields, so the
// buttons and the form work on the same table.
bool TPosFormButtons::AskUserRef() const { return f.AskUserRef; }
QString TPosFormButtons::ServerTableNum() const { return f.ServerTableNum; }
void TPosFormButtons::SetServerTableNum(const QString& pRef) { f.ServerTableNum = pRef; }
int TPosFormButtons::TableNumber() const { return f.TableNumber; }
void TPosFormButtons::SetTableNumber(int pNumber) { f.TableNumber = pNumber; }

void TPosFormButtons::TabelNumberCheck() { f.TabelNumberCheck(); }

platform::Currency TPosFormButtons::Get_Location_Price(const QString& pPriceLocation, int pPID) {
  return f.Get_Location_Price(pPriceLocation, pPID);
}

QString TPosFormButtons::Get_Stock_Code(int pPID) { return f.Get_Stock_Code(pPID); }

void TPosFormButtons::Add_Product_To_Sale(int pPID, int pQty, platform::Currency pPrice, const QString& pStockCode,
                                          const QString& pCaption, int pButtonID) {
  // The form reads the page, the caption and the mode from its own fields, so they are brought up
  // to date before the product is added.
  SyncOrder();
  try {
    f.Add_Product_To_Sale(pPID, pQty, pPrice, pStockCode, pCaption, pButtonID);
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
  }
  // Runs after a failed add as well, once the message has been shown.
  f.OrderChanged();
}

bool TPosFormButtons::OInsertFlag() const { return f.OInsertFlag; }

// A note button's line goes to the order's pending kitchen ticket.
void TPosFormButtons::Add_To_Order_Box(bool pInsertFlag, const QString& pDesc, const QString& pDTime,
                                       const QString& pPID, int pButtonID, int pQty) {
  f.Add_To_Order_Box(pInsertFlag, pDesc, pDTime, pPID, pButtonID, pQty);
}

}  // namespace warehouse
