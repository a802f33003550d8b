// The exchange file from the sending store's side: what each kind queues, the archive it becomes and the
// archives a receiving store refuses, a round trip into a second store, and the export wizard's cases.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/ZipArchive.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/ExchangeImport.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/ExchangeFixture.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ZipFiles.h"

namespace {

using namespace goodsregister;
using platform::Currency;
using purchasing::RPortItem;
using purchasing::TPortKind;

// Passed to each queueing call as the export moment. It differs from the 09:15 sell time of the
// sale and the 09:00 post date of the goods, so a date column filled from the wrong source shows
// up in the checks.
const QDateTime kStart(QDate(2026, 3, 20), QTime(10, 0));

// The sending store: lines 1 and 2 marked for export, sale 123 of three lines (one weighed, one without a
// quantity) and product 1 sold by ACME, with codes of every kind.
class ExchangeFileTest : public GoodsRegisterTest {
protected:
  // The base set-up runs first because the updates here change rows it stored. The keys are raised
  // once the last hand-numbered row is in, and the commit closes the set-up, so that a rollback in
  // a test cannot take these rows away.
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'EXPORT', POSTDATE = '2026-03-19 09:00:00' where GOODSID in (1, 2)");
    ExecSql(Sql(), "update PRODUCT set CASESIZE = 6, UNIT = 'unit' where PRODUCTID = 1");
    // A product is sent only under a category the store has.
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (52, 'FOOD')");
    ExecSql(Sql(), "update PRODUCT set UNIT = 'kg', SELPERKILOGRAM = 'yes', VATINC = 'no' where PRODUCTID = 2");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, 1, 1)");
    // Each pair holds the code first and its type second, while the insert below names TYPE before
    // BARCODE, so the values are bound as c[1], c[0]. The fourth code the tests expect, SC-CRO, is
    // not stored here.
    const char* codes[][2] = {{"6001", "Bar C"}, {"CC-1", "Cost C"}, {"PN-1", "Part N"}};
    int id = 100;
    for (auto& c : codes)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, 1, ?, ?)", {id++, c[1], c[0]});
    // VAT is not stored for a sold line: it has to come out as total less excl, 46 - 40 = 6 for
    // the first and 11.5 - 10 = 1.5 for the second. The third has neither quantity nor weight,
    // which leaves nothing to divide its amount by.
    struct {
      int id, product;
      const char* name;
      double qty, weight;
      const char *total, *excl;
    } sold[] = {{1, 1, "Croissant", 2, 0, "46", "40"}, {2, 2, "Flour", 2, 0.5, "11.5", "10"}, {3, 1, "Croissant", 0, 0, "0", "0"}};
    // One id serves as both the sold product's key and the link's key, which ties the two rows
    // together. The 123 in the link is the sale number that QueueAll asks for.
    for (auto& s : sold) {
      ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, UNIT, RETAILPRICE, "
                     "VATINC) values (?, ?, ?, 'FOOD', 'unit', 23, 'yes')",
              {s.id, s.product, s.name});
      ExecSql(Sql(), "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL, EXCL, "
                     "SELLTIME, USERID) values (?, 123, ?, ?, ?, ?, ?, '2026-03-20 09:15:00', 1)",
              {s.id, s.id, s.qty, s.weight, s.total, s.excl});
    }
    // User 1 may or may not be there already, and a plain insert would then collide with its key.
    // Either way the name ends as Ann Smith, which the sale rows must show as their user.
    if (Scalar("select count(*) from USERS where USERID = 1").toInt() == 0)
      ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME) values (1, 'Ann', 'Smith')");
    else
      ExecSql(Sql(), "update USERS set FIRSTNAME = 'Ann', LASTNAME = 'Smith' where USERID = 1");
    // This has to follow every insert with a fixed key, such as category 52 and barcodes 100 to
    // 102. Otherwise a generator could later hand out a number that is already taken.
    exchangetest::RaiseStoreKeys(Sql());
    Commit();
  }

  // Queues all three kinds in one write unit and returns the sum of their counts: 2 goods lines, 3
  // sale lines and 1 product make 6. The tests that call it depend on that number and on the row
  // order that follows from the invoice numbers.
  int QueueAll() {
    int n = 0;
    RunWriteUnit([&](const QSqlDatabase& db) {
      purchasing::RPortSource goods;
      goods.GoodsIDs = {1, 2};
      // The blanks and the lower case are deliberate: the batch name must be stored trimmed and in
      // capitals, as "BATCH A".
      n += purchasing::QueuePortItems(db, "  batch a ", TPortKind::Goods, goods, kStart);
      purchasing::RPortSource sale;
      sale.SaleID = 123;
      sale.CompanyName = "STORE A";
      // The batch name given for an invoice is ignored. The rows are grouped under "INV: 123",
      // made from the sale number, and the company name set above becomes their supplier.
      n += purchasing::QueuePortItems(db, "not used", TPortKind::Invoice, sale, kStart);
      purchasing::RPortSource product;
      product.ProductID = 1;
      // A product row has no sale or register line to take a user from, so it shows this name,
      // whereas the sale rows look theirs up in USERS.
      product.SignedInUser = "F L";
      n += purchasing::QueuePortItems(db, "Products exported", TPortKind::Product, product, kStart);
    });
    return n;
  }
  // Creates the folder under the test's home and returns its path. Asking for a folder that exists
  // already is fine, since mkpath succeeds then too.
  QString Folder(const QString& name) {
    const QString f = QDir(Home.Folder()).filePath(name);
    QDir().mkpath(f);
    return f;
  }
};

// A second store with nothing in it but the template's, on a connection of its own.
struct StoreB {
  QString Path;
  std::unique_ptr<TdmDBConnection> Till;
  // The template has to be copied before the connection is opened, because the connection is made
  // to the copy. The struct owns that connection and closes it when it goes out of scope.
  explicit StoreB(const QString& path) : Path(path) {
    testsupport::CopyTemplateStoreDatabase(path);
    Till = testsupport::OpenTill(path);
  }
  // Reads in a transaction of its own and rolls it back, so a check leaves nothing behind in the
  // second store. The values are copied into plain lists, which stay valid after the query is
  // gone.
  QList<QVariantList> Rows(const QString& sql, const QVariantList& params = {}) {
    Till->MainTransaction.StartTransaction();
    QList<QVariantList> rows;
    {
      // The query lives in an inner block so that it is destroyed before the rollback ends the
      // transaction it reads in.
      QSqlQuery q = ExecSql(Till->QueltoDBConnection.Db(), sql, params);
      while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        rows << row;
      }
    }
    Till->MainTransaction.Rollback();
    return rows;
  }
};

// Joins each row into one string, so that a whole result compares in a single check and a failure
// prints readably. Doubles go through QString::number, which gives "40" rather than "40.000000",
// and a null cell becomes an empty text, as in "3|NONE|".
QStringList Texts(const QList<QVariantList>& rows) {
  QStringList out;
  for (const QVariantList& r : rows) {
    QStringList cells;
    for (const QVariant& v : r) cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
    out << cells.join('|');
  }
  return out;
}

TEST_F(ExchangeFileTest, EveryKindQueuesItsColumnsAndTheGoodsLinesAreDone) {
  ASSERT_EQ(QueueAll(), 6);
  const QList<RPortItem> rows = purchasing::ReadPortTable(Sql());
  ASSERT_EQ(rows.size(), 6);
  // Ordered by invoice number: "0" (the product), "123" (the sale), "INV-1" (the goods).
  const RPortItem& product = rows.at(0);
  // The number tells the kinds apart: -2 is a product row and -1 a sale row, while a goods row
  // carries the key of its register line.
  EXPECT_EQ(product.GoodsID, -2);
  EXPECT_EQ(product.PortGroup, "PRODUCTS EXPORTED");
  EXPECT_EQ(product.Supplier, "ACME FOODS");
  EXPECT_EQ(product.UserName, "F L");
  EXPECT_EQ(product.CostPrice, Currency::FromString(u"4"));
  EXPECT_EQ(product.RetailPrice, Currency::FromString(u"20"));
  EXPECT_EQ(product.Quantity, 0);
  // The four codes are compared together because they are stored as rows of one table and told
  // apart by type alone. A mix-up of types would put a code in the wrong column.
  EXPECT_EQ((QStringList{product.Barcode, product.CostCode, product.ItemCode, product.PartNumber}),
            (QStringList{"6001", "CC-1", "SC-CRO", "PN-1"}));
  EXPECT_EQ(product.CaseSize, 6);

  // The sale: excl. amount over the quantity, over weight times quantity when weighed, 0 without either.
  struct {
    // The index is the place in the queue, where the sale takes 1 to 3. Traced from the set-up: 40
    // / 2 = 20 for the first, 10 / (0.5 * 2) = 10 for the weighed one, and 0 for the last instead
    // of a division by zero.
    int row;
    const char *cost, *vat, *perKg;
  } sale[] = {{1, "20", "6", "no"}, {2, "10", "1.5", "yes"}, {3, "0", "0", "no"}};
  for (auto& s : sale) {
    const RPortItem& r = rows.at(s.row);
    SCOPED_TRACE(s.row);
    EXPECT_EQ(r.PortGroup, "INV: 123");
    EXPECT_EQ(r.Supplier, "STORE A");
    EXPECT_EQ(r.InvoiceNo, "123");
    EXPECT_EQ(r.LinkToInvNo, "123");
    EXPECT_EQ(r.GoodsID, -1);
    EXPECT_EQ(r.CreditNote, "no");
    EXPECT_EQ(r.UserName, "Ann Smith");
    EXPECT_EQ(r.CostPrice, Currency::FromString(QString::fromLatin1(s.cost)));
    EXPECT_EQ(r.Vat, Currency::FromString(QString::fromLatin1(s.vat)));
    EXPECT_EQ(r.SelPerKilogram, s.perKg);
    // The post time of a sale row is the moment of the sale, not the moment of the export.
    EXPECT_EQ(r.PostTime, QDateTime(QDate(2026, 3, 20), QTime(9, 15)));
  }

  const RPortItem& goods = rows.at(4);
  EXPECT_EQ(goods.GoodsID, 1);
  EXPECT_EQ(goods.PortGroup, "BATCH A");
  // The queued copy keeps the status the line had when it was read, although the register line
  // itself is DONE by now, as the last check of this test shows.
  EXPECT_EQ(goods.PortStatus, "EXPORT");
  EXPECT_EQ(goods.Supplier, "ACME FOODS");
  EXPECT_EQ(goods.InvoiceNo, "INV-1");
  EXPECT_EQ(goods.Total, Currency::FromString(u"40"));
  EXPECT_EQ(goods.Vat, Currency::FromString(u"6"));
  EXPECT_EQ(goods.Upload, "false");
  EXPECT_EQ(goods.FWTM, "sav");
  EXPECT_EQ(goods.ProductUnit, "unit");
  EXPECT_EQ(goods.RetailPrice, Currency::FromString(u"20"));
  EXPECT_EQ(goods.Category, "BAKERY");
  EXPECT_EQ(goods.ItemCode, "SC-CRO");
  // The export date is the moment passed to the queueing call, while the post date below is the
  // line's own.
  EXPECT_EQ(goods.ExportDate, kStart);
  EXPECT_EQ(goods.PostDate, QDateTime(QDate(2026, 3, 19), QTime(9, 0)));
  EXPECT_EQ(rows.at(5).ProductUnit, "kg");
  EXPECT_EQ(rows.at(5).ProdVAT, "no");

  EXPECT_EQ(Texts(Rows("select GOODSID, PORTSTATUS, PORTGROUP from GOODSRECIEVED where GOODSID <= 3 order by GOODSID")),
            (QStringList{"1|DONE|BATCH A", "2|DONE|BATCH A", "3|NONE|"}));
}

TEST_F(ExchangeFileTest, AFileGoesToASecondStoreWithItsProductsCodesSheetAndRegisterLines) {
  QueueAll();
  const QString file = QDir(Folder("out")).filePath("batch.mzi");
  purchasing::WriteExchangeFile(purchasing::ReadPortTable(Sql()), file);
  {
    // The inner block closes the reader before the file is opened again below. The archive must
    // hold the database and nothing else.
    platform::ZipReader zip(file);
    QStringList names;
    for (const platform::ZipEntry& e : zip.Entries()) names << e.Name;
    EXPECT_EQ(names, QStringList{"PortItems.db"});
  }

  StoreB b(QDir(Home.Folder()).filePath("storeb.fdb"));
  const purchasing::RExchangeContents read = purchasing::ReadExchangeFile(file, Folder("in"));
  // Index 4 below is the first goods line, in the same order in which the queue was read before
  // writing.
  ASSERT_EQ(read.Rows.size(), 6);
  EXPECT_EQ(read.Rows.at(4).ExportDate, kStart) << "every column reads back by name";
  EXPECT_EQ(read.Rows.at(4).Total, Currency::FromString(u"40"));
  stock::TStockServices services(b.Till->QueltoDBConnection, b.Till->MainTransaction);
  purchasing::RImportOptions options;
  options.UserID = 1;
  // A day later than the export, so the two moments cannot be confused. It also names the
  // stocktake that is looked up further down, "IMPORT  21/03/2026 08:00:00".
  options.Now = QDateTime(QDate(2026, 3, 21), QTime(8, 0));
  // Planning already reads the second store, so the transaction must be running before it, and the
  // import then works from that plan.
  b.Till->MainTransaction.StartTransaction();
  const purchasing::RImportPlan plan = purchasing::PlanImport(b.Till->QueltoDBConnection.Db(), read.Rows);
  // The number handed over is the first row's own, here the "0" of the product row. The lines are
  // then stored under their own numbers, 123 and INV-1.
  const purchasing::RImportOutcome out =
      purchasing::ImportPortItems(b.Till->QueltoDBConnection, b.Till->MainTransaction, services, read.Rows, plan,
                                  read.Rows.first().InvoiceNo, options);
  ASSERT_EQ(out.Error, "");
  // The product row counts as imported although it writes no register line. The stock checked next
  // is the sum of the rows: Croissant 0 + 2 + 0 + 1 = 3 and Flour 2 + 1 = 3.
  EXPECT_EQ(out.Imported, 6);

  // Croissant: made by the product row, then costed by each later row; its retail stays (not updated).
  // Flour: new and weighed at 10 for 2 with VAT, so 5 without it; then 10.005 without its VAT.
  EXPECT_EQ(Texts(b.Rows("select PRODUCTNAME, QUANTITY, cast(COSTPRICE as double precision), cast(RETAILPRICE as "
                         "double precision), UNIT, SELPERKILOGRAM, CASESIZE from PRODUCT order by PRODUCTNAME")),
            (QStringList{"Croissant|3|40|20|unit|no|6", "Flour|3|8.7|0|kg|yes|0"}));
  EXPECT_EQ(Texts(b.Rows("select b.BARCODE, b.TYPE from BARCODE b join PRODUCT p on p.PRODUCTID = b.PRODUCTID where "
                         "p.PRODUCTNAME = 'Croissant' order by b.BARCODE")),
            (QStringList{"6001|Bar C", "CC-1|Cost C", "PN-1|Part N", "SC-CRO|Stock C"}));
  // Ordering by key gives the order in which the rows went in. UPLOAD is true although the file
  // says "false", because the import has booked the quantities itself and a later upload must not
  // add them again.
  EXPECT_EQ(Texts(b.Rows("select INVOICENO, PRODUCTNAME, PORTSTATUS, UPLOAD, STATUS, QUANTITY from GOODSRECIEVED "
                         "order by GOODSID")),
            (QStringList{"123|Croissant|IMPORT|true|complete|2", "123|Flour|IMPORT|true|complete|2",
                         "123|Croissant|IMPORT|true|complete|0", "INV-1|Croissant|IMPORT|true|complete|1",
                         "INV-1|Flour|IMPORT|true|complete|1"}))
      << "the product row writes no register line";
  // There is one quantity record for each of the six rows, including the product row and the sale
  // line without a quantity, and all of them hang on one completed stocktake.
  EXPECT_EQ(Texts(b.Rows("select count(*) from TRACKQTYUPDATE t join STOCKTAKES s on s.STOCKTAKEID = t.STOCKTAKEID "
                         "where s.STOCKTAKE = 'IMPORT  21/03/2026 08:00:00' and s.PROCESS_STATUS = 'Complete'")),
            QStringList{"6"});
  // ACME comes with the product row and with both goods lines, yet is made once.
  EXPECT_EQ(Texts(b.Rows("select COMPANYNAME from SUPPLIER order by COMPANYNAME")),
            (QStringList{"ACME FOODS", "STORE A"}));
  // A product found again keeps its own category.
  EXPECT_EQ(Texts(b.Rows("select c.CATEGORY, c.CATTYPE, m.CATEGORY from CATEGORY c join CATEGORY m on m.CATEGORYID = "
                         "c.CATGROUP order by c.CATEGORYID")),
            (QStringList{"MAIN|1|MAIN", "FOOD|2|MAIN"}));
}

TEST_F(ExchangeFileTest, AnArchiveThatIsNoExchangeFileIsRefusedAndNothingIsUnpacked) {
  // Holds the bytes of a genuine exchange database, taken from an export of no rows. The archives
  // built from it are thus wrong in one respect only, be it the entry's name, a second entry or
  // the size limit.
  QByteArray sqlite;
  {
    const QString tmp = QDir(Folder("good")).filePath("x.mzi");
    purchasing::WriteExchangeFile({}, tmp);
    platform::ZipReader zip(tmp);
    QBuffer buf(&sqlite);
    buf.open(QIODevice::WriteOnly);
    zip.Extract(zip.Entries().first(), buf, 1 << 20);
  }
  // This is the end record of the ZIP format, a 4-byte signature and 18 zero bytes, which is a
  // complete archive of 22 bytes with no entries.
  const QByteArray emptyZip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');
  // Two refusals are told apart: an archive without entries or a file that is no ZIP gives the
  // first message, and an archive with the wrong contents gives the second. The limit of 100 bytes
  // is below the size of the genuine database, since an SQLite header alone takes that much.
  struct {
    const char* name;
    QByteArray bytes;
    qint64 limit;
    const char* message;
  } cases[] = {
      {"empty", emptyZip, purchasing::kMaxPortFileBytes, "Error - this is not a valid export file"},
      {"no zip", "just text", purchasing::kMaxPortFileBytes, "Error - this is not a valid export file"},
      {"without the entry", testsupport::MakeZip({{"Other.db", sqlite}}), purchasing::kMaxPortFileBytes,
       "File does not seem to be valid import file"},
      {"climbing", testsupport::MakeZip({{"PortItems.db", sqlite}, {"../x", "boo"}}), purchasing::kMaxPortFileBytes,
       "File does not seem to be valid import file"},
      {"in a folder", testsupport::MakeZip({{"sub/PortItems.db", sqlite}}), purchasing::kMaxPortFileBytes,
       "File does not seem to be valid import file"},
      {"oversized", testsupport::MakeZip({{"PortItems.db", sqlite}}), 100, "File does not seem to be valid import file"},
      {"not sqlite", testsupport::MakeZip({{"PortItems.db", QByteArray(4096, 'z')}}), purchasing::kMaxPortFileBytes,
       "File does not seem to be valid import file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case unpacks into a folder of its own, so a file found there afterwards can only come
    // from that case.
    const QString folder = Folder(QString("in-") + c.name);
    const QString file = QDir(Folder("bad")).filePath(QString(c.name) + ".mzi");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    try {
      // Reaching the next line means that the archive was accepted. Only EExchangeFile is caught,
      // so a failure of another type, such as a bare database error, fails the test as well.
      purchasing::ReadExchangeFile(file, folder, c.limit);
      ADD_FAILURE() << "accepted";
    } catch (const purchasing::EExchangeFile& e) {
      EXPECT_TRUE(e.Message().startsWith(c.message)) << e.Message().toStdString();
    }
    // The folder lies directly under the home folder, so an entry "../x" that was followed would
    // end up here as "x".
    EXPECT_FALSE(QFile::exists(QDir(Home.Folder()).filePath("x"))) << "nothing outside the folder";
    // Refusal covers the whole archive: in the climbing case the genuine entry beside the bad one
    // must not be left behind either.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("PortItems.db")));
  }
}

// --- The wizard on the register ---

class ExchangeWizardTest : public ExchangeFileTest {};

TEST_F(ExchangeWizardTest, ForAllDisplayedInHeaderModeChangesEveryLineOfTheNumberOfAnySupplier) {
  TGoodsRecievedForm f;
  f.DoFormShow();
  f.SupplierBox->setCurrentIndex(f.SupplierBox->findData(kAcme));
  f.SupplierGoClick();
  // The test is about header mode, where a row stands for an invoice, so it stops here if the form
  // opens in detail mode.
  ASSERT_TRUE(f.St.PostFlag);
  // Only ACME's invoices show; Beta's "inv-1" carries the same number.
  f.InvEdit->clear();
  testsupport::ScopedDialogs dialogs;
  // Answers are queued before the click, because the question comes up and is answered inside it.
  // The pending count of 0 afterwards proves that it was asked.
  dialogs->ExpectMessage("Update all displayed invoice", platform::mrYes);
  f.foralldisplayed2Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Scalar("select PORTSTATUS from GOODSRECIEVED where GOODSID = 3").toString(), "EXPORT");
  EXPECT_EQ(Scalar("select PORTSTATUS from GOODSRECIEVED where GOODSID = 6").toString(), "NONE") << "another number";
}

TEST_F(ExchangeWizardTest, ForSelectedLeavesAnImportedLineAndForAllDisplayedChangesIt) {
  ExecSql(Sql(), "update GOODSRECIEVED set PORTSTATUS = 'IMPORT' where GOODSID = 6");
  Commit();
  TGoodsRecievedForm f;
  f.DoFormShow();
  // Records are numbered from 1. Should INV-9 be missing, the loop ends on the last record, and
  // the check of the line's key below stops the test.
  for (int n = 1; n <= f.GoodsData.RecordCount(); ++n) {
    f.GoodsData.SetRecNo(n);
    if (f.GoodsData.FieldText("InvoiceNo") == "INV-9") break;
  }
  f.InvoiceDetailClick();
  ASSERT_FALSE(f.St.PostFlag);
  ASSERT_EQ(f.GoodsData.FieldValue("GoodsID").toInt(), 6);
  testsupport::ScopedDialogs dialogs;
  // The question is answered with yes, so the line keeps IMPORT because of its status and not
  // because the user declined.
  dialogs->ExpectMessage("This will change the status of the selected item to EXPORT", platform::mrYes);
  f.forselected2Click();
  EXPECT_EQ(Scalar("select PORTSTATUS from GOODSRECIEVED where GOODSID = 6").toString(), "IMPORT");
  dialogs->ExpectMessage("This will change all the displayed items status to EXPORT", platform::mrYes);
  f.foralldisplayed2Click();
  EXPECT_EQ(Scalar("select PORTSTATUS from GOODSRECIEVED where GOODSID = 6").toString(), "EXPORT");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(ExchangeWizardTest, AnInvoiceExportWithoutThePromptWritesItsFileWithoutADialog) {
  const QString folder = Folder("exports");
  testsupport::ScopedDialogs dialogs;
  TGoodsRecievedForm f;
  f.ClearPortTable();
  // These fields choose what is exported: a sale number with product 0 means an invoice. The table
  // was cleared first, so that the count of 3 is the sale's lines alone.
  f.St.GinvNoToExport = 123;
  f.St.GproductToExport = 0;
  f.St.CNoteS = "no";
  f.Sendto1Click();
  ASSERT_TRUE(f.AddToExportFile("not used", "invoice"));
  EXPECT_EQ(f.PortData.RecordCount(), 3);
  // With false as the last argument the folder and name are used as given. No dialog is scripted,
  // and the check below confirms that none was shown.
  ASSERT_TRUE(f.DoTheExport(folder, "Invoice 123", false));
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("Invoice 123.mzi")));
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
  EXPECT_TRUE(f.PortData.IsEmpty()) << "the View list is empty after the export";
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0);
  const purchasing::RExchangeContents back =
      purchasing::ReadExchangeFile(QDir(folder).filePath("Invoice 123.mzi"), Folder("back"));
  EXPECT_EQ(back.Rows.size(), 3);

  // A name with separators stays in the folder.
  ASSERT_TRUE(f.DoTheExport(folder, "../up", false));
  // The slash becomes an underscore, so "../up" turns into ".._up". Used as it stands, the name
  // would have led one level up to the home folder, which the next line rules out. The queue is
  // empty by this time, and the export still writes its file.
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath(".._up.mzi")));
  EXPECT_FALSE(QFile::exists(Home.Path("up.mzi")));
}

TEST_F(ExchangeWizardTest, TheGoodsWizardRefusesABlankReferenceThenQueuesAndExports) {
  TGoodsRecievedForm f;
  f.resize(1024, 768);
  f.show();
  testsupport::ScopedDialogs dialogs;
  f.View2Click();
  // The wizard offers the two lines the set-up marked for export. The rest of the test counts on
  // that number.
  ASSERT_EQ(f.ExportData.RecordCount(), 2);
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "exchange-export-wizard");
  f.BitBtn2Click();
  // Three blanks rather than an empty field: the reference has to be trimmed before it is tested.
  f.Edit4->setText("   ");
  dialogs->ExpectMessage("Please enter Batch reference");
  f.BitBtn5Click();
  // The refusal must come before the first write, so there is neither a queued row nor a register
  // line set to DONE.
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'DONE'").toInt(), 0);

  f.Edit4->setText("week 12");
  f.BitBtn5Click();
  EXPECT_EQ(f.PortData.RecordCount(), 2);
  const QString file = QDir(Folder("save")).filePath("week 12.mzi");
  // The scripted answers follow the order in which the export asks: first the place to save, then
  // the confirmation once the file is written.
  dialogs->ExpectSaveFile(file);
  dialogs->ExpectMessage("File was succesfully exported");
  f.Button6Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(f.PortData.IsEmpty());
  // The queue is emptied by the export, but the register lines keep their status and the batch
  // name in capitals.
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where PORTSTATUS = 'DONE' and PORTGROUP = 'WEEK 12'").toInt(), 2);
}

TEST_F(ExchangeWizardTest, TheImportPageListsTheFileAndRemoveLeavesTheFileAsItCame) {
  QueueAll();
  const QString file = QDir(Folder("out")).filePath("batch.mzi");
  purchasing::WriteExchangeFile(purchasing::ReadPortTable(Sql()), file);
  TGoodsRecievedForm f;
  f.resize(1024, 768);
  f.show();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("File was succesfully extracted");
  ASSERT_TRUE(f.ExtractImportFile(file));
  EXPECT_EQ(f.ImportQ.RecordCount(), 6);
  EXPECT_TRUE(f.ImportSummary->text().contains("BATCH A")) << f.ImportSummary->text().toStdString();
  EXPECT_TRUE(f.ImportSummary->text().contains("Rows: 6"));
  // The folder is named after the moment of extraction, 20 March 2026 at 10:30:00, so this path
  // holds only while the form's clock stands at that time.
  const QString extracted = Home.Path("files/imports/20Mar26 103000/PortItems.db");
  EXPECT_TRUE(QFile::exists(extracted));
  EXPECT_TRUE(testsupport::Fits(f));
  testsupport::Screenshot(f, "exchange-import");

  dialogs->ExpectMessage("Remove the selected item?", platform::mrYes);
  f.Button12Click();
  // The row has to leave both the list on the screen and ImportRows, which is what the import
  // works from. The file keeps all six, so opening it again brings the row back.
  EXPECT_EQ(f.ImportQ.RecordCount(), 5);
  EXPECT_EQ(f.ImportRows.size(), 5);
  EXPECT_EQ(purchasing::ReadExchangeFile(file, Folder("again")).Rows.size(), 6) << "the file is not written";
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
