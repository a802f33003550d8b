#pragma once
// "Key pad": a floating window of digit keys that types into an entry line of another window, named by
// KeyPad_FormName and KeyPad_CompName. It opens where the user last put it.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class QPushButton;

// Where the key pad types: the `objectName` of the target window and of the entry line on it, compared
// without case. Screens that want the key pad set both when they show or when an entry line gets the focus.
// These are the main form's fields; they live here until TMainForm holds them.
extern QString KeyPad_FormName;
extern QString KeyPad_CompName;

class TKeyPadF : public platform::Form {
  Q_OBJECT
public:
  explicit TKeyPadF(QWidget* owner = nullptr);

  // Keys "0" to "9", "," and "clear", in that order.
  QList<QPushButton*> Keys;
  QPushButton* CommaKey = nullptr;
  QPushButton* ClearKey = nullptr;
  TAdvGlowButton* AdvGlowButton2;  // close

  // Types `text` into every matching entry line of every matching open window; an empty text empties it.
  static void TypeIntoTarget(const QString& text);
  // The key with caption `caption` was pressed: digits type themselves, "," types ".", "clear" empties.
  void KeyClick(const QString& caption);
  void AdvGlowButton2Click();

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void ApplyPosition();
};

// The program's one key pad (made at start-up; null until then).
extern TKeyPadF* KeyPadF;
// Closes the key pad when it is open (windows that used it call this when they close).
void CloseKeyPad();
