/*
 * Sums the register lines of a period in the database and copies the grouped rows into the
 * caller's data set. The two item lists share one set of joins, one value expression and one row
 * loader, and differ in the texts they group by; the purchasing report has its own query and row
 * shape. Values reach their columns by position, so a select list, the count of texts given to the
 * loader and the list of names have to change together.
 */
#include "pos/purchasing/RegisterExports.h"

#include <QtCore/QDateTime>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace purchasing {

using platform::Currency;

namespace {

// The period as bounds on the invoice date-time, so that the date index is used.
QVariantList Period(const QDate& pStart, const QDate& pEnd) {
  // The end is midnight after the last day and is compared with "<": 1 to 31 March binds 1 March
  // 00:00 and 1 April 00:00, so a line of 31 March 23:59 still counts.
  return {QDateTime(pStart, QTime(0, 0)), QDateTime(pEnd.addDays(1), QTime(0, 0))};
}

QVariant Money(const QVariant& v) { return (v.isNull() ? Currency() : Currency::FromVariant(v)).ToVariant(); }

// A credit note's line counts against the others.
const char* const kSign = "iif(g.CREDITNOTE = 'yes', -1, 1)";

}  // namespace

// The inner join leaves out a line whose supplier row is gone, while the item lists below keep
// such a line. Grouping is by the full DATERECEIVED, so lines of one invoice stored with different
// times give separate rows that show the same date.
void PurchasingReport(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out) {
  const QString sign = QString::fromLatin1(kSign);
  QSqlQuery q = ExecSql(
      db,
      "select s.COMPANYNAME, s.ACCNUMBER, g.DATERECEIVED, g.INVOICENO, e.EXPENSECAT, g.CREDITNOTE, "
      "sum(coalesce(g.TOTAL, 0) * " + sign + "), sum(coalesce(g.VAT, 0) * " + sign + "), "
      "sum((coalesce(g.VAT, 0) + coalesce(g.TOTAL, 0)) * " + sign + ") "
      "from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
      "left join EXPENSECAT e on e.EXPENSECATID = g.EXPENSECATID "
      "where g.DATERECEIVED >= ? and g.DATERECEIVED < ? "
      "group by s.COMPANYNAME, s.ACCNUMBER, g.DATERECEIVED, g.INVOICENO, e.EXPENSECAT, g.CREDITNOTE "
      "order by s.COMPANYNAME, g.DATERECEIVED, g.INVOICENO",
      Period(pStart, pEnd));
  QList<QVariantList> rows;
  while (q.next())
    rows << QVariantList{q.value(0),
                         q.value(1).isNull() ? QVariant(QString()) : q.value(1),
                         q.value(2).toDateTime().date(),
                         q.value(3),
                         QString(),
                         q.value(4).isNull() ? QVariant(QString()) : q.value(4),
                         15,
                         Money(q.value(6)),
                         Money(q.value(7)),
                         Money(q.value(8)),
                         q.value(5)};
  out.SetData({"Supplier", "ACCNUMBER", "InvDate", "InvNo", "GLCode", "GLAccount", "VAT", "ExclVAT", "TheVat",
               "TotalIncVAt", "creditnote"},
              rows);
}

namespace {

// The three values of one line, each to 2 decimals and negative for a credit note.
QString LineValues() {
  const QString sign = QString::fromLatin1(kSign);
  // The quantity is a float: taken as an exact number first, so that 10.005 rounds to 10.01.
  const QString qty = QStringLiteral("cast(coalesce(g.QUANTITY, 0) as numeric(18,4))");
  // Rounding is per line, before the sum: three lines of 0.3333 at 10.00 give 3.33 each and 9.99
  // together, not 10.00.
  return "sum(cast(" + qty + " * " + sign + " as numeric(18,2))), " +
         "sum(cast(coalesce(g.COSTPRICE, 0) * " + qty + " * " + sign + " as numeric(18,2))), " +
         "sum(cast(coalesce(g.VAT, 0) * " + sign + " as numeric(18,2)))";
}

// Left joins keep a line that has no supplier, category or product row. Product 0 is barred from
// the join, so such a line has no CATEGORIE and falls under 'NA'.
const char* const kItemsFrom =
    " from GOODSRECIEVED g left join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
    "left join EXPENSECAT e on e.EXPENSECATID = g.EXPENSECATID "
    "left join PRODUCT p on p.PRODUCTID = g.PRODUCTID and g.PRODUCTID <> 0 "
    "where g.DATERECEIVED >= ? and g.DATERECEIVED < ? ";

// The first pTexts columns are texts, with null shown as empty, and the next three are values:
// with 4, columns 0 to 3 are texts and 4 to 6 go through Money.
void LoadItems(QSqlQuery& q, int pTexts, const QStringList& pNames, TClientDataSet& out) {
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < pTexts; ++i) row << (q.value(i).isNull() ? QVariant(QString()) : q.value(i));
    for (int i = pTexts; i < pTexts + 3; ++i) row << Money(q.value(i));
    rows << row;
  }
  out.SetData(pNames, rows);
}

}  // namespace

void GRVItemsDetail(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out) {
  QSqlQuery q = ExecSql(db,
                        "select e.EXPENSECAT, g.PRODUCTNAME, coalesce(p.CATEGORIE, 'NA'), s.COMPANYNAME, " +
                            LineValues() + kItemsFrom +
                            "group by s.COMPANYNAME, e.EXPENSECAT, g.PRODUCTNAME, coalesce(p.CATEGORIE, 'NA') "
                            "order by e.EXPENSECAT, coalesce(p.CATEGORIE, 'NA'), g.PRODUCTNAME, s.COMPANYNAME",
                        Period(pStart, pEnd));
  LoadItems(q, 4, {"ExpenseCat", "ProductName", "Category", "CompanyName", "Quantity", "Total", "VAT"}, out);
}

// Takes the same lines with the same rounding as GRVItemsDetail, so the detail rows of a category
// add up to its row here.
void GRVItemsGroup(const QSqlDatabase& db, const QDate& pStart, const QDate& pEnd, TClientDataSet& out) {
  QSqlQuery q = ExecSql(db,
                        "select e.EXPENSECAT, coalesce(p.CATEGORIE, 'NA'), " + LineValues() + kItemsFrom +
                            "group by e.EXPENSECAT, coalesce(p.CATEGORIE, 'NA') "
                            "order by e.EXPENSECAT, coalesce(p.CATEGORIE, 'NA')",
                        Period(pStart, pEnd));
  LoadItems(q, 2, {"ExpenseCat", "Category", "Quantity", "Total", "VAT"}, out);
}

}  // namespace purchasing
