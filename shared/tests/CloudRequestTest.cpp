// The cloud request thread against a fake cloud service on 127.0.0.1 over TLS with the test authority: the
// reachability check, the account check, the by-name requests and their tables, the coded failures, and
// the callback on the UI thread with callers that go away while a request runs.
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/SilentPort.h"
#include "shared/InstallationSecrets.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using testsupport::FakeServerMethodPeer;

// The fake requires this pair and Session() uses it by default; a test that wants a refusal passes
// another key.
const QString kUser = QStringLiteral("ann@example.com");
const QString kKey = QStringLiteral("k-1234");
const QString kWelcome = QStringLiteral("-101;Welcome Ann");
// The reply when no connection to the server comes about, whether the port is closed or does not
// answer in time.
const QString kUnreachable = QStringLiteral("-301;Please check your internet connection. Unable to reach the server.");
// Expected for a wrong key, and also for a server whose certificate the configured authority did
// not issue.
const QString kRefused = QStringLiteral("-201;Unable to authenticate User");
// The start of the reply for a failure without a code of its own. The detail follows, so tests
// match the start and then look for a part of the detail.
const QString kInternal = QStringLiteral("-999;Internal error.\r\n");

// Data providers the fake service publishes beside its server methods.
const QList<TServerMethodInfo>& Providers() {
  // Built once and returned by reference. The fake gets this list to know the methods, and
  // SentByName uses it to name their arguments, so the parameter order here is the order expected
  // in a call.
  static const QList<TServerMethodInfo> providers = {
      {"dsProviderTypes", {{"pCountry", TParamKind::Text}}, TParamKind::Table},
      {"dsProviderList", {{"pCountry", TParamKind::Text}, {"pTypeID", TParamKind::Integer}}, TParamKind::Table},
  };
  return providers;
}

// Appends the objects one by one, so a single row still gives an array that holds one object.
QJsonArray Rows(std::initializer_list<QJsonObject> rows) {
  QJsonArray a;
  for (const auto& r : rows) a.append(r);
  return a;
}

// What a finished request left for its callback.
struct RResult {
  // Keeps a callback that never ran apart from one that brought an empty reply, which is a valid
  // outcome, for instance when the client list fails.
  bool Called = false;
  bool OnUiThread = false;
  QString Reply;
  // Read from the session when the callback runs, whereas Connected is asked of the thread.
  bool SignedIn = false;
  bool Connected = false;
  QString UserKey;
  // The thread's copy of the request record. Values the request fills in appear here and not in
  // the session's fThreadType.
  RDataRequest Record;
  ServerTable Sets[4];
};

using testsupport::ClosedPort;
using testsupport::SilentPort;

// Fixture for requests that run on their own thread and report through a callback. Start launches
// one and returns a result that is filled in later, Run also waits for the end, and the threads
// started are tracked so that none outlives the fake server or the home folder.
class CloudRequestTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    // The account password goes out scrambled with the store's own key.
    MakeInstallationSecrets();
    UseAuthority(Certificates.CaFile());
    Peer = testsupport::FakeCloudPeer(Certificates, Providers());
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {kWelcome});
  }
  void UseAuthority(const QString& caFile) {
    // Rewrites the settings with another authority file. A test that wants a different authority
    // has to call it before it starts its request.
    Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=211\ncafile=" + caFile + "\n");
  }

  std::unique_ptr<TManageConnection> Session(TConnection_Type type, const QString& key = kKey) {
    auto session = std::make_unique<TManageConnection>("10004", "3.4.84.0");
    session->set_UserAndPass(kUser, key);
    session->setServerConnection_IP("localhost");
    // Takes the port of the fake as it is now, so a fake that is replaced must be in place before
    // the session is made.
    session->setServerConnection_Port(Peer->Port());
    session->fThreadType.RQType = type;
    return session;
  }

  // Starts the session's request; the result fills in when its callback has run.
  std::shared_ptr<RResult> Start(TManageConnection& session, QPointer<TLoadThread>* keep = nullptr) {
    // Shared between the caller and the callback, because Start returns before the callback has
    // run and either side may let go of it first.
    auto result = std::make_shared<RResult>();
    QPointer<TLoadThread> thread;
    // The callback holds the session by reference and is also tied to it as the caller object, so
    // the session must live until the request has ended. Tests that free a session early call
    // makeServerConnection themselves.
    session.makeServerConnection(thread, &session, [result, &session](TLoadThread* t) {
      result->Called = true;
      result->OnUiThread = QThread::currentThread() == qApp->thread();
      // The values are copied out here because the thread frees itself after the callback, and
      // nothing of it may be read later.
      result->Reply = t->fServerResponse;
      result->SignedIn = session.IsSignedIn();
      result->Connected = t->AuthConnectionMade();
      result->UserKey = t->fUserKey;
      result->Record = t->fThreadType;
      result->Sets[0] = t->fClientDataSet1;
      result->Sets[1] = t->fClientDataSet2;
      result->Sets[2] = t->fClientDataSet3;
      result->Sets[3] = t->fClientDataSet4;
    });
    if (keep) *keep = thread;
    // Registered so that WaitForThreads and TearDown know of it. A test that starts a thread
    // without Start has to add it itself.
    Threads << thread;
    return result;
  }
  RResult Run(TManageConnection& session) {
    const auto result = Start(session);
    // An EXPECT and not an ASSERT, since GoogleTest's ASSERT macros return without a value and
    // this function has a result to give back.
    EXPECT_TRUE(WaitForThreads()) << "the request did not end";
    EXPECT_TRUE(result->Called);
    return *result;
  }
  // Every thread started has ended and freed itself.
  bool WaitForThreads() {
    // Waits by running the event loop. The callbacks are delivered on the UI thread, which is this
    // one, so a plain blocking wait would keep them from running. A pointer turns null when its
    // thread object is gone; after 60 seconds the wait gives up and returns false.
    return QTest::qWaitFor([this] {
      for (const auto& t : Threads)
        if (t) return false;
      return true;
    }, 60000);
  }
  // Also covers a test that ended early on a failed ASSERT: its threads must be gone before the
  // members they use are destroyed.
  void TearDown() override { WaitForThreads(); }

  // The parameters a call sent, by name.
  static QJsonObject SentByName(const FakeServerMethodPeer::Call& call) {
    // Looks the method up among the client's server methods and the published providers, then
    // pairs names with values. For dsProviderList the sent values "ZA" and 5 become pCountry and
    // pTypeID. A method in neither list gives an empty object.
    QList<TServerMethodInfo> methods = ServerProxyU::TServerMethods1Client::Methods() + Providers();
    QJsonObject sent;
    for (const auto& m : methods) {
      if (m.Name != call.Method) continue;
      int i = 0;
      for (const auto& p : m.Params)
        if (p.Sent()) sent.insert(p.Name, call.Sent.at(i++));
    }
    return sent;
  }

  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeServerMethodPeer> Peer;
  // Guarded pointers, since the threads delete themselves; an entry reads as null once its thread
  // is gone.
  QList<QPointer<TLoadThread>> Threads;
};

TEST_F(CloudRequestTest, AClosedPortIsNotReachableForEveryServerMethodType) {
  const quint16 port = ClosedPort();
  // The sessions are kept here until the threads have ended, because their callbacks refer to
  // them. A growing vector moves the pointers and not the sessions, so those references stay
  // valid.
  std::vector<std::unique_ptr<TManageConnection>> sessions;
  std::vector<std::shared_ptr<RResult>> results;
  // All at once: one thread per request.
  for (int type = 0; type < kConnectionTypeCount; ++type) {
    sessions.push_back(Session(TConnection_Type(type)));
    sessions.back()->setServerConnection_IP("127.0.0.1");
    sessions.back()->setServerConnection_Port(port);
    results.push_back(Start(*sessions.back()));
  }
  // The results are filled in by callbacks, so they may be read only after the wait; a time-out
  // ends the test here.
  ASSERT_TRUE(WaitForThreads());
  for (int type = 0; type < kConnectionTypeCount; ++type) {
    SCOPED_TRACE(type);
    const RResult& r = *results[type];
    ASSERT_TRUE(r.Called);
    EXPECT_FALSE(r.SignedIn);
    EXPECT_FALSE(r.Connected);
    if (type == tc_Ofline) {
      // The offline import needs no server: without a package it refuses the missing file's type.
      EXPECT_EQ(r.Reply, "-427;Vosk file type not correct");
    } else if (type == tcWH_Data_Upload_V2 || type == tcSyncResponse_V2 || type == tcCallBackCheck_V2) {
      // These never ask the server methods: they go to the sync interface, whose address is not set here.
      EXPECT_TRUE(r.Reply.startsWith(kInternal)) << r.Reply.toStdString();
      // The detail names the setting that is absent, which tells this failure apart from other
      // replies with the same code.
      EXPECT_TRUE(r.Reply.contains("sync_url")) << r.Reply.toStdString();
    } else {
      EXPECT_EQ(r.Reply, kUnreachable);
    }
  }
  // The fake runs on another port all the while, so a request that ignored the session's port
  // would show up here.
  EXPECT_TRUE(Peer->Calls().isEmpty());
}

TEST_F(CloudRequestTest, AServerThatNeverAnswersIsGivenUpAfterTheReachabilityTimeOut) {
  SilentPort silent;
  // Makes sure first that the port really stays silent. If it accepted a connection, the time
  // measured below would say nothing about the reachability time-out.
  ASSERT_FALSE(silent.Answers()) << "the port's queue could not be filled";
  auto session = Session(tcSync_SayHello);
  session->setServerConnection_IP("127.0.0.1");
  session->setServerConnection_Port(silent.Port());
  QElapsedTimer clock;
  clock.start();
  const RResult r = Run(*session);
  const qint64 waited = clock.elapsed();
  EXPECT_EQ(r.Reply, kUnreachable);
  EXPECT_FALSE(r.SignedIn);
  // The half second of slack allows for timers that fire a little early. The upper limit of three
  // time-outs leaves room for a slow machine but would still show a wait that is repeated several
  // times.
  EXPECT_GE(waited, TLoadThread::kReachTimeoutMs - 500) << "it waits for the time-out";
  EXPECT_LT(waited, 3 * TLoadThread::kReachTimeoutMs) << "and no longer than about that";
}

TEST_F(CloudRequestTest, SayHelloChecksTheAccountWithThePasswordScrambled) {
  {
    // The refused attempt goes first on the same fake, so that the single AuthMessage call counted
    // below must be the accepted one.
    auto session = Session(tcSync_SayHello, "wrong-key");
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, kRefused);
    EXPECT_FALSE(r.SignedIn);
    EXPECT_FALSE(r.Connected);
  }
  auto session = Session(tcSync_SayHello);
  const RResult r = Run(*session);
  EXPECT_EQ(r.Reply, kWelcome);
  EXPECT_TRUE(r.SignedIn);
  EXPECT_TRUE(r.Connected);
  EXPECT_TRUE(r.OnUiThread);
  const auto calls = Peer->CallsOf("AuthMessage");
  ASSERT_EQ(calls.size(), 1) << "the refused call never reached the method";
  EXPECT_EQ(calls[0].User, kUser);
  EXPECT_NE(calls[0].Password, kKey) << "the key never goes in the clear";
  // Unscrambling with the store's key must give the original back; a password that merely differs
  // from the clear text would not prove that the right one was sent.
  EXPECT_EQ(UnscrambleText(calls[0].Password, GeneralScrambleKey()), kKey);
  // The thread hands back the key scrambled for the sign-in completion, which stores it.
  EXPECT_NE(r.UserKey, kKey);
  EXPECT_EQ(UnscrambleText(r.UserKey, GeneralScrambleKey()), kKey);
}

TEST_F(CloudRequestTest, AnotherAuthoritysCertificateIsRefusedBeforeAnythingIsSent) {
  testsupport::TestCertificates other;
  // Replaces the authority that SetUp wrote, while the fake keeps its certificate from the first
  // one. The port still accepts connections, so the reply is the refusal and not the unreachable
  // text.
  UseAuthority(other.CaFile());
  auto session = Session(tcWarehouseList);
  const RResult r = Run(*session);
  EXPECT_EQ(r.Reply, kRefused);
  EXPECT_FALSE(r.SignedIn);
  EXPECT_TRUE(Peer->Calls().isEmpty());
}

TEST_F(CloudRequestTest, ByNameRequestsSendTheirParametersByNameAndHandBackTheTables) {
  // The second row's name contains a comma and quotation marks, so a table that was passed on as
  // unescaped text would come out different.
  const QJsonArray rows = Rows({{{"WH_NAME", "Main Store"}, {"WH_SYNCID", "WH-1"}},
                                {{"WH_NAME", "Branch, \"North\""}, {"WH_SYNCID", "WH-2"}}});
  const struct {
    TConnection_Type type;
    std::function<void(RDataRequest&)> fill;
    QString method;
    // Compared by name, with parameters the fill does not set included, such as pInStockOnly as
    // false. The booking number is entered as the text " 77 " and must arrive as the integer 77,
    // without its blanks.
    QJsonObject sent;
    QString out;  // the method's out message
    // For the warehouse list, the booking detail and the client list the method's own message
    // becomes the reply. The other types drop it, and the welcome from the opening step remains.
    QString reply;
  } cases[] = {
      {tcUserBookings, {}, "GetUserBookingRequest", {}, "bookings", kWelcome},
      {tcBookingHistroy, {}, "GetUserBookingHistory", {}, "history", kWelcome},
      {tcMyProviderInvoiceDetails, {}, "MyProviderDetails", {}, "details", kWelcome},
      {tcWarehouseList, {}, "GetWarehouseList", {}, "2 warehouses", "2 warehouses"},
      {tcUserBookingDetail, [](RDataRequest& r) { r.DataSets.ParamStrID1 = " 77 "; }, "GetRequestInfo",
       {{"pRequestID", 77}}, "request 77", "request 77"},
      {tcClientList,
       [](RDataRequest& r) {
         r.DataSets.ParamIntID1 = 2;
         r.DataSets.ParamStrID1 = "0821234567";
         r.DataSets.ParamIntID2 = 9;
       },
       "ClientList", {{"pSearchIndex", 2}, {"pSearchValue", "0821234567"}, {"pProviderID", 9}}, "3 clients", "3 clients"},
      {tcSMSHistory, [](RDataRequest& r) { r.Provider.PVID = 9; }, "ProviderSMSHistory", {{"pProviderID", 9}}, "sms",
       kWelcome},
      {tcProductSearch,
       [](RDataRequest& r) {
         // The search text and the item code travel in the display name and transaction number
         // fields of the record.
         r.SubmitRequest.pDisplay_Name = "Rooibos";
         r.SubmitRequest.pTran_Number = "600123";
         r.Provider.PVID = 9;
       },
       "ItemSearch",
       {{"pSearcByName", "Rooibos"}, {"pSearchByItemCode", "600123"}, {"pInStockOnly", false}, {"pProviderID", 9}},
       "items", kWelcome},
      {tcProductSearch_WH,
       [](RDataRequest& r) {
         r.SubmitRequest.pDisplay_Name = "Rooibos";
         r.SubmitRequest.pTran_Number = "600123";
         r.SubmitRequest.pFrom_WH = "WH-2";
         r.Provider.PVID = 9;
       },
       "ItemSearch_V2",
       {{"pSearcByName", "Rooibos"}, {"pSearchByItemCode", "600123"}, {"pWH_SyncID", "WH-2"}, {"pInStockOnly", false},
        {"pProviderID", 9}},
       "items", kWelcome},
      {tcClientTransactions,
       [](RDataRequest& r) {
         // The client's identifier is sent as pClientGUID, while pClientName goes out empty
         // because no field set here feeds it.
         r.SubmitRequest.pClient_ID = "{G-1}";
         r.SubmitRequest.pCell = "0821234567";
         r.SubmitRequest.pEmail = "thandi@example.com";
         r.SubmitRequest.pFrom_WH = "WH-2";
         r.Provider.PVID = 9;
       },
       "ClientTransactions",
       {{"pClientGUID", "{G-1}"}, {"pClientName", ""}, {"pClientCell", "0821234567"}, {"pClientEmail", "thandi@example.com"},
        {"pProviderID", 9}, {"pWHID", "WH-2"}},
       "transactions", kWelcome},
      {tcBranchList, [](RDataRequest& r) { r.SubmitRequest.pSendType = "admin"; }, "MyLinkedBranches_V2",
       {{"pAccessLevel", "admin"}}, "branches", kWelcome},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    // The scripted answer has the out message first and the table second. Each case uses a
    // different method, so one fake can serve them all and still count one call per method.
    Peer->Reply(c.method, {c.out, rows});
    auto session = Session(c.type);
    if (c.fill) c.fill(session->fThreadType);
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, c.reply);
    EXPECT_TRUE(r.SignedIn);
    EXPECT_EQ(r.Sets[0], ServerMethodWire::ToTable(rows));
    const auto calls = Peer->CallsOf(c.method);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(SentByName(calls[0]), c.sent);
    EXPECT_EQ(calls[0].User, kUser);
  }
  // The fake is shared, so the opening calls add up: eleven cases, eleven calls of AuthMessage.
  EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), qsizetype(std::size(cases))) << "each after the opening step";
}

TEST_F(CloudRequestTest, AuthUserTakesTheProviderIdAndAsksAgain) {
  Peer->Reply("ProviderDetails", {"ok", Rows({{{"PROVIDER_ID", 512}, {"NAME", "Corner Shop"}}})});
  auto session = Session(tcAuthUser);
  const RResult r = Run(*session);
  EXPECT_EQ(r.Reply, kWelcome);
  // The identifier is read from the PROVIDER_ID column of the table that ProviderDetails returns,
  // and the table itself is handed back as the first set.
  EXPECT_EQ(r.Record.Provider.PVID, 512);
  EXPECT_EQ(r.Sets[0].Value(0, "NAME").toString(), "Corner Shop");
  EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), 2);
  EXPECT_EQ(session->fThreadType.Provider.PVID, -1) << "the session's record is the caller's, not the thread's";
}

TEST_F(CloudRequestTest, PublishedProvidersAreCalledByTheirNames) {
  const QJsonArray types = Rows({{{"TYPE", "Salon"}}});
  const QJsonArray list = Rows({{{"NAME", "Hair by Ann"}}});
  const QJsonArray history = Rows({{{"AMOUNT", "12.50"}}});
  Peer->Reply("dsProviderTypes", {types});
  Peer->Reply("dsProviderList", {list});
  Peer->Reply("ProviderDetails", {"ok", Rows({{{"PROVIDER_ID", 9}}})});
  Peer->Reply("ProviderTransHistory", {"ok", history});
  {
    // The record names the provider to call and its parameters, so the request type alone does not
    // decide which server method runs.
    auto session = Session(tcProviderType);
    session->fThreadType.DataSets.pProviderName1 = "dsProviderTypes";
    session->fThreadType.DataSets.pParams1 = {{"pCountry", TParamKind::Text, "ZA"}};
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, kWelcome);
    EXPECT_EQ(r.Sets[0], ServerMethodWire::ToTable(types));
    EXPECT_EQ(Peer->CallsOf("dsProviderTypes").last().Sent, QJsonArray({"ZA"}));
  }
  {
    auto session = Session(tcProviderList);
    session->fThreadType.DataSets.pProviderName1 = "dsProviderList";
    session->fThreadType.DataSets.pParams1 = {{"pCountry", TParamKind::Text, "ZA"}};
    // This named integer is added after the parameters in pParams1, so the call sends "ZA" and
    // then 5.
    session->fThreadType.DataSets.ParamIntName1 = "pTypeID";
    session->fThreadType.DataSets.ParamIntID1 = 5;
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, kWelcome);
    EXPECT_EQ(r.Sets[0], ServerMethodWire::ToTable(list));
    EXPECT_EQ(Peer->CallsOf("dsProviderList").last().Sent, QJsonArray({"ZA", 5}));
  }
  {
    auto session = Session(tcProviderDetails);
    // One request fills four tables: the details from ProviderDetails, two from providers named in
    // the record, and the history. The parameters belong to the provider of the same number,
    // pParams2 to pProviderName2 and so on.
    RClientDatasets& ds = session->fThreadType.DataSets;
    ds.pProviderName2 = "dsProviderTypes";
    ds.pParams2 = {{"pCountry", TParamKind::Text, "NA"}};
    ds.pProviderName3 = "dsProviderList";
    ds.pParams3 = {{"pCountry", TParamKind::Text, "BW"}, {"pTypeID", TParamKind::Integer, 3}};
    // Not one of the published names: with it set, the fourth table comes from
    // ProviderTransHistory, called with the record's provider number.
    ds.pProviderName4 = "history";
    session->fThreadType.Provider.PVID = 9;
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, kWelcome);
    EXPECT_EQ(r.Sets[0].Value(0, "PROVIDER_ID").toInt(), 9);
    EXPECT_EQ(r.Sets[1], ServerMethodWire::ToTable(types));
    EXPECT_EQ(r.Sets[2], ServerMethodWire::ToTable(list));
    EXPECT_EQ(r.Sets[3], ServerMethodWire::ToTable(history));
    // The first block already called this provider with "ZA", so the last recorded call is the one
    // to look at.
    EXPECT_EQ(Peer->CallsOf("dsProviderTypes").last().Sent, QJsonArray({"NA"}));
    EXPECT_EQ(Peer->CallsOf("dsProviderList").last().Sent, QJsonArray({"BW", 3}));
    EXPECT_EQ(SentByName(Peer->CallsOf("ProviderTransHistory").last()), QJsonObject({{"pProviderID", 9}}));
  }
}

// The searches answer "No data" and keep the user signed in, the client list gives an empty reply
// because its message never arrived, and the other failing methods give the -999 reply with the
// cause and leave the user signed out.
TEST_F(CloudRequestTest, FailedRequestsSayWhatWentWrong) {
  const struct {
    const char* why;
    TConnection_Type type;
    // Empty when no server method is made to fail, because the cause lies in the key, the record
    // or a missing setting.
    QString failing;  // the server method that fails
    QString key;
    std::function<void(RDataRequest&)> fill;
    QString reply;  // exact, or the start of a "-999" reply
    QString detail;  // in a "-999" reply
    bool signedIn;
    // Shows how far the request got. A refused key gives 0, because the fake does not count a
    // refused call; 1 means that the failure came in or after the opening step.
    int openings;  // AuthMessage calls
  } cases[] = {
      {"item search fails", tcProductSearch, "ItemSearch", kKey, {}, "No data", {}, true, 1},
      {"warehouse item search fails", tcProductSearch_WH, "ItemSearch_V2", kKey, {}, "No data", {}, true, 1},
      {"client transactions fail", tcClientTransactions, "ClientTransactions", kKey, {}, "No data", {}, true, 1},
      {"client list fails: its message", tcClientList, "ClientList", kKey, {}, "", {}, true, 1},
      {"warehouse list fails", tcWarehouseList, "GetWarehouseList", kKey, {}, kInternal, "index corrupt", false, 1},
      {"branch list fails", tcBranchList, "MyLinkedBranches_V2", kKey, {}, kInternal, "index corrupt", false, 1},
      {"booking detail without a number", tcUserBookingDetail, {}, kKey,
       [](RDataRequest& r) { r.DataSets.ParamStrID1 = "abc"; }, kInternal, "'abc' is not a valid integer value", false, 1},
      {"opening step fails", tcSync_SayHello, "AuthMessage", kKey, {}, kInternal, "index corrupt", false, 1},
      {"item search refused", tcProductSearch, {}, "wrong-key", {}, kRefused, {}, false, 0},
      {"client list refused", tcClientList, {}, "wrong-key", {}, kRefused, {}, false, 0},
      {"account creation fails", tcRegUser, "CreateNewAccount_V2", kKey, {}, kInternal, "index corrupt", false, 0},
      {"a transaction list fails after the opening step", tcSendTransactionList, "WarehouseTransactionList", kKey, {},
       kInternal, "index corrupt", false, 1},
      {"the job poll fails", tcCallBackCheck_App, "ServerCallBack", kKey, {}, kInternal, "index corrupt", false, 0},
      {"totals without the store after the opening step", tcTerminalTotals, {}, kKey, {}, kInternal,
       "need the store database", false, 1},
      {"a check-in without the store", tcTerminalCheckIn, {}, kKey, {}, kInternal, "needs the store database",
       false, 0},
      {"a sync REST request without the sync address", tcWH_Data_Upload_V2, {}, kKey, {}, kInternal, "sync_url",
       false, 0},
      {"the offline import without a package", tc_Ofline, {}, kKey, {}, "-427;Vosk file type not correct", {}, false, 0},
      {"a type the program does not use", tcNotUsed17, {}, kKey, {}, kInternal, "is not used", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A new fake per case, since the openings are counted from zero and a failure scripted for one
    // case, AuthMessage above all, must not reach the next.
    Peer = testsupport::FakeCloudPeer(Certificates, Providers());
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {kWelcome});
    if (!c.failing.isEmpty()) Peer->SetScript(c.failing, {.Error = "index corrupt"});
    auto session = Session(c.type, c.key);
    if (c.fill) c.fill(session->fThreadType);
    const RResult r = Run(*session);
    // The -999 replies are matched by their start and one telling part. The others are compared
    // whole, so nothing may be added to them.
    if (c.reply == kInternal) {
      EXPECT_TRUE(r.Reply.startsWith(kInternal)) << r.Reply.toStdString();
      EXPECT_TRUE(r.Reply.contains(c.detail)) << r.Reply.toStdString();
    } else {
      EXPECT_EQ(r.Reply, c.reply);
    }
    EXPECT_EQ(r.SignedIn, c.signedIn);
    EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), c.openings);
  }
}

TEST_F(CloudRequestTest, TheRequestsOwnStoreConnectionOpensWhenTheRecordNamesADatabase) {
  const QString db = Home.Path("files/STORE.FDB");
  testsupport::CopyTemplateStoreDatabase(db);
  {
    // The greeting has no use for the store, so the unchanged welcome shows that opening the
    // connection does not disturb the request.
    auto session = Session(tcSync_SayHello);
    session->fThreadType.Database.Path = db;
    EXPECT_EQ(Run(*session).Reply, kWelcome);
  }
  auto session = Session(tcSync_SayHello);
  // The path is opened because the record names it, even for a request that reads nothing from it,
  // so a missing file fails the request and leaves the user signed out.
  session->fThreadType.Database.Path = Home.Path("files/MISSING.FDB");
  const RResult r = Run(*session);
  EXPECT_TRUE(r.Reply.startsWith(kInternal)) << r.Reply.toStdString();
  EXPECT_FALSE(r.SignedIn);
}

TEST_F(CloudRequestTest, TheCallbackRunsOnTheUiThreadAndThenTheThreadFreesItself) {
  // The delay keeps the request in flight while the lines below look at the thread and change the
  // session's record.
  Peer->SetScript("AuthMessage", {.Reply = QJsonArray{kWelcome}, .DelayMs = 200});
  auto session = Session(tcSync_SayHello);
  QPointer<TLoadThread> thread;
  bool running = false;
  const auto result = Start(*session, &thread);
  ASSERT_TRUE(thread);
  // Read before the event loop runs again and checked after the wait, when the thread object is
  // already gone.
  running = thread->isRunning();
  // The session's record may be refilled while the request runs: the thread has its own copy.
  session->fThreadType.RQType = tcWarehouseList;
  ASSERT_TRUE(WaitForThreads());
  EXPECT_TRUE(running);
  EXPECT_TRUE(result->Called);
  EXPECT_TRUE(result->OnUiThread);
  EXPECT_EQ(result->Record.RQType, tcSync_SayHello);
  EXPECT_EQ(result->Reply, kWelcome);
  EXPECT_TRUE(thread.isNull());
  // Had the thread read the changed type from the session, it would have asked for the warehouse
  // list.
  EXPECT_TRUE(Peer->CallsOf("GetWarehouseList").isEmpty());
}

TEST_F(CloudRequestTest, FreeingTheCallerOrTheSessionMidRequestBreaksNothing) {
  // Long enough for the caller and the session to be freed while both requests are still waiting
  // for their answers.
  Peer->SetScript("AuthMessage", {.Reply = QJsonArray{kWelcome}, .DelayMs = 300});
  bool called = false;
  // The caller goes: its callback goes with it.
  auto session = Session(tcSync_SayHello);
  auto caller = std::make_unique<QObject>();
  QPointer<TLoadThread> first;
  // Started directly and not through Start, whose callback refers to the session and ties itself
  // to it; here the caller has to be a separate object that can be freed alone.
  session->makeServerConnection(first, caller.get(), [&called](TLoadThread*) { called = true; });
  Threads << first;
  caller.reset();
  // The session goes: the thread still ends and sets its flag safely.
  auto other = Session(tcSync_SayHello);
  QPointer<TLoadThread> second;
  // No caller object is given, so it is the session's end alone that must keep this callback from
  // running.
  other->makeServerConnection(second, nullptr, [&called](TLoadThread*) { called = true; });
  Threads << second;
  other.reset();
  // Both callbacks refer to the local flag, so the threads must have ended before it is read and
  // before the test returns.
  ASSERT_TRUE(WaitForThreads());
  EXPECT_FALSE(called);
  EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), 2) << "both requests ran to their end";
  // The first session outlived its caller: the sign-in is still recorded in it although the
  // callback was dropped.
  EXPECT_TRUE(session->IsSignedIn());
}

}  // namespace
