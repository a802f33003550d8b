#include "printing/PLDraw.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace printworks {

namespace {

// Fonts are laid out this many times larger than drawn: font sizes are whole pixels, and a tenth is too
// coarse a pixel for the size of a 3 mm text.
constexpr double kScale = 16.0;
// The size at which a font's cell is measured to find the size whose cell is the height asked for.
constexpr int kReferenceSize = 1024;

// Characters, not UTF-16 units: each takes the spacing once.
qsizetype Characters(const QString& text) {
  return text.size() - std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLowSurrogate(); });
}

bool IsBreak(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace

void MapTenths(QPainter& canvas, QSize windowExtent, QSize viewportExtent) {
  canvas.setWindow(QRect(QPoint(0, 0), windowExtent));
  canvas.setViewport(QRect(QPoint(0, 0), viewportExtent));
}

void DrawFramed(QPainter& canvas, const TRect& box, int penWidth, TColor penColor, std::optional<TColor> fill,
                TPLShape shape, int cornerSize) {
  QRectF r = box.Normalized().ToQRectF();
  // The whole stroke lies inside the box: its middle runs half a pen inside the edge.
  const double inset = std::min({std::max(penWidth, 0) / 2.0, r.width() / 2, r.height() / 2});
  r.adjust(inset, inset, -inset, -inset);
  QPen pen(ToQColor(penColor), std::max(penWidth, 0));
  pen.setJoinStyle(Qt::MiterJoin);
  canvas.save();
  canvas.setPen(pen);
  canvas.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
  switch (shape) {
    case TPLShape::Ellipse:
      canvas.drawEllipse(r);
      break;
    case TPLShape::RoundRect:
      if (cornerSize > 0) {
        canvas.drawRoundedRect(r, cornerSize / 2.0, cornerSize / 2.0, Qt::AbsoluteSize);
        break;
      }
      [[fallthrough]];
    case TPLShape::Rectangle:
      canvas.drawRect(r);
      break;
  }
  canvas.restore();
}

TPLTextTool::TPLTextTool(const TPLFontSpec& spec) : fMetrics(QFont()) {
  QFont font(spec.Name);
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  // Unhinted, unkerned and unshaped, a text's advance is the sum of its characters' on every device.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setPixelSize(kReferenceSize);
  const QFontMetricsF reference(font);
  const double cell = reference.ascent() + reference.descent();
  const double height = std::max(spec.Height, 1);
  const double em = cell > 0 ? height * kReferenceSize / cell : height;
  font.setPixelSize(std::max(1, int(std::lround(em * kScale))));
  fFont = font;
  fMetrics = QFontMetricsF(fFont);
  fSpacing = spec.Spacing * kScale;
}

double TPLTextTool::Advance(const QString& text) const {
  return fMetrics.horizontalAdvance(text) + fSpacing * double(Characters(text));
}

double TPLTextTool::Width(const QString& text) const { return Advance(text) / kScale; }

double TPLTextTool::Ascent() const { return fMetrics.ascent() / kScale; }

double TPLTextTool::Descent() const { return fMetrics.descent() / kScale; }

void TPLTextTool::TextOut(QPainter& canvas, QPointF anchor, TTextAlign align, int angle, const QString& text,
                          TColor color, std::optional<TColor> back, double extraPerGap) const {
  const qsizetype gaps = extraPerGap != 0 ? text.count(QLatin1Char(' ')) : 0;
  const double extra = extraPerGap * kScale;
  const double width = Advance(text) + extra * double(gaps);
  const double ascent = fMetrics.ascent();
  const double descent = fMetrics.descent();
  // The anchor flags: left, centre or right end; on the baseline, the bottom or the top of the cell.
  const int horizontal = int(align) % 3;
  const int vertical = int(align) / 3;
  const double x = horizontal == 0 ? 0 : horizontal == 1 ? -width / 2 : -width;
  const double baseline = vertical == 0 ? 0 : vertical == 1 ? -descent : ascent;

  canvas.save();
  canvas.translate(anchor);
  if (angle != 0) canvas.rotate(-angle);
  canvas.scale(1 / kScale, 1 / kScale);
  if (back) canvas.fillRect(QRectF(x, baseline - ascent, width, ascent + descent), ToQColor(*back));
  canvas.setFont(fFont);
  canvas.setPen(ToQColor(color));
  if (fSpacing == 0 && gaps == 0) {
    canvas.drawText(QPointF(x, baseline), text);
  } else {
    // Character by character, each after the spacing and every space after its share of the extra.
    double at = x;
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      const QString glyph = text.mid(i, n);
      canvas.drawText(QPointF(at, baseline), glyph);
      at += fMetrics.horizontalAdvance(glyph) + fSpacing + (glyph == QLatin1String(" ") ? extra : 0);
      i += n;
    }
  }
  canvas.restore();
}

void TPLTextTool::DrawWrapped(QPainter& canvas, const QRectF& box, Qt::Alignment alignment, const QString& text,
                              TColor color) const {
  canvas.save();
  canvas.setClipRect(box, Qt::IntersectClip);
  double top = box.top();
  const auto measure = [this](const QString& s) { return Width(s); };
  for (const QString& line : WrapLines(text, box.width(), measure)) {
    if (top >= box.bottom()) break;
    const double w = Width(line);
    const double left = alignment & Qt::AlignRight     ? box.right() - w
                        : alignment & Qt::AlignHCenter ? box.left() + (box.width() - w) / 2
                                                       : box.left();
    TextOut(canvas, QPointF(left, top), taLeTo, 0, line, color);
    top += CellHeight();
  }
  canvas.restore();
}

std::vector<QString> WrapLines(const QString& text, double width,
                               const std::function<double(const QString&)>& measure) {
  QString blocks = text;
  blocks.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  blocks.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  std::vector<QString> lines;
  for (const QString& block : blocks.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : block.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && measure(candidate) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<TPLJustifiedLine> JustifyLines(const QString& text, const TRect& frame, int lineHeight,
                                           const std::function<double(const QString&)>& width) {
  std::vector<TPLJustifiedLine> lines;
  const double frameWidth = frame.Width();
  int position = frame.Top;
  QString pending;
  int gaps = 0;
  const auto output = [&](bool justify) {
    const double extra = justify && gaps > 0 ? (frameWidth - width(pending)) / gaps : 0;
    lines.push_back(TPLJustifiedLine{pending, gaps, extra, position, position < frame.Bottom});
    position += lineHeight;
  };
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    while (i < n && IsBreak(text[i])) ++i;
    const qsizetype start = i;
    while (i < n && !IsBreak(text[i])) ++i;
    const QString word = text.mid(start, i - start);
    // Even the first word of a line is measured after a space.
    if (width(pending + QLatin1Char(' ') + word) > frameWidth) {
      output(true);
      pending = word;
      gaps = 0;
    } else if (pending.isEmpty()) {
      pending = word;
    } else {
      pending += QLatin1Char(' ') + word;
      ++gaps;
    }
    if (i >= n || text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
      // The end of a block is not justified.
      output(false);
      pending.clear();
      gaps = 0;
    }
  }
  return lines;
}

}  // namespace printworks
