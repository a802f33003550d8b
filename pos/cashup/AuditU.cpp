/*
 * Counts stock, price, cash-off and void activity over a chosen period and presents it as plain
 * text lines, on screen and as a report. Picking dates starts the queries, which append to a
 * string list that then fills the list box. The preview takes its text back from that list box, so
 * the printout matches the screen and no query runs again. The period lives in the form and
 * changes only when a valid start date is picked.
 */
#include "pos/cashup/AuditU.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

namespace {

int Count(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace

// Lines are added as each query finishes, so if one throws, the caller keeps those built so far.
// The times in pStart and pEnd are dropped; only their dates count.
void BuildAuditLines(const QSqlDatabase& db, const QDateTime& pStart, const QDateTime& pEnd, QStringList& pLines) {
  const QLocale locale = QLocale::system();
  const QDate first = pStart.date(), last = pEnd.date();
  // Columns kept "as stored" compare with the dates at midnight.
  const QDateTime from(first, QTime(0, 0)), to(last, QTime(0, 0));
  pLines.clear();
  pLines << "Audit period: " + locale.toString(first, QLocale::ShortFormat) + "  TO  " +
                locale.toString(last, QLocale::ShortFormat);
  pLines << "" << "" << "Audit trail for products:" << "";
  pLines << "  Items received from supplier invoices: " +
                QString::number(Count(db, "select count(*) from GOODSRECIEVED where POSTDATE >= ? and POSTDATE <= ?",
                                      {from, to}));
  // A NULL in PRICEUPDATE counts as false, so a row falls under exactly one of the two lines that
  // share this text.
  const QString tracked = "select count(*) from TRACKQTYUPDATE where ADDDATE >= ? and ADDDATE < ? and "
                          "coalesce(PRICEUPDATE, false) = ?";
  // Exclusive upper bound for columns that hold a time: for a period ending 3 May it is 4 May
  // 00:00, so an entry at 23:59 on 3 May still counts.
  const QDateTime afterLast(last.addDays(1), QTime(0, 0));
  pLines << "  Items counted or changed: " + QString::number(Count(db, tracked, {from, afterLast, false}));
  pLines << "  Price updates: " + QString::number(Count(db, tracked, {from, afterLast, true}));
  // The join counts items, not bookings: one booking with five items adds 5.
  pLines << "  Moved: " + QString::number(Count(db,
                                                "select count(*) from BOOKOUTITEM i join BOOKOUT b on "
                                                "b.BOOKOUTID = i.BOOKOUTID where b.BOOKOUTDATE >= ? and "
                                                "b.BOOKOUTDATE <= ?",
                                                {from, to}));
  {
    // One line per type found; a type without rows in the period gets no line. The block keeps
    // this query's name and lifetime apart from those below.
    QSqlQuery q = ExecSql(db,
                          "select TTYPE, count(*) from TRACKPRODUCT where DDATE >= ? and DDATE < ? group by TTYPE",
                          {from, afterLast});
    while (q.next()) pLines << "  Products " + q.value(0).toString() + " : " + QString::number(q.value(1).toInt());
  }
  // Takes no dates: this is the stock as it stands now, whatever period was chosen.
  pLines << "  QTY less than 0: " + QString::number(Count(db, "select count(*) from PRODUCT where QUANTITY < 0", {}));
  pLines << "" << "" << "";
  {
    // The highest key in the whole table, not limited to the period; the value stays blank when
    // the table is empty.
    QSqlQuery q = ExecSql(db, "select first 1 FLOATID from FLOATINTILL order by FLOATID desc");
    pLines << "Last Cash Off: " + (q.next() ? q.value(0).toString() : QString());
  }
  pLines << "";
  pLines << "  Cash Off count for period: " +
                QString::number(Count(db, "select count(*) from FLOATINTILL where SHIFTDATE >= ? and SHIFTDATE <= ?",
                                      {from, to}));
  pLines << "";
  // Builds the same select for either set of sales tables; their names go in as text because
  // placeholders cannot stand for tables. Both factors are made positive, so a price of -20 with
  // quantity 3 adds 60 instead of reducing the total.
  const auto part = [](const char* sales, const char* sold) {
    return QString("select abs(s.RETAILPRICE) * abs(v.QUANTITY) from VOIDTABLE v join %1 o on o.OPENTABLEID = "
                   "v.OPENTABLEID join %2 s on s.PRODUCTSSOLDID = v.PRODUCTSSOLDID where o.INVDATESTAMP >= ? and "
                   "o.INVDATESTAMP < ?")
        .arg(sales, sold);
  };
  // "union all" keeps equal values: two voids of 20 make 40, where a plain union would merge them
  // into 20. Each half has its own two placeholders, hence the dates twice.
  QSqlQuery q = ExecSql(db,
                        "select sum(x.V) from (" + part("OPENTABEL", "PRODUCTSSOLD") + " union all " +
                            part("OPENTABLETEMP", "PRODUCTSSOLDTEMP") + ") x (V)",
                        {from, afterLast, from, afterLast});
  const platform::Currency voids = q.next() ? platform::Currency::FromVariant(q.value(0)) : platform::Currency();
  // Written without trailing zeros and with a point in any system locale: 12.50 appears as 12.5.
  pLines << "  Total Corrections\\Voids: " + QLocale::c().toString(voids.ToDouble(), 'g', 15);
  pLines << "" << "==END==";
}

platform::Report AuditReport(const QString& pCompany, const QStringList& pLines, const QDateTime& pPrinted) {
  platform::Report r;
  r.name = "Audit report";
  r.jobTitle = "Audit report";
  r.page.printIfEmpty = true;
  auto& title = r.AddBand("Title", platform::ReportBandType::ReportTitle, 18);
  auto& head = title.AddMemo("TitleMemo", 0, 0, 120, 8, "Audit report");
  head.font.pointSize = 14;
  // The word "printed" stays outside the format string, where its letter d would be replaced by
  // the day.
  title.AddMemo("Printed", 120, 0, 70, 6, "printed " + QLocale::c().toString(pPrinted, "dd/MM/yyyy hh:mm:ss"))
      .hAlign = platform::ReportHAlign::Right;
  auto& company = title.AddMemo("CompanyLine", 0, 9, 190, 6, pCompany);
  // The name is free text and must print as it stands, not be evaluated; the same goes for the
  // lines below.
  company.allowExpressions = false;
  // Attached to the title band by name, so the two names have to match.
  auto& child = r.AddBand("Lines", platform::ReportBandType::Child, 8, "Title");
  child.frame.sides = platform::FrameBottom;
  auto& memo = child.AddMemo("Memo", 0, 0, 190, 6);
  memo.SetLines(pLines);
  memo.allowExpressions = false;
  memo.wordWrap = true;
  return r;
}

}  // namespace cashup

// Widgets get the form as parent and are deleted with it; the bottom row joins the form through
// addLayout(). The list has the only stretch in the column, so it takes the spare height.
TAuditF::TAuditF(QWidget* owner) : platform::Form(owner) {
  setObjectName("AuditF");
  setWindowTitle("Audit trails");
  resize(640, 560);
  auto* v = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  v->setMenuBar(menu);
  Preview1 = menu->addMenu("Print")->addAction("Preview");
  auto* header = new QLabel("  Audit trails for...", this);
  QFont f = header->font();
  f.setBold(true);
  header->setFont(f);
  v->addWidget(header);
  ListBox1 = new QListWidget(this);
  v->addWidget(ListBox1, 1);
  auto* bottom = new QHBoxLayout;
  Button4 = new TAdvGlowButton("Select a date", this);
  Button4->setMinimumSize(130, 30);
  bottom->addWidget(Button4);
  bottom->addStretch(1);
  v->addLayout(bottom);
  connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
  connect(Preview1, &QAction::triggered, this, [this] { Preview1Click(); });
}

QStringList TAuditF::Lines() const {
  QStringList lines;
  for (int i = 0; i < ListBox1->count(); ++i) lines << ListBox1->item(i)->text();
  return lines;
}

void TAuditF::Button4Click() {
  TSelectDateForm picker(this);
  // Cancelling, or closing without a valid start date, leaves the earlier period and its lines in
  // place.
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  BuildAuditTrail();
}

void TAuditF::BuildAuditTrail() {
  // Override cursors stack, so each path out of this method must restore exactly once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QStringList lines;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    cashup::BuildAuditLines(dmDBConnection->QueltoDBConnection.Db(), StartDate, EndDate, lines);
  } catch (const std::exception& e) {
    // The program's own exceptions carry a QString message; others are read from what() as UTF-8.
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // Shows the lines finished before the failure. The cursor is restored before the message box,
    // which would otherwise open under the wait cursor.
    ListBox1->clear();
    ListBox1->addItems(lines);
    QApplication::restoreOverrideCursor();
    platform::MessageDlg(pe ? pe->Message() : QString::fromUtf8(e.what()), platform::MsgType::Error, platform::mbOK);
    return;
  }
  ListBox1->clear();
  ListBox1->addItems(lines);
  QApplication::restoreOverrideCursor();
}

void TAuditF::Preview1Click() {
  QString company;
  // The company name is only a heading: without a main form, or if the lookup throws, it stays
  // empty and the preview still opens.
  try {
    if (MainForm) company = MainForm->Get_CompInfo("Company");
  } catch (const std::exception&) {
  }
  cashup::AuditReport(company, Lines(), platform::Clock::Now()).Prepare().ShowPreview();
}
