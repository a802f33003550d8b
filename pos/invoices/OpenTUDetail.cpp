// The selected sale of the invoice browser: its detail panes, the item code of a sold line and the texts
// the A4 copy asks of a line.
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

#include "pos/core/MainUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/VoidedTablesU.h"
#include "pos/invoices/TableSelect.h"

void TOpenTForm::TableSelect() {
  State.TableSelect();
  ShowDetail();
}

void TOpenTForm::ShowDetail() {
  const invoices::TTransactionDetail& d = State.Detail;
  TotalLabel->setText(d.TotalText);
  PayLabel->setText(d.PayLabel);
  DetailGroup->setTitle(d.GroupCaption);
  AccLabel->setText(d.AccLabel);
  lblAccBranch->setText(d.BranchLabel);
  lblAccBranchRep->setText(d.RepLabel);
  CLabel->setText(d.CreditLabel);
  VLabel->setText(d.RemovalLabel);
}

void TOpenTForm::DBGrid2CellClick() {
  const TClientDataSet& lines = State.Detail.Lines;
  if (lines.IsEmpty() || !MainForm) return;
  try {
    StockLabel->setText("Item code: " + MainForm->getStockCode(lines.FieldValue("PRODUCTID").toInt()));
  } catch (const platform::Exception&) {
    // The item code is a courtesy; the line stays shown.
  }
}

QString TOpenTForm::CaseCountText(double quantity, int productId) const {
  return invoices::CaseCountText(invoices::TBrowserState::Db(), MainForm && MainForm->gShowCase, quantity, productId);
}

QString TOpenTForm::ZRAVatTypeColumn() const {
  const TClientDataSet& lines = State.Detail.Lines;
  const QString rate = lines.IsEmpty() || lines.FieldIndex("VATRATE") < 0 ? QString() : lines.FieldText("VATRATE");
  return invoices::ZRAVatTypeColumn(MainForm && MainForm->ZAR_Active, rate);
}

void TOpenTForm::Correction_Void_Wastage() { invoices::ShowCorrections(StartDate, EndDate, this, this); }
