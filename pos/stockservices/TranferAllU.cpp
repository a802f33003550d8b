/*
 * Shows a supplier box and, on OK, links the caller's selected products to the supplier chosen
 * there. The caller sets TransferFlag, ListedProducts and SelectedProducts before showing the
 * form. OKButtonClick then asks for confirmation, adds the links in one write unit and leaves
 * their number in Added. With TransferFlag off it just closes, and the choice stays readable in
 * CompComboBox.
 */
#include "pos/stockservices/TranferAllU.h"

#include <QtWidgets/QBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/ProductRemoval.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

TTransferAll::TTransferAll(QWidget* owner) : platform::Form(owner) {
  setObjectName("TransferAll");
  setWindowTitle("Product transfer");
  SetPosition(poOwnerFormCenter);
  resize(460, 190);
  auto* root = new QVBoxLayout(this);
  TransLabel = new QLabel("Transfer selected product(s) to...", this);
  TransLabel->setObjectName("TransLabel");
  QFont f = TransLabel->font();
  f.setBold(true);
  TransLabel->setFont(f);
  root->addWidget(TransLabel);
  CompComboBox = new TDBLookupBox(this);
  CompComboBox->setObjectName("CompComboBox");
  CompComboBox->setMinimumWidth(380);
  root->addWidget(CompComboBox);
  root->addStretch(1);
  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName("CancelButton");
  for (QPushButton* b : {OKButton, CancelButton}) b->setMinimumSize(110, 40);
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  root->addLayout(buttons);
  SetCancelButton(CancelButton);

  // The source is set once, at construction; FormShow does not set it again.
  CompComboBox->SetSource(stock::SupplierListSource());
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });
}

void TTransferAll::FormShow() {
  if (TransferFlag) CompComboBox->setFocus();
}

void TTransferAll::OKButtonClick() {
  // Reset first, so an OK that links nothing does not leave the count of an earlier one.
  Added = 0;
  const int supplier = CompComboBox->KeyInt();
  // The tests run from left to right, so the question appears only in transfer mode, with a
  // supplier chosen (a key of -1 counts as none) and a listing that is not empty.
  if (TransferFlag && supplier != -1 && ListedProducts > 0 &&
      platform::MessageDlg("Transfer the selected products  to " + CompComboBox->Text() + "? No products will be deleted!",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrNo) {
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        // AddSupplierLinks draws its new ids through this callback, which asks for the next value
        // for RELATEDSUPPP.
        Added = stock::AddSupplierLinks(db, supplier, SelectedProducts, [] {
          TFDTable table("RELATEDSUPPP");
          return dmDBConnection->GetNextGenValue(&table, false);
        });
      });
    } catch (const platform::Exception& e) {
      // The body may already have set the count when the unit fails, for instance at the commit.
      Added = 0;
      const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
      platform::MessageDlg("The products could not be linked.\n" +
                               (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                               "\nNothing was changed. Please try again.",
                           platform::MsgType::Error, platform::mbOK);
    }
  }
  // The result is mrOk even after a "No" or a failure, so a caller has to look at Added to learn
  // whether links were made.
  SetModalResult(platform::mrOk);
  close();
}
