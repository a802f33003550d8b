#pragma once
// The stock-sheet report of the Stock Adjustments screen (A4): the sheet's name, status, user and
// locations over its lines (invoice description, quantity before and set to, variance, comment, cost), a
// signature line and the sheet's dates at the end. Its variables are answered by name from what the screen
// shows, so the report reads the same whether it is previewed, printed or e-mailed as PDF.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

#include "platform/Report.h"

namespace stockcounts {

// What the variables are made of.
struct RSheetReportInput {
  QString SheetName;       // the sheet-name box
  QString Status;          // PROCESS_STATUS of the sheet
  QString User;            // "first last" of the current line's user, "N\A" for none
  QDateTime Processed, Created;
  bool BranchTransfer = false;  // the kind box is on "Branch Transfer"
  QString From, To;             // the location boxes
};
// "stockTakeName", "status", "user", "PROCESS_TIMESTAMP", "DATE_STOCKTAKE", "reportname", "reporttype",
// "locationfrom", "locationto"; an invalid value for any other name.
QVariant SheetReportVariable(const RSheetReportInput& pInput, const QString& pName);
const QStringList& SheetReportVariableNames();

// The Summary tab's statement: one row per sheet made from the first moment up to (not including) the second,
// of any status and kind but price updates, no templates, hidden sheets too, that has lines: DATE_STOCKTAKE,
// STOCKTAKE, HOLDING and COSTVARIANCE (over the distinct line values, two decimals), PROCESS_STATUS,
// STOCKTAKE_TYPE and STOCKTAKEID, highest key first.
QString SheetSummarySql();

struct RSheetReportLine {
  QString InvDescription, Note;
  QVariant QtyOld, SetTo, Cost;
};

class TStockSheetReport {
public:
  TStockSheetReport();
  QDateTime Printed;
  QString Description;  // the sheet's
  QString PrinterName;
  platform::Report Report;
  // The report with every variable asked of pVariable.
  platform::PreparedReport Prepare(const QList<RSheetReportLine>& pLines,
                                   const std::function<QVariant(const QString&)>& pVariable);
};

}  // namespace stockcounts
