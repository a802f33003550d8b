/*
 * Fills a touch list from plain item records and reads an entry's tag back; the tag travels in
 * Qt::UserRole, so both functions must keep to that same role.
 */
#include "warehouse/tablet/TabletListItem.h"

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtWidgets/QListWidget>

namespace warehouse {

void FillListWidget(QListWidget& list, const QList<RTabletListItem>& items) {
  list.setUpdatesEnabled(false);
  list.clear();
  for (const RTabletListItem& i : items) {
    auto* item = new QListWidgetItem(i.Detail.isEmpty() ? i.Text : i.Text + '\n' + i.Detail, &list);
    if (i.Colour != 0) item->setForeground(QBrush(QColor::fromRgba(i.Colour)));
    item->setData(Qt::UserRole, i.Tag);
  }
  list.setUpdatesEnabled(true);
}

int ListItemTag(const QListWidgetItem& item) { return item.data(Qt::UserRole).toInt(); }

}  // namespace warehouse
