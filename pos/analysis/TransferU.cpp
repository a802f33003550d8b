/*
 * Links a product to a supplier through a small dialog with two lookup boxes. FormShow preselects
 * from TPID and TSID, so those must be set before the dialog is shown. Confirming checks for an
 * existing link, asks the user, and then writes through a write unit in which the link is checked
 * again. The modal result is mrOk only when a new link was written, so a caller can tell whether
 * anything changed.
 */
#include "pos/analysis/TransferU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

bool SupplierLinked(const QSqlDatabase& db, int pSupplierID, int pProductID) {
  QSqlQuery q = ExecSql(db, "select first 1 1 from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = ?",
                        {pProductID, pSupplierID});
  return q.next();
}

bool LinkProductToSupplier(const QSqlDatabase& db, int pSupplierID, int pProductID) {
  // Checked again in the unit: another till may have linked them since the question.
  if (SupplierLinked(db, pSupplierID, pProductID)) return false;
  // The key is drawn from the generator on the same connection, and only after the check, so a
  // product already linked uses up no number.
  ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
          {TdmDBConnection::GetNextGenValue("RELATEDSUPPP", db), pSupplierID, pProductID});
  return true;
}

}  // namespace analysis

namespace {

// Starts the main transaction before handing out the connection, so the read that follows runs
// inside it. The exception for a missing connection is handled by the first try block of
// OKButtonClick.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

void Say(const QString& text, platform::MsgType kind = platform::MsgType::Information) {
  platform::MessageDlg(text, kind, platform::mbOK);
}

}  // namespace

TTransferForm::TTransferForm(QWidget* parent) : platform::Form(parent) {
  setObjectName("TransferForm");
  setWindowTitle("Link Product to Supplier");
  SetPosition(poScreenCenter);
  auto* grid = new QGridLayout(this);
  ProductBox = new TDBLookupBox(this);
  CompanyBox = new TDBLookupBox(this);
  grid->addWidget(new QLabel("link PRODUCT", this), 0, 0);
  grid->addWidget(ProductBox, 0, 1);
  grid->addWidget(new QLabel("to SUPPLIER", this), 1, 0);
  grid->addWidget(CompanyBox, 1, 1);
  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton("&OK", this);
  CloseButton = new QPushButton("Close", this);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addWidget(CloseButton);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  SetCancelButton(CloseButton);
  resize(480, 150);

  // Suppliers are loaded once, when the form is built, whereas FormShow sets the product source
  // again on each showing.
  if (dmDBConnection) CompanyBox->SetSource(stock::SupplierListSource());
  // Flag1 and Flag2 record that a product and a supplier have been chosen; OKButtonClick goes on
  // only when both are set.
  ProductBox->OnClick = [this] { Flag1 = !ProductBox->Text().isEmpty(); };
  CompanyBox->OnClick = [this] { Flag2 = !CompanyBox->Text().isEmpty(); };
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
    close();
  });
  // The filter lets the form see Enter before the boxes do.
  ProductBox->installEventFilter(this);
  CompanyBox->installEventFilter(this);
}

void TTransferForm::FormShow() {
  Flag1 = Flag2 = false;
  if (dmDBConnection) ProductBox->SetSource(stock::AllProductsSource());
  // The key can be set only after the source above is in place, and the flag is then taken from
  // the text the box ended up with.
  ProductBox->SetKeyValue(TPID);
  Flag1 = !ProductBox->Text().isEmpty();
  // A TSID of 0 means no supplier was given, so the user has to pick one.
  if (TSID != 0) {
    CompanyBox->SetKeyValue(TSID);
    Flag2 = true;
  }
  ProductBox->setFocus();
}

bool TTransferForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter moves from product to supplier, and from supplier it acts as OK. Returning true
      // swallows the key, so it is not handled a second time by the box.
      if (watched == ProductBox) CompanyBox->setFocus();
      else OKButtonClick();
      return true;
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TTransferForm::OKButtonClick() {
  const auto finish = [this](int result) {
    SetModalResult(result);
    close();
  };
  const QString product = ProductBox->Text(), supplier = CompanyBox->Text();
  // An incomplete choice closes the dialog as cancelled, without a message. The texts are tested
  // besides the flags, because a box may have been emptied or found no match after its flag was
  // set.
  if (!Flag1 || !Flag2 || product.isEmpty() || supplier.isEmpty()) return finish(platform::mrCancel);
  const int pid = ProductBox->KeyInt(), sid = CompanyBox->KeyInt();
  try {
    if (MainForm) MainForm->RefreshAllTables();
    // This early check spares the user a pointless question; the one inside the write unit
    // decides.
    if (analysis::SupplierLinked(StoreDb(), sid, pid)) {
      Say("Product already allocated for " + supplier);
      return finish(platform::mrCancel);
    }
  } catch (const platform::Exception& e) {
    // A failed read leaves the dialog open with the choices intact.
    ShowStoreReadFailure(e);
    return;
  }
  if (platform::MessageDlg("Add " + product + " to " + supplier + "?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return finish(platform::mrCancel);
  bool added = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { added = analysis::LinkProductToSupplier(db, sid, pid); });
  } catch (const platform::Exception& e) {
    // DropIfLost is asked first, and LinkLost only if it returns false. Either one replaces the
    // raw error text with the lost-link message.
    const bool lost = dmDBConnection && (dmDBConnection->QueltoDBConnection.DropIfLost() ||
                                         dmDBConnection->QueltoDBConnection.LinkLost());
    // Nothing was written; the dialog stays open for another try.
    Say("The product could not be linked.\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
            "\nNothing was changed. Please try again.",
        platform::MsgType::Error);
    return;
  }
  // Reached with false when the link appeared between the first check and the write; the result is
  // then mrCancel, as for a link found at the start.
  if (!added) Say("Product already allocated for " + supplier);
  finish(added ? platform::mrOk : platform::mrCancel);
}
