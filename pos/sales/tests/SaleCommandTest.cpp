// The sales screen's commands on a real store: the keyboard table, merging another open sale (also through
// the store's server), clearing unsaved lines, leaving with Esc, the sale's currency and destination.
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include "pos/sales/frmCountryCodesZRA.h"
#include "pos/sales/tests/SaleCommandFixture.h"

using namespace salecommandtest;
using platform::Currency;

namespace {

// Windows key codes used below.
enum : int { VK_ESCAPE = 27, VK_F1 = 112, VK_F8 = 119, VK_F9 = 120 };

class SaleCommandServerTest : public SaleCommandTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Another open sale, two Cokes with 20 paid on it, merged into a sale of one Pie.
class MergeTest : public SaleCommandTest {
protected:
  // Shared by the two fixtures below, so the merge is held to the same result on both paths. A
  // failing ASSERT returns from this method only, which is enough because each test does nothing
  // after it.
  void MergeKeepsTheMoney() {
    Scan(kCoke, 2);
    const int other = Store();
    ASSERT_TRUE(Cash->Get_LAST_PayMentID(other, Currency(20), "Cash", "", "", "", "", Currency()));
    // Commits the sale and its payment, so that the merge starts from stored data.
    MainForm->CommitWork();
    NewSale();
    Scan(kPie, 1);
    Dialogs->ExpectInput("Scan Code", QString::number(other));
    Cash->AdvGlowButton10Click();

    const int target = Cash->opentable_ID_Var;
    // The Pie sale was not stored before, so the merge had to give it a number. It must be a new
    // one: the other sale's number is not taken over.
    ASSERT_NE(target, 0);
    ASSERT_NE(target, other);
    ASSERT_EQ(Lines().size(), 2);
    // The merged sale's row is kept, but closed and with a total of 0, so its amount is not
    // counted twice.
    EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {other}).toString(), "closed");
    EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {other})),
              Currency());
    EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {other}).toInt(), 0);
    // One row for Coke and one for Pie. With 0 rows left under the other number, the Coke line was
    // moved and not copied.
    EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {target}).toInt(), 2);
    // The 20 paid stays with the lines it paid for.
    EXPECT_EQ(Value("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {other}).toInt(), 0);
    EXPECT_EQ(Currency::FromVariant(Value("select sum(TOTAL) from PAYMENTTEMP where OPENTABLEID = ?", {target})),
              Currency(20));
    // 2 * 10 + 25 = 45. The 20 paid is not taken off the total; it stays a payment row of its own.
    EXPECT_EQ(Currency::FromVariant(Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {target})),
              Currency(45));
    EXPECT_EQ(Cash->Display.ToTalEdit, "45.00");
  }
};

// Only the connection path differs from MergeTest. The fixture's name is part of the full test
// name, so both tests below can share the same second name.
class MergeServerTest : public MergeTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(MergeTest, MergingASaleWithAPaymentKeepsTheMoney) { MergeKeepsTheMoney(); }
TEST_F(MergeServerTest, MergingASaleWithAPaymentKeepsTheMoney) { MergeKeepsTheMoney(); }

// Plays out two tills at work on the same sale: it is open when this till stores it, and closed by
// another connection before the merge begins.
TEST_F(SaleCommandServerTest, ASaleAnotherTillClosedMeanwhileIsNotMerged) {
  Scan(kCoke, 2);
  const int other = Store();
  NewSale();
  Scan(kPie, 1);
  const int target = Store();

  // A separate connection with its own transaction stands for the second till. The same update
  // through Sql() would be this till's own change and would not test the case.
  TFDConnection till2("other-till");
  till2.Database = Db->QueltoDBConnection.Database;
  till2.Open();
  TFDTransaction work(till2);
  work.StartTransaction();
  ExecSql(till2.Db(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = ?", {other});
  work.Commit();
  // Ends this till's transaction, so that the merge does not continue one begun before the other
  // till's commit.
  MainForm->CommitWork();

  // Called directly with the source first and the target second, without the "Scan Code" prompt,
  // so that the exception reaches the test.
  EXPECT_THROW(salecommands::MergeSale(other, target), platform::Exception);
  // This commit would make a half-done move permanent. One line on each sale afterwards shows that
  // the failed merge left nothing behind.
  MainForm->CommitWork();
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {other}).toInt(), 1);
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {target}).toInt(), 1);
}

// The Pie sale stays on the screen through all cases and is not rebuilt, so each refusal must
// leave it fit for the next one.
TEST_F(SaleCommandTest, MergeRefusalsLeaveBothSales) {
  Scan(kCoke, 2);
  const int other = Store();
  EXPECT_TRUE(Cash->Get_LAST_PayMentID(other, Currency(20), "Cash", "", "", "", "", Currency()));
  NewSale();
  Scan(kChips, 1);
  const int empty = Store();
  // Takes the line out of the database directly, which leaves a stored sale with a number but no
  // lines.
  ExecSql(Sql(), "delete from SOLDLINKSTEMP where OPENTABLEID = ?", {empty});
  MainForm->CommitWork();
  NewSale();
  Scan(kPie, 1);

  struct RCase {
    const char* name;
    QString typed;
    const char* message;
    const char* prepare;  // SQL run on `other` first, or null
  };
  // The last case turns `other` into a credit and this is not undone, so a case that needs it as
  // an ordinary sale has to come before it.
  const RCase cases[] = {
      {"not a number", "abc", "Only integer values allowed", nullptr},
      {"no such sale", "999999", "Invoice not found or can not be merged", nullptr},
      {"no lines", QString::number(empty), "Items not found", nullptr},
      {"credit with money", QString::number(other), "Invoice has payments and can not be merged",
       "update OPENTABLETEMP set SALEISACREDIT = true where OPENTABLEID = ?"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare) {
      ExecSql(Sql(), c.prepare, {other});
      MainForm->CommitWork();
    }
    Dialogs->ExpectInput("Scan Code", c.typed);
    Dialogs->ExpectMessage(c.message);
    Cash->AdvGlowButton10Click();
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {other}).toString(), "open");
    // `other` has its one payment throughout, so this catches a refusal that comes after the money
    // was already moved.
    EXPECT_EQ(Value("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {other}).toInt(), 1);
  }
}

// With no lines on the screen there is nothing to merge into, so the other sale itself is opened.
// It keeps its number and stays "open", whereas a merged sale ends up "closed".
TEST_F(SaleCommandTest, MergeOnAnEmptySaleOpensTheOtherUnderItsNumber) {
  Scan(kCoke, 2);
  const int other = Store();
  NewSale();
  Dialogs->ExpectInput("Scan Code", QString::number(other));
  Cash->AdvGlowButton10Click();
  EXPECT_EQ(Cash->opentable_ID_Var, other);
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].Q_Array, 2);
  EXPECT_EQ(Value("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {other}).toString(), "open");
}

TEST_F(SaleCommandTest, ClearItemsDropsOnlyWhatWasNotStored) {
  Scan(kCoke, 2);
  Store();
  Scan(kPie, 1);
  ASSERT_EQ(Lines().size(), 2);
  // Goes back to the last save point: the stored Coke stays, the Pie scanned after it goes, and no
  // unsaved change remains.
  Cash->ClearItemsClick();
  ASSERT_EQ(Lines().size(), 1);
  EXPECT_EQ(Lines()[0].PID_Array, kCoke);
  EXPECT_FALSE(Cash->UpdateTableFlag);

  NewSale();
  Scan(kPie, 1);
  Cash->ClearItemsClick();
  EXPECT_TRUE(Lines().isEmpty());
  // This sale was never stored, so there is no save point to return to: all lines go and the
  // number is still 0.
  EXPECT_EQ(Cash->opentable_ID_Var, 0);

  // Without right 64 nothing is cleared.
  Scan(kPie, 1);
  SignIn(entrytest::kCasey);
  // The missing right leads to a prompt for a user code. It gets no answer, so nobody else lends
  // the right and the Pie stays.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Cash->ClearItemsClick();
  EXPECT_EQ(Lines().size(), 1);
}

TEST_F(SaleCommandTest, EscLeavesTheSale) {
  int homeMenus = 0;
  // Counts how often the sale is left for the home menu. The lambda refers to a local variable, so
  // the hook must not outlast this test; the fixture's TearDown resets it.
  TCashFormHooks::ShowSelectForm = [&](TCashForm&) { ++homeMenus; };
  Scan(kCoke, 1);
  const int id = Store();
  // Scanned after the save point, so this is the unsaved line that Esc has to deal with in both
  // halves.
  Scan(kPie, 1);

  // A cashier without right 42 may not leave unsaved lines.
  SignIn(entrytest::kCasey);
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("Please close the sale");
  Cash->FormKeyDown(VK_ESCAPE, Qt::NoModifier);
  EXPECT_EQ(homeMenus, 0);

  // With Esc cancelling, the sale stays as stored at the last save point.
  SignIn(entrytest::kSam);
  Reg.WriteString("CReg", "EscCancel", "1");
  Cash->FormKeyDown(VK_ESCAPE, Qt::NoModifier);
  EXPECT_EQ(homeMenus, 1);
  // Only the Coke row is in the store: leaving did not save the Pie.
  EXPECT_EQ(Value("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}).toInt(), 1);
}

TEST_F(SaleCommandTest, KeysReachTheirCommandsWhileShortcutsAreOn) {
  // The hooks below write what ran and with which arguments into this list instead of opening
  // forms. The brackets make an empty search text visible, as in "finder 0 []".
  QStringList ran;
  TScanHooks::ProductFinder = [&](TCashForm&, bool exchange, const QString& pre) {
    ran << QString("finder %1 [%2]").arg(exchange).arg(pre);
  };
  TCashFormHooks::OpenPrintForm = [&](TCashForm&) { ran << "print"; };
  TSaleCommandHooks::ShowSplitForm = [&](TCashForm&, bool transfer, int target) {
    ran << QString("split %1 %2").arg(transfer).arg(target);
  };
  Scan(kCoke, 1);
  struct RCase {
    int key;
    const char* action;
  };
  // Several key codes lead to the same command. A digit key's Windows code equals its character,
  // so '9' can stand beside the plain numbers.
  const RCase cases[] = {
      {'9', "split 0 0"},     {105, "split 0 0"},     {VK_F9, "split 0 0"},  {45, "split 0 0"},
      {'4', "finder 0 []"},   {100, "finder 0 []"},   {34, "finder 0 []"},   {'8', "print"},
      {104, "print"},         {VK_F8, "print"},       {33, "print"},
  };
  for (bool disabled : {false, true}) {
    MainForm->DisableShortcuts = disabled;
    for (const RCase& c : cases) {
      SCOPED_TRACE(QString("key %1 disabled %2").arg(c.key).arg(disabled).toStdString());
      ran.clear();
      Cash->FormKeyDown(c.key, Qt::NoModifier);
      // With shortcuts disabled the same keys must run nothing at all, so the list has to be empty
      // and not merely different.
      EXPECT_EQ(ran, disabled ? QStringList() : QStringList{c.action});
    }
  }
  // F1 shows the keys' help whatever the setting.
  Dialogs->ExpectModal("TKeyHelpForm", [](platform::Form&) { return int(platform::mrClose); });
  Cash->FormKeyDown(VK_F1, Qt::NoModifier);
  // Needed for the next part, where key 9 would otherwise run nothing.
  MainForm->DisableShortcuts = false;

  // The real key press goes the same way while the form previews keys, and nowhere while it does not.
  ran.clear();
  Cash->KeyPreview = true;
  // The calls above go straight to FormKeyDown. This one sends a Qt key event to the window, so it
  // also covers the step from Qt's key to the code that FormKeyDown expects.
  QTest::keyClick(Cash.get(), Qt::Key_9);
  EXPECT_EQ(ran, QStringList{"split 0 0"});
  Cash->KeyPreview = false;
  QTest::keyClick(Cash.get(), Qt::Key_9);
  // The list was not cleared since the first press, so a size of 1 means that the second press
  // added nothing.
  EXPECT_EQ(ran.size(), 1);

  // Return asks right 66 and opens the finder in exchange mode with the code edit's text.
  Cash->CodeEdit->setText("pie");
  Cash->AdvGlowButton30Click();
  // The 1 is exchange mode, and the text "pie" arrives in upper case.
  EXPECT_EQ(ran.last(), "finder 1 [PIE]");
}

// An empty total edit counts as no sale: the message is shown and the split form is not reached.
TEST_F(SaleCommandTest, SplitWithNothingToSplitIsTold) {
  int splits = 0;
  TSaleCommandHooks::ShowSplitForm = [&](TCashForm&, bool, int) { ++splits; };
  Cash->ToTalEdit->clear();
  Dialogs->ExpectMessage("No Transaction to information!!!");
  Cash->SplitOrTransfer(false, 0);
  EXPECT_EQ(splits, 0);
}

// Three situations in turn: without ZAR_Active the button does nothing, with it an empty sale gets
// the currency form, and once a line is scanned only a message appears. `asked` counts the forms
// shown.
TEST_F(SaleCommandTest, SetCurrencyOnlyAtTheStartOfAZraSale) {
  int asked = 0;
  TSaleCommandHooks::ShowCurrencyForm = [&](TCashForm&, QString& code, QString& symbol, double& rate) {
    ++asked;
    code = "USD";
    symbol = "$";
    // The form fills its answer through the references, and returning true accepts it. The 0 must
    // come back as TheRate 1 below.
    rate = 0;  // no rate reads as 1
    return true;
  };
  MainForm->ZAR_Active = false;
  Cash->AdvGlowButton18Click();
  EXPECT_EQ(asked, 0);

  MainForm->ZAR_Active = true;
  Cash->AdvGlowButton18Click();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Cash->gCurrency.TheCode, "USD");
  EXPECT_EQ(Cash->gCurrency.TheSymbol, "$");
  EXPECT_EQ(Cash->gCurrency.TheRate, 1);

  Scan(kCoke, 1);
  Dialogs->ExpectMessage("Exchange rate can only be set at start of sale");
  Cash->AdvGlowButton18Click();
  // Still 1 from the earlier click, so the refusal came before the form was shown.
  EXPECT_EQ(asked, 1);
}

TEST_F(SaleCommandTest, ExportDestinationIsStoredWithTheSale) {
  ExecSql(Sql(), "insert into ZRA_COUNTRY (ZRC_ID, ZRC_CODE, ZRC_COUNTRY) values (1, 'ZM', 'Zambia')");
  ExecSql(Sql(), "insert into ZRA_COUNTRY (ZRC_ID, ZRC_CODE, ZRC_COUNTRY) values (2, 'ZA', 'South Africa')");
  MainForm->CommitWork();
  Scan(kCoke, 1);
  Dialogs->ExpectModal("TfrmZRA_Country", [](platform::Form& f) {
    auto& picker = static_cast<TfrmZRA_Country&>(f);
    picker.show();
    picker.edtSearch->setText("Zam");
    // Two countries were inserted and "Zam" matches only Zambia, so the button below has a single
    // record to take.
    EXPECT_EQ(picker.CountryData.RecordCount(), 1);
    picker.btnNext->click();
    // Hands back the result the button set on the form, not a fixed one, so the test fails if the
    // button does not accept the choice.
    return picker.ModalResult();
  });
  Cash->AdvGlowButton35Click();
  EXPECT_EQ(Cash->gCurrency.CountryCode, "ZM");
  // Stored after the choice, so the country's code and name are both written to the sale's own
  // row.
  const int id = Store();
  EXPECT_EQ(Value("select EP_COUNTRY_CODE from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "ZM");
  EXPECT_EQ(Value("select EP_DEST_COUNTRY from OPENTABLETEMP where OPENTABLEID = ?", {id}).toString(), "Zambia");

  // A cancelled picker clears the destination.
  Dialogs->ExpectModal("TfrmZRA_Country", [](platform::Form&) { return int(platform::mrCancel); });
  Cash->AdvGlowButton35Click();
  // Cancelling does not keep the earlier Zambia: code and name are both emptied.
  EXPECT_TRUE(Cash->gCurrency.CountryCode.isEmpty());
  EXPECT_TRUE(Cash->gCurrency.Country.isEmpty());
}

TEST_F(SaleCommandTest, TheLastEnteredLineIsSelectedAndTheCaptionTellsACreditNote) {
  Scan(kCoke, 1);
  Scan(kPie, 1);
  Scan(kCoke, 1);  // merged into the first line, which stays selected
  const int row = Cash->BarcodeGrid->currentRow();
  // The first line is not in row 0, so a line's index is not its grid row. The check also stops
  // the test when no row is selected: currentRow() is then -1 and item() would return null.
  ASSERT_GT(row, 0);
  EXPECT_TRUE(Cash->BarcodeGrid->item(row, 1)->text().endsWith("Coke"));

  Cash->gCreditDetails.CreditFlag = true;
  Cash->gCreditDetails.CreditLink_OTID = 77;
  Cash->setCreditCaption();
  EXPECT_EQ(Cash->Menue_Panel->text(), "CREDIT Inv 77");
  // A link of 0 means that no invoice is credited, so the caption has no number to show and uses
  // the general text.
  Cash->gCreditDetails.CreditLink_OTID = 0;
  Cash->setCreditCaption();
  EXPECT_EQ(Cash->Menue_Panel->text(), "TAX CREDIT NOTE");
}

}  // namespace
