#pragma once
// "Fuel Pumps": the forecourt controller's pump transactions at the till. The screen polls the controller
// every 5 seconds while shown, stores each transaction once in INT_FUEL, lists the open ones, and puts one
// on the open sale as a fuel line or settles it with the controller. The sales screen's "Fuel" button
// shows it while the fuel integration is active.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"
#include "pos/orders/ForecourtThread.h"

class TCashForm;

class TfrmFulePumps : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmFulePumps(QWidget* owner = nullptr);
  ~TfrmFulePumps() override;

  // The sale the "Add To Sale" line goes on.
  TCashForm* Cash = nullptr;

  QTabWidget* PageControl1;
  QWidget *TabPumps, *TabTesting;
  TDBGrid* DBGrid1;
  // The rows shown: those of the statement that the pump filter lets through.
  TClientDataSet FuelList;
  QAction *SaveColumns1, *ResetColumns1;
  TAdvGlowButton *AdvGlowButton21, *AdvGlowButton22;  // previous / next row
  QLineEdit* edtPumpFilter;
  QPushButton* Button2;  // "Filter Pump"
  TAdvGlowButton *AdvGlowButton9, *AdvGlowButton3, *AdvGlowButton2, *AdvGlowButton4, *AdvGlowButton1;
  QPlainTextEdit *messagesLog, *Memo1;
  QLineEdit* Edit1;
  QPushButton* Button1;  // "Settle" by a typed transaction id
  QTimer* Timer1;
  int gRowPOS = 0;

  // The list's statement and whether it is open.
  QString ListSql;
  bool ListOpen = false;
  // The pump filter: rows whose pump number holds the text, without regard to case.
  QString PumpFilter;
  bool PumpFiltered = false;

  void RequestTransactions();
  void ReloadList();
  void ForecourtReplied(T_Forecourt_Interface& pWorker);
  void AdvGlowButton9Click();  // "Add To Sale"
  void AdvGlowButton3Click();  // "Settle"
  void Button1Click();         // "Settle" on the "Testing" page
  void AdvGlowButton4Click();  // "View All"
  void Button2Click();         // "Filter Pump"
  void PreviousRow();
  void NextRow();
  // The file the column layout is kept in.
  QString ColumnFile() const;
  // True while any forecourt request of this program runs.
  static bool RequestRunning();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool StartRequest(const QString& pTranType, const QString& pTransactionID);
  void ApplyFilter();
  void RowToFilter();
  void SetFuelStatus(const QString& pTransactionID, const QString& pResponse, bool pSettled);
  bool StoreFuelTransaction(const R_TransAction& pTransaction);
  QString CurrentText(const char* pField) const;
  QList<TColumn> DefaultColumns() const;

  QStringList fFields;
  QList<QVariantList> fRows;
};

// The screen, made once and kept for the program's run.
TfrmFulePumps& FulePumpsForm();
