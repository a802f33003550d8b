#pragma once
// How the finder's grid paints a cell: its background, the selection and its text, without the style's
// per-cell layout of an item (which measures the text once to place it and lays it out again to draw
// it). The text of a cell is laid out once and kept by its words, so that a row shown again, by the next
// keystroke's search or by scrolling back, is not laid out again. A cell with a font of its own (the
// inventory's bold product name) is drawn in it.

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QImage>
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
  // A text's image: the text, its ink and where it falls within a pixel (in 256ths).
  struct RInkKey {
    QString Text;
    QRgb Ink;
    int X, Y;
    bool operator==(const RInkKey& o) const { return Ink == o.Ink && X == o.X && Y == o.Y && Text == o.Text; }
    friend size_t qHash(const RInkKey& k, size_t seed = 0) { return qHashMulti(seed, k.Text, k.Ink, k.X, k.Y); }
  };
  // The texts laid out, per font (the grid's own and a column's bold one), and the images of those drawn
  // more than once (a null image: drawn once).
  struct RLaid {
    QFont Font;
    QHash<QString, QStaticText> Texts;
    QHash<RInkKey, QImage> Inked;
    qsizetype InkedBytes = 0;
    QPoint BlitsDpi;     // the resolution `Blits` was found for
    bool Blits = false;  // a blitted image looks as the glyphs drawn in place
  };
  RLaid& Entry(const QFont& font) const;
  static const QStaticText& Laid(RLaid& entry, const QString& text);
  // Draws the text from its image when it has been drawn before and the painter allows it exactly.
  bool Blitted(QPainter* painter, RLaid& entry, const QString& text, const QStaticText& laid, QPointF at,
               const QColor& ink) const;
  mutable QList<RLaid> fLaid;
  bool fGridLines = false;
};

// The rows a grid shows at once at its default row height; 0 while it is not shown.
int RowsInView(const QTableView& grid);

}  // namespace finder
