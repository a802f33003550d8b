// Save points of the tablet order: the header, shared sold products, one link per line, removals, and a
// unit that stores every row or none.
#include "warehouse/tablet/tests/TabletOrderFixture.h"

namespace {

using platform::Currency;

// Gives the save tests fixed rates and two products that differ in VAT and category, and reads the
// tables back as text so that whole rows can be compared at once.
class TabletSaveTest : public tablettest::TabletOrderTest {
protected:
  void SetUp() override {
    TabletOrderTest::SetUp();
    Rates("15", "0");
    Product(1, "Burger", "11.50", "4.00");
    Product(2, "Cola", "18.50", "9.00", {{"VATINC", "no"}, {"CATEGORIE", "Drinks"}});
  }
  // Values are joined by a bar and rows by a line break. A null reads like an empty text, as in
  // "31|2|" below. SQL promises no row order by itself, so a query that returns several rows needs
  // an "order by".
  QString Table(const QString& sql) {
    QStringList rows;
    QSqlQuery q = DM.Exec(sql);
    while (q.next()) {
      QStringList values;
      for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
      rows << values.join('|');
    }
    return rows.join('\n');
  }
  int Rows(const QString& table) { return Count("select count(*) from " + table); }
};

// Saving an empty order counts as a success, yet it must not use up an order id or leave a header
// without lines.
TEST_F(TabletSaveTest, AnOrderWithoutLinesWritesNothing) {
  EXPECT_TRUE(Order.SaveButton(true));
  EXPECT_TRUE(Order.NewTableFlag);
  EXPECT_EQ(Order.opentable_ID_Var, 0);
  EXPECT_EQ(Rows("OPENTABLETEMP"), 0);
  EXPECT_EQ(Order.KitchenSaves, 1) << "the kitchen rows are stored all the same";
}

// Saving finds or adds a sold product for each line and then writes one link that points to it.
// Sold products are shared between orders, so a row may serve a line when all eight compared
// values agree.
TEST_F(TabletSaveTest, TheFirstSaveWritesAnOpenHeaderSoldProductsAndOneLinkPerLine) {
  // A sold product of another order with all eight values of the burger line: shared, not copied.
  DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, RETAILPRICE, COSTPRICE, DISCOUNT, VATINC, DISC, "
          "CATEGORIE, PROD_GUID, INVDESCRIPTION) values (30, 1, 11.5, 4, 'NO', 'YES', 0, 'food', '{p1}', 'old')");
  // One cent of cost, 8.99 against 9.00, is enough to rule this row out, so the cola gets a new
  // row, 32.
  DM.Exec("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, RETAILPRICE, COSTPRICE, DISCOUNT, VATINC, DISC, "
          "CATEGORIE, PROD_GUID) values (31, 2, 18.5, 8.99, 'no', 'no', 0, 'Drinks', '{P2}')");
  DM.CommitWork();
  Tap(1, "Burger", 2);
  Tap(2, "Cola");
  // The header and the links bear the time of the first save, so the clock is moved after the
  // taps.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(14, 31, 5)));
  EXPECT_TRUE(Order.SaveButton(true));
  EXPECT_FALSE(Order.NewTableFlag);
  EXPECT_FALSE(Order.UpdateTableFlag);
  EXPECT_EQ(Order.opentable_ID_Var, 1);
  // INVREF repeats the order's id and USERID is -1, as in cloud mode. A GUID in braces has 38
  // characters.
  EXPECT_EQ(Table("select OPENTABLEID, COMMENT, INVREF, CREGNAMEID, USERID, TABLENUMBER, OPENTABLEDATE, INVDATESTAMP, "
                  "SALEISACREDIT, TAX1, SERVICECHARGE, LOCATION, length(GUID) from OPENTABLETEMP"),
            "1|open|1|1|-1|T1|2026-03-02 14:31:05|2026-03-02 14:31:05|false|0|0|Bar|38");
  EXPECT_EQ(Table("select PRODUCTSSOLDID, PRODUCTID, INVDESCRIPTION from PRODUCTSSOLDTEMP order by 1"),
            "30|1|Burger\n31|2|\n32|2|Cola")
      << "the burger's row is shared and takes the line's description; the cola's cost differs";
  // Link 1 points to the shared row 30 and holds the figures of the whole line: 2 x 11.50 = 23 and
  // a cost of 2 x 4 = 8.
  EXPECT_EQ(Table("select PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, SOLDONSPECIAL, INVREF, "
                  "INVDATE, COMMENT, BATCHID from SOLDLINKSTEMP order by 1"),
            "1|1|30|2|23|23|8|FALSE|1|2026-03-02 14:31:05|open|-1\n"
            "2|1|32|1|18.5|18.5|9|FALSE|1|2026-03-02 14:31:05|open|-1");
  EXPECT_EQ(Order.ProductsSold[0].PSLinkID, 1);
  EXPECT_EQ(Order.ProductsSold[1].PSLinkID, 2);
  EXPECT_EQ(Table("select RETAILPRICE, COSTPRICE, DISCOUNT, DISC, VATINC, CATEGORIE, PROD_GUID, UNIT, BATCHID "
                  "from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 32"),
            "18.5|9|no|0|no|Drinks|{P2}|unit|-1");
}

TEST_F(TabletSaveTest, InvRefIsZeroLocallyAndTheOrderIdInCloudMode) {
  DM.Exec("insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (6, 'closed')");
  for (const bool cloud : {true, false}) {
    SCOPED_TRACE(cloud);
    Order.fSyncVosk_or_POS = cloud;
    Order.NewT(false);
    Order.ServerTableNum = "T2";
    Tap(1);
    ASSERT_TRUE(Order.SaveButton(true));
    EXPECT_EQ(DM.Scalar("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {Order.opentable_ID_Var}).toInt(),
              cloud ? Order.opentable_ID_Var : 0);
    EXPECT_EQ(DM.Scalar("select USERID from OPENTABLETEMP where OPENTABLEID = ?", {Order.opentable_ID_Var}).toInt(),
              cloud ? -1 : 7);
  }
}

// Once a header exists, a save works on the rows of this order: links are updated through
// PSLinkID, and neither the header nor a sold product is written twice.
TEST_F(TabletSaveTest, LaterSavesUpdateLinksAndKeepRemovals) {
  Tap(1, "Burger", 2);
  Tap(2, "Cola", 3);
  ASSERT_TRUE(Order.SaveButton(true));
  const int products = Rows("PRODUCTSSOLDTEMP");

  Tap(1, "Burger");
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Rows("OPENTABLETEMP"), 1);
  EXPECT_EQ(Rows("PRODUCTSSOLDTEMP"), products);
  EXPECT_EQ(Table("select PSLINKID, QUANTITY, TOTAL, EXCL, COST from SOLDLINKSTEMP order by 1"),
            "1|3|34.5|34.5|12\n2|3|55.5|55.5|27")
      << "the raised line's link only";

  // The cola removed whole, with its reason: its link goes, its removal row stays.
  // The removal form keeps hold of the lines it changes across save points.
  warehouse::RProductDetails* lines = Order.ProductsSold.data();
  auto line = [&](int i) -> warehouse::RProductDetails& {
    EXPECT_EQ(Order.ProductsSold.data(), lines);
    return lines[i];
  };
  // A line removed whole has quantity 0 and its removal as a negative count. The save deletes its
  // link but keeps the reason in VOIDTABLE, with 3 and 1 stored as positive numbers.
  line(1).Q_Array = 0;
  line(1).P_VoidString = "Spilt";
  line(1).P_VoidQ_Array = -3;
  line(1).P_WriteOff_Q_Array = -1;
  Order.The_UserVoidID = 7;
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select PSLINKID from SOLDLINKSTEMP"), "1");
  EXPECT_EQ(Table("select VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, WHY, QUANTITY, WRITEOFF from VOIDTABLE"),
            "1|1|2|7|Spilt|3|1");

  // One burger removed: a second removal row of its own, then updated in place.
  line(0).Q_Array = 2;
  line(0).P_VoidString = "Cold";
  line(0).P_VoidQ_Array = -1;
  ASSERT_TRUE(Order.SaveButton(true));
  line(0).Q_Array = 1;
  // The removed count is a running total, not a step: -1 and then -2 leave one row with 2, not two
  // rows or a 3.
  line(0).P_VoidQ_Array = -2;
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select PRODUCTSSOLDID, WHY, QUANTITY from VOIDTABLE order by VOIDID"), "2|Spilt|3\n1|Cold|2");
  EXPECT_EQ(Table("select QUANTITY, TOTAL from SOLDLINKSTEMP"), "1|11.5");

  // Loaded again, the order shows what was stored.
  Order.ReopenT(false);
  Order.opentable_ID_Var = 1;
  Order.addArrayItemsToList(false);
  // The cola has no link any more and so does not come back, while the burger regains its removed
  // count from VOIDTABLE.
  ASSERT_EQ(Order.ProductsSold.size(), 1);
  EXPECT_EQ(Order.ProductsSold[0].Q_Array, 1);
  EXPECT_EQ(Order.ProductsSold[0].P_VoidQ_Array, -2);
}

// The cost is taken without its sign and then follows the negative quantity. For the refund, -2 x
// -3.00 would give +6, a cost for goods that came back; both lines must store -6.
TEST_F(TabletSaveTest, AReturnedLineAlwaysLowersTheCost) {
  Product(3, "Deposit", "-5.00", "3.00");
  Product(4, "Refund", "-5.00", "-3.00");
  Tap(3, "Deposit", 2);
  Tap(4, "Refund", 2);
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select QUANTITY, TOTAL, COST from SOLDLINKSTEMP order by PSLINKID"), "-2|-10|-6\n-2|-10|-6");
}

TEST_F(TabletSaveTest, AStoredLoadedOrderTakesNewLinesDatedLikeTheOrder) {
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 1), QTime(20, 0, 0)));
  Tap(1);
  ASSERT_TRUE(Order.SaveButton(true));
  Order.NewT(false);
  // A day later, so the two dates of the new line can differ: INVDATE follows the order, 1 March,
  // while SELLTIME tells when the line was really added.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
  Order.ReopenT(false);
  Order.opentable_ID_Var = 1;
  Order.addArrayItemsToList(false);
  Tap(2);
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select PSLINKID, INVDATE, SELLTIME from SOLDLINKSTEMP order by 1"),
            "1|2026-03-01 20:00:00|2026-03-01 20:00:00\n2|2026-03-01 20:00:00|2026-03-02 09:00:00");
}

// A save changes the database and the order in memory, and a failure must undo both. If an order
// id or a link id stayed in memory after the rollback, the next save would update rows that do not
// exist.
TEST_F(TabletSaveTest, AFailedSaveStoresNothingAndKeepsTheOrderForTheNextTry) {
  // The second link of the order fails, after its header and first link were written.
  DM.Exec("create trigger FailSecondLink before insert on SOLDLINKSTEMP "
          "when (select count(*) from SOLDLINKSTEMP) >= 1 begin select raise(abort, 'disk is full'); end");
  // Committed now, because the rollback of the failed save would otherwise take the trigger and
  // the products with it.
  DM.CommitWork();
  Tap(1, "Burger", 2);
  Tap(2, "Cola");
  const QStringList invoice = Order.InvoiceList;
  Dialogs->ExpectMessage("disk is full");
  EXPECT_FALSE(Order.SaveButton(true));
  EXPECT_EQ(Rows("OPENTABLETEMP") + Rows("PRODUCTSSOLDTEMP") + Rows("SOLDLINKSTEMP"), 0);
  EXPECT_TRUE(Order.NewTableFlag);
  EXPECT_EQ(Order.opentable_ID_Var, 0);
  EXPECT_TRUE(Order.UpdateTableFlag);
  ASSERT_EQ(Order.ProductsSold.size(), 2);
  // The first link was written before the second failed, so its id must be taken out of the line
  // again.
  EXPECT_EQ(Order.ProductsSold[0].PSLinkID, -1);
  EXPECT_EQ(Order.ProductsSold[0].Q_Array, 2);
  EXPECT_EQ(Order.InvoiceList, invoice);
  // The kitchen rows are not stored for an order whose own save failed.
  EXPECT_EQ(Order.KitchenSaves, 0);

  DM.Exec("drop trigger FailSecondLink");
  DM.CommitWork();
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select OPENTABLEID from OPENTABLETEMP"), "1");
  EXPECT_EQ(Rows("SOLDLINKSTEMP"), 2);

  // A stored order whose update fails keeps its stored lines and the raised quantity in memory.
  DM.Exec("create trigger FailUpdate before update on SOLDLINKSTEMP begin select raise(abort, 'locked'); end");
  DM.CommitWork();
  Tap(1, "Burger");
  Dialogs->ExpectMessage("sold links was not updated");
  EXPECT_FALSE(Order.SaveButton(true));
  EXPECT_EQ(Table("select QUANTITY from SOLDLINKSTEMP order by PSLINKID"), "2\n1");
  EXPECT_EQ(Order.ProductsSold[0].Q_Array, 3);
  EXPECT_FALSE(Order.NewTableFlag);
  EXPECT_EQ(Order.opentable_ID_Var, 1);
  DM.Exec("drop trigger FailUpdate");
  DM.CommitWork();
  ASSERT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Table("select QUANTITY from SOLDLINKSTEMP order by PSLINKID"), "3\n1");
}

TEST_F(TabletSaveTest, AnotherConnectionHoldingTheFileIsAMessageAndASaveThatWorksLater) {
  Tap(1);
  // SQLite allows one writer at a time. Work still open on DM would make the other connection's
  // "begin immediate" fail.
  DM.CommitWork();
  // The link thread's load on its own connection, in the middle of its write.
  QSqlDatabase other = warehouse::OpenTabletConnection(File, "other-");
  ASSERT_TRUE(QSqlQuery(other).exec("begin immediate"));
  ASSERT_TRUE(QSqlQuery(other).exec("insert into ACCESS (ACCESSID) values (1)"));
  // The save waits 50 milliseconds for the lock and then gives up, which keeps the test short.
  QSqlQuery(DM.Db()).exec("PRAGMA busy_timeout = 50");
  Dialogs->ExpectMessage("please save again");
  EXPECT_FALSE(Order.SaveButton(true));
  EXPECT_TRUE(Order.NewTableFlag);
  ASSERT_TRUE(QSqlQuery(other).exec("commit"));
  EXPECT_TRUE(Order.SaveButton(true));
  EXPECT_EQ(Rows("SOLDLINKSTEMP"), 1);
  // Qt wants no QSqlDatabase object to refer to a connection when it is removed. The name is kept
  // first, then the handle is closed and replaced by an empty one.
  const QString name = other.connectionName();
  other.close();
  other = QSqlDatabase();
  QSqlDatabase::removeDatabase(name);
}

}  // namespace
