// The cash-up screen's money counts: the counter for the shown shift, money drops and added cash, the
// shift's count slip, and the counter opened from the main menu on its own figures.
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/CashupRecords.h"
#include "pos/cashup/MoneyDrops.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/cashup/ShiftPeriods.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace {

// Starts the main transaction before handing out the store connection, so a caller's reads and
// writes come after that start. The counter form gets its figures through a host object, either
// over the cash-up screen's live selection or over one built by OwnFiguresHost(). When the shift's
// counter is accepted, the screen takes over the count's id and difference and rereads its lists
// through this helper.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The counter working for the cash-up screen: its selection, figures and lists.
class TCashOffCounterHost : public TMoneyCountHost {
public:
  // Keeps a reference, so the host must not outlive the form. The methods below declare it before
  // the counter, which makes C++ destroy the counter first.
  explicit TCashOffCounterHost(TCashOffForm& form) : f(form) {}
  bool Silent() const override { return f.gSilent; }
  QDateTime StartDate() const override { return f.StartDate; }
  QDateTime EndDate() const override { return f.EndDate; }
  int Drawer() const override { return f.DrawerID(); }
  const cashup::RCashupFigures& Figures() const override { return f.Figures; }
  Currency ShiftFloat() const override { return Currency::Parse(f.FloatEdit->text()).value_or(Currency()); }
  void RunTenderQuery() override { f.RunTenderQuery(); }
  // Drawer and period are read from the form at the moment of saving. The -1 fills a parameter
  // that TCashOffForm::UpdateTenderEdit leaves unnamed and ignores.
  void UpdateTenderEdit(int pFloatID, const QString& pTender, Currency pSystem, Currency pUser) override {
    f.UpdateTenderEdit(pFloatID, -1, f.DrawerID(), f.StartDate, f.EndDate, pTender, pSystem, pUser);
  }

private:
  TCashOffForm& f;
};

// The counter opened without a cash-up screen: the figures of this till's drawer's current shift.
class TOwnFiguresHost : public TMoneyCountHost {
public:
  cashup::RCashupSelection Sel;
  cashup::RCashupFigures Fig;
  Currency Float;
  bool Silent() const override { return false; }
  QDateTime StartDate() const override { return Sel.StartDate; }
  QDateTime EndDate() const override { return Sel.EndDate; }
  int Drawer() const override { return Sel.Drawer; }
  const cashup::RCashupFigures& Figures() const override { return Fig; }
  Currency ShiftFloat() const override { return Float; }
  void RunTenderQuery() override {
    cashup::TCashupTotals(StoreDb(), TCashOffForm::CurrentSettings()).RunTenderQuery(Sel, Fig);
  }
  void UpdateTenderEdit(int pFloatID, const QString& pTender, Currency pSystem, Currency pUser) override {
    cashup::SaveCountedTender(dmDBConnection->QueltoDBConnection.Db(), Sel.Drawer, pFloatID, pTender, pSystem, pUser,
                              Sel.StartDate, Sel.EndDate);
  }
};

// Both tip boxes hold the tips to leave out of the count.
void SetTips(TMoneyCountForm& counter, const cashup::RCashupFigures& f) {
  // The setting picks which tips are left out: with card tips of 30.00 in a tips total of 50.00,
  // both boxes show 30.00 when TipPayout is on and 50.00 when it is off. Without a main form it
  // counts as on.
  const bool tipPayout = MainForm ? RegReadBool(platform::Registry(), "Slip", "TipPayout") : true;
  const QString tips = cashup::BoxText(tipPayout ? f.CardTips : f.TipsTotal);
  counter.TipTotalEdit->setText(tips);
  counter.TipsEdit->setText(tips);
}

QString Text(Currency c) { return c.Format(2); }

}  // namespace

// Fills the selection first, computes the figures from it and hands the host to the caller, who
// owns it. A drawer that is not set up or has no shift start ends in an exception, so no
// half-filled host is returned.
std::unique_ptr<TMoneyCountHost> OwnFiguresHost() {
  auto host = std::make_unique<TOwnFiguresHost>();
  const int drawer = MainForm ? MainForm->Read_CReg_ID() : 0;
  const QSqlDatabase db = StoreDb();
  QSqlQuery name = ExecSql(db, "select NAME from CREGNAME where CREGNAMEID = ?", {drawer});
  if (!name.next())
    throw platform::Exception("This till's cash drawer (" + QString::number(drawer) +
                              ") is not set up; choose it in the program options.");
  const std::optional<cashup::RShiftStart> start = cashup::CurrentShiftStart(db, drawer);
  if (!start) throw platform::Exception("There is nothing to count yet: the drawer has no shift and no sale.");
  host->Sel.StartDate = start->COff_Date;
  host->Sel.EndDate = platform::Clock::Now();
  host->Sel.Time_Flag = true;
  host->Sel.Drawer = drawer;
  host->Sel.DrawerName = name.value(0).toString();
  cashup::TCashupTotals totals(db, TCashOffForm::CurrentSettings());
  totals.updateTotals(host->Sel, host->Fig);
  // Must follow updateTotals(), so that the drawer's cash on hand is the value left in CashHeld
  // when money drops are enabled.
  if (MainForm && MainForm->EnableMoneyDrop()) host->Fig.CashHeld = totals.GetCashOnHand(drawer);
  host->Float = MainForm ? MainForm->Float : Currency();
  return host;
}

// ---- the screen's controls ----

void TCashOffForm::BuildMoneyCountControls() {
  auto* v = new QVBoxLayout(TabCashOnHand);
  auto* buttons = new QHBoxLayout;
  btnMoneyCount = new TAdvGlowButton("Remove Cash", TabCashOnHand);
  AdvGlowButton3 = new TAdvGlowButton("Add  Cash", TabCashOnHand);
  for (TAdvGlowButton* b : {btnMoneyCount, AdvGlowButton3}) {
    b->setMinimumSize(120, 30);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  v->addLayout(buttons);
  v->addWidget(new QLabel("Detail", TabCashOnHand));
  // These thirteen captions and the denominations after them must stay in the order in which
  // RefreshMoneyCounts() fills its cells, since both sides match by position only.
  QStringList columns{"Type",    "Status",  "Counted Total", "Amount Due",  "Variance",     "Count_ID",
                      "Cash off no - Float ID", "Cash Drawer", "Float", "Created", "Last Updated", "User Counted",
                      "Supervisor Counted"};
  // Coins below 100 cents keep their bare name and the rest get an "R" in front: a coin of 50
  // cents stays as named, while a coin of 500 cents or a note is prefixed.
  for (const auto& d : cashup::kDenominations) columns << (d.Coin && d.Cents < 100 ? QString(d.Name) : "R" + QString(d.Name));
  MoneyCountGrid = new QTableWidget(0, int(columns.size()), TabCashOnHand);
  MoneyCountGrid->setObjectName("MoneyCountGrid");
  MoneyCountGrid->setHorizontalHeaderLabels(columns);
  v->addWidget(MoneyCountGrid, 2);
  v->addWidget(new QLabel("Running Balance", TabCashOnHand));
  RunningBalanceGrid = new QTableWidget(0, 6, TabCashOnHand);
  RunningBalanceGrid->setHorizontalHeaderLabels({"Date", "Cash Counted", "Money Drop", "Balance", "Drawer", "Reference"});
  v->addWidget(RunningBalanceGrid, 1);
  // Whole-row single selection lets btnMoneyCountClick() use the current row as an index into
  // MoneyCountRows. Turning on sorting would break that link, as the grid would no longer follow
  // the vector's order.
  for (QTableWidget* g : {MoneyCountGrid, RunningBalanceGrid}) {
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
  }
  connect(btnMoneyCount, &QPushButton::clicked, this, [this] { btnMoneyCountClick(); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });

  // "Money Count" and "Count Money And Close Shift" count the shown shift.
  const auto count = [this] { CountMoneyThenClose(); };
  // Both buttons must exist already. Their earlier click connections to this form are removed
  // first, or one click would run the old handler as well as the count.
  for (TAdvGlowButton* b : {MoneyCountBtn, CountCloseBtn}) {
    disconnect(b, &QPushButton::clicked, this, nullptr);
    connect(b, &QPushButton::clicked, this, count);
  }
  for (QAction* a : MainMenu->findChildren<QAction*>()) {
    if (a->text() != QLatin1String("Money Count") || a->menu()) continue;
    disconnect(a, &QAction::triggered, this, nullptr);
    auto* menu = new QMenu(this);
    MoneyCountShow1 = menu->addAction("Show");
    Print13 = menu->addAction("Print");
    connect(MoneyCountShow1, &QAction::triggered, this, count);
    connect(Print13, &QAction::triggered, this, [this] { PrintShiftMoneyCount(false); });
    a->setMenu(menu);
  }
}

// ---- the counter ----

int TCashOffForm::CounterShiftID() const {
  // The callers below take -1 as a shift without a number. A filter of "17" gives 17, while "NA"
  // or other text that is not a whole number gives -1.
  if (CoffFilter == QLatin1String("NA")) return -1;
  bool ok = false;
  const int id = CoffFilter.toInt(&ok);
  return ok ? id : -1;
}

// The caller owns the counter, even though this form is passed as its parent, and still has to set
// the ids and mode flags before showing or printing it.
std::unique_ptr<TMoneyCountForm> TCashOffForm::NewMoneyCounter(TMoneyCountHost& pHost) {
  auto counter = std::make_unique<TMoneyCountForm>(pHost, this);
  counter->CloseShiftBtn->setVisible(!gSilent);
  counter->SetPosition(platform::Form::poDesigned);
  counter->move(mapToGlobal(QPoint(0, 0)));
  return counter;
}

// Returns true only when the count was accepted with mrOk, closing was asked for and the form is
// not silent. A failed lookup or a cancelled counter returns false before the figures on the
// screen are touched.
bool TCashOffForm::CountMoneyAndClose() {
  TCashOffCounterHost host(*this);
  std::unique_ptr<TMoneyCountForm> counter = NewMoneyCounter(host);
  const int shift = CounterShiftID();
  // An id already held is reused, so the lookup runs only for a numbered shift whose count is not
  // known yet. A result of 0 becomes -1, the value that this test uses for no count.
  if (shift != -1 && fMoneyCountID == -1) {
    try {
      // A closed shift shown here gets its own count only, never the open shift's.
      const int id = cashup::CountForShift(StoreDb(), shift, 0, DrawerID());
      fMoneyCountID = id == 0 ? -1 : id;
    } catch (const std::exception& e) {
      ShowError("The money count of the shift could not be read.", e);
      return false;
    }
  }
  counter->fFloatID = shift;
  counter->fCHD_ID = fMoneyCountID;
  counter->fRealTime = true;
  counter->ShowFlag = true;
  SetTips(*counter, Figures);
  if (counter->ShowModal() != platform::mrOk) return false;
  const bool closeShift = counter->DoCloseShift;
  fMoneyCountID = counter->fCHD_ID;
  // The counted cash is derived from the expected till total and the counter's difference: 1000.00
  // expected with a difference of -20.00 gives 980.00 counted and -20.00 over or short. Text that
  // does not parse enters the sum as a default Currency().
  const Currency difference = Currency::Parse(counter->CountCheckEdit->text()).value_or(Currency());
  const Currency expected = Currency::Parse(Total_TillEdit->text()).value_or(Currency());
  ShowBalance(Text(expected + difference), counter->CountCheckEdit->text());
  Figures.CountedCash = expected + difference;
  Figures.OverShort = difference;
  RefreshMoneyCounts(StartDate, EndDate);
  FillManualCashup();
  return closeShift && !gSilent;
}

// The counter lives inside CountMoneyAndClose(), so it is already destroyed when the closing of
// the shift starts.
void TCashOffForm::CountMoneyThenClose() {
  if (!CountMoneyAndClose()) return;
  try {
    DoUserCashupClick();
  } catch (const std::exception& e) {
    ShowError("The shift could not be closed.", e);
  }
}

void TCashOffForm::PrintShiftMoneyCount(bool pSaveToFile) {
  TCashOffCounterHost host(*this);
  std::unique_ptr<TMoneyCountForm> counter = NewMoneyCounter(host);
  const int shift = CounterShiftID();
  if (shift != -1 && fMoneyCountID == -1) {
    try {
      const int id = cashup::CountForShift(StoreDb(), shift, 0, DrawerID());
      fMoneyCountID = id == 0 ? -1 : id;
    } catch (const std::exception& e) {
      ShowError("The money count of the shift could not be read.", e);
      return;
    }
  }
  counter->fFloatID = shift;
  counter->fCHD_ID = fMoneyCountID;
  counter->fRealTime = true;
  counter->ShowFlag = true;
  SetTips(*counter, Figures);
  // Nothing is shown modally here, so the counter's show step is run by hand before printing. It
  // runs even when the setting below then turns the printout off.
  counter->DoFormOnShow();
  if (MainForm && !RegReadBool(platform::Registry(), "General", "PrintMoneyCount")) return;
  if (pSaveToFile) QDir(platform::ProgramFolder()).mkpath("temp");
  counter->DoPrintMoneyCount(pSaveToFile ? MoneyCountFileName() : QString());
}

QString TCashOffForm::MoneyCountFileName() const {
  // The shift and the time of the period's end keep two shifts of one drawer on one day apart.
  return QDir(platform::ProgramFolder()).filePath("temp/") + "MoneyCount_Drawer_" + QString::number(DrawerID()) +
         "_Float_" + QString::number(CounterShiftID()) + "_Ending_" + cashup::FileStamp(EndDate) + ".pdf";
}

// Prints one count by its own id, whatever shift the screen shows, and leaves fMoneyCountID alone.
// The id has to be set before DoOnShow(), and the preview box before the print click.
void TCashOffForm::PrintStoredMoneyCount(int pCHD_ID) {
  TCashOffCounterHost host(*this);
  std::unique_ptr<TMoneyCountForm> counter = NewMoneyCounter(host);
  counter->fCHD_ID = pCHD_ID;
  counter->ShowFlag = true;
  counter->DoOnShow(true);
  counter->PreviewBox->setChecked(true);
  counter->btnPrintClick();
}

void TCashOffForm::UpdateTenderEdit(int pFloatID, int, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd,
                                    const QString& pTender, Currency pSystem, Currency pUser) {
  cashup::SaveCountedTender(StoreDb(), pDrawer, pFloatID, pTender, pSystem, pUser, pStart, pEnd);
}

// ---- money drops and added cash ----

void TCashOffForm::btnMoneyCountClick() {
  // Taking cash out of the drawer is guarded like putting it in.
  if (MainForm && !MainForm->CheckAccess(79, MainForm->The_UserID, true)) return;
  // A key of -1 stands for a new entry. Only a selected "moneydrop" row can be opened for editing,
  // and only on the answer OK. With nothing selected currentRow() is -1, hence the range check.
  int key = -1;
  const int row = MoneyCountGrid->currentRow();
  if (row >= 0 && row < int(MoneyCountRows.size()) && MoneyCountRows[size_t(row)].Row.CHD_TYPE == "moneydrop") {
    const int answer = platform::MessageDlg("Yes create new Money Drop entry. Or Ok to edit selected Money Drop entry",
                                            platform::MsgType::Confirmation, platform::mbYes | platform::mbOK);
    if (answer == platform::mrOk) key = MoneyCountRows[size_t(row)].Row.CHD_ID;
  }
  TCashOffCounterHost host(*this);
  std::unique_ptr<TMoneyCountForm> counter = NewMoneyCounter(host);
  counter->fCHD_ID = key;
  counter->ShowFlag = true;
  counter->MoneyDrop = true;
  counter->ShowModal();
  counter.reset();
  RefreshMoneyCounts(StartDate, EndDate);
  ShowCashHeld();
}

void TCashOffForm::AdvGlowButton3Click() {
  if (MainForm && !MainForm->CheckAccess(79, MainForm->The_UserID, true)) return;
  TCashOffCounterHost host(*this);
  std::unique_ptr<TMoneyCountForm> counter = NewMoneyCounter(host);
  counter->fCHD_ID = -1;
  counter->ShowFlag = true;
  counter->MoneyDrop = true;
  // Added cash uses the money drop mode with AddFloat on top. It starts from -1 every time, so no
  // stored entry is opened for editing here.
  counter->AddFloat = true;
  counter->ShowModal();
  counter.reset();
  RefreshMoneyCounts(StartDate, EndDate);
  ShowCashHeld();
}

void TCashOffForm::RefreshMoneyCounts(const QDateTime& pStart, const QDateTime& pEnd) {
  fCashOnHandShownFor = {pStart, pEnd};
  // The reads come before the grids are filled, and the whole step can be repeated after a failure
  // because each grid is resized and refilled from the top.
  const auto fill = [this, &pStart, &pEnd] {
    const QSqlDatabase db = StoreDb();
    // Only the dates are passed on, not the times: a shift from 08:00 to 14:00 asks for its whole
    // calendar day.
    MoneyCountRows = cashup::MoneyCounts(db, DrawerID(), pStart.date(), pEnd.date());
    const std::vector<cashup::RBalanceLine> balance = cashup::RunningBalance(db, DrawerID(), pStart.date(), pEnd.date());
    std::vector<cashup::RDrawerCashOnHand> onHand = cashup::CashOnHandPerDrawer(db);
    // A shift books its cash when it closes: the shown drawer's open shift adds the cash it holds now.
    if (Time_Flag && CounterShiftID() == -1 && DrawerID() > 0) {
      // With 500.00 booked and 120.00 in the open shift, the drawer shows 620.00 in. A drawer
      // without a line gets one of its own, but only for an amount other than zero.
      const Currency open = OpenShiftCash();
      const auto shown = std::find_if(onHand.begin(), onHand.end(),
                                      [this](const cashup::RDrawerCashOnHand& d) { return d.Drawer == DrawerID(); });
      if (shown != onHand.end()) shown->CashIn += open;
      else if (!open.IsZero()) onHand.push_back({DrawerID(), DrawerName(), open, Currency()});
    }
    const QLocale c = QLocale::c();
    MoneyCountGrid->setRowCount(int(MoneyCountRows.size()));
    for (int i = 0; i < int(MoneyCountRows.size()); ++i) {
      const cashup::RMoneyCountListRow& m = MoneyCountRows[size_t(i)];
      const cashup::RCashDrop& r = m.Row;
      QStringList cells{r.CHD_TYPE,
                        r.CHD_STATUS,
                        Text(r.CHD_COUNTED),
                        Text(r.CHD_AMOUNTDUE),
                        Text(r.CHD_VARIANCE),
                        QString::number(r.CHD_ID),
                        QString::number(r.CHD_FLOATID),
                        QString::number(r.CHD_CREGID),
                        Text(r.CHD_FLOAT),
                        c.toString(r.CHD_DATECREATED, "dd/MM/yyyy hh:mm"),
                        c.toString(r.CHD_LASTUPDATED, "dd/MM/yyyy hh:mm"),
                        m.UserName,
                        m.SupervisorName};
      for (const Currency& a : r.Amounts) cells << Text(a);
      for (int col = 0; col < cells.size(); ++col) MoneyCountGrid->setItem(i, col, new QTableWidgetItem(cells[col]));
    }
    RunningBalanceGrid->setRowCount(int(balance.size()));
    for (int i = 0; i < int(balance.size()); ++i) {
      const cashup::RBalanceLine& l = balance[size_t(i)];
      const QStringList cells{c.toString(l.Date, "dd/MM/yyyy"), Text(l.CashIn), Text(l.CashOut), Text(l.Balance),
                              QString::number(DrawerID()), QString::number(l.Reference)};
      for (int col = 0; col < cells.size(); ++col) RunningBalanceGrid->setItem(i, col, new QTableWidgetItem(cells[col]));
    }
    if (CashOnHandGrid) {
      CashOnHandGrid->setRowCount(int(onHand.size()));
      for (int i = 0; i < int(onHand.size()); ++i) {
        const cashup::RDrawerCashOnHand& d = onHand[size_t(i)];
        const QStringList cells{d.DrawerName, Text(d.CashIn), Text(d.CashDrop), Text(d.CashIn - d.CashDrop)};
        for (int col = 0; col < cells.size(); ++col) CashOnHandGrid->setItem(i, col, new QTableWidgetItem(cells[col]));
      }
    }
  };
  try {
    fill();
  } catch (const std::exception&) {
    // The lists are read once more on a fresh connection before giving up.
    try {
      // The first failure is not reported. The transaction is rolled back, or reset when even that
      // throws, and DropIfLost() runs before fill() starts a transaction again. Only a second
      // failure reaches the user.
      try {
        dmDBConnection->MainTransaction.Rollback();
      } catch (const std::exception&) {
        dmDBConnection->MainTransaction.Reset();
      }
      dmDBConnection->QueltoDBConnection.DropIfLost();
      fill();
    } catch (const std::exception& e) {
      ShowError("The money counts could not be read.", e);
    }
  }
}
