#include "testsupport/FakeOnlinePayService.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace testsupport {

namespace {

FakeHttpPeer::Reply Json(const QJsonObject& o) {
  FakeHttpPeer::Reply r;
  r.Body = QJsonDocument(o).toJson(QJsonDocument::Compact);
  return r;
}

FakeHttpPeer::Reply Status(const QString& status, const QString& description = {}) {
  QJsonObject o{{"status", status}};
  if (!description.isEmpty()) o.insert("description", description);
  return Json(o);
}

}  // namespace

FakeOnlinePayService::FakeOnlinePayService(const TestCertificates* tls) : fPeer(std::make_unique<FakeHttpPeer>(tls)) {
  for (const char* path : {kView, kMark, kClear}) {
    const QString p = QLatin1String(path);
    fPeer->SetHandler(p, [this, p](const Call& call) { return Answer(p, call); });
  }
}

void FakeOnlinePayService::AddPayment(const Payment& payment) {
  QMutexLocker lock(&fLock);
  fPayments << payment;
}

QString FakeOnlinePayService::TranStatus(const QString& identifier) const {
  QMutexLocker lock(&fLock);
  for (const Payment& p : fPayments)
    if (p.Identifier == identifier) return p.TranStatus;
  return {};
}

void FakeOnlinePayService::FailMarks(int count) {
  QMutexLocker lock(&fLock);
  fFailMarks = count;
}

void FakeOnlinePayService::Script(const QString& path, std::optional<Reply> reply) {
  QMutexLocker lock(&fLock);
  if (reply) fScripts.insert(path, *reply);
  else fScripts.remove(path);
}

QList<FakeOnlinePayService::Call> FakeOnlinePayService::CallsTo(const QString& path) const {
  QList<Call> calls;
  for (const Call& c : Calls())
    if (c.Path == path) calls << c;
  return calls;
}

FakeHttpPeer::Reply FakeOnlinePayService::Answer(const QString& path, const Call& call) {
  QMutexLocker lock(&fLock);
  if (fScripts.contains(path)) return fScripts.value(path);
  const QJsonObject& in = call.Json;
  if (call.Method != "POST" || !call.Headers.value("content-type").startsWith("application/json"))
    return {400, "not a JSON post"};
  if (in.value("auth").toObject().value("service").toString() != QLatin1String("vosk_auth"))
    return Status("error", "Not authorised");
  if (path == QLatin1String(kView)) {
    for (const Payment& p : fPayments)
      if (p.Invoice == in.value("invnumber").toString())
        return Json({{"tran_status", p.TranStatus},
                     {"allocated", p.Allocated},
                     {"uid", p.Uid},
                     {"identifier", p.Identifier},
                     {"system", p.System},
                     {"device", p.Device}});
    return Status("error", "Not found");
  }
  if (path == QLatin1String(kMark)) {
    if (fFailMarks > 0) {
      --fFailMarks;
      return Status("error", "Mark refused");
    }
    for (Payment& p : fPayments)
      if (p.Identifier == in.value("identifier").toString()) {
        p.TranStatus = QStringLiteral("closed");
        return Status("success");
      }
    return Status("error", "Not found");
  }
  for (Payment& p : fPayments)
    if (p.Device == in.value("device").toString() && p.TranStatus == QLatin1String("open"))
      p.TranStatus = QStringLiteral("cleared");
  return Status("success");
}

}  // namespace testsupport
