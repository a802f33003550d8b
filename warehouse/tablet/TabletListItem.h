#pragma once
// One item of the tablet's touch lists (re-open list, report tabs): a text, a detail line under it, an
// optional colour and a tag; and how such items go into a QListWidget.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QRgb>

class QListWidget;
class QListWidgetItem;

namespace warehouse {

inline constexpr QRgb kAcceptedColour = 0xFF008000;  // the local server has the sale
inline constexpr QRgb kOpenColour = 0xFFFF0000;      // the sale is still open

struct RTabletListItem {
  QString Text, Detail;
  QRgb Colour = 0;  // 0: the list's own colour
  int Tag = 0;
};

// Replaces the list's items by `items` inside one update of the list.
void FillListWidget(QListWidget& list, const QList<RTabletListItem>& items);
// The item's tag, as FillListWidget stored it.
int ListItemTag(const QListWidgetItem& item);

}  // namespace warehouse
