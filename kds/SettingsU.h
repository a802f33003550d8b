#pragma once
// "Setttings" of the kitchen display: font and width of the order blocks, the three displays completed
// orders go on to (each with a Test that sends the sample order), this display's port, the tills it takes
// orders from, and File Cleanup.

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Form.h"

namespace kds {

class TfrmMain;

class TfrmSettings : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmSettings(TfrmMain* main);

  QLineEdit *edtFont, *edtOrderWidth, *edt_IP, *edtPort, *Edit1, *Edit2, *Edit3, *Edit4, *edtThisPort;
  // The tills this display takes orders from besides this PC, addresses separated by commas.
  QLineEdit* edtAcceptFrom;
  QLabel* lbIP;
  QPushButton *OkButton, *CleanupButton, *KeyboardButton;
  QPushButton* TestButtons[3];
  bool f_KDS_Orders_Thread_Running = false;

  void OkClick();
  void SendTestOrder(int pRow);
  void FileCleanupClick();
  // This computer's address as text; empty when it has none but the loopback.
  static QString GetLocalIPAddress();

protected:
  void FormShow() override;

private:
  QLineEdit* Address(int row) const;
  QLineEdit* PortEdit(int row) const;
  TfrmMain* fMain;
  QLineEdit* fLastEdit = nullptr;
};

}  // namespace kds
