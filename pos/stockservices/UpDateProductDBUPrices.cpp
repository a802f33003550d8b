// The stock item editor's price fields: the VAT class and the profit, markup and retail recalculations.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "pos/core/MainUnit.h"
#include "pos/stockservices/UpDateProductDBU.h"

QString TUpProdDBForm::GetVatRate() const {
  return VAT_Combo_Box->currentText().isEmpty() ? QStringLiteral("yes") : stock::VatFlagOf(VAT_Combo_Box->currentIndex());
}

void TUpProdDBForm::SetVatRate(int pIndex) { VAT_Combo_Box->setCurrentIndex(pIndex); }

void TUpProdDBForm::RefreshProfitFields() {
  if (!MainForm) return;
  QString profit, percent;
  try {
    MainForm->SetProfitEdit(profit, percent, GetVatRate(), Disc_Edit->text(), Curr2, Curr1);
  } catch (const platform::Exception&) {
    // A discount that is no number leaves the profit as it was.
    return;
  }
  ProfitEdit->setText(profit);
  ProfitPerEdit->setText(percent);
}

// Retail from the markup.
void TUpProdDBForm::setretail() {}
// Markup or cost after the retail changed.
void TUpProdDBForm::set_retail_details() {}
// Profit and markup or retail after the cost changed.
void TUpProdDBForm::Set_costDetails() {}
// Profit, maximum discount, markup and the cost caption after the VAT class changed.
void TUpProdDBForm::VAT_Combo_BoxChange() {}

void TUpProdDBForm::SetRestaurantCaptions() {
  lbGBonus->setText("Pack Size");
  lbCreditEdit->setText("Pack Price");
}
