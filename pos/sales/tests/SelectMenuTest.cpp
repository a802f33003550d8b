// The till's back-office menu opened from the till home menu on a real store database, the "please wait"
// box and the progress window.
#include <QtGui/QScreen>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "pos/core/GlowButton.h"
#include "pos/sales/InfoU.h"
#include "pos/sales/SelectMenuU.h"
#include "pos/sales/SelectU.h"
#include "pos/sales/WaitFormU.h"
#include "pos/sales/tests/TillFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

// The manager holds a list of rights and the cashier an empty one; the code typed in the tests
// below is the manager's, "5555".
constexpr int kManager = 20, kCashier = 21;

class SelectMenuTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    // The users are committed in a transaction of their own and a new one is begun, so the till
    // starts on stored rows with a transaction already open.
    Db->MainTransaction.StartTransaction();
    tillfixture::AddTillUser(Db->QueltoDBConnection.Db(), {kManager, "Mo", "5555", {5, 6, 8, 9, 20, 21, 32, 39}, true});
    tillfixture::AddTillUser(Db->QueltoDBConnection.Db(), {kCashier, "Cy", "6666", {}, true});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main, Cash, Home.Path("") + "/", Reg);
    InstallSelectForm();
    Home_ = std::make_unique<TSelectForm>();
    Home_->show();
  }
  void TearDown() override {
    // Teardown runs backwards through SetUp: the home menu goes first, then the links and hook it
    // used. Each global form pointer is nulled before its owner is reset, so no global is left
    // pointing at a destroyed form. The database fixture goes last because the forms were built on
    // top of it.
    Home_.reset();
    SelectLinks = {};
    TCashFormHooks::ShowSelectForm = nullptr;
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main.reset();
    StoreDbTest::TearDown();
  }
  // Opens the menu from the till home menu and lets `work` use it while it shows.
  void WithMenu(const std::function<void(TMenuForm&)>& work) {
    // The expectation must be registered before MenuClick, which opens the menu modally. The
    // handler then plays the user, and its mrCancel result ends the menu, so WithMenu returns only
    // after `work` has run. The cast relies on the class name given here.
    Dialogs->ExpectModal("TMenuForm", [&](platform::Form& f) {
      auto& menu = static_cast<TMenuForm&>(f);
      menu.show();
      work(menu);
      return platform::mrCancel;
    });
    Home_->MenuClick();
  }
  static QString NotAvailable(const QString& screen) { return TMainForm::ScreenNotAvailableText(screen); }

  platform::Registry Reg;
  std::unique_ptr<TMainForm> Main;
  std::unique_ptr<TCashForm> Cash;
  std::unique_ptr<TSelectForm> Home_;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(SelectMenuTest, DigitsFollowTheMenusOwnNumbering) {
  const struct {
    int key;  // Windows virtual key code
    const char* screen;
    const char* form = nullptr;  // the window it opens, when it is part of this version
  } cases[] = {
      {49, "Items sold", "TAnalizeProductForm"},  {98, "Invoices", "TOpenTForm"}, {51, "Cashup", "TCashOffForm"}, {100, "Pay Staff"},
      {53, "Back Office", "TPeticashTableForm"},
      {54, "Clients", "clients::TViewClientF"}, {57, "Graphs", "TGraphForm"},
  };
  // Codes 49 to 57 are the digits 1 to 9 on the main row and 97 to 105 the same digits on the
  // numeric pad, so 49 is "1" and 98 is "2". The table mixes both ranges to cover either keypad.
  // "Pay Staff" leaves `form` null and so takes the message branch.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    WithMenu([&](TMenuForm& menu) {
      if (c.form) {
        // The menu clears the user before it shows: the manager's code authorises.
        Dialogs->ExpectInput("User Code", QString("5555"));
        Dialogs->ExpectModal(c.form, [](platform::Form&) { return platform::mrCancel; });
      } else {
        // A screen this version does not have is said at once, before any code is asked.
        Dialogs->ExpectMessage(NotAvailable(c.screen));
      }
      menu.FormKeyDown(c.key);
      EXPECT_EQ(menu.isVisible(), c.form == nullptr) << "the menu makes way for a screen that opens";
    });
    // Checked once the menu has closed; with the user back at zero, each pass of the loop has to
    // enter the code again.
    EXPECT_EQ(MainForm->The_UserID, 0) << "the till home menu forgets the authoriser";
  }
  // One number per entry; "7. Inventory" and the key 7 open the inventory.
  MainForm->Frames = "no";
  WithMenu([&](TMenuForm& menu) {
    QStringList captions;
    for (TAdvGlowButton* b : {menu.Sold_B, menu.Invoices_B, menu.Cashup_B, menu.PayStaff_B, menu.BackOffice_B,
                              menu.Clients_B, menu.Stock_B, menu.Graphs_B})
      captions << b->text();
    EXPECT_EQ(captions, (QStringList{"1. Items Sold", "2. Find Invoice", "3. Cashup", "4. Pay Staff", "5. Back Office",
                                     "6. Clients", "7. Inventory", "9. Graphs"}));
    EXPECT_FALSE(menu.SpeedButton8->isEnabled());
    menu.FormKeyDown(56);  // framing off: nothing
    Dialogs->ExpectInput("User Code", QString("5555"));
    menu.Stock_B->click();
    EXPECT_FALSE(menu.isVisible());
  });
  // The inventory is not scripted as a modal window, so it is looked up by class name among the
  // top-level widgets after the menu has closed, and closed here so that it does not stay open for
  // later tests.
  bool inventory = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("TViewPForm") && w->isVisible()) {
      inventory = true;
      w->close();
    }
  EXPECT_TRUE(inventory) << "the inventory opened";
}

TEST_F(SelectMenuTest, ARefusedRightLeavesTheMenuOpenAndStockLowKeepsIt) {
  WithMenu([&](TMenuForm& menu) {
    // An empty optional stands for a code prompt that yields no code; key 105 is the numeric pad's
    // 9, the graphs entry.
    Dialogs->ExpectInput("User Code", std::nullopt);
    menu.FormKeyDown(105);
    EXPECT_TRUE(menu.isVisible());
    Dialogs->ExpectModal("TStockLowForm", [](platform::Form&) { return platform::mrCancel; });
    menu.StockLow_B->click();
    EXPECT_TRUE(menu.isVisible());
    // The framing entry is enabled in framing mode and opens nothing.
    MainForm->Frames = "yes";
    // Frames changed while the menu was already showing, so it is hidden and shown again before
    // the entry's state is checked.
    menu.hide();
    menu.show();
    EXPECT_TRUE(menu.SpeedButton8->isEnabled());
    menu.FormKeyDown(56);
    QTest::keyClick(&menu, Qt::Key_Escape);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_FALSE(menu.KeyPreview());
  });
}

TEST_F(SelectMenuTest, PictureOfTheMenu) {
  TMenuForm menu(Home_.get());
  menu.show();
  QApplication::processEvents();
  ASSERT_TRUE(menu.grab().save(testsupport::ScreenshotFolder() + "/menuform.png"));
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    // An assertion rather than an expectation, since the lines below dereference the screen.
    ASSERT_NE(screen, nullptr);
    menu.hide();
    menu.setScreen(screen);
    // Subtracting half the size centres the menu: one of 400 by 300 on an area centred at (512,
    // 384) moves to (312, 234).
    menu.move(screen->availableGeometry().center() - QPoint(menu.width() / 2, menu.height() / 2));
    menu.show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(menu));
  }
}

// ---- the "please wait" box and the progress window ----

class InfoFormTest : public ::testing::Test {
protected:
  TInfo_Form Box;
};

TEST_F(InfoFormTest, TheJobsCompletionClosesItWithItsOutcome) {
  // The same box serves both passes, success first, so the second shows that a failure replaces an
  // earlier success.
  for (bool outcome : {true, false}) {
    Box.lbUserInfo->setText("...Process Loyalty");
    // Queued before ExecModal because that call blocks; the timer fires inside its event loop.
    // Capturing `outcome` by reference is sound as the wait ends within the same pass.
    QTimer::singleShot(20, &Box, [&] { Box.Finish(outcome); });
    Box.ExecModal();
    EXPECT_EQ(Box.fTran_WasSuccess, outcome);
  }
}

TEST_F(InfoFormTest, ItClosesItselfAfterTheTimeOutAsAFailure) {
  // Shortened so the test waits 50 milliseconds; nothing calls Finish, leaving the timer as the
  // only way out.
  Box.TimeOutTimer->setInterval(50);
  // A success left by the last wait does not carry over.
  Box.fTran_WasSuccess = true;
  Box.ExecModal();
  EXPECT_FALSE(Box.fTran_WasSuccess);
  EXPECT_FALSE(Box.isVisible());
}

TEST_F(InfoFormTest, AskingToCloseWarnsUntilTheMessageIsDoubleClicked) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(TInfo_Form::kWaitWarning);
  // The first close is refused with the one scripted warning, the double click on the label lifts
  // the refusal, and the second close ends the wait. Without a call to Finish the outcome stays a
  // failure.
  QTimer::singleShot(20, &Box, [&] {
    Box.close();
    EXPECT_TRUE(Box.isVisible());
    QTest::mouseDClick(Box.lbUserInfo, Qt::LeftButton);
    Box.close();
  });
  Box.ExecModal();
  EXPECT_FALSE(Box.isVisible());
  EXPECT_FALSE(Box.fTran_WasSuccess);
}

TEST(WaitForm, CancelClosesItAndStopsTheWork) {
  TWait_Form wait;
  EXPECT_EQ(wait.windowTitle(), "Extracting Information...");
  EXPECT_EQ(wait.ProgressBar1->maximum(), 700);
  wait.show();
  // The return value tells the working loop whether to carry on: true at step 3 of 10, false at
  // step 4 once the button has been clicked.
  EXPECT_TRUE(wait.Progress(3, 10));
  EXPECT_EQ(wait.ProgressBar1->value(), 3);
  wait.BitBtn1->click();
  EXPECT_FALSE(wait.isVisible());
  EXPECT_FALSE(wait.Progress(4, 10));
}

}  // namespace
