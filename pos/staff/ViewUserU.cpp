/*
 * Lists active and inactive users in a read-only grid. The constructor builds the empty grid and
 * reads nothing; Refresh fills it and can be called again to show the current rows.
 */
#include "pos/staff/ViewUserU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TViewUserForm::TViewUserForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("ViewUserForm");
  setWindowTitle("All staff");
  UserGrid = new QTableWidget(0, 7, this);
  UserGrid->setObjectName("UserGrid");
  UserGrid->setHorizontalHeaderLabels({"ID", "Name", "Occupation", "Cell", "Tel", "E-mail", "Active"});
  UserGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Must follow the line above, which sets the mode of all columns and would undo this one. The
  // name column takes the width that is left.
  UserGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  UserGrid->verticalHeader()->hide();
  UserGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UserGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  CloseButton = new TAdvGlowButton("Close", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(UserGrid, 1);
  layout->addWidget(CloseButton, 0, Qt::AlignRight);
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  SetCancelButton(CloseButton);
  resize(860, 520);
}

void TViewUserForm::Refresh() {
  // Emptied first, so a repeated call does not list users twice and a failed read does not leave
  // the old rows standing.
  UserGrid->setRowCount(0);
  try {
    if (MainForm) MainForm->CommitWork();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')), OCCUPATION, "
                          "TELMOBILE, TELHOME, EMAIL, coalesce(UACTIVE, false) from USERS "
                          "order by FIRSTNAME, LASTNAME, USERID");
    while (q.next()) {
      // The count before the insert is the index of the new last row: with 3 rows present the new
      // one is row 3.
      const int row = UserGrid->rowCount();
      UserGrid->insertRow(row);
      // The first six columns of the select stand in the order of the grid headings, so a change
      // to one needs the same change to the other. The seventh is shown as Yes or No, with NULL
      // read as No.
      for (int c = 0; c < 6; ++c) UserGrid->setItem(row, c, new QTableWidgetItem(q.value(c).toString()));
      UserGrid->setItem(row, 6, new QTableWidgetItem(q.value(6).toBool() ? "Yes" : "No"));
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff could not be read.\n" + e.Message());
  }
}
