#pragma once
// The printers the library's exports choose from. Normally the system's (CUPS) printers; with
// QUELTO_PRINT_QUEUES naming a folder, each folder in it stands for an installed printer, in name
// order, and every job sent to one becomes the next PDF file in that folder (a machine without a
// spooler, and the tests). The file "default" in that folder names the default printer.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform {
class PreparedReport;
}

namespace printworks {

QStringList InstalledPrinters();
// Empty when there is none.
QString DefaultPrinter();
// The first printer whose name holds fragment, without regard to case; the default printer when none
// does or the fragment is empty.
QString PrinterByFragment(const QString& fragment);
// The file the next job of that printer goes to, when the printer is a PDF queue; else empty.
QString QueueJobFile(const QString& printer);
// Prints the pages once on that printer (empty: the default printer). Throws platform::Exception.
void PrintPages(const platform::PreparedReport& pages, const QString& printer);

}  // namespace printworks
