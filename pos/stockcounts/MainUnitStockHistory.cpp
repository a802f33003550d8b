// The main form's audit rows of the stock adjustments history.
#include "platform/Clock.h"
#include "pos/core/MainUnit.h"

namespace {

// E_REPORT's VARCHAR(150) columns.
constexpr int kAuditText = 150;

}  // namespace

void TMainForm::LogCorrectionsInto(const QSqlDatabase& db, const QList<RCorrectionAudit>& pRows) {
  QList<RLogRow> rows;
  rows.reserve(pRows.size());
  const QDateTime now = platform::Clock::Now();
  for (const RCorrectionAudit& r : pRows)
    rows.append({now, r.Description, The_UserID, r.Method.left(kAuditText), r.OldValue.left(kAuditText),
                 r.NewValue.left(kAuditText)});
  InsertLogRows(db, rows);
}
