// "Batch details": the product's active batches, the one that expires first on top, and the quantity the
// cashier takes from the chosen batch.
#include <QtCore/QFile>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "pos/stockservices/frmProductBatch.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Drives the batch dialog on three stored batches of product 7, two active and one not. One test
// answers the quantity prompt in different ways and reads back whether the dialog accepted it, and
// for which batch and quantity; the other cancels the dialog while it is on screen. Each dialog
// gets its product number before its rows are loaded, because they are selected by it.
class ProductBatchTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    const QSqlDatabase db = Db->QueltoDBConnection.Db();
    // The later expiry goes in first and has the lower number, so neither insertion order nor
    // BATCHID would put the right batch on top.
    ExecSql(db, "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                "(1, 7, 'B-LATE', 40, '2031-02-01', true)");
    // The spaces around the name are deliberate: the grid shows them, while the prompt and BatchNo
    // carry the trimmed name.
    ExecSql(db, "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                "(2, 7, ' B-EARLY ', 3, '2030-05-01', true)");
    // This one expires first of all but is inactive; if it were let in, it would head the list and
    // raise the total from 43 to 52.
    ExecSql(db, "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
                "(3, 7, 'B-OLD', 9, '2029-01-01', false)");
  }
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(ProductBatchTest, AddAsksHowManyFromTheChosenBatch) {
  // The chosen batch holds 3. So 1 passes unasked, 5 brings the stock question, and 51 brings the
  // item count question before it; a no to the first means the second is not asked.
  const struct {
    std::optional<QString> typed;
    std::vector<std::pair<QString, int>> questions;  // texts asked and their answers
    bool accepted;
    // Compared only for accepted cases; the 0 of a refused one is not checked.
    double quantity;
  } cases[] = {
      {QString("1"), {}, true, 1},
      {QString("-4"), {}, true, -4},  // a return into the batch
      {QString("5"), {{"You have selected more items that are listed for the batch: \"B-EARLY\"\nContinue?", platform::mrOk}},
       true, 5},
      {QString("5"), {{"You have selected more items", platform::mrNo}}, false, 0},
      {QString("51"), {{"Item count: 51 Continue?", platform::mrOk}, {"You have selected more items", platform::mrOk}}, true, 51},
      {QString("51"), {{"Item count: 51 Continue?", platform::mrNo}}, false, 0},
      {QString("2.5"), {{"Quantity \"2.5\" not allowed!", platform::mrOk}}, false, 0},
      {std::nullopt, {}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancelled)").toStdString());
    TfProductBatch d;
    d.SetProductName("Yoghurt");
    d.ProductID = 7;
    d.RefreshQuery();
    ASSERT_EQ(d.Rows().size(), 2);
    EXPECT_EQ(d.Rows()[0].BatchID, 2);
    // 40 + 3: the total covers both active batches, not just the chosen one.
    EXPECT_DOUBLE_EQ(d.ProductQTY(), 43);
    Dialogs->ExpectInput("B-EARLY: Quantity?", c.typed);
    for (const auto& [text, answer] : c.questions) Dialogs->ExpectMessage(text, answer);
    d.btnOkButtonClick();
    EXPECT_EQ(d.AllIsOk(), c.accepted);
    // Batch name and number are filled in even when the quantity is refused, so they do not show
    // that a batch was taken; AllIsOk does.
    EXPECT_EQ(d.BatchNo, "B-EARLY");
    EXPECT_EQ(d.BatchID, 2);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(d.BatchQTY, c.quantity);
      EXPECT_EQ(d.ModalResult(), platform::mrOk);
    }
  }
}

TEST_F(ProductBatchTest, CancelTakesNoBatchAndTheDialogReadsWell) {
  TfProductBatch d;
  d.SetProductName("Yoghurt 500 ml");
  d.ProductID = 7;
  d.resize(560, 420);
  d.show();
  QApplication::processEvents();
  // RefreshQuery is not called in this test: showing the dialog fills the grid.
  EXPECT_EQ(d.dbgrdBatchGrid->rowCount(), 2);
  EXPECT_EQ(d.dbgrdBatchGrid->item(0, 0)->text(), " B-EARLY ");
  const QString png = testsupport::ScreenshotFolder() + "/product-batch-dialog.png";
  ASSERT_TRUE(d.grab().save(png));
  EXPECT_FALSE(d.close());  // only Add and Cancel close it
  d.btn1->click();
  EXPECT_FALSE(d.AllIsOk());
  // Cancel reports mrAbort, not mrCancel.
  EXPECT_EQ(d.ModalResult(), platform::mrAbort);
  EXPECT_FALSE(d.isVisible());
}

}  // namespace
