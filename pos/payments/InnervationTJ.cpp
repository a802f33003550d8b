// The card transaction over the card-payment REST service: the payment while the wait window shows, the
// reversal of a payment that got no answer, and the receipt from the service's reply.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QUuid>

#include "platform/BoundedRead.h"

#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"
#include "shared/ConnectionThreadU.h"

using platform::Currency;

namespace {

QString NewReference() { return TInnervation_Class::StripBraces(QUuid::createUuid().toString(QUuid::WithBraces)); }

QString AmountText(Currency amount) {
  QString text = amount.Format(2);
  text.replace('.', QLocale().decimalPoint());
  return text;
}

}  // namespace

QString TInnervation_Class::StripBraces(const QString& pText) {
  QString text = pText;
  return text.remove('{').remove('}');
}

void TInnervation_Class::StartTJPayment() {
  const QString type = fType.trimmed().toUpper();
  R_TJ_Submit request;
  request.tran = type == "REFUND" ? "20" : type == "CASH BACK" ? "70" : type == "POS CASH BACK" ? "60" : "10";
  request.amount = f_Amount;
  request.cash = fCash;
  request.reference = StripBraces(fRef_GUID);
  request.pos = fPOS;
  request.store = fStore;
  request.chain = fChain;
  auto* worker = new T_TJ_Pay({}, fTimeOutSec, request, fHost, TLoadThread::CloudCaFile());
  Pay_TJ_Thread = fPayment = worker;
  worker->StartWith([this](T_TJ_Pay& w) { TJPaymentDone(w); });
}

void TInnervation_Class::StartTJReversal() {
  R_TJ_Submit request;
  request.tran = "reverse";
  request.amount = f_Amount;
  request.reference = NewReference();
  request.ref_reverse = StripBraces(fRef_GUID);
  request.pos = fPOS;
  request.store = fStore;
  request.chain = fChain;
  auto* worker = new T_TJ_Pay(fFileName, fTimeOutSec, request, fHost, TLoadThread::CloudCaFile());
  Revers_TJ_Thread = fReversal = worker;
  worker->StartWith([this](T_TJ_Pay& w) { TJReversalDone(w); });
}

void TInnervation_Class::TJPaymentDone(T_TJ_Pay& w) {
  fPayment = nullptr;
  fResponseCode = w.gResponseCode;
  fMessage = w.gMessage;
  fSuccess = w.gSuccess && fResponseCode == "00";
  WriteLog("Pay_TJ_Thread.gResponse " + fType);
  WriteLog("Amount: " + AmountText(f_Amount) + " Response Code: " + fResponseCode + " " + fInnerReceipt.TranType);
  WriteLog(w.gMessage);
  if (!fSuccess) WriteLog("Fail");
  WriteLog(w.gResponse);
  if (w.gResponseCode.isEmpty()) fInnerReceipt.ResponseDesc = "Time Out";
  ReadTJReceipt(w.gResponse);
  fInnerReceipt.Ref_GUID = fRef_GUID;
  frmInnerInfo->Finish();
}

void TInnervation_Class::TJReversalDone(T_TJ_Pay& w) {
  fReversal = nullptr;
  fResponseCode = w.gResponseCode;
  fMessage = w.gMessage;
  // A reversed card is not paid, whatever the reversal answered.
  fSuccess = false;
  const bool reversed = w.gSuccess && fResponseCode == "00";
  if (!w.gLogFile.isEmpty()) fFileName = w.gLogFile;
  WriteLog("Revers_TJ_Thread.gResponse " + fType);
  WriteLog("Reverse Amount: " + AmountText(f_Amount) + " Response Code: " + fResponseCode + " " +
           fInnerReceipt.TranType);
  WriteLog(w.gMessage);
  if (!reversed) WriteLog("Fail");
  WriteLog(w.gResponse);
  if (w.gResponseCode.isEmpty()) fInnerReceipt.ResponseDesc = "Time Out";
  ReadTJReceipt(w.gResponse);
  fInnerReceipt.Ref_GUID = fRef_GUID;
}

void TInnervation_Class::ReadTJReceipt(const QString& pReply) {
  const QJsonObject reply = platform::ReadJson(pReply).object();
  const auto text = [&](const char* key, QString& target) {
    const QJsonValue v = reply.value(QLatin1String(key));
    if (v.isString()) target = v.toString();
    else if (v.isDouble()) target = v.toVariant().toString();
    else return false;
    return true;
  };
  const QJsonValue amount = reply.value("amount");
  std::optional<Currency> cents;
  if (amount.isDouble()) cents = Currency::FromDouble(amount.toDouble());
  else if (amount.isString()) cents = Currency::Parse(amount.toString());
  if (cents) {
    f_EFT_Amount = (*cents / Currency(100)).Rounded(2);
    fInnerReceipt.EFTAmount = AmountText(f_EFT_Amount);
  }
  QString tran;
  if (text("tran", tran)) fInnerReceipt.TranType = TJTranTypeName(tran);
  text("card", fInnerReceipt.CardNumber);
  text("card_name", fInnerReceipt.CardName);
  text("response_code", fInnerReceipt.ResponseCode);
  text("response_text", fInnerReceipt.ResponseDesc);
  text("authID", fInnerReceipt.AuthRef);
  if (text("tsi", fInnerReceipt.EMV_TSI) && text("tvr", fInnerReceipt.EMV_TVR)) text("aid", fInnerReceipt.EMV_AID);
  if (reply.value("data").isArray()) {
    for (const QJsonValue& v : reply.value("data").toArray()) {
      const QJsonObject item = v.toObject();
      if (!item.contains("key")) break;
      if (item.value("key").toString() == "UTI") {
        fInnerReceipt.UUID = item.value("value").toString();
        break;
      }
    }
  }
}

QString TInnervation_Class::TJTranTypeName(const QString& pCode) {
  struct TName {
    QStringList Codes;  // exact
    QStringList Words;  // any case
    const char* Name;
  };
  static const TName names[] = {
      {{"10"}, {"PURCHASE", "PUR"}, "PURCHASE"},
      {{"20"}, {"REFUND", "RET"}, "REFUND"},
      {{"50"}, {"TOKEN"}, "TOKEN"},
      {{"80"}, {"VOUCHER"}, "VOUCHER"},
      {{}, {"GIFTCARD"}, "GIFTCARD"},
      {{"25"}, {}, "GIFTCARD RELOAD"},
      {{"35"}, {}, "PAYMENT"},
      {{"45"}, {}, "PAYMENT REFUND"},
      {{"55"}, {}, "PUSH FUNDS"},
      {{"60"}, {}, "CASH BACK"},
      {{"65"}, {}, "EFUEL PRE AUTH"},
      {{"70"}, {}, "CASH WITHDRAWAL"},
      {{"75"}, {}, "EFUEL FINALISE"},
      {{"85"}, {}, "DIGITAL VOUCHER"},
  };
  for (const TName& n : names) {
    if (n.Codes.contains(pCode) || n.Words.contains(pCode.toUpper())) return QString::fromLatin1(n.Name);
  }
  return "TranType " + pCode;
}

void TInnervation_Class::DoReversalCheck() {
  if (fIntegrationType == "Transaction Junction") Cancel_Reverse("Reverse");
}

void TInnervation_Class::Cancel_Reverse(const QString& pType) {
  if (fIntegrationType != "Transaction Junction" || !fResponseCode.isEmpty() || fReversal) return;
  SetType(pType);
  StartTJReversal();
}
