#pragma once
// What the stock screens' printed reports share: a memo of a band in the reports' own font sizes, and the
// printer configured for a role; and the columns of their screens' grids.

#include <QtCore/QString>

#include "platform/Report.h"
#include "pos/core/DBGrid.h"

namespace stockcounts {

// A memo of `points` (bold when asked); pExpressions off for captions and people's texts that are never fields.
platform::ReportObject& ReportText(platform::ReportBand& pBand, const QString& pName, double pLeft, double pTop,
                                   double pWidth, double pHeight, const QString& pText, double pPoints, bool pBold,
                                   bool pExpressions);
// The printer of a role ("slip_p", "inv_p") when one is configured; empty: the default printer.
QString RolePrinter(const QString& pRole);
// Grid columns of these fields under these captions, each pWidth pixels wide.
QList<TColumn> GridColumns(const QList<QPair<QString, QString>>& pFieldsAndCaptions, int pWidth = 90);

}  // namespace stockcounts
