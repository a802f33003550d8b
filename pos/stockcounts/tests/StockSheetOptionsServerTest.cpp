// "Stock sheet options" through a Firebird server of the test's own: the sheet is read off the screen's
// thread behind a busy progress bar; with the server gone each print says so once and prints nothing, and
// the same print goes through once the server answers again.
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "pos/stockcounts/StockOU.h"
#include "pos/stockcounts/tests/SheetFixture.h"

namespace {

using namespace sheettest;

// Drives the stock sheet form against a Firebird server the test can kill and restart, and checks
// the form during a read, after failed reads and after recovery. SetUp stores two suppliers with
// one product each, moves the store to the private server and builds the form, whose Output hook
// adds each report's text to Printed. Print clicks a button and returns what a queued probe saw
// meanwhile. The test's phases share one form and must run in order: Printed holds 1 report after
// the first print, still 1 after the failures and 3 at the end.
class StockSheetOptionsServerTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    ExecSql(Sql(), "update YOURINFO set COMPANY = 'Corner Shop'");
    ExecSql(Sql(), "delete from RELATEDSUPPP");
    ExecSql(Sql(), "delete from SUPPLIER");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'Acme')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'Zenith')");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, 1, 1)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (2, 2, 2)");
    // Another connection cannot see uncommitted rows, so the suppliers are committed before the
    // store moves to the private server.
    Commit();
    Server = MoveToPrivateServer();
    Sheet = std::make_unique<TStockOForm>();
    Sheet->Output = [this](const platform::PreparedReport& r, bool) { Printed << r.Text(); };
    Sheet->StockBox->setChecked(false);  // no item codes: the products have none
  }
  // The form goes first, while the fixture it was built on still stands.
  void TearDown() override {
    Sheet.reset();
    SheetTest::TearDown();
  }
  // What the form shows while a print's rows are read, caught by the screen's own event loop.
  struct RWhileReading {
    bool seen = false, busy = false, buttonsOff = false;
    qsizetype printed = -1;
  };
  // The zero timer fires at the first turn of an event loop, and within this call that can only be
  // a loop the click handler runs. If the handler blocked instead, seen would still be false and
  // printed -1 on return.
  RWhileReading Print(bool pPreview) {
    RWhileReading during;
    QTimer::singleShot(0, Sheet.get(), [&] {
      during.seen = true;
      // A maximum of 0, with the minimum at 0 too, is how Qt shows a busy bar without a
      // percentage. isVisibleTo works although the form itself is never shown here.
      during.busy = Sheet->Progress->isVisibleTo(Sheet.get()) && Sheet->Progress->maximum() == 0;
      during.buttonsOff = !Sheet->PreviewButton->isEnabled() && !Sheet->PrintButton->isEnabled();
      during.printed = Printed.size();
    });
    if (pPreview) Sheet->PreviewClick();
    else Sheet->PrintClick();
    return during;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TStockOForm> Sheet;
  QStringList Printed;
};

TEST_F(StockSheetOptionsServerTest, TheSheetIsReadOffTheScreensThreadAndAGoneServerIsSaidThenRetried) {
  Sheet->PrintGroup->setCurrentIndex(stockcounts::kPrintProduct);
  Sheet->ProdBox->addItems({"Cola", "Bread"});
  const RWhileReading during = Print(true);
  ASSERT_EQ(Printed.size(), 1);
  EXPECT_TRUE(Printed[0].contains("Cola") && Printed[0].contains("Bread")) << Printed[0].toStdString();
  EXPECT_TRUE(during.seen) << "the screen kept its events going while the sheet was read";
  EXPECT_TRUE(during.busy);
  EXPECT_TRUE(during.buttonsOff);
  EXPECT_EQ(during.printed, 0) << "caught before the rows were in";
  EXPECT_FALSE(Sheet->Progress->isVisibleTo(Sheet.get()));
  EXPECT_TRUE(Sheet->PreviewButton->isEnabled());

  Server->Kill();
  struct Case {
    const char* what;
    int print;
    QListWidget* list;
    QStringList items;
    bool perSupplier;
  } cases[] = {
      {"the product sheet", stockcounts::kPrintProduct, Sheet->ProdBox, {"Cola", "Bread"}, false},
      {"a sheet per supplier: one message, not one per supplier", stockcounts::kPrintSupplier, Sheet->CompBox,
       {"Add all"}, true},
      {"the product list", stockcounts::kPrintProductDetails, Sheet->ProdBox, {"Cola"}, false},
      {"the supplier list", stockcounts::kPrintSupplierDetails, Sheet->CompBox, {"Acme"}, false},
  };
  for (const Case& c : cases) {
    Sheet->PrintGroup->setCurrentIndex(c.print);
    // SelectBox takes 2 for ProdBox and 1 for CompBox.
    Sheet->SelectBox(c.list == Sheet->ProdBox ? 2 : 1);
    c.list->clear();
    c.list->addItems(c.items);
    Sheet->cbSupp->setChecked(c.perSupplier);
    // Unticked beforehand, so that the check below can tell a tick put back from one left behind
    // by the failed print.
    Sheet->CompanyBox->setChecked(false);
    Dialogs->ExpectMessage("The stock sheet could not be read.");
    EXPECT_NO_THROW(Print(false)) << c.what;
    // Nothing pending means the one queued message was really shown.
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.what;
    EXPECT_EQ(Printed.size(), 1) << c.what;
    EXPECT_FALSE(Sheet->Progress->isVisibleTo(Sheet.get())) << c.what;
    EXPECT_TRUE(Sheet->PrintButton->isEnabled()) << c.what;
    EXPECT_FALSE(Sheet->CompanyBox->isChecked()) << c.what << ": a forced tick is put back";
    EXPECT_EQ(c.list->count(), c.items.size()) << c.what << ": the list is left as it was";
  }

  Server->Restart();
  // "Add all" with a sheet per supplier gives two reports on top of the first: Acme with Cola at
  // index 1, Zenith with Bread at index 2.
  Sheet->PrintGroup->setCurrentIndex(stockcounts::kPrintSupplier);
  Sheet->SelectBox(1);
  Sheet->CompBox->clear();
  Sheet->CompBox->addItem("Add all");
  Sheet->cbSupp->setChecked(true);
  Print(false);
  ASSERT_EQ(Printed.size(), 3) << "one sheet per supplier once the server is back";
  EXPECT_TRUE(Printed[1].contains("Cola") && !Printed[1].contains("Bread")) << Printed[1].toStdString();
  EXPECT_TRUE(Printed[2].contains("Bread") && !Printed[2].contains("Cola")) << Printed[2].toStdString();
  EXPECT_TRUE(Printed[2].contains("Corner Shop")) << "the heading is read with the rows, not on the till's connection";
  EXPECT_EQ(Sheet->CompBox->count(), 1);
}

}  // namespace
