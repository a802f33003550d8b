// The "General Ledger" tab through a database server of the test's own: another till's ledger rows show on
// the next refresh, and a refresh or an on-the-fly ledger on a lost server says so, keeps what the tab
// showed, and works again once the server is back.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"

namespace {

using booktest::kFrom;
using booktest::kTo;

const char* const kInsert =
    "insert into GENERALLEDGER (GL_ID, GL_TABLEKEY, GL_ACCOUNT, GL_GLTYPE, GL_TXDATE, GL_REFERENCE, GL_DESCRIPTION, "
    "GL_AMOUNT, GL_DEBIT, GL_CREDIT, GL_ENTRYTYPE, GL_DC, GL_VATRATE, GL_VATAMOUNT, GL_VATMAIN, GL_DEBTOR, "
    "GL_CREDITOR, GL_REPORT_TYPE, GL_ACC_BALANCE) values (?, ?, 'VAT OUTPUT', 'VAT', ?, 'INV-1', 'Sale', 100, 0, "
    "100, 'SALE', 'C', 15, ?, 'VAT Output', 'Walk-in', '', 'BS', 0)";

class GeneralLedgerServerTest : public booktest::BookOnServerTest {
protected:
  void Seed() override {
    ExecSql(Sql(), kInsert, {1, "OPENTABEL:1", QDate(2026, 3, 2), "15"});
    Commit();
  }
  void SetUp() override {
    BookOnServerTest::SetUp();
    f = std::make_unique<TPeticashTableForm>();
    f->show();
    QCoreApplication::processEvents();
    f->StartDate = QDateTime(kFrom, QTime(0, 0));
    f->EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
  }
  void TearDown() override {
    f.reset();
    BookOnServerTest::TearDown();
  }
  std::unique_ptr<TPeticashTableForm> f;
};

TEST_F(GeneralLedgerServerTest, AnotherTillsRowsShowOnTheNextRefresh) {
  f->AdvGlowButton27->click();
  EXPECT_EQ(f->ds_qGL.RecordCount(), 1);
  EXPECT_EQ(f->edt_VS_Output->text(), "15.00");
  auto other = testsupport::OpenTill(Server->ServerPath(DbPath));
  other->MainTransaction.StartTransaction();
  ExecSql(other->QueltoDBConnection.Db(), kInsert, {2, "OPENTABEL:2", QDate(2026, 3, 9), "4.5"});
  other->MainTransaction.Commit();
  other->QueltoDBConnection.Close();
  f->AdvGlowButton27->click();
  EXPECT_EQ(f->ds_qGL.RecordCount(), 2);
  EXPECT_EQ(f->edt_VS_Output->text(), "19.50");
}

TEST_F(GeneralLedgerServerTest, ALostServerIsToldTheTabKeepsWhatItShowedAndWorksOnceItIsBack) {
  f->AdvGlowButton27->click();
  ASSERT_EQ(f->ds_qGL.RecordCount(), 1);
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    // The refresh commits first: the main form says its commit failed, the tab that it could not read.
    dialogs->ExpectMessage("The changes could not be saved").ExpectMessage("The books could not be read");
    EXPECT_NO_THROW(f->AdvGlowButton27->click());
    dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
      auto& picker = dynamic_cast<TSelectDateForm&>(w);
      picker.StartDate = QDateTime(kFrom, QTime(0, 0));
      picker.EndDate = QDateTime(kTo, QTime(23, 59, 59, 999));
      return platform::mrOk;
    });
    dialogs->ExpectMessage("The books could not be read");
    EXPECT_NO_THROW(f->ViewLedgerOnTheFly1->trigger());
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(f->ds_qGL.RecordCount(), 1);
  EXPECT_EQ(f->edt_VS_Output->text(), "15.00");
  EXPECT_EQ(f->fLedgerSource, accounting::TLedgerSource::Database);
  Server->Restart();
  f->AdvGlowButton27->click();
  EXPECT_EQ(f->ds_qGL.RecordCount(), 1);
}

}  // namespace
