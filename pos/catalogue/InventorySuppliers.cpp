/*
 * Rewrites supplier keys, item codes and product links in bulk with SQL on the caller's
 * connection. Table and column names and the broken-modifier condition are put into the statement
 * text from constants here, while values that vary are bound as parameters. Finding and deleting
 * broken modifiers share one condition, and the supplier replacement and its table list share one
 * set of tables. The longer writes report progress after a statement has run, if a callback was
 * given.
 */
#include "pos/catalogue/InventorySuppliers.h"

#include <QtSql/QSqlQuery>

#include "platform/Csv.h"
#include "shared/FDConnection.h"

namespace inventory {

namespace {

// Table and Column go into the SQL text unquoted, because a statement cannot bind names as
// parameters. They must therefore come from literals such as those below.
struct RHistoryTable {
  const char* Table;
  const char* Column;
  bool Stamped;  // supplier invoices record when they were last changed
};

// The order of this list is the order of the updates and of the progress steps. Sale lines are
// spread over three tables, so a sales replacement reports 1 of 3, 2 of 3 and 3 of 3.
QList<RHistoryTable> HistoryTables(TSupplierHistory pHistory) {
  if (pHistory == TSupplierHistory::GoodsReceived) return {{"GOODSRECIEVED", "SUPPLIERID", true}};
  return {{"PRODUCTSSOLD", "SUPPID", false}, {"PRODUCTSSOLDTEMP", "SUPPID", false}, {"BEANSSOLD", "SUPPID", false}};
}

// A product the store no longer has: the row names one (above 0) and no product row has that key.
constexpr const char* kBrokenOption =
    "O.PID > 0 and not exists (select 1 from PRODUCT P where P.PRODUCTID = O.PID)";

}  // namespace

int SetAllSupplierAccounts(const QSqlDatabase& db, bool pCreditor) {
  // Without a where clause the count also takes in suppliers that already had this account type.
  QSqlQuery q = ExecSql(db, "update SUPPLIER set TYPEOFACC = ?", {pCreditor ? "yes" : "no"});
  return q.numRowsAffected();
}

QStringList SupplierHistoryTables(TSupplierHistory pHistory) {
  QStringList out;
  for (const RHistoryTable& t : HistoryTables(pHistory)) out << QString::fromLatin1(t.Table);
  return out;
}

qint64 ReplaceSupplier(const QSqlDatabase& db, TSupplierHistory pHistory, int pOldID, int pNewID,
                       const QDateTime& pNow, const TStepProgress& pProgress) {
  const QList<RHistoryTable> tables = HistoryTables(pHistory);
  // Returns before any statement, so the progress callback is not called either.
  if (pNewID == -1 || pNewID == pOldID) return 0;
  qint64 changed = 0;
  for (int i = 0; i < tables.size(); ++i) {
    const RHistoryTable& t = tables[i];
    const QString column = QString::fromLatin1(t.Column);
    // The column fills both places marked %2. The values follow the order of the question marks:
    // new key, then the stamp where the table has one, then the old key.
    QSqlQuery q = t.Stamped ? ExecSql(db,
                                      QStringLiteral("update %1 set %2 = ?, DATALASTUPDATED = ? where %2 = ?")
                                          .arg(QString::fromLatin1(t.Table), column),
                                      {pNewID, pNow, pOldID})
                            : ExecSql(db,
                                      QStringLiteral("update %1 set %2 = ? where %2 = ?")
                                          .arg(QString::fromLatin1(t.Table), column),
                                      {pNewID, pOldID});
    // A driver that cannot tell the count gives -1, which must not lower the sum.
    changed += qMax(0, q.numRowsAffected());
    if (pProgress) pProgress(i + 1, tables.size());
  }
  return changed;
}

std::optional<QString> StripLeading(const QString& pCode, const QString& pPrefix) {
  // Every string starts with the empty string, so without the first test an empty prefix would
  // make each code count as stripped.
  if (pPrefix.isEmpty() || !pCode.startsWith(pPrefix, Qt::CaseInsensitive)) return std::nullopt;
  // With prefix "ab", "AB12x" gives "12X" and "ABAB1" gives "AB1". A code equal to the prefix
  // gives an empty text, which is not the same as nullopt.
  return pCode.mid(pPrefix.size()).toUpper();
}

int RemoveLeadingFromCodes(const QSqlDatabase& db, const QList<int>& pProducts, const QString& pPrefix) {
  int changed = 0;
  for (int pid : pProducts) {
    // The codes are read to the end before the first update, so the updates do not run while the
    // select on the same table is still being fetched.
    QList<std::pair<QVariant, QString>> codes;
    QSqlQuery q = ExecSql(db, "select BARCODEID, BARCODE from BARCODE where PRODUCTID = ? and TYPE = 'Bar C'", {pid});
    while (q.next()) codes.append({q.value(0), q.value(1).toString()});
    for (const auto& [id, code] : codes) {
      const std::optional<QString> rest = StripLeading(code, pPrefix);
      // A code without the prefix keeps its letter case too, as nothing is written for it.
      if (!rest) continue;
      ExecSql(db, "update BARCODE set BARCODE = ? where BARCODEID = ?", {NotNullText(*rest), id});
      ++changed;
    }
  }
  return changed;
}

// All three selects name their table O, so that the one condition fits each %1. The casts give the
// union matching column types. "union all" keeps equal rows, so two broken options with the same
// text are listed twice.
QList<RBrokenModifier> FindBrokenModifiers(const QSqlDatabase& db) {
  const QString sql =
      QStringLiteral(
          "select cast('option' as varchar(20)), cast(O.OPTIONS as varchar(255)) from QOPTION O where %1 "
          "union all "
          "select cast('question' as varchar(20)), cast(O.QUESTION as varchar(255)) from QPRODUCT O where %1 "
          "union all "
          "select cast('link table' as varchar(20)), cast('link ID not found' as varchar(255)) from QPRODUCTLINK O "
          "where %1")
          .arg(QString::fromLatin1(kBrokenOption));
  QList<RBrokenModifier> out;
  QSqlQuery q = ExecSql(db, sql);
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

QStringList BrokenModifierLines(const QList<RBrokenModifier>& pRows) {
  // The header is there even when no row is broken, so a clean check gives one line.
  QStringList lines{"Status,Mod Type,Description"};
  for (const RBrokenModifier& r : pRows)
    lines << "Broken," + platform::CsvField(r.ModType) + "," + platform::CsvField(r.Description);
  return lines;
}

// Uses the condition of FindBrokenModifiers, so it deletes what that would list at this moment,
// not what an earlier list held. The three deletes are separate statements and rely on the
// caller's write unit to stand or fall together.
void DeleteBrokenModifiers(const QSqlDatabase& db) {
  for (const char* table : {"QOPTION", "QPRODUCT", "QPRODUCTLINK"})
    ExecSql(db, QStringLiteral("delete from %1 O where %2").arg(QString::fromLatin1(table),
                                                               QString::fromLatin1(kBrokenOption)));
}

int LinkQuestionToProducts(const QSqlDatabase& db, int pQuestionID, const QList<int>& pProducts) {
  int added = 0;
  for (int pid : pProducts) {
    // The new row is selected from PRODUCT, so a key without a product inserts nothing. A key
    // repeated in the list adds one link, since the second insert finds the first. The question
    // key is bound twice, for the new row and for the test.
    QSqlQuery q = ExecSql(db,
                          "insert into QPRODUCTLINK (QLID, QID, PID) select -1, ?, P.PRODUCTID from PRODUCT P "
                          "where P.PRODUCTID = ? and not exists (select 1 from QPRODUCTLINK L where L.PID = "
                          "P.PRODUCTID and L.QID = ?)",
                          {pQuestionID, pid, pQuestionID});
    added += qMax(0, q.numRowsAffected());
  }
  return added;
}

void DeleteAllProductLinks(const QSqlDatabase& db, const TStepProgress& pProgress) {
  ExecSql(db, "delete from MAKE");
  if (pProgress) pProgress(1, 2);
  // A product marked as linked is valued through its links: with none left it is valued on its own.
  ExecSql(db, "update PRODUCT set PLINKEDFLAG = false where PLINKEDFLAG is distinct from false");
  if (pProgress) pProgress(2, 2);
}

std::optional<int> FrameConstructionOf(const QSqlDatabase& db, int pProductID) {
  // A product with several links gets the one with the lowest PRODLINKID.
  QSqlQuery q = ExecSql(db, "select first 1 ORDERNUMID from FPRODLINK where PRODUCTID = ? order by PRODLINKID",
                        {pProductID});
  if (!q.next()) return std::nullopt;
  // A link row whose ORDERNUMID is null gives 0, not nullopt.
  return q.value(0).toInt();
}

RProductCsv ProductCsvNames(bool pAllProducts, const QString& pSupplier) {
  // The supplier is ignored for all products; otherwise "ABC" gives "ProductsforABC.CSV".
  if (pAllProducts) return {"Products.CSV", "Product data base filtered"};
  return {"Productsfor" + pSupplier + ".CSV", "Product data base for " + pSupplier};
}

}  // namespace inventory
