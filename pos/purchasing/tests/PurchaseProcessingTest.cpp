// Purchase documents processed into stock on a real store: the cost-rise check and right 82, pack sizes
// and bonus packs, average and last cost, price-update lines on the day's sheet, new products with their
// category, codes and supplier, rounding, expense, discount and zero-total rows, the price check, credit
// documents, the header afterwards, a document received once, the status options, and the ZRA report.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include "pos/purchasing/PurchaseProcessing.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "testsupport/FakeZraService.h"

namespace {

using namespace purchasetest;
using purchasing::TProcessResult;

// One line of a document to process.
struct RLine {
  // The tests fill this struct with designated initialisers, which C++ accepts only in the order
  // of declaration; moving a field breaks the documents below.
  QString name;
  // Both count packs, not units: 10 and 2 bonus packs of 6 bring 72 units into stock.
  double qty = 1, bonus = 0;
  QVariant cases{};  // null counts 1
  // Cost and VAT are per unit inside the pack, so a line of 10 packs of 6 at 4 costs 240. Together
  // with the retail of 20, the default cost equals the product "Rice" below, which gives a line
  // that changes no price.
  const char* cost = "10";
  const char* vat = "1.5";
  const char* retail = "20";
  // Without a key the processing looks for the product by name and creates it if there is none;
  // the cost-rise warning needs the key.
  int product = -1;
  QString type = "STOCK";
  QString itemCode{};
  QString category = "FOOD";
};

// All cases of a test work on one store and one script of expected dialogs, so products, rights
// and options set by one case are still there for the next.
class PurchaseProcessingTest : public PurchaseTest {
protected:
  // A pending document of Fresh Foods with these lines; its key.
  int Doc(const QString& ref, const QList<RLine>& lines, const QString& origin = "user", const QString& credit = "no",
          const QString& supplier = "Fresh Foods") {
    // Documents count up from 101 and lines from 1001, so several documents can be made in one
    // test without key clashes.
    const int id = ++fDoc;
    // The header starts with zero totals; the totals checked after processing are therefore the
    // ones the processing wrote.
    ExecSql(Sql(),
            "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, REFERENCE, BOOKOUT_TYPE, GUID, SUPPLIERID, SUPPLIER, "
            "COST_TOTAL, VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, STATUS, CREDIT) values (?, 1, ?, ?, 'purchase "
            "order', ?, ?, ?, 0, 0, ?, ?, ?, 'pending', ?)",
            {id, Now().date(), ref, QString("{DOC-%1}").arg(id), kFresh, supplier, origin, Now(), Now(), credit});
    for (const RLine& l : lines)
      ExecSql(Sql(),
              "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, PRODUCTNAME, QTY, QTY_ORDERED, BONUS, "
              "CASESIZE, UNITCOST, ITEMVAT, UNITRETAIL, VATINC, UNIT, ITEMTYPE, EXPENSECATID, CATEGORY, ITEMCODE) "
              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'yes', 'unit', ?, 9, ?, ?)",
              {++fLine, id, l.product, l.name, l.qty, l.qty, l.bonus, l.cases, l.cost, l.vat, l.retail, l.type,
               l.category, l.itemCode});
    // Committed here because the processing works in write units of its own, and a document still
    // inside an open transaction would not be visible to them.
    Commit();
    return id;
  }
  purchasing::RProcessOutcome Process(int doc, const std::function<void(purchasing::RProcessRequest&)>& tweak = {}) {
    purchasing::RProcessRequest r;
    r.BookOutID = doc;
    // This only leaves out the confirmation question; the cost-rise warning and the request for a
    // code still appear and have to be scripted.
    r.Prompt = false;
    // One day before the fixture's date of 20 March: goods are dated by the invoice, while the
    // price sheet carries the day of the run.
    r.InvoiceDate = QDate(2026, 3, 19);
    // Applied after the defaults, so a test can override any of them, such as switching the
    // confirmation back on.
    if (tweak) tweak(r);
    const purchasing::RProcessOutcome o = purchasing::ProcessPurchaseOrder(r);
    // The checks that follow need an open transaction, and a new one sees what the processing
    // committed.
    Db->MainTransaction.StartTransaction();
    return o;
  }
  // The document's goods-received rows: product, quantity, bonus, total, VAT, cost, name.
  QList<QVariantList> Goods(const QString& invoice) {
    // The number is compared in upper case, so a test need not know how the supplier's number was
    // typed. The casts to double let the money columns be compared with plain literals.
    return Rows("select PRODUCTID, QUANTITY, BONUS, cast(TOTAL as double precision), cast(VAT as double precision), "
                "cast(COSTPRICE as double precision), PRODUCTNAME from GOODSRECIEVED where upper(INVOICENO) = ? order "
                "by GOODSID",
                {invoice.toUpper()});
  }
  int PriceLines(int product) {
    return Count("select count(*) from TRACKQTYUPDATE where PRODUCTID = ? and PRICEUPDATE = true", {product});
  }
  // A name that is not found gives 0, and the tests use this to show that no product was made.
  int ProductNamed(const QString& name) {
    return Scalar("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name}).toInt();
  }
  // This is a setting of the whole store; a case that turns it on must turn it off again, or the
  // later cases would be costed by average.
  void AverageCosting(bool on) {
    ExecSql(Sql(), "update YOURINFO set USE_AVGCOST = ? where YOURKEY = 1", {on});
    Commit();
  }
  void GrantCostRise(int user) {
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 82)", {user});
    Commit();
  }
  testsupport::ScopedDialogs Dialogs;
  int fDoc = 100, fLine = 1000;
};

// The cases run in the order of the table and build on each other: right 82 is granted in the
// second one, and later cases rely on it when they enter the code 1212. Each uses its own product
// key so that stock figures do not mix.
TEST_F(PurchaseProcessingTest, EachCaseOfADocumentOnARealStore) {
  const QString sheet = "Price updates 20/03/2026";
  const struct {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"a cost 5.00 % up: no warning",
       [&] {
         Add({1, "Apples", 0, "100", "200"});
         // From 100 to 105 is exactly 5.00 %. The limit must be exceeded, not just reached, so no
         // dialog is scripted, and the cost is taken over.
         const int doc = Doc("PO-1", {{.name = "Apples", .cost = "105", .vat = "0", .retail = "200", .product = 1}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_EQ(Cost(1), M("105"));
       }},
      {"a cost 5.01 % up: the warning, and without right 82 nothing is written",
       [&] {
         Add({2, "Pears", 3, "100", "200"});
         const int doc = Doc("PO-2", {{.name = "Pears", .cost = "105.01", .vat = "0", .retail = "200", .product = 2}});
         // The signed-in user lacks the right, so the warning is followed by a request for a code;
         // nullopt stands for leaving that request without an answer.
         Dialogs->ExpectMessage("You are increasing the cost by more than 5.00%\n This will impact recipe and "
                                "manufacture GP")
             .ExpectInput(Prompt(82), std::nullopt);
         EXPECT_EQ(Process(doc).Result, TProcessResult::Refused);
         EXPECT_EQ(Header(doc, "STATUS").toString(), "pending");
         EXPECT_EQ(Cost(2), M("100"));
         EXPECT_DOUBLE_EQ(Qty(2), 3);
         // Another user's code with the right: processed, and the signed-in user is back afterwards.
         GrantCostRise(backoffice::kBoss);
         // The refused document is still pending, so the same one can be processed again. The
         // right is borrowed for this run only, which the check on The_UserID confirms.
         Dialogs->ExpectMessage("You are increasing the cost").ExpectInput(Prompt(82), QString("1212"));
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_EQ(Cost(2), M("105.01"));
         EXPECT_EQ(Form->The_UserID, backoffice::kHolder);
       }},
      {"pack 0 counts 1: 3 and a bonus of 1 add 4",
       [&] {
         Add({3, "Plums", 5, "2", "5"});
         const int doc = Doc("PO-3", {{.name = "Plums", .qty = 3, .bonus = 1, .cases = 0, .cost = "2", .vat = "0",
                                       .retail = "5", .product = 3}});
         // 5 in stock and (3 + 1) x 1 received make 9; a pack of 0 taken literally would have
         // added nothing.
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_DOUBLE_EQ(Qty(3), 9);
       }},
      {"10 and 2 bonus packs of 6: 72 in stock, the row 60 with bonus 2 and total cost x 60",
       [&] {
         Add({4, "Cola Can", 0, "4", "9"});
         const int doc = Doc("PO-4", {{.name = "Cola Can", .qty = 10, .bonus = 2, .cases = 6, .cost = "4",
                                       .vat = "0.6", .retail = "9", .product = 4}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_DOUBLE_EQ(Qty(4), 72);
         // The register keeps paid and bonus goods apart: the quantity is 10 x 6 = 60 units, while
         // the bonus stays at 2 packs. Total and VAT cover only the paid units, 60 x 4 = 240 and
         // 60 x 0.6 = 36.
         EXPECT_EQ(Goods("PO-4"), (QList<QVariantList>{{4, 60.0, 2.0, 240.0, 36.0, 4.0, "Cola Can"}}));
       }},
      {"average cost: 10 at 5 and 10 at 7 by its key make 6, the last average 5",
       [&] {
         AverageCosting(true);
         Add({5, "Bread", 10, "5", "12"});
         const int doc = Doc("PO-5", {{.name = "Bread", .qty = 10, .cost = "7", .vat = "0", .retail = "12", .product = 5}},
                             "user");
         // 7 against a cost of 5 is a rise of 40 %, so this case has to get past the warning too.
         Dialogs->ExpectMessage("You are increasing the cost").ExpectInput(Prompt(82), QString("1212"));
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         // The average weighs stock and receipt: (10 x 5 + 10 x 7) / 20 = 6. The cost before it,
         // 5, is kept as the last average.
         EXPECT_EQ(Cost(5), M("6"));
         EXPECT_EQ(Cost(5, "LAST_AVGCOST"), M("5"));
         EXPECT_DOUBLE_EQ(Qty(5), 20);
         AverageCosting(false);
       }},
      {"average cost, the product found by its name: the last cost 7 and no last average",
       [&] {
         AverageCosting(true);
         Add({6, "Rolls", 10, "5", "12"});
         // The upper-case name and the missing key are the point here: the product "Rolls" is
         // found regardless of case, but it takes the last cost 7 where the average would have
         // been 6.
         const int doc = Doc("PO-6", {{.name = "ROLLS", .qty = 10, .cost = "7", .vat = "0", .retail = "12"}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);  // no product cost on the line: no warning
         EXPECT_EQ(Cost(6), M("7"));
         EXPECT_TRUE(Scalar("select LAST_AVGCOST from PRODUCT where PRODUCTID = 6").isNull());
         EXPECT_DOUBLE_EQ(Qty(6), 20);
         // The key of the product found by name is written back to the document's line.
         EXPECT_EQ(Scalar("select PRODUCTID from BOOKOUTITEM where BOOKOUTID = ?", {doc}).toInt(), 6);
         AverageCosting(false);
       }},
      {"neither cost nor retail changes: no price line",
       [&] {
         Add({7, "Rice", 1, "10", "20"});
         // The default cost of 10 and retail of 20 equal the product's own, so there is no change
         // to record.
         const int doc = Doc("PO-7", {{.name = "Rice", .product = 7}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_EQ(PriceLines(7), 0);
       }},
      {"a new product: made with its category, codes and supplier, one price line from 0",
       [&] {
         const int doc = Doc("PO-8", {{.name = "Fig Jam", .qty = 2, .cases = 3, .cost = "4", .vat = "0.6",
                                       .retail = "11", .itemCode = "JAM-1", .category = "spreads"}});
         // The line struct has no fields for these two codes, so they are added afterwards and
         // need a commit of their own before the processing reads them.
         ExecSql(Sql(), "update BOOKOUTITEM set BAR_CODE = '6001', COST_CODE = 'JAM-1' where BOOKOUTID = ?", {doc});
         Commit();
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         const int jam = ProductNamed("Fig Jam");
         ASSERT_GT(jam, 0);
         EXPECT_DOUBLE_EQ(Qty(jam), 6);
         EXPECT_EQ(Cost(jam), M("4"));
         EXPECT_EQ(Rows("select CATEGORIE, UNIT, VATINC, ATT_3, LOGQTY from PRODUCT where PRODUCTID = ?", {jam}),
                   (QList<QVariantList>{{"SPREADS", "unit", "yes", "standard", 6.0}}));
         // The unknown category is stored in upper case and placed under MAIN, which is its own
         // group; the comparisons in the query return true when those links are right.
         EXPECT_EQ(Rows("select c.CATTYPE, c.SUBID = m.CATEGORYID, m.CATGROUP = m.CATEGORYID from CATEGORY c, CATEGORY "
                        "m where c.CATEGORY = 'SPREADS' and m.CATEGORY = 'MAIN'"),
                   (QList<QVariantList>{{2, true, true}}));
         // The cost code repeats the item code: one row holds it.
         EXPECT_EQ(Rows("select TYPE, BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {jam}),
                   (QList<QVariantList>{{"Bar C", "6001"}, {"Cost C", "JAM-1"}}));
         EXPECT_EQ(Count("select count(*) from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = ?", {jam, kFresh}), 1);
         // A new product counts as a change from nothing: old cost and old retail are 0, the new
         // ones 4 and 11.
         EXPECT_EQ(Lines("cast(PRODCOSTOLD as double precision), cast(PRODCOSTNEW as double precision), "
                         "cast(PRODRETAILOLD as double precision), cast(PRODRETAILNEW as double precision)",
                         "PRODUCTID = ? and PRICEUPDATE = true", {jam}),
                   (QList<QVariantList>{{0.0, 4.0, 0.0, 11.0}}));
       }},
      {"\"Rounding\" is money only: product key 0 and no product",
       [&] {
         // The line is of the ordinary stock type and has no key, so by the usual path it would
         // become a new product; the name alone keeps it out of the product table.
         const int doc = Doc("PO-9", {{.name = "Rounding", .cost = "0.02", .vat = "0", .retail = "0"}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         EXPECT_EQ(Goods("PO-9"), (QList<QVariantList>{{0, 1.0, 0.0, 0.02, 0.0, 0.02, "Rounding"}}));
         EXPECT_EQ(ProductNamed("Rounding"), 0);
       }},
      {"an imported warehouse transfer with zero totals: the rows carry nothing, the product still moves",
       [&] {
         Add({8, "Oats", 2, "3", "8"});
         const int doc = Doc("WHT-77", {{.name = "Oats", .qty = 4, .cost = "3.1", .vat = "0.45", .retail = "8",
                                         .product = 8}},
                             "import");
         // The option empties only the money of the goods rows. The product still takes the cost
         // of 3.1, a rise of about 3.3 % and so below the warning, and its stock goes from 2 to 6.
         EXPECT_EQ(Process(doc, [](auto& r) { r.ZeroTotalsOption = true; }).Result, TProcessResult::Processed);
         EXPECT_EQ(Goods("WHT-77"), (QList<QVariantList>{{8, 4.0, 0.0, 0.0, 0.0, 0.0, "Oats"}}));
         EXPECT_EQ(Cost(8), M("3.1"));
         EXPECT_DOUBLE_EQ(Qty(8), 6);
       }},
      {"an expense line touches no product",
       [&] {
         const int products = Count("select count(*) from PRODUCT");
         const int doc = Doc("PO-10", {{.name = "Delivery", .cost = "50", .vat = "7.5", .retail = "0",
                                        .type = "EXPENSE"}});
         EXPECT_EQ(Process(doc).Result, TProcessResult::Processed);
         // The goods row carries product key 0, while the document's own line keeps its -1.
         EXPECT_EQ(Goods("PO-10"), (QList<QVariantList>{{0, 1.0, 0.0, 50.0, 7.5, 50.0, "Delivery"}}));
         EXPECT_EQ(Count("select count(*) from PRODUCT"), products);
         EXPECT_EQ(Rows("select PRODUCTID, VATINC from BOOKOUTITEM where BOOKOUTID = ?", {doc}),
                   (QList<QVariantList>{{-1, "yes"}}));
       }},
      {"a cost above the retail price: the price check stops it and nothing is written",
       [&] {
         Add({9, "Salt", 1, "2", "5"});
         // The faulty line comes second on purpose. The first one is fine and would create a new
         // product, so an unchanged product count shows that the refusal covers the whole
         // document.
         const int doc = Doc("PO-11", {{.name = "Cheap Salt Bag", .cost = "2", .vat = "0", .retail = "5"},
                                       {.name = "Salt", .cost = "30", .vat = "0", .retail = "20", .product = 9}});
         const int products = Count("select count(*) from PRODUCT");
         // The rise from 2 to 30 is asked about first; only after the code is accepted does the
         // price check compare 30 with the retail of 20 and refuse.
         Dialogs->ExpectMessage("You are increasing the cost").ExpectInput(Prompt(82), QString("1212"));
         EXPECT_EQ(Process(doc).Result, TProcessResult::Refused);
         EXPECT_EQ(Header(doc, "STATUS").toString(), "pending");
         EXPECT_EQ(Count("select count(*) from PRODUCT"), products);
         EXPECT_TRUE(Goods("PO-11").isEmpty());
         EXPECT_DOUBLE_EQ(Qty(9), 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    // A scripted dialog that never appeared is a failure too, and checking after each case keeps a
    // leftover from being answered in the next one.
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  // Every run of the day wrote its price lines on one sheet.
  EXPECT_EQ(Count("select count(*) from STOCKTAKES where STOCKTAKE = ?", {sheet}), 1);
  // All price lines must hang on a single sheet key, so a later run has to find the sheet of the
  // day and not open a second one.
  EXPECT_EQ(Count("select count(distinct STOCKTAKEID) from TRACKQTYUPDATE where PRICEUPDATE = true"), 1);
  EXPECT_EQ(Rows("select STOCKTAKE_TYPE, PROCESS_STATUS from STOCKTAKES where STOCKTAKE = ?", {sheet}),
            (QList<QVariantList>{{"priceUpdate", "Complete"}}));
}

TEST_F(PurchaseProcessingTest, TheDocumentIsReceivedWholeAndOnce) {
  Add({1, "Apples", 4, "2", "5"});
  // The document keeps the key of a supplier who no longer exists, which leaves only the stored
  // name to create the supplier from.
  ExecSql(Sql(), "delete from SUPPLIER where SUPPLIERID = ?", {kFresh});
  Commit();
  const int doc = Doc("PO-20", {{.name = "Apples", .qty = 3, .cost = "2", .vat = "0.3", .retail = "6", .product = 1},
                                {.name = "Pears", .qty = 2, .cases = 5, .cost = "1", .vat = "0.15", .retail = "3"}});
  const auto r = Process(doc, [](auto& r) {
    // The blanks around the number are cut off before it is stored, while its lower case is kept,
    // as REFERENCE_OTHER shows at the end.
    r.SupplierInvoice = "  inv-88 ";
    r.Discount = "10";
    r.ExpenseValue = "20";
    r.ExpenseDescription = "Freight";
    r.ExpenseAccountID = kOperatingCosts;
  });
  ASSERT_EQ(r.Result, TProcessResult::Processed) << r.Message.toStdString();
  // The supplier made once by its name, with the document's product link.
  const int supplier = Scalar("select SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = 'FRESH FOODS'").toInt();
  EXPECT_EQ(Rows("select VATREG, TYPEOFACC, STDATE from SUPPLIER where SUPPLIERID = ?", {supplier}),
            (QList<QVariantList>{{"yes", "no", "25"}}));
  // One link for each product of the document: Apples, which existed, and Pears, which this run
  // created.
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP where SUPPLIERID = ?", {supplier}), 2);
  // One row per line, then the discount and the expense, filed under the supplier's number with one GUID.
  EXPECT_EQ(Goods("INV-88"), (QList<QVariantList>{{1, 3.0, 0.0, 6.0, 0.9, 2.0, "Apples"},
                                                   {ProductNamed("Pears"), 10.0, 0.0, 10.0, 1.5, 1.0, "Pears"},
                                                   {0, 1.0, 0.0, -10.0, -1.5, -10.0, "Discount"},
                                                   {0, 1.0, 0.0, 20.0, 3.0, 20.0, "Freight"}}));
  EXPECT_EQ(Count("select count(distinct GUID) from GOODSRECIEVED"), 1);
  EXPECT_EQ(Rows("select distinct STATUS, PORTSTATUS, PORTGROUP, SUPPLIERID, CREDITNOTE, USERID, DATERECEIVED from "
                 "GOODSRECIEVED"),
            (QList<QVariantList>{{"complete", "NONE", "purchase order", supplier, "no", backoffice::kHolder,
                                  QDateTime(QDate(2026, 3, 19), QTime(0, 0))}}));
  // The two lines keep their account 9, the discount has none and carries -1, and the expense goes
  // to the account named in the request.
  EXPECT_EQ(Rows("select EXPENSECATID from GOODSRECIEVED order by GOODSID"),
            (QList<QVariantList>{{9}, {9}, {-1}, {kOperatingCosts}}));
  // The header: processed, its totals over the lines with their packs, the supplier's number.
  EXPECT_EQ(Header(doc, "STATUS").toString(), "processed");
  // 3 x 2.30 for Apples and 10 x 1.15 for Pears make 18.40, of which 0.90 + 1.50 = 2.40 is VAT.
  // The discount and the expense are rows of the register only and do not enter the header.
  EXPECT_EQ(Currency::FromVariant(Header(doc, "COST_TOTAL")), M("18.4"));
  EXPECT_EQ(Currency::FromVariant(Header(doc, "VAT_TOTAL")), M("2.4"));
  EXPECT_EQ(Header(doc, "REFERENCE_OTHER").toString(), "inv-88");

  // Again: refused, nothing received twice.
  Dialogs->ExpectMessage("Transaction can not be processed. Current status: processed");
  // With the prompt on, a processed document shows its status message in place of the
  // confirmation, so nothing can be confirmed by habit.
  EXPECT_EQ(Process(doc, [](auto& r) { r.Prompt = true; }).Result, TProcessResult::Refused);
  EXPECT_DOUBLE_EQ(Qty(1), 7);
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED"), 4);
}

TEST_F(PurchaseProcessingTest, ACreditDocumentBooksStockOutAndKeepsTheAverageCost) {
  AverageCosting(true);
  Add({1, "Cola Crate", 30, "5", "10"});
  Add({2, "Cola Bottle", 100, "1", "2"});
  // A crate holds 6 bottles: the bottles follow a change of crates.
  Link(1, 2, 6);
  // A value other than 0 is set so that the later check can show that the credit document leaves
  // CREDITQTY alone.
  ExecSql(Sql(), "update PRODUCT set CREDITQTY = 3 where PRODUCTID = 1");
  Commit();
  const int doc = Doc("CR-1", {{.name = "Cola Crate", .qty = 4, .cases = 3, .cost = "4", .vat = "0", .retail = "10",
                                .product = 1},
                               {.name = "Lemonade", .qty = 2, .cost = "3", .vat = "0", .retail = "7"}},
                      "user", "yes");
  ASSERT_EQ(Process(doc).Result, TProcessResult::Processed);
  // 4 packs of 3 go out, so 30 becomes 18. The cost stays 5 although the line says 4 and average
  // costing is on: goods going back do not change what the rest cost.
  EXPECT_DOUBLE_EQ(Qty(1), 18);
  EXPECT_EQ(Cost(1), M("5"));
  EXPECT_DOUBLE_EQ(Scalar("select CREDITQTY from PRODUCT where PRODUCTID = 1").toDouble(), 3);
  EXPECT_DOUBLE_EQ(Qty(2), 100 - 12 * 6) << "the linked product goes down with it";
  // A product the store does not know is still created by a credit document, and its stock starts
  // below zero.
  EXPECT_DOUBLE_EQ(Qty(ProductNamed("Lemonade")), -2);
  EXPECT_EQ(Rows("select distinct CREDITNOTE from GOODSRECIEVED"), (QList<QVariantList>{{"yes"}}));
}

TEST_F(PurchaseProcessingTest, CancelAndReopenKeepADocumentFromBeingReceivedTwice) {
  Add({1, "Apples", 0, "2", "5"});
  // Only the status is set here; these documents never went through the processing, so they have
  // no goods-received rows. The document made next really is received, and that difference decides
  // the last case.
  const auto doc = [&](const QString& ref, const QString& status) {
    const int id = Doc(ref, {{.name = "Apples", .cost = "2", .vat = "0", .retail = "5", .product = 1}});
    ExecSql(Sql(), "update BOOKOUT set STATUS = ? where BOOKOUTID = ?", {status, id});
    Commit();
    return id;
  };
  const int processed = Doc("PO-1", {{.name = "Apples", .cost = "2", .vat = "0", .retail = "5", .product = 1}});
  ASSERT_EQ(Process(processed).Result, TProcessResult::Processed);
  // Marked cancelled from the list afterwards: its receipt stays, and so it cannot be reopened.
  ExecSql(Sql(), "update BOOKOUT set STATUS = 'cancelled' where BOOKOUTID = ?", {processed});
  Commit();
  const struct {
    const char* what;
    int document;
    purchasing::TProcessOption option;
    TProcessResult result;
    const char* message;  // shown, nullptr for the confirmation only
    const char* status;
  } cases[] = {
      {"cancel a pending one", doc("PO-2", "pending"), purchasing::TProcessOption::Cancel, TProcessResult::Cancelled,
       nullptr, "cancel"},
      {"cancel a processed one", doc("PO-3", "processed"), purchasing::TProcessOption::Cancel, TProcessResult::Refused,
       purchasing::kCannotCancel, "processed"},
      {"reopen a cancelled one", doc("PO-4", "cancel"), purchasing::TProcessOption::Reopen, TProcessResult::Reopened,
       nullptr, "pending"},
      {"reopen a processed one", doc("PO-5", "processed"), purchasing::TProcessOption::Reopen, TProcessResult::Refused,
       purchasing::kAlreadyProcessed, "processed"},
      {"reopen one cancelled after it was received", processed, purchasing::TProcessOption::Reopen,
       TProcessResult::Refused, purchasing::kAlreadyProcessed, "cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString ref = Header(c.document, "REFERENCE").toString();
    // Either the refusal or the confirmation is scripted, never both: a refused change is stopped
    // before the user is asked to confirm it.
    if (c.message) Dialogs->ExpectMessage(c.message);
    else Dialogs->ExpectMessage((c.option == purchasing::TProcessOption::Cancel ? "Cancel this purchase order: "
                                                                                : "Reopen this purchase order: ") +
                                    ref,
                                platform::mrYes);
    EXPECT_EQ(Process(c.document, [&](auto& r) {
                r.Option = c.option;
                r.Prompt = true;
              }).Result,
              c.result);
    EXPECT_EQ(Header(c.document, "STATUS").toString(), c.status);
  }
  // Of all the documents only the first was received, so the stock is 1; a reopening that slipped
  // through would not show here but in the status checks above.
  EXPECT_DOUBLE_EQ(Qty(1), 1) << "received once";
  // A reopened document is processed as any pending one.
  Dialogs->ExpectMessage("Process purchase order: PO-4", platform::mrYes);
  // The third case reopened PO-4, and so this run depends on the loop before it; its receipt takes
  // the stock from 1 to 2.
  EXPECT_EQ(Process(cases[2].document, [](auto& r) { r.Prompt = true; }).Result, TProcessResult::Processed);
  EXPECT_DOUBLE_EQ(Qty(1), 2);
}

TEST_F(PurchaseProcessingTest, TheZraLinkGetsOnePurchaseStockReportAfterProcessing) {
  testsupport::FakeZraService zra;
  // The link is pointed at the local fake service, so the requests can be counted and read back
  // and none leaves the machine.
  Form->ZAR_Auth.HostAdd = zra.HostAdd();
  Form->ZAR_Auth.TPIN = "1002623668";
  Form->ZAR_Auth.Branch = "000";
  Form->theApplocation = Home.Folder();
  Add({1, "Apples", 0, "2", "5"});
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'AP-1')");
  // The supplier's TPIN lets the purchase go first; its stock report follows.
  ExecSql(Sql(), "update SUPPLIER set ACCNUMBER = '2000111222' where SUPPLIERID = ?", {kFresh});
  Commit();
  // The run with the link off comes first, while the fake service has received nothing yet; in the
  // other order its expected count of 0 requests could not hold.
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "link on" : "link off");
    Form->ZAR_Active = on;
    if (on) Dialogs->ExpectMessage("Success");
    const int doc = Doc(on ? "PO-ON" : "PO-OFF", {{.name = "Apples", .cost = "2", .vat = "0", .retail = "5",
                                                   .product = 1, .itemCode = "AP-1"}});
    ASSERT_EQ(Process(doc).Result, TProcessResult::Processed);
    QElapsedTimer t;
    t.start();
    // The report goes out through the event loop after the processing has returned, so events are
    // pumped until it arrives or 20 seconds pass. With the link off the wanted count is 0 and the
    // loop ends at once.
    while (zra.RequestsTo("/stock/saveStockItems").size() < (on ? 1 : 0) && t.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A few more rounds give a second or an unwanted report time to arrive, so that the exact
    // counts below mean something.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Count("select count(*) from ZRA_COUNTER where ZAC_TYPE = 'po' and ZAC_TYPE_ID = ?", {doc}), on ? 1 : 0);
    EXPECT_EQ(zra.RequestsTo("/stock/saveStockItems").size(), on ? 1 : 0);
  }
  const QJsonObject report = zra.RequestsTo("/stock/saveStockItems").first().Json();
  EXPECT_EQ(report.value("sarTyCd").toString(), "02");
}

}  // namespace
