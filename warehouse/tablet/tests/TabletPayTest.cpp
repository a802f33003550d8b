// Paying the tablet's open order through the form "Process Payment": exact, cash with change, mixed and
// refused tenders, a refund, a nothing order, stored payments, a fault in the middle of the close, and
// the quick till's one-line sale; with pictures.
#include <QtCore/QFile>

#include "platform/Clock.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/reportsU.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"
#include "warehouse/tablet/tests/TabletScreens.h"

namespace {

using platform::Currency;
using warehouse::TTenderBox;

// Pays orders of a sale form and compares the rows that the close wrote with the keys that were
// typed. SetUp fixes the clock, stores the products and the tax settings, and only then starts an
// order. A test adds lines with Sell, opens the tender, fills its boxes with Type and presses
// "Pay"; Payments, Comment and Column read the result from the database. Answers to dialogs are
// scripted, so a message has to be expected before the click that raises it. The sale form and its
// tender live through a whole test, and what one payment leaves behind is there for the next.
class TabletPayTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(14, 30)));
    DM.fUserID = 7;
    DM.fUserName = "Ann Lee";
    // Prices include 15 percent tax and there is no second tax or service charge, so the tax share
    // of a total is total * 15 / 115. The row is stored before SetVatVars and NewT run below.
    DM.Exec("update YOURINFO set VAT = '15', TAX1 = '0', SERVICECHARGE = '0', VATREG = 'yes' where YOURKEY = 1");
    Product(1, "Platter", "150.00");
    // The three prices cover the three signs of a total: 150.00 is a normal sale, -50.00 a refund
    // and 0 an order with nothing to pay.
    Product(2, "Deposit back", "-50.00");
    Product(3, "Water jug", "0");
    DM.CommitWork();
    Pos.fSyncVosk_or_POS = false;  // the local server's mode: the user is checked
    Pos.SetVatVars();
    Pos.NewT(false);
  }
  // Runs while Pos still exists, which Tender() needs. The fixed clock is shared by the whole
  // program, so it is reset here or later tests would run on this date.
  void TearDown() override {
    Tender().hide();
    platform::Clock::Reset();
  }
  void Product(int id, const QString& name, const QString& retail) {
    DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, COSTPRICE, UNIT, VATINC, "
            "SELPERKILOGRAM, CATEGORIE, GUID, ONHOLD) values (?, ?, ?, ?, 1, 'unit', 'yes', 'no', 'Food', ?, 'no')",
            {id, name, name, retail, QString("{P%1}").arg(id)});
  }
  void Sell(int pid, int qty = 1) {
    // A test can go through several orders, so the table number is checked at each sale and filled
    // in only when it is empty.
    if (Pos.ServerTableNum.isEmpty()) Pos.ServerTableNum = "T1";
    Pos.Add_Product_To_Sale(pid, qty, -1, "", "Button", 1);
  }
  warehouse::TTenderForm& Tender() { return warehouse::TTenderForm::Of(Pos); }
  // "Pay" of the sale screen, with the tender shown over it.
  warehouse::TTenderForm& OpenTender() {
    Pos.Image3Click();
    return Tender();
  }
  // Sets the widget's focus and also the tender's own focus key, so the target of the keys does
  // not rest on a focus event being delivered. The text is then pressed key by key: "115" becomes
  // 1, 1, 5.
  void Type(TTenderBox box, const QString& keys) {
    warehouse::TTenderForm& f = Tender();
    f.Edit(box)->setFocus();
    f.Tender.fFocused = warehouse::TenderKey(box);
    for (QChar k : keys) f.KeypadPress(QString(k));
  }
  // Gives each payment as its way and its amount with two decimals, such as "Cash 150.00". The
  // rows are sorted by PAYMENTID, so a comparison also checks the order in which the ways were
  // written.
  QStringList Payments(int id) {
    QStringList rows;
    QSqlQuery q = DM.Exec("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", {id});
    while (q.next()) rows << q.value(0).toString() + " " + Currency::FromVariant(q.value(1)).Format(2);
    return rows;
  }
  QString Comment(int id) { return DM.Scalar("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(); }
  // The statement must have exactly one placeholder, which takes the order's id. The value is
  // compared as Currency, so no floating point rounding enters the check.
  Currency Column(const QString& sql, int id) { return Currency::FromVariant(DM.Scalar(sql, {id})); }

  // Declared before Pos on purpose: members are destroyed in reverse order, so the scripted
  // dialogs outlive the form that may still ask them something.
  testsupport::ScopedDialogs Dialogs;
  warehouse::TPosForm Pos{DM};
};

TEST_F(TabletPayTest, EachTenderOfASaleOf150ClosesItWithItsPaymentRowsOrIsRefusedWithNothingWritten) {
  // Cash may exceed what is due and the rest is change; the other ways together may not. With 150
  // due, card 100 and cash 100 store cash of only 50 and give 50 back, while voucher 100 and
  // SnapScan 60 make 160 and are refused. The stored rows therefore add up to the total, not to
  // the tender.
  const struct RCase {
    const char* Name;
    QList<QPair<TTenderBox, QString>> Keys;
    // Decides the way of payment when no amount was typed: with "card" the full 150.00 goes to the
    // credit card, with an empty key it goes to cash.
    QString Focus;  // the box that has the input focus at "Pay"
    QString Message;  // what "Pay" says
    QStringList Rows;  // payment rows of the sale, empty when refused
    // The text the closing message must end with; left empty where the case does not check the
    // change.
    QString Change;
  } cases[] = {
      {"nothing typed: exact cash", {}, "", "Sale Closed", {"Cash 150.00"}, "Change: " + Currency().FormatCurrency()},
      {"nothing typed: exact in the focused card box", {}, "card", "Sale Closed", {"Credit Card 150.00"}, ""},
      {"cash 200", {{TTenderBox::Cash, "200"}}, "cash", "Sale Closed", {"Cash 150.00"},
       "Change: " + Currency(50).FormatCurrency()},
      {"card 100 and cash 100", {{TTenderBox::Card, "100"}, {TTenderBox::Cash, "100"}}, "cash", "Sale Closed",
       {"Credit Card 100.00", "Cash 50.00"}, "Change: " + Currency(50).FormatCurrency()},
      {"card, SnapScan, Zapper, voucher",
       {{TTenderBox::Card, "50"}, {TTenderBox::SnapScan, "40"}, {TTenderBox::Zapper, "30"}, {TTenderBox::Voucher, "30"}},
       "voucher", "Sale Closed", {"Credit Card 50.00", "SnapScan 40.00", "Zapper 30.00", "Voucher 30.00"}, ""},
      {"card 200", {{TTenderBox::Card, "200"}}, "card", "The non-cash tender is more than the amount due", {}, ""},
      {"voucher 100 and SnapScan 60", {{TTenderBox::Voucher, "100"}, {TTenderBox::SnapScan, "60"}}, "cash",
       "The non-cash tender is more than the amount due", {}, ""},
      {"cash 100", {{TTenderBox::Cash, "100"}}, "cash", "The Tendered Amount Is Not Enough!", {}, ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A refused case leaves its order on the screen. Without a new order the next sale would be
    // added to it and 300 would be due instead of 150.
    Pos.NewT(false);
    Sell(1);
    // The cases share one database and rows of earlier sales remain, so a refusal is checked
    // against the counts from just before it.
    const int paymentsBefore = DM.Scalar("select count(*) from PAYMENTTEMP").toInt();
    const int closedBefore = DM.Scalar("select count(*) from OPENTABLETEMP where COMMENT = 'closed'").toInt();
    warehouse::TTenderForm& f = OpenTender();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.lbTotal->text(), "Due: 150");
    for (const auto& [box, keys] : c.Keys) Type(box, keys);
    // Set after the typing, because Type moves the focus itself.
    f.Tender.fInputFocus = c.Focus;
    Dialogs->ExpectMessage(c.Message);
    f.PayButton->click();
    // A message that was expected but did not appear would still be pending here.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    if (c.Rows.isEmpty()) {
      EXPECT_TRUE(f.isVisible()) << "a refused tender keeps the form";
      EXPECT_EQ(DM.Scalar("select count(*) from PAYMENTTEMP").toInt(), paymentsBefore);
      EXPECT_EQ(Pos.ProductsSold.size(), 1) << "the order stays on the screen";
      EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP where COMMENT = 'closed'").toInt(), closedBefore);
      // Sales of the earlier cases are all closed, so a single open header would mean that the
      // refused payment had saved its order first.
      EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP where COMMENT = 'open'").toInt(), 0) << "nothing saved";
      f.hide();
      continue;
    }
    // The screen has already gone on to a new order, so the paid one is reached through the id
    // kept from before.
    const int id = Pos.previous_opentable_ID;
    ASSERT_NE(id, 0);
    EXPECT_FALSE(f.isVisible()) << "a closed sale closes the form";
    EXPECT_EQ(Payments(id), c.Rows);
    EXPECT_EQ(Comment(id), "closed");
    EXPECT_EQ(Column("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", id), Currency(150));
    // The tax inside the total: 150 * 15 / 115 = 19.5652 to four decimals.
    EXPECT_EQ(Column("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", id), Currency::FromString(u"19.5652"));
    EXPECT_EQ(DM.Scalar("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'closed'", {id}).toInt(), 1);
    if (!c.Change.isEmpty()) {
      EXPECT_TRUE(Dialogs->Messages().last().endsWith(c.Change)) << Dialogs->Messages().last().toStdString();
    }
    EXPECT_TRUE(Pos.NewTableFlag) << "a new order follows";
    EXPECT_TRUE(Pos.ProductsSold.isEmpty());
  }
}

TEST_F(TabletPayTest, ARefundClosesWithTheRefundAsChangeAndANothingOrderWithCashOfNothing) {
  Sell(2);
  ASSERT_EQ(Pos.TheTotalSales, Currency(-50));
  warehouse::TTenderForm& f = OpenTender();
  Dialogs->ExpectMessage("Sale Closed");
  // Nothing is typed and -50 is due: the tender counts as 0, the payment row takes the whole
  // -50.00, and the change is 0 - (-50) = 50.
  f.PayButton->click();
  const int refund = Pos.previous_opentable_ID;
  EXPECT_EQ(Payments(refund), QStringList({"Cash -50.00"}));
  EXPECT_EQ(Dialogs->Messages().last(),
            "Tender: " + Currency().FormatCurrency() + "\n\nSale Closed\n\nChange: " + Currency(50).FormatCurrency());

  // No new order is started here, since closing the refund has already done so; the total of
  // nothing checked next confirms that the refund's line is gone.
  Sell(3);
  ASSERT_EQ(Pos.TheTotalSales, Currency());
  OpenTender();
  // With nothing due the focused box is not used: the row is written as Cash, although a normal
  // exact payment would go to the way in focus.
  f.Tender.fInputFocus = "zapper";
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  EXPECT_EQ(Payments(Pos.previous_opentable_ID), QStringList({"Cash 0.00"}));
}

// Goes through the refusals in turn on one form: no lines, no register id, and an order that is
// already closed. The first two must leave no header behind, and the last must not add a payment.
TEST_F(TabletPayTest, WhatTheTenderRefusesBeforeItWritesAnything) {
  Pos.PayImage->click();  // the tool bar's "Pay", as the menu's
  warehouse::TTenderForm& f = Tender();
  ASSERT_TRUE(f.isVisible());
  EXPECT_FALSE(f.gTillMode);
  Dialogs->ExpectMessage("Transaction contains no details");
  f.PayButton->click();
  // The line is added while the tender is already showing, so the next "Pay" has to work from the
  // order as it is then, not as it was when the form opened.
  Sell(1);
  Pos.Read_CReg_ID = 0;
  Dialogs->ExpectMessage("CRegID not set");
  f.PayButton->click();
  // Puts the register id back so that the same order, refused a moment ago, can be closed below.
  Pos.Read_CReg_ID = 1;
  EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP").toInt(), 0);
  // A closed sale loaded again shows what was paid and refuses a second payment.
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  const int id = Pos.previous_opentable_ID;
  Pos.ReopenT(false);
  // The load calls that follow are given no id, so it is set on the order first, after ReopenT and
  // before both of them.
  Pos.opentable_ID_Var = id;
  Pos.addArrayItemsToList(false);
  Pos.AddAllToList(false);
  OpenTender();
  EXPECT_EQ(f.Cash_Edit->text(), "150.00");
  Dialogs->ExpectMessage("Transaction is closed and can not be edited");
  f.PayButton->click();
  // Still the one row of the first payment.
  EXPECT_EQ(Payments(id), QStringList({"Cash 150.00"}));
}

TEST_F(TabletPayTest, AStoredOrderShowsItsPaymentsAndPayingAgainReplacesThem) {
  Sell(1);
  // Saving gives the order its id and an open header, to which payments can then be attached.
  ASSERT_TRUE(Pos.SaveButton(true));
  const int id = Pos.opentable_ID_Var;
  // Payments of an order still open, as an older program left them.
  DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values "
          "(1, ?, 'Voucher', 20, ''), (2, ?, 'Credit Card', 100, '')",
          {id, id});
  DM.CommitWork();
  warehouse::TTenderForm& f = OpenTender();
  EXPECT_EQ(f.VhEdit->text(), "20.00");
  EXPECT_EQ(f.CCEdit->text(), "100.00");
  EXPECT_EQ(f.Cash_Edit->text(), "");
  EXPECT_EQ(f.Tender.fInputFocus, "voucher") << "the last stored way takes the focus";
  Type(TTenderBox::Cash, "30");
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  // The typed 30 completes the stored 20 and 100 to 150. Three rows and not five show that the old
  // ones were replaced, and the card now comes before the voucher because the close writes in its
  // own order, not in that of the old rows.
  EXPECT_EQ(Payments(id), QStringList({"Credit Card 100.00", "Voucher 20.00", "Cash 30.00"}));
}

// Checks that a close is all or nothing. Header, sold line and payments must be as they were when
// an insert fails halfway, and the same form must then be able to finish the sale without a second
// copy of it.
TEST_F(TabletPayTest, AFaultAfterTheHeadersUpdateLeavesTheSaleOpenWithItsOldPaymentsAndPayingAgainClosesItOnce) {
  Sell(1);
  ASSERT_TRUE(Pos.SaveButton(true));
  const int id = Pos.opentable_ID_Var;
  DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE) values (1, ?, 'Voucher', 20, '')",
          {id});
  // Made after the voucher row, which it would otherwise stop as well. From here on each insert of
  // a payment aborts, so the close fails after part of its work is done.
  DM.Exec("create trigger fail before insert on PAYMENTTEMP begin select raise(abort, 'disk I/O error'); end");
  // Committed so that undoing the failed payment cannot also undo the voucher row and the trigger.
  DM.CommitWork();
  warehouse::TTenderForm& f = OpenTender();
  // Together with the stored voucher of 20 this makes exactly 150.
  Type(TTenderBox::Cash, "130");
  Dialogs->ExpectMessage("error updating payment");
  f.PayButton->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Comment(id), "open");
  EXPECT_EQ(DM.Scalar("select COMMENT from SOLDLINKSTEMP where OPENTABLEID = ?", {id}).toString(), "open");
  EXPECT_EQ(Payments(id), QStringList({"Voucher 20.00"}));
  EXPECT_EQ(Pos.opentable_ID_Var, id) << "the order stays on the screen";

  DM.Exec("drop trigger fail");
  DM.CommitWork();
  Dialogs->ExpectMessage("Sale Closed");
  // Nothing is typed again: the form has kept the voucher of 20 and the cash of 130 through the
  // failure.
  f.PayButton->click();
  EXPECT_EQ(Comment(id), "closed");
  EXPECT_EQ(Payments(id), QStringList({"Voucher 20.00", "Cash 130.00"}));
  // One header and one sold line: the second try closed the stored order and did not save it anew.
  EXPECT_EQ(DM.Scalar("select count(*) from OPENTABLETEMP").toInt(), 1);
  EXPECT_EQ(DM.Scalar("select count(*) from SOLDLINKSTEMP").toInt(), 1);
}

TEST_F(TabletPayTest, AFileHeldByAnotherWriterIsAMessageAndPayingAgainLaterCloses) {
  Sell(1);
  ASSERT_TRUE(Pos.SaveButton(true));
  const int id = Pos.opentable_ID_Var;
  // The link thread's load on its own connection, in the middle of its write.
  QSqlDatabase other = warehouse::OpenTabletConnection(File, "other-");
  // Takes SQLite's write lock at once, not at the first write. A database file has one writer at a
  // time, so the payment below cannot write until this transaction ends.
  ASSERT_TRUE(QSqlQuery(other).exec("begin immediate"));
  ASSERT_TRUE(QSqlQuery(other).exec("insert into ACCESS (ACCESSID) values (1)"));
  // Limits the wait for the lock to 50 milliseconds, so that the blocked payment gives up quickly
  // and the test does not hang on it.
  QSqlQuery(DM.Db()).exec("PRAGMA busy_timeout = 50");
  warehouse::TTenderForm& f = OpenTender();
  Dialogs->ExpectMessage("please save again");
  f.PayButton->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(Comment(id), "open");
  EXPECT_EQ(Payments(id), QStringList());
  // Ends the other transaction and frees the lock; the second "Pay" can then write.
  ASSERT_TRUE(QSqlQuery(other).exec("commit"));
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  EXPECT_EQ(Comment(id), "closed");
  EXPECT_EQ(Payments(id), QStringList({"Cash 150.00"}));
  // The name is read first because the handle is emptied below. Qt wants no handle left on a
  // connection when it is removed, hence the close and the empty assignment before removeDatabase.
  const QString name = other.connectionName();
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
}

TEST_F(TabletPayTest, TheQuickTillSellsATypedAmountWithItsVatShareAndStaysOpen) {
  warehouse::TTenderForm& f = warehouse::TTenderForm::Of(Pos);
  // Set before the form is shown, since the checks below expect it to appear with the description
  // box and without the change box.
  f.gTillMode = true;
  f.show();
  EXPECT_FALSE(f.ChangeEdit->isVisible());
  EXPECT_TRUE(f.cbDescription->isVisible());
  Dialogs->ExpectMessage("Please enter amount");
  // The first press has neither amount nor description, and the amount is asked for first; the
  // second press, with 115 typed, gets as far as the description.
  f.PayButton->click();
  Type(TTenderBox::Cash, "115");
  EXPECT_EQ(f.lbTotal->text(), "New...");
  Dialogs->ExpectMessage("Enter description");
  f.PayButton->click();
  // The blanks around the text are dropped: the list and the file below hold "Delivery fee".
  f.cbDescription->setCurrentText("  Delivery fee ");
  // No message is expected for this sale. Its success shows in the total label, and the cash box
  // is emptied for the next amount.
  f.PayButton->click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(f.isVisible()) << "the till stays open for the next sale";
  EXPECT_EQ(f.lbTotal->text(), "Sale Closed");
  EXPECT_EQ(f.Cash_Edit->text(), "");
  const int id = DM.Scalar("select max(OPENTABLEID) from OPENTABLETEMP").toInt();
  EXPECT_EQ(Comment(id), "closed");
  EXPECT_EQ(Column("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", id), Currency(115));
  // 115 with tax included splits into 15 of tax (115 * 15 / 115) and 100 without it, which the
  // sold line must show as well.
  EXPECT_EQ(Column("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", id), Currency(15));
  EXPECT_EQ(Column("select EXCL from SOLDLINKSTEMP where OPENTABLEID = ?", id), Currency(100));
  EXPECT_EQ(Column("select TOTAL from SOLDLINKSTEMP where OPENTABLEID = ?", id), Currency(115));
  // The typed sale has no stored product of its own to check, so the category is read from the
  // sold product, reached through the order's line.
  EXPECT_EQ(DM.Scalar("select p.CATEGORIE from PRODUCTSSOLDTEMP p join SOLDLINKSTEMP s on s.PRODUCTSSOLDID = "
                      "p.PRODUCTSSOLDID where s.OPENTABLEID = ?",
                      {id})
                .toString(),
            "MISCELLANEOUS");
  EXPECT_EQ(Payments(id), QStringList({"Cash 115.00"}));
  EXPECT_TRUE(Pos.ProductsSold.isEmpty());
  // The description is offered again, and kept in the documents folder when the till closes.
  EXPECT_EQ(f.cbDescription->findText("Delivery fee"), 0);
  // Closing is what writes the file, so it is opened only afterwards. It holds one description to
  // a line.
  f.close();
  QFile file(DM.f_Applocation + "Tenderdescription.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "Delivery fee\n");
}

TEST_F(TabletPayTest, ASalePaidInTheDaysLastSecondIsInThatDaysReport) {
  // Half a second past the day's last whole second: a report that ended at 23:59:59 would lose
  // this sale.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 59, 500)));
  Sell(1);
  warehouse::TTenderForm& f = OpenTender();
  Dialogs->ExpectMessage("Sale Closed");
  f.PayButton->click();
  // The range runs from the start of one day to the start of the next. The second load begins
  // where this one ends and must be empty, so the sale is counted once.
  const warehouse::RSaleTotals day = warehouse::LoadSaleTotals(DM, QDate(2026, 3, 2).startOfDay(), QDate(2026, 3, 3).startOfDay());
  EXPECT_EQ(day.CashupTotal, Currency(150));
  EXPECT_EQ(day.Invoices.size(), 1);
  const warehouse::RSaleTotals next = warehouse::LoadSaleTotals(DM, QDate(2026, 3, 3).startOfDay(), QDate(2026, 3, 4).startOfDay());
  EXPECT_EQ(next.Invoices.size(), 0);
}

TEST_F(TabletPayTest, PicturesOfTheTenderInSaleAndTillMode) {
  warehouse::TTenderForm& f = Tender();
  f.gTillMode = false;
  tablettest::PictureOnEveryDisplay(f, "tablet-tender-", [&] {
    // The sale screen starts a new order when it shows: the sale comes after it.
    Sell(1);
    f.hide();
    // Hidden and shown again so that the tender opens on the order that has just been sold.
    f.show();
    Type(TTenderBox::Card, "100");
    // Card 100 and cash 100 on a sale of 150 put an amount of change into the picture.
    Type(TTenderBox::Cash, "100");
  }, &Pos);
  f.gTillMode = true;
  f.Tender.Descriptions = {"Delivery fee", "Corkage"};
  f.Tender.SaveDescriptions();
  tablettest::PictureOnEveryDisplay(f, "tablet-tender-till-", [&] {
    Type(TTenderBox::Cash, "115");
    f.cbDescription->setCurrentText("Corkage");
  }, &Pos);
}

}  // namespace
