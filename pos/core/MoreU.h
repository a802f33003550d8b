#pragma once
// "More...": program options, the sales screen, the label designer and the saved reports.
#include "pos/core/NumberedMenu.h"

class TMoreForm : public TNumberedMenu {
  Q_OBJECT
public:
  explicit TMoreForm(QWidget* owner = nullptr);
};
