// The Stock Adjustments screen's output: the stock-sheet report and its variables, the Summary tab, the
// report and print commands that hand over to other screens, the CSV export, the e-mail of a sheet, the
// saved column layouts and the count and cascading columns.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <functional>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/BookoutformU.h"
#include "pos/stockcounts/StockReportGrid.h"
#include "pos/stockcounts/StockReportParts.h"
#include "pos/stockcounts/StockSheetReport.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/StockOU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

using namespace stockcounts;

namespace {

// Turns the sheet on screen into output: a printed or PDF report, a CSV file, an e-mail, a count
// sheet or a transfer note, and also keeps the Summary tab and the saved column layouts.
// BuildReportControls wires buttons and menus to the handlers. Printing and exporting read the
// rows held in FDQuery1, so a sheet has to be loaded there first, and PrintSheet saves pending
// changes before it reads them. Layouts and exports share one path: the columns are copied in the
// order the user sees them into a TGridCopy, which the main form then writes or fills. CountOnly
// closes the commands that would reveal stock or cost figures.
constexpr int kSendReportsRight = 70;  // "View Variance Reports"
constexpr int kMoveStockRight = 33;
// 1500 rows still pass and 1501 are refused. The message in PrintStockSheets1Click spells the
// figure out, so the two have to change together.
constexpr int kCountSheetRows = 1500;
// Drives both the rename menu and the show/hide command. COUNT_1 has an extra role there: its
// visibility is the one saved for the whole group.
const QStringList kCountFields = {"COUNT_1", "COUNT_2", "COUNT_3", "COUNT_4", "COUNT_5"};
const QStringList kCascadeFields = {"QTY_CASE", "QTY_PACK", "QTY_SINGLE", "PACK_NOTE", "CASE_NOTE"};
const char* const kCountOnlyRefused = "Function not allowed in count only mode";

// Throws when there is no connection object, so callers show a message or fall back instead of
// using a null pointer. The transaction is started before the connection is handed out.
QSqlDatabase Store() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The C locale keeps the month names English whatever the machine's language.
QString Today() { return QLocale::c().toString(platform::Clock::Date(), QStringLiteral("dd MMM yyyy")); }

// Prefers the folder set on the main form and falls back to the program's own. The result ends in
// a slash, which the ini paths below rely on when they append "files/".
QString ProgramFolder() {
  QString folder = MainForm && !MainForm->theApplocation.isEmpty() ? MainForm->theApplocation : platform::ProgramFolder();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

// A list's columns (pColumns in the model's order) in the order the user sees them, with their widths; the
// model's column index of each in pLogical.
QList<TGridCopy::RColumn> ViewColumns(const QTableView& pGrid, const QList<TGridCopy::RColumn>& pColumns,
                                      QList<int>* pLogical = nullptr) {
  QList<TGridCopy::RColumn> columns;
  const QHeaderView* header = pGrid.horizontalHeader();
  // The header matches pColumns only when both have the same number of columns, for instance not
  // before a model is set. Otherwise the model's order and widths are used.
  const bool shown = header->count() == pColumns.size();
  for (int visual = 0; visual < pColumns.size(); ++visual) {
    // With model columns A, B, C and C dragged to the front, logicalIndex(0) is 2, so the result
    // is C, A, B and pLogical is 2, 0, 1.
    const int at = shown ? header->logicalIndex(visual) : visual;
    if (at < 0 || at >= pColumns.size()) continue;
    TGridCopy::RColumn c = pColumns[at];
    // Qt reports width 0 for a hidden column. Such a column stays in the result and keeps the
    // width from pColumns, so that saving a layout does not store a zero.
    if (shown && pGrid.columnWidth(at) > 0) c.Width = pGrid.columnWidth(at);
    columns << c;
    if (pLogical) *pLogical << at;
  }
  return columns;
}

// A layout read back from its file onto a list: each known field's width, and its place in the order the
// file gives. pColumnOf answers a field's model column (-1 when the list has none).
void PutLayout(QTableView& pGrid, const TDBGrid& pLayout, const std::function<int(const QString&)>& pColumnOf) {
  QHeaderView* header = pGrid.horizontalHeader();
  // Columns are placed from left to right, each into the slot of its position in the file. With C,
  // A, B on screen and A, B, C in the file, A moves to 0 giving A, C, B, then B moves to 1 giving
  // A, B, C, and C is already in place.
  for (int i = 0; i < pLayout.Columns.size(); ++i) {
    const TColumn& c = pLayout.Columns[i];
    const int at = c.FieldName.isEmpty() ? -1 : pColumnOf(c.FieldName);
    if (at < 0 || at >= header->count()) continue;
    pGrid.setColumnWidth(at, c.Width);
    // moveSection works on visual positions while the width above is set by model column, hence
    // the conversion. The cap keeps a file with more columns than the list from naming a slot past
    // the end.
    header->moveSection(header->visualIndex(at), std::min(i, header->count() - 1));
  }
}

// The line grid's columns in the order the user sees them, with its rows as it shows them when asked.
TGridCopy LineGrid(const QTableView& pGrid, const TSheetLineList& pList, bool pRows) {
  QList<TGridCopy::RColumn> all;
  // The cast only gives access to Columns(); nothing in the list is changed here.
  auto& list = const_cast<TSheetLineList&>(pList);
  for (const RLineColumn& c : list.Columns()) all << TGridCopy::RColumn{c.Field, c.Caption, c.Width};
  QList<int> logical;
  const QList<TGridCopy::RColumn> columns = ViewColumns(pGrid, all, &logical);
  QList<QVariantList> rows;
  if (pRows)
    for (int r = 0; r < pList.Count(); ++r) {
      QVariantList values;
      // Walks the same model indexes that ViewColumns gave for the headings, so cell n belongs to
      // heading n even after columns were dragged. The value is the displayed text, not the raw
      // number.
      for (int at : logical) values << pList.index(r, at).data().toString();
      rows << values;
    }
  return TGridCopy(columns, rows);
}

// The Branch Transfers list's columns as the user sees them (no rows: only its layout is kept).
TGridCopy BranchLayout(const QTableView& pGrid) {
  QList<TGridCopy::RColumn> all;
  for (const RBranchColumn& c : BranchColumns())
    all << TGridCopy::RColumn{QString::fromLatin1(c.Field), QString::fromLatin1(c.Caption), c.Width};
  return TGridCopy(ViewColumns(pGrid, all), {});
}

// The match is case-sensitive. The -1 for an unknown field makes PutLayout skip that entry.
int BranchColumnOf(const QString& pField) {
  for (int i = 0; i < BranchColumns().size(); ++i)
    if (pField == QLatin1String(BranchColumns()[i].Field)) return i;
  return -1;
}

}  // namespace

// Needs the page control's third page, the main menu, the count-sheet and transfer buttons and the
// e-mail box to exist already, as it adds to them or connects them.
void TfrmStockTake::BuildReportControls() {
  // The Summary tab.
  qSummaryReport = new TClientDataSet;
  DBGrid3 = new TDBGrid(PageControl1->widget(2));
  DBGrid3->setObjectName("DBGrid3");
  DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const struct {
    const char* field;
    const char* caption;
    int width;
    int decimals;
  } columns[] = {{"DATE_STOCKTAKE", "Date", 160, -1},    {"STOCKTAKE", "Report Name", 300, -1},
                 {"HOLDING", "Closing Cost", 150, 2},   {"COSTVARIANCE", "Cost Variance", 150, 2},
                 {"PROCESS_STATUS", "Status", 100, -1}, {"STOCKTAKE_TYPE", "Type", 100, -1}};
  for (const auto& c : columns) {
    TColumn column;
    column.FieldName = c.field;
    column.Caption = c.caption;
    column.Width = c.width;
    column.Decimals = c.decimals;
    // Decimals of -1 mark a text or date column, which keeps its default alignment; the two money
    // columns have 2 and are set to the right so their figures line up.
    if (c.decimals >= 0) column.Alignment = TAlignment::taRightJustify;
    DBGrid3->Columns << column;
  }
  DBGrid3->SetDataSet(qSummaryReport);
  AdvGlowButton7 = new QPushButton("Date Search", PageControl1->widget(2));
  AdvGlowButton22 = new QPushButton("Report Detail", PageControl1->widget(2));
  AdvGlowButton23 = new QPushButton("Print Stocktake", PageControl1->widget(2));
  auto* summary = new QVBoxLayout(PageControl1->widget(2));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {AdvGlowButton7, AdvGlowButton22, AdvGlowButton23}) buttons->addWidget(b);
  buttons->addStretch(1);
  summary->addLayout(buttons);
  summary->addWidget(DBGrid3, 1);
  connect(AdvGlowButton7, &QPushButton::clicked, this, [this] { AdvGlowButton7Click(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(AdvGlowButton23, &QPushButton::clicked, this, [this] { AdvGlowButton23Click(); });
  connect(btnCountSheet, &QPushButton::clicked, this, [this] { PrintStockSheets1Click(); });
  connect(btnPrintTransfer, &QPushButton::clicked, this, [this] { Print1Click(); });
  // clicked fires for the user's own click but not for setChecked, so ticking the box from code
  // does not store the choice again.
  connect(cbEmail, &QCheckBox::clicked, this, [this] { cbEmailClick(); });

  // The menus.
  QMenu* file = MainMenu->actions().isEmpty() ? MainMenu->addMenu("File") : MainMenu->actions().constFirst()->menu();
  // The last entry of the File menu is taken as the exit command, and the new entries go in front
  // of it. With an empty menu this is null, and Qt then appends them at the end.
  QAction* exit = file->actions().isEmpty() ? nullptr : file->actions().constLast();
  const auto add = [this](QMenu* menu, QAction* before, const QString& caption, std::function<void()> work) {
    auto* a = new QAction(caption, menu);
    menu->insertAction(before, a);
    connect(a, &QAction::triggered, this, [work = std::move(work)] { work(); });
    return a;
  };
  add(file, exit, "Export", [this] { Export1Click(); });
  add(file, exit, "Email Stock Take", [this] { EmailSheet(true); });
  auto* layouts = new QMenu("Save Columns", file);
  file->insertMenu(exit, layouts);
  QMenu* stockList = layouts->addMenu("Stock List");
  add(stockList, nullptr, "Save", [this] { Save1Click(); });
  add(stockList, nullptr, "Reset", [this] { Reset1Click(); });
  add(stockList, nullptr, "Load", [this] { Load1Click(); });
  QMenu* transfer = layouts->addMenu("Branch Transfer");
  add(transfer, nullptr, "Save", [this] { Save2Click(); });
  add(transfer, nullptr, "Reset", [this] { Reset2Click(); });
  add(transfer, nullptr, "Load", [this] { Load2Click(); });

  QMenu* view = MainMenu->addMenu("View");
  add(view, nullptr, "Show Multiple Count Columns", [this] { AddCountColumns1Click(); });
  QMenu* rename = view->addMenu("Rename Count Columns");
  for (const QString& field : kCountFields) {
    // Turns COUNT_1 into "Count_1" for the menu, while the field itself goes to the handler
    // unchanged.
    QString caption = field.toLower();
    caption[0] = caption[0].toUpper();
    add(rename, nullptr, caption, [this, field] { RenameCountColumn(field); });
  }
  add(view, nullptr, "Show Cascading Columns", [this] { cbCascadingClick(); });

  QMenu* reports = MainMenu->addMenu("Reports");
  add(reports, nullptr, "Print Stocktake", [this] { PrintStockTake1Click(); });
  add(reports, nullptr, "Report Detail", [this] { History1Click(); });
  add(reports, nullptr, "Count Sheet Print", [this] { PrintStockSheets1Click(); });
  QMenu* branch = reports->addMenu("Branch Transfers");
  add(branch, nullptr, "Print", [this] { Print1Click(); });
}

// ---- the report ----

QVariant TfrmStockTake::frxUserDataSet1GetValue(const QString& VarName) {
  // The report asks for its variables one at a time through the callback in PrintSheet, so this
  // input is built afresh for each name. With no current sheet, the status and the two times keep
  // their defaults.
  RSheetReportInput input;
  input.SheetName = cbStockNameBox->currentText();
  if (const RSheetHeader* sheet = CurrentSheet()) {
    input.Status = sheet->PROCESS_STATUS;
    input.Processed = sheet->PROCESS_TIMESTAMP;
    input.Created = sheet->DATE_STOCKTAKE;
  }
  // The user's name is looked up only when the report asks for it, as the other variables do not
  // need it.
  if (VarName.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0) {
    // Uses the row under the cursor, or the first row when no cell is current. An empty list gives
    // user -1.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    const int user = row < FDQuery1->Count() ? FDQuery1->Value(row, "USERID").toInt() : -1;
    try {
      input.User = MainForm ? MainForm->DoneBy(user, false) : QStringLiteral("N\\A");
    } catch (const std::exception&) {
      // A failed lookup costs the report one name and does not stop it.
      input.User = QStringLiteral("N\\A");
    }
  }
  input.BranchTransfer = stockcounts::IsBranchTransfer(cb_Stock_Take->currentIndex());
  input.From = FromLocation();
  input.To = ToLocation();
  return SheetReportVariable(input, VarName);
}

// Prints the rows on screen. Without a file name it opens the preview and returns an empty string;
// with one it writes a PDF, shows no preview and returns the path for EmailSheet to attach. An
// empty list gives a message and an empty string.
QString TfrmStockTake::PrintSheet(const QString& pFileName) {
  if (FDQuery1->Count() == 0) {
    platform::ShowMessage("There is no info to print");
    return {};
  }
  // Saved before the header and the lines are read, so the report and the store agree.
  if (fSaveFlag) SaveSheet();
  TStockSheetReport report;
  report.Printed = platform::Clock::Now();
  report.PrinterName = RolePrinter("slip_p");
  if (const RSheetHeader* sheet = CurrentSheet()) report.Description = sheet->DESCRIPTION;
  QList<RSheetReportLine> lines;
  for (int r = 0; r < FDQuery1->Count(); ++r)
    lines << RSheetReportLine{FDQuery1->Value(r, "INVDESCRIPTION").toString(), FDQuery1->Value(r, "USER_NOTE").toString(),
                              FDQuery1->Value(r, "QUANTITY"), FDQuery1->Value(r, "NEWQUANTITY"),
                              FDQuery1->Value(r, "COSTPRICE")};
  const platform::PreparedReport prepared =
      report.Prepare(lines, [this](const QString& name) { return frxUserDataSet1GetValue(name); });
  if (!pFileName.isEmpty()) {
    prepared.SavePdf(pFileName);
    return pFileName;
  }
  prepared.ShowPreview();
  return {};
}

// Catches its own errors, because the posting that calls it has already succeeded and its
// remaining steps must still run. Sheet -1 means there is nothing to print.
void TfrmStockTake::PrintPostedSheet(int pSTID) {
  if (pSTID == -1) return;
  try {
    // The sheet as it stands now, under its new status.
    QSqlQuery q = ExecSql(Store(), "select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {pSTID});
    // Posting has changed the status, and the sheet list is filtered by status, so the old filter
    // could leave the sheet out. The last filter is used only when the row is not found.
    const QString status = q.next() ? q.value(0).toString() : lLastFilter;
    // Releases the statement before the next reads use the same connection.
    q.finish();
    RefreshStockTakes(pSTID, status);
    LoadSheetLines();
    PrintSheet();
    // Not interactive: the e-mail goes out, or is skipped, without questions or refusal messages.
    if (cbEmail->isChecked()) EmailSheet(false);
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet could not be printed.\n" + Reason(e));
  }
}

void TfrmStockTake::PrintStockTake1Click() {
  try {
    // Pending changes are saved first, since the reload on the next line would replace them with
    // what the store holds.
    if (fSaveFlag) SaveSheet();
    LoadSheetLines();
    if (CountOnly) {
      platform::ShowMessage(kCountOnlyRefused);
      return;
    }
    PrintSheet();
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet could not be printed.\n" + Reason(e));
  }
}

// ---- the Summary tab ----

namespace {

// The end bound is midnight after the last day, so sheets made late on that day fall before it.
// For the 3rd to the 5th, the bounds are the 3rd at 00:00 and the 6th at 00:00.
void ReadSummary(TClientDataSet& pSummary, const QDate& pStart, const QDate& pEnd) {
  QSqlQuery q =
      ExecSql(Store(), SheetSummarySql(), {QDateTime(pStart, QTime(0, 0)), QDateTime(pEnd.addDays(1), QTime(0, 0))});
  pSummary.LoadFrom(q);
}

}  // namespace

void TfrmStockTake::LoadSummary(const QDate& pStart, const QDate& pEnd) {
  // Read again after the screen's own work, which has said already when the store could not be reached.
  try {
    ReadSummary(*qSummaryReport, pStart, pEnd);
  } catch (const std::exception&) {
    // Emptied on failure so that figures of an earlier period are not taken for the current one.
    qSummaryReport->SetData({}, {});
  }
  DBGrid3->RefreshGrid();
}

// Cancelling leaves the summary as it was. Unlike LoadSummary, a failed read is reported here,
// because the user asked for it.
void TfrmStockTake::AdvGlowButton7Click() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  try {
    ReadSummary(*qSummaryReport, picker.StartDate.date(), picker.EndDate.date());
  } catch (const std::exception& e) {
    qSummaryReport->SetData({}, {});
    platform::ShowMessage("The summary could not be read.\n" + Reason(e));
  }
  DBGrid3->RefreshGrid();
}

void TfrmStockTake::AdvGlowButton23Click() {
  if (CountOnly) {
    platform::ShowMessage(kCountOnlyRefused);
    return;
  }
  if (qSummaryReport->IsEmpty()) return;
  try {
    // PrintSheet takes its lines from the screen, so the summary's sheet has to be chosen there
    // first. The list is refreshed under that sheet's own status, which may differ from the filter
    // in use.
    RefreshStockTakes(qSummaryReport->FieldValue("STOCKTAKEID").toInt(), qSummaryReport->FieldText("PROCESS_STATUS"));
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return;
  }
  dblkcbbStockNameBoxClick();
  PrintSheet();
}

void TfrmStockTake::AdvGlowButton22Click() {
  if (!MainForm || !MainForm->CheckAccess(kSendReportsRight, MainForm->The_UserID, true)) return;
  TStockTakeViewF history(this);
  if (!qSummaryReport->IsEmpty()) {
    try {
      // If the status cannot be applied, the message is shown and the history still opens with the
      // sheet number set below.
      history.SetStockTakeQuery(qSummaryReport->FieldText("PROCESS_STATUS"));
    } catch (const std::exception& e) {
      platform::ShowMessage(Reason(e));
    }
    history.lShow_STID = qSummaryReport->FieldValue("STOCKTAKEID").toInt();
  }
  history.ShowModal();
}

void TfrmStockTake::History1Click() {
  if (!MainForm || !MainForm->CheckAccess(kSendReportsRight, MainForm->The_UserID, true)) return;
  TStockTakeViewF history(this);
  // Opens the same window as Report Detail, but by a date range and not for the sheet selected in
  // the summary.
  history.ShowVarianceDateRange = true;
  history.ShowModal();
}

// ---- the count sheet and the transfer note ----

void TfrmStockTake::PrintStockSheets1Click() {
  if (MainForm && !MainForm->GetBool_RegInfo("Stocktake", "Showcost", true)) {
    platform::ShowMessage("Enable Stocktake show cost price in program options to view stock take reports");
    return;
  }
  if (FDQuery1->Count() > kCountSheetRows) {
    platform::ShowMessage("List of items can not be longer than 1500");
    return;
  }
  TStockOForm options(this);
  // In count-only mode the option to show quantities is withheld and the window is told to close
  // by itself.
  options.AllowShowQTY = !CountOnly;
  for (int r = 0; r < FDQuery1->Count(); ++r) options.fDbGrid << FDQuery1->Value(r, "PRODUCTNAME").toString();
  options.Prod_Load_flag = true;
  options.doAutoClose = CountOnly;
  options.cbCascadeColumns->setChecked(cbShowCascading->isChecked());
  // Any order other than by product name is offered as category order.
  options.OrderGroup->setCurrentIndex(fOrderBy == QLatin1String(stockcounts::kOrderProductName)
                                          ? stockcounts::kSortProduct
                                          : stockcounts::kSortCategory);
  options.ShowModal();
}

void TfrmStockTake::Print1Click() {
  if (CountOnly) {
    platform::ShowMessage(kCountOnlyRefused);
    return;
  }
  if (!MainForm || !MainForm->CheckAccess(kMoveStockRight, MainForm->The_UserID, true)) return;
  if (dblkcbbStockNameBox == -1) {
    platform::ShowMessage("Please select a " + cb_Stock_Take->currentText() + " to print.");
    return;
  }
  // These starting values mean "none found". A sheet without a booking leaves move at -1 and the
  // command ends quietly; a booking whose client is not matched reads as null, which converts to 0
  // and skips SetClient.
  int move = -1, client = 0;
  try {
    QSqlQuery q = ExecSql(Store(),
                          "select first 1 b.BOOKOUTID, (select first 1 c.CLIENTID from CLIENTDETAILS c where c.GUID = "
                          "b.CLIENT_GUID) from BOOKOUT b where b.STOCKTAKEID = ? order by b.BOOKOUTID",
                          {dblkcbbStockNameBox});
    if (q.next()) {
      move = q.value(0).toInt();
      client = q.value(1).toInt();
    }
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
    return;
  }
  if (move <= 0) return;
  // One note is kept at a time: the previous one goes before the next is made, and deleting a null
  // pointer does nothing.
  delete fTransferNote;
  fTransferNote = new TBookoutform(this);
  try {
    fTransferNote->OpenMove(move);
    if (client > 0) fTransferNote->SetClient(client);
    fTransferNote->Print1Click();
  } catch (const std::exception&) {
    delete fTransferNote;
    // Cleared because the next print deletes whatever this pointer holds; a stale value would be
    // deleted twice.
    fTransferNote = nullptr;
  }
}

// ---- export and e-mail ----

void TfrmStockTake::Export1Click() {
  // The grid's hidden columns hold stock, cost and retail figures.
  if (CountOnly) {
    platform::ShowMessage(kCountOnlyRefused);
    return;
  }
  if (FDQuery1->Count() == 0 || !MainForm) return;
  TGridCopy copy = LineGrid(*DBGrid1, *FDQuery1, true);
  copy.SelectAll();
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(&copy.Grid, cbStockNameBox->currentText(), false, QString()))
    MainForm->SaveCSV_FILE("StockTake.CSV");
}

// Exports the sheet to CSV, prints it to PDF and sends both. pInteractive is true from the menu,
// where refusals are explained and the user confirms and may set an address; after a posting it is
// false, and the same refusals end the call silently.
void TfrmStockTake::EmailSheet(bool pInteractive) {
  if (!MainForm) return;
  if (CountOnly) {
    if (pInteractive) platform::ShowMessage(kCountOnlyRefused);
    return;
  }
  if (FDQuery1->Count() == 0) {
    if (pInteractive) platform::ShowMessage("There is no info to send");
    return;
  }
  if (!MainForm->CheckAccess(kSendReportsRight, MainForm->The_UserID, pInteractive)) return;
  const QString company = MainForm->Get_CompInfo("Company");
  const QString header = "Site:," + company + ";Period,Stocktake Report;Report Date," + Today();
  const QString csv = MainForm->TempFolder() + "StockTakeReport.CSV";
  TGridCopy copy = LineGrid(*DBGrid1, *FDQuery1, true);
  copy.SelectAll();
  MainForm->ClearCSVBOX();
  if (!MainForm->ExportToCSV(&copy.Grid, "Stocktake Summary " + Today(), false, header)) {
    if (pInteractive) platform::ShowMessage("Data could not be exported");
    return;
  }
  // Written before the question is asked, so a user who declines the e-mail still gets the file,
  // and its folder is opened.
  platform::WriteCsvFile(csv, MainForm->ListBox2);
  QString email;
  if (pInteractive) {
    if (platform::MessageDlg("Would you like to email the stocktake report summary?", platform::MsgType::Confirmation,
                             platform::mbYesNo) != platform::mrYes) {
      if (QFile::exists(csv)) {
        MainForm->ShellOpen(QFileInfo(csv).absolutePath());
        platform::ShowMessage("Export file: " + csv);
      }
      return;
    }
    if (platform::MessageDlg("Would you like to set an email address before sending?", platform::MsgType::Confirmation,
                             platform::mbYesNo) == platform::mrYes) {
      // The user's stored address is the starting text. Cancelling the input stops the whole
      // sending, not just the change of address.
      email = MainForm->UserEmail(MainForm->The_UserID);
      if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", email)) return;
      // A blank entry passes without a check and is sent on as an empty address; only typed text
      // has to be valid.
      if (!email.trimmed().isEmpty() && IsInvalidEmail(email)) {
        platform::ShowMessage("Email is not valid");
        return;
      }
    }
  }
  // The time down to the second keeps the names of successive sheets apart: one sent at 14:30:07
  // ends in "_143007.pdf".
  const QString pdf = PrintSheet(MainForm->TempFolder() + "StockTake_" +
                                 QLocale::c().toString(platform::Clock::Now(), QStringLiteral("ddMMMyyyy_HHmmss")) + ".pdf");
  MainForm->SendServerNotifyMessage("pos_stocktake", company + " Stocktake Report",
                                    "See Stocktake Summary Attached : " + Today(), csv, pdf, QString(), QString(),
                                    email.trimmed(), false, false, true);
}

void TfrmStockTake::cbEmailClick() {
  if (MainForm) MainForm->SendStockTake(cbEmail->isChecked());
}

// ---- column layouts ----

QString TfrmStockTake::StockTakeIni() const { return ProgramFolder() + "files/StockTake.ini"; }

// The branch list has its own file, so saving or resetting one layout leaves the other alone.
QString TfrmStockTake::StockTransferIni() const { return ProgramFolder() + "files/StockTransfer.ini"; }

void TfrmStockTake::Save1Click() {
  if (!MainForm) return;
  // No rows are copied, as only the order, captions and widths are stored.
  TGridCopy copy = LineGrid(*DBGrid1, *FDQuery1, false);
  MainForm->saveColums(StockTakeIni(), &copy.Grid);
}

// Removes the saved layout; the columns on screen are not touched here.
void TfrmStockTake::Reset1Click() {
  if (MainForm) MainForm->Del_Columns(StockTakeIni());
}

void TfrmStockTake::Load1Click() {
  if (!MainForm || !QFileInfo::exists(StockTakeIni())) return;
  // The copy starts with the columns as they are now and ReadColums then fills it from the file.
  // Captions and widths go to the list first, and PutLayout then sets the widths and order in the
  // view.
  TGridCopy copy = LineGrid(*DBGrid1, *FDQuery1, false);
  MainForm->ReadColums(StockTakeIni(), &copy.Grid);
  for (const TColumn& c : copy.Grid.Columns)
    if (!c.FieldName.isEmpty() && FDQuery1->ColumnOf(c.FieldName) >= 0) FDQuery1->SetColumn(c.FieldName, c.Caption, c.Width);
  PutLayout(*DBGrid1, copy.Grid, [this](const QString& f) { return FDQuery1->ColumnOf(f); });
}

void TfrmStockTake::Save2Click() {
  if (!MainForm || !DBGrid2) return;
  TGridCopy copy = BranchLayout(*DBGrid2);
  MainForm->saveColums(StockTransferIni(), &copy.Grid);
}

void TfrmStockTake::Reset2Click() {
  if (MainForm) MainForm->Del_Columns(StockTransferIni());
}

void TfrmStockTake::Load2Click() {
  // The header has no sections until a model is set, so without one there would be no columns to
  // place.
  if (!MainForm || !DBGrid2 || !DBGrid2->model() || !QFileInfo::exists(StockTransferIni())) return;
  TGridCopy copy = BranchLayout(*DBGrid2);
  MainForm->ReadColums(StockTransferIni(), &copy.Grid);
  PutLayout(*DBGrid2, copy.Grid, BranchColumnOf);
}

void TfrmStockTake::OpenReportSettings() {
  Load1Click();
  Load2Click();
  // AddCountColumns1Click flips the columns and does not set them to a given state, so this
  // belongs to opening the screen once; a second call with the setting off would flip them back.
  if (MainForm && !MainForm->ShowCountColumns()) AddCountColumns1Click();
}

// ---- count and cascading columns ----

void TfrmStockTake::AddCountColumns1Click() {
  for (RLineColumn& c : FDQuery1->Columns()) {
    if (!kCountFields.contains(c.Field, Qt::CaseInsensitive)) continue;
    // Each column flips from its own state, so columns that differ beforehand still differ
    // afterwards.
    c.Visible = !c.Visible;
    if (c.Field.compare("COUNT_1", Qt::CaseInsensitive) == 0 && MainForm) MainForm->SaveShowCountColumns(c.Visible);
  }
  ApplyColumns();
}

// The field name is the suggested text. Cancelling or entering nothing keeps the present caption.
void TfrmStockTake::RenameCountColumn(const QString& pFieldName) {
  QString name = pFieldName;
  if (!platform::Dialogs::Instance().InputQuery(pFieldName, "Enter name", name) || name.isEmpty()) return;
  const int at = FDQuery1->ColumnOf(pFieldName);
  if (at < 0) return;
  // A hidden column has width 0 in the view, so the list's own width is used for it; otherwise the
  // rename would store a column of no width.
  FDQuery1->SetColumn(pFieldName, name, DBGrid1->columnWidth(at) > 0 ? DBGrid1->columnWidth(at) : FDQuery1->Columns()[at].Width);
  // Saves the whole line layout at once, so the new name is there the next time the layout is
  // loaded, along with the current order and widths.
  Save1Click();
}

// Flips the case, pack, single and note columns for this screen. Unlike the count columns, the
// choice is not saved here.
void TfrmStockTake::cbCascadingClick() {
  for (RLineColumn& c : FDQuery1->Columns())
    if (kCascadeFields.contains(c.Field, Qt::CaseInsensitive)) c.Visible = !c.Visible;
  ApplyColumns();
}
