// The bar-code element: EAN-13, EAN-8, UPC-A and Code 39. zxing-cpp's writer gives the modules (and
// refuses what no scanner could read); the label lays them out in tenths, turned about P1.
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/GTIN.h>
#include <ZXing/MultiFormatWriter.h>

#include <QtGui/QPainter>
#include <array>
#include <cmath>
#include <optional>

#include "printing/PLDraw.h"
#include "printing/PLab.h"
#include "printing/PLabElements.h"

namespace printworks {

namespace {

// The data characters of Code 39; "*" only starts and ends a symbol.
const QString kCode39Chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
// The guard bars reach this far below the others.
constexpr int kGuardExtension = 15;
// What an EAN box reserves below the bars when it shows no digits.
constexpr int kNoNumberSpace = 15;
// Width of the crossed box of a code that cannot be drawn.
constexpr int kInvalidWidth = 200;

// The modules of one row of the writer's symbol, dark true; empty when the writer refuses the code.
std::vector<bool> WriterModules(ZXing::BarcodeFormat format, const QString& code) {
  try {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    const ZXing::BitMatrix matrix = writer.encode(code.toStdWString(), 0, 1);
    std::vector<bool> modules(size_t(std::max(matrix.width(), 0)));
    for (int x = 0; x < matrix.width(); ++x) modules[size_t(x)] = matrix.get(x, 0);
    return modules;
  } catch (const std::exception&) {
    return {};
  }
}

// A Code 39 character: its nine elements (bar, space, bar ... bar), true for a wide one.
using TCode39Char = std::array<bool, 9>;

struct TCode39Table {
  TCode39Char Star{};
  std::array<std::optional<TCode39Char>, 43> Chars;
};

// Each character as the writer draws it alone between its two asterisks, one module for a narrow
// element and two for a wide one: "*", gap, the character, gap, "*".
const TCode39Table& Code39Table() {
  static const TCode39Table table = [] {
    TCode39Table t;
    for (qsizetype i = 0; i < kCode39Chars.size(); ++i) {
      const std::vector<bool> modules = WriterModules(ZXing::BarcodeFormat::Code39, kCode39Chars.mid(i, 1));
      std::vector<int> runs;
      for (size_t x = 0; x < modules.size(); ++x) {
        if (x > 0 && modules[x] == modules[x - 1])
          ++runs.back();
        else
          runs.push_back(1);
      }
      if (runs.size() != 29) continue;
      TCode39Char star{}, c{};
      for (size_t k = 0; k < 9; ++k) {
        star[k] = runs[k] > 1;
        c[k] = runs[10 + k] > 1;
      }
      t.Star = star;
      t.Chars[size_t(i)] = c;
    }
    return t;
  }();
  return table;
}

bool GtinValid(const QString& code, qsizetype digits) {
  if (code.size() != digits) return false;
  for (QChar c : code)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return ZXing::GTIN::IsCheckDigitValid(code.toStdString());
}

// Which modules of an EAN or UPC symbol are guard bars (UPC-A's first and last digits too).
bool IsGuard(TPLBar type, size_t module, size_t count) {
  const size_t centre = count / 2;
  const size_t edge = type == baUPCA ? 10 : 3;
  return module < edge || module >= count - edge || (module + 2 >= centre && module <= centre + 2);
}

// A symbol laid out unturned from its origin, in tenths: its box's far corner, its bars and its texts.
struct TSymbol {
  struct Number {
    QPoint At;
    TTextAlign Align;
    QString Text;
  };
  QPoint Far;
  std::vector<std::pair<QPoint, QPoint>> Bars;
  std::vector<Number> Numbers;
};

// EAN-13, EAN-8 and UPC-A: module v (from 1) spans x0 + v·m to x0 + (v + 1)·m, a run of dark modules is
// one bar, and the digits hang from the bottom of the normal bars. None when the writer refuses the code.
std::optional<TSymbol> EanSymbol(const TPLBarCode& bar, QPoint origin, const QString& code) {
  const ZXing::BarcodeFormat format = bar.CodeType == baEAN8   ? ZXing::BarcodeFormat::EAN8
                                      : bar.CodeType == baUPCA ? ZXing::BarcodeFormat::UPCA
                                                               : ZXing::BarcodeFormat::EAN13;
  const std::vector<bool> modules = WriterModules(format, code);
  if (modules.size() != (bar.CodeType == baEAN8 ? 67u : 95u)) return std::nullopt;
  const int m = bar.FWidth, h = bar.FHeight;
  const int x0 = origin.x() + bar.FLeftMargin, y0 = origin.y() + bar.FTopMargin;
  TSymbol symbol;
  const int span = bar.CodeType == baEAN8 ? 68 : 96;
  symbol.Far = QPoint(origin.x() + 2 * bar.FLeftMargin + span * m,
                      origin.y() + h + 2 * bar.FTopMargin + (bar.ShowNumber ? bar.FFontHeight : kNoNumberSpace));
  for (size_t i = 0; i < modules.size();) {
    if (!modules[i]) {
      ++i;
      continue;
    }
    const bool guard = IsGuard(bar.CodeType, i, modules.size());
    size_t end = i + 1;
    while (end < modules.size() && modules[end] && IsGuard(bar.CodeType, end, modules.size()) == guard) ++end;
    const int extension = guard ? kGuardExtension : 0;
    symbol.Bars.emplace_back(QPoint(x0 + int(i + 1) * m, y0), QPoint(x0 + int(end + 1) * m, y0 + h + extension));
    i = end;
  }
  if (bar.ShowNumber) {
    const auto digits = [&](int x, qsizetype from, qsizetype n) {
      symbol.Numbers.push_back({QPoint(x, y0 + h), taLeTo, code.mid(from, n)});
    };
    switch (bar.CodeType) {
      case baEAN13:
        digits(x0 - 25, 0, 1);
        digits(x0 + 5 * m, 1, 6);
        digits(x0 + 52 * m, 7, 6);
        break;
      case baEAN8:
        digits(x0 + 5 * m, 0, 4);
        digits(x0 + 38 * m, 4, 4);
        break;
      case baUPCA:
        digits(x0 - 20, 0, 1);
        digits(x0 + 11 * m, 1, 5);
        digits(x0 + 51 * m, 6, 5);
        digits(x0 + 98 * m, 11, 1);
        break;
      case baCode39:
        break;
    }
  }
  return symbol;
}

// Code 39: "*", the code and "*", each character six narrow and three wide elements (wide is three
// narrow) and a narrow gap, with the whole text centred below.
std::optional<TSymbol> Code39Symbol(const TPLBarCode& bar, QPoint origin, const QString& code) {
  const TCode39Table& table = Code39Table();
  std::vector<TCode39Char> chars{table.Star};
  for (QChar c : code) {
    const std::optional<TCode39Char>& pattern = table.Chars[size_t(kCode39Chars.indexOf(c))];
    if (!pattern) return std::nullopt;
    chars.push_back(*pattern);
  }
  chars.push_back(table.Star);
  const int m = bar.FWidth, h = bar.FHeight;
  const int width = int(chars.size()) * (7 * m + 3 * 3 * m) + 2 * bar.FLeftMargin;
  const int y0 = origin.y() + bar.FTopMargin;
  TSymbol symbol;
  symbol.Far = QPoint(origin.x() + width, y0 + h + (bar.ShowNumber ? bar.FFontHeight : 0));
  int x = origin.x() + bar.FLeftMargin;
  for (const TCode39Char& c : chars) {
    for (size_t k = 0; k < 9; ++k) {
      const int w = c[k] ? 3 * m : m;
      if (k % 2 == 0) symbol.Bars.emplace_back(QPoint(x, y0), QPoint(x + w, y0 + h));
      x += w;
    }
    x += m;
  }
  if (bar.ShowNumber) {
    const int centre = origin.x() + int(std::nearbyint(width / 2.0));
    symbol.Numbers.push_back({QPoint(centre, y0 + h), taCeTo, QLatin1Char('*') + code + QLatin1Char('*')});
  }
  return symbol;
}

}  // namespace

TPLBarCode::TPLBarCode(TPLLab& owner) : TPLData(owner) { FHeight = 100; }

bool TPLBarCode::ValidCode(TPLBar type, const QString& code) {
  switch (type) {
    case baEAN13:
      return GtinValid(code, 13);
    case baEAN8:
      return GtinValid(code, 8);
    case baUPCA:
      return GtinValid(code, 12);
    case baCode39:
      for (QChar c : code)
        if (!kCode39Chars.contains(c)) return false;
      return true;
  }
  return false;
}

float TPLBarCode::Width() const { return TenthsToUser(FWidth, unMM); }
void TPLBarCode::SetWidth(float value) { FWidth = UserToTenths(value, unMM); }
float TPLBarCode::Distance() const { return TenthsToUser(FDistance, unMM); }
void TPLBarCode::SetDistance(float value) { FDistance = UserToTenths(value, unMM); }
float TPLBarCode::FontHeight() const { return FOwner->FromTenthsOf(FFontHeight); }
void TPLBarCode::SetFontHeight(float value) { FFontHeight = FOwner->ToTenthsOf(value); }
float TPLBarCode::LeftMargin() const { return FOwner->FromTenthsOf(FLeftMargin); }
void TPLBarCode::SetLeftMargin(float value) { FLeftMargin = FOwner->ToTenthsOf(value); }
float TPLBarCode::TopMargin() const { return FOwner->FromTenthsOf(FTopMargin); }
void TPLBarCode::SetTopMargin(float value) { FTopMargin = FOwner->ToTenthsOf(value); }

void TPLBarCode::Draw(QPainter& canvas, QPoint po, TPLDrawType DrawType, bool data) {
  if (Skipped(DrawType)) return;
  // A bound code prints the record's value; Code keeps the layout's own, for the next record and the file.
  const QString code = Database && data && DrawType != tdLab ? FieldText() : Code;
  if (ValidCode(CodeType, code))
    EncodeBars(canvas, po, DrawType, code);
  else
    DrawInvalidCode(canvas, po, DrawType);
}

void TPLBarCode::EncodeBars(QPainter& canvas, QPoint po, TPLDrawType DrawType, const QString& code) {
  const QPoint origin = po + FP1;
  const std::optional<TSymbol> symbol =
      CodeType == baCode39 ? Code39Symbol(*this, origin, code) : EanSymbol(*this, origin, code);
  if (!symbol) {
    DrawInvalidCode(canvas, po, DrawType);
    return;
  }
  // Every point is turned about the origin; the bars are solid in the element's colour, edge to edge.
  const auto turn = [&](QPoint a, QPoint b) {
    RotatePoint(a, origin, Angle);
    RotatePoint(b, origin, Angle);
    return Rect(a.x(), a.y(), b.x(), b.y()).Normalized();
  };
  const TRect box = turn(origin, symbol->Far);
  if (!Transparent) canvas.fillRect(box.ToQRectF(), ToQColor(BackColor));
  const QColor color = ToQColor(Color);
  for (const auto& [a, b] : symbol->Bars) canvas.fillRect(turn(a, b).ToQRectF(), color);
  TPLFontSpec spec;
  spec.Height = FFontHeight;
  spec.Spacing = TextD;
  const TPLTextTool font(spec);
  for (const TSymbol::Number& number : symbol->Numbers) {
    QPoint at = number.At;
    RotatePoint(at, origin, Angle);
    font.TextOut(canvas, at, number.Align, Angle, number.Text, Color);
  }
  if (DrawType == tdLab) {
    FBorder = Rect(FOwner->ToScreenX(box.Left - po.x()), FOwner->ToScreenY(box.Top - po.y()),
                   FOwner->ToScreenX(box.Right - po.x()), FOwner->ToScreenY(box.Bottom - po.y()))
                  .Normalized();
  }
}

void TPLBarCode::DrawInvalidCode(QPainter& canvas, QPoint po, TPLDrawType DrawType) {
  const QPoint origin = po + FP1;
  const TRect box = Rect(origin.x(), origin.y(), origin.x() + kInvalidWidth, origin.y() + FHeight).Normalized();
  canvas.save();
  canvas.fillRect(box.ToQRectF(), Qt::white);
  canvas.setPen(QPen(ToQColor(clRed), 0));
  canvas.drawLine(QPoint(box.Left, box.Top), QPoint(box.Right, box.Bottom));
  canvas.drawLine(QPoint(box.Left, box.Bottom), QPoint(box.Right, box.Top));
  canvas.restore();
  if (DrawType == tdLab) {
    FBorder = Rect(FOwner->ToScreenX(FP1.x()), FOwner->ToScreenY(FP1.y()), FOwner->ToScreenX(FP1.x() + kInvalidWidth),
                   FOwner->ToScreenY(FP1.y() + FHeight))
                  .Normalized();
  }
}

}  // namespace printworks
