// The month's cloud sync: the store is linked to the cloud (the fake sync service on 127.0.0.1 over HTTPS)
// and the automatic sync runs. A first sync, in a till of its own, is killed with packages sent but not
// confirmed; the till's next automatic sync finishes it. Every sale, shift, stock count and invoice reaches
// the cloud, and no line of any kind arrives twice.
#include <QtCore/QBuffer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryFile>
#include <QtSql/QSqlRecord>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ZipArchive.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/sync/SyncUploads.h"
#include "pos/tests/StoreMonth.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeSyncService.h"
#include "testsupport/TestEnv.h"

using testsupport::FakeSyncService;
using tillwalk::Walk;

namespace {

// The CSV lines of a package as the cloud got it, its header first.
QStringList PackageLines(const QByteArray& package) {
  QTemporaryFile file;
  if (!file.open()) return {};
  file.write(package);
  file.flush();
  platform::ZipReader zip(file.fileName());
  const auto entries = zip.Entries();
  if (entries.size() != 1) return {};
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  zip.Extract(entries[0], out, 1 << 24);
  QStringList lines = QString::fromUtf8(out.data()).split("\r\n");
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The data lines the cloud kept of one kind, over all its jobs.
QStringList Accepted(const FakeSyncService& sync, const QString& kind) {
  QStringList lines;
  for (const auto& job : sync.AcceptedJobs())
    if (job.DataSetType == kind) lines << PackageLines(job.Package).mid(1);
  return lines;
}

bool UploadsIdle() {
  if (MainForm->AutoSyncRunning()) return false;
  for (cloudsync::TUploadKind k : cloudsync::kUploadKinds)
    if (MainForm->UploadRunning(k)) return false;
  return true;
}

}  // namespace

void StoreMonthSync(StoreMonthContext& c) {
  // ---- the store linked to the cloud ----
  testsupport::TestCertificates tls;
  FakeSyncService sync(tls);
  sync.KeepJobs();
  c.Exec("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1' where YOURKEY = 1");
  platform::IniFile settings(c.Home.Path("files/settings.ini"));
  settings.WriteString("server", "sync_url", sync.BaseUrl());
  settings.WriteString("server", "cafile", tls.CaFile());
  platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V2");
  // The cloud account the store signed in with before, remembered for this user.
  c.Home.WriteFile("config/Quelto/User.dat", "[user]\nuser1=ann@example.com\nread1=1\n[provider]\nproviderID=77\n"
                                             "[settings]\nset1=" + ScrambleText("k-1234", UserKeyScrambleKey(), 0, 5) + "\n");
  // The store has synced before: each kind's last sync stands at the month's start.
  {
    TFDTransaction t(c.Check());
    t.StartTransaction();
    for (cloudsync::TUploadKind kind : cloudsync::kUploadKinds) {
      const qint64 id = TdmDBConnection::GetNextGenValue(QStringLiteral("VOSK_SYNC_LOG"), c.Check().Db());
      ExecSql(c.Check().Db(),
              "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
              "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED) values (?, ?, ?, ?, 'SUCCESS', 'POS sync start', 1, ?)",
              {id, cloudsync::JobName(kind, false), QString("MONTH-START-%1").arg(int(kind)),
               QDateTime(c.Month(), QTime(0, 0)), QDateTime(c.Month(), QTime(0, 0))});
    }
    t.Commit();
  }

  // ---- a sync in a till of its own, killed with packages sent and not yet answered ----
  sync.SetUploadDelay(3000);
  QProcess till;
  till.start(testsupport::BinFolder() + "/quelto_test_auto_syncer", {c.DbPath, c.Home.Folder(), MainForm->MachineIdFile});
  if (!till.waitForStarted(10000)) throw tillwalk::StepFailed("the syncing till did not start");
  c.Walk([&c, &sync, &till]() -> Walk {
    co_await c.D().Until([&] { return sync.CallsOf(FakeSyncService::kUploadPath).size() >= 2 ||
                                      till.state() == QProcess::NotRunning; },
                         "two packages sent by the syncing till", 60000);
  });
  EXPECT_EQ(till.state(), QProcess::Running) << till.readAllStandardError().toStdString();
  till.kill();
  till.waitForFinished(10000);
  const qsizetype keptBefore = sync.AcceptedJobs().size();
  EXPECT_GE(keptBefore, 2);
  sync.SetUploadDelay(0);

  // ---- the till's automatic sync finishes it ----
  {
    const TUnattendedWork unattended(*MainForm);
    EXPECT_TRUE(MainForm->DoAutoSync("syncAll"));
  }
  c.Walk([&c]() -> Walk { co_await c.D().Until([] { return UploadsIdle(); }, "the automatic sync done", 90000); });
  EXPECT_FALSE(sync.CallsOf(FakeSyncService::kCheckPath).isEmpty()) << "the killed till's jobs are asked about";

  // Nothing twice: every package once, and no line of a kind in two packages.
  for (const auto& job : sync.AcceptedJobs()) EXPECT_EQ(job.Sent, 1) << job.DataSetType.toStdString();
  QMap<QString, int> kinds;
  for (const auto& job : sync.AcceptedJobs()) ++kinds[job.DataSetType];
  for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
    const QStringList lines = Accepted(sync, it.key());
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), lines.size()) << it.key().toStdString();
  }
  // Every sale: each of its lines once, under the sale's GUID.
  const QStringList sold = Accepted(sync, "items sold");
  for (const RMonthSale& s : c.Sales) {
    const QSqlRecord sale = c.Rows("select o.GUID, (select count(*) from SOLDLINKS l where l.OPENTABLEID = "
                                   "o.OPENTABLEID) from OPENTABEL o where o.INVREF = ?",
                                   {s.OpenTableId})
                                .value(0);
    int sent = 0;
    for (const QString& line : sold)
      if (line.section(',', 0, 0) == sale.value(0).toString()) ++sent;
    EXPECT_EQ(sent, sale.value(1).toInt()) << s.Kind.toStdString() << " " << s.OpenTableId;
  }
  // Every shift total, every stock count and every supplier invoice of the month once.
  const struct {
    const char* kind;
    const char* sql;     // the keys that must be sent (the first cell of their line)
    const char* detail;  // what a key's row says, for the message when it was not sent
  } once[] = {
      {"cashoff totals", "select CUT_ID from CASHUPTOTALS where CUT_LASTUPDATED >= ?",
       "select CUT_TYPE || ' ' || coalesce(cast(CUT_LASTUPDATED as varchar(30)), 'no stamp') from CASHUPTOTALS where "
       "CUT_ID = ?"},
      {"stocktake", "select distinct s.STOCKTAKEID from STOCKTAKES s join TRACKQTYUPDATE t on t.STOCKTAKEID = "
                    "s.STOCKTAKEID where s.DATE_STOCKTAKE >= ? and s.STOCKTAKE_TYPE is distinct from 'priceUpdate' "
                    // A scanner's count waits in the back office: not posted, it is no stock count yet.
                    "and s.PROCESS_STATUS is distinct from 'Pending' "
                    "and trim(coalesce(s.TEMPLATE_TYPE, '')) = ''",
       "select STOCKTAKE || ' / ' || coalesce(STOCKTAKE_TYPE, '') || ' / ' || coalesce(cast(LASTUPDATED as "
       "varchar(30)), 'no stamp') from STOCKTAKES where STOCKTAKEID = ?"},
      {"supplier invoice", "select distinct GUID from GOODSRECIEVED where DATALASTUPDATED >= ?",
       "select first 1 coalesce(INVOICENO, '') || ' ' || coalesce(cast(DATALASTUPDATED as varchar(30)), 'no stamp') "
       "from GOODSRECIEVED where GUID = ?"},
  };
  for (const auto& o : once) {
    const QStringList lines = Accepted(sync, o.kind);
    QMap<QString, int> byKey;
    for (const QString& line : lines) ++byKey[line.section(',', 0, 0)];
    for (const QSqlRecord& r : c.Rows(o.sql, {QDateTime(c.Month(), QTime(0, 0))})) {
      const QString key = r.value(0).toString();
      EXPECT_GE(byKey.value(key), 1) << o.kind << " " << key.toStdString() << " not sent; its row: "
                                     << c.Value(o.detail, {r.value(0)}).toString().toStdString() << ", "
                                     << lines.size() << " lines of the kind went up";
    }
  }
  EXPECT_GE(sold.size(), c.Sales.size());
  EXPECT_FALSE(Accepted(sync, "cashoff totals").isEmpty());
  // The job log: every job of the month confirmed.
  for (const QSqlRecord& r : c.Rows("select VSL_JOB_NAME, VSL_STATUS from VOSK_SYNC_LOG where VSL_SERVER_RESPONSE is "
                                    "distinct from 'POS sync start'"))
    EXPECT_EQ(r.value(1).toString(), "SUCCESS") << r.value(0).toString().toStdString();
  c.Notes["syncJobs"] = int(sync.AcceptedJobs().size());
  // The link goes with the fake: later steps sync nothing.
  settings.WriteString("server", "sync_url", "");
}
