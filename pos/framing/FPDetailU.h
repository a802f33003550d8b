#pragma once
// "Product details": the supplier and category that products made from a framing job get, kept in the
// company row's FPSupp and FPCat.

#include "platform/Form.h"

class QPushButton;
class TDBLookupBox;

class TFPDetailForm : public platform::Form {
  Q_OBJECT
public:
  explicit TFPDetailForm(QWidget* owner = nullptr);

  TDBLookupBox* CompNameBox;
  TDBLookupBox* CatDBComboBox;
  QPushButton* OKB;
  QPushButton* CancelB;

  void OKBClick();

protected:
  void FormShow() override;
};
