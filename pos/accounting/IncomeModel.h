#pragma once
// The cash-flow profit and loss statement of a financial year, worked out from the sale headers, the income,
// expense and stock entries of the books and the supplier invoices each time: one column per month and a
// totals column. Nothing is stored. No widgets: the screen shows the cells BuildIncomeStatement lays out.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <array>

#include "platform/Currency.h"

namespace accounting {

// One expense category of a month: its amount excluding VAT, and its VAT.
struct RExpenseType {
  QString Description;
  platform::Currency Amount, VAT;
  bool operator==(const RExpenseType&) const = default;
};

// One month's figures. Sales slots: 0 sales excl. VAT, 1 output VAT, 2 other income excl. VAT, 3 total
// sales (0 + 2), 4 stock received excl. VAT, 5 input VAT on stock, 6 other stock purchases excl. VAT,
// 7 total purchased (4 + 6). Slots 3 and 7 are left to the statement.
struct RIncomeMonth {
  std::array<platform::Currency, 8> Sales{};
  QList<RExpenseType> Expenses;
};

// Adds a category's amount to a month's list: to the entry of the same name, or as a new entry; a blank
// name adds nothing.
void AddMonthExpense(QList<RExpenseType>& pList, const QString& pName, platform::Currency pAmount,
                     platform::Currency pVat);

// The figures of the twelve months from pFirstMonth (the first day of a month), read with one grouped
// query per source.
QList<RIncomeMonth> GetTotalSales(const QSqlDatabase& db, const QDate& pFirstMonth);

// The statement as the grid shows it: 14 columns (captions, twelve months, totals), the header row first.
struct RIncomeStatement {
  QString Title;  // " <year> Cash flow profit and loss"
  int StartFinYear = 0, EndFinYear = 0;
  QList<QStringList> Cells;
  QString Cell(int pColumn, int pRow) const { return Cells.value(pRow).value(pColumn); }
};

inline constexpr int kIncomeColumns = 14;

// The financial year of pYear that starts with the calendar month pFirstMonth (1-12); with pShowVat the VAT
// rows show and the totals include VAT. Reads in the caller's transaction; a failed read throws.
RIncomeStatement BuildIncomeStatement(const QSqlDatabase& db, int pYear, int pFirstMonth, bool pShowVat);
// The same over months already read (twelve, from pFirstMonth of pYear).
RIncomeStatement LayOutIncomeStatement(const QList<RIncomeMonth>& pMonths, int pYear, int pFirstMonth, bool pShowVat);

}  // namespace accounting
