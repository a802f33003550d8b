#include "pos/core/OptionUnit.h"

#include <QtWidgets/QPushButton>

#include "pos/accounting/BackOffice.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoreU.h"
#include "pos/core/OptionTableU.h"
#include "pos/core/ProductOptionU.h"
#include "pos/tender/GiveDiscountU.h"
#include "pos/purchasing/GoodsRecievedU.h"

TSetupOptionForm::TSetupOptionForm(QWidget* owner) : TNumberedMenu(owner, "Main Menu") {
  setObjectName("SetupOptionForm");
  AddItem(1, "1. STOCK", [this] {
    TProductOptionForm menu(this);
    menu.ShowModal();
  });
  AddItem(2, "2. Goods Received/CREDITORS", [this] { purchasing::ShowGoodsRecievedModal(this, QString()); });
  AddItem(3, "3. Clients/DEBTORS", [] {
    if (Allowed(32)) clients::ShowViewClients();
  });
  // The back office, with the right its other openers in the main menu and on the home screen ask.
  AddItem(4, "4. CASH FLOW", [this] {
    if (Allowed(18)) accounting::ShowBackOffice(this);
  });
  AddItem(5, "5. TRANSACTIONS", [this] {
    TTableOptionForm menu(this);
    menu.ShowModal();
  });
  AddItem(6, "6. STAFF", [this] {
    TStaffOptionForm staff(this);
    staff.ShowModal();
  });
  AddItem(7, "7. MORE...", [this] {
    TMoreForm menu(this);
    menu.ShowModal();
  });
  AddItem(0, kExitCaption, [this] { close(); });
}
