#include "pos/documents/FrmSendInv.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/GlobalFunctionsU.h"

QString SendInvoiceRefusal(const QString& email, const QString& sms) {
  const QString address = email.trimmed();
  if (!address.isEmpty() && IsInvalidEmail(address)) return QStringLiteral("Email address does not seem valid.");
  const QString cell = sms.trimmed();
  if (!cell.isEmpty()) {
    bool valid = false;
    if (MainForm) {
      valid = MainForm->ValidCellNumber(cell);
    } else {
      valid = true;
      for (const QChar c : cell) valid = valid && c.isDigit();
    }
    if (!valid) return QStringLiteral("Cell number does not seem valid.");
  }
  return {};
}

TfrmSendInvoice::TfrmSendInvoice(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmSendInvoice");
  setWindowTitle("Send Invoice");
  SetPosition(poOwnerFormCenter);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel("To Send Invoice please enter details below", this));
  auto* form = new QFormLayout;
  edtEmail = new QLineEdit(this);
  edtEmail->setObjectName("edtEmail");
  edtSMS = new QLineEdit(this);
  edtSMS->setObjectName("edtSMS");
  edtSMS->setEnabled(false);
  edtSMS->setReadOnly(true);
  mEmailNote = new QPlainTextEdit(this);
  mEmailNote->setObjectName("mEmailNote");
  mEmailNote->setMaximumHeight(90);
  form->addRow("Email address", edtEmail);
  form->addRow("SMS", edtSMS);
  form->addRow("Message", mEmailNote);
  v->addLayout(form);
  cbIncludeMeInMail = new QCheckBox("Include a copy of the mail to me", this);
  v->addWidget(cbIncludeMeInMail);
  v->addWidget(new QLabel("The following info will be shared with your client:", this));
  lbFrom = new QLabel(this);
  lbContact = new QLabel(this);
  v->addWidget(lbFrom);
  v->addWidget(lbContact);
  auto* buttons = new QHBoxLayout;
  AdvGlowButton2 = new TAdvGlowButton("Send", this);
  AdvGlowButton1 = new TAdvGlowButton("Exit", this);
  for (TAdvGlowButton* b : {AdvGlowButton2, AdvGlowButton1}) {
    b->setMinimumSize(110, 40);
    buttons->addWidget(b);
  }
  v->addLayout(buttons);
  SetCancelButton(AdvGlowButton1);
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
  });
  // Any way out but "Send" reads as cancelled.
  SetModalResult(platform::mrNone);
}

void TfrmSendInvoice::FormShow() {
  edtEmail->setFocus();
  QString company, mail;
  if (MainForm) {
    try {
      company = MainForm->Get_CompInfo("Company");
      mail = MainForm->Get_CompInfo("email");
    } catch (const std::exception&) {
      // The lines stay without the company's details.
    }
  }
  lbFrom->setText("From: " + company);
  lbContact->setText("Contact me: " + mail);
}

void TfrmSendInvoice::AdvGlowButton2Click() {
  const QString refusal = SendInvoiceRefusal(edtEmail->text(), edtSMS->text());
  if (!refusal.isEmpty()) {
    platform::ShowMessage(refusal);
    return;
  }
  SetModalResult(platform::mrOk);
}
