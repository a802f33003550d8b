/*
 * Reads sales figures from two parallel sets of sales tables and lays them out as printable
 * reports. PeriodLines builds the line query shared by the hourly and per-drawer figures;
 * ReadHours adds up hours and period totals, and ReadProducts then measures products against those
 * totals, so it has to run second. HourlySalesReport prints the finished record with a chart drawn
 * by HourlyChart. The consignment statement follows the same path from ReadCommission to
 * CommissionReport with its own queries, and ReadClientSplit counts quantities from the first
 * table set alone. The functions keep no state between calls; the caller supplies the connection.
 */
#include "pos/analysis/HourlySales.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>
#include <QtCore/QLocale>
#include <QtCore/QMap>
#include <QtGui/QPainter>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QGraphicsScene>
#include <algorithm>
#include <cmath>

#include "shared/FDConnection.h"

namespace analysis {

namespace {

// One set of tables that belong together: sale headers, their sold lines and the products on those
// lines. The names go straight into the SQL text, so they must stay constants.
struct TSet {
  const char* Header;
  const char* Lines;
  const char* Products;
};
const TSet kSets[] = {{"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}, {"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}};

// The sold lines of closed and credited sales whose day lies in the period, both sets of tables; a credit
// line's total and quantity count negatively. Two bound values per set: the first day and the day after
// the last (the sale date's index reads only the period; "+ 0" keeps the plan from walking every sold line
// and looking its sale up by key).
QString PeriodLines(bool withProducts) {
  // Builds one select per table set with the same columns in the same order, as a union requires.
  // The abs makes a credit total negative whichever sign is stored: 50 and -50 both count as -50.
  // A credited quantity of 2 becomes -2.
  QStringList parts;
  for (const TSet& t : kSets) {
    QString q = QString("select extract(hour from O.INVDATESTAMP) as PERHOUR, cast(O.LOCATION as varchar(20)) as "
                        "LOCATION, O.OPENTABLEID, O.CREGNAMEID, %1 case when L.COMMENT = 'credit' then -abs(L.TOTAL) "
                        "else L.TOTAL end as TOTAL, case when L.COMMENT = 'credit' then -L.QUANTITY else L.QUANTITY "
                        "end as QUANTITY from %2 O join %3 L on L.OPENTABLEID = O.OPENTABLEID + 0 ")
                    .arg(withProducts ? "cast(S.PRODUCTNAME as varchar(150)) as PRODUCTNAME, S.PRODUCTID," : "", t.Header,
                         t.Lines);
    if (withProducts) q += QString("join %1 S on S.PRODUCTSSOLDID = L.PRODUCTSSOLDID ").arg(t.Products);
    // Lines voided inside a closed sale are no sale either.
    q += "where O.INVDATESTAMP >= ? and O.INVDATESTAMP < ? and O.COMMENT in ('closed', 'credit') and L.COMMENT in "
         "('closed', 'credit')";
    parts << q;
  }
  // "union all" matters: a plain union would drop duplicates, and two equal lines on one sale,
  // such as the same item rung up twice, would count once.
  return parts.join(" union all ");
}

// Times of day are dropped: 3 March 14:00 to 5 March 09:00 becomes 3 March 00:00 up to, but not
// including, 6 March 00:00. The pair is repeated because PeriodLines has two placeholders per
// table set; another entry in kSets needs another pair here.
QVariantList PeriodParams(const QDateTime& start, const QDateTime& end) {
  const QDateTime from(start.date(), QTime(0, 0)), to(end.date().addDays(1), QTime(0, 0));
  return {from, to, from, to};
}

// A sum in SQL is null when there was nothing to add; it counts as 0 here.
Currency Money(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }

// Gives a percentage: 25 of 200 is 25 * 100 / 200 = 12.5. An hour with more credits than sales
// gets a negative share.
Currency Share(Currency part, Currency whole) {
  // A period whose turnover adds up to 0 gives every hour no share rather than a division fault.
  if (whole.IsZero()) return Currency();
  return (part * Currency(100) / whole).Rounded(4);
}

// Both averages are money: turnover per sale and turnover per item. With 300.00 from 4 sales and
// 10 items they are 75.00 and 30.00. Total, InvCount and Quantity must be final before the call.
void Derive(RHourRow& r) {
  r.AvgInv = Average(r.Total, r.InvCount);
  r.AvgItems = Average(r.Total, r.Quantity);
}

}  // namespace

// A count of practically 0 gives 0 instead of a division by zero; the small tolerance is there
// because adding and subtracting fractional quantities can leave a tiny remainder. Negative counts
// are divided as usual: credits of -50.00 over -2 items average 25.00.
Currency Average(Currency total, double count) {
  if (std::abs(count) < 1e-9) return Currency();
  return (total / Currency::FromDouble(count)).Rounded(2);
}

// Formats for reading in the application's default locale, group separators included, so the text
// is not fit for further arithmetic.
QString Thousands(Currency value) { return QLocale().toString(value.Rounded(2).ToDouble(), 'f', 2); }
QString Thousands(double value) { return QLocale().toString(value, 'f', 2); }

namespace {

// The hours and the period's totals.
void ReadHours(const QSqlDatabase& db, const QVariantList& period, RHourlySales& out) {
  // The inner query yields one row per sold line, hence the distinct count of sales. An hour gets
  // one row per location, so the same hour can occur several times in Hours.
  QSqlQuery hours = ExecSql(db,
                            "select PERHOUR, LOCATION, sum(TOTAL), count(distinct OPENTABLEID), sum(QUANTITY) from (" +
                                PeriodLines(false) + ") group by PERHOUR, LOCATION order by PERHOUR, LOCATION",
                            period);
  RHourRow& all = out.Totals;
  while (hours.next()) {
    RHourRow r;
    r.Hour = hours.value(0).toInt();
    r.Location = hours.value(1).toString();
    r.Total = Money(hours.value(2));
    r.InvCount = hours.value(3).toInt();
    r.Quantity = hours.value(4).toDouble();
    Derive(r);
    // A sale counts once in each hour of the day it falls in, so the period's count is the hours' sum.
    all.Total += r.Total;
    all.InvCount += r.InvCount;
    all.Quantity += r.Quantity;
    out.Hours << r;
  }
  hours.finish();
  // The period's averages come from the summed figures, not from the hours' averages. With 100.00
  // from 1 sale and 100.00 from 4 sales the result is 200 / 5 = 40.00, whereas averaging 100.00
  // and 25.00 would give 62.50.
  Derive(all);
  all.PerR = Currency(100);
  // Shares need the finished period total, so they take a second pass over the rows.
  for (RHourRow& r : out.Hours) r.PerR = Share(r.Total, all.Total);
}

// Each hour's products and the stored procedure's best sellers.
void ReadProducts(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end, const QVariantList& period,
                  RHourlySales& out) {
  // A row is a product name; its item codes are those of the latest product sold under that name.
  const auto code = [](const char* type) {
    // Picks the code with the lowest BARCODEID of the given type; a product without one gives
    // null, which is read as an empty text. The type is pasted into the SQL, so pass constants
    // only.
    return QString("(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and B.\"TYPE\" = '%1' "
                   "order by B.BARCODEID + 0)")
        .arg(type);
  };
  QSqlQuery products =
      ExecSql(db,
              "select P.*, " + code("Bar C") + ", " + code("Stock C") + ", " + code("Part N") + ", " +
                  code("Cost C") +
                  " from (select LOCATION, PERHOUR, PRODUCTNAME, sum(QUANTITY) as QUANTITY, sum(TOTAL) as TOTAL, "
                  "count(distinct OPENTABLEID) as INVCOUNT, max(PRODUCTID) as PRODUCTID from (" +
                  PeriodLines(true) +
                  ") group by LOCATION, PERHOUR, PRODUCTNAME) P order by P.PERHOUR, P.LOCATION, P.QUANTITY desc, "
                  "P.PRODUCTNAME",
              period);
  while (products.next()) {
    RHourProduct p;
    p.Location = products.value(0).toString();
    p.Hour = products.value(1).toInt();
    p.ProductName = products.value(2).toString();
    p.Quantity = products.value(3).toDouble();
    p.Total = Money(products.value(4));
    p.InvCount = products.value(5).toInt();
    p.AvgInv = Average(p.Total, p.InvCount);
    p.AvgItems = Average(p.Total, p.Quantity);
    // The share is of the whole period's turnover, not of the hour's, and needs the totals
    // ReadHours has put in out.
    p.PerR = Share(p.Total, out.Totals.Total);
    // P.* supplies columns 0 to 6, ending with PRODUCTID, so the four codes start at 7: bar code,
    // stock code, part number, cost code. Another column in the inner select moves them.
    for (int c = 0; c < 4; ++c) p.ItemCodes[c] = products.value(7 + c).toString();
    out.Products << p;
  }
  products.finish();

  // Columns are looked up by name because "select *" leaves their order to the procedure. A result
  // without LOCATION is accepted and gives an empty location. The procedure receives start and end
  // as passed in, times included.
  QSqlQuery top = ExecSql(db, "select * from P_ITEMSSOLDPERHOUR_TOP_GROUPED(?, ?)", {start, end});
  const QSqlRecord rec = top.record();
  const int location = rec.indexOf("LOCATION"), name = rec.indexOf("PRODUCTNAME"), qty = rec.indexOf("QUANTITY"),
            hour = rec.indexOf("THEHOUR");
  while (top.next())
    out.Top << RTopProduct{location < 0 ? QString() : top.value(location).toString(), top.value(name).toString(),
                           top.value(qty).toDouble(), top.value(hour).toInt()};
  top.finish();
}

}  // namespace

// With totalsOnly the hours are still read, because the totals are added up from them; they are
// then cleared and the product queries are skipped.
RHourlySales ReadHourlySales(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end, bool totalsOnly) {
  RHourlySales out;
  const QVariantList period = PeriodParams(start, end);
  ReadHours(db, period, out);
  if (totalsOnly) {
    out.Hours.clear();
    return out;
  }
  ReadProducts(db, start, end, period, out);
  return out;
}

RHourlySales ReadHourlySalesIfAny(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  RHourlySales out;
  const QVariantList period = PeriodParams(start, end);
  ReadHours(db, period, out);
  // A period without turnover shows nothing: its products are not read.
  if (out.Totals.Total.IsZero()) return out;
  ReadProducts(db, start, end, period, out);
  return out;
}

// Uses the same lines and whole-day period as the hourly figures, grouped by cash drawer instead.
// A sale has many lines, so sales are counted by distinct id.
QList<RDrawerRow> ReadPerDrawer(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  QList<RDrawerRow> out;
  QSqlQuery q = ExecSql(db,
                        "select CREGNAMEID, sum(QUANTITY), sum(TOTAL), count(distinct OPENTABLEID) from (" +
                            PeriodLines(false) + ") group by CREGNAMEID order by CREGNAMEID",
                        PeriodParams(start, end));
  while (q.next()) {
    RDrawerRow r;
    r.CashDrawer = "Drawer:" + q.value(0).toString();
    r.Quantity = q.value(1).toDouble();
    r.Total = Money(q.value(2));
    r.InvCount = q.value(3).toInt();
    r.AvgInv = Average(r.Total, r.InvCount);
    r.AvgItems = Average(r.Total, r.Quantity);
    out << r;
  }
  return out;
}

QImage HourlyChart(const QList<RHourRow>& hours, const QSize& size) {
  // Adds the locations of an hour together, so the chart has one bar per hour; the map also puts
  // the hours in ascending order for the sort below.
  QMap<int, Currency> perHour;
  for (const RHourRow& r : hours) perHour[r.Hour] += r.Total;
  std::vector<std::pair<int, Currency>> bars(perHour.keyValueBegin(), perHour.keyValueEnd());
  // Bars run from the highest turnover to the lowest, not by time. The sort is stable, so ties
  // stay in hour order: 9 with 200, 10 with 500 and 11 with 200 give 10, 9, 11.
  std::stable_sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  QGraphicsScene scene;
  auto* chart = new QChart;
  // The scene takes ownership of the chart, and the chart in turn owns the series and axes added
  // to it, so nothing here is deleted by hand.
  scene.addItem(chart);
  chart->setTitle("Turnover per hour");
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  auto* set = new QBarSet("Turnover");
  set->setColor(QColor(0x2f, 0x6f, 0xb5));
  QStringList keys;
  // Starting both at 0 keeps the zero line in the chart; an hour with negative turnover extends
  // the axis downwards.
  double top = 0, bottom = 0;
  for (const auto& [hour, total] : bars) {
    const double v = total.ToDouble();
    *set << v;
    keys << QString::number(hour);
    top = std::max(top, v);
    bottom = std::min(bottom, v);
  }
  auto* series = new QBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  // Category names match the bars by position, so keys must be filled in the same loop and order
  // as the set's values.
  x->append(keys);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // Without any turnover both ends are 0, and the axis becomes 0 to 1 so that it has a height.
  y->setRange(bottom, top > bottom ? top : bottom + 1);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
  // The size has to be set before rendering, since chart->rect() is the area copied onto the
  // image.
  chart->resize(size);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), chart->rect());
  return image;
}

namespace {

// The memo fills the band's height and leaves expressions on, which the "[FIELD]" texts of the
// data bands need. Text from users should not be passed in directly, as brackets in it could be
// read as an expression.
void Column(platform::ReportBand& band, const QString& name, double left, double width, const QString& text,
            bool bold = false, bool right = false) {
  auto& m = band.AddMemo(name, left, 0, width, band.height, text);
  m.font.bold = bold;
  m.font.pointSize = 9;
  if (right) m.hAlign = platform::ReportHAlign::Right;
}

// Hour, location, turnover, basket, items, customers, average item value, share.
const double kLeft[] = {0, 14, 44, 76, 102, 124, 142, 168};
// The columns join without gaps: each left edge is the previous one plus its width, as in 14 + 30
// = 44, and the last ends at 168 + 22 = 190, the width of the title. Changing a width means moving
// the edges after it.
const double kWidth[] = {14, 30, 32, 26, 22, 18, 26, 22};

// The order must match the fields list in HourlySalesReport and the two arrays above. The footer
// row belongs to no single hour or location and leaves those two cells blank.
QStringList RowTexts(const RHourRow& r, bool footer) {
  return {footer ? QString() : QString::number(r.Hour), footer ? QString() : r.Location, Thousands(r.Total),
          Thousands(r.AvgInv), QLocale().toString(r.Quantity, 'f', 2), QString::number(r.InvCount),
          Thousands(r.AvgItems), r.PerR.Rounded(2).Format(2)};
}

}  // namespace

platform::PreparedReport HourlySalesReport(const RHourlySales& sales, const QString& period, const QString& company) {
  platform::Report r;
  r.name = "Hourly Sales";
  auto& title = r.AddBand("Title", platform::ReportBandType::ReportTitle, 22);
  auto& t = title.AddMemo("TitleMemo", 0, 0, 190, 8, "Hourly Sales");
  t.font.bold = true;
  t.font.pointSize = 14;
  // Period and company are outside text, so brackets in them must print literally.
  title.AddMemo("PeriodMemo", 0, 9, 190, 6, period).allowExpressions = false;
  title.AddMemo("CompanyMemo", 0, 15, 190, 6, company).allowExpressions = false;

  const QStringList fields{"PERHOUR", "LOCATION", "TOTAL", "AVGINV", "QUANTITY", "INVCOUNT", "AVGITEMS", "PERR"};
  const QStringList captions{"Hour", "Location", "Turnover", "Basket", "Items", "Cust", "Avg Item Value", "% Of Value"};
  auto& header = r.AddBand("Header", platform::ReportBandType::Header, 6);
  auto& data = r.AddBand("Hours", platform::ReportBandType::MasterData, 5);
  auto& footer = r.AddBand("Footer", platform::ReportBandType::Footer, 6);
  data.dataSource = "Hours";
  data.header = "Header";
  data.footer = "Footer";
  // The footer prints the totals worked out while reading; the report does no adding up of its
  // own, as its rows hold formatted texts.
  const QStringList totals = RowTexts(sales.Totals, true);
  for (int i = 0; i < fields.size(); ++i) {
    const bool right = i >= 2;
    Column(header, "H" + fields[i], kLeft[i], kWidth[i], captions[i], true, right);
    Column(data, fields[i], kLeft[i], kWidth[i], "[" + fields[i] + "]", false, right);
    Column(footer, "F" + fields[i], kLeft[i], kWidth[i], totals[i], true, right);
  }
  platform::ReportTableDataSource hours(fields);
  for (const RHourRow& h : sales.Hours) {
    hours.AddRow();
    const QStringList texts = RowTexts(h, false);
    for (int i = 0; i < texts.size(); ++i) hours.Set(i, texts[i]);
  }
  r.SetDataSource("Hours", &hours);

  auto& chart = r.AddBand("Chart", platform::ReportBandType::MasterData, 92);
  // 1520 pixels over a width of 190 is 8 per unit, and 700 over 88 is just under 8, so the chart
  // keeps its proportions. Change the picture's frame and the image size together.
  chart.AddPicture("ChartPicture", 0, 2, 190, 88).picture = HourlyChart(sales.Hours, QSize(1520, 700));

  auto& topHeader = r.AddBand("TopHeader", platform::ReportBandType::Header, 14);
  // How many products an hour lists is up to the stored procedure; the rows in Top are printed as
  // they were read.
  auto& topTitle = topHeader.AddMemo("TopTitle", 0, 0, 190, 7, "Top 5 Products Per Hour");
  topTitle.font.bold = true;
  auto& top = r.AddBand("Top", platform::ReportBandType::MasterData, 5);
  top.dataSource = "Top";
  top.header = "TopHeader";
  const QStringList topFields{"THEHOUR", "LOCATION", "QUANTITY", "PRODUCTNAME"};
  const QStringList topCaptions{"Hour", "Location", "Items Sold", "Product"};
  // The right-aligned quantity ends at 44 + 24 = 68 and the product name starts at 70, which keeps
  // the two apart.
  const double topLeft[] = {0, 14, 44, 70}, topWidth[] = {14, 30, 24, 120};
  for (int i = 0; i < topFields.size(); ++i) {
    auto& m = topHeader.AddMemo("TH" + topFields[i], topLeft[i], 8, topWidth[i], 6, topCaptions[i]);
    m.font.bold = true;
    m.font.pointSize = 9;
    Column(top, "T" + topFields[i], topLeft[i], topWidth[i], "[" + topFields[i] + "]", false, i == 2);
  }
  platform::ReportTableDataSource topRows(topFields);
  for (const RTopProduct& p : sales.Top) {
    topRows.AddRow();
    topRows.Set(0, QString::number(p.Hour));
    topRows.Set(1, p.Location);
    topRows.Set(2, Thousands(p.Quantity));
    topRows.Set(3, p.ProductName);
  }
  r.SetDataSource("Top", &topRows);
  // Both data sources are local and were handed over by address, so the report has to be prepared
  // while they still exist.
  return r.Prepare();
}

// ---- the consignment statement ----

RCommission ReadCommission(const QSqlDatabase& db, int supplier, const QDateTime& start, const QDateTime& end) {
  RCommission out;
  // Only what was sold or credited is owed: open, void, quote and lay-by lines are no sale.
  const QString lines = QString(
      "select S.PRODUCTNAME, S.PRODUCTID, S.SUPPID, case when L.COMMENT = 'credit' then -L.QUANTITY else L.QUANTITY "
      "end as QUANTITY, case when L.COMMENT = 'credit' then -L.TOTAL else L.TOTAL end as TOTAL from %1 L join %2 S on "
      "S.PRODUCTSSOLDID = L.PRODUCTSSOLDID where S.SUPPID = ? and L.INVDATE between ? and ? and L.COMMENT in "
      "('closed', 'credit')");
  // The summary and the detail query both select from this text, so they cover the same sold lines
  // and take the same parameters.
  const QString both = lines.arg("SOLDLINKS", "PRODUCTSSOLD") + " union all " +
                       lines.arg("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP");
  // Supplier, start and end appear twice, once per table set, in the order of the placeholders.
  // "between" includes both bounds exactly as passed.
  const QVariantList params{supplier, start, end, supplier, start, end};
  QSqlQuery s = ExecSql(db,
                        "select SUP.SUPPLIERID, SUP.COMPANYNAME, SUP.CONSIGNMENT, sum(T.QUANTITY), sum(T.TOTAL) from (" +
                            both +
                            ") T join SUPPLIER SUP on SUP.SUPPLIERID = T.SUPPID where SUP.CONSIGNMENT > 0 group by "
                            "SUP.SUPPLIERID, SUP.COMPANYNAME, SUP.CONSIGNMENT order by SUP.COMPANYNAME",
                        params);
  // There is no row when the supplier has no consignment percentage above 0 or sold nothing in the
  // period. Summary then stays unset, which CommissionReport prints as blank figures; Detail is
  // read regardless.
  if (s.next()) {
    RCommissionSummary c;
    c.SupplierID = s.value(0).toInt();
    c.CompanyName = s.value(1).toString();
    c.ComsPer = Money(s.value(2));
    c.QuantitySold = s.value(3).toDouble();
    const Currency total = Money(s.value(4));
    c.TotalSold = total.Rounded(2);
    c.AvgSelling = Average(total, c.QuantitySold);
    // The commission is kept unrounded and the amount due is rounded once at the end. With 1000.00
    // sold at 15 percent, Comms is 150 and 850.00 goes to the supplier.
    c.Comms = total * c.ComsPer / Currency(100);
    c.DueToSupplier = (total - c.Comms).Rounded(2);
    out.Summary = c;
  }
  s.finish();
  // The left join keeps sold lines whose product is no longer in PRODUCT; their stock reads as 0.
  // Grouping includes the stock level, so two products with the same name but 3 and 8 in stock
  // print as two rows.
  QSqlQuery d = ExecSql(db,
                        "select T.PRODUCTNAME, P.QUANTITY, sum(T.QUANTITY), sum(T.TOTAL) from (" + both +
                            ") T left join PRODUCT P on P.PRODUCTID = T.PRODUCTID group by T.PRODUCTNAME, P.QUANTITY",
                        params);
  while (d.next()) {
    RCommissionDetail r;
    r.ProductName = d.value(0).toString();
    r.InStock = std::round(d.value(1).toDouble() * 100) / 100;
    r.QuantitySold = d.value(2).toDouble();
    const Currency total = Money(d.value(3));
    r.TotalSold = total.Rounded(2);
    r.AvgRetail = Average(total, r.QuantitySold);
    out.Detail << r;
  }
  return out;
}

// The company name is the first line even when empty; each later line appears only if its value
// isn't blank, so an empty "Tel" leaves no bare "TEL: " behind. Lines are joined with "\r\n",
// which CommissionReport converts.
QString CompanyBlock(const std::function<QString(const QString&)>& info) {
  QString out = info("Company");
  const auto add = [&out](const QString& prefix, const QString& value) {
    if (!value.trimmed().isEmpty()) out += "\r\n" + prefix + value;
  };
  for (const char* field : {"CoRegNo", "VatRegNo", "LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3",
                            "PhysicalAddress", "Building", "CityPH", "PostalCodePH"})
    add(QString(), info(field));
  add("TEL: ", info("Tel"));
  add("FAX: ", info("Fax"));
  add("CELL: ", info("cell"));
  add("eMail: ", info("email"));
  return out;
}

QString SupplierBlock(const QSqlDatabase& db, int supplier, const QString& boxText) {
  QSqlQuery q = ExecSql(db,
                        "select CompanyName,BUILDING,PhysicalAddress,CITYPH,POSTALCODEPH,CONTACT,EMAIL,WEBADD,VATREGNO "
                        "from supplier where supplierid = ?",
                        {supplier});
  // A supplier that isn't found, or has an empty name, prints as the text the caller passed in.
  if (!q.next() || q.value(0).toString().isEmpty()) return boxText;
  QString out = q.value(0).toString();
  // These are column numbers of the select: the address comes before the building, then city and
  // postal code. Empty ones leave no blank line.
  for (int i : {2, 1, 3, 4})
    if (const QString v = q.value(i).toString(); !v.isEmpty()) out += "\r\n" + v;
  return out;
}

// The caller supplies the texts for "CompanyName", "Supplier" and "Period" through variable; the
// figures come from c. It works without a summary too, leaving the amounts empty behind their
// captions.
platform::PreparedReport CommissionReport(const RCommission& c,
                                          const std::function<QString(const QString&)>& variable) {
  platform::Report r;
  r.name = "Commission Statement";
  // Address blocks arrive with "\r\n" line ends; the memos get plain "\n".
  const auto lines = [](QString s) { return s.replace("\r\n", "\n"); };
  auto& title = r.AddBand("Title", platform::ReportBandType::ReportTitle, 80);
  auto& t = title.AddMemo("TitleMemo", 0, 0, 190, 8, "Commission Statement");
  t.font.bold = true;
  t.font.pointSize = 14;
  title.AddMemo("CompanyName", 0, 10, 95, 30, lines(variable("CompanyName"))).allowExpressions = false;
  auto& sup = title.AddMemo("Supplier", 100, 10, 90, 30, lines(variable("Supplier")));
  sup.allowExpressions = false;
  sup.shiftWithGrowth = false;
  auto& summary = title.AddMemo("SummaryMemo", 0, 44, 190, 6, "Summary");
  summary.font.bold = true;
  title.AddMemo("PeriodMemo", 0, 50, 190, 6, variable("Period")).allowExpressions = false;
  // Takes a pointer to a member so that one test for a missing summary covers the three amounts.
  const auto money = [&c](Currency RCommissionSummary::*field) {
    return c.Summary ? Thousands((*c.Summary).*field) : QString();
  };
  const QString items = c.Summary ? QLocale().toString(c.Summary->QuantitySold, 'f', 2) : QString();
  const QString per = c.Summary ? c.Summary->ComsPer.ToString() : QString();
  title.AddMemo("TotalSold", 0, 57, 95, 6, "Total Sold: " + money(&RCommissionSummary::TotalSold)).allowExpressions =
      false;
  title.AddMemo("Comms", 0, 63, 95, 6, "Commission: " + money(&RCommissionSummary::Comms)).allowExpressions = false;
  title.AddMemo("Due", 0, 69, 95, 6, "Total after commission: " + money(&RCommissionSummary::DueToSupplier))
      .allowExpressions = false;
  title.AddMemo("ItemsSold", 100, 57, 90, 6, "Items Sold: " + items).allowExpressions = false;
  title.AddMemo("ComsPer", 100, 63, 90, 6, "Commission: " + per + " %").allowExpressions = false;

  const QStringList fields{"PRODUCTNAME", "QUANTITYSOLD", "AVGRETAIL", "INSTOCK", "TOTALSOLD"};
  const QStringList captions{"Description", "Sold", "Avg Retail", "In Stock", "Total Sold"};
  // The widths add up to 190, the same as the title: 90 for the description and 4 times 25 for the
  // numbers.
  const double left[] = {0, 90, 115, 140, 165}, width[] = {90, 25, 25, 25, 25};
  auto& header = r.AddBand("Header", platform::ReportBandType::Header, 6);
  auto& detail = r.AddBand("Detail", platform::ReportBandType::MasterData, 5);
  detail.dataSource = "Detail";
  detail.header = "Header";
  for (int i = 0; i < fields.size(); ++i) {
    Column(header, "H" + fields[i], left[i], width[i], captions[i], true, i > 0);
    Column(detail, fields[i], left[i], width[i], "[" + fields[i] + "]", false, i > 0);
  }
  platform::ReportTableDataSource rows(fields);
  for (const RCommissionDetail& d : c.Detail) {
    rows.AddRow();
    rows.Set(0, d.ProductName);
    rows.Set(1, QLocale().toString(d.QuantitySold, 'f', 2));
    rows.Set(2, Thousands(d.AvgRetail));
    rows.Set(3, QLocale().toString(d.InStock, 'f', 2));
    rows.Set(4, Thousands(d.TotalSold));
  }
  r.SetDataSource("Detail", &rows);
  return r.Prepare();
}

// ---- the discount-claim split ----

TSplitCounts ReadClientSplit(const QSqlDatabase& db, const QString& category, const QDateTime& start,
                             const QDateTime& end) {
  TSplitCounts out;
  // Closed sales of the closed periods only: credit notes and the current period are left out.
  const char* const kCases[] = {
      "exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) and S.DISC <> 100",
      "exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) and S.DISC = 100",
      "not exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) and S.DISC <> 100",
      "not exists (select 1 from CLIENTTRANS C where C.OPENTABLEID = O.OPENTABLEID) and S.DISC = 100"};
  for (int i = 0; i < 4; ++i) {
    QSqlQuery q = ExecSql(db,
                          QString("select sum(L.QUANTITY) as TotalCount from OPENTABEL O join SOLDLINKS L on "
                                  "L.OPENTABLEID = O.OPENTABLEID + 0 join PRODUCTSSOLD S on S.PRODUCTSSOLDID = "
                                  "L.PRODUCTSSOLDID where O.OPENTABLEDATE between ? and ? and O.COMMENT = 'closed' "
                                  "and S.CATEGORIE = ? and %1")
                              .arg(kCases[i]),
                          {start.date(), end.date(), category});
    // A sum over no lines is null; that entry then stays unset, which tells "no lines" apart from
    // quantities that add up to 0.
    if (q.next() && !q.value(0).isNull()) out[i] = q.value(0).toDouble();
  }
  return out;
}

// Each count is rounded before adding, halves away from zero: 2.5 and 2.5 give 3 + 3 = 6, not 5.
// Unset counts add 0.
qint64 SplitTotal(const TSplitCounts& counts) {
  qint64 total = 0;
  for (const auto& c : counts) total += c ? qint64(std::llround(*c)) : 0;
  return total;
}

}  // namespace analysis
