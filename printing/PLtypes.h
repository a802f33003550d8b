#pragma once
// The vocabulary of the label engine: enumerations with the ordinals the label file stores, the two
// records, the paper table and the small unit and rectangle routines. Every length the engine keeps is
// an int in tenths of a millimetre; a property shows it as a float in the label's unit.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QPageSize>
#include <cstdint>
#include <functional>
#include <vector>

namespace printworks {

class TPLLab;

// Each enumeration is one byte of the label file holding its ordinal: the order below is fixed.
enum TPLZoom : uint8_t { zm50, zm75, zm100, zm200, zm400 };
enum TPLUnits : uint8_t { unMM, unINCH };
enum TPLBackStyle : uint8_t { biNone, biImage, biGradHor, biGradVer, biGraCircle };
enum TPLFrameStyle : uint8_t { fsNone, fsSingle, fsDoble };
enum TPLSnap : uint8_t { snPoint, snGrid, snNone };
enum TPLabelType : uint8_t { ltRect, ltCircle };
// What a drawing is for: the design view, the printer or a preview page.
enum TPLDrawType : uint8_t { tdLab, tdPrint, tdPreview };
enum TPLDrawTool : uint8_t {
  dwLine, dwRect, dwText, dwBarCode, dwSelection, dwSymbol, dwAddText, dwImage, dwParagraph
};
// Where a text's anchor lies: left / centre / right end, on the baseline, bottom or top.
enum TTextAlign : uint8_t { taLeBa, taCeBa, taRiBa, taLeBo, taCeBo, taRiBo, taLeTo, taCeTo, taRiTo };
// The fourth value is spelled "ta" in the stored vocabulary.
enum TTextFormat : uint8_t { tfLeft, tfRight, tfCenter, taJustify };
enum TPLEleAlign : uint8_t { eaLeft, eaTop, eaRight, eaBottom };
// The element kind; its ordinal is the type code of the element's record in the label file.
enum TPLEle : uint8_t { dePoint, deLine, deText, deBar, deRect, deSymbol, dePoliText, deImage, deParagraph };
enum TPLBar : uint8_t { baEAN13, baEAN8, baCode39, baUPCA };
// Line styles as the file stores them.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPrinterOrientation : uint8_t { poPortrait, poLandscape };

// A colour as stored: $00BBGGRR, or a system colour with the high bit set and its index in the low byte.
using TColor = int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clNone = 0x1FFFFFFF;
// The colour to paint with; system colours resolve through one table of their usual values.
QColor ToQColor(TColor color);

// A point in the label's unit.
struct TPoint2D {
  float x = 0;
  float y = 0;
  bool operator==(const TPoint2D&) const = default;
};
TPoint2D Point2D(float x, float y);

// A rectangle by its four edges (right and bottom outside it), as the engine's geometry uses it.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Smaller coordinates first.
  TRect Normalized() const;
  // Left and top edges inside, right and bottom edges outside.
  bool Contains(QPoint p) const;
  QRectF ToQRectF() const { return QRectF(Left, Top, Right - Left, Bottom - Top); }
  bool operator==(const TRect&) const = default;
};
TRect Rect(int left, int top, int right, int bottom);

// One row of the paper table: its size in millimetres and in inches, its name and the printer's
// paper-size code (256 is the printer's user-defined paper).
struct TPaperType {
  float wmm = 0, hmm = 0;
  float winch = 0, hinch = 0;
  QString name;
  int16_t value = 0;
};
inline constexpr int16_t kUserPaperSize = 256;
// The 27 papers the label dialog offers, in its order; the starred names come translated.
const std::vector<TPaperType>& PaperTypes();
// The page a printer is given for a paper code; the user-defined and unknown codes take the size given.
QPageSize PaperPageSize(int16_t code, QSizeF customMm);

// The handlers a canvas showing a label offers its host.
using TPLRightClickEvent = std::function<void(TPLLab& sender, bool select, int x, int y)>;
using TPLSelectEvent = std::function<void(TPLLab& sender)>;

// Tenths of a millimetre from millimetres, to nearest with halves to even.
int ToTenths(double value);
double FromTenths(int value);
// In single precision, as the properties keep them.
float InchToMm(float value);
float MmToInch(float value);
// A property value in the label's unit to tenths and back. The float is taken as the decimal it shows,
// so 0.35 mm is 3.5 tenths (kept as 4), not the 3.4999 the float holds.
int UserToTenths(float value, TPLUnits units);
float TenthsToUser(int tenths, TPLUnits units);

// Turns the point about the origin by 0, 90, 180 or 270 degrees counter-clockwise (y grows downwards);
// any other angle leaves it.
void RotatePoint(QPoint& point, QPoint origin, int angle);
// The rectangle covered by a w x h box whose corner (x, y) is turned by the angle; any other angle
// leaves the rectangle as it was.
void RotatedRect(TRect& rect, int angle, int x, int y, int w, int h);
// The rectangle normalised, at least 8 x 8 and kept inside the bounds (the minimum edges win).
TRect FitRect(TRect rect, int minX, int minY, int maxX, int maxY);
void MoveRectTo(TRect& rect, int x, int y);
void SetRectLeft(TRect& rect, int value);
void SetRectTop(TRect& rect, int value);
void SetRectRight(TRect& rect, int value);
void SetRectBottom(TRect& rect, int value);
// 'text' with every apostrophe inside doubled, for a filter text.
void QuoteText(QString& text);
void CommaToPoint(QString& text);

}  // namespace printworks
