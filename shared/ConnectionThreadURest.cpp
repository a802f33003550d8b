// The request thread's calls to the cloud's sync interface over HTTPS: the data-set upload, the state of a
// sync job and the job poll. They skip the server-method channel; their reply is empty for success, else the
// service's message or "-423;Server file name error".
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>
#include <optional>

#include "platform/BoundedRead.h"
#include "platform/Exception.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/ConnectionThreadU.h"

namespace {

// Answered for a reply that cannot be read, and by the upload also for an HTTP status of 400 or
// above.
const QString kFileNameError = QStringLiteral("-423;Server file name error");
// Both limits apply only to calls that ask for the long wait: 10 seconds to connect and 6 minutes
// for the call.
constexpr int kConnectMs = 10000;
constexpr int kReadMs = 360000;

// Thrown inside a call for a reply that cannot be read; the call answers the file-name error.
struct UnreadableReply {};

// Gives one text form for values the service may send as text, number or flag: 42 becomes "42" and
// true becomes "true". Null, lists and objects become an empty text. With 17 digits a double keeps
// its exact value, so 0.1 reads "0.10000000000000001".
QString JsonValueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString();
}

// Valid JSON whose top level is a list or a bare value counts as unreadable too, since the callers
// look up members by name.
QJsonObject ReadObject(const QByteArray& pBody) {
  QString error;
  const QJsonDocument doc = platform::ReadJson(pBody, &error);
  if (!error.isEmpty() || !doc.isObject()) throw UnreadableReply{};
  return doc.object();
}

// A missing member makes the whole reply unreadable, while a member that is present but null gives
// an empty text.
QString Member(const QJsonObject& pObject, const QString& pKey) {
  const auto it = pObject.find(pKey);
  if (it == pObject.end()) throw UnreadableReply{};
  return JsonValueText(*it);
}

QJsonObject ResponseData(const QJsonObject& pReply) {
  const QJsonValue data = pReply.value(QStringLiteral("responseData"));
  if (!data.isObject()) throw UnreadableReply{};
  return data.toObject();
}

// The comparison is case-sensitive, and a reply without a status throws instead of counting as
// refused.
bool IsOk(const QJsonObject& pReply) { return Member(pReply, QStringLiteral("status")) == QLatin1String("OK"); }

// A reply that is not "OK": its message, also kept as the job's error.
std::optional<QString> Refusal(const QJsonObject& pReply, RSyncInfo& pSync) {
  if (IsOk(pReply)) return std::nullopt;
  // Read before pSync is written, so a refusal without a message throws and leaves the job's state
  // as it was.
  const QString message = Member(pReply, QStringLiteral("message"));
  pSync.Status = QStringLiteral("error");
  pSync.Response = message;
  return message;
}

}  // namespace

// Returns the text with its surrounding quotes, so callers insert it into JSON without adding
// their own. Characters from 0x20 up, other than the quote and backslash, stay as they are and are
// encoded later by toUtf8.
QString TLoadThread::JsonText(const QString& pText) {
  QString out;
  out.reserve(pText.size() + 2);
  out += QLatin1Char('"');
  for (const QChar c : pText) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      case '\b': out += QLatin1String("\\b"); break;
      case '\f': out += QLatin1String("\\f"); break;
      default:
        if (c.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString TLoadThread::CloudSyncUrl() {
  const QString url =
      platform::IniFile(platform::ProgramFile("files/settings.ini")).ReadString("server", "sync_url", "").trimmed();
  // Post_Sync sends the user name and key in a Basic header, which is merely encoded, so the
  // encryption has to come from the connection. An empty setting fails this test as well.
  if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    throw platform::Exception(
        QStringLiteral("The cloud sync address (files/settings.ini [server] sync_url) must be an https address."));
  // The paths added to the address begin with a slash, so one at its end is dropped.
  return url.endsWith(QLatin1Char('/')) ? url.chopped(1) : url;
}

platform::Http::Response TLoadThread::Post_Sync(const QString& pPath, const QByteArray& pContentType,
                                                const QByteArray& pBody, bool pLongWait) {
  platform::Http::Request request;
  request.Method = "POST";
  request.Url = CloudSyncUrl() + pPath;
  request.CaFile = fCaFile;
  request.VerifyPeer = true;
  request.MinTls12 = true;
  // Without the long wait the request keeps the time limits it was created with; the upload is
  // sent that way.
  if (pLongWait) {
    request.ConnectTimeoutMs = kConnectMs;
    request.TimeoutMs = kReadMs;
  }
  request.Headers.append({"Content-Type", pContentType});
  // Basic authentication is the Base64 form of name, colon and key. The receiver splits at the
  // first colon, so the user name must not contain one.
  request.Headers.append({"Authorization", "Basic " + (fUserName + QLatin1Char(':') + fUserKey).toUtf8().toBase64()});
  request.Body = pBody;
  // The interface answers with states and short lists: a larger answer fails the call.
  request.MaxResponseBytes = 16 * 1024 * 1024;
  platform::Http::Response response = platform::Http::Send(request);
  // This exception is not an UnreadableReply, so it passes through the callers' handlers and ends
  // the request. The HTTP status is left for each caller to judge.
  if (!response.Ok())
    throw platform::Exception(QStringLiteral("The cloud sync interface could not be reached: %1").arg(response.Error));
  return response;
}

QString TLoadThread::Upload_SyncFile_REST() {
  RSyncInfo& s = fThreadType.SyncInfo;
  CloudSyncUrl();  // an address that cannot be used says so before the file is read
  QFile file(s.file_Name);
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(QStringLiteral("The file \"%1\" could not be read.").arg(s.file_Name));
  const QByteArray content = file.readAll();
  const QString fileName = QFileInfo(s.file_Name).fileName();
  // All six values are filled in by a single arg call, so a file name that contains %1 is not
  // taken for a placeholder by a later replacement.
  const QString json = QStringLiteral("{\"warehouseSyncID\":%1,\"systemID\":%2,\"systemVersion\":%3,"
                                      "\"dataSetType\":%4,\"fileName\":%5,\"guid\":%6,\"data\":\"\","
                                      "\"filePartDetails\":null,\"fileNameExtension\":null}")
                           .arg(JsonText(s.syncID), JsonText(fQueltoProductID), JsonText(fProductVersion),
                                JsonText(s.syncType), JsonText(fileName), JsonText(s.syncGUID));
  // The same boundary must stand in the Content-Type header and before each part, and must not
  // occur in the content; a fresh UUID for each upload makes a clash practically impossible.
  const QByteArray boundary = "----QueltoSync" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
  QByteArray body;
  body += "--" + boundary + "\r\n";
  body += "Content-Disposition: form-data; name=\"json_body\"\r\n\r\n";
  body += json.toUtf8() + "\r\n";
  body += "--" + boundary + "\r\n";
  QByteArray quotedName = fileName.toUtf8();
  // A quote or line break in the name would end the quoted parameter or the header line early, so
  // a"b.zip is sent as a%22b.zip.
  quotedName.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
  body += "Content-Disposition: form-data; name=\"file_upload\"; filename=\"" + quotedName + "\"\r\n";
  body += "Content-Type: multipart/form-data\r\n\r\n";
  body += content + "\r\n";
  // The two dashes after the boundary mark the end of the whole body.
  body += "--" + boundary + "--\r\n";
  const platform::Http::Response response =
      Post_Sync(QStringLiteral("/v1/warehouse/sync"), "multipart/form-data; boundary=" + boundary, body, false);
  if (response.Status >= 400) return kFileNameError;
  try {
    const QJsonObject reply = ReadObject(response.Body);
    // A refused upload still needs responseData with a status, and that status is kept as the
    // job's. All members are read before s is written, so an unreadable reply leaves s unchanged.
    const QString text = IsOk(reply) ? QString() : Member(reply, QStringLiteral("message"));
    const QString status = Member(ResponseData(reply), QStringLiteral("status"));
    s.Status = status;
    s.Response = text;
    return text;
  } catch (const UnreadableReply&) {
    return kFileNameError;
  }
}

QString TLoadThread::Check_SyncJob_REST(const QString& pSyncID, const QString& pSyncGUID) {
  RSyncInfo& s = fThreadType.SyncInfo;
  // Set before the call, so that a failed connection or an unreadable reply leaves the job in
  // error and not in the state of an earlier check.
  s.Status = QStringLiteral("error");
  s.Response = QStringLiteral("response not read");
  const QString json =
      QStringLiteral("{\"warehouse_sync_id\":%1,\"guid\":%2}").arg(JsonText(pSyncID), JsonText(pSyncGUID));
  // An error status still carries the service's reply in its body.
  const platform::Http::Response response =
      Post_Sync(QStringLiteral("/v1/warehouse/check_sync_job_status"), "application/json", json.toUtf8(), true);
  try {
    const QJsonObject reply = ReadObject(response.Body);
    if (const auto refused = Refusal(reply, s)) return *refused;
    const QJsonObject data = ResponseData(reply);
    const QString status = Member(data, QStringLiteral("status"));
    const QString statusResponse = Member(data, QStringLiteral("status_response"));
    s.Status = status;
    s.Response = statusResponse;
    // Empty means only that the state was read; whether the job itself succeeded stands in
    // s.Status and s.Response.
    return QString();
  } catch (const UnreadableReply&) {
    return kFileNameError;
  }
}

QString TLoadThread::Post_CallBack_REST(const QString&) {
  RSubmitRequest& sr = fThreadType.SubmitRequest;
  RSyncInfo& s = fThreadType.SyncInfo;
  CloudSyncUrl();  // an address that cannot be used says so before the store is read
  const RTerminalIdentity identity = Terminal_Identity(sr.pDisplay_Name);
  // The identity is sent as a JSON string, not as a nested object, so JsonText escapes whatever
  // quotes it contains.
  const QString json = QStringLiteral("{\"input\":%1}").arg(JsonText(TerminalIdentityText(identity)));
  const platform::Http::Response response =
      Post_Sync(QStringLiteral("/v1/warehouse/callback"), "application/json", json.toUtf8(), true);
  try {
    const QJsonObject reply = ReadObject(response.Body);
    if (const auto refused = Refusal(reply, s)) return *refused;
    const QJsonObject data = ResponseData(reply);
    const QString recordId = Member(data, QStringLiteral("record_id"));
    // This message lies inside responseData and carries the job list; the one Refusal reads is at
    // the top level and holds the error text.
    const QString jobs = Member(data, QStringLiteral("message"));
    // Stored only after both members were read, so an unreadable reply leaves the earlier
    // reference and job list in place.
    sr.pRequestRef = recordId;
    sr.pCallback = Parse_CallBackList(jobs);
    return QString();
  } catch (const UnreadableReply&) {
    return kFileNameError;
  }
}

QString TLoadThread::Do_SyncUploadREST() { return Upload_SyncFile_REST(); }

QString TLoadThread::Do_SyncCheckREST() {
  const RSyncInfo& s = fThreadType.SyncInfo;
  // Both arguments refer into the record that the check writes to. It changes only Status and
  // Response there, so the ids stay intact during the call.
  return Check_SyncJob_REST(s.syncID, s.syncGUID);
}

QString TLoadThread::Do_CallBackREST() { return Post_CallBack_REST(fThreadType.SubmitRequest.pFrom_WH); }
