/*
 * Shows four sold quantities of one category and their total, each quantity in a grid of a single
 * row. Build creates the widgets and ties each grid to its own data set; showing the form starts
 * the read through the worker, and Fill puts the finished counts on screen. The index 0 to 3 links
 * caption, data set, grid and count, so their order must stay the same throughout.
 */
#include "pos/analysis/ClientSplitU.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/catalogue/InventoryTotals.h"

namespace {

// A grid as high as its header and its one row.
void FitOneRow(TDBGrid* grid) {
  // Before any data arrives there is no row to measure, so the default height stands in. A header
  // of 24, a row of 30 and a frame of 1 give 24 + 30 + 2 + 2 = 58.
  const int row = grid->model() && grid->model()->rowCount() > 0 ? grid->rowHeight(0)
                                                                  : grid->verticalHeader()->defaultSectionSize();
  grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + row + 2 * grid->frameWidth() + 2);
}

}  // namespace

TClientSplitForm::TClientSplitForm(QWidget* owner, const QDateTime& start, const QDateTime& end,
                                   const QString& category)
    : platform::Form(owner), fStart(start), fEnd(end), fCategory(category) {
  Build();
}

// The owner serves as parent and as source of the values, which are copied here; a later change of
// its period does not reach this dialog.
TClientSplitForm::TClientSplitForm(TAnalizeProductForm* owner)
    : TClientSplitForm(owner, owner->StartDate, owner->EndDate, owner->gCategory) {}

void TClientSplitForm::Build() {
  setObjectName("ClientSplitForm");
  setWindowTitle("Discount claims: " + fCategory);
  fWorker = new inventory::TTotalsWorker(this);
  auto* root = new QVBoxLayout(this);
  NoteLabel = new QLabel("Credits are not taken into account", this);
  NoteLabel->setStyleSheet("font-weight: bold");
  root->addWidget(NoteLabel);
  const char* const kCaptions[] = {"Client QTY excl 100% discounts", "Discounts claims for clients",
                                   "Inhouse excl 100% discounts", "Inhouse 100% discount"};
  for (int i = 0; i < 4; ++i) {
    Captions[i] = new QLabel(kCaptions[i], this);
    root->addWidget(Captions[i]);
    Grids[i] = new TDBGrid(this);
    Grids[i]->setObjectName(QString("DBGrid%1").arg(i + 1));
    // The grid is given the address of the form's own array element, so Queries must stay in place
    // while the grids use it.
    Grids[i]->SetDataSet(&Queries[i]);
    Grids[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grids[i]->Columns = {{"TotalCount", "TotalCount", 120, TAlignment::taRightJustify}};
    Grids[i]->verticalHeader()->hide();
    Grids[i]->horizontalHeader()->setStretchLastSection(true);
    Grids[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grids[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FitOneRow(Grids[i]);
    root->addWidget(Grids[i]);
  }
  Label6 = new QLabel("0", this);
  Label6->setStyleSheet("font-weight: bold; font-size: 14pt");
  root->addWidget(Label6);
  auto* closeButton = new QPushButton("Close", this);
  root->addWidget(closeButton, 0, Qt::AlignRight);
  connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
  resize(380, 460);
}

void TClientSplitForm::FormShow() {
  // A second show during a read starts no second one.
  if (fBusy) return;
  fBusy = true;
  // The read works on copies and a shared result and touches no member of the form; the shared
  // pointer keeps the counts alive until the closing callback has used them.
  auto counts = std::make_shared<analysis::TSplitCounts>();
  const QDateTime start = fStart, end = fEnd;
  const QString category = fCategory;
  fWorker->Run([=](const QSqlDatabase& db) { *counts = analysis::ReadClientSplit(db, category, start, end); },
               [this, counts](const QString& error) {
                 // Cleared before the error check, so that a failed read can be tried again by
                 // showing the form anew.
                 fBusy = false;
                 if (!error.isEmpty()) {
                   platform::ShowMessage("Error : " + error);
                   return;
                 }
                 Fill(*counts);
               });
}

void TClientSplitForm::Fill(const analysis::TSplitCounts& counts) {
  for (int i = 0; i < 4; ++i) {
    // A missing count becomes a null cell, not a zero, and the grid still has its one row.
    Queries[i].SetData({"TOTALCOUNT"}, {QVariantList{counts[i] ? QVariant(*counts[i]) : QVariant()}});
    Grids[i]->RefreshGrid();
    FitOneRow(Grids[i]);
  }
  Label6->setText(QString::number(analysis::SplitTotal(counts)));
}
