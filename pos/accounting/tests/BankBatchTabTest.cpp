// The Batch Processing tab: a batch kept over a restart, an empty batch, typing a line through the grid's
// editors and keys, and a run that needs its right, posts once and says so; its print without a printer;
// lines whose supplier went away while the suppliers were edited.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/analysis/CatagorieU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace accounting;
using backoffice::kHolder;
using platform::Currency;

// Drives the tab through its real buttons, grid editors and keys, then checks the outcome in three
// places: BatchRows on the form, the file at BatchFilePath() and the TRANSACT rows in the
// database. The batch file, the fixed clock and the printer list outlive a single form, so SetUp
// and TearDown reset them around each test. Scripted dialogs answer whatever the form asks.
class BankBatchTabTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes' where YOURKEY = 1");
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = kHolder;
    Form->InstalledPrinters = [] { return QStringList{"Office"}; };
    // A file left by an interrupted run would be loaded by the next form and add rows to its
    // batch, so it is removed here as well as in TearDown.
    QFile::remove(BatchFilePath());
  }
  void TearDown() override {
    Form->InstalledPrinters = {};
    QFile::remove(BatchFilePath());
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // The form loads the batch file as it opens, so a test that wants rows on show calls SaveBatch
  // before this.
  std::unique_ptr<TPeticashTableForm> Open() {
    auto form = std::make_unique<TPeticashTableForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // The editor open over the grid's current cell.
  template <class T>
  static T* OpenEditor(TPeticashTableForm& f) {
    QCoreApplication::processEvents();
    // A closed editor can stay a child of the viewport until Qt deletes it, so hidden ones are
    // passed over. The result is null when no editor of that type is open, and callers assert on
    // it before use.
    for (T* e : f.DBGrid4->viewport()->findChildren<T*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  // A ledger line that can be posted as it stands, with PaymentPosted left unset. Tests change a
  // field of the copy to make a bad row or a supplier line.
  static RBatchRow Fee(const char* amount) {
    RBatchRow r;
    r.TypeID = kBatchLedger;
    r.SubID = "-1";
    r.AccountID = kBankChargesAccount;
    r.Date = QDate(2026, 3, 9);
    r.Description = "Monthly fee";
    r.Payment = Currency::FromString(QString::fromLatin1(amount));
    return r;
  }
};

TEST_F(BankBatchTabTest, AnEmptyBatchDoesNothingPrintsNothingAndSavingRemovesTheFile) {
  SaveBatch(BatchFilePath(), {Fee("5")});
  auto f = Open();
  ASSERT_EQ(f->BatchRows.size(), 1) << "the saved batch comes back on show";
  EXPECT_EQ(f->dbBankBox2->currentData().toInt(), 2);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Do you want to clear your batch list?", platform::mrYes);
  f->AdvGlowButton20->click();
  EXPECT_TRUE(f->BatchRows.isEmpty());
  EXPECT_TRUE(f->fBatchEdit);
  // No dialog is scripted yet at this point; the print message is queued only after this click.
  f->AdvGlowButton17->click();  // nothing to run, nothing said
  dialogs->ExpectMessage("There is no info to print");
  f->AdvGlowButton18->click();
  f->AdvGlowButton19->click();
  // The file was written at the top of the test. If it were still there, the cleared fee would be
  // back the next time the tab opens.
  EXPECT_FALSE(QFile::exists(BatchFilePath()));
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(BankBatchTabTest, ALineTypedInTheGridIsFilledSavedAndPostedOnceWithItsRight) {
  auto f = Open();
  f->AdvGlowButton15->click();
  ASSERT_EQ(f->DBGrid4->rowCount(), 1);
  // The date picker over the Date cell, then an amount paid.
  f->SetBatchCell(0, 1, QDate(2026, 3, 9));
  f->SetBatchCell(0, 7, "23.00");
  QCoreApplication::processEvents();
  // Only the date and the amount were entered; the type and the account come from the new row
  // itself.
  EXPECT_EQ(f->DBGrid4->item(0, 0)->text(), "GL");
  EXPECT_EQ(f->DBGrid4->item(0, 5)->text(), "Bank charges");
  // The amount paid includes VAT at the 15 percent set in SetUp: 23.00 * 15 / 115 = 3.00.
  EXPECT_EQ(f->BatchRows[0].VAT, Currency::FromString(u"3")) << "bank charges carry VAT";
  EXPECT_EQ(LoadBatch(BatchFilePath()), f->BatchRows) << "each line typed is saved at once";
  EXPECT_EQ(f->edtPayment->text(), "23.00");
  testsupport::ShowOnEveryDisplay(*f, QSize(1024, 768), "bank-batch");
  f->show();
  QCoreApplication::processEvents();

  // The fixture may hold cash-book rows of its own, so the test compares against this count and
  // not against zero.
  const int before = Scalar("select count(*) from TRANSACT").toInt();
  {
    // Without "Back Office Payment" nothing is posted.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(kBatchPostRight), std::nullopt);
    f->AdvGlowButton17->click();
  }
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before);
  // With this row on file for the form's user, the next click goes straight to the confirmation
  // and no longer prompts for the right.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 63)", {kHolder});
  Commit();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Would you like to process FNB Cheque batch of 1 entrie(s)?", platform::mrYes)
        .ExpectMessage("Your batch run is complete")
        .ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
    f->AdvGlowButton17->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before + 1);
  EXPECT_TRUE(LoadBatch(BatchFilePath()).at(0).PaymentPosted.isValid());
  {
    testsupport::ScopedDialogs dialogs;
    // The mark set by the first run stops this one before the confirmation, so neither the
    // question nor the preview is scripted.
    dialogs->ExpectMessage("Every line of this batch is posted already");
    f->AdvGlowButton17->click();
  }
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before + 1);
}

TEST_F(BankBatchTabTest, TheRunStopsAtABadRowAndWritesNothing) {
  // The right is given first so that its prompt cannot come in place of the message about the
  // date.
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 63)", {kHolder});
  Commit();
  RBatchRow undated = Fee("5");
  undated.Date = {};
  SaveBatch(BatchFilePath(), {Fee("5"), undated});
  auto f = Open();
  const int before = Scalar("select count(*) from TRANSACT").toInt();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Please fix the errors in your batch\nSet a date for your batch transaction");
  f->AdvGlowButton17->click();
  // The grid moves to the faulty row, index 1. Row 0 is valid, yet it is not posted either: the
  // whole batch is checked before the first line is written.
  EXPECT_EQ(f->DBGrid4->currentRow(), 1);
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before);
}

TEST_F(BankBatchTabTest, TheGridsKeysPostOnEnterDeleteNothingAndTabOnFromTheDate) {
  SaveBatch(BatchFilePath(), {Fee("5"), Fee("7")});
  auto f = Open();
  f->activateWindow();
  // Enter posts the row being edited: the value is in the batch and on file.
  f->DBGrid4->setCurrentCell(1, 4);
  QLineEdit* reference = OpenEditor<QLineEdit>(*f);
  ASSERT_NE(reference, nullptr);
  reference->setText("REF-9");
  // setText changes only the editor; the Return key is what carries the value into BatchRows and
  // on to the file.
  QTest::keyClick(reference, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->BatchRows[1].Reference, "REF-9");
  EXPECT_EQ(LoadBatch(BatchFilePath()).at(1).Reference, "REF-9");

  // Delete on the grid, with the text the desktop gives it, removes no row and clears no cell.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
  QCoreApplication::sendEvent(f->DBGrid4, &press);
  // Leaving the row gives an editor that the key had opened or emptied the chance to write back,
  // so a lost value would show in the checks below.
  f->DBGrid4->setCurrentCell(0, 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(f->BatchRows.size(), 2);
  EXPECT_EQ(f->BatchRows[1].Reference, "REF-9");
  EXPECT_EQ(f->BatchRows[1].Description, "Monthly fee");

  // Tab in the date picker takes the date and goes on to the row's transaction origin.
  f->DBGrid4->setCurrentCell(0, 1);
  QDateEdit* picker = OpenEditor<QDateEdit>(*f);
  ASSERT_NE(picker, nullptr);
  picker->setDate(QDate(2026, 3, 11));
  QTest::keyClick(picker, Qt::Key_Tab);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  // The fee started on 9 March, so the 11th can only have come from the picker.
  EXPECT_EQ(f->BatchRows[0].Date, QDate(2026, 3, 11));
  EXPECT_EQ(f->DBGrid4->currentRow(), 0);
  EXPECT_EQ(f->DBGrid4->currentColumn(), 2);
}

TEST_F(BankBatchTabTest, WithoutAPrinterTheBatchPrintIsOfferedAsAPdf) {
  SaveBatch(BatchFilePath(), {Fee("5")});
  auto f = Open();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("batch.pdf");
  {
    // With a printer the preview shows, and prints from there.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
    f->AdvGlowButton18->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // The form stays open while the list is swapped, so this also shows that the printers are looked
  // up at each click and not once on opening.
  Form->InstalledPrinters = [] { return QStringList(); };
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("No printers were found on the system. Save the batch as a PDF file?", platform::mrYes)
        .ExpectSaveFile(pdf);
    f->AdvGlowButton18->click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Only the file's signature is checked, not what is printed on the pages.
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(BankBatchTabTest, LinesWhoseSupplierWentAwayAreNamedAfterTheSuppliersAreEdited) {
  ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (777, 'GONE TRADERS')");
  Commit();
  RBatchRow supplier = Fee("9");
  supplier.TypeID = kBatchSupplier;
  supplier.SubID = "Supl777";
  supplier.AccountID = kSuppliersAccount;
  SaveBatch(BatchFilePath(), {Fee("5"), supplier});
  auto f = Open();
  EXPECT_EQ(f->DBGrid4->item(1, 2)->text(), "GONE TRADERS - Supl");
  // The suppliers are edited elsewhere meanwhile: this one is removed.
  ExecSql(Sql(), "delete from SUPPLIER where SUPPLIERID = 777");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // The supplier is already gone when this dialog opens, and it is closed with cancel. The tab has
  // to look its suppliers up again however the dialog ends.
  dialogs->ExpectModal("TCatagorieForm", [](platform::Form& shown) {
        EXPECT_EQ(static_cast<TCatagorieForm&>(shown).MakerString, "ExpSupp");
        return platform::mrCancel;
      })
      .ExpectMessage("The transaction origin of line 2 is no longer on file. Choose it again before you process the batch.");
  f->AdvGlowButton12->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f->BatchRows[1].SubID, "Supl777") << "the line keeps what was chosen until it is chosen again";
  EXPECT_EQ(f->DBGrid4->item(1, 2)->text(), "");
}

}  // namespace
