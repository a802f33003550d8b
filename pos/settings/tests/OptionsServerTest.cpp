// Page "8 Tender Types" and the invoice number on a store served over the loopback, as several tills
// share it: a server gone away during a rename, and another till's sale made while the number is asked.
#include <QtSql/QSqlQuery>

#include "pos/settings/Counters.h"
#include "pos/settings/tests/OptionsPageFixture.h"

namespace {

using optionspage::OptionsPageTest;

// Seeds a store, moves it behind a private server, and then drives the editor and the counter
// functions against it while that server is killed and restarted, or while a second connection
// acts as another till. Each test holds what the form or the counter function reports against what
// a fresh connection reads from the store afterwards, so a half-done or unsaved change cannot
// pass.
class OptionsServerTest : public OptionsPageTest {
protected:
  void SetUp() override {
    OptionsPageTest::SetUp();
    ExecSql(Sql(),
            "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP) "
            "values (30, 'Bitcoin', 'user', 'Banking')");
    // Both payment tables get one row naming the tender type by its text, so a rename has to reach
    // three tables in all.
    for (const char* table : {"PAYMENT", "PAYMENTTEMP"})
      ExecSql(Sql(),
              QString("insert into %1 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (-1, 7, 'Bitcoin', 5)")
                  .arg(table));
    ExecSql(Sql(), "insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (135, 'closed')");
    Commit();
    // The move comes after the commit, so the rows seeded above are in the store before it is
    // served.
    Server = MoveToPrivateServer();
  }
  void TearDown() override {
    // The base lets go of the main form and the store first, while the server object still exists.
    OptionsPageTest::TearDown();
    Server.reset();
  }
  // What another till sees, through a connection of its own.
  QVariant OtherTill(const QString& sql, const QVariantList& params = {}, bool write = false) {
    TFDConnection other("other_till");
    other.Database = Server->ServerPath(DbPath);
    other.Open();
    QVariant v;
    {
      // The handle and the query live only in this block, so neither still holds the connection
      // when Close runs.
      QSqlDatabase db = other.Db();
      db.transaction();
      QSqlQuery q = ExecSql(db, sql, params);
      // With write set no row is fetched and the result stays an invalid QVariant; the commit
      // below is what lets other connections see the change.
      if (!write && q.next()) v = q.value(0);
      q.finish();
      db.commit();
    }
    other.Close();
    return v;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(OptionsServerTest, ARenameWhileTheServerIsAwaySaysSoAndTheRetryRenamesEverything) {
  auto form = Shown();
  form->dbUserTenderTypes->setCurrentIndex(form->dbUserTenderTypes->findText("Bitcoin"));
  ASSERT_GE(form->dbUserTenderTypes->currentIndex(), 0);
  form->edtUserTenderType->setText("Crypto");
  // The server goes away only after the type is chosen and the new name typed, so the failure
  // falls on the click itself.
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The tender type could not be stored: ");
    EXPECT_NO_THROW(form->Button58->click());
    EXPECT_TRUE(dialogs->Messages().value(0).contains("Nothing was changed."));
  }
  EXPECT_EQ(form->edtUserTenderType->text(), "Crypto") << "what was typed stays for the retry";
  Server->Restart();
  // Each check opens a new connection, so it reads what is committed: the old name in all three
  // tables.
  EXPECT_EQ(OtherTill("select METHOD from PAYMETHOD where PAYMETHODID = 30").toString(), "Bitcoin");
  EXPECT_EQ(OtherTill("select count(*) from PAYMENT where WAYOFPAYMENT = 'Bitcoin'").toInt(), 1);
  EXPECT_EQ(OtherTill("select count(*) from PAYMENTTEMP where WAYOFPAYMENT = 'Bitcoin'").toInt(), 1);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Tender type updated");
    // The same form is clicked again without retyping anything.
    form->Button58->click();
  }
  EXPECT_EQ(OtherTill("select METHOD from PAYMETHOD where PAYMETHODID = 30").toString(), "Crypto");
  EXPECT_EQ(OtherTill("select count(*) from PAYMENT where WAYOFPAYMENT = 'Crypto'").toInt(), 1);
  EXPECT_EQ(OtherTill("select count(*) from PAYMENTTEMP where WAYOFPAYMENT = 'Crypto'").toInt(), 1);
  testsupport::ScopedDialogs dialogs;
  form->BitBtn1->click();
}

TEST_F(OptionsServerTest, AnotherTillsSaleMadeMeanwhileKeepsTheInvoiceNumberAboveIt) {
  EXPECT_EQ(options::HighestInvoiceKey(Sql()), 135);
  // A step of 0 reads the generator without moving it.
  const qint64 before = OtherTill("select gen_id(GEN_OPENTABLETEMP_OPENTABLEID, 0) from rdb$database").toLongLong();
  // While this till's manager is asked, another till sells under key 150.
  OtherTill("insert into OPENTABLETEMP (OPENTABLEID, COMMENT) values (150, 'closed')", {}, true);
  // 140 is above the 135 read earlier but below the other till's 150, so the maximum must be read
  // again at this moment. The refusal leaves the generator as it was.
  EXPECT_EQ(options::SetNextInvoiceNumber(140), "New Inv No can not be below current max Inv No - 150");
  EXPECT_EQ(OtherTill("select gen_id(GEN_OPENTABLETEMP_OPENTABLEID, 0) from rdb$database").toLongLong(), before);
  // The limit is inclusive: 150 equals the highest key and is accepted.
  EXPECT_EQ(options::SetNextInvoiceNumber(150), std::nullopt);
  EXPECT_EQ(OtherTill("select gen_id(GEN_OPENTABLETEMP_OPENTABLEID, 0) from rdb$database").toLongLong(), 150);
}

}  // namespace
