#include "kds/OrderReceiver.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QTcpSocket>

#include "kds/OrderMessage.h"
#include "platform/Clock.h"

namespace kds {

namespace {

QHostAddress Plain(const QHostAddress& a) {
  bool v4 = false;
  const quint32 ip = a.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip) : a;
}

}  // namespace

TOrderReceiver::TOrderReceiver(QString incoming, QString spare, QString active, QObject* parent)
    : QObject(parent), fIncoming(std::move(incoming)), fSpare(std::move(spare)), fActive(std::move(active)) {
  connect(&fServer, &QTcpServer::newConnection, this, &TOrderReceiver::Accept);
}

void TOrderReceiver::SetAllowedSenders(const QStringList& addresses) {
  fAllowed.clear();
  for (const QString& a : addresses) {
    const QHostAddress h(a.trimmed());
    if (!h.isNull()) fAllowed << Plain(h);
  }
}

bool TOrderReceiver::Listen(quint16 port) {
  if (fServer.isListening()) return true;
  return fServer.listen(QHostAddress::Any, port);
}

void TOrderReceiver::Close() { fServer.close(); }

bool TOrderReceiver::Allowed(const QHostAddress& peer) const {
  const QHostAddress plain = Plain(peer);
  if (fAllowed.contains(plain)) return true;
  // This PC: its loopback address and the addresses of its own interfaces (a till on this PC may name
  // its own network address). Other loopback addresses (127.0.0.2) are not this PC's.
  if (plain == QHostAddress(QHostAddress::LocalHost) || plain == QHostAddress(QHostAddress::LocalHostIPv6)) return true;
  for (const QHostAddress& own : QNetworkInterface::allAddresses())
    if (!own.isLoopback() && Plain(own) == plain) return true;
  return false;
}

int TOrderReceiver::WaitingOrders() const {
  int n = 0;
  for (const QString& folder : {fIncoming, fActive})
    if (!folder.isEmpty()) n += int(QDir(folder).entryList({"*.json"}, QDir::Files).size());
  return n;
}

void TOrderReceiver::TakeLine(QByteArray line, const QHostAddress& peer) {
  if (line.endsWith('\r')) line.chop(1);
  // 7-bit text: any other byte is a "?".
  for (char& c : line)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  // A line that is no order or bill (junk, a probe's empty line) is not kept: it would only lie in the
  // active orders for ever.
  const RParsedOrder parsed = ParseOrderMessage(QString::fromLatin1(line));
  if (parsed.Lines.empty() && parsed.Type != QLatin1String("customerbill")) return;
  if (WaitingOrders() >= kMaxWaitingOrders) {
    emit OrderRefused(Plain(peer).toString());
    return;
  }
  const QString name = NewFileName(fIncoming, platform::Clock::Now());
  if (WriteWhole(fIncoming, fSpare, name, line + "\r\n")) emit LineStored(name);
}

QString TOrderReceiver::NewFileName(const QString& folder, const QDateTime& now) {
  const QString stem = now.toString("HHmmsszzz");
  QString name = stem + ".json";
  // Two lines in one millisecond, or a name an older order still holds, get a number of their own.
  for (int n = 1; QFile::exists(QDir(folder).filePath(name)); ++n) name = QString("%1_%2.json").arg(stem).arg(n);
  return name;
}

bool TOrderReceiver::WriteWhole(const QString& folder, const QString& spare, const QString& name,
                                const QByteArray& content) {
  QTemporaryFile part(QDir(spare).filePath(".kds-XXXXXX"));
  part.setAutoRemove(true);
  if (!part.open() || part.write(content) != content.size() || !part.flush()) return false;
  part.close();
  if (!QFile::rename(part.fileName(), QDir(folder).filePath(name))) return false;
  part.setAutoRemove(false);
  return true;
}

void TOrderReceiver::Accept() {
  while (QTcpSocket* socket = fServer.nextPendingConnection()) {
    if (fOpen >= kMaxConnections || !Allowed(socket->peerAddress())) {
      const bool refusedSender = fOpen < kMaxConnections;
      const QString address = Plain(socket->peerAddress()).toString();
      socket->abort();
      socket->deleteLater();
      if (refusedSender) emit SenderRefused(address);
      continue;
    }
    ++fOpen;
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->start(fIdleMs);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      --fOpen;
      socket->deleteLater();
    });
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, idle, buffer] {
      buffer->append(socket->readAll());
      for (qsizetype end = buffer->indexOf('\n'); end >= 0; end = buffer->indexOf('\n')) {
        if (end > kMaxLine) {
          socket->abort();
          return;
        }
        const QByteArray line = buffer->left(end);
        buffer->remove(0, end + 1);
        TakeLine(line, socket->peerAddress());
        idle->start(fIdleMs);
      }
      // No line feed within the limit: the line is too long and nothing of it is kept.
      if (buffer->size() > kMaxLine) socket->abort();
    });
  }
}

}  // namespace kds
