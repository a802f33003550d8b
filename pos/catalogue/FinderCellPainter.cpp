#include "pos/catalogue/FinderCellPainter.h"

#include "pos/core/DBGrid.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTableView>
#include <algorithm>
#include <cmath>

namespace finder {

namespace {

// The style's own gap between a cell's edge and its text.
int TextMargin(const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// The application's style, but for the panel it paints under each cell of a row: the cell painter fills
// the selection and the background itself, and the style's panel costs as much as a cell's text (the
// style works out its frame colours for each call). Alternating rows keep the style's panel.
class TNoRowPanelStyle : public QProxyStyle {
public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelItemViewRow) {
      const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
      if (item && !(item->features & QStyleOptionViewItem::Alternate)) return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

TFinderCellPainter::RLaid& TFinderCellPainter::Entry(const QFont& font) const {
  auto kept = std::find_if(fLaid.begin(), fLaid.end(), [&](const RLaid& l) { return l.Font == font; });
  if (kept != fLaid.end()) return *kept;
  if (fLaid.size() >= 4) fLaid.clear();
  RLaid fresh;
  fresh.Font = font;
  fLaid.append(std::move(fresh));
  return fLaid.last();
}

const QStaticText& TFinderCellPainter::Laid(RLaid& entry, const QString& text) {
  QHash<QString, QStaticText>& texts = entry.Texts;
  if (texts.size() > 5000) texts.clear();
  auto it = texts.find(text);
  if (it == texts.end()) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), entry.Font);
    it = texts.insert(text, laid);
  }
  return *it;
}

namespace {

// Room around a text's box in its image for glyphs that reach past their advance or line.
constexpr int kInkPad = 3;

// An image that a font's point sizes give as many pixels as on a device of that resolution.
QImage AtResolution(QSize size, QImage::Format format, int dpiX, int dpiY) {
  QImage image(size, format);
  image.setDotsPerMeterX(qRound(dpiX / 0.0254));
  image.setDotsPerMeterY(qRound(dpiY / 0.0254));
  return image;
}

// The text as the painter would draw it at `fraction` of a pixel, on a transparent image of the device's
// resolution, `kInkPad` from its edges.
QImage Inked(const QStaticText& laid, const QFont& font, const QColor& ink, QPointF fraction, int dpiX, int dpiY) {
  const QSizeF size = laid.size();
  QImage image = AtResolution(QSize(int(std::ceil(fraction.x() + size.width())) + 2 * kInkPad,
                                    int(std::ceil(fraction.y() + size.height())) + 2 * kInkPad),
                              QImage::Format_ARGB32_Premultiplied, dpiX, dpiY);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setFont(font);
  p.setPen(ink);
  p.drawStaticText(QPointF(kInkPad, kInkPad) + fraction, laid);
  return image;
}

// Whether a text blitted from its image comes out as its glyphs drawn in place: not where the font is
// drawn with subpixel colours, which only an opaque image takes.
bool BlitsAsDrawn(const QFont& font, int dpiX, int dpiY) {
  QStaticText laid(QStringLiteral("Ag09,.j%W"));
  laid.setTextFormat(Qt::PlainText);
  laid.prepare(QTransform(), font);
  const QPointF at(2.25, 3.5);
  const QSize area(int(laid.size().width()) + 20, int(laid.size().height()) + 12);
  QImage drawn = AtResolution(area, QImage::Format_RGB32, dpiX, dpiY);
  drawn.fill(Qt::white);
  QImage blitted = drawn.copy();
  {
    QPainter p(&drawn);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawStaticText(at, laid);
  }
  {
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    QPainter p(&blitted);
    p.drawImage(whole - QPointF(kInkPad, kInkPad), Inked(laid, font, Qt::black, at - whole, dpiX, dpiY));
  }
  return drawn == blitted;
}

}  // namespace

bool TFinderCellPainter::Blitted(QPainter* painter, RLaid& entry, const QString& text, const QStaticText& laid,
                                 QPointF at, const QColor& ink) const {
  const QPaintDevice* device = painter->device();
  if (!device || device->devicePixelRatioF() != 1.0 || painter->opacity() != 1.0 ||
      painter->compositionMode() != QPainter::CompositionMode_SourceOver)
    return false;
  const QTransform& transform = painter->deviceTransform();
  if (transform.type() > QTransform::TxTranslate) return false;
  const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
  if (entry.BlitsDpi != QPoint(dpiX, dpiY)) {
    entry.BlitsDpi = QPoint(dpiX, dpiY);
    entry.Blits = BlitsAsDrawn(entry.Font, dpiX, dpiY);
    entry.Inked.clear();
    entry.InkedBytes = 0;
  }
  if (!entry.Blits) return false;
  const QPointF onDevice = transform.map(at);
  const QPointF fraction = onDevice - QPointF(std::floor(onDevice.x()), std::floor(onDevice.y()));
  const RInkKey key{text, ink.rgba(), qRound(fraction.x() * 256), qRound(fraction.y() * 256)};
  auto it = entry.Inked.find(key);
  if (it == entry.Inked.end()) {
    // Drawn as glyphs the first time: only a text shown again is worth its image.
    if (entry.Inked.size() > 8000 || entry.InkedBytes > 8 * 1024 * 1024) {
      entry.Inked.clear();
      entry.InkedBytes = 0;
    }
    entry.Inked.insert(key, QImage());
    return false;
  }
  if (it->isNull()) {
    *it = Inked(laid, entry.Font, ink, fraction, dpiX, dpiY);
    entry.InkedBytes += it->sizeInBytes();
  }
  painter->drawImage(at - fraction - QPointF(kInkPad, kInkPad), *it);
  return true;
}

void TFinderCellPainter::PaintCellsOf(TDBGrid& grid) {
  grid.setShowGrid(false);
  grid.CellLines = true;
  fGridLines = true;
  auto* style = new TNoRowPanelStyle;
  style->setParent(&grid);
  grid.setStyle(style);
}

void TFinderCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QRect rect = option.rect;
  // The grid draws its lines on the cell's right and bottom pixel once the cells are drawn.
  if (fGridLines) rect.adjust(0, 0, -1, -1);
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                              : QPalette::Inactive;
  QColor ink = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  if (selected) {
    painter->fillRect(rect, option.palette.brush(group, QPalette::Highlight));
  } else {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid()) painter->fillRect(rect, background.value<QColor>());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) ink = foreground.value<QColor>();
  }
  if (option.state & QStyle::State_HasFocus) {
    // The current cell framed by four fills in a shade of the selection, not by the style's rounded,
    // smoothed frame (as costly as the rest of the row).
    const QColor frame = option.palette.color(group, QPalette::Highlight).darker(150);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), frame);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), frame);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), frame);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), frame);
  }

  const QVariant value = index.data(Qt::DisplayRole);
  if (!value.isValid() || value.isNull()) return;
  const QString text = displayText(value, option.locale);
  if (text.isEmpty()) return;
  const int margin = TextMargin(option.widget);
  const QRect box = rect.adjusted(margin, 0, -margin, 0);
  if (box.width() <= 0) return;
  const QVariant ownFont = index.data(Qt::FontRole);
  const QFont font = ownFont.isValid() ? ownFont.value<QFont>().resolve(option.font) : option.font;
  RLaid& entry = Entry(font);
  QString shownText = text;
  const QStaticText* laid = &Laid(entry, shownText);
  if (laid->size().width() > box.width()) {
    const QFontMetrics metrics = ownFont.isValid() ? QFontMetrics(font) : option.fontMetrics;
    shownText = metrics.elidedText(text, Qt::ElideRight, box.width());
    laid = &Laid(entry, shownText);
  }

  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
  const QSizeF size = laid->size();
  qreal x = box.left();
  if (align & Qt::AlignRight) x = box.right() + 1 - size.width();
  else if (align & Qt::AlignHCenter) x = box.left() + (box.width() - size.width()) / 2;
  const qreal y = box.top() + (box.height() - size.height()) / 2;
  // A text that fits its cell needs no clip, and the painter's whole state need not be kept for a pen and
  // a font: both are put back as they were (most cells change neither).
  const bool clip = size.width() > box.width() || size.height() > rect.height();
  // A text drawn before is blitted from its image, five times sooner than its glyphs.
  if (!clip && Blitted(painter, entry, shownText, *laid, QPointF(x, y), ink)) return;
  if (clip) {
    painter->save();
    painter->setClipRect(rect);
  }
  const QPen pen = painter->pen();
  const QFont shown = painter->font();
  const bool otherFont = !(shown == font);
  if (otherFont) painter->setFont(font);
  painter->setPen(ink);
  painter->drawStaticText(QPointF(x, y), *laid);
  if (clip) {
    painter->restore();
    return;
  }
  painter->setPen(pen);
  if (otherFont) painter->setFont(shown);
}

int RowsInView(const QTableView& grid) {
  const QWidget* view = grid.viewport();
  if (!view->isVisible()) return 0;
  return view->height() / std::max(1, grid.verticalHeader()->defaultSectionSize()) + 1;
}

}  // namespace finder
