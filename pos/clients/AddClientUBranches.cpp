// The "Branch" page of the client editor.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/clients/AddClientU.h"
#include "pos/clients/ClientBranches.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

// Empty until some other code assigns it, and static, so one hook serves all editors.
// RepAddEditClick tests it before the call; it returns the id of the user to select, or nothing
// when the box should stay as it is.
std::function<std::optional<int>(QWidget*)> TAddClientHooks::EditSalesRep;

// Creates the widgets that the other branch methods reach through members, so it has to run before
// any of them. The returned page has no parent yet: the caller must place it in one, which then
// owns it and all the widgets on it.
QWidget* TAddClientF::BuildBranchPage() {
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Branches listed for client", page));
  BranchList = new QListWidget(page);
  BranchList->setObjectName("BranchList");
  left->addWidget(BranchList, 1);
  row->addLayout(left, 1);
  auto* form = new QFormLayout;
  const auto edit = [&](const char* name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    return e;
  };
  BranchNameLabel = new QLabel("enter NEW branch name", page);
  BranchName = edit("BranchName");
  form->addRow(BranchNameLabel, BranchName);
  BranchBuilding = edit("BranchBuilding");
  form->addRow("Building", BranchBuilding);
  BranchStreet = edit("BranchStreet");
  form->addRow("Physical Address (Street)", BranchStreet);
  BranchCity = edit("BranchCity");
  form->addRow("City", BranchCity);
  BranchPostalCode = edit("BranchPostalCode");
  form->addRow("Postal Code", BranchPostalCode);
  BranchTel = edit("BranchTel");
  form->addRow("Phone", BranchTel);
  BranchFax = edit("BranchFax");
  form->addRow("FAX", BranchFax);
  RepBox = new QComboBox(page);
  RepBox->setObjectName("RepBox");
  RepAddEditButton = new QPushButton("Add/Edit", page);
  RepAddEditButton->setObjectName("RepAddEditButton");
  auto* rep = new QHBoxLayout;
  rep->addWidget(RepBox, 1);
  rep->addWidget(RepAddEditButton);
  form->addRow("Sales representative", rep);
  auto* buttons = new QHBoxLayout;
  BranchNewButton = new QPushButton("New", page);
  BranchEditButton = new QPushButton("Edit", page);
  BranchSaveButton = new QPushButton("Save", page);
  BranchRemoveButton = new QPushButton("Remove", page);
  // The object name is built from the caption, "New" giving "BranchNewButton", so a changed
  // caption also changes the name the button is found by.
  for (QPushButton* b : {BranchNewButton, BranchEditButton, BranchSaveButton, BranchRemoveButton}) {
    b->setObjectName("Branch" + b->text() + "Button");
    buttons->addWidget(b);
  }
  form->addRow(buttons);
  row->addLayout(form, 2);

  // itemClicked comes only from the user's click, so refilling the list in Load_Branches does not
  // pull a branch into the fields.
  connect(BranchList, &QListWidget::itemClicked, this, [this] { BranchListClick(); });
  connect(BranchNewButton, &QPushButton::clicked, this, [this] { BranchNewClick(); });
  connect(BranchEditButton, &QPushButton::clicked, this, [this] { BranchEditClick(); });
  connect(BranchSaveButton, &QPushButton::clicked, this, [this] { BranchSaveClick(); });
  connect(BranchRemoveButton, &QPushButton::clicked, this, [this] { BranchRemoveClick(); });
  connect(RepAddEditButton, &QPushButton::clicked, this, [this] { RepAddEditClick(); });

  // Without a connection the page is still built, with no representatives to choose. The user id
  // is stored as item data because first names may repeat; findData matches on that id later.
  if (dmDBConnection) {
    QSqlQuery q = ExecSql(Db(), "select USERID, FIRSTNAME from USERS order by FIRSTNAME, USERID");
    while (q.next()) RepBox->addItem(q.value(1).toString(), q.value(0).toInt());
  }
  // A combo box selects its first entry by itself when it is filled. Going back to -1 makes the
  // user choose, since CheckBranch refuses a branch without a representative.
  RepBox->setCurrentIndex(-1);
  return page;
}

// Clearing comes before the early return, so a client without an id shows an empty list and not
// the previous client's branches. It also drops the current item, which BranchSaveClick takes as a
// sign to add a new branch.
void TAddClientF::Load_Branches() {
  BranchList->clear();
  if (!dmDBConnection || CID <= 0) return;
  try {
    // The namespace must be written out, because inside the class the plain name means this method
    // and not the query function.
    for (const RBranch& b : clients::Load_Branches(Db(), CID)) {
      // Passing the list to the constructor both adds the item and hands over its ownership. The
      // id under UserRole is what click, save and remove work with; the name is for display only.
      auto* item = new QListWidgetItem(b.Name, BranchList);
      item->setData(Qt::UserRole, b.BranchID);
    }
  } catch (const platform::Exception&) {
    // The list stays empty; the next load tries again.
  }
}

// Switches to edit mode first, then reads the branch afresh from the database, as the list holds
// only id and name. A branch deleted elsewhere since the list was loaded ends in the "No details"
// text.
void TAddClientF::BranchListClick() {
  BranchEditClick();
  QListWidgetItem* item = BranchList->currentItem();
  if (!item) return;
  const std::optional<RBranch> b = FindBranch(Db(), item->data(Qt::UserRole).toInt());
  if (!b) {
    BranchName->setText("No details where found");
    BranchName->selectAll();
    return;
  }
  BranchName->setText(b->Name);
  BranchBuilding->setText(b->Building);
  BranchStreet->setText(b->Street);
  BranchCity->setText(b->City);
  BranchPostalCode->setText(b->PostalCode);
  BranchTel->setText(b->Tel);
  BranchFax->setText(b->Fax);
  // findData returns -1 for a representative who is not in the box, which leaves it unselected;
  // the branch can then be saved only after one is picked.
  RepBox->setCurrentIndex(RepBox->findData(b->RepID));
}

void TAddClientF::BranchNewClick() {
  BranchNameLabel->setText("enter NEW branch name");
  BranchName->setText("New branch");
  BranchName->setFocus();
  BranchName->selectAll();
  // True means that the next save adds a branch, false that it changes the selected one.
  // BranchEditClick sets the opposite.
  EditBranch = true;
  RepBox->setCurrentIndex(-1);
}

void TAddClientF::BranchEditClick() {
  BranchNameLabel->setText("EDIT branch name");
  BranchName->setFocus();
  BranchName->selectAll();
  EditBranch = false;
}

// Checks run from cheap to final: the fields, a stored client, the user's consent, then the write.
// Nothing is written before the user answers yes.
void TAddClientF::BranchSaveClick() {
  RBranch b;
  b.Name = BranchName->text(), b.Building = BranchBuilding->text(), b.Street = BranchStreet->text();
  b.City = BranchCity->text(), b.PostalCode = BranchPostalCode->text(), b.Tel = BranchTel->text();
  b.Fax = BranchFax->text();
  // With nothing selected the data is empty and would convert to 0, which passes the RepID < 0
  // test in CheckBranch; hence the explicit -1.
  b.RepID = RepBox->currentIndex() < 0 ? -1 : RepBox->currentData().toInt();
  if (const std::optional<QString> refused = CheckBranch(b)) {
    platform::ShowMessage(*refused);
    if (b.Name.trimmed().isEmpty()) {
      BranchName->setText("New branch");
      BranchName->selectAll();
    }
    return;
  }
  if (CID <= 0) {
    platform::ShowMessage("Save the client before adding branches.");
    return;
  }
  QListWidgetItem* item = BranchList->currentItem();
  // With no branch selected there is nothing to edit, so the save becomes an addition. This also
  // guarantees that item is not null where its id is read below.
  if (!item) EditBranch = true;
  b.BranchID = EditBranch ? 0 : item->data(Qt::UserRole).toInt();
  if (platform::MessageDlg(EditBranch ? "Add new branch?" : "Edit branch details?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  RBranchResult result;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // SaveBranch puts the generated id into its argument. Working on a copy leaves b untouched
      // unless the save was done.
      RBranch saved = b;
      result = SaveBranch(db, CID, saved);
      if (result.Done) b = saved;
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The branch was not saved. Please try again.\n" + e.Message());
    return;
  }
  // Refusals found only in the database, such as a name already in use, arrive here as a message
  // and not as an exception.
  if (!result.Message.isEmpty()) platform::ShowMessage(result.Message);
  Load_Branches();
}

void TAddClientF::BranchRemoveClick() {
  QListWidgetItem* item = BranchList->currentItem();
  if (!item) return;
  const int id = item->data(Qt::UserRole).toInt();
  // Asked before the question, so the user does not confirm a removal that would be refused
  // anyway.
  if (BranchInUse(Db(), id)) {
    platform::ShowMessage("Unable to remove branch, it is linked to a client transaction");
  } else if (platform::MessageDlg("Remove branch?", platform::MsgType::Confirmation, platform::mbYesNo) ==
             platform::mrYes) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        // Checked again inside the unit: another till may have just made a sale for it.
        if (BranchInUse(db, id)) throw platform::Exception("Unable to remove branch, it is linked to a client transaction");
        RemoveBranch(db, CID, id);
      });
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The branch was not removed.\n" + e.Message());
    }
  }
  // Reached after success, refusal, failure and a "no" alike, so the list again shows what is
  // stored.
  Load_Branches();
}

void TAddClientF::RepAddEditClick() {
  if (!TAddClientHooks::EditSalesRep) {
    TMainForm::ScreenNotAvailable("Sales representative");
    return;
  }
  // Without a main form the access check is skipped; with one, a refusal ends here before the hook
  // is called.
  if (MainForm && !MainForm->CheckAccess(15, MainForm->The_UserID, true)) return;
  if (const std::optional<int> user = TAddClientHooks::EditSalesRep(this)) {
    // A user added through the hook is missing from the box, which was filled when the page was
    // built. The entry goes to the end, outside the name order, and is then selected by its id.
    if (RepBox->findData(*user) < 0) {
      QSqlQuery q = ExecSql(Db(), "select FIRSTNAME from USERS where USERID = ?", {*user});
      if (q.next()) RepBox->addItem(q.value(0).toString(), *user);
    }
    RepBox->setCurrentIndex(RepBox->findData(*user));
  }
}

}  // namespace clients
