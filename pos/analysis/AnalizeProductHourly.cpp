// The items-sold screen's hourly view and its "Hourly Sales" report, and the per-cash-drawer view. The
// figures are read off the screen's thread; a report written for the daily e-mail is read at once, as
// its caller waits for the file.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/SelectU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Finds a menu by its exact title, ampersand included, and creates it when there is none. Builders
// can therefore share a menu whichever of them runs first, but "&Screens" and "Screens" would be
// two menus.
QMenu* MenuNamed(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return bar->addMenu(title);
}

// The same find-or-create step one level down, so that a submenu already present is extended and
// not doubled.
QMenu* SubMenuNamed(QMenu* menu, const QString& title) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return menu->addMenu(title);
}

// Looks through the layouts nested below root, not root itself, for the one that holds the widget
// directly. The result is null when no box layout does, so callers must test it.
QBoxLayout* LayoutHolding(QLayout* root, QWidget* w) {
  for (QBoxLayout* l : root->findChildren<QBoxLayout*>())
    if (l->indexOf(w) >= 0) return l;
  return nullptr;
}

// Two decimals in the default locale's format; with an English locale 1234.5 becomes "1,234.50".
QString Count(double v) { return QLocale().toString(v, 'f', 2); }

}  // namespace

// Runs after the menu bar and RefreshBtn have been built, because it extends the first and places
// its button beside the second.
void TAnalizeProductForm::BuildHourlyCommands() {
  auto* bar = qobject_cast<QMenuBar*>(layout()->menuBar());
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  // One handler serves both the menu entry and the button, so the two cannot drift apart.
  const auto soldPerHour = [this] {
    ShowPeriod();
    SoldPerHour(QString(), false);
  };
  SoldPerHour1 = add(MenuNamed(bar, "Top 5 Reports"), "Sold Per Hour", soldPerHour);
  QMenu* reports = MenuNamed(bar, "Reports");
  PerCashDrawer1 = add(reports, "Per Cash Drawer", [this] { PerCashDrawer1Click(); });
  QMenu* statement = SubMenuNamed(SubMenuNamed(reports, "Consignement"), "Supplier Commission Statement");
  CommissionPreview1 = add(statement, "Preview", [this] { CommissionStatement(); });
  Viewsplit1 = add(MenuNamed(bar, "&Screens"), "View split", [this] { Viewsplit1Click(); });
  SoldPerHourBtn = new QPushButton("Sold per hour", this);
  if (QBoxLayout* row = LayoutHolding(layout(), RefreshBtn))
    row->insertWidget(row->indexOf(RefreshBtn) + 1, SoldPerHourBtn);
  connect(SoldPerHourBtn, &QPushButton::clicked, this, soldPerHour);
}

QLabel* TAnalizeProductForm::LabelOf(QLineEdit* box) const {
  // Each summary box sits right after its caption.
  QLayout* row = ProdPanel->layout();
  // indexOf gives -1 for a box outside this row and 0 for one with nothing before it; both yield
  // null. A box at index 3 has its caption at index 2, and a neighbour that is not a label gives
  // null too.
  const int at = row->indexOf(box);
  return at > 0 ? qobject_cast<QLabel*>(row->itemAt(at - 1)->widget()) : nullptr;
}

void TAnalizeProductForm::SendSoldPerHourReport(const QString& pFileName) {
  if (pFileName.isEmpty()) return;
  SoldPerHour(pFileName, true);
}

// The export path reads and writes before it returns. The screen path hands the read to the worker
// and returns at once, and the callback shows the result later.
void TAnalizeProductForm::SoldPerHour(const QString& pFileName, bool pExport) {
  if (pExport) {
    // Nobody sees the screen: its caller waits for the file.
    if (pFileName.isEmpty() || !dmDBConnection) return;
    dmDBConnection->MainTransaction.StartTransaction();
    const analysis::RHourlySales sales =
        analysis::ReadHourlySalesIfAny(dmDBConnection->QueltoDBConnection.Db(), StartDate, EndDate);
    // Without turnover no file is written, so a caller must be ready to find none.
    if (!sales.Totals.Total.IsZero()) ShowHourly(sales, pFileName, true);
    return;
  }
  if (fBusy) return;
  const QDateTime start = StartDate, end = EndDate;
  // A fresh flag for each run: cancelling this one cannot stop the callback of a later run.
  auto cancelled = std::make_shared<QAtomicInteger<int>>(0);
  fCancelled = cancelled;
  // Shared between both lambdas, which keeps the result alive after this method has returned. The
  // worker fills it and the callback reads it afterwards.
  auto answer = std::make_shared<analysis::RHourlySales>();
  SetBusy(true);
  fWorker->Run([start, end, answer](const QSqlDatabase& db) {
                 *answer = analysis::ReadHourlySalesIfAny(db, start, end);
               },
               [this, cancelled, answer](const QString& error) {
                 // Checked first, since a cancelled run must not change the busy state or the
                 // grid.
                 if (cancelled->loadRelaxed()) return;
                 SetBusy(false);
                 if (!error.isEmpty()) {
                   platform::ShowMessage("Error : " + error);
                   return;
                 }
                 // A period without turnover shows nothing and leaves the screen as it was.
                 if (answer->Totals.Total.IsZero()) return;
                 ShowHourly(*answer, QString(), false);
               });
}

void TAnalizeProductForm::ShowHourly(const analysis::RHourlySales& sales, const QString& pFileName, bool pExport) {
  ViewInteger = 15;
  // The report is built from the answer itself and not from the grid, which is why the export can
  // leave below without filling any rows.
  fLastReport = analysis::HourlySalesReport(sales, ReportValue("Period"), ReportValue("Company"));
  if (pExport) {
    fLastReport.SavePdf(pFileName);
    return;
  }

  // The grid shows each hour's products.
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  // The index and the sort field belong to the previous view's columns, so they are dropped before
  // SetData replaces the fields.
  Rows.SetIndexName(QString());
  fSortField.clear();
  // Names and values are matched by position. A field added here needs its value at the same place
  // in the row list below, where the four item codes come last.
  const QStringList fields{"PERHOUR", "LOCATION", "PRODUCTNAME", "QUANTITY", "TOTAL", "INVCOUNT", "AVGINV",
                           "AVGITEMS", "PERR", "BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"};
  QList<QVariantList> rows;
  rows.reserve(sales.Products.size());
  for (const analysis::RHourProduct& p : sales.Products)
    rows << QVariantList{p.Hour,        p.Location,           p.ProductName,          p.Quantity,
                         p.Total.ToVariant(), p.InvCount, p.AvgInv.ToVariant(), p.AvgItems.ToVariant(),
                         p.PerR.ToVariant(), p.ItemCodes[0], p.ItemCodes[1], p.ItemCodes[2], p.ItemCodes[3]};
  Rows.SetData(fields, rows);
  const auto money = [](const char* field, const char* title) {
    TColumn c{field, title, 75, TAlignment::taRightJustify};
    c.Decimals = 2;
    return c;
  };
  QList<TColumn> c = {{"PerHour", "Hour", 75},         {"Location", "Location", 100},
                      {"ProductName", "Product", 140}, {"Quantity", "Items Sold", 75},
                      money("Total", "Turnover"),      {"InvCount", "Customers", 75},
                      money("AvgInv", "Basket"),       money("AvgItems", "Avg Item"),
                      {"BAR_CODE", "Bar Code", 75},    {"STOCK_CODE", "Item Code", 75},
                      {"PART_NUMBER", "Part Number", 75}, {"COST_CODE", "Bin Code", 75}};
  // Columns are set after the data they refer to, and the grid is refreshed once both are in
  // place.
  DBGrid1->Columns = c;
  DBGrid1->RefreshGrid();
  Label32->setText("Sold per hour");

  // The summary panel carries the period's totals under the hourly captions.
  for (QLineEdit* e : {SoldInclE, edtDiscount, SoldExclE, CostEdit, SoldGPEdit, ProfitEdit, PSoldEdit}) e->clear();
  SoldInclL->setVisible(true);
  SoldInclE->setVisible(true);
  // The totals come ready-made with the answer. Averages such as the basket cannot be gained by
  // adding up the product rows.
  const analysis::RHourRow& t = sales.Totals;
  SoldInclE->setText(analysis::Thousands(t.Total));
  PSoldEdit->setText(Count(t.Quantity));
  // The existing boxes are reused under other captions: the discount box now holds the number of
  // customers. Views shown later have to call ResetSummaryCaptions, as ShowPerDrawer does, or
  // these captions would stay.
  if (QLabel* l = LabelOf(edtDiscount)) l->setText("Cust");
  edtDiscount->setText(Count(t.InvCount));
  SoldExclL->setText("Basket");
  SoldExclE->setText(analysis::Thousands(t.AvgInv));
  CostL->setText("Avg Item Val");
  CostEdit->setText(analysis::Thousands(t.AvgItems));
  // The GP and profit boxes were cleared above and get no figure here, so their captions are
  // blanked as well.
  if (QLabel* l = LabelOf(SoldGPEdit)) l->setText(QString());
  ProfitL->setText(QString());

  fLastReport.ShowPreview();
  // Set by ShowSoldPerHour for a screen opened just for this report. A run that fails or finds no
  // turnover never gets here, so the screen then stays open.
  if (CloseForm) close();
}

void TAnalizeProductForm::PerCashDrawer1Click() {
  if (fBusy) return;
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  Rows.SetIndexName(QString());
  fSortField.clear();
  const QDateTime start = StartDate, end = EndDate;
  auto cancelled = std::make_shared<QAtomicInteger<int>>(0);
  fCancelled = cancelled;
  // Bundles the two results of one read, so a single shared pointer carries both from the worker
  // to the callback.
  struct RAnswer {
    QList<analysis::RDrawerRow> Rows;
    double Discount = 0;
  };
  auto answer = std::make_shared<RAnswer>();
  // The busy state holds the hourglass until the answer, an error included, is back.
  SetBusy(true);
  fWorker->Run(
      [start, end, answer](const QSqlDatabase& db) {
        // Both figures are read with the same handle for the same copied period. An error in
        // either leads to the message, and the grid is not filled.
        answer->Rows = analysis::ReadPerDrawer(db, start, end);
        answer->Discount = accounting::GetDiscount(db, start, end, -1);
      },
      [this, cancelled, answer](const QString& error) {
        if (cancelled->loadRelaxed()) return;
        SetBusy(false);
        if (!error.isEmpty()) {
          platform::ShowMessage("Error : " + error);
          return;
        }
        // Must be stored before ShowPerDrawer, which takes the discount from this field and not
        // from a parameter.
        fDiscount = answer->Discount;
        ShowPerDrawer(answer->Rows);
      });
}

// Fills the grid and adds up the turnover in one pass; the sum is kept as Currency. Drawers with
// 120.50 and 79.50 show 200.00. Without drawers the grid is empty and the turnover is zero.
void TAnalizeProductForm::ShowPerDrawer(const QList<analysis::RDrawerRow>& drawers) {
  QList<QVariantList> rows;
  analysis::Currency total;
  for (const analysis::RDrawerRow& d : drawers) {
    // The order of the values must match the field names given to SetData below.
    rows << QVariantList{d.CashDrawer,          d.Total.ToVariant(),    d.Quantity,
                         d.InvCount,            d.AvgInv.ToVariant(),   d.AvgItems.ToVariant()};
    total += d.Total;
  }
  Rows.SetData({"CASHDRAWER", "TOTAL", "QUANTITY", "INVCOUNT", "AVGINV", "AVGITEMS"}, rows);
  const auto money = [](const char* field) {
    TColumn c{field, field, 75, TAlignment::taRightJustify};
    c.Decimals = 2;
    return c;
  };
  DBGrid1->Columns = {{"CashDrawer", "CashDrawer", 140}, money("Total"), {"Quantity", "Quantity", 75},
                      {"InvCount", "InvCount", 75}, money("AvgInv"), money("AvgItems")};
  DBGrid1->RefreshGrid();
  ViewInteger = 13;
  Label32->setText("Grouped Per Cash Drawer");
  // Takes back captions such as "Cust" and "Basket" that the hourly view leaves on the same boxes.
  ResetSummaryCaptions();
  for (QLineEdit* e : {SoldInclE, edtDiscount, SoldExclE, CostEdit, SoldGPEdit, ProfitEdit, PSoldEdit}) e->clear();
  SoldInclL->setVisible(true);
  SoldInclE->setVisible(true);
  SoldInclE->setText(analysis::Thousands(total));
  edtDiscount->setText(analysis::Thousands(analysis::Currency::FromDouble(fDiscount)));
  // This view has no excl, cost or profit figures.
  for (QLineEdit* e : {SoldExclE, CostEdit, ProfitEdit}) e->setText(analysis::Thousands(analysis::Currency()));
  PSoldEdit->setText("0");
  SoldGPEdit->setText("0%");
  ProdPanel->setVisible(ViewInteger != 12);
}

// ---- openers ----

namespace analysis {

// Both switches are set before ShowModal, because the form lives on the stack and is gone when
// that call returns.
void ShowSoldPerHour(QWidget* owner, bool closeForm) {
  TAnalizeProductForm form(owner);
  form.ShowSoldPerHourReport = true;
  form.CloseForm = closeForm;
  form.ShowModal();
}

// Has to run before the selection menu uses the link. The menu form itself becomes the owner of
// the opened screen, which closes after its report.
void InstallHourlySales() {
  SelectLinks.ShowHourlySales = [](TSelectForm& menu) { ShowSoldPerHour(&menu, true); };
}

}  // namespace analysis
