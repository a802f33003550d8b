#include "testsupport/FakeHttpPeer.h"

#include <QtCore/QEventLoop>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QTcpSocket>

#include <future>
#include <stdexcept>

#include "testsupport/FakeServerMethodPeer.h"

namespace testsupport {

namespace {

QByteArray MethodName(QHttpServerRequest::Method m) {
  switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Head: return "HEAD";
    default: return "OTHER";
  }
}

}  // namespace

class FakeHttpPeer::Server : public QAbstractHttpServer {
public:
  explicit Server(FakeHttpPeer* fake) : fFake(fake) {}

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    Call call;
    call.Method = MethodName(request.method());
    call.Path = request.url().path(QUrl::FullyEncoded);
    call.Query = request.url().query(QUrl::FullyEncoded);
    for (const auto& [name, value] : request.headers()) call.Headers.insert(name.toLower(), value);
    call.Body = request.body();
    call.Json = QJsonDocument::fromJson(call.Body).object();
    Reply reply{404, "not scripted"};
    Handler handler;
    {
      QMutexLocker lock(&fFake->fLock);
      fFake->fCalls.append(call);
      reply = fFake->fReplies.value(call.Path, reply);
      handler = fFake->fHandlers.value(call.Path);
    }
    if (handler) reply = handler(call);
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    const auto answer = [responder, reply, socket] {
      if (reply.Drop) {
        socket->abort();
        return;
      }
      responder->write(reply.Body, reply.ContentType, static_cast<QHttpServerResponder::StatusCode>(reply.Status));
    };
    // A delayed answer keeps the peer free for the next request meanwhile.
    if (reply.DelayMs > 0) QTimer::singleShot(reply.DelayMs, socket, answer);
    else answer();
    return true;
  }
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

private:
  FakeHttpPeer* fFake;
};

FakeHttpPeer::FakeHttpPeer(const TestCertificates* tls, quint16 port) : fTls(tls != nullptr) {
  auto listening = std::make_shared<std::promise<quint16>>();
  auto listened = listening->get_future();
  const QString certFile = tls ? tls->CertFile() : QString(), keyFile = tls ? tls->KeyFile() : QString();
  fThread = QThread::create([this, listening, certFile, keyFile, port] {
    Server server(this);
    if (!certFile.isEmpty()) UseCertificate(server, certFile, keyFile);
    listening->set_value(server.listen(QHostAddress::LocalHost, port));
    QEventLoop loop;
    loop.exec();
  });
  fThread->start();
  fPort = listened.get();
  if (fPort == 0) throw std::runtime_error("the fake HTTP peer could not listen");
}

FakeHttpPeer::~FakeHttpPeer() {
  fThread->quit();
  fThread->wait();
  delete fThread;
}

QString FakeHttpPeer::BaseUrl() const {
  return fTls ? QStringLiteral("https://localhost:%1").arg(fPort) : QStringLiteral("http://127.0.0.1:%1").arg(fPort);
}

void FakeHttpPeer::SetReply(const QString& path, Reply reply) {
  QMutexLocker lock(&fLock);
  fReplies.insert(path, std::move(reply));
}

void FakeHttpPeer::SetHandler(const QString& path, Handler handler) {
  QMutexLocker lock(&fLock);
  fHandlers.insert(path, std::move(handler));
}

QList<FakeHttpPeer::Call> FakeHttpPeer::Calls() const {
  QMutexLocker lock(&fLock);
  return fCalls;
}

}  // namespace testsupport
