/*
 * Builds the supplier invoice register's window, connects its buttons and menus to the form's
 * commands, and handles opening, closing and online help. The constructor lays out the widgets
 * from top to bottom, resets the view state and then adds the further panels and menus. While the
 * form is open it is published through GoodsRecievedForm and the main window's Goods_Vis flag.
 * Closing withdraws both and starts a stock valuation on another thread.
 */
#include "pos/purchasing/GoodsRecievedU.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Set by the constructor, so the form built last wins; a form clears it only while it still points
// to that form.
TGoodsRecievedForm* GoodsRecievedForm = nullptr;

namespace {

QLineEdit* TotalBox(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(120);
  return e;
}

// The main window's own month dates are preferred. Without it the calendar month counts: on 10
// February 2024 the result is 29 February 2024, 23:59:59.999, so the whole last day is included.
QDateTime MonthEnd() {
  QDateTime start, end;
  const QDate today = platform::Clock::Date();
  if (MainForm) MainForm->GetMonthDates(start, end, today.year(), today.month(), false);
  else end = QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59, 999));
  return end;
}

}  // namespace

TGoodsRecievedForm::TGoodsRecievedForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("GoodsRecievedForm");
  setWindowTitle("Supplier Invoices");
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 4, 4, 4);
  ToolBar1 = new QToolBar(this);
  ToolBar1->addAction("Select a Date", this, [this] { SelectDateClick(); });
  ToolBar1->addAction("All", this, [this] { AllClick(); });
  ToolBar1->addAction("Bought From Cash Drawer", this, [this] { CashDrawerClick(); });
  ToolBar1->addAction("Outstanding Credit Notes", this, [this] { OutstandingCreditsClick(); });
  ToolBar1->addAction("Supplier Totals", this, [this] { SupplierTotalsClick(); });
  ToolBar1->addAction("Invoice Detail", this, [this] { InvoiceDetailClick(); });
  ToolBar1->addAction("Items for period", this, [this] { ItemsForPeriodClick(); });
  ToolBar1->addAction("Print Preview", this, [this] { PrintPreview1Click(); });
  ToolBar1->addAction("Print", this, [this] { Print1Click(); });
  ToolBar1->addAction("Online Help", this, [this] { OnlineHelpClick(); });
  root->addWidget(ToolBar1);

  SearchPanel = new QWidget(this);
  // The search tabs take the panel's whole width, so that all of them show on the smallest display; the
  // invoice number and the panel's buttons sit on the row under them ("SearchRow").
  auto* panel = new QVBoxLayout(SearchPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(2);
  SearchTabs = new QTabWidget(SearchPanel);
  SearchTabs->setUsesScrollButtons(false);
  panel->addWidget(SearchTabs);
  auto* search = new QHBoxLayout;
  search->setObjectName(QStringLiteral("SearchRow"));
  panel->addLayout(search);
  // Adds one search page with its input and a "Go" button. The inputs are made without a parent
  // and get the page as theirs through the layout. Tab indexes follow the order of the calls
  // below, from 0 for the supplier to 4 for the stock code, so moving a call renumbers the tabs.
  const auto tab = [this](const QString& caption, QWidget* input, const std::function<void()>& go) {
    auto* page = new QWidget(SearchTabs);
    auto* l = new QHBoxLayout(page);
    l->addWidget(input, 1);
    auto* b = new QPushButton("Go", page);
    connect(b, &QPushButton::clicked, this, go);
    l->addWidget(b);
    SearchTabs->addTab(page, caption);
  };
  SupplierBox = new QComboBox;
  ProductBox = new QComboBox;
  CategoryBox = new QComboBox;
  UserBox = new QComboBox;
  StockCodeEdit = new QLineEdit;
  tab("Find Supplier", SupplierBox, [this] { SupplierGoClick(); });
  tab("Find Product", ProductBox, [this] { Product_BoxClick(); });
  tab("Find Category", CategoryBox, [this] { CategoryGoClick(); });
  tab("Find User", UserBox, [this] { UserGoClick(); });
  tab("Stock Code", StockCodeEdit, [this] { StockCodeGoClick(); });
  connect(StockCodeEdit, &QLineEdit::returnPressed, this, [this] { StockCodeGoClick(); });
  search->addWidget(new QLabel("Invoice No", SearchPanel));
  InvEdit = new QLineEdit(SearchPanel);
  InvEdit->setObjectName("InvEdit");
  connect(InvEdit, &QLineEdit::returnPressed, this, [this] { InvEditGo(); });
  search->addWidget(InvEdit, 1);
  CreditBox = new QCheckBox("Search for credit notes...", SearchPanel);
  // The clicked signal comes from the user and not from setChecked, which is why true can be
  // passed here: code that sets the box does not re-run the view through this connection.
  connect(CreditBox, &QCheckBox::clicked, this, [this] { CreditBoxChanged(true); });
  search->addWidget(CreditBox);
  root->addWidget(SearchPanel);

  AgePanel = new QWidget(this);
  auto* age = new QHBoxLayout(AgePanel);
  age->setContentsMargins(0, 0, 0, 0);
  CaptionLabel = new QLabel("Invoices for:", AgePanel);
  PeriodLabel = new QLabel(AgePanel);
  StLabel = new QLabel(AgePanel);
  age->addWidget(CaptionLabel);
  age->addWidget(PeriodLabel, 1);
  age->addWidget(StLabel);
  root->addWidget(AgePanel);

  GoodsGrid = new TDBGrid(this);
  GoodsGrid->setObjectName("GoodsGrid");
  GoodsGrid->SetDataSet(&GoodsData);
  // With this policy the grid's own actions form its context menu, so gridItem only has to add an
  // action to the grid.
  GoodsGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto gridItem = [this](const QString& caption, const std::function<void()>& run) {
    auto* a = new QAction(caption, GoodsGrid);
    connect(a, &QAction::triggered, this, run);
    GoodsGrid->addAction(a);
  };
  gridItem("Invoice Detail", [this] { InvoiceDetailClick(); });
  gridItem("Invoice Header", [this] { InvoiceHeaderClick(); });
  gridItem("Label: Print", [this] { Print2Click(); });
  gridItem("Label: Print selected items", [this] { PrintSelected1Click(); });
  gridItem("Print suppliers", [this] { PrintSuppliersClick(); });
  // A click makes the register the grid that the column setter addresses, after the export or
  // queued list may have been chosen.
  connect(GoodsGrid, &QTableView::clicked, this, [this] { St.Selectedgrid = 1; });
  root->addWidget(GoodsGrid, 1);

  auto* totals = new QHBoxLayout;
  TotalEdit = TotalBox(this, "TotalEdit");
  VatEdit = TotalBox(this, "VatEdit");
  TotIncEdit = TotalBox(this, "TotIncEdit");
  totals->addStretch(1);
  for (auto [caption, box] : {std::pair{"TOTAL (excl VAT)", TotalEdit}, {"VAT", VatEdit}, {"TOTAL (incl VAT)", TotIncEdit}}) {
    totals->addWidget(new QLabel(caption, this));
    totals->addWidget(box);
  }
  root->addLayout(totals);

  BottomPanel = new QWidget(this);
  auto* bottom = new QHBoxLayout(BottomPanel);
  bottom->setContentsMargins(0, 0, 0, 0);
  PayTotalLabel = new QLabel("Payment TOTALS (excl Disc)", BottomPanel);
  Pay_Edit = TotalBox(BottomPanel, "Pay_Edit");
  bottom->addStretch(1);
  bottom->addWidget(PayTotalLabel);
  bottom->addWidget(Pay_Edit);
  root->addWidget(BottomPanel);
  BuildDetailPanels();

  // Create: the statement date is the end of this month; the register is open for the other screens.
  St = {};
  if (MainForm) MainForm->CommitWork();
  // The label below is written once from this date; code that changes St.Set_Date later has to
  // update StLabel too.
  St.Set_Date = MonthEnd();
  StLabel->setText("ST Date: " + QLocale().toString(St.Set_Date.date(), QLocale::ShortFormat));
  if (MainForm) MainForm->Goods_Vis = true;
  // From here on other screens can reach this form, although the commands below are still being
  // added.
  GoodsRecievedForm = this;
  BuildCsvCommands();
  AddCorrectionCommands();
  BuildPaymentsPanel();
  BuildCreditorsMenus();
  resize(1000, 700);
  InstallPortCommands();
}

TGoodsRecievedForm::~TGoodsRecievedForm() {
  // A newer register may have taken the pointer over, so it is cleared only if it is still this
  // one. FormClose makes the same test; this one covers a form destroyed without being closed.
  if (GoodsRecievedForm == this) GoodsRecievedForm = nullptr;
  if (MainForm) MainForm->Goods_Vis = false;
}

void TGoodsRecievedForm::FormShow() { DoFormShow(); }

void TGoodsRecievedForm::FormClose() {
  if (MainForm) {
    MainForm->CommitWork();
    MainForm->Goods_Vis = false;
    // The stock-holding snapshot runs on a thread of its own so that closing on a large store does not
    // freeze the till; a failure keeps the flag for the next screen that closes.
    MainForm->SaveStockHolding = true;
    // The three rates are added, not compounded: 10, 5 and 0 give 15. The sum is taken here and
    // copied into the work, so the other thread does not read the main window's fields.
    const double tax = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
    // The main window is passed in, and neither function captures this form, so the register can
    // be destroyed while the work is still running.
    RunWriteUnitOffThread(
        MainForm,
        [tax](TOffThreadUnit& unit) {
          // Valuing the stock and storing the result belong to one unit, so an error in the
          // valuation means no snapshot row is inserted.
          const stock::RStockValue value = stock::CostSellingInStock(unit.Db(), QStringLiteral("RETAILPRICE"), tax);
          stock::InsertStockHolding(unit.Db(), value, platform::Clock::Now());
        },
        {},
        [](const QString& error) {
          // The main window may have gone by the time the result arrives, so it is tested again
          // here. An empty error text means success and clears the flag set before the start. The
          // 150 characters include the 15 of the prefix, which leaves 135 for the error itself.
          if (!MainForm) return;
          if (error.isEmpty()) MainForm->SaveStockHolding = false;
          else MainForm->LogError(("Stock holding: " + error).left(150), -1, "TGoodsRecievedForm");
        });
  }
  if (GoodsRecievedForm == this) GoodsRecievedForm = nullptr;
}

QString TGoodsRecievedForm::HelpAddress() {
  // The default applies when the setting is missing. A setting of blanks only is trimmed to an
  // empty address, and OnlineHelpClick then opens nothing, so that is a way to switch the help
  // page off.
  return platform::Registry()
      .ReadString("General", "GoodsHelpAddress", QStringLiteral("https://help.quelto.com/goods-receiving"))
      .trimmed();
}

void TGoodsRecievedForm::OnlineHelpClick() {
  const QString address = HelpAddress();
  if (!address.isEmpty()) QDesktopServices::openUrl(QUrl(address));
}
