/*
 * Reports one bill to the FIRS service from a thread of its own and fetches the access token that
 * call needs. The helpers in firs build the request bodies, the security code and the QR links,
 * while T_FIRS_Thread runs one request and keeps the outcome in its fields. A bill comes either as
 * sale lines, which are turned into JSON first, or as a finished body that is posted as it stands.
 * A 401 reply leads to one new token and one more post. Results are read in OnTerminate, after
 * which the thread deletes itself.
 */
#include "pos/fiscal/NigeriaFIRSU.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

#include <exception>

#include "platform/BoundedRead.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

using platform::Currency;

namespace {

// Paths are appended straight to these addresses. Spaces go first, since a slash followed by a
// space would not be seen as the last character. An address of nothing but slashes ends up empty,
// which the requests report as not set.
QString WithoutTrailingSlash(QString pAddress) {
  pAddress = pAddress.trimmed();
  while (pAddress.endsWith('/')) pAddress.chop(1);
  return pAddress;
}

QString Str(const QString& pKey, const QString& pValue) {
  return '"' + pKey + QStringLiteral("\":\"") + EscapeJsonText(pValue) + '"';
}

// The service gets each tax as an array holding one object. Rate and amounts go in as quoted text,
// exactly as the caller formatted them.
QString Tax(const R_FIRS_Tax& pTax, bool pWithName) {
  QStringList members;
  if (pWithName) members << Str(QStringLiteral("tax_name"), pTax.tax_name);
  members << Str(QStringLiteral("rate"), pTax.rate) << Str(QStringLiteral("base_value"), pTax.base_value)
          << Str(QStringLiteral("value"), pTax.value);
  return QStringLiteral("[{") + members.join(',') + QStringLiteral("}]");
}

// A JSON reply's text member; empty when the reply is no object or lacks it.
std::optional<QString> ReplyText(const QByteArray& pBody, const char* pKey) {
  const QJsonDocument doc = platform::ReadJson(pBody);
  // Anything but an object has no members to look up, so a reply that is an array or no JSON at
  // all gives no value.
  if (!doc.isObject()) return std::nullopt;
  const QJsonValue v = doc.object().value(QLatin1String(pKey));
  if (v.isUndefined() || v.isNull()) return std::nullopt;
  if (v.isString()) return v.toString();
  // A number is accepted in place of text. With 17 significant digits a whole number such as 12345
  // stays "12345"; true, false, objects and arrays give no value.
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  return std::nullopt;
}

}  // namespace

// Read anew for each thread as it is constructed, so a changed settings file applies from the next
// request on and not to one already running.
R_FIRS_Link R_FIRS_Link::FromSettings() {
  const platform::IniFile ini(platform::ProgramFile("files/settings.ini"));
  R_FIRS_Link link;
  link.Api = WithoutTrailingSlash(ini.ReadString("FIRS", "api", ""));
  link.Portal = WithoutTrailingSlash(ini.ReadString("FIRS", "portal", ""));
  link.CaFile = platform::CaFileSetting("FIRS");
  return link;
}

namespace firs {

// 32 lower-case hexadecimal digits, taken over the UTF-8 bytes of the text.
QString Md5Hex(const QString& pText) {
  return QString::fromLatin1(QCryptographicHash::hash(pText.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The fields are joined without separators, so their order and exact formatting decide the code: a
// total written "100.0" instead of "100.00" gives a different one. The values must be the very
// texts that go into the bill.
QString SecurityCode(const R_FIRS_Submit_Header& h) {
  return Md5Hex(h.Client_Secret + h.vat_number + h.business_place + h.business_device + h.bill_number +
                h.bill_datetime + h.total_value);
}

// Seven fields with six "~" between them, the security code last. It needs no answer from the
// service, so it can be made before the bill is posted.
QString OfflineLink(const QString& pPortal, const R_FIRS_Submit_Header& h, const QString& pSecurityCode) {
  const QChar t('~');
  return pPortal + QLatin1String(kOfflinePath) + h.vat_number + t + h.bill_number + t + h.business_place + t +
         h.business_device + t + h.bill_datetime + t + h.total_value + t + pSecurityCode;
}

QString OnlineLink(const QString& pPortal, const QString& pPaymentCode) {
  return pPortal + QLatin1String(kOnlinePath) + pPaymentCode;
}

// The JSON is put together as text to keep the members in this order. Str escapes every value, so
// a quote in a field cannot end its string early. The amounts are quoted too, and only the "other"
// tax carries a name.
QByteArray BillBody(const R_FIRS_POS& pBill, const QString& pSecurityCode) {
  const R_FIRS_Submit_Header& h = pBill.TranHeader;
  const QStringList bill = {Str("vat_number", h.vat_number),       Str("business_place", h.business_place),
                            Str("business_device", h.business_device), Str("bill_number", h.bill_number),
                            Str("bill_datetime", h.bill_datetime), Str("total_value", h.total_value),
                            Str("tax_free", h.tax_free),           Str("payment_type", h.payment_type),
                            Str("security_code", pSecurityCode),   Str("resend", h.resend)};
  const QString text = QStringLiteral("{\"bill\":{") + bill.join(',') + QStringLiteral("},\"bill_taxes\":") +
                       Tax(pBill.bill_taxes, false) + QStringLiteral(",\"bill_tax_gst\":") +
                       Tax(pBill.bill_tax_gst, false) + QStringLiteral(",\"bill_tax_other\":") +
                       Tax(pBill.bill_tax_other, true) + QStringLiteral("}\r\n");
  return text.toUtf8();
}

QByteArray TokenBody(const R_FIRS_Token_Auth& a) {
  const std::pair<const char*, QString> fields[] = {{"client_id", a.client_id},
                                                    {"client_secret", a.client_secret},
                                                    {"grant_type", QStringLiteral("password")},
                                                    {"username", a.UserName},
                                                    {"password", a.Password}};
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    // Values are percent-encoded, so a password "a&b" travels as "a%26b" and does not start a new
    // field. The names are fixed plain words and need no encoding.
    body += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

QString Amount(Currency pValue) { return pValue.Format(2); }

QString Rate(double pPercent) { return Currency::FromDouble(pPercent).Format(2); }

// The comparison is exact: "C" stays "C", while "c", an empty text or any unknown kind becomes
// "O".
QString PaymentLetter(const QString& pKind) {
  static const QStringList known = {"C", "T", "K", "D", "P", "O"};
  return known.contains(pKind) ? pKind : QStringLiteral("O");
}

}  // namespace firs

T_FIRS_Thread::T_FIRS_Thread(const QString& pRequest, const R_FIRS_Token_Auth& pAuth, const QString& pToken,
                             const TPosLines& pPOSLines, const QString& pLogFilesPath, bool pDevMode)
    : fAuth(pAuth),
      fPOSLines(pPOSLines),
      fLogFilesPath(pLogFilesPath),
      fRequest(pRequest),
      fToken(pToken),
      fDevMode(pDevMode),
      fLink(R_FIRS_Link::FromSettings()) {
  // The thread object is the context, so this runs in the thread that created it, once its event
  // loop gets there. The callback comes before deleteLater and must copy what it needs, as the
  // object is gone soon after.
  connect(this, &QThread::finished, this, [this] {
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// A QThread must not be destroyed while it runs, so destruction blocks until run has returned.
T_FIRS_Thread::~T_FIRS_Thread() { wait(); }

T_FIRS_Thread* T_FIRS_Thread::Start(const QString& pRequest, const R_FIRS_Token_Auth& pAuth, const QString& pToken,
                                    const TPosLines& pPOSLines, const QString& pLogFilesPath, bool pDevMode,
                                    std::function<void(T_FIRS_Thread&)> pOnTerminate) {
  auto* thread = new T_FIRS_Thread(pRequest, pAuth, pToken, pPOSLines, pLogFilesPath, pDevMode);
  // Set before start, because a short request may finish at once and the callback has to be in
  // place by then.
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

// Posts a body built earlier, byte for byte. With gBill filled, Execute skips BuildBillJson, so
// the few fields taken from the body here are all that is known of the bill: no amounts are set
// and no offline link is made.
T_FIRS_Thread* T_FIRS_Thread::StartBill(const R_FIRS_Token_Auth& pAuth, const QString& pToken,
                                        const QByteArray& pBody, bool pDevMode,
                                        std::function<void(T_FIRS_Thread&)> pOnTerminate) {
  auto* thread = new T_FIRS_Thread(QStringLiteral("send"), pAuth, pToken, {}, QString(), pDevMode);
  thread->gBill = pBody;
  const QJsonObject bill = QJsonDocument::fromJson(pBody).object().value(QLatin1String("bill")).toObject();
  thread->gSID = bill.value(QLatin1String("security_code")).toString();
  thread->gPAYMENTTYPE = bill.value(QLatin1String("payment_type")).toString();
  thread->gTRS_TRAN_DATE = bill.value(QLatin1String("bill_datetime")).toString();
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

// An exception leaving a thread's run would end the whole program, so each one is turned into a
// failed result with a message.
void T_FIRS_Thread::run() {
  try {
    Execute();
  } catch (const std::exception& e) {
    gSuccess = false;
    qMessage = QString::fromUtf8(e.what());
  } catch (...) {
    gSuccess = false;
    qMessage = QStringLiteral("The FIRS request failed");
  }
}

void T_FIRS_Thread::Execute() {
  if (fRequest == QLatin1String("token")) {
    RequestAccessToken();
    return;
  }
  if (fRequest != QLatin1String("send")) return;
  // A body from StartBill is used as it is. Without one it is built from the sale lines, and
  // nothing is posted when there are none or an amount does not parse.
  if (gBill.isEmpty() && !BuildBillJson()) return;
  // Only a refused token earns a new one and a second post. A post whose answer was lost may have
  // reached the service, and posting it again at once could report the bill twice.
  if (PostBillReport()) return;
  RequestAccessToken();
  fToken = gOAuth2_AccessToken;
  PostBillReport();
}

bool T_FIRS_Thread::BuildBillJson() {
  if (fPOSLines.isEmpty()) return false;
  const R_FIRS_POS& bill = fPOSLines.first();
  struct RNumber {
    const QString& Text;
    Currency& Into;
  };
  const RNumber numbers[] = {{bill.TranHeader.total_value, gTRS_TOTAL},
                             {bill.bill_taxes.value, gTRS_VAT},
                             {bill.bill_taxes.base_value, gTRS_VAT_AMOUNT},
                             {bill.bill_tax_gst.value, gTRS_TAX},
                             {bill.bill_tax_gst.base_value, gTRS_TAX_AMOUNT},
                             {bill.bill_tax_other.value, gTRS_TAX2},
                             {bill.bill_tax_other.base_value, gTRS_TAX2_AMOUNT}};
  // All seven amounts are parsed before the first is assigned, so a bill with one unreadable
  // amount leaves the result fields as they were.
  Currency read[std::size(numbers)];
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    const std::optional<Currency> v = Currency::Parse(numbers[i].Text);
    if (!v) {
      qMessage = QStringLiteral("The bill's amount \"%1\" is no number").arg(numbers[i].Text);
      return false;
    }
    read[i] = *v;
  }
  for (std::size_t i = 0; i < std::size(numbers); ++i) numbers[i].Into = read[i];
  gPAYMENTTYPE = bill.TranHeader.payment_type;
  gTRS_TRAN_DATE = bill.TranHeader.bill_datetime;
  // Must come before BillBody, which writes the gSID set here into the JSON.
  ComputeSecurityCode();
  gBill = firs::BillBody(bill, gSID);
  return true;
}

void T_FIRS_Thread::ComputeSecurityCode() {
  const R_FIRS_Submit_Header& h = fPOSLines.first().TranHeader;
  gSID = firs::SecurityCode(h);
  gQRCode_OfLine = firs::OfflineLink(fLink.Portal, h, gSID);
}

// False means one thing only, a 401 reply, on which Execute fetches a new token. Every other end,
// failures included, returns true, and gSuccess tells whether the bill was accepted.
bool T_FIRS_Thread::PostBillReport() {
  // Clears what a first attempt left, so after a second post the fields describe that one alone.
  qMessage.clear();
  gSuccess = false;
  qStatusCode = 0;
  gResponse.clear();
  gAnswerLost = false;
  if (fLink.Api.isEmpty()) {
    qMessage = QStringLiteral("The FIRS API address is not set");
    return true;
  }
  // The token and the client secret travel with the call: only to an address whose peer can be checked.
  if (!platform::Http::SafeForSecrets(fLink.Api)) {
    qMessage = QStringLiteral("The FIRS API address (api of section FIRS in files/settings.ini) must be an https address");
    return true;
  }
  platform::Http::Request call;
  call.Method = "POST";
  call.Url = fLink.Api + QLatin1String(firs::kBillPath);
  call.Headers = {{"Content-Type", "application/json"},
                  {"Authorization", "Bearer " + fToken.toUtf8()},
                  {"Accept", "application/json"}};
  call.Body = gBill;
  call.ConnectTimeoutMs = firs::kBillTimeoutMs;
  call.TimeoutMs = firs::kBillTimeoutMs;
  call.CaFile = fLink.CaFile;
  call.MaxResponseBytes = firs::kMaxReplyBytes;
  const platform::Http::Response response = platform::Http::Send(call);
  // The reply is kept as received before its status is looked at, so it is there for refused bills
  // as well.
  gResponse = QString::fromUtf8(response.Body);
  if (!response.Ok()) {
    // A connection never made cannot have delivered the bill; anything later may have.
    gAnswerLost = response.Failed != platform::Http::Failure::Connect && response.Failed != platform::Http::Failure::Tls;
    qMessage = response.Error;
    return true;
  }
  qStatusCode = int(response.Status);
  if (response.Status == 401) return false;
  // Only status 200 counts as accepted. A reply without a payment code is still a success, but
  // then gUID and the online link are not set from it.
  if (response.Status == 200) {
    gSuccess = true;
    if (const std::optional<QString> code = ReplyText(response.Body, "payment_code")) {
      gUID = *code;
      gQRCode_Online = firs::OnlineLink(fLink.Portal, gUID);
    }
    return true;
  }
  if (const std::optional<QString> message = ReplyText(response.Body, "message")) qMessage = *message;
  return true;
}

// Fetches a token with the account's name and password. The outcome shows in gNewToken and
// gOAuth2_AccessToken, not in a return value.
void T_FIRS_Thread::RequestAccessToken() {
  gResponse.clear();
  if (fLink.Api.isEmpty()) {
    qMessage = QStringLiteral("The FIRS API address is not set");
    return;
  }
  // The token and the client secret travel with the call: only to an address whose peer can be checked.
  if (!platform::Http::SafeForSecrets(fLink.Api)) {
    qMessage = QStringLiteral("The FIRS API address (api of section FIRS in files/settings.ini) must be an https address");
    return;
  }
  platform::Http::Request call;
  call.Method = "POST";
  call.Url = fLink.Api + QLatin1String(firs::kTokenPath);
  call.Headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}};
  call.Body = firs::TokenBody(fAuth);
  call.ConnectTimeoutMs = firs::kTokenTimeoutMs;
  call.TimeoutMs = firs::kTokenTimeoutMs;
  call.CaFile = fLink.CaFile;
  call.MaxResponseBytes = firs::kMaxReplyBytes;
  const platform::Http::Response response = platform::Http::Send(call);
  gResponse = QString::fromUtf8(response.Body);
  // The token is taken from the reply's content. A missing or empty one leaves the earlier token
  // in place and gNewToken untouched.
  if (const std::optional<QString> token = ReplyText(response.Body, "access_token"); token && !token->isEmpty()) {
    gOAuth2_AccessToken = *token;
    gNewToken = true;
  }
  if (const std::optional<QString> refresh = ReplyText(response.Body, "refresh_token")) gOAuth2_RefreshToken = *refresh;
}
