// PAY on a till whose database server goes away: the press ends with the lost connection's message, nothing
// is handed on as paid, and once the server answers again the next press stores the sale whole.
#include "pos/tender/tests/TenderFixture.h"

using namespace tender;

namespace {

class TenderServerTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    Reg.WriteBool("CReg", "AllCash", true);
    Db->MainTransaction.Commit();
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    Db->MainTransaction.StartTransaction();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(TenderServerTest, ALostServerEndsThePressAndTheNextPressStoresTheSale) {
  Scan(1, 2);
  Scan(2, 1);
  TTenderModel& m = Open();
  m.Fields[tCash].Text = "40";
  Server->Kill();
  Dialogs->ExpectMessage(kLostLinkMessage);
  EXPECT_NO_THROW(m.Pay_ButtonClick());
  EXPECT_FALSE(m.OK_Done);
  EXPECT_FALSE(m.gCloseFlag);
  EXPECT_TRUE(m.PayEnabled);
  EXPECT_EQ(m.Fields[tCash].Text, "40") << "the amounts stay for the next press";

  Server->Restart();
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done);
  TFDConnection reader("reader");
  reader.Database = Db->QueltoDBConnection.Database;
  reader.Open();
  QSqlQuery q = ExecSql(reader.Db(), "select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 2);
}

}  // namespace
