#include "pos/core/ProductOptionU.h"

#include <QtWidgets/QPushButton>

#include "pos/core/MainUnit.h"

TProductOptionForm::TProductOptionForm(QWidget* owner) : TNumberedMenu(owner, "Product Options") {
  setObjectName("ProductOptionForm");
  AddItem(1, "1. Add stock", [] {
    if (Allowed(20)) TMainForm::ScreenNotAvailable("Inventory");
  });
  AddItem(2, "2. Analyse stock", {});
  AddItem(3, "3. Goods purchased", [] {
    if (Allowed(7)) TMainForm::ScreenNotAvailable("Supplier invoices");
  });
  AddItem(4, "4. Stock low indicator", [] { TMainForm::ScreenNotAvailable("Stock Low"); });
  AddItem(5, "5. Categories", [] {
    if (Allowed(19)) TMainForm::ScreenNotAvailable("Categories");
  });
  AddItem(6, "6. Frame work out", [] { TMainForm::ScreenNotAvailable("Framing"); });
  AddItem(7, kExitCaption, [this] { close(); });
}

void TProductOptionForm::FormShow() {
  TNumberedMenu::FormShow();
  Button(6)->setEnabled(MainForm && MainForm->Frames == QLatin1String("yes"));
}
