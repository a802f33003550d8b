#pragma once
// The tender option chooser: how PAY settles a sale when neither the till's settings nor the sale decide
// it: a cash sale, a client sale, or a client payment received or refunded. The PAY handler reads the
// flags after it closes.

#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TCashForm;

class TTenderOptionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTenderOptionForm(TCashForm* owner);

  bool CashFlag = false;
  bool ClientFlag = false;
  bool CancelFlag = false;

  TAdvGlowButton* CashButton;     // "Cash Sale"
  TAdvGlowButton* ClientButton;   // "Client"
  TAdvGlowButton* RefundButton;   // "Refund Payment"
  TAdvGlowButton* ReceiveButton;  // "Receive Payment"
  TAdvGlowButton* ExitButton;     // "Exit"
  TAdvGlowButton* HiddenCash;     // "  Cash"
  TAdvGlowButton* HiddenClient;   // "  Client"
  TAdvGlowButton* HiddenCancel;   // "cancel"

  void CashButtonClick();
  void ClientButtonClick();
  void RefundButtonClick();
  void ReceiveButtonClick();
  void ExitButtonClick();

protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The client-payment mode of the sales screen: 0 none, 1 receive, 2 refund.
  void SetMode(int mode);
  // The right for a guarded choice; another user may authorise it.
  bool Allowed(int right) const;
  void Choose(bool& flag);
  TCashForm* fCash;
};
