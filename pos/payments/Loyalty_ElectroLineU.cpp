/*
 * Builds one request to the ElectroLine service, sends it from a worker thread and turns the JSON
 * answer into result fields. run asks PathOf for the path and verb, builds a body for the two POST
 * kinds, checks the address and then makes the one network call. ReadReply works on what run has
 * stored in gResponse, gStatusCode and gSuccess. The worker writes the result fields without a
 * lock, so they should be read only once the finished handler runs.
 */
#include "pos/payments/Loyalty_ElectroLineU.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <optional>

#include "platform/BoundedRead.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/payments/uRESTObjects.h"
#include "pos/payments/JsonBody.h"

namespace electroline {

namespace {

constexpr const char* kApi = "/ElP.Application.Loyalty/Loyalty/api";

platform::IniFile Settings() { return platform::IniFile(platform::ProgramFile("files/settings.ini")); }

using jsonbody::Text;
// An amount as a JSON number: two decimals with a point, whatever the till's locale.
QByteArray Number(const platform::Currency& amount) { return amount.Format(2).toLatin1(); }
QByteArray Number(int value) { return QByteArray::number(value); }

using jsonbody::Object;

// The elements must be finished JSON texts: they are joined as they are, with no quoting or
// escaping. Elements 1 and 2 give [1,2], and an empty list gives [].
QByteArray Array(const QList<QByteArray>& elements) {
  QByteArray out = "[";
  for (qsizetype i = 0; i < elements.size(); ++i) {
    if (i > 0) out += ',';
    out += elements[i];
  }
  return out + ']';
}

}  // namespace

QString BaseUrl() {
  QString url = Settings().ReadString("ElectroLine", "URL", "").trimmed();
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

QString CaFile() { return platform::CaFileSetting("ElectroLine"); }

// Returning false leaves pPath as it was and pPost false. The cell is part of the path for the two
// GET kinds only; the POST kinds carry it in their body as accountId.
bool PathOf(const QString& pKind, const QString& pCell, QString& pPath, bool& pPost) {
  // One segment whatever the cell holds: a "/", "?" or "#" must not change the request.
  const QString cell = QString::fromLatin1(QUrl::toPercentEncoding(pCell));
  const QString api = QLatin1String(kApi);
  pPost = false;
  if (pKind == QLatin1String("GetUserLoyaltyPoints")) {
    pPath = api + "/User/GetUserLoyaltyPoints/" + cell;
  } else if (pKind == QLatin1String("BalanceInquiry")) {
    pPath = api + "/User/BalanceInquiry/" + cell;
  } else if (pKind == QLatin1String("UpdateSale")) {
    pPath = api + "/Transaction/UpdateSale";
    pPost = true;
  } else if (pKind == QLatin1String("Redemption")) {
    pPath = api + "/Transaction/RequestLineItemRedemption";
    pPost = true;
  } else {
    return false;
  }
  return true;
}

// Takes the list by value because it fills in blank codes from the description; the caller's lines
// keep theirs. An empty list gives an empty body, which run takes as the sign not to send.
QByteArray SaleReportBody(const R_EL_Member& m, T_Loyalty_EL_POS_Items pItems) {
  if (pItems.isEmpty()) return {};
  for (R_POS_Item_EL& item : pItems)
    if (item.code.trimmed().isEmpty()) item.code = item.description;
  const R_POS_Item_EL& first = pItems.first();
  QList<QByteArray> basket;
  for (const R_POS_Item_EL& item : pItems)
    basket << Object({{"productCode", Text(item.code)},
                      {"categoryCode", Text(QString())},
                      {"qty", Number(item.quantity)},
                      {"price", Number(item.price)},
                      {"discountedPrice", Number(item.price_Disc)},
                      {"description", Text(item.description)},
                      {"itemId", Number(item.PID)},
                      {"parentItemId", "0"},
                      {"loyaltyMultiplier", "1"}});
  // enteredAmount is a quoted string here, such as "150.00", while RedemptionBody sends it as a
  // bare number. The cell number fills accountId, mobileNumber and externalId alike.
  return Object({{"requestId", Text(QString::number(first.order_Inv))},
                 {"transactionId", Text(first.order_GUID)},
                 {"accountId", Text(m.cell_number)},
                 {"amount", Object({{"valueCode", Text(first.order_ValueCode)},
                                    {"enteredAmount", Text(first.gross_order_total.Format(2))}})},
                 {"basketItems", Array(basket)},
                 {"customerInfo", Object({{"mobileNumber", Text(m.cell_number)},
                                          {"email", Text(m.email)},
                                          {"externalId", Text(m.cell_number)},
                                          {"nickname", Text(QString())},
                                          {"cvvEnabled", "false"}})}});
}

// Unlike in the sale report, codes go out unchanged even when blank, discountedPrice and itemId
// are fixed at 0, and there is no transactionId or customerInfo.
QByteArray RedemptionBody(const R_EL_Member& m, const T_Loyalty_EL_POS_Items& pItems) {
  if (pItems.isEmpty()) return {};
  const R_POS_Item_EL& first = pItems.first();
  QList<QByteArray> basket;
  for (const R_POS_Item_EL& item : pItems)
    basket << Object({{"productCode", Text(item.code)},
                      {"categoryCode", Text(QStringLiteral("0"))},
                      {"qty", Number(item.quantity)},
                      {"price", Number(item.price)},
                      {"discountedPrice", "0"},
                      {"description", Text(item.description)},
                      {"itemId", "0"},
                      {"parentItemId", "0"}});
  // The redemption is asked for and committed in the same request: run sends no second call to
  // confirm it. order_total is used here, not gross_order_total.
  return Object({{"requestId", Text(QString::number(first.order_Inv))},
                 {"accountId", Text(m.cell_number)},
                 {"amount", Object({{"valueCode", Text(first.order_ValueCode)},
                                    {"enteredAmount", Number(first.order_total)}})},
                 {"basketItems", Array(basket)},
                 {"commitTransaction", "true"}});
}

QString UnableText(const QString& pKind) {
  return QStringLiteral("Electronicline Error: unable to ") + pKind + QStringLiteral(" response");
}

QString NoReplyText(const QString& pKind) {
  return QStringLiteral("Electronicline Response Error: ") + pKind + QStringLiteral(" Possible time out or no internet");
}

}  // namespace electroline

namespace {

constexpr int kTimeoutMs = 30000;

// A member as text, whether the service sent a string, a number or a Boolean; nullopt when absent.
std::optional<QString> TextOf(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  // Null, objects and arrays count as absent, so a caller's fallback applies to them as it does to
  // a missing key.
  if (it == o.constEnd() || it->isNull() || it->isUndefined() || it->isObject() || it->isArray()) return std::nullopt;
  if (it->isString()) return it->toString();
  if (it->isBool()) return it->toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return it->toVariant().toString();
}

// A number sent as a JSON number or as its text (a point, or the till's own decimal separator).
std::optional<double> NumberOf(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd()) return std::nullopt;
  if (it->isDouble()) return it->toDouble();
  if (!it->isString()) return std::nullopt;
  const QString text = it->toString().trimmed();
  bool ok = false;
  // The point form is tried first so that 12.5 reads the same on every till. 12,5 fails that test
  // and is then read as 12.5 if the default locale uses a decimal comma.
  double value = QLocale::c().toDouble(text, &ok);
  if (!ok) value = QLocale().toDouble(text, &ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

// The address and CA file are read from the settings here, on the creating thread, so run uses the
// values in force when the object was made.
T_Loyalty_ElectroLine::T_Loyalty_ElectroLine(const R_Token_EL_Auth& pAuth, const R_EL_Member& pMember,
                                             const QString& pLogFilesPath, const QString& pRequestType,
                                             const T_Loyalty_EL_POS_Items& p_Loyalty_POS_Items, bool pDevMode)
    : fLogFilesPath(pLogFilesPath),
      fURL(electroline::BaseUrl()),
      fCaFile(electroline::CaFile()),
      fRequestType(pRequestType),
      fAuth(pAuth),
      fMember(pMember),
      gRequestType(pRequestType),
      g_Loyalty_POS_Items(p_Loyalty_POS_Items) {
  (void)pDevMode;  // request and reply files would hold members' numbers: never written
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    // With this object as context, the call is queued to the thread the object belongs to, which
    // therefore needs a running event loop. The handler must copy whatever it wants to keep, as
    // the object is deleted soon afterwards.
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// Destroying a QThread that still runs aborts the program, and run uses members of this class;
// waiting here keeps them alive until it has returned.
T_Loyalty_ElectroLine::~T_Loyalty_ElectroLine() { wait(); }

T_Loyalty_ElectroLine* T_Loyalty_ElectroLine::Start(const R_Token_EL_Auth& pAuth, const R_EL_Member& pMember,
                                                    const QString& pLogFilesPath, const QString& pRequestType,
                                                    const T_Loyalty_EL_POS_Items& pItems,
                                                    std::function<void(T_Loyalty_ElectroLine&)> pOnTerminate) {
  auto* thread = new T_Loyalty_ElectroLine(pAuth, pMember, pLogFilesPath, pRequestType, pItems, true);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  // The pointer stays valid only until the handler has run and the deferred delete is carried out.
  return thread;
}

void T_Loyalty_ElectroLine::ClearResults() {
  gMessage.clear();
  gSuccess = false;
  gStatusCode = 0;
  gResponse.clear();
  gConfirmCancel.clear();
  gEL_Response = R_EL_Response();
}

void T_Loyalty_ElectroLine::run() {
  QString path;
  bool post = false;
  if (!electroline::PathOf(fRequestType, fMember.cell_number, path, post)) return;
  ClearResults();
  TRESTRequestParams request;
  request.Method = post ? TRESTRequestMethod::rmPOST : TRESTRequestMethod::rmGET;
  request.URL = fURL + path;
  request.ContentType = QStringLiteral("application/json");
  request.AuthMethod = amNONE;
  for (const auto& [name, value] : {std::pair{"Accept", QStringLiteral("application/json")},
                                    std::pair{"privateKey", fAuth.Token}}) {
    TRESTRequestParameter& p = request.CustomParams.AddItem();
    p.Name = QLatin1String(name);
    p.Value = value;
    p.Kind = TRESTRequestParameterKind::pkHTTPHEADER;
    p.DoNotEncode = true;
  }
  if (post) {
    request.CustomBody = fRequestType == QLatin1String("UpdateSale")
                             ? electroline::SaleReportBody(fMember, g_Loyalty_POS_Items)
                             : electroline::RedemptionBody(fMember, g_Loyalty_POS_Items);
    // A sale report or redemption without a line has nothing to say: not sent.
    if (request.CustomBody.isEmpty()) {
      gMessage = electroline::UnableText(fRequestType);
      return;
    }
  }
  if (fURL.isEmpty()) {
    gMessage = QStringLiteral("Electronicline Error: no service address (URL of section ElectroLine in "
                              "files/settings.ini)");
    return;
  }
  // The private key travels in a header: only to an address whose peer can be checked.
  if (!platform::Http::SafeForSecrets(fURL)) {
    gMessage = QStringLiteral("Electronicline Error: the service address (URL of section ElectroLine in "
                              "files/settings.ini) must be an https address");
    return;
  }
  const TRESTResult result = RESTExecute(request, kTimeoutMs, fCaFile);
  gResponse = result.Content;
  gStatusCode = result.StatusCode;
  gSuccess = result.Success;
  // Runs after the three fields are stored because it reads gResponse and may turn gSuccess back
  // to false.
  ReadReply();
}

// Can only lower gSuccess, never raise it: a call the transport reported as failed stays failed
// even when its JSON says success.
void T_Loyalty_ElectroLine::ReadReply() {
  const QString& kind = fRequestType;
  if (gResponse.isEmpty()) {
    gSuccess = false;
    gMessage = electroline::NoReplyText(kind);
    return;
  }
  // GetUserLoyaltyPoints is not parsed: the raw text stays in gResponse, with the success flag of
  // the exchange.
  if (kind != QLatin1String("BalanceInquiry") && kind != QLatin1String("UpdateSale") &&
      kind != QLatin1String("Redemption"))
    return;
  QString error;
  const QJsonDocument doc = platform::ReadJson(gResponse, &error);
  const QJsonObject reply = doc.object();
  if (!error.isEmpty() || !doc.isObject()) {
    gSuccess = false;
    gMessage = electroline::UnableText(kind);
    return;
  }
  gMessage = TextOf(reply, "message").value_or(electroline::UnableText(kind));
  const std::optional<QString> successful = TextOf(reply, "isSuccessful");
  if (!successful) {
    gConfirmCancel.clear();
    gMessage = electroline::UnableText(kind);
  } else {
    // Only false, as a Boolean or as text in any letter case, means fail; any other readable value
    // counts as success.
    gConfirmCancel = successful->toLower() == QLatin1String("false") ? QStringLiteral("fail") : QStringLiteral("success");
  }
  // Covers fail and the empty value left when isSuccessful is absent. On fail, gMessage keeps the
  // service's own message if it sent one.
  if (gConfirmCancel != QLatin1String("success")) {
    gSuccess = false;
    return;
  }
  gMessage.clear();
  if (kind == QLatin1String("Redemption")) {
    gEL_Response.amount = NumberOf(reply, "amount").value_or(0);
    gEL_Response.amountPaid = NumberOf(reply, "amountPaid").value_or(0);
  }
  // ReadReply is public and may be called again; without this the balances would pile up.
  gEL_Response.balances.clear();
  // A missing balances entry, or one that is not an array, gives an empty array, so the list stays
  // empty and gSuccess is left alone.
  for (const QJsonValue& v : reply.value(QStringLiteral("balances")).toArray()) {
    const QJsonObject b = v.toObject();
    const auto amount = NumberOf(b, "amount"), difference = NumberOf(b, "difference"),
               rate = NumberOf(b, "exchangeRate");
    const auto code = TextOf(b, "valueCode");
    // A balance that cannot be read ends the list; those before it stand.
    if (!v.isObject() || !amount || !difference || !rate || !code) break;
    // Filled by position, in the order R_balances declares its fields. If the second of three
    // entries lacks exchangeRate, only the first is kept.
    gEL_Response.balances.append({*amount, *difference, *rate, *code});
  }
}
