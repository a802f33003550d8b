#include "pos/sales/TillUserU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

QSqlDatabase MainDb() { return dmDBConnection->QueltoDBConnection.Db(); }

}  // namespace

TfrmTillUser::TfrmTillUser(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmTillUser");
  setWindowTitle("Set user and T-Number");
  edtTNumber = new QLineEdit(this);
  edtTNumber->setObjectName("edtTNumber");
  cbUser = new QComboBox(this);
  cbUser->setObjectName("cbUser");
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  btnOk = new QPushButton("Ok", this);
  btnOk->setObjectName("btnOk");
  btnExit = new QPushButton("Exit", this);
  btnExit->setObjectName("btnExit");

  auto* form = new QFormLayout(this);
  form->addRow("T-Number", edtTNumber);
  form->addRow("User", cbUser);
  form->addRow("Password", edtPassword);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnOk);
  buttons->addWidget(btnExit);
  form->addRow(buttons);

  // Enter walks T-number, user, password, then confirms.
  connect(edtTNumber, &QLineEdit::returnPressed, cbUser, qOverload<>(&QWidget::setFocus));
  connect(cbUser, &QComboBox::activated, this, [this] {
    if (edtPassword->isEnabled()) edtPassword->setFocus();
    else btnOkClick();
  });
  connect(edtPassword, &QLineEdit::returnPressed, this, &TfrmTillUser::btnOkClick);
  connect(btnOk, &QPushButton::clicked, this, &TfrmTillUser::btnOkClick);
  connect(btnExit, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  SetCancelButton(btnExit);
  LoadUsers();
}

void TfrmTillUser::LoadUsers() {
  QSqlQuery q = ExecSql(MainDb(), "select USERID, FIRSTNAME, LASTNAME from USERS order by FIRSTNAME, LASTNAME");
  while (q.next()) cbUser->addItem((q.value(1).toString() + " " + q.value(2).toString()).trimmed(), q.value(0));
  cbUser->setCurrentIndex(-1);
}

void TfrmTillUser::SelectUser(int pUserID) { cbUser->setCurrentIndex(cbUser->findData(pUserID)); }

void TfrmTillUser::FormShow() {
  edtPassword->setEnabled(PasswordCheck);
  edtTNumber->setFocus();
}

void TfrmTillUser::btnOkClick() {
  const QString tNumber = edtTNumber->text();
  if (ExecSql(MainDb(),
              "select 1 from OPENTABLETEMP where COMMENT = 'open' and upper(TABLENUMBER) = upper(?) rows 1",
              {tNumber})
          .next()) {
    platform::MessageDlg("Transaction " + tNumber.toUpper() + " already OPEN", platform::MsgType::Information,
                         platform::mbOK);
    return;
  }
  const QVariant user = cbUser->currentData();
  // The box is disabled on showing when no password is asked; a scripted answer may not show it.
  if (PasswordCheck) {
    if (!user.isValid() || !MainForm || !MainForm->CheckUserCode(user.toInt(), edtPassword->text(), windowTitle()))
      return;
  }
  ClickedOK = true;
  fTillTNumber = tNumber;
  fTillUser = user.isValid() ? user.toInt() : -1;
  SetModalResult(platform::mrOk);
}
