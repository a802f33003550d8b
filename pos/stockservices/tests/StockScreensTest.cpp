// The stock holding valuation screen and the product audit view on a real store database: what they show,
// the snapshot taken on opening, the period pickers, the report, the exports, and their pictures at each
// till display.
#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>

#include "platform/Csv.h"
#include "platform/ReportPreview.h"
#include "pos/cashup/CashOffU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/stockservices/DeletedPU.h"
#include "pos/stockservices/PinfoU.h"
#include "pos/stockservices/tests/StockFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace stocktest;
using backoffice::kHolder;

// Runs the pdftotext tool on the file and returns what it prints; "-" sends the text to standard
// output and "-layout" keeps words that share a printed row on one line. If the tool is absent,
// fails or takes over 20 seconds, the text comes back empty or partial, so the caller sees missing
// words rather than an error.
QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads one field from each record, top to bottom, as text. The comparisons therefore check the
// order of the records as well as their values, and an empty data set gives an empty list.
QStringList Column(const TClientDataSet& data, const QString& field) {
  QStringList values;
  for (int i = 0; i < data.RecordCount(); ++i) values << data.Value(i, data.FieldIndex(field)).toString();
  return values;
}

// A picker answered with the period from `from` to `to`.
std::function<int(platform::Form&)> Period(const QDate& from, const QDate& to) {
  // The dates are captured by value because the picker opens only later, when a button is clicked.
  // The cast to a reference throws if the dialog that opens is some other form.
  return [from, to](platform::Form& f) {
    auto& picker = dynamic_cast<TSelectDateForm&>(f);
    picker.StartDate = QDateTime(from, QTime(0, 0));
    // The end is set to the day's last second, so a period whose two dates are equal still spans
    // that whole day.
    picker.EndDate = QDateTime(to, QTime(23, 59, 59));
    return int(platform::mrOk);
  };
}

// Tests of the valuation screen. Their products are priced without VAT, and a successful opening
// of the screen itself adds a STOCKHOLDING row, which the expected counts and histories include.
class StockHoldingScreenTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    Commit();
  }
  // Adds one product row. Costs and prices are given as text, and the defaults make ordinary
  // stock: neither on consignment nor raw material, with a wholesale price of 0. The caller
  // commits.
  void Product(int id, const char* name, double qty, const char* cost, const char* retail, const char* consignment = "no",
               const char* bom = "no", const char* wholesale = "0") {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, UNIT, COSTPRICE, RETAILPRICE, WHOLESALE, "
            "VATINC, CONSIGNMENT, BOM) values (?, ?, 'FOOD', ?, 'unit', ?, ?, ?, 'no', ?, ?)",
            {id, name, qty, cost, retail, wholesale, consignment, bom});
  }
  // Writes a past snapshot directly, without opening the screen. Only the cost and the gross
  // profit percentage carry values, because those are the figures the history tests compare.
  void Snapshot(const QDateTime& at, const char* cost, const char* gp) {
    ExecSql(Sql(), "insert into STOCKHOLDING (TOTALCOST, TOTALRETAIL, TOTALVALUE, GPPER, DATECAPTURED) values (?, 0, 0, ?, ?)",
            {cost, gp, at});
  }
  // Shows the screen and lets pending events run, so that its figures are ready to read on return.
  // Products and snapshots have to be in place before this call, and any message expected during
  // opening has to be scripted before it too.
  std::unique_ptr<TPinfoForm> Open() {
    auto form = std::make_unique<TPinfoForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Returns the four figures of a block as displayed, in the order cost, selling price without
  // VAT, selling price with VAT, gross profit percentage.
  static QStringList Block(const TPinfoForm::RBlock& b) {
    return {b.CostExcl->text(), b.SellingExcl->text(), b.SellingIncl->text(), b.GP->text()};
  }
  // The chart's category axis keeps no duplicate labels, so two snapshots of one day need labels
  // that differ. Zero-width spaces do not show on screen; they are removed here to compare the
  // text a user sees, such as "20/03" twice.
  static QStringList Labels(const TPinfoForm& f) {
    QStringList labels;
    for (const QString& c : f.AxisX->categories()) labels << QString(c).remove(QChar(0x200B));
    return labels;
  }
  static QList<double> BarValues(const TPinfoForm& f) {
    QList<double> v;
    for (int i = 0; i < f.Bars->count(); ++i) v << f.Bars->at(i);
    return v;
  }
};

// Cola is 2 at 10 and Crisps 3 at 4, so the cost is 20 + 12 = 32; at retail they bring 30 + 18 =
// 48, and (48 - 32) / 48 gives 33.33. Neither product is consignment or raw material, so the stock
// holding equals the total.
TEST_F(StockHoldingScreenTest, OpeningValuesTheStockAndEachOpeningAddsASnapshot) {
  Product(1, "Cola", 2, "10", "15");
  Product(2, "Crisps", 3, "4", "6");
  Commit();
  {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "info...");
    EXPECT_EQ(form->ComboBox1->currentText(), "Retail Price");
    EXPECT_EQ(form->TotalsBox->title(), "Corner Shop");
    EXPECT_EQ(Block(form->TotalInventory), (QStringList{"32.00", "48.00", "48.00", "33.33"}));
    EXPECT_EQ(Block(form->StockHolding), (QStringList{"32.00", "48.00", "48.00", "33.33"}));
    EXPECT_EQ(Block(form->OnConsignment), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(Column(form->History, "TOTALCOST"), QStringList{"32.00"});
    // The capitalised Form is the fixture's main form, not the screen under test. Its flag is down
    // once the snapshot is stored; the test of a refused snapshot finds it still up.
    EXPECT_FALSE(Form->SaveStockHolding);
  }
  // The clock moves on a quarter of an hour so that the two snapshots have different times, which
  // makes their order certain. With 5 Crisps the cost becomes 20 + 20 = 40.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 45)));
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 5 where PRODUCTID = 2");
  Commit();
  auto form = Open();
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 2);
  // The list newest first; the chart oldest first.
  EXPECT_EQ(Column(form->History, "TOTALCOST"), (QStringList{"40.00", "32.00"}));
  EXPECT_EQ(Column(form->History, "GPPER"), (QStringList{"33.33", "33.33"}));
  EXPECT_EQ(Column(form->History, "DATECAPTURED"), (QStringList{"20/03/2026 10:45:00", "20/03/2026 10:30:00"}));
  EXPECT_EQ(BarValues(*form), (QList<double>{32, 40}));
  EXPECT_EQ(Labels(*form), (QStringList{"20/03", "20/03"}));
  // The period on opening is the calendar month of the fixed clock, from its first midnight to its
  // last day.
  EXPECT_EQ(form->StartDate, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  EXPECT_EQ(form->EndDate.date(), QDate(2026, 3, 31));
}

// Gross profit is measured against the selling price: (30 - 20) / 30 = 33.33 for the vase and (32
// - 20) / 32 = 37.50 for the flour. For the total it is (62 - 20) / 62 = 67.74.
TEST_F(StockHoldingScreenTest, StockAllOnConsignmentOrRawMaterialLeavesNoStockHoldingOfItsOwn) {
  Product(1, "Consigned vase", 2, "10", "15", "yes", "no");
  Product(2, "Flour", 4, "5", "8", "no", "yes");
  Commit();
  auto form = Open();
  EXPECT_EQ(Block(form->StockHolding), (QStringList{"0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(Block(form->OnConsignment), (QStringList{"20.00", "30.00", "30.00", "33.33"}));
  EXPECT_EQ(Block(form->RawMaterial), (QStringList{"20.00", "32.00", "32.00", "37.50"}));
  // Raw material is no part of the gross profit's cost: 62 to sell less 20 of consignment cost.
  EXPECT_EQ(Block(form->TotalInventory), (QStringList{"40.00", "82.00", "62.00", "67.74"}));
}

TEST_F(StockHoldingScreenTest, TheHistoryShowsThePeriodsSnapshotsOnly) {
  Product(1, "Cola", 2, "10", "15");
  // The three stored snapshots sit at the edges that matter: one inside February, one in its last
  // second, and one at the first midnight after March. A bound wrong by a second or a day would
  // add or lose a row.
  Snapshot(QDateTime(QDate(2026, 2, 3), QTime(20, 0)), "500", "25");
  Snapshot(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), "600", "30");
  Snapshot(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "700", "35");  // a clock once set ahead
  Commit();
  auto form = Open();
  // The month holds only the snapshot taken on opening.
  EXPECT_EQ(form->Bars->count(), 1);
  EXPECT_EQ(Labels(*form), QStringList{"20/03"});
  EXPECT_EQ(Column(form->History, "TOTALCOST"), QStringList{"20.00"});

  testsupport::ScopedDialogs dialogs;
  // The answer is queued before the click because the picker runs inside the handler and needs its
  // answer at that moment.
  dialogs->ExpectModal("TSelectDateForm", Period(QDate(2026, 2, 1), QDate(2026, 2, 28)));
  form->SelectDateBtnClick();
  EXPECT_EQ(Column(form->History, "TOTALCOST"), (QStringList{"600.00", "500.00"}));
  EXPECT_EQ(Labels(*form), (QStringList{"03/02", "28/02"}));
  EXPECT_EQ(BarValues(*form), (QList<double>{500, 600}));
  // A cancelled picker keeps the period.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  form->SelectDateBtnClick();
  EXPECT_EQ(form->StartDate.date(), QDate(2026, 2, 1));
  EXPECT_EQ(form->History.RecordCount(), 2);
}

TEST_F(StockHoldingScreenTest, APriceBasisRevaluesTheBlocks) {
  Product(1, "Cola", 2, "10", "15", "no", "no", "12");
  Commit();
  auto form = Open();
  EXPECT_EQ(Block(form->TotalInventory), (QStringList{"20.00", "30.00", "30.00", "33.33"}));
  // The index is set and the handler then called directly, so the result does not depend on which
  // combo box signal is connected. At wholesale the 2 Cola bring 24 against a cost of 20, and 4 /
  // 24 is 16.67.
  form->ComboBox1->setCurrentIndex(1);
  form->ComboBox1Change();
  EXPECT_EQ(form->SellingPriceColumn(), "WHOLESALE");
  EXPECT_EQ(Block(form->TotalInventory), (QStringList{"20.00", "24.00", "24.00", "16.67"}));
  // Only the opening took a snapshot, at retail.
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), 1);
}

TEST_F(StockHoldingScreenTest, TheCostReportPrintsTheBlocksAsShown) {
  Product(1, "Cola", 2, "10", "15");
  Product(2, "Flour", 4, "5", "8", "no", "yes");
  Commit();
  auto form = Open();
  // The folder and the files in it are deleted when this object goes out of scope, so the PDF is
  // read within the test.
  QTemporaryDir dir;
  const QString pdf = dir.filePath("cost.pdf");
  testsupport::ScopedDialogs dialogs;
  // Two dialogs are nested here: the print button opens the preview, and the preview's save button
  // asks for a file name. Both answers are queued before the print button is clicked.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& f) {
    dynamic_cast<platform::ReportPreviewForm&>(f).SaveButton->click();
    return int(platform::mrClose);
  });
  dialogs->ExpectSaveFile(pdf);
  form->PrintBtnClick();
  const QString text = PdfText(pdf);
  for (const char* expected : {"Corner Shop", "Inventory Cost Report", "20/03/2026 10:30:00",
                               "Report is based on: Retail Price", "Inventory Total", "Stock Holding",
                               "On Consignment", "BOM - Raw Material", "40.00", "82.00", "62.00", "33.33", "37.50"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  // The figures behind the report are compared one by one as well, since a search of the PDF text
  // cannot tell which block a number belongs to.
  const cashup::RCostReportData d = form->CostReportData();
  EXPECT_EQ(d.InventoryTotal.CostExcl, "40.00");
  EXPECT_EQ(d.RawMaterial.GP, "37.50");
  EXPECT_EQ(d.StockHolding.SellingExcl, "30.00");
}

TEST_F(StockHoldingScreenTest, TheHistoryExportsAsCsvAndTheAccountingExportIsNotThereYet) {
  Product(1, "Cola", 2, "10", "15");
  Snapshot(QDateTime(QDate(2026, 3, 2), QTime(8, 0)), "12.5", "40");
  Commit();
  auto form = Open();
  QTemporaryDir dir;
  const QString file = dir.filePath("StockHolding.csv");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  form->ExportToCSV1Click();
  const QList<platform::CsvRecord> records = platform::ReadCsvFile(file);
  // A title record, a header record and two snapshots, newest first. The first of these is the one
  // taken on opening, at the fixture's 10:30; the stored 12.5 is written as 12.50.
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[0].Fields, QStringList{"StockHolding"});
  EXPECT_EQ(records[1].Fields, (QStringList{"Stockholding", "GP %", "Date Captured"}));
  EXPECT_EQ(records[2].Fields, (QStringList{"20.00", "33.33", "20/03/2026 10:30:00"}));
  EXPECT_EQ(records[3].Fields, (QStringList{"12.50", "40.00", "02/03/2026 08:00:00"}));

  // The export asks for its period; cancelled, it writes nothing.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return platform::mrCancel; });
  form->ExportBtnClick();
  // Nothing left pending shows that the click really opened the picker; a button that did nothing
  // would leave the answer unused.
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(StockHoldingScreenTest, AFailedSnapshotIsToldAndTheScreenStillValues) {
  Product(1, "Cola", 2, "10", "15");
  // The exception is created and committed on its own because the trigger in the next statement
  // refers to it. Once the trigger is committed, the store refuses every new STOCKHOLDING row.
  ExecSql(Sql(), "create exception E_NO_SNAPSHOT 'snapshots refused'");
  Commit();
  ExecSql(Sql(), "create trigger T_NO_SNAPSHOT for STOCKHOLDING before insert as begin exception E_NO_SNAPSHOT; end");
  Commit();
  testsupport::ScopedDialogs dialogs;
  // The message appears while the screen opens, so it has to be expected before Open is called.
  dialogs->ExpectMessage("The stock holding could not be saved.");
  auto form = Open();
  EXPECT_EQ(Block(form->TotalInventory)[0], "20.00");
  // The valuation does not depend on the snapshot: the cost is still 2 x 10 = 20, while the
  // history stays empty because no row could be stored.
  EXPECT_EQ(form->History.RecordCount(), 0);
  EXPECT_TRUE(Form->SaveStockHolding);
}

TEST_F(StockHoldingScreenTest, TheCashUpsStockHoldingButtonsOpenTheScreen) {
  Product(1, "Cola", 2, "10", "15");
  ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 23)", {kHolder});
  Commit();
  Form->Set_CReg_ID(1, "MAIN STORE");
  Form->The_UserID = kHolder;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("No information is availble");  // no shift yet
  TCashOffForm cashOff;
  cashOff.show();
  QCoreApplication::processEvents();
  // The button is found by its place: the grid row that holds the stock holding box, third column.
  // Moving either of them in the cash-up layout means changing this search.
  QLineEdit* holding = cashOff.SummaryBoxes.at("edtSumStockHolding");
  auto* grid = qobject_cast<QGridLayout*>(holding->parentWidget()->layout());
  ASSERT_NE(grid, nullptr);
  int row = -1, column = -1, span = 0;
  // Only the row is used afterwards, so both spans can be written to the same variable.
  grid->getItemPosition(grid->indexOf(holding), &row, &column, &span, &span);
  auto* button = qobject_cast<QAbstractButton*>(grid->itemAtPosition(row, 2)->widget());
  ASSERT_NE(button, nullptr);
  // The count is compared with its value just before the click, so rows stored earlier cannot
  // affect the result.
  const int before = Count("select count(*) from STOCKHOLDING");
  // The scripted answer takes the place of a user at the modal screen, so it shows the form and
  // runs the events itself, as Open does, before it reads the total of 2 x 10.
  dialogs->ExpectModal("TPinfoForm", [](platform::Form& f) {
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dynamic_cast<TPinfoForm&>(f).TotalInventory.CostExcl->text(), "20.00");
    return int(platform::mrCancel);
  });
  button->click();
  EXPECT_EQ(Count("select count(*) from STOCKHOLDING"), before + 1);
}

TEST_F(StockHoldingScreenTest, TheScreenFitsEveryTillDisplay) {
  const char* names[] = {"Cola 330ml", "Crisps salted", "White bread", "Milk 1l", "Eggs (6)", "Coffee beans 1kg"};
  // Fills the screen with varied figures: quantities from 10 to 45, with the eggs on consignment
  // and the coffee as raw material, so that each block has something to show. The temporary byte
  // arrays live until the end of the call, which keeps their text pointers valid.
  for (int i = 0; i < 6; ++i)
    Product(i + 1, names[i], 10 + 7 * i, QByteArray::number(3 + i).constData(), QByteArray::number(5 + 2 * i).constData(),
            i == 4 ? "yes" : "no", i == 5 ? "yes" : "no");
  // Ten evenings from 1 to 19 March, all before the fixed date and within the month shown by
  // default, so the chart and the list are well filled.
  for (int d = 1; d < 20; d += 2)
    Snapshot(QDateTime(QDate(2026, 3, d), QTime(20, 0)), QByteArray::number(1500 + 37 * d).constData(), "31.5");
  Commit();
  TPinfoForm form;
  testsupport::ShowOnEveryDisplay(form, QSize(1000, 720), "stock-holding");
}

// Tests of the audit view around the single day D. The rows are placed a second or less from
// midnight on either side and near both ends of the day, so a filter that is careless about times
// shows at once.
class ProductAuditTest : public StockServicesTest {
protected:
  static constexpr int kGone = 55;  // a user deleted since
  const QDate D{2026, 3, 12};
  void SetUp() override {
    StockServicesTest::SetUp();
    // This user exists while the audit rows are written and is deleted only after them, which
    // leaves a row whose user can no longer be looked up.
    ExecSql(Sql(), "insert into USERS (USERID, FIRSTNAME, LASTNAME) values (?, 'Gone', 'Since')", {kGone});
    Add({1, "Cola", 12, "4.5000", "9.9900"});
    Add({2, "Crisps", 30, "2.0000", "3.5000"});
    Add({3, "Bread", 8, "6.0000", "11.0000"});
    // The three invoices are received at the first second of D, the last second of the day before,
    // and the last second of D. A filter on D alone must give the first and third, Cola and Bread.
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, SUPPLIERID, DATERECEIVED, "
                   "COSTPRICE, QUANTITY) values (1, 1, 'Cola', 'INV-1', 1, ?, 4.5, 24)",
            {QDateTime(D, QTime(0, 0))});
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, SUPPLIERID, DATERECEIVED, "
                   "COSTPRICE, QUANTITY) values (2, 2, 'Crisps', 'INV-2', 1, ?, 2, 48)",
            {QDateTime(D.addDays(-1), QTime(23, 59, 59))});
    ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, PRODUCTID, PRODUCTNAME, INVOICENO, SUPPLIERID, DATERECEIVED, "
                   "COSTPRICE, QUANTITY) values (3, 3, 'Bread', 'INV-3', 1, ?, 6, 10)",
            {QDateTime(D, QTime(23, 59, 59))});
    // The audit rows as the stock services write them, at their times and by their users.
    Change(QDateTime(D.addDays(-1), QTime(23, 59, 59)), kHolder, [this] { Form->Track_Product(1, 0, "edit", ""); });
    // The new name is passed with the rename; the view then shows it as the product's name, with
    // "Cola" as the old one.
    Change(QDateTime(D, QTime(0, 0, 1)), kHolder, [this] { Form->Track_Product(1, 0, "rename", "Cola Classic"); });
    Change(QDateTime(D, QTime(23, 59, 50)), kGone, [this] { Form->Track_Product(2, 0, "delete", ""); });
    Change(QDateTime(D.addDays(1), QTime(0, 0)), kHolder, [this] { Form->Track_Product(3, 0, "edit", ""); });
    // All three invoices are tracked at 09:00 on D, so the tracking time cannot separate them.
    // Crisps is missing from D's list only because its invoice was received the day before.
    Change(QDateTime(D, QTime(9, 0)), kHolder, [this] {
      for (int g : {1, 2, 3}) Form->TrackInvoice(g, false);
    });
    ExecSql(Sql(), "delete from USERS where USERID = ?", {kGone});
    Commit();
  }
  // Sets the clock and the user, then does the work under them. Neither is put back, so after
  // SetUp the clock stands at 09:00 on D and the user is kHolder.
  void Change(const QDateTime& at, int user, const std::function<void()>& work) {
    platform::Clock::SetFixed(at);
    Form->The_UserID = user;
    work();
  }
};

TEST_F(ProductAuditTest, BothListsStayEmptyUntilAPeriodIsChosen) {
  TDeletedPForm form;
  form.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.windowTitle(), "Product Audit");
  EXPECT_EQ(form.Label1->text(), "Date");
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabInvoices);
  EXPECT_EQ(form.Products.RecordCount(), 0);
  EXPECT_EQ(form.Invoices.RecordCount(), 0);
  testsupport::ScopedDialogs dialogs;
  // Cancelling must leave the view as it opened: the label still reads "Date" and the lists stay
  // empty.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrCancel); });
  form.DateFilterBtnClick();
  EXPECT_EQ(form.Label1->text(), "Date");
  EXPECT_EQ(form.Products.RecordCount(), 0);
}

TEST_F(ProductAuditTest, AOneDayPeriodListsThatDaysRowsWhateverTheirTime) {
  TDeletedPForm form;
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", Period(D, D));
  form.DateFilterBtnClick();
  // The expected text is built with the system locale's short date format, so the test passes
  // whatever locale the machine uses.
  EXPECT_EQ(form.Label1->text(), "From " + QLocale::system().toString(D, QLocale::ShortFormat) + "  to  " +
                                     QLocale::system().toString(D, QLocale::ShortFormat));
  // Of the four changes, the edit a second before D and the one at the following midnight fall
  // outside. The two that remain come oldest first.
  EXPECT_EQ(Column(form.Products, "PRODUCTNAME"), (QStringList{"Cola Classic", "Crisps"}));
  EXPECT_EQ(Column(form.Products, "PRODUCTNAMEOLD"), (QStringList{"Cola", "Crisps"}));
  EXPECT_EQ(Column(form.Products, "TTYPE"), (QStringList{"rename", "delete"}));
  EXPECT_EQ(Column(form.Products, "DTIME"), (QStringList{"00:00:01", "23:59:50"}));
  EXPECT_EQ(Column(form.Products, "DDATE"), (QStringList{"12/03/2026", "12/03/2026"}));
  EXPECT_EQ(Column(form.Products, "RETAILPRICE"), (QStringList{"9.99", "3.50"}));
  EXPECT_EQ(Column(form.Products, "QUANTITY"), (QStringList{"12", "30"}));
  // A change by a user deleted since still shows, done by nobody named.
  EXPECT_EQ(Column(form.Products, "STAFF"), (QStringList{"F L", ""}));
  // Invoice lines by the day their invoice was received.
  EXPECT_EQ(Column(form.Invoices, "PRODUCTNAME"), (QStringList{"Bread", "Cola"}));
  EXPECT_EQ(Column(form.Invoices, "STAFF"), (QStringList{"F L", "F L"}));
  // This is the time the line was tracked, not the time of receipt, which was midnight for Cola
  // and 23:59:59 for Bread.
  EXPECT_EQ(Column(form.Invoices, "DTIME"), (QStringList{"09:00:00", "09:00:00"}));
  EXPECT_EQ(form.Invoices.FieldIndex("ACCESSCODE"), -1);
  EXPECT_GE(form.Invoices.FieldIndex("INVOICENO"), 0);
  // The grid has one column for each field of the data set, so a field added to the query has to
  // get a column as well.
  EXPECT_EQ(form.DBGrid2->Columns.size(), form.Invoices.FieldNames().size());
  // Nothing in either list can be deleted.
  form.show();
  for (TDBGrid* grid : {form.DBGrid1, form.DBGrid2}) {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
  }
  EXPECT_EQ(form.Products.RecordCount(), 2);
  EXPECT_EQ(form.Invoices.RecordCount(), 2);
}

TEST_F(ProductAuditTest, TheProductListExportsItsSelectedRowsOnly) {
  TDeletedPForm form;
  testsupport::ScopedDialogs dialogs;
  // A day either side of D takes in all four changes, including those at 23:59:59 before it and at
  // midnight after it.
  dialogs->ExpectModal("TSelectDateForm", Period(D.addDays(-1), D.addDays(1)));
  form.DateFilterBtnClick();
  ASSERT_EQ(form.Products.RecordCount(), 4);
  // Nothing selected: nothing written, no file offered; it says why.
  dialogs->ExpectMessage("No rows are selected to export");
  form.ExporttoCSV1Click();
  // The two dialogs are the period picker and the message, which proves that no file name was
  // asked for.
  EXPECT_EQ(dialogs->ShownDialogs().size(), 2u);

  QTemporaryDir dir;
  const QString file = dir.filePath("Edited products.CSV");
  form.Selectallrows1Click();
  dialogs->ExpectSaveFile(file);
  form.ExporttoCSV1Click();
  const QList<platform::CsvRecord> records = platform::ReadCsvFile(file);
  // Title, header and the four selected rows. The title carries the chosen period as the label
  // shows it, and the oldest change comes first.
  ASSERT_EQ(records.size(), 6);
  EXPECT_EQ(records[0].Fields, QStringList{"Edited products " + form.Label1->text()});
  EXPECT_EQ(records[1].Fields, (QStringList{"Item name", "Tran Type", "Done by", "Old Item Name", "Tran Date",
                                            "Tran Time", "Category", "Retail", "Cost", "In Stock Qty"}));
  EXPECT_EQ(records[2].Fields, (QStringList{"Cola", "edit", "F L", "Cola", "11/03/2026", "23:59:59", "FOOD", "9.99",
                                            "4.50", "12"}));
}

TEST_F(ProductAuditTest, TheViewFitsEveryTillDisplay) {
  // The fixture's staff name is only "F L"; a name of ordinary length tests the width of the
  // column properly.
  ExecSql(Sql(), "update USERS set FIRSTNAME = 'Sam', LASTNAME = 'Supervisor' where USERID = ?", {kHolder});
  Commit();
  TDeletedPForm form;
  {
    testsupport::ScopedDialogs dialogs;
    // The period is chosen before any picture is taken, so the lists hold rows; the dialog script
    // ends with this block.
    dialogs->ExpectModal("TSelectDateForm", Period(D.addDays(-1), D.addDays(1)));
    form.DateFilterBtnClick();
  }
  // Only the current tab is visible, so each list is brought to the front and checked in turn.
  form.PageControl1->setCurrentWidget(form.TabProducts);
  testsupport::ShowOnEveryDisplay(form, QSize(980, 640), "product-audit");
  form.PageControl1->setCurrentWidget(form.TabInvoices);
  testsupport::ShowOnEveryDisplay(form, QSize(980, 640), "product-audit-invoices");
}

}  // namespace
