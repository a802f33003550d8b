#pragma once
// Average costing: whether the company costs its stock at average cost, and the average cost a product
// gets when stock arrives at another cost.

#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace accounting {

// The company setting "USE_AVGCOST" of the company-information row; false when it is not set.
bool Use_AvgCost(const QSqlDatabase& db);

// (in stock x current cost + received x received cost) / total; the received cost itself when a quantity
// is negative or the total is 0, where an average means nothing.
double CalculateAvgCost(double inStock, platform::Currency currentCost, double received,
                        platform::Currency receivedCost, double total);

}  // namespace accounting
