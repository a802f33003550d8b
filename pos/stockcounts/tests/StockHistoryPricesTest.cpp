// The price side of the stock adjustments history on a real store: the day's price updates, the walk back
// up to each product's highest recorded selling price, restoring old prices and typed selling prices, each
// behind the variance right, with a price line for every change, all of it or nothing.
#include <QtCore/QLocale>

#include "pos/stockservices/ProductSave.h"
#include "pos/stockcounts/tests/HistoryFixture.h"

namespace {

using namespace historytest;
using namespace stockcounts;

class StockHistoryPricesTest : public HistoryTest {
protected:
  void SetUp() override {
    HistoryTest::SetUp();
    ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 10 where PRODUCTID = 1");
    // Cola at 10.00 once stood at 12.00 (then 11.00) and was raised from 9.00 to 15.00 on a quantity line.
    Header({1, "Old prices", "priceUpdate"});
    Line({10, 1, 1, "Cola", 0, 0, 0, "0", "0", true, "2.5000", "12.0000", "11.0000"});
    Header({2, "A count", "qtyStockTake"});
    Line({20, 2, 1, "Cola", 3, 3, 0, "0", "0", false, "2.5000", "9.0000", "15.0000"});
    // Bread stands at its highest recorded price already.
    Line({21, 2, 2, "Bread", 3, 3, 0, "0", "0", false, "4.0000", "12.0000", "10.0000"});
    Commit();
  }
  Currency Retail(int product) { return Cost(product, "RETAILPRICE"); }
  // The price lines of the day's sheet: product, old and new selling price, old and new cost, item code.
  QList<QVariantList> PriceLines() {
    Commit();
    QList<QVariantList> lines = Rows(
        "select T.PRODUCTID, T.PRODRETAILOLD, T.PRODRETAILNEW, T.PRODCOSTOLD, T.PRODCOSTNEW, T.ITEMCODE, "
        "T.RETAILTYPE, T.PRICEUPDATE, T.QTY from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
        "where S.STOCKTAKE = 'Price updates 20/03/2026' and S.STOCKTAKE_TYPE = 'priceUpdate' order by T.TRACKQTYID");
    for (QVariantList& l : lines) {
      for (int i : {1, 2, 3, 4}) l[i] = Currency::FromVariant(l[i]).ToString();
      l[5] = l[5].toString();
    }
    return lines;
  }
  static QVariantList PriceLine(int product, const char* oldRetail, const char* newRetail, const char* oldCost,
                                const char* newCost, const QString& code = {}, const QString& type = "RetailPrice") {
    return {product, oldRetail, newRetail, oldCost, newCost, code, type, true, 0.0};
  }
};

TEST_F(StockHistoryPricesTest, TheRevertStepsUpThroughEachHigherPriceWithALineForEach) {
  TStockTakeViewF& v = Screen();
  Dialogs->ExpectMessage("Continue to change your retail back to last know highest price?", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  v.RevertToHighestPrice();
  EXPECT_EQ(Retail(1), M("15"));
  EXPECT_EQ(Retail(2), M("12")) << "at its highest already";
  EXPECT_EQ(Retail(3), M("2"));
  EXPECT_EQ(PriceLines(), (QList<QVariantList>{PriceLine(1, "10", "12", "2.5", "2.5"),
                                               PriceLine(1, "12", "15", "2.5", "2.5")}));
  EXPECT_EQ(Scalar("select LOGDATE from PRODUCT where PRODUCTID = 1").toDateTime(), platform::Clock::Now());
  // Again: nothing is higher now, and "Done" is said all the same.
  Dialogs->ExpectMessage("Continue to change", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  v.RevertToHighestPrice();
  EXPECT_EQ(PriceLines().size(), 2);
}

TEST_F(StockHistoryPricesTest, AFailureMidRevertLeavesEveryPriceAsItWas) {
  // The last product of the walk, by name.
  ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 1, PRODUCTNAME = 'Zest' where PRODUCTID = 3");
  Line({22, 2, 3, "Zest", 3, 3, 0, "0", "0", false, "1.0000", "5.0000", "5.0000"});
  Commit();
  // Its change, after Cola's two, is refused by the store.
  ExecSql(Sql(), "create exception E_NO_ZEST 'Zest may not change'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_ZEST for PRODUCT before update as begin if (new.PRODUCTID = 3 and "
                 "new.RETAILPRICE <> old.RETAILPRICE) then exception E_NO_ZEST; end");
  Commit();
  TStockTakeViewF& v = Screen();
  Dialogs->ExpectMessage("Continue to change", platform::mrYes);
  Dialogs->ExpectMessage("The price revert could not be saved; nothing was changed.");
  v.RevertToHighestPrice();
  EXPECT_EQ(Retail(1), M("10"));
  EXPECT_EQ(Retail(3), M("1"));
  EXPECT_TRUE(PriceLines().isEmpty());
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'priceUpdate'"), 1) << "no sheet either";
}

TEST_F(StockHistoryPricesTest, WithoutTheVarianceRightNoPriceChanges) {
  TStockTakeViewF& v = Pick(2);
  v.Rows->setData(v.Rows->index(0, THistoryRows::GridColumn("SetRetail")), "20");
  Form->The_UserID = backoffice::kNobody;
  const auto refused = [&](const std::function<void()>& command) {
    Dialogs->ExpectInput("Enter a user code that may authorise: View Variance Reports", std::nullopt);
    command();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  };
  refused([&] { v.RevertToHighestPrice(); });
  refused([&] { v.RestorePrice(TRestoredPrice::Retail); });
  refused([&] { v.RestorePrice(TRestoredPrice::Cost); });
  refused([&] { v.UpdateSelling(); });
  EXPECT_EQ(Retail(1), M("10"));
  EXPECT_EQ(Retail(2), M("12"));
  EXPECT_EQ(Cost(1), M("2.5"));
  EXPECT_TRUE(PriceLines().isEmpty());
}

TEST_F(StockHistoryPricesTest, RestoringAFilteredListChangesOnlyItsProductsWithALineEach) {
  TStockTakeViewF& v = Pick(2);
  v.FieldBox->setCurrentText("ProductName");
  v.OperatorBox->setCurrentText("=");
  v.SearchBox->setCurrentText("Br");
  v.FilterClick();
  ASSERT_EQ(Listed(), (QStringList{"21"}));
  Dialogs->ExpectMessage(
      "This will repalce your current retail price, with the old retail price listed below for the displayed products",
      platform::mrYes);
  v.RestorePrice(TRestoredPrice::Retail);
  EXPECT_EQ(Retail(2), M("12")) << "already at its old price: no change, no line";
  EXPECT_TRUE(PriceLines().isEmpty());
  ExecSql(Sql(), "update PRODUCT set RETAILPRICE = 13, COSTPRICE = 3.5 where PRODUCTID = 2");
  ExecSql(Sql(), "update TRACKQTYUPDATE set PRODCOSTOLD = 3 where TRACKQTYID = 21");
  Commit();
  v.LoadSheetList();
  v.FilterClick();
  Dialogs->ExpectMessage("current retail price", platform::mrYes);
  v.RestorePrice(TRestoredPrice::Retail);
  Dialogs->ExpectMessage("current cost price", platform::mrYes);
  v.RestorePrice(TRestoredPrice::Cost);
  EXPECT_EQ(Retail(2), M("12"));
  EXPECT_EQ(Cost(2), M("3"));
  EXPECT_EQ(Retail(1), M("10")) << "filtered out";
  EXPECT_EQ(PriceLines(), (QList<QVariantList>{PriceLine(2, "13", "12", "3.5", "3.5"),
                                               PriceLine(2, "12", "12", "3.5", "3", {}, "CostPrice")}));
  // A No restores nothing.
  Dialogs->ExpectMessage("current retail price", platform::mrNo);
  v.RestorePrice(TRestoredPrice::Retail);
  EXPECT_EQ(PriceLines().size(), 2);
}

TEST_F(StockHistoryPricesTest, TypedSellingPricesNeedAProfitAndAreAppliedOnce) {
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'COLA-1')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 1, 'Bar C', '600100')");
  Commit();
  TStockTakeViewF& v = Pick(2);
  const int price = THistoryRows::GridColumn("SetRetail");
  const int bread = v.ListedRows()[0], cola = v.ListedRows()[1];
  ASSERT_EQ(v.Rows->Text(cola, "PRODUCTNAME"), "Cola");
  // Cola costs 2.50: 2.50 including VAT leaves no profit.
  Dialogs->ExpectMessage("GP can not be negative");
  EXPECT_FALSE(v.Rows->setData(v.Rows->index(cola, price), "2.50"));
  EXPECT_FALSE(v.Rows->TypedPrice(cola));
  Dialogs->ExpectMessage("\"abc\" is not a price");
  EXPECT_FALSE(v.Rows->setData(v.Rows->index(cola, price), "abc"));
  EXPECT_TRUE(v.Rows->setData(v.Rows->index(cola, price), "11.50"));
  EXPECT_DOUBLE_EQ(v.Rows->Number(cola, "GP"), 75);
  EXPECT_EQ(v.Rows->data(v.Rows->index(cola, THistoryRows::GridColumn("GP"))).toString(), "75.00");
  Dialogs->ExpectMessage("Do Price update?", platform::mrYes);
  Dialogs->ExpectMessage("Price update completed");
  v.UpdateSelling();
  EXPECT_EQ(Retail(1), M("11.5"));
  EXPECT_EQ(Retail(2), M("12")) << "no price typed";
  EXPECT_EQ(PriceLines(), (QList<QVariantList>{PriceLine(1, "10", "11.5", "2.5", "2.5", "600100")}));
  EXPECT_TRUE(v.gPricesedUpdated);
  // The list was built again, without typed prices; the update is not made twice.
  EXPECT_FALSE(v.Rows->TypedPrice(cola));
  v.Rows->setData(v.Rows->index(bread, price), "30");
  v.UpdateSelling();
  EXPECT_EQ(Retail(2), M("12"));
  // No answers no.
  View.reset();
  TStockTakeViewF& again = Pick(2);
  again.Rows->setData(again.Rows->index(again.ListedRows()[0], price), "30");
  Dialogs->ExpectMessage("Do Price update?", platform::mrNo);
  again.UpdateSelling();
  EXPECT_EQ(Retail(2), M("12"));
}

TEST_F(StockHistoryPricesTest, TodaysPriceUpdatesShowOnlyForAPeriodThatHoldsToday) {
  TStockTakeViewF& v = Screen();
  Dialogs->ExpectMessage("There are currently no price changes");
  v.ViewPriceUpdates();
  // A price change of today makes the day's sheet, under the one fixed name whatever the locale.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(stock::PriceSheetName(kToday.date()), "Price updates 20/03/2026");
  Dialogs->ExpectMessage("Continue to change", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  v.RevertToHighestPrice();
  QLocale::setDefault(before);
  v.SetStockTakeQuery("COMPLETE");

  NextPeriod(kToday.addDays(-5), kToday.addDays(-1));
  v.ViewPriceUpdates();
  EXPECT_TRUE(Listed().isEmpty());
  EXPECT_TRUE(v.PriceMark());
  EXPECT_EQ(v.ChosenSheetName(), "Price updates 20/03/2026");
  // The next reload of the same sheet is not limited.
  v.LoadSheetList();
  EXPECT_EQ(Listed().size(), 2);
  NextPeriod(kToday.addDays(-5), kToday);
  v.ViewPriceUpdates();
  QStringList prices = Listed("PRODRETAILNEW");
  prices.sort();
  EXPECT_EQ(prices, (QStringList{"12.0000", "15.0000"}));
}

}  // namespace
