// The SFTP upload against a real OpenSSH server on loopback: what lands in the account's start folder,
// with which times, and what a changed host key, a refused sign-in or a failing file leave behind.
#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pos/orders/SFTPUploadU.h"
#include "testsupport/SshServer.h"

namespace {

using testsupport::TestSshServer;

// Each test gets its own server and an empty local folder, so its first upload meets a host whose
// key is not yet known.
class SFTPUploadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp, and the test body is then not run, so no test meets a null Server.
    if (const QString why = TestSshServer::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    Server = std::make_unique<TestSshServer>();
    Auth.Host = "127.0.0.1";
    Auth.PORT = Server->Port();
    Auth.UserName = TestSshServer::kUser;
    Auth.Password = TestSshServer::kPassword;
    // Nothing here creates the "files" folder, so the upload has to make it before it can keep the
    // host key.
    KnownHosts = Local.path() + "/files/sftp_known_hosts";
  }
  // A local file with its contents and modification time.
  QString File(const QString& name, const QByteArray& bytes, const QDateTime& modified) {
    const QString path = Local.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    // The time is set after the file was written and closed, since a later flush would move it to
    // the present. The file is opened again because setFileTime works only on an open file.
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    EXPECT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    return path;
  }
  QByteArray Remote(const QString& name) const {
    QFile f(Server->UploadFolder() + "/" + name);
    // The marker tells a file that is absent from one that arrived empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  RSFTPUploadResult Upload(const QStringList& files) { return SFTPUploadFiles(Auth, files, KnownHosts); }

  std::unique_ptr<TestSshServer> Server;
  QTemporaryDir Local;
  R_FTP_Auth Auth;
  QString KnownHosts;
  // Whole seconds, because SFTP file times commonly carry no fraction and the tests compare for
  // equality.
  const QDateTime Monday{QDate(2026, 12, 21), QTime(18, 30, 5)};
};

TEST_F(SFTPUploadTest, FilesGoToTheStartFolderWithTheirLocalTimes) {
  const QString sales = File("FRQ_VMI_VTA_BR07_28122026.TXT", "00;BR07\r\n", Monday);
  const QString stock = File("FRQ_VMI_INV_BR07_28122026.TXT", "BR07;003\r\n", Monday.addSecs(-3600));
  // An empty name and a file that does not exist are passed over without failing the upload, and
  // the files behind them still go. The result lists only what was sent, in the order given.
  const RSFTPUploadResult r = Upload({sales, "", Local.path() + "/missing.TXT", stock});
  ASSERT_TRUE(r.gSuccess) << r.gMessage.toStdString() << Server->Log().toStdString();
  EXPECT_EQ(r.gUploaded, QStringList({sales, stock}));
  EXPECT_EQ(Remote("FRQ_VMI_VTA_BR07_28122026.TXT"), "00;BR07\r\n");
  EXPECT_EQ(Remote("FRQ_VMI_INV_BR07_28122026.TXT"), "BR07;003\r\n");
  EXPECT_EQ(QFileInfo(Server->UploadFolder() + "/FRQ_VMI_VTA_BR07_28122026.TXT").lastModified(), Monday);
  EXPECT_EQ(QFileInfo(Server->UploadFolder() + "/FRQ_VMI_INV_BR07_28122026.TXT").lastModified(), Monday.addSecs(-3600));
  EXPECT_FALSE(QFile::exists(Server->UploadFolder() + "/missing.TXT"));
  // The host's key is kept, for its owner's eyes only.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(KnownHosts).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_GT(QFileInfo(KnownHosts).size(), 0);
}

TEST_F(SFTPUploadTest, FileOfTheSameNameIsReplaced) {
  const QString path = File("FRQ_VMI_INV_BR07_28122026.TXT", "first and longer\r\n", Monday.addDays(-1));
  ASSERT_TRUE(Upload({path}).gSuccess);
  // The second text has 8 bytes and the first had 18. If the remote file were not cut when opened,
  // the last 10 bytes of the old text would stay behind.
  File("FRQ_VMI_INV_BR07_28122026.TXT", "second\r\n", Monday);
  ASSERT_TRUE(Upload({path}).gSuccess);
  EXPECT_EQ(Remote("FRQ_VMI_INV_BR07_28122026.TXT"), "second\r\n");
  EXPECT_EQ(QFileInfo(Server->UploadFolder() + "/FRQ_VMI_INV_BR07_28122026.TXT").lastModified(), Monday);
}

TEST_F(SFTPUploadTest, UploadsThatReachNothing) {
  const QString path = File("a.TXT", "a\r\n", Monday);
  const struct {
    const char* what;
    QString user, password;
    int port;  // 0: the server's
    QStringList files;
  } cases[] = {
      {"a wrong password", TestSshServer::kUser, "not-the-password", 0, {path}},
      {"an unknown account", "nobody-here", TestSshServer::kPassword, 0, {path}},
      {"no server on the port", TestSshServer::kUser, TestSshServer::kPassword, 1, {path}},
      {"an empty list", TestSshServer::kUser, TestSshServer::kPassword, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh copy, so a wrong password or port does not carry over to the
    // next.
    R_FTP_Auth auth = Auth;
    auth.UserName = c.user;
    auth.Password = c.password;
    if (c.port) auth.PORT = c.port;
    const RSFTPUploadResult r = SFTPUploadFiles(auth, c.files, KnownHosts);
    EXPECT_FALSE(r.gSuccess);
    EXPECT_TRUE(r.gUploaded.isEmpty());
    // The message may end up on a screen or in a log, so it must not repeat the password.
    EXPECT_FALSE(r.gMessage.contains(c.password));
    EXPECT_EQ(Remote("a.TXT"), "<missing>");
  }
}

TEST_F(SFTPUploadTest, ChangedHostKeyIsRefusedAndNothingUploaded) {
  const QString first = File("first.TXT", "1\r\n", Monday);
  // The first upload makes the server's key the known one; only then can a new key count as
  // changed.
  ASSERT_TRUE(Upload({first}).gSuccess);
  Server->RestartWithNewHostKey();
  const QString second = File("second.TXT", "2\r\n", Monday);
  const RSFTPUploadResult r = Upload({second});
  EXPECT_FALSE(r.gSuccess);
  EXPECT_TRUE(r.HostKeyRefused);
  EXPECT_TRUE(r.gMessage.contains("host key")) << r.gMessage.toStdString();
  EXPECT_EQ(Remote("second.TXT"), "<missing>");
  // Still refused the next time: the changed key was not taken on.
  EXPECT_TRUE(Upload({second}).HostKeyRefused);
}

TEST_F(SFTPUploadTest, SecondOfTwoFailingLeavesTheFirstUploaded) {
  const QString sales = File("sales.TXT", "s\r\n", Monday);
  const QString stock = File("stock.TXT", "t\r\n", Monday);
  // A folder of that name on the server: the file cannot be written there.
  ASSERT_TRUE(QDir(Server->UploadFolder()).mkdir("stock.TXT"));
  const RSFTPUploadResult r = Upload({sales, stock});
  // One file that arrived is enough for gSuccess. A caller that needs all of them must compare
  // gUploaded with its own list; the message names the file that failed.
  EXPECT_TRUE(r.gSuccess);
  EXPECT_EQ(r.gUploaded, QStringList{sales});
  EXPECT_TRUE(r.gMessage.contains("stock.TXT")) << r.gMessage.toStdString();
  EXPECT_EQ(Remote("sales.TXT"), "s\r\n");
}

TEST_F(SFTPUploadTest, ThreadHandsItsOutcomeToTheCompletionHandler) {
  const QString path = File("t.TXT", "t\r\n", Monday);
  QObject receiver;
  bool done = false, success = false;
  QStringList uploaded, listed;
  // The handler copies what it needs out of the thread object, so the checks below do not depend
  // on that object still existing.
  T_SFTPUpload::Create(Auth, {path}, KnownHosts, &receiver, [&](T_SFTPUpload* t) {
    done = true;
    success = t->gSuccess;
    uploaded = t->gUploaded;
    listed = t->fFileToUpload;
  });
  // The test has to keep the event loop turning while it waits for the handler; the limit of 60000
  // ms ends the wait if the handler never comes.
  const QDeadlineTimer deadline(60000);
  while (!done && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_TRUE(done);
  EXPECT_TRUE(success);
  EXPECT_EQ(uploaded, QStringList{path});
  EXPECT_EQ(listed, QStringList{path});
  EXPECT_EQ(Remote("t.TXT"), "t\r\n");
}

}  // namespace
