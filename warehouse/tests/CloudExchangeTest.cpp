// The data exchanges with the fake cloud: the entry points' guards, one request per slot, the downloads'
// packages, the stock-take and backup uploads, the warehouse list, the items-sold job through the tablet,
// and pictures of the settings page with a warehouse list.
#include <QtCore/QBuffer>
#include <QtGui/QScreen>

#include "platform/ZipArchive.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ZipFiles.h"
#include "platform/Clock.h"
#include "warehouse/LookupImport.h"
#include "warehouse/tablet/ItemsSoldUpload.h"
#include "warehouse/tablet/PosForm.h"
#include "warehouse/tablet/TabletServices.h"
#include "warehouse/tests/CloudFixture.h"

namespace {

using testsupport::FakeServerMethodPeer;

struct ImportingServices : whtest::RecordingServices {
  QStringList jobs;
  QString Submit_Vosk_Job(const QString& status, const QString& response, const QString& job) override {
    jobs << status + "|" + response + "|" + job;
    return "{JOB-1}";
  }
};

class CloudExchangeTest : public whtest::CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    WriteSettings("[Vosk]\nWarehouse=Main\nWH_SyncID=WH-1\n[Settings]\nVoskSync=1\nPOSSync=0\n");
    Peer->RequireAccount(whtest::kUser, whtest::kKey);
  }
  QJsonArray Package(const std::vector<testsupport::ZipFileEntry>& entries) {
    const QByteArray zip = testsupport::MakeZip(entries);
    return {QString::fromLatin1(zip.toBase64()), QString::number(zip.size()), ""};
  }
  bool Idle(warehouse::TTabbedwithNavigationForm& f) {
    return QTest::qWaitFor([&] {
      return !f.fManageCon_Import_Products && !f.fManageCon_Import_POS && !f.fManageCon_Vosk_Stocktake &&
             !f.fManageCon_Backup_POS && !f.fLoadingPOSPackage;
    }, 30000);
  }
  ImportingServices Importing;
};

TEST_F(CloudExchangeTest, TheGuardsStopBeforeAnyRequest) {
  struct RCase {
    const char* Name;
    const char* Settings;
    std::function<void(warehouse::TTabbedwithNavigationForm&)> Ask;
    QString Shown;
    bool OpensSettings = false;
  };
  const char* const voskOff = "[Vosk]\nWH_SyncID=WH-1\n[Settings]\nVoskSync=0\nPOSSync=1\n";
  const char* const posOff = "[Vosk]\nWH_SyncID=WH-1\n[Settings]\nVoskSync=1\nPOSSync=0\n";
  const char* const noWarehouse = "[Vosk]\nWH_SyncID=  \n[Settings]\nVoskSync=1\nPOSSync=0\n";
  const QString voskMsg = "Vosk sync must be enabled. App is set to sync with POS only";
  const QString posMsg = "POS sync must be enabled. App is set to sync with Vosk only";
  const std::vector<RCase> cases{
      {"items sold, cloud sync off", voskOff, [](auto& f) { f.ClickMenu("Send items sold to Vosk"); }, voskMsg},
      {"load Vosk, cloud sync off", voskOff, [](auto& f) { f.ClickMenu("Load Vosk"); }, voskMsg},
      {"stock take, cloud sync off", voskOff, [](auto& f) { f.SendStockTakeToVosk("x.csv"); }, voskMsg},
      {"local buttons, POS sync off", posOff, [](auto& f) { f.ClickMenu("Load From Local POS"); }, posMsg},
      {"Vosk buttons, POS sync off", posOff, [](auto& f) { f.ClickMenu("Load POS Via The Vosk"); }, posMsg},
      {"items sold, no warehouse", noWarehouse, [](auto& f) { f.Image8->click(); },
       "Please set your warehouse via settings", true},
      {"stock take, no warehouse", noWarehouse, [](auto& f) { f.SendStockTakeToVosk("x.csv"); },
       "Please set your warehouse via settings", true},
      {"stock take, no file", posOff, [](auto& f) { f.SendStockTakeToVosk("/nowhere/x.csv"); },
       "Stocktake file not found"},
      {"backup, no database", posOff, [](auto& f) { f.ClickMenu("Backup POS database"); }, "database file not found"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteSettings(c.Settings);
    auto form = StartCloud(&Importing);
    Dialogs->ExpectMessage(c.Shown);
    c.Ask(*form);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(form->tbCHome->currentWidget() == form->tbSettings, c.OpensSettings);
    EXPECT_TRUE(Peer->Calls().isEmpty());
  }
  // A refused confirmation asks nothing of the POS either.
  WriteSettings("[Settings]\nVoskSync=0\nPOSSync=1\n");
  auto form = StartCloud(&Importing);
  Dialogs->ExpectMessage("Import Vosk Buttons. Current buttons will be replaced?", platform::mrNo);
  form->ClickMenu("Load POS Via The Vosk");
  EXPECT_TRUE(Peer->Calls().isEmpty());
}

TEST_F(CloudExchangeTest, LoadVoskTwiceDownloadsOnceImportsThePackageAndRemovesIt) {
  FakeServerMethodPeer::Script slow;
  slow.DelayMs = 500;
  // A products file: a header and one product of 34 values, its name first.
  QStringList header, cola;
  for (int i = 0; i < warehouse::kProductFileValues; ++i) {
    header << QString("COL%1").arg(i);
    cola << (i == 0 ? QString("Cola") : i == 7 ? QString("1") : QString());
  }
  slow.Reply = Package({{"products.csv", (header.join(',') + "\r\n" + cola.join(',') + "\r\n").toUtf8()}});
  Peer->SetScript("Export_CSV_Data", slow);
  auto form = StartCloud(&Importing);
  Dialogs->ExpectMessage("Products was loaded");
  form->ClickMenu("Load Vosk");
  form->ClickMenu("Load Vosk");
  EXPECT_TRUE(form->AniIndicator1->isVisibleTo(form.get()));
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Find);
  ASSERT_TRUE(Idle(*form));
  const auto calls = Peer->CallsOf("Export_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent, QJsonArray({"products full", "WH-1", "", "10006"}));
  ASSERT_EQ(form->Lists.mtProducts.RecordCount(), 1);
  const warehouse::TWarehouseMemTable& products = form->Lists.mtProducts;
  EXPECT_EQ(products.Row(0).value(products.FieldIndex("PRODUCTNAME")), "Cola");
  EXPECT_FALSE(QFile::exists(Doc("Quelto_WHApp_Products_Vosk.zip")));
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
}

TEST_F(CloudExchangeTest, ADownloadThatFailsSaysWhyAndLeavesThePackageInPlace) {
  struct RCase {
    const char* Name;
    std::function<void()> Arrange;
    QString Shown;
  };
  const std::vector<RCase> cases{
      {"a refused account", [&] { RememberAnn("wrong"); }, "username or password not set"},
      {"nothing to download", [&] { Peer->Reply("Export_CSV_Data", {"", "0", ""}); }, "No information was found"},
      {"a package that climbs out of its folder",
       [&] { Peer->Reply("Export_CSV_Data", Package({{"../../evil.csv", "x"}})); },
       "The products package cannot be used: ../../evil.csv"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RememberAnn(whtest::kKey);
    c.Arrange();
    auto form = StartCloud(&Importing);
    Dialogs->ExpectMessage(c.Shown);
    form->ClickMenu("Load Vosk");
    ASSERT_TRUE(Idle(*form));
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(form->Lists.mtProducts.RecordCount(), 0);
  }
  // The unsafe package is kept for a look, never unpacked.
  EXPECT_TRUE(QFile::exists(Doc("Quelto_WHApp_Products_Vosk.zip")));
  EXPECT_FALSE(QFile::exists(Documents + "/evil.csv"));
}

TEST_F(CloudExchangeTest, AStockTakeUploadRunsBesideAPOSDownloadButNotBesideAnother) {
  WriteSettings("[Vosk]\nWH_SyncID=WH-1\n[Settings]\nVoskSync=1\nPOSSync=1\n");
  FakeServerMethodPeer::Script pos;
  pos.DelayMs = 200;
  pos.Reply = QJsonArray{"", "0", ""};
  Peer->SetScript("Export_CSV_Data", pos);
  FakeServerMethodPeer::Script upload;
  upload.DelayMs = 1500;
  upload.Reply = QJsonArray{"", ""};
  Peer->SetScript("SyncWithWarehouse", upload);
  auto form = StartCloud(&Importing);
  Home.WriteFile("stock.csv", "code,qty\n1,5\n");
  Dialogs->ExpectMessage("Import Vosk Buttons", platform::mrYes)
      .ExpectMessage("No information was found")
      .ExpectMessage("Info submitted to the Vosk");
  form->ClickMenu("Load POS Via The Vosk");
  // The cloud answers one call at a time: the download is under way before the stock take goes.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Peer->CallsOf("Export_CSV_Data").size() == 1; }, 10000));
  ASSERT_TRUE(form->fManageCon_Import_POS);
  form->SendStockTakeToVosk(Home.Path("stock.csv"));
  const QString zip = form->fManageCon_Vosk_Stocktake ? form->fManageCon_Vosk_Stocktake->fThreadType.SyncInfo.file_Name
                                                       : QString();
  EXPECT_TRUE(QFile::exists(zip));
  form->SendStockTakeToVosk(Home.Path("stock.csv"));
  ASSERT_TRUE(Idle(*form));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const auto uploads = Peer->CallsOf("SyncWithWarehouse");
  ASSERT_EQ(uploads.size(), 1);
  EXPECT_EQ(uploads[0].Sent.at(0).toString(), "WH-1");
  EXPECT_EQ(uploads[0].Sent.at(3).toString(), "stocktake");
  EXPECT_EQ(uploads[0].Sent.at(5).toString(), "{JOB-1}");
  EXPECT_TRUE(uploads[0].Sent.at(4).toString().endsWith("_stocktake.zip"));
  EXPECT_EQ(Importing.jobs, QStringList({"pending|Sent to Vosk|Upload : stocktake"}));
  EXPECT_FALSE(QFile::exists(zip)) << "an accepted stock take leaves no zip";
  EXPECT_EQ(Peer->CallsOf("Export_CSV_Data").size(), 1);
}

TEST_F(CloudExchangeTest, LocalButtonsAreAskedOfTheLocalServerAfterTheConfirmation) {
  WriteSettings("[Settings]\nVoskSync=0\nPOSSync=1\n[Server]\nIP=127.0.0.1\nPORT=1\n[AppSettings]\nSavedIP=yes\n");
  auto form = StartCloud(&Importing);
  Dialogs->ExpectMessage("Import Local Buttons. Current buttons will be replaced?", platform::mrYes)
      .ExpectMessage("");  // the local server's answer: here that it cannot be reached
  form->Image8->click();
  EXPECT_TRUE(form->AniIndicator1->isVisibleTo(form.get()));
  EXPECT_EQ(form->tbcScanning->currentWidget(), form->tbScan_Find);
  EXPECT_TRUE(form->btnEscape->isVisibleTo(form.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialogs->Pending() == 0; }, 30000));
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
  EXPECT_TRUE(Peer->Calls().isEmpty()) << "nothing goes to the cloud";
}

TEST_F(CloudExchangeTest, TheStockTakeTileSendsTheScanListToTheCloudWhenItSyncsWithTheCloud) {
  Peer->Reply("SyncWithWarehouse", {"", ""});
  auto form = StartCloud(&Importing);
  ASSERT_TRUE(form->Lists.AddScanToExportTable({.pName = "Cola 330ml", .pItemCode = "5449000000996", .pType = "pos",
                                                .pStatus = "open", .pRetailPrice = "18.50", .pQuantity = "24",
                                                .pInsTock = "48", .pPrompt = true}));
  form->SaveScanList();
  Dialogs->ExpectMessage("Info submitted to the Vosk");
  form->Image9->click();
  ASSERT_TRUE(Idle(*form));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const auto uploads = Peer->CallsOf("SyncWithWarehouse");
  ASSERT_EQ(uploads.size(), 1);
  const QString got = Home.Path("stocktake.zip");
  QFile f(got);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromBase64(uploads[0].Sent.at(6).toString().toLatin1()));
  f.close();
  platform::ZipReader zip(got);
  ASSERT_EQ(zip.Entries().size(), 1);
  EXPECT_TRUE(zip.Entries()[0].Name.startsWith("Quelto_Scan_StockTake_"));
  QBuffer csv;
  csv.open(QIODevice::WriteOnly);
  zip.Extract(zip.Entries()[0], csv, 1 << 20);
  EXPECT_TRUE(csv.data().contains("5449000000996"));
  EXPECT_TRUE(QDir(Doc("temp")).entryList({"*_stocktake.zip"}).isEmpty()) << "an accepted stock take leaves no zip";
}

TEST_F(CloudExchangeTest, TheWarehouseListFillsTheChoiceAndAChoiceIsSaved) {
  auto form = StartCloud(&Importing);
  struct RCase {
    const char* Name;
    QJsonValue Rows;
    QString Shown;
  };
  const std::vector<RCase> cases{
      {"no data packet", QJsonValue(QJsonValue::Null), "No warehouse info was found. (code 456)"},
      {"no rows", QJsonArray{}, "No warehouse info was found (code 654)"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Peer->Reply("GetWarehouseList", {"", c.Rows});
    Dialogs->ExpectMessage(c.Shown);
    form->SpeedButton14->click();
    ASSERT_TRUE(Idle(*form));
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  Peer->Reply("GetWarehouseList", {"", QJsonArray{QJsonObject{{"WH_NAME", "Main"}, {"WH_SYNCID", "WH-1"}},
                                                  QJsonObject{{"WH_NAME", "Depot, North"}, {"WH_SYNCID", "WH-2"}}}});
  form->SpeedButton14->click();
  form->SpeedButton14->click();
  ASSERT_TRUE(Idle(*form));
  EXPECT_EQ(Peer->CallsOf("GetWarehouseList").size(), 3);
  ASSERT_EQ(form->ComboBox1->count(), 2);
  EXPECT_EQ(form->ComboBox1->itemText(1), "Depot, North");
  form->ComboBox1->setCurrentIndex(1);
  emit form->ComboBox1->textActivated("Depot, North");
  EXPECT_EQ(Ini("Vosk", "WH_SyncID"), "WH-2");
  EXPECT_EQ(Ini("Vosk", "Warehouse"), "Depot, North");
  // A reply without the account: the cloud link's message.
  RememberAnn("wrong");
  Dialogs->ExpectMessage("username or password not set");
  form->SpeedButton14->click();
  ASSERT_TRUE(Idle(*form));
}

TEST_F(CloudExchangeTest, PicturesOfTheSettingsPageWithAWarehouseList) {
  auto form = StartCloud(&Importing);
  Peer->Reply("GetWarehouseList", {"", QJsonArray{QJsonObject{{"WH_NAME", "Main store"}, {"WH_SYNCID", "WH-1"}},
                                                  QJsonObject{{"WH_NAME", "Depot North"}, {"WH_SYNCID", "WH-2"}},
                                                  QJsonObject{{"WH_NAME", "Bakery"}, {"WH_SYNCID", "WH-3"}}}});
  form->ShowSettings();
  form->SpeedButton14->click();
  ASSERT_TRUE(Idle(*form));
  for (const QSize& size : {QSize(1024, 768), QSize(800, 1280), QSize(1280, 800)}) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    form->hide();
    form->setScreen(screen);
    form->setGeometry(screen->availableGeometry());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->ShowSettings();
    QTest::qWait(20);
    EXPECT_TRUE(testsupport::Fits(*form));
    testsupport::Screenshot(*form, "warehouse-warehouses-" + testsupport::SizeName(size));
  }
}

// With the tablet till itself: the backup of its file and its items-sold job.
class CloudTabletTest : public CloudExchangeTest {
protected:
  warehouse::TTabletServices Tablet;
};

TEST_F(CloudTabletTest, TheBackupZipsTheTabletFileUploadsItAndRemovesTheZip) {
  Peer->Reply("SyncWithWarehouse", {"", ""});
  auto form = StartCloud(&Tablet);
  Tablet.Attach(form.get());
  form->show();
  ASSERT_TRUE(Tablet.DM1.Connected());
  Tablet.DM1.Exec("insert into USERS (USERID, FIRSTNAME) values (1, 'Ann')");
  Tablet.DM1.CommitWork();
  Dialogs->ExpectMessage("Your backup is complete");
  form->ClickMenu("Backup POS database");
  EXPECT_TRUE(Tablet.DM1.Connected()) << "the tablet's connection is open again at once";
  ASSERT_TRUE(Idle(*form));
  const auto calls = Peer->CallsOf("SyncWithWarehouse");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent.at(3).toString(), "database");
  EXPECT_EQ(calls[0].Sent.at(4).toString(), "QueltoPosBackup.zip");
  EXPECT_TRUE(calls[0].Sent.at(5).toString().startsWith('{'));
  // The file that went up is the whole database, its last commit included.
  const QString got = Home.Path("got.zip");
  QFile f(got);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromBase64(calls[0].Sent.at(6).toString().toLatin1()));
  f.close();
  platform::ZipReader zip(got);
  ASSERT_EQ(zip.Entries().size(), 1);
  EXPECT_EQ(zip.Entries()[0].Name, "QueltoPosData.sqlite");
  QFile db(Home.Path("restored.sqlite"));
  ASSERT_TRUE(db.open(QIODevice::WriteOnly));
  zip.Extract(zip.Entries()[0], db, 1 << 26);
  db.close();
  {
    QSqlDatabase check = warehouse::OpenTabletConnection(Home.Path("restored.sqlite"), "restored-");
    QSqlQuery q(check);
    ASSERT_TRUE(q.exec("select FIRSTNAME from USERS where USERID = 1"));
    EXPECT_TRUE(q.next() && q.value(0).toString() == "Ann");
  }
  EXPECT_FALSE(QFile::exists(form->BackupZipFile()));
  // A refused upload is no finished backup: the cloud's reply is shown and the zip stays.
  Peer->Reply("SyncWithWarehouse", {"", "-500;The disk is full"});
  Dialogs->ExpectMessage("-500;The disk is full");
  form->ClickMenu("Backup POS database");
  ASSERT_TRUE(Idle(*form));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(QFile::exists(form->BackupZipFile()));
}

TEST_F(CloudTabletTest, AVoskPOSPackageIsLoadedIntoTheTabletOffTheScreenAndRemoved) {
  WriteSettings("[Vosk]\nWH_SyncID=WH-1\n[Settings]\nVoskSync=0\nPOSSync=1\n");
  Peer->Reply("Export_CSV_Data",
              Package({{"PRODUCT.txt", "INSERT INTO PRODUCT (PRODUCTID , PRODUCTNAME , RETAILPRICE  ) VALUES ( 7 , "
                                       "'Pie' , 12.5  );\r\n"}}));
  auto form = StartCloud(&Tablet);
  Tablet.Attach(form.get());
  form->show();
  Dialogs->ExpectMessage("Import Vosk Buttons", platform::mrYes).ExpectMessage("Sync completed successfully");
  form->ClickMenu("Load POS Via The Vosk");
  ASSERT_TRUE(Idle(*form));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Peer->CallsOf("Export_CSV_Data").value(0).Sent.at(0).toString(), "pos full");
  EXPECT_EQ(Tablet.DM1.Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = 7").toString(), "Pie");
  EXPECT_FALSE(QFile::exists(Doc("Quelto_WHApp_POS_Vosk.zip")));
  EXPECT_FALSE(form->AniIndicator1->isVisibleTo(form.get()));
}

TEST_F(CloudTabletTest, SendItemsSoldRunsTheTabletsJobWithTheAppsConnection) {
  Peer->Reply("SyncWithWarehouse", {"", ""});
  auto form = StartCloud(&Tablet);
  Tablet.Attach(form.get());
  form->show();
  Tablet.DM1.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, LASTUPDATE, LOCATION) values (1, 'G-1', ?, '')",
                  QVariantList{warehouse::TabletStamp(platform::Clock::Now().addDays(-1))});
  Tablet.DM1.CommitWork();
  Dialogs->ExpectMessage("Data will be send to the Vosk");
  form->ClickMenu("Send items sold to Vosk");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Tablet.DM1.ItemsSoldJobRunning(); }, 30000));
  const auto calls = Peer->CallsOf("SyncWithWarehouse");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent.at(0).toString(), "WH-1");
  EXPECT_EQ(calls[0].Sent.at(3).toString(), "items sold");
  EXPECT_EQ(Tablet.DM1.Scalar("select count(*) from VOSK_SYNC_LOG").toInt(), 2);
}

TEST_F(CloudTabletTest, TheSaleScreensSyncInCloudModeRunsTheItemsSoldJob) {
  Peer->Reply("SyncWithWarehouse", {"", ""});
  auto form = StartCloud(&Tablet);
  Tablet.Attach(form.get());
  form->show();
  Tablet.DM1.Exec("insert into OPENTABLETEMP (OPENTABLEID, GUID, LASTUPDATE, LOCATION) values (1, 'G-1', ?, '')",
                  QVariantList{warehouse::TabletStamp(platform::Clock::Now().addDays(-1))});
  Tablet.DM1.CommitWork();
  form->Image12->click();
  ASSERT_TRUE(Tablet.PosForm && Tablet.PosForm->isVisible());
  Dialogs->ExpectMessage("Data will be send to the Vosk");
  Tablet.PosForm->Image7->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Tablet.DM1.ItemsSoldJobRunning(); }, 30000));
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Peer->CallsOf("SyncWithWarehouse").size(), 1);
  EXPECT_TRUE(Tablet.DM1.Connected()) << "the sale screen keeps its connection";
  Tablet.PosForm->close();
}

}  // namespace
