// A product deleted from the inventory's delete file and from the stock item editor: for each thing a
// product can hold, the same rows remain whichever screen deletes it.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <functional>

#include "pos/catalogue/InventoryBulk.h"
#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/tests/EditorFixture.h"

namespace {

using editortest::kAcme;

// Gives two twin products the same holdings, deletes one through the delete file and the other in
// the editor, and compares what is left in each table. A case supplies a function that inserts the
// holdings for a given product number, whether the product should go, and what the editor says if
// it stays. RowsOf describes the leftovers without the product number, so the lists of both twins
// can be compared as they are. Holdings are committed before either deletion and cleared after
// each case, so the same two numbers serve again.
constexpr int kFlour = 50;   // a recipe's component
constexpr int kLoaf = 51;    // a recipe's product
constexpr int kByFile = 20;  // the twin deleted from the delete file
constexpr int kInEditor = 30;  // the twin deleted in the editor

// Exec is made public because the cases call it through a ProductDeletionTest reference. The test
// body belongs to a class derived from this one, and protected access does not reach through a
// reference to the base.
class ProductDeletionTest : public editortest::EditorDbTest {
public:
  using EditorDbTest::Exec;

protected:
  void SetUp() override {
    EditorDbTest::SetUp();
    Add({kFlour, "Flour"});
    Add({kLoaf, "Loaf"});
    Commit();
  }
  // Every row that names the product, table by table, and the two products at the other end of its links.
  QStringList RowsOf(int pid) {
    // MAKE is counted twice: by PRODUCTID for the product's own recipe, by PRODUCTLINK for its
    // place in another's. PRODUCT has to stay first, because the test cuts off the first and last
    // entries of the result by position.
    static const char* const kColumns[][2] = {
        {"PRODUCT", "PRODUCTID"},   {"DISCOUNT", "PRODUCTID"},    {"MAKE", "PRODUCTID"}, {"MAKE", "PRODUCTLINK"},
        {"BUTTONS", "PRODUCTID"},   {"BARCODE", "PRODUCTID"},     {"DESCRIPTION", "TABLEID"},
        {"LOCATION", "TABLEID"},    {"RELATEDSUPPP", "PRODUCTID"}};
    QStringList rows;
    for (const auto& [table, column] : kColumns)
      rows << QString("%1.%2: %3")
                  .arg(table, column)
                  .arg(Scalar(QString("select count(*) from %1 where %2 = ?").arg(table, column), {pid}).toInt());
    rows << "others: " + Scalar("select count(*) from PRODUCT where PRODUCTID in (?, ?)", {kFlour, kLoaf}).toString();
    return rows;
  }
  void DeleteByFile(int pid) {
    // The delete file has 34 columns, of which just the first (name) and the last (GUID) are
    // filled. The values are joined without quoting, so a product name used here must not contain
    // a comma.
    QStringList line(34);
    line[0] = Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {pid}).toString();
    line[33] = Scalar("select GUID from PRODUCT where PRODUCTID = ?", {pid}).toString();
    const QString path = fDir.filePath("delete.csv");
    QFile file(path);
    // A failed ASSERT leaves only this helper; the test that called it carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(("header\r\n" + line.join(',') + "\r\n").toUtf8());
    // Closed before the deletion reads the path, so that the written bytes are really in the file.
    file.close();
    inventory::DeleteProductsByFile(path);
  }
  void DeleteInEditor(int pid, const QString& refusal) {
    auto f = std::make_unique<TUpProdDBForm>();
    stock::PrepareStockItemEditor(*f, {stock::TEditorCaller::CaptureInvoice});
    f->resize(1024, 740);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->CompNameBox->SetKeyValue(kAcme);
    f->CompNameBoxClick();
    f->ProductBox->SetKeyValue(pid);
    f->ProductBoxClick();
    // Installed after the product is loaded, so the script covers the deletion alone.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete ", platform::mrYes);
    // An empty refusal means that no second message is expected.
    if (!refusal.isEmpty()) dialogs->ExpectMessage(refusal);
    f->DeleteProduct1Click();
  }
  QTemporaryDir fDir;
};

TEST_F(ProductDeletionTest, TheFileDeleteAndTheEditorLeaveTheSameRows) {
  const struct {
    const char* what;
    std::function<void(ProductDeletionTest&, int)> holds;
    bool deleted;
    const char* refusal;  // what the editor is told when the product is kept
  } cases[] = {
      {"a discount row, and a button's discount naming it",
       [](ProductDeletionTest& t, int pid) {
         // Two kinds of discount row: the one captioned 'Discounted' on page 0 must go with the
         // product, while the button's one on page 2 may remain, provided both screens treat it
         // alike.
         t.Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, DISC, PAGE) values (-1, ?, 'Discounted', 5, 0)",
                {pid});
         t.Exec("insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, DISC, PAGE) values (-1, ?, 'Twin', 10, 2)",
                {pid});
       },
       true, ""},
      {"a recipe of its own",
       [](ProductDeletionTest& t, int pid) {
         // The product is the one being made here and Flour its component, so the link does not
         // hold up the deletion.
         t.Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE) values (-1, ?, ?, 2, "
                "'units', 1)",
                {pid, kFlour});
       },
       true, ""},
      {"a place in another product's recipe",
       [](ProductDeletionTest& t, int pid) {
         // The other way round: Loaf's recipe needs this product, so both screens must keep it.
         t.Exec("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE) values (-1, ?, ?, 1, "
                "'units', 1)",
                {kLoaf, pid});
       },
       false, "is used as a recipe"},
      {"a sales button",
       [](ProductDeletionTest& t, int pid) {
         t.Exec("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID) values (-1, 'BitBtn2', 1, 'Twin', ?)", {pid});
       },
       false, "is linked to a button"},
      {"item codes, a text and a location",
       [](ProductDeletionTest& t, int pid) {
         // Codes are built from the product number, 60020 and S20 against 60030 and S30, so the
         // twins never share one.
         t.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Bar C', ?)",
                {pid, QString("600%1").arg(pid)});
         t.Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, 'Stock C', ?)",
                {pid, QString("S%1").arg(pid)});
         t.Exec("insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, ?, 'Keep dry')", {pid});
         t.Exec("insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, ?, 'BACK STORE', 3)", {pid});
       },
       true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int pid : {kByFile, kInEditor}) {
      Add({pid, pid == kByFile ? "Twin by file" : "Twin in editor"});
      // Name and GUID both differ between the twins, so the line in the delete file fits only one
      // of them.
      Exec("update PRODUCT set GUID = ? where PRODUCTID = ?", {QString("{TWIN-%1}").arg(pid), pid});
      c.holds(*this, pid);
    }
    Commit();
    DeleteByFile(kByFile);
    DeleteInEditor(kInEditor, c.refusal);
    const QStringList byFile = RowsOf(kByFile);
    EXPECT_EQ(byFile, RowsOf(kInEditor));
    // Equal lists alone would also pass if neither screen had deleted anything, so the product row
    // itself is counted.
    EXPECT_EQ(Scalar("select count(*) from PRODUCT where PRODUCTID = ?", {kByFile}).toInt(), c.deleted ? 0 : 1);
    if (c.deleted) {
      // RowsOf gives ten entries; mid(1, 8) drops the PRODUCT count, checked above, and the
      // closing "others" count, which is not meant to be 0. DISCOUNT may keep rows, so its
      // 'Discounted' row is checked separately below. Looking at one twin is enough, as the lists
      // were compared already.
      for (const QString& row : byFile.mid(1, byFile.size() - 2))
        EXPECT_TRUE(row.endsWith(": 0") || row.startsWith("DISCOUNT.")) << row.toStdString();
      EXPECT_EQ(Scalar("select count(*) from DISCOUNT where PRODUCTID = ? and CAPTION = 'Discounted'", {kByFile}).toInt(),
                0);
    }
    // The next case starts from the two products again.
    for (int pid : {kByFile, kInEditor}) {
      // Kept out of the list below because it takes the number twice, once for each end of the
      // link. A refused deletion leaves the twin and its links in place, so they have to be
      // cleared before the number is added again.
      Exec("delete from MAKE where PRODUCTID = ? or PRODUCTLINK = ?", {pid, pid});
      for (const char* sql : {"delete from PRODUCT where PRODUCTID = ?", "delete from DISCOUNT where PRODUCTID = ?",
                              "delete from BUTTONS where PRODUCTID = ?", "delete from BARCODE where PRODUCTID = ?",
                              "delete from DESCRIPTION where TABLEID = ?", "delete from LOCATION where TABLEID = ?",
                              "delete from RELATEDSUPPP where PRODUCTID = ?"})
        Exec(sql, {pid});
    }
    Commit();
  }
}

}  // namespace
