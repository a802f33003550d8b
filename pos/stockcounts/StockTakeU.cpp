// The Stock Adjustments screen: the form and its controls, the kind box and the location boxes.
#include "pos/stockcounts/StockTakeU.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTimeEdit>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

using namespace stockcounts;

namespace {

// Editable, so that a location can be typed and setCurrentText can show a text the list lacks; a
// box that is not editable would ignore it.
QComboBox* LocationBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  return box;
}

// The pages start as empty widgets. Their order and titles matter, since ApplyLayout reaches one
// tab by index and others by title.
QTabWidget* Pages(QWidget* parent, const QStringList& titles) {
  auto* pages = new QTabWidget(parent);
  for (const QString& title : titles) pages->addTab(new QWidget(pages), title);
  return pages;
}

}  // namespace

// Creates the controls before the layout and signals, and these before the opening state, because
// laying out for a kind already uses the line list, the grid, both tab sets and the transfer
// buttons. The database is read last.
TfrmStockTake::TfrmStockTake(QWidget* parent) : platform::Form(parent) {
  setWindowTitle("Stock Adjustments");
  cb_Stock_Take = new QComboBox(this);
  cb_Stock_Take->addItems(KindBoxCaptions());
  cbMoveItem = new QComboBox(this);
  // The box is not editable, so a direction can be set only when its text equals one of these two
  // items.
  cbMoveItem->addItems({kAdjOut, kAdjIn});
  cbStockNameBox = new QComboBox(this);
  cbStockNameBox->setMaxVisibleItems(10);
  lbStockLocation = new QLabel("Stock Location", this);
  cbLocationFrom = LocationBox(this);
  cbLocationTo = LocationBox(this);
  lbReceivingBranch = new QLabel("Receiving Branch", this);
  cbReceivingBranch = new QComboBox(this);
  btnLinkBranch = new QPushButton("Link Branch", this);
  AdvGlowButton10 = new QPushButton("Process", this);
  AdvGlowButton10->setToolTip("Process and update stock qty");
  lbStatus = new QLabel("Status: Not Set", this);
  lbCategory = new QLabel("Category Stock Take", this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->hide();
  pcOptions = Pages(this, {"Options", "Location", "Branch Transfer", "Adjust"});
  PageControl1 = Pages(this, {"Stock List", "Branch Transfers", "Summary"});
  btnTransferList = new QPushButton("Transfer List", this);
  btnPrintTransfer = new QPushButton("Print Transfer", this);
  cbUpdateCostPrice = new QCheckBox("Update Cost Price", this);
  cbUpdateCostPrice->setChecked(true);
  FDQuery1 = new TSheetLineList(dmDBConnection->QueltoDBConnection, dmDBConnection->MainTransaction, this);
  // The screen can be built without a main form; the line list then keeps its own colour.
  if (MainForm) FDQuery1->ThemeColour = MainForm->The_CL_Quelto;
  DBGrid1 = new QTableView(this);
  DBGrid1->setModel(FDQuery1);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setToolTip("Right click the mouse to see options");
  lbItemCount = new QLabel("Items In List 0", this);
  cbTimeLapse = new QCheckBox("Time Lapse Qty Update - Use Variance To Adjust Current In Stock", this);
  dtpCalculateDate = new QDateEdit(this);
  dtpCalculateTime = new QTimeEdit(this);
  // The program sets these; the user reads them.
  for (QWidget* w : std::initializer_list<QWidget*>{lbItemCount, cbTimeLapse, dtpCalculateDate, dtpCalculateTime})
    w->setEnabled(false);
  BuildLayout();
  BuildReportControls();
  // An edit reported by the line list marks the sheet as unsaved.
  connect(FDQuery1, &TSheetLineList::Modified, this, [this] { fSaveFlag = true; });
  connect(AdvGlowButton10, &QPushButton::clicked, this, [this] { AdvGlowButton10Click(); });

  // As the screen opens: a stock take at the Main Store, the pending sheets listed.
  cb_Stock_Take->setCurrentIndex(kStockTake);
  // Both location texts are set before the kind is asked for. "MAIN STORE" with an empty target is
  // no move, so index 0 gives qtyStockTake, the direction "Adj IN/ADD" and hidden transfer
  // controls.
  cbLocationFrom->setCurrentText("MAIN STORE");
  cbLocationTo->setCurrentText(QString());
  SheetKindFromScreen();
  // Chosen after the layout; the stock take layout names no options page and so would not pick one
  // itself.
  pcOptions->setCurrentIndex(1);  // "Location"
  // Cleared after the set-up, so that nothing done above counts as a change by the user.
  fSaveFlag = false;
  // A failed read is told to the user and the screen still opens. If the sheet list fails, the
  // branch links are not read either.
  try {
    RefreshStockTakes(-1, lLastFilter);
    ReloadBranchLinks();
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheets could not be read.\n" + Reason(e));
  }
}

TfrmStockTake::~TfrmStockTake() = default;

QString TfrmStockTake::FromLocation() const { return cbLocationFrom->currentText(); }

QString TfrmStockTake::ToLocation() const { return cbLocationTo->currentText(); }

QString TfrmStockTake::SheetKindFromScreen() {
  // The namespace is needed because this method hides the free function of the same name; the same
  // holds for the other methods here that pass on to such a function. Besides answering the kind,
  // the call changes the direction box and the layout, so callers may use it for that effect
  // alone.
  const RSheetKind kind = stockcounts::SheetKindFromScreen(cb_Stock_Take->currentIndex(), FromLocation(), ToLocation());
  cbMoveItem->setCurrentText(kind.Direction);
  ApplyLayout(kind.Layout);
  return kind.Kind;
}

void TfrmStockTake::ApplyLayout(TSheetLayout pLayout) {
  const RSheetLayout layout = LayoutOf(pLayout);
  // The width goes to the line list and to the grid. The column is looked up by field name, so its
  // position may change.
  FDQuery1->SetColumn("QUANTITYTOTAL", layout.CountedCaption, layout.CountedWidth);
  DBGrid1->setColumnWidth(FDQuery1->ColumnOf("QUANTITYTOTAL"), layout.CountedWidth);
  btnTransferList->setVisible(layout.TransferControls);
  btnPrintTransfer->setVisible(layout.TransferControls);
  PageControl1->setTabVisible(1, layout.TransferControls);  // "Branch Transfers"
  // An empty page name keeps the page the user is on. For a branch move the loop selects "Branch
  // Transfer", while a stock move leaves the panel alone.
  if (!layout.OptionsPage.isEmpty())
    for (int i = 0; i < pcOptions->count(); ++i)
      if (pcOptions->tabText(i) == layout.OptionsPage) pcOptions->setCurrentIndex(i);
}

// This and the next three change the layout alone; the kind box and the move direction stay as
// they are, and the next SheetKindFromScreen lays the screen out again from the boxes.
void TfrmStockTake::DoStocktakes() { ApplyLayout(TSheetLayout::DoStocktakes); }

void TfrmStockTake::DoWriteOffs() { ApplyLayout(TSheetLayout::DoWriteOffs); }

void TfrmStockTake::DoBranchMove() { ApplyLayout(TSheetLayout::DoBranchMove); }

void TfrmStockTake::DoMoveStock() { ApplyLayout(TSheetLayout::DoMoveStock); }

// The box texts are read at each call and not remembered, so the answer follows what is typed.
bool TfrmStockTake::IsLocationMove() const { return stockcounts::IsLocationMove(FromLocation(), ToLocation()); }

bool TfrmStockTake::FromIsMainStore() const { return stockcounts::FromIsMainStore(FromLocation()); }

bool TfrmStockTake::TouchesMainStore() const { return stockcounts::TouchesMainStore(FromLocation(), ToLocation()); }

// Not a pure question: it also sets the visibility of three controls. For "Request Stock" (5) it
// shows them and still answers false, because ShowsReceivingBranch covers requests and the answer
// does not.
bool TfrmStockTake::IsBranchTransfer() {
  const bool branch = ShowsReceivingBranch(cb_Stock_Take->currentIndex());
  for (QWidget* w : std::initializer_list<QWidget*>{lbReceivingBranch, cbReceivingBranch, btnLinkBranch})
    w->setVisible(branch);
  return stockcounts::IsBranchTransfer(cb_Stock_Take->currentIndex());
}

bool TfrmStockTake::HasReceivingBranch() {
  // A chosen row is not enough; it must also carry a client key as its data. Otherwise the message
  // ends in the kind's caption, as in "Please set receiving branch - Request Stock".
  if (cbReceivingBranch->currentIndex() >= 0 && cbReceivingBranch->currentData().isValid()) return true;
  platform::ShowMessage(ReceivingBranchMissingText(cb_Stock_Take->currentText()));
  return false;
}

// Goes by the kind box alone, without looking at the two locations.
QString TfrmStockTake::OutLocation() const { return stockcounts::OutLocation(cb_Stock_Take->currentIndex()); }

