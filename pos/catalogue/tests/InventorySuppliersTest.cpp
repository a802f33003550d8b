// The inventory's supplier commands on a real store database: creditors and C O D for every supplier,
// moving a supplier's invoices and sale lines (also through the loopback server, and with a failure in
// the middle), the listing's CSV and print limit, stripping leading characters from item codes, and the
// product-link upkeep: broken modifiers, bulk question links, frame constructions and removing every link.
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include <QtCore/QDir>

#include "pos/purchasing/ExchangeFile.h"

#include "pos/stockcounts/StockOU.h"
#include "pos/catalogue/InventorySuppliers.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/entry/QuestionU.h"
#include "pos/stockservices/TranferAllU.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

// Drives the inventory screen against a real store database and checks the effect of each menu
// command by reading the tables back. A test seeds rows, commits them, opens the screen with
// Shown, queues the dialogs the command will raise together with their answers, then calls the
// click handler directly. The dialogs have to be queued before the click, because the handler runs
// through them before it returns. Column and Count then read the stored rows through a fresh
// transaction, so a change the command left uncommitted does not pass for a saved one.
constexpr int kFarms = 30, kBrewers = 31;

class InventorySuppliersTest : public backoffice::BackOfficeTest {
protected:
  // The base fixture comes first because it provides Form and the database. The move to the
  // private server has to precede the inserts, or the rows would land in a store the test no
  // longer uses. ThroughServer can be overridden here because SetUp runs after the whole object is
  // constructed.
  void SetUp() override {
    BackOfficeTest::SetUp();
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->The_UserID = kHolder;
    // Only kHolder receives these two rights. Tests that check a refusal switch The_UserID to
    // kNobody and then expect the "User Code" prompt.
    for (int right : {36, 40}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC) values (?, 'Fresh Farms', 'no')", {kFarms});
    // The two suppliers start with opposite account types, so each of the change-all commands has
    // at least one row to alter.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC) values (?, 'Brewers Ltd', 'yes')",
            {kBrewers});
    // Key 1 is Apple, 2 is Banana and 3 is Cherry. The tests use these numbers directly, and each
    // product is tied to Fresh Farms below.
    for (int id = 1; id <= 3; ++id) Product(id, QStringList{"Apple", "Banana", "Cherry"}[id - 1]);
    for (int id = 1; id <= 3; ++id)
      ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, ?)", {id, kFarms});
    Commit();
  }
  // Inventory is still null when a test ends before calling Shown. Otherwise the running totals
  // get up to 20 seconds to finish, so that the screen is destroyed, and the database closed by
  // the base, with no count still at work.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  // Read once, by SetUp, so an override decides for the whole test where the store lives.
  virtual bool ThroughServer() const { return false; }
  // Leaves the insert uncommitted, so the caller has to commit. The category is only the text
  // FRUIT; no CATEGORY row is added, which the export test relies on.
  void Product(int id, const QString& name) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, 'FRUIT', "
            "10, 5, 'yes', 1, 1, 'no', 'no', 'no', 'unit', false)",
            {id, name, name + " desc", "G" + QString::number(id)});
  }
  // Products numbered from `first`, many at once.
  void Products(int first, int count) {
    // The loop runs inside the database, so 1497 products cost one statement instead of 1497. The
    // parameters are bound in the block's header because its body can't take question marks. With
    // F = 100 and N = 1497 the keys run from 100 to 1596.
    ExecSql(Sql(),
            "execute block (F integer = ?, N integer = ?) as declare i integer = 0; begin while (i < N) do begin "
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (:F + :i, 'P' || "
            "(:F + :i), 'd', 'G' || (:F + :i), 'FRUIT', 10, 5, 'yes', 1, 1, 'no', 'no', 'no', 'unit', false); i = i + "
            "1; end end",
            {first, count});
  }
  // Rows should be committed before this call, since the listing is filled here; a product added
  // later needs another ViewAllProducts. The totals are waited for first so that the listing
  // starts on an idle screen. The fixture keeps ownership, and the returned reference is valid
  // until TearDown.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    Inventory->ViewAllProducts();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // An id that isn't in the box gives index -1, which leaves no supplier current.
  void CurrentSupplier(int id) {
    Inventory->Comp_ComboBox->setCurrentIndex(Inventory->Comp_ComboBox->findData(id));
  }
  // Reads what the store holds now, past anything the main transaction saw before.
  QStringList Column(const QString& sql, const QVariantList& params = {}) {
    // Ends the main transaction so that the query below starts a new one. Without this it could
    // still see the rows as they were before the command ran.
    Form->CommitWork();
    QStringList out;
    // Only the first column is kept, as text; a null arrives as an empty string.
    QSqlQuery q = ExecSql(Sql(), sql, params);
    while (q.next()) out << q.value(0).toString();
    Commit();
    return out;
  }
  // A query without rows also gives 0, since the missing first value becomes an empty string. Use
  // it with select count(*), where that can't hide a mistake.
  int Count(const QString& sql, const QVariantList& params = {}) { return Column(sql, params).value(0).toInt(); }
  // The replacing supplier picked in the transfer dialog.
  void PickReplacing(int supplier) {
    // This only queues the script; the lambda runs later, when the command opens the dialog. The
    // supplier is therefore captured by value, as the argument is gone by then. The key -1 can be
    // passed too, for the case of an unusable replacement.
    Dialogs->ExpectModal("TTransferAll", [supplier](platform::Form& f) {
      auto& picker = dynamic_cast<TTransferAll&>(f);
      picker.show();
      QCoreApplication::processEvents();
      EXPECT_FALSE(picker.TransferFlag);
      EXPECT_EQ(picker.TransLabel->text(), "Select the replacing company");
      picker.CompComboBox->SetKeyValue(supplier);
      return int(platform::mrOk);
    });
  }
  // Each of the four tables gets two Fresh Farms rows (i = 0 and 1) and one Brewers row (i = 2). A
  // complete replacement of Farms by Brewers therefore moves two rows and ends with three Brewers
  // rows.
  void History() {
    for (int i = 0; i < 3; ++i) {
      ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, PRODUCTID) values (-1, ?, 'INV1', 1)",
              {i < 2 ? kFarms : kBrewers});
      for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
        ExecSql(Sql(), QStringLiteral("insert into %1 (PRODUCTSSOLDID, PRODUCTID, SUPPID) values (-1, 1, ?)").arg(table),
                {i < 2 ? kFarms : kBrewers});
      ExecSql(Sql(), "insert into BEANSSOLD (BEANSID, PRODUCTID, SUPPID) values (?, 1, ?)",
              {100 + i, i < 2 ? kFarms : kBrewers});
    }
    Commit();
  }
  // Sorting by the column itself makes the result independent of the order in which rows are
  // stored, so two calls can be compared directly.
  QStringList Suppliers(const QString& table, const QString& column) {
    return Column(QStringLiteral("select %2 from %1 order by %2").arg(table, column));
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  // Declared last and so destroyed first: should the screen outlive TearDown, it still goes before
  // the server and the dialog scripts it depends on.
  std::unique_ptr<TViewPForm> Inventory;
};

// ---- suppliers ----

TEST_F(InventorySuppliersTest, EverySupplierBecomesACreditorOrCashOnDelivery) {
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("Change all suppliers to creditors?", platform::mrYes);
  f.Makeallcreditors1Click();
  EXPECT_EQ(Column("select TYPEOFACC from SUPPLIER where SUPPLIERID in (30, 31)"), (QStringList{"yes", "yes"}));
  Dialogs->ExpectMessage("Change all suppliers to C O D?", platform::mrYes);
  f.MakeallCOD1Click();
  EXPECT_EQ(Column("select TYPEOFACC from SUPPLIER where SUPPLIERID in (30, 31)"), (QStringList{"no", "no"}));
  // Only No cancels.
  Dialogs->ExpectMessage("Change all suppliers to creditors?", platform::mrNo);
  // Both suppliers stand at "no" by now, so a command that ignored the answer would show up as
  // "yes".
  f.Makeallcreditors1Click();
  EXPECT_EQ(Column("select TYPEOFACC from SUPPLIER where SUPPLIERID in (30, 31)"), (QStringList{"no", "no"}));
}

// Goods received and sale lines have separate commands, and the first half checks that one does
// not touch the other's tables. The unchanged Brewers row in each table shows whether rows of
// another supplier are left alone.
TEST_F(InventorySuppliersTest, ReplacingMovesOnlyThatSuppliersRowsAndSaysDone) {
  History();
  TViewPForm& f = Shown();
  CurrentSupplier(kFarms);
  Dialogs->ExpectMessage("Select a supplier to replace this one in your goods received.", platform::mrOk);
  PickReplacing(kBrewers);
  Dialogs->ExpectMessage("Replace goods received", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  f.Goodsreceived2Click();
  const QString all3 = QString::number(kBrewers);
  EXPECT_EQ(Suppliers("GOODSRECIEVED", "SUPPLIERID"), (QStringList{all3, all3, all3}));
  // Only the two moved rows are stamped. The third belonged to Brewers from the start and keeps
  // its null date, although all three now carry the same supplier.
  EXPECT_EQ(Count("select count(*) from GOODSRECIEVED where DATALASTUPDATED is not null"), 2);
  // Sale lines stay until their own command.
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD where SUPPID = ?", {kFarms}), 2);

  // Part of the message is enough for a match: the same command's question is written out in full
  // in one test and shortened to these words in another.
  Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
  PickReplacing(kBrewers);
  Dialogs->ExpectMessage("Replace products sold", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  f.mnuProductsSoldClick();
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "BEANSSOLD"})
    EXPECT_EQ(Suppliers(table, "SUPPID"), (QStringList{all3, all3, all3})) << table;
}

TEST_F(InventorySuppliersTest, AReplacementStoppedOrWithoutASupplierChangesNothingAndSaysNothing) {
  History();
  // A supplier row keyed -1 (an old store's placeholder) is no replacement.
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (40, 'Placeholder')");
  ExecSql(Sql(), "update SUPPLIER set SUPPLIERID = -1 where SUPPLIERID = 40");
  Commit();
  TViewPForm& f = Shown();
  CurrentSupplier(kFarms);
  const QStringList before = Suppliers("GOODSRECIEVED", "SUPPLIERID");
  // Each script queues the dialogs up to the point where that case stops, so the four cases leave
  // the command at successively later steps. The scripts run inside the loop, one at a time,
  // because queued dialogs are answered in order.
  struct RCase {
    const char* Name;
    std::function<void()> Script;
  } cases[] = {
      {"the first question closed", [&] { Dialogs->ExpectMessage("Select a supplier", platform::mrCancel); }},
      {"no replacing supplier picked",
       [&] {
         Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
         // Answers OK without setting a key, which differs from cancelling: the dialog is accepted
         // but names no supplier.
         Dialogs->ExpectModal("TTransferAll", [](platform::Form&) { return int(platform::mrOk); });
       }},
      {"the last question answered No",
       [&] {
         Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
         PickReplacing(kBrewers);
         Dialogs->ExpectMessage("Replace goods received", platform::mrNo);
       }},
      {"a replacing key of -1",
       [&] {
         Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
         PickReplacing(-1);
         Dialogs->ExpectMessage("Replace goods received", platform::mrYes);
       }},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Script();
    f.Goodsreceived2Click();
    // Proves that the command really reached the last scripted dialog. For the key -1 this means
    // the final question is still asked and the replacement is dropped only after Yes.
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(Suppliers("GOODSRECIEVED", "SUPPLIERID"), before);
  }
  // The message record is not cleared between cases, so one check after the loop covers all four.
  EXPECT_FALSE(Dialogs->Messages().contains("Done"));

  // Without the right to edit goods received nothing is asked.
  Form->The_UserID = kNobody;
  // A user without the right is offered the chance to enter another user's code; the empty answer
  // stands for cancelling that prompt.
  Dialogs->ExpectInput("User Code", std::nullopt);
  f.Goodsreceived2Click();
  EXPECT_EQ(Suppliers("GOODSRECIEVED", "SUPPLIERID"), before);
}

TEST_F(InventorySuppliersTest, AFailureInTheTemporarySaleLinesLeavesEverySaleLineAsItWas) {
  History();
  // The exception is committed on its own because the trigger created next refers to it by name.
  ExecSql(Sql(), "create exception E_TEST_REFUSED 'refused by the test'");
  Commit();
  ExecSql(Sql(),
          "create trigger T_TEST_REFUSE for PRODUCTSSOLDTEMP before update as begin exception E_TEST_REFUSED; end");
  Commit();
  // The trigger fires on updates only and is already in place when the screen opens. The
  // replacement then fails in PRODUCTSSOLDTEMP, and the error must undo whatever was already
  // changed in PRODUCTSSOLD.
  TViewPForm& f = Shown();
  CurrentSupplier(kFarms);
  const QStringList sold = Suppliers("PRODUCTSSOLD", "SUPPID");
  Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
  PickReplacing(kBrewers);
  Dialogs->ExpectMessage("Replace products sold", platform::mrYes);
  Dialogs->ExpectMessage("The supplier was not replaced.");
  f.mnuProductsSoldClick();
  // The last message has to carry the database's own error text as well, not just the general
  // sentence expected above.
  EXPECT_TRUE(Dialogs->Messages().last().contains("refused by the test"));
  EXPECT_EQ(Suppliers("PRODUCTSSOLD", "SUPPID"), sold);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD where SUPPID = ?", {kFarms}), 2);
  EXPECT_FALSE(Dialogs->Messages().contains("Done"));
}

// Runs only the tests written for this fixture against the private server; the tests of the parent
// fixture are not repeated here.
class InventorySuppliersServerTest : public InventorySuppliersTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(InventorySuppliersServerTest, ReplacingThroughTheServerMovesEverySaleLine) {
  History();
  TViewPForm& f = Shown();
  CurrentSupplier(kFarms);
  Dialogs->ExpectMessage("Select a supplier", platform::mrOk);
  PickReplacing(kBrewers);
  Dialogs->ExpectMessage("Replace products sold", platform::mrYes);
  Dialogs->ExpectMessage("Done");
  f.mnuProductsSoldClick();
  for (const char* table : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "BEANSSOLD"})
    EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where SUPPID = ?").arg(table), {kBrewers}), 3) << table;
}

// ---- exports and printing ----

TEST_F(InventorySuppliersTest, TheCsvProposesItsNameAndHoldsTheSelectedRows) {
  QTemporaryDir dir;
  TViewPForm& f = Shown();
  // Banana lies between the two selected rows, so exporting a range or the whole listing instead
  // of the selection would be noticed.
  Select({1, 3});
  const QString all = dir.filePath("all.CSV");
  Dialogs->ExpectSaveFile(all);
  f.ExporttoCSV1Click();
  EXPECT_EQ(Dialogs->ShownDialogs().back().proposed, "Products.CSV");
  QFile file(all);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.startsWith("Product data base filtered")) << text.toStdString();
  EXPECT_TRUE(text.contains("Apple"));
  EXPECT_TRUE(text.contains("Cherry"));
  EXPECT_FALSE(text.contains("Banana"));

  // In the per-supplier view the proposed name is built from "Productsfor" and the company name,
  // here "ProductsforFresh Farms.CSV".
  CurrentSupplier(kFarms);
  f.rbPerSupplier->setChecked(true);
  f.ViewPerSupplier();
  Select({2});
  Dialogs->ExpectSaveFile(dir.filePath("farms.CSV"));
  f.ExporttoCSV1Click();
  EXPECT_EQ(Dialogs->ShownDialogs().back().proposed, "ProductsforFresh Farms.CSV");

  // Nothing selected: nothing written, no save dialog; it says why.
  f.DBGrid1->selectionModel()->clearSelection();
  const size_t shown = Dialogs->ShownDialogs().size();
  Dialogs->ExpectMessage("No rows are selected to export");
  f.ExporttoCSV1Click();
  // Exactly one more dialog, the message itself. A save dialog would have made it two.
  EXPECT_EQ(Dialogs->ShownDialogs().size(), shown + 1);
}

TEST_F(InventorySuppliersTest, PrintingTakesAtMost1500Rows) {
  // Together with the three products from SetUp this gives exactly 1500, the largest listing
  // accepted. Product 5000, added later, makes it 1501 and lies clear of the keys 100 to 1596.
  Products(100, 1497);
  Commit();
  TViewPForm& f = Shown();
  // The listed products go to the stock sheet options, to be previewed at once.
  Dialogs->ExpectModal("TStockOForm", [](platform::Form& form) {
    auto& options = static_cast<TStockOForm&>(form);
    EXPECT_TRUE(options.Prod_Load_flag);
    EXPECT_EQ(options.fDbGrid.size(), 1500);
    return int(platform::mrCancel);
  });
  f.Print2Click();
  Products(5000, 1);
  Commit();
  // The screen has to list again to pick up the new row; this time only the message is queued, so
  // opening the options form would fail the test.
  f.ViewAllProducts();
  Dialogs->ExpectMessage("List of items can not be longer than 1500");
  f.Print2Click();
}

TEST_F(InventorySuppliersTest, ExportingToAnotherDatabaseChecksTheListingFirst) {
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("Select one or more products.");
  f.Exporttootherdatabase1Click();
  Select({1, 2});
  Dialogs->ExpectMessage("Export the selected product(s)? Count 2", platform::mrYes);
  // Without their category the products send nothing.
  Dialogs->ExpectMessage("There is no data to export");
  f.Exporttootherdatabase1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);

  // The products carry the category as text, so this row with the same name is enough to make them
  // exportable.
  ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY) values (-1, 'FRUIT')");
  Commit();
  const QString file = QDir(Home.Folder()).filePath("Products.mzi");
  Dialogs->ExpectMessage("Export the selected product(s)? Count 2", platform::mrYes);
  Dialogs->ExpectSaveFile(file);
  f.Exporttootherdatabase1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  const QString unpacked = QDir(Home.Folder()).filePath("sent");
  QDir().mkpath(unpacked);
  // Reads the exported file back into a separate folder, which has to exist first. This checks the
  // content an importing store would get, including the supplier found through RELATEDSUPPP.
  const purchasing::RExchangeContents sent = purchasing::ReadExchangeFile(file, unpacked);
  ASSERT_EQ(sent.Rows.size(), 2);
  EXPECT_EQ(sent.Rows.at(0).Supplier, "Fresh Farms");
  // The export must leave no rows behind in this table.
  EXPECT_EQ(Scalar("select count(*) from PORTITEMS").toInt(), 0);
}

// ---- item codes ----

TEST_F(InventorySuppliersTest, RemoveLeadingStripsOnePrefixFromTheSelectedBarcodes) {
  // With prefix "00", "000123" loses one prefix and becomes "0123"; it is not stripped again, and
  // "0123" has only one zero and stays. With "ab", "ABc9" matches regardless of case and the rest
  // is stored in capitals as "C9", while "xab2" doesn't start with the prefix and keeps its small
  // letters. With "0", a code that is nothing but the prefix ends up empty.
  struct RCase {
    const char* Prefix;
    QStringList Before;
    QStringList After;
  } cases[] = {
      {"00", {"000123", "0123", "123"}, {"0123", "0123", "123"}},
      {"ab", {"ABc9", "abx1", "xab2"}, {"C9", "X1", "xab2"}},
      {"0", {"0", "00"}, {"", "0"}},
  };
  TViewPForm& f = Shown();
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Prefix);
    // Each case starts from an empty table, because the expected lists cover all of product 1's
    // barcodes.
    ExecSql(Sql(), "delete from BARCODE");
    for (const QString& code : c.Before)
      ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Bar C', ?)", {code});
    // Other kinds of code and products not selected stay as they are.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 1, 'Stock C', ?)",
            {c.Before.first()});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, 2, 'Bar C', ?)",
            {c.Before.first()});
    Commit();
    Select({1});
    Dialogs->ExpectInput("Enter leading character to remove", QString::fromLatin1(c.Prefix));
    Dialogs->ExpectMessage(QStringLiteral("This will remove all leading \"%1\" from the DISPLAYED barcodes").arg(c.Prefix),
                           platform::mrYes);
    f.RemoveLeading1Click();
    EXPECT_EQ(Column("select BARCODE from BARCODE where PRODUCTID = 1 and TYPE = 'Bar C' order by BARCODEID"), c.After);
    EXPECT_EQ(Column("select BARCODE from BARCODE where PRODUCTID = 1 and TYPE = 'Stock C'"), QStringList{c.Before.first()});
    EXPECT_EQ(Column("select BARCODE from BARCODE where PRODUCTID = 2"), QStringList{c.Before.first()});
  }
  // Cancelled at the warning: nothing changes.
  Select({1});
  Dialogs->ExpectInput("Enter leading", QString("0"));
  Dialogs->ExpectMessage("This will remove all leading", platform::mrCancel);
  // The last case left "" and "0" behind. Had the command gone on, the "0" would have become empty
  // as well.
  f.RemoveLeading1Click();
  EXPECT_EQ(Column("select BARCODE from BARCODE where PRODUCTID = 1 and TYPE = 'Bar C' order by BARCODEID"),
            (QStringList{"", "0"}));
}

// ---- product links ----

class ProductLinkUpkeepTest : public InventorySuppliersTest {
protected:
  // Only products 1 to 3 exist, so exactly three rows are broken: question 2 (product 98), option
  // 3 (product 99) and the link to product 97. The keys 0 and -1 stand for no product and must not
  // be reported. The comma in "Gone, option" is there to test the quoting in the CSV.
  void Modifiers() {
    ExecSql(Sql(), "insert into QPRODUCT (QID, PID, QUESTION) values (1, 0, 'Sauce?')");
    ExecSql(Sql(), "insert into QPRODUCT (QID, PID, QUESTION) values (2, 98, 'Gone question')");
    ExecSql(Sql(), "insert into QPRODUCT (QID, PID, QUESTION) values (3, 1, 'Apple question')");
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID) values (1, 1, 'Plain', 0)");
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID) values (2, 1, 'Nothing', -1)");
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID) values (3, 1, 'Gone, option', 99)");
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID) values (4, 1, 'Banana', 2)");
    ExecSql(Sql(), "insert into QPRODUCTLINK (QLID, QID, PID) values (-1, 1, 97)");
    ExecSql(Sql(), "insert into QPRODUCTLINK (QLID, QID, PID) values (-1, 1, 3)");
    ExecSql(Sql(), "insert into QPRODUCTLINK (QLID, QID, PID) values (-1, 1, 0)");
    Commit();
  }
};

TEST_F(ProductLinkUpkeepTest, ValidateReportsAndDeletesOnlyModifiersOfMissingProducts) {
  Modifiers();
  QTemporaryDir dir;
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("Check for broken product links. Continue?", platform::mrYes);
  Dialogs->ExpectMessage("3 issues was found");
  Dialogs->ExpectSaveFile(dir.filePath("check.csv"));
  Dialogs->ExpectMessage("Delete broken modifiers?", platform::mrYes);
  f.Validate1Click();
  // The third dialog shown, at index 2, is the save dialog; the opening question and the count of
  // issues come before it.
  EXPECT_EQ(Dialogs->ShownDialogs()[2].proposed, "ModifierValidate.csv");
  QFile file(dir.filePath("check.csv"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts),
            (QStringList{"Status,Mod Type,Description", "Broken,option,\"Gone, option\"", "Broken,question,Gone question",
                         "Broken,link table,link ID not found"}));
  // Committed at once: a rollback of the screen's own transaction keeps them deleted.
  Db->MainTransaction.Rollback();
  // The rollback ended the screen's transaction, and the reads below go on working through the
  // form, so a new one is opened.
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Column("select OID from QOPTION order by OID"), (QStringList{"1", "2", "4"}));
  EXPECT_EQ(Column("select QID from QPRODUCT order by QID"), (QStringList{"1", "3"}));
  EXPECT_EQ(Column("select PID from QPRODUCTLINK order by PID"), (QStringList{"0", "3"}));

  // Nothing broken: told so, and no deletion is offered.
  Dialogs->ExpectMessage("Check for broken product links. Continue?", platform::mrYes);
  Dialogs->ExpectMessage("No issues found");
  f.Validate1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ProductLinkUpkeepTest, LinkBulkAddsEachPairOnceAndNothingWithoutAQuestion) {
  Modifiers();
  TViewPForm& f = Shown();
  // Plays one whole run of the command. The confirm flag says whether the final question should
  // appear; with question -1 it must not, because there is nothing to link.
  const auto run = [&](int question, bool confirm) {
    Dialogs->ExpectMessage("Select the global modifier you want to add to selected products", platform::mrYes);
    Dialogs->ExpectModal("TQuestionForm", [question](platform::Form& shown) {
      auto& q = dynamic_cast<TQuestionForm&>(shown);
      EXPECT_EQ(q.PID, -1);
      EXPECT_EQ(q.NameLabel->text(), "Global View");
      q.gModifierID = question;
      return int(platform::mrOk);
    });
    if (confirm) Dialogs->ExpectMessage("Set the selected products global modifier?", platform::mrYes);
    f.LinkBulk1Click();
  };
  Select({1, 3});
  run(1, true);
  // The repeated run must add nothing. Even the first adds only Apple, since Modifiers already
  // linked question 1 to product 3.
  run(1, true);
  // The bounds leave out the seeded links to 0 and 97, so only links to real products are
  // compared.
  EXPECT_EQ(Column("select PID from QPRODUCTLINK where QID = 1 and PID > 0 and PID < 90 order by PID"),
            (QStringList{"1", "3"}));
  const int links = Count("select count(*) from QPRODUCTLINK");
  run(-1, false);
  EXPECT_EQ(Count("select count(*) from QPRODUCTLINK"), links);
  f.DBGrid1->selectionModel()->clearSelection();
  Dialogs->ExpectMessage("Select one or more products.");
  f.LinkBulk1Click();
}

TEST_F(ProductLinkUpkeepTest, FrameConstructionIsShownOnlyWithFramingOn) {
  ExecSql(Sql(), "insert into FPRODLINK (PRODLINKID, PRODUCTID, ORDERNUMID) values (-1, 1, 4711)");
  Commit();
  TViewPForm& f = Shown();
  // This command works on the current row, not on the selection, so the row is found by product
  // key and made current.
  f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(1), 0));
  // The setting is changed while the screen is open, so it has to be read at each click and not
  // just once at start.
  Form->Frames = "no";
  f.LinkedtoFCNo1Click();  // no dialog at all
  Form->Frames = "yes";
  Dialogs->ExpectMessage("Apple is linked to frame construction No: 4711");
  f.LinkedtoFCNo1Click();
  f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(2), 0));
  Dialogs->ExpectMessage("Product is not linked to a frame construction!");
  f.LinkedtoFCNo1Click();
}

TEST_F(ProductLinkUpkeepTest, DeletingAllLinksClearsEveryProductsFlag) {
  // The links go to products 2, 3 and 2, so one pair occurs twice and a deletion has to remove
  // duplicates as well.
  for (int i = 0; i < 3; ++i)
    ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, MAKETYPE) values (-1, 1, ?, 'consists')", {2 + i % 2});
  ExecSql(Sql(), "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = 1");
  Commit();
  TViewPForm& f = Shown();
  // Declined, or without the right: nothing goes.
  Dialogs->ExpectMessage("WARNING !! Remove ALL product links! Continue?", platform::mrNo);
  f.DeleteALLproductlinks1Click();
  Form->The_UserID = kNobody;
  Dialogs->ExpectInput("User Code", std::nullopt);
  f.DeleteALLproductlinks1Click();
  // All three links survive both attempts: the one answered No and the one without the right.
  EXPECT_EQ(Count("select count(*) from MAKE"), 3);
  Form->The_UserID = kHolder;
  Dialogs->ExpectMessage("WARNING !! Remove ALL product links! Continue?", platform::mrYes);
  f.DeleteALLproductlinks1Click();
  EXPECT_EQ(Count("select count(*) from MAKE"), 0);
  // "is distinct from false" also counts nulls, so the command has to leave a real false in every
  // product, not just clear the true one.
  EXPECT_EQ(Count("select count(*) from PRODUCT where PLINKEDFLAG is distinct from false"), 0);
}

}  // namespace
