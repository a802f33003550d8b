// The stored slip file, the payment block of the slip and the sale's documents at completion.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>

#include "platform/Report.h"
#include "pos/documents/SlipText.h"
#include "pos/tender/ReceiptChoice.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/StoredSlip.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FileSizeLimit.h"

using platform::Currency;
using namespace tender;

namespace {

// Blocks 0, 2 and 5 hold 6, 3 and 1 lines and the other seven stay empty, which the byte counts
// below depend on. The accented letters and the euro sign are there to test the encoding.
RStoredSlip Sample() {
  RStoredSlip s;
  s.Blocks[0] = {"Café Olé", "www.cafe.test", "Tel 011", "1 Main Rd", "Town", "18/12/2026 09:00"};
  s.Blocks[2] = {"Espresso", "end", "Crème €"};  // a memo line "end" is written as it is
  s.Blocks[5] = {"AMOUNT"};
  return s;
}

TEST(StoredSlip, BytesAreWindows1252LinesWithCrLfAndTenEndedBlocks) {
  const QByteArray bytes = StoredSlipBytes(Sample());
  EXPECT_TRUE(bytes.startsWith("Caf\xE9 Ol\xE9\r\nwww.cafe.test\r\n"));
  // The first end is the memo line and the second one closes the block. In Windows-1252 the euro
  // sign is the single byte 80, where UTF-8 would need three bytes.
  EXPECT_TRUE(bytes.contains("Espresso\r\nend\r\nCr\xE8me \x80\r\nend\r\n"));
  EXPECT_TRUE(bytes.endsWith("end\r\nend\r\nend\r\n"));
  // Ten text lines and one end line for each of the ten blocks make 20 line ends.
  EXPECT_EQ(bytes.count("\r\n"), 6 + 3 + 1 + 10);
  EXPECT_FALSE(bytes.contains("\n\n"));
  // Block 1 (the customer) is empty: only its end line.
  EXPECT_TRUE(bytes.contains("09:00\r\nend\r\nend\r\nEspresso"));
}

TEST(StoredSlip, TheRingOfFiftyWrapsToOneAndReadsBack) {
  QTemporaryDir home;
  const QString app = home.path() + "/";
  // Only the files folder is made here; SaveSlipFile has to create Slips inside it.
  QDir().mkpath(app + "files");
  // The number is passed by reference and names the slot to write; the call moves it on to the
  // next one. Slot 50 is therefore written and 1 comes back.
  int number = 50;
  RStoredSlip first = Sample();
  // The memo line "end" of the sample is replaced, because in the stored bytes it looks the same
  // as the line that closes a block and would not read back as text.
  first.Blocks[2] = {"Espresso"};
  SaveSlipFile(app, number, first);
  EXPECT_EQ(number, 1);
  QFile f50(SlipFileName(app, 50));
  ASSERT_TRUE(f50.open(QIODevice::ReadOnly));
  EXPECT_EQ(ReadStoredSlip(f50.readAll()), first);

  RStoredSlip second;
  second.Blocks[3] = {"2"};
  SaveSlipFile(app, number, second);
  EXPECT_EQ(number, 2);
  QFile f1(SlipFileName(app, 1));
  ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
  EXPECT_EQ(ReadStoredSlip(f1.readAll()), second);
  EXPECT_EQ(QDir(app + "files/Slips").entryList(QDir::Files).size(), 2);

  // A number beyond the ring starts it again.
  number = 77;
  SaveSlipFile(app, number, second);
  EXPECT_EQ(number, 2);
}

TEST(StoredSlip, AFailedWriteIsReportedAndLeavesNoHalfFile) {
  QTemporaryDir home;
  // No program folder: the slips folder cannot be made and the number stays.
  int number = 4;
  try {
    SaveSlipFile(home.path() + "/missing/", number, Sample());
    ADD_FAILURE() << "no error";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("Cannot create dir ")) << e.Message().toStdString();
  }
  // The folder fails before a slot is used, so the number keeps its value. In the next part the
  // slot itself fails and the number does move on, from 4 to 5.
  EXPECT_EQ(number, 4);

  // A folder where the file should be: the write fails, the number moves on, nothing half written.
  const QString app = home.path() + "/";
  // A folder with the name of the slip file makes the write fail even for a user with full rights,
  // which taking away write permission would not do.
  QDir().mkpath(app + "files/Slips/Slip4.Txt");
  EXPECT_THROW(SaveSlipFile(app, number, Sample()), platform::Exception);
  EXPECT_EQ(number, 5);
  EXPECT_TRUE(QFileInfo(SlipFileName(app, 4)).isDir());
  EXPECT_EQ(QDir(app + "files/Slips").entryList(QDir::Files).size(), 0);
}

// A full disk in the middle of the slip: the error reaches the caller, the slip stored 50 sales ago stays
// whole and no temporary file is left beside it.
TEST(StoredSlip, AWriteCutShortIsAnErrorAndKeepsTheOlderSlip) {
  QTemporaryDir home;
  const QString app = home.path() + "/";
  QDir().mkpath(app + "files");
  int number = 7;
  RStoredSlip older;
  // This slip is 62 bytes long, 12 for its line and 50 for the ten end lines, well below the limit
  // set later; it is stored in full before the limit applies.
  older.Blocks[2] = {"Older sale"};
  SaveSlipFile(app, number, older);
  QFile file(SlipFileName(app, 7));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray olderBytes = file.readAll();
  file.close();

  RStoredSlip slip = Sample();
  // The added line is sized so that the whole slip is exactly 1320 bytes; the 2 taken off are its
  // own carriage return and line feed.
  slip.Blocks[2] << QString(1320 - StoredSlipBytes(slip).size() - 2, QLatin1Char('x'));
  ASSERT_EQ(StoredSlipBytes(slip).size(), 1320);
  // The limit of 200 lies far below the 1320 bytes, so the write breaks off partway. The result is
  // 0 for an error with the number moved on, 1 for no error at all and 2 for an error with a wrong
  // number.
  const int outcome = testsupport::RunWithFileSizeLimit(200, [&] {
    int n = 7;
    try {
      SaveSlipFile(app, n, slip);
    } catch (const platform::Exception&) {
      return n == 8 ? 0 : 2;  // the number still moves on
    }
    return 1;
  });
  EXPECT_EQ(outcome, 0) << "1: the cut-short slip was reported as stored";
  // The file is opened again by name, so this reads whatever now stands in slot 7 and would notice
  // a replaced file.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), olderBytes);
  // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
  // found.
  EXPECT_EQ(QDir(app + "files/Slips").entryList(QDir::Files | QDir::Hidden), QStringList{"Slip7.Txt"});
}

// The payment block of the slip, as the report shows it and as gSlipInfo keeps it.
class PaymentBlock : public tendertest::CompletionTest {
protected:
  // The server name and table number are set before Open. The change is written last, as the text
  // the slip has to show, and the tests give one that fits: two items at 10 make 20, so 50 in cash
  // and 30 by card leave R60.00.
  TTenderModel& Sale(std::vector<std::pair<TTender, QString>> fields, const QString& change) {
    Scan(1, 2);
    Cash->ServerName = "Casey";
    Cash->ServerTableNum = "41";
    TTenderModel& m = Open();
    for (const auto& [t, text] : fields) m.SetFieldText(t, text);
    m.fChange = change;
    return m;
  }
  // Each line in gSlipInfo ends with a line break, so the split yields one empty entry too many at
  // the end; it is dropped to compare with the list of the slip.
  QStringList Info(const QString& text) const {
    QStringList l = text.split("\r\n");
    l.removeLast();
    return l;
  }
  QString Items() const { return "Total Items: " + Cash->CountLabel->text(); }
};

TEST_F(PaymentBlock, CashPlusCard) {
  Reg.WriteBool("Slip", "TNum", false);
  TTenderModel& m = Sale({{tCash, "50.00"}, {tCard, "30"}}, "R60.00");
  SlipTextsBeforeSave(m);
  const TSlipContent& s = m.SlipText->Slip;
  // Labels and prices are two separate lists matched by position, so the empty entries count. Cash
  // at index 2 belongs to R50.00, AMOUNT at 5 to R80.00 and CHANGE at 6 to R60.00; one blank too
  // few would print every later amount beside the wrong label.
  EXPECT_EQ(s.TotalsMemo, (QStringList{"", "PAYMENT", "Cash", "Credit card", "", "AMOUNT", "CHANGE", "", "GRATUITY",
                                       "TOTAL", "Served by: Casey", Items()}));
  EXPECT_EQ(s.PriceTotals_Memo, (QStringList{"", "", "R50.00", "30.00", "", "R80.00", "R60.00", "", "R______________",
                                             "R______________"}));
  EXPECT_EQ(m.fPayMentTypeString, "cash Credit card");
  EXPECT_EQ(m.SlipHeading, "TAX INVOICE");
  EXPECT_FALSE(m.SlipOrderEnabled);
  EXPECT_EQ(Info(Cash->gSlipInfo.TotalsMemo), s.TotalsMemo);
}

TEST_F(PaymentBlock, ARefundIsACreditNoteWithTheTipLabelInTheSlipInfo) {
  Reg.WriteBool("Slip", "TNum", false);
  Reg.WriteBool("Slip", "Invoice", false);
  Cash->gCreditDetails.CreditFlag = true;
  TTenderModel& m = Sale({{tCard, "25"}}, "R5.00");
  // The changed label reaches gSlipInfo only; the slip itself still says CHANGE, which is why the
  // two lists are compared separately below.
  m.gCHANGELabel = "TIP";
  SlipTextsBeforeSave(m);
  const TSlipContent& s = m.SlipText->Slip;
  EXPECT_EQ(m.SlipHeading, "TAX CREDIT NOTE");
  EXPECT_EQ(Cash->gSlipInfo.Invoice_Type, "TAX CREDIT NOTE");
  EXPECT_EQ(s.TotalsMemo, (QStringList{"", "PAYMENT", "Credit card", "", "AMOUNT", "CHANGE", "", "Served by: Casey", Items()}));
  EXPECT_EQ(Info(Cash->gSlipInfo.TotalsMemo),
            (QStringList{"", "PAYMENT", "Credit card", "", "AMOUNT", "TIP", "", "Served by: Casey", Items()}));
  // The typed 25 is written as 25.00. The amount and the change follow with the currency sign,
  // R25.00 and R5.00, the latter being 25 less the 20 for two items.
  EXPECT_EQ(Info(Cash->gSlipInfo.PriceTotals_Memo), (QStringList{"", "", "25.00", "", "R25.00", "R5.00", ""}));
}

TEST_F(PaymentBlock, ATNumberSaleCarriesItsOrderLabel) {
  Reg.WriteBool("Slip", "Invoice", false);
  Reg.WriteBool("Slip", "TNum", true);
  TTenderModel& m = Sale({{tCash, "20"}}, "R0.00");
  SlipTextsBeforeSave(m);
  const TSlipContent& s = m.SlipText->Slip;
  // The first seven entries are the payment lines for one tender, from the opening blank to the
  // blank after CHANGE. The T-Number is 41, the table number set in Sale.
  EXPECT_EQ(s.TotalsMemo.mid(7), (QStringList{"", "T-Number: 41", "Served by: Casey", Items()}));
  EXPECT_EQ(Info(Cash->gSlipInfo.TotalsMemo).mid(7), (QStringList{"", "T-Number: 41", "Served by: Casey", Items()}));
  EXPECT_TRUE(m.SlipOrderEnabled);
  EXPECT_EQ(m.SlipOrderLabel, "Order: 41");
  EXPECT_EQ(Cash->gSlipInfo.OrderNumber, "Order: 41");
}

TEST_F(PaymentBlock, TheReceiptQuestionFollowsTheSettings) {
  struct RCase {
    bool printSlip, display, prompt, credit;
    const char* question;
    int answer;
    bool printFlag;
  };
  // A null question means no dialog may appear. Display alone asks, and its No clears the flag;
  // always printing suppresses that question; Prompt alone prints unasked. A credit note asks a
  // question of its own with the other three settings off.
  for (const RCase& c : {RCase{true, true, false, false, nullptr, 0, true},
                         RCase{false, true, false, false, "Receipt?", platform::mrNo, false},
                         RCase{false, false, true, false, nullptr, 0, true},
                         RCase{false, false, false, true, "Print credit note?", platform::mrYes, true}}) {
    Cash->gCreditDetails.CreditFlag = c.credit;
    TTenderModel& m = Open();
    // The three switches are set after Open, so the case decides them and not what the form
    // loaded.
    m.AlwaysPrint = c.printSlip;
    m.DisplayPromt = c.display;
    m.Prompt = c.prompt;
    if (c.question) Dialogs->ExpectMessage(c.question, c.answer);
    ReceiptChoice(m);
    EXPECT_EQ(m.printFlag, c.printFlag) << c.question;
  }
}

TEST_F(PaymentBlock, TheDocumentQuestionNamesTheLastKindSet) {
  // All three kinds are switched on at once, which makes the test show which one wins: the
  // question names the dotmatrix invoice.
  for (const char* s : {"Cash_Invoice", "A4Invoice", "Invdotmatrix"}) Reg.WriteBool("Slip", s, true);
  TTenderModel& m = Open();
  m.printFlag = true;
  Dialogs->ExpectMessage("Select \"YES\" to print \"Dotmatrix Invoice\"", platform::mrYes);
  DocumentKind(m);
  EXPECT_TRUE(m.printFlag);
  EXPECT_EQ(m.fPagePrintType, "Invdotmatrix");
  // Cancel clears printFlag, which the Yes before it had left on, so no document would be printed.
  Dialogs->ExpectMessage("Dotmatrix Invoice", platform::mrCancel);
  DocumentKind(m);
  EXPECT_FALSE(m.printFlag);
}

// The documents go to the printer of their role; print jobs are recorded where the spooler would take them.
class SaleDocumentsTest : public tendertest::CompletionTest {
protected:
  struct RJob {
    QString printer, title, text;
    int copies, pages;
  };
  void SetUp() override {
    CompletionTest::SetUp();
    // Two printers are installed but only Oki is given a role, so a job sent to Office would show
    // that the role was ignored.
    MainForm->InstalledPrinters = [] { return QStringList{"Office", "Oki"}; };
    Reg.WriteString("Slip", "oki", "Oki");
    // The hook records each job instead of printing it. The text and the page count are taken out
    // during the call, because the report is only passed by reference.
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString& printer, int copies,
                                       const QString& title) {
      Jobs.push_back({printer, title, p.Text(), copies, p.PageCount()});
    };
  }
  std::vector<RJob> Jobs;
};

TEST_F(SaleDocumentsTest, TwentyLinesOnContinuousPaperAreThreePagesOfEightEightAndFour) {
  // Products 3 to 22 make 20 lines, named Item03 to Item22. Each name contains Item once, so
  // counting that word in a page gives its number of lines.
  for (int pid = 3; pid <= 22; ++pid) Product({.id = pid, .name = QString("Item%1").arg(pid, 2, 10, QChar('0'))});
  for (int pid = 3; pid <= 22; ++pid) Scan(pid, 1);
  TTenderModel& m = Open();
  m.fPagePrintType = "Invdotmatrix";
  m.printFlag = true;
  // The flag is set beforehand so that the check at the end proves PrintSaleDocument cleared it.
  m.AlreadyPrinted = true;
  PrintSaleDocument(m);
  // Each page is a job of its own here, so the title and printer are checked for all three.
  ASSERT_EQ(Jobs.size(), 3u);
  const int perPage[] = {8, 8, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Jobs[i].title, "QueltoInvoice");
    EXPECT_EQ(Jobs[i].printer, "Oki");
    EXPECT_EQ(Jobs[i].text.count("Item"), perPage[i]) << "page " << i + 1;
  }
  EXPECT_TRUE(Jobs[2].text.contains("Item22"));
  EXPECT_FALSE(m.AlreadyPrinted);
}

TEST_F(SaleDocumentsTest, TheA4CopiesQuestionAsksUntilItHasANumber) {
  Scan(1, 1);
  TTenderModel& m = Open();
  m.fPagePrintType = "A4Invoice";
  m.printFlag = true;
  m.AlreadyPrinted = true;
  // A blank and a word are refused and the question comes back; only the third answer is a number.
  // It is passed on as the copy count of a single job, not as two jobs.
  Dialogs->ExpectInput("Number of copies", QString(" "));
  Dialogs->ExpectInput("Number of copies", QString("two"));
  Dialogs->ExpectInput("Number of copies", QString("2"));
  PrintSaleDocument(m);
  ASSERT_EQ(Jobs.size(), 1u);
  EXPECT_EQ(Jobs[0].title, "QueltoInvoiceA4");
  EXPECT_EQ(Jobs[0].copies, 2);
  EXPECT_TRUE(Jobs[0].text.contains("TAX INVOICE"));

  // "0" prints nothing, and so does an A4 invoice without an invoice printer; no slip either.
  m.AlreadyPrinted = true;
  Dialogs->ExpectInput("Number of copies", QString("0"));
  PrintSaleDocument(m);
  Reg.WriteString("Slip", "oki", "");
  m.AlreadyPrinted = true;
  // No answer is queued for this call, since without a printer for the role there is nothing to
  // ask copies for. The count stays at the one job from the first part.
  PrintSaleDocument(m);
  EXPECT_EQ(Jobs.size(), 1u);
}

TEST_F(SaleDocumentsTest, TheInvoiceEmailSendsAPdfNamedSafelyInTheTempFolder) {
  // The company name becomes part of the file name. Its dots and slashes must be dropped, leaving
  // EvilCo, or the path would lead out of the temp folder.
  ExecSql(Sql(), "update YOURINFO set COMPANY = '../../Evil/Co' where YOURKEY = 1");
  Scan(1, 1);
  ASSERT_TRUE(Cash->addProduct(false, false));
  TTenderModel& m = Open();
  m.cbSendInv_ToClient = true;
  // The spaces and capitals are there on purpose: the address must arrive trimmed and in lower
  // case.
  m.edt_Mail = " Ann@Acme.Test ";
  std::vector<RInvoiceMail> sent;
  // The hook keeps the mail in a local list instead of sending it. The list is captured by
  // reference, so the hook must not be called after this test has ended.
  TSaleDocumentHooks::SendInv_Email = [&sent](const RInvoiceMail& mail) { sent.push_back(mail); };
  EmailInvoice(m);
  ASSERT_EQ(sent.size(), 1u);
  const QString expected = Home.Path("") + "/temp/Inv_" + QString::number(Cash->opentable_ID_Var) + "_EvilCo.pdf";
  EXPECT_EQ(QFileInfo(sent[0].File).absoluteFilePath(), QFileInfo(expected).absoluteFilePath());
  EXPECT_TRUE(QFile::exists(expected));
  EXPECT_EQ(sent[0].Address, "ann@acme.test");
  EXPECT_EQ(sent[0].ClientName, "Your Invoice");
  EXPECT_EQ(sent[0].AmountDue, Currency(10));
}

// The receipt choice on a till without any printer: "No" prints and says nothing, "Preview Invoice"
// previews, "Yes" offers the slip as a PDF; the slip is kept for a reprint whatever was chosen. The drawer
// opens for cash only.
class ReceiptWithoutPrinterTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    // An empty printer list is what leads every receipt in these tests down the path without a
    // printer.
    MainForm->InstalledPrinters = [] { return QStringList{}; };
    Reg.WriteBool("CReg", "NewSlip", true);
  }
  // SlipNumber already points to the next slot once a slip is stored, so the pages of the last
  // sale are under the number before it: with SlipNumber at 5 the file is Slip_fr4.fp3.
  QString StoredPages() const {
    return QDir(SlipFolder(MainForm->theApplocation)).filePath(QString("Slip_fr%1.fp3").arg(MainForm->SlipNumber - 1));
  }
};

TEST_F(ReceiptWithoutPrinterTest, NoPrintsNothingAndSaysNothing) {
  Reg.WriteBool("CReg", "PromptDisplay", true);
  Dialogs->ExpectMessage("Receipt?", platform::mrNo);
  TTenderModel& m = PayCash("50");
  EXPECT_TRUE(m.OK_Done);
  // Only the receipt question was queued, so after No there must be no further message about
  // missing printers.
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(QFileInfo::exists(StoredPages())) << "kept for Quick Print Cash Slip";
}

TEST_F(ReceiptWithoutPrinterTest, PreviewInvoicePreviewsWithoutAPrinter) {
  Reg.WriteBool("CReg", "PrintSlip", true);
  Scan(1, 2);
  TTenderModel& m = Open();
  m.PreviewBox = true;
  m.SetFieldText(tCash, "50");
  QString previewed;
  // The text stays empty unless the preview really opens and contains a label, so the last check
  // fails if the preview is skipped. Cancel closes the preview, and the sale must still complete.
  Dialogs->ExpectModal("platform::ReportPreviewForm", [&previewed](platform::Form& f) {
    previewed = f.findChild<QLabel*>() ? QStringLiteral("shown") : QString();
    return int(platform::mrCancel);
  });
  m.Pay_ButtonClick();
  EXPECT_TRUE(m.OK_Done);
  EXPECT_EQ(previewed, "shown");
}

TEST_F(ReceiptWithoutPrinterTest, YesOffersTheSlipAsAPdf) {
  Reg.WriteBool("CReg", "PrintSlip", true);
  const QString pdf = Home.Path("slip.pdf");
  // PrintSlip is on, so no receipt question comes first. The offer to save a PDF is the first
  // dialog, and the file choice follows after Yes.
  Dialogs->ExpectMessage("No printers were found on the system. Save the slip as a PDF file?", platform::mrYes);
  Dialogs->ExpectSaveFile(pdf);
  TTenderModel& m = PayCash("50");
  EXPECT_TRUE(m.OK_Done);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(ReceiptWithoutPrinterTest, TheDrawerOpensForCashOnly) {
  // A pseudo terminal stands in for the drawer's serial port, so the test can read at the other
  // end whatever the till sends.
  devicetests::PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  Reg.WriteString("CDraw", "Port", pty.DevicePath());
  Reg.WriteBool("CDraw", "Open", true);
  Reg.WriteString("CDraw", "OpenVia", "serial");
  Reg.WriteString("CDraw", "Data", "07");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 43)", {entrytest::kCasey});
  // The settings are read and the port is configured only after the registry and the access row
  // are written; done earlier, the till would start without this port.
  MainForm->ReadStartUpSettings();
  MainForm->ConfigureComPorts();

  Scan(1, 2);
  // The card sale comes first, while nothing has been sent yet. After a cash sale, bytes left in
  // the terminal could be mistaken for an opening by the card.
  TTenderModel& card = Open();
  card.SetFieldText(tCard, "20");
  card.Pay_ButtonClick();
  EXPECT_TRUE(card.OK_Done);
  EXPECT_TRUE(pty.Drain().isEmpty()) << "a card sale leaves the drawer shut";

  TTenderModel& cash = PayCash("50");
  EXPECT_TRUE(cash.OK_Done);
  // A single byte is enough here; the test asks whether the drawer is triggered, not what exactly
  // is sent.
  EXPECT_FALSE(pty.Read(1).isEmpty()) << "a cash sale opens it";
}

}  // namespace
