// The register's creditors reports read back as text: the settlement list with and without zero balances
// (also from the back office's hidden register), the supplier totals of a period and from the books'
// start, the balance for a period with its debit and credit columns, and the CSV export against a golden
// copy.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "pos/purchasing/CreditorReports.h"
#include "pos/purchasing/tests/PaymentsFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/TestEnv.h"

namespace {

using namespace goodsregister;

// The fixture adds one supplier without a balance and one with a single old invoice to the
// payments data, and the tests run the register's report commands against them. Reported catches
// the prepared report in the register's output hook and returns its text, while Period answers the
// date picker in place of a user. Dialog answers must be queued before the command that opens the
// dialog. The ageing test goes past the forms and compares two calculations with each other
// directly.
class CreditorReportsTest : public PaymentsTest {
protected:
  void SetUp() override {
    PaymentsTest::SetUp();
    // ZERO LTD gets no invoice or payment here, so it appears only where zero balances are asked
    // for.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (3, 'ZERO LTD')");
    // OLD CO owes 70 from an invoice of 10 February 2026, so it is due for settlement but falls
    // outside a report on March.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (4, 'OLD CO')");
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, PRODUCTNAME, "
            "QUANTITY, TOTAL, VAT, CREDITNOTE, CREDITFLAG, PORTSTATUS) values (30, 4, 'OLD-1', '2026-02-10 09:00:00', "
            "2, 'Flour', 1, 70, 0, 'no', 'no', 'NONE')");
    Commit();
  }
  // What a report command of the register printed, as text.
  QString Reported(TGoodsRecievedForm& f, const std::function<void()>& run) {
    // Stays empty when the command prints nothing, which is how the cancelled report is
    // recognised. If a command put out several reports, the last one would be kept.
    QString text;
    f.ReportOutput = [&text](const platform::PreparedReport& r, bool) { text = r.Text(); };
    run();
    return text;
  }
  static auto Period(const QDate& from, const QDate& to, bool* systemStartLocked = nullptr) {
    // The returned handler keeps a copy of the pointer, so the flag it points to must still exist
    // when the dialog opens. The flag is read before the dates are set and is true only when both
    // controls are disabled.
    return [=](platform::Form& d) {
      auto& picker = static_cast<TSelectDateForm&>(d);
      if (systemStartLocked) *systemStartLocked = !picker.BitBtn2->isEnabled() && !picker.MonthButton->isEnabled();
      picker.StartDate = QDateTime(from, QTime(0, 0));
      // Runs to the last second of the day, so rows booked during the final day fall inside the
      // period.
      picker.EndDate = QDateTime(to, QTime(23, 59, 59));
      return int(platform::mrOk);
    };
  }
};

TEST_F(CreditorReportsTest, TheSettlementListLeavesZeroBalancesOutUnlessAllAreAsked) {
  auto& f = Opened();
  const QString some = Reported(f, [&] { f.Deter_Report(false, false); });
  EXPECT_TRUE(some.contains("Suppliers to be settled"));
  EXPECT_TRUE(some.contains("Supplier Name"));
  EXPECT_TRUE(some.contains("ACME FOODS"));
  EXPECT_TRUE(some.contains("OLD CO"));
  EXPECT_FALSE(some.contains("ZERO LTD"));
  const QString all = Reported(f, [&] { f.Deter_Report(false, true); });
  EXPECT_TRUE(all.contains("ZERO LTD"));

  // The back office's run previews it on a register that is never shown.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return int(platform::mrOk); });
  // Releases the register opened above, so the preview has to come from one that
  // PreviewOwingSuppliers makes for itself. Goods_Vis must still be false afterwards.
  Register.reset();
  purchasing::PreviewOwingSuppliers(nullptr);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_FALSE(Form->Goods_Vis);
}

// The calculation for one supplier is the yardstick, and the grouped one must agree with it on the
// total and on each of the six bands. The amounts carry fractions of a cent, so a rounding step
// taken at a different point in either could show as a difference.
TEST_F(CreditorReportsTest, TheGroupedAgeingOfEverySupplierMatchesEachSuppliersOwn) {
  // A settlement discount and a payment received back, at the edges of the bands.
  ExecSql(Sql(), "update GOODSDEBIT set DISCOUNT = 2.005 where GOODSDEBIT = ?", {Paid.GoodsDebitID});
  ExecSql(Sql(), "update GOODSDEBIT set POSTDATE = '2026-02-15' where GOODSDEBIT = 2");
  // Lines long before every fifth band (summed per supplier alone), on both sides of a sixth band's last
  // moment, and before the books' start, which no band counts; a payment and one received back long ago.
  struct RLine {
    int ID, Supplier;
    const char* When;
    const char* Total;
    const char* Credit;
  };
  for (const RLine& l : {RLine{901, 1, "2025-06-10 10:00:00", "1234567.8915", "no"},
                         RLine{902, 1, "2025-06-11 10:00:00", "12.3456", "yes"},
                         RLine{903, 2, "2025-10-31 23:59:59.9990", "5.5555", "no"},
                         RLine{904, 2, "2025-11-01 00:00:00", "7.7777", "no"},
                         RLine{905, 1, "2024-12-31 23:00:00", "999", "no"}})
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, PRODUCTNAME, "
            "QUANTITY, TOTAL, VAT, CREDITNOTE, CREDITFLAG, PORTSTATUS) values (?, ?, ?, ?, 2, 'Flour', 1, ?, 0.0005, ?, "
            "'no', 'NONE')",
            {l.ID, l.Supplier, QString("AGE-%1").arg(l.ID), QString::fromLatin1(l.When), QString::fromLatin1(l.Total),
             QString::fromLatin1(l.Credit)});
  // One payment in each direction, equal in amount and discount, so a mistake in the sign of
  // either changes the balance. The same id serves as the key in TRANSACT and in GOODSDEBIT, which
  // links the pair.
  for (const auto& [id, payment] : {std::pair{911, "credit"}, std::pair{912, "debit"}}) {
    ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, DESCRIPTION) values (?, "
                   "'2025-07-01', 100.0049, 0, ?, 'old')",
            {id, QString::fromLatin1(payment)});
    ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE, DISCOUNT) values "
                   "(?, 1, ?, '2025-07-01', 'OLD', 0.0051)",
            {id, id});
  }
  Commit();
  const QDate start(2025, 1, 1);
  for (const QDate& date : {QDate(2026, 4, 15), QDate(2026, 3, 31), QDate(2026, 3, 15), QDate(2026, 2, 28)}) {
    SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
    std::map<int, QDate> dates;
    // Supplier 2 is aged one day earlier than the others, for example 30 March beside 31 March, so
    // the grouped calculation must apply each supplier's own date and not one common date.
    for (int id : {1, 2, 3, 4}) dates[id] = id == 2 ? date.addDays(-1) : date;
    const std::map<int, cashup::RAgeing> all = cashup::SupplierAgeingAll(Sql(), dates, start);
    for (const auto& [id, d] : dates) {
      const cashup::RAgeing one = cashup::SupplierAgeing(Sql(), id, d, start);
      // at() throws for a missing key, so the result must hold an entry for every supplier asked
      // for, ZERO LTD included.
      const cashup::RAgeing& grouped = all.at(id);
      EXPECT_EQ(grouped.Total, one.Total) << id;
      for (size_t band = 0; band < 6; ++band) EXPECT_EQ(grouped.Bands[band], one.Bands[band]) << id << " band " << band;
    }
  }
}

// The checks run inside the modal handler, while the register is open: Goods_Vis is true there and
// false again once the call returns.
TEST_F(CreditorReportsTest, SuppliersToSettleOpensTheRegisterOnItsSettlementList) {
  testsupport::ScopedDialogs dialogs;
  bool previewed = false;
  dialogs->ExpectModal("TGoodsRecievedForm", [&](platform::Form& form) {
    auto& shown = static_cast<TGoodsRecievedForm&>(form);
    EXPECT_TRUE(shown.St.ShowAllOutstanding);
    EXPECT_FALSE(shown.St.SaveAllOutstanding);
    EXPECT_TRUE(Form->Goods_Vis);
    // Set before DoFormShow, because showing the form is what produces the list. The second
    // argument tells printing from previewing, and only a preview counts here.
    shown.ReportOutput = [&](const platform::PreparedReport& r, bool print) {
      previewed = !print && r.Text().contains("Suppliers to be settled") && !r.Text().contains("ZERO LTD");
    };
    shown.DoFormShow();
    return int(platform::mrCancel);
  });
  purchasing::ShowSuppliersToSettle(nullptr);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(previewed) << "previewed on show, zero balances left out";
  EXPECT_FALSE(Form->Goods_Vis);
}

// Runs the same report twice with the same picker answer, 1 to 31 March. The first run keeps that
// period and leaves OLD CO out; the second ignores the chosen start and counts from 1 January
// 2025, which brings in its February invoice.
TEST_F(CreditorReportsTest, SupplierTotalsCountThePeriodOrEverythingFromTheBooksStart) {
  auto& f = Opened();
  bool locked = false;
  QString period, ending;
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", Period(QDate(2026, 3, 1), QDate(2026, 3, 31), &locked));
    period = Reported(f, [&] { f.Creditors_Report(false, false); });
  }
  EXPECT_FALSE(locked);
  EXPECT_TRUE(period.contains("Supplier totals from: 01 Mar 2026 to 31 Mar 2026"));
  EXPECT_TRUE(period.contains("Outstanding"));
  EXPECT_TRUE(period.contains("ACME FOODS"));
  EXPECT_FALSE(period.contains("OLD CO")) << "invoiced only before the period";
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", Period(QDate(2026, 3, 1), QDate(2026, 3, 31), &locked));
    ending = Reported(f, [&] { f.Creditors_Report(false, true); });
  }
  // When the report runs from the books' start, the picker's start controls are disabled and only
  // the end date is the user's to choose.
  EXPECT_TRUE(locked);
  EXPECT_EQ(f.St.StartDate.date(), QDate(2025, 1, 1));
  EXPECT_TRUE(ending.contains("Supplier totals from: 01 Jan 2025 to 31 Mar 2026"));
  EXPECT_TRUE(ending.contains("OLD CO"));
  // Cancel prints nothing.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  EXPECT_EQ(Reported(f, [&] { f.Creditors_Report(false, false); }), QString());
}

// The report's text has one cell to a line, so a printed row is a run of five neighbouring lines
// and a supplier's balance is found by its place among them.
TEST_F(CreditorReportsTest, TheBalanceForAPeriodShowsMoneyReceivedAsDebitAndPaidAsCredit) {
  // Gives the form a fixed printer list, so the test does not depend on the printers of the
  // machine it runs on.
  Form->InstalledPrinters = [] { return QStringList{"Office"}; };
  auto& f = Opened();
  const QStringList lines = Reported(f, [&] { f.BalanceForPeriod1Click(); }).split('\n');
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.value(0), "Supplier Balance Summary");
  EXPECT_TRUE(lines.contains("20 Mar 2026       To       20 Mar 2026")) << "the period as the register shows it";
  // Takes n lines from the first one equal to the given reference. If the reference is missing,
  // the slice cannot equal the expected row and the check fails.
  const auto after = [&](const QString& first, int n) { return lines.mid(lines.indexOf(first), n); };
  // number, date, type, debit, credit
  const QString day = QLocale().toString(QDate(2026, 3, 20), QLocale::ShortFormat);
  EXPECT_EQ(after("PAY-1", 5), (QStringList{"PAY-1", day, "payment", "0.00", "23.00"}));
  EXPECT_EQ(after("REC-1", 5), (QStringList{"REC-1", day, "payment", "11.50", "0.00"}));
  EXPECT_EQ(after("EFT-77", 5), (QStringList{"EFT-77", day, "payment", "0.00", "100.00"}));
  // ACME: 57.51 invoiced less 9.20 credited, 23.00 and 100.00 paid; BETA: 25.00 invoiced and 11.50 back.
  const int acme = lines.indexOf("ACME FOODS"), beta = lines.indexOf("BETA SUPPLIES");
  ASSERT_TRUE(acme >= 0 && beta > acme);
  // The line just before the next supplier's name is ACME's balance: 57.51 - 9.20 - 23.00 - 100.00
  // = -74.69. BETA is the last supplier, so its 25.00 + 11.50 = 36.50 ends the report.
  EXPECT_EQ(lines.value(beta - 1), "-74.69");
  EXPECT_EQ(lines.last(), "36.50");
  EXPECT_FALSE(lines.contains("-23.00")) << "the signed amount itself is not printed";
}

// The added payment's reference holds a comma, a semicolon and quotes, the characters most likely
// to upset a CSV file. It is dated the 19th, so the exported period starts a day before the 20th.
TEST_F(CreditorReportsTest, TheExportWritesTheListWithCommasMadeSpaces) {
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, DESCRIPTION) values "
                 "(7001, '2026-03-19', 10, 0, 'credit', 'x')");
  ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, REFERENCE) values "
                 "(7001, 2, 7001, '2026-03-19', 'A,B;C \"q\"')");
  Commit();
  auto& f = Opened();
  const QString file = Home.Path("creditors.csv");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", Period(QDate(2026, 3, 19), QDate(2026, 3, 20)));
    dialogs->ExpectSaveFile(file);
    f.Export3Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  QFile written(file), golden(testsupport::SourceFolder() + "/pos/purchasing/tests/golden/CreditorList.csv");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  const QByteArray text = written.readAll();
  // Compares the whole file, so a change to a column, its order or a line ending also needs a new
  // golden copy.
  EXPECT_EQ(QString::fromUtf8(text), QString::fromUtf8(golden.readAll()));
  // The name is built from day, month, year and then the time, each padded with zeros: 10:30:05
  // becomes 103005.
  EXPECT_EQ(purchasing::CreditorListFileName(QDateTime(QDate(2026, 3, 20), QTime(10, 30, 5))),
            "CreditorList_20032026_103005.csv");
  // A period without rows writes nothing.
  testsupport::ScopedDialogs dialogs;
  // No file name is queued this time: with no rows, the export must stop at the message. Pending()
  // at 0 confirms that the picker and the message were both used.
  dialogs->ExpectModal("TSelectDateForm", Period(QDate(2020, 1, 1), QDate(2020, 1, 31)));
  dialogs->ExpectMessage("There is no information to extract");
  f.Export3Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

}  // namespace
