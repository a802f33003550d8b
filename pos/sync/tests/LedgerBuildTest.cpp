// The general ledger built from a month of sales, supplier invoices and cash book on a real store: each
// source row becomes balanced postings, a rebuild replaces its period only, a failure leaves the old rows,
// and the main form builds in the background, refusing a close and a second build meanwhile.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sync/LedgerSource.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using ledger::RLedgerRow;
using platform::Currency;

// Both ends of a period belong to it: March takes in rows dated the 1st and the 31st. The
// fixture's sales of 27 February and 1 April fall outside it.
const QDate kFeb1(2026, 2, 1), kFeb28(2026, 2, 28), kMar1(2026, 3, 1), kMar31(2026, 3, 31);

// The form is created without its show handler's work, so the tests reach only the ledger build
// and the close query.
class TLedgerMainForm : public TMainForm {
protected:
  void FormShow() override {}
};

// One posting line expected of the fixture month.
struct RExpected {
  // Source table and row id joined by a colon, as in OPENTABEL:1. Postings with the same key
  // belong to one source row and must balance among themselves.
  const char* key;
  const char* account;
  const char* dc;
  // Plain text that goes through Currency and is printed with two decimals before comparing, so
  // "7.5" matches a posting of 7.50.
  const char* amount;
  const char* party;  // the debtor or creditor, "" when none
};

// March 2026: a cash sale, a card sale paid 250.00 on 230.00 (20.00 tip given out as cash), an account
// sale, a credit note refunded in cash, a supplier invoice and its credit note, an expense with VAT paid
// from the bank, a supplier and a client payment. The cash-up's row of the takings and an open sale stay
// out; sales of February and April lie around the month.
const RExpected kMarch[] = {
    {"OPENTABEL:1", "Sales", "C", "100", ""},
    {"OPENTABEL:1", "VAT Output", "C", "15", ""},
    {"OPENTABEL:1", "Cash", "D", "115", ""},
    {"OPENTABLETEMP:2", "Sales", "C", "200", ""},
    {"OPENTABLETEMP:2", "VAT Output", "C", "30", ""},
    {"OPENTABLETEMP:2", "FNB Cheque", "D", "250", ""},
    {"OPENTABLETEMP:2", "Cash", "C", "20", ""},
    {"OPENTABEL:3", "Sales", "C", "50", "Acme Ltd"},
    {"OPENTABEL:3", "VAT Output", "C", "7.5", "Acme Ltd"},
    {"OPENTABEL:3", "Debtors", "D", "57.5", "Acme Ltd"},
    {"OPENTABLETEMP:4", "Sales", "D", "20", ""},
    {"OPENTABLETEMP:4", "VAT Output", "D", "3", ""},
    {"OPENTABLETEMP:4", "Cash", "C", "23", ""},
    {"GOODSRECIEVED:10", "Purchases", "D", "400", "Fresh Farms"},
    {"GOODSRECIEVED:10", "VAT Input", "D", "60", "Fresh Farms"},
    {"GOODSRECIEVED:10", "Creditors", "C", "460", "Fresh Farms"},
    {"GOODSRECIEVED:11", "Purchases", "C", "40", "Fresh Farms"},
    {"GOODSRECIEVED:11", "VAT Input", "C", "6", "Fresh Farms"},
    {"GOODSRECIEVED:11", "Creditors", "D", "46", "Fresh Farms"},
    {"TRANSACT:20", "BANK CHARGES", "D", "100", ""},
    {"TRANSACT:20", "VAT Input", "D", "15", ""},
    {"TRANSACT:20", "FNB Cheque", "C", "115", ""},
    {"TRANSACT:21", "Creditors", "D", "414", "Fresh Farms"},
    {"TRANSACT:21", "FNB Cheque", "C", "414", "Fresh Farms"},
    {"TRANSACT:22", "Cash", "D", "57.5", "Acme Ltd"},
    {"TRANSACT:22", "Debtors", "C", "57.5", "Acme Ltd"},
};

// Each test starts from the same committed month. The helpers commit before they read or build,
// and a new transaction is open again afterwards, so test code can run SQL at any point without
// starting one.
class LedgerBuildTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    const QStringList fixture = {
        "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'FNB Cheque', 0)",
        "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME) values (7, 'Acme Ltd', 'Al', 'Smith')",
        "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (5, 'Fresh Farms')",
        "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (1, 3, 7, 'debit')",
        "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, PRODUCTNAME, EXPENSECATID, DATERECEIVED, "
        "CREDITNOTE, TOTAL, VAT) values (10, 'INV-1', 5, 'Apples', 0, '2026-03-03 10:00', 'no', 400, 60)",
        "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, PRODUCTNAME, EXPENSECATID, DATERECEIVED, "
        "CREDITNOTE, TOTAL, VAT) values (11, 'CN-1', 5, 'Apples', 0, '2026-03-15 09:00', 'yes', 40, 6)",
        "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE) values "
        "(1, 5, 21, '2026-03-20', 'PAY-1')",
        "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, REFERENCE) values (1, 7, 22, 57.5, 'R1')",
    };
    // These rows carry the names and links the postings need: CLIENTTRANS ties sale 3 to client 7,
    // GOODSDEBIT ties cash book row 21 to supplier 5, and CLIENTPAYMENT ties row 22 to client 7.
    // Changing an id here means changing it in the calls below too.
    for (const QString& s : fixture) ExecSql(Sql(), s);
    // The total includes the VAT: 115 with 15 VAT gives Sales 100 and VAT Output 15 on the credit
    // side against Cash 115 on the debit side.
    Sale("OPENTABEL", 1, {2026, 3, 2}, "closed", "115", "15", {{"Cash", "115"}});
    Sale("OPENTABLETEMP", 2, {2026, 3, 5}, "closed", "230", "30", {{"Credit Card", "250"}});
    Sale("OPENTABEL", 3, {2026, 3, 10}, "closed", "57.5", "7.5", {{"Account", "57.5"}});
    // The state "credit" turns the sides round: Sales 20 and VAT 3 become debits and Cash 23 a
    // credit, though the amounts are entered as positive.
    Sale("OPENTABLETEMP", 4, {2026, 3, 12}, "credit", "23", "3", {{"Cash", "23"}});
    Sale("OPENTABLETEMP", 5, {2026, 3, 13}, "open", "99", "9", {});
    Sale("OPENTABEL", 6, {2026, 2, 27}, "closed", "46", "6", {{"Cash", "46"}});
    Sale("OPENTABEL", 7, {2026, 4, 1}, "closed", "46", "6", {{"Cash", "46"}});
    // Account 2 is the FNB Cheque row inserted above. The 115 leaves it, split into 100 of expense
    // and 15 of VAT Input.
    CashBook(20, {2026, 3, 8}, "115", "15", "credit", 33, 2, "no");
    CashBook(21, {2026, 3, 20}, "414", "0", "credit", 45, 2, "no");
    CashBook(22, {2026, 3, 25}, "57.5", "0", "debit", 56, 1, "no");
    // Only the "yes" keeps this row out of the ledger. Its date is the last day of March, so the
    // period alone would let it in.
    CashBook(23, {2026, 3, 31}, "172", "22", "debit", 2, 1, "yes");
    Commit();
    QLocale::setDefault(QLocale::c());
  }
  // The form may go only after its build has ended, because the thread works for it. The flag is
  // waited for first, with events still being handled, then the thread itself is joined. MainForm
  // is cleared before the base class takes the store down, so it does not point at a destroyed
  // form.
  void TearDown() override {
    if (Form) {
      EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->f_Build_GL_SyncThread_Running; }, 60000));
      if (Form->fLedgerBuildThread) Form->fLedgerBuildThread->wait();
      Form.reset();
    }
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  // Makes the work so far visible to other connections and opens the next transaction at once,
  // which the following statements rely on.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Gives -1 when the query returns no row, which cannot be mistaken for a real count of 0.
  int Count(const QString& sql, const QVariantList& params = {}) {
    Commit();
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }
  // The name of the heads table also picks the payments table: OPENTABEL goes with PAYMENT, the
  // other with PAYMENTTEMP. The state is stored in COMMENT, and an empty payment list leaves the
  // sale unpaid.
  void Sale(const QString& heads, int id, const QDate& day, const QString& state, const char* total, const char* vat,
            const QList<QPair<QString, QString>>& payments) {
    ExecSql(Sql(),
            "insert into " + heads +
                " (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL, TABLEVAT) values (?, ?, ?, ?, ?, ?)",
            {id, day, QDateTime(day, QTime(12, 0)), state, QString(total), QString(vat)});
    const QString pays = heads == "OPENTABEL" ? "PAYMENT" : "PAYMENTTEMP";
    for (const auto& p : payments)
      ExecSql(Sql(), "insert into " + pays + " (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, ?, ?, ?)",
              {id, p.first, p.second});
  }
  // The amount includes the VAT. "credit" is money going out of the account given as money,
  // "debit" is money coming in; account is the category it is booked against.
  void CashBook(int id, const QDate& day, const char* amount, const char* vat, const char* payment, int account,
                int money, const char* cashup) {
    ExecSql(Sql(),
            "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
            "DESCRIPTION, CASHUP) values (?, ?, ?, ?, ?, 1, ?, ?, 'Book row', ?)",
            {id, day, QString(amount), QString(vat), QString(payment), account, money, QString(cashup)});
  }
  QList<RLedgerRow> Source(const QDate& from, const QDate& to) {
    Commit();
    return ledger::SourceRows(Sql(), from, to);
  }
  QList<RLedgerRow> Stored(const QDate& from, const QDate& to) {
    Commit();
    return ledger::StoredRows(Sql(), from, to);
  }
  // BuildPeriod runs in the caller's transaction. The commit after it makes the rows permanent, so
  // a later rollback in a test cannot take them away.
  void Build(const QDate& from, const QDate& to) {
    Commit();
    ledger::BuildPeriod(Sql(), from, to);
    Commit();
  }
  // Form owns the object and MainForm only points at it, so the two must be set and cleared
  // together.
  void NewForm() {
    Form = std::make_unique<TLedgerMainForm>();
    MainForm = Form.get();
    Form->theApplocation = Home.Folder();
  }
  // Handles events while it waits and gives false after 60 seconds, so a build that hangs fails
  // the test instead of blocking it.
  bool WaitBuild() { return QTest::qWaitFor([this] { return !Form->f_Build_GL_SyncThread_Running; }, 60000); }
  // Plays the user who picks March. The cast is to a reference, so any other form turning up here
  // throws instead of being filled in silently.
  static std::function<int(platform::Form&)> PickMarch() {
    return [](platform::Form& w) {
      auto& picker = dynamic_cast<TSelectDateForm&>(w);
      picker.StartDate = QDateTime(kMar1, QTime(0, 0));
      picker.EndDate = QDateTime(kMar31, QTime(23, 59, 59));
      return platform::mrOk;
    };
  }

  std::unique_ptr<TLedgerMainForm> Form;
};

// One posting as text, for example "OPENTABEL:3 | VAT Output | C | 7.50 | Acme Ltd", so that lists
// can be sorted and a mismatch reads easily.
QString Line(const QString& key, const QString& account, const QString& dc, Currency amount, const QString& party) {
  return QStringList{key, account, dc, amount.Format(2), party}.join(" | ");
}

TEST_F(LedgerBuildTest, EachSourceRowOfTheMonthBecomesBalancedPostingsWithItsVat) {
  const QList<RLedgerRow> rows = Source(kMar1, kMar31);
  QStringList got, want;
  for (const RLedgerRow& r : rows) {
    // The amount is held twice, once in Amount and once in the column of its side, and both must
    // agree.
    EXPECT_EQ(r.Amount, r.DC == "D" ? r.Debit : r.Credit) << r.TableKey.toStdString();
    // Exactly one side is filled: a row with both, or with neither, fails.
    EXPECT_TRUE((r.Debit.IsZero()) != (r.Credit.IsZero())) << r.TableKey.toStdString();
    for (const QString& text : {r.Account, r.GLType, r.VATMain})
      EXPECT_EQ(text, text.trimmed()) << r.TableKey.toStdString() << " keeps no padding";
    got << Line(r.TableKey, r.Account, r.DC, r.Amount, r.Debtor.isEmpty() ? r.Creditor : r.Debtor);
  }
  for (const RExpected& e : kMarch)
    want << Line(e.key, e.account, e.dc, Currency::FromString(QString(e.amount)), e.party);
  // Sorting both lists leaves the order of the postings out of the check, while a missing, extra
  // or doubled posting still shows.
  got.sort();
  want.sort();
  EXPECT_EQ(got, want);

  EXPECT_TRUE(ledger::UnbalancedPostings(rows).isEmpty());
  Currency debit, credit, outputVat, inputVat, cash;
  for (const RLedgerRow& r : rows) {
    debit += r.Debit;
    credit += r.Credit;
    // VATAmount carries a sign, so a plain sum nets the credit note: 15 + 30 + 7.50 - 3 = 49.50.
    if (r.VATMain.compare("vat output", Qt::CaseInsensitive) == 0) outputVat += r.VATAmount;
    // In the same way for purchases: 60 - 6 for the supplier's invoice and credit note, plus 15 on
    // the expense, gives 69.00.
    if (r.VATMain.compare("vat input", Qt::CaseInsensitive) == 0) inputVat += r.VATAmount;
    // Debits less credits: 115 - 20 - 23 + 57.50 = 129.50. February's cash sale of 46 is not part
    // of it, so the balance checked below starts from nothing at the period's first row.
    if (r.Account == "Cash") cash += r.Debit - r.Credit;
  }
  EXPECT_EQ(debit, credit);
  // What the VAT views sum: the sales' VAT with the credit note's taken off, the invoices' and expense's.
  EXPECT_EQ(outputVat.Format(2), "49.50");
  EXPECT_EQ(inputVat.Format(2), "69.00");

  // Income and expense accounts report in the profit and loss, the rest in the balance sheet; the last
  // Cash posting of the month carries the account's balance.
  for (const RLedgerRow& r : rows) {
    const bool pl = r.Account == "Sales" || r.Account == "Purchases" || r.Account == "BANK CHARGES";
    EXPECT_EQ(r.ReportType, pl ? "PL" : "BS") << r.Account.toStdString();
    if (r.Account == "FNB Cheque") EXPECT_EQ(r.GLType, "BANK");
  }
  RLedgerRow lastCash;
  // With >= the later row in the list wins when two share a date, which matches a balance that
  // runs on in list order.
  for (const RLedgerRow& r : rows)
    if (r.Account == "Cash" && (lastCash.TXDate.isNull() || r.TXDate >= lastCash.TXDate)) lastCash = r;
  EXPECT_EQ(lastCash.TableKey, "TRANSACT:22");
  EXPECT_EQ(lastCash.Balance, cash);
  EXPECT_EQ(cash.Format(2), "129.50");
}

TEST_F(LedgerBuildTest, BuildingAPeriodReplacesItsRowsOnlyAndDeletingLeavesTheOthers) {
  // February is built first so that the March builds have neighbouring rows they could damage.
  // March is built twice: a build that added instead of replacing would leave 52 rows, not 26.
  Build(kFeb1, kFeb28);
  Build(kMar1, kMar31);
  Build(kMar1, kMar31);
  const int march = int(std::size(kMarch));
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE between ? and ?", {kMar1, kMar31}), march);
  // The single February sale of 46 gives Sales 40, VAT Output 6 and Cash 46.
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE between ? and ?", {kFeb1, kFeb28}), 3);
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_DEBIT <> 0 and GL_CREDIT <> 0"), 0);
  // The stored rows are the rows the sources give the on-the-fly ledger.
  EXPECT_EQ(Stored(kMar1, kMar31), Source(kMar1, kMar31));

  Commit();
  ledger::DeletePeriod(Sql(), kMar1, kMar31);
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE between ? and ?", {kMar1, kMar31}), 0);
  // The count above has already committed the delete, so this compares what is left for good.
  EXPECT_EQ(Stored(kFeb1, kFeb28), Source(kFeb1, kFeb28));
}

TEST_F(LedgerBuildTest, APostingThatDoesNotBalanceFailsTheBuildNamingItAndKeepsTheOldRows) {
  Build(kMar1, kMar31);
  // Paid short: its debits fall 10.00 below its credits.
  Sale("OPENTABLETEMP", 8, {2026, 3, 14}, "closed", "115", "15", {{"Cash", "105"}});
  Commit();
  try {
    // Called directly and not through Build, so that no commit follows and the failed work can
    // still be rolled back below.
    ledger::BuildPeriod(Sql(), kMar1, kMar31);
    ADD_FAILURE() << "the build went through";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().contains("OPENTABLETEMP:8")) << e.Message().toStdString();
  }
  // Must come before Count, which commits: without it, anything the failed build had already
  // changed would be made permanent.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER"), int(std::size(kMarch)));
}

TEST_F(LedgerBuildTest, TheMainFormBuildsInTheBackgroundAndRefusesACloseAndASecondBuildMeanwhile) {
  NewForm();
  {
    testsupport::ScopedDialogs dialogs;
    // The picker's March replaces the February dates passed in the call below; the checks after
    // the wait depend on this.
    dialogs->ExpectModal("TSelectDateForm", PickMarch()).ExpectMessage("This process will run in the background.");
    Form->Build_Ledger(QDateTime(kFeb1, QTime(0, 0)), QDateTime(kFeb28, QTime(0, 0)), true, false, false);
    // The flag has to be up when the call returns, since WaitBuild reads it and would otherwise
    // report the end before the build had begun.
    EXPECT_TRUE(Form->f_Build_GL_SyncThread_Running);
    // A second build asks nothing and starts nothing.
    Form->Build_Ledger(QDateTime(kFeb1, QTime(0, 0)), QDateTime(kFeb28, QTime(0, 0)), true, true, false);
    dialogs->ExpectMessage(" is busy building your ledger. Please wait.");
    // Starts as true, so only the close query itself can turn it to false.
    bool canClose = true;
    Form->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
  }
  ASSERT_TRUE(WaitBuild());
  EXPECT_EQ(Stored(kMar1, kMar31), Source(kMar1, kMar31));
  // Nothing before March shows that the dates passed in were dropped in favour of the picker's.
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE < ?", {kMar1}), 0);
  // The main form's source queries, as the on-the-fly ledger opens them, give the rows the build stored.
  QList<RLedgerRow> onTheFly;
  // The ledger is spread over three queries. The lists are compared in order, so the queries must
  // be read in this sequence to match the stored rows.
  for (ledger::TLedgerSourceQuery* q : {&Form->qGL_1_0, &Form->qGL_1_1, &Form->qGL_2}) {
    q->SetParam("Sdate", kMar1);
    q->SetParam("Edate", kMar31);
    q->Open();
    onTheFly << ledger::ReadRows(*q);
    q->Close();
  }
  EXPECT_EQ(onTheFly, Stored(kMar1, kMar31));
  // Cancelling the picker builds the dates passed in.
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; })
        .ExpectMessage("The ledger from 01/02/2026 to 28/02/2026 has been built.");
    Form->Build_Ledger(QDateTime(kFeb1, QTime(0, 0)), QDateTime(kFeb28, QTime(0, 0)), true, true, false);
    // Waiting inside the block keeps the scripted dialogs alive until the closing message has
    // come.
    ASSERT_TRUE(WaitBuild());
  }
  EXPECT_EQ(Count("select count(*) from GENERALLEDGER where GL_TXDATE between ? and ?", {kFeb1, kFeb28}), 3);
}

TEST_F(LedgerBuildTest, ABuildThatFailsHalfWayLeavesTheOldRowsAndSaysSo) {
  Build(kMar1, kMar31);
  const QList<RLedgerRow> before = Stored(kMar1, kMar31);
  // The store refuses the supplier invoice's rows, written after the sales'.
  ExecSql(Sql(), "create exception E_LEDGER_TEST 'refused'");
  // The trigger lets the sales' rows in and stops at the first row of GOODSRECIEVED:10, so the
  // build breaks with part of the period already written.
  ExecSql(Sql(),
          "create trigger LEDGER_TEST for GENERALLEDGER before insert as begin "
          "if (new.GL_TABLEKEY = 'GOODSRECIEVED:10') then exception E_LEDGER_TEST; end");
  // The trigger has to be committed before the build can meet it.
  Commit();
  NewForm();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The ledger from 01/03/2026 to 31/03/2026 was not built");
    Form->Build_Ledger(QDateTime(kMar1, QTime(0, 0)), QDateTime(kMar31, QTime(0, 0)), false, true, false);
    ASSERT_TRUE(WaitBuild());
  }
  EXPECT_EQ(Stored(kMar1, kMar31), before);
  // The error report must outlive the undoing of the build, so it cannot be lost together with the
  // ledger rows.
  EXPECT_GE(Count("select count(*) from E_REPORT where ERP_METHOD = 'Build_Ledger'"), 1);
}

// Through the loopback server: while another till holds a row of the period the build waits, the till keeps
// selling and a close is refused; a server lost under the build leaves the old rows and ends the build
// with a message, and the next build goes through.
TEST_F(LedgerBuildTest, ABuildThroughTheServerWaitsForAnotherTillAndSurvivesALostServer) {
  Build(kMar1, kMar31);
  const QList<RLedgerRow> before = Stored(kMar1, kMar31);
  // A server of the test's own can be killed and restarted below.
  auto server = MoveToPrivateServer();
  const QString path = Db->QueltoDBConnection.Database;
  auto other = testsupport::OpenTill(path);
  // The global connection is set back to the first till after the second one is opened, so the
  // form created below works on Db.
  dmDBConnection = Db.get();
  other->MainTransaction.StartTransaction();
  // Setting the column to itself changes no data but locks the row until this transaction ends.
  // The row belongs to March, so the build has to replace it and must wait.
  ExecSql(other->QueltoDBConnection.Db(), "update GENERALLEDGER set GL_DESCRIPTION = GL_DESCRIPTION where GL_TABLEKEY = ?",
          {"TRANSACT:22"});
  NewForm();
  {
    testsupport::ScopedDialogs dialogs;
    Form->Build_Ledger(QDateTime(kMar1, QTime(0, 0)), QDateTime(kMar31, QTime(0, 0)), false, true, false);
    QTest::qWait(1500);
    ASSERT_TRUE(Form->f_Build_GL_SyncThread_Running) << "waits for the other till's row";
    // The till sells meanwhile.
    Sale("OPENTABLETEMP", 9, {2026, 3, 30}, "closed", "11.5", "1.5", {{"Cash", "11.5"}});
    Commit();
    dialogs->ExpectMessage(" is busy building your ledger. Please wait.");
    bool canClose = true;
    Form->FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    // Announced before the kill, because the message comes while WaitBuild is handling events.
    dialogs->ExpectMessage("The ledger from 01/03/2026 to 31/03/2026 was not built");
    server->Kill();
    ASSERT_TRUE(WaitBuild());
  }
  // The second till is dropped before the restart, so its lock and its lost connection play no
  // part in the next build.
  other.reset();
  server->Restart();
  // The stored rows are read over a connection opened after the restart, not through Stored, which
  // uses the one that was open when the server went down.
  auto reader = testsupport::OpenTill(path);
  dmDBConnection = Db.get();
  QList<RLedgerRow> after = ledger::StoredRows(reader->QueltoDBConnection.Db(), kMar1, kMar31);
  EXPECT_EQ(after, before) << "the old rows stay whole";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("has been built.");
    // The same form builds again, so the lost build must have left it ready for another.
    Form->Build_Ledger(QDateTime(kMar1, QTime(0, 0)), QDateTime(kMar31, QTime(0, 0)), false, true, false);
    ASSERT_TRUE(WaitBuild());
  }
  after = ledger::StoredRows(reader->QueltoDBConnection.Db(), kMar1, kMar31);
  // Sale 9 of 11.50 adds Sales 10, VAT Output 1.50 and Cash 11.50, taking 26 rows to 29. It was
  // committed while the first build waited, so losing that build did not touch it.
  EXPECT_EQ(int(after.size()), int(before.size()) + 3) << "with the sale made during the lost build";
}

}  // namespace
