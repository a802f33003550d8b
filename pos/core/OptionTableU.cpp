/*
 * Offers four views of transactions and an exit as numbered entries, each opened with this menu as
 * its owner. The menu keeps no data of its own.
 */
#include "pos/core/OptionTableU.h"

#include "pos/core/MainUnit.h"
#include "platform/Clock.h"
#include "pos/invoices/BrowserState.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/VoidedTablesU.h"
#include "pos/sales/TheOpenTablesU.h"
#include "pos/sales/TotalDiscountU.h"

TTableOptionForm::TTableOptionForm(QWidget* owner) : TNumberedMenu(owner, "Transactions") {
  setObjectName("TableOptionForm");
  AddItem(1, "1. Analyse Transactions", [this] { invoices::OpenInvoiceBrowser(this); });
  AddItem(2, "2. Transactions Still Open", [this] {
    TTheOpenTableForm open(this);
    open.ShowModal();
  });
  AddItem(3, "3. Products Voided", [this] {
    // Read at the click and not when the menu is built, so a menu left open past midnight shows
    // the new day.
    const QDate today = platform::Clock::Date();
    invoices::ShowCorrections(invoices::DayStart(today), invoices::DayEnd(today), this);
  });
  AddItem(4, "4. View Discount", [this] { ShowDiscountsGiven(this); });
  AddItem(5, kExitCaption, [this] { close(); });
}
