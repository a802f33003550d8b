// The month's close at the till: the voucher sale of day 4, which was really paid by card, is corrected in
// the invoice browser; Sam counts the drawer to the cent and closes the shift; QueltoCashUp, started by the
// close, moves the shift's sales into the permanent tables. The cloud sync is in StoreMonthSync.cpp.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Spreadsheet.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/StartUpUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/sales/CashupPromptU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SelectU.h"
#include "pos/staff/ClockStatusU.h"
#include "pos/tests/StoreMonth.h"
#include "pos/tests/StoreMonthTill.h"
#include "testsupport/TestEnv.h"

using platform::Currency;
using tillwalk::ButtonIn;
using tillwalk::Click;
using tillwalk::Shown;
using tillwalk::Type;
using tillwalk::Walk;
using namespace storemonth;

namespace {

// Takes the first sale of the kind in list order, or null when there is none. The pointer leads
// into c.Sales, so it holds only as long as that list is not changed; the caller copies the id out
// of it before any walk runs.
const RMonthSale* SaleOf(const StoreMonthContext& c, const QString& kind) {
  for (const RMonthSale& s : c.Sales)
    if (s.Kind == kind) return &s;
  return nullptr;
}

// The invoice browser from the home screen's invoice page, on Sam's code.
Walk CorrectTheVoucher(StoreMonthContext& c, int sale) {
  tillwalk::Driver& D = c.D();
  // The button is clicked only when another page is in front; the wait below passes at once if the
  // invoice page is already there.
  if (ChoiceForm->PageControl1->currentWidget() != ChoiceForm->TabSheet2) Click(ButtonIn(ChoiceForm, "Point Of Sale"));
  co_await D.Until([] { return ChoiceForm->PageControl1->currentWidget() == ChoiceForm->TabSheet2; }, "the invoice page");
  co_await D.Pause(200);
  Click(ButtonIn(ChoiceForm, "Find Invoice"));
  // Either window may come first: the code prompt, or the browser itself when no code is asked.
  // Waiting for the prompt alone would hang in the second case, so the code is typed only if the
  // prompt is really there.
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr || Shown<TOpenTForm>() != nullptr; },
                   "the invoice browser or its code");
  if (Shown<TPassword_Form>()) {
    co_await D.Pause(200);
    Type(Shown<TPassword_Form>()->PassEdit, "1234");
    Click(Shown<TPassword_Form>()->Ok_Button);
  }
  co_await D.Until([] { return Shown<TOpenTForm>() != nullptr; }, "the invoice browser", 30000);
  co_await D.Pause(800);
  TOpenTForm* browser = Shown<TOpenTForm>();
  Type(browser->INVEdit, QString::number(sale));
  Click(browser->InvGoBtn);
  // One payment row marks the sale as loaded, which fits a sale paid in one way. A sale split over
  // two payments would not meet this condition and the wait would run out.
  co_await D.Until([browser] { return browser->State.Detail.Payments.RecordCount() == 1; }, "the voucher sale found");
  co_await D.Pause(300);
  c.Shot(browser, "40-invoice-browser");
  // Edit > Way of payment > Set to credit card: the amount is asked, the sale's total offered.
  c.Dialogs->ExpectInput("Enter payment amount", QString("18"));
  // The expected input is registered before the action is triggered, so the answer is ready when
  // the prompt comes up.
  tillwalk::Post([browser] { browser->Settocreditcard1->trigger(); });
  co_await D.Until([&c] { return c.Dialogs->Pending() == 0; }, "the amount asked");
  // An answered prompt does not yet mean a stored payment, so the row itself is polled. Value
  // reads in a fresh transaction on its own connection at every call, which lets it see what the
  // till has committed in the meantime.
  co_await D.Until([&c, sale] {
    return c.Value("select WAYOFPAYMENT from PAYMENTTEMP where OPENTABLEID = ?", {sale}).toString() == "Credit Card";
  }, "the payment rewritten");
  co_await D.Pause(300);
  c.Shot(browser, "41-corrected");
  tillwalk::Post([browser] { browser->close(); });
  co_await D.Until([] { return !Shown<TOpenTForm>(); }, "the browser closed");
  co_await D.Pause(200);
}

// Goes from the till screen by way of the home menu, the cash-up prompt and the supervisor's code
// to the cash-up screen, and leaves that screen open. CountTheMoney and CloseTheShift fetch it
// with Shown and use it without a null check, so they must run after this walk.
Walk OpenTheCashup(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  tillwalk::Key(CashForm->CodeEdit, Qt::Key_Escape);
  co_await D.Until([] { return Shown<TSelectForm>() != nullptr; }, "the till home menu");
  co_await D.Pause(200);
  Click(Shown<TSelectForm>()->Cashup_B);
  co_await D.Until([] { return Shown<TfrmCashupPrompt>() != nullptr; }, "the cash-up prompt");
  co_await D.Pause(200);
  Click(Shown<TfrmCashupPrompt>()->AdvGlowButton1);
  co_await D.Until([] { return Shown<TPassword_Form>() != nullptr; }, "the supervisor's code");
  co_await D.Pause(200);
  Type(Shown<TPassword_Form>()->PassEdit, "1234");
  Click(Shown<TPassword_Form>()->Ok_Button);
  co_await D.Until([] { return Shown<TCashOffForm>() != nullptr; }, "the cash-up screen");
  co_await D.Pause(1500);
  c.Shot(Shown<TCashOffForm>(), "42-cashup");
}

// The drawer holds the cash sales less the refund: 50 + 20 + 20 + 5 + 1.
Walk CountTheMoney(StoreMonthContext& c, QString expected) {
  // The expected amount comes in by value: the walk is a coroutine and outlives the temporary
  // string its caller builds, so a reference would dangle after the first suspension.
  tillwalk::Driver& D = c.D();
  TCashOffForm* cashup = Shown<TCashOffForm>();
  cashup->PageControl1->setCurrentWidget(cashup->TabManual);
  co_await D.Pause(200);
  Click(cashup->MoneyCountBtn);
  co_await D.Until([] { return Shown<TMoneyCountForm>() != nullptr; }, "the money counter");
  co_await D.Pause(300);
  TMoneyCountForm* count = Shown<TMoneyCountForm>();
  // Boxes: 1c, 2c, 5c, 10c, 20c, 50c, 1, 2, 5, 10, 20, 50, 100, 200.
  const struct {
    int box;
    const char* number;
  } counted[] = {{6, "1"}, {8, "1"}, {10, "2"}, {11, "1"}};
  // The box numbers count from 0 in the list above: box 6 is the 1, box 8 the 5, box 10 the 20 and
  // box 11 the 50. That makes 1x1 + 1x5 + 2x20 + 1x50 = 96, which must equal the cash the rows
  // give, or the shift closes with a difference.
  for (const auto& n : counted) Type(count->NumberEdits[n.box], n.number);
  co_await D.Pause(1300);
  c.Shot(count, "43-money-count");
  // Both sides are compared as Currency, so the rounding of a double cannot make equal amounts
  // differ.
  EXPECT_EQ(StoreMonthContext::Money(count->TotalCountedEdit->text().toDouble()),
            Currency::FromString(expected));
  EXPECT_EQ(StoreMonthContext::Money(count->CountCheckEdit->text().toDouble()), Currency())
      << count->CountCheckEdit->text().toStdString();
  Click(count->SaveBtn);
  co_await D.Until([] { return !Shown<TMoneyCountForm>(); }, "the count saved");
  co_await D.Pause(500);
}

// Needs the cash-up screen open and the drawer counted. Both questions are registered before the
// close button is clicked, and no pending dialog at the end means that both were asked and
// answered. The screen stays open, because the check after this walk reads its drawer name and
// last slip.
Walk CloseTheShift(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  TCashOffForm* cashup = Shown<TCashOffForm>();
  c.Dialogs->ExpectMessage("Would you like to end the shift: " + cashup->DrawerName() + "?", platform::mrYes);
  c.Dialogs->ExpectMessage("PRINT?", platform::mrNo);
  // The close starts the stand-alone cash-up from the program folder, where `./quelto run` links it.
  const QString linked = platform::ProgramFolder() + "QueltoCashUp";
  // The path is made absolute because a relative link target would be resolved against the folder
  // the link lies in, not the working folder.
  const QString program = QFileInfo(testsupport::BinFolder() + "/QueltoCashUp").absoluteFilePath();
  // The canonical path follows links and is empty for a file that does not exist. A missing link,
  // a dangling one and one to another build all differ from the real program and are made anew; a
  // right one is left alone.
  if (QFileInfo(linked).canonicalFilePath() != QFileInfo(program).canonicalFilePath()) {
    // QFile::link does not replace an existing file, so an old link has to go first. With nothing
    // there, remove just returns false.
    QFile::remove(linked);
    QFile::link(program, linked);
  }
  Click(cashup->ManualCloseBtn);
  co_await D.Until([] { return Shown<TClockStatusForm>() != nullptr; }, "the clocked-in list");
  co_await D.Pause(300);
  c.Shot(Shown<TClockStatusForm>(), "44-clocked-in");
  Click(Shown<TClockStatusForm>()->Close_Button);
  co_await D.Until([&c] { return c.Dialogs->Pending() == 0; }, "the shift closed");
  co_await D.Pause(800);
  c.Shot(cashup, "45-shift-closed");
  EXPECT_TRUE(cashup->LastCloseError.isEmpty()) << cashup->LastCloseError.toStdString();
}

Walk LeaveTheCashup(StoreMonthContext& c) {
  tillwalk::Driver& D = c.D();
  tillwalk::Post([] { Shown<TCashOffForm>()->Exit1Click(); });
  co_await D.Until([] { return !Shown<TCashOffForm>(); }, "the cash-up closed");
  // The prompt that led to the cash-up may still be open beneath it and is then dismissed as well;
  // the wait below wants it gone and the home menu back.
  if (Shown<TfrmCashupPrompt>()) Click(Shown<TfrmCashupPrompt>()->AdvGlowButton3);
  co_await D.Until([] { return !Shown<TfrmCashupPrompt>() && Shown<TSelectForm>(); }, "the till home menu");
  co_await D.Pause(200);
}

}  // namespace

void StoreMonthCorrectAndClose(StoreMonthContext& c) {
  const RMonthSale* voucher = SaleOf(c, "voucher");
  // Thrown here, a missing voucher sale ends the step with a clear reason instead of a null
  // pointer being read on the next line.
  if (!voucher) throw tillwalk::StepFailed("the till made no voucher sale");
  const int voucherSale = voucher->OpenTableId;

  // ---- day 24: the voucher sale was paid by card; the manager corrects it ----
  c.SetClock(24, QTime(10, 0));
  c.Walk([&c, voucherSale] { return CorrectTheVoucher(c, voucherSale); });
  {
    const QList<QSqlRecord> pay =
        c.Rows("select WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ?", {voucherSale});
    // One row, not two: the correction has to change the payment in place, not add a card payment
    // beside the voucher. EXPECT_EQ does not stop the function, hence the test for an empty list
    // before the row is read.
    EXPECT_EQ(pay.size(), 1);
    if (!pay.isEmpty()) {
      EXPECT_EQ(pay[0].value(0).toString(), "Credit Card");
      EXPECT_EQ(c.Money(pay[0].value(1)), c.Money("18.00"));
    }
    EXPECT_EQ(c.Money(c.Value("select TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {voucherSale})), c.Money("18.00"));
    // The context's own list follows the correction, so that it goes on matching the stored rows
    // for whatever reads the tender later.
    for (RMonthSale& s : c.Sales)
      if (s.OpenTableId == voucherSale) s.Tender = "Credit Card";
  }

  // ---- day 25: Sam clocks in, counts the drawer and closes the shift ----
  // What the rows say the shift took: every sale less the refund; cash less what was paid out.
  const Currency turnover = c.Money(c.Value(
      "select sum(iif(SALEISACREDIT, -abs(TOTAL), TOTAL)) from OPENTABLETEMP where COMMENT in ('closed', 'credit')"));
  // Both start at zero and stay there if the query has no row for that way of payment. The sign
  // comes from the sale's header, hence the join: abs first, then minus, so a refund of 18.99
  // counts as -18.99 whichever sign is stored.
  Currency cash, card;
  for (const QSqlRecord& r :
       c.Rows("select p.WAYOFPAYMENT, sum(iif(o.SALEISACREDIT, -abs(p.TOTAL), p.TOTAL)) from PAYMENTTEMP p join "
              "OPENTABLETEMP o on o.OPENTABLEID = p.OPENTABLEID where o.COMMENT in ('closed', 'credit') group by 1")) {
    if (r.value(0).toString() == "Cash") cash = c.Money(r.value(1));
    if (r.value(0).toString() == "Credit Card") card = c.Money(r.value(1));
  }
  // The same sums again, this time from the sales noted while the till made them. Total is held
  // positive there and Credit carries the sign.
  Currency expectedTurnover, expectedCash;
  for (const RMonthSale& s : c.Sales) {
    expectedTurnover += s.Credit ? -s.Total : s.Total;
    if (s.Tender == "Cash") expectedCash += s.Credit ? -s.Total : s.Total;
  }
  EXPECT_EQ(turnover, expectedTurnover) << "the stored sales are the sales the till made";
  EXPECT_EQ(cash, expectedCash);
  // The fixed figure pins both sums, which could otherwise agree on a wrong amount, and it ties
  // them to the notes and coins CountTheMoney types.
  EXPECT_EQ(cash, c.Money("96.00"));

  // From the till's code to the home screen again, one walk: the cash-up screen stays open in between.
  c.SetClock(25, QTime(17, 50));
  // These carry results from one step to later ones: the first check sets the drawer, the second
  // the shift, its end and the number of sales. The steps may hold references to them because
  // c.Walk returns only when the walk has ended.
  int drawer = 0, floatId = 0, sales = 0;
  QDateTime endShift;
  c.Walk({
      [&c] { return IntoTheTill(c, "1234", ""); },
      [&c] { return OpenTheCashup(c); },
      c.Check([&] {
        TCashOffForm* cashup = Shown<TCashOffForm>();
        const auto figure = [](QLineEdit* e) { return StoreMonthContext::Money(e->text().toDouble()); };
        EXPECT_EQ(figure(cashup->SalesTotalEdit), turnover);
        EXPECT_EQ(figure(cashup->CashEdit), cash) << "cash taken less cash paid out";
        EXPECT_EQ(figure(cashup->CreditCardEdit), card);
        EXPECT_EQ(figure(cashup->VoucherEdit), Currency()) << "the voucher sale was corrected to the card";
        EXPECT_EQ(figure(cashup->AccEdit), c.Money("64.99"));
        EXPECT_EQ(figure(cashup->CREdit), c.Money("18.99"));
        // Taken while the screen is open; the check after the close finds the shift's row by it.
        drawer = cashup->DrawerID();
        c.SetClock(25, QTime(18, 0));
      }),
      [&c, &cash] { return CountTheMoney(c, cash.ToString()); },
      [&c] { return CloseTheShift(c); },
      c.Check([&] {
        // The closed shift: the counted and the expected cash agree, its totals are the rows'.
        const QList<QSqlRecord> shifts = c.Rows(
            "select FLOATID, ACTUALAMOUNT, AMOUNT, DIFFERENCE, STARTSHIFT, ENDSHIFT from FLOATINTILL where CREGNAMEID "
            "= ? and ENDSHIFT > STARTSHIFT",
            {drawer});
        // Thrown rather than expected, because everything below reads this one row. Check turns
        // the exception into a failed walk, so the later steps do not run.
        if (shifts.size() != 1) throw tillwalk::StepFailed("no one closed shift of the drawer");
        const QSqlRecord shift = shifts[0];
        floatId = shift.value("FLOATID").toInt();
        endShift = shift.value("ENDSHIFT").toDateTime();
        c.Shifts[Shown<TCashOffForm>()->DrawerName()] = floatId;
        EXPECT_EQ(c.Money(shift.value("ACTUALAMOUNT")), cash);
        EXPECT_EQ(c.Money(shift.value("AMOUNT")), cash);
        EXPECT_EQ(c.Money(shift.value("DIFFERENCE")), Currency());
        const QList<QSqlRecord> totals = c.Rows(
            "select CUT_TURNOVER, CUT_ACTUALAMOUNT, CUT_DIFFERENCE, CUT_CARDSALES, CUT_CASHSALES_R from CASHUPTOTALS "
            "where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?",
            {floatId});
        EXPECT_EQ(totals.size(), 1);
        if (!totals.isEmpty()) {
          EXPECT_EQ(c.Money(totals[0].value(0)), turnover);
          EXPECT_EQ(c.Money(totals[0].value(1)), cash);
          EXPECT_EQ(c.Money(totals[0].value(2)), Currency());
          EXPECT_EQ(c.Money(totals[0].value(3)), card);
          EXPECT_EQ(c.Abs(c.Money(totals[0].value(4))), c.Money("18.99"));
        }
        QMap<QString, QString> slip;
        // A caption that occurs twice keeps its last value here, whereas the map read from the
        // file below keeps the first.
        for (const auto& [caption, value] : Shown<TCashOffForm>()->LastSlip.Lines) slip.insert(caption, value);
        EXPECT_EQ(slip.value("Discrepancy"), "0.00");
        // The last slip made is the day's summary; the shift's own slip is the file named after it.
        const QStringList files = QDir(MainForm->TempFolder())
                                      .entryList({QString("CashUp_%1_Drawer_*_Ending_*.xls").arg(floatId)}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << files.join(", ").toStdString();
        if (!files.isEmpty()) {
          QMap<QString, QString> own;
          // Rows that are not a caption with one value, such as headings, are passed over.
          for (const QStringList& r : platform::LoadSpreadsheet(MainForm->TempFolder() + files.first()))
            if (r.size() == 2 && !own.contains(r[0])) own.insert(r[0], r[1]);
          EXPECT_EQ(c.Money(own.value("Cash Counted")), cash);
          EXPECT_EQ(c.Money(own.value("TOTAL TURNOVER")), turnover);
        }
        // This count is also the target of the next step, which waits until as many sales have
        // arrived in OPENTABEL.
        sales = c.Value("select count(*) from OPENTABLETEMP where COMMENT in ('closed', 'credit') and INVDATESTAMP <= ?",
                        {endShift})
                    .toInt();
        EXPECT_EQ(sales, c.Sales.size());
      }),
      // QueltoCashUp moves the shift's sales into the permanent tables while the till runs.
      [&]() -> Walk {
        // The inner lambda captures nothing and gets pointers as arguments. It is a temporary, so
        // captures would be gone once the coroutine resumes, while arguments are kept in the
        // coroutine's own frame. Reading through the pointers at each poll also gives the values
        // the check before has set.
        return [](StoreMonthContext* ctx, int* moved, int* shiftId) -> Walk {
          co_await ctx->D().Until([ctx, moved, shiftId] {
            // Both conditions are needed: the row count may be reached before the shift is marked
            // as cashed off. The count covers the whole table, so it relies on OPENTABEL being
            // empty before this close.
            return ctx->Value("select count(*) from OPENTABEL").toInt() == *moved &&
                   ctx->Value("select CASHEDOFF from FLOATINTILL where FLOATID = ?", {*shiftId}).toBool();
          }, "the shift's sales moved by QueltoCashUp", 90000);
        }(&c, &sales, &floatId);
      },
      c.Check([&] {
        EXPECT_EQ(c.Value("select count(*) from OPENTABLETEMP where COMMENT in ('closed', 'credit')").toInt(), 0);
        // A moved sale is found by INVREF, which holds the number it had at the till. For a sale
        // without a row, value(0) gives an empty record instead of reading past the list, and the
        // message names the kind of sale.
        for (const RMonthSale& s : c.Sales) {
          const QSqlRecord moved =
              c.Rows("select TOTAL, SALEISACREDIT from OPENTABEL where INVREF = ?", {s.OpenTableId}).value(0);
          EXPECT_EQ(c.Abs(c.Money(moved.value(0))), s.Total) << s.Kind.toStdString();
          EXPECT_EQ(moved.value(1).toBool(), s.Credit) << s.Kind.toStdString();
        }
        // A plain sum without signs, which equals the signed card figure as long as no refund went
        // to a card.
        EXPECT_EQ(c.Money(c.Value("select sum(p.TOTAL) from PAYMENT p join OPENTABEL o on o.OPENTABLEID = "
                                  "p.OPENTABLEID where p.WAYOFPAYMENT = 'Credit Card'")),
                  card);
        c.Shot(Shown<TCashOffForm>(), "46-sales-moved");
        c.SetClock(25, QTime(18, 20));
      }),
      [&c] { return LeaveTheCashup(c); },
      [&c] { return BackHome(c); },
  });
  // The close of the shift clocked Sam out with it.
  EXPECT_EQ(c.Value("select count(*) from CLOCKIN where CLOCKOUTDATE is null").toInt(), 0);
  c.LastClockOut = c.Value("select max(CLOCKOUTDATE) from CLOCKIN").toDateTime();
  EXPECT_EQ(c.LastClockOut.date(), c.Day(25));
}
