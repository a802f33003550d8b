/*
 * Lets the user pick one active batch of a product and enter a quantity for it. ProductID has to
 * be set before the form is shown, because showing it reads the batches. Add, a double click and
 * Enter in the grid all go through btnOkButtonClick, which fills BatchNo, BatchExDate, BatchID and
 * BatchQTY for the caller. gCanClose ties the steps together: the form closes only when a handler
 * has allowed it.
 */
#include "pos/stockservices/frmProductBatch.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/stockservices/frameBatch.h"
#include "shared/FDConnection.h"

// The window flags ask for a title bar without a close button, so the form is left through its own
// buttons.
TfProductBatch::TfProductBatch(QWidget* owner)
    : platform::Form(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("fProductBatch");
  setWindowTitle("Batch details");
  NamePanel = new QLabel(this);
  NamePanel->setAlignment(Qt::AlignCenter);
  QFont big = NamePanel->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  NamePanel->setFont(big);
  frameBatch = new TframeProductBatch(this);
  frameBatch->SetColumns({{TframeProductBatch::colBatch, "Batch"},
                          {TframeProductBatch::colExpiry, "Expiry Date"},
                          {TframeProductBatch::colQty, "Qty"}});
  dbgrdBatchGrid = frameBatch->dbgrdBatchGrid;
  // Lets eventFilter see the grid's keys before the grid handles them.
  dbgrdBatchGrid->installEventFilter(this);
  btnOkButton = new QPushButton("&Add", this);
  btnOkButton->setObjectName("btnOkButton");
  btn1 = new QPushButton("&Cancel", this);
  btn1->setObjectName("btn1");
  for (QPushButton* b : {btnOkButton, btn1}) b->setMinimumHeight(48);

  auto* root = new QVBoxLayout(this);
  root->addWidget(NamePanel);
  root->addWidget(frameBatch, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOkButton);
  buttons->addWidget(btn1);
  root->addLayout(buttons);
  resize(560, 420);

  connect(btnOkButton, &QPushButton::clicked, this, &TfProductBatch::btnOkButtonClick);
  connect(btn1, &QPushButton::clicked, this, &TfProductBatch::btn1Click);
  connect(dbgrdBatchGrid, &QTableWidget::cellDoubleClicked, this, [this] { btnOkButtonClick(); });
}

QString TfProductBatch::ProductName() const { return NamePanel->text(); }
void TfProductBatch::SetProductName(const QString& name) { NamePanel->setText(name); }

// Adds up the rows already loaded, which are the active batches only; it is 0 before the first
// RefreshQuery.
double TfProductBatch::ProductQTY() const {
  double sum = 0;
  for (const RBatchRow& r : fRows) sum += r.QTY;
  return sum;
}

// Copies the frame's rows in the same order, so a grid row is also an index into fRows. The copy
// is cleared first; if the read throws, both lists are empty.
void TfProductBatch::RefreshQuery() {
  fRows.clear();
  frameBatch->RefreshQuery(ProductID, true);
  for (const TframeProductBatch::RRow& b : frameBatch->Rows()) fRows << RBatchRow{b.BatchID, b.Description, b.ExpiryDate, b.QTY};
}

void TfProductBatch::FormShow() {
  RefreshQuery();
  dbgrdBatchGrid->setFocus();
}

void TfProductBatch::FormCloseQuery(bool& CanClose) { CanClose = gCanClose; }

bool TfProductBatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dbgrdBatchGrid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnOkButtonClick();
      // The key is used up here, so the grid does not act on it as well.
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

// Asks for the number of items and checks it. Returns false, with `quantity` untouched, if the
// user cancels, leaves it blank, types something that isn't a whole number or declines a question.
bool TfProductBatch::AskBatchQuantity(double batchStock, double& quantity) {
  QString answer = QStringLiteral("1");
  if (!platform::Dialogs::Instance().InputQuery(BatchNo, "Quantity?", answer)) return false;
  const QString text = answer.trimmed();
  if (text.isEmpty()) return false;
  bool ok = false;
  // "2.5" and numbers too large for an int fail here just as letters do. Negative numbers are
  // accepted.
  const int n = text.toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Quantity \"" + answer + "\" not allowed!");
    return false;
  }
  // 50 and -50 pass without a question; 51 and -51 ask.
  if ((n > 50 || n < -50) &&
      platform::MessageDlg("Item count: " + answer + " Continue?", platform::MsgType::Confirmation,
                           platform::mbOK | platform::mbNo) != platform::mrOk)
    return false;
  // A separate question from the one above: 60 items from a batch of 40 bring up both. More than
  // the batch holds is allowed once confirmed.
  if (n > batchStock &&
      platform::MessageDlg("You have selected more items that are listed for the batch: \"" + BatchNo + "\"\nContinue?",
                           platform::MsgType::Confirmation, platform::mbOK | platform::mbNo) != platform::mrOk)
    return false;
  quantity = n;
  return true;
}

void TfProductBatch::btnOkButtonClick() {
  // Closing is blocked first, so each early return below leaves the form open for another try.
  gCanClose = false;
  const int row = dbgrdBatchGrid->currentRow();
  // Nothing is selected when the product has no active batches; Add then does nothing.
  if (row < 0 || row >= fRows.size()) return;
  const RBatchRow& r = fRows[row];
  // Set before the quantity is asked, because AskBatchQuantity uses BatchNo in its prompt and its
  // warning.
  BatchNo = r.Description.trimmed();
  BatchExDate = r.ExpiryDate;
  BatchID = r.BatchID;
  BatchQTY = r.QTY;
  double quantity = 0;
  if (!AskBatchQuantity(r.QTY, quantity)) return;
  // From here on BatchQTY is the quantity entered, no longer the batch's stock.
  BatchQTY = quantity;
  fAllIsOk = true;
  // Has to come before close(), as FormCloseQuery answers with this flag.
  gCanClose = true;
  SetModalResult(platform::mrOk);
  close();
}

// Allows closing again even after an Add that was broken off, and reports mrAbort so the caller
// can tell it from a pick.
void TfProductBatch::btn1Click() {
  gCanClose = true;
  SetModalResult(platform::mrAbort);
  close();
}
