// Client statements from the accounts screen on a real store: the printed statement read back from its
// PDF, every client's statement, and the receiver's CSV file compared byte for byte with golden files.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>

#include "pos/clients/StatementCsv.h"
#include "pos/clients/StatementInputU.h"
#include "pos/clients/StatementU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/clients/tests/LedgerScreenFixture.h"
#include "pos/core/MainUnit.h"
#include "shared/FDConnection.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

using namespace clients;
using namespace clienttest;
using platform::Currency;

namespace {

const QDate kStatement(2026, 3, 25);  // current period 26 Feb - 25 Mar 2026

class StatementTest : public LedgerScreenTest {
protected:
  void SetUp() override {
    LedgerScreenTest::SetUp();
    ExecSql(Sql(), "insert into BRANCH (BRANCHID, NAME) values (5, 'Harbour Rd')");
    Client({.id = 1, .company = "ACME TRADING", .postal = "PO BOX 12"});
    Client({.id = 2, .first = "Zero", .last = "Balance", .physical = "1 MAIN RD", .building = "BLOCK B"});
    Client({.id = 3, .company = "OLD DEBTS"});
    Client({.id = 4, .company = "SETTLED"});
    Client({.id = 5, .company = "VERY LATE"});
    Client({.id = 6, .company = "EXPORTER"});
    ExecSql(Sql(), "update CLIENTDETAILS set VATREGNO = '4001234567', CITYPA = 'CAPE TOWN', POSTALCODEPA = '8001' "
                   "where CLIENTID = 1");
    // Client 1: a credit note a period back brings -150.00 forward; this period's documents and payments.
    Doc(10, 1, "-150", "credit", "credit", On(2026, 2, 10));
    Doc(4711, 1, "99.50", "closed", "debit", On(2026, 3, 5), "PO-9", "T1", 5);
    Doc(4712, 1, "-20", "credit", "credit", On(2026, 3, 5), "PO-10");
    Doc(4713, 1, "10", "closed", "debit", On(2026, 3, 6), "", "WHI-0042");
    Pay(1, 1, 201, "debit", "80", "20", "5", QDate(2026, 3, 5), "R1");
    Pay(2, 1, 202, "debit", "30", "0", "0", QDate(2026, 3, 6), "R2");
    Pay(3, 1, 202, "debit", "40", "0", "0", QDate(2026, 3, 6), "R2", false);  // same cash-book row: one line
    Pay(4, 1, 203, "credit", "25", "0", "0", QDate(2026, 3, 7), "R3");
    Pay(5, 1, 0, "debit", "0", "15", "0", QDate(2026, 3, 8), "ACCBAL");  // from the account balance
    Pay(6, 1, 999, "debit", "33", "0", "0", QDate(2026, 3, 9), "LOST", false);  // its cash-book row is gone
    // Client 3: a sale and a payment two periods back (26 Dec 2025 - 25 Jan 2026), one sale now.
    Doc(300, 3, "40", "closed", "debit", On(2026, 1, 10));
    Doc(301, 3, "5", "laybuy", "debit", On(2026, 1, 11));
    Doc(302, 3, "12", "closed", "debit", On(2026, 3, 12));
    Pay(7, 3, 207, "debit", "10", "0", "0", QDate(2026, 1, 12), "JANPAY");
    // Client 4 moved money but owes nothing; client 5 owes only in the oldest period.
    Doc(400, 4, "50", "closed", "debit", On(2026, 3, 2));
    Pay(8, 4, 208, "debit", "50", "0", "0", QDate(2026, 3, 3), "SET");
    Doc(500, 5, "70", "closed", "debit", On(2025, 9, 1));
    Commit();
    OpenScreen();
    Form->StatementDate->setDate(kStatement);
  }
  // The PDF line holding `text`, and the column its right end stands at.
  static QString LineWith(const QString& pdf, const QString& text) {
    for (const QString& l : pdf.split('\n'))
      if (l.contains(text)) return l;
    return {};
  }
  // Which of the titles "Debit" and "Credit" the amount on the line stands under (right-aligned columns).
  static QString ColumnOf(const QString& pdf, const QString& lineText, const QString& amount) {
    const QString titles = LineWith(pdf, "Credit");
    const QString line = LineWith(pdf, lineText);
    const qsizetype at = line.indexOf(amount);
    if (titles.isEmpty() || at < 0) return "<missing>";
    const qsizetype end = at + amount.size();
    const qsizetype debit = titles.indexOf("Debit") + 5, credit = titles.indexOf("Credit") + 6;
    return std::abs(end - debit) < std::abs(end - credit) ? "Debit" : "Credit";
  }
};

TEST_F(StatementTest, AccountLinesDocumentsAndAgeingOfTheStatementDate) {
  Select(1);
  Form->StatementPrint(false);
  ASSERT_EQ(Made.size(), 1u);
  const QString pdf = Made[0].Text;
  EXPECT_FALSE(Made[0].Print);
  EXPECT_EQ(Made[0].Title, "QueltoStatement");
  for (const char* expected : {"STATEMENT", "Customer Acc No", "Statement date", "TO: ACME TRADING", "PO BOX 12",
                               "CAPE TOWN", "VAT Reg No 4001234567", "BALANCE BROUGHT FORWARD", "INV4711", "CN4712",
                               "PO-9", "Harbour Rd", "150 DAYS & over", "CURRENT", "For: 26 Feb 2026"})
    EXPECT_TRUE(pdf.contains(expected)) << expected << "\n" << pdf.toStdString();
  // The wholesale number is printed as it is; a credit note stored negative prints its minus once.
  EXPECT_TRUE(pdf.contains("WHI-0042"));
  EXPECT_FALSE(pdf.contains("INVWHI"));
  EXPECT_FALSE(pdf.contains("--20.00"));
  EXPECT_EQ(ColumnOf(pdf, "CN4712", "-20.00"), "Credit");
  EXPECT_EQ(ColumnOf(pdf, "INV4711", "99.50"), "Debit");

  // Account lines: -150.00 forward under Credit; received money under Credit with its minus, the payout
  // under Debit, the two payments on one cash-book row as one line, the balance payment counted.
  EXPECT_EQ(ColumnOf(pdf, "BALANCE BROUGHT FORWARD", "-150.00"), "Credit");
  const QString paid = LineWith(pdf, "R1");
  EXPECT_TRUE(paid.contains("PAYMENT MADE") && paid.contains("-100.00")) << paid.toStdString();
  EXPECT_EQ(ColumnOf(pdf, "R1 ", "-100.00"), "Credit");
  const QStringList lines = pdf.split('\n');
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
    return l.contains("DISCOUNT") && l.contains("R1") && l.contains("-5.00");
  })) << pdf.toStdString();
  EXPECT_TRUE(LineWith(pdf, "R2").contains("-70.00"));
  EXPECT_EQ(pdf.count("R2 "), 1);
  EXPECT_TRUE(LineWith(pdf, "R3").contains("CASH PAYOUT"));
  EXPECT_EQ(ColumnOf(pdf, "CASH PAYOUT", "25.00"), "Debit");
  EXPECT_TRUE(LineWith(pdf, "ACCBAL").contains("PAYMENT MADE"));
  EXPECT_TRUE(LineWith(pdf, "ACCBAL").contains("-15.00"));
  EXPECT_FALSE(pdf.contains("LOST"));

  // The footer: -150 + 99.50 - 20 + 10 - 100 - 5 - 70 + 25 - 15 = -225.50.
  const RClientAgeing a = GetTotals(Sql(), 1, kStatement, MainForm->System_StartDate);
  EXPECT_EQ(a.DTotal, Currency::FromString(u"-225.50"));
  EXPECT_TRUE(pdf.contains("225.50")) << pdf.toStdString();
}

TEST_F(StatementTest, NoTransactionsForPeriodAndZeroBroughtForwardUnderDebit) {
  Select(2);
  Form->StatementPrint(true);
  ASSERT_EQ(Made.size(), 1u);
  const QString pdf = Made[0].Text;
  EXPECT_TRUE(Made[0].Print);
  EXPECT_TRUE(pdf.contains("No transactions for period")) << pdf.toStdString();
  EXPECT_EQ(ColumnOf(pdf, "BALANCE BROUGHT FORWARD", "0.00"), "Debit");
  // No postal address: the physical one, with its building.
  EXPECT_TRUE(pdf.contains("TO: Zero Balance"));
  EXPECT_TRUE(pdf.contains("1 MAIN RD"));
  EXPECT_TRUE(pdf.contains("BLOCK B"));
}

TEST_F(StatementTest, PeriodViewWithoutAutoSelectKeepsTheFooterOfTheStatementDate) {
  Select(3);
  // A period view made for another client first: the statement refuses until a view is made for this one.
  Form->StateCurrent->setChecked(false);
  Form->gSelectedClientID = 1;
  Dialogs->ExpectMessage("Select period for statement");
  Form->StatementPrint(false);
  EXPECT_TRUE(Made.empty());

  Form->ViewAgePeriod(60, kStatement, true);
  Form->StatementPrint(false);
  ASSERT_EQ(Made.size(), 1u);
  const QString pdf = Made[0].Text;
  EXPECT_TRUE(pdf.contains("For period")) << pdf.toStdString();
  EXPECT_FALSE(pdf.contains("Statement date"));
  EXPECT_TRUE(pdf.contains("INV300"));
  EXPECT_TRUE(pdf.contains("INV301"));  // every kind in a period view
  EXPECT_FALSE(pdf.contains("INV302"));
  EXPECT_TRUE(LineWith(pdf, "JANPAY").contains("-10.00"));
  EXPECT_TRUE(pdf.contains("For: 26 Dec 2025"));
  // 40 + 5 - 10 + 12 = 47 at the statement date, not the period's 35.
  EXPECT_TRUE(pdf.contains("47.00")) << pdf.toStdString();
}

TEST_F(StatementTest, PrintAllSkipsZeroBalancesAndShowsTheOldestView) {
  Dialogs->ExpectModal("TStatementComF", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("Print a statement for each client", platform::mrYes);
  Form->PrintAllToolClick();
  // Clients 1, 3 and 5 owe or are owed; 2 never moved, 4 settled.
  ASSERT_EQ(Made.size(), 3u);
  QStringList clients;
  for (const RMade& m : Made) {
    EXPECT_TRUE(m.Print);
    EXPECT_TRUE(m.Text.contains("For period"));
    for (const char* name : {"ACME TRADING", "OLD DEBTS", "VERY LATE", "Zero Balance", "SETTLED"})
      if (m.Text.contains(QString("TO: ") + name)) clients << name;
  }
  EXPECT_EQ(clients, (QStringList{"ACME TRADING", "OLD DEBTS", "VERY LATE"}));
  // Every footer is the client's own ageing at the statement date, as the single statement prints it.
  const QString footers[] = {"225.50", "47.00", "70.00"};
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Made[i].Text.contains(footers[i])) << Made[i].Text.toStdString();
  EXPECT_TRUE(LineWith(Made[0].Text, "R1").contains("-100.00"));
  // The late client's only balance is 150 days and over: that view lists its old sale.
  const QString late = Made[2].Text;
  EXPECT_TRUE(late.contains("INV500")) << late.toStdString();
  EXPECT_TRUE(Form->StateCurrent->isChecked());  // the tick is back

  // Declining prints nothing.
  Made.clear();
  Dialogs->ExpectModal("TStatementComF", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("Print a statement for each client", platform::mrNo);
  Form->PrintAllToolClick();
  EXPECT_TRUE(Made.empty());
}

// Several tills on one server: the statement of a client another till just paid, read through the server.
class StatementServerTest : public StatementTest {
protected:
  bool ThroughServer() const override { return true; }
};

TEST_F(StatementServerTest, AnotherTillsPaymentShowsOnTheNextStatement) {
  Select(1);
  Form->StatementPrint(false);
  ASSERT_EQ(Made.size(), 1u);
  EXPECT_FALSE(Made[0].Text.contains("OTHERTILL"));
  {
    TFDConnection other("statement_other_till");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction t(other);
    t.StartTransaction();
    ExecSql(other.Db(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
                        "DATERECEIVED, DOWNDATE, CREDITACC, REFERENCE, USERID) values (90, 1, 0, 0, 12, 0, ?, ?, 'no', "
                        "'OTHERTILL', ?)",
            {QDate(2026, 3, 9), QDate(2026, 3, 9), entrytest::kCasey});
    t.Commit();
  }
  Form->StatementPrint(false);
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_TRUE(LineWith(Made[1].Text, "OTHERTILL").contains("-12.00")) << Made[1].Text.toStdString();
  EXPECT_TRUE(Made[1].Text.contains("237.50"));  // -225.50 - 12
}

// The store server lost in the middle of "Print ALL Statements": what was printed stays printed, the run
// ends with its message instead of an exception, and the auto-select tick comes back.
class StatementLostServerTest : public StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    for (int i = 0; i < kOwing; ++i) {
      Client({.id = 100 + i, .company = QString("OWING %1").arg(i)});
      Doc(10000 + i, 100 + i, "12.50", "closed", "debit", On(2026, 3, 10));
    }
    Commit();
    Server = MoveToPrivateServer();
    OpenScreen();
    Form->StatementDate->setDate(kStatement);
  }
  static constexpr int kOwing = 300;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(StatementLostServerTest, PrintedStatementsStayPrintedAndTheRunEndsWithItsMessage) {
  int printed = 0;
  Form->ReportOutput = [&](const platform::PreparedReport& r, bool print) {
    EXPECT_TRUE(print);
    EXPECT_EQ(r.jobTitle, "QueltoStatement");
    if (printed++ == 0) Server->Kill();
  };
  Dialogs->ExpectModal("TStatementComF", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("Print a statement for each client", platform::mrYes)
      .ExpectMessage("All Client Statements could not be printed!");
  EXPECT_NO_THROW(Form->PrintAllToolClick());
  EXPECT_GE(printed, 1);
  EXPECT_LT(printed, kOwing + 3);
  EXPECT_TRUE(Form->StateCurrent->isChecked());
}

// ---- the CSV export ----

QByteArray GoldenFile(const QString& name) {
  QFile f(testsupport::BuildSetting("SourceDir") + "/pos/clients/tests/golden/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

class StatementCsvTest : public StatementTest {
protected:
  void SetUp() override {
    StatementTest::SetUp();
    Doc(4811, 6, "99.50", "closed", "debit", On(2026, 3, 5), "PO-9");
    Doc(4812, 6, "20", "credit", "credit", On(2026, 3, 5), " 12,34 ");
    Doc(4813, 6, "9", "Void", "debit", On(2026, 3, 6));
    Doc(4814, 6, "7.25", " vOiD ", "debit", On(2026, 3, 6));
    Doc(4815, 6, "1250", "laybuy", "debit", On(2026, 3, 7), "LB,1");
    Pay(11, 6, 211, "debit", "150", "0", "5", QDate(2026, 3, 8), "DEP,OSIT");
    Pay(12, 6, 212, "credit", "12.75", "0", "0", QDate(2026, 3, 9), "REFUND");
    Commit();
  }
  // Exports the current period of client 6 with the dialog filled in.
  QByteArray Export(const QString& company) {
    Select(6);
    Form->ViewAgePeriod(0, kStatement, true);
    const QString file = Out.filePath("statement");
    Dialogs->ExpectModal("clients::TfrmStatementInput", [company](platform::Form& f) {
      auto& in = static_cast<TfrmStatementInput&>(f);
      EXPECT_EQ(in.edt1->text(), "EXPORTER");
      EXPECT_EQ(in.cbb1->currentText(), "CONSOLIDATED");
      in.edt1->setText(company);
      in.edt2->setText("SUP 01");
      in.edt3->setText("77,123");
      in.btn1Click();
      return in.ModalResult();
    });
    Dialogs->ExpectSaveFile(file);
    Form->ExportStatement1Click();
    QFile f(file + ".CSV");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
};

TEST_F(StatementCsvTest, FileMatchesTheGoldenFileUnderEitherDecimalSeparator) {
  const struct {
    QLocale locale;
    const char* golden;
  } cases[] = {{QLocale(QLocale::English, QLocale::UnitedKingdom), "Statement-en_GB.csv"},
               {QLocale(QLocale::German, QLocale::Germany), "Statement-de_DE.csv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    QLocale::setDefault(c.locale);
    const QByteArray bytes = Export("Example, Stor\xc3\xa9");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(bytes, GoldenFile(c.golden)) << bytes.toStdString();
  }
}

TEST_F(StatementCsvTest, NothingToExportAndIncompleteDialog) {
  Select(2);
  Form->ViewAgePeriod(0, kStatement, true);
  Dialogs->ExpectMessage("There is no statement data to export");
  Form->ExportStatement1Click();

  // A field left empty keeps the dialog open; Cancel ends the export without a file.
  Select(6);
  Form->ViewAgePeriod(0, kStatement, true);
  Dialogs->ExpectModal("clients::TfrmStatementInput", [this](platform::Form& f) {
    auto& in = static_cast<TfrmStatementInput&>(f);
    in.edt2->setText("SUP");
    Dialogs->ExpectMessage("Please enter all fields");
    in.btn1Click();
    EXPECT_FALSE(in.FContinue);
    in.btn2Click();
    return in.ModalResult();
  });
  Form->ExportStatement1Click();
  EXPECT_TRUE(QDir(Out.path()).entryList({"*.CSV"}).isEmpty());
}

TEST(StatementCsvLinesTest, AmountsKindsAndCommas) {
  const struct {
    const char* amount;
    const char* kind;
    const char* expected;
  } cases[] = {{"1250", "debit", "1250"},   {"99.50", "DEBIT", "99.5"},  {"-12.75", "debit", "12.75"},
               {"12.75", "credit", "-12.75"}, {"0.12346", "debit", "0.1235"}, {"5", "", "-5"}};
  for (const auto& c : cases)
    EXPECT_EQ(CsvAmount(SignedAmount(Currency::FromString(QString::fromLatin1(c.amount)), c.kind)), c.expected)
        << c.amount << " " << c.kind;
  EXPECT_EQ(StripCommas(" 12,34 "), "1234");
  EXPECT_EQ(PayType("Credit"), "PMT");
  EXPECT_EQ(PayType("debit"), "ADJ");
  EXPECT_EQ(DocType("DEBIT"), "INV");
  EXPECT_EQ(DocType("credit"), "CRN");
  // The header of the receiver's example.
  RStatementExport e{"Example Store", "CONSOLIDATED", "SUP 01", "77,123", QDate(2024, 3, 25),
                     Currency::FromString(u"1234.50")};
  EXPECT_EQ(StatementCsvLines(e, {}, {}).value(0),
            "Example Store Supplier Code:,SUP 01,Statement Account Nr:,77123,Example Store Company:,CONSOLIDATED,"
            "Statement Date:,25.03.2024,Closing Balance:,1234.5");
}

TEST_F(StatementTest, InputDialogFitsEveryTillDisplay) {
  for (const QSize& size : testsupport::TillDisplays()) {
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    TfrmStatementInput input;
    input.setScreen(screen);
    input.show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::Fits(input)) << testsupport::SizeName(size).toStdString();
    testsupport::Screenshot(input, "statement-input-" + testsupport::SizeName(size));
  }
}

}  // namespace
