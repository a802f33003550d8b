// The items-sold screen's linked screens (stock-low indicator, discounts given, client sales, calculator),
// the menu of the filter pages, and the client page's branch and sales-rep filters.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <utility>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/StockLowU.h"
#include "pos/clients/ClientBranches.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/TotalDiscountU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Unlike a read that opens a transaction first, this only hands out the handle; without the
// connection module it is an invalid one.
QSqlDatabase LinksDb() { return dmDBConnection ? dmDBConnection->QueltoDBConnection.Db() : QSqlDatabase(); }

// The key of the entry a box shows; -1 when it shows none.
int ShownKey(const QComboBox* box) {
  return box->currentIndex() >= 0 && !box->currentText().isEmpty() ? box->currentData().toInt() : -1;
}

}  // namespace

void TAnalizeProductForm::BuildLinkCommands() {
  // The client page: the client's branches and the sales rep under the client box.
  auto* g = static_cast<QGridLayout*>(ClientPage->layout());
  // ClientPage must already carry a grid layout with the client box in its first row, since the
  // cast is not checked and the new widgets are placed around that box.
  ClientClear = new QPushButton("Clear", ClientPage);
  BranchBox = new QComboBox(ClientPage);
  BranchClear = new QPushButton("Clear", ClientPage);
  RepBox = new QComboBox(ClientPage);
  RepClear = new QPushButton("Clear", ClientPage);
  Button4 = new QPushButton("Client Sales Report", ClientPage);
  g->addWidget(ClientClear, 0, 2);
  g->addWidget(new QLabel("Branch", ClientPage), 1, 0);
  g->addWidget(BranchBox, 1, 1);
  g->addWidget(BranchClear, 1, 2);
  g->addWidget(new QLabel("Sales rep", ClientPage), 2, 0);
  g->addWidget(RepBox, 2, 1);
  g->addWidget(RepClear, 2, 2);
  g->addWidget(Button4, 3, 1, 1, 2);
  // activated fires only when the user picks an entry. The setCurrentIndex calls of the clear
  // buttons therefore do not set off ClientBoxClick or BranchBoxClick.
  connect(ClientBox, &QComboBox::activated, this, [this] { ClientBoxClick(); });
  connect(BranchBox, &QComboBox::activated, this, [this] { BranchBoxClick(); });
  // Branch and rep depend on the client, so they are cleared with it. The branch entries remain
  // listed, and BranchBoxClick checks for a client for that reason.
  connect(ClientClear, &QPushButton::clicked, this, [this] {
    ClientBox->setCurrentIndex(-1);
    BranchBox->setCurrentIndex(-1);
    RepBox->setCurrentIndex(-1);
  });
  // Choosing a branch fills in its rep, so clearing the branch takes the rep away too. The client
  // stays.
  connect(BranchClear, &QPushButton::clicked, this, [this] {
    BranchBox->setCurrentIndex(-1);
    RepBox->setCurrentIndex(-1);
  });
  connect(RepClear, &QPushButton::clicked, this, [this] { RepBox->setCurrentIndex(-1); });
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });

  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  // The filter pages, brought forward from the menu.
  QMenu* pages = bar->addMenu("&Filters");
  // The five pages have to exist by now, because their pointers are copied into the menu handlers
  // here.
  for (const auto& [caption, page] : {std::pair<const char*, QWidget*>{"Products", ProductsPage},
                                      {"Category", CategoryPage},
                                      {"Category to exclude", ExclPage},
                                      {"Client", ClientPage},
                                      {"View Sold Per Users", UsersPage}}) {
    // A plain copy for the lambda: before C++20 a structured binding cannot be captured.
    QWidget* shown = page;
    connect(pages->addAction(caption), &QAction::triggered, this, [this, shown] { PageControl1->setCurrentWidget(shown); });
  }

  // The menu is recognised by an action it holds and not by its title, so renaming it does no
  // harm. Categories1 must have been added beforehand.
  QMenu* screens = nullptr;
  for (QAction* a : bar->actions())
    if (a->menu() && a->menu()->actions().contains(Categories1)) screens = a->menu();
  // Without that menu the four commands below are not created; the client page and the filter menu
  // are complete by then.
  if (!screens) return;
  // Inserts ahead of the given action, or appends when it is null. Sold1 thus lands directly above
  // Categories1, while Calculator1 goes to the end.
  const auto add = [this, screens](QAction* before, const QString& caption, void (TAnalizeProductForm::*run)()) {
    auto* a = new QAction(caption, screens);
    if (before)
      screens->insertAction(before, a);
    else
      screens->addAction(a);
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  Sold1 = add(Categories1, "Stock low indicator", &TAnalizeProductForm::Sold1Click);
  Discountsgiven1 = add(StockMovement1, "Discounts given", &TAnalizeProductForm::Discountsgiven1Click);
  ClientSales1 = add(nullptr, "Client Sales", &TAnalizeProductForm::ClientSales1Click);
  Calculator1 = add(nullptr, "Calculator", &TAnalizeProductForm::Calculator1Click);
}

// The list is read again afterwards: orders set there change what is low.
void TAnalizeProductForm::Sold1Click() {
  analysis::ShowStockLow(this);
  Refresh();
}

void TAnalizeProductForm::Discountsgiven1Click() {
  TTotalDiscountForm discounts(this);
  // The form takes over this screen's period, and has to have it before it is shown.
  discounts.StartDate = StartDate;
  discounts.EndDate = EndDate;
  discounts.ShowModal();
}

void TAnalizeProductForm::ClientSales1Click() {
  // Brought forward first, so that the box the message speaks of is in view when no client is
  // chosen.
  PageControl1->setCurrentWidget(ClientPage);
  const int client = ShownKey(ClientBox);
  if (client < 0) {
    platform::ShowMessage("Select a client in the filter box below");
    return;
  }
  clients::ShowClientReport(client, this);
}

void TAnalizeProductForm::Calculator1Click() {
  if (MainForm) MainForm->Calculator1Click();
}

void TAnalizeProductForm::ClientBoxClick() {
  // The former client's branches go first, so none of them survives when the new client has no
  // branches or the read fails.
  BranchBox->clear();
  const int client = ShownKey(ClientBox);
  // Only positive keys are looked up; with no choice (-1) or key 0 the list stays empty.
  if (client > 0) {
    try {
      for (const clients::RBranch& b : clients::Load_Branches(LinksDb(), client)) BranchBox->addItem(b.Name, b.BranchID);
    } catch (const platform::Exception&) {
      // A branch list that cannot be read stays empty; the client alone still filters.
    }
  }
  // Qt selects the first entry added to an empty combo box by itself. Without this reset a branch
  // nobody picked would be shown as chosen.
  BranchBox->setCurrentIndex(-1);
}

void TAnalizeProductForm::BranchBoxClick() {
  // A branch counts only together with its client, so the choice is undone when the client box is
  // empty.
  if (ShownKey(ClientBox) < 0) {
    platform::ShowMessage("Please select a Client");
    BranchBox->setCurrentIndex(-1);
    return;
  }
  const int branch = ShownKey(BranchBox);
  if (branch < 0) return;
  try {
    // findData gives -1 for a rep who is not in the list, which empties the rep box. A branch that
    // is not found leaves the box alone.
    if (const std::optional<clients::RBranch> b = clients::FindBranch(LinksDb(), branch))
      RepBox->setCurrentIndex(RepBox->findData(b->RepID));
  } catch (const platform::Exception&) {
    // The rep stays as it was; the branch filters by itself.
  }
}
