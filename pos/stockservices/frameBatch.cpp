/*
 * Reads one product's batches into fRows and mirrors them in a read-only grid. Row i of the grid
 * is always entry i of fRows, and Current relies on that to turn the selection back into a batch.
 * SetColumns decides which values a row shows; the texts are written only by RefreshQuery, so
 * columns have to be set before the rows are read.
 */
#include "pos/stockservices/frameBatch.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

TframeProductBatch::TframeProductBatch(QWidget* parent) : QFrame(parent) {
  setObjectName("frameProductBatch");
  dbgrdBatchGrid = new QTableWidget(0, 0, this);
  dbgrdBatchGrid->setObjectName("dbgrdBatchGrid");
  dbgrdBatchGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgrdBatchGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgrdBatchGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgrdBatchGrid->verticalHeader()->setVisible(false);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(dbgrdBatchGrid);
  // Default columns, so the frame works even if its owner never calls SetColumns.
  SetColumns({{colBatch, "Batch"}, {colQty, "Qty"}, {colExpiry, "Expiry Date"}});
}

void TframeProductBatch::SetColumns(const QList<RColumn>& pColumns) {
  fColumns = pColumns;
  dbgrdBatchGrid->setColumnCount(int(fColumns.size()));
  QStringList captions;
  for (const RColumn& c : fColumns) captions << c.Caption;
  dbgrdBatchGrid->setHorizontalHeaderLabels(captions);
  // The check matters because an empty grid has no section 0 to stretch.
  if (!fColumns.isEmpty()) dbgrdBatchGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

// Turns one value into its text: a quantity of 5.0 shows as "5", and a batch without an expiry
// date gets an empty cell.
QString TframeProductBatch::Cell(const RRow& r, TColumn c) const {
  switch (c) {
    case colBatch: return r.Description;
    case colQty: return QString::number(r.QTY);
    case colExpiry: return QLocale().toString(r.ExpiryDate, QLocale::ShortFormat);
    case colActive: return r.ActiveBatch ? QStringLiteral("True") : QStringLiteral("False");
  }
  return {};
}

void TframeProductBatch::RefreshQuery(int pPID, bool pActive) {
  // Rows and grid are emptied before the query runs. If ExecSql throws, no batches of the previous
  // product are left to be picked.
  fRows.clear();
  dbgrdBatchGrid->setRowCount(0);
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select BATCHID, DESCRIPTION, EXPIRYDATE, QTY, ACTIVEBATCH from PRODUCTBATCH "
                        "where PRODUCTID = ? and ACTIVEBATCH = ? order by EXPIRYDATE, BATCHID",
                        {pPID, pActive});
  while (q.next()) {
    RRow r;
    r.BatchID = q.value(0).toInt();
    r.Description = q.value(1).toString();
    r.ExpiryDate = q.value(2).toDate();
    r.QTY = q.value(3).toDouble();
    r.ActiveBatch = q.value(4).toBool();
    fRows << r;
  }
  // The row count must be set first, since setItem ignores cells outside the grid. The grid then
  // owns the items.
  dbgrdBatchGrid->setRowCount(int(fRows.size()));
  for (int i = 0; i < fRows.size(); ++i)
    for (int c = 0; c < fColumns.size(); ++c)
      dbgrdBatchGrid->setItem(i, c, new QTableWidgetItem(Cell(fRows[i], fColumns[c].What)));
  // Preselects the top row, so Current has a batch right after a successful read.
  if (!fRows.isEmpty()) dbgrdBatchGrid->selectRow(0);
}

// The pointer leads into fRows and is valid only until the next RefreshQuery.
const TframeProductBatch::RRow* TframeProductBatch::Current() const {
  const int row = dbgrdBatchGrid->currentRow();
  return row >= 0 && row < fRows.size() ? &fRows[row] : nullptr;
}
