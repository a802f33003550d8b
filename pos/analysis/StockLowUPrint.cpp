// The forecasting screen's output: the stock-low report and the order sheet, the CSV exports and the
// e-mailed lists, and the low-stock settings of the suggested-order list.
#include <QtCore/QDir>
#include <cmath>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/StockLowRU.h"
#include "pos/analysis/StockLowU.h"
#include "pos/core/MainUnit.h"
#include "shared/GlobalFunctionsU.h"

namespace {

// Picks the row a command works on: the grid's current row if it lies inside the data set,
// otherwise the first record, or -1 when there are no records. With 5 records and nothing current
// (row -1) the result is 0. Callers must test for a negative result before reading a field.
int CurrentRecord(const TDBGrid* grid) {
  const int r = grid->currentIndex().row();
  if (r >= 0 && r < grid->DataSet()->RecordCount()) return r;
  return grid->DataSet()->IsEmpty() ? -1 : 0;
}

// A command whose store or file work fails says so and leaves the screen as it was.
template <class Work>
void Guarded(const QString& what, Work&& work) {
  // A return inside the passed lambda ends only the command and counts as success. Exceptions that
  // do not derive from std::exception pass through to the caller.
  try {
    work();
  } catch (const std::exception& e) {
    // A platform::Exception is asked for its own Message(); for others there are only the bytes of
    // what(), read in the local 8-bit encoding.
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage(what + ": " + (pe ? pe->Message() : QString::fromLocal8Bit(e.what())));
  }
}

// Null gives an empty text, not 0. The C locale writes a decimal point, which
// QtyLowIndicator1Click reads back with the same locale, and 12 significant digits drop binary
// noise, so 0.1 + 0.2 shows as 0.3.
QString Number(const QVariant& v) { return v.isNull() ? QString() : QLocale::c().toString(v.toDouble(), 'g', 12); }

}  // namespace

QString TStockLowForm::Company() const {
  if (!MainForm) return QString();
  // A failed lookup gives an empty name, so reports and exports go on without the company instead
  // of stopping.
  try {
    return MainForm->Get_CompInfo("Company");
  } catch (const std::exception&) {
    return QString();
  }
}

// Builds the slip layout in code and prepares it from the grid's records in their current order.
// The memo texts in square brackets are filled from the row fields NAME and NEWORDER added further
// down, so the names must match.
platform::PreparedReport TStockLowForm::OrderSheet(TDBGrid* grid) const {
  using platform::ReportBandType;
  platform::Report r;
  r.name = "frxModifiers";
  r.jobTitle = "Order Sheet";
  r.page.width = 80;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 2;
  // The page width of 80 less two margins of 2. The detail band splits it into 60 for the name and
  // 16 for the quantity.
  const double width = 76;
  auto& title = r.AddBand("ReportTitle1", ReportBandType::ReportTitle, 17);
  const QString lines[] = {"Date: " + QLocale::c().toString(platform::Clock::Now(), "dd/MM/yyyy hh:mm:ss"),
                           "Order Sheet", Company()};
  // The lines start at 0, 5.5 and 11, so the last ends at 16, inside the band height of 17.
  // Expressions are off so that square brackets in a company name print as text; only the middle
  // line is bold.
  for (int i = 0; i < 3; ++i) {
    auto& m = title.AddMemo("Title" + QString::number(i), 0, 5.5 * i, width, 5, lines[i]);
    m.allowExpressions = false;
    m.font.bold = i == 1;
  }
  auto& detail = r.AddBand("MasterData1", ReportBandType::MasterData, 5);
  detail.dataSource = "Rows";
  auto& name = detail.AddMemo("PName", 0, 0, width - 16, 5, "[NAME]");
  name.wordWrap = false;
  name.stretch = platform::ReportStretch::None;
  auto& qty = detail.AddMemo("NewOrder", width - 16, 0, 16, 5, "[NEWORDER]");
  qty.hAlign = platform::ReportHAlign::Right;
  auto& end = r.AddBand("ReportSummary1", ReportBandType::Summary, 6);
  end.AddMemo("EndLabel", 0, 1, width, 5, "End").allowExpressions = false;
  const TClientDataSet& data = *grid->DataSet();
  const int nameField = data.FieldIndex("PRODUCTNAME"), orderField = data.FieldIndex("NEWORDER");
  // The report gets the address of this local list, so Prepare has to run before the function
  // returns.
  platform::ReportListDataSource rows;
  for (int i = 0; i < data.RecordCount(); ++i)
    rows.AddRow({{"NAME", data.Value(i, nameField).toString()}, {"NEWORDER", data.Value(i, orderField).toString()}});
  r.SetDataSource("Rows", &rows);
  return r.Prepare();
}

// Prepares the report of the visible tab into LastReport, then previews or prints it. Nothing is
// printed unless the configured printer index falls inside MainForm's printer list; the check
// comes after preparing, so LastReport is replaced even when no printer is set up.
void TStockLowForm::PrintLowReport(bool pPrint) {
  try {
    int index = -1;
    QString printer;
    if (PageControl1->currentWidget() == TabSheet1) {
      TStockLowR rep;
      rep.CompanyName = Company();
      rep.Printed = platform::Clock::Now();
      rep.SetField("P_Name", "PRODUCTNAME");
      rep.SetField("InStock", "INSTOCK");
      rep.SetField("Warning", "QTYLOW");
      rep.SetField("SuggestedOrder", "SUGGESTEDORDER");
      rep.SetField("MinQty", "MIN_QTY");
      rep.SetField("MaxQty", "MAX_QTY");
      LastReport = rep.Prepare(Stock_Low_Q);
      if (!pPrint) {
        LastReport.ShowPreview();
        return;
      }
      // The index is checked against ListBox1 as well, since a stored setting may point past the
      // end of the list. This report takes the "inv_p" printer, the order sheet below "slip_p".
      if (!MainForm || !MainForm->GetPrinterIndex(index, "inv_p", printer) || index < 0 ||
          index >= MainForm->ListBox1.size()) {
        platform::ShowMessage("Use program options to setup printers");
        return;
      }
      LastReport.Print(MainForm->ListBox1[index]);
      return;
    }
    LastReport = OrderSheet(PageControl2->currentWidget() == TabSheet4 ? DBGrid3 : DBGrid2);
    if (!pPrint) {
      LastReport.ShowPreview();
      return;
    }
    if (!MainForm || !MainForm->getOverloadedPrinterIndex(index, "slip_p", printer) || index < 0 ||
        index >= MainForm->ListBox1.size()) {
      platform::ShowMessage("Use program options to setup printers");
      return;
    }
    LastReport.Print(MainForm->ListBox1[index]);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The report could not be printed: " + e.Message());
  }
}

void TStockLowForm::AdvGlowButton17Click() { SendList(PageControl1->currentWidget() == TabSheet1, false); }

// Unattended run: checks the first product choice and reads the list again, so that what is mailed
// does not depend on what the screen showed last. SendList is then told to ask and report nothing.
void TStockLowForm::MailTheStockLowReport() {
  ProductGroup->button(0)->setChecked(true);
  ReadSuggested();
  SendList(true, true);
}

// Exports the chosen grid to a CSV file in the temp folder and hands that file over for mailing.
// With `automatic` set, the prompts and failure messages are skipped and each failure ends the
// method silently.
void TStockLowForm::SendList(bool stockLow, bool automatic) {
  if (!MainForm) return;
  TDBGrid* grid = stockLow ? DBGrid1 : DBGrid2;
  if (grid->DataSet()->IsEmpty()) {
    if (!automatic) platform::ShowMessage("There is no info to send");
    return;
  }
  const QDate today = platform::Clock::Now().date();
  const QString company = Company();
  const QString file = MainForm->TempFolder() + (stockLow ? "StockLowReport.CSV" : "Forecasting.CSV");
  // Selection and CSV box are shared state of the screen, so both are set up before ExportToCSV.
  // The lines written to the file afterwards come from ListBox2.
  MainForm->SelectAllRows(grid);
  MainForm->ClearCSVBOX();
  const QString title = stockLow ? analysis::StockLowCsvTitle(today) : analysis::ForecastingCsvTitle(today);
  const QString header =
      stockLow ? analysis::StockLowCsvHeader(company, today) : analysis::ForecastingCsvHeader(company, today);
  try {
    if (!MainForm->ExportToCSV(grid, title, false, header)) {
      if (!automatic) platform::ShowMessage("Data could not be exported");
      return;
    }
    platform::WriteCsvFile(file, MainForm->ListBox2);
  } catch (const platform::Exception& e) {
    if (!automatic) platform::ShowMessage("Data could not be exported: " + e.Message());
    return;
  }
  QString email;
  if (!automatic) {
    const QString question = stockLow ? "Would you like to email the stock low report summary?"
                                      : "Would you like to email the Forecasting summary?";
    // Declining the mail still leaves the user with the export: its folder is opened and the full
    // path shown.
    if (platform::MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) {
      if (QFile::exists(file)) {
        MainForm->ShellOpen(QFileInfo(file).absolutePath());
        platform::ShowMessage("Export file: " + QFileInfo(file).absoluteFilePath());
      }
      return;
    }
    // Answering no keeps `email` empty and sends anyway, while cancelling the input box sends
    // nothing. An address cleared to blanks also counts as empty and skips the validity check.
    if (platform::MessageDlg("Would you like to set an email address before sending?", platform::MsgType::Confirmation,
                             platform::mbYesNo) == platform::mrYes) {
      email = MainForm->UserEmail(MainForm->The_UserID);
      if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", email)) return;
      email = email.trimmed();
      if (!email.isEmpty() && IsInvalidEmail(email)) {
        platform::ShowMessage("Email is not valid");
        return;
      }
    }
  }
  if (!QFile::exists(file)) return;
  const QString subject = company + (stockLow ? " Stock Low Report" : " Forecasting Report");
  const QString message = (stockLow ? "See Stock Low Summary Attached : " : "See Forecasting Attached : ") +
                          QLocale(QLocale::English).toString(today, "dd MMM yyyy");
  MainForm->SendServerNotifyMessage_3("pos_stocklow", subject, message, file, QString(), QString(), QString(),
                                      email.trimmed(), false);
}

// The grid's selection is left alone here, whereas ExportToCSV2Click selects all rows first.
void TStockLowForm::ExportToCSV1Click() {
  Guarded("The list could not be exported", [&] {
    if (!MainForm) return;
    MainForm->ClearCSVBOX();
    if (MainForm->ExportToCSV(DBGrid1, "Stock Low", false, QString())) MainForm->SaveCSV_FILE("StockLow.CSV");
  });
}

void TStockLowForm::ExportToCSV2Click() {
  Guarded("The list could not be exported", [&] {
    if (!MainForm) return;
    MainForm->SelectAllRows(DBGrid2);
    MainForm->ClearCSVBOX();
    if (MainForm->ExportToCSV(DBGrid2, "Consumption", false, QString())) MainForm->SaveCSV_FILE("Consumption.CSV");
  });
}

void TStockLowForm::QtyLowIndicator1Click() {
  Guarded("The low-stock level could not be set", [&] {
    if (!MainForm) return;
    // Refreshing comes before the row is looked up, so the level offered and the product id are
    // read from the same state of the list.
    MainForm->RefreshAllTables();
    const int row = CurrentRecord(DBGrid1);
    if (row < 0) return;
    QString answer = Number(Stock_Low_Q.Value(row, Stock_Low_Q.FieldIndex("QTYLOW")));
    if (!platform::Dialogs::Instance().InputQuery("Set new Qty low indicator", "Enter New Quantity", answer)) return;
    answer = answer.trimmed();
    // An emptied box changes nothing; it does not set the level to 0.
    if (answer.isEmpty()) return;
    bool ok = false;
    const double level = QLocale::c().toDouble(answer, &ok);
    // The parser can accept words such as "inf" and "nan" as numbers, so a successful parse alone
    // is not enough.
    if (!ok || !std::isfinite(level)) {
      platform::ShowMessage("Only enter real values please!");
      return;
    }
    MainForm->set_QLowIndi(Stock_Low_Q.Value(row, Stock_Low_Q.FieldIndex("PRODUCTID")).toInt(), level);
    GetGridInfo();
  });
}

void TStockLowForm::QtyWarnNo1Click() {
  Guarded("The warning could not be set", [&] {
    if (!MainForm) return;
    MainForm->set_QLow(DBGrid1, "no");
    GetGridInfo();
  });
}

void TStockLowForm::QtyInStock1Click() {
  Guarded("The quantity in stock could not be set", [&] {
    if (!MainForm) return;
    const int row = CurrentRecord(DBGrid1);
    if (row < 0) return;
    // The list is read again only when the call reports success, which keeps the screen as it is
    // otherwise.
    if (MainForm->SetQTYInStock(Stock_Low_Q.Value(row, Stock_Low_Q.FieldIndex("PRODUCTID")).toInt(), -1, false))
      GetGridInfo();
  });
}
