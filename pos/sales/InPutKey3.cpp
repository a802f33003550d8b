/*
 * Identifies a user by typed code or finger and makes that user the main form's current user. The
 * button, Enter and the timer started by a finger match all lead to Ok_ButtonClick. A clocked-in
 * user goes on to Input3Links.ShowReopenList; a refused or not clocked-in one ends in
 * CloseAllTables. The Input3Links entries are optional and are tested before each call.
 */
#include "pos/sales/InPutKey3.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/staff/ClockInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TInput3Links Input3Links;

namespace {

// dmDBConnection must exist before any query of this unit, as it is used here without a test.
QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

void CloseAllTables() {
  if (Input3Links.Close_All_Tables) Input3Links.Close_All_Tables();
  // A read-only end: the screen's writes committed in their units.
  else if (MainForm) MainForm->CommitWork();
}

}  // namespace

bool ClockedIN(int UID) {
  return ExecSql(MainDb(), "select 1 from CLOCKIN where USERID = ? and CLOCKOUTDATE is null rows 1", {UID}).next();
}

TInput3Form::TInput3Form(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("Input3Form");
  const TCodePromptParts p = BuildCodePrompt(*this, "Edit1");
  Edit1 = p.Edit;
  Ok_Button = p.Ok_Button;
  AdvGlowButton2 = p.AdvGlowButton2;
  Image1 = p.Image1;
  TouchKeyboard1 = p.TouchKeyboard1;
  Timer1 = p.Timer1;
  connect(Ok_Button, &QPushButton::clicked, this, &TInput3Form::Ok_ButtonClick);
  connect(Edit1, &QLineEdit::returnPressed, this, &TInput3Form::Ok_ButtonClick);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TInput3Form::AdvGlowButton2Click);
  connect(Timer1, &QTimer::timeout, this, &TInput3Form::Timer1Timer);
}

void TInput3Form::FormShow() {
  // The form may be shown again, so the previous finger user and code are cleared first.
  fFingerUser = 0;
  Edit1->setEnabled(true);
  Edit1->clear();
  Edit1->setFocus();
  KeyPad_CompName = "Edit1";
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = "Input3Form";
  if (MainForm && MainForm->UseFingerPrint) {
    if (const int user = ReadUserFinger()) {
      // The timer lets the sign-in run after FormShow has returned; the box is disabled because
      // the finger now decides and its text is not read.
      fFingerUser = user;
      Edit1->setEnabled(false);
      Timer1->start();
    }
  }
}

void TInput3Form::Timer1Timer() {
  Timer1->stop();
  Ok_ButtonClick();
}

void TInput3Form::Ok_ButtonClick() {
  if (fFingerUser == 0 && Edit1->text().isEmpty()) return;
  // An inactive user's code signs nobody in, as everywhere else.
  int user = 0;
  QString firstName;
  bool lockedOut = false;
  // A finger match gives just an id, so the user must still be found active in USERS; otherwise
  // user stays 0 and is refused like a wrong code.
  if (fFingerUser != 0) {
    QSqlQuery q = ExecSql(MainDb(), "select USERID, FIRSTNAME from USERS where USERID = ? and UACTIVE = true",
                          {fFingerUser});
    if (q.next()) {
      user = q.value(0).toInt();
      firstName = q.value(1).toString();
    }
  } else {
    user = UserOfAccessCode(Edit1->text(), "Reopen", &firstName, &lockedOut);
  }
  if (user == 0) {
    if (!lockedOut) platform::ShowMessage("Password not valid!");
    CloseAllTables();
  } else {
    if (MainForm) {
      // The ids and the server name are set before ShowReopenList is called, so the list opens
      // under the new user.
      MainForm->The_UserID = user;
      MainForm->The_User_GrantAccess = user;
    }
    if (Input3Links.SetServerName) Input3Links.SetServerName(firstName);
    if (ClockedIN(user)) {
      CloseKeyPad();
      if (Input3Links.ShowReopenList)
        Input3Links.ShowReopenList(*this, Input3Links.ShowFloorPlan ? Input3Links.ShowFloorPlan() : false);
    } else {
      platform::ShowMessage("Clock in first!");
      CloseAllTables();
    }
  }
  // A refused user also ends with mrOk, so this result does not tell the caller that the sign-in
  // succeeded.
  SetModalResult(platform::mrOk);
}

void TInput3Form::AdvGlowButton2Click() { SetModalResult(platform::mrCancel); }

void TInput3Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetModalResult(platform::mrCancel);
    return;
  }
  Form::keyPressEvent(event);
}

void TInput3Form::FormClose() {
  // Cancelling must stop a pending finger sign-in, or the timer would still run Ok_ButtonClick on
  // the closed form.
  Timer1->stop();
  CloseKeyPad();
}
