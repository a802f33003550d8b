/*
 * Lists the active users in a drop-down and either gives the chosen one to a caller or clocks that
 * person in or out. Load fills the list, UserID and UserName read the current entry, and
 * SelectUser moves it by id. StaffSelectFlag separates the two uses: when it is set, FormShow
 * hides the clock buttons and their handlers return at once. A clock-in runs OpenClockRow in a
 * write unit; a clock-out checks ClockedIN first and then calls ClockUserOut.
 */
#include "pos/staff/ClockOutInU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/staff/ClockRows.h"
#include "pos/staff/StaffReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TClockOutInForm::TClockOutInForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("ClockOutInForm");
  setWindowTitle("Clock staff in/out");
  Label1 = new QLabel("Staff member", this);
  NameBox = new QComboBox(this);
  NameBox->setObjectName("NameBox");
  NameBox->setMinimumWidth(260);
  NameBox->setMinimumHeight(36);
  ClockInButton = new TAdvGlowButton("Clock In", this);
  ClockOutButton = new TAdvGlowButton("Clock Out", this);
  OkButton = new TAdvGlowButton("OK", this);
  CancelButton = new TAdvGlowButton("Cancel", this);
  for (TAdvGlowButton* b : {ClockInButton, ClockOutButton, OkButton, CancelButton}) b->setMinimumSize(110, 44);
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(NameBox, 1, 0, 1, 2);
  grid->addWidget(ClockInButton, 2, 0);
  grid->addWidget(ClockOutButton, 2, 1);
  grid->addWidget(OkButton, 3, 0);
  grid->addWidget(CancelButton, 3, 1);
  SetCancelButton(CancelButton);
  connect(ClockInButton, &QAbstractButton::clicked, this, &TClockOutInForm::ClockInButtonClick);
  connect(ClockOutButton, &QAbstractButton::clicked, this, &TClockOutInForm::ClockOutButtonClick);
  connect(OkButton, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CancelButton, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  Load();
}

// Called by the constructor and again by FormShow. fLoaded turns true only after a complete read,
// so a missing database module or a failed read gets another try on showing. Once loaded, the
// early return keeps FormShow from clearing a choice made with SelectUser.
void TClockOutInForm::Load() {
  if (fLoaded || !dmDBConnection) return;
  NameBox->clear();
  // The blank first entry carries -1, so nobody is preselected and an untouched box counts as no
  // choice.
  NameBox->addItem(QString(), -1);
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

void TClockOutInForm::FormShow() {
  Load();
  // The picker shows no clock buttons whatever its caller left visible.
  if (StaffSelectFlag) {
    ClockInButton->hide();
    ClockOutButton->hide();
  }
}

int TClockOutInForm::UserID() const {
  const QVariant id = NameBox->currentData();
  // A box without entries gives an invalid value, which toInt would turn into 0; it is mapped to
  // -1 like the blank entry.
  return id.isValid() ? id.toInt() : -1;
}

QString TClockOutInForm::UserName() const { return NameBox->currentText(); }

bool TClockOutInForm::SelectUser(int pUserID) {
  // An id that is not listed, such as that of an inactive user, leaves the selection as it was.
  // Passing -1 finds the blank entry and so clears the choice.
  const int i = NameBox->findData(pUserID);
  if (i < 0) return false;
  NameBox->setCurrentIndex(i);
  return true;
}

void TClockOutInForm::ClockInButtonClick() {
  const int user = UserID();
  if (StaffSelectFlag || user <= 0) return;
  const QDateTime now = platform::Clock::Now();
  // Filled inside the unit: false without an exception means that a row was already open, which
  // gets its own message.
  bool opened = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { opened = staff::OpenClockRow(db, user, now); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The clock-in could not be saved. Please try again.\n" + e.Message());
    return;
  }
  platform::ShowMessage(UserName() + (opened ? " clocked in at " + now.toString("HH:mm") : " is already clocked in"));
}

void TClockOutInForm::ClockOutButtonClick() {
  const int user = UserID();
  if (StaffSelectFlag || user <= 0) return;
  if (!ClockedIN(user)) {
    platform::ShowMessage(UserName() + " is not clocked in");
    return;
  }
  const QDateTime now = platform::Clock::Now();
  QString message;
  if (staff::ClockUserOut(now, user, message, true))
    platform::ShowMessage(UserName() + " clocked out at " + now.toString("HH:mm"));
}
