#pragma once
// "Select Option": where the order of a new sale goes (sit in, take out, drive through, delivery or one of
// eight areas). The choice is the sales screen's TakeOut; leaving without one keeps "Sit In".

#include "platform/Form.h"

class TAdvGlowButton;
class TCashForm;

class TfrmTakeOutLocation : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmTakeOutLocation(TCashForm& cash, QWidget* owner = nullptr);

  // The twelve options in their grid order, then "Exit".
  QList<TAdvGlowButton*> OptionButtons;
  TAdvGlowButton* ExitButton = nullptr;

  void FormCreate();
  void OptionClick(const QString& option);
  void ExitClick();

private:
  TCashForm& fCash;
};

// Asks the choice for the sale on the sales screen.
void InstallTakeOutLocation();
