#include "testsupport/FakeQ2BService.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrlQuery>
#include <QtCore/QXmlStreamWriter>

namespace testsupport {

FakeQ2BService::FakeQ2BService(const TestCertificates* tls) : fPeer(std::make_unique<FakeHttpPeer>(tls)) {
  for (const char* path : {kToken, kRooms, kPost}) {
    const QString p = QLatin1String(path);
    fPeer->SetHandler(p, [this, p](const Call& call) { return Answer(p, call); });
  }
}

void FakeQ2BService::SetAccount(const QString& user, const QString& password) {
  QMutexLocker lock(&fLock);
  fUser = user;
  fPassword = password;
}

void FakeQ2BService::SetToken(const QString& token) {
  QMutexLocker lock(&fLock);
  fToken = token;
}

QString FakeQ2BService::Token() const {
  QMutexLocker lock(&fLock);
  return fToken;
}

void FakeQ2BService::SetFolios(const QString& venue, const QList<Folio>& folios) {
  QMutexLocker lock(&fLock);
  fFolios.insert(venue, folios);
}

void FakeQ2BService::Script(const QString& path, std::optional<Reply> reply) {
  QMutexLocker lock(&fLock);
  if (reply) fScripts.insert(path, *reply);
  else fScripts.remove(path);
}

QList<FakeQ2BService::Call> FakeQ2BService::CallsTo(const QString& path) const {
  QList<Call> calls;
  for (const Call& c : Calls())
    if (c.Path == path) calls << c;
  return calls;
}

QByteArray FakeQ2BService::RoomsXml(const QList<Folio>& folios) {
  QByteArray xml;
  QXmlStreamWriter w(&xml);
  w.writeStartDocument();
  w.writeStartElement("ActiveQuoteLinesReturn");
  w.writeAttribute("xmlns:i", "http://www.w3.org/2001/XMLSchema-instance");
  w.writeStartElement("Quotelines");
  for (const Folio& f : folios) {
    w.writeStartElement("ActiveQuoteLine");
    w.writeTextElement("FolioNo", f.FolioNo);
    w.writeTextElement("Lastname", f.Lastname);
    w.writeTextElement("Room", f.Room);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return xml;
}

FakeQ2BService::Reply FakeQ2BService::Answer(const QString& path, const Call& call) {
  QMutexLocker lock(&fLock);
  auto json = [](int status, const QJsonObject& o) {
    return Reply{status, QJsonDocument(o).toJson(QJsonDocument::Compact)};
  };
  if (path == QLatin1String(kToken)) {
    if (fScripts.contains(path)) return fScripts.value(path);
    const QUrlQuery form(QString::fromUtf8(call.Body).replace('+', ' '));
    const bool form_ok = call.Method == "POST" &&
                         call.Headers.value("content-type").startsWith("application/x-www-form-urlencoded") &&
                         form.queryItemValue("grant_type", QUrl::FullyDecoded) == QLatin1String("password");
    if (!form_ok || form.queryItemValue("username", QUrl::FullyDecoded) != fUser ||
        form.queryItemValue("password", QUrl::FullyDecoded) != fPassword)
      return json(400, {{"error", "invalid_grant"}, {"error_description", "The user name or password is incorrect."}});
    fToken = QStringLiteral("q2b-token-%1").arg(++fGrants);
    return json(200, {{"access_token", fToken}, {"token_type", "bearer"}, {"expires_in", 86399}});
  }
  if (fToken.isEmpty() || call.Headers.value("authorization") != "Bearer " + fToken.toUtf8())
    return json(401, {{"Message", "Authorization has been denied for this request."}});
  if (fScripts.contains(path)) return fScripts.value(path);
  if (path == QLatin1String(kRooms)) {
    if (call.Method != "GET") return {405, {}};
    const QString venue = QUrlQuery(call.Query).queryItemValue("id", QUrl::FullyDecoded);
    Reply r{200, RoomsXml(fFolios.value(venue))};
    r.ContentType = "application/xml; charset=utf-8";
    return r;
  }
  if (call.Method != "POST" || !QJsonDocument::fromJson(call.Body).isArray())
    return json(400, {{"Message", "The request is invalid."}});
  return {200, {}};
}

}  // namespace testsupport
