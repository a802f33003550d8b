// The main form's remaining menu commands and small services on a real store: the product export's right,
// the till's fingerprint setting for account sales and the back office's table group with its look-ups.
#include <QtTest/QTest>

#include "platform/Registry.h"
#include "pos/core/DM2U.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod7U.h"
#include "pos/core/DMod8U.h"
#include "pos/core/tests/BackOfficeFixture.h"

namespace {

using namespace backoffice;

// Trigger fires a menu entry as a click would, and Captions reads what a look-up query of DMod7
// currently offers.
class MenuCommandsTest : public BackOfficeTest {
protected:
  void Trigger(const char* name) {
    QAction* a = Form->MenuAction(name);
    // The ASSERT leaves only this helper, so the calling test carries on after an unknown menu
    // name.
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  QStringList Captions(const char* query) {
    QStringList rows;
    TFDQuery* q = DMod7->Query(query);
    // Takes the first 100 rows and the last column of each, which holds the caption in the
    // look-ups used here.
    for (const QSqlRecord& r : q->Page(0, 100)) rows << r.value(r.count() - 1).toString();
    return rows;
  }
};

TEST_F(MenuCommandsTest, ExportProductsNeedsRight20AndKeepsTheUser) {
  Form->The_UserID = kNobody;
  {
    testsupport::ScopedDialogs dialogs;
    // A user without right 20 is asked for input; nullopt leaves the prompt unanswered, and the
    // command must then end without a message.
    dialogs->ExpectInput(Prompt(20), std::nullopt);
    Trigger("Products1");
    EXPECT_TRUE(dialogs->Messages().isEmpty());
  }
  EXPECT_EQ(Form->The_UserID, kNobody);
  Form->The_UserID = kHolder;
  {
    // With the right the catalogue is kept as a file, its folder opened.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Export file");
    Trigger("Products1");
    // The export goes on after the trigger returns. Waiting here, with events being processed,
    // keeps the scripted dialogs alive until it has finished, for 30 seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Form->UploadRunning(cloudsync::TUploadKind::Products); }, 30000));
  }
  EXPECT_EQ(Form->The_UserID, kHolder);
}

TEST_F(MenuCommandsTest, FingerprintForAccountSalesIsOffUntilSet) {
  EXPECT_FALSE(TMainForm::ClientBioAccSale());
  platform::Registry().WriteString("CReg", "ClientBioAccSale", "1");
  EXPECT_TRUE(TMainForm::ClientBioAccSale());
  // The same setting spelled in other letter case: it must overwrite the 1 written above, so names
  // are matched without regard to case.
  platform::Registry().WriteString("Creg", "clientbioaccsale", "0");
  EXPECT_FALSE(TMainForm::ClientBioAccSale());
}

TEST_F(MenuCommandsTest, TheBackOfficeGroupOpensClosesAndReloadsItsLookups) {
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (901, 'Rent', 'EXPENSE')");
  // The look-up lists the EXPENSE row as "EXPENSE - Rent" but must leave out this row of another
  // type.
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (902, 'Till', 'cash flow')");
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (901, 'Zulu Traders')");
  Commit();
  Form->OpenPetiTables(true);
  for (TDataSet* t : std::initializer_list<TDataSet*>{&DataModule1->PetiCashTable, &DMod7->ExpenseCat,
                                                          &DMod8->BankRecon, &DataModule2->GoodsTable,
                                                          &DataModule1->ProductsSoldTemp})
    EXPECT_TRUE(t->Active());
  EXPECT_TRUE(Captions("Exp_CatSortQ").contains("EXPENSE - Rent"));
  EXPECT_FALSE(Captions("Exp_CatSortQ").contains("cash flow - Till"));
  EXPECT_TRUE(Captions("Ex_SuppQ").contains("Zulu Traders"));

  Form->OpenPetiTables(false);
  EXPECT_FALSE(DMod7->ExpenseCat.Active());
  EXPECT_FALSE(DataModule1->UserTable.Active());

  // Added while the group is closed, so these rows appear only if reopening runs the look-ups
  // again.
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (903, 'Water', 'EXPENSE')");
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (902, 'Alpha Foods')");
  Commit();
  Form->OpenPetiTables(true);
  EXPECT_TRUE(DMod7->ExpenseCat.Active());
  EXPECT_TRUE(Captions("Exp_CatSortQ").contains("EXPENSE - Water"));
  // Alpha Foods was added after Zulu Traders but comes first, so the list is sorted by name.
  // value(0) gives an empty text for an empty list instead of reading past its end.
  EXPECT_EQ(Captions("Ex_SuppQ").value(0), "Alpha Foods");
}

}  // namespace
