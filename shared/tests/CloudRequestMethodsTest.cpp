// The request thread's own request methods against a fake cloud service on 127.0.0.1 over TLS with the test
// authority: what each request type sends, in the server method's order, what it hands back in its reply and
// record, the codes it adds itself, the download with its import, and the job poll with its identity.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Csv.h"
#include "shared/CloudJobList.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"
#include "shared/ServerProxyU.h"
#include "shared/tests/RequestRun.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

namespace {

using testsupport::FakeServerMethodPeer;
namespace W = ServerMethodWire;

// The same pair goes to the fake's RequireAccount and to the session in Session(), and the two
// must agree. A session given another key is answered with the -201 refusal instead of its
// method's reply.
const QString kUser = QStringLiteral("ann@example.com");
const QString kKey = QStringLiteral("k-1234");
// Scripted as the answer of AuthMessage. A request whose own method brings back no reply text ends
// with this one, which is why the quote case expects it as its reply.
const QString kWelcome = QStringLiteral("-101;Welcome Ann");
// Only the start of such a reply; detail text may follow it, so it is compared with startsWith and
// not for equality.
const QString kInternal = QStringLiteral("-999;Internal error.\r\n");

// Takes the amount as decimal text, so that 120.50 does not pass through a binary floating-point
// number on its way into the record or the expected arguments.
platform::Currency Money(const char* text) { return platform::Currency::FromString(QString::fromLatin1(text)); }

using RResult = synctest::RRequestRun;

// Fixture for running one request at a time against the fake. A test scripts the fake's answer
// with Peer->Reply, builds a session for the request type, fills fThreadType with the fields that
// request reads, and calls Run. It then compares the reply, the returned record and the calls the
// fake recorded. The derived fixtures add a real store database on top.
class CloudRequestMethodsTest : public testsupport::ProgramFolderTest {
protected:
  // The secrets come first because the account password is scrambled with a key from them. The
  // fake must have its account and its AuthMessage answer before a session connects, since many
  // request types call that method before their own.
  void SetUp() override {
    MakeInstallationSecrets();
    // The cafile entry is what makes the fake's certificate acceptable. The port written here is
    // not the fake's; Session() gives the session the real one.
    Home.WriteFile("files/settings.ini", "[server]\nip=localhost\nport=211\ncafile=" + Certificates.CaFile() + "\n");
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {kWelcome});
  }

  // Builds a session but does not start it, so the caller can still fill fThreadType. It reads
  // Peer->Port() at once, so a test that replaces Peer must do that before it calls this.
  std::unique_ptr<TManageConnection> Session(TConnection_Type type) {
    // Both values can reach the wire: the version is the third argument of SyncWithWarehouse_V2,
    // and the number ends the arguments of UpdateWHTransactionStatus although that case's fill
    // does not set it.
    auto session = std::make_unique<TManageConnection>("10004", "3.4.84.0");
    session->set_UserAndPass(kUser, kKey);
    session->setServerConnection_IP("localhost");
    session->setServerConnection_Port(Peer->Port());
    session->fThreadType.RQType = type;
    // The files a request names are the test's; the session must not remove them.
    session->fFileCleanup = false;
    return session;
  }

  RResult Run(TManageConnection& session) { return synctest::RunRequest(session); }

  // Writes below the test's home folder and returns the full name, because the request records
  // name files by path and the request reads the bytes from there itself.
  QString File(const QString& name, const QByteArray& bytes) {
    Home.WriteBytes(name, bytes);
    return Home.Path(name);
  }

  // Points the configuration folder into the test's home for as long as the fixture lives. Home
  // belongs to the base class, so it already exists when this initialiser runs.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  // Declared before Peer, which is built from it: members are destroyed in reverse order, so the
  // fake goes before its certificates.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeServerMethodPeer> Peer;
};

// One table row per request type. The expected arguments are a positional array, so a swapped,
// missing or additional argument makes the comparison fail.
TEST_F(CloudRequestMethodsTest, EachRequestSendsItsFieldsInTheServerMethodsOrder) {
  const QString invoice = File("out/INV-12.pdf", "%PDF invoice");
  const QString upload = File("out/items.zip", "PK items");
  const QString smsFile = File("out/list.csv", "0821234567");
  // An empty fill leaves the record at its defaults, an empty sent list skips the argument
  // comparison, and an empty check skips the look at the record. The method name serves both to
  // script the answer and to find the recorded call.
  const struct {
    const char* why;
    TConnection_Type type;
    std::function<void(RDataRequest&)> fill;
    QString method;
    QJsonArray sent;
    QJsonArray answer;  // the fake's outs and result
    QString reply;
    std::function<void(const RResult&)> check;
  } cases[] = {
      {"quote information", tcGetQuote, [](RDataRequest& r) { r.DataSets.ParamIntID1 = 77; }, "GetProviderQuoteInfo",
       {77}, {"Quotes within a day", true}, kWelcome,
       [](const RResult& r) { EXPECT_EQ(r.QuoteInfo, "Quotes within a day"); }},
      {"booking", tcSubmitRequest,
       [](RDataRequest& r) {
         // The numbers 5, 9, 2, 3, 4 and 1 differ from each other, so two integer fields sent in
         // each other's place show up in the comparison.
         RSubmitRequest& sr = r.SubmitRequest;
         sr.pRequestID = 5;
         sr.pProvider_ID = 9;
         sr.pDateTypeID = 2;
         sr.pSDate = "2026-03-01";
         sr.pSTime = "10:30";
         sr.pBookingType = 3;
         sr.pArea = 4;
         sr.pDisplay_Name = "Thandi";
         sr.pCell = "0821234567";
         sr.pEmail = "thandi@example.com";
         sr.pMessage = "Haircut";
         sr.pAddress = "1 Main Rd";
         sr.pStatusID = 1;
       },
       "SubmitBookingRequest",
       {5, 9, 2, "2026-03-01", "10:30", 3, 4, "Thandi", "0821234567", "thandi@example.com", "Haircut", "1 Main Rd", 1},
       {"-101;Booked"}, "-101;Booked", {}},
      {"new account", tcRegUser,
       [](RDataRequest& r) {
         // The sync type travels as the first argument of the account call. The link list stays
         // one argument, a nested array, and is not spread over several.
         r.SyncInfo.syncType = "quelto";
         r.RegUser.pUserName = "ann";
         r.RegUser.pPassword = "s3cret";
         r.RegUser.pPrimaryCell = "0821234567";
         r.RegUser.pPrimaryEmail = "ann@example.com";
         r.RegUser.pLinkList = {"shop-1", "shop-2"};
       },
       "CreateNewAccount_V2", {"quelto", "ann", "s3cret", "0821234567", "ann@example.com", QJsonArray{"shop-1", "shop-2"}},
       {"-101;Created"}, "-101;Created", {}},
      {"activation mail", tcRegActivate, [](RDataRequest& r) { r.RegUser.pUserName = "ann"; }, "resendActivation",
       {1, "ann"}, {"-101;Sent"}, "-101;Sent", {}},
      {"one-time password", tcRegActivate,
       [](RDataRequest& r) {
         r.RegUser.pUserName = "ann";
         // Without this value type the same method is called with 1 as its first argument, as in
         // the case before; with it the first argument becomes 2.
         r.RegUser.pValueType = tmOTPRequest;
       },
       "resendActivation", {2, "ann"}, {"-101;Sent"}, "-101;Sent", {}},
      {"invoice e-mail", tcSendEmailToServer,
       [&](RDataRequest& r) {
         RinvoiceSubmit& inv = r.InvoiceSubmit;
         // The path tells the request which bytes to stream, while fileName is the name the server
         // is given. The two are independent fields.
         inv.fileToUpload1 = invoice;
         inv.fileName = "INV-12.pdf";
         inv.ClientEmail = "thandi@example.com";
         inv.ClientSMS = "0821234567";
         inv.ClientName = "Thandi";
         inv.SendSMS = false;
         inv.SendEmail = true;
         inv.CopyMeIn = false;
         inv.Message_Email = "Thank you";
         // Amounts are expected in the currency form of the wire helper, not as plain JSON
         // numbers, so a change of their encoding fails here too.
         inv.InvoiceAmount = Money("120.50");
         inv.AmountDue = Money("20.25");
         inv.ClientSystemID = "C-7";
         inv.InvoiceID = "INV-12";
         inv.pMessage = "note";
         inv.ProviderEmail = "shop@example.com";
         inv.InvoiceDate = "01032026";
         inv.ProviderName = "Corner Shop";
         r.Provider.PVID = 9;
       },
       "sendInvoiceNotification",
       {"INV-12.pdf", W::Stream(QByteArray("%PDF invoice")), "thandi@example.com", "0821234567", "Thandi", false, true,
        false, "Thank you", W::Currency(Money("120.50")), W::Currency(Money("20.25")), "C-7", "INV-12", "note",
        "shop@example.com", "01032026", "Corner Shop", 9},
       {W::LongInteger(12), "-101;Mailed"}, "-101;Mailed", {}},
      {"invoice stored short", tcSendEmailToServer,
       [&](RDataRequest& r) {
         // The first out value is the size the server says it stored. The file "%PDF invoice" has
         // 12 bytes, so the answer 12 in the case before lets the server's reply through, while 11
         // here replaces "-101;Mailed" with the -428 code.
         r.InvoiceSubmit.fileToUpload1 = invoice;
         r.InvoiceSubmit.fileName = "INV-12.pdf";
       },
       "sendInvoiceNotification", {}, {W::LongInteger(11), "-101;Mailed"}, "-428;Server file not uploaded", {}},
      {"cloud invoice", tcCreateInvoice,
       [](RDataRequest& r) {
         // The leading true among the expected arguments is not set by this fill, and the client's
         // name, address and description follow in the method's order.
         RinvoiceSubmit& inv = r.InvoiceSubmit;
         inv.QueltoProviderID = 9;
         inv.ProviderCell = "0821234567";
         inv.ClientEmail = "thandi@example.com";
         inv.ClientName = "Thandi";
         inv.ClientAddress = "1 Main Rd";
         inv.ClientInvDescription = "Repairs";
         inv.InvoiceDate = "01032026";
         inv.InvoiceAmount = Money("99.99");
       },
       "CreateInvoice",
       {true, 9, "0821234567", "thandi@example.com", "Thandi", "1 Main Rd", "Repairs", "01032026",
        W::Currency(Money("99.99"))},
       {"-101;Invoiced"}, "-101;Invoiced", {}},
      {"provider profile", tcInsertUpdateProvider,
       [](RDataRequest& r) {
         // The expected "14", "ZAR" and "yes" come from no field set here. The terms are sent
         // after the licence and registration numbers although they are assigned before them. The
         // integer the server returns, 512, is handed back in ID_Out.
         RproviderDetails& p = r.Provider;
         p.PVID = 9;
         p.PVType = 2;
         p.Name = "Corner Shop";
         p.Email = "shop@example.com";
         p.Cell = "0821234567";
         p.Web = "shop.example.com";
         p.Address = "1 Main Rd";
         p.Inv_Message = "Thanks";
         p.QuoteInfo = "Quotes";
         p.Area = 3;
         p.AreaOther = "Other";
         p.VatNumber = "4000";
         p.TandC = "Terms";
         p.Lic_License = "L-1";
         p.CompReg = "R-1";
         p.InvPay_Now = true;
         p.ShowAccBal = false;
       },
       "CreateUpdateProvider",
       {9, 2, "Corner Shop", "shop@example.com", "0821234567", "shop.example.com", "1 Main Rd", "Thanks", "Quotes", 3,
        "Other", "4000", "14", "ZAR", "yes", "L-1", "R-1", "Terms", true, false},
       {512, "-101;Saved"}, "-101;Saved", [](const RResult& r) { EXPECT_EQ(r.Record.Provider.ID_Out, 512); }},
      {"data-set upload", tcWH_DataUpload,
       [&](RDataRequest& r) {
         r.Purchase.QueltoProduct = "10004";
         r.SyncInfo.syncID = "WH-1";
         r.SyncInfo.syncType = "items sold";
         // The record holds the full path, but the server is sent just the last part, "items.zip",
         // with the file's bytes as the final argument. The first out value goes to Status; the
         // second goes to Response and is also the reply.
         r.SyncInfo.file_Name = upload;
         r.SyncInfo.syncGUID = "{G-1}";
         r.SyncInfo.syncData = "data";
       },
       "SyncWithWarehouse_V2",
       {"WH-1", "10004", "3.4.84.0", "items sold", "items.zip", "{G-1}", "data", W::Stream(QByteArray("PK items"))},
       {"queued", "job 5"}, "job 5",
       [](const RResult& r) {
         EXPECT_EQ(r.Record.SyncInfo.Status, "queued");
         EXPECT_EQ(r.Record.SyncInfo.Response, "job 5");
       }},
      {"transaction state", tcUpdateWHTranStatus,
       [](RDataRequest& r) {
         // The method takes the unique ID first, then state, header and type, which is not the
         // order of these assignments. Of the two out values, the text becomes the reply.
         r.SubmitRequest.pTranStatus = "received";
         r.SubmitRequest.pInvHeader = "H-1";
         r.SubmitRequest.pTranType = "transfer";
         r.SubmitRequest.pUniqueID = "{U-1}";
       },
       "UpdateWHTransactionStatus", {"{U-1}", "received", "H-1", "transfer", "10004"}, {true, "-101;Updated"},
       "-101;Updated", {}},
      {"sync job state", tcSync_Response,
       [](RDataRequest& r) {
         r.SyncInfo.syncID = "WH-1";
         r.SyncInfo.syncGUID = "{G-1}";
         // Status and Response start with old text so that the check proves the answer overwrites
         // them. The third out value is the reply, and it is empty here.
         r.SyncInfo.Status = "stale";
         r.SyncInfo.Response = "stale";
       },
       "Check_SyncJob_Status", {"WH-1", "{G-1}"}, {"success", "3 lines", ""}, "",
       [](const RResult& r) {
         EXPECT_EQ(r.Record.SyncInfo.Status, "success");
         EXPECT_EQ(r.Record.SyncInfo.Response, "3 lines");
       }},
      {"sync job cancel", tcSyncCancel,
       [](RDataRequest& r) {
         // The three out values are the job's state, its text and the reply, in that order, as
         // with the state query.
         r.SyncInfo.syncID = "WH-1";
         r.SyncInfo.syncGUID = "{G-1}";
       },
       "Cancel_SyncJob", {"WH-1", "{G-1}"}, {"CANCELLED", "by user", "-101;Cancelled"}, "-101;Cancelled",
       [](const RResult& r) { EXPECT_EQ(r.Record.SyncInfo.Status, "CANCELLED"); }},
      {"SMS with a list", tcSendBulkSMS,
       [&](RDataRequest& r) {
         // Unlike the data-set upload, this request sends the path exactly as the record holds it,
         // and the file's bytes after it.
         r.SubmitRequest.pFile1 = smsFile;
         r.SubmitRequest.pTranType = "bulkSMS";
         r.SubmitRequest.pCell = "0821234567";
         r.SubmitRequest.pMessage = "Sale on";
         r.Provider.PVID = 9;
       },
       "sendSMS", {smsFile, W::Stream(QByteArray("0821234567")), "bulkSMS", "0821234567", "Sale on", 9}, {"-101;Sent"},
       "-101;Sent", {}},
      {"single SMS", tcSendSMS,
       [](RDataRequest& r) {
         // With no file named, an empty name and an empty stream are still sent, so the remaining
         // arguments keep their positions. An unnamed list is therefore no error, while a named
         // one that is missing is.
         r.SubmitRequest.pTranType = "singleSMS";
         r.SubmitRequest.pCell = "0821234567";
         r.SubmitRequest.pMessage = "Hello";
         r.Provider.PVID = 9;
       },
       "sendSMS", {"", W::Stream(QByteArray()), "singleSMS", "0821234567", "Hello", 9}, {"-101;Sent"}, "-101;Sent", {}},
      {"notification without attachments", tcGeneralNotification,
       [](RDataRequest& r) {
         // Attachments that are not named keep their places as empty texts and empty streams. The
         // call has fifteen arguments either way, the last four being the streams.
         RSubmitRequest& sr = r.SubmitRequest;
         sr.pAddress = "pos_cashup";
         sr.pTranType = "Cashup";
         sr.pMessage = "See attached";
         sr.pEmail = "boss@example.com";
         sr.pProvider_ID = 9;
         sr.pUniqueID = "WH-1";
       },
       "SendNotifications",
       {"pos_cashup", "Cashup", "See attached", "boss@example.com", "", 9, "WH-1", "", "", "", "", W::Stream(QByteArray()),
        W::Stream(QByteArray()), W::Stream(QByteArray()), W::Stream(QByteArray())},
       {"-101;Sent"}, "-101;Sent", {}},
      {"linked user", tcLinkedUsers,
       [](RDataRequest& r) {
         r.Provider.PVID = 9;
         r.Provider.Email = "sam@example.com";
         r.Provider.Cell = "0831234567";
       },
       "CreateUpdateProviderUsers", {9, "sam@example.com", "0831234567"}, {"-101;Linked"}, "-101;Linked", {}},
      {"unlinked user", tcLinkedUsersDisable,
       [](RDataRequest& r) {
         r.Provider.PVID = 9;
         r.Provider.UserID = 14;
         r.Provider.Email = "sam@example.com";
       },
       "RemoveProviderUsers", {9, 14, "sam@example.com"}, {"-101;Removed"}, "-101;Removed", {}},
      {"cloud client", tcClientAddUpdate,
       [](RDataRequest& r) {
         // The empty fifth argument is a value this fill leaves unset. The server's first out
         // value comes back in pUniqueID, which is how the caller learns the client's identifier.
         r.Provider.PVID = 9;
         r.SubmitRequest.pFrom_WH = "WH-1";
         r.SubmitRequest.pDisplay_Name = "Thandi";
         r.SubmitRequest.pAddress = "1 Main Rd";
       },
       "UpdateAddClient", {9, "WH-1", "Thandi", "1 Main Rd", ""}, {"{CLIENT-1}", "-101;Saved"}, "-101;Saved",
       [](const RResult& r) { EXPECT_EQ(r.Record.SubmitRequest.pUniqueID, "{CLIENT-1}"); }},
      {"one-time password mail", tcSendOTP,
       [](RDataRequest& r) {
         // This request takes its address and text from the invoice part of the record. The
         // leading 3 and the empty third argument are not set here.
         r.InvoiceSubmit.ClientEmail = "ann@example.com";
         r.InvoiceSubmit.Message_Email = "Your code";
       },
       "sendOTPAuth", {3, "ann@example.com", "", "Your code"}, {"-101;Sent"}, "-101;Sent", {}},
      {"tablet job poll", tcCallBackCheck_App,
       [](RDataRequest& r) {
         // This poll runs without a store: the warehouse and the name come from the record, and
         // the machine, GUID and address parts of the identity are not set by the fill.
         // TwoRegisteredTerminalsEachIdentifyAsThemselves covers the poll that reads them from the
         // database.
         r.SubmitRequest.pFrom_WH = "WH-1";
         r.SubmitRequest.pDisplay_Name = "Tablet 1";
       },
       "ServerCallBack",
       {"(WHID:WH-1;YT_PCNAME:Tablet 1;YT_MACHINEID:Android;YT_GUID:10303891;YT_IP:127.0.0.1;)"},
       {"(backup;1.3.2026;7.3.2026;a;b;c;)", "REF-9"}, "",
       [](const RResult& r) {
         EXPECT_EQ(r.Record.SubmitRequest.pRequestRef, "REF-9");
         // The job text is split at the semicolons: the name, two values, then the parameters. In
         // "(backup;1.3.2026;7.3.2026;a;b;c;)" the sixth part, "c", is therefore Param3. The size
         // is asserted first because the next lines index the list.
         ASSERT_EQ(r.Record.SubmitRequest.pCallback.size(), 1);
         EXPECT_EQ(r.Record.SubmitRequest.pCallback[0].Name, "backup");
         EXPECT_EQ(r.Record.SubmitRequest.pCallback[0].Param3, "c");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // A fresh fake for each case keeps the counts below per case. Several cases call the same
    // method, such as sendSMS, and with one shared fake the second would find two calls. The
    // session is built afterwards because the new fake has its own port.
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->RequireAccount(kUser, kKey);
    Peer->Reply("AuthMessage", {kWelcome});
    Peer->Reply(c.method, c.answer);
    auto session = Session(c.type);
    if (c.fill) c.fill(session->fThreadType);
    const RResult r = Run(*session);
    EXPECT_EQ(r.Reply, c.reply);
    const auto calls = Peer->CallsOf(c.method);
    // Stops the test before calls[0] is read from an empty list; the cases after a failing one are
    // then not run.
    ASSERT_EQ(calls.size(), 1);
    if (!c.sent.isEmpty()) {
      EXPECT_EQ(calls[0].Sent, c.sent);
    }
    // The production code's own table decides which types ask AuthMessage first, and the recorded
    // calls must agree with it in both directions: one call, or none.
    EXPECT_EQ(Peer->CallsOf("AuthMessage").size(), TLoadThread::HasOpeningStep(c.type) ? 1 : 0);
    if (c.check) c.check(r);
  }
}

// The 27 payment values are nine pairs of amount and reference, 18 in all, followed by nine
// identifiers. They sit in the middle of a call of 50 arguments: 17 before them and 6 after.
TEST_F(CloudRequestMethodsTest, ATransactionListSendsItsTwentySevenPaymentFieldsInOrder) {
  Peer->Reply("WarehouseTransactionList", {4711, "-101;Stored"});
  auto session = Session(tcSendTransactionList);
  RDataRequest& r = session->fThreadType;
  RSubmitRequest& sr = r.SubmitRequest;
  r.Purchase.QueltoProduct = "10004";
  // The rows to send become the first argument, one nested array with an object per row.
  r.DataSets.dsToSend1 = QVariantList{QVariantMap{{"ITEM", "Apple"}, {"QTY", 2}}};
  sr.pProvider_ID = 9;
  sr.pWH_ID = 3;
  sr.pTran_Number = "T-1";
  sr.pRequestRef = "R-1";
  sr.pEditCounter = 2;
  sr.pTranType = "invoice";
  sr.pCell = "0821234567";
  sr.pEmail = "thandi@example.com";
  sr.pTranStatus = "new";
  sr.pInvHeader = "H-1";
  sr.pUniqueID = "{U-1}";
  sr.pClient_ID = "C-7";
  // The half day is there so that a date-time cut to whole days would not match.
  sr.pImport_Date = 46000.5;
  sr.pFrom_WH = "WH-1";
  sr.pTo_WH = "WH-2";
  sr.pOrderNumber = "PO-5";
  sr.pUpdateDate = true;
  sr.pSendInvoice = true;
  sr.pSendType = "email";
  sr.pServerVatCalc = false;
  RInvPayment& p = sr.pPayment;
  // Every amount and reference its own value, so that a swap shows.
  platform::Currency* amounts[] = {&p.pCASH, &p.pCREDITCARD, &p.pCHEQUE, &p.pVOUCHER, &p.pACCOUNT,
                                   &p.pBANKTRANSFER, &p.pSNAPSCAN, &p.pZAPPER, &p.pROOMCHARGE};
  // Runs parallel to the amounts above and the identifiers below: the same index must mean the
  // same kind of payment in all three arrays, or the expected list would pair the wrong values.
  QString* refs[] = {&p.pCASH_REF, &p.pCREDITCARD_REF, &p.pCHEQUE_REF, &p.pVOUCHER_REF, &p.pACCOUNT_REF,
                     &p.pBANKTRANSFER_REF, &p.pSNAPSCAN_REF, &p.pZAPPER_REF, &p.pROOMCHARGE_REF};
  QString* ids[] = {&p.pCASH_ID, &p.pCREDITCARD_ID, &p.pCHEQUE_ID, &p.pVOUCHER_ID, &p.pACCOUNT_ID,
                    &p.pBANKTRANSFER_ID, &p.pSNAPSCAN_ID, &p.pZAPPER_ID, &p.pROOMCHARGE_ID};
  QJsonArray payment;
  // Fills the record and the expected list together: index 0 gives the amount 1 and "ref1", index
  // 8 the amount 9 and "ref9". Amount and reference alternate in the call.
  for (int i = 0; i < 9; ++i) {
    *amounts[i] = platform::Currency(i + 1);
    *refs[i] = QStringLiteral("ref%1").arg(i + 1);
    payment << W::Currency(platform::Currency(i + 1)) << QStringLiteral("ref%1").arg(i + 1);
  }
  // A loop of its own, because the identifiers follow after the last pair and are not interleaved
  // with the amounts.
  for (int i = 0; i < 9; ++i) {
    *ids[i] = QStringLiteral("id%1").arg(i + 1);
    payment << QStringLiteral("id%1").arg(i + 1);
  }
  // Checks the expected list itself before the request runs, so a slip in the loops is not
  // mistaken for a wrong call.
  ASSERT_EQ(payment.size(), 27);
  const RResult result = Run(*session);
  EXPECT_EQ(result.Reply, "-101;Stored");
  // The integer the server returns ahead of its message is handed back in the record, not in the
  // reply.
  EXPECT_EQ(result.Record.DataSets.ID_Out1, 4711);
  const auto calls = Peer->CallsOf("WarehouseTransactionList");
  ASSERT_EQ(calls.size(), 1);
  QJsonArray expected{QJsonArray{QJsonObject{{"ITEM", "Apple"}, {"QTY", 2}}},
                      9, 3, "T-1", "R-1", 2, "invoice", "0821234567", "thandi@example.com", "new", "H-1", "{U-1}", "C-7",
                      "10004", W::DateTime(46000.5), "WH-1", "WH-2"};
  // Appended value by value: appending the payment array as a whole would nest it as a single
  // argument.
  for (const QJsonValue& v : payment) expected << v;
  expected << "" << "PO-5" << true << true << "email" << false;
  EXPECT_EQ(calls[0].Sent, expected);
}

TEST_F(CloudRequestMethodsTest, AccountRequestsSendTheRightValues) {
  // The user name is asked by cell and by e-mail; the e-mail's answer is the reply.
  Peer->SetScript("requestUserName", {.Answer = [](const QJsonArray& sent) {
                    // The answer repeats the argument it was given, so the reply shows which of
                    // the two calls it came from.
                    return QJsonArray{"-101;name for " + sent[0].toString()};
                  }});
  {
    // With both a cell number and an e-mail address the method is called twice, cell first, and
    // the second answer replaces the first.
    auto session = Session(tcUserNameRequest);
    session->fThreadType.RegUser.pPrimaryCell = "0821234567";
    session->fThreadType.RegUser.pPrimaryEmail = "ann@example.com";
    EXPECT_EQ(Run(*session).Reply, "-101;name for ann@example.com");
    const auto calls = Peer->CallsOf("requestUserName");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].Sent, QJsonArray{"0821234567"});
    EXPECT_EQ(calls[1].Sent, QJsonArray{"ann@example.com"});
  }
  {
    auto session = Session(tcUserNameRequest);
    session->fThreadType.RegUser.pPrimaryCell = "0821234567";
    EXPECT_EQ(Run(*session).Reply, "-101;name for 0821234567");
    // The fake is shared by both blocks, so this count includes the two earlier calls: with a cell
    // number alone just one is added.
    EXPECT_EQ(Peer->CallsOf("requestUserName").size(), 3);
  }
  // A password reset never sends the password or the one-time password in the clear.
  Peer->Reply("ResetPassword", {"-101;Reset"});
  auto session = Session(tcResetPassword);
  session->fThreadType.RegUser.pPassword = "n3w-pass";
  session->fThreadType.RegUser.pOTP = "483920";
  EXPECT_EQ(Run(*session).Reply, "-101;Reset");
  const auto calls = Peer->CallsOf("ResetPassword");
  ASSERT_EQ(calls.size(), 1);
  // The password is the first argument and the one-time password the second. Being different from
  // the clear text is not enough, so both are also unscrambled and must give the original values
  // back.
  const QString password = calls[0].Sent[0].toString(), otp = calls[0].Sent[1].toString();
  EXPECT_NE(password, "n3w-pass");
  EXPECT_NE(otp, "483920");
  EXPECT_EQ(UnscrambleText(password, GeneralScrambleKey()), "n3w-pass");
  EXPECT_EQ(UnscrambleText(otp, GeneralScrambleKey()), "483920");
}

// The file is looked at before the server method is called, so the code comes from the request
// itself and the fake records no call of that method.
TEST_F(CloudRequestMethodsTest, FilesThatCannotBeSentGiveTheirCodesAndSendNothing) {
  // The second row leaves the record untouched: for an invoice a file is required, whereas an SMS
  // or a notification fails only over a file that is named but cannot be found.
  const struct {
    const char* why;
    TConnection_Type type;
    std::function<void(RDataRequest&)> fill;
    QString method;
    QString reply;
  } cases[] = {
      {"a missing invoice file", tcSendEmailToServer,
       [this](RDataRequest& r) { r.InvoiceSubmit.fileToUpload1 = Home.Path("out/none.pdf"); }, "sendInvoiceNotification",
       "-423;Server file name error"},
      {"no invoice file named", tcSendEmailToServer, {}, "sendInvoiceNotification", "-423;Server file name error"},
      {"a missing SMS list", tcSendSMS, [this](RDataRequest& r) { r.SubmitRequest.pFile1 = Home.Path("out/none.csv"); },
       "sendSMS", "-423;Server file name error"},
      {"a missing attachment", tcGeneralNotification,
       [this](RDataRequest& r) { r.SubmitRequest.pFile2 = Home.Path("out/none.xls"); }, "SendNotifications",
       "-423;Notification sent error"},
      {"a missing upload", tcWH_DataUpload, [this](RDataRequest& r) { r.SyncInfo.file_Name = Home.Path("out/none.zip"); },
       "SyncWithWarehouse_V2", "-423;Server file name error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto session = Session(c.type);
    if (c.fill) c.fill(session->fThreadType);
    EXPECT_EQ(Run(*session).Reply, c.reply);
    EXPECT_TRUE(Peer->CallsOf(c.method).isEmpty());
  }
  // A server that fails the call gets the same codes; one that refuses the account still says so.
  Peer->SetScript("sendSMS", {.Error = "disk full"});
  // Here no file is named, so the request does reach the server and fails there. The reply is
  // compared exactly, so the server's "disk full" must not appear in it.
  auto session = Session(tcSendSMS);
  EXPECT_EQ(Run(*session).Reply, "-423;Server file name error");
  Peer->SetScript("SendNotifications", {.Error = "disk full"});
  session = Session(tcGeneralNotification);
  EXPECT_EQ(Run(*session).Reply, "-423;Notification sent error");
  session = Session(tcGeneralNotification);
  // The failing script for SendNotifications is still in place, yet the refusal is what gets
  // reported: the account is judged before the method runs, and its code is not replaced by -423.
  session->set_UserAndPass(kUser, "wrong-key");
  EXPECT_EQ(Run(*session).Reply, "-201;Unable to authenticate User");
}

// The download of a data set: the fake exports a package, which is stored and, unless the request is
// offline, imported into a real store at once.
class CloudDownloadTest : public CloudRequestMethodsTest {
protected:
  // The base SetUp must run first, as it prepares the settings and the fake. The tmp folder has to
  // exist before a download, which writes its package there.
  void SetUp() override {
    CloudRequestMethodsTest::SetUp();
    DbPath = Home.Path("files/STORE.FDB");
    testsupport::CopyTemplateStoreDatabase(DbPath);
    QDir().mkpath(Home.Path("tmp"));
  }
  // A product line the import procedure takes: name, unit, VAT included, cost and retail price.
  static QByteArray ProductCsv(const QString& name) {
    // The 45 fields start empty and are addressed by position from zero, so f[6] is the seventh
    // column, the cost. The import procedure depends on these positions.
    QStringList f(45);
    f[0] = name;
    f[2] = "unit";
    f[5] = "yes";
    f[6] = "5.00";
    f[7] = "10.00";
    // The header line is not counted as a record: a package made here is reported as "Number of
    // records processed 1".
    return ("c0,c1,c2,c3\r\n" + platform::CsvLine(f) + "\r\n").toUtf8();
  }
  // The announced size is separate from the package so that a test can make the two disagree. A
  // non-empty reply plays the server's own message. The answer's order is stream, size, reply.
  RResult Download(const QByteArray& package, qint64 announced, const QString& status = {},
                   const QString& reply = {}) {
    Peer->Reply("Export_CSV_Data", {W::Stream(package), W::LongInteger(announced), reply});
    auto session = Session(tcWH_Data_Import);
    RDataRequest& r = session->fThreadType;
    r.Purchase.QueltoProduct = "10004";
    r.SyncInfo.syncType = "products full";
    r.SyncInfo.syncID = "WH-1";
    r.SyncInfo.syncGUID = "{G-1}";
    // For a download this is the target the package is written to, not a file to send as in the
    // upload.
    r.SyncInfo.file_Name = Package();
    // The value "offline" makes the request keep the package and skip the import; left empty, the
    // import follows at once.
    r.SyncInfo.Status = status;
    r.Database.Path = DbPath;
    // The import runs this procedure in the database named on the line before, so both must be set
    // for a download that is not offline.
    r.Database.Insert_Proc = "P_INSERTPRODUCT";
    return Run(*session);
  }
  QString Package() const { return Home.Path("tmp/download.csv"); }
  // Hidden files are listed too, so that a leftover under a dot name is also seen. Package() must
  // stay in this folder for the checks to mean anything.
  QStringList Left() const { return QDir(Home.Path("tmp")).entryList(QDir::Files | QDir::Hidden); }
  // Counts through a connection and a transaction of its own, so it sees what the request has
  // committed and not what it merely wrote.
  int Products(const QString& name) {
    TFDConnection check("download-check");
    check.Database = DbPath;
    check.Open();
    TFDTransaction tran(check);
    tran.StartTransaction();
    QSqlQuery q = ExecSql(check.Db(), "select count(*) from PRODUCT where PRODUCTNAME = ?", {name});
    // The value -1 keeps a query that gives no row apart from a true count of 0, which several
    // tests expect. The query is finished before the commit so that it holds no open cursor.
    const int n = q.next() ? q.value(0).toInt() : -1;
    q.finish();
    tran.Commit();
    return n;
  }
  QString DbPath;
};

TEST_F(CloudDownloadTest, ADownloadedPackageIsImportedAtOnceAndRepliesTheSummary) {
  const QByteArray package = ProductCsv("Downloaded Apple");
  // The announced size equals the real one, which is the condition for the package to be accepted
  // and imported.
  const RResult r = Download(package, package.size());
  EXPECT_EQ(r.Reply, "Number of records processed 1\r\n Number of lines not imported 0");
  EXPECT_EQ(Products("Downloaded Apple"), 1);
  // The record returns the path of the stored package as well, so the callback can find the file.
  EXPECT_EQ(r.Record.SyncInfo.file_Name_CSV, Package());
  const auto calls = Peer->CallsOf("Export_CSV_Data");
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].Sent, QJsonArray({"products full", "WH-1", "{G-1}", "10004"}));
  // This type goes straight to its method without the opening step, so no welcome text could stand
  // in for the reply.
  EXPECT_TRUE(Peer->CallsOf("AuthMessage").isEmpty());
}

TEST_F(CloudDownloadTest, AnOfflineDownloadIsKeptAndNotImported) {
  const QByteArray package = ProductCsv("Offline Pear");
  const RResult r = Download(package, package.size(), "offline");
  // Nothing was imported, so there is no summary to report, and the empty reply is the successful
  // outcome here.
  EXPECT_EQ(r.Reply, "");
  EXPECT_EQ(Products("Offline Pear"), 0);
  QFile kept(Package());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), package);
  // The exact list shows that the package is the only file left, with no partial or temporary one
  // beside it.
  EXPECT_EQ(Left(), QStringList{"download.csv"});
}

TEST_F(CloudDownloadTest, AFailedDownloadLeavesNoPackage) {
  const QByteArray package = ProductCsv("Short Plum");
  const struct {
    const char* why;
    QByteArray bytes;
    // The size must match exactly. Three bytes too few, one byte too many and an announced 0 with
    // bytes arriving all give -427. In the last row the sizes agree, but the server's own reply
    // takes precedence and is passed on unchanged.
    qint64 announced;
    QString serverReply;
    QString reply;
  } cases[] = {
      {"announced as empty", package, 0, {}, "-427;File could not be downloaded"},
      {"shorter than announced", package.left(package.size() - 3), package.size(), {}, "-427;File could not be downloaded"},
      {"longer than announced", package, package.size() - 1, {}, "-427;File could not be downloaded"},
      {"the server's own reply", package, package.size(), "-423;No export for this warehouse",
       "-423;No export for this warehouse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const RResult r = Download(c.bytes, c.announced, {}, c.serverReply);
    EXPECT_EQ(r.Reply, c.reply);
    // Checked in every round, so a file left behind is reported under the case that left it and
    // not under a later one.
    EXPECT_TRUE(Left().isEmpty()) << Left().join(", ").toStdString();
    EXPECT_EQ(Products("Short Plum"), 0);
  }
}

// The terminal poll names this terminal from the store's own rows.
class CloudJobPollTest : public CloudDownloadTest {
protected:
  void SetUp() override {
    CloudDownloadTest::SetUp();
    TFDConnection db("poll-setup");
    db.Database = DbPath;
    db.Open();
    TFDTransaction tran(db);
    tran.StartTransaction();
    ExecSql(db.Db(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-7'");
    // Clears whatever terminals the template holds, so the fallback can only pick one of the two
    // rows below.
    ExecSql(db.Db(), "delete from YTERMINALS");
    // Terminal 20 is inserted before terminal 10 on purpose: a fallback that took the first row
    // stored would choose this one, while the expected choice is the lowest YT_ID.
    ExecSql(db.Db(), "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_MACHINEID, YT_GUID, YT_IP) values "
                     "(20, 'FRONT-TILL', 'M-20', 'G-20', '10.0.0.20')");
    ExecSql(db.Db(), "insert into YTERMINALS (YT_ID, YT_PCNAME, YT_MACHINEID, YT_GUID, YT_IP) values "
                     "(10, 'BACK-OFFICE', 'M-10', 'G-10', '10.0.0.10')");
    // The poll opens its own connection to this file, so the rows must be committed before it
    // runs.
    tran.Commit();
  }
  RResult Poll(const QString& terminal) {
    auto session = Session(tcCallBack_Check);
    session->fThreadType.SubmitRequest.pDisplay_Name = terminal;
    // A marker that must not turn up in the identity: for this type the warehouse is
    // WAREHOUSE_SYNC_ID from the store, here "WH-7", unlike the tablet poll, which sends this
    // field.
    session->fThreadType.SubmitRequest.pFrom_WH = "not used";
    session->fThreadType.Database.Path = DbPath;
    return Run(*session);
  }
};

TEST_F(CloudJobPollTest, TwoRegisteredTerminalsEachIdentifyAsThemselves) {
  // Two jobs in one answer, with empty parameters in both. The empty parts must keep their places,
  // so that "products full", the fourth part, is read as Param1 and the second job is still
  // recognised.
  Peer->Reply("ServerCallBack", {"(download;1;2;products full;;;)(backup;3;4;;;;)", "REF-1"});
  const struct {
    QString terminal;
    QString identity;
  } cases[] = {
      {"front-till", "(WHID:WH-7;YT_PCNAME:front-till;YT_MACHINEID:M-20;YT_GUID:G-20;YT_IP:10.0.0.20;)"},
      {"BACK-OFFICE", "(WHID:WH-7;YT_PCNAME:BACK-OFFICE;YT_MACHINEID:M-10;YT_GUID:G-10;YT_IP:10.0.0.10;)"},
      // A name no row carries: the first registered terminal, whatever order the database keeps.
      {"NEW-TILL", "(WHID:WH-7;YT_PCNAME:NEW-TILL;YT_MACHINEID:M-10;YT_GUID:G-10;YT_IP:10.0.0.10;)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.terminal.toStdString());
    // The name "front-till" finds the row 'FRONT-TILL', so case does not matter in the match, but
    // the identity carries the name as the caller spelled it.
    const RResult r = Poll(c.terminal);
    EXPECT_EQ(r.Reply, "");
    // The fake keeps the calls of the earlier rounds, so the last one is the call of this case.
    EXPECT_EQ(Peer->CallsOf("ServerCallBack").last().Sent, QJsonArray{c.identity});
    EXPECT_EQ(r.Record.SubmitRequest.pRequestRef, "REF-1");
    ASSERT_EQ(r.Record.SubmitRequest.pCallback.size(), 2);
    EXPECT_EQ(r.Record.SubmitRequest.pCallback[0].Param1, "products full");
    EXPECT_EQ(r.Record.SubmitRequest.pCallback[1].Name, "backup");
  }
  // Without its store the poll cannot say who asks.
  auto session = Session(tcCallBack_Check);
  const RResult r = Run(*session);
  EXPECT_TRUE(r.Reply.startsWith(kInternal)) << r.Reply.toStdString();
}

}  // namespace
