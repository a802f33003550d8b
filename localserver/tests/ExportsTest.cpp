// The server's exports through real clients of ours on loopback TLS: one sale as the transaction file,
// the open sales, the product list, the master-data package, two clients at once, and the relay of a sale.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "localserver/ServerMainUnit.h"
#include "localserver/tests/LocalServerFixture.h"
#include "platform/Clock.h"
#include "platform/ZipArchive.h"
#include "shared/InstallationSecrets.h"
#include "shared/TransactionCsv.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace localservertest;
using localserver::TServerMethods1;
using Proxy = LocalServerProxyU::TServerMethods1Client;
namespace TC = TransactionCsv;

// The fixed moment the tests measure from. It shows in the golden file as 29/12/2026-10-20-30 on
// the order and payment rows, and sales are placed at 29 and 31 days before it to sit on either
// side of the 30-day limit.
const QDateTime kNow(QDate(2026, 12, 29), QTime(10, 20, 30));

// What one export call gave back. Size starts at -1, a value no stream can have, so a test that
// finds 0 knows the call wrote the size itself.
struct RExport {
  QString Result;
  QByteArray Stream;
  qint64 Size = -1;
};

// Fills the store through the fixture's own connection, then asks the running server for exports.
// Rows have to be in place before the export that should show them; the tests here insert them
// before StartServer.
class ExportTest : public LocalServerTest {
protected:
  // The base set-up goes first, because it makes the store and finds the UserID used below. The
  // fixed clock makes the stamps written by the server predictable, and the user's GUID is the one
  // expected in the User_GUID column of sold lines.
  void SetUp() override {
    LocalServerTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Exec("update USERS set GUID = '{U-1}' where USERID = ?", {UserID});
  }

  // A sale of two sold lines, each voided once with its own reason, for a client; two order lines (one
  // naming a product by id, one an id no product has) and two payments of the same tender and amount.
  void AddSale(int id, const QString& guid, const QDateTime& at, const QString& comment = "closed",
               bool permanent = false) {
    // A sale lives either in the three temporary tables or in the three permanent ones. Voids,
    // client, orders and payments go to the same tables in both cases, so the flag changes just
    // these names.
    const QString head = permanent ? "OPENTABEL" : "OPENTABLETEMP";
    const QString links = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
    const QString sold = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
    // The moment is stored twice: INVDATESTAMP with its time, OPENTABLEDATE as the date alone.
    // COMMENT carries the state of the sale, "open" or "closed", which comes out in the STATUS
    // column and decides whether POS_Table_Open takes the sale.
    Exec("insert into " + head + " (OPENTABLEID, GUID, TABLENUMBER, INVDATESTAMP, OPENTABLEDATE, COMMENT, USERID, "
         "TOTAL, DISCOUNTED, TABLEVAT, TAX1, SERVICECHARGE, LOCATION, PATRON, EDITCOUNTER) "
         "values (?, ?, 'T5', ?, ?, ?, ?, 100, 2.5, 13.04, 0, 0, 'Main', 2, 3)",
         {id, guid, at, at.date(), comment, UserID});
    // Child keys are the sale's id times ten plus the line, so sale 501 owns 5011 and 5012 and
    // sales with different ids don't collide. The comma and the trailing blank in the name are
    // there for the writer: the file shows "Bread. white loaf".
    Exec("insert into " + sold + " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, PROD_GUID, COSTPRICE, DISC, DISCOUNT, "
         "QTYLOCATION) values (?, 7, 'Bread, white loaf ', '{P-7}', 10.25, 0, null, 'Main Store')", {id * 10 + 1});
    // The inch mark makes the writer double a quote inside a quoted value. This line also has a
    // discount, 10 and 'yes', where the first has 0 and null, which the file shows as 0 and no.
    Exec("insert into " + sold + " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, PROD_GUID, COSTPRICE, DISC, DISCOUNT, "
         "QTYLOCATION) values (?, 8, '12\" Pizza', '{P-8}', 30, 10, 'yes', 'Main Store')", {id * 10 + 2});
    Exec("insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL) "
         "values (?, ?, ?, 2, 0, 25.5)", {id * 10 + 1, id, id * 10 + 1});
    // A weighed line with fractions in both quantity and weight. With the first line's 25.5 its
    // 74.5 makes up the sale's total of 100.
    Exec("insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL) "
         "values (?, ?, ?, 1.5, 1.5, 74.5)", {id * 10 + 2, id, id * 10 + 2});
    // Each line's void has its own reason, quantity, write-off and time, five and ten minutes
    // after the sale. A void attached to the wrong line would therefore show in the file.
    Exec("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF, VOIDDATE) "
         "values (?, ?, ?, 'Dropped', 1, 1, ?)", {id * 10 + 1, id, id * 10 + 1, at.addSecs(300)});
    Exec("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY, QUANTITY, WRITEOFF, VOIDDATE) "
         "values (?, ?, ?, 'Wrong item', 0.5, 0, ?)", {id * 10 + 2, id, id * 10 + 2, at.addSecs(600)});
    // The client's key is the sale's id, which gives each sale its own client: sale 501 belongs to
    // {C-501}. It also means that an id can be used once per test.
    Exec("insert into CLIENTDETAILS (CLIENTID, GUID) values (?, ?)", {id, "{C-" + QString::number(id) + "}"});
    Exec("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, ORDERNUMBER) values (?, ?, ?, 'ON-9')",
         {id, id, id});
    // An order line fills columns named for other things: BID comes out under InStock, PID under
    // BAR_CODE, ORDERSENT under STATUS and PRINTLOCATION under VReason. The INS_ values are all
    // set here, so each of those columns is seen with content once.
    Exec("insert into ORDERS (ORDERINDEX, INVNUMBER, DESCRIPTION, TABLENUMBER, QTY, BID, PID, ORDERSENT, "
         "PRINTLOCATION, INS_PID, INS_QTY, INS_ADJ_COST, INS_ADJ_RETAIL, INS_GROUP, INS_M_PNAME, INS_M_CATEGORY, "
         "INS_M_COST, INS_M_LINKEDPROD, INS_M_UNIT, INS_OWNER_PID) values (?, ?, 'Bread, white loaf', 'T5', '2', 3, "
         "7, 'True', 'kitchen', 7, 2, 0, 1.5, '{G-1}', 'Extra cheese', 'Toppings', 0.75, 'yes', 'ea', 8)",
         {id * 10 + 1, id});
    // Leaves the remaining INS_ columns null, to show what they become in the file: 0 for the
    // costs, the patron and the edit counter, empty for the texts. 4242 is an id without a
    // product.
    Exec("insert into ORDERS (ORDERINDEX, INVNUMBER, DESCRIPTION, TABLENUMBER, QTY, BID, PID, ORDERSENT, "
         "PRINTLOCATION, INS_PID, INS_QTY) values (?, ?, 'Pizza', 'T5', '1', 3, 8, 'False', 'bar', 4242, 1)",
         {id * 10 + 2, id});
    // The payments differ in their key alone, and the key isn't exported. Merging equal rows
    // anywhere on the way would lose one of them.
    for (int p = 1; p <= 2; ++p)
      Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (?, ?, 'Cash', 50)",
           {id * 10 + p, id});
  }
  // Sold lines carry their product's name and GUID themselves, so a sale needs no PRODUCT row. One
  // is needed where an order's INS_PID should be turned into a GUID, and for the product list.
  void AddProduct(int id, const QString& guid, const QString& name) {
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID) values (?, ?, ?)", {id, name, guid});
  }

  // Asks for one export as a client would. Without a password argument the store's own is sent.
  // The client is made, used and destroyed on the worker thread, while OffThread keeps the test's
  // thread handling events. An exception from the call comes out of OffThread again, so tests that
  // expect one catch it inside their own lambda.
  RExport Export(const QString& type, const QString& password = {}) {
    return OffThread([&] {
      const ServerMethodClient client(Endpoint());
      RExport e;
      e.Result = Proxy(&client).Export_CSV_Data(password.isEmpty() ? Password : password, type, "WH-Alpha",
                                                e.Stream, e.Size, UserID);
      return e;
    });
  }
  // Names of the plain files left in the profile's temp folder. Tests read it after the call has
  // returned, when the export file should be gone whether the call succeeded or failed.
  QStringList TempFiles() const { return QDir(Home.Path("temp")).entryList(QDir::Files); }
};

// The sale above as every device reads it: the header, one "pos" row per sold line with its own void,
// the two order lines, and the two payments, CR LF, no byte-order mark.
const char* const kGoldenSale =
    "GUID,TABLENUMBER,PRODUCT_NAME,TIMESTAMP,QUANTITY,InStock,BAR_CODE,STATUS,PURPOSE,RETAIL_PRICE,VReason,"
    "VQuantity,VWriteOff,VOIDDATE,Total,Discount,VAT,TAX,ServiceCharge,Location,ItemID,Prod_GUID,CLIENT_GUID,"
    "OrderNumber,Weight,QTYLOCATION,Cost_Price,INS_PID,INS_QTY,INS_ADJ_COST,INS_ADJ_RETAIL,INS_Group,INS_M_PNAME,"
    "INS_M_CATEGORY,INS_M_COST,INS_M_LINKEDPROD,INS_M_UNIT,INS_OWNER_PID,Patron,User_GUID,ProdDisc,ProdHasDisc,"
    "ForceSync,EDITCOUNTER\r\n"
    "{S-501},T5,\"Bread. white loaf\",28/12/2026-09-15-00,2,0,,closed,pos,25.5,Dropped,1,1,28/12/2026-09-20-00,"
    "100,2.5,13.04,0,0,Main,7,{P-7},{C-501},ON-9,0,\"Main Store\",10.25,{P-7},2,0,0,,,,0,,,,2,{U-1},0,no,no,3\r\n"
    "{S-501},T5,\"12\"\" Pizza\",28/12/2026-09-15-00,1.5,0,,closed,pos,74.5,\"Wrong item\",0.5,0,"
    "28/12/2026-09-25-00,100,2.5,13.04,0,0,Main,8,{P-8},{C-501},ON-9,1.5,\"Main Store\",30,{P-8},1.5,0,0,,,,0,,,,2,"
    "{U-1},10,yes,no,3\r\n"
    "{S-501},T5,\"Bread. white loaf\",29/12/2026-10-20-30,2,3,7,True,orders,,kitchen,,,29/12/2026-10-20-30,0,0,0,"
    "0,0,,,,,,0,\"Main Store\",0,{P-7},2,0,1.5,{G-1},\"Extra cheese\",Toppings,0.75,yes,ea,8,0,,0,no,no,0\r\n"
    "{S-501},T5,Pizza,29/12/2026-10-20-30,1,3,8,False,orders,,bar,,,29/12/2026-10-20-30,0,0,0,0,0,,,,,,0,"
    "\"Main Store\",0,4242,1,0,0,,,,,,,,0,,0,no,no,0\r\n"
    "{S-501},,Cash,29/12/2026-10-20-30,,,,,payment,50,,,,29/12/2026-10-20-30,0,0,0,0,0,,,,,,0,\"Main Store\",0,,,"
    "0,0,,,,0,,,,0,,0,no,no,0\r\n"
    "{S-501},,Cash,29/12/2026-10-20-30,,,,,payment,50,,,,29/12/2026-10-20-30,0,0,0,0,0,,,,,,0,\"Main Store\",0,,,"
    "0,0,,,,0,,,,0,,0,no,no,0\r\n";

// Checks the same bytes twice: first as one text against the golden file, then through the reader
// the receiving side uses. The second pass shows that quoting and stamps survive the way back.
TEST_F(ExportTest, OneSaleIsTheGoldenFileAndReadsBackFieldByField) {
  // Product 7 exists so that the order's INS_PID 7 can become {P-7}. Product 8 is left out, and
  // its sold line still shows {P-8}, which comes from the line itself.
  AddProduct(7, "{P-7}", "Bread, white loaf");
  AddSale(501, "{S-501}", QDateTime(QDate(2026, 12, 28), QTime(9, 15)));
  StartServer();
  // The blanks around the reference are deliberate: the sale must be found all the same.
  const RExport e = Export("POS_Table| {S-501} ");
  EXPECT_EQ(e.Result, "");
  EXPECT_EQ(e.Size, e.Stream.size());
  EXPECT_EQ(QString::fromUtf8(e.Stream).toStdString(), std::string(kGoldenSale));
  EXPECT_TRUE(TempFiles().isEmpty()) << "the export file goes once its stream is sent";

  const TC::RTransactionFile read = TC::ReadTransactionText(QString::fromUtf8(e.Stream));
  EXPECT_EQ(read.Header.join(','), TC::HeaderLine());
  // Two sold lines, two orders and two payments. The check stops the test here if rows are
  // missing, since the lines below index into them directly.
  ASSERT_EQ(read.Rows.size(), 6);
  QStringList purposes;
  for (const QStringList& row : read.Rows) {
    ASSERT_EQ(row.size(), TC::kColumnCount);
    EXPECT_EQ(row[TC::GUID], "{S-501}");
    purposes << row[TC::PURPOSE];
  }
  EXPECT_EQ(purposes, QStringList({"pos", "pos", "orders", "orders", "payment", "payment"}));
  const QStringList& pizza = read.Rows[1];
  EXPECT_EQ(pizza[TC::PRODUCT_NAME], "12\" Pizza");
  EXPECT_EQ(pizza[TC::VReason], "Wrong item");
  // The sale is at 09:15 and its second void 600 seconds later, so the stamp 28/12/2026-09-25-00
  // must read back as 09:25.
  EXPECT_EQ(TC::ParseTimeStamp(pizza[TC::VOIDDATE]), QDateTime(QDate(2026, 12, 28), QTime(9, 25)));
  EXPECT_EQ(platform::Currency::FromString(pizza[TC::RETAIL_PRICE]), platform::Currency::FromString(u"74.5"));
  EXPECT_EQ(pizza[TC::QTYLOCATION], "Main Store");
  // The comma inside the name was written as a dot, so reading back doesn't restore the stored
  // name.
  EXPECT_EQ(read.Rows[0][TC::PRODUCT_NAME], "Bread. white loaf");
  EXPECT_EQ(read.Rows[0][TC::VReason], "Dropped");
  EXPECT_EQ(read.Rows[2][TC::INS_PID], "{P-7}") << "an order's product id travels as the product's GUID";
  EXPECT_EQ(read.Rows[3][TC::INS_PID], "4242") << "an id no product has stays";
  EXPECT_EQ(read.Rows[4], read.Rows[5]) << "two equal payments are two rows";
}

TEST_F(ExportTest, ALineWithoutAVoidCarriesTheDateTimeZeroAndAPermanentSaleIsFoundToo) {
  // Twenty-nine days old is one day inside the limit, and the sale is in the permanent tables, so
  // both the age check and the choice of tables are exercised.
  AddSale(502, "{S-502}", kNow.addDays(-29), "closed", true);
  // With no void left, a sold line still needs something in VOIDDATE. It gets the zero date,
  // 30/12/1899, while the reason stays empty.
  Exec("delete from VOIDTABLE");
  StartServer();
  const RExport e = Export("POS_Table|{S-502}");
  ASSERT_EQ(e.Result, "");
  const TC::RTransactionFile read = TC::ReadTransactionText(QString::fromUtf8(e.Stream));
  // Two rows are enough here, because the sold lines come first in the file and the loop reads no
  // further.
  ASSERT_GE(read.Rows.size(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(read.Rows[i][TC::PURPOSE], "pos");
    EXPECT_EQ(read.Rows[i][TC::VOIDDATE], "30/12/1899-00-00-00");
    EXPECT_EQ(read.Rows[i][TC::VReason], "");
  }
}

// One request that should yield no data: the name becomes the test's suffix, the type is sent
// exactly as it stands, and the result is the answer expected.
struct RNothing {
  const char* name;
  const char* type;
  QString result;
};

// GoogleTest finds this by argument type and prints the case's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const RNothing& c, std::ostream* os) { *os << c.name; }

class NothingCases : public ExportTest, public ::testing::WithParamInterface<RNothing> {};

TEST_P(NothingCases, AnswerWithoutStreamOrFile) {
  // Older than 30 days; the open sales are all closed.
  AddSale(503, "{S-503}", kNow.addDays(-31), "closed", true);
  // Closed yesterday, so age can't be why a case finds nothing. POS_Table_Open passes it over
  // because it is closed, and "pos_table|{S-504}" names a sale that exists, which leaves the
  // lower-case type as the reason for refusal.
  AddSale(504, "{S-504}", kNow.addDays(-1), "closed");
  StartServer();
  const RExport e = Export(GetParam().type);
  EXPECT_EQ(e.Result, GetParam().result);
  EXPECT_TRUE(e.Stream.isEmpty());
  // RExport starts at -1, so 0 here means the server set the size although it sent nothing.
  EXPECT_EQ(e.Size, 0);
  EXPECT_TRUE(TempFiles().isEmpty()) << TempFiles().join(", ").toStdString();
}

// An empty catalogue answers with an empty result, the same as a successful export. A caller
// therefore can't take an empty result as proof that data came; the size or the stream tells the
// two apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, NothingCases,
    ::testing::Values(RNothing{"SaleOlderThan30Days", "POS_Table|{S-503}", "No data found"},
                      RNothing{"NoReference", "POS_Table", "No data found"},
                      RNothing{"UnknownSale", "POS_Table|{S-999}", "No data found"},
                      RNothing{"NoOpenSale", "POS_Table_Open", "No data found"},
                      RNothing{"EmptyCatalogue", "Stock_Local", ""},
                      RNothing{"UnknownType", "Stock_Remote", "Unknown export type"},
                      RNothing{"TypeIsExact", "pos_table|{S-504}", "Unknown export type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, AWrongPasswordIsRefusedBeforeAnythingIsRead) {
  AddSale(505, "{S-505}", kNow.addDays(-1));
  StartServer();
  // The sale exists and is recent, so the password is the one thing wrong with the request. The
  // refusal comes back as the result text, not as an exception.
  const RExport e = Export("POS_Table|{S-505}", Password + "x");
  EXPECT_EQ(e.Result, "Client connecting with wrong password");
  EXPECT_TRUE(e.Stream.isEmpty());
}

TEST_F(ExportTest, TheOpenSalesAreOneFileOfTheirLinesOnlyInGuidOrder) {
  // Inserted with {S-B} under the lower id, so a file in key order would start with the wrong
  // sale. {S-C} is closed and has to stay out.
  AddSale(506, "{S-B}", kNow.addDays(-1), "open");
  AddSale(507, "{S-A}", kNow.addDays(-2), "open");
  AddSale(508, "{S-C}", kNow.addDays(-2), "closed");
  StartServer();
  const RExport e = Export("POS_Table_Open");
  ASSERT_EQ(e.Result, "");
  const TC::RTransactionFile read = TC::ReadTransactionText(QString::fromUtf8(e.Stream));
  QStringList sales;
  for (const QStringList& row : read.Rows) {
    // AddSale also stored orders and payments for these sales. The file of open sales carries just
    // the sold lines, two per sale, hence four rows below.
    EXPECT_EQ(row[TC::PURPOSE], "pos");
    sales << row[TC::GUID];
  }
  EXPECT_EQ(sales, QStringList({"{S-A}", "{S-A}", "{S-B}", "{S-B}"}));
}

TEST_F(ExportTest, AValueOverItsWidthFailsTheExportClearlyAndLeavesNoFile) {
  AddSale(509, "{S-509}", kNow.addDays(-1));
  // 5091 is the first sold line of sale 509. The store accepts 130 characters, but the transaction
  // file's PRODUCT_NAME column doesn't, so the failure arises while the export is being made.
  Exec("update PRODUCTSSOLDTEMP set PRODUCTNAME = ? where PRODUCTSSOLDID = 5091", {QString(130, u'n')});
  StartServer();
  // Unlike a refusal, this failure reaches the client as a ServerMethodError. It is caught on the
  // worker thread and turned into text; a call that went through gives an empty text, which fails
  // the check for the column's name.
  const QString failure = OffThread([&] {
    try {
      const ServerMethodClient client(Endpoint());
      QByteArray stream;
      qint64 size = 0;
      Proxy(&client).Export_CSV_Data(Password, "POS_Table|{S-509}", "WH-Alpha", stream, size, UserID);
      return QString();
    } catch (const ServerMethodError& e) {
      return e.Detail();
    }
  });
  EXPECT_TRUE(failure.contains("PRODUCT_NAME")) << failure.toStdString();
  EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ExportTest, TheProductListHasItsColumnsItsLookUpsAndOneLinePerProduct) {
  // Three levels, each pointing to its parent through SUBID: Bread under Bakery under Food. The
  // product stores just the text 'Bread', from which the list must climb to fill group, category
  // and sub-category.
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE) values (1, 'Food', 1)");
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID) values (2, 'Bakery', 2, 1)");
  Exec("insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP) values (3, 'Bread', 3, 2, 1)");
  Exec("insert into MAKER (MAKERID, PRODUCER) values (4, 'Mill; Sons')");
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (5, 'Flour Co')");
  // The comma in the name and the line break in the description would both break a file that is
  // split on commas and line ends. They are here to see them replaced.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, MAKERID, COSTPRICE, RETAILPRICE, "
       "QUANTITY, PERBARCODE, BOM, GUID) values (11, 'Rye, dark', ?, 'Bread', 4, 10.5, 19.99, 3.456, true, 'YES', "
       "'{P-11}')", {QString("two\r\nlines")});
  // 'Nowhere' matches no category, so there is nothing to climb: the text itself becomes the
  // category and the group falls back to MAIN.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, GUID) values (12, 'Loose', 'Nowhere', '{P-12}')");
  // The higher key is inserted first. BAR_CODE must show 600111, the code with key 21, so the
  // order of insertion doesn't decide.
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (22, 11, 'Bar C', '600222')");
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (21, 11, 'Bar C', '600111')");
  Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (23, 11, 'Stock C', 'RYE-1')");
  Exec("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (31, 11, 5)");
  Exec("insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (41, 11, 'Keep dry')");
  Exec("insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (51, 11, 'Shelf 2', 4)");
  StartServer();
  const RExport e = Export("POS_Local");
  ASSERT_EQ(e.Result, "");
  ASSERT_TRUE(e.Stream.startsWith("\xEF\xBB\xBF")) << "the product list carries a byte-order mark";
  EXPECT_EQ(e.Size, e.Stream.size());
  // The byte-order mark takes three bytes in UTF-8 and is cut off before decoding; otherwise it
  // would stick to the first column's name.
  const QStringList lines = QString::fromUtf8(e.Stream.mid(3)).split("\r\n");
  ASSERT_EQ(lines.size(), 4) << "header, two products, the last line's end";
  EXPECT_EQ(lines[3], "");
  const QStringList header = lines[0].split(',');
  ASSERT_EQ(header.size(), 54);
  EXPECT_EQ(header.first(), "PRODUCT_NAME");
  EXPECT_EQ(header.last(), "ATT_4");
  QMap<QString, QString> rye, loose;
  // A plain split is enough because the list replaces separators inside values instead of quoting
  // them. A comma that slipped through would make a 55th value and fail the count.
  const QStringList ryeValues = lines[1].split(','), looseValues = lines[2].split(',');
  ASSERT_EQ(ryeValues.size(), 54) << lines[1].toStdString();
  ASSERT_EQ(looseValues.size(), 54);
  // Pairs each value with its column name, so the checks below don't depend on positions.
  for (int i = 0; i < 54; ++i) {
    rye[header[i]] = ryeValues[i];
    loose[header[i]] = looseValues[i];
  }
  // The comma became a blank and the blank after it stayed, hence two. The semicolon in 'Mill;
  // Sons' is treated the same way.
  EXPECT_EQ(rye["PRODUCT_NAME"], "Rye  dark");
  EXPECT_EQ(rye["INV_DESCRIPTION"], "two\\nlines") << "a line break is written as backslash-n";
  EXPECT_EQ(rye["COST_PRICE"], "10.5");
  EXPECT_EQ(rye["RETAIL_PRICE"], "19.99");
  // 3.456 is rounded to two places, not cut off.
  EXPECT_EQ(rye["QUANTITY"], "3.46");
  EXPECT_EQ(rye["BAR_CODE"], "600111") << "the first code of its kind";
  EXPECT_EQ(rye["STOCK_CODE"], "RYE-1");
  EXPECT_EQ(rye["PART_NUMBER"], "");
  EXPECT_EQ(rye["PRODUCT_GROUP"], "Food");
  EXPECT_EQ(rye["PRODUCT_CATEGORY"], "Bakery");
  EXPECT_EQ(rye["PRODUCT_SUB_CATEGORY"], "Bread");
  EXPECT_EQ(rye["PRODUCT_MAKE"], "Mill  Sons");
  EXPECT_EQ(rye["SUPPLIER"], "Flour Co");
  EXPECT_EQ(rye["QTY_UPDATE_SKIP"], "yes");
  EXPECT_EQ(rye["NEW_PRODUCT_NAME"], " ");
  EXPECT_EQ(rye["BOM"], "yes");
  EXPECT_EQ(rye["NOTE"], "Keep dry");
  EXPECT_EQ(rye["PERBARCODE"], "yes");
  EXPECT_EQ(rye["LOCATION_1"], "Shelf 2");
  EXPECT_EQ(rye["LOC_QTY_1"], "4");
  EXPECT_EQ(rye["SYSTEMID"], "{P-11}");
  EXPECT_EQ(rye["UPDATE_IMAGE_SKIP"], "no");
  EXPECT_EQ(loose["PRODUCT_GROUP"], "MAIN");
  EXPECT_EQ(loose["PRODUCT_CATEGORY"], "Nowhere");
  EXPECT_EQ(loose["PERBARCODE"], "no");
  EXPECT_EQ(loose["SUPPLIER"], "");
  EXPECT_TRUE(TempFiles().isEmpty());
}

// Every value of a product as the list writes it: money exactly without trailing zeros (negative, beyond
// a double's usual text, below a cent), the quantity to two places, single-precision figures, whole
// numbers, a false flag, empty and missing texts, and the first location and note by key.
TEST_F(ExportTest, EveryColumnOfAProductIsWrittenAsTheStoreHoldsIt) {
  // Names its columns in full, since the expected line below follows from these values. Money runs
  // from -3.25 through 1234567.891 down to 0.0001; 'Drinks' has no category row, and ATT_4 isn't
  // set at all.
  Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, UNIT, SELPERKILOGRAM, CONSIGNMENT, VATINC, "
       "COSTPRICE, RETAILPRICE, WHOLESALE, OTHER, QUANTITY, QLOWWARNING, QLOWINDICATOR, MAXDISCOUNT, MINMARKUP, "
       "CATEGORIE, BOM, PERBARCODE, GUID, OTHER2, CASESIZE, MIN_QTY, MAX_QTY, ORDER_QTY, MIN_AMOUNT, MAX_AMOUNT, "
       "SELLBY_DAYS, USEBY_DAYS, BRAND, FLAVOUR, ATT_1, ATT_2, ATT_3) values (21, 'Tea; green', 'Loose leaf', 'kg', "
       "'yes', 'no', 'yes', -3.25, 1234567.891, 0, 0.0001, -2.5, 'yes', 1.5, 12.25, -0.5, 'Drinks', 'NO', false, "
       "'{P-21}', 99.99, 24, 0.25, 100, 3, -0.01, 50, 0, 365, 'Leaf & Co', 'Mint', 'a', '', 'b')");
  // Key 62 goes in before 61, and note 72 before 71. The list must take 'Front' with 2.5 and
  // 'First', the lowest keys, not the rows stored first.
  Exec("insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (62, 21, 'Back', 7)");
  Exec("insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (61, 21, 'Front', 2.5)");
  Exec("insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (72, 21, 'Second')");
  Exec("insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (71, 21, 'First')");
  StartServer();
  const RExport e = Export("POS_Local");
  ASSERT_EQ(e.Result, "");
  const QStringList lines = QString::fromUtf8(e.Stream.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // Compares the whole line, so a value in a neighbouring column shows as well. The final comma
  // belongs to ATT_4, which is empty; ATT_2, stored as an empty text, looks the same between 'a'
  // and 'b'.
  EXPECT_EQ(lines[1].toStdString(),
            "Tea  green,Loose leaf,kg,yes,no,yes,-3.25,1234567.891,0,0.0001,,-2.5,,yes,1.5,12.25,-0.5,,,,,MAIN,Drinks,"
            ",,,yes, ,no,First,no,Front,2.5,{P-21},99.99,24,0.25,100,3,-0.01,50,0,365,no,,Leaf & Co,,,,Mint,a,,b,");
}

// The product list of a catalogue larger than the batches it is read and built in: every product once,
// each with its own codes, supplier, note and location, none with a neighbour's.
TEST_F(ExportTest, EveryProductOfALargerCatalogueCarriesItsOwnLookUps) {
  const int kCount = 700;
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'Supplier 1')");
  Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'Supplier 2')");
  // One block on the database side makes all the rows. Each value follows from the product's
  // number with a different period, so a look-up from a neighbour shows. Product 15, for instance,
  // has quantity 6, no supplier, 'Note 15' and 1 in 'Bin 15'; product 7 has quantity 7, 'Supplier
  // 1', no note and 0 in 'Bin 7'.
  Exec(R"SQL(execute block (n integer = ?) as
declare i integer = 1;
begin
  while (i <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY) values (:i, 'P' || :i, '{P-' || :i || '}', mod(:i, 9));
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (10 * :i, :i, 'Bar C', 'B' || :i);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (10 * :i + 1, :i, 'Stock C', 'S' || :i);
    if (mod(i, 3) > 0) then
      insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (:i, :i, mod(:i, 3));
    if (mod(i, 5) = 0) then
      insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (:i, :i, 'Note ' || :i);
    insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (:i, :i, 'Bin ' || :i, mod(:i, 7));
    i = i + 1;
  end
end)SQL",
       {kCount});
  StartServer();
  const RExport e = Export("Stock_Local");
  ASSERT_EQ(e.Result, "");
  const QStringList lines = QString::fromUtf8(e.Stream.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), kCount + 1);
  const QStringList header = lines[0].split(',');
  // Finds a value by its column's name. The index is used as found, so the name has to be one the
  // header holds.
  const auto at = [&header](const QStringList& values, const char* column) { return values[header.indexOf(column)]; };
  QSet<int> seen;
  for (int l = 1; l < lines.size(); ++l) {
    const QStringList values = lines[l].split(',');
    ASSERT_EQ(values.size(), 54) << lines[l].toStdString();
    // The number behind the 'P' of the name gives the product back, and everything expected of the
    // line is worked out from it. The order of the lines therefore doesn't matter.
    const int id = at(values, "PRODUCT_NAME").mid(1).toInt();
    SCOPED_TRACE(id);
    EXPECT_FALSE(seen.contains(id));
    seen.insert(id);
    const QString n = QString::number(id);
    EXPECT_EQ(at(values, "SYSTEMID"), "{P-" + n + "}");
    EXPECT_EQ(at(values, "QUANTITY"), QString::number(id % 9));
    EXPECT_EQ(at(values, "BAR_CODE"), "B" + n);
    EXPECT_EQ(at(values, "STOCK_CODE"), "S" + n);
    EXPECT_EQ(at(values, "SUPPLIER"), id % 3 ? "Supplier " + QString::number(id % 3) : QString());
    EXPECT_EQ(at(values, "NOTE"), id % 5 ? QString() : "Note " + n);
    EXPECT_EQ(at(values, "LOCATION_1"), "Bin " + n);
    EXPECT_EQ(at(values, "LOC_QTY_1"), QString::number(id % 7));
  }
  // With no id seen twice, as many distinct ids as products means that each product came exactly
  // once.
  EXPECT_EQ(seen.size(), kCount);
}

// Each item code goes to the column of its kind, the lowest key of a kind first; a kind is read as the
// store compares it (trailing blanks do not count), and a kind the list has no column for is left out.
TEST_F(ExportTest, ItemCodesGoToTheColumnOfTheirKind) {
  AddProduct(11, "{P-11}", "Rye");
  // Keys are out of order on purpose. 'Stock C' has 7 before 6, and 'Bar C' has 5 before 3, so
  // RYE-0 and 600999 must win although they are stored later.
  const struct {
    int Key;
    const char* Type;
    const char* Code;
  } codes[] = {
      {5, "Bar C  ", "600111"}, {4, "Other", "X-1"},   {7, "Stock C", "RYE-1"}, {6, "Stock C", "RYE-0"},
      {8, "Part N", "PN-9"},    {9, "Cost C", "CC-3"}, {3, "Bar C", "600999"},
  };
  for (const auto& c : codes)
    Exec("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, 11, ?, ?)",
         {c.Key, QString(c.Type), QString(c.Code)});
  StartServer();
  const RExport e = Export("POS_Local");
  ASSERT_EQ(e.Result, "");
  const QStringList lines = QString::fromUtf8(e.Stream.mid(3)).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  const QStringList header = lines[0].split(','), values = lines[1].split(',');
  ASSERT_EQ(values.size(), 54);
  const struct {
    const char* Column;
    const char* Code;
  } expected[] = {{"BAR_CODE", "600999"}, {"STOCK_CODE", "RYE-0"}, {"PART_NUMBER", "PN-9"}, {"COST_CODE", "CC-3"}};
  for (const auto& x : expected) EXPECT_EQ(values[header.indexOf(x.Column)], x.Code) << x.Column;
  EXPECT_FALSE(lines[1].contains("X-1")) << "a kind without a column";
}

// A row that fails while the list is still being read and built: the export fails with the store's
// message instead of waiting for ever, and the list reads whole once the row is mended.
TEST_F(ExportTest, AProductRowThatFailsMidwayFailsTheListAndTheNextListIsWhole) {
  Exec(R"SQL(execute block as
declare i integer = 1;
begin
  while (i <= 900) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, QUANTITY) values (:i, 'P' || :i, '{P-' || :i || '}', 1);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Bar C', 'B' || :i);
    i = i + 1;
  end
end)SQL");
  // Beyond what the list's quantity column holds: the store fails that row as it hands it over.
  Exec("update PRODUCT set QUANTITY = 1e30 where PRODUCTID = 600");
  // The export is called directly on the methods object, with no client between. The store's own
  // EDatabaseError therefore arrives here instead of the ServerMethodError a client would see. The
  // connection and the transaction that the server would otherwise provide are opened by hand
  // first.
  TServerMethods1 methods{localserver::TLogSink()};
  methods.QueltoDBConnection.Database = DbPath;
  methods.QueltoDBConnection.Open();
  methods.MainTransaction.StartTransaction();
  const QString file = Home.Path("temp") + "/products.csv";
  try {
    methods.ExportProducts(file);
    // Reached just when no exception came. It marks the test as failed but lets it go on to the
    // second list.
    ADD_FAILURE() << "the list was written over a failed row";
  } catch (const EDatabaseError& e) {
    EXPECT_TRUE(e.Message().contains("overflow", Qt::CaseInsensitive)) << e.Message().toStdString();
  }
  methods.MainTransaction.Commit();
  Exec("update PRODUCT set QUANTITY = 2 where PRODUCTID = 600");
  // Begun after the mended row is committed, so the second list reads quantity 2 for product 600.
  // It uses the same methods object and file name, which shows that the failed run left neither
  // unusable.
  methods.MainTransaction.StartTransaction();
  ASSERT_TRUE(methods.ExportProducts(file));
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(written.readAll().mid(3)).split("\r\n", Qt::SkipEmptyParts);
  // The header and 900 products. Remains of the first attempt in the file would change the count.
  EXPECT_EQ(lines.size(), 901);
  // Looks for one line that has product 600's name, its mended quantity 2 as a whole value and its
  // own code B600, in that order.
  EXPECT_EQ(lines.filter(QRegularExpression("^P600,(.*,)?2,(.*,)?B600,")).size(), 1);
}

TEST_F(ExportTest, TwoClientsExportingAtOnceEachReceiveTheirOwnSale) {
  AddSale(510, "{S-510}", kNow.addDays(-1));
  AddSale(511, "{S-511}", kNow.addDays(-1));
  StartServer();
  std::atomic<int> inside{0};
  // Set after StartServer, which creates the container. The observer holds each call back until
  // the other has arrived, so the two exports really overlap.
  Container->SetCallObserver([&](TServerMethods1&, const ServerMethodCall&) {
    // Both are past their check before either writes its file, in the same second.
    ++inside;
    // Waits at most 1000 times 10 ms, about ten seconds, so a second call that fails to arrive
    // lets the test end with a result instead of hanging.
    for (int i = 0; i < 1000 && inside < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  // Puts the result text in front of the stream. On success the result is empty and the text
  // starts with "GUID,"; a refusal would stand at the front and appear in the failure message.
  const auto one = [this](const QString& guid) {
    const ServerMethodClient client(Endpoint());
    QByteArray stream;
    qint64 size = 0;
    const QString result = Proxy(&client).Export_CSV_Data(Password, "POS_Table|" + guid, "WH-Alpha", stream, size, UserID);
    return result + QString::fromUtf8(stream);
  };
  // Two threads start from the worker thread, each with its own client, while the test's thread
  // goes on handling events. get() waits for both and passes on an exception from either.
  const auto both = OffThread([&] {
    auto a = std::async(std::launch::async, one, QString("{S-510}"));
    auto b = std::async(std::launch::async, one, QString("{S-511}"));
    return std::make_pair(a.get(), b.get());
  });
  // Pairs each client's text with the other sale's GUID, which must not occur in it. Six rows then
  // show that its own sale is complete.
  for (const auto& [mine, other] : {std::pair{both.first, QString("{S-511}")}, std::pair{both.second, QString("{S-510}")}}) {
    EXPECT_TRUE(mine.startsWith("GUID,")) << mine.left(200).toStdString();
    EXPECT_FALSE(mine.contains(other));
    EXPECT_EQ(TC::ReadTransactionText(mine).Rows.size(), 6);
  }
  EXPECT_TRUE(TempFiles().isEmpty());
}

TEST_F(ExportTest, TwoMasterDataExportsAtOnceRunOneAfterTheOtherAndLeaveTheSecretsBehind) {
  // Known values are put in beforehand, so their absence from the package means something.
  Exec("update USERS set USERKEY = 'secret-key', ACCESSCODE = '4321' where USERID = ?", {UserID});
  StartServer();
  const auto one = [this] {
    const ServerMethodClient client(Endpoint());
    QString message;
    QByteArray stream;
    qint64 size = 0;
    const bool done = Proxy(&client).SyncExportData(message, Password, "WH-Alpha", UserID, stream, size);
    return std::make_tuple(done, message, stream);
  };
  const auto both = OffThread([&] {
    auto a = std::async(std::launch::async, one);
    auto b = std::async(std::launch::async, one);
    return std::make_pair(a.get(), b.get());
  });
  for (const auto& [done, message, stream] : {both.first, both.second}) {
    EXPECT_TRUE(done) << message.toStdString();
    EXPECT_EQ(message, "");
    const QString path = Home.Path("package.zip");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(stream);
    out.close();
    const platform::ZipReader zip(path);
    const QList<platform::ZipEntry> entries = zip.Entries();
    // Counts the tables in each package. Had the two runs shared their working files, one package
    // could be short.
    ASSERT_EQ(entries.size(), 20) << "every table whole: neither export took the other's files";
    for (const platform::ZipEntry& entry : entries) {
      QBuffer text;
      text.open(QIODevice::WriteOnly);
      // Extraction comes before the filter on the name, so it runs for each table in the package;
      // the search for secrets is confined to USERS.txt.
      zip.Extract(entry, text, 64 << 20);
      if (entry.Name != "USERS.txt") continue;
      // Shows first that the table has content, because the checks for absence below would also
      // pass on an empty text. The column's name is searched in upper case to catch any spelling
      // of it.
      EXPECT_TRUE(text.data().contains("INSERT INTO USERS"));
      EXPECT_FALSE(text.data().contains("secret-key"));
      EXPECT_FALSE(text.data().contains("4321"));
      EXPECT_FALSE(text.data().toUpper().contains("USERKEY"));
    }
  }
  const QStringList logged = Log();
  // Counts log lines equal to this text: one for each export.
  EXPECT_EQ(logged.count("Sync completed successfully"), 2) << logged.join("\n").toStdString();
  EXPECT_TRUE(QDir(Home.Path("dataImport")).entryList(QDir::Files).isEmpty()) << "the packages went with their streams";
}

TEST_F(ExportTest, AMasterDataExportWithAnUnknownUserIsRefused) {
  StartServer();
  // Password and warehouse are right and the user alone is unknown, so the message must be about
  // the user. The refusal is a false return with a text, not an exception.
  const auto refused = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    QString message;
    QByteArray stream;
    qint64 size = 0;
    const bool done = Proxy(&client).SyncExportData(message, Password, "WH-Alpha", 987654, stream, size);
    return std::make_pair(done, message);
  });
  EXPECT_FALSE(refused.first);
  EXPECT_EQ(refused.second, "User was not found");
}

TEST_F(ExportTest, ADatabaseServerThatStopsFailsTheExportClearlyAndAfterItsRestartTheSaleComes) {
  AddSale(514, "{S-514}", kNow.addDays(-1));
  // The sale has to be stored before this. A later Exec would open the test's own connection to
  // the file again, which must be free for the database server.
  CloseOwn();
  const auto server = MoveToPrivateServer();
  // Written before StartServer so that the local server reaches the store through the private
  // database server and not by the plain path from the set-up.
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  StartServer();
  // Folds the possible outcomes into one text: the number of rows, the server's refusal, or
  // "error: " and the detail. The same call can then be compared before, during and after the
  // outage, with a fresh client each time.
  const auto call = [this] {
    try {
      const ServerMethodClient client(Endpoint());
      QByteArray stream;
      qint64 size = 0;
      const QString result =
          Proxy(&client).Export_CSV_Data(Password, "POS_Table|{S-514}", "WH-Alpha", stream, size, UserID);
      return result.isEmpty() ? QString::number(TC::ReadTransactionText(QString::fromUtf8(stream)).Rows.size()) : result;
    } catch (const ServerMethodError& e) {
      return "error: " + e.Detail();
    }
  };
  // Shows that the way through the private server works, so the failure after Kill can be put down
  // to the outage.
  EXPECT_EQ(OffThread(call), "6");
  server->Kill();
  const QString failed = OffThread(call);
  EXPECT_TRUE(failed.startsWith("error: ")) << failed.toStdString();
  EXPECT_FALSE(failed.contains(testsupport::LoopbackServerPassword())) << "no secret in an answer";
  EXPECT_TRUE(TempFiles().isEmpty());
  server->Restart();
  // The local server itself isn't restarted: it must find its way back to the database on the next
  // call.
  EXPECT_EQ(OffThread(call), "6");
}

TEST_F(ExportTest, AnExtractFileOutsideTheTempFolderIsRefused) {
  AddSale(512, "{S-512}", kNow.addDays(-1));
  StartServer();
  // One target is an absolute path to a file that exists, the other a relative path that climbs
  // out of the folder. Both answers that aren't an exception, "written" and "false", fail the
  // check for "temp folder".
  for (const QString& target : {Home.Path("files/setup.ini"), QString("../files/evil.csv")}) {
    const QString failure = OffThread([&] {
      try {
        const ServerMethodClient client(Endpoint());
        return Proxy(&client).Extract_POS_Transaction(target, "{S-512}") ? QString("written") : QString("false");
      } catch (const ServerMethodError& e) {
        return e.Detail();
      }
    });
    EXPECT_TRUE(failure.contains("temp folder")) << failure.toStdString();
  }
  // The refusal must come before the target is opened for writing: the existing file keeps its
  // content, and the new one isn't created.
  EXPECT_TRUE(Home.ReadFile("files/setup.ini").contains("[StartUp]"));
  EXPECT_FALSE(QFile::exists(Home.Path("files/evil.csv")));
  // The counterpart: a bare name is taken as relative to the temp folder and written there. Unlike
  // Export_CSV_Data, this call leaves its file in place.
  const bool written = OffThread([&] {
    const ServerMethodClient client(Endpoint());
    return Proxy(&client).Extract_POS_Transaction("mine.csv", "{S-512}");
  });
  EXPECT_TRUE(written);
  EXPECT_TRUE(Home.ReadFile("temp/mine.csv").startsWith("GUID,"));
}

TEST_F(ExportTest, UploadPosTranRelaysTheSaleToTheCloudAndASecondPressInFlightSendsNothing) {
  // The cloud link keeps its own time.
  platform::Clock::Reset();
  // Dated from the running clock, not from kNow, as the sale's age is now measured against real
  // time.
  AddSale(513, "{S-513}", platform::Clock::Now().addDays(-1));
  MakeInstallationSecrets();
  testsupport::TestCertificates certificates;
  auto cloud = testsupport::FakeCloudPeer(certificates);
  // The answer is held back for 1.5 seconds, which keeps the first sending in flight while the
  // second press comes.
  cloud->SetScript("SyncWithWarehouse_V2", {.Reply = QJsonArray{"online", "0;Sale S-513 received"}, .DelayMs = 1500});
  // Replaces the settings file from the set-up as a whole, so the local server's port has to be
  // written again beside the cloud's address and certificate.
  Home.WriteFile("files/Settings.ini", QString("[Server]\nip=localhost\nport=%1\ncafile=%2\n[LocalServer]\nPort=%3\n")
                                           .arg(cloud->Port())
                                           .arg(certificates.CaFile())
                                           .arg(Port));
  // Uses the program's main form in place of StartServer. The secrets, the cloud's script and the
  // settings are all prepared before FormCreate runs.
  localserver::TServerMainform form;
  form.FormCreate();
  form.Edit1->setText("{S-513}");
  // The two presses follow each other with no waiting between them, so the second meets a sending
  // that isn't finished. It is answered in the memo at once.
  form.Button5->click();
  form.Button5->click();
  EXPECT_TRUE(form.infoMemo->toPlainText().contains("was not sent")) << form.infoMemo->toPlainText().toStdString();
  // Fifteen seconds leave ample room over the 1.5-second delay. The calls are counted after this,
  // when the first sending has been answered.
  ASSERT_TRUE(testsupport::WaitFor([&] { return form.infoMemo->toPlainText().contains("Sale S-513 received"); }, 15000));
  const auto calls = cloud->CallsOf("SyncWithWarehouse_V2");
  ASSERT_EQ(calls.size(), 1);
  // The arguments as the cloud received them: position 3 holds the kind of message, 6 the sale's
  // GUID and 7 the transaction file in Base64. Decoded, it must be the same six-row file a direct
  // export gives.
  const QJsonArray& sent = calls[0].Sent;
  EXPECT_EQ(sent[3].toString(), "pos tran");
  EXPECT_EQ(sent[6].toString(), "{S-513}");
  const QByteArray file = QByteArray::fromBase64(sent[7].toString().toLatin1());
  const TC::RTransactionFile read = TC::ReadTransactionText(QString::fromUtf8(file));
  ASSERT_EQ(read.Rows.size(), 6);
  EXPECT_EQ(read.Rows[0][TC::GUID], "{S-513}");
  EXPECT_TRUE(form.infoMemo->toPlainText().contains("Send: T-{S-513}"));
}

}  // namespace
