#pragma once
// A store's month through the real windows of every program: what the steps of the month share. The test
// (StoreMonthTest.cpp) makes the demo store, reaches it through the loopback Firebird server, starts the
// till program and logs on; then it runs the steps in order, each from the home screen back to it. A step
// is a plain function that drives the windows with walks (tillwalk coroutines run in a nested event loop,
// so that modal screens run for real), checks what it did against the rows stored, leaves pictures in
// build/screenshots/month/ and notes in the context what later steps check.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlRecord>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Currency.h"
#include "pos/tests/TillWalk.h"
#include "testsupport/TestEnv.h"

class TFDConnection;

// A sale the till made in the month, as the step that made it saw it.
struct RMonthSale {
  int OpenTableId = 0;    // OPENTABLETEMP.OPENTABLEID (later OPENTABEL.INVREF once the cash-up moved it)
  QString Kind;           // "cash", "card", "account", "weighed", "recipe", "refund", "voucher", "table", ...
  QString Tender;         // the PAYMENTTEMP.WAYOFPAYMENT it was paid by
  platform::Currency Total;  // what the client paid (a refund: what was paid out, positive)
  QDate Day;              // the day of the clock it was made on
  bool Credit = false;    // a credit note
};

class StoreMonthContext {
public:
  StoreMonthContext(testsupport::TempProgramFolder& home, QString localPath, QString dbPath);
  ~StoreMonthContext();
  StoreMonthContext(const StoreMonthContext&) = delete;
  StoreMonthContext& operator=(const StoreMonthContext&) = delete;

  // ---- the store ----
  testsupport::TempProgramFolder& Home;  // the program folder (QUELTO_HOME) every program of the suite shares
  const QString LocalPath;               // the store's file
  const QString DbPath;                  // the store through the loopback server ("127.0.0.1/PORT:file")

  // ---- rows as the other tills see them: what the programs have committed ----
  QList<QSqlRecord> Rows(const QString& sql, const QVariantList& params = {});
  // The first column of the first row, or an invalid QVariant.
  QVariant Value(const QString& sql, const QVariantList& params = {});
  // Writes of the test's own (a fixture row the demo store lacks), committed at once.
  void Exec(const QString& sql, const QVariantList& params = {});
  static platform::Currency Money(const QVariant& v);
  static platform::Currency Money(const char* text);
  static platform::Currency Abs(platform::Currency v) { return v < platform::Currency() ? -v : v; }
  TFDConnection& Check() { return *fCheck; }

  // ---- the month's clock (platform::Clock; the programs started as children keep the real one) ----
  QDate Month() const { return fMonth; }      // the first day of the month the test lives in
  QDate Day(int n) const { return fMonth.addDays(n - 1); }  // its day n (1-based)
  QDate MonthEnd() const { return fMonth.addMonths(1).addDays(-1); }
  // Lets the clock run on from day n at `at`.
  void SetClock(int day, QTime at = QTime(9, 0));

  // ---- screens ----
  tillwalk::WalkDialogs* Dialogs = nullptr;  // the scripted message boxes and file dialogs
  // A picture of the window as build/screenshots/month/<name>.png; the window must fit its screen.
  void Shot(QWidget* window, const QString& name);
  // Runs the walks one after the other in an event loop of their own, from whatever loop is running now;
  // a walk that fails (a wait in vain, a StepFailed, a WALK_REQUIRE) fails the test and throws StepFailed.
  void Walk(std::vector<tillwalk::Driver::Step> walks);
  // The same for one walk.
  void Walk(tillwalk::Driver::Step walk) { Walk(std::vector<tillwalk::Driver::Step>{std::move(walk)}); }
  // A walk step that runs `check` (plain code: reading rows, EXPECTs) when the walks before it are done;
  // a StepFailed or other exception from it fails the walk. A step that opens the till runs its walks and
  // checks as one Walk, since a modal window a walk opened stays open only while that Walk runs.
  static tillwalk::Driver::Step Check(std::function<void()> check);
  // The driver of the walk now running: `co_await c.D().Until(...)`, `co_await c.D().Pause(ms)`.
  tillwalk::Driver& D();

  // ---- what each step did, for later steps to check ----
  QList<RMonthSale> Sales;                // every sale and refund the till and the tablet made
  QMap<QString, int> Products;            // products a step created, by name -> PRODUCTID
  QMap<QString, int> Shifts;              // shifts closed, by till name -> FLOATID
  QList<int> StockTakes;                  // stock sheets posted (STOCKTAKE ids)
  QList<int> SupplierInvoices;            // supplier invoices captured (their keys)
  QMap<QString, QVariant> Notes;          // anything else a step leaves for another, by a name of its own
  QDateTime FirstClockIn, LastClockOut;   // the staff's clock rows of step 1 span this

private:
  std::unique_ptr<TFDConnection> fCheck;
  QDate fMonth;
  std::vector<tillwalk::Driver*> fDrivers;  // the walk drivers running, innermost last
};

// The steps of the month, in the order the test runs them. Each starts and ends on the till program's home
// screen (ChoiceForm, no modal window open).
void StoreMonthTill(StoreMonthContext& c);             // 1. clock in, the till's days, the kitchen display
void StoreMonthDevices(StoreMonthContext& c);          // 2. the local server, the tablet till, the stock scan
void StoreMonthBackOffice(StoreMonthContext& c);       // 3. orders, goods, supplier invoice, count, transfer, run
void StoreMonthCorrectAndClose(StoreMonthContext& c);  // 4. a past sale corrected, the shift closed and moved
void StoreMonthBooks(StoreMonthContext& c);            // 5. VAT, profit and loss, balance sheet, the ledger
void StoreMonthSync(StoreMonthContext& c);             // 6. the cloud gets everything once
void StoreMonthWages(StoreMonthContext& c);            // 7. hours, a pay slip, the payment booked
void StoreMonthLabels(StoreMonthContext& c);           // 8. labels through Printworks and QueltoLabels

// Walks the back-office steps share: the date picker answered with the month of the test (its "Month").
tillwalk::Walk StoreMonthPickMonth(StoreMonthContext& c);
// The same, with a period of days (its "Start and End Date").
tillwalk::Walk StoreMonthPickPeriod(StoreMonthContext& c, QDate from, QDate to);
// Selects the purchase order `document` in one of the order screen's lists for its Next; false when the list
// does not hold it.
bool StoreMonthSelectOrder(class TfrmPurchaseOrder& po, class TDBGrid& list, int document);
