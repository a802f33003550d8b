// The Stock Adjustments screen: its layout, its openers and modes, showing, the timers and closing.
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTimeEdit>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Starts the main transaction before handing out the connection, so that the caller's query runs
// inside it.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Stacks up to three widgets and leaves out null ones. The stretch at the end keeps them at the
// top, so a widget added later must be inserted before it.
QVBoxLayout* Column(QWidget* w1, QWidget* w2, QWidget* w3 = nullptr) {
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  for (QWidget* w : {w1, w2, w3})
    if (w) column->addWidget(w);
  column->addStretch();
  return column;
}

QLabel* Caption(const QString& pText, QWidget* pParent) { return new QLabel(pText, pParent); }

// These are field names, which works because Show below matches a column by its field as well as
// by its caption.
const QStringList kCascadeColumns = {"QTY_CASE", "QTY_PACK", "QTY_SINGLE", "PACK_NOTE", "CASE_NOTE"};

}  // namespace

// Creates the remaining widgets, places them, and connects their signals. Widgets used here
// without being created, such as cb_Stock_Take, DBGrid1 and PageControl1 with its tabs, must exist
// before the call.
void TfrmStockTake::BuildLayout() {
  btnNew = new QPushButton("New", this);
  btnNew->setToolTip("Click To Create New Stock");
  btnRepeat = new QPushButton("Repeat", this);
  cbShowCascading = new QCheckBox("Show Cascading Columns", this);
  cbEmail = new QCheckBox("Email", this);
  btnClear = new QPushButton("clear", this);
  CatDBComboBox = new QComboBox(this);
  CatDBComboBox->setMaxVisibleItems(15);
  btnSave = new QPushButton("Save", this);
  btnMovementSummary = new QPushButton("Movement Summary", this);
  btnCountSheet = new QPushButton("Count Sheet", this);
  btnSnapshot = new QPushButton("Snapshot", this);
  edtFilter = new QLineEdit(this);
  edtFilter->setPlaceholderText("Filter On Product");
  edtScan = new QLineEdit(this);
  edtScan->setPlaceholderText("Scan Item");
  // Sends the key presses of the scan box through eventFilter, where Return becomes a scan.
  edtScan->installEventFilter(this);
  cbCountPerScan = new QCheckBox("Count per scan", this);
  btnAddItems = new QPushButton("Add Items", this);
  btnAddItems->setToolTip("Add items to stock take");
  btnRemoveItem = new QPushButton("Remove Item", this);
  btnZeroQty = new QPushButton("Zero Qty", this);
  AdvGlowButton17 = new QPushButton("Show\\Hide Key Pad", this);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->SetKeyboardType("NumPad");
  TouchKeyboard1->SetKeySize(48);
  TouchKeyboard1->setMaximumWidth(4 * 56);

  // The header: kind and sheet, New and Repeat, Process and status, category, the option pages, scanning.
  // Its boxes hold the store's own names (sheets, categories, branches, locations): they keep a width of
  // their own instead of growing with the longest name, so that the screen fits its display.
  for (QComboBox* box : {cb_Stock_Take, cbStockNameBox, CatDBComboBox, cbLocationFrom, cbLocationTo, cbReceivingBranch,
                         cbMoveItem}) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
  }
  auto* header = new QHBoxLayout;
  header->addLayout(Column(cb_Stock_Take, cbStockNameBox), 3);
  header->addLayout(Column(btnNew, btnRepeat), 1);
  auto* process = Column(AdvGlowButton10, lbStatus, lbCategory);
  // Column put three widgets at 0 to 2 and its stretch at 3. Inserting at 3 moves the stretch to
  // 4, and inserting at 4 moves it to 5, so the box and the bar stay above it.
  process->insertWidget(3, CatDBComboBox);
  process->insertWidget(4, ProgressBar1);
  header->addLayout(process, 2);
  {
    // The option pages are found by position, 0 to 3. Changing their order where pcOptions is
    // filled would put these controls on the wrong page.
    auto* options = new QVBoxLayout(pcOptions->widget(0));
    options->addWidget(cbShowCascading);
    options->addWidget(cbEmail);
    options->addStretch();
    auto* location = new QGridLayout(pcOptions->widget(1));
    location->addWidget(lbStockLocation, 0, 0);
    location->addWidget(cbLocationFrom, 0, 1);
    location->addWidget(Caption("Move To", this), 1, 0);
    location->addWidget(cbLocationTo, 1, 1);
    location->addWidget(btnClear, 1, 2);
    auto* branch = new QGridLayout(pcOptions->widget(2));
    branch->addWidget(lbReceivingBranch, 0, 0);
    branch->addWidget(cbReceivingBranch, 0, 1);
    branch->addWidget(btnLinkBranch, 1, 1);
    auto* adjust = new QVBoxLayout(pcOptions->widget(3));
    auto* hint = Caption("Enter the qty to adjust - \"remove\"", this);
    hint->setWordWrap(true);
    adjust->addWidget(hint);
    adjust->addStretch();
  }
  pcOptions->setUsesScrollButtons(false);
  header->addWidget(pcOptions, 4);
  auto* scan = new QGridLayout;
  scan->addWidget(Caption("Scan Item", this), 0, 0);
  scan->addWidget(edtScan, 0, 1);
  scan->addWidget(cbCountPerScan, 1, 0);
  scan->addWidget(cbMoveItem, 1, 1);
  scan->addWidget(btnAddItems, 2, 0);
  scan->addWidget(btnRemoveItem, 2, 1);
  scan->addWidget(btnZeroQty, 3, 0);
  scan->addWidget(AdvGlowButton17, 3, 1);
  header->addLayout(scan, 4);

  // The middle: the three tabs and the key pad on the right.
  {
    // The tabs are found by position too, and FormShow and the count-only code rely on the same
    // numbers.
    auto* list = new QVBoxLayout(PageControl1->widget(0));
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnSave, btnMovementSummary, btnCountSheet, btnPrintTransfer,
                                                      btnSnapshot, btnTransferList})
      buttons->addWidget(w);
    buttons->addWidget(edtFilter, 1);
    list->addLayout(buttons);
    list->addWidget(DBGrid1, 1);
    auto* transfers = new QVBoxLayout(PageControl1->widget(1));
    transfers->addWidget(cbUpdateCostPrice);
    transfers->addStretch();
  }
  auto* middle = new QHBoxLayout;
  middle->addWidget(PageControl1, 1);
  middle->addWidget(TouchKeyboard1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbItemCount);
  bottom->addWidget(cbTimeLapse, 1);
  bottom->addWidget(dtpCalculateDate);
  bottom->addWidget(dtpCalculateTime);

  MainMenu = new QMenuBar(this);
  QMenu* file = MainMenu->addMenu("File");
  ImportItemcodeandcount1 = file->addAction("Import, Item code and count", this, [this] { ImportItemcodeandcount1Click(); });
  file->addAction("Refresh", this, [this] { Refresh1Click(); });
  file->addAction("Exit", this, [this] { close(); });
  QMenu* edit = MainMenu->addMenu("Edit");
  AutoSave1 = edit->addAction("Auto Save");
  AutoSave1->setCheckable(true);
  AutoSave1->setChecked(true);
  Show1 = edit->addAction("Show", this, [this] { Show1Click(); });
  QMenu* options = MainMenu->addMenu("Options");
  options->addAction("Remove Duplicate List", this, [this] { RemoveDuplicateList1Click(); });

  auto* page = new QVBoxLayout(this);
  page->setMenuBar(MainMenu);
  page->addLayout(header);
  page->addLayout(middle, 1);
  page->addLayout(bottom);

  // The form is the context object of these connections, so they end with it and no lambda runs on
  // a destroyed form.
  connect(btnNew, &QPushButton::clicked, this, [this] { StartNewSheet({}, false); });
  connect(btnAddItems, &QPushButton::clicked, this, [this] { AddItemsClick(); });
  connect(btnRemoveItem, &QPushButton::clicked, this, [this] { RemoveItemClick(); });
  connect(btnZeroQty, &QPushButton::clicked, this, [this] { ZeroQtyClick(); });
  connect(btnTransferList, &QPushButton::clicked, this, [this] { TransferListClick(); });
  connect(btnMovementSummary, &QPushButton::clicked, this, [this] { stockcounts::ShowStockRecon(this); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveSheet(); });
  connect(AdvGlowButton17, &QPushButton::clicked, this, [this] { AdvGlowButton17Click(); });
  connect(cbShowCascading, &QCheckBox::toggled, this, [this] { cbCascadingClick(); });
  // The combo boxes use activated, which fires for a choice by the user and not when code sets the
  // box. Code that sets one must call the handler itself, as InstallStockTake does with
  // cb_Stock_TakeChange.
  connect(cb_Stock_Take, &QComboBox::activated, this, [this] { cb_Stock_TakeChange(); });
  connect(cbStockNameBox, &QComboBox::activated, this, [this](int at) {
    // The id is stored first, because the handler takes no argument and reads it from this field.
    dblkcbbStockNameBox = cbStockNameBox->itemData(at).toInt();
    dblkcbbStockNameBoxClick();
  });
  connect(cbLocationFrom, &QComboBox::activated, this, [this] { LocationChange(); });
  connect(cbLocationTo, &QComboBox::activated, this, [this] { LocationChange(); });
  connect(btnClear, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
  connect(CatDBComboBox, &QComboBox::activated, this, [this] { CatDBComboBoxChange(); });
  // Unlike activated, currentChanged also fires when code changes the tab, as FormShow may do.
  // Nothing is saved unless there are unsaved changes.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (fSaveFlag) SaveSheet();
  });
  BuildSheetCommands();
}

bool TfrmStockTake::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == edtScan && pEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(pEvent)->key();
    // Return on the main keys and Enter on the number pad have different key codes and are treated
    // alike. Returning true uses the key up, so it cannot also press a default button of the form.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      edtScanKeyDown(13);
      return true;
    }
  }
  return platform::Form::eventFilter(pWatched, pEvent);
}

// --- Columns ---

void TfrmStockTake::ApplyColumns() {
  // Show changes flags alone; the grid follows when this runs. Column i of the grid must be entry
  // i of the list, so both have to keep the same order.
  const QList<RLineColumn>& columns = FDQuery1->Columns();
  for (int i = 0; i < columns.size(); ++i) DBGrid1->setColumnHidden(i, !columns[i].Visible);
}

namespace {

// Sets the flag on columns whose caption or field is named and leaves the others as they were, so
// when calls overlap the last one wins. The comparison is case-sensitive, and a name that matches
// no column is ignored without a message.
void Show(TSheetLineList& pList, const QStringList& pCaptions, bool pVisible) {
  for (RLineColumn& c : pList.Columns())
    if (pCaptions.contains(c.Caption) || pCaptions.contains(c.Field)) c.Visible = pVisible;
}

}  // namespace

void TfrmStockTake::ShowTransferColumns() {
  // Everything is hidden first, so columns switched on earlier, prices included, do not survive
  // into a transfer.
  for (RLineColumn& c : FDQuery1->Columns()) c.Visible = false;
  Show(*FDQuery1, {"Unit", "Item Name", "Move Out", "Move In", "Category", "Bar Code", "Part Number", "Item Code",
                   "Bin Location"},
       true);
  // The null test comes before the setting is read, so without a main form the column stays
  // hidden.
  Show(*FDQuery1, {"In Stock"}, !CountOnly && MainForm && MainForm->StockTakeShowInStock());
  ApplyColumns();
}

// Switches columns on and hides none. Retail Price, named here, is taken off again by the
// count-only block at the end of cb_Stock_TakeChange, so that block must run after this.
void TfrmStockTake::ShowCountOnlyColumns() {
  Show(*FDQuery1, {"Item Name", "Counted", "Category", "Retail Price", "Item Code", "Bar Code", "Part Number",
                   "Bin Location", "Unit"},
       true);
  PageControl1->setTabVisible(1, false);
  for (QPushButton* b : {btnZeroQty, btnMovementSummary, btnPrintTransfer}) b->setVisible(false);
  ApplyColumns();
}

// Works in layers: the common columns first, then those of a transfer or of count-only mode, and
// last what count-only staff may not see. A count-only user who picks Branch Transfer gets the
// transfer columns, and the last layer still applies.
void TfrmStockTake::cb_Stock_TakeChange() {
  Show(*FDQuery1, {"Unit", "QUANTITYTOTAL"}, true);
  Show(*FDQuery1, {"Move In", "Move Out"}, false);
  Show(*FDQuery1, kCascadeColumns, cbShowCascading->isChecked());
  const QString kind = cb_Stock_Take->currentText();
  if (kind == QLatin1String("Branch Transfer") || kind == QLatin1String("Request Stock")) {
    ShowTransferColumns();
  } else if (CountOnly) {
    ShowCountOnlyColumns();
  }
  SheetKindFromScreen();
  // Count-only staff never see a price, whatever kind they pick.
  if (CountOnly) {
    Show(*FDQuery1, {"Cost Price", "Retail Price", "In Stock"}, false);
    PageControl1->setTabVisible(1, false);
    for (QPushButton* b : {btnZeroQty, btnMovementSummary, btnPrintTransfer}) b->setVisible(false);
  }
  ApplyColumns();
}

// --- Showing ---

void stockcounts::PrepareStockTake(TfrmStockTake& pForm, const RStockTakeOpening& pOpening) {
  // To be called before the form is shown, because FormShow reads these modes to choose the tab,
  // the columns and the timers.
  pForm.CountOnly = pOpening.CountOnly;
  pForm.ViewMovement = pOpening.ViewMovement;
  if (pOpening.BranchTransfer) {
    // If the text is not in the box, findText gives -1 and no kind is chosen. The columns are not
    // adapted here; FormShow does that later.
    pForm.cb_Stock_Take->setCurrentIndex(pForm.cb_Stock_Take->findText("Branch Transfer"));
    pForm.Timer4 = true;
  }
  // Zero or a negative number means that no sheet was asked for.
  if (pOpening.Sheet > 0) pForm.SetStockNameBox(pOpening.Sheet);
}

// Prepares the screen in an order that counts: column flags, the sheet, the branches, the tab, the
// categories, and then cb_Stock_TakeChange, which has the last word on the columns it names. A
// failed read does not stop the screen from opening.
void TfrmStockTake::FormShow() {
  setWindowState(windowState() | Qt::WindowMaximized);
  TouchKeyboard1->setVisible(RegReadBool(platform::Registry(), "keyboard", "stocktake"));
  // The list's working fields (captioned with their own names) are not for the user's eyes.
  for (RLineColumn& c : FDQuery1->Columns())
    if (c.Caption == c.Field && c.Field == c.Field.toUpper()) c.Visible = false;
  Show(*FDQuery1, {"Cost Price"}, RegReadBool(platform::Registry(), "Stocktake", "Showcost"));
  Show(*FDQuery1, {"Unit"}, true);
  Show(*FDQuery1, kCascadeColumns, cbShowCascading->isChecked());
  Show(*FDQuery1, {"In Stock"}, !CountOnly && MainForm && MainForm->StockTakeShowInStock());
  Show(*FDQuery1, {"Variance", "QTYST", "ADJUSTED", "RECEIVED", "ITEMSOLD"}, false);
  dtpCalculateDate->setDate(platform::Clock::Date());
  dtpCalculateTime->setTime(platform::Clock::Now().time());
  // A sheet chosen before showing, for example by PrepareStockTake, is loaded here. If that fails
  // the screen still opens.
  if (dblkcbbStockNameBox != -1) {
    try {
      RefreshStockTakes(dblkcbbStockNameBox, lLastFilter);
      LoadSheetLines();
    } catch (const std::exception&) {
    }
  }
  // The window runs from the same time of day three days ago up to now.
  gStartDate = platform::Clock::Now().addDays(-3);
  gEndDate = platform::Clock::Now();
  try {
    ReloadBranchLinks();
    LoadBranchList();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
  const bool branch = cb_Stock_Take->currentText() == QLatin1String("Branch Transfer");
  // A branch transfer opens on tab 1, unless movements are to be viewed; all other cases open on
  // tab 2.
  PageControl1->setCurrentIndex(!ViewMovement && branch ? 1 : 2);
  // The summary is read just when its tab is in front.
  if (PageControl1->currentIndex() == 2) LoadSummary(platform::Clock::Date());
  if (CountOnly) {
    Show(*FDQuery1, {"Unit", "Item Name", "Counted", "Category", "Item Code", "Bar Code", "Part Number",
                     "Bin Location"},
         true);
    Show(*FDQuery1, {"Cost Price", "Retail Price"}, false);
  } else {
    // Shows the cascading columns for the moment; cb_Stock_TakeChange below sets them again from
    // the check box.
    Show(*FDQuery1, QStringList{"Unit"} + kCascadeColumns, true);
    Show(*FDQuery1, {"Move In", "Move Out", "Variance", "QTYST"}, false);
  }
  if (!ViewMovement && (branch || cb_Stock_Take->currentText() == QLatin1String("Request Stock")))
    ShowTransferColumns();
  // The categories, sorted.
  {
    // Keeps the box silent while it is cleared and filled. Its signals return at the end of this
    // block.
    const QSignalBlocker quiet(CatDBComboBox);
    CatDBComboBox->clear();
    try {
      QSqlQuery q = ExecSql(Store(), "select CATEGORY from CATEGORY where CATEGORY is not null order by CATEGORY");
      while (q.next()) CatDBComboBox->addItem(q.value(0).toString());
    } catch (const std::exception&) {
    }
    // The first item added to an empty box becomes the current one, so the choice is taken away
    // again here.
    CatDBComboBox->setCurrentIndex(-1);
  }
  IsBranchTransfer();
  cb_Stock_TakeChange();
  if (MainForm) cbEmail->setChecked(MainForm->ReadSendStockTake());
  OpenReportSettings();
  // The timers run once each, after the screen is up.
  QTimer::singleShot(500, this, [this] { Timer1Timer(); });
  QTimer::singleShot(2000, this, [this] { Timer2Timer(); });
  if (Timer4) QTimer::singleShot(1000, this, [this] { Timer4Timer(); });
  if (ViewMovement) QTimer::singleShot(100, this, [this] { Timer5Timer(); });
}

void TfrmStockTake::Timer1Timer() {
  // Half a second has passed since showing, so the form may be closed already, and a popup must
  // not open then.
  if (CountOnly && isVisible()) cb_Stock_Take->showPopup();
}

void TfrmStockTake::Timer2Timer() { LoadBranchList(); }

// The sheet is loaded before it is printed, so that PrintSheet finds its lines.
void TfrmStockTake::Timer5Timer() {
  dblkcbbStockNameBoxClick();
  PrintSheet();
}

// Runs when the user picks a sheet and when Timer5Timer needs one loaded. It works on the id
// already stored in dblkcbbStockNameBox.
void TfrmStockTake::dblkcbbStockNameBoxClick() {
  try {
    RefreshStockTakes(dblkcbbStockNameBox, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception&) {
  }
  IsBranchTransfer();
  // Setting the box from code fires no activated signal, so DoMoveStock is called directly. The
  // second condition skips this when the box already shows Move Stock.
  if (STOCKTAKE_TYPE == QLatin1String("stockMoved") && cb_Stock_Take->currentText() != QLatin1String("Move Stock")) {
    cb_Stock_Take->setCurrentIndex(cb_Stock_Take->findText("Move Stock"));
    DoMoveStock();
  }
}

void TfrmStockTake::LocationChange() {
  // Goods cannot move to where they are, and case is ignored, so "Shop" and "SHOP" are the same
  // place. Two empty boxes also compare as equal. In these cases Move To is emptied and nothing is
  // written.
  if (FromLocation().compare(ToLocation(), Qt::CaseInsensitive) == 0) {
    cbLocationTo->setCurrentText(QString());
    return;
  }
  if (dblkcbbStockNameBox == -1) {
    platform::ShowMessage("Select stock take name or create new one");
    return;
  }
  if (!MainForm) return;
  try {
    // The locations are stored through the same check that SaveSheet uses, with an empty note, and
    // the sheet is reloaded afterwards to show what the store now holds.
    RunWriteUnit([&](const QSqlDatabase&) {
      MainForm->CanEdit_StockTake(dblkcbbStockNameBox, DATE_STOCKTAKE, FromLocation(), ToLocation(), OutLocation(),
                                  true, SheetKindFromScreen(), QString());
    });
    RefreshStockTakes(dblkcbbStockNameBox, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage("The locations were not stored.\n" + Reason(e));
  }
}

// The steps share one try block, so the first failure skips the rest: if the lines cannot be read,
// the branches are not reloaded.
void TfrmStockTake::Refresh1Click() {
  try {
    RefreshStockTakes(dblkcbbStockNameBox, lLastFilter);
    LoadSheetLines();
    ReloadBranchLinks();
    LoadBranchList();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

// --- Closing ---

bool TfrmStockTake::UploadsRunning() const {
  if (!MainForm) return false;
  using cloudsync::TUploadKind;
  // For each of the three kinds, either an upload object still held by the main form or an upload
  // reported as running counts as busy.
  return !MainForm->fManageCon_Transfer.isNull() || !MainForm->fManageCon_stocktake_batch.isNull() ||
         !MainForm->fManageCon_varianceReport_batch.isNull() || MainForm->UploadRunning(TUploadKind::BranchTransfer) ||
         MainForm->UploadRunning(TUploadKind::StockTake) || MainForm->UploadRunning(TUploadKind::VarianceReport);
}

// CanClose is set to false or left alone, never set to true, so the caller must pass true. A
// running import is tested first, because nothing may be saved or asked while it works on the
// sheet.
void TfrmStockTake::FormCloseQuery(bool& CanClose) {
  if (gBusyWithProcess) {
    CanClose = false;
    return;
  }
  if (fSaveFlag) {
    // The answer decides whether the screen closes, not whether the sheet is saved: SaveSheet runs
    // for Yes, No and Cancel alike. No and Cancel both keep the screen open.
    const int answer = platform::MessageDlg("Exit your stocktake?", platform::MsgType::Confirmation,
                                            platform::mbYesNoCancel);
    SaveSheet();
    fSaveFlag = false;
    if (answer != platform::mrYes) {
      CanClose = false;
      return;
    }
  }
  // Tested after the save, so an upload running by then also holds the screen open.
  if (UploadsRunning()) {
    platform::ShowMessage("Just syncing some data for you..");
    CanClose = false;
  }
}

void TfrmStockTake::FormClose() {
  if (!MainForm) return;
  // A failed commit is passed over, so that the steps below still run while the screen closes.
  try {
    MainForm->CommitWork();
  } catch (const std::exception&) {
  }
  MainForm->SaveStockHolding = true;
  MainForm->Save_Stock_Holding(false);
  // Today's counts and variance go up in the background.
  const QDateTime now = platform::Clock::Now();
  MainForm->Send_StockCount_ForPeriod(now, now, false, true, true);
  MainForm->Send_VarianceReport_ForPeriod(now, now, false, true, true);
}

// --- Openers ---

void stockcounts::ShowStockTake(QWidget* pOwner, const RStockTakeOpening& pOpening) {
  // The form lives on the stack and ShowModal returns when it is closed, so it is destroyed here
  // and owes its owner no clean-up. Preparing comes first because FormShow needs the modes.
  TfrmStockTake form(pOwner);
  PrepareStockTake(form, pOpening);
  form.ShowModal();
}

// Fills the function hooks through which other screens open this one, so they need not know its
// class. It has to run before any of those hooks is called.
void stockcounts::InstallStockTake() {
  inventory::TInventoryScreens::ShowStockTake = [](TViewPForm& owner) { ShowStockTake(&owner, {}); };
  SelectLinks.ShowStockTake = [](TSelectForm& menu) {
    RStockTakeOpening opening;
    // Opened from the selection menu, the screen is always in count-only mode; from the inventory
    // screen it opens with the default settings.
    opening.CountOnly = true;
    ShowStockTake(&menu, opening);
  };
  TUpProdDBForm::ShowStockAdjustments = [](TUpProdDBForm& editor, bool pMove) {
    TfrmStockTake form;
    // For a move, the sheet is created and filled before the form is shown. Without pMove the
    // screen opens with no sheet prepared here.
    if (pMove) {
      form.cb_Stock_Take->setCurrentIndex(form.cb_Stock_Take->findText("Move Stock"));
      // Called by hand, because setting the box from code does not trigger it.
      form.cb_Stock_TakeChange();
      form.CreateNewStockTake(true, QString(), false);
      // Still -1 if no sheet was created. The invoice is then left where it is, and the screen
      // opens all the same.
      if (form.dblkcbbStockNameBox != -1) {
        editor.MoveInvoiceToSheet(form.dblkcbbStockNameBox, form.DATE_STOCKTAKE, form.FromLocation());
        // Loads the lines just moved. A failure can be ignored, because FormShow reads the chosen
        // sheet again when the form opens.
        try {
          form.LoadSheetLines();
        } catch (const std::exception&) {
        }
      }
    }
    form.ShowModal();
  };
}
