// The accounts screen's statements: one client's on paper or previewed, every client's that owes or is
// owed, and the statement as the receiver's CSV file.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <deque>
#include <mutex>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/BackOffice.h"
#include "pos/clients/DeterReportU.h"
#include "pos/clients/ReportThread.h"
#include "pos/clients/StatementBuilder.h"
#include "pos/clients/StatementCsv.h"
#include "pos/clients/StatementInputU.h"
#include "pos/clients/StatementU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/InvoicePrinter.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/documents/StatementCommentU.h"
#include "pos/sales/WaitFormU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// Produces client statements from shared parts: StatementCommon gathers letterhead, comment and
// logo once, a builder adds a client's figures, and OutputReport sends the result to preview or
// paper. A single statement reuses the ledger rows on the screen, so the right client and period
// must be loaded first. The run over the listed clients builds on a worker thread and passes
// finished statements through a locked queue to be printed on this side. The CSV export takes the
// screen's rows too. BuiltCommand ties the screen's captions to these and the other commands.
QString CompanyInfo(const QString& field) { return MainForm ? MainForm->Get_CompInfo(field) : QString(); }

// The letterhead, comment and logo every statement of a run prints; a logo that cannot be read stops it.
RStatementCommon StatementCommon(bool pAutoSelect, const QDate& pStatementDate) {
  RStatementCommon c;
  c.StatementDate = pStatementDate;
  c.SystemStart = MainForm ? MainForm->System_StartDate : QDate();
  c.AutoSelect = pAutoSelect;
  c.ZraActive = MainForm && MainForm->ZAR_Active;
  const platform::Registry reg;
  c.ShowLogo = reg.ReadBool("Statement", "ShowLogo", false);
  if (c.ShowLogo) {
    c.LogoHeight = reg.ReadString("Statement", "PicHeight", "113").toDouble();
    c.LogoWidth = reg.ReadString("Statement", "PicWidth", "169").toDouble();
    const QString logo = reg.ReadString("Statement", "LogoLoc", "");
    // An empty path is accepted and leaves the logo blank. A path that fails to load throws here,
    // before a statement has been built or printed.
    if (!logo.isEmpty() && !c.Logo.load(logo)) throw platform::Exception("Cannot load the logo " + logo);
    if (c.LogoHeight <= 0) c.LogoHeight = 113;
    if (c.LogoWidth <= 0) c.LogoWidth = 169;
  }
  c.Comment = StatementComment(MainForm ? MainForm->theApplocation : QString());
  c.Letterhead = LoadMyAddress1(CompanyInfo, reg, true, c.ZraActive);
  return c;
}

}  // namespace

void TViewClientF::OutputReport(const platform::PreparedReport& pReport, bool pPrint) {
  // A ReportOutput that is set takes over completely: it gets the report and the print flag, and
  // neither the preview nor the printer is touched.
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

void TViewClientF::StatementPrint(bool PrintFlag) {
  if (MainForm) MainForm->RefreshAllTables();
  if (StateCurrent->isChecked()) ViewAgePeriod(0, StatementDate->date(), false);
  if (!SelectedClients->isChecked()) {
    SelectedClients->setChecked(true);
    // setChecked does not emit clicked, so the click handler is called by hand to bring the lists
    // in line with the button.
    SelectedClientsClick();
  }
  const int cid = SelectedClientID();
  // BuildStatement below gets the client number and the ledger rows separately, so the two must
  // belong together. If the marked client is not gSelectedClientID, the user is asked to select a
  // period and nothing is printed.
  if (Clients.rowCount() == 0 || cid != gSelectedClientID) {
    platform::MessageDlg("Select period for statement", platform::MsgType::Confirmation, platform::mbOK);
    return;
  }
  platform::WaitCursor wait;
  const RStatementCommon common = StatementCommon(StateCurrent->isChecked(), StatementDate->date());
  const RStatement s = BuildStatement(Db(), common, cid, Trans.Rows(), StartDate.date(), EndDate.date());
  OutputReport(PrepareStatement(s), PrintFlag);
  repaint();
}

void TViewClientF::PrintAllToolClick() {
  if (MainForm) MainForm->RefreshAllTables();
  documents::ShowPrintOptions(this);
  if (platform::MessageDlg("Print a statement for each client", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  const bool autoSelect = StateCurrent->isChecked();
  StateCurrent->setChecked(false);
  // Puts the tick back on each way out, including an exception from StatementCommon or from the
  // worker. It is declared before the wait form and so is destroyed after it.
  struct RRestore {
    QAction* Tick;
    bool Was;
    ~RRestore() { Tick->setChecked(Was); }
  } restore{StateCurrent, autoSelect};
  std::vector<int> ids;
  for (const RListed& l : Listed()) ids.push_back(l.ID);
  const int count = int(ids.size());
  TWait_Form waitForm(this);
  waitForm.InfoLable->setText("Printing Statements Please Wait...");
  // Ten units per client above the starting 10: three clients give a range of 10 to 40.
  waitForm.ProgressBar1->setRange(10, count * 10 + 10);
  waitForm.ProgressBar1->setValue(10);
  waitForm.Step = 10;
  waitForm.show();
  platform::WaitCursor wait;
  // Made on this side before the worker starts, as it reads the main form and the registry. The
  // worker only reads it.
  const RStatementCommon common = StatementCommon(false, StatementDate->date());
  // The worker ages every client in one pass and builds each statement; this side prints them as they
  // come, so those printed before a failure stay printed.
  std::mutex lock;
  // Guarded by lock on both sides: the worker appends at the back, printReady takes from the
  // front, so statements are printed in the order they were built.
  std::deque<RStatement> ready;
  const auto printReady = [&] {
    for (;;) {
      RStatement s;
      {
        // The lock is held only while one statement is moved out. Printing happens after this
        // block, so a slow printer does not keep the worker from adding the next one.
        const std::lock_guard<std::mutex> hold(lock);
        if (ready.empty()) return;
        s = std::move(ready.front());
        ready.pop_front();
      }
      OutputReport(PrepareStatement(s), true);
    }
  };
  try {
    OffThread(
        waitForm,
        [&](const QSqlDatabase& db, RWorkState& state) {
          BuildAllStatements(
              db, common, ids,
              [&state] {
                ++state.Done;
                // False asks the builder to stop. Statements already in the queue are not removed
                // by this.
                return !state.Stop.load();
              },
              [&](RStatement&& s) {
                const std::lock_guard<std::mutex> hold(lock);
                ready.push_back(std::move(s));
              });
        },
        printReady);
  } catch (const EDatabaseError& e) {
    // Only database errors are told here. Other exceptions, such as one from printing, leave the
    // method, and the tick is still restored.
    platform::MessageDlg("All Client Statements could not be printed!\n" + e.Message(), platform::MsgType::Error,
                         platform::mbOK);
  }
}

// Exports what the screen shows at the moment: the loaded ledger and payment rows with DP_Total as
// the closing balance. Nothing is written until the rows, the codes and a file name are all there.
void TViewClientF::ExportStatement1Click() {
  if (Trans.rowCount() == 0) {
    platform::MessageDlg("There is no statement data to export", platform::MsgType::Information, platform::mbOK);
    return;
  }
  const int row = SelectedRow();
  if (row < 0) {
    platform::MessageDlg("Please select a period to export", platform::MsgType::Information, platform::mbOK);
    return;
  }
  RStatementExport e;
  {
    TfrmStatementInput input(this);
    input.edt1->setText(Clients.Field(row, "COMPANY"));
    input.ShowModal();
    // Leaving the input form without FContinue ends the export before a file name is asked for.
    if (!input.FContinue) return;
    e.CompanyName = input.FCompanyName;
    e.CompanyCode = input.FCompanyCode;
    e.SupplierCode = input.FSupplierCode;
    e.StatementAccNum = input.FStatementAccNum;
  }
  QString file = platform::Dialogs::Instance().SaveFileName("Export Statement", QString(),
                                                            "Comma separated file (*.csv)");
  if (file.isEmpty()) return;
  // Only a name without a suffix is extended: "march" becomes "march.CSV", while "march.txt" stays
  // as typed.
  if (QFileInfo(file).suffix().isEmpty()) file += ".CSV";
  e.StatementDate = StatementDate->date();
  e.ClosingBalance = DP_Total;
  const QByteArray bytes = StatementCsvBytes(StatementCsvLines(e, Trans.Rows(), Payments.Rows()));
  // The file is replaced whole or not at all.
  QSaveFile out(file);
  // The tests run from left to right, so commit is reached only after every byte was taken. On a
  // short write the temporary file is dropped and an existing file keeps its content.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    throw platform::Exception("Cannot write the file " + file + ": " + out.errorString());
}

// Captions are compared exactly, so a changed menu text must be changed here too. The returned
// functions hold this and must not be called after the form is gone.
std::function<void()> TViewClientF::BuiltCommand(const QString& pCaption) {
  if (pCaption == "Preview Statement") return [this] { StatementPrint(false); };
  if (pCaption == "Print Statement") return [this] { StatementPrint(true); };
  if (pCaption == "Print ALL Statements") return [this] { PrintAllToolClick(); };
  if (pCaption == "Print Options") return [this] { documents::ShowPrintOptions(this); };
  if (pCaption == "Export Statement") return [this] { ExportStatement1Click(); };
  // The trailing space is part of both captions. The print flag is fixed when the command is
  // built, but ShowAllClientsReport is read each time it runs.
  if (pCaption == "Preview all Outstanding " || pCaption == "Print all Outstanding ") {
    const bool print = pCaption.startsWith("Print");
    return [this, print] { Debtors_Outstanding(print, ShowAllClientsReport->isChecked(), false); };
  }
  if (pCaption == "Status Report Preview") return [this] { Statusreport(false); };
  if (pCaption == "Status Report Print") return [this] { Statusreport(true); };
  if (pCaption == "Preview report") return [this] { PaymentsReport(false); };
  if (pCaption == "Print report") return [this] { PaymentsReport(true); };
  if (pCaption == "Received Payment" || pCaption == "Receive Payment") return [this] { PaymentRecieved2Click(); };
  if (pCaption == "Link Invoice To Client") return [this] { Caption1Click(); };
  if (pCaption == "Edit reference") return [this] { EditReference1Click(); };
  if (pCaption == "Edit description") return [this] { EditDescription1Click(); };
  if (pCaption == "Change order number") return [this] { ChangeOrderNumber1Click(); };
  if (pCaption == "Transaction details..." || pCaption == "Transaction") return [this] { TransGridDblClick(); };
  if (pCaption == "Vosk Payments") return [this] { VoskPayments1Click(); };
  if (pCaption == "Cash flow")
    return [this] {
      // Right 6 is asked at each click, not when the command is built. Without a main form nothing
      // opens.
      if (MainForm && MainForm->CheckAccess(6, MainForm->The_UserID, true)) accounting::ShowBackOffice(this);
    };
  if (pCaption == "Export invoice") return [this] { Exportinvoice1Click(); };
  if (pCaption == "Allocate Payment") return [this] { AllocatePayment1Click(); };
  if (pCaption == "Set invoice number") return [this] { Allocatetoinvoice1Click(); };
  if (pCaption == "Select invoice") return [this] { Selectinvoice1Click(); };
  if (pCaption == "Set payment allocation date") return [this] { Changeallocationdate1Click(); };
  if (pCaption == "Split payment") return [this] { SplitPayment1Click(); };
  if (pCaption == "Edit receive date") return [this] { EditReceiveDate1Click(); };
  if (pCaption == "Remove payment") return [this] { Removepayment1Click(); };
  // A caption not matched above is passed on, so MaintCommand decides what an unknown one gives.
  return MaintCommand(pCaption);
}

}  // namespace clients
