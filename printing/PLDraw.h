#pragma once
// How the engine paints: a painter mapped so that one logical unit is a tenth of a millimetre, shapes
// whose pen lies inside their box, and texts whose size and spacing are tenths too. Fonts are laid out
// without hinting or shaping and at a fine internal scale, and spacing and line breaks are our own
// (Qt scales a font's letter spacing by the device's resolution), so a text measures and breaks the
// same on the design view, a preview page and the printer, whatever the device.

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <functional>
#include <optional>
#include <vector>

#include "printing/PLtypes.h"

class QPainter;

namespace printworks {

// Maps the painter so that the window extent (in tenths) fills the viewport extent (in device pixels).
void MapTenths(QPainter& canvas, QSize windowExtent, QSize viewportExtent);

enum class TPLShape { Rectangle, RoundRect, Ellipse };
// The shape in box with an inside-frame pen of that width (0 is one device pixel) and colour, filled
// with fill unless it is empty; cornerSize is the corner ellipse of a rounded rectangle.
void DrawFramed(QPainter& canvas, const TRect& box, int penWidth, TColor penColor, std::optional<TColor> fill,
                TPLShape shape = TPLShape::Rectangle, int cornerSize = 0);

struct TPLFontSpec {
  QString Name = QStringLiteral("Arial");
  // Height of the text cell (ascent plus descent), tenths.
  int Height = 50;
  bool Bold = false, Italic = false, Underline = false;
  // Extra space after each character, tenths.
  int Spacing = 0;
};

class TPLTextTool {
public:
  explicit TPLTextTool(const TPLFontSpec& spec);

  // In tenths.
  double Width(const QString& text) const;
  double Ascent() const;
  double Descent() const;
  double CellHeight() const { return Ascent() + Descent(); }

  // One line of text with its anchor at anchor, turned counter-clockwise by angle degrees about it.
  // back paints the text's cell behind it; extraPerGap widens every space (a justified line).
  void TextOut(QPainter& canvas, QPointF anchor, TTextAlign align, int angle, const QString& text, TColor color,
               std::optional<TColor> back = std::nullopt, double extraPerGap = 0) const;
  // Word-wrapped into box, one cell height a line (ampersands print as they are), clipped to it.
  void DrawWrapped(QPainter& canvas, const QRectF& box, Qt::Alignment alignment, const QString& text,
                   TColor color) const;

private:
  // In the font's own scaled units.
  double Advance(const QString& text) const;

  QFont fFont;
  QFontMetricsF fMetrics;
  double fSpacing = 0;
};

// The lines of text word-wrapped to width: breaks at spaces and line feeds; a word wider than the
// width stands alone on its line.
std::vector<QString> WrapLines(const QString& text, double width,
                               const std::function<double(const QString&)>& measure);

// One line of a justified paragraph: its text, its number of gaps, the extra space each gap takes and
// its top; Drawn is false for lines at or below the frame's bottom.
struct TPLJustifiedLine {
  QString Text;
  int Gaps = 0;
  double ExtraPerGap = 0;
  int Top = 0;
  bool Drawn = false;
};
// Breaks text into justified lines of the frame's width, line height apart from its top. A line ends
// before a word that does not fit and after a CR or LF; the last line of each block is not justified.
std::vector<TPLJustifiedLine> JustifyLines(const QString& text, const TRect& frame, int lineHeight,
                                           const std::function<double(const QString&)>& width);

}  // namespace printworks
