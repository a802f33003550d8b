#pragma once
// The stored slip: the text of a sale's till slip kept for reprint in files/Slips/Slip<n>.Txt, n running
// 1..50 in a ring. Ten blocks of lines, each closed by a line "end"; Windows-1252 with CR LF, the format
// the reprint screen reads.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

class TSlipReport;

namespace tender {

inline constexpr int kSlipRing = 50;
inline constexpr int kSlipBlocks = 10;

// Block 0 holds the six header captions (company, web, telephone, two address lines, date); blocks 1..9
// the memos CustomerMemo, ProductMemo, qrQty, PriceT_M, TotalsMemo, PriceTotals_Memo, InfoMemo,
// AddressMemo and Comment_Memo.
struct RStoredSlip {
  std::array<QStringList, kSlipBlocks> Blocks;
  bool operator==(const RStoredSlip&) const = default;
};

// The captions and memos of a filled slip layout.
RStoredSlip StoredSlipFromReport(TSlipReport& report);

// The file's bytes. A memo line "end" is written as it is: the reader stops its block there, as it
// always has.
QByteArray StoredSlipBytes(const RStoredSlip& slip);
// Reads the blocks back, each up to its "end" line; a missing "end" ends the block at the end of the file.
RStoredSlip ReadStoredSlip(const QByteArray& bytes);

// The folder and the file of slip number n below the program folder.
QString SlipFolder(const QString& appLocation);
QString SlipFileName(const QString& appLocation, int slipNumber);

// Writes the slip as number `slipNumber` (above the ring it starts at 1 again) and advances the number
// around the ring. The file is written beside its place and renamed over it, so a reader never sees half
// a slip. A folder that cannot be made throws "Cannot create dir ..." and leaves the number; a write that
// fails throws too, leaves the older file whole and still advances the number, so the next sale does not
// reuse a broken place.
void SaveSlipFile(const QString& appLocation, int& slipNumber, const RStoredSlip& slip);

}  // namespace tender
