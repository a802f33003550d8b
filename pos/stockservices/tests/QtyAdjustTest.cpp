// "Stock take": the sheet a reason books on, locked and unlocked sheets, a new sheet, the batch grid and its
// sum, and the sheet the terminal remembers.
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"
#include "pos/stockservices/tests/QtyAdjustFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace stocktest;

TEST(AdjustmentType, EachReasonBooksOnItsSheetType) {
  const struct {
    const char* reason;
    const char* type;
  } cases[] = {{"Adjustment", "qtyUpdate"}, {"Consumption", "Consumption"}, {"Write-off", "WriteOff"},
               {"Damage", "Damage"},        {"Wastage", "Wastage"},         {"Leftover", "Leftover"},
               {"Broken shelf", "qtyUpdate"}, {"write-off", "qtyUpdate"},  {"", "qtyUpdate"}};
  // Reasons are compared exactly, including case: "Write-off" books on WriteOff, but "write-off"
  // is unknown. An unknown or empty reason falls back to qtyUpdate.
  for (const auto& c : cases) EXPECT_EQ(GetAdjustmentType(c.reason), c.type) << c.reason;
}

TEST_F(QtyAdjustTest, ALockedSheetStopsTheCountUntilAnotherIsChosen) {
  Sheet(1, "March count", "qtyUpdate", "Complete", true);
  Sheet(2, "April count", "qtyUpdate", "Complete", false);
  Commit();
  TQtyAdjustF f;
  f.show();
  // Stops the test on a wrong number, because the next line reads an element of the list.
  ASSERT_EQ(f.Sheets().size(), 2);
  EXPECT_EQ(f.Sheets()[0].Name, "April count");  // newest first

  f.SetKeyValue(1);
  f.ShowLockState();
  EXPECT_FALSE(f.btn2->isEnabled());
  EXPECT_EQ(f.lblLLabel->text(), "locked");
  // The first key in the count field is enough to bring up the message, so the clerk is stopped
  // before a whole count has been typed.
  Dialogs->ExpectMessage("Use Unlock to open previous adjustment list or click New to track product adjustments");
  QTest::keyClick(f.edtQTYEdit, Qt::Key_5);

  f.SetKeyValue(2);
  f.ShowLockState();
  EXPECT_TRUE(f.btn2->isEnabled());
  EXPECT_EQ(f.lblLLabel->text(), "open");
  // The same key on the open sheet. No message is in the script this time, since the lock state
  // was read again for the sheet now chosen.
  QTest::keyClick(f.edtQTYEdit, Qt::Key_5);  // no message now
}

TEST_F(QtyAdjustTest, UnlockExistingOpensOnlyAPendingSheetThatIsNoSnapshot) {
  const struct {
    const char* status;
    const char* type;
    bool unlocked;
  } cases[] = {{"Pending", "qtyStockTake", true},
               {"Complete", "qtyStockTake", false},
               {"Pending", "snapShotAll", false},
               {"Pending", "snapShotItems", false}};
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.type);
    ++id;
    // Each case gets a locked sheet of its own, so that only the status and the type decide
    // whether it can be opened.
    Sheet(id, QString("Sheet %1").arg(id), c.type, c.status, true);
    Commit();
    TQtyAdjustF f;
    f.SetKeyValue(id);
    f.ShowLockState();
    // The starting point has to be a locked sheet, otherwise an open one at the end would prove
    // nothing.
    ASSERT_FALSE(f.btn2->isEnabled());
    f.btn1Click();
    // Read from the database and not from the dialog, so that the button, the label and the stored
    // lock have to agree.
    EXPECT_EQ(!Locked(id), c.unlocked);
    EXPECT_EQ(f.btn2->isEnabled(), c.unlocked);
    EXPECT_EQ(f.lblLLabel->text(), c.unlocked ? "open" : "locked");
    EXPECT_EQ(f.KeyValue(), id);  // the sheet stays chosen
  }
}

TEST_F(QtyAdjustTest, CreateNewLeavesOnlyTheNewSheetUnlocked) {
  Sheet(1, "Old adjustments", "qtyUpdate", "Complete", false);
  Sheet(2, "Shelf count", "qtyStockTake", "Pending", false);
  Sheet(3, "Locked one", "qtyUpdate", "Complete", true);
  Commit();
  TQtyAdjustF f;
  // The reason chosen here decides three things below: the title of the question, the type of the
  // new sheet and its description.
  f.edtComment->setCurrentText("Write-off");

  // Cancelled, or a blank name: nothing changes.
  Dialogs->ExpectInput("Enter Name", std::nullopt);
  f.btn3Click();
  // A name of blanks counts as no name. It gets a message, while the cancelled question before it
  // ends without one.
  Dialogs->ExpectInput("Stock: Write-off", QString("   ")).ExpectMessage("A name is required");
  f.btn3Click();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where LOCKSTOCKTAKE = false"), 2);

  Dialogs->ExpectInput("Enter Name", QString("  Broken jars  "));
  f.btn3Click();
  // "is distinct from true" also finds a sheet whose lock is null, which a comparison with false
  // would miss.
  const auto unlocked = Rows("select STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM, DESCRIPTION "
                             "from STOCKTAKES where LOCKSTOCKTAKE is distinct from true");
  // Sheets 1 and 2 were open before, so a single row means that creating a sheet has locked both
  // of them, whatever their type.
  ASSERT_EQ(unlocked.size(), 1);
  EXPECT_EQ(unlocked[0][1].toString(), "Broken jars");
  EXPECT_EQ(unlocked[0][2].toString(), "WriteOff");
  EXPECT_EQ(unlocked[0][3].toString(), "Complete");
  EXPECT_EQ(unlocked[0][4].toString(), "MAIN STORE");
  EXPECT_EQ(unlocked[0][5].toString(), "Write-off");
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 4);
  EXPECT_EQ(f.KeyValue(), unlocked[0][0].toInt());
  EXPECT_EQ(f.dblkcbbStockNameBox->currentText(), "Broken jars");
  EXPECT_TRUE(f.btn2->isEnabled());
}

TEST_F(QtyAdjustTest, BatchQuantitiesAddUpIntoTheCountAndABadCellIsSkipped) {
  Add({7, "Yoghurt", 10});
  Add({8, "Milk", 3});
  Batch(1, 7, "B-LATE", 4, QDate(2027, 2, 1));
  // Entered second and not active, but it expires first. The order in the grid can therefore come
  // only from the expiry date.
  Batch(2, 7, "B-EARLY", 6, QDate(2026, 5, 1), false);
  Commit();
  Form->gBatchTracking = true;
  TQtyAdjustF f;
  // The product has to be known before the dialog is shown, as its batches are in the grid right
  // afterwards.
  f.fProductID = 7;
  f.show();
  ASSERT_TRUE(f.BatchGroup->isVisible());
  ASSERT_EQ(f.BatchGrid->rowCount(), 2);
  // Active or not, the one that expires first on top.
  EXPECT_EQ(f.BatchGrid->item(0, 0)->text(), "B-EARLY");
  EXPECT_EQ(f.BatchGrid->item(0, 2)->text(), "6.00");
  EXPECT_EQ(f.BatchGrid->item(0, 3)->text(), "no");
  EXPECT_EQ(f.BatchGrid->item(1, 3)->text(), "yes");
  EXPECT_FALSE(f.BatchGrid->item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(f.BatchGrid->item(0, 2)->flags() & Qt::ItemIsEditable);

  f.BatchGrid->item(0, 2)->setText("2.5");
  // The edited 2.5 and the untouched 4 of the other batch.
  EXPECT_EQ(f.edtQTYEdit->text(), "6.5000");
  f.BatchGrid->item(1, 2)->setText("many");
  // The cell that holds no number adds nothing to the sum, so 2.5 is all that remains.
  EXPECT_EQ(f.edtQTYEdit->text(), "2.5000");
  // The array keeps the order of the grid, with the batch that expires first at index 0.
  ASSERT_EQ(f.fBatchArray.size(), 2);
  EXPECT_DOUBLE_EQ(f.fBatchArray[0].BatchQTY, 2.5);
  EXPECT_DOUBLE_EQ(f.fBatchArray[1].BatchQTY, 4);  // the bad cell leaves its batch as it was

  // A product without batches: the title row only. Without batch tracking no batch group.
  TQtyAdjustF other;
  other.fProductID = 8;
  other.show();
  EXPECT_EQ(other.BatchGrid->rowCount(), 0);
  EXPECT_EQ(other.BatchGrid->horizontalHeaderItem(2)->text(), "QTY");
  Form->gBatchTracking = false;
  TQtyAdjustF plain;
  plain.fProductID = 7;
  plain.show();
  EXPECT_FALSE(plain.BatchGroup->isVisible());
}

TEST_F(QtyAdjustTest, TheTerminalRemembersTheSheetLastUsedButNotOverAFramingCount) {
  Sheet(1, "Used for framing", "qtyUpdate", "Complete", false);
  Sheet(2, "First", "qtyUpdate", "Complete", false);
  Sheet(3, "Second", "qtyUpdate", "Complete", false);
  Commit();
  // The settings file as a Windows till left it, with a capital letter.
  const QString written = QFileInfo(settings::TerminalSettingsFileName()).absolutePath() + "/Settings.ini";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(written).absolutePath()));
  {
    // The block ends the use of the file before the dialog reads it.
    platform::IniFile ini(written);
    ini.WriteInteger("Product", "StockTake", 2);
  }
  {
    TQtyAdjustF f;
    f.show();
    EXPECT_EQ(f.KeyValue(), 2);
    f.SetKeyValue(3);
    // Closing the dialog is what stores the chosen sheet, even though no count was entered.
    f.close();
  }
  EXPECT_EQ(platform::IniFile(written).ReadInteger("Product", "StockTake", 0), 3);
  const QStringList files = QDir(QFileInfo(written).absolutePath()).entryList(QDir::Files);
  // The search ignores case, so a second file named "settings.ini" beside the first would be
  // counted as well.
  EXPECT_EQ(files.filter(QRegularExpression("^settings\\.ini$", QRegularExpression::CaseInsensitiveOption)).size(), 1)
      << files.join(", ").toStdString();

  // A remembered sheet that was locked since shows so at once.
  ExecSql(Sql(), "update STOCKTAKES set LOCKSTOCKTAKE = true where STOCKTAKEID = 2");
  Commit();
  platform::IniFile(written).WriteInteger("Product", "StockTake", 2);
  {
    TQtyAdjustF f;
    f.show();
    EXPECT_EQ(f.KeyValue(), 2);
    EXPECT_FALSE(f.btn2->isEnabled());
    EXPECT_EQ(f.lblLLabel->text(), "locked");
  }

  // The framing flow preselects its own sheet, which stays.
  TQtyAdjustF framing;
  // Chosen before the dialog is shown. The terminal remembers sheet 2 at this point, and showing
  // the dialog must not put it in place of sheet 1.
  framing.SetKeyValue(1);
  framing.show();
  EXPECT_EQ(framing.KeyValue(), 1);
}

TEST_F(QtyAdjustTest, UpdateItemCountEndsTheDialogOnceWithOK) {
  Sheet(1, "Counts", "qtyUpdate", "Complete", false);
  Commit();
  // The round with a sheet has to come first: the messages add up over both rounds, and the last
  // check relies on sheet 1 having been stored.
  for (const bool chosen : {true, false}) {
    SCOPED_TRACE(chosen ? "a sheet chosen" : "no sheet");
    TQtyAdjustF f;
    // ExecModal returns only when the dialog ends, so the click is queued here and runs inside its
    // event loop.
    QTimer::singleShot(0, &f, [&] {
      f.SetKeyValue(chosen ? 1 : -1);
      f.btn2->click();
    });
    if (!chosen) Dialogs->ExpectMessage("Please add a stock take name.");
    // OK comes back in both rounds. Without a sheet the dialog shows its message and ends all the
    // same.
    EXPECT_EQ(f.ExecModal(), platform::mrOk);
    EXPECT_EQ(Dialogs->Messages().size(), chosen ? 0 : 1);
  }
  // The round without a sheet came last and has not replaced the remembered 1.
  EXPECT_EQ(platform::IniFile(settings::TerminalSettingsFileName()).ReadInteger("Product", "StockTake", 0), 1);
}

TEST_F(QtyAdjustTest, EnterWithoutASheetDropsTheSheetListInsteadOfClosing) {
  Sheet(1, "Counts", "qtyUpdate", "Complete", false);
  Commit();
  TQtyAdjustF f;
  bool stayedOpen = false, listDropped = false;
  QTimer::singleShot(0, &f, [&] {
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    f.SetKeyValue(-1);
    f.edtQTYEdit->setFocus();
    QTest::keyClick(f.edtQTYEdit, Qt::Key_Return);
    // Noted here because the dialog is no longer visible once ExecModal has returned.
    stayedOpen = f.isVisible();
    listDropped = f.dblkcbbStockNameBox->view()->isVisible();
    f.dblkcbbStockNameBox->hidePopup();
    f.SetKeyValue(1);
    // With a sheet chosen, the same key now ends the dialog. Without this second Enter, ExecModal
    // would go on waiting.
    QTest::keyClick(f.edtQTYEdit, Qt::Key_Return);
  });
  EXPECT_EQ(f.ExecModal(), platform::mrOk);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(listDropped);
}

TEST_F(QtyAdjustTest, ReadsWellAt1024x768) {
  Add({7, "Greek yoghurt 500 ml", 10});
  Batch(1, 7, "B-2026-11", 4, QDate(2026, 11, 1));
  Batch(2, 7, "B-2027-02", 6, QDate(2027, 2, 1));
  Sheet(1, "Adjustment 20 Mar 2026 10:30:00", "qtyUpdate", "Complete", false);
  Commit();
  Form->gBatchTracking = true;
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  TQtyAdjustF f;
  // Placed on the small screen before it is shown, so that its first layout is already made for
  // 1024x768.
  f.setScreen(screen);
  f.fProductID = 7;
  f.lblTypeLabel->setText("Greek yoghurt 500 ml");
  f.edtQTYEdit->setText("10.0000");
  f.show();
  // Lets the pending layout and paint events run, so that the check and the picture see the
  // finished dialog.
  QCoreApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "stock-adjustment");
}

}  // namespace
