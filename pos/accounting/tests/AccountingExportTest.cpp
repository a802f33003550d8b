// "Accounting Export": the questions before "Export All" writes anything, the whole run with its zip and
// its send, two runs on one day in one folder, and the month-view items that leave the month as the period.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/ZipArchive.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "testsupport/WaitFor.h"

namespace {

using booktest::kFrom;
using booktest::kTo;

// The clock is fixed on 2 April 2026, so March is a closed period behind the run and "today" falls
// in April. Whatever the export would send out lands in Sent, and the folder and its zip are read
// back from disk to see what a run wrote.
class AccountingExportTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    // Set before the form is built, so the screen opens on this day. The year matters too: with
    // 2026 on the clock, a balance sheet year of 2027 counts as next year and 2026 does not.
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Cafe', EMAIL = 'books@cafe.example' where YOURKEY = 1");
    // A product on the shelf, so that the inventory snapshot has a sheet to write.
    ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE) values "
                   "(801, 'Beans', 'FOOD', 12, 10, 23)");
    Commit();
    Form->The_UserID = backoffice::kHolder;
    // Takes the place of the real send: each notification is kept for the test to look at. The
    // lambda holds this, so TearDown clears the hook before the fixture goes.
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    f = std::make_unique<TPeticashTableForm>();
    f->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    f.reset();
    // An export can leave an inventory snapshot running in the background. The test waits until
    // none is left before it drops the hook, the clock and the base fixture under it.
    testsupport::WaitFor([this] { return Form->SnapshotsRunning() == 0; });
    Form->ServerNotify = nullptr;
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Only the directory part of the answer is used, so the name "x" has no meaning. The path comes
  // from the main form itself, so the tests follow wherever it puts the day's export.
  QString Folder() { return QFileInfo(Form->ExportAccountingFiles("x", false)).path(); }
  QStringList Files() {
    QStringList files;
    QDir dir(Folder());
    for (const QString& name : dir.entryList(QDir::Files)) files << name;
    return files;
  }
  // Gives a handler that plays the user: it fills the picker with the first day's midnight and the
  // last day's final millisecond, then answers OK. The cast to a reference throws if another
  // dialog comes up in its place.
  static std::function<int(platform::Form&)> Period(QDate from, QDate to) {
    return [from, to](platform::Form& w) {
      auto& picker = dynamic_cast<TSelectDateForm&>(w);
      picker.StartDate = QDateTime(from, QTime(0, 0));
      picker.EndDate = QDateTime(to, QTime(23, 59, 59, 999));
      return platform::mrOk;
    };
  }
  // The questions and notes of the reports between "Export Management Reports?" and the e-mail question.
  static void ScriptReports(testsupport::ScriptedDialogs& d, bool pStockHeld = false) {
    // The expectations stand in the order the export raises them, so a report that is added,
    // dropped or moved means a change here.
    d.ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; })  // owing suppliers
        .ExpectMessage("No information is availble")  // the cash-up screen without a shift
        .ExpectMessage("Snapshot all your product qty?", platform::mrYes)
        .ExpectMessage("Snapshot started, it will run in background")
        .ExpectMessage("No printers were found on the system");  // the snapshot's sheet, written to file
    // The inventory run leaves a stock holding dated today. A period that takes in today after
    // such a run has rows to export, and this message does not come.
    if (!pStockHeld) d.ExpectMessage("No rows are selected to export");  // no stock holding recorded in the period
  }
  // One whole run over the period, answering No to the e-mail.
  void ExportAll(QDate from, QDate to, bool pStockHeld) {
    // Each run has its own script, so a test can call this twice with different answers for the
    // stock holding.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", Period(from, to))
        .ExpectMessage("Export Management Reports?", platform::mrYes);
    ScriptReports(*dialogs, pStockHeld);
    dialogs->ExpectMessage("Would you like to email the account export?", platform::mrNo)
        .ExpectMessage("Exported to: " + Folder());
    f->ExportAll1->trigger();
  }
  QStringList Zipped() {
    QStringList names;
    for (const platform::ZipEntry& e : platform::ZipReader(Folder() + "/AccountingExport.zip").Entries())
      names << e.Name;
    // Comparing two string lists also compares their order, so the entries are sorted and not left
    // in the order they were packed.
    names.sort();
    return names;
  }

  std::unique_ptr<TPeticashTableForm> f;
  std::vector<TMainForm::RServerNotify> Sent;
};

// For 2026 the question comes first and a No ends the run before a period is asked. For 2027 no
// question comes; cancelling the period does not end the run, only the No to the reports does. In
// both cases the folder must stay empty.
TEST_F(AccountingExportTest, TheBalanceSheetYearIsAskedOnlyWhenItIsNotNextYear) {
  for (const int year : {2027, 2026}) {
    SCOPED_TRACE(year);
    f->YearEdit->setValue(year);
    testsupport::ScopedDialogs dialogs;
    if (year != 2027)
      dialogs->ExpectMessage("Your balance sheet year is set to: 2026 Is this correct", platform::mrNo);
    else
      dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; })
          .ExpectMessage("Export Management Reports?", platform::mrNo);
    f->ExportAll1->trigger();
  }
  EXPECT_TRUE(Files().isEmpty()) << "nothing written: " << Files().join(", ").toStdString();
}

TEST_F(AccountingExportTest, ACancelledPeriodStillExportsTheScreensPeriodAndSendsToACheckedAddress) {
  // Next year by the fixed clock, so the year question stays out of the script.
  f->YearEdit->setValue(2027);
  // A period inside the month, 10 to 20 March. It shows that the cancelled picker leaves the
  // screen's own dates in use, and the checks after the run show them widened to 1 to 31 March.
  f->StartDate = QDateTime(QDate(2026, 3, 10), QTime(0, 0));
  f->EndDate = QDateTime(QDate(2026, 3, 20), QTime(23, 59));
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; })
      .ExpectMessage("Export Management Reports?", platform::mrYes);
  ScriptReports(*dialogs);
  dialogs->ExpectMessage("Would you like to email the account export?", platform::mrYes)
      .ExpectMessage("Would you like to set a custome email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString("boss@cafe.example"))
      .ExpectMessage("Exported to: " + Folder());
  f->ExportAll1->trigger();
  // The month views left the period on the month of its start.
  EXPECT_EQ(f->StartDate, QDateTime(kFrom, QTime(0, 0)));
  EXPECT_EQ(f->EndDate, QDateTime(kTo, QTime(23, 59, 59, 999)));
  const QStringList files = Files();
  for (const char* name : {"IncomeStatment.pdf", "IncomeStatment.xls", "CashUpTotals.pdf", "CashUpTotals.xls",
                           "Bank_FNB Cheque.csv", "PettyCash.csv", "BalanceSheet.pdf", "OutstandingClients.pdf",
                           "Ledger Details sales.pdf", "Ledger Details stock.xls", "Ledger Details expense.pdf",
                           "InventorySnapshot.pdf", "AccountingExport.zip"})
    EXPECT_TRUE(files.contains(name)) << name << " in " << files.join(", ").toStdString();
  // The zip must hold every file of the folder except itself, so its own name is taken out before
  // the two lists are compared.
  QStringList withoutZip = files;
  withoutZip.removeAll("AccountingExport.zip");
  EXPECT_EQ(Zipped(), withoutZip);
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_EQ(Sent[0].MType, "accounts");
  EXPECT_EQ(Sent[0].Subject, "Corner Cafe Accounting Export");
  EXPECT_EQ(Sent[0].Message, "Please see attached accounting export.");
  EXPECT_EQ(Sent[0].Email, "boss@cafe.example");
  // Only the zip is attached, not the single reports beside it.
  EXPECT_EQ(Sent[0].Files, QStringList{Folder() + "/AccountingExport.zip"});
  EXPECT_EQ(Form->Opened, QStringList{QUrl::fromLocalFile(Folder()).toString()});
}

TEST_F(AccountingExportTest, AnAddressWithABlankIsRefusedNothingIsSentAndTheFolderStaysShut) {
  f->YearEdit->setValue(2027);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", Period(kFrom, kTo)).ExpectMessage("Export Management Reports?", platform::mrYes);
  ScriptReports(*dialogs);
  // The address is asked for after the reports are done. The refusal comes in place of the
  // "Exported to" note, so that note is not in this script.
  dialogs->ExpectMessage("Would you like to email the account export?", platform::mrYes)
      .ExpectMessage("Would you like to set a custome email address before sending?", platform::mrYes)
      .ExpectInput("Enter email", QString("a b@x.com"))
      .ExpectMessage("Email is not valid");
  f->ExportAll1->trigger();
  EXPECT_TRUE(Sent.empty());
  EXPECT_TRUE(Form->Opened.isEmpty());
}

TEST_F(AccountingExportTest, TwoRunsOnOneDayShareTheFolderAndTheSecondZipHoldsBoth) {
  f->YearEdit->setValue(2027);
  ExportAll(kFrom, kTo, false);
  const QStringList first = Files();
  // Without this file from the first run, the later check that March's bank file is still there
  // would prove nothing.
  ASSERT_TRUE(first.contains("Bank_FNB Cheque.csv"));
  // April has no bank rows: its run writes no bank file, and March's stays in the folder and the zip.
  // April holds the stock holding the first run recorded today.
  ExportAll(QDate(2026, 4, 1), QDate(2026, 4, 30), true);
  const QStringList zipped = Zipped();
  EXPECT_TRUE(zipped.contains("Bank_FNB Cheque.csv"));
  // The first run's zip already lies in the folder when the second one packs it, and it must not
  // end up inside the new zip.
  EXPECT_FALSE(zipped.contains("AccountingExport.zip"));
  QStringList withoutZip = first;
  withoutZip.removeAll("AccountingExport.zip");
  for (const QString& name : withoutZip) EXPECT_TRUE(zipped.contains(name)) << name.toStdString();
}

TEST_F(AccountingExportTest, TheMonthViewsLeaveTheWholeMonthOfTheFormerStartAsThePeriod) {
  const struct {
    // A pointer to member lets the table name the menu item, and each round reads it from the
    // form.
    QAction* TPeticashTableForm::*item;
    const char* file;
  } cases[] = {
      {&TPeticashTableForm::Sales1, "Ledger Details sales"},
      {&TPeticashTableForm::Stock1, "Ledger Details stock"},
      {&TPeticashTableForm::Expense2, "Ledger Details expense"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The period runs over a month's end, 17 March to 5 April. The month is taken from the start
    // alone, so the expected result is the whole of March and nothing of April.
    f->StartDate = QDateTime(QDate(2026, 3, 17), QTime(8, 0));
    f->EndDate = QDateTime(QDate(2026, 4, 5), QTime(8, 0));
    (f.get()->*c.item)->trigger();
    EXPECT_EQ(f->StartDate, QDateTime(kFrom, QTime(0, 0)));
    EXPECT_EQ(f->EndDate, QDateTime(kTo, QTime(23, 59, 59, 999)));
    // The flag must be off again after the command, or later views would go on being written to
    // file.
    EXPECT_FALSE(f->fSavePDF);
    EXPECT_FALSE(f->SavedFiles.isEmpty());
    for (const QString& saved : f->SavedFiles) EXPECT_TRUE(QFile::exists(saved)) << saved.toStdString();
  }
}

}  // namespace
