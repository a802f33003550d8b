// SMS and invoice e-mail through the cloud service against the fake cloud peer over TLS: the fields of
// both requests, what sends nothing, a "-201" reply, and two SMS and two e-mails in a row.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/core/MainUnit.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/ServerProxyU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

using fiscal::TNotifications;
using platform::Currency;

namespace {

class InvoiceNotifyTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop', "
                   "EMAIL = 'shop@example.com' where YOURKEY = 1");
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Home.WriteFile("files/settings.ini", QStringLiteral("[server]\nip=localhost\nport=%1\ncafile=%2\n")
                                             .arg(Peer->Port())
                                             .arg(Certificates.CaFile()));
    Home.WriteFile("config/Quelto/User.dat",
                   "[user]\nuser1=ann@example.com\nread1=1\n[provider]\nproviderID=77\n[settings]\nset1=" +
                       ScrambleText("k-1234", UserKeyScrambleKey(), 0, 5) + "\n");
    Form = std::make_unique<TMainForm>();
    Invoice = Home.Path("temp/Inv_9_Corner Shop.pdf");
    Home.WriteFile("temp/Inv_9_Corner Shop.pdf", "%PDF-1.4 invoice nine");
  }
  void TearDown() override {
    EXPECT_TRUE(QTest::qWaitFor([this] { return N().Running() == 0; }, 30000));
    Form.reset();
    Peer.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  TNotifications& N() { return TNotifications::Of(*Form); }
  bool WaitIdle() {
    return QTest::qWaitFor([this] { return N().Running() == 0 && N().SMSWaiting() == 0 && N().EmailWaiting() == 0; },
                           30000);
  }
  void Mail(const QString& file, const QString& invoice = "INV9") {
    Form->SendInv_Email(file, "ann@example.com", "", "Ann", "5", "Thank you", invoice,
                        QDateTime(QDate(2026, 3, 7), QTime(14, 0)), Currency::FromDouble(12.5), true);
  }
  static QStringList Texts(const QJsonArray& a) {
    QStringList out;
    for (const QJsonValue& v : a) out << v.toVariant().toString();
    return out;
  }

  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
  QString Invoice;
};

TEST_F(InvoiceNotifyTest, AnSMSCarriesItsKindCellTextAndProvider) {
  Peer->Reply("sendSMS", {"1;Sent"});
  Form->Send_SMSNotify("singleSMS", "0821234567", "Ann", "5", "Your balance is 10.00");
  EXPECT_TRUE(N().SMSBusy());
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->CallsOf("sendSMS");
  ASSERT_EQ(calls.size(), 1);
  const QJsonArray s = calls[0].Sent;
  EXPECT_EQ(s[0].toString(), "");
  EXPECT_EQ(s[2].toString(), "singleSMS");
  EXPECT_EQ(s[3].toString(), "0821234567");
  EXPECT_EQ(s[4].toString(), "Your balance is 10.00");
  EXPECT_EQ(s[5].toInt(), 77);
  EXPECT_EQ(calls[0].User, "ann@example.com");
  EXPECT_FALSE(N().SMSBusy());
}

TEST_F(InvoiceNotifyTest, TwoSMSInARowAreBothSentInOrder) {
  testsupport::FakeServerMethodPeer::Script slow;
  slow.Reply = QJsonArray{"1;Sent"};
  slow.DelayMs = 300;
  Peer->SetScript("sendSMS", slow);
  Form->Send_SMSNotify("singleSMS", "0821111111", "", "", "first");
  Form->Send_SMSNotify("singleSMS", "0822222222", "", "", "second");
  EXPECT_EQ(N().SMSWaiting(), 1);
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->CallsOf("sendSMS");
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Sent[4].toString(), "first");
  EXPECT_EQ(calls[1].Sent[4].toString(), "second");
}

TEST_F(InvoiceNotifyTest, ARefusedReplyIsShownToTheCashier) {
  Peer->Reply("sendSMS", {"-201;No SMS credits left"});
  Dialogs->ExpectMessage("No SMS credits left");
  Form->Send_SMSNotify("singleSMS", "0821234567", "", "", "hello");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(InvoiceNotifyTest, AnInvoiceEmailCarriesTheFileAndTheInvoiceFields) {
  const QByteArray bytes = "%PDF-1.4 invoice nine";
  Peer->Reply("sendInvoiceNotification", {QString::number(bytes.size()), "1;Mail sent"});
  Mail(Invoice);
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->CallsOf("sendInvoiceNotification");
  ASSERT_EQ(calls.size(), 1);
  const QJsonArray s = calls[0].Sent;
  EXPECT_EQ(s[0].toString(), "Inv_9_Corner Shop.pdf");
  EXPECT_EQ(QByteArray::fromBase64(s[1].toString().toLatin1()), bytes);
  const QStringList fields = Texts(s);
  // E-mail, SMS, client, send SMS, send mail, copy, mail text, amounts, client id, invoice, message,
  // provider e-mail, date, provider name, provider id.
  EXPECT_EQ(fields.mid(2), (QStringList{"ann@example.com", "", "Ann", "false", "true", "true", "Thank you",
                                        "12.5000", "12.5000", "5", "INV9", "", "shop@example.com", "07032026",
                                        "Corner Shop", "77"}));
  // The invoice file is the caller's and outlives the request.
  QTest::qWait(50);
  EXPECT_TRUE(QFile::exists(Invoice));
}

TEST_F(InvoiceNotifyTest, NothingGoesOutWithoutTheFileOrACloudLink) {
  const struct {
    const char* name;
    const char* syncId;
    bool removeFile;
  } cases[] = {{"missing file", "WH-1", true}, {"blank sync id", "   ", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = ? where YOURKEY = 1", {QString(c.syncId)});
    const QString file = c.removeFile ? Home.Path("temp/gone.pdf") : Invoice;
    Mail(file);
    EXPECT_EQ(N().Running(), 0);
    EXPECT_FALSE(N().EmailBusy());
  }
  QTest::qWait(200);
  EXPECT_TRUE(Peer->CallsOf("sendInvoiceNotification").isEmpty());
}

TEST_F(InvoiceNotifyTest, AnEmailWhileOneIsUnderWayWaitsForItsSlotThenGoes) {
  testsupport::FakeServerMethodPeer::Script slow;
  slow.Reply = QJsonArray{"21", "1;Mail sent"};
  slow.DelayMs = 300;
  Peer->SetScript("sendInvoiceNotification", slow);
  Mail(Invoice, "INV9");
  Mail(Invoice, "INV10");
  EXPECT_TRUE(N().EmailBusy());
  EXPECT_EQ(N().EmailWaiting(), 1);
  EXPECT_EQ(N().Running(), 1);
  ASSERT_TRUE(WaitIdle());
  const auto calls = Peer->CallsOf("sendInvoiceNotification");
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].Sent[12].toString(), "INV9");
  EXPECT_EQ(calls[1].Sent[12].toString(), "INV10");
}

TEST_F(InvoiceNotifyTest, AGeneralNotificationCarriesItsFilesAndShowsItsReplyWhenAskedTo) {
  const struct {
    const char* name;
    bool withFile;
    bool bypass;
    bool notify;
    bool sent;
    const char* shown;  // nullptr: nothing
  } cases[] = {
      {"attachment, notify", true, false, true, true, "Report mailed"},
      {"attachment, quiet", true, false, false, true, nullptr},
      {"no attachment", false, false, true, false, nullptr},
      {"no attachment, check bypassed", false, true, true, true, "Report mailed"},
  };
  Peer->Reply("SendNotifications", {"1;Report mailed"});
  int expected = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.shown) Dialogs->ExpectMessage(c.shown);
    fiscal::RGeneralNotify n{"pos_cashup", "Cashup", "See attached", "boss@example.com", {}, c.notify, c.bypass};
    if (c.withFile) n.Files << Invoice;
    N().SendGeneral(n);
    ASSERT_TRUE(WaitIdle());
    if (c.sent) ++expected;
    EXPECT_EQ(Peer->CallsOf("SendNotifications").size(), expected);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  const QStringList first = Texts(Peer->CallsOf("SendNotifications")[0].Sent);
  EXPECT_EQ(first.mid(0, 11), (QStringList{"pos_cashup", "Cashup", "See attached", "boss@example.com", "", "77",
                                           "WH-1", "Inv_9_Corner Shop.pdf", "", "", ""}));
  // Without a cloud link nothing goes out.
  ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = null where YOURKEY = 1");
  N().SendGeneral({"pos_cashup", "Cashup", "x", "", {Invoice}, true});
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Peer->CallsOf("SendNotifications").size(), expected);
}

}  // namespace
