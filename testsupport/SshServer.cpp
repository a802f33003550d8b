#include "testsupport/SshServer.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr const char* kSshd = "/usr/sbin/sshd";

QString Run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) throw std::runtime_error(("could not start " + program).toStdString());
  if (!input.isEmpty()) p.write(input);
  p.closeWriteChannel();
  p.waitForFinished(30000);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    throw std::runtime_error((program + " failed: " + QString::fromLocal8Bit(p.readAllStandardError())).toStdString());
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The account, made once per machine; its password is set each time, under a lock, since several test
// programs may start servers at once.
void EnsureAccount() {
  const QString shared = qEnvironmentVariable("QUELTO_SHARED_TMP");
  QLockFile lock((shared.isEmpty() ? QDir::tempPath() : shared) + "/quelto-sftp-account.lock");
  lock.setStaleLockTime(60000);
  if (!lock.tryLock(60000)) throw std::runtime_error("the test account's lock is held");
  if (!getpwnam(TestSshServer::kUser))
    Run("/usr/sbin/useradd", {"--system", "--no-create-home", "--home-dir", "/nonexistent", "--shell",
                              "/usr/sbin/nologin", TestSshServer::kUser});
  Run("/usr/sbin/chpasswd", {}, QByteArray(TestSshServer::kUser) + ":" + TestSshServer::kPassword + "\n");
}

int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
  return probe.serverPort();
}

}  // namespace

QString TestSshServer::SkipReason() {
  if (geteuid() != 0) return "The SFTP tests need root: they make a test account for the SSH server";
  if (!QFileInfo(kSshd).isExecutable()) return "No OpenSSH server here (/usr/sbin/sshd; Debian's openssh-server)";
  return QString();
}

TestSshServer::TestSshServer() : fDir(std::make_unique<QTemporaryDir>()) {
  if (!fDir->isValid()) throw std::runtime_error("no temporary folder");
  EnsureAccount();
  // sshd's privilege separation needs its folder; the account must reach its upload folder.
  QDir().mkpath("/run/sshd");
  ::chmod("/run/sshd", 0755);
  ::chmod(QFile::encodeName(fDir->path()).constData(), 0755);
  QDir(fDir->path()).mkpath("upload");
  const passwd* account = getpwnam(kUser);
  if (!account || ::chown(QFile::encodeName(UploadFolder()).constData(), account->pw_uid, account->pw_gid) != 0)
    throw std::runtime_error("the upload folder could not be given to the test account");
  MakeHostKey();
  Start();
}

TestSshServer::~TestSshServer() { Stop(); }

QString TestSshServer::UploadFolder() const { return fDir->path() + "/upload"; }

QString TestSshServer::Log() const { return fLog; }

void TestSshServer::MakeHostKey() {
  const QString key = fDir->path() + "/host_ed25519";
  QFile::remove(key);
  QFile::remove(key + ".pub");
  Run("/usr/bin/ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-f", key});
}

void TestSshServer::Start() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (fPort == 0 || attempt > 0) fPort = FreePort();
    const QString dir = fDir->path();
    QFile cfg(dir + "/sshd_config");
    if (!cfg.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("sshd_config not written");
    cfg.write(QString("Port %1\n"
                      "ListenAddress 127.0.0.1\n"
                      "HostKey %2/host_ed25519\n"
                      "PidFile %2/sshd.pid\n"
                      "PasswordAuthentication yes\n"
                      "KbdInteractiveAuthentication no\n"
                      "PubkeyAuthentication no\n"
                      "UsePAM no\n"
                      "PermitRootLogin no\n"
                      "AllowUsers %3\n"
                      "AuthorizedKeysFile none\n"
                      "StrictModes no\n"
                      "Subsystem sftp internal-sftp\n"
                      "ForceCommand internal-sftp -d %2/upload\n"
                      "LogLevel VERBOSE\n")
                  .arg(fPort)
                  .arg(dir, kUser)
                  .toUtf8());
    cfg.close();
    fSshd = std::make_unique<QProcess>();
    fSshd->setProcessChannelMode(QProcess::SeparateChannels);
    fSshd->start(kSshd, {"-D", "-e", "-f", dir + "/sshd_config"});
    if (!fSshd->waitForStarted(10000)) throw std::runtime_error("sshd did not start");
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && fSshd->state() == QProcess::Running) {
      QTcpSocket probe;
      probe.connectToHost(QHostAddress::LocalHost, quint16(fPort));
      if (probe.waitForConnected(200)) {
        // sshd answers with its banner once it is ready.
        if (probe.waitForReadyRead(2000) && probe.readAll().startsWith("SSH-")) return;
      }
      QThread::msleep(50);
    }
    fLog += QString::fromLocal8Bit(fSshd->readAllStandardError());
    Stop();
  }
  throw std::runtime_error(("sshd would not listen: " + fLog).toStdString());
}

void TestSshServer::Stop() {
  if (!fSshd) return;
  if (fSshd->state() != QProcess::NotRunning) {
    fSshd->terminate();
    if (!fSshd->waitForFinished(5000)) {
      fSshd->kill();
      fSshd->waitForFinished(5000);
    }
  }
  fLog += QString::fromLocal8Bit(fSshd->readAllStandardError());
  fSshd.reset();
}

void TestSshServer::RestartWithNewHostKey() {
  Stop();
  MakeHostKey();
  // Start keeps the port, so that the client knows the host.
  Start();
}

}  // namespace testsupport
