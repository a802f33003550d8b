#pragma once
// An Interswitch card terminal on a serial line for the tests: a socat pty pair, the till's port on one end
// and this terminal on the other. It reads the till's XML request and, once it is whole, answers as
// scripted.

#include <QtCore/QByteArray>
#include <QtCore/QMutex>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QWaitCondition>
#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class FakeInterswitch {
public:
  // Waits `pauseMs`, then writes `bytes`.
  struct Step {
    int pauseMs = 0;
    QByteArray bytes;
  };
  // A reply with the elements the till reads; an empty value leaves its element out.
  static QByteArray Reply(const QString& code, const QString& message = "Approved", const QString& auth = "654321",
                          const QString& option = "card", const QString& terminal = "2ISW0001");

  // `answer`: what the terminal writes once the whole request came (nothing: it stays silent).
  explicit FakeInterswitch(std::vector<Step> answer);
  ~FakeInterswitch();
  FakeInterswitch(const FakeInterswitch&) = delete;
  FakeInterswitch& operator=(const FakeInterswitch&) = delete;

  bool Ready() const { return fReady; }
  // The till's end of the line (what the port setting names).
  QString DevicePath() const;
  // The bytes of the till's request so far.
  QByteArray Request() const;
  // Ends the line, as a pulled cable would: the till's end goes dead. Any thread may call it.
  void Cut();

private:
  void Run();

  std::vector<Step> fAnswer;
  QTemporaryDir fDir;
  QProcess fSocat;
  int fPeer = -1;
  int fKeeper = -1;  // holds the till's end open between the till's own openings
  bool fReady = false;
  std::atomic<bool> fStop = false;
  mutable QMutex fLock;
  QByteArray fRequest;
  std::thread fThread;
};

}  // namespace testsupport
