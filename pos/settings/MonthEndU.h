#pragma once
// "Month End Totals": the month-end stock valuations, one row per month as calculated and as counted, with
// the rows later captures replaced in an audit grid below. "Save month end totals" captures the current
// month through the main form's month-end valuation.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTableWidget>

#include "platform/Currency.h"
#include "platform/Form.h"

// One row of MONTHLYBALANCE as the grids show it.
struct RMonthBalance {
  int OPSID = 0;
  QDateTime PostDate;
  QDate DMonth;
  platform::Currency CalcOBalance, GoodsReceived, StockSold, CalcCBalance, Difference, ActOBalance, ActCBalance,
      ActualDiff;
};

// The month's rows in capture order, newest first: those still in force, or (pReplaced) those a later
// capture replaced.
std::vector<RMonthBalance> MonthBalanceRows(const QSqlDatabase& db, bool pReplaced);

class TMonthEndTotalsForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMonthEndTotalsForm(QWidget* owner = nullptr);

  QMenuBar* MainMenu;
  QAction *Refresh1, *AditTrail1, *Savemonthendtotals1;
  QTableWidget* DBGrid1;  // rows in force
  QLabel* AuditCaption;
  QTableWidget* DBGrid2;  // rows replaced by a later capture
  std::vector<RMonthBalance> ActiveRows, AuditRows;

  void Refresh1Click();
  void AditTrail1Click();
  void Savemonthendtotals1Click();
  // Both lists read again; false (and said) when the store could not be read.
  bool LoadRows();

private:
  static void Fill(QTableWidget* grid, const std::vector<RMonthBalance>& rows);
};
