/*
 * Builds a label layout in code and fills it from a vector of records. The layout names its fields
 * in square brackets, and the data source answers those names through Field, so the two must
 * agree. While the report is prepared it moves an index over the records through callbacks.
 */
#include "pos/catalogue/LabelReport.h"

#include <QtCore/QVariant>

namespace inventory {

namespace {

// A name missing from the table gives an invalid QVariant and no error, so a new record field
// needs an entry here before a label can show it.
QVariant Field(const RProductPrint& r, const QString& name) {
  static const std::vector<std::pair<const char*, QString RProductPrint::*>> fields = {
      {"ProductName", &RProductPrint::ProductName}, {"InvDescription", &RProductPrint::InvDescription},
      {"ItemCode", &RProductPrint::ItemCode},       {"BarCode", &RProductPrint::BarCode},
      {"PartNo", &RProductPrint::PartNo},           {"Bin", &RProductPrint::Bin},
      {"Retail", &RProductPrint::Retail},           {"Wholesale_1", &RProductPrint::Wholesale_1},
      {"Wholesale_2", &RProductPrint::Wholesale_2}, {"Wholesale_3", &RProductPrint::Wholesale_3},
      {"Category", &RProductPrint::Category}};
  for (const auto& [key, member] : fields)
    if (name == QLatin1String(key)) return r.*member;
  return QVariant();
}

}  // namespace

platform::Report LabelReportLayout() {
  using namespace platform;
  Report report;
  report.name = QStringLiteral("Label_1");
  report.jobTitle = QStringLiteral("Labels");
  report.page.printIfEmpty = false;
  ReportBand& band = report.AddBand("MasterData1", ReportBandType::MasterData, 44);
  band.dataSource = QStringLiteral("ProductPrint");
  band.stretch = false;
  // The frame runs from 1 to 43 in a band 44 high, leaving 1 free above and below.
  band.AddShape("LabelFrame", 0, 1, 190, 42);
  // Each text is 5 high and neither wraps nor stretches, so a long name does not push into the
  // text below. The object is returned so that the prices can set their alignment in the same
  // statement.
  const auto memo = [&](const char* name, double left, double top, double width, const char* text, double size,
                        bool bold = false) -> ReportObject& {
    ReportObject& o = band.AddMemo(name, left, top, width, 5, text);
    o.font.pointSize = size;
    o.font.bold = bold;
    o.wordWrap = false;
    o.stretch = ReportStretch::None;
    return o;
  };
  memo("ProductName", 3, 3, 120, "[ProductName]", 12, true);
  memo("InvDescription", 3, 9, 120, "[InvDescription]", 9);
  memo("Category", 3, 14, 120, "[Category]", 8);
  memo("ItemCode", 3, 19, 60, "Item code: [ItemCode]", 9);
  // The bars take the bare item code, without the "Item code: " of the text above. They reach from
  // 25 to 41, inside the frame.
  ReportObject& bars = band.AddBarcode("ItemCodeBars", ReportBarcodeType::Code39, 3, 25, 110, 16, "[ItemCode]");
  bars.moduleMm = 0.33;
  bars.quietZone = 10;
  bars.font.pointSize = 8;
  // The right column spans 125 to 187, clear of the left texts, which end at 123, and of the
  // frame's edge at 190.
  memo("BarCode", 125, 3, 62, "Barcode: [BarCode]", 8);
  memo("PartNo", 125, 8, 62, "Part no: [PartNo]", 8);
  memo("Bin", 125, 13, 62, "Bin: [Bin]", 8);
  memo("Retail", 125, 20, 62, "[Retail]", 16, true).hAlign = ReportHAlign::Right;
  memo("Wholesale_1", 125, 28, 62, "W1: [Wholesale_1]", 8).hAlign = ReportHAlign::Right;
  memo("Wholesale_2", 125, 33, 62, "W2: [Wholesale_2]", 8).hAlign = ReportHAlign::Right;
  memo("Wholesale_3", 125, 38, 62, "W3: [Wholesale_3]", 8).hAlign = ReportHAlign::Right;
  return report;
}

platform::PreparedReport PrepareLabelReport(const std::vector<RProductPrint>& pRecords, const QString& pPrinter) {
  platform::Report report = LabelReportLayout();
  report.printerName = pPrinter;
  size_t at = 0;
  // The callbacks refer to the index and the records by reference and the report gets a pointer to
  // the feed, so Prepare has to run while these locals exist.
  platform::ReportCallbackDataSource feed;
  // Going back to 0 lets the report pass over the records more than once.
  feed.onFirst = [&] { at = 0; };
  feed.onEof = [&] { return at >= pRecords.size(); };
  feed.onNext = [&] { ++at; };
  feed.onValue = [&](const QString& field) {
    // After the last record the index equals the size: with 3 records, index 3 reads record 2. The
    // empty case is tested first, because size() - 1 would wrap around at 0.
    return pRecords.empty() ? QVariant() : Field(pRecords[std::min(at, pRecords.size() - 1)], field);
  };
  report.SetDataSource("ProductPrint", &feed);
  platform::PreparedReport prepared = report.Prepare();
  prepared.printerName = pPrinter;
  return prepared;
}

}  // namespace inventory
