#pragma once
// The store's real QueltoLocalServer as a child process on loopback over a fresh copy of the demo store,
// the app's settings pointing at it, the store read and written through a connection of the test's own,
// and a receiver that records what a request hands back.
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "shared/FDConnection.h"
#include "shared/LocalServerEndpoint.h"
#include "testsupport/TestEnv.h"
#include "warehouse/LocalLoadThread.h"
#include "warehouse/tests/WarehouseFixture.h"

namespace whtest {

using warehouse::RLocalRequest;
using warehouse::TLocalLoadThread;

// Records what a request hands back, as the main form would receive it.
class Receiver : public QObject, public warehouse::ILocalLoadReceiver {
public:
  struct RResponse {
    QString Type, String, File, Ref, InvRef;
    QList<warehouse::RStaffRow> Rows;
    bool Prompt = false;
  };
  std::vector<RResponse> Responses;
  int Stops = 0;
  QStringList Syncs;
  void StopWait() override { ++Stops; }
  void ProcessThreadResponse(const QString& t, const QString& s, const QString& f,
                             const QList<warehouse::RStaffRow>& rows, const QString& ref, const QString& inv,
                             bool prompt) override {
    Responses.push_back({t, s, f, ref, inv, rows, prompt});
  }
  QString SyncWithServer(const QString& file) override {
    Syncs << QString::fromLatin1(QFile(file).open(QIODevice::ReadOnly) ? "present" : "missing");
    return {};
  }
  // Runs a request and waits for its hand-back.
  RResponse Run(RLocalRequest r) {
    Responses.clear();
    new TLocalLoadThread(this, this, r);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Responses.empty(); }, 30000));
    return Responses.empty() ? RResponse{} : Responses.front();
  }
};

inline quint16 FreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A demo store made once per build of QueltoMakeStore, kept beside the template store; each test gets its
// own copy. Made under a name of its own and renamed, so that cases running at once never read half a file.
inline QString DemoStore() {
  static const QString path = [] {
    const QString maker = testsupport::BinFolder() + "/QueltoMakeStore";
    const QString file = QFileInfo(testsupport::TemplateStoreDatabase()).absolutePath() + "/warehouse-demo.fdb";
    if (QFileInfo(file).exists() && QFileInfo(file).lastModified() >= QFileInfo(maker).lastModified()) return file;
    QTemporaryDir dir;
    const QString made = dir.filePath("demo.fdb");
    QProcess make;
    make.start(maker, {made, "--demo"});
    make.waitForFinished(180000);
    if (make.exitCode() != 0) return QString();
    const QString next = file + "." + QString::number(QCoreApplication::applicationPid());
    QFile::remove(next);
    if (!QFile::copy(made, next)) return QString();
    // rename() puts the new file in the old one's place at once: a case copying it meanwhile never finds it gone.
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()) != 0) {
      QFile::remove(next);
      return QFileInfo(file).exists() ? file : QString();
    }
    return file;
  }();
  return path;
}

class LocalServerTest : public WarehouseTest {
protected:
  void SetUp() override {
    WarehouseTest::SetUp();
    ASSERT_FALSE(DemoStore().isEmpty()) << "QueltoMakeStore made the demo store";
    DbPath = Home.Path("store.fdb");
    ASSERT_TRUE(QFile::copy(DemoStore(), DbPath));
    QFile(DbPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    Port = FreePort();
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
    Home.WriteFile("files/Settings.ini", QString("[LocalServer]\nPort=%1\n").arg(Port));
    Env = QProcessEnvironment::systemEnvironment();
    Env.insert("QUELTO_HOME", Home.Folder());
    Env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess make;
    make.setProcessEnvironment(Env);
    make.start(Program(), {"--make-certificate"});
    ASSERT_TRUE(make.waitForFinished(30000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    Sql("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-Alpha'");
    UserID = Value("select first 1 USERID from USERS order by USERID").toInt();
    WriteSettings(QString("[Vosk]\nWH_SyncID=WH-Alpha\n[UserLocal]\nUserID=%1\n[Settings]\nVoskSync=0\nPOSSync=1\n"
                          "[Server]\nIP=127.0.0.1\nPORT=%2\n[AppSettings]\nSavedIP=yes\n")
                      .arg(UserID)
                      .arg(Port));
  }
  void TearDown() override {
    if (Server.state() != QProcess::NotRunning) {
      Server.terminate();
      if (!Server.waitForFinished(20000)) Server.kill();
    }
    fOwn.reset();
  }
  static QString Program() { return testsupport::BinFolder() + "/QueltoLocalServer"; }
  void StartServer() {
    Server.setProcessEnvironment(Env);
    Server.setWorkingDirectory(Home.Folder());
    Server.start(Program(), {});
    ASSERT_TRUE(Server.waitForStarted(10000));
    // Up when it answers the connection test.
    Receiver r;
    bool up = false;
    for (int i = 0; i < 100 && !up && Server.state() == QProcess::Running; ++i) {
      up = r.Run(Request("test")).String == "Connected";
      if (!up) QTest::qWait(100);
    }
    ASSERT_TRUE(up) << Server.readAllStandardError().toStdString();
  }
  RLocalRequest Request(const QString& kind) const {
    RLocalRequest r;
    r.pIP = "127.0.0.1";
    r.pPort = Port;
    r.pConnection = kind;
    r.pUserID = UserID;
    r.pWarehouseID = "WH-Alpha";
    r.pPassword = kShippedClientPassword;
    return r;
  }
  TFDConnection& Own() {
    if (!fOwn) {
      fOwn = std::make_unique<TFDConnection>("WarehouseLinkTestOwn");
      fOwn->Database = DbPath;
      fOwn->Open();
    }
    return *fOwn;
  }
  void Sql(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    QSqlQuery q(Own().Db());
    q.prepare(sql);
    for (const QVariant& p : params) q.addBindValue(p);
    EXPECT_TRUE(q.exec()) << sql.toStdString();
    Own().Db().commit();
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    Own().Db().transaction();
    QVariant v;
    {
      QSqlQuery q(Own().Db());
      q.prepare(sql);
      for (const QVariant& p : params) q.addBindValue(p);
      EXPECT_TRUE(q.exec()) << sql.toStdString();
      if (q.next()) v = q.value(0);
    }
    Own().Db().commit();
    return v;
  }
  // Two demo products in the app's product list, as a local load leaves them.
  void LoadTwoProducts(warehouse::TTabbedwithNavigationForm& f) {
    Own().Db().transaction();
    {
      QSqlQuery q(Own().Db());
      ASSERT_TRUE(q.exec("select first 2 P.PRODUCTNAME, B.BARCODE, P.GUID, P.QUANTITY from PRODUCT P join BARCODE B "
                         "on B.PRODUCTID = P.PRODUCTID order by P.PRODUCTID"));
      while (q.next()) {
        warehouse::TWarehouseMemTable& t = f.Lists.mtProducts;
        t.Insert();
        t.SetValue("MemIndex", QString::number(t.RecordCount()));
        t.SetValue("PRODUCTNAME", q.value(0).toString().trimmed());
        t.SetValue("BAR_CODE", q.value(1).toString().trimmed());
        t.SetValue("GUID", q.value(2).toString().trimmed());
        t.SetValue("QUANTITY", q.value(3).toString());
        t.SetValue("RETAILPRICE", "10");
        Codes << q.value(1).toString().trimmed();
      }
    }
    Own().Db().commit();
    ASSERT_EQ(Codes.size(), 2);
  }
  void ScanAndAdd(warehouse::TTabbedwithNavigationForm& f, const QString& code, const QString& qty) {
    f.edtWinBarcodeScan->setText(code);
    QTest::keyClick(f.edtWinBarcodeScan, Qt::Key_Return);
    f.edtQTYScan->setText(qty);
    f.SpeedButton1->click();
  }
  // Waits until the request's answer has been handled on the form.
  static bool Answered(warehouse::TTabbedwithNavigationForm& f) {
    return QTest::qWaitFor([&] { return !f.AniIndicator1->isVisibleTo(&f); }, 30000);
  }
  QStringList DocsMatching(const QString& pattern) const {
    return QDir(Doc("")).entryList({pattern}, QDir::Files);
  }

  QString DbPath;
  quint16 Port = 0;
  int UserID = 0;
  QStringList Codes;
  QProcessEnvironment Env;
  QProcess Server;

private:
  std::unique_ptr<TFDConnection> fOwn;
};

}  // namespace whtest
