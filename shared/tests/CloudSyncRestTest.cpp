// The sync interface calls (upload, job check, job poll) against a fake sync interface on 127.0.0.1 over
// HTTPS with the test authority: the bytes each request sends, and what each reply leaves in the reply text
// and the request record.
#include <QtCore/QJsonObject>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "shared/CloudJobList.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/tests/RequestRun.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeSyncService.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using testsupport::FakeHttpPeer;
using testsupport::FakeSyncService;

const QString kUser = QStringLiteral("ann@example.com");
const QString kKey = QStringLiteral("k-1234");
const QString kFileError = QStringLiteral("-423;Server file name error");

using RResult = synctest::RRequestRun;

class CloudSyncRestTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    MakeInstallationSecrets();
    WriteSettings(Certificates.CaFile(), Sync.BaseUrl());
  }
  void WriteSettings(const QString& caFile, const QString& url) {
    Home.WriteFile("files/settings.ini",
                   "[server]\nip=localhost\nport=211\ncafile=" + caFile + "\nsync_url=" + url + "\n");
  }

  std::unique_ptr<TManageConnection> Session(TConnection_Type type) {
    auto session = std::make_unique<TManageConnection>("10004", "3.4.84.0");
    session->set_UserAndPass(kUser, kKey);
    session->setServerConnection_IP("localhost");
    session->setServerConnection_Port(1);
    session->fThreadType.RQType = type;
    session->fFileCleanup = false;
    return session;
  }

  RResult Run(TManageConnection& session) { return synctest::RunRequest(session); }

  RResult Upload(const QString& syncId = "WH-1") {
    Home.WriteBytes("temp/items.zip", QByteArray("PK\x03\x04zip\r\nbytes", 15));
    auto session = Session(tcWH_Data_Upload_V2);
    RSyncInfo& s = session->fThreadType.SyncInfo;
    s.syncID = syncId;
    s.syncGUID = "G-9";
    s.syncType = "products full";
    s.file_Name = Home.Path("temp/items.zip");
    s.Status = "before";
    s.Response = "before";
    session->fThreadType.Purchase.QueltoProduct = "10004";
    return Run(*session);
  }

  RResult Check() {
    auto session = Session(tcSyncResponse_V2);
    session->fThreadType.SyncInfo.syncID = "WH-1";
    session->fThreadType.SyncInfo.syncGUID = "G-9";
    return Run(*session);
  }

  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  FakeSyncService Sync{Certificates};
};

QByteArray Basic() { return "Basic " + QByteArray("ann@example.com:k-1234").toBase64(); }

TEST_F(CloudSyncRestTest, AnUploadSendsTheJsonBodyAndTheFileAsTwoPartsInOrder) {
  Sync.SetReply(FakeSyncService::kUploadPath, {200, FakeSyncService::Ok({{"status", "queued"}})});
  const RResult r = Upload("WH-\"1\"");
  EXPECT_EQ(r.Reply, "");
  EXPECT_EQ(r.Record.SyncInfo.Status, "queued");
  EXPECT_EQ(r.Record.SyncInfo.Response, "");
  const auto calls = Sync.CallsOf(FakeSyncService::kUploadPath);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Method, "POST");
  EXPECT_EQ(calls[0].Headers.value("authorization"), Basic());
  const auto parts = FakeSyncService::Parts(calls[0]);
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].Name, "json_body");
  // A quote in a value is escaped, so it cannot end the string or add keys.
  EXPECT_EQ(parts[0].Body,
            "{\"warehouseSyncID\":\"WH-\\\"1\\\"\",\"systemID\":\"10004\",\"systemVersion\":\"3.4.84.0\","
            "\"dataSetType\":\"products full\",\"fileName\":\"items.zip\",\"guid\":\"G-9\",\"data\":\"\","
            "\"filePartDetails\":null,\"fileNameExtension\":null}");
  EXPECT_EQ(parts[1].Name, "file_upload");
  EXPECT_EQ(parts[1].FileName, "items.zip");
  EXPECT_EQ(parts[1].ContentType, "multipart/form-data");
  EXPECT_EQ(parts[1].Body, QByteArray("PK\x03\x04zip\r\nbytes", 15));
  for (const auto& p : parts)
    for (const auto& line : p.HeaderLines) EXPECT_FALSE(line.toLower().startsWith("content-transfer-encoding"));
}

TEST_F(CloudSyncRestTest, UploadRepliesMapToTheReplyAndTheSyncState) {
  const struct {
    const char* name;
    FakeHttpPeer::Reply reply;
    QString text, status, response;
  } cases[] = {
      {"refused", {200, FakeSyncService::Failed("Sync id unknown", {{"status", "rejected"}})},
       "Sync id unknown", "rejected", "Sync id unknown"},
      {"no responseData status", {200, R"({"status":"OK","message":"","responseData":{}})"}, kFileError,
       "before", "before"},
      {"not JSON", {200, "<html>busy</html>"}, kFileError, "before", "before"},
      {"server error", {500, FakeSyncService::Ok({{"status", "queued"}})}, kFileError, "before", "before"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sync.SetReply(FakeSyncService::kUploadPath, c.reply);
    const RResult r = Upload();
    EXPECT_EQ(r.Reply, c.text);
    EXPECT_EQ(r.Record.SyncInfo.Status, c.status);
    EXPECT_EQ(r.Record.SyncInfo.Response, c.response);
  }
}

TEST_F(CloudSyncRestTest, JobCheckRepliesMapToTheReplyAndTheSyncState) {
  const struct {
    const char* name;
    FakeHttpPeer::Reply reply;
    QString text, status, response;
  } cases[] = {
      {"done", {200, FakeSyncService::Ok({{"status", "success"}, {"status_response", "12 rows"}})}, "", "success",
       "12 rows"},
      {"cancelled", {200, FakeSyncService::Ok({{"status", "CANCELLED"}, {"status_response", "by user"}})}, "",
       "CANCELLED", "by user"},
      {"refused", {200, FakeSyncService::Failed("No such job")}, "No such job", "error", "No such job"},
      // An error status still carries a reply to read.
      {"error status with a reply", {400, FakeSyncService::Failed("Bad guid")}, "Bad guid", "error", "Bad guid"},
      {"404 page", {404, "<html>Not Found</html>", 0, false, "text/html"}, kFileError, "error",
       "response not read"},
      {"missing status_response", {200, FakeSyncService::Ok({{"status", "success"}})}, kFileError, "error",
       "response not read"},
      // An answer of 100 MB is not read.
      {"an answer over its limit", {200, QByteArray(100 * 1024 * 1024, ' ')},
       "-999;Internal error.\r\nThe cloud sync interface could not be reached: The answer is larger than 16 MB",
       "error", "response not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sync.SetReply(FakeSyncService::kCheckPath, c.reply);
    const RResult r = Check();
    EXPECT_EQ(r.Reply, c.text);
    EXPECT_EQ(r.Record.SyncInfo.Status, c.status);
    EXPECT_EQ(r.Record.SyncInfo.Response, c.response);
  }
  const auto calls = Sync.CallsOf(FakeSyncService::kCheckPath);
  ASSERT_FALSE(calls.isEmpty());
  EXPECT_EQ(calls[0].Body, R"({"warehouse_sync_id":"WH-1","guid":"G-9"})");
  EXPECT_EQ(calls[0].Headers.value("content-type"), "application/json");
  EXPECT_EQ(calls[0].Headers.value("authorization"), Basic());
}

TEST_F(CloudSyncRestTest, TheJobPollNamesThisTerminalAndTakesTheRecordIdAndJobs) {
  const QString db = Home.Path("files/STORE.FDB");
  testsupport::CopyTemplateStoreDatabase(db);
  {
    TFDConnection c("rest-setup");
    c.Database = db;
    c.Open();
    TFDTransaction tran(c);
    tran.StartTransaction();
    ExecSql(c.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-7'");
    ExecSql(c.Db(), "delete from YTERMINALS");
    ExecSql(c.Db(), "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_MACHINEID, YT_GUID, YT_IP) values "
                    "(20, 'FRONT-TILL', 'M-20', 'G-20', '10.0.0.20')");
    tran.Commit();
  }
  const auto poll = [&] {
    auto session = Session(tcCallBackCheck_V2);
    session->fThreadType.SubmitRequest.pDisplay_Name = "FRONT-TILL";
    session->fThreadType.Database.Path = db;
    return Run(*session);
  };
  Sync.SetReply(FakeSyncService::kCallbackPath,
                {200, FakeSyncService::Ok({{"record_id", 4711}, {"message", "(download;1;2;products full;;;)(backup;3;4;;;;)"}})});
  RResult r = poll();
  EXPECT_EQ(r.Reply, "");
  EXPECT_EQ(r.Record.SubmitRequest.pRequestRef, "4711");
  ASSERT_EQ(r.Record.SubmitRequest.pCallback.size(), 2);
  EXPECT_EQ(r.Record.SubmitRequest.pCallback[0].Param1, "products full");
  EXPECT_EQ(r.Record.SubmitRequest.pCallback[1].Name, "backup");
  const auto calls = Sync.CallsOf(FakeSyncService::kCallbackPath);
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Body,
            R"x({"input":"(WHID:WH-7;YT_PCNAME:FRONT-TILL;YT_MACHINEID:M-20;YT_GUID:G-20;YT_IP:10.0.0.20;)"})x");
  EXPECT_EQ(calls[0].Headers.value("authorization"), Basic());

  Sync.SetReply(FakeSyncService::kCallbackPath, {403, FakeSyncService::Failed("Terminal not registered")});
  r = poll();
  EXPECT_EQ(r.Reply, "Terminal not registered");
  EXPECT_EQ(r.Record.SyncInfo.Status, "error");
  EXPECT_EQ(r.Record.SyncInfo.Response, "Terminal not registered");
  EXPECT_TRUE(r.Record.SubmitRequest.pCallback.isEmpty());
}

TEST_F(CloudSyncRestTest, AnotherAuthorityOrAPlainAddressIsRefusedAndNothingIsSent) {
  Sync.SetReply(FakeSyncService::kCheckPath, {200, FakeSyncService::Ok({{"status", "success"}, {"status_response", ""}})});
  testsupport::TestCertificates other;
  WriteSettings(other.CaFile(), Sync.BaseUrl());
  RResult r = Check();
  EXPECT_TRUE(r.Reply.startsWith("-999;")) << r.Reply.toStdString();
  WriteSettings(Certificates.CaFile(), QString(Sync.BaseUrl()).replace("https://", "http://"));
  r = Check();
  EXPECT_TRUE(r.Reply.startsWith("-999;")) << r.Reply.toStdString();
  EXPECT_TRUE(Sync.CallsOf(FakeSyncService::kCheckPath).isEmpty());
}

}  // namespace
