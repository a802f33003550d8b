// The inventory's picture commands and online-store settings on a real store: linking an address to the
// selected products from a peer on loopback, one unit for several products, clearing, the right asked
// before every picture goes, the store-name marks, the brand setting and the status filter.
#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/catalogue/Unit1.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBGrid.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/ProductPictures.h"
#include "testsupport/FakeHttpPeer.h"
#include "testsupport/LayoutCheck.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

// Paints one flat colour, 160 by 90, and encodes it in memory: QBuffer writes straight into bytes.
// The result is a real PNG, so a test that loads the picture gets a pixmap that is not null.
QByteArray Png(const QColor& colour) {
  QImage image(160, 90, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// Gives a test four products with an online status, a user holding right 40 and a loopback peer
// that serves one picture. Rows a test needs beforehand go in with Link() before Screen() opens
// the product list. Select() works on the form Screen() made, so it can't come first.
class InventoryPicturesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    Form->The_UserID = kHolder;
    // Right 40 is the one asked for before all pictures are cleared. With it the holder goes
    // straight to the question, without a prompt for an authorising user.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {kHolder});
    const struct {
      int id;
      const char* name;
      const char* status;
    } products[] = {{1, "Apple", "publish"}, {2, "Banana", "draft"}, {3, "Cherry", "publish"}, {4, "Date", nullptr}};
    // ATT_1 carries the online status. Date gets an SQL null there, so it belongs to no status and
    // must not turn up under any filter.
    for (const auto& p : products)
      ExecSql(Sql(),
              "insert into PRODUCT (PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE, QUANTITY, ATT_1, CONSIGNMENT, BOM, "
              "ONHOLD, UNIT, PLINKEDFLAG, VATINC) values (?, ?, 10, 5, 1, ?, 'no', 'no', 'no', 'unit', false, 'yes')",
              {p.id, p.name, p.status ? QVariant(p.status) : QVariant()});
    Commit();
    Peer.SetReply("/apple.png", {200, Png(QColor(200, 40, 40)), 0, false, "image/png"});
    stock::InstallPictureHooks();
  }
  void TearDown() override {
    // The form may go only once its running totals are down to 0, so the wait stands before the
    // reset. A test that opened no screen skips both.
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    // The hook is static and outlives the form, so it is emptied here and the next test doesn't
    // inherit it.
    TPriceListHooks::GetProdImageURL = nullptr;
    BackOfficeTest::TearDown();
  }
  // Builds a new form and opens its product list. The reference stays good until the next call or
  // TearDown, as Inventory owns the form.
  TViewPForm& Screen() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->OpenProductList();
    return *Inventory;
  }
  void Select(const QList<int>& pids) {
    // RowOf turns the product's id into its row in the grid. The flags hold no Clear, so the rows
    // are added to what is already selected; a caller who wants only these clears the selection
    // first.
    for (int pid : pids)
      Inventory->DBGrid1->selectionModel()->select(Inventory->Rows().index(Inventory->Rows().RowOf(pid), 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QStringList Links() {
    QSqlQuery q = ExecSql(Sql(), "select PRI_PRODUCTID, PRI_PATH_URL from PRODUCT_IMAGE order by PRI_PRODUCTID");
    QStringList rows;
    while (q.next()) rows << q.value(0).toString() + "=" + q.value(1).toString();
    return rows;
  }
  void Link(int pid, const QString& url) {
    ExecSql(Sql(), "insert into PRODUCT_IMAGE (PRI_ID, PRI_PRODUCTID, PRI_PATH_URL, PRI_ACTIVE) values (-1, ?, ?, true)",
            {pid, url});
    Commit();
  }
  QString Apple() const { return Peer.BaseUrl() + "/apple.png"; }

  testsupport::ScopedDialogs Dialogs;
  testsupport::FakeHttpPeer Peer;
  std::unique_ptr<TViewPForm> Inventory;
};

TEST_F(InventoryPicturesTest, TheImageMenuHoldsTheSixCommands) {
  TViewPForm& f = Screen();
  QStringList captions;
  // The lists are compared as a whole, so the order of the commands counts as well as their
  // captions.
  for (QAction* a : f.ImageMenu->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{"Link Image", "Link URL", "Upload image and link URL", "Clear Image", "Bulk Rename",
                                   "Clear All Images"}));
}

TEST_F(InventoryPicturesTest, AnAddressIsTestedAsTypedAndStoredTrimmedForEverySelectedProduct) {
  TViewPForm& f = Screen();
  // In the capitals case toUpper changes the scheme and host too, and the path is then put back to
  // /apple.png, the name the peer's reply is registered under.
  const struct {
    QString typed;
    bool stored;
  } cases[] = {
      {" " + Apple(), false},                     // a leading blank fails the test made before trimming
      {Apple().toUpper().replace("/APPLE.PNG", "/apple.png"), true},  // capitals pass
      {Apple() + "   ", true},
      {Peer.BaseUrl() + "/missing.png", false},
      {"Image URL", false},
  };
  for (const auto& c : cases) {
    // Starts the round with an empty table, so a refused address must leave it empty and an
    // accepted one must leave exactly the two new rows.
    ExecSql(Sql(), "delete from PRODUCT_IMAGE");
    Commit();
    f.DBGrid1->selectionModel()->clearSelection();
    Select({1, 3});
    // Answers are queued before the click, because the dialogs open and close inside the command.
    Dialogs->ExpectInput("URL", c.typed);
    if (!c.stored) Dialogs->ExpectMessage("Image URL does not seem correct");
    f.LinkURL1Click();
    if (c.stored) {
      // The expected value is the trimmed text: the address typed with three blanks behind it is
      // stored without them, for product 1 and product 3 alike.
      const QString url = c.typed.trimmed();
      EXPECT_EQ(Links(), (QStringList{"1=" + url, "3=" + url})) << c.typed.toStdString();
      EXPECT_EQ(f.edtEcom_Image->text(), url);
      EXPECT_FALSE(f.ImagePanel->isHidden());
      EXPECT_FALSE(f.ProductImage->pixmap().isNull());
    } else {
      EXPECT_EQ(Links(), QStringList{}) << c.typed.toStdString();
    }
  }
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage("Select one or more products.");
  f.LinkURL1Click();
}

TEST_F(InventoryPicturesTest, AFailureOnTheSecondOfThreeProductsLeavesAllThreeAsTheyWere) {
  // Product 2 starts with a picture, so linking is an update for it and an insert for products 1
  // and 3. The trigger below fires on updates only and so hits product 2 alone.
  Link(2, "http://old/banana.png");
  // The exception is committed before the trigger that names it is created, and the trigger before
  // the form opens.
  ExecSql(Sql(), "create exception E_NO_PICTURE 'no picture for this product'");
  Commit();
  ExecSql(Sql(),
          "create trigger T_NO_PICTURE for PRODUCT_IMAGE before update as begin "
          "if (new.PRI_PRODUCTID = 2) then exception E_NO_PICTURE; end");
  Commit();
  TViewPForm& f = Screen();
  // Linking comes first, while products 1 and 3 still have no row. The clearing round then adds
  // rows for both and a second trigger.
  for (const bool clearing : {false, true}) {
    Select({1, 2, 3});
    if (clearing) {
      Dialogs->ExpectMessage("Selected images will be cleared. Continue?", platform::mrYes);
      // A delete is no update: make the clear fail on the same product.
      ExecSql(Sql(),
              "create trigger T_NO_CLEAR for PRODUCT_IMAGE before delete as begin "
              "if (old.PRI_PRODUCTID = 2) then exception E_NO_PICTURE; end");
      // Link() commits, so these calls also put the delete trigger into force before the click.
      Link(1, "http://old/apple.png");
      Link(3, "http://old/cherry.png");
    } else {
      Dialogs->ExpectInput("URL", Apple());
    }
    Dialogs->ExpectMessage("The pictures were not changed.");
    clearing ? f.ClearImage1Click() : f.LinkURL1Click();
    // A failed command must hand the grid back usable.
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    // After the failed clear the three old rows must be there. After the failed link only product
    // 2's old row may remain: a new row for product 1 would mean that half the unit was kept.
    if (clearing)
      EXPECT_EQ(Links(), (QStringList{"1=http://old/apple.png", "2=http://old/banana.png", "3=http://old/cherry.png"}));
    else
      EXPECT_EQ(Links(), QStringList{"2=http://old/banana.png"});
  }
}

TEST_F(InventoryPicturesTest, ClearingRemovesTheSelectedPicturesAndAProductWithoutOneSaysNothing) {
  Link(1, Apple());
  Link(3, "http://old/cherry.png");
  TViewPForm& f = Screen();
  // Product 1 has a picture and product 2 has none. Only the one question is queued for the pair,
  // and product 3, which is not selected, must keep its link.
  Select({1, 2});
  Dialogs->ExpectMessage("Selected images will be cleared. Continue?", platform::mrYes);
  f.ClearImage1Click();
  EXPECT_EQ(Links(), QStringList{"3=http://old/cherry.png"});
  EXPECT_TRUE(f.ImagePanel->isHidden());
  // No answer leaves them.
  Select({3});
  Dialogs->ExpectMessage("Selected images will be cleared. Continue?", platform::mrNo);
  f.ClearImage1Click();
  EXPECT_EQ(Links(), QStringList{"3=http://old/cherry.png"});
}

TEST_F(InventoryPicturesTest, ClearingEveryPictureAsksTheStockEditorsRightFirst) {
  Link(1, Apple());
  Link(2, "http://old/banana.png");
  TViewPForm& f = Screen();
  // The user changes after the form is open, so the right has to be looked up at the click. The
  // nullopt answer cancels the prompt, and both pictures stay.
  Form->The_UserID = kNobody;
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f.ClearAllImages1Click();
  EXPECT_EQ(Links().size(), 2);
  Form->The_UserID = kHolder;
  Dialogs->ExpectMessage("Remove all images from products?", platform::mrNo);
  f.ClearAllImages1Click();
  EXPECT_EQ(Links().size(), 2);
  Dialogs->ExpectMessage("Remove all images from products?", platform::mrYes);
  f.ClearAllImages1Click();
  EXPECT_EQ(Links(), QStringList{});
}

TEST_F(InventoryPicturesTest, AFileLinksToTheCurrentProductAndOneThatIsNoPictureIsRefused) {
  Home.WriteBytes("pics/date.png", Png(Qt::darkYellow));
  // The name ends in .png but the content is plain text, so the refusal has to come from reading
  // the file and not from its ending.
  Home.WriteFile("pics/notes.png", "no picture at all");
  TViewPForm& f = Screen();
  // This command works on the product under the cursor, so the test moves the cursor and selects
  // nothing.
  f.LocateProduct(4);
  Dialogs->ExpectOpenFile(Home.Path("pics/notes.png")).ExpectMessage("File format is not correct");
  f.SelectImage1Click();
  EXPECT_EQ(Links(), QStringList{});
  Dialogs->ExpectOpenFile(Home.Path("pics/date.png"));
  f.SelectImage1Click();
  EXPECT_EQ(Links(), QStringList{"4=" + Home.Path("pics/date.png")});
  EXPECT_EQ(f.edtImage_URL->text(), Home.Path("pics/date.png"));
  EXPECT_FALSE(f.ImagePanel->isHidden());
  f.Button19Click();
  EXPECT_TRUE(f.ImagePanel->isHidden());
}

TEST_F(InventoryPicturesTest, AnUploadedPictureIsLinkedOnlyWhenTheStoreAnswersAnAddressThatLoads) {
  Home.WriteBytes("pics/apple.png", Png(Qt::red));
  TViewPForm& f = Screen();
  f.LocateProduct(1);
  // The three refused answers come first and the good one last, so the table must still be empty
  // after each refusal.
  const struct {
    QString answer;
    const char* message;  // nullptr: linked
  } cases[] = {{"", "Unable to upload image"},
               {"ftp://shop/apple.png", "Image URL does not seem correct"},
               {Peer.BaseUrl() + "/missing.png", "Image URL does not seem correct"},
               {Apple(), nullptr}};
  for (const auto& c : cases) {
    // Stands in for the store. An empty answer gives an empty string instead of JSON; the others
    // arrive as the "response" value of an OK reply. The lambda holds c by reference and is valid
    // only for this round, hence the new one in each.
    TViewPForm::API_UploadImage = [&](const REcommImageUpload&) {
      return c.answer.isEmpty() ? QString() : R"({"status":"OK","response":")" + c.answer + "\"}";
    };
    Dialogs->ExpectOpenFile(Home.Path("pics/apple.png"));
    if (c.message) Dialogs->ExpectMessage(c.message);
    f.UploadimageandlinkURL1Click();
    EXPECT_EQ(Links(), c.message ? QStringList{} : QStringList{"1=" + Apple()}) << c.answer.toStdString();
  }
  // The member is static and its last lambda refers to a loop variable that is gone, so it must be
  // emptied before the test ends.
  TViewPForm::API_UploadImage = nullptr;
}

TEST_F(InventoryPicturesTest, KeepAsProductNameTwiceRestoresBothMarksAndTheValue) {
  TViewPForm& f = Screen();
  f.AsBrandModel1->setChecked(true);
  f.KeepAsProductName1->setChecked(false);
  // Taken before the first click and compared at the end: had the value been "ProductName"
  // already, the check after that click would prove nothing.
  const QString before = platform::Registry().ReadString("Ecomm", "ProductName", "unset");
  f.KeepasProductName1Click();
  EXPECT_TRUE(f.KeepAsProductName1->isChecked());
  EXPECT_FALSE(f.AsBrandModel1->isChecked());
  EXPECT_EQ(platform::Registry().ReadString("Ecomm", "ProductName", ""), "ProductName");
  // The second click turns both marks round again, and the stored value becomes "Brand_Model".
  f.KeepasProductName1Click();
  EXPECT_FALSE(f.KeepAsProductName1->isChecked());
  EXPECT_TRUE(f.AsBrandModel1->isChecked());
  EXPECT_EQ(platform::Registry().ReadString("Ecomm", "ProductName", ""), "Brand_Model");
  EXPECT_NE(before, "ProductName");
}

TEST_F(InventoryPicturesTest, SendBrandIsStoredAndTheStatusFilterListsItsProducts) {
  TViewPForm& f = Screen();
  f.cbSendTag->setChecked(true);
  f.cbSendTagClick();
  // The default is the opposite of the expected value, here and below, so a setting that was not
  // stored fails the check.
  EXPECT_TRUE(platform::Registry().ReadBool("Ecomm", "SendTag", false));
  f.cbSendTag->setChecked(false);
  f.cbSendTagClick();
  EXPECT_FALSE(platform::Registry().ReadBool("Ecomm", "SendTag", true));

  // "private" matches no product and must give an empty list, not the list of the round before.
  const struct {
    const char* status;
    QStringList names;
  } cases[] = {{"publish", {"Apple", "Cherry"}}, {"draft", {"Banana"}}, {"private", {}}};
  for (const auto& c : cases) {
    f.cbEcomStatus->setCurrentText(c.status);
    f.SpeedButton7Click();
    QTRY_COMPARE_WITH_TIMEOUT(f.TotalsRunning(), 0, 20000);
    QStringList names;
    // Loads the rows before Count() is taken, so the loop sees the full result.
    f.Rows().FetchTo(1000);
    for (int r = 0; r < f.Rows().Count(); ++r) names << f.Rows().Value(r, "PRODUCTNAME").toString();
    EXPECT_EQ(names, c.names) << c.status;
    EXPECT_EQ(f.SearchInt, 20);
    EXPECT_EQ(f.laSortOrder->text(), "Sorted by Ecom status");
  }

  // After a change the screen's search lists the status again, with the change in it.
  f.cbEcomStatus->setCurrentText("publish");
  f.SpeedButton7Click();
  ExecSql(Sql(), "update PRODUCT set ATT_1 = 'publish' where PRODUCTID = 2");
  Commit();
  // The search is run again by its kind, SearchInt 20, with the status still chosen in the box.
  // Banana, now published, must join Apple and Cherry.
  f.sortSearch();
  QTRY_COMPARE_WITH_TIMEOUT(f.TotalsRunning(), 0, 20000);
  QStringList names;
  f.Rows().FetchTo(1000);
  for (int r = 0; r < f.Rows().Count(); ++r) names << f.Rows().Value(r, "PRODUCTNAME").toString();
  EXPECT_EQ(names, (QStringList{"Apple", "Banana", "Cherry"}));
  EXPECT_EQ(f.SearchInt, 20);
}

TEST_F(InventoryPicturesTest, ThePicturePanelShowsTheStoredPicture) {
  Link(1, Apple());
  TViewPForm& f = Screen();
  testsupport::ShowOnEveryDisplay(f, QSize(1024, 740), "inventory-picture");
  f.resize(1024, 740);
  // isVisible() is true only when the window and its parents are shown too. The other tests leave
  // the form unshown and ask isHidden(), which looks at the panel's own state.
  f.show();
  QApplication::processEvents();
  QTRY_COMPARE_WITH_TIMEOUT(f.TotalsRunning(), 0, 20000);
  // Putting the cursor on the product is what brings up its picture; no picture command is called
  // here.
  f.LocateProduct(1);
  QApplication::processEvents();
  // Shown on the screen itself, not only inside the hidden details pane.
  EXPECT_TRUE(f.ImagePanel->isVisible());
  EXPECT_EQ(f.edtImage_URL->text(), Apple());
  EXPECT_FALSE(f.ProductImage->pixmap().isNull());
  QTRY_COMPARE_WITH_TIMEOUT(f.TotalsRunning(), 0, 20000);
  QApplication::processEvents();
  testsupport::Screenshot(f, "inventory-picture");
}

}  // namespace
