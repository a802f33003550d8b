#include "pos/tender/LoyaltyTender.h"

#include <QtCore/QRandomGenerator>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/payments/Loyalty_InfinityU.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/GlobalFunctionsU.h"

using platform::Currency;

namespace tender {

namespace {

// A money text of the services; 0 when blank or no amount.
Currency AmountOr0(const QString& text) {
  try {
    return loyaltylog::AmountOfText(text);
  } catch (const std::exception&) {
    return Currency();
  }
}

bool Loadable(const QString& type) {
  return type == QLatin1String(kGiftCard) || type == QLatin1String(kVoucherCard) ||
         type == QLatin1String(kCashBackCard);
}

// The submit field that carries the amount of a card type; nullptr for a type that has none.
QString* AmountField(RSubmitData& d, const QString& type, bool redeem) {
  if (type == QLatin1String(kGiftCard)) return &d.Gift;
  if (type == QLatin1String(kVoucherCard)) return &d.Voucher;
  if (type == QLatin1String(kCashBackCard)) return &d.Change;
  if (!redeem) return nullptr;
  if (type == QLatin1String(kDiscountVoucherCard)) return &d.Discount;
  if (type == QLatin1String(kLoyaltyCard)) return &d.Points;
  return nullptr;
}

void Info(const QString& text) { platform::ShowMessage(text); }

}  // namespace

QString NewGiftCardNumber() {
  QRandomGenerator* random = QRandomGenerator::system();
  QString digits = QString::number(random->bounded(1, 10));
  for (int i = 0; i < 8; ++i) digits += QString::number(random->bounded(10));
  return digits + QString::number(LuhnDigit(digits));
}

bool GiftCardNumberValid(const QString& pNumber) {
  if (pNumber.size() != 10) return false;
  for (QChar c : pNumber)
    if (!c.isDigit()) return false;
  return LuhnDigit(pNumber.left(9)) == pNumber.at(9).digitValue();
}

TLoyaltyTenderModel::TLoyaltyTenderModel(TCashForm& cash, QObject* parent) : QObject(parent), Cash(cash) {
  fWaitTimer.setInterval(50);
  connect(&fWaitTimer, &QTimer::timeout, this, [this] { StartWaiting(); });
  New();
}

// A request still running then reports to nobody: its handler holds only a guarded pointer to the model,
// and an Infinity one still clears the busy flag when it ends.
TLoyaltyTenderModel::~TLoyaltyTenderModel() = default;

bool TLoyaltyTenderModel::Busy() const {
  return fCloudThread || fInfinityThread || fCloudWaiting || fInfinityWaiting;
}

void TLoyaltyTenderModel::Notify() {
  if (Changed) Changed();
}

void TLoyaltyTenderModel::Close() {
  Notify();
  if (CloseForm) CloseForm();
  else CloseRequested = true;
}

QString TLoyaltyTenderModel::Money(Currency amount) const {
  QString text = amount.Format(2);
  if (Cash.DecimalSeparator == QLatin1Char(',')) text.replace(QLatin1Char('.'), QLatin1Char(','));
  return text;
}

void TLoyaltyTenderModel::New() {
  TotalDue = gTotalTendred = Currency();
  mTender.clear();
  Notify();
}

void TLoyaltyTenderModel::Show() {
  LoyaltyAvailable = Currency();
  edtCardBalance = Money(LoyaltyAvailable) + QStringLiteral(" AVL");
  lbAmount = Money(TotalDue);
  edtTenderAmount.clear();
  LoyaltyMemo.clear();
  CloseRequested = false;
  Focus = fCardEdit;
  edtTenderAmount = Money(TotalDue < Currency() ? -TotalDue : TotalDue);
  Notify();
}

void TLoyaltyTenderModel::LookUpCard() {
  const QString number = edtCardNumber.trimmed();
  LoyaltyAvailable = Currency();
  LoyaltyMemo.clear();
  if (number.isEmpty()) {
    Notify();
    Info(QStringLiteral("Please ennter card number"));
    return;
  }
  fLookedUp.clear();
  if (MainForm && MainForm->fLoyaltyActive) {
    RSubmitData data;
    data.Card_number = number;
    CloudRequest(QStringLiteral("LoyaltyGetBalance"), data);
  }
  if (MainForm && MainForm->fInfinityActive) InfinityGetBalance(number);
  Notify();
}

void TLoyaltyTenderModel::CloudRequest(const QString& pKind, const RSubmitData& pData) {
  // One request of the provider at a time: a newer one waits for the last to end and replaces any other
  // that was waiting.
  if (fCloudThread) {
    fCloudWaiting = RCloudWaiting{pKind, pData};
    fWaitTimer.start();
    return;
  }
  fCloudNumber = pData.Card_number;
  QPointer<TLoyaltyTenderModel> self(this);
  fCloudThread = TLoyalty_Thread::Start(pKind, pData, MainForm ? MainForm->fLoyaltyAuth : RLoyaltyAuth(),
                                        [self](TLoyalty_Thread& t) {
                                          if (self) self->LoyaltyBalanceDone(t);
                                        });
}

void TLoyaltyTenderModel::InfinityGetBalance(const QString& pNumber) {
  const QString number = pNumber.trimmed();
  if (number.isEmpty() || !MainForm || !MainForm->fInfinityActive) return;
  // The main form's own Infinity requests share the busy flag: wait for them too.
  if (fInfinityThread || MainForm->gInfinityBussy) {
    fInfinityWaiting = number;
    fWaitTimer.start();
    return;
  }
  MainForm->gInfinityCard = number;
  MainForm->gInfinityBussy = true;
  R_Inf_Token_Auth auth;
  auth.SourceID = QStringLiteral("INF");
  auth.UserName = MainForm->fInfinityAuth.User;
  auth.Password = MainForm->fInfinityAuth.Password;
  auth.StoreCode = MainForm->fInfinityAuth.Store;
  auth.Merch_ID = MainForm->fInfinityAuth.Merch;
  R_Inf_Member member;
  member.card_number = number;
  member.dob = platform::Clock::Date();
  fInfinityNumber = number;
  QPointer<TLoyaltyTenderModel> self(this);
  fInfinityThread = T_Loyalty_Infinity::Start(auth, member, MainForm->theApplocation + QStringLiteral("temp/"),
                                              QStringLiteral("GetBalance"), {}, {}, [self](T_Loyalty_Infinity& t) {
                                                if (self) self->InfinityBalanceDone(t);
                                                else if (MainForm) MainForm->gInfinityBussy = false;
                                              });
  MainForm->gInfinityThread = fInfinityThread;
  Notify();
}

void TLoyaltyTenderModel::StartWaiting() {
  if (fCloudWaiting && !fCloudThread) {
    const RCloudWaiting next = *fCloudWaiting;
    fCloudWaiting.reset();
    CloudRequest(next.Kind, next.Data);
  }
  if (fInfinityWaiting && !fInfinityThread && !(MainForm && MainForm->gInfinityBussy)) {
    const QString next = *fInfinityWaiting;
    fInfinityWaiting.reset();
    InfinityGetBalance(next);
  }
  if (!fCloudWaiting && !fInfinityWaiting) fWaitTimer.stop();
  Notify();
}

void TLoyaltyTenderModel::LoyaltyBalanceDone(TLoyalty_Thread& pSender) {
  fCloudThread = nullptr;
  // A newer request waits: this reply is for a number no longer asked about.
  if (fCloudWaiting) {
    StartWaiting();
    return;
  }
  RLoyaltyBalance& b = Cash.fLoyaltyBalance;
  QString error = pSender.GetMessage();
  if (error.isEmpty() && MainForm)
    error = MainForm->LoyaltyGetBal(pSender.GetResponse(), b, Cash.opentable_ID_Var, QString());
  if (!error.isEmpty()) {
    // The last card's details must not stay behind for a number that was not found.
    b = RLoyaltyBalance();
    Notify();
    Info(error);
    return;
  }
  fLookedUp = fCloudNumber;
  LoyaltyAvailable = AmountOr0(b.availableBalance);
  edtCardBalance = Money(LoyaltyAvailable) + QStringLiteral(" AVL");
  lbCardMember = QStringLiteral("Card Member: ") + b.memberName;
  QStringList memo{QStringLiteral("Card: ") + b.card_Type};
  const std::pair<const char*, const QString*> values[] = {{"Gift Card: ", &b.giftCard},
                                                           {"Voucher: ", &b.voucher},
                                                           {"Change Banked: ", &b.changeBanked},
                                                           {"Points: ", &b.points},
                                                           {"Discount: ", &b.discountVoucher}};
  for (const auto& [label, value] : values)
    if (AmountOr0(*value) > Currency()) memo << QLatin1String(label) + *value;
  memo << QStringLiteral("Load Limt: ") + b.giftLoadThreshold << QStringLiteral("Change Limt: ") + b.bankYourChangeThreshold;
  LoyaltyMemo = memo.join(QLatin1Char('\n'));
  QString print = b.printMsg;
  Cash.pClientInfo = print.replace(QStringLiteral("\\r\\n"), QStringLiteral(" "));
  Focus = fAmountEdit;
  Notify();
}

QString TLoyaltyTenderModel::CleanOperatorMessage(const QString& pMessage) {
  if (pMessage.trimmed() == QLatin1String("null")) return QString();
  QString text = pMessage;
  text = text.remove(QLatin1Char('=')).trimmed();
  text.replace(QStringLiteral("#br"), QStringLiteral("\r\n"));
  return text.trimmed();
}

void TLoyaltyTenderModel::InfinityBalanceDone(T_Loyalty_Infinity& pSender) {
  fInfinityThread = nullptr;
  if (MainForm) MainForm->gInfinityBussy = false;
  if (fInfinityWaiting) {
    StartWaiting();
    return;
  }
  if (!MainForm) return;
  MainForm->SetDefaultValues(Cash.fLoyaltyBalance);
  MainForm->gInfinitySuccess = pSender.gSuccess;
  if (pSender.gRequestType == QLatin1String("GetBalance")) {
    const R_Inf_Response r = pSender.SystemResponse();
    if (!pSender.gSuccess) {
      LoyaltyMemo = pSender.gMessage.isEmpty() ? QStringLiteral("Infinity: the service gave no answer. Try again.")
                                               : pSender.gMessage;
    } else if (r.reqOverride.toLower() == QLatin1String("true")) {
      MainForm->gInfinitySuccess = false;
      Notify();
      Info(QStringLiteral("Supervisor need to override this card to continue"));
      return;
    } else {
      RLoyaltyBalance& b = Cash.fLoyaltyBalance;
      b.card_Type = QLatin1String(kGiftCard);
      LoyaltyMemo = CleanOperatorMessage(r.operatorMsg);
      const Currency balance = AmountOr0(r.balance.balance);
      MainForm->gInfinity_Redeem_Bal = balance.ToDouble();
      LoyaltyAvailable = balance;
      edtCardBalance = Money(balance) + QStringLiteral(" AVL");
      lbCardMember = QStringLiteral("Card Member: ") + r.member.first_name + QLatin1Char(' ') + r.member.last_name;
      b.availableBalance = Money(balance);
      b.giftLoadThreshold = r.balance.giftLoadThreshold;
      b.bankYourChangeThreshold = r.balance.bankChangeThreshold;
      fLookedUp = fInfinityNumber;
    }
  }
  Notify();
}

std::optional<Currency> TLoyaltyTenderModel::TypedAmount() {
  const QString text = edtTenderAmount.trimmed();
  if (text.isEmpty()) {
    Info(QStringLiteral("Enter amount"));
    return std::nullopt;
  }
  QString plain = text;
  if (Cash.DecimalSeparator == QLatin1Char(',')) plain.replace(QLatin1Char(','), QLatin1Char('.'));
  const std::optional<Currency> amount = Currency::Parse(plain);
  if (!amount) {
    Info(QStringLiteral("Amount entred is not valid"));
    return std::nullopt;
  }
  if (*amount <= Currency()) {
    Info(QStringLiteral("Amount not valid"));
    return std::nullopt;
  }
  return amount;
}

bool TLoyaltyTenderModel::WithinLoadLimit(Currency amount) {
  const RLoyaltyBalance& b = Cash.fLoyaltyBalance;
  const QString& limitText =
      b.card_Type == QLatin1String(kCashBackCard) ? b.bankYourChangeThreshold : b.giftLoadThreshold;
  Currency balance, limit;
  try {
    balance = loyaltylog::AmountOfText(b.availableBalance);
    limit = loyaltylog::AmountOfText(limitText);
  } catch (const std::exception&) {
    Info(QStringLiteral("Unable to calculate load limit"));
    return false;
  }
  if (balance + amount > limit) {
    Info(QStringLiteral("Load amount exceeds load limit: ") + limitText);
    return false;
  }
  return true;
}

void TLoyaltyTenderModel::Add() {
  if (fLoyaltyLoad) AddLoad();
  else AddRedeem();
}

void TLoyaltyTenderModel::AddRedeem() {
  const bool credit = Cash.gCreditDetails.CreditFlag;
  if (!(LoyaltyAvailable > Currency() || (credit && LoyaltyAvailable >= Currency()))) {
    Info(QStringLiteral("Loyalty amount not available"));
    return;
  }
  const std::optional<Currency> amount = TypedAmount();
  if (!amount) return;
  if (!MainForm || !MainForm->fLoyaltyActive) return;
  if (TotalDue + *amount > Currency()) {
    Info(QStringLiteral("The amount entered is more than the invoice amount. TIPs are not allowed for loyalty."));
    return;
  }
  const RLoyaltyBalance& b = Cash.fLoyaltyBalance;
  if (!credit && gTotalTendred + *amount > LoyaltyAvailable) {
    Info(QStringLiteral("Tender amount can not be more than available loyalty balance."));
    return;
  }
  if (credit) {
    // A credit puts the money back onto the card.
    if (!Loadable(b.card_Type)) {
      Info(QStringLiteral("This card type can not be loaded"));
      return;
    }
    if (!WithinLoadLimit(*amount)) return;
  }
  const QString number = edtCardNumber.trimmed();
  if (number != b.cardNumber) return;
  gTotalTendred += *amount;
  TotalDue += *amount;
  lbAmount = Money(TotalDue);
  mTender << QStringLiteral("Amount: ") + edtTenderAmount.trimmed();
  edtTenderAmount.clear();
  Focus = fAmountEdit;
  if (Cash.fRedeemArray.isEmpty()) {
    RSubmitData fresh;
    fresh.Card_number = number;
    Cash.fRedeemArray.append(fresh);
  }
  RSubmitData& r = Cash.fRedeemArray[0];
  const QString cents = AmountToCentsText(gTotalTendred);
  r.Redeem_Amount = cents;
  r.CardType = b.card_Type;
  if (QString* field = AmountField(r, b.card_Type, true)) *field = cents;
  r.Reversal = credit ? QStringLiteral("yes") : QStringLiteral("no");
  r.Ref_1 = QStringLiteral("OTID:") + QString::number(Cash.opentable_ID_Var);
  r.Ref_2 = QStringLiteral("CID:") + QString::number(Cash.gClientDetails.ClientID);
  Close();
}

void TLoyaltyTenderModel::AddLoad() {
  const RLoyaltyBalance& b = Cash.fLoyaltyBalance;
  const QString number = edtCardNumber.trimmed();
  // The type belongs to the card last looked up: another number typed since then has no type yet.
  if (b.card_Type.isEmpty() || number != fLookedUp) {
    Info(QStringLiteral("Card type is not set, please search for card"));
    return;
  }
  if (!Loadable(b.card_Type)) {
    Info(QStringLiteral("This card type can not be loaded"));
    return;
  }
  const std::optional<Currency> amount = TypedAmount();
  if (!amount) return;
  if (!WithinLoadLimit(*amount)) return;
  mTender << QStringLiteral("Load: ") + edtTenderAmount.trimmed();
  RSubmitData load;
  load.Card_number = number;
  load.CardType = b.card_Type;
  load.Redeem_Amount = AmountToCentsText(*amount);
  if (QString* field = AmountField(load, b.card_Type, false)) *field = load.Redeem_Amount;
  load.Reversal = Cash.gCreditDetails.CreditFlag ? QStringLiteral("yes") : QStringLiteral("no");
  load.Ref_1 = QStringLiteral("OTID:") + QString::number(Cash.opentable_ID_Var);
  load.Ref_2 = QStringLiteral("CID:") + QString::number(Cash.gClientDetails.ClientID);
  Cash.fLoadArray.append(load);
  Close();
}

void TLoyaltyTenderModel::NewCard() {
  QString number = NewGiftCardNumber();
  if (!platform::Dialogs::Instance().InputQuery(QStringLiteral("Enter Gift Card Number"), QStringLiteral("Number?"),
                                                number))
    return;
  number = number.trimmed();
  edtCardNumber = number;
  if (number.isEmpty()) {
    Notify();
    Info(QStringLiteral("Please ennter card number"));
    return;
  }
  // Gift cards live on the cloud loyalty service only.
  if (!MainForm || !MainForm->fLoyaltyActive) {
    Notify();
    Info(QStringLiteral("Your loyalty settings is not active in your program options"));
    return;
  }
  LoyaltyAvailable = Currency();
  LoyaltyMemo.clear();
  fLookedUp.clear();
  RSubmitData data;
  data.Card_number = number;
  data.CardType = QLatin1String(kGiftCard);
  data.Reversal = QStringLiteral("no");
  data.Gift = QStringLiteral("10");
  CloudRequest(QStringLiteral("LoyaltyAdd"), data);
  Notify();
}

void TLoyaltyTenderModel::KeyboardEntry(const QString& pText) {
  edtCardNumber = pText;
  LookUpCard();
}

}  // namespace tender
