#pragma once
// "Help with Keys": the sales screen's keyboard shortcuts, one list item per line. Escape or Enter closes it.

#include <QtWidgets/QListWidget>

#include "platform/Form.h"

class TKeyHelpForm : public platform::Form {
  Q_OBJECT
public:
  explicit TKeyHelpForm(QWidget* owner = nullptr);

  QListWidget* ListBox1;

protected:
  void keyPressEvent(QKeyEvent* event) override;
};
