// The server's writers of the transaction file and its data exports: one sale, the open sales, the
// product list and the master-data package, handed to devices as streams.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QUuid>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "localserver/LocalServerSettings.h"
#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "platform/FileWrite.h"
#include "shared/DMGlobal.h"
#include "shared/RowReader.h"

namespace localserver {

namespace TC = TransactionCsv;
using platform::Currency;

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QString MoneyText(const QVariant& v) {
  if (v.isNull()) return QString();
  // A text of at most four decimals is already exact: only its trailing zeros go. The driver may hand
  // over a double's longer text, which Currency rounds back.
  if (v.typeId() == QMetaType::QString) {
    QString t = v.toString();
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0 && t.size() - point - 1 <= 4 && !t.contains(u'e') && !t.contains(u'E')) {
      while (t.endsWith(u'0')) t.chop(1);
      if (t.endsWith(u'.')) t.chop(1);
      if (t == QLatin1String("-0") || t.isEmpty()) t = QStringLiteral("0");
      return t;
    }
  }
  return Currency::FromVariant(v).ToString();
}
// A single-precision column: the seven digits it holds.
QString FloatText(const QVariant& v) { return v.isNull() ? QString() : TC::NumberText(v.toDouble(), 7); }
// The same of a product-list value read past the driver.
QString Text(const TRawRow& row, int c) { return row.Text(c); }
QString MoneyText(const TRawRow& row, int c) { return row.IsNull(c) ? QString() : MoneyText(QVariant(row.Text(c))); }
QString FloatText(const TRawRow& row, int c) { return row.IsNull(c) ? QString() : TC::NumberText(row.Double(c), 7); }
Currency Money(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }
QDateTime Stamp(const QVariant& v) { return v.isNull() ? QDateTime() : v.toDateTime(); }

// Reads a finished export file and removes it: the stream is all the client gets.
std::optional<QByteArray> TakeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.readAll();
  file.close();
  QFile::remove(path);
  return bytes;
}

// The columns of a sale's lines, the same for one sale and for the open sales. Each line once: its void
// is the line's latest void row, its client the sale's first account row.
const char* const kLineColumns =
    "s.OPENTABLEID, s.GUID, s.TABLENUMBER, ps.PRODUCTNAME, s.INVDATESTAMP, sl.QUANTITY, s.COMMENT, sl.TOTAL, "
    "v.WHY, v.QUANTITY, v.WRITEOFF, v.VOIDDATE, s.TOTAL, s.DISCOUNTED, s.TABLEVAT, s.TAX1, s.SERVICECHARGE, "
    "s.LOCATION, ps.PRODUCTID, ps.PROD_GUID, "
    "(select first 1 cd.GUID from CLIENTTRANS ct join CLIENTDETAILS cd on cd.CLIENTID = ct.CLIENTID "
    "  where ct.OPENTABLEID = s.OPENTABLEID order by ct.TRANSACTIONID + 0), "
    "(select first 1 ct.ORDERNUMBER from CLIENTTRANS ct where ct.OPENTABLEID = s.OPENTABLEID "
    "  order by ct.TRANSACTIONID + 0), "
    "sl.WEIGHT, ps.QTYLOCATION, ps.COSTPRICE, s.PATRON, u.GUID, ps.DISC, ps.DISCOUNT, s.EDITCOUNTER, sl.PSLINKID";

QString LinesFrom(const QString& sale, const QString& links, const QString& sold, const QString& where) {
  // Left joins keep the sale first whatever the index statistics say; a line without its sold row is left out.
  return QString("select %1 from %2 s left join %3 sl on sl.OPENTABLEID = s.OPENTABLEID "
                 "left join %4 ps on ps.PRODUCTSSOLDID = sl.PRODUCTSSOLDID "
                 "left join VOIDTABLE v on v.VOIDID = (select max(vv.VOIDID) from VOIDTABLE vv "
                 "  where vv.PRODUCTSSOLDID = ps.PRODUCTSSOLDID and vv.OPENTABLEID = s.OPENTABLEID) "
                 "left join USERS u on u.USERID = s.USERID where ps.PRODUCTSSOLDID is not null and %5")
      .arg(QLatin1String(kLineColumns), sale, links, sold, where);
}

TC::RRow PosRow(const QSqlQuery& q) {
  TC::RRow r;
  r.GUID = Text(q.value(1));
  r.TABLENUMBER = Text(q.value(2));
  r.PRODUCT_NAME = Text(q.value(3));
  r.TIMESTAMP = Stamp(q.value(4));
  r.QUANTITY = FloatText(q.value(5));
  r.InStock = QStringLiteral("0");
  r.STATUS = Text(q.value(6));
  r.PURPOSE = QStringLiteral("pos");
  r.RETAIL_PRICE = MoneyText(q.value(7));
  r.VReason = Text(q.value(8));
  r.VQuantity = FloatText(q.value(9));
  r.VWriteOff = FloatText(q.value(10));
  r.VOIDDATE = Stamp(q.value(11));
  r.Total = Money(q.value(12));
  r.Discount = Money(q.value(13));
  r.VAT = Money(q.value(14));
  r.TAX = Money(q.value(15));
  r.ServiceCharge = Money(q.value(16));
  r.Location = Text(q.value(17));
  r.ItemID = Text(q.value(18));
  r.Prod_GUID = Text(q.value(19));
  r.CLIENT_GUID = Text(q.value(20));
  r.OrderNumber = Text(q.value(21));
  r.Weight = FloatText(q.value(22));
  r.QTYLOCATION = Text(q.value(23));
  r.Cost_Price = Money(q.value(24));
  r.INS_PID = r.Prod_GUID;
  r.INS_QTY = r.QUANTITY;
  r.INS_M_COST = QStringLiteral("0");
  r.Patron = q.value(25).toInt();
  r.User_GUID = Text(q.value(26));
  r.ProdDisc = q.value(27).toDouble();
  r.ProdHasDisc = Text(q.value(28));
  r.EDITCOUNTER = q.value(29).toInt();
  return r;
}

// What an "orders" and a "payment" row share: no sale figures, the main store.
TC::RRow SideRow(const QString& guid, const QString& purpose, const QDateTime& now) {
  TC::RRow r;
  r.GUID = guid;
  r.PURPOSE = purpose;
  r.TIMESTAMP = now;
  r.VOIDDATE = now;
  r.Weight = QStringLiteral("0");
  r.QTYLOCATION = QStringLiteral("Main Store");
  r.INS_M_COST = QStringLiteral("0");
  return r;
}

void AddProductColumns(QStringList& header) {
  header << "PRODUCT_NAME" << "INV_DESCRIPTION" << "UNIT" << "SOLD_QTY_UNIT" << "CONSIGNMENT" << "VAT_INC"
         << "COST_PRICE" << "RETAIL_PRICE" << "WHOLE_SALE" << "OTHER" << "RRP" << "QUANTITY" << "QUANTITY_VARIANCE"
         << "QTY_LOW_WARNING" << "QTY_LOW_INDICATOR" << "MAXDISCOUNT" << "MINMARKUP" << "BAR_CODE" << "STOCK_CODE"
         << "PART_NUMBER" << "COST_CODE" << "PRODUCT_GROUP" << "PRODUCT_CATEGORY" << "PRODUCT_SUB_CATEGORY"
         << "PRODUCT_MAKE" << "SUPPLIER" << "QTY_UPDATE_SKIP" << "NEW_PRODUCT_NAME" << "BOM" << "NOTE"
         << "PERBARCODE" << "LOCATION_1" << "LOC_QTY_1" << "SYSTEMID" << "OTHER2" << "CASESIZE" << "MIN_QTY"
         << "MAX_QTY" << "ORDER_QTY" << "MIN_AMOUNT" << "MAX_AMOUNT" << "SELLBY_DAYS" << "USEBY_DAYS"
         << "UPDATE_IMAGE_SKIP" << "IMAGE_PATH_URL" << "BRAND" << "MODEL" << "COLOUR" << "SIZE" << "FLAVOUR"
         << "ATT_1" << "ATT_2" << "ATT_3" << "ATT_4";
}

struct RCategory {
  QString Name;
  int Type = 0, SubID = 0, Group = 0;
};

// The first row (lowest key) of each product in a side table, read in one pass.
template <class V>
struct RFirst {
  qint64 Key = 0;
  bool Set = false;
  V Value;
};
template <class V>
void KeepFirst(RFirst<V>& slot, qint64 key, V value) {
  if (!slot.Set || key < slot.Key) slot = {key, true, std::move(value)};
}

// What the side tables hold for one product: one entry, one look-up per exported row.
struct RProductSide {
  std::array<RFirst<QString>, 4> Codes;  // Bar C, Stock C, Part N, Cost C
  RFirst<int> Supplier;
  RFirst<QString> Note;
  RFirst<QPair<QString, QString>> Location;
};

// The statements of the product list, read in this order: the side tables once each (so the list is one
// pass however large the catalogue), then the products.
enum class TProductSource { Category, Maker, Supplier, Code, SupplierLink, Note, Location, Product };
struct RProductStatement {
  TProductSource Source;
  int Columns;
  const char* Sql;
};
const RProductStatement kProductStatements[] = {
    {TProductSource::Category, 5, "select CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP from CATEGORY order by 1"},
    {TProductSource::Maker, 2, "select MAKERID, PRODUCER from MAKER"},
    {TProductSource::Supplier, 2, "select SUPPLIERID, COMPANYNAME from SUPPLIER"},
    // The kind is told apart here, not by the store: no expression to work out per code.
    {TProductSource::Code, 4, "select PRODUCTID, BARCODEID, TYPE, BARCODE from BARCODE"},
    {TProductSource::SupplierLink, 3, "select PRODUCTID, RELATEDSUPPPID, SUPPLIERID from RELATEDSUPPP"},
    {TProductSource::Note, 3, "select TABLEID, DESCRIPTIONID, NOTE from DESCRIPTION"},
    {TProductSource::Location, 4, "select TABLEID, RACKID, LOCATION, QUANTITY from LOCATION"},
    {TProductSource::Product, 39,
     "select PRODUCTID, PRODUCTNAME, INVDESCRIPTION, UNIT, SELPERKILOGRAM, CONSIGNMENT, VATINC, COSTPRICE, "
     "RETAILPRICE, WHOLESALE, OTHER, cast(QUANTITY as numeric(18, 2)), QLOWWARNING, QLOWINDICATOR, MAXDISCOUNT, "
     "MINMARKUP, CATEGORIE, MAKERID, lower(BOM), PERBARCODE, GUID, OTHER2, CASESIZE, MIN_QTY, MAX_QTY, ORDER_QTY, "
     "MIN_AMOUNT, MAX_AMOUNT, SELLBY_DAYS, USEBY_DAYS, BRAND, MODEL, COLOUR, \"SIZE\", FLAVOUR, ATT_1, ATT_2, "
     "ATT_3, ATT_4 from PRODUCT"},
};

// The product list built from the rows of kProductStatements, taken in their order.
class TProductList {
public:
  TProductList() : fBytes("\xEF\xBB\xBF") { fText.reserve(1 << 17); }

  void Add(TProductSource source, const TRawRow& row) {
    const auto id = [&row](int c) { return int(row.Int(c)); };
    switch (source) {
      case TProductSource::Category: {
        const QString name = Text(row, 1);
        fCategoryById.insert(id(0), {name, id(2), id(3), id(4)});
        if (!fCategoryByName.contains(name)) fCategoryByName.insert(name, id(0));
        break;
      }
      case TProductSource::Maker: fMakers.insert(id(0), Text(row, 1)); break;
      case TProductSource::Supplier: fSuppliers.insert(id(0), Text(row, 1)); break;
      case TProductSource::Code: {
        const int kind = CodeKind(Text(row, 2));
        if (kind >= 0) KeepFirst(SideFor(id(0)).Codes[kind], row.Int(1), Text(row, 3));
        break;
      }
      case TProductSource::SupplierLink: KeepFirst(SideFor(id(0)).Supplier, row.Int(1), id(2)); break;
      case TProductSource::Note: KeepFirst(SideFor(id(0)).Note, row.Int(1), Text(row, 2)); break;
      case TProductSource::Location:
        KeepFirst(SideFor(id(0)).Location, row.Int(1), qMakePair(Text(row, 2), FloatText(row, 3)));
        break;
      case TProductSource::Product: AddProduct(row); break;
    }
  }
  bool Any() const { return fAny; }
  // What was built so far, with its byte-order mark.
  QByteArray Take() {
    Flush();
    return std::move(fBytes);
  }

private:
  // The place of an item code's kind among the columns, -1 for a kind the list does not show.
  static int CodeKind(QString t) {
    static const QString kinds[] = {QStringLiteral("Bar C"), QStringLiteral("Stock C"), QStringLiteral("Part N"),
                                    QStringLiteral("Cost C")};
    // As the store compares texts: trailing blanks do not count.
    while (t.endsWith(u' ')) t.chop(1);
    for (int k = 0; k < 4; ++k)
      if (t == kinds[k]) return k;
    return -1;
  }
  // Each product's side rows sit in one vector, found through a small hash of ids: the look-ups per row
  // stay in cache however large the catalogue.
  RProductSide& SideFor(int productId) {
    auto slot = fSideOf.find(productId);
    if (slot == fSideOf.end()) {
      slot = fSideOf.insert(productId, qsizetype(fSides.size()));
      fSides.emplace_back();
    }
    return fSides[*slot];
  }
  // Fields go straight onto the line; a separator or line break in a value is cleaned on the way.
  void Field(const QString& f) {
    if (!fFirst) fText += u',';
    fFirst = false;
    for (const QChar c : f)
      if (c == u',' || c == u';' || c == u'\n' || c == u'\r') {
        fText += TServerMethods1::Clean_Export_Value(f);
        return;
      }
    fText += f;
  }
  void EndLine() {
    fText += QLatin1String("\r\n");
    fFirst = true;
    if (fText.size() >= (1 << 16)) Flush();
  }
  // Lines gather as text and go to bytes in blocks: one conversion per block, not per line.
  void Flush() {
    fBytes += fText.toUtf8();
    fText.clear();
  }
  QString CategoryName(int id) const { return fCategoryById.value(id).Name; }

  void AddProduct(const TRawRow& row) {
    if (!fAny) {
      QStringList header;
      AddProductColumns(header);
      for (const QString& name : header) Field(TServerMethods1::Map_Export_Column(name));
      EndLine();
      fAny = true;
    }
    const QString categorie = Text(row, 16);
    const auto byName = fCategoryByName.constFind(categorie);
    const RCategory* category = byName == fCategoryByName.cend() ? nullptr : &*fCategoryById.constFind(*byName);
    QString group = QStringLiteral("MAIN"), cat = categorie, sub;
    if (category) {
      switch (category->Type) {
        case 1: group = category->Name; cat.clear(); break;
        case 2: group = CategoryName(category->SubID); cat = category->Name; break;
        case 3: group = CategoryName(category->Group); cat = CategoryName(category->SubID); sub = category->Name; break;
        default: break;
      }
    }
    static const RProductSide none{};
    const auto found = fSideOf.constFind(int(row.Int(0)));
    const RProductSide& extra = found == fSideOf.cend() ? none : fSides[*found];
    const QString yes = QStringLiteral("yes"), no = QStringLiteral("no"), blank;
    for (int c = 1; c <= 6; ++c) Field(Text(row, c));
    for (int c = 7; c <= 10; ++c) Field(MoneyText(row, c));
    Field(blank);  // RRP
    Field(MoneyText(row, 11));  // the quantity to two places, without its trailing zeros
    Field(blank);  // QUANTITY_VARIANCE
    Field(Text(row, 12));
    for (int c = 13; c <= 15; ++c) Field(FloatText(row, c));
    for (const auto& code : extra.Codes) Field(code.Value);
    Field(group);
    Field(cat);
    Field(sub);
    Field(fMakers.value(int(row.Int(17))));
    Field(extra.Supplier.Set ? fSuppliers.value(extra.Supplier.Value) : blank);
    Field(yes);  // QTY_UPDATE_SKIP
    Field(QStringLiteral(" "));  // NEW_PRODUCT_NAME
    Field(Text(row, 18));
    Field(extra.Note.Value);
    Field(row.Bool(19) ? yes : no);
    Field(extra.Location.Value.first);
    Field(extra.Location.Value.second);
    Field(Text(row, 20));
    Field(MoneyText(row, 21));
    Field(Text(row, 22));
    for (int c = 23; c <= 25; ++c) Field(FloatText(row, c));
    Field(MoneyText(row, 26));
    Field(MoneyText(row, 27));
    Field(Text(row, 28));
    Field(Text(row, 29));
    Field(no);     // UPDATE_IMAGE_SKIP
    Field(blank);  // IMAGE_PATH_URL
    for (int c = 30; c <= 38; ++c) Field(Text(row, c));
    EndLine();
  }

  QHash<int, RCategory> fCategoryById;
  QHash<QString, int> fCategoryByName;
  QHash<int, QString> fMakers, fSuppliers;
  QHash<int, qsizetype> fSideOf;
  std::vector<RProductSide> fSides;
  QByteArray fBytes;
  QString fText;
  bool fFirst = true, fAny = false;
};

// Rows read on one thread and built into lines on another: the store hands its rows over one by one, so
// the lines are built while the next rows are fetched. Batches are taken in the order they were given.
class TRowPipe {
public:
  struct RBatch {
    TProductSource Source = TProductSource::Product;
    TRawRows Rows;
  };
  static constexpr size_t kBatchRows = 256;

  // False once closed.
  bool Pop(RBatch& batch) {
    std::unique_lock lock(fLock);
    fChanged.wait(lock, [this] { return !fQueue.empty() || fClosed; });
    if (fQueue.empty()) return false;
    batch = std::move(fQueue.front());
    fQueue.pop_front();
    fChanged.notify_all();
    return true;
  }
  // Waits only when the builder is far behind (a busy machine), so that the rows held stay bounded.
  void Push(RBatch&& batch) {
    std::unique_lock lock(fLock);
    fChanged.wait(lock, [this] { return fQueue.size() < 64 || fClosed; });
    if (fClosed) return;
    fQueue.push_back(std::move(batch));
    fChanged.notify_all();
  }
  void Close() {
    std::lock_guard lock(fLock);
    fClosed = true;
    fChanged.notify_all();
  }

private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::deque<RBatch> fQueue;
  bool fClosed = false;
};

QMutex& MasterDataLock() {
  static QMutex lock;
  return lock;
}

}  // namespace

bool TServerMethods1::Add_Transaction_Row(TC::RRow row) {
  if (row.GUID.isEmpty() && row.PURPOSE.toLower() != QLatin1String("orders"))
    row.GUID = mtStockTake.RowCount() > 0 ? mtStockTake.Row(mtStockTake.RowCount() - 1).at(TC::GUID)
                                          : QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  mtStockTake.AddRow(row.Texts());
  return true;
}

void TServerMethods1::Write_Transaction_CSV(const QString& pFile) { mtStockTake.Write(pFile); }

std::optional<TServerMethods1::RScan> TServerMethods1::ScanList(const QString& pGUID) {
  const QSqlDatabase db = QueltoDBConnection.Db();
  // The date of INVDATESTAMP after today minus 30 days.
  const QDateTime from(platform::Clock::Date().addDays(-29), QTime(0, 0));
  QSqlQuery sale = ExecSql(db,
                           "select OPENTABLEID, COMMENT from OPENTABLETEMP where GUID = ? and INVDATESTAMP >= ? "
                           "union all "
                           "select OPENTABLEID, COMMENT from OPENTABEL where GUID = ? and INVDATESTAMP >= ? "
                           "order by 1 desc, 2",
                           {pGUID, from, pGUID, from});
  if (!sale.next()) return std::nullopt;
  RScan scan;
  scan.OPENTABLEID = sale.value(0).toInt();
  scan.GUID = pGUID;
  sale.finish();
  const QString where = QStringLiteral("s.OPENTABLEID = ? and s.GUID = ?");
  QSqlQuery lines = ExecSql(db,
                            LinesFrom("OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD", where) + " union all " +
                                LinesFrom("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", where) + " order by 31",
                            {scan.OPENTABLEID, pGUID, scan.OPENTABLEID, pGUID});
  while (lines.next()) scan.Lines << PosRow(lines);
  if (scan.Lines.isEmpty()) return std::nullopt;
  return scan;
}

QList<TC::RRow> TServerMethods1::ScanList_Open() {
  QList<TC::RRow> rows;
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(),
                        LinesFrom("OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP", "s.COMMENT = 'open'") +
                            // Sorted, not walked along the whole GUID index.
                            " order by s.GUID || '', s.OPENTABLEID + 0, sl.PSLINKID + 0");
  while (q.next()) rows << PosRow(q);
  return rows;
}

QList<TC::RRow> TServerMethods1::OrderList(int pOTID, const QString& pGUID) {
  QList<TC::RRow> rows;
  const QDateTime now = platform::Clock::Now();
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(),
                        "select o.TABLENUMBER, o.DESCRIPTION, o.QTY, o.BID, o.PID, o.ORDERSENT, o.PRINTLOCATION, "
                        "o.INS_PID, o.INS_QTY, o.INS_ADJ_COST, o.INS_ADJ_RETAIL, o.INS_GROUP, o.INS_M_PNAME, "
                        "o.INS_M_CATEGORY, o.INS_M_COST, o.INS_M_LINKEDPROD, o.INS_M_UNIT, o.INS_OWNER_PID, "
                        "p.PRODUCTID, p.GUID "
                        "from ORDERS o left join PRODUCT p on p.PRODUCTID = o.INS_PID "
                        "where o.INVNUMBER = ? order by o.ORDERINDEX + 0",
                        {pOTID});
  while (q.next()) {
    TC::RRow r = SideRow(pGUID, QStringLiteral("orders"), now);
    r.TABLENUMBER = Text(q.value(0));
    r.PRODUCT_NAME = Text(q.value(1));
    r.QUANTITY = Text(q.value(2));
    r.InStock = Text(q.value(3));
    r.BAR_CODE = Text(q.value(4));
    r.STATUS = Text(q.value(5));
    r.VReason = Text(q.value(6));
    // The product's GUID travels in place of its id; an id no product has stays as it is.
    r.INS_PID = q.value(18).isNull() ? Text(q.value(7)) : Text(q.value(19));
    r.INS_QTY = FloatText(q.value(8));
    r.INS_ADJ_COST = Money(q.value(9));
    r.INS_ADJ_RETAIL = Money(q.value(10));
    r.INS_Group = Text(q.value(11));
    r.INS_M_PNAME = Text(q.value(12));
    r.INS_M_CATEGORY = Text(q.value(13));
    r.INS_M_COST = MoneyText(q.value(14));
    r.INS_M_LINKEDPROD = Text(q.value(15));
    r.INS_M_UNIT = Text(q.value(16));
    r.INS_OWNER_PID = Text(q.value(17));
    rows << r;
  }
  return rows;
}

QList<TC::RRow> TServerMethods1::paymentList(int pOTID, const QString& pGUID) {
  QList<TC::RRow> rows;
  const QDateTime now = platform::Clock::Now();
  QSqlQuery q = ExecSql(QueltoDBConnection.Db(),
                        "select WAYOFPAYMENT, TOTAL, REFERENCE from PAYMENTTEMP where OPENTABLEID = ? "
                        "order by PAYMENTID + 0",
                        {pOTID});
  while (q.next()) {
    TC::RRow r = SideRow(pGUID, QStringLiteral("payment"), now);
    r.PRODUCT_NAME = Text(q.value(0));
    r.RETAIL_PRICE = MoneyText(q.value(1));
    r.VReason = Text(q.value(2));
    rows << r;
  }
  return rows;
}

bool TServerMethods1::Extract_POS_Transaction(const QString& pTempFile, const QString& pRef1) {
  if (pRef1.isEmpty()) return false;
  const std::optional<RScan> scan = ScanList(pRef1);
  if (!scan) return false;
  mtStockTake.Clear();
  for (const TC::RRow& line : scan->Lines) Add_Transaction_Row(line);
  for (const TC::RRow& order : OrderList(scan->OPENTABLEID, scan->GUID)) Add_Transaction_Row(order);
  for (const TC::RRow& payment : paymentList(scan->OPENTABLEID, scan->GUID)) Add_Transaction_Row(payment);
  Write_Transaction_CSV(pTempFile);
  return true;
}

bool TServerMethods1::Extract_Open_Transactions(const QString& pTempFile, const QString&) {
  const QList<TC::RRow> rows = ScanList_Open();
  if (rows.isEmpty()) return false;
  mtStockTake.Clear();
  for (const TC::RRow& line : rows) Add_Transaction_Row(line);
  Write_Transaction_CSV(pTempFile);
  return true;
}

QString TServerMethods1::UniqueTempFile(const QString& pPrefix) {
  // The time alone names the same file for two clients in one second.
  return TempFolder() + pPrefix + platform::Clock::Now().toString("HHmmss") + '_' +
         QUuid::createUuid().toString(QUuid::Id128).left(12) + ".csv";
}

QString TServerMethods1::TempFileOfClient(const QString& pTempFile) {
  const QDir temp(TempFolder());
  const QFileInfo info(QDir::isAbsolutePath(pTempFile) ? pTempFile : temp.filePath(pTempFile));
  if (pTempFile.trimmed().isEmpty() || info.fileName().isEmpty() ||
      QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(temp.absolutePath()))
    throw platform::Exception("The extract file must lie in the server's temp folder: " + pTempFile);
  return info.absoluteFilePath();
}

QString TServerMethods1::Export_CSV_Data(const QString& pPassword, const QString& pType, const QString& pWHID,
                                         std::optional<QByteArray>& pFileStream, qint64& pSize, int pUserID) {
  pFileStream.reset();
  pSize = 0;
  QString type = pType, reference;
  if (const qsizetype bar = pType.indexOf(u'|'); bar >= 0) {
    type = pType.left(bar);
    reference = pType.mid(bar + 1).trimmed();
  }
  const QString refusal = Check_Client(pPassword, pWHID, pUserID, true);
  if (!refusal.isEmpty()) return refusal;

  QString file;
  bool found = false;
  if (type == QLatin1String("POS_Table")) {
    file = UniqueTempFile(QStringLiteral("Tabel_"));
    found = Extract_POS_Transaction(file, reference);
  } else if (type == QLatin1String("POS_Table_Open")) {
    file = UniqueTempFile(QStringLiteral("Tabel_Open_"));
    found = Extract_Open_Transactions(file, reference);
  } else if (type == QLatin1String("Stock_Local") || type == QLatin1String("POS_Local")) {
    file = UniqueTempFile(QStringLiteral("Products_"));
    const bool any = ExportProducts(file);
    if (!any) {
      QFile::remove(file);
      return QString();
    }
    pFileStream = TakeFile(file);
    pSize = pFileStream ? pFileStream->size() : 0;
    return QString();
  } else {
    const QString text = QStringLiteral("Unknown export type");
    Log(text + ": " + type.left(60));
    return text;
  }
  if (!found) return QStringLiteral("No data found");
  pFileStream = TakeFile(file);
  if (!pFileStream) return QStringLiteral("Unable to extract file");
  pSize = pFileStream->size();
  return QString();
}

QString TServerMethods1::Map_Export_Column(const QString& pName) {
  return pName == QLatin1String("DATEOFBIRTH") ? QStringLiteral("DATE_OF_BIRTH_dd/mm/yyyy") : pName;
}

QString TServerMethods1::Clean_Export_Value(const QString& pValue) {
  QString v = pValue;
  v.replace(u',', u' ').replace(u';', u' ').replace(QStringLiteral("\n"), QStringLiteral("\\n")).remove(u'\r');
  return v;
}

bool TServerMethods1::ExportProducts(const QString& pFile) {
  const QSqlDatabase db = QueltoDBConnection.Db();
  QDir().mkpath(QFileInfo(pFile).absolutePath());
  TProductList list;
  TRowPipe pipe;
  std::exception_ptr buildFailure;
  // The builder takes every batch until the pipe closes, even after a failure of its own, so that the
  // reader never waits on it.
  std::thread builder([&list, &pipe, &buildFailure] {
    TRowPipe::RBatch batch;
    TRawRow row;
    while (pipe.Pop(batch)) {
      if (buildFailure) continue;
      try {
        for (size_t r = 0; r < batch.Rows.Rows(); ++r) {
          row.Read(batch.Rows, r);
          list.Add(batch.Source, row);
        }
      } catch (...) {
        buildFailure = std::current_exception();
      }
    }
  });
  const auto finish = [&pipe, &builder] {
    pipe.Close();
    builder.join();
  };
  try {
    for (const RProductStatement& statement : kProductStatements) {
      QSqlQuery q = ExecSql(db, statement.Sql);
      // The rows go past the driver's QVariant per value: on this list that was most of the reading.
      TRowReader reader(db, q, statement.Sql);
      if (reader.Columns() != statement.Columns) throw EDatabaseError("The product list's columns changed", statement.Sql);
      TRowPipe::RBatch batch{statement.Source, reader.NewRows()};
      while (reader.Next(batch.Rows)) {
        if (batch.Rows.Rows() >= TRowPipe::kBatchRows) {
          pipe.Push(std::move(batch));
          batch = {statement.Source, reader.NewRows()};
        }
      }
      if (batch.Rows.Rows() > 0) pipe.Push(std::move(batch));
    }
  } catch (...) {
    finish();
    // What was gathered is still saved for whoever looks into it.
    try {
      platform::WriteFileWhole(pFile, list.Take());
    } catch (const platform::Exception&) {
    }
    throw;
  }
  // Every batch is in: the builder ends when it has taken them all.
  finish();
  if (buildFailure) std::rethrow_exception(buildFailure);
  const bool any = list.Any();
  platform::WriteFileWhole(pFile, any ? list.Take() : QByteArray());
  return any;
}

bool TServerMethods1::SyncExportData(QString& pMessage, const QString& pPassword, const QString& pWHID, int pUserID,
                                     std::optional<QByteArray>& pFileStream, qint64& pSize) {
  pMessage.clear();
  pFileStream.reset();
  pSize = 0;
  const QString refusal = Check_Client(pPassword, pWHID, pUserID, true);
  if (!refusal.isEmpty()) {
    pMessage = refusal;
    return false;
  }
  // One export at a time: the package's table files share the import folder.
  QMutexLocker lock(&MasterDataLock());
  QString message, file;
  {
    TDM_Global module;
    module.QueltoDBConnection.Database = CurrentDBPath();
    module.QueltoDBConnection.Open();
    file = module.ExportMasterData(ImportFolder(), message);
  }
  if (!QFileInfo::exists(file)) {
    pMessage = "Data could not be extracted: " + message;
    return false;
  }
  Log(message);
  pFileStream = TakeFile(file);
  if (!pFileStream) {
    pMessage = "Data could not be extracted: " + message;
    return false;
  }
  pSize = pFileStream->size();
  return true;
}

}  // namespace localserver
