// Production runs on a real store: the run written from a formula, plain, yield and unique runs, the
// refusals that write nothing, a failure half-way through a run, and purchase orders linked to runs.
#include "pos/stockservices/tests/ManufactureFixture.h"
#include "pos/sync/SyncUploads.h"

namespace {

using namespace manufacturetest;
using testsupport::ScopedDialogs;

// The formula lines as the manufacturing screen's formula query gives them.
std::unique_ptr<TFDQuery> FormulaLines(TFDConnection& c, TFDTransaction& t) {
  // The two lines are constants selected from Firebird's one-row system table, so the tests need
  // no formula in the store. The query is returned open and belongs to the caller.
  auto q = std::make_unique<TFDQuery>(&c);
  q->Transaction = &t;
  q->SQL = "select cast('Flour' as varchar(150)) as PRODUCTNAME, 2 as PRODUCTID, cast(1.5 as decimal(18,4)) as "
           "FBOM_QTY, cast(3.3333 as decimal(15,4)) as FORMULACOST, cast('item' as varchar(15)) as FBOM_TYPE from "
           "RDB$DATABASE union all select 'Eggs', 3, cast(4 as decimal(18,4)), cast(1.25 as decimal(15,4)), 'item' "
           "from RDB$DATABASE";
  q->Open();
  return q;
}

// Writes a run once, alters what was stored, then writes it again under another letter case. The
// second write must find the same run and line rows and bring them back to the formula's values.
TEST_F(ManufactureTest, RunIsWrittenPendingAndRewrittenByReferenceAndLineNameInAnyCase) {
  struct Case {
    const char* name;
    bool yield;
    double q;
    double flourQty, eggsQty;
    const char* flourCost;
  };
  // A plain run of 3 gives 1.5 x 3 = 4.5 flour, 4 x 3 = 12 eggs and 3.3333 x 3 = 9.9999 for the
  // flour's cost; a yield run keeps 1.5, 4 and 3.3333.
  const Case cases[] = {
      {"plain: the formula's quantities and costs times Q", false, 3, 4.5, 12, "9.9999"},
      {"yield: the formula's quantities and costs once, for the whole batch", true, 3, 1.5, 4, "3.3333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines go before the runs they belong to.
    ExecSql(Sql(), "delete from MANUFACTURE_BOM");
    ExecSql(Sql(), "delete from MANUFACTURE");
    auto lines = FormulaLines(Db->QueltoDBConnection, Db->MainTransaction);
    EXPECT_EQ(Form->UpdateManufactureTables(lines.get(), "MAN10001", 1, 7, "Cake mix", "first", "Batch", c.yield, 20,
                                            1, 1, 2, 3),
              "");
    // Kept to show later that the run was updated in place and not deleted and written anew.
    const int runId = Scalar("select MAN_ID from MANUFACTURE").toInt();
    // Moved away from "pending" so that the second write has to set it back.
    ExecSql(Sql(), "update MANUFACTURE set MAN_STATUS = 'produced'");
    // With the stored name in capitals, the second write finds the line only by comparing without
    // regard to case; an exact comparison would add a third line.
    ExecSql(Sql(), "update MANUFACTURE_BOM set MBOM_PNAME = 'FLOUR' where MBOM_PNAME = 'Flour'");
    const int flourLine = Scalar("select MBOM_ID from MANUFACTURE_BOM where MBOM_PNAME = 'FLOUR'").toInt();

    // A new query, so that the second write reads the lines from the first one again.
    lines = FormulaLines(Db->QueltoDBConnection, Db->MainTransaction);
    // The reference comes in small letters, with other notes and the case's quantity in place of
    // 1, so each change can be seen in the stored run.
    Form->UpdateManufactureTables(lines.get(), "man10001", 1, 7, "Cake mix", "second", "Batch", c.yield, 20, c.q, 1,
                                  2, 3);
    EXPECT_EQ(Count("select count(*) from MANUFACTURE"), 1);
    const auto run = Rows("select MAN_ID, MAN_STATUS, MAN_REFERENCE, MAN_USERID, MAN_CLIENTID, MAN_QTY, MAN_YIELD, "
                          "MAN_NOTES from MANUFACTURE");
    EXPECT_EQ(run[0][0].toInt(), runId);
    EXPECT_EQ(run[0][1].toString(), "pending");
    EXPECT_EQ(run[0][2].toString(), "MAN10001") << "the run keeps its number as stored";
    EXPECT_EQ(run[0][3].toInt(), backoffice::kHolder);
    EXPECT_EQ(run[0][4].toInt(), -1);
    EXPECT_DOUBLE_EQ(run[0][5].toDouble(), c.q);
    EXPECT_EQ(run[0][6].toBool(), c.yield);
    // The notes are read as bytes, so they are decoded before the comparison.
    EXPECT_EQ(QString::fromUtf8(run[0][7].toByteArray()), "second");
    const auto bom = Rows("select MBOM_ID, MBOM_PNAME, MBOM_PID, MBOM_QTY, MBOM_ACTUAL, MBOM_QTYVAR, "
                          "cast(MBOM_COST as decimal(15,4)), MBOM_TYPE, MBOM_MAN_ID from MANUFACTURE_BOM order by MBOM_ID");
    ASSERT_EQ(bom.size(), 2);
    // The flour line has kept its key, and its name is back in the formula's spelling.
    EXPECT_EQ(bom[0][0].toInt(), flourLine);
    EXPECT_EQ(bom[0][1].toString(), "Flour");
    EXPECT_EQ(bom[0][2].toInt(), 2);
    EXPECT_DOUBLE_EQ(bom[0][3].toDouble(), c.flourQty);
    // The actual quantity starts equal to the planned one, so the variance is 0.
    EXPECT_DOUBLE_EQ(bom[0][4].toDouble(), c.flourQty);
    EXPECT_DOUBLE_EQ(bom[0][5].toDouble(), 0);
    EXPECT_EQ(Currency::FromVariant(bom[0][6]), M(c.flourCost));
    EXPECT_EQ(bom[0][7].toString(), "item");
    EXPECT_DOUBLE_EQ(bom[1][3].toDouble(), c.eggsQty);
    EXPECT_EQ(bom[1][8].toInt(), runId);
  }
}

// Plain and yield runs of 3 with one component line: what the made product and the component become, and
// the lines on the run's sheet.
TEST_F(ManufactureTest, PlainAndYieldRunsBookTheMadeProductInAndTheComponentsOut) {
  struct Case {
    const char* name;
    bool yield;
    double lineQty;
    const char* bom;  // the made product's BOM flag
    double unitCost;
    bool produced;
    double made, component;
    const char* madeCost;
  };
  // The plain run takes 2 x 3 = 6 flour, leaving 94, and a line of -2 takes the same 6. The yield
  // run takes 2 once, leaving 98, and shares the cost of 9 over 3 cakes as 3.00. A cost of 36 is
  // above the retail price of 10 even when shared over three pieces (12), so it is refused unless
  // the product has the BOM flag.
  const Case cases[] = {
      {"plain run: the line times Q", false, 2, "no", 9, true, 13, 94, "9.0000"},
      {"plain run: a negative line still takes stock out", false, -2, "no", 9, true, 13, 94, "9.0000"},
      {"yield run: the line once, the batch cost shared out", true, 2, "no", 9, true, 13, 98, "3.0000"},
      {"a unit cost above retail is refused", false, 2, "no", 36, false, 10, 100, "1.0000"},
      {"a BOM product skips both price checks", false, 2, "yes", 36, true, 13, 94, "36.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows that point to others are deleted first. Clearing the tables lets every case start from
    // the same quantities and keep the same product ids.
    for (const char* table : {"TRACKQTYUPDATE", "STOCKTAKES", "MANUFACTURE_BOM", "MANUFACTURE", "PRODUCT"})
      ExecSql(Sql(), QString("delete from %1").arg(table));
    Product(1, "Cake", 10, "1.0000", "10.0000", "no", c.bom);
    Product(2, "Flour", 100, "0.5000");
    Run("MAN10001", 1, {{2, c.lineQty}});
    Commit();
    RRunArgs a;
    a.retail = 10;
    a.q = 3;
    a.yield = c.yield;
    a.unitCost = c.unitCost;
    // Without this flag the made product's cost check below would have nothing to show; with it,
    // the run's cost replaces the 1.0000 in the store.
    a.updateCost = true;
    EXPECT_EQ(Produce(a), c.produced);
    EXPECT_DOUBLE_EQ(Qty(1), c.made);
    EXPECT_DOUBLE_EQ(Qty(2), c.component);
    EXPECT_EQ(Cost(1), M(c.madeCost));
    EXPECT_EQ(Status(), c.produced ? "produced" : "pending");
    // A refused run has no sheet or lines to read, so the checks below apply only to produced
    // ones.
    if (!c.produced) {
      EXPECT_EQ(Sheets(), 0);
      continue;
    }
    const auto sheet = Rows("select STOCKTAKE, PROCESS_STATUS, MOVED_FROM, LOCKSTOCKTAKE from STOCKTAKES where "
                            "STOCKTAKE_TYPE = 'Manufacture'");
    ASSERT_EQ(sheet.size(), 1);
    EXPECT_EQ(sheet[0][0].toString(), "Stock Manufacture: 20/03/2026 10:30:00");
    EXPECT_EQ(sheet[0][1].toString(), "Complete");
    EXPECT_EQ(sheet[0][2].toString(), "MAIN STORE");
    const auto lines = Lines("PRODUCTID, QTYVAR, QTYOLD, QTY, cast(COSTPRICE as decimal(15,4)), "
                             "cast(COSTNEG as decimal(15,4))");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0][0].toInt(), 1);
    // The made product is the sheet's first line: 3 in, from 10 to 13.
    EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), 3);
    EXPECT_DOUBLE_EQ(lines[0][2].toDouble(), 10);
    EXPECT_DOUBLE_EQ(lines[0][3].toDouble(), 13);
    EXPECT_EQ(Currency::FromVariant(lines[0][4]), M(c.madeCost) * Currency::FromDouble(3));  // stock in at its cost
    EXPECT_EQ(lines[1][0].toInt(), 2);
    // Stock out is a negative change: 94 - 100 = -6 for the plain run, 98 - 100 = -2 for the yield
    // run.
    EXPECT_DOUBLE_EQ(lines[1][1].toDouble(), c.component - 100);
    // The component's cost goes into the negative cost column with the sign of its quantity: 0.5 x
    // -6 = -3.00 for the plain run.
    EXPECT_EQ(Currency::FromVariant(lines[1][5]), M("0.5") * Currency::FromDouble(c.component - 100));
    const auto run = Rows("select MAN_LASTUPDATED, MAN_QTY, cast(MAN_VALUE as decimal(15,4)), MAN_DESCRIPTION, "
                          "MAN_USERID from MANUFACTURE");
    // The run is stamped from the application's clock, which also gives the sheet its name above.
    EXPECT_EQ(run[0][0].toDateTime(), platform::Clock::Now());
    EXPECT_DOUBLE_EQ(run[0][1].toDouble(), 3);
    // 12.5 is the run value that Produce passes with every call.
    EXPECT_EQ(Currency::FromVariant(run[0][2]), M("12.5"));
    EXPECT_EQ(run[0][3].toString(), "desc");
    EXPECT_EQ(run[0][4].toInt(), backoffice::kHolder);
  }
}

// The run's sheet is posted as it is made: the cloud sync's stock-count upload since a mark taken before the
// run (in the database's time, as its marks are) sends its lines.
TEST_F(ManufactureTest, AProducedRunsSheetIsSentByTheStockCountSyncSinceTheMark) {
  Product(1, "Cake", 10);
  Product(2, "Flour", 100);
  Run("MAN10001", 1, {{2, 2}});
  Commit();
  // Taken after the products and the pending run are committed and before anything is produced, so
  // the run's sheet falls after it.
  const QDateTime mark = cloudsync::SafeMark(Sql());
  RRunArgs a;
  a.q = 3;
  ASSERT_TRUE(Produce(a));
  Commit();
  cloudsync::RUploadRange since;
  since.From = mark;
  // The upper end is set two minutes past the later mark, so that a sheet written just now still
  // lies inside the range.
  since.To = cloudsync::SafeMark(Sql()).addSecs(120);
  const QStringList lines = cloudsync::ExtractLines(Sql(), cloudsync::TUploadKind::StockTake, since, "sync-1");
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();  // the header, the cake in, the flour out
  // The first line is the header; the two product lines must both name the run's sheet.
  for (const QString& line : lines.mid(1))
    EXPECT_TRUE(line.contains("Stock Manufacture: 20/03/2026 10:30:00")) << line.toStdString();
}

// Runs refused before anything is written: no sheet, the run pending, every quantity as it was.
TEST_F(ManufactureTest, RefusedRunsLeaveNoSheetAndNothingBooked) {
  struct Case {
    const char* name;
    QString ref;
    int pid;
    double q;
    // An answer of 0 stands for a plain message, which the loop below answers with OK.
    std::vector<std::pair<QString, int>> dialogs;  // expected texts and answers
  };
  // The dialogs also fix the order of the checks: a quantity of 0 is refused before the question
  // is asked, while a missing run or product is reported only after a yes.
  const Case cases[] = {
      {"the user declines", "MAN10001", 1, 2, {{"Would you like to produce 2 Cake?", platform::mrNo}}},
      {"a missing run", "MAN99999", 1, 2,
       {{"Would you like to produce 2 Cake?", platform::mrYes}, {"Manufacture number was not found - ERROR", 0}}},
      {"a missing made product", "MAN10001", 404, 2,
       {{"Would you like to produce 2 Cake?", platform::mrYes}, {"The product to produce was not found", 0}}},
      {"no quantity", "MAN10001", 1, 0, {{"The quantity to produce must be more than 0", 0}}},
  };
  // Set up once for all cases, since a refused run must leave the store as the next case expects
  // it.
  Product(1, "Cake", 10);
  Product(2, "Flour", 100);
  Run("MAN10001", 1, {{2, 2}});
  Commit();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDialogs dialogs;
    for (const auto& [text, answer] : c.dialogs) dialogs->ExpectMessage(text, answer ? answer : platform::mrOk);
    RRunArgs a;
    a.ref = c.ref;
    a.pid = c.pid;
    a.q = c.q;
    // With prompts on, the question is asked and can be declined.
    a.prompt = true;
    EXPECT_FALSE(Produce(a));
    EXPECT_EQ(Sheets(), 0);
    // Looks at MAN10001 even in the case that asks for another number, so that run must not be
    // touched by mistake.
    EXPECT_EQ(Status(), "pending");
    EXPECT_DOUBLE_EQ(Qty(1), 10);
    EXPECT_DOUBLE_EQ(Qty(2), 100);
    EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
  }
}

TEST_F(ManufactureTest, MissingRunIsToldEvenWithoutPrompts) {
  Product(1, "Cake", 10);
  Commit();
  ScopedDialogs dialogs;
  // The run arguments leave prompts off, yet the message is still expected: it reports an error
  // and is not a question.
  dialogs->ExpectMessage("Manufacture number was not found - ERROR");
  RRunArgs a;
  a.ref = "MAN404";
  EXPECT_FALSE(Produce(a));
  EXPECT_EQ(Sheets(), 0);
}

// The cost check against the product's own price warns even on a run without prompts, and refuses it.
TEST_F(ManufactureTest, CostAboveTheProductsOwnRetailIsWarnedAboutAndRefusedWithoutPrompts) {
  // The last argument is the VAT flag, not the BOM flag. The product's BOM flag stays "no", so the
  // price checks apply.
  Product(1, "Cake", 10, "1.0000", "10.0000", "yes");
  Product(2, "Flour", 100);
  Run("MAN10001", 1, {{2, 2}});
  Commit();
  ScopedDialogs dialogs;
  dialogs->ExpectMessage("Cake cost price is more than the retail price 10.00");
  RRunArgs a;
  a.retail = 1000;  // the screen's retail passes the first check
  a.q = 2;
  // 24 is above the product's own price of 10 even when shared over the 2 pieces (12), but far
  // below the 1000 from the screen.
  a.unitCost = 24;
  a.updateCost = true;
  EXPECT_FALSE(Produce(a));
  EXPECT_EQ(Sheets(), 0);
  EXPECT_EQ(Status(), "pending");
  // The refusal comes before the cost is written, although the run asked for it to be updated.
  EXPECT_EQ(Cost(1), M("1"));
  EXPECT_DOUBLE_EQ(Qty(2), 100);
}

// A unique run makes one numbered product per piece beside the made product itself.
TEST_F(ManufactureTest, UniqueRunMakesANumberedProductPerPiece) {
  struct Case {
    const char* name;
    double q;
    bool prompt;
    int codeAnswer;          // 0: the code question is not asked
    const char* lastCode;    // the highest "Stock C" code in the store
    QStringList madeNames;   // the products created, in order
    bool codes;              // each new product has its number as "Stock C"
  };
  // The made product counts as one piece, so 3 pieces add two products, 2.7 add one and 1 adds
  // none. With 499 as the highest code, the question offers 500 and the new products carry 501 and
  // 502. Declined or unasked, the numbers start at 1 and no code is stored.
  const Case cases[] = {
      {"code 500 accepted", 3, true, platform::mrYes, "499", {"Ring 501", "Ring 502"}, true},
      {"code declined", 3, true, platform::mrNo, "499", {"Ring 1", "Ring 2"}, false},
      {"without prompts codes are never used", 3, false, 0, "499", {"Ring 1", "Ring 2"}, false},
      {"2.7 pieces make one more product", 2.7, false, 0, "499", {"Ring 1"}, false},
      {"one piece is the made product alone", 1, false, 0, "499", {}, false},
      {"a code past 32 bits goes on counting", 3, true, platform::mrYes, "99999999999",
       {"Ring 100000000001", "Ring 100000000002"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"TRACKQTYUPDATE", "STOCKTAKES", "MANUFACTURE_BOM", "MANUFACTURE", "RELATEDSUPPP",
                              "BARCODE", "PRODUCT"})
      ExecSql(Sql(), QString("delete from %1").arg(table));
    // The "yes" is the VAT flag, which the new products must take over.
    Product(1, "Ring", 4, "1.0000", "900.0000", "yes");
    Product(2, "Silver", 50);
    Product(3, "Other", 0);
    // The highest code belongs to an unrelated product, so the search for it has to cover the
    // whole store and not just the ring.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 3, 'Stock C', ?)",
            {c.lastCode});
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 31)");
    // A second supplier, to show that a new product gets only the first one's link.
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 32)");
    Run("MAN10001", 1, {{2, 6}});
    Commit();
    ScopedDialogs dialogs;
    // Written in the shortest form, as "3" or "2.7", to match the texts of the dialogs.
    const QString q = QString::number(c.q, 'g', 15);
    if (c.prompt) {
      dialogs->ExpectMessage("total count of unique items is equal to " + q);
      if (c.codeAnswer)
        dialogs->ExpectMessage("The following item code will be used and incremented " +
                                   QString::number(QString(c.lastCode).toLongLong() + 1),
                               c.codeAnswer);
      // The question about producing comes last, after the count and, where it is asked, the code.
      dialogs->ExpectMessage("Would you like to produce " + q + " Ring?", platform::mrYes);
    }
    RRunArgs a;
    a.name = "Ring";
    a.retail = 900;
    a.q = c.q;
    a.yield = true;
    a.unique = true;
    a.unitCost = 30;
    a.updateCost = true;
    a.prompt = c.prompt;
    ASSERT_TRUE(Produce(a));
    // The other pieces are products of their own, so the ring itself goes from 4 to 5 and not to
    // 7.
    EXPECT_DOUBLE_EQ(Qty(1), 5);   // one more, whatever Q is
    EXPECT_DOUBLE_EQ(Qty(2), 44);  // the batch's line once
    // The store starts with products 1 to 3, and the fixture has moved the key generator up to 3,
    // so higher ids are the ones this run made.
    const auto made = Rows("select PRODUCTID, PRODUCTNAME, QUANTITY, cast(COSTPRICE as decimal(15,4)), CATEGORIE, "
                           "VATINC, INVDESCRIPTION, cast(RETAILPRICE as decimal(15,4)), GUID from PRODUCT where "
                           "PRODUCTID > 3 order by PRODUCTID");
    // Stops the test here on a wrong count, as the loop reads the expected names by the same
    // index.
    ASSERT_EQ(made.size(), c.madeNames.size());
    for (int i = 0; i < made.size(); ++i) {
      const int id = made[i][0].toInt();
      EXPECT_EQ(made[i][1].toString(), c.madeNames[i]);
      EXPECT_DOUBLE_EQ(made[i][2].toDouble(), 1);
      // The batch cost is divided by Q as given: 30 / 3 = 10, and 30 / 2.7 for the broken
      // quantity, not 30 / 2 for the pieces made.
      EXPECT_EQ(Currency::FromVariant(made[i][3]), Currency::FromDouble(30 / c.q));
      EXPECT_EQ(made[i][4].toString(), "BAKERY");
      EXPECT_EQ(made[i][5].toString(), "yes");
      EXPECT_EQ(made[i][6].toString(), "Ring (desc)");
      EXPECT_EQ(Currency::FromVariant(made[i][7]), M("900"));
      EXPECT_TRUE(made[i][8].toString().startsWith('{'));
      EXPECT_EQ(Rows("select SUPPLIERID from RELATEDSUPPP where PRODUCTID = ?", {id}),
                (QList<QVariantList>{{31}}));
      const auto codes = Rows("select BARCODE, TYPE from BARCODE where PRODUCTID = ?", {id});
      if (c.codes)
        EXPECT_EQ(codes, (QList<QVariantList>{{c.madeNames[i].mid(5), "Stock C"}}));
      else
        EXPECT_TRUE(codes.isEmpty());
    }
    // +1 for the made product and each new one, then the component.
    const auto lines = Lines("QTYVAR", "PRODUCTID <> 2");
    EXPECT_EQ(lines.size(), made.size() + 1);
    for (const auto& l : lines) EXPECT_DOUBLE_EQ(l[0].toDouble(), 1);
  }
}

// A failure on one new product is told to the user and undone by itself, unlike a failed
// component, which undoes the whole run.
TEST_F(ManufactureTest, APieceThatCannotBeMadeIsUndoneAloneAndTheRunGoesOn) {
  Product(1, "Ring", 4, "1.0000", "900.0000");
  Product(2, "Silver", 50);
  Run("MAN10001", 1, {{2, 6}});
  Commit();
  Ddl("create exception E_TEST_FAIL 'no second ring'");
  // Only the insert of "Ring 2" fails, so there is a piece before it and one after it to compare.
  Ddl("create trigger TEST_FAIL_RING for PRODUCT before insert as begin if (new.PRODUCTNAME = 'Ring 2') then "
      "exception E_TEST_FAIL; end");
  ScopedDialogs dialogs;
  // This test stores no "Stock C" code, and no question about codes is expected between these two
  // messages.
  dialogs->ExpectMessage("total count of unique items is equal to 4");
  dialogs->ExpectMessage("Would you like to produce 4 Ring?", platform::mrYes);
  dialogs->ExpectMessage("Unable to create product name Ring 2");
  RRunArgs a;
  a.name = "Ring";
  a.q = 4;
  a.yield = a.unique = true;
  a.prompt = true;
  ASSERT_TRUE(Produce(a));
  // The number 2 is skipped and not given to the next piece, and no fourth product is made in its
  // place.
  EXPECT_EQ(Rows("select PRODUCTNAME from PRODUCT where PRODUCTID > 2 order by PRODUCTID"),
            (QList<QVariantList>{{"Ring 1"}, {"Ring 3"}}));
  // One supplier row for each ring that was made; "Ring 2" leaves none behind.
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP"), 2);
  // The ring itself, "Ring 1" and "Ring 3" are booked in; the failed piece has no line on the
  // sheet.
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE where QTYVAR = 1"), 3);
  // The batch's 6 silver are taken in full, although one piece is missing.
  EXPECT_DOUBLE_EQ(Qty(2), 44);
  EXPECT_EQ(Status(), "produced");
}

TEST_F(ManufactureTest, FailureAtTheThirdComponentLeavesTheStoreAsItWas) {
  Product(1, "Cake", 10);
  for (int id : {2, 3, 4, 5}) Product(id, QString("Part %1").arg(id), 100);
  Run("MAN10001", 1, {{2, 1}, {3, 1}, {4, 1}, {5, 1}});
  Commit();
  // Product 4 is the third of the four components, so parts 2 and 3 come before it in the run and
  // there are bookings to undo.
  FailUpdatesOf(4);
  ScopedDialogs dialogs;
  dialogs->ExpectMessage("injected failure");
  RRunArgs a;
  a.q = 2;
  EXPECT_FALSE(Produce(a));
  EXPECT_EQ(Sheets(), 0);
  EXPECT_EQ(Status(), "pending");
  // The cake is still at 10, and the parts before the failure are at 100 like those after it.
  EXPECT_EQ(Rows("select QUANTITY from PRODUCT order by PRODUCTID"),
            (QList<QVariantList>{{10.0}, {100.0}, {100.0}, {100.0}, {100.0}}));
  EXPECT_EQ(Count("select count(*) from TRACKQTYUPDATE"), 0);
}

// Linking purchase orders to runs and removing the links, each number asked for in turn.
TEST_F(ManufactureTest, PurchaseOrderLinks) {
  ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUT_TYPE) values (1, 'PO-77a', 'purchase order')");
  // This number is 24 characters long; a link holds at most 15, as the message expected for it
  // says.
  ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, REFERENCE, BOOKOUT_TYPE) values (2, 'SUPPLIER-ORDER-2026-0042', "
                 "'purchase order')");
  Run("MAN10001", 1, {});
  // Exactly 15 characters long, so that a longer number cut to 15 would wrongly match it.
  Run("MAN-2026-000001", 1, {});
  Commit();
  const auto links = [&] {
    return Rows("select POL_PO_REF, POL_LINK_REF, POL_TYPE, POL_USERID from PO_LINK order by POL_ID");
  };
  struct Step {
    const char* name;
    bool add;
    // Without a value the input is cancelled, or, when the purchase order is refused first, never
    // asked for.
    std::optional<QString> po, man;
    QString message;  // shown, when any
    QList<QVariantList> after;
  };
  // The link keeps both numbers as they were typed, not in the spelling of the stored order and
  // run.
  const QVariantList typed{"po-77A", "man10001", "MAN", backoffice::kHolder};
  // The steps build on each other: the first makes the link, the next six must leave exactly that
  // one, and the last removes it. A step moved or left out changes what the following ones find.
  const Step steps[] = {
      {"a purchase order in other letter case is found and stored as typed", true, "po-77A", "man10001", "",
       {typed}},
      {"linking twice leaves one link", true, "PO-77A", "MAN10001", "", {typed}},
      {"an unknown purchase order", true, "PO-78", std::nullopt, "Purchase order number: PO-78 was not found",
       {typed}},
      {"an unknown run", true, "PO-77a", "MAN2", "Manufacture number: MAN2 was not found", {typed}},
      {"a reference longer than any run is not the run it starts with", true, "PO-77a", "MAN-2026-0000012",
       "Manufacture number: MAN-2026-0000012 was not found", {typed}},
      {"a purchase order too long to keep whole", true, "SUPPLIER-ORDER-2026-0042", std::nullopt,
       "Purchase order number: SUPPLIER-ORDER-2026-0042 is longer than 15 characters", {typed}},
      {"cancelled at the run", false, "PO-77a", std::nullopt, "", {typed}},
      {"removed in any case", false, "Po-77a", "Man10001", "", {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter Purchase Order Number", s.po);
    // A refused purchase order ends the dialogue at once, so the run's number is expected only
    // when the message is not about the order.
    if (s.message.startsWith("Purchase")) {
      dialogs->ExpectMessage(s.message);
    } else {
      dialogs->ExpectInput("Enter Manufacture Number", s.man);
      if (!s.message.isEmpty()) dialogs->ExpectMessage(s.message);
    }
    // MAN10001 is passed whatever the step types, so the refusal of "MAN2" shows that the typed
    // number decides and not the one passed in.
    if (s.add)
      Form->Add_PO_Link("", "MAN10001");
    else
      Form->Del_PO_Link("", "MAN10001");
    // Compares the whole table after each step, so a refused or cancelled step that still wrote or
    // removed a link is caught at once.
    EXPECT_EQ(links(), s.after);
  }
}

}  // namespace
