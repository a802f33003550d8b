// The register's bottom panel beside the payments: the serial numbers and the barcodes of what the current
// line names, the serial-number search, the serial editor, and the inventory screen.
#include <QtGui/QAction>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

#include "platform/Dialogs.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedDetails.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/stockservices/SNFU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Runs `pRun` after the watched widget's event of type `pType`, which goes on as usual.
class RAfterEvent : public QObject {
public:
  // The filter is a child of the object passed as parent, which deletes it; at its one use that is
  // the watched grid itself, so the two go together.
  RAfterEvent(QObject* parent, QEvent::Type pType, std::function<void()> pRun)
      : QObject(parent), fType(pType), fRun(std::move(pRun)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // A click is the left button's: the right one opens the pop-up menu.
    if (e->type() == fType &&
        (fType != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton))
      fRun();
    // False lets the event travel on, so the widget still handles it once fRun has returned.
    // Returning true would swallow the key or click.
    return false;
  }

private:
  QEvent::Type fType;
  std::function<void()> fRun;
};

void Columns(TDBGrid* grid, const QList<TColumn>& cols) {
  grid->Columns = cols;
  grid->RefreshGrid();
}

}  // namespace

// Adds the serial and barcode parts to a form whose SearchTabs, SearchPanel, BottomPanel, ToolBar1
// and GoodsGrid already exist. It must run once, before any method that uses SNGrid, BarcodeGrid
// or the two toolbar actions; a second run would add the tab, buttons and connections again.
void TGoodsRecievedForm::BuildDetailPanels() {
  // The serial-number search, a page of the search tabs like the stock code.
  auto* page = new QWidget(SearchTabs);
  auto* row = new QHBoxLayout(page);
  SerialEdit = new QLineEdit(page);
  SerialEdit->setObjectName("SerialEdit");
  row->addWidget(SerialEdit, 1);
  auto* go = new QPushButton("Go", page);
  row->addWidget(go);
  SearchTabs->addTab(page, "Serial No");
  connect(go, &QPushButton::clicked, this, [this] { SerialGoClick(); });
  connect(SerialEdit, &QLineEdit::returnPressed, this, [this] { SerialGoClick(); });

  SearchPrint = new QPushButton("Print", SearchPanel);
  SearchPrint->setObjectName("SearchPrint");
  if (auto* row = SearchPanel->findChild<QBoxLayout*>(QStringLiteral("SearchRow"))) row->addWidget(SearchPrint);
  connect(SearchPrint, &QPushButton::clicked, this, [this] { SearchPrintClick(); });

  SNGrid = new TDBGrid(BottomPanel);
  SNGrid->setObjectName("SNGrid");
  SNGrid->SetDataSet(&SNData);
  SNGrid->setMinimumHeight(110);
  Columns(SNGrid, {{"SerialNumber", "Serial Number", 150}, {"ProductName", "Product Name", 207},
                   {"InvoiceNo", "Goods Inv No", 100}, {"OpentableID", "Sale No", 80}});
  // With this policy Qt builds the right-click menu from the grid's own actions, so whatever
  // addActions adds below appears in it.
  SNGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* edit = new QAction("Edit", SNGrid);
  connect(edit, &QAction::triggered, this, [this] { Edit3Click(); });
  auto* find = new QAction("Find Invoice", SNGrid);
  connect(find, &QAction::triggered, this, [this] { SNFindInvoiceClick(); });
  SNGrid->addActions({edit, find});
  connect(SNGrid, &QTableView::doubleClicked, this, [this] { SNGridDblClick(); });
  // Both code grids start hidden. Their hidden state is also the switch that ShowStockCode reads
  // to decide what to query, so nothing is read until the user opens one.
  SNGrid->hide();

  BarcodeGrid = new TDBGrid(BottomPanel);
  BarcodeGrid->setObjectName("BarcodeGrid");
  BarcodeGrid->SetDataSet(&BarcodeData);
  BarcodeGrid->setMinimumHeight(110);
  BarcodeGrid->setMaximumWidth(260);
  Columns(BarcodeGrid, {{"Barcode", "Barcode", 140}, {"Type", "Type", 70}});
  BarcodeGrid->hide();
  // The serials go first and take the spare width, the barcodes go last. This works only with a
  // box layout; with any other the grids stay unplaced.
  if (auto* bottom = qobject_cast<QBoxLayout*>(BottomPanel->layout())) {
    bottom->insertWidget(0, SNGrid, 1);
    bottom->addWidget(BarcodeGrid);
  }

  // The exchange wizard's lists; its page places them.
  ExportGrid = new TDBGrid(this);
  ExportGrid->setObjectName("DBGrid2");
  ExportGrid->SetDataSet(&ExportData);
  ExportGrid->hide();
  PortGrid = new TDBGrid(this);
  PortGrid->setObjectName("DBGrid3");
  PortGrid->SetDataSet(&PortData);
  PortGrid->hide();

  StockCodes1 = ToolBar1->addAction("View Stock Codes", this, [this] { StockCodes1Click(); });
  Barcodes1 = ToolBar1->addAction("View Barcodes", this, [this] { Barcodes1Click(); });

  // The current row of each grid is its data set's current record, which the commands read.
  for (auto [grid, data] : {std::pair{GoodsGrid, &GoodsData}, {SNGrid, &SNData}, {ExportGrid, &ExportData}})
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [data](const QModelIndex& now) {
      // The view counts rows from 0 and the data set counts records from 1, so view row 0 is
      // record 1. An invalid index, as when the grid is emptied, leaves the record alone.
      if (now.isValid()) data->SetRecNo(now.row() + 1);
    });
  // The mouse and the keyboard need separate hooks, as clicked does not fire for arrow keys. Key
  // release is used because the key press has by then moved the current row, so ShowStockCode
  // reads the new record.
  connect(GoodsGrid, &QTableView::clicked, this, [this] { ShowStockCode(); });
  GoodsGrid->installEventFilter(new RAfterEvent(GoodsGrid, QEvent::KeyRelease, [this] { ShowStockCode(); }));
}

// The grid that the layout methods write their columns to. Any value other than 2 or 3 means the
// goods grid, so a stale number there sends a layout to the wrong grid.
TDBGrid* TGoodsRecievedForm::AddressedGrid() const {
  switch (St.Selectedgrid) {
    case 2: return ExportGrid;
    case 3: return PortGrid;
    default: return GoodsGrid;
  }
}

// Setting St.place to 14 makes SortGoods repeat this search instead of running a goods view. A
// blank number reads nothing and leaves the serial list as it is.
void TGoodsRecievedForm::SerialGoClick() {
  St.place = 14;
  St.SerialNo = SerialEdit->text();
  if (St.SerialNo.trimmed().isEmpty() || !dmDBConnection) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    purchasing::SerialNumberView(dmDBConnection->QueltoDBConnection.Db(), St.SerialNo, SNData);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The serial numbers could not be read."), e);
    return;
  }
  SNGrid->RefreshGrid();
  // StockCodes1Click is a toggle, so it may be called only while the serials are off; with them on
  // it would hide them.
  if (!fSerialsShown) StockCodes1Click();
  else BottomPanel->setVisible(true);
}

// Brings the open code grids in line with the current goods row: barcodes by its product, serials
// by its invoice number. Closed grids cost no query, and with both closed no transaction is
// started.
void TGoodsRecievedForm::ShowStockCode() {
  St.Selectedgrid = 1;
  if (St.PostFlag || !dmDBConnection) return;  // headers and totals name no product or invoice
  // Asks isHidden, not isVisible: a grid that is switched on inside a panel or window not yet on
  // screen is not visible, but it is not hidden either and still needs its data.
  const bool barcodes = !BarcodeGrid->isHidden(), serials = !SNGrid->isHidden();
  if (!barcodes && !serials) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    if (barcodes) {
      purchasing::ProductBarcodes(db, CurrentValue("ProductID").toInt(), BarcodeData);
      BarcodeGrid->RefreshGrid();
    }
    if (serials) {
      const QVariant number = CurrentValue("InvoiceNo");
      purchasing::InvoiceSerials(db, number.isValid() ? number.toString() : QString(), SNData);
      SNGrid->RefreshGrid();
    }
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The stock codes could not be read."), e);
  }
}

// Switches the bottom area between serial numbers and payments. fSerialsShown holds the state, and
// the grids, panel title and menu text all follow from it.
void TGoodsRecievedForm::StockCodes1Click() {
  BottomPanel->setVisible(true);
  PayTotalLabel->setVisible(false);
  Pay_Edit->setVisible(false);
  StLabel->setVisible(false);
  fSerialsShown = !fSerialsShown;
  SNGrid->setVisible(fSerialsShown);
  // The payments list, where the register has one, takes the panel back.
  if (auto* pay = BottomPanel->findChild<QWidget*>("PayGrid")) pay->setVisible(!fSerialsShown);
  // The text names what the next click will do, not what is showing now.
  StockCodes1->setText(fSerialsShown ? "View Payment Details" : "View Stock Codes");
  const QString caption = fSerialsShown ? "Product serial numbers" : "Payments Made to Suppliers";
  if (auto* box = qobject_cast<QGroupBox*>(AgePanel)) box->setTitle(caption);
  else AgePanel->setWindowTitle(caption);
  AgePanel->setVisible(!fSerialsShown);
  // Comes last because ShowStockCode decides by the grids' hidden state; called before setVisible
  // it would skip the grid just opened.
  ShowStockCode();
}

void TGoodsRecievedForm::Barcodes1Click() {
  const bool show = BarcodeGrid->isHidden();
  // Opening the barcodes also opens the panel, but closing them leaves it open, since the serials
  // or payments may still be in use there.
  if (show) BottomPanel->setVisible(true);
  BarcodeGrid->setVisible(show);
  Barcodes1->setText(show ? "Hide Barcodes" : "View Barcodes");
  ShowStockCode();
}

// Opens the serial editor on the serial number current in SNGrid, or on the full list when there
// is none. It needs access right 37.
void TGoodsRecievedForm::Edit3Click() {
  if (!MainForm || !MainForm->CheckAccess(37, MainForm->The_UserID, true)) return;
  TSNForm editor(this);
  try {
    if (!SNData.IsEmpty() && SNData.FieldIndex("ProductID") >= 0) {
      // Order matters: the product is chosen and loaded first, since the editor's serials are
      // searched for the wanted SNLinkID next, and UpdateFields runs once the row is set. With no
      // match the current cell stays as the load left it.
      editor.ProductBox->SetKeyValue(SNData.FieldValue("ProductID"));
      editor.ProductBoxClick();
      const int wanted = SNData.FieldValue("SNLinkID").toInt();
      for (int i = 0; i < editor.Serials().size(); ++i)
        if (editor.Serials()[i].SNLinkID == wanted) editor.SNGrid->setCurrentCell(i, 0);
      editor.UpdateFields();
    } else {
      editor.ViewAll();
    }
  } catch (const platform::Exception&) {
    platform::ShowMessage("No information available");
    return;
  }
  editor.ShowModal();
}

// Finds the invoice a serial number came in on. A serial row is not used to name a supplier here,
// so the search covers all suppliers and skips the question InvEditGo would ask.
void TGoodsRecievedForm::SNFindInvoiceClick() {
  if (SNData.IsEmpty() || SNData.FieldIndex("InvoiceNo") < 0) {
    platform::ShowMessage("No information available");
    return;
  }
  InvEdit->setText(SNData.FieldValue("InvoiceNo").toString());
  // The view reads the number from St, not from the edit, so the new text must be copied over
  // before it runs.
  ReadSearchFields();
  RunGuarded([this](purchasing::RegisterViews& v) { return v.NumberAllSuppliers(St, GoodsData); });
}

void TGoodsRecievedForm::Stock1Click() {
  if (MainForm && MainForm->Product_Vis) {
    // Opened from the inventory screen: going back is closing.
    close();
    return;
  }
  // The inventory screen opens from here only with access right 20.
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  TViewPForm inventory(this);
  inventory.ShowModal();
}
