// The shell: start-up and the caches, pages and the side menu, "Update POS DB", the hand-over
// to the tablet till, the local server's start, the program itself, and pictures of its pages.
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <signal.h>

#include "platform/Clock.h"
#include "testsupport/LayoutCheck.h"
#include "pos/core/StartUpUnit.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tablet/TenderUnit.h"
#include "warehouse/tablet/reportsU.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace {

// Fixture for the tests of the main form. Its helpers fill the scan list and act on list views
// through the model and signals, so most tests need no visible window.
class ShellTest : public whtest::WarehouseTest {
protected:
  // The fixed time outlives the test that set it. TearDown runs after a failed assertion as well,
  // so later tests get the real clock back.
  void TearDown() override { platform::Clock::Reset(); }
  // Three scanned items as the scan screen adds them.
  void Scan(warehouse::TTabbedwithNavigationForm& f, const QStringList& names) {
    // The code is "600" followed by the length of the name: Nut gives 6003, Bolt 6004 and Apple
    // 6005. Names of equal length would share a code, so pick different lengths. A failed ASSERT
    // leaves this helper only, not the calling test.
    for (const QString& n : names) {
      ASSERT_TRUE(f.Lists.AddScanToExportTable({.pName = n, .pItemCode = "600" + QString::number(n.size()),
                                                .pType = "stocktake", .pStatus = "pending", .pRetailPrice = "12.50",
                                                .pQuantity = "2", .pInsTock = "14", .pPrompt = true}));
      // Saving after each item writes the cache that the restart test reads back.
      f.SaveScanList();
    }
  }
  QStringList Items(warehouse::TListViewModel* view) {
    QStringList texts;
    // A row's text has several lines; the part before the first line break is its title, which is
    // enough to identify it.
    for (int i = 0; i < view->Count(); ++i) texts << view->Text(i).section('\n', 0, 0);
    return texts;
  }
  // A tap on a row of a list view.
  void Tap(QListView* view, int row) { emit view->clicked(view->model()->index(row, 0)); }
};

TEST_F(ShellTest, AFirstStartMakesTheFoldersAndOpensTheHomePageWithoutAQuestion) {
  // The clock must be fixed before the form is built, because the start indexes checked below are
  // made from the time of construction.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123)));
  warehouse::TTabbedwithNavigationForm form;  // the services of this version: nothing may say "not available"
  EXPECT_TRUE(QDir(Doc("temp")).exists());
  EXPECT_EQ(form.windowTitle(), "Quelto Warehouse");
  EXPECT_EQ(form.tbCHome->currentWidget(), form.tbHome);
  // The form is not shown yet, so visibility is asked relative to it; isVisible would be false for
  // every widget.
  EXPECT_FALSE(form.btnEscape->isVisibleTo(&form));
  EXPECT_FALSE(form.MultiViewPanel->isVisibleTo(&form));
  EXPECT_EQ(form.tbcScanning->currentWidget(), form.tbScan_Scan);
  EXPECT_EQ(form.tbcCreate->currentWidget(), form.tbCreate_New);
  // The quantity choosers run from 0 to 100, which makes 101 entries, so an entry's index equals
  // its number. Both start at 1, not at the first entry.
  EXPECT_EQ(form.cbQTY->count(), 101);
  EXPECT_EQ(form.cbQTY->currentText(), "1");
  EXPECT_EQ(form.cbInvQty->itemText(100), "100");
  EXPECT_EQ(form.cbInvQty->currentText(), "1");
  EXPECT_FALSE(form.PopupBoxSetting->isVisibleTo(&form));
  // The index is day, hour, minute, second and milliseconds joined as one number: the 5th at
  // 14:07:09.123 gives 5 14 07 09 123. Month and year take no part. It exceeds 32 bits, hence the
  // LL.
  EXPECT_EQ(form.Lists.fGlobal_Scan_Index, 5140709123LL);
  EXPECT_EQ(form.Lists.fGlobalIndex, 5140709123LL);
  EXPECT_EQ(form.Lists.fGlobal_Product_Index, 5140709123LL);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

TEST_F(ShellTest, ARestartRestoresAGoodScanCacheAndDeletesOneOf22Columns) {
  {
    // The first form ends with this block, so the second one can know the items only from the
    // cache on disk.
    auto form = Start();
    Scan(*form, {"Apple", "Nut", "Bolt"});
    // The items were scanned as 6005, 6003, 6004 and are listed by ascending code, with their
    // names in capitals. The restored list must have the same order.
    EXPECT_EQ(Items(form->ListModel2), QStringList({"NUT 6003", "BOLT 6004", "APPLE 6005"}));
  }
  auto again = Start();
  EXPECT_EQ(Items(again->ListModel2), QStringList({"NUT 6003", "BOLT 6004", "APPLE 6005"}));
  EXPECT_EQ(again->Label13->text(), "Item Count: 3");
  EXPECT_EQ(again->ListModel2->Text(0).section('\n', 1), "Scan Qty: 2 In-Stock: 14 Retail: 12.50");
  // The tag ties a list row to its table row by the value of the first column, so it must be set
  // again on a restore.
  EXPECT_EQ(again->ListModel2->Tag(0), again->Lists.mtStockTake.Row(0).value(0).toInt());
  // The form is ended before its cache is replaced, so that no running form works on the same
  // file.
  again.reset();

  // The same list as an older build kept it, without Prod_GUID.
  warehouse::TWarehouseMemTable old;
  old.LoadFromFile(Doc("Quelto_WHApp_Scan_Cache.JSON"));
  std::vector<warehouse::TMemColumn> columns = old.Columns();
  // Dropping the last column makes the cache one column short. A row is then inserted so that the
  // cache is not empty: the empty list below must come from the refusal of the columns, not from a
  // lack of rows.
  columns.pop_back();
  old.DefineColumns(columns);
  old.Insert();
  old.SaveToFile(Doc("Quelto_WHApp_Scan_Cache.JSON"));
  auto third = Start();
  EXPECT_EQ(third->ListModel2->Count(), 0);
  EXPECT_TRUE(third->Lists.mtStockTake.IsEmpty());
  // A refused cache is removed, so the next start does not meet it again.
  EXPECT_FALSE(QFile::exists(Doc("Quelto_WHApp_Scan_Cache.JSON")));
}

TEST_F(ShellTest, TilesAndMenuEntriesOpenTheirPages) {
  using F = warehouse::TTabbedwithNavigationForm;
  // One row per way to a page. page gives the expected outer tab; inner gives the expected
  // scanning tab and is left empty where there is none; back tells whether the back button must
  // show. The same page can differ in back: the POS Scan tile shows the button, the menu entry
  // does not.
  struct {
    const char* name;
    std::function<void(F&)> act;
    std::function<QWidget*(F&)> page, inner;
    bool back;
  } const cases[] = {
      {"POS Scan tile", [](F& f) { f.Image4->click(); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Scan; }, true},
      {"Inventory tile", [](F& f) { f.Image5->click(); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Find; }, true},
      {"Create Item tile", [](F& f) { f.Image6->click(); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Create; }, true},
      {"Settings tile", [](F& f) { f.Image10->click(); }, [](F& f) { return f.tbSettings; }, {}, true},
      {"menu Settings", [](F& f) { f.ClickMenu("Settings"); }, [](F& f) { return f.tbSettings; }, {}, true},
      {"menu About", [](F& f) { f.ClickMenu("About"); }, [](F& f) { return f.tbAbout; }, {}, true},
      {"menu POS Scan", [](F& f) { f.ClickMenu("POS Scan"); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Scan; }, false},
      {"menu Inventory", [](F& f) { f.ClickMenu("Inventory"); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Find; }, false},
      {"menu Create or Capture", [](F& f) { f.ClickMenu("Create or Capture"); }, [](F& f) { return f.tbScan; }, [](F& f) { return f.tbScan_Create; }, true},
      {"back button", [](F& f) { f.Image10->click(); f.btnEscape->click(); }, [](F& f) { return f.tbHome; }, {}, false},
      {"menu Home", [](F& f) { f.Image10->click(); f.ClickMenu("Home"); }, [](F& f) { return f.tbHome; }, {}, false},
  };
  auto form = Start();
  // The checks below use isVisible, which needs the window itself to be shown.
  form->show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the home page with the menu open. Without opening it first, the check
    // that the menu is hidden at the end would pass for no reason.
    form->ShowHome();
    form->MasterButton->click();
    EXPECT_TRUE(form->MultiViewPanel->isVisible());
    c.act(*form);
    EXPECT_EQ(form->tbCHome->currentWidget(), c.page(*form));
    if (c.inner) {
      EXPECT_EQ(form->tbcScanning->currentWidget(), c.inner(*form));
    }
    EXPECT_EQ(form->btnEscape->isVisible(), c.back);
    EXPECT_FALSE(form->MultiViewPanel->isVisible()) << "opening a page hides the menu";
  }
}

// "Update POS DB" opens the tablet's file when it is not open and runs the forced check; when the file
// cannot be opened it says why, never that the command is not available.
TEST_F(ShellTest, UpdatePOSDBOpensTheTabletFileFirstOrSaysWhyItCannot) {
  const QString file = Doc("QueltoPosData.sqlite");
  ASSERT_TRUE(QDir().mkpath(Doc("")));
  {
    // An older tablet file: one column of a schema step is missing.
    warehouse::TDM1 old;
    // Connecting builds a complete database, from which one column is then dropped. The block ends
    // the connection, so the cases below find the file closed.
    old.Make_Connection(file);
    old.Exec("ALTER TABLE QOPTION DROP COLUMN QOPTION_ORDER");
    old.CommitWork();
  }
  // indexOf returns -1 for an unknown field, so this reads the table's actual columns and not what
  // the schema check reports about itself.
  const auto hasColumn = [](warehouse::TDM1& db) {
    return db.Db().record("QOPTION").indexOf("QOPTION_ORDER") >= 0;
  };

  {
    SCOPED_TRACE("the app without the tablet till");
    // Built without tablet services, so the command has nothing to open and must answer with the
    // reason.
    warehouse::TTabbedwithNavigationForm form;
    Dialogs->ExpectMessage(warehouse::TabletNotOpenedText("this program has no tablet till."));
    form.Button6->click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  {
    SCOPED_TRACE("the file is not open yet");
    warehouse::TTabletServices tablet;
    auto form = Start(&tablet);
    // Confirms that starting the form did not open the file; otherwise the click would not be what
    // opens it.
    ASSERT_FALSE(tablet.DM1.Connected());
    form->Button6->click();
    ASSERT_TRUE(tablet.DM1.Connected());
    EXPECT_EQ(tablet.DM1.DatabaseFile(), file);
    EXPECT_TRUE(hasColumn(tablet.DM1)) << "the forced check added the missing column";
    // The list of steps shows that step 10, the one for the dropped column, was the only one run;
    // the rest of the schema was found in order.
    EXPECT_EQ(tablet.DM1.StepsRun, QList<int>{10});
  }
  {
    SCOPED_TRACE("the file cannot be opened");
    ASSERT_TRUE(QFile::remove(file));
    // SQLite cannot open a folder as a database, so this makes opening fail reliably, whatever
    // rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should be
    warehouse::TTabletServices tablet;
    auto form = Start(&tablet);
    Dialogs->ExpectMessage("Cannot open " + file);
    // The failed start gives its own message. The button then tries again and wraps the same cause
    // in a longer one, so two messages are expected in this order.
    tablet.MakeTabletConnection(file);  // the app's start
    Dialogs->ExpectMessage("The tablet's database could not be opened: Cannot open " + file);
    form->Button6->click();
    EXPECT_FALSE(tablet.DM1.Connected());
    // After a local data load the same check runs on the file the app opens, once it can be opened.
    ASSERT_TRUE(QDir(file).removeRecursively());
    tablet.Run("Update POS DB");
    EXPECT_TRUE(tablet.DM1.Connected());
    EXPECT_EQ(tablet.DM1.DatabaseFile(), file);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(ShellTest, POSTouchAndPOSTillHandOverThePageAsItStands) {
  WriteSettings("[Vosk]\nWH_SyncID=WH-9\n[UserLocal]\nName=Ann Lee\nUserID=7\n[Printer]\nTarget=BT:01\nActive=1\n"
                "[Settings]\nAskReference=1\nVoskSync=0\nMoveDevice=DEV1\n");
  auto form = Start();
  form->ShowSettings();
  // The port is typed without editingFinished, so 4444 is not saved yet. The hand-over must take
  // it from the edit; reading settings.ini would give the default instead.
  form->edtPORTVosk->setText("4444");  // typed, the page not yet left
  form->Image12->click();
  form->ClickMenu("POS Till");
  // These are fatal checks because the entries are read by index right after.
  ASSERT_EQ(Services.touch.size(), 1u);
  ASSERT_EQ(Services.till.size(), 1u);
  const warehouse::RTabletHandOver& h = Services.touch[0];
  EXPECT_EQ(h.fQueltoProduct, "10006");
  EXPECT_EQ(h.fQueltoSyncID, "WH-9");
  EXPECT_EQ(h.f_VoskConn_Port, "4444");
  EXPECT_EQ(h.fWindowsConn_Port, "210");
  EXPECT_EQ(h.fUserID, 7);
  EXPECT_EQ(h.fUserName, "Ann Lee");
  EXPECT_EQ(h.f_Applocation, Doc(""));
  EXPECT_TRUE(h.AskUserRef);
  // VoskSync=0 in the file becomes false here; the next tests check the same flag on the sale
  // screen for both values.
  EXPECT_FALSE(h.fSyncVosk_or_POS);
  EXPECT_EQ(h.PrintTarget, "BT:01");
  EXPECT_TRUE(h.Print_Active);
  EXPECT_EQ(h.TableNumber, 0);
  EXPECT_EQ(h.SelectPage, 1);
  EXPECT_EQ(h.fMoveDevice, "DEV1");
  // Both ways hand over the same kind of record; gTillMode is what tells the touch screen from the
  // till.
  EXPECT_FALSE(h.gTillMode);
  EXPECT_TRUE(Services.till[0].gTillMode);
}

TEST_F(ShellTest, POSTouchOpensTheTabletSaleScreenFromTheTileAndTheMenu) {
  WriteSettings("[UserLocal]\nName=Ann Lee\nUserID=7\n[Settings]\nVoskSync=0\n[Printer]\nActive=1\n");
  warehouse::TTabletServices tablet;
  auto form = Start(&tablet);
  // The services need the form before a tile is clicked, and the form was given the services
  // first, so the two are joined in two steps.
  tablet.Attach(form.get());
  tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));  // as the shown shell does
  form->Image12->click();
  // The sale screen is made by the click, so the pointer is checked before the reference is taken.
  // The reference is used to the end of the test and relies on the screen being kept, not rebuilt.
  ASSERT_NE(tablet.PosForm, nullptr);
  warehouse::TPosForm& pos = *tablet.PosForm;
  EXPECT_TRUE(pos.isVisible());
  EXPECT_EQ(pos.windowTitle(), "POS");
  EXPECT_EQ(pos.The_UserID, 7);
  EXPECT_EQ(pos.ServerName, "Ann Lee");
  EXPECT_FALSE(pos.fSyncVosk_or_POS);
  EXPECT_TRUE(pos.Print_Active);
  EXPECT_TRUE(pos.NewTableFlag);
  EXPECT_FALSE(pos.TranClosedForEditing);
  EXPECT_EQ(pos.DM1.DatabaseFile(), Doc("QueltoPosData.sqlite"));
  // A table name and an order line are put in by hand as a mark of an order in progress. A second
  // click that started the screen afresh would wipe them.
  pos.ServerTableNum = "T3";
  pos.ProductsSold.append(warehouse::RProductDetails());
  form->Image12->click();
  EXPECT_EQ(pos.ProductsSold.size(), 1) << "the open screen keeps its order";
  EXPECT_EQ(pos.ServerTableNum, "T3");
  // Closing must only hide the screen. Comparing addresses afterwards proves that the menu shows
  // the same object again.
  pos.close();
  form->ClickMenu("POS Touch");
  EXPECT_EQ(tablet.PosForm.get(), &pos) << "the one screen is shown again";
  EXPECT_TRUE(pos.isVisible());
  EXPECT_EQ(Dialogs->Pending(), 0u);
  pos.close();
}

TEST_F(ShellTest, POSTillOpensTheTenderInTillModeAndReportsTheSaleTotals) {
  // Cloud mode: the closed sale is not handed to a local server in this test.
  WriteSettings("[UserLocal]\nName=Ann Lee\nUserID=7\n[Settings]\nVoskSync=1\n");
  // The time is fixed before the sale so that the sale and the report of today's sales share one
  // date.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 5, 4), QTime(11, 0)));
  warehouse::TTabletServices tablet;
  auto form = Start(&tablet);
  tablet.Attach(form.get());
  tablet.MakeTabletConnection(Doc("QueltoPosData.sqlite"));
  form->Image13->click();
  ASSERT_NE(tablet.PosForm, nullptr);
  EXPECT_FALSE(tablet.PosForm->isVisible()) << "the till sells without the sale screen";
  // The tender belongs to the sale screen, so that screen has to exist even though the till never
  // shows it.
  warehouse::TTenderForm& till = warehouse::TTenderForm::Of(*tablet.PosForm);
  ASSERT_TRUE(till.isVisible());
  EXPECT_TRUE(till.gTillMode);
  EXPECT_TRUE(tablet.PosForm->fSyncVosk_or_POS);
  EXPECT_EQ(tablet.DM1.fUserID, 7);
  // The keys 1 and 2 make an amount of 12, which is the cash-up total expected in the report
  // below.
  for (const char* k : {"1", "2"}) till.KeypadPress(k);
  till.cbDescription->setCurrentText("Corkage");
  till.PayButton->click();
  EXPECT_EQ(till.lbTotal->text(), "Sale Closed");
  till.close();
  form->ClickMenu("Reports");
  warehouse::TfrmReports* reports = nullptr;
  // The services offer no pointer to the report window here, so it is looked up among the
  // application's top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<warehouse::TfrmReports*>(w)) reports = r;
  ASSERT_NE(reports, nullptr);
  EXPECT_TRUE(reports->isVisible());
  // The report loads after it is shown; reading the list before Loading turns false could find it
  // empty.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reports->Loading(); }, 10000));
  EXPECT_EQ(reports->ListView1->count(), 1) << "the till's sale of today";
  EXPECT_EQ(reports->fCashupTotal, platform::Currency(12));
  reports->close();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  platform::Clock::Reset();
}

TEST_F(ShellTest, TheWebLinksOpenTheMakersPagesAndThePortal) {
  auto form = Start();
  form->btnPrivacy->click();
  form->btnTerms->click();
  form->btnPortal->click();
  form->ClickMenu("Quelto Vosk");
  form->ClickMenu("Open Vosk");
  const QString home = warehouse::MakerHomePage();
  // The services record the addresses in the order of the clicks, so one comparison checks both
  // the targets and that each click opened exactly one page. The portal appears twice because a
  // button and a menu entry both lead there.
  EXPECT_EQ(Services.urls, QStringList({home + "/Privacy/", home + "/Terms-of-Use/", warehouse::CloudPortalPage(),
                                        home + "/Quelto-Vosk/", warehouse::CloudPortalPage()}));
}

TEST_F(ShellTest, LeavingTheForegroundTurnsTheCameraSwitchOff) {
  auto form = Start();
  form->SwitchScanning->setChecked(true);
  // The state signal is emitted by hand, as the test cannot rely on a window system to send the
  // app to the background.
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(form->SwitchScanning->isChecked());
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(form->SwitchScanning->isChecked()) << "coming back leaves it off";
}

TEST_F(ShellTest, SelectAllClearAllAndTheItemClicks) {
  auto form = Start();
  Scan(*form, {"Apple", "Nut", "Bolt"});
  warehouse::TListViewModel* v = form->ListModel2;
  // Draws the check marks as a string, one character per row, so a failed comparison shows at once
  // which row is wrong.
  auto marks = [&] {
    QString s;
    for (int i = 0; i < v->Count(); ++i)
      s += v->data(v->index(i), Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? 'x' : '-';
    return s;
  };
  form->Button2->click();
  EXPECT_EQ(marks(), "xxx");
  EXPECT_EQ(form->FChecked_Scan.size(), 3);
  form->Button3->click();
  EXPECT_EQ(marks(), "---");
  EXPECT_TRUE(form->FChecked_Scan.isEmpty());
  // Rows 0 and 2 are NUT and APPLE in the list's order by code, so deleting the checked ones must
  // leave BOLT.
  Tap(form->ListView2, 0);
  Tap(form->ListView2, 2);
  EXPECT_EQ(marks(), "x-x") << "several scan items may be checked";

  // Deleting the checked rows rewrites the scan caches only.
  Dialogs->ExpectMessage("Would you like to delete the selected item(s)?", platform::mrYes);
  form->SpeedButton2->click();
  EXPECT_EQ(Items(v), QStringList{"BOLT 6004"});
  EXPECT_TRUE(form->FChecked_Scan.isEmpty());
  // The create list's cache must not appear: deleting from one list has no business writing the
  // other's files. The reloaded scan cache shows that the deletion reached the disk.
  EXPECT_FALSE(QFile::exists(Doc("Quelto_WHApp_Cache.JSON")));
  warehouse::TWarehouseMemTable cached;
  cached.LoadFromFile(Doc("Quelto_WHApp_Scan_Cache.JSON"));
  EXPECT_EQ(cached.RecordCount(), 1);

  // The product list keeps at most one item checked.
  for (const char* n : {"A", "B"}) {
    // The products go in as A, B, yet row 0 shows B. Fields that were not set leave their labels
    // with nothing behind them.
    form->Lists.mtProducts.Insert();
    form->Lists.mtProducts.SetValue("PRODUCTNAME", n);
    form->Lists.mtProducts.SetValue("STOCK_CODE", QString("S-") + n);
  }
  form->ShowProductList();
  EXPECT_EQ(form->ListModel3->Text(0), "B\nRetail:  QTY:  Code: S-B");
  // The second tap must take the mark off row 0, leaving index 1 alone. The scan list above
  // behaves differently and keeps several.
  Tap(form->ListView3, 0);
  Tap(form->ListView3, 1);
  EXPECT_EQ(form->FChecked_Inventory, QList<int>{1});
  EXPECT_FALSE(form->ListModel3->Checked(0));
}

TEST_F(ShellTest, EmptyingAListKeepsACopyAndTheCreateTotals) {
  auto form = Start();
  // Three items of quantity 5 and cost 10 give a count of 15. The cost total is 30.00, so it adds
  // the cost prices without multiplying them by the quantity.
  for (const char* code : {"1", "2", "3"})
    ASSERT_TRUE(form->Lists.AddValueToExportTable({.Name = "Item", .CostPrice = 10, .Quantity = 5, .BarCode = code}));
  form->Lists.SaveCreateCaches();
  form->ShowCreateList();
  EXPECT_EQ(form->EditCount->text(), "Listed Items: 3  Item Count: 15");
  form->Image6->click();
  EXPECT_EQ(form->lbTotal->text(), "Item Count: 15 Cost Total: 30.00");

  // Deleting one item of the create list needs it selected.
  ASSERT_TRUE(form->Lists.AddValueToExportTable({.Name = "Spare", .CostPrice = 4, .Quantity = 1, .BarCode = "9"}));
  form->ShowCreateList();
  Dialogs->ExpectMessage("Please select an item to delete");
  // A current row is not enough for a delete: the refill leaves the last row current but nothing
  // selected, and the user must be asked to choose.
  form->SpeedButton5->click();
  const int spare = int(Items(form->ListModel1).indexOf("SPARE QTY: 1"));
  ASSERT_EQ(spare, 2) << "in front of the last row, which the refill left current";
  // setCurrentIndex also selects the row. Spare is not the last row, so a delete that went by the
  // leftover current row would be noticed.
  form->ListView1->setCurrentIndex(form->ListModel1->index(spare));
  Dialogs->ExpectMessage("Would you like to delete the selected item: SPARE QTY: 1", platform::mrYes);
  form->SpeedButton5->click();
  EXPECT_EQ(form->ListModel1->Count(), 3);
  // Spare would have added 1 to the count and 4.00 to the cost, so the old totals prove that it
  // was the item removed.
  EXPECT_EQ(form->lbTotal->text(), "Item Count: 15 Cost Total: 30.00");
  warehouse::TWarehouseMemTable afterDelete;
  afterDelete.LoadFromFile(Doc("Quelto_WHApp_Cache.JSON"));
  EXPECT_EQ(afterDelete.RecordCount(), 3);

  // The copies below carry the time in front of their names: 16:20:30 becomes 162030. The clock is
  // fixed so that the names are known.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(16, 20, 30)));
  Dialogs->ExpectMessage("WARNING! You are about to delete your entire list of Created Items?", platform::mrNo);
  form->ClickMenu("Empty Create List");
  // Even when the answer is No the menu entry has moved to the list page, but the three items
  // stay.
  EXPECT_EQ(form->tbcCreate->currentWidget(), form->tbCreate_List);
  EXPECT_EQ(form->Lists.FDMemTable1.RecordCount(), 3);
  Dialogs->ExpectMessage("WARNING! You are about to delete your entire list of Created Items?", platform::mrYes);
  form->ClickMenu("Empty Create List");
  EXPECT_EQ(form->EditCount->text(), "Listed Items: 0  Item Count: 0");
  EXPECT_EQ(form->ListModel1->Count(), 0);
  warehouse::TWarehouseMemTable copy, cache;
  // The copy holds three rows and the cache none, so the copy must be written before the list is
  // emptied. In the other order the items would be lost.
  copy.LoadFromFile(Doc("deleteAll_162030Quelto_WHApp_Cache.JSON"));
  EXPECT_EQ(copy.RecordCount(), 3);
  EXPECT_TRUE(QFile::exists(Doc("deleteAll_162030Quelto_WHApp_Cache.CSV")));
  cache.LoadFromFile(Doc("Quelto_WHApp_Cache.JSON"));
  EXPECT_EQ(cache.RecordCount(), 0);

  Scan(*form, {"Apple"});
  Dialogs->ExpectMessage("WARNING! You are about to delete your entire list of Scanned Items?", platform::mrYes);
  form->ClickMenu("Empty Scan List");
  EXPECT_EQ(form->Label13->text(), "Item Count: 0");
  EXPECT_TRUE(QFile::exists(Doc("deleteAll_162030Quelto_WHApp_Scan_Cache.JSON")));
  // The size equals the joined column names plus two bytes, which leaves no room for a data row.
  EXPECT_EQ(QFile(Doc("Quelto_WHApp_Scan_Cache.CSV")).size(), qint64(warehouse::ScanColumns().join(',').size() + 2));

  Dialogs->ExpectMessage("Saved files: " + Doc("temp"));
  form->ClickMenu("Save");
  // Both lists are empty by now, and Save still writes its two files.
  EXPECT_EQ(QDir(Doc("temp")).entryList(QDir::Files).size(), 2) << "Save always makes a copy";
}

TEST_F(ShellTest, TheLocalServerIsStartedOnlyWhenItDoesNotRun) {
  // A program name of this test's own, so that a local server of another test run is not taken for it.
  const QString name = QString("QueltoLocalServerT%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(QFile::copy(testsupport::BinFolder() + "/warehouse_localserver_stub", Home.Path(name)));
  const QString started = Home.Path("started.txt");
  // The variable is set before the form starts the stub, since a child process takes its
  // environment at its start. The stub's process ids are read from this file, one per line.
  qputenv("WH_STUB_FILE", started.toUtf8());
  auto pids = [&] {
    QFile f(started);
    // A file that does not exist yet counts as no process started, so the waits can poll from the
    // beginning.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
  };
  EXPECT_FALSE(::IsProcessRunning(name));
  auto first = Start();
  // The name is set before show, because showing the form is what leads to the start of the
  // server.
  first->LocalServerProgram = name;
  first->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pids().size() == 1; }, 5000));
  EXPECT_TRUE(::IsProcessRunning(name));
  EXPECT_TRUE(::IsProcessRunning(name.toLower())) << "names compare without case";
  EXPECT_TRUE(::IsProcessRunning(Home.Path(name))) << "and by the full path";
  auto second = Start();
  second->LocalServerProgram = name;
  second->show();
  // That nothing happens cannot be waited for, so the second form simply gets 300 ms in which it
  // could have started another one.
  QTest::qWait(300);
  EXPECT_EQ(pids().size(), 1) << "a running server is not started twice";
  // The started server is a process of its own and would outlive the test. It is killed by its
  // recorded id, and the last wait checks that it is gone from the process list.
  for (const QString& pid : pids()) kill(pid.toInt(), SIGKILL);
  qunsetenv("WH_STUB_FILE");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !::IsProcessRunning(name); }, 5000));
}

TEST_F(ShellTest, TheProgramStartsOnItsHomePageAndKeepsItsSettingsAtAStop) {
  QProcess app;
  app.setProgram(testsupport::BinFolder() + "/QueltoWarehouse");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The offscreen platform lets the program run without a display. The rest of the environment is
  // passed on, so the program works in the same documents folder that Doc names.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  app.setProcessEnvironment(env);
  app.start();
  ASSERT_TRUE(app.waitForStarted(5000));
  // The temp folder is made during start-up, so its appearance is the sign that the program is
  // running; the short wait after it lets the start finish.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QDir(Doc("temp")).exists(); }, 10000));
  QTest::qWait(500);
  // On Unix terminate sends SIGTERM. Without handling, the signal would end the process and count
  // as a crash exit, so a normal exit with code 0 shows an orderly stop.
  app.terminate();
  ASSERT_TRUE(app.waitForFinished(10000));
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
  // Nothing was clicked, so these defaults can only have been written by the program itself, and a
  // start alone writes no port.
  EXPECT_EQ(Ini("Server", "PORT"), "210");
  EXPECT_EQ(Ini("AppSettings", "SavedIP"), "no");
}

TEST_F(ShellTest, PicturesOfTheHomeSettingsAndScanPages) {
  auto form = Start();
  // Each row holds name, code, quantity, stock and price; mind that the price is the last value,
  // d[4], although it is passed before the quantity.
  const QList<QStringList> demo{{"Cola 330ml", "5449000000996", "24", "48", "18.50"},
                                {"Hex Bolt M8", "6009876543210", "120", "96", "2.75"},
                                {"Nut, 10 mm", "6001234567890", "300", "310", "0.90"},
                                {"Washer 8mm", "6001234500017", "250", "240", "0.35"}};
  for (const QStringList& d : demo) {
    ASSERT_TRUE(form->Lists.AddScanToExportTable({.pName = d[0], .pItemCode = d[1], .pType = "stocktake",
                                                  .pStatus = "pending", .pRetailPrice = d[4], .pQuantity = d[2],
                                                  .pInsTock = d[3], .pPrompt = true}));
    form->SaveScanList();
  }
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // The form is hidden while it changes screen and size, then shown again, so each round lays
    // out a freshly exposed window.
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The order matters: the scan list is opened by a button on the scan page, which the entry
    // before it has opened.
    for (const auto& [page, picture] : std::vector<std::pair<std::function<void()>, QString>>{
             {[&] { form->ShowHome(); }, "warehouse-home-"},
             {[&] { form->ShowSettings(); }, "warehouse-settings-"},
             {[&] { form->Image4->click(); }, "warehouse-scan-"},
             {[&] { form->SpeedButton26->click(); }, "warehouse-scan-list-"}}) {
      page();
      // Layout and paint events need a turn of the event loop before the page is measured and
      // drawn.
      QTest::qWait(20);
      // A page that does not fit is reported without ending the test, so its picture is still
      // taken and shows what is wrong.
      EXPECT_TRUE(testsupport::Fits(*form)) << picture.toStdString();
      testsupport::Screenshot(*form, picture + testsupport::SizeName(size));
    }
    form->ShowHome();
    form->MasterButton->click();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*form)) << "the side menu beside the home page";
    if (size == QSize(1024, 768)) testsupport::Screenshot(*form, "warehouse-menu-1024x768");
    // The same button closes the menu again, so the next size starts without it.
    form->MasterButton->click();
  }
}

}  // namespace
