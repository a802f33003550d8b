// Changing the books through a database server of the test's own: a journal whose bank leg meets another
// till's change to the bank's month, or a server that dies under it, writes neither leg and says so, and
// saves both once the way is clear; a petty-cash entry deleted from the book meets the same and stays whole
// with its cash-book row and balance; the reconciliation on a lost server keeps the month it showed.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BankReconU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/journalsU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/cashup/tests/OtherTill.h"

namespace {

using cashupday::TOtherTill;
using platform::Currency;

constexpr int kBankLedger = 70;  // stands for bank account 2
constexpr int kGeneral = 44;

class BooksServerTest : public booktest::BookOnServerTest {
protected:
  void Seed() override {
    ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2026-02-28 23:59:59.999' where YOURKEY = 1");
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE, VAT, FIXED, EXP_ACCID) "
                   "values (?, 'FNB Cheque', 'BANK', 'no', 'no', 2)",
                   {kBankLedger});
    ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
                   "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'bank', 3, 2026, 2, 40, 0)");
    Commit();
  }
  // One line of text read on a connection of its own, as another till sees the store.
  QString OnServer(const QString& sql) { return booktest::ReadOnServer(Server->ServerPath(DbPath), sql); }
  // What the journal left: its rows and the bank's March balance.
  QString Stored() {
    return OnServer("select (select count(*) from TRANSACT where METHODID = 17) || '|' || "
                    "(select CLOSINGBALANCE from BANKRECON where TYPE = 'bank' and ACCID = 2) from RDB$DATABASE");
  }
  std::unique_ptr<TfrmJournals> Journal() {
    auto j = std::make_unique<TfrmJournals>();
    j->show();
    QCoreApplication::processEvents();
    j->CatBox->setCurrentIndex(j->CatBox->findData(kGeneral));
    j->CatBox2->setCurrentIndex(j->CatBox2->findData(kBankLedger));  // its leg comes second
    j->DateTimePicker2->setDate(QDate(2026, 3, 10));
    j->AmountEdit->setText("250");
    j->VATEdit->setText("0");
    return j;
  }
};

TEST_F(BooksServerTest, AJournalHeldUpOrCutOffWritesNeitherLegAndBothOnceTheWayIsClear) {
  const QString before = Stored();
  ASSERT_EQ(before.section('|', 0, 0), "0");
  auto journal = Journal();
  {
    // Another till keeps changing the bank's month: the journal runs again each time, then gives up whole.
    testsupport::ScopedDialogs dialogs;
    TOtherTill other(Server->ServerPath(DbPath), "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                     "update BANKRECON");
    dialogs->ExpectMessage("Save journal?", platform::mrYes).ExpectMessage("The journal was not saved.");
    journal->TakeButton->click();
    other.Stop();
    EXPECT_EQ(other.Error(), "");
    EXPECT_GE(other.Waits(), 2);
  }
  EXPECT_EQ(Stored(), before) << "the first leg went with the second";
  EXPECT_TRUE(journal->isVisible());
  {
    // The server dies while the journal waits on that row.
    testsupport::ScopedDialogs dialogs;
    TOtherTill other(Server->ServerPath(DbPath), "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                     "update BANKRECON", [this] { Server->Kill(); });
    dialogs->ExpectMessage("Save journal?", platform::mrYes).ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(journal->TakeButton->click());
    other.Stop();
  }
  Server->Restart();
  EXPECT_EQ(Stored(), before);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Save journal?", platform::mrYes);
  journal->TakeButton->click();
  EXPECT_FALSE(journal->isVisible());
  EXPECT_EQ(Stored(), "2|290.0000");
}

TEST_F(BooksServerTest, ADeleteHeldUpOrCutOffKeepsTheEntryWithItsRowAndBalance) {
  // The cash account's March balance that the entry's 115.00 moved.
  ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
                 "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'pett', 3, 2026, 1, -126.5, 0)");
  Commit();
  // The entry, its cash-book row and the cash account's March balance.
  const auto left = [this] {
    return OnServer("select (select count(*) from TRANSACT where TRANSACTID = 104) || '|' || "
                    "(select count(*) from PETICASH where PETIID = 201) || '|' || "
                    "(select CLOSINGBALANCE from BANKRECON where TYPE = 'pett' and ACCID = 1) from RDB$DATABASE");
  };

  ASSERT_EQ(left(), "1|1|-126.5000");
  TPeticashTableForm f;
  f.show();
  QCoreApplication::processEvents();
  booktest::ShowTheMonth(f);
  f.TraBox->setCurrentIndex(12);  // every petty-cash entry
  emit f.TraBox->activated(12);
  const auto select = [&f] {
    const int column = f.Book.CDataSet.FieldIndex("TransactID");
    for (int r = 0; r < f.Book.CDataSet.RecordCount(); ++r)
      if (f.Book.CDataSet.Value(r, column).toInt() == 104)
        f.DBGrid1->selectionModel()->setCurrentIndex(f.DBGrid1->model()->index(r, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return f.Book.CDataSet.FieldValue("TransactID").toInt();
  };
  ASSERT_EQ(select(), 104);
  const char* const ask = "Delete \"Cleaning stuff\" from list now?";
  {
    // Another till keeps moving the cash account's month: the delete runs again, then gives up whole.
    testsupport::ScopedDialogs dialogs;
    TOtherTill other(Server->ServerPath(DbPath), "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                     "update BANKRECON");
    dialogs->ExpectMessage(ask, platform::mrYes).ExpectMessage("The entry was not deleted.");
    f.DeleteExpense1->trigger();
    other.Stop();
    EXPECT_EQ(other.Error(), "");
    EXPECT_GE(other.Waits(), 2);
  }
  EXPECT_EQ(left(), "1|1|-126.5000") << "the cash-book row went without its entry or balance";
  {
    // The server dies while the delete waits on that row.
    testsupport::ScopedDialogs dialogs;
    TOtherTill other(Server->ServerPath(DbPath), "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                     "update BANKRECON", [this] { Server->Kill(); });
    // The book is rebuilt afterwards and says it cannot be read either; the view on show stays.
    dialogs->ExpectMessage(ask, platform::mrYes)
        .ExpectMessage(kLostLinkMessage)
        .ExpectMessage("The books could not be read");
    EXPECT_NO_THROW(f.DeleteExpense1->trigger());
    other.Stop();
  }
  Server->Restart();
  EXPECT_EQ(left(), "1|1|-126.5000");
  {
    testsupport::ScopedDialogs dialogs;
    f.update_Grid();
    ASSERT_EQ(select(), 104);
    dialogs->ExpectMessage(ask, platform::mrYes);
    f.DeleteExpense1->trigger();
  }
  EXPECT_EQ(left(), "0|0|-11.5000");
}

TEST_F(BooksServerTest, TheReconciliationOnALostServerKeepsTheMonthItShowed) {
  TBankForm f;
  f.ShowMonth = QDate(2026, 3, 1);
  f.show();
  QCoreApplication::processEvents();
  const QString closing = f.BCEdit->text();
  ASSERT_FALSE(closing.isEmpty());
  Server->Kill();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("The reconciliation could not be loaded.");
    EXPECT_NO_THROW(f.MonthComboBox->setCurrentIndex(3));
  }
  EXPECT_EQ(f.BCEdit->text(), closing);
  Server->Restart();
  f.Refresh1->trigger();
  EXPECT_EQ(f.MonthComboBox->currentText(), "April");
}

}  // namespace
