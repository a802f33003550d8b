/*
 * Parses a downloaded product list and writes it into the store database in one transaction.
 * Process_Products opens its own connection, checks each entry and hands it to UpsertVendProduct,
 * which finds or makes the supplier, the categories and the product, then renews the stock code
 * and the supplier link. A bad entry throws inside the write unit, so entries written before it
 * are not kept, and the caller gets the reason as text. TStatements goes along through the whole
 * run, so that prepared statements and keys already found are used again.
 */
#include "pos/orders/GloCellWorker.h"

#include <QtCore/QAtomicInteger>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "pos/orders/GloCellAPI.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"

namespace {

// Must stay in upper case: it goes into the category cache as it stands, while lookups there use
// the upper-case name.
const QString kTopCategory = QStringLiteral("GLOCELL");

// A list entry that lacks what the import needs: the whole list is refused.
class EBadEntry : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// A missing member refuses the whole list, but one that is null, an array or an object gives an
// empty text. `element` counts from 0 and the message from 1, so index 4 is reported as entry 5.
QString Member(const QJsonObject& o, const char* key, int element) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd())
    throw EBadEntry(QStringLiteral("Entry %1 of the product list has no \"%2\"").arg(element + 1).arg(key));
  if (it->isString()) return it->toString();
  // The shortest form adds no decimals: an id sent as the number 1234 becomes "1234" and matches
  // the same id sent as a text.
  if (it->isDouble()) return QString::number(it->toDouble(), 'g', QLocale::FloatingPointShortest);
  if (it->isBool()) return it->toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

// Takes a whole number as a JSON number or as a text: 500 and " 500 " both give 500, while 5.5,
// "5.50" and null refuse the list.
int Cents(const QJsonObject& o, const char* key, int element) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd())
    throw EBadEntry(QStringLiteral("Entry %1 of the product list has no \"%2\"").arg(element + 1).arg(key));
  if (it->isDouble()) {
    const double d = it->toDouble();
    // The range is tested before the cast, because converting a double outside int's range is
    // undefined.
    if (std::floor(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return int(d);
  } else if (it->isString()) {
    bool ok = false;
    const int v = it->toString().trimmed().toInt(&ok);
    if (ok) return v;
  }
  throw EBadEntry(
      QStringLiteral("The \"%1\" of entry %2 of the product list is not a whole number").arg(key).arg(element + 1));
}

// A bill-payment limit: a decimal as a number or a text (either decimal mark); 0 when missing or unreadable.
platform::Currency Limit(const QJsonObject& o, const char* key) {
  // A number of 1e14 or more, in either direction, skips the conversion and ends as 0, since it is
  // no text either.
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isDouble() && std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < 1e14)
    return platform::Currency::FromDouble(v.toDouble());
  if (v.isString()) {
    QString text = v.toString().trimmed();
    // Makes "12,50" into "12.50" before it is parsed.
    text.replace(',', '.');
    if (const auto c = platform::Currency::Parse(text)) return *c;
  }
  return {};
}

// Qt keeps database connections in one process-wide table by name, and a second one under the same
// name would replace the first. The thread id alone can come back after a thread has ended; the
// counter keeps the names apart.
QString ConnectionName() {
  static QAtomicInteger<quint64> counter;
  return QStringLiteral("GloCellImport_%1_%2")
      .arg(quintptr(QThread::currentThreadId()))
      .arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

// The statements of one import, prepared once inside its transaction, and the category keys it found.
class TGloCellAPI_Worker::TStatements {
public:
  explicit TStatements(const QSqlDatabase& db) : fDb(db), fPrepared(db) {}

  QSqlQuery& Exec(const QString& sql, const QVariantList& params) { return fPrepared.Exec(sql, params); }
  // The first column of the first row; nullopt without a row.
  std::optional<int> Key(const QString& sql, const QVariantList& params) {
    // The query is the shared prepared one, so the value is copied out before finish() closes its
    // cursor and leaves the statement free for the next entry.
    QSqlQuery& q = fPrepared.Exec(sql, params);
    std::optional<int> key;
    if (q.next()) key = q.value(0).toInt();
    q.finish();
    return key;
  }
  int NextKey(const char* table) { return int(TdmDBConnection::GetNextGenValue(QLatin1String(table), fDb)); }

  // Keys this import found or made, by upper-case name: a list names the same few again and again.
  QHash<QString, int> Categories;
  QHash<QString, int> Suppliers;

private:
  QSqlDatabase fDb;
  TPreparedStatements fPrepared;
};

TGloCellAPI_Worker::TGloCellAPI_Worker(const QString& pLogFile, const QString& pFileLocation)
    : fLogFilePath(pLogFile), fFileLocation(pFileLocation) {}

// Platform and standard exceptions end here as the returned text. An empty reply returns the same
// empty text as a successful import, and so does an empty JSON array, whatever `pType` is, because
// the type is looked at per entry.
QString TGloCellAPI_Worker::Process_Products(const QString& pType, const QString& pJsonString,
                                             const RSystemVars& fSystemVars) {
  if (pJsonString.isEmpty()) return {};
  try {
    // Declared before the transaction, so that it is destroyed after it and the transaction never
    // outlives its connection.
    TFDConnection connection(ConnectionName());
    connection.Database = fSystemVars.DB_Whouse;
    connection.Open();
    TFDTransaction transaction(connection);
    // The list is stored whole or not at all; its statements and the keys it made live in one run.
    RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
      const QJsonDocument doc = platform::ReadJson(pJsonString, nullptr, platform::LongListLimits());
      if (!doc.isArray()) throw EBadEntry(QStringLiteral("The product list is not a JSON array"));
      const QJsonArray list = doc.array();
      TStatements sql(db);
      for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
          throw EBadEntry(QStringLiteral("Entry %1 of the product list is no object").arg(i + 1));
        const QJsonObject e = list.at(i).toObject();
        // A fresh record per entry: an amount or limit from the entry before must not carry over
        // into a list that has none.
        RGloCelProduct p;
        // Here an entry is a vendor with its products nested inside. The vendor members are read
        // once and stay in `p`, while id, name and limits are overwritten for each product.
        if (pType == QLatin1String("billPayments")) {
          p.vendorId = Member(e, "vendorId", i);
          p.vendor = Member(e, "vendorName", i);
          p.category = QStringLiteral("Bill Payments");
          const auto products = e.constFind(QLatin1String("products"));
          if (products == e.constEnd() || !products->isArray())
            throw EBadEntry(QStringLiteral("Entry %1 of the product list has no \"products\"").arg(i + 1));
          for (const QJsonValue& v : products->toArray()) {
            // An item that is no object becomes an empty one, so the next read throws for it
            // instead of passing it over.
            const QJsonObject item = v.toObject();
            p.id = Member(item, "productId", i);
            p.name = Member(item, "name", i);
            // The value is not used; the call is there to refuse a list whose product lacks this
            // member.
            Member(item, "partialPaymentAllowed", i);
            p.Prod_min = Limit(item, "minimumAmount");
            p.Prod_max = Limit(item, "maximumAmount");
            // A blank name skips just this product; the rest of the list goes on.
            if (!p.name.trimmed().isEmpty()) UpsertVendProduct(sql, p);
          }
          continue;
        }
        p.id = Member(e, "id", i);
        p.name = Member(e, "name", i);
        if (pType == QLatin1String("airtime")) {
          // The network is both the product and its supplier, and with no amount given the product
          // is made with a retail price of 0.
          p.vendor = p.name;
          p.category = QStringLiteral("Airtime");
        } else if (pType == QLatin1String("bundle")) {
          // The vendor id serves as the supplier's name. `p.vendorId` stays empty, so a vendor id
          // already stored with that supplier is left alone.
          p.vendor = Member(e, "vendorId", i);
          p.category = QStringLiteral("Data Bundle");
          p.amount = Cents(e, "amount", i);
        } else if (pType == QLatin1String("voucher")) {
          p.vendor = Member(e, "vendorName", i);
          p.category = QStringLiteral("Airtime Vouchers");
          p.amount = Cents(e, "amount", i);
        } else {
          throw EBadEntry(QStringLiteral("Unknown product list type: %1").arg(pType));
        }
        if (!p.name.trimmed().isEmpty()) UpsertVendProduct(sql, p);
      }
    });
    return {};
  } catch (const platform::Exception& e) {
    return QStringLiteral("The product list was not imported: ") + e.Message();
  } catch (const std::exception& e) {
    return QStringLiteral("The product list was not imported: ") + QString::fromUtf8(e.what());
  }
}

// Supplier and categories come first, because the product and its links refer to them. Importing
// the same list again finds the rows it made before; a known product keeps its stored name and
// price, and only its category and limits are renewed.
void TGloCellAPI_Worker::UpsertVendProduct(TStatements& pSql, const RGloCelProduct& pProduct) {
  const QString vendor = pProduct.vendor.trimmed();
  // PRODUCT.CATEGORIE holds this text rather than a key, and the product lookup compares it
  // exactly. "Data Bundle" is therefore stored, cached and searched as "DATA BUNDLE".
  const QString category = pProduct.category.trimmed().toUpper();

  // Supplier by name. A list that gives no vendor id leaves the one the supplier has.
  std::optional<int> found = pSql.Suppliers.contains(vendor.toUpper())
                                 ? std::optional<int>(pSql.Suppliers.value(vendor.toUpper()))
                                 : pSql.Key(QStringLiteral("SELECT FIRST 1 SUPPLIERID FROM SUPPLIER "
                                                           "WHERE upper(COMPANYNAME) = upper(?) ORDER BY SUPPLIERID"),
                                            {vendor});
  int supplierId;
  if (found) {
    supplierId = *found;
    if (!pProduct.vendorId.isEmpty())
      pSql.Exec(QStringLiteral("UPDATE SUPPLIER SET SUP_VENDORID = ? WHERE SUPPLIERID = ?"),
                {pProduct.vendorId, supplierId});
  } else {
    supplierId = pSql.NextKey("SUPPLIER");
    pSql.Exec(QStringLiteral("INSERT INTO SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG, SUP_VENDORID, "
                             "AIRTIME) VALUES (?, ?, 'yes', '31', 'yes', ?, 1)"),
              {supplierId, vendor.toUpper(), NotNullText(pProduct.vendorId)});
  }
  // Remembered whether found or made, so the next entry of this vendor needs no SELECT and cannot
  // insert the supplier twice.
  pSql.Suppliers.insert(vendor.toUpper(), supplierId);

  // The GLOCELL group and the list's category below it.
  const auto categoryKey = [&pSql](const QString& name) -> std::optional<int> {
    const auto cached = pSql.Categories.constFind(name.toUpper());
    if (cached != pSql.Categories.constEnd()) return *cached;
    const auto found = pSql.Key(
        QStringLiteral("SELECT FIRST 1 CATEGORYID FROM CATEGORY WHERE upper(CATEGORY) = upper(?) ORDER BY CATEGORYID"),
        {name});
    // A name that was not found is not cached; the branch that inserts the category stores its new
    // key itself.
    if (found) pSql.Categories.insert(name.toUpper(), *found);
    return found;
  };
  const QString insertCategory = QStringLiteral(
      "INSERT INTO CATEGORY (CATEGORYID, CATEGORY, CASHOFFCAT, CATTYPE, SUBID, CATGROUP) VALUES (?, ?, false, ?, ?, "
      "?)");
  std::optional<int> top = categoryKey(kTopCategory);
  // The top group names itself as its CATGROUP, and a list's category names the group as both
  // SUBID and CATGROUP. With keys 40 and 41 the rows are (40, GLOCELL, type 1, SUBID 0, group 40)
  // and (41, AIRTIME, type 2, SUBID 40, group 40).
  if (!top) {
    top = pSql.NextKey("CATEGORY");
    pSql.Exec(insertCategory, {*top, kTopCategory, 1, 0, *top});
    pSql.Categories.insert(kTopCategory, *top);
  }
  if (!categoryKey(category)) {
    const int key = pSql.NextKey("CATEGORY");
    pSql.Exec(insertCategory, {key, category, 2, *top, *top});
    pSql.Categories.insert(category, key);
  }

  // The product is the prepaid product of this list that carries the vendor's id as its stock code; an
  // ordinary product that happens to share the name is not touched.
  int productId;
  // The category is part of the search because the lists number their products separately: id "12"
  // in the airtime list and id "12" in the voucher list become two products.
  if (const auto product = pSql.Key(QStringLiteral("SELECT FIRST 1 p.PRODUCTID FROM BARCODE b "
                                                   "JOIN PRODUCT p ON p.PRODUCTID = b.PRODUCTID "
                                                   "WHERE b.BARCODE = ? AND b.\"TYPE\" = 'Stock C' AND p.AIRTIME = 1 "
                                                   "AND p.CATEGORIE = ?"),
                                    {pProduct.id, category})) {
    productId = *product;
    pSql.Exec(QStringLiteral("UPDATE PRODUCT SET AIRTIME = 1, CATEGORIE = ?, MIN_AMOUNT = ?, MAX_AMOUNT = ? "
                             "WHERE PRODUCTID = ?"),
              {category, pProduct.Prod_min.ToVariant(), pProduct.Prod_max.ToVariant(), productId});
  } else {
    productId = pSql.NextKey("PRODUCT");
    // Read once, so that PRODUCTDATE and LOGDATE agree even around midnight.
    const QDateTime now = platform::Clock::Now();
    // The price is worked out in 64-bit whole numbers, multiplying by the scale before dividing by
    // 100. 2950 cents thus become 29.50 without passing through a double, and a large amount does
    // not overflow an int.
    pSql.Exec(
        QStringLiteral(
            "INSERT INTO PRODUCT (PRODUCTID, CATEGORIE, PRODUCTNAME, INVDESCRIPTION, MAKERID, SERIALNUMBER, "
            "CONSIGNMENT, COSTPRICE, RETAILPRICE, QUANTITY, QLOWINDICATOR, QUANTITYTOTAL, SELPERKILOGRAM, VATINC, "
            "MAXDISCOUNT, MINMARKUP, UNIT, PRODUCTDATE, LOGDATE, PRICEID, SPECIALPRICE, OTHER, OTHER2, WHOLESALE, "
            "SPECIALCOST, PERBARCODE, PLINKEDFLAG, ALLOWCLIENTDISC, MODIFIERCOST, CASESIZE, AIRTIME, BOM, GUID, "
            "MIN_QTY, MAX_QTY, ORDER_QTY, MIN_AMOUNT, MAX_AMOUNT) "
            "VALUES (?, ?, ?, ?, 999999, 'no', 'no', 0, ?, 0, 0, 0, 'no', 'yes', 0, 0, 'unit', ?, ?, -1, 0, 0, 0, "
            "0, 0, false, false, false, false, 0, 1, 'no', ?, 0, 0, 0, ?, ?)"),
        {productId, category, pProduct.name, pProduct.name,
         platform::Currency::FromRaw(qint64(pProduct.amount) * platform::Currency::Scale / 100).ToVariant(), now.date(),
         now, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), pProduct.Prod_min.ToVariant(),
         pProduct.Prod_max.ToVariant()});
  }

  // One stock code: the vendor's product id.
  pSql.Exec(QStringLiteral("DELETE FROM BARCODE WHERE PRODUCTID = ? AND \"TYPE\" = 'Stock C'"), {productId});
  // Comes after the delete, so a repeated import leaves one stock code; the product's barcodes of
  // other types stay.
  pSql.Exec(
      QStringLiteral("INSERT INTO BARCODE (BARCODEID, BARCODE, PRODUCTID, \"TYPE\") VALUES (-1, ?, ?, 'Stock C')"),
      {pProduct.id, productId});

  // Adds the link just once per pair. A product that now comes from another supplier gains a
  // second link and keeps the earlier one.
  if (!pSql.Key(
          QStringLiteral("SELECT FIRST 1 RELATEDSUPPPID FROM RELATEDSUPPP WHERE PRODUCTID = ? AND SUPPLIERID = ?"),
          {productId, supplierId}))
    pSql.Exec(QStringLiteral("INSERT INTO RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) VALUES (-1, ?, ?)"),
              {supplierId, productId});
}
