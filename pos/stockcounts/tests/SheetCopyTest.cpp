// Saving, copying, correcting, undoing and resetting stock sheets on a real store: what each command of the
// Stock Adjustments screen writes, what it refuses, and that a copy or an undo is stored whole or not at all.
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTableView>

#include "pos/stockcounts/SheetCopy.h"
#include "pos/stockcounts/tests/SheetFixture.h"

namespace {

using namespace sheettest;

class SheetCopyTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    for (int right : {54, 86}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {backoffice::kHolder, right});
    Commit();
  }
  // The name and note a new sheet asks for.
  void Named(const QString& name) {
    Dialogs->ExpectInput("Enter name", name);
    Dialogs->ExpectInput("Note", std::nullopt);
  }
  // The commit ends the test's own transaction, so the read runs in a new one. With first 1 and no
  // order, several sheets of one name would give any of them, so each new sheet needs a name of
  // its own.
  int SheetNamed(const QString& name) {
    Commit();
    return Count("select first 1 STOCKTAKEID from STOCKTAKES where STOCKTAKE = ?", {name});
  }
  // A sheet's lines as (product, QTYOLD, QTYVAR, QTY) in key order.
  QList<QVariantList> LinesOf(int sheet) {
    // The quantities are turned into doubles, so they compare with the literals of the tests
    // whatever numeric type the column has; a null reads as 0. The product in column 0 stays as it
    // came.
    Commit();
    QList<QVariantList> rows = Rows("select PRODUCTID, QTYOLD, QTYVAR, QTY from TRACKQTYUPDATE where STOCKTAKEID = ? "
                                    "order by TRACKQTYID",
                                    {sheet});
    for (QVariantList& r : rows)
      for (int i = 1; i < r.size(); ++i) r[i] = r[i].toDouble();
    return rows;
  }
  // The column is put into the statement as text, since a name cannot be bound; a boolean column
  // comes back as true or false.
  QString Of(int sheet, const QString& column) {
    Commit();
    return Scalar("select " + column + " from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toString();
  }
  // A stock take made on the 1st of March and posted at `at`.
  void Posted(int id, const QString& name, const QDateTime& at) {
    RHeader h{id, name, "qtyStockTake", "Complete"};
    h.processed = at;
    Header(h);
  }
  // Lets a braced list stand inside EXPECT_EQ: the macro would split bare braces at their commas,
  // which the call's parentheses prevent.
  static QList<QVariantList> L(std::initializer_list<QVariantList> rows) { return rows; }
  // A menu item of the screen by its caption.
  QAction* Item(const QString& caption) {
    // Searches submenus as well and takes the first exact caption, ampersands included. A missing
    // item is a failure that does not stop the test, so callers check for null before using the
    // result.
    for (QAction* a : Screen->MainMenu->findChildren<QAction*>())
      if (a->text() == caption) return a;
    ADD_FAILURE() << "no menu item " << caption.toStdString();
    return nullptr;
  }
  void Select(int line) { Screen->DBGrid1->setCurrentIndex(Lines().index(Lines().RowOfLine(line), 0)); }
};

TEST_F(SheetCopyTest, CopiesTakeTheirKindAndCarryEachProductOnce) {
  Header({1, "Count"});
  // The figures after the product are the quantity at stock take, the count and, if given, the
  // variance: Cola had 5 and was counted as 7.
  Line({10, 1, 1, 5, 7.0});
  Line({11, 1, 2, 10, 8.0});
  Line({12, 1, 1, 5, 9.0});  // Cola again: the first row wins
  Header({2, "Send", "stockTransfer"});
  Line({20, 2, 3, 25, 0.0, 4.0});
  struct Case {
    const char* what;
    int from;
    QString kind;  // the Create item's kind word; empty: "Repeat"
    QString made;  // the new sheet's kind
    QList<QVariantList> lines;
  } cases[] = {
      {"Create Branch Transfer of a stock take: the counts travel as the variance", 1, "stockTransfer",
       "stockTransfer", L({{1, 5.0, 7.0, 0.0}, {2, 10.0, 8.0, 0.0}})},
      {"Create Write Off: nothing counted yet, from the stock of now", 1, "WriteOff", "WriteOff",
       L({{1, 5.0, 0.0, 0.0}, {2, 10.0, 0.0, 0.0}})},
      {"Repeat of a transfer keeps the kind box's kind and counts nothing", 2, "", "stockTransfer",
       L({{3, 30.0, 0.0, 0.0}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TfrmStockTake& s = Open(c.from);
    const QString name = QString("Copy ") + c.what;
    Dialogs->ExpectMessage("Transfer all items from stock sheet: ", platform::mrYes);
    Named(name);
    s.CopySheetToNew(c.kind);
    const int made = SheetNamed(name);
    ASSERT_GT(made, 2);
    EXPECT_EQ(Of(made, "STOCKTAKE_TYPE"), c.made);
    EXPECT_EQ(Of(made, "PROCESS_STATUS"), "Pending");
    // The transfer case shows where QTYOLD comes from: the source line says 25, the copy 30, the
    // product's stock of now. In the copies of sheet 1 Cola appears once, and the later count of 9
    // is dropped.
    EXPECT_EQ(LinesOf(made), c.lines);
    EXPECT_EQ(s.dblkcbbStockNameBox, made);
    EXPECT_EQ(s.lLastFilter, "Pending");
  }
  // No for the question writes nothing.
  Open(1);
  const int sheets = Count("select count(*) from STOCKTAKES");
  // Part of a message is enough for a match, as here with the sheet's name left out.
  Dialogs->ExpectMessage("Transfer all items", platform::mrNo);
  Screen->CopySheetToNew("Damage");
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);
}

TEST_F(SheetCopyTest, OnlyTheLastCompletedStockTakeIsCorrectedAndTheCorrectionReplacesIt) {
  const QDateTime earlier(QDate(2026, 3, 1), QTime(18, 0)), later(QDate(2026, 3, 2), QTime(18, 0));
  Posted(3, "Older", earlier);
  Posted(4, "Latest", later);
  Header({5, "Pending count"});
  Header({6, "Shelf move", "stockMoved", "Pending", "MAIN STORE", "BAR"});
  for (int sheet : {3, 5, 6}) Line({sheet * 10, sheet, 1, 5, 6.0, 1.0});
  Line({40, 4, 1, 5, 7.0, 2.0});
  Line({41, 4, 2, 10, 8.0, -2.0});
  // These two columns have no part in the correction's arithmetic, so finding them in the copy
  // shows that more than the quantities was taken over.
  ExecSql(Sql(), "update TRACKQTYUPDATE set USER_NOTE = 'shelf 3', QTY_CASE = 2 where TRACKQTYID = 40");
  // Sheet 3 is completed but not the newest, sheet 5 is not completed, and sheet 6 is no stock
  // take at all, which brings the other message. The status is the filter under which the screen
  // lists the sheet.
  struct Refusal {
    int sheet;
    QString status;
    QString message;
  } refusals[] = {
      {3, "Complete", "Only last completed stocktake can be adjusted"},
      {5, "Pending", "Only last completed stocktake can be adjusted"},
      {6, "Pending", "Only completed stocktakes can be adjusted"},
  };
  const int sheets = Count("select count(*) from STOCKTAKES");
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.sheet);
    Open(r.sheet, r.status);
    Dialogs->ExpectMessage(r.message);
    Screen->CopySheetToNew("adjustement");
  }
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);

  Open(4, "Complete");
  Dialogs->ExpectMessage("Create a stocktake adjustment from stock sheet: Latest", platform::mrYes);
  // The name is asked for as with other copies, but the new sheet does not take it: the check
  // below finds Latest.
  Named("Latest corrected");
  Screen->CopySheetToNew("adjustement");
  Commit();
  // The correction is a copy of the replaced sheet's header, its name kept.
  const int made = Count("select STOCKTAKEID from STOCKTAKES where ST_ADJ_STID = 4");
  ASSERT_GT(made, 6);
  EXPECT_EQ(Screen->dblkcbbStockNameBox, made);
  EXPECT_EQ(Of(made, "STOCKTAKE"), "Latest");
  EXPECT_EQ(Of(made, "STOCKTAKE_TYPE"), "adjStockTake");
  EXPECT_EQ(Of(made, "PROCESS_STATUS"), "Pending");
  EXPECT_EQ(Of(4, "PROCESS_STATUS"), "Replaced");
  EXPECT_EQ(Of(4, "STOCKTAKE"), "Adjusted Latest");
  // Every line copied, its count now the quantity at stock take and the variance, with keys of its own.
  EXPECT_EQ(LinesOf(made), L({{1, 7.0, 7.0, 7.0}, {2, 8.0, 8.0, 8.0}}));
  // Copied lines need new keys, 40 and 41 being still in use by the replaced sheet.
  EXPECT_EQ(Count("select count(distinct TRACKQTYID) from TRACKQTYUPDATE where STOCKTAKEID = ?", {made}), 2);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID = ? and USER_NOTE = 'shelf 3' and "
                  "QTY_CASE = 2 and COSTNEG = 0 and QUANTITY = 0",
                  {made}),
            1);
}

// The quantities at stock take on the posted sheet, 3 and 13, play no part in the undo. Cola: 5
// now, variance 2, so -2 and a count of 5 - 2 = 3. Bread: 10 now, variance -3, so 3 and a count of
// 10 + 3 = 13.
TEST_F(SheetCopyTest, UndoReversesTheRecordedVarianceFromTheStockOfNow) {
  const QDateTime posted(QDate(2026, 3, 2), QTime(18, 0));
  Posted(4, "Posted", posted);
  Line({40, 4, 1, 3, 5.0, 2.0});    // Cola counted up by 2; holds 5 now
  Line({41, 4, 2, 13, 10.0, -3.0});  // Bread down by 3; holds 10 now
  Header({5, "Pending count"});
  // Counted 28 against 30 with no variance recorded yet: the undo goes by the variance, so the 28
  // does not show up in it.
  Line({50, 5, 3, 30, 28.0, 0.0});
  Header({6, "Shelf move", "stockMoved"});
  Line({60, 6, 3, 30, 1.0, 1.0});

  Open(4, "Complete");
  Dialogs->ExpectMessage("Create undo stock sheet from: Posted?", platform::mrYes);
  Named("Undo posted");
  Screen->UndoStockTake1Click();
  const int undo = SheetNamed("Undo posted");
  ASSERT_GT(undo, 6);
  EXPECT_EQ(Of(undo, "PROCESS_STATUS"), "Pending");
  // H the stock of now, -V the variance, H - V the count.
  EXPECT_EQ(LinesOf(undo), L({{1, 5.0, -2.0, 3.0}, {2, 10.0, 3.0, 13.0}}));

  // A pending stock take's variances are 0: the undo sets each product to its stock.
  Open(5);
  Dialogs->ExpectMessage("Create undo stock sheet from", platform::mrYes);
  Named("Undo pending");
  Screen->UndoStockTake1Click();
  EXPECT_EQ(LinesOf(SheetNamed("Undo pending")), L({{3, 30.0, 0.0, 30.0}}));

  Open(6);
  Dialogs->ExpectMessage("Only stock takes can be undone");
  Screen->UndoStockTake1Click();
}

TEST_F(SheetCopyTest, AFailureHalfwayThroughAnUndoOrACorrectionLeavesNothing) {
  const QDateTime posted(QDate(2026, 3, 2), QTime(18, 0));
  Posted(4, "Posted", posted);
  Line({40, 4, 1, 3, 5.0, 2.0});
  Line({41, 4, 2, 13, 10.0, -3.0});
  Commit();
  // The store refuses the second line of any new sheet.
  ExecSql(Sql(), "create exception E_NO_BREAD 'no bread'");
  // Bread is the second line, so the new header and the Cola line are already written when the
  // exception strikes, and they have to go as well. The limit of 4 spares the posted sheet. The
  // exception is created first because the trigger names it.
  ExecSql(Sql(), "create trigger T_NO_BREAD for TRACKQTYUPDATE before insert as begin if (new.PRODUCTID = 2 and "
                 "new.STOCKTAKEID > 4) then exception E_NO_BREAD; end");
  // A Firebird trigger takes effect with the commit; without it the undo below would go through.
  Commit();
  const int sheets = Count("select count(*) from STOCKTAKES");

  Open(4, "Complete");
  Dialogs->ExpectMessage("Create undo stock sheet from", platform::mrYes);
  Named("Undo posted");
  Dialogs->ExpectMessage("nothing was stored");
  Screen->UndoStockTake1Click();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);

  Open(4, "Complete");
  Dialogs->ExpectMessage("Create a stocktake adjustment", platform::mrYes);
  Named("Corrected");
  Dialogs->ExpectMessage("nothing was stored");
  Screen->CopySheetToNew("adjustement");
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);
  // A correction also changes the sheet it replaces. Status and name must come back with the rest,
  // or the store would be left with a Replaced sheet and no correction.
  EXPECT_EQ(Of(4, "PROCESS_STATUS"), "Complete");
  EXPECT_EQ(Of(4, "STOCKTAKE"), "Posted");
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where STOCKTAKEID > 4"), 0);
}

TEST_F(SheetCopyTest, ResetsTakeTheStockOfNowAndOnlyTheRowResetClearsTheVariance) {
  Header({1, "Count"});
  Line({10, 1, 1, 4, 7.0, 3.0});  // Cola holds 5 now
  Line({11, 1, 2, 8, 9.0, 1.0});  // Bread holds 10
  TfrmStockTake& s = Open(1);
  Select(10);
  Dialogs->ExpectMessage("QT@ST will be set to current stock holding? : Count", platform::mrYes);
  s.ResetQTST1Click();
  // Cola gets 5 as quantity at stock take and as count, so the variance is 0; Bread, not the
  // current row, keeps 8, 1 and 9.
  EXPECT_EQ(LinesOf(1), L({{1, 5.0, 0.0, 5.0}, {2, 8.0, 1.0, 9.0}}));

  Dialogs->ExpectMessage("QT@ST will be set", platform::mrYes);
  s.ResetQtStockTake1Click();
  // The reset of the sheet brings Bread to 10 in both quantities and leaves its variance of 1 as
  // it was; Cola is at its stock already.
  EXPECT_EQ(LinesOf(1), L({{1, 5.0, 0.0, 5.0}, {2, 10.0, 1.0, 10.0}}));

  // A sheet not pending is refused before the question.
  const QDateTime posted(QDate(2026, 3, 2), QTime(18, 0));
  Posted(4, "Posted", posted);
  Line({40, 4, 1, 4, 7.0, 3.0});
  Open(4, "Complete");
  Dialogs->ExpectMessage("Stock take can not be edited");
  Screen->ResetQtStockTake1Click();
  EXPECT_EQ(LinesOf(4), L({{1, 4.0, 3.0, 7.0}}));
}

TEST_F(SheetCopyTest, SetAllCountedSavesOnlyWhenTold) {
  Header({1, "Count"});
  Line({10, 1, 1, 4, 7.0, 3.0});
  Line({11, 1, 2, 8, 9.0, 1.0});
  TfrmStockTake& s = Open(1);
  // In Stock, and No to saving: the rows show the stock, the sheet stays as it was.
  Dialogs->ExpectMessage("All displayed items counted will be set to In Stock. Continue?", platform::mrYes);
  Dialogs->ExpectMessage("Save changes?", platform::mrNo);
  s.SetallcountedtoInStock1Click();
  EXPECT_EQ(Shown(10, "QUANTITYTOTAL").toDouble(), 5.0);
  EXPECT_EQ(Shown(11, "QUANTITYTOTAL").toDouble(), 10.0);
  // The changed counts live in the rows of the screen until they are saved, and the flag says so.
  EXPECT_TRUE(s.fSaveFlag);
  EXPECT_EQ(LinesOf(1), L({{1, 4.0, 3.0, 7.0}, {2, 8.0, 1.0, 9.0}}));
  // Qty @ ST, and Yes: saved, the variance the count against the quantity at stock take.
  Dialogs->ExpectMessage("set to Qty @ ST. Continue?", platform::mrYes);
  Dialogs->ExpectMessage("Save changes?", platform::mrYes);
  s.SetallcountedtoQtyST1Click();
  EXPECT_FALSE(s.fSaveFlag);
  EXPECT_EQ(LinesOf(1), L({{1, 4.0, 0.0, 4.0}, {2, 8.0, 0.0, 8.0}}));
  // Inverting saves without asking.
  Dialogs->ExpectMessage("inverted (multiply by -1). Continue?", platform::mrYes);
  s.InvertQtyCountedXby11Click();
  // The count changes sign and the variance is worked out anew: -4 - 4 = -8 for Cola, -8 - 8 = -16
  // for Bread.
  EXPECT_EQ(LinesOf(1), L({{1, 4.0, -8.0, -4.0}, {2, 8.0, -16.0, -8.0}}));
}

TEST_F(SheetCopyTest, SavingASheetPostedMeanwhileWritesNothingAndKeepsTheChanges) {
  Header({1, "Count"});
  Line({10, 1, 1, 4, 7.0, 3.0});
  TfrmStockTake& s = Open(1);
  Lines().SetValue(0, "QUANTITYTOTAL", 2.0);
  Lines().Post(0);
  ASSERT_TRUE(s.fSaveFlag);
  // Another till posts it.
  ExecSql(Sql(), "update STOCKTAKES set PROCESS_STATUS = 'Complete' where STOCKTAKEID = 1");
  Commit();
  // The screen was opened while the sheet was pending, so the save has to go by the status in the
  // store, not by what was read earlier.
  s.SaveSheet();
  // The flag stays up so that the count of 2 is not lost and can be saved later.
  EXPECT_TRUE(s.fSaveFlag);
  EXPECT_EQ(LinesOf(1), L({{1, 4.0, 3.0, 7.0}}));
  // Pending again: the save goes through.
  ExecSql(Sql(), "update STOCKTAKES set PROCESS_STATUS = 'Pending' where STOCKTAKEID = 1");
  Commit();
  s.SaveSheet();
  EXPECT_FALSE(s.fSaveFlag);
  EXPECT_EQ(LinesOf(1), L({{1, 4.0, -2.0, 2.0}}));
}

TEST_F(SheetCopyTest, CancelAllPendingCancelsOnlyCountsAfterAskingAndIsLogged) {
  // The first four kinds are cancelled; a template of the same kind as sheet 1 is not, nor are the
  // kinds of sheets 6 to 10.
  struct Case {
    int id;
    QString type;
    bool isTemplate;
    QString after;
  } cases[] = {
      {1, "qtyStockTake", false, "Canceled"}, {2, "adjStockTake", false, "Canceled"},
      {3, "Wastage", false, "Canceled"},      {4, "WriteOff", false, "Canceled"},
      {5, "qtyStockTake", true, "Pending"},   {6, "stockMoved", false, "Pending"},
      {7, "stockTransfer", false, "Pending"}, {8, "stockRequest", false, "Pending"},
      {9, "Damage", false, "Pending"},        {10, "Leftover", false, "Pending"},
  };
  for (const Case& c : cases) {
    RHeader h{c.id, "Sheet " + QString::number(c.id), c.type};
    h.isTemplate = c.isTemplate;
    Header(h);
  }
  ExecSql(Sql(), "update STOCKTAKES set TEMPLATE_TYPE = '  ' where STOCKTAKEID = 4");  // blanks are no template
  TfrmStockTake& s = MakeScreen();
  Dialogs->ExpectMessage("Cancel all pending stocktakes?", platform::mrNo);
  s.Cancelallpending1Click();
  EXPECT_EQ(Of(1, "PROCESS_STATUS"), "Pending");
  Dialogs->ExpectMessage("Cancel all pending stocktakes?", platform::mrYes);
  s.Cancelallpending1Click();
  for (const Case& c : cases) EXPECT_EQ(Of(c.id, "PROCESS_STATUS"), c.after) << c.type.toStdString() << c.isTemplate;
  // One entry for two calls: the one answered No is not logged.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Cancelallpending1Click'"), 1);
}

TEST_F(SheetCopyTest, CountOnlyModeRefusesTheCreateItemsAndSend) {
  Header({1, "Count"});
  Line({10, 1, 1, 4, 7.0});
  TfrmStockTake& s = Open(1);
  // The mode is set on a screen that is already open, so it has to be checked when an item is
  // used, not when the menu is built.
  s.CountOnly = true;
  const int sheets = Count("select count(*) from STOCKTAKES");
  for (const char* item : {"Create Manufacture", "Create Write Off", "Create Damage", "Create Branch Transfer",
                           "Create Branch Request", "Send Request And Transfers", "Undo Stock Take", "Unlock"}) {
    SCOPED_TRACE(item);
    Dialogs->ExpectMessage("Function not allowed in count only mode");
    QAction* a = Item(item);
    ASSERT_NE(a, nullptr);
    a->trigger();
  }
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);
}

TEST_F(SheetCopyTest, HeaderCommandsRenameHideUnlockAndReport) {
  Header({1, "Count"});
  Line({10, 1, 1, 4, 7.0});
  ExecSql(Sql(), "update STOCKTAKES set LOCKSTOCKTAKE = true where STOCKTAKEID = 1");
  const QDateTime posted(QDate(2026, 3, 2), QTime(18, 0));
  Posted(4, "Posted", posted);
  TfrmStockTake& s = Open(1);
  Dialogs->ExpectInput("Enter new name", "  Monday  ");
  s.RenameStockTake1Click();
  EXPECT_EQ(Of(1, "STOCKTAKE"), "Monday");
  Dialogs->ExpectInput("Enter new name", std::nullopt);
  s.RenameStockTake1Click();
  EXPECT_EQ(Of(1, "STOCKTAKE"), "Monday");

  Dialogs->ExpectMessage("Unlock stock take: Monday?", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  s.Unlock1Click();
  EXPECT_EQ(Of(1, "LOCKSTOCKTAKE"), "false");
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Unlock1Click'"), 1);

  // The tax-authority report is for posted sheets only.
  Dialogs->ExpectMessage("Only completed stock sheets can be reported");
  s.ZRAupdateQty1Click();
  Open(4, "Complete");
  Dialogs->ExpectMessage("Report stock sheet Posted to ZRA?", platform::mrYes);
  s.ZRAupdateQty1Click();

  // Sheet 4 is the one on screen by now, and Hide works on the sheet that is open.
  Open(1);
  Dialogs->ExpectMessage("Hide stock take: Monday", platform::mrYes);
  s.Hide1Click();
  EXPECT_EQ(Of(1, "HIDESTOCKTAKE"), "true");
  // A hidden sheet leaves the screen too: no sheet is chosen, -1, and the list no longer holds it.
  EXPECT_EQ(s.dblkcbbStockNameBox, -1);
  EXPECT_EQ(s.cbStockNameBox->findData(1), -1);
}

TEST(ItemCountTag, ReadsTheCountBetweenTheFirstTwoBars) {
  // The 12 of Ref 12 lies before the first bar and is not the count. Blanks around the number are
  // accepted and the words after it may be missing, but both bars and a number are required.
  struct Case {
    QString text;
    bool found;
    int count;
  } cases[] = {
      {"Ref 12 |7:Item Count|", true, 7},
      {"|12:Item Count|", true, 12},
      {" | 3 |", true, 3},
      {"No tag at all", false, 0},
      {"One bar |5:Item Count", false, 0},
      {"Bad |x:Item Count|", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that a failed read sets the count to 0 and does not leave the caller's
    // value in place.
    int count = -1;
    EXPECT_EQ(stockcounts::ItemCountFromReference(c.text, count), c.found) << c.text.toStdString();
    EXPECT_EQ(count, c.count) << c.text.toStdString();
  }
  // What the posting writes reads back, an older tag replaced.
  int count = 0;
  // With the old tag left in front, the first two bars would still give 3.
  EXPECT_TRUE(stockcounts::ItemCountFromReference(stockcounts::DescriptionWithItemCount("Ref |3:Item Count|", 9), count));
  EXPECT_EQ(count, 9);
}

}  // namespace
