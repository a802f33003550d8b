#pragma once
// How the finder's grid paints a cell: its background, the selection and its text, without the style's
// per-cell layout of an item (which measures the text once to place it and lays it out again to draw
// it). The text of a cell is laid out once and kept by its words, so that a row shown again, by the next
// keystroke's search or by scrolling back, is not laid out again. A cell with a font of its own (the
// inventory's bold product name) is drawn in it.

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QStaticText>
#include <QtWidgets/QStyledItemDelegate>

class QTableView;
class TDBGrid;

namespace finder {

class TFinderCellPainter : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Makes this the only painter of the grid's cells: the grid draws its lines after the cells, as fills
  // (TDBGrid::CellLines), each cell leaving its right and bottom pixel to them; and the style paints no
  // row panel under a cell (its selection or background), which the cell paints itself.
  void PaintCellsOf(TDBGrid& grid);

private:
  const QStaticText& Laid(const QString& text, const QFont& font) const;
  // The texts laid out, per font (the grid's own and a column's bold one).
  struct RLaid {
    QFont Font;
    QHash<QString, QStaticText> Texts;
  };
  mutable QList<RLaid> fLaid;
  bool fGridLines = false;
};

// The rows a grid shows at once at its default row height; 0 while it is not shown.
int RowsInView(const QTableView& grid);

}  // namespace finder
