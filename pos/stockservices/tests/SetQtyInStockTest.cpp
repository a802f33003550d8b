// A product's count through the stock adjustment dialog: what refuses it, the sheet line and the product
// it writes, the products linked to it and its batches.
#include <QtCore/QJsonArray>
#include <QtWidgets/QTableWidget>

#include "pos/stockservices/tests/QtyAdjustFixture.h"
#include "testsupport/FakeZraService.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace stocktest;

// Runs one product's count from the dialog to the database. Each test starts from product 1 with
// quantity 10 at cost 2.50, an open sheet 1 and a locked sheet 2, all committed. The answer to the
// dialog is queued before SetQTYInStock, since it runs inside that call and plays the clerk.
// Afterwards the tests read back the product, its TRACKQTYUPDATE line, its linked products and its
// batches. A message has to be queued before the call in the same way.
class SetQtyInStockTest : public QtyAdjustTest {
protected:
  void SetUp() override {
    QtyAdjustTest::SetUp();
    Add({1, "Cola", 10, "2.5000", "12.0000"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Stock C', 'COLA1')");
    // Inserted after the stock code, so an item code of 600100 cannot come from the order of
    // insertion.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', '600100')");
    Sheet(1, "Counts", "qtyUpdate", "Complete", false);
    Sheet(2, "Last year", "qtyUpdate", "Complete", true);
    Commit();
  }
  int LineCount() { return Count("select count(*) from TRACKQTYUPDATE"); }
};

TEST_F(SetQtyInStockTest, ARefusedCountChangesNothing) {
  // The cases share one database without a reset between them. That works because a refusal must
  // leave quantity 10 and no sheet line, which is also what the next case starts from.
  const struct {
    const char* what;
    int user;
    std::function<int(platform::Form&)> answer;  // empty: the dialog never shows
    const char* message;                          // nullptr: none
  } cases[] = {
      {"right 34 refused", backoffice::kNobody, {}, nullptr},
      {"dialog cancelled", backoffice::kHolder, [](platform::Form&) { return int(platform::mrCancel); }, nullptr},
      {"no sheet", backoffice::kHolder, Counted(-1, "7"), "A stock take name is required"},
      {"locked sheet", backoffice::kHolder, Counted(2, "7"), "Last year is locked and can not be updated"},
      {"blank count", backoffice::kHolder, Counted(1, "  "), nullptr},
      {"no number", backoffice::kHolder, Counted(1, "abc"), "Only enter real values please!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Form->The_UserID = c.user;
    // A user without right 34 is asked through an input prompt first; std::nullopt answers it as
    // cancelled, so the dialog is not reached.
    if (c.user == backoffice::kNobody) Dialogs->ExpectInput(Prompt(34), std::nullopt);
    if (c.answer) Dialogs->ExpectModal("TQtyAdjustF", c.answer);
    if (c.message) Dialogs->ExpectMessage(c.message);
    EXPECT_FALSE(Form->SetQTYInStock(1, -1, false));
    // Proves that the queued prompt, dialog and message were really used up. Without it a refusal
    // that stayed silent would pass as well.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_DOUBLE_EQ(Qty(1), 10);
    EXPECT_EQ(LineCount(), 0);
  }
  Form->The_UserID = backoffice::kHolder;
  Dialogs->ExpectMessage("No changes was made");
  // No product 99 exists, so the call ends with its message and without a dialog, although the
  // user holds the right again.
  EXPECT_FALSE(Form->SetQTYInStock(99, -1, false));
}

TEST_F(SetQtyInStockTest, ACountBooksItsDifferenceOnTheSheet) {
  QString shown;
  Dialogs->ExpectModal("TQtyAdjustF", [&](platform::Form& form) {
    auto& f = static_cast<TQtyAdjustF&>(form);
    // Read before Counted types over it, so this is the stock on hand that the dialog offered.
    shown = f.edtQTYEdit->text();
    EXPECT_EQ(f.lblTypeLabel->text(), "Cola");
    EXPECT_EQ(f.fProductID, 1);
    return Counted(1, "7", "Write-off")(form);
  });
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  EXPECT_EQ(shown, "10.0000");
  // Going from 10 to 7 at cost 2.50 gives QTYVAR 7 - 10 = -3, a cost of 7 x 2.50 = 17.50 and a
  // difference of -3 x 2.50 = -7.50. The difference keeps its sign in COSTNEG, and COSTPOS stays
  // 0.
  const auto lines = Lines("STOCKTAKEID, PRODUCTID, QTY, QTYT, QTYOLD, QTYVAR, COSTPRICE, COSTNEG, COSTPOS, ITEMCODE, "
                           "NOTES, PRODCOSTOLD, PRODRETAILNEW, USERID");
  ASSERT_EQ(lines.size(), 1);
  const QVariantList& l = lines[0];
  EXPECT_EQ(l[0].toInt(), 1);
  EXPECT_EQ(l[1].toInt(), 1);
  EXPECT_DOUBLE_EQ(l[2].toDouble(), 7);
  EXPECT_DOUBLE_EQ(l[3].toDouble(), 7);
  EXPECT_DOUBLE_EQ(l[4].toDouble(), 10);
  EXPECT_DOUBLE_EQ(l[5].toDouble(), -3);
  EXPECT_EQ(Currency::FromVariant(l[6]), M("17.5"));  // the count at cost
  EXPECT_EQ(Currency::FromVariant(l[7]), M("-7.5"));
  EXPECT_EQ(Currency::FromVariant(l[8]), M("0"));
  EXPECT_EQ(l[9].toString(), "600100");  // the barcode before the first code
  EXPECT_EQ(l[10].toString(), "Write-off");
  EXPECT_EQ(Currency::FromVariant(l[11]), M("2.5"));
  EXPECT_EQ(Currency::FromVariant(l[12]), M("12"));
  EXPECT_EQ(l[13].toInt(), backoffice::kHolder);
  const auto product = Rows("select QUANTITY, QUANTITYTOTAL, STOCKDATE from PRODUCT where PRODUCTID = 1");
  EXPECT_DOUBLE_EQ(product[0][0].toDouble(), 7);
  EXPECT_DOUBLE_EQ(product[0][1].toDouble(), 7);
  EXPECT_EQ(product[0][2].toDate(), QDate(2026, 3, 20));

  // A count of what there is: a line of variance 0 (what the tax authority is told: ZRAStockReportTest).
  Dialogs->ExpectModal("TQtyAdjustF", Counted(1, "7"));
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  // The first line has QTYOLD 10, so this filter finds only the second count, which starts from
  // the 7 the first one stored.
  EXPECT_EQ(Lines("QTYVAR, COSTNEG, COSTPOS", "QTYOLD = 7").size(), 1);
  EXPECT_DOUBLE_EQ(Lines("QTYVAR", "QTYOLD = 7")[0][0].toDouble(), 0);
}

// A store linked to the ZRA reports the count to the authority as a stock take ("06") of its sheet.
TEST_F(SetQtyInStockTest, ACountOfAStoreLinkedToTheZraReachesTheAuthorityAsAStockTake) {
  testsupport::FakeZraService zra;
  Form->ZAR_Active = true;
  Form->ZAR_Auth.HostAdd = zra.HostAdd();
  Form->ZAR_Auth.TPIN = "1002623668";
  Form->ZAR_Auth.Branch = "000";
  Dialogs->ExpectModal("TQtyAdjustF", Counted(1, "7"));
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  // The requests may arrive after SetQTYInStock has returned, so the test waits for both the stock
  // movement and the stock master.
  EXPECT_TRUE(testsupport::WaitFor([&] {
    return zra.RequestsTo("/stock/saveStockItems").size() == 1 && zra.RequestsTo("/stockMaster/saveStockMaster").size() == 1;
  }));
  testsupport::WaitFor([] { return false; }, 300);  // the reply's handler says nothing on success
  Form->ZAR_Active = false;
  // Counted again after the extra wait, so a repeated report would show up here. It also guards
  // the first() below.
  ASSERT_EQ(zra.RequestsTo("/stock/saveStockItems").size(), 1);
  const QJsonObject doc = zra.RequestsTo("/stock/saveStockItems").first().Json();
  EXPECT_EQ(doc["sarTyCd"].toString(), "06");
  const QJsonArray lines = doc["itemList"].toArray();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].toObject()["itemCd"].toString(), "600100");
  EXPECT_EQ(Scalar("select count(*) from ZRA_COUNTER where ZAC_TYPE = 'stocktake' and ZAC_TYPE_ID = 1").toInt(), 1);
}

TEST_F(SetQtyInStockTest, ALargeCountIsShownWhole) {
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 1234567.25 where PRODUCTID = 1");
  Commit();
  // Confirming the count as shown books nothing away.
  Dialogs->ExpectModal("TQtyAdjustF", [](platform::Form& form) {
    auto& f = static_cast<TQtyAdjustF&>(form);
    EXPECT_EQ(f.edtQTYEdit->text(), "1234567.2500");
    f.SetKeyValue(1);
    return int(platform::mrOk);
  });
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  EXPECT_DOUBLE_EQ(Qty(1), 1234567.25);
}

TEST_F(SetQtyInStockTest, LinkedProductsFollowTheCountUnlessItsRecipeIsUnits) {
  const struct {
    const char* kind;  // nullptr: no recipe row
    double component;
  } cases[] = {{nullptr, 20}, {"units", 20}, {"Recipe", 18.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind ? c.kind : "no recipe");
    // Every case books a count of its own, so the link, the sheet lines and both quantities are
    // put back first. Otherwise the second case would start at 7 and find no difference to pass
    // on.
    ExecSql(Sql(), "delete from MAKE");
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    ExecSql(Sql(), "update PRODUCT set QUANTITY = 10 where PRODUCTID = 1");
    ExecSql(Sql(), "delete from PRODUCT where PRODUCTID = 2");
    Add({2, "Syrup", 20});
    if (c.kind) Link(1, 2, 0.5, c.kind);
    Commit();
    Dialogs->ExpectModal("TQtyAdjustF", Counted(1, "7"));
    ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
    EXPECT_DOUBLE_EQ(Qty(1), 7);
    EXPECT_DOUBLE_EQ(Qty(2), c.component);
  }
}

TEST_F(SetQtyInStockTest, BatchCountsAreWrittenWithTheProduct) {
  // The two batches add up to the product's 10, so product and batches agree before the count.
  Batch(11, 1, "C-1", 4, QDate(2026, 6, 1));
  Batch(12, 1, "C-2", 6, QDate(2026, 9, 1));
  Commit();
  Form->gBatchTracking = true;
  TQtyAdjustF dialog;  // the counting screen's own dialog
  // The global pointer is set to another dialog before the call and must still point to it
  // afterwards.
  QtyAdjustF = &dialog;
  Dialogs->ExpectModal("TQtyAdjustF", [](platform::Form& form) {
    auto& f = static_cast<TQtyAdjustF&>(form);
    EXPECT_TRUE(f.fBatchArray.isEmpty());
    f.show();
    f.SetKeyValue(1);
    // Column 2 takes the count of a batch. The box for the product follows the grid: 3 + 5 gives
    // 8.0000 without being typed.
    f.BatchGrid->item(0, 2)->setText("3");
    f.BatchGrid->item(1, 2)->setText("5");
    EXPECT_EQ(f.edtQTYEdit->text(), "8.0000");
    return int(platform::mrOk);
  });
  ASSERT_TRUE(Form->SetQTYInStock(1, -1, false));
  EXPECT_DOUBLE_EQ(Qty(1), 8);
  EXPECT_EQ(Rows("select QTY from PRODUCTBATCH order by BATCHID"), (QList<QVariantList>{{3.0}, {5.0}}));
  EXPECT_EQ(QtyAdjustF, &dialog);
  // Cleared because dialog is destroyed at the end of this test and the global would be left
  // pointing at it.
  QtyAdjustF = nullptr;
}

}  // namespace
