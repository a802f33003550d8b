#include "testsupport/FakeSureswipe.h"

#include <QtCore/QElapsedTimer>
#include <chrono>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <memory>

namespace testsupport {

namespace {

QByteArray Frame(const QString& message) {
  return QByteArray::number(message.size()).rightJustified(6, '0') + message.toLatin1();
}

QString Fields(const QStringList& fields) {
  QString text;
  for (const QString& f : fields) text += f + "|";
  return text;
}

}  // namespace

FakeSureswipe::Step FakeSureswipe::Reply(const QString& message) { return {Step::Write, Frame(message), 0}; }
FakeSureswipe::Step FakeSureswipe::Raw(const QByteArray& bytes) { return {Step::Write, bytes, 0}; }
FakeSureswipe::Step FakeSureswipe::Pause(int ms) { return {Step::Pause, {}, ms}; }
FakeSureswipe::Step FakeSureswipe::Close() { return {Step::Close, {}, 0}; }

QString FakeSureswipe::SignOnReply(const QString& code, const QString& session) {
  return Fields({"G0810", code, session});
}

QString FakeSureswipe::PurchaseReply(const RPurchase& p, int bars) {
  QStringList f(std::max(bars, 35));
  f[0] = "E0210";
  f[1] = p.Code;
  f[2] = kSession;
  f[5] = p.Card;
  f[6] = p.Text;
  f[7] = p.Auth;
  f[17] = p.AID;
  f[18] = p.TVR;
  f[19] = p.TSI;
  f[20] = p.TC;
  f[21] = p.App;
  f[34] = p.UUID;
  return Fields(f.mid(0, bars));
}

QString FakeSureswipe::CompletionReply(const QString& code) {
  return Fields({"E0212", code, kSession, "", "", "", "", "", "", ""});
}

QString FakeSureswipe::SignOffReply(const QString& code, const QString& session) {
  return Fields({"G0811", code, session});
}

FakeSureswipe::Script FakeSureswipe::Approving(const RPurchase& p) {
  return {{"G0800", {Reply(SignOnReply())}},
          {"E0200", {Reply(PurchaseReply(p))}},
          {"E0202", {Reply(CompletionReply())}},
          {"G0801", {Reply(SignOffReply())}}};
}

FakeSureswipe::FakeSureswipe(Script script) : fScript(std::move(script)) {
  std::atomic<int> port = -1;
  fThread = std::thread([this, &port] { Run(&port); });
  while (port < 0) QThread::msleep(5);
  fPort = quint16(port.load());
}

FakeSureswipe::~FakeSureswipe() {
  fStop = true;
  fThread.join();
}

QList<QByteArray> FakeSureswipe::Received() const {
  QMutexLocker lock(&fLock);
  return fReceived;
}

QStringList FakeSureswipe::Messages() const {
  QStringList texts;
  for (const QByteArray& framed : Received()) texts << QString::fromLatin1(framed.mid(6));
  return texts;
}

QStringList FakeSureswipe::MessagesOnce(int count, int ms) const {
  QElapsedTimer waited;
  waited.start();
  QStringList texts = Messages();
  while (texts.size() < count && waited.elapsed() < ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    texts = Messages();
  }
  return texts;
}

void FakeSureswipe::Run(std::atomic<int>* port) {
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) {
    *port = 0;
    return;
  }
  *port = server.serverPort();
  while (!fStop) {
    if (!server.waitForNewConnection(50)) continue;
    std::unique_ptr<QTcpSocket> link(server.nextPendingConnection());
    QByteArray buffer;
    while (!fStop && link->state() == QAbstractSocket::ConnectedState) {
      link->waitForReadyRead(50);
      buffer += link->readAll();
      // Whole messages only: six digits, then that many characters.
      while (buffer.size() >= 6) {
        bool ok = false;
        const int length = buffer.left(6).toInt(&ok);
        if (!ok) {  // not framed: kept as it came, for the test to see
          QMutexLocker lock(&fLock);
          fReceived << buffer;
          buffer.clear();
          break;
        }
        if (buffer.size() < 6 + length) break;
        const QByteArray framed = buffer.left(6 + length);
        buffer.remove(0, 6 + length);
        {
          QMutexLocker lock(&fLock);
          fReceived << framed;
        }
        const auto steps = fScript.find(QString::fromLatin1(framed.mid(6, 5)));
        if (steps == fScript.end()) continue;
        for (const Step& step : steps->second) {
          if (step.kind == Step::Pause) {
            QElapsedTimer t;
            t.start();
            while (!fStop && t.elapsed() < step.ms) QThread::msleep(10);
          } else if (step.kind == Step::Close) {
            link->disconnectFromHost();
            if (link->state() != QAbstractSocket::UnconnectedState) link->waitForDisconnected(1000);
            break;
          } else {
            link->write(step.bytes);
            link->waitForBytesWritten(1000);
          }
        }
        if (link->state() != QAbstractSocket::ConnectedState) break;
      }
    }
  }
}

}  // namespace testsupport
