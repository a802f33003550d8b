// The cloud jobs on a real store: a product removed by name or GUID without dialogs, the clean-up of sold
// lines that lost their sale with the invoice repair, each committed as one unit or not at all.
#include "pos/stockservices/tests/SaleRows.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

constexpr int kAcme = 1;

// Each test follows one path: rows are put in and committed, the job is run on Form, Reread drops
// what the job left uncommitted, and the checks then read the tables and the E_REPORT log.
class CloudJobsTest : public StockServicesTest {
public:
  void Exec(const QString& sql) { ExecSql(Sql(), sql); }
  // Add is given no GUID, so a second statement sets it. The supplier link gets the key 100 + id,
  // so product 1 has link 101 and several products can stand side by side. SetUp has already
  // stored the supplier it points to.
  void Product(int id, const QString& name, const QString& guid) {
    Add({id, name});
    ExecSql(Sql(), "update PRODUCT set GUID = ? where PRODUCTID = ?", {guid, id});
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
            {100 + id, kAcme, id});
  }
  // A row here makes the job refuse the product. The key follows from the product, so product 1
  // gets button 201.
  void Button(int pid) {
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID) values (?, 'BitBtn2', 1, 'X', ?)",
            {200 + pid, pid});
  }
  QList<QVariant> Products() {
    QList<QVariant> ids;
    for (const QVariantList& r : Rows("select PRODUCTID from PRODUCT order by PRODUCTID")) ids << r[0];
    return ids;
  }
  // Rows come back in ERP_ID order, so an expected list checks the sequence as well as the texts.
  // A null method counts as an empty one.
  QStringList Log(const QString& method) {
    QStringList texts;
    for (const QVariantList& r : Rows("select ERRORLOG from E_REPORT where coalesce(ERP_METHOD, '') = ? order by ERP_ID",
                                      {method}))
      texts << r[0].toString();
    return texts;
  }
  // Rolling back first throws away anything the job did without committing it. Checks made after
  // this call therefore fail for a job that forgot its commit, where reading on in the same
  // transaction could hide it.
  void Reread() {
    Db->MainTransaction.Rollback();
    Db->MainTransaction.StartTransaction();
  }

protected:
  // The base class has to run first because Sql() needs its store. The supplier must be there
  // before the first Product call links to it.
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'Acme')", {kAcme});
  }
};

// ---- removing a product ----

struct RRemoveCase {
  // This becomes the last part of the test's name, so it must be unique in the table and hold
  // nothing but letters, digits and underscores, or GoogleTest rejects the suite.
  const char* Name;
  std::function<void(CloudJobsTest&)> Given;  // beyond Cola (1, "G-1") and Crisps (2, "G-2")
  // Either may come bare or with its "Param1:" or "Param2:" label, with stray spaces around the
  // value.
  QString Param1, Param2;
  // Keep these ascending, since Products sorts by PRODUCTID and the lists are compared in order.
  QList<QVariant> Left;       // products left
  QStringList Logged;         // RemoveProduct's log rows, in order
};

// GoogleTest finds this through the namespace of the struct, so it must stay beside it. Without it
// a failure would print the case as raw bytes.
void PrintTo(const RRemoveCase& c, std::ostream* os) { *os << c.Name; }

class RemoveProductTest : public CloudJobsTest, public ::testing::WithParamInterface<RRemoveCase> {};

// The refusal is logged with this text just before the "did not delete" row, so each refused
// attempt leaves two rows.
const char kButton[] = "RemoveProduct: Cola is linked to a button! First remove the button link";

// The name is handled before the GUID. With "Cola" and "G-1" the name deletes product 1 and the
// GUID then finds nothing, which leaves one log row. If a button protects product 1, it is still
// there for the GUID, so it is refused twice and leaves four rows.
const RRemoveCase kRemoveCases[] = {
    {"ALabelledNameInOtherCaseRemovesThatProduct", {}, "Param1: cOLA ", "", {2},
     {"RemoveProduct deleted product 1 \"Cola\""}},
    {"OneFoundByNameIsNotFoundAgainByItsGUID", {}, "Cola", "Param2:G-1", {2},
     {"RemoveProduct deleted product 1 \"Cola\""}},
    {"ANameAndAGUIDOfTwoProductsDeleteBoth", {}, "Param1:Cola", "Param2: G-2", {},
     {"RemoveProduct deleted product 1 \"Cola\"", "RemoveProduct deleted product 2 \"Crisps\""}},
    {"ARefusedProductIsTriedTwiceAndLogged", [](CloudJobsTest& t) { t.Button(1); }, "Cola", "G-1", {1, 2},
     {kButton, "RemoveProduct did not delete product 1 \"Cola\"", kButton,
      "RemoveProduct did not delete product 1 \"Cola\""}},
    {"OfTwoWithOneNameTheFirstGoes", [](CloudJobsTest& t) { t.Product(3, "COLA", "G-3"); }, "cola", "", {2, 3},
     {"RemoveProduct deleted product 1 \"Cola\""}},
    {"BlankParametersDeleteNothing",
     [](CloudJobsTest& t) {
       // Product 3 ends up with a single space as its name, so a search made for a blank parameter
       // would have a row to hit. All three products must survive.
       t.Product(3, "", "");
       t.Exec("update PRODUCT set PRODUCTNAME = ' ', GUID = '' where PRODUCTID = 3");
     },
     "Param1:  ", "Param2:", {1, 2, 3}, {}},
    {"AnUnknownNameAndGUIDAreSkipped", {}, "Fanta", "G-9", {1, 2}, {}},
};

TEST_P(RemoveProductTest, Case) {
  const RRemoveCase& c = GetParam();
  Product(1, "Cola", "G-1");
  Product(2, "Crisps", "G-2");
  // The extra rows go in after the two standard products, because a case may refer to them, and
  // before the commit, so that Reread keeps them. Cases without extras hold an empty function, and
  // calling that would throw.
  if (c.Given) c.Given(*this);
  Commit();
  // Counted after Given, so a third product is included. The audit check below relies on it: two
  // products before and none left means two audit rows, while a refused product gives 2 - 2 = 0.
  const int before = int(Products().size());
  {
    // Nobody is at the till: no dialog may show.
    testsupport::ScopedDialogs dialogs;
    Form->RemoveProduct(c.Param1, c.Param2);
    EXPECT_TRUE(dialogs->ShownDialogs().empty()) << dialogs->Messages().join(" | ").toStdString();
  }
  Reread();
  EXPECT_EQ(Products(), c.Left);
  EXPECT_EQ(Log("RemoveProduct"), c.Logged);
  // The request itself is traced for the signed-in user, with no method.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERRORLOG = 'Vosk request RemoveProduct' and "
                  "coalesce(ERP_METHOD, '') = '' and ERP_USERID = ?",
                  {backoffice::kHolder}),
            1);
  // Each deletion leaves its audit row.
  EXPECT_EQ(Count("select count(*) from TRACKPRODUCT where TTYPE = 'delete'"), before - c.Left.size());
}

INSTANTIATE_TEST_SUITE_P(Cloud, RemoveProductTest, ::testing::ValuesIn(kRemoveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A question that would normally need an answer counts as a refusal when nobody is at the till:
// its text goes to the log and the product stays. With one parameter filled there is a single
// attempt, hence two log rows.
TEST_F(CloudJobsTest, AProductOnAFramingJobIsKeptWithoutAsking) {
  Product(1, "Oak moulding", "G-1");
  // The order number 55 comes back in the logged question, which shows that the text was built
  // from this row.
  ExecSql(Sql(), "insert into FPRODLINK (PRODLINKID, PRODUCTID, ORDERNUMID) values (1, 1, 55)");
  Commit();
  Form->Frames = "yes";
  {
    testsupport::ScopedDialogs dialogs;
    Form->RemoveProduct("Oak moulding", "");
    EXPECT_TRUE(dialogs->ShownDialogs().empty());
  }
  Reread();
  EXPECT_EQ(Products(), (QList<QVariant>{1}));
  EXPECT_EQ(Log("RemoveProduct"), (QStringList{"RemoveProduct: Product is linked to frame construction No: 55 Continue?",
                                               "RemoveProduct did not delete product 1 \"Oak moulding\""}));
}

// ---- orphan sold lines and the invoice repair ----

class CleanupTest : public CloudJobsTest {
protected:
  // The total is what remains after the discount: sale 1005 has a line of 20, a discount of 2 and
  // a total of 18.
  void Sale(int id, const QString& state, const char* total, const char* discount = "0") {
    salerows::Sale(Sql(), id, state, total, discount);
  }
  // This makes the sold product as well as the line that ties it to the sale, so a call adds one
  // row to PRODUCTSSOLD too.
  void Line(int link, int sale, int sold, const char* total) { salerows::Line(Sql(), link, sale, sold, total); }
  void Paid(int id, int sale, const char* total) { salerows::Paid(Sql(), id, sale, total); }
  // Balanced and paid 1001 and 1005 (with a sale discount); 1002 five short of its total; 1003 unpaid;
  // 1004 open and short; line 3003 of a sale that is gone; sold product 2004 without a line.
  void Store() {
    Sale(1001, "closed", "30");
    Line(3001, 1001, 2001, "20");
    Line(3002, 1001, 2002, "10");
    Paid(4001, 1001, "30");
    // The payment of 25 matches the total while the lines reach 20, so the missing 5 has to come
    // as a line and not as a payment.
    Sale(1002, "closed", "25");
    Line(3004, 1002, 2005, "20");
    Paid(4002, 1002, "25");
    Sale(1003, "closed", "12");
    Line(3005, 1003, 2006, "12");
    Sale(1004, "open", "40");
    Line(3006, 1004, 2007, "10");
    Paid(4004, 1004, "40");
    Sale(1005, "closed", "18", "2");
    Line(3007, 1005, 2008, "20");
    Paid(4005, 1005, "18");
    Line(3003, 1999, 2003, "9");
    ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (2004, 1, 'Cola')");
    // Committed so that a later rollback, by Reread or by a failed job, returns to exactly this
    // state.
    Commit();
  }
  QList<QVariantList> Links() { return Rows("select OPENTABLEID, TOTAL, EXCL, COST, QUANTITY from SOLDLINKS order by OPENTABLEID, PSLINKID"); }
  // Sorting by sale alone gives a fixed order as long as no sale has two payments, which holds for
  // Store before and after the repair.
  QList<QVariantList> Payments() { return Rows("select OPENTABLEID, TOTAL, WAYOFPAYMENT from PAYMENT order by OPENTABLEID"); }
  int SoldRows() { return Count("select count(*) from PRODUCTSSOLD"); }
  // Orphans wherever their keys fall: below, between and above the sales, and a line with no sale number;
  // a sold product shared by a kept line and an orphan line stays.
  void OrphansAnywhereGoAndOnlyThey() {
    Store();
    Line(3100, 5, 2100, "1");
    Line(3101, 1003, 2101, "1");
    Line(3102, 1003, 2102, "1");
    // The line is created under a real sale and then moved to 1500, a number that no sale has. Its
    // neighbour 3101 stays on 1003 and must survive.
    ExecSql(Sql(), "update SOLDLINKS set OPENTABLEID = 1500 where PSLINKID = 3102");
    Line(3103, 9999, 2103, "1");
    Line(3104, 9999, 2104, "1");
    // A null compares as unknown in SQL, so a condition such as "not in" would pass over this
    // line.
    ExecSql(Sql(), "update SOLDLINKS set OPENTABLEID = null where PSLINKID = 3104");
    ExecSql(Sql(), "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values "
                   "(3105, 7777, 2001, 1, 1)");
    ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (500, 1, 'Cola')");
    ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME) values (9000, 1, 'Cola')");
    Commit();
    Form->OpentableCleanup(false);
    Reread();
    EXPECT_EQ(Rows("select PSLINKID from SOLDLINKS where PSLINKID between 3100 and 3199 order by PSLINKID"),
              (QList<QVariantList>{{3101}}));
    // The name filter leaves out the product of the balancing line, which is called "Balance
    // Invoice". Of the Cola rows, 500, 2003, 2004, 2100, 2102, 2103, 2104 and 9000 are gone.
    EXPECT_EQ(Rows("select PRODUCTSSOLDID from PRODUCTSSOLD where PRODUCTNAME = 'Cola' order by PRODUCTSSOLDID"),
              (QList<QVariantList>{{2001}, {2002}, {2005}, {2006}, {2007}, {2008}, {2101}}));
  }
};

TEST_F(CleanupTest, OrphansGoAndUnbalancedSalesAreRepairedInOneUnit) {
  Store();
  Form->Set_CompInfo("VATReg", "yes");
  // At 15 percent the balancing line of 5 is worth 5 / 1.15 = 4.3478 without VAT.
  Form->Per_Vat = 15;
  {
    testsupport::ScopedDialogs dialogs;
    Form->OpentableCleanup(false);
  }
  Reread();
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = 1999"), 0);
  EXPECT_EQ(Count("select count(*) from PRODUCTSSOLD where PRODUCTSSOLDID in (2003, 2004)"), 0);
  // 1002 gets a balancing line of 5, without VAT 4.3478; the open sale 1004 stays short.
  EXPECT_EQ(Rows("select cast(l.TOTAL as varchar(20)), coalesce(cast(l.EXCL as varchar(20)), '-'), coalesce(cast(l.COST "
                 "as varchar(20)), '-'), cast(l.QUANTITY as integer), p.PRODUCTNAME, coalesce(p.CATEGORIE, '-') from SOLDLINKS l join PRODUCTSSOLD p on "
                 "p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = 1002 order by p.PRODUCTNAME"),
            (QList<QVariantList>{{"5.0000", "4.3478", "4.3478", 1, "Balance Invoice", "MISCELLANEOUS"},
                                 {"20.0000", "-", "-", 1, "Cola", "-"}}));
  // Two lines of 1001 and one each of 1004 and 1005, so none of these sales was given a balancing
  // line.
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID in (1001, 1004, 1005)"), 4);
  EXPECT_EQ(Rows("select cast(TOTAL as varchar(20)), WAYOFPAYMENT from PAYMENT where OPENTABLEID = 1003"),
            (QList<QVariantList>{{"12.0000", "Cash"}}));
  EXPECT_EQ(Log("RepairMissingInvoiceItems"),
            (QStringList{"Invoice 1002 repaired: balancing line 5.00", "Invoice 1003 repaired: cash payment added"}));

  // A second run finds nothing to do.
  const auto links = Links();
  const auto payments = Payments();
  const int sold = SoldRows();
  Form->OpentableCleanup(false);
  Reread();
  EXPECT_EQ(Links(), links);
  EXPECT_EQ(Payments(), payments);
  EXPECT_EQ(SoldRows(), sold);
  EXPECT_EQ(Log("RepairMissingInvoiceItems").size(), 2);
}

TEST_F(CleanupTest, WithoutVatRegistrationTheBalancingLineKeepsItsWholeAmount) {
  Store();
  Form->Set_CompInfo("VATReg", "no");
  Form->OpentableCleanup(false);
  Reread();
  // Lines made by Store have no EXCL, so this condition picks out the balancing line.
  EXPECT_EQ(Rows("select cast(TOTAL as varchar(20)), cast(EXCL as varchar(20)), cast(COST as varchar(20)) from "
                 "SOLDLINKS where OPENTABLEID = 1002 and EXCL is not null"),
            (QList<QVariantList>{{"5.0000", "5.0000", "5.0000"}}));
}

TEST_F(CleanupTest, DeclinedChangesNothingAndYesReportsCompletion) {
  Store();
  const auto links = Links();
  const auto payments = Payments();
  const int sold = SoldRows();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrNo);
    Form->OpentableCleanup(true);
  }
  // Not even the orphans wait for a later commit.
  Form->CommitWork();
  Reread();
  EXPECT_EQ(Links(), links);
  EXPECT_EQ(Payments(), payments);
  EXPECT_EQ(SoldRows(), sold);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrYes);
    dialogs->ExpectMessage("Checks completed");
    Form->OpentableCleanup(true);
  }
  Reread();
  // Sold products 2003 and 2004 go and the balancing line for 1002 brings one, so 8 rows become 7.
  // The added payment is the cash for 1003.
  EXPECT_EQ(SoldRows(), sold - 2 + 1);
  EXPECT_EQ(Payments().size(), payments.size() + 1);
}

TEST_F(CleanupTest, AFailedRepairKeepsTheOrphansTooAndIsTold) {
  Store();
  // Firebird puts schema changes into force at commit, so the exception is committed before the
  // trigger that names it, and the trigger before the job runs.
  ExecSql(Sql(), "create exception E_NO_PAYMENT 'payments are locked'");
  Commit();
  // This must come after Store, which inserts payments itself. It blocks the cash payment for 1003
  // but neither the removal of orphans nor the balancing line for 1002, so either of those left
  // behind would show in the comparisons.
  ExecSql(Sql(), "create trigger T_NO_PAYMENT for PAYMENT before insert as begin exception E_NO_PAYMENT; end");
  Commit();
  const auto links = Links();
  const int sold = SoldRows();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrYes);
    dialogs->ExpectMessage("The sold lines could not be cleaned up.");
    Form->OpentableCleanup(true);
  }
  // If the failed job had left changes pending, this commit would make them permanent and the
  // comparisons below would catch them.
  Form->CommitWork();
  Reread();
  EXPECT_EQ(Links(), links);
  EXPECT_EQ(SoldRows(), sold);
  // Unattended, the failure is only logged.
  {
    testsupport::ScopedDialogs dialogs;
    Form->OpentableCleanup(false);
  }
  // One row comes from the attended run and one from the unattended run, so the log entries
  // outlive the undoing of the job's own changes.
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'RepairMissingInvoiceItems' and ERRORLOG "
                  "starting with 'The sold lines could not be cleaned up.'"),
            2);
}

class CleanupServerTest : public CleanupTest {
protected:
  void SetUp() override {
    CleanupTest::SetUp();
    Server = MoveToPrivateServer();
  }
  // Held by the fixture, which GoogleTest destroys after TearDown, so the server is still there
  // while the base classes clean up.
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(CleanupTest, OrphansAnywhereAmongTheSalesGoAndOnlyThey) { OrphansAnywhereGoAndOnlyThey(); }
TEST_F(CleanupServerTest, OrphansAnywhereAmongTheSalesGoThroughTheServer) { OrphansAnywhereGoAndOnlyThey(); }

TEST_F(CleanupTest, TheRepairAloneLeavesOrphansAndAsksFirst) {
  Store();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Continue to correct missing items on invoice?", platform::mrNo);
    EXPECT_FALSE(Form->RepairMissingInvoiceItems(true));
  }
  EXPECT_TRUE(Form->RepairMissingInvoiceItems(false));
  Reread();
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = 1999"), 1);
  EXPECT_EQ(Count("select count(*) from SOLDLINKS where OPENTABLEID = 1002"), 2);
  EXPECT_EQ(Count("select count(*) from PAYMENT where OPENTABLEID = 1003"), 1);
}

}  // namespace
