// PAY with the Nigerian link on, on a real store against the fake e-receipt service over HTTPS: an accepted
// bill on the slip and in a complete record; a renewed token stored scrambled, also when the bill is then
// refused; a bill not accepted completes the sale offline with the bill queued as it was posted; a bill
// whose answer was lost goes out once, and the queue later sends the same bill and security code; a token
// that cannot be stored is said and the sale still completes. Then the resend of stored rows.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/fiscal/FIRSResend.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/FiscalSale.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/FakeFirsService.h"
#include "testsupport/FakeServerMethodPeer.h"

using platform::Currency;
using testsupport::FakeFirsService;

namespace {

// Keeps the Qt event loop running while it waits, because the network answers and timers are
// delivered through it; a plain sleep would block them. The condition is tested once more at the
// end, so one met just at the time limit still counts.
template <class F>
bool WaitFor(F done, int ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

// Gives an empty object when the posted JSON has no bill, so a comparison fails instead of
// crashing.
QJsonObject BillOf(const FakeFirsService::Call& c) { return c.Json.value("bill").toObject(); }

// Sets the till up for the link with a token the fake service accepts, and reads back what a sale
// left in the slip, TRANSENT, the queue and the posted requests. A test that needs a renewal
// changes only the till's token.
class FIRSSalePayTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    // The service must exist before the settings file is written, since its address goes into that
    // file.
    Service = std::make_unique<FakeFirsService>(&Certificates);
    // The cafile entry lets the client accept the test certificate over HTTPS. The portal address
    // only appears as the start of the expected links.
    Home.WriteFile("files/settings.ini", "[FIRS]\napi=" + Service->BaseUrl() +
                                             "\nportal=https://portal.test\ncafile=" + Certificates.CaFile() + "\n");
    MainForm->FIRS_Active = true;
    MainForm->FIRS_Auth.Secrete = Service->Credentials().ClientSecret;
    MainForm->FIRS_Auth.TIN = "12345678-0001";
    MainForm->FIRS_Auth.B_Place = "LAG01";
    MainForm->FIRS_Auth.BDevice = "DEV7";
    MainForm->FIRS_Token.client_id = Service->Credentials().ClientId;
    MainForm->FIRS_Token.client_secret = Service->Credentials().ClientSecret;
    MainForm->FIRS_Token.UserName = Service->Credentials().UserName;
    MainForm->FIRS_Token.Password = Service->Credentials().Password;
    MainForm->Per_Vat = 7.5;
    // The stored token is still good unless a test says otherwise.
    MainForm->FIRS_Auth.Token = "tok-good";
    Service->SetValidToken("tok-good");
    InstallFIRSQueueSender();
  }
  void TearDown() override {
    // The queue is a single instance that outlives the fixture. It is stopped and loses its
    // senders first, so that it cannot send while the service and the store are being taken down.
    TFiscalQueue::Instance().Stop();
    TFiscalQueue::Instance().RemoveSenders();
    tender::TCompletionHooks::Reset();
    CompletionTest::TearDown();
  }
  // Makes the writes so far visible to other transactions and opens the next one at once, so the
  // test can go on using the store.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  // Two apples paid in cash; waits until the report has ended.
  tender::TTenderModel& Pay() {
    // Counts the bills before paying, so that one from earlier in the test does not end the wait.
    // The wait ends when the sale is done, or when a bill was posted and the pay button is enabled
    // again, as after a failed completion. Its result is not passed on, so callers check OK_Done
    // themselves.
    const int before = int(Service->BillCalls().size());
    tender::TTenderModel& m = PayCash("50");
    WaitFor([&] { return m.OK_Done || (int(Service->BillCalls().size()) > before && m.PayEnabled); });
    return m;
  }
  // Status, security code, payment code, link, letter, total and the first tax line of a sale's rows.
  QStringList Rows(int otid) {
    // Each row becomes one text of nine fields joined by bars, numbered from 0, with money in two
    // decimals. A missing value leaves its field empty, so an offline row has two bars in a row
    // where the payment code would be.
    QSqlQuery q = ExecSql(Sql(),
                          "select TRS_STATUS, TRS_UID_1, TRS_UID_2, TRS_QR_CODE, TRS_PAYMENTTYPE, TRS_TOTAL, TRS_VAT, "
                          "TRS_VAT_AMOUNT, TRS_TRAN_DATE from TRANSENT where TRS_OPENTABLEID = ? and "
                          "TRS_TYPE = 'FIRS_NIGERIA' order by TRS_ID",
                          {otid});
    QStringList rows;
    while (q.next())
      rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString(), Currency::FromVariant(q.value(5)).Format(2),
                          Currency::FromVariant(q.value(6)).Format(2), Currency::FromVariant(q.value(7)).Format(2),
                          q.value(8).toString()}
                  .join('|');
    return rows;
  }
  int Queued() { return Count("select count(*) from FISCALQUEUE"); }
  QString StoredToken() {
    // The name is compared in capitals, so a row stored as firs_nigeria is found as well.
    return Text("select INT_TOKEN from INTEGRATION where upper(INT_NAME) = 'FIRS_NIGERIA'");
  }
  QString Date() const { return Cash->opentable_INVDate.toString("yyyy-MM-ddTHH:mm:ss"); }
  // Builds the expected link from the bill that was actually posted. The total is fixed at 20.00,
  // so it fits only the standard sale made by Pay.
  QString Offline(const QJsonObject& b) const {
    return "https://portal.test/en/security-code-verify/12345678-0001~" + b.value("bill_number").toString() +
           "~LAG01~DEV7~" + b.value("bill_datetime").toString() + "~20.00~" + b.value("security_code").toString();
  }
  // Shared by the direct test and the one through the server, so both are held to the same
  // results.
  void AcceptedSale() {
    tender::TTenderModel& m = Pay();
    ASSERT_TRUE(m.OK_Done);
    const int id = Cash->opentable_ID_Var;
    ASSERT_EQ(Service->BillCalls().size(), 1);
    const QJsonObject bill = BillOf(Service->BillCalls().first());
    EXPECT_EQ(bill.value("bill_number").toString(), QString::number(id));
    EXPECT_EQ(bill.value("bill_datetime").toString(), Date());
    EXPECT_EQ(bill.value("total_value").toString(), "20.00");
    EXPECT_EQ(bill.value("payment_type").toString(), "C");
    // The code is read from the posted bill and then looked for on the slip and in the row, which
    // shows that all three carry the same one.
    const QString code = bill.value("security_code").toString();
    EXPECT_EQ(code.size(), 32);
    const QString pc = FakeFirsService::PaymentCode(QString::number(id));
    EXPECT_EQ(Cash->gSlipInfo.FIRS_SID, code);
    EXPECT_EQ(Cash->gSlipInfo.FIRS_UID, pc);
    EXPECT_EQ(Cash->gSlipInfo.FIRS_QRCODE, "https://portal.test/en/payment-code-verify/" + pc);
    // The tax figures are taken from what the service received, so the row is compared with the
    // posted bill and not with a second calculation.
    const QJsonObject vat = Service->BillCalls().first().Json.value("bill_taxes").toArray().first().toObject();
    EXPECT_EQ(Rows(id), QStringList{"complete|" + code + "|" + pc + "|https://portal.test/en/payment-code-verify/" +
                                    pc + "|C|20.00|" + vat.value("value").toString() + "|" +
                                    vat.value("base_value").toString() + "|" + Date()});
    EXPECT_EQ(Queued(), 0);
    // The stored token was accepted, so there was no reason to ask for a new one.
    EXPECT_TRUE(Service->TokenCalls().isEmpty());
    EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  }

  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeFirsService> Service;
};

TEST_F(FIRSSalePayTest, AnAcceptedBillIsOnTheSlipAndInACompleteRecord) { AcceptedSale(); }

TEST_F(FIRSSalePayTest, ARenewedTokenIsStoredScrambledEvenWhenTheBillIsThenRefused) {
  MainForm->FIRS_Auth.Token = "tok-expired";
  // This refusal answers the second post. The first fails on the expired token, which leads to one
  // token request and a repeat with tok-1.
  Service->QueueBillReplies({{400, R"({"message":"Invalid business place"})"}});
  Dialogs->ExpectMessage("FIRS data not sent.\r\nStatus Code: 400\r\n Invalid business place");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(Service->TokenCalls().size(), 1);
  ASSERT_EQ(Service->BillCalls().size(), 2);
  EXPECT_EQ(Service->BillCalls()[1].Headers.value("authorization"), "Bearer tok-1");
  EXPECT_EQ(MainForm->FIRS_Auth.Token, "tok-1");
  const QString stored = StoredToken();
  // Checks both sides: the column must not hold the plain token, and unscrambling it must give the
  // token back.
  EXPECT_NE(stored, "tok-1");
  EXPECT_EQ(UnscrambleAccessCode(stored), "tok-1");

  // Offline: the security code and the offline link on the slip and the row, the bill queued as posted.
  const QJsonObject bill = BillOf(Service->BillCalls()[1]);
  const QString code = bill.value("security_code").toString();
  EXPECT_EQ(Cash->gSlipInfo.FIRS_SID, code);
  EXPECT_EQ(Cash->gSlipInfo.FIRS_QRCODE, Offline(bill));
  ASSERT_EQ(Rows(id).size(), 1);
  EXPECT_TRUE(Rows(id).first().startsWith("offline|" + code + "||" + Offline(bill) + "|C|20.00|")) << Rows(id).first().toStdString();
  ASSERT_EQ(Queued(), 1);
  // The queued document must match the posted body byte for byte, because a later send has to
  // repeat the same bill and security code.
  EXPECT_EQ(Text("select FQ_DOCUMENT from FISCALQUEUE").toUtf8(), Service->BillCalls()[1].Body);
  // The queue entry points to the sale's TRANSENT row by its key, so the later answer can be
  // recorded there.
  EXPECT_EQ(Count("select FQ_SOURCE from FISCALQUEUE"),
            Count("select TRS_ID from TRANSENT where TRS_OPENTABLEID = ?", {id}));
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
}

TEST_F(FIRSSalePayTest, ABillWhoseAnswerWasLostIsQueuedAndLaterSentWithTheSameSecurityCode) {
  // The scripted reply never reaches the till as an answer, which is why the message reports
  // status code 0.
  Service->QueueBillReplies({{200, "", 0, true}});
  Dialogs->ExpectMessage("FIRS data not sent.\r\nStatus Code: 0");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  const int id = Cash->opentable_ID_Var;
  // Not posted again at once: the service may have it.
  EXPECT_EQ(Service->BillCalls().size(), 1);
  EXPECT_TRUE(Service->TokenCalls().isEmpty());
  ASSERT_EQ(Queued(), 1);

  TFiscalQueue& queue = TFiscalQueue::Instance();
  // SendNext only starts the sending and returns true when there was something to send. The answer
  // arrives through the event loop, so the test waits until the queue is no longer busy.
  ASSERT_TRUE(queue.SendNext());
  ASSERT_TRUE(WaitFor([&] { return !queue.Busy(); }));
  const QList<FakeFirsService::Call> bills = Service->BillCalls();
  ASSERT_EQ(bills.size(), 2);
  EXPECT_EQ(bills[1].Body, bills[0].Body);
  const QString code = BillOf(bills[0]).value("security_code").toString();
  const QString pc = FakeFirsService::PaymentCode(QString::number(id));
  ASSERT_EQ(Rows(id).size(), 1);
  // Complete with its payment code; the slip's offline link stays the row's.
  EXPECT_TRUE(Rows(id).first().startsWith("complete|" + code + "|" + pc + "|" + Offline(BillOf(bills[0])) + "|"))
      << Rows(id).first().toStdString();
  EXPECT_EQ(Queued(), 0);
  // The entry is removed once it has been accepted, so there is nothing left to start.
  EXPECT_FALSE(queue.SendNext());
}

TEST_F(FIRSSalePayTest, ATokenThatCannotBeStoredIsSaidAndTheSaleStillCompletes) {
  ExecSql(Sql(), "create exception E_NO_TOKEN 'the register is locked'");
  // The exception is committed before the trigger that names it is created, and the trigger before
  // the sale begins.
  Commit();
  // Blocks every insert and update on INTEGRATION, so storing the token fails while the sale's
  // other tables still take their rows.
  ExecSql(Sql(), "create trigger T_NO_TOKEN for INTEGRATION before insert or update as begin exception E_NO_TOKEN; end");
  Commit();
  MainForm->FIRS_Auth.Token = "tok-expired";
  Dialogs->ExpectMessage("The new FIRS access token could not be stored");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(MainForm->FIRS_Auth.Token, "tok-1");  // this till goes on with it
  EXPECT_EQ(Rows(id).value(0).left(9), "complete|");
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  // The cashier sees a short message; the failure is also recorded once in the error log table.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG starting with 'FIRS access token not stored'"), 1);
}

TEST_F(FIRSSalePayTest, ABillRecordedBeforeACompletionThatFailedIsReusedWithoutAnotherReport) {
  Cash->gLoyatyInvRef = "V-1";
  int marks = 0;
  // Returns false on the first call and true afterwards, since marks is raised before it is
  // compared: 1 > 1, then 2 > 1. The first completion therefore fails after the bill has been
  // recorded, and the second goes through.
  tender::TCompletionHooks::Mark_Loyalty_Voucher = [&marks](const QString&, int) { return ++marks > 1; };
  Dialogs->ExpectMessage("is used by another sale");
  tender::TTenderModel& m = Pay();
  ASSERT_FALSE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  ASSERT_EQ(Rows(id).size(), 1);

  // The slip data is emptied, so the payment code checked at the end can only have been filled in
  // again during the second attempt.
  Cash->gSlipInfo = RSlipInfo();
  m.Pay_ButtonClick();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  // Still one post after two attempts: the second uses the recorded row, because reporting again
  // would register the same sale twice.
  EXPECT_EQ(Service->BillCalls().size(), 1);
  EXPECT_EQ(Rows(id).size(), 1);
  EXPECT_EQ(Cash->gSlipInfo.FIRS_UID, FakeFirsService::PaymentCode(QString::number(id)));
}

TEST_F(FIRSSalePayTest, ACreditNoteIsReportedWithEveryAmountNegative) {
  Scan(1, 1);
  tender::TTenderModel& m = Open();
  Cash->gCreditDetails.CreditFlag = true;
  // The totals are set directly as positive numbers. The base is the amount less the tax, 115 - 15
  // = 100, and all three are expected with a minus sign.
  Cash->TheTotalSales = 115;
  Cash->DiscountTotal = 0;
  Cash->Table_Vat = 15;
  Cash->Table_Vat_Amount = 115;
  Cash->opentable_INVDate = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
  m.gFIRS_PaymentType = "T";
  // Calls the report directly instead of paying, so the test waits for the row to appear and not
  // for OK_Done.
  tender::TTenderServices::Fiscal->SendSale(m, "FIRS", m.Ticket());
  const int id = Cash->opentable_ID_Var;
  ASSERT_TRUE(WaitFor([&] { return Rows(id).size() == 1; }));
  const QJsonObject body = Service->BillCalls().value(0).Json;
  const QJsonObject bill = body.value("bill").toObject();
  const QJsonObject vat = body.value("bill_taxes").toArray().first().toObject();
  EXPECT_EQ(bill.value("total_value").toString(), "-115.00");
  EXPECT_EQ(vat.value("value").toString(), "-15.00");
  EXPECT_EQ(vat.value("base_value").toString(), "-100.00");
  // The rate comes from Per_Vat and stays positive; it is not worked out from 15 on 100.
  EXPECT_EQ(vat.value("rate").toString(), "7.50");
  EXPECT_EQ(bill.value("payment_type").toString(), "T");
  EXPECT_EQ(bill.value("bill_datetime").toString(), "2024-03-05T09:07:03");
  // Skips fields 0 to 3, which are the status, the two codes and the link, and compares from the
  // payment letter on.
  EXPECT_EQ(Rows(id).first().section('|', 4), "T|-115.00|-15.00|-100.00|2024-03-05T09:07:03");
}

// ---- the resend of stored rows ----

struct RStoredBill {
  // The defaults describe an offline bill of 20.00, made up of 18.60 and 1.40 tax. Tests name only
  // the fields they change, and designated initialisers must follow the order of the members here.
  QString type = "FIRS_NIGERIA", status = "offline";
  int otid = 0;
  const char* letter = "C";
  const char* total = "20";
  const char* vat = "1.40";
  const char* vatBase = "18.60";
  const char* tax = "0";
  const char* taxBase = "0";
  const char* tax2 = "0";
  const char* tax2Base = "0";
  QString date = "2024-03-05T09:07:03";
  bool staleCode = false;
};

// Writes TRANSENT rows directly, as earlier sales would have left them, and runs the resend over
// them. No queue entry is made for these rows.
class FIRSResendTest : public FIRSSalePayTest {
protected:
  // A stored row whose security code is the one its bill gave at the tender.
  int Store(const RStoredBill& b) {
    const auto c = [](const char* text) { return Currency::FromString(QString::fromLatin1(text)); };
    const RFIRSAmounts a{c(b.total), c(b.vat), c(b.vatBase), c(b.tax), c(b.taxBase), c(b.tax2), c(b.tax2Base)};
    // The code must come from the same bill the resend will rebuild, so the rates match the
    // fixture's settings: 7.5 for VAT and 0 for the other two. A different rate or amount would
    // make the resend mark the row as failed.
    const TPosLines bill = BuildFIRSBill(MainForm->FIRS_Auth, {7.5, 0, 0}, b.otid, b.date, b.letter, a);
    const QString code = b.staleCode ? QStringLiteral("0123456789abcdef0123456789abcdef")
                                     : firs::SecurityCode(bill.first().TranHeader);
    // The key is fetched before the insert so that it can be returned. Keys rise with each call,
    // so rows stored first have the lowest ones.
    const int key = Count("select gen_id(GEN_TRANSENT_TRS_ID, 1) from RDB$DATABASE");
    ExecSql(Sql(),
            "insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_TYPE, TRS_STATUS, TRS_UID_1, TRS_QR_CODE, "
            "TRS_PAYMENTTYPE, TRS_TOTAL, TRS_VAT, TRS_VAT_AMOUNT, TRS_TAX, TRS_TAX_AMOUNT, TRS_TAX2, TRS_TAX2_AMOUNT, "
            "TRS_TRAN_DATE) values (?, ?, ?, ?, ?, 'offline link', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key, b.otid, b.type, b.status, code, QString(b.letter), a.Total.ToVariant(), a.Vat.ToVariant(),
             a.VatBase.ToVariant(), a.Tax.ToVariant(), a.TaxBase.ToVariant(), a.Tax2.ToVariant(),
             a.Tax2Base.ToVariant(), b.date});
    Commit();
    return key;
  }
  QString State(int key) {
    // Joining with a null in SQL gives null for the whole text, so the payment code and the
    // message, which a new row does not have, are replaced by empty strings.
    return Text("select TRS_STATUS || '|' || coalesce(TRS_UID_2, '') || '|' || coalesce(TRS_MESSAGE, '') || '|' || "
                "TRS_QR_CODE from TRANSENT where TRS_ID = ?",
                {key});
  }
  // One run of the resend, until its answer has been recorded.
  void Resend() {
    TFIRSResend::Instance().SendFIRS();
    // Waits for both the resend and the queue. A run that finds nothing to send ends here too.
    ASSERT_TRUE(WaitFor([] { return !TFIRSResend::Instance().Running() && !TFiscalQueue::Instance().Busy(); }));
  }
  QStringList SentBills() {
    QStringList numbers;
    for (const FakeFirsService::Call& c : Service->BillCalls()) numbers << BillOf(c).value("bill_number").toString();
    return numbers;
  }
};

TEST_F(FIRSResendTest, NothingIsSentWithoutAnOfflineNigerianRowOrWithTheLinkOff) {
  // Each of these rows misses one condition: the first two have a final status, the third belongs
  // to another type.
  Store({.status = "complete", .otid = 5});
  Store({.status = "fail", .otid = 6});
  Store({.type = "ZAR_ZAMBIA", .otid = 7});
  Resend();
  EXPECT_TRUE(Service->BillCalls().isEmpty());
  const int offline = Store({.otid = 8});
  MainForm->FIRS_Active = false;
  Resend();
  EXPECT_TRUE(Service->BillCalls().isEmpty());
  // The row is untouched, so it can still be sent once the link is on again.
  EXPECT_EQ(State(offline), "offline|||offline link");
}

TEST_F(FIRSResendTest, TheOldestNigerianRowGoesFirstRebuiltFromItsValuesAndOtherTypesAreLeftAlone) {
  // Stored before the others, so a resend that ignored the type would pick this row first.
  const int zra = Store({.type = "ZAR_ZAMBIA", .otid = 70});
  // Every amount is different, so two columns mixed up on the way into the bill would show. The
  // letter X checks that a letter other than the usual ones is sent as O.
  const int first = Store({.otid = 71, .letter = "X", .total = "0.125", .vat = "1.11", .vatBase = "2.22",
                           .tax = "3.33", .taxBase = "4.44", .tax2 = "5.55", .tax2Base = "6.66"});
  const int second = Store({.otid = 72, .total = "1234.5"});
  Resend();
  ASSERT_EQ(SentBills(), QStringList{"71"});
  const QJsonObject body = Service->BillCalls().first().Json;
  const QJsonObject bill = body.value("bill").toObject();
  EXPECT_EQ(bill.value("payment_type").toString(), "O");
  // Half a cent is rounded up: 0.125 becomes 0.13.
  EXPECT_EQ(bill.value("total_value").toString(), "0.13");
  EXPECT_EQ(bill.value("bill_datetime").toString(), "2024-03-05T09:07:03");
  // Puts the first entry of a tax list into one text in the order rate, base, tax, so 1.11 on 2.22
  // reads "7.50 2.22 1.11".
  const auto line = [&](const char* key) {
    const QJsonObject t = body.value(key).toArray().first().toObject();
    return t.value("rate").toString() + " " + t.value("base_value").toString() + " " + t.value("value").toString();
  };
  EXPECT_EQ(line("bill_taxes"), "7.50 2.22 1.11");
  EXPECT_EQ(line("bill_tax_gst"), "0.00 4.44 3.33");
  EXPECT_EQ(line("bill_tax_other"), "0.00 6.66 5.55");
  EXPECT_EQ(State(first), "complete|PC-71||offline link");
  // One run sends one row, so the second is still waiting.
  EXPECT_EQ(State(second), "offline|||offline link");

  // The main menu's "Send FIRS" sends the next.
  QAction* menu = MainForm->MenuAction("SendFIRS1");
  ASSERT_NE(menu, nullptr);
  menu->trigger();
  ASSERT_TRUE(WaitFor([] { return !TFIRSResend::Instance().Running(); }));
  EXPECT_EQ(SentBills(), (QStringList{"71", "72"}));
  EXPECT_EQ(BillOf(Service->BillCalls()[1]).value("total_value").toString(), "1234.50");
  EXPECT_EQ(State(second), "complete|PC-72||offline link");
  // Nothing of this type is offline any more, so the number of posts stays at two.
  Resend();
  EXPECT_EQ(SentBills().size(), 2);
  EXPECT_EQ(State(zra), "offline|||offline link");
}

TEST_F(FIRSResendTest, ARefusalIsFinalWithItsMessageCutTo200CharactersAndTrimmed) {
  // The first 200 characters are 3 spaces, 190 a and 7 spaces, and trimming leaves the 190 a. The
  // cut falls within the spaces, so a result that was not trimmed afterwards would end in blanks.
  const QString message = "   " + QString(190, 'a') + QString(10, ' ') + QString(50, 'b');
  Service->QueueBillReplies({{400, QJsonDocument(QJsonObject{{"message", message}}).toJson()}});
  const int refused = Store({.otid = 80});
  Resend();
  EXPECT_EQ(State(refused), "fail||" + QString(190, 'a') + "|offline link");
  // The failed row is no longer offline, so a second run does not send it again.
  Resend();
  EXPECT_EQ(Service->BillCalls().size(), 1);
}

TEST_F(FIRSResendTest, OtherAnswersLeaveTheRowOfflineAndARenewedTokenIsKept) {
  MainForm->FIRS_Auth.Token = "tok-expired";
  // A 503 says nothing about the bill itself, so the row must stay offline for another try, unlike
  // the 400 in the test before.
  Service->QueueBillReplies({{503, "busy"}});
  const int row = Store({.otid = 81});
  Resend();
  EXPECT_EQ(State(row), "offline|||offline link");
  // The renewed token is stored even though the bill was not accepted, so the next run does not
  // have to ask for another.
  EXPECT_EQ(UnscrambleAccessCode(StoredToken()), "tok-1");
  Resend();
  EXPECT_EQ(State(row), "complete|PC-81||offline link");
}

TEST_F(FIRSResendTest, ARowThatNoLongerGivesItsSecurityCodeIsMarkedAndTheNextGoes) {
  const int stale = Store({.otid = 90, .staleCode = true});
  const int next = Store({.otid = 91});
  Resend();
  // The stale row is marked without being posted, and the same run moves on to the next one.
  // Otherwise a row that can never be sent would hold up all those after it.
  EXPECT_EQ(SentBills(), QStringList{"91"});
  EXPECT_TRUE(State(stale).startsWith("fail||Not sent: the bill no longer gives its security code")) << State(stale).toStdString();
  EXPECT_EQ(State(next), "complete|PC-91||offline link");
}

TEST_F(FIRSResendTest, AStoreWithoutAutomaticSyncDrainsItsQueueAndItsOlderRowsOnTheQueuesTimer) {
  Reg.WriteBool("General", "AutoSync", false);
  Reg.WriteString("FIRS", "Device", "DEV7");
  // The settings are read back from this row further down, so it must hold the same values SetUp
  // gave the form. The token and the password are stored scrambled, the others as they are. The
  // name is in small letters to show that case does not matter.
  ExecSql(Sql(),
          "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_TOKEN, INT_SETTING1_VALUE, INT_SETTING2_VALUE, "
          "INT_SETTING3_VALUE, INT_SETTING4_VALUE, INT_SETTING5_VALUE, INT_SETTING6_VALUE) values "
          "(next value for GEN_INTEGRATION_INT_ID, 'firs_nigeria', true, ?, ?, ?, ?, ?, '12345678-0001', 'LAG01')",
          {ScrambleAccessCode("tok-good"), Service->Credentials().UserName,
           ScrambleAccessCode(Service->Credentials().Password), Service->Credentials().ClientId,
           Service->Credentials().ClientSecret});
  Commit();
  // A bill the tender queued, and a row of the store from before the queue.
  Service->QueueBillReplies({{503, "busy"}});
  Dialogs->ExpectMessage("FIRS data not sent.");
  tender::TTenderModel& m = Pay();
  ASSERT_TRUE(WaitFor([&] { return m.OK_Done; }));
  const int sale = Cash->opentable_ID_Var;
  ASSERT_EQ(Queued(), 1);
  // This row has no queue entry, so only the resend can send it.
  const int older = Store({.otid = 60});

  // Switched off first, so that finding it on again proves the flag was read from the store.
  MainForm->FIRS_Active = false;
  MainForm->ReadIntegrationFlags();
  ASSERT_TRUE(MainForm->FIRS_Active);
  // With the sync timer idle, the queue's own timer is the only one of the two left to send
  // anything.
  EXPECT_FALSE(MainForm->Vosk_Sync_Timer->isActive());
  ASSERT_TRUE(TFiscalQueue::Instance().Running());
  // Started again with a short interval so that the test does not wait for the normal one.
  TFiscalQueue::Instance().Start(20);
  ASSERT_TRUE(WaitFor([&] {
    // Waits for both kinds of work, the queued bill and the older row, and for the resend to have
    // ended before the queue is stopped.
    return Queued() == 0 && State(older).startsWith("complete") && !TFIRSResend::Instance().Running();
  }));
  TFiscalQueue::Instance().Stop();
  EXPECT_EQ(Rows(sale).value(0).left(9), "complete|");
  // Posted once at the tender, where it got the 503, and once from the queue. The older row went
  // out a single time.
  EXPECT_EQ(SentBills().count(QString::number(sale)), 2);
  EXPECT_EQ(SentBills().count("60"), 1);
}

// The same through the loopback server.
class FIRSServerTest : public FIRSResendTest {
protected:
  // Sends the fixture's work through the server; the inherited setup and helpers stay the same, so
  // differences between the two ways show up as failures.
  bool ThroughServer() const override { return true; }
};

TEST_F(FIRSServerTest, AnAcceptedBillThroughTheServerIsRecorded) { AcceptedSale(); }

TEST_F(FIRSServerTest, TheResendThroughTheServerCompletesTheOldestRow) {
  const int first = Store({.otid = 71});
  const int second = Store({.otid = 72});
  // One run completes one row here as well, and the later row keeps its offline state.
  Resend();
  EXPECT_EQ(State(first), "complete|PC-71||offline link");
  EXPECT_EQ(State(second), "offline|||offline link");
}

}  // namespace
