#include "testsupport/FakeInterswitch.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testsupport {

QByteArray FakeInterswitch::Reply(const QString& code, const QString& message, const QString& auth,
                                  const QString& option, const QString& terminal) {
  QString xml = "<?xml version=\"1.0\"?><transResponse><TransTraceNo>000000</TransTraceNo>";
  const auto add = [&](const QString& name, const QString& value) {
    if (!value.isEmpty()) xml += "<" + name + ">" + value.toHtmlEscaped() + "</" + name + ">";
  };
  add("AuthCode", auth);
  add("RespMessage", message);
  add("RespCode", code);
  add("Amount", "1250");
  add("TerminalId", terminal);
  add("MaskedPan", "506099******1234");
  add("paymentOption", option);
  xml += "</transResponse>\r\n";
  return xml.toUtf8();
}

FakeInterswitch::FakeInterswitch(std::vector<Step> answer) : fAnswer(std::move(answer)) {
  const QString device = fDir.filePath("device"), peer = fDir.filePath("peer");
  fSocat.setProgram("socat");
  fSocat.setArguments({"pty,raw,echo=0,link=" + device, "pty,raw,echo=0,link=" + peer});
  fSocat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  fSocat.start();
  if (!fSocat.waitForStarted(5000)) return;
  QElapsedTimer t;
  t.start();
  while (!(QFileInfo::exists(device) && QFileInfo::exists(peer)) && t.elapsed() < 5000) QThread::msleep(20);
  fKeeper = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  fPeer = ::open(QFile::encodeName(peer).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  fReady = fKeeper >= 0 && fPeer >= 0;
  if (fReady) fThread = std::thread([this] { Run(); });
}

FakeInterswitch::~FakeInterswitch() {
  fStop = true;
  if (fThread.joinable()) fThread.join();
  if (fPeer >= 0) ::close(fPeer);
  if (fKeeper >= 0) ::close(fKeeper);
  if (fSocat.state() != QProcess::NotRunning) {
    fSocat.terminate();
    if (!fSocat.waitForFinished(3000)) {
      fSocat.kill();
      fSocat.waitForFinished(3000);
    }
  }
}

QString FakeInterswitch::DevicePath() const { return fDir.filePath("device"); }

QByteArray FakeInterswitch::Request() const {
  QMutexLocker lock(&fLock);
  return fRequest;
}

void FakeInterswitch::Cut() {
  fStop = true;
  if (fThread.joinable()) fThread.join();
  // A signal, not QProcess: the cut may come from a thread of the test's own.
  if (const qint64 pid = fSocat.processId(); pid > 0) ::kill(pid_t(pid), SIGKILL);
  for (int* fd : {&fPeer, &fKeeper})
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
}

void FakeInterswitch::Run() {
  bool whole = false;
  while (!fStop && !whole) {
    pollfd p{fPeer, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char chunk[512];
    const ssize_t n = ::read(fPeer, chunk, sizeof chunk);
    if (n <= 0) continue;
    QMutexLocker lock(&fLock);
    fRequest.append(chunk, n);
    whole = fRequest.contains("</request>");
  }
  for (const Step& step : fAnswer) {
    QElapsedTimer t;
    t.start();
    while (!fStop && t.elapsed() < step.pauseMs) QThread::msleep(10);
    if (fStop) return;
    for (qsizetype done = 0; done < step.bytes.size();) {
      const ssize_t n = ::write(fPeer, step.bytes.constData() + done, size_t(step.bytes.size() - done));
      if (n > 0) done += n;
      else QThread::msleep(5);
    }
  }
}

}  // namespace testsupport
