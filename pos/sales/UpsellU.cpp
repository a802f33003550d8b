/*
 * Sums sales by day or hour over the stored and the current tables and shows them as charts beside
 * a best-seller list. Load starts two reads through entry::ReadOffThread, one for the list and one
 * for the charts, and a click on a list row starts a further chart read for that product. In each
 * read the first callback fills shared lists, and the second puts them into the widgets and calls
 * Finished, which counts fReads down. On request the list is also written onto the numbered
 * buttons of the cash form.
 */
#include "pos/sales/UpsellU.h"

#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/SummaryCharts.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"

namespace upsell {

namespace {

// The sales of both table sets stamped within the days, read from the headers through their date index;
// credit notes negate the link's total.
const char* kLinks =
    "select extract(%1 from O.INVDATESTAMP) as K, "
    "case when O.COMMENT = 'credit' then -L.TOTAL else L.TOTAL end as T "
    "from %2 O left join %3 L on L.OPENTABLEID = O.OPENTABLEID %4 "
    "where O.INVDATESTAMP >= ? and O.INVDATESTAMP < ? and (O.COMMENT = 'closed' or O.COMMENT = 'credit') "
    "and L.OPENTABLEID is not null %5";

// Expects the key in the first column and the total in the second; a query without rows gives an
// empty list.
QList<RBar> Bars(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  QList<RBar> bars;
  while (q.next()) bars << RBar{q.value(0).toInt(), platform::Currency::FromVariant(q.value(1))};
  return bars;
}

// Runs one select over each table set and groups the union, so a key with sales in both sets gives
// a single bar. In kLinks, %1 is the date part, %2 and %3 are the header and link tables, and %4
// and %5 are the product join and filter, which stay empty for the whole store.
QList<RBar> LinkBars(const QSqlDatabase& db, const char* part, const QDate& from, const QDate& to, int productId) {
  const QString join = productId > 0 ? " left join %1 P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID" : "";
  const QString filter = productId > 0 ? " and P.PRODUCTID = ?" : "";
  const QString set1 = QString(kLinks).arg(part, "OPENTABEL", "SOLDLINKS", join.arg("PRODUCTSSOLD"), filter);
  const QString set2 =
      QString(kLinks).arg(part, "OPENTABLETEMP", "SOLDLINKSTEMP", join.arg("PRODUCTSSOLDTEMP"), filter);
  // Days are compared as dates: the period runs to the start of the day after `to`.
  QVariantList params{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
  // The placeholders bind by position, so the values must follow the order in the text: start, end
  // and, for one product, its id. The list is then doubled for the second half of the union, which
  // makes six values for a product and four for the store.
  if (productId > 0) params << productId;
  params += params;
  return Bars(db, "select K, sum(T) from (" + set1 + " union all " + set2 + ") S group by K order by K", params);
}

}  // namespace

// The key is the day of the month alone and the bars are sorted by it. For 20 March to 18 April
// the bars of 1 to 18 April therefore come before those of 20 to 31 March.
QList<RBar> SoldPerDay(const QSqlDatabase& db, const QDate& from, const QDate& to, int productId) {
  return LinkBars(db, "day", from, to, productId);
}

// A header holds the total of the whole sale, so the figures of one product have to come from the
// links, while the store's hours need no join at all.
QList<RBar> SoldPerHour(const QSqlDatabase& db, const QDate& from, const QDate& to, int productId) {
  if (productId > 0) return LinkBars(db, "hour", from, to, productId);
  const QString set = "select extract(hour from INVDATESTAMP) as K, TOTAL as T from %1 "
                      "where INVDATESTAMP >= ? and INVDATESTAMP < ? and (COMMENT = 'closed' or COMMENT = 'credit')";
  // The upper bound is exclusive: with 31 March as the last day it is 1 April 00:00, so a sale at
  // 23:59:59 on the 31st still counts.
  QVariantList params{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
  params += params;
  return Bars(db,
              "select K, sum(T) from (" + set.arg("OPENTABEL") + " union all " + set.arg("OPENTABLETEMP") +
                  ") S group by K order by K",
              params);
}

}  // namespace upsell

namespace {

// The number 40 is also written out in the window title, the heading and two button captions, so
// those texts must change together with this value.
constexpr int kTopItems = 40;

QChartView* MakeChart(const QString& title, QWidget* parent) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(200);
  return view;
}

// The bare key becomes the label. Totals turn into doubles here for drawing only; the sums were
// made before, as currency.
void Draw(QChartView* view, const QList<upsell::RBar>& bars, const QColor& color) {
  std::vector<std::pair<QString, double>> labelled;
  for (const upsell::RBar& b : bars) labelled.emplace_back(QString::number(b.Key), b.Total.ToDouble());
  DrawSummaryChart(view, labelled, color);
}

}  // namespace

TfrmUpsell::TfrmUpsell(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setWindowTitle("Your Top 40 Items");
  SetPosition(poOwnerFormCenter);
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* heading = new QLabel("Top 40 Items in last 30 days", this);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  heading->setFont(big);
  left->addWidget(heading);
  left->addWidget(new QLabel("...click item to see hourly distribution", this));
  lblPeriod = new QLabel(this);
  left->addWidget(lblPeriod);
  ListGrid = new QTableWidget(0, 4, this);
  ListGrid->setHorizontalHeaderLabels({"No", "Item Description", "Sold", "GP%"});
  ListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListGrid->verticalHeader()->setVisible(false);
  ListGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  ListGrid->setColumnWidth(0, 40);
  left->addWidget(ListGrid, 1);
  lblStatus = new QLabel(this);
  left->addWidget(lblStatus);
  auto* buttons = new QHBoxLayout;
  AdvGlowButton1 = new TAdvGlowButton("Refresh Top 40 Buttons", this);
  AdvGlowButton2 = new TAdvGlowButton("Create Top 40 as Buttons", this);
  DoneButton = new TAdvGlowButton("Done", this);
  for (TAdvGlowButton* b : {AdvGlowButton1, AdvGlowButton2, DoneButton}) {
    b->setMinimumHeight(40);
    buttons->addWidget(b);
  }
  AdvGlowButton1->setVisible(false);
  AdvGlowButton2->setVisible(false);
  left->addLayout(buttons);
  root->addLayout(left, 1);
  auto* charts = new QVBoxLayout;
  chSoldPerDay = MakeChart("Sold Per Day", this);
  chSoldPerHour = MakeChart("Sold Per Hour", this);
  charts->addWidget(chSoldPerDay);
  charts->addWidget(chSoldPerHour);
  root->addLayout(charts, 1);
  SetCancelButton(DoneButton);
  resize(980, 660);

  // The grid row serves as the index into List. That holds because Load fills the grid in List's
  // order and the grid is not sorted afterwards.
  connect(ListGrid, &QTableWidget::cellClicked, this, [this](int row) {
    if (row >= 0 && row < List.size()) ShowProductCharts(List[row].ProductID);
  });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(DoneButton, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmUpsell::FormShow() { Load(); }

// Ends one read. The count goes down first, so OnLoaded already sees Loading() as false after the
// last read. When Load's two reads both succeed, the first to come in leaves the status text
// standing and the second clears it.
void TfrmUpsell::Finished(const QString& error) {
  --fReads;
  if (!error.isEmpty()) lblStatus->setText("The sales could not be read: " + error);
  else if (fReads == 0) lblStatus->clear();
  if (OnLoaded) OnLoaded();
}

// The period must be set before ShowStoreCharts is called, because ReadCharts takes its days from
// SDate and EDate. One call adds two to fReads: one here for the list and one in ReadCharts.
void TfrmUpsell::Load() {
  EDate = platform::Clock::Now();
  SDate = entry::TopSellersFrom(EDate);
  lblPeriod->setText("From " + QLocale().toString(SDate.date(), QLocale::ShortFormat) + " " +
                     QLocale().toString(EDate.date(), QLocale::ShortFormat));
  lblStatus->setText("Reading the sales...");
  ++fReads;
  // Held by both callbacks, so the result outlives this method. The dates are copied into the
  // first callback, which therefore touches no member of the form away from the screen's thread.
  // If the read fails before the assignment, the list is still empty, and List and the grid are
  // emptied with it.
  auto list = std::make_shared<QList<entry::RTopSeller>>();
  entry::ReadOffThread(
      this, [list, from = SDate, to = EDate](const QSqlDatabase& db) { *list = entry::TopSellers(db, from, to, kTopItems); },
      [this, list](const QString& error) {
        List = *list;
        ListGrid->setRowCount(0);
        for (int r = 0; r < List.size(); ++r) {
          const entry::RTopSeller& t = List[r];
          ListGrid->insertRow(r);
          ListGrid->setItem(r, 0, new QTableWidgetItem(QString::number(t.RowNum)));
          ListGrid->setItem(r, 1, new QTableWidgetItem(t.ProductName));
          ListGrid->setItem(r, 2, new QTableWidgetItem(QString::number(t.Quantity)));
          ListGrid->setItem(r, 3, new QTableWidgetItem(t.GPP.Format(2)));
        }
        Finished(error);
      });
  ShowStoreCharts();
}

void TfrmUpsell::ShowStoreCharts() { ReadCharts(0); }

void TfrmUpsell::ShowProductCharts(int productId) { ReadCharts(productId); }

// A productId of 0 means the whole store. Both charts come from one read, so fReads rises by one,
// and the days are copied into locals so that the reading callback does not need the form.
void TfrmUpsell::ReadCharts(int productId) {
  ++fReads;
  auto day = std::make_shared<QList<upsell::RBar>>();
  auto hour = std::make_shared<QList<upsell::RBar>>();
  const QDate from = SDate.date(), to = EDate.date();
  entry::ReadOffThread(
      this,
      [=](const QSqlDatabase& db) {
        *day = upsell::SoldPerDay(db, from, to, productId);
        *hour = upsell::SoldPerHour(db, from, to, productId);
      },
      [this, day, hour](const QString& error) {
        Draw(chSoldPerDay, *day, Qt::darkGreen);
        Draw(chSoldPerHour, *hour, Qt::blue);
        Finished(error);
      });
}

void TfrmUpsell::AdvGlowButton1Click() {
  if (CashForm) CashForm->tmRefreshTop10Timer();
}

// Works on the whole of List, not on the rows the user picked: selectAll only makes the grid show
// that. An empty list ends with the message, before the cash form is touched.
void TfrmUpsell::AdvGlowButton2Click() {
  ListGrid->selectAll();
  if (List.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" or \"Shift\" button\n and the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("All the displayed buttons will be replaced with your selected list. Would you like to "
                           "continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (CashForm && CashForm->isVisible()) {
    TCashForm& cash = *CashForm;
    cash.HideAllPanelButtons(false);
    // ButtonName has to be set before each SetButtonName call, since the call itself carries no
    // button name. A false result for the back button ends the routine before any product is
    // placed and leaves this window open.
    cash.ButtonName = QStringLiteral("BitBtn1");
    if (!cash.SetButtonName(QStringLiteral("<== back"), QString(), true, false)) return;
    cash.Set_Button_color(QStringLiteral("BitBtn1"), entry::kBackButtonColor, false);
    for (int i = 0; i < List.size(); ++i) {
      // BitBtn1 is the back button, so List[0] goes to BitBtn2 and a full list of 40 ends at
      // BitBtn41.
      cash.ButtonName = QString("BitBtn%1").arg(i + 2);
      cash.SetButtonName(List[i].ProductName, QString::number(List[i].ProductID), true, false);
    }
    // A read-only refresh: each button was saved in its own unit.
    if (MainForm) MainForm->CommitWork();
  }
  platform::ShowMessage("Button(s) added");
  close();
}

void TfrmUpsell::keyPressEvent(QKeyEvent* event) {
  // Delete in the list does nothing.
  if (event->key() == Qt::Key_Delete && ListGrid->hasFocus()) return;
  Form::keyPressEvent(event);
}
