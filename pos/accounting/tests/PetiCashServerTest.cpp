// The expense form through a database server of the test's own: an expense another till reads at once, and
// a server that dies under the save stores nothing, says so and keeps the form open; the same save once the
// server answers again stores the line once.
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/accounting/PetiCashU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

class PetiCashServerTest : public booktest::BookOnServerTest {
protected:
  void Seed() override {
    ExecSql(Sql(), "update YOURINFO set VAT = 15, VATREG = 'yes', LOCKDATE = '2026-02-28 23:59:59' where YOURKEY = 1");
    ExecSql(Sql(), "update EXPENSECAT set VAT = 'yes' where EXPENSECATID = 44");
    RaiseGeneratorToHighestKey(Sql(), "GOODSRECIEVED", "GOODSID", "GEN_GOODSRECIEVED_GOODSID");
    Commit();
  }
  QString OnServer(const QString& sql) { return booktest::ReadOnServer(Server->ServerPath(DbPath), sql); }
  static void Fill(TPetiCashForm& f, const QString& pNumber) {
    f.DateEdit->setDate(QDate(2026, 3, 19));
    f.InvEdit->setText(pNumber);
    f.SuppBox->setCurrentIndex(f.SuppBox->findData(601));
    f.CatBox->setCurrentIndex(f.CatBox->findData(44));
    f.DescEdit->setText("Cleaning");
    QTest::keyClicks(f.AinclEdit, "57.50");
    EXPECT_EQ(f.AmountEdit->text() + "|" + f.AinclEdit->text(), "50.00|57.50");
  }
  static const char* Count() { return "select count(*) from GOODSRECIEVED where INVOICENO = 'EX-2'"; }
};

TEST_F(PetiCashServerTest, ASaveCutOffByTheServerStoresNothingAndGoesThroughOnceItAnswers) {
  {
    TPetiCashForm f;
    ASSERT_TRUE(f.Prepare());
    f.show();
    Fill(f, "ex-1");
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save invoice EX-1 of 57.50?", platform::mrYes);
    f.SaveButton->click();
    EXPECT_TRUE(f.Saved());
  }
  EXPECT_EQ(OnServer("select cast(TOTAL as numeric(15,2)) || '/' || cast(VAT as numeric(15,2)) from GOODSRECIEVED "
                     "where INVOICENO = 'EX-1'"),
            "50.00/7.50")
      << "another till reads the expense at once";

  TPetiCashForm f;
  ASSERT_TRUE(f.Prepare());
  f.show();
  Fill(f, "ex-2");
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Please try again");
    f.SaveButton->click();
  }
  EXPECT_FALSE(f.Saved());
  EXPECT_TRUE(f.isVisible());
  Server->Restart();
  EXPECT_EQ(OnServer(Count()), "0");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Save invoice EX-2 of 57.50?", platform::mrYes);
    f.SaveButton->click();
  }
  EXPECT_TRUE(f.Saved());
  EXPECT_EQ(OnServer(Count()), "1");
}

}  // namespace
