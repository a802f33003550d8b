// The history page of the Manufacture screen on a real store: the runs of a period and the lines of the
// chosen one, reversing a produced run (each kind of run, the refusals, a run another till reversed
// meanwhile, a failure half-way), repairing a run's zero quantities, and the page at each display.
#include <QtGui/QAction>

#include "pos/purchasing/tests/ManufactureFixture.h"
#include "pos/settings/SelectDateU.h"
#include "pos/sync/SyncUploads.h"

namespace {

using namespace manufacturescreen;

// The tests queue this question with an answer before pressing the button. Where a reversal is
// refused at once it is not queued, so its absence is part of what they check.
const char* const kAsk = "Would you like to reverse the production run? - all items used will be put back in stock";
// The time in the name is the clock's own moment, so the sheet can be found by its exact text only
// while the clock is held at 10:30:00 on that day.
const char* const kSheet = "Stock Manufacture reverse: 20/03/2026 10:30:00";

// Runs are written straight to the store, then the history page is driven through its buttons and
// the outcome is read back with SQL, so a wrong list on the page cannot hide a wrong booking.
class RunHistoryTest : public ManufactureScreenTest {
protected:
  // A run created at `created` (today by default, inside the period the screen opens on).
  int Made(const QString& ref, const QList<RRunLine>& lines, const QString& status = "produced", bool yield = false,
           double qty = 4, const QString& created = "2026-03-20 09:00:00", int made = kCake) {
    // Each run gets the same value of 40.0000 whatever its lines cost, so the value shown in the
    // list says nothing about the lines.
    const int id = Run(ref, made, lines, status, yield, qty, "40.0000");
    // The creation time decides both the period a run falls in and its place in the list, newest
    // first. Tests with several runs rely on it to know which row is which.
    ExecSql(Sql(), "update MANUFACTURE set MAN_CREATED = ?, MAN_FOR_NAME = 'Cake mix' where MAN_ID = ?", {created, id});
    Commit();
    return id;
  }
  // Make the runs before calling this: the page keeps the list it read, and a later change to the
  // store does not show by itself.
  std::unique_ptr<TfrmManufacture> OnHistory() {
    auto f = Shown();
    f->PageControl1->setCurrentWidget(f->tsHistory);
    return f;
  }
  // Making a row current is also what brings up that run's lines. Row 0 is the newest run.
  static void Pick(TfrmManufacture& f, int row) {
    f.gridHistory->setCurrentIndex(f.gridHistory->model()->index(row, 0));
  }
  int Sheets() { return Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'"); }
  // The subquery may give one sheet at most, since two of the same name would make the statement
  // fail. Under a held clock two reversals share a name, so the sheets must be cleared between
  // them.
  QList<QVariantList> Tracked() {
    return Lines("PRODUCTID, QTYVAR, QTYOLD, QTY",
                 "STOCKTAKEID = (select STOCKTAKEID from STOCKTAKES where STOCKTAKE = ?)", {kSheet});
  }
  // Reads the stored status, which can differ from the one the page still lists.
  QString Status(int run) { return Scalar("select MAN_STATUS from MANUFACTURE where MAN_ID = ?", {run}).toString(); }
  // The stock-count lines the cloud sync sends since the mark (the database's time, as its marks are).
  QStringList SentSince(const QDateTime& mark) {
    cloudsync::RUploadRange since;
    since.From = mark;
    // The end is put two minutes past the present mark so that rows written a moment ago fall
    // inside the range.
    since.To = cloudsync::SafeMark(Sql()).addSecs(120);
    return cloudsync::ExtractLines(Sql(), cloudsync::TUploadKind::StockTake, since, "sync-1");
  }
};

// In a plain run a line holds the quantity for one item: 0.5 x 4 puts 2 of flour back, 100 to 102.
// In a yield run it holds the whole batch: 6 eggs come back as 6, not 6 x 3 = 18. The made product
// goes out by the run's quantity in both, as 10 - 4 = 6.
TEST_F(RunHistoryTest, AReversalPutsEachKindOfRunBackOnce) {
  const struct {
    const char* name;
    QList<RRunLine> lines;
    bool yield;
    double qty;
    QList<QVariantList> tracked;  // product, change, before, after
    // Stock expected after the reversal; a component the run did not use stays at 100.
    double flour, eggs, cake;
  } cases[] = {
      {"a run of 4 at 0.5 kg of flour an item",
       {{kFlour, "Flour", 0.5, "12.0000"}},
       false, 4,
       {{kFlour, 2.0, 100.0, 102.0}, {kCake, -4.0, 10.0, 6.0}},
       102, 100, 6},
      {"a yield run puts each planned quantity back once",
       {{kEggs, "Eggs", 6, "15.0000"}, {kFlour, "Flour", 1.5, "36.0000"}},
       true, 3,
       {{kEggs, 6.0, 100.0, 106.0}, {kFlour, 1.5, 100.0, 101.5}, {kCake, -3.0, 10.0, 7.0}},
       101.5, 106, 7},
      {"cost lines are skipped",
       {{-1, "Gas", 2, "3.0000"}, {kEggs, "Eggs", 2, "5.0000"}},
       false, 2,
       {{kEggs, 4.0, 100.0, 104.0}, {kCake, -2.0, 10.0, 8.0}},
       100, 104, 8},
      {"a run of cost lines only still takes the made product out",
       {{-1, "Gas", 2, "3.0000"}},
       false, 2,
       {{kCake, -2.0, 10.0, 8.0}},
       100, 100, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one store, so each begins by clearing what the last one left. The lines go
    // before the runs they belong to.
    ExecSql(Sql(), "delete from MANUFACTURE_BOM");
    ExecSql(Sql(), "delete from MANUFACTURE");
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    ExecSql(Sql(), "delete from STOCKTAKES");
    // The made product starts at 10 and the others at 100, which gives the before and after
    // figures of each case their base.
    ExecSql(Sql(), "update PRODUCT set QUANTITY = iif(PRODUCTID = ?, 10, 100)", {kCake});
    Commit();
    const int run = Made("MAN10001", c.lines, "produced", c.yield, c.qty);
    auto f = OnHistory();
    // With a single run listed, the page's current row is the run under test and no row has to be
    // picked.
    ASSERT_EQ(f->qHistory.RecordCount(), 1);
    // Taken before the press, so that what the sync finds from here on comes from the reversal.
    const QDateTime mark = cloudsync::SafeMark(Sql());
    // The answers are queued first because the dialogs come up while the click is still running.
    Dialogs->ExpectMessage(kAsk, platform::mrYes).ExpectMessage("Done");
    f->AdvGlowButton4Click();
    // Zero left means that both the question and the closing message were shown.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    // The reversal's sheet is posted as it is made: the stock-count sync sends it, a header and its lines.
    EXPECT_EQ(SentSince(mark).size(), c.tracked.size() + 1);
    EXPECT_EQ(Status(run), "reversed");
    // Exact equality holds because the clock does not move between the reversal and this line.
    EXPECT_EQ(Scalar("select MAN_LASTUPDATED from MANUFACTURE where MAN_ID = ?", {run}).toDateTime(),
              platform::Clock::Now());
    EXPECT_DOUBLE_EQ(Qty(kFlour), c.flour);
    EXPECT_DOUBLE_EQ(Qty(kEggs), c.eggs);
    EXPECT_DOUBLE_EQ(Qty(kCake), c.cake);
    EXPECT_EQ(Tracked(), c.tracked);
    // One sheet covers the whole run, components and made product together.
    EXPECT_EQ(Sheets(), 1);
    EXPECT_EQ(f->qHistory.FieldText("MAN_STATUS"), "reversed") << "the list shows the run reversed";

    // A second press finds it reversed and books nothing.
    Dialogs->ExpectMessage("Production run can not be reversed");
    // The refusal comes in place of the question this time, as the listed status is no longer
    // "produced".
    f->AdvGlowButton4Click();
    EXPECT_DOUBLE_EQ(Qty(kCake), c.cake);
    EXPECT_EQ(Tracked().size(), c.tracked.size());
  }
}

// No question is queued in the loop: both refusals come before the user is asked anything.
TEST_F(RunHistoryTest, OnlyAProducedRunIsReversedAndNothingIsWrittenOtherwise) {
  // "Produced" with a capital is refused, so the status is compared with its case. The last case
  // has the right status but no lines, and gets a message of its own.
  const struct {
    const char* status;
    QList<RRunLine> lines;
    const char* message;
  } cases[] = {
      {"Produced", {{kFlour, "Flour", 0.5, "12.0000"}}, "Production run can not be reversed"},
      {"pending", {{kFlour, "Flour", 0.5, "12.0000"}}, "Production run can not be reversed"},
      {"reversed", {{kFlour, "Flour", 0.5, "12.0000"}}, "Production run can not be reversed"},
      {"produced", {}, "No items was found for this production run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    ExecSql(Sql(), "delete from MANUFACTURE_BOM");
    ExecSql(Sql(), "delete from MANUFACTURE");
    Commit();
    const int run = Made("MAN10001", c.lines, c.status);
    auto f = OnHistory();
    Dialogs->ExpectMessage(c.message);
    f->AdvGlowButton4Click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Status(run), c.status);
    // 100 is the flour the store starts with.
    EXPECT_DOUBLE_EQ(Qty(kFlour), 100);
    EXPECT_EQ(Sheets(), 0);
  }
  // The answer No stops before anything is written.
  const int run = Made("MAN10002", {{kFlour, "Flour", 0.5, "12.0000"}}, "produced", false, 4, "2026-03-20 08:00:00");
  auto f = OnHistory();
  // The last case's run, produced but without lines, is still stored at 09:00. The new one is made
  // at 08:00 and so stands last in the list.
  Pick(*f, f->qHistory.RecordCount() - 1);
  // Makes sure the right row was picked; the other run would answer with its "No items" message
  // instead of the question.
  ASSERT_EQ(f->qHistory.Value(f->HistoryRow(), f->qHistory.FieldIndex("MAN_ID")).toInt(), run);
  Dialogs->ExpectMessage(kAsk, platform::mrNo);
  f->AdvGlowButton4Click();
  EXPECT_EQ(Status(run), "produced");
  EXPECT_EQ(Sheets(), 0);
}

// The question still appears because the page goes by its list. The refusal after Yes shows that
// the stored status is read again before anything is booked; going by the list alone would put the
// 2 of flour back a second time.
TEST_F(RunHistoryTest, ARunAnotherTillReversedMeanwhileIsNotBookedAgain) {
  const int run = Made("MAN10001", {{kFlour, "Flour", 0.5, "12.0000"}});
  auto f = OnHistory();
  // The list still says "produced" when the other till's reversal is committed.
  ExecSql(Sql(), "update MANUFACTURE set MAN_STATUS = 'reversed' where MAN_ID = ?", {run});
  Commit();
  Dialogs->ExpectMessage(kAsk, platform::mrYes).ExpectMessage("Production run can not be reversed");
  f->AdvGlowButton4Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_DOUBLE_EQ(Qty(kFlour), 100);
  // The store starts with no cake, so a booked reversal would show here as -4.
  EXPECT_DOUBLE_EQ(Qty(kCake), 0);
  EXPECT_EQ(Sheets(), 0);
}

// The trigger refuses the update of butter, the third component, when eggs and flour have had
// their turn. If those were kept, eggs would stand at 108 and flour at 102 for a run still marked
// "produced", and the next press would add them again.
TEST_F(RunHistoryTest, AFailureAfterTheSecondComponentLeavesEveryQuantityAndTheStatus) {
  const int run = Made("MAN10001", {{kEggs, "Eggs", 2, "5.0000"}, {kFlour, "Flour", 0.5, "12.0000"},
                                    {kButter, "Butter", 1, "12345.6789"}});
  // Committed before the trigger is created, because the trigger's body refers to this exception
  // by name.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  Commit();
  ExecSql(Sql(), QString("create trigger T_INJECTED for PRODUCT before update as begin if (new.PRODUCTID = %1) then "
                         "exception E_INJECTED; end")
                     .arg(kButter));
  Commit();
  auto f = OnHistory();
  Dialogs->ExpectMessage(kAsk, platform::mrYes).ExpectMessage("injected failure");
  f->AdvGlowButton4Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Removed so that the second press below meets a store that accepts the update.
  ExecSql(Sql(), "drop trigger T_INJECTED");
  Commit();
  EXPECT_EQ(Status(run), "produced");
  EXPECT_DOUBLE_EQ(Qty(kEggs), 100);
  EXPECT_DOUBLE_EQ(Qty(kFlour), 100);
  EXPECT_DOUBLE_EQ(Qty(kButter), 10);
  EXPECT_DOUBLE_EQ(Qty(kCake), 0);
  EXPECT_EQ(Sheets(), 0);
  // The change log must be empty as well, or it would tell of quantities that were never changed.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);

  // Once the store takes it, the next press reverses the run whole.
  Dialogs->ExpectMessage(kAsk, platform::mrYes).ExpectMessage("Done");
  f->AdvGlowButton4Click();
  EXPECT_EQ(Status(run), "reversed");
  // Quantities per item times the run of 4: eggs 100 + 8, flour 100 + 2, butter 10 + 4. Each is
  // added once, with nothing left over from the failed press.
  EXPECT_DOUBLE_EQ(Qty(kEggs), 108);
  EXPECT_DOUBLE_EQ(Qty(kFlour), 102);
  EXPECT_DOUBLE_EQ(Qty(kButter), 14);
  // The made product may go below zero: 0 - 4 is booked although none is in stock.
  EXPECT_DOUBLE_EQ(Qty(kCake), -4);
}

TEST_F(RunHistoryTest, ThePeriodListsItsRunsNewestFirstWithTheLinesOfTheChosenOne) {
  Made("MAN10001", {{kFlour, "Flour", 0.5, "12.0000"}}, "produced", false, 4, "2026-03-02 08:00:00");
  // The flour line plans 0.5 an item but used 0.75, so the page must show 0.75 x 3 = 2.25 and not
  // 1.5.
  Made("MAN10002", {{kEggs, "Eggs", 2, "2.5000"}, {-1, "Gas", 1, "3.0000"}, {kFlour, "Flour", 0.5, "12.0000", 0.75}},
       "pending", false, 3, "2026-03-05 08:00:00");
  Made("MAN10003", {{kEggs, "Eggs", 6, "15.0000"}}, "produced", true, 3, "2026-03-05 09:00:00");
  // Made one second after the chosen period ends, so it must stay out of the list.
  Made("MAN10004", {{kEggs, "Eggs", 6, "15.0000"}}, "produced", false, 1, "2026-04-01 00:00:00");
  auto f = OnHistory();
  EXPECT_TRUE(f->qHistory.IsEmpty()) << "nothing was made the day before or after today";
  EXPECT_TRUE(f->qHistoryLines.IsEmpty());

  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& form) {
    // The cast to a reference throws if another form was opened, so a wrong dialog cannot pass
    // unnoticed.
    auto& picker = dynamic_cast<TSelectDateForm&>(form);
    picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    // The end carries a time of day; at midnight it would leave out runs made during the 31st.
    picker.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
    return int(platform::mrOk);
  });
  f->btnDateSearch->click();
  QStringList refs;
  for (int r = 0; r < f->qHistory.RecordCount(); ++r) refs << Cell(f->gridHistory, r, "MAN_REFERENCE");
  EXPECT_EQ(refs, (QStringList{"MAN10003", "MAN10002", "MAN10001"}));
  EXPECT_EQ(Cell(f->gridHistory, 0, "MAN_VALUE"), "40.00");

  // A yield run's lines are the batch's.
  EXPECT_EQ(Value(f->qHistoryLines, 0, "MBOM_ACTUAL").toDouble(), 6);
  // Multiplied by the batch of 3, this line would wrongly read 18 eggs at 45.0000.
  EXPECT_EQ(Currency::FromVariant(Value(f->qHistoryLines, 0, "MBOMCOST")).Format(4), "15.0000");

  // A plain run of 3: the actual quantities and costs for the run, the balance running in item order.
  Pick(*f, 1);
  // The balance adds up the line costs from the top: 7.50, then 7.50 + 36.00 = 43.50, then 43.50 +
  // 9.00 = 52.50. Gas was entered second but is listed last, so the lines do not follow the order
  // of entry.
  QList<QVariantList> lines;
  for (int r = 0; r < f->qHistoryLines.RecordCount(); ++r)
    lines << QVariantList{Value(f->qHistoryLines, r, "MBOM_PNAME"), Value(f->qHistoryLines, r, "MBOM_ACTUAL").toDouble(),
                          Currency::FromVariant(Value(f->qHistoryLines, r, "MBOMCOST")).Format(4),
                          Currency::FromVariant(Value(f->qHistoryLines, r, "BALANCE")).Format(2)};
  EXPECT_EQ(lines, (QList<QVariantList>{{"Eggs", 6.0, "7.5000", "7.50"},
                                        {"Flour", 2.25, "36.0000", "43.50"},
                                        {"Gas", 3.0, "9.0000", "52.50"}}));

  // "Edit" opens the chosen run on the run page.
  f->btnEdit->click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsManufacturing);
  EXPECT_EQ(f->edtManNumber->text(), "MAN10002");
  // The cost line, Gas, is taken to the run page along with the two products.
  EXPECT_EQ(f->qRunLines.RecordCount(), 3);

  // The picker cancelled leaves the period.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  f->DateSearchClick();
  // The same three runs remain; a return to the opening period would have emptied the list.
  EXPECT_EQ(f->qHistory.RecordCount(), 3);
}

// A line whose quantity is 0 gets it back as its cost in the run divided by the cost in the
// formula: eggs 10 / 2.5 = 4, gas 6 / 3 = 2. Flour costs 0 in the formula, so the divisor is 1 and
// the result 6. Bread already has a quantity of 2, which is kept and copied to the actual one.
TEST_F(RunHistoryTest, CorrectRoundingRepairsTheChosenRunFromItsOwnFormula) {
  const int own = Formula("Cake mix", kCake);
  FormulaLine(own, kEggs, 4, "2.5000", "Eggs");
  FormulaLine(own, kFlour, 1, "0.0000", "Flour");
  FormulaLine(own, -1, 2, "3.0000", "Gas");
  // Another formula's newer line of the same product is not this run's.
  const int other = Formula("Other", kBread);
  // Taking the eggs' cost from here would give 10 / 5 = 2 instead of 4.
  FormulaLine(other, kEggs, 1, "5.0000", "Eggs");
  const QList<RRunLine> lines = {{kEggs, "Eggs", 0, "10.0000", 0}, {kFlour, "Flour", 0, "6.0000", 0},
                                 {-1, "Gas", 0, "6.0000", 0}, {kButter, "Butter", 0, "7.0000", 0},
                                 {kBread, "Bread", 2, "5.0000", 0}};
  const int chosen = Made("MAN10001", lines, "produced", false, 1, "2026-03-20 09:00:00");
  const int untouched = Made("MAN10002", lines, "produced", false, 1, "2026-03-20 08:00:00");
  // Both runs point to the same formula, so the second one stays as it is because it was not
  // chosen, not because it could not be repaired.
  for (int run : {chosen, untouched}) ExecSql(Sql(), "update MANUFACTURE set MAN_FOR_ID = ? where MAN_ID = ?", {own, run});
  Commit();
  auto f = OnHistory();
  ASSERT_EQ(f->qHistory.Value(0, f->qHistory.FieldIndex("MAN_ID")).toInt(), chosen);
  // Sorted by the line's key, so the rows come in the order in which the lines were made.
  const auto stored = [&](int run) {
    return Rows("select MBOM_PNAME, MBOM_QTY, MBOM_ACTUAL, MBOM_QTYVAR from MANUFACTURE_BOM where MBOM_MAN_ID = ? "
                "order by MBOM_ID",
                {run});
  };
  const QList<QVariantList> before = stored(untouched);

  Dialogs->ExpectMessage("Please update before you continue. Update rounding?", platform::mrNo);
  f->CorrectRounding1->trigger();
  // After No even the chosen run keeps its zeros. Its lines equal those of the other run, which is
  // why one snapshot serves for both.
  EXPECT_EQ(stored(chosen), before);

  Dialogs->ExpectMessage("Please update before you continue. Update rounding?", platform::mrYes)
      .ExpectMessage("Done, please close screen and reopen");
  f->CorrectRounding1->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(stored(chosen), (QList<QVariantList>{{"Eggs", 4.0, 4.0, 0.0},
                                                 {"Flour", 6.0, 6.0, 0.0},
                                                 {"Gas", 2.0, 2.0, 0.0},
                                                 {"Butter", 0.0, 0.0, 0.0},
                                                 {"Bread", 2.0, 2.0, 0.0}}))
      << "a line its formula does not have keeps 0; a formula line costing nothing divides by 1";
  EXPECT_EQ(stored(untouched), before);
}

TEST_F(RunHistoryTest, AnEmptyPeriodListsNothingAndRefusesTheRunCommands) {
  // A run does exist, far outside the opening period, so the page is empty because of the period
  // and not because the store is.
  Made("MAN10001", {{kFlour, "Flour", 0.5, "12.0000"}}, "produced", false, 4, "2025-01-01 08:00:00");
  auto f = OnHistory();
  EXPECT_TRUE(f->qHistory.IsEmpty());
  EXPECT_TRUE(f->qHistoryLines.IsEmpty());
  Dialogs->ExpectMessage("Please use the filter to select a completed production run")
      .ExpectMessage("There is no data to print")
      .ExpectMessage("There is no data to print")
      .ExpectMessage("Please use the filter to select a production run");
  // The messages are queued in the order of the presses. Five commands bring up four messages, so
  // one of them does nothing without saying so.
  f->AdvGlowButton4Click();
  f->btnPrintItem->click();
  f->btnProductionList->click();
  f->CorrectRounding1->trigger();
  f->btnEdit->click();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tsHistory);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(RunHistoryTest, TheHistoryPageFitsEveryDisplay) {
  // One run of each kind, one of them reversed, so that the page is measured with rows in both of
  // its lists.
  Made("MAN10001", {{kEggs, "Eggs", 2, "2.5000"}, {-1, "Gas", 1, "3.0000"}, {kFlour, "Flour", 0.5, "12.0000"}});
  Made("MAN10002", {{kEggs, "Eggs", 6, "15.0000"}}, "reversed", true, 3, "2026-03-20 08:00:00");
  auto f = Shown();
  AtEachDisplay(*f, [&](const QSize& size) {
    // The page is chosen anew at each display, and the events are run so that the layout has
    // settled before it is measured.
    f->PageControl1->setCurrentWidget(f->tsHistory);
    QApplication::processEvents();
    // Compared with an empty list so that a failure prints what does not fit.
    EXPECT_EQ(testsupport::CheckFits(*f), QStringList());
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "manufacture-history");
  });
}

}  // namespace
