/*
 * Lists, creates and deletes the two kinds of group kept in SPECIALPRICECAT and moves products in
 * and out of them by updating PRODUCT. The changes that name a group first check that its row is
 * there with the flag of that kind, so a stale key throws before a product is written. The three
 * membership changes differ only in their SQL text and leading values; one chunked loop runs them,
 * counts the rows and sorts out the products left unchanged. The round-off check touches no
 * database.
 */
#include "pos/catalogue/InventoryPriceGroups.h"

#include <QtSql/QSqlQuery>
#include <set>

#include "platform/Exception.h"
#include "pos/stockservices/PriceArithmetic.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

using platform::Currency;

// A few hundred keys keep each statement short, well inside Firebird's limit on an IN list.
constexpr int kChunk = 250;

// Three gives "?,?,?". The caller closes the bracket, and n is at least 1 there because an empty
// product list never enters the loop.
QString Places(int n) {
  QString s;
  s.reserve(n * 2);
  for (int i = 0; i < n; ++i) s += i ? QStringLiteral(",?") : QStringLiteral("?");
  return s;
}

// A column name cannot be bound as a value, so it is put into the SQL text; it can only be one of
// these two literals.
const char* FlagColumn(TGroupKind k) { return k == TGroupKind::Price ? "PRICEFLAG" : "SPECIALFLAG"; }

// The flag is part of the condition: the key of a special group does not count as a price group,
// and the other way round.
bool GroupExists(const QSqlDatabase& db, TGroupKind kind, int id) {
  return ExecSql(db,
                 QString("select 1 from SPECIALPRICECAT where PRICESPECIALID = ? and %1 = true").arg(FlagColumn(kind)),
                 {id})
      .next();
}

void RequireGroup(const QSqlDatabase& db, TGroupKind kind, int id) {
  if (!GroupExists(db, kind, id))
    throw platform::Exception(kind == TGroupKind::Price ? "The price group is no longer there." : "The special group is no longer there.");
}

// Runs `head` + "(?,...)" + `tail` over the products a chunk at a time with `lead` bound first. A chunk
// that changed fewer rows than it named is looked at again: which products are gone, which are sold per
// barcode (when `perBarcodeOut`).
RMembership OverProducts(const QSqlDatabase& db, const QString& head, const QString& tail, const QVariantList& lead,
                         const QList<int>& products, bool perBarcodeOut, const std::function<void(qint64, qint64)>& step) {
  RMembership r;
  const qint64 total = products.size();
  for (qint64 from = 0; from < total; from += kChunk) {
    // 600 products run as chunks of 250, 250 and 100; only the last one has a different statement
    // text.
    const int n = int(std::min<qint64>(kChunk, total - from));
    QVariantList ids;
    ids.reserve(n);
    for (int i = 0; i < n; ++i) ids << products[from + i];
    // Every full chunk runs one statement, prepared once: a list of a few hundred keys takes Firebird
    // longer to prepare than to run.
    QSqlQuery& q = ExecKept(db, head + Places(n) + ")" + tail, lead + ids);
    // A product named twice in one chunk counts once here, so the chunk is looked up below, yet
    // the product is found present and not reported as missing.
    const int changed = q.numRowsAffected();
    r.Changed += changed;
    if (changed < n) {
      QSqlQuery found = ExecSql(db, "select PRODUCTID, PERBARCODE from PRODUCT where PRODUCTID in (" + Places(n) + ")", ids);
      std::set<int> present, perBarcode;
      while (found.next()) {
        present.insert(found.value(0).toInt());
        if (found.value(1).toBool()) perBarcode.insert(found.value(0).toInt());
      }
      // Walking the given list, not the query's rows, keeps the caller's order in both lists and
      // reveals keys that returned no row.
      for (int i = 0; i < n; ++i) {
        const int id = products[from + i];
        if (!present.count(id))
          r.Missing << id;
        else if (perBarcodeOut && perBarcode.count(id))
          r.PerBarcode << id;
      }
    }
    // Called once a chunk is written: 250, 500, then 600 of 600. With no products it is not
    // called.
    if (step) step(from + n, total);
  }
  return r;
}

}  // namespace

QList<RGroup> GroupList(const QSqlDatabase& db, TGroupKind pKind) {
  QList<RGroup> groups;
  QSqlQuery q = ExecSql(db, QString("select PRICESPECIALID, DESCRIPTION from SPECIALPRICECAT where %1 = true "
                                    "order by DESCRIPTION, PRICESPECIALID")
                                .arg(FlagColumn(pKind)));
  while (q.next()) groups.append({q.value(0).toInt(), q.value(1).toString()});
  return groups;
}

int CreatePriceGroup(const QSqlDatabase& db, const QString& pName) {
  if (pName.trimmed().isEmpty()) return 0;
  const int id = int(NextGeneratorValue("SPECIALPRICECAT", db));
  // 0 already tells the caller that the name was blank, so it must not be returned as a key.
  if (id <= 0) throw EDatabaseError("No key from the generator of SPECIALPRICECAT");
  ExecSql(db,
          "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, PRICEFLAG, SPECIALFLAG) values (?, ?, true, false)",
          {id, pName.left(100)});
  return id;
}

int DeleteGroup(const QSqlDatabase& db, TGroupKind pKind, int pID, const QDateTime& pNow) {
  RequireGroup(db, pKind, pID);
  QSqlQuery u = pKind == TGroupKind::Price
                    ? ExecSql(db, "update PRODUCT set PRICEID = -1 where PRICEID = ?", {pID})
                    : ExecSql(db, "update PRODUCT set SPECIALID = 0, LOGDATE = ? where SPECIALID = ?", {pNow, pID});
  // Read before finish(), since an inactive query no longer gives its row count.
  const int unlinked = u.numRowsAffected();
  u.finish();
  ExecSql(db, "delete from SPECIALPRICECAT where PRICESPECIALID = ?", {pID});
  return unlinked;
}

RMembership SetPriceGroup(const QSqlDatabase& db, int pGroup, const QList<int>& pProducts, const QDateTime& pNow,
                          const std::function<void(qint64, qint64)>& pStep) {
  // kNoPriceGroup has no row in SPECIALPRICECAT, so checking it would refuse every removal.
  if (pGroup != kNoPriceGroup) RequireGroup(db, TGroupKind::Price, pGroup);
  return OverProducts(db, "update PRODUCT set PRICEID = ?, LOGDATE = ? where PRODUCTID in (", {}, {pGroup, pNow},
                      pProducts, false, pStep);
}

// A null special price or cost counts as 0: with a retail price of 20, null or 0 becomes 20, while
// 15 stays 15. "is distinct from true" lets products with a null PERBARCODE join, where "<> true"
// would drop them.
RMembership JoinSpecialGroup(const QSqlDatabase& db, int pGroup, const QList<int>& pProducts, const QDateTime& pNow,
                             const std::function<void(qint64, qint64)>& pStep) {
  RequireGroup(db, TGroupKind::Special, pGroup);
  return OverProducts(db,
                      "update PRODUCT set SPECIALID = ?, "
                      "SPECIALPRICE = iif(coalesce(SPECIALPRICE, 0) = 0, RETAILPRICE, SPECIALPRICE), "
                      "SPECIALCOST = iif(coalesce(SPECIALCOST, 0) = 0, COSTPRICE, SPECIALCOST), LOGDATE = ? "
                      "where PRODUCTID in (",
                      " and PERBARCODE is distinct from true", {pGroup, pNow}, pProducts, true, pStep);
}

// Needs no group key. Changed counts each product found, also one that was in no special group,
// and its LOGDATE moves too.
RMembership LeaveSpecialGroup(const QSqlDatabase& db, const QList<int>& pProducts, const QDateTime& pNow,
                              const std::function<void(qint64, qint64)>& pStep) {
  return OverProducts(db, "update PRODUCT set SPECIALID = 0, LOGDATE = ? where PRODUCTID in (", {}, {pNow}, pProducts,
                      false, pStep);
}

std::optional<RSpecialProduct> SpecialProduct(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q =
      ExecSql(db, "select PRODUCTNAME, PERBARCODE, SPECIALPRICE, COSTPRICE from PRODUCT where PRODUCTID = ?", {pProductID});
  if (!q.next()) return std::nullopt;
  RSpecialProduct p;
  p.Name = q.value(0).toString();
  p.PerBarcode = q.value(1).toBool();
  // Cost is read from COSTPRICE, not from the SPECIALCOST that SetSpecialPrice writes.
  p.Special = Currency::FromVariant(q.value(2));
  p.Cost = Currency::FromVariant(q.value(3));
  return p;
}

// Price and cost are stored as given, even 0, without the fallback of JoinSpecialGroup. A missing
// group throws; a missing product returns false.
bool SetSpecialPrice(const QSqlDatabase& db, int pProductID, int pGroup, Currency pPrice, Currency pCost,
                     const QDateTime& pNow) {
  RequireGroup(db, TGroupKind::Special, pGroup);
  QSqlQuery q = ExecSql(db,
                        "update PRODUCT set SPECIALID = ?, SPECIALPRICE = ?, SPECIALCOST = ?, LOGDATE = ? "
                        "where PRODUCTID = ?",
                        {pGroup, pPrice.ToVariant(), pCost.ToVariant(), pNow, pProductID});
  return q.numRowsAffected() > 0;
}

// pCents is above 0 only with Ok: "50" gives 50, "00" gives Nothing and "5" gives NotTwoDigits.
TRoundDigits CheckRoundDigits(const QString& pText, int& pCents) {
  pCents = 0;
  if (!stock::TextToFloat(pText)) return TRoundDigits::NotANumber;
  // Two digits exactly: "5", "5." or " 9" would not make a price of two decimals.
  const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  if (pText.size() != 2 || !digit(pText[0]) || !digit(pText[1])) {
    const std::optional<double> v = stock::TextToFloat(pText);
    // Catches two characters that are not both digits but read as zero or less, such as "-5".
    if (pText.size() == 2 && v && *v <= 0) return TRoundDigits::Nothing;
    return TRoundDigits::NotTwoDigits;
  }
  pCents = pText.toInt();
  return pCents <= 0 ? TRoundDigits::Nothing : TRoundDigits::Ok;
}

}  // namespace inventory
