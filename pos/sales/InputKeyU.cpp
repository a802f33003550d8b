#include "pos/sales/InputKeyU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/InPutKey3.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/SelectU.h"
#include "pos/staff/ClockInU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

std::function<void(QWidget* owner)> TInputKeyForm::ShowClockInForm = [](QWidget* owner) { ::ShowClockInForm(owner); };

namespace {

QString FirstNameOf(int user) {
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select FIRSTNAME from USERS where USERID = ? and UACTIVE = true", {user});
  return q.next() ? q.value(0).toString() : QString();
}

}  // namespace

TInputKeyForm::TInputKeyForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("InputKeyForm");
  const TCodePromptParts p = BuildCodePrompt(*this, "PassEdit");
  PassEdit = p.Edit;
  Ok_Button = p.Ok_Button;
  AdvGlowButton2 = p.AdvGlowButton2;
  Image1 = p.Image1;
  TouchKeyboard1 = p.TouchKeyboard1;
  Timer1 = p.Timer1;
  Table_NumEdit = new QLineEdit(this);
  Table_NumEdit->setObjectName("Table_NumEdit");
  Table_NumEdit->setPlaceholderText("T-Number");
  Table_NumEdit->setFont(PassEdit->font());
  Table_NumEdit->setAlignment(Qt::AlignCenter);
  if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(Table_NumEdit, 4, 1, 1, 2);
  connect(Ok_Button, &QPushButton::clicked, this, &TInputKeyForm::Ok_ButtonClick);
  connect(PassEdit, &QLineEdit::returnPressed, this, &TInputKeyForm::Ok_ButtonClick);
  connect(Table_NumEdit, &QLineEdit::returnPressed, this, &TInputKeyForm::Ok_ButtonClick);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TInputKeyForm::AdvGlowButton2Click);
}

void TInputKeyForm::FormShow() {
  const bool tNum = CashForm && CashForm->GetTnumState();
  Table_NumEdit->setVisible(tNum);
  PassEdit->clear();
  PassEdit->setFocus();
  KeyPad_CompName = "PassEdit";
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = "InputKeyForm";
}

void TInputKeyForm::SignOut() {
  if (!MainForm) return;
  MainForm->The_UserID = 0;
  MainForm->The_User_GrantAccess = 0;
}

void TInputKeyForm::TypeAgain(QLineEdit* pEdit) {
  // The message took the focus; without a window manager nobody gives it back to the prompt.
  raise();
  activateWindow();
  pEdit->setFocus();
}

void TInputKeyForm::Ok_ButtonClick() {
  if (!MainForm || !CashForm) return;
  int user = 0;
  QString firstName;
  bool lockedOut = false;
  try {
    if (FloorPlanUser > 0) {
      firstName = FirstNameOf(FloorPlanUser);
      if (!firstName.isNull()) user = FloorPlanUser;
    } else {
      if (PassEdit->text().isEmpty()) return;
      user = UserOfAccessCode(PassEdit->text(), "Start sale", &firstName, &lockedOut);
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    TypeAgain(PassEdit);
    return;
  }
  PassEdit->clear();
  if (user == 0) {
    if (!lockedOut) platform::ShowMessage("Password not valid!");
    TypeAgain(PassEdit);
    return;
  }
  MainForm->The_UserID = user;
  MainForm->The_User_GrantAccess = user;
  // A sale that needs right 31 is refused outright: nobody else is asked for a code here.
  if (Access != 0 && !MainForm->CheckAccess(31, user, false)) {
    platform::ShowMessage("Access not allowed: " + TMainForm::Get_AccessName(31));
    SignOut();
    TypeAgain(PassEdit);
    return;
  }
  if (!ClockedIN(user)) {
    if (ShowClockInForm) ShowClockInForm(this);
    if (!ClockedIN(user)) {
      platform::ShowMessage("Clock in first!");
      SignOut();
      TypeAgain(PassEdit);
      return;
    }
    // The clock form may have identified someone else; the code typed here decides.
    MainForm->The_UserID = user;
    MainForm->The_User_GrantAccess = user;
  }

  QString number;
  if (CashForm->GetTnumState()) {
    const QString tNumber = Table_NumEdit->text().trimmed();
    if (tNumber.isEmpty()) {
      platform::ShowMessage("You must specify a T-Number");
      TypeAgain(Table_NumEdit);
      return;
    }
    if (CashForm->Life.TNumberIsOpen(tNumber)) {
      platform::MessageDlg("Transaction " + tNumber.toUpper() + " already OPEN", platform::MsgType::Information,
                           platform::mbOK);
      TypeAgain(Table_NumEdit);
      return;
    }
    number = tNumber.toUpper();
  } else {
    // The current order number; the counter moves on when the sale takes it.
    QString prefix;
    try {
      const int current = MainForm->Table_Number(prefix, 0);
      number = (prefix + QString::number(current)).trimmed();
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
      return;
    }
  }

  auto* menu = qobject_cast<TSelectForm*>(parentWidget());
  if (menu) {
    menu->SetSaleNumber(number);
  } else {
    CashForm->ServerTableNum = number;
    CashForm->TnumPanel->setText(number);
  }
  CashForm->BTN_Label->setText(number);
  CashForm->ServerName = firstName;
  CashForm->UserLabel->setText(firstName);
  CloseKeyPad();
  SetModalResult(platform::mrOk);
  hide();
  if (menu) menu->CloseMenu();
}

void TInputKeyForm::AdvGlowButton2Click() { SetModalResult(platform::mrCancel); }

void TInputKeyForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetModalResult(platform::mrCancel);
    return;
  }
  Form::keyPressEvent(event);
}

void TInputKeyForm::FormClose() { CloseKeyPad(); }

void InstallInputKeyForm() {
  SelectLinks.UserCodePrompt = [](TSelectForm& menu, const QString& tNumber, int floorPlanUser, int floorPlanTable) {
    TInputKeyForm prompt(&menu);
    prompt.Table_NumEdit->setText(tNumber);
    if (floorPlanUser <= 0) {
      prompt.ShowModal();
      return;
    }
    prompt.FloorPlanUser = floorPlanUser;
    prompt.show();
    prompt.Table_NumEdit->setText(QString::number(floorPlanTable));
    prompt.Ok_ButtonClick();
  };
  SelectLinks.ShowClockInForm = [](TSelectForm& menu) { ShowClockInForm(&menu); };
}
