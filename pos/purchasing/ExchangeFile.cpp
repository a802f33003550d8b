/*
 * Exports and imports item lines as a zip archive that holds one SQLite database with a PortItems
 * table. On the way out, PortRowsFor gathers rows from the store, QueuePortItems saves them in the
 * PORTITEMS table, ReadPortTable lists that queue and WriteExchangeFile packs a list of rows into
 * an archive. On the way in, ReadExchangeFile checks an archive, extracts its database and returns
 * the rows without writing to the store. The column table kColumns drives the SQL of both the
 * queue and the file, so one column order holds throughout.
 */
#include "pos/purchasing/ExchangeFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <zip.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/Clock.h"
#include "platform/ZipArchive.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace purchasing {

using platform::Currency;

namespace {

// Names the member when packing, the entry looked for on import and the extracted file, so a
// change here makes archives with the former name unreadable.
constexpr const char* kEntry = "PortItems.db";

// Decides the SQLite column type and the conversion in WriteSqlite: Stamp and Money both become
// text, the first in ISO form, the second with four decimals.
enum class TCol { Int, Text, Stamp, Money, Real };
struct RColDef {
  const char* Name;
  TCol Type;
};
// Inserts bind by position, so Values must follow this order exactly. A new column needs an entry
// here, one in Values and a line in FromRecord, and PORTITEMS must have a column of that name.
const RColDef kColumns[] = {
    {"PORTID", TCol::Int},         {"PortGroup", TCol::Text},    {"PortStatus", TCol::Text},
    {"ProductName", TCol::Text},   {"Supplier", TCol::Text},     {"InvoiceNo", TCol::Text},
    {"LinkToInvNo", TCol::Text},   {"CreditFlag", TCol::Text},   {"CreditNote", TCol::Text},
    {"Upload", TCol::Text},        {"FWTM", TCol::Text},         {"UserName", TCol::Text},
    {"ProductUnit", TCol::Text},   {"SelPerKilogram", TCol::Text}, {"DateReceived", TCol::Stamp},
    {"PostDate", TCol::Stamp},     {"PostTime", TCol::Stamp},    {"ExportDate", TCol::Stamp},
    {"GoodsID", TCol::Int},        {"Total", TCol::Money},       {"Vat", TCol::Money},
    {"CostPrice", TCol::Money},    {"RetailPrice", TCol::Money}, {"Quantity", TCol::Real},
    {"Bonus", TCol::Real},         {"CreditQTY", TCol::Real},    {"Category", TCol::Text},
    {"CaseSize", TCol::Int},       {"ProdVAT", TCol::Text},      {"Barcode", TCol::Text},
    {"CostCode", TCol::Text},      {"ItemCode", TCol::Text},     {"PartNumber", TCol::Text},
};

// WriteSqlite uses a value's position here as its index into kColumns, so the two lists must also
// have the same length.
QVariantList Values(const RPortItem& r) {
  return {r.PortID,      r.PortGroup,   r.PortStatus,     r.ProductName,  r.Supplier,   r.InvoiceNo,
          r.LinkToInvNo, r.CreditFlag,  r.CreditNote,     r.Upload,       r.FWTM,       r.UserName,
          r.ProductUnit, r.SelPerKilogram, r.DateReceived, r.PostDate,    r.PostTime,   r.ExportDate,
          r.GoodsID,     r.Total.ToVariant(), r.Vat.ToVariant(), r.CostPrice.ToVariant(), r.RetailPrice.ToVariant(),
          r.Quantity,    r.Bonus,       r.CreditQTY,      r.Category,     r.CaseSize,   r.ProdVAT,
          r.Barcode,     r.CostCode,    r.ItemCode,       r.PartNumber};
}

// A value of a file that may come from anywhere: what cannot be read is 0 or empty.
double Number(const QVariant& v) {
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0;
}
Currency Money(const QVariant& v) {
  if (v.isNull()) return {};
  return Currency::Parse(v.toString().trimmed()).value_or(Currency());
}
QDateTime Stamp(const QVariant& v) {
  // Store queries can deliver a real date-time, while an exchange file holds text, and both come
  // through here. Text in neither ISO form gives an invalid QDateTime.
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(v.toString(), Qt::ISODate);
  return d;
}

RPortItem FromRecord(const QSqlQuery& q) {
  // Serves both ReadPortTable and ReadExchangeFile. Columns are found by name, and QSqlRecord
  // ignores case in names, so upper-case names from the store match as well.
  const QSqlRecord rec = q.record();
  const auto v = [&](const char* name) {
    const int i = rec.indexOf(QLatin1String(name));
    // A column the file lacks becomes a null, which the converters turn into 0, empty text or an
    // invalid date instead of failing the import.
    return i < 0 ? QVariant() : q.value(i);
  };
  const auto t = [&](const char* name) { return v(name).toString(); };
  RPortItem r;
  r.PortID = qint64(Number(v("PORTID")));
  r.PortGroup = t("PortGroup");
  r.PortStatus = t("PortStatus");
  r.ProductName = t("ProductName");
  r.Supplier = t("Supplier");
  r.InvoiceNo = t("InvoiceNo");
  r.LinkToInvNo = t("LinkToInvNo");
  r.CreditFlag = t("CreditFlag");
  r.CreditNote = t("CreditNote");
  r.Upload = t("Upload");
  r.FWTM = t("FWTM");
  r.UserName = t("UserName");
  r.ProductUnit = t("ProductUnit");
  r.SelPerKilogram = t("SelPerKilogram");
  r.DateReceived = Stamp(v("DateReceived"));
  r.PostDate = Stamp(v("PostDate"));
  r.PostTime = Stamp(v("PostTime"));
  r.ExportDate = Stamp(v("ExportDate"));
  r.GoodsID = qint64(Number(v("GoodsID")));
  r.Total = Money(v("Total"));
  r.Vat = Money(v("Vat"));
  r.CostPrice = Money(v("CostPrice"));
  r.RetailPrice = Money(v("RetailPrice"));
  r.Quantity = Number(v("Quantity"));
  r.Bonus = Number(v("Bonus"));
  r.CreditQTY = Number(v("CreditQTY"));
  r.Category = t("Category");
  const double caseSize = Number(v("CaseSize"));
  // Converting a double outside the int range is undefined in C++, so large values become 0; 2e9
  // lies just under the limit of 2147483647. Fractions are cut: 6.9 gives 6.
  r.CaseSize = std::fabs(caseSize) < 2e9 ? int(caseSize) : 0;
  r.ProdVAT = t("ProdVAT");
  r.Barcode = t("Barcode");
  r.CostCode = t("CostCode");
  r.ItemCode = t("ItemCode");
  r.PartNumber = t("PartNumber");
  return r;
}

// The product's first code of a kind; empty when it has none.
const char* const kCodes =
    "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Bar C' order by b.BARCODEID), "
    "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Cost C' order by b.BARCODEID), "
    "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Stock C' order by b.BARCODEID), "
    "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Part N' order by b.BARCODEID)";

// The product columns every kind carries, read from the query's last seven values (unit, case size, VAT
// flag and the four codes); `found` says whether the product is there.
void ProductPart(RPortItem& r, const QSqlQuery& q, int first, bool found) {
  // The caller's select must hold the seven columns in this order from position first on. Without
  // a product they are null, which leads to "unit", a case size of 1, the VAT flag "yes" and empty
  // codes. An existing product with a blank unit also gets "unit".
  const QString unit = q.value(first).toString().trimmed();
  r.ProductUnit = unit.isEmpty() ? QStringLiteral("unit") : unit;
  r.CaseSize = found ? q.value(first + 1).toInt() : 1;
  r.ProdVAT = found ? q.value(first + 2).toString() : QStringLiteral("yes");
  r.Barcode = q.value(first + 3).toString();
  r.CostCode = q.value(first + 4).toString();
  r.ItemCode = q.value(first + 5).toString();
  r.PartNumber = q.value(first + 6).toString();
}

QString Person(const QVariant& first, const QVariant& last) { return first.toString() + " " + last.toString(); }

QList<RPortItem> GoodsRows(const QSqlDatabase& db, const QString& group, const RPortSource& s, const QDateTime& start) {
  QList<RPortItem> rows;
  // Taken once, so all rows of one call share the same DateReceived.
  const QDateTime now = platform::Clock::Now();
  for (qint64 id : s.GoodsIDs) {
    // The left joins keep a goods line whose supplier, user, category or product is gone. The
    // category comes from the line's own link first, then from the product. The positions read
    // below follow this column list, with the product's seven columns starting at 23.
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select g.GOODSID, g.PRODUCTNAME, s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, "
                                         "g.CREDITFLAG, g.CREDITNOTE, g.UPLOAD, g.FWTM, u.FIRSTNAME, u.LASTNAME, "
                                         "g.SELPERKILOGRAM, g.POSTDATE, g.POSTTIME, g.TOTAL, g.VAT, g.COSTPRICE, "
                                         "p.RETAILPRICE, g.QUANTITY, g.BONUS, g.CREDITQTY, coalesce(c.CATEGORY, "
                                         "p.CATEGORIE), p.PRODUCTID, p.UNIT, p.CASESIZE, p.VATINC, ") +
                              kCodes +
                              " from GOODSRECIEVED g left join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID left join "
                              "USERS u on u.USERID = g.USERID left join CATEGORY c on c.CATEGORYID = g.CATEGORYID "
                              "left join PRODUCT p on p.PRODUCTID = g.PRODUCTID where g.GOODSID = ?",
                          {id});
    // An id without a goods record is passed over, so the result can be shorter than GoodsIDs.
    if (!q.next()) continue;
    const bool found = !q.value(22).isNull();
    RPortItem r;
    // PortGroupQueued searches for this same trimmed, upper-case form.
    r.PortGroup = group.trimmed().toUpper();
    r.PortStatus = QStringLiteral("EXPORT");
    r.GoodsID = q.value(0).toLongLong();
    r.ProductName = q.value(1).toString();
    r.Supplier = q.value(2).toString();
    r.InvoiceNo = q.value(3).toString();
    r.LinkToInvNo = q.value(4).toString();
    r.CreditFlag = q.value(5).toString();
    r.CreditNote = q.value(6).toString();
    r.Upload = q.value(7).toBool() ? QStringLiteral("true") : QStringLiteral("false");
    r.FWTM = q.value(8).toString();
    r.UserName = Person(q.value(9), q.value(10));
    r.SelPerKilogram = q.value(11).toString();
    r.DateReceived = now;
    r.PostDate = q.value(12).toDateTime();
    r.PostTime = q.value(13).toDateTime();
    r.ExportDate = start;
    r.Total = Currency::FromVariant(q.value(14));
    r.Vat = Currency::FromVariant(q.value(15));
    r.CostPrice = Currency::FromVariant(q.value(16));
    r.RetailPrice = found ? Currency::FromVariant(q.value(17)) : Currency();
    r.Quantity = q.value(18).toDouble();
    r.Bonus = q.value(19).toDouble();
    r.CreditQTY = q.value(20).toDouble();
    r.Category = q.value(21).toString();
    ProductPart(r, q, 23, found);
    rows << r;
  }
  return rows;
}

QList<RPortItem> InvoiceRows(const QSqlDatabase& db, const RPortSource& s, const QDateTime& start) {
  // One hit in SOLDLINKSTEMP makes the main query read the two TEMP tables; otherwise it reads
  // SOLDLINKS and PRODUCTSSOLD. The suffix joined into the SQL is one of two fixed texts, while
  // the sale id is bound.
  QSqlQuery current = ExecSql(db, "select first 1 1 from SOLDLINKSTEMP where OPENTABLEID = ?", {s.SaleID});
  const QString suffix = current.next() ? QStringLiteral("TEMP") : QString();
  current.finish();
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select ps.PRODUCTNAME, sl.EXCL, sl.TOTAL, sl.WEIGHT, sl.QUANTITY, sl.SELLTIME, "
                                       "u.FIRSTNAME, u.LASTNAME, p.RETAILPRICE, ps.RETAILPRICE, ps.CATEGORIE, ps.UNIT, "
                                       "p.PRODUCTID, p.UNIT, p.CASESIZE, p.VATINC, ") +
                            kCodes + ", sl.COMMENT, ps.VATINC from SOLDLINKS" + suffix + " sl join PRODUCTSSOLD" + suffix +
                            " ps on ps.PRODUCTSSOLDID = sl.PRODUCTSSOLDID left join USERS u on u.USERID = sl.USERID "
                            "left join PRODUCT p on p.PRODUCTID = ps.PRODUCTID where sl.OPENTABLEID = ? order by "
                            "sl.PSLINKID",
                        {s.SaleID});
  const QDateTime now = platform::Clock::Now();
  const QString sale = QString::number(s.SaleID);
  QList<RPortItem> rows;
  while (q.next()) {
    const bool found = !q.value(12).isNull();
    // A credit note's lines carry the comment "credit".
    const bool credit = q.value(20).toString().trimmed().compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0;
    RPortItem r;
    // The group comes from the sale and is chosen line by line: sale 57 gives "INV: 57" for an
    // ordinary line and "CREDIT: 57" for a credit line.
    r.PortGroup = ((credit ? "CREDIT: " : "INV: ") + sale).toUpper();
    r.PortStatus = QStringLiteral("EXPORT");
    r.ProductName = q.value(0).toString();
    r.Supplier = s.CompanyName;
    r.InvoiceNo = r.LinkToInvNo = sale;
    r.CreditFlag = r.CreditNote = credit ? QStringLiteral("yes") : QStringLiteral("no");
    r.Upload = QStringLiteral("false");
    r.UserName = Person(q.value(6), q.value(7));
    const double weight = q.value(3).toDouble(), qty = q.value(4).toDouble();
    r.SelPerKilogram = weight != 0 ? QStringLiteral("yes") : QStringLiteral("no");
    r.DateReceived = now;
    r.PostDate = r.PostTime = q.value(5).toDateTime();
    r.ExportDate = start;
    // No goods record stands behind a sale line. ProductRows uses -2, which keeps the two kinds
    // apart in the queue.
    r.GoodsID = -1;
    const Currency excl = Currency::FromVariant(q.value(1));
    r.Total = excl;
    r.Vat = Currency::FromVariant(q.value(2)) - excl;
    // The cost of one unit (one kilogram when weighed); a line without a quantity or weight keeps its excl.
    const double per = weight != 0 ? weight * qty : qty;
    // An amount of 30 with weight 1.5 and quantity 2 is divided by 3 and costs 10; unweighed it is
    // divided by 2 and costs 15. The zero test avoids a division by zero.
    r.CostPrice = per != 0 ? Currency::FromDouble(excl.ToDouble() / per) : excl;
    // The product's present price wins; the price kept with the sale is used when the product is
    // gone or has none.
    r.RetailPrice = Currency::FromVariant(found && !q.value(8).isNull() ? q.value(8) : q.value(9));
    r.Quantity = qty;
    r.Category = q.value(10).toString();
    ProductPart(r, q, 13, found);
    // Must come after ProductPart, whose defaults "unit" and "yes" are replaced here and remain
    // where the sale line is blank too.
    if (!found) {
      // A product removed since the sale: the line's own unit and VAT flag.
      if (!q.value(11).toString().trimmed().isEmpty()) r.ProductUnit = q.value(11).toString().trimmed();
      if (!q.value(21).toString().trimmed().isEmpty()) r.ProdVAT = q.value(21).toString().trimmed();
    }
    rows << r;
  }
  return rows;
}

QList<RPortItem> ProductRows(const QSqlDatabase& db, const QString& group, const RPortSource& s, const QDateTime& start) {
  // The product with its category and codes once; a product whose category is gone sends nothing.
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select p.PRODUCTNAME, p.SELPERKILOGRAM, p.COSTPRICE, p.RETAILPRICE, "
                                       "(select first 1 c.CATEGORY from CATEGORY c where upper(c.CATEGORY) = "
                                       "upper(p.CATEGORIE) order by c.CATEGORYID), p.PRODUCTID, p.UNIT, p.CASESIZE, "
                                       "p.VATINC, ") +
                            kCodes + " from PRODUCT p where p.PRODUCTID = ?",
                        {s.ProductID});
  if (!q.next() || q.value(4).isNull()) return {};
  // Filled once as a template; the loop at the end appends a copy per supplier link and changes
  // just the supplier.
  RPortItem r;
  r.PortGroup = group.trimmed().toUpper();
  r.PortStatus = QStringLiteral("EXPORT");
  r.ProductName = q.value(0).toString();
  r.InvoiceNo = r.LinkToInvNo = QStringLiteral("0");
  r.CreditFlag = r.CreditNote = QStringLiteral("no");
  r.Upload = QStringLiteral("false");
  r.UserName = s.SignedInUser;
  r.SelPerKilogram = q.value(1).toString();
  r.DateReceived = r.PostDate = r.PostTime = platform::Clock::Now();
  r.ExportDate = start;
  r.GoodsID = -2;
  r.CostPrice = Currency::FromVariant(q.value(2));
  r.RetailPrice = Currency::FromVariant(q.value(3));
  r.Category = q.value(4).toString();
  ProductPart(r, q, 6, true);
  q.finish();
  // One row per supplier link; a product without a link sends nothing.
  QSqlQuery links = ExecSql(db,
                            "select s.COMPANYNAME from RELATEDSUPPP l left join SUPPLIER s on s.SUPPLIERID = "
                            "l.SUPPLIERID where l.PRODUCTID = ? order by l.RELATEDSUPPPID",
                            {s.ProductID});
  QList<RPortItem> rows;
  while (links.next()) {
    // The left join keeps a link whose supplier is gone, and its row goes out with an empty
    // supplier name.
    r.Supplier = links.value(0).toString();
    rows << r;
  }
  return rows;
}

QString ColumnList() { return PortColumns().join(", "); }

// One SQLite connection of our own, removed with the object.
class TSqliteFile {
public:
  // Qt registers connections globally by name, so a random name keeps two open files from
  // replacing each other's connection. A failed open does not throw; callers have to ask Open()
  // first.
  TSqliteFile(const QString& path, bool readOnly)
      : fName(QStringLiteral("exchange-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
    db.setDatabaseName(path);
    // Options take effect at open(), so they are set before it. Read-only mode also stops SQLite
    // from creating a missing file.
    if (readOnly) db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    fOpen = db.open();
  }
  // The inner block ends the local handle first, because Qt expects no handle or query to remain
  // when removeDatabase runs. For the same reason users declare their handles and queries after
  // the TSqliteFile, so those are destroyed before it.
  ~TSqliteFile() {
    {
      QSqlDatabase db = QSqlDatabase::database(fName, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(fName);
  }
  bool Open() const { return fOpen; }
  QSqlDatabase Db() const { return QSqlDatabase::database(fName, false); }

private:
  QString fName;
  bool fOpen = false;
};

void WriteSqlite(const QList<RPortItem>& rows, const QString& path) {
  // The path must not hold a PortItems table yet, or the create statement fails; WriteExchangeFile
  // passes a path in a new temporary folder.
  TSqliteFile file(path, false);
  if (!file.Open()) throw platform::Exception("Cannot create " + path);
  QSqlDatabase db = file.Db();
  QStringList defs;
  for (const RColDef& c : kColumns) {
    // Money is kept as TEXT because SQLite has no exact decimal type and REAL would round in
    // binary.
    const char* type = c.Type == TCol::Int ? "INTEGER" : c.Type == TCol::Real ? "REAL" : "TEXT";
    defs << QString::fromLatin1(c.Name) + " " + type;
  }
  QSqlQuery q(db);
  if (!q.exec("create table PortItems (" + defs.join(", ") + ")")) throw platform::Exception(q.lastError().text());
  // One transaction spans the inserts; otherwise SQLite would commit after each row, which is slow
  // for long lists.
  db.transaction();
  if (!q.prepare("insert into PortItems (" + ColumnList() + ") values (" +
                 QStringList(PortColumns().size(), "?").join(", ") + ")"))
    throw platform::Exception(q.lastError().text());
  for (const RPortItem& r : rows) {
    const QVariantList values = Values(r);
    for (int i = 0; i < values.size(); ++i) {
      QVariant v = values.at(i);
      if (kColumns[i].Type == TCol::Stamp) v = v.toDateTime().isValid() ? v.toDateTime().toString(Qt::ISODateWithMs) : QVariant();
      else if (kColumns[i].Type == TCol::Money) v = Currency::FromVariant(v).Format(4);
      // The prepared statement is reused, so each placeholder is bound afresh, nulls included, and
      // no value carries over from the row before.
      q.bindValue(i, v);
    }
    if (!q.exec()) throw platform::Exception(q.lastError().text());
  }
  if (!db.commit()) throw platform::Exception(db.lastError().text());
}

QString ZipReason(zip_t* zip) { return QString::fromUtf8(zip_strerror(zip)); }

void WriteZip(const QString& member, const QString& archive) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    // Without an archive handle there is nothing to ask for a message, so the code from zip_open
    // is turned into text through a separate error object.
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw platform::Exception("Cannot create " + archive + ": " + reason);
  }
  // Libzip reads the member's data at zip_close, not here, so the file must stay in place until
  // then.
  zip_source_t* source = zip_source_file(zip, QFile::encodeName(member).constData(), 0, -1);
  if (!source) {
    // The text is copied first because zip_discard frees the handle that owns it.
    const QString reason = ZipReason(zip);
    zip_discard(zip);
    throw platform::Exception(reason);
  }
  // On success the archive takes over the source; on failure the source still belongs to this
  // function, hence the free in this branch alone.
  if (zip_file_add(zip, kEntry, source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(source);
    const QString reason = ZipReason(zip);
    zip_discard(zip);
    throw platform::Exception(reason);
  }
  // The data is written at this point, so a full disk shows up here. A failed zip_close leaves the
  // handle open, and zip_discard releases it.
  if (zip_close(zip) != 0) {
    const QString reason = ZipReason(zip);
    zip_discard(zip);
    throw platform::Exception(reason);
  }
}

}  // namespace

const QStringList& PortColumns() {
  static const QStringList columns = [] {
    QStringList c;
    for (const RColDef& d : kColumns) c << QString::fromLatin1(d.Name);
    return c;
  }();
  return columns;
}

TPortKind PortKindFromText(const QString& pKind) {
  // Case and outer spaces are ignored, so " Invoice " selects Invoice. Other text, the empty one
  // included, throws.
  const QString k = pKind.trimmed().toLower();
  if (k == "goods") return TPortKind::Goods;
  if (k == "invoice") return TPortKind::Invoice;
  if (k == "product") return TPortKind::Product;
  throw platform::Exception("Unknown export kind " + pKind);
}

QList<RPortItem> PortRowsFor(const QSqlDatabase& db, TPortKind pKind, const QString& pGroup, const RPortSource& pSource,
                             const QDateTime& pExportStart) {
  switch (pKind) {
    case TPortKind::Goods: return GoodsRows(db, pGroup, pSource, pExportStart);
    // pGroup has no effect for this kind, as InvoiceRows makes its own group from the sale.
    case TPortKind::Invoice: return InvoiceRows(db, pSource, pExportStart);
    case TPortKind::Product: return ProductRows(db, pGroup, pSource, pExportStart);
  }
  return {};
}

int QueuePortItems(const QSqlDatabase& db, const QString& pGroup, TPortKind pKind, const RPortSource& pSource,
                   const QDateTime& pExportStart) {
  // The rows are gathered before the first write; a source that yields none queues nothing and
  // returns 0.
  const QList<RPortItem> rows = PortRowsFor(db, pKind, pGroup, pSource, pExportStart);
  const QString sql = "insert into PORTITEMS (" + ColumnList() + ") values (" +
                      QStringList(PortColumns().size(), "?").join(", ") + ")";
  const QDateTime now = platform::Clock::Now();
  // A copy, because the row gets its PortID here; the gathering functions leave that field unset.
  for (RPortItem r : rows) {
    r.PortID = NextGeneratorValue(QStringLiteral("PORTITEMS"), db);
    ExecSql(db, sql, Values(r));
    // Goods rows alone carry a real GOODSID, so this kind alone is marked in its own table, under
    // the same group text as the queued row.
    if (pKind == TPortKind::Goods)
      ExecSql(db, "update GOODSRECIEVED set PORTSTATUS = 'DONE', PORTGROUP = ?, DATALASTUPDATED = ? where GOODSID = ?",
              {pGroup.trimmed().toUpper(), now, r.GoodsID});
  }
  return int(rows.size());
}

QList<RPortItem> ReadPortTable(const QSqlDatabase& db) {
  // PORTID settles the order among rows that agree in the other two, as product rows do with "0"
  // and -2.
  QSqlQuery q = ExecSql(db, "select " + ColumnList() + " from PORTITEMS order by INVOICENO, GOODSID, PORTID");
  QList<RPortItem> rows;
  while (q.next()) rows << FromRecord(q);
  return rows;
}

int PortTableCount(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select count(*) from PORTITEMS");
  return q.next() ? q.value(0).toInt() : 0;
}

bool PortGroupQueued(const QSqlDatabase& db, const QString& pGroup) {
  // The argument is brought to the stored form first, so " inv: 57 " finds the rows of "INV: 57".
  QSqlQuery q = ExecSql(db, "select first 1 1 from PORTITEMS where PORTGROUP = ?", {pGroup.trimmed().toUpper()});
  return q.next();
}

void ClearPortTable(const QSqlDatabase& db) { ExecSql(db, "delete from PORTITEMS"); }

void RemovePortItem(const QSqlDatabase& db, qint64 pPortID) {
  ExecSql(db, "delete from PORTITEMS where PORTID = ?", {pPortID});
}

void WriteExchangeFile(const QList<RPortItem>& rows, const QString& pPath) {
  // Removed with its contents when the function ends, also by an exception, and it has to outlive
  // WriteZip, which reads the database from it.
  QTemporaryDir work;
  if (!work.isValid()) throw platform::Exception("Cannot create a temporary folder");
  const QString member = work.filePath(kEntry);
  WriteSqlite(rows, member);
  // Lies beside the target so that the rename stays within one folder. A leftover from an
  // interrupted run is removed first.
  const QString part = pPath + ".part";
  QFile::remove(part);
  // If packing fails, the partial file goes and an archive already at pPath stays as it was.
  try {
    WriteZip(member, part);
  } catch (...) {
    QFile::remove(part);
    throw;
  }
  // rename() replaces the old file in one step: a reader never sees half an archive.
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(pPath).constData()) != 0) {
    QFile::remove(part);
    throw platform::Exception("Cannot create " + pPath);
  }
}

RExchangeContents ReadExchangeFile(const QString& pPath, const QString& pFolder, qint64 pLimit) {
  const QString invalid = QStringLiteral("File does not seem to be valid import file");
  QList<platform::ZipEntry> entries;
  std::unique_ptr<platform::ZipReader> zip;
  // A file the reader cannot open and an archive without entries lead to the same message and
  // exception type.
  try {
    zip = std::make_unique<platform::ZipReader>(pPath);
    entries = zip->Entries();
  } catch (const platform::Exception&) {
    throw EExchangeFile("Error - this is not a valid export file");
  }
  if (entries.isEmpty()) throw EExchangeFile("Error - this is not a valid export file");
  const platform::ZipEntry* wanted = nullptr;
  // Each name is checked, not just the wanted one, so a single entry with a path refuses the whole
  // archive. A folder or link called PortItems.db does not count as the database.
  for (const platform::ZipEntry& e : entries) {
    if (e.Name.contains('/') || e.Name.contains('\\') || e.Name.contains(QLatin1String("..")) ||
        !platform::IsSafeZipEntryName(e.Name))
      throw EExchangeFile(invalid + " (it holds the entry \"" + e.Name + "\").");
    // Points into entries, so that list must not change before Extract has run.
    if (e.Name == QLatin1String(kEntry) && !e.Folder && !e.Link) wanted = &e;
  }
  if (!wanted) throw EExchangeFile(invalid);

  RExchangeContents out;
  // Built from the constant and not from a name in the archive, so the target lies directly in
  // pFolder. A file already there is overwritten.
  out.Extracted = QDir(pFolder).filePath(kEntry);
  {
    // The enclosing block closes the file, and so flushes its buffer, before SQLite opens the same
    // path.
    QFile file(out.Extracted);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EExchangeFile("Cannot create " + out.Extracted);
    try {
      zip->Extract(*wanted, file, pLimit);
    } catch (const platform::Exception& e) {
      file.close();
      QFile::remove(out.Extracted);
      throw EExchangeFile(invalid + " (" + e.Message() + ")");
    }
  }

  try {
    // Lives inside the try block so that a throw closes the connection before the handler removes
    // the file.
    TSqliteFile file(out.Extracted, true);
    if (!file.Open()) throw EExchangeFile(invalid);
    QSqlQuery kind(file.Db());
    // The name is matched without regard to case, but the type must be a table, so a view called
    // PortItems is refused.
    if (!kind.exec("select type from sqlite_master where lower(name) = 'portitems'") || !kind.next() ||
        kind.value(0).toString() != QLatin1String("table"))
      throw EExchangeFile(invalid);
    kind.finish();
    QSqlQuery q(file.Db());
    // Naming the columns would make the query fail for a file that lacks one; with * FromRecord
    // can fill the gaps.
    if (!q.exec("select * from PortItems order by InvoiceNo")) throw EExchangeFile(invalid);
    while (q.next()) out.Rows << FromRecord(q);
  } catch (...) {
    // What cannot be read is not left behind to be mistaken for an import.
    QFile::remove(out.Extracted);
    throw;
  }
  // On success the extracted database stays on disk, and Extracted tells the caller where it is.
  return out;
}

}  // namespace purchasing
