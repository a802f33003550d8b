// The Manufacture screen's prints and CSV exports: the run document and the run list of the history page,
// the formula cost report and quantity-issue sheet of all formulas or the chosen one, and the formula
// lines as CSV. Reports are previewed, printed on the invoice printer's role.
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <deque>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReprintU.h"
#include "pos/purchasing/ManufactureReports.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/purchasing/PurchasingWidgets.h"

using platform::Currency;
using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;

namespace manufacturing {

namespace {

// Looks the column up by name on each call and gives a null QVariant when the data set has no such
// field. Money and Qty turn that into an empty string and Text does the same, so a column the
// query lacks prints as a blank, not as an error.
QVariant V(const TClientDataSet& d, int row, const char* field) {
  const int i = d.FieldIndex(QLatin1String(field));
  return i < 0 ? QVariant() : d.Value(row, i);
}
// Null gives an empty string, so an absent amount stays apart from a real zero: null prints
// nothing, while 0 prints as a formatted figure. The same rule holds in Qty.
QString Money(const QVariant& v, int decimals = 2) { return v.isNull() ? QString() : Currency::FromVariant(v).Format(decimals); }
QString Qty(const QVariant& v) { return v.isNull() ? QString() : PlainNumber(v.toDouble()); }
// Memo fields such as the run's notes can arrive as raw bytes, which are read here as UTF-8; other
// types go through their own string form.
QString Text(const QVariant& v) {
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// A memo of text as it stands (a name may hold brackets).
ReportObject& Plain(ReportBand& b, const QString& name, double left, double top, double width, const QString& text,
                    ReportHAlign align = ReportHAlign::Left, bool bold = false, double size = 9) {
  ReportObject& m = b.AddMemo(name, left, top, width, 5, text);
  // With expressions left on, a product called "Bolt [M8]" would have its bracketed part evaluated
  // as a field instead of printed. Memos that must be evaluated are therefore added with AddMemo
  // directly.
  m.allowExpressions = false;
  m.hAlign = align;
  m.font.bold = bold;
  m.font.pointSize = size;
  // The memo comes back by reference so that a caller can adjust what the parameters do not cover,
  // as Heading does with the height.
  return m;
}

// One printed column. The field name serves as the key into the data source's rows and as part of
// the memo names, so it must match a key given to AddRow exactly. Left and width are in the same
// units as the bands, with 190 as the full width of these reports.
struct RColumn {
  const char* field;
  const char* caption;
  double left, width;
  bool right;
};

// A page header of column titles and a data band of the same columns over pSource.
void Columns(platform::Report& r, const QString& pSource, const std::vector<RColumn>& pColumns) {
  // This reference is still used after the next AddBand, so the code relies on bands staying where
  // they are while more are added.
  ReportBand& header = r.AddBand("ColumnTitles", ReportBandType::PageHeader, 7);
  // The band is named after its data source. The caller has to hand the rows to SetDataSource
  // under this same name, "Lines" or "Runs", or the band has nothing to read.
  ReportBand& data = r.AddBand(pSource, ReportBandType::MasterData, 5);
  data.dataSource = pSource;
  for (const RColumn& c : pColumns) {
    const ReportHAlign align = c.right ? ReportHAlign::Right : ReportHAlign::Left;
    Plain(header, QString("T%1").arg(QLatin1String(c.field)), c.left, 0, c.width, QLatin1String(c.caption), align, true);
    // For MAN_QTY this adds a memo named DMAN_QTY with the text "[MAN_QTY]", which is evaluated
    // for every row. The title above it is TMAN_QTY, so the two prefixes keep the names apart.
    ReportObject& m = data.AddMemo(QString("D%1").arg(QLatin1String(c.field)), c.left, 0, c.width, 5,
                                   QString("[%1]").arg(QLatin1String(c.field)));
    m.font.pointSize = 9;
    m.hAlign = align;
  }
}

void Heading(platform::Report& r, ReportBand& title, const QString& pLeft, const QString& pRight) {
  (void)r;
  // Plain makes a memo 5 high, too low for 14 point type, so the height is raised here. The two
  // halves, 110 and 80 wide, fill the 190 of the page.
  Plain(title, "Heading", 0, 0, 110, pLeft, ReportHAlign::Left, true, 14).height = 8;
  Plain(title, "Company", 110, 0, 80, pRight, ReportHAlign::Right, true, 11);
}

// The invoice printer's role, the system's own printer when the role has none; no question without printers.
QString PrinterOfRole() {
  // Checked before RolePrinter is called, since that call may put a question to the user which
  // makes no sense when nothing is installed.
  if (reprint::InstalledPrinterNames().isEmpty()) return QString();
  return reprint::RolePrinter(QStringLiteral("inv_p")).value_or(QString());
}

}  // namespace

// The C locale keeps the month names in English whatever the language of the system: the fifth of
// March comes out as "05 Mar" followed by the year. The time of day in both arguments is left out
// of the text.
QString ForPeriod(const QDateTime& pFrom, const QDateTime& pTo) {
  const QLocale c = QLocale::c();
  return "From " + c.toString(pFrom, QStringLiteral("dd MMM yyyy")) + " to " + c.toString(pTo, QStringLiteral("dd MMM yyyy"));
}

// Prints one run: pRow picks it from pRuns, and pLines must already hold the lines of that same
// run, since nothing here checks that they belong together. The title band carries the run's own
// figures, the data band its lines and the summary its notes.
platform::PreparedReport RunDocument(const TClientDataSet& pRuns, int pRow, const TClientDataSet& pLines,
                                     const QString& pCompany) {
  platform::Report r;
  r.name = QStringLiteral("ManufacturedItem");
  r.jobTitle = QStringLiteral("Manufactured");
  r.printerName = PrinterOfRole();
  ReportBand& title = r.AddBand("Title", ReportBandType::ReportTitle, 48);
  Heading(r, title, QStringLiteral("Manufactured"), pCompany);
  // Formatted through the C locale like the other dates, so the system's regional settings do not
  // change the document.
  const QString created = QLocale::c().toString(V(pRuns, pRow, "MAN_CREATED").toDateTime(), "dd/MM/yyyy hh:mm:ss");
  const QStringList left = {Text(V(pRuns, pRow, "PRODUCTNAME")),
                            "Formula: " + Text(V(pRuns, pRow, "MAN_FOR_NAME")),
                            "Reference: " + Text(V(pRuns, pRow, "MAN_REFERENCE")),
                            "Date: " + created,
                            "Description: " + Text(V(pRuns, pRow, "MAN_DESCRIPTION"))};
  const QStringList right = {"Produced: " + Qty(V(pRuns, pRow, "MAN_QTY")),
                             QString("Yield: ") + (V(pRuns, pRow, "MAN_YIELD").toBool() ? "Yes" : "No"),
                             "Cost: " + Money(V(pRuns, pRow, "MAN_VALUE")),
                             "GP%: " + Money(V(pRuns, pRow, "MAN_GP")),
                             "Markup%: " + Money(V(pRuns, pRow, "MAN_MARKUP")),
                             "Retail Value: " + Money(V(pRuns, pRow, "MAN_RETAIL"))};
  // Entries are 6 apart from 10 down, and the first, the product name, is bold. The right column
  // is the longer one: its sixth entry starts at 10 + 6 * 5 = 40 and ends at 45, inside the title
  // band of 48. A seventh would end at 51, so the band has to grow with the list.
  for (int i = 0; i < left.size(); ++i) Plain(title, QString("L%1").arg(i), 0, 10 + 6 * i, 120, left[i], ReportHAlign::Left, i == 0);
  for (int i = 0; i < right.size(); ++i) Plain(title, QString("R%1").arg(i), 125, 10 + 6 * i, 65, right[i]);

  // The report is given the address of this local, so it has to live until Prepare has returned.
  // The rows hold finished text, with costs at four decimals because a part may cost a fraction of
  // a cent: 0.0012 would show as 0.00 with two.
  platform::ReportListDataSource lines;
  for (int row = 0; row < pLines.RecordCount(); ++row)
    lines.AddRow({{"MBOM_QTY", Qty(V(pLines, row, "MBOM_QTY"))},
                  {"MBOM_ACTUAL", Qty(V(pLines, row, "MBOM_ACTUAL"))},
                  {"MBOM_PNAME", Text(V(pLines, row, "MBOM_PNAME"))},
                  {"MBOM_TYPE", Text(V(pLines, row, "MBOM_TYPE"))},
                  {"MBOM_COST", Money(V(pLines, row, "MBOM_COST"), 4)},
                  {"MBOMCOST", Money(V(pLines, row, "MBOMCOST"), 4)}});
  Columns(r, "Lines",
          {{"MBOM_QTY", "Formula", 0, 20, true},
           {"MBOM_ACTUAL", "Actual", 22, 20, true},
           {"MBOM_PNAME", "Item", 46, 70, false},
           {"MBOM_TYPE", "Type", 118, 24, false},
           {"MBOM_COST", "Per Unit", 144, 22, true},
           {"MBOMCOST", "Cost", 168, 22, true}});
  r.SetDataSource("Lines", &lines);
  ReportBand& summary = r.AddBand("Summary", ReportBandType::Summary, 12);
  Plain(summary, "NotesTitle", 0, 2, 20, QStringLiteral("Notes"), ReportHAlign::Left, true);
  Plain(summary, "Notes", 22, 2, 168, Text(V(pRuns, pRow, "MAN_NOTES")));
  return r.Prepare();
}

// Lists the rows of pRuns in the order they stand and adds up quantity, cost and retail on the
// way. pForPeriod is printed as given and filters nothing, so the caller has to pass the period
// the rows were read for.
platform::PreparedReport RunList(const TClientDataSet& pRuns, const QString& pCompany, const QString& pForPeriod) {
  platform::Report r;
  r.name = QStringLiteral("ManufacturedList");
  r.jobTitle = QStringLiteral("Production List");
  r.printerName = PrinterOfRole();
  ReportBand& title = r.AddBand("Title", ReportBandType::ReportTitle, 18);
  Heading(r, title, QStringLiteral("Manufactured"), pCompany);
  Plain(title, "Period", 0, 10, 190, "For Period: " + pForPeriod);

  platform::ReportListDataSource runs;
  double qty = 0;
  Currency value, retail;
  for (int row = 0; row < pRuns.RecordCount(); ++row) {
    // The totals are taken from the data set's values and not from the formatted cells, so
    // rounding for print does not add up. GP% and Markup% get no total, as percentages of separate
    // runs cannot be summed.
    qty += V(pRuns, row, "MAN_QTY").toDouble();
    value += Currency::FromVariant(V(pRuns, row, "MAN_VALUE"));
    retail += Currency::FromVariant(V(pRuns, row, "MAN_RETAIL"));
    runs.AddRow({{"MAN_QTY", Qty(V(pRuns, row, "MAN_QTY"))},
                 {"MAN_FOR_NAME", Text(V(pRuns, row, "MAN_FOR_NAME"))},
                 {"PRODUCTNAME", Text(V(pRuns, row, "PRODUCTNAME"))},
                 {"MAN_VALUE", Money(V(pRuns, row, "MAN_VALUE"))},
                 {"MAN_GP", Money(V(pRuns, row, "MAN_GP"))},
                 {"MAN_MARKUP", Money(V(pRuns, row, "MAN_MARKUP"))},
                 {"MAN_RETAIL", Money(V(pRuns, row, "MAN_RETAIL"))}});
  }
  Columns(r, "Runs",
          {{"MAN_QTY", "Qty", 0, 16, true},
           {"MAN_FOR_NAME", "Formula", 19, 44, false},
           {"PRODUCTNAME", "Product", 65, 45, false},
           {"MAN_VALUE", "Cost", 112, 20, true},
           {"MAN_GP", "GP%", 134, 16, true},
           {"MAN_MARKUP", "Markup%", 152, 17, true},
           {"MAN_RETAIL", "Retail", 170, 20, true}});
  r.SetDataSource("Runs", &runs);
  ReportBand& summary = r.AddBand("Summary", ReportBandType::Summary, 8);
  Plain(summary, "SumQty", 0, 1, 16, PlainNumber(qty), ReportHAlign::Right, true);
  // The totals are wider than their columns but share the right edge, so long sums still line up:
  // the cost column ends at 112 + 20 = 132 and this memo at 107 + 25 = 132. Retail likewise ends
  // at 190 both ways. Moving a column means moving its total too.
  Plain(summary, "SumValue", 107, 1, 25, value.Format(2), ReportHAlign::Right, true);
  Plain(summary, "SumRetail", 165, 1, 25, retail.Format(2), ReportHAlign::Right, true);
  return r.Prepare();
}

// Both formula reports come from here, with the same groups and the first three columns in common.
// Rows of one formula must stand next to each other in pRows, because a change of FBOM_FOR_ID is
// what closes a group; a formula met again further down would open a second one.
platform::PreparedReport FormulaReport(const TClientDataSet& pRows, bool pQtyIssue, const QDateTime& pPrinted) {
  platform::Report r;
  r.name = pQtyIssue ? QStringLiteral("FormulaQtyIssue") : QStringLiteral("FormulaCost");
  r.jobTitle = QStringLiteral("Manufacturing Formulas");
  r.printerName = PrinterOfRole();
  ReportBand& title = r.AddBand("Title", ReportBandType::ReportTitle, 12);
  Heading(r, title, QStringLiteral("Manufacturing Formulas"),
          QLocale::c().toString(pPrinted, QStringLiteral("dd/MM/yyyy")));

  // One group per formula: its header, its lines and its footer.
  std::deque<platform::ReportListDataSource> groups;
  // The outer loop does not step the row itself; the inner loop does, and it moves at least once
  // because the first row matches its own formula. With the ids 7, 7, 9 the first pass takes rows
  // 0 and 1, the second takes row 2, and the loop ends.
  for (int row = 0; row < pRows.RecordCount();) {
    const QVariant formula = V(pRows, row, "FBOM_FOR_ID");
    const int first = row;
    // SetDataSource keeps the address of this element while later groups are added. A deque leaves
    // existing elements in place on emplace_back; a vector could move them and leave the earlier
    // bands pointing at freed memory.
    platform::ReportListDataSource& lines = groups.emplace_back();
    for (; row < pRows.RecordCount() && V(pRows, row, "FBOM_FOR_ID") == formula; ++row)
      lines.AddRow({{"FORMULA_ITEMS", Text(V(pRows, row, "FORMULA_ITEMS"))},
                    {"UNIT", Text(V(pRows, row, "UNIT"))},
                    {"FORMULA_QTY", Money(V(pRows, row, "FORMULA_QTY"))},
                    {"PER_COST", Money(V(pRows, row, "PER_COST"))},
                    {"TOTAL_ITEM_COST", Money(V(pRows, row, "TOTAL_ITEM_COST"), 4)}});
    // Counted after the new group was added, so the numbering starts at 1. The number makes the
    // band names unique: "Group1", "Lines1" and "GroupFooter1", then "Group2" and so on.
    const QString n = QString::number(groups.size());
    ReportBand& header = r.AddBand("Group" + n, ReportBandType::Header, 8);
    ReportBand& data = r.AddBand("Lines" + n, ReportBandType::MasterData, 6);
    // The cost report has a second footer row at 8, ending at 13, and needs the height of 15. The
    // issue sheet has one row ending at 7, for which 9 is enough.
    ReportBand& footer = r.AddBand("GroupFooter" + n, ReportBandType::Footer, pQtyIssue ? 9 : 15);
    // Band and data source share one name, and the header and footer are tied to the data band by
    // theirs. These links are what keep a formula's title and totals with its own lines.
    data.dataSource = data.name;
    data.header = header.name;
    data.footer = footer.name;
    r.SetDataSource(data.name, &lines);
    // Values that belong to the whole formula, such as its name, yield and totals, are read from
    // the group's first row. They are therefore expected to be the same on each of its rows.
    Plain(header, "Name", 0, 2, 90, Text(V(pRows, first, "FOR_NAME")), ReportHAlign::Left, true, 10);
    // Adds a column to this group's data band, with the field name serving both as memo name and
    // as expression. Unlike Plain it leaves expressions on, so "[UNIT]" is replaced by the row's
    // value.
    const auto field = [&](const QString& name, double left, double width, ReportHAlign align) {
      ReportObject& m = data.AddMemo(name, left, 0, width, 5, "[" + name + "]");
      m.font.pointSize = 9;
      m.hAlign = align;
    };
    field("FORMULA_ITEMS", 0, 90, ReportHAlign::Left);
    field("UNIT", 92, 14, ReportHAlign::Left);
    field("FORMULA_QTY", 106, 20, ReportHAlign::Right);
    const QString produce = "Produce: " + Text(V(pRows, first, "PRODUCE"));
    // The issue sheet leaves out the money and gives room to write by hand instead. The cost
    // fields are still in the data source rows, but no memo shows them there.
    if (pQtyIssue) {
      Plain(header, "Issued", 130, 2, 28, QStringLiteral("Qty Issued"), ReportHAlign::Left, true);
      Plain(header, "Used", 162, 2, 28, QStringLiteral("Actual Used?"), ReportHAlign::Left, true);
      // Writing lines at 5 in a band 6 high, running from 130 to 158 and from 162 to 190, the same
      // spans as the two titles above them.
      data.AddLine("IssuedLine", 130, 5, 158, 5);
      data.AddLine("UsedLine", 162, 5, 190, 5);
      Plain(footer, "Produce", 0, 2, 120, produce, ReportHAlign::Left, true);
    } else {
      // One title stands over two columns: it covers 92 to 126, where UNIT begins and FORMULA_QTY
      // ends.
      Plain(header, "QtyUnit", 92, 2, 34, QStringLiteral("QTY Unit"), ReportHAlign::Left, true);
      Plain(header, "PerCost", 130, 2, 26, QStringLiteral("% Of Cost"), ReportHAlign::Right, true);
      Plain(header, "ItemCost", 160, 2, 30, QStringLiteral("Item Cost"), ReportHAlign::Right, true);
      field("PER_COST", 130, 26, ReportHAlign::Right);
      field("TOTAL_ITEM_COST", 160, 30, ReportHAlign::Right);
      Plain(footer, "Produce", 0, 2, 120, produce, ReportHAlign::Left, true);
      Plain(footer, "Retail", 0, 8, 60, "Retail: " + Money(V(pRows, first, "PRODUCT_RETAIL")));
      Plain(footer, "Cost", 62, 8, 60, "Cost: " + Money(V(pRows, first, "PRODUCT_COST")));
      Plain(footer, "Total", 120, 2, 70, "Cost To Produce: " + Money(V(pRows, first, "FORMULA_COST_TOTAL")),
            ReportHAlign::Right, true);
    }
  }
  return r.Prepare();
}

}  // namespace manufacturing

// ---- the screen's commands ----

namespace mf = manufacturing;

namespace {

// Empty when there is no main form, which leaves the company corner of the report blank.
QString Company() { return MainForm ? MainForm->Get_CompInfo(QStringLiteral("Company")) : QString(); }

// Goes into the export title, so the C locale keeps the month in English there as well.
QString Today() { return QLocale::c().toString(platform::Clock::Now().date(), QStringLiteral("ddMMMyyyy")); }

// The grid's rows as CSV, every row when none is chosen, saved where the user says.
void ExportGrid(TDBGrid* pGrid, const QString& pTitle, const QString& pFileName) {
  if (!MainForm) return;
  // A choice among rows read before is no choice among these.
  if (!pGrid->DataSet() || pGrid->DataSet()->IsEmpty()) pGrid->ClearSelection();
  if (pGrid->SelectedRows.isEmpty()) MainForm->SelectAllRows(pGrid);
  // Emptied before the new rows are gathered, so that nothing from an earlier export ends up in
  // this one. The file is saved only when ExportToCSV reports success.
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(pGrid, pTitle + Today(), false, QString())) MainForm->SaveCSV_FILE(pFileName);
}

}  // namespace

// Needs the menus, Exit1, Delete1 and the formula grid to exist already, since it inserts next to
// them and connects to them.
void TfrmManufacture::BuildReportMenus() {
  ExportFormulas1 = new QAction("Export Formulas", this);
  PrintAllCost1 = new QAction("Print All Cost", this);
  PrintAllQtyIssue1 = new QAction("Print All Qty Issue Report", this);
  // Both inserts go in front of Exit1, so the separator lands between the new commands and Exit.
  File1->insertActions(Exit1, {ExportFormulas1, PrintAllCost1, PrintAllQtyIssue1});
  File1->insertSeparator(Exit1);
  CorrectRounding1 = new QAction("Correct Rounding", this);
  // After the name commands, before the separator above "Delete".
  const QList<QAction*> edit = Edit1->actions();
  // With two name commands, a separator and Delete1 in the menu, del is 3 and the new command goes
  // in front of entry 2, the separator.
  const qsizetype del = edit.indexOf(Delete1);
  // When Delete1 comes first there is nothing before it to aim at, so the command goes directly in
  // front of it. Qt appends the command if Delete1 is not in the menu at all.
  Edit1->insertAction(del > 0 ? edit[del - 1] : Delete1, CorrectRounding1);
  Options1 = MainMenu->addMenu("Options");
  PrintFormulaCost1 = Options1->addAction("Print Formula Cost Report");
  PrintFormulaQtyIssue1 = Options1->addAction("Print Formula Qty Issue Report");
  pmFormulaGrid = new QMenu(this);
  ExportToCSV1 = pmFormulaGrid->addAction("Export To CSV");
  // Under this policy Qt emits customContextMenuRequested in place of its own menu handling;
  // without it the connection below would not be called. The point arrives in the viewport's
  // coordinates, hence the mapping through the viewport.
  gridFormula->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(gridFormula, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { pmFormulaGrid->popup(gridFormula->viewport()->mapToGlobal(at)); });

  // A grid that stays hidden. It exists because ExportGrid works on a grid, and the export of all
  // formulas has none on screen to take its rows from.
  gridFormulaReport = purchasing::Grid(this, "gridFormulaReport", &qFormulaReport);
  gridFormulaReport->hide();

  connect(ExportFormulas1, &QAction::triggered, this, [this] { ExportFormulasClick(); });
  // The first flag chooses all formulas over the chosen one, the second the issue sheet over the
  // cost report.
  connect(PrintAllCost1, &QAction::triggered, this, [this] { PrintFormulaReport(true, false); });
  connect(PrintAllQtyIssue1, &QAction::triggered, this, [this] { PrintFormulaReport(true, true); });
  connect(PrintFormulaCost1, &QAction::triggered, this, [this] { PrintFormulaReport(false, false); });
  connect(PrintFormulaQtyIssue1, &QAction::triggered, this, [this] { PrintFormulaReport(false, true); });
  connect(CorrectRounding1, &QAction::triggered, this, [this] { CorrectRounding1Click(); });
  connect(ExportToCSV1, &QAction::triggered, this, [this] { ExportToCSV1Click(); });
}

void TfrmManufacture::PrintItemProducedClick() {
  const int row = HistoryRow();
  if (row < 0) {
    platform::ShowMessage("There is no data to print");
    return;
  }
  // The lines have to be loaded for this row before the report is built, because RunDocument
  // prints whatever qHistoryLines holds.
  LoadHistoryLines(qHistory.Value(row, qHistory.FieldIndex("MAN_ID")).toInt());
  try {
    mf::RunDocument(qHistory, row, qHistoryLines, Company()).ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

void TfrmManufacture::ProductionListClick() {
  if (qHistory.IsEmpty()) {
    platform::ShowMessage("There is no data to print");
    return;
  }
  try {
    // Prints the rows the history page currently shows, labelled with the page's own two dates.
    mf::RunList(qHistory, Company(), mf::ForPeriod(sDate, eDate)).ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

void TfrmManufacture::PrintFormulaReport(bool pAll, bool pQtyIssue) {
  const int formula = pAll ? -1 : FormulaID();
  // Has to come before the read: -1 tells LoadFormulaReport to take all formulas, so going on with
  // no formula chosen would print the lot.
  if (!pAll && formula < 0) return;
  // A local data set, so printing does not disturb qFormulaReport, which belongs to the export.
  TClientDataSet rows;
  if (!Read([&](const QSqlDatabase& db) { mf::LoadFormulaReport(db, formula, rows); })) return;
  try {
    mf::FormulaReport(rows, pQtyIssue, platform::Clock::Now()).ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
}

void TfrmManufacture::ExportFormulasClick() {
  if (!Read([&](const QSqlDatabase& db) { mf::LoadFormulaReport(db, -1, qFormulaReport); })) return;
  // The columns are built from the field names on each export, so those of the previous one are
  // dropped first or they would double up.
  gridFormulaReport->Columns.clear();
  // Each figure with the decimals the query casts it to.
  static const QHash<QString, int> decimals{{"PRODUCT_RETAIL", 4},  {"PRODUCT_COST", 4},    {"FORMULA_ITEM_COST", 4},
                                            {"INSTOCK", 2},         {"FORMULA_QTY", 2},     {"TOTAL_ITEM_COST", 4},
                                            {"FORMULA_COST_TOTAL", 2}, {"PER_COST", 2}};
  // Fields missing from the table get -1 decimals. The name is put in upper case for the lookup
  // because the keys are, so the letter case the query returns does not matter.
  for (const QString& field : qFormulaReport.FieldNames())
    gridFormulaReport->Columns << TColumn{field, field, 80, TAlignment::taLeftJustify, decimals.value(field.toUpper(), -1)};
  gridFormulaReport->RefreshGrid();
  // ExportGrid left its rows selected last time. Clearing the selection makes it choose all the
  // rows just read.
  gridFormulaReport->ClearSelection();
  ExportGrid(gridFormulaReport, QStringLiteral("Formulas"), QStringLiteral("Formulas.CSV"));
  // The rows serve this export alone, so they are released again and the hidden grid is refreshed
  // to match the emptied data set.
  qFormulaReport.SetData({}, {});
  gridFormulaReport->RefreshGrid();
}

void TfrmManufacture::ExportToCSV1Click() {
  // Takes the visible formula grid, so rows the user has marked there limit the export.
  ExportGrid(gridFormula, QStringLiteral("Manufacture Formula"), QStringLiteral("ManufactureFormula.CSV"));
}
