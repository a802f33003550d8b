#pragma once
// Real peers for the device tests: a socat pty pair standing in for a serial cable (the device under test
// on one end, the test on the other), and a loopback TCP listener standing in for a printer's raw port.

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtSerialPort/QSerialPort>

namespace devicetests {

class PtyPair {
public:
  // Starts socat and waits for both links; the test's end is opened at once.
  PtyPair();
  ~PtyPair();

  bool Ready() const { return fReady; }
  // The device's end (what a port setting names).
  QString DevicePath() const;
  // Bytes that reached the test's end: reads until `count` bytes came or `timeoutMs` passed.
  QByteArray Read(int count, int timeoutMs = 3000);
  // Everything that arrives within `quietMs` (to show that nothing more, or nothing at all, came).
  QByteArray Drain(int quietMs = 300);
  // Sends bytes from the test's end to the device.
  void Write(const QByteArray& bytes);
  // Ends the cable: the device's writes fail from now on.
  void Cut();

private:
  QTemporaryDir fDir;
  QProcess fSocat;
  QSerialPort fPeer;
  int fKeeper = -1;  // holds the device's end open between the device's own openings
  bool fReady = false;
};

// Accepts one connection on 127.0.0.1 and collects what it receives.
class RawPortListener {
public:
  RawPortListener();
  quint16 Port() const { return fServer.serverPort(); }
  QString Target() const;  // "tcp://127.0.0.1:PORT"
  // Bytes of the next job: the connection's data until it closes.
  QByteArray NextJob(int timeoutMs = 3000);

private:
  QTcpServer fServer;
};

// Lines a driver simulator recorded in its log file.
QStringList SimLog(const QString& path);

}  // namespace devicetests
