// The stock movement history on a store holding every kind of movement in both sale periods: the movement
// list with its running balance, the net movement of one product and the latest movement date, on the
// embedded database and through the loopback server.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/stockservices/tests/StockFixture.h"
#include "shared/DataSet.h"

namespace {

using stocktest::StockServicesTest;

struct RMove {
  QString Name, Ref, Adjust, Origin;
  double Quantity, Balance;
  QDateTime TranDate;
  int StocktakeID;
};

class StockMovementTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    if (ThroughServer()) Server = MoveToPrivateServer();
    Add({1, "Apple"});
    Add({2, "Banana"});
    Add({3, "Cherry"});
    Add({4, "Date"});
    const QDate d(2026, 3, 14);
    // Sheets: a complete count dated inside, with a line entered after the period and one before it; a
    // pending sheet; a complete sheet of a type that moves nothing.
    SheetAt(1, "Count March", "qtyStockTake", "Complete", QDateTime(QDate(2026, 3, 15), QTime(9, 0)),
            QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    SheetAt(2, "Pending count", "qtyStockTake", "Pending", QDateTime(QDate(2026, 3, 15), QTime(9, 0)), {});
    SheetAt(3, "Other", "labelPrint", "Complete", QDateTime(QDate(2026, 3, 15), QTime(9, 0)), {});
    SheetLine(1, 1, 1, "Apple", 4, QDateTime(QDate(2026, 3, 25), QTime(8, 0)));
    SheetLine(2, 1, 2, "Banana", -1, QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    SheetLine(3, 2, 1, "Apple", 100, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    SheetLine(4, 3, 1, "Apple", 100, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // Goods received: an invoice, a credit note of 5, one after the period.
    Goods(1, 1, "Apple", "GRV-1", "no", 10, QDateTime(QDate(2026, 3, 12), QTime(11, 0)));
    Goods(2, 1, "Apple", "CRN-7", "yes", 5, QDateTime(QDate(2026, 3, 13), QTime(11, 0)));
    Goods(3, 1, "Apple", "GRV-2", "no", 50, QDateTime(QDate(2026, 3, 25), QTime(11, 0)));
    // Current period: a weighed sale, a credit, an early sale of the first day, open, void and quote
    // sales, and a promotion line.
    Header(false, 101, QDateTime(d, QTime(10, 0)), "closed");
    Line(false, 1011, 101, 1, "Apple", "FOOD", 2, 0.5, d, "closed");
    Header(false, 102, QDateTime(d, QTime(11, 0)), "credit");
    Line(false, 1021, 102, 1, "Apple", "FOOD", 1, 0, d, "credit");
    Header(false, 103, QDateTime(QDate(2026, 3, 10), QTime(7, 0)), "closed");
    Line(false, 1031, 103, 1, "Apple", "FOOD", 3, 0, QDate(2026, 3, 10), "closed");
    int id = 110;
    for (const char* state : {"open", "void", "quote"}) {
      Header(false, id, QDateTime(d, QTime(12, 0)), state);
      // The line itself says closed: the latest date reads it, the other two read the sale.
      Line(false, id * 10, id, 1, "Apple", "FOOD", 7, 0, QDate(2026, 3, 18), "closed");
      ++id;
    }
    Line(false, 1012, 101, 1, "Apple", "PROMOTION", 9, 0, d, "closed");
    // Permanent period: two equal lines of one sale.
    Header(true, 201, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), "closed");
    Line(true, 2011, 201, 2, "Banana", "FOOD", 3, 0, QDate(2026, 3, 11), "closed");
    Line(true, 2012, 201, 2, "Banana", "FOOD", 3, 0, QDate(2026, 3, 11), "closed");
    // Modifiers with both sales, recipe lines booked for both.
    Modifier(1, 101, 1, "Apple", 2);
    Modifier(2, 201, 2, "Banana", 1);
    Modifier(3, 110, 2, "Banana", 1);  // an open sale
    Recipe(1, 101, QDateTime(d, QTime(10, 0)), 11, 3, "Cherry", -0.25);
    Recipe(2, 201, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), 12, 3, "Cherry", -0.5);
    Commit();
  }
  virtual bool ThroughServer() const { return false; }

  void SheetAt(int id, const QString& name, const QString& type, const QString& status, const QDateTime& date,
               const QDateTime& processed) {
    ExecSql(Sql(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
            "PROCESS_TIMESTAMP) values (?, ?, ?, ?, ?, ?)",
            {id, name, type, status, date, processed.isValid() ? QVariant(processed) : QVariant()});
  }
  void SheetLine(int id, int sheet, int product, const QString& name, double var, const QDateTime& added) {
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTYVAR, ADDDATE) "
            "values (?, ?, ?, ?, ?, ?)",
            {id, sheet, product, name, var, added});
  }
  void Goods(int id, int product, const QString& name, const QString& invoice, const QString& credit, double qty,
             const QDateTime& at) {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, CREDITNOTE, QUANTITY, "
            "DATECREATED) values (?, ?, ?, ?, ?, ?, ?)",
            {id, product, name, invoice, credit, qty, at});
  }
  void Header(bool permanent, int id, const QDateTime& at, const QString& state) {
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "OPENTABEL" : "OPENTABLETEMP") +
                " (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, COMMENT) values (?, ?, ?, ?)",
            {id, at, at.date(), state});
  }
  void Line(bool permanent, int id, int sale, int product, const QString& name, const QString& category, double qty,
            double weight, const QDate& day, const QString& state) {
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP") +
                " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, ?, ?, ?)",
            {id, product, name, category});
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP") +
                " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, INVDATE, COMMENT) "
                "values (?, ?, ?, ?, ?, ?, ?)",
            {id, sale, id, qty, weight, day, state});
  }
  void Modifier(int id, int sale, int product, const QString& name, double qty) {
    ExecSql(Sql(),
            "insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY, INS_M_PNAME) values (?, ?, 1, ?, ?, ?)",
            {id, sale, product, qty, name});
  }
  void Recipe(int id, int sale, const QDateTime& at, int line, int product, const QString& name, double qty) {
    ExecSql(Sql(),
            "insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) values "
            "(?, ?, ?, 1, 1)",
            {id, sale, at});
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, OTID_LINK) "
            "values (?, 0, ?, ?, ?, ?)",
            {line, product, name, qty, id});
  }

  // The period of the cases: from the 10th at 08:00 to the 20th at 17:00.
  static QDateTime S() { return QDateTime(QDate(2026, 3, 10), QTime(8, 0)); }
  static QDateTime E() { return QDateTime(QDate(2026, 3, 20), QTime(17, 0)); }

  std::unique_ptr<TFDQuery> Query(const QString& sql) {
    auto q = std::make_unique<TFDQuery>(&Db->QueltoDBConnection);
    q->Transaction = &Db->MainTransaction;
    q->SQL = sql;
    q->SetParam("SDate", S());
    q->SetParam("EDate", E());
    return q;
  }
  QList<RMove> Moves(const QString& name) {
    auto q = Query(Form->Get_Stock_Move_Detail_Q(name, "1", "2", "3", "4", "5", "6", "7", "8"));
    if (!name.isEmpty()) q->SetParam("ProductName", name);
    q->Open();
    QList<RMove> rows;
    for (; !q->Eof(); q->Next())
      rows << RMove{q->FieldValue("productname").toString(), q->FieldValue("refnumber").toString(),
                    q->FieldValue("adjust").toString(),      q->FieldValue("origin").toString(),
                    q->FieldValue("quantity").toDouble(),    q->FieldValue("Balance").toDouble(),
                    q->FieldValue("trandate").toDateTime(),  q->FieldValue("StocktakeID").toInt()};
    return rows;
  }
  QVariant NetMovement(const QString& name) {
    auto q = Query(Form->Get_Stock_Move_Qty());
    q->SetParam("ProductName", name);
    q->Open();
    return q->FieldValue("quantity");
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(StockMovementTest, MovementListTakesEachOriginWithItsSignAndFilters) {
  const QList<RMove> rows = Moves(QString());
  QStringList seen;
  for (const RMove& m : rows)
    seen << QString("%1|%2|%3|%4|%5").arg(m.Name, m.Ref, m.Adjust, m.Origin).arg(m.Quantity);
  seen.sort();
  QStringList expected{
      // The line entered after the period, on a sheet dated inside; not the line before its start.
      "Apple|Count March|in|qtyStockTake|4",
      "Apple|GRV-1|in|Supplier|10",
      // A supplier's credit note of 5 goes out.
      "Apple|CRN-7|out|Supplier|-5",
      // 2 weighed at 0.5 count 1; a credit comes back in; the sale early on the first day counts by its day.
      "Apple|INV101|out|Sold|-1",
      "Apple|CRN102|in|Sold|1",
      "Apple|INV103|out|Sold|-3",
      "Apple|INV101|out|Modifier|-2",
      // Two equal lines of one sale are two movements.
      "Banana|INV201|out|Sold|-3",
      "Banana|INV201|out|Sold|-3",
      "Banana|INV201|out|Modifier|-1",
      "Cherry|INV101|out|Recipe|-0.25",
      "Cherry|INV201|out|Recipe|-0.5",
  };
  expected.sort();
  EXPECT_EQ(seen, expected);
  for (const RMove& m : rows) EXPECT_EQ(m.StocktakeID, m.Origin == "qtyStockTake" ? 1 : 0) << m.Ref.toStdString();
  // The sheet's movement is dated when it was processed.
  for (const RMove& m : rows)
    if (m.Origin == "qtyStockTake") {
      EXPECT_EQ(m.TranDate, QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }
}

TEST_F(StockMovementTest, RunningBalanceIsSharedByRowsOfOneDate) {
  QList<RMove> rows = Moves(QString());
  std::sort(rows.begin(), rows.end(), [](const RMove& a, const RMove& b) { return a.TranDate < b.TranDate; });
  double running = 0;
  for (int i = 0; i < rows.size();) {
    int j = i;
    while (j < rows.size() && rows[j].TranDate == rows[i].TranDate) running += rows[j++].Quantity;
    for (int k = i; k < j; ++k) EXPECT_NEAR(rows[k].Balance, running, 1e-9) << rows[k].Ref.toStdString();
    i = j;
  }
  // The sale and the credit of the 14th share their date and so one balance.
  int sameDay = 0;
  for (const RMove& m : rows)
    if (m.Origin == "Sold" && m.TranDate == QDateTime(QDate(2026, 3, 14), QTime(0, 0))) ++sameDay;
  EXPECT_EQ(sameDay, 2);
  EXPECT_NEAR(rows.last().Balance, 4 + 10 - 5 - 1 + 1 - 3 - 2 - 6 - 1 - 0.25 - 0.5, 1e-9);
}

TEST_F(StockMovementTest, ProductNameMatchesWhateverTheCase) {
  for (const QString& typed : {QString("apple"), QString("APPLE"), QString("Apple")}) {
    SCOPED_TRACE(typed.toStdString());
    const QList<RMove> rows = Moves(typed);
    ASSERT_EQ(rows.size(), 7);
    for (const RMove& m : rows) EXPECT_EQ(m.Name, "Apple");
  }
  EXPECT_TRUE(Moves("Cherr").isEmpty());
}

TEST_F(StockMovementTest, NetMovementComparesMomentsAndIsNullWithoutMovement) {
  const struct {
    const char* name;
    QVariant net;
  } cases[] = {
      // The sale at 07:00 on the first day lies before 08:00: only the movement list counts by day.
      {"apple", 4 + 10 - 5 - 1 + 1 - 2},
      {"BANANA", -6 - 1},
      {"cherry", -0.75},
      {"Date", QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QVariant net = NetMovement(c.name);
    if (c.net.isNull()) {
      EXPECT_TRUE(net.isNull()) << net.toString().toStdString();
    } else {
      EXPECT_DOUBLE_EQ(net.toDouble(), c.net.toDouble());
    }
  }
}

TEST_F(StockMovementTest, LatestMovementDateReadsSoldLinesOwnState) {
  auto q = Query(Form->Get_Last_Stock_Move_Date());
  q->Open();
  // The open sale's line says "closed" and is dated the 18th: the latest date takes it.
  EXPECT_EQ(q->FieldValue("trandate").toDateTime(), QDateTime(QDate(2026, 3, 18), QTime(0, 0)));
  ExecSql(Sql(), "update SOLDLINKSTEMP set COMMENT = 'open' where PSLINKID >= 1100");
  Commit();
  q = Query(Form->Get_Last_Stock_Move_Date());
  q->Open();
  EXPECT_EQ(q->FieldValue("trandate").toDateTime(), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
  // No movement in the period: no row.
  q = Query(Form->Get_Last_Stock_Move_Date());
  q->SetParam("SDate", QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
  q->SetParam("EDate", QDateTime(QDate(2027, 1, 31), QTime(0, 0)));
  q->Open();
  EXPECT_TRUE(q->Eof());
}

class StockMovementServerTest : public StockMovementTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(StockMovementServerTest, MovementListAndNetMovementThroughTheServer) {
  EXPECT_EQ(Moves("apple").size(), 7);
  EXPECT_DOUBLE_EQ(NetMovement("apple").toDouble(), 7);
}

}  // namespace
