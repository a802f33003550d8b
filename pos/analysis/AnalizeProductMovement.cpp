// The items-sold screen's stock views: stock moved by sales through modifiers and recipes, what modifiers
// alone consumed per parent product, and the dated audit of every stock transaction. The summary panel
// is hidden in them.
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/SoldMovement.h"
#include "pos/core/MainUnit.h"

namespace {

TColumn Figure(const char* field, const char* caption, int width, int decimals) {
  TColumn c{field, caption, width};
  c.Decimals = decimals;
  c.Alignment = TAlignment::taRightJustify;
  return c;
}

}  // namespace

void TAnalizeProductForm::IncludingModifiers1Click() { ShowSoldMovement("Incl Modifiers"); }

void TAnalizeProductForm::AdvGlowButton7Click() { ShowSoldMovement("Incl Modifiers"); }

void TAnalizeProductForm::ModifiersOnly1Click() { ShowSoldMovement("Only Via Modifiers"); }

void TAnalizeProductForm::StockAudit1Click() { ShowStockAudit("product audit"); }

void TAnalizeProductForm::ShowSoldMovement(const QString& kind) {
  if (fBusy) return;
  const analysis::TItemsSoldQuery query = analysis::BuildMovementQuery(kind, StartDate, EndDate);
  if (query.Text.isEmpty()) return;
  fProductName = "PRODUCTNAME";
  ProdPanel->setVisible(false);
  if (MainForm) {
    try {
      MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
    } catch (const platform::Exception&) {
    }
  }
  ViewInteger = 12;
  const bool withModifiers = kind == QLatin1String("Incl Modifiers");
  RunReport(query, false, [this, withModifiers, query](const analysis::RItemsSold&, double) {
    QList<TColumn> c;
    if (withModifiers)
      c << TColumn{"CATEGORY", "Category", 175} << TColumn{"ORIGIN", "Origin", 75}
        << TColumn{"PRODUCTNAME", "Product Name", 250} << Figure("QUANTITYSOLD", "Items Sold", 70, 4)
        << Figure("COSTPRICE", "Unit Cost", 75, 2) << Figure("TOTAL", "Cost Items Moved", 150, 2)
        << Figure("INSTOCK", "In Stock", 75, -1);
    else
      c << Figure("ITEMCOUNT", "Parent Count", 70, -1) << TColumn{"INS_M_LINKEDPROD", "Parent", 175}
        << TColumn{"INS_M_PNAME", "Product", 175} << Figure("QTYCONSUMED", "Consumed", 70, 4)
        << TColumn{"INS_M_CATEGORY", "Category", 170};
    SetColumns(c);
    Label32->setText(query.Title);
    ClearSummaryBoxes();
  });
}

void TAnalizeProductForm::ShowStockAudit(const QString& pType) {
  if (fBusy) return;
  fProductName = "ProductName";
  ProdPanel->setVisible(false);
  if (MainForm) {
    try {
      MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
    } catch (const platform::Exception&) {
    }
  }
  Rows.SetFiltered(false);
  ViewInteger = 13;
  analysis::TItemsSoldQuery query = analysis::BuildStockAuditQuery(StartDate, EndDate);
  query.Title = "Qty Sold: " + pType;
  RunReport(query, false, [this, query](const analysis::RItemsSold&, double) {
    SetColumns({{"PRODUCTNAME", "Item", 175},
                {"TRANTYPE", "Type", 70},
                {"REFERENCE", "Reference", 200},
                {"TRANDATE", "Date", 170},
                Figure("QUANTITY", "Quantiy", 80, -1),
                Figure("AMOUNT", "Amount", 80, 2)});
    Label32->setText(query.Title);
    ClearSummaryBoxes();
  });
}
