#pragma once
// "Stock take": the counted quantity of one product, the stock sheet that records it, the reason and,
// with batch tracking, each batch's quantity. The dialog posts nothing itself: TMainForm::SetQTYInStock
// prepares it, shows it and books what it reads back. The sheet last used is remembered in the terminal
// settings file ([Product] StockTake).

#include <QtCore/QDateTime>
#include <QtCore/QList>

#include "platform/Form.h"
#include "shared/UserTypes.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The sheet type a reason books on: "Consumption", "WriteOff", "Damage", "Wastage", "Leftover", and
// "qtyUpdate" for "Adjustment" or any other text.
QString GetAdjustmentType(const QString& pReason);

class TQtyAdjustF : public platform::Form {
  Q_OBJECT
public:
  explicit TQtyAdjustF(QWidget* owner = nullptr);
  ~TQtyAdjustF() override;

  // One row of the sheet list.
  struct RSheet {
    int ID = -1;
    QString Name;
    bool Locked = false;
    QDateTime Date;
  };

  // The product whose batches are shown (-1 after creation) and their quantities as edited.
  int fProductID = -1;
  TBatchArray fBatchArray;

  QLabel* lblTypeLabel;
  QComboBox* dblkcbbStockNameBox;  // the stock sheets, newest first
  QLabel* lblLLabel;               // "open" / "locked"
  QPushButton* btn1;               // "Unlock Existing"
  QPushButton* btn3;               // "Create New"
  QComboBox* edtComment;           // the reason, also free text
  QLineEdit* edtQTYEdit;           // "In Stock"
  QPushButton* btn2;               // "Update Item Count"
  QGroupBox* BatchGroup;           // "Batch details"
  QTableWidget* BatchGrid;

  // The sheet list read again from the store; the box keeps its sheet when it is still there.
  void OpenSheets();
  const QList<RSheet>& Sheets() const { return fSheets; }
  // The chosen sheet's id (-1 when none is chosen) and the sheet itself.
  int KeyValue() const;
  const RSheet* ChosenSheet() const;
  // Chooses the sheet `pSTID`; none when the list lacks it.
  void SetKeyValue(int pSTID);

  void ShowLockState();
  void LoadBatchGrid();
  void SumBatchQuantities();
  // "Unlock Existing", "Create New" and "Update Item Count".
  void btn1Click();
  void btn3Click();
  void btn2Click();

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RememberStockSheet();
  void KeypadPress(const QString& key);
  QList<RSheet> fSheets;
  bool fLoadingGrid = false;
  bool fClosed = false;
};

// The dialog SetQTYInStock shows; the screens that count stock create it (SetQTYInStock makes one of its
// own for the call when none is there).
extern TQtyAdjustF* QtyAdjustF;
