// The inventory screen's openers of the stock reports and audit views, its negative-quantity list and the
// calculated fields of its supplier listing and stock report.
#include <QtSql/QSqlRecord>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>

#include "platform/Dialogs.h"
#include "pos/accounting/BackOffice.h"
#include "pos/cashup/AuditU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/DeletedPU.h"
#include "pos/stockservices/PinfoU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockcounts/StockTakeViewU.h"

namespace {

// Looks for a submenu of pMenu with exactly this caption and adds one only when there is none, so
// asking twice gives the same submenu. An action with that text but no menu of its own is passed
// over.
QMenu* ReportsSubMenu(QMenu* pMenu, const QString& pCaption) {
  for (QAction* a : pMenu->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pMenu->addMenu(pCaption);
}

using inventory::TopMenu;

}  // namespace

// Ties each entry to a click handler of the screen. Some handlers only pass on to another:
// Suggested Order ends in StockLow1Click, as the toolbar's Forecast button does, and Stock
// adjustments and View Stock Takes both end in Location1Click.
void TViewPForm::BuildReportMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, void (TViewPForm::*run)()) {
    connect(menu->addAction(caption), &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  QMenu* reports = TopMenu(MainMenu, "Reports");
  item(reports, "Stock holding", &TViewPForm::Stockholding2Click);
  item(reports, "Stock movement", &TViewPForm::StockRecon1Click);
  item(reports, "Audit trails", &TViewPForm::Audittrails2Click);
  item(reports, "Renamed Or Removed Items", &TViewPForm::Productsdeleted1Click);
  QMenu* negative = ReportsSubMenu(reports, "Negative Qty");
  item(negative, "View", &TViewPForm::View5Click);
  item(negative, "Email", &TViewPForm::Email1Click);
  item(reports, "Products with O/S credits", &TViewPForm::ViewOScredits1Click);
  item(reports, "Suggested Order", &TViewPForm::SuggestedOrder1Click);
  item(reports, "Stock adjustments", &TViewPForm::Stocktakes1Click);
  QMenu* stocktake = TopMenu(MainMenu, "Stocktake");
  item(stocktake, "Save Stockholding Total", &TViewPForm::MainformSaveStockHolding1Click);
  item(stocktake, "View Stock Adjustments", &TViewPForm::ViewStockholding1Click);
  item(TopMenu(MainMenu, "Products"), "View Stock Takes", &TViewPForm::Viewstocktakes1Click);
  QMenu* file = TopMenu(MainMenu, "File");
  QAction* cashflow = new QAction("Cash flow", file);
  connect(cashflow, &QAction::triggered, this, [this] { Cashflow1Click(); });
  // Stays null when the File menu has no Exit entry. insertAction then appends, so Cash flow
  // stands just above Exit or else at the end of the menu.
  QAction* exit = nullptr;
  for (QAction* a : file->actions())
    if (a->text() == QLatin1String("Exit")) exit = a;
  file->insertAction(exit, cashflow);
}

void TViewPForm::Stockholding2Click() {
  TPinfoForm form(this);
  form.ShowModal();
}

void TViewPForm::MainformSaveStockHolding1Click() {
  if (!MainForm) return;
  // Set first, so that the save goes through without force.
  MainForm->SaveStockHolding = true;
  MainForm->Save_Stock_Holding(false);
}

void TViewPForm::ViewStockholding1Click() {
  stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::Plain, this);
  // A sheet made or shown again there is offered on the stocktake tab.
  TabSheet5Show();
  DBGrid1->setFocus();
}

void TViewPForm::Button2Click() { ViewStockholding1Click(); }

void TViewPForm::StockRecon1Click() { stockcounts::ShowStockRecon(this); }

void TViewPForm::Button18Click() { StockRecon1Click(); }

void TViewPForm::Audittrails2Click() {
  TAuditF form(this);
  form.ShowModal();
}

void TViewPForm::Productsdeleted1Click() {
  TDeletedPForm form(this);
  form.ShowModal();
}

void TViewPForm::View5Click() {
  // The field search on quantity below zero; it stays in the panel for later refreshes.
  FieldBox->setCurrentIndex(FieldBox->findText("Quantity", Qt::MatchFixedString));
  // Chosen by position, not by text: the search for quantities below zero rests on the entry at
  // index 3, so reordering CompareBox changes this list.
  CompareBox->setCurrentIndex(3);
  // FieldBoxChange would clear this edit, but it hangs on the activated signal, which only a
  // choice by the user sends. Setting the field from code above therefore leaves the zero alone.
  FieldSearchEdit->setText("0");
  FindName();
}

void TViewPForm::Email1Click() {
  if (!MainForm) return;
  // An exception must not pass out of a slot into Qt's event loop, so a failed send ends here as a
  // message.
  try {
    MainForm->EmailStockNegatives();
  } catch (const std::exception& e) {
    platform::ShowMessage("The negative stock list could not be sent: " + QString::fromLocal8Bit(e.what()));
  }
}

void TViewPForm::ViewOScredits1Click() { OutS_Credits(); }

void TViewPForm::SuggestedOrder1Click() { StockLow1Click(); }

void TViewPForm::Stocktakes1Click() { Location1Click(); }

void TViewPForm::Viewstocktakes1Click() { Location1Click(); }

void TViewPForm::Cashflow1Click() {
  // The main form is tested first because both the right and the user number are read through it.
  // Without it the back office does not open.
  if (!MainForm || !MainForm->CheckAccess(6, MainForm->The_UserID, true)) return;
  accounting::ShowBackOffice(this);
}

// Hands over the same two totals as ReportQCalcFields, so the supplier listing and the stock
// report share TotSell_G and TotGp_G, which FormCreate sets to zero. Without a main form the row
// stays as it came.
void TViewPForm::StockQryCalcFields(QSqlRecord& pRow) {
  if (MainForm) MainForm->QryCalculate(pRow, TotSell_G, TotGp_G);
}

void TViewPForm::ReportQCalcFields(QSqlRecord& pRow) {
  if (MainForm) MainForm->QryCalculate(pRow, TotSell_G, TotGp_G);
}
