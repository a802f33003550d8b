#pragma once
// "Description": how the profit and loss statement is worked out, as a fixed read-only text.

#include <QtWidgets/QPlainTextEdit>

#include "platform/Form.h"

class TIncomeDForm : public platform::Form {
  Q_OBJECT
public:
  explicit TIncomeDForm(QWidget* owner = nullptr);
  QPlainTextEdit* Memo1;
};
