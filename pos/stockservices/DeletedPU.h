#pragma once
// "Product Audit": the audit rows of a chosen period, read only: products renamed, removed or otherwise
// changed ("Products") and supplier-invoice lines changed or deleted ("Invoices"), each with the name of
// the user who did it. The product rows export as CSV.

#include <QtCore/QDate>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/GlowButton.h"

namespace stock {
// Rows for a list: field names and values as shown.
struct RAuditRows {
  QStringList Fields;
  QList<QVariantList> Rows;
};
// The TRACKPRODUCT rows of the days pFrom to pTo, by day and product name, with the user's name as STAFF
// (empty for a user no longer there).
RAuditRows ProductAudit(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);
// The TRACKINVOICE rows whose invoice was received on the days pFrom to pTo, by audit day and product
// name: every column, and STAFF.
RAuditRows InvoiceAudit(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);
}  // namespace stock

class TDeletedPForm : public platform::Form {
  Q_OBJECT
public:
  explicit TDeletedPForm(QWidget* owner = nullptr);
  ~TDeletedPForm() override;

  TAdvGlowButton* DateFilterBtn;  // "Date Filter"
  QLabel* Label1;                 // "Date", then the period
  QTabWidget* PageControl1;
  QWidget *TabProducts, *TabInvoices;
  TDBGrid* DBGrid1;  // "Products", several rows selectable
  TDBGrid* DBGrid2;  // "Invoices"
  TClientDataSet Products, Invoices;
  QAction *Selectallrows1, *ExporttoCSV1;
  QDate StartDate, EndDate;

  void DateFilterBtnClick();
  void Selectallrows1Click();
  void ExporttoCSV1Click();
  // Reads both lists for the period and names it in the label.
  void Open(const QDate& pFrom, const QDate& pTo);

protected:
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};
