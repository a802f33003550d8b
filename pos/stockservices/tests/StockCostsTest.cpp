// A new cost rolled through packs, recipes and modifier options, the cost-above-retail check, and the
// audit rows of products and supplier-invoice lines, on a real store database.
#include <QtCore/QCoreApplication>

#include "pos/core/DM2U.h"
#include "pos/core/DMUnit.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

using namespace stocktest;

// Checks how a changed cost spreads through MAKE links and modifier options, when a cost is
// reported as too high, and what the audit tables record. The cost tests build products and links,
// call NewCost and read the stored costs back. NewCost writes the product's own cost before the
// roll, so the roll is only answerable for the other rows. The audit tests call the tracking
// methods and compare TRACKPRODUCT or TRACKINVOICE with the source rows. Comparisons with the
// current time need a clock that stands still.
class StockCostsTest : public StockServicesTest {
protected:
  void Option(int oid, int pid, double qty) {
    // COST starts at 0, so an option the roll passes over is recognised by still reading 0.
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID, QTY, COST) values (?, 1, 'extra', ?, ?, 0)", {oid, pid, qty});
  }
  Currency OptionCost(int oid) { return Currency::FromVariant(Scalar("select COST from QOPTION where OID = ?", {oid})); }
  Currency LinkCost(int link) { return Currency::FromVariant(Scalar("select COSTPRICE from MAKE where LINKID = ?", {link})); }
  // The caller stores the new cost, then rolls it.
  void NewCost(int product, const char* cost) {
    ExecSql(Sql(), "update PRODUCT set COSTPRICE = ? where PRODUCTID = ?", {cost, product});
    Form->Make_Update_Product_Cost(product, M(cost));
  }
};

// The pack's 24.00 is divided by its 12 singles, giving 2.00 for the link and the can. Each option
// of the can then costs its quantity times that: 1 x 2.00 and 2.5 x 2.00 = 5.00. The option on the
// pack keeps its 0, as the roll downwards recosts only the single's options.
TEST_F(StockCostsTest, APacksCostGoesDownToItsSingleAndTheSinglesModifierOptions) {
  Add({1, "Can", 0, "1.5000"});
  Add({2, "Case of 12", 0, "18.0000"});
  const int link = Link(2, 1, 12, "consists");
  Option(1, 1, 1);
  Option(2, 1, 2.5);
  Option(3, 2, 1);  // an option of the pack itself
  NewCost(2, "24.00");
  EXPECT_EQ(LinkCost(link), M("2.00"));
  EXPECT_EQ(Cost(1), M("2.00"));
  EXPECT_EQ(Cost(1, "SPECIALCOST"), M("2.00"));
  EXPECT_EQ(OptionCost(1), M("2.00"));
  EXPECT_EQ(OptionCost(2), M("5.00"));
  EXPECT_EQ(OptionCost(3), M("0"));
}

// The cost is multiplied at each step: 6 x 1.50 = 9.00 for the six-pack, then 4 x 9.00 = 36.00 for
// the tray. Two levels of packs are built here. A link holds the cost of one contained item, so
// the tray's link gets 9.00, not 36.00.
TEST_F(StockCostsTest, ASinglesCostGoesUpToItsPacksFourLevelsHigh) {
  Add({1, "Can", 0, "1.2000"});
  Add({2, "Six-pack", 0, "7.2000"});
  Add({3, "Tray of four", 0, "28.8000"});
  const int six = Link(2, 1, 6, "consists");
  // The different capital is deliberate test data: this link must be rolled like the one spelt in
  // lower case.
  const int tray = Link(3, 2, 4, "Consists");
  // Two six-packs per option, so its cost must follow the new pack cost: 2 x 9.00 = 18.00.
  Option(1, 2, 2);
  NewCost(1, "1.50");
  EXPECT_EQ(LinkCost(six), M("1.50"));
  EXPECT_EQ(Cost(2), M("9.00"));
  EXPECT_EQ(Cost(2, "SPECIALCOST"), M("9.00"));
  EXPECT_EQ(OptionCost(1), M("18.00"));
  EXPECT_EQ(LinkCost(tray), M("9.00"));
  EXPECT_EQ(Cost(3), M("36.00"));
}

TEST_F(StockCostsTest, AComponentsCostGoesIntoItsRecipesButNotFurther) {
  Add({1, "Mince", 0, "8.0000"});
  Add({2, "Bun", 0, "1.0000"});
  Add({3, "Burger", 0, "0"});
  Add({4, "Double burger", 0, "0"});
  Add({5, "Burger meal", 0, "0"});
  Add({6, "Mince pie (made)", 0, "3.0000"});
  const int burger = Link(3, 1, 0.2);
  // The bun's cost is not changed by this roll, but its stored link cost must still enter the
  // burger's new total.
  Link(3, 2, 1, "units", "1.0000");
  const int twice = Link(4, 1, 0.4);
  Link(5, 3, 1);
  const int made = Link(6, 1, 0.5, "formula");
  NewCost(1, "10.00");
  EXPECT_EQ(LinkCost(burger), M("10.00"));
  EXPECT_EQ(LinkCost(twice), M("10.00"));
  // The link of a "formula" product does receive the new component cost; only the product's own
  // cost stays as it was.
  EXPECT_EQ(LinkCost(made), M("10.00"));
  EXPECT_EQ(Cost(3), M("3.00"));  // 0.2 x 10 + 1 x 1
  EXPECT_EQ(Cost(4), M("4.00"));
  // A recosted product is stamped with the time of the change.
  EXPECT_EQ(Scalar("select LOGDATE from PRODUCT where PRODUCTID = 3").toDateTime(), platform::Clock::Now());
  EXPECT_EQ(Cost(5), M("0"));     // the burger's own recipes are not costed again
  EXPECT_EQ(Cost(6), M("3.00"));  // a manufactured product keeps its cost
}

TEST_F(StockCostsTest, TheFirstLinkDecidesAndAFormulaOrNoLinkMovesNothing) {
  Add({1, "Flour", 0, "1.0000"});
  Add({2, "Bread", 0, "5.0000"});
  Add({3, "Sack of flour", 0, "20.0000"});
  Add({4, "Loose product", 0, "2.0000"});
  // Created before the sack's link, which makes this the first link. As it is a formula, the roll
  // stops there and the sack is not recosted either, although a "consists" link alone would raise
  // it to 25 x 1.20 = 30.00.
  const int bread = Link(2, 1, 0.5, "formula");
  const int sack = Link(3, 1, 25, "consists");
  NewCost(1, "1.20");
  EXPECT_EQ(LinkCost(bread), M("0"));
  EXPECT_EQ(LinkCost(sack), M("0"));
  EXPECT_EQ(Cost(2), M("5.00"));
  EXPECT_EQ(Cost(3), M("20.00"));
  NewCost(4, "2.50");
  // Product 4 has no links, so 2.50 is simply what NewCost stored; the roll must neither fail nor
  // alter it.
  EXPECT_EQ(Cost(4), M("2.50"));
  // An unset LOGDATE on the other products shows that they were not written at all, which equal
  // costs alone would not prove.
  EXPECT_EQ(Count("select count(*) from PRODUCT where COSTPRICE <> 0 and PRODUCTID <> 4 and LOGDATE is not null"), 0);
}

// The single's cost would be 12.00 divided by a quantity of 0. The link has to be skipped without
// an exception, and both the link and the can keep 1.50.
TEST_F(StockCostsTest, APackLinkOfQuantityZeroIsLeftAlone) {
  Add({1, "Can", 0, "1.5000"});
  Add({2, "Broken pack", 0, "9.0000"});
  const int link = Link(2, 1, 0, "consists", "1.5000");
  EXPECT_NO_THROW(NewCost(2, "12.00"));
  EXPECT_EQ(LinkCost(link), M("1.50"));
  EXPECT_EQ(Cost(1), M("1.50"));
}

TEST_F(StockCostsTest, ACostAboveRetailIsWarnedAboutOnceTheWorkIsDone) {
  // At its old cost the can is well below retail: 1.00 plus 15 % is 1.15 against 2.20. The case
  // stays below its 40.00 even at the new cost, 24.00 plus 15 % being 27.60, so only the can is
  // due a warning.
  Add({1, "Can", 0, "1.0000", "2.2000"});
  Add({2, "Case of 12", 0, "12.0000", "40.0000"});
  Link(2, 1, 12, "consists");
  testsupport::ScopedDialogs dialogs;
  NewCost(2, "24.00");
  NewCost(2, "24.00");  // a posting run again warns once
  // The warning is held back until the event loop runs, so no message box interrupts the roll
  // itself.
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  EXPECT_EQ(Cost(1), M("2.00"));  // 2.00 + 15 % = 2.30, above 2.20
  // Has to be queued before processEvents, which is where the warning appears. The count of 1
  // afterwards shows that the second roll added no second message.
  dialogs->ExpectMessage("Cost Price is more than the retail price for Can");
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogs->Messages().size(), 1);
}

TEST_F(StockCostsTest, PriceCheckAllowsATenthAboveRetailAndAnyCostWithoutRetail) {
  // The allowance is 0.10 in money, not ten percent: 10.05 against 10.00 passes, while 10.20 fails
  // though it is only 2 % higher. With VAT "yes" the retail price is reduced first, 11.50 / 1.15 =
  // 10.00, and the cost is compared with that. A retail price of 0 lets any cost pass.
  const struct {
    double cost, retail;
    const char* vat;
    bool passes;
    const char* message;
  } cases[] = {
      {10.05, 10.00, "no", true, nullptr},
      {10.00, 10.00, "no", true, nullptr},
      {55.00, 0, "no", true, nullptr},
      {55.00, 0, "yes", true, nullptr},
      {12.00, 10.00, "no", false, "Cola cost price 12.00 is more than the retail price 10.00"},
      {10.05, 11.50, "yes", true, nullptr},
      {10.20, 11.50, "yes", false, "Cola cost price is more than the retail price 11.50 Retail price Excl Vat 10.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 against %2 (%3)").arg(c.cost).arg(c.retail).arg(c.vat).toStdString());
    // The last argument only decides whether a message is shown; the result has to be the same
    // with and without it.
    EXPECT_EQ(Form->PriceCheck("Cola", c.cost, c.retail, c.vat, false), c.passes);
    testsupport::ScopedDialogs dialogs;
    if (c.message) dialogs->ExpectMessage(c.message);
    EXPECT_EQ(Form->PriceCheck("Cola", c.cost, c.retail, c.vat, true), c.passes);
  }
  EXPECT_EQ(Form->Get_Costing_Selling_Field(), "RETAILPRICE");
}

// ---- audit rows ----

TEST_F(StockCostsTest, AProductsAuditRowCarriesItsItemCodeAndNames) {
  const QString longName = QString("Extra large family size chocolate cake ").repeated(3);
  // A "Bar C" code wins wherever it stands in the list; without one the first code is taken. Only
  // the rename has a new name, so its row holds Gateau with Cake as the old name, while the other
  // rows repeat the current name in both columns. The 30-digit code is cut to 20 characters.
  const struct {
    const char* name;
    QList<QPair<const char*, const char*>> codes;  // type, code
    const char* type;
    QString newName;
    QString productName, nameBefore, itemCode;
  } cases[] = {
      {"no item code", {}, "delete", "", "Cake", "Cake", ""},
      {"only a stock code", {{"Stock C", "CAKE-01"}}, "delete", "", "Cake", "Cake", "CAKE-01"},
      {"the barcode before other codes", {{"Stock C", "CAKE-01"}, {"Bar C", "6001234"}}, "rename", "Gateau", "Gateau",
       "Cake", "6001234"},
      {"the first of other codes", {{"Part N", "P-9"}, {"Cost C", "XQ"}}, "vosk sync", "", "Cake", "Cake", "P-9"},
      {"a code longer than the audit column", {{"Bar C", "123456789012345678901234567890"}}, "delete", "", "Cake",
       "Cake", "12345678901234567890"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Product 1 is built anew for each case, so codes and audit rows of the case before must go,
    // or the item code and the row count would be wrong.
    ExecSql(Sql(), "delete from BARCODE");
    ExecSql(Sql(), "delete from TRACKPRODUCT");
    ExecSql(Sql(), "delete from PRODUCT");
    Add({1, "Cake", 4, "12.0000", "30.0000"});
    int id = 0;
    for (const auto& [type, code] : c.codes)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, 1, ?, ?)", {++id, type, code});
    Form->Track_Product(1, 7, c.type, c.newName);
    const auto rows = Rows("select TTYPE, PRODUCTNAME, PRODUCTNAMEOLD, ITEMCODE, PRODUCTID, SUPPID, DUSERID, DDATE, "
                           "DTIME, COSTPRICE, RETAILPRICE, QUANTITY, CATEGORIE, VATINC from TRACKPRODUCT");
    ASSERT_EQ(rows.size(), 1);
    const auto& r = rows.first();
    EXPECT_EQ(r[0].toString(), c.type);
    EXPECT_EQ(r[1].toString(), c.productName);
    EXPECT_EQ(r[2].toString(), c.nameBefore);
    EXPECT_EQ(r[3].toString(), c.itemCode);
    EXPECT_EQ(r[4].toInt(), 1);
    EXPECT_EQ(r[5].toInt(), 7);
    EXPECT_EQ(r[6].toInt(), backoffice::kHolder);
    EXPECT_EQ(r[7].toDate(), QDate(2026, 3, 20));
    EXPECT_EQ(r[8].toDateTime(), platform::Clock::Now());
    EXPECT_EQ(Currency::FromVariant(r[9]), M("12"));
    EXPECT_EQ(Currency::FromVariant(r[10]), M("30"));
    EXPECT_DOUBLE_EQ(r[11].toDouble(), 4);
    EXPECT_EQ(r[12].toString(), "FOOD");
    EXPECT_EQ(r[13].toString(), "yes");
  }
  // The name has 3 x 39 = 117 characters, more than the 60 the audit column keeps. No where clause
  // is needed, since product 1 is the only product left by the loop.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = ?", {longName});
  Form->Track_Product(1, -1, "delete", "");
  // The last case's row is still in the table with supplier 7, so supplier -1 picks out the new
  // one.
  EXPECT_EQ(Scalar("select PRODUCTNAMEOLD from TRACKPRODUCT where SUPPID = -1").toString(), longName.left(60));
  // With no product 404 there is nothing to copy, and no row may be written.
  Form->Track_Product(404, -1, "delete", "");
  EXPECT_EQ(Count("select count(*) from TRACKPRODUCT where PRODUCTID = 404"), 0);
}

// The batched audit of many products writes, for each product, the row the single audit writes: its codes,
// its texts cut to the audit columns, across statements of a few hundred ids with a short last one.
TEST_F(StockCostsTest, TheBatchedAuditWritesEachProductAsTheSingleAuditDoes) {
  const QString longName = QString("Extra large family size chocolate cake ").repeated(3);
  // The ids are spread over the statements of 400 ids: 1 to 3 fall in the first, 401 and 402 in
  // the second and 850 in the third. The long name and the long code sit in the second, so cutting
  // is tested beyond the first statement.
  const struct {
    int id;
    QString name;
    QList<QPair<const char*, const char*>> codes;  // type, code
  } products[] = {
      {1, "Cake", {}},
      {2, "Bread", {{"Stock C", "BREAD-01"}}},
      {3, "Milk", {{"Stock C", "MILK-01"}, {"Bar C", "6001234"}}},
      {401, longName, {{"Part N", "P-9"}, {"Cost C", "XQ"}}},
      {402, "Eggs", {{"Bar C", "123456789012345678901234567890"}}},
      {850, "Tea", {{"Bar C", "6009"}}},
  };
  int code = 0;
  for (const auto& p : products) {
    Add({p.id, p.name, double(p.id % 7), "1.2500", "3.0000"});
    for (const auto& [type, text] : p.codes)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)",
              {++code, p.id, type, text});
  }
  // PTRACKID is used for the order but not selected, because the second run gets rows of its own.
  // All the other values, times included, must match exactly.
  const QString columns = "select PRODUCTID, TTYPE, DDATE, DTIME, TRANTIMESTAMP, DUSERID, SUPPID, PRODUCTNAME, "
                          "PRODUCTNAMEOLD, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, "
                          "QLOWINDICATOR, QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, "
                          "MINMARKUP, MAXDISCOUNT, ITEMCODE from TRACKPRODUCT order by PTRACKID";
  // The products are listed by rising id, so the single audits write their rows in the order
  // expected of the batch.
  for (const auto& p : products) Form->Track_Product(p.id, -1, "vosk sync", "");
  const auto single = Rows(columns);
  ASSERT_EQ(single.size(), 6);
  ExecSql(Sql(), "delete from TRACKPRODUCT");

  // Ids 1 to 850 (most name no product), 850 also first and 3 once more at the end: three statements, the last
  // one short, each product once and in id order.
  QList<int> ids{850};
  for (int id = 1; id <= 850; ++id) ids << id;
  ids << 3;
  QList<qsizetype> progress;
  const int written = Form->StockServices().Track_Products(ids, -1, "vosk sync",
                                                           [&](qsizetype done, qsizetype total) {
                                                             // The total counts distinct ids: the list has 852
                                                             // entries, but 850 and 3 each occur twice. Ids
                                                             // without a product still count here, unlike in the
                                                             // returned number of rows written.
                                                             EXPECT_EQ(total, 850);
                                                             progress << done;
                                                           });
  EXPECT_EQ(written, 6);
  EXPECT_EQ(Rows(columns), single);
  // Progress is reported after each statement as a running sum, the last step being the remaining
  // 50 ids.
  EXPECT_EQ(progress, (QList<qsizetype>{400, 800, 850}));
  // An empty list writes nothing and returns 0; the progress callback may be left out.
  EXPECT_EQ(Form->StockServices().Track_Products({}, -1, "vosk sync"), 0);
}

TEST_F(StockCostsTest, AuditRowsCopyTheRowTheirIdNamesNotTheSharedTablesCurrentRow) {
  Add({1, "Cake", 4});
  Add({2, "Bread", 9});
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, PRODUCTID, PRODUCTNAME, USERID, "
                 "QUANTITY, BONUS, CREDITQTY, COSTPRICE, TOTAL, VAT, CREDITNOTE, DATERECEIVED) values "
                 "(1, 'INV-1', 3, 1, 'Cake', 11, 5, 0.5, null, 12, 60, 9, 'no', '2026-03-18 08:00:00')");
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, PRODUCTID, PRODUCTNAME, USERID, "
                 "QUANTITY) values (2, 'INV-2', 3, 2, 'Bread', 11, 8)");
  Commit();
  // The screens' shared tables stand on the other rows.
  DataModule1->ProductTabel.Open();
  // The shared table stands on Bread while Cake is audited, so copying from its current row would
  // give the wrong name.
  ASSERT_TRUE(DataModule1->ProductTabel.Locate("PRODUCTID", 2));
  DataModule2->GoodsTable.Open();
  ASSERT_TRUE(DataModule2->GoodsTable.Locate("GOODSID", 2));

  Form->Track_Product(1, -1, "delete", "");
  EXPECT_EQ(Scalar("select PRODUCTNAME from TRACKPRODUCT where PRODUCTID = 1").toString(), "Cake");
  Form->TrackInvoice(1, true);
  // An unknown line adds no row, which is why exactly one is expected below.
  Form->TrackInvoice(404, false);
  const auto rows = Rows("select GOODSID, PRODUCTNAME, INVOICENO, USERID, DUSERID, QUANTITY, BONUS, CREDITQTY, "
                         "COSTPRICE, TOTAL, VAT, REPLACEQTY, DDATE, DATERECEIVED from TRACKINVOICE");
  ASSERT_EQ(rows.size(), 1);
  const auto& r = rows.first();
  EXPECT_EQ(r[0].toInt(), 1);
  EXPECT_EQ(r[1].toString(), "Cake");
  EXPECT_EQ(r[2].toString(), "INV-1");
  // USERID is copied from the invoice line, while DUSERID names the user who caused the audit row.
  EXPECT_EQ(r[3].toInt(), 11);
  EXPECT_EQ(r[4].toInt(), backoffice::kHolder);
  EXPECT_EQ(r[5].toString(), "5");
  EXPECT_EQ(r[6].toString(), "0.5");
  // An empty credit quantity stays null in the copy and does not become 0.
  EXPECT_TRUE(r[7].isNull());
  EXPECT_EQ(Currency::FromVariant(r[8]), M("12"));
  EXPECT_EQ(Currency::FromVariant(r[9]), M("60"));
  EXPECT_EQ(Currency::FromVariant(r[10]), M("9"));
  // Carries the second argument of TrackInvoice, true for this row.
  EXPECT_TRUE(r[11].toBool());
  // DDATE is the day of the audit; DATERECEIVED keeps the date and time of the original receipt.
  EXPECT_EQ(r[12].toDate(), QDate(2026, 3, 20));
  EXPECT_EQ(r[13].toDateTime(), QDateTime(QDate(2026, 3, 18), QTime(8, 0)));
}

}  // namespace
