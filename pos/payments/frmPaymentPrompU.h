#pragma once
// Asks for the payment option and the customer's user payment key before an Interswitch purchase.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Form.h"

class TAdvGlowButton;
class TTouchKeyboard;

class TfrmPaymentPrompt : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmPaymentPrompt(QWidget* owner = nullptr);

  QLabel* pnInfo;
  QLabel* Label2;
  QComboBox* cbPaymentOption;  // "Card", "Cash", "USSD", "QR", "Paycode"
  QLabel* Label1;
  QLineEdit* edtUserKey;  // masked
  TTouchKeyboard* TouchKeyboard1;
  TAdvGlowButton* AdvGlowButton9;  // "Exit"
  TAdvGlowButton* Ok_ButtonClick;  // "Continue"
  QLabel* Image1;

  void AdvGlowButton9Click();
  void Ok_ButtonClickClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
