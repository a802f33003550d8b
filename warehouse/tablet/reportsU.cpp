/*
 * Reads the sales of a period with three queries and shows them as lists on three tabs. Showing
 * the form sets both dates to today and starts a load, and the refresh button starts another. The
 * load runs in a worker thread on a database connection of its own and leaves its result, or an
 * error text, in shared objects. When the thread has finished, the form's own thread fills the
 * lists and the cash-up total. Only one load runs at a time.
 */
#include "warehouse/tablet/reportsU.h"

#include <QtCore/QThread>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGestureEvent>
#include <QtWidgets/QSwipeGesture>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/TabletTouch.h"

namespace warehouse {

using platform::Currency;

namespace {

QString Money(const QVariant& v) { return Currency::FromVariant(v).Format(2); }

// A stamp as the list shows it; a text that is no stamp stays as it is.
QString StampText(const QVariant& v) {
  // The stored form already reads as the list shows it.
  const QString text = v.toString();
  // The pattern yyyy-MM-dd HH:mm:ss is 19 characters long with the space at index 10. Only this
  // shape is checked, not the digits, and the length test comes first so that index 10 exists.
  if (text.size() == 19 && text[10] == ' ') return text;
  const QDateTime t = ReadTabletStamp(v);
  return t.isValid() ? t.toString("yyyy-MM-dd HH:mm:ss") : v.toString();
}

// Not yet accepted by the local server: no reference, or "0".
bool Accepted(const QVariant& invRef) {
  // The text is trimmed before the comparison, so " 0 " counts as not accepted, as does a null,
  // which reads as an empty text.
  const QString ref = invRef.toString().trimmed();
  return !ref.isEmpty() && ref != "0";
}

// Runs one report query and returns it standing before its first row. The statement must contain
// both :Sdate and :Edate. A fault in preparing or running it is thrown with the driver's text, so
// callers need no check of their own.
QSqlQuery Period(const QSqlDatabase& db, const char* sql, const QDateTime& start, const QDateTime& end) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QString::fromLatin1(sql))) throw platform::Exception(q.lastError().text());
  q.bindValue(":Sdate", TabletStamp(start));
  q.bindValue(":Edate", TabletStamp(end));
  if (!q.exec()) throw platform::Exception(q.lastError().text());
  return q;
}

}  // namespace

RSaleTotals LoadSaleTotals(TDM1& pDM, const QDateTime& pStart, const QDateTime& pEnd) {
  return LoadSaleTotals(pDM.Db(), pStart, pEnd);
}

// Each query has its own block and is released before the next one starts. Columns are looked up
// by name once per query, so their order in the SQL doesn't matter.
RSaleTotals LoadSaleTotals(const QSqlDatabase& pDb, const QDateTime& pStart, const QDateTime& pEnd) {
  RSaleTotals r;
  {
    QSqlQuery q = Period(pDb, tabletsql::qTenderTypes, pStart, pEnd);
    const QSqlRecord c = q.record();
    const int way = c.indexOf("WAYOFPAYMENT"), count = c.indexOf("TranNum"), sum = c.indexOf("Amount");
    while (q.next()) {
      const Currency amount = Currency::FromVariant(q.value(sum));
      r.Tenders << RTabletListItem{q.value(way).toString().toUpper() + ": " + amount.Format(2),
                                   "Payment Count: " + q.value(count).toString()};
      // Adds up the amounts themselves, not the formatted texts.
      r.CashupTotal += amount;
    }
  }
  {
    QSqlQuery q = Period(pDb, tabletsql::qInvoices, pStart, pEnd);
    const QSqlRecord c = q.record();
    const int id = c.indexOf("OPENTABLEID"), ref = c.indexOf("INVREF"), table = c.indexOf("TABLENUMBER"),
              state = c.indexOf("COMMENT"), total = c.indexOf("TOTAL"), items = c.indexOf("itemcount"),
              stamp = c.indexOf("INVDATESTAMP");
    while (q.next()) {
      RTabletListItem i;
      const QString comment = q.value(state).toString();
      i.Text = "Inv: " + q.value(id).toString() + " Ref: " + q.value(ref).toString() + " T-Num: " +
               q.value(table).toString() + ' ' + comment;
      i.Detail = "Total: " + Money(q.value(total)) + " Item Count: " + q.value(items).toString() + "  " +
                 StampText(q.value(stamp));
      if (Accepted(q.value(ref))) i.Colour = kAcceptedColour;
      // Comes second so that it wins: an invoice with reference 12 and the comment "open" gets
      // kOpenColour, not the accepted colour.
      if (comment == "open") i.Colour = kOpenColour;
      // Counts from 1 in list order: the size is taken before the item is added, so the first
      // invoice gets 1.
      i.Tag = int(r.Invoices.size()) + 1;
      r.Invoices << i;
    }
  }
  {
    QSqlQuery q = Period(pDb, tabletsql::qItemsSold, pStart, pEnd);
    const QSqlRecord c = q.record();
    const int name = c.indexOf("PRODUCTNAME"), sold = c.indexOf("sold"), value = c.indexOf("SoldTotal");
    while (q.next())
      r.Items << RTabletListItem{q.value(name).toString() + " Sold:" + q.value(sold).toString(),
                                 "Value Sold: " + Money(q.value(value))};
  }
  return r;
}

// Only builds the widgets; nothing is read until FormShow sets the dates and calls LoadReports.
TfrmReports::TfrmReports(TDM1& pDM, QWidget* parent) : platform::Form(parent), DM(pDM) {
  setObjectName("frmReports");
  setWindowTitle("Reports - Sale Totals");
  setStyleSheet(kTabletStyle);
  resize(800, 700);
  auto* outer = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  BackButton = TabletButton("Back", this);
  lbTitle = new QLabel("Sale Totals", this);
  lbTitle->setStyleSheet("font-size: 20px; font-weight: bold;");
  RefreshButton = TabletButton("Refresh", this);
  PrintButton = TabletButton("Print", this);
  bar->addWidget(BackButton);
  bar->addWidget(lbTitle, 1, Qt::AlignCenter);
  bar->addWidget(RefreshButton);
  bar->addWidget(PrintButton);
  outer->addLayout(bar);

  TabControl1 = new QTabWidget(this);
  tbCashup = new QWidget;
  tbInvoices = new QWidget;
  tbItems = new QWidget;
  TabControl1->addTab(tbCashup, "Cashup Totals");
  TabControl1->addTab(tbInvoices, "Invoices");
  TabControl1->addTab(tbItems, "Items Sold");
  outer->addWidget(TabControl1, 1);
  pbLoad = new QProgressBar(this);
  pbLoad->setRange(0, 0);  // busy: the queries say nothing of how far they are
  pbLoad->setTextVisible(false);
  pbLoad->hide();
  outer->addWidget(pbLoad);

  auto* cashup = new QVBoxLayout(tbCashup);
  auto* dates = new QHBoxLayout;
  DateEdit1 = new QDateEdit(tbCashup);
  DateEdit2 = new QDateEdit(tbCashup);
  for (QDateEdit* d : {DateEdit1, DateEdit2}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("yyyy-MM-dd");
  }
  dates->addWidget(new QLabel("From", tbCashup));
  dates->addWidget(DateEdit1, 1);
  dates->addWidget(new QLabel("To", tbCashup));
  dates->addWidget(DateEdit2, 1);
  cashup->addLayout(dates);
  ListView3 = new QListWidget(tbCashup);
  cashup->addWidget(ListView3, 1);
  ListView1 = new QListWidget(tbInvoices);
  (new QVBoxLayout(tbInvoices))->addWidget(ListView1);
  ListView2 = new QListWidget(tbItems);
  (new QVBoxLayout(tbItems))->addWidget(ListView2);

  grabGesture(Qt::SwipeGesture);
  TabControl1->setCurrentWidget(tbCashup);
  connect(BackButton, &QPushButton::clicked, this, &QWidget::close);
  connect(RefreshButton, &QPushButton::clicked, this, &TfrmReports::LoadReports);
  connect(PrintButton, &QPushButton::clicked, this, [this] {
    // Tested at each tap, because the callback may be unset or assigned after the form was built.
    // It receives the total as it stands at that moment.
    if (PrintCashUp) PrintCashUp(ListView3, fCashupTotal);
  });
}

// Each showing goes back to today, whatever period was chosen before.
void TfrmReports::FormShow() {
  fCashupTotal = Currency();
  DateEdit1->setDate(platform::Clock::Date());
  DateEdit2->setDate(platform::Clock::Date());
  LoadReports();
}

void TfrmReports::LoadReports() {
  // A load under way shows its period when done; the refresh is off meanwhile.
  if (fLoader) return;
  fStartDate = DateEdit1->date().startOfDay();
  // Up to the next day's midnight, so that the end date's last second counts.
  fEndDate = DateEdit2->date().addDays(1).startOfDay();
  // Zero until ShowTotals sets the new period's total.
  fCashupTotal = Currency();
  if (!DM.Connected()) {
    platform::ShowMessage("The tablet database is not connected");
    return;
  }
  // The worker is given the file's name and not DM, because Qt allows a database connection to be
  // used only in the thread that made it.
  const QString file = DM.DatabaseFile();
  // Both lambdas share these objects, which live until the last of them is gone. No lock is
  // needed, since the form reads them only after the thread has finished.
  auto totals = std::make_shared<RSaleTotals>();
  auto error = std::make_shared<QString>();
  fLoader = QThread::create([file, totals, error, start = fStartDate, end = fEndDate] {
    try {
      QString name;
      {
        QSqlDatabase db = OpenTabletConnection(file, QStringLiteral("reports-"));
        name = db.connectionName();
        // Caught here so that the connection is closed after a failed query too; the outer catch
        // takes a failure to open it.
        try {
          *totals = LoadSaleTotals(db, start, end);
        } catch (const std::exception& e) {
          *error = QString::fromStdString(e.what());
        }
        db.close();
      }
      // Must stand outside the inner block: Qt wants no QSqlDatabase copy or query left alive when
      // a connection is removed, so the name is carried out and db is destroyed first.
      QSqlDatabase::removeDatabase(name);
    } catch (const std::exception& e) {
      *error = QString::fromStdString(e.what());
    }
  });
  // With the form as receiver, the handler runs in the form's thread, where widgets may be
  // touched. It is connected before start() so that a quick load can't finish unnoticed.
  connect(fLoader, &QThread::finished, this, [this, totals, error] {
    fLoader->deleteLater();
    // Reset before any message is shown, so that Loading() is false and a new load can start from
    // then on. The thread object goes by deleteLater because its own signal is being handled.
    fLoader = nullptr;
    pbLoad->hide();
    RefreshButton->setEnabled(true);
    if (!error->isEmpty()) {
      platform::ShowMessage(*error);
      return;
    }
    ShowTotals(*totals);
  });
  pbLoad->show();
  RefreshButton->setEnabled(false);
  fLoader->start();
}

void TfrmReports::ShowTotals(const RSaleTotals& pTotals) {
  // An empty period empties the lists too, so that nothing of the previous period is taken for this one.
  FillListWidget(*ListView3, pTotals.Tenders);
  FillListWidget(*ListView1, pTotals.Invoices);
  FillListWidget(*ListView2, pTotals.Items);
  fCashupTotal = pTotals.CashupTotal;
}

// Waits for a running load, which can take as long as its queries, since a QThread must not be
// deleted while it runs. The finished handler is not needed any more, so the thread is deleted
// here.
TfrmReports::~TfrmReports() {
  if (!fLoader) return;
  fLoader->wait();
  delete fLoader;
}

// Stops at both ends: with three tabs, a left swipe at index 2 and a right swipe at index 0 change
// nothing.
void TfrmReports::TabControl1Swipe(bool pLeft) {
  const int i = TabControl1->currentIndex();
  if (pLeft && i < TabControl1->count() - 1) TabControl1->setCurrentIndex(i + 1);
  if (!pLeft && i > 0) TabControl1->setCurrentIndex(i - 1);
}

bool TfrmReports::event(QEvent* e) {
  if (e->type() == QEvent::Gesture) {
    auto* g = static_cast<QGestureEvent*>(e);
    if (auto* swipe = static_cast<QSwipeGesture*>(g->gesture(Qt::SwipeGesture))) {
      // The tab changes only when the gesture is finished, so one swipe moves one tab. Its earlier
      // stages are accepted as well, which keeps Qt delivering the gesture to this form.
      if (swipe->state() == Qt::GestureFinished) {
        if (swipe->horizontalDirection() == QSwipeGesture::Left) TabControl1Swipe(true);
        if (swipe->horizontalDirection() == QSwipeGesture::Right) TabControl1Swipe(false);
      }
      g->accept(swipe);
      return true;
    }
  }
  return platform::Form::event(e);
}

}  // namespace warehouse
