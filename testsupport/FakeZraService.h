#pragma once
// A fake of the ZRA smart-invoice service on loopback, plain HTTP or HTTPS with the test certificate
// authority. It keeps every request exactly as it arrived (request line and headers as bytes, the body's
// bytes) and answers each path from a script: status, body, a delay or a dropped connection. The
// service's own paths answer result "000" until scripted; any other path answers 404.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QString>

class QThread;

namespace testsupport {

class TestCertificates;

class FakeZraService {
public:
  struct Reply {
    int Status = 200;
    QByteArray Body;
    int DelayMs = 0;    // wait this long before answering
    bool Drop = false;  // close the connection instead of answering (after the delay)
  };
  struct Request {
    QByteArray Head;  // request line and headers up to the blank line, as sent
    QByteArray Method;
    QByteArray Target;  // as in the request line
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;
    // The target below the service's base ("/items/saveItem").
    QString Path() const;
    QByteArray Header(const QByteArray& name) const;  // any letter case; empty when absent
    QJsonObject Json() const;                         // the body as a JSON object
  };
  static constexpr const char* kBasePath = "/vsdc";

  // TLS when `tls` is given; the certificates must outlive the fake.
  explicit FakeZraService(const TestCertificates* tls = nullptr);
  ~FakeZraService();
  FakeZraService(const FakeZraService&) = delete;
  FakeZraService& operator=(const FakeZraService&) = delete;

  quint16 Port() const { return fPort; }
  // What the link's HostAdd is set to: "http://127.0.0.1:PORT/vsdc" (or "https://localhost:PORT/vsdc").
  QString HostAdd() const;

  // Every call of `path` gets this answer.
  void SetReply(const QString& path, Reply reply);
  // The next calls of `path` get these answers, one each, before the standing one.
  void QueueReplies(const QString& path, const QList<Reply>& replies);
  QList<Request> Requests() const;
  QList<Request> RequestsTo(const QString& path) const;

  // The service's replies: a result code and message, with "data" when given.
  static QByteArray ResultBody(const QString& code, const QString& message, const QJsonObject& data = {});
  static Reply Ok(const QJsonObject& data = {});
  static Reply Fail(const QString& code, const QString& message);
  // Result "000" with `elements` under data/`array`, as the selection requests are answered.
  static Reply List(const QString& array, const QJsonArray& elements);
  // The paths of the service the link posts to.
  static const QStringList& Paths();

private:
  class Server;
  Reply Answer(const Request& request);

  const TestCertificates* fTls;
  mutable QMutex fLock;
  QHash<QString, Reply> fReplies;
  QHash<QString, QList<Reply>> fQueued;
  QList<Request> fRequests;
  QThread* fThread = nullptr;
  quint16 fPort = 0;
};

}  // namespace testsupport
