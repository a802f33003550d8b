// The month's back office: the suggested-orders list of the products that ran low, a purchase order for
// them processed into stock when the goods come, the supplier invoice in the register and paid from the
// cash office; a stock count of one category posted with its variance; cold drinks sent to a branch; a run of
// cappuccinos made from their recipe. Each figure a window shows is checked against the rows stored.
#include "pos/tests/StoreMonth.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "pos/analysis/StockLowU.h"
#include "pos/cashup/DebitU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/StartUpUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/sales/PasswordU.h"
#include "pos/stockcounts/SheetLineList.h"
#include "pos/stockcounts/StockTakeU.h"
#include "platform/ReportPreview.h"

namespace {

using platform::Currency;
using tillwalk::Click;
using tillwalk::Shown;
using tillwalk::Type;
using tillwalk::Walk;

// The store's supplier of the month, VAT registered, its statements at each month end.
constexpr const char* kSupplier = "Harvest Wholesale";
// Typed on the processing page as the supplier's reference; the stored goods rows, the register
// and the payment screen's invoice list are later searched for this same text.
constexpr const char* kInvoice = "HW-3011";

// The home screen's page of that caption, its command, and Sam's code for the right it asks.
Walk Open(StoreMonthContext& c, QWidget* page, QString command) {
  // The walk ends when the code prompt has gone, not when the window asked for is up, so a
  // caller's next walk has to start by waiting for its own window. The prompt is looked up again
  // at each use instead of being held in a pointer across a wait.
  ChoiceForm->ShowPage(page);
  co_await c.D().Pause(150);
  Click(tillwalk::ButtonIn(ChoiceForm, command));
  co_await c.D().Until([] { return Shown<TPassword_Form>() != nullptr; }, "the code for " + command);
  co_await c.D().Pause(100);
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await c.D().Until([] { return !Shown<TPassword_Form>(); }, "the code taken");
}

// The text is taken by value because the callers pass a temporary: the coroutine keeps its own
// copy in its frame, where a reference would dangle at the first suspension. The walk ends on the
// home page, which is where the next Open or the next step of the month expects to start.
template <class T>
Walk CloseWindow(StoreMonthContext& c, QString what) {
  // The window is looked up when the posted call runs, so one that has gone by then is simply
  // passed over; the wait below then holds at once.
  tillwalk::Post([] {
    if (T* w = Shown<T>()) w->close();
  });
  co_await c.D().Until([] { return !Shown<T>(); }, what + " closed");
  ChoiceForm->ShowPage(ChoiceForm->TabSheet1);
  co_await c.D().Pause(150);
}

// Before is the stock read at the start and Qty the amount to order, so once the goods are in the
// stock must be Before + Qty. With 12 in stock and 40 ordered, 52 is expected.
struct ROrdered {
  int ProductID = 0;
  QString Name, Barcode;
  double Before = 0, Qty = 0;
};

// Reads one field from all rows, as text and in the data's own order. Comparing the result with
// another list therefore checks the order of the rows as well as their values; an empty data set
// gives an empty list.
QStringList Column(const TClientDataSet& data, const QString& field) {
  QStringList out;
  for (int r = 0; r < data.RecordCount(); ++r) out << data.Value(r, data.FieldIndex(field)).toString();
  return out;
}

}  // namespace

// Both run at the end of the back-office step, after the count is posted, and each sets the clock
// to a later day. They read the stock afresh when they start, so they don't depend on the figures
// the step took earlier.
void StoreMonthTransferOut(StoreMonthContext& c);
void StoreMonthManufacture(StoreMonthContext& c);

// The parts build on each other: the low-stock levels give the order, the order gives the invoice,
// and the invoice gives the amount to pay. The clock moves forward from day 10 to day 17 along the
// way. A failed ASSERT returns from the function it stands in, so the parts after it in that
// function don't run, while a failed EXPECT is recorded and the run goes on.
void StoreMonthBackOffice(StoreMonthContext& c) {
  c.SetClock(10, QTime(10, 0));
  // The manager's low-stock levels of two products the month sells: warn at the stock they hold now, and
  // order up to forty more.
  QList<ROrdered> ordered;
  // The order of this list is the order in which the lines are later scanned into the purchase
  // order. The 40 is the quantity for both products.
  for (const QSqlRecord& p :
       c.Rows("select p.PRODUCTID, p.PRODUCTNAME, b.BARCODE, p.QUANTITY from PRODUCT p join BARCODE b on "
              "b.PRODUCTID = p.PRODUCTID where b.BARCODE in ('6001000000011', '6001000000219') order by "
              "p.PRODUCTNAME"))
    ordered << ROrdered{p.value(0).toInt(), p.value(1).toString(), p.value(2).toString(), p.value(3).toDouble(), 40};
  // A barcode the demo store lacks would leave the list short; stopping here keeps the products'
  // levels from being changed for half a test.
  ASSERT_EQ(ordered.size(), 2);
  // The level is set equal to the stock, so the test "at or below the level" holds by equality.
  // With 12 in stock the level becomes 12 and the maximum 52, which makes the suggested order 52 -
  // 12 = 40.
  for (const ROrdered& o : ordered)
    c.Exec("update PRODUCT set QLOWWARNING = 'yes', QLOWINDICATOR = ?, MAX_QTY = ? where PRODUCTID = ?",
           {o.Before, o.Before + o.Qty, o.ProductID});
  // What the list must hold: the products at or below their level, with the order up to their maximum.
  QStringList names, suggested;
  // The expected list is asked of the whole product table and not taken from the two products
  // above, so any other product that has run low would show up here too.
  for (const QSqlRecord& r :
       c.Rows("select PRODUCTNAME, MAX_QTY - QUANTITY from PRODUCT where QLOWWARNING = 'yes' and QUANTITY <= "
              "QLOWINDICATOR order by PRODUCTNAME")) {
    names << r.value(0).toString();
    // A product whose maximum lies below its stock is expected with a suggestion of 0, not a
    // negative one. The number is turned into text because Column compares text: 40.0 becomes
    // "40".
    suggested << QString::number(std::max(0.0, r.value(1).toDouble()));
  }
  // Two names means that the products prepared above are the whole list, so the purchase order
  // that follows, with its two lines, is the order the screen suggests.
  ASSERT_EQ(names.size(), 2);

  // The lambdas may hold the function's locals by reference because Walk comes back only when its
  // walks have ended. What a walk writes into such a local can be read by the walks after it and
  // by the checks below.
  c.Walk({[&]() -> Walk {
            ChoiceForm->ShowPage(ChoiceForm->TabSheet4);
            co_await c.D().Pause(150);
            Click(tillwalk::ButtonIn(ChoiceForm, "Stock Low"));
            co_await c.D().Until([] { return Shown<TStockLowForm>() != nullptr; }, "the suggested orders");
            co_await c.D().Pause(300);
            TStockLowForm* low = Shown<TStockLowForm>();
            low->PageControl1->setCurrentWidget(low->TabSheet1);
            Click(low->Button3);  // "Suggested Order"
            // The row count is waited for first, so that the two column checks below read a filled
            // list; they then compare names and quantities row by row, in name order.
            co_await c.D().Until([low, n = names.size()] { return low->Stock_Low_Q.RecordCount() == n; },
                                 "the products that ran low");
            co_await c.D().Pause(300);
            c.Shot(low, "30-suggested-orders");
            EXPECT_EQ(Column(low->Stock_Low_Q, "PRODUCTNAME"), names);
            EXPECT_EQ(Column(low->Stock_Low_Q, "SUGGESTEDORDER"), suggested);
          },
          [&] { return CloseWindow<TStockLowForm>(c, "the suggested orders"); }});

  // The order of the suggested quantities, to the store's supplier.
  c.Exec("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, STDATE) values (gen_id(GEN_SUPPLIER_SUPPLIERID, 1), "
         "?, 'yes', '31')",
         {kSupplier});
  // The key came from a generator inside the insert, so it is read back by the company's name. It
  // is what the order, the goods rows and the payment are matched against.
  const int supplier = c.Value("select SUPPLIERID from SUPPLIER where COMPANYNAME = ?", {kSupplier}).toInt();
  c.SetClock(11, QTime(9, 30));
  // Both are filled in by the second walk, while the new order is on the screen. The later walks
  // need them to find the order in the list and to foresee the text of the question, and the
  // checks after the walks need them too.
  int document = 0;
  QString reference;
  // Everything from the new order to the processed goods is one Walk, because the purchase-order
  // window has to stay open throughout. It is cut into several walks at the point where the date
  // picker opens, so that the shared picker walk can answer it.
  c.Walk({[&] { return Open(c, ChoiceForm->TabSheet4, "Purchase Order"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TfrmPurchaseOrder>() != nullptr; }, "the purchase orders", 30000);
            co_await c.D().Pause(300);
            TfrmPurchaseOrder* po = Shown<TfrmPurchaseOrder>();
            Click(po->btnNew);
            co_await c.D().Until([po] { return po->PageControl1->currentWidget() == po->tbCreate; }, "a new order");
            co_await c.D().Pause(200);
            reference = po->edtReference->text();
            EXPECT_FALSE(reference.isEmpty());
            // WALK_REQUIRE_EQ takes the place of ASSERT_EQ inside a walk: the gtest macro leaves
            // with a plain return, which a coroutine does not allow. It ends the walk when the
            // supplier can't be chosen, since the order would be pointless without one.
            WALK_REQUIRE_EQ(po->dbComboSupplier->ChooseText(kSupplier), true);
            co_await c.D().Pause(100);
            for (int k = 0; k < ordered.size(); ++k) {
              const ROrdered& o = ordered[k];
              // The scanned barcode finds the product; the quantity is asked.
              po->edtItemCodes->setFocus();
              po->edtItemCodes->setEditText(o.Barcode);
              // The answer has to be lined up before Return is pressed, as that key is what brings
              // up the question.
              c.Dialogs->ExpectInput("Enter qty?", QString::number(o.Qty));
              tillwalk::Key(po->edtItemCodes->lineEdit(), Qt::Key_Return);
              // Waiting for the name as well as for the answered question makes sure that the
              // fields show this product and not the one of the round before when Add is clicked.
              co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && po->edtName->text() == o.Name; },
                                   "the product of " + o.Barcode);
              co_await c.D().Pause(100);
              Click(po->btnAdd);
              // The rows grow by one per round, to 1 and then 2. Waiting for that keeps the next
              // barcode from being entered before this line is in.
              co_await c.D().Until([po, k] { return po->qCreateLines.RecordCount() == k + 1; }, "the line of " + o.Name);
            }
            co_await c.D().Pause(200);
            c.Shot(po, "31-purchase-order");
            // The order's key in BOOKOUT. It must be above zero here, before the goods are
            // received, because the header and lines are read from the database next.
            document = po->fBookOutID;
            WALK_REQUIRE_EQ(document > 0, true);
            // Read through the test's own connection, so this also shows that the pending order is
            // already committed. The screen's total is the header's cost less its VAT: a
            // COST_TOTAL of 115.00 with a VAT_TOTAL of 15.00 must show as 100.00.
            const QSqlRecord head =
                c.Rows("select SUPPLIERID, STATUS, COST_TOTAL, VAT_TOTAL from BOOKOUT where BOOKOUTID = ?", {document})
                    .value(0);
            EXPECT_EQ(head.value(0).toInt(), supplier);
            EXPECT_EQ(head.value(1).toString(), "pending");
            // Two lines of 40 each make the 80 expected below.
            const QSqlRecord lines = c.Rows("select count(*), sum(QTY), sum(QTY * UNITCOST), sum(ITEMVAT) from "
                                            "BOOKOUTITEM where BOOKOUTID = ?",
                                            {document})
                                         .value(0);
            EXPECT_EQ(lines.value(0).toInt(), 2);
            EXPECT_EQ(lines.value(1).toDouble(), 80);
            // The header keeps the cost with its VAT; the screen shows it without.
            EXPECT_EQ(po->edtOrderTotalExcl->text(), (c.Money(head.value(2)) - c.Money(head.value(3))).Format(2));

            // The goods come: the month's orders listed, this one on the processing page, the supplier's
            // invoice number, processed.
            Click(po->btnViewOrders);
            co_await c.D().Until([po] { return po->PageControl1->currentWidget() == po->tbOrders; }, "the order lists");
            co_await c.D().Pause(200);
            // This opens the date picker, and the walk ends here so that the next one can answer
            // it. The window is looked up again afterwards, since the local pointer goes with this
            // walk.
            Click(po->btnPeriod);
          },
          // The lists go by the day an order was made, which the store's server stamps.
          [&] { return StoreMonthPickPeriod(c, c.Month(), QDate::currentDate()); },
          [&]() -> Walk {
            TfrmPurchaseOrder* po = Shown<TfrmPurchaseOrder>();
            co_await c.D().Pause(300);
            // The order is picked by its key and not by its place in the list, so other orders of
            // the period do no harm. If the list lacks it, the walk stops before Next could
            // process another one.
            WALK_REQUIRE_EQ(StoreMonthSelectOrder(*po, *po->DBGrid1, document), true);
            Click(po->btnNext);
            co_await c.D().Until([po] { return po->PageControl1->currentWidget() == po->tbProcess; }, "the processing page");
            co_await c.D().Pause(300);
            Type(po->edtSupplierRef_2, kInvoice);
            po->DateTimePicker2->setDate(c.Day(11));
            c.Shot(po, "32-goods-received");
            // The question names the order's reference, so the expected text also proves that the
            // order on the processing page is the one made above.
            c.Dialogs->ExpectMessage("Process purchase order: " + reference, platform::mrYes);
            Click(po->AdvGlowButton10);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && po->PageControl1->currentWidget() == po->tbOrders; },
                                 "the order processed", 30000);
            co_await c.D().Pause(300);
          },
          [&] { return CloseWindow<TfrmPurchaseOrder>(c, "the purchase orders"); }});

  // Received: the stock of each product up by its quantity, the supplier invoice filed under its number.
  EXPECT_EQ(c.Value("select STATUS from BOOKOUT where BOOKOUTID = ?", {document}).toString(), "processed");
  for (const ROrdered& o : ordered)
    EXPECT_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {o.ProductID}).toDouble(), o.Before + o.Qty)
        << o.Name.toStdString();
  // The goods are stored as one row per product under the shared invoice number, which is why two
  // rows are expected and the totals have to be added up.
  const QList<QSqlRecord> invoice =
      c.Rows("select GOODSID, PRODUCTID, QUANTITY, TOTAL, VAT, SUPPLIERID, CREDITNOTE from GOODSRECIEVED where "
             "INVOICENO = ? order by PRODUCTID",
             {QString(kInvoice)});
  ASSERT_EQ(invoice.size(), 2);
  Currency invoiceTotal, invoiceVat;
  // TOTAL is the line without its VAT and VAT stands beside it. Each row's GOODSID goes into the
  // context, so this single invoice leaves two entries in SupplierInvoices.
  for (const QSqlRecord& g : invoice) {
    EXPECT_EQ(g.value("SUPPLIERID").toInt(), supplier);
    EXPECT_EQ(g.value("QUANTITY").toDouble(), 40);
    invoiceTotal += c.Money(g.value("TOTAL"));
    invoiceVat += c.Money(g.value("VAT"));
    c.SupplierInvoices << g.value("GOODSID").toInt();
  }
  // This rests on the supplier having been stored with VATREG 'yes'; without VAT the comparisons
  // below would hardly tell totals with it from totals without it.
  EXPECT_GT(invoiceVat, Currency()) << "a VAT registered supplier charges VAT";
  const QSqlRecord order =
      c.Rows("select COST_TOTAL, VAT_TOTAL from BOOKOUT where BOOKOUTID = ?", {document}).value(0);
  // With goods rows of 60.00 and 40.00 and VAT of 9.00 and 6.00, the order's header must hold
  // 115.00 and 15.00: the 100.00 of the rows equals 115.00 - 15.00. Both sides are rounded to
  // cents before they are compared.
  EXPECT_EQ(invoiceTotal.Rounded(2), (c.Money(order.value(0)) - c.Money(order.value(1))).Rounded(2))
      << "the invoice is the order's cost";
  EXPECT_EQ(invoiceVat.Rounded(2), c.Money(order.value(1)).Rounded(2));
  // The amount with VAT, 100.00 + 15.00 = 115.00 in that example. The register, the supplier's
  // balance, the payment and the note for later steps are all held to this one figure.
  const Currency owing = (invoiceTotal + invoiceVat).Rounded(2);
  c.Notes.insert("backoffice.order_id", document);
  c.Notes.insert("backoffice.order", reference);
  c.Notes.insert("backoffice.invoice", QString(kInvoice));
  c.Notes.insert("backoffice.invoice_total", owing.Format(2));

  // The register of supplier invoices on that day shows it, with the same totals.
  c.SetClock(11, QTime(11, 0));
  c.Walk({[&] {
            ChoiceForm->ShowPage(ChoiceForm->TabSheet10);
            return Open(c, ChoiceForm->TabSheet10, "History");
          },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TGoodsRecievedForm>() != nullptr; }, "the goods-received register",
                                 30000);
            co_await c.D().Pause(400);
            TGoodsRecievedForm* reg = Shown<TGoodsRecievedForm>();
            c.Shot(reg, "33-supplier-invoice-register");
            EXPECT_TRUE(Column(reg->GoodsData, "InvoiceNo").contains(kInvoice))
                << Column(reg->GoodsData, "InvoiceNo").join(", ").toStdString();
            // The three totals must equal this invoice alone, so the register may count no other
            // invoice in what it shows. The check above only asks that the number is among the
            // rows.
            EXPECT_EQ(reg->TotalEdit->text(), invoiceTotal.Rounded(2).Format(2));
            EXPECT_EQ(reg->VatEdit->text(), invoiceVat.Rounded(2).Format(2));
            EXPECT_EQ(reg->TotIncEdit->text(), owing.Format(2));
          },
          [&] { return CloseWindow<TGoodsRecievedForm>(c, "the register"); }});

  // Paid from the cash office by bank transfer, not from the till's drawer: the shift's cash stays as it was.
  c.SetClock(12, QTime(10, 0));
  // A missing method gives an invalid value, which reads as 0 and is caught by the next line
  // before any payment is tried.
  const int transfer = c.Value("select PAYMETHODID from PAYMETHOD where METHOD = 'Bank Transfer'").toInt();
  ASSERT_GT(transfer, 0);
  c.Walk({[&] { return Open(c, ChoiceForm->TabSheet6, "Pay Supplier"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TDebitForm>() != nullptr; }, "the supplier payment", 30000);
            co_await c.D().Pause(300);
            TDebitForm* pay = Shown<TDebitForm>();
            WALK_REQUIRE_EQ(pay->SelectSupplier(supplier), true);
            // The screen's click handler is called directly after the selection, here and again
            // once paid, so that the balance is brought up to date before it is read.
            pay->SuppBoxClick();
            co_await c.D().Pause(300);
            pay->set_radio_group(0);
            co_await c.D().Pause(200);
            // The supplier was created in this step and has this one invoice, so its whole balance
            // must be the amount owing.
            EXPECT_EQ(pay->AgeEdits[6]->text(), owing.Format(2)) << "the supplier's balance is the invoice";
            EXPECT_TRUE(pay->ListedInvoices().contains(kInvoice)) << pay->ListedInvoices().join(", ").toStdString();
            pay->SelectPayMethod(transfer);
            // Clicked only when ticked, so the box ends up clear whichever way the screen opened.
            // The stored payment must then have VIAPOS false and leave no petty cash row.
            if (pay->cbFrom_Drawer->isChecked()) pay->cbFrom_Drawer->click();
            Type(pay->RefEdit, "EFT-3011");
            Type(pay->AmountEdit, owing.Format(2));
            co_await c.D().Pause(200);
            c.Shot(pay, "34-supplier-payment");
            c.Dialogs->ExpectMessage(owing.Format(2) + " to " + kSupplier + " now?", platform::mrYes);
            c.Dialogs->ExpectInput("Description", QString("Invoice ") + kInvoice);
            Click(pay->HalfButton);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0; }, "the payment saved", 30000);
            co_await c.D().Pause(300);
            EXPECT_TRUE(pay->fSuccess);
            pay->SuppBoxClick();
            co_await c.D().Pause(300);
            EXPECT_EQ(pay->AgeEdits[6]->text(), Currency().Format(2)) << "nothing owed once paid";
            c.Shot(pay, "35-supplier-paid");
          },
          [&] { return CloseWindow<TDebitForm>(c, "the supplier payment"); }});
  // The payment is reached through the supplier's GOODSDEBIT rows. Exactly one row shows that the
  // confirmed click booked it a single time, for the full amount and by bank transfer.
  const QList<QSqlRecord> paid =
      c.Rows("select T.AMOUNT, T.PAYMENT, T.METHODID, T.VIAPOS from GOODSDEBIT D join TRANSACT T on T.TRANSACTID = "
             "D.TRANSACTID where D.SUPPLIERID = ?",
             {supplier});
  ASSERT_EQ(paid.size(), 1) << "paid once";
  EXPECT_EQ(c.Money(paid[0].value(0)), owing);
  EXPECT_EQ(paid[0].value(1).toString(), "credit");
  EXPECT_EQ(paid[0].value(2).toInt(), transfer);
  EXPECT_FALSE(paid[0].value(3).toBool()) << "not through the till's drawer";
  EXPECT_EQ(c.Value("select count(*) from PETICASH where TRANSACTID in (select TRANSACTID from GOODSDEBIT where "
                    "SUPPLIERID = ?)",
                    {supplier})
                .toInt(),
            0);

  // A stock count of the bakery: one product counted two short, one counted one over, the rest as they stand.
  c.SetClock(15, QTime(18, 30));
  const QString category = "BAKERY";
  // The maps are keyed by PRODUCTID and so sorted by it; the name order of the query below has no
  // effect on them.
  QMap<int, double> inStock, counted;
  QMap<int, QString> named;
  // A product with no ONHOLD value counts as not on hold. The number of products found here is
  // also what the sheet is waited to reach, so this filter has to match the one the screen fills
  // its sheet by.
  for (const QSqlRecord& r : c.Rows("select PRODUCTID, PRODUCTNAME, QUANTITY from PRODUCT where CATEGORIE = ? and "
                                    "coalesce(ONHOLD, 'no') <> 'yes' order by PRODUCTNAME",
                                    {category})) {
    inStock.insert(r.value(0).toInt(), r.value(2).toDouble());
    named.insert(r.value(0).toInt(), r.value(1).toString());
  }
  // With a single product the first and last key would be the same, and the shortage and the
  // surplus would fall on one row.
  ASSERT_GE(inStock.size(), 2);
  counted = inStock;
  // The lowest and the highest product number. Stocks of 10 and 5 become counts of 8 and 6, and
  // the others keep the stock they have.
  const int shortOne = inStock.firstKey(), overOne = inStock.lastKey();
  counted[shortOne] -= 2;
  counted[overOne] += 1;
  int sheet = -1;
  c.Walk({[&] { return Open(c, ChoiceForm->TabSheet4, "Stocktake"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TfrmStockTake>() != nullptr; }, "the stock adjustments", 30000);
            co_await c.D().Pause(400);
            TfrmStockTake* take = Shown<TfrmStockTake>();
            const int at = take->CatDBComboBox->findText(category);
            WALK_REQUIRE_EQ(at >= 0, true);
            take->CatDBComboBox->setCurrentIndex(at);
            c.Dialogs->ExpectMessage("New " + take->cb_Stock_Take->currentText() + "?", platform::mrYes);
            // Setting the index from code does not make a QComboBox emit activated, which it keeps
            // for a choice by the user, so the signal is sent by hand. It is posted because its
            // handler brings up the question lined up above, and the walk has to go on to its
            // wait.
            tillwalk::Post([take] { emit take->CatDBComboBox->activated(take->CatDBComboBox->currentIndex()); });
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && take->FDQuery1->Count() == inStock.size(); },
                                 "the bakery's sheet", 30000);
            co_await c.D().Pause(300);
            // The sheet's key is taken while the sheet is still open; the checks of the posted
            // rows need it after the window is closed.
            sheet = take->dblkcbbStockNameBox;
            stockcounts::TSheetLineList& lines = *take->FDQuery1;
            // All rows get a count, also those that don't change. The field takes the quantity
            // counted and not the difference: 8 for a product with 10 in stock that is two short.
            for (int row = 0; row < lines.Count(); ++row) {
              const int product = lines.Value(row, "PRODUCTID").toInt();
              EXPECT_TRUE(lines.setData(lines.index(row, lines.ColumnOf("QUANTITYTOTAL")),
                                        QString::number(counted.value(product))));
            }
            co_await c.D().Pause(300);
            take->PageControl1->setCurrentIndex(0);
            co_await c.D().Pause(200);
            c.Shot(take, "36-stock-count");
            c.Dialogs->ExpectMessage("Would you like to adjust ALL the displayed item quantities?", platform::mrYes);
            // This till has no printer for the posted sheet: it says so and shows the sheet.
            c.Dialogs->ExpectMessage("No printers were found on the system");
            Click(take->AdvGlowButton10);
            // The posted sheet is shown with its variance before the screen says it is done.
            co_await c.D().Until([] { return Shown<platform::ReportPreviewForm>() != nullptr; }, "the posted sheet", 30000);
            co_await c.D().Pause(400);
            c.Shot(Shown<platform::ReportPreviewForm>(), "37-posted-sheet");
            // Lined up only now that the preview is open, because this message follows the closing
            // of the preview. The wait below needs both the message answered and the preview gone.
            c.Dialogs->ExpectMessage("Stock sheet was successfully processed");
            Click(Shown<platform::ReportPreviewForm>()->CloseButton);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && !Shown<platform::ReportPreviewForm>(); },
                                 "the sheet processed", 30000);
            co_await c.D().Pause(300);
          },
          [&] { return CloseWindow<TfrmStockTake>(c, "the stock adjustments"); }});
  ASSERT_GT(sheet, 0);
  c.StockTakes << sheet;
  // Each product now holds what was counted; the sheet keeps what the books held and the variance.
  for (auto p = counted.cbegin(); p != counted.cend(); ++p)
    EXPECT_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {p.key()}).toDouble(), p.value())
        << named.value(p.key()).toStdString();
  EXPECT_NE(c.Value("select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toString(), "Pending");
  const QList<QSqlRecord> posted = c.Rows("select PRODUCTID, QTYOLD, QTY, QTYVAR from TRACKQTYUPDATE where "
                                          "STOCKTAKEID = ?",
                                          {sheet});
  // Products whose count matched the stock must have a row too, so the number of rows equals the
  // number of products on the sheet.
  EXPECT_EQ(posted.size(), inStock.size());
  // In the example the short product has 10, 8 and -2, the one over has 5, 6 and 1, and an
  // unchanged product has a variance of 0.
  for (const QSqlRecord& l : posted) {
    const int product = l.value(0).toInt();
    EXPECT_EQ(l.value(1).toDouble(), inStock.value(product)) << "the stock held when posted";
    EXPECT_EQ(l.value(2).toDouble(), counted.value(product));
    EXPECT_EQ(l.value(3).toDouble(), counted.value(product) - inStock.value(product)) << "the variance";
  }
  // The net variance in units, -2 + 1 = -1, not a value in money.
  c.Notes.insert("backoffice.count_variance", counted[shortOne] - inStock[shortOne] + counted[overOne] - inStock[overOne]);
  StoreMonthTransferOut(c);
  StoreMonthManufacture(c);
  ChoiceForm->ShowPage(ChoiceForm->TabSheet1);
}

// Cold drinks sent to the north branch on a transfer sheet: the sending store's stock goes down by what was
// sent, and each line becomes a line of the branch-transfer document.
void StoreMonthTransferOut(StoreMonthContext& c) {
  c.SetClock(16, QTime(8, 30));
  const QString category = "COLD DRINKS";
  // The branch is a client of the store linked to the branch's own warehouse.
  const QString here = c.Value("select coalesce(WAREHOUSE_SYNC_ID, '') from YOURINFO").toString();
  c.Exec("insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (gen_id(GEN_CLIENTDETAILS_CLIENTID, 1), "
         "'{MONTH-NORTH}', 'North Branch', 'WH-MONTH-NORTH')");
  // The fixed GUID written just above is how the new client is found again. Its WH_GUID must come
  // back as TO_WH on the transfer document.
  const int branch = c.Value("select CLIENTID from CLIENTDETAILS where GUID = '{MONTH-NORTH}'").toInt();
  ASSERT_NE(here, "WH-MONTH-NORTH");
  QMap<int, double> before, sent;
  for (const QSqlRecord& r : c.Rows("select PRODUCTID, QUANTITY from PRODUCT where CATEGORIE = ? and "
                                    "coalesce(ONHOLD, 'no') <> 'yes' order by PRODUCTNAME",
                                    {category}))
    before.insert(r.value(0).toInt(), r.value(1).toDouble());
  // At least two products are needed, or the second insert below would overwrite the first under
  // the same key.
  ASSERT_GE(before.size(), 2);
  sent.insert(before.firstKey(), 6);
  sent.insert(before.lastKey(), 4);
  int sheet = -1;
  c.Walk({[&] { return Open(c, ChoiceForm->TabSheet4, "Branch Transfer"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TfrmStockTake>() != nullptr; }, "the branch transfer", 30000);
            co_await c.D().Pause(1500);  // the incoming transfers are looked for once it shows
            TfrmStockTake* take = Shown<TfrmStockTake>();
            // Stock counts and branch transfers share this window class, so the kind of sheet is
            // checked before anything is entered.
            WALK_REQUIRE_EQ(take->cb_Stock_Take->currentText(), QString("Branch Transfer"));
            const int at = take->CatDBComboBox->findText(category);
            WALK_REQUIRE_EQ(at >= 0, true);
            take->CatDBComboBox->setCurrentIndex(at);
            c.Dialogs->ExpectMessage("New Branch Transfer?", platform::mrYes);
            tillwalk::Post([take] { emit take->CatDBComboBox->activated(take->CatDBComboBox->currentIndex()); });
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && take->FDQuery1->Count() == before.size(); },
                                 "the cold drinks' transfer sheet", 30000);
            co_await c.D().Pause(300);
            sheet = take->dblkcbbStockNameBox;
            stockcounts::TSheetLineList& lines = *take->FDQuery1;
            for (int row = 0; row < lines.Count(); ++row) {
              const int product = lines.Value(row, "PRODUCTID").toInt();
              // Only the two products being sent get a MOVEOUT, which is the amount that leaves
              // and not the stock that remains. The other rows stay as the sheet was made.
              if (sent.contains(product)) {
                EXPECT_TRUE(lines.setData(lines.index(row, lines.ColumnOf("MOVEOUT")), QString::number(sent[product])));
              }
            }
            co_await c.D().Pause(300);
            // The branch was written straight to the database, so the links are reloaded before it
            // is looked for. Were it not in the list, findData would give -1, the current data
            // would read as 0, and the check below would stop the walk.
            take->ReloadBranchLinks();
            take->cbReceivingBranch->setCurrentIndex(take->cbReceivingBranch->findData(branch));
            WALK_REQUIRE_EQ(take->cbReceivingBranch->currentData().toInt(), branch);
            take->PageControl1->setCurrentIndex(0);
            co_await c.D().Pause(200);
            c.Shot(take, "38-branch-transfer");
            c.Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
            c.Dialogs->ExpectMessage("No printers were found on the system");
            Click(take->AdvGlowButton10);
            co_await c.D().Until([] { return Shown<platform::ReportPreviewForm>() != nullptr; }, "the sent sheet", 30000);
            co_await c.D().Pause(300);
            c.Dialogs->ExpectMessage("Stock sheet was successfully processed");
            Click(Shown<platform::ReportPreviewForm>()->CloseButton);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && !Shown<platform::ReportPreviewForm>(); },
                                 "the transfer sent", 30000);
            co_await c.D().Pause(300);
          },
          [&] { return CloseWindow<TfrmStockTake>(c, "the branch transfer"); }});
  ASSERT_GT(sheet, 0);
  // A product that was not sent has no entry in the map, so value() gives 0 and its stock must be
  // unchanged. With 20 in stock and 6 sent, 14 must remain.
  for (auto p = before.cbegin(); p != before.cend(); ++p)
    EXPECT_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {p.key()}).toDouble(),
              p.value() - sent.value(p.key()))
        << "product " << p.key();
  // One processed document to the branch, its lines what was sent.
  const QList<QSqlRecord> docs = c.Rows(
      "select BOOKOUTID, BOOKOUT_TYPE, STATUS, TO_WH, CLIENTID from BOOKOUT where STOCKTAKEID = ?", {sheet});
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs[0].value(1).toString(), "branch transfer");
  EXPECT_EQ(docs[0].value(2).toString(), "processed");
  EXPECT_EQ(docs[0].value(3).toString(), "WH-MONTH-NORTH");
  EXPECT_EQ(docs[0].value(4).toInt(), branch);
  QMap<int, double> moved;
  // Lines with a zero quantity are left out, so the document may carry products that were not
  // sent. Comparing the two maps then checks products and amounts at once: a product missing,
  // added or sent in another quantity makes them differ.
  for (const QSqlRecord& l : c.Rows("select PRODUCTID, sum(QTY) from BOOKOUTITEM where BOOKOUTID = ? and QTY <> 0 "
                                    "group by PRODUCTID",
                                    {docs[0].value(0)}))
    moved.insert(l.value(0).toInt(), l.value(1).toDouble());
  EXPECT_EQ(moved, sent);
  EXPECT_EQ(c.Value("select STOCKTAKE_TYPE from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toString(),
            "stockTransfer");
  c.StockTakes << sheet;
  c.Notes.insert("backoffice.transfer_doc", docs[0].value(0));
}

// A run of cappuccinos made from the cafe's recipe (one Americano and a quarter litre of milk each): the
// ingredients go down and the cappuccinos up by the recipe's amounts, at the cost the screen shows. (Not the
// latte: the till days link it to its milk, so stock added to it would add milk as well.)
void StoreMonthManufacture(StoreMonthContext& c) {
  c.SetClock(17, QTime(7, 30));
  // The barcode and the amount per cup are given; the key, cost price and stock are filled in from
  // the database before the run starts.
  struct RPart {
    const char* barcode;
    double qty;
    int id = 0;
    Currency cost;
    double before = 0;
  };
  // The first ingredient is also one of the two products ordered earlier in the step, so its stock
  // has to be read here and not taken from the figures at the start.
  QList<RPart> parts = {{"6001000000219", 1, 0, {}, 0}, {"6001000000066", 0.25, 0, {}, 0}};
  const QSqlRecord made = c.Rows("select p.PRODUCTID, p.PRODUCTNAME, p.QUANTITY from PRODUCT p join BARCODE b on "
                                 "b.PRODUCTID = p.PRODUCTID where b.BARCODE = '6001000000226'")
                              .value(0);
  // When no product has the barcode, value(0) of the empty list gives an empty record, which is
  // caught here before its fields are read.
  ASSERT_FALSE(made.isEmpty());
  const int cup = made.value(0).toInt();
  const QString madeName = made.value(1).toString();
  const double madeBefore = made.value(2).toDouble();
  // The recipe, as the manager keeps it: each ingredient at its cost price.
  c.Exec("insert into FORMULA (FOR_ID, FOR_NAME, FOR_PRODUCTID, FOR_USERID) values (-1, 'Cappuccino recipe', ?, 1)", {cup});
  // The key is read back by the recipe's name and not assumed to be the -1 that was inserted. The
  // ingredient rows and the screen's selection both use it.
  const int formula = c.Value("select FOR_ID from FORMULA where FOR_NAME = 'Cappuccino recipe'").toInt();
  Currency runCost;
  // The loop goes by reference so that the values filled in stay in the list for the checks after
  // the run. Cost prices of 4.00 and 12.00 give 1 x 4.00 + 0.25 x 12.00 = 7.00 a cup, and so 42.00
  // for a run of six.
  for (RPart& p : parts) {
    const QSqlRecord r = c.Rows("select p.PRODUCTID, p.COSTPRICE, p.QUANTITY from PRODUCT p join BARCODE b on "
                                "b.PRODUCTID = p.PRODUCTID where b.BARCODE = ?",
                                {QString(p.barcode)})
                             .value(0);
    p.id = r.value(0).toInt();
    p.cost = c.Money(r.value(1));
    p.before = r.value(2).toDouble();
    c.Exec("insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY, FBOM_COST, FBOM_TYPE) values "
           "(-1, ?, ?, ?, ?, 'fixed cost')",
           {formula, p.id, p.qty, p.cost.Format(4)});
    runCost += p.cost * Currency::FromDouble(p.qty);
  }
  constexpr int kRun = 6;
  const QString number = "MAN10001";
  QString shownCost;
  c.Walk({[&] { return Open(c, ChoiceForm->TabSheet4, "Manufacture"); },
          [&]() -> Walk {
            co_await c.D().Until([] { return Shown<TfrmManufacture>() != nullptr; }, "the manufacture screen", 30000);
            co_await c.D().Pause(400);
            TfrmManufacture* f = Shown<TfrmManufacture>();
            f->comboFormulaName->SetKeyValue(formula);
            f->ShowFormula();
            co_await c.D().Pause(200);
            c.Dialogs->ExpectMessage("Would you like to Manufacture this formula: Cappuccino recipe", platform::mrYes);
            c.Dialogs->ExpectInput("Enter Manufacture Number", number);
            Click(f->btnProduce);
            // Two questions are answered before the run appears: whether to make this recipe, and
            // its number. The quantity is asked for on the page that then opens.
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && f->PageControl1->currentWidget() == f->tsManufacturing; },
                                 "the run of the recipe", 30000);
            co_await c.D().Pause(300);
            EXPECT_EQ(f->DBLookupComboBox1->Text(), madeName);
            Type(f->edtQuantity, QString::number(kRun));
            co_await c.D().Pause(300);
            // The cost is read after the quantity has been typed and before the run is produced,
            // since producing it moves the screen on to its history page.
            shownCost = f->edtProduceCost->text();
            c.Shot(f, "39-manufacture-run");
            c.Dialogs->ExpectMessage(QString("Would you like to produce %1 %2?").arg(kRun).arg(madeName), platform::mrYes);
            Click(f->btnManufacture);
            co_await c.D().Until([&] { return c.Dialogs->Pending() == 0 && f->PageControl1->currentWidget() == f->tsHistory; },
                                 "the run produced", 30000);
            co_await c.D().Pause(300);
          },
          [&] { return CloseWindow<TfrmManufacture>(c, "the manufacture screen"); }});
  // The screen's cost of the run is the recipe at its ingredients' cost prices.
  EXPECT_EQ(c.Money(shownCost.toUtf8().constData()).Rounded(2), (runCost * Currency::FromDouble(kRun)).Rounded(2))
      << shownCost.toStdString() << " for " << kRun;
  EXPECT_EQ(c.Value("select MAN_STATUS from MANUFACTURE where MAN_REFERENCE = ?", {number}).toString(), "produced");
  EXPECT_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {cup}).toDouble(), madeBefore + kRun);
  // Six cups use 6 of the first ingredient and 6 x 0.25 = 1.5 of the second, so the stock is
  // compared as a floating-point figure. The text after the check, with its query of the stock
  // movements, is worked out only when the check fails.
  for (const RPart& p : parts)
    EXPECT_DOUBLE_EQ(c.Value("select QUANTITY from PRODUCT where PRODUCTID = ?", {p.id}).toDouble(),
                     p.before - p.qty * kRun)
        << p.barcode << "; the run's sheet: "
        << [&] {
             QStringList out;
             for (const QSqlRecord& r : c.Rows("select T.PRODUCTID, T.QTYOLD, T.QTY, T.QTYVAR, S.STOCKTAKE_TYPE from "
                                               "TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = T.STOCKTAKEID "
                                               "where T.PRODUCTID = ? order by T.TRACKQTYID",
                                               {p.id}))
               out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                  r.value(3).toString(), r.value(4).toString()}
                          .join(' ');
             return out.join("; ").toStdString();
           }();
  // One manufacture sheet holds the movement.
  EXPECT_EQ(c.Value("select count(*) from STOCKTAKES where STOCKTAKE_TYPE = 'Manufacture'").toInt(), 1);
}
