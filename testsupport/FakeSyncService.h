#pragma once
// The cloud's sync interface on 127.0.0.1 over HTTPS with the test authority: the upload, job-check and
// callback paths, each answering its scripted reply, every request recorded byte for byte. Multipart bodies
// can be split into their parts as they arrived.

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <QtCore/QMutex>
#include <QtCore/QString>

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

  // A cloud that keeps the jobs it is sent: an upload is accepted and kept by its GUID (a GUID it holds
  // already is answered without being kept twice), and the job check answers "success" for a GUID it holds,
  // "Job not found" otherwise. DropUploads takes the line down for the next uploads: `before` of them
  // unanswered and not kept, then `after` of them kept but unanswered.
  struct RAcceptedJob {
    QString Guid, DataSetType, FileName;
    QByteArray Package;
    int Sent = 0;  // how often it arrived
  };
  void KeepJobs();
  void DropUploads(int before, int after);
  // Each kept upload is answered this long after it arrived.
  void SetUploadDelay(int ms);
  QList<RAcceptedJob> AcceptedJobs() const;

private:
  struct RJobStore;
  std::unique_ptr<FakeHttpPeer> fPeer;
  std::shared_ptr<RJobStore> fJobs;
};

}  // namespace testsupport
