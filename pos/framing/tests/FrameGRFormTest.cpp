// The framing goods-received note and quotation on a real store: lines and amounts, the save and the load
// of a note, the save prompt, the quotation's own form, the A4 print-out read back from its PDF, and the
// frame construction screen opening both.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

#include "platform/Report.h"
#include "pos/core/DBLookupBox.h"
#include "pos/framing/FGoosU.h"
#include "pos/framing/tests/FrameJobFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::mrCancel;
using platform::mrNo;
using platform::mrYes;

// A cell without an item reads as empty text, so a wrong row or column fails the comparison
// instead of dereferencing null.
QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

// Opens the form with its print output diverted into two vectors, so a test can look at the report
// instead of a printer or a preview window. googletest builds a new fixture for each test, so both
// vectors start empty.
class FrameGRFormTest : public framingtest::FrameJobTest {
protected:
  std::unique_ptr<TFrameGRForm> Open(bool quote = false) {
    auto f = std::make_unique<TFrameGRForm>();
    // Set before show(), so the form is already a quotation when it first appears; the quotation
    // test checks the hidden controls straight after Open.
    f->QuoteFlag = quote;
    f->show();
    // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->ReportOutput = [this](const platform::PreparedReport& r, bool print) {
      Printed.push_back(r);
      PrintedToPrinter.push_back(print);
    };
    return f;
  }
  // Goes through the edit fields and the form's own AddLine, so the form's input checks apply. The
  // caller must announce the message if the input is to be refused.
  static void AddLine(TFrameGRForm& f, const QString& description, const QString& amount) {
    f.DescEdit->setText(description);
    f.AmountEdit->setText(amount);
    f.AddLine();
  }
  // A note with client, staff (the signed-in user) and both locations.
  void Fill(TFrameGRForm& f) {
    f.NameBox->SetKeyValue(1);
    // Called by hand after the key is set from code, to run what the form does when a user picks a
    // client.
    f.NameBox->OnClick();
    f.ReceiveBox->setCurrentText("WORKSHOP");
    f.ToBox->setCurrentText("MALL SHOP");
  }
  std::vector<platform::PreparedReport> Printed;
  // Parallel to Printed: entry i tells whether report i was meant for the printer. Print(false)
  // records true and Print(true), the preview, records false.
  std::vector<bool> PrintedToPrinter;
};

TEST_F(FrameGRFormTest, LinesAmountsAndTheirTotal) {
  auto f = Open();
  EXPECT_EQ(f->GRNEdit->text(), "NEW");
  EXPECT_EQ(f->StaffBox->KeyInt(0), editortest::kClerk) << "the signed-in user";
  const struct {
    const char* description;
    const char* amount;
    const char* message;  // empty: added
  } cases[] = {
      {"", "5", "Please enter description"},
      {"frame", "abc", "Amount is not a currency value"},
      {"oil painting", "1234.50", ""},
      {"print", "", ""},
      {"watercolour", " 10 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description);
    testsupport::ScopedDialogs d;
    // Only the refused inputs announce a message. An empty amount is accepted, while an empty
    // description or the text "abc" is not.
    if (*c.message) d->ExpectMessage(c.message);
    AddLine(*f, c.description, c.amount);
  }
  ASSERT_EQ(f->GGrid->rowCount(), 5) << "header, three lines, the empty row";
  EXPECT_EQ(Cell(f->GGrid, 1, 0), "OIL PAINTING");
  // The grid keeps the amount as typed, without its surrounding blanks. The total is formatted:
  // 1234.50 + nothing + 10 gives "1,244.50".
  EXPECT_EQ(Cell(f->GGrid, 3, 1), "10");
  EXPECT_EQ(f->TotalEdit->text(), "1,244.50");
  EXPECT_TRUE(f->HasChanges());
  // Row 3 is the watercolour line. Once it is deleted the selection rests on the empty last row,
  // so the second DeleteLine has nothing to remove and says so.
  f->GGrid->setCurrentCell(3, 0);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Delete selected entry => \"WATERCOLOUR\"?", mrYes);
    f->DeleteLine();
    d->ExpectMessage("The row you selected is empty!");
    f->DeleteLine();
  }
  EXPECT_EQ(f->TotalEdit->text(), "1,234.50");
}

TEST_F(FrameGRFormTest, ANoteIsSavedWholeOpensAgainAndSavesItsAmountsExactly) {
  auto f = Open();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Please select client");
    EXPECT_FALSE(f->SaveNote());
  }
  Fill(*f);
  // The client is now filled in, so the save gets past that check and stops at the empty location.
  f->ToBox->setCurrentText("");
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Please indicate send to location");
    EXPECT_FALSE(f->SaveNote());
  }
  f->ToBox->setCurrentText("MALL SHOP");
  AddLine(*f, "oil painting", "1234.50");
  AddLine(*f, "print", "");
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Save 'NEW' Goods receive note?", mrYes);
    EXPECT_TRUE(f->SaveNote());
  }
  const int note = f->NoteNumber();
  ASSERT_GT(note, 0);
  EXPECT_EQ(f->GRNEdit->text(), QString::number(note));
  // Reads the stored lines of a note as "description|amount". The cast to numeric(15,2) and then
  // to text compares exact cents instead of floating-point values.
  const auto lines = [this](int n) {
    QStringList out;
    QSqlQuery q = ExecSql(Sql(), "select DESCRIPTION, cast(cast(AMOUNT as numeric(15,2)) as varchar(20)) from FGRNDESC where GRNOTEID = ? "
                                 "order by GRNDESC", {n});
    while (q.next()) out << q.value(0).toString() + "|" + q.value(1).toString();
    return out;
  };
  // The amount left empty is stored as zero.
  EXPECT_EQ(lines(note), (QStringList{"OIL PAINTING|1234.50", "PRINT|0.00"}));
  EXPECT_EQ(Scalar("select RECEIVED || '/' || SENDTO || '/' || CLIENTID || '/' || USERID from FGRNOTE").toString(),
            "WORKSHOP/MALL SHOP/1/10");

  // A second form loads the note from the store, so nothing checked here can be left over from the
  // form that saved it. Loaded amounts appear formatted, with an empty one now "0.00", and loading
  // does not count as a change.
  auto g = Open();
  g->Read_GRNote(note);
  EXPECT_EQ(g->GRNEdit->text(), QString::number(note));
  EXPECT_EQ(Cell(g->GGrid, 1, 1), "1,234.50");
  EXPECT_EQ(Cell(g->GGrid, 2, 1), "0.00");
  EXPECT_EQ(g->TotalEdit->text(), "1,234.50");
  EXPECT_EQ(g->ReceiveBox->currentText(), "WORKSHOP");
  EXPECT_FALSE(g->HasChanges());
  AddLine(*g, "sketch", "5");
  // Choosing another staff member adds a second question to the save, after the one about editing
  // the note.
  g->StaffBox->SetKeyValue(editortest::kNobody);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("'EDIT' Goods receive note " + QString::number(note) + " now?", mrYes);
    d->ExpectMessage("Change \"Received By\" to F L", mrYes);
    EXPECT_TRUE(g->SaveNote());
  }
  EXPECT_EQ(Scalar("select USERID from FGRNOTE").toInt(), editortest::kNobody);
  // The loaded cell reads "1,234.50", so this save has to turn the thousands separator back into
  // 1234.50. The row count below shows that the note was edited in place and not added again.
  EXPECT_EQ(lines(note), (QStringList{"OIL PAINTING|1234.50", "PRINT|0.00", "SKETCH|5.00"})) << "read back exactly";
  EXPECT_EQ(Scalar("select count(*) from FGRNOTE").toInt(), 1);
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Clear List?", mrYes);
    g->ClearAll();
    d->ExpectMessage("'EDIT' Goods receive note ", mrYes);
    // A note without lines can be saved, and saving it removes the stored lines.
    EXPECT_TRUE(g->SaveNote());
  }
  EXPECT_TRUE(lines(note).isEmpty()) << "no lines left";

  // A failure while the lines are written leaves the note as it was.
  AddLine(*g, "new line", "1");
  Exec("create exception E_INJECTED 'injected failure'");
  // The exception has to be committed before the trigger that names it is created. The trigger
  // then makes every insert into FGRNDESC fail, which hits the save at its lines.
  Commit();
  Exec("create trigger T_INJECTED for FGRNDESC before insert as begin exception E_INJECTED; end");
  Commit();
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("'EDIT' Goods receive note ", mrYes);
    d->ExpectMessage("The goods received note was not saved. Please try again.");
    EXPECT_FALSE(g->SaveNote());
  }
  // The entry stays unsaved on the form under the same note number, so the user can try again. The
  // stored lines are still none, as the previous save left them.
  EXPECT_TRUE(g->HasChanges());
  EXPECT_EQ(g->NoteNumber(), note);
  EXPECT_TRUE(lines(note).isEmpty());
}

TEST_F(FrameGRFormTest, TheSavePromptAndCancelKeepTheNote) {
  auto f = Open();
  Fill(*f);
  AddLine(*f, "oil painting", "10");
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrCancel);
    // Cancel has to stop the close itself, so the form is still visible afterwards.
    f->close();
  }
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Cell(f->GGrid, 1, 0), "OIL PAINTING") << "Cancel keeps the note";
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrYes);
    // Yes to the first question only starts the save. No to its own confirmation means nothing was
    // stored, so New must not clear the form.
    d->ExpectMessage("Save 'NEW' Goods receive note?", mrNo);
    f->New1->trigger();
  }
  EXPECT_EQ(Cell(f->GGrid, 1, 0), "OIL PAINTING") << "a save that did not happen keeps it too";
  {
    testsupport::ScopedDialogs d;
    d->ExpectMessage("Do you want to Save the changes you made!", mrNo);
    f->New1->trigger();
  }
  // Two rows are the header and the empty row, so the oil painting line is gone.
  EXPECT_EQ(f->GGrid->rowCount(), 2) << "a new note";
  EXPECT_EQ(Scalar("select count(*) from FGRNOTE").toInt(), 0);
}

// Options > Print options opens the dialog where the note's footer is edited; a quotation has none.
TEST_F(FrameGRFormTest, PrintOptionsOpensTheFooterDialogForANoteOnly) {
  for (const bool quote : {false, true}) {
    SCOPED_TRACE(quote ? "quotation" : "note");
    auto f = Open(quote);
    testsupport::ScopedDialogs d;
    int shown = 0;
    // Announced for the note alone. The handler counts the opening and answers Cancel, and for the
    // quotation the count must stay 0.
    if (!quote) d->ExpectModal("TStatementComF", [&](platform::Form&) { ++shown; return int(mrCancel); });
    f->PrintOptions();
    EXPECT_EQ(shown, quote ? 0 : 1);
  }
}

TEST_F(FrameGRFormTest, TheNoteOnA4WithItsFooterAndTwoCopiesReadBackFromPdf) {
  // The store's two addresses: the letterhead prints both, each with its own telephone.
  Exec("update YOURINFO set COMPANY = 'FRAME WORKS', GRNPREFIX = 'GR', POSTALADDRESS = 'PO Box 7', "
       "TEL = '021 111', TEL2 = '021 222', FAX = '', FAX2 = '' where YOURKEY = 1");
  Commit();
  QTemporaryDir home;
  // The footer text is looked up below this folder, so the test supplies its own file in a
  // temporary directory.
  Form->theApplocation = home.path();
  QDir(home.path()).mkpath("files");
  {
    QFile footer(home.path() + "/files/GoodsReceiveComment.Txt");
    ASSERT_TRUE(footer.open(QIODevice::WriteOnly));
    footer.write("Goods left over 90 days are sold.\r\n");
  }
  auto f = Open();
  Fill(*f);
  AddLine(*f, "oil painting", "1234.50");
  AddLine(*f, "print", "");
  {
    testsupport::ScopedDialogs d;
    // Print on an unsaved note asks in this order: save the changes, confirm the new note, then
    // the number of copies. The save comes first because the page carries the note's number,
    // checked below as "GR No:".
    d->ExpectMessage("Do you want to Save the changes you made!", mrYes);
    d->ExpectMessage("Save 'NEW' Goods receive note?", mrYes);
    d->ExpectMessage("2 copies on 1 page?", mrYes);
    f->Print(false);
  }
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_TRUE(PrintedToPrinter[0]);
  const QString pdf = home.path() + "/note.pdf";
  // Going through a PDF and reading its text back checks what actually reaches the page. The line
  // shows the amount as typed, "1234.50", and the total shows "1,234.50".
  Printed[0].SavePdf(pdf);
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"FRAME WORKS", "Goods Received Note :", "Location received at :", "WORKSHOP",
                               "Send To :", "MALL SHOP", "CLIENT DETAILS", "Company : GALLERY", "Contact : Ann Art",
                               "12 Main Road", "OIL PAINTING", "1234.50", "TOTAL", "1,234.50", "Done by :",
                               "Received By :", "Goods left over 90 days are sold.", "Signature"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  EXPECT_TRUE(text.contains("GR No:" + QString::number(f->NoteNumber())));
  EXPECT_EQ(text.count("Goods left over 90 days"), 2) << "two copies";
  EXPECT_EQ(text.count("TEL 021 111"), 2) << "the first address on each copy\n" << text.toStdString();
  EXPECT_EQ(text.count("TEL 021 222"), 2) << "the second address on each copy";
  // Two copies with two addresses each give 2 x 2 = 4, while each telephone belongs to one address
  // and appears 2 times.
  EXPECT_EQ(text.count("PO Box 7"), 4) << "the postal address has one set only";
  // The empty amount of the print line stays empty: no "0.00" on the page.
  EXPECT_FALSE(text.contains("0.00 ")) << text.toStdString();

  Printed.clear();
  PrintedToPrinter.clear();
  {
    testsupport::ScopedDialogs d;
    // No save prompt is expected this time, because the first print already stored the note.
    d->ExpectMessage("2 copies on 1 page?", mrNo);
    f->Print(true);
  }
  ASSERT_EQ(Printed.size(), 1u);
  EXPECT_FALSE(PrintedToPrinter[0]) << "the preview";
  EXPECT_EQ(Printed[0].Text().count("OIL PAINTING"), 1);
}

TEST_F(FrameGRFormTest, AQuotationPrintsOnceWithoutSendToOrFooterAndIsNeverStored) {
  QTemporaryDir home;
  Form->theApplocation = home.path();
  QDir(home.path()).mkpath("files");
  {
    // The footer file exists here as well, so its absence from the page comes from the quotation
    // and not from a missing file.
    QFile footer(home.path() + "/files/GoodsReceiveComment.Txt");
    ASSERT_TRUE(footer.open(QIODevice::WriteOnly));
    footer.write("Goods left over 90 days are sold.\r\n");
  }
  auto f = Open(true);
  EXPECT_EQ(f->MainLabel->text(), "Quotation");
  EXPECT_FALSE(f->ToBox->isVisible());
  EXPECT_FALSE(f->GRNEdit->isVisible());
  EXPECT_FALSE(f->SaveTB->isVisible());
  EXPECT_FALSE(f->FindTB->isVisible());
  EXPECT_FALSE(f->NewTB->isVisible());
  Fill(*f);
  AddLine(*f, "framing of oil", "350");
  // The save is refused without any question, even though client, locations and a line are filled
  // in.
  EXPECT_FALSE(f->SaveNote());
  f->Print(false);  // no prompt and no two-copies question
  ASSERT_EQ(Printed.size(), 1u);
  const QString pdf = home.path() + "/quote.pdf";
  Printed[0].SavePdf(pdf);
  const QString text = testsupport::PdfText(pdf);
  for (const char* expected : {"Quotation", "Quotation done at :", "FRAMING OF OIL", "350"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  for (const char* absent : {"Send To :", "Goods left over", "Received By :", "Goods Received Note"})
    EXPECT_FALSE(text.contains(absent)) << absent;
  // The line is still unsaved at this point; a note in the same state would ask before closing.
  f->close();
  EXPECT_FALSE(f->isVisible()) << "no save prompt for a quotation";
  EXPECT_EQ(Scalar("select count(*) from FGRNOTE").toInt(), 0);
}

TEST_F(FrameGRFormTest, TheFrameScreenOpensTheNoteAndTheQuotation) {
  TFramesMainForm frames;
  frames.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frames));
  // Each toolbar action is paired with the kind of form it must open.
  for (const auto& [action, title] : {std::pair{frames.GRNTB, "Goods Received Note"}, {frames.QuoteTB, "Quotation"}}) {
    testsupport::ScopedDialogs d;
    QString shown;
    // Registered before the trigger, since the modal form is handled while trigger() is still
    // running. `shown` stays empty if no form opens, and the comparison then fails.
    d->ExpectModal("TFrameGRForm", [&](platform::Form& form) {
      shown = static_cast<TFrameGRForm&>(form).QuoteFlag ? "Quotation" : "Goods Received Note";
      return platform::mrCancel;
    });
    action->trigger();
    EXPECT_EQ(shown, title);
  }
}

TEST_F(FrameGRFormTest, Screenshot) {
  auto f = Open();
  Fill(*f);
  AddLine(*f, "oil painting, sunset", "1234.50");
  AddLine(*f, "print", "");
  f->resize(1024, 768);
  // Runs the event loop briefly so that the new size is laid out and painted before the picture is
  // taken.
  QTest::qWait(50);
  EXPECT_FALSE(testsupport::Screenshot(*f, "framing-goods-received-note").isEmpty());
}

}  // namespace
