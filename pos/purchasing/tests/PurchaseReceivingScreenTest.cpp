// The processing page on a real store: cells corrected and written as they are left, the markup column
// and fixed markup (a line without a cost to keep a markup of keeps its price), "Process Order" with its
// question and the page it ends on, "Process All" and "Process all orders", the status commands of the
// lists, "Update GRV Date", the register behind its right, and the page at each display.
#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace purchasetest;

class PurchaseReceivingScreenTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    Add({1, "Cola", 12, "5", "11.5"});
    Add({2, "Crisps", 20, "4", "6.5"});
    Add({3, "Free Sample", 0, "0", "3"});
    Commit();
  }
  // The form on the order lists, the pending list's row of that document chosen and opened for processing.
  std::unique_ptr<TfrmPurchaseOrder> Opened(int pDocument) {
    auto f = std::make_unique<TfrmPurchaseOrder>();
    f->StartIndex = 0;
    f->show();
    QApplication::processEvents();
    Choose(*f, f->DBGrid1, pDocument);
    f->NextClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->tbProcess);
    return f;
  }
  static void Choose(TfrmPurchaseOrder& f, TDBGrid* list, int pDocument) {
    const TClientDataSet* data = list->DataSet();
    for (int row = 0; row < data->RecordCount(); ++row)
      if (data->Value(row, data->FieldIndex("BOOKOUTID")).toInt() == pDocument)
        list->setCurrentIndex(list->model()->index(row, 0));
    f.fOrderGrid = list;
  }
  // Types into a cell of the processing grid as the buyer does: the model takes the text.
  static bool TypeCell(TfrmPurchaseOrder& f, int row, const char* field, const QString& text) {
    for (int c = 0; c < f.gridProcess->Columns.size(); ++c)
      if (f.gridProcess->Columns[c].FieldName == QLatin1String(field))
        return f.gridProcess->model()->setData(f.gridProcess->model()->index(row, c), text, Qt::EditRole);
    ADD_FAILURE() << "no column " << field;
    return false;
  }
  static QVariant Cell(const TfrmPurchaseOrder& f, int row, const char* field) {
    return f.qProcessDetail.Value(row, f.qProcessDetail.FieldIndex(field));
  }
  void Grant(int user, int right) {
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {user, right});
    Commit();
  }
  // A goods-received row filed under that number.
  void Received(const QString& number) {
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, PRODUCTID, QUANTITY, DATERECEIVED) values "
                   "(gen_id(GEN_GOODSRECIEVED_GOODSID, 1), ?, 1, 1, '2026-03-01')",
            {number.toUpper()});
    Commit();
  }
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(PurchaseReceivingScreenTest, CorrectedCellsAreWrittenAndTheOrderIsProcessed) {
  Document(1, "PO10001", "purchase order", "pending", "user", 0, kFresh, "Fresh Foods", "INV-77");
  Line(11, 1, "Cola", 2, 2.0, "5", "0.75", {}, 1);
  Line(12, 1, "Crisps", 4, 4.0, "4", "0", 2.0, 2);
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 11.5 where BOOKOUTITEM = 11");
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 6.5, VATINC = 'no' where BOOKOUTITEM = 12");
  Commit();
  auto f = Opened(1);
  // Markup: (11.5 without 15 % VAT, 10, less 5) over 5.
  EXPECT_DOUBLE_EQ(Cell(*f, 0, "MARKUP").toDouble(), 100);
  // Received 3, bonus 1, at a cost of 5.5: the line's totals, the page's and the stored line follow.
  EXPECT_TRUE(TypeCell(*f, 0, "QTY", "3"));
  EXPECT_TRUE(TypeCell(*f, 0, "BONUS", "1"));
  EXPECT_TRUE(TypeCell(*f, 0, "UNITCOST", "5.5"));
  EXPECT_TRUE(TypeCell(*f, 0, "ITEMCODE", " COLA-1 "));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "ITEMCOSTTOTAL")), M("16.5"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "PER_COST_VAR")), M("10"));
  // A corrected line's totals count its pack size, as on loading: 4 packs of 2 at 4.
  EXPECT_TRUE(TypeCell(*f, 1, "QTY", "5"));
  EXPECT_TRUE(TypeCell(*f, 1, "QTY", "4"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 1, "ITEMCOSTTOTAL")), M("32"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 1, "BALANCE")), M("16.5") + M("2.25") + M("32"));
  EXPECT_EQ(f->edtCostExcl->text(), "48.50");
  EXPECT_EQ(Rows("select QTY, BONUS, cast(UNITCOST as double precision), ITEMCODE from BOOKOUTITEM where "
                 "BOOKOUTITEM = 11"),
            (QList<QVariantList>{{3.0, 1.0, 5.5, "COLA-1"}}));
  // What is not a number is refused and leaves the cell as it was.
  Dialogs->ExpectMessage("'three' is not a valid number");
  EXPECT_FALSE(TypeCell(*f, 0, "QTY", "three"));
  EXPECT_DOUBLE_EQ(Cell(*f, 0, "QTY").toDouble(), 3);
  // The cost rises by 10 %: the warning and the right, then the question; on No nothing is written.
  Grant(backoffice::kHolder, 82);
  f->edtSupplierRef_2->setText("INV-77");
  f->DateTimePicker2->setDate(QDate(2026, 3, 18));
  Dialogs->ExpectMessage("You are increasing the cost by more than 5.00%")
      .ExpectMessage("Process purchase order: PO10001", platform::mrNo);
  f->AdvGlowButton10->click();
  EXPECT_EQ(Header(1, "STATUS").toString(), "pending");
  Dialogs->ExpectMessage("You are increasing the cost").ExpectMessage("Process purchase order: PO10001", platform::mrYes);
  f->AdvGlowButton10->click();
  EXPECT_EQ(Header(1, "STATUS").toString(), "processed");
  EXPECT_DOUBLE_EQ(Qty(1), 16);
  EXPECT_DOUBLE_EQ(Qty(2), 28);
  EXPECT_EQ(Scalar("select count(*) from GOODSRECIEVED where INVOICENO = 'INV-77' and DATERECEIVED = '2026-03-18'")
                .toInt(),
            2);
  // It ends on the order lists, the processed list current, the document in the processing grid.
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbOrders);
  EXPECT_EQ(f->fOrderGrid, f->DBGrid2);
  EXPECT_EQ(f->qOther.RecordCount(), 1);
  EXPECT_EQ(Cell(*f, 0, "STATUS").toString(), "processed");
  EXPECT_TRUE(f->AdvGlowButton10->isEnabled());
  // What it received stays as it was received.
  Dialogs->ExpectMessage("Order can not be edited - please see status");
  EXPECT_FALSE(TypeCell(*f, 0, "QTY", "30"));
  EXPECT_DOUBLE_EQ(Scalar("select QTY from BOOKOUTITEM where BOOKOUTITEM = 11").toDouble(), 3);
}

TEST_F(PurchaseReceivingScreenTest, FixedMarkupKeepsEachProductsMarkupAndATypedPriceWhereThereIsNone) {
  Document(1, "PO10001");
  Line(11, 1, "Cola", 2, 2.0, "6", "0", {}, 1);         // current cost 5, retail 11.5: 100 %
  Line(12, 1, "Free Sample", 1, 1.0, "2", "0", {}, 3);  // current cost 0: no markup to keep
  Line(13, 1, "New Tea", 1, 1.0, "2", "0");             // no product yet
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 9 where BOOKOUTID = 1");
  Commit();
  auto f = Opened(1);
  f->FixMarkup1->setChecked(true);
  f->RefreshTotalsClick();
  // 6 x 2, with 15 % VAT.
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "RETAILPRICE")), M("13.8"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 1, "RETAILPRICE")), M("9"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 2, "RETAILPRICE")), M("9"));
  EXPECT_EQ(Rows("select cast(UNITRETAIL as double precision) from BOOKOUTITEM where BOOKOUTID = 1 order by "
                 "BOOKOUTITEM"),
            (QList<QVariantList>{{13.8}, {9.0}, {9.0}}));
  // A new cost follows at once; "Ordered cost - update current cost" keeps the retail without VAT.
  EXPECT_TRUE(TypeCell(*f, 0, "UNITCOST", "7"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "RETAILPRICE")), M("16.1"));
  f->Orderedcostupdatecurrentcost1->trigger();
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "CURRENTCOST")), M("7"));
  EXPECT_EQ(Currency::FromVariant(Cell(*f, 0, "RETAILPRICE")), M("11.5"));
  // The column shows the product's markup while the option is on.
  EXPECT_DOUBLE_EQ(Cell(*f, 0, "MARKUP").toDouble(), 42.857);
  f->close();
}

TEST_F(PurchaseReceivingScreenTest, TheStatusCommandsNeverLetADocumentBeReceivedTwice) {
  Document(1, "PO10001");  // pending
  Document(2, "PO10002", "purchase order", "processed", "user", 0, kFresh, "Fresh Foods", "SUP-2");
  Document(3, "PO10003", "purchase order", "processed", "user", 0, kFresh, "Fresh Foods", "SUP-3");
  Document(4, "PO10004", "purchase order", "processed");
  Document(5, "GRV-5", "vosk grv", "cancelled", "import");
  for (int d = 1; d <= 5; ++d) Line(d * 10, d, "Cola", 1, 1.0, "5", "0", {}, 1);
  Commit();
  Received("PO10002");  // under the order's number
  Received("sup-3");    // under the supplier's number
  Grant(backoffice::kHolder, 82);
  auto f = std::make_unique<TfrmPurchaseOrder>();
  f->show();
  QApplication::processEvents();
  const struct {
    const char* what;
    int document;
    std::function<void()> command;
    const char* status;
  } cases[] = {
      {"Set Status Cancel on a pending one: no question", 1, [&] { f->SetStatustoCancel1->trigger(); }, "cancelled"},
      {"Set Status Cancel on a processed one: asked, No", 2,
       [&] {
         Dialogs->ExpectMessage("This purchase order was processed", platform::mrNo);
         f->SetStatustoCancel1->trigger();
       },
       "processed"},
      {"Set Status Cancel on a processed one: asked, right 82", 2,
       [&] {
         Dialogs->ExpectMessage("This purchase order was processed", platform::mrYes);
         f->SetStatustoCancel1->trigger();
       },
       "cancelled"},
      {"Set Status Pending with goods under the order's number", 2,
       [&] {
         Dialogs->ExpectMessage(purchasing::kPendingBlocked).ExpectModal("TGoodsRecievedForm", [](platform::Form&) {
           return int(platform::mrCancel);
         });
         f->Pending1->trigger();
       },
       "cancelled"},
      {"Set Status Pending with goods under the supplier's number", 3,
       [&] {
         Dialogs->ExpectMessage(purchasing::kPendingBlocked).ExpectModal("TGoodsRecievedForm", [](platform::Form&) {
           return int(platform::mrCancel);
         });
         f->Pending1->trigger();
       },
       "processed"},
      {"Set Status Pending once its goods were removed", 4, [&] { f->Pending1->trigger(); }, "pending"},
      {"Reopen an imported cancelled one", 5,
       [&] {
         f->cbProcess->setCurrentIndex(int(purchasing::TProcessOption::Reopen));
         Dialogs->ExpectMessage("Reopen this purchase order: GRV-5", platform::mrYes);
         f->NextClick();
         f->AdvGlowButton10->click();
         f->cbProcess->setCurrentIndex(0);
       },
       "pending"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f->GetOrders();
    Choose(*f, Header(c.document, "STATUS").toString() == "pending" ? f->DBGrid1 : f->DBGrid2, c.document);
    c.command();
    EXPECT_EQ(Header(c.document, "STATUS").toString(), c.status);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  EXPECT_DOUBLE_EQ(Qty(1), 12) << "no status command moved stock";
  // The reopened import stays read-only on the create page.
  f->PageControl1->setCurrentWidget(f->tbCreate);
  f->fStatus = "pending";
  f->fOrigin = "import";
  Dialogs->ExpectMessage("Order can not be edited - please see status");
  EXPECT_FALSE(f->CanEditOrder());
  f->close();
}

TEST_F(PurchaseReceivingScreenTest, ProcessAllRunsTheOptionOnEveryPendingDocumentWithoutQuestions) {
  Document(1, "PO10001");
  Document(2, "PO10002");
  Document(3, "PO10003", "purchase order", "processed");
  Document(4, "PO10004");
  for (int d = 1; d <= 4; ++d) Line(d * 10, d, "Cola", 1, 1.0, "5", "0", {}, 1);
  // The third pending one costs more than it sells for: skipped, the run goes on.
  ExecSql(Sql(), "update BOOKOUTITEM set UNITCOST = 50, UNITRETAIL = 11.5 where BOOKOUTID = 4");
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 11.5 where BOOKOUTID in (1, 2)");
  Grant(backoffice::kHolder, 82);
  auto f = std::make_unique<TfrmPurchaseOrder>();
  f->show();
  QApplication::processEvents();
  f->cbProcess->setCurrentIndex(int(purchasing::TProcessOption::CreateSupplierInv));
  Dialogs->ExpectMessage("All transactions (3) will be processed -> CREATE SUPPLIER INV. Continue?", platform::mrYes)
      .ExpectMessage("You are increasing the cost")
      .ExpectMessage("Processing is done");
  f->ProcessAll1Click();
  EXPECT_EQ(Rows("select STATUS from BOOKOUT order by BOOKOUTID"),
            (QList<QVariantList>{{"processed"}, {"processed"}, {"processed"}, {"pending"}}));
  EXPECT_DOUBLE_EQ(Qty(1), 14);
  EXPECT_EQ(f->qPending.RecordCount(), 1);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->tbCreate) << "the page moves one back from the lists";

  // With "Cancel" every pending one is cancelled, with no question of its own.
  Document(5, "PO10005");
  Line(50, 5, "Cola", 1, 1.0, "5", "0", {}, 1);
  Commit();
  f->GetOrders();
  f->cbProcess->setCurrentIndex(int(purchasing::TProcessOption::Cancel));
  Dialogs->ExpectMessage("All transactions (2) will be processed -> CANCEL. Continue?", platform::mrYes)
      .ExpectMessage("You are increasing the cost")
      .ExpectMessage("Processing is done");
  f->ProcessAll1Click();
  EXPECT_EQ(Rows("select STATUS from BOOKOUT where BOOKOUTID in (4, 5) order by BOOKOUTID"),
            (QList<QVariantList>{{"cancel"}, {"cancel"}}));

  // "Process all orders" always receives, after its own question.
  Document(6, "PO10006");
  Line(60, 6, "Cola", 1, 1.0, "5", "0", {}, 1);
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 11.5 where BOOKOUTID = 6");
  Commit();
  f->GetOrders();
  Dialogs->ExpectMessage("Would you like to process all pending orders?", platform::mrYes);
  f->Processallorders1->trigger();
  EXPECT_EQ(Header(6, "STATUS").toString(), "processed");
  EXPECT_EQ(f->cbProcess->currentIndex(), 0);
  f->close();
}

TEST_F(PurchaseReceivingScreenTest, UpdateGRVDateRedatesTheRowsOfBranchInvoices) {
  Document(1, "BI-1", "branch invoice", "processed", "import");
  Document(2, "PO10002", "purchase order", "processed");
  ExecSql(Sql(), "update BOOKOUT set BOOKOUTDATE = '2026-02-14' where BOOKOUTID in (1, 2)");
  Commit();
  Received("bi-1");
  Received("PO10002");
  auto f = std::make_unique<TfrmPurchaseOrder>();
  Dialogs->ExpectMessage("Update all GRV dates related to PO imports?", platform::mrYes)
      .ExpectMessage("Process Completed Successfully");
  f->CorrectGRVDate1->trigger();
  EXPECT_EQ(Rows("select INVOICENO, cast(DATERECEIVED as date) from GOODSRECIEVED order by GOODSID"),
            (QList<QVariantList>{{"BI-1", QDate(2026, 2, 14)}, {"PO10002", QDate(2026, 3, 1)}}));
  // The register needs right 7.
  Form->The_UserID = backoffice::kNobody;
  Dialogs->ExpectInput(Prompt(7), std::nullopt);
  f->GoodsReceived1->trigger();
}

TEST_F(PurchaseReceivingScreenTest, TheProcessingPageFitsEveryTillDisplay) {
  Document(1, "PO10001", "purchase order", "pending", "user", 0, kFresh, "Fresh Foods", "INV-1");
  Line(11, 1, "Cola", 24, 24.0, "5", "0.75", 12.0, 1);
  Line(12, 1, "Crisps", 10, 12.0, "4.4", "0.66", {}, 2);
  Line(13, 1, "New Tea", 6, 6.0, "2", "0.3");
  ExecSql(Sql(), "update BOOKOUTITEM set UNITRETAIL = 11.5, BONUS = 1 where BOOKOUTITEM = 11");
  Commit();
  auto f = Opened(1);
  f->edtDiscount->setText("5");
  f->CalcProcessTotals();
  // Showing the form opens its order lists: the processing page is brought back at each display.
  for (const QSize& size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    f->hide();
    f->setScreen(screen);
    QRect place(QPoint(0, 0), QSize(1000, 720));
    place.moveCenter(screen->availableGeometry().center());
    f->setGeometry(place);
    f->show();
    f->PageControl1->setCurrentWidget(f->tbProcess);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(*f));
    if (size == QSize(1024, 768)) testsupport::Screenshot(*f, "purchase-order-processing");
  }
  f->hide();
}

}  // namespace
