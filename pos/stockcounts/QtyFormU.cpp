/*
 * Shows how a product's quantity came about over a period: a starting quantity, the sums of what
 * moved, and the calculated result beside the quantity on record. Prod_qty does the work and has
 * two modes, switched by ViewFlag. With the flag off it reads the product's history, fills the
 * lists and sets the period; with it on it keeps the lists and uses the period that View1Click has
 * just stored. The period fields and fUpdates carry the state between the two, and fUpdates has to
 * stay in step, row for row, with the updates grid.
 */
#include "pos/stockcounts/QtyFormU.h"
#include "pos/stockcounts/StockReportParts.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Fixed two decimals without digit grouping, so 3 shows as 3.00.
QString Figure(double v) { return QString::number(v, 'f', 2); }

}  // namespace

TQtyForm::TQtyForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("TQtyForm");
  setWindowTitle("Qty in stock");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* pick = new QHBoxLayout;
  ProductBox = new TDBLookupBox(this);
  ProductBox->setMinimumWidth(320);
  GoButton = new QPushButton("Go", this);
  pick->addWidget(new QLabel("Product", this));
  pick->addWidget(ProductBox, 1);
  pick->addWidget(GoButton);
  root->addLayout(pick);
  PLabel = new QLabel("FOR PERIOD:", this);
  root->addWidget(PLabel);

  auto* figures = new QGridLayout;
  // Takes the member pointer by reference and creates the read-only box into it, so the fields are
  // set as the rows are laid out.
  const auto box = [this](QLineEdit*& edit) {
    edit = new QLineEdit(this);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    return edit;
  };
  // A figure takes two grid columns, caption at c and box at c + 1. That is why the "deleted"
  // figures start at column 2, beside the box they belong to.
  const auto row = [&](int r, int c, const QString& caption, QLineEdit*& edit) {
    figures->addWidget(new QLabel(caption, this), r, c);
    figures->addWidget(box(edit), r, c + 1);
  };
  row(0, 0, "Starting QTY", StartEdit);
  row(1, 0, "Sold for period", QtysoldEdit);
  row(2, 0, "Credits for period", CreditsEdit);
  row(3, 0, "Received from invoices", QtyGEdit);
  row(3, 2, "deleted", DelInvEdit);
  row(4, 0, "Credited from invoices", QtyCEdit);
  row(4, 2, "deleted", DelCreEdit);
  row(5, 0, "removed from invoice", RemovedEdit);
  row(6, 0, "Calculated QTY", StockEdit);
  CurrentLabel = new QLabel("Qoh = ", this);
  figures->addWidget(CurrentLabel, 6, 2, 1, 2);
  // Column 4 is empty and takes the spare width, which keeps captions and boxes together on the
  // left.
  figures->setColumnStretch(4, 1);
  root->addLayout(figures);

  Pages = new QTabWidget(this);
  // The grid keeps a pointer to the form's own data set, which the destructor has to undo. The
  // layout is returned so that a page can add more below its grid, as "Deleted products" does with
  // its filter line.
  const auto tab = [this](const QString& caption, QWidget*& page, TDBGrid*& grid, TClientDataSet& data) {
    page = new QWidget(Pages);
    auto* l = new QVBoxLayout(page);
    grid = new TDBGrid(page);
    grid->SetDataSet(&data);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(grid, 1);
    Pages->addTab(page, caption);
    return l;
  };
  tab("Qty updates", UpdatesTab, UpdatesGrid, TrackQTYQ);
  UpdatesGrid->Columns = stockcounts::GridColumns({{"QTYOLD", "befor update"},
                               {"QTY", "Changed to"},
                               {"ADDDATE", "Date &"},
                               {"ADDTIME", "Time changed"},
                               {"FIRSTNAME", "First name"},
                               {"LASTNAME", "Last name"}});
  // With this policy the grid's own actions form its context menu, so adding View1 to the grid is
  // enough.
  UpdatesGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  View1 = new QAction("View", UpdatesGrid);
  UpdatesGrid->addAction(View1);
  tab("Deleted invoices", DeletedInvoicesTab, DelInvGrid, DelInvQ);
  DelInvGrid->Columns = stockcounts::GridColumns({{"REPLACEQTY", "ReplaceQTY"},   {"QUANTITY", "Quantity"},     {"CREDITNOTE", "CreditNote"},
                              {"DDATE", "DDate"},             {"DTIME", "DTime"},           {"POSTDATE", "PostDate"},
                              {"DATERECEIVED", "DateReceived"}, {"INVOICENO", "InvoiceNo"}, {"LINKTOINVNO", "LinkToInvNo"},
                              {"COSTPRICE", "CostPrice"},     {"VAT", "Vat"},               {"TOTAL", "Total"},
                              {"BONUS", "Bonus"},             {"CREDITQTY", "CreditQTY"},   {"FIRSTNAME", "FirstName"},
                              {"LASTNAME", "LastName"},       {"PRODUCTNAME", "ProductName"}});
  QVBoxLayout* deleted = tab("Deleted products", DeletedProductsTab, DelProductGrid, DelProductQ);
  DelProductGrid->Columns = stockcounts::GridColumns({{"DDATE", "DDate"},          {"DTIME", "DTime"},       {"PRODUCTNAME", "ProductName"},
                                  {"CATEGORIE", "Categorie"},  {"RETAILPRICE", "RetailPrice"},
                                  {"COSTPRICE", "CostPrice"},  {"QUANTITY", "Quantity"}, {"VATINC", "VatInc"},
                                  {"MAXDISCOUNT", "MaxDiscount"}, {"MINMARKUP", "MinMarkup"}, {"UNIT", "Unit"},
                                  {"CONSIGNMENT", "ConsignMent"}, {"FIRSTNAME", "FirstName"}, {"LASTNAME", "LastName"}});
  auto* filter = new QHBoxLayout;
  ProductNameEdit = new QLineEdit(DeletedProductsTab);
  UndoButton = new QPushButton("U&ndo", DeletedProductsTab);
  filter->addWidget(new QLabel("Product name", DeletedProductsTab));
  filter->addWidget(ProductNameEdit, 1);
  filter->addWidget(UndoButton);
  deleted->addLayout(filter);
  root->addWidget(Pages, 1);
  for (TDBGrid* g : {UpdatesGrid, DelInvGrid, DelProductGrid}) g->RefreshGrid();

  // A failed read is reported and the dialog still opens, only without its product list.
  try {
    ProductBox->SetSource(stock::AllProductsSource());
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Shared by the product list and the Go button. The flag is cleared first so that the product's
  // history is read afresh, not the period of an earlier "View".
  const auto chosen = [this] {
    ViewFlag = false;
    Prod_qty(ProductBox->KeyInt(0));
  };
  ProductBox->OnClick = chosen;
  connect(GoButton, &QPushButton::clicked, this, chosen);
  connect(View1, &QAction::triggered, this, [this] { View1Click(); });
  // Deleted products don't depend on the chosen product, so they are read when their tab is
  // opened, and again each time it is. The other two lists are filled by Prod_qty.
  connect(Pages, &QTabWidget::currentChanged, this, [this](int i) {
    if (Pages->widget(i) != DeletedProductsTab) return;
    try {
      const stockcounts::RRows l = stockcounts::DeletedProducts(Db());
      DelProductQ.SetData(l.Fields, l.Rows);
      DelProductGrid->RefreshGrid();
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
  });
  // textEdited fires for typing only, not for text set by code. The filter works on the rows
  // already loaded and doesn't query the store.
  connect(ProductNameEdit, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (MainForm) MainForm->Filter_Grid("ProductName", "=", t, &DelProductQ, false);
  });
  // Lifts the filter but leaves the typed text in place; the next keystroke filters again.
  connect(UndoButton, &QPushButton::clicked, this, [this] { DelProductQ.SetFiltered(false); });
  resize(820, 620);
}

// The grids are child widgets, deleted by the base class after this form's data sets are gone.
// Detaching them here keeps them from reaching a destroyed data set.
TQtyForm::~TQtyForm() {
  for (TDBGrid* g : {UpdatesGrid, DelInvGrid, DelProductGrid}) g->SetDataSet(nullptr);
}

// Starts the main transaction before handing out the connection, so the reads run inside it.
// Prod_qty calls this several times in one pass, so it has to work with a transaction already
// running.
QSqlDatabase TQtyForm::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Resets the mode and the tab only; it loads no figures, so Prod_qty has to be called separately.
void TQtyForm::FormShow() {
  ViewFlag = false;
  Pages->setCurrentWidget(UpdatesTab);
}

// Only sets the key in the list. It has to come before Prod_qty, which does nothing while the list
// has no valid key.
void TQtyForm::ChooseProduct(int pPID) { ProductBox->SetKeyValue(pPID); }

// Dates use the C locale, so month names are English on any machine, while times follow the user's
// own short format. Reads the period fields, so they must be set first.
void TQtyForm::ShowPeriod() {
  const QLocale locale;
  const auto day = [](const QDate& d) { return QLocale::c().toString(d, "dd MMM yyyy"); };
  PLabel->setText("Period from: " + day(StartDate) + "  " + locale.toString(QTY_Time, QLocale::ShortFormat) +
                  "   to   " + day(EndDate) + "   " + locale.toString(QTY_TimeStop, QLocale::ShortFormat));
}

void TQtyForm::Prod_qty(int PID) {
  // An ID of 0 or less, or a list with nothing chosen, leaves the dialog as it is.
  if (PID <= 0 || !ProductBox->KeyValue().isValid()) return;
  // Restored after the try block, so the wait cursor also goes away when a read fails.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    if (MainForm) MainForm->RefreshAllTables();
    const QDate today = platform::Clock::Now().date();
    stockcounts::RQtyFigures f;
    stockcounts::RQtyProduct product;
    if (ViewFlag) {
      // "View" set the period; the start is the chosen update's new quantity.
      const int row = TrackQTYQ.RecNo() - 1;
      // RecNo counts from 1 and fUpdates from 0: record 3 is fUpdates[2]. With no current record
      // the index is -1 and the start is 0.
      f.Start = row >= 0 && row < fUpdates.size() ? fUpdates[row].Qty : 0;
      product = stockcounts::QtyProduct(Db(), PID);
    } else {
      // The stored start date is expected in ISO form. A missing or unreadable one gives an
      // invalid date, and the fixed date below takes its place.
      QDate systemStart = QDate::fromString(MainForm ? MainForm->Get_CompInfo("StartDate") : QString(), Qt::ISODate);
      if (!systemStart.isValid()) systemStart = QDate(2000, 1, 1);
      const stockcounts::RQtyHistory h = stockcounts::ProductQtyHistory(Db(), PID, today, systemStart);
      // Kept beside the grid's rows in the same order, since "View" finds an update by its record
      // number. Sorting or filtering one without the other would pick the wrong update.
      fUpdates = h.Updates;
      QList<QVariantList> rows;
      for (const auto& u : fUpdates) rows << QVariantList{u.ID, u.QtyOld, u.Qty, u.AddDate.date(), u.AddTime.time(), u.FirstName, u.LastName};
      TrackQTYQ.SetData({"TRACKQTYID", "QTYOLD", "QTY", "ADDDATE", "ADDTIME", "FIRSTNAME", "LASTNAME"}, rows);
      // Puts the grid on the last update in the list.
      TrackQTYQ.Last();
      UpdatesGrid->RefreshGrid();
      const stockcounts::RRows inv = stockcounts::DeletedInvoiceLines(Db(), PID);
      DelInvQ.SetData(inv.Fields, inv.Rows);
      DelInvGrid->RefreshGrid();
      // The period goes into the form's fields because ShowPeriod and the sums below read it there
      // in both modes.
      StartDate = h.Period.StartDate;
      EndDate = h.Period.EndDate;
      QTY_Time = h.Period.From;
      QTY_TimeStop = h.Period.To;
      f.Start = h.Figures.Start;
      product = h.Product;
    }
    // A product that isn't found is reported, but the sums are still worked out and shown; the
    // label keeps its earlier text.
    if (product.Found)
      CurrentLabel->setText("Qoh = " + QString::number(product.Quantity));
    else
      platform::ShowMessage("Product not found ID = " + QString::number(PID));
    ShowPeriod();
    // Both modes meet here. f already holds the starting quantity, and QtySums fills in the
    // period's movements, so Calculated() may only be read after this call.
    stockcounts::QtySums(Db(), PID, {StartDate, EndDate, QTY_Time, QTY_TimeStop}, f);
    StartEdit->setText(Figure(f.Start));
    QtysoldEdit->setText(Figure(f.Sold));
    CreditsEdit->setText(Figure(f.Credits));
    QtyGEdit->setText(Figure(f.Received));
    QtyCEdit->setText(Figure(f.Returned));
    RemovedEdit->setText(Figure(f.Removed));
    DelInvEdit->setText(Figure(f.DelInv));
    DelCreEdit->setText(Figure(f.DelCre));
    StockEdit->setText(Figure(f.Calculated()));
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  QApplication::restoreOverrideCursor();
}

// Recalculates from the chosen update onwards, with that update's new quantity as the start. An
// empty list, no current row or no chosen product ends it without a change.
void TQtyForm::View1Click() {
  const int row = TrackQTYQ.RecNo() - 1;
  if (TrackQTYQ.IsEmpty() || row < 0 || !ProductBox->KeyValue().isValid()) return;
  // Works out the period from the update's place in the list, so it needs the whole of fUpdates
  // and not just the one row.
  const stockcounts::RQtyPeriod p = stockcounts::UpdatePeriod(fUpdates, row, platform::Clock::Now().date());
  StartDate = p.StartDate;
  EndDate = p.EndDate;
  QTY_Time = p.From;
  QTY_TimeStop = p.To;
  // Set only after the period is stored, and cleared again after the call. While it is on,
  // Prod_qty doesn't reload the updates, which would move the grid to its last row and lose the
  // chosen one.
  ViewFlag = true;
  Prod_qty(ProductBox->KeyInt(0));
  ViewFlag = false;
}

namespace stockcounts {

// The figures are filled before the dialog is shown. With an ID of 0 or less they stay empty until
// a product is picked. The form lives on the stack, so it is gone once the modal call returns.
void ShowQtyForm(QWidget* pOwner, int pPID) {
  TQtyForm form(pOwner);
  form.ChooseProduct(pPID);
  form.Prod_qty(pPID);
  form.ShowModal();
}

}  // namespace stockcounts
