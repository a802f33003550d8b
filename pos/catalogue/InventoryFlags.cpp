/*
 * Sets one column on many products, keeps order limits, adds up listed quantities, marks scanned
 * products as counted and removes products chosen by their count. For a bulk change, a menu name
 * becomes a field through FieldNamed, its text becomes a value through FieldValue, and
 * SetProductsField writes that value in blocks of keys; the table kFields drives all three. For a
 * removal, RemovalCandidates picks products from the list and RemoveProducts takes them one by
 * one, returning what went and what stayed with the reason. The caller owns the transaction
 * throughout.
 */
#include "pos/catalogue/InventoryFlags.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <set>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/core/DM4.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductRemoval.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

// Selects the conversion FieldValue applies to the text; it plays no part in the SQL, where the
// column's own type decides.
enum class TKind { Flag, Text, Money, Boolean, Date, Real };

// Column is joined into the SQL as text, so it must come from the constant table below and not
// from input.
struct RFieldInfo {
  TProductField Field;
  const char* Name;    // as the menus pass it
  const char* Column;  // the PRODUCT column
  TKind Kind;
};

// A new TProductField needs its row here, otherwise Info throws for it. Name and Column differ at
// most in case, so a search by either finds the same field.
const RFieldInfo kFields[] = {
    {TProductField::Consignment, "CONSIGNMENT", "CONSIGNMENT", TKind::Flag},
    {TProductField::Bom, "BOM", "BOM", TKind::Flag},
    {TProductField::SoldNegative, "SoldNegative", "SOLDNEGATIVE", TKind::Flag},
    {TProductField::ExchangeItem, "EXCHANGEITEM", "EXCHANGEITEM", TKind::Flag},
    {TProductField::Status, "ATT_2", "ATT_2", TKind::Text},
    {TProductField::MinAmount, "MIN_AMOUNT", "MIN_AMOUNT", TKind::Money},
    {TProductField::DisallowReturn, "DISALLOWRETURN", "DISALLOWRETURN", TKind::Flag},
    {TProductField::RetailPrice, "RetailPrice", "RETAILPRICE", TKind::Money},
    {TProductField::VatInc, "VATINC", "VATINC", TKind::Flag},
    {TProductField::AllowClientDisc, "ALLOWCLIENTDISC", "ALLOWCLIENTDISC", TKind::Boolean},
    {TProductField::StockDate, "STOCKDATE", "STOCKDATE", TKind::Date},
    {TProductField::InvDate, "INVDATE", "INVDATE", TKind::Date},
    {TProductField::QLowWarning, "QLowWarning", "QLOWWARNING", TKind::Flag},
    {TProductField::QLowIndicator, "QLowIndicator", "QLOWINDICATOR", TKind::Real},
};

// Throws rather than returning a default, so that no statement is built for a column that was not
// chosen.
const RFieldInfo& Info(TProductField f) {
  for (const RFieldInfo& i : kFields)
    if (i.Field == f) return i;
  throw platform::Exception("Unknown product field");
}

// Each product its own update by key, a hundred to a block: one call and one plan for the
// chunk, where an IN list of the same keys tests every key against every row it reads. The block
// returns the keys it found no product for, in the order given, as one text in its one row. A block with
// outputs runs at its first fetch, so a refusal on the way shows there, not at the call.
// Firebird allows 256 contexts in one statement; each update in a block takes two.
constexpr int kChunk = 100;

// Builds the block for n keys. Its inputs are the value, the date when stamped, then the keys:
// with a stamp and n = 2 they are V, D, I0, I1, and the caller must bind them in that order. The
// text depends only on column, stamp and n, so full chunks share one statement.
QString UpdateBlock(const char* pColumn, bool pStamp, int n) {
  const QString column = QLatin1String(pColumn);
  QString sql = "execute block (V type of column PRODUCT." + column + " = ?" +
                (pStamp ? QStringLiteral(", D timestamp = ?") : QString());
  for (int i = 0; i < n; ++i) sql += QStringLiteral(", I%1 integer = ?").arg(i);
  // The list of missing keys fits: a key takes at most 11 characters and a comma, so 100 of them
  // need 1200 of the 4000.
  sql += QStringLiteral(") returns (MISSING varchar(4000)) as begin\nMISSING = '';\n");
  const QString set = "update PRODUCT set " + column + " = :V" + (pStamp ? QStringLiteral(", LOGDATE = :D") : QString()) +
                      " where PRODUCTID = :I";
  // row_count tells of the latest statement only, so each test must directly follow its own
  // update. Keys 7 and 12 without a product give "7,12,".
  for (int i = 0; i < n; ++i)
    sql += set + QString::number(i) + QStringLiteral("; if (row_count = 0) then MISSING = MISSING || :I%1 || ',';\n").arg(i);
  return sql + "suspend;\nend";
}

}  // namespace

QString FieldName(TProductField pField) { return QString::fromLatin1(Info(pField).Name); }

std::optional<TProductField> FieldNamed(const QString& pName) {
  for (const RFieldInfo& i : kFields)
    if (pName.compare(QLatin1String(i.Name), Qt::CaseInsensitive) == 0 ||
        pName.compare(QLatin1String(i.Column), Qt::CaseInsensitive) == 0)
      return i.Field;
  return std::nullopt;
}

// Turns menu text into the value to bind. A result that holds a null is a valid value (an emptied
// date), while nullopt means the text was refused; callers must keep the two apart.
std::optional<QVariant> FieldValue(TProductField pField, const QString& pText) {
  switch (Info(pField).Kind) {
    case TKind::Flag:
      // Cut to three characters but not checked against "yes" and "no": other text passes through.
      return QVariant(NotNullText(pText.left(3)));
    case TKind::Text:
      // Cut before trimming, so leading blanks use up part of the 100 characters.
      return QVariant(NotNullText(pText.left(100).trimmed()));
    case TKind::Money: {
      const std::optional<platform::Currency> c = platform::Currency::Parse(pText.trimmed());
      if (!c) return std::nullopt;
      // Handed on as decimal text, which the block converts to the column's type, so the amount
      // does not pass through a double.
      return QVariant(c->ToString());
    }
    case TKind::Real: {
      bool ok = false;
      // Reads a point as the decimal sign whatever the locale: "2.5" is taken and "2,5" is
      // refused.
      const double d = pText.trimmed().toDouble(&ok);
      if (!ok) return std::nullopt;
      return QVariant(d);
    }
    case TKind::Boolean: {
      const QString t = pText.trimmed().toLower();
      if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes")) return QVariant(true);
      if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no")) return QVariant(false);
      return std::nullopt;
    }
    case TKind::Date:
      // Text can only clear a date. The null carries the date-time type; a date to be set has to
      // reach RFieldChange by another way.
      if (pText.trimmed().isEmpty()) return QVariant(QMetaType(QMetaType::QDateTime));
      return std::nullopt;
  }
  return std::nullopt;
}

// Walks the keys in chunks: 250 products make blocks of 100, 100 and 50, and pStep hears 100, 200
// and 250. These steps come before the caller commits, so they report work done and not work kept.
QList<int> SetProductsField(const QSqlDatabase& db, const RFieldChange& pChange, const QList<int>& pProducts,
                            const std::function<void(qint64, qint64)>& pStep) {
  const RFieldInfo& info = Info(pChange.Field);
  // Taken once, so that all chunks carry the same LOGDATE.
  const QDateTime now = platform::Clock::Now();
  TPreparedStatements statements(db);
  QList<int> missing;
  const qint64 total = pProducts.size();
  for (qint64 from = 0; from < total; from += kChunk) {
    const int n = int(std::min<qint64>(kChunk, total - from));
    // Same order as the inputs of UpdateBlock: value, optional date, keys.
    QVariantList params{pChange.Value};
    if (pChange.StampLogDate) params << now;
    for (int i = 0; i < n; ++i) params << pProducts[from + i];
    const QString block = UpdateBlock(info.Column, pChange.StampLogDate, n);
    QSqlQuery& q = statements.Exec(block, params);
    // The block returns one row whenever it succeeds, so no row at the first fetch means that it
    // failed.
    if (!q.next()) ThrowStatementFailure(db, q, block);
    for (const QString& id : q.value(0).toString().split(',', Qt::SkipEmptyParts)) missing << id.toInt();
    // Ends the cursor before the next round, which may run the same prepared statement again.
    q.finish();
    if (pStep) pStep(from + n, total);
  }
  return missing;
}

QList<int> ListedProducts(const QSqlDatabase& db, const RProductList& pList) {
  QList<int> ids;
  std::set<int> seen;
  QSqlQuery q = ExecSql(db, "select P.PRODUCTID " + pList.From, pList.Params);
  q.setForwardOnly(true);
  while (q.next()) {
    const int pid = q.value(0).toInt();
    // A list that starts from BARCODE has a row for each matching code; only the first row of a
    // product adds its key.
    if (seen.insert(pid).second) ids << pid;
  }
  return ids;
}

double ListedQuantityTotal(const QSqlDatabase& db, const RProductList& pList) {
  double total = 0;
  QSqlQuery q = ExecSql(db, "select P.QUANTITY " + pList.From, pList.Params);
  while (q.next()) {
    const double qty = q.value(0).toDouble();
    // Negative stock does not reduce the total: rows of 5, -2 and 3 give 8. A null quantity reads
    // as 0.
    if (qty > 0) total += qty;
  }
  return total;
}

// Fifteen significant digits hide the rounding tail of added doubles: 0.1 + 0.2 shows as 0.3.
QString UnitCountText(double pTotal) { return "QTY total for items listed " + QString::number(pTotal, 'g', 15); }

void DisableOrderLimit(const QSqlDatabase& db, int pProductID) {
  ExecSql(db, "update ORDERSREMAIN set OR_ACTIVE = false where OR_PID = ?", {pProductID});
}

void SetOrderLimit(const QSqlDatabase& db, int pProductID, int pLimit) {
  // The old rows go inactive first, so that one active row remains. The inventory list joins on
  // active rows, and two of them would show the product twice.
  DisableOrderLimit(db, pProductID);
  ExecSql(db,
          "insert into ORDERSREMAIN (OR_ID, OR_PID, OR_LOCATION, OR_SET_TO, OR_REMAIN, OR_CREATED, OR_ACTIVE) "
          "values (-1, ?, '', ?, ?, current_timestamp, true)",
          {pProductID, double(pLimit), double(pLimit)});
}

QString ConstraintVolume(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select sum(INVC_CONSTRAINT) as volume from INVCONSTRAINTS where INVC_STATUS = 'A'");
  // A sum over no rows is still one row holding null, which reads as 0 and shows as "0.00".
  const double v = q.next() ? q.value(0).toDouble() : 0;
  return QString::number(v, 'f', 2);
}

QString ConstraintCaption(const QString& pVolume) { return "Invoice Constraint : " + pVolume + " Liters"; }

std::optional<RScanned> ProductOfCode(const QString& pCode) {
  if (!DMod4) throw platform::Exception("The store database is not connected.");
  TFDQuery* q = DMod4->Query("LocateBcodeQ");
  // The query object is shared, so it is closed before the new parameter is set and again after
  // the first row's values are copied out.
  q->Close();
  q->SetParam("BCode", pCode);
  q->Open();
  std::optional<RScanned> found;
  if (!q->Eof()) found = RScanned{q->FieldValue("PRODUCTID").toInt(), q->FieldValue("PRODUCTNAME").toString()};
  q->Close();
  return found;
}

bool MarkCounted(const QSqlDatabase& db, int pProductID) {
  // LOGDATE is left alone here, unlike in the bulk change with a stamp.
  QSqlQuery q = ExecSql(db, "update PRODUCT set STOCKDATE = ? where PRODUCTID = ?", {platform::Clock::Now(), pProductID});
  return q.numRowsAffected() > 0;
}

// An empty date counts as never counted, but a null quantity does not count as zero. The day
// matters only for CountedBefore and starts at midnight: for 10 March, a count at 23:59 on the 9th
// matches and one at 00:00 on the 10th does not.
bool RemovalMatches(TRemoval pKind, const QVariant& pQuantity, const QVariant& pStockDate, const QDate& pDay) {
  const bool never = pStockDate.isNull() || pStockDate.toString().trimmed().isEmpty();
  switch (pKind) {
    case TRemoval::ZeroQuantity:
      return !pQuantity.isNull() && pQuantity.toDouble() == 0.0;
    case TRemoval::NotCounted:
      return never;
    case TRemoval::CountedBefore:
      return never || pStockDate.toDateTime() < QDateTime(pDay, QTime(0, 0));
  }
  return false;
}

QList<RRemovalCandidate> RemovalCandidates(const QSqlDatabase& db, const RProductList& pList, TRemoval pKind,
                                           const QDate& pDay) {
  // The list's own order, so that the questions follow the grid.
  const RStatement rows = pList.Rows();
  QSqlQuery q = ExecSql(db, rows.Sql, rows.Params);
  q.setForwardOnly(true);
  const QSqlRecord r = q.record();
  // QUANTITY_1 is the stored quantity, while QUANTITY is cast to three decimals: a stock of 0.0004
  // would look like 0 there and be offered for removal.
  const int id = r.indexOf("PRODUCTID"), name = r.indexOf("PRODUCTNAME"), qty = r.indexOf("QUANTITY_1"),
            counted = r.indexOf("STOCKDATE");
  QList<RRemovalCandidate> out;
  std::set<int> seen;
  int position = 0;
  while (q.next()) {
    // Counted before repeats are dropped, so it stays the row in the list: with rows A, A, B,
    // product B has position 3.
    ++position;
    const int pid = q.value(id).toInt();
    if (!seen.insert(pid).second) continue;
    if (RemovalMatches(pKind, q.value(qty), q.value(counted), pDay))
      out << RRemovalCandidate{pid, q.value(name).toString(), position};
  }
  return out;
}

// Handles each product in turn. One that no longer exists ends up in neither result list but still
// counts as progress. One with an empty name skips the supplier check, the unlinking and the
// search for another supplier; unless DeleteRefusal objects, its rows are deleted.
RRemovalResult RemoveProducts(TOffThreadUnit& pUnit, const QList<RRemovalCandidate>& pProducts, int pSupplier,
                              int pUserID, const std::function<void(qint64, qint64)>& pStep) {
  const QSqlDatabase db = pUnit.Db();
  stock::TStockServices services(pUnit.Connection, pUnit.Transaction);
  services.UserID = pUserID;
  RRemovalResult result;
  qint64 done = 0;
  for (const RRemovalCandidate& c : pProducts) {
    const std::optional<QString> found = stock::ProductName(db, c.ProductID);
    if (found) {
      const QString name = *found;
      const bool nameless = name.isEmpty();
      // Outside a supplier view, the product's first supplier stands in for the chosen one.
      const int supplier = pSupplier != 0 ? pSupplier : stock::FirstSupplier(db, c.ProductID);
      // The order of this chain matters: RemoveLink already changes the database, so it is reached
      // only after the supplier check and the refusal check have passed.
      if (!nameless && !stock::SupplierExists(db, supplier)) {
        result.Kept << std::make_pair(c.ProductID, QStringLiteral("Please link the product to a company first!"));
      } else if (const QString refusal = stock::DeleteRefusal(db, c.ProductID, name); !refusal.isEmpty()) {
        result.Kept << std::make_pair(c.ProductID, refusal);
      } else if (!nameless && !stock::RemoveLink(db, supplier, c.ProductID)) {
        result.Kept << std::make_pair(c.ProductID, QStringLiteral("Product was not removed"));
      } else {
        // Asked after the link was removed, so any supplier found here is a remaining one, and the
        // product must stay.
        const std::optional<int> other = nameless ? std::nullopt : stock::FirstLinkedSupplierID(db, c.ProductID);
        services.Track_Product(c.ProductID, supplier, "delete", QString());
        if (other.has_value()) {
          // Still bought from another supplier: only this link goes, as the grid's delete does.
          const int otherSupplier = other.value_or(0);
          if (!stock::SupplierExists(db, otherSupplier)) stock::RemoveSupplierLinks(db, otherSupplier);
        } else {
          stock::DeleteProductRows(db, c.ProductID);
        }
        // Also lists products that lost only their link and still exist.
        result.Removed << c.ProductID;
      }
    }
    pUnit.Progress(++done, pProducts.size());
    if (pStep) pStep(done, pProducts.size());
  }
  return result;
}

}  // namespace inventory
