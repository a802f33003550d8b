// The online POS payment requests to the cloud service.
#include "pos/tender/OnlinePaymentThread.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include "platform/BoundedRead.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

namespace onlinepay {

namespace {

// Gives a complete JSON string, quotes included. Member names do not pass through here, as they
// are fixed literals that need no escaping.
QByteArray Quoted(const QString& text) { return '"' + EscapeJsonText(text).toUtf8() + '"'; }

// One JSON object: the members as given, then "whsyncid", "device", "system" and "auth".
QByteArray Body(const QList<QPair<const char*, QString>>& pOwn, const QString& pWHSyncID, const QString& pDevice,
                const QString& pSystem, const QString& pToken) {
  // The text is put together by hand because QJsonObject sorts its members by name and would lose
  // the given order.
  QByteArray out = "{";
  const auto member = [&out](const char* key, const QByteArray& value) {
    // A size above 1 means that something follows the opening brace, so the first member gets no
    // comma and each later one does.
    if (out.size() > 1) out += ',';
    out += '"' + QByteArray(key) + "\":" + value;
  };
  for (const auto& [key, value] : pOwn) member(key, Quoted(value));
  member("whsyncid", Quoted(pWHSyncID));
  member("device", Quoted(pDevice));
  member("system", Quoted(pSystem));
  // The value is already a JSON object and goes in unquoted; only the token inside it is variable
  // and needs escaping.
  member("auth", "{\"user\":\"\",\"password\":\"\",\"service\":\"vosk_auth\",\"token\":" + Quoted(pToken) + '}');
  return out + '}';
}

}  // namespace

// A missing setting and a blank one both give the default. Trailing slashes go because the request
// paths begin with one: "api//" becomes "api", and the path is then simply appended.
QString BaseUrl() {
  platform::IniFile ini(platform::ProgramFile("files/settings.ini"));
  QString url = ini.ReadString("OnlinePayment", "URL", kDefaultBaseUrl).trimmed();
  if (url.isEmpty()) url = kDefaultBaseUrl;
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

QByteArray ViewBody(const QString& pInvNumber, const QString& pWHSyncID, const QString& pDevice,
                    const QString& pSystem, const QString& pToken) {
  return Body({{"request", QStringLiteral("posinvoice")}, {"invnumber", pInvNumber}}, pWHSyncID, pDevice, pSystem,
              pToken);
}

QByteArray MarkBody(const QString& pGUID, const QString& pWHSyncID, const QString& pDevice, const QString& pSystem,
                    const QString& pToken) {
  return Body({{"request", QStringLiteral("markpayment")}, {"identifier", pGUID}}, pWHSyncID, pDevice, pSystem,
              pToken);
}

// Names no sale and no payment; the sync id, device and system are all that limit what is cleared.
QByteArray ClearBody(const QString& pWHSyncID, const QString& pDevice, const QString& pSystem, const QString& pToken) {
  return Body({{"request", QStringLiteral("clearpayments")}}, pWHSyncID, pDevice, pSystem, pToken);
}

bool RPaymentReply::Usable() const {
  bool ok = false;
  const double amount = Allocated.trimmed().toDouble(&ok);
  return Tran_Status == QLatin1String("open") && ok && amount > 0;
}

QString RPaymentReply::StatusText() const {
  return QStringLiteral("Status: ") + Tran_Status + QStringLiteral(" Amount Allocated: ") + Allocated;
}

// Resets pOut first, so nothing of an earlier reply survives. The payment members stay empty,
// hence Usable() is false after this call whatever the reply holds.
bool ReadPaymentReplyStatus(const QString& pReply, RPaymentReply& pOut, QString& pError) {
  pOut = RPaymentReply();
  const QJsonDocument doc = platform::ReadJson(pReply);
  if (!doc.isObject()) {
    pError = QStringLiteral("the reply is not a JSON object");
    return false;
  }
  const QJsonObject o = doc.object();
  pOut.HasStatus = o.contains(QLatin1String("status"));
  pOut.Status = o.value(QLatin1String("status")).toVariant().toString();
  pOut.Description = o.value(QLatin1String("description")).toVariant().toString();
  return true;
}

// True means that the reply could be read, not that the payment is good: callers check Failed()
// and then Usable().
bool ReadPaymentReply(const QString& pReply, RPaymentReply& pOut, QString& pError) {
  pOut = RPaymentReply();
  QString parse;
  const QJsonDocument doc = platform::ReadJson(pReply, &parse);
  if (!doc.isObject()) {
    pError = QStringLiteral("the reply is not a JSON object");
    return false;
  }
  const QJsonObject o = doc.object();
  const auto text = [&o](const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.isDouble() ? QString::number(v.toDouble()) : v.toVariant().toString();
  };
  pOut.HasStatus = o.contains(QLatin1String("status"));
  pOut.Status = text("status");
  pOut.Description = text("description");
  // An error reply need not carry payment members, so it is accepted before the check for them;
  // its status and description are already filled in.
  if (pOut.Failed()) return true;
  for (const char* key : {"tran_status", "allocated", "uid", "identifier", "system", "device"})
    if (!o.contains(QLatin1String(key))) {
      pError = QStringLiteral("the reply holds no \"%1\"").arg(QLatin1String(key));
      return false;
    }
  pOut.Tran_Status = text("tran_status");
  pOut.Allocated = text("allocated");
  pOut.Uid = text("uid");
  pOut.Identifier = text("identifier");
  pOut.System = text("system");
  pOut.Device = text("device");
  return true;
}

}  // namespace onlinepay

// Address and certificate file are read here, in the creating thread, so run() works from members
// alone and reads no settings.
TOnlinePayment_Thread::TOnlinePayment_Thread(const QString& pToken, const QString& pInvNumber, const QString& pDevice,
                                             const QString& pSystem, const QString& pType, const QString& pGUID,
                                             const QString& pWarehouse)
    : fInvoiceNumber(pInvNumber),
      fWHSyncID(pWarehouse),
      fToken(pToken),
      fLiveURL(onlinepay::BaseUrl()),
      fDevice(pDevice),
      fSystem(pSystem),
      fType(pType),
      fGUID(pGUID),
      fCaFile(platform::CaFileSetting(QStringLiteral("OnlinePayment"))) {}

// Destroying a QThread that still runs ends the program, so this blocks until run() has returned,
// which can take as long as the request.
TOnlinePayment_Thread::~TOnlinePayment_Thread() { wait(); }

// The handler and both connections are in place before start(), otherwise a quick request could
// finish unheard. The pointer returned is valid only until the worker has freed itself, so callers
// must not keep it beyond the handler.
TOnlinePayment_Thread* TOnlinePayment_Thread::Create(const QString& pToken, const QString& pInvNumber,
                                                     const QString& pDevice, const QString& pSystem,
                                                     const QString& pType, const QString& pGUID,
                                                     const QString& pWarehouse, QObject* pReceiver,
                                                     std::function<void(TOnlinePayment_Thread&)> pOnTerminate) {
  auto* thread = new TOnlinePayment_Thread(pToken, pInvNumber, pDevice, pSystem, pType, pGUID, pWarehouse);
  thread->fOnTerminate = std::move(pOnTerminate);
  // The worker object is the context and lives in the thread that called Create, so the handler
  // runs there and needs that thread's event loop. deleteLater comes last because the handler
  // still reads the response.
  connect(thread, &QThread::finished, thread, [thread] {
    if (thread->fOnTerminate) thread->fOnTerminate(*thread);
    thread->deleteLater();
  });
  // Only the handler is dropped when the receiver goes; the request runs to its end and the worker
  // still frees itself.
  if (pReceiver) connect(pReceiver, &QObject::destroyed, thread, [thread] { thread->fOnTerminate = nullptr; });
  thread->start();
  return thread;
}

// Any other pair falls through to viewing, for example "addpay" with "Close". The result is meant
// to be read after the thread has finished, so it has no lock.
void TOnlinePayment_Thread::run() {
  if (fSystem == QLatin1String("addpay") && fType == QLatin1String("close")) fResponse = MarkPayment();
  else if (fSystem == QLatin1String("addpay") && fType == QLatin1String("clear")) fResponse = ClearPayments();
  else fResponse = ViewPayment();
}

QString TOnlinePayment_Thread::ViewPayment() {
  return Post(onlinepay::kViewPath, onlinepay::ViewBody(fInvoiceNumber, fWHSyncID, fDevice, fSystem, fToken));
}

QString TOnlinePayment_Thread::MarkPayment() {
  return Post(onlinepay::kMarkPath, onlinepay::MarkBody(fGUID, fWHSyncID, fDevice, fSystem, fToken));
}

QString TOnlinePayment_Thread::ClearPayments() {
  return Post(onlinepay::kClearPath, onlinepay::ClearBody(fWHSyncID, fDevice, fSystem, fToken));
}

// Each failure gives an empty text and sets fMessage. A good status with an empty body also gives
// an empty text, so the message tells the two apart.
QString TOnlinePayment_Thread::Post(const char* pPath, const QByteArray& pBody) {
  fMessage.clear();
  XMLRequest = pBody;
  platform::Http::Request call;
  call.Method = "POST";
  call.Url = fLiveURL + QLatin1String(pPath);
  call.Headers = {{"Content-Type", "application/json"}};
  call.Body = pBody;
  call.ConnectTimeoutMs = onlinepay::kConnectTimeoutMs;
  call.TimeoutMs = onlinepay::kReadTimeoutMs;
  call.CaFile = fCaFile;
  call.MinTls12 = true;
  // A payment state is a short answer: a larger one fails the call.
  call.MaxResponseBytes = 4 * 1024 * 1024;
  const platform::Http::Response response = platform::Http::Send(call);
  if (!response.Ok()) {
    fMessage = QStringLiteral("Server Error: ") + response.Error;
    return QString();
  }
  // The server did answer here, but a 404 or 500 page is not a payment reply; its body is dropped
  // and only the number is reported.
  if (response.Status < 200 || response.Status > 299) {
    fMessage = QStringLiteral("Server Error: HTTP status %1").arg(response.Status);
    return QString();
  }
  return QString::fromUtf8(response.Body);
}
