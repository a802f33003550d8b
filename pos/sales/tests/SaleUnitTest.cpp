// A sale's changes that write several rows are one unit: a step that fails half-way leaves nothing for a
// later commit to store, and another till's change of the same rows (through the loopback server) runs
// the change again whole instead of losing it.
#include <QtCore/QThread>
#include <atomic>

#include "pos/core/WriteUnit.h"
#include "pos/sales/SaleCommands.h"
#include "pos/sales/tests/SaleTestSupport.h"

using saletest::Line;

namespace {

class SaleUnitTest : public saletest::SaleDbTest {
protected:
  // Stores a sale of `lines` and leaves the screen's sale empty again; the sale's key.
  int StoredSale(std::initializer_list<RProductDetails> lines) {
    Life.NewSaleState(QString());
    AddLines(lines);
    EXPECT_TRUE(Store.addProduct(true, false));
    return Sale.opentable_ID_Var;
  }
};

TEST_F(SaleUnitTest, AStateWordWhoseLinksCannotTakeItLeavesTheHeaderAsItWas) {
  const int id = StoredSale({Line(11, "Apple", 1, 10), Line(12, "Bread", 2, 5)});
  const QVariant edits = Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id});
  Ddl("create exception E_LINKS_REFUSED 'the links refuse the word'");
  Ddl("create trigger T_LINKS_REFUSED for SOLDLINKSTEMP before update as begin exception E_LINKS_REFUSED; end");

  EXPECT_THROW(Life.UpateOpentableComment(id, "laybuy"), platform::Exception);
  // Whatever commits next stores no header that names a word its lines do not carry.
  ASSERT_TRUE(Form->CommitWork());
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "open");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'open'", {id}), 2);
  EXPECT_EQ(Value("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}), edits);

  Ddl("drop trigger T_LINKS_REFUSED");
  EXPECT_TRUE(Life.UpateOpentableComment(id, "laybuy"));
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "laybuy");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'laybuy'", {id}), 2);
}

TEST_F(SaleUnitTest, AMergeThatMeetsAnotherTillsChangeOfTheSaleRunsAgainWhole) {
  // Both tills reach the store through the server.
  const QString path = ReachThroughServer();
  const int from = StoredSale({Line(11, "Apple", 1, 10), Line(12, "Bread", 2, 5)});
  const int into = StoredSale({Line(13, "Cheese", 1, 30)});
  ASSERT_NE(from, into);

  // Another till touches the sale being merged and holds its row while this till reaches it.
  std::atomic<bool> holding{false};
  std::string otherFailure;
  QThread* other = QThread::create([&] {
    try {
      const std::unique_ptr<TdmDBConnection> till = testsupport::OpenTill(path);
      till->MainTransaction.StartTransaction();
      ExecSql(till->QueltoDBConnection.Db(), "update OPENTABLETEMP set LASTUPDATE = current_timestamp where OPENTABLEID = ?",
              {from});
      holding = true;
      QThread::msleep(500);
      till->MainTransaction.Commit();
    } catch (const std::exception& e) {
      otherFailure = e.what();
      holding = true;
    }
  });
  other->start();
  while (!holding) QThread::msleep(10);
  const int retriesBefore = WriteUnitRetries();
  EXPECT_NO_THROW(salecommands::MergeSale(from, into));
  other->wait(30000);
  delete other;
  ASSERT_EQ(otherFailure, "");

  EXPECT_GT(WriteUnitRetries(), retriesBefore) << "the merge lost the race and ran again";
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {from}).toString(), "closed");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {from}), 0);
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {into}), 3);
}

}  // namespace
