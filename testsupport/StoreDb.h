#pragma once
// Store databases for tests: a fresh copy of the template the build made, per test, and the loopback
// Firebird server for "host/port:path" connections.

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <memory>

#include "testsupport/TestEnv.h"

class TdmDBConnection;

namespace testsupport {

// Copies the template store database to `path` (any existing file there is replaced).
void CopyTemplateStoreDatabase(const QString& path);

// The administrator password of the loopback servers (fbserver.sh sets it).
QString LoopbackServerPassword();
// Writes the loopback servers' administrator account to files/firebird.ini of the current program
// folder, as every till that reaches a database server has it.
void WriteServerAccount();

// The loopback Firebird server of this test run: the one CTest started, or one of this process's own.
class LoopbackFirebird {
public:
  static LoopbackFirebird& Instance();
  int Port() const { return fPort; }
  // "127.0.0.1/PORT:path" for a database file on this machine. Writes the server's account
  // (WriteServerAccount) when the program folder has no files/firebird.ini yet.
  QString ServerPath(const QString& localPath) const;

private:
  LoopbackFirebird();
  int fPort = 0;
};

// A Firebird server of one test's own on loopback, for tests that stop and start a server (the shared
// one keeps running for everyone else). Started when made, stopped and removed with the object.
class PrivateFirebird {
public:
  PrivateFirebird();
  ~PrivateFirebird();
  PrivateFirebird(const PrivateFirebird&) = delete;
  PrivateFirebird& operator=(const PrivateFirebird&) = delete;

  int Port() const { return fPort; }
  // "127.0.0.1/PORT:path" for a database file on this machine; writes the account as above.
  QString ServerPath(const QString& localPath) const;
  // Ends the server process at once, as a crash or a pulled cable would.
  void Kill();
  // Starts it again on the same port.
  void Restart();

private:
  QString Dir() const;
  std::unique_ptr<QTemporaryDir> fDir;
  int fPort = 0;
};

// A till's own connection to the store at `path` (a server path for two tills at once), opened.
std::unique_ptr<TdmDBConnection> OpenTill(const QString& path);

// A test with its own program folder and a fresh store database, opened through the global connection
// module `dmDBConnection` (set up before each test, freed after it).
class StoreDbTest : public ProgramFolderTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Reopens Db on the fresh copy through a server of the test's own (what Db held uncommitted is rolled
  // back) and starts its main transaction; the server, for the test to kill and restart.
  std::unique_ptr<PrivateFirebird> MoveToPrivateServer();

  QString DbPath;  // the fresh copy
  std::unique_ptr<TdmDBConnection> Db;
};

}  // namespace testsupport
