#include "testsupport/FakeServerMethodPeer.h"
#include "platform/SameSecret.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QTcpSocket>

#include <future>

namespace testsupport {

namespace {

void RunOpenSsl(const QString& folder, const QStringList& arguments) {
  QProcess openssl;
  openssl.setWorkingDirectory(folder);
  openssl.start(QStringLiteral("openssl"), arguments);
  if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
    throw std::runtime_error(("openssl failed: " + openssl.readAllStandardError()).toStdString());
}

QJsonValue EmptyValue(TParamKind kind) {
  switch (kind) {
    case TParamKind::Text: return QString();
    case TParamKind::Integer: return 0;
    case TParamKind::LongInteger: return ServerMethodWire::LongInteger(0);
    case TParamKind::Boolean: return false;
    case TParamKind::Currency: return ServerMethodWire::Currency({});
    case TParamKind::DateTime: return 0.0;
    case TParamKind::Table: return QJsonArray();
    case TParamKind::JsonObject: return QJsonObject();
    default: return QJsonValue::Null;
  }
}

}  // namespace

TestCertificates::TestCertificates() {
  if (!fDir.isValid()) throw std::runtime_error("no temporary folder for the test certificates");
  const QString folder = fDir.path();
  const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
  RunOpenSsl(folder, QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Quelto Test CA"});
  RunOpenSsl(folder, QStringList{"req"} + ec + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"});
  QFile ext(fDir.filePath("server.ext"));
  ext.open(QIODevice::WriteOnly);
  ext.write("basicConstraints=CA:FALSE\nsubjectAltName=DNS:localhost,IP:127.0.0.1\n");
  ext.close();
  RunOpenSsl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                      "-out", "server.pem", "-days", "2", "-extfile", "server.ext"});
}

class FakeServerMethodPeer::Server : public ServerMethodServer {
public:
  explicit Server(FakeServerMethodPeer* peer) : fPeer(peer) {
    SetAuthenticator([peer](const QString& user, const QString& password) {
      QMutexLocker lock(&peer->fLock);
      if (!peer->fCredentials) return true;
      const QString sent = peer->fScrambledPassword ? UnscrambleText(password, GeneralScrambleKey()) : password;
      const bool sameUser = platform::SameSecret(user, peer->fCredentials->first);
      return platform::SameSecret(sent, peer->fCredentials->second) && sameUser;
    });
    for (const auto& method : peer->fMethods) {
      AddMethod(peer->fServerClass, method, [peer, method](const ServerMethodCall& call) {
        QMutexLocker lock(&peer->fLock);
        const Script script = peer->fScripts.value(call.Method);
        if (!script.Error.isEmpty()) throw std::runtime_error(script.Error.toStdString());
        if (script.Answer) return script.Answer(call.Sent);
        return script.Reply.value_or(EmptyReply(method));
      });
    }
  }

protected:
  bool Intercept(const ServerMethodCall& call, QTcpSocket* socket) override {
    Script script;
    {
      QMutexLocker lock(&fPeer->fLock);
      fPeer->fCalls.append({call.Method, call.Sent, call.User, call.Password});
      script = fPeer->fScripts.value(call.Method);
    }
    if (script.DelayMs > 0) QThread::msleep(static_cast<unsigned long>(script.DelayMs));
    if (script.Drop) {
      socket->abort();
      return true;
    }
    if (script.RawBody && script.Chunked) {
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
      for (qsizetype at = 0; at < script.RawBody->size(); at += 512) {
        const QByteArray chunk = script.RawBody->mid(at, 512);
        socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
      }
      socket->write("0\r\n\r\n");
      return true;
    }
    if (script.RawBody) {
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(script.RawBody->size()) + "\r\n\r\n" + *script.RawBody);
      return true;
    }
    return false;
  }

private:
  FakeServerMethodPeer* fPeer;
};

FakeServerMethodPeer::FakeServerMethodPeer(QString serverClass, QList<TServerMethodInfo> methods, const TestCertificates* tls,
                                           int idleTimeoutMs)
    : fServerClass(std::move(serverClass)), fMethods(std::move(methods)), fTls(tls) {
  auto listening = std::make_shared<std::promise<quint16>>();
  auto port = listening->get_future();
  fThread = QThread::create([this, listening, idleTimeoutMs] {
    Server server(this);
    server.SetIdleTimeoutMs(idleTimeoutMs);
    if (fTls) UseCertificate(server, fTls->CertFile(), fTls->KeyFile());
    listening->set_value(server.listen(QHostAddress::LocalHost, 0));
    QEventLoop loop;
    loop.exec();
  });
  fThread->start();
  fPort = port.get();
  if (fPort == 0) throw std::runtime_error("the fake server-method peer could not listen");
}

FakeServerMethodPeer::~FakeServerMethodPeer() {
  fThread->quit();
  fThread->wait();
  delete fThread;
}

ServerMethodEndpoint FakeServerMethodPeer::Endpoint() const {
  ServerMethodEndpoint endpoint;
  endpoint.HostName = fTls ? QStringLiteral("localhost") : QStringLiteral("127.0.0.1");
  endpoint.Port = fPort;
  endpoint.Tls = fTls != nullptr;
  if (fTls) endpoint.CaFile = fTls->CaFile();
  QMutexLocker lock(&fLock);
  if (fCredentials) {
    endpoint.User = fCredentials->first;
    endpoint.Password = fScrambledPassword ? ScrambleText(fCredentials->second, GeneralScrambleKey(), 0, 5)
                                           : fCredentials->second;
  }
  return endpoint;
}

void FakeServerMethodPeer::RequireCredentials(const QString& user, const QString& password) {
  QMutexLocker lock(&fLock);
  fCredentials = std::make_pair(user, password);
  fScrambledPassword = false;
}

void FakeServerMethodPeer::RequireAccount(const QString& user, const QString& key) {
  QMutexLocker lock(&fLock);
  fCredentials = std::make_pair(user, key);
  fScrambledPassword = true;
}

void FakeServerMethodPeer::SetScript(const QString& method, Script script) {
  QMutexLocker lock(&fLock);
  fScripts.insert(method, std::move(script));
}

void FakeServerMethodPeer::Reply(const QString& method, QJsonArray values) {
  QMutexLocker lock(&fLock);
  fScripts[method].Reply = std::move(values);
}

QList<FakeServerMethodPeer::Call> FakeServerMethodPeer::Calls() const {
  QMutexLocker lock(&fLock);
  return fCalls;
}

QList<FakeServerMethodPeer::Call> FakeServerMethodPeer::CallsOf(const QString& method) const {
  QList<Call> calls;
  for (const auto& call : Calls())
    if (call.Method == method) calls.append(call);
  return calls;
}

QJsonArray FakeServerMethodPeer::EmptyReply(const TServerMethodInfo& method) {
  QJsonArray values;
  for (const auto& p : method.Params)
    if (p.Returned()) values.append(EmptyValue(p.Kind));
  if (method.Result != TParamKind::None) values.append(EmptyValue(method.Result));
  return values;
}

std::unique_ptr<FakeServerMethodPeer> FakeCloudPeer(const TestCertificates& certificates,
                                                    const QList<TServerMethodInfo>& providers) {
  return std::make_unique<FakeServerMethodPeer>(QStringLiteral("TServerMethods1"),
                                                ServerProxyU::TServerMethods1Client::Methods() + providers, &certificates);
}

std::unique_ptr<FakeServerMethodPeer> FakeLocalServer(int idleTimeoutMs) {
  return std::make_unique<FakeServerMethodPeer>(QStringLiteral("TServerMethods1"), LocalServerProxyU::TServerMethods1Client::Methods(),
                                                nullptr, idleTimeoutMs);
}

std::unique_ptr<FakeServerMethodPeer> FakeLocalServerTls(const QString& password) {
  static const TestCertificates certificates;
  auto peer = std::make_unique<FakeServerMethodPeer>(QStringLiteral("TServerMethods1"),
                                                     LocalServerProxyU::TServerMethods1Client::Methods(), &certificates);
  peer->RequireCredentials(QString(), password);
  QDir().mkpath(platform::ProgramFile("files"));
  QFile::remove(platform::ProgramFile(kLocalServerCertFile));
  if (!QFile::copy(certificates.CaFile(), platform::ProgramFile(kLocalServerCertFile)))
    throw std::runtime_error("the test authority could not be copied into the program folder");
  platform::IniFile ini(platform::ProgramFile(kLocalServerIniFile));
  ini.WriteString(kLocalServerSection, "Password", password);
  ini.WriteString(kLocalServerSection, "Pin", PublicKeyPin(QSslCertificate::fromPath(certificates.CertFile()).value(0)));
  return peer;
}

}  // namespace testsupport
