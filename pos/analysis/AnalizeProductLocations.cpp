// The items-sold screen's sales per location (optionally per category), the items of one or every
// location, and the units per transaction of each sales person; read off the screen's thread.
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/SupplierSales.h"
#include "pos/core/MainUnit.h"

namespace {

// Reuses a menu with exactly this title, ampersand included, so commands added by other builders
// end up in the same one.
QMenu* MenuNamed(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return bar->addMenu(title);
}

// The key is taken from the entry's data; -1 means that no entry is chosen or the text is blank.
int KeyOf(const QComboBox* box) {
  return box->currentIndex() >= 0 && !box->currentText().isEmpty() ? box->currentData().toInt() : -1;
}

}  // namespace

// PageControl1, DBGrid1 and the button rows must be built before this, as the tab, the
// double-click handler and the Locations button attach to them.
void TAnalizeProductForm::BuildLocationCommands(QMenuBar* bar, QBoxLayout* commands) {
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  QMenu* locations = MenuNamed(bar, "&Location");
  SoldPerLocation1 = add(locations, "Grouped by Location", [this] { SoldPerLocation1Click(); });
  GroupedbyCategory1 = add(locations, "Grouped by Category", [this] { GroupedbyCategory1Click(); });
  GroupbyProducts1 = add(locations, "Group by Products", [this] { GroupbyProducts1Click(); });
  UserUnitsPerTransaction1 =
      add(MenuNamed(bar, "Reports"), "User Units Per Transaction", [this] { UserUnitsPerTransaction1Click(); });

  LocationPage = new QWidget(PageControl1);
  PageControl1->addTab(LocationPage, "Location");
  auto* g = new QGridLayout(LocationPage);
  g->setContentsMargins(4, 4, 4, 4);
  DBLookupComboBox2 = new QComboBox(LocationPage);
  DBLookupComboBox2->setPlaceholderText("Select Staff Name");
  LocBox = new QComboBox(LocationPage);
  // Editable, so DBGrid1DblClick can put in a location's name without a matching entry in the
  // list.
  LocBox->setEditable(true);
  cbLocationCat = new QCheckBox("Include Category", LocationPage);
  Button5 = new QPushButton("All Location", LocationPage);
  Button6 = new QPushButton("All Location by Category", LocationPage);
  Button1 = new QPushButton("Items Per Location", LocationPage);
  LocClear = new QPushButton("Clear", LocationPage);
  g->addWidget(new QLabel("Staff", LocationPage), 0, 0);
  g->addWidget(DBLookupComboBox2, 0, 1);
  g->addWidget(Button5, 0, 2);
  g->addWidget(new QLabel("Location", LocationPage), 1, 0);
  g->addWidget(LocBox, 1, 1);
  g->addWidget(Button6, 1, 2);
  g->addWidget(cbLocationCat, 2, 1);
  g->addWidget(Button1, 2, 2);
  g->addWidget(LocClear, 3, 2);
  connect(Button5, &QPushButton::clicked, this, [this] { SoldPerLocation1Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { GroupedbyCategory1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The text is wiped along with the index, because Button1Click goes by the text of the location
  // box and not by its key.
  connect(LocClear, &QPushButton::clicked, this, [this] {
    DBLookupComboBox2->setCurrentIndex(-1);
    LocBox->setCurrentIndex(-1);
    LocBox->setEditText(QString());
  });

  LocationsBtn = new QPushButton("Locations", this);
  LocationsBtn->setToolTip("Locations");
  // The commands row is full at the smallest display: the button leads the quick-filter row.
  QBoxLayout* quick = commands;
  // Looks for the row that holds RestBtn. If none does, quick still points to the commands row and
  // the button goes there.
  for (QBoxLayout* row : layout()->findChildren<QBoxLayout*>())
    if (row->indexOf(RestBtn) >= 0) quick = row;
  quick->insertWidget(0, LocationsBtn);
  connect(LocationsBtn, &QPushButton::clicked, this, [this] { SoldPerLocation1Click(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
}

// Counts from 1, like RecNo. The grid's current cell comes first, so a cell in model row 4 gives
// 5; without one the dataset's own position is used.
int TAnalizeProductForm::GridRowNo() const {
  const QModelIndex at = DBGrid1->currentIndex();
  return at.isValid() ? at.row() + 1 : Rows.RecNo();
}

// A list that became shorter is met by taking its last row: row 20 of a list that now has 18 goes
// to 18. An empty list or a number below 1 changes nothing.
void TAnalizeProductForm::GotoGridRow(int pRowNo) {
  if (Rows.IsEmpty() || pRowNo <= 0) return;
  const int row = std::min(pRowNo, Rows.RecordCount());
  Rows.SetRecNo(row);
  // Moves the grid to the dataset's row; the model counts from 0, hence the minus one.
  DBGrid1->setCurrentIndex(DBGrid1->model()->index(row - 1, 0));
}

void TAnalizeProductForm::SoldPerLocation1Click() {
  // The box must be set before the call, since ShowSalesPerLocation takes the grouping from it.
  cbLocationCat->setChecked(false);
  ShowSalesPerLocation();
}

void TAnalizeProductForm::GroupedbyCategory1Click() {
  cbLocationCat->setChecked(true);
  ShowSalesPerLocation();
}

platform::Currency TAnalizeProductForm::ColumnSum(const char* field) const {
  const int c = Rows.FieldIndex(field);
  platform::Currency total;
  if (c < 0) return total;
  for (int r = 0; r < Rows.RecordCount(); ++r) {
    const QVariant v = Rows.Value(r, c);
    if (!v.isNull()) total += platform::Currency::FromVariant(v);
  }
  return total;
}

// Works on the rows in the dataset, so it may be called only after the new answer has been loaded
// there.
void TAnalizeProductForm::FillLocationTotals(bool perLocation, double discount) {
  ResetSummaryCaptions();
  ClearSummaryBoxes();
  ProdPanel->setVisible(true);
  SoldInclL->setVisible(true);
  SoldInclE->setVisible(true);
  // The two views name their turnover differently; sales without VAT and cost have the same field
  // names in both.
  const platform::Currency incl = ColumnSum(perLocation ? "TOTALSOLD" : "SELPRICE"), excl = ColumnSum("SOLDEXCLPRICE"),
                           cost = ColumnSum("COSTPRICE");
  // The summary per location sums its own GP column. For the item list, profit is worked out from
  // the two sums: 200.00 excl less 150.00 cost gives 50.00.
  const platform::Currency profit = perLocation ? ColumnSum("GP") : excl - cost;
  SoldInclE->setText(analysis::Thousands(incl));
  SoldExclE->setText(analysis::Thousands(excl));
  CostEdit->setText(analysis::Thousands(cost));
  ProfitEdit->setText(analysis::Thousands(profit));
  edtDiscount->setText(Money(discount));
  PSoldEdit->setText(QString::number(ColumnSum("QUANTITYSOLD").ToDouble()));
  // Profit as a share of the sales without VAT: 50.00 on 200.00 shows "25.00%". Sales of zero are
  // caught first to avoid dividing by zero.
  SoldGPEdit->setText(excl.IsZero() ? QString("0%")
                                    : QString::number(profit.ToDouble() / excl.ToDouble() * 100, 'f', 2) + "%");
}

void TAnalizeProductForm::ShowSalesPerLocation() {
  PageControl1->setCurrentWidget(LocationPage);
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  // Read once and captured by value, so the columns fit the query even if the box is changed while
  // the read is running.
  const bool withCategory = cbLocationCat->isChecked();
  const analysis::TItemsSoldQuery query =
      analysis::BuildLocationSummarySQL(StartDate, EndDate, withCategory, KeyOf(DBLookupComboBox2));
  // The callback leaves the answer parameter unused and relies on Rows having been filled before
  // it is called.
  RunReport(query, true, [this, withCategory, query](const analysis::RItemsSold&, double discount) {
    QList<TColumn> c{{"LOCATION", "Location", 140}};
    // The column is shown only when the query was grouped by category.
    if (withCategory) c << TColumn{"CATEGORY", "Category", 75};
    const auto money = [](const char* field, const char* caption) {
      TColumn col{field, caption, 75, TAlignment::taRightJustify};
      col.Decimals = 2;
      return col;
    };
    c << TColumn{"QUANTITYSOLD", "Items Sold", 75} << money("AVGSELLING", "Avg Selling")
      << money("TOTALSOLD", "Total Sold") << money("SOLDEXCLPRICE", "Sold Excl") << money("COSTPRICE", "Cost price")
      << money("GP", "GP") << money("GP_P", "GP%");
    fDiscount = discount;
    SetColumns(c);
    // The view number comes from the query and decides what DBGrid1DblClick does with a row.
    ViewInteger = query.View;
    Label32->setText(query.Title);
    FillLocationTotals(true, discount);
  });
}

void TAnalizeProductForm::Button1Click() {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  // The location goes in as trimmed text, so a typed name works like a listed one and a blank box
  // passes an empty string.
  const analysis::TItemsSoldQuery query = analysis::BuildLocationItemsSQL(
      StartDate, EndDate, fProductName, fOrderBy, KeyOf(DBLookupComboBox2), LocBox->currentText().trimmed());
  RunReport(query, true, [this, query](const analysis::RItemsSold&, double discount) {
    // The product column is named by fProductName, which was also given to the query; the two must
    // agree for the column to find its data.
    SetColumns({{"LOCATION", "Location", 140},
                {"CATEGORY", "Category", 75},
                {fProductName, "ProductName", 250},
                {"QUANTITYSOLD", "Sold", 38},
                {"COMMENT", "Tran Type", 85},
                {"QUANTITY", "In Stock", 51},
                {"SelPrice", "Sold Incl", 75},
                {"SoldExclPrice", "Sold Excl", 75},
                {"CostPrice", "Cost Price", 75},
                {"GP", "GP", 75},
                {"GP_P", "GP%", 75},
                {"WEIGHT", "Units", 75},
                {"UNIT", "Sold Per", 75},
                {"VATINC", "VAT Inc", 75},
                {"QLOWINDICATOR", "Low Ind", 50},
                {"QLOWWARNING", "Low Warning", 75}});
    fDiscount = discount;
    ViewInteger = query.View;
    Label32->setText(query.Title);
    // With false, turnover is summed from SELPRICE and profit is worked out from sales and cost.
    FillLocationTotals(false, discount);
  });
}

void TAnalizeProductForm::GroupbyProducts1Click() {
  // Drops the staff filter before the query is built. A location still standing in LocBox remains
  // in force.
  DBLookupComboBox2->setCurrentIndex(-1);
  PageControl1->setCurrentWidget(LocationPage);
  Button1Click();
}

void TAnalizeProductForm::UserUnitsPerTransaction1Click() {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  const analysis::TItemsSoldQuery query = analysis::BuildUnitsPerTransactionSQL(StartDate, EndDate);
  RunReport(query, true, [this, query](const analysis::RItemsSold&, double discount) {
    TColumn units{"UNITSPERTRANSACTION", "Units Per Transaction", 150, TAlignment::taRightJustify};
    units.Decimals = 2;
    SetColumns({{"SALESPERSON", "Sales Person", 200}, units});
    fDiscount = discount;
    ViewInteger = query.View;
    Label32->setText(query.Title);
    // Captions and boxes are put back first, so nothing from the view shown before stands beside
    // the figures set below.
    ResetSummaryCaptions();
    ClearSummaryBoxes();
    ProdPanel->setVisible(true);
    SoldInclL->setVisible(true);
    SoldInclE->setVisible(true);
    edtDiscount->setText(Money(discount));
    // This view has no money figures of its own.
    for (QLineEdit* e : {SoldInclE, SoldExclE, CostEdit, ProfitEdit}) e->setText(Money(0));
    PSoldEdit->setText("0");
    SoldGPEdit->setText("0.00%");
  });
}

void TAnalizeProductForm::DBGrid1DblClick() {
  // Back to counting from 0 for Value. The check below also stops a double-click when the dataset
  // has no such row.
  const int row = GridRowNo() - 1;
  if (row < 0 || row >= Rows.RecordCount()) return;
  // In these two views a double-click opens the items of the row's location, provided the rows
  // carry a LOCATION field.
  if (ViewInteger == 9 || ViewInteger == 10) {
    const int c = Rows.FieldIndex("LOCATION");
    if (c < 0) return;
    PageControl1->setCurrentWidget(LocationPage);
    // Must come before Button1Click, which reads the location from this box.
    LocBox->setEditText(Rows.Value(row, c).toString());
    Button1Click();
    return;
  }
  // The view is tested first, so SupplierOfRow is called only in this view. The statement opens
  // only when it returns true, and CommissionStatement then takes its supplier from SuppBox.
  if (ViewInteger == 7 && SupplierOfRow()) CommissionStatement();
}
