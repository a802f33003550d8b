#include "pos/core/OptionU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/AutoStart.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/CalculatorU.h"

namespace {
constexpr const char* kSection = "Calc\\Options";

bool ToNumber(const QString& text, double& value) {
  bool ok = false;
  value = QLocale().toDouble(text.trimmed(), &ok);
  if (!ok) value = text.trimmed().toDouble(&ok);
  return ok;
}
}  // namespace

TOptionForm::TOptionForm(TCalculator* owner) : Form(owner, Qt::Dialog), fCalc(owner) {
  setObjectName("OptionForm");
  setWindowTitle("Options");
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  VatEdit = new QLineEdit(this);
  auto* vatRow = new QHBoxLayout;
  vatRow->addWidget(VatEdit);
  vatRow->addWidget(new QLabel("%", this));
  form->addRow("VAT\\TAX", vatRow);
  NameEdit = new QLineEdit(this);
  form->addRow("VAT\\TAX Button Name", NameEdit);
  DesEdit = new QLineEdit(this);
  form->addRow("Decimal points", DesEdit);
  root->addLayout(form);
  CheckBox1 = new QCheckBox("Start up with windows", this);
  root->addWidget(CheckBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKButton = new QPushButton("OK", this);
  CloseButton = new QPushButton("Close", this);
  buttons->addWidget(OKButton);
  buttons->addWidget(CloseButton);
  root->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, &TOptionForm::OKButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  connect(NameEdit, &QLineEdit::textEdited, this, &TOptionForm::NameEditChange);
}

void TOptionForm::FormShow() {
  platform::Registry reg;
  NameEdit->setText(reg.ReadString(kSection, "VATName", "VAT"));
  fLastName = NameEdit->text();
  CheckBox1->setChecked(reg.ReadBool(kSection, "IconTray", false));
  DesEdit->setText(QString::number(reg.ReadInteger(kSection, "NumOfDes", 2)));
  VatEdit->setText(reg.ReadString(kSection, "VAT", "15"));
}

void TOptionForm::NameEditChange() {
  if (NameEdit->text().size() > 3) {
    NameEdit->setText(fLastName);
    platform::ShowMessage("Only 3 Characters are allowed");
    return;
  }
  fLastName = NameEdit->text();
}

void TOptionForm::OKButtonClick() {
  if (VatEdit->text().trimmed().isEmpty() || NameEdit->text().trimmed().isEmpty() ||
      DesEdit->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter all fields");
    return;
  }
  double rate = 0;
  if (!ToNumber(VatEdit->text(), rate)) {
    platform::ShowMessage("Use a real value for the VAT/TAX please!");
    return;
  }
  // The rate counts at once, even when the decimals are refused below.
  if (fCalc) fCalc->SetVatRate(rate);
  bool ok = false;
  const int decimals = DesEdit->text().trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Use a real value for the VAT/TAX please!");
    return;
  }
  if (decimals >= 8) {
    platform::ShowMessage("To many decimal positions");
    return;
  }
  const QString name = NameEdit->text().trimmed().toUpper();
  if (fCalc) {
    fCalc->NumOfDes = decimals;
    fCalc->VatName = name;
    fCalc->VVatButton->setText("&V " + name);
    fCalc->IVatButton->setText("&I " + name);
    fCalc->EVatButton->setText("&E " + name);
    fCalc->VVatButton->setToolTip("Calculate " + name);
    fCalc->IVatButton->setToolTip("Include " + name);
    fCalc->EVatButton->setToolTip("Exclude " + name);
  }
  platform::Registry reg;
  reg.WriteString(kSection, "VATName", name);
  reg.WriteBool(kSection, "IconTray", CheckBox1->isChecked());
  reg.WriteInteger(kSection, "NumOfDes", decimals);
  reg.WriteString(kSection, "VAT", VatEdit->text().trimmed());
  if (!platform::SetRunAtLogOn(kRunName, QCoreApplication::applicationFilePath(), CheckBox1->isChecked()))
    platform::ShowMessage("The start at log-on could not be changed.");
  close();
}
