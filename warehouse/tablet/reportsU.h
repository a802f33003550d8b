#pragma once
// The tablet till's sale totals for a period: the totals per way of payment of the closed sales, every
// sale of the period and the products sold, on three tabs of the form "Reports - Sale Totals".
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletListItem.h"

namespace warehouse {

// What the three report queries return for the period [pStart, pEnd): items as the tabs show them.
struct RSaleTotals {
  QList<RTabletListItem> Tenders, Invoices, Items;
  platform::Currency CashupTotal;
};
// The period runs from pStart up to (not including) pEnd. Throws platform::Exception on a database fault.
RSaleTotals LoadSaleTotals(const QSqlDatabase& pDb, const QDateTime& pStart, const QDateTime& pEnd);
RSaleTotals LoadSaleTotals(TDM1& pDM, const QDateTime& pStart, const QDateTime& pEnd);

class TfrmReports : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmReports(TDM1& pDM, QWidget* parent = nullptr);
  ~TfrmReports() override;

  QDateTime fStartDate, fEndDate;
  platform::Currency fCashupTotal;
  // The sale screen's slip print of the totals; it prints nothing on the tablet.
  std::function<void(QListWidget*, platform::Currency)> PrintCashUp;

  QLabel* lbTitle;
  QPushButton *BackButton, *RefreshButton, *PrintButton;
  QTabWidget* TabControl1;
  QWidget *tbCashup, *tbInvoices, *tbItems;
  QDateEdit *DateEdit1, *DateEdit2;
  QListWidget *ListView3, *ListView1, *ListView2;
  QProgressBar* pbLoad;

  // Reads the period on a connection of its own off the screen's thread; the lists fill when it is done.
  void LoadReports();
  bool Loading() const { return fLoader != nullptr; }
  // A swipe over the tabs: left shows the next tab, right the previous one.
  void TabControl1Swipe(bool pLeft);

protected:
  void FormShow() override;
  bool event(QEvent* e) override;

private:
  void ShowTotals(const RSaleTotals& pTotals);
  TDM1& DM;
  class QThread* fLoader = nullptr;
};

}  // namespace warehouse
