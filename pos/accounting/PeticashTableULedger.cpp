// The back office's "General Ledger" tab: the ledger entries of a period from the built ledger or assembled
// on the fly, the input and output VAT with their totals, the VAT summary with what is payable or due, and
// the four views as CSV files, alone or zipped and e-mailed through the cloud.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

using accounting::TLedgerSource;
using platform::Currency;

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// The grids delete nothing: the Delete key stops at them.
class TSwallowDelete : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
    if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Delete) return true;
    return QObject::eventFilter(pWatched, pEvent);
  }
};

QList<TColumn> Columns(const QStringList& pFields) {
  QList<TColumn> list;
  for (const QString& f : pFields) {
    const int width = f == QLatin1String("GL_DESCRIPTION") ? 200 : f == QLatin1String("GL_DC") ? 50 : 100;
    TColumn c{f, f, width};
    if (f.contains("AMOUNT") || f == QLatin1String("GL_DEBIT") || f == QLatin1String("GL_CREDIT") ||
        f == QLatin1String("TOTAL") || f == QLatin1String("GL_ACC_BALANCE") || f == QLatin1String("GL_VATRATE")) {
      c.Alignment = TAlignment::taRightJustify;
      c.Decimals = 2;
    }
    list << c;
  }
  return list;
}

void WarnWhileBuilding() {
  if (MainForm && MainForm->f_Build_GL_SyncThread_Running)
    platform::ShowMessage(MainForm->TheProductName +
                          " is busy building your ledger, thus your list might not be complete");
}

}  // namespace

void TPeticashTableForm::BuildLedgerTab() {
  auto* page = new QVBoxLayout(TabSheet8);
  auto* bar = new QHBoxLayout();
  Label35 = new QLabel(TabSheet8);
  Label35->setObjectName("Label35");
  bar->addWidget(Label35, 1);
  AdvGlowButton25 = AddButton(TabSheet8, "AdvGlowButton25", "Export GL to CSV", "Export GL to CSV",
                              &TPeticashTableForm::AdvGlowButton25Click);
  AdvGlowButton26 =
      AddButton(TabSheet8, "AdvGlowButton26", "Select date", "Select date", &TPeticashTableForm::AdvGlowButton26Click);
  AdvGlowButton27 = AddButton(TabSheet8, "AdvGlowButton27", "Refresh", "Refresh", &TPeticashTableForm::AdvGlowButton27Click);
  AdvGlowButton28 =
      AddButton(TabSheet8, "AdvGlowButton28", "Build Ledger", "Build Ledger", &TPeticashTableForm::AdvGlowButton28Click);
  for (TAdvGlowButton* b : {AdvGlowButton25, AdvGlowButton26, AdvGlowButton27, AdvGlowButton28}) {
    b->setMinimumSize(120, 34);
    bar->addWidget(b);
  }
  page->addLayout(bar);
  PageControl3 = new QTabWidget(TabSheet8);
  PageControl3->setObjectName("PageControl3");
  page->addWidget(PageControl3, 1);

  auto* swallow = new TSwallowDelete(this);
  const auto subTab = [&](const char* name, const char* caption, const char* gridName, TClientDataSet& set,
                          const QStringList& fields, QList<std::pair<QString, QLineEdit**>> boxes) {
    QWidget* tab = AddPage(PageControl3, name, caption);
    auto* layout = new QVBoxLayout(tab);
    auto* grid = new TDBGrid(tab);
    grid->setObjectName(gridName);
    grid->verticalHeader()->hide();
    grid->Columns = Columns(fields);
    set.SetData(fields, {});
    grid->SetDataSet(&set);
    grid->RefreshGrid();
    grid->installEventFilter(swallow);
    layout->addWidget(grid, 1);
    auto* totals = new QHBoxLayout();
    totals->addStretch(1);
    for (auto& [caption, box] : boxes) {
      QLabel* label = new QLabel(caption, tab);
      totals->addWidget(label);
      *box = new QLineEdit(tab);
      (*box)->setReadOnly(true);
      (*box)->setAlignment(Qt::AlignRight);
      (*box)->setMaximumWidth(150);
      totals->addWidget(*box);
      if (caption == QLatin1String("VAT Payable/ Due")) Label47 = label;
    }
    layout->addLayout(totals);
    return std::pair{tab, grid};
  };
  std::tie(tsGLTransactions, DBGrid5) = subTab("tsGLTransactions", "GL - Transactions", "DBGrid5", ds_qGL,
                                                accounting::kLedgerFields, {{"Debit", &edtGLDebit}, {"Credit", &edtGLCredit}});
  std::tie(tsInputVAT, DBGrid6) =
      subTab("tsInputVAT", "Input VAT", "DBGrid6", qGL_VAT_Input, accounting::kVatInputFields,
             {{"Excl Amount", &edt_IV_Amount}, {"Input VAT", &edt_IV_VAT}, {"Total", &edt_IV_Total}});
  std::tie(tsOutputVAT, DBGrid7) =
      subTab("tsOutputVAT", "Output VAT", "DBGrid7", qGL_VAT_Output, accounting::kVatOutputFields,
             {{"Excl Amount", &edt_OV_Amount}, {"Output VAT", &edt_OV_VAT}, {"Total", &edt_OV_Total}});
  std::tie(tsVATSummary, DBGrid8) =
      subTab("tsVATSummary", "VAT Summary", "DBGrid8", qGL_VAT_Summary, accounting::kVatSummaryFields,
             {{"Input VAT", &edt_VS_Input}, {"Output VAT", &edt_VS_Output}, {"VAT Payable/ Due", &edt_VS_Due}});
  Label47->setObjectName("Label47");
  const struct {
    QLineEdit* box;
    const char* name;
  } names[] = {{edtGLDebit, "edtGLDebit"},       {edtGLCredit, "edtGLCredit"},     {edt_IV_Amount, "edt_IV_Amount"},
               {edt_IV_VAT, "edt_IV_VAT"},       {edt_IV_Total, "edt_IV_Total"},   {edt_OV_Amount, "edt_OV_Amount"},
               {edt_OV_VAT, "edt_OV_VAT"},       {edt_OV_Total, "edt_OV_Total"},   {edt_VS_Input, "edt_VS_Input"},
               {edt_VS_Output, "edt_VS_Output"}, {edt_VS_Due, "edt_VS_Due"}};
  for (const auto& n : names) n.box->setObjectName(n.name);

  // The tool bar's "Email account export", before its stretch.
  AdvGlowButton24 = AddButton(ToolBar, "AdvGlowButton24", "Email Accounts", "Email account export",
                              &TPeticashTableForm::AdvGlowButton24Click);
  AdvGlowButton24->setMinimumSize(120, 40);
  if (auto* row = qobject_cast<QHBoxLayout*>(ToolBar->layout())) row->insertWidget(row->count() - 1, AdvGlowButton24);
}

// ---- totals ----

void TPeticashTableForm::SetGLTotals() {
  const QLocale locale;
  Label35->setText("GL transactions From " + locale.toString(StartDate.date(), QLocale::ShortFormat) + " To " +
                   locale.toString(EndDate.date(), QLocale::ShortFormat));
  ds_qGL.DisableControls();
  const Currency debit = accounting::SumOf(ds_qGL, "GL_DEBIT"), credit = accounting::SumOf(ds_qGL, "GL_CREDIT");
  ds_qGL.EnableControls();
  edtGLDebit->setText(debit.Format(2));
  edtGLCredit->setText(credit.Format(2));
}

void TPeticashTableForm::SetVATTotals(const QString& pKind) {
  const bool input = pKind == QLatin1String("input");
  TClientDataSet& set = input ? qGL_VAT_Input : qGL_VAT_Output;
  const Currency amount = accounting::SumOf(set, "GL_AMOUNT"), vat = accounting::SumOf(set, "GL_VATAMOUNT");
  (input ? edt_IV_Amount : edt_OV_Amount)->setText(amount.Format(2));
  (input ? edt_IV_VAT : edt_OV_VAT)->setText(vat.Format(2));
  (input ? edt_IV_Total : edt_OV_Total)->setText((amount + vat).Format(2));
}

void TPeticashTableForm::SetVATSummaryTotals() {
  Currency input, output;
  accounting::VatSummaryTotals(qGL_VAT_Summary, input, output);
  edt_VS_Input->setText(input.Format(2));
  edt_VS_Output->setText(output.Format(2));
  edt_VS_Due->setText((output - input).Format(2));
  Label47->setText(accounting::VatDueCaption(output - input));
}

// ---- the views ----

void TPeticashTableForm::OpenVATViews(TLedgerSource pSource) {
  fLedgerSource = pSource;
  const QSqlDatabase db = pSource == TLedgerSource::Memory && MemoryConnection ? MemoryConnection->Db() : StoreDb();
  const QDate from = StartDate.date(), to = EndDate.date();
  // All three are read before any shows: a failed read leaves the tab as it was.
  const QList<QVariantList> input =
      accounting::ReadLedgerView(db, pSource, accounting::VatInputSql(), accounting::kVatInputFields, from, to);
  const QList<QVariantList> output =
      accounting::ReadLedgerView(db, pSource, accounting::VatOutputSql(), accounting::kVatOutputFields, from, to);
  const QList<QVariantList> summary =
      accounting::ReadLedgerView(db, pSource, accounting::VatSummarySql(), accounting::kVatSummaryFields, from, to, 2);
  qGL_VAT_Input.SetData(accounting::kVatInputFields, input);
  SetVATTotals("input");
  qGL_VAT_Output.SetData(accounting::kVatOutputFields, output);
  SetVATTotals("output");
  qGL_VAT_Summary.SetData(accounting::kVatSummaryFields, summary);
  SetVATSummaryTotals();
}

namespace {

// The built ledger of the screen's period in the GL grid, then its VAT views.
void ShowBuiltLedger(TPeticashTableForm& f) {
  if (MainForm) MainForm->CommitWork();
  dmDBConnection->MainTransaction.StartTransaction();
  const QList<QVariantList> rows =
      accounting::ReadLedgerView(StoreDb(), TLedgerSource::Database, accounting::LedgerViewSql(TLedgerSource::Database),
                                 accounting::kLedgerFields, f.StartDate.date(), f.EndDate.date());
  f.ds_qGL.SetData(accounting::kLedgerFields, rows);
  f.SetGLTotals();
  f.OpenVATViews(TLedgerSource::Database);
}

}  // namespace

void TPeticashTableForm::AdvGlowButton26Click() {
  WarnWhileBuilding();
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  platform::WaitCursor wait;
  ShowBuiltLedger(*this);
}

void TPeticashTableForm::AdvGlowButton27Click() {
  WarnWhileBuilding();
  platform::WaitCursor wait;
  ShowBuiltLedger(*this);
}

void TPeticashTableForm::ViewLedgerOnTheFly1Click() {
  WarnWhileBuilding();
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  BuildLedgerOnTheFly();
}

void TPeticashTableForm::BuildLedgerOnTheFly() {
  if (!MainForm) return;
  platform::WaitCursor wait;
  // The sources are read whole before the memory ledger changes.
  QList<ledger::RLedgerRow> rows;
  MainForm->CommitWork();
  for (ledger::TLedgerSourceQuery* q : {&MainForm->qGL_1_0, &MainForm->qGL_1_1, &MainForm->qGL_2}) {
    q->Close();
    q->SetParam("Sdate", StartDate.date());
    q->SetParam("Edate", EndDate.date());
    q->Open();
    rows << ledger::ReadRows(*q);
    q->Close();
  }
  if (!MemoryConnection) MemoryConnection = std::make_unique<accounting::TMemoryLedger>();
  MemoryConnection->Create();
  AddLedgerRows(rows);
  ds_qGL.SetData(accounting::kLedgerFields,
                 accounting::ReadLedgerView(MemoryConnection->Db(), TLedgerSource::Memory,
                                            accounting::LedgerViewSql(TLedgerSource::Memory), accounting::kLedgerFields,
                                            StartDate.date(), EndDate.date()));
  SetGLTotals();
  OpenVATViews(TLedgerSource::Memory);
}

void TPeticashTableForm::AddLedgerRows(const QList<ledger::RLedgerRow>& pRows) {
  if (!MemoryConnection) {
    MemoryConnection = std::make_unique<accounting::TMemoryLedger>();
    MemoryConnection->Create();
  }
  MemoryConnection->AddRows(pRows);
}

// ---- the CSV files ----

QStringList TPeticashTableForm::ExportGLFiles(bool pWithDialogs, bool pDeleteFolder) {
  QStringList written;
  if (!MainForm || ds_qGL.IsEmpty()) return written;
  const QString company = MainForm->Get_CompInfo("Company");
  const QString file = accounting::SafeFilePart(company);
  const QString crlf = QStringLiteral("\r\n");
  const struct {
    TDBGrid* grid;
    QString title, header, name;
  } views[] = {
      {DBGrid5, "GL " + company, "Debit: " + edtGLDebit->text() + crlf + "Credit: " + edtGLCredit->text(),
       "GL_Export_" + file + ".csv"},
      {DBGrid6, "Input VAT " + company,
       "Amount: " + edt_IV_Amount->text() + crlf + "Input VAT: " + edt_IV_VAT->text() + crlf + "Total: " +
           edt_IV_Total->text(),
       "GL_Input_VAT_Export_" + file + ".csv"},
      {DBGrid7, "Output VAT " + company,
       "Amount: " + edt_OV_Amount->text() + crlf + "Output VAT: " + edt_OV_VAT->text() + crlf + "Total: " +
           edt_OV_Total->text(),
       "GL_Output_VAT_Export_" + file + ".csv"},
      {DBGrid8, "VAT Summary " + company,
       "Input VAT: " + edt_VS_Input->text() + crlf + "Output VAT: " + edt_VS_Output->text() + crlf + Label47->text() +
           ": " + edt_VS_Due->text(),
       "GL_Summary_VAT_Export_" + file + ".csv"},
  };
  bool first = true;
  for (const auto& v : views) {
    const bool deleteFolder = first && pDeleteFolder;
    first = false;
    // An empty view has no rows to report: its file is left out without a word.
    if (v.grid->DataSet()->IsEmpty()) continue;
    MainForm->ClearCSVBOX();
    MainForm->SelectAllRows(v.grid);
    if (!MainForm->ExportToCSV(v.grid, v.title, false, v.header)) continue;
    if (pWithDialogs) {
      MainForm->SaveCSV_FILE(v.name);
      continue;
    }
    const QString path = MainForm->ExportAccountingFiles(v.name, deleteFolder);
    if (path.isEmpty()) continue;
    platform::WriteCsvFile(path, MainForm->ListBox2);
    written << path;
  }
  if (pWithDialogs) {
    const QDate today = platform::Clock::Date();
    MainForm->ExportStockHolding(true, QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59, 999)));
  }
  return written;
}

// ---- e-mailing the books ----

bool TPeticashTableForm::AskBooksEmail(const QString& pQuestion, bool& pAsked, QString& pEmail) {
  pAsked = false;
  pEmail.clear();
  if (platform::MessageDlg(pQuestion, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return true;
  pAsked = true;
  if (platform::MessageDlg("Would you like to set a custome email address before sending?",
                           platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) {
    QString typed;
    if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", typed)) return false;
    if (!typed.trimmed().isEmpty() && IsInvalidEmail(typed.trimmed())) {
      platform::ShowMessage("Email is not valid");
      return false;
    }
    pEmail = typed.trimmed();
  }
  return true;
}

bool TPeticashTableForm::SendBooks(const QString& pArchive, const QString& pSubject, const QString& pMessage,
                                   const QString& pEmail) {
  if (!MainForm) return false;
  if (!QFile::exists(pArchive)) {
    platform::ShowMessage("Error: File not found");
    return false;
  }
  // The books leave the store only for a user who may see them, and only to an address that passes the
  // check: the company's own when none was typed.
  if (!MainForm->CheckAccess(17, MainForm->The_UserID, true)) return false;
  QString email = pEmail.trimmed();
  if (email.isEmpty()) email = MainForm->Get_CompInfo("email").trimmed();
  if (email.isEmpty() || IsInvalidEmail(email)) {
    platform::ShowMessage("Email is not valid");
    return false;
  }
  MainForm->LogError("Accounting files e-mailed", MainForm->The_UserID, "SendServerNotifyMessage",
                     MainForm->DoneBy(MainForm->The_UserID, false), email);
  MainForm->SendServerNotifyMessage("accounts", pSubject, pMessage, pArchive, QString(), QString(), QString(), email,
                                    false, false, true);
  return true;
}

void TPeticashTableForm::AdvGlowButton24Click() {
  if (!MainForm) return;
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  if (platform::MessageDlg("Export General Ledger?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  platform::WaitCursor wait;
  AdvGlowButton27Click();
  ExportGLFiles(false, true);
  const QString company = MainForm->Get_CompInfo("Company");
  const QString archive = MainForm->ExportAccountingFiles(
      "GLExport_" + accounting::SafeFilePart(company) + "_" + platform::Clock::Date().toString("ddMMyyyy") + ".zip",
      false);
  if (archive.isEmpty()) return;
  const QString folder = QFileInfo(archive).path();
  accounting::ZipFolder(folder, archive);
  bool asked = false;
  QString email;
  if (!AskBooksEmail("Would you like to email the GL export?", asked, email)) return;
  if (asked) SendBooks(archive, company + " GL - Export", "Please see attached general ledger export.", email);
  MainForm->ShellOpen(QUrl::fromLocalFile(folder).toString());
  platform::ShowMessage("Exported to: " + folder);
}
