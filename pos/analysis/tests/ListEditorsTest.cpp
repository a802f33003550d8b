// The category screen's flat lists on a real store: ledger accounts added by type (a bank account tied to
// the account picked), their type, VAT and fixed flags, the system accounts and booked accounts kept;
// makes, extra charges with their prices and suppliers with a new creditor's defaults; a supplier anything
// names is kept; every ledger edit needs right 18; a failure part-way through an add leaves nothing.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "pos/accounting/BankPickerU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/analysis/ListEditors.h"
#include "pos/analysis/tests/CategoryFixture.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace cattest;

// Plays the user on the category screen and then reads the tables back, so a case checks both what
// is shown and what is stored. Open brings up a fresh screen in one mode, a test scripts the
// prompts and answers in a ScopedDialogs, a handler runs, and Account or Count reads the outcome.
// Screen owns the form and the next Open replaces it, so a reference from an earlier Open is dead
// from then on. Rows a test inserts are committed before a screen or a ledger edit works on them.
// Click and Listed take the name column from the mode's list, so they serve accounts, makes and
// suppliers alike.
class ListEditorsTest : public CategoryTest {
protected:
  void SetUp() override {
    CategoryTest::SetUp();
    // A liability account a bookkeeper named like a system account: listed, and still protected.
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values "
                   "(901, 'CONTROL SUPPLIERS', 'LONG TERM LIABILITIES', 'no', 'no')");
    // Bank 2 is the one real bank account the picker test can choose; its key must come back as
    // the linked account of the new ledger account.
    ExecSql(Sql(), "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (2, 'FNB CHEQUE', 0)");
    Commit();
  }
  // The form goes first, so that no screen is still open when the base fixture takes its own state
  // down.
  void TearDown() override {
    Screen.reset();
    CategoryTest::TearDown();
  }
  // The mode is set before the form is shown, because it decides which list the screen works on.
  // The new form is built before the assignment destroys the old one, so two screens exist for a
  // moment. The processEvents call lets the pending show and layout events run before the test
  // acts.
  TCatagorieForm& Open(const QString& mode) {
    Screen = std::make_unique<TCatagorieForm>();
    Screen->MakerString = mode;
    Screen->resize(1000, 640);
    Screen->show();
    QCoreApplication::processEvents();
    return *Screen;
  }
  // Puts the list's grid on the row named `name`, as a click does.
  void Click(const QString& name) {
    // The result of ListOfMode is dereferenced without a check, so Click and Listed may only be
    // used on a screen whose mode has a list.
    const listedit::RListTable& t = listedit::TableOf(*listedit::ListOfMode(Screen->MakerString));
    for (int r = 0; r < Screen->MainList.RecordCount(); ++r) {
      // Records count from 1 and grid rows from 0: the name on grid row 2 is read at record 3, and
      // the click is then sent for row 2.
      Screen->MainList.SetRecNo(r + 1);
      if (Screen->MainList.FieldText(t.Name) == name) return Screen->DBGrid1CellClick(r);
    }
    // This ends only the helper, not the test that called it, so after a missing name the later
    // checks run on whatever row was current before and fail as well.
    FAIL() << name.toStdString() << " is not listed";
  }
  // Reading the names moves the list's cursor to its last record, so a test has to call Click
  // again before it acts on a particular row.
  QStringList Listed() {
    QStringList names;
    const listedit::RListTable& t = listedit::TableOf(*listedit::ListOfMode(Screen->MakerString));
    for (int r = 1; r <= Screen->MainList.RecordCount(); ++r) {
      Screen->MainList.SetRecNo(r);
      names << Screen->MainList.FieldText(t.Name);
    }
    return names;
  }
  // Gives type, VAT, fixed flag and linked account as one text, such as "BANK/yes/yes/2". A null
  // link reads as 0, which keeps rows inserted by plain SQL (0) apart from accounts added through
  // the screen without a bank (-1). A null in one of the other three columns makes the whole text
  // empty, and so does a missing account.
  QString Account(const QString& name) {
    return Scalar("select EXPTYPE || '/' || VAT || '/' || FIXED || '/' || coalesce(EXP_ACCID, 0) from EXPENSECAT where "
                  "EXPENSECAT = ?",
                  {name})
        .toString();
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
  // The name prompt and the questions of one add.
  static void Add(testsupport::ScriptedDialogs& d, const QString& name, int vat = -1) {
    d.ExpectInput("Enter name", name).ExpectInput("Group by", QString());
    d.ExpectMessage("Add " + name.trimmed().toUpper() + " to your list. Continue?", platform::mrYes);
    if (vat >= 0) d.ExpectMessage("YES if category contains VAT, NO if it does not!", vat);
  }
  std::unique_ptr<TCatagorieForm> Screen;
};

TEST_F(ListEditorsTest, LedgerAccountsAreAddedByTypeAndTheScreenClosesOnTheNewAccount) {
  // The handlers are held as std::function over member pointers, so the same entry can run first
  // on `f` and later on the screen opened after it. In these cases the fixed flag is stored as
  // "yes" and the linked account as -1, since no bank was picked. Income is the one type here that
  // is stored but does not show in the list.
  const struct {
    const char* kind;
    std::function<void(TCatagorieForm&)> add;
    const char* typed;
    int vat;
    const char* stored;  // type / VAT / fixed / linked account
    bool listed;
  } cases[] = {
      {"expense", &TCatagorieForm::Add3Click, "rent", platform::mrYes, "EXPENSE/yes/yes/-1", true},
      {"expense without VAT", &TCatagorieForm::Add3Click, " Wages ", platform::mrNo, "EXPENSE/no/yes/-1", true},
      {"stock", &TCatagorieForm::Stockcostofsales2Click, "packaging", platform::mrYes, "STOCK/yes/yes/-1", true},
      {"income other", &TCatagorieForm::IncomeOther2Click, "commission", platform::mrYes, "INCOME/yes/yes/-1", false},
      {"current assets", &TCatagorieForm::Asset1Click, "deposits", platform::mrNo, "CURRENT ASSETS/no/yes/-1", true},
      {"long term assets", &TCatagorieForm::LongTermAsset1Click, "vehicles", platform::mrNo, "LONG TERM ASSETS/no/yes/-1", true},
      {"equity", &TCatagorieForm::Equity2Click, "drawings", platform::mrNo, "EQUITY/no/yes/-1", true},
      {"liabilities", &TCatagorieForm::LongTermLiabilities2Click, "loan", platform::mrNo, "LONG TERM LIABILITIES/no/yes/-1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TCatagorieForm& f = Open("ExpCategory");
    const QString name = QString(c.typed).trimmed().toUpper();
    {
      // The block ends this script before the second attempt starts its own, so neither can use up
      // the other's expectations.
      testsupport::ScopedDialogs dialogs;
      Add(*dialogs, c.typed, c.vat);
      c.add(f);
    }
    EXPECT_EQ(Account(name), c.stored);
    EXPECT_FALSE(f.isVisible()) << "the screen closes";
    const int id = Count("select EXPENSECATID from EXPENSECAT where EXPENSECAT = ?", {name});
    // The opener receives the new row's id as text, not its name. This and the box are read now,
    // while the closed form still exists.
    EXPECT_EQ(f.CatTransferName, QString::number(id));
    EXPECT_EQ(f.CatBox->currentText(), name);
    // Open destroys the form behind `f`, which is why the second attempt below goes through
    // *Screen. The account just added stood in the closing screen's box even for income; only a
    // fresh read of the list shows whether its type belongs there.
    EXPECT_EQ(Open("ExpCategory").CatBox->findText(name) >= 0, c.listed) << "as the list is read again";
    // The same name again, in another letter case.
    testsupport::ScopedDialogs dialogs;
    // The duplicate is refused straight after the two prompts: neither the question to continue
    // nor the VAT question is scripted. The blanks around " wages " must not get it past the
    // comparison either.
    dialogs->ExpectInput("Enter name", QString(c.typed).toLower()).ExpectInput("Group by", QString());
    dialogs->ExpectMessage(name + " already exists!");
    c.add(*Screen);
    EXPECT_EQ(Count("select count(*) from EXPENSECAT where upper(EXPENSECAT) = ?", {name}), 1);
  }
}

TEST_F(ListEditorsTest, ABankAccountNeedsABankPickedOtherThanTheCashOnHand) {
  TCatagorieForm& f = Open("ExpCategory");
  // Returns the action that stands in for the user in the bank picker. Key 0 leaves nothing
  // selected, key 1 adds and picks the cash on hand, and key 2 picks the seeded bank. The inner
  // lambda copies `key`, because it runs after `pick` has returned. It answers OK in each case, so
  // a refusal comes from the selection and not from a cancelled dialog.
  const auto pick = [](int key) {
    return [key](platform::Form& shown) {
      auto& bank = static_cast<TBank&>(shown);
      if (key == 1) bank.dbBankBox->addItem("CASH ON HAND", 1);
      bank.dbBankBox->setCurrentIndex(key == 0 ? -1 : bank.dbBankBox->findData(key));
      return int(platform::mrOk);
    };
  };
  // Both picks are refused before a name is asked for, and the screen stays usable, so the same
  // `f` serves the good attempt afterwards.
  for (int key : {0, 1}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TBank", pick(key)).ExpectMessage("Please select a bank account");
    f.BankLedger1Click();
  }
  {
    testsupport::ScopedDialogs dialogs;
    // The picker comes before the name prompt, so it has to be scripted ahead of the prompts that
    // Add scripts.
    dialogs->ExpectModal("TBank", pick(2));
    Add(*dialogs, "fnb", platform::mrYes);
    f.BankLedger1Click();
  }
  EXPECT_EQ(Account("FNB"), "BANK/yes/yes/2");
  // A bank account is stored like the others but is left out of this list, so only the table can
  // show that it was added.
  Open("ExpCategory");
  EXPECT_FALSE(Listed().contains("FNB"));
}

TEST_F(ListEditorsTest, TypeVatAndFixedAskFirstAndOnlyAnExpenseIsFixed) {
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values (902, 'RENT', 'EXPENSE', "
                 "'yes', 'yes')");
  Commit();
  TCatagorieForm& f = Open("ExpCategory");
  Click("RENT");
  // The cases form a chain on one account, each starting from what the one before left, so their
  // order matters. From yes/yes, VAT goes to no, fixed to no and back to yes. The change to STOCK
  // then clears the fixed flag by itself, and going back to EXPENSE does not restore it: the last
  // stored text is "EXPENSE/no/no/0".
  const struct {
    const char* what;
    std::function<void()> run;
    const char* question;
    int answer;
    const char* refusal;
    const char* stored;
  } cases[] = {
      {"VAT, answered No", [&] { f.NO1Click(); }, "Change category \"RENT\" VAT to \"no\"", platform::mrNo, nullptr,
       "EXPENSE/yes/yes/0"},
      {"VAT", [&] { f.NO1Click(); }, "Change category \"RENT\" VAT to \"no\"", platform::mrYes, nullptr, "EXPENSE/no/yes/0"},
      {"fixed", [&] { f.FixedexpenseNO1Click(); }, "Change category \"RENT\" Fixed expense to \"no\"", platform::mrYes,
       nullptr, "EXPENSE/no/no/0"},
      {"fixed again", [&] { f.FixedexpenseYES1Click(); }, "Fixed expense to \"yes\"", platform::mrYes, nullptr,
       "EXPENSE/no/yes/0"},
      {"type stock", [&] { f.Stock1Click(); }, "Change TYPE \"EXPENSE\" to \"STOCK\"?", platform::mrYes, nullptr,
       "STOCK/no/no/0"},
      {"fixed of a stock account", [&] { f.FixedexpenseYES1Click(); }, "Fixed expense to \"yes\"", platform::mrYes,
       "Only Expense type can be fixed", "STOCK/no/no/0"},
      {"type back", [&] { f.Expense2Click(); }, "Change TYPE \"STOCK\" to \"EXPENSE\"?", platform::mrYes, nullptr,
       "EXPENSE/no/no/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(c.question, c.answer);
    // The refusal follows a Yes: the screen asks first and looks at the account's type only
    // afterwards.
    if (c.refusal) dialogs->ExpectMessage(c.refusal);
    c.run();
    EXPECT_EQ(Account("RENT"), c.stored);
    // The account stays chosen whether the change was made, declined or refused, which is what
    // lets the next case run without another Click.
    EXPECT_EQ(f.CatBox->currentText(), "RENT");
  }
  // Another till removed the account meanwhile.
  ExecSql(Sql(), "delete from EXPENSECAT where EXPENSECATID = 902");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // No question is scripted here, only the notice, so the row has to be looked up before the user
  // is asked anything.
  dialogs->ExpectMessage("Category was not found!");
  f.YES1Click();
}

TEST_F(ListEditorsTest, SystemAndBookedAccountsAreKept) {
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values (903, 'CLEANING', "
                 "'EXPENSE', 'yes', 'no')");
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values (904, 'TRAVEL', "
                 "'EXPENSE', 'yes', 'no')");
  // SALARY (a system account) and CLEANING carry a booking.
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, EXPENSECATID, AMOUNT) values (1, 903, 10)");
  Commit();
  // SALARY stands here twice to fix the order of the checks. Without a booking it is refused as a
  // system account; with one, the message about linked expenses comes first. CLEANING shows that a
  // booking alone is enough to keep an ordinary account.
  const struct {
    const char* name;
    bool booked;
    const char* message;
  } cases[] = {
      {"SALARY", false, "The Category SALARY is as system category and can not be removed"},
      {"CONTROL SUPPLIERS", false, "The Category CONTROL SUPPLIERS is as system category and can not be removed"},
      {"CLEANING", true, "The Category CLEANING is linked to some expenses and can not be removed!"},
      {"SALARY", true, "The Category SALARY is linked to some expenses and can not be removed!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.booked ? " booked" : ""));
    // The booking on SALARY (id 1) is made only when its second case is reached, because the first
    // one needs the account without bookings. QLatin1String compares the texts; comparing the two
    // char pointers would not.
    if (c.booked && QLatin1String(c.name) == QLatin1String("SALARY")) {
      ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, EXPENSECATID, AMOUNT) values (2, 1, 10)");
      Commit();
    }
    TCatagorieForm& f = Open("ExpCategory");
    Click(c.name);
    testsupport::ScopedDialogs dialogs;
    // The refusal is the only dialog scripted, so a system or booked account must be turned down
    // without the question whether to delete it.
    dialogs->ExpectMessage(c.message);
    f.Delete1Click();
    EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECAT = ?", {c.name}), 1);
  }
  // A free account goes when the question is answered Yes, and the list follows.
  TCatagorieForm& f = Open("ExpCategory");
  Click("TRAVEL");
  {
    testsupport::ScopedDialogs dialogs;
    // TRAVEL is neither a system account nor booked, so the question is reached and a Yes removes
    // the row.
    dialogs->ExpectMessage("Delete TRAVEL from your list?", platform::mrYes);
    f.Delete1Click();
  }
  EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECATID = 904"), 0);
  EXPECT_FALSE(Listed().contains("TRAVEL"));

  // Every system account is refused a rename and a delete, listed or not, in any letter case.
  for (const char* system : listedit::kSystemAccounts) {
    SCOPED_TRACE(system);
    // With the bookings gone, a refused delete can only be due to the reserved name.
    ExecSql(Sql(), "delete from TRANSACT");
    // Account 950 is reused for each name: the first pass inserts it and the later ones overwrite
    // it. The lower-case spelling makes the check prove that letter case does not matter.
    ExecSql(Sql(), "update or insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (950, ?, 'CASH FLOW') "
                   "matching (EXPENSECATID)",
            {QString(system).toLower()});
    Commit();
    // Caught by hand because the message is checked too. ADD_FAILURE does not leave the loop, so
    // one unprotected name does not hide the others.
    try {
      // Called without the screen, so the refusal has to come from the ledger edit itself and not
      // from a check in a menu handler.
      Edit([](const QSqlDatabase& db) { listedit::Rename(db, listedit::lAccounts, 950, "other"); });
      ADD_FAILURE() << "renamed";
    } catch (const listedit::EListRefused& e) {
      EXPECT_EQ(e.Message(), "Category can not be changed! It is reserved");
    }
    EXPECT_THROW(Edit([&](const QSqlDatabase& db) {
                   listedit::Delete(db, listedit::lAccounts, 950, QString(system).toLower());
                 }),
                 listedit::EListRefused);
  }
}

TEST_F(ListEditorsTest, RenameAndCaseOfLedgerAccounts) {
  // CASH SALES gets a type that the list shows; otherwise Click could not find it and the refusal
  // could not be tried from the screen.
  ExecSql(Sql(), "update EXPENSECAT set EXPTYPE = 'EQUITY' where EXPENSECAT = 'CASH SALES'");
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values (905, 'PHONE', "
                 "'EXPENSE', 'yes', 'no')");
  Commit();
  TCatagorieForm& f = Open("ExpCategory");
  Click("CASH SALES");
  {
    testsupport::ScopedDialogs dialogs;
    // The new name is asked for first and the reserved account refused afterwards, so both dialogs
    // are scripted.
    dialogs->ExpectInput("Enter new Category", QString("takings"));
    dialogs->ExpectMessage("Category can not be changed! It is reserved");
    f.Rename1Click();
  }
  EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECAT = 'CASH SALES'"), 1);
  Click("PHONE");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter new Category", QString("Telephone"));
    f.Rename1Click();
  }
  // The typed "Telephone" is stored in capitals, as added names are.
  EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECATID = 905 and EXPENSECAT = 'TELEPHONE'"), 1);
  EXPECT_EQ(f.CatBox->currentText(), "TELEPHONE");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Change all to lower case?", platform::mrYes);
    f.Makealllowercase1Click();
  }
  // The case change covers the whole table, system accounts and types missing from the list
  // included, so no account may be left with a capital letter.
  EXPECT_EQ(Count("select count(*) from EXPENSECAT where EXPENSECAT <> lower(EXPENSECAT)"), 0);
  // Still protected in lower case.
  Click("salary");
  testsupport::ScopedDialogs dialogs;
  // The message quotes the name as it is now stored, while the comparison with the system names
  // still has to match.
  dialogs->ExpectMessage("The Category salary is as system category and can not be removed");
  f.Delete1Click();
}

TEST_F(ListEditorsTest, EveryLedgerEditNeedsRightEighteenOrAnotherUsersCode) {
  ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED) values (906, 'FUEL', "
                 "'EXPENSE', 'yes', 'no')");
  Commit();
  TCatagorieForm& f = Open("ExpCategory");
  Click("FUEL");
  // With no user signed on, a ledger edit has to ask for a code. This is set only after the screen
  // is open and FUEL is chosen, so opening plays no part in the check.
  Form->The_UserID = backoffice::kNobody;
  // One text holds the name, type, VAT and fixed flag of the accounts, so an edit by any of the
  // handlers below would change it.
  const QString before = Scalar("select list(EXPENSECAT || EXPTYPE || VAT || FIXED) from EXPENSECAT").toString();
  for (const auto& run : std::initializer_list<std::function<void()>>{
           [&] { f.Add3Click(); }, [&] { f.BankLedger1Click(); }, [&] { f.Rename1Click(); }, [&] { f.Delete1Click(); },
           [&] { f.Stock1Click(); }, [&] { f.YES1Click(); }, [&] { f.FixedexpenseNO1Click(); },
           [&] { f.Makealluppercase1Click(); }}) {
    testsupport::ScopedDialogs dialogs;
    // The code prompt is cancelled, and nothing else is scripted: each handler must ask for the
    // right before its own first dialog, for instance before the bank picker or the question to
    // delete.
    dialogs->ExpectInput(Prompt(18), std::nullopt);
    run();
  }
  EXPECT_EQ(Scalar("select list(EXPENSECAT || EXPTYPE || VAT || FIXED) from EXPENSECAT").toString(), before);
  // The makes ask for no right.
  TCatagorieForm& makes = Open("maker");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectInput("Add Make", QString("bic")).ExpectInput("Group by", QString());
  dialogs->ExpectMessage("Add BIC to your list?", platform::mrYes);
  makes.Add2Click();
  EXPECT_EQ(Count("select count(*) from MAKER where PRODUCER = 'BIC'"), 1);
}

TEST_F(ListEditorsTest, MakesAreAddedWithTheScreenOpenAndRemovedWhateverProductsCarryThem) {
  TCatagorieForm& f = Open("maker");
  // A QMenu is itself hidden until it pops up; whether it shows in the menu bar is told by its
  // action.
  EXPECT_TRUE(f.MakeMenu->menuAction()->isVisible());
  EXPECT_FALSE(f.LedgerMenu->menuAction()->isVisible());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Add Make", QString("acme")).ExpectInput("Group by", QString());
    dialogs->ExpectMessage("Add ACME to your list?", platform::mrYes);
    f.Add2Click();
  }
  EXPECT_EQ(Count("select count(*) from MAKER where PRODUCER = 'ACME'"), 1);
  EXPECT_TRUE(f.isVisible()) << "the screen stays open";
  EXPECT_TRUE(Listed().contains("ACME"));
  {
    testsupport::ScopedDialogs dialogs;
    // The other spelling "Acme" is taken for the same make, because names are compared without
    // regard to letter case.
    dialogs->ExpectInput("Enter name", QString("Acme")).ExpectInput("Group by", QString());
    dialogs->ExpectMessage("ACME already exists!");
    f.Add2Click();
  }
  const int acme = Count("select MAKERID from MAKER where PRODUCER = 'ACME'");
  // A product now carries the make. Unlike a booking on an account, this must stop neither the
  // rename nor the delete further down.
  ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, MAKERID) values (1, 'Anvil', ?)", {acme});
  Commit();
  Click("ACME");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Enter new Name", QString("Acme Corp"));
    f.Rename1Click();
  }
  EXPECT_EQ(Count("select count(*) from MAKER where PRODUCER = 'ACME CORP'"), 1);
  for (const char* other : {"BOSCH", "MAKITA", "STANLEY"})
    ExecSql(Sql(), "insert into MAKER (MAKERID, PRODUCER) values (-1, ?)", {other});
  Commit();
  // The three makes were inserted behind the screen's back, so it has to read its list again
  // before they can be shown.
  f.ReloadList();
  testsupport::ShowOnEveryDisplay(f, QSize(1000, 640), "product-makes");
  // The form is shown again after the pictures, so that the click and the key press go to a
  // visible grid.
  f.show();
  Click("ACME CORP");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete ACME CORP from your list?", platform::mrYes);
    // The Delete key on the grid must lead to the same question as the menu entry.
    QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
  }
  EXPECT_EQ(Count("select count(*) from MAKER where PRODUCER = 'ACME CORP'"), 0);
  // Only BOSCH, MAKITA and STANLEY are left, and the screen's own list shows it without a reload
  // by the test.
  EXPECT_EQ(f.MainList.RecordCount(), 3);
}

TEST_F(ListEditorsTest, ExtraChargesTakeACurrencyPriceAndCloseOnTheNewCharge) {
  // Text that is no amount gets a message, while "0" and an empty price give up the add silently.
  // In these three cases the screen stays open and no row is stored.
  const struct {
    const char* price;
    const char* message;  // nullptr: none
    const char* stored;   // nullptr: nothing added
  } cases[] = {
      {"abc", "Only enter currency values!", nullptr},
      {"0", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"12.50", nullptr, "12.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    // Emptied for each case, so that GLASS is never refused as a duplicate and the id read at the
    // end can only belong to the new row.
    ExecSql(Sql(), "delete from FEXTRAC");
    Commit();
    TCatagorieForm& f = Open("fextra");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput("Add Supplier", QString("glass")).ExpectInput("Group by", QString());
    dialogs->ExpectMessage("Add GLASS to your list. Continue?", platform::mrYes);
    // The price is asked for after the Yes, so that answer alone must not store a charge.
    dialogs->ExpectInput("Enter Price (excl VAT)", QString(c.price));
    if (c.message) dialogs->ExpectMessage(c.message);
    f.Add5Click();
    // No matching row gives an invalid QVariant, which differs from a row whose price is zero.
    const QVariant price = Scalar("select PRICE from FEXTRAC where DESCRIPTION = 'GLASS'");
    if (!c.stored) {
      EXPECT_FALSE(price.isValid());
      EXPECT_TRUE(f.isVisible());
      continue;
    }
    // Compared as Currency, so that it makes no difference whether the column yields 12.5 or
    // 12.50.
    EXPECT_EQ(platform::Currency::FromVariant(price), platform::Currency::FromString(QString(c.stored)));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.CatTransferName, Scalar("select EXTRACID from FEXTRAC").toString());
    EXPECT_EQ(f.CatBox->currentText(), "GLASS");
  }
}

TEST_F(ListEditorsTest, ANewSupplierGetsACreditorsDefaultsAndTheScreenClosesOnIt) {
  TCatagorieForm& f = Open("ExpSupp");
  ASSERT_TRUE(f.AdvGlowButton1->isVisible());
  {
    testsupport::ScopedDialogs dialogs;
    // No VAT answer is passed: a supplier is added after the name, the group and the question to
    // continue.
    Add(*dialogs, "fresh farms");
    f.AdvGlowButton1->click();
  }
  // The text joins AIRTIME, VATREG, TYPEOFACC, CONSIGNMENT and STDATE in that order. A null in any
  // of them would make the whole text null, so the comparison also proves that each one is filled
  // in.
  EXPECT_EQ(Scalar("select AIRTIME || '/' || VATREG || '/' || TYPEOFACC || '/' || cast(CONSIGNMENT as integer) || '/' "
                   "|| STDATE from SUPPLIER where COMPANYNAME = 'FRESH FARMS'")
                .toString(),
            "0/yes/yes/0/31");
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.CatTransferName, Scalar("select SUPPLIERID from SUPPLIER where COMPANYNAME = 'FRESH FARMS'").toString());
}

TEST_F(ListEditorsTest, ASupplierAnythingNamesIsKept) {
  // Each case has one row in one table name the supplier. The texts differ by table, so the
  // message also shows which check stopped the delete.
  const struct {
    const char* what;
    const char* insert;
    const char* message;
  } cases[] = {
      {"goods received", "insert into GOODSRECIEVED (GOODSID, SUPPLIERID) values (1, ?)",
       "The supplier KEPT is linked to some expenses\\stock and can not be removed!"},
      {"supplier link", "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, 1, ?)",
       "The supplier KEPT is part of your inventory list and contains stock itesm. It can not be removed."},
      {"sold", "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, SUPPID) values (1, 1, ?)",
       "KEPT is linked to products sold."},
      {"sold this period", "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, SUPPID) values (1, 1, ?)",
       "KEPT is linked to products sold."},
      {"purchase order", "insert into BOOKOUT (BOOKOUTID, SUPPLIERID) values (1, ?)",
       "The supplier KEPT is linked to some expenses\\stock and can not be removed!"},
      {"payment", "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID) values (1, ?)",
       "The supplier KEPT is linked to some expenses\\stock and can not be removed!"},
  };
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (700, 'KEPT')");
  Commit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The tables are emptied on each pass, so the one row inserted next is the only thing that can
    // hold the supplier.
    for (const char* table : {"GOODSRECIEVED", "RELATEDSUPPP", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "BOOKOUT", "GOODSDEBIT"})
      ExecSql(Sql(), QString("delete from %1").arg(QLatin1String(table)));
    ExecSql(Sql(), c.insert, {700});
    Commit();
    TCatagorieForm& f = Open("ExpSupp");
    Click("KEPT");
    {
      testsupport::ScopedDialogs dialogs;
      dialogs->ExpectMessage(c.message);
      f.Delete1Click();
    }
    EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 700"), 1);
  }
  // The delete itself checks again, in its own unit: a line another till booked after the screen's
  // question is not orphaned.
  ExecSql(Sql(), "delete from GOODSDEBIT");
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, SUPPLIERID) values (2, 700)");
  Commit();
  // Called directly, as if the screen's own checks had already passed, so that only the check
  // inside Delete can stop it.
  EXPECT_THROW(Edit([](const QSqlDatabase& db) { listedit::Delete(db, listedit::lSuppliers, 700, "KEPT"); }),
               listedit::EListRefused);
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 700"), 1);
  ExecSql(Sql(), "delete from GOODSRECIEVED");
  Commit();
  TCatagorieForm& f = Open("ExpSupp");
  Click("KEPT");
  testsupport::ScopedDialogs dialogs;
  // With the six tables empty again, the same supplier reaches the question and can be removed.
  dialogs->ExpectMessage("Delete KEPT from your list?", platform::mrYes);
  f.Delete1Click();
  EXPECT_EQ(Count("select count(*) from SUPPLIER where SUPPLIERID = 700"), 0);
  EXPECT_FALSE(Listed().contains("KEPT"));
}

TEST_F(ListEditorsTest, EditOpensTheStockItemEditorsSupplierPageAndChoosesTheSupplierSavedThere) {
  TCatagorieForm& f = Open("ExpSupp");
  testsupport::ScopedDialogs dialogs;
  // The action runs in place of the user while the editor is open. The cast relies on the scripted
  // class name, since the action gets only the base form.
  dialogs->ExpectModal("TUpProdDBForm", [](platform::Form& shown) {
    auto& editor = static_cast<TUpProdDBForm&>(shown);
    EXPECT_EQ(editor.windowTitle(), "Suppliers");
    EXPECT_EQ(editor.PageControl1->currentWidget(), editor.TabSheet2);
    EXPECT_FALSE(editor.PageControl1->isTabVisible(editor.PageControl1->indexOf(editor.TabSheet1)));
    // Zero means that the editor opens on no existing supplier, so the name typed next makes a new
    // one.
    EXPECT_EQ(editor.CompID, 0);
    editor.CompNameEdit->setText("Harbour Fish");
    editor.AddCompButtonClick();
    return int(platform::mrOk);
  });
  // Scripted after the modal because it appears inside it: AddCompButtonClick asks this question
  // while the action above is still running.
  dialogs->ExpectMessage("ADD New company!", platform::mrYes);
  f.More1Click();
  // Matched in capitals, so the check does not depend on the letter case the editor stores.
  const QVariant saved = Scalar("select SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = 'HARBOUR FISH'");
  ASSERT_TRUE(saved.isValid());
  EXPECT_EQ(f.CatTransferName, saved.toString());
  EXPECT_EQ(f.CatBox->currentData().toString(), saved.toString());
}

TEST_F(ListEditorsTest, AFailurePartWayThroughAnAddLeavesNoRow) {
  // The store refuses the insert after the add's checks and its turn on the company row have run.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  // The exception is committed before the trigger that refers to it is created.
  Commit();
  // The trigger fires after the insert, when the row is already in the table, so an unchanged
  // count shows that the row was taken back.
  ExecSql(Sql(), "create trigger T_INJECT for EXPENSECAT active after insert position 0 as begin exception E_INJECTED; end");
  Commit();
  const int before = Count("select count(*) from EXPENSECAT");
  TCatagorieForm& f = Open("ExpCategory");
  {
    testsupport::ScopedDialogs dialogs;
    // The prompts and questions are all answered as for a good add; the failure shows up only
    // afterwards, as a message.
    Add(*dialogs, "rent", platform::mrYes);
    dialogs->ExpectMessage("injected failure");
    f.Add3Click();
  }
  EXPECT_EQ(Count("select count(*) from EXPENSECAT"), before);
  EXPECT_TRUE(f.isVisible()) << "the screen stays open for another try";
  // An id left here would send the opener to an account that does not exist.
  EXPECT_TRUE(f.CatTransferName.isEmpty());
}

TEST_F(ListEditorsTest, TheCategoryGlPickerListsTheDataModulesLedgerAccounts) {
  QStringList shown;
  // Read straight from the store without a screen. GroupedCat is the type and the name joined by "
  // - ", the form the expected texts below take.
  for (const cattree::RLedgerAccount& a : cattree::StockAccounts(Sql())) shown << a.GroupedCat;
  EXPECT_TRUE(shown.contains("EXPENSE - SALARY"));
  EXPECT_TRUE(shown.contains("LONG TERM LIABILITIES - CONTROL SUPPLIERS"));
  // Income and cash flow accounts are left out of the picker.
  EXPECT_FALSE(shown.contains("INCOME - INCOME OTHER"));
  EXPECT_FALSE(shown.contains("CASH FLOW - CASH SALES"));
}

TEST_F(ListEditorsTest, LedgerAccountSetupFitsEveryTillDisplay) {
  TCatagorieForm& f = Open("ExpCategory");
  // Uses the size that Open gives the form, so the pictures match the screen the other tests work
  // on.
  testsupport::ShowOnEveryDisplay(f, QSize(1000, 640), "ledger-account-setup");
}

}  // namespace
