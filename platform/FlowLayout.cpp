/*
 * Lays items out in rows and starts a new row when the next item no longer fits. Arrange does the
 * work both for measuring (heightForWidth) and for placing (setGeometry), so the two agree on
 * where rows break. The layout owns its items until takeAt hands them over; the destructor deletes
 * those that remain.
 */
#include "platform/FlowLayout.h"

#include <QtWidgets/QWidget>
#include <algorithm>

namespace platform {

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent) {}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { fItems.append(item); }
void FlowLayout::insertWidget(int index, QWidget* widget) {
  addChildWidget(widget);
  fItems.insert(qBound(0, index, int(fItems.size())), new QWidgetItem(widget));
  invalidate();
}

int FlowLayout::count() const { return int(fItems.size()); }
// An index out of range gives null, which is how Qt's own walks over a layout find the end.
QLayoutItem* FlowLayout::itemAt(int index) const { return fItems.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  return index >= 0 && index < fItems.size() ? fItems.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }
bool FlowLayout::hasHeightForWidth() const { return true; }
int FlowLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  QSize size;
  // The widest and the tallest single item are enough, since rows can shrink to one item each.
  for (const QLayoutItem* item : fItems)
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
  // One row of everything: the width it would like; the height comes from heightForWidth.
  int width = 0, height = 0, shown = 0;
  for (const QLayoutItem* item : fItems) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  const QMargins m = contentsMargins();
  return QSize(width + std::max(0, shown - 1) * spacing() + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

int FlowLayout::Arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // A negative spacing counts as none.
  const int gap = std::max(0, spacing());
  QList<QLayoutItem*> shown;
  for (QLayoutItem* item : fItems)
    if (!item->isEmpty()) shown << item;
  int y = area.y();
  for (qsizetype first = 0; first < shown.size();) {
    // Fill a row with what fits at its preferred width (at least one item).
    qsizetype last = first;
    int used = shown[first]->sizeHint().width();
    while (last + 1 < shown.size() && used + gap + shown[last + 1]->sizeHint().width() <= area.width())
      used += gap + shown[++last]->sizeHint().width();
    int rowHeight = 0;
    for (qsizetype i = first; i <= last; ++i) rowHeight = std::max(rowHeight, shown[i]->sizeHint().height());
    if (apply) {
      // The row's spare width is shared out; a row too wide gives its items less, down to their minimum.
      const int n = int(last - first + 1);
      const int spare = area.width() - used;
      int x = area.x();
      for (qsizetype i = first; i <= last; ++i) {
        const int k = int(i - first);
        // Differences of running totals lose no pixel to rounding: a spare of 10 over three items
        // gives 3, 3 and 4.
        const int share = spare * (k + 1) / n - spare * k / n;
        QLayoutItem* item = shown[i];
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        const int w = std::clamp(item->sizeHint().width() + share, item->minimumSize().width(),
                                 std::max(item->minimumSize().width(), item->maximumSize().width()));
        item->setGeometry(QRect(x, y, w, rowHeight));
        x += w + gap;
      }
    }
    y += rowHeight + gap;
    first = last + 1;
  }
  const QMargins m = contentsMargins();
  // The loop adds a gap after the last row too, so one is taken off: two rows of 20 with a gap of
  // 6 leave y at 52 and give 46, plus margins.
  return (shown.isEmpty() ? 0 : y - gap - area.y()) + m.top() + m.bottom();
}

}  // namespace platform
