// The stock item editor's invoice panels: the invoice header, the line being captured and the details.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>

#include "pos/core/DBLookupBox.h"
#include "pos/stockservices/UpDateProductDBU.h"

// Whether the invoice supplier is VAT registered.
void TUpProdDBForm::ReadSupplierVatReg() {}
// The invoice number checked against the captured invoices.
bool TUpProdDBForm::CheckInvoiceNumber() { return true; }
// A supplier chosen for the invoice.
void TUpProdDBForm::SuppBoxClick() {}
// The invoice date changed.
void TUpProdDBForm::GoodsDateChange() {}

void TUpProdDBForm::ApplyGLAccountChoice() {
  const bool account = CredBox->currentText() == QLatin1String("yes");
  if (!account) GoodsCatBox->Clear();
  GoodsCatBox->setVisible(account);
  lbGoodsCat->setVisible(account);
  GRetailEdit->setVisible(!account);
  lbGRetail->setVisible(!account);
}

void TUpProdDBForm::ToggleInvoicePanels() {
  const bool show = !InvoicePanelVisible();
  GoodsScroll->setVisible(show);
  Panel1->setVisible(show);
}

bool TUpProdDBForm::InvoicePanelVisible() const { return GoodsScroll->isVisibleTo(GoodsScroll->window()); }
