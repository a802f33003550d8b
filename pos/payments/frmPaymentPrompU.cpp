/*
 * Builds the prompt in code and reports the choice through its modal result. Continue and the
 * Enter key both go through Ok_ButtonClickClick, which accepts only a filled-in key, while Exit
 * cancels without any check. The entered values stay in the public widgets, where the caller can
 * read them after mrOk.
 */
#include "pos/payments/frmPaymentPrompU.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/sales/TouchKeyboard.h"

TfrmPaymentPrompt::TfrmPaymentPrompt(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmPaymentPrompt");
  setWindowTitle("Please Enter....");
  SetPosition(poScreenCenter);
  QFont big = font();
  // The whole form is scaled for touch use: a 10 point font becomes 13 point, and the children
  // made below inherit it.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  setFont(big);
  auto* root = new QVBoxLayout(this);

  auto* head = new QHBoxLayout;
  pnInfo = new QLabel("Payment - EFT", this);
  QFont title = big;
  title.setBold(true);
  pnInfo->setFont(title);
  auto* busy = new QProgressBar(this);
  // A range of 0 to 0 makes Qt show a moving busy bar without a percentage.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumWidth(120);
  Image1 = new QLabel(this);
  Image1->setPixmap(QIcon::fromTheme("network-wired").pixmap(32, 32));
  Image1->setToolTip("Click here to network");
  head->addWidget(pnInfo, 1);
  head->addWidget(busy);
  head->addWidget(Image1);
  root->addLayout(head);

  auto* grid = new QGridLayout;
  Label2 = new QLabel("Payment Option", this);
  cbPaymentOption = new QComboBox(this);
  cbPaymentOption->setObjectName("cbPaymentOption");
  cbPaymentOption->addItems({"Card", "Cash", "USSD", "QR", "Paycode"});
  // "Card" is what the caller gets if the user never touches the list.
  cbPaymentOption->setCurrentIndex(0);
  cbPaymentOption->setMinimumHeight(40);
  Label1 = new QLabel("User Payment Key", this);
  edtUserKey = new QLineEdit(this);
  edtUserKey->setObjectName("edtUserKey");
  edtUserKey->setEchoMode(QLineEdit::Password);
  edtUserKey->setMinimumHeight(40);
  // The filter sees a key press before the line edit does, which eventFilter needs to catch Enter.
  edtUserKey->installEventFilter(this);
  grid->addWidget(Label2, 0, 0);
  grid->addWidget(cbPaymentOption, 0, 1);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(edtUserKey, 1, 1);
  grid->setColumnStretch(1, 1);
  root->addLayout(grid);

  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->SetKeyboardType("NumPad");
  root->addWidget(TouchKeyboard1, 0, Qt::AlignHCenter);

  auto* buttons = new QHBoxLayout;
  Ok_ButtonClick = new TAdvGlowButton("Continue", this);
  AdvGlowButton9 = new TAdvGlowButton("Exit", this);
  for (TAdvGlowButton* b : {Ok_ButtonClick, AdvGlowButton9}) b->setMinimumSize(140, 50);
  buttons->addStretch(1);
  buttons->addWidget(Ok_ButtonClick);
  buttons->addWidget(AdvGlowButton9);
  root->addLayout(buttons);

  connect(AdvGlowButton9, &QPushButton::clicked, this, [this] { AdvGlowButton9Click(); });
  connect(Ok_ButtonClick, &QPushButton::clicked, this, [this] { Ok_ButtonClickClick(); });
  SetCancelButton(AdvGlowButton9);
  edtUserKey->setFocus();
}

void TfrmPaymentPrompt::AdvGlowButton9Click() {
  SetModalResult(platform::mrCancel);
  close();
}

void TfrmPaymentPrompt::Ok_ButtonClickClick() {
  // Only the check is trimmed: a key of nothing but spaces is refused and the form stays open, but
  // an accepted key keeps any spaces around it in the field.
  if (edtUserKey->text().trimmed().isEmpty()) {
    platform::ShowMessage("Enter user key");
    return;
  }
  SetModalResult(platform::mrOk);
  close();
}

bool TfrmPaymentPrompt::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtUserKey && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Ok_ButtonClickClick();
      // Returning true consumes the key, so neither the line edit nor its parents act on it a
      // second time.
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}
