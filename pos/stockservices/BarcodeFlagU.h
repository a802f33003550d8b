#pragma once
// "Barcode flags": the layouts of barcodes that carry a price or a weight (PERBARCODE), as a counter
// scale prints them. The scanner's decoder reads them (ItemCodes.h). Made and freed around each use; each
// change is stored at once.

#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TBarcodeFlagForm : public platform::Form {
  Q_OBJECT
public:
  explicit TBarcodeFlagForm(QWidget* owner = nullptr);

  QLineEdit* FlagEdit;   // "Flag"
  QLineEdit* CodeEdit;   // "Code size"
  QLineEdit* PriceEdit;  // the size of the embedded value
  QComboBox* cbPriceSize;  // "Price Size" / "Weight Size"
  QPushButton* AddButton;
  QPushButton* RemoveButton;
  QTableWidget* DBGrid1;  // "Flag", "Code Size", "Flag Type", "Size"

  // Rereads the layouts; false (said) when they could not be read.
  bool RefreshGrid();
  void AddButtonClick();
  void RemoveButtonClick();
  // The key of the grid's current row; 0 when none.
  int CurrentID() const;

protected:
  void FormShow() override;
};
