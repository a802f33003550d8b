// Supplier-invoice lines stored and posted to their product on a real store: stock, credit quantity, cost or
// average cost, the movement lines and the linked products, each once however often the line is posted;
// the document's GUID, total, number check, completion and details.
#include "pos/stockservices/InvoicePosting.h"

#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

constexpr int kAcme = 1, kBeta = 2;

// Each test goes through the same steps: Product puts the rows in place, Line builds a line in
// memory, Store inserts it and Post posts it by its id. Every helper that writes commits before it
// returns, so the checks that follow read committed rows.
class InvoicePostingTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    for (auto [id, name] : {std::pair{kAcme, "ACME FOODS"}, std::pair{kBeta, "BETA SUPPLIES"}})
      ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (?, ?, 'yes', 'yes')",
              {id, name});
    Commit();
  }
  // The product the lines are for (id 1), with a component (id 2) that follows its stock one for one.
  void Product(double qty, const char* cost, double creditQty) {
    Add({1, "Croissant", qty, cost, "20.0000"});
    Add({2, "Flour", 100, "1.0000", "0"});
    // LAST_COST and LAST_AVGCOST start at zero, so a value found there afterwards was written by
    // the posting.
    ExecSql(Sql(), "update PRODUCT set CREDITQTY = ?, LAST_COST = 0, LAST_AVGCOST = 0 where PRODUCTID = 1",
            {creditQty});
    // One unit of product 2 goes into each unit of product 1, so the component's stock of 100
    // moves by exactly the product's signed change.
    Link(1, 2, 1);
    Commit();
  }
  void AverageCosting(bool on) {
    ExecSql(Sql(), "update YOURINFO set USE_AVGCOST = ? where YOURKEY = 1", {on});
    Commit();
  }
  // Builds a line without touching the store. The number is typed in small letters with a trailing
  // blank on purpose: the stored INVOICENO must come out as INV-1, while PORTGROUP keeps the text
  // as typed.
  static stock::RGoodsLine Line(double qty, double bonus, double owed, const char* cost, bool credit = false,
                                bool restaurant = false) {
    stock::RGoodsLine l;
    l.NumberTyped = "inv-1 ";
    l.Guid = "{G1}";
    l.ProductName = "Croissant";
    l.SupplierID = kAcme;
    l.ProductID = 1;
    l.CreditNote = credit;
    l.Reference = credit ? "inv-0" : "";
    l.UserID = backoffice::kHolder;
    l.DateReceived = QDateTime(QDate(2026, 3, 18), QTime(0, 0));
    l.CostPrice = M(cost);
    // The bonus is left out of the total: 10 at 4 with 2 free makes 40, not 48.
    l.Total = M(cost) * Currency::FromDouble(qty);
    l.Restaurant = restaurant;
    l.Qty = qty;
    l.Bonus = bonus;
    l.CreditsOwed = owed;
    return l;
  }
  qint64 Store(const stock::RGoodsLine& l) {
    const qint64 id = stock::InsertGoodsLine(Sql(), l);
    Commit();
    return id;
  }
  // The cost is handed over apart from the stored line, so callers pass the same figure they gave
  // to Line.
  stock::RInvoicePosting Post(qint64 id, const char* cost, bool restaurant = false) {
    const stock::RInvoicePosting r = stock::Update_Product_FromInv(Form->StockServices(), Sql(), id, M(cost), restaurant);
    Commit();
    return r;
  }
};

// The retail invoice stores 10 + 2 free = 12 and lifts the stock from 5 to 17 and the flour from
// 100 to 112. The credit note takes the same 12 off, so the stock may go below zero: 5 - 12 = -7.
// Only the retail invoice adds to the credit quantity, 3 + 1 = 4; the other two leave it at 0
// although it began at 3. QUANTITYTOTAL ends as the signed change alone, not as the new stock.
TEST_F(InvoicePostingTest, ALinePostsItsStockCreditAndLinksByDocumentAndCapture) {
  struct RCase {
    const char* name;
    bool credit, restaurant;
    double qty, bonus, owed;
    const char* cost;
    // The stored line.
    double rowQty, rowBonus, rowCredit;
    const char* rowTotal;
    // The product and its component afterwards.
    double qtyAfter, qtyTotal, creditAfter, flourAfter;
  } cases[] = {
      {"retail invoice", false, false, 10, 2, 1, "4", 12, 2, 1, "40", 17, 12, 4, 112},
      {"retail credit note", true, false, 10, 2, 1, "4", 12, 2, 1, "40", -7, -12, 0, 88},
      // Three packs of twelve at 60 a pack: the bonus field holds the pack size, the credit field its price.
      {"restaurant invoice", false, true, 36, 12, 60, "5", 36, 0, 0, "180", 41, 36, 0, 136},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share product ids 1 and 2 and one GUID, so the rows of the case before must be
    // gone before Product adds them again.
    ExecSql(Sql(), "delete from MAKE");
    ExecSql(Sql(), "delete from PRODUCT");
    ExecSql(Sql(), "delete from GOODSRECIEVED");
    Product(5, "4.0000", 3);
    const qint64 id = Store(Line(c.qty, c.bonus, c.owed, c.cost, c.credit, c.restaurant));
    // Read before the posting, while UPLOAD is still false. The quantity is stored unsigned; on a
    // credit note only the CREDITNOTE column tells the direction.
    EXPECT_EQ(Rows("select QUANTITY, BONUS, CREDITQTY, UPLOAD, INVOICENO, PORTGROUP, CREDITNOTE, STATUS "
                   "from GOODSRECIEVED where GOODSID = ?",
                   {id})
                  .value(0),
              (QVariantList{c.rowQty, c.rowBonus, c.rowCredit, false, "INV-1", "inv-1 ", c.credit ? "yes" : "no",
                            "pending"}));
    EXPECT_EQ(Currency::FromVariant(Scalar("select TOTAL from GOODSRECIEVED where GOODSID = ?", {id})), M(c.rowTotal));
    const stock::RInvoicePosting r = Post(id, c.cost, c.restaurant);
    EXPECT_TRUE(r.Posted);
    EXPECT_EQ(Rows("select QUANTITY, QUANTITYTOTAL, CREDITQTY, INVDATE from PRODUCT where PRODUCTID = 1").value(0),
              (QVariantList{c.qtyAfter, c.qtyTotal, c.creditAfter, QDate(2026, 3, 18)}));
    EXPECT_DOUBLE_EQ(Qty(2), c.flourAfter) << "the linked product follows the signed change";
    EXPECT_EQ(Scalar("select UPLOAD from GOODSRECIEVED where GOODSID = ?", {id}).toBool(), true)
        << "a posted line is stored as posted, so an upload does not book it again";
    // The line before the change carries the charged quantity without the bonus as its variance,
    // 12 - 2 = 10, and carries it unsigned on the credit note too. The line after the change
    // repeats the new stock in all three columns.
    EXPECT_EQ(Lines("USER_NOTE, QTYOLD, QTY, QTYVAR", "PRODUCTID = 1"),
              (QList<QVariantList>{{"Before Update_Product_FromInv", 5.0, 5.0, c.rowQty - c.rowBonus},
                                   {"After Update_Product_FromInv", c.qtyAfter, c.qtyAfter, c.qtyAfter}}));
    // The movement lines are looked up by product id alone, so those left here would be counted in
    // the next case.
    ExecSql(Sql(), "delete from TRACKQTYUPDATE");
    Commit();
  }
}

// With averaging on, 10 in stock at 8 and 10 received at 10 give (80 + 100) / 20 = 9. The cost
// that was replaced, 8, is kept in LAST_AVGCOST when averaging is on and in LAST_COST when it is
// off. The credit note replaces no cost, so both stay at zero.
TEST_F(InvoicePostingTest, CostFollowsTheLineOrTheAverage) {
  struct RCase {
    const char* name;
    bool average, credit;
    const char* cost;
    const char* costAfter;
    const char* lastCost;
    const char* lastAvg;
  } cases[] = {
      {"average off: the line's cost", false, false, "10", "10", "8", "0"},
      {"average on: 10 at 8 and 10 at 10", true, false, "10", "9", "0", "8"},
      {"average on, credit note: the average stays", true, true, "10", "8", "0", "0"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExecSql(Sql(), "delete from MAKE");
    ExecSql(Sql(), "delete from PRODUCT");
    Product(10, "8.0000", 0);
    // Set for each case, because the setting lives in YOURINFO and outlasts the product rows
    // deleted above.
    AverageCosting(c.average);
    Post(Store(Line(10, 0, 0, c.cost, c.credit)), c.cost);
    EXPECT_EQ(Cost(1), M(c.costAfter));
    EXPECT_EQ(Cost(1, "LAST_COST"), M(c.lastCost));
    EXPECT_EQ(Cost(1, "LAST_AVGCOST"), M(c.lastAvg));
  }
}

TEST_F(InvoicePostingTest, PostingALineOrItsDocumentAgainChangesNothing) {
  Product(5, "4.0000", 0);
  const qint64 first = Store(Line(10, 0, 0, "4"));
  const qint64 second = Store(Line(3, 0, 0, "4"));
  EXPECT_TRUE(Post(first, "4").Posted);
  EXPECT_FALSE(Post(first, "4").Posted);
  // 5 + 10 from the first posting; the refused repeat adds nothing.
  EXPECT_DOUBLE_EQ(Qty(1), 15);
  // The document: only the line not yet posted moves stock, and a second run finds nothing.
  EXPECT_EQ(stock::Update_Product_FromInv(Form->StockServices(), Sql(), "{G1}", false).size(), 1);
  Commit();
  EXPECT_TRUE(stock::Update_Product_FromInv(Form->StockServices(), Sql(), "{G1}", false).isEmpty());
  Commit();
  EXPECT_DOUBLE_EQ(Qty(1), 18);
  // The component follows both lines once each: 100 + 10 + 3.
  EXPECT_DOUBLE_EQ(Qty(2), 113);
  // Two movement lines for each of the two posted lines. A repeat that did any work would show
  // here even if it left the stock unchanged.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where PRODUCTID = 1"), 4);
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED where UPLOAD = true and GOODSID in (?, ?)", {first, second}), 2);
}

TEST_F(InvoicePostingTest, ALineForAnItemNotInTheInventoryIsStoredAndPostsNothing) {
  Product(5, "4.0000", 0);
  stock::RGoodsLine l = Line(4, 0, 0, "2");
  l.ProductName = "Delivery charge";
  // A product id of 0 marks a line with no inventory item behind it; it is stored as 0 rather than
  // null.
  l.ProductID = 0;
  const qint64 id = Store(l);
  EXPECT_FALSE(Post(id, "2").Posted);
  EXPECT_DOUBLE_EQ(Qty(1), 5);
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  EXPECT_EQ(Rows("select PRODUCTID, SELPERKILOGRAM from GOODSRECIEVED where GOODSID = ?", {id}).value(0),
            (QVariantList{0, "no"}));
}

// The total nets the credit note: (60 + 9) + (40 + 6) = 115, less 20 + 3 = 23, gives 92. The
// total, the GUID and the completion are asked per supplier, while the details and the number
// check go by the number alone.
TEST_F(InvoicePostingTest, TheDocumentsTotalGuidNumberCheckAndCompletion) {
  // Invoice INV1 of Acme: 100 + 15 VAT; its credit note 20 + 3; Beta's own INV1; another number.
  const struct {
    int supplier;
    const char* number;
    bool credit;
    const char* total;
    const char* vat;
    const char* guid;
  } lines[] = {{kAcme, "INV1", false, "60", "9", "{A}"}, {kAcme, "inv1", false, "40", "6", "{A}"},
               {kAcme, "INV1", true, "20", "3", "{A}"},  {kBeta, "INV1", false, "500", "75", "{B}"},
               {kAcme, "INV2", false, "7", "1", "{C}"}};
  for (const auto& l : lines) {
    stock::RGoodsLine g = Line(1, 0, 0, "1", l.credit);
    g.SupplierID = l.supplier;
    g.NumberTyped = l.number;
    g.Guid = l.guid;
    g.ProductID = 0;
    // Replaces the total Line worked out from its cost, so the sums below rest on the table only.
    g.Total = M(l.total);
    g.Vat = M(l.vat);
    Store(g);
  }
  for (const QString typed : {"INV1", "inv1", " inv1 "}) {
    SCOPED_TRACE(typed.toStdString());
    EXPECT_EQ(stock::InvoiceTotal(Sql(), typed, kAcme), M("92")) << "115 less 23, whatever the blanks and case";
    EXPECT_EQ(stock::InvoiceGuid(Sql(), typed, kAcme), "{A}");
    EXPECT_EQ(stock::InvoiceDetails(Sql(), typed).size(), 4) << "the details list every supplier's lines";
  }
  EXPECT_EQ(stock::InvoiceGuid(Sql(), "INV1", kBeta), "{B}");
  // An unknown number gives an empty GUID and a zero total, not an error.
  EXPECT_EQ(stock::InvoiceGuid(Sql(), "INV9", kAcme), "");
  EXPECT_EQ(stock::InvoiceTotal(Sql(), "INV9", kAcme), Currency());
  EXPECT_EQ(stock::InvoiceNumberUsed(Sql(), "inv2 ")->date(), QDate(2026, 3, 18));
  EXPECT_FALSE(stock::InvoiceNumberUsed(Sql(), "INV9").has_value());

  const QList<stock::RInvoiceDetail> details = stock::InvoiceDetails(Sql(), "INV1");
  QStringList balances;
  for (const stock::RInvoiceDetail& d : details) balances << d.Balance.ToString();
  // Here the credit note is added, unlike in InvoiceTotal: 69, + 46 = 115, + 23 = 138, + 575 =
  // 713.
  EXPECT_EQ(balances, (QStringList{M("69").ToString(), M("115").ToString(), M("138").ToString(), M("713").ToString()}))
      << "the running balance adds each line's total with VAT in the order captured";
  EXPECT_EQ(details.value(3).CompanyName, "BETA SUPPLIES");

  // The result is the number of lines completed: both of Acme's invoice lines and its credit note.
  EXPECT_EQ(stock::CompleteInvoice(Sql(), " inv1", kAcme), 3);
  Commit();
  EXPECT_EQ(Rows("select SUPPLIERID, STATUS from GOODSRECIEVED where upper(INVOICENO) = 'INV1' order by GOODSID"),
            (QList<QVariantList>{{kAcme, "complete"}, {kAcme, "complete"}, {kAcme, "complete"}, {kBeta, "pending"}}))
      << "another supplier's invoice of the same number stays open";
}

// An account that is given comes back as it is, even with no STOCK category in the store. With -1
// the category is looked up by name whatever its case, and -1 comes back when there is none.
TEST_F(InvoicePostingTest, TheStockCategoryIsTheAccountOrTheSystemCategory) {
  ExecSql(Sql(), "delete from EXPENSECAT where upper(EXPENSECAT) = 'STOCK'");
  EXPECT_EQ(stock::GetStockCategory(Sql(), 42, QString()), 42);
  EXPECT_EQ(stock::GetStockCategory(Sql(), -1, QString()), -1) << "no STOCK category";
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (77, 'Stock', 'EXPENSES')");
  EXPECT_EQ(stock::GetStockCategory(Sql(), -1, QString()), 77);
}

}  // namespace
