#include "platform/RawPrinter.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtNetwork/QTcpSocket>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr quint16 kRawPort = 9100;

bool SendTcp(const QString& host, quint16 port, const QByteArray& data, QString& error) {
  QTcpSocket socket;
  socket.connectToHost(host, port);
  if (!socket.waitForConnected(RawPrinter::kTimeoutMs)) {
    error = QString("printer %1:%2 not reachable: %3").arg(host).arg(port).arg(socket.errorString());
    return false;
  }
  qint64 written = 0;
  while (written < data.size()) {
    const qint64 n = socket.write(data.constData() + written, data.size() - written);
    if (n < 0) break;
    written += n;
  }
  while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(RawPrinter::kTimeoutMs)) {
  }
  if (written != data.size() || socket.bytesToWrite() > 0 || socket.state() != QAbstractSocket::ConnectedState) {
    error = QString("printer %1:%2 did not take the job: %3").arg(host).arg(port).arg(socket.errorString());
    return false;
  }
  socket.disconnectFromHost();
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(RawPrinter::kTimeoutMs);
  return true;
}

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool SendDevice(const QString& path, const QByteArray& data, QString& error) {
  // Opened without creating anything and checked on the open handle: only a character device (a
  // printer port, a USB printer, a serial line) takes the job, never an ordinary file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = QString("%1 cannot be opened: %2").arg(path, SystemError(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
    ::close(fd);
    error = QString("%1 is not a printer device").arg(path);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  qsizetype written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += n;
  }
  const int writeError = errno;
  ::close(fd);
  if (written != data.size()) {
    error = QString("%1 did not take the job: %2").arg(path, SystemError(writeError));
    return false;
  }
  return true;
}

// A name CUPS accepts for a queue: printable, without blanks, "/", "\\", "?", quotes or "#".
bool IsQueueName(const QString& name) {
  if (name.isEmpty() || name.size() > 127) return false;
  for (const QChar c : name)
    if (c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\?'\"#").contains(c)) return false;
  return true;
}

bool SendQueue(const QString& queue, const QByteArray& data, const QString& jobName, QString& error) {
  QProcess lp;
  lp.setProgram(QStringLiteral("lp"));
  lp.setArguments({"-d", queue, "-o", "raw", "-t", jobName});
  lp.start();
  if (!lp.waitForStarted(RawPrinter::kTimeoutMs)) {
    error = QString("lp could not be started for the queue %1: %2").arg(queue, lp.errorString());
    return false;
  }
  lp.write(data);
  lp.closeWriteChannel();
  if (!lp.waitForFinished(RawPrinter::kTimeoutMs)) {
    lp.kill();
    lp.waitForFinished();
    error = QString("lp did not finish for the queue %1").arg(queue);
    return false;
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    error = QString("lp refused the job for the queue %1: %2")
                .arg(queue, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
    return false;
  }
  return true;
}

}  // namespace

RawPrinter::Kind RawPrinter::Classify(const QString& target, QString& where, quint16& port) {
  const QString t = target.trimmed();
  port = 0;
  if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive)) {
    QString rest = t.mid(6);
    if (rest.endsWith('/')) rest.chop(1);
    port = kRawPort;
    // "[::1]:9100" keeps the brackets off the host.
    const int close = rest.startsWith('[') ? rest.indexOf(']') : -1;
    const int colon = rest.lastIndexOf(':');
    if (close > 0) {
      where = rest.mid(1, close - 1);
      if (colon > close) port = rest.mid(colon + 1).toUShort();
    } else if (colon >= 0) {
      where = rest.left(colon);
      port = rest.mid(colon + 1).toUShort();
    } else {
      where = rest;
    }
    return Kind::Tcp;
  }
  where = t;
  if (t.contains('/')) return Kind::Device;
  static const QRegularExpression hostPort(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9][A-Za-z0-9.\-]*):([0-9]{1,5})$)");
  const QRegularExpressionMatch m = hostPort.match(t);
  if (m.hasMatch()) {
    where = m.captured(1);
    if (where.startsWith('[')) where = where.mid(1, where.size() - 2);
    port = m.captured(2).toUShort();
    return Kind::Tcp;
  }
  return IsQueueName(t) ? Kind::Queue : Kind::Refused;
}

bool RawPrinter::Send(const QString& target, const QByteArray& data, QString& error, const QString& jobName) {
  error.clear();
  QString where;
  quint16 port = 0;
  const Kind kind = Classify(target, where, port);
  if (where.isEmpty()) {
    error = QStringLiteral("no printer given");
    return false;
  }
  switch (kind) {
    case Kind::Tcp:
      if (port == 0) {
        error = QString("bad printer address %1").arg(target);
        return false;
      }
      return SendTcp(where, port, data, error);
    case Kind::Device:
      return SendDevice(where, data, error);
    case Kind::Queue:
      return SendQueue(where, data, jobName, error);
    case Kind::Refused:
      error = QString("%1 is no printer: give a printer device, a CUPS queue or host:port").arg(target.trimmed());
      return false;
  }
  return false;
}

}  // namespace platform
