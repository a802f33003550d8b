#include "testsupport/FakeKitchenDisplay.h"

#include <QtNetwork/QTcpSocket>

namespace testsupport {

void FakeKitchenDisplay::Open() {
  fServer.disconnect();
  fServer.listen(QHostAddress::LocalHost);
  fPort = fServer.serverPort();
  QObject::connect(&fServer, &QTcpServer::newConnection, [this] {
    while (QTcpSocket* s = fServer.nextPendingConnection()) {
      const int index = int(fReceived.size());
      fReceived << QByteArray();
      QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, index] { fReceived[index] += s->readAll(); });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
  });
}

QByteArrayList FakeKitchenDisplay::Lines() const {
  QByteArrayList lines;
  for (const QByteArray& r : fReceived)
    if (!r.isEmpty()) lines << r;
  return lines;
}

}  // namespace testsupport
