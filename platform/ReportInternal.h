#pragma once
// Helpers the report engine's files share: fonts and text measuring in millimetres, bar code modules.

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <memory>
#include <vector>

#include "platform/Report.h"

namespace platform::report_detail {

// What a page of any printer can be: a few metres of roll at most, and no more paper than a little over
// an A0 sheet, so that a page drawn at 150 dpi stays under 200 MB.
constexpr double kMaxPageMm = 5000;
constexpr double kMaxPageAreaMm2 = 1.25e6;
bool SanePage(double widthMm, double heightMm);

QFont MakeFont(const ReportFont& font);
double LineHeightMm(const QFont& font);
double TextWidthMm(const QFont& font, const QString& text);
// Breaks one line at blanks (and inside words too long for a line) to fit `widthMm`.
QStringList WrapLine(const QString& line, const QFont& font, double widthMm);
struct RLoadedFont;
// One font's measures, made once: its metrics, its line height, and the lines each text was wrapped into
// at each width, so that a report of many alike memos measures each distinct text once.
class TextMeasure {
public:
  explicit TextMeasure(const ReportFont& font);
  const ReportFont& Source() const { return fSource; }
  const QFont& Font() const { return fFont; }
  double LineHeightMm() const { return fLineHeight; }
  double WidthMm(const QString& text) const;
  // As WrapLine, from the cache when the same text was wrapped at the same width before.
  QStringList Wrap(const QString& line, double widthMm);

private:
  explicit TextMeasure(const RLoadedFont& loaded);
  ReportFont fSource;
  QFont fFont;
  QFontMetricsF fMetrics;
  double fLineHeight;
  QHash<QPair<QString, double>, QStringList> fWrapped;
};

// The measures of each font a layout uses, made on first use.
class TextMeasures {
public:
  TextMeasure& Of(const ReportFont& font);

private:
  std::vector<std::unique_ptr<TextMeasure>> fMeasures;
};

// The code's modules, one pixel each (black dark, white light), with `quietZone` light modules around;
// a null image when the text cannot be encoded.
QImage EncodeBarcode(ReportBarcodeType type, const QString& text, ReportQrLevel level, int quietZone);

}  // namespace platform::report_detail
