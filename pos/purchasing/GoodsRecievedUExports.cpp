// The register's CSV exports (the purchasing report, "GRV Items", the grid) and its remaining menu items,
// tool buttons, label clicks and grid events.
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/IncomeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/RegisterExports.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using purchasing::RegisterViews;
using purchasing::TRegisterLayout;

namespace {

// A label that runs a command when clicked.
class TClickFilter : public QObject {
public:
  TClickFilter(QObject* parent, std::function<void()> run) : QObject(parent), fRun(std::move(run)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    fRun();
    return true;
  }

private:
  std::function<void()> fRun;
};

QString ShortDate(const QDateTime& d) { return QLocale().toString(d.date(), QLocale::ShortFormat); }

// Writes the collected CSV lines where the user says; a file that cannot be written is told.
void SaveExport(const QString& pFileName) {
  try {
    MainForm->SaveCSV_FILE(pFileName);
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The file was not saved.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}

}  // namespace

void TGoodsRecievedForm::BuildCsvCommands() {
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, void (TGoodsRecievedForm::*run)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    return a;
  };
  item(TopMenu("File", "Import"), "Import", "Import2", &TGoodsRecievedForm::Import2Click);
  item(TopMenu("File", "Import"), "Help", "Help2", &TGoodsRecievedForm::Help2Click);
  item(TopMenu("File", "Export"), "Help", "Help3", &TGoodsRecievedForm::Help3Click);
  item(TopMenu("Edit"), "Lock month", "Lockmonth1", &TGoodsRecievedForm::Lockmonth1Click);
  QMenu* view = TopMenu("View");
  item(view, "All", "ViewALL1", &TGoodsRecievedForm::ViewALL1Click);
  item(view, "Supplier Totals", "SupplierTotals1", &TGoodsRecievedForm::SupplierTotals1Click);
  item(view, "Stock", "Stock1", &TGoodsRecievedForm::Stock1Click);
  item(view, "Profit and loss", "Profitandloss1", &TGoodsRecievedForm::Profitandloss1Click);
  item(TopMenu("Reports"), "Export Purchasing Report", "ExportPurchasingReport1",
       &TGoodsRecievedForm::ExportPurchasingReport1Click);
  item(TopMenu("Options"), "Calculator", "Calculator1", &TGoodsRecievedForm::Calculator1Click);

  ToolBar1->addAction("Add/Edit stock", this, [this] { ToolButton7Click(); })->setObjectName("ToolButton7");
  ToolBar1->addAction("View or hide search bar", this, [this] { ToolButton15Click(); })->setObjectName("ToolButton15");

  const auto gridItem = [this](const QString& caption, const char* name, void (TGoodsRecievedForm::*run)()) {
    auto* a = new QAction(caption, GoodsGrid);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
    GoodsGrid->addAction(a);
  };
  gridItem("Export to CSV", "ExporttoCSV1", &TGoodsRecievedForm::ExporttoCSV1Click);
  gridItem("Select all rows", "Selectallrows1", &TGoodsRecievedForm::Selectallrows1Click);
  gridItem("Posted @...", "Posted1", &TGoodsRecievedForm::Posted1Click);
  connect(GoodsGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });
  DBGrid1DrawColumnCell();

  // The search bar's "Edit" (the line editor), "Refresh" and its "GRV Items" page.
  auto* searchEdit = new QPushButton("Edit", SearchPanel);
  searchEdit->setObjectName("AdvGlowButton3");
  connect(searchEdit, &QPushButton::clicked, this, [this] { Edit2Click(); });
  if (auto* bar = SearchPanel->findChild<QBoxLayout*>(QStringLiteral("SearchRow"))) bar->addWidget(searchEdit);
  AdvGlowButton1 = new QPushButton("Refresh", SearchPanel);
  AdvGlowButton1->setObjectName("AdvGlowButton1");
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  if (auto* bar = SearchPanel->findChild<QBoxLayout*>(QStringLiteral("SearchRow"))) bar->addWidget(AdvGlowButton1);
  auto* grv = new QWidget(SearchTabs);
  auto* grvRow = new QHBoxLayout(grv);
  const auto button = [&](const QString& caption, const char* name, void (TGoodsRecievedForm::*run)()) {
    auto* b = new QPushButton(caption, grv);
    b->setObjectName(name);
    connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
    grvRow->addWidget(b);
    return b;
  };
  Button13 = button("Details", "Button13", &TGoodsRecievedForm::Button13Click);
  Button16 = button("Grouped", "Button16", &TGoodsRecievedForm::Button16Click);
  Button17 = button("Export", "Button17", &TGoodsRecievedForm::Button17Click);
  grvRow->addStretch(1);
  SearchTabs->addTab(grv, "GRV Items");

  Label11 = new QLabel("Search Date:", AgePanel);
  Label11->setObjectName("Label11");
  Label11->setCursor(Qt::PointingHandCursor);
  Label11->installEventFilter(new TClickFilter(Label11, [this] { Label11Click(); }));
  if (auto* row = qobject_cast<QBoxLayout*>(AgePanel->layout())) row->insertWidget(0, Label11);
}

// ---- Exports ----

void TGoodsRecievedForm::ExportPurchasingReport1Click() {
  if (!MainForm || !dmDBConnection) return;
  TSelectDateForm dates(this);
  if (dates.ShowModal() != platform::mrOk) return;
  TClientDataSet data;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    purchasing::PurchasingReport(dmDBConnection->QueltoDBConnection.Db(), dates.StartDate.date(), dates.EndDate.date(),
                                 data);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The purchasing report could not be read."), e);
    return;
  }
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const QString& f : data.FieldNames()) {
    TColumn c{f, f, 75, TAlignment::taLeftJustify};
    if (f == "ExclVAT" || f == "TheVat" || f == "TotalIncVAt") c.Decimals = 2;
    grid.Columns.append(c);
  }
  grid.RefreshGrid();
  MainForm->SelectAllRows(&grid);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(&grid,
                            "Goods purchased, filtered " + ShortDate(dates.StartDate) + " to " + ShortDate(dates.EndDate),
                            false, QString()))
    SaveExport("Goodspurchased.CSV");
}

void TGoodsRecievedForm::ExporttoCSV1Click() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(GoodsGrid,
                            "Goods received, filtered " + ShortDate(St.StartDate) + " to " + ShortDate(St.EndDate),
                            false, QString()))
    SaveExport("GoodsReceived.CSV");
}

void TGoodsRecievedForm::Selectallrows1Click() {
  if (MainForm) MainForm->SelectAllRows(GoodsGrid);
}

void TGoodsRecievedForm::Button13Click() { ShowGRVItems(false); }
void TGoodsRecievedForm::Button16Click() { ShowGRVItems(true); }

void TGoodsRecievedForm::ShowGRVItems(bool pGrouped) {
  if (!dmDBConnection) return;
  try {
    platform::WaitCursor wait;
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    if (pGrouped) purchasing::GRVItemsGroup(db, St.StartDate.date(), St.EndDate.date(), GoodsData);
    else purchasing::GRVItemsDetail(db, St.StartDate.date(), St.EndDate.date(), GoodsData);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The GRV items could not be read."), e);
    return;
  }
  St.PostFlag = St.TotalFlag = false;
  GoodsGrid->Columns.clear();
  int c = 0;
  setGrid_Colums(c++, 207, "ExpenseCat", "Expense Cat");
  if (!pGrouped) setGrid_Colums(c++, 207, "ProductName", "Description");
  setGrid_Colums(c++, 105, "Category", "Category");
  if (!pGrouped) setGrid_Colums(c++, 105, "CompanyName", "Supplier");
  setGrid_Colums(c++, 85, "Quantity", "Quantity");
  setGrid_Colums(c++, 105, "Total", "Total");
  setGrid_Colums(c++, 105, "VAT", "VAT");
  for (TColumn& col : GoodsGrid->Columns)
    if (col.FieldName == "Quantity") {
      col.Decimals = 2;
      col.Alignment = TAlignment::taRightJustify;
    }
  GoodsGrid->RefreshGrid();
}

void TGoodsRecievedForm::Button17Click() {
  if (!MainForm) return;
  MainForm->SelectAllRows(GoodsGrid);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(GoodsGrid, "GRV Items", false, QString())) SaveExport("GRVItems.CSV");
}

QString TGoodsRecievedForm::ExportHelpAddress() {
  return platform::Registry()
      .ReadString("General", "GoodsExportHelpAddress", QStringLiteral("https://help.quelto.com/goods-received-export"))
      .trimmed();
}

void TGoodsRecievedForm::Help3Click() {
  const QString address = ExportHelpAddress();
  if (!address.isEmpty() && MainForm) MainForm->ShellOpen(address);
}

// ---- Views and grid events ----

void TGoodsRecievedForm::ViewALL1Click() {
  platform::WaitCursor wait;
  St.Inv_DetailFlag = false;
  AllClick();
  Find_All_Payment();
}

void TGoodsRecievedForm::SupplierTotals1Click() {
  SupplierTotalsClick();
  Find_All_Payment();
}

void TGoodsRecievedForm::AdvGlowButton1Click() {
  CreditBox->setChecked(false);
  CreditBoxChanged(false);
  St.place = 2;
  SortGoods();
}

void TGoodsRecievedForm::DBGrid1DblClick() {
  St.Selectedgrid = 1;
  if (GoodsData.IsEmpty()) return;
  for (const char* field : {"SupplierID", "CreditNote"})
    if (GoodsData.FieldIndex(field) < 0) {
      platform::MessageDlg(QString("Field '%1' not found").arg(field), platform::MsgType::Error, platform::mbOK);
      return;
    }
  SupplierBox->setCurrentIndex(SupplierBox->findData(CurrentValue("SupplierID").toInt()));
  CreditBox->setChecked(CurrentValue("CreditNote").toString().trimmed() == QLatin1String("yes"));
  CreditBoxChanged(false);
  switch (RegisterViews::Layout(St)) {
    case TRegisterLayout::Totals: SupplierGoClick(); break;
    case TRegisterLayout::Headers: InvoiceDetailClick(); break;
    case TRegisterLayout::Lines: Edit2Click(); break;
  }
}

void TGoodsRecievedForm::DBGrid1DrawColumnCell() {
  QPalette p = GoodsGrid->palette();
  p.setColor(QPalette::Highlight, MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17));
  GoodsGrid->setPalette(p);
}

void TGoodsRecievedForm::Posted1Click() {
  if (GoodsData.IsEmpty() || !dmDBConnection) return;
  const QVariant id = CurrentValue("GoodsID");
  QString text = QStringLiteral("Info not available");
  if (id.isValid()) {
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select PRODUCTNAME, POSTTIME, POSTDATE from GOODSRECIEVED where GOODSID = ?", {id});
      if (q.next())
        text = q.value(0).toString() + " was posted @ " + q.value(1).toDateTime().toString("HH:mm:ss") + " on " +
               q.value(2).toDateTime().toString("dd MMM yyyy");
    } catch (const std::exception&) {
      // Said as not available.
    }
  }
  platform::ShowMessage(text);
}

void TGoodsRecievedForm::TabSheet1Show() { St.Selectedgrid = 1; }

void TGoodsRecievedForm::Label11Click() { SelectDateClick(); }

void TGoodsRecievedForm::ToolButton15Click() { SearchPanel->setHidden(!SearchPanel->isHidden()); }

// ---- Other screens ----

void TGoodsRecievedForm::Calculator1Click() { TheCalculator().ShowModal(); }

void TGoodsRecievedForm::Profitandloss1Click() {
  if (!MainForm || !MainForm->CheckAccess(17, MainForm->The_UserID, true)) return;
  accounting::ShowIncomeStatement(this);
}

void TGoodsRecievedForm::Lockmonth1Click() {
  if (MainForm) MainForm->Set_Lock_Date();
}
