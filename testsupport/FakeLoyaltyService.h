#pragma once
// A fake of the cloud loyalty API on loopback over HTTPS (the test certificate authority): it answers each
// path with its scripted reply and records every request as it arrived.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>

class QThread;

namespace testsupport {

class TestCertificates;

class FakeLoyaltyService {
public:
  struct Reply {
    int Status = 200;
    QByteArray Body;
    int DelayMs = 0;  // silence before the answer
  };
  struct Call {
    QString Path;  // below the API's base, such as "/LoyaltyGetBalance"
    QByteArray Body;
    QJsonObject Json;
  };
  static constexpr const char* kBasePath = "/quelto/rest/VoskAPI";

  explicit FakeLoyaltyService(const TestCertificates& tls);
  ~FakeLoyaltyService();
  FakeLoyaltyService(const FakeLoyaltyService&) = delete;
  FakeLoyaltyService& operator=(const FakeLoyaltyService&) = delete;

  quint16 Port() const { return fPort; }
  // "https://localhost:PORT/quelto/rest/VoskAPI".
  QString BaseUrl() const;
  // The answer of a path; an unscripted path answers {"status":"error","description":"not scripted"}.
  void SetReply(const QString& path, Reply reply);
  QList<Call> Calls() const;

  // A balance or redeem reply: status "OK" and one response element with these members.
  static QByteArray OkReply(const QJsonObject& element);

private:
  class Server;
  mutable QMutex fLock;
  QHash<QString, Reply> fReplies;
  QList<Call> fCalls;
  QThread* fThread = nullptr;
  quint16 fPort = 0;
};

}  // namespace testsupport
