#pragma once
// "Product transfer": links the products a caller selected (the inventory's grid) to one more supplier,
// without taking them from any supplier; or, with TransferFlag off, a plain supplier picker whose choice
// the caller reads from CompComboBox.

#include <QtCore/QList>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "platform/Form.h"
#include "pos/core/DBLookupBox.h"

class TTransferAll : public platform::Form {
  Q_OBJECT
public:
  explicit TTransferAll(QWidget* owner = nullptr);

  QLabel* TransLabel;  // a picker caller puts its own question here
  TDBLookupBox* CompComboBox;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // On: "OK" links the products; off: the form only picks a supplier.
  bool TransferFlag = true;
  // The caller's listing: how many products it shows, and the ids of those selected in it.
  int ListedProducts = 0;
  QList<int> SelectedProducts;
  // Links added by the last "OK".
  int Added = 0;

  // Always closes with OK; in transfer mode first asks and links the selected products to the chosen
  // supplier, those linked already left as they are.
  void OKButtonClick();

protected:
  void FormShow() override;
};
