// The expense form ("Expense details...") on the back office's fixture month: the amount with and without
// VAT following the chosen account, a new expense stored as one supplier-invoice line of its document, the
// checks that store nothing, a stored line opened and changed (and one another till changed first), and the
// modes the home screen opens the form and the stock adjustments in.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BackOffice.h"
#include "pos/accounting/PetiCashU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/core/CalculatorU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using backoffice::kHolder;
using platform::Currency;

// SetUp writes the VAT flag of both accounts, so the tests don't lean on what the fixture holds.
// At 15% an amount of 100.00 without VAT becomes 115.00 on account 44, while 250.50 on account 1
// stays 250.50.
constexpr int kGeneral = 44;  // GENERAL EXPENSES, with VAT
constexpr int kSalary = 1;    // SALARY, without VAT

// The tests work the real form through its widgets and read the result back with SQL. Open shows
// the form, Fill makes a capture that passes the form's checks, and Lines and Stored tell whether
// a line was added and what it holds. A test then changes one thing on top of Fill.
class PetiCashFormTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    // The lock date closes February: the capture dated 27 February must be refused, while Fill's
    // 18 March lies after it and goes through.
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes', LOCKDATE = '2026-02-28 23:59:59' where YOURKEY = 1");
    ExecSql(Sql(), "update EXPENSECAT set VAT = 'yes' where EXPENSECATID = ?", {kGeneral});
    ExecSql(Sql(), "update EXPENSECAT set VAT = 'no' where EXPENSECATID = ?", {kSalary});
    // The fixture's lines were written with their keys, as a store's own keys stand.
    RaiseGeneratorToHighestKey(Sql(), "GOODSRECIEVED", "GOODSID", "GEN_GOODSRECIEVED_GOODSID");
    Commit();
    // A new form takes its date from this clock, so the tests can expect 20 March 2026 on whatever
    // day they run.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    // The save writes this user into the line's USERID, which the new-expense test reads back.
    Form->The_UserID = kHolder;
  }
  void TearDown() override {
    // The fixed time is shared by the whole process; without the reset, later tests would still
    // run on 20 March 2026.
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // PettyID must be set before Prepare, which loads by it: 0 starts a new expense, any other value
  // is the GOODSID of a stored line. The form is shown and its events are run, so that the
  // visibility and focus checks work on a live window.
  std::unique_ptr<TPetiCashForm> Open(int pPettyID) {
    auto f = std::make_unique<TPetiCashForm>();
    f->PettyID = pPettyID;
    EXPECT_TRUE(f->Prepare());
    f->show();
    QCoreApplication::processEvents();
    return f;
  }
  // A key missing from the list gives -1 from findData, which leaves the box with nothing chosen.
  static void Choose(QComboBox* box, int key) { box->setCurrentIndex(box->findData(key)); }
  // Key clicks make the edit emit textEdited as it does for a user, which setText doesn't. The old
  // text is cleared first, or the new digits would be added to it.
  static void Type(QLineEdit* e, const QString& text) {
    e->clear();
    QTest::keyClicks(e, text);
  }
  // A complete capture of stationery bought from Alpha Foods.
  static void Fill(TPetiCashForm& f) {
    // Two days before the fixed clock, so the stored date proves that the chosen date is saved and
    // not today's.
    f.DateEdit->setDate(QDate(2026, 3, 18));
    // Typed in small letters on purpose: the question and the stored line must show AF-900.
    f.InvEdit->setText("af-900");
    Choose(f.SuppBox, 601);
    Choose(f.CatBox, kGeneral);
    f.DescEdit->setText("Printer paper");
    Type(f.AmountEdit, "100");
  }
  // Counts the whole table, fixture lines included, so tests compare it before and after a save
  // and not with a fixed number.
  int Lines() { return Scalar("select count(*) from GOODSRECIEVED").toInt(); }
  // Joins ten values of a line into one string, so one comparison covers them all. A null in a
  // joined value makes the whole SQL result null, hence the coalesce on the two that may be empty;
  // the casts fix the amounts at two decimals and drop the time from the date.
  QString Stored(int id) {
    return Scalar("select trim(INVOICENO) || '|' || SUPPLIERID || '|' || EXPENSECATID || '|' || CREDITNOTE || '|' || "
                  "coalesce(LINKTOINVNO, '') || '|' || PRODUCTNAME || '|' || cast(TOTAL as numeric(15,2)) || '|' || "
                  "cast(VAT as numeric(15,2)) || '|' || coalesce(PRODUCTID, 0) || '|' || cast(DATERECEIVED as date) "
                  "from GOODSRECIEVED where GOODSID = ?",
                  {id})
        .toString();
  }
};

TEST_F(PetiCashFormTest, TheAmountWithAndWithoutVatFollowTheAccount) {
  // The cents as the account's VAT makes them, either way round.
  const struct {
    const char* typed;
    bool inclusive;
    int account;
    // In each row excl plus vat gives incl to the cent. 10 with VAT is 10 / 1.15 = 8.6957, so 8.70
    // and 1.30; 0.07 without VAT carries 0.0105, so 0.01 and 0.08.
    const char *excl, *vat, *incl;
  } cases[] = {
      {"100", false, kGeneral, "100.00", "15.00", "115.00"},
      {"115", true, kGeneral, "100.00", "15.00", "115.00"},
      {"10", true, kGeneral, "8.70", "1.30", "10.00"},
      {"0.07", false, kGeneral, "0.07", "0.01", "0.08"},
      {"250.5", false, kSalary, "250.50", "0.00", "250.50"},
      {"99.99", true, kSalary, "99.99", "0.00", "99.99"},
  };
  // One form serves all the cases, so each also proves that nothing of the previous amounts or
  // account lingers.
  auto f = Open(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Choose(f->CatBox, c.account);
    Type(c.inclusive ? f->AinclEdit : f->AmountEdit, c.typed);
    // The edit typed in keeps its text as typed ("100", not "100.00"); only the other one is
    // rewritten with two decimals.
    EXPECT_EQ(f->AmountEdit->text(), c.inclusive ? c.excl : c.typed);
    EXPECT_EQ(f->VatEdit->text(), c.vat);
    EXPECT_EQ(f->AinclEdit->text(), c.inclusive ? c.typed : c.incl);
    // Curr1 holds the amount without VAT and Curr2 the one with it, whichever of the two was
    // typed.
    EXPECT_EQ(f->Curr1, Currency::FromString(QString::fromLatin1(c.excl)));
    EXPECT_EQ(f->Curr2, Currency::FromString(QString::fromLatin1(c.incl)));
  }
  // Another account works the amount typed last out again.
  Choose(f->CatBox, kGeneral);
  Type(f->AinclEdit, "115");
  // The amount with VAT was typed last, so it is the one kept: 115 on an account without VAT is
  // 115.00 in both edits. Starting from the other edit would have given 100.00.
  Choose(f->CatBox, kSalary);
  EXPECT_EQ(f->AmountEdit->text(), "115.00");
  EXPECT_EQ(f->VatEdit->text(), "0.00");

  // The pop-up calculator fills either amount while it has the focus.
  Choose(f->CatBox, kGeneral);
  // Focus on an amount writes its name into the shared Cal_Focus, and the calculator's transfer
  // goes by that name. So the focus has to be set before each calculator is used.
  f->AmountEdit->setFocus();
  EXPECT_EQ(Form->Cal_Focus, "Petty_Cost");
  {
    TCalculator calc;
    calc.resultLabel->setText("200");
    calc.TransferClick();
  }
  // 200 without VAT plus 30 VAT.
  EXPECT_EQ(f->AinclEdit->text(), "230.00");
  f->AinclEdit->setFocus();
  EXPECT_EQ(Form->Cal_Focus, "Petty_Retail");
  {
    TCalculator calc;
    calc.resultLabel->setText("46");
    calc.TransferClick();
  }
  // 46 with VAT is 46 / 1.15 = 40.
  EXPECT_EQ(f->AmountEdit->text(), "40.00");
  // Leaving the amounts must empty the name, or a later transfer would still land in the amount
  // left.
  f->DescEdit->setFocus();
  EXPECT_TRUE(Form->Cal_Focus.isEmpty());
}

TEST_F(PetiCashFormTest, ANewExpenseIsOneLineOfTheSuppliersInvoiceInTheBook) {
  auto f = Open(0);
  EXPECT_EQ(f->HeadLabel->text(), "Capture Supplier Invoice");
  EXPECT_EQ(f->DateEdit->date(), QDate(2026, 3, 20));
  // The accounts an expense may be booked to: no money account, control account or income.
  EXPECT_EQ(f->CatBox->findData(2), -1) << "CASH SALES is a cash-flow account";
  EXPECT_EQ(f->CatBox->findData(10), -1) << "INCOME OTHER";
  // Guards the two checks above, which an empty list would pass as well.
  EXPECT_GE(f->CatBox->findData(kGeneral), 0);
  Fill(*f);
  testsupport::ShowOnEveryDisplay(*f, f->size(), "PetiCashForm");
  f->show();
  const int before = Lines();
  {
    testsupport::ScopedDialogs dialogs;
    // Dialog answers are queued before the click, because click() runs the save, question
    // included, before it returns.
    dialogs->ExpectMessage("Save invoice AF-900 of 115.00?", platform::mrYes);
    f->SaveButton->click();
  }
  EXPECT_TRUE(f->Saved());
  // Stops the test here if no line was added, since the highest key below would then belong to
  // another line.
  ASSERT_EQ(Lines(), before + 1);
  // The highest key is the new line only because SetUp raised the generator above the fixture's
  // own keys.
  const int id = Scalar("select max(GOODSID) from GOODSRECIEVED").toInt();
  EXPECT_EQ(Stored(id), "AF-900|601|44|no||Printer paper|100.00|15.00|0|2026-03-18");
  EXPECT_FALSE(Scalar("select GUID from GOODSRECIEVED where GOODSID = ?", {id}).toString().isEmpty());
  EXPECT_EQ(Scalar("select USERID from GOODSRECIEVED where GOODSID = ?", {id}).toInt(), kHolder);

  // A second line of the same invoice shares its document's GUID; a credit note names the invoice.
  auto g = Open(0);
  Fill(*g);
  g->CreditBox->setCurrentText("yes");
  // The field for the credited invoice is there once the capture is a credit note.
  EXPECT_TRUE(g->LinkEdit->isVisible());
  g->LinkEdit->setText("af-800");
  // 23 with VAT is 20.00 and 3.00. The stored amounts stay positive; CREDITNOTE alone marks the
  // line as a credit.
  Type(g->AinclEdit, "23");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save credit note AF-900 of 23.00?", platform::mrYes);
    g->SaveButton->click();
  }
  const int credit = Scalar("select max(GOODSID) from GOODSRECIEVED").toInt();
  EXPECT_EQ(Stored(credit), "AF-900|601|44|yes|AF-800|Printer paper|20.00|3.00|0|2026-03-18");
  EXPECT_EQ(Scalar("select count(distinct GUID) from GOODSRECIEVED where GOODSID in (?, ?)", {id, credit}).toInt(), 1);

}

TEST_F(PetiCashFormTest, AnIncompleteCaptureOrAClosedMonthStoresNothing) {
  const struct {
    const char* what;
    // Breaks one thing in a capture that is otherwise complete, so the message can only come from
    // that one check.
    std::function<void(TPetiCashForm&)> spoil;
    const char* message;  // nullptr: "No" at the question
  } cases[] = {
      {"no number", [](TPetiCashForm& f) { f.InvEdit->clear(); }, "Enter invoice number!"},
      {"credit note without its invoice", [](TPetiCashForm& f) { f.CreditBox->setCurrentText("yes"); },
       "Enter invoice reference!"},
      {"no supplier", [](TPetiCashForm& f) { f.SuppBox->setCurrentIndex(-1); }, "Select supplier"},
      {"no account", [](TPetiCashForm& f) { f.CatBox->setCurrentIndex(-1); }, "Select the account"},
      {"no description", [](TPetiCashForm& f) { f.DescEdit->setText("  "); }, "Enter description!"},
      {"nothing to pay", [](TPetiCashForm& f) { Type(f.AmountEdit, "0"); }, "Enter the amount"},
      {"not money", [](TPetiCashForm& f) { Type(f.AinclEdit, "12,3,4"); }, "not in the correct format"},
      {"a closed month", [](TPetiCashForm& f) { f.DateEdit->setDate(QDate(2026, 2, 27)); }, "has been closed off"},
      {"no at the question", [](TPetiCashForm&) {}, nullptr},
  };
  const int before = Lines();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form for each case, so the field spoiled before doesn't carry over.
    auto f = Open(0);
    Fill(*f);
    c.spoil(*f);
    testsupport::ScopedDialogs dialogs;
    // The expected texts are parts of the messages: "Save invoice" stands for the whole question
    // with number and amount.
    if (c.message) dialogs->ExpectMessage(c.message);
    else dialogs->ExpectMessage("Save invoice", platform::mrNo);
    f->SaveButton->click();
    EXPECT_FALSE(f->Saved());
    EXPECT_TRUE(f->isVisible()) << "the form stays open for the missing field";
  }
  // Counted once after all the cases: a line stored by any of them would show here.
  EXPECT_EQ(Lines(), before);
}

TEST_F(PetiCashFormTest, AStoredLineOpensInItsEditModeAndIsChangedInPlace) {
  auto f = Open(301);
  EXPECT_EQ(f->HeadLabel->text(), "EDIT Supplier Invoice");
  EXPECT_EQ(f->InvEdit->text(), "S-100");
  EXPECT_EQ(f->DescEdit->text(), "Stationery");
  EXPECT_EQ(f->CatBox->currentData().toInt(), kGeneral);
  EXPECT_EQ(f->SuppBox->currentData().toInt(), 601);
  EXPECT_EQ(f->AmountEdit->text(), "100.00");
  EXPECT_EQ(f->VatEdit->text(), "15.00");
  EXPECT_EQ(f->AinclEdit->text(), "115.00");
  const int before = Lines();
  // 230 with VAT is 200.00 and 30.00, and both must replace the stored 100.00 and 15.00.
  Type(f->AinclEdit, "230");
  f->DescEdit->setText("Stationery and toner");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save the changes to invoice S-100 of 230.00?", platform::mrYes);
    f->SaveButton->click();
  }
  EXPECT_TRUE(f->Saved());
  EXPECT_EQ(Lines(), before) << "the line is changed, not added";
  EXPECT_EQ(Stored(301), "S-100|601|44|no||Stationery and toner|200.00|30.00|0|2026-03-20");

  // A key that is no line opens nothing.
  {
    testsupport::ScopedDialogs dialogs;
    // Two messages, one for each attempt below: Prepare on a form of its own, then
    // ShowPetiCashForm, which must return false as well.
    dialogs->ExpectMessage("no longer there").ExpectMessage("no longer there");
    TPetiCashForm gone;
    gone.PettyID = 999999;
    EXPECT_FALSE(gone.Prepare());
    EXPECT_FALSE(accounting::ShowPetiCashForm(nullptr, 999999));
  }

  // Another till changes the line after it was opened here: told, and its change stands.
  auto g = Open(302);
  // Plays the other till: the stored total changes while the form still holds the line as it was
  // read.
  ExecSql(Sql(), "update GOODSRECIEVED set TOTAL = 21 where GOODSID = 302");
  Commit();
  Type(g->AmountEdit, "50");
  // A credit note needs its invoice reference, so this gets the save past the checks and as far as
  // the stored line.
  g->LinkEdit->setText("S-100");
  {
    testsupport::ScopedDialogs dialogs;
    // The question comes first; the other till's change is only reported once the user has said
    // yes.
    dialogs->ExpectMessage("Save the changes to credit note CN-1", platform::mrYes);
    dialogs->ExpectMessage("changed on another till");
    g->SaveButton->click();
  }
  EXPECT_FALSE(g->Saved());
  // Neither the 50 typed here nor the total first read may overwrite the 21.
  EXPECT_EQ(Currency::FromVariant(Scalar("select TOTAL from GOODSRECIEVED where GOODSID = 302")), Currency(21));
}

TEST_F(PetiCashFormTest, TheHomeScreenOpensTheExpenseFormNewAndTheStockReportsInTheirModes) {
  const struct {
    const char* page;
    const char* caption;
    const char* screen;
    std::function<void(platform::Form&)> check;
  } cases[] = {
      {"Accounts", "Capture Expense", "TPetiCashForm",
       [](platform::Form& w) {
         // The cast to a reference throws when another screen has opened, so a wrong screen can't
         // pass.
         auto& f = dynamic_cast<TPetiCashForm&>(w);
         EXPECT_EQ(f.PettyID, 0);
         EXPECT_EQ(f.HeadLabel->text(), "Capture Supplier Invoice");
       }},
      {"Reports", "5. Stock Valuation Report", "TStockTakeViewF",
       [](platform::Form& w) {
         auto& f = dynamic_cast<TStockTakeViewF&>(w);
         EXPECT_FALSE(f.ShowVarianceDateRange);
         EXPECT_FALSE(f.ShowPriceVarianceDateRange);
       }},
      {"Reports", "6. Movement History Date Range", "TStockTakeViewF",
       [](platform::Form& w) { EXPECT_TRUE(dynamic_cast<TStockTakeViewF&>(w).ShowVarianceDateRange); }},
  };
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 54)", {kHolder});
  Commit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    QWidget* page = nullptr;
    for (QWidget* p : Choice->Pages())
      if (Choice->Captions(p).contains(QString::fromLatin1(c.caption))) page = p;
    ASSERT_NE(page, nullptr);
    Choice->ShowPage(page);
    TAdvGlowButton* button = Choice->Button(page, c.caption);
    ASSERT_NE(button, nullptr);
    Form->The_UserID = kHolder;
    testsupport::ScopedDialogs dialogs;
    // The check runs while the screen is open; returning mrCancel then closes it, and only after
    // that does click() return.
    dialogs->ExpectModal(c.screen, [&](platform::Form& w) {
      c.check(w);
      return platform::mrCancel;
    });
    button->click();
    // Catches a button that opens nothing, which would leave the expected screen waiting.
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
}

}  // namespace
