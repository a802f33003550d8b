#pragma once
// A fake peer of the server-method channel on loopback: a real ServerMethodServer in a thread of its own,
// built from a proxy's method table. Each method answers its kind's empty values unless scripted
// (reply, delay, dropped connection, server error, raw reply); every call is recorded as the peer saw it.

#include "shared/ServerMethodChannel.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>

#include <functional>
#include <memory>

class QThread;

namespace testsupport {

// A test certificate authority and a server certificate for "localhost" and 127.0.0.1 signed by it, made
// with the openssl command in a temporary folder.
class TestCertificates {
public:
  TestCertificates();
  QString CaFile() const { return fDir.filePath("ca.pem"); }
  QString CertFile() const { return fDir.filePath("server.pem"); }
  QString KeyFile() const { return fDir.filePath("server.key"); }

private:
  QTemporaryDir fDir;
};

// Makes `server` speak TLS with the certificate and key of these PEM files. A template: the server-method
// server has an sslSetup of its own.
template <class TServer>
void UseCertificate(TServer& server, const QString& certFile, const QString& keyFile) {
  QFile cert(certFile), key(keyFile);
  cert.open(QIODevice::ReadOnly);
  key.open(QIODevice::ReadOnly);
  server.sslSetup(QSslCertificate(&cert, QSsl::Pem), QSslKey(&key, QSsl::Ec, QSsl::Pem));
}

class FakeServerMethodPeer {
public:
  struct Script {
    std::optional<QJsonArray> Reply{};  // outs and result in declaration order
    int DelayMs = 0;
    bool Drop = false;            // close the connection without answering
    QString Error{};                // answer as a failing server method with this message
    std::optional<QByteArray> RawBody{};  // answer 200 with this body as it stands
    bool Chunked = false;                 // send RawBody in chunks, without a stated length
    // Answers from what the call sent (outs and result in declaration order), in place of Reply.
    std::function<QJsonArray(const QJsonArray& sent)> Answer{};
  };
  struct Call {
    QString Method;
    QJsonArray Sent;
    QString User;
    QString Password;
  };

  // TLS when `tls` is given (the peer keeps the pointer; the certificates must outlive it). A connection
  // that sends nothing for `idleTimeoutMs` is closed.
  FakeServerMethodPeer(QString serverClass, QList<TServerMethodInfo> methods, const TestCertificates* tls = nullptr,
                       int idleTimeoutMs = ServerMethodServer::kDefaultIdleTimeoutMs);
  ~FakeServerMethodPeer();
  FakeServerMethodPeer(const FakeServerMethodPeer&) = delete;
  FakeServerMethodPeer& operator=(const FakeServerMethodPeer&) = delete;

  quint16 Port() const { return fPort; }
  // What a client needs to reach this peer, with the accepted credentials.
  ServerMethodEndpoint Endpoint() const;
  // Only these credentials pass; by default every caller passes.
  void RequireCredentials(const QString& user, const QString& password);
  // Only this cloud account passes: its user and a password that unscrambles under the installation's
  // password key to `key`, as the cloud service checks it.
  void RequireAccount(const QString& user, const QString& key);

  void SetScript(const QString& method, Script script);
  void Reply(const QString& method, QJsonArray values);
  QList<Call> Calls() const;
  QList<Call> CallsOf(const QString& method) const;

  // The empty values of a method's outs and result, as the peer answers by default.
  static QJsonArray EmptyReply(const TServerMethodInfo& method);

private:
  class Server;
  QString fServerClass;
  QList<TServerMethodInfo> fMethods;
  const TestCertificates* fTls;
  mutable QMutex fLock;
  QHash<QString, Script> fScripts;
  QList<Call> fCalls;
  std::optional<std::pair<QString, QString>> fCredentials;
  bool fScrambledPassword = false;
  QThread* fThread = nullptr;
  quint16 fPort = 0;
};

// The cloud service over TLS, with the data providers it publishes beside its server methods; and the
// local application server over plain HTTP.
std::unique_ptr<FakeServerMethodPeer> FakeCloudPeer(const TestCertificates& certificates,
                                                    const QList<TServerMethodInfo>& providers = {});
std::unique_ptr<FakeServerMethodPeer> FakeLocalServer(int idleTimeoutMs = ServerMethodServer::kDefaultIdleTimeoutMs);
// The local application server as our clients reach it: over TLS (the test authority, one per test
// program) and taking only `password`; the two files a till copies from the server PC are written into the
// program folder: the authority as files/localserver.crt, the pin of the peer's key and the password in
// files/localserver.ini.
std::unique_ptr<FakeServerMethodPeer> FakeLocalServerTls(const QString& password);

}  // namespace testsupport
