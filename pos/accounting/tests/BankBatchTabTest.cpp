// The Batch Processing tab: a batch kept over a restart, an empty batch, typing a line through the grid's
// editors, and a run that needs its right, posts once and says so.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace accounting;
using backoffice::kHolder;
using platform::Currency;

class BankBatchTabTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes' where YOURKEY = 1");
    Commit();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    Form->The_UserID = kHolder;
    QFile::remove(BatchFilePath());
  }
  void TearDown() override {
    QFile::remove(BatchFilePath());
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  std::unique_ptr<TPeticashTableForm> Open() {
    auto form = std::make_unique<TPeticashTableForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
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
  f->AdvGlowButton17->click();  // nothing to run, nothing said
  dialogs->ExpectMessage("There is no info to print");
  f->AdvGlowButton18->click();
  f->AdvGlowButton19->click();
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
  EXPECT_EQ(f->DBGrid4->item(0, 0)->text(), "GL");
  EXPECT_EQ(f->DBGrid4->item(0, 5)->text(), "Bank charges");
  EXPECT_EQ(f->BatchRows[0].VAT, Currency::FromString(u"3")) << "bank charges carry VAT";
  EXPECT_EQ(LoadBatch(BatchFilePath()), f->BatchRows) << "each line typed is saved at once";
  EXPECT_EQ(f->edtPayment->text(), "23.00");
  testsupport::ShowOnEveryDisplay(*f, QSize(1024, 768), "bank-batch");
  f->show();
  QCoreApplication::processEvents();

  const int before = Scalar("select count(*) from TRANSACT").toInt();
  {
    // Without "Back Office Payment" nothing is posted.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(kBatchPostRight), std::nullopt);
    f->AdvGlowButton17->click();
  }
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before);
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
    dialogs->ExpectMessage("Every line of this batch is posted already");
    f->AdvGlowButton17->click();
  }
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before + 1);
}

TEST_F(BankBatchTabTest, TheRunStopsAtABadRowAndWritesNothing) {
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
  EXPECT_EQ(f->DBGrid4->currentRow(), 1);
  EXPECT_EQ(Scalar("select count(*) from TRANSACT").toInt(), before);
}

}  // namespace
