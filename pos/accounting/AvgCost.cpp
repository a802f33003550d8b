/*
 * Reads the average-cost switch and, without consulting it, computes a weighted unit cost as an
 * unrounded double.
 */
#include "pos/accounting/AvgCost.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

namespace accounting {

bool Use_AvgCost(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, QStringLiteral("select USE_AVGCOST from YOURINFO where YOURKEY = 1"));
  return q.next() && q.value(0).toBool();
}

double CalculateAvgCost(double inStock, platform::Currency currentCost, double received,
                        platform::Currency receivedCost, double total) {
  if (inStock < 0 || received < 0 || total < 0 || total == 0) return receivedCost.ToDouble();
  // 10 at 2.00 plus 5 at 3.50 over a total of 15 gives 2.50; the total comes from the caller and
  // is not checked against the two quantities.
  return (inStock * currentCost.ToDouble() + received * receivedCost.ToDouble()) / total;
}

}  // namespace accounting
