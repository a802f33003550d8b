// The accounts screen's list reports: outstanding debtors (also written as files for the accounting
// export), client totals of a period, client status and the listed payments.
#include <QtCore/QDir>
#include <QtCore/QThread>
#include <atomic>
#include <exception>
#include <thread>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Spreadsheet.h"
#include "platform/WaitCursor.h"
#include "pos/clients/DeterReportU.h"
#include "pos/clients/ReportThread.h"
#include "pos/clients/StatementU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/sales/WaitFormU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// Builds the printed lists in a common pattern: copy the clients out of the model, fill a report
// object with titles and dates, let OffThread run the queries on the connection it hands in, and
// only then prepare the pages for output. The copy and the settings are made before the worker
// starts, so it has no need to touch a widget or a model. The payments report differs: it prints
// the rows and totals already on the screen, without a worker. PreviewOutstandingPayments and
// SaveOutstandingClients serve callers that have no accounts screen open.
QString Company() { return MainForm ? MainForm->Get_CompInfo("Company") : QString(); }

// The grid does not follow the report through the list while it runs.
struct RGridPaused {
  QTableView* Grid;
  explicit RGridPaused(QTableView* g) : Grid(g) { Grid->setUpdatesEnabled(false); }
  // Being a destructor, this also runs when the report throws, so the grid cannot stay frozen.
  ~RGridPaused() { Grid->setUpdatesEnabled(true); }
};

}  // namespace

// A snapshot of the clients the filter lets through, in the order ListedRows gives. The row
// numbers are those of Clients itself, so no mapping is needed, and later changes to the grid do
// not reach a running report.
std::vector<RListed> TViewClientF::Listed() const {
  std::vector<RListed> list;
  const std::vector<int> rows = ClientFilter.ListedRows();
  list.reserve(rows.size());
  for (const int row : rows) {
    list.push_back({Clients.Field(row, "CLIENTID").toInt(), Clients.Field(row, "CONTACT2"),
                    Clients.Field(row, "DAYACCOUNT")});
  }
  return list;
}

void TViewClientF::Debtors_Outstanding(bool PrintFlag, bool pShowZeros, bool pSaveToPDF) {
  const std::vector<RListed> list = Listed();
  TWait_Form wait(this);
  wait.setWindowTitle("Calculating Please wait...");
  // One step per client on top of the starting 1: five clients give a range of 1 to 6, which is
  // full after the fifth.
  wait.ProgressBar1->setRange(1, int(list.size()) + 1);
  wait.ProgressBar1->setValue(1);
  wait.Step = 1;
  if (!pSaveToPDF) wait.show();
  RGridPaused paused(ClientGrid);
  TDeterReport r;
  r.ShowZeroTotals = pShowZeros;
  r.fStatementDate = StatementDate->date();
  r.SystemStart = MainForm ? MainForm->System_StartDate : QDate();
  r.CompLabel = Company();
  r.QRLabel1 = "Clients report";
  r.Client = "Client Name";
  r.GoodsStr = "prod_out";
  r.DebtorFlag = true;
  // Progress is set in here because the state is only at hand inside the work. Each call counts
  // one step and returns false once Stop is set, which tells Run to give up. The report object
  // belongs to the worker until OffThread returns; only then may this side read it.
  OffThread(wait, [&](const QSqlDatabase& db, RWorkState& state) {
    r.Progress = [&state](int, int, const QString&) {
      ++state.Done;
      return !state.Stop.load();
    };
    r.Run(db, list);
  });
  wait.close();
  const platform::PreparedReport report = r.Prepare(platform::Clock::Now());
  if (!pSaveToPDF) {
    OutputReport(report, PrintFlag);
    return;
  }
  SavedFiles.clear();
  // Both files come from the same run, the PDF from the prepared pages and the spreadsheet from
  // r.Sheet(). A path is listed only after its file was saved; an empty path ends the loop with an
  // exception.
  for (const char* name : {"OutstandingClients.pdf", "OutstandingClients.xls"}) {
    const QString path = MainForm ? MainForm->ExportAccountingFiles(name, false) : QString();
    if (path.isEmpty()) throw platform::Exception(QString("Cannot save ") + name);
    if (QString(name).endsWith(".pdf")) report.SavePdf(path);
    else platform::SaveSpreadsheet(path, "Outstanding clients", r.Sheet());
    SavedFiles << path;
  }
}

// With pUseSystemStartDate only the end date counts from the picker, so two of its buttons are
// disabled and the start is replaced by the system's start date. Both dates are stored in the
// form's members, which StatementPrint reads as well.
void TViewClientF::Debtors_Report(bool PrintFlag, bool pUseSystemStartDate) {
  TSelectDateForm picker(this);
  if (pUseSystemStartDate) {
    picker.BitBtn2->setEnabled(false);
    picker.MonthButton->setEnabled(false);
  }
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = pUseSystemStartDate && MainForm ? QDateTime(MainForm->System_StartDate, QTime(0, 0)) : picker.StartDate;
  EndDate = picker.EndDate;
  const std::vector<RListed> list = Listed();
  TWait_Form wait(this);
  wait.setWindowTitle("Calculating Please wait...");
  wait.ProgressBar1->setRange(1, int(list.size()) + 1);
  wait.Step = 1;
  wait.show();
  RGridPaused paused(ClientGrid);
  TDeterReport r;
  r.fStatementDate = StartDate.date();
  r.f_EDate = EndDate.date();
  r.CompLabel = Company();
  r.QRLabel1 = "Clients from: " + QLocale().toString(StartDate.date(), "dd MMM yyyy") + " to " +
               QLocale().toString(EndDate.date(), "dd MMM yyyy");
  r.GoodsStr = "prod_deb";
  r.DebtorFlag = true;
  r.Client = "Client Name";
  r.SetPeriodColumns();
  OffThread(wait, [&](const QSqlDatabase& db, RWorkState& state) {
    r.Progress = [&state](int, int, const QString&) {
      ++state.Done;
      return !state.Stop.load();
    };
    r.Run(db, list);
  });
  wait.close();
  OutputReport(r.Prepare(platform::Clock::Now()), PrintFlag);
}

void TViewClientF::Statusreport(bool PrintFlag) {
  if (ClientFilter.rowCount() == 0) return;
  const std::vector<RListed> list = Listed();
  TWait_Form wait(this);
  wait.setWindowTitle("Extracting Information...");
  wait.ProgressBar1->setRange(10, int(list.size()) * 10 + 10);
  wait.Step = 10;
  wait.show();
  RClientStatusReport report;
  // Read before the worker starts, because it comes from the main form, which belongs to the GUI
  // thread.
  const QString company = Company();
  OffThread(wait, [&](const QSqlDatabase& db, RWorkState&) {
    report = ClientStatusReport(db, list, company);
  });
  wait.close();
  OutputReport(PrepareClientStatus(report, platform::Clock::Now()), PrintFlag);
}

void TViewClientF::PaymentsReport(bool PrintFlag) {
  if (Payments.rowCount() == 0) {
    platform::ShowMessage("There is nothing to print");
    return;
  }
  platform::WaitCursor cursor;
  RPaymentReport r;
  r.Period = "Paymnets from " + StartDateEdit->text() + " to " + EndDateEdit->text();
  r.Comment = StatementComment(MainForm ? MainForm->theApplocation : QString());
  if (AllClients->isChecked()) {
    r.Customer = {"FOR ALL CLIENTS"};
  } else {
    const RStatementClient c = LoadStatementClient(Db(), SelectedClientID());
    QSqlQuery q = ExecSql(Db(), "select FIRSTNAME from CLIENTDETAILS where CLIENTID = ?", {SelectedClientID()});
    const QString first = q.next() ? q.value(0).toString() : QString();
    // The first name stands in for a client without a company name. The empty second entry leaves
    // a blank line above the address.
    r.Customer = {!c.Company.isEmpty() ? c.Company : first, QString()};
    // Any setting other than "0" prints the result of Set_Address; "0", also the default, prints
    // that of Set_Postal.
    if (platform::Registry().ReadString("Statement", "Client", "0").trimmed() != "0") r.Customer << Set_Address(c);
    else r.Customer << Set_Postal(c);
  }
  const bool zra = MainForm && MainForm->ZAR_Active;
  r.Letterhead = LoadMyAddress1([](const QString& f) { return MainForm ? MainForm->Get_CompInfo(f) : QString(); },
                                platform::Registry(), true, zra);
  r.Rows = Payments.Rows();
  // The totals are taken as the text on the screen, so the paper shows the same figures as the
  // form.
  r.PaymentTotal = PaymentText->text();
  r.DiscountTotal = DiscText->text();
  OutputReport(PreparePaymentReport(r, platform::Clock::Now()), PrintFlag);
}

// Loads its own client list and takes every row, as there is no filter here. Two connections are
// in play: db fills the list on this thread and worker runs the report, since Qt allows a
// connection to be used only by the thread that created it.
void PreviewOutstandingPayments() {
  TViewClientList clients;
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  clients.Load(db);
  std::vector<RListed> list;
  for (int r = 0; r < clients.rowCount(); ++r)
    list.push_back({clients.Field(r, "CLIENTID").toInt(), clients.Field(r, "CONTACT2"), clients.Field(r, "DAYACCOUNT")});
  TDeterReport report;
  report.fStatementDate = GetStatementDate();
  report.SystemStart = MainForm ? MainForm->System_StartDate : QDate();
  report.CompLabel = Company();
  report.QRLabel1 = "Outstanding client payments";
  report.Client = "Client Name";
  TWait_Form wait;
  wait.setWindowTitle("Calculating Please wait...");
  wait.ProgressBar1->setRange(1, int(list.size()) + 1);
  wait.ProgressBar1->setValue(1);
  wait.Step = 1;
  wait.show();
  OffThread(wait, [&](const QSqlDatabase& worker, RWorkState& state) {
    report.Progress = [&state](int, int, const QString&) {
      ++state.Done;
      return !state.Stop.load();
    };
    report.Run(worker, list);
  });
  wait.close();
  report.Prepare(platform::Clock::Now()).ShowPreview();
}

QStringList SaveOutstandingClients() {
  TViewClientF form;
  // Both flags must be set before DoFormShow, which is called directly, without show(). The result
  // is whatever paths are in SavedFiles afterwards.
  form.ShowAllOutStanding = true;
  form.SaveAllOutStanding = true;
  form.DoFormShow();
  return form.SavedFiles;
}

}  // namespace clients
