// A client's branches on the editor's "Branch" page, on a real store.
#include <gtest/gtest.h>

#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientBranches.h"
#include "pos/clients/tests/ClientFixture.h"
#include "pos/core/WriteUnit.h"
#include "pos/staff/AddWaiterU.h"

namespace {

using clients::TAddClientF;

// Works the branch page of the client editor by filling its widgets and calling its click
// handlers, then checks the list shown and the rows behind it. Each test opens an editor on one of
// two stored clients, adds or chooses branches through the page, and reads the outcome by SQL. A
// branch belongs to a client through its row in BRANCHCLIENTS, so that table is checked along with
// BRANCH. Dialogs have to be queued, in the order they appear, before the click that raises them.
class ClientBranchesTest : public clienttest::ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .company = "Acme"});
    Client({.id = 2, .company = "Bolt"});
    Commit();
  }
  // A branch through the page of client `cid`'s editor.
  void AddBranch(TAddClientF& f, const QString& name, const QString& tel = {}) {
    // This click has to come first: it makes the save an add, whereas a save after choosing a
    // listed branch asks to edit it.
    f.BranchNewClick();
    f.BranchName->setText(name);
    f.BranchTel->setText(tel);
    // The representative is found by user id, not by position. An id the box does not hold gives
    // -1, which leaves nothing selected.
    f.RepBox->setCurrentIndex(f.RepBox->findData(entrytest::kCasey));
    Dialogs->ExpectMessage("Add new branch?", platform::mrYes);
    f.BranchSaveClick();
  }
  // Selecting the item in code does not count as a click, so the handler is called by hand. A
  // failed ASSERT leaves only this helper, not the calling test.
  void Choose(TAddClientF& f, const QString& name) {
    const QList<QListWidgetItem*> items = f.BranchList->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    f.BranchList->setCurrentItem(items.first());
    f.BranchListClick();
  }
  QStringList Listed(TAddClientF& f) {
    QStringList names;
    for (int i = 0; i < f.BranchList->count(); ++i) names << f.BranchList->item(i)->text();
    return names;
  }
  // Takes a whole statement and returns its first value, so it also serves to read an id. No row
  // gives -1.
  int Count(const QString& sql) {
    QSqlQuery q = ExecSql(Sql(), sql);
    return q.next() ? q.value(0).toInt() : -1;
  }
  std::unique_ptr<TAddClientF> Editor(int cid) {
    auto f = std::make_unique<TAddClientF>();
    // Client and mode are set before the form is shown, so that it opens on this client. The
    // events are then run once before a test touches the page.
    f->CID = cid;
    f->Edit_Flag = true;
    f->show();
    QApplication::processEvents();
    return f;
  }
};

TEST_F(ClientBranchesTest, NewBranchesAreListedByNameAndADuplicateNameIsRefused) {
  auto f = Editor(1);
  AddBranch(*f, "Main Road", "021 555");
  AddBranch(*f, "Harbour");
  // Main Road was added first but Harbour is listed first: the order is by name.
  EXPECT_EQ(Listed(*f), (QStringList{"Harbour", "Main Road"}));
  f->BranchNewClick();
  f->BranchName->setText("Harbour");
  f->RepBox->setCurrentIndex(0);
  // The duplicate is found only after the user says yes, unlike a blank name, which is refused
  // before the question.
  Dialogs->ExpectMessage("Add new branch?", platform::mrYes);
  Dialogs->ExpectMessage("Branch name already in use");
  f->BranchSaveClick();
  EXPECT_EQ(Count("select count(*) from BRANCH"), 2);
  EXPECT_EQ(Count("select count(*) from BRANCHCLIENTS where CLIENTSID = 1"), 2);

  Choose(*f, "Main Road");
  // Choosing a branch loads its phone and representative into the page.
  EXPECT_EQ(f->BranchTel->text(), "021 555");
  EXPECT_EQ(f->RepBox->currentData().toInt(), entrytest::kCasey);
}

TEST_F(ClientBranchesTest, ChecksComeBeforeAnyQuestion) {
  auto f = Editor(1);
  f->BranchNewClick();
  f->BranchName->setText("   ");
  Dialogs->ExpectMessage("Enter branch name");
  f->BranchSaveClick();
  // The refused blank name is replaced with a default. That one is valid, so the next save gets as
  // far as the check for a representative.
  EXPECT_EQ(f->BranchName->text(), "New branch");
  Dialogs->ExpectMessage("Please select a sales representative");
  f->BranchSaveClick();
  EXPECT_EQ(Count("select count(*) from BRANCH"), 0);
}

TEST_F(ClientBranchesTest, RenameKeepsTheIdAndTheLink) {
  auto f = Editor(1);
  AddBranch(*f, "Harbour", "021 1");
  const int id = Count("select BRANCHID from BRANCH");
  Choose(*f, "Harbour");
  f->BranchName->setText("Waterfront");
  Dialogs->ExpectMessage("Edit branch details?", platform::mrYes);
  f->BranchSaveClick();
  EXPECT_EQ(Listed(*f), QStringList{"Waterfront"});
  // Yields the old id only if the same row now has the new name and still has its phone. A row
  // added in its place would have another id.
  EXPECT_EQ(Count("select BRANCHID from BRANCH where NAME = 'Waterfront' and TEL = '021 1'"), id);
  EXPECT_EQ(Count("select count(*) from BRANCHCLIENTS where CLIENTSID = 1 and BRANCHID = " + QString::number(id)), 1);
  EXPECT_EQ(Count("select count(*) from BRANCH"), 1);
}

// Two clients may each have a branch of one name (made before names were checked, or by the import); an
// edit changes only the chosen client's own branch.
TEST_F(ClientBranchesTest, SameNamedBranchesOfTwoClientsAreEditedAlone) {
  ExecSql(Sql(), "insert into BRANCH (BRANCHID, NAME, REPID, TEL) values (50, 'Depot', ?, 'A')", {entrytest::kCasey});
  ExecSql(Sql(), "insert into BRANCH (BRANCHID, NAME, REPID, TEL) values (60, 'Depot', ?, 'B')", {entrytest::kCasey});
  ExecSql(Sql(), "insert into BRANCHCLIENTS (BCID, BRANCHID, CLIENTSID) values (500, 50, 1)");
  ExecSql(Sql(), "insert into BRANCHCLIENTS (BCID, BRANCHID, CLIENTSID) values (600, 60, 2)");
  Commit();
  auto f = Editor(2);
  Choose(*f, "Depot");
  // Branch 50 of client 1 has the same name and a lower id. Seeing "B" shows that the page went
  // through the client's link and did not take the first matching name.
  EXPECT_EQ(f->BranchTel->text(), "B");
  f->BranchTel->setText("B2");
  Dialogs->ExpectMessage("Edit branch details?", platform::mrYes);
  f->BranchSaveClick();
  QSqlQuery q = ExecSql(Sql(), "select B.BRANCHID, B.TEL, C.CLIENTSID from BRANCH B join BRANCHCLIENTS C "
                               "on C.BRANCHID = B.BRANCHID order by B.BRANCHID");
  QStringList rows;
  while (q.next()) rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString()).arg(q.value(2).toInt());
  EXPECT_EQ(rows, (QStringList{"50 A 1", "60 B2 2"}));

  // Another client's branch id is never edited through this client.
  clients::RBranch other;
  other.BranchID = 50, other.Name = "Taken", other.RepID = entrytest::kCasey;
  // Branch 50 is linked to client 1, so saving it for client 2 is turned down and its name stays
  // as it was.
  RunWriteUnit([&](const QSqlDatabase& db) { EXPECT_FALSE(clients::SaveBranch(db, 2, other).Done); });
  EXPECT_EQ(Count("select count(*) from BRANCH where NAME = 'Taken'"), 0);
}

TEST_F(ClientBranchesTest, BranchNamedByATransactionIsNotRemoved) {
  auto f = Editor(1);
  AddBranch(*f, "Harbour");
  AddBranch(*f, "Main Road");
  const int harbour = Count("select BRANCHID from BRANCH where NAME = 'Harbour'");
  ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, BRANCHID, STATUS) values (-1, 1, ?, 'debit')",
          {harbour});
  Commit();
  Choose(*f, "Harbour");
  // The link to the transaction is checked before the question, so no "Remove branch?" is expected
  // for this one.
  Dialogs->ExpectMessage("Unable to remove branch, it is linked to a client transaction");
  f->BranchRemoveClick();
  Choose(*f, "Main Road");
  Dialogs->ExpectMessage("Remove branch?", platform::mrYes);
  f->BranchRemoveClick();
  EXPECT_EQ(Listed(*f), QStringList{"Harbour"});
  EXPECT_EQ(Count("select count(*) from BRANCH"), 1);
  // Removing a branch also removes its link to the client, leaving one row in each table.
  EXPECT_EQ(Count("select count(*) from BRANCHCLIENTS"), 1);
}

TEST_F(ClientBranchesTest, SalesRepEditorSelectsTheMemberItClosedOn) {
  InstallStaffEditor();
  auto f = Editor(1);
  SignIn(entrytest::kSam);
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 15)", {entrytest::kSam});
  // Rita is stored after the client editor was opened, so its list was filled without her.
  ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, UACTIVE) values (77, 'Rita', true)");
  Commit();
  // The editor closes on a member the client editor's list may not hold yet: it is added and selected.
  Dialogs->ExpectModal("TAddWaiterForm", [](platform::Form& form) {
    auto& editor = static_cast<TAddWaiterForm&>(form);
    editor.show();
    // The member shown when the form closes is the one the client editor picks up.
    editor.ShowMember(77);
    return platform::mrOk;
  });
  f->RepAddEditClick();
  EXPECT_EQ(f->RepBox->currentData().toInt(), 77);
  EXPECT_EQ(f->RepBox->currentText(), "Rita");
  // The hook is static and would stay set for the tests that follow.
  clients::TAddClientHooks::EditSalesRep = nullptr;
}

}  // namespace
