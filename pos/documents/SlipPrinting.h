#pragma once
// Prepared slips to the slip printer. A slip printer set as a raw target (a network printer's raw port
// "tcp://…" or a device path, as the slip-printer setting allows) takes the slip as a receipt-printer
// raster image; any other name is an installed printer and prints through the system's spooler.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {
class PreparedReport;
}

// True when the slip printer names a raw target rather than an installed printer.
bool IsRawSlipTarget(const QString& printer);

// The pages as receipt-printer bytes: initialise, the pages as 1-bit raster images at `dpi` (in stripes
// the printers accept) and a short paper feed.
QByteArray SlipRasterBytes(const platform::PreparedReport& report, double dpi = 203);

// Prints `copies` copies of the slip as one job titled `jobTitle`. Throws platform::Exception when the
// printer does not take it.
void PrintSlipPages(const platform::PreparedReport& report, const QString& printer, int copies,
                    const QString& jobTitle);
