#include "pos/documents/FloorPlanChannel.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QStandardPaths>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <unistd.h>

#include "pos/core/MainUnit.h"

namespace {

void Log(const QString& text) {
  if (MainForm) MainForm->LogError(text, -1, "FloorPlanChannel");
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
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(line.trimmed(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return false;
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
  while (socket->canReadLine()) {
    const QByteArray line = socket->readLine(4096);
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
  // A line longer than any message is no message.
  if (socket->bytesAvailable() > 4096) socket->abort();
}
