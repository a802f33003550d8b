#include "pos/sales/MiscU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"

TMiscForm::TMiscForm(QWidget* owner, TOpenSale* sale) : Form(owner, Qt::Dialog), fSale(sale) {
  setObjectName("MiscForm");
  setWindowTitle("Miscellaneous");
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Edit2 = new QLineEdit(Description, this);
  Edit2->setObjectName("Edit2");
  VatComboBox = new QComboBox(this);
  VatComboBox->setObjectName("VatComboBox");
  VatComboBox->addItems({"yes", "no"});
  VatComboBox->hide();
  OkButton = new QPushButton("&Add", this);
  OkButton->setObjectName("OkButton");
  CancelButton = new QPushButton("&Cancel", this);
  CancelButton->setObjectName("CancelButton");

  auto* form = new QFormLayout(this);
  form->addRow("Description", Edit2);
  form->addRow("Amount", Edit1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  form->addRow(buttons);

  connect(Edit1, &QLineEdit::textEdited, this, &TMiscForm::AmountChanged);
  connect(Edit1, &QLineEdit::editingFinished, this, &TMiscForm::AmountChanged);
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { OkButtonClick(); });
  connect(Edit2, &QLineEdit::returnPressed, this, &TMiscForm::DescriptionEnter);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, &TMiscForm::CancelButtonClick);
  SetCancelButton(CancelButton);
}

TMiscForm::~TMiscForm() = default;

TOpenSale* TMiscForm::TargetSale() const { return fSale ? fSale : static_cast<TOpenSale*>(CashForm); }

QString TMiscForm::TargetLocation() const {
  TOpenSale* sale = TargetSale();
  if (CashForm && sale == static_cast<TOpenSale*>(CashForm)) return CashForm->Get_POSLocation();
  if (MainForm) return MainForm->Read_CRegLocation();
  return QStringLiteral("MAIN STORE");
}

void TMiscForm::DoOnShow() {
  Description = Edit2->text();
  const TOpenSale* sale = TargetSale();
  TMiscItem::DoOnShow(sale ? sale->VATReg : QString());
  Edit2->setText(Description);
  VatComboBox->setCurrentIndex(VatChoice == QLatin1String("yes") ? 0 : 1);
}

void TMiscForm::FormShow() {
  DoOnShow();
  Edit2->selectAll();
  Edit2->setFocus();
  KeyPad_CompName = QStringLiteral("Edit1");
  if (MainForm && MainForm->ShowKeyPad) KeyPad_FormName = QStringLiteral("MiscForm");
}

void TMiscForm::FormClose() { CloseKeyPad(); }

void TMiscForm::AmountChanged() {
  Curr1 = ReadAmount(Edit1->text());
  Curr2 = platform::Currency();
}

void TMiscForm::DescriptionEnter() {
  if (Edit1->isHidden()) OkButtonClick();
  else Edit1->setFocus();
}

TMiscAddResult TMiscForm::OkButtonClick() {
  AmountText = Edit1->text();
  Description = Edit2->text();
  VatChoice = VatComboBox->currentText();
  TOpenSale* sale = TargetSale();
  if (!sale) return TMiscAddResult::Refused;
  TMiscAddResult result;
  try {
    result = Add(*sale, TargetLocation());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
    return TMiscAddResult::Refused;
  }
  if (result == TMiscAddResult::Added) {
    SetModalResult(platform::mrOk);
  } else if (result == TMiscAddResult::EmptyAmount) {
    SetModalResult(platform::mrCancel);
  }
  return result;
}

void TMiscForm::CancelButtonClick() { SetModalResult(platform::mrCancel); }
