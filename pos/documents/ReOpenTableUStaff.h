#pragma once
// The staff transactions page of the transactions list: what staff members took in a period (payments
// and tips of their closed sales, sales per location and category, totals per waiter), a waiter's report
// with a clock-out on the way, the grids as CSV and the blank staff cash-up sheet.

#include <QtCore/QDateTime>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <memory>

#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"

class TPickATableForm;

namespace staffpage {
// The period of "User Transactions": from the end of this till's last shift to the end of today, or
// nullopt when the till has no shift yet.
std::optional<std::pair<QDateTime, QDateTime>> LastShiftPeriod(int cregId, const QDate& today);
}  // namespace staffpage

class TStaffTransactionsPage : public QWidget {
  Q_OBJECT
public:
  TStaffTransactionsPage(TPickATableForm& list, QWidget* parent);

  QComboBox* NameBox;
  QCheckBox* cbPrintDetails;  // "Print details"
  QCheckBox* CheckBox1;       // "Preview on print"
  QLabel* lbDate;             // "Period"
  TDBGrid* DBGrid4;           // summary
  TDBGrid* DBGrid3;           // detail
  TAdvGlowButton* AdvGlowButton9;   // "Date Search"
  TAdvGlowButton* AdvGlowButton4;   // print
  TAdvGlowButton* AdvGlowButton6;   // refresh
  TAdvGlowButton* AdvGlowButton7;   // "Tip Summary"
  TAdvGlowButton* AdvGlowButton8;   // "Sales Per Category"
  TAdvGlowButton* AdvGlowButton10;  // "Reset View"
  TAdvGlowButton* AdvGlowButton11;  // "Cash-up template"
  TAdvGlowButton* AdvGlowButton24;  // "Totals Sales Per User"
  TAdvGlowButton* AdvGlowButton5;   // "Exit"
  TAdvGlowButton* AdvGlowButton3;   // back

  TClientDataSet qWaiterSummary, qWaiterDetail;
  TDBGrid* fselectedGrid = nullptr;

  // "User Transactions" on the first page.
  void ShowPage();
  int ChosenStaff() const;
  void ShowPeriod();
  void RefreshStaffView();
  void SetView(int view);
  void AdvGlowButton10Click();
  void AdvGlowButton9Click();
  void AdvGlowButton4Click();
  bool CheckOpenTables(int staff);
  void ExporttoCSV1Click();
  void AdvGlowButton11Click();
  void LoadStaff();

private:
  TPickATableForm& fList;
};
