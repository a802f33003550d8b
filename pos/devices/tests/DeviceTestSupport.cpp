/*
 * Joins two pseudo-terminals through a socat process and opens one of them for the test, leaving
 * the other path to the code under test; a TCP server on a free local port does the same for
 * network jobs. Setup happens in the constructors, and reads are bounded by a time limit or a
 * quiet period, so a silent peer yields short or empty data for the test to compare. The log
 * reader turns a file into lines, and a file that will not open gives an empty list.
 */
#include "pos/devices/tests/DeviceTestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtNetwork/QTcpSocket>
#include <fcntl.h>
#include <unistd.h>

namespace devicetests {

PtyPair::PtyPair() {
  const QString a = fDir.filePath("device"), b = fDir.filePath("peer");
  fSocat.setProgram("socat");
  fSocat.setArguments({"-d", "-d", "pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
  fSocat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  fSocat.start();
  if (!fSocat.waitForStarted(5000)) return;
  QElapsedTimer t;
  t.start();
  while (!(QFileInfo::exists(a) && QFileInfo::exists(b)) && t.elapsed() < 5000) QThread::msleep(20);
  if (!QFileInfo::exists(a) || !QFileInfo::exists(b)) return;
  // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_NONBLOCK keeps the
  // open from waiting for a carrier.
  fKeeper = ::open(QFile::encodeName(a).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  fPeer.setPortName(b);
  fReady = fKeeper >= 0 && fPeer.open(QIODevice::ReadWrite);
}

PtyPair::~PtyPair() {
  if (fPeer.isOpen()) fPeer.close();
  if (fKeeper >= 0) ::close(fKeeper);
  if (fSocat.state() != QProcess::NotRunning) {
    fSocat.terminate();
    if (!fSocat.waitForFinished(3000)) {
      fSocat.kill();
      fSocat.waitForFinished(3000);
    }
  }
}

QString PtyPair::DevicePath() const { return fDir.filePath("device"); }

QByteArray PtyPair::Read(int count, int timeoutMs) {
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (got.size() < count && t.elapsed() < timeoutMs) {
    // waitForReadyRead waits for new data, so it is skipped while bytes are already buffered.
    if (fPeer.bytesAvailable() == 0) fPeer.waitForReadyRead(50);
    got += fPeer.readAll();
  }
  return got;
}

// The quiet period starts again after each arrival: with 300 ms, a peer sending every 200 ms keeps
// the call going.
QByteArray PtyPair::Drain(int quietMs) {
  QByteArray got;
  while (fPeer.waitForReadyRead(quietMs)) got += fPeer.readAll();
  return got + fPeer.readAll();
}

void PtyPair::Write(const QByteArray& bytes) {
  fPeer.write(bytes);
  while (fPeer.bytesToWrite() > 0 && fPeer.waitForBytesWritten(1000)) {
  }
}

void PtyPair::Cut() {
  fSocat.kill();
  fSocat.waitForFinished(3000);
  if (fPeer.isOpen()) fPeer.close();
}

RawPortListener::RawPortListener() { fServer.listen(QHostAddress::LocalHost, 0); }

QString RawPortListener::Target() const { return QString("tcp://127.0.0.1:%1").arg(Port()); }

QByteArray RawPortListener::NextJob(int timeoutMs) {
  // The marker tells a connection that never came from one that closed without sending, which
  // gives an empty array.
  if (!fServer.hasPendingConnections() && !fServer.waitForNewConnection(timeoutMs)) return QByteArray("<no job>");
  std::unique_ptr<QTcpSocket> s(fServer.nextPendingConnection());
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (s->state() == QAbstractSocket::ConnectedState && t.elapsed() < timeoutMs) {
    s->waitForReadyRead(50);
    got += s->readAll();
  }
  return got + s->readAll();
}

QStringList SimLog(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace devicetests
