// The bank batch on a fixture store: the fills of a row being edited, the checks before a run, each kind
// of line posted into the books with its payment row and the bank's balance, a transfer to another bank,
// a missing supplier, a second run, a line that fails half-way, a mixed batch in one run, and the batch file.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/BankBatch.h"
#include "pos/accounting/tests/BookFixture.h"

namespace {

using namespace accounting;
using platform::Currency;

// SetUp gives this ledger account EXP_ACCID 3. That link makes a line booked on it a transfer
// between banks rather than an ordinary expense.
constexpr int kSavingsLedger = 70;  // a ledger account that stands for bank account 3
constexpr int kClient = 801;
constexpr int kSupplier = 601;      // "Alpha Foods" of the book's fixture

// Extends the book fixture with what a batch line needs: control accounts for clients and
// suppliers, a savings ledger, one client with an account, and a VAT rate. The tests build rows
// with Line, run them with Post on bank account 2, and read the result back through Balance and
// Count.
class BankBatchTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    // Written as an update-or-insert matched on the ID, so it works whether or not the base
    // fixture already holds category 56.
    ExecSql(Sql(), "update or insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) "
                   "values (56, 'CLIENTS', 'CONTROL CLIENTS', 'no', 'no') matching (EXPENSECATID)");
    ExecSql(Sql(), "update EXPENSECAT set EXPENSECAT = 'SUPPLIERS', EXPTYPE = 'CONTROL SUPPLIERS' where EXPENSECATID = 45");
    // EXP_ACCID is the only thing that ties this category to bank account 3; the transfer tests
    // depend on it.
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED, EXP_ACCID) "
                   "values (?, 'Savings', 'BANK', 'no', 'no', 3)",
            {kSavingsLedger});
    // The company is stored with blanks around it on purpose: the origins test expects "Lee Co Ann
    // Lee", which holds only if the name is trimmed.
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, COMPANY) values (?, 'Ann', 'Lee', ' Lee Co ')",
            {kClient});
    ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE) "
                   "values (-1, ?, 'Active', 'Account', 1000, 0)",
            {kClient});
    // The rate behind the VAT check on a payment: 115 including 15 percent carries 15 of VAT.
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes' where YOURKEY = 1");
    Commit();
    // With the clock held still, the dates that imported lines take from it can be compared
    // exactly. It lies in the same month as the rows that Line builds.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
  }
  void TearDown() override {
    // The fixed time is set through a static call and would outlive this test, so it is taken back
    // here.
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Builds a row that is ready to post, dated 12 March 2026 so that its effect shows up in
  // Balance. The amounts come as text and go through Currency, and the side not used is given as
  // "0". Neither the line key nor the posted mark is set.
  static RBatchRow Line(int type, const QString& subID, int account, const char* in, const char* out,
                        const QString& description = "Line", const QString& reference = "ref-1") {
    RBatchRow r;
    r.TypeID = type;
    r.SubID = subID;
    r.AccountID = account;
    r.Date = QDate(2026, 3, 12);
    r.Reference = reference;
    r.Description = description;
    r.Recieved = Currency::FromString(QString::fromLatin1(in));
    r.Payment = Currency::FromString(QString::fromLatin1(out));
    return r;
  }
  // The closing balance for March 2026 only; a line dated in another month doesn't show here. A
  // bank without a row for the month reads as "0.00", not as an error.
  QString Balance(int account) {
    return Currency::FromVariant(Scalar("select coalesce(sum(CLOSINGBALANCE), 0) from BANKRECON where TYPE = 'bank' "
                                        "and ACCID = ? and \"MONTH\" = 3 and \"YEAR\" = 2026",
                                        {account}))
        .Format(2);
  }
  // The text is put straight after "from", so callers also pass a where clause or a join along
  // with the table name.
  int Count(const QString& table) { return Scalar("select count(*) from " + table).toInt(); }
  // Posts the rows to bank account 2; the messages told.
  QStringList Post(QList<RBatchRow>& rows, int* posted = nullptr) {
    QStringList told;
    // The last argument, the callback that saves a line's mark, is left empty. The marks therefore
    // live only in the caller's rows, which is why the list is taken by reference: posting the
    // same list again must see them.
    const int n = PostBatch(rows, {2, backoffice::kHolder}, [&](const QString& m) { told << m; }, {});
    if (posted) *posted = n;
    return told;
  }
};

TEST_F(BankBatchTest, EachKindOfLineWritesItsCashBookRowItsPaymentRowAndTheBankBalance) {
  const struct {
    const char* name;
    RBatchRow row;
    const char* payment;  // the cash-book row's direction
    int method;
    const char* table;    // the payment row it adds, or none
    const char* balance;  // bank 2's March balance after it
  } cases[] = {
      {"ledger money in", Line(kBatchLedger, "-1", kBankChargesAccount, "250", "0"), "debit", 12, nullptr, "250.00"},
      {"supplier paid", Line(kBatchSupplier, "Supl601", kSuppliersAccount, "0", "100"), "credit", 14, "GOODSDEBIT",
       "150.00"},
      {"client received", Line(kBatchClient, "Cust801", kClientsAccount, "80", "0"), "debit", 12, "CLIENTPAYMENT",
       "230.00"},
      {"client refunded", Line(kBatchClient, "Cust801", kClientsAccount, "0", "30"), "credit", 14, "CLIENTPAYMENT",
       "200.00"},
  };
  // The cases build on each other in one store, so their order matters: 250 in, 100 out leaves
  // 150, 80 in makes 230, 30 out leaves 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int transacts = Count("TRANSACT"), goods = Count("GOODSDEBIT"), clientPays = Count("CLIENTPAYMENT");
    QList<RBatchRow> rows{c.row};
    // The case's name becomes the description, which is how the new cash-book row is found again
    // below.
    rows[0].Description = c.name;
    int posted = 0;
    EXPECT_EQ(Post(rows, &posted), QStringList());
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(rows[0].PaymentPosted.isValid());
    // Stops the test here on a mismatch, because the checks that follow read the row this line
    // should have added.
    ASSERT_EQ(Count("TRANSACT"), transacts + 1);
    const int id = Scalar("select max(TRANSACTID) from TRANSACT where DESCRIPTION = ?", {c.name}).toInt();
    // One joined string compares direction, method, bank, ledger account and date together. Money
    // in is a debit with method 12, money out a credit with method 14, and the date is the line's
    // own, not the clock's.
    EXPECT_EQ(Scalar("select PAYMENT || '|' || METHODID || '|' || ACCID || '|' || EXPENSECATID || '|' || T_DATE "
                     "from TRANSACT where TRANSACTID = ?",
                     {id})
                  .toString(),
              QString("%1|%2|2|%3|2026-03-12").arg(c.payment).arg(c.method).arg(*c.row.AccountID));
    EXPECT_EQ(Count("GOODSDEBIT"), goods + (c.table == QLatin1String("GOODSDEBIT") ? 1 : 0));
    EXPECT_EQ(Count("CLIENTPAYMENT"), clientPays + (c.table == QLatin1String("CLIENTPAYMENT") ? 1 : 0));
    if (c.table == QLatin1String("GOODSDEBIT"))
      EXPECT_EQ(Scalar("select SUPPLIERID || '|' || REFERENCE || '|' || ORIGIN from GOODSDEBIT where TRANSACTID = ?",
                       {id}).toString(), "601|ref-1|pos");
    // Unlike the supplier's row, which keeps "ref-1", the client's payment holds the reference in
    // capitals. Its amount has no sign, so a refund of 30 reads 30.0000 and only the cash-book row
    // tells the direction.
    if (c.table == QLatin1String("CLIENTPAYMENT"))
      EXPECT_EQ(Scalar("select CLIENTID || '|' || REFERENCE || '|' || AMOUNT || '|' || REASON from CLIENTPAYMENT "
                       "where TRANSACTID = ?",
                       {id}).toString(),
                QString("801|REF-1|%1|%2").arg(c.payment == QLatin1String("debit") ? "80.0000" : "30.0000", c.name));
    EXPECT_EQ(Balance(2), c.balance);
  }
}

TEST_F(BankBatchTest, ALedgerLineOnAnotherBanksAccountMovesBothBalancesOppositeWays) {
  // 400 paid out of bank 2 on the savings ledger: bank 2 falls to -400 and bank 3, found through
  // the ledger's EXP_ACCID, rises to 400.
  QList<RBatchRow> rows{Line(kBatchLedger, "-1", kSavingsLedger, "0", "400", "To savings")};
  EXPECT_EQ(Post(rows), QStringList());
  EXPECT_EQ(Balance(2), "-400.00");
  EXPECT_EQ(Balance(3), "400.00");
}

TEST_F(BankBatchTest, AMissingSupplierIsToldAndTheLaterLinesStillPost) {
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (602, 'Gone Ltd')");
  Commit();
  const RBatchOrigin gone{"Supl602", "Supl", "Gone Ltd"};
  RBatchRow chosen;
  // Fills the row as choosing the origin on screen would. The date passed as today is what an
  // undated row receives, here 12 March.
  CheckBatchRow(chosen, TBatchColumn::Origin, &gone, QDate(2026, 3, 12), {});
  chosen.Payment = 75;
  // The supplier goes away between the choice and the run, so the row itself is complete and only
  // the lookup while posting can fail.
  ExecSql(Sql(), "delete from SUPPLIER where SUPPLIERID = 602");
  Commit();
  QList<RBatchRow> rows{chosen, Line(kBatchLedger, "-1", kBankChargesAccount, "0", "5", "Fees")};
  const int before = Count("TRANSACT");
  int posted = 0;
  EXPECT_EQ(Post(rows, &posted), QStringList({"Supplier could not be found!"}));
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(rows[0].PaymentPosted.isValid());
  EXPECT_TRUE(rows[1].PaymentPosted.isValid());
  EXPECT_EQ(Count("TRANSACT"), before + 1);
  // Only the fee of 5 counts. Had the missing supplier's 75 been booked as well, this would read
  // -80.00.
  EXPECT_EQ(Balance(2), "-5.00");
}

TEST_F(BankBatchTest, ASecondRunOfTheSavedBatchPostsNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath("BankBatch.json");
  QList<RBatchRow> rows{Line(kBatchLedger, "-1", kBankChargesAccount, "0", "20"),
                        Line(kBatchSupplier, "Supl601", kSuppliersAccount, "0", "60")};
  // Lines are on file with their keys before a run, as the tab and the import leave them.
  KeyBatchLines(rows);
  // The file has to exist before the run, since the callback below marks single lines in it by
  // their index.
  SaveBatch(path, rows);
  // Called with the index of a posted line; it records just that line's mark instead of writing
  // the whole batch again.
  const auto save = [&](const QList<RBatchRow>& r, int i) { MarkBatchLinePosted(path, i, r[i].PaymentPosted); };
  EXPECT_EQ(PostBatch(rows, {2, backoffice::kHolder}, {}, save), 2);
  const int transacts = Count("TRANSACT");
  // What a restart reads back carries the marks.
  QList<RBatchRow> again = LoadBatch(path);
  EXPECT_EQ(again, rows);
  EXPECT_EQ(PostBatch(again, {2, backoffice::kHolder}, {}, save), 0);
  EXPECT_EQ(Count("TRANSACT"), transacts);
  // 20 and 60 paid out once. A second posting would have doubled this to -160.00.
  EXPECT_EQ(Balance(2), "-80.00");
  // Saved whole, the marks are in the rows themselves.
  SaveBatch(path, again);
  // Marks set one by one are kept in a file beside the batch; saving the whole batch has to remove
  // it, as the rows then carry the marks.
  EXPECT_FALSE(QFile::exists(path + ".posted"));
  EXPECT_EQ(LoadBatch(path), rows);
}

TEST_F(BankBatchTest, ALineThatFailsHalfWayWritesNothingAndStaysUnmarked) {
  // The supplier payment's row is refused after its cash-book row was written.
  ExecSql(Sql(), "create exception E_BATCH_REFUSED 'refused by the test'");
  // Firebird carries out schema changes at commit, so the exception is committed before the
  // trigger that refers to it is created.
  Commit();
  // Refuses only the reference "FAIL". Changing that one field on the row is thus enough to let
  // the line through later.
  ExecSql(Sql(), "create trigger T_BATCH_REFUSED for GOODSDEBIT before insert as begin "
                 "if (new.REFERENCE = 'FAIL') then exception E_BATCH_REFUSED; end");
  Commit();
  QList<RBatchRow> rows{Line(kBatchSupplier, "Supl601", kSuppliersAccount, "0", "60", "Paid", "FAIL"),
                        Line(kBatchLedger, "-1", kBankChargesAccount, "10", "0")};
  const int transacts = Count("TRANSACT");
  const QStringList told = Post(rows);
  // One message for the refused line and none for the ledger line after it.
  ASSERT_EQ(told.size(), 1);
  EXPECT_FALSE(rows[0].PaymentPosted.isValid());
  EXPECT_TRUE(rows[1].PaymentPosted.isValid());
  EXPECT_EQ(Count("TRANSACT"), transacts + 1) << "the failed line's cash-book row stayed";
  EXPECT_EQ(Count("GOODSDEBIT where REFERENCE = 'FAIL'"), 0);
  EXPECT_EQ(Count("BANKBATCHLINE where BBL_KEY = '" + rows[0].LineKey + "'"), 0) << "no key without its postings";
  // Just the 10 received; the 60 of the refused line must have been undone in the balance too, not
  // only in the cash book.
  EXPECT_EQ(Balance(2), "10.00");
  // Mended, the same batch posts just the line that failed.
  rows[0].Reference = "OK";
  EXPECT_EQ(Post(rows), QStringList());
  // The ledger line is already marked and isn't booked twice: one row from the first run and one
  // from this. The balance goes from 10 to -50 with the 60 paid.
  EXPECT_EQ(Count("TRANSACT"), transacts + 2);
  EXPECT_EQ(Balance(2), "-50.00");
}

TEST_F(BankBatchTest, ABatchOfMixedLinesInOneRunLeavesTheBalancesEqualToItsCashBookRows) {
  // Lines that go in and lines undone alone share the run's transactions: every balance must still be the
  // sum of the cash-book rows that stayed, and every key stand for one of them.
  ExecSql(Sql(), "create exception E_BATCH_REFUSED 'refused by the test'");
  Commit();
  ExecSql(Sql(), "create trigger T_BATCH_REFUSED for GOODSDEBIT before insert as begin "
                 "if (new.REFERENCE = 'FAIL') then exception E_BATCH_REFUSED; end");
  Commit();
  // Moves a copy of a line to 2 April, so that the run switches between two months' balances.
  const auto april = [](RBatchRow r) {
    r.Date = QDate(2026, 4, 2);
    return r;
  };
  // Rows 1 and 3 must fail, the first by the trigger and the second for want of supplier 999. The
  // rest give March 250 - 40 - 5 = 205 and April 80 - 25 = 55 on bank 2, and 40 on bank 3.
  QList<RBatchRow> rows{Line(kBatchLedger, "-1", kBankChargesAccount, "250", "0"),
                        Line(kBatchSupplier, "Supl601", kSuppliersAccount, "0", "60", "Paid", "FAIL"),
                        april(Line(kBatchClient, "Cust801", kClientsAccount, "80", "0")),
                        Line(kBatchSupplier, "Supl999", kSuppliersAccount, "0", "15"),
                        Line(kBatchLedger, "-1", kSavingsLedger, "0", "40", "To savings"),
                        april(Line(kBatchSupplier, "Supl601", kSuppliersAccount, "0", "25")),
                        Line(kBatchLedger, "-1", kBankChargesAccount, "0", "5", "Fees")};
  // Each month's balance of bank 2 less its cash-book rows, as the fixture leaves them.
  const auto drift = [this] {
    QStringList months;
    // The range ends on the month's last day, reached by going one month on and one day back: for
    // April, 1 May less a day is 30 April.
    for (int month : {3, 4})
      months << Currency::FromVariant(
                    Scalar("select coalesce((select sum(CLOSINGBALANCE) from BANKRECON where TYPE = 'bank' and ACCID = 2 "
                           "and \"MONTH\" = ? and \"YEAR\" = 2026), 0) - (select coalesce(sum(iif(PAYMENT = 'debit', "
                           "AMOUNT, -AMOUNT)), 0) from TRANSACT where ACCID = 2 and T_DATE between ? and ?) from RDB$DATABASE",
                           {month, QDate(2026, month, 1), QDate(2026, month, 1).addMonths(1).addDays(-1)}))
                    .Format(2);
    return months.join('|');
  };
  // Taken before the run, as the measure for both later comparisons.
  const QString drifted = drift();
  int posted = 0;
  EXPECT_EQ(Post(rows, &posted).size(), 2) << "the refused payment and the missing supplier";
  EXPECT_EQ(posted, 5);
  for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].PaymentPosted.isValid(), i != 1 && i != 3) << i;
  EXPECT_EQ(Balance(2), "205.00");
  EXPECT_EQ(Balance(3), "40.00");
  // One balance row for each of the two months: lines of the same month add to one row, even with
  // an April line and failed lines between them.
  EXPECT_EQ(Scalar("select count(*) from BANKRECON where TYPE = 'bank' and ACCID = 2 and \"YEAR\" = 2026 and "
                   "\"MONTH\" in (3, 4)").toInt(), 2);
  EXPECT_EQ(drift(), drifted) << "each month's balance of the bank moved by its new cash-book rows";
  // The join counts keys whose cash-book row exists, the next check counts all keys. Both being 5
  // means that no key was left behind by an undone line. The transfer has one key although it
  // moves two banks.
  EXPECT_EQ(Count("BANKBATCHLINE b join TRANSACT t on t.TRANSACTID = b.BBL_TRANSACTID"), 5);
  EXPECT_EQ(Count("BANKBATCHLINE"), 5);
  // Run again, only the mended line goes in.
  rows[1].Reference = "OK";
  // The line with supplier 999 is still unmarked, so it is tried and told again, while the five
  // posted ones are passed over. The mended 60 takes March from 205 to 145.
  EXPECT_EQ(Post(rows, &posted), QStringList({"Supplier could not be found!"}));
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(Balance(2), "145.00");
  EXPECT_EQ(drift(), drifted);
  EXPECT_EQ(Count("BANKBATCHLINE"), 6);
}

TEST_F(BankBatchTest, LeavingAColumnFillsTheRowAsTheBookkeeperExpects) {
  const QDate today(2026, 3, 20);
  const RBatchOrigin client{"Cust801", "Cust", "Lee Co Ann Lee"}, supplier{"Supl601", "Supl", "Alpha Foods"};
  // An untyped row left at its date becomes a bank charge.
  RBatchRow untyped;
  untyped.Date = QDate(2026, 3, 3);
  // No origin and no VAT function are passed; the row has no amount yet.
  CheckBatchRow(untyped, TBatchColumn::Date, nullptr, today, {});
  EXPECT_EQ(untyped.TypeID, kBatchLedger);
  EXPECT_EQ(untyped.AccountID, kBankChargesAccount);
  EXPECT_EQ(untyped.Description, "Bank charges");
  // A client keeps a typed description; otherwise it says whom the money came from.
  RBatchRow typed, blank;
  typed.Description = "Deposit for May";
  CheckBatchRow(typed, TBatchColumn::Origin, &client, today, {});
  CheckBatchRow(blank, TBatchColumn::Origin, &client, today, {});
  EXPECT_EQ(typed.Description, "Deposit for May");
  EXPECT_EQ(blank.Description, "Receive payment from Lee Co Ann Lee - Cust");
  EXPECT_EQ(blank.TypeID, kBatchClient);
  EXPECT_EQ(blank.AccountID, kClientsAccount);
  EXPECT_EQ(blank.Date, today);
  RBatchRow paid;
  CheckBatchRow(paid, TBatchColumn::Origin, &supplier, today, {});
  EXPECT_EQ(paid.Description, "Make payment to Alpha Foods - Supl");
  EXPECT_EQ(paid.AccountID, kSuppliersAccount);
  EXPECT_EQ(GetSubIDNumber(paid.SubID), 601);
  // Choosing "GL" books to bank charges without an origin.
  paid.TypeID = kBatchLedger;
  CheckBatchRow(paid, TBatchColumn::Type, nullptr, today, {});
  EXPECT_EQ(paid.AccountID, kBankChargesAccount);
  EXPECT_EQ(paid.SubID, "-1");
  // The amount's VAT follows the account; money both in and out is refused.
  RBatchRow charge = untyped;
  // The amount includes VAT: at 15 percent, 115 * 15 / 115 gives the 15 expected below.
  charge.Payment = 115;
  const auto vat = [this](int account, Currency amount) { return ExpenseCatVAT(Sql(), account, amount); };
  EXPECT_EQ(CheckBatchRow(charge, TBatchColumn::Payment, nullptr, today, vat), "");
  EXPECT_EQ(charge.VAT, Currency(15));
  // The payment of 115 is still on the row, so this puts an amount on both sides.
  charge.Recieved = 10;
  EXPECT_EQ(CheckBatchRow(charge, TBatchColumn::Recieved, nullptr, today, vat),
            "A line is either Recieved or Payment, not both");
}

TEST_F(BankBatchTest, TheRunStopsAtTheFirstRowThatCannotPost) {
  const RBatchRow good = Line(kBatchLedger, "-1", kBankChargesAccount, "0", "5");
  // Each case spoils one thing in an otherwise valid row, so the reason given can only come from
  // that.
  const struct {
    const char* name;
    std::function<void(RBatchRow&)> spoil;
    const char* reason;
  } cases[] = {
      {"no date", [](RBatchRow& r) { r.Date = {}; }, "Set a date for your batch transaction"},
      {"no type", [](RBatchRow& r) { r.TypeID.reset(); },
       "Type is required - Cust, Supl or GL. Try re-selecting a transaction origin or set your date"},
      {"supplier without origin", [](RBatchRow& r) { r.TypeID = kBatchSupplier; r.SubID = "-1"; }, "Select and Supplier"},
      {"no account", [](RBatchRow& r) { r.AccountID.reset(); }, "Select an Account"},
      {"blank description", [](RBatchRow& r) { r.Description = "  "; }, "A Description is required"},
      {"no amount", [](RBatchRow& r) { r.Payment = 0; }, "Enter a transaction amount"},
      {"in and out", [](RBatchRow& r) { r.Recieved = 3; }, "A line is either Recieved or Payment, not both"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QList<RBatchRow> rows{good, good, good};
    // Two rows get the same fault, so an index of 1 shows that the check stops at the first and
    // doesn't go on to the last.
    c.spoil(rows[1]);
    c.spoil(rows[2]);
    // Neither of the values the check can leave here, a row's index or -1 for a good batch, equals
    // -2, so an index that was never written would be noticed.
    int bad = -2;
    EXPECT_EQ(CheckBatch(rows, bad), QString("Please fix the errors in your batch\n") + c.reason);
    EXPECT_EQ(bad, 1);
  }
  QList<RBatchRow> fine{good};
  int bad = -2;
  EXPECT_EQ(CheckBatch(fine, bad), "");
  EXPECT_EQ(bad, -1);
}

TEST_F(BankBatchTest, StatementAmountsAndTheBatchFile) {
  const QDateTime now = platform::Clock::Now();
  // A fixed locale keeps the reading of points and commas independent of the machine the test runs
  // on.
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  QList<RBatchRow> rows;
  const struct {
    const char* amount;
    const char* received;
    const char* payment;
    const char* error;
  } amounts[] = {
      {"-250.00", "0", "250", ""}, {"250.00", "250", "0", ""}, {"0", "0", "0", ""}, {"", "0", "0", ""},
      {"12,50x", "0", "0", "Amount is not in the correct format: 12,50x"},
  };
  for (const auto& a : amounts) {
    SCOPED_TRACE(a.amount);
    // The sign chooses the side: -250.00 becomes a payment of 250, 250.00 a receipt. Zero and
    // empty text are accepted as no amount, while unreadable text gives an error and leaves both
    // sides at 0.
    EXPECT_EQ(ImportBatchData(rows, "CARD", "R1", "", a.amount, "", english, now), a.error);
    EXPECT_EQ(rows.last().Recieved, Currency::FromString(QString::fromLatin1(a.received)));
    EXPECT_EQ(rows.last().Payment, Currency::FromString(QString::fromLatin1(a.payment)));
    EXPECT_EQ(rows.last().TypeID, kBatchLedger);
    EXPECT_EQ(rows.last().AccountID, kBankChargesAccount);
    EXPECT_EQ(rows.last().Date, now.date());
  }
  EXPECT_EQ(BatchTotals(rows).Received, Currency(250));
  EXPECT_EQ(BatchTotals(rows).Payment, Currency(250));

  QTemporaryDir dir;
  const QString path = dir.filePath("BankBatch.json");
  // Values that are easily lost in a file: a time stamp, an account that isn't set, and quotation
  // marks inside a text.
  rows[0].PaymentPosted = now;
  rows[1].AccountID.reset();
  rows[2].Notes = "a \"quoted\" note";
  SaveBatch(path, rows);
  // The file holds bank details, so neither the group nor others may read it.
  EXPECT_EQ(QFile(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
  EXPECT_EQ(LoadBatch(path), rows);
  // An empty batch takes the file away; a damaged one reads as empty.
  SaveBatch(path, {});
  EXPECT_FALSE(QFile::exists(path));
  QFile broken(path);
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Cut off in the middle of a row, so it isn't valid JSON.
  broken.write("{\"fields\": [\"ID\"], \"rows\": [[1");
  broken.close();
  EXPECT_TRUE(LoadBatch(path).isEmpty());
  EXPECT_TRUE(BatchFilePath().startsWith(platform::UserDataFolder()));
}

TEST_F(BankBatchTest, TheOriginsListClientsAndSuppliersByTypeThenName) {
  const QList<RBatchOrigin> origins = LoadBatchOrigins(Sql());
  ASSERT_FALSE(origins.isEmpty());
  EXPECT_EQ(origins.first().SubType, "Cust");
  // Client and supplier IDs are separate number ranges; the "Cust" or "Supl" in front of the
  // number tells which one is meant.
  EXPECT_EQ(OriginText(origins, "Cust801"), "Lee Co Ann Lee - Cust");
  EXPECT_EQ(OriginText(origins, "Supl601"), "Alpha Foods - Supl");
  EXPECT_EQ(origins.last().SubType, "Supl");
}

}  // namespace
