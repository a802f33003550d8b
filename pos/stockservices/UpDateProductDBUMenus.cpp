// The stock item editor's menus and toolbar: the options that change the invoice panels and the commands
// that open other screens.
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>

#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/UpDateProductDBU.h"

void TUpProdDBForm::SetRetailCaptions() {
  lbGBonus->setText("Bonus Qty");
  lbCreditEdit->setText("Credits Owed");
}

void TUpProdDBForm::ApplyHideCaseQty() {
  const bool show = !HideCaseQty1->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(lbCaseQty), static_cast<QWidget*>(lbCasePrice),
                     static_cast<QWidget*>(lbIncCase), static_cast<QWidget*>(CaseEdit),
                     static_cast<QWidget*>(CasePriceEdit), static_cast<QWidget*>(IncCaseEdit),
                     static_cast<QWidget*>(btn_ExVat)})
    w->setVisible(show);
}

void TUpProdDBForm::ApplyHideOtherCostAndDisc() {
  const bool show = !Hide2->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(OtherCostEdit), static_cast<QWidget*>(lbOtherCost),
                     static_cast<QWidget*>(DEdit), static_cast<QWidget*>(lbDEdit),
                     static_cast<QWidget*>(G_CostEdit), static_cast<QWidget*>(lbGCost)})
    w->setVisible(show);
}

void TUpProdDBForm::ShowHideProductDetails() { ProdScroll->setVisible(!ProdScroll->isVisibleTo(this)); }

void TUpProdDBForm::ItemCodeScaleClick() { TMainForm::ScreenNotAvailable(QStringLiteral("Barcode flags")); }
