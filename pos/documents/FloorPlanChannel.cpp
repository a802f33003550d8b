#include "pos/documents/FloorPlanChannel.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <optional>
#include <unistd.h>

#include "platform/BoundedRead.h"
#include "pos/core/MainUnit.h"

namespace {

void Log(const QString& text) {
  if (MainForm) MainForm->LogError(text, -1, "FloorPlanChannel");
}

// The longest line a message can be, with its line end.
constexpr qint64 kMaxLine = 4096;
// Set on a socket while the rest of an over-long line is being dropped.
constexpr const char* kSkipping = "floorPlanSkipping";

// The keys of the top-level object of a JSON text that is known to be well formed, as written (with
// repeats); nullopt when the text is no object.
std::optional<QStringList> TopLevelKeys(const QByteArray& json) {
  QStringList keys;
  int depth = 0;
  bool expectKey = false;
  for (qsizetype i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '"') {
      qsizetype end = i + 1;
      while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
      if (depth == 1 && expectKey) {
        // The key's escapes decoded by the JSON reader itself.
        const QJsonDocument key = platform::ReadJson("[" + json.mid(i, end - i + 1) + "]");
        keys << key.array().at(0).toString();
        expectKey = false;
      }
      i = end;
    } else if (c == '{' || c == '[') {
      ++depth;
      expectKey = depth == 1 && c == '{';
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      expectKey = true;
    } else if (depth == 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
      return std::nullopt;
    }
  }
  return keys;
}

}  // namespace

TFloorPlanChannel::TFloorPlanChannel(std::function<int()> signedInUser, QObject* parent)
    : QObject(parent), fSignedInUser(std::move(signedInUser)), fServer(new QLocalServer(this)) {
  fServer->setSocketOptions(QLocalServer::UserAccessOption);
  connect(fServer, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = fServer->nextPendingConnection()) {
      connect(s, &QLocalSocket::readyRead, this, [this, s] { Read(s); });
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      Read(s);
    }
  });
}

TFloorPlanChannel::~TFloorPlanChannel() { fServer->close(); }

QString TFloorPlanChannel::SocketPath() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir + QStringLiteral("/quelto-floorplan-%1").arg(getuid());
}

bool TFloorPlanChannel::Listen() {
  const QString path = SocketPath();
  // A socket left by a program that ended without closing it.
  QLocalServer::removeServer(path);
  if (fServer->listen(path)) return true;
  Log("The floor-plan channel could not be opened: " + fServer->errorString());
  return false;
}

bool TFloorPlanChannel::Parse(const QByteArray& line, int& user, qint64& wParam, qint64& lParam) {
  QString error;
  const QJsonDocument doc = platform::ReadJson(line.trimmed(), &error);
  if (!error.isEmpty() || !doc.isObject()) return false;
  // A key given twice would be read as its last value here and perhaps as its first by the sender.
  const std::optional<QStringList> keys = TopLevelKeys(line.trimmed());
  if (!keys || QSet<QString>(keys->cbegin(), keys->cend()).size() != keys->size()) return false;
  const QJsonObject o = doc.object();
  const auto whole = [](const QJsonValue& v, qint64& out) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    if (d != double(qint64(d)) || d < -9.0e15 || d > 9.0e15) return false;
    out = qint64(d);
    return true;
  };
  qint64 u = 0;
  if (!whole(o.value("user"), u) || u <= 0 || u > INT32_MAX) return false;
  if (!whole(o.value("wParam"), wParam) || !whole(o.value("lParam"), lParam)) return false;
  user = int(u);
  return true;
}

void TFloorPlanChannel::Read(QLocalSocket* socket) {
  // A line longer than any message is no message: it is dropped whole, up to its line end, so that no
  // part of it is ever read as a message of its own.
  bool skipping = socket->property(kSkipping).toBool();
  for (;;) {
    if (!socket->canReadLine()) {
      if (skipping || socket->bytesAvailable() > kMaxLine) {
        if (!skipping) Log("An over-long floor-plan line was dropped");
        skipping = true;
        socket->skip(socket->bytesAvailable());
      }
      break;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1);
    const bool lineEnd = line.endsWith('\n');
    if (skipping || !lineEnd || line.size() > kMaxLine) {
      if (!skipping) Log("An over-long floor-plan line was dropped");
      skipping = !lineEnd;
      continue;
    }
    int user = 0;
    qint64 w = 0, l = 0;
    if (!Parse(line, user, w, l)) {
      Log("A floor-plan message that does not read was dropped");
      continue;
    }
    const int signedIn = fSignedInUser ? fSignedInUser() : 0;
    if (signedIn <= 0 || user != signedIn) {
      Log(QStringLiteral("A floor-plan message for user %1 was dropped: user %2 is signed in").arg(user).arg(signedIn));
      continue;
    }
    if (OnMessage) OnMessage(w, l);
  }
  socket->setProperty(kSkipping, skipping);
}
