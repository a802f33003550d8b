#include "pos/tender/GiveDiscountU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/PasswordU.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/tender/TenderWrites.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

QLineEdit* Edit(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight);
  QFont f = e->font();
  f.setPointSize(14);
  e->setFont(f);
  e->setMinimumHeight(34);
  return e;
}

std::optional<double> Percent(QString text, QChar decimal) {
  text = text.trimmed();
  if (!decimal.isNull() && decimal != QLatin1Char('.')) text.replace(decimal, QLatin1Char('.'));
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) return std::nullopt;
  return value;
}

}  // namespace

// ---- "Staff" ----

TStaffOptionForm::TStaffOptionForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName(QStringLiteral("StaffOptionForm"));
  setWindowTitle(QStringLiteral("Staff"));
  SetPosition(poOwnerFormCenter);
  auto* main = new QVBoxLayout(this);
  main->addWidget(new QLabel(QStringLiteral("Select User Name"), this));
  NameBox = new QComboBox(this);
  NameBox->setMinimumWidth(260);
  main->addWidget(NameBox);
  AdvGlowButton1 = new TAdvGlowButton(QStringLiteral("Exit"), this);
  AdvGlowButton1->setMinimumHeight(40);
  main->addWidget(AdvGlowButton1);
  SetCancelButton(AdvGlowButton1);
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { close(); });
  connect(NameBox, &QComboBox::activated, this, [this] { close(); });
}

void TStaffOptionForm::FormShow() {
  if (NameBox->count() > 0) return;
  try {
    QSqlQuery q = ExecSql(tender::TenderDb(),
                          "select USERID, FIRSTNAME, LASTNAME from USERS where UACTIVE = true order by FIRSTNAME");
    while (q.next())
      NameBox->addItem(q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString(), q.value(0).toInt());
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The staff list could not be read: ") + e.Message());
  }
  NameBox->setCurrentIndex(-1);
}

int TStaffOptionForm::ChosenUser() const {
  if (NameBox->currentIndex() < 0 || NameBox->currentText().isEmpty()) return 0;
  return NameBox->currentData().toInt();
}

// ---- "Discount" ----

TGiveDiscountForm::TGiveDiscountForm(TCashForm& cash, QWidget* owner)
    : platform::Form(owner ? owner : static_cast<QWidget*>(&cash), Qt::Dialog), Cash(cash) {
  setObjectName(QStringLiteral("GiveDiscountForm"));
  setWindowTitle(QStringLiteral("Discount"));
  SetPosition(poOwnerFormCenter);
  auto* main = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* totals = new QGridLayout;
  TotalEdit = Edit(this, QStringLiteral("TotalEdit"));
  NewTotalEdit = Edit(this, QStringLiteral("NewTotalEdit"));
  TotalEdit->setReadOnly(true);
  NewTotalEdit->setReadOnly(true);
  NewTotalEdit->setFocusPolicy(Qt::NoFocus);
  totals->addWidget(new QLabel(QStringLiteral("Invoice Total"), this), 0, 0);
  totals->addWidget(TotalEdit, 0, 1);
  totals->addWidget(new QLabel(QStringLiteral("New Amount"), this), 1, 0);
  totals->addWidget(NewTotalEdit, 1, 1);
  left->addLayout(totals);

  auto* group = new QGroupBox(QStringLiteral("  Discount  "), this);
  auto* g = new QGridLayout(group);
  RandEdit = Edit(group, QStringLiteral("RandEdit"));
  PercentEdit = Edit(group, QStringLiteral("PercentEdit"));
  g->addWidget(new QLabel(QStringLiteral("Amount"), group), 0, 0);
  g->addWidget(RandEdit, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("or"), group), 1, 1, Qt::AlignHCenter);
  g->addWidget(new QLabel(QStringLiteral("Percent ( % )"), group), 2, 0);
  g->addWidget(PercentEdit, 2, 1);
  left->addWidget(group);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setMaxLength(250);
  left->addWidget(new QLabel(QStringLiteral("Notes:"), this));
  left->addWidget(Edit1);

  auto* buttons = new QGridLayout;
  AdvGlowButton4 = new TAdvGlowButton(QStringLiteral("Give Disc"), this);
  AdvGlowButton5 = new TAdvGlowButton(QStringLiteral("Staff Discount"), this);
  AdvGlowButton2 = new TAdvGlowButton(QStringLiteral("Supervisor"), this);
  AdvGlowButton3 = new TAdvGlowButton(QStringLiteral("Clear Disc"), this);
  AdvGlowButton1 = new TAdvGlowButton(QStringLiteral("Exit"), this);
  int i = 0;
  for (TAdvGlowButton* b : {AdvGlowButton4, AdvGlowButton5, AdvGlowButton2, AdvGlowButton3, AdvGlowButton1}) {
    b->setMinimumSize(120, 44);
    buttons->addWidget(b, i / 3, i % 3);
    ++i;
  }
  left->addLayout(buttons);
  main->addLayout(left, 1);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->SetKeyboardType(QStringLiteral("NumPad"));
  main->addWidget(TouchKeyboard1);
  SetCancelButton(AdvGlowButton1);

  for (QLineEdit* e : {TotalEdit, RandEdit, PercentEdit, Edit1}) e->installEventFilter(this);
  const auto typed = [this](QLineEdit* e, void (TGiveDiscountForm::*handler)()) {
    connect(e, &QLineEdit::textEdited, this, [this, e, handler] {
      QLineEdit* before = fTyping;
      fTyping = e;
      (this->*handler)();
      fTyping = before;
    });
  };
  typed(RandEdit, &TGiveDiscountForm::RandEditChange);
  typed(PercentEdit, &TGiveDiscountForm::PercentEditChange);
  typed(Edit1, &TGiveDiscountForm::PercentEditChange);
  connect(AdvGlowButton4, &QAbstractButton::clicked, this, &TGiveDiscountForm::AdvGlowButton4Click);
  connect(AdvGlowButton5, &QAbstractButton::clicked, this, &TGiveDiscountForm::AdvGlowButton5Click);
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, &TGiveDiscountForm::AdvGlowButton2Click);
  connect(AdvGlowButton3, &QAbstractButton::clicked, this, &TGiveDiscountForm::AdvGlowButton3Click);
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, &TGiveDiscountForm::AdvGlowButton1Click);
  fStaffID = -1;
  resize(700, 400);
}

void TGiveDiscountForm::FormShow() {
  QString total = Cash.ToTalEdit ? Cash.ToTalEdit->text().trimmed() : QString();
  if (!Cash.DecimalSeparator.isNull()) total.replace(Cash.DecimalSeparator, QLatin1Char('.'));
  Total = Currency::Parse(total).value_or(Currency());
  TotalEdit->setText(Cash.gCurrency.TheSymbol + Total.Format(2));
  NewTotalEdit->setText(Cash.gCurrency.TheSymbol + Total.Format(2));
  SaveFlag = false;
  RandEdit->setFocus();
  KeyPad_CompName = QStringLiteral("RandEdit");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("GiveDiscountForm");
}

void TGiveDiscountForm::FormClose() { CloseKeyPad(); }

void TGiveDiscountForm::SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  edit->setText(text);
  // Typing and a set text run the same handler; the handlers stop once the fields agree.
  if (fDepth > 4) return;
  ++fDepth;
  if (edit == RandEdit) RandEditChange();
  else if (edit == PercentEdit || edit == Edit1) PercentEditChange();
  --fDepth;
}

bool TGiveDiscountForm::Focused(QLineEdit* edit) const { return fTyping ? fTyping == edit : edit->hasFocus(); }

void TGiveDiscountForm::Refuse(const QString& message) {
  platform::ShowMessage(message);
  SaveFlag = false;
  Curr1 = Currency();
  SetText(RandEdit, QString());
  SetText(PercentEdit, QString());
  NewTotalEdit->setText(Total.Format(2));
}

void TGiveDiscountForm::RandEditChange() {
  const QString text = RandEdit->text().trimmed();
  if (text.isEmpty()) {
    Curr1 = Curr1_temp = Currency();
    SetText(PercentEdit, QString());
    NewTotalEdit->setText(Total.Format(2));
    return;
  }
  QString plain = text;
  if (!Cash.DecimalSeparator.isNull()) plain.replace(Cash.DecimalSeparator, QLatin1Char('.'));
  const std::optional<Currency> amount = Currency::Parse(plain);
  Curr1 = amount.value_or(Currency());
  if (!amount) SetText(RandEdit, QString());
  // A negative discount would raise the price.
  if (Curr1 < Currency()) {
    Refuse(QStringLiteral("A discount can not be negative"));
    return;
  }
  if (Curr1 > Total) {
    Refuse(QStringLiteral("Discount is to big"));
    return;
  }
  CDisc = Total - Curr1;
  NewTotalEdit->setText(CDisc.Format(2));
  const double percent = Total.IsZero() ? 0 : Curr1.ToDouble() / Total.ToDouble() * 100;
  if (!Focused(PercentEdit) && percent != Disc_Temp) SetText(PercentEdit, QString::number(percent, 'f', 4));
  SaveFlag = true;
}

void TGiveDiscountForm::PercentEditChange() {
  const QString text = PercentEdit->text().trimmed();
  if (text.isEmpty()) {
    SetText(RandEdit, QString());
    Curr1 = Currency();
    Disc_Temp = 0;
    NewTotalEdit->setText(Total.Format(2));
    return;
  }
  const std::optional<double> percent = Percent(text, Cash.DecimalSeparator);
  if (!percent) {
    Refuse(QStringLiteral("Only real falues please!"));
    return;
  }
  if (*percent < 0) {
    Disc_Temp = 0;
    Refuse(QStringLiteral("A discount can not be negative"));
    return;
  }
  if (*percent > 100) {
    Disc_Temp = 0;
    Refuse(QStringLiteral("Discount is to big"));
    return;
  }
  Disc_Temp = *percent;
  if (!Focused(RandEdit)) {
    Curr1_temp = Currency::FromDouble(Total.ToDouble() * *percent / 100);
    if (Curr1 != Curr1_temp.Rounded(2)) SetText(RandEdit, Curr1_temp.Format(2));
  }
  NewTotalEdit->setText((Total - Curr1).Format(2));
  SaveFlag = true;
}

bool TGiveDiscountForm::Authorised(int N) {
  if (!MainForm) return false;
  // The limit below is that of whoever grants this change, never of someone who granted an earlier one.
  MainForm->The_User_GrantAccess = MainForm->The_UserID;
  if (MainForm->FlagForTilMode) {
    TPassword_Form prompt(this);
    prompt.PassNum = 3;
    prompt.ShowModal();
    return prompt.UserFound;
  }
  return MainForm->CheckAccess(N, MainForm->The_UserID, true);
}

void TGiveDiscountForm::ClearFields() {
  // A plain set runs no handler.
  RandEdit->clear();
  PercentEdit->clear();
}

void TGiveDiscountForm::SaveDiscount(int N) {
  if (!SaveFlag) {
    platform::MessageDlg(QStringLiteral("No Discount"), platform::MsgType::Information, platform::mbOK);
    RandEdit->setFocus();
    return;
  }
  if (PercentEdit->text().trimmed().isEmpty()) return;
  if (!Authorised(N)) return;
  const double percent = Percent(PercentEdit->text(), Cash.DecimalSeparator).value_or(0);
  if (!MainForm->CheckDiscount(percent, MainForm->The_User_GrantAccess)) {
    RandEdit->setFocus();
    return;
  }
  const int sale = Cash.opentable_ID_Var;
  const Currency amount = Curr1;
  const int user = MainForm->The_UserID;
  const QString reason = Edit1->text().left(250);
  bool found = false;
  if (!tender::RunTenderUnit(QStringLiteral("The discount could not be stored."), [&](const QSqlDatabase& db) {
        found = ExecSql(db, "update OPENTABLETEMP set DISCOUNTED = ? where OPENTABLEID = ?", {amount.ToVariant(), sale})
                    .numRowsAffected() > 0;
        if (!found) return;
        const int updated = ExecSql(db,
                                    "update GIVEDISCOUNT set USERID = ?, STAFFDISCOUNT = ?, REASON = ? "
                                    "where OPENTABLEID = ?",
                                    {user, fStaffID, reason, sale})
                                .numRowsAffected();
        if (updated == 0)
          ExecSql(db,
                  "insert into GIVEDISCOUNT (GIVEDISCOUNTID, USERID, OPENTABLEID, STAFFDISCOUNT, REASON) "
                  "values (?, ?, ?, ?, ?)",
                  {TSaleLifecycle::NextKey(QStringLiteral("GIVEDISCOUNT")), user, sale, fStaffID, reason});
      }))
    return;
  if (found) {
    Cash.DiscountTotal = amount;
    Cash.ShowSale();
  }
  ClearFields();
  close();
}

void TGiveDiscountForm::AdvGlowButton4Click() {
  fStaffID = -1;
  SaveDiscount(3);
}

void TGiveDiscountForm::AdvGlowButton5Click() {
  fStaffID = -1;
  if (Edit1->text().isEmpty()) Edit1->setText(QStringLiteral("Staff Discount"));
  TStaffOptionForm staff(this);
  staff.ShowModal();
  const int chosen = staff.ChosenUser();
  if (chosen == 0) return;
  fStaffID = chosen;
  SaveDiscount(52);
}

void TGiveDiscountForm::AdvGlowButton2Click() {
  if (!MainForm || MainForm->FlagForTilMode) return;
  const int remembered = MainForm->The_UserID;
  TPassword_Form prompt(this);
  prompt.PassNum = 3;
  prompt.ShowModal();
  if (!prompt.UserFound) return;
  MainForm->The_UserID = MainForm->The_User_GrantAccess;
  AdvGlowButton4Click();
  MainForm->The_UserID = remembered;
}

void TGiveDiscountForm::AdvGlowButton3Click() {
  if (!Authorised(3)) return;
  const int sale = Cash.opentable_ID_Var;
  if (!tender::RunTenderUnit(QStringLiteral("The discount could not be removed."), [&](const QSqlDatabase& db) {
        ExecSql(db, "update OPENTABLETEMP set DISCOUNTED = 0 where OPENTABLEID = ?", {sale});
        ExecSql(db, "delete from GIVEDISCOUNT where OPENTABLEID = ?", {sale});
      }))
    return;
  Cash.DiscountTotal = Currency();
  Cash.ShowSale();
  ClearFields();
  close();
}

void TGiveDiscountForm::AdvGlowButton1Click() {
  ClearFields();
  close();
}

bool TGiveDiscountForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == RandEdit) KeyPad_CompName = QStringLiteral("RandEdit");
    else if (watched == PercentEdit || watched == Edit1) KeyPad_CompName = QStringLiteral("PercentEdit");
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool next = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (watched == RandEdit && next) {
      PercentEdit->setFocus();
      return true;
    }
    if ((watched == PercentEdit || watched == Edit1) && next) {
      AdvGlowButton4->setFocus();
      return true;
    }
    if (watched == TotalEdit && key == Qt::Key_Down) {
      RandEdit->setFocus();
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}
