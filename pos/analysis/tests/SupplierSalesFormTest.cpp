// The items-sold screen's location, sales-person and supplier views with their panels, the e-mailed
// commission statement, the supplier relinking and the corrections of past sold lines from the grid.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/ItemsSoldQuery.h"
#include "pos/analysis/tests/SupplierSalesFixture.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace suppliersales;

// Drives the items-sold screen through its buttons, menu actions and grid, then checks the labels,
// the totals panel, the listed rows and the stored records. Expected dialogs are queued before the
// command that raises them, and a pending count of 0 afterwards shows that they all appeared.
// Commands that list rows go through Run(), which waits for the screen; the saving and relinking
// commands are checked as soon as trigger() returns.
class SupplierSalesFormTest : public SupplierSalesTest {
protected:
  // The dates are assigned after show(), so the test's period replaces whatever the form starts
  // with, and ShowPeriod() follows once both are set.
  std::unique_ptr<TAnalizeProductForm> Open(const QDateTime& start, const QDateTime& end) {
    auto f = std::make_unique<TAnalizeProductForm>();
    f->show();
    f->StartDate = start;
    f->EndDate = end;
    f->ShowPeriod();
    return f;
  }
  std::unique_ptr<TAnalizeProductForm> Open() { return Open(Start(), End()); }
  // Waits until the form is no longer busy, because reading Rows straight after the click could
  // still see the previous list. A time-out fails the test but returns only from Run(); the
  // caller's next lines still execute.
  static void Run(TAnalizeProductForm& f, const std::function<void()>& command) {
    command();
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  }
  // Gives one text per listed row in list order, so a comparison checks sorting as well as
  // content. A NULL cell reads as an empty string.
  static QStringList Column(const TAnalizeProductForm& f, const char* field) {
    QStringList out;
    const int c = f.Rows.FieldIndex(field);
    for (int r = 0; r < f.Rows.RecordCount(); ++r) out << f.Rows.Value(r, c).toString();
    return out;
  }
  // The order is sold inclusive, discount, sold exclusive, cost, profit, GP% and pieces; the
  // expected lists in the tests follow it.
  static QStringList Panel(const TAnalizeProductForm& f) {
    return {f.SoldInclE->text(), f.edtDiscount->text(), f.SoldExclE->text(), f.CostEdit->text(),
            f.ProfitEdit->text(), f.SoldGPEdit->text(),  f.PSoldEdit->text()};
  }
  // Selects the grid rows whose `field` is `value`.
  static void Select(TAnalizeProductForm& f, const char* field, const QString& value) {
    // Without this, rows picked by an earlier call would stay selected and the next command would
    // act on them too.
    f.DBGrid1->ClearSelection();
    // The same index r serves Rows.Value() and VisibleBookmarks(), so the visible rows have to
    // match the record order, with no rows hidden in between.
    const int c = f.Rows.FieldIndex(field);
    for (int r = 0; r < f.Rows.RecordCount(); ++r)
      if (f.Rows.Value(r, c).toString() == value) f.DBGrid1->SelectBookmark(f.Rows.VisibleBookmarks()[r]);
  }
  // The items list by product name.
  void ListByName(TAnalizeProductForm& f) {
    // Must be set before the click: the list is otherwise built on INVDESCRIPTION and has no
    // PRODUCTNAME column to select by.
    f.fProductName = "PRODUCTNAME";
    Run(f, [&] { f.ItemsSoldBtn->click(); });
  }
  // The table name is spliced into the text because SQL placeholders stand for values only; the
  // row key is bound.
  QString SoldCategory(const char* table, int row) {
    return Value(QString("select CATEGORIE from %1 where PRODUCTSSOLDID = ?").arg(table), {row}).toString();
  }
};

TEST_F(SupplierSalesFormTest, LocationViewsAndTheirPanel) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  Run(*f, [&] { f->LocationsBtn->click(); });
  EXPECT_EQ(f->ViewInteger, 9);
  EXPECT_EQ(f->Label32->text(), "Grouped: per Location");
  EXPECT_EQ(f->PageControl1->currentWidget(), f->LocationPage);
  EXPECT_EQ(Column(*f, "LOCATION"), QStringList({"BAR", "DECK", "Main Store"}));
  // The sum of the three rows: 270 + 80 + 750 = 1,100 sold, 108 + 32 + 300 = 440 cost, so 660
  // profit and 660 / 1,100 = 60%. The pieces are 2 + 5 + 3 = 10.
  EXPECT_EQ(Panel(*f), QStringList({"1,100.00", "5.00", "1,100.00", "440.00", "660.00", "60.00%", "10"}));
  EXPECT_EQ(f->DBGrid1->Columns.at(1).Caption, "Items Sold");

  // "Grouped by Category" ticks the box and adds the category column.
  Run(*f, [&] { f->GroupedbyCategory1->trigger(); });
  EXPECT_TRUE(f->cbLocationCat->isChecked());
  EXPECT_EQ(f->DBGrid1->Columns.at(1).Caption, "Category");
  // One row per location and category pair: BAR and DECK have two categories each, Main Store one.
  EXPECT_EQ(f->Rows.RecordCount(), 5);

  // A staff name restricts the lines; a double-click lists that location's items.
  f->DBLookupComboBox2->setCurrentIndex(f->DBLookupComboBox2->findText("Ann Smith"));
  Run(*f, [&] { f->Button5->click(); });
  // Listing for the staff name also unticks the category box that the menu command ticked, so the
  // rows are per location again.
  EXPECT_FALSE(f->cbLocationCat->isChecked());
  EXPECT_EQ(Column(*f, "LOCATION"), QStringList({"BAR", "DECK"}));
  // The double-click handler is called directly and has no mouse position, so the current index
  // tells it the row; row 0 is BAR.
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
  Run(*f, [&] { f->DBGrid1DblClick(); });
  EXPECT_EQ(f->ViewInteger, 10);
  EXPECT_EQ(f->LocBox->currentText(), "BAR");
  // COLA sold, PIE sold and COLA credited are separate rows. Their quantities 3 + 1 - 2 give the 2
  // pieces in the panel.
  EXPECT_EQ(Column(*f, "QUANTITYSOLD").size(), 3);
  EXPECT_EQ(f->PSoldEdit->text(), "2");

  // "Group by Products" clears the staff name: every user's items of the location.
  Run(*f, [&] { f->GroupbyProducts1->trigger(); });
  EXPECT_EQ(f->DBLookupComboBox2->currentIndex(), -1);
  // Still three rows, as only Ann sold at BAR; the cleared index above is what shows that the
  // staff filter is gone.
  EXPECT_EQ(Column(*f, "LOCATION"), QStringList({"BAR", "BAR", "BAR"}));

  // A day whose only location has no exclusive amount: an empty GP% and "0%".
  f->StartDate = QDateTime(kDay3, QTime(0, 0));
  f->EndDate = QDateTime(kDay3, QTime(23, 59, 59));
  Run(*f, [&] { f->SoldPerLocation1->trigger(); });
  // GP% would divide by an exclusive total of 0, so the row holds NULL, read here as an empty
  // text, while the panel shows a plain "0%".
  EXPECT_EQ(Column(*f, "GP_P"), QStringList({""}));
  EXPECT_EQ(f->SoldGPEdit->text(), "0%");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(SupplierSalesFormTest, UnitsPerTransactionAndTheSupplierViews) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  Run(*f, [&] { f->UserUnitsPerTransaction1->trigger(); });
  EXPECT_EQ(f->ViewInteger, 11);
  EXPECT_EQ(f->Label32->text(), "Units Sold Per Transaction");
  // Ordered by the figure, lowest first: Cy has an item but no closed sale and so no figure, then
  // Bob with 2 and Ann with 4.
  EXPECT_EQ(Column(*f, "SALESPERSON"), QStringList({"Cy Lee", "Bob Jones", "Ann Smith"}));
  // This view has no amounts to add up, so the panel's sums are zero, but the discount of 5.00 is
  // still shown.
  EXPECT_EQ(Panel(*f), QStringList({"0.00", "5.00", "0.00", "0.00", "0.00", "0.00%", "0"}));
  // Refresh runs the view again, here for Bob's day alone.
  f->StartDate = QDateTime(kDay3, QTime(0, 0));
  f->EndDate = QDateTime(kDay3, QTime(23, 59, 59));
  Run(*f, [&] { f->RefreshBtn->click(); });
  EXPECT_EQ(Column(*f, "SALESPERSON"), QStringList({"Bob Jones"}));

  // The full period is put back, since the supplier totals below cover both days.
  f->StartDate = Start();
  f->EndDate = End();
  Run(*f, [&] { f->SuppliersGrouped1->trigger(); });
  EXPECT_EQ(f->ViewInteger, 8);
  EXPECT_EQ(Column(*f, "COMPANYNAME"), QStringList({"Fizz Ltd", "Plain Bakery", "Supplier Removed"}));
  // isVisible() is false for every child of a hidden window, so this check only means something
  // because Open() has shown the form.
  EXPECT_FALSE(f->SoldInclE->isVisible());
  EXPECT_EQ(f->SoldExclL->text(), "Total Sold");
  EXPECT_EQ(f->SoldExclE->text(), "1,100.00");
  EXPECT_EQ(f->PSoldEdit->text(), "10");

  Run(*f, [&] { f->ViewSummary1->trigger(); });
  EXPECT_EQ(f->ViewInteger, 7);
  EXPECT_EQ(f->Label32->text(), "Commission Report - Summary");
  // The summary reuses the cost and profit boxes under other labels. Fizz sold 1,000.00 at 20%:
  // 200.00 stays as commission and 800.00 is due to the supplier.
  EXPECT_EQ(QStringList({f->SoldExclE->text(), f->CostL->text(), f->CostEdit->text(), f->ProfitL->text(),
                         f->ProfitEdit->text()}),
            QStringList({"1,000.00", "Due to Supplier", "800.00", "Profit", "200.00"}));
  // A double-click on a summary row previews that supplier's statement.
  bool previewed = false;
  // Queued before the double-click, because the preview is modal and the command cannot return
  // until this handler answers. The flag is captured by reference and must outlive the handler.
  dialogs->ExpectModal("platform::ReportPreviewForm", [&](platform::Form&) {
    previewed = true;
    return platform::mrOk;
  });
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
  Run(*f, [&] { f->DBGrid1DblClick(); });
  EXPECT_TRUE(previewed);
  // The double-click also puts the row's supplier in the box.
  EXPECT_EQ(f->SuppBox->currentText(), "Fizz Ltd");
  EXPECT_TRUE(f->LastReport().Text().contains("Commission Statement"));
  // Refresh after the non-commission summary shows the commission summary again.
  Run(*f, [&] { f->NonCommissionSummary1->trigger(); });
  EXPECT_EQ(Column(*f, "COMPANYNAME"), QStringList({"Plain Bakery", "Supplier Removed"}));
  Run(*f, [&] { f->RefreshBtn->click(); });
  EXPECT_EQ(Column(*f, "COMPANYNAME"), QStringList({"Fizz Ltd"}));

  // The detail lists every supplier's products, filtered to those with a commission.
  Run(*f, [&] { f->ViewDetail1->trigger(); });
  EXPECT_EQ(f->Label32->text(), "Commission Report - Detail");
  const QStringList detail = Column(*f, "COMPANYNAME");
  // On an empty list the comparison below would be 0 == 0 and pass, so there have to be rows
  // first. Equal counts then mean that no other supplier is listed.
  ASSERT_FALSE(detail.isEmpty());
  EXPECT_EQ(detail.count("Fizz Ltd"), detail.size());
}

// Sales inside the transfer table's twelve months (March 2005 to February 2006, a credit note among them)
// and one on either side of them.
class TransferTableTest : public SupplierSalesFormTest {
protected:
  // The dates sit on the edges of the window: midnight of 1 March 2005 and 23:30 on 28 February
  // 2006 are inside, 23:59 on 28 February 2005 and midnight of 1 March 2006 are outside. A bound
  // that is off by a minute or a day changes the rows found.
  void SetUp() override {
    SupplierSalesFormTest::SetUp();
    const QDate march(2005, 3, 1), credit(2005, 3, 20), february(2006, 2, 28), before(2005, 2, 28), after(2006, 3, 1);
    Sale(110, "closed", QDateTime(march, QTime(0, 0)), kAnn, "BAR");
    Line(110, march, kCola, 2, "closed", kAnn);
    Sale(210, "credit", QDateTime(credit, QTime(12, 0)), kAnn, "BAR");
    Line(210, credit, kCola, 1, "credit", kAnn);
    Sale(111, "closed", QDateTime(february, QTime(23, 30)), kBob, "BAR");
    Line(111, february, kPie, 3, "closed", kBob);
    Sale(112, "closed", QDateTime(before, QTime(23, 59)), kBob, "BAR");
    Line(112, before, kPie, 7, "closed", kBob);
    Sale(113, "closed", QDateTime(after, QTime(0, 0)), kBob, "BAR");
    Line(113, after, kCola, 5, "closed", kBob);
    Commit();
  }
  // The table's rows as "month|product|supplier|sold|cost|VAT", by month, product and amount.
  QStringList Transferred() {
    // Ends the test's own transaction first, so the select does not read through one begun before
    // the screen wrote its rows.
    Commit();
    QStringList out;
    // The descending amount fixes the order of rows that share month and product: the sale of
    // 500.00 comes before its credit note of -250.00.
    QSqlQuery q = ExecSql(Store(), "select TRANSFERSOLDID, SOLDDATE, PRODUCT, SUPPLIER, SOLD_INC, COST_EXC, VAT from "
                                   "TRANSFERSOLD order by SOLDDATE, PRODUCT, SOLD_INC desc");
    while (q.next()) {
      EXPECT_GT(q.value(0).toInt(), 0) << "the table gives each row its key";
      out << QStringList{q.value(1).toDateTime().toString("yyyy-MM-dd hh:mm"), q.value(2).toString(),
                         q.value(3).toString(), platform::Currency::FromVariant(q.value(4)).Format(2),
                         platform::Currency::FromVariant(q.value(5)).Format(2), q.value(6).toString()}
                 .join('|');
    }
    return out;
  }
};

TEST_F(TransferTableTest, TwelveMonthsOfSupplierSalesGoToTheTableAndTheScreenEndsOnTheLast) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  // Only the supplier filter is saved.
  dialogs->ExpectMessage("Select the supplier the sort order");
  f->Save1->trigger();
  // Nothing pending means that the message was raised, so the command stopped at the missing
  // filter and not somewhere later.
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(Transferred().isEmpty());

  // The same command goes through once the supplier filter is chosen, this time without any
  // message.
  f->DataFilter->button(analysis::sfSupplier)->setChecked(true);
  f->Save1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // A row per row the month lists, dated the month's first day: the amounts without VAT, the credit note's
  // row of its own and negative; nothing of the months either side.
  EXPECT_EQ(Transferred(), QStringList({"2005-03-01 00:00|COLA|Fizz Ltd|500.00|200.00|yes",
                                        "2005-03-01 00:00|COLA|Fizz Ltd|-250.00|-100.00|yes",
                                        "2006-02-01 00:00|PIE|Plain Bakery|60.00|24.00|yes"}));
  EXPECT_EQ(f->StartEdit->text(), "01 Feb 2006");
  EXPECT_EQ(f->EndEdit->text(), "28 Feb 2006");
  EXPECT_EQ(f->EndDate, QDateTime(QDate(2006, 2, 28), QTime(23, 59, 59, 999)));
  // Only PIE was sold in February 2006, so the grid really lists the last month and not the whole
  // year.
  EXPECT_EQ(Column(*f, "INVDESCRIPTION"), QStringList({"PIE"}));
}

// The trigger refuses PIE alone, which is sold in the window's last month only. March's COLA row
// is therefore inserted before the failure, and an empty table proves that it was rolled back.
TEST_F(TransferTableTest, AFailureInALaterMonthLeavesNoMonthWritten) {
  // The exception is created and committed first because the trigger names it.
  for (const char* ddl : {"create exception E_TEST_FAIL 'no pies'",
                          "create trigger TEST_FAIL_PIE for TRANSFERSOLD before insert as begin if (new.PRODUCT = "
                          "'PIE') then exception E_TEST_FAIL; end"}) {
    Sql(ddl);
    Commit();
  }
  auto f = Open();
  f->DataFilter->button(analysis::sfSupplier)->setChecked(true);
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Error opening the table");
  f->Save1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(Transferred().isEmpty()) << "March's row is undone with February's";
  EXPECT_EQ(f->StartDate, Start()) << "the screen keeps its period";
}

TEST_F(SupplierSalesFormTest, AutoLinkTakesRight40AndSaysWhatItDid) {
  auto f = Open();
  {
    // Without the right and without another user's code nothing changes.
    Form->The_UserID = backoffice::kNobody;
    testsupport::ScopedDialogs dialogs;
    // The question comes before the check of the right. An answer of std::nullopt cancels the code
    // prompt, which must stop the command.
    dialogs->ExpectMessage("This will relink products", platform::mrYes).ExpectInput(Prompt(40), std::nullopt);
    f->Autolinksuppliers1->trigger();
    EXPECT_EQ(Value("select SUPPID from PRODUCTSSOLD where PRODUCTSSOLDID = 1003").toInt(), kPlain);
  }
  // This user holds the right, so no code prompt is queued from here on.
  Form->The_UserID = backoffice::kHolder;
  testsupport::ScopedDialogs dialogs;
  // Answering No must change nothing: the next run still finds its one row to relink, which it
  // would not if this one had gone ahead.
  dialogs->ExpectMessage("This will relink products", platform::mrNo);
  f->Autolinksuppliers1->trigger();
  dialogs->ExpectMessage("This will relink products", platform::mrYes)
      .ExpectMessage("1 changes was made. Refresh?", platform::mrNo);
  f->Autolinksuppliers1->trigger();
  Commit();
  EXPECT_EQ(Value("select SUPPID from PRODUCTSSOLD where PRODUCTSSOLDID = 1003").toInt(), kCrust);
  // The PIE row now has a linked supplier, so a second run finds nothing.
  dialogs->ExpectMessage("This will relink products", platform::mrYes).ExpectMessage("0 changes was made");
  f->Autolinksuppliers1->trigger();
  // Compared in full, to show that no "Refresh?" question follows when nothing changed.
  EXPECT_EQ(dialogs->Messages().last(), "0 changes was made");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(SupplierSalesFormTest, ResetCategoryRelinksTheSelectedProductsOutsideALockedMonth) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  // No rows have been listed or selected yet, so the command stops before its confirmation
  // question.
  dialogs->ExpectMessage("Select one or more products", platform::mrOk);
  f->ResetCategory1->trigger();

  // A list without product names changes nothing.
  Run(*f, [&] { f->ItemsSoldBtn->click(); });
  // The selection is valid, but the command finds products by name and this list has none, so it
  // ends in an error after the confirmation.
  Select(*f, "INVDESCRIPTION", "PIE");
  dialogs->ExpectMessage("Reset Category - Link the displayed products", platform::mrYes).ExpectMessage("Error : ");
  f->ResetCategory1->trigger();
  EXPECT_EQ(SoldCategory("PRODUCTSSOLD", 1003), "FOOD");

  // The first day is locked: its PIE lines (both table sets) stay, and the screen says so.
  ListByName(*f);
  Select(*f, "PRODUCTNAME", "PIE");
  // The lock runs to the end of the first day, so rows 1003 and 1009, both sold that day, are the
  // two lines reported as left.
  Sql("update YOURINFO set LOCKDATE = ?", {QDateTime(kDay1, QTime(23, 59, 59))});
  Commit();
  dialogs->ExpectMessage("Reset Category - Link the displayed products", platform::mrYes)
      .ExpectMessage("Items updated\n2 sold lines dated on or before the lock date 14 Apr 2026");
  f->ResetCategory1->trigger();
  Commit();
  EXPECT_EQ(SoldCategory("PRODUCTSSOLD", 1003), "FOOD");
  EXPECT_EQ(SoldCategory("PRODUCTSSOLDTEMP", 1009), "FOOD");

  // The lock now ends before the first day, which opens both lines. The PIE row is still selected,
  // so the same command can simply be repeated.
  Sql("update YOURINFO set LOCKDATE = ?", {QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))});
  Commit();
  dialogs->ExpectMessage("Reset Category - Link the displayed products", platform::mrYes).ExpectMessage("Items updated");
  f->ResetCategory1->trigger();
  Commit();
  // The full comparison shows that the note about skipped lines is gone.
  EXPECT_EQ(dialogs->Messages().last(), "Items updated");
  EXPECT_EQ(SoldCategory("PRODUCTSSOLD", 1003), "BAKERY");
  EXPECT_EQ(SoldCategory("PRODUCTSSOLDTEMP", 1009), "BAKERY");
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(SupplierSalesFormTest, AFailureHalfWayThroughAResetLeavesBothTableSetsAsTheyWere) {
  // The current period's table refuses the change after the closed periods' table took it.
  Sql("create exception E_NO_RESET 'current period locked by the test'");
  Commit();
  Sql("create trigger T_NO_RESET for PRODUCTSSOLDTEMP before update as begin exception E_NO_RESET; end");
  Commit();
  auto f = Open();
  ListByName(*f);
  Select(*f, "PRODUCTNAME", "PIE");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("Reset Category - Link the displayed products", platform::mrYes)
      .ExpectMessage("No sold lines were changed");
  f->ResetCategory1->trigger();
  Commit();
  EXPECT_EQ(dialogs->Pending(), 0u);
  // This table had already accepted its update, so FOOD here shows that both updates share one
  // transaction.
  EXPECT_EQ(SoldCategory("PRODUCTSSOLD", 1003), "FOOD");
  EXPECT_EQ(SoldCategory("PRODUCTSSOLDTEMP", 1009), "FOOD");
}

TEST_F(SupplierSalesFormTest, LowStockCommandsListAgainOnTheSameRowNumber) {
  auto f = Open();
  ListByName(*f);
  // With three rows or more the second is neither the first nor the last, so a list that jumps to
  // either end is noticed.
  ASSERT_GE(f->Rows.RecordCount(), 3);
  testsupport::ScopedDialogs dialogs;
  // The second row's product, whichever it is.
  const auto productOf = [&](int row) { return f->Rows.Value(row, f->Rows.FieldIndex("PRODUCTID")).toInt(); };
  // Read before the commands, because they list again and the product could then stand on another
  // row.
  const int second = productOf(1);
  // The model counts rows from 0 and GridRowNo() from 1, so index 1 is row number 2.
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(1, 0));
  f->DBGrid1->SelectBookmark(f->Rows.VisibleBookmarks()[1]);
  Run(*f, [&] { f->Set1->trigger(); });
  EXPECT_EQ(f->GridRowNo(), 2);
  Commit();
  EXPECT_EQ(Value("select QLOWWARNING from PRODUCT where PRODUCTID = ?", {second}).toString(), "yes");

  dialogs->ExpectInput("Enter New Quantity", QString("7"));
  Run(*f, [&] { f->QtyLowIndicator1->trigger(); });
  EXPECT_EQ(f->GridRowNo(), 2);
  EXPECT_EQ(f->Rows.RecNo(), 2);
  Commit();
  EXPECT_EQ(Value("select QLOWINDICATOR from PRODUCT where PRODUCTID = ?", {second}).toDouble(), 7);
  // Text that is not a number is refused with a message; no new listing is expected, so the
  // command runs without Run().
  dialogs->ExpectInput("Enter New Quantity", QString("seven")).ExpectMessage("not a valid");
  f->QtyLowIndicator1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

// The statement goes to the cloud as a "commissionStatement" notification; without an address the
// default is asked for before any file is written.
class SupplierStatementMailTest : public SupplierSalesFormTest {
protected:
  // The fake cloud starts first because its port goes into settings.ini. The fixed clock makes the
  // time in the PDF's name predictable.
  void SetUp() override {
    SupplierSalesFormTest::SetUp();
    Sql("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop'");
    Commit();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->Reply("SendNotifications", {"-101;Sent"});
    platform::IniFile ini(Home.Path("files/settings.ini"));
    ini.WriteString("server", "ip", "localhost");
    ini.WriteString("server", "port", QString::number(Peer->Port()));
    ini.WriteString("server", "cafile", Certificates.CaFile());
    Form->theApplocation = Home.Folder();
    fiscal::InstallNotifications();
    platform::Clock::SetFixed(QDateTime(kDay2, QTime(18, 30, 5)));
  }
  void TearDown() override {
    // A notification still running could use the peer, so it has to finish before the peer is
    // destroyed. EXPECT rather than ASSERT lets the clean-up go on after a time-out; a clock left
    // fixed would reach later tests.
    EXPECT_TRUE(QTest::qWaitFor([this] { return fiscal::TNotifications::Of(*Form).Running() == 0; }, 30000));
    Peer.reset();
    platform::Clock::Reset();
    SupplierSalesFormTest::TearDown();
  }
  QStringList TempFiles() const { return QDir(Home.Path("temp")).entryList(QDir::Files); }
  // Declared before Peer, which is built from it, so it is destroyed after it.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

TEST_F(SupplierStatementMailTest, NoAddressAsksAboutTheDefaultBeforeWritingAnything) {
  auto f = Open();
  f->SuppBox->setCurrentIndex(f->SuppBox->findText("Plain Bakery"));
  testsupport::ScopedDialogs dialogs;
  // An empty answer is not a cancelled prompt: it leads to the question about the default address,
  // and No ends the command there.
  dialogs->ExpectInput("Enter email address", QString())
      .ExpectMessage("No e mail address was entred. Would you like to send a copy", platform::mrNo);
  f->Email1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_TRUE(TempFiles().isEmpty());
  EXPECT_TRUE(Peer->CallsOf("SendNotifications").isEmpty());
}

TEST_F(SupplierStatementMailTest, TheSummaryRowsStatementReachesTheCloudAndItsFileIsDeleted) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  Run(*f, [&] { f->ViewSummary1->trigger(); });
  f->DBGrid1->setCurrentIndex(f->DBGrid1->model()->index(0, 0));
  // The stored address is offered; the answer is sent.
  dialogs->ExpectInput("Enter email address", QString("owner@fizz.example"))
      .ExpectMessage("Would you like to send the Commission Statement for Fizz Ltd?", platform::mrYes);
  f->EmailCommissionStatement1->trigger();
  // The value the prompt was opened with, which is the supplier's stored address and not the one
  // typed in.
  EXPECT_EQ(dialogs->ShownDialogs().front().value, "fizz@example.com");
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Peer->CallsOf("SendNotifications").isEmpty(); }, 30000));
  // The call's arrival is not the end of the job: the file is deleted by the time nothing is
  // running, so checking the folder earlier could fail by chance.
  ASSERT_TRUE(QTest::qWaitFor([this] { return fiscal::TNotifications::Of(*Form).Running() == 0; }, 30000));
  const QJsonArray sent = Peer->CallsOf("SendNotifications").first().Sent;
  EXPECT_EQ(sent.at(0).toString(), "commissionStatement");
  EXPECT_EQ(sent.at(1).toString(), "Commission Statement");
  EXPECT_EQ(sent.at(2).toString(), "Commission statment was created for Fizz Ltd");
  // Supplier, then day, month, year and time from the fixed clock: 15 April 2026, 18:30:05.
  EXPECT_EQ(sent.at(7).toString(), "CommissionStatement_Fizz Ltd_15042026_183005.pdf");
  EXPECT_TRUE(QJsonDocument(sent).toJson().contains("owner@fizz.example"));
  EXPECT_TRUE(TempFiles().isEmpty()) << "deleted after sending";
}

}  // namespace
