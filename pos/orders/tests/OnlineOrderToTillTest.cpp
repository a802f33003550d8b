// Online orders made open till sales: the order's products read from both reply formats, the transaction
// file byte for byte, and on a real store against a fake local server (also through the loopback
// server) the upload, the log rows, and the last order number that stops at the first order not handled.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "pos/orders/OnlineOrderToTill.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/LocalServerProxyU.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/StoreDb.h"

using namespace tillorder;

namespace {

// ---- Reading the order ----

QString JsonList(const QString& orders, int total) {
  // The stated total is separate from the orders so that a case can state fewer than it lists. The
  // orders are put in last, so a percent sign in them is not taken for a place marker.
  return QString(R"({"total_orders": %1, "orders": [%2]})").arg(total).arg(orders);
}
// Prices, quantities and item codes come both as text and as numbers, and the first item's texts
// have spaces around them, since the reader has to take either form and trim.
const QString kJsonOrder = R"({"order_id": "1001", "store_url": "shop.example", "items": [
    {"name": " Burger ", "total": "12.5", "quantity": 1.5, "itemcode": " B1 "},
    {"name": "Chips", "total": 3, "quantity": "2", "itemcode": 77}]})";
// The second order opens with an items block, which must be passed over as the first child, and
// its order_id follows that block. The second product's price is no number and has to read as 0
// without losing the product.
const QString kXml = R"(<?xml version="1.0"?><orders><total_records>2</total_records>
<order><id>x</id><order_id>O000900</order_id><items><product_name>skipped: the first child</product_name></items></order>
<order><items><product_name>first child</product_name></items><order_id>O000901</order_id>
<items><is_product_cancelled>0</is_product_cancelled><product_name> Soup </product_name><product_price>4.25</product_price><product_quantity>3</product_quantity><selprod_sku>S-1</selprod_sku></items>
<items><is_product_cancelled>1</is_product_cancelled><product_name>Bread</product_name><product_price>x</product_price><product_quantity>1</product_quantity><selprod_sku>S-2</selprod_sku></items>
</order></orders>)";

// Puts the products on one line for comparing: name, price with four decimals, quantity, SKU and
// an "x" when cancelled, as in "Bread|0.0000|1|S-2|x".
QString Products(const RExtracted& r) {
  QStringList out;
  for (const RProducts& p : r.Products)
    out << QString("%1|%2|%3|%4|%5").arg(p.ProductName, p.RetailPrice.Format(4), DecimalText(p.Quantity), p.SKU,
                                         p.Canceled ? "x" : "");
  return out.join("; ");
}

TEST(OnlineOrderProducts, AreReadFromBothReplyFormats) {
  struct Case {
    const char* name;
    QString reply, orderNo, type;
    bool ok;
    QString products;
    QStringList status;
    QString message;
  };
  // Ok can be true beside a status line: Tea has no quantity, so it stays with 0 and no SKU, the
  // line is added and Cake is still read. An order that is not found gives false with no text at
  // all, while a blank order number gives a message instead of a status line. Entries beyond
  // total_orders are not searched, so a total of 0 hides a listed order.
  const Case cases[] = {
      {"json order", JsonList(kJsonOrder, 1), "1001", "onlineorder", true,
       "Burger|12.5000|1.5|B1|; Chips|3.0000|2|77|", {}, ""},
      {"json number compared exactly", JsonList(kJsonOrder, 1), "1001 ", "onlineorder", false, "", {}, ""},
      {"json order beyond total_orders", JsonList(kJsonOrder, 0), "1001", "onlineorder", false, "", {}, ""},
      {"json item without a quantity keeps what was read",
       JsonList(R"({"order_id": "7", "items": [{"name": "Tea", "total": "2.00"}, {"name": "Cake", "total": 1,
          "quantity": 1, "itemcode": "C"}]})", 1),
       "7", "onlineorder", true, "Tea|2.0000|0||; Cake|1.0000|1|C|", {"Unable to read order response"}, ""},
      {"not json", "<html>", "7", "onlineorder", false, "", {"Unable to read order response"}, ""},
      {"xml: first child of the list and of the order skipped", kXml, "O000901", "caselot", true,
       "Soup|4.2500|3|S-1|; Bread|0.0000|1|S-2|x", {}, ""},
      {"xml order not listed", kXml, "O000999", "caselot", false, "", {}, ""},
      {"xml broken", "<orders><order>", "O000901", "caselot", false, "", {"Unable to read order response"}, ""},
      {"no order number", kXml, "  ", "caselot", false, "", {}, "Select an order number"},
      {"empty reply", "", "1", "onlineorder", false, "", {"No info found"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RExtracted r = ExtractOrderProducts(c.reply, c.orderNo, c.type);
    EXPECT_EQ(r.Ok, c.ok);
    EXPECT_EQ(Products(r), c.products);
    EXPECT_EQ(r.StatusLines, c.status);
    EXPECT_EQ(r.Message, c.message);
  }
}

// ---- The transaction file ----

const QString kHeader =
    "GUID,TABLENUMBER,PRODUCT_NAME,TIMESTAMP,QUANTITY,InStock,BAR_CODE,STATUS,PURPOSE,RETAIL_PRICE,VReason,"
    "VQuantity,VWriteOff,VOIDDATE,Total,Discount,VAT,TAX,ServiceCharge,Location,ItemID,Prod_GUID,CLIENT_GUID,"
    "OrderNumber,Weight,QTYLOCATION,Cost_Price,INS_PID,INS_QTY,INS_ADJ_COST,INS_ADJ_RETAIL,INS_Group,INS_M_PNAME,"
    "INS_M_CATEGORY,INS_M_COST,INS_M_LINKEDPROD,INS_M_UNIT,INS_OWNER_PID,Patron,User_GUID,ProdDisc,ProdHasDisc,"
    "ForceSync,EDITCOUNTER";
// The quotes belong to the expected text: in this file a value with a space in it is written in
// quotes.
const QString kStamp = "\"28/12/2026 10:15:00.\"";

// The expected line of a sale row. The stamp (%3) stands in both TIMESTAMP and VOIDDATE, and the
// quantity (%4) in both QUANTITY and INS_QTY. The arguments have to arrive as they look in the
// file, with their quotes already added.
QString SaleLine(const QString& guid, const QString& name, const QString& qty, const QString& sku,
                 const QString& price, const QString& id, const QString& prodGuid) {
  // The one arg() call with all the values replaces the markers in a single pass, so a percent
  // sign inside a value is left alone.
  return QString("%1,\"1001 onlineorder\",%2,%3,%4,0,%5,open,pos,%6,,,,%3,0,0,0,0,0,\"Main Store\",%7,%8,,,0,"
                 "\"Main Store\",0,,%4,0,0,,,,0,,,,1,,0,no,no,1")
      .arg(guid, name, kStamp, qty, sku, price, id, prodGuid);
}
// The expected line of a kitchen row. Unlike a sale row it has no GUID, price, ItemID or
// Prod_GUID; its purpose is "orders", VReason says "kitchen" and INS_PID is -1. The group goes to
// INS_Group and the product's name again to INS_M_LINKEDPROD, which ties the row to its product.
QString KitchenLine(const QString& name, const QString& qty, const QString& sku, const QString& group,
                    const QString& linked) {
  return QString(",\"1001 onlineorder\",%1,%2,%3,0,%4,False,orders,,kitchen,,,%2,0,0,0,0,0,\"Main Store\",,,,,0,"
                 "\"Main Store\",0,-1,%3,0,0,%5,,,0,%6,,,1,,0,no,no,1")
      .arg(name, kStamp, qty, sku, group, linked);
}

TEST(OnlineOrderFile, IsWrittenRowsLastToFirstWithTheOrdersGuidOnlyOnTheFirstRowAdded) {
  // The 123 milliseconds are dropped, but the dot in front of them stays, so the stamp ends in
  // "00.".
  const QString stamp = RowTimeStamp(QDateTime(QDate(2026, 12, 28), QTime(10, 15, 0, 123)));
  EXPECT_EQ(stamp, "28/12/2026 10:15:00.");
  TOrderScanTable table;
  // The comma in the name must reach the file as a full stop, "Burger. large"; the quotes in the
  // other product's SKU are kept and doubled.
  const RProducts burger{"Burger, large", Currency::FromString(u"12.5"), 1.5, "B1"};
  const RProducts chips{"Chips", Currency::FromString(u"3"), 2, "C \"7\""};
  // The product is given as its GUID, then its id, the reverse of their order in the file, where
  // ItemID comes before Prod_GUID. The empty pair used for the chips leaves both columns empty.
  // Every call passes the order's GUID; the table decides which row keeps it.
  table.AddOrderScanRow(TOrderScanTable::SaleRow(burger, "1001 onlineorder", stamp, {"{P-1}", "11"}), "{ORDER}");
  table.AddOrderScanRow(TOrderScanTable::KitchenRow(burger, "1001 onlineorder", stamp, "{G-1}"), "{ORDER}");
  table.AddOrderScanRow(TOrderScanTable::SaleRow(chips, "1001 onlineorder", stamp, {}), "{ORDER}");
  table.AddOrderScanRow(TOrderScanTable::KitchenRow(chips, "1001 onlineorder", stamp, "{G-2}"), "{ORDER}");
  EXPECT_EQ(table.RunningIndex(), 4);

  QTemporaryDir dir;
  const QString path = dir.filePath("order.csv");
  platform::WriteCsvFile(path, table.CsvLines());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The first row added is the last line, so that is where {ORDER} is expected. Prices have two
  // decimals here, and every line ends in CR LF, the last one too.
  const QByteArray want = (QStringList{kHeader,
                                       KitchenLine("Chips", "2", "\"C \"\"7\"\"\"", "{G-2}", "Chips"),
                                       SaleLine("", "Chips", "2", "\"C \"\"7\"\"\"", "3.00", "", ""),
                                       KitchenLine("\"Burger. large\"", "1.5", "B1", "{G-1}", "\"Burger. large\""),
                                       SaleLine("{ORDER}", "\"Burger. large\"", "1.5", "B1", "12.50", "11", "{P-1}")}
                               .join("\r\n") +
                           "\r\n")
                              .toUtf8();
  EXPECT_EQ(f.readAll(), want);

  // A value longer than its column is cut to it; a new order starts the running number again.
  TOrderScanTable other;
  // The name has 130 characters and the SKU 25, so both pass their widths of 120 and 20.
  const RProducts longName{QString(130, 'n'), Currency(), 1, QString(25, 's')};
  other.AddOrderScanRow(TOrderScanTable::SaleRow(longName, "1001 onlineorder", stamp, {}), "{O2}");
  // A row in memory starts with the running number, which the file does not have, so each column
  // sits one place further than in the header: the name at 3 instead of 2, the SKU at 7 instead of
  // 6.
  EXPECT_EQ(other.Row(0).at(3).size(), 120) << "the name is as wide as in every other transaction file";
  EXPECT_EQ(other.Row(0).at(7).size(), 20);
  EXPECT_EQ(other.Row(0).at(0), "0");
}

// No trailing zeros and no exponent: 2 stays "2", and 1234567.25 keeps all its digits, where a
// default six-digit format would give 1.23457e+06.
TEST(OnlineOrderFile, DecimalTexts) {
  const std::pair<double, const char*> cases[] = {{12.5, "12.5"}, {1.5, "1.5"}, {2, "2"}, {0, "0"},
                                                  {1234567.25, "1234567.25"}, {0.125, "0.125"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(DecimalText(value), text) << value;
}

// ---- On a real store against the local server ----

// The local server as far as the upload sees it: it opens each table number once and answers " exist. Inv "
// for one it holds; a table number can be refused a number of times first.
struct RServer {
  // Held for the whole of an answer, so two uploads can't both find the same table number free.
  QMutex Lock;
  QSet<QString> Held;
  // Refusals still to be given for a table number; each one given takes one off, and at 0 the
  // number is handled as usual.
  QHash<QString, int> RefuseTimes;
  QString RefusalText = "Product not found";
  // Goes up by one for each table number opened, so the tests can tell from it how many sales were
  // made.
  int Sales = 100;
  QStringList Files;

  // Answers with a pair, the result and the error text; an empty error text means the file was
  // accepted. The file arrives in base64 as the sixth argument and is kept in Files whatever the
  // answer.
  QJsonArray Answer(const QJsonArray& sent) {
    QMutexLocker l(&Lock);
    const QByteArray bytes = QByteArray::fromBase64(sent.at(5).toString().toLatin1());
    Files << QString::fromUtf8(bytes);
    const auto records = platform::ReadCsvRecords(QString::fromUtf8(bytes));
    // The table number is read from the first row below the header, which is enough because the
    // rows of a file share it. A file with the header alone gives an empty one.
    const QString table = records.size() > 1 ? records[1].Fields.value(1) : QString();
    // Refusals come before the look at Held, so a refused number is not recorded and can still be
    // opened by a later upload.
    if (RefuseTimes.value(table) > 0) {
      --RefuseTimes[table];
      return {QString(), RefusalText};
    }
    if (Held.contains(table)) return {QString(), table + " exist. Inv " + QString::number(Sales)};
    Held.insert(table);
    ++Sales;
    return {QString("ref"), QString()};
  }
};

// The parameter chooses how the store is reached: false keeps it as StoreDbTest sets it up, true
// moves it to a private database server first.
class OnlineOrderStoreTest : public testsupport::StoreDbTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    if (GetParam()) Server = MoveToPrivateServer();
    Peer = testsupport::FakeLocalServerTls("client-secret");
    // The script reads Local at the time of each call, so a test can change what the server holds
    // or refuses between polls.
    Peer->SetScript("Upload_CSV_Data", {.Answer = [this](const QJsonArray& sent) { return Local.Answer(sent); }});
    Settings.Host = "127.0.0.1";
    Settings.Port = Peer->Port();
    Settings.Password = "client-secret";
    Settings.WarehouseID = "WH-9";
    Settings.WorkFolder = Home.Path("temp") + "/";
    // ShowFile and ServerReachable are shared by the whole program. They are saved here and put
    // back in TearDown, since the replacement below captures this fixture and must not outlive it.
    SavedShowFile = ShowFile;
    SavedReachable = ServerReachable;
    ShowFile = [this](const QString& p) { Shown << p; };
    // Every test starts from last order number 1000, so "1000" in a later check means that the
    // number did not move.
    Exec("insert into INTEGRATION (INT_ID, INT_NAME, INT_SETTING3_NAME, INT_SETTING3_VALUE) values "
         "(901, 'OnlineOrder', 'LastOrderNo', '1000')");
    Exec("insert into PRODUCT (PRODUCTID, PRODUCTNAME, GUID, RETAILPRICE) values (3101, 'BURGER', '{P-3101}', 12)");
  }
  void TearDown() override {
    ShowFile = SavedShowFile;
    ServerReachable = SavedReachable;
    // The peer has to go first: its script uses Local, which is declared after it and would be
    // destroyed before it.
    Peer.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Commits at once, because the workers see only committed rows. A transaction already open is
  // used and is committed with it.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    if (!Db->MainTransaction.Active()) Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), sql, params);
    Db->MainTransaction.Commit();
  }
  QStringList Rows(const QString& sql, const QVariantList& params = {}) {
    // A fresh transaction sees what the workers committed.
    if (Db->MainTransaction.Active()) Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    QStringList rows;
    {
      // The inner block ends the query before the commit, so no open cursor is left over the end
      // of the transaction.
      QSqlQuery q = ExecSql(Sql(), sql, params);
      while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        rows << cells.join('|');
      }
    }
    Db->MainTransaction.Commit();
    return rows;
  }
  QString LastOrderNo() { return Rows("select INT_SETTING3_VALUE from INTEGRATION where INT_ID = 901").value(0); }
  QStringList Log() {
    return Rows("select INL_NAME, INL_JOB_NAME, INL_GUID, INL_STATUS, INL_SERVER_RESPONSE, INL_NOTES from "
                "INTEGRATION_LOG order by INL_ID");
  }
  // The type becomes part of the table number: order 1001 is sent as "1001 onlineorder", the key
  // to use in Held and RefuseTimes.
  RPollResult Poll(const QString& reply, const QStringList& orders) {
    return ProcessOnlineOrders(Settings, reply, orders, "onlineorder", {});
  }
  static QString Order(const QString& id, const QString& item = "Burger") {
    return QString(R"({"order_id": "%1", "items": [{"name": "%2", "total": "12.5", "quantity": 1, "itemcode": "B1"}]})")
        .arg(id, item);
  }
  // States as many orders as it lists, so each one is within reach of the reader.
  static QString Reply(const QStringList& ids) {
    QStringList orders;
    for (const QString& id : ids) orders << Order(id);
    return JsonList(orders.join(","), int(ids.size()));
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  RServer Local;
  RSettings Settings;
  std::function<void(const QString&)> SavedShowFile;
  std::function<bool(const RSettings&)> SavedReachable;
  QStringList Shown;
};

TEST_P(OnlineOrderStoreTest, AnAcceptedOrderIsLoggedWithItsDocumentAndMovesTheLastOrderNumber) {
  const QString reply = Reply({"1001"});
  const RPollResult poll = Poll(reply, {"1001"});
  ASSERT_EQ(poll.Orders.size(), 1);
  EXPECT_EQ(poll.Orders[0].Outcome, TOrderOutcome::Created) << poll.Orders[0].Error.toStdString();
  EXPECT_EQ(poll.LastHandled, "1001");
  EXPECT_EQ(LastOrderNo(), "1001");
  EXPECT_EQ(Log(), QStringList({"onlineorder|create order|1001|success|order 1001 created|Send order 1001 to POS"}));
  EXPECT_EQ(Rows("select INL_BLOB from INTEGRATION_LOG").value(0), reply);

  // The call as the server saw it: the password, the file's own name, the warehouse, "pos" and the file.
  const auto calls = Peer->CallsOf("Upload_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  const QJsonArray sent = calls[0].Sent;
  EXPECT_EQ(sent.at(0).toString(), "client-secret");
  EXPECT_EQ(sent.at(1).toString(), "");
  // The file stays on disk after the upload, which lets the test compare its name and its bytes
  // with what was sent.
  EXPECT_EQ(sent.at(2).toString(), QFileInfo(poll.Orders[0].CsvPath).fileName());
  EXPECT_TRUE(sent.at(2).toString().startsWith("Quelto_POS_"));
  EXPECT_EQ(sent.at(3).toString(), "WH-9");
  EXPECT_EQ(sent.at(4).toString(), "pos");
  EXPECT_FALSE(sent.at(6).toBool());
  EXPECT_EQ(sent.at(9).toInt(), 1);
  QFile file(poll.Orders[0].CsvPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QByteArray::fromBase64(sent.at(5).toString().toLatin1()), file.readAll());
  // The product found by name without regard to case; its id and GUID on the sale line only.
  const auto records = platform::ReadCsvRecords(Local.Files.value(0));
  // The header, the kitchen row and the sale row: rows are written last to first, so the sale,
  // added first, is record 2.
  ASSERT_EQ(records.size(), 3);
  EXPECT_EQ(records[2].Fields.value(8), "pos");
  EXPECT_EQ(records[2].Fields.value(20), "3101");
  EXPECT_EQ(records[2].Fields.value(21), "{P-3101}");
  EXPECT_EQ(records[1].Fields.value(20), "");
  // Both cache files hold the order's rows.
  EXPECT_TRUE(QFile::exists(Settings.WorkFolder + "Quelto_WHApp_Scan_Cache.JSON"));
  EXPECT_EQ(platform::ReadCsvFile(Settings.WorkFolder + "Quelto_WHApp_Scan_Cache.CSV").size(), 3);
  EXPECT_TRUE(Shown.isEmpty());
}

TEST_P(OnlineOrderStoreTest, TheServersAnswersAreLoggedOncePerText) {
  // A refusal: one error row per text, the file shown once, the number kept.
  Local.RefuseTimes["1001 onlineorder"] = 2;
  Poll(Reply({"1001"}), {"1001"});
  const RPollResult again = Poll(Reply({"1001"}), {"1001"});
  EXPECT_EQ(again.Orders[0].Outcome, TOrderOutcome::Refused);
  EXPECT_EQ(again.Orders[0].StatusLines.value(0), "order Product not found " + again.Orders[0].CsvPath);
  EXPECT_EQ(Shown.size(), 1);
  EXPECT_EQ(LastOrderNo(), "1000");
  ASSERT_EQ(Log().size(), 1);
  EXPECT_TRUE(Log()[0].startsWith("onlineorder|create order|1001|error|order Product not found|"));

  // The server holds it: the number moves on, the document is refreshed, nothing is shown.
  Exec("delete from INTEGRATION_LOG");
  // The id of -1 sorts this row ahead of the one the poll adds, which the check by INL_ID order
  // below relies on.
  Exec("insert into INTEGRATION_LOG (INL_ID, INL_NAME, INL_JOB_NAME, INL_GUID, INL_STATUS, INL_BLOB) values "
       "(-1, 'onlineorder', 'create order', '1001', 'success', 'old document')");
  // Put in directly, without counting a sale, so the server's answer says "Inv 100".
  Local.Held.insert("1001 onlineorder");
  const QString reply = Reply({"1001"});
  const RPollResult held = Poll(reply, {"1001"});
  EXPECT_EQ(held.Orders[0].Outcome, TOrderOutcome::Exists);
  EXPECT_EQ(LastOrderNo(), "1001");
  // The old success row keeps its empty response and only its document is replaced; the server's
  // answer goes into a row of its own with status "error", although the order counts as handled.
  EXPECT_EQ(Rows("select INL_STATUS, INL_SERVER_RESPONSE from INTEGRATION_LOG order by INL_ID"),
            QStringList({"success|", "error|order 1001 onlineorder exist. Inv 100"}));
  EXPECT_EQ(Rows("select INL_BLOB from INTEGRATION_LOG where INL_STATUS = 'success'").value(0), reply);
  // Still the one file shown by the refusals above.
  EXPECT_EQ(Shown.size(), 1);
}

// A refusal does not end the run: 1003 is still sent and created. The stored number stays at 1001
// all the same, because moving it to 1003 would leave 1002 out of the next poll. 1003 therefore
// comes again, and the answer that it exists keeps it from being made twice.
TEST_P(OnlineOrderStoreTest, TheNumberStopsBeforeTheFirstOrderNotHandledAndNoOrderIsMadeTwice) {
  Local.RefuseTimes["1002 onlineorder"] = 1;
  const RPollResult first = Poll(Reply({"1001", "1002", "1003"}), {"1001", "1002", "1003"});
  ASSERT_EQ(first.Orders.size(), 3);
  EXPECT_EQ(first.Orders[1].Outcome, TOrderOutcome::Refused);
  EXPECT_EQ(first.Orders[2].Outcome, TOrderOutcome::Created);
  EXPECT_EQ(first.LastHandled, "1001");
  EXPECT_EQ(LastOrderNo(), "1001");
  // The next poll asks from 1001 and brings 1002 and 1003 again.
  const RPollResult next = Poll(Reply({"1002", "1003"}), {"1002", "1003"});
  EXPECT_EQ(next.Orders[0].Outcome, TOrderOutcome::Created);
  EXPECT_EQ(next.Orders[1].Outcome, TOrderOutcome::Exists);
  EXPECT_EQ(LastOrderNo(), "1003");
  // The count starts at 100, and 1001, 1002 and 1003 add one each; the second upload of 1003 adds
  // none.
  EXPECT_EQ(Local.Sales, 103) << "three sales opened, none twice";
}

TEST_P(OnlineOrderStoreTest, WhatSendsNothing) {
  // An unreachable server: the file is written, nothing is sent or logged, the number stays.
  ServerReachable = [](const RSettings&) { return false; };
  const RPollResult down = Poll(Reply({"1001", "1002"}), {"1001", "1002"});
  // Two orders went in and one result comes out: the run ends at the first order, as the second
  // would meet the same server.
  ASSERT_EQ(down.Orders.size(), 1);
  EXPECT_EQ(down.Orders[0].Outcome, TOrderOutcome::Unreachable);
  EXPECT_TRUE(down.Ended);
  ServerReachable = SavedReachable;
  // A lost connection during the call ends the run, logs nothing and keeps the number.
  Peer->SetScript("Upload_CSV_Data", {.Drop = true});
  const RPollResult lost = Poll(Reply({"1001"}), {"1001"});
  EXPECT_EQ(lost.Orders[0].Outcome, TOrderOutcome::Failed);
  EXPECT_FALSE(lost.Orders[0].Error.isEmpty());
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(LastOrderNo(), "1000");

  // A number too long for the table number: an error row and a message, nothing sent, the number stays.
  Peer->SetScript("Upload_CSV_Data", {.Answer = [this](const QJsonArray& sent) { return Local.Answer(sent); }});
  // With " onlineorder" taking 12 of the 20 characters, an order number can have at most 8.
  const QString longNo = "1234567890";  // "1234567890 onlineorder" is 22 characters
  const RPollResult tooLong = Poll(Reply({longNo, "1003"}), {longNo, "1003"});
  EXPECT_EQ(tooLong.Orders[0].Outcome, TOrderOutcome::TooLong);
  EXPECT_TRUE(tooLong.Orders[0].Message.contains("longer than the 20 characters")) << tooLong.Orders[0].Message.toStdString();
  // A number that is too long doesn't end the run, unlike a lost connection: 1003 is still
  // created, but the stored number stays at 1000 because the order before it was not handled.
  EXPECT_EQ(tooLong.Orders[1].Outcome, TOrderOutcome::Created);
  EXPECT_EQ(LastOrderNo(), "1000");
  EXPECT_EQ(Peer->CallsOf("Upload_CSV_Data").size(), 2) << "the dropped call and order 1003 only";
  EXPECT_EQ(Rows("select INL_GUID, INL_STATUS from INTEGRATION_LOG order by INL_ID"),
            QStringList({longNo + "|error", "1003|success"}));

  // Every product cancelled: the file is the header alone.
  const QString xml = R"(<?xml version="1.0"?><orders><total_records>1</total_records><order><id/>)"
                      R"(<order_id>O000001</order_id><items><is_product_cancelled>1</is_product_cancelled>)"
                      R"(<product_name>Soup</product_name></items></order></orders>)";
  const RPollResult cancelled = ProcessOnlineOrders(Settings, xml, {"O000001"}, "caselot", {});
  QFile f(cancelled.Orders[0].CsvPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), (kHeader + "\r\n").toUtf8());
}

// Runs each store test twice, once per parameter; the lambda gives the two runs readable names in
// the test report.
INSTANTIATE_TEST_SUITE_P(Store, OnlineOrderStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ThroughServer" : "Embedded"; });

}  // namespace
