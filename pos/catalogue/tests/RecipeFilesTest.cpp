// The recipe file import, the recipe and modifier cost recalculations, the has-links flag, deleting
// recipes and the recipe and modifier exports, on a real store database through the inventory screen;
// the import also through the loopback server.
#include <cmath>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/catalogue/RecipeFiles.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/StockServices.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

const QString kHeader =
    "ProductName,LinkType,UNIT,Category,RETAILPRICE,COSTPRICE,AvgCostMargin,BASEGP,NetProfit,LinkedItemCat,"
    "LinkedItemName,Supplier,LinkedItemCost,ItemUnit,LinkedUnit,QUANTITY,PERKG,recipeCost";

// One record: recipe, kind, ingredient, its unit word, quantity, cost of that quantity; the rest fixed.
QString Rec(const QString& recipe, const QString& kind, const QString& ingredient, const QString& unit,
            const QString& qty, const QString& qtyCost, const QString& ingredientCost = "4",
            const QString& recipeCost = "0", const QString& ingredientCat = "DAIRY") {
  // The parameter recipeCost lands in the seventh column, AvgCostMargin, while qtyCost fills the
  // last one, which the header calls recipeCost. Values are joined without quoting, so a name
  // holding a comma has to be passed with its quotes. PERKG is "no" in each record made here;
  // where a test expects a link with "yes", that came from the unit word, such as "ml" or "kg".
  return QStringList{recipe, kind, "unit", "FOOD", "50", "10", recipeCost, "0", "0", ingredientCat, ingredient,
                     "", ingredientCost, "0", unit, qty, "no", qtyCost}
      .join(',');
}

// One row of MAKE as Links reads it, with the component's name in place of its key. Cost is text
// with four decimals from Money, so it is compared exactly; only the quantity needs a tolerance.
struct RLink {
  QString Ingredient;
  double Quantity;
  QString Cost;
  QString Kind;
  QString PerKg;
  // Quantities are stored single precision.
  bool operator==(const RLink& o) const {
    return Ingredient == o.Ingredient && std::abs(Quantity - o.Quantity) < 1e-6 && Cost == o.Cost && Kind == o.Kind &&
           PerKg == o.PerKg;
  }
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a link in a failed
// comparison, so it has to stay in the namespace of RLink.
void PrintTo(const RLink& l, std::ostream* os) {
  *os << l.Ingredient.toStdString() << " " << l.Quantity << " " << l.Cost.toStdString() << " "
      << l.Kind.toStdString() << " " << l.PerKg.toStdString();
}

// Products and links are written straight to the database with Product and Link, then committed,
// and the code under test runs either through the form made by Screen or by direct calls into
// recipes. Results are read back from the tables and from the files in the Home folder.
class RecipeTest : public backoffice::BackOfficeTest {
protected:
  // The switch to the private server comes before the first SQL, so that the generator setting and
  // the products of the test go to the database the test will use.
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Calling a virtual here works because SetUp runs after construction; from the fixture's
    // constructor the override in RecipeServerTest would not be reached.
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->Per_Vat = 15;
    // The share of VAT inside a price that includes it: 115 x 15 / 115 = 15, which leaves 100 net.
    // The expected margins and the "Cost more than Retail" limits below rest on this rate.
    Form->Vat = 15.0 / 115.0;
    Form->The_UserID = kHolder;
    Form->theApplocation = Home.Folder();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 4), QTime(10, 30)));
    // New products take keys above the fixture's own.
    ExecSql(Sql(), "set generator GEN_PRODUCT_PRODUCTID to 500");
    Commit();
  }
  // The form is destroyed only once its running totals have ended, with up to 20 seconds allowed,
  // and before the base fixture takes down what the form works on. Tests that never call Screen
  // have no form and skip the wait.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  virtual bool ThroughServer() const { return false; }
  // Inserts a product without committing. The flag is whatever the caller passes and is not
  // derived from links, so a test can plant a wrong flag and see it corrected. The GUID is "G" and
  // the id, so ids must differ within a test.
  void Product(int id, const QString& name, const QString& retail = "50", const QString& cost = "5",
               bool linked = false) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG, BASEGP) values (?, ?, ?, ?, "
            "'FOOD', ?, ?, 'yes', 1, 1, 'no', 'no', 'no', 'unit', ?, 30)",
            {id, name, name, "G" + QString::number(id), retail, cost, linked});
  }
  // The cost is stored as given and need not match the component's own cost; tests pass a stale
  // one to show that a recalculation replaces it. PERKG starts as "no", and a test that needs
  // "yes" updates the row afterwards.
  void Link(int pid, int component, double qty, const QString& cost, const QString& kind = "units") {
    ExecSql(Sql(),
            "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE, PERKG) values (-1, ?, ?, "
            "?, ?, ?, 'no')",
            {pid, component, qty, cost, kind});
  }
  // Shows a new inventory form and returns once its totals have settled. Call it after Commit, so
  // that the form loads the test's products. The reference stays valid until TearDown or the next
  // call, which replaces the form.
  TViewPForm& Screen() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // Creates the folders in the name as needed, which "catalog/menu.csv" relies on, and replaces a
  // file of the same name. Lines end in CR LF, the last one too, and the text is UTF-8.
  QString Write(const QString& name, const QStringList& lines) {
    const QString path = Home.Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  // A file that can't be opened gives the single line "<missing>", so a comparison fails with a
  // readable text. Just one line end is dropped at the end; without that the list would close with
  // an empty string and the checks on last() would not see the final log line.
  QStringList ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<missing>"};
    QString text = QString::fromUtf8(f.readAll());
    text.replace("\r\n", "\n");
    if (text.endsWith('\n')) text.chop(1);
    return text.split('\n');
  }
  // Commits the form's work before each read, as Links does. This name hides the base fixture's
  // member Db, which is why tests that need the connection write BackOfficeTest::Db.
  QVariant Db(const QString& sql, const QVariantList& params = {}) {
    Form->CommitWork();
    return Scalar(sql, params);
  }
  // Matches the name exactly as stored, blanks and case included, unlike the import, which finds "
  // CHEESE " for "cheese". Gives -1 when there is no such product.
  int IdOf(const QString& name) {
    const QVariant v = Db("select PRODUCTID from PRODUCT where PRODUCTNAME = ?", {name});
    return v.isNull() ? -1 : v.toInt();
  }
  // The left join keeps a link whose component product is gone; it comes back with an empty
  // Ingredient. Rows are in LINKID order, and the comparisons depend on that order as well as on
  // the content.
  QList<RLink> Links(int pid) {
    Form->CommitWork();
    QList<RLink> out;
    QSqlQuery q = ExecSql(Sql(),
                          "select C.PRODUCTNAME, M.QUANTITY, M.COSTPRICE, M.MAKETYPE, M.PERKG from MAKE M left join "
                          "PRODUCT C on C.PRODUCTID = M.PRODUCTLINK where M.PRODUCTID = ? order by M.LINKID",
                          {pid});
    while (q.next())
      out << RLink{q.value(0).toString(), q.value(1).toDouble(),
                   Money(q.value(2)), q.value(3).toString(), q.value(4).toString()};
    return out;
  }
  static QString Money(const QVariant& v) {
    return QString::number(platform::Currency::FromVariant(v).ToDouble(), 'f', 4);
  }
  QString Cost(int pid) { return Money(Db("select COSTPRICE from PRODUCT where PRODUCTID = ?", {pid})); }
  // A null flag reads as false here, so a test that must tell null from false has to query the
  // column itself.
  bool Flag(int pid) { return Db("select PLINKEDFLAG from PRODUCT where PRODUCTID = ?", {pid}).toBool(); }
  int Products() { return Db("select count(*) from PRODUCT").toInt(); }

  // Members are destroyed in reverse order, so the form goes first, then the server, then the
  // dialog expectations.
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
};

// ---- the import ----

TEST_F(RecipeTest, RefusedAndUnreadableFilesChangeNothing) {
  // The pizza's one link, to Cheese at 5, is the witness: after each refused file it has to be
  // there unchanged.
  Product(1, "Pizza", "50", "5", true);
  Product(2, "Cheese");
  Link(1, 2, 1, "5");
  Commit();
  // An empty file name stands for a path that is never written. In "short.csv" the first record is
  // good and only the second is short, so the case also shows that one bad line keeps the good
  // ones from being imported.
  const struct {
    const char* name;
    QString file;
    QStringList lines;
    QString message;
    QString logLine;  // a line of the log written beside the file; empty: no log
  } cases[] = {
      {"txt is refused", "menu.txt", {kHeader, Rec("Pizza", "units", "Ham", "each", "1", "2")},
       "The file type is not correct", {}},
      {"a folder holding log", "catalog/menu.csv", {kHeader, Rec("Pizza", "units", "Ham", "each", "1", "2")},
       "File name not allowed", {}},
      {"missing file", "", {}, "File was not found", {}},
      {"a short record", "short.csv", {kHeader, Rec("Pizza", "units", "Ham", "each", "1", "2"), "Pizza,units,unit"},
       "The recipe file was not imported, nothing was changed:\nLine 3: 3 fields, 18 are needed", "Line 3: 3 fields, 18 are needed"},
      {"a bad number", "bad.csv", {kHeader, Rec("Pizza", "units", "Ham", "each", "one", "2")},
       "Line 2: QUANTITY \"one\" is not a number", "Line 2: QUANTITY \"one\" is not a number"},
  };
  TViewPForm& f = Screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.file.isEmpty() ? Home.Path("nothere.csv") : Write(c.file, c.lines);
    // The expected text may be a part of the message: the bad number case gives only the line
    // about QUANTITY. It has to be queued before the import, because the dialog opens during the
    // call.
    Dialogs->ExpectMessage(c.message);
    f.Import_Recipe_File(path, true);
    // Ham is in each file that is written, so a missing Ham product and an unchanged link show
    // that no record got through, not even partly.
    EXPECT_EQ(Links(1), (QList<RLink>{{"Cheese", 1, "5.0000", "units", "no"}}));
    EXPECT_EQ(IdOf("Ham"), -1);
    // Files refused for their name, and the file that does not exist, leave no log beside them.
    // Files refused for their content do, and the log names the line and the problem.
    if (c.logLine.isEmpty())
      EXPECT_FALSE(QFile::exists(recipes::RecipeLogPath(path)));
    else
      EXPECT_TRUE(ReadLines(recipes::RecipeLogPath(path)).contains(c.logLine));
    // Prompt off: the same refusal shows nothing (an unexpected dialog would fail the test).
    f.Import_Recipe_File(path, false);
  }
}

// The log's second line is dated to the minute, and an import may cross one: a date of this minute or
// the one before reads "Date: now".
static QStringList Undated(QStringList pLog) {
  // Only the second line is looked at, and only when it equals one of the two dates in full. A
  // list of one line, such as "<missing>", comes back as it was, so a missing log still fails the
  // comparison.
  const QDateTime now = platform::Clock::Now();
  for (const QDateTime& t : {now, now.addSecs(-60)})
    if (pLog.size() > 1 && pLog[1] == "Date: " + QLocale::system().toString(t, QLocale::ShortFormat))
      pLog[1] = "Date: now";
  return pLog;
}

// Pizza starts at cost 0 and unflagged although it has a link. With no record to import, only the
// recalculation can bring the cost to 2 x 3 = 6 and set the flag.
TEST_F(RecipeTest, HeaderOnlyLogsZeroAndStillRecalculates) {
  Product(1, "Pizza", "50", "0", false);
  Product(2, "Cheese", "50", "3");
  Link(1, 2, 2, "3");
  Commit();
  const QString path = Write("menu.csv", {kHeader});
  TViewPForm& f = Screen();
  Dialogs->ExpectMessage("Number of records processed 0\n Number of lines not imported 0");
  f.Import_Recipe_File(path, true);
  WaitTotals();
  EXPECT_EQ(Undated(ReadLines(Home.Path("LogFile_menu.csv"))),
            (QStringList{"Import log file for fileName: menu.csv", "Date: now", "Record count: 0",
                         "Number of records not imported: 0"}));
  EXPECT_EQ(Cost(1), "6.0000");
  EXPECT_TRUE(Flag(1));
}

// Pizza starts with links to Olives and Anchovy, which the file does not mention, so both must be
// gone afterwards. The recipe's name is written three ways in the records and has to resolve to
// product 1 each time.
TEST_F(RecipeTest, ImportReplacesLinksMakesMissingProductsAndLogsEachLine) {
  Product(1, "Pizza", "50", "5", true);
  Product(2, " CHEESE ", "50", "4");
  Product(3, "Olives");
  Product(4, "Anchovy");
  Link(1, 3, 1, "5");
  Link(1, 4, 1, "5");
  Commit();
  const int before = Products();
  // Flour occurs twice, with a cost of 4 in the pizza record and 10 in the bread record. The later
  // record decides, so Flour ends at 10 and both recipes are costed with it.
  const QStringList records = {
      Rec("  pizza ", "CONSISTS", "cheese", "each", "2", "8"),
      Rec("Pizza", "topping", "Flour", "grams", "250", "2.5"),
      Rec("PIZZA", "units", "Tomato Puree", "ml", "250", "5"),
      Rec("Pizza", "units", "\"Salt, fine\"", "kg", "0", "3"),
      Rec("Garlic Bread", "units", "Flour", "kg", "0.1", "1", "10", "12.5"),
  };
  const QString path = Write("menu.csv", QStringList{kHeader} + records);
  TViewPForm& f = Screen();
  Dialogs->ExpectMessage("Number of records processed 5\n Number of lines not imported 0");
  f.Import_Recipe_File(path, true);
  WaitTotals();

  // " CHEESE " and "pizza" found ignoring case and blanks; Flour, Tomato Puree, "Salt, fine", Garlic Bread new.
  EXPECT_EQ(Products(), before + 4);
  // The recalculation at the end gives each link its ingredient's cost.
  EXPECT_EQ(Links(1), (QList<RLink>{{" CHEESE ", 2, "4.0000", "CONSISTS", "no"},
                                    {"Flour", 0.25, "10.0000", "units", "yes"},
                                    {"Tomato Puree", 0.25, "4.0000", "units", "yes"},
                                    {"Salt, fine", 0, "4.0000", "units", "yes"}}));
  // The unit of a new product is the base unit and not the word in the file: "ml" makes a product
  // in L and "grams" one in KG, matching the link quantity of 250 / 1000 = 0.25.
  EXPECT_EQ(Db("select upper(UNIT) from PRODUCT where PRODUCTNAME = 'Tomato Puree'").toString(), "L");
  EXPECT_EQ(Db("select upper(UNIT) from PRODUCT where PRODUCTNAME = 'Flour'").toString(), "KG");
  const int bread = IdOf("Garlic Bread");
  ASSERT_GT(bread, 0);
  EXPECT_EQ(Links(bread), (QList<RLink>{{"Flour", 0.1, "10.0000", "units", "yes"}}));
  // Each ingredient takes its cost from the file; the recipes are costed again from their links.
  EXPECT_EQ(Cost(IdOf("Flour")), "10.0000");
  EXPECT_EQ(Cost(1), "11.5000");  // 2 x 4 + 0.25 x 10 + 0.25 x 4
  EXPECT_EQ(Cost(bread), "1.0000");
  EXPECT_TRUE(Flag(1));
  // The log repeats each record exactly as it stands in the file, with the leading blanks of "
  // pizza " and the quotes around "Salt, fine".
  QStringList log = Undated(ReadLines(Home.Path("LogFile_menu.csv")));
  QStringList expected = {"Import log file for fileName: menu.csv", "Date: now", "Record count: 5"};
  for (const QString& r : records) expected << "Success " + r;
  expected << "Number of records not imported: 0";
  EXPECT_EQ(log, expected);

  // The same file again leaves the same links: the recipe's links are replaced, not added to.
  Dialogs->ExpectMessage("Number of records processed 5");
  // The four products made by the first run are now found by name, so the product count has to
  // stay as it was.
  f.Import_Recipe_File(path, true);
  WaitTotals();
  EXPECT_EQ(Links(1).size(), 4);
  EXPECT_EQ(Products(), before + 4);
}

// The links as the import writes them, before any recalculation.
TEST_F(RecipeTest, LinksTakeTheFileQuantityUnitAndCost) {
  // Pizza is the only product at the start. Each ingredient is made by its record, which lets the
  // test read the unit that the import chose.
  Product(1, "Pizza", "50", "5", true);
  Commit();
  // The link cost is the cost of the quantity divided by the converted quantity: 250 ml is 0.25 L,
  // and 5 / 0.25 = 20. A quantity of 0 can't be divided by and gives cost 0. A word that is no
  // weight or volume, such as "shot", makes a product in UNIT and a link with PERKG "no".
  const struct {
    const char* name;
    QString record;
    RLink link;
    QString newUnit;  // the unit of the ingredient made from the record
  } cases[] = {
      {"CONSISTS as written", Rec("Pizza", "CONSISTS", "Ham", "each", "2", "8"), {"Ham", 2, "4.0000", "CONSISTS", "no"}, "UNIT"},
      {"other kinds are units", Rec("Pizza", "topping", "Ham", "shot", "1", "3"), {"Ham", 1, "3.0000", "units", "no"}, "UNIT"},
      {"ml 250 is 0.25 L", Rec("Pizza", "units", "Puree", "ml", "250", "5"), {"Puree", 0.25, "20.0000", "units", "yes"}, "L"},
      {"grams are kg", Rec("Pizza", "units", "Flour", "Grams", "500", "2"), {"Flour", 0.5, "4.0000", "units", "yes"}, "KG"},
      {"litre", Rec("Pizza", "units", "Milk", "litre", "2", "3"), {"Milk", 2, "1.5000", "units", "yes"}, "L"},
      {"quantity 0 costs 0", Rec("Pizza", "units", "Salt", "kg", "0", "3"), {"Salt", 0, "0.0000", "units", "yes"}, "KG"},
      {"a quoted comma stays", Rec("Pizza", "units", "\"Basil, fresh\"", "each", "3", "3"),
       {"Basil, fresh", 3, "1.0000", "units", "no"}, "UNIT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading and importing are separate steps: the first parses the file and collects its
    // problems, the second writes the records. Only a file that is importable may go on, hence the
    // ASSERT.
    const recipes::RRecipeFile file = recipes::ReadRecipeFile(Write("one.csv", {kHeader, c.record}));
    ASSERT_TRUE(file.Importable()) << file.Problems.join("; ").toStdString();
    recipes::RRecipeRun run;
    // Calling the record import directly leaves out the recalculation that Import_Recipe_File
    // runs, which would overwrite the costs checked here with the ingredients' own. Each pass
    // replaces the pizza's links, so just one is left to compare.
    RunWriteUnit([&](const QSqlDatabase& db) { run = recipes::ImportRecipeRecords(db, file.Records); });
    EXPECT_EQ(run.NotImported, 0) << run.Log.join("; ").toStdString();
    EXPECT_EQ(Links(1), QList<RLink>{c.link});
    EXPECT_EQ(Db("select upper(UNIT) from PRODUCT where PRODUCTNAME = ?", {c.link.Ingredient}).toString(), c.newUnit);
  }
}

// Burger has one record and it fails, so its old link to Bun stays. Wrap has a good record and a
// refused one, and ends with the good link alone. A refused record thus does not undo the rest of
// the file.
TEST_F(RecipeTest, ARefusedProductIsLoggedAndItsRecipeKeepsItsLinks) {
  Product(1, "Burger", "50", "5", true);
  Product(2, "Bun");
  Product(3, "Patty");
  Link(1, 2, 1, "5");
  Commit();
  // The store refuses the category MAIN for a new product.
  const QStringList records = {Rec("Burger", "units", "Pickles", "each", "1", "1", "1", "0", "MAIN"),
                               Rec("Wrap", "units", "Patty", "each", "1", "5"),
                               Rec("Wrap", "units", "Lettuce", "each", "1", "1", "1", "0", "MAIN")};
  const QString path = Write("burgers.csv", QStringList{kHeader} + records);
  // The cloud's import: no screen shown, no message (an unexpected dialog would fail the test).
  ImportRecipeFileSilently(path);
  EXPECT_EQ(Links(1), (QList<RLink>{{"Bun", 1, "5.0000", "units", "no"}}));
  EXPECT_EQ(IdOf("Pickles"), -1);
  // The record would give the link a cost of 5 / 1 = 5. The 4 is Patty's cost taken from the file,
  // so the silent import recalculates at its end too.
  EXPECT_EQ(Links(IdOf("Wrap")), (QList<RLink>{{"Patty", 1, "4.0000", "units", "no"}}));
  const QStringList log = ReadLines(Home.Path("LogFile_burgers.csv"));
  // Three heading lines, then two lines for each refused record and one for the good one, 2 + 1 +
  // 2 = 5, then the closing count.
  ASSERT_EQ(log.size(), 3 + 5 + 1);
  EXPECT_EQ(log[3], "Error for import line: " + records[0]);
  // The wording of the store's error is left open; the log only has to carry some text after the
  // prefix.
  EXPECT_TRUE(log[4].startsWith("Error Description: ")) << log[4].toStdString();
  EXPECT_GT(log[4].size(), QString("Error Description: ").size());
  EXPECT_EQ(log[5], "Success " + records[1]);
  EXPECT_EQ(log[6], "Error for import line: " + records[2]);
  EXPECT_EQ(log.last(), "Number of records not imported: 2");
}

TEST_F(RecipeTest, AnExportImportedAgainGivesTheSameLinks) {
  Product(1, "Pizza", "115", "10", true);
  Product(2, "Cheese", "50", "4");
  Product(3, "Flour", "50", "2");
  Product(4, "Beer Case", "100", "60", true);
  Product(5, "Beer", "10", "2.5");
  Product(6, "Juice", "20", "3");
  ExecSql(Sql(), "update PRODUCT set UNIT = 'kg' where PRODUCTID = 3");
  ExecSql(Sql(), "update PRODUCT set UNIT = 'l' where PRODUCTID = 6");
  // The comma in the supplier's name makes the export quote that field, and the import has to read
  // it back as one field for the columns after it to line up.
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Dairy, Ltd')");
  ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 2, 30)");
  Link(1, 2, 2, "4");
  Link(1, 3, 0.25, "2");
  ExecSql(Sql(), "update MAKE set PERKG = 'yes' where PRODUCTLINK = 3");
  Link(1, 6, 0.5, "3");
  ExecSql(Sql(), "update MAKE set PERKG = 'yes' where PRODUCTLINK = 6");
  // The kind "consists" sets this recipe apart: Beer Case appears in the cascade export and not in
  // the recipe export, while the export of everything holds both.
  Link(4, 5, 24, "2.5", "consists");
  ExecSql(Sql(), "insert into QPRODUCT (QID, PID, QUESTION) values (7, 1, 'Crust')");
  ExecSql(Sql(), "insert into QPRODUCTLINK (QLID, QID, PID) values (1, 7, 1)");
  // The two options differ in their order number: 2 for Thin, null for Thick. The null shows as
  // "Index 10" in the export of everything and as 0 in the modifier export.
  ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER) values "
                 "(1, 7, 'Thin', 5, 1.5, 1, 3, 2)");
  ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER) values "
                 "(2, 7, 'Thick', 6, 2, 2, 3, null)");
  Commit();
  TViewPForm& f = Screen();
  // Queues the answer to the save dialog before running the command, since the dialog opens inside
  // the command. Returns the written file as lines.
  const auto exportTo = [&](const QString& name, const std::function<void()>& run) {
    const QString path = Home.Path(name);
    Dialogs->ExpectSaveFile(path);
    run();
    return ReadLines(path);
  };
  // Word for word the header the import tests use. An export puts a title line above it, and the
  // import at the end of this test reads past both: it counts 3 records and reports none as not
  // imported.
  const QString cols =
      "ProductName,LinkType,UNIT,Category,RETAILPRICE,COSTPRICE,AvgCostMargin,BASEGP,NetProfit,LinkedItemCat,"
      "LinkedItemName,Supplier,LinkedItemCost,ItemUnit,LinkedUnit,QUANTITY,PERKG,recipeCost";
  // Pizza: net of VAT 115 - 15 = 100, cost 10: margin 90.00, profit 90.00.
  const QString pizza = "Pizza,units,unit,FOOD,115,10,90,30,90,";
  // The last column is quantity times ingredient cost: 2 x 4 = 8, 0.25 x 2 = 0.5 and 0.5 x 3 =
  // 1.5.
  const QStringList recipesCsv = exportTo("recipes.csv", [&] { f.ExporttoCSV2Click(); });
  EXPECT_EQ(recipesCsv, (QStringList{"Recipe_Pizza_Export", cols,
                                     pizza + "FOOD,Cheese,\"Dairy, Ltd\",4,4,unit,2,no,8",
                                     pizza + "FOOD,Flour,,2,2,kg,0.25,yes,0.5",
                                     pizza + "FOOD,Juice,,3,3,l,0.5,yes,1.5"}));
  // Beer Case: 100 - 13.0435 = 86.9565 net, cost 60: 31.00 %, 26.96.
  EXPECT_EQ(exportTo("beer.csv", [&] { f.Cascadebeersingle1Click(); }),
            (QStringList{"Recipe_Beer_Export", cols,
                         "Beer Case,consists,unit,FOOD,100,60,31,30,26.96,FOOD,Beer,,2.5,2.5,unit,24,no,60"}));
  // The pizza's ingredient rows are the same text as in the recipe export, but in the order Flour,
  // Juice, Cheese. In a modifier row the question takes the place of the ingredient's category,
  // the option that of its name and the order number that of the supplier. The last column is the
  // option's cost as stored: 2 for Thick, not 2 x 2.
  const QStringList all = exportTo("all.csv", [&] { f.ExportModifer1Click(); });
  EXPECT_EQ(all, (QStringList{"Recipe_And_Modifier", cols,
                              "Beer Case,consists,unit,FOOD,100,60,31,30,26.96,FOOD,Beer,,2.5,2.5,unit,24,no,60",
                              recipesCsv[3], recipesCsv[4], recipesCsv[2],
                              "Pizza,modifier,unit,modifiers,115,10,90,30,90,Crust,Thick,Index 10,2,6,unit,2,no,2",
                              "Pizza,modifier,unit,modifiers,115,10,90,30,90,Crust,Thin,Index 2,1.5,5,unit,1,no,1.5"}));
  EXPECT_EQ(exportTo("mods.csv", [&] { f.ModifierExporttoCSV1Click(); }),
            (QStringList{"Modifier_Export",
                         "PRODUCTNAME,INVDESCRIPTION,CATEGORIE,UNIT,COSTPRICE,QUESTION,OPTIONS,RETAIL,COST,QTY,PID,"
                         "QOPTION_ORDER",
                         "Pizza,Pizza,FOOD,unit,10,Crust,Thick,6,2,2,3,0",
                         "Pizza,Pizza,FOOD,unit,10,Crust,Thin,5,1.5,1,3,2"}));

  // The recipe export, imported again, gives the links it was made of.
  const QList<RLink> links = Links(1);
  ExecSql(Sql(), "delete from MAKE where PRODUCTID = 1");
  Commit();
  Dialogs->ExpectMessage("Number of records processed 3\n Number of lines not imported 0");
  f.Import_Recipe_File(Home.Path("recipes.csv"), true);
  WaitTotals();
  EXPECT_EQ(Links(1), links);
}

// ---- costs ----

TEST_F(RecipeTest, RecalculationCostsListedRecipesAndListsThoseAboveRetail) {
  // With 15 % VAT a retail price of 115 is 100 net, and a cost of exactly 100 is accepted. At
  // 114.99 the net price is 99.99, so the new cost is not written, the old 7 stays and the recipe
  // goes on the list. A recipe without links keeps its cost, while one whose links are free gets
  // cost 0.
  const struct {
    int id;
    const char* name;
    const char* retail;
    const char* cost;
    QList<std::pair<int, const char*>> links;  // component, its cost (quantity 1)
    const char* expectedCost;
    bool expectedFlag;
  } cases[] = {
      {1, "No Links", "10", "7", {}, "7.0000", false},
      {2, "Free Links", "1", "7", {{20, "0"}}, "0.0000", true},
      {3, "At Retail", "115", "7", {{21, "100"}}, "100.0000", true},
      {4, "Above Retail", "114.99", "7", {{22, "100"}}, "7.0000", true},
      {5, "Lost Component", "50", "7", {{99, nullptr}, {23, "2"}}, "2.0000", true},
  };
  for (const auto& c : cases) {
    Product(c.id, c.name, c.retail, c.cost, false);
    for (const auto& [component, cost] : c.links) {
      // A null cost means the component product is not made: the link to 99 leads nowhere and adds
      // nothing, so "Lost Component" costs only the 2 of its other part.
      if (cost) Product(component, QString("Part %1").arg(component), "1000", cost);
      // The links start at cost 0, so the expected costs can only come from the component
      // products.
      Link(c.id, component, 1, "0");
    }
  }
  // Made of half of "At Retail": takes its new cost, whatever the order of the list.
  Product(6, "A Nested", "1000", "7", false);
  // Half of "At Retail" is 0.5 x 100 = 50. Costed with that recipe's old cost of 7 it would be
  // 3.5, so the inner recipe has to be costed first although "A Nested" comes earlier by name.
  Link(6, 3, 0.5, "7");
  // The option uses two of "At Retail", so 2 x 100 = 200. The same command therefore updates
  // modifier costs, and does so with the new recipe costs.
  ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID) values (1, 1, 'Big', 5, 0, 2, 3)");
  Commit();
  TViewPForm& f = Screen();
  f.RecalculateRecipeCost1Click();
  WaitTotals();
  EXPECT_EQ(Cost(6), "50.0000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Cost(c.id), c.expectedCost);
    EXPECT_EQ(Flag(c.id), c.expectedFlag);
  }
  EXPECT_EQ(Money(Db("select COST from QOPTION where OID = 1")), "200.0000");
  // Only recipes with issues are named in the file, which is then opened once as a file URL.
  const QString list = Home.Folder() + "temp/ReciptReCalc.txt";
  EXPECT_EQ(ReadLines(list), (QStringList{"There are issues with these items", "Above Retail Error: Cost more than Retail"}));
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(list).toString()});
}

// More recipes than one written batch holds; only the listed ones are costed, every recipe is flagged.
TEST_F(RecipeTest, RecalculationOfAPartOfTheListCostsOnlyThoseAndFlagsEveryRecipe) {
  // Product 5000 is even and so on the list, but has no links: its flag must be cleared.
  Product(5001, "Cheese", "50", "3");
  Product(5000, "Flagged Without Links", "50", "1", true);
  // Makes recipes 1001 to 2100, 1100 in all, inside the database in one statement. Each has one
  // link to Cheese at a stale cost of 1 and an own cost of 7. Recipes 1100 and 1200 sell for 3,
  // about 2.61 net, which is below the Cheese cost of 3.
  ExecSql(Sql(), R"SQL(execute block as
declare i integer = 1001;
begin
  while (i <= 2100) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, UNIT, PLINKEDFLAG)
    values (:i, 'R' || :i, 'FOOD', iif(:i in (1100, 1200), 3, 50), 7, 'yes', 'unit', false);
    insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, COSTPRICE, MAKETYPE, PERKG)
    values (-1, :i, 5001, 1, 1, 'units', 'no');
    i = i + 1;
  end
end)SQL");
  Commit();
  stock::TStockServices services(BackOfficeTest::Db->QueltoDBConnection, BackOfficeTest::Db->MainTransaction);
  // The list is a query giving product ids together with its parameters, here the even ids; the
  // last argument is the VAT percentage.
  const recipes::RRecalcResult result = recipes::RecalculateRecipes(
      Sql(), services, {"select P.PRODUCTID from PRODUCT P where mod(P.PRODUCTID, 2) = ?", {0}}, 15);
  Commit();
  EXPECT_EQ(result.Issues, (QStringList{"R1100 Error: Cost more than Retail", "R1200 Error: Cost more than Retail"}));
  // The join gives one row per link, and as each of these recipes has exactly one, the count is
  // also the number of recipes.
  const auto count = [&](const char* where) {
    return Db(QString("select count(*) from PRODUCT P join MAKE M on M.PRODUCTID = P.PRODUCTID where P.PRODUCTID "
                      "between 1001 and 2100 and %1").arg(where)).toInt();
  };
  // Of the 550 even recipes, the two that cost more than they sell for keep their old cost,
  // leaving 548. Their links still take the new component cost, so the link count is the full 550.
  // The 550 odd ones and those two make the 552 still at 7.
  EXPECT_EQ(count("mod(P.PRODUCTID, 2) = 0 and P.PRODUCTID not in (1100, 1200) and P.COSTPRICE = 3"), 548);
  EXPECT_EQ(count("mod(P.PRODUCTID, 2) = 0 and M.COSTPRICE = 3"), 550);
  EXPECT_EQ(count("(mod(P.PRODUCTID, 2) = 1 or P.PRODUCTID in (1100, 1200)) and P.COSTPRICE = 7"), 552);
  EXPECT_EQ(count("mod(P.PRODUCTID, 2) = 1 and M.COSTPRICE = 1"), 550);
  EXPECT_EQ(count("P.PLINKEDFLAG"), 1100);
  EXPECT_FALSE(Flag(5000));
}

// Only product 1 is listed; every product's flag ends up telling whether it has links, also when the
// flagged products happen to number the recipes.
TEST_F(RecipeTest, RecalculationOfOneRecipeSetsEveryProductsFlag) {
  // kEmpty is a null in the flag column, which a product can hold besides true and false.
  enum TFlag { kOff, kOn, kEmpty };
  struct RCase {
    const char* name;
    QList<std::tuple<int, TFlag, bool>> products;  // id, flag before, has a link
  };
  // In the first case two products are flagged and two have links, but they are not the same two.
  // Comparing the numbers alone would find nothing to do; the flags have to be compared product by
  // product.
  const RCase cases[] = {
      {"a flagged product without links besides an unflagged recipe", {{1, kOn, true}, {2, kOff, true}, {3, kOn, false}}},
      {"an empty flag on a product without links", {{1, kOn, true}, {3, kEmpty, false}}},
      {"empty flags on recipes, listed or not", {{1, kEmpty, true}, {2, kEmpty, true}}},
      {"every flag already right", {{1, kOn, true}, {2, kOn, true}, {3, kOff, false}}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases use the same ids again, so each one starts with both tables emptied.
    ExecSql(Sql(), "delete from MAKE");
    ExecSql(Sql(), "delete from PRODUCT");
    Product(10, "Flour", "50", "2");
    for (const auto& [id, flag, linked] : c.products) {
      Product(id, QString("P%1").arg(id), "50", "7", flag == kOn);
      // Product can write only true or false, so the null is set afterwards.
      if (flag == kEmpty) ExecSql(Sql(), "update PRODUCT set PLINKEDFLAG = null where PRODUCTID = ?", {id});
      if (linked) Link(id, 10, 1, "2");
    }
    Commit();
    stock::TStockServices services(BackOfficeTest::Db->QueltoDBConnection, BackOfficeTest::Db->MainTransaction);
    const recipes::RRecalcResult result = recipes::RecalculateRecipes(
        Sql(), services, {"select P.PRODUCTID from PRODUCT P where P.PRODUCTID = ?", {1}}, 15);
    Commit();
    EXPECT_TRUE(result.Issues.isEmpty());
    for (const auto& [id, flag, linked] : c.products) {
      EXPECT_EQ(Flag(id), linked) << id;
      // Flag reads null as false, so this separate check is needed to show that an empty flag was
      // really filled in.
      EXPECT_FALSE(Db("select PLINKEDFLAG from PRODUCT where PRODUCTID = ?", {id}).isNull()) << id;
    }
    EXPECT_EQ(Cost(1), "2.0000");
    // Flour is a component of recipes but has no links of its own, so it must not be flagged.
    EXPECT_FALSE(Flag(10));
  }
}

// Base is both a recipe and a component of the pizza, so deleting its recipe has to be told apart
// from deleting its use elsewhere. "Lost Links" carries a flag with no links behind it.
TEST_F(RecipeTest, FlagResetModifierCostsAndDeletingRecipeItems) {
  Product(1, "Pizza", "50", "5", true);
  Product(2, "Base", "50", "3", true);
  Product(3, "Flour", "50", "1");
  Product(4, "Lost Links", "50", "1", true);
  Link(1, 2, 1, "3");
  Link(2, 3, 1, "1");
  ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID) values (1, 1, 'Extra base', 5, 0, 2, 2)");
  ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID) values (2, 1, 'Nothing', 0, 9, 1, 0)");
  Commit();
  TViewPForm& f = Screen();
  Dialogs->ExpectMessage("Done");
  f.ResetRecipeFlag1Click();
  EXPECT_FALSE(Flag(4));
  EXPECT_TRUE(Flag(1));
  EXPECT_FALSE(Flag(3));

  Dialogs->ExpectMessage("Done");
  f.RecalculateModifer1Click();
  // The option takes two of Base, 2 x 3 = 6. The second option has PID 0, which is no product
  // here, and keeps its cost of 9.
  EXPECT_EQ(Money(Db("select COST from QOPTION where OID = 1")), "6.0000");
  EXPECT_EQ(Money(Db("select COST from QOPTION where OID = 2")), "9.0000");

  // Nothing selected; then No; then Yes on the base, which is a component of the pizza.
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.");
  f.RecepiItems1Click();
  Select({2});
  Dialogs->ExpectMessage("The selected items recipes will be deleted. Continue?\r\n Selected Items 1", platform::mrNo);
  f.RecepiItems1Click();
  // Answering No has to leave the recipe's link in place.
  EXPECT_EQ(Links(2).size(), 1);
  Select({2});
  Dialogs->ExpectMessage("Selected Items 1", platform::mrYes);
  f.RecepiItems1Click();
  WaitTotals();
  EXPECT_TRUE(Links(2).isEmpty());
  EXPECT_FALSE(Flag(2));
  // Only the links that Base is made of are deleted. The pizza's link to Base, where it is the
  // component, stays with its cost.
  EXPECT_EQ(Links(1), (QList<RLink>{{"Base", 1, "3.0000", "units", "no"}}));
}

TEST_F(RecipeTest, MenusReachTheCommandsAndTheModifierImport) {
  TViewPForm& f = Screen();
  QStringList captions;
  // A std::function, because the lambda has to call itself for submenus. The path grows on the way
  // down, so an entry is recorded as "File > Import > Modifier".
  std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& path) {
    for (QAction* a : m->actions()) {
      captions << path + a->text();
      if (a->menu()) walk(a->menu(), path + a->text() + " > ");
    }
  };
  for (QAction* a : f.MainMenu->actions())
    if (a->menu()) walk(a->menu(), a->text() + " > ");
  for (const char* entry : {"Recipe > Import Recipe From CSV", "Recipe > Recalculate Recipe Cost",
                            "Recipe > Recalculate Modifer Cost", "Recipe > Reset Recipe Flag",
                            "Recipe > Export To CSV > Recipe (pizza\\burger)",
                            "Recipe > Export To CSV > Cascade - (beer single)",
                            "Recipe > Export To CSV > All - Including Modifier", "File > Import > Modifier",
                            "Reports > Modifier Export to CSV", "Products > Modifiers > Export Modifer"})
    EXPECT_TRUE(captions.contains(entry)) << entry;
  // A line of two fields fails, and the message names the response file.
  const QString file = Write("mods.csv", {"QUESTION,OPTION,RETAIL,COST,QTY,A,B", "a,b"});
  // The three dialogs are queued in the order the command shows them: the notice, the file choice,
  // then the result. The response file is expected in the folder of the imported file.
  Dialogs->ExpectMessage("This import will add\\update modifiers")
      .ExpectOpenFile(file)
      .ExpectMessage("Errors found: " + QFileInfo(file).absolutePath() + "/Modifier_Import_Response.csv");
  f.Modifier1Click();
  // The screen showed how far the import went.
  EXPECT_EQ(f.laSortOrder->text(), "Import file: " + file);
  // The bar counts data lines without the header: one line, so both maximum and value are 1, even
  // though that line failed.
  EXPECT_EQ(f.ProgressBar1->maximum(), 1);
  EXPECT_EQ(f.ProgressBar1->value(), 1);
}

TEST_F(RecipeTest, TheLineImportsAskTheImportRightFirst) {
  TViewPForm& f = Screen();
  // This import is reached through its menu action, which is looked up by caption. The entry below
  // captures the pointer by reference and uses it unchecked, so the ASSERT has to come before the
  // loop.
  QAction* links = nullptr;
  std::function<void(QMenu*)> find = [&](QMenu* m) {
    for (QAction* a : m->actions()) {
      if (a->text() == QLatin1String("One to One Links (Beer)")) links = a;
      if (a->menu()) find(a->menu());
    }
  };
  for (QAction* a : f.MainMenu->actions())
    if (a->menu()) find(a->menu());
  ASSERT_NE(links, nullptr);
  const struct {
    const char* entry;
    std::function<void()> run;
  } entries[] = {
      {"Modifier", [&] { f.Modifier1Click(); }},
      {"Notes\\Description", [&] { f.NotesDescription1Click(); }},
      {"Buttons", [&] { f.Buttons1Click(); }},
      {"One to One Links (Beer)", [&] { links->trigger(); }},
  };
  // Without the right, a cancelled user code prompt ends the entry before any file is asked for.
  Form->The_UserID = kNobody;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.entry);
    // nullopt cancels the prompt. No file dialog is queued, so one that opened would be
    // unexpected, and Pending at 0 shows that the prompt did appear.
    Dialogs->ExpectInput("User Code", std::nullopt);
    e.run();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

// ---- through the loopback server ----

class RecipeServerTest : public RecipeTest {
protected:
  bool ThroughServer() const override { return true; }
};

// The first import shows that the server route works, with a link cost of 6 / 2 = 3. The second
// runs after the server is gone and has to end in a message and a log instead of an import.
TEST_F(RecipeServerTest, ImportsThroughTheServerAndALostServerChangesNothing) {
  Product(1, "Pizza", "50", "5", true);
  Product(2, "Cheese");
  Link(1, 2, 1, "5");
  Commit();
  const QString path = Write("menu.csv", {kHeader, Rec("Pizza", "units", "Ham", "each", "2", "6", "3")});
  TViewPForm& f = Screen();
  Dialogs->ExpectMessage("Number of records processed 1");
  f.Import_Recipe_File(path, true);
  WaitTotals();
  EXPECT_EQ(Links(1), (QList<RLink>{{"Ham", 2, "3.0000", "units", "no"}}));

  Server->Kill();
  const QString again = Write("menu2.csv", {kHeader, Rec("Pizza", "units", "Salami", "each", "1", "6")});
  Dialogs->ExpectMessage("The recipe file was not imported, nothing was changed");
  f.Import_Recipe_File(again, true);
  // The log is a file beside the import file and needs no server, so it is written even now and
  // counts the one record as not imported.
  EXPECT_TRUE(ReadLines(recipes::RecipeLogPath(again)).last() == "Number of records not imported: 1");
  // The server has to be back before TearDown, which still waits for the form's totals and then
  // runs the base fixture's own teardown.
  Server->Restart();
}

}  // namespace
