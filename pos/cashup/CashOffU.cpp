// The cash-up screen: its controls, life cycle and the display of the figures.
#include "pos/cashup/CashOffU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/StockLowU.h"
#include "pos/cashup/AuditU.h"
#include "pos/cashup/CashOffice.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/TotalDiscountU.h"
#include "pos/sales/WaitFormU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace {

// Makes a read-only amount box and adds it to `all`, the list ClearFigureBoxes walks, so a box
// made any other way would not be cleared with the rest. The parent widget owns the box.
QLineEdit* Figure(QWidget* parent, QList<QLineEdit*>& all, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(96);
  all << e;
  return e;
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// The width is a minimum, not a fixed size, so a longer caption can still widen the button; 0
// leaves the width to the layout.
TAdvGlowButton* Button(const QString& caption, QWidget* parent, int width = 0) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumHeight(30);
  if (width) b->setMinimumWidth(width);
  return b;
}

// The table starts without rows; ShowFigures sets the row count each time it fills one.
QTableWidget* Grid(QWidget* parent, const QStringList& columns) {
  auto* g = new QTableWidget(0, int(columns.size()), parent);
  g->setHorizontalHeaderLabels(columns);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->verticalHeader()->setVisible(false);
  g->horizontalHeader()->setStretchLastSection(true);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return g;
}

// The row must already exist: the table takes ownership of an item only for a cell inside its
// current size. An item already in the cell is deleted by the table when the new one takes its
// place, so refilling a grid does not pile up items.
void SetRow(QTableWidget* g, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    g->setItem(row, c, item);
  }
}

// Amounts on this screen go through here, so boxes and grids share the same two decimals.
QString Text(Currency c) { return c.Format(2); }

// "hh:nn:ss ampm dd mmm yyyy".
QString CaptionDate(const QDateTime& d) { return QLocale::c().toString(d, "hh:mm:ss AP dd MMM yyyy"); }

}  // namespace

// The order of the steps matters. The tabs and the menu are built first, because the connections
// below need their controls to exist; FormCreate comes last, because it sets button images, picks
// the first page and fills the drawer lists.
TCashOffForm::TCashOffForm(QWidget* owner) : platform::Form(owner, Qt::Window) {
  setObjectName("CashOffForm");
  setWindowTitle("Totals...");
  resize(1000, 700);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(4, 0, 4, 4);
  root->setSpacing(4);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);

  // Info panel.
  auto* info = new QHBoxLayout;
  InfoCloseShiftBtn = Button("Close Shift", this, 110);
  PreviousCashupBtn = Button("Previous Cashup", this, 130);
  FindInvoiceBtn = Button("Find Invoice", this, 110);
  OpenSalesLabel = new QLabel(this);
  OpenSalesLabel->setAutoFillBackground(true);
  QFont bold = OpenSalesLabel->font();
  bold.setBold(true);
  OpenSalesLabel->setFont(bold);
  info->addWidget(InfoCloseShiftBtn);
  info->addWidget(PreviousCashupBtn);
  info->addWidget(FindInvoiceBtn);
  info->addWidget(OpenSalesLabel, 1);
  root->addLayout(info);

  // Period panel.
  auto* period = new QHBoxLayout;
  PeriodLabel = new QLabel(this);
  PeriodLabel->setWordWrap(true);
  TablesOpenBtn = Button("Tables Open 0", this, 120);
  SendTotalsBtn = Button("Send", this, 70);
  SendTotalsBtn->setToolTip("Send totals to Vosk");
  period->addWidget(PeriodLabel, 1);
  period->addWidget(TablesOpenBtn);
  period->addWidget(SendTotalsBtn);
  root->addLayout(period);

  PageControl1 = new QTabWidget(this);
  root->addWidget(PageControl1, 1);
  BuildSoldTab();
  BuildOtherTabs();
  BuildMenu();

  // `activated` fires only when the user picks an entry. Filling the lists or calling SelectDrawer
  // from code therefore does not start a new calculation.
  connect(CRNameBox, &QComboBox::activated, this, [this] { CRNameBoxClick(CRNameBox); });
  connect(CRNameBox2, &QComboBox::activated, this, [this] { CRNameBoxClick(CRNameBox2); });
  // The shift buttons of the Sold and the Manual Cashup tab share one handler, so both act alike.
  connect(ShiftButton1, &QPushButton::clicked, this, [this] { ShiftButton1Click(); });
  connect(ShiftButton2, &QPushButton::clicked, this, [this] { ShiftButton1Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  // Gives these buttons a handler that only tells the user which command is not available. The
  // text is the name shown in that notice, which may differ from the button's own caption.
  const QList<QPair<TAdvGlowButton*, QString>> later{
      {InfoCloseShiftBtn, "Close Shift"}, {PreviousCashupBtn, "Previous Cashup"}, {FindInvoiceBtn, "Find Invoice"},
      {TablesOpenBtn, "Tables Open"}, {SendTotalsBtn, "Send totals to Vosk"}, {OpenDrawerBtn, "Open Drawer"},
      {CombineDrawersBtn, "Totals For Date Combine Drawers"}, {CloseShiftBtn, "Close Shift"},
      {CountCloseBtn, "Count Money And Close Shift"}, {ManagementBtn, "Management Summary"}, {TipsBtn, "TIPS"},
      {CorrectionsBtn, "Corrections Voids Wastage"}, {SpeedButton2, "Reprint"}, {SpeedButton3, "Reprint"},
      {ViewDetailsBtn, "View Details"}, {ManualCloseBtn, "Close shift"}, {CalculateBtn, "Calculate"},
      {MoneyCountBtn, "Money Count"}, {SaveChangesBtn, "Save changes"}};
  // `what = what` copies the text into the handler. The loop variable refers into the `later`
  // list, which is gone once the constructor returns, while the handler lives as long as the
  // button.
  for (const auto& [button, what] : later)
    connect(button, &QPushButton::clicked, this, [this, what = what] { NotAvailable(what); });
  ConnectCloseCommands();
  // Money counts.
  BuildMoneyCountControls();
  // The summary and staff tabs, the reports, e-mails, exports and the other commands.
  BuildSummaryTab();
  BuildStaffTab();
  ConnectSendCommands();
  ConnectScreenCommands();
  // The path names the menu entry that BuildMenu added, so this must run after it, and the texts
  // must stay the same in both places. The audit form lives on the stack: ShowModal returns when
  // it is closed, and the form is then destroyed.
  SetCommand({"View", "Audit trails"}, [this] {
    TAuditF audit(this);
    audit.ShowModal();
  });
  FormCreate();
}

TCashOffForm::~TCashOffForm() {
  // The tabs are taken down with the form: their changes must not fill tabs of a form half gone.
  platform::ReleaseHandlers(*this);
}

// Builds the main tab: the drawer choice on top, the figures and command buttons in the middle,
// the detail lists below. The figures share one grid so their rows line up: columns 0 and 1 hold
// sales and VAT, 2 to 4 the tenders with their refunds, 5 and 6 the cash balance, and column 7
// takes the spare width. Each block starts again at row 0.
void TCashOffForm::BuildSoldTab() {
  TabSold = new QWidget;
  PageControl1->addTab(TabSold, "Sold");
  auto* v = new QVBoxLayout(TabSold);
  v->setContentsMargins(4, 4, 4, 4);

  auto* top = new QHBoxLayout;
  CRNameBox = new QComboBox(TabSold);
  CRNameBox->setObjectName("CRNameBox");
  CRNameBox->setMinimumWidth(160);
  DateFilterBox = new QCheckBox("Date Filter Per Drawer", TabSold);
  LocationLabel = new QLabel(TabSold);
  top->addWidget(new QLabel("Drawer", TabSold));
  top->addWidget(CRNameBox);
  top->addWidget(DateFilterBox);
  top->addWidget(LocationLabel, 1);
  v->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* g = new QGridLayout;
  g->setVerticalSpacing(2);
  QWidget* p = TabSold;
  auto& all = fFigureBoxes;
  TotalVatEdit = Figure(p, all, "TotalVatEdit");
  TotalEdit = Figure(p, all, "TotalEdit");
  CreditFDraw = Figure(p, all, "CreditFDraw");
  // These three are filled by ShowFigures but never placed in the layout; without hiding them they
  // would lie over the tab's top left corner.
  for (QLineEdit* hidden : {TotalVatEdit, TotalEdit, CreditFDraw}) hidden->hide();

  // Sales and VAT.
  int r = 0;
  // Places a caption and its box in the current row and moves on to the next. The calls assign the
  // member inside the argument, so the box is created, stored and placed in one step.
  const auto row1 = [&](const QString& caption, QLineEdit* e) {
    g->addWidget(Caption(caption, p), r, 0);
    g->addWidget(e, r++, 1);
  };
  row1("Turnover Total", SalesTotalEdit = Figure(p, all, "SalesTotalEdit"));
  row1("Total Excl VAT, Incl Credits", SMCEdit = Figure(p, all, "SMCEdit"));
  row1("VAT", SMCVEdit = Figure(p, all, "SMCVEdit"));
  row1("VAT sales", VATSalesEdit = Figure(p, all, "VATSalesEdit"));
  row1("Non-VAT sales", NoVATSalesEdit = Figure(p, all, "NoVATSalesEdit"));
  row1("Credits Excl VAT", creditEdit = Figure(p, all, "creditEdit"));
  row1("VAT", CreditVATEdit = Figure(p, all, "CreditVATEdit"));
  row1("Total", edtRefundTotal = Figure(p, all, "edtRefundTotal"));
  row1("Units Per Sale", edtUnitsPerSale = Figure(p, all, "edtUnitsPerSale"));
  SpeedButton1 = Button("Discount", p);
  g->addWidget(SpeedButton1, r, 0, Qt::AlignRight);
  g->addWidget(DiscountEdit = Figure(p, all, "DiscountEdit"), r++, 1);

  // Tenders: sales and refunds.
  r = 0;
  g->addWidget(new QLabel("Sales", p), r, 3, Qt::AlignCenter);
  g->addWidget(new QLabel("Refunds", p), r++, 4, Qt::AlignCenter);
  // Sales go in column 3 and refunds in column 4 of the same row, under the two headings set
  // above.
  const auto row2 = [&](const QString& caption, QLineEdit* sales, QLineEdit* refunds) {
    g->addWidget(Caption(caption, p), r, 2);
    g->addWidget(sales, r, 3);
    g->addWidget(refunds, r++, 4);
  };
  row2("Cash Sales", CashEdit = Figure(p, all, "CashEdit"), CREdit = Figure(p, all, "CREdit"));
  row2("Debit Card", CreditCardEdit = Figure(p, all, "CreditCardEdit"), CCREdit = Figure(p, all, "CCREdit"));
  row2("Cheque", ChequeEdit = Figure(p, all, "ChequeEdit"), CHREdit = Figure(p, all, "CHREdit"));
  row2("Voucher", VoucherEdit = Figure(p, all, "VoucherEdit"), VREdit = Figure(p, all, "VREdit"));
  row2("Account", AccEdit = Figure(p, all, "AccEdit"), ACCREdit = Figure(p, all, "ACCREdit"));
  row2("Bank transfer", BankEdit = Figure(p, all, "BankEdit"), BankReEdit = Figure(p, all, "BankReEdit"));
  row2("SnapScan", edtSnapScan = Figure(p, all, "edtSnapScan"), edtSnapScan_C = Figure(p, all, "edtSnapScan_C"));
  row2("Zapper", edtZapper = Figure(p, all, "edtZapper"), edtZapper_C = Figure(p, all, "edtZapper_C"));
  row2("Room Charge", edtRoomCharge = Figure(p, all, "edtRoomCharge"),
       edtRoomCharge_C = Figure(p, all, "edtRoomCharge_C"));
  row2("User Tenders", edtUserTenders = Figure(p, all, "edtUserTenders"),
       edtUserRefunds = Figure(p, all, "edtUserRefunds"));

  // The cash balance, float and voids.
  r = 0;
  // Takes a label instead of a text because two of the captions are kept as members: ShowBalance
  // rewrites DifLabel, and ShowCloseShiftControls hides FloatLabel together with its box.
  const auto row3 = [&](QLabel* caption, QLineEdit* e) {
    g->addWidget(caption, r, 5);
    g->addWidget(e, r++, 6);
  };
  row3(Caption("Cash On Hand", p), Total_TillEdit = Figure(p, all, "Total_TillEdit"));
  row3(Caption("Cash Counted", p), Actual_Edit = Figure(p, all, "Actual_Edit"));
  DifLabel = Caption("Cash balance", p);
  row3(DifLabel, Dif_Edit = Figure(p, all, "Dif_Edit"));
  row3(Caption("Total Cash", p), edtTotal_Cash = Figure(p, all, "edtTotal_Cash"));
  FloatLabel = Caption("Float", p);
  row3(FloatLabel, FloatEdit = Figure(p, all, "FloatEdit"));
  row3(Caption("Void", p), Void_Edit = Figure(p, all, "Void_Edit"));
  row3(Caption("Corrections", p), Void_Correct_Edit = Figure(p, all, "Void_Correct_Edit"));
  row3(Caption("Wastage", p), Void_Wastage_Edit = Figure(p, all, "Void_Wastage_Edit"));
  g->setColumnStretch(7, 1);
  body->addLayout(g, 1);

  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(3);
  OpenDrawerBtn = Button("Open Drawer", p, 150);
  CombineDrawersBtn = Button("Totals For Date Combine Drawers", p, 150);
  CloseShiftBtn = Button("Close Shift", p, 150);
  CountCloseBtn = Button("Count Money And Close Shift", p, 150);
  ManagementBtn = Button("Management Summary", p, 150);
  TipsBtn = Button("TIPS", p, 150);
  CorrectionsBtn = Button("Corrections Voids Wastage", p, 150);
  ShiftButton1 = Button("<-- View Shift", p, 150);
  SaveChangesBtn = Button("Save changes", p, 150);
  // Starts hidden, and ShowPeriodTotals hides it again whenever a period is shown.
  SaveChangesBtn->hide();
  for (auto* b : {OpenDrawerBtn, CombineDrawersBtn, CloseShiftBtn, CountCloseBtn, ManagementBtn, TipsBtn,
                  CorrectionsBtn, ShiftButton1, SaveChangesBtn})
    buttons->addWidget(b);
  buttons->addStretch(1);
  body->addLayout(buttons);
  v->addLayout(body);

  // Lower pages.
  LowerPages = new QTabWidget(p);
  auto* cash = new QWidget;
  auto* cv = new QHBoxLayout(cash);
  CashGrid = Grid(cash, {"Date", "Amount", "Description", "Payment", "User", "Inv No"});
  auto* cr = new QVBoxLayout;
  cr->addWidget(new QLabel("Receipts / Pay-outs", cash));
  cr->addWidget(FromCDEdit = Figure(cash, all, "FromCDEdit"));
  cr->addWidget(BitBtn1 = Button("Make Payout", cash, 110));
  cr->addWidget(SpeedButton2 = Button("Reprint", cash, 110));
  cr->addStretch(1);
  cv->addWidget(CashGrid, 1);
  cv->addLayout(cr);
  LowerPages->addTab(cash, "Cash Payments");

  auto* bank = new QWidget;
  auto* bv = new QHBoxLayout(bank);
  BankGrid = Grid(bank, {"Date", "Amount", "Description", "Payment", "User", "Method"});
  auto* br = new QVBoxLayout;
  br->addWidget(new QLabel("Received", bank));
  br->addWidget(edtDebtorTotal = Figure(bank, all, "edtDebtorTotal"));
  br->addWidget(SpeedButton3 = Button("Reprint", bank, 110));
  br->addStretch(1);
  bv->addWidget(BankGrid, 1);
  bv->addLayout(br);
  LowerPages->addTab(bank, "Bank Payments");

  auto* cat = new QWidget;
  auto* catv = new QHBoxLayout(cat);
  CatGrid = Grid(cat, {"Category", "Product", "Sold", "Amount", "Cost", "In Stock"});
  auto* catr = new QVBoxLayout;
  catr->addWidget(new QLabel("Amount", cat));
  catr->addWidget(CatAmountEdit = Figure(cat, all, "CatAmountEdit"));
  catr->addWidget(new QLabel("Sold", cat));
  catr->addWidget(CatSoldEdit = Figure(cat, all, "CatSoldEdit"));
  catr->addStretch(1);
  auto* catLeft = new QVBoxLayout;
  // Shown by ShowFigures only while the list below holds the overview of all categories, so the
  // user does not take those rows for the marked ones.
  CatNoteLabel = new QLabel("No category is marked for the cash-off: every category's sales are listed.", cat);
  CatNoteLabel->setObjectName("CatNoteLabel");
  CatNoteLabel->hide();
  catLeft->addWidget(CatNoteLabel);
  catLeft->addWidget(CatGrid, 1);
  catv->addLayout(catLeft, 1);
  catv->addLayout(catr);
  LowerPages->addTab(cat, "Cash Off Category");

  auto* curr = new QWidget;
  auto* currv = new QHBoxLayout(curr);
  CurrencyGrid = Grid(curr, {"Currency", "Way Of Payment", "Local Value", "Foreign Amount"});
  currv->addWidget(CurrencyGrid, 1);
  currv->addWidget(ViewDetailsBtn = Button("View Details", curr, 110), 0, Qt::AlignTop);
  LowerPages->addTab(curr, "Multi Currency");

  auto* user = new QWidget;
  auto* uv = new QVBoxLayout(user);
  // The memo must stay a direct child of its page: ShowFigures uses the memo's parent widget to
  // bring this page to the front.
  UserTenderMemo = new QPlainTextEdit(user);
  UserTenderMemo->setReadOnly(true);
  uv->addWidget(UserTenderMemo);
  LowerPages->addTab(user, "User Tenders");
  v->addWidget(LowerPages, 1);
}

// Builds the manual cash-up and the tips tab with their controls. The staff, cash on hand,
// management and top 10 tabs are added here only as empty pages, which fixes their order in the
// tab bar.
void TCashOffForm::BuildOtherTabs() {
  auto& all = fFigureBoxes;
  TabManual = new QWidget;
  PageControl1->addTab(TabManual, "Manual Cashup");
  auto* mv = new QVBoxLayout(TabManual);
  auto* mt = new QHBoxLayout;
  // A second drawer choice for this tab. SelectDrawer sets both lists together, but DrawerID and
  // DrawerName read only CRNameBox.
  CRNameBox2 = new QComboBox(TabManual);
  CRNameBox2->setObjectName("CRNameBox2");
  CRNameBox2->setMinimumWidth(160);
  mt->addWidget(new QLabel("Drawer", TabManual));
  mt->addWidget(CRNameBox2);
  mt->addWidget(ShiftButton2 = Button("<-- View shift", TabManual, 120));
  mt->addWidget(CalculateBtn = Button("Calculate", TabManual, 100));
  mt->addWidget(ManualCloseBtn = Button("Close shift", TabManual, 100));
  mt->addWidget(MoneyCountBtn = Button("Money Count", TabManual, 110));
  mt->addStretch(1);
  mv->addLayout(mt);
  ManualStatusLabel = new QLabel(TabManual);
  mv->addWidget(ManualStatusLabel);
  mv->addStretch(1);

  TabStaff = new QWidget;
  PageControl1->addTab(TabStaff, "Staff Totals");
  TabCashOnHand = new QWidget;
  PageControl1->addTab(TabCashOnHand, "Cash on Hand");
  TabManagement = new QWidget;
  PageControl1->addTab(TabManagement, "Management Summary");
  TabTop10 = new QWidget;
  PageControl1->addTab(TabTop10, "Sold Per Hour - Top 10");

  TabTips = new QWidget;
  PageControl1->addTab(TabTips, "TIPS - Cash Back");
  auto* tv = new QVBoxLayout(TabTips);
  // The text depends on the tip setting and is put in by DoFormShow each time the screen is shown.
  TipsNoteLabel = new QLabel(TabTips);
  TipsNoteLabel->setWordWrap(true);
  tv->addWidget(TipsNoteLabel);
  auto* tg = new QGridLayout;
  int r = 0;
  const auto row = [&](const QString& caption, QLineEdit* e) {
    tg->addWidget(Caption(caption, TabTips), r, 0);
    tg->addWidget(e, r++, 1);
  };
  row("Turnover Total", edtTurnOverTotal = Figure(TabTips, all, "edtTurnOverTotal"));
  row("Service Charge", edtServiceCharge = Figure(TabTips, all, "edtServiceCharge"));
  row("Non Cash Tips", edtCardTips = Figure(TabTips, all, "edtCardTips"));
  row("Cash Tips", edtCashTips = Figure(TabTips, all, "edtCashTips"));
  row("Total Tips", edtTip = Figure(TabTips, all, "edtTip"));
  row("Cash Sales", edtTipCashSales = Figure(TabTips, all, "edtTipCashSales"));
  row("Payouts", edtTipPayouts = Figure(TabTips, all, "edtTipPayouts"));
  row("Cash On Hand", edtCashOnHand = Figure(TabTips, all, "edtCashOnHand"));
  // Holds the turnover as text but is not part of the layout, so it must be hidden.
  edtTurnover_OH = Figure(TabTips, all, "edtTurnover_OH");
  edtTurnover_OH->hide();
  tg->setColumnStretch(2, 1);
  auto* th = new QHBoxLayout;
  th->addLayout(tg);
  TipsGrid = Grid(TabTips, {"Staff", "Tip", "Total"});
  th->addWidget(TipsGrid, 1);
  tv->addLayout(th, 1);
}

// Builds the menu bar. Entries added through `later` start with the notice of a command that is
// not available; the others are connected to their own handlers here.
void TCashOffForm::BuildMenu() {
  const auto later = [this](QMenu* menu, const QStringList& items) {
    for (const QString& item : items) {
      QAction* a = menu->addAction(item);
      // The entry's text is captured by value, since the list it comes from is a temporary that
      // ends with the call.
      connect(a, &QAction::triggered, this, [this, item] { NotAvailable(item); });
    }
  };
  QMenu* file = MainMenu->addMenu("File");
  QMenu* email = file->addMenu("Email");
  later(email, {"Email Cashup Report", "Email Stock Sold A4", "Email Sold Reports", "Email Products Sold Per Hour",
                "Email Stock Movement Report", "Email Stock Qty Variance Report",
                "Email Stock Price Variance Report", "Email Hourly Sales", "Summary Report - Selected Date Range",
                "Summary Report - Month To Date"});
  later(file, {"Send Totals To Vosk"});
  later(file->addMenu("Recalculate Day End Totals"),
        {"Totals for a period per day", "Cashup totals for a period per drawer"});
  Exit1 = file->addAction("Force - Exit");
  connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

  QMenu* report = MainMenu->addMenu("Report");
  later(report->addMenu("Payments Recon"), {"Cash", "Credit Card", "EFT (manual card or bank payment)", "Zapper",
                                             "SnapScan", "Room Charge", "Voucher", "Cheque", "Account",
                                             "User Tenders", "Print All"});
  later(report, {"TIPS", "Sales Summary", "Item Sold - QTYs", "Stock Sold", "Hourly Sales", "Products Per Hour",
                 "Price Variance", "Stock Movement", "Qty Variance", "Daily Total For Period", "Preview Cashup",
                 "Print Cashup", "Money Count", "View previous cash off"});

  QMenu* view = MainMenu->addMenu("View");
  later(view, {"Invoices"});
  QAction* stockLow = view->addAction("Stock Low");
  connect(stockLow, &QAction::triggered, this, [this] { analysis::ShowStockLow(this); });
  later(view, {"Calculator", "Totals for period", "Profits..."});
  Totalsfromlastshift1 = view->addAction("Current shift");
  connect(Totalsfromlastshift1, &QAction::triggered, this, [this] { Totalsfromlastshift1Click(); });
  Stilltocashoff1 = view->addAction("Cash Drawers Still To Cash Off...");
  connect(Stilltocashoff1, &QAction::triggered, this, [this] { Stilltocashoff1Click(); });
  QAction* graphs = view->addAction("Graphs");
  connect(graphs, &QAction::triggered, this, [] {
    cashoffice::ShowGraphForm();
  });
  later(view, {"Audit trails"});

  QMenu* options = MainMenu->addMenu("Options");
  later(options, {"Set Float", "Run cashup tool", "Clock staff out"});
  PrintItemsSold1 = options->addAction("Items sold print with cash off");
  // A checkable entry flips its mark before `triggered` is sent, so PrintItemsSold1Click already
  // reads the new state. Setting the mark from code does not send `triggered`, so loading the
  // setting in DoFormShow does not write it back.
  PrintItemsSold1->setCheckable(true);
  connect(PrintItemsSold1, &QAction::triggered, this, [this] { PrintItemsSold1Click(); });
  ItemsSoldEmail1 = options->addAction("Items sold email with cash off");
  ItemsSoldEmail1->setCheckable(true);
  connect(ItemsSoldEmail1, &QAction::triggered, this, [this] { NotAvailable("Items sold email with cash off"); });
  QAction* cashOffCategory = options->addAction("Set cash off category");
  connect(cashOffCategory, &QAction::triggered, this, [] { analysis::ShowCashOffCategories(); });
  later(options, {"Money Drop Float Edit"});
}

QString TCashOffForm::TillLocation() const {
  // The sales screen's location while it is open, else (and when that cannot be read) the till's own.
  if (CashForm) {
    try {
      const QString location = CashForm->Get_POSLocation();
      // An empty location is treated like a failed read: both fall through to the till's own
      // location below.
      if (!location.isEmpty()) return location;
    } catch (const std::exception&) {
    }
  }
  return MainForm ? MainForm->Read_CRegLocation() : QString();
}

void TCashOffForm::NotAvailable(const QString& pWhat) { TMainForm::ScreenNotAvailable(pWhat); }

// Logs the error and tells the user; the error ends here, so the caller carries on after it. The
// platform's own exceptions bring a ready text, others are read as UTF-8. The log line is cut to
// 150 characters, counting the leading text, while the dialog shows the whole message.
void TCashOffForm::ShowError(const QString& pWhat, const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const QString message = pe ? pe->Message() : QString::fromUtf8(e.what());
  if (MainForm) MainForm->LogError((pWhat + ": " + message).left(150), -1, "TCashOffForm");
  platform::MessageDlg(pWhat + "\n" + message + "\nPlease try again.", platform::MsgType::Error, platform::mbOK);
}

// ---- life cycle ----

void TCashOffForm::FormCreate() {
  gSilent = false;
  gNextFloatID = -1;
  // The screen opens on today's figures by default. If this is set after construction and before
  // the form is shown, DoFormShow goes on to the month's management summary.
  CurrentMonth = false;
  fMoneyCountID = -1;
  if (MainForm) {
    MainForm->Set_BtnImage(CombineDrawersBtn, "QLT_IMG_102", false);
    MainForm->Set_BtnImage(CloseShiftBtn, "QLT_IMG_103", false);
    MainForm->Set_BtnImage(SendTotalsBtn, "QLT_IMG_104", false);
    MainForm->Set_BtnImage(ShiftButton1, "GLB_IMG_LEFT", false);
    for (auto* b : {TablesOpenBtn, CountCloseBtn, InfoCloseShiftBtn, PreviousCashupBtn})
      MainForm->Set_BtnColors(b, false);
  }
  gPayment.clear();
  SavePDFReport = false;
  try {
    // A read-only refresh: the screen reads what other tills committed.
    if (MainForm) MainForm->CommitWork();
  } catch (const std::exception&) {
    // A lost connection shows when the totals are asked for.
  }
  PageControl1->setCurrentWidget(TabSold);
  CoffFilter = QStringLiteral("NA");
  // Needs the lists built by the constructor. It also selects the till's drawer, so a drawer is
  // normally chosen before the first totals are asked for.
  ReloadDrawers();
  Time_Flag = false;
  View_last = false;
  // Holds until DoFormShow clears it, just before the first totals of the opened screen.
  first_flag = true;
  // Sales without a user are repaired once by the schema update, not each time this screen opens.
}

void TCashOffForm::FormShow() {
  fuserClicked = false;
  gCanClose = true;
  DoFormShow();
}

// Prepares the screen each time it is shown: tip note and menu marks, then the drawer, then
// today's period, and only then the figures. The drawer and the dates must be set before
// CRNameBoxClick runs. Without a MainForm, tips count as paid out and no drawer is looked up.
void TCashOffForm::DoFormShow() {
  const bool tipPayout = MainForm ? RegReadBool(platform::Registry(), "Slip", "TipPayout") : true;
  TipsNoteLabel->setText(tipPayout ? "Card Cash Back is removed from Cash On Hand. Cash Tips are paid out "
                                     "immediately. - As per Program Options"
                                   : "Cash Tips are added to Cash On Hand - As per Program Options");
  if (MainForm) {
    PrintItemsSold1->setChecked(MainForm->GetBool_RegInfo("General", "CashoffItemsSold", false));
    ItemsSoldEmail1->setChecked(MainForm->GetBool_RegInfo("General", "ItemsSoldEmail", false));
  }
  ViewInt = 1;
  LocationLabel->setText(TillLocation());
  // A read-only refresh before the drawer's totals are read.
  if (MainForm) MainForm->CommitWork();
  const int drawer = MainForm ? MainForm->Read_CReg_ID() : 0;
  // A till with drawer number 0 has none assigned, so the program options are opened for the user
  // to choose one.
  if (drawer != 0) SelectDrawer(drawer);
  else if (MainForm) MainForm->ShowProgramOptionForm();
  const QDate today = platform::Clock::Now().date();
  StartDate = QDateTime(today, QTime(0, 0));
  // The last millisecond of the day, so that a sale at 23:59:59.500 still falls inside a period
  // whose end is included.
  EndDate = QDateTime(today, QTime(23, 59, 59, 999));
  first_flag = false;
  // No list is passed, because the call comes from opening the screen and not from a pick in one
  // of the two drawer lists.
  CRNameBoxClick(nullptr);
  // Caught on its own, so that a failed count is reported but the screen still opens with the
  // rest.
  try {
    CheckOpenSales();
  } catch (const std::exception& e) {
    ShowError("The open sales could not be read.", e);
  }
  // The month's dates take the place of today's, and ShowPeriodTotals is told to use them instead
  // of asking for a period. `fuserClicked` and the filter go back to their starting values first,
  // so the summary does not depend on an earlier choice.
  if (CurrentMonth && MainForm) {
    MainForm->GetMonthDates(StartDate, EndDate, today.year(), today.month(), false);
    fuserClicked = false;
    CoffFilter = QStringLiteral("NA");
    ShowPeriodTotals(false, true);
    PageControl1->setCurrentWidget(TabManagement);
  }
}

// Lifts the screen's own hold on closing. The check for running work in FormCloseQuery still
// applies, so this does not close the form while that check refuses.
void TCashOffForm::Exit1Click() {
  gCanClose = true;
  close();
}

// Closing has to pass two checks. MainForm can refuse while work is going on, and the user then
// sees what is busy; after that `gCanClose` decides, which other code can clear to keep the screen
// open.
void TCashOffForm::FormCloseQuery(bool& CanClose) {
  QString busy;
  if (MainForm && !MainForm->CloseQuery_CheckCashup(busy, true)) {
    CanClose = false;
    platform::ShowMessage("Closing connections, please wait a moment\r\n" + busy);
    return;
  }
  CanClose = gCanClose;
}

void TCashOffForm::FormClose() {}

void TCashOffForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Ctrl+O clicks the button instead of calling a handler, so the key does whatever the button is
  // connected to, and nothing while the button is disabled.
  if (event->key() == Qt::Key_O && (event->modifiers() & Qt::ControlModifier)) {
    OpenDrawerBtn->click();
    return;
  }
  platform::Form::keyPressEvent(event);
}

// ---- drawers and open sales ----

void TCashOffForm::ReloadDrawers() {
  // Read before the lists are cleared, since clearing them loses the current choice.
  const int keep = DrawerID();
  CRNameBox->clear();
  CRNameBox2->clear();
  // Without a connection both lists stay empty; DrawerName then gives an empty text, and
  // updateTotals asks for a drawer.
  if (!dmDBConnection || !dmDBConnection->QueltoDBConnection.Connected()) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select CREGNAMEID, NAME from CREGNAME order by CREGNAMEID");
    while (q.next()) {
      // The drawer's id is stored as the entry's data. DrawerID reads it back and SelectDrawer
      // searches for it, so names may repeat without mixing up drawers.
      CRNameBox->addItem(q.value(1).toString(), q.value(0));
      CRNameBox2->addItem(q.value(1).toString(), q.value(0));
    }
  } catch (const std::exception&) {
    // A drawer list that cannot be read leaves the look-ups empty; the totals then ask for a drawer.
  }
  // A combo box selects its first entry as soon as one is added to it. This undoes that, so a
  // drawer nobody chose is not taken as the current one.
  CRNameBox->setCurrentIndex(-1);
  CRNameBox2->setCurrentIndex(-1);
  // The till's own drawer goes before the earlier choice. With till drawer 3 and an earlier choice
  // of 5, drawer 3 is selected; if the till gives 0, it is 5 again.
  const int till = MainForm ? MainForm->Read_CReg_ID() : keep;
  SelectDrawer(till ? till : keep);
}

// An id that is not in the list gives index -1, which clears the choice; DrawerID then returns 0
// and DrawerName an empty text.
void TCashOffForm::SelectDrawer(int pID) {
  CRNameBox->setCurrentIndex(CRNameBox->findData(pID));
  CRNameBox2->setCurrentIndex(CRNameBox2->findData(pID));
}

int TCashOffForm::DrawerID() const { return CRNameBox->currentIndex() < 0 ? 0 : CRNameBox->currentData().toInt(); }
QString TCashOffForm::DrawerName() const { return CRNameBox->currentIndex() < 0 ? QString() : CRNameBox->currentText(); }

namespace {

// Shows the count in red on black while sales are open, otherwise `okText` in black on light grey.
// The background shows because the constructor turned on the label's automatic fill.
void ShowOpenSales(QLabel* label, int count, const QString& openText, const QString& okText) {
  QPalette pal = label->palette();
  if (count > 0) {
    label->setText(QString::number(count) + openText);
    pal.setColor(QPalette::WindowText, Qt::red);
    pal.setColor(QPalette::Window, Qt::black);
  } else {
    label->setText(okText);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Window, label->style() ? QColor(240, 240, 240) : QColor());
  }
  label->setPalette(pal);
}

}  // namespace

// Counts open sales, quotes and 'pfinv' entries over all drawers and returns true when there are
// any. Entries whose user is no longer in USERS are left out. Database errors are not caught here;
// DoFormShow and RunPeriodTotals report them.
bool TCashOffForm::CheckOpenSales() {
  if (MainForm) MainForm->RefreshAllTables();
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select count(*) from OPENTABLETEMP o where o.COMMENT in ('open', 'quote', 'pfinv') "
                        "and exists (select 1 from USERS u where u.USERID = o.USERID)");
  const int count = q.next() ? q.value(0).toInt() : 0;
  ShowOpenSales(OpenSalesLabel, count, " Inv Open", "OK To Cashup");
  TablesOpenBtn->setText("Tables Open " + QString::number(count));
  return count > 0;
}

// Narrower than CheckOpenSales: only 'open' entries and only the chosen drawer. With two open
// sales and one quote on this drawer and nothing elsewhere, this counts 2 and CheckOpenSales 3.
// Both write to the same label, so the last call decides what it shows; the Tables Open button is
// left alone here.
bool TCashOffForm::CheckDrawerOpenSales() {
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select count(*) from OPENTABLETEMP o join USERS u on u.USERID = o.USERID "
                        "where o.COMMENT = 'open' and o.CREGNAMEID = ?",
                        {DrawerID()});
  const int count = q.next() ? q.value(0).toInt() : 0;
  ShowOpenSales(OpenSalesLabel, count, " Inv Open " + DrawerName(), "Ready To Cashup " + DrawerName());
  return count > 0;
}

// ---- periods ----

void TCashOffForm::ShowPeriodCaption(const QString& pPrefix) {
  // Sets the text back to black, so a colour given to the label elsewhere does not stay on with a
  // new period.
  QPalette pal = PeriodLabel->palette();
  pal.setColor(QPalette::WindowText, Qt::black);
  PeriodLabel->setPalette(pal);
  // A period starting at midnight on 1 March 2030 is shown as "12:00:00 AM 01 Mar 2030"; the C
  // locale keeps the month names the same on every machine.
  PeriodLabel->setText(pPrefix + "  " + CaptionDate(StartDate) + "  To  " + CaptionDate(EndDate));
}

// The button that leads back to the shift is visible exactly when the closing controls are not. A
// period view hides the float and the close buttons, so a shift cannot be closed from figures that
// cover some other span of time.
void TCashOffForm::ShowCloseShiftControls(bool pVisible) {
  ShiftButton1->setVisible(!pVisible);
  // The element type is spelled out because the list mixes boxes, labels and buttons, from which
  // no common type can be deduced.
  for (QWidget* w : std::initializer_list<QWidget*>{FloatEdit, FloatLabel, CloseShiftBtn, InfoCloseShiftBtn, CountCloseBtn})
    w->setVisible(pVisible);
}

// Shows totals for a period, either the current one or one picked by the user. `pQuickOnly` is
// handed on through `first_flag`, which updateTotals passes to the calculation.
void TCashOffForm::ShowPeriodTotals(bool pQuickOnly, bool pUseCurrentPeriod) {
  ShowCloseShiftControls(false);
  if (pUseCurrentPeriod) {
    first_flag = pQuickOnly;
    RunPeriodTotals(StartDate, EndDate);
  } else {
    TSelectDateForm picker(this);
    // A picker closed without a valid start date is treated like a cancelled one: the dates and
    // figures stay as they were.
    if (picker.ShowModal() != platform::mrCancel && picker.StartDate.isValid()) {
      first_flag = pQuickOnly;
      RunPeriodTotals(picker.StartDate, picker.EndDate);
    }
  }
  SaveChangesBtn->hide();
}

// Sets the period and the scope, then runs the totals; an error ends here as a message. With the
// drawer filter ticked the totals cover the chosen drawer, otherwise all drawers. `Time_Flag`
// carries that choice to updateTotals, RunTenderQuery and ShowCashHeld.
void TCashOffForm::RunPeriodTotals(const QDateTime& pStart, const QDateTime& pEnd) {
  try {
    CheckOpenSales();
    // ShowPeriodTotals may pass StartDate and EndDate themselves by reference. Changing or
    // clearing the members before these two lines would therefore change the requested period as
    // well.
    StartDate = pStart;
    EndDate = pEnd;
    QString waitCap;
    const QString from = QLocale::c().toString(StartDate, "dd MMM yyyy");
    const QString to = QLocale::c().toString(EndDate, "dd MMM yyyy");
    if (DateFilterBox->isChecked()) {
      Time_Flag = true;
      ShowPeriodCaption(DrawerName());
      LocationLabel->setText("Drawer location");
      waitCap = DrawerName() + " for " + from + " to " + to;
    } else {
      Time_Flag = false;
      ShowPeriodCaption("All drawers from");
      LocationLabel->setText("All locations");
      waitCap = "All sales for " + from + " to " + to;
    }
    // Lets updateTotals show the progress window. It is cleared after the catch block, so it is
    // off again whether the run worked or failed, and other calls of updateTotals run without the
    // window.
    ShowStep = true;
    updateTotals(waitCap);
  } catch (const std::exception& e) {
    ShowError("The totals could not be computed.", e);
  }
  ShowStep = false;
}

// ---- figures ----

cashup::RCashupSettings TCashOffForm::CurrentSettings() {
  // Without a MainForm the defaults of the settings struct are used unchanged.
  cashup::RCashupSettings s;
  if (!MainForm) return s;
  s.Per_Vat = MainForm->Per_Vat;
  // The sum of the three rates; 10, 2 and 1 give 13.
  s.TotalTaxRate = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
  try {
    // Only "no", in any case, means not registered. An empty entry or one that cannot be read
    // counts as registered.
    s.VatRegistered = MainForm->Get_CompInfo("VATReg").toLower() != QLatin1String("no");
  } catch (const std::exception&) {
    s.VatRegistered = true;
  }
  s.TipPayout = RegReadBool(platform::Registry(), "Slip", "TipPayout");
  s.EnableMoneyDrop = MainForm->EnableMoneyDrop();
  return s;
}

// Collects the screen's choices, runs the calculation into `Figures` and shows the result.
// Database errors go on to the caller after the figures reached so far have been shown, so a
// caller has to catch them.
void TCashOffForm::updateTotals(const QString& Wait_Cap) {
  // A drawer is needed even for totals over all drawers. This return comes before the wait cursor
  // is set, so there is nothing to undo.
  if (DrawerName().isEmpty()) {
    platform::MessageDlg("Please select drawer name!", platform::MsgType::Warning, platform::mbOK);
    return;
  }
  if (MainForm) MainForm->RefreshAllTables();
  dmDBConnection->MainTransaction.StartTransaction();
  cashup::TCashupTotals totals(dmDBConnection->QueltoDBConnection.Db(), CurrentSettings());
  cashup::RCashupSelection sel;
  sel.StartDate = StartDate;
  sel.EndDate = EndDate;
  sel.Time_Flag = Time_Flag;
  sel.Drawer = DrawerID();
  sel.DrawerName = DrawerName();
  sel.CoffFilter = CoffFilter;
  sel.first_flag = first_flag;
  sel.ShowCatProfit = ShowCatProfit;

  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::unique_ptr<TWait_Form> wait;
  // The progress window appears only for runs started by RunPeriodTotals, and not in silent mode.
  if (ShowStep && !gSilent) {
    wait = std::make_unique<TWait_Form>(this);
    if (!Wait_Cap.isEmpty()) wait->setWindowTitle(Wait_Cap);
    wait->ProgressBar1->setRange(0, 9);
    wait->ProgressBar1->setValue(0);
    wait->Step = 1;
    wait->show();
    // Both callbacks refer to the local `wait`, so `totals` must not be kept or used beyond this
    // function.
    totals.OnStep = [&wait] { wait->StepIt(); };
    totals.OnCaption = [&wait](const QString& c) { wait->InfoLable->setText(c); };
  }
  // Paints the form now, because the calculation below blocks the event loop until it is done.
  repaint();
  // Puts the cursor back on every way out, also when the calculation throws. The override cursors
  // are a stack, so each one set needs exactly one restore.
  struct Restore {
    ~Restore() { QApplication::restoreOverrideCursor(); }
  } restore;
  try {
    totals.updateTotals(sel, Figures);
  } catch (...) {
    // The calculation may change the flag in `sel`, so it is copied back on failure as well as on
    // success. The partly filled figures are shown before the error goes on to the caller.
    first_flag = sel.first_flag;
    ShowFigures();
    throw;
  }
  first_flag = sel.first_flag;
  // The overview of all categories is loaded only when none is marked for the cash-off. If some
  // are marked but sold nothing, the list stays empty, as rows from other categories would be
  // misleading there.
  fCategoryOverview.clear();
  if (Figures.CategoryRows.empty() && totals.LoadCashoffCategories().isEmpty())
    fCategoryOverview = totals.CategoryRowsOf(sel, totals.LoadAllCategories());
  ShowFigures();
}

// Runs only the tender query for the current period, drawer and filter, and writes into `Figures`.
// The boxes are not touched; they change at the next ShowFigures.
void TCashOffForm::RunTenderQuery() {
  dmDBConnection->MainTransaction.StartTransaction();
  cashup::TCashupTotals totals(dmDBConnection->QueltoDBConnection.Db(), CurrentSettings());
  cashup::RCashupSelection sel;
  sel.StartDate = StartDate;
  sel.EndDate = EndDate;
  sel.Time_Flag = Time_Flag;
  sel.Drawer = DrawerID();
  sel.CoffFilter = CoffFilter;
  totals.RunTenderQuery(sel, Figures);
}

Currency TCashOffForm::GetCashOnHand(int pDrawer) {
  dmDBConnection->MainTransaction.StartTransaction();
  // A drawer of 0 or less means all drawers.
  return cashup::TCashupTotals(dmDBConnection->QueltoDBConnection.Db(), CurrentSettings())
      .GetCashOnHand(pDrawer <= 0 ? -1 : pDrawer);
}

// Refreshes the one box for total cash without running the whole calculation.
void TCashOffForm::ShowCashHeld() {
  if (!MainForm || !MainForm->EnableMoneyDrop()) {
    // Without money drops the drawer holds the cash the shift expects.
    edtTotal_Cash->setText(Text(Figures.ExpectedCash));
    return;
  }
  // Follows the scope of the last period totals: the chosen drawer when they were limited to one,
  // otherwise all drawers.
  Figures.CashHeld = GetCashOnHand(Time_Flag ? DrawerID() : -1);
  edtTotal_Cash->setText(Text(Figures.CashHeld));
}

// Copies `Figures` into the boxes, lists and posting numbers without reading the database. It also
// runs after a failed calculation, so it must cope with figures that are only partly filled. A new
// figure needs its line here, or its box keeps the old text.
void TCashOffForm::ShowFigures() {
  const cashup::RCashupFigures& f = Figures;
  Total = f.SalesTotal;
  Num_Off_Trans = f.InvoiceCount;
  Num_Off_Credit_Trans = f.CreditCount;
  TotalEdit->setText(Text(f.SalesExVat));
  TotalVatEdit->setText(Text(f.SalesVat));
  edtRefundTotal->setText(Text(f.CreditTotal));
  CreditVATEdit->setText(Text(f.CreditVat));
  creditEdit->setText(Text(f.CreditExVat));
  SMCVEdit->setText(Text(f.NetVat));
  SMCEdit->setText(Text(f.NetSalesExVat));
  VATSalesEdit->setText(Text(f.VatableSales));
  NoVATSalesEdit->setText(Text(f.ZeroRatedSales));
  // The turnover is shown in three places, which are set together so that they cannot differ.
  for (QLineEdit* e : {SalesTotalEdit, edtTurnOverTotal, edtTurnover_OH}) e->setText(Text(f.Turnover));
  CreditFDraw->setText(Text(f.RefundsFromDrawer));
  DiscountEdit->setText(Text(f.Discounts));
  Void_Edit->setText(Text(f.VoidTotal));
  Void_Correct_Edit->setText(Text(f.CorrectionTotal));
  Void_Wastage_Edit->setText(Text(f.WastageTotal));
  edtUnitsPerSale->setText(f.UnitsPerSale);
  CatAmountEdit->setText(Text(f.CategorySales));
  CatSoldEdit->setText(Text(f.CategoryQuantity));
  // The marked categories' figures stay those of the slip; the overview only fills the list.
  const std::vector<cashup::RCategorySalesRow>& catRows = f.CategoryRows.empty() ? fCategoryOverview : f.CategoryRows;
  // The note is tied to the same condition that puts the overview in the list, so the two appear
  // and vanish together.
  CatNoteLabel->setVisible(f.CategoryRows.empty() && !fCategoryOverview.empty());
  // Setting the count first drops leftover rows from a longer earlier list and makes the cells
  // that SetRow fills.
  CatGrid->setRowCount(int(catRows.size()));
  for (int i = 0; i < int(catRows.size()); ++i) {
    const auto& c = catRows[size_t(i)];
    SetRow(CatGrid, i, {c.Category, c.ProductName, QString::number(c.QuantitySold), Text(c.SelPrice),
                        Text(c.CostPrice), QString::number(c.InStock)});
  }
  CashGrid->setRowCount(int(f.CashList.size()));
  for (int i = 0; i < int(f.CashList.size()); ++i) {
    const auto& t = f.CashList[size_t(i)];
    SetRow(CashGrid, i, {QLocale::c().toString(t.PayDate, "dd/MM/yyyy hh:mm"), Text(t.Amount), t.Description,
                         t.Payment, QString::number(t.UserID), t.InvNo});
  }
  BankGrid->setRowCount(int(f.NonCashList.size()));
  for (int i = 0; i < int(f.NonCashList.size()); ++i) {
    const auto& t = f.NonCashList[size_t(i)];
    // This list ends with the payment method, where the cash list above ends with the invoice
    // number; the order has to match the headings given in BuildSoldTab.
    SetRow(BankGrid, i, {QLocale::c().toString(t.PayDate, "dd/MM/yyyy hh:mm"), Text(t.Amount), t.Description,
                         t.Payment, QString::number(t.UserID), t.Method});
  }
  edtDebtorTotal->setText(Text(f.DebtorCardPayments + f.DebtorOtherPayments));
  FromCDEdit->setText(Text(f.Payouts));
  edtTipPayouts->setText(Text(f.Payouts));
  // Figures a quick or failed computation did not reach still hold their last values.
  CREdit->setText(Text(f.CashRefunds));
  CashEdit->setText(Text(f.CashSales));
  edtTipCashSales->setText(CashEdit->text());
  edtServiceCharge->setText(Text(f.ServiceCharge));
  edtCardTips->setText(Text(f.CardTips));
  edtCashTips->setText(Text(f.CashTips));
  edtTip->setText(Text(f.TipsTotal));
  edtUserTenders->setText(Text(f.UserTenderSales));
  edtUserRefunds->setText(Text(f.UserTenderRefunds));
  UserTenderMemo->clear();
  // Each tender with an amount gets its own lines. One with 120 sold and 20 refunded gives a sales
  // line, a refund line and a blank line; one with neither gives nothing.
  for (const cashup::RUserTenders& u : f.arUserTenders) {
    if (!u.TheTotal.IsZero()) UserTenderMemo->appendPlainText(Text(u.TheTotal) + " " + u.TheName);
    if (!u.TheRefund.IsZero()) UserTenderMemo->appendPlainText(Text(u.TheRefund) + " Refund " + u.TheName);
    if (!u.TheTotal.IsZero() || !u.TheRefund.IsZero()) UserTenderMemo->appendPlainText(QString());
  }
  // Any user tender brings its page to the front; without one, the page the user had open stays.
  if (!f.UserTenderSales.IsZero() || !f.UserTenderRefunds.IsZero())
    LowerPages->setCurrentWidget(UserTenderMemo->parentWidget());
  CCREdit->setText(Text(f.CardRefunds));
  CreditCardEdit->setText(Text(f.CardSales));
  edtSnapScan_C->setText(Text(f.SnapScanRefunds));
  edtSnapScan->setText(Text(f.SnapScanSales));
  edtZapper_C->setText(Text(f.ZapperRefunds));
  edtZapper->setText(Text(f.ZapperSales));
  edtRoomCharge_C->setText(Text(f.RoomChargeRefunds));
  edtRoomCharge->setText(Text(f.RoomChargeSales));
  BankReEdit->setText(Text(f.BankTransferRefunds));
  BankEdit->setText(Text(f.BankTransferSales));
  VREdit->setText(Text(f.VoucherRefunds));
  VoucherEdit->setText(Text(f.VoucherSales));
  CHREdit->setText(Text(f.ChequeRefunds));
  ChequeEdit->setText(Text(f.ChequeSales));
  ACCREdit->setText(Text(f.AccountRefunds));
  AccEdit->setText(Text(f.AccountSales));
  CurrencyGrid->setRowCount(int(f.ForeignCurrencyTotals.size()));
  for (int i = 0; i < int(f.ForeignCurrencyTotals.size()); ++i) {
    const auto& c = f.ForeignCurrencyTotals[size_t(i)];
    SetRow(CurrencyGrid, i, {c.CurrType, c.WayOfPayment, Text(c.OTTOT), Text(c.CurrTotal)});
  }
  TipsGrid->setRowCount(int(f.StaffTips.size()));
  for (int i = 0; i < int(f.StaffTips.size()); ++i) {
    const auto& t = f.StaffTips[size_t(i)];
    SetRow(TipsGrid, i, {t.FirstName, Text(t.Tip), Text(t.Total)});
  }
  Total_TillEdit->setText(Text(f.ExpectedCash));
  edtCashOnHand->setText(Total_TillEdit->text());
  // With money drops in use, the cash held comes from the figures; otherwise the drawer is taken
  // to hold the expected cash. ShowCashHeld makes the same choice, so the two must be changed
  // together.
  edtTotal_Cash->setText(Text(MainForm && MainForm->EnableMoneyDrop() ? f.CashHeld : f.ExpectedCash));
  TinTill = f.ExpectedCash;
  Total = f.CountedCash;
  ShowBalance(Text(f.CountedCash), Text(f.OverShort));
  // The numbers of the day-end posting.
  T_Cash = cashup::Shown(f.CountedCash).ToDouble();
  // The posting numbers are plain doubles taken from the currency figures just shown. They hold
  // the last calculation, so they must be read after it and before another period is run.
  T_CC = f.CardSales.ToDouble();
  T_CH = f.ChequeSales.ToDouble();
  // Set to 0, so a posting that adds it to the card sales gets the card takings from T_CC alone.
  T_RCS = 0;
  T_SnapScan = f.SnapScanSales.ToDouble();
  T_Zapper = f.ZapperSales.ToDouble();
  T_RoomCharge = f.RoomChargeSales.ToDouble();
  T_bank = f.BankTransferSales.ToDouble();
  // Taken from AccountClosed and not from AccountSales, which is what the Account box shows, so
  // the two can differ.
  T_Account = f.AccountClosed.ToDouble();
  T_UserTenders = f.UserTenderSales.ToDouble();
  T_UserTenders_R = f.UserTenderRefunds.ToDouble();
  T_Voucher = f.VoucherSales.ToDouble();
  GoodsFT = 0;
}

// Takes the amounts as text, so that colour and caption follow what the user sees. A difference of
// 0.004 is shown with two decimals as zero and therefore counts as balanced; 5 gives "Cash is
// over" in green, -5 "Cash is short" in red.
void TCashOffForm::ShowBalance(const QString& pCounted, const QString& pDifference) {
  Actual_Edit->setText(pCounted);
  Dif_Edit->setText(pDifference);
  // A text that cannot be read as an amount counts as zero and is shown as balanced.
  const Currency diff = Currency::Parse(pDifference).value_or(Currency());
  QPalette pal = Dif_Edit->palette();
  if (diff.IsZero()) {
    pal.setColor(QPalette::Text, Qt::black);
    DifLabel->setText("Cash balance");
  } else if (diff > Currency()) {
    pal.setColor(QPalette::Text, Qt::darkGreen);
    DifLabel->setText("Cash is over");
  } else {
    pal.setColor(QPalette::Text, Qt::red);
    DifLabel->setText("Cash is short");
  }
  Dif_Edit->setPalette(pal);
}

void TCashOffForm::ClearFigureBoxes() {
  // Visible means shown on the screen right now: boxes on a tab or lower page that is not in front
  // keep their text, as do the permanently hidden ones.
  for (QLineEdit* e : fFigureBoxes)
    if (e->isVisible()) e->clear();
}

void TCashOffForm::SpeedButton1Click() {
  // The discounts given in the period the screen shows.
  TTotalDiscountForm discounts(this);
  // The dates are set before ShowModal, which does not return until the form is closed.
  discounts.StartDate = StartDate;
  discounts.EndDate = EndDate;
  discounts.ShowModal();
}

void TCashOffForm::PrintItemsSold1Click() {
  // Uses the same section and key that DoFormShow reads, so the mark is restored when the screen
  // is next shown.
  if (MainForm) MainForm->WriteBool_RegInfo("General", "CashoffItemsSold", PrintItemsSold1->isChecked());
}
