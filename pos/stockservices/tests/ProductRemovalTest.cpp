// Deleting a product from a supplier, merging a product into another and the first-supplier look-up, on a
// real store database: what goes, what stays, the audit rows and the messages.
#include "pos/analysis/TransferU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

constexpr int kAcme = 1, kBravo = 2, kGhost = 9;  // kGhost: a supplier id with no supplier row

// Keys come from one counter shared by the helpers, so a test can add rows without choosing ids,
// and ordering by key gives the order of insertion.
class ProductRemovalTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Supplier(kAcme, "Acme");
    Supplier(kBravo, "Bravo");
  }
  void Supplier(int id, const QString& name) {
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, ?)", {id, name});
  }
  void LinkTo(int pid, int sid) {
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
            {++fKey, sid, pid});
  }
  void Button(int pid) {
    ExecSql(Sql(), "insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID) values (?, 'BitBtn2', 1, 'Cola', ?)",
            {++fKey, pid});
  }
  void ModifierOption(int pid) {
    ExecSql(Sql(), "insert into QOPTION (OID, QID, OPTIONS, PID, QTY) values (?, 1, 'Extra', ?, 1)", {++fKey, pid});
  }
  // Every row of the product's own that goes with it.
  void Dependants(int pid) {
    // The caption sets this row apart from a discount row that belongs to a button, which the
    // counting queries leave out.
    ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, DISC) values (?, ?, 'Discounted', 5)",
            {++fKey, pid});
    ExecSql(Sql(), "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (?, ?, 'Keep cold')", {++fKey, pid});
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (?, ?, 'BACK STORE', 4)",
            {++fKey, pid});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, 'Bar C', ?)",
            {++fKey, pid, QString("600%1").arg(pid)});
  }
  // Adds up five counts in one query; RDB$DATABASE has exactly one row, so one sum comes back. The
  // id is bound once for each place :p stands in. Dependants contributes 4 and a MAKE row of the
  // product's own 1, giving 5.
  int DependantsOf(int pid) {
    return Count("select (select count(*) from DISCOUNT where PRODUCTID = :p and CAPTION = 'Discounted') + "
                 "(select count(*) from DESCRIPTION where TABLEID = :p) + (select count(*) from LOCATION where "
                 "TABLEID = :p) + (select count(*) from BARCODE where PRODUCTID = :p) + (select count(*) from MAKE "
                 "where PRODUCTID = :p) from RDB$DATABASE",
                 {pid, pid, pid, pid, pid});
  }
  QList<QVariantList> Links() { return Rows("select PRODUCTID, SUPPLIERID from RELATEDSUPPP order by RELATEDSUPPPID"); }
  QList<QVariantList> Audit() { return Rows("select PRODUCTID, SUPPID, TTYPE, DUSERID from TRACKPRODUCT order by PTRACKID"); }
  bool Exists(int pid) { return Count("select count(*) from PRODUCT where PRODUCTID = ?", {pid}) == 1; }

  int fKey = 100;
};

// ---- deleting ----

class DelProdTest;

struct RDelCase {
  const char* Name;
  // The store beyond Cola (1) with its own rows, linked to Acme, and Crisps (2), linked to Bravo.
  std::function<void(DelProdTest&)> Given;
  // A FromSID of 0 leaves the supplier to del_prod, which then works on the product's first one,
  // Acme in these cases.
  int PID, FromSID;
  // Turns the delete warning on; refusals such as a button link are shown when it is false too.
  bool Prompt;
  std::vector<std::pair<QString, int>> Dialogs;  // message texts shown, in order, and the answers
  bool Result;
  bool ColaKept;
  QList<QVariantList> Links;  // every link left, as (product, supplier)
  QList<QVariantList> Audit;  // every audit row, as (product, supplier, type, user)
};

// GoogleTest finds this overload by its name and prints the case name in failures instead of the
// raw bytes.
void PrintTo(const RDelCase& c, std::ostream* os) { *os << c.Name; }

// The using declarations make the protected helpers public, because the Given functions are
// lambdas outside the class and could not call them otherwise.
class DelProdTest : public ProductRemovalTest, public ::testing::WithParamInterface<RDelCase> {
public:
  using ProductRemovalTest::Button;
  using ProductRemovalTest::Link;
  using ProductRemovalTest::LinkTo;
  using ProductRemovalTest::ModifierOption;
  void Exec(const QString& sql) { ExecSql(Sql(), sql); }
};

// Has to stand above kDelCases: globals in one file are initialised from top to bottom, and the
// table copies this value and the next.
const QVariant kUser = backoffice::kHolder;
// Expected in every case: whatever happens to Cola, Crisps keeps its link to Bravo.
const QVariantList kCrispsAtBravo{2, kBravo};

const RDelCase kDelCases[] = {
    {"TwoSuppliersLoseOneLinkWithAnAuditRowAndTheProductStays",
     [](DelProdTest& d) { d.LinkTo(1, kBravo); },
     1, kAcme, true,
     {{"WARNING! Delete \"Cola\" from \"Acme\"", platform::mrYes}, {"Cola is still linked to Bravo", platform::mrOk}},
     true, true, {kCrispsAtBravo, {1, kBravo}}, {{1, kAcme, "delete", kUser}}},
    {"TheLastSupplierTakesTheProductWithItsOwnRows", {}, 1, 0, false, {}, true, false, {kCrispsAtBravo},
     {{1, kAcme, "delete", kUser}}},
    {"AnswerNoChangesNothing", {}, 1, 0, true, {{"WARNING! Delete \"Cola\" from \"Acme\"", platform::mrNo}}, false,
     true, {{1, kAcme}, kCrispsAtBravo}, {}},
    {"AModifierOptionRecipeAndButtonAreRefusedWithTheModifierOnly",
     [](DelProdTest& d) {
       // All three obstacles are present and one message is expected, which puts the modifier
       // check first; the next case puts the recipe before the button. Link(2, 1, 1) makes Cola a
       // component of Crisps; Cola's own component row does not block a deletion.
       d.Button(1);
       d.Link(2, 1, 1);
       d.ModifierOption(1);
     },
     1, 0, true, {{"Cola is used in modifiers. First remove the product from the modifiers", platform::mrOk}}, false,
     true, {{1, kAcme}, kCrispsAtBravo}, {}},
    {"ARecipeAndAButtonAreRefusedWithTheRecipeOnly",
     [](DelProdTest& d) {
       d.Button(1);
       d.Link(2, 1, 1);
     },
     1, 0, true, {{"Cola is used as a recipe! First remove the product from the recipe list", platform::mrOk}}, false,
     true, {{1, kAcme}, kCrispsAtBravo}, {}},
    {"AButtonIsRefused", [](DelProdTest& d) { d.Button(1); }, 1, 0, false,
     {{"Cola is linked to a button! First remove the button link", platform::mrOk}}, false, true,
     {{1, kAcme}, kCrispsAtBravo}, {}},
    {"AMissingSuppliersLinksAreAllRemovedAndTheProductIsNotDeleted",
     [](DelProdTest& d) {
       // Both products are tied to the missing supplier. Asking to remove Cola from it clears the
       // Crisps link as well, yet the call returns false and writes no audit row.
       d.LinkTo(1, kGhost);
       d.LinkTo(2, kGhost);
     },
     1, kGhost, true, {{"Please link the product to a company first!", platform::mrOk}}, false, true,
     {{1, kAcme}, kCrispsAtBravo}, {}},
    {"AProductWithoutANameGoesWithItsRowsAndLinks",
     [](DelProdTest& d) {
       // Compare the last case, where the named Cola stays although it has the same two links;
       // here the product goes too.
       d.Exec("update PRODUCT set PRODUCTNAME = null where PRODUCTID = 1");
       d.LinkTo(1, kGhost);
     },
     1, 0, false, {}, true, false, {kCrispsAtBravo}, {{1, kAcme, "delete", kUser}}},
    {"AnUnknownProductIsNotFound", {}, 99, 0, true, {{"Product was not found!", platform::mrOk}}, false, true,
     {{1, kAcme}, kCrispsAtBravo}, {}},
    {"ASupplierTheProductIsNotLinkedToRemovesNothing", {}, 1, kBravo, false, {{"Product was not removed", platform::mrOk}},
     false, true, {{1, kAcme}, kCrispsAtBravo}, {}},
    {"TheOtherLinksMissingSupplierLosesAllItsLinks",
     [](DelProdTest& d) {
       // Once Acme's link is gone, the remaining one leads to no supplier row, so all links to 9
       // go, the Crisps one included. Cola itself stays, now without a link, and the one audit row
       // is for Acme.
       d.LinkTo(1, kGhost);
       d.LinkTo(2, kGhost);
     },
     1, kAcme, true, {{"WARNING! Delete \"Cola\" from \"Acme\"", platform::mrYes}}, true, true, {kCrispsAtBravo},
     {{1, kAcme, "delete", kUser}}},
};

TEST_P(DelProdTest, Case) {
  const RDelCase& c = GetParam();
  Add({1, "Cola", 12});
  Add({2, "Crisps", 3});
  LinkTo(1, kAcme);
  LinkTo(2, kBravo);
  Dependants(1);
  Link(1, 2, 0.5);  // Cola's own pack row: Cola holds half a Crisps
  // Runs last, so its links get higher keys and come after the common ones in Links().
  if (c.Given) c.Given(*this);
  Commit();
  // Measured before the call, so the later check does not depend on how many rows the helpers
  // insert.
  const int colaRows = DependantsOf(1);
  {
    testsupport::ScopedDialogs dialogs;
    for (const auto& [text, answer] : c.Dialogs) dialogs->ExpectMessage(text, answer);
    EXPECT_EQ(Form->del_prod(c.PID, c.FromSID, c.Prompt), c.Result);
    EXPECT_EQ(dialogs->Messages().size(), c.Dialogs.size()) << dialogs->Messages().join(" | ").toStdString();
  }
  // Written and committed, or nothing: another connection sees the same.
  Db->MainTransaction.Rollback();
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Exists(1), c.ColaKept);
  EXPECT_EQ(DependantsOf(1), c.ColaKept ? colaRows : 0);
  EXPECT_TRUE(Exists(2));
  EXPECT_EQ(Links(), c.Links);
  EXPECT_EQ(Audit(), c.Audit);
}

// Names must be unique and hold only letters, digits or underscores, as GoogleTest builds test
// names from them.
INSTANTIATE_TEST_SUITE_P(DelProd, DelProdTest, ::testing::ValuesIn(kDelCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProductRemovalTest, AFramedProductAsksFirstAndNoKeepsIt) {
  Add({1, "Oak moulding"});
  LinkTo(1, kAcme);
  ExecSql(Sql(), "insert into FPRODLINK (PRODLINKID, PRODUCTID, ORDERNUMID) values (1, 1, 55)");
  Commit();
  Form->Frames = "yes";
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Product is linked to frame construction No: 55 Continue?", platform::mrNo);
  EXPECT_FALSE(Form->del_prod(1, 0, false));
  EXPECT_TRUE(Exists(1));
  EXPECT_EQ(Links(), (QList<QVariantList>{{1, kAcme}}));
  // On OK the deletion goes on.
  dialogs->ExpectMessage("Product is linked to frame construction No: 55 Continue?", platform::mrOk);
  EXPECT_TRUE(Form->del_prod(1, 0, false));
  EXPECT_FALSE(Exists(1));
}

TEST_F(ProductRemovalTest, TheFirstSupplierIsTheFirstLinkWhoseSupplierExists) {
  Add({1, "Cola"});
  Add({2, "Crisps"});
  Add({3, "Lemonade"});
  // Crisps' links run 9, 2, 1 in key order: 9 has no supplier row and is skipped, and Bravo wins
  // over Acme although its id is higher. No usable link gives 0, as for Lemonade and the unknown
  // 99.
  LinkTo(2, kGhost);
  LinkTo(2, kBravo);
  LinkTo(2, kAcme);
  LinkTo(3, kGhost);
  Commit();
  EXPECT_EQ(Form->getsupplier(1), 0);
  EXPECT_EQ(Form->getsupplier(2), kBravo);
  EXPECT_EQ(Form->getsupplier(3), 0);
  EXPECT_EQ(Form->getsupplier(99), 0);
}

TEST_F(ProductRemovalTest, LinkingToAFurtherSupplierOpensTheLinkDialogOnTheProduct) {
  testsupport::ScopedDialogs dialogs;
  // The handler stands for the user: it looks at the form while it is shown and returns the
  // answer, here cancel. The cast is right only while Trans_prod opens a TTransferForm.
  dialogs->ExpectModal("TTransferForm", [](platform::Form& shown) {
    EXPECT_EQ(static_cast<TTransferForm&>(shown).TPID, 1);
    EXPECT_EQ(static_cast<TTransferForm&>(shown).TSID, 0);
    return int(platform::mrCancel);
  });
  Form->Trans_prod(1);
}

// ---- merging ----

class MergeProductTest : public ProductRemovalTest {
protected:
  // Product 7 is the duplicate of 3, used everywhere a product can be.
  void SetUp() override {
    ProductRemovalTest::SetUp();
    Add({3, "Cola 330ml", 10});
    Add({7, "Cola can", 12});
    Add({5, "Party pack"});
    Add({8, "Can ring"});
    LinkTo(3, kAcme);
    LinkTo(7, kBravo);
    ExecSql(Sql(), "insert into FORMULA_BOM (FBOM_ID, FBOM_FOR_ID, FBOM_PRODUCTID, FBOM_QTY) values (1, 5, 7, 2)");
    ExecSql(Sql(), "insert into COMBOS (COM_ID, COM_TRIGGERPRODID, COM_FREEPRODID) values (1, 7, 8)");
    ExecSql(Sql(), "insert into AIRTIME (AIRTIMEID, PRODUCTID, NETWORK) values (1, 7, 'Cell')");
    // Two buttons on 7 and one on 3, so a merge has to end with 1 + 2 = 3 rather than replace any.
    Button(7);
    Button(7);
    Button(3);
    ExecSql(Sql(), "insert into QPRODUCTLINK (QLID, QID, PID) values (1, 1, 7)");
    ExecSql(Sql(), "insert into QPRODUCT (QID, PID, QUESTION) values (1, 7, 'Ice?')");
    ModifierOption(7);
    Link(5, 7, 6, "consists");  // a party pack holds six cans
    Link(7, 8, 1);              // a can comes with its ring
    Dependants(7);
    // The caption and page match the buttons made above, which marks it as a button's discount;
    // OwnRows skips it because of the caption.
    ExecSql(Sql(), "insert into DISCOUNT (DISCOUNTID, PRODUCTID, CAPTION, PAGE) values (900, 7, 'BitBtn2', 1)");
    Commit();
  }
  // Rows of each referencing table that name the product.
  QList<int> References(int pid) {
    // The order matters: index 3 is BUTTONS, which two tests read directly, and the all-zero lists
    // are built for 10 counts. MAKE is counted twice, once by component and once by the product
    // made.
    QList<int> counts;
    for (const char* sql :
         {"select count(*) from FORMULA_BOM where FBOM_PRODUCTID = ?", "select count(*) from COMBOS where COM_TRIGGERPRODID = ?",
          "select count(*) from AIRTIME where PRODUCTID = ?", "select count(*) from BUTTONS where PRODUCTID = ?",
          "select count(*) from QPRODUCTLINK where PID = ?", "select count(*) from QPRODUCT where PID = ?",
          "select count(*) from QOPTION where PID = ?", "select count(*) from MAKE where PRODUCTLINK = ?",
          "select count(*) from MAKE where PRODUCTID = ?", "select count(*) from BARCODE where PRODUCTID = ?"})
      counts << Count(sql, {pid});
    return counts;
  }
  // The merged product's own rows that no other product takes.
  int OwnRows(int pid) {
    return Count("select (select count(*) from LOCATION where TABLEID = :p) + (select count(*) from DESCRIPTION "
                 "where TABLEID = :p) + (select count(*) from DISCOUNT where PRODUCTID = :p and CAPTION = 'Discounted') "
                 "+ (select count(*) from RELATEDSUPPP where PRODUCTID = :p) from RDB$DATABASE",
                 {pid, pid, pid, pid});
  }
  // Rolling back first discards uncommitted work, so the checks that follow see what the merge
  // committed.
  void Reread() {
    Db->MainTransaction.Rollback();
    Db->MainTransaction.StartTransaction();
  }
};

TEST_F(MergeProductTest, MergingSevenIntoThreeLeavesEveryReferenceOnThreeAndNothingOfSeven) {
  const QList<int> before = References(3);
  const QList<int> moved = References(7);
  testsupport::ScopedDialogs dialogs;
  Form->MergeProduct(7, 3);
  EXPECT_TRUE(dialogs->Messages().isEmpty());
  Reread();
  EXPECT_FALSE(Exists(7));
  EXPECT_EQ(References(7), QList<int>(10, 0));
  QList<int> expected;
  for (int i = 0; i < before.size(); ++i) expected << before[i] + moved[i];
  EXPECT_EQ(References(3), expected);
  EXPECT_EQ(Rows("select CAPTION from BUTTONS where PRODUCTID = 3 order by BID").size(), 3);
  EXPECT_EQ(OwnRows(7), 0);
  // A button's discount row of the page stays with its button; only the product's own discount goes.
  EXPECT_EQ(Count("select count(*) from DISCOUNT where DISCOUNTID = 900"), 1);
  // The stock stays as it was: the merged product's count is not carried over.
  EXPECT_DOUBLE_EQ(Qty(3), 10);
  // Bravo appears in the audit alone: 7's supplier link is deleted and not handed to 3, which
  // stays with Acme.
  EXPECT_EQ(Audit(), (QList<QVariantList>{{7, kBravo, "delete", kUser}}));
  EXPECT_EQ(Links(), (QList<QVariantList>{{3, kAcme}}));
}

TEST_F(MergeProductTest, MergingAProductIntoItselfIsRefusedAndChangesNothing) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("A product cannot be merged into itself.");
  Form->MergeProduct(3, 3);
  Reread();
  EXPECT_TRUE(Exists(3));
  EXPECT_EQ(References(3)[3], 1);
  EXPECT_EQ(Links(), (QList<QVariantList>{{3, kAcme}, {7, kBravo}}));
  EXPECT_TRUE(Audit().isEmpty());
}

TEST_F(MergeProductTest, MergingIntoAProductThatIsNotThereChangesNothing) {
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Product was not found!");
  Form->MergeProduct(7, 99);
  Reread();
  EXPECT_TRUE(Exists(7));
  // Had the rows been moved before the target was looked up, they would name a product that does
  // not exist.
  EXPECT_EQ(References(99), QList<int>(10, 0));
  EXPECT_EQ(References(7)[3], 2);
}

TEST_F(MergeProductTest, MergingAComponentIntoItsRecipeLeavesNoProductMadeOfItself) {
  // The recipe 3 uses 7 and 8; 7 is made with 3 too.
  Link(3, 7, 2);
  // Component rows before the merge, as product and component: 5-7, 7-8, 3-7, 3-8, 7-3. Replacing
  // 7 by 3 gives 5-3, 3-8, 3-3, 3-8, 3-3; the two 3-3 rows must go, and the two 3-8 rows are both
  // kept.
  Link(3, 8, 1);
  Link(7, 3, 1);
  ExecSql(Sql(), "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = 3");
  Commit();
  testsupport::ScopedDialogs dialogs;
  Form->MergeProduct(7, 3);
  Reread();
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = PRODUCTLINK"), 0);
  // 3 keeps its own component 8 and takes 7's ring; the pack of six now holds 3.
  EXPECT_EQ(Rows("select PRODUCTID, PRODUCTLINK from MAKE order by PRODUCTID, PRODUCTLINK"),
            (QList<QVariantList>{{3, 8}, {3, 8}, {5, 3}}));
  // The flag stays because 3 still has component rows.
  EXPECT_TRUE(Scalar("select PLINKEDFLAG from PRODUCT where PRODUCTID = 3").toBool());
}

TEST_F(MergeProductTest, AComponentWhoseOnlyLinkWasTheMergedProductIsNoLongerFlaggedLinked) {
  Link(3, 7, 1);
  ExecSql(Sql(), "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = 3");
  // Takes away 7's ring, which 3 would otherwise inherit and keep the flag for. The row 3-7 would
  // become 3-3 and is dropped, leaving 3 with no component; being a component of 5 does not keep
  // the flag.
  ExecSql(Sql(), "delete from MAKE where PRODUCTID = 7");
  Commit();
  testsupport::ScopedDialogs dialogs;
  Form->MergeProduct(7, 3);
  Reread();
  EXPECT_EQ(Count("select count(*) from MAKE where PRODUCTID = 3"), 0);
  EXPECT_FALSE(Scalar("select PLINKEDFLAG from PRODUCT where PRODUCTID = 3").toBool());
}

TEST_F(MergeProductTest, AFailureHalfWayLeavesBothProductsAsTheyWere) {
  // The store refuses the re-pointing of recipe rows, after buttons and modifiers were re-pointed.
  ExecSql(Sql(), "create exception E_NO_MAKE_CHANGE 'recipe rows are locked'");
  Commit();
  // Firing before updates alone blocks the re-pointing while inserts and deletes on MAKE still
  // work.
  ExecSql(Sql(), "create trigger T_NO_MAKE_CHANGE for MAKE before update as begin exception E_NO_MAKE_CHANGE; end");
  Commit();
  const QList<int> three = References(3), seven = References(7);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The products could not be merged.");
  Form->MergeProduct(7, 3);
  EXPECT_TRUE(dialogs->Messages().first().contains("Nothing was changed"));
  Reread();
  EXPECT_TRUE(Exists(7));
  // Buttons had already moved when the trigger fired, so equal counts show the whole merge was
  // rolled back as one unit.
  EXPECT_EQ(References(3), three);
  EXPECT_EQ(References(7), seven);
  EXPECT_EQ(OwnRows(7), 4);
  EXPECT_TRUE(Audit().isEmpty());
}

}  // namespace
