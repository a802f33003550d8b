#pragma once
// "Info": the log of a mass price update, one line per product left unchanged; "save to file" writes it
// as a text file. The caller clears and fills the memo, shows the dialog and frees it.

#include "platform/Form.h"

class QPlainTextEdit;
class QPushButton;

class TInfo2Form : public platform::Form {
  Q_OBJECT
public:
  explicit TInfo2Form(QWidget* owner = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* SaveButton;  // "save to file"

  // Asks for a file name and writes the memo's lines to it, replacing it; false when cancelled or not
  // written (said).
  bool SaveButtonClick();
};
