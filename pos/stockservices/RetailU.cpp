/*
 * Shows a small modal dialog with a list of five prices and closes it with an OK or Cancel result;
 * the chosen index is turned into a column name by PriceColumn, and the dialog itself reads and
 * writes no stored data.
 */
#include "pos/stockservices/RetailU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TRetailForm::TRetailForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("RetailForm");
  setWindowTitle("Price");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel("Changes will apply to....", this));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  // The order of these entries must match the array in PriceColumn: index 2, "Wholesale 2 price
  // incl VAT", gives "Other". Moving or adding an entry needs the same change there.
  ComboBox1->addItems({"Retail price incl VAT", "Wholesale 1 price incl VAT", "Wholesale 2 price incl VAT",
                       "Wholesale 3 price incl VAT", "Set special price incl VAT"});
  root->addWidget(ComboBox1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  root->addLayout(buttons);
  SetCancelButton(CancelButton);
  resize(340, 120);
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

void TRetailForm::FormShow() { ComboBox1->setFocus(); }

QString TRetailForm::PriceColumn(int pIndex) {
  static const char* const columns[] = {"RetailPrice", "WholeSale", "Other", "OTHER2", "SPECIALPRICE"};
  // The range check also covers the -1 that a QComboBox reports with nothing selected, which gives
  // an empty name.
  return pIndex >= 0 && pIndex < 5 ? QString::fromLatin1(columns[pIndex]) : QString();
}
