#pragma once
// "Transactions": the sale entries of the main menu.
#include "pos/core/NumberedMenu.h"

class TTableOptionForm : public TNumberedMenu {
  Q_OBJECT
public:
  explicit TTableOptionForm(QWidget* owner = nullptr);
};
