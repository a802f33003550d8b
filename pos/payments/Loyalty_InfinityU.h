#pragma once
// The Infinity rewards and gift-card service: an RPC-style SOAP 1.1 web service over HTTPS whose operations
// take text parameters and answer one XML document as text. One request per worker thread: a card's
// balance, the reward of a sale, a redemption, a gift-card load and the day-end batch.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "platform/Currency.h"

// The service account; SourceID names the calling system ("INF" from the till).
struct R_Inf_Token_Auth {
  QString SourceID, UserName, Password, StoreCode, Merch_ID;
};

struct R_Inf_Redeem {
  QString amount, purchase_amount, vat_amount, discount_amount, ItemCount, InvNumber, UserID, User, redeem_amount,
      giftload_amount, redeemType, status, comments, order_total, gross_order_total, order_reference, order_date,
      created_at, store_code, store_name, POSTerminal;
};

struct R_Inf_Member {
  QString first_name, last_name, card_number, cell_number, id_number, store_code;
  QDate dob;
  QString gender;
  R_Inf_Redeem redeem;
  QString confirmToken;  // the security token of the balance look-up, sent with a redemption
  QString voucherCode;
  int ILO_ID_ECHO = 0;
};

struct R_Inf_Balance {
  QString balance, giftLoadThreshold, bankChangeThreshold, notes;
};

// What a request left for its creator.
struct R_Inf_Response {
  QString printMsg, operatorMsg, customerMsg, reqOverride, token;
  R_Inf_Member member;
  R_Inf_Redeem redeem;
  R_Inf_Balance balance;
};

// One sale line as sent. The order_ fields describe the whole sale and are the same on every line.
struct R_POS_Inf_Item {
  QString code, description, quantity, price, cost, VatInc, SupplierName, ProductID, price_excl, Category, VAT,
      order_total, order_VAT, gross_order_total, order_reference;
  QDateTime order_date;
  QString order_Drawer, order_Discount, order_GUID, order_TenderType, order_UID, order_User, order_VatPer;
};
using T_Loyalty_Inf_POS_Items = QList<R_POS_Inf_Item>;

// One rewarded sale of the day-end batch.
struct R_Inf_DayEnd {
  QDateTime NowDate, TranDate;
  QString INVNumber, ClientAccNo, InvTotal, Card, lastLineNumber, FloatID, StoreCode, Void;
};
using T_Loyalty_Inf_DayEnd = QList<R_Inf_DayEnd>;

namespace infinity {

// Where the service lives, from section "Infinity" of files/settings.ini: "Host" (https base address of the
// provider's web-service host), "Namespace" (the service's namespace URI), "TimeOut" (seconds a call may
// take, 30 when unset or not a positive number) and "cafile" (authorities the host is checked against,
// relative to the program folder; empty: the system's).
struct RSettings {
  QString Host, Namespace, CaFile;
  int TimeOutSeconds = 30;
};
RSettings Settings();
// The endpoint's path and query below the host.
inline constexpr const char* kEndpoint = "/one1TransactionWSDemo/services/INFIN_CARD?wsdl";

// Text forms of the documents.
QString DateText(const QDateTime& pWhen, const QString& pZone);  // "yyyy-MM-dd HH:mm:ss ZONE"
// An amount with two decimals in the till's number format (its decimal separator).
QString Fixed2(const platform::Currency& pAmount);
QString Fixed2(double pAmount);
// A number in general format: no trailing zeros, the till's decimal separator (50, 12.5).
QString General(double pValue);

// The documents the operations carry. The reward and redemption take the sale's values from the first
// line; without a line they are empty.
QString RewardBatchXml(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember,
                       const T_Loyalty_Inf_POS_Items& pItems, const QDateTime& pNow);
QString RedemptionXml(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember,
                      const T_Loyalty_Inf_POS_Items& pItems);
QString GiftLoadXml(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember, const QDateTime& pNow);
QString DayEndXml(const T_Loyalty_Inf_DayEnd& pRows);

// The RPC envelope of one operation: its element in the service namespace, one string part per parameter.
QByteArray Envelope(const QString& pNamespace, const QString& pOperation,
                    const QList<QPair<QString, QString>>& pParameters);
// The one string an operation answered; false with the fault's text when the service sent a SOAP fault or
// an answer that is no SOAP reply.
bool ReadEnvelope(const QByteArray& pReply, QString& pResult, QString& pFault);

// The cleaners of the texts the service sends for the slip and the log.
QString StripBreakTags(const QString& pText);
QString SlipTextFromReply(const QString& pText);

}  // namespace infinity

// One request. Made on the UI thread, it runs the call in its own thread once started and frees itself
// after its completion handler has run on the UI thread. It touches neither the store nor a form.
class T_Loyalty_Infinity : public QThread {
  Q_OBJECT
public:
  T_Loyalty_Infinity(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember, const QString& pLogFilesPath,
                     const QString& pRequestType, const T_Loyalty_Inf_POS_Items& p_Loyalty_POS_Items,
                     const T_Loyalty_Inf_DayEnd& p_Loyalty_Inf_DayEnd, bool pDevMode);
  ~T_Loyalty_Infinity() override;

  // Makes the thread with its handler attached and starts it.
  static T_Loyalty_Infinity* Start(const R_Inf_Token_Auth& pAuth, const R_Inf_Member& pMember,
                                   const QString& pLogFilesPath, const QString& pRequestType,
                                   const T_Loyalty_Inf_POS_Items& pItems, const T_Loyalty_Inf_DayEnd& pDayEnd,
                                   std::function<void(T_Loyalty_Infinity&)> pOnTerminate);

  R_Inf_Response SystemResponse() const { return fSystemResponse; }
  // Reads an operation's answer of the request kind into the results.
  void ReadReply(const QString& pReply);

  std::function<void(T_Loyalty_Infinity&)> OnTerminate;

  QString gMessage;
  QString gStatusCode;
  bool gSuccess = false;
  QString gResponse;  // the answer as received
  QString gRequestType;
  T_Loyalty_Inf_POS_Items f_Loyalty_POS_Items;
  T_Loyalty_Inf_DayEnd f_Loyalty_Inf_DayEnd;
  QString gConfirmCancel;

protected:
  void run() override;  // Execute

private:
  // One operation; false after a transport failure or a fault (its text in pFault).
  bool Call(const QString& pOperation, const QList<QPair<QString, QString>>& pParameters, QString& pResult,
            QString& pFault);

  bool flogFiles = false;  // request and reply files would hold card numbers and credentials: never written
  QString fLogFilesPath;
  QString fURL;
  QString fRequestType;
  R_Inf_Token_Auth fAuth;
  R_Inf_Member fMember;
  R_Inf_Response fSystemResponse;
  infinity::RSettings fSettings;
};

// The Infinity text of a sale, as the slip prints it; the till writes only comment.
struct RInfinityBalances {
  QString comment, earned, redeem, balance;
};
