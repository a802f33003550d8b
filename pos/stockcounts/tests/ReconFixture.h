/*
 * Writes stock sheets, goods, sales, modifiers and recipe lines straight into the store's tables,
 * under keys the test picks, and reads a line back by its key. A sale is built from a header and
 * lines that name its key, and both must be given the same choice of permanent or current tables
 * to belong together. Quantities, variances and costs are stored as passed and not checked against
 * each other. The helpers do not call Commit, so a test does that after its last row.
 */
#pragma once
// A back office whose store holds stock sheets, goods received and sales of both periods written as the
// till and the back office store them, for the tests of the stock movement and quantity history.
#include <QtSql/QSqlQuery>

#include "pos/stockcounts/StockRecon.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace recontest {

using stocktest::M;

// The days lie in March 2026; a day past the 31st makes an invalid date rather than one in April.
inline QDateTime At(int day, int h, int m = 0, int s = 0) { return QDateTime(QDate(2026, 3, day), QTime(h, m, s)); }

class ReconTest : public stocktest::StockServicesTest {
protected:
  // A sheet dated and processed at `at` (no processing time when not valid), of the main store unless
  // another location is named.
  void Sheet(int id, const QString& name, const QString& kind, const QDateTime& at, const QString& status = "Complete",
             const QString& from = "MAIN STORE") {
    // The status decides on the processing time: Pending stores null, any other status stores
    // `at`. The two dates are filled for a pending sheet as well.
    ExecSql(Sql(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
            "DATE_CALCULATE, PROCESS_TIMESTAMP, MOVED_FROM) values (?, ?, ?, ?, ?, ?, ?, ?)",
            {id, name, kind, status, at, at, status == "Pending" ? QVariant() : QVariant(at), from});
  }
  // A sheet line: counted qty, system qty before, variance, its value at cost.
  void SheetLine(int id, int sheet, int product, const QString& name, double qty, double old, double var,
                 const QDateTime& added, const char* cost = "0") {
    // The count goes into three columns and the old quantity into two, so a reader of any of them
    // finds the same figure. The variance is not derived and has to be given.
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, QTYT, QUANTITY, QTYOLD, "
            "QTYTOLD, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, ADDDATE, ADDTIME, USERID) values (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, 0, 0, ?, ?, ?)",
            {id, sheet, product, name, qty, qty, qty, old, old, var, cost, added, added, backoffice::kHolder});
  }
  void Goods(int id, int product, const QString& name, const QString& invoice, bool credit, double qty,
             const QDateTime& at, int supplier = 0) {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, CREDITNOTE, QUANTITY, DATECREATED, "
            "DATERECEIVED, POSTDATE, POSTTIME, SUPPLIERID) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, product, name, invoice, credit ? "yes" : "no", qty, at, at, at, at, supplier});
  }
  void Header(bool permanent, int id, const QDateTime& at, const QString& state) {
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "OPENTABEL" : "OPENTABLETEMP") +
                " (OPENTABLEID, INVDATESTAMP, OPENTABLEDATE, OPENTABLETIME, COMMENT) values (?, ?, ?, ?, ?)",
            {id, at, at.date(), at.time(), state});
  }
  // One id serves both the product row and the link to the sale, so it must be unused in either
  // table.
  void Line(bool permanent, int id, int sale, int product, const QString& name, double qty, double weight,
            const QDate& day, const QString& state) {
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP") +
                " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE) values (?, ?, ?, 'FOOD')",
            {id, product, name});
    ExecSql(Sql(),
            "insert into " + QString(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP") +
                " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, INVDATE, COMMENT) values (?, ?, ?, ?, ?, ?, ?)",
            {id, sale, id, qty, weight, day, state});
  }
  void Modifier(int id, int sale, int product, const QString& name, double qty) {
    ExecSql(Sql(),
            "insert into ORDERS (ORDERINDEX, INVNUMBER, PID, INS_PID, INS_QTY, INS_M_PNAME) values (?, ?, 1, ?, ?, ?)",
            {id, sale, product, qty, name});
  }
  // OTID_LINK carries the recipe's key, not the sale's, and the line's sheet key is 0, so it
  // belongs to no stock sheet.
  void Recipe(int id, int sale, const QDateTime& at, int line, int product, const QString& name, double qty) {
    ExecSql(Sql(),
            "insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) values "
            "(?, ?, ?, 1, 1)",
            {id, sale, at});
    ExecSql(Sql(),
            "insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, QTY, OTID_LINK, ADDDATE) "
            "values (?, 0, ?, ?, ?, ?, ?)",
            {line, product, name, qty, id, at});
  }
  // The number of values is taken from the commas in the list, so an expression with a comma of
  // its own would be read as two columns. A key without a line gives an empty list.
  QVariantList LineValues(int id, const QString& columns) {
    QSqlQuery q = ExecSql(Sql(), "select " + columns + " from TRACKQTYUPDATE where TRACKQTYID = ?", {id});
    QVariantList v;
    if (q.next())
      for (int i = 0; i < columns.count(',') + 1; ++i) v << q.value(i);
    return v;
  }
};

}  // namespace recontest
