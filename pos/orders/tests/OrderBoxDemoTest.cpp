// The "Kitchen Order" tab on the demo store, worked with clicks and keys: a scanned product whose question
// is answered, a note typed for it, and the pictures of the tab and of the take-away choice at the till's
// smallest display.
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include "datamanager/DemoStore.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/DMUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/AnswerU.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/entry/tests/ModifierFixture.h"
#include "pos/orders/OrderGrid.h"
#include "pos/orders/TakeawayLocationU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyboardU.h"
#include "pos/sales/tests/TillFixture.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Builds a till over the demo store: data modules first, then a product with a question, then the
// forms and their hooks. The tests work the real form, while Dialogs answers the modal windows it
// opens.
class OrderBoxDemoTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    // The test later scans this same barcode, so the question must hang on whichever product the
    // demo store gave it.
    QSqlQuery p = ExecSql(Sql(), "select PRODUCTID from BARCODE where BARCODE = '6001000000011'");
    ASSERT_TRUE(p.next());
    Product = p.value(0).toInt();
    const qint64 question = modifiertest::AddQuestion(Sql(), "How do you like it?", Product);
    modifiertest::Link(Sql(), question, Product, 0, 1);
    modifiertest::AddOption(Sql(), question, {.name = "Extra hot", .retail = "5"});
    modifiertest::AddOption(Sql(), question, {.name = "Mild"});
    // The question and its two options are committed before the till starts, and a new transaction
    // is opened for the till to work in.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main, Cash, Home.Path("") + "/", Reg);
    QSqlQuery q = ExecSql(Sql(), "select USERID from USERS where FIRSTNAME = 'Casey'");
    ASSERT_TRUE(q.next());
    MainForm->The_UserID = MainForm->The_User_GrantAccess = q.value(0).toInt();
    Cash->SaleState.ClickFlag = true;
    Cash->gCurrency.TheSymbol = "R";
    InstallModifiers();
    InstallOrderBox();
  }
  void TearDown() override {
    // The hooks and the two global form pointers outlive a test, so they are cleared before the
    // objects behind them go. The cash form goes before the main form it was started with, and the
    // data modules go after both.
    TEntryHooks::Get_Modifiers = nullptr;
    TEntryHooks::Add_ModifierButton = nullptr;
    TEntryHooks::Add_To_Order_Box = nullptr;
    TEntryHooks::GetButtonKitchenLocation = nullptr;
    TModifierHooks::AdvGlowButton26Click = nullptr;
    TCashFormHooks::SelectTakeOut = nullptr;
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main.reset();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void ShowOn(QWidget& w, const QSize& size) {
    QScreen* screen = testsupport::TillScreen(size);
    // The display is chosen before showing, so that the window opens on it; the events then let
    // its layout settle.
    w.setScreen(screen);
    w.show();
    QApplication::processEvents();
  }

  int Product = 0;
  TApplicationDataModules Modules;
  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TMainForm> Main;
  std::unique_ptr<TCashForm> Cash;
};

TEST_F(OrderBoxDemoTest, AScannedProductWithItsAnswerAndANoteOnTheKitchenOrderTab) {
  const QSize small(1024, 768);
  Cash->setScreen(testsupport::TillScreen(small));
  Cash->setGeometry(testsupport::TillScreen(small)->availableGeometry());
  Cash->show();
  QApplication::processEvents();
  Cash->PageControl->setCurrentWidget(Cash->TabSheet14);

  // Queued before the Return key below, because the scan opens the question while that key is
  // being handled. Option 0 is "Extra hot", the first one added in SetUp.
  Dialogs->ExpectModal("TAnswerForm", [](platform::Form& f) {
    auto& answers = static_cast<TAnswerForm&>(f);
    answers.show();
    answers.OptionGridClick(0);
    return answers.ModalResult();
  });
  QTest::keyClicks(Cash->CodeEdit, "6001000000011");
  QTest::keyClick(Cash->CodeEdit, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(Cash->ProductsSold.size(), 1);

  // Tab 0 is the kitchen order tab, as the check against OrderTab further down confirms.
  QTest::mouseClick(Cash->RightPageControl->tabBar(), Qt::LeftButton, {},
                    Cash->RightPageControl->tabBar()->tabRect(0).center());
  TOrderGrid* box = Cash->Order_Box;
  // Selects the product's row, so that the note is placed under that product.
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualRect(box->model()->index(0, 1)).center());
  Dialogs->ExpectModal("TfrmKeyboard", [](platform::Form& f) {
    auto& keyboard = static_cast<TfrmKeyboard&>(f);
    // keyClicks adds to whatever the box holds, so it is emptied first.
    keyboard.Edit1->clear();
    QTest::keyClicks(keyboard.Edit1, "Sauce on the side");
    return int(platform::mrOk);
  });
  QTest::mouseClick(Cash->AdvGlowButton26, Qt::LeftButton);
  QApplication::processEvents();

  const orders::TOrderBox& rows = box->Box();
  // The later note goes directly below its product and pushes the earlier answer down: product in
  // row 0, note in row 1, answer in row 2.
  EXPECT_EQ(rows.Cell(0, orders::cPID), QString::number(Product));
  EXPECT_EQ(rows.Cell(1, orders::cDescription), "  # Sauce on the side");
  EXPECT_EQ(rows.Cell(2, orders::cDescription), "  # Extra hot");
  EXPECT_EQ(Cash->RightPageControl->currentWidget(), Cash->OrderTab);
  testsupport::Screenshot(*Cash, "kitchen-order-1024x768");
  EXPECT_TRUE(testsupport::Fits(*Cash));
}

TEST_F(OrderBoxDemoTest, TheTakeAwayChoiceFitsTheTillDisplays) {
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    // A new form for each display, so that nothing carries over from the size before.
    TfrmTakeOutLocation form(*Cash);
    ShowOn(form, size);
    // Nothing has been clicked yet, so this is the choice the till holds as soon as the form is
    // shown.
    EXPECT_EQ(Cash->TakeOut, "Sit In");
    EXPECT_TRUE(testsupport::Fits(form));
    if (size.width() == 1024) testsupport::Screenshot(form, "take-out-location-1024x768");
    form.close();
  }
}

}  // namespace
