// Page "2: Printing" read back by the tender and the sale's documents: the print prompt, the default
// document and its question, and what the A4 and continuous-paper invoices show, each set on the page
// of the settings editor and then used by the next sale.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QRadioButton>
#include <functional>

#include "platform/Report.h"

#include "pos/settings/ProgramOptionU.h"
#include "pos/tender/ReceiptChoice.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/tests/TenderFixture.h"

namespace {

using namespace tender;

class PrintingTenderTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    MainForm->InstalledPrinters = [] { return QStringList{"Office", "Oki"}; };
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString& printer, int copies,
                                       const QString& title) { Jobs.push_back({printer, title, p.Text(), copies, p.PageCount()}); };
  }
  void TearDown() override {
    TSaleDocumentHooks::Print = nullptr;
    TenderTest::TearDown();
  }
  // The editor shown, worked by `edit` and saved, before the sale is rung up.
  void Settings(const std::function<void(TProgramOptionForm&)>& edit) {
    TProgramOptionForm form;
    form.show();
    QCoreApplication::processEvents();
    // The store of these tests has a bare company row.
    if (form.CompanyEdit->text().trimmed().isEmpty()) form.CompanyEdit->setText("Corner Cafe");
    if (form.VATEdit->text().trimmed().isEmpty()) form.VATEdit->setText("15");
    form.findChild<QLineEdit*>("InvEdit")->setText("Oki");
    edit(form);
    form.BitBtn2->click();
    ASSERT_FALSE(form.isVisible()) << "the save was refused";
  }
  static QCheckBox* Box(TProgramOptionForm& f, const char* name) { return f.findChild<QCheckBox*>(name); }
  static QLineEdit* Field(TProgramOptionForm& f, const char* name) { return f.findChild<QLineEdit*>(name); }

  void Invoices(bool on);

  struct RJob {
    QString printer, title, text;
    int copies, pages;
  };
  std::vector<RJob> Jobs;
};

TEST_F(PrintingTenderTest, ThePromptAndTheDefaultDocumentComeFromThePage) {
  const struct {
    bool always, display, yes;
    int document;
    const char* kind;
  } cases[] = {{true, false, false, 0, "Invoicecash"},
               {false, true, true, 1, "A4Invoice"},
               {false, false, true, 2, "Invdotmatrix"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Settings([&](TProgramOptionForm& f) {
      Box(f, "PrintSlipBox")->setChecked(c.always);
      Box(f, "DPromptBox")->setChecked(c.display);
      Box(f, "PromptBox")->setChecked(c.yes);
      f.InvGroup->findChildren<QRadioButton*>()[c.document]->setChecked(true);
    });
    TTenderModel& m = Open();
    EXPECT_EQ(m.AlwaysPrint, c.always);
    EXPECT_EQ(m.DisplayPromt, c.display);
    EXPECT_EQ(m.Prompt, c.yes);
    m.printFlag = true;
    DocumentKind(m);
    EXPECT_EQ(m.fPagePrintType, c.kind);
    EXPECT_TRUE(m.printFlag);
  }

  // "Prompt to print either large A4 or Receipt" asks, naming the page's default document.
  Settings([](TProgramOptionForm& f) {
    Box(f, "InvBox")->setChecked(true);
    f.InvGroup->findChildren<QRadioButton*>()[1]->setChecked(true);
  });
  TTenderModel& m = Open();
  m.printFlag = true;
  Dialogs->ExpectMessage("Select \"YES\" to print \"A4 Inoivce\"", platform::mrNo);
  DocumentKind(m);
  EXPECT_EQ(m.fPagePrintType, "Invoicecash");
}

// The invoices' discount columns, lines per page and heading, as set on the page.
void PrintingTenderTest::Invoices(bool on) {
  for (int pid = 3; pid <= 7; ++pid) Product({.id = pid, .name = QString("Item%1").arg(pid)});
  Settings([on](TProgramOptionForm& f) {
    Box(f, "A4DiscBox")->setChecked(on);
    Box(f, "InvDiscBox")->setChecked(on);
    Field(f, "PPPEdit")->setText(on ? "2" : "4");
    Field(f, "edtTaxHeader")->setText(on ? "TAX INVOICE" : "PRO FORMA");
  });
  for (int pid = 3; pid <= 7; ++pid) Scan(pid, 1);
  TTenderModel& m = Open();
  m.printFlag = true;
  m.fPagePrintType = "Invdotmatrix";
  m.AlreadyPrinted = true;
  PrintSaleDocument(m);
  // Five lines at two or four a page.
  ASSERT_EQ(Jobs.size(), on ? 3u : 2u);
  EXPECT_EQ(Jobs[0].printer, "Oki");
  EXPECT_EQ(Jobs[0].text.contains("DISC%"), on);

  Jobs.clear();
  m.fPagePrintType = "A4Invoice";
  m.AlreadyPrinted = true;
  Dialogs->ExpectInput("Number of copies", QString("1"));
  PrintSaleDocument(m);
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_EQ(Jobs[0].text.contains("Disc%"), on);
  EXPECT_TRUE(Jobs[0].text.contains(on ? "TAX INVOICE" : "PRO FORMA"));
}

TEST_F(PrintingTenderTest, TheInvoicesShowTheirDiscountsWhenTicked) { Invoices(true); }
TEST_F(PrintingTenderTest, TheInvoicesLeaveOutTheirDiscountsWhenUnticked) { Invoices(false); }

}  // namespace
