#pragma once
// The cloud's sync interface on 127.0.0.1 over HTTPS with the test authority: the upload, job-check and
// callback paths, each answering its scripted reply, every request recorded byte for byte. Multipart bodies
// can be split into their parts as they arrived.

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <memory>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class FakeSyncService {
public:
  static constexpr const char* kUploadPath = "/v1/warehouse/sync";
  static constexpr const char* kCheckPath = "/v1/warehouse/check_sync_job_status";
  static constexpr const char* kCallbackPath = "/v1/warehouse/callback";

  struct Part {
    QByteArray Name, FileName, ContentType;
    QList<QByteArray> HeaderLines;  // as they arrived, in order
    QByteArray Body;
  };

  explicit FakeSyncService(const TestCertificates& tls) : fPeer(std::make_unique<FakeHttpPeer>(&tls)) {}

  QString BaseUrl() const { return fPeer->BaseUrl(); }
  FakeHttpPeer& Peer() { return *fPeer; }
  void SetReply(const char* path, FakeHttpPeer::Reply reply) { fPeer->SetReply(QString::fromLatin1(path), reply); }
  QList<FakeHttpPeer::Call> CallsOf(const char* path) const;

  // {"status":"OK","message":"","responseData":DATA}
  static QByteArray Ok(const QJsonObject& pData);
  // {"status":STATUS,"message":MESSAGE,"responseData":DATA}
  static QByteArray Failed(const QString& pMessage, const QJsonObject& pData = {}, const QString& pStatus = "ERROR");
  // The parts of a multipart body by the boundary of its content type; empty when it is none.
  static QList<Part> Parts(const FakeHttpPeer::Call& pCall);

private:
  std::unique_ptr<FakeHttpPeer> fPeer;
};

}  // namespace testsupport
