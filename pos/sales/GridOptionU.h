#pragma once
// The choices for a line of the scan grid: discount it, remove it, print, or close.

#include "platform/Form.h"

class TAdvGlowButton;
class TCashForm;

class TGridOptionsForm : public platform::Form {
  Q_OBJECT
public:
  explicit TGridOptionsForm(QWidget* owner = nullptr);

  TAdvGlowButton* DiscountButton;  // "Discount Product "F11""
  TAdvGlowButton* RemoveButton;    // "Remove Product "Del""
  TAdvGlowButton* PrintButton;     // "Print... "8""
  TAdvGlowButton* CloseButton;     // "CLOSE "Esc""

  enum class TChoice { None, Discount, Remove, Print };
  TChoice Choice = TChoice::None;

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Choose(TChoice choice);
};

// Shows the options modally and runs the chosen command on the sales screen once they are closed.
void ShowGridOptions(TCashForm& form);
