#pragma once
// A real OpenSSH server for SFTP tests: /usr/sbin/sshd on 127.0.0.1 on a free port, with its own config,
// a host key made in a temporary folder and the no-login test account "quelto-sftp" (made when missing,
// with the test password set each time). Signs the account straight into an upload folder of its own
// through internal-sftp. Needs root (the account and sshd's password check); stopped with the object.
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <memory>

namespace testsupport {

class TestSshServer {
public:
  // Why a test cannot run here ("" when it can): not root, or no sshd.
  static QString SkipReason();
  static constexpr const char* kUser = "quelto-sftp";
  static constexpr const char* kPassword = "Upload-Test-7731";

  TestSshServer();
  ~TestSshServer();
  TestSshServer(const TestSshServer&) = delete;
  TestSshServer& operator=(const TestSshServer&) = delete;

  int Port() const { return fPort; }
  // The account's start folder on this machine, where the uploads land.
  QString UploadFolder() const;
  // A new host key on the same port: what a client sees when the server was replaced.
  void RestartWithNewHostKey();
  // What sshd said on its standard error so far (for a failing test's message).
  QString Log() const;

private:
  void MakeHostKey();
  void Start();
  void Stop();

  std::unique_ptr<QTemporaryDir> fDir;
  std::unique_ptr<QProcess> fSshd;
  QString fLog;
  int fPort = 0;
};

}  // namespace testsupport
