// "Move History" on a real store: this month's moves and the last one's lines, an empty period, a
// product's moves of all dates, the item code search, the client's and the period's items printed, the
// print refusal and both CSV exports against their expected files.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "pos/core/DBLookupBox.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockcounts/BookOutOpenU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace stocktest;

// Writes three moves for two clients into the store, opens the history screen through Shown and
// calls its click handlers directly, then compares labels, row counts, printed text and exported
// files. The expected totals, counts and CSV texts come from the rows written in SetUp, so
// changing a quantity, price, date or name there changes them too. Messages and pickers are queued
// on Dialogs before the call that opens them, and reports handed to Output are collected as text
// in Printed.
class MoveHistoryTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    // The money texts compared below, such as $28.00 and ($6.50), need US formatting. The default
    // locale is shared by the whole process, so TearDown sets it to C for whatever runs next.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME) values (44, 'Harbour Cafe', "
                   "'Ann', 'Lee')");
    // The blank company makes the screen fall back to the contact, last name first: Ray Bob.
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME) values (45, '', 'Bob', 'Ray')");
    Add({1, "Cola", 10, "2.5", "10"});
    Add({2, "Crisps", 20, "4", "6.5"});
    Add({3, "Water", 30, "1", "3"});
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 2, 'Part N', 'CR-9')");
    // The third line goes out and has no location, so the total must subtract it and the CSV must
    // leave a blank field for it.
    Move(70, "2026-03-19", 44, "Cafe order", {{1, 3, "in", "BAR"}, {2, 2, "in", "BAR"}, {3, 5, "out", ""}});
    Move(71, "2026-03-05", 45, "Bob's", {{2, 1, "In", ""}});
    // Outside March, so the month's list leaves it out while a search by product must still find
    // it.
    Move(72, "2026-01-10", 44, "January", {{2, 4, "in", "BAR"}});
    Commit();
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    StockServicesTest::TearDown();
  }
  struct RItem {
    int product;
    double qty;
    const char* moved;
    const char* location;
  };
  // An item's key is the move's number times ten plus the product, so move 70 with product 2 gives
  // 702. Keys stay unique only with one-digit products that appear once per move: product 12 on
  // move 70 would give 712, already the key of product 2 on move 71.
  void Move(int id, const char* date, int client, const QString& reference, const std::vector<RItem>& items) {
    ExecSql(Sql(), "insert into BOOKOUT (BOOKOUTID, BOOKOUTDATE, BOOKOUTTIME, CLIENTID, USERID, REFERENCE, BOOKOUT_TYPE) "
                   "values (?, ?, '09:15:00', ?, ?, ?, 'moved')",
            {id, date, client, backoffice::kHolder, reference});
    for (const RItem& i : items)
      ExecSql(Sql(), "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, MOVED, LOCATION) values "
                     "(?, ?, ?, ?, ?, ?)",
              {id * 10 + i.product, id, i.product, i.qty, i.moved, i.location});
  }
  // Output is set before anything can print. Its handler writes to this fixture's Printed, so the
  // form must not outlive the test. The tests expect March 2026 as the current month.
  std::unique_ptr<TBookoutOpenForm> Shown() {
    auto f = std::make_unique<TBookoutOpenForm>();
    f->Output = [this](const platform::PreparedReport& r) { Printed << r.Text(); };
    f->ShowCurrentMonth();
    return f;
  }
  // A file that cannot be opened reads as an empty string, so a missing export fails the
  // comparison. Windows line ends become plain newlines to match the expected texts.
  static QString ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).replace("\r\n", "\n") : QString();
  }
  testsupport::ScopedDialogs Dialogs;
  QStringList Printed;
};

TEST_F(MoveHistoryTest, TheMonthsMovesShowWithTheLastOnesLinesAndTotals) {
  auto f = Shown();
  EXPECT_EQ(f->Label2->text(), "From   01 Mar 2026   to   31 Mar 2026");
  // The moves of 5 and 19 March in date order: 71 is row 1 and 70 is row 2.
  ASSERT_EQ(f->Moves.RecordCount(), 2);
  EXPECT_EQ(f->CurrentMoveID(), 70) << "the last row, the latest move";
  EXPECT_EQ(f->Panel1->text(), "Products listed for booked out No: 70");
  EXPECT_EQ(f->Items.RecordCount(), 3);
  // 3 x 10 + 2 x 6.5 - 5 x 3
  EXPECT_EQ(f->RetailEdit->text(), "$28.00");
  // One move's lines are listed, neither a client's nor the whole period's, so Print only answers
  // with this message.
  Dialogs->ExpectMessage("Select all for client or all moved");
  f->PrintClick();

  // Only exactly "in" counts in: Bob's "In" goes out.
  f->Moves.SetRecNo(1);
  // The lines are loaded explicitly after the row changes. One Crisps at 6.5 counted out gives
  // -6.5, shown in brackets.
  f->LoadMoveItems(f->CurrentMoveID());
  EXPECT_EQ(f->RetailEdit->text(), "($6.50)");
}

TEST_F(MoveHistoryTest, AnEmptyPeriodKeepsTheLinesAndAsksForADateFirst) {
  auto f = Shown();
  // Plays the user in the period picker: fills in February, a month without moves, and confirms.
  Dialogs->ExpectModal("TSelectDateForm", [](platform::Form& form) {
    auto& d = static_cast<TSelectDateForm&>(form);
    d.StartDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
    d.EndDate = QDateTime(QDate(2026, 2, 28), QTime(23, 59));
    return int(platform::mrOk);
  });
  f->ClientsByDateClick();
  EXPECT_EQ(f->Label2->text(), "From   01 Feb 2026   to   28 Feb 2026");
  EXPECT_EQ(f->Moves.RecordCount(), 0);
  // Still the three lines of move 70: an empty list of moves does not clear them.
  EXPECT_EQ(f->Items.RecordCount(), 3);
  Dialogs->ExpectMessage("Use the date to search and then select a client.");
  f->ClientItemsClick();
}

TEST_F(MoveHistoryTest, AProductOrItsCodeListsItsMovesOfAllDates) {
  auto f = Shown();
  f->ProductChosen(2);
  EXPECT_EQ(f->Label2->text(), "The listed product was booked out to...");
  EXPECT_EQ(f->Moves.RecordCount(), 3) << "January's too";
  Dialogs->ExpectMessage("Select all for client or all moved");
  f->PrintClick();

  f->Moves.SetRecNo(1);
  f->LoadMoveItems(70);
  f->CodeEdit->setText("CR-9");
  f->CodeSearch();
  EXPECT_EQ(f->ProductSearch->KeyInt(), 2);
  EXPECT_EQ(f->Moves.RecordCount(), 3);
}

TEST_F(MoveHistoryTest, TheItemCodeSearchTakesOnlyTheTypedCodeExactly) {
  // A blank code on Water: an empty box must not pick it; "CR-9 " is not "CR-9" (the database's "=" would say
  // it is); a code of a product deleted since finds nothing to list.
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 3, 'Stock C', '')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (3, null, 'Stock C', 'LOST')");
  // A stored leading blank counts too: typing 600 must miss this code, and typing it with the
  // blank must find product 1.
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (4, 1, 'Bar C', ' 600')");
  Commit();
  struct Case {
    const char* typed;
    int product;  // -1: "Item code was not found"
  } cases[] = {{"CR-9", 2}, {"CR-9 ", -1}, {"cr-9", -1}, {"", -1}, {" ", -1}, {"LOST", -1}, {" 600", 1}, {"600", -1}};
  for (const Case& c : cases) {
    // A new screen for each code, so that a product or label left by an earlier hit cannot pass
    // for this one's result.
    auto f = Shown();
    f->LoadMoveItems(70);
    const QString before = f->Label2->text();
    if (c.product < 0) Dialogs->ExpectMessage("Item code was not found");
    f->CodeEdit->setText(c.typed);
    f->CodeSearch();
    // Nothing pending means an expected message did appear. After a miss the heading must also be
    // the one from before the search.
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.typed;
    if (c.product < 0) {
      EXPECT_EQ(f->Label2->text(), before) << c.typed;
      continue;
    }
    EXPECT_EQ(f->ProductSearch->KeyInt(), c.product) << c.typed;
    EXPECT_EQ(f->Label2->text(), "The listed product was booked out to...") << c.typed;
  }
}

TEST_F(MoveHistoryTest, TheClientsAndThePeriodsItemsPrint) {
  auto f = Shown();
  // The client comes from the current row, move 70, and the period from the screen.
  f->ClientItemsClick();
  // Print_int tells which list is loaded: 2 after the client's items, 3 after all items.
  EXPECT_EQ(f->Print_int, 2);
  EXPECT_EQ(f->Panel1->text(), "Products booked out to Harbour Cafe From   01 Mar 2026   to   31 Mar 2026");
  EXPECT_EQ(f->Items.RecordCount(), 3) << "January's move is outside the period";
  f->PrintClick();
  // Stops the test when nothing was printed, as the checks below index into Printed.
  ASSERT_EQ(Printed.size(), 1);
  for (const char* s : {"Corner Shop", "Products booked out to Harbour Cafe", "Retail total $28.00", "Product",
                        "Location", "BAR", "Cola"})
    EXPECT_TRUE(Printed[0].contains(s)) << s << "\n" << Printed[0].toStdString();
  // One client's list has no Company column, its heading names the client; the list of all clients
  // below does have one.
  EXPECT_FALSE(Printed[0].contains("Company"));

  f->AllItemsClick();
  EXPECT_EQ(f->Print_int, 3);
  // Three lines of move 70 and one of move 71.
  EXPECT_EQ(f->Items.RecordCount(), 4);
  f->PrintClick();
  ASSERT_EQ(Printed.size(), 2);
  for (const char* s : {"All products booked out From", "Company", "Harbour Cafe", "Crisps", "71"})
    EXPECT_TRUE(Printed[1].contains(s)) << s << "\n" << Printed[1].toStdString();

  // A client without a company is named by its contact.
  f->Moves.SetRecNo(1);
  f->ClientItemsClick();
  EXPECT_TRUE(f->Panel1->text().startsWith("Products booked out to Ray Bob From"));
}

TEST_F(MoveHistoryTest, BothListsExportAsCsv) {
  auto f = Shown();
  QTemporaryDir dir;
  const QString clients = dir.filePath("MovedClients.CSV"), details = dir.filePath("MovedDetails.CSV");
  Form->SelectAllRows(f->MovesGrid);
  Dialogs->ExpectSaveFile(clients);
  f->ExportClientsClick();
  // The period's heading comes first, then the column names, then the rows by date. Bob's blank
  // company leaves two commas together.
  EXPECT_EQ(ReadAll(clients),
            "Moved to clients for period From   01 Mar 2026   to   31 Mar 2026\n"
            "REFERENCE,Moved No,Moved,Time,COMPANY,CONTACT,Done By\n"
            "Bob's,71,2026-03-05,09:15:00.000,,Ray Bob,F L\n"
            "Cafe order,70,2026-03-19,09:15:00.000,Harbour Cafe,Lee Ann,F L\n");
  // Until now the items grid held only move 70's lines; this loads all four of the period. Their
  // prices are exported as plain numbers, 6.5 and not $6.50.
  f->AllItemsClick();
  Form->SelectAllRows(f->ItemsGrid);
  Dialogs->ExpectSaveFile(details);
  f->ExportProductsClick();
  EXPECT_EQ(ReadAll(details),
            "All products booked out From   01 Mar 2026   to   31 Mar 2026\n"
            "Qty,Name,Moved,Location,Retail Price,Cost Price,Moved no\n"
            "3,Cola,in,BAR,10,2.5,70\n"
            // by product, then company: Bob has none
            "1,Crisps,In,,6.5,4,71\n"
            "2,Crisps,in,BAR,6.5,4,70\n"
            "5,Water,out,,3,1,70\n");
}

TEST_F(MoveHistoryTest, TheScreenFitsEveryDisplay) {
  // The screen is filled with March's moves before it is shown, so the layout is checked with rows
  // in its grids.
  auto f = Shown();
  testsupport::ShowOnEveryDisplay(*f, QSize(980, 680), "move-history");
}

}  // namespace
