#pragma once
// The Manufacture screen's run history and its prints, free of widgets: the runs of a period and the lines
// of one run as the history page lists them, the formula report rows, and the four layouts on the report
// engine (the run document, the run list, the formula cost report and the formula quantity-issue sheet).

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Report.h"

class TClientDataSet;

namespace manufacturing {

// The runs created from pFrom to pTo, newest first, with the made product's name (PRODUCTNAME).
void LoadHistory(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRuns);
// The lines of run pRunID as the run made them (MBOM_ACTUAL and MBOMCOST for the whole run) with the
// running cost (Balance) in item order.
void LoadHistoryLines(const QSqlDatabase& db, int pRunID, TClientDataSet& pLines);
// One row per formula line, formulas by name (all formulas when pFormulaID is below 0): the component's
// cost per case item, the line's cost, the formula's total and the line's share of it.
void LoadFormulaReport(const QSqlDatabase& db, int pFormulaID, TClientDataSet& pRows);

// "From 01 Mar 2026 to 31 Mar 2026".
QString ForPeriod(const QDateTime& pFrom, const QDateTime& pTo);

// The run document of the run at row pRow of the history list, with its lines.
platform::PreparedReport RunDocument(const TClientDataSet& pRuns, int pRow, const TClientDataSet& pLines,
                                     const QString& pCompany);
// The runs of the history list and their totals.
platform::PreparedReport RunList(const TClientDataSet& pRuns, const QString& pCompany, const QString& pForPeriod);
// The formula report rows, grouped by formula: costs (pQtyIssue false) or the sheet to write the issued and
// used quantities on; pPrinted is the print date.
platform::PreparedReport FormulaReport(const TClientDataSet& pRows, bool pQtyIssue, const QDateTime& pPrinted);

}  // namespace manufacturing
