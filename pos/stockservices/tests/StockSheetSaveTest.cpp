// A list of products saved as one stock sheet, and the background stock-holding snapshot, on a real store.
#include "platform/Registry.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/stockservices/tests/StockSheetFixture.h"

namespace {

using namespace stocktest;

// The row gives the product, the quantity shown, the quantity entered, the variance, the line id
// and the note. Cola costs 2.5 and bread 4. A count of 3 on 5 gives a variance of -2, a cost of 3
// x 2.5 = 7.5 and -2 x 2.5 = -5 in COSTNEG. A count of 0 is taken as not counted and costs the old
// stock, 5 x 2.5 = 12.5. WriteOff adds its entry, so 4 on 10 gives QTY 14, with a cost for the 4
// alone, 16.
TEST_F(StockSheetSaveTest, EachSheetKindWritesItsLineFromTheRow) {
  // These location rows show up in the last two cases. Bread then has 10 + 3 = 13 in all and cola
  // 5 - 5 = 0, and a snapshot must store these totals rather than the 99 in its row.
  ExecSql(Sql(), "insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (2, 'BACK STORE', 3)");
  ExecSql(Sql(), "insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (1, 'BACK STORE', -5)");
  Commit();
  struct Case {
    const char* name;
    const char* type;
    bool snapshot;
    RRow row;
    // QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, ITEMCODE, QTY_CASE, USER_NOTE
    QVariantList line;
  };
  const Case cases[] = {
      {"counted 0 on 5: not counted, no variance", "qtyStockTake", false, {1, 5, 0, 0, -1, "n"},
       {0.0, 0.0, 5.0, 5.0, 0.0, "12.5", "0", "0", "600100", 3.0, "n"}},
      {"counted 3 on 5", "qtyStockTake", false, {1, 5, 3, 0, -1, "short"},
       {3.0, 3.0, 5.0, 5.0, -2.0, "7.5", "-5", "0", "600100", 3.0, "short"}},
      {"a snapshot of listed items counts like a stock take", "snapShotItems", false, {2, 10, 12},
       {12.0, 12.0, 10.0, 10.0, 2.0, "48", "0", "8", "", 3.0, ""}},
      {"another type adds the entry: 4 on 10", "WriteOff", false, {2, 10, 4},
       {14.0, 4.0, 10.0, 10.0, 4.0, "16", "0", "16", "", 3.0, ""}},
      {"a transfer keeps the screen's variance", "stockTransfer", false, {2, 10, 4, -6},
       {14.0, 4.0, 10.0, 0.0, -6.0, "16", "0", "16", "", 0.0, ""}},
      {"snapshot: stock over all locations at cost", "snapShotItems", true, {2, 99, 99},
       {13.0, 0.0, 13.0, 0.0, 0.0, "52", "0", "0", "", 0.0, ""}},
      {"snapshot: a location total of 0 costs nothing", "snapShotItems", true, {1},
       {0.0, 0.0, 0.0, 0.0, 0.0, "0", "0", "0", "600100", 0.0, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    Commit();
    const RSaved saved = Save({c.row}, c.type, c.snapshot);
    ASSERT_TRUE(saved.ok);
    const auto lines = Lines("QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, ITEMCODE, QTY_CASE, "
                             "USER_NOTE, STOCKTAKEID, USERID, PRODCOSTOLD, VATINC");
    ASSERT_EQ(lines.size(), 1);
    QVariantList got = lines[0].mid(0, 11);
    for (int i : {5, 6, 7}) got[i] = Currency::FromVariant(got[i]).ToString();
    got[10] = got[10].toString();
    EXPECT_EQ(got, c.line);
    EXPECT_EQ(lines[0][11].toInt(), saved.sheet);
    EXPECT_EQ(lines[0][12].toInt(), backoffice::kHolder);
    EXPECT_EQ(lines[0][14].toString(), "yes");
  }
}

TEST_F(StockSheetSaveTest, TheSheetIsNewOrGivenAndAnEmptyListWritesNothing) {
  {
    SCOPED_TRACE("a new sheet: named, typed, locked for a snapshot type");
    const RSaved saved = Save({{1, 5, 3}}, "snapShotItems", true);
    ASSERT_TRUE(saved.ok);
    const auto sheet = Rows("select STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, MOVED_FROM from STOCKTAKES "
                            "where STOCKTAKEID = ?",
                            {saved.sheet});
    ASSERT_EQ(sheet.size(), 1);
    EXPECT_TRUE(sheet[0][0].toString().startsWith("Counted at ")) << sheet[0][0].toString().toStdString();
    EXPECT_EQ(sheet[0].mid(1, 2), (QVariantList{"snapShotItems", "Pending"}));
    EXPECT_TRUE(sheet[0][3].toBool());
    EXPECT_EQ(sheet[0][4].toString(), "MAIN STORE");
  }
  {
    SCOPED_TRACE("a given sheet makes none, whatever the description");
    const int given = Sheet(50, "Counts", "qtyStockTake", "Pending");
    Commit();
    const int before = Sheets();
    const RSaved saved = Save({{1, 5, 3}, {2, 10, 11}}, "qtyStockTake", false, given);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.sheet, given);
    EXPECT_EQ(Sheets(), before);
    EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ?", {given}), 2);
  }
  {
    SCOPED_TRACE("an empty list");
    const int before = Sheets();
    const int lines = Count("select count(*) from TRACKQTYUPDATE");
    const RSaved saved = Save({}, "qtyStockTake", false);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.sheet, -1);
    EXPECT_EQ(Sheets(), before);
    EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), lines);
  }
}

// Products 99 and 98 are not in PRODUCT. The save skips them, writes the line of product 1 and
// still succeeds. The missing ones are gathered into one message with their place in the list
// counted from 1, so product 98 is row 3.
TEST_F(StockSheetSaveTest, ADeletedProductIsNamedOnceAfterTheRunAndGetsNoLine) {
  Dialogs->ExpectMessage("Product not found!\nrow 1 (product 99), row 3 (product 98)");
  const RSaved saved = Save({{99, 1, 1}, {1, 5, 3}, {98, 1, 1}}, "qtyStockTake", false);
  EXPECT_TRUE(saved.ok);
  EXPECT_GT(saved.sheet, 0);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKEID = ?", {saved.sheet}), 1);
  EXPECT_EQ(Lines("PRODUCTID"), (QList<QVariantList>{{1}}));
}

TEST_F(StockSheetSaveTest, SavingASheetAgainUpdatesItsLinesInsteadOfAddingThem) {
  const int sheet = Sheet(60, "Counts", "qtyStockTake", "Pending");
  Commit();
  ASSERT_TRUE(Save({{1, 5, 3}, {2, 10, 9}}, "qtyStockTake", false, sheet, true).ok);
  // The ids are matched to the products by position: first[0] is the line of product 1 and
  // first[1] that of product 2. The second save passes them back, so those lines are updated.
  const auto first = Lines("TRACKQTYID");
  // The screen saves again with its line ids, one count changed, and a product counted twice in the list.
  ASSERT_TRUE(Save({{1, 5, 4, 0, first[0][0].toInt()}, {2, 10, 9, 0, first[1][0].toInt()}, {2, 10, 8}},
                   "qtyStockTake", false, sheet, true)
                  .ok);
  // Bread comes twice in the second save, first with its line id and 9, then without an id and 8.
  // The later row finds the line already there, so two lines remain and the last count stands: 8 -
  // 10 = -2. Cola goes to 4 - 5 = -1.
  EXPECT_EQ(Lines("PRODUCTID, QTY, QTYVAR"), (QList<QVariantList>{{1, 4.0, -1.0}, {2, 8.0, -2.0}}));
}

TEST_F(StockSheetSaveTest, AFailedLineLeavesNoSheetAndIsToldAndLogged) {
  ExecSql(Sql(), "create exception E_TEST_LINE 'line refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_TEST_LINE for TRACKQTYUPDATE before insert as begin if (new.PRODUCTID = 2) then "
                 "exception E_TEST_LINE; end");
  Commit();
  const int sheets = Sheets();
  Dialogs->ExpectMessage("The stock sheet was not saved; nothing of it was stored.\n");
  QProgressBar bar;
  // Nothing blocks the line of product 1, so finding 0 lines afterwards shows that it was undone
  // together with the new sheet when the line of product 2 was refused.
  const RSaved saved = Save({{1, 5, 3}, {2, 10, 4}}, "qtyStockTake", false, -1, false, &bar);
  EXPECT_FALSE(saved.ok);
  EXPECT_EQ(saved.sheet, -1);
  EXPECT_EQ(Sheets(), sheets);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_TRUE(Dialogs->Messages().join("").contains("line refused"));
  // The log row must outlive the rollback of the sheet, so it cannot be part of the same unit of
  // work as the lines.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Save_In_Stock' and ERRORLOG like '%line refused%'"),
            1);
}

TEST_F(StockSnapshotTest, NoProductsGiveNoSheetButAZeroTotalsRow) {
  ExecSql(Sql(), "delete from BARCODE");
  ExecSql(Sql(), "delete from PRODUCT");
  Commit();
  Form->Run_TheSnapshot();
  // Both flags must be up by the time the call returns, before anything has waited for the
  // snapshot, and both must be down again once it has ended.
  EXPECT_TRUE(Form->f_Snapshot_Thread_Running);
  EXPECT_TRUE(Form->SaveStockHolding);
  WaitForSnapshots();
  EXPECT_FALSE(Form->f_Snapshot_Thread_Running);
  EXPECT_FALSE(Form->SaveStockHolding);
  EXPECT_EQ(Sheets(), 0);
  const auto rows = Holdings();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(Money(rows[0]), (QVariantList{"0", "0", "0", "0"}));
}

TEST_F(StockSnapshotTest, EveryProductIsOnTheSheetAtItsFullStockAndLinkedOnesStayOutOfTheTotals) {
  Add({3, "Apples", 0, "1.0000", "3.0000"});
  Add({4, "Crate of cola", 2, "30.0000", "50.0000"});
  ExecSql(Sql(), "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = 4");
  ExecSql(Sql(), "update PRODUCT set VATINC = 'no'");
  ExecSql(Sql(), "insert into LOCATION (TABLEID, LOCATION, QUANTITY) values (3, 'BACK STORE', 6)");
  Commit();
  Form->Run_TheSnapshot();
  WaitForSnapshots();
  const auto sheet = Rows("select STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE from STOCKTAKES");
  ASSERT_EQ(sheet.size(), 1);
  EXPECT_EQ(sheet[0][1].toString(),
            "Cashup Snapshot " + QLocale().toString(QDate(2026, 3, 20), QLocale::ShortFormat) + " 10:30:00");
  EXPECT_EQ(sheet[0].mid(2), (QVariantList{"snapShotAll", "Complete", true}));
  // By name: Apples, Bread, Cola, Crate of cola.
  QList<QVariantList> lines = Lines("PRODUCTID, QTY, COSTPRICE, ITEMCODE");
  for (QVariantList& l : lines) l[2] = Currency::FromVariant(l[2]).ToString();
  EXPECT_EQ(lines, (QList<QVariantList>{{3, 6.0, "6", ""}, {2, 10.0, "40", ""}, {1, 5.0, "12.5", "600100"},
                                        {4, 2.0, "60", ""}}));
  // Apples 6 at 1 (sell 18), bread 10 at 4 (120), cola 5 at 2.5 (50); the crate is linked.
  const auto rows = Holdings();
  ASSERT_EQ(rows.size(), 1);
  // Cost is 6 + 40 + 12.5 = 58.5, selling value 18 + 120 + 50 = 188 and gross profit the
  // difference, 129.5. Had the linked crate counted, its 2 at 30 would have added 60 to the cost.
  EXPECT_EQ(Money(rows[0]).mid(0, 3), (QVariantList{"58.5", "129.5", "188"}));
}

TEST_F(StockSnapshotTest, LinesCarryTheUserWhoStartedItOrTheSystemUser) {
  Form->Run_TheSnapshot();
  WaitForSnapshots();
  EXPECT_EQ(Count("select count(distinct USERID) from TRACKQTYUPDATE where USERID = ?", {backoffice::kHolder}), 1);
  ExecSql(Sql(), "delete from TRACKQTYUPDATE");
  Commit();
  // With 0 as the form's user the lines go to the system user. Those of the first run were deleted
  // above, so the lines read below come from this run.
  Form->The_UserID = 0;
  Form->Run_TheSnapshot();
  WaitForSnapshots();
  const int system = cashup::SystemUserID(Sql());
  EXPECT_NE(system, backoffice::kHolder);
  EXPECT_EQ(Lines("distinct USERID").size(), 1);
  EXPECT_EQ(Lines("USERID")[0][0].toInt(), system);
}

TEST_F(StockSnapshotTest, TwoSnapshotsGiveTwoSheetsAndTheCloseWaitsForBoth) {
  // This connection holds, uncommitted, the key the second sheet will take: sheets are made one at a time,
  // so that snapshot waits for it once the first one is done.
  const qint64 next = Scalar("select gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0) from RDB$DATABASE").toLongLong() + 2;
  // A step of 0 reads the generator without moving it, so the first snapshot takes that value plus
  // 1 and the second plus 2. The row inserted here holds the second key in an open transaction,
  // and Firebird makes another insert of the same key wait until this one is committed or rolled
  // back.
  ExecSql(Sql(), "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE) values (?, 'held')", {next});
  Form->Run_TheSnapshot();
  Form->Run_TheSnapshot();
  EXPECT_EQ(Form->SnapshotsRunning(), 2);
  QElapsedTimer t;
  t.start();
  while (Form->SnapshotsRunning() > 1 && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(Form->SnapshotsRunning(), 1);
  // One has ended; the other still runs, and the program must not close under it.
  EXPECT_TRUE(Form->f_Snapshot_Thread_Running);
  EXPECT_TRUE(Form->SaveStockHolding);
  Dialogs->ExpectMessage("Quelto Point Of Sale running a product snapshot please wait\n");
  // Both calls of FormCloseQuery start from the opposite of the expected answer, so the method has
  // to set the variable itself to pass.
  bool canClose = true;
  Form->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  // Rolling back frees the key, so the waiting snapshot goes on and the held row never reaches the
  // table. A new transaction is needed for the reads that follow.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  WaitForSnapshots();
  canClose = false;
  Form->FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE starting with 'Cashup Snapshot' and "
                  "STOCKTAKE_TYPE = 'snapShotAll'"),
            2);
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 2);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 4);
}

TEST_F(StockSnapshotTest, TheCashUpSnapshotsFirstWhenItIsOn) {
  platform::Registry().WriteString("CReg", "ExCashup", "0");
  // The first cash-up runs before the test switches CashupSnapShotProduct on and must start no
  // snapshot, so the single holding row and sheet counted at the end belong to the second one.
  Form->Run_Cashup();
  EXPECT_EQ(Form->SnapshotsRunning(), 0);
  platform::Registry().WriteString("CReg", "CashupSnapShotProduct", "1");
  Form->Run_Cashup();
  WaitForSnapshots();
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 1);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'snapShotAll'"), 1);
}

}  // namespace
