// The tablet sale screen: its start-up, the menu's Save and New, a product whose questions ask nothing, and
// pictures of it on the tablet's displays.
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include "testsupport/LayoutCheck.h"
#include "warehouse/tablet/ModifiersU.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/tests/TabletOrderFixture.h"

namespace {

// Sells on a real tablet file through the form's own controls, then reads the outcome back from
// its widgets, its lists and the tables behind DM. SetUp fills the file first and builds the form
// on it. Start-up work happens in show(), so tests call that before selling. A message box a test
// provokes has to be announced to Dialogs before the call or click that raises it.
class PosFormTest : public tablettest::TabletDbTest {
protected:
  void SetUp() override {
    TabletDbTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 2), QTime(12, 0, 0)));
    DM.fUserName = "Ann Lee";
    DM.Exec("update YOURINFO set VAT = 15 where YOURKEY = 1");
    tablettest::AddProduct(DM, 1, "Cheese burger", "11.50", "4.00");
    tablettest::AddProduct(DM, 2, "Cola 330ml", "18.50", "9.00", {{"VATINC", "no"}});
    tablettest::AddProduct(DM, 3, "Biltong", "240.00", "120.00", {{"UNIT", "kg"}, {"SELPERKILOGRAM", "yes"}});
    DM.CommitWork();
    Form = std::make_unique<warehouse::TPosForm>(DM);
  }
  // The form holds on to DM, a base-class member that outlives it, and is destroyed while the
  // fixed clock still applies.
  void TearDown() override {
    Form.reset();
    platform::Clock::Reset();
  }
  void Sell(int pid, int qty = 1) {
    Form->Add_Product_To_Sale(pid, qty, -1, "", "Item", 1);
  }
  QStringList Invoice() const {
    QStringList texts;
    for (int i = 0; i < Form->InvoiceBox->count(); ++i) texts << Form->InvoiceBox->item(i)->text();
    return texts;
  }
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<warehouse::TPosForm> Form;
};

TEST_F(PosFormTest, ItOpensOnANewOrderWithoutAWord) {
  Form->show();
  EXPECT_EQ(Form->windowTitle(), "POS");
  EXPECT_TRUE(Form->NewTableFlag);
  EXPECT_EQ(Form->lbReference->text(), "NEW");
  EXPECT_EQ(Form->TotalEdit->text(), "0");
  EXPECT_EQ(Form->ServerName, "Tablet User");
  // The 15 is what SetUp wrote to YOURINFO, so this also shows that the company row was read.
  EXPECT_DOUBLE_EQ(Form->Per_Vat, 15);
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbMainMenu);
  EXPECT_FALSE(Form->mvMenu->isVisible());
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

// Uses a data module that was never connected, with a form of its own. The message is announced
// after the form is built and before show(), because it is show() that looks for the file, reports
// it and creates it.
TEST_F(PosFormTest, AMissingDatabaseFileIsSaidAndMade) {
  warehouse::TDM1 fresh;
  fresh.f_Applocation = Home.Path("Fresh/");
  QDir().mkpath(fresh.f_Applocation);
  warehouse::TPosForm form(fresh);
  Dialogs->ExpectMessage("Database file was not found: " + Home.Path("Fresh/QueltoPosData.sqlite"));
  form.show();
  EXPECT_TRUE(fresh.Connected());
  EXPECT_TRUE(QFileInfo::exists(Home.Path("Fresh/QueltoPosData.sqlite")));
}

TEST_F(PosFormTest, TheInvoiceTabAndTheTotalFollowTheOrder) {
  Form->show();
  Form->ServerTableNum = "T7";
  Form->Show_Reference();
  Sell(1, 2);
  Sell(2);
  EXPECT_EQ(Form->lbReference->text(), "Ref: T7");
  // Two burgers at 11.50 make 23.00, and one cola at 18.50 brings that to 41.50. The item count
  // adds quantities, 2 + 1 = 3, not lines, and lbInfo shows the price of the last product entered.
  EXPECT_EQ(Form->TotalEdit->text(), "41.50");
  EXPECT_EQ(Invoice(), Form->InvoiceList);
  EXPECT_EQ(Invoice().value(0), "Item Count:  3");
  EXPECT_EQ(Form->lbInfo->text(), "Price 18.50");
}

TEST_F(PosFormTest, SaveStoresTheOrderAndStartsANewOneNewDropsIt) {
  Form->show();
  Form->ServerTableNum = "T7";
  Sell(1, 2);
  Form->MenuImage->click();
  EXPECT_TRUE(Form->mvMenu->isVisible());
  Form->Image10->click();
  EXPECT_FALSE(Form->mvMenu->isVisible());
  // The table was empty, so the first saved order gets key 1. Later steps rely on that number.
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = 1 and QUANTITY = 2"), 1);
  EXPECT_TRUE(Form->NewTableFlag);
  EXPECT_TRUE(Form->ProductsSold.isEmpty());
  EXPECT_EQ(Form->TotalEdit->text(), "0");

  Form->ServerTableNum = "T8";
  Sell(2);
  Form->Image11->click();
  EXPECT_TRUE(Form->ProductsSold.isEmpty());
  // The one row is T7 from the save above; T8 never reached the table.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1) << "New drops what was not saved";

  // A save that cannot store the order leaves it on the screen to be saved again.
  DM.Exec("create trigger Fail before insert on OPENTABLETEMP begin select raise(abort, 'disk is full'); end");
  // Committed before the save is tried, so that a rollback of the failed save cannot take the
  // trigger away with it.
  DM.CommitWork();
  Form->ServerTableNum = "T9";
  Form->Show_Reference();
  Sell(1);
  Dialogs->ExpectMessage("disk is full");
  Form->Image10->click();
  EXPECT_EQ(Form->ProductsSold.size(), 1);
  EXPECT_EQ(Form->lbReference->text(), "Ref: T9");
  EXPECT_EQ(Form->TotalEdit->text(), "11.50");

  // A closed order is not saved, and the screen moves on to a new one.
  Form->ReopenT(false);
  // Loads the stored order 1 (T7) back onto the screen. It is marked closed only after that, so
  // the save has to notice the state in the table and not the one it loaded. The update needs no
  // where clause because T7 is the only row.
  Form->opentable_ID_Var = 1;
  Form->addArrayItemsToList(false);
  DM.Exec("update OPENTABLETEMP set COMMENT = 'closed'");
  DM.CommitWork();
  Dialogs->ExpectMessage("Transaction is closed and can not be edited");
  Form->Image10->click();
  EXPECT_TRUE(Form->NewTableFlag);
  EXPECT_FALSE(Form->TranClosedForEditing);
}

TEST_F(PosFormTest, AProductLinkedToAQuestionWithoutOptionsEntersItsLineAndAsksNothing) {
  Form->show();
  DM.Exec("insert into QPRODUCT (QID, QUESTION) values (1, 'Sauce?')");
  DM.Exec("insert into QPRODUCTLINK (QLID, QID, PID) values (1, 1, 1)");
  Form->ServerTableNum = "T1";
  Sell(1);
  EXPECT_EQ(Form->ProductsSold.size(), 1);
  // Either outcome will do: the question form was never created, or it exists but stays hidden.
  EXPECT_TRUE(Form->ModifiersForm == nullptr || !Form->ModifiersForm->isVisible());
}

TEST_F(PosFormTest, PicturesOfTheSaleScreenWithThreeLines) {
  Form->ServerTableNum = "Table 4";
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    // One form serves all three displays, so it is hidden, moved to the next screen and resized
    // before it is shown again.
    Form->hide();
    Form->setScreen(screen);
    Form->setGeometry(screen->availableGeometry());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->ServerTableNum = "Table 4";
    Form->Show_Reference();
    Sell(1, 2);
    Sell(2);
    Sell(3);
    // The order slides in over the buttons unless it is docked.
    if (!Form->InvoiceBox->isVisible()) Form->findChild<QPushButton*>("OpenItemsButton")->click();
    QTest::qWait(20);
    // Six rows are expected in every round, although each round sells the same three products
    // again. Lines left over from the previous display would raise the count.
    EXPECT_EQ(Form->InvoiceBox->count(), 6);
    EXPECT_TRUE(Form->InvoiceBox->isVisible());
    EXPECT_TRUE(testsupport::Fits(*Form));
    testsupport::Screenshot(*Form, "tablet-sale-" + testsupport::SizeName(size));
    Form->MenuImage->click();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*Form)) << "with the menu open";
    // The fit with the menu open is checked on every display, but only this size gets a picture of
    // it.
    if (size == QSize(1024, 768)) testsupport::Screenshot(*Form, "tablet-sale-menu-1024x768");
    Form->MenuImage->click();
    Form->findChild<QPushButton*>("OpenItemsButton")->click();
  }
}

}  // namespace
