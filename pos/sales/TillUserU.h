#pragma once
// "Set user and T-Number": the T-number (table number) of a new till-mode sale and the user who serves it.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Form.h"

class TfrmTillUser : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmTillUser(QWidget* owner = nullptr);

  QLineEdit* edtTNumber;
  QComboBox* cbUser;  // user names, each item's data its USERID
  QLineEdit* edtPassword;
  QPushButton* btnOk;
  QPushButton* btnExit;

  int fTillUser = -1;
  QString fTillTNumber;
  bool ClickedOK = false;
  // A password is required; the opener sets it from its settings.
  bool PasswordCheck = true;

  int GetUserID() const { return fTillUser; }
  QString GetTNumber() const { return fTillTNumber; }
  // Selects the user in the list; no selection when the user is not listed.
  void SelectUser(int pUserID);

  // Confirms unless the T-number is already open or the password does not match the chosen user.
  void btnOkClick();

protected:
  void FormShow() override;

private:
  void LoadUsers();
};
