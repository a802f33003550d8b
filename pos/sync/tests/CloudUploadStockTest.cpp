// The stock side's uploads against the fake sync interface on 127.0.0.1 over HTTPS: each kind once since
// its mark, its layout line for line (golden files), the transfer filter, a single document, a catalogue
// carried from one store into a fresh one, one run per kind, lost lines, the catalogue kept as a file and
// the master data for the tablets.
#include <algorithm>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>

#include "pos/core/StartUpUnit.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/sync/QueryProcessThread.h"
#include "pos/sync/tests/UploadFixture.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace uploadtest;

// An hour ago, but never before today's midnight: the uploads of "today" take it at any time of day.
const QDateTime kHourAgo = std::max(QDateTime::currentDateTime().addSecs(-3600),
                                    QDateTime(QDate::currentDate(), QTime(0, 0)));

// The public using-declaration opens Sql to the free functions and lambdas that insert the fixture
// rows. They take the fixture by reference and are not members, so without it they would not
// compile.
class CloudUploadStockTest : public UploadTest {
public:
  using UploadTest::Sql;

protected:
  // The cells of `column` of every data line the cloud took of the kind, job by job.
  QStringList Keys(const QString& name, int column = 0) {
    // Reads the packages the cloud accepted, not what the till believes it sent, so a job whose
    // package never arrived adds no cell. The result keeps the order of the jobs and, within a
    // job, of its lines.
    QStringList keys;
    for (const auto& job : Sync->AcceptedJobs()) {
      if (job.DataSetType != name) continue;
      const QStringList lines = Lines(job.Package);
      for (int i = 1; i < lines.size(); ++i) keys << platform::SplitCsvLine(lines[i]).value(column);
    }
    return keys;
  }
  // Every entry of a zip package as text.
  static QString AllText(const QByteArray& package) {
    // The zip reader takes a file name, so the bytes go through a temporary file that is removed
    // when the function ends. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(package);
    // The reader opens the file by its name and would miss bytes still held in this object's write
    // buffer.
    file.flush();
    platform::ZipReader zip(file.fileName());
    QString text;
    for (const auto& e : zip.Entries()) {
      QBuffer out;
      out.open(QIODevice::WriteOnly);
      zip.Extract(e, out, 1 << 24);
      text += QString::fromUtf8(out.data());
    }
    return text;
  }
  // The kind's lines against its golden file; QUELTO_WRITE_GOLDEN=1 writes the file from them instead.
  static void CheckGolden(const QString& kind, const QStringList& lines) {
    // Every line gets its line end, the last one too: lines A and B become "A\r\nB\r\n". An empty
    // list still gives a lone "\r\n", so it does not match an empty golden file.
    const QString text = lines.join("\r\n") + "\r\n";
    // The file lies in the source folder, so a rewritten one appears as a change in the working
    // tree. Spaces in the kind become underscores: "branch transfer" is kept in
    // branch_transfer.csv.
    QFile f(testsupport::SourceFolder() + "/pos/sync/tests/golden/" + QString(kind).replace(' ', '_') + ".csv");
    // Only the number 1 switches to writing; an unset or non-numeric variable reads as 0. In this
    // mode nothing is compared, so a run that writes the files says nothing about whether the
    // layout is right.
    if (qEnvironmentVariableIntValue("QUELTO_WRITE_GOLDEN") == 1) {
      QDir().mkpath(QFileInfo(f).absolutePath());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(text.toUtf8());
      return;
    }
    // A missing golden file fails the test. ASSERT leaves this helper alone, so the caller's loop
    // goes on and reports the other kinds as well.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    EXPECT_EQ(text, QString::fromUtf8(f.readAll())) << kind.toStdString();
  }
};


using TInsert = std::function<void(CloudUploadStockTest&, int key, const QDateTime& at)>;

// Insert stores one document of the kind under a key, changed at the given moment. KeyColumn and
// KeyFormat tell how that key comes back in the uploaded line: key 901 is "Tea 901" for a product,
// "O-901" for a purchase order and plain "901" for a product edit, all in column 0.
struct RStockKind {
  TUploadKind Kind;
  const char* Name;
  TInsert Insert;
  int KeyColumn;
  const char* KeyFormat;  // %1 is the key
};

// Stores a product with two codes. Key 901 gives the GUID P-901, the barcode rows 9010 and 9011,
// and the codes 600901 and ST-901; multiplying by ten keeps the barcode ids of neighbouring keys
// apart. The moment goes into LOGDATE alone, as the barcode rows carry no date.
void Product(CloudUploadStockTest& t, int key, const QDateTime& at, const QString& name) {
  t.Sql({"insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, SELPERKILOGRAM, "
         "CONSIGNMENT, VATINC, COSTPRICE, RETAILPRICE, WHOLESALE, OTHER, RRP_1, QUANTITY, QLOWWARNING, "
         "QLOWINDICATOR, MAXDISCOUNT, MINMARKUP, BOM, PERBARCODE, OTHER2, CASESIZE, BRAND, SPECIALPRICE, LOGDATE) "
         "values (?, ?, ?, ?, 'TEAS', 'unit', 'no', 'no', 'yes', 4.5, 12.99, 10, 11, 13.5, 7, 'yes', 2, 10, 5, 'no', "
         "false, 9.25, 6, 'Leafy', 0, ?)",
         "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (?, ?, 'Bar C', ?)",
         "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (?, ?, 'Stock C', ?)"},
        {{key, QString("P-%1").arg(key), name, name + " box", at},
         {key * 10, key, QString("600%1").arg(key)},
         {key * 10 + 1, key, QString("ST-%1").arg(key)}});
}

// Transfers and purchase orders share the BOOKOUT table, so offset moves the row ids while the
// GUID keeps the bare key: key 901 with prefix "O-" and offset 50000 is row 50901 with GUID O-901.
// Each document has one item, numbered like the document. All its date columns get the same
// moment, and the item's name holds a comma.
void Document(CloudUploadStockTest& t, int key, const QDateTime& at, const QString& type, const QString& origin,
              const QString& status, const char* prefix = "T-", int offset = 0) {
  t.Sql({"insert into BOOKOUT (BOOKOUTID, GUID, BOOKOUT_TYPE, ORIGIN, STATUS, REFERENCE, FROM_WH, TO_WH, COST_TOTAL, "
         "VAT_TOTAL, DATECREATED, LASTUPDATED, BOOKOUTDATE, BOOKOUTTIME) values (?, ?, ?, ?, ?, 'REF 1', 'WH-1', "
         "'WH-2', 30, 3.9, ?, ?, ?, ?)",
         "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTNAME, ITEMCODE, PRODUCT_GUID, QTY, UNITCOST, "
         "UNITRETAIL, ITEMVAT, UNIT, VATINC, CATEGORY, MOVED) values (?, ?, 'Green, tea', '6001', 'P-1', 3, 10, "
         "14.5, 1.3, 'unit', 'yes', 'TEAS', 'out')"},
        {{key + offset, QString("%1%2").arg(prefix).arg(key), type, origin, status, at, at, at.date(), at.time()},
         {key + offset, key + offset}});
}

// Tests below pick entries by position: 0 for products, 2 for branch transfers and 5 for
// stocktakes. Add a new kind at the end, or those indexes point at something else.
const RStockKind kStockKinds[] = {
    {TUploadKind::Products, "products",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) { Product(t, key, at, QString("Tea %1").arg(key)); }, 0,
     "Tea %1"},
    {TUploadKind::EditProd, "editprod",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) {
       t.Sql({"insert into TRACKPRODUCT (PTRACKID, PRODUCTID, PRODUCTNAME, PRODUCTNAMEOLD, TTYPE, TRANTIMESTAMP, "
              "DUSERID) values (?, 5, 'Chai', 'Tea', 'rename', ?, 1)"},
             {{key, at}});
     },
     0, "%1"},
    {TUploadKind::BranchTransfer, "branch transfer",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) {
       Document(t, key, at, "branch transfer", "pos transfer", "processed");
     },
     0, "T-%1"},
    {TUploadKind::PurchaseOrder, "purchase order",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) {
       // The offset keeps this row clear of the branch transfer stored under the same key, since
       // the tests insert key 901 for every kind into one database.
       Document(t, key, at, "purchase order", "user", "pending", "O-", 50000);
     },
     0, "O-%1"},
    {TUploadKind::SupplierInvoice, "supplier invoice",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) {
       t.Sql({"insert into GOODSRECIEVED (GOODSID, GUID, INVOICENO, SUPPLIERID, PRODUCTID, PRODUCTNAME, QUANTITY, "
              "COSTPRICE, RETAILPRICE, TOTAL, VAT, CREDITNOTE, DATERECEIVED, DATECREATED, DATALASTUPDATED, STATUS) "
              "values (?, ?, 'INV-7', -1, -1, 'Delivery', 2, 50, 0, 100, 13, 'no', ?, ?, ?, 'posted')"},
             {{key, QString("G-%1").arg(key), at, at, at}});
     },
     0, "G-%1"},
    {TUploadKind::StockTake, "stocktake",
     [](CloudUploadStockTest& t, int key, const QDateTime& at) {
       // The moment is on the stocktake, not on its counted line. Both rows take the key as their
       // id, and the upload is recognised by that number, not by the GUID S-901. The variance fits
       // the quantities: 8 counted against 10 held is -2.
       t.Sql({"insert into STOCKTAKES (STOCKTAKEID, GUID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
              "LASTUPDATED) values (?, ?, 'Count', 'stockTake', 'Complete', ?, ?)",
              "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, ITEMCODE, QTYOLD, QTY, "
              "QTYVAR, PRODCOSTNEW, PRODRETAILNEW) values (?, ?, 5, 'Tea', '6001', 10, 8, -2, 4.5, 12)"},
             {{key, QString("S-%1").arg(key), at, at}, {key, key}});
     },
     0, "%1"},
};

// All kinds run one after another in the same database, so rows, jobs and log entries of earlier
// kinds are still there. That is why each check filters by the kind's name.
TEST_F(CloudUploadStockTest, EachKindGoesOnceSinceItsMarkAndThenOnlyWhatChangedAfter) {
  for (const RStockKind& c : kStockKinds) {
    SCOPED_TRACE(c.Name);
    const auto key = [&](int k) { return QString(c.KeyFormat).arg(k); };
    c.Insert(*this, 901, kHourAgo);
    c.Insert(*this, 902, QDateTime::currentDateTime().addDays(-11));  // before a first upload's ten days
    SendSinceMark(c.Kind);
    EXPECT_EQ(Keys(c.Name, c.KeyColumn), QStringList{key(901)});
    SendSinceMark(c.Kind);
    EXPECT_EQ(Keys(c.Name, c.KeyColumn), QStringList{key(901)}) << "nothing new, nothing sent";
    // The row is stamped a second back and the wait adds 1.2 seconds, so it is over two seconds
    // old when the upload looks for it. Without the wait it could be too fresh for this run and be
    // left for a later one.
    c.Insert(*this, 903, QDateTime::currentDateTime().addSecs(-1));
    QTest::qWait(1200);
    SendSinceMark(c.Kind);
    EXPECT_EQ(Keys(c.Name, c.KeyColumn), QStringList({key(901), key(903)}));
    for (const auto& job : Sync->AcceptedJobs()) {
      if (job.DataSetType == c.Name) {
        // Keys reads an accepted job once however often its package came in, so a repeated
        // delivery shows only in this count.
        EXPECT_EQ(job.Sent, 1);
      }
    }
    for (const auto& row : Log()) {
      if (row.Name == cloudsync::JobName(c.Kind, false)) {
        EXPECT_EQ(row.Status, "SUCCESS");
      }
    }
  }
}

// Rows in, lines out: one fixture row per kind at a fixed moment, against the layout kept in golden/.
TEST_F(CloudUploadStockTest, EachKindWritesItsLayoutLineForLine) {
  // The moment is fixed because the lines are compared with stored files; with the current time
  // they would differ on every run.
  const QDateTime at(QDate(2026, 3, 20), QTime(10, 15, 30));
  // Every kind is stored before the first is extracted, so each extraction has to pick its own
  // rows out of the others, above all transfers and purchase orders in their shared table.
  for (const RStockKind& c : kStockKinds) c.Insert(*this, 901, at);
  // A category tree of three levels: DRINKS 801, HOT 802 below it and TEAS 803 below that, all in
  // group 801. The fixture product is in TEAS, so its line is written with a category that has two
  // parents.
  Sql({"insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (801, 'DRINKS', 1, "
       "0, 801, false)",
       "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (802, 'HOT', 2, "
       "801, 801, false)",
       "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (803, 'TEAS', 3, "
       "802, 801, false)"});
  // One second either side of the rows: 10:15:29 to 10:15:31 holds the fixture's 10:15:30.
  cloudsync::RUploadRange range{at.addSecs(-1), at.addSecs(1), true, false, {}};
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  for (const RStockKind& c : kStockKinds) {
    SCOPED_TRACE(c.Name);
    // The extraction is called directly, without the form or an upload, so a difference here comes
    // from the query or the layout and not from the transport.
    CheckGolden(c.Name, cloudsync::ExtractLines(db, c.Kind, range, "WH-1"));
  }
  // This report has no inserter in the table; it is extracted from the rows the other kinds have
  // left.
  CheckGolden("variance report", cloudsync::ExtractLines(db, TUploadKind::VarianceReport, range, "WH-1"));
  // A period before the rows holds none of them.
  for (const RStockKind& c : kStockKinds)
    EXPECT_TRUE(cloudsync::ExtractLines(db, c.Kind, {at.addDays(-2), at.addDays(-1), true, false, {}}, "WH-1").isEmpty())
        << c.Name;
}

// Type, origin and status must all fit. Each refused case has just one value that spoils it, while
// its other two also occur in accepted cases, so a failure points at the column whose test is
// wrong.
TEST_F(CloudUploadStockTest, TheTransferUploadTakesExactlyTheProcessedBranchDocuments) {
  const struct {
    const char* type;
    const char* origin;
    const char* status;
    bool sent;
  } cases[] = {
      {"branch transfer", "pos transfer", "processed", true},
      {"vosk transfer", "vosk transfer", "processed", true},
      {"branch request", "pos request", "processed", true},
      {"branch transfer", "vosk request", "processed", true},
      {"branch transfer", "app transfer", "processed", true},
      {"branch transfer", "pos transfer", "pending", false},
      {"branch transfer", "pos transfer", "Complete", false},
      {"vosk request", "vosk request", "processed", false},
      {"purchase order", "pos transfer", "processed", false},
      {"moved", "pos transfer", "processed", false},
      {"branch transfer", "user", "processed", false},
      {"branch transfer", "import", "processed", false},
  };
  // The key is raised before use, so the twelve cases are T-701 to T-712 and the five accepted
  // ones T-701 to T-705. The comparison includes the order, although all of them carry the same
  // time.
  QStringList expected;
  int key = 700;
  for (const auto& c : cases) {
    Document(*this, ++key, kHourAgo, c.type, c.origin, c.status);
    if (c.sent) expected << QString("T-%1").arg(key);
  }
  // Three days old, so today's upload has to leave it out. It is then asked for by its GUID, and
  // later falls within the ten days of the first upload since a mark.
  Document(*this, 799, QDateTime::currentDateTime().addDays(-3), "branch transfer", "pos transfer", "processed");
  const QDateTime now = QDateTime::currentDateTime();
  Form->Send_Branch_Transfers(false, now, now, false, false, false, {});  // today's
  ASSERT_TRUE(WaitUploads());
  EXPECT_EQ(Keys("branch transfer"), expected);
  // One entry for the period job and no other: a period upload must not leave a mark, or the next
  // regular upload would start too late and skip changes.
  ASSERT_EQ(Log().size(), 1);
  EXPECT_EQ(Log()[0].Name, "UPLOAD : BRANCH TRANSFER PERIOD");
  EXPECT_FALSE(cloudsync::LastMark(Db->QueltoDBConnection.Db(), TUploadKind::BranchTransfer)) << "no mark moved";

  // One document by its GUID: a job of its own, whatever its date, and no mark.
  Form->Send_Branch_Transfers(false, now, now, false, false, false, "T-799");
  ASSERT_TRUE(WaitUploads());
  EXPECT_EQ(Keys("branch transfer"), expected + QStringList{"T-799"});
  EXPECT_FALSE(cloudsync::LastMark(Db->QueltoDBConnection.Db(), TUploadKind::BranchTransfer));

  // Since the mark: the newest confirmed "BRANCH TRANSFER" job, and only what changed after it.
  SendSinceMark(TUploadKind::BranchTransfer);  // the first since the mark takes the last ten days
  const auto mark = cloudsync::LastMark(Db->QueltoDBConnection.Db(), TUploadKind::BranchTransfer);
  ASSERT_TRUE(mark);
  EXPECT_TRUE(cloudsync::JobName(TUploadKind::BranchTransfer, false).contains("BRANCH TRANSFER"));
  // Remembers how many keys have arrived so far, repeats included, so that mid() below leaves just
  // what the last job added.
  const QStringList before = Keys("branch transfer");
  Document(*this, 800, QDateTime::currentDateTime().addSecs(-1), "branch transfer", "pos transfer", "processed");
  QTest::qWait(1200);
  SendSinceMark(TUploadKind::BranchTransfer);
  EXPECT_EQ(Keys("branch transfer").mid(before.size()), QStringList{"T-800"});
}

// A catalogue sent by one store downloads into a fresh store with the same products, prices and codes.
TEST_F(CloudUploadStockTest, ACatalogueUploadedFromOneStoreLandsWholeInAnother) {
  // The comma and the quotes have to survive both the writing and the import, because the names
  // are compared exactly at the end.
  Product(*this, 901, kHourAgo, "Tea, green \"fine\"");
  // At 400 days old, this product would be missed by an upload limited to recent changes. It is
  // here to show that the full catalogue goes by no date.
  Product(*this, 902, QDateTime::currentDateTime().addDays(-400), "Coffee");
  ASSERT_TRUE(Form->SendAllProducts(false, false));
  ASSERT_TRUE(WaitUploads());
  const auto jobs = Sync->AcceptedJobs();
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].DataSetType, "products");
  // The import reads the bytes the cloud accepted, so the comparison covers the package as it
  // travelled.
  Home.WriteBytes("pkg/products.zip", jobs[0].Package);
  const QString other = Home.Path("files/OTHER.FDB");
  testsupport::CopyTemplateStoreDatabase(other);
  const auto run = synctest::ImportPackage("products full", Home.Path("pkg/products.zip"), other, 1, "P_INSERTPRODUCT");
  EXPECT_EQ(run.Reply, "Number of records processed 2\r\n Number of lines not imported 0");
  // Prices are cast to text so they compare digit for digit, without floating-point rounding. Rows
  // are matched by GUID and PRODUCTID is left out, so the new store may number its products
  // differently. The codes of a product are folded into one cell, the last of the fifteen read
  // below.
  const char* const columns =
      "select p.PRODUCTNAME, p.GUID, p.INVDESCRIPTION, p.CATEGORIE, cast(p.COSTPRICE as varchar(20)), "
      "cast(p.RETAILPRICE as varchar(20)), cast(p.WHOLESALE as varchar(20)), cast(p.OTHER as varchar(20)), "
      "cast(p.OTHER2 as varchar(20)), cast(p.RRP_1 as varchar(20)), p.UNIT, p.VATINC, p.BRAND, p.CASESIZE, "
      "(select list(b.\"TYPE\" || '=' || b.BARCODE, ';') from BARCODE b where b.PRODUCTID = p.PRODUCTID) "
      "from PRODUCT p where p.GUID in ('P-901', 'P-902') order by p.GUID";
  const auto read = [&](const QString& path) {
    // Each database gets a connection name made from its file name, so the second call does not
    // take over the connection of the first.
    TFDConnection c("catalogue-" + QFileInfo(path).baseName());
    c.Database = path;
    c.Open();
    QSqlQuery q = ExecSql(c.Db(), columns);
    QList<QStringList> rows;
    while (q.next()) {
      QStringList row;
      for (int i = 0; i < 15; ++i) row << q.value(i).toString();
      rows << row;
    }
    return rows;
  };
  const auto mine = read(DbPath), theirs = read(other);
  // Checked first, because two empty results would be equal as well.
  ASSERT_EQ(mine.size(), 2);
  EXPECT_EQ(theirs, mine);
}

TEST_F(CloudUploadStockTest, OneRunPerKindAndTheStockCountScreenWaitsForItsUploads) {
  Product(*this, 901, kHourAgo, "Tea");
  // The delay holds the first upload open, so the second start meets a run that is still under way
  // and does not depend on timing. It stays in force for the stock count below.
  Sync->SetUploadDelay(1500);
  ASSERT_TRUE(Form->Send_Products_Since_Last_Sync(false, "products"));
  EXPECT_FALSE(Form->Send_Products_Since_Last_Sync(false, "products")) << "a second start while the first runs";
  // The full catalogue and the changes since the mark exclude each other, as both are uploads of
  // products.
  EXPECT_FALSE(Form->SendAllProducts(false, false));
  EXPECT_TRUE(Form->Send_ProdEdits_Since_LastSync(false)) << "another kind runs beside it";
  ASSERT_TRUE(WaitUploads());
  EXPECT_FALSE(Form->f_Product_SyncThread_Running);
  EXPECT_FALSE(Form->f_EditProd_SyncThread_Running);
  EXPECT_EQ(Keys("products"), QStringList{"Tea"}) << "the product package went once";

  kStockKinds[5].Insert(*this, 901, kHourAgo);
  TfrmStockTake screen;
  Form->Send_StockCount_ForPeriod({}, {}, false, true, false);
  // The request exists only once the extraction is done. The screen is examined from then on,
  // while the upload delay still keeps the request open.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->fManageCon_stocktake_batch.isNull(); }, 20000));
  EXPECT_TRUE(screen.UploadsRunning());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Just syncing some data for you..");
    // A refused close shows the message and returns false, so the screen stays while its upload is
    // running.
    EXPECT_FALSE(screen.close());
  }
  ASSERT_TRUE(WaitUploads());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.UploadsRunning(); }, 5000)) << "the slot clears with its request";
}

// A line lost before the cloud took the package sends the same job again; lost after, the next run asks
// the cloud and confirms it without sending it twice. Each document arrives once.
TEST_F(CloudUploadStockTest, ALostLineSendsEachProductAndTransferOnce) {
  // Each kind loses one line before the cloud has the package and one after. The kind is an index
  // into the table above, so its order matters here.
  const struct {
    int kind;  // in kStockKinds
    int before, after;
  } cases[] = {{0, 1, 0}, {0, 0, 1}, {2, 1, 0}, {2, 0, 1}};
  int key = 900;
  for (const auto& c : cases) {
    const RStockKind& k = kStockKinds[c.kind];
    SCOPED_TRACE(QString("%1 %2/%3").arg(k.Name).arg(c.before).arg(c.after).toStdString());
    // Keys run from 901 to 904: the first two are products, the last two transfers. Stamped two
    // seconds back, each row is over three seconds old after the wait.
    k.Insert(*this, ++key, QDateTime::currentDateTime().addSecs(-2));
    QTest::qWait(1200);
    Sync->DropUploads(c.before, c.after);
    SendSinceMark(k.Kind);
    // The till sees the same thing in both cases, no answer, so the job stays pending and its
    // package is kept until the next run settles it.
    EXPECT_EQ(Log().last().Status, "PENDING");
    EXPECT_TRUE(QFile::exists(Log().last().File)) << "the package waits for the next run";
    SendSinceMark(k.Kind);
    EXPECT_EQ(Log().last().Status, "SUCCESS");
    // Counts this key alone, since the earlier case of the same kind has left its own key among
    // the accepted jobs.
    EXPECT_EQ(Keys(k.Name, k.KeyColumn).count(QString(k.KeyFormat).arg(key)), 1);
    for (const auto& job : Sync->AcceptedJobs()) EXPECT_EQ(job.Sent, 1) << job.Guid.toStdString();
  }
}

TEST_F(CloudUploadStockTest, TheCatalogueKeptAsAFileIsNamedAndShown) {
  Product(*this, 901, kHourAgo, "Tea");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Export file: " + Home.Path("files/"));
    // The second argument asks for a file in place of an upload. The result tells that the run was
    // started, not that a file came out of it.
    ASSERT_TRUE(Form->SendAllProducts(false, true));
    ASSERT_TRUE(WaitUploads());
  }
  EXPECT_TRUE(Form->fExportZipFile.startsWith(Home.Path("files/"))) << Form->fExportZipFile.toStdString();
  EXPECT_TRUE(QFile::exists(Form->fExportZipFile));
  // It is the folder that is opened, once, and not the zip itself.
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(Home.Path("files")).toString()});
  EXPECT_TRUE(Sync->CallsOf(FakeSyncService::kUploadPath).isEmpty()) << "a file, not an upload";
  EXPECT_TRUE(Log().isEmpty()) << "no job waits to be sent";
  QFile file(Form->fExportZipFile);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The anchor and the comma tie the match to a line whose first cell is exactly Tea, so the
  // header does not count.
  EXPECT_TRUE(Lines(file.readAll()).filter(QRegularExpression("^Tea,")).size() == 1);
  // With nothing to keep, no file is named.
  Sql({"delete from BARCODE", "delete from PRODUCT where PRODUCTID > 0"});
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Export file could not be created");
  // Still true with an empty catalogue: the run starts, and that there is nothing to keep comes
  // out later as a message. The dialog guard must therefore outlive the wait.
  ASSERT_TRUE(Form->SendAllProducts(false, true));
  ASSERT_TRUE(WaitUploads());
}

TEST_F(CloudUploadStockTest, ExportPosButtonsSendsAndKeepsWhatTheAnswersAsk) {
  // A recognisable access code, so the sent package can be searched for it afterwards.
  ExecSql(Db->QueltoDBConnection.Db(), "update USERS set USERKEY = 'secret-code'");
  Sql({});
  const struct {
    const char* why;
    int send, keep;
  } cases[] = {{"no, then yes", platform::mrNo, platform::mrYes}, {"yes, then yes", platform::mrYes, platform::mrYes}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Accepted jobs pile up over both rounds, so the check below looks at the difference. The
    // opened folders and the export folder are emptied for the same reason: each round counts only
    // its own.
    const qsizetype sentBefore = Sync->AcceptedJobs().size();
    Form->Opened.clear();
    QDir(Home.Path("dataImport")).removeRecursively();
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage("You can send your buttons to your Vosk account or your Local Machine");
      dialogs->ExpectMessage("Send POS data to the Vosk for Tablet Sync?", c.send);
      dialogs->ExpectMessage("Do you want to save a local copy?", c.keep);
      dialogs->ExpectMessage("Export file: " + Home.Path("dataImport/"));
      if (c.send == platform::mrYes) dialogs->ExpectMessage("Data was sent to the Vosk");
      Form->ExportPosButtons();
      ASSERT_TRUE(WaitUploads());
    }
    EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(Home.Path("dataImport")).toString()});
    const auto jobs = Sync->AcceptedJobs();
    EXPECT_EQ(jobs.size() - sentBefore, c.send == platform::mrYes ? 1 : 0);
    // When both answers are yes, the package made for the upload must not be left beside the kept
    // copy.
    EXPECT_EQ(QDir(Home.Path("dataImport")).entryList(QDir::Files).size(), 1) << "the local copy alone stays";
    if (c.send == platform::mrYes) {
      EXPECT_EQ(jobs.last().DataSetType, "pos data");
      const QString sent = AllText(jobs.last().Package);
      // This also gives the next check its meaning: the access code is missing from a package that
      // does contain the users, not from one without them.
      EXPECT_TRUE(sent.contains("INSERT INTO USERS", Qt::CaseInsensitive)) << "the master data went";
      EXPECT_FALSE(sent.contains("secret-code")) << "no access code leaves the store";
      EXPECT_EQ(Log().last().Name, "UPLOAD : POS DATA");
      EXPECT_EQ(Log().last().Status, "SUCCESS");
    }
  }
  // A folder that cannot be written: the reason, and no file anywhere.
  QDir(Home.Path("dataImport")).removeRecursively();
  // A plain file takes the folder's name, so the folder cannot be created and the export has
  // nowhere to write.
  Home.WriteFile("dataImport", "not a folder");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Data could not be extracted: ");
  Form->SendPOSDataTo_Vosk(false);
  EXPECT_TRUE(QDir(Home.Path("temp")).entryList(QDir::Files).isEmpty());
  // The one entry is left from the last round, as the list is cleared only at the start of a
  // round.
  EXPECT_TRUE(Form->Opened.size() == 1) << "nothing more opened";
}

}  // namespace
