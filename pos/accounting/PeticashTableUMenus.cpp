// The back office's menus laid out from one map of item to command, and the menu commands that open other
// screens: the statement, the supplier-invoice register, the client list, the cash-up totals, the ledger
// accounts and expense suppliers, the earnings screen and who did an entry.
#include <QtWidgets/QMenu>

#include "platform/Dialogs.h"
#include "pos/accounting/IncomeU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/analysis/CatagorieU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/staff/PayWaiterU.h"

namespace {

// The values are bits, so one item could carry both kHidden and kDisabled (1 | 2 = 3). kShown is 0
// and can't be tested with "&"; an item is shown when neither bit is set.
enum : int { kShown = 0, kHidden = 1, kDisabled = 2 };

using TCommand = void (TPeticashTableForm::*)();

// One line of kMenuMap. BuildMenuMap reads the texts with QString::fromLatin1, so they must stay
// within Latin-1.
struct RMenuItem {
  const char* path;  // the menu, "/" between sub-menus; "Popup" is the book's pop-up menu
  const char* caption;
  const char* name;
  // Names a field of the form, not an action: BuildMenuMap reads the field through it and, when it
  // is null, stores the new action there.
  QAction* TPeticashTableForm::*item;
  TCommand run;  // null: the item runs nothing
  int flags;
};

using F = TPeticashTableForm;

// Every item of the menus in menu order (separators left out).
const RMenuItem kMenuMap[] = {
    {"File/Quelto Vosk", "Import Bank Statement", "ImportBankStatement1",
     &F::ImportBankStatement1, &F::ImportBankStatement1Click, kShown},
    {"File", "Exit", "Exit1", &F::Exit1, &F::Exit1Click, kShown},
    {"Reports/System transactions", "Preview", "Preview1", &F::Preview1, &F::Preview1Click, kShown},
    {"Reports/System transactions", "Print", "Print1", &F::Print1, &F::Print1Click, kShown},
    {"Reports", "Balance Sheet", "BalanceSheet1", &F::BalanceSheet1, &F::BalanceSheet1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Export All", "ExportAll1", &F::ExportAll1, &F::ExportAll1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Print PL", "PrintPL1", &F::PrintPL1, &F::PrintPL1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Sales", "Sales1", &F::Sales1, &F::Sales1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Captrued Stock", "Stock1", &F::Stock1, &F::Stock1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Expense", "Expense2", &F::Expense2, &F::Expense2Click, kShown},
    {"Reports/Accounting Export/Extract...", "Stock Holding", "StockHolding2",
     &F::StockHolding2, &F::StockHolding2Click, kShown},
    {"Reports/Accounting Export/Extract...", "Outstanding Clients", "OutstandingClients1",
     &F::OutstandingClients1, &F::OutstandingClients1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Owing Suppliers", "OwingSuppliers1",
     &F::OwingSuppliers1, &F::OwingSuppliers1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Cashup Totals", "CashupTotals1",
     &F::CashupTotals1, &F::CashupTotals1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Bank Transactions", "BankTransactions1",
     &F::BankTransactions1, &F::BankTransactions1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Petty Cash", "PettyCash2", &F::PettyCash2, &F::PettyCash2Click, kShown},
    {"Reports/Accounting Export/Extract...", "Inventory Snapshot", "InventorySnapshot1",
     &F::InventorySnapshot1, &F::InventorySnapshot1Click, kShown},
    {"Reports/Accounting Export/Extract...", "Balance Sheet", "BalanceSheet2",
     &F::BalanceSheet2, &F::BalanceSheet2Click, kShown},
    {"Reports/Accounting Export/Extract...", "General Ledger and VAT reports", "GeneralLedger1",
     &F::GeneralLedger1, &F::GeneralLedger1Click, kShown},
    {"Reports/Accounting Export", "Open...", "Profitandloss1", &F::Profitandloss1, &F::Profitandloss1Click, kShown},
    {"Reports", "Suppliers to settle", "Supplierstosettle1",
     &F::Supplierstosettle1, &F::Supplierstosettle1Click, kShown},
    {"Reports", "Clients Outstanding", "ClientsOutstanding1",
     &F::ClientsOutstanding1, &F::ClientsOutstanding1Click, kShown},
    {"Reports", "Stock Holding", "Stockholding1", &F::Stockholding1, &F::Stockholding1Click, kShown},
    {"Reports", "Goods Purchased...", "Goodspurchased1", &F::Goodspurchased1, &F::Goodspurchased1Click, kShown},
    {"Reports", "Staff Wages...", "Staffwages1", &F::Staffwages1, &F::Staffwages1Click, kShown},
    {"Reports", "Days Totals", "Daystotals1", &F::Daystotals1, &F::Daystotals1Click, kShown},
    {"Reports", "Expenses for Creditors", "Creditors1", &F::Creditors1, &F::Creditors1Click, kHidden},
    {"Reports", "Graphs", "Graphs1", &F::Graphs1, &F::Graphs1Click, kShown},
    {"Reports", "Cash Flow", "Cashflow1", &F::Cashflow1, nullptr, kHidden},
    {"Ledger", "Ledger Accounts", "Categories1", &F::Categories1, &F::Categories1Click, kShown},
    {"Ledger/Bank", "Rename", "Rename1", &F::Rename1, &F::Rename1Click, kShown},
    {"Ledger/Bank", "Add", "Add1", &F::Add1, &F::Add1Click, kShown},
    {"Ledger", "View Ledger On The Fly", "ViewLedgerOnTheFly1",
     &F::ViewLedgerOnTheFly1, &F::ViewLedgerOnTheFly1Click, kShown},
    {"Ledger", "Build Ledger", "BuildLedger1", &F::BuildLedger1, &F::BuildLedger1Click, kShown},
    {"Ledger", "Delete Built Ledger", "Deleteledgerentries1",
     &F::Deleteledgerentries1, &F::Deleteledgerentries1Click, kShown},
    {"Capture/Expense", "New", "New1", &F::New1, &F::New1Click, kShown},
    {"Capture/Expense", "Edit", "NewExpense1", &F::NewExpense1, &F::NewExpense1Click, kShown},
    {"Capture", "Journal", "Journal1", &F::Journal1, &F::Journal1Click, kShown},
    {"Capture", "Supplier Payment", "SupplierPayment1", &F::SupplierPayment1, &F::SupplierPayment1Click, kShown},
    {"Capture", "Client Payment", "ClientPayment1", &F::ClientPayment1, &F::ClientPayment1Click, kShown},
    {"Capture", "Pay staff", "Paystaff1", &F::Paystaff1, &F::Paystaff1Click, kShown},
    {"Options", "Select Date", "SelectDate1", &F::SelectDate1, &F::SelectDate1Click, kShown},
    {"Options/Edit", "Companies", "EditCompanies1", &F::EditCompanies1, &F::EditCompanies1Click, kShown},
    {"Options/Edit", "Save To Transfer Table", "Savetotransfertable1", &F::Savetotransfertable1, nullptr, kHidden},
    {"Options/Edit", "Delete Expense", "DeleteExpense1", &F::DeleteExpense1, &F::DeleteExpense1Click, kShown},
    // Shown, never enabled: the reconciliation is reached from elsewhere.
    {"Options", "Reconciliation...", "Reconciliation1", &F::Reconciliation1, &F::Reconciliation1Click, kDisabled},
    {"Options", "Calculator", "Calculator1", &F::Calculator1, &F::Calculator1Click, kShown},
    {"Options", "Close Month Off", "Closemonthoff1", &F::Closemonthoff1, &F::Closemonthoff1Click, kShown},
    {"Options", "Show Legacy Tab", "ShowLegacyTab1", &F::ShowLegacyTab1, &F::ShowLegacyTab1Click, kShown},
    {"Popup", "View details", "ViewDetails1", &F::ViewDetails1, &F::ViewDetails1Click, kShown},
    {"Popup", "Done by...", "N5", &F::N5, &F::N5Click, kShown},
    {"Popup", "Edit expense", "EditExpense1", &F::EditExpense1, &F::EditExpense1Click, kShown},
    {"Popup", "Select all rows", "Selectallrows1", &F::Selectallrows1, &F::Selectallrows1Click, kShown},
    {"Popup", "Export to CSV", "ExporttoCSV1", &F::ExporttoCSV1, &F::ExporttoCSV1Click, kShown},
    {"Popup", "Delete", "DeleteExpense2", &F::DeleteExpense2, &F::DeleteExpense2Click, kShown},
};

// Returns false without a MainForm, so code behind a successful Granted may use MainForm without
// testing it again, as Daystotals1Click does.
bool Granted(int pRight) { return MainForm && MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// Returns the sub-menu of pParent with this title, and makes one only when both searches fail.
// Titles are compared exactly.
QMenu* SubMenu(QMenu* pParent, const QString& pTitle) {
  for (QAction* a : pParent->actions())
    if (a->menu() && a->menu()->title() == pTitle) return a->menu();
  // Finds a sub-menu that is a child of pParent but not among its actions: one just made below, or
  // one whose action BuildMenuMap has taken out.
  for (QMenu* m : pParent->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    if (m->title() == pTitle) return m;
  // The new menu has a parent but is not on show yet. It appears once BuildMenuMap adds its
  // menuAction to the parent menu.
  return new QMenu(pTitle, pParent);
}

}  // namespace

// Works in three passes: make the missing sub-menus and items, empty the menus, then fill them in
// the order of kMenuMap. The five main menus and EditMenu must exist before the call; BuildBookTab
// makes EditMenu. An action that stands in one of these menus but not in kMenuMap is gone from it
// afterwards.
void TPeticashTableForm::BuildMenuMap() {
  // The keys are the first parts of the paths in kMenuMap. A path starting with another word would
  // get a null menu here, so a new top menu needs its entry in this list too.
  QHash<QString, QMenu*> menus = {{"File", File1},       {"Reports", Reports1}, {"Ledger", Ledger1},
                                  {"Capture", Capture1}, {"Options", Options1}, {"Popup", EditMenu}};
  // The menus of every path, made where missing.
  const auto menuOf = [&](const QString& pPath) {
    const QStringList parts = pPath.split('/');
    QString path = parts[0];
    QMenu* menu = menus.value(path);
    // Walks from the outer menu inwards. "Reports/Accounting Export/Extract..." starts at
    // "Reports", then looks up "Reports/Accounting Export", then the full path. The whole path is
    // the key, so equal titles under different menus stay apart.
    for (int i = 1; i < parts.size(); ++i) {
      path += '/' + parts[i];
      if (!menus.contains(path)) menus[path] = SubMenu(menu, parts[i]);
      menu = menus[path];
    }
    return menu;
  };
  // The items, made where the other parts of the screen did not make them.
  for (const RMenuItem& m : kMenuMap) {
    // A reference to the form's own pointer, so the assignments below fill the field itself and
    // not a copy.
    QAction*& item = this->*m.item;
    // Called only for its effect: the sub-menus of this path must be in the hash before the last
    // pass looks them up, even when the item already exists.
    menuOf(QString::fromLatin1(m.path));
    if (!item) item = findChild<QAction*>(QString::fromLatin1(m.name));
    // An item that exists already keeps its caption and its connections. Connecting it here as
    // well would run its command twice for one click.
    if (item) continue;
    // The form owns the action, so taking it out of a menu later does not destroy it.
    item = new QAction(QString::fromLatin1(m.caption), this);
    item->setObjectName(QString::fromLatin1(m.name));
    // Items with a null command, such as Cashflow1, are made but never connected. The others go
    // through Run.
    if (const TCommand run = m.run)
      connect(item, &QAction::triggered, this, [this, run] { Run([this, run] { (this->*run)(); }); });
  }
  // Every menu again in the map's order.
  for (QMenu* menu : menus) {
    // actions() returns a list of its own, so removing actions from the menu does not disturb the
    // loop.
    for (QAction* a : menu->actions()) {
      menu->removeAction(a);
      // Separators are not in kMenuMap and nothing would put them back, so they are deleted. Items
      // and sub-menu actions are only taken out, because the last pass adds them again.
      if (a->isSeparator()) delete a;
    }
  }
  // The paths of the sub-menus already added to their parent, so that each one is added once, at
  // the place of its first item.
  QSet<QString> placed;
  for (const RMenuItem& m : kMenuMap) {
    const QStringList parts = QString::fromLatin1(m.path).split('/');
    QString path = parts[0];
    for (int i = 1; i < parts.size(); ++i) {
      const QString parent = path;
      path += '/' + parts[i];
      // In "Ledger", the item Rename1 brings in "Ledger/Bank" right after Ledger Accounts. Add1
      // then finds the path in placed and only goes below Rename1 inside it.
      if (!placed.contains(path)) {
        menus[parent]->addAction(menus[path]->menuAction());
        placed << path;
      }
    }
    QAction* item = this->*m.item;
    menus[path]->addAction(item);
    // The flags are applied to every item of the map, also to those made elsewhere, and override
    // the state they had. kHidden takes the item off the menu, while kDisabled leaves it visible
    // but grey.
    item->setVisible(!(m.flags & kHidden));
    item->setEnabled(!(m.flags & kDisabled));
  }
}

// ---- commands that open other screens ----

void TPeticashTableForm::Profitandloss1Click() {
  if (!Granted(17)) return;
  accounting::ShowIncomeStatement(this);
}

void TPeticashTableForm::Supplierstosettle1Click() {
  // One register at a time: an open one is left as it is.
  if (!MainForm || MainForm->Goods_Vis) return;
  // Asked after the test for an open register, so nobody is checked for a right when nothing would
  // open.
  if (!Granted(7)) return;
  purchasing::ShowSuppliersToSettle(this);
}

void TPeticashTableForm::ClientsOutstanding1Click() {
  if (!Granted(32)) return;
  clients::ShowViewClients(true);
}

void TPeticashTableForm::Goodspurchased1Click() {
  if (!Granted(7)) return;
  purchasing::ShowGoodsRecievedModal(this, QString());
}

void TPeticashTableForm::Daystotals1Click() {
  if (!Granted(5)) return;
  // MainForm needs no test of its own here, because Granted has returned true.
  MainForm->ShowCashOffForm(false);
}

// The inner block destroys the dialog before the grid is read again. The grid is read again
// however the dialog was closed.
void TPeticashTableForm::Categories1Click() {
  {
    TCatagorieForm categories(this);
    // Tells the shared form which list to work on, so it is set before ShowModal.
    // EditCompanies1Click uses the same form with "ExpSupp".
    categories.MakerString = QStringLiteral("ExpCategory");
    categories.ShowModal();
  }
  update_Grid();
}

void TPeticashTableForm::EditCompanies1Click() {
  {
    TCatagorieForm suppliers(this);
    suppliers.MakerString = QStringLiteral("ExpSupp");
    suppliers.ShowModal();
  }
  update_Grid();
}

void TPeticashTableForm::Paystaff1Click() {
  if (!Granted(8)) return;
  ShowPayWaiterForm(this);
  // Runs whatever happened in the payment window, since no result is taken from it.
  update_Grid();
}

void TPeticashTableForm::N5Click() {
  if (!MainForm) return;
  int user = 0;
  // Not every view need have a UserID column, so the field is looked for before it is read. With
  // no rows or no such column, user stays 0 and DoneBy is still called with it. The value comes
  // from the dataset's current record, which ConnectBook keeps in step with the grid's current
  // row.
  if (!Book.CDataSet.IsEmpty() && Book.CDataSet.FieldIndex("UserID") >= 0)
    user = Book.CDataSet.FieldValue("UserID").toInt();
  MainForm->DoneBy(user, true);
}
