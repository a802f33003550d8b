// Online card payments against the fake cloud payment service over HTTPS: the exact requests of view, mark
// and clear, every reply the tender reads, the device payment marked before its sale completes, and a
// payment whose mark failed kept for its sale.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include "platform/IniFile.h"
#include "pos/core/MainUnit.h"
#include "pos/tender/AddPayBroadcast.h"
#include "pos/tender/OnlinePaymentThread.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeOnlinePayService.h"
#include "testsupport/WaitFor.h"

using platform::Currency;
using testsupport::FakeOnlinePayService;
using namespace tender;

namespace {

using testsupport::WaitFor;

class OnlinePaymentTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    Service = std::make_unique<FakeOnlinePayService>(&Certificates);
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("OnlinePayment", "URL", Service->BaseUrl());
    ini.WriteString("OnlinePayment", "cafile", Certificates.CaFile());
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'S1' where YOURKEY = 1");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    MainForm->fOnlinePayActive = true;
    MainForm->fOnlinePayAuth = {"T\"k", "addpay", "D7", ""};
  }
  void TearDown() override {
    Model.reset();
    CompletionTest::TearDown();
  }
  // Two apples (20.00) stored, the tender open, the sale tagged with its payment identifier.
  TTenderModel& OpenTagged(const QString& uid) {
    Scan(1, 2);
    EXPECT_TRUE(Cash->addProduct(false, false));
    Cash->UpdateTableFlag = false;
    ExecSql(Sql(), "update OPENTABLETEMP set UID_1 = ? where OPENTABLEID = ?", {uid, Cash->opentable_ID_Var});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    return Open();
  }
  // Presses "Confirm Offline Card Payment" and waits until its requests have been answered.
  void Confirm(TTenderModel& m, int calls) {
    TTenderServices::OnlinePayments->ConfirmOfflinePayment(m);
    ASSERT_TRUE(WaitFor([&] { return Service->Calls().size() >= calls && m.ConfirmPaymentEnabled; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  static QByteArray Auth() { return R"("auth":{"user":"","password":"","service":"vosk_auth","token":"T\"k"})"; }

  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeOnlinePayService> Service;
};

// One request per worker, to the path its system and type select, with its body exactly as sent.
TEST_F(OnlinePaymentTest, EachRequestGoesToItsPathWithItsBody) {
  struct Case {
    const char* name;
    QString system, type;
    const char* path;
    QByteArray body;
  };
  const Case cases[] = {
      {"view", "addpay", "", FakeOnlinePayService::kView,
       R"({"request":"posinvoice","invnumber":"1234","whsyncid":"S1","device":"D7","system":"addpay",)" + Auth() + "}"},
      {"mark", "addpay", "close", FakeOnlinePayService::kMark,
       R"({"request":"markpayment","identifier":"G-1","whsyncid":"S1","device":"D7","system":"addpay",)" + Auth() + "}"},
      {"clear", "addpay", "clear", FakeOnlinePayService::kClear,
       R"({"request":"clearpayments","whsyncid":"S1","device":"D7","system":"addpay",)" + Auth() + "}"},
      {"a capital in the system views", "Addpay", "clear", FakeOnlinePayService::kView,
       R"({"request":"posinvoice","invnumber":"1234","whsyncid":"S1","device":"D7","system":"Addpay",)" + Auth() + "}"},
      {"another system views whatever the type", "snappay", "close", FakeOnlinePayService::kView,
       R"({"request":"posinvoice","invnumber":"1234","whsyncid":"S1","device":"D7","system":"snappay",)" + Auth() + "}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = int(Service->Calls().size());
    bool ended = false;
    QString message;
    TOnlinePayment_Thread::Create("T\"k", "1234", "D7", c.system, c.type, "G-1", "S1", Cash.get(),
                                  [&](TOnlinePayment_Thread& t) {
                                    ended = true;
                                    message = t.GetMessage();
                                  });
    ASSERT_TRUE(WaitFor([&] { return ended; }));
    EXPECT_EQ(message, "");
    const auto calls = Service->Calls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.last().Path, c.path);
    EXPECT_EQ(calls.last().Method, "POST");
    EXPECT_EQ(calls.last().Headers.value("content-type"), "application/json");
    EXPECT_EQ(calls.last().Body, c.body);
  }
}

TEST_F(OnlinePaymentTest, ATransportFailureLeavesNoReplyAndSaysWhy) {
  platform::IniFile(Home.Path("files/settings.ini")).WriteString("OnlinePayment", "URL", "https://localhost:1/quelto/rest/VoskAPI");
  bool ended = false;
  QString response = "x", message;
  TOnlinePayment_Thread::Create("t", "1", "D7", "addpay", "", "", "S1", Cash.get(), [&](TOnlinePayment_Thread& t) {
    ended = true;
    response = t.GetResponse();
    message = t.GetMessage();
  });
  ASSERT_TRUE(WaitFor([&] { return ended; }));
  EXPECT_EQ(response, "");
  EXPECT_TRUE(message.startsWith("Server Error: ")) << message.toStdString();
}

// What the tender shows for each reply of the view; none of them takes a tender or completes the sale.
TEST_F(OnlinePaymentTest, RepliesThatPayNothing) {
  struct Case {
    const char* name;
    std::optional<FakeOnlinePayService::Reply> reply;
    const char* message;
  };
  const Case cases[] = {
      {"not found", std::nullopt, "Not found"},
      {"a failed status", FakeOnlinePayService::Reply{200, R"({"status":"ERROR","description":"Device offline"})"},
       "Device offline"},
      {"taken already", FakeOnlinePayService::Reply{200, R"({"tran_status":"closed","allocated":"20.00","uid":"u",)"
                                                         R"("identifier":"G","system":"addpay","device":"D7"})"},
       "Status: closed Amount Allocated: 20.00"},
      {"nothing allocated", FakeOnlinePayService::Reply{200, R"({"tran_status":"open","allocated":"0","uid":"u",)"
                                                              R"("identifier":"G","system":"addpay","device":"D7"})"},
       "Status: open Amount Allocated: 0"},
      {"not JSON", FakeOnlinePayService::Reply{200, "<html/>"}, "Error - please see system response"},
      {"a member missing", FakeOnlinePayService::Reply{200, R"({"tran_status":"open","allocated":"20"})"},
       "Error - please see system response"},
      {"an HTTP error", FakeOnlinePayService::Reply{500, "{}"}, "No payment info found"},
  };
  TTenderModel& m = OpenTagged("UID-1");
  int calls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Service->Script(FakeOnlinePayService::kView, c.reply);
    Dialogs->ExpectMessage(c.message);
    Confirm(m, ++calls);
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(m.Fields[tCard].Text, "");
    EXPECT_FALSE(m.OK_Done);
  }
  EXPECT_TRUE(Service->CallsTo(FakeOnlinePayService::kMark).isEmpty());
  MainForm->fOnlinePayActive = false;
  Dialogs->ExpectMessage("Online payments are not active");
  TTenderServices::OnlinePayments->ConfirmOfflinePayment(m);
  EXPECT_EQ(Service->Calls().size(), calls);
}

// A device payment is asked for by the sale's identifier, marked as taken, and then pays the sale by card.
TEST_F(OnlinePaymentTest, ADevicePaymentIsMarkedThenPaysTheSale) {
  Service->AddPayment({"UID-1", "G-77", "", "20.00", "addpay", "D7"});
  TTenderModel& m = OpenTagged("UID-1");
  Confirm(m, 2);
  ASSERT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  EXPECT_EQ(Service->Calls()[0].Json.value("invnumber").toString(), "UID-1");
  EXPECT_EQ(Service->Calls()[1].Path, FakeOnlinePayService::kMark);
  EXPECT_EQ(Service->Calls()[1].Json.value("identifier").toString(), "G-77");
  EXPECT_EQ(Service->TranStatus("G-77"), "closed");
  EXPECT_EQ(MainForm->fOnlinePayAuth.LastGUID, "G-77");
  EXPECT_EQ(m.fPaymentReference, "G-77");
  EXPECT_EQ(m.fRef_BankName, "addpay_int");
  EXPECT_EQ(Payments(Cash->opentable_ID_Var), (QList<RPaymentRow>{{"Credit Card", Currency(20), Currency()}}));
}

// The service still says open for a payment this till took already: it is marked again and the sale waits.
TEST_F(OnlinePaymentTest, APaymentTakenAlreadyIsMarkedAgainAndPaysNothing) {
  Service->AddPayment({"UID-1", "G-77", "", "20.00", "addpay", "D7"});
  MainForm->fOnlinePayAuth.LastGUID = "G-77";
  TTenderModel& m = OpenTagged("UID-1");
  Dialogs->ExpectMessage("Please try again");
  Confirm(m, 2);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(m.Fields[tCard].Text, "");
  ASSERT_TRUE(WaitFor([&] { return Service->TranStatus("G-77") == "closed"; }));
}

// The mark is refused: the sale is not completed and the payment stays kept for it, so that another sale
// cannot take it; the next confirmation of its own sale marks it again and completes.
TEST_F(OnlinePaymentTest, AFailedMarkKeepsThePaymentForItsSale) {
  Service->AddPayment({"UID-1", "G-77", "", "20.00", "addpay", "D7"});
  Service->AddPayment({"UID-2", "G-77", "", "20.00", "addpay", "D7"});  // the same payment asked for by another sale
  Service->FailMarks(1);
  TTenderModel& m = OpenTagged("UID-1");
  const int first = Cash->opentable_ID_Var;
  Dialogs->ExpectMessage("The payment could not be marked as taken (Mark refused)");
  Confirm(m, 2);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(Service->TranStatus("G-77"), "open");
  EXPECT_EQ(MainForm->fOnlinePayAuth.LastGUID, "");

  // Another stored sale of this till, tagged for the same device payment.
  auto other = std::make_unique<TTenderModel>(*Cash);
  const int keep = Cash->opentable_ID_Var;
  ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, TOTAL, COMMENT, UID_1) values (900, 20, 'open', 'UID-2')");
  Cash->opentable_ID_Var = 900;
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  Dialogs->ExpectMessage(QStringLiteral("This payment is kept for sale %1").arg(first));
  Confirm(*other, 3);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_FALSE(other->OK_Done);
  EXPECT_EQ(Service->CallsTo(FakeOnlinePayService::kMark).size(), 1);
  other.reset();

  // Its own sale again: marked this time, and paid.
  Cash->opentable_ID_Var = keep;
  Confirm(m, 5);
  EXPECT_EQ(Service->TranStatus("G-77"), "closed");
  EXPECT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
}

// Another online system: the payment's own reference, into the bank-transfer edit while it is shown.
TEST_F(OnlinePaymentTest, AnotherSystemPaysByBankTransferOrCard) {
  MainForm->fOnlinePayAuth.OnlineType = "snappay";
  TTenderModel& m = OpenTagged("");
  Service->AddPayment({QString::number(Cash->opentable_ID_Var), "", "REF-9", "20.00", "snappay", "D7"});
  Confirm(m, 1);
  ASSERT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  EXPECT_EQ(m.fPaymentReference, "REF-9");
  EXPECT_EQ(m.fRef_BankName, "online_int");
  EXPECT_EQ(Payments(Cash->opentable_ID_Var), (QList<RPaymentRow>{{"Bank Transfer", Currency(20), Currency()}}));
  EXPECT_TRUE(Service->CallsTo(FakeOnlinePayService::kMark).isEmpty());
}

// "Send Payment..." announces the sale to the device; the device's payment, filed under the identifier it
// heard, is then confirmed for that sale.
TEST_F(OnlinePaymentTest, TheAnnouncedIdentifierFindsTheDevicePayment) {
  QUdpSocket device;
  ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
  Reg.WriteString("CReg", "AddPayAddress", "127.0.0.1");
  Reg.WriteInteger("CReg", "AddPayPort", device.localPort());
  TTenderModel& m = OpenTagged("");
  TTenderServices::OnlinePayments->SendPayment(m);
  ASSERT_TRUE(WaitFor([&] { return device.hasPendingDatagrams(); }));
  const QList<QByteArray> parts = device.receiveDatagram().data().split('|');
  ASSERT_EQ(parts.size(), 4);
  EXPECT_EQ(parts[0], "addpayPayment");
  EXPECT_EQ(parts[1], "D7");
  EXPECT_EQ(parts[3], "2000");
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Tender_AdvGlowButton19Click' and ERP_NEWVALUE = ?",
                  {QString::number(Cash->opentable_ID_Var)}),
            1);
  EXPECT_EQ(Text("select ERP_NEWVALUE from E_REPORT where ERP_METHOD = 'Total' order by ERP_ID desc"), "20.00");
  Service->AddPayment({QString::fromLatin1(parts[2]), "G-5", "", "20", "addpay", "D7"});
  Confirm(m, 2);
  EXPECT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  EXPECT_EQ(Service->TranStatus("G-5"), "closed");
  m.AddPayBroadcast.reset();
}

}  // namespace
