// The stock-low list e-mailed through the fake cloud on 127.0.0.1 over TLS: asked for on the screen with
// the user's address, and sent by the cash-up's unseen screen with no address and no question.
#include <QtWidgets/QTabWidget>

#include "pos/analysis/StockLowU.h"
#include "pos/sync/tests/CloudFixture.h"

namespace {

using namespace cloudtest;

// Each test seeds one low product and a signed-in user, triggers the mailing, then takes the
// arguments the fake cloud recorded for the single SendNotifications call and checks them by
// position: 0 the kind, 1 the subject, 3 the address, 7 the file name, 11 the file.
class StockLowMailTest : public CloudTest {
protected:
  void SetUp() override {
    CloudTest::SetUp();
    RememberAnn();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    // Bread gets on the list because its warning is on and its stock of 2 is under its indicator
    // of 5.
    ExecSql(db, "insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY, QLOWWARNING, QLOWINDICATOR, MAX_QTY) "
                "values (1, 'Bread', 2, 'yes', 5, 20)");
    ExecSql(db, "insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE, EMAIL) values (9, 'Ann', 'A', true, ?)",
            {"ann@shop.example"});
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Form->The_UserID = 9;
  }
  // Waits for the sending to go idle before counting calls. With no call it returns an empty
  // array, so the caller's size assertion stops the test before an element is read.
  QJsonArray OnlyCall() {
    EXPECT_TRUE(WaitIdle());
    const auto calls = Peer->CallsOf("SendNotifications");
    EXPECT_EQ(calls.size(), 1);
    return calls.isEmpty() ? QJsonArray() : calls[0].Sent;
  }
};

TEST_F(StockLowMailTest, TheScreenSendsTheListToTheAddressGiven) {
  testsupport::ScopedDialogs dialogs;
  TStockLowForm f;
  // The form is never shown here, so the list is loaded by hand.
  f.GetGridInfo();
  f.PageControl1->setCurrentWidget(f.TabSheet1);
  dialogs->ExpectMessage("Would you like to email the stock low report summary?", platform::mrYes);
  dialogs->ExpectMessage("Would you like to set an email address before sending?", platform::mrYes);
  // The spaces around the address must be gone in the call.
  dialogs->ExpectInput("Enter email", QString(" ann@shop.example "));
  f.AdvGlowButton17Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QJsonArray s = OnlyCall();
  ASSERT_GE(s.size(), 12);
  EXPECT_EQ(s.at(0).toString(), "pos_stocklow");
  EXPECT_EQ(s.at(1).toString(), "Corner Shop Stock Low Report");
  EXPECT_TRUE(s.at(2).toString().startsWith("See Stock Low Summary Attached : ")) << s.at(2).toString().toStdString();
  EXPECT_EQ(s.at(3).toString(), "ann@shop.example");
  EXPECT_EQ(s.at(7).toString(), "StockLowReport.CSV");
  // The attachment travels as base64; decoded, its row starts with the seeded name, stock and
  // indicator.
  const QString file = QString::fromUtf8(QByteArray::fromBase64(s.at(11).toString().toLatin1()));
  EXPECT_TRUE(file.contains("Bread,2,5,")) << file.toStdString();
}

TEST_F(StockLowMailTest, TheCashupsUnseenScreenSendsWithoutAQuestion) {
  testsupport::ScopedDialogs dialogs;  // nothing may be shown
  analysis::MailStockLowUnseen();
  const QJsonArray s = OnlyCall();
  ASSERT_GE(s.size(), 8);
  EXPECT_EQ(s.at(0).toString(), "pos_stocklow");
  // Empty even though user 9 has an EMAIL stored.
  EXPECT_EQ(s.at(3).toString(), "");
  EXPECT_EQ(s.at(7).toString(), "StockLowReport.CSV");
  EXPECT_TRUE(dialogs->ShownDialogs().empty());
}

}  // namespace
