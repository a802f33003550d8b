#pragma once
// "Print Options" and the "Transaction Report": the transactions the invoice browser lists, one block per
// transaction, with their product lines and payments when asked. Only the listed rows are printed; the
// lines and payments of the whole list are read once per band, not once per transaction.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <memory>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/DBGrid.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TOpenTForm;

namespace invoices {

struct RTableReportOptions {
  bool Products = true;  // "Include Product Details"
  bool Payments = true;  // "Include Payment Details"
  QString Company;       // CompLabel
  QString PrintedAt;     // DateLabel
  QString Period;        // DateFrom_Label
};

class TTableRows;

// The report's layout and data over the visible rows of `list` (the browser's list), which the report
// reads as it lays out: the list outlives Prepare().
class TTableReport {
public:
  TTableReport(const QSqlDatabase& db, TClientDataSet& list, const RTableReportOptions& options);
  ~TTableReport();
  platform::Report Report;
  platform::PreparedReport Prepare() const;

private:
  void Layout(const RTableReportOptions& options);
  std::unique_ptr<TTableRows> fRows;
};

}  // namespace invoices

class TTablePrintForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTablePrintForm(TOpenTForm* browser, QWidget* owner = nullptr);

  QCheckBox *ProductCheckBox, *PaymentCheckBox;  // "Include Product Details", "Include Payment Details"
  QLabel* GroupLabel;
  QLabel* NoteLabel;
  QPushButton *PrintBtn, *PreviewBtn, *CloseBtn;  // "&Print", "Pre&view"
  int P_Index = -1;

  // Builds the report over the browser's list and prints it (true) or previews it (false).
  void PrintOpenT(bool print);
  // The report as PrintOpenT builds it, without printing.
  platform::PreparedReport BuildReport();

private:
  TOpenTForm* fBrowser;
};
