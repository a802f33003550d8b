#pragma once
// The batch list of one product: its active or its inactive PRODUCTBATCH rows, the one that expires first
// on top. The sales screen's batch picker and the stock item editor's "Batch" tab show it, each with the
// columns it needs.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtWidgets/QFrame>

class QTableWidget;

class TframeProductBatch : public QFrame {
  Q_OBJECT
public:
  explicit TframeProductBatch(QWidget* parent = nullptr);

  struct RRow {
    int BatchID = -1;
    QString Description;
    QDate ExpiryDate;
    double QTY = 0;
    bool ActiveBatch = true;
  };
  // What a column shows.
  enum TColumn { colBatch, colQty, colExpiry, colActive };
  struct RColumn {
    TColumn What;
    QString Caption;
  };

  QTableWidget* dbgrdBatchGrid;

  // The columns shown, in order; the first one stretches.
  void SetColumns(const QList<RColumn>& pColumns);
  // The product's batches with that active flag, read again. Database errors reach the caller (the list
  // is then empty).
  void RefreshQuery(int pPID, bool pActive);
  const QList<RRow>& Rows() const { return fRows; }
  bool IsEmpty() const { return fRows.isEmpty(); }
  // The selected row; null when the list is empty.
  const RRow* Current() const;

private:
  QString Cell(const RRow& r, TColumn c) const;
  QList<RColumn> fColumns;
  QList<RRow> fRows;
};
