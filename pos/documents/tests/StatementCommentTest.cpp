// "Print options" through scripted dialogs: the first opening's defaults, a footer typed and saved after its
// question and printed by the next A4 copy, a kind switched before saving, Cancel and OK with their
// questions and settings, an empty memo, the encodings a footer file keeps, a file that cannot be
// written, the logo's errors, and the dialog on every till display.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "platform/Report.h"
#include "pos/documents/DocumentFooters.h"
#include "pos/documents/InvoiceA4U.h"
#include "pos/documents/StatementCommentU.h"
#include "pos/invoices/A4ReprintDocument.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// Gives each test the program folder Home from its base, the settings in Reg and the scripted
// dialogs. A dialog has to be expected before the click or opening that raises it, because it is
// answered while that call is still running.
class StatementCommentTest : public testsupport::ProgramFolderTest {
protected:
  // The dialog shown, as its openers show it.
  std::unique_ptr<TStatementComF> Open() {
    auto form = std::make_unique<TStatementComF>();
    form->show();
    return form;
  }
  // The fallback "(none)" tells a setting that was never written from one written empty: after OK
  // without a logo, LogoLoc reads "", while after Cancel it reads "(none)".
  QString Setting(const char* name) { return Reg.ReadString("Statement", name, "(none)"); }

  // Used on both sides of the dialog: tests seed it before Open, which reads the starting kind and
  // logo from it, and read it again after a button.
  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(StatementCommentTest, TheFirstOpeningShowsTheDefaults) {
  auto form = Open();
  EXPECT_EQ(form->CommentIndex(), footers::fkStatement);
  EXPECT_EQ(form->CommentItems[form->CommentIndex()]->text(), "for Statement");
  EXPECT_EQ(form->CommentLabel->text(), "Enter comment for Statement");
  EXPECT_TRUE(form->CommentMemo->toPlainText().isEmpty());
  EXPECT_TRUE(form->PostalRadio->isChecked());
  EXPECT_TRUE(form->TelBox->isChecked());
  EXPECT_TRUE(form->FaxBox->isChecked());
  EXPECT_FALSE(form->CellBox->isChecked());
  EXPECT_FALSE(form->LogoBox->isChecked());
  EXPECT_TRUE(form->SalesRepBox->isChecked());
  EXPECT_TRUE(form->TenderAmountBox->isChecked());
  EXPECT_EQ(form->HEdit->text(), "113");
  EXPECT_EQ(form->WEdit->text(), "169");
  // Filling the memo while opening must leave ModFlag down, or closing an untouched dialog would
  // ask to save.
  EXPECT_FALSE(form->ModFlag);
  EXPECT_EQ(form->windowTitle(), "Print options");
  EXPECT_EQ(Setting("Tel"), "(none)") << "opening writes nothing";
}

TEST_F(StatementCommentTest, AnA4FooterSavedOnOkIsPrintedByTheNextCopy) {
  auto form = Open();
  form->CommentItems[footers::fkA4Invoice]->click();
  EXPECT_EQ(form->CommentLabel->text(), "Enter comment for A4 Invoice");
  form->CommentMemo->setPlainText("Goods remain ours until paid\nBank: 12-34");
  // Setting the text from code raises the flag just as typing does, and the raised flag is what
  // makes OK ask its question.
  EXPECT_TRUE(form->ModFlag);
  Dialogs->ExpectMessage("Save Bew A4 invoice comment?", platform::mrYes);
  form->BitBtn1->click();
  EXPECT_EQ(form->ModalResult(), platform::mrOk);
  // The memo's single line break becomes two CR LF pairs in the file, since the last line is ended
  // as well. Reading raw bytes keeps those endings visible to the comparison.
  EXPECT_EQ(Home.ReadBytes("files/InvA4Comment.Txt"), "Goods remain ours until paid\r\nBank: 12-34\r\n");
  // Memo stores the index of the chosen kind, 1 for the A4 invoice, and this is how the later
  // opening lands on the same button.
  EXPECT_EQ(Setting("Memo"), "1");
  EXPECT_EQ(Setting("Tel"), "1");
  EXPECT_EQ(Setting("Cell"), "0");

  invoices::RA4ReprintData sale;
  sale.Header.OpentableID = 55;
  sale.Header.Comment = "closed";
  invoices::RA4ReprintSettings settings;
  // The copy has to look in the folder the dialog saved to, otherwise it would find no footer to
  // print.
  settings.AppLocation = Home.Folder();
  TinvoiceA4 inv;
  invoices::A4ReprintDocument(sale, settings, {}, Reg, inv);
  const QStringList text = inv.Prepare().TextLines();
  const qsizetype footer = text.indexOf("Goods remain ours until paid");
  ASSERT_GE(footer, 0);
  EXPECT_EQ(text.value(footer + 1), "Bank: 12-34");
  // The next opening starts on that kind with its text.
  form = Open();
  EXPECT_EQ(form->CommentIndex(), footers::fkA4Invoice);
  // The file's closing CR LF does not return as an empty third line, so opening and saving again
  // would not make the footer grow.
  EXPECT_EQ(form->CommentMemo->toPlainText(), "Goods remain ours until paid\nBank: 12-34");
}

TEST_F(StatementCommentTest, ChoosingAnotherKindDropsTheTypedTextAndShowsThatKindsFile) {
  Home.WriteFile("files/InvA4Comment.Txt", "A4 terms\r\n");
  Home.WriteFile("files/QuoteComment.Txt", "Quote terms\r\n");
  // Seeds the stored kind so that the dialog opens on the A4 footer instead of the statement one.
  Reg.WriteInteger("Statement", "Memo", footers::fkA4Invoice);
  auto form = Open();
  EXPECT_EQ(form->CommentMemo->toPlainText(), "A4 terms");
  // Leaves an unsaved edit behind. The switch that follows drops it without a question, which the
  // empty list of shown dialogs confirms at the end.
  form->CommentMemo->setPlainText("typed, never saved");
  form->CommentItems[footers::fkQuote]->click();
  EXPECT_EQ(form->CommentMemo->toPlainText(), "Quote terms");
  EXPECT_FALSE(form->ModFlag);
  // Idg has to follow the clicked button, as the memo now holds another kind's text.
  EXPECT_EQ(form->Idg, footers::fkQuote);
  form->CommentItems[footers::fkA4Invoice]->click();
  EXPECT_EQ(form->CommentMemo->toPlainText(), "A4 terms");
  // A kind without a file: an empty memo that is not counted as an edit.
  form->CommentItems[footers::fkPayslip]->click();
  EXPECT_TRUE(form->CommentMemo->toPlainText().isEmpty());
  EXPECT_FALSE(form->ModFlag);
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
  EXPECT_EQ(Home.ReadFile("files/InvA4Comment.Txt"), "A4 terms\r\n");
}

TEST_F(StatementCommentTest, CancelAsksForTheFooterAndWritesNoSetting) {
  // No comes first on purpose: the file saved by the Yes round stays in the folder, so the reverse
  // order would make the No round find a file it did not write.
  for (const int answer : {platform::mrNo, platform::mrYes}) {
    SCOPED_TRACE(answer);
    auto form = Open();
    form->TelBox->setChecked(false);
    form->WEdit->setText("300");
    form->CommentMemo->setPlainText("Statement footer");
    Dialogs->ExpectMessage("Save New statement comment?", answer);
    form->BitBtn2->click();
    EXPECT_EQ(form->ModalResult(), platform::mrCancel);
    EXPECT_EQ(QFile::exists(Home.Path("files/StateComment.Txt")), answer == platform::mrYes);
    // Tel and PicWidth were changed in the dialog and the others were not. None may be stored,
    // even in the round where the footer itself is saved.
    for (const char* name : {"Tel", "PicWidth", "Memo", "MyAdd", "LogoLoc"}) EXPECT_EQ(Setting(name), "(none)") << name;
  }
  // Without an edit Cancel asks nothing.
  auto form = Open();
  form->BitBtn2->click();
  // The two dialogs are the questions of the two rounds above. This third opening loads the saved
  // footer, which is no edit, so the count stays at 2.
  EXPECT_EQ(Dialogs->ShownDialogs().size(), 2u);
}

TEST_F(StatementCommentTest, AClearedMemoHasNothingToSaveAndTheFileStays) {
  Home.WriteFile("files/StateComment.Txt", "Keep me\r\n");
  auto form = Open();
  EXPECT_EQ(form->CommentMemo->toPlainText(), "Keep me");
  // The question is the memo label's caption set between "Clear" and a question mark, so it names
  // the kind being cleared.
  Dialogs->ExpectMessage("Clear Enter comment for Statement?", platform::mrNo);
  form->Button1->click();
  EXPECT_EQ(form->CommentMemo->toPlainText(), "Keep me");
  Dialogs->ExpectMessage("Clear Enter comment for Statement?", platform::mrYes);
  form->Button1->click();
  EXPECT_TRUE(form->CommentMemo->toPlainText().isEmpty());
  // Clearing counts as an edit, which is why both buttons below reach the save and report that
  // there is nothing to store.
  EXPECT_TRUE(form->ModFlag);
  Dialogs->ExpectMessage("Nothing to save!");
  form->BitBtn4->click();
  // OK runs the save once more, then stores the settings; an empty width is 100.
  form->WEdit->clear();
  Dialogs->ExpectMessage("Nothing to save!");
  form->BitBtn1->click();
  EXPECT_EQ(Home.ReadFile("files/StateComment.Txt"), "Keep me\r\n");
  EXPECT_EQ(form->WEdit->text(), "100");
  EXPECT_EQ(Setting("PicWidth"), "100");
  EXPECT_EQ(Setting("PicHeight"), "113");
  EXPECT_EQ(Setting("Memo"), "3");
  EXPECT_EQ(Setting("ShowLogo"), "0");
  // Empty rather than "(none)": OK writes the logo's path even when no picture was chosen.
  EXPECT_EQ(Setting("LogoLoc"), "");
  EXPECT_EQ(form->ModalResult(), platform::mrOk);
}

TEST_F(StatementCommentTest, ASizeThatIsNoWholeNumberIsRefusedBeforeAnySettingIsWritten) {
  auto form = Open();
  // An unticked box would be stored as 0 if the settings were written before the sizes were
  // checked, so this change shows whether the order holds.
  form->TelBox->setChecked(false);
  form->WEdit->setText("12a");
  Dialogs->ExpectMessage("'12a' is not a valid integer value");
  form->BitBtn1->click();
  EXPECT_EQ(form->ModalResult(), platform::mrNone) << "the dialog stays open to be corrected";
  // PicHeight is in the list although its own text, 113, is valid: one bad size holds back every
  // setting named here.
  for (const char* name : {"MyAdd", "Tel", "PicHeight", "PicWidth", "Memo"}) EXPECT_EQ(Setting(name), "(none)") << name;
  form->WEdit->setText("150");
  // No question is expected this time because the memo was never edited, so OK goes straight to
  // storing the settings.
  form->BitBtn1->click();
  EXPECT_EQ(Setting("Tel"), "0");
  EXPECT_EQ(Setting("PicWidth"), "150");
}

TEST_F(StatementCommentTest, AFooterFileKeepsItsEncoding) {
  // The lengths are given because the bytes contain zeros, at which a plain C string would end.
  // Five characters, the three letters with CR and LF, take two bytes each, hence 10 after the
  // two-byte mark.
  const QByteArray utf16 = QByteArray("\xFF\xFE", 2) + QByteArray("O\0l\0d\0\r\0\n\0", 10);
  // Each row takes a file from its old bytes to the bytes expected after a save. Without a mark
  // the text is written as Windows-1252, so the euro sign in "Café 5€" becomes the single byte 80.
  // A mark already there is kept along with its encoding: é is C3 A9 behind the UTF-8 mark and E9
  // 00 behind FF FE.
  const struct {
    const char* name;
    // No value means that no file exists before the dialog opens, which differs from an empty
    // file.
    std::optional<QByteArray> before;
    const char* shown;  // what the memo shows of it
    QString typed;
    // Some literals are split after a hex escape because a following C or d would be read as one
    // more hex digit.
    QByteArray after;
  } cases[] = {
      {"a new file", std::nullopt, "", QString::fromUtf8("Café 5€"), "Caf\xE9 5\x80\r\n"},
      {"Windows-1252", QByteArray("Old \xE9\r\n"), "Old é", QString::fromUtf8("Café"), "Caf\xE9\r\n"},
      {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBFOld\r\n"), "Old", QString::fromUtf8("Café"),
       "\xEF\xBB\xBF" "Caf\xC3\xA9\r\n"},
      {"UTF-16 with its mark", utf16, "Old", QString::fromUtf8("Café"),
       QByteArray("\xFF\xFE", 2) + QByteArray("C\0a\0f\0\xE9\0\r\0\n\0", 12)},
      // Text Windows-1252 has no place for is kept whole, as UTF-8 with a mark.
      {"beyond Windows-1252", std::nullopt, "", QString::fromUtf8("Łódź"), "\xEF\xBB\xBF" "\xC5\x81\xC3\xB3" "d\xC5\xBA\r\n"},
  };
  Reg.WriteInteger("Statement", "Memo", footers::fkInvoice);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous row's result. The last row follows the UTF-16 one and would
    // otherwise inherit that file's mark and encoding.
    QFile::remove(Home.Path("files/InvComment.Txt"));
    if (c.before) Home.WriteBytes("files/InvComment.Txt", *c.before);
    auto form = Open();
    EXPECT_EQ(form->CommentMemo->toPlainText(), QString::fromUtf8(c.shown));
    form->CommentMemo->setPlainText(c.typed);
    Dialogs->ExpectMessage("Save Bew invoice comment?", platform::mrYes);
    form->BitBtn4->click();
    EXPECT_EQ(Home.ReadBytes("files/InvComment.Txt"), c.after);
    // FooterText drops the mark and the closing line break, so its result equals the typed text in
    // every encoding.
    EXPECT_EQ(footers::FooterText(Home.Path("files/InvComment.Txt")), c.typed) << "read back as written";
  }
}

TEST_F(StatementCommentTest, AFileThatCannotBeWrittenKeepsTheMemoAndTheDialog) {
  QDir().mkpath(Home.Path("files/StateComment.Txt"));  // a folder where the file should go
  // Queued before Open because the failed read is reported during the opening itself.
  Dialogs->ExpectMessage("StateComment.Txt is a folder");
  auto form = Open();
  EXPECT_TRUE(form->CommentMemo->toPlainText().isEmpty());
  form->CommentMemo->setPlainText("Statement footer");
  // Two dialogs in one click, in this order: the question, then the failure of the save that Yes
  // started.
  Dialogs->ExpectMessage("Save New statement comment?", platform::mrYes).ExpectMessage("could not be saved");
  form->BitBtn1->click();
  EXPECT_EQ(form->ModalResult(), platform::mrNone);
  EXPECT_EQ(form->CommentMemo->toPlainText(), "Statement footer");
  // The flag stays up after a failed save, so the text still counts as unsaved and a further
  // attempt would try again.
  EXPECT_TRUE(form->ModFlag);
  EXPECT_EQ(Setting("Memo"), "(none)") << "no setting written";
}

TEST_F(StatementCommentTest, LogoPicturesThatCannotBeLoadedAreSaidAndTheirFileIsStillStored) {
  const QString bad = Home.Path("files/logo.png");
  Home.WriteFile("files/logo.png", "not a picture");
  Reg.WriteString("Statement", "LogoLoc", bad);
  // The stored path is loaded while the dialog opens, so its failure must be expected beforehand.
  Dialogs->ExpectMessage("Logo could not be loaded");
  auto form = Open();
  // The path survives the failed load; OK would otherwise replace the stored logo with an empty
  // one.
  EXPECT_EQ(form->PicDlgFileName, bad);
  QImage image(60, 40, QImage::Format_RGB32);
  image.fill(Qt::darkBlue);
  const QString good = Home.Path("files/shop.png");
  // A real picture is written so that the decoder has something to accept. The steps after it
  // depend on the file, hence the assertion.
  ASSERT_TRUE(image.save(good));
  Dialogs->ExpectOpenFile(good);
  form->Button2->click();
  EXPECT_FALSE(form->LogoImage->pixmap().isNull());
  const QString other = Home.Path("files/other.png");
  Home.WriteFile("files/other.png", "still not a picture");
  Dialogs->ExpectOpenFile(other).ExpectMessage("Unable to load the image. Please ensure it is in the correct format.");
  form->Button2->click();
  form->LogoBox->setChecked(true);
  form->HEdit->setText("80");
  form->PhysicalRadio->setChecked(true);
  form->BitBtn1->click();
  // The file chosen last is stored although it could not be shown, not the good picture picked
  // before it.
  EXPECT_EQ(Setting("LogoLoc"), other);
  EXPECT_EQ(Setting("ShowLogo"), "1");
  EXPECT_EQ(Setting("PicHeight"), "80");
  EXPECT_EQ(Setting("MyAdd"), "1");
}

TEST_F(StatementCommentTest, TheDialogFitsEveryTillDisplay) {
  // Written before the form exists so that the layout is checked with two lines of footer in the
  // memo.
  Home.WriteFile("files/StateComment.Txt", "Thank you for your business.\r\nPayment within 30 days.\r\n");
  TStatementComF form;
  testsupport::ShowOnEveryDisplay(form, form.size(), "print-options");
}

}  // namespace
