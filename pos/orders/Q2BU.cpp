/*
 * Exchanges tokens, room lists and sale lines with a hotel's room-charge service, one request per
 * worker thread. The functions in q2b build the request texts and read the replies without
 * touching the network. Create starts a worker, run picks the request, and Exchange makes the
 * single HTTP call and records status and errors in the worker's fields. These fields have no
 * lock: the handler reads them once the thread has finished. Rooms and pos requests carry the
 * token given at construction, so a token request has to come first.
 */
#include "pos/orders/Q2BU.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/Http.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

namespace q2b {

namespace {

// Follows the JSON number grammar, because PosBody writes these values without quotes. "0",
// "-1.50" and "2e3" pass; "", "01", ".5" and "+1" do not.
bool IsJsonNumber(const QString& pText) {
  static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
  return number.match(pText).hasMatch();
}

QString Quoted(const QString& pText) { return '"' + EscapeJsonText(pText) + '"'; }

// An element of a reply with its text and child elements, names without their namespace prefix.
using RNode = platform::XmlElement;

// A missing child and an empty one look the same to the caller: both give an empty text.
QString ChildText(const RNode& pNode, const QString& pName) {
  const RNode* c = pNode.Child(pName);
  return c ? c->Text : QString();
}

// The document element of an XML text; false when the text is no well-formed XML or passes the limits.
bool ReadXml(const QByteArray& pText, RNode& pRoot) {
  // Turns the reader's exception into a return value; exceptions of other types pass through.
  try {
    pRoot = platform::ReadXmlTree(pText);
    return true;
  } catch (const platform::Exception&) {
    return false;
  }
}

}  // namespace

QByteArray TokenBody(const RQ2BAuth& pAuth) {
  // Without the encoding, a "&" or "=" inside a password would split the form: "a&b" is sent as
  // "a%26b".
  return "username=" + QUrl::toPercentEncoding(pAuth.UserName) + "&password=" +
         QUrl::toPercentEncoding(pAuth.Password) + "&grant_type=" + QUrl::toPercentEncoding(pAuth.GrantType);
}

QString RoomsTarget(const QString& pVenue) {
  return QLatin1String(kRoomsPath) + "?id=" + QString::fromLatin1(QUrl::toPercentEncoding(pVenue));
}

QString CleanNumber(const QString& pText) {
  QString text;
  // "1 234,50" becomes "1234.50". Each comma turns into a point, so "1,234.50" becomes "1.234.50",
  // which PosBody then refuses as no number.
  for (const QChar c : pText)
    if (!c.isSpace()) text += c == ',' ? QChar('.') : c;
  return text;
}

QString TranDate(const QDateTime& pAt) {
  // Local parts as pDate-time holds them, on a 24-hour clock with three digits of milliseconds and
  // no zone offset.
  return pAt.toString(QStringLiteral("yyyy-MM-dd")) + 'T' + pAt.toString(QStringLiteral("hh:mm:ss.zzz"));
}

QByteArray PosBody(const TQ2B_POS& pLines, const QDateTime& pNow, QString& pError) {
  // All or nothing: the first bad value empties the result, so a sale is not charged in part. An
  // empty list is no error and gives "[]".
  pError.clear();
  QStringList objects;
  for (int i = 0; i < pLines.size(); ++i) {
    // Works on a copy, so the caller's lines keep their text as it was entered.
    RQ2B_POS line = pLines[i];
    // Lines without a date all get the same pNow, not a time of their own.
    if (line.TranDate.isEmpty()) line.TranDate = TranDate(pNow);
    line.UnitPrice = CleanNumber(line.UnitPrice);
    line.LineTotal = CleanNumber(line.LineTotal);
    line.VAT = CleanNumber(line.VAT);
    QStringList members;
    // The value goes in unquoted, so text that is no number would break the JSON around it. The
    // first error is kept and later checks are skipped; the bad member is still appended, but the
    // return at the end of the line discards it.
    auto bare = [&](const char* name, const QString& value) {
      if (pError.isEmpty() && !IsJsonNumber(value))
        pError = QStringLiteral("Line %1: \"%2\" is not a number: \"%3\"").arg(i + 1).arg(QLatin1String(name), value);
      members << Quoted(QLatin1String(name)) + ':' + value;
    };
    auto text = [&](const char* name, const QString& value) {
      members << Quoted(QLatin1String(name)) + ':' + Quoted(value);
    };
    bare("FolioNo", line.FolioNo);
    text("POSDescription", line.POS_Description);
    text("ItemDescription", line.ItemDescription);
    bare("TransactionID", line.TransactionID);
    // Quantity is not cleaned as the prices are: "1,5" is refused here but becomes 1.5 in
    // UnitPrice.
    bare("Quantity", line.Quantity);
    bare("UnitPrice", line.UnitPrice);
    bare("LineTotal", line.LineTotal);
    bare("VAT", line.VAT);
    text("Date", line.TranDate);
    // FOC is written as a bare JSON literal, so the case matters: "True" is refused.
    if (pError.isEmpty() && line.FOC != QLatin1String("true") && line.FOC != QLatin1String("false"))
      pError = QStringLiteral("Line %1: \"FOC\" is neither true nor false: \"%2\"").arg(i + 1).arg(line.FOC);
    members << Quoted(QStringLiteral("FOC")) + ':' + line.FOC;
    text("Group", line.Category);
    text("Sitting", line.Location);
    if (!pError.isEmpty()) return {};
    objects << '{' + members.join(',') + '}';
  }
  return ('[' + objects.join(',') + ']').toUtf8();
}

QString RoomLine(const RFolio& pFolio) {
  // FolioOfLine finds the folio by this "(F:" text, so the two have to change together.
  return pFolio.Lastname + ' ' + pFolio.Room + QStringLiteral(" (F: ") + pFolio.FolioNo + ')';
}

RoomsRead ReadRooms(const QByteArray& pReply, QList<RFolio>& pFolios) {
  // Cleared before parsing, so a failed read does not leave folios of an earlier call behind.
  pFolios.clear();
  RNode root;
  if (!ReadXml(pReply, root)) return RoomsRead::Unreadable;
  const QString name = QStringLiteral("ActiveQuoteLinesReturn");
  const RNode* ret = root.Name == name ? &root : root.Child(name);
  if (!ret) return RoomsRead::NoReturn;
  // A reply without "Quotelines" still counts as Listed, with no folios. Each child element is
  // taken as a folio whatever its name, and a missing field becomes an empty text.
  if (const RNode* lines = ret->Child(QStringLiteral("Quotelines")))
    for (const RNode& e : lines->Children)
      pFolios << RFolio{ChildText(e, QStringLiteral("Lastname")), ChildText(e, QStringLiteral("Room")),
                        ChildText(e, QStringLiteral("FolioNo"))};
  return RoomsRead::Listed;
}

bool FolioOfLine(const QString& pLine, int& pFolio) {
  // From "(F: 471)" the text after the marker is " 471)", which becomes 471 once trimmed and freed
  // of the bracket. Without a marker pFolio keeps its value; with a marker but no whole number it
  // is set to 0.
  const int at = pLine.indexOf(QLatin1String("(F:"), 0, Qt::CaseInsensitive);
  if (at < 0) return false;
  QString text = pLine.mid(at + 3).trimmed();
  text.remove(')');
  bool ok = false;
  pFolio = text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace q2b

TQ2B_Thread::TQ2B_Thread(const QString& pRequest, const RQ2BAuth& pQ2BAuth, const QString& pToken,
                         const TQ2B_POS& pQ2B_POS, bool pPrompt)
    : fRequest(pRequest),
      fQ2BAuth(pQ2BAuth),
      fToken(pToken),
      fQ2B_POS(pQ2B_POS),
      fPrompt(pPrompt),
      fCaFile(platform::CaFileSetting(QStringLiteral("Q2B"))) {
  while (fQ2BAuth.BaseUrl.endsWith('/')) fQ2BAuth.BaseUrl.chop(1);
}

// Destroying a QThread that still runs ends the program, so this blocks until run has returned.
TQ2B_Thread::~TQ2B_Thread() { wait(); }

TQ2B_Thread* TQ2B_Thread::Create(const QString& pRequest, const RQ2BAuth& pQ2BAuth, const QString& pToken,
                                 const TQ2B_POS& pQ2B_POS, bool pPrompt, QObject* pReceiver,
                                 std::function<void(TQ2B_Thread&)> pOnTerminate) {
  auto* thread = new TQ2B_Thread(pRequest, pQ2BAuth, pToken, pQ2B_POS, pPrompt);
  thread->fOnTerminate = std::move(pOnTerminate);
  // The worker object is the context, so the handler runs in the thread that created it and not in
  // the worker's. It is called before deleteLater, which keeps the reference valid for the length
  // of the call.
  connect(thread, &QThread::finished, thread, [thread] {
    if (thread->fOnTerminate) thread->fOnTerminate(*thread);
    thread->deleteLater();
  });
  // A receiver that is gone gets no call; the worker still frees itself.
  if (pReceiver) connect(pReceiver, &QObject::destroyed, thread, [thread] { thread->fOnTerminate = nullptr; });
  // Started last, so that the connections stand before the worker can finish.
  thread->start();
  return thread;
}

void TQ2B_Thread::run() {
  // An unknown request falls through all three tests and leaves message and response empty.
  fMessage.clear();
  if (fRequest == QLatin1String("token")) GetToken();
  else if (fRequest == QLatin1String("rooms")) GetRooms();
  else if (fRequest == QLatin1String("pos")) PostLines();
}

bool TQ2B_Thread::Exchange(const QByteArray& pMethod, const QString& pTarget, const QByteArray& pContentType,
                           const QByteArray& pBody, bool pBearer, QByteArray& pReply) {
  // Both address checks come before any traffic, so a failure here leaves fUnclear as it was.
  if (fQ2BAuth.BaseUrl.isEmpty()) {
    fMessage = QStringLiteral("Server Error: the address of the room-charge service is not set");
    return false;
  }
  // The password and the token travel with the calls: only to an address whose peer can be checked.
  if (!platform::Http::SafeForSecrets(fQ2BAuth.BaseUrl)) {
    fMessage = QStringLiteral("Server Error: the address of the room-charge service must be an https address");
    return false;
  }
  platform::Http::Request call;
  call.Method = pMethod;
  call.Url = fQ2BAuth.BaseUrl + pTarget;
  call.Headers = {{"Content-Type", pContentType}};
  // The token request goes without this header, since its credentials travel in the body.
  if (pBearer) call.Headers.append({"Authorization", "Bearer " + fToken.toUtf8()});
  call.Body = pBody;
  call.ConnectTimeoutMs = q2b::kConnectTimeoutMs;
  call.TimeoutMs = q2b::kReadTimeoutMs;
  call.CaFile = fCaFile;
  call.MinTls12 = true;
  call.MaxResponseBytes = q2b::kMaxReplyBytes;
  const platform::Http::Response response = platform::Http::Send(call);
  if (!response.Ok()) {
    fMessage = QStringLiteral("Server Error: ") + response.Error;
    // A connection never made cannot have delivered anything; anything later may have.
    fUnclear = response.Failed != platform::Http::Failure::Connect && response.Failed != platform::Http::Failure::Tls;
    return false;
  }
  fStatus = int(response.Status);
  // Any status outside 200 to 299 counts as failed: pReply is left alone and the status can still
  // be read from fStatus.
  if (fStatus < 200 || fStatus > 299) {
    fMessage = QStringLiteral("Server Error: HTTP status %1").arg(fStatus);
    return false;
  }
  pReply = response.Body;
  return true;
}

void TQ2B_Thread::GetToken() {
  QByteArray reply;
  if (!Exchange("POST", QLatin1String(q2b::kTokenPath), "application/x-www-form-urlencoded", q2b::TokenBody(fQ2BAuth),
                false, reply))
    return;
  const QJsonDocument doc = platform::ReadJson(reply);
  // A reply that is no JSON object, or whose token is not a string, ends in the message below; a
  // numeric token is refused too.
  const QJsonValue token = doc.isObject() ? doc.object().value(QLatin1String("access_token")) : QJsonValue();
  if (!token.isString()) {
    fMessage = QStringLiteral("Server Error: the token reply holds no \"access_token\"");
    return;
  }
  fResponse = token.toString();
}

void TQ2B_Thread::GetRooms() {
  QByteArray reply;
  // The reply is kept unparsed for ReadRooms. After a failure fResponse stays empty and fMessage
  // holds the reason.
  if (Exchange("GET", q2b::RoomsTarget(fQ2BAuth.Venue), "application/json", {}, true, reply))
    fResponse = QString::fromUtf8(reply);
}

void TQ2B_Thread::PostLines() {
  QString error;
  // The body is built before any connection, so a refused line means nothing has left the till.
  const QByteArray body = q2b::PosBody(fQ2B_POS, platform::Clock::Now(), error);
  if (!error.isEmpty()) {
    fMessage = QStringLiteral("The room charge was not sent. ") + error;
    return;
  }
  // Stored before the exchange, so the body can still be looked up when the answer is lost.
  fXMLRequest = body;
  QByteArray reply;
  fUnclear = false;
  // On failure fUnclear stands as Exchange left it: true after a timeout while reading, false when
  // no connection was made.
  if (!Exchange("POST", QLatin1String(q2b::kPosPath), "application/json", body, true, reply)) return;
  // Status 200 with an empty body clears the doubt; status 204, or 200 with any text, sets it.
  fResponse = QString::fromUtf8(reply);
  // The service's success is 200 with nothing said; anything else may still have been booked.
  fUnclear = fStatus != 200 || !reply.isEmpty();
}
