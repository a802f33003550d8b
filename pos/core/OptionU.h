#pragma once
// The calculator's options: the VAT rate, the name on the VAT keys, the decimals, and whether the program
// starts when the user logs on.

#include "platform/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TCalculator;

class TOptionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TOptionForm(TCalculator* owner);

  QLineEdit* VatEdit;   // "VAT\TAX" in %
  QLineEdit* NameEdit;  // "VAT\TAX Button Name"
  QLineEdit* DesEdit;   // "Decimal points"
  QCheckBox* CheckBox1; // "Start up with windows"
  QPushButton* OKButton;
  QPushButton* CloseButton;

  void OKButtonClick();
  // The name line takes at most 3 characters.
  void NameEditChange();

  // The value name of the log-on entry.
  static constexpr const char* kRunName = "CR\\Calc";

protected:
  void FormShow() override;

private:
  TCalculator* fCalc;
  QString fLastName;
};
