#pragma once
// "Main Menu": the numbered back-office launcher behind the home screen's "1. Main menu".
#include "pos/core/NumberedMenu.h"

class TSetupOptionForm : public TNumberedMenu {
  Q_OBJECT
public:
  explicit TSetupOptionForm(QWidget* owner = nullptr);
};
