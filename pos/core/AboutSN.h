#pragma once
// The program's About box: product and version, the store database's version and path, this computer's
// name and address.

#include "platform/Form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TAboutSNForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAboutSNForm(QWidget* owner = nullptr);

  QLabel* ProductName;  // product name and version
  QLabel* DBVersion;    // "Data base Version" value
  QLabel* PCName;       // "PC: <name> IP: <address>"
  QLabel* SmartInvoice; // "Smart Invoice Version: 4.2.39"
  QPlainTextEdit* Memo1;  // the database path
  QLabel* Image1;
  QPushButton* OKButton;

protected:
  void FormShow() override;
};
