/*
 * Shows one user's access rights as a list of ticks and saves the ticks as they stand. The combo
 * box's current key says whose rights are shown, and the reading and saving go by it. Opening
 * reloads the users, selects the earlier one again and then reads the rights. Saving collects the
 * ticks, hands them to the staff store with the acting user, and reads the rights back, so the
 * list shows what is stored.
 */
#include "pos/staff/AccesU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/staff/StaffStore.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TAccesForm::TAccesForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("AccesForm");
  setWindowTitle("Access Levels - Users");
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  RightsList = new QListWidget(this);
  RightsList->setObjectName("RightsList");
  for (int right = 1; right <= staff::kLastRight; ++right) {
    // The items are added in the order of their numbers, so right n sits in row n - 1. SetRight
    // relies on this.
    auto* item = new QListWidgetItem(QString("%1 %2").arg(right).arg(TMainForm::Get_AccessName(right)), RightsList);
    item->setData(Qt::UserRole, right);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  SaveButton = new TAdvGlowButton("Save", this);
  CloseButton = new TAdvGlowButton("Close", this);
  auto* top = new QFormLayout;
  top->addRow("User", DBLookupComboBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(SaveButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(RightsList, 1);
  layout->addLayout(buttons);
  // activated comes only from a choice by the user, not from setCurrentIndex, so code that changes
  // the selection has to call ShowRights itself.
  connect(DBLookupComboBox1, &QComboBox::activated, this, [this](int) { ShowRights(); });
  connect(SaveButton, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(CloseButton);
  resize(560, 640);
}

void TAccesForm::FormShow() {
  // The key is read before the list is cleared, which would lose it.
  const int keep = CurrentUserID();
  LoadUsers();
  SelectUser(keep);
}

void TAccesForm::LoadUsers() {
  const int keep = CurrentUserID();
  DBLookupComboBox1->clear();
  try {
    // Committing ends the running transaction, so the names are read from a new view of the data.
    if (MainForm) MainForm->CommitWork();
    for (const auto& [id, name] : staff::StaffNames(dmDBConnection->QueltoDBConnection.Db(), true))
      DBLookupComboBox1->addItem(name, id);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The users could not be read.\n" + e.Message());
  }
  // A key no longer listed falls back to the first user. With an empty list nothing is selected
  // and CurrentUserID gives 0.
  DBLookupComboBox1->setCurrentIndex(std::max(0, DBLookupComboBox1->findData(keep)));
}

void TAccesForm::SelectUser(int pUserID) {
  int i = DBLookupComboBox1->findData(pUserID);
  // An unlisted key gets an entry showing its number: key 12 appears as "12". FormShow can then
  // pick the key up again after loading.
  if (i < 0 && pUserID) {
    // Before it is shown the list may not be read yet: the key is kept until it is.
    DBLookupComboBox1->addItem(QString::number(pUserID), pUserID);
    i = DBLookupComboBox1->count() - 1;
  }
  DBLookupComboBox1->setCurrentIndex(std::max(0, i));
  ShowRights();
}

void TAccesForm::ShowRights() {
  QSet<int> held;
  try {
    if (CurrentUserID()) held = staff::UserRights(dmDBConnection->QueltoDBConnection.Db(), CurrentUserID());
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The access rights could not be read.\n" + e.Message());
  }
  for (int i = 0; i < RightsList->count(); ++i) {
    QListWidgetItem* item = RightsList->item(i);
    item->setCheckState(held.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
}

void TAccesForm::SetRight(int pRight, bool pHeld) {
  // Numbers outside the list are ignored; right 1 is row 0.
  if (pRight >= 1 && pRight <= RightsList->count())
    RightsList->item(pRight - 1)->setCheckState(pHeld ? Qt::Checked : Qt::Unchecked);
}

bool TAccesForm::SaveClick() {
  const int user = CurrentUserID();
  if (user == 0) return false;
  QSet<int> rights;
  for (int i = 0; i < RightsList->count(); ++i)
    if (RightsList->item(i)->checkState() == Qt::Checked) rights.insert(RightsList->item(i)->data(Qt::UserRole).toInt());
  try {
    staff::SaveUserRights(user, rights, MainForm ? MainForm->The_UserID : 0);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The access rights were not saved.\n" + e.Message());
    // After a failed save the ticks go back to the stored rights, so the list does not show
    // changes that were not written.
    ShowRights();
    return false;
  }
  ShowRights();
  return true;
}
