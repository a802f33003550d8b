#include "testsupport/FakeInfinity.h"

#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace testsupport {

namespace {

constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";

}  // namespace

QString FakeInfinity::Call::Param(const QString& name) const {
  for (const auto& [n, v] : Parameters)
    if (n == name) return v;
  return {};
}

FakeInfinity::FakeInfinity(const TestCertificates& tls) : fPeer(std::make_unique<FakeHttpPeer>(&tls)) {
  fPeer->SetHandler(QLatin1String(kPath), [this](const FakeHttpPeer::Call& raw) {
    const Call call = Parse(raw);
    if (!call.Soap) return Reply{500, FaultEnvelope("not a SOAP call"), 0, false, "text/xml"};
    QMutexLocker lock(&fLock);
    return fReplies.value(call.Operation, Reply{500, FaultEnvelope("not scripted"), 0, false, "text/xml"});
  });
}

void FakeInfinity::SetResult(const QString& operation, const QString& document) {
  SetReply(operation, Reply{200, ResultEnvelope(operation, document), 0, false, "text/xml; charset=utf-8"});
}

void FakeInfinity::SetReply(const QString& operation, Reply reply) {
  QMutexLocker lock(&fLock);
  fReplies.insert(operation, std::move(reply));
}

QList<FakeInfinity::Call> FakeInfinity::Calls() const {
  QList<Call> calls;
  for (const FakeHttpPeer::Call& raw : fPeer->Calls()) calls.append(Parse(raw));
  return calls;
}

FakeInfinity::Call FakeInfinity::Parse(const FakeHttpPeer::Call& raw) {
  Call call;
  call.Path = raw.Path;
  call.Query = raw.Query;
  call.Headers = raw.Headers;
  call.Body = raw.Body;
  QXmlStreamReader r(raw.Body);
  const QString env = QLatin1String(kSoapEnv);
  if (!r.readNextStartElement() || r.name() != QLatin1String("Envelope") || r.namespaceUri() != env) return call;
  while (r.readNextStartElement()) {
    if (r.name() != QLatin1String("Body") || r.namespaceUri() != env) {
      r.skipCurrentElement();
      continue;
    }
    if (!r.readNextStartElement()) return call;
    call.Namespace = r.namespaceUri().toString();
    call.Operation = r.name().toString();
    while (r.readNextStartElement()) {
      // RPC parts are unqualified.
      if (!r.namespaceUri().isEmpty()) return call;
      const QString name = r.name().toString();
      call.Parameters.append({name, r.readElementText()});
    }
    if (r.hasError()) return call;
    call.Soap = true;
    return call;
  }
  return call;
}

QString FakeInfinity::Document(const QList<QPair<QString, QString>>& responseFields) {
  QString out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeStartElement(QStringLiteral("InfinityResponse"));
  w.writeStartElement(QStringLiteral("response"));
  for (const auto& [name, value] : responseFields) w.writeTextElement(name, value);
  w.writeEndDocument();
  return out;
}

QByteArray FakeInfinity::ResultEnvelope(const QString& operation, const QString& result) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeNamespace(QLatin1String(kSoapEnv), QStringLiteral("soapenv"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Envelope"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Body"));
  w.writeStartElement(QLatin1String(kNamespace), operation + QStringLiteral("Response"));
  w.writeTextElement(operation + QStringLiteral("Return"), result);
  w.writeEndDocument();
  return out;
}

QByteArray FakeInfinity::FaultEnvelope(const QString& text) {
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeNamespace(QLatin1String(kSoapEnv), QStringLiteral("soapenv"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Envelope"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Body"));
  w.writeStartElement(QLatin1String(kSoapEnv), QStringLiteral("Fault"));
  w.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soapenv:Server"));
  w.writeTextElement(QStringLiteral("faultstring"), text);
  w.writeEndDocument();
  return out;
}

}  // namespace testsupport
