#pragma once
// "Changes will apply to....": which price a mass price change of the inventory applies to. The caller
// preselects an entry, shows the dialog and takes the chosen index only when it closed with OK.

#include <QtCore/QString>

#include "platform/Form.h"

class QComboBox;
class QPushButton;

class TRetailForm : public platform::Form {
  Q_OBJECT
public:
  explicit TRetailForm(QWidget* owner = nullptr);

  QComboBox* ComboBox1;
  QPushButton* OKButton;
  QPushButton* CancelButton;

  // The price column of entry pIndex ("RetailPrice", "WholeSale", "Other", "OTHER2", "SPECIALPRICE");
  // empty for no entry.
  static QString PriceColumn(int pIndex);

protected:
  void FormShow() override;
};
