#pragma once
// "Audit trails": a one-page count of what changed in the shop over a chosen period (goods received,
// stock counts and price changes, stock moved, product tracking by kind, negative stock, the cash-offs
// and the value of corrections and voids), previewed and printed as the "Audit report".

#include <QtCore/QDateTime>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QListWidget>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"

namespace cashup {
// The audit's lines for the period, in order; a database error stops it with the lines so far in
// `pLines` (the error reaches the caller).
void BuildAuditLines(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, QStringList& pLines);
// The "Audit report" of the lines under the company line.
platform::Report AuditReport(const QString& pCompany, const QStringList& pLines, const QDateTime& pPrinted);
}  // namespace cashup

class TAuditF : public platform::Form {
  Q_OBJECT
public:
  explicit TAuditF(QWidget* owner = nullptr);

  QDateTime StartDate, EndDate;
  QListWidget* ListBox1;
  TAdvGlowButton* Button4;  // "Select a date"
  QAction* Preview1;

  void Button4Click();
  void BuildAuditTrail();
  void Preview1Click();
  QStringList Lines() const;
};
