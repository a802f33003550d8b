#pragma once
// The balance sheet of the back office's "Balance Sheet" tab: the twelve months that end with a chosen month
// beside the twelve before them, worked out each time from the supplier invoices, monthly bank balances and
// stock snapshots and from the monthly sums that the store keeps of its cash book, sales and client accounts
// (BOOKMONTHS). The sheet itself is never stored. No widgets: the tab lays the lines out through
// TBalanceSheetGrid.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"

namespace accounting {

// One line of the balance sheet. BalSheetType is the section: "CAssets", "FAssets", "CLiabilities",
// "LTLiabilities" or "Equity". No line sets AccNo.
struct RBalanceSheet {
  QString AccNo;
  QString Description;
  platform::Currency ThisYear, PreviousYear;
  double Variance = 0;
  QString BalSheetType;
  bool operator==(const RBalanceSheet&) const = default;
};

struct RBalanceSheetPeriod {
  QDateTime Start, End;
};

// The twelve calendar months that end with (pYear, pMonth): from the first day of the month that holds the
// day 360 days before the end, to the last moment of the month.
RBalanceSheetPeriod GetBalanceSheetPeriod(int pYear, int pMonth);

// Percent change from the previous to this value; 0 when the previous value is 0.
double VariancePercent(platform::Currency pThisValue, platform::Currency pPreviousValue);

struct RBalanceSheetResult {
  RBalanceSheetPeriod ThisYear, PrevYear;
  QList<RBalanceSheet> Lines;
};

// The balance sheet of the twelve months ending with (pYear, pMonth) beside the twelve before them. The
// control accounts add up from pSystemStart. Reads in the caller's transaction, after folding the kept sums
// of ended transactions in a short one of its own (from the rows themselves on a store without the kept sums);
// a failed read throws.
RBalanceSheetResult CalculateBalanceSheet(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth);
// The same sheet counted from the rows of the books themselves, as on a store whose kept sums are not made yet.
RBalanceSheetResult CountBalanceSheet(const QSqlDatabase& db, const QDate& pSystemStart, int pYear, int pMonth);

// The sheet laid out as grid rows of five cells: account number, description, the two years, variance.
class TBalanceSheetGrid {
public:
  // The lines' rows with the section totals, the nett profit, total assets and total liabilities.
  static QList<QStringList> Build(const QList<RBalanceSheet>& pLines, const QString& pThisYearTitle,
                                  const QString& pPreviousYearTitle);
  // A money or percent cell: thousands separators and two decimals.
  static QString Number(double pValue);

private:
  explicit TBalanceSheetGrid(const QList<RBalanceSheet>& pLines) : Lines(pLines) {}
  void AddBlankRow();
  void AddHeading(const QString& pText);
  // The section's lines and its total row; the section's sums are added to pThisSum and pPreviousSum.
  void AddBalanceSheetSection(const QString& pType, const QString& pTotalCaption, platform::Currency& pThisSum,
                              platform::Currency& pPreviousSum);
  // "Total " + caption (or the caption alone) with the two values and their variance, in pRow, or in the next
  // row when pRow is negative.
  void AddBalanceSheetTotal(const QString& pCaption, platform::Currency pThisValue, platform::Currency pPreviousValue,
                            bool pWithTotalPrefix, int pRow = -1);
  QStringList& Row(int pRow);

  const QList<RBalanceSheet>& Lines;
  QList<QStringList> Rows;
  int Next = 1;
};

}  // namespace accounting
