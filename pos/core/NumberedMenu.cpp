/*
 * Builds a column of buttons and leads mouse and keyboard to the same action. AddItem stores each
 * numbered button in a map; keyPressEvent translates Qt keys into Windows key codes, and
 * FormKeyDown looks the button up and clicks it, so both ways share one error handler.
 */
#include "pos/core/NumberedMenu.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"

TNumberedMenu::TNumberedMenu(QWidget* owner, const QString& pCaption) : Form(owner, Qt::Dialog) {
  setWindowTitle(pCaption);
  fColumn = new QVBoxLayout(this);
  fColumn->setSpacing(6);
  setMinimumWidth(320);
}

QPushButton* TNumberedMenu::AddItem(int pNumber, const QString& pCaption, std::function<void()> pAction) {
  auto* b = new QPushButton(pCaption, this);
  b->setMinimumHeight(40);
  QFont f = b->font();
  f.setPointSize(11);
  b->setFont(f);
  b->setStyleSheet("text-align: left; padding-left: 12px;");
  fColumn->addWidget(b);
  if (pNumber > 0) fButtons.insert(pNumber, b);
  connect(b, &QPushButton::clicked, this, [action = std::move(pAction)] {
    // A database error in a check or a screen is told, not let through the event loop.
    try {
      if (action) action();
    } catch (const std::exception& e) {
      platform::MessageDlg(QString::fromLocal8Bit(e.what()), platform::MsgType::Error, platform::mbOK);
    }
  });
  return b;
}

bool TNumberedMenu::Allowed(int pRight) { return MainForm && MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// Keys count while the window is shown; after closing, only menus that set fKeyPreviewAlways still
// take them.
void TNumberedMenu::FormShow() { fKeyPreview = true; }

void TNumberedMenu::FormClose() { fKeyPreview = fKeyPreviewAlways; }

void TNumberedMenu::FormKeyDown(int Key) {
  if (!fKeyPreview) return;
  if (Key == 27) {
    close();
    return;
  }
  if (Key >= 97 && Key <= 103) {
    // Code 97 is button 1 and 103 button 7. Numbers without a button and disabled buttons are
    // ignored.
    QPushButton* b = Button(Key - 96);
    if (b && b->isEnabled()) b->click();
  }
}

void TNumberedMenu::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    FormKeyDown(27);
    return;
  }
  // The modifier tells the number pad from the digit row, whose keys go on to the base class.
  if ((event->modifiers() & Qt::KeypadModifier) && key >= Qt::Key_1 && key <= Qt::Key_7) {
    FormKeyDown(97 + key - Qt::Key_1);
    return;
  }
  Form::keyPressEvent(event);
}
