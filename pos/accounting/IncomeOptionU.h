#pragma once
// "Options...": the first month of the financial year for the profit and loss statement.

#include <QtWidgets/QComboBox>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TIncomeOptionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TIncomeOptionForm(QWidget* owner = nullptr);
  QComboBox* MonthComboBox;
  TAdvGlowButton *BitBtn1, *BitBtn2;  // "&OK", "&Cancel"
  // Stores the chosen month (1-12) and closes with OK.
  void BitBtn1Click();

protected:
  void FormShow() override;
};
