/*
 * Plays the cloud's side of job uploads on top of an HTTP peer, and takes multipart bodies apart.
 * KeepJobs installs an upload handler and a job-check handler that share one job store; the upload
 * handler fills it from the parts of the request, and the check handler looks GUIDs up in it.
 * DropUploads, SetUploadDelay and AcceptedJobs reach the same store under its mutex. KeepJobs has
 * to run before DropUploads or SetUploadDelay, since it creates the store they write to.
 */
#include "testsupport/FakeSyncService.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

#include <algorithm>

namespace testsupport {

QList<FakeHttpPeer::Call> FakeSyncService::CallsOf(const char* path) const {
  QList<FakeHttpPeer::Call> out;
  for (const FakeHttpPeer::Call& c : fPeer->Calls())
    if (c.Path == QLatin1String(path)) out.append(c);
  return out;
}

QByteArray FakeSyncService::Ok(const QJsonObject& pData) {
  return QJsonDocument(QJsonObject{{"status", "OK"}, {"message", ""}, {"responseData", pData}})
      .toJson(QJsonDocument::Compact);
}

QByteArray FakeSyncService::Failed(const QString& pMessage, const QJsonObject& pData, const QString& pStatus) {
  return QJsonDocument(QJsonObject{{"status", pStatus}, {"message", pMessage}, {"responseData", pData}})
      .toJson(QJsonDocument::Compact);
}

// Walks the body from delimiter to delimiter. With boundary=XY the delimiter is "--XY", and
// "--XY--" ends the list. Another content type, or a part whose framing is broken, gives an empty
// list rather than the parts read so far.
QList<FakeSyncService::Part> FakeSyncService::Parts(const FakeHttpPeer::Call& pCall) {
  const QByteArray type = pCall.Headers.value("content-type");
  const QRegularExpression re(QStringLiteral("^multipart/form-data;\\s*boundary=(\\S+)$"));
  const auto m = re.match(QString::fromLatin1(type));
  if (!m.hasMatch()) return {};
  const QByteArray delimiter = "--" + m.captured(1).toLatin1();
  QList<Part> parts;
  const QByteArray& body = pCall.Body;
  qsizetype at = body.indexOf(delimiter);
  while (at >= 0) {
    at += delimiter.size();
    if (body.mid(at, 2) == "--") break;  // the closing delimiter
    if (body.mid(at, 2) != "\r\n") return {};
    at += 2;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
    // The line break before a delimiter belongs to the delimiter, so searching for both together
    // keeps it out of the part's body.
    const qsizetype next = body.indexOf("\r\n" + delimiter, at);
    if (headersEnd < 0 || next < 0 || headersEnd > next) return {};
    Part part;
    part.HeaderLines = body.mid(at, headersEnd - at).split('\n');
    for (QByteArray& line : part.HeaderLines) {
      line = line.trimmed();
      const QByteArray lower = line.toLower();
      if (lower.startsWith("content-type:")) part.ContentType = line.mid(13).trimmed();
      // The leading "; " keeps the name pattern from matching inside filename="...".
      const QRegularExpression name(QStringLiteral("; name=\"([^\"]*)\"")), file(QStringLiteral("; filename=\"([^\"]*)\""));
      if (lower.startsWith("content-disposition:")) {
        const auto n = name.match(QString::fromUtf8(line));
        if (n.hasMatch()) part.Name = n.captured(1).toUtf8();
        const auto f = file.match(QString::fromUtf8(line));
        if (f.hasMatch()) part.FileName = f.captured(1).toUtf8();
      }
    }
    part.Body = body.mid(headersEnd + 4, next - headersEnd - 4);
    parts.append(part);
    // Skips only the line break, so that the loop finds itself at the delimiter again and steps
    // over it.
    at = next + 2;
  }
  return parts;
}

// State shared by the two handlers and the test's own calls; Lock guards every field.
struct FakeSyncService::RJobStore {
  mutable QMutex Lock;
  QList<RAcceptedJob> Jobs;
  int DropBefore = 0, DropAfter = 0;
  int DelayMs = 0;
};

void FakeSyncService::KeepJobs() {
  fJobs = std::make_shared<RJobStore>();
  // The handlers capture this pointer instead of the fake, so the store lives as long as either
  // handler does.
  std::shared_ptr<RJobStore> jobs = fJobs;
  fPeer->SetHandler(QString::fromLatin1(kUploadPath), [jobs](const FakeHttpPeer::Call& call) {
    QJsonObject json;
    RAcceptedJob job;
    for (const Part& part : Parts(call)) {
      if (part.Name == "json_body") json = QJsonDocument::fromJson(part.Body).object();
      if (part.Name == "file_upload") {
        job.FileName = QString::fromUtf8(part.FileName);
        job.Package = part.Body;
      }
    }
    job.Guid = json.value("guid").toString();
    job.DataSetType = json.value("dataSetType").toString();
    // Refused before the drop counters are looked at, so an upload without a GUID uses up none of
    // the scripted drops.
    if (job.Guid.isEmpty()) return FakeHttpPeer::Reply{400, Failed("No job GUID")};
    const QMutexLocker lock(&jobs->Lock);
    if (jobs->DropBefore > 0) {
      --jobs->DropBefore;
      return FakeHttpPeer::Reply{200, {}, 0, true};
    }
    // A repeated GUID raises Sent on the job already held; the package and file name of the first
    // arrival stay.
    auto it = std::find_if(jobs->Jobs.begin(), jobs->Jobs.end(), [&](const RAcceptedJob& j) { return j.Guid == job.Guid; });
    if (it == jobs->Jobs.end()) {
      job.Sent = 1;
      jobs->Jobs.append(job);
    } else {
      ++it->Sent;
    }
    // Checked after the job is stored. With DropUploads(1, 1) and one job sent three times, the
    // first is lost, the second is kept but unanswered, and the third is answered with Sent at 2.
    if (jobs->DropAfter > 0) {
      --jobs->DropAfter;
      return FakeHttpPeer::Reply{200, {}, 0, true};
    }
    return FakeHttpPeer::Reply{200, Ok({{"status", "queued"}}), jobs->DelayMs};
  });
  fPeer->SetHandler(QString::fromLatin1(kCheckPath), [jobs](const FakeHttpPeer::Call& call) {
    const QString guid = call.Json.value("guid").toString();
    const QMutexLocker lock(&jobs->Lock);
    for (const RAcceptedJob& j : jobs->Jobs)
      if (j.Guid == guid) return FakeHttpPeer::Reply{200, Ok({{"status", "success"}, {"status_response", "Imported"}})};
    return FakeHttpPeer::Reply{200, Failed("Job not found")};
  });
}

void FakeSyncService::DropUploads(int before, int after) {
  const QMutexLocker lock(&fJobs->Lock);
  fJobs->DropBefore = before;
  fJobs->DropAfter = after;
}

void FakeSyncService::SetUploadDelay(int ms) {
  const QMutexLocker lock(&fJobs->Lock);
  fJobs->DelayMs = ms;
}

// Empty before KeepJobs; otherwise a copy taken under the lock, which later uploads do not change.
QList<FakeSyncService::RAcceptedJob> FakeSyncService::AcceptedJobs() const {
  if (!fJobs) return {};
  const QMutexLocker lock(&fJobs->Lock);
  return fJobs->Jobs;
}

}  // namespace testsupport
