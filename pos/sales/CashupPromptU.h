#pragma once
// "Please select an option": the till home menu's chooser for closing the shift ("cashup": the cash-up
// screen or a blind cash-up) and for money out and in ("payouts": a pay-out, or loading gift or loyalty
// cards and taking payment for them).

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"

class TAdvGlowButton;
class TCashForm;
class TSelectForm;

// One card the card form loaded: its type, number and amount in cents.
struct RCardLoad {
  QString CardType;
  QString Card_number;
  QString Redeem_Amount;
};

// What the payment form gave back for one card load.
struct RCardLoadPayment {
  bool LoyaltyLoadSuccess = false;
  platform::Currency TotalSale;
  QString TenderList;
};

class TfrmCashupPrompt : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmCashupPrompt(QWidget* owner = nullptr);

  QString gFormType = QStringLiteral("cashup");  // "cashup" or "payouts"
  int fCashDrawer = 0;
  QPointer<TSelectForm> HomeMenu;

  TAdvGlowButton* AdvGlowButton1;  // first command
  TAdvGlowButton* AdvGlowButton2;  // second command
  TAdvGlowButton* AdvGlowButton3;  // "Exit"

  // The two command captions of gFormType.
  void ShowCaptions();
  void AdvGlowButton1Click();
  void AdvGlowButton2Click();
  void AdvGlowButton3Click();
  // Pays one card load described by `T` while the sales screen carries card loads.
  void PayCardLoad(const QString& T);

  // The payment-type key of a card load by its tender list.
  static int PaymentTypeOf(const QString& tenderList);

  // The card form in load mode, modal; the cards it loaded. Empty: not available in this version.
  static std::function<QList<RCardLoad>(TfrmCashupPrompt&)> ShowLoyaltyTender;
  // The payment form for one card load with its detail memo, modal.
  static std::function<RCardLoadPayment(TCashForm&, const QStringList& detailMemo)> ShowTenderForm;

protected:
  void FormShow() override;

private:
  void OpenCashupScreen();
  void BlindCashup();
  void LoadGiftCard();
};

// Makes the till home menu's "Cashup" and "Payout or Gift Card Load" open this chooser.
void InstallCashupPrompt();
