/*
 * Answers the token and bill paths of a loopback peer, with the token as the link between them: a
 * successful token request stores a new one, and a bill request has to carry it. Queued replies
 * are used up before the normal answers. The token, the counter and both queues are shared by the
 * test's calls and the handlers, so one mutex guards them; the recorded calls are filtered from
 * the peer's own list.
 */
#include "testsupport/FakeFirsService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>

namespace testsupport {

namespace {

FakeHttpPeer::Reply Json(int status, const QJsonObject& body) {
  return {status, QJsonDocument(body).toJson(QJsonDocument::Compact)};
}

// The form's fields, decoded as a form body is: "+" is a blank, "%XX" a byte.
QHash<QString, QString> FormFields(const QByteArray& body) {
  QHash<QString, QString> fields;
  for (const QByteArray& pair : body.split('&')) {
    const int eq = pair.indexOf('=');
    if (eq < 0) continue;
    QByteArray value = pair.mid(eq + 1);
    // Plus signs are replaced before the percent decoding, so that an encoded plus survives:
    // "a+b%2Bc" becomes "a b+c".
    value.replace('+', ' ');
    fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(eq))),
                  QString::fromUtf8(QByteArray::fromPercentEncoding(value)));
  }
  return fields;
}

bool HasStrings(const QJsonObject& o, const QStringList& keys) {
  for (const QString& k : keys)
    if (!o.value(k).isString()) return false;
  return true;
}

bool OneTax(const QJsonValue& v, const QStringList& keys) {
  // A value that is missing or not an array becomes an empty array here, and so fails the size
  // test.
  const QJsonArray a = v.toArray();
  return a.size() == 1 && HasStrings(a.at(0).toObject(), keys);
}

}  // namespace

FakeFirsService::FakeFirsService(const TestCertificates* tls) : fPeer(tls) {
  // The handlers use this object's lock and queues. The peer is the last member, so it is built
  // after them and destroyed before them.
  fPeer.SetHandler("/oauth2/token", [this](const Call& c) { return Token(c); });
  fPeer.SetHandler("/v1/bills/report", [this](const Call& c) { return Bill(c); });
}

QString FakeFirsService::ValidToken() const {
  QMutexLocker lock(&fLock);
  return fToken;
}

void FakeFirsService::SetValidToken(const QString& token) {
  QMutexLocker lock(&fLock);
  fToken = token;
}

void FakeFirsService::QueueBillReplies(const QList<Reply>& replies) {
  QMutexLocker lock(&fLock);
  fBillQueue += replies;
}

void FakeFirsService::QueueTokenReplies(const QList<Reply>& replies) {
  QMutexLocker lock(&fLock);
  fTokenQueue += replies;
}

QList<FakeFirsService::Call> FakeFirsService::CallsTo(const char* path) const {
  QList<Call> calls;
  for (const Call& c : fPeer.Calls())
    if (c.Path == QLatin1String(path)) calls << c;
  return calls;
}

QList<FakeFirsService::Call> FakeFirsService::TokenCalls() const { return CallsTo("/oauth2/token"); }
QList<FakeFirsService::Call> FakeFirsService::BillCalls() const { return CallsTo("/v1/bills/report"); }

FakeFirsService::Reply FakeFirsService::Token(const Call& call) {
  QMutexLocker lock(&fLock);
  // A queued reply skips the account check and leaves the stored token and counter alone, so a
  // token written in it does not become the valid one by itself.
  if (!fTokenQueue.isEmpty()) return fTokenQueue.takeFirst();
  const QHash<QString, QString> f = FormFields(call.Body);
  if (call.Method != "POST" || !call.Headers.value("content-type").startsWith("application/x-www-form-urlencoded") ||
      f.value("grant_type") != "password" || f.value("client_id") != fAccount.ClientId ||
      f.value("client_secret") != fAccount.ClientSecret || f.value("username") != fAccount.UserName ||
      f.value("password") != fAccount.Password)
    return Json(401, {{"error", "invalid_client"}});
  // The second success gives "tok-2" and "ref-2", and "tok-2" replaces "tok-1" as the valid token.
  ++fIssued;
  fToken = QStringLiteral("tok-%1").arg(fIssued);
  return Json(200, {{"access_token", fToken},
                    {"refresh_token", QStringLiteral("ref-%1").arg(fIssued)},
                    {"token_type", "Bearer"},
                    {"expires_in", 3600}});
}

FakeFirsService::Reply FakeFirsService::Bill(const Call& call) {
  QMutexLocker lock(&fLock);
  // The empty check matters before a token is issued: a bare "Bearer " header would otherwise
  // match.
  if (fToken.isEmpty() || call.Headers.value("authorization") != "Bearer " + fToken.toUtf8())
    return Json(401, {{"message", "Unauthorized"}});
  // Taken after the token check, so a 401 does not use up a queued reply.
  if (!fBillQueue.isEmpty()) return fBillQueue.takeFirst();
  const QJsonObject bill = call.Json.value("bill").toObject();
  // Amounts and flags count only as JSON strings: total_value as the number 12.5 gives 400, as
  // "12.5" it passes.
  const bool whole =
      HasStrings(bill, {"vat_number", "business_place", "business_device", "bill_number", "bill_datetime",
                        "total_value", "tax_free", "payment_type", "security_code", "resend"}) &&
      OneTax(call.Json.value("bill_taxes"), {"rate", "base_value", "value"}) &&
      OneTax(call.Json.value("bill_tax_gst"), {"rate", "base_value", "value"}) &&
      OneTax(call.Json.value("bill_tax_other"), {"tax_name", "rate", "base_value", "value"});
  if (!whole) return Json(400, {{"message", "The bill is not complete"}});
  return Json(200, {{"payment_code", PaymentCode(bill.value("bill_number").toString())}, {"message", "Bill reported"}});
}

}  // namespace testsupport
