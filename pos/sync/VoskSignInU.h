#pragma once
// The cloud account sign-in: user name, password and "Remember my user name". "Sign In" asks the cloud in
// the background while the dialog waits with a busy bar; an accepted account closes it with OK, a refused
// or unreachable one is told and the dialog stays for another try. "Cancel" closes it, dropping a check
// that is still running.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <memory>

#include "platform/Form.h"
#include "pos/sync/CloudSignIn.h"

class TfrmVoskSignIn : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmVoskSignIn(QWidget* owner = nullptr);
  ~TfrmVoskSignIn() override;

  // The cloud server, set before the dialog is shown.
  QString fIP;
  quint16 fPort = 0;
  QString fVersion;

  QLabel* Label1;
  QLineEdit* edtUserName;
  QLabel* Label2;
  QLineEdit* edtPassword;
  QCheckBox* chkRemember;
  QProgressBar* Busy;
  QPushButton* btnSignIn;
  QPushButton* btnCancel;

  void btnSignInClick();
  void btnCancelClick();
  // True while the cloud is being asked.
  bool Requesting() const { return fSignIn && fSignIn->Running(); }
  // Whether "Sign In" was tried, and how the last try ended.
  bool Attempted() const { return fAttempted; }
  const cloudsync::RSignInOutcome& Outcome() const { return fOutcome; }

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void SetBusy(bool pBusy);
  void SignInDone(const cloudsync::RSignInOutcome& pOutcome);

  std::unique_ptr<cloudsync::TCloudSignIn> fSignIn;
  bool fAttempted = false;
  cloudsync::RSignInOutcome fOutcome;
};
