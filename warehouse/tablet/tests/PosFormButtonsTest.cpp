// The button area of the tablet sale screen: presses through the widgets reach the open order, the edit
// panel and the product tab work through their controls, and every page fits the tablet's displays.
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include "platform/IniFile.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "warehouse/tablet/KitchenPanel.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/PosFormUButtons.h"
#include "warehouse/tablet/tests/TabletDbFixture.h"

namespace {

using namespace tablettest;
using warehouse::TButtonTab;

// Gives a test an open tablet file with two products and a sale form built over it. SetUp leaves
// the form hidden, so a test can still change its settings before calling Show, as the reference
// dialog test does.
class PosButtonsTest : public TabletDbTest {
protected:
  // The base opens the data first because the product inserts and the form both use DM. Only
  // product 1 gets a barcode, CAP01, which the first test looks for on the sold line. With
  // AskUserRef off, presses take a reference by themselves instead of opening a dialog.
  void SetUp() override {
    TabletDbTest::SetUp();
    Product(1, "Cappuccino", "28.50", "Coffee");
    Product(2, "Croissant", "19.00", "Bakery");
    DM.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'CAP01')");
    DM.CommitWork();
    Form = std::make_unique<warehouse::TPosForm>(DM);
    Form->AskUserRef = false;
    Form->SelectPage = 1;
    Form->g_ButtonEdit = false;
  }
  // The null check covers a SetUp that stopped before the form was made.
  void TearDown() override {
    if (Form) Form->hide();
    Form.reset();
  }
  // The name fills both the product name and the description, and the id makes the GUID, so id 1
  // becomes {P1}. Nothing is committed here; SetUp does that after its last insert.
  void Product(int id, const QString& name, const QString& retail, const QString& category) {
    DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, COSTPRICE, UNIT, VATINC, "
            "SELPERKILOGRAM, CATEGORIE, GUID, ONHOLD, QUANTITY) values (?, ?, ?, ?, '10', 'unit', 'yes', 'no', ?, ?, 'no', 20)",
            {id, name, name, retail, category, "{P" + QString::number(id) + "}"});
  }
  // Hiding first makes a repeated call a real show again, which the edit test needs for its
  // reopening. The ASSERTs leave this helper alone, so the calling test carries on after a failure
  // here.
  void Show(const QSize& size = {1024, 768}) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    Form->hide();
    Form->setScreen(screen);
    Form->setGeometry(screen->availableGeometry());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QTest::qWait(20);
  }
  warehouse::TPosFormButtons& B() { return Form->Buttons(); }
  // This only updates, so the row must already exist; a name or page without a row changes nothing
  // and reports nothing. Leaving out the product writes PRODUCTID 0.
  void SetRow(const QString& name, int page, const QString& caption, const QVariant& product = 0) {
    DM.Exec("update BUTTONS set CAPTION = ?, VISIBLE = 'true', PRODUCTID = ? where NAME = ? and PAGE = ?",
            {caption, product, name, page});
    DM.CommitWork();
  }
  // Menu page 1 with demo categories, item page 1 with the demo products and 63 more.
  void DemoPages() {
    // The BitBtn updates below need the rows this press creates. It also uses up a reference,
    // which counts in tests that check the number.
    B().Select[0]->click();  // makes item page 1
    const QStringList categories{"Coffee", "Tea", "Pastries", "Breakfast", "Sandwiches", "Cold Drinks",
                                 "Desserts", "Specials of the Day", "Kids", "Extras"};
    for (int i = 0; i < categories.size(); ++i) SetRow(QStringLiteral("Select%1").arg(i + 1), 1, categories[i]);
    SetRow("BitBtn1", 1, "CAPPUCCINO", 1);
    SetRow("BitBtn2", 1, "CROISSANT", 2);
    // 3 to 65 is 63 buttons, and with the two products above that fills the page's 65.
    for (int i = 3; i <= 65; ++i) SetRow(QStringLiteral("BitBtn%1").arg(i), 1, QStringLiteral("Item %1 Large").arg(i));
    // Ends on the menu, so a test that wants the item buttons has to press Select[0] again.
    B().Pages.HomeImageClick();
  }

  // Declared before Form, so it is destroyed after it: members go in reverse order.
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<warehouse::TPosForm> Form;
};

TEST_F(PosButtonsTest, SellingAProductFromAButtonAndFromTheListAddsTheSameLine) {
  Show();
  ASSERT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and NAME like 'Select%'"), 24) << "menu made at show";
  DemoPages();
  B().Select[0]->click();
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbItems);
  B().BitBtn[0]->click();
  ASSERT_EQ(Form->ProductsSold.size(), 1);
  // A copy, because NewT empties ProductsSold below and a reference into it would be left
  // dangling.
  const warehouse::RProductDetails fromButton = Form->ProductsSold[0];
  EXPECT_EQ(fromButton.PID_Array, 1);
  EXPECT_EQ(fromButton.Q_Array, 1);
  // DemoPages pressed Select[0] once, then this test pressed Select[0] and BitBtn[0], which gives
  // 1, 2, 3.
  EXPECT_EQ(Form->ServerTableNum, "3") << "each of the three presses took the next reference";

  Form->NewT(false);
  ASSERT_TRUE(Form->ProductsSold.isEmpty());
  Form->Image4->click();
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbProductDetails);
  EXPECT_EQ(B().tConrolProducts->currentWidget(), B().TabItem10);
  ASSERT_EQ(B().ListView3->count(), 2);
  // The list's order is not assumed: the item's user data holds the product id, and with exactly
  // two entries product 1 is in row 0 or else in row 1.
  int row = B().ListView3->item(0)->data(Qt::UserRole).toInt() == 1 ? 0 : 1;
  B().Products.ListView3ItemClick(row);
  EXPECT_EQ(B().ListView3->item(row)->checkState(), Qt::Checked);
  B().Image18->click();
  ASSERT_EQ(Form->ProductsSold.size(), 1);
  const warehouse::RProductDetails& fromList = Form->ProductsSold[0];
  EXPECT_EQ(fromList.PID_Array, fromButton.PID_Array);
  EXPECT_EQ(fromList.P_NameArray, fromButton.P_NameArray);
  EXPECT_EQ(fromList.Q_Array, fromButton.Q_Array);
  EXPECT_EQ(fromList.P_RealRetail, fromButton.P_RealRetail);
  // Checked against the literal as well, since comparing the two lines alone would also pass if
  // both codes were empty.
  EXPECT_EQ(fromList.P_SCode, "CAP01");
  EXPECT_EQ(fromList.P_SCode, fromButton.P_SCode);
  EXPECT_EQ(fromList.P_CatArray, fromButton.P_CatArray);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(PosButtonsTest, TheEditPanelRenamesThroughItsNameBoxAndHidesTheSale) {
  Show();
  DemoPages();
  B().EnableButtonEdit->click();
  EXPECT_TRUE(B().EditButtonPanel->isVisible());
  EXPECT_EQ(Form->TotalEdit->text(), "Setup");
  EXPECT_FALSE(Form->PayImage->isVisible());
  EXPECT_TRUE(B().CloseButtonEdit->isVisible());
  B().Select[0]->click();
  B().BitBtn[1]->click();
  EXPECT_TRUE(Form->ProductsSold.isEmpty()) << "a press while editing selects";
  EXPECT_EQ(B().btNameEdit->text(), "CROISSANT");
  B().btNameEdit->setText("Butter Croissant");
  // Setting the text from code does not count as an edit by the user; the Return key is what
  // stores the name. The row and the button's tooltip are then checked separately.
  QTest::keyClick(B().btNameEdit, Qt::Key_Return);
  EXPECT_EQ(DM.Scalar("select CAPTION from BUTTONS where NAME = 'BitBtn2' and PAGE = 1").toString(), "Butter Croissant");
  EXPECT_EQ(B().BitBtn[1]->toolTip(), "Butter Croissant");
  B().CloseButtonEdit->click();
  EXPECT_FALSE(B().EditButtonPanel->isVisible());
  EXPECT_TRUE(Form->PayImage->isVisible());
  EXPECT_EQ(Form->TotalEdit->text(), "0.00");
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbMainMenu);

  // Closed while editing, the screen opens selling again from the warehouse app.
  B().EnableButtonEdit->click();
  Form->hide();
  // Only the form's flag is cleared by hand. Show has to bring the panel, the pay image, ClickFlag
  // and the flag in Pages back in line with it.
  Form->g_ButtonEdit = false;
  Show();
  EXPECT_FALSE(B().EditButtonPanel->isVisible());
  EXPECT_TRUE(Form->PayImage->isVisible());
  EXPECT_TRUE(Form->ClickFlag);
  EXPECT_FALSE(B().Pages.g_ButtonEdit);
}

TEST_F(PosButtonsTest, PanelModesAreReadAtShowAndSwitchedFromTheMenu) {
  Show();
  EXPECT_EQ(B().fmodeMenu, 3);
  EXPECT_EQ(Form->mvMenu->width(), 210);
  B().Image8->click();
  B().Image9->click();
  const platform::IniFile ini(DM.f_Applocation + "settings.ini");
  EXPECT_EQ(ini.ReadString("Menu", "MenuMode", ""), "1");
  EXPECT_EQ(ini.ReadString("Menu", "ItemMode", ""), "1");
  EXPECT_TRUE(B().mvItems->isVisible()) << "the order docked beside the buttons";
  EXPECT_EQ(B().mvItems->width(), 250);
  EXPECT_FALSE(B().OpenItemsButton->isVisible());
  // A second press undoes the first, so the kitchen panel's switch below starts from the undocked
  // state and its first press stores 1 again.
  B().Image9->click();
  EXPECT_FALSE(B().mvItems->isVisible());
  EXPECT_TRUE(B().OpenItemsButton->isVisible());
  // The kitchen panel's switch changes the same mode.
  Form->KitchenPanel->Image14->click();
  // A new IniFile reads the file as it is now, whatever the earlier object may have kept.
  EXPECT_EQ(platform::IniFile(DM.f_Applocation + "settings.ini").ReadString("Menu", "ItemMode", ""), "1");
  EXPECT_TRUE(B().mvItems->isVisible());
  Form->KitchenPanel->Image14->click();
  EXPECT_FALSE(B().mvItems->isVisible());
  // The title can only be read while the dialog is open, so the handler records it here. If the
  // dialog never opens, this stays false and the check below fails.
  bool listShown = false;
  Dialogs->ExpectModal("warehouse::TReOpenTabel", [&](platform::Form& form) {
    listShown = form.windowTitle() == "Re-Open";
    return platform::mrCancel;
  });
  B().Image12->click();
  EXPECT_TRUE(listShown) << "Open shows the re-open list";
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbMainMenu);
}

TEST_F(PosButtonsTest, ANoteButtonAddsNoLineAndHomeLeadsBackToTheFirstMenuPage) {
  Show();
  DemoPages();
  B().Select[0]->click();
  DM.Exec("update BUTTONS set LISTPRICE = 'false', CAPTION = 'No ice' where NAME = 'BitBtn3' and PAGE = 1");
  DM.CommitWork();
  // The caption and LISTPRICE were changed in the table while the item page was open, so the page
  // is opened again before the note button is pressed.
  B().Select[0]->click();
  B().BitBtn[2]->click();
  EXPECT_TRUE(Form->ProductsSold.isEmpty());
  EXPECT_EQ(Form->KitchenPanel->Kitchen.Order_Box.Cell(warehouse::ocDesc, 0), "  # No ice") << "the note goes to the kitchen ticket";
  Form->MenuImage->click();
  B().HomeImage->click();
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbMainMenu);
  EXPECT_FALSE(Form->mvMenu->isVisible());
  EXPECT_EQ(B().Pages.SelectPage, 1);
}

TEST_F(PosButtonsTest, PicturesOfTheButtonPagesTheEditPanelAndTheProductEditor) {
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    const QString at = testsupport::SizeName(size);
    SCOPED_TRACE(at.toStdString());
    // Without rows, each size starts like a new tablet: Show makes the menu and DemoPages the item
    // page.
    DM.Exec("delete from BUTTONS");
    DM.CommitWork();
    // The new form is built before the assignment destroys the old one, so both share DM for a
    // moment. SetUp's settings do not carry over, hence AskUserRef again.
    Form = std::make_unique<warehouse::TPosForm>(DM);
    Form->AskUserRef = false;
    Show(size);
    DemoPages();
    EXPECT_TRUE(testsupport::Fits(*Form)) << "menu";
    testsupport::Screenshot(*Form, "tablet-buttons-menu-" + at);

    B().Select[0]->click();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*Form)) << "items";
    testsupport::Screenshot(*Form, "tablet-buttons-items-" + at);
    for (QPushButton* b : B().BitBtn) {
      ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
      B().ItemScroll->ensureWidgetVisible(b);
      QCoreApplication::processEvents();
      // The button's rectangle in viewport coordinates. It must lie wholly inside, so a button
      // wider than the viewport fails even after scrolling.
      const QRect inView(b->mapTo(B().ItemScroll->viewport(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(B().ItemScroll->viewport()->rect().contains(inView)) << b->objectName().toStdString();
    }
    // The loop ends at the last button; back to the top for the edit panel's picture.
    B().ItemScroll->verticalScrollBar()->setValue(0);

    B().EnableButtonEdit->click();
    B().BitBtn[1]->click();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*Form)) << "edit panel";
    testsupport::Screenshot(*Form, "tablet-button-editor-" + at);

    Form->Image4->click();
    B().Products.ListView3ItemClick(0);
    B().SpeedButton12->click();
    QTest::qWait(20);
    EXPECT_EQ(B().tConrolProducts->currentWidget(), B().TabItem7);
    EXPECT_FALSE(B().edtProduct->text().isEmpty());
    EXPECT_TRUE(testsupport::Fits(*Form)) << "product editor";
    testsupport::Screenshot(*Form, "tablet-product-editor-" + at);
    B().CloseButtonEdit->click();
    Form->hide();
  }
}

TEST_F(PosButtonsTest, WhenAskingThePressWaitsForTheReferenceDialog) {
  Form->AskUserRef = true;
  Show();
  // The empty answer stands for a cancelled dialog: the press is dropped and the menu stays.
  Dialogs->ExpectInput("Tabel Number", std::nullopt);
  B().Select[0]->click();
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbMainMenu) << "no reference, no press";
  Dialogs->ExpectInput("Reference", QString("Table 9"));
  // One press is enough here: once answered, it stores the reference, updates the label and goes
  // on to open the items.
  B().Select[0]->click();
  EXPECT_EQ(Form->ServerTableNum, "Table 9");
  EXPECT_EQ(Form->lbReference->text(), "Ref: Table 9");
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbItems);
}

TEST_F(PosButtonsTest, TheProductEditorSavesWhatIsTypedAndLinksItToTheSelectedButton) {
  Show();
  DemoPages();
  B().EnableButtonEdit->click();
  B().Select[0]->click();
  // The array counts from 0 and the names from 1, so index 2 is BitBtn3. This selection has to
  // last through the editor, because the link at the end is written to it.
  B().BitBtn[2]->click();  // "Item 3 Large"
  B().Image15->click();
  EXPECT_EQ(B().tConrolProducts->currentWidget(), B().TabItem10);
  EXPECT_FALSE(B().EditButtonPanel->isVisible());
  B().ToEditorButton->click();
  B().SpeedButton11->click();
  // keyClicks adds to whatever text is there, so the exact name looked up below also shows that
  // the box started empty.
  QTest::keyClicks(B().edtProduct, "Flat White");
  QTest::keyClicks(B().cb_Category->lineEdit(), "Coffee");
  QTest::keyClicks(B().edtRetail, "31.00");
  Dialogs->ExpectMessage("Item changes was saved");
  B().SpeedButton7->click();
  EXPECT_EQ(B().edtCost->text(), "0");
  EXPECT_EQ(B().ListView3->count(), 3);
  const int id = DM.Scalar("select PRODUCTID from PRODUCT where PRODUCTNAME = 'Flat White'").toInt();
  // The fixture uses ids 1 and 2. A product that was not saved would give 0 here and fail too.
  EXPECT_GT(id, 2);
  B().SpeedButton14->click();
  EXPECT_EQ(DM.Scalar("select PRODUCTID from BUTTONS where NAME = 'BitBtn3' and PAGE = 1").toInt(), id);
  EXPECT_EQ(Form->tcButtons->currentWidget(), Form->tbItems) << "back to the tab it came from";
  EXPECT_TRUE(B().EditButtonPanel->isVisible());
  EXPECT_EQ(B().BitBtn[2]->toolTip(), "Flat White");
}

TEST_F(PosButtonsTest, ExitStoresTheWorkClosesTheTabletFileAndTheScreen) {
  Show();
  B().Select[0]->click();
  // Left uncommitted on purpose: finding it after the file is opened again proves that Exit
  // commits open work.
  DM.Exec("update BUTTONS set CAPTION = 'Uncommitted' where NAME = 'Select2' and PAGE = 1");
  Form->MenuImage->click();
  B().Image1->click();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(DM.Connected());
  DM.Make_Connection(File);
  EXPECT_EQ(DM.Scalar("select CAPTION from BUTTONS where NAME = 'Select2' and PAGE = 1").toString(), "Uncommitted");
  EXPECT_EQ(Count("select count(*) from BUTTONS where PAGE = 1 and NAME like 'BitBtn%'"), 65);
}

}  // namespace
