// Printing from the sales screen: the document printer's three layouts on the printer of their role, the
// invoice e-mail, the print counter, and the print chooser with its rights, headings and buttons.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Exception.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"
#include "pos/documents/PrintU.h"
#include "pos/documents/SalePrinting.h"
#include "pos/documents/SlipTemplate.h"
#include "pos/orders/OrderGrid.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

using documents::OpenPrintForm;
using documents::Print_Invoice;
using documents::TSalePrintHooks;
using tender::TSaleDocumentHooks;

namespace {

// Checks the finished PDF through the external pdftotext program, which has to be installed. A
// program that does not start, runs longer than 30 seconds or returns an error is recorded as a
// failure and gives an empty string, so the caller's text checks fail as well.
QString PdfText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Printing, previewing and mailing all end in the three lists below, so a test can tell by their
// sizes which way a document went. Casey starts with the print rights 58 and 59; right 56 and the
// right to design reports are granted only in the tests that need them.
class SalePrintingTest : public tendertest::CompletionTest {
protected:
  // Keeps the prepared pages and not just their text, because some tests join the pages of several
  // jobs into one PDF.
  struct RJob {
    QString printer, title;
    platform::PreparedReport pages;
    int copies;
  };
  void SetUp() override {
    CompletionTest::SetUp();
    MainForm->InstalledPrinters = [] { return QStringList{"Office", "Oki"}; };
    // Invoices, both continuous and A4, go to the "oki" printer and slips to the "thermal" one.
    // The checks on the printer name rely on these two being different.
    Reg.WriteString("Slip", "oki", "Oki");
    Reg.WriteString("Slip", "thermal", "Office");
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop', VATREGNO = '4123456789', POSTALADDRESS = 'PO Box 9' "
                   "where YOURKEY = 1");
    for (int right : {58, 59}) GiveRight(entrytest::kCasey, right);
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString& printer, int copies,
                                       const QString& title) {
      // Thrown before the job is recorded, so a failed print leaves no trace in Jobs.
      if (FailPrint) throw platform::Exception("The printer is out of paper");
      Jobs.push_back({printer, title, p, copies});
    };
    TSaleDocumentHooks::Preview = [this](const platform::PreparedReport& p) { Previews.push_back(p); };
    TSaleDocumentHooks::SendInv_Email = [this](const tender::RInvoiceMail& m) { Mails.push_back(m); };
  }
  void TearDown() override {
    TSaleDocumentHooks::Reset();
    TSalePrintHooks::Reset();
    // One test installs the real chooser here through InstallSalePrinting, and that must not carry
    // over into the next test.
    TCashFormHooks::OpenPrintForm = nullptr;
    CompletionTest::TearDown();
  }
  void GiveRight(int user, int right) {
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {user, right});
  }
  // Twenty products rung up and stored.
  void TwentyLines() {
    // Products 101 to 120, with the number padded to two digits so that "Line item 01" cannot also
    // match item 10. Each costs 11.50 with 15% tax included, which is 10.00 + 1.50, so twenty make
    // 230.00 with 200.00 net and 30.00 tax.
    for (int i = 1; i <= 20; ++i)
      Product({.id = 100 + i, .name = QString("Line item %1").arg(i, 2, 10, QChar('0')), .retail = "11.5000"});
    for (int i = 1; i <= 20; ++i) Scan(100 + i, 1);
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(Cash->addProduct(true, false));
  }
  int PrintCount() {
    // Reads the sale that is on the sales screen at the moment of the call, and counts a value
    // that was not set as 0.
    return Count("select coalesce(PRINTCOUNT, 0) from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
  }
  QString SaveAllPages(const std::vector<platform::PreparedReport>& parts, const QString& name) {
    // Continuous invoices arrive as one job per page. Their pages are put into one document, so a
    // single PDF shows the whole invoice.
    platform::PreparedReport all;
    for (const auto& p : parts) all.pages.insert(all.pages.end(), p.pages.begin(), p.pages.end());
    const QString pdf = Home.Path(name + ".pdf");
    all.SavePdf(pdf);
    QDir().mkpath(testsupport::ScreenshotFolder());
    // Only the first page is saved as a picture, for looking at; the text checks use the PDF.
    EXPECT_TRUE(all.RenderPage(0, 100).save(testsupport::ScreenshotFolder() + "/" + name + ".png"));
    return pdf;
  }
  // Opens the chooser through the sales screen and lets `work` press its buttons.
  void Choose(const QString& type, const std::function<void(TPrintForm&)>& work) {
    // OpenPrintForm runs the chooser as a modal dialog and returns when it is done. The lambda
    // therefore runs inside that call, and the references it captures are still valid.
    Dialogs->ExpectModal("TPrintForm", [&](platform::Form& f) {
      auto& form = static_cast<TPrintForm&>(f);
      // Shown for real because the tests ask which buttons are visible.
      form.show();
      work(form);
      // Some buttons, such as the one that saves a quote, close the form themselves.
      if (form.isVisible()) form.close();
      return platform::mrOk;
    });
    OpenPrintForm(*Cash, type);
  }
  QString Comment() {
    QSqlQuery q = ExecSql(Sql(), "select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {Cash->opentable_ID_Var});
    // Tells a sale that is not stored apart from one whose comment is empty.
    return q.next() ? q.value(0).toString() : QString("<none>");
  }

  std::vector<RJob> Jobs;
  std::vector<platform::PreparedReport> Previews;
  std::vector<tender::RInvoiceMail> Mails;
  bool FailPrint = false;
};

TEST_F(SalePrintingTest, TwentyLinesAsAContinuousInvoiceInPdf) {
  TwentyLines();
  // The first flag chooses an invoice over a slip and the second the A4 layout over the continuous
  // one. The third asks for a preview, the fourth only sends and the fifth marks a reprint; the
  // tests below use them in turn.
  Print_Invoice(*Cash, "open", "TAX INVOICE", "Acme Traders\n1 Dock Road", "", true, false, false, false, false, false);
  ASSERT_EQ(Jobs.size(), 3u);
  std::vector<platform::PreparedReport> parts;
  // A continuous page takes eight lines, so twenty lines fill 8 + 8 + 4, and each page is a job of
  // its own.
  const int perPage[] = {8, 8, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Jobs[i].printer, "Oki");
    EXPECT_EQ(Jobs[i].title, "QueltoInvoice");
    EXPECT_EQ(Jobs[i].copies, 1);
    EXPECT_EQ(Jobs[i].pages.Text().count("Line item"), perPage[i]) << "page " << i + 1;
    parts.push_back(Jobs[i].pages);
  }
  const QString text = PdfText(SaveAllPages(parts, "ContinuousInvoice"));
  for (const char* expected : {"1 of 3", "2 of 3", "3 of 3", "Corner Shop", "TAX INVOICE", "Acme Traders", "1 Dock Road",
                               "VAT @ 15%", "R230.00", "R200.00", "R30.00", "Line item 01", "Line item 20", "10.00"})
    EXPECT_TRUE(text.contains(expected)) << expected;
  EXPECT_EQ(text.count("R230.00"), 3) << "the totals print on every page";
  // The counter goes up with each job, so one invoice of three pages counts as three.
  EXPECT_EQ(PrintCount(), 3);
}

TEST_F(SalePrintingTest, TwentyLinesAsAnA4InvoiceInPdf) {
  TwentyLines();
  // Two footer texts are stored, a general one and one for the "pfinv" kind. Only the second may
  // print, as checked below.
  Home.WriteFile("files/InvA4Comment.Txt", "Goods remain ours until paid");
  Home.WriteFile("files/PfInvComment.Txt", "Valid for 7 days");
  Print_Invoice(*Cash, "pfinv", "SALES ORDER", "Acme Traders", "", true, true, false, false, false, false);
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_EQ(Jobs[0].title, "QueltoInvoiceA4");
  EXPECT_EQ(Jobs[0].printer, "Oki");
  const QString text = PdfText(SaveAllPages({Jobs[0].pages}, "A4Invoice"));
  // Held here: a temporary in the loop's list would be gone before the loop reads it.
  const QString saleNumber = QString::number(Cash->opentable_ID_Var);
  for (const QString& expected : {QString("page 1"), QString("SALES ORDER"), QString("Corner Shop"),
                                  QString("VAT Reg No 4123456789"), QString("TO: Acme Traders"), QString("VAT @ 15%"),
                                  QString("R230.00"), QString("R200.00"), QString("R30.00"), QString("Line item 01"),
                                  QString("Line item 20"), QString("Valid for 7 days"), saleNumber})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
  EXPECT_FALSE(text.contains("Goods remain ours")) << "the kind's footer replaces the default one";
  // The A4 layout is a single job however many pages it has, so it counts once.
  EXPECT_EQ(PrintCount(), 1);

  // Sixty lines run over pages, each with the totals and its page number; the headings print under the title.
  for (int i = 21; i <= 60; ++i) Product({.id = 100 + i, .name = QString("Line item %1").arg(i)});
  for (int i = 21; i <= 60; ++i) Scan(100 + i, 1);
  Print_Invoice(*Cash, "open", "TAX INVOICE", "", "", true, true, false, false, false, false);
  // The second job is the long invoice; the first is still in the list from above.
  ASSERT_EQ(Jobs.size(), 2u);
  const platform::PreparedReport& big = Jobs[1].pages;
  ASSERT_GE(big.PageCount(), 2);
  const QString all = big.Text();
  // The last page carries its own number, which shows that numbering runs on to the end.
  EXPECT_TRUE(all.contains(QString("page %1").arg(big.PageCount())));
  EXPECT_EQ(all.count("Sub-Total"), big.PageCount()) << "the page footer's totals repeat on every page";
  EXPECT_EQ(all.count("Price"), 1) << "the column headings belong to the title";
  EXPECT_TRUE(all.contains("Line item 60"));
}

TEST_F(SalePrintingTest, EmailPreviewAndUnconfiguredPrinter) {
  TwentyLines();
  Reg.WriteString("Slip", "oki", "");
  // Without an invoice printer nothing prints, but each page still goes by e-mail.
  Print_Invoice(*Cash, "open", "INVOICE", "", " ann@acme.test ", true, false, false, false, false, false);
  EXPECT_TRUE(Jobs.empty());
  ASSERT_EQ(Mails.size(), 3u);
  const QString file = Home.Path("temp/Inv_") + QString::number(Cash->opentable_ID_Var) + "_Corner Shop.pdf";
  // Both paths are made absolute before comparing, so a different way of writing the same place
  // does not matter.
  EXPECT_EQ(QFileInfo(Mails[0].File).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_EQ(Mails[0].Address, "ann@acme.test");
  EXPECT_EQ(Mails[0].ClientName, "Your Invoice");
  // The full total is due here, unlike a mailed reprint, which reports zero.
  EXPECT_EQ(Mails[0].AmountDue, platform::Currency(230));
  // Only printing counts; three pages sent by mail leave the counter at 0.
  EXPECT_EQ(PrintCount(), 0);
  // A company name never steers the file out of the temp folder.
  ExecSql(Sql(), "update YOURINFO set COMPANY = '../../Evil/Co:1' where YOURKEY = 1");
  Print_Invoice(*Cash, "open", "INVOICE", "", "ann@acme.test", true, true, false, false, false, false);
  ASSERT_EQ(Mails.size(), 4u);
  // Dots, slashes and the colon are dropped from the name, so "../../Evil/Co:1" becomes "EvilCo1"
  // and the file stays in the temp folder. As an A4 invoice is one document, this is the fourth
  // mail after the three pages.
  EXPECT_EQ(QFileInfo(Mails[3].File).absoluteFilePath(),
            QFileInfo(Home.Path("temp/Inv_") + QString::number(Cash->opentable_ID_Var) + "_EvilCo1.pdf").absoluteFilePath());

  // A preview prints nothing and counts nothing.
  Reg.WriteString("Slip", "oki", "Oki");
  Print_Invoice(*Cash, "open", "INVOICE", "", "", true, true, true, false, false, false);
  EXPECT_EQ(Previews.size(), 1u);
  EXPECT_TRUE(Previews[0].Text().contains("Evil/Co:1")) << "the letterhead keeps the name as it is";
  EXPECT_TRUE(Jobs.empty());
  EXPECT_EQ(PrintCount(), 0);
}

TEST_F(SalePrintingTest, AnInvoiceMailNeedsANumberedSale) {
  // With Esc cancelling, the chooser does not store the sale: it has no number until it is saved.
  Reg.WriteBool("CReg", "EscCancel", true);
  Scan(1, 1);
  Choose("", [&](TPrintForm& f) {
    // Guards the premise: with a number the sale would be mailed. A failed ASSERT in here leaves
    // only the lambda.
    ASSERT_EQ(Cash->opentable_ID_Var, 0);
    f.edtEmail->setText("ann@acme.test");
    Dialogs->ExpectMessage("The invoice was not sent: the sale has no invoice number yet.");
    f.AdvGlowButton9->click();  // Send
  });
  EXPECT_TRUE(Mails.empty());
  // Zero would have been the number in the file name, so this shows that no PDF was written for
  // the unsaved sale.
  EXPECT_FALSE(QFile::exists(Home.Path("temp/Inv_0_Corner Shop.pdf")));
  EXPECT_EQ(Previews.size(), 1u) << "the preview still shows";
  // Sending only: nothing at all happens but the message.
  Dialogs->ExpectMessage("The invoice was not sent");
  // The fourth flag sends without showing or printing, so the refusal is all the user sees.
  Print_Invoice(*Cash, "open", "INVOICE", "", "ann@acme.test", true, true, false, true, false, false);
  EXPECT_TRUE(Mails.empty());

  // Once stored it has its number and goes once.
  ASSERT_TRUE(Cash->addProduct(true, false));
  ASSERT_NE(Cash->opentable_ID_Var, 0);
  Choose("", [&](TPrintForm& f) {
    f.edtEmail->setText("ann@acme.test");
    f.AdvGlowButton9->click();
  });
  // Exactly one mail: the two refused attempts above are not made up for once the sale has a
  // number.
  ASSERT_EQ(Mails.size(), 1u);
  EXPECT_EQ(Mails[0].InvoiceId, QString::number(Cash->opentable_ID_Var));
  EXPECT_EQ(QFileInfo(Mails[0].File).fileName(), "Inv_" + QString::number(Cash->opentable_ID_Var) + "_Corner Shop.pdf");
}

TEST_F(SalePrintingTest, NothingToPrintAndAFailingPrinter) {
  // No product was scanned, so there are no lines at all. Lines that are all voided behave
  // differently, as the end of this test shows.
  Dialogs->ExpectMessage("Nothing to Print!!");
  Print_Invoice(*Cash, "open", "INVOICE", "", "", true, false, false, false, false, false);
  EXPECT_TRUE(Jobs.empty());

  TwentyLines();
  FailPrint = true;
  Dialogs->ExpectMessage("A printing error ocured");
  Print_Invoice(*Cash, "open", "INVOICE", "", "", true, false, false, false, false, false);
  // The counter may only rise once the job went through. A failed print must not make the sale
  // look printed.
  EXPECT_EQ(PrintCount(), 0);
  // All lines voided: no continuous invoice at all, and no error.
  for (auto& l : Cash->ProductsSold) l.Q_Array = 0;
  // Switched off first, so that the empty job list below is not caused by the failing printer.
  FailPrint = false;
  Print_Invoice(*Cash, "open", "INVOICE", "", "", true, false, false, false, false, false);
  EXPECT_TRUE(Jobs.empty());
}

TEST_F(SalePrintingTest, TheSlipCarriesTheHeadingCustomerAndTaxLines) {
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(true, false));
  // A till that asks for T-numbers.
  Reg.WriteBool("Slip", "TNum", true);
  // The same value shows up twice on the slip, as the T-number and as the order.
  Cash->ServerTableNum = "A41";
  Print_Invoice(*Cash, "open", "TAX INVOICE", "Ann Lee", "", false, false, false, false, false, false);
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_EQ(Jobs[0].title, "QueltoSlip");
  EXPECT_EQ(Jobs[0].printer, "Office");
  const QString text = Jobs[0].pages.Text();
  for (const char* expected : {"TAX INVOICE", "Ann Lee", "GRATUITY", "T-Number: A41", "Order: A41", "VAT @ 15%",
                               "INDICATING NON-TAXABLE -->"})
    EXPECT_TRUE(text.contains(expected)) << expected;
  // Printing leaves the slip's data in the sales form. The second print below checks that it is
  // renewed.
  EXPECT_EQ(Cash->gSlipInfo.Invoice_Type, "TAX INVOICE");
  EXPECT_EQ(Cash->gSlipInfo.OrderNumber, "Order: A41");

  Reg.WriteBool("Slip", "TNum", false);
  // Both settings are off for the second slip, and the heading is different too. The checks below
  // cover these changes together and do not tell which one removes which line.
  Reg.WriteBool("Slip", "Invoice", false);
  Print_Invoice(*Cash, "open", "INVOICE", "", "", false, false, false, false, false, false);
  ASSERT_EQ(Jobs.size(), 2u);
  EXPECT_FALSE(Jobs[1].pages.Text().contains("GRATUITY"));
  EXPECT_FALSE(Jobs[1].pages.Text().contains("Order: A41"));
  // The order from the first slip has to be cleared, otherwise it would still be there for the
  // next one.
  EXPECT_TRUE(Cash->gSlipInfo.OrderNumber.isEmpty());
}

TEST_F(SalePrintingTest, WithTheZambianLinkOnEachLineCarriesItsTaxClass) {
  MainForm->ZAR_Active = true;
  Product({.id = 201, .name = "Maize meal"});
  Product({.id = 202, .name = "Cooking oil"});
  // This attribute gives the second product class C2. The first is left as created and gets class
  // A.
  ExecSql(Sql(), "update PRODUCT set ATT_3 = 'Zero-Rated PO' where PRODUCTID = 202");
  Scan(201, 1);
  Scan(202, 1);
  ASSERT_TRUE(Cash->addProduct(true, false));

  // The A4 invoice.
  Print_Invoice(*Cash, "open", "TAX INVOICE", "", "", true, true, false, false, false, false);
  ASSERT_EQ(Jobs.size(), 1u);
  const QString invoice = Jobs[0].pages.Text();
  // The class takes three characters in front of the name, "A" with two spaces or "C2" with one,
  // so the names start in the same column.
  EXPECT_TRUE(invoice.contains("A  Maize meal")) << invoice.toStdString();
  EXPECT_TRUE(invoice.contains("C2 Cooking oil")) << invoice.toStdString();

  // The slip's lines as its layout reads them.
  TSlipFieldFeed feed(*Cash);
  // Has to be filled before the lines are read, because the feed looks here to see whether the
  // link is on.
  FillSlipTaxDevice(feed.Integrations, *MainForm);
  QStringList items;
  // Steps through the lines one at a time, taking each item's text from the row the feed stands
  // on.
  for (feed.First(); !feed.Eof(); feed.Next()) items << feed.Value("Item").toString();
  EXPECT_EQ(items, (QStringList{"A  Maize meal", "C2 Cooking oil"}));
  MainForm->ZAR_Active = false;
}

TEST_F(SalePrintingTest, AReprintedSlipTakesTheSalesClientBack) {
  Scan(1, 1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  // Ties the sale to client 7. The sales form itself has not been given a client, so the details
  // checked below must come from this row.
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (-1, 7, ?)",
          {Cash->opentable_ID_Var});
  // The customer text is left blank, and the fifth flag marks a reprint. The slip's customer block
  // is then built from the client found for the sale.
  Print_Invoice(*Cash, "open", "COPY TAX INVOICE", "", "", false, false, false, false, true, false);
  EXPECT_EQ(Cash->gClientDetails.ClientID, 7);
  EXPECT_EQ(Cash->gClientDetails.Client_Email, "ann@acme.test");
  EXPECT_TRUE(Cash->gSlipInfo.Customer_Memo.startsWith("TO: Acme Traders\n")) << Cash->gSlipInfo.Customer_Memo.toStdString();
  EXPECT_TRUE(Cash->gSlipInfo.Customer_Memo.contains("CELL:0821234567"));
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_TRUE(Jobs[0].pages.Text().contains("COPY TAX INVOICE"));
}

TEST_F(SalePrintingTest, OpeningTheChooserAsksForThePrintRights) {
  // Takes away the rights SetUp granted, so the first attempt fails at the first check.
  ExecSql(Sql(), "delete from ACCESS where USERID = ?", {entrytest::kCasey});
  Scan(1, 1);
  // The user code prompt is left without an answer, so nobody else's right applies. No chooser is
  // announced because none should open.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("You are not allowed to print this order");
  OpenPrintForm(*Cash, "");

  // Without right 58 an unsent order line stops it; with none it opens after the question.
  GiveRight(entrytest::kCasey, 59);
  // "new" in this cell marks an order line that has not been sent. Right 59 is now in place, so
  // the first check passes and the second one is reached.
  Cash->Order_Box->Change([](orders::TOrderBox& box) { box.SetCell(0, orders::cPID, "new"); });
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("You are not allowed to print the bill before sending the order");
  OpenPrintForm(*Cash, "");
  Cash->ClearOrderBoxes();
  // Right 58 is still missing and the question is still asked. With no unsent line left, going
  // without an answer no longer stops the chooser.
  Dialogs->ExpectInput("User Code", std::nullopt);
  bool opened = false;
  Choose("", [&](TPrintForm&) { opened = true; });
  EXPECT_TRUE(opened);
  EXPECT_NE(Cash->opentable_ID_Var, 0) << "the sale is stored before the chooser opens";
}

TEST_F(SalePrintingTest, TheSalesScreensPrintButtonOpensTheChooser) {
  // Connects the sales screen to the chooser. The other tests call OpenPrintForm directly and
  // would not notice if this connection were missing.
  documents::InstallSalePrinting();
  Scan(1, 1);
  QString heading;
  // Written out instead of using Choose, because Choose opens the form itself and the button would
  // go untested.
  Dialogs->ExpectModal("TPrintForm", [&](platform::Form& f) {
    f.show();
    heading = static_cast<TPrintForm&>(f).Heading_Box->currentText();
    f.close();
    return platform::mrOk;
  });
  Cash->AdvGlowButton3->click();
  EXPECT_EQ(heading, "SALES ORDER");
}

TEST_F(SalePrintingTest, TheChooserRemembersItsHeadingExceptForAQuote) {
  GiveRight(entrytest::kCasey, 56);
  Scan(1, 1);
  Choose("", [](TPrintForm& f) {
    EXPECT_EQ(f.Heading_Box->currentText(), "SALES ORDER");
    EXPECT_FALSE(f.cbSasSO->isChecked());
    EXPECT_FALSE(f.AdvGlowButton8->isVisible());
    f.Heading_Box->setCurrentIndex(1);
    f.cbSasSO->setChecked(true);
  });
  // Read after the chooser has closed. The default of -1 tells a missing entry from a stored 0.
  EXPECT_EQ(Reg.ReadInteger("Print", "Headingindex", -1), 1);
  EXPECT_TRUE(Reg.ReadBool("Print", "SaveAsSalesOrder", false));

  Choose("quote", [](TPrintForm& f) {
    EXPECT_EQ(f.Heading_Box->currentText(), "QUOTATION");
    // The quote opens on its own heading although 1 is stored, and a change made here is not kept:
    // the stored value is still 1 afterwards.
    f.Heading_Box->setCurrentIndex(3);
  });
  EXPECT_EQ(Reg.ReadInteger("Print", "Headingindex", -1), 1);
  // The type passed when opening the chooser is written to the sale itself, as it is for a laybuy
  // below.
  EXPECT_EQ(Comment(), "quote");

  Choose("laybuy", [](TPrintForm& f) {
    EXPECT_EQ(f.Heading_Box->currentText(), "LAYBUY");
    EXPECT_TRUE(f.AdvGlowButton8->isVisible());
  });
  EXPECT_EQ(Comment(), "laybuy");

  const struct {
    int index;
    const char* kind;
  } kinds[] = {{0, "quote"}, {1, "open"}, {2, "pfinv"}, {3, "open"}, {4, "laybuy"}, {5, "open"}};
  // The kind follows from the position in the heading list: 0, 2 and 4 have kinds of their own,
  // the rest count as "open".
  for (const auto& k : kinds) EXPECT_EQ(TPrintForm::GetDocType(k.index), k.kind) << k.index;
}

TEST_F(SalePrintingTest, TheCustomerDetailsComeFromTheSaleOrItsClient) {
  Scan(1, 1);
  ASSERT_TRUE(Cash->addProduct(true, false));
  // Name, cell number and address each become a line of their own. The address is trimmed and
  // every line ends with a line break, including the last.
  Cash->gClientDetails.Client_Name = "Ann Lee";
  Cash->gClientDetails.ClientCell = "0821234567";
  Cash->gClientDetails.ClientAddress = " 1 Dock Road ";
  Choose("", [](TPrintForm& f) {
    EXPECT_EQ(f.DetailEdit->toPlainText(), "Ann Lee\n0821234567\n1 Dock Road\n");
  });

  // A text saved with the sale wins over the client's details, which are still set.
  tender::Save_SlipDetail(Cash->opentable_ID_Var, "Deliver to the back door");
  Choose("", [](TPrintForm& f) { EXPECT_EQ(f.DetailEdit->toPlainText(), "Deliver to the back door"); });

  // Removes the saved text, so that the client's details decide again.
  tender::Save_SlipDetail(Cash->opentable_ID_Var, "");
  // This name stands for a sale without a real client, and the spaces around it do not change
  // that. The cell number and address are still set, but the field stays empty.
  Cash->gClientDetails.Client_Name = " client sale ";
  Choose("", [](TPrintForm& f) { EXPECT_TRUE(f.DetailEdit->toPlainText().isEmpty()); });
}

TEST_F(SalePrintingTest, EachChooserButtonDoesWhatItSays) {
  TwentyLines();
  Cash->gClientDetails.Client_Email = "Ann@Acme.Test";
  GiveRight(entrytest::kCasey, 56);
  // A marker that no call would pass, so "the designer was not opened" and "opened without a file"
  // can be told apart.
  QString designed = "<none>";
  int deliveries = 0;
  TSalePrintHooks::DesignReport = [&](const QString& file) { designed = file; };
  // Only the slip gets a template. The kitchen report has none, which is what the last designer
  // check needs.
  Home.WriteFile("reports/slip/CashSlip.fr3", "{}");
  Choose("", [&](TPrintForm& f) {
    EXPECT_EQ(f.edtEmail->text(), "ann@acme.test");
    f.Heading_Box->setCurrentIndex(1);
    f.DetailEdit->setPlainText("Acme Traders");
    f.AdvGlowButton2->click();  // A4
    f.AdvGlowButton2->click();  // disabled: prints once
    f.Button2->click();         // Dotmatrix
    f.Button1->click();         // Cash Slip
    // One A4 invoice, three continuous pages and one slip. The second click on the A4 button adds
    // nothing, as the button is disabled after the first.
    ASSERT_EQ(Jobs.size(), 5u);
    EXPECT_EQ(Jobs[0].title, "QueltoInvoiceA4");
    EXPECT_TRUE(Jobs[0].pages.Text().contains("TO: Acme Traders"));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Jobs[i].title, "QueltoInvoice");
    EXPECT_EQ(Jobs[4].title, "QueltoSlip");
    EXPECT_FALSE(f.AdvGlowButton2->isEnabled());
    EXPECT_FALSE(f.Button1->isEnabled());
    // The customer text typed in was saved with the sale, so the next time the chooser opens it is
    // there again.
    EXPECT_EQ(tender::Get_SlipDetail(Cash->opentable_ID_Var), "Acme Traders");
    // With an address shown the printed documents go by e-mail too: one A4, three pages, one slip.
    EXPECT_EQ(Mails.size(), 5u);

    // Adds one mail and one preview but no job, so the print counter at the end is still 5.
    f.AdvGlowButton9->click();  // Send: the A4 invoice previewed and mailed
    ASSERT_EQ(Mails.size(), 6u);
    EXPECT_EQ(Mails.back().Address, "ann@acme.test");
    EXPECT_EQ(Previews.size(), 1u);

    // No handler is set for the picking slip, so the user gets a message. The delivery button is
    // given its handler just below.
    Dialogs->ExpectMessage("\"Picking Slip\" is not available in this version.");
    f.AdvGlowButton3->click();
    TSalePrintHooks::ShowDelivery = [&](TCashForm&, const QString& type, int id) {
      EXPECT_TRUE(type.isEmpty());
      EXPECT_EQ(id, Cash->opentable_ID_Var);
      ++deliveries;
    };
    f.AdvGlowButton4->click();

    // The designer needs the right to edit program options.
    Dialogs->ExpectInput("User Code", std::nullopt);
    Dialogs->ExpectMessage("You are not allowed to design reports");
    f.Button5->click();
    EXPECT_EQ(designed, "<none>");
    // Granted while the chooser is open. The next click works, so the right is looked up at each
    // press and not when the form opens.
    GiveRight(entrytest::kCasey, documents::kDesignReportsRight);
    f.Button5->click();
    EXPECT_EQ(QFileInfo(designed).absoluteFilePath(), QFileInfo(Home.Path("reports/slip/CashSlip.fr3")).absoluteFilePath());
    f.Button3->click();
    EXPECT_TRUE(designed.isEmpty()) << "no kitchen template: the designer opens on the report as it is";

    // The sale has an e-mail address but no client was chosen, and this button needs one.
    Dialogs->ExpectMessage("Please select a client");
    f.AdvGlowButton8->click();
  });
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(PrintCount(), 5);
}

TEST_F(SalePrintingTest, SavingAsAQuoteClosesTheChooserAndSavesTheSale) {
  GiveRight(entrytest::kCasey, 56);
  Scan(1, 1);
  bool closed = false;
  Choose("", [&](TPrintForm& f) {
    f.DetailEdit->setPlainText("Quote for Ann");
    f.AdvGlowButton6->click();
    // Noted inside the lambda, because Choose closes a form that is still open and would hide the
    // difference.
    closed = !f.isVisible();
  });
  EXPECT_TRUE(closed);
  // Takes the newest sale in the table. Comment() would read whatever is on the sales screen,
  // which may have moved on after saving.
  QSqlQuery q = ExecSql(Sql(), "select COMMENT from OPENTABLETEMP order by OPENTABLEID desc");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "quote");
}

TEST_F(SalePrintingTest, ThePrintButtonSendsTheOrdersAndPrintsTheTicketsWhenAsked) {
  QStringList calls;
  // Both hooks write to one list, so the comparison also checks that the orders are saved before
  // the tickets print.
  TCashFormHooks::SaveOrsendorder = [&](TCashForm&, bool send) { calls << QString("save %1").arg(send); };
  TCashFormHooks::Print_Order = [&](TCashForm&, bool preview, bool resend, const QString& printer) {
    calls << QString("print %1 %2 %3").arg(preview).arg(resend).arg(printer);
  };
  documents::The_PrintButton(*Cash, "all", true);
  // Without the last flag the orders are sent but no ticket is printed, so this call adds a single
  // entry.
  documents::The_PrintButton(*Cash, "sendorder", false);
  EXPECT_EQ(calls, (QStringList{"save 1", "print 0 0 all", "save 1"}));
  EXPECT_TRUE(Cash->SaleState.SendOrder);
  // These hooks refer to the local list, so they are cleared before it goes out of scope.
  TCashFormHooks::SaveOrsendorder = nullptr;
  TCashFormHooks::Print_Order = nullptr;
}

TEST_F(SalePrintingTest, TheChooserFitsTheTillDisplays) {
  Scan(1, 1);
  for (const QSize& size : testsupport::TillDisplays()) {
    // The laybuy type shows a button that the plain chooser hides, so this is the fuller form to
    // measure.
    Choose("laybuy", [&](TPrintForm& f) {
      // The form is put on the simulated display and sized to its contents before it is moved
      // there and measured.
      f.setScreen(testsupport::TillScreen(size));
      f.adjustSize();
      f.move(f.screen()->geometry().topLeft());
      EXPECT_TRUE(testsupport::Fits(f)) << testsupport::SizeName(size).toStdString();
      if (size == QSize(1024, 768)) testsupport::Screenshot(f, "PrintForm");
    });
  }
}

}  // namespace
