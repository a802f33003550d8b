// The accounts screen's lists on a real store: birthdays of clients and staff, the client information,
// the average discount of the listed clients, the client list report and the grid exports.
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <gtest/gtest.h>

#include "pos/clients/BirthDayU.h"
#include "pos/clients/ClientInfoU.h"
#include "pos/clients/tests/LedgerScreenFixture.h"
#include "pos/core/MainUnit.h"
#include "testsupport/LayoutCheck.h"

using namespace clients;
using namespace clienttest;

namespace {

// The fixture adds two readers to the ledger screen's fixture. One flattens a model column into
// text and the other cuts an exported file into lines, so a test can compare a whole list, its
// order included, in one expectation.
class ClientListsTest : public LedgerScreenTest {
protected:
  // Every row must hold an item in `col`, because the pointer from item() is used without a null
  // check. An empty model gives an empty list.
  QStringList Column(const QStandardItemModel& m, int col) const {
    QStringList v;
    for (int r = 0; r < m.rowCount(); ++r) v << m.item(r, col)->text();
    return v;
  }
  // Splits at either line ending and drops empty lines, so an index into the result counts only
  // lines that hold text. A file that does not open is recorded as a failure but does not stop the
  // test. The list is then empty, which is why callers check its size before they index it.
  QStringList ReadFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  }
};

TEST_F(ClientListsTest, BirthdaysOfTheMonthInAnyYearOldestFirstForClientsAndStaff) {
  Client({.id = 1, .first = "John", .last = "Smith", .tel = "021 1"});
  Client({.id = 2, .first = "Ann", .last = "Lee", .company = "OLD CO"});
  Client({.id = 3, .first = "Young", .last = "One"});
  Client({.id = 4, .first = "April", .last = "Born"});
  // The three March dates are picked so that only an order by full birth date gives the expected
  // list. Ids would give 1, 2, 3 and the day of the month 3, 1, 2, while the years 1955, 1980 and
  // 2001 give 2, 1, 3. Client 4 shares a year with client 1 but was born in April and must stay
  // out.
  const struct {
    int id;
    QDate born;
  } dates[] = {{1, {1980, 3, 2}}, {2, {1955, 3, 30}}, {3, {2001, 3, 1}}, {4, {1980, 4, 2}}};
  for (const auto& d : dates) ExecSql(Sql(), "update CLIENTDETAILS set DATEOFBIRTH = ? where CLIENTID = ?", {d.born, d.id});
  ExecSql(Sql(), "update CLIENTDETAILS set STARTDATE = ?, EMPLOYERTEL = '011 9' where CLIENTID = 1", {QDate(2020, 1, 5)});
  // Staff dates are stored as text with the day first: '7/3/1970' is 7 March, and '1/2/2015' is
  // expected below as 1 February 2015. Read month first, Sam would fall in July and the March list
  // would be empty.
  ExecSql(Sql(), "update USERS set DATEOFBIRTH = '7/3/1970', TELHOME = '021 H', TELMOBILE = '082 M', "
                 "DATEEMPLOYED = '1/2/2015' where USERID = ?", {entrytest::kSam});
  ExecSql(Sql(), "update USERS set DATEOFBIRTH = '7/4/1970' where USERID = ?", {entrytest::kCasey});
  Commit();

  TBirthDayForm clients;
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // The form is put on the 1024 by 768 screen before it is shown. Showing it is also what picks
  // the month and fills the rows, since nothing else is called before they are read.
  clients.setScreen(screen);
  clients.move(screen->availableGeometry().topLeft());
  clients.show();  // the clock stands in March
  EXPECT_EQ(clients.MonthComboBox->currentText(), "March");
  EXPECT_EQ(clients.Heading->text(), "Client birthdays for the month of");
  // A name is built as last name, first name, company with a space between each. A client without
  // a company therefore keeps a trailing space, as in "Smith John ".
  EXPECT_EQ(Column(clients.Rows, 0), (QStringList{"Lee Ann OLD CO", "Smith John ", "One Young "}));
  EXPECT_EQ(clients.Rows.horizontalHeaderItem(7)->text(), "Start date");
  EXPECT_EQ(clients.Rows.item(1, 2)->text(), "021 1");
  EXPECT_EQ(clients.Rows.item(1, 5)->text(), "011 9");
  EXPECT_EQ(clients.DBGrid1->columnWidth(0), 245);
  // Pending layout events have to run first, or Fits would measure widgets that do not have their
  // final size yet.
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(clients));
  testsupport::Screenshot(clients, "client-birthdays");
  // The index counts from 0, so 3 is April. The change handler is then called directly and the
  // rows must be those of the new month.
  clients.MonthComboBox->setCurrentIndex(3);
  clients.MonthComboBoxChange();
  EXPECT_EQ(Column(clients.Rows, 0), QStringList{"Born April "});

  TBirthDayForm staff;
  // The flag decides heading, column titles and source table, so it has to be set before show()
  // fills the form.
  staff.Staff_Flag = true;
  staff.show();
  EXPECT_EQ(staff.Heading->text(), "Staff birthdays for the month of");
  // Only Sam is left, as Casey's date is in April. The assertion stops the test here if the row is
  // missing, because the item() calls below would return null.
  ASSERT_EQ(staff.Rows.rowCount(), 1);
  QStringList titles;
  for (int c = 0; c < 8; ++c) titles << staff.Rows.horizontalHeaderItem(c)->text();
  EXPECT_EQ(titles, BirthdayTitles(true));
  EXPECT_EQ(titles[4], "Fax");
  EXPECT_EQ(titles[7], "Employ date");
  EXPECT_EQ(staff.Rows.item(0, 2)->text(), "021 H");
  EXPECT_EQ(staff.Rows.item(0, 3)->text(), "082 M");
  // The expected text goes through the default locale's short format, so the check holds under any
  // regional setting.
  EXPECT_EQ(staff.Rows.item(0, 7)->text(), QLocale().toString(QDate(2015, 2, 1), QLocale::ShortFormat));
  testsupport::Screenshot(staff, "staff-birthdays");
}

TEST_F(ClientListsTest, ClientInfoShowsTheTotalsAndTotalDueMayBeNegative) {
  Client({.id = 1, .company = "ACME"});
  Client({.id = 2, .first = "No", .last = "Account", .status = ""});
  Doc(100, 1, "100", "closed", "debit", On(2026, 3, 1));
  Doc(101, 1, "30", "credit", "credit", On(2026, 3, 2));
  Pay(200, 1, 900, "debit", "90", "0", "5", QDate(2026, 3, 3), "R1");
  ExecSql(Sql(), "update CLIENTACCOUNTS set ACCOUNTBALANCE = 12.5 where CLIENTID = 1");
  Commit();
  const std::optional<RClientInfo> i = LoadClientInfo(Sql(), 1);
  ASSERT_TRUE(i);
  EXPECT_EQ(i->Balance, Currency::FromString(u"12.5"));
  EXPECT_EQ(i->Credits, Currency(30));
  // Sold is already net of credit notes: 100 invoiced less 30 credited is 70. Due then follows as
  // 70 - 90 paid - 5 discount = -25, with the credit taken off once. The account balance of 12.5
  // takes no part in it.
  EXPECT_EQ(i->Sold, Currency(70));
  EXPECT_EQ(i->Payments, Currency(90));
  EXPECT_EQ(i->Discounts, Currency(5));
  EXPECT_EQ(i->Due, Currency(-25));  // sold less credits, payments and discounts
  // Client 2 was added with an empty status and so has no account row. The loader answers with an
  // empty optional instead of a set of zeros.
  EXPECT_FALSE(LoadClientInfo(Sql(), 2));

  OpenScreen();
  Select(1);
  // The callback stands in for the modal loop: it gets the form, shows and checks it, and returns
  // the modal result. The cast relies on the class name given to ExpectModal.
  Dialogs->ExpectModal("clients::TClientInfo", [](platform::Form& f) {
    auto& info = static_cast<TClientInfo&>(f);
    info.show();
    QApplication::processEvents();
    EXPECT_EQ(info.NameLabel->text(), "ACME");
    EXPECT_TRUE(info.Amounts[5]->text().contains("25.00"));
    EXPECT_TRUE(testsupport::Fits(info));
    testsupport::Screenshot(info, "client-info");
    return platform::mrOk;
  });
  Form->ClientInfo1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientListsTest, AverageDiscountCountsTheListedClientsWhoseStatusIsActive) {
  Client({.id = 1, .company = "SHOP A", .disc = "5"});
  Client({.id = 2, .company = "SHOP B", .disc = "10"});
  // Client 3 passes the search, but its status is "active" in small letters and is not counted, so
  // the comparison is exact. The result is (5 + 10) / 2 = 7.50; with client 3 it would be 55 / 3 =
  // 18.33. Client 4 is left out by the search.
  Client({.id = 3, .company = "SHOP C", .status = "active", .disc = "40"});
  Client({.id = 4, .company = "OTHER", .disc = "90"});
  Commit();
  OpenScreen();
  Form->FindEdit->setText("shop");
  Dialogs->ExpectMessage("Active client count 2 AVG client discount 7.50%");
  Form->Avgclientdiscount1Click();
  // With nobody listed the divisor is zero, and the average must come out as 0.00.
  Form->FindEdit->setText("nobody");
  Dialogs->ExpectMessage("Active client count 0 AVG client discount 0.00%");
  Form->Avgclientdiscount1Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientListsTest, TheClientListReportPrintsTheSearchedClientsThreeAcross) {
  // Four clients fill one row of three and start a second. The single-digit ids keep "SHOP n" six
  // characters long, which the position check below uses as its key.
  for (int id = 1; id <= 4; ++id)
    Client({.id = id, .first = "F" + QString::number(id), .last = "Shop", .company = "SHOP " + QString::number(id),
            .cell = "08" + QString::number(id), .disc = "2.5", .physical = "1 Main Rd", .tel = "021"});
  Client({.id = 9, .company = "ELSEWHERE"});
  ExecSql(Sql(), "update CLIENTDETAILS set VATREGNO = '4001', TYPEOFBUSINESS = 'Retail' where CLIENTID = 1");
  ExecSql(Sql(), "update CLIENTACCOUNTS set DAYACCOUNT = 30");
  Commit();
  OpenScreen();
  Form->FindEdit->setText("shop");
  const platform::PreparedReport r = Form->ClientListReport();
  EXPECT_EQ(r.jobTitle, "ClientDetails");
  const QString text = r.Text();
  for (const char* line : {"Client list", "SHOP 1 ID: 1 ", "VAT: 4001", "Contact: F1 Shop", "1 Main Rd", "Tel: 021  Fax: ",
                           "Cel: 081", "Category: 1 Disc: 2.5%", "Retail", "Account & terms: Account, 30 "})
    EXPECT_TRUE(text.contains(line)) << line;
  EXPECT_FALSE(text.contains("ELSEWHERE"));
  // The first three clients stand side by side, the fourth below the first.
  std::map<QString, QPointF> at;
  for (const platform::PreparedItem& i : r.pages[0].items)
    if (!i.sourceLines.isEmpty() && i.sourceLines[0].startsWith("SHOP ")) at[i.sourceLines[0].left(6)] = i.rect.topLeft();
  // The size is checked first because operator[] on the map would add a point at 0,0 for a client
  // that was not printed, and the comparisons would then run on made-up positions.
  ASSERT_EQ(at.size(), 4u);
  EXPECT_DOUBLE_EQ(at["SHOP 1"].y(), at["SHOP 3"].y());
  EXPECT_LT(at["SHOP 1"].x(), at["SHOP 2"].x());
  EXPECT_LT(at["SHOP 2"].x(), at["SHOP 3"].x());
  EXPECT_DOUBLE_EQ(at["SHOP 4"].x(), at["SHOP 1"].x());
  EXPECT_GT(at["SHOP 4"].y(), at["SHOP 1"].y());
}

TEST_F(ClientListsTest, GridExportsTheirTitlesAndDefaultNamesAndNothingWithoutASelection) {
  Client({.id = 1, .company = "ACME, LTD"});
  Client({.id = 2, .company = "BETA"});
  Doc(100, 1, "40", "closed", "debit", On(2026, 3, 1));
  Pay(200, 1, 900, "debit", "15", "0", "0", QDate(2026, 3, 1), "R1");
  Commit();
  OpenScreen();
  Select(1);
  // A period of a single day, the one on which both the invoice and the payment fall. Button3Click
  // applies it to the grids.
  Form->StartDate = Form->EndDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
  Form->Button3Click();
  // The period is read back from the edits after it was applied, so the expected titles use the
  // same date text as the screen.
  const QString period = Form->StartDateEdit->text() + " to " + Form->EndDateEdit->text();

  // Nothing selected: no file, and each says why.
  for (QTableView* g : {Form->ClientGrid, Form->TransGrid, Form->PaymentGrid}) g->clearSelection();
  // The three answers are queued before the calls and used up one for each export. Three shown
  // dialogs in all then prove that no save dialog came up besides the messages.
  for (int i = 0; i < 3; ++i) Dialogs->ExpectMessage("No rows are selected to export");
  Form->ExporttoCSV1Click();
  Form->Exporttocsv2Click();
  Form->ExporttoCSV3Click();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Dialogs->ShownDialogs().size(), 3u) << "no save dialog";

  // Each case pairs a way to select with an export, the start of its title line and the file name
  // it must propose. The last two cases do no selecting of their own.
  const struct {
    std::function<void()> selectAll, run;
    const char *title, *file;
  } cases[] = {
      {[&] { Form->Selectallrows1Click(); }, [&] { Form->ExporttoCSV1Click(); }, "Client details filtered ", "ClientDetails.CSV"},
      {[&] { Form->Selectallrows2Click(); }, [&] { Form->Exporttocsv2Click(); }, "Client transaction details filtered ",
       "TransactionDetails.CSV"},
      {[&] { Form->Selectallrows3Click(); }, [&] { Form->ExporttoCSV3Click(); }, "Client payment details filtered ",
       "ClientPaymentDetails.CSV"},
      {[] {}, [&] { Form->ExportalltoCSV1Click(); }, "Client details filtered ", "AllProductsSold.CSV"},
      {[] {}, [&] { Form->ClientData1Click(); }, "Client List", "ClientList.CSV"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Out.filePath(c.file);
    c.selectAll();
    Dialogs->ExpectSaveFile(path);
    c.run();
    ASSERT_FALSE(Dialogs->ShownDialogs().empty());
    // The path handed back is chosen by the test, so the proposed name is checked separately
    // against what the dialog was given.
    EXPECT_EQ(Dialogs->ShownDialogs().back().proposed, c.file);
    const QStringList lines = ReadFile(path);
    ASSERT_GE(lines.size(), 2);
    // Four of the titles end in a space and continue with the period; the full client list has no
    // period and its title stands alone.
    const QString title = QString(c.title) + (QString(c.file) == "ClientList.CSV" ? QString() : period);
    EXPECT_EQ(lines[0], title);
  }
  // "Export all" holds the three blocks one after another; a value with a comma is quoted whole.
  const QStringList all = ReadFile(Out.filePath("AllProductsSold.CSV"));
  EXPECT_TRUE(all.contains("Client transaction details filtered " + period));
  EXPECT_TRUE(all.contains("Client payment details filtered " + period));
  // The lines are joined again because contains() on a string list matches whole entries only, and
  // the quoted company is just a part of its line.
  EXPECT_TRUE(all.join('\n').contains("\"ACME, LTD\""));
  const QStringList data = ReadFile(Out.filePath("ClientList.CSV"));
  EXPECT_TRUE(data[1].startsWith("CLIENTID,"));
  EXPECT_EQ(data.size(), 4);  // title, column titles and both clients
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace
