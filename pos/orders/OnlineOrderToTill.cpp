/*
 * Turns one online order of a poll reply into a transaction file and hands it to the local
 * application server. An order passes through reading its products, building table rows in memory,
 * writing the cache and transaction files, uploading, and then logging by the server's answer.
 * Each step can end the order early with its own outcome, and that outcome decides whether the
 * integration's last order number moves. TOrderRun carries this state from order to order: after
 * the first order that is not handled the number stays put, and after a connection failure no
 * further order is tried.
 */
#include "pos/orders/OnlineOrderToTill.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QUuid>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtSql/QSqlQuery>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "pos/stockservices/ProductEditorModel.h"
#include "shared/FDConnection.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"
#include "shared/ServerMethodChannel.h"
#include "shared/TransactionCsv.h"

namespace tillorder {

// Called by TOrderRun::Take after the off-thread work has returned, so it runs on the caller's
// thread. Take tests it first, so it may be left empty.
std::function<void(const QString&)> ShowFile = [](const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
};
// Called from inside the unit of work, off the screen's thread, so a replacement must not touch
// widgets. It is called without a test and must hold a function.
std::function<bool(const RSettings&)> ServerReachable = [](const RSettings& s) {
  return settings::IsTcpServiceReachable(s.Host, s.Port, s.ConnectTimeoutMs);
};

namespace {

const QString kUnreadable = QStringLiteral("Unable to read order response");
// Both written to the log and used to find the success row again when a document is replaced. A
// changed text would no longer match rows already stored.
const QString kJobName = QStringLiteral("create order");
const QString kCacheName = QStringLiteral("Quelto_WHApp_Scan_Cache");

// ---- Reading the reply ----

// A JSON member as text: strings as they stand, numbers without exponent or trailing zeros.
QString JsonText(const QJsonValue& v) {
  // A number goes through DecimalText so that an order id sent as 1234567 compares equal to the
  // text "1234567". Null, missing, array and object values give an empty text.
  if (v.isString()) return v.toString();
  if (v.isDouble()) return DecimalText(v.toDouble());
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

std::optional<Currency> ReadMoney(const QJsonValue& v) {
  // Rounding to four decimals drops the binary tail of a JSON number: 12.300000000000001 becomes
  // 12.3. A text is parsed as it stands, and a value of another kind is no amount at all.
  if (v.isDouble()) return Currency::FromDouble(v.toDouble()).Rounded(4);
  if (v.isString()) return Currency::Parse(v.toString().trimmed());
  return std::nullopt;
}

std::optional<double> ReadNumber(const QString& text) {
  bool ok = false;
  // The C locale keeps the point as decimal sign whatever language the till runs in.
  const double d = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return d;
}

std::optional<double> ReadNumber(const QJsonValue& v) {
  if (v.isDouble()) return v.toDouble();
  if (v.isString()) return ReadNumber(v.toString());
  return std::nullopt;
}

using RNode = platform::XmlElement;

// The document element; nullopt for a text that is no well-formed XML or passes the reply limits.
std::optional<RNode> ReadXml(const QString& text) {
  try {
    return platform::ReadXmlTree(text);
  } catch (const platform::Exception&) {
    return std::nullopt;
  }
}

// The first child of that name wins. A missing child and an empty one both give an empty text,
// which matches no order, since ExtractOrderProducts turns blank order numbers away beforehand.
QString LeafText(const RNode& parent, const QString& name) {
  for (const RNode& k : parent.Children)
    if (k.Name == name) return k.Text;
  return QString();
}

// Only the first order with the number is read. When none matches, Ok stays false without a status
// line, and ProcessOnlineOrder adds the error text.
void ExtractXml(const QString& pReply, const QString& pOrderNo, RExtracted& out) {
  const std::optional<RNode> root = ReadXml(pReply);
  if (!root) {
    out.StatusLines << kUnreadable;
    return;
  }
  // The list's first child is its record count; each further child is an order.
  for (qsizetype o = 1; o < root->Children.size(); ++o) {
    const RNode& order = root->Children[o];
    if (LeafText(order, QStringLiteral("order_id")) != pOrderNo) continue;
    // Starts at the second child, so an "items" element standing first in an order is not taken as
    // a product.
    for (qsizetype c = 1; c < order.Children.size(); ++c) {
      const RNode& item = order.Children[c];
      if (item.Name != QLatin1String("items")) continue;
      RProducts p;
      for (const RNode& f : item.Children) {
        // A child that cannot be read leaves its field as it was.
        if (f.Name == QLatin1String("is_product_cancelled")) {
          // Anything but "0" cancels the product, an empty element included; without the element
          // the product stays active.
          p.Canceled = f.Text.trimmed() != QLatin1String("0");
        } else if (f.Name == QLatin1String("product_name")) {
          p.ProductName = f.Text.trimmed();
        } else if (f.Name == QLatin1String("product_price")) {
          // A price that does not parse keeps the zero or earlier value, and the product is still
          // added. The quantity below follows the same rule.
          if (const auto price = Currency::Parse(f.Text.trimmed())) p.RetailPrice = *price;
        } else if (f.Name == QLatin1String("product_quantity")) {
          if (const auto q = ReadNumber(f.Text)) p.Quantity = *q;
        } else if (f.Name == QLatin1String("selprod_sku")) {
          p.SKU = f.Text;
        }
      }
      out.Products << p;
    }
    // Set once the order is found, even when it has no items: Ok means the order was read, not
    // that it has products.
    out.Ok = true;
    return;
  }
}

void ExtractJson(const QString& pReply, const QString& pOrderNo, RExtracted& out) {
  QString error;
  const QJsonDocument doc = platform::ReadJson(pReply, &error);
  if (!error.isEmpty() || !doc.isObject()) {
    out.StatusLines << kUnreadable;
    return;
  }
  const QJsonObject list = doc.object();
  // The count may come as a number or as a numeric text. Without it the whole list counts as
  // unreadable, even if the orders array is present.
  const std::optional<double> total = ReadNumber(list.value(QStringLiteral("total_orders")));
  if (!total) {
    out.StatusLines << kUnreadable;
    return;
  }
  const QJsonArray orders = list.value(QStringLiteral("orders")).toArray();
  // Bounded by both the stated count and the array: a count of 5 over 3 orders reads 3, and a
  // count of 2 over 3 orders leaves the third unread.
  for (int i = 0; i < int(*total) && i < orders.size(); ++i) {
    const QJsonObject order = orders.at(i).toObject();
    if (JsonText(order.value(QStringLiteral("order_id"))) != pOrderNo) continue;
    for (const QJsonValue& v : order.value(QStringLiteral("items")).toArray()) {
      const QJsonObject item = v.toObject();
      RProducts p;
      // An item that cannot be read keeps what was read before the failure.
      [&] {
        const QJsonValue name = item.value(QStringLiteral("name"));
        if (!name.isString()) return out.StatusLines << kUnreadable, void();
        p.ProductName = name.toString().trimmed();
        const auto price = ReadMoney(item.value(QStringLiteral("total")));
        if (!price) return out.StatusLines << kUnreadable, void();
        p.RetailPrice = *price;
        const auto q = ReadNumber(item.value(QStringLiteral("quantity")));
        if (!q) return out.StatusLines << kUnreadable, void();
        p.Quantity = *q;
        const QJsonValue code = item.value(QStringLiteral("itemcode"));
        if (!code.isString() && !code.isDouble()) return out.StatusLines << kUnreadable, void();
        p.SKU = JsonText(code).trimmed();
      }();
      out.Products << p;
    }
    out.Ok = true;
    return;
  }
}

// ---- The order-row table and its files ----

// The transaction file's quoting, the same for every writer of the file.
QString FileValue(const QString& v) { return TransactionCsv::FileValue(v); }

void WriteOrderCSV(const TOrderScanTable& table, const QString& path) { platform::WriteCsvFile(path, table.CsvLines()); }

// The names are fixed, so each call replaces the cache of the one before. The folder must end with
// a separator, as the name is appended directly.
void WriteCache(const TOrderScanTable& table, const QString& folder) {
  platform::WriteFileWhole(folder + kCacheName + QStringLiteral(".JSON"), table.CacheJson());
  WriteOrderCSV(table, folder + kCacheName + QStringLiteral(".CSV"));
}

// ---- The log and the register ----

QString Cut(const QString& text, int width) { return text.left(width); }

// Texts are cut to the given lengths before binding; the status and the reply go in whole.
// InsertErrorOnce relies on the same 250 characters for the response.
void InsertLog(const QSqlDatabase& db, const QString& type, const QString& orderNo, const QString& status,
               const QString& response, const QString& notes, const QString& reply) {
  ExecSql(db,
          "insert into INTEGRATION_LOG (INL_ID, INL_NAME, INL_JOB_NAME, INL_GUID, INL_TRANSACTION_DATE, INL_STATUS, "
          "INL_SERVER_RESPONSE, INL_NOTES, INL_BLOB) values (-1, ?, ?, ?, ?, ?, ?, ?, ?)",
          {Cut(type, 50), kJobName, Cut(orderNo, 60), platform::Clock::Now(), status, Cut(response, 250),
           Cut(notes, 250), reply});
}

// An error row once per distinct text: true when it was new.
bool InsertErrorOnce(const QSqlDatabase& db, const QString& type, const QString& orderNo, const QString& response,
                     const QString& notes, const QString& reply) {
  // The search text is cut exactly as InsertLog cuts it. Uncut, a response over 250 characters
  // would never equal its stored form and would be logged again each time. Only the response is
  // compared, not the order or type.
  QSqlQuery q = ExecSql(db, "select first 1 1 from INTEGRATION_LOG where upper(INL_SERVER_RESPONSE) = ?",
                        {Cut(response, 250).toUpper()});
  if (q.next()) return false;
  // Releases the result set before the insert runs on the same connection.
  q.finish();
  InsertLog(db, type, orderNo, QStringLiteral("error"), response, notes, reply);
  return true;
}

// Writes on the caller's connection, so the moved number and the log row of the order belong to
// the same unit of work.
void MoveLastOrder(const QSqlDatabase& db, const QString& type, const QString& orderNo) {
  integration::WriteRowIn(db, type,
                          {{QStringLiteral("INT_SETTING3_NAME"), QStringLiteral("LastOrderNo")},
                           {QStringLiteral("INT_SETTING3_VALUE"), orderNo}});
}

// The local server's answer to the upload of `path`: empty for success. Throws ServerMethodError.
QString UploadOrderCSV(const RSettings& s, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception("The order file " + path + " could not be read: " + file.errorString());
  const QByteArray bytes = file.readAll();
  // The local time-outs replace those of the endpoint, so the settings of the run govern how long
  // an upload can hold up the remaining orders.
  ServerMethodEndpoint endpoint = LocalServerEndpoint(s.Host, quint16(s.Port));
  endpoint.ConnectTimeoutMs = s.ConnectTimeoutMs;
  endpoint.CallTimeoutMs = s.CallTimeoutMs;
  const ServerMethodClient client(endpoint);
  LocalServerProxyU::TServerMethods1Client proxy(&client);
  QString ref;
  return proxy.Upload_CSV_Data(s.Password, QString(), QFileInfo(path).fileName(), s.WarehouseID,
                               QStringLiteral("pos"), bytes, false, QString(), QString(), 1, ref);
}

}  // namespace

// ---- Public ----

QString DecimalText(double pValue) {
  // Six decimals are written and the zeros then stripped: 1.5 gives "1.500000" and then "1.5", 2
  // gives "2.000000", "2." and then "2". The test for a point keeps the zeros of a whole number
  // such as 100.
  QString t = QLocale::c().toString(pValue, 'f', 6);
  if (t.contains(QLatin1Char('.'))) {
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  }
  // A tiny negative value rounds to "-0.000000" and is stripped to "-0"; the sign is dropped here.
  if (t == QLatin1String("-0")) t = QStringLiteral("0");
  return t;
}

QString RowTimeStamp(const QDateTime& pAt) {
  // Twenty characters are ten for the date, a blank, eight for the time and the point, so the text
  // ends in that point and holds no milliseconds.
  return pAt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz")).left(20);
}

// A blank order number is answered with a message box text, an empty reply with a status line. In
// both cases Ok stays false and neither parser runs.
RExtracted ExtractOrderProducts(const QString& pReply, const QString& pOrderNo, const QString& pType) {
  RExtracted out;
  if (pOrderNo.trimmed().isEmpty()) {
    out.Message = QStringLiteral("Select an order number");
    return out;
  }
  if (pReply.isEmpty()) {
    out.StatusLines << QStringLiteral("No info found");
    return out;
  }
  if (pType == QLatin1String("caselot"))
    ExtractXml(pReply, pOrderNo, out);
  else
    ExtractJson(pReply, pOrderNo, out);
  return out;
}

// A name without a product gives two empty texts and no error, so the sale row is still written,
// only without product id and GUID.
RFoundProduct FoundProduct(const QSqlDatabase& db, const QString& pName) {
  const std::optional<int> id = stock::FindProductByName(db, pName);
  if (!id) return {};
  QSqlQuery q = ExecSql(db, "select GUID from PRODUCT where PRODUCTID = ?", {*id});
  return {q.next() ? q.value(0).toString() : QString(), QString::number(*id)};
}

const std::array<RColumn, kColumns>& Columns() {
  // The running number, then the one layout of the transaction file.
  static const std::array<RColumn, kColumns> columns = [] {
    std::array<RColumn, kColumns> c{};
    // Puts MemIndex in front, so file column i is table column i + 1. Its width of 0 is never used
    // for cutting, because the row loop starts at column 1.
    c[0] = {"MemIndex", 0};
    for (int i = 0; i < TransactionCsv::kColumnCount; ++i)
      c[i + 1] = {TransactionCsv::Columns()[i].Name, TransactionCsv::Columns()[i].Width};
    return c;
  }();
  return columns;
}

// Leaves the running number alone; AddOrderScanRow resets it when it finds the table empty.
void TOrderScanTable::ClearOrderScanTable() { fRows.clear(); }

bool TOrderScanTable::AddOrderScanRow(QStringList pValues, const QString& pOrderGuid) {
  // Forces 44 values, so the fixed positions below exist even for a shorter list; missing ones
  // become empty texts.
  pValues.resize(kColumns - 1);
  QString guid;
  if (fRows.isEmpty()) {
    guid = pOrderGuid;
    fGlobal_Scan_Index = 0;
  } else {
    guid = fRows.last().at(1);
  }
  if (pValues.at(8) == QLatin1String("orders")) guid.clear();  // PURPOSE
  pValues[0] = guid;
  QStringList row{QString::number(fGlobal_Scan_Index++)};
  for (int c = 1; c < kColumns; ++c) row << pValues.at(c - 1).left(Columns()[c].Width);
  fRows << row;
  return true;
}

// The 44 values stand in the column order of the transaction file, and position alone gives them
// their meaning. "pos" must stay at index 8, where AddOrderScanRow looks for the purpose.
QStringList TOrderScanTable::SaleRow(const RProducts& p, const QString& pTableNumber, const QString& pTimeStamp,
                                     const RFoundProduct& pFound) {
  const QString qty = DecimalText(p.Quantity);
  return {QString(), pTableNumber, p.ProductName, pTimeStamp, qty, "0", p.SKU, "open", "pos",
          p.RetailPrice.Format(2), QString(), QString(), QString(), pTimeStamp, "0", "0", "0", "0", "0",
          "Main Store", pFound.ProductID, pFound.GUID, QString(), QString(), "0", "Main Store", "0", QString(), qty,
          "0", "0", QString(), QString(), QString(), "0", QString(), QString(), QString(), "1", QString(), "0", "no",
          "no", "1"};
}

// Same 44 positions as SaleRow, but without price, product id and product GUID. It carries the
// group GUID instead, and a second copy of the name cut to 20 characters. "orders" at index 8
// makes AddOrderScanRow clear the row's GUID.
QStringList TOrderScanTable::KitchenRow(const RProducts& p, const QString& pTableNumber, const QString& pTimeStamp,
                                        const QString& pGroupGuid) {
  const QString qty = DecimalText(p.Quantity);
  return {QString(), pTableNumber, p.ProductName, pTimeStamp, qty, "0", p.SKU, "False", "orders", QString(),
          "kitchen", QString(), QString(), pTimeStamp, "0", "0", "0", "0", "0", "Main Store", QString(), QString(),
          QString(), QString(), "0", "Main Store", "0", "-1", qty, "0", "0", pGroupGuid, QString(), QString(), "0",
          p.ProductName.left(20), QString(), QString(), "1", QString(), "0", "no", "no", "1"};
}

QStringList TOrderScanTable::CsvLines() const {
  QStringList lines{TransactionCsv::HeaderLine()};
  for (qsizetype r = fRows.size() - 1; r >= 0; --r) {
    QStringList values;
    // Starts at 1 because MemIndex is no column of the file. The cache JSON, by contrast, keeps it
    // and holds the rows in the order they were added.
    for (int c = 1; c < kColumns; ++c) values << FileValue(fRows[r].at(c));
    lines << values.join(QLatin1Char(','));
  }
  return lines;
}

QByteArray TOrderScanTable::CacheJson() const {
  QJsonArray columns;
  for (const RColumn& c : Columns()) columns.append(QString::fromLatin1(c.Name));
  QJsonArray rows;
  for (const QStringList& r : fRows) rows.append(QJsonArray::fromStringList(r));
  return QJsonDocument(QJsonObject{{"columns", columns}, {"rows", rows}}).toJson(QJsonDocument::Compact);
}

RSettings TillSettings(TMainForm& pMain) {
  RSettings s;
  s.Host = pMain.fIP;
  s.Port = pMain.fPort;
  s.Password = settings::LocalServerPassword();
  s.WarehouseID = pMain.Get_CompInfo(QStringLiteral("WAREHOUSE_SYNC_ID"));
  s.WorkFolder = platform::ProgramFile(QStringLiteral("temp/"));
  // File names are appended to this folder without a separator, so it has to end in one.
  if (!s.WorkFolder.endsWith(QLatin1Char('/'))) s.WorkFolder += QLatin1Char('/');
  return s;
}

ROrderResult ProcessOnlineOrder(const QSqlDatabase& db, const RSettings& pSettings, const QString& pReply,
                                const QString& pOrderNo, const QString& pType, bool pMoveLastOrder) {
  ROrderResult result;
  const RExtracted read = ExtractOrderProducts(pReply, pOrderNo, pType);
  result.StatusLines = read.StatusLines;
  result.Message = read.Message;
  if (!read.Ok) {
    result.Outcome = TOrderOutcome::NotRead;
    result.StatusLines << QStringLiteral("Error: Unable to extract products from the order");
    return result;
  }
  // A longer table number cut to its width could be taken for another order's.
  const QString tableNumber = pOrderNo + QLatin1Char(' ') + pType;
  // With the type "onlineorder" and the blank taking 12 characters, 8 are left for the order
  // number; "caselot" leaves 12. AddOrderScanRow would otherwise cut the text silently.
  if (tableNumber.size() > kTableNumberWidth) {
    result.Outcome = TOrderOutcome::TooLong;
    const QString text = "order " + pOrderNo + " is too long for a table number";
    result.StatusLines << text;
    result.Message = "Online order " + pOrderNo + " cannot be taken: its number and type \"" + tableNumber +
                     "\" are longer than the " + QString::number(kTableNumberWidth) +
                     " characters of a table number.";
    InsertErrorOnce(db, pType, pOrderNo, text, QStringLiteral("Send order ") + pOrderNo + " to POS", pReply);
    return result;
  }

  const QString folder = pSettings.WorkFolder;
  QDir().mkpath(folder);
  TOrderScanTable table;
  table.ClearOrderScanTable();
  // Writes the cache empty first, so that it no longer shows the previous order while this one's
  // rows are being built.
  WriteCache(table, folder);
  const QString orderGuid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  const QString stamp = RowTimeStamp(platform::Clock::Now());
  for (const RProducts& p : read.Products) {
    // A cancelled product gets neither a sale row nor a kitchen row.
    if (p.Canceled) continue;
    table.AddOrderScanRow(TOrderScanTable::SaleRow(p, tableNumber, stamp, FoundProduct(db, p.ProductName)),
                          orderGuid);
    // Added right after its sale row, as the GUID rule depends on the row before. The group GUID
    // is new for each product.
    table.AddOrderScanRow(
        TOrderScanTable::KitchenRow(p, tableNumber, stamp, QUuid::createUuid().toString(QUuid::WithBraces).toUpper()),
        orderGuid);
  }
  WriteCache(table, folder);  // SaveOrderScanCache

  // SendOrderCSV: the transaction file, then its upload.
  result.CsvPath = folder + "Quelto_POS_" + platform::Clock::Now().toString(QStringLiteral("ddMMyyHHmmss")) + ".csv";
  WriteOrderCSV(table, result.CsvPath);
  // Checked before the upload, so an unreachable server is told apart from a call that failed
  // midway. The transaction file is already written and CsvPath set.
  if (!ServerReachable(pSettings)) {
    result.Outcome = TOrderOutcome::Unreachable;
    return result;
  }
  QString answer;
  try {
    answer = UploadOrderCSV(pSettings, result.CsvPath);
  } catch (const platform::Exception& e) {
    result.Outcome = TOrderOutcome::Failed;
    result.Error = e.Message();
    return result;
  }
  if (answer.isEmpty()) {
    result.Outcome = TOrderOutcome::Created;
    // Runs only after the server accepted the sale, and only while no earlier order of the run was
    // left unhandled.
    if (pMoveLastOrder) MoveLastOrder(db, pType, pOrderNo);
    InsertLog(db, pType, pOrderNo, QStringLiteral("success"), "order " + pOrderNo + " created",
              "Send order " + pOrderNo + " to POS", pReply);
    return result;
  }
  const QString response = "order " + answer;
  result.StatusLines << response + " " + result.CsvPath;
  // The answer's wording decides the outcome: "already exists" becomes "order already exists" and
  // counts as handled, any other text as a refusal. The match is case-sensitive.
  const bool exists = response.contains(QLatin1String("exist"));
  // Comes before the split, so an "exist" answer also leaves an error row the first time its text
  // appears.
  const bool isNew = InsertErrorOnce(db, pType, pOrderNo, response, result.CsvPath, pReply);
  if (!exists) {
    result.Outcome = TOrderOutcome::Refused;
    // A refusal already logged with the same text does not open the file again, so repeated polls
    // do not keep bringing it up.
    if (isNew) result.FileToShow = result.CsvPath;
    return result;
  }
  // The server holds the sale already: the order is handled, and its document is this reply.
  result.Outcome = TOrderOutcome::Exists;
  if (pMoveLastOrder) MoveLastOrder(db, pType, pOrderNo);
  ExecSql(db,
          "update INTEGRATION_LOG set INL_BLOB = ? where upper(INL_GUID) = ? and upper(INL_NAME) = ? and "
          "INL_JOB_NAME = ? and INL_STATUS = 'success'",
          {pReply, pOrderNo.toUpper(), pType.toUpper(), kJobName});
  return result;
}

TOrderRun::TOrderRun(RSettings pSettings, QString pReply, QString pType)
    : fSettings(std::move(pSettings)), fReply(std::move(pReply)), fType(std::move(pType)) {}

// The caller waits for the unit to finish, which is why the lambda may hold references to locals
// here. Once the run has ended, a call returns Unreachable without touching store or server.
ROrderResult TOrderRun::Take(const QString& pOrderNo) {
  ROrderResult result;
  if (fEnded) {
    result.Outcome = TOrderOutcome::Unreachable;
    return result;
  }
  const bool moving = fMoving;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { result = ProcessOnlineOrder(unit.Db(), fSettings, fReply, pOrderNo, fType, moving); },
      {});
  if (!error.isEmpty()) {
    // An error of the unit overrides whatever outcome the order had reached, even Created. The
    // file is not shown either, since the log row that marked the refusal as new is not kept.
    result.Outcome = TOrderOutcome::Failed;
    result.Error = error;
    result.FileToShow.clear();
  }
  if (!result.FileToShow.isEmpty() && ShowFile) ShowFile(result.FileToShow);
  if (fMoving && Handled(result.Outcome)) fLastHandled = pOrderNo;
  // Never set back to true. For the outcomes Created, Refused, Created, the third order is still
  // taken, but LastHandled stays at the first.
  if (!Handled(result.Outcome)) fMoving = false;
  // Refused, TooLong and NotRead concern one order only, so the run goes on after them.
  if (result.Outcome == TOrderOutcome::Unreachable || result.Outcome == TOrderOutcome::Failed) fEnded = true;
  return result;
}

RPollResult ProcessOnlineOrders(const RSettings& pSettings, const QString& pReply, const QStringList& pOrderNos,
                                const QString& pType, const std::function<void(int, int)>& pProgress) {
  TOrderRun run(pSettings, pReply, pType);
  RPollResult poll;
  // When the run ends early, Orders is shorter than the given list and its last entry is the order
  // that ended it. Progress is still reported for that order but then stops short of the total.
  for (int i = 0; i < pOrderNos.size() && !run.Ended(); ++i) {
    poll.Orders << run.Take(pOrderNos[i]);
    if (pProgress) pProgress(i + 1, int(pOrderNos.size()));
  }
  poll.LastHandled = run.LastHandled();
  poll.Ended = run.Ended();
  return poll;
}

}  // namespace tillorder
