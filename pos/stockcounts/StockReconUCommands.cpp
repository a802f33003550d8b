// The stock movement screen's commands: export, e-mail and print of the summary, re-calculation, the
// document behind a movement, and the openers.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/WriteUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/stockcounts/StockReconU.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockservices/StockReports.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

// Field does double duty: it names the dataset column a cell is read from, and it is the suffix of
// the H_ and D_ object names, so each must stay unique in the table.
struct RPrintColumn {
  const char* Heading;
  const char* Field;
  double Width;
};
// The order here is the printed order. The widths add up to 267, inside the 277 that the title
// lines span, so widening columns by more than 10 in total runs past that edge.
const RPrintColumn kPrintColumns[] = {
    {"Product", "PRODUCTNAME", 62}, {"OPEN", "OPENINGSTOCK", 15}, {"RECEIVED", "RECEIVED", 17},
    {"SOLD", "ITEMSOLD", 15},       {"IBT IN", "IBT_IN", 15},     {"IBT OUT", "IBT_OUT", 15},
    {"MAN", "MANUFACTURE", 14},     {"W-OFF", "WRITEOFF", 14},    {"L-OVER", "LEFTOVER", 14},
    {"DAM", "DAMAGE", 14},          {"WASTE", "WASTAGE", 14},     {"CONS", "CONSUMPTION", 14},
    {"ADJ", "ADJUSTED", 14},        {"CLOSE", "CLOSING", 15},     {"ADJ SUM", "ADJSUM", 15},
};

// Null prints as an empty cell while a real zero prints as 0.00, so the reader can tell "no
// figure" from "none moved". 2.5 comes out as 2.50.
QString Quantity(const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2); }

}  // namespace

namespace stockcounts {

// Lays out the bands, copies the rows into a list source and prepares the result. It takes
// everything as arguments and touches no form, so the same input gives the same report.
platform::PreparedReport MovementSummaryReport(const QString& pInfo, const QString& pPeriod,
                                               const TClientDataSet& pRows, const QDateTime& pPrinted,
                                               const QString& pPrinter) {
  platform::Report report;
  report.name = "StockMovementReport";
  report.jobTitle = "Stock Movement";
  report.printerName = pPrinter;
  report.page.width = 297;
  report.page.height = 210;
  report.page.printIfEmpty = true;
  // Expressions are off for these texts, so square brackets in the user's memo print as typed
  // instead of being worked out. The detail cells bypass this helper because their [FIELD] text
  // has to be evaluated. The reference it returns lets a caller adjust alignment or height.
  const auto text = [](platform::ReportBand& band, const QString& name, double left, double top, double width,
                       const QString& value, double points = 8, bool bold = false) -> platform::ReportObject& {
    platform::ReportObject& o = band.AddMemo(name, left, top, width, 5, value);
    o.allowExpressions = false;
    o.font.pointSize = points;
    o.font.bold = bold;
    return o;
  };
  platform::ReportBand& title = report.AddBand("Title", ReportBandType::ReportTitle, 24);
  text(title, "TitleText", 0, 0, 150, "Stock Movement", 14, true);
  text(title, "PrintDate", 177, 0, 100, QLocale::c().toString(pPrinted, "dd MMM yyyy hh:mm"))
      .hAlign = ReportHAlign::Right;
  text(title, "ReportPeriod", 0, 8, 277, pPeriod);
  text(title, "ReportInfo", 0, 14, 277, pInfo).height = 9;
  platform::ReportBand& head = report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  head.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = report.AddBand("Detail", ReportBandType::MasterData, 5);
  // "Rows" must match the name given to SetDataSource below, and "ColumnHeader" the name of the
  // header band above.
  detail.dataSource = "Rows";
  detail.header = "ColumnHeader";
  double left = 0;
  for (const RPrintColumn& c : kPrintColumns) {
    // Each text is 1 narrower than its column to leave a gap: the product text is 61 wide and the
    // next column starts at 62.
    platform::ReportObject& h = text(head, QString("H_") + c.Field, left, 1, c.Width - 1, c.Heading, 8, true);
    platform::ReportObject& d = detail.AddMemo(QString("D_") + c.Field, left, 0, c.Width - 1, 5, QString("[%1]").arg(c.Field));
    d.font.pointSize = 8;
    // Only the product column starts at 0, so it alone keeps the default alignment; the figures
    // and their headings line up on the right.
    if (left > 0) h.hAlign = d.hAlign = ReportHAlign::Right;
    left += c.Width;
  }
  platform::ReportBand& foot = report.AddBand("Summary", ReportBandType::Summary, 20);
  text(foot, "Signature", 0, 8, 120, "Signature:__________________________");
  text(foot, "SignDate", 150, 8, 120, "Date:__________________________");
  platform::ReportListDataSource rows;
  for (int r = 0; r < pRows.RecordCount(); ++r) {
    QVariantMap row;
    for (const RPrintColumn& c : kPrintColumns) {
      const int f = pRows.FieldIndex(c.Field);
      // A field the dataset does not have gives a null value, and so a blank cell rather than a
      // failed print.
      const QVariant v = f < 0 ? QVariant() : pRows.Value(r, f);
      row[c.Field] = QString(c.Field) == "PRODUCTNAME" ? v.toString() : Quantity(v);
    }
    rows.AddRow(row);
  }
  // The report is handed the address of a local, so it has to be prepared before this function
  // returns.
  report.SetDataSource("Rows", &rows);
  return report.Prepare();
}

// The form lives on the stack, so it is gone once the modal screen closes.
void ShowStockRecon(QWidget* pOwner) {
  TfrmStockRecon form(pOwner);
  form.ShowModal();
}

// Plugs this screen into the report services, which can then run the movement report through the
// hook alone. Each call works on a form of its own, so the choices on a screen the user has open
// are not disturbed. The result is the CSV path, or empty when none was written.
void InstallStockRecon() {
  stock::StockReportScreens().StockMovement = [](bool pSendMail) {
    TfrmStockRecon form;
    return form.EmailStockMovement(pSendMail);
  };
}

}  // namespace stockcounts

// Prints the summary rows already loaded and runs no query itself.
void TfrmStockRecon::PrintMovementSummary() {
  if (SummaryRows.IsEmpty()) {
    platform::ShowMessage("There is no info to print");
    return;
  }
  // Stays empty unless the main form yields a "slip_p" index that really lies in ListBox1; the
  // range test guards the list access below.
  QString printer;
  if (MainForm) {
    int index = -1;
    QString system;
    if (MainForm->getOverloadedPrinterIndex(index, "slip_p", system) && index >= 0 && index < MainForm->ListBox1.size())
      printer = MainForm->ListBox1[index];
  }
  // The C locale keeps the month names in English whatever language the machine is set to.
  const QString period = "Start Date: " + QLocale::c().toString(dp_Start->date(), "dd MMM yyyy") +
                         " End Date: " + QLocale::c().toString(dp_End->date(), "dd MMM yyyy");
  try {
    stockcounts::MovementSummaryReport(Memo->toPlainText(), period, SummaryRows, platform::Clock::Now(), printer)
        .ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The report could not be printed.\n" + e.Message());
  }
}

// Writes the summary to a CSV file and, with pSend, mails it. A returned path means the file was
// written, not that it was sent: cancelling the address prompt still returns it. Empty means that
// nothing was exported. With pInteractive off, no question or message of this method appears.
QString TfrmStockRecon::ExportMovementReport(bool pInteractive, bool pSend) {
  if (!MainForm) return QString();
  if (SummaryRows.IsEmpty()) {
    if (pInteractive) platform::ShowMessage("There is no info to send");
    return QString();
  }
  if (pInteractive && platform::MessageDlg("Would you like to email the stock movement report?",
                                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return QString();
  // Sending it needs the right to see variance reports; a run nobody watches asks nobody for a code.
  if (pSend && !MainForm->CheckAccess(70, MainForm->The_UserID, pInteractive)) return QString();
  const QString company = MainForm->Get_CompInfo("Company");
  // Label and value are parted by a comma and the pairs by a semicolon, as in "Site:,Shop
  // A;Open,X;Close,Y".
  const QString header = "Site:," + company + ";Open," + cbOpenBalance->currentText() + ";Close," +
                         cbCloseBalance->currentText();
  const QString file = MainForm->TempFolder() + "StockMovement.CSV";
  // Select, clear, export, write: the exported lines are collected in ListBox2, which is what gets
  // written, so it is cleared first to keep an earlier export's lines out of this file.
  MainForm->SelectAllRows(SummaryGrid);
  MainForm->ClearCSVBOX();
  const QString title = "Stock Movement " + QLocale::c().toString(platform::Clock::Now().date(), "dd MMM yyyy");
  try {
    // A refused export is thrown so that it ends in the same handler as a failed write.
    if (!MainForm->ExportToCSV(SummaryGrid, title, false, header)) throw platform::Exception("no rows");
    platform::WriteCsvFile(file, MainForm->ListBox2);
  } catch (const std::exception&) {
    if (pInteractive) platform::ShowMessage("Data could not be exported");
    return QString();
  }
  if (!pSend) return file;
  // Remains blank if the user declines to set an address, and in unattended runs; the message then
  // goes out with an empty address argument.
  QString address;
  if (pInteractive && platform::MessageDlg("Would you like to set an email address before sending?",
                                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    address = MainForm->UserEmail(MainForm->The_UserID);
    // The box starts with the user's own address. Cancel means do not send, though the file is
    // kept.
    if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", address)) return file;
    // Only a non-blank entry is checked; clearing the box is accepted and counts as no address.
    if (!address.trimmed().isEmpty() && IsInvalidEmail(address.trimmed())) {
      platform::ShowMessage("Email is not valid");
      return file;
    }
  }
  if (QFile::exists(file))
    MainForm->SendServerNotifyMessage("pos_stockmovement", company + " Stock Movement",
                                      "Please see attached stock movement report", file, QString(), QString(),
                                      QString(), address.trimmed(), false, false, true);
  return file;
}

void TfrmStockRecon::btnEmailClick() { ExportMovementReport(true, true); }

// Produces the report with nobody at the screen: reset the period, pick the opening count, run the
// summary, export. The result is empty without a main form, when the summary does not run or when
// it has no rows.
QString TfrmStockRecon::EmailStockMovement(bool pSendMail) {
  fUnattended = true;
  QString file;
  if (MainForm) {
    // Holds for the rest of this block, so it covers the period reset, the summary and the export
    // alike.
    const TUnattendedWork silent(*MainForm);
    ResetMovementPeriod();
    try {
      // Must follow ResetMovementPeriod, because the count is looked up against the start date
      // that call sets. With no earlier count, or a failed look-up, the opening box stays as it is
      // and the report still runs.
      const stockcounts::RReconCount open = stockcounts::LatestCountBefore(Db(), dp_Start->date());
      if (open.ID > 0) ChooseCount(cbOpenBalance, open);
    } catch (const platform::Exception& e) {
      MainForm->LogError("Stock movement: " + e.Message(), -1, "Stock movement");
    }
    if (RunMovementSummary()) file = ExportMovementReport(false, pSendMail);
  }
  fUnattended = false;
  return file;
}

// Saves the grid under a name for the user, with no mail and no site header. An empty summary is
// passed over without a message.
void TfrmStockRecon::CSVExport1Click() {
  if (SummaryRows.IsEmpty() || !MainForm) return;
  MainForm->SelectAllRows(SummaryGrid);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(SummaryGrid, "Stock Recon", false, QString())) MainForm->SaveCSV_FILE("StockRecon.CSV");
}

void TfrmStockRecon::DetailExport1Click() {
  if (DetailRows.IsEmpty() || !MainForm) return;
  MainForm->SelectAllRows(DetailGrid);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DetailGrid, "StockMovement", false, QString())) MainForm->SaveCSV_FILE("StockMovement.csv");
}

// Only starts the work, so the quantities may still be in progress when the message shows.
void TfrmStockRecon::Snapshot1Click() {
  if (!MainForm || platform::MessageDlg("Snapshot all your product qty?", platform::MsgType::Confirmation,
                                        platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->Run_TheSnapshot();
  platform::ShowMessage("Snapshot started, it will run in background");
}

// Asks for the same right, 70, that sending the report needs.
void TfrmStockRecon::History1Click() {
  if (!MainForm || !MainForm->CheckAccess(70, MainForm->The_UserID, true)) return;
  stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::StockVariance);
}

void TfrmStockRecon::SearchProductClick() {
  TPriceListForm finder(this);
  finder.ShowModal();
  // Closing the finder without a choice leaves the current product and its rows alone.
  if (finder.gProductName.isEmpty()) return;
  edtMoveForPeriod->setText(finder.gProductName);
  RunMovementDetail();
}

// Rewrites the movement of the product in the edit box over the chosen period, then reloads the
// detail and returns to the row the user was on.
void TfrmStockRecon::ReCalculateMovement() {
  if (DetailRows.IsEmpty()) return;
  const QDate from = dp_Start->date(), to = dp_End->date();
  const QString name = edtMoveForPeriod->text();
  const int at = DetailRows.RecNo();
  try {
    // The detail is read again inside the unit, so that what is rewritten is what the store holds now.
    RunWriteUnit([&](const QSqlDatabase& db) {
      stockcounts::RecalculateMovement(db, stockcounts::RunMovementDetail(db, from, to, name));
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The movement could not be re-calculated; nothing was changed.\n" + e.Message());
    return;
  }
  RunMovementDetail();
  // Record numbers count from 1. Fewer rows may come back, so the position is capped: row 12 of a
  // list that now has 9 becomes row 9.
  if (at > 0) DetailRows.SetRecNo(std::min(at, DetailRows.RecordCount()));
}

// Refreshes the summary, copies it and lets a worker correct the mismatches while the bar follows
// along. It stops at once if the summary cannot be run.
void TfrmStockRecon::BulkRecalculate() {
  if (!RunMovementSummary()) return;
  // The worker gets a plain copy, so it never reads the dataset behind the grid from another
  // thread.
  stockcounts::RRows summary;
  summary.Fields = SummaryRows.FieldNames();
  for (int r = 0; r < SummaryRows.RecordCount(); ++r) {
    QVariantList row;
    for (int f = 0; f < summary.Fields.size(); ++f) row << SummaryRows.Value(r, f);
    summary.Rows << row;
  }
  // Read before the unit starts, since widgets may be used only on the GUI thread.
  const QDate from = dp_Start->date(), to = dp_End->date();
  Progress->setRange(0, int(summary.Rows.size()));
  Progress->setValue(0);
  Progress->setVisible(true);
  // Keeps this button from starting a second summary while the unit is running.
  btnSummary->setEnabled(false);
  // Every mismatch in one unit: all of them rewritten, or none.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        stockcounts::BulkRecalculate(unit.Db(), summary, from, to,
                                     [&unit](int done, int of) { unit.Progress(done, of); });
      },
      [this](qint64 done, qint64 of) {
        // The total comes from the re-calculation and replaces the row count set earlier as the
        // bar's range.
        Progress->setRange(0, int(of));
        Progress->setValue(int(done));
      });
  btnSummary->setEnabled(true);
  Progress->setVisible(false);
  // Empty text means success. The button and bar are restored before this test, so a failure
  // leaves the screen usable too.
  if (!error.isEmpty()) {
    platform::ShowMessage("The movement could not be re-calculated; nothing was changed.\n" + error);
    return;
  }
  // Run again so that the grid shows the rewritten figures.
  RunMovementSummary();
}

// Chooses the document by the row's origin: supplier opens the goods received register, a sale,
// modifier or recipe opens the invoice browser, and anything else is looked up as a stock sheet.
void TfrmStockRecon::OpenMovementDocument() {
  // Record numbers start at 1 and the rows at 0; without a current record this is -1 and nothing
  // opens.
  const int row = DetailRows.RecNo() - 1;
  if (DetailRows.IsEmpty() || row < 0 || !MainForm) return;
  const auto value = [&](const char* f) {
    const int i = DetailRows.FieldIndex(f);
    return i < 0 ? QVariant() : DetailRows.Value(row, i);
  };
  const QString origin = value("ORIGIN").toString().toLower();
  const QString ref = value("REFNUMBER").toString();
  if (origin == "supplier") {
    if (!MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
    // The invoice's supplier; a failed look-up still opens the register on the number.
    int supplier = 0;
    try {
      // Upper case on both sides finds the invoice number however it was typed.
      QSqlQuery q = ExecSql(Db(), "select first 1 SUPPLIERID from GOODSRECIEVED where upper(INVOICENO) = upper(?)",
                            {ref});
      supplier = q.next() ? q.value(0).toInt() : 0;
    } catch (const platform::Exception&) {
      supplier = 0;
    }
    purchasing::ShowGoodsRecievedInvoice(this, ref, false, supplier, purchasing::TInvoiceOpen::Modal);
    return;
  }
  if (origin == "sold" || origin == "modifier" || origin == "recipe") {
    // The sale's reference is "INV" or "CRN" followed by its key.
    bool ok = false;
    // "INV1042" gives 1042. A bare "INV" leaves nothing to convert, so ok is false and no browser
    // opens.
    const int sale = ref.mid(3).toInt(&ok);
    // The key is tested first, so a reference that cannot be opened never prompts for access.
    if (ok && sale > 0 && MainForm->CheckAccess(9, MainForm->The_UserID, true))
      invoices::OpenInvoiceBrowserOn(sale, this);
    // Returns even when nothing was opened, so a sale's reference is never looked up as a stock
    // sheet.
    return;
  }
  int sheet = 0;
  try {
    // Sheets are found by name; if several share it, the lowest key wins.
    QSqlQuery q = ExecSql(Db(), "select first 1 STOCKTAKEID from STOCKTAKES where STOCKTAKE = ? order by STOCKTAKEID",
                          {ref});
    sheet = q.next() ? q.value(0).toInt() : 0;
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The stock sheet could not be read.\n" + e.Message());
    return;
  }
  // No sheet of that name is no error: the double click or command simply does nothing.
  if (sheet <= 0) return;
  stockcounts::ShowStockTake(this, {false, false, sheet, true});
}
