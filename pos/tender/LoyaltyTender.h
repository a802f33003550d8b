#pragma once
// The gift-card and loyalty-card tender without its window: looking a card up with the cloud loyalty and
// Infinity, redeeming part of the sale from it, loading it, and creating a gift card. Its results are the
// sales screen's loyalty records (fLoyaltyBalance, fRedeemArray, fLoadArray).

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/payments/LoyaltyAPI.h"

class TCashForm;
class T_Loyalty_Infinity;

namespace tender {

// Card types the form knows.
inline constexpr const char* kGiftCard = "Gift Card";
inline constexpr const char* kVoucherCard = "Voucher";
inline constexpr const char* kDiscountVoucherCard = "Discount Voucher";
inline constexpr const char* kLoyaltyCard = "Loyalty Card";
inline constexpr const char* kCashBackCard = "Cash Back";

// A proposal for a new gift card's number: nine random digits (the first not 0) and a Luhn check digit.
// A number made from the clock would repeat every day and could be guessed.
QString NewGiftCardNumber();
// Whether a ten-digit number's last digit is its Luhn check digit.
bool GiftCardNumberValid(const QString& pNumber);

class TLoyaltyTenderModel : public QObject {
  Q_OBJECT
public:
  explicit TLoyaltyTenderModel(TCashForm& cash, QObject* parent = nullptr);
  ~TLoyaltyTenderModel() override;

  TCashForm& Cash;

  // --- State ---
  bool fLoyaltyLoad = false;  // load mode; redeem mode when false
  platform::Currency LoyaltyAvailable;
  platform::Currency TotalDue;  // redeem mode: tendered minus the sale total (0 or less), grows with the redeem
  platform::Currency gTotalTendred;

  // --- What the form shows ---
  QString edtCardNumber, edtCardBalance, lbCardMember, LoyaltyMemo, edtTenderAmount, lbAmount;
  QStringList mTender;
  bool AmountVisible = true;  // lbAmount
  enum TFocus { fNoFocus, fCardEdit, fAmountEdit };
  TFocus Focus = fNoFocus;
  // Runs while a look-up or card creation of this form runs or waits for its provider.
  bool Busy() const;

  // Told when the shown texts changed; CloseForm closes the window (CloseRequested without one).
  std::function<void()> Changed;
  std::function<void()> CloseForm;
  bool CloseRequested = false;

  // --- Operations ---
  void New();
  // The showing steps: balance 0, amounts and memo emptied, the proposal in the amount edit.
  void Show();
  void LookUpCard();
  void InfinityGetBalance(const QString& pNumber);
  void LoyaltyBalanceDone(TLoyalty_Thread& pSender);
  void InfinityBalanceDone(T_Loyalty_Infinity& pSender);
  static QString CleanOperatorMessage(const QString& pMessage);
  // "Add": loads in load mode, redeems in redeem mode.
  void Add();
  void AddRedeem();
  void AddLoad();
  // "New...": asks for the number (a proposal offered) and creates the gift card on the cloud service.
  void NewCard();
  // An accepted "Keyboard" entry: the number goes into the card edit and is looked up.
  void KeyboardEntry(const QString& pText);

private:
  void Notify();
  void Close();
  // The amount edit read as money; a refusal message shown and nullopt when it is no usable amount.
  std::optional<platform::Currency> TypedAmount();
  // The card's balance plus `amount` within its load limit; refuses with a message when not.
  bool WithinLoadLimit(platform::Currency amount);
  // An amount with two decimals in the program's number format.
  QString Money(platform::Currency amount) const;
  void CloudRequest(const QString& pKind, const RSubmitData& pData);
  // Starts the look-ups that wait for their provider's last request to end.
  void StartWaiting();

  struct RCloudWaiting {
    QString Kind;
    RSubmitData Data;
  };
  QPointer<TLoyalty_Thread> fCloudThread;
  QPointer<T_Loyalty_Infinity> fInfinityThread;
  std::optional<RCloudWaiting> fCloudWaiting;
  std::optional<QString> fInfinityWaiting;
  QString fCloudNumber, fInfinityNumber;  // the numbers the running requests look up
  QString fLookedUp;                      // the number of the last look-up that succeeded
  QTimer fWaitTimer;
};

}  // namespace tender
