#include "pos/sales/KeyPadU.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/RegistrySettings.h"
#include "pos/sales/TouchKeyboard.h"

QString KeyPad_FormName;
QString KeyPad_CompName;
TKeyPadF* KeyPadF = nullptr;

void CloseKeyPad() {
  if (KeyPadF && KeyPadF->isVisible()) KeyPadF->close();
}

TKeyPadF::TKeyPadF(QWidget* owner) : Form(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName("KeyPadF");
  setWindowTitle("Key pad");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(4);
  auto addKey = [&](const QString& caption, int row, int col, int colSpan = 1) {
    auto* key = new QPushButton(caption, this);
    key->setObjectName(caption == "," ? QStringLiteral("KeyComma") : "Key" + caption);
    key->setMinimumSize(TTouchKeyboard::kKeySize * colSpan, TTouchKeyboard::kKeySize);
    QFont font = key->font();
    font.setPointSize(18);
    key->setFont(font);
    connect(key, &QPushButton::clicked, this, [this, caption] { KeyClick(caption); });
    grid->addWidget(key, row, col, 1, colSpan);
    Keys.append(key);
    return key;
  };
  for (int digit = 0; digit <= 9; ++digit) {
    // Telephone order from 7 down to 1, then 0.
    const int row = digit == 0 ? 3 : 2 - (digit - 1) / 3, col = digit == 0 ? 0 : (digit - 1) % 3;
    addKey(QString::number(digit), row, col);
  }
  CommaKey = addKey(",", 3, 1);
  ClearKey = addKey("clear", 3, 2);
  AdvGlowButton2 = new TAdvGlowButton(this);
  AdvGlowButton2->setObjectName("AdvGlowButton2");
  AdvGlowButton2->setMinimumHeight(TTouchKeyboard::kKeySize);
  grid->addWidget(AdvGlowButton2, 4, 0, 1, 3);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TKeyPadF::AdvGlowButton2Click);
  SetCancelButton(AdvGlowButton2);
  // It opens where the user last put it (kept on the screen), not centred.
  SetPosition(poDesigned);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  if (MainForm) MainForm->Set_BtnImage(AdvGlowButton2, "QLT_IMG_70", false);
  else pictures::ShowOnButton(*AdvGlowButton2, "QLT_IMG_70");
  ApplyPosition();
}

void TKeyPadF::ApplyPosition() {
  const platform::Registry reg;
  move(RegReadInteger(reg, "KeyPad", "Left"), RegReadInteger(reg, "KeyPad", "Top"));
}

void TKeyPadF::FormShow() {
  // The one key pad serves whichever window asks: above that one, raised also when shown again.
  KeepAboveOpener();
  ApplyPosition();
  raise();
  activateWindow();
  CommaKey->setFocus();
}

void TKeyPadF::FormClose() {
  platform::Registry reg;
  reg.WriteInteger("KeyPad", "Top", pos().y());
  reg.WriteInteger("KeyPad", "Left", pos().x());
}

void TKeyPadF::AdvGlowButton2Click() { close(); }

void TKeyPadF::KeyClick(const QString& caption) {
  if (caption == "clear") TypeIntoTarget(QString());
  else if (caption == ",") TypeIntoTarget(".");  // the decimal mark typed is always a full stop
  else TypeIntoTarget(caption);
}

void TKeyPadF::TypeIntoTarget(const QString& text) {
  const QString formName = KeyPad_FormName.toUpper(), compName = KeyPad_CompName.toUpper();
  const QWidgetList windows = QApplication::topLevelWidgets();
  for (auto w = windows.crbegin(); w != windows.crend(); ++w) {
    QWidget* window = *w;
    if (!window->isVisible() || window->objectName().toUpper() != formName) continue;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
      // Entry lines of windows this one owns belong to those windows.
      if (edit->window() != window || edit->objectName().toUpper() != compName) continue;
      // Through setText, so the target's own text-changed handlers react as to typing.
      edit->setText(text.isEmpty() ? QString() : edit->text() + text);
    }
  }
}
