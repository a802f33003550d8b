/*
 * Identifies a staff member by a typed access code and lets that person clock in or out or become
 * the user of till mode. The code goes from the edit field through Find_ButtonClick to
 * UserOfAccessCode, which asks the main form for its owner; the id found is kept in fUserID, where
 * 0 means nobody. ShowState derives the label and the enabled buttons from that id and the clock
 * rows, so it has to run after either changes. The clock buttons write through RunWriteUnit, then
 * refresh the state and end the dialog.
 */
#include "pos/staff/ClockInU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/staff/ClockRows.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Both out-parameters may be null. lockedOut is reset before the early return, so an empty code
// gives a defined value too; firstName is written only on success, so the caller has to clear it
// beforehand.
int UserOfAccessCode(const QString& code, const QString& where, QString* firstName, bool* lockedOut) {
  if (lockedOut) *lockedOut = false;
  if (code.isEmpty() || !MainForm) return 0;
  const TMainForm::RCodeOwner owner = MainForm->FindCodeOwner(code, where);
  if (lockedOut) *lockedOut = owner.LockedOut;
  // An inactive user's code identifies nobody, as everywhere else.
  if (owner.UserID == 0 || !owner.Active) return 0;
  // Reached for an active owner only, so the code of an inactive user is not reported as passed.
  MainForm->UserCodePassed();
  if (firstName) *firstName = owner.FirstName;
  return owner.UserID;
}

void ShowClockInForm(QWidget* owner) {
  TClockInForm form(owner);
  form.ShowModal();
}

TClockInForm::TClockInForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("ClockInForm");
  setWindowTitle("Clock In\\Out");
  CodeEdit = new QLineEdit(this);
  CodeEdit->setObjectName("CodeEdit");
  CodeEdit->setEchoMode(QLineEdit::Password);
  CodeEdit->setPlaceholderText("Access code");
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  Find_Button = new TAdvGlowButton("OK", this);
  ClockIn_Button = new TAdvGlowButton("Clock In", this);
  ClockOut_Button = new TAdvGlowButton("Clock Out", this);
  Till_Button = new TAdvGlowButton("Till", this);
  Close_Button = new TAdvGlowButton("Close", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(CodeEdit, 0, 0, 1, 3);
  grid->addWidget(Find_Button, 0, 3);
  grid->addWidget(StatusLabel, 1, 0, 1, 4);
  grid->addWidget(ClockIn_Button, 2, 0);
  grid->addWidget(ClockOut_Button, 2, 1);
  grid->addWidget(Till_Button, 2, 2);
  grid->addWidget(Close_Button, 2, 3);
  connect(Find_Button, &QPushButton::clicked, this, &TClockInForm::Find_ButtonClick);
  connect(CodeEdit, &QLineEdit::returnPressed, this, &TClockInForm::Find_ButtonClick);
  connect(ClockIn_Button, &QPushButton::clicked, this, &TClockInForm::ClockIn_ButtonClick);
  connect(ClockOut_Button, &QPushButton::clicked, this, &TClockInForm::ClockOut_ButtonClick);
  connect(Till_Button, &QPushButton::clicked, this, &TClockInForm::Till_ButtonClick);
  connect(Close_Button, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  SetCancelButton(Close_Button);
  // Runs with fUserID still 0, so the dialog opens with Clock In, Clock Out and Till disabled.
  ShowState();
}

void TClockInForm::FormShow() {
  CodeEdit->clear();
  CodeEdit->setFocus();
}

void TClockInForm::Find_ButtonClick() {
  fFirstName.clear();
  bool lockedOut = false;
  try {
    fUserID = UserOfAccessCode(CodeEdit->text(), windowTitle(), &fFirstName, &lockedOut);
  } catch (const platform::Exception& e) {
    // The exception skipped the assignment, so the id of the previous user would still stand and
    // the buttons would act for that person.
    fUserID = 0;
    platform::ShowMessage(e.Message());
  }
  CodeEdit->clear();
  if (fUserID == 0 && !lockedOut) platform::ShowMessage("Password not valid!");
  ShowState();
}

void TClockInForm::ShowState() {
  bool in = false;
  if (fUserID != 0) {
    try {
      in = ClockedIN(fUserID);
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
    }
    StatusLabel->setText(fFirstName + (in ? " is clocked in" : " is clocked out"));
  } else {
    StatusLabel->setText("Type your code");
  }
  // At most one clock button is enabled: user 7 with an open row gets Clock Out, without one Clock
  // In, and id 0 disables both.
  ClockIn_Button->setEnabled(fUserID != 0 && !in);
  ClockOut_Button->setEnabled(fUserID != 0 && in);
  Till_Button->setEnabled(fUserID != 0);
}

void TClockInForm::ClockIn_ButtonClick() {
  if (fUserID == 0) return;
  // Taken before the write unit, so the stored time is that of the press and not of the write.
  const QDateTime now = platform::Clock::Now();
  try {
    // A second open row would make the next clock-out close two shifts at once.
    RunWriteUnit([&](const QSqlDatabase& db) { staff::OpenClockRow(db, fUserID, now); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The clock-in could not be saved. Please try again.\n" + e.Message());
  }
  ShowState();
  SetModalResult(platform::mrOk);
}

void TClockInForm::ClockOut_ButtonClick() {
  if (fUserID == 0) return;
  const QDateTime now = platform::Clock::Now();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { staff::CloseClockRows(db, now, fUserID); });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The clock-out could not be saved. Please try again.\n" + e.Message());
  }
  ShowState();
  SetModalResult(platform::mrOk);
}

void TClockInForm::Till_ButtonClick() {
  if (fUserID == 0) return;
  // The id is stored as text, 12 as "12". No modal result is set, so the dialog stays open.
  platform::Registry().WriteString("TillMode", "UserInfo", QString::number(fUserID));
}
