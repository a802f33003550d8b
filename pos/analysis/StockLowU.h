#pragma once
// "Forecasting and Suggested Orders": the products at or below their low-stock level with the quantity up
// to their maximum (all products or one supplier's), a category's consumption per day and its sales per
// hour of the day over a period, with an order or production quantity typed per row; printed, exported
// to CSV and e-mailed. The forecasts are read off the screen's thread on a connection of their own.

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QPair>
#include <memory>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/analysis/Forecasting.h"
#include "pos/core/DBGrid.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace inventory {
class TTotalsWorker;
}

class TStockLowForm : public platform::Form {
  Q_OBJECT
public:
  explicit TStockLowForm(QWidget* owner = nullptr);
  ~TStockLowForm() override;

  // Periods of the two forecasts; only their dates count.
  QDateTime fStartDate, fEndDate, fHStartDate, fHEndDate;

  QLabel* Banner;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;  // "Suggested Order", "Forecasting"
  QTabWidget* PageControl2;
  QWidget *TabSheet3, *TabSheet4;  // "Per Day", "Per Hour"
  QPushButton *Button1, *Button4, *Button3, *BitBtn2, *BitBtn3, *CloseButton;
  QPushButton *AdvGlowButton2, *AdvGlowButton21, *AdvGlowButton22, *AdvGlowButton3;
  QPushButton *AdvGlowButton17, *AdvGlowButton18;  // the send button of each tab
  QComboBox *DBLookupComboBox1, *cbPerHour, *Comp_ComboBox;
  QButtonGroup* ProductGroup;  // 0 "All products", 1 "Per supplier"
  QGroupBox* ViewGroup;        // "View..", hidden
  QCheckBox *CheckBox1, *CheckBox2;
  QLineEdit *edtDays, *edtDaysLess;
  QLabel* lbPeriod;
  QProgressBar* Progress;
  TClientDataSet Stock_Low_Q, PerDayQ, PerHourQ;
  TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;
  QMenu *PopupMenu1, *PopupMenu2;
  QAction *QtyInStock1, *QtyLowIndicator1, *QtyWarnNo1, *SelectAllRows1, *ExportToCSV1, *ExportToCSV2;

  // The suggested-order list again, for all products or the chosen supplier (none chosen: unchanged).
  void GetGridInfo();
  // The stock-low CSV e-mailed without a question when the list has rows; nothing otherwise. A list that
  // cannot be read is thrown to the caller (the cash-up logs it), never shown.
  void MailTheStockLowReport();
  // The visible tab's report: printed when pPrint, else previewed.
  void PrintLowReport(bool pPrint);

  void Button1Click();  // "Forecasting Per Day"
  void Button4Click();  // "Forecasting Per Hour"
  void Button3Click();  // "Suggested Order"
  void BitBtn2Click() { PrintLowReport(true); }
  void BitBtn3Click() { PrintLowReport(false); }
  void AdvGlowButton2Click();   // "Set"
  void AdvGlowButton21Click();  // previous row
  void AdvGlowButton22Click();  // next row
  void AdvGlowButton3Click();   // "Refresh"
  void AdvGlowButton17Click();  // "Send totals to Vosk"
  void Comp_ComboBoxChange();
  void QtyLowIndicator1Click();
  void QtyInStock1Click();
  void QtyWarnNo1Click();
  void ExportToCSV1Click();
  void ExportToCSV2Click();

  // The forecasts, off the screen's thread; Busy while one is read.
  void RunPerDay();
  void RunPerHour();
  bool Busy() const { return fBusy; }
  // What the last print or preview laid out.
  platform::PreparedReport LastReport;

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Build();
  // GetGridInfo's read; throws what went wrong.
  void ReadSuggested();
  void BuildSuggestedTab();
  void BuildForecastTab();
  void ShowHourPeriod();
  void LoadCategories();
  TDBGrid* VisibleForecastGrid() const;
  void SetBusy(bool busy);
  void Run(bool perHour);
  // Exports and e-mails one list; `automatic` asks nothing and shows nothing.
  void SendList(bool stockLow, bool automatic);
  platform::PreparedReport OrderSheet(TDBGrid* grid) const;
  QString Company() const;

  inventory::TTotalsWorker* fWorker = nullptr;
  bool fBusy = false;
  // Order quantities typed, kept across a refresh of the same period and category.
  QString fDayKey, fHourKey;
  QHash<int, QVariant> fDayOrders;
  QHash<QPair<int, int>, QVariant> fHourOrders;
};

namespace analysis {
// Opens the screen modally.
void ShowStockLow(QWidget* owner = nullptr);
// The till's "Forecast" opens it.
void InstallStockLow();
// The cash-up's stock-low e-mail: a screen never shown sends the list when it has rows.
void MailStockLowUnseen();
}  // namespace analysis
