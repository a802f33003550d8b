#pragma once
// A store with its local server: a fresh store database in the profile, the server's identity made as at
// installation, the server on a free loopback port, and clients of ours reaching it as a till does.

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QMutex>
#include <QtCore/QStringList>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "localserver/ServerCertificate.h"
#include "localserver/ServerContainerUnit.h"
#include "platform/IniFile.h"
#include "shared/DBConnectionModU.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"
#include "testsupport/StoreDb.h"

namespace localservertest {

inline quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// Runs a blocking client call off the test's thread while the test's thread serves it.
template <class F>
auto OffThread(F f) {
  auto result = std::async(std::launch::async, std::move(f));
  while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return result.get();
}

class LocalServerTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
    Port = FreePort();
    Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n").arg(Port));
    localserver::MakeServerIdentity();
    Password = LocalServerPasswordSetting();
    Exec("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-Alpha'");
    const QVariantList users = Column("select USERID from USERS");
    ASSERT_FALSE(users.isEmpty()) << "the template store has a user";
    UserID = users.first().toInt();
  }
  void StartServer() {
    for (int attempt = 1;; ++attempt) {
      Container = std::make_unique<localserver::TServerContainer1>([this](const QString& line) {
        QMutexLocker lock(&fLogLock);
        fLog << line;
      });
      if (Container->Listening() || attempt == 5) break;
      // Another program took the probed port before the server listened on it: the test takes another,
      // and the failed start's log goes with it.
      Container.reset();
      {
        QMutexLocker lock(&fLogLock);
        fLog.clear();
      }
      const quint16 taken = Port;
      Port = FreePort();
      QString settings = Home.ReadFile("files/Settings.ini");
      Home.WriteFile("files/Settings.ini",
                     settings.replace(QString("Port=%1\n").arg(taken), QString("Port=%1\n").arg(Port)));
    }
    ASSERT_TRUE(Container->Listening()) << Container->StartError().toStdString();
  }
  void TearDown() override {
    Container.reset();
    StoreDbTest::TearDown();
  }
  QStringList Log() {
    QMutexLocker lock(&fLogLock);
    return fLog;
  }
  ServerMethodEndpoint Endpoint() const { return LocalServerEndpoint(QStringLiteral("127.0.0.1"), Port); }

  // Statements on a connection of the test's own, committed.
  void Exec(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    ExecSql(Own().Db(), sql, params);
    Own().Db().commit();
  }
  // The first column of every row.
  QVariantList Column(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    QVariantList values;
    {
      QSqlQuery q = ExecSql(Own().Db(), sql, params);
      while (q.next()) values << q.value(0);
    }
    Own().Db().commit();
    return values;
  }
  // The test's own embedded connection goes before a database server takes the file.
  void CloseOwn() { fOwn.reset(); }
  TFDConnection& Own() {
    if (!fOwn) {
      fOwn = std::make_unique<TFDConnection>("LocalServerTestOwn");
      fOwn->Database = DbPath;
      fOwn->Open();
    }
    return *fOwn;
  }

  quint16 Port = 0;
  QString Password;
  int UserID = 0;
  std::unique_ptr<localserver::TServerContainer1> Container;

private:
  QMutex fLogLock;
  QStringList fLog;
  std::unique_ptr<TFDConnection> fOwn;
};

}  // namespace localservertest
