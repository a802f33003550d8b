// Storing the open sale at save points and loading it back: rows written, rows reused, lines removed,
// failures that leave the store as it was, and the line array that comes back.
#include <QtSql/QSqlRecord>
#include <atomic>
#include <thread>

#include "platform/Clock.h"
#include "pos/sales/tests/SaleTestSupport.h"
#include "shared/SoldLineCall.h"

using platform::Currency;
using saletest::Line;

namespace {

// Adds a standard three-line sale and two small queries to the shared store fixture. Most tests
// fill the sale, call addProduct as a save point and then compare the rows with the line array in
// memory.
class SaleStoreTest : public saletest::SaleDbTest {
protected:
  void ThreeLines() {
    // The lines come to 20.00 + 25.50 + 21.75 = 67.25, the total the later checks start from.
    AddLines({Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5), Line(13, "Cheese", 3, 7.25)});
  }
  // Counts the links of the sale now on the screen, so it follows opentable_ID_Var when a new sale
  // begins.
  int Links() { return Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {Sale.opentable_ID_Var}); }
  // The statement the till would send for a new line on this connection: a call of the stored
  // procedure or the block with the same body.
  QString NewLineSqlOf() { return NewLineCallSql(Main()); }
};

TEST_F(SaleStoreTest, ThreeLineSaleStoresHeaderLinksAndProductRows) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));

  const int id = Sale.opentable_ID_Var;
  ASSERT_GT(id, 0);
  // The cleared flag makes the next save update this header and not create a second one.
  EXPECT_FALSE(Sale.NewTableFlag);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "open");
  // An ordinary sale refers to itself; a credit note puts the credited sale's number here.
  EXPECT_EQ(Value("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), id);
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
            Currency::FromString(u"67.25"));
  // Created at 1, raised by the header update of the same save point.
  EXPECT_EQ(Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 2);
  EXPECT_EQ(Links(), 3);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'open'", {id}), 3);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 3);
  for (const RProductDetails& l : Sale.ProductsSold) {
    EXPECT_GT(l.PSLinkID, 0) << l.P_NameArray.toStdString();
    // Count returns the first column as a whole number, so it reads the quantity here. The join
    // also proves that the link leads to a product row of the right product.
    EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = "
                    "L.PRODUCTSSOLDID where L.PSLINKID = ? and P.PRODUCTID = ?",
                    {l.PSLinkID, l.PID_Array}),
              l.Q_Array);
  }
  // The link holds the value of its line, 3 x 7.25 = 21.75.
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from SOLDLINKSTEMP where PSLINKID = ?",
                                        {Sale.ProductsSold[2].PSLinkID})),
            Currency::FromString(u"21.75"));
  // A new header carries no discount, as 0: TOTAL + DISCOUNTED is the value of its lines.
  EXPECT_EQ(Value("select DISCOUNTED from OPENTABLETEMP where OPENTABLEID = ?", {id}), QVariant(0));
  // Every step left a trace, through the log's own connection.
  EXPECT_GT(Count("select count(*) from E_REPORT where ERRORLOG = 'Journey' and ERP_METHOD = 'Set_InvNo'"), 0);
}

TEST_F(SaleStoreTest, SecondSaveAddsNoRowsAndRaisesTheEditCounterByOne) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  // The link keys are remembered because unchanged row counts would not reveal rows deleted and
  // written again under new keys.
  const QList<int> links{Sale.ProductsSold[0].PSLinkID, Sale.ProductsSold[1].PSLinkID, Sale.ProductsSold[2].PSLinkID};

  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Sale.opentable_ID_Var, id);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 3);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 3);
  // Made at 1, 2 after the first save point and 3 after the second.
  EXPECT_EQ(Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sale.ProductsSold[i].PSLinkID, links[i]);

  // A changed quantity rewrites its link in place.
  Sale.ProductsSold[1].Q_Array = 4;
  // The totals must be worked out again before the save, as the header is written from them and
  // not from the lines.
  Sale.AddAllToList();
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 3);
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {links[1]}), 4);
  // 20.00 + 4 x 25.50 + 21.75 = 143.75.
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
            Currency::FromString(u"143.75"));
}

// The header's total, discount and VAT are written together at every save point.
TEST_F(SaleStoreTest, HeaderTotalAndDiscountAddUpToTheLines) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  Sale.DiscountTotal = Currency::FromString(u"7.25");
  // Takes the discount into the totals: 67.25 less 7.25 leaves 60.00 as TOTAL, while TheTotalSales
  // stays at the full value of the lines.
  Sale.AddAllToList();
  ASSERT_TRUE(Store.addProduct(true, false));
  // A second connection sees committed work alone, so finding the values here also proves that the
  // save point was committed. One query reads all three columns from the same state of the row.
  QSqlDatabase db = Reader->Db();
  db.transaction();
  QSqlQuery h = ExecSql(db, "select TOTAL, DISCOUNTED, TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {id});
  ASSERT_TRUE(h.next());
  EXPECT_EQ(Currency::FromVariant(h.value(0)), Currency::FromString(u"60"));
  EXPECT_EQ(Currency::FromVariant(h.value(1)), Currency::FromString(u"7.25"));
  EXPECT_EQ(Currency::FromVariant(h.value(0)) + Currency::FromVariant(h.value(1)), Sale.TheTotalSales);
  EXPECT_EQ(Currency::FromVariant(h.value(2)), Sale.Table_Vat);
  // The result is released before its transaction ends.
  h.finish();
  db.commit();
}

// A new header goes in once, already holding what the header update of its save point would write; a
// total changed between the two still reaches the header, its edit counted once.
class FirstSaveHeaderTest : public SaleStoreTest {
protected:
  void CheckFirstSaves() {
    const QDateTime at(QDate(2024, 6, 3), QTime(10, 30));
    // A fixed clock lets LASTUPDATE be compared exactly; it is set back once both cases are done.
    platform::Clock::SetFixed(at);
    struct RCase {
      const char* Name;
      const char* DiscountOnTheWay;  // set after the header is made, before the header update; null: none
      const char* Total;
      const char* Discounted;
    };
    for (const RCase& c : {RCase{"values stand", nullptr, "67.25", "0"}, RCase{"discount on the way", "7.25", "60", "7.25"}}) {
      SCOPED_TRACE(c.Name);
      // Both cases run on one fixture, so the sale is put back to new, unnumbered and without a
      // discount before each.
      Sale.ProductsSold.clear();
      Sale.NewTableFlag = true;
      Sale.opentable_ID_Var = 0;
      Sale.DiscountTotal = Currency();
      Sale.gCurrency.CountryCode = "ZM";
      Sale.gCurrency.Country = "Zambia";
      Sale.gLoyatyInvRef = c.DiscountOnTheWay ? "V1" : "";
      // Linking the voucher happens between the making of the header and its update, which makes
      // it the place to change the discount midway.
      Env.Link_Loyalty_Voucher = [&](int, const QString&) {
        Sale.DiscountTotal = Currency::FromString(QString::fromLatin1(c.DiscountOnTheWay));
        return true;
      };
      ThreeLines();
      // The highest trace key so far, or 0 for an empty log, so that the query below sees the
      // entries of this save alone.
      const int traceFrom = Count("select coalesce(max(ERP_ID), 0) from E_REPORT");
      ASSERT_TRUE(Store.addProduct(true, false));
      const int id = Sale.opentable_ID_Var;

      QSqlDatabase db = Reader->Db();
      db.transaction();
      QSqlQuery h = ExecSql(db, "select TOTAL, DISCOUNTED, TABLEVAT, EDITCOUNTER, LASTUPDATE, EP_COUNTRY_CODE, "
                                "EP_DEST_COUNTRY from OPENTABLETEMP where OPENTABLEID = ?", {id});
      ASSERT_TRUE(h.next());
      // 67.25 when nothing changes on the way; 67.25 - 7.25 = 60.00 when the discount arrives
      // after the header was made.
      EXPECT_EQ(Currency::FromVariant(h.value(0)), Currency::FromString(QString::fromLatin1(c.Total)));
      EXPECT_EQ(Currency::FromVariant(h.value(1)), Currency::FromString(QString::fromLatin1(c.Discounted)));
      EXPECT_EQ(Currency::FromVariant(h.value(2)), Sale.Table_Vat);
      EXPECT_EQ(h.value(3).toInt(), 2) << "made at 1 and counted once by its save point";
      EXPECT_EQ(h.value(4).toDateTime(), at);
      EXPECT_EQ(h.value(5).toString(), "ZM");
      EXPECT_EQ(h.value(6).toString(), "Zambia");
      const Currency total = Currency::FromVariant(h.value(0));
      const Currency vat = Currency::FromVariant(h.value(2));
      h.finish();
      // The month's kept sales sums count closed and credited sales only: an open sale's save adds nothing.
      EXPECT_EQ(Count("select count(*) from BOOKMONTHS where BM_KIND = 2"), 0);
      // The header update's trace, old and new values, as when the row was written twice.
      QSqlQuery t = ExecSql(db, "select ERP_METHOD, ERP_OLDVALUE, ERP_NEWVALUE from E_REPORT where ERP_ID > ? and "
                                "ERP_METHOD in ('UpdateOpentableCounter', 'Total', 'TABLEVAT') order by ERP_ID desc",
                            {traceFrom});
      // The rows arrive newest first. Putting each in front and stopping at three leaves the last
      // three entries in the order they were written.
      QStringList last;
      while (t.next() && last.size() < 3) last.prepend(t.value(0).toString() + "|" + t.value(1).toString() + "|" + t.value(2).toString());
      t.finish();
      db.commit();
      // The total the header was created with. In the discount case that is 67.25 from before the
      // voucher, so the trace must read 67.25 to 60.00; otherwise old and new are equal.
      const QString made = c.DiscountOnTheWay ? QString("67.25") : total.Format(2);
      EXPECT_EQ(last, (QStringList{"UpdateOpentableCounter|" + QString::number(id) + "|", "Total|" + made + "|" + total.Format(2),
                                   "TABLEVAT|" + vat.Format(2) + "|" + vat.Format(2)}));
    }
    platform::Clock::Reset();
  }
};

TEST_F(FirstSaveHeaderTest, HeaderIsWrittenOnceWithTheUpdatesValues) { CheckFirstSaves(); }

TEST_F(FirstSaveHeaderTest, HeaderIsWrittenOnceWithTheUpdatesValuesThroughTheServer) {
  // The same checks again with the database reached through the server, so both ways of connecting
  // have to leave the same header and trace.
  ReachThroughServer();
  CheckFirstSaves();
}

// The one-call line block declares its inputs with the columns' own types: text outside ASCII and a
// description as long as its column go in whole.
TEST_F(SaleStoreTest, NewLineBlockKeepsTextAsLongAsItsColumns) {
  RProductDetails l = Line(21, QString::fromUtf8("Cr\u00e8me br\u00fbl\u00e9e \u20ac"), 1, 9.5);
  // Each of these 150 characters takes two bytes in UTF-8, so a parameter sized in bytes would cut
  // the text or refuse it.
  l.P_DescArray = QString(150, QChar(0x00e9));
  l.P_CatArray = QString::fromUtf8("P\u00e2tisserie");
  AddLines({l});
  ASSERT_TRUE(Store.addProduct(true, false));
  QSqlDatabase db = Reader->Db();
  db.transaction();
  QSqlQuery q = ExecSql(db, "select P.PRODUCTNAME, P.INVDESCRIPTION, P.CATEGORIE, P.RETAILPRICE, L.TOTAL from "
                            "SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
                            "where L.OPENTABLEID = ?", {Sale.opentable_ID_Var});
  ASSERT_TRUE(q.next());
  // Compared with the line in memory, so a letter lost or replaced on the way to the database
  // would show.
  EXPECT_EQ(q.value(0).toString(), l.P_NameArray);
  EXPECT_EQ(q.value(1).toString(), l.P_DescArray);
  EXPECT_EQ(q.value(2).toString(), l.P_CatArray);
  EXPECT_EQ(Currency::FromVariant(q.value(3)), Currency::FromString(u"9.5"));
  EXPECT_EQ(Currency::FromVariant(q.value(4)), Currency::FromString(u"9.5"));
  q.finish();
  db.commit();
}

TEST_F(SaleStoreTest, LineBroughtToZeroLosesItsLinkButNotItsProductRow) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  // The key is noted before the save, as the line may no longer hold it once its link is gone.
  const int gone = Sale.ProductsSold[1].PSLinkID;
  Sale.ProductsSold[1].Q_Array = 0;
  Sale.AddAllToList();
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Links(), 2);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where PSLINKID = ?", {gone}), 0);
  // The product row stays because rows of this table can be shared by several lines and sales.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 3);
}

TEST_F(SaleStoreTest, LineWhoseLinkRowWentMissingIsWrittenAgain) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  // Another till (or a clean-up) removed one link row.
  ExecSql(Main(), "delete from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[2].PSLinkID});
  // Committed, so the next save really finds the link missing.
  Db->MainTransaction.Commit();
  ASSERT_EQ(Links(), 2);

  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Links(), 3);
  // Looked up by the key the line holds after the save, which shows that memory and table agree
  // again.
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[2].PSLinkID}), 3);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 3);  // its product row is reused
}

// Another till removes a link row of this sale while this till's transaction is open (it stays open
// between save points): the next save sees that till's work and writes the line again.
TEST_F(SaleStoreTest, LinkDeletedByAnotherTillIsWrittenAgainAtTheNextSave) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  // The case depends on this: with no transaction open, the save would start on a fresh view
  // anyway.
  ASSERT_TRUE(Db->MainTransaction.Active());
  ExecSql(Main(), "select count(*) from SOLDLINKSTEMP");  // this till has read since its last commit
  QSqlDatabase other = Reader->Db();
  other.transaction();
  ExecSql(other, "delete from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[1].PSLinkID});
  // Once this is committed the link is gone for new transactions, while one opened earlier could
  // still see it.
  other.commit();
  ASSERT_EQ(Links(), 2);

  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Links(), 3);
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[1].PSLinkID}), 1);
  // The save saw the deletion from the start, so it went through at the first attempt and recorded
  // no conflict.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'addProduct stock conflict'"), 0);
}

// Another till holds a change of this sale's header while this till saves it: the save waits, loses the
// race and runs again on a fresh transaction, storing the sale whole.
TEST_F(SaleStoreTest, HeaderChangedByAnotherTillDuringASaveRunsTheSaveAgain) {
  ThreeLines();
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  Sale.ProductsSold[0].Q_Array = 6;
  Sale.AddAllToList();
  // Tells the main thread that the other till's update is in place. It is atomic because two
  // threads use it.
  std::atomic<bool> holding{false};
  std::thread tillB([&] {
    // The thread opens its own connection, as a Qt database connection may be used just in the
    // thread that created it.
    TFDConnection other("till_b");
    other.Database = DbPath;
    other.Open();
    QSqlDatabase b = other.Db();
    b.transaction();
    // The uncommitted update holds the header row, so this till's update of the same row has to
    // wait.
    ExecSql(b, "update OPENTABLETEMP set PRINTCOUNT = 1 where OPENTABLEID = ?", {id});
    // Set after the update and not before, otherwise the save could slip through without meeting
    // the held row.
    holding = true;
    // Long enough for the save to reach the header while the row is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    b.commit();
  });
  while (!holding) std::this_thread::yield();
  // The result is kept and checked after the join: an ASSERT that returned earlier would destroy a
  // thread still joinable, which ends the whole program.
  const bool saved = Store.addProduct(true, false);
  tillB.join();
  ASSERT_TRUE(saved);
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[0].PSLinkID}), 6);
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id})),
            Sale.TheTotalSales.Rounded(2));
  // The other till's change is still there, so the repeated save built on it and did not overwrite
  // it.
  EXPECT_EQ(Count("select PRINTCOUNT from OPENTABLETEMP where OPENTABLEID = ?", {id}), 1);
  // Exactly one conflict on record shows that the race took place and that one repeat was enough.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'addProduct stock conflict'"), 1);
}

// Lines of many kinds stored for the first time go in with one call each, through the store's procedure
// or, where the store holds another version of it, through the same body as a block; the rows they leave
// are the rows the statement-by-statement path writes (a client terminal's, whose keys come from the server
// database), column for column, with the same trace in the same order.
TEST_F(SaleStoreTest, NewLinesInOneCallLeaveTheRowsOfTheStatementByStatementPath) {
  // All three paths store at the same moment, so time columns can be compared like the others.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 6, 3), QTime(10, 30)));
  // A function and not a list, so each path starts from lines that hold no keys of an earlier
  // save. Each line takes a different turn in the code: discount, batch, weight, equal totals,
  // special fields, promotion.
  const auto lines = [] {
    RProductDetails discounted = Line(12, "Bread", 3, 25.5);
    discounted.P_DiscArray = "yes";
    discounted.P_Discount = 10;
    RProductDetails batch = Line(13, "Cheese", 1, 7.25);
    batch.P_Batch.BatchNo = " B7 ";
    batch.P_Batch.BatchExDate = QDate(2025, 1, 31);
    batch.P_Batch.BatchID = 4;
    // Sold by weight: 80 a kilogram x 0.35 gives the line total of 28, and 28 / 1.15 its value
    // without VAT.
    RProductDetails weighed = Line(14, "Ham", 1, 80, 40);
    weighed.U_Array = "kg";
    weighed.P_SPKGArray = "yes";
    weighed.P_WeightArray = 0.35;
    weighed.P_WTotalArray = 28;
    weighed.P_WTotalExclArray = 28 / 1.15;
    RProductDetails inclusiveAsExclusive = Line(15, "Soap", 2, 20);
    // Makes the totals with and without VAT the same, a case apart from the lines where they
    // differ.
    inclusiveAsExclusive.P_WTotalExclArray = inclusiveAsExclusive.P_WTotalArray;
    RProductDetails special = Line(16, "Milk", 4, 1.5);
    special.P_Special = "TRUE";
    special.P_Serial_Num = "SN1";
    special.P_AirTimeArray = 2;
    special.P_VAT_Rate = "zero";
    special.P_SoldWith_VAT_Array = "no";
    special.P_LocationQtyAdjust = "back room";
    // The first and last lines are the same Apple at the same price, so eight lines need seven
    // product rows.
    return QList<RProductDetails>{Line(11, "Apple", 2, 10), discounted, batch, weighed, inclusiveAsExclusive,
                                  special, Line(90, "Promo", 1, -2, 0, "PROMOTION"), Line(11, "Apple", 1, 10)};
  };
  const auto rowsOf = [&](int id) {
    QList<QVariantMap> rows;
    QSqlDatabase db = Reader->Db();
    db.transaction();
    QSqlQuery q = ExecSql(db, "select L.*, P.* from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = "
                              "L.PRODUCTSSOLDID where L.OPENTABLEID = ? order by L.PSLINKID", {id});
    while (q.next()) {
      QVariantMap row;
      // Columns are stored by name. Where both tables have the same name, the product row's value
      // comes later and is the one kept.
      for (int i = 0; i < q.record().count(); ++i) row.insert(q.record().fieldName(i), q.value(i));
      EXPECT_EQ(row.value("INVREF").toInt(), id);
      // These values differ from sale to sale by nature, so they are dropped; INVREF is checked
      // against the sale's own number first.
      for (const char* key : {"PSLINKID", "PRODUCTSSOLDID", "OPENTABLEID", "INVREF"}) row.remove(key);
      rows << row;
    }
    q.finish();
    db.commit();
    return rows;
  };
  // The step names logged after the given key, in the order written. Values are left out, as they
  // can hold keys of the particular sale.
  const auto trace = [&](int fromId) {
    QStringList methods;
    QSqlDatabase db = Reader->Db();
    db.transaction();
    QSqlQuery q = ExecSql(db, "select ERP_METHOD from E_REPORT where ERP_ID > ? order by ERP_ID", {fromId});
    while (q.next()) methods << q.value(0).toString();
    q.finish();
    db.commit();
    return methods;
  };
  const auto store = [&] {
    // Puts the sale back to new, so each path creates its own header and links.
    Sale.ProductsSold.clear();
    Sale.NewTableFlag = true;
    Sale.opentable_ID_Var = 0;
    for (const RProductDetails& l : lines()) Sale.ProductsSold << l;
    Sale.UpdateTableFlag = true;
    Sale.AddAllToList();
    const int traceFrom = Count("select coalesce(max(ERP_ID), 0) from E_REPORT");
    // A failed save prints the newest error from the log, which would otherwise have to be looked
    // up in the database.
    EXPECT_TRUE(Store.addProduct(true, false))
        << Value("select first 1 ERRORLOG from E_REPORT where ERRORLOG <> 'Journey' order by ERP_ID desc")
               .toString()
               .toStdString();
    return std::make_pair(rowsOf(Sale.opentable_ID_Var), trace(traceFrom));
  };

  // Nothing of one sale may be shared by the next.
  const auto forget = [&] {
    // Product rows left behind would be reused by the next path, which would then never create its
    // own.
    Ddl("delete from SOLDLINKSTEMP");
    Ddl("delete from PRODUCTSSOLDTEMP");
    Ddl("delete from OPENTABLETEMP");
  };
  const auto same = [](const QList<QVariantMap>& a, const QList<QVariantMap>& b, const char* path) {
    // Stops here when the lists differ in length, because the loop below takes an index of the
    // first for both.
    ASSERT_EQ(a.size(), b.size()) << path;
    for (qsizetype i = 0; i < a.size(); ++i)
      for (const QString& column : a[i].keys())
        EXPECT_EQ(a[i].value(column), b[i].value(column)) << path << " line " << i << " " << column.toStdString();
  };

  // Makes sure that the first run goes through the stored procedure; otherwise the comparison
  // would say nothing about it.
  ASSERT_EQ(NewLineSqlOf(), soldline::ProcedureCallSql(soldline::NewLineCallOf(Main())));
  const auto [oneCall, oneCallTrace] = store();
  ASSERT_EQ(oneCall.size(), 8);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 7) << "the second Apple line shares the first's row";
  forget();

  // A procedure of another version (here one that stores nothing) is left alone: the till sends the block.
  Db->MainTransaction.Rollback();
  // The till lets go of the database while another connection replaces the procedure, then opens
  // it again and begins a new transaction.
  Db->QueltoDBConnection.Close();
  {
    TFDConnection ddl("stale procedure");
    ddl.Database = DbPath;
    ddl.Open();
    QSqlDatabase db = ddl.Db();
    db.transaction();
    // The inputs stay the same and the body does nothing, so a till that called it by mistake
    // would store no lines and fail the comparison.
    ExecSql(db, QString("create or alter procedure SALE_NEW_LINE (%1) returns (PSID integer, LINKID integer, "
                        "MADE smallint) as begin PSID = 0; LINKID = 0; MADE = 0; end")
                    .arg(soldline::NewLineCallOf(db).Inputs.join(", ")));
    db.commit();
  }
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  // The till must have noticed the changed body and switched to the block before the second run
  // counts for anything.
  ASSERT_TRUE(NewLineSqlOf().startsWith("execute block"));
  const auto [byBlock, byBlockTrace] = store();
  same(oneCall, byBlock, "block");
  EXPECT_EQ(oneCallTrace, byBlockTrace);
  forget();

  // As a client terminal the till writes statement by statement. The server path leads to this
  // same database, so the keys and the rows end up where the test reads them.
  Db->fClient_Terminal = true;
  Db->ServerPath = [this] { return DbPath; };
  const auto [byStatement, byStatementTrace] = store();
  Db->fClient_Terminal = false;
  same(oneCall, byStatement, "statement by statement");
  EXPECT_EQ(oneCallTrace, byStatementTrace);
  // Shows that the special VAT step was really among the lines' steps, so the equal traces above
  // cover it too.
  EXPECT_TRUE(oneCallTrace.contains("EditSoldLinksValues_VAT_ISSUE_2"));
  platform::Clock::Reset();
}

// The trace of a save point is written when it ends, in one piece: nothing of it while the save runs.
TEST_F(SaleStoreTest, TraceOfASavePointIsWrittenWhenItEnds) {
  ThreeLines();
  const int before = Count("select count(*) from E_REPORT");
  const int lastKey = Count("select coalesce(max(ERP_ID), 0) from E_REPORT");
  QList<int> seenDuringTheSave;
  // The deduction is called in the middle of the save, once for each line, which gives a place to
  // look at the log before the save ends.
  Env.StockDeduction = [&](int, int, int, int, double, bool, int, int, const QString&) {
    seenDuringTheSave << Count("select count(*) from E_REPORT");
  };
  // The second argument turns the stock deduction on; without it the probe would not be called.
  ASSERT_TRUE(Store.addProduct(true, true));
  // Three lines give three looks, all with the log unchanged.
  EXPECT_EQ(seenDuringTheSave, (QList<int>{before, before, before}));
  EXPECT_GT(Count("select count(*) from E_REPORT"), before + 10);
  // The first new entry is the start of the save, so the steps are also written in the order they
  // happened.
  EXPECT_EQ(Value("select first 1 ERP_METHOD from E_REPORT where ERP_ID > ? order by ERP_ID", {lastKey}).toString(),
            "addProduct");
}

TEST_F(SaleStoreTest, SalesShareProductRowsExceptPromotionLines) {
  AddLines({Line(11, "Apple", 1, 10), Line(90, "Promo", 1, -2, 0, "PROMOTION")});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int first = Sale.opentable_ID_Var;

  // Begins a second sale by hand while the first one's rows stay in the tables.
  Sale.ProductsSold.clear();
  Sale.NewTableFlag = true;
  Sale.opentable_ID_Var = 0;
  // One Apple matches the stored row in product and price, one differs in price. The promotion
  // line equals the earlier one and must still get a row of its own.
  AddLines({Line(11, "Apple", 5, 10), Line(11, "Apple", 1, 12), Line(90, "Promo", 1, -2, 0, "PROMOTION")});
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_NE(Sale.opentable_ID_Var, first);
  // Apple at 10 shared, Apple at 12 new, each promotion line its own row.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP where PRODUCTID = 11"), 2);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP where PRODUCTID = 90"), 2);
}

TEST_F(SaleStoreTest, LoadingGivesBackAnEqualLineArray) {
  RProductDetails weighed = Line(14, "Dates", 1, 80, 30);
  weighed.U_Array = "kg";
  weighed.P_SPKGArray = "yes";
  weighed.P_WeightArray = 0.75;
  // 80 x 0.75 = 60 for the weighed line; its value without VAT is that divided by 1.15.
  weighed.P_WTotalArray = 60;
  weighed.P_WTotalExclArray = 60 / 1.15;
  RProductDetails plain = Line(12, "Bread", 1, 25.5);
  plain.P_SoldWith_VAT_Array = "no";
  // Sold without VAT, so the exclusive total equals the full price of 25.50.
  plain.P_WTotalExclArray = 25.5;
  plain.P_Special = "TRUE";
  plain.P_Batch.BatchNo = "B-7";
  plain.P_Batch.BatchID = 7;
  plain.P_Batch.BatchExDate = QDate(2027, 1, 31);
  RProductDetails discounted = Line(11, "Apple", 2, 10);
  discounted.P_DiscArray = "yes";
  discounted.P_Discount = 12.5;
  discounted.P_Serial_Num = "SN-1";
  discounted.P_VAT_Rate = "standard";
  AddLines({discounted, plain, Line(13, "Cheese", 3, 7.25), weighed});
  ASSERT_TRUE(Store.addProduct(true, false));
  Db->MainTransaction.Commit();

  // A second sale with its own state and lifecycle shares just the settings and a copy of the
  // environment, so what it holds after loading came from the database.
  TOpenSale loaded;
  loaded.Settings = Sale.Settings;
  RSaleState state;
  RSaleEnv env = Env;
  TSaleLifecycle life(loaded, state, env);
  TSaleStore store(life);
  // The number is the one link to the stored sale and must be set before loading.
  loaded.opentable_ID_Var = Sale.opentable_ID_Var;
  const double total = store.addArrayItemsToList(false);
  // The loader returns the total, here compared with the sale's total rounded to cents.
  EXPECT_DOUBLE_EQ(total, Sale.TheTotalSales.Rounded(2).ToDouble());
  EXPECT_TRUE(loaded.ShowTender);

  ASSERT_EQ(loaded.ProductsSold.size(), Sale.ProductsSold.size());
  for (int i = 0; i < Sale.ProductsSold.size(); ++i) {
    const RProductDetails& a = Sale.ProductsSold[i];
    // Lines are compared by position, so the load must also keep their order.
    const RProductDetails& b = loaded.ProductsSold[i];
    SCOPED_TRACE(a.P_NameArray.toStdString());
    EXPECT_EQ(b.PID_Array, a.PID_Array);
    EXPECT_EQ(b.U_Array, a.U_Array);
    EXPECT_EQ(b.P_NameArray, a.P_NameArray);
    EXPECT_EQ(b.P_DescArray, a.P_DescArray);
    EXPECT_EQ(b.P_Serial_Num, a.P_Serial_Num);
    EXPECT_EQ(b.Q_Array, a.Q_Array);
    EXPECT_DOUBLE_EQ(b.P_RealRetail, a.P_RealRetail);
    EXPECT_DOUBLE_EQ(b.P_CostArray, a.P_CostArray);
    EXPECT_EQ(b.P_CatArray, a.P_CatArray);
    EXPECT_EQ(b.P_Special, a.P_Special);
    EXPECT_EQ(b.P_DiscArray, a.P_DiscArray);
    // A small tolerance is allowed where a value may be rounded on its way through the store; 60 /
    // 1.15, for one, has no exact decimal form.
    EXPECT_NEAR(b.P_Discount, a.P_Discount, 1e-6);
    EXPECT_EQ(b.P_SoldWith_VAT_Array, a.P_SoldWith_VAT_Array);
    EXPECT_EQ(b.P_VAT_Rate, a.P_VAT_Rate);
    EXPECT_EQ(b.P_SPKGArray, a.P_SPKGArray);
    EXPECT_NEAR(b.P_WeightArray, a.P_WeightArray, 1e-6);
    EXPECT_NEAR(b.P_WTotalArray, a.P_WTotalArray, 1e-6);
    EXPECT_NEAR(b.P_WTotalExclArray, a.P_WTotalExclArray, 1e-6);
    EXPECT_EQ(b.P_LocationQtyAdjust, a.P_LocationQtyAdjust);
    EXPECT_EQ(b.P_Batch.BatchNo, a.P_Batch.BatchNo);
    EXPECT_EQ(b.P_Batch.BatchID, a.P_Batch.BatchID);
    EXPECT_EQ(b.P_Batch.BatchExDate, a.P_Batch.BatchExDate);
    EXPECT_EQ(b.P_Prod_GUID, a.P_Prod_GUID);
    // The loaded lines carry their link keys, so a later save changes these rows and adds no
    // copies.
    EXPECT_EQ(b.PSLinkID, a.PSLinkID);
    EXPECT_EQ(b.P_SuppIDArray, a.P_SuppIDArray);
  }
  // The totals rebuilt from the loaded lines are those that were stored.
  loaded.AddAllToList();
  EXPECT_EQ(loaded.TheTotalSales, Sale.TheTotalSales);
  // The grid on the screen comes out the same too, cell for cell.
  EXPECT_EQ(loaded.Display.BarcodeGrid.Cells, Sale.Display.BarcodeGrid.Cells);
}

TEST_F(SaleStoreTest, CreditNoteCarriesItsReference) {
  Sale.gCreditDetails.CreditFlag = true;
  Sale.gCreditDetails.CreditLink_OTID = 77;
  Sale.gClientDetails.ClientID = 5;
  // A returned item is a line with a negative quantity.
  AddLines({Line(11, "Apple", -1, 10)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  // The header refers to the credited sale, 77, and not to its own number.
  EXPECT_EQ(Value("select INVREF from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 77);
  EXPECT_TRUE(Value("select SALEISACREDIT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toBool());
  EXPECT_EQ(Value("select LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {id}).toInt(), 77);
  EXPECT_EQ(Value("select MFDRAW from PRODUCTCREDIT where OPENTABLEID = ?", {id}).toString(), "no");
  EXPECT_EQ(Value("select STATUS from CLIENTTRANS where OPENTABLEID = ?", {id}).toString(), "credit");

  // Saved again: still one credit link and one client transaction.
  ASSERT_TRUE(Store.addProduct(true, false));
  // The second save must find the rows of the first; a repeated link would credit the same sale
  // twice.
  EXPECT_EQ(Count("select count(*) from PRODUCTCREDIT"), 1);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS"), 1);
}

// A client link that left "no rep" or "no branch" as -1 stores them as 0, the one value for none.
TEST_F(SaleStoreTest, NoRepAndNoBranchAreStoredAsZero) {
  Env.ClientRepID = -1;
  Env.ClientBranchID = -1;
  // A client is set so that the save writes the transaction row that holds both values.
  Sale.gClientDetails.ClientID = 5;
  AddLines({Line(11, "Apple", 1, 10)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  EXPECT_EQ(Value("select REPID from CLIENTTRANS where OPENTABLEID = ?", {id}).toInt(), 0);
  EXPECT_EQ(Value("select BRANCHID from CLIENTTRANS where OPENTABLEID = ?", {id}).toInt(), 0);
}

TEST_F(SaleStoreTest, SaleWithoutLinesHasNoNumber) {
  // The client is there on purpose: without lines there is no number to hang a client transaction
  // on, so none may be written.
  Sale.gClientDetails.ClientID = 5;
  // Nothing to store counts as success, not as a failed save.
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Sale.opentable_ID_Var, 0);
  EXPECT_TRUE(Sale.NewTableFlag);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS"), 0);
}

TEST_F(SaleStoreTest, ClockBeforeTheLastCashUpWritesNoHeader) {
  // Answers as when the date check fails. The save then writes neither header nor lines, yet
  // returns true.
  Env.GetfloatDate = [] { return false; };
  ThreeLines();
  EXPECT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Sale.opentable_ID_Var, 0);
  EXPECT_TRUE(Sale.NewTableFlag);  // the next save point tries again
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
}

TEST_F(SaleStoreTest, VoidRowsOnlyForRemovedQuantities) {
  RProductDetails voided = Line(11, "Apple", 1, 10);
  voided.P_Void_String = "Wrong item";
  // Removed quantities are held as negative numbers in the line and stored as positive ones: -2
  // becomes 2 and the write-off of -1 becomes 1.
  voided.P_VoidQ_Array = -2;
  voided.P_WriteOff_Q_Array = -1;
  RProductDetails positive = Line(12, "Bread", 1, 25.5);
  positive.P_Void_String = "Odd";
  positive.P_VoidQ_Array = 1;  // a void quantity above 0 writes nothing
  AddLines({voided, positive});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  EXPECT_EQ(Count("select count(*) from VOIDTABLE where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(Value("select WHY from VOIDTABLE where OPENTABLEID = ?", {id}).toString(), "Wrong item");
  EXPECT_EQ(Count("select QUANTITY from VOIDTABLE where OPENTABLEID = ?", {id}), 2);
  EXPECT_EQ(Count("select WRITEOFF from VOIDTABLE where OPENTABLEID = ?", {id}), 1);
  // The value of what was removed, 2 x 10.00 = 20.00, and not of the one Apple still on the line.
  EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from VOIDTABLE where OPENTABLEID = ?", {id})),
            Currency::FromString(u"20"));
  // Saved again, the row is updated, not repeated.
  Sale.ProductsSold[0].P_VoidQ_Array = -3;
  ASSERT_TRUE(Store.addProduct(true, false));
  EXPECT_EQ(Count("select count(*) from VOIDTABLE where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(Count("select QUANTITY from VOIDTABLE where OPENTABLEID = ?", {id}), 3);
}

// A link that breaks a rule of the database halfway through a save point.
class FailingSaveTest : public SaleStoreTest {
protected:
  void SetUp() override {
    SaleStoreTest::SetUp();
    // Added after the base fixture has built the store. Ordinary quantities pass, while 99 is
    // refused by the database itself when the link is written, with other rows of the save point
    // already in place.
    Ddl("alter table SOLDLINKSTEMP add constraint CK_TEST_QTY check (QUANTITY < 50)");
  }
};

TEST_F(FailingSaveTest, FailedSaveOfAStoredSaleLeavesTheStoreAsItWas) {
  Sale.gClientDetails.ClientID = 5;
  AddLines({Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;
  // The state to come back to; the failed save is measured against these values.
  const int links = Count("select count(*) from SOLDLINKSTEMP");
  const int products = Count("select count(*) from PRODUCTSSOLDTEMP");
  const QVariant total = Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id});

  // The first line changes and a voided third line breaks the rule as the last link is written.
  Sale.ProductsSold[0].Q_Array = 5;
  Sale.ProductsSold[0].P_Void_String = "Spilt";
  Sale.ProductsSold[0].P_VoidQ_Array = -1;
  Sale.ProductsSold << Line(13, "Cheese", 99, 7.25);
  Sale.AddAllToList();
  {
    // Lives for the failing save alone, so the good save further down is not covered by this
    // expectation.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sold links was not updated");
    EXPECT_FALSE(Store.addProduct(true, false));
  }
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), links);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), products);
  // The void row of the changed first line is undone along with the rest.
  EXPECT_EQ(Count("select count(*) from VOIDTABLE"), 0);
  // The store still has 2 although the line in memory says 5; the cashier's change is not lost and
  // goes in with the next good save.
  EXPECT_EQ(Count("select QUANTITY from SOLDLINKSTEMP where PSLINKID = ?", {Sale.ProductsSold[0].PSLinkID}), 2);
  EXPECT_EQ(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id}), total);
  // The first save raised it to 2, and the failed one leaves no count behind.
  EXPECT_EQ(Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}).toInt(), 2);
  // A key from an undone insert would point to a row that does not exist, so the line goes back to
  // having none.
  EXPECT_EQ(Sale.ProductsSold[2].PSLinkID, -1);
  // The failure is on record although the save was undone.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG starting with 'Sold links was not updated'"), 1);

  // Put right, the next save point stores everything.
  Sale.ProductsSold[2].Q_Array = 9;
  Sale.AddAllToList();
  ASSERT_TRUE(Store.addProduct(true, false));
  // The two old links and the new one; the void row and the changed quantity are stored now too.
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 3);
  EXPECT_EQ(Count("select count(*) from VOIDTABLE"), 1);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS"), 1);
}

TEST_F(FailingSaveTest, FailedFirstSaveLeavesNoHeaderAndNoNumber) {
  Sale.gClientDetails.ClientID = 5;
  // The Apple line is valid and comes before the refused one, so there is work to undo within the
  // first save.
  AddLines({Line(11, "Apple", 2, 10), Line(13, "Cheese", 99, 7.25)});
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sold links was not updated");
    EXPECT_FALSE(Store.addProduct(true, false));
  }
  // The number given during the save is taken back and the sale counts as new again, so the next
  // save makes its own header and does not update one that was never kept.
  EXPECT_EQ(Sale.opentable_ID_Var, 0);
  EXPECT_TRUE(Sale.NewTableFlag);
  // The Apple line lost its key as well, though its own quantity broke no rule.
  EXPECT_EQ(Sale.ProductsSold[0].PSLinkID, -1);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLDTEMP"), 0);
  EXPECT_EQ(Count("select count(*) from CLIENTTRANS"), 0);
}

TEST_F(SaleStoreTest, FailingStockDeductionUndoesTheSavePoint) {
  ThreeLines();
  Env.StockDeduction = [](int, int pid, int, int, double, bool, int, int, const QString&) {
    // Fails on Cheese, the last of the three lines, after the deductions for Apple and Bread have
    // been called.
    if (pid == 13) throw EDatabaseError("stock row locked");
  };
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("stock row locked");
  // An error thrown by the deduction does not reach the caller: the save shows its text, undoes
  // the header and links, and returns false.
  EXPECT_FALSE(Store.addProduct(true, true));
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
}

}  // namespace
