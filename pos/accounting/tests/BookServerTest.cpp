// The back office through a database server of the test's own: the book reads the same month there, a
// server that dies under the screen is a message and the view on show stays, and once the server answers
// again the next view reads. A second till's entry shows at the next rebuild.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/tests/BookFixture.h"

namespace {

class BookServerTest : public booktest::BookOnServerTest {
protected:
  static int Rows(TPeticashTableForm& f) { return f.DBGrid1->model()->rowCount(); }
};

TEST_F(BookServerTest, LostServerIsAMessageAndTheNextViewReadsAgain) {
  TPeticashTableForm f;
  f.show();
  QCoreApplication::processEvents();
  booktest::ShowTheMonth(f);
  ASSERT_EQ(Rows(f), 13);
  // Another till books a payment on the server; the next rebuild shows it.
  {
    auto other = testsupport::OpenTill(Server->ServerPath(DbPath));
    other->MainTransaction.StartTransaction();
    ExecSql(other->QueltoDBConnection.Db(),
            "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, CASHUP) "
            "values (150, '2026-03-21', 5, 0, 'debit', 7, 33, 2, 'no')");
    other->MainTransaction.Commit();
    other->QueltoDBConnection.Close();
  }
  f.update_Grid();
  EXPECT_EQ(Rows(f), 14);

  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    // The commit before the read finds the link gone, then the read says so; the view stays.
    dialogs->ExpectMessage("could not be saved").ExpectMessage("The books could not be read");
    f.TraBox->setCurrentIndex(12);
    EXPECT_NO_THROW(emit f.TraBox->activated(12));
    EXPECT_EQ(f.Info_label2->text(), "Ledger Account Summary: all");
    EXPECT_EQ(Rows(f), 14);
  }
  Server->Restart();
  {
    testsupport::ScopedDialogs dialogs;
    f.TraGo->click();
  }
  EXPECT_EQ(f.Info_label2->text(), "Detailed transaction list");
  EXPECT_EQ(Rows(f), 4);
}

}  // namespace
