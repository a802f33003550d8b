// The items-sold screen's category break-down (purchases against sales per category, reporting group or
// product), its commands, and the one-shot timer that runs an opener's report for the current month.
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/CategoryBreakdown.h"
#include "pos/catalogue/InventoryTotals.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"

namespace {

// What one report run reads: the worker fills it and the finishing function shows it. Discount
// stays 0 when the report doesn't ask for it.
struct RReportAnswer {
  analysis::RItemsSold Sold;
  double Discount = 0;
};

}  // namespace

// Adds the break-down and stock commands to a menu bar and toolbar that exist already. RefreshBtn
// must have been created and placed in the toolbar before this is called, as the new buttons are
// put in by its position.
void TAnalizeProductForm::BuildBreakdownCommands(QMenuBar* bar, QBoxLayout* commands) {
  // Adds a menu entry and returns it for the form's member. The form is the connection's context,
  // so the command is cut off when the form is destroyed.
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  QMenu* breakdown = bar->addMenu("&Break-down");
  // The text passed on is the kind of report. It must be one that IsBreakdownKind accepts, or
  // choosing the entry does nothing.
  ViewAll1 = add(breakdown, "Grouped Per Category", [this] { SetCategoryBrakeDown("categories"); });
  Purchasegrouped1 = add(breakdown, "Purchase grouped", [this] { SetCategoryBrakeDown("categories_grv"); });
  GroupedFoodandBeverage1 =
      add(breakdown, "Grouped - Food and Beverage", [this] { SetCategoryBrakeDown("categories_Grouped"); });
  breakdown->addSeparator();
  Group1 = add(breakdown, "Detail Per Category", [this] { SetCategoryBrakeDown("detail"); });
  PurchasedOnly1 = add(breakdown, "Purchase detail", [this] { SetCategoryBrakeDown("detail_grv"); });
  GroupedFoodandBeverageDetail1 =
      add(breakdown, "Grouped - Food and Beverage Detail", [this] { SetCategoryBrakeDown("detail_Grouped"); });
  QMenu* stock = bar->addMenu("S&tock");
  IncludingModifiers1 = add(stock, "Movement - Recipe and Modifiers", [this] { IncludingModifiers1Click(); });
  ModifiersOnly1 = add(stock, "Movement - Modifiers Only", [this] { ModifiersOnly1Click(); });
  stock->addSeparator();
  StockAudit1 = add(stock, "Stock Audit", [this] { StockAudit1Click(); });

  // The toolbar's break-down and movement buttons sit after "Refresh".
  GroupedCategoryBtn = new QPushButton("Grouped by category only", this);
  CategoryDetailBtn = new QPushButton("Category with item name - detail", this);
  AdvGlowButton7 = new QPushButton("Movement", this);
  AdvGlowButton7->setToolTip("Movement - Receipe and Modifiers");
  // With "Refresh" at position 2 the buttons go to 3, 4 and 5. Were it not in the layout, indexOf
  // would give -1 and they would go to the front.
  const int at = commands->indexOf(RefreshBtn) + 1;
  commands->insertWidget(at, GroupedCategoryBtn);
  commands->insertWidget(at + 1, CategoryDetailBtn);
  commands->insertWidget(at + 2, AdvGlowButton7);
  connect(GroupedCategoryBtn, &QPushButton::clicked, this, [this] { SetCategoryBrakeDown("categories"); });
  connect(CategoryDetailBtn, &QPushButton::clicked, this, [this] { SetCategoryBrakeDown("detail"); });
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { AdvGlowButton7Click(); });

  tmShowReports = new QTimer(this);
  tmShowReports->setObjectName("tmShowReports");
  // The timer is only set up here, not started; it fires once, half a second after its start.
  tmShowReports->setInterval(500);
  tmShowReports->setSingleShot(true);
  connect(tmShowReports, &QTimer::timeout, this, [this] { tmShowReportsTimer(); });
}

// Reads the rows on the worker and hands them to show when done, so the call returns before there
// is a result. Work that needs the rows belongs in show, not after the call.
void TAnalizeProductForm::RunReport(const analysis::TItemsSoldQuery& query, bool withDiscount,
                                    std::function<void(const analysis::RItemsSold&, double)> show) {
  // One report at a time: a request made while another runs is dropped, not queued.
  if (fBusy) return;
  if (StartDate > EndDate) {
    platform::ShowMessage("The start of the period is after its end. Choose the period again.");
    return;
  }
  // The old sort may name a field the next report doesn't have, so it goes before the new rows
  // come.
  Rows.SetIndexName(QString());
  fSortField.clear();
  // Each run has its own flag, shared by the form, the worker and the finishing function. A later
  // run replaces fCancelled without touching the flag an earlier one still holds.
  auto cancelled = std::make_shared<QAtomicInteger<int>>(0);
  fCancelled = cancelled;
  auto answer = std::make_shared<RReportAnswer>();
  // Copied here so that the worker doesn't read the form's members from its own thread; a period
  // changed meanwhile doesn't affect this run.
  const QDateTime start = StartDate, end = EndDate;
  SetBusy(true);
  // The first function runs on the worker with the connection it is given and touches no widget.
  // The second gets the error text, empty on success, and changes the form, so it has to run on
  // the GUI thread.
  fWorker->Run(
      [query, withDiscount, start, end, cancelled, answer](const QSqlDatabase& db) {
        // The reader is handed a check of the flag, so a long read can stop part way.
        answer->Sold = analysis::ReadItemsSold(db, query, [cancelled] { return cancelled->loadRelaxed() != 0; });
        if (withDiscount && !cancelled->loadRelaxed()) answer->Discount = accounting::GetDiscount(db, start, end, -1);
      },
      [this, cancelled, answer, show](const QString& error) {
        // A cancelled read leaves the grid as it was.
        if (cancelled->loadRelaxed()) return;
        // A cancelled run has returned before this, so its busy state isn't ended here.
        SetBusy(false);
        // On an error the rows and summary boxes keep what they showed before.
        if (!error.isEmpty()) {
          platform::ShowMessage("Error : " + error);
          return;
        }
        // The rows go in before show, which sets the columns for their fields.
        Rows.SetData(answer->Sold.Fields, answer->Sold.Rows);
        show(answer->Sold, answer->Discount);
      });
}

void TAnalizeProductForm::ClearSummaryBoxes() {
  for (QLineEdit* e : {SoldInclE, edtDiscount, SoldExclE, CostEdit, SoldGPEdit, ProfitEdit, PSoldEdit}) e->clear();
}

// Builds the query for the kind and period, then lets RunReport read it. The function passed along
// lays out the columns and fills the summary once the rows are there.
void TAnalizeProductForm::SetCategoryBrakeDown(const QString& pType) {
  // An unknown kind is ignored without a message. The busy check stands here as well, so that the
  // view and filter of a running report aren't changed before RunReport would refuse.
  if (fBusy || !analysis::IsBreakdownKind(pType)) return;
  const analysis::TItemsSoldQuery query = analysis::BuildBreakdownQuery(pType, StartDate, EndDate);
  ViewInteger = query.View;
  // The filter call is left out when there is no main form, and its failure is swallowed, so
  // neither keeps the report from running.
  if (MainForm) {
    try {
      MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
    } catch (const platform::Exception&) {
    }
  }
  // Worked out now and captured by value, because the function below runs after this method has
  // returned.
  const bool detail = analysis::BreakdownHasProduct(pType);
  RunReport(query, true, [this, detail, query](const analysis::RItemsSold& rows, double discount) {
    const auto money = [](const char* field, const char* caption) {
      TColumn c{field, caption, 75};
      c.Decimals = 2;
      c.Alignment = TAlignment::taRightJustify;
      return c;
    };
    QList<TColumn> c{{"CATEGORIE", "Category", 140}};
    // Only the kinds that list products carry this column; grouped ones go straight from the
    // category to the figures.
    if (detail) c << TColumn{fProductName, "Product", 140};
    c << money("GRVQTY", "GRV Qty") << money("QUANTITYSOLD", "Items Sold") << money("SOLDWEIGHT", "Weight")
      << money("QTYDIFF", "Qty Diff") << money("GRVTOTAL", "Total GRV") << money("SOLDTOTAL", "Total Sold")
      << money("SOLDDIFF", "GRV - Sold") << money("AVGSELLING", "Avg Selling") << money("SELPRICE", "Retail")
      << money("SOLDEXCLPRICE", "Retail Excl") << money("COSTPRICE", "Cost") << money("GP", "GP")
      << money("GP_P", "GP%");
    fDiscount = discount;
    SetColumns(c);
    Label32->setText(query.Title);
    ResetSummaryCaptions();
    ProdPanel->setVisible(true);
    SoldInclL->setVisible(true);
    SoldInclE->setVisible(true);
    // Totals come from the rows read and not from the texts in the grid, so its two-decimal
    // display doesn't add up rounding.
    const analysis::RBreakdownTotals t = analysis::BreakdownTotals(rows);
    SoldInclE->setText(Money(t.SoldIncl));
    SoldExclE->setText(Money(t.SoldExcl));
    CostEdit->setText(Money(t.Cost));
    ProfitEdit->setText(Money(t.Profit));
    edtDiscount->setText(Money(discount));
    // Profit as a percentage of sales without VAT: 50 on 200 shows 25.00%. Sales of practically
    // nothing show 0% and avoid a division by zero.
    SoldGPEdit->setText(std::abs(t.SoldExcl) < 1e-9 ? QString("0%")
                                                     : QString::number(t.Profit / t.SoldExcl * 100, 'f', 2) + "%");
    PSoldEdit->setText(QString::number(t.Items));
  });
}

// Runs the report its opener asked for by flag. With no flag set it leaves the period as it is.
void TAnalizeProductForm::tmShowReportsTimer() {
  tmShowReports->stop();
  if (!ShowDepartmentReport && !ShowSoldPerHourReport && !ShowItemsSold) return;
  const QDate today = platform::Clock::Date();
  // The period becomes the month of the program's clock, and it must be set before the reports
  // below, which read StartDate and EndDate.
  money::MonthDates(StartDate, EndDate, today.year(), today.month(), false);
  ShowPeriod();
  // The break-down only starts its read here and returns, and RunReport drops a request while
  // another is running, so an opener sets one flag at a time.
  if (ShowDepartmentReport) SetCategoryBrakeDown("detail_grv");
  if (ShowSoldPerHourReport) SoldPerHour(QString(), false);
  if (ShowItemsSold) Refresh();
}

namespace analysis {
void ShowDepartmentSales(QWidget* owner) {
  TAnalizeProductForm form(owner);
  // Set before ShowModal, which returns only when the screen is closed; the timer looks at the
  // flag while it is open.
  form.ShowDepartmentReport = true;
  form.ShowModal();
}
}  // namespace analysis
