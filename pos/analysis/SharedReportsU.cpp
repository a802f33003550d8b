/*
 * Produces the roll slips for items sold, modifiers and category turnover, from SQL text to
 * preview, PDF or printer. A print call stores period, drawer and time flag in the shared data
 * module, has ReadOffThread fill a separate dataset, copies that into the module, lays out the
 * bands and ends in Output. The period and flag must be set before DrawerFilter or the title lines
 * are used, and the rows before the total, since these all read the module's members. Those
 * members and LastReport keep their contents after the call, until a later report replaces them.
 */
#include "pos/analysis/SharedReportsU.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <memory>

#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/WaitFormU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace analysis {

namespace {

// Names of three tables that belong together: sale headers, their lines and the products as sold.
// The two sets share their column names, so one query text serves both.
struct TTables {
  const char* Header;
  const char* Lines;
  const char* Products;
};
// The queries join both sets with "union all", which removes no duplicates: a sale present in both
// sets at once would count twice.
const TTables kSets[] = {{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}, {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}};

// Works only in a query that gives the lines table the alias sl. A credit line with QUANTITY 2
// counts as -2, so credits reduce the sums.
const char* const kLineSign = "(case when sl.COMMENT = 'credit' then -1 else 1 end)";

}  // namespace

// Params holds the values in the order of the question marks in Text. As every part of the union
// has its own marks, text and values must be added in step.
TItemsSoldQuery BuildItemsSoldSQL(const QDateTime& start, const QDateTime& end, int drawer) {
  TItemsSoldQuery q;
  QStringList parts;
  for (const TTables& t : kSets) {
    // The header is joined also without a drawer: it keeps the plan on the lines' date index.
    QString part = QString("select cast(ps.PRODUCTNAME as varchar(150)) as PRODUCTNAME, %1 * sl.QUANTITY as QTY, "
                           "%1 * sl.TOTAL as TOT, %1 * sl.EXCL as EXCL, %1 * sl.COST as COST from %2 sl join %3 ps on "
                           "ps.PRODUCTSSOLDID = sl.PRODUCTSSOLDID join %4 o on o.OPENTABLEID = sl.OPENTABLEID")
                       .arg(kLineSign, t.Lines, t.Products, t.Header);
    // Lines carry a date only: the period's days count whole.
    part += " where sl.INVDATE between ? and ? and sl.COMMENT in ('closed', 'credit')";
    q.Params << start.date() << end.date();
    // Any negative number means all drawers, which is what DrawerFilter gives when no drawer
    // applies; 0 is still a drawer to filter on.
    if (drawer >= 0) {
      part += " and o.CREGNAMEID = ?";
      q.Params << drawer;
    }
    parts << part;
  }
  // The profit is a percentage of the sales without tax columns' sum: EXCL 200 and COST 150 give
  // (200 - 150) / 200 * 100 = 25. A sum of 0, as when credits cancel sales, gives 0 instead of a
  // division by zero. The cast to double keeps the fraction of the quotient. Rows come with the
  // largest quantity first.
  q.Text = "select PRODUCTNAME, cast(sum(QTY) as decimal(15,2)) as QUANTITYSOLD, cast(sum(TOT) as decimal(15,2)) as "
           "SELPRICE, cast(case when sum(EXCL) = 0 then 0 else cast(sum(EXCL) - sum(COST) as double precision) / "
           "sum(EXCL) * 100 end as decimal(15,2)) as GP_P from (" +
           parts.join(" union all ") + ") group by PRODUCTNAME order by 2 desc, 1";
  q.Title = "Items Sold";
  return q;
}

// Adds up quantities from three sources, each read from both table sets: the sold lines, the
// ORDERS rows with a positive INS_PID, and the stock movements of recipes. Only the first select
// names its columns, and the outer query uses those names, so the other selects must keep the
// order name, category, quantity.
TItemsSoldQuery BuildModifiersSoldSQL(const QDateTime& start, const QDateTime& end, int drawer) {
  TItemsSoldQuery q;
  QStringList parts;
  // Here the state is tested on the sale's header, not on the line as in BuildItemsSoldSQL,
  // because the header is the one table that all the selects join.
  const QString header = " and o.COMMENT in ('closed', 'credit')";
  // Call it after the two dates of the same select have been added to Params and before any "group
  // by" is appended; otherwise the values no longer meet their question marks, or the condition
  // lands after the grouping.
  const auto drawerClause = [&](QString& part) {
    if (drawer < 0) return;
    part += " and o.CREGNAMEID = ?";
    q.Params << drawer;
  };
  for (const TTables& t : kSets) {
    QString part = QString("select cast(ps.PRODUCTNAME as varchar(150)) as PRODUCTNAME, cast(ps.CATEGORIE as "
                           "varchar(150)) as CATEGORY, cast(%1 * sl.QUANTITY as decimal(15,4)) as QTY from %2 sl join %3 "
                           "ps on ps.PRODUCTSSOLDID = sl.PRODUCTSSOLDID join %4 o on o.OPENTABLEID = sl.OPENTABLEID "
                           "where sl.INVDATE between ? and ?")
                       .arg(kLineSign, t.Lines, t.Products, t.Header) +
                   header;
    q.Params << start.date() << end.date();
    drawerClause(part);
    parts << part;
  }
  // The -abs makes a credited sum negative whichever sign is stored: both 3 and -3 count as -3.
  for (const TTables& t : kSets) {
    QString part = QString("select cast(r.INS_M_PNAME as varchar(150)), cast(r.INS_M_CATEGORY as varchar(150)), "
                           "cast(case when o.COMMENT = 'credit' then -abs(cast(sum(r.INS_QTY) as decimal(15,2))) else "
                           "cast(sum(r.INS_QTY) as decimal(15,2)) end as decimal(15,4)) from ORDERS r join %1 o on "
                           "o.OPENTABLEID = r.INVNUMBER where r.INS_PID > 0 and o.INVDATESTAMP between ? and ?")
                       .arg(t.Header) +
                   header;
    // The header's stamp has a time of day, so the period's full start and end are used here,
    // while the sold lines above are compared by date.
    q.Params << start << end;
    drawerClause(part);
    // COMMENT belongs in the grouping because the sign depends on it: sold and credited quantities
    // of one item are summed apart and meet only in the outer query.
    part += " group by r.INS_M_PNAME, o.COMMENT, r.INS_M_CATEGORY";
    parts << part;
  }
  // The sign of the movement is turned: -0.5 taken from stock counts as 0.5 sold, and 0.5 put back
  // counts as -0.5.
  for (const TTables& t : kSets) {
    // A recipe's movement carries its own sign, for a credited sale as for a sold one.
    QString part = QString("select cast(m.PRODUCTNAME as varchar(150)), cast(m.CATEGORY as varchar(150)), "
                           "cast(-m.QTY as decimal(15,4)) from %1 o join TRACK_RECIPE tr on tr.TRP_OPENTABLEID = "
                           "o.OPENTABLEID join TRACKQTYUPDATE m on m.OTID_LINK = tr.TRP_ID where o.INVDATESTAMP "
                           "between ? and ?")
                       .arg(t.Header) +
                   header;
    q.Params << start << end;
    drawerClause(part);
    parts << part;
  }
  // Items of the same name in different categories stay separate rows. Within a category the
  // largest quantity comes first.
  q.Text = "select CATEGORY, PRODUCTNAME, cast(sum(QTY) as decimal(15,4)) as QUANTITYSOLD from (" +
           parts.join(" union all ") + ") group by PRODUCTNAME, CATEGORY order by CATEGORY, 3 desc, PRODUCTNAME";
  q.Title = "Qty's for all items";
  return q;
}

// Gives the turnover per category from the sale lines, with the sign taken from the header. The
// percentage of the whole is not part of the query; PrintCatturnover works it out from the rows.
TItemsSoldQuery BuildCatTurnoverSQL(const QDateTime& start, const QDateTime& end, Currency) {
  TItemsSoldQuery q;
  QStringList parts;
  for (const TTables& t : kSets) {
    parts << QString("select cast(ps.CATEGORIE as varchar(150)) as CATEGORIE, case when o.COMMENT = 'credit' then "
                     "-abs(sl.TOTAL) else sl.TOTAL end as TOT from %1 o join %2 sl on sl.OPENTABLEID = o.OPENTABLEID "
                     "join %3 ps on ps.PRODUCTSSOLDID = sl.PRODUCTSSOLDID where o.COMMENT in ('closed', 'credit') and "
                     "o.INVDATESTAMP between ? and ?")
                 .arg(t.Header, t.Lines, t.Products);
    q.Params << start << end;
  }
  q.Text = "select CATEGORIE, cast(sum(TOT) as decimal(15,2)) as SELPRICE from (" + parts.join(" union all ") +
           ") group by CATEGORIE order by CATEGORIE";
  q.Title = "Summary Report";
  return q;
}

// Works on sale headers only, so a sale with many lines counts once. Credits lower the total but
// still count as invoices: sales of 100 and 100 and a credit of 50 give 150 over 3 invoices, an
// average of 50.
RTurnover ReadTurnover(const QSqlDatabase& db, const QDateTime& start, const QDateTime& end) {
  RTurnover t;
  for (const TTables& set : kSets) {
    QSqlQuery q = ExecSql(db,
                          QString("select count(*), sum(coalesce(PATRON, 0)), sum(case when COMMENT = 'credit' then "
                                  "-abs(TOTAL) else TOTAL end) from %1 where COMMENT in ('closed', 'credit') and "
                                  "INVDATESTAMP between ? and ?")
                              .arg(set.Header),
                          {start, end});
    if (!q.next()) continue;
    // The query has no grouping and so returns one row even for an empty period; the sums are then
    // null, which toInt reads as 0.
    t.InvCount += q.value(0).toInt();
    t.PatCount += q.value(1).toInt();
    t.Total += Currency::FromVariant(q.value(2));
  }
  // Without invoices or patrons the average stays 0, which avoids dividing by zero.
  t.AvgInv = t.InvCount ? t.Total / Currency(t.InvCount) : Currency();
  t.AvgPatSpend = t.PatCount ? t.Total / Currency(t.PatCount) : Currency();
  return t;
}

// Returns true or throws; a failed read does not come back as false. The function given runs on
// another thread, so it must touch neither widgets nor the report module's members. The callers
// let it fill objects held by shared pointers and copy the result afterwards.
bool ReadOffThread(const std::function<void(const QSqlDatabase&)>& read) {
  // A plain flag is enough because calls belong on the UI thread, which the widgets below require
  // anyway.
  static bool running = false;
  if (running) throw platform::Exception("A report is being made. Try again once it is done.");
  running = true;
  // Clears the flag on every way out, also when an exception leaves the function. It is declared
  // after the check, so a refused call does not clear the flag of the read still going on.
  struct RDone {
    ~RDone() { running = false; }
  } done;
  // The window asked from stays off while the rows are read, so that nothing starts a second read.
  QPointer<QWidget> window = QApplication::activeWindow();
  // Remembered so that a window which was already disabled is not switched on at the end.
  const bool enabled = window && window->isEnabled();
  if (enabled) window->setEnabled(false);
  std::unique_ptr<TWait_Form> progress;
  if (!(MainForm && MainForm->gUnattendedReports)) {
    progress = std::make_unique<TWait_Form>();
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    progress->ProgressBar1->setRange(0, 0);
    // The read cannot be stopped half way.
    progress->BitBtn1->hide();
    progress->show();
  }
  // An error arrives as text. It is thrown only after the wait form is gone and the window is
  // usable again, so the caller's message does not meet a disabled window.
  const QString error = RunWriteUnitOffThreadWaiting([&read](TOffThreadUnit& unit) { read(unit.Db()); }, {});
  progress.reset();
  // The pointer is tested again because the window may have been destroyed during the wait;
  // QPointer is null then.
  if (enabled && window) window->setEnabled(true);
  if (!error.isEmpty()) throw platform::Exception(error);
  return true;
}

}  // namespace analysis

using analysis::ReadOffThread;

namespace {

// The C locale leaves out group separators unless its number options are reset. 1234.5 becomes
// "1,234.50" whatever the system's settings are.
QString Grouped(Currency c) {
  QLocale grouped = QLocale::c();
  grouped.setNumberOptions(QLocale::DefaultNumberOptions);
  return grouped.toString(c.Rounded(2).ToDouble(), 'f', 2);
}

QString Fixed(const QVariant& v, int decimals) { return Currency::FromVariant(v).Format(decimals); }

void LoadRows(TClientDataSet& into, const QSqlDatabase& db, const analysis::TItemsSoldQuery& q) {
  const analysis::RItemsSold rows = analysis::ReadItemsSold(db, q);
  into.SetData(rows.Fields, rows.Rows);
}

// Adds a text of the slip's standard size and returns it, so that the caller can still set its
// alignment or turn expressions off. The height of 4.5 fits the line steps of 4.5 and 5 used in
// the layouts.
platform::ReportObject& Memo(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             const QString& text, bool bold = false) {
  auto& m = band.AddMemo(name, left, top, width, 4.5, text);
  m.font.pointSize = 8;
  m.font.bold = bold;
  return m;
}

constexpr double kWidth = 76;  // the roll's printable width in mm

}  // namespace

// One instance, made at the first call, serves all callers, so its datasets and figures are those
// of the report made last.
TSharedReportsDM& SharedReportsDM() {
  static TSharedReportsDM instance;
  return instance;
}

TSharedReportsDM::TSharedReportsDM() {
  fStartDate = fEndDate = QDateTime::currentDateTime();
  fCRNameBox = QStringLiteral("1");
}

void TSharedReportsDM::SetReportPeriod(const QString& pCRNameBox, const QDateTime& pStartDate,
                                       const QDateTime& pEndDate) {
  fCRNameBox = pCRNameBox;
  fStartDate = pStartDate;
  fEndDate = pEndDate;
}

// Gives -1 for all drawers when the time flag is off or the name is blank. " 2 " gives 2, while a
// name such as "Bar" throws before any rows are read.
int TSharedReportsDM::DrawerFilter() const {
  if (!fTime_Flag || fCRNameBox.trimmed().isEmpty()) return -1;
  bool ok = false;
  const int drawer = fCRNameBox.trimmed().toInt(&ok);
  if (!ok) throw platform::Exception("The cash drawer \"" + fCRNameBox + "\" is not a number.");
  return drawer;
}

// Adds up by row index and leaves the dataset's cursor alone. A dataset without a SELPRICE field
// gives a total of zero.
QString TSharedReportsDM::GetSoldTotalText() const {
  const int field = qItems_Sold.FieldIndex("SELPRICE");
  Currency total;
  if (field >= 0)
    for (int r = 0; r < qItems_Sold.RecordCount(); ++r) total += Currency::FromVariant(qItems_Sold.Value(r, field));
  return total.Format(2);
}

// Names must match in letter case too; an unknown one gives an invalid QVariant. The values come
// from the members at the moment of the call, so the title must be built after these are set.
QVariant TSharedReportsDM::frxUserDataSet2GetValue(const QString& VarName) const {
  const QLocale locale = QLocale::system();
  if (VarName == QLatin1String("startdate")) return locale.toString(fStartDate, QLocale::ShortFormat);
  if (VarName == QLatin1String("enddate")) return locale.toString(fEndDate, QLocale::ShortFormat);
  if (VarName == QLatin1String("drawer"))
    return !fCRNameBox.trimmed().isEmpty() && fTime_Flag ? "Drawer " + fCRNameBox : QStringLiteral("ALL");
  if (VarName == QLatin1String("total")) return GetSoldTotalText();
  if (VarName == QLatin1String("Company")) {
    if (!MainForm) return QString();
    // A company name that cannot be read leaves its title line empty instead of stopping the
    // report.
    try {
      return MainForm->Get_CompInfo("Company");
    } catch (const std::exception&) {
      return QString();
    }
  }
  if (VarName == QLatin1String("InvCount")) return gInvCount;
  if (VarName == QLatin1String("Patrons")) return gPatCount;
  if (VarName == QLatin1String("AvgInv")) return QVariant::fromValue(gInvAvg.ToVariant());
  if (VarName == QLatin1String("AvgPatSpend")) return QVariant::fromValue(gPatAvg.ToVariant());
  return QVariant();
}

void TSharedReportsDM::ApplyFilter(const QString& pFilter) {
  qItems_Sold.SetFilter(pFilter);
  // An empty expression filters nothing.
  qItems_Sold.SetFiltered(!pFilter.trimmed().isEmpty());
}

platform::Report TSharedReportsDM::SlipLayout(const QString& pName, const QStringList& pTitleLines,
                                              int pBoldLine) const {
  platform::Report r;
  r.name = pName;
  r.jobTitle = pName;
  // The width of 80 less the two margins of 2 leaves the 76 of kWidth; these numbers must change
  // together.
  r.page.width = 80;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 2;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 5 * double(pTitleLines.size()) + 1);
  for (int i = 0; i < pTitleLines.size(); ++i) {
    auto& m = Memo(title, "Title" + QString::number(i), 0, 5 * i, kWidth, pTitleLines[i], i == pBoldLine);
    // The title lines are finished texts. With expressions on, square brackets in a company name
    // would be read as a field to fill in.
    m.allowExpressions = false;
    // The drawer line is recognised by its text, because its place differs between reports: last
    // for the modifiers, fourth in the others.
    if (pTitleLines[i] == frxUserDataSet2GetValue("drawer").toString()) m.hAlign = ReportHAlign::Right;
  }
  return r;
}

// The report holds a pointer to the caller's local data source, so it must be prepared here,
// before the caller returns. Without pPrint the file name is not looked at; an unattended run then
// shows no window and just leaves the result in LastReport.
void TSharedReportsDM::Output(platform::Report& pReport, bool pPrint, const QString& pFileName) {
  LastReport = pReport.Prepare();
  if (!pPrint) {
    if (!(MainForm && MainForm->gUnattendedReports)) LastReport.ShowPreview();
    return;
  }
  if (!pFileName.isEmpty()) {
    // A file asked for never goes to paper.
    LastReport.SavePdf(pFileName);
    return;
  }
  int index = -1;
  QString printer;
  // The order of the tests matters: the main form must exist before it is asked, and index has its
  // value only after that call. The range test protects the list access below.
  if (!MainForm || !MainForm->getOverloadedPrinterIndex(index, "slip_p", printer) || index < 0 ||
      index >= MainForm->ListBox1.size())
    throw platform::Exception("Use program options to setup printers");
  LastReport.Print(MainForm->ListBox1[index]);
}

// A query handed in replaces the built one as it stands; period and drawer then only fill the
// title.
void TSharedReportsDM::PrintItemsSold(const QString& pCRNameBox, const QDateTime& pStartDate,
                                      const QDateTime& pEndDate, bool pPrint, bool pTime_Flag,
                                      const QString& pFileName, const analysis::TItemsSoldQuery* pDataset,
                                      const QString& pFilter) {
  SetReportPeriod(pCRNameBox, pStartDate, pEndDate);
  fTime_Flag = pTime_Flag;
  const analysis::TItemsSoldQuery query =
      pDataset ? *pDataset : analysis::BuildItemsSoldSQL(fStartDate, fEndDate, DrawerFilter());
  // The rows go into a dataset of their own and reach qItems_Sold only after a successful read, so
  // a failed one leaves the previous rows in place.
  auto rows = std::make_shared<TClientDataSet>();
  if (!ReadOffThread([rows, query](const QSqlDatabase& db) { LoadRows(*rows, db, query); })) return;
  qItems_Sold = *rows;
  ApplyFilter(pFilter);

  platform::Report r =
      SlipLayout("Items Sold",
                 {"Items Sold", "From: " + frxUserDataSet2GetValue("startdate").toString(),
                  "To: " + frxUserDataSet2GetValue("enddate").toString(), frxUserDataSet2GetValue("drawer").toString(),
                  "Total: " + GetSoldTotalText(), frxUserDataSet2GetValue("Company").toString()},
                 0);
  auto& head = r.AddBand("Header", ReportBandType::PageHeader, 5);
  Memo(head, "HName", 0, 0, 50, "Item Name", true).allowExpressions = false;
  auto& hgp = Memo(head, "HGP", 50, 0, 26, "GP%", true);
  hgp.allowExpressions = false;
  hgp.hAlign = ReportHAlign::Right;
  platform::ReportListDataSource data;
  // A query handed in may call its name column INVDESCRIPTION instead of PRODUCTNAME.
  const QString nameField = qItems_Sold.FieldIndex("PRODUCTNAME") >= 0 ? "PRODUCTNAME" : "INVDESCRIPTION";
  for (qItems_Sold.First(); !qItems_Sold.Eof(); qItems_Sold.Next())
    data.AddRow({{"NAME", qItems_Sold.FieldText(nameField)},
                 {"QTY", Fixed(qItems_Sold.FieldValue("QUANTITYSOLD"), 2) + " Units"},
                 {"SELL", Currency::FromVariant(qItems_Sold.FieldValue("SELPRICE")).FormatCurrency()},
                 {"GP", Fixed(qItems_Sold.FieldValue("GP_P"), 2) + " %"}});
  // The height of 9 holds two text lines of 4.5: the name above, and below it three columns of 26
  // + 26 + 24 = 76, the full width.
  auto& line = r.AddBand("Items", ReportBandType::MasterData, 9);
  line.dataSource = "Items";
  Memo(line, "Name", 0, 0, kWidth, "[NAME]", true);
  Memo(line, "Qty", 0, 4.5, 26, "[QTY]");
  Memo(line, "Sell", 26, 4.5, 26, "[SELL]").hAlign = ReportHAlign::Right;
  Memo(line, "GP", 52, 4.5, 24, "[GP]").hAlign = ReportHAlign::Right;
  Memo(r.AddBand("Summary", ReportBandType::Summary, 6), "End", 0, 1, kWidth, "End").allowExpressions = false;
  r.SetDataSource("Items", &data);
  Output(r, pPrint, pFileName);
}

// Keeps its rows in qModifiers and leaves qItems_Sold alone. Its title therefore has no total
// line, as GetSoldTotalText would add up another report's rows.
void TSharedReportsDM::PrintMofifiersSold(const QString& pCRNameBox, const QDateTime& pStartDate,
                                          const QDateTime& pEndDate, bool pPrint, bool pTime_Flag,
                                          const QString& pFileName) {
  SetReportPeriod(pCRNameBox, pStartDate, pEndDate);
  fTime_Flag = pTime_Flag;
  const analysis::TItemsSoldQuery query = analysis::BuildModifiersSoldSQL(fStartDate, fEndDate, DrawerFilter());
  auto rows = std::make_shared<TClientDataSet>();
  if (!ReadOffThread([rows, query](const QSqlDatabase& db) { LoadRows(*rows, db, query); })) return;
  qModifiers = *rows;

  // The last argument is the zero-based index of the bold line; 2 is the report's name, which
  // stands after the dates here.
  platform::Report r = SlipLayout("Qty's for all items",
                                  {"From: " + frxUserDataSet2GetValue("startdate").toString(),
                                   "To: " + frxUserDataSet2GetValue("enddate").toString(), "Qty's for all items",
                                   frxUserDataSet2GetValue("Company").toString(),
                                   frxUserDataSet2GetValue("drawer").toString()},
                                  2);
  platform::ReportListDataSource data;
  for (qModifiers.First(); !qModifiers.Eof(); qModifiers.Next())
    data.AddRow({{"NAME", qModifiers.FieldText("PRODUCTNAME")},
                 {"CATEGORY", qModifiers.FieldText("CATEGORY")},
                 {"QTY", Currency::FromVariant(qModifiers.FieldValue("QUANTITYSOLD")).ToString()}});
  auto& line = r.AddBand("Items", ReportBandType::MasterData, 9);
  line.dataSource = "Items";
  Memo(line, "Name", 0, 0, kWidth, "[NAME]");
  Memo(line, "Category", 0, 4.5, 50, "[CATEGORY]");
  Memo(line, "Qty", 50, 4.5, 26, "[QTY]").hAlign = ReportHAlign::Right;
  Memo(r.AddBand("Summary", ReportBandType::Summary, 6), "End", 0, 1, kWidth, "End").allowExpressions = false;
  r.SetDataSource("Items", &data);
  Output(r, pPrint, pFileName);
}

void TSharedReportsDM::PrintCategorieSold(const QString& pCRNameBox, const QDateTime& pStartDate,
                                          const QDateTime& pEndDate, bool pPrint, bool pTime_Flag,
                                          const TClientDataSet* pDataset, const QString& pFileName,
                                          const QString& pFilter) {
  SetReportPeriod(pCRNameBox, pStartDate, pEndDate);
  fTime_Flag = pTime_Flag;
  // Rows handed in are printed without a database read. The period and drawer do not select among
  // them and only appear in the title.
  if (pDataset) {
    qItems_Sold = *pDataset;
    // The copy is the report's own: the caller's grid is not told of its changes.
    qItems_Sold.OnChange = nullptr;
    while (qItems_Sold.ControlsDisabled()) qItems_Sold.EnableControls();
    ApplyFilter(pFilter);
  } else {
    const analysis::TItemsSoldQuery query = analysis::BuildItemsSoldSQL(fStartDate, fEndDate, DrawerFilter());
    auto rows = std::make_shared<TClientDataSet>();
    if (!ReadOffThread([rows, query](const QSqlDatabase& db) { LoadRows(*rows, db, query); })) return;
    qItems_Sold = *rows;
    // pFilter is meant for the dataset handed in; rows read here are shown whole.
    ApplyFilter(QString());
  }
  platform::Report r =
      SlipLayout("Items Sold",
                 {"Items Sold", "From: " + frxUserDataSet2GetValue("startdate").toString(),
                  "To: " + frxUserDataSet2GetValue("enddate").toString(), frxUserDataSet2GetValue("drawer").toString(),
                  "Total: " + GetSoldTotalText(), frxUserDataSet2GetValue("Company").toString()},
                 0);
  auto& head = r.AddBand("Header", ReportBandType::PageHeader, 5);
  Memo(head, "HName", 0, 0, 50, "Item Name", true).allowExpressions = false;
  auto& hgp = Memo(head, "HGP", 50, 0, 26, "GP%", true);
  hgp.allowExpressions = false;
  hgp.hAlign = ReportHAlign::Right;
  platform::ReportListDataSource data;
  // The same layout serves rows by category and rows by product: where a CATEGORIE field exists,
  // it is printed as the name.
  const bool hasCategory = qItems_Sold.FieldIndex("CATEGORIE") >= 0;
  // A dataset handed in may lack some of the columns; a missing one gives an empty value instead
  // of a lookup of an unknown field.
  const auto value = [&](const char* field) {
    return qItems_Sold.FieldIndex(field) >= 0 ? qItems_Sold.FieldValue(field) : QVariant();
  };
  for (qItems_Sold.First(); !qItems_Sold.Eof(); qItems_Sold.Next())
    data.AddRow({{"NAME", hasCategory ? qItems_Sold.FieldText("CATEGORIE") : value("PRODUCTNAME").toString()},
                 {"QTY", Fixed(value("QUANTITYSOLD"), 2) + " Units"},
                 {"SELL", Currency::FromVariant(value("SELPRICE")).FormatCurrency()},
                 {"GP", Fixed(value("GP_P"), 2) + " %"}});
  auto& line = r.AddBand("Items", ReportBandType::MasterData, 9);
  line.dataSource = "Items";
  Memo(line, "Name", 0, 0, kWidth, "[NAME]", true);
  Memo(line, "Qty", 0, 4.5, 26, "[QTY]");
  Memo(line, "Sell", 26, 4.5, 26, "[SELL]").hAlign = ReportHAlign::Right;
  Memo(line, "GP", 52, 4.5, 24, "[GP]").hAlign = ReportHAlign::Right;
  r.SetDataSource("Items", &data);
  Output(r, pPrint, pFileName);
}

void TSharedReportsDM::PrintCatturnover(const QString& pCRNameBox, const QDateTime& pStartDate,
                                        const QDateTime& pEndDate, bool pPrint, bool pTime_Flag,
                                        const TClientDataSet*, const QString& pFileName, const QString& pFilter) {
  SetReportPeriod(pCRNameBox, pStartDate, pEndDate);
  fTime_Flag = pTime_Flag;
  // Cleared before the read, so that a failure does not leave an earlier report's customer figures
  // behind.
  gInvCount = gPatCount = 0;
  gInvAvg = gPatAvg = Currency();
  // The other thread works with these copies and not with the module's members.
  const QDateTime start = fStartDate, end = fEndDate;
  auto turnover = std::make_shared<analysis::RTurnover>();
  auto rows = std::make_shared<TClientDataSet>();
  // Every drawer's sales: the drawer only names the report.
  if (!ReadOffThread([turnover, rows, start, end](const QSqlDatabase& db) {
        *turnover = analysis::ReadTurnover(db, start, end);
        LoadRows(*rows, db, analysis::BuildCatTurnoverSQL(start, end, turnover->Total));
      }))
    return;
  gInvCount = turnover->InvCount;
  gPatCount = turnover->PatCount;
  gInvAvg = turnover->AvgInv;
  gPatAvg = turnover->AvgPatSpend;

  // The share of the turnover, 0 when the period's turnover is 0 (credits cancelling the sales).
  struct RShare {
    // The finished row with its share kept beside it as a Currency, so the sort compares amounts
    // without reading them back from the variant list.
    QVariantList Row;
    Currency Share;
  };
  std::vector<RShare> shares;
  const int sell = rows->FieldIndex("SELPRICE");
  for (int r = 0; r < rows->RecordCount(); ++r) {
    QVariantList row;
    for (int f = 0; f < rows->FieldNames().size(); ++f) row << rows->Value(r, f);
    const Currency price = Currency::FromVariant(rows->Value(r, sell));
    // A category with 250 of a turnover of 1000 gets 25.00. Multiplying by 100 before the division
    // keeps a rounded quotient from having its error enlarged a hundredfold.
    const Currency share = turnover->Total.IsZero() ? Currency() : (price * Currency(100) / turnover->Total).Rounded(2);
    // The share goes last in the row because its field name PEROFTURNOVER is added last to the
    // names below.
    row << share.ToVariant();
    shares.push_back({row, share});
  }
  // Equal shares keep the categories' order.
  std::stable_sort(shares.begin(), shares.end(), [](const RShare& a, const RShare& b) { return a.Share > b.Share; });
  QList<QVariantList> sorted;
  for (const RShare& s : shares) sorted << s.Row;
  // Turned off before the new rows go in, so that the filter of an earlier report does not act on
  // them; ApplyFilter then sets this report's own.
  qItems_Sold.SetFiltered(false);
  qItems_Sold.SetData(rows->FieldNames() + QStringList{"PEROFTURNOVER"}, sorted);
  ApplyFilter(pFilter);

  platform::Report r = SlipLayout(
      "Summary Report",
      {"Summary Report", "From: " + frxUserDataSet2GetValue("startdate").toString(),
       "To: " + frxUserDataSet2GetValue("enddate").toString(), frxUserDataSet2GetValue("drawer").toString(),
       "Total: " + GetSoldTotalText(), frxUserDataSet2GetValue("Company").toString()},
      0);
  // The customer block, then the column heads.
  auto& head = r.AddBand("Header", ReportBandType::PageHeader, 32);
  const QStringList lines{"Customer Summary", "Patrons: " + QString::number(gPatCount),
                          "Avg Per Head: " + Grouped(gPatAvg), "Invoice Count: " + QString::number(gInvCount),
                          "Avg Invoice: " + Grouped(gInvAvg)};
  for (int i = 0; i < lines.size(); ++i)
    Memo(head, "Customer" + QString::number(i), 0, 5 * i, kWidth, lines[i], i == 0).allowExpressions = false;
  // The five customer lines take 5 each and end at 25, so the column heads start at 26. They end
  // at 30.5, within the band's height of 32.
  Memo(head, "HCategory", 0, 26, 50, "Category", true).allowExpressions = false;
  auto& hshare = Memo(head, "HTurnover", 50, 26, 26, "%Turnover", true);
  hshare.allowExpressions = false;
  hshare.hAlign = ReportHAlign::Right;
  platform::ReportListDataSource data;
  for (qItems_Sold.First(); !qItems_Sold.Eof(); qItems_Sold.Next())
    data.AddRow({{"NAME", qItems_Sold.FieldText("CATEGORIE")},
                 {"SELL", Grouped(Currency::FromVariant(qItems_Sold.FieldValue("SELPRICE")))},
                 {"SHARE", Fixed(qItems_Sold.FieldValue("PEROFTURNOVER"), 2)}});
  auto& line = r.AddBand("Categories", ReportBandType::MasterData, 9);
  line.dataSource = "Categories";
  Memo(line, "Name", 0, 0, kWidth, "[NAME]");
  Memo(line, "Sell", 0, 4.5, 40, "[SELL]");
  // Starts at 50 and is 26 wide like the "%Turnover" head, so that the right edges line up.
  Memo(line, "Share", 50, 4.5, 26, "[SHARE]").hAlign = ReportHAlign::Right;
  r.SetDataSource("Categories", &data);
  Output(r, pPrint, pFileName);
}
