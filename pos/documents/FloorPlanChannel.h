#pragma once
// The floor-plan program's way back to the transactions list: a local socket of this program in the
// user's runtime folder, open to its owner only. Each message is one JSON line
// {"user": <user id>, "wParam": <number>, "lParam": <number>}; one that names another user than the one
// signed in at the till, or that does not read, is dropped and logged.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

class TFloorPlanChannel : public QObject {
  Q_OBJECT
public:
  // `signedInUser` gives the user the till acts for at the moment a message comes.
  TFloorPlanChannel(std::function<int()> signedInUser, QObject* parent = nullptr);
  ~TFloorPlanChannel() override;

  // The socket's full path: "quelto-floorplan" in $XDG_RUNTIME_DIR (else the temp folder), per user.
  static QString SocketPath();
  // Starts listening; false (logged) when the socket cannot be made.
  bool Listen();

  // A message for the signed-in user.
  std::function<void(qint64 wParam, qint64 lParam)> OnMessage;

  // Reads one line; true with the values when it is a well-formed message.
  static bool Parse(const QByteArray& line, int& user, qint64& wParam, qint64& lParam);

private:
  void Read(QLocalSocket* socket);
  std::function<int()> fSignedInUser;
  QLocalServer* fServer;
};
