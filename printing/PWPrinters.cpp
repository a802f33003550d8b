/*
 * Chooses a printer by name and sends a prepared report to it. The folder that QueueFolder reads
 * from the environment decides the route, and it is read again on each call: when it is empty,
 * names come from Qt and pages go to the spooler; otherwise subfolders are the printers and a job
 * is saved as a PDF file. PrintPages turns an empty name into DefaultPrinter, and an empty path
 * from QueueJobFile into an exception.
 */
#include "printing/PWPrinters.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtPrintSupport/QPrinterInfo>

#include "platform/Exception.h"
#include "platform/Report.h"

namespace printworks {

namespace {

QString QueueFolder() { return qEnvironmentVariable("QUELTO_PRINT_QUEUES"); }

}  // namespace

QStringList InstalledPrinters() {
  const QString folder = QueueFolder();
  if (folder.isEmpty()) return QPrinterInfo::availablePrinterNames();
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString DefaultPrinter() {
  const QString folder = QueueFolder();
  if (folder.isEmpty()) return QPrinterInfo::defaultPrinterName();
  QFile file(QDir(folder).filePath(QStringLiteral("default")));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QString name = QString::fromUtf8(file.readAll()).trimmed();
  // The file's text counts only when a subfolder has exactly that name, case included; otherwise
  // there is no default.
  return InstalledPrinters().contains(name) ? name : QString();
}

QString PrinterByFragment(const QString& fragment) {
  if (!fragment.isEmpty())
    for (const QString& name : InstalledPrinters())
      if (name.contains(fragment, Qt::CaseInsensitive)) return name;
  return DefaultPrinter();
}

QString QueueJobFile(const QString& printer) {
  const QString folder = QueueFolder();
  if (folder.isEmpty() || printer.isEmpty() || printer.contains(QLatin1Char('/')) || printer.startsWith(QLatin1Char('.')))
    return QString();
  const QDir queue(QDir(folder).filePath(printer));
  if (!queue.exists()) return QString();
  // Numbered after the jobs already there, so the files sort in the order they printed.
  const int jobs = int(queue.entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
  // With two PDF files present the result is job0003.pdf. Nothing is created or reserved here, so
  // a second call before the job is saved gives the same path.
  return queue.filePath(QStringLiteral("job%1.pdf").arg(jobs + 1, 4, 10, QLatin1Char('0')));
}

void PrintPages(const platform::PreparedReport& pages, const QString& printer) {
  const QString name = printer.isEmpty() ? DefaultPrinter() : printer;
  if (!QueueFolder().isEmpty()) {
    const QString file = QueueJobFile(name);
    if (file.isEmpty())
      throw platform::Exception(name.isEmpty() ? QStringLiteral("No printer is installed")
                                               : QStringLiteral("The printer \"%1\" does not exist").arg(name));
    pages.SavePdf(file);
    return;
  }
  pages.Print(name, 1);
}

}  // namespace printworks
