#pragma once
// The reports of the back office's money tabs: a money account's transactions ("Bank Transactions" or
// "Petty Cash - Cash on hand"), printed, previewed or written as CSV, and the balance sheet's grid. Both
// take their captions from the screen's report variables (a name in, its value out).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "platform/Report.h"
#include "pos/accounting/MoneyAccounts.h"

namespace accounting {

// A report variable's value by name; an invalid value for names it does not know.
using TReportVariables = std::function<QVariant(const QString& pName)>;

class TMoneyListReport {
public:
  // pBank: "Bank Transactions", else "Petty Cash - Cash on hand".
  explicit TMoneyListReport(bool pBank);
  platform::Report Report;
  // Reads "bankAccountName", "user", "periodStart" and "periodEnd".
  platform::PreparedReport Prepare(const QList<RMoneyRow>& pRows, const TReportVariables& pVariables);
  // The same columns as CSV lines, a header line first.
  static QStringList CsvLines(const QList<RMoneyRow>& pRows);
};

// The balance sheet: "reportTitle", "company", "thisYear" and "prevYear" from the variables, one line per
// row the source gives (its fields "AccountNo", "Description", "thisYear", "prevYear" and "Variance").
class TBalanceSheetReport {
public:
  TBalanceSheetReport();
  platform::Report Report;
  platform::PreparedReport Prepare(platform::ReportDataSource& pRows, const TReportVariables& pVariables);
};

}  // namespace accounting
