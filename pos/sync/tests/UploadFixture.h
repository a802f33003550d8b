#pragma once
// A till linked to the cloud ("WH-1") whose sync interface is the fake on 127.0.0.1 over HTTPS with the
// test authority, keeping the jobs it is sent; rows put into the store as other screens leave them, and
// the packages the cloud got read back as CSV lines.
#include <QtCore/QBuffer>
#include <QtCore/QTemporaryFile>

#include "platform/Registry.h"
#include "platform/ZipArchive.h"
#include "pos/sync/tests/CloudFixture.h"
#include "testsupport/FakeSyncService.h"

namespace uploadtest {

using cloudsync::TUploadKind;
using testsupport::FakeSyncService;

class UploadTest : public cloudtest::CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    RememberAnn();
    Sync = std::make_unique<FakeSyncService>(Certificates);
    Sync->KeepJobs();
    PointSyncAt(Sync->BaseUrl());
    platform::Registry().WriteString("General", "Vosk_Sync_Version_2", "V2");
    Form->InstallCloudUploads();
  }
  void TearDown() override {
    if (Form) {
      EXPECT_TRUE(WaitUploads());
    }
    CloudTest::TearDown();
    Sync.reset();
  }
  void PointSyncAt(const QString& url) {
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("server", "sync_url", url);
  }
  // Runs the statements in one transaction of the main connection.
  void Sql(const QStringList& statements, const QList<QVariantList>& params = {}) {
    for (int i = 0; i < statements.size(); ++i)
      ExecSql(Db->QueltoDBConnection.Db(), statements[i], i < params.size() ? params[i] : QVariantList());
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  bool WaitUploads(int ms = 60000) {
    return QTest::qWaitFor(
        [this] {
          for (TUploadKind k : cloudsync::kUploadKinds)
            if (Form->UploadRunning(k)) return false;
          return true;
        },
        ms);
  }
  // Sends the kind since its mark and waits for the run to end.
  void SendSinceMark(TUploadKind kind) {
    const QDateTime none;
    switch (kind) {
      case TUploadKind::ItemsSold: Form->Send_ItemsSold_For_Period(none, none, false, false, false); break;
      case TUploadKind::VoidsAndCorrections: Form->Send_Voids_and_Corrections(true, none, none, false, false, false); break;
      case TUploadKind::CashoffTotals: Form->Send_CashOff_Since_LastSync(none, none, false, true, false, false); break;
      case TUploadKind::PayoutList: Form->Send_PayoutList(true, none, none, false, false, false); break;
      case TUploadKind::Clients: Form->Send_Clients_Since_LastSync(false); break;
      case TUploadKind::GeneralLedger: ADD_FAILURE() << "the built ledger goes up by period only"; return;
      case TUploadKind::Products: Form->Send_Products_Since_Last_Sync(false, "products"); break;
      case TUploadKind::EditProd: Form->Send_ProdEdits_Since_LastSync(false); break;
      case TUploadKind::BranchTransfer: Form->Send_Branch_Transfers(true, none, none, false, false, false, {}); break;
      case TUploadKind::PurchaseOrder: Form->Send_purchaseOrder_Since_LastSync(false); break;
      case TUploadKind::SupplierInvoice: Form->SendSupplierInvoice(1, {}, {}, false, false, false, {}); break;
      case TUploadKind::StockTake: Form->Send_StockCount_ForPeriod(none, none, false, false, false); break;
      case TUploadKind::VarianceReport: Form->Send_VarianceReport_ForPeriod(none, none, false, false, false); break;
      case TUploadKind::PosData: ADD_FAILURE() << "the master data has no mark"; return;
      case TUploadKind::Database: ADD_FAILURE() << "the database backup has no mark"; return;
    }
    ASSERT_TRUE(WaitUploads());
  }
  // The CSV lines of a package as the cloud got it.
  static QStringList Lines(const QByteArray& package) {
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    file.write(package);
    file.flush();
    platform::ZipReader zip(file.fileName());
    const auto entries = zip.Entries();
    EXPECT_EQ(entries.size(), 1);
    if (entries.isEmpty()) return {};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    zip.Extract(entries[0], out, 1 << 24);
    QStringList lines = QString::fromUtf8(out.data()).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // The job rows of the log: name, status and GUID, oldest first; the first marks ("POS sync start") only
  // when asked.
  struct RRow {
    QString Name, Status, Guid, File;
    QDateTime Mark;
  };
  QList<RRow> Log(bool withFirstMarks = false) {
    TFDConnection reader("upload-test-log");
    reader.Database = Db->QueltoDBConnection.Database;
    reader.UserName = Db->QueltoDBConnection.UserName;
    reader.Password = Db->QueltoDBConnection.Password;
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), "select VSL_JOB_NAME, VSL_STATUS, VSL_GUID, VSL_FILENAME, VSL_TRANSACTION_DATE "
                                       "from VOSK_SYNC_LOG where cast(? as boolean) or VSL_SERVER_RESPONSE is distinct from "
                                       "'POS sync start' order by VSL_ID",
                          {withFirstMarks});
    QList<RRow> rows;
    while (q.next())
      rows << RRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                   q.value(4).toDateTime()};
    return rows;
  }
  // The keys (first cell) of every data line the cloud accepted, over all its jobs of the kind.
  QStringList AcceptedKeys(const QString& dataSetType, int column = 0) {
    QStringList keys;
    for (const auto& job : Sync->AcceptedJobs()) {
      if (job.DataSetType != dataSetType) continue;
      const QStringList lines = Lines(job.Package);
      for (int i = 1; i < lines.size(); ++i) keys << lines[i].split(',').value(column);
    }
    return keys;
  }

  std::unique_ptr<FakeSyncService> Sync;
};

}  // namespace uploadtest
