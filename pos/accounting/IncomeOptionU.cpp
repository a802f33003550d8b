/*
 * Lets the user pick the month in which the financial year starts. The form preselects the current
 * setting, and OK writes the new one through MainForm and reports mrOk, which tells the statement
 * screen to rebuild.
 */
#include "pos/accounting/IncomeOptionU.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "pos/accounting/IncomeU.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"

TIncomeOptionForm::TIncomeOptionForm(QWidget* owner) : Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("IncomeOptionForm");
  setWindowTitle("Options...");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel("The start of the Financial Year", this));
  MonthComboBox = new QComboBox(this);
  MonthComboBox->setObjectName("MonthComboBox");
  // Calendar order is required: the list index plus one is the month number.
  MonthComboBox->addItems({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                           "October", "November", "December"});
  root->addWidget(MonthComboBox);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  BitBtn1 = new TAdvGlowButton("&OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new TAdvGlowButton("&Cancel", this);
  BitBtn2->setObjectName("BitBtn2");
  for (TAdvGlowButton* b : {BitBtn1, BitBtn2}) {
    b->setMinimumSize(90, 34);
    row->addWidget(b);
  }
  root->addLayout(row);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
  setFixedSize(sizeHint().expandedTo(QSize(300, 120)));
  // Called once the list is filled, since an index can't be selected in an empty box.
  FormShow();
}

void TIncomeOptionForm::FormShow() { MonthComboBox->setCurrentIndex(TIncomeStatmentForm::FirstMonth() - 1); }

void TIncomeOptionForm::BitBtn1Click() {
  // Without a MainForm nothing is stored, yet the dialog still ends with OK.
  if (MainForm) MainForm->Write_FinMonth(MonthComboBox->currentIndex() + 1);
  SetModalResult(platform::mrOk);
  close();
}
