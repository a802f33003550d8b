#pragma once
// The cloud service's loyalty API: one HTTPS POST of a JSON document per request, in a worker thread of
// its own, and the whole-cents texts in which every amount travels to and from it.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "platform/Currency.h"
#include "pos/payments/LoyaltyAuth.h"


// One request's data; amounts are whole cents as text.
struct RSubmitData {
  QString Card_number;
  QString CardType;  // not sent
  QString Tran_GUID;
  QString Reversal;
  QString Redeem_Amount;
  QString Gift;
  QString Voucher;
  QString Discount;
  QString Points;
  QString Change;
  QString Ref_1, Ref_2, Ref_3;
};
using TLoyaltyRedeem = QList<RSubmitData>;

// A balance reply as the till keeps it.
struct RLoyaltyBalance {
  QString requestOverride, overrideReason, giftLoadThreshold, bankYourChangeThreshold, securityToken, sourceId,
      status, card_Type, cardNumber, cardUID, tranGUID, memberName, birthDate, giftCard, points, changeBanked,
      discountVoucher, voucher, availableBalance, availableBefore, merchantId, printMsg, operatorDisplay,
      customerDisplay;
};

// A redeem or load reply.
struct RLoyaltyRedeem {
  QString reversal, securityToken, sourceId, status, card_Number, cardType, Tran_GUID, giftCard_bal, points_bal,
      changeBanked_bal, discountVoucher_bal, voucher_bal, availableBalance, availableBefore, merchantId, cardUID;
};

// 2.50 as "250": two fixed decimals with the separator taken out, whatever the locale; -2.5 gives "-250".
QString AmountToCentsText(platform::Currency pAmount);
// "250" as 2.50; a blank text, or one that is not whole cents (letters, a sign), gives 0.
platform::Currency CentsTextToAmount(const QString& pText);

namespace loyaltyapi {

// Where the API lives: "URL" of section "Loyalty" in files/settings.ini, without a trailing "/".
QString BaseUrl();
inline constexpr const char* kDefaultBaseUrl = "https://vosk.quelto.com/quelto/rest/VoskAPI";

// The request of a kind (any letter case): its name in the body and its path; false for an unknown kind.
bool RequestOf(const QString& pKind, QString& pName, QString& pPath);
// The JSON body of a request, its keys in the order the service reads them; empty for an unknown kind.
QByteArray Body(const QString& pKind, const RSubmitData& pData, const RLoyaltyAuth& pAuth);

}  // namespace loyaltyapi

// One request to the loyalty API. Made on the UI thread, it runs the exchange in its own thread once
// started and frees itself after its termination handler has run on the UI thread.
class TLoyalty_Thread : public QThread {
  Q_OBJECT
public:
  TLoyalty_Thread(const QString& pRequest, const RSubmitData& pSendData, const RLoyaltyAuth& pLoyaltyAuth);
  ~TLoyalty_Thread() override;

  // Makes the thread with its handler attached and starts it.
  static TLoyalty_Thread* Start(const QString& pRequest, const RSubmitData& pSendData,
                                const RLoyaltyAuth& pLoyaltyAuth, std::function<void(TLoyalty_Thread&)> pOnTerminate);

  // Runs on the UI thread when the exchange has ended; the thread is freed afterwards.
  std::function<void(TLoyalty_Thread&)> OnTerminate;

  // The error text ("Server Error: ..."), empty when an answer arrived.
  QString GetMessage() const { return fMessage; }
  // The answer's body, empty when the exchange failed.
  QString GetResponse() const { return fResponse; }

  QString fRequest;
  QString fcallType;  // the kind exactly as the creator passed it
  RSubmitData fSendData;
  QString fLiveURL;
  QString fCaFile;

protected:
  void run() override;

private:
  RLoyaltyAuth fLoyaltyAuth;
  QString fResponse;
  QString fMessage;
};
