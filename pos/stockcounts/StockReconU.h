#pragma once
// "Stock Movement": the main store's stock reconciled product by product between an opening and a closing
// count, every single movement of a product with its running balance, the re-calculation of the counts
// that disagree with it, and the summary printed, exported and e-mailed. The arithmetic is in StockRecon.h;
// work that grows with the store runs off the screen's thread behind the progress bar.
//
// Openers: the home screen's "Movement" and "7. Stock Movement Report", the inventory's "Stock movement",
// the cash-off screen's report, the stock sheet's "Movement Summary"; the main form creates it hidden for
// the e-mailed report (EmailStockMovement).

#include <QtCore/QDateTime>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"
#include "pos/stockcounts/StockRecon.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmStockRecon : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmStockRecon(QWidget* owner = nullptr);
  ~TfrmStockRecon() override;

  // --- State between actions ---
  QString gSTID_Adjust, gSTID_WriteOff, gSTID_Leftover, gSTID_Damage, gSTID_Wastage, gSTIDConsumption,
      gSTID_Manufacture, gSTID_Transfer;
  stockcounts::RReconPeriod Period;  // of the last summary

  // --- Controls ---
  QComboBox* cbOpenBalance;   // "Opening Stock Take", keyed by STOCKTAKEID
  QComboBox* cbCloseBalance;  // "Closing Stock Take"
  QDateEdit* dp_Start;        // "Start Date"
  QDateEdit* dp_End;          // "End Date"
  QPushButton *btnSummary, *btnEmail, *btnMovementReport, *btnSummaryDetail;
  QPlainTextEdit* Memo;
  QWidget* MemoPanel;
  QProgressBar* Progress;
  QTabWidget* Pages;
  QWidget *SummaryTab, *DetailTab, *OpeningTab, *ReceivedTab, *AdjustedTab, *SoldTab;
  TDBGrid *SummaryGrid, *DetailGrid, *OpeningGrid, *ReceivedGrid, *AdjustedGrid, *SoldGrid;
  TClientDataSet SummaryRows, DetailRows, OpeningRows, ReceivedRows, AdjustedRows, SoldRows;
  QComboBox *cbQtyField, *cbQtyOperator;  // "Qty Filter"
  QLineEdit *edtQtyValue, *edtSummaryProduct;
  QLineEdit* edtMoveForPeriod;  // "Filter On Product"
  QLineEdit *edtOpeningFilter, *edtReceivedFilter, *edtAdjustedFilter, *edtSoldFilter;
  QAction *CSVExport1, *PrintSummary1, *ReCalculate1, *BulkRecalculate1, *Snapshot1, *History1, *Hide1,
      *DetailExport1;

  // --- Routines ---
  void ResetMovementPeriod();
  void LoadSheetLists();
  // Step S: false when it stopped (no opening count, or the store could not be read).
  bool RunMovementSummary();
  void RunMovementDetail();
  // The summary as "temp/StockMovement.CSV", sent too with pSend; the file name, or empty when nothing was
  // written or sending was refused.
  QString ExportMovementReport(bool pInteractive, bool pSend);
  void PrintMovementSummary();
  // The report nobody watches: the latest count before today opens it, no box is shown.
  QString EmailStockMovement(bool pSendMail);
  // Re-calculates the detail shown; one write unit.
  void ReCalculateMovement();
  void BulkRecalculate();
  // Opens the document behind the current detail row.
  void OpenMovementDocument();
  // Chooses a count in a list, adding it when the list's days do not hold it.
  void ChooseCount(QComboBox* pBox, const stockcounts::RReconCount& pCount);

  void btnSummaryClick() { RunMovementSummary(); }
  void btnEmailClick();
  void CSVExport1Click();
  void DetailExport1Click();
  void Snapshot1Click();
  void History1Click();
  void SearchProductClick();
  void SummaryDetailClick();
  void QtyFilterGo();
  void RefreshOpening();
  void RefreshReceived();
  void RefreshAdjusted();
  void RefreshSold();

protected:
  void FormShow() override;

private:
  QSqlDatabase Db() const;
  void ShowRows(TClientDataSet& pData, TDBGrid* pGrid, const stockcounts::RRows& pRows);
  // A tab's list read off the screen's thread.
  void ShowQuery(TClientDataSet& pData, TDBGrid* pGrid, const QString& pSql, const QVariantList& pParams);
  // Runs a read off the screen's thread with the bar moving; false, said, when it failed.
  bool ReadOffThread(const std::function<void(const QSqlDatabase&)>& pRead);
  void FilterOn(TClientDataSet& pData, const QString& pField, const QString& pOp, const QString& pValue);
  int KeyOf(QComboBox* pBox) const;
  bool fUnattended = false;
  bool fLoading = false;
};

namespace stockcounts {

// The printed summary: A4 landscape, the memo and period above the columns, signature lines below.
platform::PreparedReport MovementSummaryReport(const QString& pInfo, const QString& pPeriod,
                                               const TClientDataSet& pRows, const QDateTime& pPrinted,
                                               const QString& pPrinter);
// Creates the screen, shows it modally and frees it.
void ShowStockRecon(QWidget* pOwner);
// The e-mailed report and the openers' seams.
void InstallStockRecon();

}  // namespace stockcounts
