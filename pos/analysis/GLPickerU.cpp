/*
 * Fills a box with the stock ledger accounts and records how the user left the dialog. Each button
 * sets gState before closing, and the caller reads it together with KeyValue afterwards. "Clear"
 * counts as "set" with key -1, which tells it apart from a cancel.
 */
#include "pos/analysis/GLPickerU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "platform/Exception.h"
#include "pos/analysis/CategoryTreeTransfer.h"
#include "pos/core/DBLookupBox.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

TfrmGLPicker::TfrmGLPicker(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmGLPicker");
  setWindowTitle("GL Accounts");
  SetPosition(poOwnerFormCenter);
  auto* l = new QGridLayout(this);
  Label1 = new QLabel("GL Account", this);
  CatBox = new QComboBox(this);
  CatBox->setMinimumWidth(360);
  CatBox->setMaxVisibleItems(20);
  l->addWidget(Label1, 0, 0);
  l->addWidget(CatBox, 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = new QPushButton("Ok", this);
  Button2 = new QPushButton("Cancel", this);
  Button3 = new QPushButton("Clear", this);
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  l->addLayout(buttons, 1, 0, 1, 2);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  SetCancelButton(Button2);
}

void TfrmGLPicker::FormShow() {
  // Closing by the window's own button leaves "cancel".
  gState = "cancel";
  // The accounts are read afresh at each show and none is left chosen, so a key set before the
  // dialog shows does not last. After a failed read the box stays empty.
  CatBox->clear();
  if (!dmDBConnection) return;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    for (const cattree::RLedgerAccount& a : cattree::StockAccounts(dmDBConnection->QueltoDBConnection.Db()))
      CatBox->addItem(a.GroupedCat, a.Id);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  CatBox->setCurrentIndex(-1);
}

int TfrmGLPicker::KeyValue() const { return CatBox->currentIndex() < 0 ? -1 : CatBox->currentData().toInt(); }

// findData gives -1 for a key not in the list, and index -1 shows no account; Button3Click clears
// the box this way with key -1.
void TfrmGLPicker::SetKeyValue(int key) { CatBox->setCurrentIndex(CatBox->findData(key)); }

// Ok with no account chosen also reports "set", with key -1, just as "Clear" does.
void TfrmGLPicker::Button1Click() {
  gState = "set";
  close();
}

void TfrmGLPicker::Button2Click() {
  gState = "cancel";
  close();
}

void TfrmGLPicker::Button3Click() {
  SetKeyValue(-1);
  gState = "set";
  close();
}
