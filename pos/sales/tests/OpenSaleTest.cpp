// The open sale in memory: merging entries into lines, reversal lines, and the totals, VAT, taxes, grid and
// customer-invoice texts rebuilt from the lines; and the excess sale discount, on screen and stored alike.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/core/MainUnit.h"
#include "pos/sales/OpenSale.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

namespace {

// Stages product entries into a sale held in memory, rebuilds its totals and display texts, and
// compares them with amounts worked out by hand. An entry goes through Enter, which fills the
// sale's staging fields and calls SetPDetails; that merges it into an equal line or adds a new
// one. CreditProduct then books reversals as lines of their own, and AddAllToList derives totals,
// VAT, grid and invoice texts from the lines, so a test has to call it before it reads any of
// those. The last fixture repeats the dropped discount against a stored sale in a database.
Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// One entry as product entry stages it: the staging defaults, then what differs.
struct Entry {
  int pid = 1;
  int qty = 1;
  double price = 10;
  QString desc = "Coke";
  QString code = "600100";
  QString location;
  QString batchNo;
  QString disc = "no";
  double discount = 0;
  QString vat = "yes";
  QString pkg;            // "yes" for a weighed entry
  double weight = 0;
  double wtotal = -1;     // -1: the price, as product entry sets it for an unweighed item
  // "-1" stands for no serial: two entries that carry it can merge, while an entry or line with
  // any other serial tested here stays on its own.
  QString serial = "-1";
  bool perBarcode = false;
  QList<RModifier> modifiers;
  double cost = 0;
  QString unit = "unit";
  bool exchange = false;
  QString reason;
};

// SetPDetails takes some values as arguments and reads the others from the staging fields, so
// those must be set first. Every field assigned here is overwritten on each call, so nothing from
// the previous entry leaks into the next. Other staging fields, such as P_Cat or Supp_ID, are left
// as the test set them.
void Enter(TOpenSale& sale, const Entry& e) {
  sale.P_Unit = e.unit;
  sale.P_Real_Price = e.price;
  sale.P_Cost = e.cost;
  sale.P_Disc = e.disc;
  sale.P_P_Discount = e.discount;
  sale.P_SWVAT = e.vat;
  sale.P_soldPKG = e.pkg;
  sale.P_Weight = e.weight;
  // An entry that gives no pack total gets its price, so a counted item at 10 has a line total of
  // 10 per unit. A pack total of exactly -1 cannot be staged this way.
  sale.P_WTotal = e.wtotal == -1 ? e.price : e.wtotal;
  sale.P_Serial = e.serial;
  sale.Sold_Per_Barcode = e.perBarcode;
  sale.P_instruction = e.modifiers;
  // The batch is staged with ID -1 and only its number; a test that needs a real ID or an expiry
  // date sets it on the finished line.
  RBatch batch{-1, e.batchNo, {}, 0};
  sale.SetPDetails(e.pid, e.qty, e.desc, e.desc, Currency(), e.code, e.location, batch, e.exchange, e.reason);
}

// The two counters and the product name are given values other than the defaults on purpose: a
// test below checks that they are blank on the sale line, which would prove nothing if they
// started out blank.
RModifier Modifier(const QString& name) {
  RModifier m;
  m.Name = name;
  m.PID = 9;
  m.QtyMultiply = 2;
  m.Qty_Sold = 2;
  m.ProductName = "Burger";
  return m;
}

// The rates, currency symbol, VAT registration, tag and clock values are set on the member Sale
// only. Tests that make a local TOpenSale start without them and have to set what they rely on.
class OpenSaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    Sale.Settings = RSaleSettings::FromRates(15, 0, 0);
    Sale.gCurrency.TheSymbol = "R";
    Sale.VATReg = "yes";
    Sale.fVatTag = "#";
    Sale.TableDate = QDate(2024, 3, 5);
    Sale.TableTime = QTime(14, 7, 9);
  }
  // Grid rows of the shown lines (between the header and the empty last row).
  QList<QStringList> Rows() const {
    const auto& cells = Sale.Display.BarcodeGrid.Cells;
    // The header and the empty last row are both cut off: with three shown lines the grid has five
    // rows, and mid(1, 3) returns the three between them.
    return cells.mid(1, cells.size() - 2);
  }
  TOpenSale Sale;
};

// --- Merging an entry into the line list ---

struct MergeCase {
  // lines is the number of sale lines expected after both entries, and firstQty the quantity then
  // on the first of them.
  const char* name;
  Entry first;
  Entry second;
  int lines;
  int firstQty;
};

TEST_F(OpenSaleTest, EntriesMergeOnlyIntoAnEqualLine) {
  Entry base;
  // With 2 on both entries the quantity alone tells the outcome: 4 on the first line after a
  // merge, 2 when the second entry got a line of its own.
  base.qty = 2;
  // Copies the base entry and changes the copy, so a case differs from the base in just what its
  // lambda sets.
  auto with = [&](auto change) {
    Entry e = base;
    change(e);
    return e;
  };
  // A serial or a modifier on either side is enough to keep two entries apart, so both orders are
  // listed. The two-decimal case tells cutting from rounding: weights 0.501 and 0.509 both cut to
  // 0.50 and pack prices 5.011 and 5.019 to 5.01, so they merge, whereas rounding would give 0.51
  // and 5.02 for the second pack and split them.
  const MergeCase cases[] = {
      {"same product, price and flags", base, base, 1, 4},
      {"location differs only in case", with([](Entry& e) { e.location = "bar"; }),
       with([](Entry& e) { e.location = "BAR"; }), 1, 4},
      {"batch number with blanks", with([](Entry& e) { e.batchNo = "B1"; }),
       with([](Entry& e) { e.batchNo = " B1 "; }), 1, 4},
      {"other product", base, with([](Entry& e) { e.pid = 2; }), 2, 2},
      {"other price (client price level)", base, with([](Entry& e) { e.price = 9.5; }), 2, 2},
      {"other location", base, with([](Entry& e) { e.location = "BAR"; }), 2, 2},
      {"other batch", with([](Entry& e) { e.batchNo = "B1"; }), with([](Entry& e) { e.batchNo = "B2"; }), 2, 2},
      {"discount flag", base, with([](Entry& e) { e.disc = "yes"; }), 2, 2},
      {"discount percentage", with([](Entry& e) { e.disc = "yes"; e.discount = 10; }),
       with([](Entry& e) { e.disc = "yes"; e.discount = 5; }), 2, 2},
      {"VAT flag", base, with([](Entry& e) { e.vat = "no"; }), 2, 2},
      {"sold per barcode", base, with([](Entry& e) { e.perBarcode = true; }), 2, 2},
      {"entry with a serial", base, with([](Entry& e) { e.serial = "SN-1"; }), 2, 2},
      {"line with a serial", with([](Entry& e) { e.serial = "SN-1"; }), base, 2, 2},
      {"airtime voucher serials", with([](Entry& e) { e.serial = "6F9619FF-8B86"; }),
       with([](Entry& e) { e.serial = "7A1019FF-8B86"; }), 2, 2},
      {"entry with modifiers", base, with([](Entry& e) { e.modifiers = {Modifier("No onion")}; }), 2, 2},
      {"line with modifiers", with([](Entry& e) { e.modifiers = {Modifier("No onion")}; }), base, 2, 2},
      {"weighed packs of equal weight and price",
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.5; e.wtotal = 5; }),
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.5; e.wtotal = 5; }), 1, 4},
      // Weight and pack price are compared cut to two decimals.
      {"weighed packs equal to two decimals",
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.501; e.wtotal = 5.011; }),
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.509; e.wtotal = 5.019; }), 1, 4},
      {"weighed packs of other weights",
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.5; e.wtotal = 5; }),
       with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 0.75; e.wtotal = 7.5; }), 2, 2},
      {"weighed and counted", base, with([](Entry& e) { e.pkg = "yes"; e.unit = "kg"; e.weight = 1; }), 2, 2},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOpenSale sale;
    Enter(sale, c.first);
    Enter(sale, c.second);
    // The assertion ends the test at the first wrong line count, so the element read after it is
    // there.
    ASSERT_EQ(sale.ProductsSold.size(), c.lines);
    EXPECT_EQ(sale.ProductsSold[0].Q_Array, c.firstQty);
  }
}

TEST_F(OpenSaleTest, MergeJoinsTheFirstEqualLineAndTakesTheNewCode) {
  Entry coke;
  Enter(Sale, coke);
  Entry other = coke;
  other.price = 12;
  other.wtotal = 12;
  Enter(Sale, other);
  Entry again = coke;
  again.code = "COKE";
  again.qty = 3;
  Enter(Sale, again);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[0].Q_Array, 4);
  EXPECT_EQ(Sale.ProductsSold[0].P_SCode, "COKE");
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, 1);
  EXPECT_TRUE(Sale.UpdateTableFlag);
}

// A negative price forces the quantity below zero whatever sign was entered, so -5 with 2 and -5
// with -2 both store -2. With a price of zero or more the entered sign stands: 5 with -2 stays -2,
// and 0 with 3 stays 3.
TEST_F(OpenSaleTest, NegativePriceMakesTheQuantityNegative) {
  struct {
    double price;
    int qty;
    int expected;
  } cases[] = {{-5, 2, -2}, {-5, -2, -2}, {5, -2, -2}, {0, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " x " << c.qty);
    TOpenSale sale;
    Entry e;
    e.price = c.price;
    e.qty = c.qty;
    Enter(sale, e);
    EXPECT_EQ(sale.ProductsSold[0].Q_Array, c.expected);
  }
  // Merged into a negative line, the quantity grows more negative.
  Entry refund;
  refund.price = -5;
  refund.qty = 2;
  Enter(Sale, refund);
  // The sign rule is applied before the merge: -1 at a price of -5 stays -1 and is added to the
  // line's -2, giving -3.
  refund.qty = -1;
  Enter(Sale, refund);
  ASSERT_EQ(Sale.ProductsSold.size(), 1);
  EXPECT_EQ(Sale.ProductsSold[0].Q_Array, -3);
}

TEST_F(OpenSaleTest, NewLineIsFilledFromTheCurrentProduct) {
  Sale.P_Name = "staged name";
  Sale.P_Cat = "DRINKS";
  Sale.P_Wholesale2 = 8;
  Sale.Supp_ID = 4;
  int promotionRuns = 0;
  // The callback gets the sale's own line list and not a copy, so what it changes would change the
  // sale. It runs once for each entry made in this test, which is why the counter reads 1 after
  // the first and 4 at the end.
  Sale.ApplyPromotions = [&](TProductsSold& lines) {
    ++promotionRuns;
    EXPECT_EQ(&lines, &Sale.ProductsSold);
  };

  Entry incl;
  incl.price = 115;
  incl.cost = 60;
  incl.modifiers = {Modifier("Ice")};
  Enter(Sale, incl);
  // This reference is used only until the next entry is made, because adding a line can move the
  // elements of the list.
  const RProductDetails& l = Sale.ProductsSold[0];
  EXPECT_EQ(l.P_NameArray, "Coke");  // the name passed with the entry, not the staged one
  EXPECT_EQ(l.P_CatArray, "DRINKS");
  EXPECT_EQ(l.P_Wholesale2, 8);
  EXPECT_EQ(l.P_SuppIDArray, 4);
  EXPECT_EQ(l.P_WTotalArray, 115);
  // The amount without VAT is taken out of the inclusive price at 15 %: 115 / 1.15 = 100.
  EXPECT_DOUBLE_EQ(l.P_WTotalExclArray, 100);
  EXPECT_EQ(l.PSLinkID, -1);
  EXPECT_EQ(l.P_VoidQ_Array, 0);
  EXPECT_TRUE(l.P_Void_String.isEmpty());
  ASSERT_EQ(l.P_InstructArray.size(), 1);
  EXPECT_EQ(l.P_InstructArray[0].Name, "Ice");
  EXPECT_EQ(l.P_InstructArray[0].PID, 9);
  // The answer form's own counters are not carried onto the line.
  EXPECT_EQ(l.P_InstructArray[0].QtyMultiply, 0);
  EXPECT_EQ(l.P_InstructArray[0].Qty_Sold, 0);
  EXPECT_TRUE(l.P_InstructArray[0].ProductName.isEmpty());
  EXPECT_EQ(promotionRuns, 1);

  // An empty VAT flag is kept on the line but counts as "yes" for the amount without VAT.
  Entry blank;
  blank.pid = 2;
  blank.price = 23;
  blank.vat = "";
  Enter(Sale, blank);
  EXPECT_TRUE(Sale.ProductsSold[1].P_SoldWith_VAT_Array.isEmpty());
  EXPECT_DOUBLE_EQ(Sale.ProductsSold[1].P_WTotalExclArray, 20);
  // The staging field is turned into "yes" while the line keeps the blank flag, so the two differ
  // after such an entry. The amount follows the "yes": 23 / 1.15 = 20.
  EXPECT_EQ(Sale.P_SWVAT, "yes");

  Entry exempt;
  exempt.pid = 3;
  exempt.price = 23;
  exempt.vat = "no";
  Enter(Sale, exempt);
  // A line without VAT has nothing to take out, so both of its totals are 23.
  EXPECT_EQ(Sale.ProductsSold[2].P_WTotalExclArray, 23);

  // A weighed line totals with its pack price.
  Entry meat;
  meat.pid = 4;
  meat.price = 80;
  meat.pkg = "yes";
  meat.unit = "kg";
  meat.weight = 0.25;
  meat.wtotal = 20;
  Enter(Sale, meat);
  // The line total is the pack price of 20, which is 0.25 kg at 80 per kg; the price per kg itself
  // stays in P_RealRetail.
  EXPECT_EQ(Sale.ProductsSold[3].P_WTotalArray, 20);
  EXPECT_EQ(Sale.ProductsSold[3].P_RealRetail, 80);
  EXPECT_EQ(promotionRuns, 4);
}

// The reason is trimmed, cut to 39 characters and left without a trailing blank. In the third case
// 38 letters and one blank survive the cut, and the blank goes too, leaving 38. A reason of blanks
// only becomes "Item Exchange". The negative quantity is recorded as voided and not as written
// off.
TEST_F(OpenSaleTest, ExchangeEntryKeepsItsReason) {
  struct {
    QString reason;
    QString stored;
  } cases[] = {{"  Wrong size  ", "Wrong size"},
               {"   ", "Item Exchange"},
               {QString(38, 'x') + "  tail", QString(38, 'x')},
               {QString(50, 'y'), QString(39, 'y')}};
  for (const auto& c : cases) {
    TOpenSale sale;
    Entry e;
    e.qty = -2;
    e.exchange = true;
    e.reason = c.reason;
    Enter(sale, e);
    EXPECT_EQ(sale.ProductsSold[0].P_Void_String, c.stored);
    EXPECT_EQ(sale.ProductsSold[0].P_VoidQ_Array, -2);
    EXPECT_EQ(sale.ProductsSold[0].P_WriteOff_Q_Array, 0);
  }
}

// The argument is not a length. 0 and 5 each add one blank line and return the new count, while -1
// empties the sale together with its discount and its invoice text.
TEST_F(OpenSaleTest, SetArrayLengthGrowsAndEmptiesTheSale) {
  EXPECT_EQ(Sale.setArrayLength(0), 1);
  EXPECT_EQ(Sale.setArrayLength(5), 2);
  EXPECT_TRUE(Sale.ProductsSold[1].P_InstructArray.isEmpty());
  EXPECT_EQ(Sale.ProductsSold[1].P_Batch.BatchID, -1);
  Sale.DiscountTotal = Money("5");
  Sale.AddAllToList();
  // The list has to hold something first, or finding it empty after the reset would prove nothing.
  ASSERT_FALSE(Sale.Display.ListBox1.isEmpty());
  EXPECT_EQ(Sale.setArrayLength(-1), 0);
  EXPECT_TRUE(Sale.ProductsSold.isEmpty());
  EXPECT_TRUE(Sale.DiscountTotal.IsZero());
  EXPECT_TRUE(Sale.Display.ListBox1.isEmpty());
}

// --- Reversal lines ---

TEST_F(OpenSaleTest, VoidingOneAtATimeBuildsOneReversalLine) {
  Entry e;
  e.qty = 2;
  e.cost = 6;
  e.batchNo = "B1";
  Enter(Sale, e);
  // The entry was staged with batch ID -1, so the line is given the ID 7 that the reversals below
  // pass in.
  Sale.ProductsSold[0].P_Batch.BatchID = 7;
  Sale.ProductsSold[0].P_CrVoidString = "cr";
  const Currency sold = Money("10");

  // The arguments are the index of the sold line, product, batch ID, change in quantity, serial,
  // location, unit amount, and whether this is a void (true) or waste (false).
  Sale.CreditProduct(0, 1, 7, -1, "-1", "", sold, true);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  const RProductDetails& r = Sale.ProductsSold[1];
  EXPECT_EQ(r.Q_Array, -1);
  EXPECT_EQ(r.P_VoidQ_Array, -1);
  EXPECT_EQ(r.P_WriteOff_Q_Array, 0);
  // Price, line total and cost are negated along with the quantity. The totals do not multiply the
  // two minus signs into a plus: a reversal of -2 at -10 counts as -20.
  EXPECT_EQ(r.P_RealRetail, -10);
  EXPECT_EQ(r.P_WTotalArray, -10);
  EXPECT_EQ(r.P_CostArray, -6);
  EXPECT_EQ(r.P_Batch.BatchID, 7);
  EXPECT_EQ(r.P_CrVoidString, "cr");
  EXPECT_EQ(r.PSLinkID, -1);
  EXPECT_TRUE(r.P_InstructArray.isEmpty());

  Sale.CreditProduct(0, 1, 7, -1, "-1", "", sold, true);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  // The second void finds the reversal line made by the first and takes it from -1 to -2 instead
  // of adding a third line.
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, -2);
  EXPECT_EQ(Sale.ProductsSold[0].Q_Array, 2);  // the sold line itself is left to the caller

  // Sold and reversed cancel out in the totals.
  Sale.AddAllToList();
  // The sold line still stands at 2, so the zeros come from adding both lines: 20 - 20 for sales,
  // 12 - 12 for cost and 2 - 2 for the count.
  EXPECT_TRUE(Sale.TheTotalSales.IsZero());
  EXPECT_TRUE(Sale.TheTotalCost.IsZero());
  EXPECT_EQ(Sale.Display.CountLabel, "0");
}

TEST_F(OpenSaleTest, WasteCountsAsWriteOffAndUndoingAReversalRetiresIt) {
  Entry e;
  e.qty = 3;
  Enter(Sale, e);
  Sale.CreditProduct(0, 1, -1, -2, "-1", "", Money("10"), false);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, -2);
  EXPECT_EQ(Sale.ProductsSold[1].P_WriteOff_Q_Array, -2);

  // Putting the two back onto the sale brings the reversal line to 0, which retires it.
  Sale.CreditProduct(0, 1, -1, 2, "-1", "", Money("10"), false);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, 0);
  // A retired line gets a special product ID and keeps its place, so the indexes of the other
  // lines do not shift.
  EXPECT_EQ(Sale.ProductsSold[1].PID_Array, kFullyReversedLinePID);
  EXPECT_EQ(Sale.ProductsSold[1].P_WriteOff_Q_Array, 0);
  Sale.AddAllToList();
  EXPECT_EQ(Sale.TheTotalSales, Money("30"));
  EXPECT_EQ(Sale.Display.CountLabel, "3");
}

TEST_F(OpenSaleTest, ReversingANegativeLineMakesAPositiveOne) {
  Entry refund;
  refund.price = -5;
  refund.qty = 2;
  Enter(Sale, refund);
  // The removal from a line of -2 is +1, and its amount is the line's (negative) unit amount.
  Sale.CreditProduct(0, 1, -1, 1, "-1", "", Money("-5"), true);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, 1);
  EXPECT_EQ(Sale.ProductsSold[1].P_RealRetail, 5);
  Sale.CreditProduct(0, 1, -1, 1, "-1", "", Money("-5"), true);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, 2);
  Sale.AddAllToList();
  EXPECT_TRUE(Sale.TheTotalSales.IsZero());
}

TEST_F(OpenSaleTest, ReversalOfAnotherPriceOrSerialMakesItsOwnLine) {
  Entry e;
  e.qty = 2;
  e.location = "Bar";
  Enter(Sale, e);
  Entry dear = e;
  dear.price = dear.wtotal = 12;
  Enter(Sale, dear);
  Entry serial = e;
  serial.serial = "SN-9";
  Enter(Sale, serial);
  ASSERT_EQ(Sale.ProductsSold.size(), 3);
  Sale.CreditProduct(0, 1, -1, -1, "-1", "Bar", Money("10"), true);
  Sale.CreditProduct(0, 1, -1, -1, "-1", "BAR", Money("10"), true);  // location without regard to case
  Sale.CreditProduct(1, 1, -1, -1, "-1", "Bar", Money("12"), true);
  Sale.CreditProduct(2, 1, -1, -1, "SN-9", "Bar", Money("10"), true);
  ASSERT_EQ(Sale.ProductsSold.size(), 6);
  EXPECT_EQ(Sale.ProductsSold[3].Q_Array, -2);
  EXPECT_EQ(Sale.ProductsSold[5].P_Serial_Num, "SN-9");

  // Index -1 asks for what has been reversed for this product, batch, serial, location and amount.
  // The answer is -2 and not 0, so the sold line of 2 with the same details is left out. A line
  // index gives that line's own quantity, and a search without a match, here a blank location,
  // gives 0.
  EXPECT_EQ(Sale.Get_Prod_Qty(-1, 1, -1, "-1", "bar", Money("10")), -2);
  EXPECT_EQ(Sale.Get_Prod_Qty(-1, 1, -1, "-1", "Bar", Money("12")), -1);
  EXPECT_EQ(Sale.Get_Prod_Qty(0, 1, -1, "-1", "Bar", Money("10")), 2);
  EXPECT_EQ(Sale.Get_Prod_Qty(-1, 1, -1, "SN-9", "Bar", Money("10")), -1);
  EXPECT_EQ(Sale.Get_Prod_Qty(-1, 1, -1, "-1", "", Money("10")), 0);
}

TEST_F(OpenSaleTest, DiscountedLinesReverseAtTheirDiscountedAmount) {
  Entry e;
  e.qty = 2;
  e.disc = "yes";
  e.discount = 10;
  Enter(Sale, e);
  // 10.00 less 10 % through the amount without VAT: 8.999999 (six-decimal steps), "9.00" as text.
  Sale.CreditProduct(0, 1, -1, -1, "-1", "", Money("9"), true);
  // The caller's 9 and the line's 8.999999 have to be taken as the same amount. An exact
  // comparison would miss the first reversal line and add another, and Get_Prod_Qty would find
  // nothing.
  Sale.CreditProduct(0, 1, -1, -1, "-1", "", Money("9"), true);
  ASSERT_EQ(Sale.ProductsSold.size(), 2);
  EXPECT_EQ(Sale.ProductsSold[1].Q_Array, -2);
  EXPECT_EQ(Sale.Get_Prod_Qty(-1, 1, -1, "-1", "", Money("9")), -2);
}

// --- Totals, VAT and taxes ---

struct TotalsCase {
  // Expected amounts are texts that Money turns into Currency, so four-decimal values such as
  // 13.0435 are compared without rounding of a double. The total is before the sale discount, and
  // toPay is after it.
  const char* name;
  std::vector<Entry> lines;
  const char* discount;
  double vat, tax1, tax2;
  const char* vatReg;
  const char* total, *cost, *vatAmount, *vatValue, *tax1Amount, *tax1Value, *tax2Amount, *tax2Value, *toPay;
};

TEST_F(OpenSaleTest, TotalsVatAndTaxes) {
  auto line = [](int pid, int qty, double price, const char* vat = "yes", double cost = 0) {
    Entry e;
    e.pid = pid;
    e.qty = qty;
    e.price = price;
    e.vat = vat;
    e.cost = cost;
    return e;
  };
  Entry discounted = line(5, 3, 10);
  discounted.disc = "yes";
  discounted.discount = 10;
  // A weighed entry sold twice totals by pack price: 2 x 20 = 40, not 2 x 80.
  Entry weighed = line(6, 2, 80);
  weighed.pkg = "yes";
  weighed.unit = "kg";
  weighed.weight = 0.25;
  weighed.wtotal = 20;

  // VAT and both taxes are taken out of the inclusive amount with one common divisor: 127 at 15, 2
  // and 10 % gives 127 x 15 / 127 = 15, then 2 and 10. The sale discount comes off first: (115 -
  // 15) x 15 / 115 = 13.0435. The amount VAT is taken from is held between zero and the sale
  // total: 11.50 less a discount of 20 counts as 0, and 115 in a sale of 50 counts as 50, giving
  // 6.5217.
  const TotalsCase cases[] = {
      {"VAT-inclusive lines", {line(1, 2, 11.5, "yes", 4), line(2, 1, 92)}, "0", 15, 0, 0, "yes",
       "115", "8", "115", "15", "0", "0", "0", "0", "115.00"},
      {"VAT-exclusive line outside the VAT amount", {line(1, 1, 115), line(2, 2, 25, "no")}, "0", 15, 0, 0, "yes",
       "165", "0", "115", "15", "0", "0", "0", "0", "165.00"},
      {"company not VAT registered", {line(1, 1, 115)}, "0", 15, 0, 0, "no",
       "115", "0", "0", "0", "0", "0", "0", "0", "115.00"},
      {"sale discount", {line(1, 1, 115)}, "15", 15, 0, 0, "yes",
       "115", "0", "100", "13.0435", "0", "0", "0", "0", "100.00"},
      // 26.999999 from the six-decimal discount steps; it totals as 27.0000.
      {"line discount", {discounted}, "0", 15, 0, 0, "yes",
       "27", "0", "27", "3.5217", "0", "0", "0", "0", "27.00"},
      {"weighed packs", {weighed}, "0", 15, 0, 0, "yes",
       "40", "0", "40", "5.2174", "0", "0", "0", "0", "40.00"},
      {"VAT, tax 1 and tax 2", {line(1, 1, 127)}, "0", 15, 2, 10, "yes",
       "127", "0", "127", "15", "127", "2", "127", "10", "127.00"},
      {"tax 1 only", {line(1, 1, 117)}, "0", 15, 2, 0, "yes",
       "117", "0", "117", "15", "117", "2", "117", "0", "117.00"},
      {"refund sale: negative VAT amount gives no VAT", {line(1, -1, -115)}, "0", 15, 0, 0, "yes",
       "-115", "0", "0", "0", "0", "0", "0", "0", "-115.00"},
      {"discount above the VAT-able part", {line(1, 1, 11.5), line(2, 1, 100, "no")}, "20", 15, 0, 0, "yes",
       "111.5", "0", "0", "0", "0", "0", "0", "0", "91.50"},
      {"VAT-able part above the total", {line(1, 1, 115), line(2, -1, -65, "no")}, "0", 15, 0, 0, "yes",
       "50", "0", "50", "6.5217", "0", "0", "0", "0", "50.00"},
      {"zero line", {line(1, 0, 115), line(2, 1, 23)}, "0", 15, 0, 0, "yes",
       "23", "0", "23", "3", "0", "0", "0", "0", "23.00"},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOpenSale sale;
    sale.Settings = RSaleSettings::FromRates(c.vat, c.tax1, c.tax2);
    sale.VATReg = c.vatReg;
    for (const Entry& e : c.lines) Enter(sale, e);
    sale.DiscountTotal = Money(c.discount);
    // The result tells whether a discount was dropped for exceeding the total. The refund case
    // totals -115 with a discount of 0, and a zero discount does not count as excess there.
    EXPECT_FALSE(sale.AddAllToList());
    EXPECT_EQ(sale.TheTotalSales, Money(c.total)) << sale.TheTotalSales.ToString().toStdString();
    EXPECT_EQ(sale.TheTotalCost, Money(c.cost));
    EXPECT_EQ(sale.Table_Cost_Amount, Money(c.cost));
    EXPECT_EQ(sale.Table_Vat_Amount, Money(c.vatAmount)) << sale.Table_Vat_Amount.ToString().toStdString();
    EXPECT_EQ(sale.Table_Vat, Money(c.vatValue)) << sale.Table_Vat.ToString().toStdString();
    EXPECT_EQ(sale.Table_Tax1_Amount, Money(c.tax1Amount));
    EXPECT_EQ(sale.Table_Tax1, Money(c.tax1Value)) << sale.Table_Tax1.ToString().toStdString();
    EXPECT_EQ(sale.Table_Tax2_Amount, Money(c.tax2Amount));
    EXPECT_EQ(sale.Table_Tax2, Money(c.tax2Value)) << sale.Table_Tax2.ToString().toStdString();
    EXPECT_EQ(sale.Display.ToTalEdit, c.toPay);
    EXPECT_TRUE(sale.ShowTender);
  }
}

TEST_F(OpenSaleTest, CountLeavesOutDiscountAndZeroLines) {
  Entry a;
  a.qty = 3;
  Enter(Sale, a);
  // Its price of -5 turns the quantity into -1. If the line were counted, the label would read 3 -
  // 1 - 1 = 1 instead of 2, yet its -5 does belong in the total of 30 - 5 - 10 = 15.
  Entry disc;
  disc.pid = -30;
  disc.price = -5;
  disc.desc = "Disc staff";
  Enter(Sale, disc);
  Entry gone;
  gone.pid = 2;
  gone.qty = 0;
  Enter(Sale, gone);
  Entry back;
  back.pid = 3;
  back.price = -10;
  back.qty = 1;
  Enter(Sale, back);
  Sale.AddAllToList();
  EXPECT_EQ(Sale.Display.CountLabel, "2");  // 3 - 1; the discount line and the zero line do not count
  EXPECT_EQ(Rows().size(), 3);               // the zero line is not shown
  EXPECT_EQ(Sale.ProductsSold.size(), 4);    // but keeps its place
  EXPECT_EQ(Sale.TheTotalSales, Money("15"));
}

// --- Grid and customer-invoice texts ---

TEST_F(OpenSaleTest, GridRowsShowEachKindOfLine) {
  Sale.Settings.gBatchTracking = true;
  Sale.Settings.gShowCase = true;
  Entry plain;
  plain.qty = 2;
  plain.batchNo = " L42 ";
  Enter(Sale, plain);
  // The expiry date and case size are put on the line directly, since an Entry cannot carry them.
  // With 4 to a case, the 2 units sold show as 0.50 cases.
  Sale.ProductsSold[0].P_Batch.BatchExDate = QDate(2025, 1, 31);
  Sale.ProductsSold[0].P_CaseSize = 4;
  Entry discounted;
  discounted.pid = 2;
  discounted.qty = 3;
  discounted.disc = "yes";
  discounted.discount = 10;
  discounted.desc = "Juice";
  Enter(Sale, discounted);
  Entry exempt;
  exempt.pid = 3;
  exempt.price = 4.5;
  exempt.vat = "no";
  exempt.desc = "Bread";
  Enter(Sale, exempt);
  Entry meat;
  meat.pid = 4;
  meat.price = 80;
  meat.pkg = "yes";
  meat.unit = "kg";
  meat.weight = 0.25;
  meat.wtotal = 20;
  meat.vat = "no";
  meat.disc = "yes";
  meat.discount = 5;
  meat.desc = "Steak";
  Enter(Sale, meat);
  Sale.AddAllToList();

  const auto& cells = Sale.Display.BarcodeGrid.Cells;
  EXPECT_EQ(cells[0], (QStringList{"Item code", "Product", "Price", "Qty", "Total", "Disc %", "Batch No",
                                   "Expiry Date", "Cases"}));
  EXPECT_EQ(Sale.Display.BarcodeGrid.ColWidths, (QList<int>{200, 450, 120, 55, 120, 100, 110, 110, 70}));
  EXPECT_EQ(cells.last(), QStringList(9, QString()));  // the grid keeps one empty row at the end
  // The expected date is formatted through the same locale as the program's text, so the check
  // holds on machines with other regional settings.
  const QString expiry = QLocale().toString(QDate(2025, 1, 31), QLocale::ShortFormat);
  const auto rows = Rows();
  // In the rows below, the tag "#" marks lines without VAT and follows the weight when there is
  // one. The weighed row shows the pack price of 20.00, and its total is that less 5 %, 19.00. The
  // discount text is padded to ten characters, so 5.0000% has a trailing blank that 10.0000% has
  // not.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{"600100", "Coke", "R10.00", "2", "R20.00", "", "L42", expiry, "0.50"}));
  // 3 x 10.00 less 10 % is 26.999999 through the amount without VAT; it shows as 27.00.
  EXPECT_EQ(rows[1], (QStringList{"600100", "Juice", "R10.00", "3", "R27.00", "  10.0000%", "", "", ""}));
  EXPECT_EQ(rows[2], (QStringList{"600100", "#Bread", "R4.50", "1", "R4.50", "", "", "", ""}));
  EXPECT_EQ(rows[3], (QStringList{"600100", "0.250kg #Steak", "R20.00", "1", "R19.00", "  5.0000% ", "", "", ""}));
}

TEST_F(OpenSaleTest, CustomerInvoiceTextOfEveryKind) {
  // The letters in a case name repeat its three flags: D for discounted, N for no VAT, W for
  // weighed. A discounted kind shows the unit amount after 5 % off, 9.50, and adds a discount
  // line. Without a discount a counted kind shows the line total, 2 x 10.00 = 20.00, and a weighed
  // one the pack price.
  struct Kind {
    const char* name;
    bool disc, novat, weighed;
    QStringList items;
  };
  const Kind kinds[] = {
      {"D N", true, true, false, {"2 # Tea  R9.50", "5.0000% **Disc** "}},
      {"D N W", true, true, true, {"2 # R0.500kg Tea 9.50", "5.0000% **Disc** "}},
      {"D", true, false, false, {"2  Tea  R9.50", "5.0000% **Disc** "}},
      {"D W", true, false, true, {"2 R0.500kg Tea 9.50", "5.0000% **Disc** "}},
      {"N", false, true, false, {"2 # Tea  R20.00"}},
      {"N W", false, true, true, {"2 # 0.500kg Tea R10.00"}},
      {"plain", false, false, false, {"2  Tea  R20.00"}},
      {"W", false, false, true, {"2 R0.500kg Tea 10.00"}},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TOpenSale sale;
    sale.Settings = RSaleSettings::FromRates(15, 0, 0);
    sale.gCurrency.TheSymbol = "R";
    sale.VATReg = "yes";
    sale.fVatTag = "#";
    sale.TableDate = QDate(2024, 3, 5);
    sale.TableTime = QTime(14, 7, 9);
    Entry e;
    e.qty = 2;
    // The blanks around the name must not reach the invoice text, which shows just "Tea".
    e.desc = "  Tea  ";
    e.vat = k.novat ? "no" : "yes";
    if (k.disc) {
      e.disc = "yes";
      e.discount = 5;
    }
    if (k.weighed) {
      e.pkg = "yes";
      e.unit = "kg";
      e.weight = 0.5;
      e.wtotal = 10;
    }
    Enter(sale, e);
    sale.AddAllToList();
    const QString date = QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat);
    QStringList expected{"14:07:09   " + date, ""};
    expected << k.items << "" << "";
    EXPECT_EQ(sale.Display.ListBox1, expected);
    EXPECT_EQ(sale.Display.BTimeLabel, "14:07:09");
    EXPECT_EQ(sale.Display.BDateLabel, date);
  }
}

TEST_F(OpenSaleTest, SaleDiscountIsListedAndLabelled) {
  Entry e;
  e.price = 50;
  Enter(Sale, e);
  Sale.DiscountTotal = Money("7.5");
  Sale.AddAllToList();
  // Only the last seven entries are compared, so the time, date and item lines before them are not
  // part of this check. The listed total is still 50.00; the discount is taken off only in the
  // amount to pay, 42.50.
  const QStringList tail = Sale.Display.ListBox1.mid(Sale.Display.ListBox1.size() - 7);
  EXPECT_EQ(tail, (QStringList{"", "", "TOTAL ==> R50.00", "", "**Transaction Disc**", "** R7.50", ""}));
  EXPECT_TRUE(Sale.Display.DiscLabelVisible);
  EXPECT_EQ(Sale.Display.DiscLabel, "R7.50 Disc");
  EXPECT_EQ(Sale.Display.ToTalEdit, "42.50");

  Sale.DiscountTotal = Currency();
  // The same sale is rebuilt after the discount is gone, which shows that the label is switched
  // off again and not merely left unset.
  Sale.AddAllToList();
  EXPECT_FALSE(Sale.Display.DiscLabelVisible);
  Sale.ClrCashDisplay();
  EXPECT_TRUE(Sale.Display.ListBox1.isEmpty());
  EXPECT_TRUE(Sale.Display.ToTalEdit.isEmpty());
}

TEST_F(OpenSaleTest, ExcessDiscountIsDroppedOnScreenAsInStore) {
  Entry e;
  e.price = 115;
  Enter(Sale, e);
  Sale.DiscountTotal = Money("120");
  EXPECT_TRUE(Sale.AddAllToList());  // no stored sale yet: nothing to write
  EXPECT_TRUE(Sale.DiscountTotal.IsZero());
  EXPECT_EQ(Sale.Display.ToTalEdit, "115.00");
  EXPECT_FALSE(Sale.Display.DiscLabelVisible);
  // VAT is worked out after the discount is dropped, so it rests on the full 115 and comes to 15.
  EXPECT_EQ(Sale.Table_Vat_Amount, Money("115"));
  EXPECT_EQ(Sale.Table_Vat, Money("15"));

  // A discount equal to the total stays: the sale is charged 0.
  Sale.DiscountTotal = Money("115");
  EXPECT_FALSE(Sale.AddAllToList());
  EXPECT_EQ(Sale.Display.ToTalEdit, "0.00");
}

TEST(ChangeAmount, CaptionDropsThePrefixOnNarrowScreens) {
  // 850 is the first width that shows the prefix and 849 the last that does not; the longer info
  // text is checked at the narrow width.
  EXPECT_EQ(ChangeAmountTexts("R5.00", "R50.00", "R45.00", 850).Menue_Panel, "Ch: R5.00");
  EXPECT_EQ(ChangeAmountTexts("R5.00", "R50.00", "R45.00", 849).Menue_Panel, "R5.00");
  EXPECT_EQ(ChangeAmountTexts("R5.00", "R50.00", "R45.00", 849).PInfoLabel, "R45.00 Total R50.00 Tendered");
}

// Zero or a negative number is no usable exchange rate, since it would wipe out or reverse a
// converted amount, so it is replaced by 1; a positive rate passes unchanged.
TEST(SaleCurrency, StoredRateOfZeroOrBelowReadsAsOne) {
  EXPECT_EQ(RCurrency::ReadRate(0), 1);
  EXPECT_EQ(RCurrency::ReadRate(-2.5), 1);
  EXPECT_EQ(RCurrency::ReadRate(0.85), 0.85);
}

// --- The stored sale when an excess discount is dropped ---

class StoredDiscountTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();  // the global the program start sets
    // The stored row matches a sale of 115 with 120 taken off: total -5, discount 120. The edit
    // counter starts at 3 so that one more edit can be seen.
    ExecSql(Main(),
            "insert into OPENTABLETEMP (OPENTABLEID, COMMENT, TOTAL, TABLEVAT, DISCOUNTED, EDITCOUNTER) "
            "values (501, 'open', -5, 0, 120, 3)");
    ExecSql(Main(), "insert into GIVEDISCOUNT (GIVEDISCOUNTID, USERID, OPENTABLEID) values (1, 1, 501)");
    // This discount row belongs to another sale, 502, and has to survive when those of sale 501
    // are deleted.
    ExecSql(Main(), "insert into GIVEDISCOUNT (GIVEDISCOUNTID, USERID, OPENTABLEID) values (2, 1, 502)");
  }
  void TearDown() override {
    // The form goes before the base class ends the store database, the reverse of the order in
    // which they were set up.
    Form.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  std::unique_ptr<TMainForm> Form;
};

TEST_F(StoredDiscountTest, StoredSaleLosesTheDiscountTheScreenDropped) {
  TOpenSale sale;
  sale.VATReg = "yes";
  // The sale's ID ties it to the stored row; without one, as in the in-memory test above, there is
  // nothing to write.
  sale.opentable_ID_Var = 501;
  Entry e;
  e.price = 115;
  Enter(sale, e);
  sale.DiscountTotal = Money("120");
  EXPECT_TRUE(sale.AddAllToList());

  QSqlQuery h = ExecSql(Main(), "select DISCOUNTED, EDITCOUNTER, TABLEVAT, LASTUPDATE, TOTAL from OPENTABLETEMP "
                                "where OPENTABLEID = 501");
  ASSERT_TRUE(h.next());
  EXPECT_TRUE(Currency::FromVariant(h.value(0)).IsZero());
  EXPECT_EQ(h.value(1).toInt(), 4);
  EXPECT_EQ(Currency::FromVariant(h.value(2)), Money("15"));  // the VAT of what is charged
  EXPECT_FALSE(h.value(3).isNull());
  // The total no longer has the dropped discount taken off (it was 115 less 120).
  EXPECT_EQ(Currency::FromVariant(h.value(4)), Money("115"));
  EXPECT_FALSE(ExecSql(Main(), "select 1 from GIVEDISCOUNT where OPENTABLEID = 501").next());
  EXPECT_TRUE(ExecSql(Main(), "select 1 from GIVEDISCOUNT where OPENTABLEID = 502").next());

  // The trace went through the log's own connection.
  TFDConnection reader("reader");
  reader.Database = DbPath;
  // The test itself never commits the main transaction, so it looks for the log row through a
  // second connection.
  reader.Open();
  QSqlQuery log = ExecSql(reader.Db(), "select ERRORLOG, ERP_METHOD, ERP_OLDVALUE from E_REPORT");
  ASSERT_TRUE(log.next());
  EXPECT_EQ(log.value(0).toString(), "Journey");
  EXPECT_EQ(log.value(1).toString(), "AddAllToList_EditCounter");
  EXPECT_EQ(log.value(2).toString(), "501");

  // What is charged equals what is stored.
  EXPECT_EQ(sale.Display.ToTalEdit, "115.00");
  EXPECT_TRUE(sale.DiscountTotal.IsZero());
}

}  // namespace
