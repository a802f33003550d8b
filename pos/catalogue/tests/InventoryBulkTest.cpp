// The inventory screen's bulk commands on a real store database: deleting products and codes, suppliers,
// the merge, the file-driven delete, locations, name case, item-code prefixes, makes and the invoice
// volume constraint; the file delete also through the loopback server.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/TransferU.h"
#include "pos/catalogue/InventoryBulk.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

// Takes the files the program opens in the text editor.
class TFileCatcher : public QObject {
  Q_OBJECT
public:
  QList<QUrl> Opened;
public slots:
  // QDesktopServices calls the handler by its method name with the address as argument, so this
  // has to stay a slot named Open that takes a QUrl.
  void Open(const QUrl& url) { Opened << url; }
};

using backoffice::kHolder;
using backoffice::kNobody;

class InventoryBulkTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // Moved before the rows below are written, so they go into the database the test will use.
    if (ThroughServer()) Server = MoveToPrivateServer();
    Form->The_UserID = kHolder;
    // The holder gets the rights 36 and 40 that the bulk commands ask for. A test that needs
    // another right adds it itself.
    for (int right : {36, 40}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {kHolder, right});
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
    for (int id = 1; id <= 5; ++id) Product(id, QStringList{"Apple", "Banana", "Cherry", "Date", "Elder"}[id - 1]);
    // Apple belongs to both suppliers, Banana only to 30, Date and Elder only to 31, and Cherry to
    // none. The delete tests rest on this: a product goes with its last supplier, and one without
    // a link is refused.
    Link(1, 30);
    Link(1, 31);
    Link(2, 30);
    Link(4, 31);
    Link(5, 31);
    Commit();
  }
  void TearDown() override {
    // The totals are worked out in the background, so the screen may only be destroyed once none
    // is running. The wait gives up after 20 seconds.
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  // Asked from SetUp and not from a constructor, so the override of a derived class takes effect.
  virtual bool ThroughServer() const { return false; }
  // Each product starts with a quantity of 1, a cost of 5 and a retail price of 10; the snapshot,
  // discount and price check tests count on these numbers.
  void Product(int id, const QString& name) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, COSTPRICE, "
            "VATINC, QUANTITY, QUANTITYTOTAL, CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, ?, ?, 'FRUIT', "
            "10, 5, 'yes', 1, 1, 'no', 'no', 'no', 'unit', false)",
            {id, name, name + " desc", "G" + QString::number(id)});
  }
  void Link(int pid, int supplier) {
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, ?, ?)", {pid, supplier});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (-1, ?, ?, ?)", {pid, type, code});
  }
  // Each call puts one more piece at the named place. In a snapshot it adds to the product's own
  // quantity, so Apple with one location counts 2.
  void Location(int pid, const QString& name) {
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, ?, ?, 1)", {pid, name});
  }
  // Opens the screen on what is committed by then, so a test commits its rows first. It waits for
  // the background totals, so they are not still running when the test begins.
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->resize(1024, 740);
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }
  void Select(const QList<int>& pids) { inventorytest::Select(*Inventory, pids); }
  // Commits the main form's work first, so the query sees what a command of the screen has just
  // written.
  QVariant Db(const QString& sql, const QVariantList& params = {}) {
    Form->CommitWork();
    return Scalar(sql, params);
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Db(sql, params).toInt(); }
  // Returns the first column of the rows as text. It commits before reading, to see the screen's
  // changes, and again afterwards, so that the read leaves no old transaction open.
  QStringList Column(const QString& sql) {
    Form->CommitWork();
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), sql);
    while (q.next()) out << q.value(0).toString();
    Commit();
    return out;
  }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TViewPForm> Inventory;
};

// ---- removing products and codes ----

TEST_F(InventoryBulkTest, DeletingInASupplierViewRemovesThatSuppliersLink) {
  TViewPForm& f = Shown();
  // The box is set before the view is opened, because ViewPerSupplier takes the supplier from it.
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(31));
  f.rbPerSupplier->setChecked(true);
  f.ViewPerSupplier();
  Select({1});
  f.DeleteProduct1Click();
  // Only the link to supplier 31 is gone. Apple is still linked to 30, so the product itself
  // stays.
  EXPECT_EQ(Column("select SUPPLIERID from RELATEDSUPPP where PRODUCTID = 1"), QStringList{"30"});
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = 1"), 1);
}

TEST_F(InventoryBulkTest, AProductWithoutALinkIsRefused) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  // Cherry is the one product that SetUp links to no supplier.
  Select({3});
  Dialogs->ExpectMessage("Please link the product to a company first!");
  f.DeleteProduct1Click();
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID = 3"), 1);
}

TEST_F(InventoryBulkTest, CodesOnlyRemovesCodesAndNoProduct) {
  Code(1, "Bar C", "6001");
  Code(2, "Bar C", "7001");
  Code(4, "Bar C", "8001");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Select({1, 2});
  // Two questions are asked even though only codes are at stake, and both need a Yes. The count is
  // that of the selected products.
  Dialogs->ExpectMessage("Delete all codes for selected product(s)? Count 2", platform::mrYes);
  Dialogs->ExpectMessage("Delete the selected product(s)? Count 2", platform::mrYes);
  // The answer is false although the codes were removed, as no product was.
  EXPECT_FALSE(f.Rem_prod(true, true, true));
  EXPECT_EQ(Column("select BARCODE from BARCODE"), QStringList{"8001"});
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 5);
  // No at the second question removes nothing.
  Select({4});
  Dialogs->ExpectMessage("Delete all codes", platform::mrYes);
  Dialogs->ExpectMessage("Delete the selected", platform::mrNo);
  f.Rem_prod(true, true, true);
  EXPECT_EQ(Count("select count(*) from BARCODE"), 1);
}

TEST_F(InventoryBulkTest, DuplicateCodesKeepTheLowestRowOfEachProduct) {
  // Three rows of Apple share one code, and the differing type does not set the third apart.
  // Banana's row has the same code under another product and so is no duplicate: of four rows two
  // go.
  Code(1, "Bar C", "6001");
  Code(1, "Bar C", "6001");
  Code(1, "Stock C", "6001");
  Code(2, "Bar C", "6001");
  Commit();
  // Read before the delete, because the row with this id is the one that has to survive.
  const int lowest = Db("select min(BARCODEID) from BARCODE where PRODUCTID = 1").toInt();
  EXPECT_EQ(inventory::DeleteDuplicateItemCodes(), 2);
  EXPECT_EQ(Column("select PRODUCTID || ':' || BARCODEID from BARCODE order by PRODUCTID"),
            (QStringList{"1:" + QString::number(lowest), Column("select '2:' || BARCODEID from BARCODE where PRODUCTID = 2")[0]}));
}

// ---- suppliers ----

TEST_F(InventoryBulkTest, SupplierDeleteGuards) {
  // The three suppliers cover the guards: 32 has goods received and no products, 31 has both, and
  // 30 has products only.
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (32, 'Goods Only')");
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (-1, 'A1', 32)");
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID) values (-1, 'A2', 31)");
  Commit();
  TViewPForm& f = Shown();
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(32));
  Dialogs->ExpectMessage("Goods Only is linked to your Goods purchased and can not be deleted.");
  f.DeleteSupplier1Click();
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 32"), 1);

  // With products: they go (product 1 keeps its other supplier), the supplier stays.
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(31));
  // Goods received keep the supplier itself from being deleted, so the question offers to delete
  // its products instead.
  Dialogs->ExpectMessage("Would you like to DELETE the products related to this supplier", platform::mrOk);
  Dialogs->ExpectMessage("WARNING! Delete supplier Brewers Ltd", platform::mrYes);
  f.DeleteSupplier1Click();
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP where SUPPLIERID = 31"), 0);
  // Date and Elder had only supplier 31 and are gone. Apple still has 30, and Cherry was never
  // linked.
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 31"), 1);

  // A supplier without goods goes with its products.
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(30));
  Dialogs->ExpectMessage("WARNING! Delete supplier Fresh Farms", platform::mrYes);
  f.DeleteSupplier1Click();
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 30"), 0);
  // Apple lost its link to 31 in the step before, so 30 was its last supplier and it goes now,
  // along with Banana.
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), QStringList{"3"});
}

TEST_F(InventoryBulkTest, ASupplierWithSalesIsKept) {
  ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME, SUPPID) values (-1, 'Apple', 30)");
  Commit();
  TViewPForm& f = Shown();
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(30));
  Dialogs->ExpectMessage("Fresh Farms is linked to products sold.");
  f.DeleteSupplier1Click();
  // The refusal comes before anything is touched: the links of Apple and Banana are both still
  // there.
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP where SUPPLIERID = 30"), 2);
}

TEST_F(InventoryBulkTest, RenamingASupplier) {
  TViewPForm& f = Shown();
  // Even the supplier's own present name counts as in use.
  Dialogs->ExpectInput("Enter New Name", "Fresh Farms");
  Dialogs->ExpectMessage("The name is already in use");
  f.ChangeCompName(30);
  Dialogs->ExpectInput("Enter New Name", "Brewers Ltd");
  Dialogs->ExpectMessage("The name is already in use");
  f.ChangeCompName(30);
  // A name of blanks ends the change without a message, and the next rename still finds the
  // supplier.
  Dialogs->ExpectInput("Enter New Name", "   ");
  f.ChangeCompName(30);
  Dialogs->ExpectInput("Enter New Name", "Farm Fresh");
  f.ChangeCompName(30);
  EXPECT_EQ(Db("select COMPANYNAME from SUPPLIER where SUPPLIERID = 30").toString(), "Farm Fresh");
}

TEST_F(InventoryBulkTest, AMergeAnsweredNoKeepsBoth) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Dialogs->ExpectMessage("You can merge two products into one.", platform::mrYes);
  Dialogs->ExpectMessage("Double click the product you want to merge.");
  f.MergeProducts1Click();
  // The merge goes by two double clicks: the first takes Apple as the product that disappears, the
  // second takes Banana as the one that stays and asks for confirmation.
  f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(1), 0));
  Dialogs->ExpectMessage("Now select the product to merge Apple into.");
  f.DBGrid1DblClick();
  f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(2), 0));
  Dialogs->ExpectMessage("Continue to merge Apple into Banana?", platform::mrNo);
  f.DBGrid1DblClick();
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTID in (1, 2)"), 2);
  // The target is still remembered after the No; only the products are left as they were.
  EXPECT_EQ(f.gMergeProduct.Into, "Banana");
}

TEST_F(InventoryBulkTest, ARefusedRightChangesNothing) {
  Form->The_UserID = kNobody;
  TViewPForm& f = Shown();
  // The nullopt cancels the request for an authorising code, so each command has to end there.
  // Deleting products and suppliers asks right 36, locations and name case right 40.
  Dialogs->ExpectInput(Prompt(36), std::nullopt);
  f.DeleteProducts1Click();
  Dialogs->ExpectInput(Prompt(36), std::nullopt);
  f.DeleteSupplier1Click();
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f.DeleteLocations1Click();
  Dialogs->ExpectInput(Prompt(40), std::nullopt);
  f.ChangeProductNameCase(true);
  EXPECT_EQ(Count("select count(*) from PRODUCT where PRODUCTNAME = 'Apple'"), 1);
}

// ---- the file-driven delete ----

class InventoryFileDeleteTest : public InventoryBulkTest {
protected:
  // Builds a line of 34 fields with the name in the first and the GUID in the last, the rest
  // empty.
  QString Line(const QString& name, const QString& guid) {
    QStringList f(34);
    f[0] = name;
    f[33] = guid;
    return f.join(',');
  }
  // Writes the lines anew on each run, so nothing of an earlier file remains. The first line is
  // taken as the header and not as a product, which is why the callers pass one.
  inventory::RFileDelete Run(const QStringList& lines) {
    const QString path = Dir.filePath("delete.csv");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    file.close();
    return inventory::DeleteProductsByFile(path);
  }
  // The log is written beside the file that was read. The empty piece after the last line break is
  // dropped, so the size is the number of lines.
  QStringList Log() {
    QFile f(Dir.filePath("DeleteProduct.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QTemporaryDir Dir;
};

TEST_F(InventoryFileDeleteTest, LinesOfTheFile) {
  // A product on a button may not be deleted, which blocks the line for Date further down.
  ExecSql(Sql(), "insert into BUTTONS (BID, PRODUCTID, NAME) values (-1, 4, 'Date')");
  Location(2, "Back");
  Location(1, "Front");
  Commit();
  const inventory::RFileDelete r =
      Run({"header", Line("Banana", "G1"), Line("Cherry", "G3"), "short,line", Line("Date", "nope"), Line("Elder", "zz")});
  const QStringList log = Log();
  ASSERT_GE(log.size(), 3);
  EXPECT_EQ(log[0], "Import log file for fileName: delete.csv");
  EXPECT_TRUE(log[1].startsWith("Date: "));
  EXPECT_EQ(log[2], "Record count: 5");
  // The first three lines are the file name, the date and the count; what follows is the outcome
  // per line.
  const QStringList body = log.mid(3);
  // Five lines give eight entries. G1 is Apple's GUID, so the Banana line deletes two products;
  // Cherry matches by both and is logged once; the short line gives one entry; Date and Elder give
  // two each, for the unknown GUID and for the name.
  ASSERT_EQ(body.size(), 8) << body.join('\n').toStdString();
  EXPECT_EQ(body[0], "Deleted GUID,G1,Banana");
  EXPECT_EQ(body[1], "Deleted NAME,G1,Banana");
  EXPECT_EQ(body[2], "Deleted GUID,G3,Cherry");  // one product by both: once
  EXPECT_TRUE(body[3].contains("34")) << body[3].toStdString();
  EXPECT_EQ(body[4], "GUID Not Found,nope,Date");
  EXPECT_TRUE(body[5].contains("is linked to a button")) << body[5].toStdString();
  EXPECT_EQ(body[6], "GUID Not Found,zz,Elder");
  EXPECT_EQ(body[7], "Deleted NAME,zz,Elder");
  // The short line and the product on a button count as errors. An unknown GUID is logged but not
  // counted.
  EXPECT_EQ(r.Errors, 2);
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), QStringList{"4"});
  EXPECT_EQ(Count("select count(*) from LOCATION"), 0);
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP where PRODUCTID <> 4"), 0);
}

TEST_F(InventoryFileDeleteTest, HeaderOnly) {
  const inventory::RFileDelete r = Run({"header"});
  // The date line is compared with itself, as its text changes from run to run; what is checked is
  // that three lines exist and that the header is not counted as a record.
  EXPECT_EQ(Log(), (QStringList{"Import log file for fileName: delete.csv", Log()[1], "Record count: 0"}));
  EXPECT_EQ(r.Errors, 0);
  EXPECT_EQ(Count("select count(*) from PRODUCT"), 5);
}

class InventoryFileDeleteServerTest : public InventoryFileDeleteTest {
  bool ThroughServer() const override { return true; }
};

TEST_F(InventoryFileDeleteServerTest, ThroughTheServer) {
  Run({"header", Line("Banana", "G1")});
  // One line removes two products here too: Apple by the GUID and Banana by the name.
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), (QStringList{"3", "4", "5"}));
}

// ---- locations ----

TEST_F(InventoryBulkTest, DeleteLocationsAnsweredNoChangesNothing) {
  Location(1, "Back");
  Commit();
  TViewPForm& f = Shown();
  // Three runs: No at the first question, No at the second, and Yes to both. Only the last may
  // delete.
  Dialogs->ExpectMessage("Delete all locations on the system?", platform::mrNo);
  f.DeleteLocations1Click();
  Dialogs->ExpectMessage("Delete all locations on the system?", platform::mrYes);
  Dialogs->ExpectMessage("The QTY will be discarded", platform::mrNo);
  f.DeleteLocations1Click();
  EXPECT_EQ(Count("select count(*) from LOCATION"), 1);
  // The command leaves an entry in the event table, counted after the refused runs and again after
  // the completed one, so a No must not be logged as a delete.
  const QString logged = "select count(*) from E_REPORT where ERP_METHOD = 'DeleteLocations1Click'";
  EXPECT_EQ(Count(logged), 0);
  Dialogs->ExpectMessage("Delete all locations on the system?", platform::mrYes);
  Dialogs->ExpectMessage("The QTY will be discarded", platform::mrYes);
  f.DeleteLocations1Click();
  EXPECT_EQ(Count("select count(*) from LOCATION"), 0);
  EXPECT_EQ(Count(logged), 1);
}

TEST_F(InventoryBulkTest, LinkingToALocationInOtherCaseAddsNoRow) {
  Location(1, "Back");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Select({1, 2});
  // Takes the place of the location chooser and answers in lower case, while the stored name is
  // "Back".
  TViewPForm::ChooseLocation = [](TViewPForm&) { return QString("back"); };
  Dialogs->ExpectMessage("Stock Allocation");
  Dialogs->ExpectMessage("You have selected to link 2 product(s) to location: back Continue?", platform::mrYes);
  Dialogs->ExpectMessage("Location transfer completed");
  f.Location4Click();
  // The hook is static and would otherwise stay set for the tests that follow.
  TViewPForm::ChooseLocation = nullptr;
  // Apple's "Back" matches whatever the case, so it keeps its single row as written. Banana gets a
  // new row, stored in upper case.
  EXPECT_EQ(Column("select TABLEID || ':' || LOCATION from LOCATION order by TABLEID"), (QStringList{"1:Back", "2:BACK"}));
}

// ---- case, prefixes, makes and the constraint ----

TEST_F(InventoryBulkTest, UpperCasingRewritesAllFourTables) {
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, PRODUCTNAME) values (-1, 'A', 30, 'Apple')");
  ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTNAME) values (-1, 'Apple')");
  ExecSql(Sql(), "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTNAME) values (-1, 'Apple')");
  Commit();
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("Change all product names to upper case?", platform::mrYes);
  f.ChangeProductNameCase(true);
  for (const char* sql : {"select PRODUCTNAME from PRODUCT where PRODUCTID = 1", "select PRODUCTNAME from GOODSRECIEVED",
                          "select PRODUCTNAME from PRODUCTSSOLD", "select PRODUCTNAME from PRODUCTSSOLDTEMP"})
    EXPECT_EQ(Db(sql).toString(), "APPLE") << sql;
  // The description changes along with the name.
  EXPECT_EQ(Db("select INVDESCRIPTION from PRODUCT where PRODUCTID = 1").toString(), "APPLE DESC");
  Dialogs->ExpectMessage("Change all company names to lower case?", platform::mrYes);
  f.ChangeCompanyNameCase(false);
  EXPECT_EQ(Db("select COMPANYNAME from SUPPLIER where SUPPLIERID = 30").toString(), "fresh farms");
}

TEST_F(InventoryBulkTest, ItemCodePrefix) {
  // Only this code meets the conditions of the last case: the selected product, type Bar C, a
  // leading 2 and a length of 3. The others each miss one of them: the first character, the
  // length, the type or the product.
  Code(1, "Bar C", "2ab");
  Code(1, "Bar C", "3ab");
  Code(1, "Bar C", "2abc");
  Code(1, "Stock C", "2ab");
  Code(2, "Bar C", "2xy");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  const struct {
    const char* start;
    // With nullptr no question about the length is expected, as after an empty start; an empty
    // text means it is asked and left blank. Both cases leave the codes alone.
    const char* length;
    QStringList codes;
  } cases[] = {
      {"", nullptr, {"2ab", "2ab", "2abc", "3ab"}},
      {"2", "", {"2ab", "2ab", "2abc", "3ab"}},
      {"2", "3", {"2ab", "2abc", "3ab", "X2AB"}},  // the 2ab left is the Stock C code
  };
  for (const auto& c : cases) {
    Select({1});
    Dialogs->ExpectInput("Enter leading character", "x");
    Dialogs->ExpectInput("to codes starting with", c.start);
    if (c.length) Dialogs->ExpectInput("Length of item code", c.length);
    Dialogs->ExpectMessage("This will add a leading x", platform::mrYes);
    f.AddLeadingCharacter();
    // The rewritten code is stored in upper case with its prefix: 2ab becomes X2AB.
    EXPECT_EQ(Column("select BARCODE from BARCODE where PRODUCTID = 1 order by BARCODE, TYPE"), c.codes) << c.start;
  }
  EXPECT_EQ(Db("select BARCODE from BARCODE where PRODUCTID = 2").toString(), "2xy");
  Select({1});
  Dialogs->ExpectInput("Enter leading character", "xy");
  Dialogs->ExpectMessage("Only enter 1 char at a time!");
  f.AddLeadingCharacter();
}

TEST_F(InventoryBulkTest, MakeOfTheSelectedProducts) {
  ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (7, 'Acme')");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  Select({1, 2});
  // An id without a name counts as no choice: there is no question to confirm, and no product gets
  // make 7.
  TViewPForm::ChooseMake = [](TViewPForm&) { return std::make_optional(std::pair<int, QString>(7, QString())); };
  Dialogs->ExpectMessage("Select the Make you requier and close the form");
  f.SetProductMake();
  EXPECT_EQ(Count("select count(*) from PRODUCT where MAKERID = 7"), 0);
  TViewPForm::ChooseMake = [](TViewPForm&) { return std::make_optional(std::pair<int, QString>(7, QString("Acme"))); };
  Dialogs->ExpectMessage("Select the Make you requier and close the form");
  Dialogs->ExpectMessage("The selected products Makes will be changed to :ACME Continue?", platform::mrYes);
  f.SetProductMake();
  TViewPForm::ChooseMake = nullptr;
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT where MAKERID = 7 order by PRODUCTID"), (QStringList{"1", "2"}));
}

TEST_F(InventoryBulkTest, InvoiceConstraint) {
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("This constraint, if set");
  Dialogs->ExpectInput("Enter invoice constraint in liters", "150");
  f.InvoiceConstraint1Click();
  // The liters, the fixed name and the status are checked as one text, and a single row is
  // expected.
  EXPECT_EQ(Column("select cast(INVC_CONSTRAINT as integer) || ':' || INVC_NAME || ':' || INVC_STATUS from INVCONSTRAINTS where "
                   "INVC_FIELD_NAME = 'Volume_Constraint'"),
            QStringList{"150:Liquor Volume:A"});
  Dialogs->ExpectMessage("This constraint, if set");
  Dialogs->ExpectInput("Enter invoice constraint in liters", "abc");
  Dialogs->ExpectMessage("Only enter Liters - for example 150");
  f.InvoiceConstraint1Click();
  // The refused entry neither removed the stored row nor added a second one.
  EXPECT_EQ(Count("select count(*) from INVCONSTRAINTS where INVC_FIELD_NAME = 'Volume_Constraint'"), 1);
  // A failing insert keeps the old row: the delete is undone with it.
  ExecSql(Sql(), "create exception E_NO_CONSTRAINT 'no'");
  Commit();
  // Makes the insert fail after the old row has been deleted, which is the only way to see that
  // both belong to one transaction.
  ExecSql(Sql(), "create trigger T_NO_CONSTRAINT for INVCONSTRAINTS before insert as begin exception E_NO_CONSTRAINT; end");
  Commit();
  Dialogs->ExpectMessage("This constraint, if set");
  Dialogs->ExpectInput("Enter invoice constraint in liters", "200");
  // The user gets the same message as for a text that is no number, although 200 is a valid
  // amount.
  Dialogs->ExpectMessage("Only enter Liters - for example 150");
  f.InvoiceConstraint1Click();
  EXPECT_EQ(Column("select cast(INVC_CONSTRAINT as integer) from INVCONSTRAINTS where INVC_FIELD_NAME = 'Volume_Constraint'"),
            QStringList{"150"});
}

// ---- snapshots ----

TEST_F(InventoryBulkTest, TheListedProductsBecomeOneCompleteSnapshotSheet) {
  Location(1, "Back");  // one more at the back: Apple holds 2
  Code(4, "Bar C", "8001");
  Code(4, "Stock C", "8002");
  Commit();
  TViewPForm& f = Shown();
  const struct {
    const char* view;
    std::function<void()> list;
    QStringList lines;  // PRODUCTID:QTY of the new sheet
  } cases[] = {
      {"all products", [&] { f.ViewAllProducts(); }, {"1:2", "2:1", "3:1", "4:1", "5:1"}},
      {"one supplier's, none selected",
       [&] {
         f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(31));
         f.rbPerSupplier->setChecked(true);
         f.ViewPerSupplier();
         // Clears the selection: with no row selected the whole list goes into the sheet.
         Select({});
       },
       {"1:2", "4:1", "5:1"}},
      {"an item code list, two rows of Date",
       [&] {
         f.OpenProductList({}, {}, {}, {}, {}, {}, {}, "800");
         f.DBGrid1->setFocus();
         // The text "800" finds both 8001 and 8002, so Date stands in the grid twice. The sheet
         // must still hold it once, with its quantity of 1 and not 2.
         EXPECT_EQ(f.Rows().Count(), 2);
       },
       {"4:1"}},
  };
  QList<int> sheets;
  // A sheet is named by its second: each save a second apart.
  platform::Clock::SetRunningFrom(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
  for (const auto& c : cases) {
    platform::Clock::Advance(1000);
    c.list();
    ASSERT_GT(f.Rows().Count(), 0) << c.view;
    f.Track1Click();
    const int sheet = f.fLastSnapshotSheet;
    ASSERT_GT(sheet, 0) << c.view;
    // Each save has to make a sheet of its own and not add to the one before.
    EXPECT_FALSE(sheets.contains(sheet)) << c.view;
    sheets << sheet;
    EXPECT_EQ(Column("select STOCKTAKE_TYPE || ':' || PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = " +
                     QString::number(sheet)),
              QStringList{"snapShotItems:Complete"})
        << c.view;
    EXPECT_TRUE(Db("select STOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {sheet})
                    .toString()
                    .startsWith("Selected Products saved at "))
        << c.view;
    EXPECT_EQ(Column("select PRODUCTID || ':' || cast(QTY as integer) from TRACKQTYUPDATE where STOCKTAKEID = " +
                     QString::number(sheet) + " order by PRODUCTID"),
              c.lines)
        << c.view;
    EXPECT_FALSE(f.ProgressBar1->isVisible()) << c.view;
  }
  // The clock is shared by the whole program, so it goes back to real time before other tests run.
  platform::Clock::Reset();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 3);
  // The product quantities are only read.
  EXPECT_EQ(Count("select count(*) from PRODUCT where QUANTITY <> 1"), 0);
}

class InventoryBulkServerTest : public InventoryBulkTest {
  bool ThroughServer() const override { return true; }
};

TEST_F(InventoryBulkServerTest, TheListedProductsBecomeASnapshotSheetThroughTheServer) {
  Location(3, "Back");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  f.Track1Click();
  ASSERT_GT(f.fLastSnapshotSheet, 0);
  // Cherry holds its own 1 and the 1 in the location, so 2; the rest keep 1.
  EXPECT_EQ(Column("select PRODUCTID || ':' || cast(QTY as integer) from TRACKQTYUPDATE where STOCKTAKEID = " +
                   QString::number(f.fLastSnapshotSheet) + " order by PRODUCTID"),
            (QStringList{"1:1", "2:1", "3:2", "4:1", "5:1"}));
  EXPECT_EQ(Column("select STOCKTAKE_TYPE || ':' || PROCESS_STATUS from STOCKTAKES"), QStringList{"snapShotItems:Complete"});
}

TEST_F(InventoryBulkTest, AnEmptyListSavesNoSheet) {
  TViewPForm& f = Shown();
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(30));
  // The links go after the screen has opened and before the view is read, so the supplier is still
  // in the box but its list comes up empty.
  ExecSql(Sql(), "delete from RELATEDSUPPP where SUPPLIERID = 30");
  Commit();
  f.rbPerSupplier->setChecked(true);
  f.ViewPerSupplier();
  ASSERT_EQ(f.Rows().Count(), 0);
  f.Track1Click();
  EXPECT_EQ(Count("select count(*) from STOCKTAKES"), 0);
}

TEST_F(InventoryBulkTest, TheWholeStockSnapshotRunsInTheBackground) {
  Location(2, "Back");
  Commit();
  TViewPForm& f = Shown();
  Dialogs->ExpectMessage("Snapshot all your product qty?", platform::mrNo);
  f.Saveentireproductholding1Click();
  // A No must not even start the background work.
  EXPECT_EQ(Form->SnapshotsRunning(), 0);
  Dialogs->ExpectMessage("Snapshot all your product qty?", platform::mrYes);
  Dialogs->ExpectMessage("Snapshot started, it will run in background");
  f.Saveentireproductholding1Click();
  // The command returns before the sheet is written, so the rows may only be read once no snapshot
  // is running. The wait ends after 60 seconds.
  QTRY_COMPARE_WITH_TIMEOUT(Form->SnapshotsRunning(), 0, 60000);
  EXPECT_EQ(Column("select STOCKTAKE_TYPE from STOCKTAKES"), QStringList{"snapShotAll"});
  EXPECT_EQ(Column("select T.PRODUCTID || ':' || cast(T.QTY as integer) from TRACKQTYUPDATE T join STOCKTAKES S on "
                   "S.STOCKTAKEID = T.STOCKTAKEID order by T.PRODUCTID"),
            (QStringList{"1:1", "2:2", "3:1", "4:1", "5:1"}));
  EXPECT_FALSE(Form->f_Snapshot_Thread_Running);
}

// ---- discounts, the price check and the supplier transfer ----

TEST_F(InventoryBulkTest, TheDiscountFormOpensOnTheCurrentProductAfterBothRights) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  const struct {
    const char* name;
    int user;
    // An empty text means the code is asked for and the prompt cancelled; any other text is typed
    // in as the answer.
    std::optional<QString> code40, code26;  // authorising codes asked for; nullopt: not asked
    bool opens;
  } cases[] = {
      {"holder of both", kHolder, std::nullopt, std::nullopt, true},
      {"right 40 refused", kNobody, QString(), std::nullopt, false},
      {"right 26 refused", kNobody, QString::number(kHolder * 101), QString(), false},
      {"both authorised", kNobody, QString::number(kHolder * 101), QString::number(kHolder * 101), true},
  };
  // The fixture gives the holder only 36 and 40, so right 26 is added here.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 26)", {kHolder});
  Commit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->The_UserID = c.user;
    f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(2), 0));
    // Turns the table's empty text into a cancelled prompt. Right 40 is asked first, so when it is
    // refused no prompt for 26 may follow.
    if (c.code40) Dialogs->ExpectInput(Prompt(40), c.code40->isEmpty() ? std::nullopt : c.code40);
    if (c.code26) Dialogs->ExpectInput(Prompt(26), c.code26->isEmpty() ? std::nullopt : c.code26);
    // Stays 0 when the form does not open, and no product has that id.
    int shownFor = 0;
    QString retail;
    if (c.opens)
      Dialogs->ExpectModal("TDiscPForm", [&](platform::Form& form) {
        auto& d = static_cast<TDiscPForm&>(form);
        shownFor = d.ProductID();
        retail = d.RetailEdit->text();
        return int(platform::mrOk);
      });
    f.Discount1Click();
    EXPECT_EQ(shownFor, c.opens ? 2 : 0);
    if (c.opens) {
      EXPECT_EQ(retail, "10.00");
    }
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(InventoryBulkTest, TheIntegrityTestListsProductsWhoseCostWithVatIsAboveRetail) {
  TFileCatcher files;
  // Sends the opening of files to the catcher, so no editor starts during the test and the address
  // can be checked.
  QDesktopServices::setUrlHandler("file", &files, "Open");
  // With 15 percent VAT, Cherry's cost of 9 becomes 10.35 and passes its retail price of 10. A
  // cost of 8 becomes exactly 9.20, which equals the retail price of the last case and is not
  // listed.
  Form->Per_Vat = 15;
  TViewPForm& f = Shown();
  const QString file = Home.Path("files/CostMoreThanRetail.csv");
  const struct {
    const char* name;
    const char* update;  // of PRODUCT before the check
    int answer;
    bool allOk;
    QStringList listed;  // names in the file; empty with no file
  } cases[] = {
      {"answered No", "update PRODUCT set COSTPRICE = 12 where PRODUCTID = 1", platform::mrNo, false, {}},
      {"every cost below", "update PRODUCT set COSTPRICE = 5", platform::mrYes, true, {}},
      {"cost above retail, and with VAT", "update PRODUCT set COSTPRICE = iif(PRODUCTID = 1, 12, iif(PRODUCTID = 3, 9, 5))",
       platform::mrYes, false, {"Apple", "Cherry"}},
      {"cost with VAT equal to retail", "update PRODUCT set COSTPRICE = iif(PRODUCTID = 2, 8, 5), RETAILPRICE = 9.2",
       platform::mrYes, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the case before would make the answer No look as if it had written one.
    QFile::remove(file);
    files.Opened.clear();
    ExecSql(Sql(), c.update);
    Commit();
    Dialogs->ExpectMessage("Check that cost price is not bigger than the retail price for all products. Continue?",
                           c.answer);
    if (c.allOk) Dialogs->ExpectMessage("All OK!");
    f.IntegrityTest1Click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    if (c.answer == platform::mrNo) {
      EXPECT_FALSE(QFile::exists(file));
      continue;
    }
    // The file is written and opened even when nothing is wrong and "All OK!" is shown.
    ASSERT_EQ(files.Opened.size(), 1);
    EXPECT_EQ(files.Opened[0].toLocalFile(), file);
    QStringList names;
    // Lines without a positive number in the first field, such as headings, are passed over. The
    // name is the second field, taken without its quotes.
    for (const QString& line : Home.ReadFile("files/CostMoreThanRetail.csv").split('\n'))
      if (line.section(',', 0, 0).toInt() > 0) names << line.section(',', 1, 1).remove('"');
    EXPECT_EQ(names, c.listed);
  }
  // The catcher is a local object, so it has to be unregistered before it goes out of scope.
  QDesktopServices::unsetUrlHandler("file");
}

TEST_F(InventoryBulkTest, TransferToASupplierAsksRight40AndKeepsTheChosenSupplier) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  const struct {
    const char* name;
    int user;
    std::optional<QString> code;  // authorising code asked for
    bool opens;
  } cases[] = {
      {"holder", kHolder, std::nullopt, true},
      {"refused", kNobody, QString(), false},
      {"authorised", kNobody, QString::number(kHolder * 101), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->The_UserID = c.user;
    // Set again for each case, since the last check is that the command leaves this choice as it
    // was.
    f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(31));
    f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(1), 0));
    if (c.code) Dialogs->ExpectInput(Prompt(40), c.code->isEmpty() ? std::nullopt : c.code);
    if (c.opens)
      Dialogs->ExpectModal("TTransferForm", [](platform::Form& shown) {
        EXPECT_EQ(static_cast<TTransferForm&>(shown).TPID, 1);
        return int(platform::mrCancel);
      });
    f.TransferItem1Click();
    EXPECT_EQ(Dialogs->Pending(), 0u);
    EXPECT_EQ(f.Comp_ComboBox->currentData().toInt(), 31);
  }
  // The form was cancelled each time it opened, so the five links from SetUp are unchanged.
  EXPECT_EQ(Count("select count(*) from RELATEDSUPPP"), 5);
}

// ---- the description panel and the Delete key on suppliers ----

TEST_F(InventoryBulkTest, TheDescriptionPanelsDeleteRemovesTheDescription) {
  ExecSql(Sql(), "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, 1, 'Crisp and red')");
  ExecSql(Sql(), "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, 2, 'Yellow')");
  Commit();
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  ASSERT_TRUE(f.DescriptionMenu);
  // The entry is looked up by its text and triggered through the menu, so the connection behind it
  // is tested as well.
  QAction* remove = nullptr;
  for (QAction* a : f.DescriptionMenu->actions())
    if (a->text() == QLatin1String("Delete")) remove = a;
  ASSERT_TRUE(remove);
  f.DBGrid1->setCurrentIndex(f.Rows().index(f.Rows().RowOf(1), 0));
  Dialogs->ExpectMessage("Delete description for Apple ?", platform::mrNo);
  remove->trigger();
  EXPECT_EQ(Count("select count(*) from DESCRIPTION"), 2);
  Dialogs->ExpectMessage("Delete description for Apple ?", platform::mrYes);
  remove->trigger();
  // Only the note of the current product is gone, and the panel is emptied with it.
  EXPECT_EQ(Column("select NOTE from DESCRIPTION"), QStringList{"Yellow"});
  EXPECT_TRUE(f.MDescription->toPlainText().isEmpty());
}

TEST_F(InventoryBulkTest, DeleteInTheSupplierBoxOrGridDeletesTheSupplierInTheBox) {
  TViewPForm& f = Shown();
  f.ViewAllProducts();
  f.SidePanel->setVisible(true);
  // The key is pressed in both widgets, but the supplier it acts on is the one in the box, also
  // when the grid receives the key.
  for (QWidget* w : std::initializer_list<QWidget*>{f.Comp_ComboBox, f.SupplierGrid}) {
    f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(30));
    Dialogs->ExpectMessage("WARNING! Delete supplier Fresh Farms", platform::mrNo);
    QTest::keyClick(w, Qt::Key_Delete);
    EXPECT_EQ(Dialogs->Pending(), 0u) << w->metaObject()->className();
  }
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 30"), 1);
  f.Comp_ComboBox->setCurrentIndex(f.Comp_ComboBox->findData(30));
  Dialogs->ExpectMessage("WARNING! Delete supplier Fresh Farms", platform::mrYes);
  QTest::keyClick(f.SupplierGrid, Qt::Key_Delete);
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 30"), 0);
  // Apple keeps its other supplier; Banana had only this one.
  EXPECT_EQ(Column("select PRODUCTID from PRODUCT order by PRODUCTID"), (QStringList{"1", "3", "4", "5"}));
}

}  // namespace

#include "InventoryBulkTest.moc"
