/*
 * Shows a small modal dialog listing the store's bank accounts and hands the one chosen back as
 * key and name. The constructor fills the box from the books, and PickBankAccount runs the dialog
 * and reads the box afterwards.
 */
#include "pos/accounting/BankPickerU.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "platform/Dialogs.h"
#include "shared/DBConnectionModU.h"

TBank::TBank(QWidget* owner) : Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("Bank");
  setWindowTitle("Bank");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel("Bank Account", this));
  dbBankBox = new QComboBox(this);
  dbBankBox->setObjectName("dbBankBox");
  dbBankBox->setMinimumContentsLength(30);
  dbBankBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  root->addWidget(dbBankBox);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  Button1 = new TAdvGlowButton("Ok", this);
  Button1->setObjectName("Button1");
  Button1->setMinimumSize(90, 34);
  row->addWidget(Button1);
  root->addLayout(row);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  accounting::TryBooks("The bank accounts could not be read.", [this] {
    for (const accounting::RBankAccount& a : accounting::BankAccNames(dmDBConnection->QueltoDBConnection.Db()))
      dbBankBox->addItem(a.Name, a.ID);
  });
  // Qt selects the first item added to an empty box, so the selection is cleared here; otherwise
  // pressing Ok untouched would return the first account.
  dbBankBox->setCurrentIndex(-1);
  setFixedSize(sizeHint().expandedTo(QSize(320, 120)));
}

void TBank::Button1Click() {
  SetModalResult(platform::mrOk);
  close();
}

namespace accounting {

std::optional<RBankAccount> PickBankAccount(QWidget* owner) {
  TBank picker(owner);
  picker.ShowModal();
  // The box decides, not the modal result: an account left selected counts as chosen however the
  // dialog was closed.
  if (picker.dbBankBox->currentText().isEmpty() || picker.dbBankBox->currentIndex() < 0) return std::nullopt;
  return RBankAccount{picker.dbBankBox->currentData().toInt(), picker.dbBankBox->currentText()};
}

}  // namespace accounting
