// The corrections of the stock adjustments history on a real store: losses and gains worked out again,
// variances cleared, lines moved out of their sheet, sheets renamed, locked and unlocked, a snapshot moved to
// another day; the right each guarded command asks, its question and its audit row.
#include "pos/stockcounts/tests/HistoryFixture.h"

namespace {

using namespace historytest;
using namespace stockcounts;

// Three sheets whose stored losses and gains deliberately disagree with variance times cost, so
// that a test can tell a line that was worked out again from one that was left alone.
class StockHistoryCorrectionsTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    Header({1, "Friday count"});
    // Held 5, counted 3: a variance of -2 at a cost of 1.25, with no loss stored yet.
    // Recalculating must give -2.5.
    Line({10, 1, 1, "Cola", 3, 5, -2, "0", "0", false, "1.2500"});
    // The closing 11 is the count, which differs from the 12 in the quantity column. ResetQtyVar
    // skips the line because of that difference, and ResetZeroQty writes both numbers to its audit
    // row.
    Line({11, 1, 2, "Bread", 12, 10, 2, "0", "0", false, "4.0000", "0", "0", "FOOD", 11});
    // A stale gain of 9 on a line without variance: it stays while the line is filtered out and
    // goes to 0 once the line is recalculated.
    Line({12, 1, 3, "Apple", 30, 30, 0, "0", "9.0000", false, "1.0000"});
    Header({2, "Shelf count"});
    Line({20, 2, 1, "Cola", 4, 4, 7, "0", "7.0000"});
    Header({3, "Breakage", "WriteOff"});
    Line({30, 3, 1, "Cola", 4, 4, 7, "0", "7.0000"});
    Commit();
  }
  // Reads the given columns of one line in the order asked, so callers pick values by position. An
  // unknown line gives an empty list.
  QVariantList Stored(int line, const QString& columns) {
    const QList<QVariantList> rows = Lines(columns, "TRACKQTYID = ?", {line});
    return rows.isEmpty() ? QVariantList() : rows.first();
  }
  Currency Neg(int line) { return Money("select COSTNEG from TRACKQTYUPDATE where TRACKQTYID = ?", {line}); }
  Currency Pos(int line) { return Money("select COSTPOS from TRACKQTYUPDATE where TRACKQTYID = ?", {line}); }
  int SheetOf(int line) { return Scalar("select STOCKTAKEID from TRACKQTYUPDATE where TRACKQTYID = ?", {line}).toInt(); }
  // Makes line `line` the list's current row.
  void MakeCurrent(int line) {
    // The list is sorted and filtered through a proxy, so a view row must be mapped to its source
    // row before its id is read, while the current index is set in view terms. A line that is not
    // listed leaves the current row as it was.
    for (int i = 0; i < View->View->rowCount(); ++i)
      if (View->Rows->Value(View->View->mapToSource(View->View->index(i, 0)).row(), "TRACKQTYID").toInt() == line)
        View->DBGrid1->setCurrentIndex(View->View->index(i, 0));
  }
};

TEST(HistoryLossGain, AVarianceAtItsCostIsALossBelowZeroAndAGainOtherwise) {
  struct Case {
    double var;
    const char* cost;
    const char* neg;
    const char* pos;
  };
  // Variance times cost lands on one side only: -2 at 1.25 is a loss of -2.5, 3 at 0.5 a gain of
  // 1.5, and a zero variance or zero cost gives 0 on both. Losses keep their minus sign. For the
  // ties, 1.5 at 0.0001 is 0.00015 and 2.5 is 0.00025, and both become 0.0002.
  const Case cases[] = {
      {-2, "1.25", "-2.5", "0"},   {0, "1.25", "0", "0"},          {3, "0.5", "0", "1.5"},
      {-1, "0", "0", "0"},
      // Ties at the fourth place go to the even digit.
      {0.5, "0.0001", "0", "0"},   {1.5, "0.0001", "0", "0.0002"}, {2.5, "0.0001", "0", "0.0002"},
      {-2.5, "0.0001", "-0.0002", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var);
    const RLossGain lg = LossGainOf(c.var, M(c.cost));
    EXPECT_EQ(lg.CostNeg, M(c.neg));
    EXPECT_EQ(lg.CostPos, M(c.pos));
  }
}

TEST_F(StockHistoryCorrectionsTest, RecalculatingChangesOnlyTheListedLines) {
  TStockTakeViewF& v = Pick(1);
  v.SearchBox->setCurrentText("0");
  v.FilterClick();  // QTYVAR <> 0: Bread and Cola
  Dialogs->ExpectMessage("Re-calculate Loss and Gains for: Friday count?", platform::mrYes);
  v.Recalculate();
  Commit();
  // Cola is -2 at 1.25 and Bread 2 at 4.00, hence -2.5 and 8.
  EXPECT_EQ(Neg(10), M("-2.5"));
  EXPECT_EQ(Pos(10), M("0"));
  EXPECT_EQ(Pos(11), M("8"));
  EXPECT_EQ(Pos(12), M("9")) << "a line outside the filter keeps what it had";
  EXPECT_EQ(Pos(20), M("7"));
  // No reload is asked for here, so the command itself must leave the totals in step with what it
  // stored.
  EXPECT_EQ(v.Totals().Losses, M("-2.5"));
  // Without the filter, a line with no variance ends with neither a loss nor a gain.
  Dialogs->ExpectMessage("Re-calculate Loss and Gains for: Friday count?", platform::mrYes);
  // Nothing in the test clears the filter: the first run ends with the whole sheet listed, which
  // is how this one reaches Apple.
  v.Recalculate();
  Commit();
  EXPECT_EQ(Pos(12), M("0"));
  EXPECT_EQ(Neg(12), M("0"));
  // No changes nothing.
  ExecSql(Sql(), "update TRACKQTYUPDATE set COSTPOS = 5 where TRACKQTYID = 12");
  Commit();
  // A recalculation would turn the 5 just stored back into 0, so finding it afterwards proves that
  // the No was obeyed.
  Dialogs->ExpectMessage("Re-calculate Loss and Gains for:", platform::mrNo);
  v.Recalculate();
  EXPECT_EQ(Pos(12), M("5"));
}

TEST_F(StockHistoryCorrectionsTest, ResetZeroQtyClearsEachListedLineWithAnAuditRowEach) {
  TStockTakeViewF& v = Pick(1);
  Dialogs->ExpectMessage("Reset Qty for: Friday count Variance will be set to Zero?", platform::mrYes);
  v.ResetZeroQty();
  Commit();
  for (int line : {10, 11, 12}) {
    SCOPED_TRACE(line);
    // QTY comes first because it is the yardstick: the other three quantities must end equal to
    // it, which is what leaves no variance.
    const QVariantList l = Stored(line, "QTY, QTYT, QTYOLD, QTYTOLD, QTYVAR, COSTNEG, COSTPOS");
    for (int i : {1, 2, 3}) EXPECT_DOUBLE_EQ(l[i].toDouble(), l[0].toDouble());
    EXPECT_DOUBLE_EQ(l[4].toDouble(), 0);
    EXPECT_EQ(Currency::FromVariant(l[5]), M("0"));
    EXPECT_EQ(Currency::FromVariant(l[6]), M("0"));
  }
  // Apple had no variance to clear and still gets its row: the audit follows the listed lines, not
  // the changed ones.
  EXPECT_EQ(AuditRows("Stock Take Reset QTY: Friday count"), 3);
  // The line that had been counted as 11 of 12 tells both in its row.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Stock Take Reset QTY: Friday count' and "
                  "ERP_METHOD = 'Stock take ID: 1' and ERP_OLDVALUE = '11' and ERP_NEWVALUE = '12' and ERP_USERID = ?",
                  {backoffice::kHolder}),
            1);
  EXPECT_EQ(Stored(20, "QTYVAR")[0].toDouble(), 7) << "another sheet's line is left";
}

TEST_F(StockHistoryCorrectionsTest, ResetQtyVarTouchesEveryStockTakeSheetAndNoOtherKind) {
  // A line of a count whose count is not what it held keeps its variance.
  Line({13, 1, 2, "Bread", 2, 1, 1, "0", "4.0000", false, "4.0000", "0", "0", "FOOD", 1});
  Commit();
  TStockTakeViewF& v = Pick(1);
  Dialogs->ExpectMessage("Reset Qty VAR on 2 \"qtyStockTake\" sheets?", platform::mrYes);
  v.ResetQtyVar();
  Commit();
  for (int line : {10, 12, 20}) {
    SCOPED_TRACE(line);
    EXPECT_DOUBLE_EQ(Stored(line, "QTYVAR")[0].toDouble(), 0);
    EXPECT_EQ(Pos(line), M("0"));
    EXPECT_EQ(Neg(line), M("0"));
  }
  EXPECT_DOUBLE_EQ(Stored(11, "QTYVAR")[0].toDouble(), 2) << "counted 11, not the 12 it held";
  EXPECT_DOUBLE_EQ(Stored(13, "QTYVAR")[0].toDouble(), 1);
  EXPECT_DOUBLE_EQ(Stored(30, "QTYVAR")[0].toDouble(), 7) << "a write-off is never touched";
  EXPECT_EQ(Pos(30), M("7"));
  // One audit row covers the whole run, unlike ResetZeroQty, which writes one for each line.
  EXPECT_EQ(AuditRows("Stock Take Reset Qty VAR: 2 qtyStockTake sheets"), 1);
  // The list is not reloaded.
  EXPECT_EQ(v.Rows->Number(v.ListedRows().last(), "QTYVAR"), -2);
}

TEST_F(StockHistoryCorrectionsTest, RemovingMovesOnlyTheCurrentLineAndReusesTheReplacedSheet) {
  TStockTakeViewF& v = Pick(1);
  // Every row is selected on purpose: the command must go by the current row and ignore the
  // selection.
  v.SelectAll();
  MakeCurrent(10);
  Dialogs->ExpectMessage("Remove \"Cola\" from the stock take \"Friday count\"?", platform::mrYes);
  v.RemoveFromStockTake();
  Commit();
  // The replacement sheet is made by the first removal, so its id is read from the moved line
  // instead of being assumed.
  const int replaced = SheetOf(10);
  EXPECT_NE(replaced, 1);
  EXPECT_EQ(Scalar("select STOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {replaced}).toString(),
            "Replaced on stocktake");
  EXPECT_EQ(Scalar("select STOCKTAKE_TYPE from STOCKTAKES where STOCKTAKEID = ?", {replaced}).toString(),
            "stockReplace");
  EXPECT_EQ(SheetOf(11), 1);
  EXPECT_EQ(SheetOf(12), 1);
  // Back on the sheet it came from, without the line.
  EXPECT_EQ(v.ChosenSheet(), 1);
  // Apple comes before Bread: the list is in name order, not in order of line id.
  EXPECT_EQ(Listed(), (QStringList{"12", "11"}));
  MakeCurrent(11);
  Dialogs->ExpectMessage("Remove \"Bread\"", platform::mrYes);
  v.RemoveFromStockTake();
  Commit();
  EXPECT_EQ(SheetOf(11), replaced);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE = 'Replaced on stocktake'"), 1);
  EXPECT_EQ(AuditRows("Stock take line moved to Replaced on stocktake: %"), 2);
  // A No moves nothing.
  MakeCurrent(12);
  Dialogs->ExpectMessage("Remove \"Apple\"", platform::mrNo);
  v.RemoveFromStockTake();
  EXPECT_EQ(SheetOf(12), 1);
}

TEST_F(StockHistoryCorrectionsTest, UnlockLockAllAndTheShowFlagActOnTheNamedSheets) {
  ExecSql(Sql(), "update STOCKTAKES set HIDESTOCKTAKE = true where STOCKTAKEID = 2");
  Commit();
  TStockTakeViewF& v = Pick(2);
  Dialogs->ExpectMessage("Unlock Shelf count?", platform::mrYes);
  v.Unlock();
  Commit();
  EXPECT_FALSE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 2").toBool());
  // Sheet 1 was never unlocked, so its lock shows that Unlock reached only the chosen sheet.
  EXPECT_TRUE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = 1").toBool());
  EXPECT_EQ(AuditRows("Stock Take Unlock: Shelf count"), 1);
  Dialogs->ExpectMessage("Show stock take in stock take screen: Shelf count", platform::mrYes);
  v.SetShowFlag();
  Commit();
  EXPECT_FALSE(Scalar("select HIDESTOCKTAKE from STOCKTAKES where STOCKTAKEID = 2").toBool());
  Dialogs->ExpectMessage("Lock all stock takes?", platform::mrYes);
  v.LockAll();
  Commit();
  // "is distinct from true" also counts a null flag as unlocked, which a plain "<> true" would
  // pass over.
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where LOCKSTOCKTAKE is distinct from true"), 0);
  EXPECT_EQ(AuditRows("Stock takes locked: all"), 1);
}

TEST_F(StockHistoryCorrectionsTest, WithoutTheCorrectionRightNoGuardedCommandChangesAnything) {
  Header({4, "Snapshot", "snapShotAll"});
  Line({40, 4, 1, "Cola", 5, 5});
  // With the sheets unlocked beforehand, a LockAll that got through would show up in the compared
  // state.
  ExecSql(Sql(), "update STOCKTAKES set LOCKSTOCKTAKE = false");
  Commit();
  // Takes every line with its sheet's lock and date, covering what the six commands could alter.
  // The commit comes first so that the query reads in a new transaction.
  const auto state = [&] {
    Commit();
    return Rows("select T.TRACKQTYID, T.STOCKTAKEID, T.QTYT, T.QTYOLD, T.QTYVAR, T.COSTNEG, T.COSTPOS, T.ADDDATE, "
                "S.LOCKSTOCKTAKE, S.DATE_STOCKTAKE from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = "
                "T.STOCKTAKEID order by T.TRACKQTYID");
  };
  const QList<QVariantList> before = state();
  struct Case {
    const char* name;
    int sheet;
    // A pointer to member lets one loop run each command under the same refusal and the same
    // checks.
    void (TStockTakeViewF::*command)();
  };
  const Case cases[] = {
      {"Lock all", 1, &TStockTakeViewF::LockAll},
      {"Unlock", 1, &TStockTakeViewF::Unlock},
      {"remove from stock take", 1, &TStockTakeViewF::RemoveFromStockTake},
      {"Reset - Zero Qty", 1, &TStockTakeViewF::ResetZeroQty},
      {"Reset Qty VAR", 1, &TStockTakeViewF::ResetQtyVar},
      {"Set snapshot date", 4, &TStockTakeViewF::SetSnapshotDate},
  };
  Form->The_UserID = backoffice::kNobody;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStockTakeViewF& v = Pick(c.sheet);
    MakeCurrent(10);
    Dialogs->ExpectInput("Enter a user code that may authorise: 86", std::nullopt);
    (v.*c.command)();
    // An expected prompt still pending would mean that the command never asked for the right, even
    // if it happened to change nothing.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(state(), before);
  }
  EXPECT_EQ(AuditRows("Stock Take%"), 0);
}

TEST_F(StockHistoryCorrectionsTest, OnlyASnapshotTakesANewDateWithItsLines) {
  Header({4, "Snapshot items", "snapShotItems"});
  // The kind in capitals is accepted, while snapShotItems above is refused although its name also
  // begins with snapshot.
  Header({5, "Snapshot all", "SNAPSHOTALL"});
  Line({50, 5, 1, "Cola", 5, 5});
  Line({51, 5, 2, "Bread", 10, 10});
  Commit();
  TStockTakeViewF& v = Screen();
  v.ChooseSheet(-1);
  Dialogs->ExpectMessage("Please select a snapshot");
  v.SetSnapshotDate();
  v.ChooseSheet(4);
  Dialogs->ExpectMessage("Only snapshot data can be changed");
  v.SetSnapshotDate();

  const QDateTime moved(QDate(2026, 3, 1), QTime(18, 0));
  v.ChooseSheet(5);
  Dialogs->ExpectModal("TSelectDateForm", [moved](platform::Form& f) {
    auto& picker = dynamic_cast<TSelectDateForm&>(f);
    // One day: the period and month buttons are off.
    EXPECT_FALSE(picker.BitBtn2->isEnabled());
    EXPECT_FALSE(picker.MonthButton->isEnabled());
    picker.StartDate = moved;
    // The end lies three days after the start to show that it is ignored: the sheet and its lines
    // all take the start, 1 March 18:00.
    picker.EndDate = moved.addDays(3);
    return int(platform::mrOk);
  });
  Dialogs->ExpectMessage("Snapshot all - Update snapshot date?", platform::mrYes);
  v.SetSnapshotDate();
  Commit();
  EXPECT_EQ(Scalar("select DATE_STOCKTAKE from STOCKTAKES where STOCKTAKEID = 5").toDateTime(), moved);
  // Both dates of the sheet move together with the ADDDATE of its lines; a sheet dated apart from
  // its lines would no longer be one snapshot.
  EXPECT_EQ(Scalar("select DATE_CALCULATE from STOCKTAKES where STOCKTAKEID = 5").toDateTime(), moved);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = 5 and ADDDATE = ?", {moved}), 2);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Snapshot all - Update snapshot date?' and "
                  "ERP_METHOD = 'Stock take ID: 5' and ERP_OLDVALUE = '20/03/2026 08:00:00' and "
                  "ERP_NEWVALUE = '01/03/2026 18:00:00'"),
            1);
}

TEST_F(StockHistoryCorrectionsTest, RenamingAPendingSheetLeavesItOutOfTheCompletedSheets) {
  Header({6, "Open count", "qtyStockTake", "Pending"});
  Line({60, 6, 1, "Cola", 1, 1});
  Commit();
  TStockTakeViewF& v = Screen();
  v.SetStockTakeQuery("PENDING");
  v.ChooseSheet(6);
  v.LoadSheetList();
  // The blanks around the name are there to be trimmed before it is stored.
  Dialogs->ExpectInput("Enter new name", QString("  Monday count  "));
  // After the rename the box holds completed sheets only. Sheet 6 is pending, so nothing is chosen
  // and the reload asks for a sheet.
  Dialogs->ExpectMessage("Please select a stock take group");
  v.EditName();
  Commit();
  EXPECT_EQ(Scalar("select STOCKTAKE from STOCKTAKES where STOCKTAKEID = 6").toString(), "Monday count");
  EXPECT_EQ(v.StockTakeBox->findData(6), -1);
  EXPECT_GE(v.StockTakeBox->findData(1), 0);
  // A completed sheet renamed is chosen again and listed.
  v.ChooseSheet(2);
  Dialogs->ExpectInput("Enter new name", QString("Shelf 2"));
  v.EditName();
  EXPECT_EQ(v.ChosenSheetName(), "Shelf 2");
  EXPECT_EQ(Listed(), (QStringList{"20"}));
  // A blank answer or a cancel renames nothing.
  Dialogs->ExpectInput("Enter new name", QString("   "));
  // Three blanks trim to an empty name, which counts as no answer. No message is expected for it.
  v.EditName();
  Dialogs->ExpectInput("Enter new name", std::nullopt);
  v.EditName();
  Commit();
  EXPECT_EQ(Scalar("select STOCKTAKE from STOCKTAKES where STOCKTAKEID = 2").toString(), "Shelf 2");
}

}  // namespace
