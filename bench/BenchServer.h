#pragma once
// The private loopback Firebird server of a benchmark (testsupport/fbserver.sh) and the other tools a
// benchmark runs, their messages on standard error so that they never mix with the report on standard output.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/BenchStop.h"
#include "testsupport/StoreDb.h"

namespace benchserver {

// Runs a tool (the server script, gfix) with `args`, its output copied to standard error; its exit code,
// -1 when it did not run.
inline int RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(-1)) return -1;
  const QByteArray out = p.readAll();
  std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
inline int RunScript(const QStringList& args) { return RunTool(testsupport::FbServerScript(), args); }

// A server in `dir` (made by the script), stopped with the object.
class TLoopbackServer {
public:
  explicit TLoopbackServer(QString dir) : fDir(std::move(dir)) {}
  ~TLoopbackServer() { Stop(); }
  TLoopbackServer(const TLoopbackServer&) = delete;
  TLoopbackServer& operator=(const TLoopbackServer&) = delete;

  // Starts the server when it is not running; its port, 0 when it did not start.
  int Start() {
    if (fPort) return fPort;
    if (RunScript({QStringLiteral("start"), fDir}) != 0) {
      std::fprintf(stderr, "the loopback server did not start\n");
      return 0;
    }
    QFile f(fDir + QStringLiteral("/port"));
    if (f.open(QIODevice::ReadOnly)) fPort = f.readAll().trimmed().toInt();
    // Ended by a signal, the program still stops its server.
    const QString dir = fDir;
    benchstop::Register(this, [dir] { RunScript({QStringLiteral("stop"), dir}); });
    return fPort;
  }
  // Starts the server, then runs `fill`; when either fails the run ends (exit code 1), the server stopped
  // first, since exit() runs no destructor of the caller's objects.
  template <class TFill>
  void StartAndFill(TFill fill) {
    if (!Start()) std::exit(1);
    try {
      fill();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      Stop();
      std::exit(1);
    }
  }
  // Stops the server when it runs (a run that cannot go on ends without its destructors).
  void Stop() {
    benchstop::Withdraw(this);
    if (fPort) RunScript({QStringLiteral("stop"), fDir});
    fPort = 0;
  }
  // The connection string of the database file `path` through the server; empty when it did not start.
  // The program folder is the one the server's folder lies in, and it gets the server's administrator
  // account, as a till that reaches a server has it.
  QString Database(const QString& path) {
    const int port = Start();
    if (!port) return QString();
    qputenv("QUELTO_HOME", QFileInfo(fDir).absolutePath().toUtf8());
    testsupport::WriteServerAccount();
    return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path);
  }

private:
  QString fDir;
  int fPort = 0;
};

}  // namespace benchserver
