// Drawer movements on a real store database: the rows each kind of booking leaves, the category and
// supplier rows a booking adds, what the cash-up reads back from them, a zero amount, a booking that
// fails half way, and the pay-out slip.
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <atomic>

#include "platform/Clock.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace cashup;
using platform::Currency;

// Amounts are written as text, so a figure such as 49.98 never starts out as a binary
// floating-point number.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
// The fixed moment behind the date checks: the day in T_DATE and PETTYDATE, the full time in
// T_DATE_TS, month 3 of 2026 in BANKRECON, and the time printed on the slip.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30));

// Runs the bookings against a store database with the clock held at kNow. Tests either call
// BookDrawerMovement inside a transaction they control, or SetCashFrom_Drawer, which returns the
// new TRANSACTID, or -1 when there is nothing to book.
class DrawerMovementsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    Commit();
  }
  void TearDown() override {
    // The fixed time is global state, so it is released here or it would carry over into tests
    // that run later in the same process.
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Fills in what every booking needs and leaves invoice number, account, VAT, category and
  // company at their defaults, so a test sets only the field it is about. "credit" is money paid
  // out and "debit" money received; method 1 is cash.
  static RDrawerMovement Movement(const char* amount, const char* direction, int drawer, int method,
                                  const char* description) {
    RDrawerMovement m;
    m.Amount = M(amount);
    m.CreditDebit = direction;
    m.CashDrawer = drawer;
    m.PaymentType = method;
    m.Description = description;
    m.UserID = backoffice::kHolder;
    return m;
  }
  // Reads back the expected cash of one drawer for the whole fixed day through the real cash-up
  // computation. Callers compare two results, so cash that was already in the figures does not
  // matter.
  Currency CashOfDrawer(int drawer) {
    RCashupSelection sel;
    sel.StartDate = QDateTime(kNow.date(), QTime(0, 0));
    sel.EndDate = QDateTime(kNow.date(), QTime(23, 59, 59));
    sel.Time_Flag = true;
    sel.Drawer = drawer;
    // The name must not be empty, because updateTotals throws ENoDrawer without one. The drawer
    // itself is picked by its number.
    sel.DrawerName = "CDrawer";
    RCashupFigures f;
    Db->MainTransaction.StartTransaction();
    TCashupTotals(Sql(), RCashupSettings{}).updateTotals(sel, f);
    return f.ExpectedCash;
  }
};

// Books six movements in one transaction and reads both rows of each back through the returned
// TransactID. The balances at the end are sums over all six, so adding or changing a case changes
// them too.
TEST_F(DrawerMovementsTest, EachBookingLeavesItsTransactionAndPettyCashRow) {
  struct Case {
    RDrawerMovement m;
    const char* description;
    int accid;
    const char* fromDrawer;
    const char* invno;
    const char* vat;
  };
  // The spaces around this text must be gone from the stored description, while the "Payout 3: "
  // prefix is added in front.
  RDrawerMovement supplierCash = Movement("120.00", "credit", 3, 1, "  To: Acme, ref: 77 ");
  RDrawerMovement supplierCheque = Movement("80.00", "credit", 3, 3, "To: Acme, ref: 78");
  RDrawerMovement received = Movement("15.00", "debit", 3, 1, "From: Acme, ref: 79");
  // A cash back is two movements with one invoice number: 200 leaves the drawer as cash and the
  // same 200 comes in by card.
  RDrawerMovement cashBackCash = Movement("200.00", "credit", 2, 1, "cash back");
  cashBackCash.InvoiceNo = "CB-9";
  RDrawerMovement cashBackCard = Movement("200.00", "debit", 2, 2, "cash back");
  cashBackCard.InvoiceNo = "CB-9";
  // The card side goes to account 4. The other cases name no account and land on account 1.
  cashBackCard.ACCID = 4;
  // The amount includes its VAT: at 15% the tax in 115.00 is 115 x 15 / 115 = 15.00. Cases that do
  // not ask for VAT store 0.00.
  RDrawerMovement withVat = Movement("115.00", "credit", 1, 1, "Cleaning");
  withVat.VAT = "yes";
  const Case cases[] = {
      {supplierCash, "Payout 3: To: Acme, ref: 77", 1, "yes", "OUT 3:", "0.00"},
      {supplierCheque, "Payout 3: To: Acme, ref: 78", 1, "no", "OUT 3:", "0.00"},
      {received, "Receive 3: From: Acme, ref: 79", 1, "yes", "IN 3:", "0.00"},
      {cashBackCash, "Payout 2: cash back", 1, "yes", "OUT 2:CB-9", "0.00"},
      {cashBackCard, "Receive 2: cash back", 4, "no", "IN 2:CB-9", "0.00"},
      {withVat, "Payout 1: Cleaning", 1, "yes", "OUT 1:", "15.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const RBookedMovement booked = BookDrawerMovement(Sql(), c.m, "Corner Shop", 15);
    ASSERT_GT(booked.TransactID, 0);
    EXPECT_EQ(booked.Description, c.description);
    // The inner join returns a row only if the booking points at an existing category; with no
    // category given that is FROM CASH DRAWER.
    QSqlQuery t = ExecSql(Sql(),
                          "select t.AMOUNT, t.VAT, t.PAYMENT, t.METHODID, t.ACCID, t.DESCRIPTION, t.ORIGIN, t.CASHUP, "
                          "t.VIAPOS, t.TENDERPAYMENT, t.CREGNAMEID, t.T_DATE, t.T_DATE_TS, t.USERID, t.UNIQUEID, "
                          "c.EXPENSECAT from TRANSACT t join EXPENSECAT c on c.EXPENSECATID = t.EXPENSECATID "
                          "where t.TRANSACTID = ?",
                          {booked.TransactID});
    ASSERT_TRUE(t.next());
    // The amount is stored positive in both directions; PAYMENT tells money out from money in.
    EXPECT_EQ(Currency::FromVariant(t.value(0)), c.m.Amount);
    EXPECT_EQ(Currency::FromVariant(t.value(1)).Format(2), c.vat);
    EXPECT_EQ(t.value(2).toString(), c.m.CreditDebit);
    EXPECT_EQ(t.value(3).toInt(), c.m.PaymentType);
    EXPECT_EQ(t.value(4).toInt(), c.accid);
    EXPECT_EQ(t.value(5).toString(), c.description);
    EXPECT_EQ(t.value(6).toString(), "pos");
    EXPECT_EQ(t.value(7).toString(), "no");
    EXPECT_TRUE(t.value(8).toBool());
    EXPECT_TRUE(t.value(9).toBool());
    EXPECT_EQ(t.value(10).toInt(), c.m.CashDrawer);
    EXPECT_EQ(t.value(11).toDate(), kNow.date());
    EXPECT_EQ(t.value(12).toDateTime(), kNow);
    EXPECT_EQ(t.value(13).toInt(), backoffice::kHolder);
    EXPECT_TRUE(t.value(14).toString().startsWith('{'));
    EXPECT_EQ(t.value(15).toString(), "FROM CASH DRAWER");
    QSqlQuery p = ExecSql(Sql(),
                          "select p.DESCRIPTION, p.AMOUNT, p.VAT, p.MONEYFROMDRAW, p.INVNO, p.CREGNAMEID, p.FIXEDE, "
                          "s.SUPPLIER, p.PETTYDATE from PETICASH p join EXPENSESUPP s on s.EXPENSESUPPID = p.SUPPLIERID "
                          "where p.TRANSACTID = ?",
                          {booked.TransactID});
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toString(), c.description);
    EXPECT_EQ(Currency::FromVariant(p.value(1)), c.m.Amount);
    EXPECT_EQ(Currency::FromVariant(p.value(2)).Format(2), c.vat);
    // Only the cash method marks the money as coming from the drawer. The cheque and the card
    // movement say "no" although they carry a drawer number.
    EXPECT_EQ(p.value(3).toString(), c.fromDrawer);
    // The reference is the direction, the drawer and a colon, followed by the invoice number if
    // there is one: "OUT 2:CB-9", or just "OUT 3:".
    EXPECT_EQ(p.value(4).toString(), c.invno);
    EXPECT_EQ(p.value(5).toInt(), c.m.CashDrawer);
    EXPECT_EQ(p.value(6).toString(), "no");
    EXPECT_EQ(p.value(7).toString(), "Corner Shop");
    EXPECT_EQ(p.value(8).toDate(), kNow.date());
  }
  // One supplier row for the company however often it is booked, and the cash account moved by the cash.
  EXPECT_EQ(Scalar("select count(*) from EXPENSESUPP where SUPPLIER = 'Corner Shop'").toInt(), 1);
  // Account 1 ends at -120 - 80 + 15 - 200 - 115 = -500. The cheque's 80 counts as well, because
  // the balance follows the account and not the MONEYFROMDRAW mark.
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and \"MONTH\" = 3 "
                                         "and \"YEAR\" = 2026 and ACCID = 1")),
            M("-120") - M("80") + M("15") - M("200") - M("115"));
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'bank' and ACCID = 4")),
            M("200"));
}

// Two tills paying out of the cash at the same moment: the second waits for the first and then books on top
// of it, instead of failing as a conflict once the first commits.
TEST_F(DrawerMovementsTest, TwoTillsPayingOutAtOnceBothBook) {
  // Committed first, so that both tills then update an existing balance row and meet on its lock,
  // rather than each adding a row.
  BookDrawerMovement(Sql(), Movement("10.00", "credit", 1, 1, "first"), "Corner Shop", 15);  // the month's row
  Commit();
  Db->MainTransaction.StartTransaction();
  // Left uncommitted on purpose: the open transaction holds the balance row while the other till
  // tries to change it.
  BookDrawerMovement(Sql(), Movement("20.00", "credit", 1, 1, "till one"), "Corner Shop", 15);
  // Atomic because it is read while the thread still runs. The error text is a plain string and
  // may be read only after the join.
  std::atomic<bool> booked{false};
  std::string error;
  std::thread other([&, path = DbPath] {
    try {
      TFDConnection c("till_two");
      c.Database = path;
      // With a snapshot transaction Firebird would reject the update of a row that another
      // transaction changed and committed in the meantime.
      c.ReadCommitted = true;  // as the till's own connection
      c.Open();
      TFDTransaction t(c);
      t.StartTransaction();
      BookDrawerMovement(c.Db(), Movement("30.00", "credit", 2, 1, "till two"), "Corner Shop", 15);
      t.Commit();
    } catch (const std::exception& e) {
      error = e.what();
    }
    // Set after a failure too, so a till that gives up early also shows up in the check below.
    booked = true;
  });
  // Half a second lets the thread connect and reach the locked row. The check after it must not be
  // an ASSERT: returning from the test with the thread unjoined would end the whole process.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(booked) << "till two did not wait for till one";
  // This commit releases the row and must come before the join, otherwise each side would wait for
  // the other.
  Commit();
  other.join();
  EXPECT_EQ(error, "");
  // A new transaction, so that the reads below include what the other till committed: -10 - 20 -
  // 30 = -60, with three petty-cash rows.
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Currency::FromVariant(Scalar("select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and ACCID = 1")),
            M("-60"));
  EXPECT_EQ(Scalar("select count(*) from PETICASH").toInt(), 3);
}

TEST_F(DrawerMovementsTest, CashUpSeesTheDrawersCashMovements) {
  const Currency before = CashOfDrawer(2);
  ASSERT_GT(SetCashFrom_Drawer(Movement("200.00", "credit", 2, 1, "cash back")), 0);
  // The card half of the cash back puts nothing in the drawer, so after both halves the expected
  // cash is down by the full 200. The 30 received in cash next brings the difference to -170.
  ASSERT_GT(SetCashFrom_Drawer(Movement("200.00", "debit", 2, 2, "cash back")), 0);
  EXPECT_EQ(CashOfDrawer(2), before - M("200"));
  ASSERT_GT(SetCashFrom_Drawer(Movement("30.00", "debit", 2, 1, "From: Acme, ref: 1")), 0);
  EXPECT_EQ(CashOfDrawer(2), before - M("170"));
  // Another drawer's movement is not this drawer's cash.
  ASSERT_GT(SetCashFrom_Drawer(Movement("99.00", "credit", 1, 1, "Milk")), 0);
  EXPECT_EQ(CashOfDrawer(2), before - M("170"));
}

TEST_F(DrawerMovementsTest, MissingCategoryAndSupplierAreAddedWithTheirTypes) {
  // Removed so that the first case has to create the default category itself instead of finding
  // it.
  ExecSql(Sql(), "delete from EXPENSECAT where EXPENSECAT = 'FROM CASH DRAWER'");
  Commit();
  struct Case {
    const char* category;
    const char* stored;
    const char* type;
  };
  // The order matters. An empty category falls back to the default, VOUCHER LOAD gets its own type
  // and any other new name becomes an EXPENSE. The last case must find the Petrol row of the one
  // before it despite the lower case, and keep its spelling.
  const Case cases[] = {{"", "FROM CASH DRAWER", "CASH FLOW"},
                        {"VOUCHER LOAD", "VOUCHER LOAD", "CURRENT LIABILITIES"},
                        {"Petrol", "Petrol", "EXPENSE"},
                        {"petrol", "Petrol", "EXPENSE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    RDrawerMovement m = Movement("10.00", "credit", 1, 1, "x");
    m.Category = c.category;
    // A company named in the movement becomes the supplier. All four bookings use the same one, so
    // a single supplier row is expected at the end.
    m.Company = "Fuel Co";
    const int id = SetCashFrom_Drawer(m);
    ASSERT_GT(id, 0);
    QSqlQuery q = ExecSql(Sql(),
                          "select c.EXPENSECAT, c.EXPTYPE, c.VAT, c.FIXED, c.EXP_ACCID from TRANSACT t join EXPENSECAT c "
                          "on c.EXPENSECATID = t.EXPENSECATID where t.TRANSACTID = ?",
                          {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), c.stored);
    EXPECT_EQ(q.value(1).toString(), c.type);
    EXPECT_EQ(q.value(2).toString(), "yes");
    EXPECT_EQ(q.value(3).toString(), "no");
    EXPECT_EQ(q.value(4).toInt(), -1);
  }
  EXPECT_EQ(Scalar("select count(*) from EXPENSECAT where upper(EXPENSECAT) = 'PETROL'").toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from EXPENSESUPP where SUPPLIER = 'Fuel Co'").toInt(), 1);
}

TEST_F(DrawerMovementsTest, NothingIsBookedForZeroOrHalfWay) {
  // One sum over the three tables a booking writes to, so a row left behind in any of them changes
  // the result.
  const auto rows = [this] {
    return Scalar("select count(*) from TRANSACT").toInt() + Scalar("select count(*) from PETICASH").toInt() +
           Scalar("select count(*) from BANKRECON").toInt();
  };
  const int before = rows();
  // A zero amount is no error: the call returns -1 and writes nothing.
  EXPECT_EQ(SetCashFrom_Drawer(Movement("0", "credit", 1, 1, "nothing")), -1);
  EXPECT_EQ(rows(), before);
  // The petty-cash row cannot be written: the account transaction and the balance go with it.
  RDrawerMovement tooLong = Movement("10.00", "credit", 1, 1, "x");
  // Behind the "OUT 1:" prefix this makes a reference of 46 characters, more than the petty-cash
  // row can take. The unchanged count afterwards shows that the failure is thrown to the caller
  // and leaves no partial booking.
  tooLong.InvoiceNo = QString(40, 'R');
  EXPECT_THROW(SetCashFrom_Drawer(tooLong), platform::Exception);
  EXPECT_EQ(rows(), before);
}

// The pay-out slip as it prints, read back from its PDF.
TEST_F(DrawerMovementsTest, AClientsReceiptOnATillWithoutPrintersIsOfferedAsAPdf) {
  // An empty printer list forces the path without a printer, whatever is installed on the machine
  // running the test.
  MainForm->InstalledPrinters = [] { return QStringList{}; };
  const struct {
    const char* name;
    bool offer;                     // a client's receipt
    std::optional<int> answer;      // to the PDF question; nullopt: not asked
    bool saved;
  } cases[] = {
      {"a pay-out slip stays unprinted without a word", false, std::nullopt, false},
      {"a receipt kept as a PDF", true, platform::mrYes, true},
      {"a receipt not wanted", true, platform::mrNo, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own file name (0 for the slip, 1 for the saved receipt, 2 for the refused
    // one), so a PDF saved by one case cannot be mistaken for the output of another.
    const QString pdf = Home.Path(QString("receipt-%1.pdf").arg(c.offer ? (c.saved ? 1 : 2) : 0));
    testsupport::ScopedDialogs dialogs;
    // The dialogs are scripted before the call that opens them. The pay-out slip scripts none, as
    // it must stay silent.
    if (c.answer) dialogs->ExpectMessage("No printers were found on the system. Save the receipt as a PDF file?", *c.answer);
    if (c.saved) dialogs->ExpectSaveFile(pdf);
    PrintPayOutSlip(kNow, 1, backoffice::kHolder, M("49.98"), "Cash Payment From: Acme", QString(), "debit", 1,
                    M("150.02"), c.offer);
    // Nothing pending means that each scripted dialog really appeared; without this a question
    // that was never asked would go unnoticed.
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(QFileInfo::exists(pdf), c.saved);
    if (c.saved) {
      const QString text = testsupport::PdfText(pdf);
      for (const char* s : {"RECEIVED", "49.98", "ACCOUNT BALANCE:", "150.02"})
        EXPECT_TRUE(text.contains(s)) << s << "\n" << text.toStdString();
    }
  }
}

// Prints one slip of each kind to a PDF and checks its text both for what must appear and for what
// must not.
TEST_F(DrawerMovementsTest, PayOutSlipNamesDirectionDrawerAndReference) {
  ExecSql(Sql(), "update USERS set FIRSTNAME = 'Ann', LASTNAME = 'Smith' where USERID = ?", {backoffice::kHolder});
  Commit();
  struct Case {
    const char* kind;
    const char* ref;
    const char* balance;
    QStringList shown, absent;
  };
  // Long enough that it cannot fit on one line of the slip.
  const QString wrapped = "Milk, bread and eggs for the staff kitchen bought at the corner shop on Tuesday";
  // The kind decides the layout. A credit with a zero balance prints no balance line, a debit with
  // 42 does, and an empty reference drops the "Ref:" label. The voucher leaves out amount, balance
  // and drawer although all three are passed in.
  const Case cases[] = {
      {"credit", "INV-7", "0",
       {"PAY-OUT", "From Draw 2", "10/03/2026 14:30:00", "Ann Smith", "FOR:", "Ref: INV-7", "Received by:", "AMOUNT:",
        "120.00"},
       {"ACCOUNT BALANCE:", "RECEIVED"}},
      {"debit", "", "42",
       {"RECEIVED", "To Draw 2", "AMOUNT:", "120.00", "ACCOUNT BALANCE:", "42.00"},
       {"Ref:", "PAY-OUT"}},
      {"Voucher", "V-1", "42", {"VOUCHER", "Ref: V-1", "Received by:"}, {"AMOUNT:", "120.00", "ACCOUNT BALANCE:", "42.00", "Draw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const platform::Report slip = PayOutSlipReport(kNow, 2, backoffice::kHolder, M("120"), wrapped, c.ref, c.kind,
                                                   M(c.balance));
    EXPECT_EQ(slip.jobTitle, "QueltoPayout");
    const QString pdf = Home.Path("slip.pdf");
    slip.Prepare().SavePdf(pdf);
    const QString text = testsupport::PdfText(pdf);
    for (const QString& s : c.shown) EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    for (const QString& s : c.absent) EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    // The long description wraps within its width: its words over more than one line, none lost.
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains("Milk, bread and eggs")) << text.toStdString();
    EXPECT_TRUE(flat.contains("on Tuesday")) << text.toStdString();
    // Counts the lines holding a word from the start, middle or end of the description. Unwrapped
    // text would put all three on one line and count 1, so at least 2 proves the wrap.
    int linesWithDescription = 0;
    for (const QString& line : text.split('\n'))
      if (line.contains("Milk") || line.contains("Tuesday") || line.contains("kitchen")) ++linesWithDescription;
    EXPECT_GE(linesWithDescription, 2) << text.toStdString();
  }
}

}  // namespace
