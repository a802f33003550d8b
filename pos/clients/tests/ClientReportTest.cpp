// The client report on a real store: the sales summary's figures, the items sold with the product filter
// and the customer spend, renaming a sold product, the notes, and the export that is mailed or kept.
#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

#include "pos/clients/BirthDayU.h"
#include "pos/clients/ClientHistory.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "testsupport/LayoutCheck.h"

using namespace clients;
using namespace clienttest;

namespace {

// Every test date falls at 10:00, so a stored invoice time can be compared for equality with the
// same At() call.
QDateTime At(int y, int m, int d) { return {QDate(y, m, d), QTime(10, 0)}; }

// Fixture for the client report. Tests seed clients and sales through ClientTest, add sold lines
// with Line(), commit, then call Open() and read the form's datasets and widgets. Whatever the
// form hands to MainForm->ServerNotify ends up in Sent, and the contents of its files in SentText.
class ClientReportTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 76)", {entrytest::kCasey});
    // The export test finds this name again in the mail subject and in the file's "Site:" line.
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
    // Stands in for the real sending. The text has to be read before the DeleteFile step below,
    // because the file is gone afterwards. A file that can't be opened still adds an empty entry,
    // so SentText keeps one entry per file.
    MainForm->ServerNotify = [this](const TMainForm::RServerNotify& n) {
      Sent.push_back(n);
      for (const QString& f : n.Files) SentText << QString::fromUtf8([&] {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
      }());
      if (n.DeleteFile)
        for (const QString& f : n.Files) QFile::remove(f);
    };
  }
  void TearDown() override {
    // The form goes first, while the hook and everything the base fixture set up still exist. The
    // hook captures this fixture, so it must be cleared before the fixture is destroyed.
    Form.reset();
    MainForm->ServerNotify = nullptr;
    ClientTest::TearDown();
  }
  // A sold line of invoice otid: its product row and its link row, in the current-period tables or not.
  void Line(int otid, int psid, const char* name, const char* retail, int qty, const char* total, bool permanent = false,
            const char* invDesc = "", const char* disc = "0") {
    // Pass the same choice here as for the invoice's Sale(): in these tests invoices made with a
    // final true get their lines in PRODUCTSSOLD and SOLDLINKS, the others in the TEMP pair.
    const QString t = permanent ? QString() : QStringLiteral("TEMP");
    ExecSql(Sql(), QStringLiteral("insert into PRODUCTSSOLD%1 (PRODUCTSSOLDID, PRODUCTNAME, CATEGORIE, RETAILPRICE, "
                                  "COSTPRICE, DISC, INVDESCRIPTION) values (?, ?, 'Drinks', ?, 1, ?, ?)").arg(t),
            {psid, name, retail, disc, invDesc});
    // psid is both the link's own id and the product row's id, so each line of a test gets a fresh
    // number. The total is stored as given, not worked out from price and quantity, so a return
    // must be passed with its own minus sign.
    ExecSql(Sql(), QStringLiteral("insert into SOLDLINKS%1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) "
                                  "values (?, ?, ?, ?, ?)").arg(t),
            {psid, otid, psid, qty, total});
  }
  // ASSERT_NE compiles only in a function that returns void, so this helper has to stay void.
  void Open(int cid) {
    Form = std::make_unique<TClientProductsF>();
    // The client must be set before show(), since the tests expect that client's heading and items
    // as soon as Open() returns. 0 means no client is chosen yet.
    Form->CID = cid;
    QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
    ASSERT_NE(screen, nullptr);
    Form->setScreen(screen);
    Form->move(screen->availableGeometry().topLeft());
    Form->resize(1024, 728);
    Form->show();
    // Lets the events queued by show() and resize() run before a test reads or measures widgets.
    QApplication::processEvents();
  }
  // Walks the dataset itself, so the names come in its current order and with its filter applied.
  // The walk leaves History at its end, so a test that acts on a row selects it in the grid
  // afterwards.
  QStringList Products() {
    QStringList names;
    for (Form->History.First(); !Form->History.Eof(); Form->History.Next()) names << Form->History.FieldText("PRODUCTNAME");
    return names;
  }
  // First column of the first row. With no row it gives an invalid QVariant, which also answers
  // true to isNull(), just like a stored NULL.
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  std::unique_ptr<TClientProductsF> Form;
  std::vector<TMainForm::RServerNotify> Sent;
  QStringList SentText;
};

TEST_F(ClientReportTest, SummaryFiguresOfEachClient) {
  // 1: one closed invoice of 100 and a credit of 30, joined this month; 2: three invoices over ten
  // months; 3: no sale; 4: a void only.
  Client({.id = 1, .first = "Net", .last = "Seventy"});
  Client({.id = 2, .company = "STEADY"});
  Client({.id = 3, .first = "No", .last = "Sales"});
  Client({.id = 4, .first = "Void", .last = "Only"});
  // The start dates set the month counts against the 10 March 2026 passed to LoadSalesSummary: 2
  // March 2026 gives 0 whole months, 10 May 2025 gives exactly 10.
  ExecSql(Sql(), "update CLIENTDETAILS set STARTDATE = ? where CLIENTID = 1", {QDate(2026, 3, 2)});
  ExecSql(Sql(), "update CLIENTDETAILS set STARTDATE = ? where CLIENTID = 2", {QDate(2025, 5, 10)});
  Sale(10, 1, "100", "closed", At(2026, 3, 3));
  Sale(11, 1, "-30", "credit", At(2026, 3, 4), true);
  Sale(20, 2, "100", "closed", At(2025, 6, 1), true);
  Sale(21, 2, "100", "closed", At(2025, 9, 1), true);
  Sale(22, 2, "100", "closed", At(2026, 2, 1));
  Sale(40, 4, "55", "Void", At(2026, 3, 1));
  // Two voucher products of client 2 count together, as absolute amounts and quantities.
  Line(22, 1, "Voucher R10", "-10", -1, "-10", false, "Loyalty Voucher");
  // This voucher line sits in the permanent tables and the R10 one in the TEMP tables, so the
  // voucher figures have to be gathered from both.
  Line(21, 2, "Voucher R15", "-15", -2, "-30", true, "Loyalty Voucher");
  Line(22, 3, "Bread", "20", 1, "20", false, "Bread");
  Commit();

  const std::vector<RSalesSummaryRow> rows =
      LoadSalesSummary(Sql(), At(2026, 3, 1), At(2026, 3, 31), "Loyalty Voucher", QDate(2026, 3, 10));
  // Clients 3 and 4 get no row: one has no sale and the other only a void. Stopping here on a
  // wrong count keeps rows[0] and rows[1] within range.
  ASSERT_EQ(rows.size(), 2u);
  const RSalesSummaryRow& steady = rows[0];  // highest spend first
  const RSalesSummaryRow& net = rows[1];
  EXPECT_EQ(steady.Client, "STEADY");
  EXPECT_EQ(steady.TotalSpend, Currency(300));
  EXPECT_EQ(steady.TotalInvoices, 3);
  EXPECT_EQ(steady.Months, 10);
  // 300 spent over 10 months is 30 a month.
  EXPECT_EQ(steady.AvgMonthSpend, Currency(30));
  EXPECT_EQ(steady.AvgBasket, Currency(100));  // spend per invoice, not the monthly figure per invoice
  // The last sale, on 1 February, lies before the March period. Only this figure is limited to the
  // period; TotalSpend still counts all three invoices.
  EXPECT_EQ(steady.SpendForDate, Currency());
  // The lines of -10 and -30 count as 10 + 30 = 40, and the quantities -1 and -2 as 1 + 2 = 3.
  // Bread has another INVDESCRIPTION and stays out.
  EXPECT_EQ(steady.TotalVouchers, Currency(40));
  EXPECT_EQ(steady.VoucherCount, 3);
  EXPECT_EQ(steady.LastInvoice, At(2026, 2, 1));
  EXPECT_EQ(net.Client, "Net Seventy");
  EXPECT_EQ(net.TotalSpend, Currency(70));
  // One closed invoice and one credit come to 0 invoices, although 70 was spent. The basket
  // average must then be zero instead of a division by zero.
  EXPECT_EQ(net.TotalInvoices, 0);
  EXPECT_EQ(net.AvgBasket, Currency());
  EXPECT_EQ(net.Months, 0);
  // With 0 months there is nothing to divide by, so the whole spend of 70 stands as the monthly
  // average.
  EXPECT_EQ(net.AvgMonthSpend, Currency(70));
  EXPECT_EQ(net.SpendForDate, Currency(70));
  EXPECT_EQ(net.NoOfInvoices, 0);

  // On the form: empty until a period is chosen, then headed by it.
  Open(0);
  EXPECT_EQ(Form->PageControl->currentWidget(), Form->SummaryPage);
  EXPECT_EQ(Form->HistoryHeading->text(), "Select a client...");
  EXPECT_TRUE(Form->History.IsEmpty());
  EXPECT_TRUE(Form->Summary.IsEmpty());
  Form->OpenSummary(At(2026, 3, 1), At(2026, 3, 31));
  EXPECT_EQ(Form->Summary.RecordCount(), 2);
  EXPECT_TRUE(Form->SummaryHeading->text().startsWith("Client Sales Summary "));
  EXPECT_TRUE(testsupport::Fits(*Form));
  testsupport::Screenshot(*Form, "client-report-summary");
  // A summary row opens that client's items.
  Form->SummaryGrid->setCurrentIndex(Form->SummaryGrid->model()->index(0, 0));
  // Row 0 is STEADY, the highest spender, so CID must change from 0 to 2 and the history page must
  // come to the front.
  Form->ViewItemsClick();
  EXPECT_EQ(Form->CID, 2);
  EXPECT_EQ(Form->PageControl->currentWidget(), Form->HistoryPage);
  EXPECT_EQ(Form->HistoryHeading->text(), "STEADY");
  // Invoice 22 of February 2026 comes before invoice 21 of September 2025. Within invoice 22 Bread
  // is listed first, though its line was added after the voucher.
  EXPECT_EQ(Products(), (QStringList{"Bread", "Voucher R10", "Voucher R15"}));
}

TEST_F(ClientReportTest, ItemsSoldTheProductFilterAndTheCustomerSpend) {
  Client({.id = 1, .first = "Ann", .last = "Lee"});
  Client({.id = 2, .company = "OTHER"});
  // With a title and initials present the heading reads "Ms A Lee", without the first name.
  ExecSql(Sql(), "update CLIENTDETAILS set TITLE = 'Ms', INITIALS = 'A' where CLIENTID = 1");
  Sale(10, 1, "50", "closed", At(2026, 3, 3));
  Sale(11, 1, "30", "closed", At(2025, 12, 1), true);
  Sale(20, 2, "9", "closed", At(2026, 3, 3));
  Line(10, 1, "COKE 330ml", "10", 2, "20");
  Line(10, 2, "Pepsi", "15", 2, "30");
  Line(11, 3, "Coke Zero", "30", -1, "-30", true);  // a returned line counts by its size
  Line(20, 4, "Milk", "9", 1, "9");
  Commit();
  Open(1);
  EXPECT_EQ(Form->HistoryHeading->text(), "Ms A Lee");
  EXPECT_EQ(Products(), (QStringList{"COKE 330ml", "Pepsi", "Coke Zero"}));  // newest invoice first
  // 20 + 30 from invoice 10 and 30 for the returned line make 80; a signed sum would give only 20.
  EXPECT_TRUE(Form->CustomerSpend->text().contains("80.00"));
  Form->FilterEdit->setText("cok");
  // The filter ignores case, matches part of a name and takes effect as soon as the text changes.
  EXPECT_EQ(Products(), (QStringList{"COKE 330ml", "Coke Zero"}));
  // The spend describes the client, not the filtered rows: the two Coke lines alone would come to
  // 50.
  EXPECT_TRUE(Form->CustomerSpend->text().contains("80.00"));
  Form->FilterEdit->clear();
  // True loads the lines of all clients: two of invoice 10, one of 11 and one of 20. The filter is
  // cleared first so that it can't hide any of the four.
  Form->Load_ProductHistory(true);
  EXPECT_EQ(Form->HistoryHeading->text(), "History for all clients");
  EXPECT_EQ(Form->History.RecordCount(), 4);
  Form->PageControl->setCurrentWidget(Form->HistoryPage);
  QApplication::processEvents();
  EXPECT_TRUE(testsupport::Fits(*Form));
  testsupport::Screenshot(*Form, "client-report-items");
}

TEST_F(ClientReportTest, RenamingASoldProductStampsItsInvoiceInItsOwnSaleTable) {
  Client({.id = 1, .first = "Ann", .last = "Lee"});
  Sale(10, 1, "20", "closed", At(2026, 3, 3));
  Sale(11, 1, "30", "closed", At(2025, 12, 1), true);
  Line(10, 1, "Cok", "10", 2, "20");
  Line(11, 2, "Old", "30", 1, "30", true);
  Commit();
  Open(1);
  ASSERT_EQ(Products(), (QStringList{"Cok", "Old"}));
  Form->HistoryGrid->setCurrentIndex(Form->HistoryGrid->model()->index(0, 0));
  // A name of blanks only counts as no name: no message is expected and the product keeps its old
  // one.
  Dialogs->ExpectInput("Enter new product name", QString("   "));
  Form->RenameProductClick();
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 1").toString(), "Cok");
  Dialogs->ExpectInput("Enter new product name", QString("  Coke 500ml "));
  Form->RenameProductClick();
  Commit();
  // The spaces around the typed name are trimmed before it is stored.
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 1").toString(), "Coke 500ml");
  // Equality with Now() needs a clock that stands still between the rename and this check.
  EXPECT_EQ(Value("select LASTUPDATE from OPENTABLETEMP where OPENTABLEID = 10").toDateTime(), platform::Clock::Now());
  // Invoice 11 lives in the permanent tables and its product was not renamed, so neither its stamp
  // nor its name may change.
  EXPECT_TRUE(Value("select LASTUPDATE from OPENTABEL where OPENTABLEID = 11").isNull());
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLD where PRODUCTSSOLDID = 2").toString(), "Old");
  EXPECT_EQ(Products(), (QStringList{"Coke 500ml", "Old"}));
  // A name too long for the column is refused whole.
  Form->HistoryGrid->setCurrentIndex(Form->HistoryGrid->model()->index(0, 0));
  // The input and the message are queued together because one rename attempt raises both. The name
  // must not be cut to fit, so the check below still finds "Coke 500ml".
  Dialogs->ExpectInput("Enter new product name", QString(200, 'x')).ExpectMessage("Unable to rename product");
  Form->RenameProductClick();
  EXPECT_EQ(Value("select PRODUCTNAME from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 1").toString(), "Coke 500ml");
  // Nothing pending means that every queued dialog really appeared.
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientReportTest, NotesAndTheExportMailedOrKept) {
  Client({.id = 1, .first = "Ann", .last = "Lee"});
  Client({.id = 2, .company = "OTHER"});
  Sale(10, 1, "20", "closed", At(2026, 3, 3));
  Line(10, 1, "Coke", "10", 2, "20");
  ExecSql(Sql(), "insert into CLIENTNOTE (CN_ID, CN_CLIENTID, CN_DATECREATED, CN_NOTE) values (1, 1, ?, 'first note')",
          {At(2026, 1, 1)});
  ExecSql(Sql(), "insert into CLIENTNOTE (CN_ID, CN_CLIENTID, CN_DATECREATED, CN_NOTE) values (2, 1, ?, 'later note')",
          {At(2026, 2, 1)});
  // A note of another client: it must be missing from the count of 2 below and present once all
  // clients' notes are loaded, which makes 3.
  ExecSql(Sql(), "insert into CLIENTNOTE (CN_ID, CN_CLIENTID, CN_DATECREATED, CN_NOTE) values (3, 2, ?, 'other')",
          {At(2026, 3, 1)});
  ExecSql(Sql(), "update USERS set EMAIL = 'casey@shop.example' where USERID = ?", {entrytest::kCasey});
  Commit();
  Open(1);
  Form->Load_ClientNotes(1, false);
  ASSERT_EQ(Form->Notes.RecordCount(), 2);
  Form->Notes.First();
  EXPECT_EQ(Form->Notes.FieldText("CN_NOTE"), "later note");  // newest first
  Form->Load_ClientNotes(1, true);
  EXPECT_EQ(Form->Notes.RecordCount(), 3);
  Form->PageControl->setCurrentWidget(Form->NotesPage);
  QApplication::processEvents();
  testsupport::Screenshot(*Form, "client-report-notes");

  // An empty summary has nothing to send.
  Dialogs->ExpectMessage("There is no info to send");
  // The argument picks what is exported: 0 the summary, 1 the product history, 2 the notes. This
  // test never opens a summary, so the call must end with the message and ask nothing about mail.
  Form->ExportAndMail(0);

  // Mailed to the user's address, the file deleted after sending.
  const QString file = MainForm->TempFolder() + "ClientProductHistory.CSV";
  // Three dialogs in this order: send by mail, set an address first, then the address itself. Its
  // surrounding spaces must be gone in Sent[0].Email.
  Dialogs->ExpectMessage("Would you like to email the client product history?", platform::mrYes)
      .ExpectMessage("Would you like to set an email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString(" casey@shop.example "));
  Form->ExportAndMail(1);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "clientnotes");
  EXPECT_EQ(Sent[0].Subject, "Corner Shop Client product history");
  EXPECT_EQ(Sent[0].Message, "See Client product history Attached : 10 Mar 2026");
  EXPECT_EQ(Sent[0].Files, QStringList{file});
  EXPECT_EQ(Sent[0].Email, "casey@shop.example");
  EXPECT_TRUE(Sent[0].DeleteFile);
  EXPECT_FALSE(Sent[0].Notify);
  EXPECT_TRUE(SentText[0].startsWith("Client product history 10 Mar 2026"));
  EXPECT_TRUE(SentText[0].contains("Site:,Corner Shop") || SentText[0].contains("\"Site:,Corner Shop\""));
  EXPECT_TRUE(SentText[0].contains("Coke"));
  // The form only sets DeleteFile; the receiver of the notification removes the file, here the
  // hook in SetUp.
  EXPECT_FALSE(QFile::exists(file));

  // A bad address sends nothing.
  Dialogs->ExpectMessage("Would you like to email the client notes?", platform::mrYes)
      .ExpectMessage("Would you like to set an email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString("not an address"))
      .ExpectMessage("Email is not valid");
  Form->ExportAndMail(2);
  // Still the one notification from the product history mail.
  EXPECT_EQ(Sent.size(), 1u);

  // No: the file stays in the temp folder and is named.
  Dialogs->ExpectMessage("Would you like to email the client notes?", platform::mrNo)
      .ExpectMessage("Export file: " + QFileInfo(MainForm->TempFolder() + "ClientNotes.CSV").absoluteFilePath());
  Form->ExportAndMail(2);
  EXPECT_TRUE(QFile::exists(MainForm->TempFolder() + "ClientNotes.CSV"));
  EXPECT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(ClientReportTest, TheSalesScreenOpensTheSalesClientsReportAndTheMainMenuTheBirthdays) {
  Client({.id = 1, .company = "ACME"});
  Commit();
  Cash->SaleState.RentCID = 1;
  // Starts at a value no client here has, so the check fails if the report never opens.
  int shownFor = -1;
  // The form is inspected inside the callback, while it is open; the returned result then stands
  // for the user's cancel. The cast relies on the class name given here matching the form.
  Dialogs->ExpectModal("clients::TClientProductsF", [&](platform::Form& f) {
    shownFor = static_cast<TClientProductsF&>(f).CID;
    return platform::mrCancel;
  });
  Cash->ProductList1Click();
  EXPECT_EQ(shownFor, 1);

  // The action is looked up by its object name, so renaming it in the main menu breaks this test.
  // The assert stops the test before a null pointer is triggered.
  QAction* staff = MainForm->findChild<QAction*>("Birthdays2");
  ASSERT_NE(staff, nullptr);
  bool staffMode = false;
  Dialogs->ExpectModal("clients::TBirthDayForm", [&](platform::Form& f) {
    staffMode = static_cast<TBirthDayForm&>(f).Staff_Flag;
    return platform::mrCancel;
  });
  staff->trigger();
  EXPECT_TRUE(staffMode);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

// On a desktop at 1024 by 768 the window's frame takes its share: each page of the report, with its
// widest row of buttons and its grid, still fits what is left.
TEST_F(ClientReportTest, FitsAFramedWindowAt1024By768) {
  Client({.id = 1, .first = "Ann", .last = "Lee"});
  Sale(10, 1, "50", "closed", At(2026, 3, 3));
  Line(10, 1, "COKE 330ml", "10", 2, "20");
  Commit();
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  // A form of its own instead of Open(), which would move and resize it for a window without a
  // frame.
  TClientProductsF form;
  form.CID = 1;
  for (QWidget* page : {form.SummaryPage, form.HistoryPage, form.NotesPage}) {
    form.PageControl->setCurrentWidget(page);
    // EXPECT lets the loop go on after a failure, so each of the three pages is measured, and the
    // object name tells which one is too large.
    EXPECT_TRUE(testsupport::FitsInFrame(form, screen)) << page->objectName().toStdString();
  }
  form.PageControl->setCurrentWidget(form.HistoryPage);
  QApplication::processEvents();
  testsupport::Screenshot(form, "client-report-items-framed-1024x768");
}

}  // namespace
