/*
 * Runs a small HTTP or HTTPS server in a thread of its own and answers from a script. Bytes from a
 * socket gather in a buffer per connection until TakeRequest can cut a whole request out; Answer
 * records it and picks the reply, and Respond sends that after its delay. The script and the
 * recorded requests are shared between the server's thread and the test's, so both sides take
 * fLock. The constructor returns once the port is known, and the destructor stops the thread
 * before the shared state goes away.
 */
#include "testsupport/FakeZraService.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <future>
#include <memory>
#include <stdexcept>

#include "testsupport/FakeServerMethodPeer.h"

namespace testsupport {

namespace {

// The reason phrase is for the status line only; a status not listed here still goes out with its
// number and the word "Status".
QByteArray ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// The request in `buffer` once its head and its whole body have arrived.
std::optional<FakeZraService::Request> TakeRequest(QByteArray& buffer) {
  // Nothing is taken from the buffer until the request is complete, so the caller can try again
  // after each read. With the blank line at offset 40 and a Content-Length of 5, it waits for 49
  // bytes: 40, the 4 of the separator, and the body.
  const qsizetype end = buffer.indexOf("\r\n\r\n");
  if (end < 0) return std::nullopt;
  FakeZraService::Request r;
  r.Head = buffer.left(end + 4);
  const QList<QByteArray> lines = buffer.left(end).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  r.Method = first.value(0);
  r.Target = first.value(1);
  qsizetype length = 0;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const qsizetype colon = lines[i].indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = lines[i].left(colon).trimmed(), value = lines[i].mid(colon + 1).trimmed();
    r.Headers.append({name, value});
    if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
  }
  if (buffer.size() < end + 4 + length) return std::nullopt;
  r.Body = buffer.mid(end + 4, length);
  // Bytes beyond this request stay in the buffer as the start of the next one.
  buffer.remove(0, end + 4 + length);
  return r;
}

}  // namespace

// A target outside the base comes back unchanged, which is why Answer checks the base separately.
// A query string, if there is one, remains part of the path.
QString FakeZraService::Request::Path() const {
  QString target = QString::fromUtf8(Target);
  const QString base = QString::fromLatin1(kBasePath);
  return target.startsWith(base) ? target.mid(base.size()) : target;
}

// With a repeated header the first one wins.
QByteArray FakeZraService::Request::Header(const QByteArray& name) const {
  for (const auto& [n, v] : Headers)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
  return {};
}

// A body that is not a JSON object gives an empty object.
QJsonObject FakeZraService::Request::Json() const { return QJsonDocument::fromJson(Body).object(); }

// Lives in the fake's own thread: reads each connection's request and answers it there.
class FakeZraService::Server : public QObject {
public:
  // With certificates the server is a QSslServer, otherwise a plain QTcpServer; both are held as
  // QTcpServer, so the rest of the class does not tell them apart. The private key is read as an
  // elliptic-curve key in PEM form.
  Server(FakeZraService* fake, const TestCertificates* tls) : fFake(fake) {
    if (tls) {
      auto* ssl = new QSslServer(this);
      QFile cert(tls->CertFile()), key(tls->KeyFile());
      cert.open(QIODevice::ReadOnly);
      key.open(QIODevice::ReadOnly);
      QSslConfiguration config = QSslConfiguration::defaultConfiguration();
      config.setLocalCertificate(QSslCertificate(&cert, QSsl::Pem));
      config.setPrivateKey(QSslKey(&key, QSsl::Ec, QSsl::Pem));
      // The till is not asked for a certificate of its own.
      config.setPeerVerifyMode(QSslSocket::VerifyNone);
      ssl->setSslConfiguration(config);
      fServer = ssl;
    } else {
      fServer = new QTcpServer(this);
    }
    connect(fServer, &QTcpServer::pendingConnectionAvailable, this, &Server::Accept);
  }
  // Port 0 lets the system choose a free one, so several fakes can run side by side. A result of 0
  // means that listening failed.
  quint16 Listen() { return fServer->listen(QHostAddress::LocalHost, 0) ? fServer->serverPort() : 0; }

private:
  void Accept() {
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = fServer->nextPendingConnection()) {
      // Shared with the read handler below, so a request that arrives in pieces is put together
      // across calls and the buffer goes when the connection does.
      auto buffer = std::make_shared<QByteArray>();
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        while (std::optional<Request> request = TakeRequest(*buffer)) Respond(socket, fFake->Answer(*request));
      });
    }
  }
  void Respond(QTcpSocket* socket, const Reply& reply) {
    // The client may hang up during the delay and the socket then deletes itself; the guarded
    // pointer turns null and the reply is skipped.
    QPointer<QTcpSocket> guarded(socket);
    // Even a delay of 0 goes through the timer. Waiting this way leaves the event loop free to
    // serve other connections meanwhile.
    QTimer::singleShot(reply.DelayMs, this, [guarded, reply] {
      if (!guarded) return;
      if (reply.Drop) {
        guarded->abort();
        return;
      }
      QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + ' ' + ReasonOf(reply.Status) + "\r\n";
      out += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.Body.size()) +
             "\r\nConnection: close\r\n\r\n" + reply.Body;
      guarded->write(out);
      // Closes only after the pending bytes are written, whereas the abort above discards the
      // connection at once.
      guarded->disconnectFromHost();
    });
  }

  FakeZraService* fFake;
  QTcpServer* fServer = nullptr;
};

// The server is built inside the new thread so that its sockets and timers belong to that thread's
// event loop. The promise carries the port back, and is shared because the thread's function needs
// it as well.
FakeZraService::FakeZraService(const TestCertificates* tls) : fTls(tls) {
  auto listening = std::make_shared<std::promise<quint16>>();
  auto port = listening->get_future();
  fThread = QThread::create([this, listening, tls] {
    Server server(this, tls);
    listening->set_value(server.Listen());
    QEventLoop loop;
    loop.exec();
  });
  fThread->start();
  // Blocks until the server has tried to listen, so Port and HostAdd are usable as soon as the
  // object exists.
  fPort = port.get();
  if (fPort == 0) throw std::runtime_error("the fake ZRA service could not listen");
}

// quit ends the event loop running in the thread's function, and the server is then destroyed
// there. Waiting for that matters because the server calls Answer on this object.
FakeZraService::~FakeZraService() {
  fThread->quit();
  fThread->wait();
  delete fThread;
}

QString FakeZraService::HostAdd() const {
  return (fTls ? QStringLiteral("https://localhost:%1") : QStringLiteral("http://127.0.0.1:%1")).arg(fPort) +
         QLatin1String(kBasePath);
}

void FakeZraService::SetReply(const QString& path, Reply reply) {
  QMutexLocker lock(&fLock);
  fReplies.insert(path, std::move(reply));
}

// Adds behind replies still queued for the path; it does not replace them.
void FakeZraService::QueueReplies(const QString& path, const QList<Reply>& replies) {
  QMutexLocker lock(&fLock);
  fQueued[path].append(replies);
}

// Returns a copy, so a test can go through it while more requests arrive.
QList<FakeZraService::Request> FakeZraService::Requests() const {
  QMutexLocker lock(&fLock);
  return fRequests;
}

QList<FakeZraService::Request> FakeZraService::RequestsTo(const QString& path) const {
  QList<Request> matching;
  for (const Request& r : Requests())
    if (r.Path() == path) matching.append(r);
  return matching;
}

// Called in the server's thread. The request is recorded first, so one that is dropped or refused
// still shows up in Requests. Then a queued reply is used up, else the standing one is given, else
// the default: two queued replies and a standing one answer four calls as first, second, standing,
// standing.
FakeZraService::Reply FakeZraService::Answer(const Request& request) {
  QMutexLocker lock(&fLock);
  fRequests.append(request);
  const QString path = request.Path();
  auto queued = fQueued.find(path);
  if (queued != fQueued.end() && !queued->isEmpty()) return queued->takeFirst();
  if (fReplies.contains(path)) return fReplies.value(path);
  // The default success needs a POST under the base path: "/items/saveItem" without "/vsdc" yields
  // the same Path but gets 404.
  if (request.Method == "POST" && request.Target.startsWith(kBasePath) && Paths().contains(path)) return Ok();
  return {404, R"({"error":"no such path"})"};
}

// Empty data is written as a JSON null, so the "data" key is present in each reply.
QByteArray FakeZraService::ResultBody(const QString& code, const QString& message, const QJsonObject& data) {
  QJsonObject reply{{"resultCd", code}, {"resultMsg", message}, {"resultDt", "20261219120000"}};
  reply.insert("data", data.isEmpty() ? QJsonValue() : QJsonValue(data));
  return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

FakeZraService::Reply FakeZraService::Ok(const QJsonObject& data) {
  return {200, ResultBody("000", "It is succeeded", data)};
}

// A refusal by the service still travels as HTTP 200; only the result code tells it from success.
FakeZraService::Reply FakeZraService::Fail(const QString& code, const QString& message) {
  return {200, ResultBody(code, message)};
}

FakeZraService::Reply FakeZraService::List(const QString& array, const QJsonArray& elements) {
  return Ok(QJsonObject{{array, elements}});
}

const QStringList& FakeZraService::Paths() {
  static const QStringList paths = {
      "/code/selectCodes",          "/initializer/selectInitInfo",   "/itemClass/selectItemsClass",
      "/trnsSales/saveSales",       "/items/saveItem",               "/items/selectItems",
      "/branches/saveBrancheUser",  "/branches/selectBranches",      "/branches/saveBrancheCustomers",
      "/customers/selectCustomer",  "/trnsPurchase/selectTrnsPurchaseSales", "/trnsPurchase/savePurchase",
      "/stock/saveStockItems",      "/stockMaster/saveStockMaster",  "/imports/selectImportItems",
      "/imports/updateImportItems",
  };
  return paths;
}

}  // namespace testsupport
