// The order of the create page: loading it by its number, its footer, a new order and a new number, its
// supplier, and the edit rule.
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/stockservices/StockItemEditor.h"

using platform::Currency;

void TfrmPurchaseOrder::UpdateCreate(const QString& pRef) {
  std::optional<purchasing::ROrderHeader> header;
  try {
    header = purchasing::LoadOrderLines(Db(), pRef, qCreateLines);
  } catch (const platform::Exception& e) {
    qCreateLines.SetData({}, {});
    ShowStoreReadFailure(e);
  }
  if (header) {
    fBookOutID = header->BookOutID;
    fSupplierName = header->SupplierName;
    fSupplierID = header->SupplierID;
    fUnique_Guid = header->Guid;
    fCost_Total = header->CostTotal;
    fVAT_Total = header->VatTotal;
    fStatus = header->Status;
    fOrigin = header->Origin;
    edtSupplierRef->setText(header->ReferenceOther);
    dbComboSupplier->SetKeyValue(fSupplierID);
    dbComboSupplier2->SetKeyValue(fSupplierID);
  } else {
    fBookOutID = 0;
    edtSupplierRef->clear();
    fCost_Total = Currency();
    fVAT_Total = Currency();
    fStatus = QStringLiteral("pending");
    fOrigin.clear();
    fUnique_Guid = MainForm ? MainForm->Get_System_Guid() : QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    fSupplierName = dbComboSupplier->Text();
    fSupplierID = fSupplierName.isEmpty() ? -1 : dbComboSupplier->KeyInt(-1);
  }
  ShowFooter();
}

void TfrmPurchaseOrder::ShowFooter() {
  double items = 0;
  const int qty = qCreateLines.FieldIndex("QTY");
  for (int row = 0; row < qCreateLines.RecordCount(); ++row) items += qCreateLines.Value(row, qty).toDouble();
  edtItems->setText(QLocale::c().toString(items, 'f', 3));
  edtItemCount->setText(QString::number(qCreateLines.RecordCount()));
  edtOrderTotalExcl->setText((fCost_Total - fVAT_Total).Format(2));
}

void TfrmPurchaseOrder::ReloadOrder() { UpdateCreate(edtReference->text()); }

void TfrmPurchaseOrder::LoadReference(const QString& pRef) {
  if (edtReference->text() == pRef) UpdateCreate(pRef);
  else edtReference->setText(pRef);  // the field's change loads it
}

bool TfrmPurchaseOrder::CanEditOrder() {
  if (purchasing::OrderEditable(fStatus, fOrigin)) return true;
  platform::ShowMessage(purchasing::kOrderNotEditable);
  return false;
}

void TfrmPurchaseOrder::NewPONumberClick() {
  try {
    const QString number = purchasing::NextPurchaseOrderNumber(Db());
    edtReference->setText(number);
    edtSupplierRef->clear();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    edtReference->clear();
  }
}

void TfrmPurchaseOrder::NewOrder() {
  edtItemCodes->clear();
  PageControl1->setCurrentWidget(tbCreate);
  ShowInfoCaption();
  edtReference->clear();
  edtDiscount->clear();
  edtExpenseValue->clear();
  edtExpense->clear();
  GoodsCatBox->setCurrentIndex(-1);
  edtName->clear();
  edtPosFix->clear();
  edtCase->setText("1");
  edtQTY->setText("1");
  edtBonus->setText("0");
  edtUnitCost->setText("0");
  edtDiscPer->setText("0");
  edtUnitVAT->setText("0");
  edtUnitRetail->setText("0");
  SelectAccount("STOCK");
  ReloadOrder();
  if (edtReference->text().isEmpty()) NewPONumberClick();
}

void TfrmPurchaseOrder::SupplierChosen() {
  const QString name = dbComboSupplier->Text();
  if (name.isEmpty()) return;
  const int id = dbComboSupplier->KeyInt(-1);
  if (CurrentLine() < 0) {
    fSupplierName = name;
    fSupplierID = id;
    return;
  }
  const int document = LineValue("BOOKOUTID").toInt();
  if (!Write([&](const QSqlDatabase& db) { purchasing::SetOrderSupplier(db, document, name, id); })) return;
  fSupplierName = name;
  fSupplierID = id;
}

void TfrmPurchaseOrder::ProcessSupplierChosen() {
  const QString name = dbComboSupplier2->Text();
  if (name.isEmpty() || CurrentListRow() < 0) return;
  const int id = dbComboSupplier2->KeyInt(-1);
  const int document = ListValue("BOOKOUTID").toInt();
  Write([&](const QSqlDatabase& db) { purchasing::SetOrderSupplier(db, document, name, id); });
}

void TfrmPurchaseOrder::AddSupplierClick() {
  stock::OpenStockItemEditor({stock::TEditorCaller::AddSupplier});
}

QString TfrmPurchaseOrder::SupplierVATRegNow() const {
  const int id = dbComboSupplier->KeyInt(-1);
  if (id < 0 || dbComboSupplier->Text().isEmpty()) return QString();
  try {
    return purchasing::SupplierVatReg(Db(), id);
  } catch (const platform::Exception&) {
    return QString();  // unknown: the line keeps its VAT
  }
}
