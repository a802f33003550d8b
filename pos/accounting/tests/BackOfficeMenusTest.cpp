// The back office's menus: every item reaches the screen or command it names, the items that must not run,
// the bank and petty-cash files of the export, "Suppliers to settle" beside an open register, "Done by..."
// and the balance sheet's file.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Report.h"
#include "pos/accounting/PeticashTableU.h"
#include "pos/accounting/tests/BookFixture.h"
#include "pos/analysis/CatagorieU.h"
#include "testsupport/TestEnv.h"

namespace {

using booktest::kFrom;
using booktest::kTo;

// The clock stands on 2 April 2026 and the user is the holder of the rights, so no authorisation
// prompt gets between an item and its screen. The tests trigger the menu actions directly and
// judge them by the dialogs shown or the files written.
class BackOfficeMenusTest : public booktest::BookTest {
protected:
  void SetUp() override {
    BookTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 4, 2), QTime(10, 0)));
    Form->The_UserID = backoffice::kHolder;
    f = std::make_unique<TPeticashTableForm>();
    f->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    f.reset();
    platform::Clock::Reset();
    BookTest::TearDown();
  }
  // Items are found by object name, so the tables below can list them as plain text and a renamed
  // action fails with its name.
  QAction* Item(const char* name) {
    QAction* a = f->findChild<QAction*>(name);
    EXPECT_TRUE(a) << name;
    return a;
  }
  // Takes every action of the menu, hidden ones included, so the lists and counts below cover more
  // than a user sees.
  static QStringList Captions(QMenu* menu) {
    QStringList list;
    for (QAction* a : menu->actions()) list << a->text();
    return list;
  }
  QString Folder() { return QFileInfo(Form->ExportAccountingFiles("x", false)).path(); }
  QStringList Files(const QString& pattern) { return QDir(Folder()).entryList({pattern}, QDir::Files); }
  // Sets a few days in mid-month at 9:00, for example 17 to 20 March. The commands under test have
  // to widen this to the whole month themselves.
  void OnMonth(QDate start) {
    f->StartDate = QDateTime(start, QTime(9, 0));
    f->EndDate = QDateTime(start.addDays(3), QTime(9, 0));
  }

  std::unique_ptr<TPeticashTableForm> f;
};

TEST_F(BackOfficeMenusTest, EveryItemReachesItsScreen) {
  const struct {
    const char* item;
    const char* screen;
    // Null where the screen is not the category editor; the mode is then not checked.
    const char* mode;  // the category editor's MakerString
  } cases[] = {
      {"Categories1", "TCatagorieForm", "ExpCategory"},
      {"EditCompanies1", "TCatagorieForm", "ExpSupp"},
      {"Profitandloss1", "TIncomeStatmentForm", nullptr},
      {"Supplierstosettle1", "TGoodsRecievedForm", nullptr},
      {"Goodspurchased1", "TGoodsRecievedForm", nullptr},
      {"ClientsOutstanding1", "clients::TViewClientF", nullptr},
      {"Daystotals1", "TCashOffForm", nullptr},
      {"Paystaff1", "TPayWaiterForm", nullptr},
      {"Journal1", "TfrmJournals", nullptr},
      {"ViewLedgerOnTheFly1", "TSelectDateForm", nullptr},
      {"SelectDate1", "TSelectDateForm", nullptr},
      {"Stockholding1", "TSelectDateForm", nullptr},
      {"StockHolding2", "TSelectDateForm", nullptr},
      {"BalanceSheet1", "platform::ReportPreviewForm", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    testsupport::ScopedDialogs dialogs;
    QString mode;
    dialogs->ExpectModal(c.screen, [&mode](platform::Form& shown) {
      // The same editor serves two items and differs only by this string. On other screens the
      // cast gives null and mode stays empty.
      if (auto* editor = dynamic_cast<TCatagorieForm*>(&shown)) mode = editor->MakerString;
      return platform::mrCancel;
    });
    Item(c.item)->trigger();
    // Nothing pending means the expected screen did come up, not merely that no wrong one did.
    EXPECT_EQ(dialogs->Pending(), 0u);
    if (c.mode) {
      EXPECT_EQ(mode, c.mode);
    }
  }
}

TEST_F(BackOfficeMenusTest, TheMenusStandInTheirOrderAndTheItemsThatRunNothingCannotBeReached) {
  EXPECT_EQ(Captions(f->Bank1), QStringList({"Rename", "Add"}));
  EXPECT_EQ(Captions(f->EditMenu),
            QStringList({"View details", "Done by...", "Edit expense", "Select all rows", "Export to CSV", "Delete"}));
  // The test reaches this menu through one of its own actions: the first object the action was
  // added to is taken as the menu.
  QMenu* extract = f->ExportAll1->associatedObjects().isEmpty() ? nullptr
                                                                 : qobject_cast<QMenu*>(f->ExportAll1->associatedObjects()[0]);
  ASSERT_TRUE(extract);
  EXPECT_EQ(Captions(extract).size(), 14);
  EXPECT_EQ(Captions(extract).last(), "General Ledger and VAT reports");
  EXPECT_TRUE(f->Reconciliation1->isVisible());
  EXPECT_FALSE(f->Reconciliation1->isEnabled());
  // Creditors1 is hidden too but is not triggered below, because it does build a view when it
  // runs.
  for (QAction* hidden : {f->Cashflow1, f->Savetotransfertable1, f->Creditors1}) EXPECT_FALSE(hidden->isVisible());
  testsupport::ScopedDialogs dialogs;  // nothing may show
  f->Cashflow1->trigger();
  f->Savetotransfertable1->trigger();
}

TEST_F(BackOfficeMenusTest, BankAndPettyCashFilesOnlyForAccountsWithRowsInTheMonth) {
  const struct {
    const char* name;
    QDate start;
    bool otherBanks;
    QStringList bankFiles;
    bool petty;
  } cases[] = {
      {"March", {2026, 3, 17}, true, {"Bank_FNB Cheque.csv", "Bank_Savings.csv"}, true},
      {"May, no transactions", {2026, 5, 4}, true, {}, false},
      {"no bank but cash on hand", {2026, 3, 17}, false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of an earlier round would stay in the folder and be counted again, so each case starts
    // with the folder gone.
    QDir(Folder()).removeRecursively();
    if (!c.otherBanks) {
      // The deletion is committed and not undone between rounds, so this case has to stay last in
      // the table. The account with key 1 remains.
      ExecSql(Sql(), "delete from BANKACC where BANKACCID > 1");
      Commit();
    }
    OnMonth(c.start);
    f->BankTransactions1->trigger();
    EXPECT_EQ(Files("Bank_*"), c.bankFiles);
    f->PettyCash2->trigger();
    // Checked for each case, also for May without rows: the period moves to the first of the month
    // even when no file is written.
    EXPECT_EQ(f->StartDate, QDateTime(QDate(c.start.year(), c.start.month(), 1), QTime(0, 0)));
    EXPECT_EQ(Files("PettyCash.csv").size(), c.petty ? 1 : 0);
    EXPECT_FALSE(f->fSavePDF);
  }
}

TEST_F(BackOfficeMenusTest, SuppliersToSettleBesideAnOpenRegisterDoesNothing) {
  // With the register marked as open the item must return before it asks for a right or opens a
  // screen; the empty script would catch either.
  Form->Goods_Vis = true;
  testsupport::ScopedDialogs dialogs;  // nothing may show, not even the right's prompt
  f->Supplierstosettle1->trigger();
  Form->Goods_Vis = false;
}

TEST_F(BackOfficeMenusTest, DoneByNamesTheUserOfAnEntryAndNobodyOnAGroupedView) {
  booktest::ShowTheMonth(*f);
  // The summary view puts several entries into one row, so there is no single user to name.
  f->gPLDetails = false;
  f->SortInt = 2;
  f->update_Grid();
  // Makes sure the message below comes from the grouped view and not from an empty book.
  ASSERT_FALSE(f->Book.CDataSet.IsEmpty());
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Information not available");
    f->N5->trigger();
  }
  f->gPLDetails = true;
  f->update_Grid();
  // The detail view carries the user with each entry; without this column "Done by..." has nothing
  // to look up.
  ASSERT_GE(f->Book.CDataSet.FieldIndex("UserID"), 0);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Done by F L");
  f->N5->trigger();
}

TEST_F(BackOfficeMenusTest, TheBalanceSheetFileHoldsThePrintedRowsAlsoAfterAPrint) {
  f->CalculateBalanceSheet();
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form&) { return platform::mrOk; });
    // The sheet is printed first on purpose: the file written next must still hold all rows after
    // the report has run once.
    f->BalanceSheet1->trigger();
  }
  f->BalanceSheet2->trigger();
  const QString pdf = testsupport::PdfText(Folder() + "/BalanceSheet.pdf");
  ASSERT_FALSE(pdf.isEmpty());
  f->fPrintRow = 2;
  int rows = 0;
  // The rows are taken from the report's own text and looked up in the PDF, so the test needs no
  // fixed list of figures.
  for (const QString& line : f->BalanceSheetReport().TextLines()) {
    if (line.trimmed().isEmpty()) continue;
    ++rows;
    // Long descriptions wrap in the file: each word of the row is there.
    for (const QString& word : line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
      EXPECT_TRUE(pdf.contains(word)) << word.toStdString() << " of " << line.toStdString();
  }
  // Guards the loop above: with no rows it would pass without comparing anything.
  EXPECT_GT(rows, 5);
}

}  // namespace
