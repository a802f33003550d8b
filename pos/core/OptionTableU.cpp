#include "pos/core/OptionTableU.h"

#include "pos/core/MainUnit.h"
#include "pos/sales/TotalDiscountU.h"

TTableOptionForm::TTableOptionForm(QWidget* owner) : TNumberedMenu(owner, "Transactions") {
  setObjectName("TableOptionForm");
  AddItem(1, "1. Analyse Transactions", [] {
    if (Allowed(9)) TMainForm::ScreenNotAvailable("Invoices");
  });
  AddItem(2, "2. Transactions Still Open", [] { TMainForm::ScreenNotAvailable("Transactions Still Open"); });
  AddItem(3, "3. Products Voided", [] { TMainForm::ScreenNotAvailable("Invoice adjustments"); });
  AddItem(4, "4. View Discount", [this] { ShowDiscountsGiven(this); });
  AddItem(5, kExitCaption, [this] { close(); });
}
