// The product details tab: the list, the editor's save through the tablet file's product upkeep, selling
// a product without a button and linking one to a button.
#include "warehouse/tablet/tests/ButtonsFixture.h"

namespace {

using namespace tablettest;
using warehouse::TButtonTab;
using warehouse::TProductPage;

// Drives the product page through its click handlers and text fields, then checks what reached the
// database, the order or the selected button. AddProduct and AddCode write rows directly, and the
// page sees them once its list is loaded, so tests store first and load afterwards. A tap on a
// list row checks it, and the following action works on the checked row. The same add action sells
// the product in normal use and links it to a button while buttons are being edited.
class ProductsTest : public ButtonsTest {
protected:
  void AddProduct(int id, const QString& name, const QString& category, const QString& retail, double qty) {
    DM.Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, QUANTITY, UNIT, GUID) "
            "values (?, ?, ?, ?, ?, 'unit', ?)",
            {id, name, category, retail, qty, "G" + QString::number(id)});
    DM.CommitWork();
  }
  void AddCode(int id, int product, const QString& type, const QString& code) {
    DM.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)", {id, product, type, code});
    DM.CommitWork();
  }
  // Finds the first row whose text matches exactly, or gives -1. Rows show trimmed names in
  // capitals, so the text has to be passed in that form.
  int IndexOf(const QString& text) {
    for (int i = 0; i < Products->Items.size(); ++i)
      if (Products->Items[i].Text == text) return i;
    return -1;
  }
  // The column goes into the statement as text and must be a plain column name; the product name
  // is bound and has to match the stored spelling.
  QString Product(const QString& name, const QString& column) {
    return DM.Scalar("select " + column + " from PRODUCT where PRODUCTNAME = ?", {name}).toString();
  }
};

TEST_F(ProductsTest, EmptyPriceBoxesStoreZeroAndASecondSaveChangesTheSameProduct) {
  auto& p = *Products;
  p.SpeedButton11Click();
  p.edtProduct = "Lemon Tart";
  p.cb_CategoryText = "Bakery";
  // A box with only a blank counts as empty and is stored as 0, like the boxes left alone.
  p.edtRetail = " ";
  Dialogs->ExpectMessage("Item changes was saved");
  p.SpeedButton7Click();
  for (const QString* box : {&p.edtCost, &p.edtWholesale, &p.edtRetail, &p.edtQty}) EXPECT_EQ(*box, "0");
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 1);
  EXPECT_EQ(platform::Currency::FromVariant(DM.Scalar("select RETAILPRICE from PRODUCT")), platform::Currency());
  EXPECT_EQ(Product("Lemon Tart", "QUANTITY").toDouble(), 0.0);
  EXPECT_EQ(p.Items.size(), 1) << "the list refilled";
  EXPECT_EQ(p.cb_CategoryItems, QStringList{"Bakery"});

  // The editor is not reset between the saves, so it still stands on the stored product and the
  // new name changes that row.
  p.edtProduct = "Lemon Tart XL";
  p.edtRetail = "24.50";
  Dialogs->ExpectMessage("Item changes was saved");
  p.SpeedButton7Click();
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 1) << "renamed, not added";
  EXPECT_EQ(platform::Currency::FromVariant(DM.Scalar("select RETAILPRICE from PRODUCT where PRODUCTNAME = 'Lemon Tart XL'")),
            platform::Currency::FromString(u"24.50"));
}

TEST_F(ProductsTest, ASaveSaysWhatIsMissingOrWrongAndStoresNothing) {
  auto& p = *Products;
  // Each row has one thing wrong. A blank name or group gets its own message, while a price that
  // is no number, such as "abc" or "1,2,3", gets the general one.
  const struct {
    const char* name;
    const char* category;
    const char* retail;
    const char* message;
  } cases[] = {{" ", "Bakery", "1", "Product name required"},
               {"Scone", " ", "1", "Product Group required"},
               {"Scone", "Bakery", "abc", "Product was not save. Please check input fields"},
               {"Scone", "Bakery", "1,2,3", "Product was not save. Please check input fields"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Starts each case on a new product, so no case builds on the input of the one before.
    p.SpeedButton11Click();
    p.edtProduct = c.name;
    p.cb_CategoryText = c.category;
    p.edtRetail = c.retail;
    Dialogs->ExpectMessage(c.message);
    p.SpeedButton7Click();
  }
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 0);
}

TEST_F(ProductsTest, TheListShowsNamesUpperCasedAndLoadingStillFindsThem) {
  AddProduct(7, "  Flat White ", "Coffee", "32.00", 12);
  AddProduct(8, "Scone", "Bakery", "15.5", 3);
  AddCode(1, 7, "Bar C", "600100");
  AddCode(2, 7, "Stock C", "FW01");
  auto& p = *Products;
  p.Image4Click();
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::ProductDetails);
  EXPECT_EQ(p.Page, TProductPage::List);
  const int i = IndexOf("FLAT WHITE");
  ASSERT_GE(i, 0);
  // The tag carries the product id, which keeps a row tied to its product although the text shown
  // differs from the stored name.
  EXPECT_EQ(p.Items[i].Tag, 7);
  EXPECT_EQ(p.Items[i].Detail, "Retail: 32.00 QTY: 12 Code: FW01") << "the stock code before the barcode";
  EXPECT_EQ(p.cb_CategoryItems, (QStringList{"Bakery", "Coffee"}));

  p.ListView3ItemClick(i);
  // Loads the checked row into the editor. The name comes back with its own capitals and blanks,
  // so it was read from the stored product and not from the list.
  p.SpeedButton12Click();
  EXPECT_EQ(p.Page, TProductPage::New);
  EXPECT_EQ(p.fOldName, "  Flat White ");
  EXPECT_EQ(p.edtProduct, "  Flat White ");
  EXPECT_EQ(p.edtItemCode, "600100") << "the editor shows the first code row";
  EXPECT_EQ(p.edtRetail, "32.00");
  EXPECT_EQ(p.edtQty, "12");
  EXPECT_EQ(p.cb_CategoryText, "Coffee");
  EXPECT_EQ(p.fUnit, "unit");
  EXPECT_EQ(p.fProd_GUID, "G7");
}

TEST_F(ProductsTest, OneCheckMarkAtATimeAndItsIndexSurvivesARefill) {
  AddProduct(1, "Alpha", "A", "1", 1);
  AddProduct(2, "Beta", "A", "1", 1);
  AddProduct(3, "Gamma", "A", "1", 1);
  auto& p = *Products;
  p.Load_Product_List();
  p.ListView3ItemClick(0);
  // Checking the third row takes the mark off the first: the list then holds only index 2.
  p.ListView3ItemClick(2);
  EXPECT_EQ(p.FChecked_Inventory, QList<int>{2});
  p.ListView3ItemClick(2);
  EXPECT_TRUE(p.FChecked_Inventory.isEmpty()) << "a second tap takes the mark off";
  p.SpeedButton12Click();
  EXPECT_TRUE(p.edtProduct.isEmpty()) << "nothing checked, nothing loaded";
  p.ListView3ItemClick(1);
  // Removes the row above the checked one. Beta was at index 1; after the refill Beta is at 0 and
  // Gamma at 1, and since the mark is an index and not a product id, it now stands on Gamma.
  DM.Exec("delete from PRODUCT where PRODUCTID = 1");
  DM.CommitWork();
  p.Load_Product_List();
  EXPECT_EQ(p.FChecked_Inventory, QList<int>{1});
  EXPECT_TRUE(p.IsChecked(1));
  EXPECT_EQ(p.Items[p.CheckedIndex()].Text, "GAMMA") << "the mark stays on the index";
}

TEST_F(ProductsTest, SellingFromTheListNeedsACheckedItemAndGoesToTheOrder) {
  AddProduct(9, "Muffin", "Bakery", "18", 4);
  AddCode(1, 9, "Stock C", "MUF");
  auto& p = *Products;
  p.Load_Product_List();
  Dialogs->ExpectMessage("Please select an item");
  // With nothing checked the press only shows the message, and no line reaches the order.
  p.Image18Click();
  EXPECT_TRUE(Order.lines.empty());
  p.ListView3ItemClick(0);
  p.Image18Click();
  ASSERT_EQ(Order.lines.size(), 1u);
  EXPECT_EQ(Order.lines[0].pid, 9);
  EXPECT_EQ(Order.lines[0].qty, 1);
  // The list hands over no price of its own, although the product is stored at 18.
  EXPECT_EQ(Order.lines[0].price, platform::Currency());
  EXPECT_EQ(Order.lines[0].stockCode, "SC9");
  EXPECT_EQ(Order.lines[0].caption, "MUFFIN");
  // -1 stands for a sale that came from no button.
  EXPECT_EQ(Order.lines[0].buttonId, -1);
  EXPECT_EQ(Order.ref, "1") << "the press took a reference";
}

TEST_F(ProductsTest, TheEditorLinksOnlyAStoredProductToTheSelectedButton) {
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();  // BitBtn2
  // Opens the product tab for the selected button; the editing panel hides until a link brings the
  // button page back.
  Pages->Image15Click();
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::ProductDetails);
  EXPECT_FALSE(Pages->EditButtonPanelVisible);
  auto& p = *Products;
  EXPECT_EQ(p.Page, TProductPage::List);

  Dialogs->ExpectMessage("Please enter a product name");
  p.SpeedButton14Click();
  p.edtProduct = "Brownie";
  Dialogs->ExpectMessage("You need to save the product before you can continue");
  p.SpeedButton14Click();
  // Both refusals, for an empty name and for a name not stored yet, leave the button without a
  // product.
  EXPECT_EQ(Col("BitBtn2", 3, "PRODUCTID"), "0");

  p.cb_CategoryText = "Bakery";
  Dialogs->ExpectMessage("Item changes was saved");
  p.SpeedButton7Click();
  // The product is found without regard to capitals, and the caption and the editor then take the
  // stored spelling, "Brownie".
  p.edtProduct = "brownie";
  p.SpeedButton14Click();
  EXPECT_EQ(Col("BitBtn2", 3, "PRODUCTID"), Product("Brownie", "PRODUCTID"));
  EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), "Brownie");
  EXPECT_EQ(p.edtProduct, "Brownie") << "the editor refreshed from the stored product";
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
  EXPECT_TRUE(Pages->EditButtonPanelVisible);
}

TEST_F(ProductsTest, TheListsAddActionLinksWhileEditing) {
  AddProduct(4, "Chai", "Tea", "20", 1);
  OpenItemPage(3);
  StartEditing();
  Pages->Image17Click();
  Pages->Image15Click();
  auto& p = *Products;
  p.ListView3ItemClick(0);
  Dialogs->ExpectMessage("CHAI assigned to button");
  // The press that sells in normal use links here, because a button is being edited; the order
  // stays empty. The caption is the list's text in capitals, unlike a link from the editor, which
  // takes the stored name.
  p.Image18Click();
  EXPECT_EQ(Col("BitBtn2", 3, "PRODUCTID"), "4");
  EXPECT_EQ(Col("BitBtn2", 3, "CAPTION"), "CHAI");
  EXPECT_EQ(Pages->btNameEdit, "CHAI");
  EXPECT_EQ(Pages->ActiveTab, TButtonTab::Items);
  EXPECT_TRUE(Order.lines.empty());
}

}  // namespace
