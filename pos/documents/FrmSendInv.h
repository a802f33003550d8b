#pragma once
// "Send Invoice": the address an invoice PDF goes to, an optional message and a copy to the sender. It
// only collects and checks; the caller presets the client's address and reads the answers after OK.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TfrmSendInvoice : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmSendInvoice(QWidget* owner = nullptr);

  QLineEdit* edtEmail;
  QLineEdit* edtSMS;  // disabled: stays empty in normal use
  QPlainTextEdit* mEmailNote;
  QCheckBox* cbIncludeMeInMail;
  QLabel* lbFrom;
  QLabel* lbContact;
  TAdvGlowButton* AdvGlowButton2;  // "Send"
  TAdvGlowButton* AdvGlowButton1;  // "Exit"

  void AdvGlowButton2Click();

protected:
  void FormShow() override;
};

// The dialog's checks, without the window: the refusal text, or empty when the answers may be sent.
QString SendInvoiceRefusal(const QString& email, const QString& sms);
