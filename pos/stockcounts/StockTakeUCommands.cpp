// The Stock Adjustments screen: the menu items, pop-ups and buttons of the saving, copying, undo and branch
// commands, and the Branch Transfers tab's controls.
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "pos/stockcounts/StockTakeU.h"

namespace {

// Finds a top-level menu by its exact title, so items can be added to one built elsewhere. If
// there is none it is added at the end of the bar, which owns it.
QMenu* MenuOf(QMenuBar* pBar, const QString& pTitle) {
  for (QAction* a : pBar->actions())
    if (a->menu() && a->text() == pTitle) return a->menu();
  return pBar->addMenu(pTitle);
}

}  // namespace

// Adds the commands to the menus and builds the Branch Transfers tab. It must run once, since a
// second call would add every item again, and only after the menu bar, DBGrid1, the sheet-name
// box, the tab pages and the two connected buttons exist.
void TfrmStockTake::BuildSheetCommands() {
  QMenu* file = MenuOf(MainMenu, "File");
  QMenu* sync = new QMenu("Sync", file);
  // Goes in as the second entry. When File has only one, value(1) is null and Qt appends instead,
  // which gives the same place.
  file->insertMenu(file->actions().value(1), sync);
  sync->addAction("Get Request And Transfers", this, [this] { GetRequestAndTransfers1Click(); });
  sync->addAction("Send Request And Transfers", this, [this] { SendRequestAndTransfers1Click(); });
  // Relies on Sync having been inserted just before. With one entry in File beforehand, Sync is at
  // index 1 and this lands at index 2, where the next line looks it up to connect it. Inserting
  // anything between the two would connect the wrong action.
  file->insertAction(file->actions().value(2), new QAction("ZRA - update Qty", file));
  connect(file->actions().value(2), &QAction::triggered, this, [this] { ZRAupdateQty1Click(); });

  QMenu* edit = MenuOf(MainMenu, "Edit");
  edit->addSeparator();
  edit->addAction("Set all counted to zero", this, [this] { ZeroQtyClick(); });
  edit->addAction("Set all counted to Qty @ ST", this, [this] { SetallcountedtoQtyST1Click(); });
  edit->addAction("Set all counted to In Stock", this, [this] { SetallcountedtoInStock1Click(); });
  edit->addAction("Invert Qty Counted (multiply by -1)", this, [this] { InvertQtyCountedXby11Click(); });
  edit->addAction("Reset Qt@Stock Take", this, [this] { ResetQtStockTake1Click(); });
  edit->addSeparator();
  edit->addAction("Rename Stock Take", this, [this] { RenameStockTake1Click(); });
  edit->addAction("Hide", this, [this] { Hide1Click(); });
  edit->addAction("Cancel all pending stocktakes", this, [this] { Cancelallpending1Click(); });

  QMenu* options = MenuOf(MainMenu, "Options");
  QMenu* repeat = options->addMenu("Repeat...");
  // An empty kind gives a plain copy, the same as btnRepeat below.
  repeat->addAction("Selected Stock Sheet", this, [this] { CopySheetToNew(QString()); });
  // Kind is the sheet type handed to CopySheetToNew. The two branch kinds are compared there
  // letter for letter, so a changed spelling would copy their lines as a plain sheet.
  const struct {
    const char* Caption;
    const char* Kind;
  } creates[] = {{"Create Manufacture", "Manufacture"},
                 {"Create Write Off", "WriteOff"},
                 {"Create Damage", "Damage"},
                 {"Create Branch Transfer", "stockTransfer"},
                 {"Create Branch Request", "stockRequest"}};
  for (const auto& c : creates) {
    // Captured by value: the table and the loop variable are gone by the time the user picks the
    // item.
    const QString kind = QString::fromLatin1(c.Kind);
    options->addAction(c.Caption, this, [this, kind] {
      // The count-only refusal belongs here because CopySheetToNew makes no such check itself.
      if (!RefuseInCountOnly()) CopySheetToNew(kind);
    });
  }
  // The spelling is a key, not just a caption: CopySheetToNew tests for exactly this text to ask
  // for the access right and to take the lines from the completed sheet.
  options->addAction("Adjustement", this, [this] { CopySheetToNew("adjustement"); });
  options->addAction("Undo Stock Take", this, [this] { UndoStockTake1Click(); });
  options->addAction("Unlock", this, [this] { Unlock1Click(); });
  options->addAction("Add Client\\Branch", this, [this] { AddClientBranch1Click(); });

  QMenu* reports = MenuOf(MainMenu, "Reports");
  QMenu* filter = reports->addMenu("Filter");
  filter->addAction("Canceled", this, [this] { Canceled1Click(); });
  filter->addAction("Default", this, [this] { Default1Click(); });
  reports->addMenu("Branch Transfers")->addAction("Search", this, [this] { Search1Click(); });

  // The line list's pop-up and the sheet-name box's.
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Under this context menu policy Qt builds the pop-up from the widget's own actions, so adding
  // the action is enough and no menu object is needed.
  auto* reset = new QAction("Reset QT@ST", DBGrid1);
  connect(reset, &QAction::triggered, this, [this] { ResetQTST1Click(); });
  DBGrid1->addAction(reset);
  cbStockNameBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* note = new QAction("Set Note", cbStockNameBox);
  connect(note, &QAction::triggered, this, [this] { SetNote1Click(); });
  cbStockNameBox->addAction(note);

  connect(btnRepeat, &QPushButton::clicked, this, [this] { CopySheetToNew(QString()); });
  connect(btnLinkBranch, &QPushButton::clicked, this, [this] { AdvGlowButton15Click(); });

  // The Branch Transfers tab: its buttons over the list.
  auto* page = qobject_cast<QVBoxLayout*>(PageControl1->widget(1)->layout());
  auto* buttons = new QHBoxLayout;
  auto* check = new QPushButton("Check for incoming transfers", this);
  btnResendTransfers = new QPushButton("Resend transfers", this);
  auto* view = new QPushButton("View", this);
  auto* search = new QPushButton("Date Search", this);
  // The order in this list is the order from left to right.
  for (QPushButton* b : {check, btnResendTransfers, view, search}) buttons->addWidget(b);
  buttons->addWidget(cbUpdateCostPrice);
  buttons->addStretch();
  // Until this line has run, LoadBranchList returns without reading, as it checks for the grid
  // first.
  DBGrid2 = new QTableView(this);
  // One whole row at a time, because "View" works on the row of the current cell.
  DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid2->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The page's old layout items are taken out before the new ones go in. Deleting the item of a
  // widget removes only its place in the layout, not the widget. A page with another kind of
  // layout is left as it is.
  if (page) {
    while (page->count() > 0) delete page->takeAt(0);
    page->addLayout(buttons);
    page->addWidget(DBGrid2, 1);
  }
  connect(check, &QPushButton::clicked, this, [this] { GetRequestAndTransfers1Click(); });
  connect(btnResendTransfers, &QPushButton::clicked, this, [this] { AdvGlowButton11Click(); });
  connect(view, &QPushButton::clicked, this, [this] { AdvGlowButton13Click(); });
  // The index of the double click is not passed on: the click has already made that cell current,
  // and the handler reads the current one.
  connect(DBGrid2, &QTableView::doubleClicked, this, [this] { AdvGlowButton13Click(); });
  connect(search, &QPushButton::clicked, this, [this] { Search1Click(); });
}
