#pragma once
// "Invoice Adjustments": the lines removed from, written off or corrected on the sales of a period, with
// who made the correction, the drawer, why and their value at retail price; narrowed to one invoice, one
// drawer or one user, and exported as CSV.

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QLineEdit;
class QPushButton;
class TOpenTForm;

namespace invoices {

// The corrections of a period: removals of current-period sales stamped from `start` and made up to
// `end`, and of permanent sales stamped within the period; newest removal first.
void ReadCorrections(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end, TClientDataSet& into);
// The corrections of one invoice of either set.
void ReadInvoiceCorrections(const QSqlDatabase& db, int openTableId, TClientDataSet& into);

// What the boxes under the list show: the summed value and the summed quantity of the listed rows.
struct RCorrectionTotals {
  platform::Currency Total;
  qint64 Count = 0;
};
RCorrectionTotals CorrectionTotals(TClientDataSet& list);

}  // namespace invoices

class TVoidedTablesForm : public platform::Form {
  Q_OBJECT
public:
  // `browser` is the invoice browser that opened the window (its ShowVoids and drawer list), or null.
  explicit TVoidedTablesForm(QWidget* owner = nullptr, TOpenTForm* browser = nullptr);

  QDateTime StartDate, EndDate;
  bool runOnce = false;

  TClientDataSet List;
  TDBGrid* DBGrid1;
  QLineEdit *InvEdit, *DrawerEdit, *UserEdit;  // "Search on Inv no", "Select cash drawer", "User"
  QPushButton *InvGoBtn, *DrawerGoBtn, *UserGoBtn, *SelectDateBtn, *ExportBtn, *CloseBtn;
  QLineEdit *TotalEdit, *CountEdit, *SoldPerUnitEdit;  // "Total", "Count", the "Sold per unit" bar

  void SetUp();
  void LocateOninvoice();
  void DrawerFilter();
  void UserFilter();
  void SelectDateClick();
  void ExportClick();
  void CalcTotals();

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TOpenTForm* fBrowser;
  void Filter(const QString& column, const QString& text);
  // Runs a read of the list; a database error is told and leaves the list as it was.
  void Load(const std::function<void(const QSqlDatabase&, TClientDataSet&)>& read);
};

namespace invoices {
// The window on a period, modal.
void ShowCorrections(const QDateTime& start, const QDateTime& end, QWidget* owner = nullptr,
                     TOpenTForm* browser = nullptr);
}  // namespace invoices
