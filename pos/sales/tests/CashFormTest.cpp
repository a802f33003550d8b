// The sales screen itself: showing a stored sale, closing only when allowed, its show-time reminder and
// the report templates it writes into a new folder.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include "platform/Registry.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/TillUserU.h"
#include "pos/sales/tests/SaleTestSupport.h"
#include "testsupport/TestEnv.h"

using saletest::Line;

namespace {

// Runs each test on the database fixture of SaleDbTest, with MainForm pointed at the test's Home
// folder and user 1 signed on. The base SetUp goes first and the base TearDown last.
class CashFormTest : public saletest::SaleDbTest {
protected:
  void SetUp() override {
    SaleDbTest::SetUp();
    MainForm->theApplocation = Home.Path("") + "/";
    MainForm->The_UserID = 1;
  }
  void TearDown() override {
    // The hook is static, so one left behind by a test would still be set for the next.
    TCashFormHooks::BuiltInReport = nullptr;
    SaleDbTest::TearDown();
  }
  // FreeOnClose is turned off because the unique_ptr owns the form; a form that also freed itself
  // on closing would be deleted twice. The decimal point keeps the comma reminder out of tests
  // that do not expect it, and FormCreate is called by hand once both are set.
  std::unique_ptr<TCashForm> NewForm() {
    auto form = std::make_unique<TCashForm>();
    form->DecimalSeparator = '.';
    form->FreeOnClose = false;
    form->FormCreate();
    return form;
  }
};

// Stores a sale through Store and loads it into a fresh form, which is given only the settings and
// the sale's number. The visible grid is then compared cell by cell with the text grid in Display.
TEST_F(CashFormTest, ShowsAStoredSaleLoadedFromTheDatabase) {
  ExecSql(Main(), "update or insert into USERS (USERID, FIRSTNAME) values (1, 'Thandi') matching (USERID)");
  AddLines({Line(11, "Apple", 2, 10), Line(12, "Bread", 1, 25.5), Line(13, "Cheese", 3, 7.25)});
  ASSERT_TRUE(Store.addProduct(true, false));
  const int id = Sale.opentable_ID_Var;

  auto form = NewForm();
  form->Settings = Sale.Settings;
  form->resize(1280, 800);
  form->show();
  form->ReopenT(false);
  form->opentable_ID_Var = id;
  form->addArrayItemsToList(false);
  QApplication::processEvents();

  ASSERT_EQ(form->ProductsSold.size(), 3);
  const TGridText& grid = form->Display.BarcodeGrid;
  ASSERT_EQ(form->BarcodeGrid->rowCount(), grid.RowCount());
  ASSERT_EQ(form->BarcodeGrid->columnCount(), grid.ColCount());
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.Cells[r].size(); ++c) {
      const QTableWidgetItem* item = form->BarcodeGrid->item(r, c);
      // A cell without an item counts as empty text, so the widget may leave blank cells unset.
      EXPECT_EQ(item ? item->text() : QString(), grid.Cells[r][c]) << r << "," << c;
    }
  QStringList names;
  for (int r = 0; r < form->BarcodeGrid->rowCount(); ++r)
    for (int c = 0; c < form->BarcodeGrid->columnCount(); ++c)
      if (const QTableWidgetItem* item = form->BarcodeGrid->item(r, c)) names << item->text();
  for (const char* name : {"Apple", "Bread", "Cheese"}) EXPECT_TRUE(names.join('|').contains(name)) << name;
  // 2 x 10 + 1 x 25.50 + 3 x 7.25 = 20 + 25.50 + 21.75 = 67.25.
  EXPECT_EQ(form->ToTalEdit->text(), "67.25");
  EXPECT_EQ(form->CountLabel->text(), form->Display.CountLabel);
  EXPECT_EQ(form->BTN_Label->text(), QString::number(id));
  EXPECT_EQ(form->UserLabel->text(), "Thandi");
  const QString png = testsupport::ScreenshotFolder() + "/sales-screen-stored-sale.png";
  ASSERT_TRUE(form->grab().save(png));
  EXPECT_GT(QFile(png).size(), 0);
  // Without this flag close() is refused, as the next test shows.
  form->SaleState.fCanClose = true;
  form->close();
}

// The same close() is tried twice, and only the flag differs between the tries. The refused one
// must leave the window visible and Reg_isopen true; the accepted one must clear both static
// flags.
TEST_F(CashFormTest, ClosesOnlyWhenALifecycleRoutineAllowsIt) {
  auto form = NewForm();
  form->show();
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(TCashForm::Reg_isopen);
  form->SaleState.fCanClose = true;
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(TCashForm::Reg_isopen);
  EXPECT_FALSE(TCashForm::CashFormVis);
}

TEST_F(CashFormTest, DecimalCommaBringsTheReminderOnEveryShow) {
  auto form = NewForm();
  form->DecimalSeparator = ',';
  // Set up before the first show, because the reminder comes up while show() runs. Two shows need
  // two expected messages; hide() is used between them since close() would be refused at that
  // point.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Friendly reminder, your currency decimal seperator is set to ,");
  dialogs->ExpectMessage("Friendly reminder, your currency decimal seperator is set to ,");
  form->show();
  form->hide();
  form->show();
  form->SaleState.fCanClose = true;
  form->close();
}

TEST_F(CashFormTest, ReportTemplatesGoOnlyIntoAFolderMadeHere) {
  // Returns a marker text for whatever template is asked for, so the test needs no real report
  // files.
  TCashFormHooks::BuiltInReport = [](const QString& name) { return ("built-in " + name).toUtf8(); };
  // The returned form is dropped at once: creating it is enough to write the templates, and it
  // need not be shown.
  NewForm();
  EXPECT_TRUE(QFile::exists(Home.Path("reports/slip/CashSlip.fr3")));
  EXPECT_TRUE(QFile::exists(Home.Path("reports/kitchenOrder/KitchenOrder.fr3")));

  // An existing reports folder is the shop's: a missing slip template is not put back.
  QFile::remove(Home.Path("reports/slip/CashSlip.fr3"));
  NewForm();
  EXPECT_FALSE(QFile::exists(Home.Path("reports/slip/CashSlip.fr3")));
}

// A sale that has not been stored has no number yet, so the id is 0 and the label reads "NEW" in
// its place.
TEST_F(CashFormTest, NewSaleShowsNewAndStartsTheLock) {
  auto form = NewForm();
  form->New_T(true, QString());
  EXPECT_EQ(form->BTN_Label->text(), "NEW");
  EXPECT_EQ(form->opentable_ID_Var, 0);
  EXPECT_TRUE(form->tmLock->isActive());
  EXPECT_EQ(form->Tipe_Label->text(), "Scan items for new sale");
}

// The added constraint lets a quantity of 2 through and refuses 99, so storing fails on the second
// line. After that no header row may remain in OPENTABLETEMP, and the form must still hold both
// lines and its UpdateTableFlag, so that the cashier can try again.
TEST_F(CashFormTest, NewCommandStoresTheSaleAndKeepsOneThatCouldNotBeStored) {
  Ddl("alter table SOLDLINKSTEMP add constraint CK_TEST_QTY check (QUANTITY < 50)");
  auto form = NewForm();
  form->Env.CheckAccess = [](int) { return true; };
  form->SaleState.ClickFlag = true;
  form->New_T(true, QString());
  form->ProductsSold << Line(11, "Apple", 2, 10) << Line(13, "Cheese", 99, 7.25);
  form->UpdateTableFlag = true;
  form->ShowSale();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Sold links was not updated");
    form->BitBtn604Click();
  }
  EXPECT_EQ(form->ProductsSold.size(), 2);
  EXPECT_TRUE(form->UpdateTableFlag);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 0);

  // With 3 in place of 99 the same sale passes the constraint. The second click stores one header
  // and two links, and the form moves on to an empty new sale.
  form->ProductsSold[1].Q_Array = 3;
  form->BitBtn604Click();
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 2);
  EXPECT_TRUE(form->ProductsSold.isEmpty());
  EXPECT_EQ(form->opentable_ID_Var, 0);
  EXPECT_EQ(form->BTN_Label->text(), "NEW");
}

// Another till opens the T-number while the cashier types it for a new sale: the sale is refused, and
// the message names the T-number as it is stored and shown.
TEST_F(CashFormTest, NewSaleOnAnOpenTNumberNamesItAsStored) {
  auto form = NewForm();
  form->SaleState.ClickFlag = true;
  form->New_T(true, QString());
  MainForm->Ask_Flag = true;
  platform::Registry().WriteBool("CDraw", "TillUserCheckPass", false);
  testsupport::ScopedDialogs dialogs;
  dialogs
      ->ExpectModal("TfrmTillUser",
                    [this](platform::Form& f) {
                      auto& d = static_cast<TfrmTillUser&>(f);
                      // Typed with a leading space and in lower case, while the message must say
                      // T7, the form in which the number is stored.
                      d.edtTNumber->setText(" t7");
                      // OK is clicked before the other connection stores T7, so the number is
                      // still free at that moment and taken by the time BitBtn604Click goes on.
                      d.btnOk->click();
                      QSqlDatabase other = Reader->Db();
                      other.transaction();
                      ExecSql(other, "insert into OPENTABLETEMP (OPENTABLEID, TABLENUMBER, COMMENT) values (90, 'T7', "
                                     "'open')");
                      // The row has to be committed before the dialog returns; until then other
                      // transactions would not see it.
                      other.commit();
                      return d.ModalResult();
                    })
      .ExpectMessage("Table T7 already OPEN");
  form->BitBtn604Click();
  // Compares the whole list of messages, so an additional message would fail the test as well.
  EXPECT_EQ(dialogs->Messages(), QStringList{"Table T7 already OPEN"});
}

}  // namespace
