// The register's CSV exports read back as files (the purchasing report, "GRV Items", the grid), the double
// click on each layout, and the remaining commands reaching their dialogs and screens.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

using namespace goodsregister;

// The form is driven through its own actions, buttons and handlers while scripted dialogs answer
// for the user; Pending() back at zero shows that the scripted dialogs were really reached. SetUp
// adds the account, the supplier code and the bookings that the purchasing report prints, on top
// of the store from GoodsRegisterTest. Tmp gives each test its own folder, removed together with
// the test object.
class GoodsRegisterExportsTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    // The base has to run first: the updates below work on its supplier and goods lines and would
    // otherwise change no row.
    GoodsRegisterTest::SetUp();
    ExecSql(Sql(), "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT) values (61, 'Purchases')");
    // The invoice INV-1 of ACME FOODS is booked to Purchases; the others to no account.
    ExecSql(Sql(), "update GOODSRECIEVED set EXPENSECATID = 61 where GOODSID in (1, 2)");
    ExecSql(Sql(), "update SUPPLIER set ACCNUMBER = 'AC01' where SUPPLIERID = 1");
    Commit();
  }
  void TearDown() override {
    // The global form goes before the base's own teardown and the pointer is cleared, so no later
    // test finds a dangling one. Deleting null does nothing, so a test without this form passes
    // through as well.
    delete GoodsRecievedForm;
    GoodsRecievedForm = nullptr;
    GoodsRegisterTest::TearDown();
  }
  // The period is widened only after DoFormShow, because the form opens on today, 20 March, and
  // INV-0 of 2 March would stay out. Setting the dates loads nothing by itself: a test runs a
  // command such as AllClick before it reads rows.
  std::unique_ptr<TGoodsRecievedForm> Opened() {
    auto f = std::make_unique<TGoodsRecievedForm>();
    f->DoFormShow();
    f->St.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
    f->St.EndDate = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
    return f;
  }
  // The file is opened without text mode and split on CR LF, so bare line feeds would leave the
  // lines joined and fail the comparison. The terminator of the last line leaves one empty entry,
  // which is dropped. A file that can't be opened gives "(missing)", which no expected list
  // contains.
  static QStringList Read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"(missing)"};
    QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Built from the default locale, so the expected headings hold on machines with different date
  // formats.
  static QString Short(const QDate& d) { return QLocale().toString(d, QLocale::ShortFormat); }
  // Answers the period dialog with the whole of March, up to its last second. The cast is to a
  // reference, so a different form throws std::bad_cast instead of being filled in wrongly.
  static std::function<int(platform::Form&)> March() {
    return [](platform::Form& w) {
      auto& d = dynamic_cast<TSelectDateForm&>(w);
      d.StartDate = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
      d.EndDate = QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59));
      return int(platform::mrOk);
    };
  }
  static int Cancel(platform::Form&) { return platform::mrCancel; }
  static QAction* Item(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }
  QTemporaryDir Tmp;
};

TEST_F(GoodsRegisterExportsTest, ThePurchasingReportPrintsFifteenAsVatAndCountsCreditNotesNegative) {
  auto f = Opened();
  const QString file = QDir(Tmp.path()).filePath("Goodspurchased.CSV");
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TSelectDateForm", March()).ExpectSaveFile(file);
    Item(f.get(), "ExportPurchasingReport1")->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  // INV-1 is one row for two goods lines: 40 + 10.005 = 50.005, printed as 50.01, with VAT 6 + 1.5
  // = 7.50 and 57.505 printed as 57.51. The VAT column says 15 even where TheVat is 0.00, and
  // INV-9 keeps its empty credit-note mark instead of becoming "no". The title contains a comma,
  // hence CsvField.
  EXPECT_EQ(Read(file),
            (QStringList{
                platform::CsvField("Goods purchased, filtered " + Short(QDate(2026, 3, 1)) + " to " + Short(QDate(2026, 3, 31))),
                "Supplier,ACCNUMBER,InvDate,InvNo,GLCode,GLAccount,VAT,ExclVAT,TheVat,TotalIncVAt,creditnote",
                "ACME FOODS,AC01,2026-03-02,INV-0,,,15,100.00,15.00,115.00,no",
                "ACME FOODS,AC01,2026-03-20,INV-1,,Purchases,15,50.01,7.50,57.51,no",
                "ACME FOODS,AC01,2026-03-20,CN-1,,,15,-8.00,-1.20,-9.20,yes",
                "BETA SUPPLIES,,2026-03-20,inv-1,,,15,20.00,0.00,20.00,no",
                "BETA SUPPLIES,,2026-03-20,INV-9,,,15,5.00,0.00,5.00,",
            }));

  // A cancelled period writes nothing.
  QFile::remove(file);
  // Only the period dialog is scripted, since cancelling it has to end the command before a file
  // name is asked for. The first file was removed above, so a file found here could only be a new
  // one.
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectModal("TSelectDateForm", Cancel);
  f->ExportPurchasingReport1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(GoodsRegisterExportsTest, GRVItemsShowCreditNotesNegativeAndLinesWithoutProductUnderNA) {
  auto f = Opened();
  // Reads the grid as the user sees it: the columns in their order, and those with a Decimals of
  // zero or more as amounts with two places. Columns with a negative Decimals are taken as plain
  // text.
  const auto items = [&f] {
    QStringList out;
    for (int row : f->GoodsData.VisibleBookmarks()) {
      QStringList cells;
      for (const TColumn& c : f->GoodsGrid->Columns) {
        const QVariant v = f->GoodsData.Value(row, f->GoodsData.FieldIndex(c.FieldName));
        cells << (c.Decimals >= 0 ? platform::Currency::FromVariant(v).Format(2) : v.toString());
      }
      out << cells.join('|');
    }
    return out;
  };
  f->Button13->click();
  QStringList captions;
  for (const TColumn& c : f->GoodsGrid->Columns) captions << c.Caption + ":" + QString::number(c.Width);
  EXPECT_EQ(captions, (QStringList{"Expense Cat:207", "Description:207", "Category:105", "Supplier:105", "Quantity:85",
                                   "Total:105", "VAT:105"}));
  // The credit note's quantity of 1 and total of 8 turn negative. FOOD is not the category stored
  // on the lines, which carry 50 (BAKERY) and 51 (DRY GOODS); the delivery, with product 0, falls
  // under NA.
  EXPECT_EQ(items(), (QStringList{
                         "|Croissant|FOOD|ACME FOODS|-1.00|-8.00|-1.20",
                         "|Croissant|FOOD|BETA SUPPLIES|1.00|20.00|0.00",
                         "|Flour|FOOD|ACME FOODS|1.00|100.00|15.00",
                         "|Delivery|NA|BETA SUPPLIES|1.00|5.00|0.00",
                         "Purchases|Croissant|FOOD|ACME FOODS|1.00|40.00|6.00",
                         "Purchases|Flour|FOOD|ACME FOODS|1.00|10.01|1.50",
                     }));
  EXPECT_FALSE(f->St.PostFlag || f->St.TotalFlag);

  // The same lines are now summed by expense category and category. FOOD without an account is -8
  // + 20 + 100 = 112.00 with VAT -1.20 + 0 + 15 = 13.80, and its quantity is -1 + 1 + 1 = 1.
  f->Button16->click();
  EXPECT_EQ(items(), (QStringList{"|FOOD|1.00|112.00|13.80", "|NA|1.00|5.00|0.00", "Purchases|FOOD|2.00|50.01|7.50"}));

  const QString file = QDir(Tmp.path()).filePath("GRVItems.CSV");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  // The export follows the layout on show, here the sums from Button16, so the file has no
  // Description or Supplier column.
  f->Button17->click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(Read(file), (QStringList{"GRV Items", "Expense Cat,Category,Quantity,Total,VAT", ",FOOD,1.00,112.00,13.80",
                                     ",NA,1.00,5.00,0.00", "Purchases,FOOD,2.00,50.01,7.50"}));
}

TEST_F(GoodsRegisterExportsTest, TheGridExportsItsSelectedRowsUnderItsPeriod) {
  auto f = std::make_unique<TGoodsRecievedForm>();
  f->DoFormShow();  // today's invoices and payments
  const QString file = QDir(Tmp.path()).filePath("GoodsReceived.CSV");
  {
    // Nothing selected: nothing to save.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("No rows are selected to export");
    Item(f->GoodsGrid, "ExporttoCSV1")->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  Item(f->GoodsGrid, "Selectallrows1")->trigger();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  f->ExporttoCSV1Click();
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QStringList lines = Read(file);
  // Title and column names, then six rows: the invoices INV-1, inv-1, CN-1 and INV-9 and the two
  // payments of 20 March. INV-0 of 2 March lies outside the period.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], platform::CsvField("Goods received, filtered " + Short(QDate(2026, 3, 20)) + " to " +
                                         Short(QDate(2026, 3, 20))));
  EXPECT_EQ(lines[1], "Supplier,Inv No,Inv Date,Total,VAT,Total incl,Acc Credit,Tran Type,Balance");
  // In this export the credit note keeps positive amounts and is told apart by its "yes" and its
  // kind, unlike the purchasing report, where it is -8.00.
  EXPECT_TRUE(lines[5].startsWith("ACME FOODS,CN-1,2026-03-20,8.00,1.20,9.20,yes,credit note,")) << lines[5].toStdString();
}

TEST_F(GoodsRegisterExportsTest, ADoubleClickFollowsTheRowOfEachLayout) {
  auto f = Opened();
  {
    // An empty grid: nothing happens.
    f->SupplierBox->setCurrentIndex(-1);
    f->SupplierGoClick();
    ASSERT_TRUE(f->GoodsData.IsEmpty());
    testsupport::ScopedDialogs dialogs;
    f->DBGrid1DblClick();
    EXPECT_EQ(f->St.place, 1);
    EXPECT_FALSE(f->CreditBox->isChecked());
  }
  // Headers: the row's supplier and kind, then its lines.
  f->AllClick();
  const QStringList numbers = Show(f->GoodsData, {"InvoiceNo"});
  // Record numbers start at 1 while indexOf starts at 0, hence the + 1.
  f->GoodsData.SetRecNo(int(numbers.indexOf("CN-1")) + 1);
  f->DBGrid1DblClick();
  EXPECT_EQ(f->SupplierBox->currentData().toInt(), kAcme);
  EXPECT_TRUE(f->CreditBox->isChecked());
  EXPECT_EQ(f->CaptionLabel->text(), "Credit Notes for:");
  EXPECT_EQ(f->St.place, 13);
  EXPECT_EQ(Show(f->GoodsData, {"GoodsID"}), QStringList{"4"});
  {
    // Lines: the line editor on that line, behind its right.
    testsupport::ScopedDialogs dialogs;
    // The prompt is declined with nullopt: being asked for a code is enough to show that the
    // double click reached the editor's right check.
    dialogs->ExpectInput("Enter a user code that may authorise: Edit/Delete received goods", std::nullopt);
    f->DBGrid1DblClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }

  // Totals: the row's supplier's invoices.
  f->CreditBox->setChecked(false);
  f->CreditBoxChanged(false);
  f->SupplierTotalsClick();
  // The second total belongs to BETA SUPPLIES, while the box still holds ACME from the credit
  // note, so the check below proves that the double click changed it.
  f->GoodsData.SetRecNo(2);
  f->DBGrid1DblClick();
  EXPECT_EQ(f->SupplierBox->currentData().toInt(), kBeta);
  EXPECT_EQ(f->St.place, 1);
  EXPECT_EQ(Show(f->GoodsData, {"InvoiceNo"}), (QStringList{"REC-1", "inv-1", "INV-9"}));

  // A list without the supplier: said, and nothing changes.
  f->Button16Click();
  testsupport::ScopedDialogs dialogs;
  // Button16 groups across suppliers, so its rows have no SupplierID to follow. The box keeps BETA
  // from the step before.
  dialogs->ExpectMessage("Field 'SupplierID' not found");
  f->DBGrid1DblClick();
  EXPECT_EQ(dialogs->Pending(), 0u);
  EXPECT_EQ(f->SupplierBox->currentData().toInt(), kBeta);
}

TEST_F(GoodsRegisterExportsTest, TheRemainingCommandsReachTheirDialogsAndScreens) {
  auto f = Opened();
  const auto cancel = [](platform::Form&) { return int(platform::mrCancel); };
  // Each case pairs a command with the class name of the form it has to open; the label only
  // serves to name the case when it fails.
  const struct {
    const char* what;
    std::function<void()> run;
    const char* modal;
  } cases[] = {
      {"Edit > Lock month", [&] { Item(f.get(), "Lockmonth1")->trigger(); }, "TSelectDateForm"},
      {"Options > Calculator", [&] { Item(f.get(), "Calculator1")->trigger(); }, "TCalculator"},
      {"View > Profit and loss", [&] { Item(f.get(), "Profitandloss1")->trigger(); }, "TIncomeStatmentForm"},
      {"View > Stock", [&] { Item(f.get(), "Stock1")->trigger(); }, "TViewPForm"},
      {"Add/Edit stock", [&] { Item(f->ToolBar1, "ToolButton7")->trigger(); }, "TViewPForm"},
      {"Search Date:", [&] { QTest::mouseClick(f->Label11, Qt::LeftButton); }, "TSelectDateForm"},
  };
  for (const auto& c : cases) {
    // A fresh script for each case, so that a dialog left over from one command can't satisfy the
    // next.
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal(c.modal, cancel);
    c.run();
    EXPECT_EQ(dialogs->Pending(), 0u) << c.what;
    Form->Product_Vis = false;  // the inventory closes without its close event here
  }

  // Without the rights the screens are not opened.
  Form->The_UserID = backoffice::kNobody;
  // Only the code prompt is scripted and it is declined; no screen is expected after it. The first
  // pair spells out its type, and the second takes it over.
  for (auto [name, right] : {std::pair{"Profitandloss1", 17}, {"Stock1", 20}}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectInput(Prompt(right), std::nullopt);
    Item(f.get(), name)->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u) << name;
  }

  // The help pages, the search bar and its "Refresh", the selected cell's colour.
  Item(f.get(), "Help2")->trigger();
  Item(f.get(), "Help3")->trigger();
  EXPECT_EQ(Form->Opened, (QStringList{TGoodsRecievedForm::ImportHelpAddress(), TGoodsRecievedForm::ExportHelpAddress()}));
  // isHidden reports whether the panel itself was hidden, whereas isVisible would also depend on
  // its window being shown. Each press of ToolButton15 turns the state round.
  EXPECT_FALSE(f->SearchPanel->isHidden());
  Item(f->ToolBar1, "ToolButton15")->trigger();
  EXPECT_TRUE(f->SearchPanel->isHidden());
  f->ToolButton15Click();
  EXPECT_FALSE(f->SearchPanel->isHidden());
  f->CreditBox->setChecked(true);
  f->CreditBoxChanged(false);
  f->SupplierTotalsClick();
  // The button leaves the credit-note view and the totals in one step. The seven rows are the
  // invoices INV-0, INV-1, CN-1, inv-1 and INV-9 plus PAY-1 and REC-1.
  f->AdvGlowButton1->click();
  EXPECT_FALSE(f->CreditBox->isChecked());
  EXPECT_EQ(f->St.place, 2);
  EXPECT_EQ(Show(f->GoodsData, {"InvoiceNo"}).size(), 7) << "every invoice and payment of March";
  EXPECT_EQ(f->GoodsGrid->palette().color(QPalette::Highlight), Form->The_CL_Quelto);
}

TEST_F(GoodsRegisterExportsTest, PostedSaysWhenTheLineWasPostedAndStockClosesBackToTheInventory) {
  ExecSql(Sql(), "update GOODSRECIEVED set POSTDATE = '2026-03-19', POSTTIME = '2026-03-19 14:05:09' where GOODSID = 3");
  Commit();
  auto f = Opened();
  f->InvEdit->setText("inv-1");
  f->RefreshView();
  ASSERT_EQ(Show(f->GoodsData, {"GoodsID"}), (QStringList{"1", "2", "3"}));
  f->GoodsData.SetRecNo(3);
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Croissant was posted @ 14:05:09 on 19 Mar 2026");
    Item(f->GoodsGrid, "Posted1")->trigger();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }
  f->AllClick();  // headers have no line to read
  {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("Info not available");
    f->Posted1Click();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }

  // Opened from the inventory, "Stock" goes back to it.
  f->InvEdit->clear();
  // The form has to be on screen first, or the isVisible check after the click would hold without
  // the command doing anything.
  f->show();
  Form->Product_Vis = true;
  Form->SaveStockHolding = false;
  f->Stock1Click();
  EXPECT_FALSE(f->isVisible());
  EXPECT_FALSE(Form->Goods_Vis);
  // qWaitFor keeps the event loop running until the flag is clear, for 20 seconds at most, so
  // saving still under way can finish before the form is destroyed. It returns at once if the flag
  // is already clear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->SaveStockHolding; }, 20000));
  Form->Product_Vis = false;
}

}  // namespace
