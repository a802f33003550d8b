/*
 * Shows a dialog around one combo box whose rows carry the user id as item data, so the getters
 * and SelectUser work on that box alone. Load runs from the constructor and again on show, but
 * stops reading once a read has succeeded.
 */
#include "pos/staff/StaffSelectU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TStaffSelectForm::TStaffSelectForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("StaffSelectForm");
  setWindowTitle("Select");
  Label1 = new QLabel(this);
  NameBox = new QComboBox(this);
  NameBox->setObjectName("NameBox");
  NameBox->setMinimumWidth(260);
  NameBox->setMinimumHeight(36);
  OkButton = new TAdvGlowButton("OK", this);
  CancelButton = new TAdvGlowButton("Cancel", this);
  for (TAdvGlowButton* b : {OkButton, CancelButton}) b->setMinimumSize(110, 44);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(NameBox, 1, 0, 1, 2);
  grid->addWidget(OkButton, 2, 0);
  grid->addWidget(CancelButton, 2, 1);
  SetCancelButton(CancelButton);
  connect(OkButton, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CancelButton, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  Load();
}

void TStaffSelectForm::Load() {
  // fLoaded turns true after a complete read, so a failed read or a missing connection is tried
  // again on the next show. A list once read is kept as it is.
  if (fLoaded || !dmDBConnection) return;
  NameBox->clear();
  // The blank first row carries id 0, which is what UserID gives until somebody is chosen.
  NameBox->addItem(QString(), 0);
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select USERID, trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from USERS "
                          "where UACTIVE = true order by FIRSTNAME");
    while (q.next()) NameBox->addItem(q.value(1).toString(), q.value(0).toInt());
    fLoaded = true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The staff list could not be read.\n" + e.Message());
  }
}

void TStaffSelectForm::FormShow() { Load(); }

int TStaffSelectForm::UserID() const { return NameBox->currentData().toInt(); }

QString TStaffSelectForm::UserName() const { return NameBox->currentText(); }

bool TStaffSelectForm::SelectUser(int pUserID) {
  // findData gives -1 for an id that is not listed; the current choice then stays.
  const int i = NameBox->findData(pUserID);
  if (i < 0) return false;
  NameBox->setCurrentIndex(i);
  return true;
}
