// Cloud documents (request type 40 packages) in a real store: branch invoices, transfers and goods received
// staged through the import procedure with their layouts' rules; invoices and credit notes booked as sales
// on account, once however often they are sent; transfers and requests turned into pending stock sheets;
// suppliers added and updated.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using platform::Currency;

namespace {

// The first number counts the data lines read, refused ones included, so a single refused line
// gives Summary(1, 1). A document that is staged but then cannot be booked does not raise the
// second number; it shows only in the log.
QString Summary(int processed, int notImported) {
  return QStringLiteral("Number of records processed %1\r\n Number of lines not imported %2").arg(processed).arg(notImported);
}

// A data line of `width` columns, the named ones filled in.
QString Line(int width, const std::map<int, QString>& values) {
  // Columns without a value become empty, and values at or beyond the width are dropped without
  // notice. Line(26, Invoice("S1")) therefore loses column 26, which is how the tests make a line
  // that is too short.
  QStringList f;
  for (int i = 0; i < width; ++i) f << (values.count(i) ? values.at(i) : QString());
  return platform::CsvLine(f);
}

// An invoice line ("vosk invoice" and "branch invoice" layouts).
std::map<int, QString> Invoice(const QString& guid, const QString& ref = "INV1") {
  // The numbers belong together: 2 pieces at 57.50 make the total of 115.00, of which 15.00 is
  // VAT, and a cost of 40.00 each gives 80. The sale tests expect these results. The highest
  // column is 26, so the line needs a width of 27.
  return {{0, guid},     {2, ref},           {3, "no"},    {4, "115.00"}, {5, "15.00"},  {7, "2"},
          {8, "IC1"},    {9, "Widget"},      {10, "MAIN"}, {11, "yes"},   {12, "40.00"}, {13, "57.50"},
          {14, "7.50"},  {15, "57.50"},      {16, "unit"}, {18, "2026-03-15 10:30:00"},  {23, "Cloud Supplier"},
          {24, "CLIENT-G"}, {25, "WH-A"},    {26, "WH-B"}};
}

// A transfer line.
std::map<int, QString> Transfer(const QString& guid, const QString& moved = "out", const QString& from = "WH-A") {
  // The highest column is 34, so a width of 35 leaves out the status in column 35. Column 24 is
  // the user's GUID and column 10 the product's; the stock sheet test creates rows that match
  // them.
  return {{0, guid},        {2, "2026-03-15 10:30:00"}, {4, "Branch A"},  {5, "0"},   {6, "0"},
          {7, "Widget"},    {8, "IC1"},                 {10, "PROD-G"},   {11, "MAIN"}, {12, "5"},
          {13, moved},      {14, "10"},                 {15, "yes"},      {16, "0"},  {17, "20"},
          {18, "unit"},     {23, "MAIN STORE"},         {24, "USER-G"},   {26, from}, {27, "WH-B"},
          {28, "pos"},      {29, "TR1"},                {31, "branch transfer"}, {32, "to branch B"},
          {33, "sent"},     {34, "-5"}};
}

// A goods-received line.
std::map<int, QString> Grv(const QString& guid, const QString& expense = "STOCK") {
  // Column 19 is listed although it is empty, because the layout needs 20 columns.
  return {{0, guid},   {1, "GRV1"}, {2, "no"},    {5, "3"},    {6, "IC1"},   {7, "Widget"}, {8, "MAIN"},
          {9, "yes"},  {10, "10"},  {11, "1.5"},  {12, "20"},  {13, "unit"}, {14, "2026-03-15 10:30:00"},
          {15, "Cloud Supplier"},   {16, expense}, {17, "30"}, {18, "4.5"},  {19, ""}};
}

class DocumentImportTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    MakeInstallationSecrets();
    DbPath = Home.Path("files/STORE.FDB");
    testsupport::CopyTemplateStoreDatabase(DbPath);
  }
  // The transaction was built on the connection, so it has to go first.
  void TearDown() override {
    CheckTran.reset();
    Check.reset();
  }

  // Writes a package with one header line and the given data lines, imports it and returns the
  // reply. The same file is overwritten each time, so sending again means calling this again with
  // the same lines. Supplier packages are imported without a procedure name. The default user 3 is
  // the one expected on the booked sales.
  QString Import(const QString& syncType, const QStringList& lines, int userId = 3) {
    QByteArray bytes = "header\r\n";
    for (const QString& l : lines) bytes += l.toUtf8() + "\r\n";
    Home.WriteBytes("pkg/docs.csv", bytes);
    return synctest::ImportPackage(syncType, Home.Path("pkg/docs.csv"), StorePath.isEmpty() ? DbPath : StorePath,
                                   userId, syncType.startsWith("suppliers") ? "" : "P_IMPORT_PURCHASE_ORDER")
        .Reply;
  }
  // The import writes its log beside the package under the package's name. Many checks print it on
  // failure, since the summary gives numbers but no reasons.
  QString Log() { return Home.ReadFile("pkg/LogFile_docs.csv"); }

  // Commits at once, because Import works on its own connection and would not see the change
  // before that.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Query(sql, params);
    CheckTran->Commit();
  }
  // Opens the checking connection on first use and keeps it for the rest of the test. StorePath is
  // read only then, so a test that sets it has to do so before its first query. Each call ends the
  // transaction of the one before, so a result must be read before the next Query, Value, Count or
  // Money.
  QSqlQuery Query(const QString& sql, const QVariantList& params = {}) {
    if (!Check) {
      Check = std::make_unique<TFDConnection>("check");
      Check->Database = StorePath.isEmpty() ? DbPath : StorePath;
      Check->Open();
      CheckTran = std::make_unique<TFDTransaction>(*Check);
    }
    // Each query starts in a new transaction, so it can see what an import has committed since the
    // last one.
    if (CheckTran->Active()) CheckTran->Commit();
    CheckTran->StartTransaction();
    return ExecSql(Check->Db(), sql, params);
  }
  // Gives the first column of the first row, or an invalid QVariant when there is no row. That
  // reads as "" or 0, so a missing row and an empty value look the same to the caller.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = Query(sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Value(sql, params).toInt(); }
  Currency Money(const QString& sql, const QVariantList& params = {}) { return Currency::FromVariant(Value(sql, params)); }

  QString DbPath;
  QString StorePath;
  std::unique_ptr<TFDConnection> Check;
  std::unique_ptr<TFDTransaction> CheckTran;
};

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST_F(DocumentImportTest, BranchInvoiceRetailPriceIsColumn15OrTheSumOfCostAndVatOnlyForTheExactZero) {
  struct Case {
    const char* why;
    QString col13, col14, col15;
    Currency staged;
  };
  // The choice depends on the text of column 15 and not on its value: "0" and an empty column take
  // columns 13 and 14 together, 100 + 15 = 115, while "0.00" is staged as a price of zero. The
  // last case keeps four decimals: 100.125 + 15.0001 = 115.1251.
  const std::vector<Case> cases = {
      {"\"0\" takes cost plus VAT", "100", "15", "0", C("115")},
      {"\"0.00\" is passed as it is", "100", "15", "0.00", C("0")},
      {"an empty column is \"0\" and takes the sum", "100", "15", "", C("115")},
      {"a set price is passed", "100", "15", "99.95", C("99.95")},
      {"empty sums are 0", "", "", "0", C("0")},
      {"a decimal comma reads the same on every machine", "100,125", "15.0001", "0", C("115.1251")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new GUID makes a new document for each case, so the queries below cannot find the price of
    // an earlier one.
    const QString guid = QString("BI-%1").arg(++n);
    auto f = Invoice(guid);
    f[13] = c.col13;
    f[14] = c.col14;
    f[15] = c.col15;
    EXPECT_EQ(Import("branch invoice sync", {Line(27, f)}), Summary(1, 0)) << Log().toStdString();
    EXPECT_EQ(Money("select I.UNITRETAIL from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = ?", {guid}),
              c.staged);
    EXPECT_EQ(Value("select BOOKOUT_TYPE || '/' || ORIGIN from BOOKOUT where GUID = ?", {guid}).toString(), "branch invoice/import");
  }
  auto bad = Invoice("BI-BAD");
  // A thousands point together with a decimal comma is refused, not guessed at. Column 15 has to
  // be "0" here, because that makes the import read column 13 for the sum.
  bad[13] = "1.000,5";
  bad[15] = "0";
  EXPECT_EQ(Import("branch invoice sync", {Line(27, bad)}), Summary(1, 1));
  EXPECT_TRUE(Log().contains("The retail price cannot be read")) << Log().toStdString();
  EXPECT_EQ(Count("select count(*) from BOOKOUT where GUID = 'BI-BAD'"), 0);
  EXPECT_EQ(Count("select count(*) from OPENTABEL"), 0) << "a branch invoice has no follow-up";
}

TEST_F(DocumentImportTest, ShortestLinesOfEachLayoutPassAndOneColumnLessFails) {
  struct Case {
    const char* type;
    std::map<int, QString> line;
    int shortest;
  };
  const std::vector<Case> cases = {
      {"branch invoice full", Invoice("S1"), 27},
      {"transfer full", Transfer("S2"), 35},
      {"grv full", Grv("S3"), 20},
  };
  // The same document is sent one column short and then complete. For a branch invoice, 26 columns
  // are refused with "needs at least 27" in the log, and 27 pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(Import(c.type, {Line(c.shortest - 1, c.line)}), Summary(1, 1));
    EXPECT_TRUE(Log().contains(QString("needs at least %1").arg(c.shortest))) << Log().toStdString();
    EXPECT_EQ(Import(c.type, {Line(c.shortest, c.line)}), Summary(1, 0)) << Log().toStdString();
  }
  // The optional invoice columns: 27 alone and 28 to 31 as a group.
  auto f = Invoice("S4");
  f[27] = "described";
  f[28] = "BAR";
  f[29] = "STK";
  // A width of 30 ends at column 29, so the part number and cost code are not in the line at all.
  // They must then be stored as null and not as empty text.
  EXPECT_EQ(Import("branch invoice full", {Line(30, f)}), Summary(1, 0)) << Log().toStdString();
  QSqlQuery q = Query("select I.INVDESCRIPTION, I.BAR_CODE, I.STOCK_CODE, I.PART_NUMBER, I.COST_CODE from BOOKOUTITEM I "
                      "join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'S4'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "described");
  EXPECT_EQ(q.value(1).toString(), "BAR");
  EXPECT_EQ(q.value(2).toString(), "STK");
  EXPECT_TRUE(q.value(3).isNull());
  EXPECT_TRUE(q.value(4).isNull());
}

TEST_F(DocumentImportTest, TransferAndGoodsReceivedLinesFollowTheirRules) {
  // A first sending has no sheet; once its document has one, a re-sent line carries it.
  auto first = Transfer("T1");
  EXPECT_EQ(Import("transfer sync", {Line(35, first)}), Summary(1, 0)) << Log().toStdString();
  QSqlQuery q = Query("select ORIGIN, BOOKOUT_TYPE, STATUS, STOCKTAKEID from BOOKOUT where GUID = 'T1'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "vosk") << "\"pos\" becomes \"vosk\"";
  EXPECT_EQ(q.value(1).toString(), "vosk transfer");
  EXPECT_EQ(q.value(2).toString(), "pending") << "a missing column 35";
  // Taken out of the result now, since the next query ends the transaction it belongs to.
  const int sheet = q.value(3).toInt();
  EXPECT_GT(sheet, 0) << "the follow-up made the sheet";
  // Sent again, the line carries the document's sheet, so the document keeps it and no second sheet comes.
  EXPECT_EQ(Import("transfer sync", {Line(36, first)}), Summary(1, 0));
  EXPECT_EQ(Count("select count(*) from BOOKOUT where GUID = 'T1' and STATUS = 'pending'"), 1) << "a blank column 35";
  EXPECT_EQ(Value("select STOCKTAKEID from BOOKOUT where GUID = 'T1'").toInt(), sheet);
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 1);

  auto upper = Transfer("T2");
  // Only the lower-case "pos" is replaced; "POS" is stored as it came. A status given in column 35
  // is kept instead of "pending".
  upper[28] = "POS";
  upper[35] = "sent";
  EXPECT_EQ(Import("transfer sync", {Line(36, upper)}), Summary(1, 0));
  EXPECT_EQ(Value("select ORIGIN || '/' || STATUS from BOOKOUT where GUID = 'T2'").toString(), "POS/sent");

  auto noUnit = Transfer("T3");
  // A line without a unit is refused, and the log names the reason.
  noUnit[18] = "";
  EXPECT_EQ(Import("transfer sync", {Line(35, noUnit)}), Summary(1, 1));
  EXPECT_TRUE(Log().contains("Unit is not valid -> 0")) << Log().toStdString();

  // The item type is compared with its case: "STOCK" stays stock, while "stock" is booked as an
  // expense.
  EXPECT_EQ(Import("grv sync", {Line(20, Grv("G1", "STOCK")), Line(20, Grv("G2", "stock"))}), Summary(2, 0))
      << Log().toStdString();
  EXPECT_EQ(Value("select I.ITEMTYPE from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'G1'").toString(), "STOCK");
  EXPECT_EQ(Value("select I.ITEMTYPE from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'G2'").toString(), "EXPENSE");
  EXPECT_EQ(Value("select BOOKOUT_TYPE from BOOKOUT where GUID = 'G1'").toString(), "vosk grv");
}

TEST_F(DocumentImportTest, OnePackageHasOneJobIdAndTheNextImportANewOne) {
  // Both lines have the same GUID and so belong to one document. The different product name makes
  // them two items.
  auto a = Grv("J1"), b = Grv("J1");
  b[7] = "Gadget";
  EXPECT_EQ(Import("grv sync", {Line(20, a), Line(20, b)}), Summary(2, 0)) << Log().toStdString();
  QSqlQuery q = Query("select distinct I.UNIQUE_JOB from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'J1'");
  ASSERT_TRUE(q.next());
  const QString job = q.value(0).toString();
  EXPECT_FALSE(job.isEmpty());
  // The query selects distinct ids, so a second row would mean that the lines of one package got
  // different ones.
  EXPECT_FALSE(q.next()) << "two job ids in one package";
  // Only the first of the two lines is sent again, so a count of 1 shows that the Gadget line was
  // removed too and not just the repeated one replaced.
  EXPECT_EQ(Import("grv sync", {Line(20, a)}), Summary(1, 0));
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'J1'"), 1)
      << "the second sending replaced the first one's lines";
  EXPECT_NE(Value("select I.UNIQUE_JOB from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID where B.GUID = 'J1'").toString(), job);
}

TEST_F(DocumentImportTest, InvoicesAndCreditNotesBecomeSalesOnAccountOnceHoweverOftenSent) {
  // The GUID is the one in column 24 of the invoice lines. Without this row each case would be
  // booked as the one with an unknown client.
  Exec("insert into CLIENTDETAILS (CLIENTID, COMPANY, GUID) values (5, 'Acme', 'CLIENT-G')");
  struct Case {
    const char* why;
    std::map<int, QString> line;
    int userId;
    QString comment, clientStatus, reference;
    bool credit;
    int bookedUser;
    Currency total, excl;
  };
  auto credit = Invoice("V2", "CN1");
  credit[3] = "yes";
  auto noVat = Invoice("V3", "INV3");
  noVat[11] = "No";
  auto stranger = Invoice("V4", "INV4");
  stranger[24] = "NOBODY";
  auto big = Invoice("V5", "INV5");
  // Only the document's total changes. The sold line still comes from its own 2 pieces at 57.50,
  // so its total stays 115 while the sale and the payment carry 1500000.
  big[4] = "1500000.00";
  // EXCL is the total less VAT, 115 - 15 = 100, unless VATINC is "No", when it equals the total of
  // 115. A user id of 0 is booked under user 1. For the unknown client the payment's reference is
  // a fixed text instead of the invoice number.
  const std::vector<Case> cases = {
      {"an invoice", Invoice("V1"), 3, "closed", "debit", "INV1", false, 3, C("115"), C("100")},
      {"a credit note keeps positive amounts", credit, 3, "credit", "credit", "CN1", true, 3, C("115"), C("100")},
      {"VATINC \"No\" makes EXCL the TOTAL", noVat, 3, "closed", "debit", "INV3", false, 3, C("115"), C("115")},
      {"an unknown client has no client transaction", stranger, 0, "closed", "", "No Client - Vosk Inv", false, 1,
       C("115"), C("100")},
      {"a document of a million and more", big, 3, "closed", "debit", "INV5", false, 3, C("115"), C("100")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const QString guid = c.line.at(0);
    EXPECT_EQ(Import("vosk invoice sync", {Line(27, c.line)}, c.userId), Summary(1, 0)) << Log().toStdString();
    QSqlQuery h = Query("select OPENTABLEID, COMMENT, SALEISACREDIT, TOTAL, USERID, LOCATION, TABLENUMBER, TABLEVAT from OPENTABEL "
                        "where GUID = ?",
                        {guid});
    ASSERT_TRUE(h.next());
    const int sale = h.value(0).toInt();
    EXPECT_EQ(h.value(1).toString(), c.comment);
    EXPECT_EQ(h.value(2).toBool(), c.credit);
    EXPECT_EQ(Currency::FromVariant(h.value(3)), Currency::FromString(c.line.at(4)));
    EXPECT_EQ(h.value(4).toInt(), c.bookedUser);
    EXPECT_EQ(h.value(5).toString(), "Vosk");
    EXPECT_EQ(Currency::FromVariant(h.value(7)), C("15"));
    QSqlQuery l = Query("select TOTAL, EXCL, COST, QUANTITY, COMMENT, USERID from SOLDLINKS where OPENTABLEID = ?", {sale});
    ASSERT_TRUE(l.next());
    EXPECT_EQ(Currency::FromVariant(l.value(0)), c.total);
    EXPECT_EQ(Currency::FromVariant(l.value(1)), c.excl);
    // The cost is for the whole line: 2 pieces at 40.00.
    EXPECT_EQ(Currency::FromVariant(l.value(2)), C("80"));
    EXPECT_EQ(l.value(4).toString(), c.comment);
    EXPECT_FALSE(l.next());
    EXPECT_EQ(Value("select REFERENCE || '/' || WAYOFPAYMENT from PAYMENT where OPENTABLEID = ?", {sale}).toString(),
              c.reference + "/Account");
    EXPECT_EQ(Money("select TOTAL from PAYMENT where OPENTABLEID = ?", {sale}), Currency::FromString(c.line.at(4)));
    // For the unknown client no row is found, and Value then reads as "", which equals the empty
    // status in that case.
    EXPECT_EQ(Value("select STATUS from CLIENTTRANS where OPENTABLEID = ?", {sale}).toString(), c.clientStatus);
    EXPECT_EQ(Value("select STATUS from BOOKOUT where GUID = ?", {guid}).toString(), "processed");

    // Sent again: the same sale, one set of lines, one payment.
    EXPECT_EQ(Import("vosk invoice sync", {Line(27, c.line)}, c.userId), Summary(1, 0));
    EXPECT_EQ(Count("select count(*) from OPENTABEL where GUID = ?", {guid}), 1);
    // The sale keeps its number when the document comes again, so what refers to it stays valid;
    // only its lines and payment are written anew or left as they are.
    EXPECT_EQ(Value("select OPENTABLEID from OPENTABEL where GUID = ?", {guid}).toInt(), sale);
    EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = ?", {sale}), 1);
    EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID = ?", {sale}), 1);
    // This join reaches only product rows that still have a link. Rows left behind without one are
    // caught by the count over the whole table after the loop.
    EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD P join SOLDLINKS S on S.PRODUCTSSOLDID = P.PRODUCTSSOLDID "
                    "where S.OPENTABLEID = ?", {sale}), 1);
  }
  // Five documents with one line each, all sent twice, must leave exactly five rows.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD"), int(cases.size())) << "a sent-again document left old lines";
}

TEST_F(DocumentImportTest, AnInvoiceThatCannotBeBookedStaysPendingAndTheOthersAreBooked) {
  // The payment of one document cannot be written, after its header and lines were: that document fails
  // alone and leaves nothing of its sale.
  Exec("create exception E_NO_PAYMENT 'payment refused'");
  // The trigger refuses only the payment with reference INV9. The rest of that sale has been
  // written by then, so it has to be rolled back for the checks below to hold.
  Exec("create trigger T_NO_PAYMENT for PAYMENT before insert as begin "
       "if (new.REFERENCE = 'INV9') then exception E_NO_PAYMENT; end");
  Exec("insert into CLIENTDETAILS (CLIENTID, COMPANY, GUID) values (5, 'Acme', 'CLIENT-G')");
  // Both lines were staged, so the summary reports no failure; the refused booking is seen only in
  // the log. The failing document comes first, which shows that the import goes on to the next
  // one.
  EXPECT_EQ(Import("vosk invoice sync", {Line(27, Invoice("F1", "INV9")), Line(27, Invoice("F2", "INV2"))}), Summary(2, 0))
      << Log().toStdString();
  EXPECT_TRUE(Log().contains("Document not booked: invoice INV9")) << Log().toStdString();
  EXPECT_EQ(Value("select STATUS from BOOKOUT where GUID = 'F1'").toString(), "pending");
  EXPECT_EQ(Count("select count(*) from OPENTABEL where GUID = 'F1'"), 0);
  // The table is counted as a whole, because lines of a failed sale could no longer be found
  // through its header. The one row belongs to F2.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD"), 1) << "the failed document left its lines";
  EXPECT_EQ(Value("select STATUS from BOOKOUT where GUID = 'F2'").toString(), "processed");
  EXPECT_EQ(Count("select count(*) from SOLDLINKS S join OPENTABEL O on O.OPENTABLEID = S.OPENTABLEID where O.GUID = 'F2'"), 1);
}

TEST_F(DocumentImportTest, TransfersAndRequestsBecomePendingStockSheets) {
  // Makes this store WH-A. Whether it is the sender of a transfer is decided by comparing this
  // with column 26 of the line.
  Exec("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-A'");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID) values (11, 'Widget', 'PROD-G')");
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID) values (12, 'Gadget', 'OTHER')");
  const int user = 7;
  Exec("insert into USERS (USERID, FIRSTNAME, GUID) values (7, 'Ann', 'USER-G')");
  auto sent = Transfer("X1", "out", "WH-A");
  // Column 26 names the other warehouse, so this store is the receiver, although the line still
  // says "out".
  auto received = Transfer("X2", "out", "WH-B");
  received[29] = "TR2";
  auto request = Transfer("X3", "in", "WH-A");
  request[31] = "vosk request";
  request[29] = "RQ1";
  auto byName = Transfer("X4", "in", "WH-A");
  byName[29] = "TR4";
  // The GUID matches no product, so the import has to go by name, and "gADGET" must find product
  // 12 in spite of its case. The user's GUID matches nobody either.
  byName[10] = "NONE";
  byName[7] = "gADGET";
  byName[24] = "NO-USER";
  // A copy of the line above, so it has the same unknown product GUID and user. With a name that
  // matches nothing as well, no way of finding a product is left.
  auto nothing = byName;
  nothing[7] = "Unknown thing";
  nothing[0] = "X5";
  nothing[29] = "TR5";
  const QStringList lines = {Line(35, sent), Line(35, received), Line(35, request), Line(35, byName), Line(35, nothing)};
  EXPECT_EQ(Import("transfer vosk sync", lines), Summary(5, 0)) << Log().toStdString();
  struct Case {
    const char* why;
    QString guid, type, movedOut;
    double qty;
    int product, user;
  };
  // The quantity is negative only for an "out" line whose source is this store: X1 gives -5. X2
  // comes from another warehouse, and X3 and X4 are "in" lines, so they give 5.
  const std::vector<Case> cases = {
      {"the sender's out line is negative", "X1", "stockTransfer", "TRANSFER", -5, 11, user},
      {"the receiver's out line is positive", "X2", "stockTransfer", "TRANSFER", 5, 11, user},
      {"a request has no MOVED_OUT", "X3", "stockRequest", "", 5, 11, user},
      {"a product by name in other case, an unknown user is 1", "X4", "stockTransfer", "TRANSFER", 5, 12, 1},
      {"no product at all is -1", "X5", "stockTransfer", "TRANSFER", 5, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QSqlQuery s = Query("select S.STOCKTAKEID, S.STOCKTAKE_TYPE, S.PROCESS_STATUS, S.MOVED_OUT, S.MOVED_FROM, S.DESCRIPTION "
                        "from STOCKTAKES S join BOOKOUT B on B.STOCKTAKEID = S.STOCKTAKEID where B.GUID = ?",
                        {c.guid});
    ASSERT_TRUE(s.next());
    const int sheet = s.value(0).toInt();
    EXPECT_EQ(s.value(1).toString(), c.type);
    EXPECT_EQ(s.value(2).toString(), "Pending");
    EXPECT_EQ(s.value(3).toString(), c.movedOut);
    EXPECT_EQ(s.value(4).toString(), "MAIN STORE");
    QSqlQuery l = Query("select QTY, QTYVAR, QTYOLD, PRODUCTID, USERID, NOTES from TRACKQTYUPDATE where STOCKTAKEID = ?", {sheet});
    ASSERT_TRUE(l.next());
    EXPECT_DOUBLE_EQ(l.value(0).toDouble(), c.qty);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), c.qty);
    // The old quantity stays at 5 for X1 too, where the other two are -5: it does not take the
    // sign.
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 5);
    EXPECT_EQ(l.value(3).toInt(), c.product);
    EXPECT_EQ(l.value(4).toInt(), c.user);
    EXPECT_EQ(l.value(5).toString(), c.type);
    EXPECT_FALSE(l.next());
  }
  // A second import on the same day: one sheet, one set of lines.
  const int sheets = Count("select count(*) from STOCKTAKES");
  EXPECT_EQ(Import("transfer vosk sync", lines), Summary(5, 0));
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), sheets);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 5);

  // A posted sheet is left alone; yesterday's document is not picked up.
  const int posted = Value("select STOCKTAKEID from BOOKOUT where GUID = 'X1'").toInt();
  Exec("update STOCKTAKES set PROCESS_STATUS = 'Processed' where STOCKTAKEID = ?", {posted});
  // No import line carries 99, so finding it again after the import proves that the posted sheet's
  // line was not written anew.
  Exec("update TRACKQTYUPDATE set QTY = 99 where STOCKTAKEID = ?", {posted});
  EXPECT_EQ(Import("transfer vosk sync", {Line(35, sent)}), Summary(1, 0));
  EXPECT_DOUBLE_EQ(Value("select QTY from TRACKQTYUPDATE where STOCKTAKEID = ?", {posted}).toDouble(), 99);
  // Makes X2 look as if it had been staged yesterday and had never got a sheet. If the follow-up
  // took all documents without one, it would make a sheet for it now.
  Exec("update BOOKOUT set LASTUPDATED = dateadd(-1 day to current_timestamp), STOCKTAKEID = null where GUID = 'X2'");
  const int before = Count("select count(*) from STOCKTAKES");
  // Touch only X1 again: X2, staged yesterday, gets no sheet.
  EXPECT_EQ(Import("transfer vosk sync", {Line(35, sent)}), Summary(1, 0));
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), before);
  EXPECT_TRUE(Value("select STOCKTAKEID from BOOKOUT where GUID = 'X2'").isNull());
}

TEST_F(DocumentImportTest, ASheetLineThatCannotBeWrittenFailsItsSheetAloneAndIsReported) {
  Exec("create exception E_NO_LINE 'line refused'");
  // Refuses a sheet line by its product name, so one line of a document can fail while another
  // line of the same document can be written.
  Exec("create trigger T_NO_LINE for TRACKQTYUPDATE before insert as begin "
       "if (new.PRODUCTNAME = 'Broken') then exception E_NO_LINE; end");
  auto good = Transfer("B1");
  auto first = Transfer("B2");
  first[29] = "TR-B2";
  // Copied from the line before it, with the same GUID and reference, so both belong to the
  // document B2.
  auto broken = first;
  broken[7] = "Broken";
  // Three lines are staged without an error, as the refusal comes later, when the sheets are
  // written. One bad line then costs B2 its whole sheet, its good line included, while B1 keeps
  // its own.
  EXPECT_EQ(Import("transfer sync", {Line(35, good), Line(35, first), Line(35, broken)}), Summary(3, 0))
      << Log().toStdString();
  EXPECT_TRUE(Log().contains("Document not booked: stock sheet TR-B2")) << Log().toStdString();
  // A null sheet number reads as 0 here, so the check accepts null, zero and a negative number
  // alike as no sheet.
  EXPECT_TRUE(Value("select STOCKTAKEID from BOOKOUT where GUID = 'B2'").toInt() <= 0) << "the failed sheet was kept";
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 1);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 1) << "only the good document's line";
}

TEST_F(DocumentImportTest, SuppliersAreAddedAndUpdatedByNameInAnyCase) {
  // Only the columns that the tests vary are parameters. Column 0 stays empty, and the account
  // type comes before the statement day in the line, the other way round from the parameters.
  const auto supplier = [](const QString& name, const QString& fax, const QString& day, const QString& type) {
    return Line(13, {{1, name}, {2, "1 Main Rd"}, {3, "011"}, {4, "082"}, {5, fax}, {6, "REG1"}, {7, ""},
                     {8, "web"}, {9, "a@b.c"}, {10, type}, {11, day}, {12, "SUP1"}});
  };
  // The name made of blanks counts as a processed line and not as a refused one, but no supplier
  // comes of it.
  EXPECT_EQ(Import("suppliers full", {supplier("Cloud Supplies", "021", "0", ""), supplier("  ", "", "", "")}), Summary(2, 0))
      << Log().toStdString();
  QSqlQuery q = Query("select COMPANYNAME, FAX, STDATE, TYPEOFACC, VATREG, AIRTIME, SUPPLIERID from SUPPLIER");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Cloud Supplies");
  EXPECT_EQ(q.value(1).toString(), "021");
  // A new supplier with statement day "0" gets day 31.
  EXPECT_EQ(q.value(2).toString(), "31") << "statement day 0";
  EXPECT_EQ(q.value(3).toString(), "yes") << "an empty account type";
  EXPECT_EQ(q.value(4).toString(), "yes");
  EXPECT_GT(q.value(6).toInt(), 0);
  EXPECT_FALSE(q.next()) << "an empty name made a supplier";

  // The name in other case finds the stored supplier instead of adding a second one. Only columns
  // with content overwrite: the day and account type change, the empty fax does not.
  EXPECT_EQ(Import("suppliers updated", {supplier("CLOUD supplies", "", "15", "30 days")}), Summary(1, 0));
  q = Query("select COMPANYNAME, FAX, STDATE, TYPEOFACC from SUPPLIER");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "Cloud Supplies") << "the name is not changed";
  EXPECT_EQ(q.value(1).toString(), "021") << "an empty fax keeps the stored one";
  EXPECT_EQ(q.value(2).toString(), "15");
  EXPECT_EQ(q.value(3).toString(), "30 days");
  EXPECT_FALSE(q.next());
  EXPECT_EQ(Import("suppliers updated", {supplier("Cloud Supplies", "", "", "")}), Summary(1, 0));
  EXPECT_EQ(Value("select STDATE from SUPPLIER").toString(), "15") << "an empty statement day keeps the stored one";
}

TEST_F(DocumentImportTest, ThroughTheDatabaseServerAnInvoiceIsBookedOnce) {
  // From here on both Import and the checking connection reach the store through the server path
  // and not by the plain file path. It has to be set before the first query, which opens the
  // checking connection.
  StorePath = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
  EXPECT_EQ(Import("vosk invoice full", {Line(27, Invoice("L1"))}), Summary(1, 0)) << Log().toStdString();
  EXPECT_EQ(Import("vosk invoice full", {Line(27, Invoice("L1"))}), Summary(1, 0));
  EXPECT_EQ(Count("select count(*) from OPENTABEL where GUID = 'L1'"), 1);
  // Counted over the whole table, so a second payment would show even if it belonged to no sale of
  // this document.
  EXPECT_EQ(Count("select count(*) from PAYMENT"), 1);
}

}  // namespace
