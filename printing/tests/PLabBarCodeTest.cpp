// Bar codes: each symbology drawn at a printer's resolution and read back with zxing-cpp's reader at every
// angle, the layout (modules, longer guards, quiet margins, digits, box) measured at one pixel a tenth,
// and codes that cannot be a valid symbol drawn as the crossed box.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "printing/PLab.h"
#include "printing/tests/LabelCanvas.h"

using namespace printworks;
using printworks::testing::LabelCanvas;

namespace {

const QSize kLabel(1600, 1600);
const QPoint kAnchor(800, 800);
// One pixel a tenth: the layout can be measured in whole tenths.
constexpr int kExactDpi = 254;

TPLBarCode* AddBarCode(TPLLab& lab, TPLBar type, const QString& code, int angle = 0) {
  auto* bar = static_cast<TPLBarCode*>(lab.AddElement(std::make_unique<TPLBarCode>(lab)));
  bar->FP1 = kAnchor;
  bar->CodeType = type;
  bar->Code = code;
  bar->Angle = angle;
  return bar;
}

LabelCanvas Printed(TPLLab& lab, int dpi, bool data = false) {
  LabelCanvas page(kLabel, dpi);
  page.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdPrint, data); });
  return page;
}

struct Decoded {
  ZXing::BarcodeFormat format;
  std::string text;
};

std::optional<Decoded> Decode(const QImage& page) {
  const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                              int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::UPCA |
                   ZXing::BarcodeFormat::Code39);
  hints.setTryHarder(true);
  hints.setTryRotate(true);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) return std::nullopt;
  return Decoded{result.format(), result.text()};
}

bool Dark(const LabelCanvas& page, int x, int y) { return qGray(page.Image().pixel(x, y)) < 128; }

// The dark runs of one pixel row between two columns, as (start, width).
std::vector<std::pair<int, int>> DarkRuns(const LabelCanvas& page, int y, int from = 0, int to = -1) {
  if (to < 0) to = page.Image().width();
  std::vector<std::pair<int, int>> runs;
  for (int x = from; x < to; ++x) {
    if (!Dark(page, x, y)) continue;
    const int start = x;
    while (x < to && Dark(page, x, y)) ++x;
    runs.emplace_back(start, x - start);
  }
  return runs;
}

}  // namespace

TEST(LabelBarCodes, EachSymbologyReadsBackAtEveryAngle) {
  struct Case {
    TPLBar type;
    const char* code;
    ZXing::BarcodeFormat format;
  };
  const Case cases[] = {
      {baEAN13, "8410894000109", ZXing::BarcodeFormat::EAN13},  {baEAN8, "96385074", ZXing::BarcodeFormat::EAN8},
      {baUPCA, "036000291452", ZXing::BarcodeFormat::UPCA},     {baCode39, "ABC", ZXing::BarcodeFormat::Code39},
      {baCode39, "PLU-42 $/+%.", ZXing::BarcodeFormat::Code39},
  };
  for (const Case& c : cases) {
    for (int angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(angle));
      TPLLab lab;
      TPLBarCode* bar = AddBarCode(lab, c.type, c.code, angle);
      ASSERT_TRUE(bar->ValidCode());
      const std::optional<Decoded> read = Decode(Printed(lab, 300).Image());
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->format, c.format);
      EXPECT_EQ(read->text, c.code);
      EXPECT_EQ(bar->Angle, angle);
    }
  }
}

TEST(LabelBarCodes, EanModulesStartOneModuleInAndOnlyTheGuardsAreLonger) {
  // Dark guard modules: start, centre and end guards, and UPC-A's first and last digits.
  struct Case {
    TPLBar type;
    const char* code;
    int modules;
    int bars;
    std::vector<std::pair<int, int>> guards;  // module ranges, end excluded
  };
  const Case cases[] = {
      {baEAN13, "8410894000109", 95, 30, {{0, 3}, {45, 50}, {92, 95}}},
      {baEAN8, "96385074", 67, 22, {{0, 3}, {31, 36}, {64, 67}}},
      {baUPCA, "036000291452", 95, 30, {{0, 10}, {45, 50}, {85, 95}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TPLLab lab;
    TPLBarCode* bar = AddBarCode(lab, c.type, c.code);
    bar->ShowNumber = false;
    bar->FTopMargin = 20;
    const int m = bar->FWidth, h = bar->FHeight;
    const int x0 = kAnchor.x() + bar->FLeftMargin, y0 = kAnchor.y() + bar->FTopMargin;
    const LabelCanvas page = Printed(lab, kExactDpi);

    const int middle = y0 + h / 2, guardRow = y0 + h + 7;
    const auto isGuard = [&](int module) {
      for (const auto& [from, to] : c.guards)
        if (module >= from && module < to) return true;
      return false;
    };
    for (int i = -1; i <= c.modules; ++i) {
      SCOPED_TRACE(i);
      // Module i spans x0 + (i + 1)·m to x0 + (i + 2)·m; nothing lies beside the symbol.
      const int x = x0 + (i + 1) * m + m / 2;
      const bool dark = Dark(page, x, middle);
      if (i < 0 || i == c.modules) {
        EXPECT_FALSE(dark);
      }
      EXPECT_EQ(Dark(page, x, guardRow), dark && isGuard(i));
    }
    EXPECT_TRUE(Dark(page, x0 + m, middle));
    EXPECT_FALSE(Dark(page, x0 + m - 1, middle));
    EXPECT_EQ(DarkRuns(page, middle).size(), size_t(c.bars));
    // The guards end 1.5 mm below the others, and nothing is drawn below them.
    EXPECT_TRUE(Dark(page, x0 + m + 1, y0 + h + 14));
    EXPECT_FALSE(Dark(page, x0 + m + 1, y0 + h + 15));
    EXPECT_FALSE(Dark(page, x0 + m + 1, y0 - 1));
    EXPECT_TRUE(DarkRuns(page, y0 + h + 16).empty());
    EXPECT_TRUE(Decode(page.Image()).has_value());
  }
}

TEST(LabelBarCodes, TheBoxReservesWhatEachSymbologyShows) {
  struct Case {
    const char* name;
    TPLBar type;
    const char* code;
    bool showNumber;
    QSize box;  // with m 3, bar height 100, margins 30 left and 20 top, digits 30
  };
  const Case cases[] = {
      {"EAN-13 with digits", baEAN13, "8410894000109", true, {2 * 30 + 96 * 3, 100 + 2 * 20 + 30}},
      {"EAN-13 without digits keeps 1.5 mm", baEAN13, "8410894000109", false, {2 * 30 + 96 * 3, 100 + 2 * 20 + 15}},
      {"EAN-8", baEAN8, "96385074", true, {2 * 30 + 68 * 3, 100 + 2 * 20 + 30}},
      {"UPC-A", baUPCA, "036000291452", false, {2 * 30 + 96 * 3, 100 + 2 * 20 + 15}},
      // Five characters with the asterisks, each 7 narrow and 3 wide elements wide.
      {"Code 39 with its text", baCode39, "ABC", true, {5 * (7 * 3 + 3 * 9) + 2 * 30, 100 + 20 + 30}},
      {"Code 39 without text reserves nothing below", baCode39, "ABC", false, {5 * (7 * 3 + 3 * 9) + 2 * 30, 120}},
      {"empty Code 39", baCode39, "", true, {2 * (7 * 3 + 3 * 9) + 2 * 30, 150}},
  };
  const QColor grey(0xC0, 0xC0, 0xC0);
  for (const Case& c : cases) {
    for (int angle : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle));
      TPLLab lab;
      TPLBarCode* bar = AddBarCode(lab, c.type, c.code, angle);
      bar->ShowNumber = c.showNumber;
      bar->FTopMargin = 20;
      bar->Transparent = false;
      bar->BackColor = 0xC0C0C0;
      const LabelCanvas page = Printed(lab, kExactDpi);
      TRect expected;
      RotatedRect(expected, angle, kAnchor.x(), kAnchor.y(), c.box.width(), c.box.height());
      // Every mark lies inside the box, which the background fills.
      EXPECT_EQ(page.Ink(), expected.Normalized().ToQRectF());
      EXPECT_EQ(page.InkOf(grey), expected.Normalized().ToQRectF());
    }
  }
}

TEST(LabelBarCodes, Code39DrawsNarrowAndWideAtOneToThreeWithItsTextCentredBetweenAsterisks) {
  struct Case {
    const char* code;
    size_t bars;
  };
  for (const Case& c : {Case{"ABC", 25}, Case{"", 10}}) {
    SCOPED_TRACE(c.code);
    TPLLab lab;
    TPLBarCode* bar = AddBarCode(lab, baCode39, c.code);
    ASSERT_TRUE(bar->ValidCode());
    const int m = bar->FWidth, h = bar->FHeight, lm = bar->FLeftMargin;
    const int w = int(QString(c.code).size() + 2) * (7 * m + 9 * m) + 2 * lm;
    const LabelCanvas page = Printed(lab, kExactDpi);
    const std::vector<std::pair<int, int>> runs = DarkRuns(page, kAnchor.y() + h / 2);
    ASSERT_EQ(runs.size(), c.bars);
    std::set<int> widths;
    for (const auto& run : runs) widths.insert(run.second);
    EXPECT_EQ(widths, (std::set<int>{m, 3 * m}));
    // From the margin to the last bar, before the last character's gap.
    EXPECT_EQ(runs.front().first, kAnchor.x() + lm);
    EXPECT_EQ(runs.back().first + runs.back().second, kAnchor.x() + w - lm - m);
    // Both ends are the asterisk.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(runs[k].second, runs[runs.size() - 5 + k].second);

    // The text with its asterisks, centred under the symbol.
    int left = kLabel.width(), right = -1;
    for (int y = kAnchor.y() + h; y < kAnchor.y() + h + bar->FFontHeight; ++y) {
      const std::vector<std::pair<int, int>> ink = DarkRuns(page, y);
      if (ink.empty()) continue;
      left = std::min(left, ink.front().first);
      right = std::max(right, ink.back().first + ink.back().second);
    }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, kAnchor.x() + w / 2.0, 3);
    TPLFontSpec spec;
    spec.Height = bar->FFontHeight;
    EXPECT_NEAR(right - left, TPLTextTool(spec).Width("*" + QString(c.code) + "*"), 6);
  }
}

TEST(LabelBarCodes, ACodeThatCannotBeASymbolDrawsTheCrossedBoxAndKeepsItsAngle) {
  struct Case {
    const char* name;
    TPLBar type;
    const char* code;
  };
  const Case cases[] = {
      {"12 digits as EAN-13", baEAN13, "841089400010"}, {"a wrong check digit", baEAN13, "8410894000108"},
      {"a letter in EAN-8", baEAN8, "9638507A"},        {"13 digits as UPC-A", baUPCA, "0036000291452"},
      {"lower case Code 39", baCode39, "abc"},          {"an asterisk inside Code 39", baCode39, "A*B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    TPLBarCode* bar = AddBarCode(lab, c.type, c.code, 90);
    bar->FHeight = 120;
    EXPECT_FALSE(bar->ValidCode());
    // On grey, so the white of the box shows.
    LabelCanvas page(kLabel, kExactDpi);
    page.Paint([&](QPainter& p) {
      p.fillRect(QRect(QPoint(0, 0), kLabel), QColor(0x80, 0x80, 0x80));
      lab.DrawElements(p, QPoint(0, 0), tdPrint, false);
    });
    // 20 mm wide, as high as the bars and not turned, crossed in red, with no bar anywhere.
    const QRectF box(kAnchor, QSizeF(200, 120));
    EXPECT_EQ(page.InkOf(Qt::white), box);
    const QRectF red = page.InkOf(Qt::red);
    EXPECT_NEAR(red.left(), box.left(), 1);
    EXPECT_NEAR(red.right(), box.right(), 1);
    EXPECT_NEAR(red.top(), box.top(), 1);
    EXPECT_NEAR(red.bottom(), box.bottom(), 1);
    EXPECT_TRUE(page.InkOf(Qt::black).isNull());
    EXPECT_TRUE(page.Image().pixel(kAnchor + QPoint(100, 60)) == qRgb(255, 0, 0) ||
                page.Image().pixel(kAnchor + QPoint(100, 61)) == qRgb(255, 0, 0));
    EXPECT_EQ(bar->Angle, 90);
    EXPECT_EQ(bar->Code, c.code);
  }
}

TEST(LabelBarCodes, ABoundCodePrintsEachRecordsValueAndKeepsItsOwn) {
  TPLLab lab;
  TPLBarCode* bar = AddBarCode(lab, baEAN8, "96385074", 90);
  bar->Database = true;
  bar->FieldName = "BARCODE";
  const TPLValuesRecord bad(QVariantMap{{"barcode", "1234"}});
  const TPLValuesRecord good(QVariantMap{{"barcode", "55123457"}});
  const TPLValuesRecord number(QVariantMap{{"barcode", 40170725}});

  lab.SetRecord(&bad);
  EXPECT_FALSE(Printed(lab, 300, true).InkOf(Qt::red).isNull());
  // The bad record turned nothing: the next label is the turned symbol of its own record.
  lab.SetRecord(&good);
  const LabelCanvas page = Printed(lab, 300, true);
  const std::optional<Decoded> read = Decode(page.Image());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, "55123457");
  EXPECT_GT(page.Ink().height(), page.Ink().width());
  lab.SetRecord(&number);
  ASSERT_TRUE(Decode(Printed(lab, 300, true).Image()).has_value());
  EXPECT_EQ(Decode(Printed(lab, 300, true).Image())->text, "40170725");
  EXPECT_EQ(bar->Code, "96385074");
  EXPECT_EQ(bar->Angle, 90);

  // The design view shows the layout's own code; a field the record lacks is the data's error.
  LabelCanvas design(kLabel, 300);
  design.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdLab, true); });
  EXPECT_EQ(Decode(design.Image())->text, "96385074");
  const TPLValuesRecord other(QVariantMap{{"PRICE", 1}});
  lab.SetRecord(&other);
  EXPECT_THROW(Printed(lab, 300, true), TPLDataError);
}

TEST(LabelBarCodes, TheDesignViewHitsTheTurnedBox) {
  TPLLab lab;
  lab.SetScreenMap(TPLScreenMap{2, 28, 0, 0});
  TPLBarCode* bar = AddBarCode(lab, baEAN13, "8410894000109", 90);
  bar->FP1 = {100, 500};
  LabelCanvas design(kLabel, 300);
  design.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdLab, false); });
  // 348 x 130 tenths turned up and to the right of P1: at two tenths a pixel from pixel 28.
  EXPECT_EQ(bar->FBorder, Rect(28 + 50, 28 + 250 - 174, 28 + 50 + 65, 28 + 250));
  EXPECT_TRUE(lab.SelectAt(QPoint(28 + 60, 28 + 200)));
  EXPECT_FALSE(lab.SelectAt(QPoint(28 + 60, 28 + 260)));

  bar->Code = "123";
  design.Paint([&](QPainter& p) { lab.DrawElements(p, QPoint(0, 0), tdLab, false); });
  EXPECT_EQ(bar->FBorder, Rect(28 + 50, 28 + 250, 28 + 150, 28 + 300));
}

TEST(LabelBarCodes, LengthsFollowTheLabelsUnitButTheModuleStaysInMillimetres) {
  TPLLab lab;
  lab.SetUnits(unINCH);
  TPLBarCode bar(lab);
  EXPECT_EQ(bar.FHeight, 100);
  bar.SetWidth(0.35f);
  bar.SetDistance(0.5f);
  bar.SetFontHeight(0.1f);
  bar.SetLeftMargin(0.25f);
  bar.SetTopMargin(0);
  EXPECT_EQ(bar.FWidth, 4);
  EXPECT_EQ(bar.FDistance, 5);
  EXPECT_EQ(bar.FFontHeight, 25);
  EXPECT_EQ(bar.FLeftMargin, 64);
  EXPECT_FLOAT_EQ(bar.Width(), 0.4f);
  EXPECT_FLOAT_EQ(bar.LeftMargin(), 6.4f / 25.4f);
}
