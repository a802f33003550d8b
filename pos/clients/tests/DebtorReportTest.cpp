// The accounts screen's list reports on a real store: outstanding debtors (and its unattended files),
// client totals of a period, the supplier rows beside them, client status and the payments report.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QRadioButton>

#include "platform/Spreadsheet.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/clients/DeterReportU.h"
#include "pos/clients/tests/LedgerScreenFixture.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"

using namespace clients;
using namespace clienttest;
using platform::Currency;

namespace {

// Builds Currency from decimal text, so no expected amount passes through a double on its way into
// a comparison.
Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Late in March, so that the sale of 10 January ages into Day60 while the March documents stay
// current.
const QDate kStatement(2026, 3, 25);

// Seeds five clients, one for each case the reports must tell apart, and leaves the screen open at
// the statement date. The tests share these rows, so a document added here for one report can
// change the totals another test expects.
class DebtorReportTest : public LedgerScreenTest {
protected:
  void SetUp() override {
    LedgerScreenTest::SetUp();
    Client({.id = 1, .company = "EVEN STEVENS"});  // 100 two periods back, -100 now: owes nothing
    Client({.id = 2, .company = "OWES NOW"});
    Client({.id = 3, .company = "PERIOD BUYER"});
    Client({.id = 4, .company = "ONLY PAYS"});
    Client({.id = 5, .company = "STATUS CLIENT"});
    Doc(100, 1, "100", "closed", "debit", On(2026, 1, 10));
    Doc(101, 1, "-100", "credit", "credit", On(2026, 3, 10));
    // The only debt of this client: its report row, the saved PDF and the saved sheet are all
    // searched by this client's name.
    Doc(200, 2, "300", "closed", "debit", On(2026, 3, 11));
    // Period 1 - 31 March 2026: sales 1000, payment 400 with discount 50.
    Doc(300, 3, "1000", "closed", "debit", On(2026, 3, 3));
    // Were it counted, the period total would read 1077 instead of 1000.
    Doc(301, 3, "77", "laybuy", "debit", On(2026, 3, 4));  // not counted in the period totals
    Pay(30, 3, 330, "debit", "400", "0", "50", QDate(2026, 3, 8), "P3");
    Pay(40, 4, 340, "debit", "100", "0", "0", QDate(2026, 3, 9), "P4");
    // All-time status: closed 500, a credit note stored negative, a lay-by, a payment and one from the balance.
    Doc(500, 5, "500", "closed", "debit", On(2025, 6, 1));
    Doc(501, 5, "-50", "credit", "credit", On(2025, 6, 2));
    Doc(502, 5, "70", "laybuy", "debit", On(2025, 6, 3));
    Pay(50, 5, 350, "debit", "100", "0", "5", QDate(2025, 7, 1), "P5");
    // Transaction 0 makes Pay skip the cash-book row: the 20 is taken from the account balance and
    // no money comes in.
    Pay(51, 5, 0, "debit", "0", "20", "0", QDate(2025, 7, 2), "P5B");
    ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 30 where CLIENTID = 5");
    Commit();
    OpenScreen();
    // Possible only after OpenScreen, which creates the form.
    Form->StatementDate->setDate(kStatement);
  }
  // The line of the report text that holds `name`, its blanks squeezed.
  static QString Row(const QString& text, const QString& name) {
    // Takes the first line with `name` anywhere in it. Squeezing runs of blanks to one space lets
    // a whole row be compared with a plain string, however wide the columns were laid out in the
    // PDF.
    for (const QString& l : text.split('\n'))
      if (l.contains(name)) return l.simplified();
    // A marker instead of an empty string, so a missing row is plain to see in a failed comparison
    // and can itself be expected, as for the client who only pays.
    return "<none>";
  }
};

// Checks the ageing first as numbers and then as printed text. The grouped query and the
// single-client query must agree for every seeded client; after that the same list is printed with
// and without the zero balances.
TEST_F(DebtorReportTest, OutstandingHidesZeroBalancesUnlessShownAndAgesAsTheAccountDoes) {
  // The grouped pass gives every client what the account's own ageing gives.
  const std::map<int, RClientAgeing> all = GetTotalsAll(Sql(), kStatement, MainForm->System_StartDate);
  for (int cid = 1; cid <= 5; ++cid) {
    SCOPED_TRACE(cid);
    const RClientAgeing one = GetTotals(Sql(), cid, kStatement, MainForm->System_StartDate);
    const auto a = all.find(cid);
    // Must stop the test here, since the lines below dereference the iterator. It also demands
    // that the grouped pass keeps clients who owe nothing, such as client 1.
    ASSERT_NE(a, all.end());
    EXPECT_EQ(a->second.DTotal, one.DTotal);
    EXPECT_EQ(a->second.CurTotal, one.CurTotal);
    EXPECT_EQ(a->second.Day60, one.Day60);
    EXPECT_EQ(a->second.Day150, one.Day150);
    EXPECT_EQ(a->second.BroughtForward(), one.BroughtForward());
  }

  Form->Debtors_Outstanding(false, false, false);
  // The size is asserted before any element is read, because indexing an empty vector is
  // undefined.
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0].Title, "QueltoDebtor");
  const QString hidden = Made[0].Text;
  EXPECT_TRUE(hidden.contains("Clients report"));
  EXPECT_TRUE(hidden.contains("Client Name"));
  // 100 from January and -100 from March add up to 0, so the row is left out although two of its
  // columns are not zero.
  EXPECT_FALSE(hidden.contains("EVEN STEVENS")) << hidden.toStdString();
  EXPECT_TRUE(Row(hidden, "OWES NOW").contains("300.00"));

  // The tick box is read when the report runs, so the same open screen gives the longer list
  // without being reloaded.
  Form->ShowAllClientsReport->setChecked(true);
  Form->Debtors_Outstanding(true, true, false);
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_TRUE(Made[1].Print);
  const QString shown = Made[1].Text;
  const QString even = Row(shown, "EVEN STEVENS");
  EXPECT_TRUE(even.contains("100.00") && even.contains("-") ) << even.toStdString();
  // Column totals over the printed rows: 100 two back counts in the 60 days column.
  EXPECT_EQ(GetTotals(Sql(), 1, kStatement, {}).Day60, Currency(100));
}

// Drives the period report through its date dialog three times: a period, an end date alone, and a
// cancelled dialog.
TEST_F(DebtorReportTest, ClientTotalsOfAPeriodCountPaymentsOfClientsWithoutSales) {
  // The answer has to be queued before Debtors_Report is called, because the dialog opens and
  // closes inside that call. The handler plays the user: it fills in the dates and returns the
  // button pressed.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    EXPECT_TRUE(picker.BitBtn2->isEnabled());
    picker.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    picker.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59));
    return int(platform::mrOk);
  });
  Form->Debtors_Report(false, false);
  ASSERT_EQ(Made.size(), 1u);
  const QString text = Made[0].Text;
  EXPECT_TRUE(text.contains("Clients from: 01 Mar 2026 to 31 Mar 2026")) << text.toStdString();
  for (const char* title : {"Total", "Payment", "Outstanding"}) EXPECT_TRUE(text.contains(title)) << title;
  // The ageing columns belong to the outstanding list; a period has total, payment and outstanding
  // instead.
  EXPECT_FALSE(text.contains("60Days"));
  const QString buyer = Row(text, "PERIOD BUYER");
  EXPECT_TRUE(buyer.contains("1,000.00") || buyer.contains("1000.00")) << buyer.toStdString();
  // The row shows the payment less its discount: 400 - 50 = 350.
  EXPECT_TRUE(buyer.contains("350.00"));
  // What is left takes off both the money and the discount: 1000 - 400 - 50 = 550.
  EXPECT_TRUE(buyer.contains("550.00"));
  // The paying client is not printed; its 100 counts in the summary: 350 + 100 and 550 - 100.
  EXPECT_EQ(Row(text, "ONLY PAYS"), "<none>");
  EXPECT_TRUE(text.contains("450.00")) << text.toStdString();

  // "Client totals ending on" offers the single day only and starts at the system start.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& f) {
    auto& picker = static_cast<TSelectDateForm&>(f);
    EXPECT_FALSE(picker.BitBtn2->isEnabled());
    EXPECT_FALSE(picker.MonthButton->isEnabled());
    // Earlier than every seeded document, the oldest being of June 2025, yet a report is still
    // made and counted below.
    picker.EndDate = QDateTime(QDate(2024, 5, 31), QTime(23, 59));
    return int(platform::mrOk);
  });
  Form->Debtors_Report(false, true);
  EXPECT_EQ(Form->StartDate.date(), MainForm->System_StartDate);
  EXPECT_EQ(Form->EndDate.date(), QDate(2024, 5, 31));

  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  Form->Debtors_Report(false, false);
  // One report from the period and one from the end date. The cancelled dialog must add none.
  EXPECT_EQ(Made.size(), 2u);
}

// Follows one supplier invoice and one payment through three calculations that have to agree: the
// period total, the ageing, and the list report in both of its creditor modes.
TEST_F(DebtorReportTest, SupplierPeriodTotalCountsTheDiscountAsPaid) {
  const int sid = 77;
  // Net 869.57 and VAT 130.43 are stored apart and make the 1000 expected below.
  ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, DATERECEIVED, CREDITNOTE, TOTAL, VAT) "
                 "values (-1, 'S-1', ?, ?, 'no', 869.57, 130.43)",
          {sid, QDateTime(QDate(2026, 3, 5), QTime(15, 0))});
  // The key is drawn first because the payment row and the GOODSDEBIT row must carry the same one
  // to be joined.
  const int t = int(NextGeneratorValue("TRANSACT", Sql()));
  ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT) values (?, 400, 'credit')", {t});
  ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, DISCOUNT) values (-1, ?, ?, ?, 50)",
          {sid, t, QDate(2026, 3, 6)});
  Commit();
  const cashup::RSupplierPeriodTotal p = cashup::SupplierPeriodTotal(Sql(), sid, QDate(2026, 3, 1), QDate(2026, 3, 31));
  EXPECT_EQ(p.Total, M("1000"));
  // 400 paid and 50 discount give 450, which leaves 1000 - 450 = 550.
  EXPECT_EQ(p.Payment, M("450"));
  EXPECT_EQ(p.Outstanding(), M("550"));
  // The same sums as the supplier's ageing: what the period leaves is what the ageing owes.
  EXPECT_EQ(cashup::SupplierAgeing(Sql(), sid, QDate(2026, 3, 31), {}).Total, p.Outstanding());

  // Both creditor modes of the list report.
  TDeterReport r;
  // With the flag off the report runs on suppliers. GoodsStr then picks the mode: "goods_cre"
  // works on the period between the two dates, "out_st" on a statement date asked for each
  // supplier through the callback.
  r.DebtorFlag = false;
  r.GoodsStr = "goods_cre";
  r.fStatementDate = QDate(2026, 3, 1);
  r.f_EDate = QDate(2026, 3, 31);
  r.SetPeriodColumns();
  // Supplier 78 has no rows in the store and must drop out, leaving one line of the two passed in.
  r.Run(Sql(), {{sid, "ACME SUPPLIES", "30"}, {78, "NOTHING BOUGHT", "30"}});
  ASSERT_EQ(r.Rows.size(), 1u);
  EXPECT_EQ(r.Rows[0].Name, "ACME SUPPLIES");
  EXPECT_EQ(r.TotalDue, M("550"));
  EXPECT_EQ(r.Total_Payment, M("450"));
  r.GoodsStr = "out_st";
  r.get_stDate_supplier = [](int) { return QDate(2026, 3, 31); };
  // The same object runs a second time. One row afterwards shows that Run starts its list afresh
  // instead of adding to the earlier one.
  r.Run(Sql(), {{sid, "ACME SUPPLIES", "30"}, {78, "NOTHING BOUGHT", "30"}});
  ASSERT_EQ(r.Rows.size(), 1u);
  EXPECT_EQ(r.TT, M("550"));
}

// Due is 450 - 120 - 5 = 325. The balance of 30 and the credits of 50 have columns of their own
// and are not taken off again, and the lay-by of 70 appears nowhere in the row.
TEST_F(DebtorReportTest, StatusReportCountsBalancePaymentsAndCreditNotesOnce) {
  Form->Statusreport(false);
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0].Title, "QueltoClientStatus");
  const QString text = Made[0].Text;
  for (const char* title : {"Client Status Report", "Acc Balance", "Credits", "Transactions", "Payments", "Disc",
                            "Total Due", "Outstanding client payments"})
    EXPECT_TRUE(text.contains(title)) << title;
  // Balance 30, credits 50, transactions 500 - 50, payments 100 + 20 from the balance, disc 5, due 325.
  EXPECT_EQ(Row(text, "STATUS CLIENT"), "STATUS CLIENT 30.00 50.00 450.00 120.00 5.00 325.00");
}

TEST_F(DebtorReportTest, PaymentsReportForAllClientsAndForOne) {
  Dialogs->ExpectMessage("There is nothing to print");
  Form->Payments.SetRows({});
  Form->PaymentsReport(false);
  EXPECT_TRUE(Made.empty());

  Form->StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
  Form->EndDate = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
  Form->AllClients->setChecked(true);
  Form->DateSearch(false);
  // Only P3 and P4 were received in March 2026; P5 and P5B are of July 2025 and fall outside.
  ASSERT_EQ(Form->Payments.rowCount(), 2);
  Form->PaymentsReport(true);
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_EQ(Made[0].Title, "QueltoPayment");
  const QString all = Made[0].Text;
  for (const char* expected : {"Client payments", "FOR ALL CLIENTS", "Paymnets from", "Account No", "Done by", "P3",
                               "P4", "400.00", "50.00", "Payment Total", "Discount Total", "Casey"})
    EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();

  // The client has to be current in the grid before the search runs for the selected client alone.
  Select(3);
  Form->SelectedClients->setChecked(true);
  Form->DateSearch(false);
  Form->PaymentsReport(false);
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_TRUE(Made[1].Text.contains("PERIOD BUYER"));
  EXPECT_FALSE(Made[1].Text.contains("FOR ALL CLIENTS"));
  EXPECT_FALSE(Made[1].Text.contains("P4"));
}

// Calls the free function, not the open form, and then reads both files back from disk to check
// what they hold.
TEST_F(DebtorReportTest, UnattendedRunSavesThePdfAndTheSheetOfTheDay) {
  const QStringList files = SaveOutstandingClients();
  ASSERT_EQ(files.size(), 2);
  const QString day = platform::Clock::Date().toString("ddMMyyyy");
  for (const QString& f : files) {
    EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(f.contains("/temp/AccountingExport_" + day + "/")) << f.toStdString();
  }
  EXPECT_TRUE(files[0].endsWith("/OutstandingClients.pdf"));
  EXPECT_TRUE(files[1].endsWith("/OutstandingClients.xls"));
  const QString pdf = testsupport::PdfText(files[0]);
  EXPECT_TRUE(pdf.contains("OWES NOW")) << pdf.toStdString();
  EXPECT_FALSE(pdf.contains("EVEN STEVENS"));
  const QList<QStringList> sheet = platform::LoadSpreadsheet(files[1]);
  bool owes = false;
  // The amount may stand in a cell of its own or inside a longer text, so both are accepted.
  // value(0) also copes with an empty row, where plain indexing would be out of range.
  for (const QStringList& row : sheet)
    if (row.value(0) == "OWES NOW") owes = row.contains(QString("300.00")) || row.join(' ').contains("300.00");
  EXPECT_TRUE(owes);
  EXPECT_TRUE(Made.empty());  // nothing shown or printed
}

}  // namespace
