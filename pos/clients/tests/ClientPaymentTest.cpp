// Receiving client payments on a real store: the rows each kind of posting leaves, its refusals, a failure
// part-way, two tills on one balance, the settlement discount, the period grid and the form on screen.
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>
#include <atomic>
#include <thread>

#include "pos/cashup/DrawerMovements.h"
#include "pos/clients/ClientPaymentU.h"
#include "pos/clients/tests/ClientFixture.h"
#include "shared/UpdateConflict.h"
#include "testsupport/LayoutCheck.h"

namespace {

using clienttest::RClient;
using platform::Currency;

// Ids of payment methods, as the method box holds them in its item data. The last one is no real
// means of payment: it draws on the client's account balance and so leaves no cash-book row.
constexpr int kCash = 1, kBankTransfer = 7, kFromBalance = clients::kFromAccountBalance;

// Drives the payment form as its callers do and reads the tables back as text. Open prepares a
// form, Type fills in a payment, and the readers turn each table into one string per row. A test
// can so compare all that a posting wrote, and notice rows that should not be there.
class ClientPaymentTest : public clienttest::ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .first = "Ann", .last = "Lee", .company = "Acme"});
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
    Commit();
  }
  // The form is a member of this class and would otherwise outlive the base's TearDown. It is
  // destroyed first, while the store it works on is still there.
  void TearDown() override {
    Form.reset();
    ClientTest::TearDown();
  }
  // The form as a caller opens it, on the current period.
  clients::TClientPayment& Open(int cid = 1, bool skipPrompts = false) {
    // Each call makes a new form and destroys the one before, so nothing typed earlier carries
    // over. The client and the flags are set before AtStartUp, which loads the form for them.
    Form = std::make_unique<clients::TClientPayment>();
    Form->CID = cid;
    Form->MakePayMent = true;
    Form->SkipPrompts = skipPrompts;
    Form->fUpdateBank = true;
    Form->AtStartUp(true);
    return *Form;
  }
  // A payment typed in: method, amount, reference; the drawer box and its tick as given.
  void Type(int method, const QString& amount, const QString& ref = "r1", bool fromDrawer = true) {
    // The method is looked up by its id and not by its position. An id that is not in the list
    // gives -1, which leaves no method chosen.
    Form->MethodBox->setCurrentIndex(Form->MethodBox->findData(method));
    Form->DownEdit->setText(amount);
    Form->RefEdit->setText(ref);
    Form->cbFrom_Drawer->setChecked(fromDrawer);
    // Here the tender flag follows the drawer tick. The two are separate fields, and the till test
    // sets them differently.
    Form->fTenderPayment = fromDrawer;
    Form->DrawerEdit->setText("3");
  }
  // Gives one string per row with the cells joined by "|", and an empty list when there are no
  // rows.
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), sql, params);
    while (q.next()) {
      QStringList cells;
      for (int c = 0; c < q.record().count(); ++c) {
        const QVariant v = q.value(c);
        // Money is formatted with two decimals whatever type the driver returns. A column counts
        // as money if its value is a double or its name says so. For DISC, DISCOUNT and TOSETTLE
        // the result can be "10|20.00|200", since only the middle name is on the list.
        cells << (v.typeId() == QMetaType::Double || q.record().field(c).name().contains("AMOUNT") ||
                          q.record().field(c).name().contains("BAL") || q.record().field(c).name() == "DISCOUNT"
                      ? Currency::FromVariant(v).Format(2)
                      : v.toString());
      }
      out << cells.join("|");
    }
    return out;
  }
  QStringList Payments() {
    return Rows("select CLIENTID, TRANSACTID, DATERECEIVED, DOWNDATE, USERID, REFERENCE, REASON, CREDITACC, "
                "ACCBALANCE, FROMACCBALANCE, AMOUNT, DISCOUNT, ORIGIN from CLIENTPAYMENT order by PAYMENTID");
  }
  QStringList CashBook() {
    return Rows("select TRANSACTID, AMOUNT, PAYMENT, METHODID, ACCID, DESCRIPTION, T_DATE, CASHUP, VIAPOS, "
                "CREGNAMEID, TENDERPAYMENT from TRANSACT order by TRANSACTID");
  }
  QStringList PettyCash() {
    return Rows("select TRANSACTID, AMOUNT, DESCRIPTION, MONEYFROMDRAW, INVNO, CREGNAMEID from PETICASH");
  }
  QStringList Balances() {
    return Rows("select TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE from BANKRECON order by BANKRECON");
  }
  // A client without an account row gives an empty text, which cannot be mistaken for a balance of
  // "0.00".
  QString AccountBalance(int cid = 1) {
    return Rows("select ACCOUNTBALANCE from CLIENTACCOUNTS where CLIENTID = ?", {cid}).join(",");
  }
  // max() over an empty table still returns a row, but with a null that reads as 0.
  int LastTransact() {
    QSqlQuery q = ExecSql(Sql(), "select max(TRANSACTID) from TRANSACT");
    return q.next() ? q.value(0).toInt() : 0;
  }
  std::unique_ptr<clients::TClientPayment> Form;
};

// Embedded and through the loopback server.
class ClientPaymentBothTest : public ClientPaymentTest, public ::testing::WithParamInterface<bool> {
protected:
  bool ThroughServer() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Store, ClientPaymentBothTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughServer" : "Embedded"; });

// Each kind of posting and the rows it leaves, exactly.
TEST_P(ClientPaymentBothTest, PostingsLeaveTheirRows) {
  // Lists the full rows expected in four tables for one posting. "T" stands for the cash-book
  // number, which is known only after saving. An empty list means that the table must stay empty.
  struct Case {
    const char* name;
    int method;
    bool fromDrawer;
    const char* balance;  // the account balance before
    const char* amount;
    QString description;  // as proposed
    QStringList cashBook, pettyCash, payments, balances;
    const char* balanceAfter;
  };
  const QString day = "2026-03-10";
  // Cash writes to all four tables. A bank transfer skips petty cash. A payment from the balance
  // writes only the payment row, with 0 as its cash-book number, the 100 under FROMACCBALANCE and
  // an amount of 0.00. The second date, 2026-02-26, is the first day of the current period and not
  // the day of receipt.
  const Case cases[] = {
      {"cash into the drawer", kCash, true, "0", "100", "Cash Payment From: Acme",
       {"T|100.00|debit|1|1|Receive 3: From: Acme Acme Ann Lee, ref: r1|" + day + "|no|true|3|true"},
       {"T|100.00|Receive 3: From: Acme Acme Ann Lee, ref: r1|yes|IN 3:|3"},
       {"1|T|" + day + "|2026-02-26|12|R1|Cash Payment From: Acme|no|0.00|0.00|100.00|0.00|pos"},
       {"pett|3|2026|1|100.00"},
       "0.00"},
      {"bank transfer outside the drawer", kBankTransfer, false, "0", "250.5", "Bank Transfer Payment From: Acme",
       {"T|250.50|debit|7|1|Bank Transfer Payment From: Acme|" + day + "|no|false|3|false"},
       {},
       {"1|T|" + day + "|2026-02-26|12|R1|Bank Transfer Payment From: Acme|no|0.00|0.00|250.50|0.00|pos"},
       {"pett|3|2026|1|250.50"},
       "0.00"},
      {"from the account balance, all of it", kFromBalance, false, "100", "100", "Debit Order Payment From: Acme Acc Balance",
       {},
       {},
       {"1|0|" + day + "|2026-02-26|12|R1|Debit Order Payment From: Acme Acc Balance|no|100.00|100.00|0.00|"
        "0.00|pos"},
       {},
       "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables are emptied for each case so that the expected rows are the only ones. The
    // closing balance has to start from nothing too, or the second case would show 350.50 and not
    // 250.50.
    ExecSql(Sql(), "delete from CLIENTPAYMENT");
    ExecSql(Sql(), "delete from TRANSACT");
    ExecSql(Sql(), "delete from PETICASH");
    ExecSql(Sql(), "delete from BANKRECON");
    ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = ? where CLIENTID = 1", {c.balance});
    Commit();
    Open();
    Type(c.method, c.amount, "r1", c.fromDrawer);
    Dialogs->ExpectMessage("payment", platform::mrYes);
    // The first attempt is confirmed and then cancelled at the description. The same form is saved
    // again afterwards, so a cancel must neither write anything nor spoil what was typed.
    Dialogs->ExpectInput("Enter", std::nullopt);  // cancelled: nothing written
    EXPECT_FALSE(Form->SaveDownPayment());
    EXPECT_TRUE(Payments().isEmpty());
    Dialogs->ExpectMessage(c.method == kFromBalance ? " Acc Balance?" : "Receive ", platform::mrYes);
    Dialogs->ExpectInput("Description: Enter", c.description);
    ASSERT_TRUE(Form->SaveDownPayment());
    const QString t = QString::number(LastTransact());
    const auto withId = [&t](QStringList rows) {
      // The number can stand first in a row or further in. With number 41, "T|100.00|" becomes
      // "41|100.00|" and "1|T|2026" becomes "1|41|2026". The first pattern is anchored so that it
      // changes only a leading T.
      for (QString& r : rows) r.replace(QRegularExpression("^T\\|"), t + "|").replace("|T|", "|" + t + "|");
      return rows;
    };
    EXPECT_EQ(CashBook(), withId(c.cashBook));
    EXPECT_EQ(PettyCash(), withId(c.pettyCash));
    EXPECT_EQ(Payments(), withId(c.payments));
    EXPECT_EQ(Balances(), c.balances);
    EXPECT_EQ(AccountBalance(), c.balanceAfter);
    // No sale was given to the form, so there must be no link between the payment and an invoice.
    EXPECT_EQ(Rows("select count(*) from CLIENTDOWNPAYMENT").join(""), "0");
  }
}

// The till books the account part of a sale unseen: no question, and the payment is linked to the sale.
TEST_F(ClientPaymentTest, TillDrivenPaymentIsLinkedToItsSale) {
  Sale(55, 1, "80", "closed", platform::Clock::Now());
  Commit();
  Form = std::make_unique<clients::TClientPayment>();
  Form->CID = 1;
  Form->MakePayMent = true;
  Form->RefEdit->setText("Inv55");
  // The sale's id is what makes the posting write a link row in CLIENTDOWNPAYMENT.
  Form->gOTID = 55;
  Form->fUpdateBank = true;
  // The drawer box is ticked while the tender flag is off, a pair that Type never sets. The
  // cash-book row must follow the flag, as its last column shows.
  Form->cbFrom_Drawer->setChecked(true);
  Form->fTenderPayment = false;
  Form->ClearTransGrid();
  Form->SkipPrompts = true;
  Form->AtStartUp(true);
  ASSERT_TRUE(Form->SelectMethod("CASH"));
  Form->DownEdit->setText("80");
  Form->AddToTransGrid(55, 0, "Inv55", "", Currency(100), platform::Clock::Now());
  // No dialog has been queued, so the posting must finish without asking. It uses the proposed
  // description, and the reference "Inv55" is stored in capitals.
  Form->HalfButtonClick();
  const QStringList pay = Payments();
  ASSERT_EQ(pay.size(), 1);
  EXPECT_TRUE(pay[0].contains("|INV55|Cash Payment From: Acme|")) << pay[0].toStdString();
  EXPECT_EQ(Rows("select P.OPENTABLEID from CLIENTDOWNPAYMENT P join CLIENTPAYMENT C on C.PAYMENTID = P.PAYMENTID"),
            QStringList{"55"});
  // The till's cash is not a tender payment of the drawer's own: no slip flag on the cash-book row.
  EXPECT_TRUE(CashBook()[0].endsWith("|false")) << CashBook()[0].toStdString();
  // Linking the same payment and sale again writes nothing.
  QSqlQuery id = ExecSql(Sql(), "select PAYMENTID from CLIENTPAYMENT");
  ASSERT_TRUE(id.next());
  // The call is repeated for a pair that is already linked, and the count must remain 1 and not
  // grow to 2.
  clients::CreditAllInv(Sql(), id.value(0).toInt(), 55);
  EXPECT_EQ(Rows("select count(*) from CLIENTDOWNPAYMENT").join(""), "1");
}

// Every refusal and silent stop leaves every table as it was.
TEST_F(ClientPaymentTest, RefusalsWriteNothing) {
  Client({.id = 2, .first = "No", .last = "Account", .status = ""});
  // A balance of 80 is too little for the withdrawal of 100 tried below, and since it is not zero,
  // any unwanted change to it would show.
  ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 80 where CLIENTID = 1");
  Commit();
  // Each case starts from a valid cash payment of 50 and spoils one thing, so the message can be
  // put down to that one change.
  struct Case {
    const char* name;
    std::function<void(clients::TClientPayment&)> type;
    const char* message;  // empty: stops without one
  };
  const Case cases[] = {
      {"cash needs a drawer number", [](auto& f) { f.DrawerEdit->setText("two"); },
       "Cash drawer number must be an integer 1 - 10"},
      {"a client without an account", [](auto& f) { f.CID = 2; }, "Account Details for client could not be found!"},
      {"a user who is not there", [](auto&) { MainForm->The_UserID = 999; }, "Password not valid!"},
      {"a percentage that is no number", [](auto& f) { f.DiscNEdit->setText("ten"); }, "Enter real values for discount!"},
      {"a blank discount", [](auto& f) { f.DiscPEdit->setText(" "); }, ""},
      {"no reference", [](auto& f) { f.RefEdit->setText(""); }, "All fields need to be completed"},
      {"no method", [](auto& f) { f.MethodBox->setCurrentIndex(-1); }, "All fields need to be completed"},
      {"an amount that is no number", [](auto& f) { f.DownEdit->setText("12,3x"); },
       "Please only enter currency values for payment"},
      {"a zero amount", [](auto& f) { f.DownEdit->setText("0"); }, ""},
      {"a negative amount", [](auto& f) { f.DownEdit->setText("-5"); }, ""},
      {"no period", [](auto& f) { f.PeriodBox->setCurrentIndex(-1); }, "Please enter the payment period"},
      {"more than the balance holds",
       [](auto& f) {
         // 100 is asked for and the account holds 80, so the request is refused whole and not cut
         // down to what is there.
         f.MethodBox->setCurrentIndex(f.MethodBox->findData(kFromBalance));
         f.DownEdit->setText("100");
       },
       "There is not enough money in the account balance"},
      {"another method with a drawer that is no number",
       [](auto& f) {
         // Other methods read the drawer number as well, but a bad one is answered with the
         // general conversion message and not with the one for cash.
         f.MethodBox->setCurrentIndex(f.MethodBox->findData(kBankTransfer));
         f.DrawerEdit->setText("x");
       },
       "'x' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One case switches to a user who does not exist, so the user is put back at the start of
    // every round.
    MainForm->The_UserID = entrytest::kCasey;
    Open();
    Type(kCash, "50");
    c.type(*Form);
    // An empty message means a silent stop. Nothing is queued for it, and any dialog would be
    // unexpected.
    if (*c.message) Dialogs->ExpectMessage(c.message);
    EXPECT_FALSE(Form->SaveDownPayment());
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(Payments().isEmpty());
    EXPECT_TRUE(CashBook().isEmpty());
    EXPECT_EQ(AccountBalance(), "80.00");
  }
  MainForm->The_UserID = entrytest::kCasey;
  // A drawer number far past ten is taken as it stands.
  Open();
  Type(kCash, "50");
  Form->DrawerEdit->setText("1000");
  Dialogs->ExpectMessage("Receive Cash payment 50.00 from Acme?", platform::mrNo);
  EXPECT_FALSE(Form->SaveDownPayment());
  Dialogs->ExpectMessage("Receive Cash payment 50.00 from Acme?", platform::mrYes);
  // A description of blanks counts as missing. It is checked after the user has agreed to the
  // payment, and even then nothing may be written.
  Dialogs->ExpectInput("Enter", QString("  "));
  Dialogs->ExpectMessage("Please enter a description");
  EXPECT_FALSE(Form->SaveDownPayment());
  EXPECT_TRUE(Payments().isEmpty());
}

// A failure after the cash-book row, and a money account that cannot be updated, leave no trace.
TEST_P(ClientPaymentBothTest, AFailurePartWayLeavesNoTrace) {
  ExecSql(Sql(), "create exception E_REFUSED 'refused'");
  // Each trigger stops the posting at a different insert, so rows written before that point must
  // be rolled back. The user sees the exception's own text, except for the money account, which
  // has a message of its own.
  struct Case {
    const char* name;
    const char* trigger;
    const char* message;
  };
  const Case cases[] = {
      {"the payment row refused", "create trigger T_REFUSE for CLIENTPAYMENT before insert as begin exception "
                                  "E_REFUSED; end",
       "refused"},
      {"the sale link refused", "create trigger T_REFUSE for CLIENTDOWNPAYMENT before insert as begin exception "
                                "E_REFUSED; end",
       "refused"},
      // The cash book could not be updated: before, the payment was still written, without its cash-book row.
      {"the money account refused", "create trigger T_REFUSE for BANKRECON before insert as begin exception "
                                    "E_REFUSED; end",
       "Account could not be updated"},
  };
  Commit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases use the same trigger name, so the trigger is dropped at the end of each round. The
    // commit after it makes the change effective before the form posts.
    ExecSql(Sql(), c.trigger);
    Commit();
    // Both ways are tried because a cash payment also writes a petty-cash row, which a bank
    // transfer does not.
    for (const bool drawer : {true, false}) {
      Open();
      Type(drawer ? kCash : kBankTransfer, "100", "r1", drawer);
      // A sale id is needed here, or the posting would write no link row and the second trigger
      // would never fire.
      Form->gOTID = 77;
      Dialogs->ExpectMessage("payment", platform::mrYes);
      Dialogs->ExpectInput("Enter", QString("a payment"));
      Dialogs->ExpectMessage(c.message);
      EXPECT_FALSE(Form->SaveDownPayment());
      EXPECT_TRUE(Payments().isEmpty());
      EXPECT_TRUE(CashBook().isEmpty());
      EXPECT_TRUE(PettyCash().isEmpty());
      EXPECT_TRUE(Balances().isEmpty());
      EXPECT_EQ(Rows("select count(*) from CLIENTDOWNPAYMENT").join(""), "0");
    }
    ExecSql(Sql(), "drop trigger T_REFUSE");
    Commit();
  }
}

// The settlement discount as a percentage or as an amount.
TEST_F(ClientPaymentTest, SettlementDiscount) {
  Sale(10, 1, "200", "closed", platform::Clock::Now());
  Commit();
  Open();
  // The 200 still to be settled is the base for every figure below, so the test stops if it is
  // wrong.
  ASSERT_EQ(Form->Model.SettleT, Currency(200));
  struct Case {
    const char* percent;
    const char* discount, * toSettle;
  };
  // For 12.5 the discount is 200 * 12.5 / 100 = 25.00, which leaves 175.00. The order matters: 150
  // is out of range and must keep the figures of the case just before it.
  const Case percents[] = {{"100", "200.00", "0.00"}, {"0", "0.00", "200.00"}, {"12.5", "25.00", "175.00"},
                           {"150", "25.00", "175.00"}};  // outside 0..100: the last values stay
  for (const Case& c : percents) {
    SCOPED_TRACE(c.percent);
    Form->DiscNEdit->setText(c.percent);
    Form->DiscNEditChange();
    EXPECT_EQ(Form->DiscPEdit->text(), c.discount);
    EXPECT_EQ(Form->ToSettleEdit->text(), c.toSettle);
  }
  // The other direction works out the percentage: 20 of 200 is 10.000. An amount of 0.0001 is too
  // small to show and ends as 0.000 with the full 200.00 to settle.
  const Case amounts[] = {{"0.000", "0", "200.00"}, {"0.000", "0.0001", "200.00"}, {"10.000", "20", "180.00"}};
  for (const Case& c : amounts) {
    SCOPED_TRACE(c.discount);
    Form->DiscPEdit->setText(c.discount);
    Form->DiscPEditChange();
    EXPECT_EQ(Form->DiscNEdit->text(), c.percent);
    EXPECT_EQ(Form->ToSettleEdit->text(), c.toSettle);
  }
  Dialogs->ExpectMessage("Only enter currency values for Discount!");
  Form->DiscPEdit->setText("abc");
  Form->DiscPEditChange();
  Dialogs->ExpectMessage("Only enter real values for Disc %!");
  Form->DiscNEdit->setText("abc");
  Form->DiscNEditChange();
  // The discount is stored with the payment.
  Open();
  Form->DiscNEdit->setText("10");
  Form->DiscNEditChange();
  // Type does not touch the discount fields, so the 10 percent stays. 180 is paid, and the row
  // keeps the 20.00 discount along with the 200 from before it was taken off.
  Type(kBankTransfer, "180", "r1", false);
  Dialogs->ExpectMessage("payment", platform::mrYes);
  Dialogs->ExpectInput("Enter", QString("a payment"));
  ASSERT_TRUE(Form->SaveDownPayment());
  EXPECT_EQ(Rows("select DISC, DISCOUNT, TOSETTLE from CLIENTPAYMENT"), QStringList{"10|20.00|200"});
}

// A period lists the client's closed invoices and credit notes with what was paid against it.
TEST_F(ClientPaymentTest, PeriodGridAndWhatWasPaid) {
  const auto at = [](int m, int d) { return QDateTime(QDate(2026, m, d), QTime(9, 0)); };
  // Five sales test which ones get into the grid. Only 1 and 4 belong to the current period with a
  // status that is listed; 2 and 3 fail on status and 5 on its date.
  Sale(1, 1, "100", "closed", at(3, 1));
  Sale(2, 1, "40", "open", at(3, 2));    // open and lay-by sales count in the ageing only
  Sale(3, 1, "60", "laybuy", at(3, 3));
  Sale(4, 1, "30", "credit", at(3, 4));
  ExecSql(Sql(), "update CLIENTTRANS set STATUS = 'credit', ORDERNUMBER = 'PO-4' where OPENTABLEID = 4");
  Sale(5, 1, "500", "closed", at(1, 5), true);  // in the permanent tables, three periods back
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT, T_DATE) values (900, 20, 'debit', '2026-03-05')");
  ExecSql(Sql(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
                 "DATERECEIVED, DOWNDATE, CREDITACC) values (900, 1, 900, 20, 0, 5, '2026-03-05', '2026-03-05', 'no')");
  Commit();
  Open();  // the current period: 26 February to 25 March
  auto& m = Form->Model;
  ASSERT_EQ(m.Grid.size(), 2u);
  EXPECT_EQ(m.Grid[0].Type + " " + m.Grid[0].InvNo + " " + m.Grid[0].Total, "INV 1 100.00");
  EXPECT_EQ(m.Grid[1].Type + " " + m.Grid[1].InvNo + " " + m.Grid[1].OrderNo, "CRN 4 PO-4");
  // The credit note counts against the invoice: 100 - 30 = 70. Payment and discount together make
  // 20 + 5 = 25, so the form shows 70 - 25 = 45.00.
  EXPECT_EQ(m.ToSettle, Currency(70));
  EXPECT_EQ(m.DownTotal, Currency(25));
  EXPECT_EQ(Form->SettleEdit->text(), "45.00");
  EXPECT_EQ(m.DownDate, QDate(2026, 2, 26));
  // A deleted entry stays as a row that no longer counts.
  Form->TransGrid->setCurrentCell(1, 0);
  Dialogs->ExpectMessage("Delete selected entry?", platform::mrYes);
  Form->DeleteEntry();
  EXPECT_EQ(Form->TransGrid->item(1, 3)->text(), "1 REMOVED");
  EXPECT_EQ(Form->TransGrid->item(1, 0)->text(), "");
  // Row 1 of the table on screen is the first entry of the model, invoice 1. Taking its 100 out of
  // the 70 leaves -30, the credit note alone.
  EXPECT_EQ(m.ToSettle, Currency(-30));
  // "150 Days & over" reaches back to the beginning; "60-90 Days" holds the January sale.
  Form->set_radio_group(5);
  EXPECT_TRUE(m.Grid.empty());
  // An invalid first date means that the period has no lower limit.
  EXPECT_FALSE(m.FirstDate.isValid());
  Form->set_radio_group(2);
  ASSERT_EQ(m.Grid.size(), 1u);
  EXPECT_EQ(m.Grid[0].InvNo, "5");
  // The allocation date moves with the chosen period and becomes its first day. The sale of 5
  // January lies between 26 December and 25 January.
  EXPECT_EQ(m.DownDate, QDate(2025, 12, 26));
  // A key in "Date received" makes the receive date the allocation date.
  Form->DateReceived->setDate(QDate(2026, 3, 9));
  EXPECT_EQ(m.DownDate, QDate(2026, 3, 9));
}

// The race below opens a second connection to the same database while the form holds the first, so
// this fixture goes through the server.
class ClientPaymentServerTest : public ClientPaymentTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Two tills take 100 from a balance of 150 at once: exactly one gets it, and the other is told.
TEST_F(ClientPaymentServerTest, TwoTillsOnOneBalance) {
  // 150 covers one withdrawal of 100 but not two. If both went through, the balance would be -50.
  ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 150 where CLIENTID = 1");
  Commit();
  Open();
  Type(kFromBalance, "100", "r1", false);
  // `posted` says that the other till has changed the balance but not yet committed; `theirs`
  // becomes 1 only after its commit. Both are atomic because two threads use them.
  std::atomic<bool> posted{false};
  std::atomic<int> theirs{-1};
  // The path is copied before the thread starts, so the thread never touches the form's
  // connection.
  const QString path = Db->QueltoDBConnection.Database;
  std::thread other([&] {
    // The other till needs a connection of its own, as a Qt database connection may be used only
    // in the thread that created it.
    TFDConnection c("other-till");
    c.Database = path;
    c.Open();
    TFDTransaction t(c);
    clients::RClientPaymentPosting p;
    p.CID = 1;
    p.UserID = entrytest::kCasey;
    p.MethodID = kFromBalance;
    p.Amount = Currency(100);
    p.DateReceived = p.DownDate = QDate(2026, 3, 10);
    p.Reference = "OTHER";
    t.StartTransaction();
    clients::PostClientPayment(c.Db(), p);
    posted = true;
    // The transaction stays open for half a second, so the form's posting meets the uncommitted
    // change and not a finished one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.Commit();
    theirs = 1;
    c.Close();
  });
  while (!posted) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // This till waits for the other's row, loses the race, runs again and finds the balance too low.
  Dialogs->ExpectMessage("payment", platform::mrYes);
  Dialogs->ExpectInput("Enter", QString("a payment"));
  Dialogs->ExpectMessage("There is not enough money in the account balance");
  const bool mine = Form->SaveDownPayment();
  // The thread is joined before any check. It uses local variables of this test, and a std::thread
  // destroyed while still joinable ends the program.
  other.join();
  EXPECT_FALSE(mine);
  EXPECT_EQ(theirs.load(), 1);
  EXPECT_EQ(AccountBalance(), "50.00");
  EXPECT_EQ(Rows("select REFERENCE, FROMACCBALANCE from CLIENTPAYMENT"), QStringList{"OTHER|100.00"});
}

// The store's server goes while the form is open and comes back: each thing tried meanwhile says so once,
// with no statement text and no exception out of the form, and the payment is taken after the restart.
class ClientPaymentLostServerTest : public ClientPaymentTest {
protected:
  void SetUp() override {
    ClientPaymentTest::SetUp();
    // The store moves to a server that belongs to this test alone, so that stopping it does not
    // disturb other tests.
    Server = MoveToPrivateServer();
  }
  // The order matters: first the form, then the base with its connection, and last the server that
  // both depend on.
  void TearDown() override {
    Form.reset();
    ClientPaymentTest::TearDown();
    Server.reset();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(ClientPaymentLostServerTest, AServerGoneAndBackLeavesTheFormUsable) {
  Open();
  // The outage is repeated to show that recovery works more than once. The form does nothing
  // between a restart and the next kill, so it also meets a new outage with a link it has not
  // renewed.
  for (int outage = 0; outage < 3; ++outage) {
    SCOPED_TRACE(outage);
    Server->Kill();
    Dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(Form->AtStartUp(true));
    Type(kCash, "100");
    Dialogs->ExpectMessage(kLostLinkMessage);
    // Starts as true so that the check for false passes only if SaveDownPayment really returned
    // it. An exception would leave the value true.
    bool saved = true;
    EXPECT_NO_THROW(saved = Form->SaveDownPayment());
    EXPECT_FALSE(saved);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    Server->Restart();
  }
  for (const QString& shown : Dialogs->Messages()) {
    EXPECT_FALSE(shown.contains("select", Qt::CaseInsensitive)) << shown.toStdString();
    EXPECT_FALSE(shown.contains("insert", Qt::CaseInsensitive)) << shown.toStdString();
  }
  // Back: the same form takes the payment.
  Form->AtStartUp(true);
  Type(kCash, "100");
  Dialogs->ExpectMessage("Receive ", platform::mrYes);
  Dialogs->ExpectInput("Enter", QString("after the outage"));
  ASSERT_TRUE(Form->SaveDownPayment());
  // Exactly one row: none of the three failed attempts was written later, after the server came
  // back.
  EXPECT_EQ(Rows("select AMOUNT, REASON from CLIENTPAYMENT"), QStringList{"100.00|after the outage"});
}

// The question names the amount in the regional currency format.
TEST_F(ClientPaymentTest, TheQuestionShowsTheAmountInTheCurrencyFormat) {
  for (const auto& [locale, question] :
       {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "Receive Cash payment $150.00 from Acme?"},
        std::pair{QLocale(QLocale::English, QLocale::SouthAfrica), "Receive Cash payment R150,00 from Acme?"}}) {
    // The default locale is set before the form is built. The amount is typed without a decimal
    // mark, so it reads the same in both regions and only the question differs.
    QLocale::setDefault(locale);
    Open();
    Type(kCash, "150");
    Dialogs->ExpectMessage(question, platform::mrNo);
    EXPECT_FALSE(Form->SaveDownPayment());
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // The default locale belongs to the whole process, and other tests expect amounts such as
  // "50.00", so it is set back.
  QLocale::setDefault(QLocale::c());
}

// The client picker's "Account Payment" and the home screen open the form on the current period.
TEST_F(ClientPaymentTest, PickerOpensTheFormOnItsClient) {
  // The hook is a variable that can be empty, and calling it then would fail, so it is checked
  // first.
  ASSERT_TRUE(clients::TClientLinkHooks::ReceivePayment);
  int cid = 0;
  bool makePayment = false;
  Dialogs->ExpectModal("clients::TClientPayment", [&](platform::Form& f) {
    auto& form = static_cast<clients::TClientPayment&>(f);
    // The fields are copied out while the form is open, since it need not exist any more once the
    // hook has returned.
    cid = form.CID;
    makePayment = form.MakePayMent;
    return platform::mrCancel;
  });
  clients::TClientLinkHooks::ReceivePayment(1);
  EXPECT_EQ(cid, 1);
  EXPECT_TRUE(makePayment);
}

TEST_F(ClientPaymentTest, FormAtTheTillsDisplays) {
  Sale(1, 1, "100", "closed", platform::Clock::Now());
  Sale(2, 1, "45.5", "closed", platform::Clock::Now().addDays(-1));
  Commit();
  // Every size gets a new form, so no layout is carried over from the display before. The form is
  // placed on its screen before it is shown.
  for (const QSize& size : testsupport::TillDisplays()) {
    Open();
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    Form->setScreen(screen);
    Form->move(screen->availableGeometry().topLeft());
    Form->show();
    QApplication::processEvents();
    // 145.50 is the sum of the two sales, 100 and 45.50. The age analysis is shown as well, so the
    // layout is checked with all of this filled in.
    Type(kCash, "145.50", "INV1");
    Form->ShowAgeAnalysis();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*Form)) << testsupport::CheckFits(*Form).join("\n").toStdString();
    testsupport::Screenshot(*Form, "client-payment-" + testsupport::SizeName(size));
    Form->close();
  }
}

}  // namespace
