#pragma once
// "Log In": the warehouse app's cloud account form. Signs in, registers an account, has the activation or
// a one-time PIN sent, resets the password with the PIN and has a forgotten user name sent; each is one
// request of the cloud link, acted on by its reply code once the request has ended.

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

#include "platform/Form.h"

class TManageConnection;
class TLoadThread;

namespace warehouse {

// The pseudo-account and OTP passwords the cloud expects, from the app's settings.ini ([Cloud]
// "AccountPassword" and "OTPPassword"); the defaults are the values the cloud service ships with.
QString PseudoAccountPassword(const QString& pSettingsFile);
QString OTPAccountPassword(const QString& pSettingsFile);

class TfrmRegister : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmRegister(QWidget* parent = nullptr);
  ~TfrmRegister() override;

  QPointer<TLoadThread> fThreadServer;
  QPointer<TManageConnection> fQueltoConnection;
  QString fQueltoProduct, fWindowsConn, fWindowsConn_Port, f_VoskConn, f_VoskConn_Port;
  // Never shown or logged.
  QString fPseudoPassword, fOTPPassword;

  QStackedWidget* TabControl1;
  QWidget *TabItem1, *TabItem2, *TabItem3, *TabItem4;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13;
  QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;
  // Links.
  QPushButton *Label1, *Label2, *Label3, *Label4, *Label6;
  QPushButton* SpeedButton2;
  QProgressBar* AniIndicator1;

  // A request is out.
  bool Requesting() const { return AniIndicator1->isVisibleTo(this); }

  void Button3Click();  // "Sign In"
  void Button2Click();  // "Register"
  void Label1Click();   // "Resend Activation?"
  void Button1Click();  // "Send OTP"
  void Button4Click();  // "Reset Password"
  void Button5Click();  // "Send User name"
  void Label3Click();
  void Label2Click();
  void Label6Click();
  void SpeedButton2Click();

  // A session aimed at the form's cloud address, or none when one is already out.
  TManageConnection* NewAccountConnection();
  void StartSignInRequest();
  void SignInRequestDone(TLoadThread* pThread);

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FormCreate();
  // Fills the session's user, password and request type.
  TManageConnection* Request(const QString& pUser, const QString& pPassword, int pType, bool pSignOutFirst);
};

}  // namespace warehouse
