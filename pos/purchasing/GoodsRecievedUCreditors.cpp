// The register's creditors reports: the aged settlement list, the supplier totals of a period, the
// balance for a period, and the invoices-and-payments list as a CSV file; the back office's runs of the
// settlement list on a register that is never shown.
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/clients/DeterReportU.h"
#include "pos/clients/ReportThread.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/CreditorReports.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/sales/WaitFormU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/StatementDates.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Builds the creditors menus and produces their reports and the CSV list. Both account reports
// list the suppliers on the form's connection, let TDeterReport::Run do its work through OffThread
// behind a wait form, then prepare the result and pass it to OutputReport. The period balance and
// the export read their rows directly through the purchasing functions. The period in St is
// shared: Creditors_Report stores the chosen dates there and BalanceForPeriod1Click reads them.
// Two free functions at the end run the register for callers outside it.
QString Company() { return MainForm ? MainForm->Get_CompInfo(QStringLiteral("Company")) : QString(); }

// Every supplier by company name: the rows of both account reports; with each one's next statement date
// when asked (read in the same pass, not once per supplier).
std::vector<clients::RListed> Suppliers(const QSqlDatabase& db, QHash<int, QDate>* pStatementDates = nullptr) {
  std::vector<clients::RListed> list;
  QSqlQuery q = ExecSql(db, "select SUPPLIERID, COMPANYNAME, STDATE from SUPPLIER order by COMPANYNAME");
  // Today is read once, so every statement date in the list is worked out from the same day even
  // if midnight passes during the loop.
  const QDate today = platform::Clock::Date();
  while (q.next()) {
    list.push_back({q.value(0).toInt(), q.value(1).toString(), QString()});
    // A day that is no number counts as 0, the month's end.
    if (pStatementDates)
      pStatementDates->insert(q.value(0).toInt(), stock::NextStatementDate(today, q.value(2).toString().trimmed().toInt()));
  }
  return list;
}

// The range has one step more than there are rows: three suppliers give 1 to 4, starting at 1.
// With no suppliers it is 1 to 1, which avoids the 0 to 0 range that Qt shows as an endless busy
// bar.
void StartWait(TWait_Form& wait, int pRows) {
  wait.setWindowTitle("Calculating Please wait...");
  wait.InfoLable->setText("Extracting Information...");
  wait.ProgressBar1->setRange(1, pRows + 1);
  wait.ProgressBar1->setValue(1);
  wait.Step = 1;
  wait.show();
}

}  // namespace

void TGoodsRecievedForm::BuildCreditorsMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, const std::function<void()>& run) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, run);
    return a;
  };
  QMenu* reports = TopMenu("Reports");
  QMenu* ageing = reports->addMenu("Supplier Aging - Outstanding");
  // The show-all action is created only after these two entries. That works because the lambdas
  // capture the form and read the pointer when clicked, not while the menu is built.
  item(ageing, "Suppliers to be settled preview", [this] { Deter_Report(false, ReportShowallsuppliers1->isChecked()); });
  item(ageing, "Suppliers to be settled print", [this] { Deter_Report(true, ReportShowallsuppliers1->isChecked()); });
  ReportShowallsuppliers1 = ageing->addAction("Report - Show all suppliers");
  ReportShowallsuppliers1->setObjectName("ReportShowallsuppliers1");
  ReportShowallsuppliers1->setCheckable(true);
  QMenu* ending = reports->addMenu("Supplier totals ending on");
  // The first argument chooses print over preview. The second is true for totals that run from the
  // system start date, and false for a period with a chosen start.
  item(ending, "Preview report", [this] { Creditors_Report(false, true); });
  item(ending, "Print report", [this] { Creditors_Report(true, true); });
  QMenu* period = reports->addMenu("Supplier totals for period");
  item(period, "Preview report", [this] { Creditors_Report(false, false); });
  item(period, "Print report", [this] { Creditors_Report(true, false); });
  item(reports, "Balance For Period", [this] { BalanceForPeriod1Click(); });
  item(reports, "Print suppliers", [this] { PrintSuppliersClick(); });
  QMenu* exports = TopMenu("File", "Export");
  item(exports, "Export", [this] { Export3Click(); });
  item(exports, "Help", [] {
    // The export's own help page (the setting "GoodsExportHelpAddress", else the maker's page).
    const QString address = platform::Registry()
                                .ReadString("General", "GoodsExportHelpAddress",
                                            QStringLiteral("https://help.quelto.com/supplier-invoice-export"))
                                .trimmed();
    // A setting that is blank after trimming opens nothing.
    if (!address.isEmpty()) QDesktopServices::openUrl(QUrl(address));
  });
}

// A ReportOutput hook, when set, takes both previews and prints and receives the flag to tell them
// apart. Without it, a preview opens on screen and a print goes to the invoice printer.
void TGoodsRecievedForm::OutputReport(const platform::PreparedReport& pReport, bool pPrint) {
  if (ReportOutput) {
    ReportOutput(pReport, pPrint);
    return;
  }
  if (!pPrint) {
    pReport.ShowPreview();
    return;
  }
  core::PrintOnInvoicePrinter(pReport);
}

void TGoodsRecievedForm::Deter_Report(bool PrintFlag, bool ShowZeros) {
  if (!dmDBConnection) return;
  if (MainForm) MainForm->RefreshAllTables();
  try {
    // The dates are kept outside the report object and captured by reference below, so they must
    // live until Run has finished.
    QHash<int, QDate> dates;
    dmDBConnection->MainTransaction.StartTransaction();
    const std::vector<clients::RListed> list = Suppliers(dmDBConnection->QueltoDBConnection.Db(), &dates);
    TWait_Form wait(this);
    StartWait(wait, int(list.size()));
    clients::TDeterReport r;
    r.ShowZeroTotals = ShowZeros;
    r.CompLabel = Company();
    r.TotalDue = platform::Currency();
    r.QRLabel1 = "Suppliers to be settled";
    r.DebtorFlag = false;
    r.GoodsStr = "out_st";
    r.Client = "Supplier Name";
    r.SystemStart = MainForm ? MainForm->System_StartDate : QDate();
    QDate last;
    const QDate today = platform::Clock::Date();
    // The lookup also remembers the date it returned last, falling back to today for an unknown
    // supplier. If Run asks for the 31st and then the 25th, last ends as the 25th.
    r.get_stDate_supplier = [&dates, &last, today](int id) { return last = dates.value(id, today); };
    clients::OffThread(wait, [&](const QSqlDatabase& db, clients::RWorkState& state) {
      // Each call counts one step done and answers whether to go on; once Stop is set the answer
      // is false.
      r.Progress = [&state](int, int, const QString&) {
        ++state.Done;
        return !state.Stop.load();
      };
      // Run uses the connection that OffThread supplies, not the form's, because a Qt database
      // connection may only be used in the thread that created it.
      r.Run(db, list);
    });
    wait.close();
    // If no statement date was asked for, as with an empty supplier list, last is still invalid
    // and Set_Date keeps its earlier value.
    if (last.isValid()) St.Set_Date = QDateTime(last, QTime(0, 0));
    OutputReport(r.Prepare(platform::Clock::Now()), PrintFlag);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The suppliers to be settled could not be reported."), e);
  }
}

void TGoodsRecievedForm::Creditors_Report(bool PrintFlag, bool UseSystemStartDate) {
  if (!dmDBConnection) return;
  TSelectDateForm picker(this);
  // These two buttons are switched off because the start date is not taken from the picker in this
  // mode; only its end date counts.
  if (UseSystemStartDate) {
    picker.BitBtn2->setEnabled(false);
    picker.MonthButton->setEnabled(false);
  }
  if (picker.ShowModal() != platform::mrOk) return;
  // Without MainForm there is no system start date, so the picker's start is used even in that
  // mode. Both dates stay in St after the report, also when the report fails.
  St.StartDate = UseSystemStartDate && MainForm ? QDateTime(MainForm->System_StartDate, QTime(0, 0)) : picker.StartDate;
  St.EndDate = picker.EndDate;
  if (MainForm) MainForm->RefreshAllTables();
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    const std::vector<clients::RListed> list = Suppliers(dmDBConnection->QueltoDBConnection.Db());
    TWait_Form wait(this);
    StartWait(wait, int(list.size()));
    clients::TDeterReport r;
    // The report takes whole days: the times of the picked values are dropped here, and the title
    // below is built from the same two dates.
    r.fStatementDate = St.StartDate.date();
    r.f_EDate = St.EndDate.date();
    r.CompLabel = Company();
    r.TotalDue = platform::Currency();
    r.QRLabel1 = "Supplier totals from: " + QLocale().toString(St.StartDate.date(), "dd MMM yyyy") + " to " +
                 QLocale().toString(St.EndDate.date(), "dd MMM yyyy");
    r.DebtorFlag = false;
    r.GoodsStr = "goods_cre";
    r.Client = "Supplier Name";
    r.SetPeriodColumns();
    clients::OffThread(wait, [&](const QSqlDatabase& db, clients::RWorkState& state) {
      r.Progress = [&state](int, int, const QString&) {
        ++state.Done;
        return !state.Stop.load();
      };
      r.Run(db, list);
    });
    wait.close();
    OutputReport(r.Prepare(platform::Clock::Now()), PrintFlag);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier totals could not be reported."), e);
  }
}

void TGoodsRecievedForm::BalanceForPeriod1Click() {
  if (!dmDBConnection) return;
  try {
    platform::WaitCursor wait;
    dmDBConnection->MainTransaction.StartTransaction();
    // No dates are asked for: the balance covers the period already held in St, and the heading
    // comes from the period label on the form.
    const std::vector<purchasing::RCreditorRow> rows = purchasing::GoodsForDate_Rep(
        dmDBConnection->QueltoDBConnection.Db(), St.StartDate.date(), St.EndDate.date());
    platform::PreparedReport report = purchasing::BalanceForPeriodReport(rows, PeriodLabel->text());
    // The printer name is set only when an override for this slot is found. Otherwise the report
    // keeps the printer it came with.
    int index = -1;
    QString printer;
    if (MainForm && MainForm->getOverloadedPrinterIndex(index, "slip_p", printer)) report.printerName = printer;
    OutputReport(report, false);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The balance for the period could not be reported."), e);
  }
}

void TGoodsRecievedForm::Export3Click() {
  if (!dmDBConnection) return;
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  // The rows are declared outside the try block because they are needed after it. The block also
  // ends the wait cursor before any message or the save dialog appears.
  std::vector<purchasing::RCreditorRow> rows;
  try {
    platform::WaitCursor wait;
    dmDBConnection->MainTransaction.StartTransaction();
    // The export uses the picker's dates directly and leaves the period in St as it was.
    rows = purchasing::GoodsForDate(dmDBConnection->QueltoDBConnection.Db(), picker.StartDate.date(),
                                    picker.EndDate.date());
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The supplier invoices could not be read."), e);
    return;
  }
  if (rows.empty()) {
    platform::ShowMessage("There is no information to extract");
    return;
  }
  // The file name is appended without a separator, so the folder must end in one, as the fallback
  // does.
  const QString folder = MainForm ? MainForm->TempFolder() : QDir::tempPath() + "/";
  // The folder is created first so that the save dialog has an existing place to start from.
  QDir().mkpath(folder);
  const QString file = platform::Dialogs::Instance().SaveFileName(
      "Save As", folder + purchasing::CreditorListFileName(platform::Clock::Now()), "*.csv");
  if (file.isEmpty()) return;
  try {
    platform::WriteCsvFile(file, purchasing::CreditorListLines(rows));
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}

namespace purchasing {

void ShowSuppliersToSettle(QWidget* pOwner) {
  // The flags must be set before ShowModal, as they choose what the register works on once it is
  // shown.
  TGoodsRecievedForm form(pOwner);
  form.St.COFlag = false;
  form.St.ShowAllOutstanding = true;
  form.ShowModal();
}

void PreviewOwingSuppliers(QWidget* pOwner) {
  TGoodsRecievedForm form(pOwner);
  form.St.COFlag = false;
  form.St.ShowAllOutstanding = true;
  form.St.SaveAllOutstanding = true;
  // DoFormShow is called directly in place of ShowModal, so the show logic runs while the form
  // stays off the screen. The form is destroyed on return, so nothing may keep a pointer to it.
  form.DoFormShow();
}

}  // namespace purchasing
