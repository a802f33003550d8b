// The accounts screen's statements: one client's on paper or previewed, every client's that owes or is
// owed, and the statement as the receiver's CSV file.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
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
#include "pos/clients/StatementCsv.h"
#include "pos/clients/StatementInputU.h"
#include "pos/clients/StatementU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/InvoiceContent.h"
#include "pos/sales/WaitFormU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

QString CompanyInfo(const QString& field) { return MainForm ? MainForm->Get_CompInfo(field) : QString(); }

}  // namespace

void TViewClientF::OutputReport(const platform::PreparedReport& pReport, bool pPrint) {
  if (ReportOutput) {
    ReportOutput(pReport, pPrint);
    return;
  }
  if (!pPrint) {
    pReport.ShowPreview();
    return;
  }
  // The role's printer, else the system's default one.
  int index = -1;
  QString printer;
  if (MainForm && MainForm->GetPrinterIndex(index, "inv_p", printer) && index >= 0 && index < MainForm->ListBox1.size())
    printer = MainForm->ListBox1[index];
  else printer.clear();
  pReport.Print(printer);
}

void TViewClientF::StatementPrint(bool PrintFlag) {
  if (MainForm) MainForm->RefreshAllTables();
  if (StateCurrent->isChecked()) ViewAgePeriod(0, StatementDate->date(), false);
  if (!SelectedClients->isChecked()) {
    SelectedClients->setChecked(true);
    SelectedClientsClick();
  }
  const int cid = SelectedClientID();
  if (Clients.rowCount() == 0 || cid != gSelectedClientID) {
    platform::MessageDlg("Select period for statement", platform::MsgType::Confirmation, platform::mbOK);
    return;
  }
  platform::WaitCursor wait;
  RStatement s;
  s.ClientID = cid;
  s.Rows = Trans.Rows();
  s.Branches = BranchNames(Db(), s.Rows);
  if (StateCurrent->isChecked()) {
    s.DateCaption = "Statement date";
    s.DateText = QLocale().toString(StatementDate->date(), QLocale::ShortFormat);
  } else {
    s.DateCaption = "For period";
    s.DateText = QLocale().toString(StartDate.date(), QLocale::ShortFormat) + " " +
                 QLocale().toString(EndDate.date(), QLocale::ShortFormat);
  }
  const platform::Registry reg;
  s.ShowLogo = reg.ReadBool("Statement", "ShowLogo", false);
  if (s.ShowLogo) {
    s.LogoHeight = reg.ReadString("Statement", "PicHeight", "113").toDouble();
    s.LogoWidth = reg.ReadString("Statement", "PicWidth", "169").toDouble();
    const QString logo = reg.ReadString("Statement", "LogoLoc", "");
    if (!logo.isEmpty() && !s.Logo.load(logo)) throw platform::Exception("Cannot load the logo " + logo);
    if (s.LogoHeight <= 0) s.LogoHeight = 113;
    if (s.LogoWidth <= 0) s.LogoWidth = 169;
  }
  s.Comment = StatementComment(MainForm ? MainForm->theApplocation : QString());
  s.ForText = "For: " + QLocale().toString(StartDate.date(), "dd MMM yyyy");
  const bool zra = MainForm && MainForm->ZAR_Active;
  s.Customer = CustomerBlock(LoadStatementClient(Db(), cid), zra);
  s.Letterhead = LoadMyAddress1(CompanyInfo, reg, true, zra);
  // The footer is always the ageing of the statement date, whatever period is listed.
  s.Ageing = GetTotals(Db(), cid, StatementDate->date(), MainForm ? MainForm->System_StartDate : QDate());
  s.Lines = AccountLines(s.Ageing.BroughtForward(), Statement_PaymentQ(Db(), cid, StartDate.date(), EndDate.date()));
  const platform::PreparedReport report = PrepareStatement(s);
  OutputReport(report, PrintFlag);
  repaint();
}

void TViewClientF::PrintAllToolClick() {
  if (MainForm) MainForm->RefreshAllTables();
  NotAvailable("Print Options");
  if (platform::MessageDlg("Print a statement for each client", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  const bool autoSelect = StateCurrent->isChecked();
  StateCurrent->setChecked(false);
  const int count = ClientFilter.rowCount();
  TWait_Form waitForm(this);
  waitForm.InfoLable->setText("Printing Statements Please Wait...");
  waitForm.ProgressBar1->setRange(10, count * 10 + 10);
  waitForm.ProgressBar1->setValue(10);
  waitForm.Step = 10;
  waitForm.show();
  platform::WaitCursor wait;
  try {
    for (int i = 0; i < count; ++i) {
      waitForm.StepIt();
      QCoreApplication::processEvents();
      ClientGrid->setCurrentIndex(ClientFilter.index(i, 0));
      AccStatusOk();
      if (DP_Total == Currency()) continue;
      // The newest period that carries a balance.
      int age = 150;
      const Currency periods[] = {Cur_P_Total, Day_30, Day_60, Day_90, Day_120};
      for (int k = 0; k < 5; ++k)
        if (periods[k] != Currency()) {
          age = k * 30;
          break;
        }
      ViewAgePeriod(age, StatementDate->date(), true);
      StatementPrint(true);
    }
  } catch (const std::exception& e) {
    StateCurrent->setChecked(autoSelect);
    platform::MessageDlg("All Client Statements could not be printed!\n" + QString::fromLocal8Bit(e.what()),
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  StateCurrent->setChecked(autoSelect);
}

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
    if (!input.FContinue) return;
    e.CompanyName = input.FCompanyName;
    e.CompanyCode = input.FCompanyCode;
    e.SupplierCode = input.FSupplierCode;
    e.StatementAccNum = input.FStatementAccNum;
  }
  QString file = platform::Dialogs::Instance().SaveFileName("Export Statement", QString(),
                                                            "Comma separated file (*.csv)");
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += ".CSV";
  e.StatementDate = StatementDate->date();
  e.ClosingBalance = DP_Total;
  const QByteArray bytes = StatementCsvBytes(StatementCsvLines(e, Trans.Rows(), Payments.Rows()));
  // The file is replaced whole or not at all.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    throw platform::Exception("Cannot write the file " + file + ": " + out.errorString());
}

std::function<void()> TViewClientF::BuiltCommand(const QString& pCaption) {
  if (pCaption == "Preview Statement") return [this] { StatementPrint(false); };
  if (pCaption == "Print Statement") return [this] { StatementPrint(true); };
  if (pCaption == "Print ALL Statements") return [this] { PrintAllToolClick(); };
  if (pCaption == "Export Statement") return [this] { ExportStatement1Click(); };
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
  if (pCaption == "Export invoice") return [this] { Exportinvoice1Click(); };
  if (pCaption == "Allocate Payment") return [this] { AllocatePayment1Click(); };
  if (pCaption == "Set invoice number") return [this] { Allocatetoinvoice1Click(); };
  if (pCaption == "Select invoice") return [this] { Selectinvoice1Click(); };
  if (pCaption == "Set payment allocation date") return [this] { Changeallocationdate1Click(); };
  if (pCaption == "Split payment") return [this] { SplitPayment1Click(); };
  if (pCaption == "Edit receive date") return [this] { EditReceiveDate1Click(); };
  if (pCaption == "Remove payment") return [this] { Removepayment1Click(); };
  return MaintCommand(pCaption);
}

}  // namespace clients
