// The stock adjustments history through a Firebird server of the test's own: a revert while the server is
// gone changes nothing and is said, and goes through once it answers; a revert while another till changes a
// price runs again on that till's price instead of overwriting it.
#include <QtSql/QSqlQuery>
#include <functional>
#include <utility>

#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/tests/HistoryFixture.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using namespace historytest;

class StockHistoryServerTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 10 where PRODUCTID = 1");
    Header({1, "A count"});
    Line({10, 1, 1, "Cola", 3, 3, 0, "0", "0", false, "2.5000", "9.0000", "15.0000"});
    Commit();
    Server = MoveToPrivateServer();
  }
  // What another till reads.
  QVariant Committed(const QString& sql) {
    return stocktest::CommittedOn(Server->ServerPath(DbPath), sql);
  }
  Currency CommittedRetail() {
    return Currency::FromVariant(Committed("select RETAILPRICE from PRODUCT where PRODUCTID = 1"));
  }
  int CommittedPriceLines() {
    return Committed("select count(*) from TRACKQTYUPDATE where PRICEUPDATE = true").toInt();
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

// Scripted dialogs that stop the server once the revert's question is answered.
class TServerGoesAtTheQuestion : public testsupport::ScriptedDialogs {
public:
  std::function<void()> Gone;
  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override {
    const int answer = ScriptedDialogs::MessageDlg(text, type, buttons);
    if (Gone && text.startsWith("Continue")) std::exchange(Gone, nullptr)();
    return answer;
  }
};

TEST_F(StockHistoryServerTest, ARevertWhileTheServerIsGoneIsSaidAndCanBeDoneAgain) {
  TStockTakeViewF& v = Screen();
  auto* dialogs = new TServerGoesAtTheQuestion;
  std::unique_ptr<platform::Dialogs> previous = platform::Dialogs::Install(std::unique_ptr<platform::Dialogs>(dialogs));
  dialogs->Gone = [this] { Server->Kill(); };
  dialogs->ExpectMessage("Continue to change", platform::mrYes);
  dialogs->ExpectMessage("The price revert could not be saved; nothing was changed.");
  EXPECT_NO_THROW(v.RevertToHighestPrice());
  EXPECT_EQ(dialogs->Pending(), 0u);
  platform::Dialogs::Install(std::move(previous));
  Server->Restart();
  EXPECT_EQ(CommittedRetail(), M("10"));
  EXPECT_EQ(CommittedPriceLines(), 0);
  Dialogs->ExpectMessage("Continue to change", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  v.RevertToHighestPrice();
  EXPECT_EQ(CommittedRetail(), M("15"));
  EXPECT_EQ(CommittedPriceLines(), 1);
}

TEST_F(StockHistoryServerTest, ARevertWhileAnotherTillRaisesThePriceKeepsThatTillsPrice) {
  TStockTakeViewF& v = Screen();
  // The other till puts Cola at 20.00 and keeps its transaction open a moment.
  stocktest::TOtherTill till(Server->ServerPath(DbPath), "update PRODUCT set RETAILPRICE = 20 where PRODUCTID = 1");
  till.Start();
  // The revert reads 10.00 first; its write meets the other till's and runs again on 20.00.
  const int retries = WriteUnitRetries();
  Dialogs->ExpectMessage("Continue to change", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  v.RevertToHighestPrice();
  EXPECT_EQ(till.Finish(), "");
  EXPECT_EQ(CommittedRetail(), M("20"));
  EXPECT_EQ(CommittedPriceLines(), 0);
  EXPECT_GT(WriteUnitRetries(), retries);
}

}  // namespace
