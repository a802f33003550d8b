// The main form's staging for the exchange file: a sale document, selected products and a batch under a
// reference, as the file carries them; the stock-holding export, location quantities and price category.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Csv.h"
#include "platform/Registry.h"
#include "pos/purchasing/ExchangeFile.h"
#include "pos/purchasing/tests/ExchangeFixture.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/tender/SaleCompletion.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using platform::Currency;
using purchasing::RPortItem;

// Sale 1234 of six lines on products 1 and 2 of the register's store, a weighed line, a line without
// quantity, a removed product and two credit lines; ACME and BETA both sell products 1 and 2.
class ExchangeExportTest : public goodsregister::GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    // The invoice export is expected to give this name as Supplier on its rows, while the product
    // export gives the names of the linked suppliers.
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'STORE A'");
    ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'BAKERY' where PRODUCTID in (1, 2)");
    // Two products with two suppliers each: exporting both products stages four rows and exporting
    // product 1 alone stages two. The row counts in the tests below rest on this.
    for (auto [id, product, supplier] : {std::tuple{1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 2, 2}})
      ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, ?)",
              {id, product, supplier});
    struct {
      int id, product;
      double qty, weight;
      const char *excl, *total, *comment, *unit, *vat;
    } sold[] = {{1, 1, 2, 0, "40", "46", "", "unit", "yes"},      {2, 2, 1, 0.5, "10", "11.5", "", "unit", "yes"},
                {3, 2, 1, 0, "10", "11.5", "", "unit", "yes"},      {4, 999, 1, 0, "7", "8", "", "kg", "no"},
                {5, 1, 1, 0, "20", "23", "credit", "unit", "yes"},  {6, 1, 0, 0, "5", "5", "credit", "unit", "yes"}};
    // One id is the key of both the sold product and its link, so each line has a sold product of
    // its own. RETAILPRICE is 9 throughout and differs from the 20 expected for product 1, which
    // lets a test tell the line's price from the product's.
    for (auto& s : sold) {
      ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, RETAILPRICE, "
                     "VATINC) values (?, ?, 'Item', 'BAKERY', ?, 9, ?)",
              {s.id, s.product, s.unit, s.vat});
      ExecSql(Sql(), "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, EXCL, "
                     "SELLTIME, USERID, COMMENT) values (?, 1234, ?, ?, ?, ?, ?, '2026-03-20 09:15:00', 1, ?)",
              {s.id, s.id, s.qty, s.weight, s.total, s.excl, s.comment});
    }
    exchangetest::RaiseStoreKeys(Sql());
    // Committed here so that an export that is rolled back later cannot take the sale and the
    // supplier links with it.
    Commit();
    Out = QDir(Home.Folder()).filePath("out");
    platform::Registry().WriteString("General", "ExportFileDir", Out);
    // With this off the invoice export writes straight into ExportFileDir and shows no dialog. The
    // product export still asks for a file name, so its tests have to script that dialog.
    platform::Registry().WriteBool("General", "ExportFileUserSave", false);
  }
  QList<RPortItem> Staged() { return purchasing::ReadPortTable(Sql()); }
  // In the order they were staged.
  QList<RPortItem> FileRows(const QString& name) {
    const QString back = QDir(Home.Folder()).filePath("back");
    QDir().mkpath(back);
    QList<RPortItem> rows = purchasing::ReadExchangeFile(QDir(Out).filePath(name), back).Rows;
    // The expected rows are matched by position, so the rows are put in PortID order instead of
    // relying on the order in which the file returns them.
    std::sort(rows.begin(), rows.end(), [](const RPortItem& a, const RPortItem& b) { return a.PortID < b.PortID; });
    return rows;
  }
  QString Out;
};

TEST_F(ExchangeExportTest, AnInvoiceExportWritesEveryLineOfTheSaleIntoTheFolder) {
  testsupport::ScopedDialogs dialogs;
  ASSERT_TRUE(Form->ExportInvoice(1234, false));
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0) << "the file holds them now";
  const QList<RPortItem> rows = FileRows("Invoice 1234.mzi");
  ASSERT_EQ(rows.size(), 6);
  // A caseSize of 0 and a retail of "0" mean "not checked" in this table, not an expected zero;
  // the loop skips both.
  struct {
    const char *group, *credit, *cost, *unit, *vat, *retail;
    int caseSize;
  } want[] = {{"INV: 1234", "no", "20", "unit", "yes", "20", 0},  // 40 over 2
              {"INV: 1234", "no", "20", "unit", "yes", "0", 0},   // weighed: 10 over 0.5 x 1
              {"INV: 1234", "no", "10", "unit", "yes", "0", 0},
              {"INV: 1234", "no", "7", "kg", "no", "9", 1},        // removed: the line's own fields
              {"CREDIT: 1234", "yes", "20", "unit", "yes", "20", 0},
              {"CREDIT: 1234", "yes", "5", "unit", "yes", "20", 0}};  // no quantity: the excl itself
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const RPortItem& r = rows.at(i);
    EXPECT_EQ(r.PortGroup, want[i].group);
    EXPECT_EQ(r.CreditFlag, want[i].credit);
    EXPECT_EQ(r.CreditNote, want[i].credit);
    // Rows of a sale carry -1 here and rows of selected products carry -2, which keeps the two
    // kinds of export apart.
    EXPECT_EQ(r.GoodsID, -1);
    EXPECT_EQ(r.InvoiceNo, "1234");
    EXPECT_EQ(r.LinkToInvNo, "1234");
    EXPECT_EQ(r.Supplier, "STORE A");
    EXPECT_EQ(r.Upload, "false");
    // Both sides are Currency, so the cost is compared as an amount and not as text.
    EXPECT_EQ(r.CostPrice, Currency::FromString(QString::fromLatin1(want[i].cost)));
    EXPECT_EQ(r.ProductUnit, want[i].unit);
    EXPECT_EQ(r.ProdVAT, want[i].vat);
    if (want[i].caseSize) EXPECT_EQ(r.CaseSize, want[i].caseSize);
    if (QByteArray(want[i].retail) != "0") EXPECT_EQ(r.RetailPrice, Currency::FromString(QString::fromLatin1(want[i].retail)));
  }
  EXPECT_TRUE(rows.at(3).ItemCode.isEmpty() && rows.at(3).Barcode.isEmpty()) << "no codes of a removed product";
}

TEST_F(ExchangeExportTest, ANotSetFolderIsTheProgramsExportFolder) {
  // SetUp has stored a folder, so the value must be deleted for the fallback to apply. The export
  // then goes to "export" under theApplocation, which is pointed at the test's own home folder to
  // keep the file there.
  platform::Registry().DeleteValue("General", "ExportFileDir");
  Form->theApplocation = Home.Folder();
  testsupport::ScopedDialogs dialogs;
  ASSERT_TRUE(Form->ExportInvoice(1234, false));
  EXPECT_TRUE(QFile::exists(QDir(Home.Folder()).filePath("export/Invoice 1234.mzi")));
}

TEST_F(ExchangeExportTest, SelectedProductsAreStagedWithEveryLinkAndNoQuestion) {
  // A product without a link and one whose category is gone send nothing.
  Add({3, "Loose", 0});
  Add({4, "Lost", 0});
  // Each of the two products misses one thing only: product 3 has a valid category but no supplier
  // link, product 4 has a link but a category that does not exist. Either gap is enough to leave
  // the product out.
  ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'BAKERY' where PRODUCTID = 3");
  ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'GONE' where PRODUCTID = 4");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (5, 4, 1)");
  // A row already queued asks nothing for products.
  ExecSql(Sql(), "insert into PORTITEMS (PORTID, PORTGROUP, PRODUCTNAME) values (900, 'OLD', 'old')");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // An empty name stands for a cancelled dialog. The export still returns true, because staging
  // succeeded, and the rows stay in the table where Staged can read them.
  dialogs->ExpectSaveFile(QString());  // the user cancels: the rows stay queued
  ASSERT_TRUE(Form->ExportProducts({1, 2, 3, 4}));
  EXPECT_EQ(dialogs->Pending(), 0u);
  QList<RPortItem> rows = Staged();
  // The row queued beforehand is still in the table and has to be taken out before counting: 2
  // products x 2 suppliers = 4.
  rows.removeIf([](const RPortItem& r) { return r.PortID == 900; });
  ASSERT_EQ(rows.size(), 4);
  QStringList seen;
  for (const RPortItem& r : rows) {
    EXPECT_EQ(r.PortGroup, "PRODUCTS EXPORTED");
    EXPECT_EQ(r.GoodsID, -2);
    EXPECT_EQ(r.Quantity, 0);
    EXPECT_EQ(r.UserName, "F L");
    seen << r.ProductName + "/" + r.Supplier;
  }
  // Sorted because only the set of product and supplier pairs matters here, not the order of
  // staging.
  seen.sort();
  EXPECT_EQ(seen, (QStringList{"Croissant/ACME FOODS", "Croissant/BETA SUPPLIES", "Flour/ACME FOODS",
                               "Flour/BETA SUPPLIES"}));

  // An empty selection is refused with a message and false, before any file dialog; an unscripted
  // dialog has no place here.
  dialogs->ExpectMessage("There are no products to export.");
  EXPECT_FALSE(Form->ExportProducts({}));
}

TEST_F(ExchangeExportTest, AFailureMidwayThroughAProductExportLeavesNoPortRow) {
  ExecSql(Sql(), "create exception E_PORT_REFUSED 'port row refused'");
  // The exception is committed on its own first, so that it exists when the trigger that names it
  // is created.
  Commit();
  // Croissant is let through and Flour is refused, so one product can be staged before the other
  // fails. 'Item' is the name on the sold lines and makes the invoice export further down fail as
  // well.
  ExecSql(Sql(), "create trigger T_PORT_REFUSE for PORTITEMS before insert as begin if (new.PRODUCTNAME in ('Flour', 'Item')) "
                 "then exception E_PORT_REFUSED; end");
  Commit();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("There was a error exporting");
  dialogs->ExpectMessage("Unable to export file.");
  EXPECT_FALSE(Form->ExportProducts({1, 2}));
  EXPECT_EQ(dialogs->Pending(), 0u);
  // No row may remain, not even one that went in before the refusal: the export is all or nothing.
  // The error report must survive that undoing, hence the count of 1 that follows.
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_METHOD = 'ExportProducts'").toInt(), 1);

  // After a sale: the hook the program installs never lets the export fail the sale; the error is logged.
  tender::TCompletionHooks::ExportInvoice = [](int s, bool c) { MainForm->ExportInvoice(s, c); };
  dialogs->ExpectMessage("There was a error exporting");
  dialogs->ExpectMessage("Unable to export file.");
  // The hook drops the result of ExportInvoice, so a failure could reach the sale only as an
  // exception.
  EXPECT_NO_THROW(tender::TCompletionHooks::ExportInvoice(1234, false));
  // The hook is static and would outlive this test, so it is cleared before other tests run.
  tender::TCompletionHooks::ExportInvoice = nullptr;
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERP_METHOD = 'ExportInvoice'").toInt(), 1);
  EXPECT_FALSE(QFile::exists(QDir(Out).filePath("Invoice 1234.mzi")));
}

TEST_F(ExchangeExportTest, AReferenceQueuedTwiceAsksBeforeAddingAndIsStoredInUpperCase) {
  purchasing::RPortSource product;
  product.ProductID = 1;
  testsupport::ScopedDialogs dialogs;
  // The table is empty, so nothing is asked. Product 1 has two suppliers and this call leaves two
  // rows, the starting count for the cases below.
  ASSERT_TRUE(Form->ExportData(" abc ", "product", product));
  EXPECT_EQ(Staged().value(0).PortGroup, "ABC");
  // The questions come in a fixed order: first about the reference, then about any queued entries.
  // A no to the first ends the export without the second, a no to the second still adds nothing,
  // and only two yeses take the count from 2 to 4.
  struct {
    int group, entries;  // answers; 0 = not asked
    bool result;
    int rows;
  } cases[] = {{platform::mrNo, 0, false, 2}, {platform::mrYes, platform::mrNo, false, 2},
               {platform::mrYes, platform::mrYes, true, 4}};
  for (auto& c : cases) {
    // The message shows the reference trimmed but in the case it was typed, although it is stored
    // and matched as ABC.
    dialogs->ExpectMessage("abc already exist in export, continue?", c.group);
    if (c.entries) dialogs->ExpectMessage("There are currently entries in the port table, continue?", c.entries);
    EXPECT_EQ(Form->ExportData(" abc ", "product", product), c.result);
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_EQ(Staged().size(), c.rows);
  }
}

// ---- stock holding, locations, price category ----

TEST_F(ExchangeExportTest, TheStockHoldingOfAPeriodGoesToTheDaysAccountingFolderNewestFirst) {
  Form->theApplocation = Home.Folder();
  // The third snapshot lies before March and carries 99, so it would stand out if the period were
  // ignored.
  for (auto [id, when, cost] : {std::tuple{1, "2026-03-02 08:00:00", "12.5"}, {2, "2026-03-20 10:00:00", "20"},
                                {3, "2026-02-01 08:00:00", "99"}})
    ExecSql(Sql(), "insert into STOCKHOLDING (STHID, DATECAPTURED, TOTALCOST) values (?, ?, ?)", {id, when, cost});
  Commit();
  testsupport::ScopedDialogs dialogs;
  // With true the given period is used as it is; with false, as at the end of this test, the dates
  // are asked for in a form.
  Form->ExportStockHolding(true, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59)));
  const QString file = Form->ExportAccountingFiles("StockHoldingExport.csv", false);
  ASSERT_TRUE(file.endsWith("AccountingExport_20032026/StockHoldingExport.csv")) << file.toStdString();
  const QList<platform::CsvRecord> records = platform::ReadCsvFile(file);
  // Four records: the file's own path, the headings and the two snapshots of March, 20 from the
  // 20th before 12.5 from the 2nd.
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[0].Fields, QStringList{file});
  EXPECT_EQ(records[1].Fields, (QStringList{"DATECAPTURED", "TOTALCOST"}));
  EXPECT_TRUE(records[2].Fields.value(1).startsWith("20")) << records[2].Fields.join('|').toStdString();
  EXPECT_TRUE(records[3].Fields.value(1).startsWith("12.5")) << records[3].Fields.join('|').toStdString();

  // A period without snapshots writes no file; a cancelled picker does nothing and says nothing.
  QFile::remove(file);
  // The earlier file was removed first, so its absence afterwards proves that the empty period
  // wrote none.
  dialogs->ExpectMessage("No rows are selected to export");
  Form->ExportStockHolding(true, QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 2), QTime(0, 0)));
  EXPECT_FALSE(QFile::exists(file));
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  Form->ExportStockHolding(false, {}, {});
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(ExchangeExportTest, ALocationIsOneRowPerProductAndNameWhateverTheCase) {
  // The cases build on one another and on the same row: 3 is set, 5 added gives 8, 5 without add
  // replaces it, and the blank name is refused and leaves 5. Reordering them changes the stored
  // values.
  struct {
    const char* location;
    double qty;
    bool add, result;
    double stored;
  } cases[] = {{" back room ", 3, false, true, 3}, {"Back Room", 5, true, true, 8}, {"BACK ROOM", 5, false, true, 5},
               {"  ", 7, true, false, 5}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.location);
    double after = -1;
    EXPECT_EQ(Form->UpdateProduct_Location_QTY(after, 12, c.qty, c.location, c.add), c.result);
    // On success the output is the new stock at the location. For the refused blank name it is the
    // quantity passed in, 7, and not the stored 5.
    EXPECT_EQ(after, c.result ? c.stored : c.qty);
    EXPECT_EQ(Rows("select LOCATION, QUANTITY from LOCATION where TABLEID = 12").size(), 1);
    EXPECT_EQ(Scalar("select QUANTITY from LOCATION where TABLEID = 12 and LOCATION = 'BACK ROOM'").toDouble(), c.stored);
    // QUANTITYADDED keeps the quantity of the last call, not the sum: 5 after the second case,
    // where QUANTITY is 8.
    if (c.result) EXPECT_EQ(Scalar("select QUANTITYADDED from LOCATION where TABLEID = 12").toDouble(), c.qty);
  }
}

TEST_F(ExchangeExportTest, TheClientPriceCategoryIsOneToFourElseOne) {
  // The values sit at the upper limit, just above it, just below the lower one and at null;
  // whatever is out of range becomes 1 and is not clamped to 4.
  struct {
    QVariant stored;
    int want;
  } cases[] = {{4, 4}, {5, 1}, {0, 1}, {QVariant(), 1}};
  for (auto& c : cases) {
    ExecSql(Sql(), "update YOURINFO set CLIENTPRICECAT = ?", {c.stored});
    Commit();
    EXPECT_EQ(Form->GetClientPriceCat(), c.want) << c.stored.toString().toStdString();
  }
  ExecSql(Sql(), "delete from YOURINFO");
  Commit();
  EXPECT_EQ(Form->GetClientPriceCat(), 1) << "no company row (N\\A)";
}

}  // namespace
