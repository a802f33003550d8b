// The Bank tab through a database server of the test's own: a rename held up by another till's change to
// the account, or cut off by a server that dies under it, keeps the old name and says so, and is stored
// once the way is clear; a refresh on a lost server says so and keeps the list it showed.
#include <QtCore/QCoreApplication>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/accounting/BankPickerU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/cashup/tests/OtherTill.h"

namespace {

using cashupday::TOtherTill;

class MoneyTabsServerTest : public booktest::BookOnServerTest {
protected:
  // Reads through a connection of its own, so it sees what is committed on the server and not what
  // the form under test holds. The server must be running when it is called.
  QString StoredName() {
    auto reader = testsupport::OpenTill(Server->ServerPath(DbPath));
    reader->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(reader->QueltoDBConnection.Db(), "select ACCNAME from BANKACC where BANKACCID = 3");
    const QString name = q.next() ? q.value(0).toString() : QString();
    // The query is closed before its transaction and connection are ended, so no open cursor is
    // left on them.
    q.finish();
    reader->MainTransaction.Commit();
    reader->QueltoDBConnection.Close();
    return name;
  }
  // Only queues the two answers, first the account and then the name; the caller adds any message
  // it expects and then triggers the rename.
  static void Rename(testsupport::ScriptedDialogs& dialogs, const QString& name) {
    dialogs.ExpectModal("TBank", [](platform::Form& w) {
      auto& bank = dynamic_cast<TBank&>(w);
      bank.dbBankBox->setCurrentIndex(bank.dbBankBox->findData(3));
      return platform::mrOk;
    });
    dialogs.ExpectInput("Enter New Bank Account Name", name);
  }
};

TEST_F(MoneyTabsServerTest, ARenameHeldUpOrCutOffKeepsTheOldNameAndIsStoredOnceTheWayIsClear) {
  TPeticashTableForm f;
  f.show();
  QCoreApplication::processEvents();
  {
    testsupport::ScopedDialogs dialogs;
    // Setting ACCNAME to itself locks the row without changing its value, so the name read
    // afterwards shows only what the rename did.
    TOtherTill other(Server->ServerPath(DbPath), "update BANKACC set ACCNAME = ACCNAME where BANKACCID = 3",
                     "update BANKACC");
    Rename(*dialogs, "Money Market");
    dialogs->ExpectMessage("The bank account was not renamed.");
    f.Rename1->trigger();
    other.Stop();
    EXPECT_EQ(other.Error(), "");
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  EXPECT_EQ(StoredName(), "Savings");
  {
    testsupport::ScopedDialogs dialogs;
    // The same hold-up, but the server is killed during it, so the rename ends on a lost link
    // instead of a busy row.
    TOtherTill other(Server->ServerPath(DbPath), "update BANKACC set ACCNAME = ACCNAME where BANKACCID = 3",
                     "update BANKACC", [this] { Server->Kill(); });
    Rename(*dialogs, "Money Market");
    dialogs->ExpectMessage(kLostLinkMessage);
    EXPECT_NO_THROW(f.Rename1->trigger());
    other.Stop();
  }
  // Needed before the name can be read again. The form is not rebuilt, so the last rename also
  // shows that it works again after the loss.
  Server->Restart();
  EXPECT_EQ(StoredName(), "Savings");
  testsupport::ScopedDialogs dialogs;
  Rename(*dialogs, "Money Market");
  f.Rename1->trigger();
  EXPECT_EQ(StoredName(), "Money Market");
  EXPECT_GE(f.dbBankBox->findText("Money Market"), 0);
}

TEST_F(MoneyTabsServerTest, ARefreshOnALostServerSaysSoAndKeepsTheList) {
  TPeticashTableForm f;
  f.show();
  QCoreApplication::processEvents();
  f.StartDate = QDateTime(booktest::kFrom, QTime(0, 0));
  f.EndDate = QDateTime(booktest::kTo, QTime(23, 59, 59, 999));
  const int savings = f.dbBankBox->findData(3);
  f.dbBankBox->setCurrentIndex(savings);
  emit f.dbBankBox->activated(savings);
  const int shown = f.dbgBank->model()->rowCount();
  // Without rows at this point, an unchanged count after the failure would prove nothing.
  ASSERT_GT(shown, 0);
  Server->Kill();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("The books could not be read");
  // Chooses the same account again, which repeats the read, this time against the dead server.
  emit f.dbBankBox->activated(savings);
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f.dbgBank->model()->rowCount(), shown);
  EXPECT_EQ(f.BankRows.size(), shown) << "the print would print what the list shows";
}

}  // namespace
