// The inventory screen's set-up: its fields and its own stock adjustment dialog, the toolbar and its
// openers, moving products to another category, the category tab, and the Movement tab's stock sheets.
#include <QtGui/QGuiApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/Unit1.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using inventory::TInventoryScreens;

namespace {

QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// The user and the rights are both read from the main form, so without one the answer is yes.
bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// A platform::Exception carries its text as a QString and is read through Message(). Other
// exceptions hold plain bytes, which are taken to be in the system's local encoding.
QString Reason(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  return pe ? pe->Message() : QString::fromLocal8Bit(e.what());
}

struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

using inventory::SubMenu;

using inventory::TopMenu;

}  // namespace

// ---- creation ----

void TViewPForm::FormCreate() {
  // Every statement of the screen runs on the store connection's main transaction (ExecSql on Store()).
  gSTID = -1;
  CountedQueryString.clear();
  fShowCreate = false;
  S_date = E_Date = platform::Clock::Now();
  gDaysToDelivery = 0;
  SHoldingDays = 0;
  TotSell_G = TotGp_G = platform::Currency();
  // Needs DBGrid1 in the layout already, because the keyboard is placed below it. It also makes
  // the keyboard and the details button, which is why the call that sets the opening view comes
  // last in this method.
  BuildToolbar();
  BuildCategoryTab();
  BuildMovementTab();
  BuildSearchPanel();
  if (MainForm) MainForm->Product_Vis = true;
  // The screen's own stock adjustment dialog, for the counts made from it.
  QtyAdjustF = new TQtyAdjustF(this);
  // Opens with the touch keyboard shown and the detail panes hidden.
  AdvGlowButton14Click();
}

void TViewPForm::ReadSendTagSetting() {
  // A setting that was never written counts as off.
  cbSendTag->setChecked(platform::Registry().ReadBool("Ecomm", "SendTag", false));
}

void TViewPForm::BuildToolbar() {
  // The screen's layout must be a QVBoxLayout by now: the cast gives null for any other kind, and
  // the rows below are inserted through it.
  auto* root = qobject_cast<QVBoxLayout*>(layout());
  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  // Takes the member pointer by reference, so one call makes the button, stores it in its field
  // and connects it. The function is moved into the connection and lives as long as that does.
  const auto button = [this, bar](QPushButton*& b, const QString& caption, const QString& hint,
                                  std::function<void()> run) {
    b = new QPushButton(caption, this);
    if (!hint.isEmpty()) b->setToolTip(hint);
    // Clicking the button leaves the keyboard focus where it was, for instance in the grid.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    bar->addWidget(b);
  };
  button(AdvGlowButton4, "Find Item", "Find Item", [this] { AdvGlowButton4Click(); });
  button(AdvGlowButton13, "Recipe", "Ctrl + Enter", [this] { EditProductLinks(1); });
  button(AdvGlowButton24, "Forecast", {}, [this] { StockLow1Click(); });
  button(AdvGlowButton6, "Global Modifier", {}, [this] { ModifiersGlobal(); });
  button(AdvGlowButton10, "Count", {}, [this] { SetQtyInStock(); });
  button(AdvGlowButton3, "Stock Per Location", {}, [this] { AdvGlowButton3Click(); });
  button(AdvGlowButton9, "Vosk", "Check Vosk for changes", [this] { AdvGlowButton9Click(); });
  bar->addStretch(1);
  button(AdvGlowButton14, "View More Details", {}, [this] { AdvGlowButton14Click(); });
  // Put in at the top before the grid is looked for, so the positions counted below already
  // include this row.
  root->insertLayout(0, bar);

  // The touch keyboard below the grid.
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName("TouchKeyboard1");
  TouchKeyboard1->SetKeyboardType("Standard");
  TouchKeyboard1->SetKeySize(40);
  TouchKeyboard1->setMaximumSize(560, 230);  // the grid keeps the room
  TouchKeyboard1->setVisible(false);
  // Finds the row whose layout directly holds the grid. With the toolbar at 0 and the grid's row
  // at 2, the keyboard goes in at 3. If no row holds the grid, -1 leads to position 0, the top.
  int gridAt = -1;
  for (int i = 0; i < root->count(); ++i)
    if (root->itemAt(i)->layout() && root->itemAt(i)->layout()->indexOf(DBGrid1) >= 0) gridAt = i;
  auto* keys = new QHBoxLayout;
  keys->addStretch(1);
  keys->addWidget(TouchKeyboard1);
  keys->addStretch(1);
  root->insertLayout(gridAt + 1, keys);

  // Menus.
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  QMenu* products = TopMenu(MainMenu, "Products");
  QMenu* category = SubMenu(products, "Category...");
  item(category, "Transfer", [this] { SetCategory(); });
  item(category, "Edit", [this] { Edit3Click(); });
  item(category, "Cleanup", [this] { Cleanup1Click(); })->setVisible(false);
  QMenu* sheets = SubMenu(products, "Stock Take\\ Stock Branch Transfer");
  item(sheets, "Stocktake", [this] { btnStockTakeClick(); });
  // Opens the same screen as Stocktake above, and so passes the same check of right 53.
  item(sheets, "Branch Transfer", [this] { btnStockTakeClick(); });
  item(sheets, "Legacy Move", [this] { LegacyMove1Click(); });
  QMenu* edit = SubMenu(products, "Edit...");
  item(SubMenu(edit, "Change"), "Category", [this] { SetCategory(); });
  item(SubMenu(edit, "Transfer"), "Category", [this] { SetCategory(); });
}

// ---- the toolbar's openers ----

void TViewPForm::AdvGlowButton4Click() {
  TPriceListForm finder(this);
  finder.AddProductFlag = false;
  finder.ViewProduct = true;
  finder.ShowModal();
}

void TViewPForm::AdvGlowButton9Click() {
  // The entries of TInventoryScreens can be unset, so each opener tests its own before calling it
  // and otherwise says that the screen is not available.
  if (TInventoryScreens::PollCloudJobs)
    TInventoryScreens::PollCloudJobs(*this);
  else
    TMainForm::ScreenNotAvailable("Cloud job poll");
}

void TViewPForm::AdvGlowButton3Click() {
  if (fRows->Count() == 0) return;
  // Taken before the tables are refreshed and the location screen runs, as both come before the
  // list is read again.
  const int recNo = RememberRecNo();
  if (MainForm) MainForm->RefreshAllTables();
  if (!TInventoryScreens::ShowLocations) {
    TMainForm::ScreenNotAvailable("Product location");
    return;
  }
  TInventoryScreens::ShowLocations(*this, CurrentProductID());
  // Paints at once what the closed window had covered, instead of waiting until the re-read below
  // lets the event loop run.
  repaint();
  // The list is read again first and the row found second; the batches, the totals and the grid's
  // details are refreshed last, so that they belong to the row returned to.
  sortSearch();
  ReturnToRecNo(recNo);
  ShowProductBatches();
  ShowStockValueTotals();
  Click_Grid();
}

// ---- categories ----

void TViewPForm::SetCategory() {
  if (fRows->Count() == 0) return;
  if (!TInventoryScreens::ChooseCategory) {
    TMainForm::ScreenNotAvailable("Categories");
    return;
  }
  if (!Allowed(40)) return;
  // The selection is fixed before the dialogs open, so the change applies to the products that
  // were selected when the command was given.
  const QList<int> ids = SelectedProducts();
  if (ids.isEmpty()) {
    platform::MessageDlg("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Select the Category you will be transferring to - then close the form",
                           platform::MsgType::Information, platform::mbOKCancel) != platform::mrOk)
    return;
  // A blank answer counts as a cancelled choice and changes nothing.
  const QString chosen = TInventoryScreens::ChooseCategory(*this);
  if (chosen.trimmed().isEmpty()) return;
  if (platform::MessageDlg("The selected products categories will be changed to :" + chosen.toUpper() + " Continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  try {
    // Stands inside the try block, so the wait cursor is already gone when the handler opens its
    // message.
    const RCursor cursor;
    inventory::SetProductsCategory(ids, chosen, platform::Clock::Now());
  } catch (const std::exception& e) {
    // The text promises that nothing was changed, so SetProductsCategory has to write all the
    // products or none of them.
    platform::MessageDlg("The categories could not be changed.\n" + Reason(e) + "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  sortSearch();
}

void TViewPForm::Edit3Click() {
  if (!TInventoryScreens::EditCategories) {
    TMainForm::ScreenNotAvailable("Categories");
    return;
  }
  if (!Allowed(19)) return;
  TInventoryScreens::EditCategories(*this);
  // The edit may have added, renamed or removed categories, so both sets of boxes are brought up
  // to date whatever the user did there.
  LoadCategoryBoxes();
}

void TViewPForm::LoadCategoryBoxes() {
  // The all-categories box refills when it next drops down; the departments now.
  fCategoriesFilled = false;
  const QString chosen = DepCatBox->currentText();
  {
    // Without the block, clearing and refilling would send currentTextChanged, and DepCatBoxChange
    // would empty the two lower boxes and query for departments passed on the way.
    const QSignalBlocker block(DepCatBox);
    DepCatBox->clear();
    DepCatBox->addItem(QString());
    QSqlQuery q = ExecSql(Store(), "select upper(CATEGORY) from CATEGORY where CATTYPE = 1 order by 1");
    while (q.next()) DepCatBox->addItem(q.value(0).toString());
    // A department that no longer exists is not found and gives -1, which is raised to 0, the
    // blank entry. One that is still there is selected again by its text, even at another
    // position.
    DepCatBox->setCurrentIndex(std::max(0, DepCatBox->findText(chosen)));
  }
  // Set only after the read has worked, so after a failure the departments are asked for again the
  // next time the tab is shown.
  fDepartmentsFilled = true;
}

void TViewPForm::BuildCategoryTab() {
  auto* page = new QWidget;
  page->setObjectName("CategoryTab");
  auto* g = new QGridLayout(page);
  g->setContentsMargins(4, 4, 4, 4);
  DepCatBox = new QComboBox(page);
  DepCatBox->setObjectName("DepCatBox");
  CatBox = new QComboBox(page);
  CatBox->setObjectName("CatBox");
  SubCatBox = new QComboBox(page);
  SubCatBox->setObjectName("SubCatBox");
  for (QComboBox* b : {DepCatBox, CatBox, SubCatBox}) b->setMinimumWidth(140);
  SpeedButton2 = new QPushButton("Go", page);
  g->addWidget(new QLabel("Department", page), 0, 0);
  g->addWidget(DepCatBox, 0, 1);
  g->addWidget(new QLabel("Category", page), 0, 2);
  g->addWidget(CatBox, 0, 3);
  g->addWidget(new QLabel("Sub-category", page), 1, 0);
  g->addWidget(SubCatBox, 1, 1);
  g->addWidget(SpeedButton2, 1, 3, Qt::AlignLeft);
  g->setColumnStretch(4, 1);
  PageControl1->addTab(page, "Category");
  // Each box fills the one below it, department to category to sub-category. currentTextChanged
  // answers to changes from code as well as from the user, so code that refills a box has to block
  // its signals.
  connect(DepCatBox, &QComboBox::currentTextChanged, this, [this] { DepCatBoxChange(); });
  connect(CatBox, &QComboBox::currentTextChanged, this, [this] { CatBoxChange(); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  // The departments are read when the tab is first shown, not when the screen opens.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this, page](int) {
    if (PageControl1->currentWidget() == page && !fDepartmentsFilled) LoadCategoryBoxes();
  });
}

void TViewPForm::DepCatBoxChange() {
  // Keeps CatBoxChange from running while the box is refilled. That is why the sub-categories are
  // cleared here directly.
  const QSignalBlocker block(CatBox);
  CatBox->clear();
  SubCatBox->clear();
  const QString department = DepCatBox->currentText();
  if (department.trimmed().isEmpty()) return;
  // The blank entry comes first and becomes the current one, so no category counts as chosen until
  // the user picks one.
  CatBox->addItem(QString());
  CatBox->addItems(inventory::ChildCategories(Store(), department));
}

void TViewPForm::CatBoxChange() {
  SubCatBox->clear();
  const QString category = CatBox->currentText();
  if (category.trimmed().isEmpty()) return;
  SubCatBox->addItem(QString());
  SubCatBox->addItems(inventory::ChildCategories(Store(), category));
}

void TViewPForm::SpeedButton2Click() {
  // Set before the call and again after it. CatAllButtonClick treats mode 11 differently, so that
  // mode must be gone by then, and it ends in mode 3 itself, so 12 is put back for OwnedSearch to
  // repeat this search.
  SearchInt = 12;
  const QString name = inventory::CategoryToShow(SubCatBox->currentText(), CatBox->currentText(),
                                                 DepCatBox->currentText(), CategoryBox->currentText())
                           .toUpper();
  // Grouping must be on for CatAllButtonClick to look the name up in CATEGORY and list by id
  // rather than filter on the name.
  cbGroupBy->setChecked(true);
  // The list has to be there before the name is looked for in it. Its entries are in upper case,
  // as the name is.
  if (!fCategoriesFilled) FillCategoryLists();
  const int at = CategoryBox->findText(name);
  if (at >= 0) CategoryBox->setCurrentIndex(at);
  // CatAllButtonClick reads the box's text, so the name is written there even when no entry
  // matches it.
  CategoryBox->setEditText(name);
  CatAllButtonClick();
  SearchInt = 12;
  ShowGridTotals();
}

// ---- the Movement tab ----

void TViewPForm::BuildMovementTab() {
  auto* page = new QWidget;
  page->setObjectName("MovementTab");
  auto* g = new QGridLayout(page);
  g->setContentsMargins(4, 4, 4, 4);
  dblkcbbStockNameBox = new QComboBox(page);
  dblkcbbStockNameBox->setObjectName("dblkcbbStockNameBox");
  dblkcbbStockNameBox->setMinimumWidth(240);
  btnStockTake = new QPushButton("Stocktake", page);
  btn3 = new QPushButton("New", page);
  AdvGlowButton7 = new QPushButton("Save Stock", page);
  AdvGlowButton8 = new QPushButton("Print", page);
  g->addWidget(new QLabel("Stock sheet", page), 0, 0);
  g->addWidget(dblkcbbStockNameBox, 0, 1, 1, 3);
  g->addWidget(btnStockTake, 1, 0);
  g->addWidget(btn3, 1, 1, Qt::AlignLeft);
  g->addWidget(AdvGlowButton8, 1, 2);
  g->addWidget(AdvGlowButton7, 1, 3);
  g->setColumnStretch(4, 1);
  PageControl1->addTab(page, "Movement");
  connect(btnStockTake, &QPushButton::clicked, this, [this] { btnStockTakeClick(); });
  connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { AdvGlowButton7Click(); });
  connect(AdvGlowButton8, &QPushButton::clicked, this, [this] { AdvGlowButton8Click(); });
  // Keeps gSTID in step with the sheet selected, with -1 for none. TabSheet5Show blocks this
  // signal while it refills the box and so sets gSTID itself.
  connect(dblkcbbStockNameBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    const QVariant id = dblkcbbStockNameBox->currentData();
    gSTID = id.isValid() ? id.toInt() : -1;
  });
  // Unlike the departments, the sheets are read again each time the tab is shown, so one made
  // elsewhere turns up here.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this, page](int) {
    if (PageControl1->currentWidget() == page) TabSheet5Show();
  });
}

void TViewPForm::TabSheet5Show() {
  // The sheet's id is kept rather than its position, since a newer sheet moves the others down the
  // list.
  const QVariant chosen = dblkcbbStockNameBox->currentData();
  const QSignalBlocker block(dblkcbbStockNameBox);
  dblkcbbStockNameBox->clear();
  try {
    QSqlQuery q = ExecSql(Store(), "select STOCKTAKEID, STOCKTAKE from STOCKTAKES order by DATE_STOCKTAKE desc nulls last, "
                                   "STOCKTAKEID desc");
    while (q.next()) dblkcbbStockNameBox->addItem(q.value(1).toString(), q.value(0).toInt());
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  // If sheet 7 was chosen and is still listed, it is selected again and gSTID stays 7. If it is
  // gone, findData gives -1, nothing is selected and gSTID becomes -1.
  dblkcbbStockNameBox->setCurrentIndex(chosen.isValid() ? dblkcbbStockNameBox->findData(chosen) : -1);
  const QVariant id = dblkcbbStockNameBox->currentData();
  gSTID = id.isValid() ? id.toInt() : -1;
}

void TViewPForm::btnStockTakeClick() {
  if (!TInventoryScreens::ShowStockTake) {
    TMainForm::ScreenNotAvailable("Stock take");
    return;
  }
  if (!Allowed(53)) return;
  if (fRows->Count() == 0) return;
  const int recNo = RememberRecNo();
  TInventoryScreens::ShowStockTake(*this);
  sortSearch();
  ReturnToRecNo(recNo);
  ShowProductBatches();
  ShowStockValueTotals();
}

// Returns the id of the new sheet, or -1 when the user cancels, the name is blank, there is no
// main form or the write fails. Callers need only test for a negative id, as the messages have
// been shown here.
int TViewPForm::NewStockSheet() {
  // Goes into the dialog as the proposal and comes back as what the user entered.
  QString name = inventory::ProposedStockSheetName(platform::Clock::Now());
  if (!platform::Dialogs::Instance().InputQuery("Stock adjustments", "Enter new name", name)) return -1;
  name = name.trimmed();
  if (name.isEmpty()) {
    platform::ShowMessage("A name is required");
    return -1;
  }
  if (!MainForm) return -1;
  int id = -1;
  try {
    // The id is set inside the unit, before it is known whether the unit as a whole succeeds. The
    // handler therefore returns -1 itself and not id, so the number of a sheet that was not kept
    // does not get out.
    RunWriteUnit([&](const QSqlDatabase&) {
      id = MainForm->Get_StockTake_ID("qtyStockTake", "Pending", name, "Main Store", {}, {}, {}, false, -1);
    });
  } catch (const std::exception& e) {
    platform::MessageDlg("The stock sheet could not be made.\n" + Reason(e), platform::MsgType::Error, platform::mbOK);
    return -1;
  }
  return id;
}

void TViewPForm::btn3Click() {
  const int id = NewStockSheet();
  TabSheet5Show();
  if (id < 0) return;
  const int at = dblkcbbStockNameBox->findData(id);
  // The signal block in TabSheet5Show has ended by now, so this selection also moves gSTID to the
  // new sheet.
  if (at >= 0) dblkcbbStockNameBox->setCurrentIndex(at);
}

void TViewPForm::AdvGlowButton7Click() { Saveentireproductholding1Click(); }

void TViewPForm::AdvGlowButton8Click() {
  const QVariant chosen = dblkcbbStockNameBox->currentData();
  if (dblkcbbStockNameBox->currentIndex() < 0 || !chosen.isValid()) {
    platform::ShowMessage("Select stocktake");
    return;
  }
  // Copied out of the box first, because the refill after the report clears it. The sheet is then
  // selected again by this id, if it is still listed.
  const int id = chosen.toInt();
  if (!TInventoryScreens::ShowStockTakeReport) {
    TMainForm::ScreenNotAvailable("Stock take report");
    return;
  }
  TInventoryScreens::ShowStockTakeReport(*this, id);
  TabSheet5Show();
  const int at = dblkcbbStockNameBox->findData(id);
  if (at >= 0) dblkcbbStockNameBox->setCurrentIndex(at);
}

void TViewPForm::LegacyMove1Click() {
  if (!TInventoryScreens::ShowBookOut) {
    TMainForm::ScreenNotAvailable("Move stock");
    return;
  }
  if (!Allowed(33)) return;
  TInventoryScreens::ShowBookOut(*this);
  // Moving stock can change the quantities on show, so the current search is run again, which also
  // returns to the row where it can.
  sortSearch();
}
