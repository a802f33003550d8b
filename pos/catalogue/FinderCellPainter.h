#pragma once
// How the finder's grid paints a cell: its background, the selection and its text, without the style's
// per-cell layout of an item (which measures the text once to place it and lays it out again to draw
// it). The text of a cell is laid out once and kept by its words, so that a row shown again, by the next
// keystroke's search or by scrolling back, is not laid out again.

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QStaticText>
#include <QtWidgets/QStyledItemDelegate>

namespace finder {

class TFinderCellPainter : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
  const QStaticText& Laid(const QString& text, const QFont& font) const;
  mutable QHash<QString, QStaticText> fLaid;
  mutable QFont fFont;
};

}  // namespace finder
