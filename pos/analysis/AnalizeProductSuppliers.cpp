// The items-sold screen's supplier views: sales per supplier, the consignment commission summary and
// detail, the e-mailed commission statement, and the relinking of sold products to their suppliers.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/SupplierSales.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QMenu* MenuNamed(QMenuBar* bar, const QString& title) {
  for (QAction* a : bar->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return bar->addMenu(title);
}

QMenu* SubMenuNamed(QMenu* menu, const QString& title) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == title) return a->menu();
  return menu->addMenu(title);
}

TColumn MoneyColumn(const char* field, const char* caption, int width = 75) {
  TColumn c{field, caption, width, TAlignment::taRightJustify};
  c.Decimals = 2;
  return c;
}

}  // namespace

void TAnalizeProductForm::BuildSupplierCommands(QMenuBar* bar) {
  const auto add = [this](QMenu* m, const QString& caption, std::function<void()> run) {
    QAction* a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [run] { run(); });
    return a;
  };
  QMenu* suppliers = MenuNamed(bar, "Su&ppliers");
  SuppliersGrouped1 = add(suppliers, "Suppliers Grouped", [this] { SuppliersGrouped1Click(); });
  ViewSummary1 = add(suppliers, "Commission Summary", [this] { ViewSummary1Click(); });
  NonCommissionSummary1 = add(suppliers, "Non-Commission Summary", [this] { NonCommissionSummary1Click(); });
  ViewDetail1 = add(suppliers, "Commission Detail", [this] { ViewDetail1Click(); });
  suppliers->addSeparator();
  Autolinksuppliers1 = add(suppliers, "Auto link suppliers", [this] { Autolinksuppliers1Click(); });
  Save1 = add(suppliers, "Save to transfer table", [this] { Save1Click(); });
  QMenu* statement = SubMenuNamed(SubMenuNamed(MenuNamed(bar, "Reports"), "Consignement"), "Supplier Commission Statement");
  Email1 = add(statement, "Email", [this] { Email1Click(); });
  GridMenu->addSeparator();
  EmailCommissionStatement1 = add(GridMenu, "Email Commission Statement", [this] { EmailCommissionStatement1Click(); });
}

void TAnalizeProductForm::SuppliersGrouped1Click() {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  const analysis::TItemsSoldQuery query = analysis::BuildSuppliersGroupedSQL(StartDate, EndDate);
  ViewInteger = query.View;
  RunReport(query, false, [this, query](const analysis::RItemsSold&, double) {
    SetColumns({{"COMPANYNAME", "Supplier", 140}, {"QUANTITYSOLD", "Items Sold", 75}, MoneyColumn("AVGSELLING", "Avg Selling"),
                MoneyColumn("TOTALSOLD", "Total Sold")});
    ViewInteger = query.View;
    Label32->setText(query.Title);
    ResetSummaryCaptions();
    ClearSummaryBoxes();
    ProdPanel->setVisible(true);
    SoldInclL->setVisible(false);
    SoldInclE->setVisible(false);
    SoldExclL->setText("Total Sold");
    SoldExclE->setText(analysis::Thousands(ColumnSum("TOTALSOLD")));
    PSoldEdit->setText(QString::number(ColumnSum("QUANTITYSOLD").ToDouble()));
  });
}

void TAnalizeProductForm::ViewSummary1Click() { ShowCommissionSummary(true); }

void TAnalizeProductForm::NonCommissionSummary1Click() { ShowCommissionSummary(false); }

void TAnalizeProductForm::ShowCommissionSummary(bool consignment) {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  const analysis::TItemsSoldQuery query = analysis::BuildCommissionSummarySQL(StartDate, EndDate, consignment);
  ViewInteger = query.View;
  RunReport(query, false, [this, query](const analysis::RItemsSold&, double) {
    TColumn percent{"COMSPER", "Consignment", 75, TAlignment::taRightJustify};
    percent.Decimals = 2;
    SetColumns({{"COMPANYNAME", "Supplier", 140}, percent, {"QUANTITYSOLD", "Items Sold", 75},
                MoneyColumn("AVGSELLING", "Avg Selling"), MoneyColumn("TOTALSOLD", "Total Sold"), MoneyColumn("COMMS", "Commission"),
                MoneyColumn("DUETOSUPPLIER", "Due to Supplier", 120)});
    ViewInteger = query.View;
    Label32->setText(query.Title);
    ResetSummaryCaptions();
    ClearSummaryBoxes();
    ProdPanel->setVisible(true);
    SoldInclL->setVisible(false);
    SoldInclE->setVisible(false);
    SoldExclL->setText("Total Sold");
    SoldExclE->setText(analysis::Thousands(ColumnSum("TOTALSOLD")));
    CostL->setText("Due to Supplier");
    CostEdit->setText(analysis::Thousands(ColumnSum("DUETOSUPPLIER")));
    ProfitL->setText("Profit");
    ProfitEdit->setText(analysis::Thousands(ColumnSum("COMMS")));
    PSoldEdit->setText(QString::number(ColumnSum("QUANTITYSOLD").ToDouble()));
  });
}

void TAnalizeProductForm::ViewDetail1Click() {
  if (MainForm) MainForm->Filter_Grid(QString(), "=", QString(), &Rows, false);
  DataFilter->button(analysis::sfSupplier)->setChecked(true);
  SuppBox->setCurrentIndex(-1);
  // The detail lists the products of every supplier, whatever view was shown before.
  ViewInteger = 1;
  fAfterList = [this] {
    SearchFieldBox->setCurrentText("Consignment");
    SearchOpBox->setCurrentText(">");
    FindEdit->setText("0");
    // The display filter's Go leaves this view's rows alone: the detail keeps the commission suppliers itself.
    try {
      Rows.SetFilter("CONSIGNMENT > '0'");
      Rows.SetFiltered(true);
    } catch (const platform::Exception&) {
      Rows.SetFiltered(false);
    }
    UpdateSoldTotals();
    Label32->setText("Commission Report - Detail");
  };
  Refresh();
}

bool TAnalizeProductForm::SupplierOfRow() {
  if (ViewInteger != 7 || Rows.IsEmpty()) return false;
  const int row = GridRowNo() - 1, c = Rows.FieldIndex("SUPPID");
  if (c < 0 || row < 0 || row >= Rows.RecordCount()) return false;
  const int at = SuppBox->findData(Rows.Value(row, c).toInt());
  // A supplier that is no longer on file has no statement.
  if (at < 0) return false;
  SuppBox->setCurrentIndex(at);
  return true;
}

void TAnalizeProductForm::EmailCommissionStatement1Click() {
  if (ViewInteger != 7) {
    ViewSummary1Click();
    return;
  }
  if (SupplierOfRow()) Email1Click();
}

void TAnalizeProductForm::Email1Click() {
  const QString name = SuppBox->currentText();
  if (name.isEmpty() || SuppBox->currentIndex() < 0) {
    platform::ShowMessage("Please select a supplier");
    PageControl1->setCurrentWidget(ProductsPage);
    SuppBox->showPopup();
    return;
  }
  QString address;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select EMAIL from SUPPLIER where SUPPLIERID = ?",
                          {SuppBox->currentData().toInt()});
    if (q.next()) address = q.value(0).toString().trimmed();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  if (!platform::Dialogs::Instance().InputQuery("Supplier", "Enter email address", address)) return;
  address = address.trimmed();
  if (address.isEmpty() &&
      platform::MessageDlg("No e mail address was entred. Would you like to send a copy of the Purchase Order to your "
                           "default provider email?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  const QString folder = MainForm ? MainForm->TempFolder() : QString();
  const QString file = analysis::CommissionStatementFile(folder, name, platform::Clock::Now());
  try {
    CommissionStatement(file);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  if (!QFile::exists(file)) return;
  if (platform::MessageDlg("Would you like to send the Commission Statement for " + name + "?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) {
    QFile::remove(file);
    return;
  }
  if (MainForm)
    MainForm->SendServerNotifyMessage("commissionStatement", "Commission Statement",
                                      "Commission statment was created for " + name, file, QString(), QString(),
                                      QString(), address, false, false, true);
}

void TAnalizeProductForm::Autolinksuppliers1Click() {
  if (fBusy) return;
  if (platform::MessageDlg("This will relink products if not linked to supplier already.\nContinue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Rewriting past sales needs the right to correct stock records.
  if (!MainForm) return;
  QDate lockDay;
  try {
    // A connection dropped after a lost link opens again here.
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    if (!MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
    lockDay = MainForm->Get_LockDate().date();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Error : " + e.Message());
    return;
  }
  analysis::RCorrection done;
  SetBusy(true);
  const QString error = RunWriteUnitOffThreadWaiting(
      [&done, lockDay](TOffThreadUnit& unit) { done = analysis::AutoLinkSuppliers(unit.Db(), lockDay); }, {});
  SetBusy(false);
  if (!error.isEmpty()) {
    platform::ShowMessage("No supplier links were changed: " + error);
    return;
  }
  if (MainForm) MainForm->CommitWork();
  const QString skipped = analysis::SkippedText(done.Skipped, lockDay);
  const QString tail = skipped.isEmpty() ? QString() : "\n" + skipped;
  if (done.Changed == 0) {
    platform::ShowMessage(QString::number(done.Changed) + " changes was made" + tail);
    return;
  }
  if (platform::MessageDlg(QString::number(done.Changed) + " changes was made. Refresh?" + tail,
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
    Refresh();
}

void TAnalizeProductForm::Save1Click() {
  if (fBusy) return;
  if (DataFilter->checkedId() != analysis::sfSupplier) {
    platform::ShowMessage("Select the supplier the sort order");
    return;
  }
  const QList<analysis::RTransferMonth> months = analysis::TransferMonths(State());
  const QString label = analysis::LabelColumn(State());
  // The twelve months are read and written in one unit off the screen's thread: all of them or, on any
  // error, none, so that running it again never doubles a month.
  analysis::RItemsSold last;
  SetBusy(true);
  const QString error = RunWriteUnitOffThreadWaiting(
      [&months, &label, &last](TOffThreadUnit& unit) {
        analysis::SaveToTransferTable(unit.Db(), months, label, &last);
      },
      {});
  SetBusy(false);
  if (!error.isEmpty()) {
    if (MainForm) MainForm->LogError(("Save to transfer table: " + error).left(150), -1, "Save1Click");
    platform::ShowMessage("Error opening the table");
    return;
  }
  // The screen is left on the last month, as listed.
  StartDate = months.last().Start;
  EndDate = months.last().End;
  ShowPeriod();
  Rows.SetIndexName(QString());
  fSortField.clear();
  Rows.SetData(last.Fields, last.Rows);
  UpdateSoldTotals();
}
