// The register's payments panel and age panel on a fixture store: a payment's invoices and an invoice's
// payments, the removal with everything it booked (and nothing when it fails half-way), the corrections
// with their questions and the moved month balance, the list's keys and total, the statement date and
// the six bands.
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include "pos/purchasing/tests/PaymentsFixture.h"
#include "pos/settings/SelectDateU.h"

namespace {

using namespace goodsregister;
using platform::Currency;
using stocktest::M;

// A date dialog answered with that day.
auto PickDay(const QDate& day) {
  // The cast is unchecked, so use this answer only where the expected dialog is a TSelectDateForm.
  // The end is set to 23:59:59, so the picked day is covered to its last second.
  return [day](platform::Form& d) {
    auto& picker = static_cast<TSelectDateForm&>(d);
    picker.StartDate = QDateTime(day, QTime(0, 0));
    picker.EndDate = QDateTime(day, QTime(23, 59, 59));
    return int(platform::mrOk);
  };
}

TEST_F(PaymentsTest, APaymentFindsItsInvoicesAndAnInvoiceItsPayments) {
  auto& f = Opened();
  // Find_Pay tells which payments view is current: 2 after opening, 1 once all payments are listed
  // or invoices are searched by posted date.
  EXPECT_EQ(f.St.Find_Pay, 2);
  // Two of the fixture's three payments appear on opening; the third shows up in the tests that
  // list a whole period or all payments.
  EXPECT_EQ(Show(f.PayData, {"Reference", "Payment"}), (QStringList{"PAY-1|credit", "EFT-77|credit"}));
  ASSERT_TRUE(SelectPayment(f, "EFT-77"));
  // F_Invoice works from the selected payment, so SelectPayment has to succeed first; hence the
  // ASSERT above.
  f.F_Invoice();
  // The link of "inv-2" was stored upper-cased and still finds the invoice.
  EXPECT_EQ(Show(f.GoodsData, {"InvoiceNo", "TotInc"}),
            (QStringList{"INV-3|300.00", "INV-2|200.00", "INV-1|57.51"}));
  EXPECT_EQ(f.GoodsGrid->Columns.value(1).Caption, "Inv No");

  // "View Payments made" of an invoice row, with the panel hidden first: it shows it again.
  f.FindPaymentClick();
  ASSERT_FALSE(f.PaymentsShown());
  // Index 1 is the second row of the list checked above, INV-2, so the payment expected below is
  // the one linked to that invoice.
  f.GoodsData.GotoBookmark(f.GoodsData.VisibleBookmarks().value(1));
  f.F_Payment();
  EXPECT_TRUE(f.PaymentsShown());
  EXPECT_EQ(Show(f.PayData, {"Reference"}), QStringList{"EFT-77"});
  EXPECT_EQ(f.St.Find_Pay, 2) << "a payments-made list leaves the mode alone";
}

TEST_F(PaymentsTest, InvoicesForAPostedDateListTheirHeadersWithEveryPaymentOfThePeriod) {
  // These lines get a POSTDATE of 5 March, inside the 1 to 20 March answered below. INV-3 is left
  // as it was and must stay out of the list.
  ExecSql(Sql(), "update GOODSRECIEVED set POSTDATE = '2026-03-05 10:00:00' where GOODSID in (1, 2, 20)");
  Commit();
  auto& f = Opened();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& d) {
    auto& picker = static_cast<TSelectDateForm&>(d);
    picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    picker.EndDate = QDateTime(QDate(2026, 3, 20), QTime(23, 59, 59));
    return int(platform::mrOk);
  });
  f.FindInvForPostDate1Click();
  EXPECT_EQ(Show(f.GoodsData, {"InvoiceNo", "TotInc"}), (QStringList{"INV-2|200.00", "INV-1|57.51"}));
  // One total per invoice header: 200.00 + 57.51 = 257.51.
  EXPECT_EQ(f.TotIncEdit->text(), "257.51");
  EXPECT_EQ(f.St.Find_Pay, 1);
  EXPECT_EQ(f.PayData.RecordCount(), 3) << "every supplier's payments of the period";
}

// A booking can have more than one GOODSDEBIT header. The removal starts from the selected payment
// but has to follow its TRANSACTID to the other headers and to their links as well, or orphaned
// rows would stay behind.
TEST_F(PaymentsTest, RemovingAPaymentLeavesNoLinkBookingOrBalance) {
  // A second header of the same booking, with a link of its own.
  ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE) values "
                 "(900, 1, ?, '2026-03-20', 'EFT-77B')",
          {Paid.TransactID});
  // This link hangs on header 900, not on the selected payment, so a removal that cleared only the
  // selected header's links would leave it behind and fail the count below.
  ExecSql(Sql(), "insert into CREDITORDOWNPAY (CREDITORID, SUPPLIERID, INVNO, GOODSDEBIT) values (900, 1, 'INV-0', 900)");
  Commit();
  // Pins the balance before the removal; without it, the zero expected afterwards could also mean
  // that the payment was never booked to March.
  ASSERT_EQ(MonthBalance(3), M("-100"));
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, "EFT-77"));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete Payment now?", platform::mrYes);
    f.DeletePayment1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Count("select count(*) from CREDITORDOWNPAY where GOODSDEBIT in (?, 900)", {Paid.GoodsDebitID}), 0);
  EXPECT_EQ(Count("select count(*) from GOODSDEBIT where TRANSACTID = ?", {Paid.TransactID}), 0);
  EXPECT_EQ(Count("select count(*) from TRANSACT where TRANSACTID = ?", {Paid.TransactID}), 0);
  EXPECT_EQ(MonthBalance(3), Currency()) << "the month's balance is back where it was";
  EXPECT_EQ(Show(f.PayData, {"Reference"}), QStringList{"PAY-1"});
  // The list and its total are reloaded after the removal: with the 100.00 gone, PAY-1 alone
  // leaves -23.00.
  EXPECT_EQ(f.Pay_Edit->text(), "-23.00");
}

// The removal must run as one unit of work. A trigger refuses the header's delete, so anything
// already deleted by then has to come back with the rollback.
TEST_F(PaymentsTest, ARemovalThatFailsAfterItsFirstDeleteLeavesEverything) {
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  Commit();
  // The exception is committed before this trigger names it, and the trigger is committed before
  // the register opens, so that the register's own delete meets it.
  ExecSql(Sql(), "create trigger T_INJECTED for GOODSDEBIT before delete as begin exception E_INJECTED; end");
  Commit();
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, "EFT-77"));
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Delete Payment now?", platform::mrYes);
    // The failure reaches the user as this message after the Yes; no exception escapes from the
    // click.
    dialogs->ExpectMessage("Nothing to delete");
    f.DeletePayment1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // The links, the booking, the header and the month balance are checked separately, because a
  // partial rollback could restore some of them and lose the others.
  EXPECT_EQ(Count("select count(*) from CREDITORDOWNPAY where GOODSDEBIT = ?", {Paid.GoodsDebitID}), 3);
  EXPECT_EQ(Count("select count(*) from TRANSACT where TRANSACTID = ?", {Paid.TransactID}), 1);
  EXPECT_EQ(Count("select count(*) from GOODSDEBIT where TRANSACTID = ?", {Paid.TransactID}), 1);
  EXPECT_EQ(MonthBalance(3), M("-100"));
}

// The cases run in order on one store with nothing reset between them, so an expected value can
// depend on the cases before it. "Paid ACME" holds only until the fourth case writes "Settled
// March"; a new case has to be placed with that in mind.
TEST_F(PaymentsTest, CorrectionsAskFirstAndWriteOnlyWhatWasConfirmed) {
  struct RCase {
    const char* name;
    const char* flag;
    std::optional<QString> typed;  // a text correction's answer; nullopt for a date
    int confirm;
    // Put into the SELECT as text, because a column name cannot be bound as a parameter; the
    // prefix g or t must match the aliases of that query.
    const char* column;  // read back from GOODSDEBIT g / TRANSACT t
    QString expected;
  };
  // A blank text still gets its question, and even a Yes leaves the column as it was. That is why
  // the first two cases expect the old values although they confirm.
  const RCase cases[] = {
      {"a blank reference", "Reference", QString("   "), platform::mrYes, "g.REFERENCE", "EFT-77"},
      {"a blank description", "Description", QString(" "), platform::mrYes, "t.DESCRIPTION", "Paid ACME"},
      {"a description answered No", "Description", QString("Other"), platform::mrNo, "t.DESCRIPTION", "Paid ACME"},
      {"a new description", "Description", QString("Settled March"), platform::mrYes, "t.DESCRIPTION", "Settled March"},
      {"a new period date", "PostDate", std::nullopt, platform::mrYes, "g.POSTDATE", "2026-02-28"},
      {"a new reference", "Reference", QString("EFT-78"), platform::mrYes, "g.REFERENCE", "EFT-78"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& f = Opened();
    // Selected by its key and not by its reference, since the reference is itself one of the
    // values that the cases change.
    ASSERT_TRUE(SelectPayment(f, Paid.GoodsDebitID));
    const QStringList before = Show(f.PayData, {"Reference", "Description"});
    {
      testsupport::ScopedDialogs dialogs;
      const QString flag = c.flag;
      if (c.typed) dialogs->ExpectInput(flag == "Reference" ? "Enter new Reference" : "Enter new description", *c.typed);
      else dialogs->ExpectModal("TSelectDateForm", PickDay(QDate(2026, 2, 28)));
      // PostDate has a wording of its own; for the other flags used here the flag itself is the
      // word in the question.
      const QString question = flag == "PostDate" ? "Change Post date now?" : QString("Change %1 now?").arg(flag);
      dialogs->ExpectMessage(question, c.confirm);
      f.PostToDate(c.flag);
      EXPECT_EQ(dialogs->Pending(), 0u);
    }
    const QVariant v = Scalar(QString("select %1 from GOODSDEBIT g join TRANSACT t on t.TRANSACTID = g.TRANSACTID "
                                      "where g.GOODSDEBIT = ?")
                                  .arg(c.column),
                              {Paid.GoodsDebitID});
    // A date column may come back as a date or as a timestamp. Both are cut down to the ISO day,
    // so a time part cannot upset the comparison.
    const bool date = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    EXPECT_EQ(date ? v.toDate().toString(Qt::ISODate) : v.toString(), c.expected);
    // After a No the grid must show the old values too, not just the database.
    if (c.confirm == platform::mrNo) {
      EXPECT_EQ(Show(f.PayData, {"Reference", "Description"}), before);
    }
  }
}

TEST_F(PaymentsTest, AMovedPaymentDateMovesItsMonthBalance) {
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, "EFT-77"));
  {
    testsupport::ScopedDialogs dialogs;
    // The day lies in another month than the payment's March, so the balance has to leave one
    // month and arrive in the next.
    dialogs->ExpectModal("TSelectDateForm", PickDay(QDate(2026, 4, 2)));
    dialogs->ExpectMessage("Change Payment date now?", platform::mrYes);
    f.PostToDate("PayDate");
  }
  // PayDate writes the booking's T_DATE, while PostDate in the test above writes the header's
  // POSTDATE; here only the former is seen to move the month balance.
  EXPECT_EQ(Scalar("select T_DATE from TRANSACT where TRANSACTID = ?", {Paid.TransactID}).toDate(), QDate(2026, 4, 2));
  EXPECT_EQ(MonthBalance(3), Currency());
  EXPECT_EQ(MonthBalance(4), M("-100"));
  EXPECT_EQ(Show(f.PayData, {"Reference"}), QStringList{"PAY-1"}) << "reloaded: 2 April lies outside today";
}

TEST_F(PaymentsTest, WithoutTheRightNothingIsAskedOrWritten) {
  auto& f = Opened();
  ASSERT_TRUE(SelectPayment(f, "EFT-77"));
  // The right is taken away after the list is loaded and the payment selected, so the refusal
  // comes from the commands themselves.
  Form->The_UserID = backoffice::kNobody;
  for (const auto& run : std::vector<std::function<void()>>{[&] { f.PostToDate("Reference"); },
                                                            [&] { f.DeletePayment1Click(); }}) {
    testsupport::ScopedDialogs dialogs;
    // The authorisation prompt is answered with nothing, as if cancelled. No input, question or
    // message may follow it.
    dialogs->ExpectInput(Prompt(37), std::nullopt);
    run();
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_TRUE(dialogs->Messages().isEmpty());
  }
  // One count covers both commands: the row still exists, so nothing was deleted, and it still
  // reads EFT-77, so nothing was corrected.
  EXPECT_EQ(Count("select count(*) from GOODSDEBIT where GOODSDEBIT = ? and REFERENCE = 'EFT-77'", {Paid.GoodsDebitID}), 1);
}

TEST_F(PaymentsTest, TheListSwallowsDeleteOpensThePaymentWindowAndTotalsBothWays) {
  auto& f = Opened();
  f.Find_All_Payment();
  EXPECT_EQ(f.St.Find_Pay, 1);
  // Received back 11.50 adds; paid 23.00 and 100.00 subtract.
  EXPECT_EQ(f.Pay_Edit->text(), "-111.50");
  {
    testsupport::ScopedDialogs dialogs;  // nothing may be asked
    QTest::keyClick(f.PayGrid, Qt::Key_Delete);
  }
  EXPECT_EQ(f.PayData.RecordCount(), 3);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TDebitForm", [](platform::Form&) { return int(platform::mrCancel); });
    // The signal is emitted directly for the first row, so the test does not depend on where that
    // row is painted.
    emit f.PayGrid->doubleClicked(f.PayGrid->model()->index(0, 0));
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  QAction* split = f.findChild<QAction*>("SplitPayment1");
  ASSERT_NE(split, nullptr);
  EXPECT_FALSE(split->isEnabled());
  EXPECT_EQ(split->text(), "Split payment");
}

TEST_F(PaymentsTest, TheAgePanelShowsSixBandsAtTheStoredStatementDay) {
  auto& f = Opened();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form& d) {
      auto& picker = static_cast<TSelectDateForm&>(d);
      EXPECT_FALSE(picker.FromPicker->isEnabled());
      EXPECT_FALSE(picker.MonthButton->isEnabled());
      // PickDay returns a function; calling it at once with this dialog adds the usual answer to
      // the checks made above.
      return PickDay(QDate(2026, 3, 15))(d);
    });
    f.EditStDate();
  }
  // The day of the month alone is stored, 15, not the whole date; the register works out the next
  // statement date from it and today.
  EXPECT_EQ(Scalar("select STDATE from SUPPLIER where SUPPLIERID = 1").toInt(), 15);
  // The 15th of March has passed on 20 March: the next statement is 15 April.
  EXPECT_EQ(f.St.Set_Date.date(), QDate(2026, 4, 15));
  EXPECT_EQ(f.St.S_ID, kAcme);
  // Current 16 Mar-15 Apr: 57.51 - 9.20 - 23 - 100; 16 Feb-15 Mar: 115; 16 Jan-15 Feb: INV-2; the last
  // band reaches back to the books' start for last June's INV-3.
  const QStringList shown = {f.DebTEdit->text(), f.CurEdit->text(), f.ThEdit->text(),   f.sixEdit->text(),
                             f.nEdit->text(),    f.onetEdit->text(), f.onefEdit->text()};
  // The first figure is the sum of the six bands: -74.69 + 115.00 + 200.00 + 0.00 + 0.00 + 300.00
  // = 540.31.
  EXPECT_EQ(shown, (QStringList{"540.31", "-74.69", "115.00", "200.00", "0.00", "0.00", "300.00"}));

  // A click on a band lists its period.
  QTest::mouseClick(f.ThEdit, Qt::LeftButton);
  EXPECT_EQ(f.St.StartDate.date(), QDate(2026, 2, 16));
  EXPECT_EQ(f.St.EndDate.date(), QDate(2026, 3, 15));
  EXPECT_EQ(Show(f.GoodsData, {"InvoiceNo"}), QStringList{"INV-0"});
  // Bands count from 0, so 5 is the last. Five month steps back from 15 April end it on 15
  // November, and it has no month's start of its own but begins with the books on 1 January 2025.
  f.AgeBandClick(5);
  EXPECT_EQ(f.St.StartDate.date(), QDate(2025, 1, 1));
  EXPECT_EQ(f.St.EndDate.date(), QDate(2025, 11, 15));
  EXPECT_EQ(Show(f.GoodsData, {"InvoiceNo"}), QStringList{"INV-3"});

  // Without a supplier the statement date is refused and the panel is not worked out.
  f.SupplierBox->setCurrentIndex(-1);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please select a supplier");
    f.EditStDate();
  }
  f.Set_Totals();
  // S_ID names the supplier the panel was worked out for; 0 shows that ACME's figures no longer
  // count as current.
  EXPECT_EQ(f.St.S_ID, 0);
}

}  // namespace
