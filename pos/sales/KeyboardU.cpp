#include "pos/sales/KeyboardU.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TfrmKeyboard* frmKeyboard = nullptr;

TfrmKeyboard::TfrmKeyboard(QWidget* owner) : Form(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("frmKeyboard");
  setWindowTitle("Enter");
  lbInfo = new QLabel(this);
  lbInfo->setObjectName("lbInfo");
  lbInfo->setWordWrap(true);
  QFont big = font();
  big.setPointSize(16);
  lbInfo->setFont(big);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit1->setFont(big);
  Edit1->setMinimumHeight(48);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName("TouchKeyboard1");
  auto button = [&](const char* name, const char* caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setFont(big);
    b->setMinimumSize(140, TTouchKeyboard::kKeySize);
    return b;
  };
  AdvGlowButton1 = button("AdvGlowButton1", "Done");
  AdvGlowButton2 = button("AdvGlowButton2", "Cancel");
  AdvGlowButton3 = button("AdvGlowButton3", "Keyboard");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbInfo);
  layout->addWidget(Edit1);
  layout->addWidget(TouchKeyboard1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AdvGlowButton3);
  buttons->addStretch();
  buttons->addWidget(AdvGlowButton1);
  buttons->addWidget(AdvGlowButton2);
  layout->addLayout(buttons);

  connect(AdvGlowButton1, &QPushButton::clicked, this, &TfrmKeyboard::AdvGlowButton1Click);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TfrmKeyboard::AdvGlowButton2Click);
  connect(AdvGlowButton3, &QPushButton::clicked, this, &TfrmKeyboard::AdvGlowButton3Click);
  connect(Edit1, &QLineEdit::returnPressed, this, &TfrmKeyboard::AdvGlowButton1Click);
  SetCancelButton(AdvGlowButton2);
  // The layout keys must not take the focus from the answer.
  for (QPushButton* b : {static_cast<QPushButton*>(AdvGlowButton1), static_cast<QPushButton*>(AdvGlowButton2),
                         static_cast<QPushButton*>(AdvGlowButton3)})
    b->setFocusPolicy(Qt::NoFocus);
}

void TfrmKeyboard::FormShow() {
  if (!gSetValue.isEmpty()) {
    Edit1->setText(gSetValue);
    Edit1->selectAll();
  } else {
    Edit1->clear();
  }
  lbInfo->setText(windowTitle());
  Edit1->setFocus();
  adjustSize();
}

void TfrmKeyboard::FormClose() { gSetValue.clear(); }

void TfrmKeyboard::Finish(int result) {
  // Cleared here too: a modal result set outside a running loop does not pass through FormClose.
  gSetValue.clear();
  SetModalResult(result);
}

void TfrmKeyboard::AdvGlowButton1Click() { Finish(platform::mrOk); }

void TfrmKeyboard::AdvGlowButton2Click() { Finish(platform::mrCancel); }

void TfrmKeyboard::AdvGlowButton3Click() {
  if (TouchKeyboard1->KeyboardType() != "Standard") {
    TouchKeyboard1->SetKeyboardType("Standard");
    AdvGlowButton3->setText("Keypad");
  } else {
    TouchKeyboard1->SetKeyboardType("NumPad");
    AdvGlowButton3->setText("Keyboard");
  }
  adjustSize();
  if (isVisible()) Place();
}
