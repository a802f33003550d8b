// A server PC for the discovery tests, in a process of its own: sends the announcement to 127.0.0.1 on
// the given port, COUNT times every INTERVAL ms, signed with the secret of its program folder
// (QUELTO_HOME) or, with "plain", unsigned.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtNetwork/QUdpSocket>

#include "platform/Clock.h"
#include "pos/core/LanDiscovery.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  const quint16 port = quint16(args[1].toUInt());
  const int count = args[2].toInt();
  const int interval = args[3].toInt();
  const bool plain = args.size() > 4 && args[4] == "plain";
  const QByteArray secret = plain ? QByteArray() : discovery::StoreSecret();
  QUdpSocket socket;
  for (int i = 0; i < count; ++i) {
    if (!discovery::Announce(socket, {{QHostAddress::LocalHost, "127.0.0.1"}}, port, secret, platform::Clock::Now()))
      return 1;
    QThread::msleep(ulong(interval));
  }
  return 0;
}
