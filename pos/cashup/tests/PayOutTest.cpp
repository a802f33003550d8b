// Pay-outs from the till on a real store database and a socat pty for the cash drawer: paying a supplier
// from another drawer, money received back, an invoice captured with its payment (and not without it),
// cash back with and without an approving card terminal, the checks before a pay-out, adding a supplier,
// and the window at each till display.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffice.h"
#include "pos/cashup/PayOutU.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/sales/KeyboardU.h"
#include "testsupport/LayoutCheck.h"

namespace {

using cashup::TPayOutKind;
using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
// The clock stands still here for each test of the fixture, so dates, shift comparisons and
// cash-back references come out the same on every run.
const QDateTime kNow(QDate(2026, 3, 20), QTime(10, 0, 0));
// Supplier key written by SetUp. The tests look bookings up by this number, while the window is
// driven by the name "Acme".
constexpr int kAcme = 7;

// Only the seconds are padded to two digits: day 5, 14:07:09 gives 5, 14, 7, 09, hence "514709".
// At kNow the parts are 20, 10, 0 and 00, hence "2010000", which the cash-back test expects again
// in its invoice numbers.
TEST(CashBackReferenceTest, DayHourMinuteAndTwoDigitSeconds) {
  EXPECT_EQ(cashup::CashBackReference(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))), "514709");
  EXPECT_EQ(cashup::CashBackReference(kNow), "2010000");
}

// Fixture for the pay-out window: a signed-in cashier on drawer 1, one supplier, and a pty
// standing in for the cash drawer so that a test can read the bytes a drawer opening sends.
class PayOutTest : public backoffice::BackOfficeTest {
protected:
  // The base SetUp has to come first, because Form and the connection behind Sql() are used right
  // after it. The rows are committed before a test starts, so a rollback during a booking cannot
  // take them away.
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, STDATE) values (?, 'Acme', '31')", {kAcme});
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 44)", {backoffice::kHolder});
    // Number 23 is given to the boss here and not to the cashier. The cash-back test relies on
    // this: the cashier meets Prompt(23) and somebody else has to answer it.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 23)", {backoffice::kBoss});
    Commit();
    Form->The_UserID = backoffice::kHolder;
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->fInnerAuth.CashBack = true;
    // The limit itself is still allowed: the tests pay out 200 and see 200.01 refused.
    Form->fInnerAuth.CashBackLimit = 200;
    ASSERT_TRUE(Pty.Ready());
    // The port is written before ReadSettings, which then picks up the pty's path. The other way
    // round, the drawer would still hold its earlier settings and the tests would read no kick.
    platform::Registry().WriteString("CDraw", "Port", Pty.DevicePath());
    Form->Drawer.ReadSettings();
    Form->DrawFlag = true;
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  // Opens a window filled in and ready for the button. The kind's enum value is used as the index
  // in PayBox, so the enum and the box's entries must keep the same order. Cash back gets no
  // supplier. An empty amount is a case of its own: the button then just closes the window.
  std::unique_ptr<TPayOutForm> Window(TPayOutKind kind, const char* amount, const char* description = "Milk") {
    auto f = std::make_unique<TPayOutForm>();
    f->show();
    QCoreApplication::processEvents();
    f->PayBox->setCurrentIndex(int(kind));
    f->AmountEdit->setText(amount);
    f->DescriptionEdit->setText(description);
    if (kind != TPayOutKind::CashBack) f->SupplierBox->setCurrentIndex(f->SupplierBox->findText("Acme"));
    return f;
  }
  // The kick bytes of one drawer opening, as the drawer gets them.
  QByteArray OneKick() {
    // Bytes left from earlier openings are thrown away first, so what is returned belongs to this
    // one opening. A caller must therefore read its own bytes before calling this.
    Pty.Drain();
    Form->OpenDrawer();
    return Pty.Drain();
  }
  // The argument is pasted in after "from", so callers may add a condition to the table name, as
  // in "GOODSRECIEVED where INVOICENO = 'INV-NO'".
  int Rows(const QString& table) { return Scalar("select count(*) from " + table).toInt(); }
  devicetests::PtyPair Pty;
};

TEST_F(PayOutTest, PaySupplierFromTheCashupsDrawerBooksOneMovementAndOpensTheDrawerOnce) {
  testsupport::ScopedDialogs dialogs;
  // The handler plays the user while ShowPayOutForm below is still running: it fills in the
  // window, presses the button and returns the modal result.
  dialogs->ExpectModal("TPayOutForm", [&](platform::Form& w) {
    auto& f = dynamic_cast<TPayOutForm&>(w);
    f.show();
    QCoreApplication::processEvents();
    // The till itself is on drawer 1, but the cash-up passes 2. The booking must follow the
    // cash-up's drawer, which CREGNAMEID and the "Payout 2" text confirm further down.
    EXPECT_EQ(f.fCashDrawer, 2);
    EXPECT_EQ(f.PayBox->currentText(), "pay supplier");
    EXPECT_EQ(f.AdvGlowButton2->text(), "Pay Out");
    EXPECT_FALSE(f.InvNoEdit->isVisible());
    f.AmountEdit->setText("150.00");
    f.DescriptionEdit->setText("Milk delivery");
    f.SupplierBox->setCurrentIndex(f.SupplierBox->findText("Acme"));
    // The answers are queued before the click, as both questions are asked inside it: first the
    // kind of pay-out, then the amount and the supplier.
    dialogs->ExpectMessage("Pay a Supplier?", platform::mrYes)
        .ExpectMessage("Make Cash payment 150.00 to Acme now?", platform::mrYes);
    EXPECT_TRUE(f.AdvGlowButton2Click());
    EXPECT_FALSE(f.isVisible());
    return platform::mrOk;
  });
  ASSERT_TRUE(cashoffice::ShowPayOutForm(2));
  const QByteArray kicked = Pty.Drain();
  EXPECT_FALSE(kicked.isEmpty());
  // Comparing with a single opening catches a second kick, which a check for non-empty bytes would
  // let through.
  EXPECT_EQ(kicked, OneKick());
  // The supplier's side is in GOODSDEBIT and the money's side in TRANSACT, joined by TRANSACTID.
  // Money leaving the drawer is a "credit" there; the next test shows money coming in as a
  // "debit".
  QSqlQuery g = ExecSql(Sql(), "select POSTDATE, REFERENCE, TRANSACTID from GOODSDEBIT where SUPPLIERID = ?", {kAcme});
  ASSERT_TRUE(g.next());
  EXPECT_EQ(g.value(0).toDate(), kNow.date());
  EXPECT_EQ(g.value(1).toString(), "POS payment: Milk delivery");
  QSqlQuery t = ExecSql(Sql(), "select PAYMENT, AMOUNT, METHODID, TENDERPAYMENT, VIAPOS, CREGNAMEID, DESCRIPTION "
                               "from TRANSACT where TRANSACTID = ?", {g.value(2)});
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.value(0).toString(), "credit");
  EXPECT_EQ(Currency::FromVariant(t.value(1)), M("150"));
  EXPECT_EQ(t.value(2).toInt(), 1);
  EXPECT_TRUE(t.value(3).toBool());
  EXPECT_TRUE(t.value(4).toBool());
  EXPECT_EQ(t.value(5).toInt(), 2);
  EXPECT_EQ(t.value(6).toString(), "Payout 2: To: Acme, ref: POS payment: Milk delivery");
  // No second row for the supplier: one press books one payment.
  EXPECT_FALSE(g.next());
}

TEST_F(PayOutTest, ReversePaymentIsMoneyReceivedIntoTheDrawer) {
  auto f = Window(TPayOutKind::ReversePayment, "20", "Overcharged");
  EXPECT_EQ(f->AdvGlowButton2->text(), "Receive Money");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Receive\\reverse payment?", platform::mrYes)
      .ExpectMessage("Receive Cash payment 20.00 from Acme now?", platform::mrYes);
  EXPECT_TRUE(f->AdvGlowButton2Click());
  EXPECT_EQ(Scalar("select REFERENCE from GOODSDEBIT").toString(), "POS Receipt: Overcharged");
  EXPECT_EQ(Scalar("select PAYMENT from TRANSACT").toString(), "debit");
  EXPECT_TRUE(Scalar("select DESCRIPTION from TRANSACT").toString().startsWith("Receive 1: From: Acme"));
}

TEST_F(PayOutTest, CapturedInvoiceIsWrittenWithItsPaymentOnly) {
  struct Case {
    const char* vat;
    const char* total;
    const char* vatPart;
  };
  // The amount typed is 115 both times and includes the VAT. At 15 percent, "yes" splits it into
  // 115 / 1.15 = 100 and 15 VAT; "no" keeps 115 as the total with 0 VAT.
  const Case cases[] = {{"yes", "100", "15"}, {"no", "115", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vat);
    auto f = Window(TPayOutKind::CaptureInvoice, "115", "Cleaning");
    EXPECT_TRUE(f->InvNoEdit->isVisible());
    EXPECT_EQ(f->VATBox->currentText(), "yes");
    f->VATBox->setCurrentText(c.vat);
    // The blanks around the number are deliberate: the row is looked up below without them, so the
    // window has to trim what was typed.
    f->InvNoEdit->setText(QString(" INV-") + c.vat + " ");
    f->ExpenseTypeBox->setCurrentIndex(f->ExpenseTypeBox->findText("GENERAL EXPENSES"));
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Capture Invoice?", platform::mrYes).ExpectMessage("now?", platform::mrYes);
    EXPECT_TRUE(f->AdvGlowButton2Click());
    QSqlQuery g = ExecSql(Sql(),
                          "select TOTAL, VAT, COSTPRICE, INVOICENO, PORTGROUP, EXPENSECATID, SUPPLIERID, CREDITNOTE, "
                          "PRODUCTNAME, QUANTITY, DATERECEIVED from GOODSRECIEVED where INVOICENO = ?",
                          {QString("INV-") + c.vat});
    ASSERT_TRUE(g.next());
    EXPECT_EQ(Currency::FromVariant(g.value(0)), M(c.total));
    EXPECT_EQ(Currency::FromVariant(g.value(1)), M(c.vatPart));
    EXPECT_EQ(Currency::FromVariant(g.value(2)), M(c.total));
    // PORTGROUP carries the invoice number as well, in its trimmed form.
    EXPECT_EQ(g.value(4).toString(), QString("INV-") + c.vat);
    EXPECT_EQ(g.value(5).toInt(), 44);
    EXPECT_EQ(g.value(6).toInt(), kAcme);
    EXPECT_EQ(g.value(7).toString(), "no");
    EXPECT_EQ(g.value(8).toString(), "Cleaning");
    EXPECT_EQ(g.value(9).toDouble(), 1.0);
    EXPECT_EQ(g.value(10).toDateTime(), kNow);
  }
  // One payment for each of the two invoices. The refused one below must leave this count at 2.
  EXPECT_EQ(Rows("GOODSDEBIT"), 2);
  // The payment question answered No: no invoice, no payment, the drawer shut and the window open.
  Pty.Drain();
  auto f = Window(TPayOutKind::CaptureInvoice, "60", "Window cleaner");
  f->InvNoEdit->setText("INV-NO");
  f->ExpenseTypeBox->setCurrentIndex(0);
  testsupport::ScopedDialogs dialogs;
  // The first question is answered Yes, so the refusal comes at the last step before booking,
  // where invoice and payment must both be dropped.
  dialogs->ExpectMessage("Capture Invoice?", platform::mrYes).ExpectMessage("now?", platform::mrNo);
  EXPECT_FALSE(f->AdvGlowButton2Click());
  EXPECT_EQ(Rows("GOODSRECIEVED where INVOICENO = 'INV-NO'"), 0);
  EXPECT_EQ(Rows("GOODSDEBIT"), 2);
  EXPECT_TRUE(f->isVisible());
  // The button has to come back after a refusal, or the cashier could not try again in the same
  // window.
  EXPECT_TRUE(f->AdvGlowButton2->isEnabled());
  // The pty was emptied before this attempt, so kicks from the two captured invoices do not count
  // here.
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

TEST_F(PayOutTest, CashBackWithoutATerminalNeedsASupervisorAndTheTerminalsReference) {
  // Cash back is opened without a description, and Window leaves the supplier alone for this kind;
  // neither is needed for the booking.
  const auto cashBack = [&](const char* amount) { return Window(TPayOutKind::CashBack, amount, ""); };
  testsupport::ScopedDialogs dialogs;
  {
    // The till's own permission is off. The question is still asked first and the refusal follows
    // it. The flag is restored at the end of the block, since the later blocks need to get past
    // this check.
    Form->fInnerAuth.CashBack = false;
    auto f = cashBack("50");
    dialogs->ExpectMessage("Proceed with Cash Back - EFT Withdrawal", platform::mrYes)
        .ExpectMessage("Cash back is not enabled");
    EXPECT_FALSE(f->AdvGlowButton2Click());
    Form->fInnerAuth.CashBack = true;
  }
  {
    // One cent over the limit of 200 is refused before a supervisor is asked for.
    auto f = cashBack("200.01");
    dialogs->ExpectMessage("Cash Back", platform::mrYes).ExpectMessage("Cash back limit can not exceed: 200.00");
    EXPECT_FALSE(f->AdvGlowButton2Click());
  }
  {
    // Nobody grants it: nothing leaves the drawer.
    auto f = cashBack("200");
    // The empty answer stands for a cancelled prompt. Without a grant the terminal reference is
    // not asked for either.
    dialogs->ExpectMessage("Cash Back", platform::mrYes)
        .ExpectInput(Prompt(23), std::nullopt)
        .ExpectMessage("Cash back was not approved by a card terminal");
    EXPECT_FALSE(f->AdvGlowButton2Click());
    EXPECT_EQ(Form->The_UserID, backoffice::kHolder);
  }
  {
    // The integrated terminal refuses: its message, nothing booked.
    Form->fInnerTActie = Form->fInnerGActie = true;
    auto f = cashBack("200");
    // With both terminal flags on, the supervisor prompt is skipped and the terminal's message
    // ends the attempt. The flags are switched off again below so that the last attempt takes the
    // standalone route.
    dialogs->ExpectMessage("Cash Back", platform::mrYes).ExpectMessage("\"Card terminal\" is not available");
    EXPECT_FALSE(f->AdvGlowButton2Click());
    Form->fInnerTActie = Form->fInnerGActie = false;
  }
  // Checked once for all the refusals above: none of them left a movement.
  EXPECT_EQ(Rows("TRANSACT"), 0);
  // Exactly the limit, granted by a supervisor with the standalone terminal's reference.
  auto f = cashBack("200");
  EXPECT_EQ(f->AdvGlowButton2->text(), "Cash Back");
  // The order matters: the supervisor grants first, and only then is the standalone terminal's
  // reference asked for.
  dialogs->ExpectMessage("Cash Back", platform::mrYes)
      .ExpectInput(Prompt(23), QString("1212"))
      .ExpectInput("Card terminal approval reference", QString("AP-553"));
  EXPECT_TRUE(f->AdvGlowButton2Click());
  EXPECT_EQ(Form->The_UserID, backoffice::kHolder);  // the cashier stays signed in
  // A cash back is two movements of the same amount: cash out of the drawer and card money in.
  // Sorting by TRANSACTID puts the cash side first, which the expected rows below depend on.
  QSqlQuery t = ExecSql(Sql(),
                        "select t.PAYMENT, t.AMOUNT, t.METHODID, t.TENDERPAYMENT, t.VIAPOS, t.CREGNAMEID, "
                        "t.DESCRIPTION, p.INVNO, t.USERID from TRANSACT t join PETICASH p on p.TRANSACTID = "
                        "t.TRANSACTID order by t.TRANSACTID");
  // INVNO is the direction, the drawer and the reference made from the clock: drawer 1 at kNow
  // gives "OUT 1:2010000" and "IN 1:2010000". The terminal's reference appears on the card side
  // only.
  const struct {
    const char* payment;
    int method;
    const char* description;
    const char* invno;
  } expected[] = {{"credit", 1, "Payout 1: cash back", "OUT 1:2010000"},
                  {"debit", 2, "Receive 1: cash back, terminal ref: AP-553", "IN 1:2010000"}};
  for (const auto& e : expected) {
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), e.payment);
    EXPECT_EQ(Currency::FromVariant(t.value(1)), M("200"));
    EXPECT_EQ(t.value(2).toInt(), e.method);
    EXPECT_TRUE(t.value(3).toBool());
    EXPECT_TRUE(t.value(4).toBool());
    EXPECT_EQ(t.value(5).toInt(), 1);
    EXPECT_EQ(t.value(6).toString(), e.description);
    EXPECT_EQ(t.value(7).toString(), e.invno);
    // The booking stays in the cashier's name although a supervisor granted it.
    EXPECT_EQ(t.value(8).toInt(), backoffice::kHolder);
  }
  EXPECT_FALSE(t.next());
  EXPECT_GT(Rows("E_REPORT where ERRORLOG containing 'AP-553'"), 0);
}

// The card terminal approves the cash back; then its booking fails, once through the store's refusal and
// once through a Currency overflow in the VAT (a tax rate no till holds). Nothing of the failed booking is
// stored, even by a later commit, and the next press books the approved cash back without asking the
// terminal again.
TEST_F(PayOutTest, AFailedCashBackBookingIsBookedOnRetryWithoutChargingTheCardAgain) {
  int charged = 0;
  QString chargedAs;
  // Stands in for the integrated terminal: it approves the full amount, counts the calls and keeps
  // the invoice text it was given. It refers to this test's local variables, so it must be taken
  // out again before the test returns.
  cashoffice::THooks::DoEFTPayment = [&](int, const QDateTime&, Currency amount, Currency, const QString& invoice,
                                         const QString&, QString&, Currency& tendered) {
    ++charged;
    chargedAs = invoice;
    tendered = amount;
    return true;
  };
  Form->fInnerTActie = Form->fInnerGActie = true;
  // The trigger in the second case names this exception, so it has to exist and be committed
  // first.
  ExecSql(Sql(), "create exception E_NO_BOOKING 'the card side was refused'");
  Commit();
  const struct {
    const char* kind;
    std::function<void()> breakIt, mend;
    const char* told;
  } cases[] = {
      {"a Currency overflow", [this] { Form->Per_Vat = 1e300; }, [this] { Form->Per_Vat = 15; },
       "Currency overflow"},
      {"the store refuses the card side",
       [this] {
         // Only the card side has MONEYFROMDRAW 'no', and it is booked after the cash side. The
         // refusal thus comes when half of the cash back is already written, and that half has to
         // be undone too.
         ExecSql(Sql(), "create trigger T_NO_BOOKING for PETICASH before insert as begin if (new.MONEYFROMDRAW = 'no') "
                        "then exception E_NO_BOOKING; end");
         Commit();
       },
       [this] {
         ExecSql(Sql(), "drop trigger T_NO_BOOKING");
         Commit();
       },
       "the card side was refused"},
  };
  testsupport::ScopedDialogs dialogs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    charged = 0;
    // Counted afresh for each case, because the first case ends with a successful booking whose
    // rows are still there in the second.
    const int categories = Rows("EXPENSECAT"), suppliers = Rows("EXPENSESUPP"), movements = Rows("TRANSACT");
    auto f = Window(TPayOutKind::CashBack, "80", "");
    // VAT has to be on for the first case, where the absurd rate overflows while the VAT is worked
    // out.
    f->VATBox->setCurrentText("yes");
    c.breakIt();
    dialogs->ExpectMessage("Cash Back", platform::mrYes).ExpectMessage(c.told);
    // The failure must reach the cashier as a message and a false result; an exception leaving the
    // click handler fails the test.
    EXPECT_NO_THROW(EXPECT_FALSE(f->AdvGlowButton2Click()));
    EXPECT_EQ(charged, 1);
    EXPECT_TRUE(f->isVisible());
    // This commit would make leftovers of the failed booking permanent, so the three counts after
    // it show that the failure was fully undone.
    EXPECT_TRUE(Form->CommitWork());
    EXPECT_EQ(Rows("EXPENSECAT"), categories);
    EXPECT_EQ(Rows("EXPENSESUPP"), suppliers);
    EXPECT_EQ(Rows("TRANSACT"), movements);

    c.mend();
    // Dropping the first two characters of the invoice text given to the terminal leaves the
    // reference that follows "IN 1:" in the booking.
    const QString cardSide = "PETICASH where INVNO = 'IN 1:" + chargedAs.mid(2) + "'";
    // The clock is fixed, so both cases can arrive at the same reference. The check is therefore
    // for one row more than before, not for exactly one.
    const int booked = Rows(cardSide);
    // Only the opening question is expected on the retry, and the call count stays at 1: the
    // window remembers the approval it already holds.
    dialogs->ExpectMessage("Cash Back", platform::mrYes);
    EXPECT_TRUE(f->AdvGlowButton2Click());
    EXPECT_EQ(charged, 1) << "the first approval was booked";
    EXPECT_EQ(Rows("TRANSACT"), movements + 2);
    EXPECT_EQ(Rows(cardSide), booked + 1) << "booked under the reference the terminal was given";
  }
  // Cleared because the hook is static and would otherwise reach later tests with references to
  // variables that are gone.
  cashoffice::THooks::DoEFTPayment = nullptr;
  Form->fInnerTActie = Form->fInnerGActie = false;
}

TEST_F(PayOutTest, ChecksBeforeAPayOut) {
  struct Case {
    const char* what;
    TPayOutKind kind;
    std::function<void(TPayOutForm&)> change;
    const char* message;
  };
  // Each case spoils one condition of a window that is otherwise ready to pay 10. The last one
  // types the digit 1 followed by the letter O, which looks like 10 but is no number.
  const Case cases[] = {
      {"clock before the last cash-up", TPayOutKind::PaySupplier,
       [this](TPayOutForm&) {
         // The last shift ends at 10:01 while the clock stands at 10:00, so the pay-out would be
         // dated before the previous cash-up.
         ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (-1, 1, ?)",
                 {kNow.addSecs(60)});
         Commit();
       },
       "Please correct the system date. It is less than the previous cashup"},
      {"no company name", TPayOutKind::PaySupplier,
       [this](TPayOutForm&) {
         ExecSql(Sql(), "update YOURINFO set COMPANY = ''");
         Commit();
       },
       "Please use program options to enter your company name before you continue"},
      {"no expense type", TPayOutKind::CaptureInvoice, [](TPayOutForm& f) { f.InvNoEdit->setText("1"); },
       "Please select Expense Type"},
      {"no invoice number", TPayOutKind::CaptureInvoice, [](TPayOutForm& f) { f.ExpenseTypeBox->setCurrentIndex(0); },
       "Please inter invoice number"},
      {"no supplier", TPayOutKind::PaySupplier, [](TPayOutForm& f) { f.SupplierBox->setCurrentIndex(-1); },
       "Please select a supplier"},
      {"amount no number", TPayOutKind::PaySupplier, [](TPayOutForm& f) { f.AmountEdit->setText("1O"); },
       "Please enter currency values only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = Window(c.kind, "10");
    // The change is made after the window is open, so the button has to check the current state
    // and not what was read at opening.
    c.change(*f);
    testsupport::ScopedDialogs dialogs;
    // No question is queued, only the check's own message: the checks come before the cashier is
    // asked to confirm.
    dialogs->ExpectMessage(c.message);
    EXPECT_FALSE(f->AdvGlowButton2Click());
    EXPECT_TRUE(f->isVisible());
    // Undoes the two cases that change the database, so each case starts with a company name and
    // no earlier shift.
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "delete from FLOATINTILL");
    Commit();
  }
  // A blank amount closes the window at once.
  auto f = Window(TPayOutKind::PaySupplier, "");
  // The result is false as for a failed check, but here the window closes without a message.
  EXPECT_FALSE(f->AdvGlowButton2Click());
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Rows("TRANSACT"), 0);
}

TEST_F(PayOutTest, AddSupplierRefusesANameThatDiffersOnlyInCase) {
  auto f = Window(TPayOutKind::PaySupplier, "");
  testsupport::ScopedDialogs dialogs;
  const auto typed = [](const char* name) {
    // Builds the user's part for the on-screen keyboard: type the name and accept. The pointer is
    // captured by value, which works because the callers pass string literals.
    return [name](platform::Form& k) {
      auto& keyboard = dynamic_cast<TfrmKeyboard&>(k);
      EXPECT_EQ(keyboard.windowTitle(), "New Supplier");
      keyboard.Edit1->setText(name);
      return platform::mrOk;
    };
  };
  dialogs->ExpectModal("TfrmKeyboard", typed("aCME")).ExpectMessage("Supplier already exist");
  f->btnAddSupplierClick();
  // The blanks around the name must be trimmed, as the supplier is looked for below as "Fresh
  // Farms".
  dialogs->ExpectModal("TfrmKeyboard", typed("  Fresh Farms ")).ExpectMessage("Supplier added");
  f->btnAddSupplierClick();
  // A new supplier is selected at once, so the cashier can go on with the payment.
  EXPECT_EQ(f->SupplierBox->currentText(), "Fresh Farms");
  QSqlQuery s = ExecSql(Sql(), "select SUPPLIERID, TYPEOFACC, STDATE, VATREG, AIRTIME from SUPPLIER "
                               "where COMPANYNAME = 'Fresh Farms'");
  ASSERT_TRUE(s.next());
  EXPECT_GT(s.value(0).toInt(), 0);
  EXPECT_EQ(s.value(1).toString(), "yes");
  EXPECT_EQ(s.value(2).toString(), "31");
  EXPECT_EQ(s.value(3).toString(), "yes");
  EXPECT_EQ(s.value(4).toInt(), 0);
  // Acme from SetUp and Fresh Farms make 2; "aCME" added no row.
  EXPECT_EQ(Rows("SUPPLIER"), 2);
}

TEST_F(PayOutTest, WindowFitsEveryTillDisplay) {
  for (TPayOutKind kind : {TPayOutKind::CaptureInvoice, TPayOutKind::CashBack}) {
    for (const QSize& size : testsupport::TillDisplays()) {
      SCOPED_TRACE(testsupport::SizeName(size).toStdString());
      TPayOutForm f;
      QScreen* display = testsupport::TillScreen(size);
      ASSERT_NE(display, nullptr);
      // The window is put on the chosen display before it is shown, so it lays itself out for that
      // display's size.
      f.setScreen(display);
      f.move(display->availableGeometry().topLeft());
      f.show();
      f.PayBox->setCurrentIndex(int(kind));
      f.AmountEdit->setText("115.00");
      f.DescriptionEdit->setText("Window cleaner");
      // The kind is switched after showing, which changes the visible fields. Pending layout
      // events have to run before the fit is measured.
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(f));
      if (size == QSize(1024, 768) && kind == TPayOutKind::CaptureInvoice) testsupport::Screenshot(f, "pay-out");
    }
  }
}

}  // namespace
