/*
 * Puts the two kitchen grids on the screen and turns taps into commands on the kitchen order. The
 * panel owns the host and the order logic; the table models only hold a const reference to a grid,
 * so the grid stays the one copy of the data. A button runs its command through Run, which reports
 * a failure and then refreshes, while the modifiers button has its own handler that refreshes too.
 * A tap on a row writes the chosen grid and row back first, because the commands take no row
 * argument and work from that stored state.
 */
#include "warehouse/tablet/KitchenPanel.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Dialogs.h"
#include "warehouse/tablet/RemoveProductU.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

// Display and edit roles get the cell's text; other roles get an empty value, which leaves fonts,
// colours and alignment at the view's defaults.
QVariant TOrderGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return fGrid.Cell(index.column(), index.row());
}

QVariant TOrderGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const captions[kOrderColumns] = {"Qty", "Item", "Time", "PID", "Print", "BID"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kOrderColumns) return {};
  return QString::fromLatin1(captions[section]);
}

// The grids are plain classes that send no change signals, so a full reset is what makes the view
// read row count and cells again. A reset also drops the view's selection, which the panel has to
// restore afterwards.
void TOrderGridModel::Refresh() {
  beginResetModel();
  endResetModel();
}

namespace {

QTableView* GridView(const char* name, QAbstractItemModel* model, QWidget* parent) {
  auto* v = new QTableView(parent);
  v->setObjectName(name);
  // The model must be set before the column calls below: the header has no sections to hide or
  // size until a model supplies them.
  v->setModel(model);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->verticalHeader()->hide();
  v->verticalHeader()->setDefaultSectionSize(34);
  // Columns 2 to 5 stay in the model and are only hidden. With them gone the description is the
  // last visible column and takes the width the quantity leaves.
  for (int c = 2; c < kOrderColumns; ++c) v->setColumnHidden(c, true);
  v->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  v->horizontalHeader()->setStretchLastSection(true);
  return v;
}

QPushButton* PanelButton(const QString& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// Host is declared before Kitchen in the class and so is built first; Kitchen keeps a reference to
// it, so that order must stay.
TKitchenPanel::TKitchenPanel(TTabletOrder& pOrder, QWidget* parent)
    : QWidget(parent), Host(pOrder), Kitchen(pOrder.DM1, Host) {
  setObjectName("KitchenPanel");
  // The trash on a product row opens the removal form of this panel's order, whoever shows the panel.
  Host.OnRemoveForm = [this, &pOrder] { TRemoveForm::Open(pOrder, *this); };
  fPending = new TOrderGridModel(Kitchen.Order_Box, this);
  fSent = new TOrderGridModel(Kitchen.Confirmed_Box, this);
  auto* l = new QGridLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  lbPending = new QLabel("Not sent", this);
  lbSent = new QLabel("Sent", this);
  Order_Box = GridView("Order_Box", fPending, this);
  Confirmed_Box = GridView("Confirmed_Box", fSent, this);
  Image6 = PanelButton("Options", "Image6", this);
  SpeedButton4 = PanelButton("Add", "SpeedButton4", this);
  SpeedButton3 = PanelButton("Trash", "SpeedButton3", this);
  SpeedButton5 = PanelButton("Up", "SpeedButton5", this);
  SpeedButton6 = PanelButton("Down", "SpeedButton6", this);
  Image14 = PanelButton("Mode", "Image14", this);
  l->addWidget(lbPending, 0, 0, 1, 3);
  l->addWidget(Order_Box, 1, 0, 1, 3);
  l->addWidget(SpeedButton4, 2, 0);
  l->addWidget(SpeedButton3, 2, 1);
  l->addWidget(Image6, 2, 2);
  l->addWidget(SpeedButton5, 3, 0);
  l->addWidget(SpeedButton6, 3, 1);
  l->addWidget(Image14, 3, 2);
  l->addWidget(lbSent, 4, 0, 1, 3);
  l->addWidget(Confirmed_Box, 5, 0, 1, 3);
  l->setRowStretch(1, 3);
  l->setRowStretch(5, 2);

  connect(Image6, &QPushButton::clicked, this, [this] {
    // A fault in the modifiers dialog leaves the order as it is.
    try {
      Kitchen.Image6Click();
    } catch (const std::exception&) {
    }
    Refresh();
  });
  connect(SpeedButton4, &QPushButton::clicked, this, [this] { Run([this] { Kitchen.SpeedButton4Click(); }); });
  connect(SpeedButton3, &QPushButton::clicked, this, &TKitchenPanel::SpeedButton3Click);
  connect(SpeedButton5, &QPushButton::clicked, this, [this] { Run([this] { Kitchen.SpeedButton5Click(); }); });
  connect(SpeedButton6, &QPushButton::clicked, this, [this] { Run([this] { Kitchen.SpeedButton6Click(); }); });
  // Records which grid was tapped last, 1 for pending and 2 for sent, together with its row. The
  // flag is reached through the host, not kept in the panel.
  connect(Order_Box, &QTableView::clicked, this, [this](const QModelIndex& i) {
    Host.gSelectedOrderGrid() = 1;
    if (i.isValid()) Kitchen.Order_Box.Row = i.row();
  });
  connect(Confirmed_Box, &QTableView::clicked, this, [this](const QModelIndex& i) {
    Host.gSelectedOrderGrid() = 2;
    if (i.isValid()) Kitchen.Confirmed_Box.Row = i.row();
  });
}

// The inner catch handles a failure of the trash command by opening the removal form. If that form
// fails as well, the exception reaches Run and is shown as a message.
void TKitchenPanel::SpeedButton3Click() {
  Run([this] {
    try {
      Kitchen.SpeedButton3Click();
    } catch (const std::exception&) {
      Host.Open_Remove_Form();
    }
  });
}

void TKitchenPanel::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromUtf8(e.what()));
  }
  // Runs after a failure too, since the command may have changed the grids before it threw.
  Refresh();
}

void TKitchenPanel::Refresh() {
  fPending->Refresh();
  fSent->Refresh();
  // Selecting comes after both resets, which would clear it. Selecting from code does not emit
  // clicked, so the remembered grid stays as it was.
  Order_Box->selectRow(Kitchen.Order_Box.Row);
  Confirmed_Box->selectRow(Kitchen.Confirmed_Box.Row);
}

}  // namespace warehouse
