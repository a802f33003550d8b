/*
 * Shows an order box in a table and keeps the selected row the same in both. The model holds no
 * copy and reads cells straight from the grid's box, so after a change Refresh resets the model
 * and selects the row again. A click goes the other way, from the table into the box.
 */
#include "pos/orders/OrderGrid.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QHeaderView>

namespace {

class TOrderBoxModel : public QAbstractTableModel {
public:
  TOrderBoxModel(const orders::TOrderBox& box, QObject* parent) : QAbstractTableModel(parent), fBox(box) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : fBox.RowCount(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : orders::kOrderColumns; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return fBox.Cell(index.row(), index.column());
  }
  void Reset() {
    beginResetModel();
    endResetModel();
  }

private:
  // Refers to the grid's own fBox, which SetBox assigns into, so the reference stays good when the
  // contents are replaced.
  const orders::TOrderBox& fBox;
};

}  // namespace

TOrderGrid::TOrderGrid(QWidget* parent) : QTableView(parent) {
  auto* model = new TOrderBoxModel(fBox, this);
  fModel = model;
  setModel(model);
  horizontalHeader()->setVisible(false);
  verticalHeader()->setVisible(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setStretchLastSection(false);
  // Needs the model to be set already, because the header has no columns before that. Columns 2 to
  // 16 are hidden, leaving quantity and description.
  for (int c = orders::cTimeOrdered; c < orders::kOrderColumns; ++c) setColumnHidden(c, true);
  setColumnWidth(orders::cQty, 40);
  horizontalHeader()->setSectionResizeMode(orders::cDescription, QHeaderView::Stretch);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // Stored before OnClick runs, so the handler already sees the new row.
    fBox.Selected = index.row();
    if (OnClick) OnClick();
  });
}

void TOrderGrid::Change(const std::function<void(orders::TOrderBox&)>& change) {
  change(fBox);
  Refresh();
}

void TOrderGrid::SetBox(const orders::TOrderBox& box) {
  fBox = box;
  Refresh();
}

// A row outside the box leaves the selection as it was. OnClick is not called, as it hangs on real
// clicks.
void TOrderGrid::SelectRow(int row) {
  if (row < 0 || row >= fBox.RowCount()) return;
  fBox.Selected = row;
  Refresh();
}

void TOrderGrid::Refresh() {
  // The reset drops the view's selection, so it must come before selectRow.
  static_cast<TOrderBoxModel*>(fModel)->Reset();
  if (fBox.HasSelection()) {
    selectRow(fBox.Selected);
    scrollTo(fModel->index(fBox.Selected, orders::cDescription));
  }
}
