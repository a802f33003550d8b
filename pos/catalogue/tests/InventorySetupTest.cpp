// The inventory screen's set-up, categories, Movement tab, code and phrase searches, column sort and toolbar
// openers on a real store database; moving products to a category also through the loopback server.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/Unit1.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/entry/QuestionU.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "testsupport/LayoutCheck.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using inventory::TInventoryScreens;

// Seeds a small store database, drives the real inventory screen over it, and reads back the grid,
// the labels and the tables. SetUp replaces the screen's static openers with recorders, so a click
// on one of them leaves a line in Recorded instead of opening another form; dialogs are scripted
// through Dialogs before the action that raises them. A test calls Shown() to create the screen,
// which starts totals in the background, and TearDown waits for those before destroying it. Rights
// are rows in ACCESS for kHolder, so a test can take one away and watch an opener be refused.
class InventorySetupTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // SetUp runs after construction, so this virtual call reaches a derived fixture's answer. The
    // move comes before the grants and rows below, which are therefore written after it.
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->Per_Vat = 15;
    // The signed-in user has to be the one Grant and Revoke write for, or the rights below would
    // not count for the screen.
    Form->The_UserID = kHolder;
    for (int right : {33, 34, 40, 53}) Grant(right);
    // A department, two categories under it and a sub-category under the first.
    Category(1, "FOOD", 0, 1, 1);
    // The last three arguments are parent, group and type. Type 1 is a department, 2 a category
    // and 3 a sub-category, so DRIED FRUIT (parent 7) hangs under FRUIT (parent 1), which hangs
    // under FOOD, while all three carry FOOD's id as their group.
    Category(7, "FRUIT", 1, 1, 2);
    Category(9, "NUTS", 1, 1, 2);
    Category(8, "DRIED FRUIT", 7, 1, 3);
    Category(20, "DRINKS", 0, 20, 1);
    // id, name, category
    Product(1, "Apple", "FRUIT");
    // Lower case on purpose for the sort and phrase tests, and in a category that has no CATEGORY
    // row, so no department search finds it.
    Product(2, "apple pie", "OTHER");
    Product(3, "Cashew", "NUTS");
    Product(4, "Raisin", "DRIED FRUIT");
    Product(5, "Cola", "DRINKS");
    // Two codes beginning with 700 on one product make a search by code start return Apple twice.
    Code(1, "Bar C", "7001");
    Code(1, "Stock C", "7002");
    Code(2, "Bar C", "AB-12");
    Code(3, "Bar C", "6001");
    // The per cent sign is part of the code. A search for "70%" that treated it as a wild card
    // would also match 7001 and 7002.
    Code(4, "Stock C", "70%9");
    Commit();
    Recorded.clear();
    // The hooks are static and capture this fixture, so TearDown has to clear them. ChosenCategory
    // is read when the hook runs, which lets a test change the answer between two calls.
    TInventoryScreens::ChooseCategory = [this](TViewPForm&) {
      Recorded << "categories: choose";
      return ChosenCategory;
    };
    TInventoryScreens::EditCategories = [this](TViewPForm&) { Recorded << "categories: edit"; };
    TInventoryScreens::ShowStockTake = [this](TViewPForm&) { Recorded << "stock take"; };
    TInventoryScreens::ShowLocations = [this](TViewPForm&, int pid) { Recorded << QString("locations %1").arg(pid); };
    TInventoryScreens::ShowStockTakeReport = [this](TViewPForm&, int id) { Recorded << QString("report %1").arg(id); };
    TInventoryScreens::ShowBookOut = [this](TViewPForm&) { Recorded << "move stock"; };
    TInventoryScreens::PollCloudJobs = [this](TViewPForm&) { Recorded << "cloud jobs"; };
  }
  // The order matters: background totals must reach zero before the screen they report to is
  // destroyed, and the hooks are cleared while the fixture they point at still exists. The clock
  // is reset because some tests fix it.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    TInventoryScreens::ChooseCategory = nullptr;
    TInventoryScreens::EditCategories = nullptr;
    TInventoryScreens::ShowStockTake = nullptr;
    TInventoryScreens::ShowLocations = nullptr;
    TInventoryScreens::ShowStockTakeReport = nullptr;
    TInventoryScreens::ShowBookOut = nullptr;
    TInventoryScreens::PollCloudJobs = nullptr;
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // Does not commit, unlike Revoke. SetUp commits once after all its rows, and a test that grants
  // a right later has to commit itself.
  void Grant(int right) {
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
  }
  void Revoke(int right) {
    ExecSql(Sql(), "delete from ACCESS where USERID = ? and ACCESSNUMBER = ?", {kHolder, right});
    Commit();
  }
  void Category(int id, const QString& name, int parent, int group, int type) {
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID, CATGROUP, CATTYPE) values (?, ?, ?, ?, ?)",
            {id, name, parent, group, type});
  }
  // The quantity equals the id, with cost 6 and retail price 10, so stock totals can be worked out
  // by hand: product 3 has 3 in stock, worth 18 at cost.
  void Product(int id, const QString& name, const QString& category) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, 10, 6, 'yes', ?, 0, 'no', "
            "'no', 'no', 'unit', false)",
            {id, name, category, id});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {pid, type, code});
  }
  // The fixture owns the screen, so the returned reference is good until Inventory is reset or
  // replaced. Returning after the first totals have finished keeps them from overlapping with what
  // the test does next.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  // The grid reads its rows in stretches and Count() covers just those read so far, so the whole
  // list is fetched first. The names come back in grid order, which lets callers check sorting as
  // well as content.
  QStringList Names() {
    QStringList names;
    inventory::TInventoryRows& rows = Inventory->Rows();
    rows.FetchTo(100000);
    for (int r = 0; r < rows.Count(); ++r) names << rows.Value(r, "PRODUCTNAME").toString();
    return names;
  }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // Title clicks take a column index, so looking it up by field name keeps the tests independent
  // of the column order. Gives -1 when no column shows the field.
  int Column(const QString& field) {
    for (int c = 0; c < Inventory->DBGrid1->Columns.size(); ++c)
      if (Inventory->DBGrid1->Columns[c].FieldName == field) return c;
    return -1;
  }
  // The screen filling the 1024 by 768 till display, checked to fit, and its picture.
  // `ready` runs once the screen is shown there (showing lists all products again on the first tab).
  void Picture(TViewPForm& f, const QString& name, const std::function<void()>& ready) {
    QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
    ASSERT_NE(screen, nullptr);
    // Hidden while it changes screen and size, then shown again. That second show resets the list
    // and the tab, which is why callers choose their tab and search inside `ready`.
    f.hide();
    f.setScreen(screen);
    f.setGeometry(screen->availableGeometry());
    f.show();
    QApplication::processEvents();
    WaitTotals();
    // `ready` may start a new search and with it new totals, so events and totals are waited for a
    // second time before the fit is checked and the picture taken.
    ready();
    QApplication::processEvents();
    WaitTotals();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(f));
    testsupport::Screenshot(f, name);
  }
  // Commits the form's work first, so the value is read after its pending writes are finished. A
  // side effect is that whatever a test has left uncommitted on that connection becomes permanent.
  QVariant Db(const QString& sql, const QVariantList& params = {}) {
    Form->CommitWork();
    return Scalar(sql, params);
  }

  testsupport::ScopedDialogs Dialogs;
  // Stays null unless ThroughServer() is true. Being declared before Inventory, it is destroyed
  // after it, so a screen still open does not outlive its server.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
  QStringList Recorded;
  // Mixed case so that a test can tell the upper-case name in the question from the name stored in
  // the product.
  QString ChosenCategory = "Dried fruit";
};

// ---- creation ----

TEST_F(InventorySetupTest, CreationMarksTheScreenOpenAndOpensWithTheKeyboard) {
  // Written before the screen is created, because the check box takes its state from the registry
  // as the screen opens.
  platform::Registry().WriteBool("Ecomm", "SendTag", true);
  EXPECT_FALSE(Form->Product_Vis);
  TViewPForm& f = Shown();
  EXPECT_TRUE(Form->Product_Vis);
  // -1 stands for no stock sheet chosen.
  EXPECT_EQ(f.gSTID, -1);
  ASSERT_NE(QtyAdjustF, nullptr);
  EXPECT_EQ(QtyAdjustF->parent(), &f) << "the screen owns its stock adjustment dialog";
  EXPECT_TRUE(f.cbSendTag->isChecked());
  // The keyboard shown, the detail panes hidden; the toggle switches them and back.
  EXPECT_TRUE(f.TouchKeyboard1->isVisible());
  EXPECT_FALSE(f.SidePanel->isVisible());
  f.AdvGlowButton14->click();
  EXPECT_FALSE(f.TouchKeyboard1->isVisible());
  EXPECT_TRUE(f.SidePanel->isVisible());
  f.AdvGlowButton14->click();
  EXPECT_TRUE(f.TouchKeyboard1->isVisible());
  // The search panel's toggle, twice, restores what was shown.
  f.ogglesearchpanel1Click();
  EXPECT_FALSE(f.CostEdit->isVisible());
  EXPECT_FALSE(f.laSortOrder->isVisible());
  EXPECT_FALSE(f.TouchKeyboard1->isVisible());
  f.ogglesearchpanel1Click();
  EXPECT_TRUE(f.CostEdit->isVisible());
  EXPECT_TRUE(f.laSortOrder->isVisible());
  EXPECT_TRUE(f.TouchKeyboard1->isVisible());
  // The keyboard was showing when the panel was folded away, so unfolding brings back the keyboard
  // and leaves the detail panes hidden.
  EXPECT_FALSE(f.SidePanel->isVisible());
  f.close();
  // Closing alone clears the open flag. The adjustment dialog goes later, with the destruction of
  // the screen that owns it.
  EXPECT_FALSE(Form->Product_Vis);
  Inventory.reset();
  EXPECT_EQ(QtyAdjustF, nullptr);
}

// ---- moving products to a category ----

TEST_F(InventorySetupTest, MovingToACategoryAsksInUpperCaseAndStoresTheNameAsChosen) {
  // A fixed time lets the LOGDATE stamp be compared exactly with the moment of the move.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(18, 15)));
  // Each case stops one step further along: no selection, the first message cancelled, no category
  // returned, the question refused, then everything accepted. An answer of 0 means that dialog
  // must not appear at all.
  const struct {
    const char* name;
    QList<int> selected;
    int info, question;  // answers: 0 not asked
    QString chosen;
    QStringList categories;  // of products 1 to 3 afterwards
  } cases[] = {
      {"nothing selected", {}, 0, 0, "Dried fruit", {"FRUIT", "OTHER", "NUTS"}},
      {"cancelled before the form", {1, 2}, platform::mrCancel, 0, "Dried fruit", {"FRUIT", "OTHER", "NUTS"}},
      {"nothing chosen", {1, 2}, platform::mrOk, 0, "", {"FRUIT", "OTHER", "NUTS"}},
      {"answered no", {1, 2}, platform::mrOk, platform::mrNo, "Dried fruit", {"FRUIT", "OTHER", "NUTS"}},
      {"answered yes", {1, 2}, platform::mrOk, platform::mrYes, "Dried fruit", {"Dried fruit", "Dried fruit", "NUTS"}},
  };
  TViewPForm& f = Shown();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts products 1 to 3 back and leaves the others as they are. Clearing LOGDATE too means that
    // a stamp counted below can come only from the current case.
    ExecSql(Sql(), "update PRODUCT set CATEGORIE = decode(PRODUCTID, 1, 'FRUIT', 2, 'OTHER', 3, 'NUTS', CATEGORIE), "
                   "LOGDATE = null");
    Commit();
    f.ViewAllProducts();
    Select(c.selected);
    ChosenCategory = c.chosen;
    if (c.selected.isEmpty())
      Dialogs->ExpectMessage("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.");
    if (c.info) Dialogs->ExpectMessage("Select the Category you will be transferring to - then close the form", c.info);
    if (c.question)
      Dialogs->ExpectMessage("The selected products categories will be changed to :DRIED FRUIT Continue?", c.question);
    f.SetCategory();
    // Nothing pending proves that every scripted dialog was really shown. Without this check a
    // question that was skipped would go unnoticed.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    QStringList now;
    for (int pid : {1, 2, 3}) now << Db("select CATEGORIE from PRODUCT where PRODUCTID = ?", {pid}).toString();
    EXPECT_EQ(now, c.categories);
    // Only the accepted case moves anything. It has two products selected, so exactly two rows
    // carry the fixed time, and in the other cases none do.
    const bool moved = c.categories.first() == QLatin1String("Dried fruit");
    EXPECT_EQ(Db("select count(*) from PRODUCT where LOGDATE = ?", {QDateTime(QDate(2024, 3, 5), QTime(18, 15))}).toInt(),
              moved ? 2 : 0);
  }
  // Without right 40 (and nobody to authorise) nothing is asked and nothing changes.
  Revoke(40);
  f.ViewAllProducts();
  Select({3});
  // No value means the authorisation prompt is cancelled. SetCategory must then end before its own
  // messages, none of which are scripted here.
  Dialogs->ExpectInput("may authorise", std::nullopt);
  f.SetCategory();
  EXPECT_EQ(Db("select CATEGORIE from PRODUCT where PRODUCTID = 3").toString(), "NUTS");
}

// ---- the category tab ----

TEST_F(InventorySetupTest, TheCategoryTabNarrowsByDepartmentCategoryAndSubCategory) {
  TViewPForm& f = Shown();
  // The box's parent is its tab page, so this switches to the category tab, and that switch is
  // what fills the departments.
  f.PageControl1->setCurrentWidget(f.DepCatBox->parentWidget());
  QStringList departments;
  for (int i = 0; i < f.DepCatBox->count(); ++i) departments << f.DepCatBox->itemText(i);
  EXPECT_EQ(departments, (QStringList{"", "DRINKS", "FOOD"})) << "the departments are read when the tab shows";
  f.DepCatBox->setCurrentText("FOOD");
  QStringList categories;
  for (int i = 0; i < f.CatBox->count(); ++i) categories << f.CatBox->itemText(i);
  EXPECT_EQ(categories, (QStringList{"", "FRUIT", "NUTS"})) << "in table order";
  f.CatBox->setCurrentText("FRUIT");
  // Index 0 is the blank entry that means no narrowing, so the first real sub-category sits at 1.
  EXPECT_EQ(f.SubCatBox->findText("DRIED FRUIT"), 1);

  // A search takes in everything below the chosen level. FOOD finds Raisin through DRIED FRUIT and
  // FRUIT, FRUIT still finds it but drops Cashew, and DRIED FRUIT leaves Raisin alone.
  const struct {
    const char* name;
    QString department, category, sub;
    QStringList rows;
  } cases[] = {
      {"only a department", "FOOD", "", "", {"Apple", "Cashew", "Raisin"}},
      {"a category", "FOOD", "FRUIT", "", {"Apple", "Raisin"}},
      {"a sub-category", "FOOD", "FRUIT", "DRIED FRUIT", {"Raisin"}},
      {"another department", "DRINKS", "", "", {"Cola"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set from the outside in, because choosing a department fills the category box and choosing a
    // category fills the sub-category box.
    f.DepCatBox->setCurrentText(c.department);
    f.CatBox->setCurrentText(c.category);
    f.SubCatBox->setCurrentText(c.sub);
    f.SpeedButton2->click();
    // 12 is the mode this tab's search leaves in SearchInt. sortSearch goes by the same mode when
    // it repeats the search further down.
    EXPECT_EQ(f.SearchInt, 12);
    EXPECT_EQ(Names(), c.rows);
    WaitTotals();
  }
  // A change re-runs the tab's search.
  Product(6, "Soda", "DRINKS");
  Commit();
  // The boxes still hold the last case, DRINKS, so the repeated search picks up the new Soda
  // beside Cola.
  f.sortSearch();
  EXPECT_EQ(f.SearchInt, 12);
  EXPECT_EQ(Names(), (QStringList{"Cola", "Soda"}));
  WaitTotals();
  Picture(f, "inventory-category-tab", [&f] {
    f.PageControl1->setCurrentWidget(f.DepCatBox->parentWidget());
    f.DepCatBox->setCurrentText("FOOD");
    f.CatBox->setCurrentText("FRUIT");
    f.SpeedButton2->click();
  });
}

// ---- the Movement tab ----

TEST_F(InventorySetupTest, ANewStockSheetIsNamedForNowAndBecomesTheTabsSheet) {
  // The proposed name and the sheet's date both come from the clock, so both can be checked to the
  // second.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(18, 15)));
  ExecSql(Sql(),
          "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, "
          "DATE_STOCKTAKE) values (50, 'Count March', 'qtyStockTake', 'Pending', false, '2024-03-01 09:00:00')");
  Commit();
  TViewPForm& f = Shown();
  f.PageControl1->setCurrentWidget(f.dblkcbbStockNameBox->parentWidget());
  EXPECT_EQ(f.dblkcbbStockNameBox->count(), 1);
  // The existing sheet is offered but not selected, which is why "Print" below has to ask for one.
  EXPECT_EQ(f.dblkcbbStockNameBox->currentIndex(), -1);
  // "Print" without a sheet opens nothing.
  Dialogs->ExpectMessage("Select stocktake");
  f.AdvGlowButton8->click();
  EXPECT_TRUE(Recorded.isEmpty());

  const QString proposed = "Stocktake on 05 Mar 2024 18:15:00";
  // One sheet exists at the start. Cancelling or giving only spaces adds none, the proposed name
  // makes two, and giving the same name again leaves two instead of adding a duplicate.
  const struct {
    const char* name;
    std::optional<QString> answer;
    const char* message;
    int sheets;
  } cases[] = {
      {"cancelled", std::nullopt, nullptr, 1},
      {"blank", QString("   "), "A name is required", 1},
      {"the proposed name", proposed, nullptr, 2},
      {"the same name again", proposed, nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs->ExpectInput("Enter new name", c.answer);
    if (c.message) Dialogs->ExpectMessage(c.message);
    f.btn3->click();
    // The name prompt is the last dialog shown, or the one before it when a message followed, as
    // in the blank case. Its value is the text it opened with and not the scripted answer, so it
    // equals the proposed name in every case.
    EXPECT_EQ(Dialogs->ShownDialogs().back().kind == testsupport::ScriptedDialogs::Kind::Input
                  ? Dialogs->ShownDialogs().back().value
                  : Dialogs->ShownDialogs()[Dialogs->ShownDialogs().size() - 2].value,
              proposed);
    EXPECT_EQ(Db("select count(*) from STOCKTAKES").toInt(), c.sheets);
  }
  const int id = Db("select STOCKTAKEID from STOCKTAKES where STOCKTAKE = ?", {proposed}).toInt();
  EXPECT_EQ(Db("select STOCKTAKE_TYPE || '/' || PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {id}).toString(),
            "qtyStockTake/Pending");
  EXPECT_EQ(Db("select DATE_STOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {id}).toDateTime(),
            QDateTime(QDate(2024, 3, 5), QTime(18, 15)));
  EXPECT_EQ(f.dblkcbbStockNameBox->currentText(), proposed);
  EXPECT_EQ(f.gSTID, id);
  EXPECT_EQ(f.dblkcbbStockNameBox->itemText(0), proposed) << "newest first";
  // "Print" shows the chosen sheet's report and keeps it chosen.
  f.AdvGlowButton8->click();
  EXPECT_EQ(Recorded, QStringList{QString("report %1").arg(id)});
  EXPECT_EQ(f.gSTID, id);
  Picture(f, "inventory-movement-tab", [&f] { f.PageControl1->setCurrentWidget(f.dblkcbbStockNameBox->parentWidget()); });
  // Taking the picture hides and shows the screen again, and the chosen sheet has to survive that.
  EXPECT_EQ(f.dblkcbbStockNameBox->currentText(), proposed);
}

// ---- the openers and their rights ----

TEST_F(InventorySetupTest, TheOpenersAndTheirRights) {
  // `opened` serves two purposes: a value starting with a capital T is the class of a modal form,
  // and anything else is the line a hook records. The recorded lines start in lower case so that
  // the two cannot be confused.
  const struct {
    const char* name;
    int right;  // 0: none asked
    std::function<void(TViewPForm&)> run;
    QString opened;  // recorded, or the modal form's class
  } cases[] = {
      {"Stocktake", 53, [](TViewPForm& f) { f.btnStockTake->click(); }, "stock take"},
      {"Legacy Move", 33, [](TViewPForm& f) { f.LegacyMove1Click(); }, "move stock"},
      {"Category Edit", 19, [](TViewPForm& f) { f.Edit3Click(); }, "categories: edit"},
      {"Stock Per Location", 0, [](TViewPForm& f) { f.AdvGlowButton3->click(); }, "locations 1"},
      {"Check Vosk", 0, [](TViewPForm& f) { f.AdvGlowButton9->click(); }, "cloud jobs"},
      {"Count", 34, [](TViewPForm& f) { f.AdvGlowButton10->click(); }, "TQtyAdjustF"},
      {"Global Modifier", 0, [](TViewPForm& f) { f.AdvGlowButton6->click(); }, "TQuestionForm"},
      {"Recipe", 0, [](TViewPForm& f) { f.AdvGlowButton13->click(); }, "TMakeForm"},
  };
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  // Product 1 is made current for the whole loop. It is the id in "locations 1" and the one that
  // must still be current after each opener.
  ASSERT_TRUE(f.LocateProduct(1));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorded.clear();
    const bool modal = c.opened.startsWith('T');
    if (modal) Dialogs->ExpectModal(c.opened, [](platform::Form&) { return int(platform::mrCancel); });
    c.run(f);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    if (!modal) {
      EXPECT_EQ(Recorded, QStringList{c.opened});
    }
    EXPECT_EQ(f.CurrentProductID(), 1) << "the current product stays";
    WaitTotals();
    // Openers that need no right have no refusal to test, so the second half is skipped for them.
    if (c.right == 0) continue;
    // Refused (nobody authorises): nothing opens.
    Revoke(c.right);
    Recorded.clear();
    Dialogs->ExpectInput("may authorise", std::nullopt);
    c.run(f);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_TRUE(Recorded.isEmpty());
    // The right is given back for what follows; "Legacy Move", for one, is opened again after the
    // loop and needs 33. Grant does not commit, hence the next line.
    Grant(c.right);
    Commit();
  }
  // As the program installs it, "Legacy Move" opens the move-stock screen.
  stockcounts::InstallMoveStock();
  // After the install the same click opens a modal form and no longer writes "move stock" to
  // Recorded.
  Dialogs->ExpectModal("TBookoutform", [](platform::Form&) { return int(platform::mrCancel); });
  f.LegacyMove1Click();
  // "Forecast" opens the forecasting and suggested-orders screen.
  Dialogs->ExpectModal("TStockLowForm", [](platform::Form&) { return platform::mrCancel; });
  f.AdvGlowButton24->click();
  // "Save Stock" starts the stock-holding snapshot after its question.
  Dialogs->ExpectMessage("Snapshot all your product qty?", platform::mrNo);
  f.AdvGlowButton7->click();
  EXPECT_EQ(MainForm->SnapshotsRunning(), 0);
  Dialogs->ExpectMessage("Snapshot all your product qty?", platform::mrYes);
  Dialogs->ExpectMessage("Snapshot started, it will run in background");
  f.AdvGlowButton7->click();
  // The snapshot runs in the background after the message, so its row is counted only once no
  // snapshot is running.
  QTRY_COMPARE_WITH_TIMEOUT(MainForm->SnapshotsRunning(), 0, 60000);
  EXPECT_EQ(Db("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'snapShotAll'").toInt(), 1);
  // "Refresh selling and cost" changes no product; it only works the totals out again.
  const QVariant costs = Db("select sum(COSTPRICE) from PRODUCT");
  f.Refreshsellingandcost1Click();
  WaitTotals();
  // Five products at cost 6 with quantities 1 to 5 give 6 × 15 = 90. The plain sum of the cost
  // prices would be 30, so the label shows the value of the stock held.
  EXPECT_EQ(f.CostEdit->text(), "Cost (excl) 90.00");
  EXPECT_EQ(Db("select sum(COSTPRICE) from PRODUCT"), costs);
}

TEST_F(InventorySetupTest, OpenedFromTheTillItFillsTheTillsScreenWithoutAWindowManager) {
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  platform::Form opener;
  opener.setScreen(screen);
  // The opener is small and set off from the corner, so a screen that copied its size or position
  // would fail the height check below.
  opener.setGeometry(QRect(screen->availableGeometry().topLeft() + QPoint(100, 100), QSize(400, 300)));
  ShowInventoryScreen(&opener);
  TViewPForm* f = nullptr;
  // The call hands back no pointer, so the screen is found among the visible top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<TViewPForm*>(w); v && v->isVisible()) f = v;
  ASSERT_NE(f, nullptr);
  QApplication::processEvents();
  inventorytest::WaitTotals(*f);
  QApplication::processEvents();
  EXPECT_EQ(f->screen(), screen);
  EXPECT_TRUE(screen->availableGeometry().contains(f->frameGeometry()));
  EXPECT_GE(f->height(), screen->availableGeometry().height() - 40) << "the whole screen's height, not its own";
  EXPECT_TRUE(testsupport::Fits(*f));
  testsupport::Screenshot(*f, "inventory-opened-1024x768");
  // This screen is not held in Inventory, so TearDown neither waits for it nor frees it. Its
  // totals were waited for above, and it is deleted here.
  delete f;
}

TEST_F(InventorySetupTest, FindItemOutsideTheListShownSaysSo) {
  TViewPForm& f = Shown();
  f.PhraseEdit->setText("apple");
  f.SpeedButton5->click();
  ASSERT_EQ(Names(), (QStringList{"Apple", "apple pie"}));
  // Builds the script for the finder dialog: search by the start of the name, select the first
  // row, then accept it. The name is captured by value because the script runs later, and the cast
  // relies on the class name given to ExpectModal.
  const auto choose = [](const QString& name) {
    return [name](platform::Form& shown) {
      auto& finder = static_cast<TPriceListForm&>(shown);
      EXPECT_TRUE(finder.ViewProduct);
      EXPECT_FALSE(finder.AddProductFlag);
      finder.FindEdit->setText(name);
      finder.NameStartSearch();
      finder.DBGrid1->setCurrentIndex(finder.Rows().index(0, 0));
      finder.Add_The_Product();
      return int(platform::mrOk);
    };
  };
  Dialogs->ExpectModal("TPriceListForm", choose("apple pie"));
  f.AdvGlowButton4->click();
  EXPECT_EQ(f.CurrentProductID(), 2);
  // Cola exists but does not contain "apple", so it is outside the two rows listed. The message
  // appears and product 2 stays current.
  Dialogs->ExpectModal("TPriceListForm", choose("Cola"));
  Dialogs->ExpectMessage("Item was not found in the current view. Try selecting View All");
  f.AdvGlowButton4->click();
  EXPECT_EQ(f.CurrentProductID(), 2) << "the grid stays where it was";
}

// ---- code and phrase searches, column sort ----

TEST_F(InventorySetupTest, CodeStartAndPhraseSearches) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  const QStringList all = Names();
  // An empty box changes nothing.
  f.ItemEdit->setText("  ");
  QTest::keyClick(f.ItemEdit, Qt::Key_Return);
  // 2 is the mode that View All leaves. Staying at 2 shows that a box holding only spaces started
  // no search.
  EXPECT_EQ(f.SearchInt, 2);
  EXPECT_EQ(Names(), all);

  const struct {
    const char* name;
    std::function<void(TViewPForm&)> search;
    int mode;
    QStringList rows;
  } cases[] = {
      {"codes starting, a row per matching code",
       [](TViewPForm& f) { f.ItemEdit->setText("700"); QTest::keyClick(f.ItemEdit, Qt::Key_Return); }, 7,
       {"Apple", "Apple"}},
      {"codes starting, without regard to case", [](TViewPForm& f) { f.ItemEdit->setText("ab"); f.SpeedButton6->click(); },
       7, {"apple pie"}},
      {"codes starting, a per cent sign is no wild card",
       [](TViewPForm& f) { f.ItemEdit->setText("70%"); f.SpeedButton6->click(); }, 7, {"Raisin"}},
      {"a phrase in capitals finds lower-case names",
       [](TViewPForm& f) { f.PhraseEdit->setText("PPLE"); QTest::keyClick(f.PhraseEdit, Qt::Key_Return); }, 14,
       {"Apple", "apple pie"}},
      {"a phrase inside the name", [](TViewPForm& f) { f.PhraseEdit->setText("ash"); f.SpeedButton5->click(); }, 14,
       {"Cashew"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.search(f);
    EXPECT_EQ(f.SearchInt, c.mode);
    EXPECT_EQ(Names(), c.rows);
    // A search by code start also puts the filter back to all products and names its own order.
    // Phrase searches, mode 14, are not checked for either.
    if (c.mode == 7) {
      EXPECT_EQ(f.laSortOrder->text(), "Sorted by barcode");
      EXPECT_TRUE(f.rbAllProducts->isChecked());
    }
    // Re-run after a change: the same search.
    ExecSql(Sql(), "update PRODUCT set COSTPRICE = COSTPRICE + 1");
    Commit();
    // The search texts are still in their boxes, so repeating by mode has to give the same rows
    // although every product has just been changed.
    f.sortSearch();
    EXPECT_EQ(f.SearchInt, c.mode);
    EXPECT_EQ(Names(), c.rows);
    WaitTotals();
  }
}

TEST_F(InventorySetupTest, ColumnTitlesSortUpThenDownKeepingTheProduct) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  ASSERT_TRUE(f.LocateProduct(3));
  // The first click on a column sorts up and the second turns it round; a different column starts
  // going up again. Capitals sort before small letters, so "apple pie" comes after "Raisin". By
  // category the order is DRIED FRUIT, DRINKS, FRUIT, NUTS, OTHER.
  const struct {
    const char* field;
    QStringList rows;
    QString caption;
  } clicks[] = {
      {"PRODUCTNAME", {"Apple", "Cashew", "Cola", "Raisin", "apple pie"}, "Product Name"},
      {"PRODUCTNAME", {"apple pie", "Raisin", "Cola", "Cashew", "Apple"}, "Product Name"},
      {"CATEGORIE", {"Raisin", "Cola", "Apple", "Cashew", "apple pie"}, ""},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.field);
    f.DBGrid1TitleClick(Column(c.field));
    EXPECT_EQ(f.SearchInt, 13);
    // The mode of the search being sorted is kept apart from the sort's own mode, 13. It stays at
    // View All's 2 even when a sorted list is sorted again.
    EXPECT_EQ(f.forColumnSearchInt, 2);
    EXPECT_EQ(Names(), c.rows);
    EXPECT_EQ(f.CurrentProductID(), 3);
    if (!c.caption.isEmpty()) {
      EXPECT_EQ(f.laSortOrder->text(), "Grid Sorted by: " + c.caption);
    }
  }
}

// A column sort finds a product far down by reading only the rows near it; the rows above follow as the
// grid scrolls up, and together with those below they are the whole list in order, each row once.
TEST_F(InventorySetupTest, ASortedListOpensAtAProductFarDownAndReadsOnBothWays) {
  // With the five seeded products this makes 305, enough for a list that is read in stretches.
  for (int id = 101; id <= 400; ++id) Product(id, QString("Item %1").arg(id), "FRUIT");
  // Quantities repeat (runs of one key) and some are empty.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = iif(mod(PRODUCTID, 25) = 0, null, mod(PRODUCTID, 7)) "
                 "where PRODUCTID > 100");
  Commit();
  struct RKeyed {
    int id;
    QVariant qty;
  };
  QList<RKeyed> all;
  QSqlQuery q = ExecSql(Sql(), "select PRODUCTID, QUANTITY from PRODUCT");
  while (q.next()) all << RKeyed{q.value(0).toInt(), q.value(1)};
  // The expected order: empty keys first going up and last going down, the id in the key's direction.
  const auto expected = [&](bool descending) {
    QList<RKeyed> rows = all;
    std::sort(rows.begin(), rows.end(), [&](const RKeyed& a, const RKeyed& b) {
      // Ranks by empty first, then quantity, then id. Going down reverses the whole rank, so ids
      // also run downwards inside one quantity and the empty ones come last.
      const auto rank = [&](const RKeyed& r) {
        return std::make_tuple(r.qty.isNull() ? 0 : 1, r.qty.isNull() ? 0.0 : r.qty.toDouble(), r.id);
      };
      return descending ? rank(b) < rank(a) : rank(a) < rank(b);
    });
    QList<int> ids;
    for (const RKeyed& r : rows) ids << r.id;
    return ids;
  };
  TViewPForm& f = Shown();
  inventory::TInventoryRows& rows = f.Rows();
  const auto shownIds = [&] {
    QList<int> ids;
    for (int r = 0; r < rows.Count(); ++r) ids << rows.Value(r, "PRODUCTID").toInt();
    return ids;
  };
  // Quantities are the id modulo 7, so 253 has 1 and shares it with many others. 399 and 105 both
  // have 0 and are the highest and lowest ids with it, which puts them last in their run going up
  // and going down. Multiples of 25 are empty: 125 is the very last row going down, and 150 is the
  // second row going up.
  const struct {
    bool descending;
    int pid;
    const char* what;
  } cases[] = {
      {false, 253, "up, inside a run of one key"},  {true, 253, "down, inside a run of one key"},
      {false, 399, "up, the last of its run"},      {true, 105, "down, the last of its run"},
      {false, 375, "up, an empty key"},             {true, 375, "down, an empty key"},
      {true, 125, "down, the last empty key"},      {false, 150, "up, among the first rows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QList<int> order = expected(c.descending);
    inventory::RProductList list = inventory::ProductList({}, {});
    inventory::SortBy(list, "QUANTITY", !c.descending);
    // The result is the product's index among the rows read so far, not its place in the whole
    // list.
    const int row = rows.OpenAt(list, c.pid);
    ASSERT_GE(row, 0);
    EXPECT_EQ(rows.Value(row, "PRODUCTID").toInt(), c.pid);
    const int at = int(order.indexOf(c.pid));
    const QList<int> near = shownIds();
    // The rows read are one stretch of the list around the product, far fewer than the list.
    ASSERT_FALSE(near.isEmpty());
    // The product is at `at` in the full order and at `row` in the stretch, so the stretch must
    // begin at `at - row`. If it were at 75 and the stretch held it at row 20, the first row read
    // would be number 55.
    EXPECT_EQ(near, order.mid(at - row, near.size()));
    EXPECT_LT(near.size(), order.size() / 2);
    if (at - row > 0) EXPECT_FALSE(rows.AtStart());
    // The limit of ten pages turns a start that is never reached into a failed comparison instead
    // of an endless loop.
    for (int pages = 0; !rows.AtStart() && pages < 10; ++pages) rows.FetchAbove();
    while (rows.canFetchMore({})) rows.fetchMore({});
    EXPECT_EQ(shownIds(), order);
    // Reading to a row far down from a stretch reads the rows above it first.
    rows.OpenAt(list, c.pid);
    rows.FetchTo(100000);
    EXPECT_EQ(shownIds(), order);
  }
  // A product the list lacks is not found, and the list opens from the top.
  inventory::RProductList bySupplier = inventory::ProductList({"-1"}, {});
  inventory::SortBy(bySupplier, "QUANTITY", true);
  EXPECT_EQ(rows.OpenAt(bySupplier, 253), -1);
  EXPECT_TRUE(rows.AtStart());
  // The title click keeps a product far down current, with the rows near it read.
  f.ViewAllProducts();
  ASSERT_TRUE(f.LocateProduct(253));
  f.DBGrid1TitleClick(Column("QUANTITY"));
  EXPECT_EQ(f.CurrentProductID(), 253);
  EXPECT_FALSE(rows.AtStart());
  f.DBGrid1TitleClick(Column("QUANTITY"));
  EXPECT_EQ(f.CurrentProductID(), 253);
  // 305 is the full list, so a smaller count shows that two sorts kept the product current without
  // reading everything.
  EXPECT_LT(rows.Count(), 305);
  EXPECT_EQ(f.laSortOrder->text(), "Grid Sorted by: Main Store Qty");
}

TEST_F(InventorySetupTest, ResetColumnsRemovesTheLayoutFileAndTheOrderIsSaved) {
  TViewPForm& f = Shown();
  const QString file = QDir(Form->theApplocation).filePath("files/PGrid.ini");
  // Writes a layout file first, so that its absence afterwards is the work of the reset.
  Form->saveColums(file, f.DBGrid1);
  ASSERT_TRUE(QFile::exists(file));
  Dialogs->ExpectMessage("You need to reopen this window for the columns to reset");
  f.Resetcolumns1Click();
  EXPECT_FALSE(QFile::exists(file));
  // The index is set and the handler then called directly; the value read back through Form shows
  // that the choice was stored outside the screen.
  f.rgOrderBy->setCurrentIndex(1);
  f.rgOrderByClick();
  EXPECT_EQ(Form->ReadStockOrderBy(), 1);
}

// Runs the same set-up, but with the move to a private server that SetUp makes when
// ThroughServer() is true.
class InventorySetupServerTest : public InventorySetupTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(InventorySetupServerTest, MovingToACategoryThroughTheServer) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Select({3, 5});
  // Just part of the message is given, as in the question below; the text need not be complete to
  // match.
  Dialogs->ExpectMessage("Select the Category you will be transferring to");
  Dialogs->ExpectMessage("changed to :DRIED FRUIT Continue?", platform::mrYes);
  f.SetCategory();
  // Matches the name exactly as chosen, although the question showed it in capitals. The two rows
  // are products 3 and 5, which started in different categories.
  EXPECT_EQ(Db("select count(*) from PRODUCT where CATEGORIE = 'Dried fruit'").toInt(), 2);
  // A lost server: the write unit fails as a whole and says so to the screen, which tells the user.
  Server->Kill();
  EXPECT_ANY_THROW(inventory::SetProductsCategory({1, 2}, "Nuts", platform::Clock::Now()));
}

}  // namespace
