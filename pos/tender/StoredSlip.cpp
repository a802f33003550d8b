// The stored slip file of a sale.
#include "pos/tender/StoredSlip.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/documents/SlipReportU.h"

namespace tender {

namespace {

// The order is part of the file format: these captions become the lines of block 0, and a reader
// finds them by position.
const char* const kHeaderLabels[] = {"LogoLabel", "WebLabel", "Tel_Label", "LocationLabel", "LoCation2Label",
                                     "DateLabel"};
// Entry i fills block i + 1. Nine memos and the header block make up kSlipBlocks, so another name
// here needs a larger kSlipBlocks, or the loop in StoredSlipFromReport writes past the array.
const char* const kMemos[] = {"CustomerMemo", "ProductMemo",  "qrQty",       "PriceT_M",    "TotalsMemo",
                              "PriceTotals_Memo", "InfoMemo", "AddressMemo", "Comment_Memo"};

}  // namespace

RStoredSlip StoredSlipFromReport(TSlipReport& report) {
  RStoredSlip slip;
  for (const char* name : kHeaderLabels) slip.Blocks[0] << report.Control(QString::fromLatin1(name)).text;
  int block = 1;
  for (const char* name : kMemos) slip.Blocks[block++] = report.Control(QString::fromLatin1(name)).Lines();
  return slip;
}

QByteArray StoredSlipBytes(const RStoredSlip& slip) {
  QString text;
  for (const QStringList& block : slip.Blocks) {
    for (const QString& line : block) text += line + QStringLiteral("\r\n");
    // Written for an empty block too; without it the blocks that follow would move up by one when
    // read back.
    text += QStringLiteral("end\r\n");
  }
  return devices::ToDeviceBytes(text);
}

RStoredSlip ReadStoredSlip(const QByteArray& bytes) {
  RStoredSlip slip;
  QStringList lines = devices::FromDeviceBytes(bytes).split(QStringLiteral("\r\n"));
  // Text that ends in CR LF splits into one empty piece too many. It is dropped so that a file cut
  // off inside a block doesn't gain a blank line; blank lines within a block are kept.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  int block = 0;
  for (const QString& line : lines) {
    // Anything after the tenth "end" is ignored, which also keeps the index inside the array.
    if (block >= kSlipBlocks) break;
    if (line == QLatin1String("end")) {
      ++block;
      continue;
    }
    slip.Blocks[block] << line;
  }
  return slip;
}

QString SlipFolder(const QString& appLocation) {
  QString base = appLocation;
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + QStringLiteral("files/Slips");
}

QString SlipFileName(const QString& appLocation, int slipNumber) {
  return SlipFolder(appLocation) + QStringLiteral("/Slip") + QString::number(slipNumber) + QStringLiteral(".Txt");
}

void SaveSlipFile(const QString& appLocation, int& slipNumber, const RStoredSlip& slip) {
  // A number outside the ring, such as 0 or 51, starts again at 1.
  if (slipNumber > kSlipRing || slipNumber < 1) slipNumber = 1;
  const QString folder = SlipFolder(appLocation);
  const QString file = SlipFileName(appLocation, slipNumber);
  // Only the last level is made: a missing program folder is a broken installation, not a new one.
  if (!QFileInfo::exists(file) && !QFileInfo(folder).isDir() && !QDir().mkdir(folder))
    throw platform::Exception(QStringLiteral("Cannot create dir ") + folder);
  // Changes the caller's number by reference: 7 becomes 8, and 50 goes back to 1.
  const auto advance = [&slipNumber] {
    ++slipNumber;
    if (slipNumber > kSlipRing) slipNumber = 1;
  };
  try {
    platform::WriteFileWhole(file, StoredSlipBytes(slip));
  } catch (const platform::Exception& e) {
    advance();
    throw platform::Exception(QStringLiteral("The slip could not be stored. ") + e.Message());
  }
  advance();
}

}  // namespace tender
