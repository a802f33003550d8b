// The main form's loyalty log and its side of the cloud loyalty: card look-up, account creation, redeem
// and load, and the loyalty discount line.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/tender/TenderLoyaltyPostings.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/loyalty/CustomerLoyaltyU.h"
#include "pos/payments/CloudLoyalty.h"
#include "pos/payments/LoyaltyLog.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InfoU.h"

namespace {

// Sends card requests to the cloud loyalty service through TLoyalty_Thread and turns the replies
// into log rows, balances and messages for the till. A look-up runs from Quelto_Loyalty_GetValue
// to QueltoLoyaltyTerminate; if the service refuses the card, a timer sends a second request that
// opens an account. Other card calls run from RedeemCard to RedeemCardTerminate, which reports to
// Info_Form. Both reply readers return an error text, empty for success, and share StatusError and
// TReplyFields. The balance held in CashForm carries the card from the look-up to the slip, and
// ResetSaleLoyaltyState empties it for the next sale.
constexpr const char* kUnable = "unable to process request";

// A member of the reply's first "response" element as text; a missing one is a reply that cannot be read.
class TReplyFields {
public:
  // Throws when "response" is missing, is no array, is empty or does not start with an object, so
  // an existing TReplyFields has fields to look in. LoyaltyGetBal and LoyaltyRedeemReply build it
  // inside their try blocks and turn the exception into kUnable.
  explicit TReplyFields(const QString& pResponse) {
    const QJsonDocument doc = platform::ReadJson(pResponse);
    const QJsonArray response = doc.object().value(QStringLiteral("response")).toArray();
    if (response.isEmpty() || !response.first().isObject()) throw std::runtime_error("no response element");
    fFields = response.first().toObject();
  }
  QString operator[](const char* name) const {
    const auto it = fFields.constFind(QLatin1String(name));
    if (it == fFields.constEnd()) throw std::runtime_error(std::string("no member ") + name);
    // A number is accepted as well as a string, so 1250 and "1250" read the same. A JSON null
    // counts as present: it gives an empty text and does not throw.
    return it->isString() ? it->toString() : it->toVariant().toString();
  }

private:
  QJsonObject fFields;
};

// Cents as the amount with two decimals.
QString CentsText(const QString& cents) { return CentsTextToAmount(cents).Format(2); }
// Turns the text made by CentsText back into money for the log row. The balance records hold
// amounts as text, so "1250" cents is kept there as "12.50" and parsed again here.
platform::Currency Amount(const QString& text) { return loyaltylog::AmountOfText(text); }

void AppendInfo(const QString& info) {
  if (!frmCustomerLoyalty || !frmCustomerLoyalty->lb_Info) return;
  frmCustomerLoyalty->lb_Info->setText(frmCustomerLoyalty->lb_Info->text() + QStringLiteral(" \n") + info);
}

// Runs the insert as a write unit of its own. An exception passes to the caller: the two reply
// readers catch it and report the reply as failed, while Insert_Loyalty_Log lets it through.
void InsertRow(const loyaltylog::RRow& row) {
  RunWriteUnit([&](const QSqlDatabase& db) { loyaltylog::Insert(db, row); });
}

}  // namespace

void TMainForm::Insert_Loyalty_Log(int pOpentableID, const QString& pCard_GUID, const QString& pCardType,
                                   const QString& pTranType, const QString& pStatus, const QString& pCardNumber,
                                   const QString& pMemberName, const QString& pPoints, const QString& pBalance,
                                   const QString& pRef1, const QString& pRef2, const QString& pRef3) {
  loyaltylog::RRow row;
  row.TranType = pTranType;
  row.Status = pStatus;
  row.OpentableID = pOpentableID;
  row.Created = platform::Clock::Now();
  row.CardType = pCardType;
  row.CardNumber = pCardNumber;
  row.CardGuid = pCard_GUID;
  row.MemberName = pMemberName;
  row.BirthDate = QStringLiteral("");
  // Points and balance come in as amounts, not as cents, so they are parsed directly without
  // CentsText. The other money columns are set to zero below.
  row.Points = loyaltylog::AmountOfText(pPoints);
  row.AvailableBalance = loyaltylog::AmountOfText(pBalance);
  row.LoadThreshold = row.ChangeThreshold = row.GiftCard = row.ChangeBanked = row.DiscountVoucher = row.Voucher =
      row.AvailableBefore = platform::Currency();
  row.Ref1 = pRef1;
  row.Ref2 = pRef2;
  row.Ref3 = pRef3;
  InsertRow(row);
}

// True means that the member pGet exists at the top level of the reply, not that the request
// succeeded. For {"status":"failed"} a query for "status" returns true with "failed" in pMessage.
// Members inside the "response" array are not found here; TReplyFields reads those.
bool TMainForm::GetResponseStatus(const QString& pGet, const QString& pTheResponse, QString& pMessage) {
  pMessage.clear();
  // A cheap text search that spares the parse when the name occurs nowhere. It ignores case, but
  // the look-up after parsing needs the exact spelling.
  if (!pTheResponse.toLower().contains(pGet.toLower())) return false;
  QString error;
  const QJsonDocument doc = platform::ReadJson(pTheResponse, &error);
  if (!error.isEmpty() || !doc.isObject()) return false;
  const QJsonObject object = doc.object();
  const auto it = object.constFind(pGet);
  if (it == object.constEnd()) return false;
  pMessage = it->isString() ? it->toString() : it->toVariant().toString();
  return true;
}

void TMainForm::SetDefaultValues(RLoyaltyBalance& outLoyaltyBal) { outLoyaltyBal = RLoyaltyBalance(); }

namespace {

// The error text of a reply whose status is not ok; empty when the reply is to be read as a success.
QString StatusError(TMainForm& form, const QString& response) {
  QString status;
  if (!form.GetResponseStatus(QStringLiteral("status"), response, status) ||
      status.toLower() == QLatin1String("ok"))
    return {};
  QString description;
  if (form.GetResponseStatus(QStringLiteral("description"), response, description))
    return status + QLatin1Char(' ') + description;
  return status + QLatin1Char(' ') + QLatin1String(kUnable);
}

}  // namespace

// Returns an empty text on success, otherwise the error to show. Each field read below is
// required, so one missing member fails the whole reply. By then part of pLoyaltyBalance may be
// filled, and a failed log insert comes after all of it, so callers must judge by the returned
// text and not by the balance.
QString TMainForm::LoyaltyGetBal(const QString& pResponse, RLoyaltyBalance& pLoyaltyBalance, int pOpentableID,
                                 const QString& pTest) {
  SetDefaultValues(pLoyaltyBalance);
  if (pResponse.isEmpty()) return QLatin1String(kUnable);
  const QString refused = StatusError(*this, pResponse);
  if (!refused.isEmpty()) return refused;
  try {
    const TReplyFields f(pResponse);
    RLoyaltyBalance& b = pLoyaltyBalance;
    b.giftLoadThreshold = CentsText(f["giftLoadThreshold"]);
    b.bankYourChangeThreshold = CentsText(f["bankYourChangeThreshold"]);
    b.status = f["status"];
    b.card_Type = f["cardType"];
    b.cardNumber = f["cardNumber"];
    b.cardUID = f["cardUID"];
    b.memberName = f["memberName"];
    b.birthDate = f["birthDate"];
    b.giftCard = CentsText(f["giftCard"]);
    b.points = CentsText(f["points"]);
    b.changeBanked = CentsText(f["changeBanked"]);
    b.discountVoucher = CentsText(f["discountVoucher"]);
    b.voucher = CentsText(f["voucher"]);
    b.availableBalance = CentsText(f["availableBalance"]);
    b.availableBefore = CentsText(f["availableBefore"]);
    b.printMsg = f["printMsg"];
    b.operatorDisplay = f["operatorDisplay"];
    b.customerDisplay = f["customerDisplay"];
    // The caller can pass "test" to read a reply without leaving a row in the log.
    if (pTest != QLatin1String("test")) {
      loyaltylog::RRow row;
      row.TranType = QStringLiteral("LoyaltyGetBalance");
      row.Status = QStringLiteral("pending");
      row.OpentableID = pOpentableID;
      row.Created = platform::Clock::Now();
      row.CardType = b.card_Type;
      row.CardNumber = b.cardNumber;
      row.CardGuid = b.cardUID;
      row.MemberName = b.memberName;
      row.BirthDate = b.birthDate;
      row.LoadThreshold = Amount(b.giftLoadThreshold);
      row.ChangeThreshold = Amount(b.bankYourChangeThreshold);
      row.GiftCard = Amount(b.giftCard);
      row.Points = Amount(b.points);
      row.ChangeBanked = Amount(b.changeBanked);
      row.DiscountVoucher = Amount(b.discountVoucher);
      row.Voucher = Amount(b.voucher);
      row.AvailableBalance = Amount(b.availableBalance);
      row.AvailableBefore = Amount(b.availableBefore);
      InsertRow(row);
    }
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Error - please see system response"));
    return QLatin1String(kUnable);
  }
  return {};
}

// Works like LoyaltyGetBal, but logs the row as "complete" under the call type that was sent,
// because the reply itself reports the finished transaction.
QString TMainForm::LoyaltyRedeemReply(const QString& pResponse, int pOpentableID, const QString& pCallType,
                                      const RSubmitData& pSent) {
  if (pResponse.isEmpty()) return QLatin1String(kUnable);
  const QString refused = StatusError(*this, pResponse);
  if (!refused.isEmpty()) return refused;
  try {
    const TReplyFields f(pResponse);
    RLoyaltyRedeem r;
    r.status = f["status"];
    r.cardType = f["cardType"];
    r.card_Number = f["cardNumber"];
    r.cardUID = f["cardUID"];
    r.reversal = f["reversal"];
    r.giftCard_bal = CentsText(f["giftCard_bal"]);
    r.points_bal = CentsText(f["points_bal"]);
    r.changeBanked_bal = CentsText(f["changeBanked_bal"]);
    r.discountVoucher_bal = CentsText(f["discountVoucher_bal"]);
    r.voucher_bal = CentsText(f["voucher_bal"]);
    r.availableBalance = CentsText(f["availableBalance"]);
    r.availableBefore = CentsText(f["availableBefore"]);
    // The display texts alone replace those of the earlier look-up; card number, type and amounts
    // in fLoyaltyBalance stay as they were. FillSlipCloudLoyalty later takes customerDisplay from
    // here. This happens before the log insert, so the texts stay even if the insert fails.
    if (CashForm) {
      CashForm->fLoyaltyBalance.printMsg = f["printMsg"];
      CashForm->fLoyaltyBalance.operatorDisplay = f["operatorDisplay"];
      CashForm->fLoyaltyBalance.customerDisplay = f["customerDisplay"];
    }
    loyaltylog::RRow row;
    row.TranType = pCallType;
    row.Status = QStringLiteral("complete");
    row.OpentableID = pOpentableID;
    row.Created = platform::Clock::Now();
    row.CardType = r.cardType;
    row.CardNumber = r.card_Number;
    row.CardGuid = r.cardUID;
    row.GiftCard = Amount(r.giftCard_bal);
    row.Points = Amount(r.points_bal);
    row.ChangeBanked = Amount(r.changeBanked_bal);
    row.DiscountVoucher = Amount(r.discountVoucher_bal);
    row.Voucher = Amount(r.voucher_bal);
    row.AvailableBalance = Amount(r.availableBalance);
    row.AvailableBefore = Amount(r.availableBefore);
    // The references come from the request, since they are not read from the reply. They tie the
    // row to what the till asked for.
    row.Ref1 = pSent.Ref_1;
    row.Ref2 = pSent.Ref_2;
    row.Ref3 = pSent.Ref_3;
    InsertRow(row);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Error - please see system response"));
    return QLatin1String(kUnable);
  }
  return {};
}

void TMainForm::Quelto_Loyalty_GetValue(const QString& pCellNumber) {
  // Cleared before the checks, so that an empty card or inactive loyalty leaves no caller waiting
  // on the busy flag.
  gQueltoLoyalty_Bussy = false;
  const QString card = pCellNumber.trimmed();
  if (card.isEmpty() || !fLoyaltyActive) return;
  // Kept for tmLoadLoyaltyTimer, which opens an account under this number if the service refuses
  // the card.
  gQueltoLoylatyCreate = card;
  gQueltoLoyalty_Bussy = true;
  RSubmitData data;
  data.Card_number = card;
  // The form may be destroyed while the request runs. The QPointer then turns null and the answer
  // is dropped.
  QPointer<TMainForm> self(this);
  fQueltoLoyaltyThread = TLoyalty_Thread::Start(QStringLiteral("LoyaltyGetBalance"), data, fLoyaltyAuth,
                                                [self](TLoyalty_Thread& t) {
                                                  if (self) self->QueltoLoyaltyTerminate(t);
                                                });
}

void TMainForm::QueltoLoyaltyTerminate(TLoyalty_Thread& pSender) {
  // The destructor lowers the busy flag on every way out, an exception included, so the flag
  // cannot stay up after the answer.
  struct TClearBusy {
    bool& flag;
    ~TClearBusy() { flag = false; }
  } clearBusy{gQueltoLoyalty_Bussy};
  const bool answered = pSender.GetMessage().isEmpty();
  // Only the service saying it cannot serve the card means the card has no account: neither an outage nor
  // a reply that could not be read or logged may open a second account for a card that has one.
  const bool refused = answered && !StatusError(*this, pSender.GetResponse()).isEmpty();
  QString error = pSender.GetMessage();
  if (answered) {
    RLoyaltyBalance balance;
    // The empty last argument is not "test", so this look-up is logged. Without a cash form the
    // row gets sale number 0.
    error = LoyaltyGetBal(pSender.GetResponse(), balance, CashForm ? CashForm->opentable_ID_Var : 0, QString());
    if (CashForm) CashForm->fLoyaltyBalance = balance;
  }
  QString info;
  if (!error.isEmpty()) {
    info = QStringLiteral("Loyalty not found for client\nServer: ") + error;
    fQueltoLoyaltySale = RQueltoLoyaltySale();
    // Starts the timer whose handler sends the create request. An outage or an unreadable reply
    // shows the same kind of message but does not get here.
    if (refused) tmLoadLoyalty->start();
  } else {
    const RLoyaltyBalance b = CashForm ? CashForm->fLoyaltyBalance : RLoyaltyBalance();
    info = b.card_Type + QStringLiteral("\nAvailable: ") + b.availableBalance + QStringLiteral("\nPoints ") + b.points;
    gQuelto_RedeemVoucher_Bal = Amount(b.availableBalance).ToDouble();
    gQuelto_Voucher_Code = b.cardNumber;
    gQuelto_Voucher_Type = b.card_Type;
  }
  AppendInfo(info);
}

void TMainForm::tmLoadLoyaltyTimer() {
  // Stopping first makes the timer fire once per start; otherwise it could send the create request
  // again and again.
  tmLoadLoyalty->stop();
  const QString card = gQueltoLoylatyCreate.trimmed();
  if (card.isEmpty()) return;
  RSubmitData data;
  data.Card_number = card;
  data.CardType = QStringLiteral("Voucher");
  data.Reversal = QStringLiteral("no");
  // Both amounts go out as "0", so the request opens the account without asking for a load or a
  // redemption.
  data.Redeem_Amount = QStringLiteral("0");
  data.Gift = QStringLiteral("0");
  data.Ref_1 = QStringLiteral("POS Create");
  QPointer<TMainForm> self(this);
  fQueltoLoyaltyThread = TLoyalty_Thread::Start(QStringLiteral("LoyaltyAdd"), data, fLoyaltyAuth,
                                                [self](TLoyalty_Thread& t) {
                                                  if (self) self->LoyaltyCreateTerminate(t);
                                                });
}

void TMainForm::LoyaltyCreateTerminate(TLoyalty_Thread& pSender) {
  const QString info = pSender.GetMessage().isEmpty()
                           ? QStringLiteral("New account created\n")
                           : QStringLiteral("Unable to create loyalty\nServer: ") + pSender.GetMessage();
  // The sale's state is reset whether or not the account was created, as the failed look-up did
  // before it.
  fQueltoLoyaltySale = RQueltoLoyaltySale();
  AppendInfo(info);
  gQueltoLoyalty_Bussy = false;
}

// A true result says that the request was started, not that it succeeded. The outcome arrives
// later in RedeemCardTerminate, through fLoyaltyRedeemSuccess and Info_Form.
bool TMainForm::RedeemCard(const QString& pCallType, const RSubmitData& pRedeem, bool pValidateTender) {
  (void)pValidateTender;
  // Lowered before the checks, so that the success of an earlier card cannot be read as the result
  // of this call.
  fLoyaltyRedeemSuccess = false;
  if (pRedeem.Card_number.trimmed().isEmpty()) {
    platform::ShowMessage(QStringLiteral("Please ennter card number"));
    return false;
  }
  if (pRedeem.Redeem_Amount.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Redeem redeem amount not set"));
    return false;
  }
  RSubmitData data = pRedeem;
  data.Card_number = pRedeem.Card_number.trimmed();
  // The request leaves without a card type, whatever the caller filled in; the log row takes its
  // type from the reply.
  data.CardType.clear();
  QPointer<TMainForm> self(this);
  fQueltoLoyaltyThread = TLoyalty_Thread::Start(pCallType, data, fLoyaltyAuth, [self](TLoyalty_Thread& t) {
    if (self) self->RedeemCardTerminate(t);
  });
  return true;
}

void TMainForm::RedeemCardTerminate(TLoyalty_Thread& pSender) {
  QString error = pSender.GetMessage();
  if (error.isEmpty())
    error = LoyaltyRedeemReply(pSender.GetResponse(), CashForm ? CashForm->opentable_ID_Var : 0, pSender.fcallType,
                               pSender.fSendData);
  if (!error.isEmpty()) platform::ShowMessage(error);
  else fLoyaltyRedeemSuccess = true;
  // Called on success and on failure alike, and after the flag is set, so that the form ends with
  // the final result.
  if (Info_Form) Info_Form->Finish(fLoyaltyRedeemSuccess);
  // The pending redemptions are dropped once a redeem has been answered, whatever the result.
  // Other call types leave them alone.
  if (pSender.fcallType == QLatin1String("loyaltyredeem") && CashForm) CashForm->fRedeemArray.clear();
}

void TMainForm::Apply_Loyalty_Quelto(bool pDoChecks, double pAmount, bool pVoucher,
                                     const QString& pQuelto_Voucher_Type, const QString& pQuelto_Voucher_Code) {
  if (!pDoChecks || !fLoyaltyActive || !(pAmount > 0) || !CashForm) return;
  QString name = QStringLiteral("Loyalty Voucher"), type = QStringLiteral("Loyalty Voucher");
  bool card = true;
  if (!pVoucher) {
    // Decides by the type kept from the last look-up, while the two parameters just travel on to
    // the line. With pVoucher false, "Discount Voucher" gives a "Loyalty Discount" line with card
    // false; another type gives the type "Loyalty Points" under the name "Loyalty Voucher".
    if (gQuelto_Voucher_Type != QLatin1String("Discount Voucher")) {
      type = QStringLiteral("Loyalty Points");
    } else {
      name = type = QStringLiteral("Loyalty Discount");
      card = false;
    }
  }
  CashForm->Add_Loyalty_Discount(pAmount, 0, name, -1, type, 1, card, pQuelto_Voucher_Type, pQuelto_Voucher_Code);
}

void ResetSaleLoyaltyState(TCashForm& cash) {
  // The main form may not exist; the cash form's own state below is reset in either case.
  if (MainForm) {
    MainForm->fQueltoLoyaltySale = TMainForm::RQueltoLoyaltySale();
    MainForm->fElectroLineSale = TMainForm::RElectroLineSale();
    MainForm->fVetroSale = TMainForm::RVetroSale();
    MainForm->fInfinitySale = TMainForm::RInfinitySale();
  }
  // Another customer's card and pending card work must not follow into the next sale.
  cash.fLoyaltyBalance = RLoyaltyBalance();
  cash.fRedeemArray.clear();
  cash.fLoadArray.clear();
  tender::LoyaltyByPass(cash) = tender::RLoyaltyByPass();
}

void FillSlipCloudLoyalty(RSlipIntegrations& pSlip, const TCashForm& cash) {
  pSlip.fLoyaltyActive = MainForm && MainForm->fLoyaltyActive;
  // The braces fill the members by position, so the order of number, type and customer text must
  // match the slip's struct.
  pSlip.fLoyaltyBalance = {cash.fLoyaltyBalance.cardNumber, cash.fLoyaltyBalance.card_Type,
                           cash.fLoyaltyBalance.customerDisplay};
}

// Links the sale and loyalty forms to this code through hooks, so they need not call the main form
// directly. The lambdas test MainForm at the time of each call, so the hooks can be installed
// before the form exists; until then a look-up does nothing and the busy query answers false.
void InstallCloudLoyalty() {
  TCashFormHooks::ResetLoyaltyState = ResetSaleLoyaltyState;
  TLoyaltyHooks::QueltoLoyalty = {[](const QString& number) {
                                    if (MainForm) MainForm->Quelto_Loyalty_GetValue(number);
                                  },
                                  [] { return MainForm && MainForm->gQueltoLoyalty_Bussy; }};
}
