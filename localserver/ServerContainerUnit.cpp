/*
 * Accepts calls over TLS, checks the password each one shows and hands it to a thread pool, where
 * a fresh TServerMethods1 runs it. The outcome, a result or an error, goes back as a queued event
 * to the server's own thread, which writes the HTTP answer and closes the connection. The
 * container reads port, certificate and key once, in its constructor, and then either listens or
 * keeps a start error. Observer and print host may change while calls run, so both sit behind one
 * lock and are copied for each call.
 */
#include "localserver/ServerContainerUnit.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QTcpSocket>

#include "localserver/LocalServerSettings.h"
#include "platform/Paths.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"

namespace localserver {

namespace {

// A file that cannot be opened reads as empty, which later gives a null certificate or key, so the
// constructor needs no separate test for missing files.
QByteArray ReadAll(const QString& fileName) {
  QFile f(fileName);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The answer of a call that ran off the server's thread, written once it is done.
void Answer(QTcpSocket* socket, int status, const QJsonObject& body) {
  // Turned into bytes first, because Content-Length must count UTF-8 bytes and not characters.
  const QByteArray bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
  const QByteArray reason = status == 200 ? "OK" : "Internal Server Error";
  socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(bytes.size()) +
                "\r\nConnection: close\r\n\r\n" + bytes);
  // Closes only after the pending bytes are written, so the answer is not cut off.
  socket->disconnectFromHost();
}

}  // namespace

class TServerContainer1::TDSServer : public ServerMethodServer {
public:
  explicit TDSServer(TLogSink log) : fLog(std::move(log)) {
    // Every call shows the store's password; the user name is not asked (our clients send none).
    SetAuthenticator([](const QString&, const QString& password) { return TServerMethods1::AcceptedPassword(password); });
    // These bodies only throw: Intercept takes the call over and returns true, so the real work is
    // done by Run on a pool thread.
    for (const TServerMethodInfo& method : LocalServerProxyU::TServerMethods1Client::Methods())
      AddMethod(QStringLiteral("TServerMethods1"), method, [](const ServerMethodCall&) -> QJsonArray {
        throw ServerMethodError::InternalError("The call did not reach its connection's thread");
      });
    fPool.setMaxThreadCount(ServerMethodServer::kDefaultMaxConnections);
  }
  ~TDSServer() override { fPool.waitForDone(); }

  void SetObserver(TCallObserver observer) {
    QMutexLocker lock(&fLock);
    fObserver = std::move(observer);
  }
  void WaitForCalls() { fPool.waitForDone(); }
  void SetPrintHost(TServerMainform* host) {
    QMutexLocker lock(&fLock);
    fPrintHost = host;
  }

protected:
  // Each call runs on a pool thread with its own instance, so a slow one holds up no other connection.
  bool Intercept(const ServerMethodCall& call, QTcpSocket* socket) override {
    // Copied so that the lock is not held while the method runs; a change made meanwhile counts
    // from the next call on.
    TCallObserver observer;
    TServerMainform* printHost = nullptr;
    {
      QMutexLocker lock(&fLock);
      observer = fObserver;
      printHost = fPrintHost;
    }
    // The client may be gone before a slow method ends; the pointer then turns null and the answer
    // is dropped.
    QPointer<QTcpSocket> target(socket);
    QPointer<TDSServer> self(this);
    fPool.start([call, target, self, observer, printHost, log = fLog] {
      int status = 200;
      QJsonObject body;
      try {
        TServerMethods1 methods(log);
        methods.fPrintHost = printHost;
        // Must come before the observer and Run, which both expect a prepared instance.
        methods.DataModuleCreate();
        if (observer) observer(methods, call);
        body.insert(QStringLiteral("result"), methods.Run(call));
      } catch (const ServerMethodError& e) {
        status = 500;
        body.insert(QStringLiteral("error"), e.Detail().isEmpty() ? e.CodedText() : e.Detail());
      } catch (const platform::Exception& e) {
        status = 500;
        body.insert(QStringLiteral("error"), e.Message());
      } catch (const std::exception& e) {
        status = 500;
        body.insert(QStringLiteral("error"), QString::fromUtf8(e.what()));
      }
      if (status != 200 && log) log("TServerMethods1." + call.Method + ": " + body.value("error").toString());
      if (!self) return;
      // A socket may be used only on the thread it belongs to, so the pool thread posts the answer
      // instead of writing it.
      QMetaObject::invokeMethod(self, [target, status, body] {
        if (target) Answer(target, status, body);
      }, Qt::QueuedConnection);
    });
    return true;
  }

private:
  TLogSink fLog;
  QMutex fLock;
  TCallObserver fObserver;
  TServerMainform* fPrintHost = nullptr;
  QThreadPool fPool;
};

// DSServer1 is declared before fLog and so is initialised first: it gets a copy of the sink before
// the original is moved away.
TServerContainer1::TServerContainer1(TLogSink log, QObject* parent)
    : QObject(parent), DSServer1(std::make_unique<TDSServer>(log)), fLog(std::move(log)) {
  const quint16 port = ServerPort();
  const QSslCertificate certificate = QSslCertificate::fromData(ReadAll(platform::ProgramFile(kLocalServerCertFile))).value(0);
  const QSslKey key(ReadAll(platform::ProgramFile(kLocalServerKeyFile)), QSsl::Ec, QSsl::Pem);
  if (certificate.isNull() || key.isNull() || LocalServerPasswordSetting().isEmpty()) {
    fStartError = QStringLiteral("The server has no certificate, key or password yet: run QueltoLocalServer "
                                 "--make-certificate once. No client is served.");
  } else {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    DSServer1->sslSetup(tls);
    // A port of 0 means that listening failed, and Listening() rests on that same value.
    fPort = DSServer1->listen(QHostAddress::Any, port);
    if (fPort == 0) fStartError = QStringLiteral("Server PORT: %1 could not be opened (in use, or not allowed).").arg(port);
  }
  if (!fStartError.isEmpty() && fLog) fLog(fStartError);
}

TServerContainer1::~TServerContainer1() = default;

void TServerContainer1::SetCallObserver(TCallObserver observer) { DSServer1->SetObserver(std::move(observer)); }

void TServerContainer1::SetPrintHost(TServerMainform* host) { DSServer1->SetPrintHost(host); }

void TServerContainer1::WaitForCalls() { DSServer1->WaitForCalls(); }

}  // namespace localserver
