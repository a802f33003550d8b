// The accounts screen's payment commands on a real store: allocation, split, re-date, removal, the sale
// link and the ledger corrections, with the rows each leaves and the right each asks.
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>
#include <QtGui/QAction>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "pos/cashup/DrawerMovements.h"
#include "pos/clients/ClientPayment.h"
#include "pos/clients/PaymentEdits.h"
#include "pos/clients/tests/LedgerScreenFixture.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/settings/SelectDateU.h"

namespace {

using clienttest::On;
using platform::Currency;

// Drives the accounts screen's payment commands the way a user would and checks the database rows
// afterwards. A test books payments through the real posting code, reloads the ledger grids, makes
// a payment or sale the current row, scripts the dialogs and then calls the command. That order
// matters: the grids show what the last reload read, commands act on the current row, and dialog
// answers must be queued before the command asks for them. Client 1 with sales 101 and 102 is the
// common ground, and results are compared as text built from SQL rows.
class PaymentEditsTest : public clienttest::LedgerScreenTest {
protected:
  void SetUp() override {
    LedgerScreenTest::SetUp();
    // Right 63 is granted here so the payment commands run without an authorisation prompt; a test
    // about the prompt has to delete this row first.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 63)", {entrytest::kCasey});
    Client({.id = 1, .first = "Ann", .last = "Lee", .company = "Acme"});
    Client({.id = 2, .first = "Bob", .last = "Day", .company = "Brix"});
    // The two sale dates, 15 January and 20 February, differ from each other and from the default
    // receive date of 5 March, so a payment's DOWNDATE shows which invoice it took its date from.
    Doc(101, 1, "100", "closed", "debit", On(2026, 1, 15));
    Doc(102, 1, "50", "closed", "debit", On(2026, 2, 20));
    Commit();
    OpenScreen();
    Select(1);
  }
  // A payment booked as the payment form books it: a bank transfer, or from the account balance.
  int Book(const char* amount, const QString& ref, int method = 7, QDate received = QDate(2026, 3, 5), int otid = 0,
           bool drawer = false) {
    // Both dates start out equal, so a later difference between DOWNDATE and DATERECEIVED comes
    // from the command under test. The drawer argument sets two flags together, while drawer
    // number 2 is filled in for every booking.
    clients::RClientPaymentPosting p;
    p.CID = 1;
    p.UserID = entrytest::kCasey;
    p.MethodID = method;
    p.Amount = Currency::FromString(QString(amount));
    p.DateReceived = p.DownDate = received;
    p.Reference = ref;
    p.Description = "paid";
    p.FromCashDrawer = p.TenderPayment = drawer;
    p.Drawer = 2;
    p.OTID = otid;
    int id = 0;
    // The new payment's id leaves the write unit through the captured variable, because the lambda
    // itself returns nothing.
    RunWriteUnit([&](const QSqlDatabase& db) { id = clients::PostClientPayment(db, p).PaymentID; });
    return id;
  }
  // The ledger grids over everything.
  void Reload() {
    // Call this after booking and before picking a row, as the pick helpers search only what the
    // grids have loaded. The range from January 2025 to the end of 2026 covers all dates these
    // tests use, including payments that are re-dated.
    Form->AllClients->setChecked(true);
    Form->StartDate = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
    Form->EndDate = QDateTime(QDate(2026, 12, 31), QTime(23, 59));
    Form->TransSearch();
    Form->DateSearch(false);
  }
  // The payment grid's row number is also the index into Payments.Rows(), so no mapping is needed
  // here. FAIL leaves this helper only; the calling test carries on with whatever row was current,
  // so later failures may follow from the first.
  void PickPayment(int id) {
    for (int r = 0; r < Form->Payments.rowCount(); ++r)
      if (Form->Payments.Rows()[size_t(r)].PaymentID == id) {
        Form->PaymentGrid->setCurrentIndex(Form->Payments.index(r, 0));
        return;
      }
    FAIL() << "payment " << id << " not listed";
  }
  // The sales grid shows a filtered model, so its row numbers are not those of Trans. The row is
  // mapped to the source to read the sale's number, but the current index must be set with the
  // filter's own index.
  void PickSale(int otid) {
    for (int r = 0; r < Form->TransFilter.rowCount(); ++r) {
      const QModelIndex i = Form->TransFilter.index(r, 0);
      if (Form->Trans.Rows()[size_t(Form->TransFilter.mapToSource(i).row())].OpenTableID == otid) {
        Form->TransGrid->setCurrentIndex(i);
        return;
      }
    }
    FAIL() << "sale " << otid << " not listed";
  }
  // Turns a query into one string per row with cells joined by "|", so a whole result compares in
  // one line. An SQL null comes out as an empty cell.
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), sql, params);
    while (q.next()) {
      QStringList cells;
      for (int c = 0; c < q.record().count(); ++c) {
        const QString name = q.record().field(c).name();
        // Money is recognised by column name alone and shown with two decimals. A computed column
        // without such a name keeps the database's own scale, which is why the cash-book summary
        // further down reads 100.0000 and not 100.00.
        const bool money = name.contains("AMOUNT") || name.contains("BAL") || name == "TOTAL";
        cells << (money ? Currency::FromVariant(q.value(c)).Format(2) : q.value(c).toString());
      }
      out << cells.join("|");
    }
    return out;
  }
  // Several rows are joined with commas, so comparing with a single value also fails when there
  // are too many rows. No row at all gives an empty string.
  QString One(const QString& sql, const QVariantList& params = {}) { return Rows(sql, params).join(","); }
  QString AuthorisePrompt() { return "Enter a user code that may authorise: " + TMainForm::Get_AccessName(63); }
};

TEST_F(PaymentEditsTest, AllocationGivesThePaymentTheInvoicesDate) {
  struct Case {
    const char* name;
    const char* first;   // "invoice", "payment", "button then invoice", or "" for "Set invoice number"
    // An empty optional stands for cancelling the input, which differs from typing an empty text.
    std::optional<QString> answer;
    const char* downDate;  // expected afterwards
    bool stillWaiting;
  };
  const Case cases[] = {
      {"invoice first, then the payment", "invoice", QString("101"), "2026-01-15", false},
      {"payment first, then the invoice", "payment", QString("102"), "2026-02-20", false},
      {"the button, then an invoice row", "button then invoice", QString("101"), "2026-01-15", false},
      {"a number typed", "", QString(" 102 "), "2026-02-20", false},
      {"an invoice in neither sale table", "invoice", QString("999"), "2026-03-05", true},
      {"cancelled", "", std::nullopt, "2026-03-05", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store, so the previous payment is deleted and the final query finds just
    // this case's.
    ExecSql(Sql(), "delete from CLIENTPAYMENT");
    const int pay = Book("80", "R1");
    Reload();
    // The case with invoice 999 ends with a selection still waiting. Without clearing both fields,
    // the cancelled case after it would begin half way through an allocation.
    Form->gPaymentAllocation.clear();
    Form->gInoviceAllocation.clear();
    const QString first = c.first;
    if (first == "invoice") {
      PickSale(101);
      Dialogs->ExpectMessage("Now select the payment to allocate to invoice: 101");
      Form->AllocatePayment1Click();
      PickPayment(pay);
      // The number entered here decides, not the sale picked before. In the 999 case sale 101 was
      // picked, yet the payment keeps 2026-03-05 instead of taking 2026-01-15.
      Dialogs->ExpectInput("Invoice Number: Enter Invoice Number", c.answer);
      Form->PaymentGridCellClick();
    } else if (first == "payment") {
      PickPayment(pay);
      Dialogs->ExpectMessage("Now select the invoice to allocate to payment");
      Form->Selectinvoice1Click();
      PickSale(102);
      Dialogs->ExpectInput("Invoice Number", c.answer);
      Form->TransGridCellClick();
    } else if (first == "button then invoice") {
      Dialogs->ExpectMessage("Select an invoice or payment to allocate");
      Form->AllocateButtonClick();
      PickSale(101);
      Dialogs->ExpectMessage("Now select the payment to allocate to invoice: 101");
      Form->TransGridCellClick();
      // Clicking the sale uses up the button's mode. From here it is the remembered invoice that
      // makes the next click on a payment allocate.
      EXPECT_FALSE(Form->gDoAllocation);
      PickPayment(pay);
      Dialogs->ExpectInput("Invoice Number", c.answer);
      Form->PaymentGridCellClick();
    } else {
      PickPayment(pay);
      Dialogs->ExpectInput("Invoice Number", c.answer);
      Form->Allocatetoinvoice1Click();
    }
    EXPECT_EQ(One("select DOWNDATE from CLIENTPAYMENT where PAYMENTID = ?", {pay}), c.downDate);
    // Either field being filled means the screen still expects the other half of the pair.
    EXPECT_EQ(!Form->gPaymentAllocation.isEmpty() || !Form->gInoviceAllocation.isEmpty(), c.stillWaiting);
  }
}

TEST_F(PaymentEditsTest, SplitKeepsThePartsSummingToThePayment) {
  struct Case {
    const char* name;
    const char* amount;  // the payment
    QString invoice;
    // The proposal is the smaller of payment and invoice total: 80 against sale 102's 50 offers
    // 50.00, 80 against sale 101's 100 offers 80.00. With an unknown invoice the whole payment is
    // offered.
    QString offered;  // the amount proposed
    QString answer;
    const char* message;  // a refusal, or empty
    QStringList after;    // AMOUNT|DOWNDATE|TRANSACTID-shared of each row
  };
  // The part must be less than the payment: 80 of 80 is refused, and so is 5 of -20, since 5 is
  // greater. An accepted part is taken off the original, so 80 less 50 leaves 30.00 and 80 less
  // 12.5 leaves 67.50.
  const Case cases[] = {
      {"the whole amount", "80", "101", "80.00", "80", "Allocation amount is to big", {"80.00|2026-03-05|1"}},
      {"nothing", "80", "101", "80.00", "0", "Allocation amount can not be allocated", {"80.00|2026-03-05|1"}},
      {"no number", "80", "101", "80.00", "eighty", "Amount is not allowed", {"80.00|2026-03-05|1"}},
      {"the invoice total proposed", "80", "102", "50.00", "50", "",
       {"30.00|2026-03-05|1", "50.00|2026-02-20|1"}},
      {"an invoice not found: today", "80", "555", "80.00", "12.5", "",
       {"67.50|2026-03-05|1", "12.50|2026-03-10|1"}},
      {"a negative payment", "-20", "101", "-20.00", "5", "Allocation amount is to big", {"-20.00|2026-03-05|1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from CLIENTPAYMENT");
    const int pay = Book(c.amount, "R1");
    // Remembered before the split, to prove that both parts still point at the one cash-book row
    // the payment was booked with.
    const QString transact = One("select TRANSACTID from CLIENTPAYMENT where PAYMENTID = ?", {pay});
    Reload();
    PickPayment(pay);
    Dialogs->ExpectInput("Invoice Number", c.invoice);
    Dialogs->ExpectInput("Split Payment: Enter allocation amount", c.answer);
    if (*c.message) Dialogs->ExpectMessage(c.message);
    else Dialogs->ExpectMessage("Allocate amount: ", platform::mrYes);
    Form->SplitPayment1Click();
    // The last dialog shown is the refusal or confirmation, so the one before it is the amount
    // input, whose value is the proposed amount.
    EXPECT_EQ(Dialogs->ShownDialogs()[Dialogs->ShownDialogs().size() - 2].value, c.offered);
    // Ordering by PAYMENTID puts the reduced original first and the new part second. The original
    // keeps its DOWNDATE; the new part takes the invoice's.
    EXPECT_EQ(Rows("select AMOUNT, DOWNDATE, case when TRANSACTID = ? then 1 else 0 end from CLIENTPAYMENT order by "
                   "PAYMENTID",
                   {transact}),
              c.after);
  }
  // A payment of nothing is not split.
  ExecSql(Sql(), "update CLIENTPAYMENT set AMOUNT = 0");
  Reload();
  // No invoice number is queued, because a zero amount is refused before anything is asked. The
  // payment is the one the last case left behind, set to zero.
  Dialogs->ExpectMessage("Amount is zero");
  Form->SplitPayment1Click();
}

TEST_F(PaymentEditsTest, ReDatingMovesTheCashBookRowAndItsMonth) {
  const int pay = Book("80", "R1");  // received 5 March, booked in March's balance
  Reload();
  const auto pickDate = [this](QDate d) {
    // The handler runs when the command opens the form, after this lambda has returned, so the
    // date is captured by value. The time of 14:30 is there to show up in the cash book's
    // timestamp.
    Dialogs->ExpectModal("TSelectDateForm", [d](platform::Form& f) {
      static_cast<TSelectDateForm&>(f).StartDate = QDateTime(d, QTime(14, 30));
      return platform::mrOk;
    });
  };
  // The allocation date alone.
  PickPayment(pay);
  pickDate(QDate(2026, 1, 20));
  Dialogs->ExpectMessage("Change Payment Post date now?", platform::mrYes);
  Form->Changeallocationdate1Click();
  // Moving the allocation date leaves DATERECEIVED alone.
  EXPECT_EQ(One("select DOWNDATE, DATERECEIVED from CLIENTPAYMENT"), "2026-01-20|2026-03-05");
  // No, or a cancelled date, changes nothing.
  PickPayment(pay);
  pickDate(QDate(2026, 1, 2));
  Dialogs->ExpectMessage("Change Payment receive date now?", platform::mrNo);
  Form->EditReceiveDate1Click();
  // A cancelled date form ends the command, so no confirmation is queued after it.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  Form->EditReceiveDate1Click();
  EXPECT_EQ(One("select DATERECEIVED from CLIENTPAYMENT"), "2026-03-05");
  // The receive date: the cash-book row moves, and its money leaves March's balance for January's.
  PickPayment(pay);
  pickDate(QDate(2026, 1, 2));
  Dialogs->ExpectMessage("Change Payment receive date now?", platform::mrYes);
  Form->EditReceiveDate1Click();
  // DOWNDATE still holds 20 January from the first step: the two dates are edited independently.
  EXPECT_EQ(One("select DOWNDATE, DATERECEIVED from CLIENTPAYMENT"), "2026-01-20|2026-01-02");
  EXPECT_EQ(One("select T_DATE, T_DATE_TS from TRANSACT"), "2026-01-02|2026-01-02T14:30:00.000");
  // The 80.00 is taken from month 3 and added to month 1. March's row stays, at zero, and
  // January's is there although nothing was booked in that month.
  EXPECT_EQ(Rows("select \"MONTH\", CLOSINGBALANCE from BANKRECON order by \"MONTH\""),
            (QStringList{"1|80.00", "3|0.00"}));
  // Within one month nothing moves between balances.
  PickPayment(pay);
  // From 2 to 28 January the month is the same, so the balances must read exactly as before;
  // adding the money again would show 160.00.
  pickDate(QDate(2026, 1, 28));
  Dialogs->ExpectMessage("Change Payment receive date now?", platform::mrYes);
  Form->EditReceiveDate1Click();
  EXPECT_EQ(Rows("select \"MONTH\", CLOSINGBALANCE from BANKRECON order by \"MONTH\""),
            (QStringList{"1|80.00", "3|0.00"}));
}

TEST_F(PaymentEditsTest, RemovalUndoesThePaymentWhole) {
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, TOTAL, COMMENT) values (123, 10, 'closed')");
  // Both sales get a Cash line and a Card line, numbered 550 and 551 for sale 55, 1230 and 1231
  // for sale 123. Sale 123 serves as the one that must stay untouched.
  for (const int sale : {55, 123}) {
    ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (?, ?, 'Cash', 10)",
            {sale * 10, sale});
    ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (?, ?, 'Card', 5)",
            {sale * 10 + 1, sale});
  }
  // The starting balance of 500 is for the payments from the account at the end of the test.
  ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 500 where CLIENTID = 1");
  Commit();
  const auto ways = [this](int sale) {
    return Rows("select WAYOFPAYMENT from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", {sale});
  };
  // Packs the number of cash-book rows, the number of petty cash rows and the sum of the month
  // balances into one text. RDB$DATABASE is Firebird's one-row system table, used to select plain
  // expressions.
  const auto cashBookLeft = [this] {
    return One("select (select count(*) from TRANSACT) || '/' || (select count(*) from PETICASH) || '/' || "
               "(select coalesce(sum(CLOSINGBALANCE), 0) from BANKRECON) from RDB$DATABASE");
  };

  // A till's cash payment of sale 55, linked to it: every row it left goes, and the sale is on account again.
  const int till = Book("80", "Inv55", 1, QDate(2026, 3, 5), 55, true);
  const int other = Book("20", "R2");  // another payment of the client stays
  // Two bookings give two cash-book rows and 80 + 20 = 100, but only the drawer payment has a
  // petty cash row.
  ASSERT_EQ(cashBookLeft(), "2/1/100.0000");
  Reload();
  PickPayment(till);
  Dialogs->ExpectMessage("Remove client payment, amount 80.00?", platform::mrNo);
  Form->Removepayment1Click();
  EXPECT_EQ(One("select count(*) from CLIENTPAYMENT"), "2");
  PickPayment(till);
  Dialogs->ExpectMessage("Remove client payment, amount 80.00?", platform::mrYes);
  Form->Removepayment1Click();
  EXPECT_EQ(Rows("select PAYMENTID from CLIENTPAYMENT"), QStringList{QString::number(other)});
  EXPECT_EQ(cashBookLeft(), "1/0/20.0000");
  EXPECT_EQ(One("select count(*) from CLIENTDOWNPAYMENT"), "0");
  // Only the Cash line turns into Account; the Card line of the same sale was not part of this
  // payment.
  EXPECT_EQ(ways(55), (QStringList{"Account", "Card"}));
  EXPECT_TRUE(One("select list(ERRORLOG, ';') from E_REPORT").contains("Remove Client Payment CID: 1 Amount: 80.00"));

  // "REF123" does not name sale 123.
  const int ref = Book("10", "REF123");
  // This payment was booked without a sale link, so its reference is the only thing that could
  // lead to sale 123.
  Reload();
  PickPayment(ref);
  Dialogs->ExpectMessage("Remove client payment", platform::mrYes);
  Form->Removepayment1Click();
  EXPECT_EQ(ways(123), (QStringList{"Cash", "Card"}));

  // One part of a split removes every part.
  const int split = Book("60", "R3");
  // The 60 becomes 35 and 25, both on the same cash-book row.
  RunWriteUnit([&](const QSqlDatabase& db) { clients::SplitPayment(db, split, Currency(25), QDate(2026, 1, 15), 12); });
  Reload();
  // The highest id is the part the split just added, and the 25.00 in the prompt confirms that it
  // was picked rather than the original.
  QSqlQuery part = ExecSql(Sql(), "select max(PAYMENTID) from CLIENTPAYMENT");
  ASSERT_TRUE(part.next());
  PickPayment(part.value(0).toInt());
  Dialogs->ExpectMessage("Remove client payment, amount 25.00?", platform::mrYes);
  Form->Removepayment1Click();
  EXPECT_EQ(Rows("select PAYMENTID from CLIENTPAYMENT"), QStringList{QString::number(other)});
  // Although the prompt named 25.00, the full 60 has left the cash book, leaving the other
  // payment's 20.
  EXPECT_EQ(cashBookLeft(), "1/0/20.0000");

  // Payments from the balance share TRANSACTID 0: one removes only itself and gives its money back.
  const int fromBalance = Book("100", "B1", clients::kFromAccountBalance);
  const int fromBalance2 = Book("50", "B2", clients::kFromAccountBalance);
  // 500 less 100 and 50 leaves 350.
  EXPECT_EQ(One("select ACCOUNTBALANCE from CLIENTACCOUNTS where CLIENTID = 1"), "350.00");
  Reload();
  PickPayment(fromBalance);
  // The prompt says 0.00 because money taken from the balance is not counted in the payment's
  // amount.
  Dialogs->ExpectMessage("Remove client payment, amount 0.00?", platform::mrYes);
  Form->Removepayment1Click();
  // Removing by TRANSACTID, as is right for split parts, would have taken the second balance
  // payment along, since both have 0 there.
  EXPECT_EQ(Rows("select PAYMENTID from CLIENTPAYMENT order by PAYMENTID"),
            (QStringList{QString::number(other), QString::number(fromBalance2)}));
  // Only the removed payment's 100 returns: 350 + 100 = 450.
  EXPECT_EQ(One("select ACCOUNTBALANCE from CLIENTACCOUNTS where CLIENTID = 1"), "450.00");
  EXPECT_EQ(cashBookLeft(), "1/0/20.0000");
}

// Every command that changes a payment or a sale's client asks right 63 first.
TEST_F(PaymentEditsTest, ChangesAskTheBackOfficePaymentRight) {
  const int pay = Book("80", "R1");
  // The right is taken away after booking, so the commands below meet a user who lacks it.
  ExecSql(Sql(), "delete from ACCESS where USERID = ? and ACCESSNUMBER = 63", {entrytest::kCasey});
  Commit();
  Reload();
  // Member function pointers let one loop run the commands under identical conditions; a new
  // command that needs right 63 belongs in this table.
  const std::pair<const char*, void (clients::TViewClientF::*)()> commands[] = {
      {"Remove payment", &clients::TViewClientF::Removepayment1Click},
      {"Split payment", &clients::TViewClientF::SplitPayment1Click},
      {"Set payment allocation date", &clients::TViewClientF::Changeallocationdate1Click},
      {"Edit receive date", &clients::TViewClientF::EditReceiveDate1Click},
      {"Link Invoice To Client", &clients::TViewClientF::Caption1Click},
      {"Received Payment", &clients::TViewClientF::PaymentRecieved2Click},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    PickPayment(pay);
    // Cancelling the prompt must stop the command at once. It is the single dialog queued, and the
    // Pending check proves it was really asked.
    Dialogs->ExpectInput(AuthorisePrompt(), std::nullopt);
    (Form.get()->*command)();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Rows("select AMOUNT, DOWNDATE from CLIENTPAYMENT"), QStringList{"80.00|2026-03-05"});
  EXPECT_EQ(Rows("select CLIENTID, OPENTABLEID from CLIENTTRANS order by OPENTABLEID"),
            (QStringList{"1|101", "1|102"}));
}

TEST_F(PaymentEditsTest, LinkingASaleMovesItToTheClient) {
  Doc(201, 2, "40", "closed", "debit", On(2026, 3, 1));
  Doc(202, 2, "15", "credit", "credit", On(2026, 3, 2));
  Doc(203, 2, "15", "Void", "debit", On(2026, 3, 3));
  Commit();
  // The three sales of client 2 were added after SetUp opened the screen, so the form's show step
  // is run again before client 1 is selected as the target.
  Form->DoFormShow();
  Select(1);
  struct Case {
    QString typed;
    int answer;  // to the confirmation; 0 when none is asked
    const char* message;
    QStringList links;  // CLIENTID|STATUS of the sale afterwards
  };
  // The cases build on each other: 201 is first declined and stays with client 2, then accepted
  // with blanks around the number. STATUS is kept by the move, so a credit note remains a credit.
  const Case cases[] = {
      {"201", platform::mrNo, "", {"2|debit"}},
      {" 201 ", platform::mrYes, "", {"1|debit"}},
      {"202", platform::mrYes, "", {"1|credit"}},
      {"203", platform::mrYes, "", {"1|debit"}},
      {"999", 0, "Invoice not found", {}},
      {"2o1", 0, "'2o1' is not a valid integer value", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Text that is not a number gives 0, as "2o1" does, and the loop then skips the row checks.
    // For 999 the query finds nothing, which matches the empty list.
    const int sale = c.typed.trimmed().toInt();
    const QString oldKey = One("select TRANSACTIONID from CLIENTTRANS where OPENTABLEID = ?", {sale});
    Dialogs->ExpectInput("Invoice number: Link Invoice to client", c.typed);
    if (c.answer) Dialogs->ExpectMessage("Link invoice " + QString::number(sale) + " to a Client Acme", c.answer);
    else Dialogs->ExpectMessage(c.message);
    Form->Caption1Click();
    if (sale == 0) continue;
    EXPECT_EQ(Rows("select CLIENTID, STATUS from CLIENTTRANS where OPENTABLEID = ?", {sale}), c.links);
    if (c.answer == platform::mrYes) {
      // The moved sale carries a new TRANSACTIONID, so code must not hold on to the old key across
      // a link.
      EXPECT_NE(One("select TRANSACTIONID from CLIENTTRANS where OPENTABLEID = ?", {sale}), oldKey);
    }
  }
  Dialogs->ExpectInput("Invoice number", std::nullopt);
  Form->Caption1Click();
}

TEST_F(PaymentEditsTest, CorrectionsOfReferencesDescriptionsAndOrderNumbers) {
  const int pay = Book("80", "R1");
  // The account needs 5 in it to cover the balance payment booked next.
  ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 5 where CLIENTID = 1");
  Commit();
  const int fromBalance = Book("5", "B1", clients::kFromAccountBalance);  // no cash-book row
  Reload();
  // The reference is stored in upper case; blank or cancelled changes nothing.
  const std::pair<std::optional<QString>, const char*> edits[] = {
      {QString("new ref 7"), "NEW REF 7"}, {QString("   "), "NEW REF 7"}, {std::nullopt, "NEW REF 7"}};
  // The order of the edits matters: the blank and the cancelled input are checked against the
  // value the first edit stored.
  for (const auto& [answer, stored] : edits) {
    PickPayment(pay);
    Dialogs->ExpectInput("Reference Edit: New Reference", answer);
    Form->EditReference1Click();
    EXPECT_EQ(One("select REFERENCE from CLIENTPAYMENT where PAYMENTID = ?", {pay}), stored);
  }
  // The description as typed, on the payment and its cash-book row.
  PickPayment(pay);
  Dialogs->ExpectInput("Description: Enter", QString(" Paid in full "));
  Form->EditDescription1Click();
  // Unlike the reference, the description keeps its letter case and outer blanks. The join reads
  // both copies through the shared TRANSACTID.
  EXPECT_EQ(One("select P.REASON || '/' || T.DESCRIPTION from CLIENTPAYMENT P join TRANSACT T on T.TRANSACTID = "
                "P.TRANSACTID where P.PAYMENTID = ?",
                {pay}),
            " Paid in full / Paid in full ");
  // A payment without a cash-book row changes only itself.
  PickPayment(fromBalance);
  Dialogs->ExpectInput("Description: Enter", QString("from balance"));
  Form->EditDescription1Click();
  EXPECT_EQ(One("select REASON from CLIENTPAYMENT where PAYMENTID = ?", {fromBalance}), "from balance");
  // The list covers the whole table, so the single text also shows that the balance payment
  // neither changed nor created a cash-book row.
  EXPECT_EQ(One("select list(DESCRIPTION) from TRANSACT"), " Paid in full ");
  // The order number as typed; a sale of a client without an account is refused.
  PickSale(101);
  Dialogs->ExpectInput("Order Number: Enter New", QString(" PO 9 "));
  Form->ChangeOrderNumber1Click();
  EXPECT_EQ(One("select ORDERNUMBER from CLIENTTRANS where OPENTABLEID = 101"), " PO 9 ");
  // Takes the account away so that the next edit meets a client without one. The number is still
  // asked for first, and the refusal follows.
  ExecSql(Sql(), "delete from CLIENTACCOUNTS where CLIENTID = 1");
  Commit();
  PickSale(102);
  Dialogs->ExpectInput("Order Number", QString("PO 10"));
  Dialogs->ExpectMessage("Acc No not Found");
  Form->ChangeOrderNumber1Click();
  EXPECT_EQ(One("select ORDERNUMBER from CLIENTTRANS where OPENTABLEID = 102"), "");
}

// A sale opens the invoice browser on it; the cloud import and the exchange-file export say they are not
// in this version.
TEST_F(PaymentEditsTest, ServicesOfLaterWorkSaySo) {
  Reload();
  // With right 9 in place the double click goes straight to the browser; no authorisation input is
  // queued for it.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 9)", {entrytest::kCasey});
  Commit();
  PickSale(101);
  Dialogs->ExpectModal("TOpenTForm", [](platform::Form& f) {
    auto& browser = static_cast<TOpenTForm&>(f);
    // The checks run inside the handler because the browser exists only while it is shown.
    EXPECT_TRUE(browser.InvFlag);
    EXPECT_EQ(browser.INVEdit->text(), "101");
    return platform::mrCancel;
  });
  Form->TransGridDblClick();
  // The import asks before it reports that it is unavailable, so two dialogs are queued; the
  // export reports at once.
  Dialogs->ExpectMessage("Would you like import Client Payments from the Vosk?", platform::mrYes);
  Dialogs->ExpectMessage("\"Vosk Payments\" is not available in this version.");
  Form->VoskPayments1Click();
  Dialogs->ExpectMessage("\"Export invoice\" is not available in this version.");
  Form->Exportinvoice1Click();
}

// View > "Cash flow" opens the back office after the right to enter petty cash.
TEST_F(PaymentEditsTest, CashFlowOpensTheBackOfficeAfterItsRight) {
  QAction* cashFlow = nullptr;
  // The menu entry is found by its caption, so renaming it breaks the test at the null check
  // below.
  for (QAction* a : Form->findChildren<QAction*>())
    if (a->text() == "Cash flow") cashFlow = a;
  ASSERT_NE(cashFlow, nullptr);
  // Cancelling the prompt for right 6 must keep the petty cash form closed, so no modal form is
  // queued for this first attempt.
  Dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(6), std::nullopt);
  cashFlow->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // The right takes effect on the next trigger, with the same form still open.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 6)", {entrytest::kCasey});
  Commit();
  Dialogs->ExpectModal("TPeticashTableForm", [](platform::Form&) { return platform::mrCancel; });
  cashFlow->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// The menus reach the commands, not the "not available" message.
TEST_F(PaymentEditsTest, MenusReachTheCommands) {
  const int pay = Book("80", "R1");
  Reload();
  PickPayment(pay);
  // Some items act on the payment and others on the sale, so both grids need a current row before
  // the loop.
  PickSale(101);
  const struct {
    const char* caption;
    const char* firstDialog;
  } items[] = {
      {"Remove payment", "Remove client payment, amount 80.00?"},
      {"Edit reference", "Reference Edit: New Reference"},
      {"Edit description", "Description: Enter"},
      {"Split payment", "Invoice Number: Enter Invoice Number"},
      {"Set invoice number", "Invoice Number: Enter Invoice Number"},
      {"Change order number", "Order Number: Enter New"},
      {"Link Invoice To Client", "Invoice number: Link Invoice to client"},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.caption);
    QAction* action = nullptr;
    for (QAction* a : Form->findChildren<QAction*>())
      if (a->text() == item.caption) action = a;
    ASSERT_NE(action, nullptr);
    // A caption ending in a question mark is a yes/no message and is answered No; the others are
    // inputs and are cancelled. So no item changes data, and the next one starts from the same
    // state.
    if (QString(item.firstDialog).endsWith("?")) Dialogs->ExpectMessage(item.firstDialog, platform::mrNo);
    else Dialogs->ExpectInput(item.firstDialog, std::nullopt);
    action->trigger();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Rows("select AMOUNT, REFERENCE from CLIENTPAYMENT"), QStringList{"80.00|R1"});
}

}  // namespace
