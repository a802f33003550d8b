#include "printing/PLtypes.h"

#include <QtCore/QCoreApplication>
#include <charconv>
#include <climits>
#include <cmath>

namespace printworks {

namespace {

// The usual values of the system colours by their index (button face, window, highlight ...), so a
// label stored on any PC paints alike everywhere.
constexpr uint32_t kSystemColors[] = {
    0xC8C8C8,  // scroll bar
    0x000000,  // desktop
    0xD1B499,  // active caption
    0xDBCDBF,  // inactive caption
    0xF0F0F0,  // menu
    0xFFFFFF,  // window
    0x646464,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xFCF7F4,  // inactive border
    0xABABAB,  // application workspace
    0xD77800,  // highlight
    0xFFFFFF,  // highlighted text
    0xF0F0F0,  // button face
    0xA0A0A0,  // button shadow
    0x6D6D6D,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3D dark shadow
    0xE3E3E3,  // 3D light
    0x000000,  // tool-tip text
    0xE1FFFF,  // tool-tip background
    0x000000,  // (unused)
    0xCC6600,  // hot light
    0xEAD1B9,  // gradient active caption
    0xF2E4D7,  // gradient inactive caption
    0xFF9933,  // menu highlight
    0xF0F0F0,  // menu bar
};

QColor FromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The shortest decimal that reads back as this float, as a double.
double Widen(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
}

// Names marked for translation are the envelope and user papers; the rest are fixed.
const char* const kPaperContext = "PaperTypes";

}  // namespace

QColor ToQColor(TColor color) {
  const auto bits = uint32_t(color);
  if (bits & 0x80000000u) {
    const uint32_t index = bits & 0xFF;
    return index < std::size(kSystemColors) ? FromBgr(kSystemColors[index]) : QColor(Qt::black);
  }
  if (color == clNone) return QColor(Qt::transparent);
  return FromBgr(bits & 0xFFFFFF);
}

TPoint2D Point2D(float x, float y) { return TPoint2D{x, y}; }

TRect TRect::Normalized() const {
  return TRect{std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

bool TRect::Contains(QPoint p) const { return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom; }

TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }

const std::vector<TPaperType>& PaperTypes() {
  static const std::vector<TPaperType> table = [] {
    const auto tr = [](const char* name) { return QCoreApplication::translate(kPaperContext, name); };
    return std::vector<TPaperType>{
        {210, 297, 8.2677f, 11.6929f, "A4", 9},
        {139.7f, 215.9f, 5.5f, 8.5f, "STATEMENT", 6},
        {184.15f, 266.7f, 7.25f, 10.5f, "EXECUTIVE", 7},
        {215.9f, 279.4f, 8.5f, 11, "LETTER", 1},
        {215.9f, 355.6f, 8.5f, 14, "LEGAL", 5},
        {148, 210, 5.8267f, 8.2677f, "A5", 11},
        {297, 420, 11.6929f, 16.5354f, "A3", 8},
        {279.4f, 431.8f, 11, 17, "TABLOID", 3},
        {431.8f, 279.4f, 17, 11, "LEDGER", 4},
        {250, 354, 9.8425f, 13.937f, "B4", 12},
        {182, 257, 7.1653f, 10.1181f, "B5", 13},
        {215, 275, 8.4645f, 10.8267f, "Quarto", 15},
        {110, 220, 4.3307f, 8.6614f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope DL")), 27},
        {162, 229, 6.3779f, 9.0157f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope C5")), 28},
        {324, 458, 12.7559f, 18.0315f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope C3")), 29},
        {229, 324, 9.0157f, 12.7559f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope C4")), 30},
        {114, 162, 4.4881f, 6.3779f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope C6")), 31},
        {114, 229, 4.4881f, 9.0157f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope C65")), 32},
        {250, 353, 9.8425f, 13.8976f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope B4")), 33},
        {176, 250, 6.9291f, 9.8425f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope B5")), 34},
        {176, 125, 6.9291f, 4.9212f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope B6")), 35},
        {110, 230, 4.3307f, 9.0551f, "Italy", 36},
        {250, 353, 9.8425f, 13.8976f, "B4 (ISO)", 42},
        {100, 148, 3.937f, 5.8267f, "Japanese Postcard", 43},
        {200, 148, 7.874f, 5.8267f, "Japanese Doble", 82},
        {220, 220, 8.6614f, 8.6614f, tr(QT_TRANSLATE_NOOP("PaperTypes", "Envelope Invite")), 47},
        {200, 200, 7.874f, 7.874f, tr(QT_TRANSLATE_NOOP("PaperTypes", "User")), kUserPaperSize},
    };
  }();
  return table;
}

QPageSize PaperPageSize(int16_t code, QSizeF customMm) {
  // Qt knows the printer codes of the standard papers; the user paper and codes it lacks take the size.
  const QPageSize::PageSizeId id = code == kUserPaperSize ? QPageSize::Custom : QPageSize::id(int(code));
  if (id != QPageSize::Custom) return QPageSize(id);
  return QPageSize(customMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

int ToTenths(double value) {
  // The default rounding mode rounds halves to even.
  const double tenths = std::nearbyint(value * 10.0);
  if (std::isnan(tenths)) return 0;
  if (!(tenths > double(INT_MIN))) return INT_MIN;
  if (!(tenths < double(INT_MAX))) return INT_MAX;
  return int(tenths);
}

double FromTenths(int value) { return value / 10.0; }

float InchToMm(float value) { return value * 25.4f; }

float MmToInch(float value) { return value / 25.4f; }

int UserToTenths(float value, TPLUnits units) {
  return ToTenths(Widen(units == unINCH ? InchToMm(value) : value));
}

float TenthsToUser(int tenths, TPLUnits units) {
  const auto mm = float(FromTenths(tenths));
  return units == unINCH ? MmToInch(mm) : mm;
}

void RotatePoint(QPoint& point, QPoint origin, int angle) {
  const int dx = point.x() - origin.x();
  const int dy = point.y() - origin.y();
  switch (angle) {
    case 90:
      point = QPoint(origin.x() + dy, origin.y() - dx);
      break;
    case 180:
      point = QPoint(2 * origin.x() - point.x(), 2 * origin.y() - point.y());
      break;
    case 270:
      point = QPoint(origin.x() - dy, origin.y() + dx);
      break;
    default:
      break;
  }
}

void RotatedRect(TRect& rect, int angle, int x, int y, int w, int h) {
  switch (angle) {
    case 0:
      rect = TRect{x, y, x + w, y + h};
      break;
    case 90:
      rect = TRect{x, y - w, x + h, y};
      break;
    case 180:
      rect = TRect{x - w, y - h, x, y};
      break;
    case 270:
      rect = TRect{x - h, y, x, y + w};
      break;
    default:
      break;
  }
}

TRect FitRect(TRect rect, int minX, int minY, int maxX, int maxY) {
  TRect r = rect.Normalized();
  if (r.Width() < 8) r.Right = r.Left + 8;
  if (r.Height() < 8) r.Bottom = r.Top + 8;
  if (r.Right > maxX) MoveRectTo(r, maxX - r.Width(), r.Top);
  if (r.Bottom > maxY) MoveRectTo(r, r.Left, maxY - r.Height());
  if (r.Left < minX) MoveRectTo(r, minX, r.Top);
  if (r.Top < minY) MoveRectTo(r, r.Left, minY);
  return r;
}

void MoveRectTo(TRect& rect, int x, int y) {
  rect = TRect{x, y, x + rect.Width(), y + rect.Height()};
}

void SetRectLeft(TRect& rect, int value) { rect.Left = value; }
void SetRectTop(TRect& rect, int value) { rect.Top = value; }
void SetRectRight(TRect& rect, int value) { rect.Right = value; }
void SetRectBottom(TRect& rect, int value) { rect.Bottom = value; }

void QuoteText(QString& text) {
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    if (text[i] == QLatin1Char('\'')) text.insert(i, QLatin1Char('\''));
  }
  text = QLatin1Char('\'') + text + QLatin1Char('\'');
}

void CommaToPoint(QString& text) { text.replace(QLatin1Char(','), QLatin1Char('.')); }

}  // namespace printworks
