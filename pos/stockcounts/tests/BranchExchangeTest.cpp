// Two stores of one business, each with its own database: the first posts a transfer to the second, the
// cloud carries its branch document (the fake sync service on 127.0.0.1), the second takes the package in
// through the cloud jobs' import and posts the sheet it made. Stock leaves the one once and arrives at the
// other once, however often the package comes.
#include <QtWidgets/QComboBox>

#include "pos/stockcounts/BranchDocuments.h"
#include "pos/stockcounts/tests/SheetFixture.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeSyncService.h"
#include "testsupport/ScopedEnv.h"

namespace {

using namespace sheettest;
using testsupport::FakeSyncService;

class BranchExchangeTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    // The cloud jobs' import takes in what arrived today.
    platform::Clock::SetFixed(QDateTime(QDate::currentDate(), QTime(10, 30)));
    MakeInstallationSecrets();
    Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=211\ncafile=" + Certificates.CaFile() +
                                             "\nsync_url=" + Sync.BaseUrl() + "\n");
    Sync.SetReply(FakeSyncService::kUploadPath, {200, FakeSyncService::Ok({{"status", "queued"}})});
  }
  void TearDown() override {
    dmDBConnection = Db.get();
    Screen.reset();
    StoreB.reset();
    SheetTest::TearDown();
  }
  // Runs statements on the second store and commits them.
  void AtB(const QString& sql, const QVariantList& params = {}) {
    StoreB->MainTransaction.StartTransaction();
    ExecSql(StoreB->QueltoDBConnection.Db(), sql, params);
    StoreB->MainTransaction.Commit();
  }
  QVariant ValueAtB(const QString& sql, const QVariantList& params = {}) {
    StoreB->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(StoreB->QueltoDBConnection.Db(), sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    StoreB->MainTransaction.Commit();
    return v;
  }
  // The package up to the cloud as the upload job sends it; what the cloud received.
  QByteArray Upload(const QByteArray& package) {
    Home.WriteBytes("temp/branch transfer.csv", package);
    TManageConnection session("10004", "3.4.84.0");
    session.set_UserAndPass("ann@example.com", "k-1234");
    session.setServerConnection_IP("localhost");
    session.setServerConnection_Port(1);
    session.fThreadType.RQType = tcWH_Data_Upload_V2;
    session.fFileCleanup = false;
    RSyncInfo& s = session.fThreadType.SyncInfo;
    s.syncID = "WH-A";
    s.syncGUID = "G-1";
    s.syncType = "branch transfer";
    s.file_Name = Home.Path("temp/branch transfer.csv");
    EXPECT_EQ(synctest::RunRequest(session).Reply, "");
    // This session's file: the posting's own upload job may reach the cloud before or after it.
    const auto calls = Sync.CallsOf(FakeSyncService::kUploadPath);
    for (auto call = calls.crbegin(); call != calls.crend(); ++call) {
      const auto parts = FakeSyncService::Parts(*call);
      if (parts.size() == 2 && parts[1].FileName == "branch transfer.csv") return parts[1].Body;
    }
    return {};
  }
  // The package downloaded at the second store and taken in by the cloud jobs' import.
  QString Download(const QByteArray& package) {
    Home.WriteBytes("pkg/transfer full.csv", package);
    return synctest::ImportPackage("transfer full", Home.Path("pkg/transfer full.csv"), StoreBPath,
                                   backoffice::kHolder, "P_IMPORT_PURCHASE_ORDER")
        .Reply;
  }
  // "Process" on the chosen sheet, answered as a manager does.
  void Post(TfrmStockTake& s) {
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
    Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
    // The posted sheet is shown for printing first.
    Dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
    Dialogs->ExpectMessage("Stock sheet was successfully processed");
    s.AdvGlowButton10Click();
  }

  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  FakeSyncService Sync{Certificates};
  QString StoreBPath;
  std::unique_ptr<TdmDBConnection> StoreB;
};

TEST_F(BranchExchangeTest, ATransferLeavesOneStoreOnceAndArrivesAtTheOtherOnce) {
  // Store A sends to store B, which it knows by B's warehouse id.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 54)", {backoffice::kHolder});
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-A', COMPANY = 'Shop A'");
  ExecSql(Sql(), "update PRODUCT set GUID = 'P-' || PRODUCTID");
  ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (8, '{B}', 'Shop B', 'WH-B')");
  Header({30, "To shop B", "stockTransfer"});
  Line({300, 30, 1, 5, -4.0, -4.0});  // "Move Out" 4 Cola
  Line({301, 30, 2, 10, -3.0, -3.0});  // 3 Bread
  Commit();

  // Store B: the same products, fewer of them; itself and store A linked.
  StoreBPath = Home.Path("files/STORE_B.FDB");
  testsupport::CopyTemplateStoreDatabase(StoreBPath);
  StoreB = testsupport::OpenTill(StoreBPath);
  AtB("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-B', COMPANY = 'Shop B'");
  for (const auto& [id, name, qty] : {std::tuple{1, "Cola", 1}, {2, "Bread", 2}, {3, "Apple", 3}})
    AtB("insert into PRODUCT (PRODUCTID, GUID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
        "RETAILPRICE, VATINC) values (?, ?, ?, 'FOOD', ?, 0, 'unit', 2.5, 10, 'yes')",
        {id, "P-" + QString::number(id), name, qty});
  AtB("insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (7, '{SELF}', 'Shop B', 'WH-B')");
  AtB("insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (9, '{A}', 'Shop A', 'WH-A')");
  AtB("insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, 'F', 'L', ?, true)",
      {backoffice::kHolder, backoffice::kHolder});
  AtB("insert into ACCESS (USERID, ACCESSNUMBER) values (?, 54)", {backoffice::kHolder});

  // A posts: the stock leaves and the processed document waits for the upload.
  TfrmStockTake& a = Open(30);
  a.cbReceivingBranch->setCurrentIndex(a.cbReceivingBranch->findData(8));
  Post(a);
  EXPECT_DOUBLE_EQ(Qty(1), 1);
  EXPECT_DOUBLE_EQ(Qty(2), 7);
  const QDateTime now = platform::Clock::Now();
  const auto documents = stockcounts::BranchDocumentsToSend(Sql(), now.addSecs(-3600), now.addSecs(3600));
  ASSERT_EQ(documents.size(), 1);
  EXPECT_EQ(documents[0].ToWH, "WH-B");
  EXPECT_EQ(documents[0].Lines.size(), 2);
  const QByteArray package = stockcounts::BranchTransferPackage(documents);
  const QByteArray carried = Upload(package);
  EXPECT_EQ(carried, package);

  // B takes it in: one pending transfer sheet with the document's item count.
  EXPECT_EQ(Download(carried), "Number of records processed 2\r\n Number of lines not imported 0");
  const int sheet = ValueAtB("select STOCKTAKEID from BOOKOUT where GUID = ?", {documents[0].GUID}).toInt();
  ASSERT_GT(sheet, 0);
  EXPECT_EQ(ValueAtB("select STOCKTAKE_TYPE || '/' || PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {sheet})
                .toString(),
            "stockTransfer/Pending");
  EXPECT_EQ(ValueAtB("select BOOKOUT_TYPE || '/' || REFERENCE_OTHER from BOOKOUT where STOCKTAKEID = ?", {sheet})
                .toString(),
            "vosk transfer/|2:Item Count|");

  // B posts it on its own screen, under its own link.
  dmDBConnection = StoreB.get();
  Screen.reset();
  Screen = std::make_unique<TfrmStockTake>();
  Screen->RefreshStockTakes(sheet, "Pending");
  Screen->LoadSheetLines();
  EXPECT_EQ(Screen->cbReceivingBranch->currentData().toInt(), 7);
  Post(*Screen);
  const auto qtyAtB = [&](int product) {
    return ValueAtB("select QUANTITY from PRODUCT where PRODUCTID = ?", {product}).toDouble();
  };
  EXPECT_DOUBLE_EQ(qtyAtB(1), 5);
  EXPECT_DOUBLE_EQ(qtyAtB(2), 5);
  EXPECT_DOUBLE_EQ(qtyAtB(3), 3);

  // The same package once more changes nothing at either store.
  Screen.reset();
  EXPECT_EQ(Download(carried), "Number of records processed 2\r\n Number of lines not imported 0");
  EXPECT_DOUBLE_EQ(qtyAtB(1), 5);
  EXPECT_DOUBLE_EQ(qtyAtB(2), 5);
  EXPECT_EQ(ValueAtB("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'stockTransfer'").toInt(), 1);
  dmDBConnection = Db.get();
  EXPECT_DOUBLE_EQ(Qty(1), 1);
  EXPECT_DOUBLE_EQ(Qty(2), 7);
}

}  // namespace
