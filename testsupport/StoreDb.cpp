/*
 * Gives tests a store database to work on and Firebird servers to reach it through. The fixture
 * copies the built template into its own program folder and opens it by plain file path; a server
 * comes in when a test asks for a server path or moves to a private one. Shared and private
 * servers are driven by the same shell script, and their port is read from a file in the server's
 * folder. Building a server path also writes a missing account file, so the test's program folder
 * must be in place first.
 */
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <cstdlib>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/DBConnectionModU.h"
#include "shared/InstallationSecrets.h"
#include "shared/SetupIni.h"

namespace testsupport {

void CopyTemplateStoreDatabase(const QString& path) {
  const QString source = TemplateStoreDatabase();
  if (source.isEmpty() || !QFile::exists(source))
    throw std::runtime_error("the template store database is missing (QUELTO_TEMPLATE_DB); build target store_template");
  // QFile::copy refuses to overwrite, so the old file goes first. The result is not looked at: a
  // missing file is fine, and one that cannot be removed makes the copy fail.
  QFile::remove(path);
  if (!QFile::copy(source, path)) throw std::runtime_error("cannot copy the template store database to " + path.toStdString());
  // The copy takes over the template's permissions, so a read-only template would otherwise give a
  // database no test can write.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

namespace {

// A missing file and text that is no number both give 0, which the callers take as "no port".
int ReadPort(const QString& dir) {
  QFile f(dir + "/port");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return QString::fromLatin1(f.readAll()).trimmed().toInt();
}

QString ServerScript() { return SourceFolder() + "/testsupport/fbserver.sh"; }

QString ServerPathFor(int port, const QString& localPath) {
  // An account file that is already there stays as it is, so a test can put its own in place
  // beforehand.
  if (!QFile::exists(platform::ProgramFile("files/firebird.ini"))) WriteServerAccount();
  return QString("127.0.0.1/%1:%2").arg(port).arg(localPath);
}

// A server this process started because no CTest fixture runs one; stopped when the process ends.
QTemporaryDir* gOwnServer = nullptr;
void StopOwnServer() {
  if (!gOwnServer) return;
  QProcess::execute(ServerScript(), {"stop", gOwnServer->path() + "/fb"});
  delete gOwnServer;
  gOwnServer = nullptr;
}

}  // namespace

QString LoopbackServerPassword() {
  const QString password = qEnvironmentVariable("QUELTO_FB_PASSWORD");
  return password.isEmpty() ? QStringLiteral("plumbline") : password;
}

void WriteServerAccount() {
  const QString file = platform::ProgramFile("files/firebird.ini");
  QDir().mkpath(QFileInfo(file).absolutePath());
  platform::IniFile ini(file);
  ini.WriteString("Firebird", "User", "SYSDBA");
  ini.WriteString("Firebird", "Password", LoopbackServerPassword());
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

LoopbackFirebird& LoopbackFirebird::Instance() {
  static LoopbackFirebird server;
  return server;
}

LoopbackFirebird::LoopbackFirebird() {
  if (qEnvironmentVariable("QUELTO_SHARED_SERVER") == QLatin1String("0"))
    throw std::runtime_error("this test program uses the shared loopback server: mark it SERVER in its quelto_tests");
  const QString shared = qEnvironmentVariable("QUELTO_FBSERVER_DIR");
  // A named folder without a usable port counts like no folder at all: the process then starts a
  // server of its own.
  fPort = shared.isEmpty() ? 0 : ReadPort(shared);
  if (fPort > 0) return;
  gOwnServer = new QTemporaryDir;
  const QString dir = gOwnServer->path() + "/fb";
  if (QProcess::execute(ServerScript(), {"start", dir}) != 0) throw std::runtime_error("cannot start the loopback Firebird server");
  std::atexit(StopOwnServer);
  fPort = ReadPort(dir);
  if (fPort <= 0) throw std::runtime_error("the loopback Firebird server gave no port");
}

QString LoopbackFirebird::ServerPath(const QString& localPath) const { return ServerPathFor(fPort, localPath); }

PrivateFirebird::PrivateFirebird() : fDir(std::make_unique<QTemporaryDir>()) {
  if (QProcess::execute(ServerScript(), {"start", Dir()}) != 0)
    throw std::runtime_error("cannot start a private Firebird server");
  fPort = ReadPort(Dir());
  if (fPort <= 0) throw std::runtime_error("the private Firebird server gave no port");
}

// The stop script runs before the members are destroyed, so the server's folder is still there for
// it; fDir removes the folder afterwards.
PrivateFirebird::~PrivateFirebird() { QProcess::execute(ServerScript(), {"stop", Dir()}); }

QString PrivateFirebird::Dir() const { return fDir->path() + "/fb"; }

QString PrivateFirebird::ServerPath(const QString& localPath) const { return ServerPathFor(fPort, localPath); }

void PrivateFirebird::Kill() {
  if (QProcess::execute(ServerScript(), {"kill", Dir()}) != 0) throw std::runtime_error("cannot stop the private server");
}

// fPort is not read again, so server paths handed out earlier stay right only because the script
// keeps the port.
void PrivateFirebird::Restart() {
  if (QProcess::execute(ServerScript(), {"restart", Dir()}) != 0)
    throw std::runtime_error("cannot start the private server again");
}

void StoreDbTest::SetUp() {
  DbPath = Home.Path("db/QUELTOPOS.FDB");
  QDir().mkpath(Home.Path("db"));
  CopyTemplateStoreDatabase(DbPath);
  // A new store comes with the installation's secrets, as CreateStoreDatabase makes them.
  MakeInstallationSecrets();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
  Db = std::make_unique<TdmDBConnection>();
  dmDBConnection = Db.get();
  Db->QueltoDBConnection.Database = DbPath;
  Db->QueltoDBConnection.Open();
}

// The caller must hold the returned server for as long as Db uses it, since dropping it stops the
// server. The direct connection is closed before the server opens the same file.
std::unique_ptr<PrivateFirebird> StoreDbTest::MoveToPrivateServer() {
  Db->MainTransaction.Rollback();
  Db->QueltoDBConnection.Close();
  auto server = std::make_unique<PrivateFirebird>();
  Db->QueltoDBConnection.Database = server->ServerPath(DbPath);
  Db->QueltoDBConnection.Open();
  Db->MainTransaction.StartTransaction();
  return server;
}

void StoreDbTest::TearDown() {
  // The global pointer is cleared first so that it never points at a freed module. Db goes here,
  // while the program folder still exists; Home removes that later, with the fixture.
  dmDBConnection = nullptr;
  Db.reset();
}

std::unique_ptr<TdmDBConnection> OpenTill(const QString& path) {
  // The UUID gives each till a connection name of its own, so several can be open in one process
  // beside the fixture's Db.
  auto till = std::make_unique<TdmDBConnection>(nullptr, "till_" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  till->QueltoDBConnection.Database = path;
  till->QueltoDBConnection.Open();
  return till;
}

}  // namespace testsupport
