/*
 * Feeds a list view from a private copy of rows, making the text when the view asks for it through
 * data. Refill, Clear and RemoveRow change the rows between Qt's begin and end calls, which keeps
 * attached views in step. Check marks live in the caller's list, by position, so its owner must
 * call ChecksChanged after altering it.
 */
#include "warehouse/ListViewModel.h"

namespace warehouse {

TListViewModel::TListViewModel(QList<int>& checked, QObject* parent) : QAbstractListModel(parent), fChecked(checked) {}

int TListViewModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

QVariant TListViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(fRows.size())) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Text(index.row());
    case Qt::CheckStateRole:
      return Checked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole:
      return Tag(index.row());
    default:
      return {};
  }
}

void TListViewModel::Refill(std::vector<QStringList> rows, int tagColumn, TText text) {
  beginResetModel();
  fRows = std::move(rows);
  fTagColumn = tagColumn;
  fText = std::move(text);
  endResetModel();
}

void TListViewModel::Clear() {
  beginResetModel();
  fRows.clear();
  endResetModel();
}

void TListViewModel::RemoveRow(int row) {
  if (row < 0 || row >= int(fRows.size())) return;
  // Qt's range is inclusive, so row to row means one row. The checked positions are not shifted
  // here.
  beginRemoveRows({}, row, row);
  fRows.erase(fRows.begin() + row);
  endRemoveRows();
}

void TListViewModel::ChecksChanged() {
  if (!fRows.empty()) emit dataChanged(index(0), index(int(fRows.size()) - 1), {Qt::CheckStateRole});
}

QString TListViewModel::Text(int row) const {
  return row >= 0 && row < int(fRows.size()) && fText ? fText(fRows[size_t(row)]) : QString();
}

int TListViewModel::Tag(int row) const {
  return row >= 0 && row < int(fRows.size()) ? fRows[size_t(row)].value(fTagColumn).toInt() : 0;
}

}  // namespace warehouse
