/*
 * Fills the current-period sale tables with rows whose keys, amounts and VAT flag the test picks,
 * while the remaining columns get fixed values that can be checked again after a move. Header,
 * Product, Line, Payment and Void are tied together by the sale and product numbers passed in, so
 * a test builds a sale by repeating the same numbers. AllRows is called before and after a run,
 * and equal lists mean that no row in its tables changed.
 */
#pragma once
// Current-period sales written straight into a store for the move's tests, and a picture of every row the
// move may touch.
#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/FDConnection.h"

namespace salerows {

const QDateTime kSold(QDate(2026, 3, 10), QTime(14, 30));
// Half an hour after kSold, so a kept LASTUPDATE can be told from the sale time.
const QDateTime kEdited(QDate(2026, 3, 10), QTime(15, 0));

inline void Header(const QSqlDatabase& db, int id, const char* total, const char* vat, const char* discounted) {
  ExecSql(db,
          "insert into OPENTABLETEMP (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, OPENTABLETIME, USERID, CREGNAMEID, "
          "TABLENUMBER, COMMENT, TOTAL, TABLEVAT, DISCOUNTED, TAX1, SERVICECHARGE, LOCATION, LASTUPDATE, PATRON, "
          "EDITCOUNTER, PRINTCOUNT, GUID, UID_1, EXR_SYMBOL, EXR_RATE) "
          "values (?, ?, ?, ?, 3, 2, 'T7', 'closed', ?, ?, ?, 0, 1.5, 'MAIN', ?, 9, 2, 1, ?, 'U1', 'R', 1.25)",
          {id, kSold, kSold.date(), kSold.time(), total, vat, discounted, kEdited, QString("guid-%1").arg(id)});
}

inline void Product(const QSqlDatabase& db, int id, const char* name, bool vatInc) {
  ExecSql(db,
          "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, UNIT, RETAILPRICE, COSTPRICE, "
          "VATINC, CATEGORIE, SUPPID, PROD_GUID, VATRATE) values (?, 40, ?, 'EA', 10, 6, ?, 'Dairy', 5, 'pg', '15')",
          {id, name, vatInc ? "yes" : "no"});
}

// Neither the sale nor the product is looked up first, so a test can write a line whose product
// row is absent. EXCL starts at 0, which makes a worked-out value visible.
inline void Line(const QSqlDatabase& db, int link, int sale, int product, const char* total) {
  ExecSql(db,
          "insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, INVREF, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, "
          "SELLTIME) values (?, ?, ?, ?, 1, ?, 0, 6, ?)",
          {link, sale, sale, product, total, kSold});
}

inline void Payment(const QSqlDatabase& db, int id, int sale, const char* way, const char* total) {
  ExecSql(db,
          "insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, REFERENCE, TIP, BANK) "
          "values (?, ?, ?, ?, 'ref', 0.5, 'B1')",
          {id, sale, way, total});
}

inline void Void(const QSqlDatabase& db, int id, int sale, int product) {
  ExecSql(db, "insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, WHY) values (?, ?, ?, 'wrong item')",
          {id, sale, product});
}

inline int Count(const QSqlDatabase& db, const QString& sql, const QVariantList& args = {}) {
  QSqlQuery q = ExecSql(db, sql, args);
  // A query without a row gives -1, which no count(*) can return.
  return q.next() ? q.value(0).toInt() : -1;
}

// Every row of the sale tables and the voids, as text, in key order.
inline QStringList AllRows(const QSqlDatabase& db) {
  QStringList out;
  // E_REPORT is not in this list, so a failed move may log its error there and the before and
  // after lists still compare equal.
  const std::pair<const char*, const char*> tables[] = {
      {"OPENTABLETEMP", "OPENTABLEID"}, {"SOLDLINKSTEMP", "PSLINKID"}, {"PRODUCTSSOLDTEMP", "PRODUCTSSOLDID"},
      {"PAYMENTTEMP", "PAYMENTID"},     {"OPENTABEL", "OPENTABLEID"},  {"SOLDLINKS", "PSLINKID"},
      {"PRODUCTSSOLD", "PRODUCTSSOLDID"}, {"PAYMENT", "PAYMENTID"},    {"VOIDTABLE", "VOIDID"}};
  for (const auto& [table, key] : tables) {
    QSqlQuery q = ExecSql(db, QString("select * from %1 order by %2").arg(table, key));
    while (q.next()) {
      // The table name leads each row, so equal cells in two tables still give different text.
      QStringList cells{table};
      for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
      out << cells.join('|');
    }
  }
  return out;
}

}  // namespace salerows
