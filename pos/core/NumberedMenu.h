#pragma once
// Base of the small launcher windows of the back office: a column of numbered buttons that the digit keys
// of the number pad press too (1 to 7), and Escape closes.

#include <QtCore/QMap>
#include <functional>

#include "platform/Form.h"

class QPushButton;
class QVBoxLayout;

class TNumberedMenu : public platform::Form {
  Q_OBJECT
public:
  explicit TNumberedMenu(QWidget* owner, const QString& pCaption);

  // The button of that number; nullptr when there is none.
  QPushButton* Button(int pNumber) const { return fButtons.value(pNumber); }
  // The number-pad digit keys 1 to 7 as the Windows virtual key codes 97 to 103, and Escape (27).
  void FormKeyDown(int Key);
  bool KeyPreview() const { return fKeyPreview; }

  static constexpr const char* kExitCaption = "&EXit (Esc)";

protected:
  // A numbered button (pNumber 0: not reached by a key).
  QPushButton* AddItem(int pNumber, const QString& pCaption, std::function<void()> pAction);
  // Checks the right (prompting for another user's code); false stops the entry.
  static bool Allowed(int pRight);
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(class QKeyEvent* event) override;
  bool fKeyPreview = false;
  bool fKeyPreviewAlways = false;

private:
  QVBoxLayout* fColumn;
  QMap<int, QPushButton*> fButtons;
};
