#include "pos/settings/MonthEndU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const QStringList kTitles = {"Captured",     "Month",        "Opeing Balance",
                             "Goods Received", "Stock Sold", "Closing Balance",
                             "Diff between In Stock and Closing Balance",
                             "In Stock OB",  "In Stock CB",  "Stock Diff"};

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

platform::Currency Money(const QVariant& v) { return platform::Currency::FromVariant(v); }

}  // namespace

std::vector<RMonthBalance> MonthBalanceRows(const QSqlDatabase& db, bool pReplaced) {
  // A row stored without the flag has not been replaced.
  QSqlQuery q = ExecSql(db,
                        "select OPSID, POSTDATE, DMONTH, CALCOBALANCE, GOODSRECEIVED, STOCKSOLD, CALCCBALANCE, "
                        "DIFFERENCE, ACTOBALANCE, ACTCBALANCE, ACTUALDIFF from MONTHLYBALANCE "
                        "where coalesce(UPDATED, false) = ? order by OPSID desc",
                        {pReplaced});
  std::vector<RMonthBalance> rows;
  while (q.next()) {
    RMonthBalance r;
    r.OPSID = q.value(0).toInt();
    r.PostDate = q.value(1).toDateTime();
    r.DMonth = q.value(2).toDate();
    r.CalcOBalance = Money(q.value(3));
    r.GoodsReceived = Money(q.value(4));
    r.StockSold = Money(q.value(5));
    r.CalcCBalance = Money(q.value(6));
    r.Difference = Money(q.value(7));
    r.ActOBalance = Money(q.value(8));
    r.ActCBalance = Money(q.value(9));
    r.ActualDiff = Money(q.value(10));
    rows.push_back(r);
  }
  return rows;
}

TMonthEndTotalsForm::TMonthEndTotalsForm(QWidget* owner) : Form(owner) {
  setObjectName("MonthEndTotalsForm");
  setWindowTitle("Month End Totals");
  resize(1000, 600);
  MainMenu = new QMenuBar(this);
  QMenu* view = MainMenu->addMenu("View");
  Refresh1 = view->addAction("Refresh");
  AditTrail1 = view->addAction("Adit Trail");
  QMenu* options = MainMenu->addMenu("Options");
  Savemonthendtotals1 = options->addAction("Save month end totals");
  connect(Refresh1, &QAction::triggered, this, &TMonthEndTotalsForm::Refresh1Click);
  connect(AditTrail1, &QAction::triggered, this, &TMonthEndTotalsForm::AditTrail1Click);
  connect(Savemonthendtotals1, &QAction::triggered, this, &TMonthEndTotalsForm::Savemonthendtotals1Click);

  auto makeGrid = [this](const char* name) {
    auto* grid = new QTableWidget(0, int(kTitles.size()), this);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(kTitles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
    return grid;
  };
  DBGrid1 = makeGrid("DBGrid1");
  DBGrid2 = makeGrid("DBGrid2");
  AuditCaption = new QLabel(" Audit trail - entries that have been replaced", this);
  AuditCaption->setObjectName("AuditCaption");
  AuditCaption->setVisible(false);
  DBGrid2->setVisible(false);

  auto* column = new QVBoxLayout(this);
  column->setMenuBar(MainMenu);
  column->addWidget(DBGrid1, 3);
  column->addWidget(AuditCaption);
  column->addWidget(DBGrid2, 2);
}

void TMonthEndTotalsForm::Fill(QTableWidget* grid, const std::vector<RMonthBalance>& rows) {
  grid->setRowCount(int(rows.size()));
  const QLocale c = QLocale::c();
  for (int i = 0; i < int(rows.size()); ++i) {
    const RMonthBalance& r = rows[size_t(i)];
    const QStringList cells = {c.toString(r.PostDate, "dd/MM/yyyy hh:mm"), c.toString(r.DMonth, "MMMM yyyy"),
                               r.CalcOBalance.Format(2), r.GoodsReceived.Format(2), r.StockSold.Format(2),
                               r.CalcCBalance.Format(2), r.Difference.Format(2), r.ActOBalance.Format(2),
                               r.ActCBalance.Format(2), r.ActualDiff.Format(2)};
    for (int col = 0; col < cells.size(); ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      if (col >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->setItem(i, col, item);
    }
  }
  grid->resizeColumnsToContents();
}

bool TMonthEndTotalsForm::LoadRows() {
  try {
    const QSqlDatabase db = StoreDb();
    ActiveRows = MonthBalanceRows(db, false);
    AuditRows = MonthBalanceRows(db, true);
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The month end totals could not be read.\n" + e.Message() + "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
  Fill(DBGrid1, ActiveRows);
  Fill(DBGrid2, AuditRows);
  return true;
}

void TMonthEndTotalsForm::Refresh1Click() {
  if (platform::MessageDlg("Refresh data now?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  LoadRows();
}

void TMonthEndTotalsForm::AditTrail1Click() {
  const bool show = DBGrid2->isHidden();
  DBGrid2->setVisible(show);
  AuditCaption->setVisible(show);
}

void TMonthEndTotalsForm::Savemonthendtotals1Click() {
  if (!MainForm) return;
  try {
    if (!MainForm->DoMonthEND(platform::Clock::Now())) return;
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The month end totals could not be saved.\n" + e.Message(), platform::MsgType::Error,
                         platform::mbOK);
    return;
  }
  platform::ShowMessage("Totals has been saved.");
  LoadRows();
}
