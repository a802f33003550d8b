// The cash-up screen's smaller commands: the hand calculation of "Manual Cashup", the hourly sales file,
// the hand-overs to other screens, the tab switches, and the "Cash on Hand" tab's list, search and print.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/MultCurrRepU.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/TheOpenTablesU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// Starts the main transaction first, so that reads through the returned connection belong to it.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// With no main form there is no signed-in user to check, and the command is allowed.
bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// A typed amount read with the regional settings; a conversion error names the text.
Currency Typed(QLineEdit* box) {
  // The currency parser has the first say and the system's regional format is the fallback. Under
  // a decimal-comma locale, for example, "12,50" is still read as 12.5 if the parser refuses it.
  // Text that neither can read throws.
  if (const auto v = Currency::Parse(box->text().trimmed())) return *v;
  bool ok = false;
  const double d = QLocale::system().toDouble(box->text().trimmed(), &ok);
  if (!ok) throw platform::Exception("'" + box->text() + "' is not a valid floating point value");
  return Currency::FromDouble(d);
}

// The general currency format: as many decimals as the amount has.
QString General(Currency c) { return QLocale::c().toString(c.ToDouble(), 'g', 15); }

}  // namespace

// ---- the open transactions, the corrections and the slips again ----

void TCashOffForm::btOpenTableClick() {
  TTheOpenTableForm open(this);
  open.ShowModal();
}

// The stored pair holds the start and end the summary was worked out for. When both equal the
// present period the report reuses those figures, and a change to either end brings a new
// calculation first.
void TCashOffForm::CorrectionsBtnClick() {
  // The report reads the summary's figures: they are worked out for the period shown when they are not.
  if (fSummaryShownFor != std::pair<QDateTime, QDateTime>{StartDate, EndDate}) RefreshSummary();
  CorrectionsReport().ShowPreview();
}

void TCashOffForm::SpeedButton2Click() {
  const int row = CashGrid->currentRow();
  // The grid's row number is used directly as an index into Figures.CashList, so the grid must
  // keep the list's order. The checks cover an empty grid, no selection and a list that has become
  // shorter than the grid.
  if (CashGrid->rowCount() == 0 || row < 0 || row >= int(Figures.CashList.size())) return;
  const cashup::RTillTransaction& t = Figures.CashList[size_t(row)];
  cashup::PrintPayOutSlip(t.PayDate, t.Drawer, t.UserID, t.Amount, t.Description, t.InvNo, t.Payment, 1, Currency());
}

void TCashOffForm::SpeedButton3Click() {
  const int row = BankGrid->currentRow();
  if (BankGrid->rowCount() == 0 || row < 0 || row >= int(Figures.NonCashList.size())) return;
  const cashup::RTillTransaction& t = Figures.NonCashList[size_t(row)];
  // The payment method is joined to the description so that it appears in the slip's text, and the
  // invoice number is left empty.
  cashup::PrintPayOutSlip(t.PayDate, 1, t.UserID, t.Amount, t.Description + " " + t.Method, QString(), t.Payment, 1,
                          Currency());
}

// ---- wiring ----

void TCashOffForm::ConnectScreenCommands() {
  // "Manual Cashup": typed amounts, their balance, total and difference.
  auto* manual = qobject_cast<QVBoxLayout*>(TabManual->layout());
  auto* grid = new QGridLayout;
  // The starting "0" is set by code, so the box counts as unmodified and FillManualCashup may
  // replace it with the shift's figure.
  const auto box = [this](const char* name) {
    auto* e = new QLineEdit("0", TabManual);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    return e;
  };
  // Each entry holds the address of a member pointer, so the loop below can create the box, store
  // it in its member and place it beside its caption. A new tender also has to be added to the
  // lists in FillManualCashup and CalcManualCashup.
  const std::pair<const char*, QLineEdit**> typed[] = {
      {"Cash On Hand", &edtManCash},   {"Debit Card", &edtManCard},     {"Cheque", &edtManCheque},
      {"Voucher", &edtManVoucher},     {"Account", &edtManAccount},     {"Bank transfer", &edtManBank},
      {"SnapScan", &edtManSnapScan},   {"Zapper", &edtManZapper},       {"Room Charge", &edtManRoomCharge},
  };
  // The row number rises only with the second addWidget, which keeps a caption and its box on one
  // row. It goes back to 0 for the results, so these start at the top again in columns 2 and 3.
  int r = 0;
  for (const auto& [caption, edit] : typed) {
    *edit = box(caption);
    grid->addWidget(new QLabel(caption, TabManual), r, 0, Qt::AlignRight);
    grid->addWidget(*edit, r++, 1);
  }
  const std::pair<const char*, QLineEdit**> results[] = {
      {"Balance", &edtManTenderTotal}, {"Payout", &edtManPayout}, {"Received", &edtManReceived},
      {"Total", &edtManTotal},         {"Turnover", &edtManTurnover}, {"Balance", &edtManBalance},
  };
  r = 0;
  for (const auto& [caption, edit] : results) {
    *edit = box(caption);
    grid->addWidget(new QLabel(caption, TabManual), r, 2, Qt::AlignRight);
    grid->addWidget(*edit, r++, 3);
  }
  // These three are written by CalcManualCashup. Payout, Received and Turnover stand in the same
  // column but stay editable, because the calculation reads them as input.
  for (QLineEdit* e : {edtManTenderTotal, edtManTotal, edtManBalance}) e->setReadOnly(true);
  // Two results carry the caption "Balance", and box() uses the caption as the object name. The
  // first is renamed so that a lookup by name can tell them apart.
  edtManTenderTotal->setObjectName("TenderBalance");
  edtManBalance->setObjectName("Balance");
  // The empty fifth column takes the spare width, so captions and boxes stay together on the left.
  grid->setColumnStretch(4, 1);
  if (manual) manual->insertLayout(2, grid);
  disconnect(CalculateBtn, &QPushButton::clicked, this, nullptr);
  connect(CalculateBtn, &QPushButton::clicked, this, [this] {
    try {
      CalcManualCashup();
    } catch (const std::exception& e) {
      ShowError("The cash-up could not be calculated.", e);
    }
  });

  // Buttons of the tabs and panels.
  const auto button = [this](QAbstractButton* b, std::function<void()> handler) {
    // Removes what was connected to this form before, so a click runs one handler. On a button
    // just created there is nothing to remove and the call has no effect.
    disconnect(b, &QAbstractButton::clicked, this, nullptr);
    connect(b, &QAbstractButton::clicked, this, [this, handler] {
      try {
        handler();
      } catch (const std::exception& e) {
        ShowError("The command failed.", e);
      }
    });
  };
  button(OpenDrawerBtn, [this] { Button1Click(); });
  button(FindInvoiceBtn, [this] { ViewInvoices(false); });
  button(TablesOpenBtn, [this] { btOpenTableClick(); });
  button(CorrectionsBtn, [this] { CorrectionsBtnClick(); });
  button(SpeedButton2, [this] { SpeedButton2Click(); });
  button(SpeedButton3, [this] { SpeedButton3Click(); });
  button(SendTotalsBtn, [this] { AdvGlowButton17Click(); });
  button(ViewDetailsBtn, [this] { Button2Click(); });
  button(ManagementBtn, [this] { PageControl1->setCurrentWidget(TabManagement); });
  button(TipsBtn, [this] { PageControl1->setCurrentWidget(TabTips); });
  button(CombineDrawersBtn, [this] { DoPeriodTotals(true); });
  button(MoneyCountBtn, [this] { CountMoneyThenClose(); });
  button(CountCloseBtn, [this] { CountMoneyThenClose(); });
  // Goes through CountTotals1Click, which also resets the profit view and looks up the shift's
  // money count after the list closes. ConnectCloseCommands wires the same button straight to the
  // list, and both drop earlier connections, so whichever runs last decides.
  button(PreviousCashupBtn, [this] { CountTotals1Click(); });
  // "Back" on the other tabs and "Staff Totals" beside the tips.
  for (QWidget* tab : {TabTips, TabManagement, TabTop10, TabManual}) {
    auto* back = new TAdvGlowButton("Back", tab);
    back->setObjectName("Back");
    back->setMinimumSize(80, 30);
    if (auto* v = qobject_cast<QBoxLayout*>(tab->layout())) v->insertWidget(0, back, 0, Qt::AlignLeft);
    // Leads to TabSold whichever tab was open before; no history of tabs is kept.
    button(back, [this] { PageControl1->setCurrentWidget(TabSold); });
  }
  // Has to follow the loop above: "Back" was put at position 0 there, so position 1 places this
  // button directly after it.
  if (auto* v = qobject_cast<QBoxLayout*>(TabTips->layout())) {
    auto* staff = new TAdvGlowButton("Staff Totals", TabTips);
    staff->setMinimumSize(110, 30);
    v->insertWidget(1, staff, 0, Qt::AlignLeft);
    button(staff, [this] { PageControl1->setCurrentWidget(TabStaff); });
  }

  // A tab opened shows what the screen's period holds, without a refresh by hand.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    // Tab changes during a silent close, or before the form is visible, load nothing, so building
    // the screen doesn't start calculations.
    if (gSilent || !isVisible()) return;
    QWidget* tab = PageControl1->currentWidget();
    const std::pair<QDateTime, QDateTime> period{StartDate, EndDate};
    try {
      // Management and Top 10 share one summary and one remembered period, so moving between them
      // with unchanged dates doesn't calculate twice. The staff and cash-on-hand tabs compare
      // periods of their own.
      if ((tab == TabManagement || tab == TabTop10) && fSummaryShownFor != period) RefreshSummary();
      else if (tab == TabStaff && fStaffShownFor != period) AdvGlowButton1Click();
      else if (tab == TabCashOnHand && fCashOnHandShownFor != period) RefreshMoneyCounts(StartDate, EndDate);
      else if (tab == TabManual) FillManualCashup();
    } catch (const std::exception& e) {
      ShowError("The figures of the tab could not be shown.", e);
    }
  });

  // Menus.
  SetCommand({"Report", "TIPS"}, [this] {
    // Choosing the tab alone wouldn't refresh it when it is already open, as currentChanged isn't
    // sent then, or when its period is unchanged. The direct call covers both cases.
    PageControl1->setCurrentWidget(TabStaff);
    AdvGlowButton1Click();
  });
  SetCommand({"Report", "Stock Sold"}, [this] { AnalyseProducts1Click(); });
  SetCommand({"Report", "Hourly Sales"}, [this] { SoldPerHour1Click(); });
  SetCommand({"Report", "Products Per Hour"}, [this] { PrintProductsPerHour(false, QString()); });
  SetCommand({"Report", "Price Variance"},
             [this] { stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::PriceVariance); });
  SetCommand({"Report", "Qty Variance"},
             [this] { stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::StockVariance); });
  SetCommand({"Report", "Stock Movement"}, [this] { stockcounts::ShowStockRecon(this); });
  SetCommand({"Report", "View previous cash off"}, [this] { CountTotals1Click(); });
  SetCommand({"View", "Invoices"}, [this] { ViewInvoices(false); });
  SetCommand({"View", "Profits..."}, [this] { SeeProfit_1Click(); });
  SetCommand({"View", "Calculator"}, [] {
    if (MainForm) MainForm->Calculator1Click();
  });
  SetCommand({"Options", "Run cashup tool"}, [] {
    if (MainForm) MainForm->Run_Cashup();
  });
  SetCommand({"Options", "Clock staff out"}, [] {
    if (MainForm && Allowed(14)) MainForm->Do_AutoClockOut("force_autoclockout", true);
  });
  // The member stays null when the menu has no such entry, which is why its users test it first.
  // It is made checkable because SeeProfit_1Click reads the tick.
  if ((SeeProfit_1 = MenuPath({"View", "Profits..."}))) SeeProfit_1->setCheckable(true);
  disconnect(ItemsSoldEmail1, &QAction::triggered, this, nullptr);
  connect(ItemsSoldEmail1, &QAction::triggered, this, [this] { Itemssoldemailwithcashoff1Click(); });

  // "Cash on Hand": the per-drawer list, the search and the print of a stored count.
  auto* v = qobject_cast<QVBoxLayout*>(TabCashOnHand->layout());
  CashOnHandGrid = new QTableWidget(0, 4, TabCashOnHand);
  CashOnHandGrid->setObjectName("CashOnHandGrid");
  CashOnHandGrid->setHorizontalHeaderLabels({"Cash Drawer", "Cash In", "Cash Drop", "Cash On Hand"});
  CashOnHandGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  CashOnHandGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CashOnHandGrid->verticalHeader()->setVisible(false);
  CashOnHandGrid->setMaximumHeight(110);
  SearchCashOnHandBtn = new TAdvGlowButton("Search", TabCashOnHand);
  PrintCashOnHandBtn = new TAdvGlowButton("Print", TabCashOnHand);
  if (v) {
    // Expects the tab's first layout item to be a horizontal row. If it is another kind, the two
    // buttons exist and are wired but aren't placed in it.
    if (auto* row = qobject_cast<QHBoxLayout*>(v->itemAt(0)->layout())) {
      for (TAdvGlowButton* b : {SearchCashOnHandBtn, PrintCashOnHandBtn}) {
        b->setMinimumSize(90, 30);
        // Both buttons go in at position 2, so the second pushes the first to the right: after
        // Search and then Print, the row reads Print, Search.
        row->insertWidget(2, b);
      }
    }
    v->insertWidget(1, CashOnHandGrid);
  }
  button(SearchCashOnHandBtn, [this] { AdvGlowButton6Click(); });
  button(PrintCashOnHandBtn, [this] { AdvGlowButton5Click(); });

  // The lists' pop-up menus export them as CSV.
  const auto popup = [this](QWidget* grid, std::function<void()> handler) {
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, handler](const QPoint& at) {
      QMenu menu(this);
      QAction* a = menu.addAction("Export to CSV");
      // exec waits for the choice and returns null when the menu is dismissed, which never equals
      // the action. The menu lives on the stack and takes its action with it when the handler
      // ends.
      if (menu.exec(grid->mapToGlobal(at)) == a) {
        try {
          handler();
        } catch (const std::exception& e) {
          ShowError("The list could not be exported.", e);
        }
      }
    });
  };
  popup(CashGrid, [this] { ExportToCSV3Click(); });
  popup(BankGrid, [this] { ExportToCSV4Click(); });
  for (QWidget* g : {static_cast<QWidget*>(CatGrid), static_cast<QWidget*>(CurrencyGrid)})
    popup(g, [this] { ExportToCSV5Click(); });
  for (QWidget* g : {static_cast<QWidget*>(MoneyCountGrid), static_cast<QWidget*>(RunningBalanceGrid)})
    popup(g, [this] { ExportCSV1Click(); });
  popup(CashOnHandGrid, [this] { ExportCSV2Click(); });
  // These two grids may be absent; a null one simply gets no pop-up menu.
  if (DBGrid3) popup(DBGrid3, [this] { ExporttoCSV2Click(); });
  if (DBGrid4) popup(DBGrid4, [this] { ExporttoCSV1Click(); });
}

// ---- "Manual Cashup" ----

Currency TCashOffForm::OpenShiftCash() const {
  // A positive id means that a money count belongs to the shift, so the counted cash is used. Both
  // 0 and -1 stand for no count and give the expected cash.
  return fMoneyCountID > 0 ? Figures.CountedCash : Figures.ExpectedCash;
}

void TCashOffForm::FillManualCashup() {
  const cashup::RCashupFigures& f = Figures;
  // The cash list is split by its payment word: "debit", in any case and with spaces around it,
  // adds to received, and anything else adds to paid out. Entries of 50 under another word and 20
  // under " Debit " give 50 paid out and 20 received.
  Currency paidOut, received;
  for (const cashup::RTillTransaction& t : f.CashList)
    (t.Payment.trimmed().compare("debit", Qt::CaseInsensitive) == 0 ? received : paidOut) += t.Amount;
  const std::pair<QLineEdit*, Currency> shift[] = {
      {edtManCash, OpenShiftCash()},       {edtManCard, f.CardSales},          {edtManCheque, f.ChequeSales},
      {edtManVoucher, f.VoucherSales},     {edtManAccount, f.AccountSales},    {edtManBank, f.BankTransferSales},
      {edtManSnapScan, f.SnapScanSales},   {edtManZapper, f.ZapperSales},      {edtManRoomCharge, f.RoomChargeSales},
      {edtManPayout, paidOut},             {edtManReceived, received},         {edtManTurnover, f.Turnover},
  };
  // What the user typed stays; a set text is not a typed one.
  for (const auto& [box, amount] : shift)
    if (!box->isModified()) box->setText(General(amount));
}

void TCashOffForm::CalcManualCashup() {
  // Boxes the user hasn't edited are brought up to the present figures first, so the calculation
  // mixes typed amounts with current ones rather than with old ones.
  FillManualCashup();
  Currency tenders;
  for (QLineEdit* e : {edtManCash, edtManCard, edtManCheque, edtManVoucher, edtManAccount, edtManBank, edtManSnapScan,
                       edtManZapper, edtManRoomCharge})
    tenders += Typed(e);
  // Shown without trailing zeros: 12.50 appears as 12.5 and 100.00 as 100. This is set before
  // Payout and Received are read, so an unreadable text there leaves a new tender sum above the
  // previous total.
  edtManTenderTotal->setText(General(tenders));
  // Money paid out is added back to the tenders and money received is taken off, which makes the
  // total comparable with the turnover. Tenders of 900, payout 50 and received 20 give 930;
  // against a turnover of 950 the balance is -20.
  const Currency total = tenders + Typed(edtManPayout) - Typed(edtManReceived);
  edtManTotal->setText(General(total));
  edtManBalance->setText(General(total - Typed(edtManTurnover)));
}

// ---- reports and hand-overs ----

QString TCashOffForm::MakeHourlySalesReport(bool pSend) {
  const QString file = TempFile("HourlySales_" + StampText() + ".pdf");
  try {
    // The items-sold screen writes its hourly report without being shown; no turnover, no file.
    TAnalizeProductForm form;
    // The boxes get the dates as short text in the user's locale, while the fields below carry the
    // exact start and end. Both are filled before the report is made.
    form.StartEdit->setText(QLocale().toString(StartDate, QLocale::ShortFormat));
    form.EndEdit->setText(QLocale().toString(EndDate, QLocale::ShortFormat));
    form.StartDate = StartDate;
    form.EndDate = EndDate;
    form.SendSoldPerHourReport(file);
  } catch (const std::exception& e) {
    // Nothing is sent without its file.
    if (MainForm) MainForm->LogError(QString("Hourly sales: ").append(e.what()).left(150), -1, "MakeHourlySalesReport");
    // Removes a partly written file, so the existence test below fails and no message goes out.
    QFile::remove(file);
  }
  if (pSend && QFile::exists(file) && MainForm)
    MainForm->SendServerNotifyMessage("pos_itemssold", "Hourly Sales", "Hourly Sales " + StampText(), file, QString(),
                                      QString(), QString(), QString(), false, false, true);
  // The path is returned even when no file was made, so a caller has to check that the file
  // exists.
  return file;
}

void TCashOffForm::ViewInvoices(bool pShowVoids) {
  if (!Allowed(9)) return;
  // Counting the period again below may change the money count and the float text, so both are
  // kept here and put back at the end.
  const int moneyCount = fMoneyCountID;
  const QString floatText = FloatEdit->text();
  bool paymentsChanged = false;
  {
    // The browser on the shown period, of the drawer when the screen shows one drawer.
    TOpenTForm browser(this);
    browser.Cashoff_Flag = true;
    browser.DCheckBox->setChecked(Time_Flag);
    browser.StartDate = StartDate;
    browser.EndDate = EndDate;
    browser.TheDate = EndDate;
    // The drawer's number doubles as its position in the browser's list. A number beyond the list
    // leaves the browser's own choice in place.
    if (DrawerID() > 0 && DrawerID() < browser.DrawerBox->count()) browser.DrawerBox->setCurrentIndex(DrawerID());
    browser.ShowVoids = pShowVoids;
    // For voids the browser is shown and hidden at once and doesn't wait for the user; otherwise
    // it stays open as a dialog.
    if (pShowVoids) {
      browser.show();
      browser.hide();
    } else {
      browser.ShowModal();
    }
    // Must be read inside this block, because the browser is destroyed at its end.
    paymentsChanged = browser.fpaymentupdate;
  }
  // "NA" is the filter of a shift not yet closed; a close replaces it with the stored shift's
  // number. The notice therefore appears only when payments changed while no closed shift was
  // shown.
  if (CoffFilter == QLatin1String("NA") && paymentsChanged) {
    platform::ShowMessage("Payment type was changed. Please reopen the cashup to update cashup summary");
    CountTotals1Click();
  }
  // Runs after each visit to the browser, whether or not a payment changed. An error is shown here
  // instead of leaving the method, so the float text and money count are still restored.
  try {
    From_last_shift(false);
    SaveShiftCashupTotals();
  } catch (const std::exception& e) {
    ShowError("The totals of the period could not be counted again.", e);
  }
  FloatEdit->setText(floatText);
  fMoneyCountID = moneyCount;
}

void TCashOffForm::AdvGlowButton17Click() {
  // While the timer is running a further click does nothing, so it can't push the pending check
  // back.
  if (!MainForm || MainForm->DoSummaryCheck->isActive()) return;
  platform::ShowMessage("System will do checking. With the Vosk");
  // Set before the start so that the timer fires once and doesn't repeat.
  MainForm->DoSummaryCheck->setSingleShot(true);
  MainForm->DoSummaryCheck->start();
}

// ---- "Cash on Hand" and the small commands ----

void TCashOffForm::AdvGlowButton6Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  RefreshMoneyCounts(picker.StartDate, picker.EndDate);
}

void TCashOffForm::AdvGlowButton5Click() {
  // Without a selected row the first count is printed. With no counts at all the row stays -1 and
  // the next line returns.
  const int row = MoneyCountGrid->currentRow() < 0 && !MoneyCountRows.empty() ? 0 : MoneyCountGrid->currentRow();
  if (row < 0 || row >= int(MoneyCountRows.size())) return;
  PrintStoredMoneyCount(MoneyCountRows[size_t(row)].Row.CHD_ID);
}

void TCashOffForm::Button1Click() {
  if (!MainForm) return;
  // The option is looked up before the access question, so nobody is asked for a code when the
  // drawer can't be opened anyway.
  if (!MainForm->GetBool_RegInfo("CDraw", "Open", false)) {
    platform::MessageDlg("Cash drawer is not enabled in the program options", platform::MsgType::Information,
                         platform::mbOK);
    return;
  }
  // The code typed here opens the drawer, of its owner, and signs nobody in.
  const TKeepSignedInUser kept(*MainForm);
  // Passes 0 instead of the signed-in user's number. The keeper object is declared before this
  // check so that it also covers the early return on a refusal.
  if (!MainForm->CheckAccess(23, 0, true)) return;
  MainForm->OpenDrawer();
  MainForm->Open_User_Drawer();
  try {
    MainForm->ClearPoleDisplay();
  } catch (const std::exception&) {
    // The pole display is a courtesy; the drawer is open.
  }
}

void TCashOffForm::SeeProfit_1Click() {
  // Qt flips a checkable action before it sends triggered, so the tick read here is already the
  // new state.
  if (SeeProfit_1) ShowCatProfit = SeeProfit_1->isChecked();
}

void TCashOffForm::Itemssoldemailwithcashoff1Click() {
  // Stored at once under the key that DoUserCashupClick reads to decide whether to make the sold
  // report files, so the next close follows it.
  if (MainForm) MainForm->WriteBool_RegInfo("General", "ItemsSoldEmail", ItemsSoldEmail1->isChecked());
}

void TCashOffForm::CountTotals1Click() {
  ShowCatProfit = false;
  // setChecked doesn't send triggered, so SeeProfit_1Click won't run; ShowCatProfit is therefore
  // cleared separately above.
  if (SeeProfit_1) SeeProfit_1->setChecked(false);
  CoffFilter = QStringLiteral("NA");
  // The list is modal: what follows runs after it has closed and works with the shift the screen
  // then holds.
  PreviousCashOff1Click();
  // Cleared before the lookup, so a shift without a number, or a lookup that fails, doesn't keep
  // the count of the shift shown before.
  fMoneyCountID = -1;
  const int shift = CounterShiftID();
  if (shift > 0) {
    try {
      const int id = cashup::CountForShift(StoreDb(), shift, 0, DrawerID());
      // The lookup answers 0 when it has no count, which is turned into this screen's own mark for
      // none, -1.
      fMoneyCountID = id == 0 ? -1 : id;
    } catch (const std::exception&) {
      // A shift without a readable count is shown without one.
    }
  }
  // The open tab hasn't changed, so the tab handler won't fire; the management figures have to be
  // renewed here for the newly shown shift.
  if (PageControl1->currentWidget() == TabManagement) RefreshSummary();
}

void TCashOffForm::SoldPerHour1Click() {
  if (!Allowed(21)) return;
  TAnalizeProductForm form(this);
  form.StartDate = StartDate;
  form.EndDate = EndDate;
  form.StartEdit->setText(QLocale().toString(StartDate, QLocale::ShortFormat));
  form.EndEdit->setText(QLocale().toString(EndDate, QLocale::ShortFormat));
  // Set, like the dates above, before ShowModal, which returns only once the form has been closed.
  form.ShowSoldPerHourReport = true;
  form.ShowModal();
}

void TCashOffForm::AnalyseProducts1Click() {
  if (!Allowed(21)) return;
  analysis::ShowItemsSold(this);
}

void TCashOffForm::Button2Click() {
  TfrmMultCurrRep form(this);
  form.ShowModal();
}
