/*
 * Builds the chooser's buttons and turns the one pressed into two results: a flag on the form and
 * the client-payment mode in the owner's SaleState. A visible button's handler checks the right
 * where one is needed, stores the mode, then raises the flag through Choose, directly or by
 * clicking a hidden button. Choose closes the form with mrOk for cancelling too, so a caller tells
 * the outcomes apart by the flags and the mode.
 */
#include "pos/tender/TenderOptionU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"

TTenderOptionForm::TTenderOptionForm(TCashForm* owner) : platform::Form(owner), fCash(owner) {
  setObjectName(QStringLiteral("TenderOptionForm"));
  setWindowTitle(QStringLiteral("ESC to close"));
  SetPosition(poOwnerFormCenter);
  auto* grid = new QGridLayout(this);
  const auto button = [this](const QString& caption, const QString& image) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setMinimumSize(170, 90);
    if (MainForm && !image.isEmpty()) MainForm->Set_BtnImage(b, image, false);
    return b;
  };
  CashButton = button(QStringLiteral("Cash Sale"), QStringLiteral("QLT_IMG_97"));
  ClientButton = button(QStringLiteral("Client"), QStringLiteral("QLT_IMG_98"));
  RefundButton = button(QStringLiteral("Refund Payment"), QStringLiteral("QLT_IMG_99"));
  ReceiveButton = button(QStringLiteral("Receive Payment"), QString());
  ExitButton = button(QStringLiteral("Exit"), QStringLiteral("GLB_IMG_EXIT"));
  grid->addWidget(CashButton, 0, 0);
  grid->addWidget(ClientButton, 0, 1);
  grid->addWidget(RefundButton, 1, 0);
  grid->addWidget(ReceiveButton, 1, 1);
  grid->addWidget(ExitButton, 2, 0, 1, 2);
  HiddenCash = new TAdvGlowButton(QStringLiteral("  Cash"), this);
  HiddenClient = new TAdvGlowButton(QStringLiteral("  Client"), this);
  HiddenCancel = new TAdvGlowButton(QStringLiteral("cancel"), this);
  // Hidden but still enabled, so click() from the handlers below reaches the slots connected here.
  for (TAdvGlowButton* b : {HiddenCash, HiddenClient, HiddenCancel}) b->setVisible(false);

  connect(CashButton, &QAbstractButton::clicked, this, &TTenderOptionForm::CashButtonClick);
  connect(ClientButton, &QAbstractButton::clicked, this, &TTenderOptionForm::ClientButtonClick);
  connect(RefundButton, &QAbstractButton::clicked, this, &TTenderOptionForm::RefundButtonClick);
  connect(ReceiveButton, &QAbstractButton::clicked, this, &TTenderOptionForm::ReceiveButtonClick);
  connect(ExitButton, &QAbstractButton::clicked, this, &TTenderOptionForm::ExitButtonClick);
  connect(HiddenCash, &QAbstractButton::clicked, this, [this] { Choose(CashFlag); });
  connect(HiddenClient, &QAbstractButton::clicked, this, [this] { Choose(ClientFlag); });
  connect(HiddenCancel, &QAbstractButton::clicked, this, [this] { Choose(CancelFlag); });
}

// Clears the last choice when the form is shown, since Choose only raises a flag.
void TTenderOptionForm::FormShow() { CashFlag = ClientFlag = CancelFlag = false; }

void TTenderOptionForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape takes the Exit route, so the mode returns to 0 and CancelFlag is raised before the
    // form closes.
    ExitButtonClick();
    return;
  }
  Form::keyPressEvent(event);
}

void TTenderOptionForm::SetMode(int mode) {
  if (fCash) fCash->SaleState.Process_ClientPayment = mode;
}

bool TTenderOptionForm::Allowed(int right) const {
  return !MainForm || MainForm->CheckAccess(right, MainForm->The_UserID, true);
}

void TTenderOptionForm::Choose(bool& flag) {
  flag = true;
  SetModalResult(platform::mrOk);
  close();
}

void TTenderOptionForm::CashButtonClick() {
  SetMode(0);
  HiddenCash->click();
}

void TTenderOptionForm::ClientButtonClick() {
  // A refusal returns before the mode or a flag changes and leaves the form open.
  if (!Allowed(77)) return;
  SetMode(0);
  HiddenClient->click();
}

void TTenderOptionForm::RefundButtonClick() {
  if (!Allowed(62)) return;
  // Refund shares ClientFlag with Client and Receive; the mode separates them: 2 here, 1 for
  // Receive, 0 for Client.
  SetMode(2);
  Choose(ClientFlag);
}

void TTenderOptionForm::ReceiveButtonClick() {
  if (!Allowed(62)) return;
  SetMode(1);
  Choose(ClientFlag);
}

void TTenderOptionForm::ExitButtonClick() {
  SetMode(0);
  HiddenCancel->click();
}
