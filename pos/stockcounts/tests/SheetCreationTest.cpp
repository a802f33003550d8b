// Stock sheets started and listed on a real store: the questions a new sheet asks and what each answer
// stores, names already in use, templates, the locks, the kind the screen's boxes give, and the sheet list
// of each filter.
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "pos/stockcounts/tests/SheetFixture.h"

namespace {

using namespace sheettest;
using testsupport::ScriptedDialogs;

// Rows a test needs go in through Header and Line before MakeScreen, because MakeScreen commits
// them and then builds the screen, which reads its sheet list as it opens.
class SheetCreationTest : public SheetTest {
protected:
  // Counts hidden and finished sheets too, so an unchanged number proves that a refused or
  // cancelled call added no row.
  int Sheets() { return Count("select count(*) from STOCKTAKES"); }
  // The header of a sheet as texts (an empty column as ""): name, kind, status, from, to, out,
  // description, template, locked.
  QStringList Stored(int id) {
    // The column order is relied on by position: [6] is the description, last() the lock, and
    // mid(0, 6) runs from the name to the out-location. A new column has to keep these places.
    const auto rows = Rows("select STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, MOVED_TO, MOVED_OUT, "
                           "DESCRIPTION, TEMPLATE_TYPE, LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?",
                           {id});
    QStringList texts;
    // An unknown id gives an empty list, so a comparison of the whole list fails normally, while
    // [6] or last() needs the row to exist.
    if (!rows.isEmpty())
      for (const QVariant& v : rows.first()) texts << v.toString();
    return texts;
  }
  TfrmStockTake::RNewSheet Ask(TfrmStockTake& s, bool prompt, const QString& name = {}, const QString& from = "MAIN STORE",
                               bool isTemplate = false) {
    // The to- and out-locations come from the screen's present state, so a test steers them
    // through the boxes first. The kind is passed empty, which leaves it to the screen as well.
    return s.AskAndCreateSheet(prompt, name, from, s.ToLocation(), s.OutLocation(), {}, isTemplate, -1);
  }
};

TEST_F(SheetCreationTest, WhatEachAnswerToTheQuestionsStores) {
  Header({1, "Monday count"});
  TfrmStockTake& s = MakeScreen();
  s.cb_Stock_Take->setCurrentIndex(8);  // Write-off

  // No from-location: refused before any question.
  Dialogs->ExpectMessage("Please enter stock location");
  // A from-location of spaces counts as missing, just as an empty one would.
  EXPECT_FALSE(Ask(s, true, {}, "  ").Made);
  // Cancel at the name: nothing, and nothing said.
  Dialogs->ExpectInput("Enter name", std::nullopt);
  EXPECT_FALSE(Ask(s, true).Made);
  // A blank name.
  Dialogs->ExpectInput("Enter name", "   ");
  Dialogs->ExpectMessage("A name is required");
  EXPECT_FALSE(Ask(s, true).Made);
  // The one sheet is the Monday count: none of the three refusals stored anything, and the save
  // flag below is still unset for the same reason.
  EXPECT_EQ(Sheets(), 1);
  EXPECT_FALSE(s.fSaveFlag);

  // The proposal is the kind box's caption with the time; the note is asked next. Cancelling the note
  // keeps the proposal.
  Dialogs->ExpectInput("Enter name", "Fridge write-off");
  // Both answers are queued before the call, in the order the questions come, because the dialogs
  // run inside it.
  Dialogs->ExpectInput("Note", std::nullopt);
  const auto made = Ask(s, true);
  ASSERT_TRUE(made.Made);
  const auto& shown = Dialogs->ShownDialogs();
  // The earlier refused attempts are in this list too, so the two newest dialogs are taken from
  // its end: the name question is second to last and the note last.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ(shown[shown.size() - 2].text, "Write-off: Enter name");
  // The proposal carries the time to the second, so this text depends on the clock standing at
  // 10:30:00.
  EXPECT_EQ(shown[shown.size() - 2].value, "Write-off 20 Mar 2026 10:30:00");
  EXPECT_EQ(shown.back().text, "Description: Note");
  EXPECT_EQ(shown.back().value, "Write-off");
  // The typed name replaces the proposal completely. The note's proposal is the caption without
  // the time, so the description reads "Write-off" while the kind is stored as "WriteOff".
  EXPECT_EQ(Stored(made.ID),
            (QStringList{"Fridge write-off", "WriteOff", "Pending", "MAIN STORE", "", "", "Write-off", "", "false"}));
  EXPECT_TRUE(s.fSaveFlag);
  // Every older sheet is locked.
  EXPECT_EQ(Stored(1).last(), "true");

  // A note typed is stored.
  Dialogs->ExpectInput("Enter name", "Spoilt milk");
  Dialogs->ExpectInput("Note", "Power cut");
  const auto noted = Ask(s, true);
  EXPECT_EQ(Stored(noted.ID)[6], "Power cut");
}

TEST_F(SheetCreationTest, ANameInUseGivesThatSheetAndWritesNothing) {
  Header({1, "Monday count"});
  Header({2, "Shelf count", "qtyStockTake", "Complete"});
  TfrmStockTake& s = MakeScreen();
  Dialogs->ExpectInput("Enter name", "Shelf count");
  Dialogs->ExpectInput("Note", "other note");
  const auto found = Ask(s, true);
  // Made is true although no row was added, so a caller can't read it as "a new sheet exists". The
  // ID is that of the old sheet, here 2, even though it is already complete.
  EXPECT_TRUE(found.Made);
  EXPECT_EQ(found.ID, 2);
  EXPECT_EQ(Sheets(), 2);
  // Nothing was written: not the note, not the locks.
  EXPECT_EQ(Stored(2)[6], "");
  // Header writes every lock as false, so a single locked sheet here would have come from the
  // call.
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where LOCKSTOCKTAKE"), 0);
}

TEST_F(SheetCreationTest, ATemplateHasNoDateInItsNameAndNoNote) {
  TfrmStockTake& s = MakeScreen();
  Dialogs->ExpectInput("Enter name", "Template");
  const auto made = Ask(s, true, "Template", "MAIN STORE", true);
  ASSERT_TRUE(made.Made);
  // The last dialog shown is still the name question, which proves that no note was asked for.
  EXPECT_EQ(Dialogs->ShownDialogs().back().value, "Template");
  EXPECT_EQ(Stored(made.ID), (QStringList{"Template", "qtyStockTake", "Pending", "MAIN STORE", "", "", "",
                                           "template", "false"}));
}

TEST_F(SheetCreationTest, WithoutAPromptTheGivenNameAndTheTimeNameTheSheet) {
  TfrmStockTake& s = MakeScreen();
  s.cb_Stock_Take->setCurrentIndex(4);  // Branch Transfer: out-location "transfer"
  const auto made = Ask(s, false, "BAKERY");
  ASSERT_TRUE(made.Made);
  // The name gets the time added, while the description takes the given name alone. The screen's
  // "transfer" is stored in capitals.
  EXPECT_EQ(Stored(made.ID), (QStringList{"BAKERY 20 Mar 2026 10:30:00", "stockTransfer", "Pending", "MAIN STORE", "",
                                           "TRANSFER", "BAKERY", "", "false"}));
  // A given kind (a copy) proposes "Branch " and the kind.
  const auto copy = s.AskAndCreateSheet(false, {}, "MAIN STORE", {}, {}, "WriteOff", false, -1);
  EXPECT_EQ(Stored(copy.ID).mid(0, 2), (QStringList{"Branch WriteOff 20 Mar 2026 10:30:00", "WriteOff"}));
}

TEST_F(SheetCreationTest, NewOnASeparatorDoesNothing) {
  TfrmStockTake& s = MakeScreen();
  for (int separator : {1, 3, 6, 12}) {
    s.cb_Stock_Take->setCurrentIndex(separator);
    s.StartNewSheet({}, false);
  }
  EXPECT_EQ(Sheets(), 0);
  // No dialog at all means the call returned before its first question, not that a question was
  // cancelled.
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

TEST_F(SheetCreationTest, NewStartsAPendingMainStoreSheetAndShowsIt) {
  Header({1, "Old done", "qtyStockTake", "Complete"});
  Header({2, "Still open"});
  Line({10, 2, 1, 5, 5.0, 0.0});
  TfrmStockTake& s = MakeScreen();
  // Starting on the Complete filter makes the later check for "Pending" show a real switch made by
  // the new sheet.
  s.RefreshStockTakes(1, "Complete");
  s.cb_Stock_Take->setCurrentIndex(9);  // Damage
  s.cbLocationFrom->setCurrentText("SHOP");
  s.cbLocationTo->setCurrentText("BAR");
  Dialogs->ExpectInput("Enter name", "Broken jars");
  Dialogs->ExpectInput("Note", "Shelf fell");
  s.StartNewSheet({}, false);

  // Header moves the key generator past the ids it writes, so the highest key belongs to the sheet
  // just made.
  const int id = Count("select max(STOCKTAKEID) from STOCKTAKES");
  // The boxes say SHOP and BAR, but a sheet started this way is stored for MAIN STORE with no
  // to-location.
  EXPECT_EQ(Stored(id), (QStringList{"Broken jars", "Damage", "Pending", "MAIN STORE", "", "", "Shelf fell", "",
                                      "false"}));
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where LOCKSTOCKTAKE"), 2);
  EXPECT_EQ(s.lLastFilter, "Pending");
  EXPECT_EQ(s.dblkcbbStockNameBox, id);
  EXPECT_EQ(s.STOCKTAKE_TYPE, "Damage");
  EXPECT_EQ(s.cbStockNameBox->currentText(), "Broken jars");
  EXPECT_EQ(s.lbStatus->text(), "Status Pending");
  // Sheet 2 has a line of its own, so zero items shows that the list belongs to the new sheet and
  // not to the other pending one.
  EXPECT_EQ(s.lbItemCount->text(), "Items in list: 0");
  EXPECT_EQ(s.lbCategory->text(), "Category Stock Take");
  EXPECT_TRUE(s.AdvGlowButton10->isEnabled());
  EXPECT_TRUE(s.fSaveFlag);
  EXPECT_EQ(s.FDQuery1->Columns()[s.FDQuery1->ColumnOf("QUANTITYTOTAL")].Caption, "Remove: Adj Out");
}

TEST_F(SheetCreationTest, TwoDifferentLocationsMakeAMoveWhateverTheKindBoxSays) {
  TfrmStockTake& s = MakeScreen();
  s.cb_Stock_Take->setCurrentIndex(8);  // Write-off
  s.cbLocationFrom->setCurrentText("Main Store");
  s.cbLocationTo->setCurrentText("shop");
  EXPECT_TRUE(s.IsLocationMove());
  EXPECT_TRUE(s.TouchesMainStore());
  Dialogs->ExpectInput("Enter name", "To the shop");
  Dialogs->ExpectInput("Note", std::nullopt);
  s.CreateNewStockTake(true, {}, false);
  const int id = Count("select max(STOCKTAKEID) from STOCKTAKES");
  // The locations were typed in mixed case and are stored in capitals. The kind is stockMoved in
  // spite of the Write-off choice.
  EXPECT_EQ(Stored(id).mid(0, 6), (QStringList{"To the shop", "stockMoved", "Pending", "MAIN STORE", "SHOP", ""}));
  EXPECT_EQ(s.cbMoveItem->currentText(), "Adj OUT/REMOVE");
  EXPECT_EQ(s.cb_Stock_Take->currentIndex(), 2);  // the loaded sheet shows as "Move Stock"
  EXPECT_EQ(s.FDQuery1->Columns()[s.FDQuery1->ColumnOf("QUANTITYTOTAL")].Caption, "Qty To Move");
  EXPECT_EQ(s.DBGrid1->columnWidth(s.FDQuery1->ColumnOf("QUANTITYTOTAL")), 140);
}

TEST_F(SheetCreationTest, EachLayoutShowsItsControls) {
  TfrmStockTake& s = MakeScreen();
  // The order of these rows matters for the page. Index 0 comes first and still sees the opening
  // page "Location"; index 2 comes last and sees "Adjust" left behind by 13.
  struct {
    int index;
    const char *direction, *page;
    bool transfer, branch;
  } rows[] = {{0, "Adj IN/ADD", "Location", false, false},        {4, "Adj OUT/REMOVE", "Branch Transfer", true, true},
              {5, "Adj OUT/REMOVE", "Branch Transfer", true, true}, {8, "Adj OUT/REMOVE", "Adjust", false, false},
              {13, "Adj IN/ADD", "Adjust", false, false},          {2, "Adj OUT/REMOVE", "Adjust", false, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    s.cb_Stock_Take->setCurrentIndex(r.index);
    s.SheetKindFromScreen();
    EXPECT_EQ(s.cbMoveItem->currentText(), r.direction);
    // The options page is left as it was by stock takes and moves.
    EXPECT_EQ(s.pcOptions->tabText(s.pcOptions->currentIndex()), r.page);
    // isHidden reads the widget's own flag. isVisible would also be false whenever a parent isn't
    // on screen.
    EXPECT_EQ(!s.btnTransferList->isHidden(), r.transfer);
    EXPECT_EQ(!s.btnPrintTransfer->isHidden(), r.transfer);
    EXPECT_EQ(s.PageControl1->isTabVisible(1), r.transfer);
    // Index 5 shares the transfer controls with index 4 but isn't a branch transfer, so its
    // out-location stays empty.
    EXPECT_EQ(s.IsBranchTransfer(), r.index == 4);
    EXPECT_EQ(!s.cbReceivingBranch->isHidden(), r.branch);
    EXPECT_EQ(!s.btnLinkBranch->isHidden(), r.branch);
    EXPECT_EQ(s.OutLocation(), r.index == 4 ? "transfer" : "");
  }
  Dialogs->ExpectMessage("Please set receiving branch - Stock take correction");
  s.cb_Stock_Take->setCurrentIndex(13);
  EXPECT_FALSE(s.HasReceivingBranch());
  s.cbReceivingBranch->addItem("North branch", 7);
  s.cbReceivingBranch->setCurrentIndex(0);
  EXPECT_TRUE(s.HasReceivingBranch());
}

TEST_F(SheetCreationTest, TheSheetListOfEachFilter) {
  int id = 0;
  // Every kind, pending, listed or not.
  const std::pair<const char*, bool> kinds[] = {
      {"qtyStockTake", true}, {"stockMoved", true},  {"stockTransfer", true}, {"Leftover", true},
      {"Damage", true},       {"Wastage", true},     {"Consumption", true},   {"WriteOff", true},
      {"Manufacture", true},  {"stockRequest", true}, {"adjStockTake", true}, {"priceUpdate", false},
      {"qtyUpdate", false},   {"snapShotAll", false}, {"snapShotItems", false}};
  QStringList pending;
  for (const auto& [kind, listed] : kinds) {
    Header({++id, kind, kind});
    // Ids rise while the list runs newest first, so each listed name goes to the front: the last
    // listed kind, adjStockTake, ends up ahead of qtyStockTake.
    if (listed) pending.prepend(kind);
  }
  // Hidden sheets never; a hidden flag left empty counts as shown.
  Header({++id, "hidden", "qtyStockTake", "Pending", "MAIN STORE", "", true});
  Header({++id, "not set", "qtyStockTake", "Pending", "MAIN STORE", "", QVariant(QMetaType(QMetaType::Bool))});
  pending.prepend("not set");
  Header({++id, "done", "qtyStockTake", "Complete"});
  Header({++id, "done hidden", "WriteOff", "Complete", "MAIN STORE", "", true});
  Header({++id, "price", "priceUpdate", "Complete"});
  Header({++id, "dropped", "WriteOff", "Canceled"});
  Header({++id, "replaced", "qtyStockTake", "Replaced"});
  TfrmStockTake& s = MakeScreen();
  // Reads the sheet list afresh at each call, so it can be used again after every refresh.
  const auto names = [&] {
    QStringList n;
    for (const auto& sheet : s.SheetList()) n << sheet.STOCKTAKE;
    return n;
  };
  // The screen opens on the pending sheets, newest first.
  EXPECT_EQ(names(), pending);
  // Default gives the same sheets as Pending. The hidden sheets, the completed price update and
  // the replaced sheet must appear under none of these filters.
  const std::pair<const char*, QStringList> filters[] = {
      {"Pending", pending}, {"Default", pending}, {"Complete", {"done"}}, {"Canceled", {"dropped"}}};
  for (const auto& [filter, expected] : filters) {
    SCOPED_TRACE(filter);
    s.RefreshStockTakes(-1, filter);
    EXPECT_EQ(s.lLastFilter, filter);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(s.cbStockNameBox->count(), expected.size());
  }
}

TEST_F(SheetCreationTest, ASheetChosenOutsideTheListLoadsNoLines) {
  Header({1, "done", "qtyStockTake", "Complete"});
  Line({10, 1, 1, 5, 5.0, 0.0});
  TfrmStockTake& s = Open(1, "Pending");
  EXPECT_EQ(s.dblkcbbStockNameBox, 1);
  EXPECT_EQ(s.CurrentSheet(), nullptr);
  EXPECT_EQ(s.FDQuery1->Count(), 0);
  EXPECT_EQ(s.lbItemCount->text(), "Items in list: 0");
  s.RefreshStockTakes(-1, "Complete");
  // Once the filter lists the sheet, loading again brings in its one line and its status.
  s.LoadSheetLines();
  EXPECT_EQ(s.FDQuery1->Count(), 1);
  EXPECT_EQ(s.lbStatus->text(), "Status Complete");
}

}  // namespace
