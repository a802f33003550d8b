// Quotes, pro-forma invoices and lay-bys on a real store database: a sale kept as a document, a document
// brought back from the permanent tables with its deposits, paid through the tender; and no-charge items.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "pos/tender/tests/CompletionFixture.h"

using platform::Currency;
using namespace tender;

namespace {

// Prepares a signed-in user who may keep documents and supplies the steps the tests chain: store a
// sale, move it to the permanent tables as a closed period would, and load it back on the screen.
// The tests then compare the working tables with the permanent ones.
class SaleDocumentsTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    // The access rows are written and committed before the sign-in, so they are in place when the
    // user's session starts. Saving as a quote asks for right 56 and as a pro-forma for 57.
    for (int right : {56, 57, 74}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {entrytest::kSam, right});
    MainForm->CommitWork();
    SignIn(entrytest::kSam);
  }
  // Two apples and a bread (32.50), stored; its number.
  int StoredSale() {
    Scan(1, 2);
    Scan(2, 1);
    Cash->UpdateTableFlag = true;
    // EXPECT is used here because ASSERT cannot stand in a function that returns a value. The
    // total is 2 x 10.00 + 12.50 = 32.50.
    EXPECT_TRUE(Cash->addProduct(true, false));
    return Cash->opentable_ID_Var;
  }
  // What a closed period leaves: sale `id` with its lines and payments in the permanent tables.
  void MoveToPermanent(int id) {
    // The order matters: the product rows are found through SOLDLINKSTEMP, so they must be moved
    // before the second step empties that table for this sale.
    const struct {
      const char* from;
      const char* to;
      const char* where;
    } moves[] = {
        {"PRODUCTSSOLDTEMP", "PRODUCTSSOLD",
         "PRODUCTSSOLDID in (select PRODUCTSSOLDID from SOLDLINKSTEMP where OPENTABLEID = ?)"},
        {"SOLDLINKSTEMP", "SOLDLINKS", "OPENTABLEID = ?"},
        {"PAYMENTTEMP", "PAYMENT", "OPENTABLEID = ?"},
        {"OPENTABLETEMP", "OPENTABEL", "OPENTABLEID = ?"},
    };
    for (const auto& m : moves) {
      // The column list is read from the database's own catalogue and keeps the names both tables
      // have, so a column found in one of them alone does not break the insert.
      QStringList columns;
      QSqlQuery c = ExecSql(Sql(),
                            "select trim(a.RDB$FIELD_NAME) from RDB$RELATION_FIELDS a join RDB$RELATION_FIELDS b on "
                            "b.RDB$FIELD_NAME = a.RDB$FIELD_NAME and b.RDB$RELATION_NAME = ? where a.RDB$RELATION_NAME = ?",
                            {m.to, m.from});
      while (c.next()) columns << c.value(0).toString();
      const QString list = columns.join(", ");
      // The same list names the target columns and the selected ones, which keeps each value under
      // its own name whatever the column order of the two tables.
      ExecSql(Sql(), QString("insert into %1 (%2) select %2 from %3 where %4").arg(m.to, list, m.from, m.where), {id});
      // Uses the condition of the copy, so exactly the rows just copied leave the working table.
      ExecSql(Sql(), QString("delete from %1 where %2").arg(m.from, m.where), {id});
    }
    // One commit after all four moves, so other connections never see a sale split between the two
    // sets of tables.
    MainForm->CommitWork();
  }
  // Loads stored sale `id` on the screen as the transactions list does.
  void Load(int id) {
    // The old lines are cleared first, then the number is set, and the lines are read by that
    // number; loading before the number is set would read another sale.
    Cash->ReopenT(false);
    Cash->opentable_ID_Var = id;
    Cash->addArrayItemsToList(false);
  }
  QString State(int id) { return Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}); }
};

TEST_F(SaleDocumentsTest, AQuoteIsKeptAndLaterPaidAsASale) {
  const int id = StoredSale();
  Cash->SaveasQuote1Click();
  EXPECT_EQ(State(id), "quote");
  // Both lines take the state word along with the header.
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'quote'", {id}), 2);

  // The customer comes back: the quote is opened and paid under its own number.
  Cash->New_T(false, QString());
  // The screen was emptied by New_T, so the two lines found next can come from the database alone.
  Load(id);
  ASSERT_EQ(Lines().size(), 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "32.50");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  EXPECT_EQ(State(id), "closed");
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency::FromString(u"32.50"), Currency()}}));
  // Read after the payment, so the figure covers keeping the quote as well as paying it.
  EXPECT_DOUBLE_EQ(Stock(1), 48);
}

TEST_F(SaleDocumentsTest, ALaybyWithADepositComesBackWholeAndIsPaid) {
  const int id = StoredSale();
  Cash->SaveasLaybuy1Click();
  // A deposit of 10.00 on 32.50, written straight to the table as a payment of the lay-by.
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (900001, ?, 10, 'Cash')", {id});
  MainForm->CommitWork();
  MoveToPermanent(id);
  // Taken before the reopen: header, links and payments leave the permanent tables, while the
  // product rows there must stay.
  const int productRows = Count("select count(*) from PRODUCTSSOLD");

  Cash->New_T(false, QString());
  ASSERT_TRUE(Cash->Clone_OpenTable(id));
  EXPECT_EQ(State(id), "laybuy");
  EXPECT_EQ(Text("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {id}), QString::number(id));
  // A reopened document has a GUID in braces, unlike a new sale, whose GUID is stored without
  // them.
  EXPECT_TRUE(Text("select GUID from OPENTABLETEMP where OPENTABLEID = ?", {id}).startsWith('{'));
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'laybuy'", {id}), 2);
  EXPECT_EQ(Count("select count(*) from OPENTABEL where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD"), productRows);
  EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency(10), Currency()}}));

  // Paid: the tender starts from the deposit.
  Load(id);
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_EQ(Cash->ToTalEdit->text(), "32.50");
  TTenderModel& m = Open();
  // The 10.00 already paid fills the cash field when the tender opens.
  EXPECT_EQ(m.Fields[tCash].Text, "10.00");
  // The text replaces the 10.00 and is not added to it, so the whole 32.50 is entered and one cash
  // row of 32.50 remains, not a deposit and a rest.
  m.SetFieldText(tCash, "32.50");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  EXPECT_EQ(State(id), "closed");
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency::FromString(u"32.50"), Currency()}}));
}

TEST_F(SaleDocumentsTest, AReopenThatFailsPartWayChangesNothing) {
  const int id = StoredSale();
  Cash->SaveasLaybuy1Click();
  ExecSql(Sql(), "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT) values (900001, ?, 10, 'Cash')", {id});
  MainForm->CommitWork();
  MoveToPermanent(id);
  // The exception is committed before the trigger is made, as the trigger's body refers to it by
  // name.
  ExecSql(Sql(), "create exception E_REFUSED 'refused'");
  MainForm->CommitWork();
  // Refusing inserts into PAYMENTTEMP lets the reopen begin and then fail on the deposit, so the
  // counts below show whether all its work was undone.
  ExecSql(Sql(), "create trigger T_REFUSE for PAYMENTTEMP before insert as begin exception E_REFUSED; end");
  MainForm->CommitWork();

  Dialogs->ExpectMessage("could not be reopened; nothing was changed");
  EXPECT_FALSE(Cash->Clone_OpenTable(id));
  // The document is whole where it was, with one header, two links and one payment, and the
  // working tables hold nothing of it.
  EXPECT_EQ(Count("select count(*) from OPENTABEL where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = ?", {id}), 2);
  EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {id}), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}), 0);
}

TEST_F(SaleDocumentsTest, OnlyKeptDocumentsAreReopened) {
  const int closed = StoredSale();
  // The word is changed before the move, so the permanent tables hold a sale that exists but is no
  // kept document.
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = ?", {closed});
  MainForm->CommitWork();
  MoveToPermanent(closed);
  // One number that exists in the wrong state and one that no sale has; each refusal has its own
  // message.
  const struct {
    int id;
    QString message;
  } cases[] = {
      {closed, "Document number supplied, " + QString::number(closed) + ", is not a quote, sales order or laybuy"},
      {closed + 50, "Document number supplied, " + QString::number(closed + 50) + ", was not found"},
  };
  for (const auto& c : cases) {
    Dialogs->ExpectMessage(c.message);
    EXPECT_FALSE(Cash->Clone_OpenTable(c.id));
  }
  EXPECT_EQ(Count("select count(*) from OPENTABEL where OPENTABLEID = ?", {closed}), 1);
}

TEST_F(SaleDocumentsTest, DocumentButtonsWantItemsAndNoChargeNeedsItsRight) {
  // These three clicks run on an empty, unstored sale, so each meets its own refusal and nothing
  // is saved.
  Dialogs->ExpectMessage("First add items you want to quote on");
  Cash->AdvGlowButton38Click();
  Dialogs->ExpectMessage("First add items you want to add on to laybuy");
  Cash->AdvGlowButton39Click();
  Dialogs->ExpectMessage("Save the transaction before updating it");
  Cash->SaveasProforma1Click();

  // "Quote" keeps the sale as a quote.
  Scan(1, 1);
  Cash->AdvGlowButton38Click();
  // The sale had not been stored before, so the button itself gave it a number before setting the
  // state.
  ASSERT_NE(Cash->opentable_ID_Var, 0);
  EXPECT_EQ(State(Cash->opentable_ID_Var), "quote");

  // No charge prices the next item only.
  Reg.WriteBool("General", "NoCharge", true);
  Cash->btnNoChargeClick();
  EXPECT_EQ(Cash->Menue_Panel->text(), "No Charge");
  Scan(2, 1);
  Scan(2, 1);
  // The same product scanned twice stays on two lines, the first at 0 and the second at its normal
  // 12.50, because the flag is used up by one item.
  ASSERT_EQ(Lines().size(), 3);
  EXPECT_EQ(Lines()[1].P_RealRetail, 0);
  EXPECT_EQ(Lines()[2].P_RealRetail, 12.5);

  SignIn(entrytest::kCasey);
  // This user lacks the right. The prompt for an authorising code is answered by cancelling, so
  // the refusal follows and the flag stays off.
  Dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
  Dialogs->ExpectMessage("You are not allowed to No Charge an item");
  Cash->btnNoChargeClick();
  EXPECT_FALSE(Cash->SaleState.gItemNoCharge);
}

}  // namespace
