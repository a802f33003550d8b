/*
 * Works out as plain text what the integration page's test buttons send and show. A payment
 * request goes through the one installed service and comes back as a reply text, which
 * OnlinePayReply turns into a message and, for AddPay, a follow-up request that the caller has to
 * start itself. The kitchen display examples share one document builder, fed with different texts
 * and item lines. The installed service is the only state kept between calls.
 */
#include "pos/settings/IntegrationActions.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtWidgets/QApplication>

#include "platform/BoundedRead.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/JsonText.h"
#include "pos/tender/OnlinePaymentThread.h"

namespace options {

bool IsTransactionJunction(const QString& pIntegrationName) {
  return pIntegrationName.compare(QLatin1String("transaction junction"), Qt::CaseInsensitive) == 0;
}

// ---- the online-payment service ----

namespace {
std::shared_ptr<TOnlinePaymentService>& Installed() {
  static std::shared_ptr<TOnlinePaymentService> service;
  return service;
}

// A reply member as text, whether the service sent it as a string or a number.
QString Member(const QJsonObject& o, const char* key) {
  // Up to 15 significant digits are kept, so 2500 becomes "2500" and 12.5 becomes "12.5". A
  // missing member, a null, an array or an object gives an empty text, which callers cannot tell
  // from a member sent empty.
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}
}  // namespace

void TOnlinePaymentThreads::Start(const ROnlinePayRequest& r, std::function<void(const QString&)> pDone) {
  // The callback is captured by value because it can run after Start has returned, when the
  // caller's own copy may be gone.
  TOnlinePayment_Thread::Create(r.AuthKey, r.InvoiceNumber, r.Device, r.System, r.Type, r.GUID, r.SyncId, qApp,
                                [pDone](TOnlinePayment_Thread& t) {
                                  // A request that failed on its way has no reply; the handler says so.
                                  if (pDone) pDone(t.GetResponse());
                                });
}

TOnlinePaymentService& OnlinePaymentService() {
  // The default is made on first use, and again after a null service was installed. The reference
  // is only good until the next SetOnlinePaymentService, which drops this holder's share of the
  // old service.
  if (!Installed()) Installed() = std::make_shared<TOnlinePaymentThreads>();
  return *Installed();
}

void SetOnlinePaymentService(std::shared_ptr<TOnlinePaymentService> pService) { Installed() = std::move(pService); }

ROnlinePayOutcome OnlinePayReply(const QString& pReply, const ROnlinePayRequest& pRequest,
                                 const ROnlinePayAuth& pAuth) {
  ROnlinePayOutcome out;
  if (pReply.isEmpty()) {
    out.Message = QStringLiteral("No response was received from the online payment service");
    return out;
  }
  QString error;
  const QJsonDocument doc = platform::ReadJson(pReply, &error);
  if (!error.isEmpty() || !doc.isObject()) {
    const QString why = !error.isEmpty() ? error
                                                                 : QStringLiteral("the reply is not a JSON object");
    out.Message = QStringLiteral("OnlinePay_Response: Error - please see system response ") + why;
    return out;
  }
  const QJsonObject reply = doc.object();
  // A reply without a "status" member counts as a success; one that has it must say "success" in
  // any case of letters, or its "description" becomes the message and no close request follows.
  if (reply.contains(QLatin1String("status")) &&
      Member(reply, "status").compare(QLatin1String("success"), Qt::CaseInsensitive) != 0) {
    out.Message = Member(reply, "description");
    return out;
  }
  const QString type = pRequest.Type;
  const bool clear = type.compare(QLatin1String("clear"), Qt::CaseInsensitive) == 0;
  QString system = pRequest.System, identifier = pRequest.GUID, tranStatus, allocated;
  // A clear reads nothing more from the reply and keeps the requested system. For other types the
  // reply decides: without a "system" member the text is empty and the plain status message below
  // is used, even if AddPay was asked for.
  if (!clear) {
    tranStatus = Member(reply, "tran_status");
    allocated = Member(reply, "allocated");
    identifier = Member(reply, "identifier");
    system = Member(reply, "system");
  }
  if (system.compare(QLatin1String("addpay"), Qt::CaseInsensitive) != 0) {
    out.Message = QStringLiteral("Status: ") + tranStatus + QStringLiteral(" Amount Allocated: ") + allocated;
  } else if (!clear) {
    // The close names the transaction by the reply's identifier, not by the request's GUID, and
    // takes key, terminal and online type from pAuth. A collection answered with identifier "A7"
    // and system "AddPay" thus yields a close with GUID "A7" and the request's SyncId; the invoice
    // number stays empty.
    ROnlinePayRequest close;
    close.AuthKey = pAuth.AuthKey;
    close.Device = pAuth.Terminal;
    close.System = pAuth.OnlineType;
    close.Type = QStringLiteral("close");
    close.GUID = identifier;
    close.SyncId = pRequest.SyncId;
    out.Close = close;
    out.Message = QStringLiteral("Addpay: ") + tranStatus + QStringLiteral(" Amount Allocated: ") + allocated;
  } else {
    out.Message = QStringLiteral("Addpay: all transactions cleared");
  }
  return out;
}

// ---- the kitchen display's examples ----

namespace {
struct RExampleLine {
  const char* Name;
  const char* Type;
  int Quantity;
  QString Price;  // empty: no price member
};

QString ExampleDocument(bool pBill, const QString& pStatus, const QString& pInstruction, const QString& pServedBy,
                        const QString& pDate, const QString& pResend, const QString& pCancel,
                        const QList<RExampleLine>& pLines) {
  TJsonTextWriter w;
  if (pBill) w.Quoted("customerbill", "yes");
  w.Raw("orderno", "2216");
  w.Raw("tableno", "2216");
  w.Quoted("status", pStatus);
  w.Quoted("instruction", pInstruction);
  w.Quoted("terminal", "Till 1");
  w.Quoted("location", "Main Store");
  w.Quoted("servedby", pServedBy);
  w.Quoted("orderdate", pDate);
  w.Quoted("senddate", pDate);
  w.Quoted("timesent", pDate);
  w.Quoted("posversion", "0.0.0.1");
  w.Quoted("resend", pResend);
  w.Quoted("cancel", pCancel);
  // Fixed to match the two "item" lines both examples pass; modifiers are not counted. Change it
  // together with those lists.
  w.Quoted("itemcount", "2");
  w.Quoted("device", "2");
  w.BeginArray("order_items");
  for (const RExampleLine& l : pLines) {
    w.BeginObject();
    w.Raw("id", "236");
    w.Quoted("name", QString::fromUtf8(l.Name));
    w.Quoted("itemtype", QString::fromLatin1(l.Type));
    w.Raw("product_id", "1807");
    w.Raw("quantity", QString::number(l.Quantity));
    if (!l.Price.isEmpty()) w.Raw("price", l.Price);
    w.EndObject();
  }
  w.EndArray();
  return w.Line();
}
}  // namespace

QString KDSExampleOrder(const QString& pResend, const QString& pCancel) {
  QString status = QStringLiteral("new"), instruction = QStringLiteral("please prepare");
  // Both texts are compared exactly. Resend and cancel both "true" make a cancellation, resend
  // alone a repeat, anything else a new order; so the cancel case has to be tested first.
  if (pResend == QLatin1String("true") && pCancel == QLatin1String("true")) {
    status = QStringLiteral("CANCEL");
    instruction = QStringLiteral("**CANCEL ORDER**");
  } else if (pResend == QLatin1String("true")) {
    status = QStringLiteral("RE-SEND");
    instruction = QStringLiteral("CONFIRM PREPARATION");
  }
  return ExampleDocument(false, status, instruction, QString::fromLatin1(kKDSExampleWaiter),
                         QStringLiteral("2020-12-01T06:17:48"), pResend, pCancel,
                         {{"Burger", "item", 3, {}}, {"# With Cheese", "modifier", 3, {}}, {"Pizza", "item", 2, {}}});
}

QString KDSExampleBill(const QDateTime& pNow) {
  const QString date = pNow.toString(QStringLiteral("yyyy-MM-dd")) + 'T' + pNow.toString(QStringLiteral("HH:mm:ss"));
  // The item line keeps only a pointer to these bytes, so stamp must live until ExampleDocument
  // returns.
  const QByteArray stamp = ("# Time Stamp: " + pNow.toString(QStringLiteral("HH:mm:ss"))).toUtf8();
  return ExampleDocument(true, QStringLiteral("Your Bill"), QStringLiteral("Your Bill"),
                         QStringLiteral("KDS Test From Terminal"), date, QStringLiteral("false"),
                         QStringLiteral("false"),
                         {{"Burger", "item", 3, QStringLiteral("30.5")},
                          {"# With Cheese", "modifier", 3, QStringLiteral("60")},
                          {stamp.constData(), "modifier", 1, QStringLiteral("60")},
                          {"Pizza", "item", 2, QStringLiteral("99.00")}});
}

// ---- the ZRA branches ----

QStringList ZRABranchLines(const TZRA_Branches& pBranches) {
  QStringList lines;
  int number = 0;
  for (const R_Branches& b : pBranches) {
    lines << QStringLiteral("-BRANCH-") + QString::number(++number);
    // The pointers into b avoid copies and stay valid while pBranches is unchanged. The longest
    // name has nine letters, so padding to ten lines up the colons: "tin" gets seven spaces.
    const std::pair<const char*, const QString*> fields[] = {
        {"tin", &b.tin},         {"bhfId", &b.bhfId},       {"bhfNm", &b.bhfNm},       {"bhfSttsCd", &b.bhfSttsCd},
        {"prvncNm", &b.prvncNm}, {"dstrtNm", &b.dstrtNm},   {"sctrNm", &b.sctrNm},     {"locDesc", &b.locDesc},
        {"mgrNm", &b.mgrNm},     {"mgrTelNo", &b.mgrTelNo}, {"mgrEmail", &b.mgrEmail}, {"hqYn", &b.hqYn}};
    for (const auto& [name, value] : fields)
      lines << QString::fromLatin1(name).leftJustified(10, ' ') + QStringLiteral(": ") + *value;
    lines << QStringLiteral("**END**") << QString();
  }
  return lines;
}

}  // namespace options
