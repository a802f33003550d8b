#include "platform/RawPrinter.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpSocket>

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

bool SendFile(const QString& path, const QByteArray& data, QString& error) {
  QFile file(path);
  // Append: a device ignores it, a file collects the jobs one after another as a printer would.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
    error = QString("%1 cannot be opened: %2").arg(path, file.errorString());
    return false;
  }
  if (file.write(data) != data.size() || !file.flush()) {
    error = QString("%1 did not take the job: %2").arg(path, file.errorString());
    return false;
  }
  file.close();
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
  return t.contains('/') ? Kind::File : Kind::Queue;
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
    case Kind::File:
      return SendFile(where, data, error);
    case Kind::Queue:
      return SendQueue(where, data, jobName, error);
  }
  return false;
}

}  // namespace platform
