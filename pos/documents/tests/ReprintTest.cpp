// Reprints on a real store database: an invoice by its number as a slip or A4 copy (previewed, printed,
// e-mailed), a stored slip by its place among the last 50, and the send dialog's checks.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include "platform/Report.h"
#include "pos/documents/FrmSendInv.h"
#include "pos/documents/ReprintFormU.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/SlipReportU.h"
#include "pos/entry/tests/EntryFixture.h"
#include "pos/invoices/OpenTU.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/StoredSlip.h"
#include "testsupport/LayoutCheck.h"

namespace {

using entrytest::kCasey;
using entrytest::kSam;
using tender::TSaleDocumentHooks;

// One call to the Print hook, with the report reduced to its text so that wording can be checked
// without a printer. The hooks fill it by position, and the first three members are all strings,
// so a changed order would still compile and mix them up.
struct RPrinted {
  QString Text, Printer, Title;
  int Copies = 0;
};

// The print, preview and mail hooks are static and outlive a test. SetUp therefore points them at
// this object's lists, and TearDown must put them back before the object is gone.
class ReprintTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    // Sam gets right 59 and Casey does not. The refusal test depends on that difference.
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 59)", {kSam});
    // The company name also ends up in the name of the mailed PDF, which the e-mail test checks.
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
    Product({.id = 1, .name = "Bread", .retail = "18.9900"});
    Product({.id = 2, .name = "Milk", .retail = "12.5000"});
    MainForm->CommitWork();
    MainForm->InstalledPrinters = [] { return QStringList{"Office", "Slipper"}; };
    // "thermal" names the slip printer and "oki" the one for A4 copies. The two names differ so
    // that a job sent to the wrong role shows up, and both are in the installed list above.
    Reg.WriteString("Slip", "thermal", "Slipper");
    Reg.WriteString("Slip", "oki", "Office");
    TSaleDocumentHooks::Print = [this](const platform::PreparedReport& p, const QString& printer, int copies,
                                       const QString& title) { Printed.push_back({p.Text(), printer, title, copies}); };
    TSaleDocumentHooks::Preview = [this](const platform::PreparedReport& p) { Previewed << p.Text(); };
  }
  void TearDown() override {
    TSaleDocumentHooks::Reset();
    // Assigned by hand because it belongs to another set of hooks than the one reset above. The
    // next test starts with the invoice browser's handler again.
    TReprintHooks::A4_Reprint = invoices::BrowserA4Reprint;
    EntryTest::TearDown();
  }
  // A sale rung up and closed: Bread and two Milk.
  int ClosedSale(bool credit = false) {
    // This leaves Sam signed in, so a test about another user has to sign that user in after
    // calling this helper.
    SignIn(kSam);
    // The counter goes up before use and twice per call: the first sale takes T1 and moves on to
    // T2, the second takes T3 and T4. No table name is used twice within a test.
    Cash->New_T(true, "T" + QString::number(++fSales));
    Scan(1);
    Scan(2, 2);
    EXPECT_TRUE(Cash->addProduct(true, false));
    // Read after the sale is stored and before the second New_T below moves the till on to another
    // table.
    const int id = Cash->opentable_ID_Var;
    // The sale is closed directly in the database, without going through payment. These two
    // columns are the only difference between a normal sale and a credit note here.
    ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = ?, SALEISACREDIT = ? where OPENTABLEID = ?",
            {credit ? "credit" : "closed", credit, id});
    MainForm->CommitWork();
    // The till moves on to a fresh table, so a later reprint has to fetch the sale by its number
    // and cannot use what is still on the screen.
    Cash->New_T(true, "T" + QString::number(++fSales));
    return id;
  }
  // A count that was not set reads as 0, while a sale that is not in the table gives -1, so a
  // missing row cannot pass for "not printed yet".
  int PrintCount(int id) {
    QSqlQuery q = ExecSql(Sql(), "select coalesce(PRINTCOUNT, 0) from OPENTABLETEMP where OPENTABLEID = ?", {id});
    return q.next() ? q.value(0).toInt() : -1;
  }

  std::vector<RPrinted> Printed;
  QStringList Previewed;
  int fSales = 0;
};

// ---- invoice reprint by number ----

TEST_F(ReprintTest, ASlipCopyIsRebuiltFromTheStoredSaleWithACopyHeading) {
  const int id = ClosedSale();
  TPrintInvForm form;
  form.InvEdit->setText(QString::number(id));
  // For slips, true means preview and false means print. A4_Copy takes its first flag the other
  // way round.
  EXPECT_TRUE(form.Slip_Copy(true));
  ASSERT_EQ(Previewed.size(), 1);
  EXPECT_TRUE(Previewed[0].contains("COPY TAX INVOICE")) << Previewed[0].toStdString();
  EXPECT_TRUE(Previewed[0].contains("bread")) << Previewed[0].toStdString();  // the slip writes lines in lower case
  EXPECT_TRUE(Previewed[0].contains("milk"));
  // A preview leaves the counter alone; the real print below raises it to 1.
  EXPECT_EQ(PrintCount(id), 0);

  EXPECT_TRUE(form.Slip_Copy(false));
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_EQ(Printed[0].Printer, "Slipper");
  EXPECT_EQ(Printed[0].Title, "QueltoSlipReprint");
  EXPECT_TRUE(Printed[0].Text.contains("COPY TAX INVOICE"));
  EXPECT_EQ(PrintCount(id), 1);
}

TEST_F(ReprintTest, AnA4CopyIsPreviewedPrintedAndCountedAndACreditNoteSaysSo) {
  // Both sales exist before the first reprint, so the number typed in has to pick the right one.
  const int sale = ClosedSale();
  const int credit = ClosedSale(true);
  TPrintInvForm form;
  form.InvEdit->setText(QString::number(sale));
  // The first flag is false for a preview and true for a print, the reverse of Slip_Copy.
  form.A4_Copy(false, false, {});
  ASSERT_EQ(Previewed.size(), 1);
  EXPECT_TRUE(Previewed[0].contains("COPY TAX INVOICE")) << Previewed[0].toStdString();
  form.A4_Copy(true, false, {});
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_EQ(Printed[0].Printer, "Office");
  EXPECT_EQ(PrintCount(sale), 1);

  form.InvEdit->setText(QString::number(credit));
  form.A4_Copy(false, false, {});
  // The list still holds the first sale's preview, so the credit note is the second entry.
  ASSERT_EQ(Previewed.size(), 2);
  EXPECT_TRUE(Previewed[1].contains("COPY TAX CREDIT NOTE")) << Previewed[1].toStdString();
}

TEST_F(ReprintTest, UnknownNumbersAndAMissingRightAreRefused) {
  const int id = ClosedSale();
  // Has to follow ClosedSale, which signs in Sam, who does have the right.
  SignIn(kCasey);
  TPrintInvForm form;
  // "12x" is refused as a whole and is not read as invoice 12. The message repeats the text as it
  // was typed.
  for (const char* typed : {"99999", "12x"}) {
    form.InvEdit->setText(typed);
    Dialogs->ExpectMessage(QString("Invoice %1 does not exists").arg(typed));
    EXPECT_FALSE(form.Slip_Copy(true));
  }
  form.InvEdit->setText(" ");
  form.A4_Copy(false, false, {});  // nothing at all
  // Casey may not print a bill: refused, but the sale stays on the sales screen.
  form.InvEdit->setText(QString::number(id));
  // The user code prompt gets no answer, so nobody else's right can stand in for Casey's, and the
  // refusal follows.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("You are not allowed to print this order");
  EXPECT_FALSE(form.Slip_Copy(true));
  // ClosedSale had moved the till to another table, so finding the id here shows that the sale was
  // loaded before the right was checked.
  EXPECT_EQ(Cash->opentable_ID_Var, id);
  // Checked once at the end, this covers the unknown numbers, the blank field and the refusal
  // together.
  EXPECT_TRUE(Previewed.isEmpty());
  EXPECT_TRUE(Printed.empty());
}

TEST_F(ReprintTest, TheA4EmailSendsTheCopyDatedNowWithNothingDueAndANumberWithoutSaleSaysSo) {
  const int id = ClosedSale();
  std::vector<tender::RInvoiceMail> sent;
  // The hook writes to a local list, so it may only be called while this test body runs. TearDown
  // replaces it afterwards.
  TSaleDocumentHooks::SendInv_Email = [&](const tender::RInvoiceMail& m) { sent.push_back(m); };
  TPrintInvForm form;
  form.InvEdit->setText("abc");
  // Expected dialogs are announced before the click because they are answered while the click
  // handler is still running. Text that is not a number stops here, before the send dialog opens.
  Dialogs->ExpectMessage("Please enter invoice number");
  form.Button2Click();

  form.InvEdit->setText(QString::number(id));
  // The lambda plays the user. It presses the dialog's own send button and returns the result that
  // button set, so the address check is part of the test.
  Dialogs->ExpectModal("TfrmSendInvoice", [](platform::Form& f) {
    auto& send = static_cast<TfrmSendInvoice&>(f);
    EXPECT_TRUE(send.edtEmail->text().isEmpty());  // no client on the sale
    send.edtEmail->setText("shop@example.com");
    send.mEmailNote->setPlainText("Thanks");
    send.AdvGlowButton2Click();
    return send.ModalResult();
  });
  form.Button2Click();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].Address, "shop@example.com");
  // With no client on the sale a fixed name is used. The spelling differs from the "Your Invoice"
  // that Print_Invoice puts in its mails.
  EXPECT_EQ(sent[0].ClientName, "Your invoice");
  EXPECT_EQ(sent[0].InvoiceId, QString::number(id));
  // The sale comes to 18.99 + 2 x 12.50 = 43.99, but a copy reports nothing due. An invoice mailed
  // from the sales screen carries its full total instead.
  EXPECT_TRUE(sent[0].AmountDue.IsZero());
  EXPECT_TRUE(QFile::exists(sent[0].File));
  EXPECT_TRUE(sent[0].File.endsWith(QString("temp/Inv_%1_Corner Shop.pdf").arg(id)));

  // A number no sale has: told twice, and nothing goes out.
  form.InvEdit->setText("99999");
  // 99999 is a valid number, so unlike "abc" it gets as far as the send dialog. The three dialogs
  // are listed in the order in which they appear.
  Dialogs->ExpectMessage("Invoice 99999 does not exists");
  Dialogs->ExpectModal("TfrmSendInvoice", [](platform::Form&) { return platform::mrOk; });
  Dialogs->ExpectMessage("Invoice 99999 could not be sent");
  form.Button2Click();
  // Still only the mail from the first part, even though the dialog was confirmed with OK.
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ReprintTest, TheSendDialogChecksTheAddressAndTheCellNumber) {
  // Each row holds an e-mail address, a cell number and the refusal expected for them. The refused
  // ones have a space in the address, no @ sign, or a letter among the digits.
  const struct {
    const char* email;
    const char* sms;
    const char* refusal;
  } cases[] = {{"", "", ""},
               {"ann@example.com", "", ""},
               {"ann @example.com", "", "Email address does not seem valid."},
               {"ann.example.com", "", "Email address does not seem valid."},
               {"", "0821234567", ""},
               {"", "08212x4567", "Cell number does not seem valid."}};
  for (const auto& c : cases)
    EXPECT_EQ(SendInvoiceRefusal(c.email, c.sms), QString(c.refusal)) << c.email << " " << c.sms;
  TfrmSendInvoice form;
  form.show();
  form.close();  // the close box
  // The caller goes on to send when the result is OK, so the close box must not leave that value
  // behind.
  EXPECT_NE(form.ModalResult(), platform::mrOk);
  form.edtEmail->setText("bad address");
  Dialogs->ExpectMessage("Email address does not seem valid.");
  form.AdvGlowButton2Click();
  EXPECT_NE(form.ModalResult(), platform::mrOk);
  // The same form can be used again after a refusal, and an empty address field does not stop it.
  form.edtEmail->clear();
  form.AdvGlowButton2Click();
  EXPECT_EQ(form.ModalResult(), platform::mrOk);
}

// ---- slip reprint from the stored slips ----

TEST(SlipReprintChoice, EntriesKeepTheirOwnEndingsAndCountBackAroundTheRing) {
  // Entries count from 0, so the number in the text is the entry plus one: entry 9 reads "10th
  // last" and entry 49 "50th last". Entry 0 has a wording without a number.
  const std::pair<int, const char*> texts[] = {{0, "Last slip"},  {1, "2nd last"},  {2, "3rd last"},  {3, "4th last"},
                                               {9, "10th last"},  {10, "11nd last"}, {11, "12nd last"}, {12, "13rd last"},
                                               {13, "14th last"}, {20, "21nd last"}, {42, "43rd last"}, {49, "50th last"}};
  for (auto [entry, text] : texts) EXPECT_EQ(slipreprint::EntryText(entry), text) << entry;
  // The counter holds the number the next slip will get, and slips are numbered 1 to 50 in a ring.
  // The slip is counter - 1 - entry, plus 50 when that falls below 1: 12 with entry 10 gives 1,
  // while 12 with entry 11 gives 0 and so 50.
  const struct {
    int counter, entry, slip;
  } numbers[] = {{1, 0, 50}, {51, 49, 1}, {12, 10, 1}, {12, 11, 50}, {30, 0, 29}};
  for (const auto& n : numbers) EXPECT_EQ(slipreprint::SlipNumberOf(n.counter, n.entry), n.slip) << n.counter;
}

// Adds slip files on disk to the printers and hooks of the invoice tests. Which slip the form
// shows depends on MainForm->SlipNumber, so each test sets it before opening the form.
class SlipReprintTest : public ReprintTest {
protected:
  // Writes a stored slip through the tender's own writer as number n.
  void StoreSlip(int n, const QString& company, int itemLines = 2) {
    tender::RStoredSlip s;
    // The company is the first line shown, so the tests use it as a marker that tells which file
    // was read.
    s.Blocks[0] = {company, "www.shop.example", "Tel 011", "Main Road", "Town", "18/12/2026 09:00"};
    s.Blocks[1] = {"CASH SALE"};
    // Blocks 2, 3 and 4 are the name, quantity and amount columns of the same lines. They are
    // joined by position and have to grow together.
    for (int i = 0; i < itemLines; ++i) {
      s.Blocks[2] << QString("Item %1").arg(i);
      s.Blocks[3] << "1";
      s.Blocks[4] << "10.00";
    }
    s.Blocks[5] = {"TOTAL", "CHANGE"};
    s.Blocks[6] = {"R20.00", "R0.00"};
    s.Blocks[7] = {"VAT 15%"};
    int number = n;
    tender::SaveSlipFile(MainForm->theApplocation, number, s);
  }
  // Copies the list as it stands now. It has to be called again after the selection changes.
  QStringList Shown(TReprintForm& form) {
    QStringList lines;
    for (int i = 0; i < form.ListBox1->count(); ++i) lines << form.ListBox1->item(i)->text();
    return lines;
  }
};

TEST_F(SlipReprintTest, TheEleventhLastSlipIsShownAndReprintedWithoutOpeningTheDrawer) {
  for (int n = 1; n <= 50; ++n) StoreSlip(n, QString("Slip number %1").arg(n));
  // The next slip would be 12, so the last one written is 11, and entry 10 is 12 - 1 - 10 = slip
  // 1.
  MainForm->SlipNumber = 12;
  // With the new slip switched off the print comes from the stored text.
  // NewSlipModePrintsTheStoredPagesElseTheSlipShown covers the other way.
  Reg.WriteBool("CReg", "NewSlip", false);
  Reg.WriteBool("Slip", "Open_C", true);
  TReprintForm form;
  form.show();
  EXPECT_EQ(Shown(form).value(0), "Slip number 11");  // "Last slip"
  // Changing the selection has to refill the list by itself; no button is pressed in between.
  form.ComboBox2->setCurrentIndex(10);
  EXPECT_EQ(form.ComboBox2->currentText(), "11nd last");
  const QStringList lines = Shown(form);
  EXPECT_EQ(lines.value(0), "Slip number 1");
  // Looking up a string in a string list compares whole entries, so the exact spacing between the
  // columns is part of the check.
  EXPECT_TRUE(lines.contains("QTY ITEM" + QString(42, ' ') + "TOTAL"));
  EXPECT_TRUE(lines.contains("1" + QString(5, ' ') + "Item 0" + QString(22, ' ') + "10.00"));
  EXPECT_TRUE(lines.contains("TOTAL" + QString(14, ' ') + "R20.00"));
  // Starts as true, so the check below holds only if the hook ran and read the setting as off.
  bool drawerDuringPrint = true;
  // Takes the place of the fixture's hook in order to read the setting in the middle of the print,
  // and therefore has to record the job itself.
  TSaleDocumentHooks::Print = [&](const platform::PreparedReport& p, const QString& printer, int copies,
                                  const QString& title) {
    drawerDuringPrint = Reg.ReadBool("Slip", "Open_C", false);
    Printed.push_back({p.Text(), printer, title, copies});
  };
  form.Button1Click();
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_TRUE(Printed[0].Text.contains("Slip number 1"));
  EXPECT_TRUE(Printed[0].Text.contains("Item 1"));
  EXPECT_EQ(Printed[0].Printer, "Slipper");
  EXPECT_EQ(Printed[0].Title, "QueltoSlipReprint");
  EXPECT_FALSE(drawerDuringPrint);
  // The user's setting is back after the print. The default passed here is false, so a key that
  // was removed would fail as well.
  EXPECT_TRUE(Reg.ReadBool("Slip", "Open_C", false));
}

TEST_F(SlipReprintTest, ArrowsStopAtTheEndsAndBrokenSlipsAreNotAvailable) {
  StoreSlip(1, "");         // empty first line
  StoreSlip(2, "Long", 101);  // one line too many
  // One hundred item lines are still accepted, which puts the limit between this slip and the one
  // before.
  StoreSlip(3, "Full", 100);
  // Entry 0 is slip 3, entry 1 slip 2 and entry 2 slip 1, so stepping back meets the two bad slips
  // one after the other.
  MainForm->SlipNumber = 4;
  TReprintForm form;
  form.show();
  EXPECT_EQ(Shown(form).value(0), "Full");
  // This arrow goes towards the newest slip. At entry 0 it stays where it is and does not wrap to
  // the oldest.
  form.AdvGlowButton21Click();
  EXPECT_EQ(form.ComboBox2->currentIndex(), 0);
  form.AdvGlowButton22Click();
  EXPECT_EQ(Shown(form), QStringList{"Slip is not available"});
  form.AdvGlowButton22Click();
  EXPECT_EQ(Shown(form), QStringList{"Slip is not available"});
  Dialogs->ExpectMessage("There is no information to print!", platform::mrNo);
  form.Button1Click();
  // Starting from entry 2, sixty steps would run far past the end, and the selection stops at 49.
  // That entry is 4 - 1 - 49 = -46, plus 50 = slip 4, which has no file.
  for (int i = 0; i < 60; ++i) form.AdvGlowButton22Click();
  EXPECT_EQ(form.ComboBox2->currentIndex(), 49);
  EXPECT_EQ(Shown(form), QStringList{"Slip is not available"});  // never written
  EXPECT_TRUE(Printed.empty());
}

// The stored pages of the new slip when they are there, else the slip as it is shown.
TEST_F(SlipReprintTest, NewSlipModePrintsTheStoredPagesElseTheSlipShown) {
  StoreSlip(1, "Stored text");
  StoreSlip(2, "Only text");
  platform::Report r;
  r.printerName = "Slipper";
  // The stored page says something else than the slip's text, so the printed words show which of
  // the two was used.
  r.AddBand("Title", platform::ReportBandType::ReportTitle, 10).AddMemo("M", 0, 0, 60, 5, "Prepared copy");
  // The slip number is part of the file name. Only slip 1 gets stored pages; slip 2 has just its
  // text.
  r.Prepare().SaveToFile(QDir(tender::SlipFolder(MainForm->theApplocation)).filePath("Slip_fr1.fp3"));
  MainForm->SlipNumber = 2;
  TReprintForm form;
  form.show();
  form.Button1Click();
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_EQ(Printed[0].Text, "Prepared copy");
  EXPECT_EQ(Printed[0].Printer, "Slipper");

  // The last slip is now number 2. A second form is opened so that it starts from the changed
  // counter.
  MainForm->SlipNumber = 3;
  TReprintForm second;
  second.show();
  EXPECT_EQ(second.ListBox1->item(0)->text(), "Only text");
  second.Button1Click();
  ASSERT_EQ(Printed.size(), 2u);
  EXPECT_TRUE(Printed[1].Text.contains("Only text")) << Printed[1].Text.toStdString();
  EXPECT_EQ(Printed[1].Title, "QueltoSlipReprint");
}

TEST_F(SlipReprintTest, TheDialogsFitTheTillDisplay) {
  for (int n = 1; n <= 3; ++n) StoreSlip(n, "Corner Shop");
  MainForm->SlipNumber = 4;
  TReprintForm slips;
  slips.show();
  TPrintInvForm invoice;
  invoice.show();
  TfrmSendInvoice send;
  send.show();
  // Lets pending layout work finish, so that the sizes measured below are the final ones.
  QApplication::processEvents();
  // The element type is written out because pointers to three different form classes give a plain
  // braced list no common type.
  for (platform::Form* f : std::initializer_list<platform::Form*>{&slips, &invoice, &send}) {
    EXPECT_TRUE(testsupport::Fits(*f)) << f->objectName().toStdString();
  }
  testsupport::Screenshot(slips, "SlipReprint");
  testsupport::Screenshot(invoice, "InvoiceReprint");
  testsupport::Screenshot(send, "SendInvoice");
}

}  // namespace
