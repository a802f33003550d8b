// PAY with the Zambian link on, on a real store against the fake ZRA service: an accepted sale carries its
// receipt on the slip and a complete record; a refused connection completes it offline with its document
// queued, and the queue sends that same document once when the link is back; a sale whose receipt was
// recorded but whose completion did not finish is completed by the next PAY without a second report.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpServer>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/FiscalSale.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FakeZraService.h"

using testsupport::FakeZraService;

namespace {

// Runs the event loop on the test's own thread until done() holds or ms milliseconds have passed.
// Replies and timers are delivered through that loop, so a plain sleep here would hold back the
// very thing waited for.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so a condition that became true in the last round before the
  // limit still counts.
  return done();
}

// The tests follow these values into two places: rcptNo becomes FIRS_InvNo and TRS_UID_2, rcptSign
// becomes FIRS_UID and TRS_UID_3, and qrCodeUrl becomes FIRS_QRCODE and TRS_QR_CODE. Changing one
// here means changing the expected texts below.
const QJsonObject kReceipt{{"rcptNo", 88},
                           {"intrlData", "INTRL-88"},
                           {"rcptSign", "SIGN-88"},
                           {"vsdcRcptPbctDate", "20260314090510"},
                           {"sdcId", "SDC0010"},
                           {"mrcNo", "MRC01"},
                           {"qrCodeUrl", "https://portal.test/qr?88"}};

class ZRASalePayTest : public tendertest::CompletionTest {
protected:
  // The base fixture is set up first and torn down last, so the link's settings and the queue's
  // sender are only touched while it stands.
  void SetUp() override {
    CompletionTest::SetUp();
    MainForm->ZAR_Active = true;
    MainForm->ZAR_Auth.HostAdd = Service.HostAdd();
    MainForm->ZAR_Auth.TPIN = "1002623668";
    MainForm->ZAR_Auth.Branch = "000";
    MainForm->ZAR_Auth.SDC_ID = "SDC0010";
    MainForm->Per_Vat = 16;
    // A sale completed offline has no receipt address, so its slip shows this portal address as
    // the QR code instead.
    Home.WriteFile("files/settings.ini", "[ZRA]\nportal=https://portal.test/\n");
    InstallZRAQueueSender();
  }
  // The queue instance and the completion hooks are static and outlive the test. A hook may hold a
  // reference to a test's local variable, so it must be gone before the next test runs.
  void TearDown() override {
    TFiscalQueue::Instance().RemoveSenders();
    tender::TCompletionHooks::Reset();
    CompletionTest::TearDown();
  }
  // Two apples paid in cash; waits until the report has ended.
  tender::TTenderModel& Pay() {
    tender::TTenderModel& m = PayCash("50");
    // Ends in one of two ways: the sale completed, or a report reached the service and PAY is
    // enabled again because the completion failed. Sent() > 0 keeps an enabled button from ending
    // the wait before the report has gone out. With an unreachable service Sent() stays 0 and only
    // OK_Done ends it.
    WaitFor([&] { return m.OK_Done || (Sent() > 0 && m.PayEnabled); });
    return m;
  }
  // Counts from the start of the test and never goes back, so direct sends by PAY and sends by the
  // queue add up.
  int Sent() const { return int(Service.RequestsTo("/trnsSales/saveSales").size()); }
  // Gives one text per record in TRS_ID order: status, receipt number, signature, QR code and
  // total. Null columns come out empty, so an offline record reads "offline|||Ofline|0.00".
  QStringList Record(int otid) {
    QSqlQuery q = ExecSql(Sql(),
                          "select TRS_STATUS, TRS_UID_2, TRS_UID_3, TRS_QR_CODE, TRS_TOTAL from TRANSENT "
                          "where TRS_OPENTABLEID = ? and TRS_TYPE = 'ZAR_ZAMBIA' order by TRS_ID",
                          {otid});
    QStringList rows;
    while (q.next())
      rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString() + "|" +
                  q.value(3).toString() + "|" + platform::Currency::FromVariant(q.value(4)).Format(2);
    return rows;
  }
  // Counts rows of every authority, kind and state, so 0 means an accepted row was deleted and not
  // just marked.
  int Queued() { return Count("select count(*) from FISCALQUEUE"); }
  // Shared by the local and the through-server test. An ASSERT that fails leaves only this method,
  // so a caller that adds steps after it must check for failure itself.
  void AcceptedSale() {
    Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
    tender::TTenderModel& m = Pay();
    ASSERT_TRUE(m.OK_Done);
    const int id = Cash->opentable_ID_Var;
    EXPECT_EQ(Sent(), 1);
    const QJsonObject sent = Service.RequestsTo("/trnsSales/saveSales").first().Json();
    EXPECT_EQ(sent.value("cisInvcNo").toString(), QString::number(id));
    EXPECT_EQ(sent.value("itemList").toArray().size(), 1);
    EXPECT_EQ(Cash->gSlipInfo.FIRS_InvNo, "88");
    EXPECT_EQ(Cash->gSlipInfo.FIRS_UID, "SIGN-88");
    EXPECT_EQ(Cash->gSlipInfo.FIRS_SID, "SDC0010");
    EXPECT_EQ(Cash->gSlipInfo.FIRS_QRCODE, "https://portal.test/qr?88");
    EXPECT_EQ(Record(id), QStringList{"complete|88|SIGN-88|https://portal.test/qr?88|20.00"});
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  }

  // A member, so it is built before SetUp() asks for its address and lives until after TearDown().
  FakeZraService Service;
};

TEST_F(ZRASalePayTest, AnAcceptedSaleCarriesItsReceiptOnTheSlipAndACompleteRecord) { AcceptedSale(); }

TEST_F(ZRASalePayTest, ARefusedConnectionCompletesOfflineAndTheQueueSendsTheSameBytesOnceWhenTheLinkIsBack) {
  // Nothing listens at the link's address.
  QTcpServer closed;
  // The system picks a free port; it is read before the close, since afterwards the socket no
  // longer has one. Connecting to it is then refused at once instead of running into a timeout.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 port = closed.serverPort();
  closed.close();
  MainForm->ZAR_Auth.HostAdd = QStringLiteral("http://127.0.0.1:%1/vsdc").arg(port);
  Dialogs->ExpectMessage("ZAR data not sent.\r\nStatus Code: 0\r\n ");

  tender::TTenderModel& m = Pay();
  WaitFor([&] { return m.OK_Done; });
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(Cash->gSlipInfo.FIRS_SID, "ZAR Ofline");
  EXPECT_EQ(Cash->gSlipInfo.FIRS_QRCODE, "https://portal.test/");
  EXPECT_EQ(Record(id), QStringList{"offline|||Ofline|0.00"});
  ASSERT_EQ(Queued(), 1);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  // Kept now because the row disappears once the report is accepted.
  const QString document = Text("select FQ_DOCUMENT from FISCALQUEUE");

  // The link is back: one send, the document exactly as first built.
  MainForm->ZAR_Auth.HostAdd = Service.HostAdd();
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  TFiscalQueue& queue = TFiscalQueue::Instance();
  // True means a report was started, not that it was accepted. The answer comes through the event
  // loop, hence the wait on Busy() before the outcome is checked.
  ASSERT_TRUE(queue.SendNext());
  EXPECT_FALSE(queue.SendNext());  // one report on its way at a time
  ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  EXPECT_FALSE(queue.SendNext());  // nothing left
  const auto sent = Service.RequestsTo("/trnsSales/saveSales");
  ASSERT_EQ(sent.size(), 1);
  // The stored text has bare "\n" line ends and the request carries "\r\n"; apart from that the
  // two must match byte for byte.
  QString crlf = document;
  crlf.replace("\n", "\r\n");
  EXPECT_EQ(sent.first().Body, crlf.toUtf8());
  // Still one record: the queue turned the offline one into a complete one. Its total stays at the
  // offline 0.00, where a sale accepted at once has 20.00.
  EXPECT_EQ(Record(id), QStringList{"complete|88|SIGN-88|https://portal.test/qr?88|0.00"});
  EXPECT_EQ(Queued(), 0);
}

TEST_F(ZRASalePayTest, AQueuedReportStaysUntilACheckedAnswerAndAnotherTillsClaimIsLeftAlone) {
  // The refusal arrives with HTTP status 200 and its code in the body, so the status alone does
  // not make a report accepted. SetReply stands for every later request until it is replaced.
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Fail("999", "Server busy"));
  Dialogs->ExpectMessage("ZAR data not sent.\r\nStatus Code: 200\r\n Server busy");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  ASSERT_EQ(Queued(), 1);

  // Still refused: the row waits again with its attempts and the reason.
  TFiscalQueue& queue = TFiscalQueue::Instance();
  // A row queued by PAY may go at once; the wait between attempts starts only after the queue's
  // own send was refused.
  ASSERT_TRUE(queue.SendNext());
  ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  // PAY's own try counts as attempt 1, so the first refused send from the queue makes it 2.
  EXPECT_EQ(Text("select FQ_STATE || ' ' || FQ_ATTEMPTS || ' ' || FQ_LASTERROR from FISCALQUEUE"),
            "refused 2 Status Code: 200 Server busy");
  EXPECT_EQ(Record(id), QStringList{"offline|||Ofline|0.00"});

  // Another till claimed it a moment ago: this till sends nothing.
  ExecSql(Sql(), "update FISCALQUEUE set FQ_STATE = 'sending', FQ_CLAIMED = ?", {platform::Clock::Now()});
  // Committed so the claim is visible outside this transaction, as one made by another till would
  // be.
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  const int before = Sent();
  EXPECT_FALSE(queue.SendNext());
  EXPECT_EQ(Sent(), before);
  // A claim that ran out (that till stopped while sending) is taken over.
  ExecSql(Sql(), "update FISCALQUEUE set FQ_CLAIMED = ?", {platform::Clock::Now().addSecs(-3600)});
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  // The claim is an hour old here, which the queue treats as abandoned; the fresh claim above
  // blocked the same row.
  ASSERT_TRUE(queue.SendNext());
  ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  EXPECT_EQ(Queued(), 0);
  // The first 11 characters are exactly "complete|88": the status and the receipt number.
  EXPECT_EQ(Record(id).value(0).left(11), "complete|88");
}

TEST_F(ZRASalePayTest, AReceiptRecordedBeforeACompletionThatFailedIsReusedWithoutAnotherReport) {
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  // The completion fails once after the answer came.
  Cash->gLoyatyInvRef = "V-1";
  // The hook refuses its first call (1 > 1 is false) and agrees from the second on (2 > 1), so the
  // first PAY fails after the receipt came and the second goes through.
  int marks = 0;
  tender::TCompletionHooks::Mark_Loyalty_Voucher = [&marks](const QString&, int) { return ++marks > 1; };
  Dialogs->ExpectMessage("is used by another sale");
  tender::TTenderModel& m = Pay();
  ASSERT_FALSE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  // The record must outlive the failed completion, as it is what lets the next PAY do without a
  // second report.
  EXPECT_EQ(Record(id), QStringList{"complete|88|SIGN-88|https://portal.test/qr?88|20.00"});
  EXPECT_EQ(Sent(), 1);

  // The slip is emptied so that the receipt fields checked below can only have been filled by the
  // second PAY, not left over from the first.
  Cash->gSlipInfo = RSlipInfo();
  m.Pay_ButtonClick();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  EXPECT_EQ(Sent(), 1);
  EXPECT_EQ(Record(id).size(), 1);
  EXPECT_EQ(Cash->gSlipInfo.FIRS_InvNo, "88");
  EXPECT_EQ(Cash->gSlipInfo.FIRS_mrcNo, "MRC01");
}

TEST_F(ZRASalePayTest, AReceiptThatArrivesAfterTheTenderClosedIsStillRecorded) {
  FakeZraService::Reply slow = FakeZraService::Ok(kReceipt);
  // Long enough for the model to be dropped below before the answer arrives. Pay() is not used
  // because it would wait for that answer.
  slow.DelayMs = 300;
  Service.SetReply("/trnsSales/saveSales", slow);
  Scan(1, 1);
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "10");
  m.Pay_ButtonClick();
  // Read before the model goes; m refers to a closed tender after the reset and must not be used
  // again.
  const int id = Cash->opentable_ID_Var;
  Model.reset();  // the tender closed while the report was on its way
  ASSERT_TRUE(WaitFor([&] { return Record(id).size() == 1; }, 10000));
  EXPECT_EQ(Record(id).first().left(11), "complete|88");
}

TEST_F(ZRASalePayTest, AnExportWithoutADestinationSendsNothingAndLeavesTheSaleOpen) {
  Dialogs->ExpectMessage("Please set destination country");
  Scan(1, 1);
  for (RProductDetails& l : Cash->ProductsSold) l.P_VAT_Rate = "exports";
  tender::TTenderModel& m = Open();
  // One apple costs 10.00, so 20 covers the sale and the missing destination is what stops PAY.
  m.SetFieldText(tender::tCash, "20");
  m.Pay_ButtonClick();
  QCoreApplication::processEvents();
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(Sent(), 0);
  EXPECT_EQ(Count("select count(*) from TRANSENT"), 0);
  EXPECT_EQ(Cash->gCurrency.TheCode, QString());
}

TEST_F(ZRASalePayTest, ASaleWithoutAReportableLineIsNeitherSentNorQueued) {
  Scan(1, 1);
  // This is the sale's only line, so with this name nothing is left to report; the sale must still
  // complete, without a record or a queued row.
  for (RProductDetails& l : Cash->ProductsSold) l.P_NameArray = "Rounding";
  tender::TTenderModel& m = Open();
  m.SetFieldText(tender::tCash, "10");
  m.Pay_ButtonClick();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }, 5000));
  EXPECT_EQ(Sent(), 0);
  EXPECT_EQ(Count("select count(*) from TRANSENT"), 0);
  EXPECT_EQ(Queued(), 0);
}

// The authority refuses the first document three times: the second and third go on the next ticks while it
// waits, and it is tried again later, each time after a longer wait, kept as refused with its reason.
TEST_F(ZRASalePayTest, ARefusedReportWaitsBehindTheOthersAndIsTriedAgainLater) {
  RunWriteUnit([](const QSqlDatabase& db) {
    for (int source : {1, 2, 3})
      TFiscalQueue::Add(db, "ZRA", "SubmitSale", source, QString(R"({"cisInvcNo":"%1"})").arg(source), "offline");
  });
  const auto refusal = FakeZraService::Fail("910", "Invalid TPIN");
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  // Queued replies are used up before the standing one, so the first request is refused and the
  // following ones are accepted.
  Service.QueueReplies("/trnsSales/saveSales", {refusal});
  QDateTime now(QDate(2026, 3, 14), QTime(9, 0));
  // The queue's waits follow this clock, so the test moves through them without real delay.
  // WaitFor() measures with QElapsedTimer and keeps its limit while the clock stands still.
  platform::Clock::SetFixed(now);
  TFiscalQueue till;
  InstallZRAQueueSender(till);
  // Waits for the answer before returning, so a false from the next tick means no row was due and
  // not that the queue was busy. EXPECT is used because ASSERT cannot return from a lambda with a
  // result.
  const auto tick = [&] {
    const bool sent = till.SendNext();
    if (sent) {
      EXPECT_TRUE(WaitFor([&] { return !till.Busy(); }));
    }
    return sent;
  };
  const auto sentSources = [&] {
    QStringList sources;
    for (const auto& r : Service.RequestsTo("/trnsSales/saveSales")) sources << r.Json().value("cisInvcNo").toString();
    return sources.join(",");
  };
  // Reads a single value, so it describes the refused row only once the other two are gone.
  const auto row = [&] { return Text("select FQ_STATE || ' ' || FQ_ATTEMPTS || ' ' || FQ_LASTERROR from FISCALQUEUE"); };

  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tick()) << i;
  EXPECT_EQ(sentSources(), "1,2,3") << "the refused one held up no other";
  EXPECT_EQ(Queued(), 1);
  EXPECT_EQ(row(), "refused 2 Status Code: 200 Invalid TPIN");
  EXPECT_FALSE(tick()) << "it waits before it goes again";

  // Tried again after its wait, which doubles with each refusal.
  struct RStep {
    int waitSecs;
    bool refused;
  };
  // The wait is kRetryAfterSecs doubled for each attempt beyond the second: once the base at 2
  // attempts, twice at 3, four times at 4.
  int attempts = 2;
  for (const RStep& step : {RStep{TFiscalQueue::kRetryAfterSecs, true}, RStep{2 * TFiscalQueue::kRetryAfterSecs, true},
                            RStep{4 * TFiscalQueue::kRetryAfterSecs, false}}) {
    SCOPED_TRACE(step.waitSecs);
    // The clock has not moved since the last refusal, so this lands one second before the row is
    // due and the next step lands exactly on it.
    now = now.addSecs(step.waitSecs - 1);
    platform::Clock::SetFixed(now);
    EXPECT_FALSE(tick()) << "a second too early";
    now = now.addSecs(1);
    platform::Clock::SetFixed(now);
    // Queued only after the early tick, so it is there for the send that is due. The last step
    // queues none and gets the standing acceptance.
    if (step.refused) Service.QueueReplies("/trnsSales/saveSales", {refusal});
    ASSERT_TRUE(tick());
    ++attempts;
    if (step.refused) {
      EXPECT_EQ(row(), QString("refused %1 Status Code: 200 Invalid TPIN").arg(attempts));
    }
  }
  EXPECT_EQ(sentSources(), "1,2,3,1,1,1");
  EXPECT_EQ(Queued(), 0);
  platform::Clock::Reset();
}

// A sender is matched by authority and kind together: the ZRA sender for sales takes neither the
// FIRS sale nor the ZRA stock row.
TEST_F(ZRASalePayTest, AQueueSendsOnlyTheKindsItHasASenderFor) {
  RunWriteUnit([](const QSqlDatabase& db) {
    TFiscalQueue::Add(db, "FIRS", "SubmitSale", 5, "{}", "offline");
    TFiscalQueue::Add(db, "ZRA", "saveStockItems", 6, "{}", "offline");
  });
  TFiscalQueue till;
  InstallZRAQueueSender(till);
  EXPECT_FALSE(till.SendNext());
  EXPECT_EQ(Sent(), 0);
  // Rows without a sender keep their state and their first attempt count, so they are not worn
  // down by ticks that cannot send them.
  EXPECT_EQ(Text("select list(FQ_STATE || FQ_ATTEMPTS) from FISCALQUEUE"), "waiting1,waiting1");
  // Another kind's sender takes its own row only.
  QList<int> sources;
  // This sender calls done() before it returns, so the answer is handled within SendNext() and no
  // event loop is needed between the two calls.
  till.SetSender("FIRS", "SubmitSale", [&sources](const RFiscalQueueRow& row, auto done) {
    sources << row.Source;
    done(RFiscalAnswer{true, {}, {}});
  });
  EXPECT_TRUE(till.SendNext());
  EXPECT_FALSE(till.SendNext());
  EXPECT_EQ(sources, QList<int>{5});
  EXPECT_EQ(Text("select list(FQ_SOURCE) from FISCALQUEUE"), "6");
}

TEST_F(ZRASalePayTest, TheQueuesOwnTimerSendsAWaitingReport) {
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Fail("999", "Server busy"));
  Dialogs->ExpectMessage("ZAR data not sent.");
  ASSERT_TRUE(Pay().OK_Done);
  ASSERT_EQ(Queued(), 1);
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  TFiscalQueue::Instance().Start(20);
  const bool sent = WaitFor([&] { return !TFiscalQueue::Instance().Busy() && Queued() == 0; });
  // Stopped before the checks, so the timer does not run on into later tests whatever the result
  // was.
  TFiscalQueue::Instance().Stop();
  EXPECT_TRUE(sent);
  EXPECT_EQ(Sent(), 2);
}

TEST_F(ZRASalePayTest, ACreditNoteNamesTheReceiptOfTheSaleItCredits) {
  ExecSql(Sql(), "insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_2) values "
                 "(next value for GEN_TRANSENT_TRS_ID, 900, 'ZAR_ZAMBIA', 'offline', null)");
  // Of the two records of sale 900 only this one has a receipt number. The blanks around it must
  // be trimmed for orgInvcNo to come out as 77.
  ExecSql(Sql(), "insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_2) values "
                 "(next value for GEN_TRANSENT_TRS_ID, 900, 'ZAR_ZAMBIA', 'complete', ' 77 ')");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));
  Scan(2, 1);
  Cash->gClientDetails.ClientID = 7;
  Cash->gCreditDetails.CreditFlag = true;
  Cash->gCreditDetails.CreditLink_OTID = 900;
  // Longer than what is recorded: of these 300 characters 250 end up in TRS_MESSAGE.
  Cash->gCreditDetails.CreditReason = QString(300, 'r');
  ASSERT_TRUE(Cash->addProduct(false, false));
  tender::TTenderModel& m = Open();
  m.gFIRS_PaymentType = "O";
  // Calls the fiscal service directly instead of PAY, so there is no OK_Done to wait for and the
  // new record marks the end.
  tender::TTenderServices::Fiscal->SendSale(m, "ZRA", m.Ticket());
  ASSERT_TRUE(WaitFor([&] { return Count("select count(*) from TRANSENT where TRS_OPENTABLEID = ?",
                                         {Cash->opentable_ID_Var}) == 1; }));
  const QJsonObject sent = Service.RequestsTo("/trnsSales/saveSales").value(0).Json();
  EXPECT_EQ(sent.value("orgInvcNo").toInt(), 77);
  EXPECT_EQ(sent.value("rcptTyCd").toString(), "R");
  EXPECT_EQ(sent.value("orgSdcId").toString(), "SDC0010");
  EXPECT_EQ(sent.value("pmtTyCd").toString(), "07");
  EXPECT_EQ(Text("select char_length(TRS_MESSAGE) from TRANSENT where TRS_OPENTABLEID = ?", {Cash->opentable_ID_Var}),
            "250");
}

// Two tills on one server, each with its own connection and its own queue, draining the same store.
class ZRAQueueServerTest : public ZRASalePayTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(ZRAQueueServerTest, AnAcceptedSaleThroughTheServerCarriesItsReceipt) { AcceptedSale(); }

TEST_F(ZRAQueueServerTest, TwoTillsDrainingOneStoreSendEachReportOnce) {
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Fail("999", "Server busy"));
  Dialogs->ExpectMessage("ZAR data not sent.");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  ASSERT_EQ(Queued(), 1);
  Service.SetReply("/trnsSales/saveSales", FakeZraService::Ok(kReceipt));

  TdmDBConnection* tillA = Db.get();
  TdmDBConnection tillB(nullptr, "second_till");
  tillB.QueltoDBConnection.Database = Db->QueltoDBConnection.Database;
  tillB.QueltoDBConnection.Open();
  tillB.MainTransaction.StartTransaction();
  // Queues of their own instead of the shared instance, since each till has its own Busy() state
  // and only the store's row can keep them apart.
  TFiscalQueue queueA, queueB;
  InstallZRAQueueSender(queueA);
  InstallZRAQueueSender(queueB);

  ASSERT_TRUE(queueA.SendNext());
  // The other till's tick while the first is sending: the row is taken, nothing goes out.
  dmDBConnection = &tillB;
  EXPECT_FALSE(queueB.SendNext());
  // dmDBConnection decides which till is acting. It must be the first till's again before the
  // event loop runs, or queueA's answer would be handled on the second till's connection.
  dmDBConnection = tillA;
  ASSERT_TRUE(WaitFor([&] { return !queueA.Busy(); }));
  dmDBConnection = &tillB;
  EXPECT_FALSE(queueB.SendNext());
  // Put back before the checks read the store and before tillB goes out of scope, which would
  // leave the global pointer dangling.
  dmDBConnection = tillA;
  EXPECT_EQ(Sent(), 2);  // the refused first attempt, then the one send from the queue
  EXPECT_EQ(Record(id).value(0).left(11), "complete|88");
  EXPECT_EQ(Queued(), 0);
  tillB.MainTransaction.Rollback();
}

}  // namespace
