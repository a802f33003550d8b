#pragma once
// A signed-in till and the fake cloud over TLS that answers the package downloads, with clients packages
// made to measure and readers of the store's clients and sync-log jobs.
#include <QtCore/QDir>
#include <QtTest/QTest>

#include "platform/Csv.h"
#include "pos/core/StartUpUnit.h"
#include "pos/sync/tests/CloudFixture.h"
#include "shared/ServerMethodChannel.h"
#include "testsupport/ZipFiles.h"

namespace synctest {

namespace W = ServerMethodWire;

class SyncImportTest : public cloudtest::CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    RememberAnn();
    SetSignedIn(true);
  }
  void TearDown() override {
    if (Form) {
      EXPECT_TRUE(WaitImports());
    }
    CloudTest::TearDown();
  }
  bool WaitImports() { return QTest::qWaitFor([this] { return !Form->AnyCloudImportRunning(); }, 60000); }
  // The cloud answers the next downloads with this package (its length announced as `announced`, the
  // whole length when negative).
  void Serve(const QByteArray& package, qint64 announced = -1, const QString& reply = {}) {
    Peer->Reply("Export_CSV_Data", {W::Stream(package), W::LongInteger(announced < 0 ? package.size() : announced), reply});
  }
  static QByteArray Zip(const QByteArray& csv, const QString& name = "package.csv") {
    return testsupport::MakeZip({{name, csv}});
  }
  // A clients package: one line per name, each with its own identifier "G-<name>".
  static QByteArray ClientsCsv(const QStringList& names) {
    QByteArray out = "id,company\r\n";
    for (const QString& n : names) {
      QStringList f(37);
      f[0] = "G-" + n;
      f[1] = n;
      f[6] = n;
      f[7] = "Client";
      out += platform::CsvLine(f).toUtf8() + "\r\n";
    }
    return out;
  }
  // Read as another program reads the store: embedded, or through the server the till uses.
  QVariant Store(const QString& sql, const QVariantList& params = {}) {
    TFDConnection reader("sync-store-reader");
    reader.Database = Db->QueltoDBConnection.Database;
    reader.Open();
    TFDTransaction t(reader);
    t.StartTransaction();
    QSqlQuery q = ExecSql(reader.Db(), sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    t.Commit();
    return v;
  }
  int Clients(const QString& namePrefix) {
    return Store("select count(*) from CLIENTDETAILS where GUID starting with ?", {"G-" + namePrefix.toUpper()}).toInt();
  }
  struct RJob {
    QString Status, Response, File, GUID;
  };
  // The newest job of that name.
  RJob Job(const QString& name) {
    TFDConnection reader("sync-job-reader");
    reader.Database = Db->QueltoDBConnection.Database;
    reader.Open();
    TFDTransaction t(reader);
    t.StartTransaction();
    QSqlQuery q = ExecSql(reader.Db(),
                          "select first 1 VSL_STATUS, VSL_SERVER_RESPONSE, VSL_FILENAME, VSL_GUID from VOSK_SYNC_LOG "
                          "where VSL_JOB_NAME = ? order by VSL_ID desc",
                          {name});
    if (!q.next()) return {"<none>", {}, {}, {}};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
  }
  int Downloads() const { return int(Peer->CallsOf("Export_CSV_Data").size()); }
  QString Panel() const { return ChoiceForm && ChoiceForm->InfoPanel ? ChoiceForm->InfoPanel->text() : QString(); }
  QStringList TempFiles() const { return QDir(Home.Path("temp")).entryList(QDir::Files | QDir::Hidden); }
};

}  // namespace synctest
