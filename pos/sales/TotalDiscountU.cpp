#include "pos/sales/TotalDiscountU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/PeriodListLayout.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/settings/SelectDateU.h"
#include "shared/FDConnection.h"

namespace {

// The same columns from the stored and the current sale tables; each read starts from the period's sale
// headers (indexed by time stamp).
QString DiscountRowsSql(const char* table) {
  return QString(
             "select trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, '')) as GIVENBY, "
             "trim(coalesce(S.FIRSTNAME, '') || ' ' || coalesce(S.LASTNAME, '')) as GIVENTO, "
             "O.TOTAL, O.DISCOUNTED, O.OPENTABLEID, G.REASON, O.TABLENUMBER, O.INVDATESTAMP, G.GIVEDISCOUNTID "
             "from %1 O join GIVEDISCOUNT G on G.OPENTABLEID = O.OPENTABLEID "
             "join USERS U on U.USERID = G.USERID left join USERS S on S.USERID = G.STAFFDISCOUNT "
             "where O.INVDATESTAMP >= ? and O.INVDATESTAMP <= ? and coalesce(O.COMMENT, '') <> 'Void'")
      .arg(table);
}

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString Stamp(const QDateTime& d) { return QLocale().toString(d, QLocale::ShortFormat); }

QString DayText(const QDateTime& d) { return QLocale(QLocale::English).toString(d.date(), "ddd d MMM yy"); }

}  // namespace

QList<RDiscountGiven> ReadDiscountsGiven(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  QSqlQuery q = ExecSql(db,
                        "select * from (" + DiscountRowsSql("OPENTABEL") + " union " + DiscountRowsSql("OPENTABLETEMP") +
                            ") order by 8, 9",
                        {start, end, start, end});
  QList<RDiscountGiven> rows;
  while (q.next()) {
    RDiscountGiven r;
    r.GivenBy = Text(q.value(0));
    r.GivenTo = Text(q.value(1));
    r.Total = platform::Currency::FromVariant(q.value(2));
    r.Discounted = platform::Currency::FromVariant(q.value(3));
    r.OpenTableID = q.value(4).toInt();
    r.Reason = Text(q.value(5));
    r.TableNumber = Text(q.value(6));
    r.InvDateStamp = q.value(7).toDateTime();
    rows.append(r);
  }
  return rows;
}

platform::Currency ReadDiscountTotal(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  platform::Currency total;
  for (const char* table : {"OPENTABEL", "OPENTABLETEMP"}) {
    QSqlQuery q = ExecSql(db,
                          QString("select sum(DISCOUNTED) from %1 where INVDATESTAMP >= ? and INVDATESTAMP <= ? "
                                  "and COMMENT = 'closed'")
                              .arg(table),
                          {start, end});
    if (q.next()) total += platform::Currency::FromVariant(q.value(0));
  }
  return total;
}

platform::Report DiscountReport(const QList<RDiscountGiven>& rows, const QString& title,
                                platform::ReportListDataSource& source) {
  using platform::ReportBandType;
  for (const RDiscountGiven& r : rows)
    source.AddRow({{"GIVENBY", r.GivenBy},
                   {"Discounted", r.Discounted.Format(2)},
                   {"INVDATESTAMP", Stamp(r.InvDateStamp)},
                   {"TableNumber", r.TableNumber},
                   {"GIVENTO", r.GivenTo},
                   {"OpenTableID", QString::number(r.OpenTableID)},
                   {"REASON", r.Reason}});
  platform::Report report;
  report.name = "DiscountReport";
  report.jobTitle = "Discounts";
  platform::ReportBand& header = report.AddBand("PageHeader1", ReportBandType::PageHeader, 8);
  header.AddMemo("TitleLabel", 0, 0, 190, 7, title).font.bold = true;
  const struct {
    const char* head;
    const char* field;
    double left, width;
  } columns[] = {{"Given By", "GIVENBY", 0, 30},        {"Discount", "Discounted", 31, 20},
                 {"Discount Date", "INVDATESTAMP", 52, 32}, {"T-Number", "TableNumber", 85, 18},
                 {"Given To", "GIVENTO", 104, 28},     {"Invoice", "OpenTableID", 133, 16},
                 {"Reason", "REASON", 150, 40}};
  platform::ReportBand& heads = report.AddBand("ColumnHeads", ReportBandType::Header, 6);
  platform::ReportBand& detail = report.AddBand("MasterData1", ReportBandType::MasterData, 5);
  detail.dataSource = "DiscountQuery";
  detail.header = "ColumnHeads";
  for (const auto& c : columns) {
    heads.AddMemo(QString("Head") + c.field, c.left, 0, c.width, 5, c.head).font.bold = true;
    detail.AddMemo(c.field, c.left, 0, c.width, 5, QString("[%1]").arg(c.field));
  }
  report.SetDataSource("DiscountQuery", &source);
  return report;
}

TTotalDiscountForm::TTotalDiscountForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("TotalDiscountForm");
  setWindowTitle("Discount");
  resize(960, 600);
  static_cast<RPeriodListLayout&>(*this) = LayOutPeriodList(
      this, {"Given By", "Given To", "Total", "Discounted", "Inv No", "Reason", "T-Number", "Time Stamp"},
      "Discount Total");
  connect(SelectDateBtn, &QPushButton::clicked, this, &TTotalDiscountForm::SelectDateBtnClick);
  connect(PrintBtn, &QPushButton::clicked, this, &TTotalDiscountForm::PrintBtnClick);
}

void TTotalDiscountForm::FormShow() { ShowDiscounts(); }

void TTotalDiscountForm::keyPressEvent(QKeyEvent* event) {
  // Delete in the list removes nothing.
  if (event->key() == Qt::Key_Delete) {
    event->accept();
    return;
  }
  Form::keyPressEvent(event);
}

void TTotalDiscountForm::ShowDiscounts() {
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    Rows = ReadDiscountsGiven(db, StartDate, EndDate);
    Total = ReadDiscountTotal(db, StartDate, EndDate);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The discounts could not be read: " + e.Message());
    Rows.clear();
    Total = platform::Currency();
  }
  DBGrid1->setRowCount(int(Rows.size()));
  for (int i = 0; i < Rows.size(); ++i) {
    const RDiscountGiven& r = Rows[i];
    const QStringList cells{r.GivenBy,  r.GivenTo,     r.Total.Format(2),       r.Discounted.Format(2),
                            QString::number(r.OpenTableID), r.Reason, r.TableNumber, Stamp(r.InvDateStamp)};
    for (int c = 0; c < cells.size(); ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  DBGrid1->resizeColumnsToContents();
  const QString total = QLocale().toCurrencyString(Total.ToDouble());
  TotalLabel->setText(total);
  Panel1->setText("Discounted: " + total + "  Date: " + DayText(StartDate) + " to " + DayText(EndDate));
}

void TTotalDiscountForm::SelectDateBtnClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  ShowDiscounts();
}

void TTotalDiscountForm::PrintBtnClick() {
  platform::ReportListDataSource source;
  const platform::Report report = DiscountReport(Rows, Panel1->text(), source);
  try {
    report.Prepare().ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The list could not be printed: " + e.Message());
  }
}

void ShowDiscountsGiven(QWidget* owner) {
  TTotalDiscountForm form(owner);
  // The whole day: sales are read by their time stamps.
  form.StartDate = QDateTime(platform::Clock::Date(), QTime(0, 0));
  form.EndDate = QDateTime(platform::Clock::Date(), QTime(23, 59, 59, 999));
  form.ShowModal();
}
