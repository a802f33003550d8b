// Two tills on one Firebird server: what another till changes reaches this till's next press once its
// work is committed, and this till's presses add nothing half-done.
#include "pos/entry/tests/EntryFixture.h"
#include "pos/sales/NotFoundU.h"

using namespace entrytest;

namespace {

class EntryServerTest : public EntryTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(EntryServerTest, AnotherTillsChangesReachTheNextPress) {
  Product({.id = 400, .name = "Pizza", .qty = 5, .soldNegative = "no"});
  Button({.name = "BitBtn1", .pid = 400, .caption = "Pizza"});
  MainForm->CommitWork();
  Press("BitBtn1", "Pizza");
  ASSERT_EQ(Lines().size(), 1);

  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction otherWork(other);
  otherWork.StartTransaction();
  ExecSql(other.Db(), "update PRODUCT set RETAILPRICE = 12, QUANTITY = QUANTITY - 2 where PRODUCTID = 400");
  otherWork.Commit();
  MainForm->CommitWork();

  // The new price, and the stock the other till left: three, one of them on this sale already.
  Press("BitBtn1", "Pizza");
  ASSERT_EQ(Lines().size(), 2);
  EXPECT_DOUBLE_EQ(Lines()[1].P_RealRetail, 12);
  Dialogs->ExpectModal("TNotFoundForm", [](platform::Form& f) {
    EXPECT_EQ(static_cast<TNotFoundForm&>(f).Text(), "Item is out of stock");
    return int(platform::mrClose);
  });
  Dialogs->ExpectInput("User Code", std::nullopt);
  Press("BitBtn1", "Pizza", 2);
  EXPECT_EQ(Lines().size(), 2);
  EXPECT_EQ(Lines()[1].Q_Array, 1);

  otherWork.StartTransaction();
  ExecSql(other.Db(), "update PRODUCT set ONHOLD = 'yes' where PRODUCTID = 400");
  otherWork.Commit();
  MainForm->CommitWork();
  Dialogs->ExpectModal("TNotFoundForm", [](platform::Form& f) {
    EXPECT_EQ(static_cast<TNotFoundForm&>(f).Text(), "Item Is On Hold");
    return int(platform::mrClose);
  });
  Press("BitBtn1", "Pizza");
  EXPECT_EQ(Lines().size(), 2);
}

}  // namespace
