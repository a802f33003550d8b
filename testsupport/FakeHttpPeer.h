#pragma once
// A scripted HTTP peer on loopback (plain, or HTTPS with the test certificate authority): each path answers
// its scripted status and body, after a delay, or drops the connection; every request is recorded as it
// arrived. For the REST services the till calls.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <functional>

class QThread;

namespace testsupport {

class TestCertificates;

class FakeHttpPeer {
public:
  struct Reply {
    int Status = 200;
    QByteArray Body;
    int DelayMs = 0;    // silence before the answer
    bool Drop = false;  // the connection is closed without an answer
    QByteArray ContentType = "application/json";
  };
  struct Call {
    QByteArray Method;
    QString Path;
    QString Query;  // as it arrived, still encoded
    QHash<QByteArray, QByteArray> Headers;  // names in lower case
    QByteArray Body;
    QJsonObject Json;  // the body read as a JSON object (empty when it is not one)
  };

  // Plain HTTP; with `tls`, HTTPS with its server certificate. On a free port unless `port` names one, for
  // a peer that the program reaches at a fixed address.
  explicit FakeHttpPeer(const TestCertificates* tls = nullptr, quint16 port = 0);
  ~FakeHttpPeer();
  FakeHttpPeer(const FakeHttpPeer&) = delete;
  FakeHttpPeer& operator=(const FakeHttpPeer&) = delete;

  quint16 Port() const { return fPort; }
  // "http://127.0.0.1:PORT", or "https://localhost:PORT".
  QString BaseUrl() const;
  // The answer of a path; an unscripted path answers 404.
  void SetReply(const QString& path, Reply reply);
  // A path answered by `handler` (on the peer's thread), for a fake that answers from what it was sent.
  using Handler = std::function<Reply(const Call&)>;
  void SetHandler(const QString& path, Handler handler);
  QList<Call> Calls() const;

private:
  class Server;
  mutable QMutex fLock;
  QHash<QString, Reply> fReplies;
  QHash<QString, Handler> fHandlers;
  QList<Call> fCalls;
  QThread* fThread = nullptr;
  quint16 fPort = 0;
  bool fTls = false;
};

}  // namespace testsupport
