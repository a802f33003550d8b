#pragma once
// "Product Options": the stock entries of the main menu.
#include "pos/core/NumberedMenu.h"

class TProductOptionForm : public TNumberedMenu {
  Q_OBJECT
public:
  explicit TProductOptionForm(QWidget* owner = nullptr);

protected:
  void FormShow() override;
};
