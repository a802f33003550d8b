#pragma once
// The touch keyboard: a modal question box with an entry line and an on-screen keyboard that switches
// between a numeric pad and a full keyboard. Callers set the caption to their question, optionally a
// preset answer in gSetValue, show it modally and read Edit1.

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/sales/TouchKeyboard.h"

class TfrmKeyboard : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmKeyboard(QWidget* owner = nullptr);

  QLabel* lbInfo;
  QLineEdit* Edit1;
  TTouchKeyboard* TouchKeyboard1;
  TAdvGlowButton* AdvGlowButton1;  // "Done"
  TAdvGlowButton* AdvGlowButton2;  // "Cancel"
  TAdvGlowButton* AdvGlowButton3;  // layout toggle

  // A preset answer, shown selected so that typing replaces it; cleared when the window closes.
  QString gSetValue;

  void AdvGlowButton1Click();
  void AdvGlowButton2Click();
  void AdvGlowButton3Click();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void Finish(int result);
};

// The program's one touch keyboard (made at start-up; null until then).
extern TfrmKeyboard* frmKeyboard;
