/*
 * Copies a list or table model into a dataset with a grid over it, ready for services that work on
 * such a grid. Nothing stays linked to the source, so later changes there do not show. Rows are
 * marked for export through the dataset's visible bookmarks.
 */
#include "pos/stockcounts/StockReportGrid.h"

#include <QtCore/QAbstractItemModel>

namespace stockcounts {

TGridCopy::TGridCopy(const QList<RColumn>& pColumns, const QList<QVariantList>& pRows) {
  QStringList fields;
  for (const RColumn& c : pColumns) {
    fields << c.Field;
    TColumn column;
    column.FieldName = c.Field;
    column.Caption = c.Caption;
    column.Width = c.Width;
    Grid.Columns << column;
  }
  Data.SetData(fields, pRows);
  // The grid holds the address of this object's own Data, so the two must stay together.
  Grid.SetDataSet(&Data);
}

TGridCopy TGridCopy::OfModel(const QAbstractItemModel& pModel, const QStringList& pFields) {
  QList<RColumn> columns;
  for (int c = 0; c < pModel.columnCount(); ++c) {
    const QString caption = pModel.headerData(c, Qt::Horizontal).toString();
    // A short name list falls back column by column to the captions.
    columns << RColumn{pFields.value(c, caption), caption, 64};
  }
  QList<QVariantList> rows;
  rows.reserve(pModel.rowCount());
  for (int r = 0; r < pModel.rowCount(); ++r) {
    QVariantList values;
    values.reserve(pModel.columnCount());
    for (int c = 0; c < pModel.columnCount(); ++c) values << pModel.index(r, c).data().toString();
    rows << values;
  }
  return TGridCopy(columns, rows);
}

void TGridCopy::SelectAll() {
  Grid.SelectedRows.clear();
  Grid.SelectedRows = Data.VisibleBookmarks();
}

void TGridCopy::Select(const QList<int>& pRows) {
  Grid.SelectedRows.clear();
  const QList<int>& marks = Data.VisibleBookmarks();
  // Positions outside the list are skipped.
  for (int r : pRows)
    if (r >= 0 && r < marks.size()) Grid.SelectedRows << marks[r];
}

}  // namespace stockcounts
