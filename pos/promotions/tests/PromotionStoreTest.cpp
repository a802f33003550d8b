// The rule tables as the till reads them, and the till running the pass over a sale it stores: on a store
// database, and through the loopback server with another till changing the rules.
#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Clock.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/promotions/PromotionPass.h"

using namespace entrytest;
using namespace promotions;

namespace {

struct RComboInsert {
  QString type = "combo";
  QString trigType = "Free Item";
  int trigCat = -1, trigProd = -1, freeCat = -1, freeProd = -1;
  const char* buy = "1";
  const char* get = "1";
  QString group{};
  QVariant removed{};
  int specialId = -1;
};

void AddCombo(const QSqlDatabase& db, const RComboInsert& c) {
  ExecSql(db,
          "insert into COMBOS (COM_ID, COM_GROUP, COM_TYPE, COM_TRIGERTYPE, COM_TRIGGERCATID, COM_TRIGGERPRODID, "
          "COM_FREECATID, COM_FREEPRODID, COM_BUYQTY, COM_GETQTY, COM_BUYTOQTY, COM_GETDISC, COM_FIXEDPRICE, "
          "COM_GROUPNAME, COM_REMOVED, COM_ACCESSID, COM_SPECIAL_ID, COM_SLIDING) "
          "values (-1, -1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 0, ?, false)",
          {c.type, c.trigType, c.trigCat, c.trigProd, c.freeCat, c.freeProd, c.buy, c.get, c.group, c.removed,
           c.specialId});
}

class PromotionStoreTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (10, 'DRINKS', 0)");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (11, 'SODA', 10)");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (12, 'FIZZ', 11)");
    Product({.id = 1, .name = "Cola", .minAmount = "-1"});
    Product({.id = 2, .name = "Chips", .retail = "5.0000", .cost = "3.0000", .minAmount = "-1"});
  }
  void Combo(const RComboInsert& c) { AddCombo(Sql(), c); }
  // The promotion lines in force on the sale: description and amount.
  QStringList Benefits() const {
    QStringList out;
    for (const RProductDetails& l : Lines())
      if (l.P_CatArray == QLatin1String(kCatPromotion) && l.Q_Array != 0)
        out << l.P_DescArray + " " + QString::number(l.P_RealRetail * l.Q_Array, 'f', 2);
    return out;
  }
};

TEST_F(PromotionStoreTest, RulesLoadWithTheirKindsNamesAndOrder) {
  Combo({.trigCat = 10, .freeProd = 2, .buy = "2"});
  Combo({.trigProd = 1, .freeProd = 999, .buy = "3"});         // a product that is gone
  Combo({.trigCat = 0, .trigProd = 0, .freeCat = 0, .buy = "0"});  // ids the cloud did not know
  Combo({.trigProd = 1, .freeProd = 1, .group = "Pair"});
  Combo({.trigProd = 2, .freeProd = 2, .group = "Pair", .removed = true});  // withdrawn, still a member
  Combo({.type = "voucher", .trigProd = 1, .freeProd = 1, .buy = "9"});
  MainForm->CommitWork();

  const TComboArray rules = LoadRules(Sql(), "combo");
  ASSERT_EQ(rules.size(), 4);
  const struct {
    int buy, trigger, free;
    QStringList triggerNames, freeNames;
  } expected[] = {
      {3, kKindProduct, kKindProduct, {"Cola"}, {""}},
      {2, kKindCategory, kKindProduct, {"DRINKS", "SODA"}, {"Chips"}},
      {1, kKindNone, kKindNone, {}, {}},  // a buy quantity of 0 counts as 1
      {1, kKindGroup, kKindGroup, {"Cola", "Chips"}, {"Cola", "Chips"}},
  };
  const auto names = [](const RCombos& r, bool trigger) {
    const int kind = trigger ? r.Trigger_Index : r.Free_Index;
    if (kind == kKindCategory) return trigger ? r.Trigger_Cat : r.Free_Cat;
    if (kind == kKindProduct) return QStringList{trigger ? r.Trigger_Prod : r.Free_Prod};
    if (kind == kKindGroup) return trigger ? r.Trigger_Group : r.Free_Group;
    return QStringList{};
  };
  // Rules of equal buy quantity keep their stored order; sort those two by kind to compare.
  QList<RCombos> got = rules;
  std::stable_sort(got.begin(), got.end(), [](const RCombos& a, const RCombos& b) {
    return a.Buy_Qty != b.Buy_Qty ? a.Buy_Qty > b.Buy_Qty : a.Trigger_Index < b.Trigger_Index;
  });
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].Buy_Qty, expected[i].buy);
    EXPECT_EQ(got[i].Trigger_Index, expected[i].trigger);
    EXPECT_EQ(got[i].Free_Index, expected[i].free);
    QStringList t = names(got[i], true), f = names(got[i], false);
    t.sort();
    f.sort();
    QStringList et = expected[i].triggerNames, ef = expected[i].freeNames;
    et.sort();
    ef.sort();
    EXPECT_EQ(t, et);
    EXPECT_EQ(f, ef);
  }
  EXPECT_EQ(LoadRules(Sql(), "voucher").size(), 1);
}

TEST_F(PromotionStoreTest, TillStoresExactlyTheDiscountsInForce) {
  // Tuesday 14:00 to 16:00 only.
  ExecSql(Sql(),
          "insert into SPECIALPRICECAT (PRICESPECIALID, DESCRIPTION, SPECIALFLAG, \"ACTIVE\", SPECIFICDAYS, TUESDAY, "
          "TUE_START, TUE_END) values (5, 'Tea time', true, true, true, true, '14:00', '16:00')");
  Combo({.trigProd = 1, .freeProd = 1, .buy = "2", .specialId = 5});
  MainForm->CommitWork();
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
  Cash->LoadSalePromotions();

  Scan(1);
  EXPECT_EQ(Benefits(), QStringList{});
  Scan(1);
  EXPECT_EQ(Benefits(), QStringList{"Disc Cola -10.00"});
  ASSERT_TRUE(Cash->addProduct(false, false));
  Scan(1, 3);  // five colas: two sets
  EXPECT_EQ(Benefits(), QStringList{"Disc Cola -20.00"});
  ASSERT_TRUE(Cash->addProduct(false, false));

  // The stored sale holds the one discount in force, not the one before it.
  QSqlQuery q = ExecSql(Sql(),
                        "select L.QUANTITY, L.TOTAL from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP S "
                        "on S.PRODUCTSSOLDID = L.PRODUCTSSOLDID where L.OPENTABLEID = ? and S.CATEGORIE = 'PROMOTION'",
                        {Cash->opentable_ID_Var});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toDouble(), 1);
  EXPECT_EQ(platform::Currency::FromVariant(q.value(1)).Format(2), "-20.00");
  EXPECT_FALSE(q.next());

  // After the window the next change leaves no discount.
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(16, 30)));
  Scan(2);
  EXPECT_EQ(Benefits(), QStringList{});
  platform::Clock::Reset();
}

TEST_F(PromotionStoreTest, UnreadableRulesAreShownAndLeaveNone) {
  Cash->gCombosArray = {RCombos{}};
  ExecSql(Sql(), "drop table COMBOS");
  MainForm->CommitWork();
  Dialogs->ExpectMessage("The promotion rules could not be read");
  Cash->LoadSalePromotions();
  EXPECT_TRUE(Cash->gCombosArray.isEmpty());
  Scan(1);  // the sale goes on without promotions
  EXPECT_EQ(Lines().size(), 1);
}

class PromotionServerTest : public PromotionStoreTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(PromotionServerTest, AnotherTillsRuleReachesTheNextSale) {
  MainForm->CommitWork();
  Cash->LoadSalePromotions();
  Scan(1, 2);
  EXPECT_EQ(Benefits(), QStringList{});

  TFDConnection other("other-till");
  other.Database = Db->QueltoDBConnection.Database;
  other.Open();
  TFDTransaction otherWork(other);
  otherWork.StartTransaction();
  AddCombo(other.Db(), {.trigCat = 10, .freeCat = 10, .buy = "1"});
  otherWork.Commit();
  // The rule comes with the next sale's load, not in the middle of this one.
  Scan(1);
  EXPECT_EQ(Benefits(), QStringList{});
  MainForm->CommitWork();
  Cash->setArrayLength(-1);
  Cash->LoadSalePromotions();
  ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'FIZZ' where PRODUCTID = 1");  // a sub-sub-category: not in
  Scan(1, 2);
  EXPECT_EQ(Benefits(), QStringList{});
  ExecSql(Sql(), "update PRODUCT set CATEGORIE = 'SODA' where PRODUCTID = 2");  // a direct sub-category: in
  Scan(2, 2);
  EXPECT_EQ(Benefits(), QStringList{"Disc Chips -10.00"});
}

}  // namespace
