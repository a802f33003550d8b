// Average costing: the company's switch read from the store, and the average a delivery gives.
#include <gtest/gtest.h>

#include "pos/accounting/AvgCost.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

using platform::Currency;

// The average is (stock × its cost + delivery × its cost) / total: (10×4 + 10×6) / 20 = 5. The
// total is taken as given, so 40 in place of 20 gives 2.5. A total of 0 or a negative quantity
// gives the delivery's cost: for -3 and 5 the formula would say 18 / 2 = 9, but 6 is expected.
TEST(AvgCostTest, TheAverageOfStockAndDelivery) {
  const struct {
    const char* what;
    double inStock;
    const char* cost;
    double received;
    const char* receivedCost;
    double total;
    double expected;
  } cases[] = {
      {"10 at 4 and 10 at 6", 10, "4", 10, "6", 20, 5},
      {"nothing in stock", 0, "4", 5, "6", 5, 6},
      {"a total of 0", 0, "4", 0, "6", 0, 6},
      {"negative stock", -3, "4", 5, "6", 2, 6},
      {"a negative delivery", 3, "4", -5, "6", -2, 6},
      {"a total other than the sum", 10, "4", 10, "6", 40, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(accounting::CalculateAvgCost(c.inStock, Currency::FromString(QString(c.cost)), c.received,
                                                  Currency::FromString(QString(c.receivedCost)), c.total),
                     c.expected);
  }
}

class AvgCostDbTest : public testsupport::StoreDbTest {};

TEST_F(AvgCostDbTest, TheCompanySettingSwitchesAverageCosting) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // The column has three states. The first value is a null bool, written as NULL, and counts as
  // switched off.
  for (const QVariant& setting : {QVariant(QMetaType::fromType<bool>()), QVariant(false), QVariant(true)}) {
    Db->MainTransaction.StartTransaction();
    ExecSql(db, "update YOURINFO set USE_AVGCOST = ? where YOURKEY = 1", {setting});
    Db->MainTransaction.Commit();
    // The setting is read in a new transaction after the commit, so the value comes from what was
    // stored.
    Db->MainTransaction.StartTransaction();
    EXPECT_EQ(accounting::Use_AvgCost(db), !setting.isNull() && setting.toBool()) << setting.toString().toStdString();
    Db->MainTransaction.Commit();
  }
}

}  // namespace
