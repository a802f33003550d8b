#include "pos/catalogue/FinderCellPainter.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace finder {

namespace {

// The style's own gap between a cell's edge and its text.
int TextMargin(const QWidget* widget) {
  const QStyle* style = widget ? widget->style() : QApplication::style();
  return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

}  // namespace

const QStaticText& TFinderCellPainter::Laid(const QString& text, const QFont& font) const {
  if (font != fFont || fLaid.size() > 5000) {
    fLaid.clear();
    fFont = font;
  }
  auto it = fLaid.find(text);
  if (it == fLaid.end()) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    it = fLaid.insert(text, laid);
  }
  return *it;
}

void TFinderCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                              : QPalette::Inactive;
  QColor ink = option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  if (selected) {
    painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
  } else {
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.isValid()) painter->fillRect(option.rect, background.value<QColor>());
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) ink = foreground.value<QColor>();
  }
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
  }

  const QVariant value = index.data(Qt::DisplayRole);
  if (!value.isValid() || value.isNull()) return;
  const QString text = displayText(value, option.locale);
  if (text.isEmpty()) return;
  const int margin = TextMargin(option.widget);
  const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
  if (box.width() <= 0) return;
  const QStaticText* laid = &Laid(text, option.font);
  if (laid->size().width() > box.width())
    laid = &Laid(option.fontMetrics.elidedText(text, Qt::ElideRight, box.width()), option.font);

  const QVariant alignment = index.data(Qt::TextAlignmentRole);
  const Qt::Alignment align = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
  const QSizeF size = laid->size();
  qreal x = box.left();
  if (align & Qt::AlignRight) x = box.right() + 1 - size.width();
  else if (align & Qt::AlignHCenter) x = box.left() + (box.width() - size.width()) / 2;
  const qreal y = box.top() + (box.height() - size.height()) / 2;
  painter->save();
  painter->setClipRect(option.rect);
  painter->setFont(option.font);
  painter->setPen(ink);
  painter->drawStaticText(QPointF(x, y), *laid);
  painter->restore();
}

}  // namespace finder
