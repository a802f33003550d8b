#include "testsupport/SilentPort.h"

#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

quint16 ClosedPort() {
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  const quint16 port = server.serverPort();
  server.close();
  return port;
}

SilentPort::SilentPort() {
  fListener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fListener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fListener, 0) != 0 ||
      ::getsockname(fListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("no silent port");
  fPort = ntohs(address.sin_port);
  for (int i = 0; i < 8 && Answers(); ++i) {
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ::fcntl(filler, F_SETFL, O_NONBLOCK);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fFillers.push_back(filler);
    QThread::msleep(50);
  }
}

SilentPort::~SilentPort() {
  for (int f : fFillers) ::close(f);
  ::close(fListener);
}

bool SilentPort::Answers() const {
  QTcpSocket probe;
  probe.connectToHost(QHostAddress::LocalHost, fPort);
  return probe.waitForConnected(300);
}

}  // namespace testsupport
