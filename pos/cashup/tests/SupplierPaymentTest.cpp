// Supplier payments on a real store database: statement periods and bands, a band's documents and
// payments with the settlement discount, saving a payment through the drawer or not
// with its allocation rows, the checks before a save, the window's own right, and a payment that fails
// half way leaving nothing behind.
#include <QtCore/QCoreApplication>
#include <QtGui/QScreen>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/cashup/DebitU.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace cashup;
using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }
QDate D(int y, int m, int d) { return QDate(y, m, d); }

const QDateTime kNow(QDate(2026, 3, 20), QTime(10, 0));
constexpr int kAcme = 7;

TEST(StatementPeriodTest, PeriodEndingOnADate) {
  struct Case {
    QDate stDate, first;
  };
  const Case cases[] = {
      {D(2026, 3, 31), D(2026, 3, 1)},   // a month end: the calendar month
      {D(2026, 2, 28), D(2026, 2, 1)},   //
      {D(2028, 2, 29), D(2028, 2, 1)},   // leap year
      {D(2026, 3, 15), D(2026, 2, 16)},  // mid month: the previous month's length counts
      {D(2026, 3, 25), D(2026, 2, 26)},  //
      {D(2026, 3, 28), D(2026, 2, 28)},  // the day equals February's length
      {D(2026, 1, 15), D(2025, 12, 16)},
  };
  for (const Case& c : cases) {
    QDate first, last;
    GetStatmentDates(c.stDate, first, last);
    EXPECT_EQ(first, c.first) << c.stDate.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(last, c.stDate);
  }
}

TEST(StatementPeriodTest, AgeingBandsCountBackInStatementPeriods) {
  struct Case {
    QDate stDate;
    int band;
    QDate first, last;
  };
  const QDate oldest(2020, 1, 1);
  const Case cases[] = {
      {D(2026, 3, 31), 0, D(2026, 3, 1), D(2026, 3, 31)},
      {D(2026, 3, 31), 1, D(2026, 2, 1), D(2026, 2, 28)},  // "30-60 Days" on 31 March: February
      {D(2028, 3, 31), 1, D(2028, 2, 1), D(2028, 2, 29)},  // in a leap year up to the 29th
      {D(2026, 3, 31), 4, D(2025, 11, 1), D(2025, 11, 30)},
      {D(2026, 3, 31), 5, oldest, D(2025, 10, 31)},         // everything up to the sixth period's end
      {D(2026, 3, 25), 1, D(2026, 1, 26), D(2026, 2, 25)},
  };
  for (const Case& c : cases) {
    const RPeriod p = BandPeriod(c.stDate, c.band, oldest);
    EXPECT_EQ(p.First, c.first) << c.band;
    EXPECT_EQ(p.Last, c.last) << c.band;
  }
}

class SupplierPaymentTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, STDATE) values (?, 'Acme', '31')", {kAcme});
    // February ("30-60 Days" on the statement date 31 March): two invoices, a credit note, a payment.
    Doc("A-1", D(2026, 2, 3), "869.57", "130.43", false);
    Doc("A-1", D(2026, 2, 3), "0", "0", false);  // a second line of the same invoice, same day
    Doc("B-2", D(2026, 2, 20), "250", "0", false);
    Doc("C-3", D(2026, 2, 25), "100", "0", true);
    Paid(D(2026, 2, 10), "480", "20", "credit");
    // Other bands.
    Doc("M-9", D(2026, 3, 2), "40", "0", false);
    Doc("J-5", D(2026, 1, 12), "75", "0", false);
    Commit();
    Form->The_UserID = backoffice::kHolder;
    Form->Set_CReg_ID(2, "MAIN STORE");
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }
  void Doc(const char* inv, const QDate& received, const char* total, const char* vat, bool credit) {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, DATERECEIVED, CREDITNOTE, TOTAL, VAT) "
            "values (-1, ?, ?, ?, ?, ?, ?)",
            {inv, kAcme, QDateTime(received, QTime(15, 30)), credit ? "yes" : "no", M(total).ToVariant(),
             M(vat).ToVariant()});
  }
  void Paid(const QDate& posted, const char* amount, const char* discount, const char* payment) {
    const int t = int(NextGeneratorValue("TRANSACT", Sql()));
    ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT) values (?, ?, ?)",
            {t, M(amount).ToVariant(), payment});
    ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, DISCOUNT) "
                   "values (-1, ?, ?, ?, ?)",
            {kAcme, t, posted, M(discount).ToVariant()});
  }
  // The window on Acme with band `band` loaded.
  std::unique_ptr<TDebitForm> Window(int band) {
    auto f = std::make_unique<TDebitForm>();
    EXPECT_TRUE(f->SelectSupplier(kAcme));
    f->SuppBoxClick();
    f->set_radio_group(band);
    return f;
  }
  // Ready to save: cash, a reference, an amount.
  static void Fill(TDebitForm& f, const char* amount, int method = 1) {
    f.SelectPayMethod(method);
    f.RefEdit->setText("R-77");
    f.AmountEdit->setText(amount);
  }
  static QStringList Column(const QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
  }
  int Rows(const QString& table) { return Scalar("select count(*) from " + table).toInt(); }
};

TEST_F(SupplierPaymentTest, BandListsItsDocumentsAndPaymentsAndTheAgeingAddsUp) {
  auto f = Window(1);
  EXPECT_EQ(f->StatementDate->date(), D(2026, 3, 31));
  EXPECT_EQ(f->FirstDate, D(2026, 2, 1));
  EXPECT_EQ(f->LastDate, D(2026, 2, 28));
  // Invoices by date, then credit notes; the list ends with an empty row.
  EXPECT_EQ(Column(f->InvoiceGrid, 0), QStringList({"INV", "INV", "CRN", ""}));
  EXPECT_EQ(Column(f->InvoiceGrid, 1), QStringList({"A-1", "B-2", "C-3", ""}));
  EXPECT_EQ(Column(f->InvoiceGrid, 2), QStringList({"1000", "250", "100", ""}));
  EXPECT_EQ(f->InvTotalEdit->text(), "1150.00");
  EXPECT_EQ(f->PaymentsMadeEdit->text(), "500.00");  // the payment with its discount
  EXPECT_EQ(f->DiscGivenEdit->text(), "20.00");
  EXPECT_EQ(f->SettleEdit->text(), "650.00");
  EXPECT_EQ(f->ToSettleEdit->text(), "650.00");
  // Ageing, oldest first: January 75, February 650, March 40.
  QStringList ageing;
  for (QLineEdit* e : f->AgeEdits) ageing << e->text();
  EXPECT_EQ(ageing, QStringList({"0.00", "0.00", "0.00", "75.00", "650.00", "40.00", "765.00"}));
  // "150 Days & over" lists everything up to its end however old; a band without documents is empty.
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, DATERECEIVED, CREDITNOTE, TOTAL, VAT) "
                 "values (-1, 'OLD', ?, '2009-06-01 10:00:00', 'no', 12, 0)",
          {kAcme});
  Commit();
  f->set_radio_group(5);
  EXPECT_EQ(Column(f->InvoiceGrid, 1), QStringList({"OLD", ""}));
  f->set_radio_group(3);
  EXPECT_EQ(Column(f->InvoiceGrid, 1), QStringList({""}));
  EXPECT_EQ(f->InvTotalEdit->text(), "0.00");
}

TEST_F(SupplierPaymentTest, SettlementDiscountFromEitherBox) {
  struct Case {
    const char* box;
    const char* typed;
    const char* discount;
    const char* percent;
    const char* toSettle;
  };
  const Case cases[] = {
      {"Disc %", "10", "65.00", "10", "585.00"},
      {"Disc %", "100", "0.00", "100", "650.00"},
      {"Disc %", "101", "0", "101", "650.00"},  // out of range: nothing changes
      {"Discount", "65", "65", "10.000", "585.00"},
      {"Discount", "0", "0", "0.000", "650.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    auto f = Window(1);
    if (QLatin1String(c.box) == "Disc %") {
      f->DiscPEdit->setText(c.typed);
      f->DiscPEditChange();
    } else {
      f->DiscNEdit->setText(c.typed);
      f->DiscNEditChange();
    }
    EXPECT_EQ(f->DiscNEdit->text(), c.discount);
    EXPECT_EQ(f->DiscPEdit->text(), c.percent);
    EXPECT_EQ(f->ToSettleEdit->text(), c.toSettle);
  }
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Only enter real values for Disc %!").ExpectMessage("Only enter currency values for Discount!");
  auto f = Window(1);
  f->DiscPEdit->setText("ten");
  f->DiscPEditChange();
  f->DiscNEdit->setText("1,5");
  f->DiscNEditChange();
}

TEST_F(SupplierPaymentTest, PaymentPostedInItsBandWithItsAllocationAndDrawerMovement) {
  auto f = Window(2);  // "60-90 Days": January
  EXPECT_EQ(f->DownDate, D(2026, 1, 1));
  Fill(*f, "75");
  f->DiscNEdit->setText("5.005");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Make Cash payment 75.00 to Acme now?", platform::mrYes)
      .ExpectInput("Description", QString("Cash Payment To: Acme"));
  ASSERT_TRUE(f->SavePayment(true));
  EXPECT_TRUE(f->fSuccess);
  QSqlQuery g = ExecSql(Sql(), "select GOODSDEBIT, TRANSACTID, POSTDATE, REFERENCE, DISCOUNT, ORIGIN, UNIQUEID "
                               "from GOODSDEBIT where REFERENCE = 'R-77'");
  ASSERT_TRUE(g.next());
  EXPECT_EQ(g.value(2).toDate(), D(2026, 1, 1));
  EXPECT_EQ(Currency::FromVariant(g.value(4)), M("5.01"));
  EXPECT_EQ(g.value(5).toString(), "pos");
  EXPECT_TRUE(g.value(6).toString().startsWith('{'));
  const int goodsDebit = g.value(0).toInt(), transact = g.value(1).toInt();
  EXPECT_EQ(Scalar("select list(INVNO) from CREDITORDOWNPAY where GOODSDEBIT = ? and SUPPLIERID = ?",
                   {goodsDebit, kAcme}).toString(), "J-5");
  QSqlQuery t = ExecSql(Sql(), "select AMOUNT, PAYMENT, METHODID, CREGNAMEID, VIAPOS, TENDERPAYMENT, DESCRIPTION "
                               "from TRANSACT where TRANSACTID = ?", {transact});
  ASSERT_TRUE(t.next());
  EXPECT_EQ(Currency::FromVariant(t.value(0)), M("75"));
  EXPECT_EQ(t.value(1).toString(), "credit");
  EXPECT_EQ(t.value(2).toInt(), 1);
  EXPECT_EQ(t.value(3).toInt(), 2);
  EXPECT_TRUE(t.value(4).toBool());
  EXPECT_TRUE(t.value(5).toBool());
  EXPECT_EQ(t.value(6).toString(), "Payout 2: To: Acme, ref: R-77");
  EXPECT_EQ(Scalar("select INVNO from PETICASH where TRANSACTID = ?", {transact}).toString(), "OUT 2:");
  // Loading its band again counts it; money received back from the supplier counts against it.
  f->set_radio_group(2);
  EXPECT_EQ(f->PaymentsMadeEdit->text(), "80.01");
  EXPECT_EQ(f->SettleEdit->text(), "-5.01");
  f->PayTypeBox->setCurrentText("debit");
  Fill(*f, "30");
  f->DiscNEdit->setText("0");
  dialogs->ExpectMessage("Receive Cash payment 30.00 from Acme now?", platform::mrYes)
      .ExpectInput("Description", QString("Refund"));
  ASSERT_TRUE(f->SavePayment(true));
  f->set_radio_group(2);
  EXPECT_EQ(f->PaymentsMadeEdit->text(), "50.01");
  EXPECT_EQ(Scalar("select DESCRIPTION from TRANSACT where PAYMENT = 'debit'").toString(),
            "Receive 2: From: Acme, ref: R-77");
}

TEST_F(SupplierPaymentTest, WhereTheMoneyComesFromDecidesTheBooking) {
  struct Case {
    int method;
    bool untick;        // the user unticks "From Cash Drawer"
    bool drawerBranch;  // a drawer movement with its petty-cash row
    bool viaPos, tender;
  };
  const Case cases[] = {
      {1, false, true, true, true},    // cash from the drawer
      {1, true, true, false, false},   // cash, box unticked: still the drawer, not at the till
      {3, false, true, true, true},    // cheque with the box ticked: a drawer movement under the cheque
      {3, true, false, false, false},  // cheque, box unticked: a plain account transaction
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << (c.untick ? " unticked" : " ticked"));
    auto f = Window(1);
    Fill(*f, "100", c.method);
    if (c.untick) f->cbFrom_Drawer->click();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(" payment 100.00 to Acme now?", platform::mrYes).ExpectInput("Description", QString("Feb"));
    ASSERT_TRUE(f->SavePayment(true));
    const int transact = Scalar("select max(TRANSACTID) from TRANSACT").toInt();
    QSqlQuery t = ExecSql(Sql(), "select METHODID, VIAPOS, TENDERPAYMENT, EXPENSECATID, DESCRIPTION, T_DATE from "
                                 "TRANSACT where TRANSACTID = ?", {transact});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toInt(), c.method);
    EXPECT_EQ(t.value(1).toBool(), c.viaPos);
    EXPECT_EQ(t.value(2).toBool(), c.tender);
    EXPECT_EQ(Rows("PETICASH where TRANSACTID = " + QString::number(transact)), c.drawerBranch ? 1 : 0);
    if (!c.drawerBranch) {
      // The store's "SUPPLIERS" category of type "CONTROL SUPPLIERS".
      EXPECT_EQ(t.value(3), Scalar("select EXPENSECATID from EXPENSECAT where EXPENSECAT = 'SUPPLIERS' and "
                                   "EXPTYPE = 'CONTROL SUPPLIERS'"));
      EXPECT_EQ(t.value(4).toString(), "Feb");
      EXPECT_EQ(t.value(5).toDate(), kNow.date());
    }
    EXPECT_EQ(Scalar("select TRANSACTID from GOODSDEBIT where GOODSDEBIT = (select max(GOODSDEBIT) from GOODSDEBIT)")
                  .toInt(),
              transact);
  }
}

TEST_F(SupplierPaymentTest, ChecksBeforeASaveStopWithTheirMessage) {
  struct Case {
    const char* what;
    std::function<void(TDebitForm&)> change;
    const char* message;  // "" stops without a message
  };
  const Case cases[] = {
      {"no supplier", [](TDebitForm& f) { f.SuppBox->setCurrentIndex(-1); }, "Select a supplier first"},
      {"cash drawer no number", [](TDebitForm& f) { f.CashDrawerEdit->setText("two"); },
       "Cash drawer number must be an integer 1 - 10"},
      {"user unknown", [this](TDebitForm&) { Form->The_UserID = 999; }, "Password not valid!"},
      {"discount blank", [](TDebitForm& f) { f.DiscNEdit->clear(); }, ""},
      {"discount no number", [](TDebitForm& f) { f.DiscPEdit->setText("x"); }, "Enter real values for discount!"},
      {"reference blank", [](TDebitForm& f) { f.RefEdit->clear(); }, "All fields need to be completed"},
      {"amount no number", [](TDebitForm& f) { f.AmountEdit->setText("12,50"); },
       "Please only enter currency values for payment"},
      {"amount zero", [](TDebitForm& f) { f.AmountEdit->setText("0"); }, ""},
      {"no period", [](TDebitForm& f) {
         f.PeriodBox->setExclusive(false);
         f.PeriodButtons[1]->setChecked(false);
       },
       "Please enter the payment period"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form->The_UserID = backoffice::kHolder;
    auto f = Window(1);
    Fill(*f, "100");
    c.change(*f);
    testsupport::ScopedDialogs dialogs;
    if (*c.message) dialogs->ExpectMessage(c.message);
    EXPECT_FALSE(f->SavePayment(true));
    EXPECT_FALSE(f->fSuccess);
  }
  // A negative amount and a No to the question save nothing and say nothing more.
  auto f = Window(1);
  Fill(*f, "-5");
  EXPECT_FALSE(f->SavePayment(true));
  Fill(*f, "5");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Make Cash payment 5.00 to Acme now?", platform::mrNo);
    EXPECT_FALSE(f->SavePayment(true));
    dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("  "))
        .ExpectMessage("Please enter a description");
    EXPECT_FALSE(f->SavePayment(true));
    // A non-cash method with a drawer that is no number stops before anything is written.
    f->SelectPayMethod(3);
    f->CashDrawerEdit->setText("two");
    dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("x"))
        .ExpectMessage("'two' is not a valid integer value");
    EXPECT_FALSE(f->SavePayment(true));
  }
  EXPECT_EQ(Rows("GOODSDEBIT"), 1);  // the fixture's payment only
}

TEST_F(SupplierPaymentTest, FailureHalfWayLeavesNothingBehind) {
  // The store refuses the allocation rows: the drawer movement and the payment header written before
  // them in the same unit must go too.
  ExecSql(Sql(), "create exception E_NO_ALLOCATION 'allocation refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_ALLOCATION for CREDITORDOWNPAY before insert as begin "
                 "exception E_NO_ALLOCATION; end");
  Commit();
  const int transacts = Rows("TRANSACT"), goodsDebits = Rows("GOODSDEBIT");
  auto f = Window(1);
  Fill(*f, "650");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("Feb"))
      .ExpectMessage("The payment was not saved. Please try again.");
  EXPECT_FALSE(f->SavePayment(true));
  EXPECT_FALSE(f->fSuccess);
  Commit();
  EXPECT_EQ(Rows("TRANSACT"), transacts);
  EXPECT_EQ(Rows("GOODSDEBIT"), goodsDebits);
  EXPECT_EQ(Rows("PETICASH"), 0);
  EXPECT_EQ(Rows("CREDITORDOWNPAY"), 0);
  EXPECT_EQ(Rows("BANKRECON"), 0);
  // The input stays for another try, which goes through once the store accepts the rows.
  EXPECT_EQ(f->AmountEdit->text(), "650");
  ExecSql(Sql(), "drop trigger T_NO_ALLOCATION");
  Commit();
  dialogs->ExpectMessage("now?", platform::mrYes).ExpectInput("Description", QString("Feb"));
  EXPECT_TRUE(f->SavePayment(true));
  EXPECT_EQ(Rows("CREDITORDOWNPAY"), 3);
  EXPECT_EQ(Rows("PETICASH"), 1);
}

TEST_F(SupplierPaymentTest, WindowChecksItsOwnRightAndPreselectsTheCallersSupplier) {
  testsupport::ScopedDialogs dialogs;
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput(Prompt(7), std::nullopt);
  TDebitForm::Execute(kAcme);  // refused: the window never shows
  Form->The_UserID = backoffice::kHolder;
  dialogs->ExpectModal("TDebitForm", [](platform::Form& w) {
    auto& f = dynamic_cast<TDebitForm&>(w);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Make payment for goods purchased");
    EXPECT_EQ(f.SuppBox->currentText(), "Acme");
    EXPECT_EQ(f.AgeEdits[6]->text(), "765.00");
    EXPECT_EQ(f.CashDrawerEdit->text(), "2");
    EXPECT_TRUE(f.cbFrom_Drawer->isChecked());
    f.set_radio_group(1);
    for (const QSize& size : testsupport::TillDisplays()) {
      QScreen* display = testsupport::TillScreen(size);
      const QRect room = display->availableGeometry();
      f.setScreen(display);
      f.setGeometry(room.x() + 8, room.y() + 30, std::min(room.width() - 16, 1000), std::min(room.height() - 60, 700));
      QCoreApplication::processEvents();
      EXPECT_TRUE(testsupport::Fits(f)) << testsupport::SizeName(size).toStdString();
      if (size == QSize(1024, 768)) testsupport::Screenshot(f, "supplier-payment");
    }
    return platform::mrCancel;
  });
  TDebitForm::Execute(kAcme);
}

}  // namespace
