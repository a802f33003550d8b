#pragma once
// The calculator's About box.

#include "platform/Form.h"

class QPushButton;

class TAboutForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAboutForm(QWidget* owner = nullptr);
  QPushButton* OKButton;  // "&OK"
};
