#pragma once
// A screen's list copied into a data grid of the main form's services, so that the one CSV export
// (TMainForm::ExportToCSV) and the one column-layout file (saveColums/ReadColums) serve the stock screens,
// whose grids show table models of their own.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include "pos/core/DBGrid.h"

class QAbstractItemModel;

namespace stockcounts {

class TGridCopy {
public:
  struct RColumn {
    QString Field, Caption;
    int Width = 64;
  };
  // The columns and each row's values in column order.
  TGridCopy(const QList<RColumn>& pColumns, const QList<QVariantList>& pRows);
  // Every column and row of a model as it shows them (display texts under the header captions); pFields
  // names the columns' fields (the captions when empty).
  static TGridCopy OfModel(const QAbstractItemModel& pModel, const QStringList& pFields = {});

  // Every row selected, in list order; or the given rows (0-based, in the order given).
  void SelectAll();
  void Select(const QList<int>& pRows);

  TClientDataSet Data;
  TDBGrid Grid;
};

}  // namespace stockcounts
