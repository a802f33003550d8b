// The product-supplier link screens on a real store database: the suppliers of a product and the removal
// of a link, the transfer of selected products to one more supplier, and the listing of products bought
// from two or more suppliers with its text file; their pictures at each till display.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/ProdLinkedU.h"
#include "pos/stockservices/TranferAllU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace stocktest;

// The fixture gives kAcme and kBravo a SUPPLIER row but leaves kGhost without one, so a link to 9
// points at nothing. One listing test also inserts a supplier with the literal key 3, so a new
// constant here must not take that number.
constexpr int kAcme = 1, kBravo = 2, kGhost = 9;

// Seeds two suppliers on top of the stock fixture and leaves committing to the tests. Each test
// adds its products and links, calls Commit, and only then opens a form, so that the screen starts
// from stored rows.
class SupplierLinkScreensTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    for (const auto& [id, name] : {std::pair{kAcme, "Acme Wholesale"}, std::pair{kBravo, "Bravo Foods"}})
      ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, ?)", {id, name});
  }
  // Takes product then supplier, while the insert lists the supplier column first; the bound
  // values follow the columns. The key is incremented before use, so the first link of a test gets
  // 101 and no two share one.
  void LinkTo(int pid, int sid) {
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
            {++fKey, sid, pid});
  }
  // Sorted by product and then supplier, so an expected list can be written out literally whatever
  // order the links were inserted in.
  QList<QVariantList> Links() { return Rows("select PRODUCTID, SUPPLIERID from RELATEDSUPPP order by PRODUCTID, SUPPLIERID"); }
  // Walks the rows by index in the data set's own order, so comparing the result with a list
  // checks the sorting as well as the content.
  static QStringList Shown(const TClientDataSet& data, const QString& field) {
    QStringList values;
    for (int i = 0; i < data.RecordCount(); ++i) values << data.Value(i, data.FieldIndex(field)).toString();
    return values;
  }
  // Ends the running transaction and starts a new one, so the next query reads what is committed
  // by then. Work still uncommitted in MainTransaction is dropped, which is why test data must be
  // committed before this is called.
  void Reread() {
    Db->MainTransaction.Rollback();
    Db->MainTransaction.StartTransaction();
  }
  int fKey = 100;
};

// ---- the suppliers of one product ----

TEST_F(SupplierLinkScreensTest, AProductWithOneSupplierShowsNoDeleteAndOneWithTwoDoes) {
  Add({1, "Cola"});
  Add({2, "Crisps"});
  LinkTo(1, kAcme);
  LinkTo(2, kBravo);
  LinkTo(2, kAcme);
  LinkTo(2, kGhost);  // a link to a supplier that is gone is no supplier
  Commit();
  TLinkToForm form;
  // Only the key is set and no click handler is called, so the supplier list checked below has to
  // be filled by showing the form.
  form.ProductBox->SetKeyValue(1);
  // The form is put on the per-supplier page before it is shown; the later check for
  // TabAllProducts therefore proves that showing it switches the page.
  form.PageControl1->setCurrentWidget(form.TabPerSupplier);
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Product linked to suppliers...");
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabAllProducts);
  EXPECT_EQ(Shown(form.Suppliers, "COMPANYNAME"), QStringList{"Acme Wholesale"});
  EXPECT_FALSE(form.DelButton->isVisible());

  // Through a supplier's products: Bravo's Crisps has two suppliers, by name.
  form.CompNameBox->SetKeyValue(kBravo);
  form.CompNameBoxClick();
  // The supplier has to be picked before this box, which offers that supplier's products. Picking
  // Crisps here must carry over to ProductBox, whose key is checked next.
  form.SProdBox->SetKeyValue(2);
  form.SProdBoxClick();
  EXPECT_EQ(form.ProductBox->KeyInt(), 2);
  EXPECT_EQ(Shown(form.Suppliers, "COMPANYNAME"), (QStringList{"Acme Wholesale", "Bravo Foods"}));
  EXPECT_TRUE(form.DelButton->isVisible());
  testsupport::ShowOnEveryDisplay(form, form.size(), "linked-to-suppliers");
}

TEST_F(SupplierLinkScreensTest, DeleteRemovesTheChosenRowsLinkAfterAskingAndNeverTheLastOne) {
  Add({2, "Crisps"});
  LinkTo(2, kAcme);
  LinkTo(2, kBravo);
  Commit();
  TLinkToForm form;
  form.ProductBox->SetKeyValue(2);
  form.show();
  QCoreApplication::processEvents();
  // Rows count from 0 and are sorted by name, so row 1 is Bravo Foods and the question has to name
  // it.
  form.DBGrid1->selectRow(1);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Remove Crisps from Bravo Foods?", platform::mrNo);
  form.DelButtonClick();
  EXPECT_EQ(Links(), (QList<QVariantList>{{2, kAcme}, {2, kBravo}}));

  dialogs->ExpectMessage("Remove Crisps from Bravo Foods?", platform::mrYes);
  form.DelButtonClick();
  // The removal must outlive the rollback in here, so a delete that the screen left uncommitted in
  // MainTransaction would show up as a link still present.
  Reread();
  EXPECT_EQ(Links(), (QList<QVariantList>{{2, kAcme}}));
  EXPECT_EQ(Shown(form.Suppliers, "COMPANYNAME"), QStringList{"Acme Wholesale"});
  EXPECT_FALSE(form.DelButton->isVisible());
  // With one supplier left nothing is asked and nothing goes.
  form.DelButtonClick();
  EXPECT_EQ(Links(), (QList<QVariantList>{{2, kAcme}}));
}

TEST_F(SupplierLinkScreensTest, ALinkRemovedByAnotherTillMeanwhileLeavesTheLastOneStanding) {
  Add({2, "Crisps"});
  LinkTo(2, kAcme);
  LinkTo(2, kBravo);
  Commit();
  TLinkToForm form;
  form.ProductBox->SetKeyValue(2);
  form.show();
  QCoreApplication::processEvents();
  // Another till takes Acme's link while this screen still shows both.
  ExecSql(Sql(), "delete from RELATEDSUPPP where SUPPLIERID = ?", {kAcme});
  // Committed after the form has loaded, so the grid keeps two rows while the store holds one
  // link.
  Commit();
  // Row 1 can still be selected because the form has not reread its data. The question therefore
  // appears, and the refusal has to come from a look at the stored links after the Yes.
  form.DBGrid1->selectRow(1);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Remove Crisps from Bravo Foods?", platform::mrYes);
  form.DelButtonClick();
  Reread();
  EXPECT_EQ(Links(), (QList<QVariantList>{{2, kBravo}}));
  // The list was refreshed although nothing was deleted: Acme, removed elsewhere, is gone from the
  // screen too.
  EXPECT_EQ(Shown(form.Suppliers, "COMPANYNAME"), QStringList{"Bravo Foods"});
}

// ---- transfer ----

TEST_F(SupplierLinkScreensTest, TransferringThreeProductsOfWhichOneIsLinkedAddsTwoLinks) {
  Add({1, "Cola"});
  Add({2, "Crisps"});
  Add({3, "Lemonade"});
  LinkTo(1, kAcme);
  LinkTo(2, kAcme);
  LinkTo(2, kBravo);
  LinkTo(3, kAcme);
  Commit();
  TTransferAll form;
  // The listing size is handed over separately from the selection; with 0 here OK asks nothing, as
  // the table in the next test shows.
  form.ListedProducts = 3;
  form.SelectedProducts = {1, 2, 3};
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Product transfer");
  EXPECT_EQ(form.TransLabel->text(), "Transfer selected product(s) to...");
  EXPECT_TRUE(form.CompComboBox->hasFocus());
  form.CompComboBox->SetKeyValue(kBravo);
  testsupport::ShowOnEveryDisplay(form, form.size(), "product-transfer");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Transfer the selected products  to Bravo Foods? No products will be deleted!", platform::mrYes);
  form.OKButtonClick();
  EXPECT_EQ(form.ModalResult(), platform::mrOk);
  // Only products 1 and 3 lack a link to Bravo. Product 2 already has one and is passed over, so
  // the four links become six.
  EXPECT_EQ(form.Added, 2);
  Reread();
  EXPECT_EQ(Links(), (QList<QVariantList>{{1, kAcme}, {1, kBravo}, {2, kAcme}, {2, kBravo}, {3, kAcme}, {3, kBravo}}));
  // Six distinct keys for six rows: the added links got keys of their own, different from those
  // made by LinkTo.
  EXPECT_EQ(Count("select count(distinct RELATEDSUPPPID) from RELATEDSUPPP"), 6);
}

TEST_F(SupplierLinkScreensTest, OKWithoutASupplierSelectionOrAYesClosesAndAddsNothing) {
  Add({1, "Cola"});
  Add({2, "Crisps"});
  LinkTo(1, kAcme);
  Commit();
  // One row per way of pressing OK that must add nothing. An empty selection and a vanished
  // product still bring up the question; a missing supplier, an empty listing and the picker mode
  // do not.
  struct RCase {
    const char* Name;
    // False makes the form a plain supplier picker: OK closes it with the chosen key still in the
    // box and transfers nothing.
    bool Transfer;
    int Supplier;  // -1: none chosen
    int Listed;
    QList<int> Selected;
    std::optional<int> Answer;  // the question's answer; none when it is not asked
  };
  const RCase cases[] = {
      {"nothing selected", true, kBravo, 2, {}, platform::mrYes},
      {"no supplier chosen", true, -1, 2, {1, 2}, std::nullopt},
      {"an empty listing", true, kBravo, 0, {1}, std::nullopt},
      {"the answer No", true, kBravo, 2, {1, 2}, platform::mrNo},
      {"a supplier picker", false, kBravo, 2, {1, 2}, std::nullopt},
      {"a product that is gone", true, kBravo, 1, {99}, platform::mrYes},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new form for each case, so that no supplier choice or modal result carries over from the
    // one before.
    TTransferAll form;
    form.TransferFlag = c.Transfer;
    form.ListedProducts = c.Listed;
    form.SelectedProducts = c.Selected;
    // For -1 the box is left untouched, and its KeyInt is expected to read -1 afterwards as well.
    if (c.Supplier != -1) form.CompComboBox->SetKeyValue(c.Supplier);
    testsupport::ScopedDialogs dialogs;
    if (c.Answer) dialogs->ExpectMessage("Transfer the selected products  to Bravo Foods?", *c.Answer);
    form.OKButtonClick();
    // The result is mrOk even after the answer No, so a caller can tell from Added, not from the
    // result, whether links were made.
    EXPECT_EQ(form.ModalResult(), platform::mrOk);
    EXPECT_EQ(form.Added, 0);
    EXPECT_EQ(form.CompComboBox->KeyInt(), c.Supplier);
    Reread();
    EXPECT_EQ(Links(), (QList<QVariantList>{{1, kAcme}}));
  }
}

// ---- products with two or more suppliers ----

class ProductsLinkedTest : public SupplierLinkScreensTest {
protected:
  // "View all now", answered Yes, and its reading waited for.
  void ViewAll(TProdAllLinkedForm& form) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Start checking now?", platform::mrYes);
    form.ListMultiSupplierProducts();
    // The call returns while the reading is still going on, so the list may be looked at only
    // after Checking turns false. The wait below keeps events running for up to 30 seconds.
    EXPECT_TRUE(form.Checking());
    EXPECT_TRUE(form.ProgressBar1->isVisible());
    EXPECT_EQ(form.Label1->text(), "Please wait...");
    QTRY_VERIFY_WITH_TIMEOUT(!form.Checking(), 30000);
    EXPECT_FALSE(form.ProgressBar1->isVisible());
  }
};

const char* kListedNote = "Listed below are all the products that are linked to two or more suppliers.";

TEST_F(ProductsLinkedTest, ViewAllNowListsEachProductWithItsSuppliersAndSavesTheList) {
  Add({1, "cola"});
  Add({2, "Crisps"});
  Add({3, "Apples"});
  Add({4, "Lemonade"});
  LinkTo(1, kBravo);
  LinkTo(1, kAcme);
  LinkTo(2, kAcme);
  LinkTo(3, kAcme);
  LinkTo(3, kBravo);
  LinkTo(4, kAcme);
  LinkTo(4, kGhost);  // its second supplier is gone
  Add({5, "Ale"});
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (3, 'Cask Ales')");
  // Neither the keys nor the names are in order here, and the missing supplier sits in the middle.
  // The listing has to sort the three real names and drop the fourth link.
  for (int supplier : {kBravo, kGhost, 3, kAcme}) LinkTo(5, supplier);
  Commit();
  TProdAllLinkedForm form;
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Products linked...");
  ViewAll(form);
  // Each product forms a block: its name, its suppliers indented by four spaces, then an empty
  // line. Crisps has a single link and Lemonade a single supplier that still exists, so neither is
  // listed.
  const QStringList expected{"Ale",    "    Acme Wholesale", "    Bravo Foods", "    Cask Ales", "",
                             "Apples", "    Acme Wholesale", "    Bravo Foods", "",
                             "cola",   "    Acme Wholesale", "    Bravo Foods", ""};
  EXPECT_EQ(form.Lines.stringList(), expected);
  EXPECT_EQ(form.Label1->text(), kListedNote);
  testsupport::ShowOnEveryDisplay(form, form.size(), "products-linked");

  QTemporaryDir dir;
  testsupport::ScopedDialogs dialogs;
  // The chosen name has no extension; the file is looked for with .txt added, which the save has
  // to do itself.
  dialogs->ExpectSaveFile(dir.filePath("shared products"));
  form.SaveButtonClick();
  QFile saved(dir.filePath("shared products.txt"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The last entry is an empty line, so the file ends in two newlines. It is opened without text
  // translation, so carriage returns would make the comparison fail.
  EXPECT_EQ(QString::fromUtf8(saved.readAll()), expected.join("\n") + "\n");
}

TEST_F(ProductsLinkedTest, AStoreWithoutSharedProductsShowsOnlyTheClosingNoteAndHasNothingToSave) {
  Add({1, "Cola"});
  LinkTo(1, kAcme);
  Commit();
  TProdAllLinkedForm form;
  form.show();
  QCoreApplication::processEvents();
  {
    // No keeps the note and the list.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Start checking now?", platform::mrNo);
    form.ListMultiSupplierProducts();
    EXPECT_FALSE(form.Checking());
    // The closing note must not appear before a check has run, since it would present an empty
    // list as a result.
    EXPECT_NE(form.Label1->text(), kListedNote);
  }
  ViewAll(form);
  EXPECT_TRUE(form.Lines.stringList().isEmpty());
  EXPECT_EQ(form.Label1->text(), kListedNote);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Nothing to save!");
  form.SaveButtonClick();
}

TEST_F(ProductsLinkedTest, ViewOpensTheLinkScreenWithNoProduct) {
  Add({1, "Cola"});
  LinkTo(1, kAcme);
  Commit();
  TProdAllLinkedForm form;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TLinkToForm", [](platform::Form& f) {
    // The cast to a reference throws if another kind of form is opened. The product and link
    // stored above make the empty supplier list meaningful: it is empty because no product is
    // chosen, not because the store has none.
    auto& links = dynamic_cast<TLinkToForm&>(f);
    links.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(links.Suppliers.RecordCount(), 0);
    EXPECT_FALSE(links.DelButton->isVisible());
    EXPECT_EQ(links.ProductBox->Text(), "");
    return int(platform::mrClose);
  });
  form.ViewButtonClick();
}

}  // namespace
