// Stock of a sale's lines: the final save takes it out, a reopen or a credit note puts it back; waste on the
// day's write-off sheet, batches, modifiers, locations, automatic production, and two tills selling the
// same product at once.
#include <atomic>
#include <functional>
#include <cmath>
#include <thread>

#include "pos/core/tests/StockFixture.h"
#include "pos/sales/StockDeduction.h"

namespace {

using stocktest::Product;

RProductDetails Line(int pid, int qty, const QString& name = "Item") {
  RProductDetails line;
  line.PID_Array = pid;
  line.Q_Array = qty;
  line.P_NameArray = name;
  return line;
}

// A till of its own on the store: its connection, transaction and stock deduction.
struct RTillStock {
  TFDConnection Connection;
  bool Opened;
  TFDTransaction Transaction{Connection};
  TStockChangeLog Log{Connection};
  TStockDeduction Deduction{Connection, Transaction, Log};
  RTillStock(const QString& name, const QString& path, bool readCommitted = false)
      : Connection(name), Opened(Open(Connection, path, readCommitted)) {}
  static bool Open(TFDConnection& c, const QString& path, bool readCommitted) {
    c.Database = path;
    c.ReadCommitted = readCommitted;
    c.Open();
    return true;
  }
};

class StockDeductionTest : public stocktest::StockDbTest {
protected:
  void SetUp() override {
    StockDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    Sale.opentable_ID_Var = 4100;
  }
  void TearDown() override {
    fDeduction.reset();
    platform::Clock::Reset();
    StockDbTest::TearDown();
  }
  TStockDeduction& Deduction() {
    if (!fDeduction) {
      fDeduction = std::make_unique<TStockDeduction>(Conn(), Tx(), StockLog());
      fDeduction->UserID = 3;
    }
    return *fDeduction;
  }
  // The tender's final save (-1) or a closed sale loaded again (1).
  void Save(int direction = -1) { Deduction().DeductSale(Sale, direction); }
  double BatchQty(int batch) {
    QSqlQuery q = ExecSql(Sql(), "select QTY from PRODUCTBATCH where BATCHID = ?", {batch});
    return q.next() ? q.value(0).toDouble() : std::nan("");
  }

  // What the stock routines leave: quantities and sale dates, the traces and the log in the order written,
  // a log row's trace by its place among the traces.
  QStringList StockState() {
    QStringList out;
    QSqlQuery p = ExecSql(Sql(), "select PRODUCTID, QUANTITY, DATESOLD from PRODUCT order by PRODUCTID");
    while (p.next()) out << QString("product %1: %2 %3").arg(p.value(0).toInt()).arg(p.value(1).toDouble()).arg(p.value(2).toString());
    QList<int> traces;
    QSqlQuery t = ExecSql(Sql(), "select TRP_ID, TRP_OPENTABLEID, TRP_PRODUCTID, TRP_QUANTITY, TRP_DATE from TRACK_RECIPE "
                                 "order by TRP_ID");
    while (t.next()) {
      traces << t.value(0).toInt();
      out << QString("trace %1 %2 %3 %4").arg(t.value(1).toInt()).arg(t.value(2).toInt()).arg(t.value(3).toDouble()).arg(t.value(4).toString());
    }
    for (const QVariantList& r : LogRows("PRODUCTID, QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, NOTES, USER_NOTE, STOCKTAKEID, "
                                         "USERID, PRODUCTNAME, CATEGORY, ITEMCODE, RETAILTYPE, VATINC, COSTPRICE, OTID_LINK, "
                                         "ADDDATE, ADDTIME")) {
      QStringList fields;
      for (int i = 0; i < 16; ++i) fields << r[i].toString();
      if (fields[8] != "-1") fields[8] = "the day's sheet";  // its key differs from run to run
      fields << QString::number(traces.indexOf(r[16].toInt())) << r[17].toString() << r[18].toString();
      out << "log " + fields.join('|');
    }
    return out;
  }

  // Moves the sale's lines one by one, as the routine of each line runs, and returns what that leaves;
  // undone again.
  QStringList LineByLineState() {
    Tx().StartTransaction();
    StockLog().Hold();
    for (int i = 0; i < Sale.ProductsSold.size(); ++i) {
      const RProductDetails& l = Sale.ProductsSold[i];
      if (l.PID_Array < 1) continue;
      Deduction().Deduct_Sale_Stock(Sale, -1, l.PID_Array, -l.Q_Array, l.P_WriteOff_Q_Array, l.P_WeightArray,
                                    l.P_SPKGArray, l.P_Batch.BatchID, i, l.P_InstructArray, l.P_LocationQtyAdjust);
    }
    StockLog().Release();
    const QStringList state = StockState();
    Tx().Rollback();
    return state;
  }

  TOpenSale Sale;
  std::unique_ptr<TStockDeduction> fDeduction;
};

TEST_F(StockDeductionTest, TheFinalSaveTakesStockOutAndAReopenPutsItBack) {
  Add({1, "Coke", 10});
  Add({2, "Bread", 4});
  Sale.ProductsSold = {Line(1, 3), Line(2, 1), Line(-2, 1, "rounding")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 7);
  EXPECT_DOUBLE_EQ(Qty(2), 3);
  QSqlQuery q = ExecSql(Sql(), "select DATESOLD from PRODUCT where PRODUCTID = 1");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toDateTime(), platform::Clock::Now());
  Save(1);
  EXPECT_DOUBLE_EQ(Qty(1), 10);
  EXPECT_DOUBLE_EQ(Qty(2), 4);
}

TEST_F(StockDeductionTest, TheBurgerRecipeFollowsTheSale) {
  Add({1, "Burger", 50});
  Add({2, "Bun", 100});
  Add({3, "Patty mix", 10});
  Add({4, "Mince", 20});
  Link(1, 2, 1);
  Link(1, 3, 0.15);
  Link(3, 4, 0.8);
  Sale.ProductsSold = {Line(1, 2, "Burger")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 48);
  EXPECT_NEAR(Qty(2), 98, 1e-4);
  EXPECT_NEAR(Qty(3), 9.7, 1e-4);
  EXPECT_NEAR(Qty(4), 19.76, 1e-4);
  EXPECT_EQ(Count("select count(*) from TRACK_RECIPE where TRP_OPENTABLEID = 4100 and TRP_QUANTITY = -2"), 1);
  Save(1);
  EXPECT_NEAR(Qty(2), 100, 1e-4);
  EXPECT_NEAR(Qty(4), 20, 1e-4);
}

TEST_F(StockDeductionTest, SixCansSoldSingleLeaveOneSixPackLess) {
  Add({1, "Can", 60});
  Add({2, "Six-pack", 10});
  Link(2, 1, 6, "consists");
  Sale.ProductsSold = {Line(1, 6, "Can")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 54);
  EXPECT_DOUBLE_EQ(Qty(2), 9);
}

TEST_F(StockDeductionTest, SellingASingleFromAnEmptyShelfOpensAPack) {
  Add({1, "Can", 0});
  Add({2, "Case of 24", 5});
  Link(2, 1, 24, "consists", true, 1);
  Sale.ProductsSold = {Line(1, 1, "Can")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(2), 4);
  EXPECT_DOUBLE_EQ(Qty(1), 23);
}

TEST_F(StockDeductionTest, ProductsThatKeepTheirOwnQuantityStillPassTheirRecipe) {
  Add({1, "Sauce by weight", 5, "uos"});
  Add({2, "Combo", 5, "unit", true});
  Add({3, "Chips", 40});
  Add({4, "Tomato", 40});
  Link(2, 3, 1, "units");
  Link(1, 4, 2, "units");
  Sale.ProductsSold = {Line(1, 1), Line(2, 2)};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 5);
  EXPECT_DOUBLE_EQ(Qty(2), 5);
  EXPECT_DOUBLE_EQ(Qty(3), 38);
  EXPECT_DOUBLE_EQ(Qty(4), 38);
}

// Plain lines move together, in one statement with their recipe traces; the sale must come out as when
// every line goes through the routine of its own, in order, whatever lies between them.
TEST_F(StockDeductionTest, PlainLinesTogetherMoveAsLineByLine) {
  Add({1, "Coke", 10});
  Add({2, "Bread", 4});
  Add({3, "Cheese", 50, "kg"});
  Add({4, "Gift wrap", 5, "uos"});
  Add({5, "Burger", 30});
  Add({6, "Bun", 100});
  Add({7, "Pie", 20});
  Add({8, "Extra shot", 50});
  Link(5, 6, 1);   // a recipe: moved line by line
  Link(5, 1, 0.5);  // whose component is also sold as a plain line, before and after it
  RProductDetails cheese = Line(3, 2, "Cheese");
  cheese.P_SPKGArray = "yes";
  cheese.P_WeightArray = 0.375;
  RProductDetails waste = Line(7, -1, "Pie");
  waste.P_Void_String = "Dropped";
  waste.P_VoidQ_Array = -1;
  waste.P_WriteOff_Q_Array = -1;
  RModifier shot;
  shot.PID = 8;
  shot.INS_Qty = 1;
  shot.QtyAdj = true;
  RProductDetails coffee = Line(1, 1, "Coke");
  coffee.P_InstructArray = {shot};
  QList<RProductDetails> lines = {Line(1, 3), Line(2, 1), cheese, Line(4, 2), Line(55, 1), Line(1, 0),
                                  Line(5, 2, "Burger"), Line(1, 1), Line(-2, 1, "rounding"), waste, Line(2, 2),
                                  coffee, Line(1, 2)};
  for (int i = 0; i < 20; ++i) lines << Line(1 + i % 3, 1 + i % 2);  // more than one statement's worth
  Sale.ProductsSold = lines;
  ExecSql(Sql(), "insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) "
                 "values (-1, 4100, current_timestamp, 1, -9)");  // the one a zero line takes back
  Tx().Commit();


  const QStringList byLine = LineByLineState();
  Tx().StartTransaction();
  Save();
  const QStringList together = StockState();
  EXPECT_EQ(together, byLine);
  EXPECT_GT(byLine.filter("trace").size(), 20);
  EXPECT_FALSE(byLine.filter("log").isEmpty());
}

// A sale of plain lines only takes its rows and moves them in one statement, its places filled with nulls
// up to 1, 4, 16 or 32; a longer sale, or one of more products than that, moves as before.
TEST_F(StockDeductionTest, ASaleOfPlainLinesOnlyMovesAsLineByLine) {
  for (int p = 1; p <= 40; ++p) Add({p, QString("Product %1").arg(p), 100, p % 5 == 0 ? "uos" : "unit"});
  Tx().Commit();
  const struct {
    int lines;
    int products;
  } cases[] = {{1, 1}, {3, 2}, {4, 4}, {5, 5}, {16, 9}, {17, 17}, {32, 32}, {33, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 lines of %2 products").arg(c.lines).arg(c.products).toStdString());
    Sale.ProductsSold.clear();
    for (int i = 0; i < c.lines; ++i) Sale.ProductsSold << Line(1 + i % c.products, 1 + i % 3);
    const QStringList byLine = LineByLineState();
    Tx().StartTransaction();
    Save();
    EXPECT_EQ(StockState(), byLine);
    EXPECT_EQ(byLine.filter("trace").size(), c.lines);
    Tx().Rollback();
  }
}

TEST_F(StockDeductionTest, AMissingProductIsSkipped) {
  Add({1, "Coke", 10});
  Sale.ProductsSold = {Line(55, 1), Line(1, 1)};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 9);
}

TEST_F(StockDeductionTest, WasteGoesOnTheDaysWriteOffSheetAndStaysOutOnReopen) {
  Add({1, "Pie", 20});
  Add({2, "Pastry", 100});
  Link(1, 2, 1);
  RProductDetails sold = Line(1, 3, "Pie");
  sold.P_Batch.BatchID = 70;
  // One pie came back but was dropped: reversed, with the reversal written off.
  RProductDetails waste = Line(1, -1, "Pie");
  waste.P_Void_String = "Dropped";
  waste.P_VoidQ_Array = -1;
  waste.P_WriteOff_Q_Array = -1;
  waste.P_SCode = "PIE01";
  waste.P_Batch.BatchID = 70;
  ExecSql(Sql(), "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY) values (70, 1, 'B70', 10.5)");
  Sale.ProductsSold = {sold, waste};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 17);  // three left the shelf, none went back
  EXPECT_DOUBLE_EQ(Qty(2), 97);
  EXPECT_DOUBLE_EQ(BatchQty(70), 8.5);  // the batch moves by the sold part only

  QSqlQuery sheet = ExecSql(Sql(), "select STOCKTAKEID, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM from STOCKTAKES "
                                   "where STOCKTAKE = 'WriteOff 05032024'");
  ASSERT_TRUE(sheet.next());
  const int sheetId = sheet.value(0).toInt();
  EXPECT_EQ(sheet.value(1).toString(), "WriteOff");
  EXPECT_EQ(sheet.value(2).toString(), "Complete");
  EXPECT_FALSE(sheet.next());
  const auto rows = LogRows("QTYVAR, QTYOLD, NOTES, ITEMCODE, COSTPRICE, COSTNEG, USERID", "STOCKTAKEID = ? and PRODUCTID = 1",
                            {sheetId});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), -1);
  EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 17);  // after the sold line
  EXPECT_EQ(rows[0][2].toString(), "Dropped");
  EXPECT_EQ(rows[0][3].toString(), "PIE01");
  EXPECT_EQ(platform::Currency::FromVariant(rows[0][4]), platform::Currency::FromString(u"-2.5"));
  EXPECT_EQ(platform::Currency::FromVariant(rows[0][5]), platform::Currency::FromString(u"-2.5"));
  EXPECT_EQ(rows[0][6].toInt(), 3);

  // A second save on the same day books on the same sheet; the reopen returns exactly what was taken.
  Save(1);
  EXPECT_DOUBLE_EQ(Qty(1), 20);
  EXPECT_DOUBLE_EQ(Qty(2), 100);
  EXPECT_DOUBLE_EQ(BatchQty(70), 10.5);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 1);
}

TEST_F(StockDeductionTest, ACreditNotePutsStockBackIntoABatchCredit) {
  Add({1, "Cheese", 10, "kg"});
  Add({2, "Wine", 10});
  Deduction().gBatchTracking = true;
  Sale.gCreditDetails.CreditFlag = true;
  RProductDetails cheese = Line(1, 1, "Cheese");
  cheese.P_SPKGArray = "yes";
  cheese.P_WeightArray = 0.25;
  Sale.ProductsSold = {cheese, Line(2, 2, "Wine")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 10.25);
  EXPECT_DOUBLE_EQ(Qty(2), 12);
  QSqlQuery q = ExecSql(Sql(), "select BATCHID, QTY, ACTIVEBATCH, EXPIRYDATE from PRODUCTBATCH where PRODUCTID = 1 and "
                               "DESCRIPTION = 'Batch Credit'");
  ASSERT_TRUE(q.next());
  const int batch = q.value(0).toInt();
  EXPECT_GT(batch, 0);
  EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.25);
  EXPECT_TRUE(q.value(2).toBool());
  EXPECT_EQ(q.value(3).toDate(), QDate(1899, 12, 30));
  // A second credit grows the same batch and keeps the fraction.
  Save();
  EXPECT_DOUBLE_EQ(BatchQty(batch), 0.5);
  EXPECT_EQ(Count("select count(*) from PRODUCTBATCH where DESCRIPTION = 'Batch Credit'"), 2);  // cheese and wine
  // An ordinary sale takes nothing out of a batch it has not got.
  Sale.gCreditDetails.CreditFlag = false;
  Save();
  EXPECT_DOUBLE_EQ(BatchQty(batch), 0.5);
  EXPECT_DOUBLE_EQ(Qty(1), 10.25);
}

TEST_F(StockDeductionTest, AWeighedLineWithABatchKeepsTheFraction) {
  Add({1, "Ham", 10, "kg"});
  ExecSql(Sql(), "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY) values (5, 1, 'B5', 3)");
  RProductDetails ham = Line(1, 2, "Ham");
  ham.P_SPKGArray = "yes";
  ham.P_WeightArray = -0.125;  // the weight's sign does not matter
  ham.P_Batch.BatchID = 5;
  Sale.ProductsSold = {ham};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 9.75);
  EXPECT_DOUBLE_EQ(BatchQty(5), 2.75);
}

TEST_F(StockDeductionTest, StockPerLocationFollowsTheSetting) {
  Add({1, "Beer", 50});
  Location(1, "BAR", 20);
  RProductDetails atBar = Line(1, 2, "Beer");
  atBar.P_LocationQtyAdjust = "Bar";
  Sale.ProductsSold = {atBar};
  Save();  // the setting is off: the product row moves
  EXPECT_DOUBLE_EQ(Qty(1), 48);
  EXPECT_DOUBLE_EQ(LocQty(1, "BAR"), 20);
  Deduction().QtyAdjuFromLocation = true;
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 48);
  EXPECT_DOUBLE_EQ(LocQty(1, "BAR"), 18);
  // A line without a location still draws on the main store.
  Sale.ProductsSold = {Line(1, 1, "Beer")};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 47);
  // A location the product has no row at gets one.
  atBar.P_LocationQtyAdjust = "Terrace";
  Sale.ProductsSold = {atBar};
  Save();
  EXPECT_DOUBLE_EQ(LocQty(1, "TERRACE"), -2);
}

TEST_F(StockDeductionTest, OnlyActiveModifiersTakeStock) {
  Add({1, "Coffee", 100});
  Add({2, "Extra shot", 50});
  Add({3, "Oat milk", 50});
  Add({4, "Beans", 1000});
  Link(2, 4, 8);  // a shot is 8 g of beans
  RModifier shot;
  shot.PID = 2;
  shot.INS_Qty = 2;
  shot.QtyAdj = true;
  RModifier milk = shot;
  milk.PID = 3;
  milk.QtyAdj = false;
  RModifier self = shot;
  self.PID = 1;
  RProductDetails coffee = Line(1, 1, "Coffee");
  coffee.P_InstructArray = {shot, milk, self};
  Sale.ProductsSold = {coffee};
  Save();
  EXPECT_DOUBLE_EQ(Qty(1), 99);
  EXPECT_DOUBLE_EQ(Qty(2), 48);
  EXPECT_DOUBLE_EQ(Qty(3), 50);
  EXPECT_DOUBLE_EQ(Qty(4), 984);
  const auto rows = LogRows("QTY, QTYOLD, QTYVAR", "PRODUCTID = 2");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0], (QVariantList{48.0, 50.0, -2.0}));
  Save(1);
  EXPECT_DOUBLE_EQ(Qty(2), 50);
  EXPECT_DOUBLE_EQ(Qty(4), 1000);
}

// Production hooks that write the run as the manufacturing services would, and record the calls.
struct ProductionCalls {
  QStringList references;
  QList<double> produceCosts, unitCosts, quantities;
};

TEST_F(StockDeductionTest, AutomaticProductionRunsAfterASaleOnly) {
  Add({1, "Soup", 2});
  Add({2, "Carrots", 100, "unit", false, "1.5000"});
  ExecSql(Sql(), "insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_AUTOMAN, FOR_AUTOMAN_QTY, "
                 "FOR_TRIGGERALWAYS, FOR_TRIGGERQTY) values (9, 'Soup pot', 1, true, 12, false, 5)");
  ExecSql(Sql(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, FBOM_TYPE) "
                 "values (1, 9, -1, 1, 4, 'cost')");
  ExecSql(Sql(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_TYPE) values (2, 9, 2, 3, 'item')");
  ExecSql(Sql(), "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE) values (1, 'MAN10041')");
  ProductionCalls calls;
  Deduction().Manufacture.UpdateManufactureTables = [&](TDataSet* bom, const QString& ref, int pid, int formId,
                                                         const QString&, const QString& notes, const QString&, bool,
                                                         double produceCost, double qty, double, double, double) {
    EXPECT_EQ(pid, 1);
    EXPECT_EQ(formId, 9);
    EXPECT_EQ(notes, "Auto Manufacture");
    EXPECT_DOUBLE_EQ(qty, 1.0);
    calls.references << ref;
    calls.produceCosts << produceCost;
    ExecSql(Sql(), "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE) values (2, ?)", {ref});
    int line = 10;
    for (; !bom->Eof(); static_cast<TFDQuery*>(bom)->Next())
      ExecSql(Sql(), "insert into MANUFACTURE_BOM (MBOM_ID, MBOM_MAN_ID, MBOM_PID, MBOM_QTY, MBOM_ACTUAL, MBOM_COST) "
                     "values (?, 2, ?, ?, ?, ?)",
              {++line, bom->FieldValue("PRODUCTID"), bom->FieldValue("FBOM_QTY"), bom->FieldValue("FBOM_QTY"),
               bom->FieldValue("COSTPRICE")});
    return QString();
  };
  Deduction().Manufacture.ManufactureItem = [&](const QString& name, double, double unitCost, int pid, TDataSet* run,
                                                double qty, bool, bool, const QString& ref, const QString&,
                                                const QString&, bool, double, double, double, double, bool prompt) {
    EXPECT_EQ(name, "Soup");
    EXPECT_EQ(pid, 1);
    EXPECT_EQ(ref, calls.references.last());
    EXPECT_FALSE(prompt);
    EXPECT_FALSE(run->Eof());  // handed over from its first row
    calls.unitCosts << unitCost;
    calls.quantities << qty;
    return true;
  };
  Sale.ProductsSold = {Line(1, 1, "Soup")};
  Save();  // 1 left, below the trigger of 5
  ASSERT_EQ(calls.references, QStringList{"MAN10042"});
  EXPECT_DOUBLE_EQ(calls.produceCosts[0], 4.5);  // the last formula line's cost: 3 x 1.50
  EXPECT_DOUBLE_EQ(calls.unitCosts[0], 8.5);     // all run lines: 4 + 3 x 1.50
  EXPECT_DOUBLE_EQ(calls.quantities[0], 12);
  Save(1);  // putting the sale back produces nothing
  Sale.gCreditDetails.CreditFlag = true;
  Save();  // nor does a credit note
  EXPECT_EQ(calls.references.size(), 1);
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 50 where PRODUCTID = 1");
  Sale.gCreditDetails.CreditFlag = false;
  Save();  // enough in stock
  EXPECT_EQ(calls.references.size(), 1);
}

// Two tills, each on its own connection and transaction, sell the same products at the same moment, as
// the final save does: deduct, commit; a lost race rolls back and saves again.
TEST_F(StockDeductionTest, TwoTillsSellingAtOnceDeductBothSales) {
  Add({1, "Coke", 1000});
  Add({2, "Syrup", 1000});
  Link(1, 2, 0.5);
  Tx().Commit();
  const QString path = DbPath;
  std::atomic<int> conflicts{0};
  std::atomic<bool> failed{false};
  const auto till = [&](int number, int sales, int qty) {
    try {
      RTillStock till(QString("till%1").arg(number), path);
      TFDTransaction& t = till.Transaction;
      TStockDeduction& deduction = till.Deduction;
      TOpenSale sale;
      sale.opentable_ID_Var = 9000 + number;
      sale.ProductsSold = {Line(1, qty, "Coke")};
      for (int i = 0; i < sales; ++i) {
        for (;;) {
          t.StartTransaction();
          try {
            deduction.DeductSale(sale, -1);
            t.Commit();
            break;
          } catch (const EStockConflict&) {
            ++conflicts;
            t.Rollback();
          }
        }
      }
    } catch (const std::exception& e) {
      ADD_FAILURE() << "till " << number << ": " << e.what();
      failed = true;
    }
  };
  std::thread a(till, 1, 15, 1);
  std::thread b(till, 2, 15, 2);
  a.join();
  b.join();
  ASSERT_FALSE(failed);
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(1), 1000 - 15 * 1 - 15 * 2);
  EXPECT_DOUBLE_EQ(Qty(2), 1000 - 0.5 * 45);
  RecordProperty("conflicts", conflicts.load());
}

// The same race, made certain: till B's transaction starts before till A commits its sale. B's change must
// not overwrite A's; it fails as a conflict, and B's save run again deducts on top of A's.
TEST_F(StockDeductionTest, AStaleTransactionCannotOverwriteAnotherTillsSale) {
  Add({1, "Coke", 100});
  Tx().Commit();
  TFDConnection other("till_b");
  other.Database = DbPath;
  other.Open();
  TFDTransaction otherTx(other);
  TStockChangeLog otherLog(other);
  TStockDeduction tillB(other, otherTx, otherLog);
  TOpenSale saleB;
  saleB.ProductsSold = {Line(1, 5, "Coke")};

  Tx().StartTransaction();
  otherTx.StartTransaction();
  ExecSql(other.Db(), "select QUANTITY from PRODUCT where PRODUCTID = 1");  // B has seen the old stock
  Sale.ProductsSold = {Line(1, 3, "Coke")};
  Save();
  Tx().Commit();
  EXPECT_THROW(tillB.DeductSale(saleB, -1), EStockConflict);
  otherTx.Rollback();
  otherTx.StartTransaction();
  tillB.DeductSale(saleB, -1);
  otherTx.Commit();
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(1), 92);
}

// Tills meet on the stock rows of the products they both sell. Each sale takes those rows in product
// order, whatever the order of its lines, so that two tills wait on each other in turn instead of each
// holding a row the other waits for (a deadlock, which the server breaks only after seconds).
TEST_F(StockDeductionTest, ASaleTakesItsStockRowsInProductOrderWhateverTheOrderOfItsLines) {
  Add({1, "Coke", 100});
  Add({2, "Pie", 100});
  Tx().Commit();
  const auto open = [&](TFDConnection& c) {
    c.Database = DbPath;
    c.Open();
  };
  // Till B is in the middle of its save: it holds the Coke row.
  TFDConnection b("till_b");
  open(b);
  TFDTransaction bTx(b);
  bTx.StartTransaction();
  ExecSql(b.Db(), "update PRODUCT set QUANTITY = QUANTITY - 1 where PRODUCTID = 1");
  // Till A sells a pie, then a coke: it waits for the Coke row.
  std::atomic<bool> aDone{false};
  std::thread a([&] {
    try {
      RTillStock till("till_a", DbPath);
      TOpenSale sale;
      sale.opentable_ID_Var = 9001;
      sale.ProductsSold = {Line(2, 1, "Pie"), Line(1, 1, "Coke")};
      till.Transaction.StartTransaction();
      till.Deduction.DeductSale(sale, -1);
      till.Transaction.Commit();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "till A: " << e.what();
    }
    aDone = true;
  });
  const auto waitingOnStock = [&] {
    Tx().StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> "
                                 "current_connection and MON$SQL_TEXT containing 'from PRODUCT where PRODUCTID in'");
    const bool waiting = q.next() && q.value(0).toInt() > 0;
    q.finish();
    Tx().Commit();
    return waiting;
  };
  bool waiting = false;
  for (int i = 0; i < 200 && !(waiting = waitingOnStock()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(waiting) << "till A never came to wait for the Coke row";
  ASSERT_FALSE(aDone);
  // Meanwhile till C sells a pie: the Pie row is free, A has not taken it while it waits.
  std::atomic<bool> cDone{false}, cRelease{false};
  std::string cError;
  std::thread probe([&] {
    try {
      TFDConnection c("till_c");
      open(c);
      TFDTransaction t(c);
      t.StartTransaction();
      ExecSql(c.Db(), "update PRODUCT set QUANTITY = QUANTITY - 1 where PRODUCTID = 2");
      cDone = true;
      while (!cRelease) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      t.Rollback();
    } catch (const std::exception& e) {
      cError = e.what();
    }
    cDone = true;
  });
  for (int i = 0; i < 100 && !cDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(cDone && cError.empty()) << "till A held the Pie row while it waited for the Coke row " << cError;
  // C lets go first, then B: A's sale goes through.
  cRelease = true;
  if (cDone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  bTx.Rollback();
  a.join();
  probe.join();
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(1), 99);
  EXPECT_DOUBLE_EQ(Qty(2), 99);
}

// A till that sells while others wait for the same stock row comes after them: when the sale ahead commits,
// the next till goes on, and the one after it still waits for that till's sale to end. Without turns, every
// waiting till wakes at each commit and one wins at random, so a till can lose again and again.
TEST_F(StockDeductionTest, TillsWaitingForTheSameStockAreServedInTheOrderTheyCame) {
  Add({1, "Coke", 100});
  Tx().Commit();
  struct RTill {
    std::atomic<bool> deducted{false}, release{false};
    std::string error;
    std::thread thread;
  };
  const auto sell = [path = DbPath](RTill& till, const QString& name, int otid) {
    TOpenSale sale;
    sale.opentable_ID_Var = otid;
    sale.ProductsSold = {Line(1, 1, "Coke")};
    till.thread = std::thread([&till, name, path, sale] {
      try {
        RTillStock own(name, path, true);  // read committed, as the till's own connection
        own.Transaction.StartTransaction();
        own.Deduction.DeductSale(sale, -1);
        till.deducted = true;
        while (!till.release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        own.Transaction.Commit();
      } catch (const std::exception& e) {
        till.error = e.what();
        till.deducted = true;
      }
    });
  };
  const auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return done();
  };
  const auto waiting = [&] {
    Tx().StartTransaction();
    QSqlQuery q = ExecSql(Sql(), "select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID <> "
                                 "current_connection and MON$SQL_TEXT containing 'STOCKTURN'");
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    Tx().Commit();
    return n;
  };
  RTill a, b, c;
  sell(a, "till_a", 9001);
  ASSERT_TRUE(waitFor([&] { return a.deducted.load(); }));
  sell(b, "till_b", 9002);
  EXPECT_TRUE(waitFor([&] { return waiting() == 1; })) << "till B does not wait for till A's sale";
  sell(c, "till_c", 9003);
  EXPECT_TRUE(waitFor([&] { return waiting() == 2; })) << "till C does not wait";
  a.release = true;
  a.thread.join();
  EXPECT_TRUE(waitFor([&] { return b.deducted.load(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(c.deducted) << "till C went on before till B, which came first, had ended its sale";
  b.release = true;
  b.thread.join();
  EXPECT_TRUE(waitFor([&] { return c.deducted.load(); }));
  c.release = true;
  c.thread.join();
  EXPECT_EQ(a.error + b.error + c.error, "");
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(1), 97);
}

// A store whose schema upkeep has not run since the turns came still sells: its sales wait on the stock rows.
TEST_F(StockDeductionTest, AStoreWithoutTurnsSellsAsBefore) {
  Add({1, "Coke", 100});
  Tx().Commit();
  Tx().StartTransaction();
  ExecSql(Sql(), "drop sequence GEN_STOCKTURN");
  Tx().Commit();
  RTillStock till("till_old_store", DbPath, true);
  TOpenSale sale;
  sale.opentable_ID_Var = 9001;
  sale.ProductsSold = {Line(1, 4, "Coke")};
  till.Transaction.StartTransaction();
  till.Deduction.DeductSale(sale, -1);
  till.Transaction.Commit();
  Tx().StartTransaction();
  EXPECT_DOUBLE_EQ(Qty(1), 96);
}

}  // namespace
