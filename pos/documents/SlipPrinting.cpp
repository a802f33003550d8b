/*
 * Delivers a prepared slip by one of two routes, chosen from the printer name. PrintSlipPages
 * hands an installed printer to the spooler, and for a raw target turns the pages into raster
 * commands and sends all copies as one job. Nothing here cuts the paper.
 */
#include "pos/documents/SlipPrinting.h"

#include <QtGui/QImage>

#include "platform/Exception.h"
#include "platform/RawPrinter.h"
#include "platform/Report.h"

bool IsRawSlipTarget(const QString& printer) {
  const QString p = printer.trimmed();
  // Any slash marks a device path, so a share name written with backslashes still goes to the
  // spooler.
  return p.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) || p.contains(QLatin1Char('/'));
}

QByteArray SlipRasterBytes(const platform::PreparedReport& report, double dpi) {
  QByteArray out("\x1b@", 2);  // initialise
  for (int i = 0; i < report.PageCount(); ++i) {
    const QImage page = report.RenderPage(i, dpi).convertToFormat(QImage::Format_Grayscale8);
    // Rounded up to whole bytes: 590 pixels need 74 bytes, and the last two bits stay white.
    const int widthBytes = (page.width() + 7) / 8;
    // Printers take at most a few hundred rows per raster command.
    constexpr int kStripe = 256;
    for (int top = 0; top < page.height(); top += kStripe) {
      const int rows = std::min(kStripe, page.height() - top);
      // The length is given because the command ends in a zero byte. Width and row count follow
      // low byte first, so 256 rows are sent as 0, 1.
      out += QByteArray("\x1dv0\x00", 4);
      out += char(widthBytes & 0xFF);
      out += char((widthBytes >> 8) & 0xFF);
      out += char(rows & 0xFF);
      out += char((rows >> 8) & 0xFF);
      for (int y = top; y < top + rows; ++y) {
        const uchar* line = page.constScanLine(y);
        for (int xb = 0; xb < widthBytes; ++xb) {
          uchar byte = 0;
          for (int bit = 0; bit < 8; ++bit) {
            const int x = xb * 8 + bit;
            // The leftmost pixel is the highest bit, and pixels darker than mid-grey print black.
            if (x < page.width() && line[x] < 128) byte |= uchar(0x80 >> bit);
          }
          out += char(byte);
        }
      }
    }
  }
  // The literal is split because "d" is a hex digit and would otherwise join the escape.
  out += QByteArray("\x1b" "d\x04", 3);  // feed four lines past the tear bar
  return out;
}

void PrintSlipPages(const platform::PreparedReport& report, const QString& printer, int copies,
                    const QString& jobTitle) {
  if (copies <= 0) return;
  if (!IsRawSlipTarget(printer)) {
    platform::PreparedReport titled = report;
    titled.jobTitle = jobTitle;
    titled.Print(printer, copies);
    return;
  }
  const QByteArray one = SlipRasterBytes(report);
  QByteArray job;
  for (int i = 0; i < copies; ++i) job += one;
  QString error;
  if (!platform::RawPrinter::Send(printer.trimmed(), job, error, jobTitle))
    throw platform::Exception(QStringLiteral("The slip did not reach the printer %1: %2").arg(printer.trimmed(), error));
}
