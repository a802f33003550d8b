// A device's sale file uploaded to the local server through a real client on loopback TLS: the sale it
// becomes, the stock it moves (once, whatever the number of uploads), the refusals, and the uploads.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include <map>

#include "localserver/ServerMethodsUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "platform/Clock.h"
#include "shared/TransactionCsv.h"

namespace {

using namespace localservertest;
using localserver::TServerMethods1;
using Proxy = LocalServerProxyU::TServerMethods1Client;
namespace TC = TransactionCsv;

// The import puts this moment in front of file names, as 29122026_102030, so the tests can name
// the files exactly.
const QDateTime kNow(QDate(2026, 12, 29), QTime(10, 20, 30));

using RFields = std::map<int, QString>;

// One line of the file: the sale's own columns, then the line's.
QStringList Line(const RFields& fields) {
  // Starts with kColumnCount empty texts, so a column can be set by its index. The given fields
  // are applied last and win over the values set here, even when they are empty.
  QStringList texts;
  for (int i = 0; i < TC::kColumnCount; ++i) texts << QString();
  texts[TC::GUID] = "{S-1}";
  texts[TC::TABLENUMBER] = "T1";
  texts[TC::STATUS] = "open";
  texts[TC::PURPOSE] = "pos";
  texts[TC::EDITCOUNTER] = "1";
  // The same GUID that SetUp() gives to the fixture's user, so the import finds the user of the
  // sale.
  texts[TC::User_GUID] = "{U-1}";
  for (const auto& [column, value] : fields) texts[column] = value;
  return texts;
}

// The lines as a device writes them (values over their width too).
QByteArray File(const QList<QStringList>& lines) {
  // The heading line is always there, so an empty list gives a file with a heading and no records.
  QStringList out{TC::HeaderLine()};
  for (const QStringList& l : lines) {
    QStringList values;
    for (const QString& v : l) values << TC::FileValue(v);
    out << values.join(u',');
  }
  return (out.join("\r\n") + "\r\n").toUtf8();
}

// A sold line of product 9001 (by GUID), quantity 2, total 20.
QStringList Sold(RFields more = {}) {
  // RETAIL_PRICE in the file is the total of the line and not the price of one: 20 for a quantity
  // of 2 is stored as 10 each. Fields in more replace these, and an empty text there blanks the
  // column.
  RFields f{{TC::PRODUCT_NAME, "Cola"}, {TC::QUANTITY, "2"}, {TC::RETAIL_PRICE, "20"}, {TC::Prod_GUID, "{P-1}"},
            {TC::Cost_Price, "4"}, {TC::QTYLOCATION, "Main Store"}};
  for (const auto& [c, v] : more) f[c] = v;
  return Line(f);
}

// Prepares a store with one user, 15% VAT and two products, uploads files as a device would, and
// reads the tables back through a connection of its own.
class SaleImportTest : public LocalServerTest {
public:
  // For the cases' own store preparations.
  void Sql(const QString& sql) { Exec(sql); }
  // Passes on to the protected helper, which the prepare functions of the line cases cannot call
  // from outside the class.
  void NewProduct(int id, const QString& guid, const QString& name, double qty) { AddProduct(id, guid, name, qty); }
  // Gives an empty text when the query finds no row.
  QString Value(const QString& sql, const QVariant& param) { return Column(sql, {param}).value(0).toString(); }
  // Every row of the query, its values joined by "|".
  QStringList Rows(const QString& sql, const QVariant& param) {
    QStringList rows;
    // The rows are read in a transaction of their own, so they show what the server has committed
    // up to now.
    Own().Db().transaction();
    {
      // The query lives in the inner block so that it is destroyed before the commit below ends
      // the transaction it reads in.
      QSqlQuery q = ExecSql(Own().Db(), sql, {param});
      while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
        rows << values.join(u'|');
      }
    }
    Own().Db().commit();
    return rows;
  }

protected:
  // The base fixture comes first, since the statements here need its store and its UserID.
  void SetUp() override {
    LocalServerTest::SetUp();
    // The clock is fixed before any upload, since the file names are built from it.
    platform::Clock::SetFixed(kNow);
    Exec("update USERS set GUID = '{U-1}' where USERID = ?", {UserID});
    // With 15%, an amount that includes VAT is divided by 1.15: 20 gives 17.3913 without VAT and
    // 2.6087 of VAT.
    Exec("update YOURINFO set VAT = 15");
    AddProduct(9001, "{P-1}", "Cola", 100);
    AddProduct(9002, "{P-2}", "Cheese", 50);
  }
  // The clock is shared by the whole process, and without the reset later tests would stay at the
  // fixed time.
  void TearDown() override {
    platform::Clock::Reset();
    LocalServerTest::TearDown();
  }
  // Cost price 4 and category Drinks are the same for all products. The expected costs in this
  // file follow from them, such as 8 for two pieces.
  void AddProduct(int id, const QString& guid, const QString& name, double qty, const QString& unit = "unit",
                  const QString& vatInc = "yes") {
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY, UNIT, VATINC, CATEGORIE, COSTPRICE, "
         "RETAILPRICE) values (?, ?, ?, ?, ?, ?, 'Drinks', 4, 10)",
         {id, name, guid, qty, unit, vatInc});
  }
  // Reads the quantity anew at each call. A product that does not exist gives 0, just like one
  // without stock.
  double Stock(int id) { return Column("select QUANTITY from PRODUCT where PRODUCTID = ?", {id}).value(0).toDouble(); }
  int Count(const QString& sql, const QVariantList& params = {}) { return Column(sql, params).value(0).toInt(); }

  // Sends one file from another thread and gives the reply, which is empty on success, with the
  // sale's number in ref. Any negative user stands for the fixture's own, so 0 and unknown numbers
  // still reach the server as they are.
  QString Upload(const QByteArray& bytes, QString& ref, const QString& type = "pos",
                 const QString& name = "sale.csv", const QString& goodsRef = {}, int user = -1) {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      return Proxy(&client).Upload_CSV_Data(Password, type, name, "WH-Alpha", type, bytes, false, goodsRef, {},
                                            user < 0 ? UserID : user, ref);
    });
  }
  QString Upload(const QList<QStringList>& lines, QString& ref) { return Upload(File(lines), ref); }
  // Sorted by name, so a file that begins with its time stamp comes before the logs, which begin
  // with a letter.
  QStringList ImportFiles() const { return QDir(Home.Path("dataImport")).entryList(QDir::Files, QDir::Name); }
};

// Follows one file into every table it touches: the sold line, the payment, the client's entry,
// the stock and the files on disk.
TEST_F(SaleImportTest, ASaleBecomesOneOpenSaleWithItsLinesPaymentClientAndStock) {
  Exec("insert into CLIENTDETAILS (CLIENTID, GUID) values (77, '{C-77}')");
  StartServer();
  QString ref;
  // The client and the order number stand on the sold line, and the payment is a line of its own
  // with another purpose.
  const QString reply = Upload({Sold({{TC::CLIENT_GUID, "{C-77}"}, {TC::OrderNumber, "ON-1"}}),
                                Line({{TC::PURPOSE, "payment"}, {TC::PRODUCT_NAME, "Cash"},
                                      {TC::RETAIL_PRICE, "20"}, {TC::VReason, "ref 9"}})},
                               ref);
  ASSERT_EQ(reply, "");
  ASSERT_FALSE(ref.isEmpty());
  // The columns are joined in SQL so that one comparison covers them. A null in any of them would
  // make the whole text null and fail the check.
  EXPECT_EQ(Column("select TABLENUMBER || '|' || COMMENT || '|' || TOTAL || '|' || USERID from OPENTABLETEMP "
                   "where OPENTABLEID = ?", {ref}).value(0).toString(),
            QString("T1|open|20.0000|%1").arg(UserID));
  // Header total 0: the total and the VAT come from the lines (20 less 15% VAT included).
  EXPECT_EQ(platform::Currency::FromVariant(Column("select TABLEVAT from OPENTABLETEMP where OPENTABLEID = ?", {ref})
                                                .value(0)).ToString(), "2.6087");
  // For two pieces with a total of 20, the price is 20 / 2 = 10, the cost 2 times 4 = 8, and the
  // amount without VAT 20 / 1.15 = 17.3913.
  EXPECT_EQ(Column("select PS.RETAILPRICE || '|' || SL.COST || '|' || SL.EXCL from SOLDLINKSTEMP SL join "
                   "PRODUCTSSOLDTEMP PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID where SL.OPENTABLEID = ?", {ref}),
            QVariantList{"10.0000|8.0000|17.3913"});
  // A payment line uses the columns of a product line: the name is the way of payment, the price
  // is the amount, and VReason is the reference, stored in capitals.
  EXPECT_EQ(Column("select WAYOFPAYMENT || '|' || TOTAL || '|' || REFERENCE from PAYMENTTEMP where OPENTABLEID = ?",
                   {ref}),
            QVariantList{"Cash|20.0000|REF 9"});
  // The client is found by the GUID in the file and stored by its number, 77.
  EXPECT_EQ(Column("select CLIENTID || '|' || STATUS || '|' || ORDERNUMBER from CLIENTTRANS where OPENTABLEID = ?",
                   {ref}),
            QVariantList{"77|debit|ON-1"});
  EXPECT_DOUBLE_EQ(Stock(9001), 98);
  // Each upload leaves two files, the data as sent and a log with the same stamp and name.
  const QStringList files = ImportFiles();
  EXPECT_EQ(files, (QStringList{"29122026_102030sale.csv", "LogFile_29122026_102030sale.csv"}));
  QFile log(Home.Path("dataImport/LogFile_29122026_102030sale.csv"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  // Two records are the sold line and the payment. The heading is not counted.
  EXPECT_TRUE(text.contains("Record count: 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("Number of records not imported: 0")) << text.toStdString();
}

// Each later import of a sale must first give back what the one before took. The stock is checked
// after each step, so a missing or doubled return would show at once.
TEST_F(SaleImportTest, TheSameSaleUploadedThreeTimesMovesStockOnce) {
  // A modifier of the sale's line: cheese, 0.5 per cola.
  const QStringList modifier = Line({{TC::PURPOSE, "orders"}, {TC::PRODUCT_NAME, "Extra cheese"}, {TC::QUANTITY, "2"},
                                     {TC::InStock, "3"}, {TC::BAR_CODE, "9001"}, {TC::STATUS, "true"},
                                     {TC::INS_PID, "{P-2}"}, {TC::INS_QTY, "0.5"}});
  StartServer();
  QString ref;
  ASSERT_EQ(Upload({Sold(), modifier}, ref), "");
  EXPECT_DOUBLE_EQ(Stock(9001), 98);
  // The modifier takes its own quantity times INS_QTY, 2 times 0.5, so 50 becomes 49.
  EXPECT_DOUBLE_EQ(Stock(9002), 49);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where PRODUCTID = 9002 and 'InstructQTYUpdate' in (NOTES, USER_NOTE)"), 1);
  // The same file again: refused as out of date, nothing moves.
  QString again;
  // The edit counter is still 1, and an import needs a higher one than the stored sale has, unless
  // it is forced.
  EXPECT_EQ(Upload({Sold(), modifier}, again), "Edits not allowed - Inv out of date");
  // Even a refused upload tells the device the number of the sale already there.
  EXPECT_EQ(again, ref);
  // A newer edit of the sale replaces its lines and gives back what the first import took.
  QString third;
  // The counter 2 is higher, so the sale is replaced under the same number. Cola goes from 98 back
  // to 100 and then down by 3 to 97. The modifier is unchanged, so cheese gets 1 back and loses 1
  // again.
  ASSERT_EQ(Upload({Sold({{TC::EDITCOUNTER, "2"}, {TC::QUANTITY, "3"}, {TC::RETAIL_PRICE, "30"}}), modifier}, third), "");
  EXPECT_EQ(third, ref);
  EXPECT_DOUBLE_EQ(Stock(9001), 97);
  EXPECT_DOUBLE_EQ(Stock(9002), 49);
  // The old rows were removed and not added to: one sale, one sold line and one order line remain.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where GUID = '{S-1}'"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {ref}), 1);
  EXPECT_EQ(Count("select count(*) from ORDERS where INVNUMBER = ?", {ref}), 1);
  // Forced with the same count: replaced again, still moved once.
  QString forced;
  // ForceSync lets the equal counter 2 through. Three colas are given back and three are taken, so
  // the stock stays at 97.
  ASSERT_EQ(Upload({Sold({{TC::EDITCOUNTER, "2"}, {TC::QUANTITY, "3"}, {TC::ForceSync, "yes"}}), modifier}, forced), "");
  EXPECT_DOUBLE_EQ(Stock(9001), 97);
  EXPECT_DOUBLE_EQ(Stock(9002), 49);
  // A forced import leaves a line in the server's log that names the device.
  EXPECT_TRUE(Log().join("\n").contains("imported by force from device WH-Alpha")) << Log().join("\n").toStdString();
}

TEST_F(SaleImportTest, AFailedLastLineLeavesNoTraceOfTheSale) {
  StartServer();
  QString ref;
  // The two sold lines ahead of the bad one are good and would each have moved stock, so the
  // untouched tables below show that a sale is imported as a whole or not at all.
  const QString reply = Upload({Sold(), Sold({{TC::Prod_GUID, "{P-2}"}}),
                                Line({{TC::PURPOSE, "orders"}, {TC::InStock, "1.5"}, {TC::INS_PID, "-1"}})},
                               ref);
  EXPECT_EQ(reply, "Error count: 1 Some products was not found");
  // After a failure there is no sale, and so no number for the device to keep.
  EXPECT_EQ(ref, "");
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where GUID = '{S-1}'"), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
  EXPECT_DOUBLE_EQ(Stock(9001), 100);
  EXPECT_DOUBLE_EQ(Stock(9002), 50);
  // The log is a file and stays when the database changes are undone, so the reason for a failure
  // can still be found.
  QFile log(Home.Path("dataImport/LogFile_29122026_102030sale.csv"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the log is written either way";
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Number of records not imported: 1"));
}

// Both uploads carry the same GUID, file name and fixed time, so they compete for the sale and for
// the file on disk.
TEST_F(SaleImportTest, TwoUploadsOfOneSaleFromTwoConnectionsAtOnceLeaveOneSale) {
  StartServer();
  const QByteArray bytes = File({Sold()});
  // Makes its own client at each call, which gives each of the two threads a connection of its
  // own.
  auto upload = [&] {
    const ServerMethodClient client(Endpoint());
    QString ref;
    return Proxy(&client).Upload_CSV_Data(Password, "pos", "sale.csv", "WH-Alpha", "pos", bytes, false, {}, {},
                                          UserID, ref);
  };
  const QStringList replies = OffThread([&] {
    // The async policy starts a real thread for each upload. Without it, a call could be put off
    // until get() and the two would run one after the other.
    auto a = std::async(std::launch::async, upload);
    auto b = std::async(std::launch::async, upload);
    return QStringList{a.get(), b.get()};
  });
  // Which of the two wins is open, so the test asks only that one of them succeeded.
  EXPECT_TRUE(replies.contains("")) << replies.join("|").toStdString();
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where GUID = '{S-1}'"), 1);
  // 98 and not 96: the stock moved for one sale of two, whichever upload made it.
  EXPECT_DOUBLE_EQ(Stock(9001), 98);
}

// Each case its own sale GUID, so the cases share one store.
TEST_F(SaleImportTest, RefusalsWriteNothing) {
  // A closed sale lives in OPENTABEL and an open one in OPENTABLETEMP. The cases below meet each
  // of the two by GUID and by table number.
  Exec("insert into OPENTABEL (OPENTABLEID, GUID, TABLENUMBER, COMMENT) values (501, '{S-CLOSED}', 'P9', 'closed')");
  Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, TABLENUMBER, COMMENT, EDITCOUNTER) "
       "values (502, '{S-OPEN}', 'T7', 'open', 5)");
  StartServer();
  // Takes its fields by value, so adding the GUID does not change the caller's map.
  auto withGuid = [](const QString& guid, RFields more = {}) {
    more[TC::GUID] = guid;
    return Sold(more);
  };
  // The ref of a case is the number the device should get back: that of its own sale when it
  // exists, or empty when the refusal is for another reason.
  struct RCase {
    const char* name;
    QByteArray file;
    QString reply, ref;
  };
  // The lower-case GUID of one case finds the sale stored in capitals, and table "t7" finds "T7",
  // so neither comparison minds the case. A clash over a table number is told in the reply only,
  // and ref stays empty, as the other sale is not the device's own.
  const QList<RCase> cases{
      {"HeaderOnly", File({}), "There is no information to process", ""},
      {"NotPos", File({Line({{TC::PURPOSE, "payment"}})}), "Import file is not in right format. Expected type: POS", ""},
      {"BadStatus", File({withGuid("{S-A}", {{TC::STATUS, "void"}})}), "Transaction status is not correct.", ""},
      {"Closed", File({withGuid("{s-closed}")}), "Transaction is closed for editing - Inv: 501", "501"},
      // A sale moved to the permanent tables is never imported again, not even forced.
      {"ClosedForced", File({withGuid("{S-CLOSED}", {{TC::ForceSync, "yes"}})}),
       "Transaction is closed for editing - Inv: 501", "501"},
      {"OutOfDate", File({withGuid("{S-OPEN}", {{TC::EDITCOUNTER, "5"}})}), "Edits not allowed - Inv out of date",
       "502"},
      {"EmptyForceSyncDoesNotForce", File({withGuid("{S-OPEN}", {{TC::EDITCOUNTER, "4"}, {TC::ForceSync, ""}})}),
       "Edits not allowed - Inv out of date", "502"},
      {"TableOpen", File({withGuid("{S-B}", {{TC::TABLENUMBER, "t7"}, {TC::VReason, "TNUMBER-UNIQUE"}})}),
       "T7 exist. Inv 502", ""},
      {"TableClosed", File({withGuid("{S-C}", {{TC::TABLENUMBER, "P9"}, {TC::VReason, "TNUMBER-UNIQUE"}})}),
       "P9 exist. Inv: 501", ""},
      {"UnknownUserGuidAndUser", File({withGuid("{S-D}", {{TC::User_GUID, ""}})}), "User was not found", ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a text that no case expects, so each refusal has to overwrite it.
    QString ref = "stale";
    const int user = QString(c.name) == "UnknownUserGuidAndUser" ? 0 : -1;
    if (user == 0) {
      // The device's user is checked by the upload itself: call the import as a direct client does.
      QFile f(Home.Path("dataImport/direct.csv"));
      // No upload has to come first for this case, so the folder is made here if it is missing.
      QDir().mkpath(Home.Path("dataImport"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.file);
      f.close();
      const QString reply = OffThread([&] {
        const ServerMethodClient client(Endpoint());
        // The import gets the bare file name and looks for it in dataImport itself.
        return Proxy(&client).Import_POS_File("direct.csv", "", 0, ref);
      });
      EXPECT_EQ(reply, c.reply);
    } else {
      EXPECT_EQ(Upload(c.file, ref), c.reply);
    }
    EXPECT_EQ(ref, c.ref);
  }
  // The one row is sale 502 from the start of the test, so no case added a sale.
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
  EXPECT_DOUBLE_EQ(Stock(9001), 100);
  // The counter is still the prepared 5, so the refused edits did not touch the open sale either.
  EXPECT_EQ(Column("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = 502").value(0).toInt(), 5);
  // A header-only file writes no log.
  for (const QString& f : ImportFiles()) EXPECT_FALSE(f.startsWith("LogFile_")) << f.toStdString();
}

// Covers a missing table number, one that is too long, and one that must be unique.
TEST_F(SaleImportTest, TableNumbersAndTheSameSaleUnderItsOwnTable) {
  StartServer();
  QString ref;
  // Without a table number the sale is named after its own key: number 12 would become SC-12.
  ASSERT_EQ(Upload({Sold({{TC::TABLENUMBER, ""}})}, ref), "");
  EXPECT_EQ(Column("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {ref}).value(0).toString(),
            "SC-" + ref);
  QString ref2;
  // These are 21 letters, and the stored number is cut to 20, so the final U is lost.
  ASSERT_EQ(Upload({Sold({{TC::GUID, "{S-2}"}, {TC::TABLENUMBER, "ABCDEFGHIJKLMNOPQRSTU"}})}, ref2), "");
  EXPECT_EQ(Column("select TABLENUMBER from OPENTABLETEMP where OPENTABLEID = ?", {ref2}).value(0).toString(),
            "ABCDEFGHIJKLMNOPQRST");
  // Table-number mode: the same sale again under its own table is no clash.
  QString ref3, ref4;
  // TNUMBER-UNIQUE in VReason asks for the check that no other sale uses the table.
  ASSERT_EQ(Upload({Sold({{TC::GUID, "{S-3}"}, {TC::TABLENUMBER, "T9"}, {TC::VReason, "TNUMBER-UNIQUE"}})}, ref3), "");
  // The counter has to rise to 2. With 1 the upload would be refused as out of date, and the table
  // check would not be what the test sees.
  EXPECT_EQ(Upload({Sold({{TC::GUID, "{S-3}"}, {TC::TABLENUMBER, "T9"}, {TC::VReason, "TNUMBER-UNIQUE"},
                          {TC::EDITCOUNTER, "2"}})},
                   ref4),
            "");
  EXPECT_EQ(ref4, ref3);
}

TEST_F(SaleImportTest, UploadsSaveTheFileInsideTheImportFolderAndDispatchByExactType) {
  StartServer();
  QString ref;
  // A folder part of the sent name is dropped.
  EXPECT_EQ(Upload(File({Sold()}), ref, "pos", "..\\..\\evil.csv"), "");
  // The stamp is put right in front of the name that is left after the folders are cut off.
  EXPECT_TRUE(ImportFiles().contains("29122026_102030evil.csv")) << ImportFiles().join(",").toStdString();
  EXPECT_FALSE(QFile::exists(Home.Path("evil.csv")));
  // An empty stream is an empty file handed to its import.
  EXPECT_EQ(Upload(QByteArray(), ref, "pos", "empty.csv"), "There is no information to process");
  EXPECT_TRUE(ImportFiles().contains("29122026_102030empty.csv"));
  // Types compare exactly: "PO" is no type of ours, and says so instead of a silent success.
  EXPECT_EQ(Upload(File({Sold()}), ref, "PO", "po.csv"), "Unknown upload type");
  // The type itself is known here, so the file reaches the stocktake import, and that one refuses
  // it because its lines are those of a sale.
  EXPECT_EQ(Upload(File({Sold()}), ref, "stockTake", "st.csv"),
            "Import file is not in righ format. Expected type: stocktake");
  // Two uploads of one name in the same second: both imported, one after the other.
  QString a, b;
  // With the clock fixed, both uploads get the same stamp and so the same file name. The two GUIDs
  // show whether each import read its own content.
  EXPECT_EQ(Upload(File({Sold({{TC::GUID, "{S-X}"}})}), a, "pos", "same.csv"), "");
  EXPECT_EQ(Upload(File({Sold({{TC::GUID, "{S-Y}"}})}), b, "pos", "same.csv"), "");
  EXPECT_NE(a, b);
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where GUID in ('{S-X}', '{S-Y}')"), 2);
  // An unknown user is refused before anything is saved.
  const int before = int(ImportFiles().size());
  EXPECT_EQ(Upload(File({Sold({{TC::GUID, "{S-Z}"}})}), ref, "pos", "z.csv", {}, 987654), "User was not found");
  EXPECT_EQ(int(ImportFiles().size()), before);
}

// A case names only what differs from a plain sold line. Products that are not listed in stock are
// not checked, and neither is an empty location, but audit is compared in each case, so 0 means
// that no row may be written.
struct RLineCase {
  const char* name;
  RFields line;                        // over Sold()
  QString status = "open";
  // Changes the store before the server starts, for cases that need another unit, VAT rule or
  // recipe.
  std::function<void(SaleImportTest&)> prepare = {};
  std::map<int, double> stock = {};    // product: quantity after the import
  QString sold = "";                   // CATEGORIE|RETAILPRICE|COST|EXCL of the line
  QString location = "";               // LOCATION row of 9001: "NAME|QUANTITY"
  int audit = 0;                       // TRACKQTYUPDATE rows
};
void PrintTo(const RLineCase& c, std::ostream* os) { *os << c.name; }

// A class of its own, so that the tests written directly on SaleImportTest need no parameter.
class LineCases : public SaleImportTest, public ::testing::WithParamInterface<RLineCase> {};

TEST_P(LineCases, TheLineAndTheStockItLeaves) {
  const RLineCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  StartServer();
  RFields f = c.line;
  // Set after the case's own fields, so the status always comes from the status member.
  f[TC::STATUS] = c.status;
  QString ref;
  ASSERT_EQ(Upload({Sold(f)}, ref), "");
  // Compared with a small tolerance, as quantities such as 98.5 are read back as floating point
  // numbers.
  for (const auto& [product, qty] : c.stock) EXPECT_NEAR(Stock(product), qty, 1e-6) << product;
  QSqlQuery q(Own().Db());
  Own().Db().transaction();
  q = ExecSql(Own().Db(), "select PS.CATEGORIE, PS.RETAILPRICE, SL.COST, SL.EXCL from SOLDLINKSTEMP SL join "
                          "PRODUCTSSOLDTEMP PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID where SL.OPENTABLEID = ?",
              {ref});
  ASSERT_TRUE(q.next());
  using platform::Currency;
  // The amounts go through Currency, which writes no trailing zeros: 10.0000 is compared as 10 and
  // 26.0870 as 26.087.
  EXPECT_EQ(q.value(0).toString() + "|" + Currency::FromVariant(q.value(1)).ToString() + "|" +
                Currency::FromVariant(q.value(2)).ToString() + "|" + Currency::FromVariant(q.value(3)).ToString(),
            c.sold);
  // Assigning an empty query releases the open one, which has to happen before the commit.
  q = QSqlQuery();
  Own().Db().commit();
  if (!c.location.isEmpty()) {
    const QVariantList at = Column("select LOCATION from LOCATION where TABLEID = 9001");
    const QVariantList qty = Column("select QUANTITY from LOCATION where TABLEID = 9001");
    // Exactly one location row must be there, so a sale from another location neither misses the
    // row nor makes two.
    ASSERT_EQ(at.size(), 1);
    EXPECT_EQ(at[0].toString() + "|" + QString::number(qty.value(0).toDouble()), c.location);
  }
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), c.audit);
}

// Most lines keep 2 pieces for 20: price 10, cost 8, and 17.3913 without VAT. The weighed line
// divides 30 by 1 times 1.5 for a price of 20, and takes 1.5 from stock. A line without a product
// has no cost price, so its cost comes from the price without VAT: 10 / 1.15 rounded to 8.6957,
// times 2, is 17.3914, while EXCL is 20 / 1.15 = 17.3913. A credit adds to the stock, 100 to 102.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineCases,
    ::testing::Values(
        RLineCase{"MainStore", {}, "open", {}, {{9001, 98}}, "Drinks|10|8|17.3913"},
        RLineCase{"AnotherLocation", {{TC::QTYLOCATION, "bar"}}, "open", {}, {{9001, 100}}, "Drinks|10|8|17.3913",
                  "BAR|-2"},
        RLineCase{"Credit", {}, "credit", {}, {{9001, 102}}, "Drinks|10|8|17.3913"},
        // Total 30 for 1 of 1.5 kg: 20 a kilo; the cost stays the unit's.
        RLineCase{"Weighed", {{TC::QUANTITY, "1"}, {TC::RETAIL_PRICE, "30"}, {TC::Weight, "1.5"}}, "open", {},
                  {{9001, 98.5}}, "Drinks|20|4|26.087"},
        RLineCase{"SoldUos", {}, "open",
                  [](SaleImportTest& t) { t.Sql("update PRODUCT set UNIT = 'uos' where PRODUCTID = 9001"); },
                  {{9001, 100}}, "Drinks|10|8|17.3913"},
        RLineCase{"LinkedUnits", {}, "open",
                  [](SaleImportTest& t) {
                    // With this flag the sale moves the linked product in place of the sold one:
                    // 9001 stays at 100 and 9002 loses 2 times 1. The recipe case below leaves the
                    // flag alone, and there 9001 moves too.
                    t.Sql("update PRODUCT set PLINKEDFLAG = true where PRODUCTID = 9001");
                    t.Sql("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) "
                           "values (9901, 9001, 9002, 1, 'units')");
                  },
                  {{9001, 100}, {9002, 48}}, "Drinks|10|8|17.3913", "", 1},
        RLineCase{"Miscellaneous", {{TC::Prod_GUID, "-1"}}, "open", {}, {{9001, 100}},
                  "MISCELLANEOUS|10|17.3914|17.3913"},
        RLineCase{"UnmatchedName", {{TC::Prod_GUID, ""}, {TC::PRODUCT_NAME, "Lemonade"}}, "open", {}, {{9001, 100}},
                  "Import|10|17.3914|17.3913"},
        RLineCase{"MatchedByNameInAnyCase", {{TC::Prod_GUID, ""}, {TC::PRODUCT_NAME, "COLA"}}, "open", {},
                  {{9001, 98}}, "Drinks|10|8|17.3913"},
        RLineCase{"VatExclusive", {}, "open",
                  [](SaleImportTest& t) { t.Sql("update PRODUCT set VATINC = 'no' where PRODUCTID = 9001"); },
                  {{9001, 98}}, "Drinks|10|8|20"},
        // A line of quantity 0 is priced at its total rather than failing the sale.
        RLineCase{"QuantityZero", {{TC::QUANTITY, "0"}}, "open", {}, {{9001, 100}}, "Drinks|20|0|17.3913"},
        // Two levels: 9001 is made of half a 9003, which is made of two 9004.
        RLineCase{"RecipeTwoLevels", {}, "open",
                  [](SaleImportTest& t) {
                    t.NewProduct(9003, "{P-3}", "Syrup", 10);
                    t.NewProduct(9004, "{P-4}", "Sugar", 20);
                    // Two colas need 2 times 0.5, so 1 syrup, and 10 becomes 9.
                    t.Sql("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) "
                           "values (9901, 9001, 9003, 0.5, 'units')");
                    // That 1 syrup needs 2 sugar, and 20 becomes 18. Each of the two linked
                    // products writes one audit row, hence the 2 at the end of the case.
                    t.Sql("insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE) "
                           "values (9902, 9003, 9004, 2, 'units')");
                  },
                  {{9001, 98}, {9003, 9}, {9004, 18}}, "Drinks|10|8|17.3913", "", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaleImportTest, AModifierMovesOnceWithTheFirstMatchedLineAndNeverForItsOwnProduct) {
  StartServer();
  // The modifier names no line it belongs to, only the product to take from stock and how much for
  // each piece.
  auto modifier = [](const QString& pid) {
    return Line({{TC::PURPOSE, "orders"}, {TC::QUANTITY, "2"}, {TC::InStock, "3"}, {TC::INS_PID, pid},
                 {TC::INS_QTY, "1.5"}});
  };
  QString ref;
  // Both sold lines are cola, so 9001 loses 2 and 2. If the cheese modifier went with each line,
  // 9002 would end at 44 and not at 47.
  ASSERT_EQ(Upload({Sold(), Sold(), modifier("{P-2}"), modifier("{P-1}")}, ref), "");
  EXPECT_DOUBLE_EQ(Stock(9001), 96);  // two sold lines, its own modifier not moved
  EXPECT_DOUBLE_EQ(Stock(9002), 47);  // once: 2 times 1.5
}

// The rows of the sale that do not depend on its keys, in a fixed order.
QStringList SaleRows(SaleImportTest& t, const QString& guid);

// Exports a sale with a discount, a weight, a void, an order and a payment, removes it, and
// imports the export. Any column lost on the way out or in makes the two lists differ.
TEST_F(SaleImportTest, TheServersOwnExtractImportedIntoAnEmptyStoreReproducesTheSale) {
  Exec("insert into CLIENTDETAILS (CLIENTID, GUID) values (77, '{C-77}')");
  StartServer();
  QString ref;
  // The heading values of the sale are given here and not left at 0, so total, VAT and discount
  // must survive as they were sent and not be worked out again from the lines.
  ASSERT_EQ(Upload({Sold({{TC::CLIENT_GUID, "{C-77}"}, {TC::OrderNumber, "ON-1"}, {TC::Total, "35"},
                          {TC::VAT, "4.57"}, {TC::Discount, "1.5"}, {TC::Patron, "3"}}),
                    Sold({{TC::Prod_GUID, "{P-2}"}, {TC::QUANTITY, "1.5"}, {TC::RETAIL_PRICE, "15"},
                          {TC::Weight, "1.5"}, {TC::VReason, "Dropped"}, {TC::VQuantity, "1"}, {TC::VWriteOff, "1"}}),
                    Line({{TC::PURPOSE, "orders"}, {TC::PRODUCT_NAME, "Cola"}, {TC::QUANTITY, "2"},
                          {TC::InStock, "3"}, {TC::BAR_CODE, "9001"}, {TC::STATUS, "true"}, {TC::VReason, "bar"},
                          {TC::INS_PID, "-1"}, {TC::INS_QTY, "1"}}),
                    Line({{TC::PURPOSE, "payment"}, {TC::PRODUCT_NAME, "Cash"}, {TC::RETAIL_PRICE, "35"}})},
                   ref),
            "");
  const QStringList before = SaleRows(*this, "{S-1}");
  // Guards the comparison at the end, which two empty lists would pass as well.
  ASSERT_FALSE(before.isEmpty());
  QByteArray stream;
  qint64 size = 0;
  // The sale is asked for by its GUID, the part after the bar, and comes back as a stream in the
  // format that Upload() accepts.
  ASSERT_EQ(OffThread([&] {
              const ServerMethodClient client(Endpoint());
              return Proxy(&client).Export_CSV_Data(Password, "POS_Table|{S-1}", "WH-Alpha", stream, size, UserID);
            }),
            "");
  // An empty store: the sale and everything of it gone.
  for (const char* sql : {"delete from PRODUCTSSOLDTEMP", "delete from SOLDLINKSTEMP", "delete from VOIDTABLE",
                          "delete from ORDERS", "delete from PAYMENTTEMP", "delete from CLIENTTRANS",
                          "delete from OPENTABLETEMP"})
    Exec(sql);
  QString again;
  // Users, products and the client were not deleted, so the import can match them by GUID again.
  // Stock is not put back either, which is why the lists do not compare it.
  ASSERT_EQ(Upload(stream, again), "");
  // The new sale gets a new number, so SaleRows() must leave the sale's keys out.
  EXPECT_NE(again, ref);
  const QStringList after = SaleRows(*this, "{S-1}");
  // Joined to one text, so a failure shows both sales in full.
  EXPECT_EQ(after.join("\n").toStdString(), before.join("\n").toStdString());
}

// Collects the sale from its six groups of tables. The rows are sorted by their keys, which gives
// the order of insertion, but the keys themselves are not among the values.
QStringList SaleRows(SaleImportTest& t, const QString& guid) {
  // The number is looked up by GUID at each call, because it differs before and after the second
  // import.
  const QString id = t.Value("select OPENTABLEID from OPENTABLETEMP where GUID = ?", guid);
  QStringList rows;
  rows << t.Rows("select TABLENUMBER, COMMENT, TOTAL, DISCOUNTED, TABLEVAT, LOCATION, PATRON, USERID, EDITCOUNTER "
                 "from OPENTABLETEMP where OPENTABLEID = ?", id);
  rows << t.Rows("select PS.PRODUCTID, PS.PRODUCTNAME, PS.CATEGORIE, PS.RETAILPRICE, PS.COSTPRICE, PS.PROD_GUID, "
                 "PS.QTYLOCATION, SL.QUANTITY, SL.WEIGHT, SL.TOTAL, SL.COST, SL.EXCL from SOLDLINKSTEMP SL join "
                 "PRODUCTSSOLDTEMP PS on PS.PRODUCTSSOLDID = SL.PRODUCTSSOLDID where SL.OPENTABLEID = ? "
                 "order by SL.PSLINKID", id);
  rows << t.Rows("select WHY, QUANTITY, WRITEOFF from VOIDTABLE where OPENTABLEID = ? order by VOIDID", id);
  rows << t.Rows("select QTY, DESCRIPTION, PID, TABLENUMBER, ORDERSENT, PRINTLOCATION, BID, INS_PID, INS_QTY from "
                 "ORDERS where INVNUMBER = ? order by ORDERINDEX", id);
  rows << t.Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", id);
  rows << t.Rows("select CLIENTID, STATUS, ORDERNUMBER from CLIENTTRANS where OPENTABLEID = ?", id);
  return rows;
}

// The local server keeps running while its database server is killed and started again, so it has
// to connect anew by itself.
TEST_F(SaleImportTest, ADatabaseServerThatStopsFailsTheUploadClearlyAndTheSameFileLaterMakesOneSale) {
  // The fixture's own connection is closed before the database is handed to the separate server.
  CloseOwn();
  const auto server = MoveToPrivateServer();
  // The local server reads its database path from here, so the file has to be written before
  // StartServer().
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  StartServer();
  const QByteArray bytes = File({Sold()});
  // Puts reply and sale number into one text, so a success reads as an empty reply, a bar and the
  // number. An error is caught here, in the thread where it is thrown, and returned as text too.
  auto upload = [&](const QByteArray& file) {
    try {
      const ServerMethodClient client(Endpoint());
      QString ref;
      const QString reply = Proxy(&client).Upload_CSV_Data(Password, "pos", "sale.csv", "WH-Alpha", "pos", file,
                                                           false, {}, {}, UserID, ref);
      return reply + "|" + ref;
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  server->Kill();
  const QString failed = OffThread([&] { return upload(bytes); });
  EXPECT_TRUE(failed.startsWith("error: ")) << failed.toStdString();
  EXPECT_FALSE(failed.contains(testsupport::LoopbackServerPassword())) << "no secret in an answer";
  server->Restart();
  // An empty reply shows that the failed try left no sale behind, as otherwise this upload would
  // be out of date.
  const QString first = OffThread([&] { return upload(bytes); });
  ASSERT_TRUE(first.startsWith("|")) << first.toStdString();
  // The sale is there once: the same file again is out of date for the sale that the first upload made.
  EXPECT_EQ(OffThread([&] { return upload(bytes); }), "Edits not allowed - Inv out of date" + first);
}

// Creates small tables and generators that each fit one step of the search, then compares the key
// given with the generator it should have come from.
TEST_F(SaleImportTest, KeysComeFromEachTablesGeneratorByItsNamingRule) {
  Exec("create table T_COLGEN (COLKEY integer)");
  Exec("create generator GEN_COLKEY");
  Exec("create table T_NEG (NEGKEY integer)");
  Exec("create generator GEN_T_NEG_NEGKEY");
  // One step from -10 gives -9, which is still below zero and cannot be used as a key.
  Exec("set generator GEN_T_NEG_NEGKEY to -10");
  Exec("create generator GEN_NEGKEY");
  // The next key for T_NEG is therefore 42, from the generator named after the key column alone.
  Exec("set generator GEN_NEGKEY to 41");
  Exec("create table T_NOGEN (ID integer)");
  // Used directly, without a server or client, as only the search for the generator is tested.
  TServerMethods1 methods({});
  methods.DataModuleCreate();
  // A step of 0 reads a generator without moving it, so this look does not change the keys that
  // follow.
  auto current = [&](const QString& generator) {
    QSqlQuery q = ExecSql(methods.QueltoDBConnection.Db(), "select gen_id(" + generator + ", 0) from rdb$database");
    return q.next() ? q.value(0).toLongLong() : -2;
  };
  struct RCase {
    const char* table;
    QString generator;  // the generator the key came from; empty: the error
    QString error = {};
  };
  // The first name has 29 characters and fits the limit of 31, so the table's own generator is
  // used. The last two cases have no generator to find and must end in their error texts.
  const QList<RCase> cases{
      {"OPENTABLETEMP", "GEN_OPENTABLETEMP_OPENTABLEID"},
      // "GEN_PRODUCTSSOLDTEMP_PRODUCTSSOLDID" is over 31 characters; any case of the name.
      {"productsSoldTemp", "GEN_PRODUCTSSOLDID"},
      {"T_COLGEN", "GEN_COLKEY"},
      // The table's own generator went below zero: the key column's.
      {"T_NEG", "GEN_NEGKEY"},
      {"T_NOGEN", "", "GEN was not found 'T_NOGEN'"},
      {"NO_SUCH_TABLE", "", "GEN: Table not found: 'NO_SUCH_TABLE'"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.table);
    try {
      const qint64 key = methods.Get_Next_Key(c.table);
      // A key for a case that expects an error is a failure, and the key is shown with it.
      EXPECT_FALSE(c.generator.isEmpty()) << key;
      EXPECT_EQ(key, current(c.generator));
      // A second call moves the same generator by one, so the choice stays the same from call to
      // call.
      EXPECT_EQ(methods.Get_Next_Key(c.table), key + 1);
    } catch (const EDatabaseError& e) {
      // The good cases have an empty error text, so an exception they do not expect fails here as
      // well.
      EXPECT_EQ(e.Message(), c.error);
    }
  }
}

// Checks the count returned and the bytes on disk for sizes around the chunk, and then the three
// ways to fail.
TEST(SaveUploadStream, ReadsTheStreamFromWhereItStandsInChunksAndReplacesTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("up.csv");
  const qint64 chunk = TServerMethods1::kUploadChunk;
  struct RCase {
    qint64 size, from;
  };
  // Around the chunk's size: a stream that ends on a whole chunk has a last, empty one.
  for (const RCase& c : {RCase{0, 0}, RCase{1, 0}, RCase{chunk - 1, 0}, RCase{chunk, 0}, RCase{chunk + 1, 0},
                         RCase{3 * chunk + 7, 0}, RCase{chunk + 10, 5}}) {
    SCOPED_TRACE(c.size);
    QByteArray bytes(c.size, Qt::Uninitialized);
    // A changing pattern instead of one repeated byte, so that bytes moved or repeated inside a
    // chunk would show in the comparison.
    for (qint64 i = 0; i < c.size; ++i) bytes[i] = char(i * 7 + 3);
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    stream.seek(c.from);
    // The count is what was read from the current position on: chunk + 10 bytes read from 5 give
    // chunk + 5.
    EXPECT_EQ(TServerMethods1::Save_Upload_Stream(path, &stream), c.size - c.from);
    // All rounds write to the same path. The last one saves chunk + 5 bytes after a round of 3 *
    // chunk + 7, and matches only if the old file is replaced and not just overwritten at its
    // start.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // A plain true or false check, as printing both byte arrays on a failure would flood the
    // output.
    EXPECT_TRUE(saved.readAll() == bytes.mid(c.from));
  }
  // No stream, one that cannot be read, a file that cannot be made: -1, and no exception.
  EXPECT_EQ(TServerMethods1::Save_Upload_Stream(path, nullptr), -1);
  // This buffer was never opened, so it exists but cannot be read.
  QBuffer closed;
  EXPECT_EQ(TServerMethods1::Save_Upload_Stream(path, &closed), -1);
  QBuffer fine;
  fine.open(QIODevice::ReadOnly);
  // The folders in the path do not exist, and the function does not create them.
  EXPECT_EQ(TServerMethods1::Save_Upload_Stream(dir.filePath("no/such/folder/up.csv"), &fine), -1);
}

}  // namespace
