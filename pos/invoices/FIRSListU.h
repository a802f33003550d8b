#pragma once
// "FIRS Transactions": the receipts reported to the Nigerian tax authority over a period, sending again
// the first one still offline, and the list as CSV. The list is refreshed a second after opening and after
// each send, when the answer may have come.

#include <QtCore/QDate>
#include <QtSql/QSqlDatabase>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QAction;
class QMenuBar;
class QTimer;

namespace invoices {
// Every TRANSENT row whose receipt day lies from `from` to `to`, both days included.
void ReadFIRSReceipts(const QSqlDatabase& db, const QDate& from, const QDate& to, TClientDataSet& into);
}  // namespace invoices

class TfrmFIRS : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmFIRS(QWidget* owner = nullptr);

  QDate FromDate, ToDate;
  TClientDataSet List;
  TDBGrid* DBGrid1;
  QMenuBar* MainMenu;
  QAction *Export1, *Close1, *Filter1, *SendOfline1;
  // One shot, a second: the refresh after opening and after a send.
  QTimer* Timer1;

  void RunList();
  void Export1Click();
  void Filter1Click();
  void SendOfline1Click();
  void Timer1Timer();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace invoices {
void ShowFIRSList(QWidget* owner = nullptr);
}  // namespace invoices
