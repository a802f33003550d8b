#include "testsupport/FakeLoyaltyService.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <future>
#include <stdexcept>

#include "testsupport/FakeServerMethodPeer.h"

namespace testsupport {

class FakeLoyaltyService::Server : public QAbstractHttpServer {
public:
  explicit Server(FakeLoyaltyService* fake) : fFake(fake) {}

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    const QString path = request.url().path();
    const QString base = QString::fromLatin1(kBasePath);
    if (request.method() != QHttpServerRequest::Method::Post || !path.startsWith(base + '/')) return false;
    Call call;
    call.Path = path.mid(base.size());
    call.Body = request.body();
    call.Json = QJsonDocument::fromJson(call.Body).object();
    Reply reply{200, R"({"status":"error","description":"not scripted"})"};
    {
      QMutexLocker lock(&fFake->fLock);
      fFake->fCalls.append(call);
      reply = fFake->fReplies.value(call.Path, reply);
    }
    if (reply.DelayMs > 0) QThread::msleep(reply.DelayMs);
    makeResponder(request, socket)
        .write(reply.Body, "application/json", static_cast<QHttpServerResponder::StatusCode>(reply.Status));
    return true;
  }
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

private:
  FakeLoyaltyService* fFake;
};

FakeLoyaltyService::FakeLoyaltyService(const TestCertificates& tls) {
  auto listening = std::make_shared<std::promise<quint16>>();
  auto port = listening->get_future();
  const QString certFile = tls.CertFile(), keyFile = tls.KeyFile();
  fThread = QThread::create([this, listening, certFile, keyFile] {
    Server server(this);
    UseCertificate(server, certFile, keyFile);
    listening->set_value(server.listen(QHostAddress::LocalHost, 0));
    QEventLoop loop;
    loop.exec();
  });
  fThread->start();
  fPort = port.get();
  if (fPort == 0) throw std::runtime_error("the fake loyalty service could not listen");
}

FakeLoyaltyService::~FakeLoyaltyService() {
  fThread->quit();
  fThread->wait();
  delete fThread;
}

QString FakeLoyaltyService::BaseUrl() const {
  return QStringLiteral("https://localhost:%1%2").arg(fPort).arg(QLatin1String(kBasePath));
}

void FakeLoyaltyService::SetReply(const QString& path, Reply reply) {
  QMutexLocker lock(&fLock);
  fReplies.insert(path, std::move(reply));
}

QList<FakeLoyaltyService::Call> FakeLoyaltyService::Calls() const {
  QMutexLocker lock(&fLock);
  return fCalls;
}

QByteArray FakeLoyaltyService::OkReply(const QJsonObject& element) {
  return QJsonDocument(QJsonObject{{"status", "OK"}, {"response", QJsonArray{element}}}).toJson(QJsonDocument::Compact);
}

}  // namespace testsupport
