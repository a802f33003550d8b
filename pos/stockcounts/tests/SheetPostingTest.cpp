// Posting stock sheets on a real store: what each kind does to the product, its locations and its line,
// the time-lapse count, a correction standing in for the count it corrects, transfers with new costs,
// every check before the first write, a failure part-way, and the grouped movement and item-count tag.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include "pos/stockcounts/SheetPosting.h"
#include "pos/stockcounts/tests/PostingFixture.h"

namespace {

using namespace sheettest;
using stocktest::M;

// Both times serve as fixed points for sales: those dated kAfter count as movement since a sheet
// was made, and one dated a day before kMade falls outside the window that starts there.
const QDateTime kMade(QDate(2026, 3, 1), QTime(9, 0));
const QDateTime kAfter(QDate(2026, 3, 10), QTime(12, 0));

// Lets a single test run many cases on one store by clearing it in between, and reads a posted
// line back as plain numbers.
class SheetPostingTest : public PostingTest {
protected:
  // A clean slate for the next case: no sheets, lines, sales or locations, Cola at `qty`.
  void Reset(double qty) {
    // PRODUCT rows are kept, so Bread and Apple carry their quantities from one case to the next;
    // only Cola is put back.
    for (const char* sql : {"delete from TRACKQTYUPDATE", "delete from STOCKTAKES", "delete from SOLDLINKSTEMP",
                            "delete from PRODUCTSSOLDTEMP", "delete from OPENTABLETEMP", "delete from LOCATION"})
      ExecSql(Sql(), sql);
    // QUANTITYTOTAL goes back to 0 so that an expected 0 afterwards proves posting left it alone.
    // A 7 left over from an earlier count would otherwise pass for a written value, or hide a
    // missing write.
    ExecSql(Sql(), "update PRODUCT set QUANTITY = ?, QUANTITYTOTAL = 0 where PRODUCTID = 1", {qty});
  }
  // Gives the line's six numbers in the order the cases list them, or an empty list when the line
  // is gone, so callers must check the size before indexing. The costs are cast to double so that
  // they compare with plain literals.
  QVariantList LineOf(int line) {
    const auto rows = Rows(
        "select QTY, QTYT, QTYOLD, QTYVAR, cast(COSTNEG as double precision), cast(COSTPOS as double precision) "
        "from TRACKQTYUPDATE where TRACKQTYID = ?",
        {line});
    return rows.isEmpty() ? QVariantList() : rows.first();
  }
};

TEST_F(SheetPostingTest, EachKindChangesTheProductItsLocationsAndItsLineAsItShould) {
  using Places = QList<std::pair<QString, double>>;
  // One line for Cola, posted from a known state. The cases fill the fields by position, and the
  // two with defaults stand in the middle, so each case has to write out sold and otherSale before
  // it can give its results.
  struct Case {
    const char* what;
    QString type, from, to;
    double product;  // Cola before
    Places places;   // Cola's locations before
    double old, counted;
    int sold = 0;             // Colas sold after the sheet was made (the product already holds the sale)
    bool otherSale = false;   // bread sold after it: the time-lapse option on
    double productAfter, totalAfter;
    Places placesAfter;
    // QTYOLD is the stock the line is measured against and QTYVAR the signed change. A loss is
    // valued in COSTNEG and a gain in COSTPOS, at Cola's cost of 2.50: a variance of -3 gives -7.5
    // and 0, one of 2 gives 0 and 5.
    QList<double> line;  // QTY, QTYT, QTYOLD, QTYVAR, COSTNEG, COSTPOS afterwards
  };
  // With a sale, a count is measured against what should be left: 8 at stock take less 2 sold is
  // 6, so a count of 5 is a variance of -1. That variance is added to what the product holds now:
  // 6 becomes 5, but 7 becomes 6 while QTYT still says 5. A write-off takes its amount from the
  // current stock instead. At a location other than the Main Store, counts and write-offs change
  // only the location, and the line keeps its captured numbers with no costs.
  const QList<Case> cases = {
      {"a count of 7 where 10 were", "qtyStockTake", "MAIN STORE", "", 10, {}, 10, 7, 0, false, 7, 7, {},
       {7, 7, 10, -3, -7.5, 0}},
      {"counted 0 sets 0", "qtyStockTake", "MAIN STORE", "", 10, {}, 10, 0, 0, false, 0, 0, {},
       {0, 0, 10, -10, -25, 0}},
      {"a count of 5 after a sale of 2 from 8 takes the sale into account", "qtyStockTake", "MAIN STORE", "", 6, {},
       8, 5, 2, false, 5, 5, {}, {5, 5, 6, -1, -2.5, 0}},
      {"a count with stock moved since adds its variance to what the product holds now", "qtyStockTake",
       "MAIN STORE", "", 7, {}, 8, 5, 2, false, 6, 5, {}, {6, 5, 6, -1, -2.5, 0}},
      {"a count of more than there was", "qtyStockTake", "MAIN STORE", "", 10, {}, 10, 12, 0, false, 12, 12, {},
       {12, 12, 10, 2, 0, 5}},
      {"a write-off of 2 from 10", "WriteOff", "MAIN STORE", "", 10, {}, 10, 2, 0, false, 8, 2, {},
       {8, 2, 10, -2, -5, 0}},
      {"a write-off of 2 from 10 with stock moved meanwhile takes 2 out all the same", "WriteOff", "MAIN STORE", "",
       10, {}, 10, 2, 0, true, 8, 2, {}, {8, 2, 10, -2, -5, 0}},
      {"damage after a sale of the product itself", "Damage", "MAIN STORE", "", 8, {}, 10, 2, 2, false, 6, 2, {},
       {6, 2, 8, -2, -5, 0}},
      {"a move of 3 from the Main Store to the bar", "stockMoved", "MAIN STORE", "BAR", 10, {{"BAR", 4}}, 10, 3, 0,
       false, 7, 0, {{"BAR", 7}}, {7, 3, 10, -3, -7.5, 0}},
      {"a move of 3 from the bar back into the Main Store", "stockMoved", "BAR", "MAIN STORE", 10, {{"BAR", 4}}, 4, 3,
       0, false, 13, 0, {{"BAR", 1}}, {1, 3, 4, -3, -7.5, 0}},
      {"a move of 3 between two locations leaves the Main Store and the line", "stockMoved", "BAR", "CELLAR", 10,
       {{"BAR", 4}, {"CELLAR", 1}}, 4, 3, 0, false, 10, 0, {{"BAR", 1}, {"CELLAR", 4}}, {7, 0, 4, 3, 0, 0}},
      {"a write-off at the bar takes 2 out of the bar", "WriteOff", "BAR", "", 10, {{"BAR", 4}}, 4, 2, 0, false, 10,
       0, {{"BAR", 2}}, {6, 0, 4, 2, 0, 0}},
      {"a count at the bar sets the bar", "qtyStockTake", "BAR", "", 10, {{"BAR", 4}}, 4, 6, 0, false, 10, 0,
       {{"BAR", 6}}, {6, 0, 4, 2, 0, 0}},
  };
  // One running number supplies the ids of locations, sheets, lines and sales, so no id comes back
  // in a later case.
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(c.product);
    for (const auto& [name, qty] : c.places) Location(++id, 1, name, qty);
    const int sheet = ++id, line = ++id;
    RHeader h{sheet, c.what, c.type};
    h.from = c.from;
    h.to = c.to;
    Header(h);
    // The last argument says how to read the number typed: as a count for a stock take, as an
    // amount to take out or move for the other kinds. At the bar with 4 in stock, a count of 6
    // gives a line of 6 with variance 2, and a write-off of 2 also gives 6 with variance 2.
    Pending(line, sheet, 1, c.old, c.counted, c.type == "qtyStockTake");
    // The sale is only recorded here. Cola's starting quantity in the case must already be lowered
    // by it, or the expected results no longer add up.
    if (c.sold > 0) Sale(++id, 1, c.sold, kAfter);
    // Bread is not on the sheet, so this makes stock move in the meantime without touching the
    // line: the write-off with it expects the same numbers as the one without.
    if (c.otherSale) Sale(++id, 2, 1, kAfter);
    Process(sheet);

    EXPECT_DOUBLE_EQ(Qty(1), c.productAfter);
    EXPECT_DOUBLE_EQ(Scalar("select QUANTITYTOTAL from PRODUCT where PRODUCTID = 1").toDouble(), c.totalAfter);
    // Only the locations named in the case are looked at; a change at another one would go
    // unnoticed here.
    for (const auto& [name, qty] : c.placesAfter) EXPECT_DOUBLE_EQ(At(1, name), qty) << name.toStdString();
    const QVariantList got = LineOf(line);
    // Guards the indexing below. A missing line ends the whole test, later cases included, because
    // a failed ASSERT returns from the test body.
    ASSERT_EQ(got.size(), c.line.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i].toDouble(), c.line[i]) << "column " << i;
    EXPECT_EQ(Status(sheet), "Complete");
    EXPECT_TRUE(Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toBool());
    // The user is stamped on lines whose quantities posting leaves alone too, such as the move
    // between two locations.
    EXPECT_EQ(Scalar("select USERID from TRACKQTYUPDATE where TRACKQTYID = ?", {line}).toInt(), backoffice::kHolder);
  }
}

TEST_F(SheetPostingTest, ACorrectionStandsInThePlaceOfTheCountItCorrects) {
  // The count it corrects was posted on the 2nd at a quarter to six with 10 Colas at stock take.
  const QDateTime counted(QDate(2026, 3, 2), QTime(17, 45));
  // The corrected count stays in the store as a sheet of its own, marked Replaced; the correction
  // refers to it by its id, 5.
  Header({5, "Adjusted Monday count", "qtyStockTake", "Replaced"});
  RHeader h{6, "Monday count", "adjStockTake"};
  Header(h);
  // These three columns are what the correction takes over when it posts: the time the first count
  // was processed, its id and its type.
  ExecSql(Sql(), "update STOCKTAKES set ST_ADJ_PROCESSED = ?, ST_ADJ_STID = 5, ST_ADJ_TYPE = 'qtyStockTake' "
                 "where STOCKTAKEID = 6",
          {counted});
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 9 where PRODUCTID = 1");  // one sold since the count
  Pending(60, 6, 1, 10, 8, true);
  Sale(61, 2, 1, kAfter);  // stock moved meanwhile: a correction ignores it
  Process(6);

  // Measured against the count's 10: 2 fewer, added to what the product holds now.
  EXPECT_DOUBLE_EQ(Qty(1), 7);
  // The line keeps the count of 8 although the product ends at 7, because 9 - 2 is added to the
  // present stock and not set to the count. Measuring against the present 9 would have given a
  // variance of -1 and a cost of -2.5.
  EXPECT_EQ(LineOf(60), (QVariantList{8.0, 8.0, 10.0, -2.0, -5.0, 0.0}));
  const auto header = Rows("select STOCKTAKE_TYPE, PROCESS_STATUS, PROCESS_TIMESTAMP from STOCKTAKES where "
                           "STOCKTAKEID = 6");
  ASSERT_EQ(header.size(), 1);
  // The sheet leaves adjStockTake behind and ends as the type stored in ST_ADJ_TYPE, with the
  // first count's processing time in place of the time of this posting.
  EXPECT_EQ(header[0][0].toString(), "qtyStockTake");
  EXPECT_EQ(header[0][1].toString(), "Complete");
  EXPECT_EQ(header[0][2].toDateTime(), counted);
}

// A received branch transfer: its document sent by the north branch with the costs it sent them at.
class BranchPostingTest : public SheetPostingTest {
protected:
  // Client 7 carries the same warehouse id as the store itself and so stands for this store;
  // client 8 is the sending branch. The FROM_WH and TO_WH of a transfer document are written in
  // these warehouse ids, which is how the tests address a document to this store or past it.
  void SetUp() override {
    SheetPostingTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-HERE', COMPANY = 'Corner Shop'");
    Client(7, "{SELF}", "Corner Shop", "WH-HERE");
    Client(8, "{NORTH}", "North branch", "WH-NORTH");
    Commit();
  }
  void Client(int id, const QString& guid, const QString& company, const QVariant& warehouse) {
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, GUID, COMPANY, WH_GUID) values (?, ?, ?, ?)",
            {id, guid, company, warehouse});
  }
  // A transfer sheet with its document and one line per (product, quantity, unit cost).
  void Received(int sheet, const QString& from, const QString& to,
                const QList<std::tuple<int, double, const char*>>& lines) {
    Header({sheet, QString("Transfer %1").arg(sheet), "stockTransfer"});
    // The document hangs on the sheet through STOCKTAKEID and shares its number. Its description
    // starts with an item count of 2 whatever the number of lines, so a sheet with one line shows
    // whether posting renews the tag.
    ExecSql(Sql(),
            "insert into BOOKOUT (BOOKOUTID, STOCKTAKEID, GUID, REFERENCE, SUPPLIER, BOOKOUT_TYPE, ORIGIN, STATUS, "
            "FROM_WH, TO_WH, REFERENCE_OTHER) values (?, ?, ?, ?, 'North branch', 'vosk transfer', 'vosk transfer', "
            "'pending', ?, ?, 'Stock for the weekend |2:Item Count|')",
            {sheet, sheet, QString("{DOC-%1}").arg(sheet), QString("TR-%1").arg(sheet), from, to});
    // The document item and the sheet line share one id, counted from ten times the sheet number:
    // sheet 20 gets 201, 202 and so on. More than ten lines would run into the ids of sheet 21.
    int n = sheet * 10;
    for (const auto& [product, qty, cost] : lines) {
      // The UNIQUE_JOB value marks the sender's own items, so a test can tell them from those
      // posting writes.
      ExecSql(Sql(),
              "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, MOVED, UNIQUE_JOB) values "
              "(?, ?, ?, ?, ?, 'out', '{THEIRS}')",
              {++n, sheet, product, qty, cost});
      // Received: captured in "Move In".
      Line({n, sheet, product, 0, qty, qty});
    }
  }
};

TEST_F(BranchPostingTest, TwoTransfersWithNewCostsOnOneDayShareOnePriceUpdateSheet) {
  // Cola comes in at a new cost of 3 in place of 2.50, Bread at 0. Apple follows on a second sheet
  // at 1.25 in place of 1, so both postings have a price to update.
  Received(20, "WH-NORTH", "WH-HERE", {{1, 4, "3.0000"}, {2, 1, "0"}});
  Received(21, "WH-NORTH", "WH-HERE", {{3, 6, "1.2500"}});
  Commit();
  for (int sheet : {20, 21}) {
    SCOPED_TRACE(sheet);
    TfrmStockTake& s = Open(sheet);
    // A received transfer shows the receiving side, which is this store's own client, so nothing
    // has to be chosen before posting.
    EXPECT_EQ(s.cbReceivingBranch->currentData().toInt(), 7) << "the sheet's own link is chosen";
    // The answers have to be lined up before the button is pressed, since the dialogs come up
    // while the press is still running.
    Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
    ExpectPostedSheetShown();
    Press(s);
    EXPECT_EQ(Status(sheet), "Complete");
  }
  // Stock came in once; costs follow the document, a cost of 0 leaves the product's.
  EXPECT_DOUBLE_EQ(Qty(1), 9);
  EXPECT_DOUBLE_EQ(Qty(2), 11);
  EXPECT_DOUBLE_EQ(Qty(3), 36);
  EXPECT_EQ(Cost(1), M("3"));
  EXPECT_EQ(Cost(2), M("4"));
  EXPECT_EQ(Cost(3), M("1.25"));
  // The price update sheet is looked up by its name, which holds the day. Finding one sheet after
  // two postings shows that the second added its line to the sheet the first had made.
  const auto sheets = Rows("select STOCKTAKEID, STOCKTAKE_TYPE, PROCESS_STATUS, MOVED_FROM from STOCKTAKES where "
                           "STOCKTAKE = 'Price updates 20/03/2026'");
  ASSERT_EQ(sheets.size(), 1);
  EXPECT_EQ(sheets[0][1].toString(), "priceUpdate");
  EXPECT_EQ(sheets[0][2].toString(), "Complete");
  // Bread has no line here because its cost did not change. Cola comes before Apple since its
  // sheet was posted first.
  EXPECT_EQ(Rows("select PRODUCTID, cast(PRODCOSTOLD as double precision), cast(PRODCOSTNEW as double precision), "
                 "PRICEUPDATE, RETAILTYPE from TRACKQTYUPDATE where STOCKTAKEID = ? order by TRACKQTYID",
                 {sheets[0][0]}),
            (QList<QVariantList>{{1, 2.5, 3.0, true, "RetailPrice"}, {3, 1.0, 1.25, true, "RetailPrice"}}));
  // Each document now holds this store's lines, is processed, and carries the item count.
  EXPECT_EQ(Rows("select B.BOOKOUTID, B.STATUS, B.REFERENCE_OTHER, count(I.BOOKOUTITEM), sum(I.QTY) from BOOKOUT B "
                 "join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID group by 1, 2, 3 order by 1"),
            (QList<QVariantList>{{20, "processed", "Stock for the weekend |2:Item Count|", 2, 5.0},
                                 {21, "processed", "Stock for the weekend |1:Item Count|", 1, 6.0}}));
  // The sender's items must be replaced, not joined by this store's: document 20 would otherwise
  // hold four items adding up to 10 in place of two adding up to 5.
  EXPECT_EQ(Count("select count(*) from BOOKOUTITEM where UNIQUE_JOB = '{THEIRS}'"), 0);
}

TEST_F(BranchPostingTest, ATransferSentFromALocationLeavesThatLocation) {
  Location(1, 1, "BAR", 6);
  RHeader h{30, "To the north", "stockTransfer"};
  h.from = "BAR";
  Header(h);
  // The sign gives the direction: a negative quantity leaves this store, a positive one, as in a
  // received transfer, comes in.
  Line({300, 30, 1, 6, -4.0, -4.0});  // "Move Out" 4
  Commit();
  TfrmStockTake& s = Open(30);
  // No document came with this sheet, so the receiving branch has to be picked by hand before
  // posting.
  s.cbReceivingBranch->setCurrentIndex(s.cbReceivingBranch->findData(8));
  Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
  ExpectPostedSheetShown();
  Press(s);
  EXPECT_DOUBLE_EQ(At(1, "BAR"), 2);
  EXPECT_DOUBLE_EQ(Qty(1), 5) << "the Main Store keeps its own";
  // Posting makes the document itself, from this store to the chosen branch. The line's -4 turns
  // into a quantity of 4 marked "out", so the document carries no negative numbers.
  EXPECT_EQ(Rows("select B.BOOKOUT_TYPE, B.STATUS, B.FROM_WH, B.TO_WH, B.CLIENTID, I.QTY, I.MOVED, B.REFERENCE_OTHER "
                 "from BOOKOUT B join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID where B.STOCKTAKEID = 30"),
            (QList<QVariantList>{{"branch transfer", "processed", "WH-HERE", "WH-NORTH", 8, 4.0, "out",
                                  " |1:Item Count|"}}));
}

// The cases share one store, and each sheet is built to get past the earlier checks and stop at
// its own. The template and the outgoing transfer have a line for that reason: without it they
// would end at "There is no data to process".
TEST_F(BranchPostingTest, EveryCheckSaysWhyAndWritesNothing) {
  Header({40, "Monday count"});
  Pending(400, 40, 1, 5, 3, true);
  Header({41, "Done already", "qtyStockTake", "Complete"});
  Pending(410, 41, 1, 5, 3, true);
  Header({42, "Empty count"});
  RHeader t{43, "Shelf template"};
  t.isTemplate = true;
  Header(t);
  Pending(430, 43, 1, 5, 3, true);
  Header({44, "To the north", "stockTransfer"});
  Line({440, 44, 1, 5, -2.0, -2.0});
  // Received from the north, addressed here.
  Received(45, "WH-NORTH", "WH-HERE", {{1, 2, "2.5"}});
  // Addressed to some other store, and from a store this one is not linked to.
  Received(46, "WH-NORTH", "WH-ELSEWHERE", {{1, 2, "2.5"}});
  // No client carries this warehouse id, so the sender is unknown although the document is
  // addressed to this store.
  Received(47, "WH-STRANGER", "WH-HERE", {{1, 2, "2.5"}});
  Client(9, "", "Unnamed branch", "WH-EAST");
  Client(10, "{WEST}", "West shop", "");
  Commit();
  // Taken once for all cases. A case that did write something would make the ones after it fail as
  // well, so the first failure is the one to look at.
  const QStringList before = Everything();

  using Script = std::function<void(testsupport::ScriptedDialogs&)>;
  const auto confirm = [](testsupport::ScriptedDialogs& d) {
    d.ExpectMessage("ALL quantities will be update", platform::mrYes);
  };
  // Builds the script for the checks made only after the user has said Yes: the confirmation, then
  // the refusal. The message and the confirming step are captured by value because the script runs
  // long after this call has returned.
  const auto then = [confirm](const QString& message) {
    return Script([confirm, message](testsupport::ScriptedDialogs& d) {
      confirm(d);
      d.ExpectMessage(message);
    });
  };
  const struct {
    const char* what;
    int sheet;
    QString status;
    // -1 clears the box: Qt's findData gives -1 when no entry matches, and setting that index
    // leaves nothing selected.
    int branch;  // chosen in the branch box (0: as the sheet shows it)
    int user;
    Script dialogs;
  } cases[] = {
      {"no sheet chosen", -1, "Pending", 0, backoffice::kHolder,
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("Please select a stock sheet name to process"); }},
      {"a sheet posted already", 41, "Complete", 0, backoffice::kHolder, {}},
      {"no lines", 42, "Pending", 0, backoffice::kHolder,
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("There is no data to process"); }},
      {"a user without the right gives up at the code", 40, "Pending", 0, backoffice::kNobody,
       [](testsupport::ScriptedDialogs& d) { d.ExpectInput("may authorise", std::nullopt); }},
      {"No to the confirmation", 40, "Pending", 0, backoffice::kHolder,
       [](testsupport::ScriptedDialogs& d) { d.ExpectMessage("ALL quantities will be update", platform::mrNo); }},
      {"a template", 43, "Pending", 0, backoffice::kHolder, then("A template can not be processed")},
      {"a transfer without a branch", 44, "Pending", -1, backoffice::kHolder,
       then("Please set receiving branch - Branch Transfer")},
      {"a transfer to this store itself", 44, "Pending", 7, backoffice::kHolder,
       then("Receiving branch can not be same as From branch")},
      {"a client not set", 44, "Pending", 9, backoffice::kHolder, then("Client is not set")},
      {"a received transfer taken in under another branch", 45, "Pending", 8, backoffice::kHolder,
       then("Receiving branch is not correct")},
      {"a document addressed to another store", 46, "Pending", 8, backoffice::kHolder,
       then("It seems this transfer is not meant for this branch. Check your setup for receiving branch")},
      {"a document from a store that is no linked branch", 47, "Pending", 7, backoffice::kHolder,
       then("It seems this transfer is not meant for this branch. Check your setup for receiving branch")},
      {"a client not linked, and the link made now", 44, "Pending", 10, backoffice::kHolder,
       [confirm](testsupport::ScriptedDialogs& d) {
         // Agreeing to make the link opens the client form. It is cancelled here, and the sheet
         // must stay unposted with nothing written.
         confirm(d);
         d.ExpectMessage("Would you like to create a link now?", platform::mrYes);
         d.ExpectModal("clients::TAddClientF", [](platform::Form&) { return platform::mrCancel; });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old screen goes first, so that neither its open sheet nor its chosen branch reaches the
    // next case. With a sheet of -1 nothing is opened at all.
    Screen.reset();
    TfrmStockTake& s = MakeScreen();
    if (c.sheet > 0) Open(c.sheet, c.status);
    if (c.branch != 0) {
      // A client without a branch link is not listed; chosen all the same, as a stale list would hold it.
      if (c.branch > 0 && s.cbReceivingBranch->findData(c.branch) < 0) s.cbReceivingBranch->addItem("", c.branch);
      // This has to follow Open, which shows the sheet's own branch.
      s.cbReceivingBranch->setCurrentIndex(s.cbReceivingBranch->findData(c.branch));
    }
    // The user changes only after the sheet is open, so the right is tested at the button. The
    // holder is put back below before the next case.
    Form->The_UserID = c.user;
    {
      // The block gives each case its own script of dialogs, gone again before the stores are
      // compared.
      testsupport::ScopedDialogs dialogs;
      if (c.dialogs) c.dialogs(*dialogs);
      // Qt's click() does nothing on a disabled button, so the sheet posted already passes whether
      // its button is off or posting returns without a word.
      s.AdvGlowButton10->click();
    }
    Form->The_UserID = backoffice::kHolder;
    EXPECT_EQ(Everything(), before);
  }
}

TEST_F(SheetPostingTest, AFailureAtTheThirdOfFiveLinesLeavesEverythingAsItWasAndTheSheetPending) {
  for (int p = 4; p <= 5; ++p) Add({p, QString("Product %1").arg(p), 10, "1.0000", "2.0000"});
  RHeader h{50, "To the bar", "stockMoved"};
  h.to = "BAR";
  Header(h);
  // Each product moves 2 from the Main Store to a bar that holds 1, so a line that was written and
  // not undone would show up in two places.
  for (int p = 1; p <= 5; ++p) {
    Location(p, p, "BAR", 1);
    Pending(500 + p, 50, p, Qty(p), 2, false);
  }
  // Committed before the trigger is created, since the trigger's body refers to it by name.
  ExecSql(Sql(), "create exception E_SHELF_JAMMED 'the shelf is jammed'");
  Commit();
  // The trigger fires only when Apple's quantity really changes. The other products pass, so there
  // is work of earlier lines to undo when the third one fails.
  ExecSql(Sql(), "create trigger T_JAM_THIRD for PRODUCT before update as begin "
                 "if (new.PRODUCTID = 3 and new.QUANTITY is distinct from old.QUANTITY) then exception E_SHELF_JAMMED; end");
  Commit();
  const QStringList before = Everything();

  TfrmStockTake& s = Open(50);
  Dialogs->ExpectMessage("ALL quantities will be update", platform::mrYes);
  Dialogs->ExpectMessage("The stock sheet was not processed; no stock was changed.");
  Press(s);
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(Status(50), "Pending");
  // After the failure the screen has to be ready for another try: a busy flag left set or a
  // disabled button would block the second posting.
  EXPECT_FALSE(s.gBusyWithProcess);
  EXPECT_TRUE(s.AdvGlowButton10->isEnabled());

  // Mended, the same sheet posts whole.
  ExecSql(Sql(), "drop trigger T_JAM_THIRD");
  // The trigger is gone only once the drop is committed; posting before that could still run into
  // it.
  Commit();
  Process(50);
  // 1 + 2 at the bar for each product, and 30 - 2 for Apple in the Main Store. Leftovers of the
  // failed try would make these 5 and 26.
  for (int p = 1; p <= 5; ++p) EXPECT_DOUBLE_EQ(At(p, "BAR"), 3) << p;
  EXPECT_DOUBLE_EQ(Qty(3), 28);
  EXPECT_EQ(Status(50), "Complete");
}

TEST_F(SheetPostingTest, TheMovementSinceASheetWasMadeIsReadForEveryProductAtOnce) {
  Sale(70, 1, 2, kAfter);
  Sale(71, 1, 1.5, kAfter.addDays(1));
  Sale(72, 2, 3, kAfter);
  Sale(73, 3, 1, kMade.addDays(-1));  // before the sheet
  // Marking both the sale and its line as credit turns the sale round: Bread's 3 come back into
  // stock and count as +3.
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'credit' where OPENTABLEID = 72");
  ExecSql(Sql(), "update SOLDLINKSTEMP set COMMENT = 'credit' where OPENTABLEID = 72");
  Commit();
  // The result is keyed by the product name in lower case. Sales count as negative and add up per
  // product: 2 and 1.5 Colas give -3.5.
  const QHash<QString, double> moved = stockcounts::MovementSince(Sql(), kMade, platform::Clock::Now());
  EXPECT_DOUBLE_EQ(moved.value("cola"), -3.5);
  EXPECT_DOUBLE_EQ(moved.value("bread"), 3);
  // A product without movement in the window has no entry at all, not a 0, so a reader has to
  // allow for a missing key.
  EXPECT_FALSE(moved.contains("apple"));
}

// An older tag is cut off before the new one is added, so posting again does not pile them up.
// Long text gives way to the tag: 240 characters are cut to 204, which with the 16 characters of "
// |12:Item Count|" makes 220.
TEST(ItemCountTag, ReplacesAnOlderTagAndFitsTheDocument) {
  const struct {
    QString text;
    int count;
    QString tagged;
  } cases[] = {
      {"Stock for the weekend", 3, "Stock for the weekend |3:Item Count|"},
      {"Stock for the weekend |2:Item Count|", 5, "Stock for the weekend |5:Item Count|"},
      {"", 0, " |0:Item Count|"},
      {QString(240, 'x'), 12, QString(204, 'x') + " |12:Item Count|"},
  };
  for (const auto& c : cases) EXPECT_EQ(stockcounts::DescriptionWithItemCount(c.text, c.count), c.tagged);
}

}  // namespace
