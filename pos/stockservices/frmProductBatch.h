#pragma once
// "Batch details": with batch tracking on, the cashier picks the batch a sale comes from and how many
// items. The caller sets ProductName and ProductID, calls RefreshQuery, shows the dialog only when the
// product has active batches, and reads the choice when AllIsOk.

#include <QtCore/QDate>
#include <QtCore/QList>

#include "platform/Form.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TframeProductBatch;

class TfProductBatch : public platform::Form {
  Q_OBJECT
public:
  explicit TfProductBatch(QWidget* owner = nullptr);

  // One active PRODUCTBATCH row of the product.
  struct RBatchRow {
    int BatchID = -1;
    QString Description;
    QDate ExpiryDate;
    double QTY = 0;
  };

  QLabel* NamePanel;
  TframeProductBatch* frameBatch;
  QTableWidget* dbgrdBatchGrid;  // the frame's grid: "Batch", "Expiry Date", "Qty"
  QPushButton* btnOkButton;      // "&Add"
  QPushButton* btn1;             // "&Cancel"

  int ProductID = -1;
  QString BatchNo;
  QDate BatchExDate;
  int BatchID = -1;
  // After a successful choice the quantity chosen for the sale, not the batch's stock.
  double BatchQTY = 0;
  // True only after a batch and a quantity were accepted.
  bool fAllIsOk = false;
  bool AllIsOk() const { return fAllIsOk; }

  QString ProductName() const;
  void SetProductName(const QString& name);
  // The sum of QTY over the listed batches.
  double ProductQTY() const;

  // Lists the product's active batches, the one that expires first at the top.
  void RefreshQuery();
  const QList<RBatchRow>& Rows() const { return fRows; }
  bool IsEmpty() const { return fRows.isEmpty(); }

  // "&Add": takes the current row and asks how many; the dialog closes only when they are accepted.
  void btnOkButtonClick();
  // "&Cancel".
  void btn1Click();

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The quantity for the sale; false when refused.
  bool AskBatchQuantity(double batchStock, double& quantity);
  QList<RBatchRow> fRows;
  bool gCanClose = false;
};
