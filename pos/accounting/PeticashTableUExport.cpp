// The back office's "Accounting Export": the month's management reports written as files into the day's
// export folder, one "Extract..." item each or all at once with "Export All", which zips the folder, can
// send the zip through the cloud and opens the folder.
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtCore/QUrl>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/AccountServices.h"
#include "pos/accounting/IncomeU.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockservices/StockSnapshot.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// fSavePDF is set for one step and cleared again, whatever the step throws.
struct TSaveToFile {
  explicit TSaveToFile(bool& pFlag) : fFlag(pFlag) { fFlag = true; }
  ~TSaveToFile() { fFlag = false; }
  bool& fFlag;
};

}  // namespace

void TPeticashTableForm::SetMonthPeriod() {
  if (!MainForm) return;
  const QDate start = StartDate.date();
  MainForm->GetMonthDates(StartDate, EndDate, start.year(), start.month(), false);
}

// ---- the "Extract..." items ----

void TPeticashTableForm::PrintPL1Click() {
  // The statement writes its files as it shows; it is never left on the screen.
  TIncomeStatmentForm statement(this);
  statement.GPrintOnStartUp = true;
  statement.SaveToFile = true;
  statement.show();
  statement.hide();
}

void TPeticashTableForm::MonthViewToFile(int pFixed) {
  TSaveToFile toFile(fSavePDF);
  SetMonthPeriod();
  FixedBox->setCurrentIndex(pFixed);
  FixedBoxChange();
  Book.Load_PL_AsPer();
  SetDateLabel();
  update_Grid();
  PrintReport(false);
}

void TPeticashTableForm::StockHolding2Click() {
  if (!MainForm) return;
  const QDateTime now = platform::Clock::Now();
  MainForm->ExportStockHolding(false, now, now);
}

void TPeticashTableForm::OutstandingClients1Click() { clients::SaveOutstandingClients(); }

void TPeticashTableForm::OwingSuppliers1Click() { purchasing::PreviewOwingSuppliers(this); }

void TPeticashTableForm::CashupTotals1Click() {
  if (!MainForm) return;
  const QDate start = StartDate.date();
  TCashOffForm cashOff(this);
  cashOff.DoFormShow();
  MainForm->GetMonthDates(cashOff.StartDate, cashOff.EndDate, start.year(), start.month(), false);
  cashOff.SavePDFReport = true;
  cashOff.DoPeriodTotals(false);
  const QString pdf = MainForm->ExportAccountingFiles("CashUpTotals.pdf", false);
  const QString xls = MainForm->ExportAccountingFiles("CashUpTotals.xls", false);
  if (!pdf.isEmpty()) cashOff.Print_SLip(false, false, QString(), pdf, false);
  if (!xls.isEmpty()) cashOff.Print_SLip(false, false, xls, QString(), false);
}

void TPeticashTableForm::BankTransactions1Click() {
  const QList<accounting::RBankAccount> accounts = accounting::BankAccNames(dmDBConnection->QueltoDBConnection.Db());
  for (const accounting::RBankAccount& account : accounts) {
    int at = dbBankBox->findData(account.ID);
    if (at < 0) {
      dbBankBox->addItem(account.Name, account.ID);
      at = dbBankBox->count() - 1;
    }
    dbBankBox->setCurrentIndex(at);
    TSaveToFile toFile(fSavePDF);
    SetMonthPeriod();
    RefreshBankView();
    if (!qBank.IsEmpty()) PrintBankTransactions(true);
  }
}

void TPeticashTableForm::PettyCash2Click() {
  TSaveToFile toFile(fSavePDF);
  SetMonthPeriod();
  RefreshCashView();
  if (!qPetty_Cash.IsEmpty()) PrintPettyTransactions(true);
}

void TPeticashTableForm::InventorySnapshot1Click() {
  if (!MainForm) return;
  const int before = MainForm->SnapshotsRunning();
  TViewPForm inventory(this);
  inventory.Saveentireproductholding1Click();
  if (MainForm->SnapshotsRunning() <= before) return;  // not confirmed
  // The sheet the snapshot writes is known once its unit has ended.
  const std::shared_ptr<TRunSnapshot_Thread> run = MainForm->f_Snapshot_Thread.lock();
  if (MainForm->SnapshotsRunning() > before) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
      if (MainForm->SnapshotsRunning() <= before) loop.quit();
    });
    poll.start(20);
    loop.exec();
  }
  if (!run || run->SheetID < 0) return;
  TStockTakeViewF sheet(this);
  sheet.SaveStockTake(run->SheetID);
}

void TPeticashTableForm::BalanceSheet2Click() {
  CalculateBalanceSheet();
  fPrintRow = 2;
  PrintBalanceSheet(true);
}

void TPeticashTableForm::GeneralLedger1Click() {
  AdvGlowButton27Click();
  ExportGLFiles(false, false);
}

// ---- "Export All" ----

void TPeticashTableForm::ExportAll1Click() {
  if (!MainForm) return;
  if (YearEdit->value() != platform::Clock::Date().year() + 1 &&
      platform::MessageDlg("Your balance sheet year is set to: " + QString::number(YearEdit->value()) +
                               " Is this correct",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  SelectDate1Click();
  if (platform::MessageDlg("Export Management Reports?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  platform::WaitCursor wait;
  PrintPL1Click();
  OutstandingClients1Click();
  OwingSuppliers1Click();
  CashupTotals1Click();
  Sales1Click();
  Stock1Click();
  Expense2Click();
  BankTransactions1Click();
  PettyCash2Click();
  BalanceSheet2Click();
  InventorySnapshot1Click();
  GeneralLedger1Click();
  MainForm->ExportStockHolding(true, StartDate, EndDate);

  const QString archive = MainForm->ExportAccountingFiles("AccountingExport.zip", false);
  if (archive.isEmpty()) return;
  const QString folder = QFileInfo(archive).path();
  accounting::ZipFolder(folder, archive);
  bool asked = false;
  QString email;
  if (!AskBooksEmail("Would you like to email the account export?", asked, email)) return;
  if (asked)
    SendBooks(archive, MainForm->Get_CompInfo("Company") + " Accounting Export", "Please see attached accounting export.",
              email);
  MainForm->ShellOpen(QUrl::fromLocalFile(folder).toString());
  platform::ShowMessage("Exported to: " + folder);
}
