// The inventory screen's openers of the stock reports and audit views on a real store database: the
// negative-quantity list and its e-mail, the modal screens each command opens, the stock-holding total,
// the guarded cash flow and the calculated fields of the supplier listing and the stock report.
#include <QtSql/QSqlField>
#include <QtSql/QSqlRecord>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <gtest/gtest.h>

#include "pos/stockservices/LinkFormU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/catalogue/tests/InventoryScreenTest.h"

namespace {

using backoffice::kHolder;
using backoffice::kNobody;

// Builds a small store, opens a TViewPForm on it and drives the screen through its menu actions or
// by calling its methods. A test queues the answer to a dialog in Dialogs before it triggers the
// command, because a modal form holds the call until it closes. Server notifications are collected
// in Sent by the hook that SetUp() installs. Shown() has to run before Menu(), Names() or
// WaitTotals(), since these use the Inventory it creates.
class InventoryReportsTest : public backoffice::BackOfficeTest {
protected:
  // kHolder is the default user, and the cash flow test swaps it for kNobody. Both products are
  // committed before any screen reads them.
  void SetUp() override {
    BackOfficeTest::SetUp();
    Form->The_UserID = kHolder;
    Form->ServerNotify = [this](const TMainForm::RServerNotify& n) { Sent.push_back(n); };
    Product(1, "Apple", 3);
    Product(2, "Banana", 0);
    Commit();
  }
  // Waits for TotalsRunning() to reach 0 before the screen goes, and lets the screen go before the
  // base fixture tears down the store it reads from.
  void TearDown() override {
    if (Inventory) {
      QTRY_COMPARE_WITH_TIMEOUT(Inventory->TotalsRunning(), 0, 20000);
      Inventory.reset();
    }
    BackOfficeTest::TearDown();
  }
  void Product(int id, const QString& name, double qty) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, VATINC, QUANTITY, "
            "CONSIGNMENT, BOM, ONHOLD, UNIT, PLINKEDFLAG) values (?, ?, 'FRUIT', 115, 40, 'yes', ?, 'no', 'no', "
            "'no', 'unit', false)",
            {id, name, qty});
  }
  TViewPForm& Shown() {
    Inventory = std::make_unique<TViewPForm>();
    Inventory->show();
    QApplication::processEvents();
    WaitTotals();
    return *Inventory;
  }
  void WaitTotals() { inventorytest::WaitTotals(*Inventory); }

  // Fetches up to 100000 rows before counting, so the names are those of the whole list and not
  // just of the rows read so far.
  QStringList Names() {
    QStringList names;
    inventory::TInventoryRows& rows = Inventory->Rows();
    rows.FetchTo(100000);
    for (int r = 0; r < rows.Count(); ++r) names << rows.Value(r, "PRODUCTNAME").toString();
    return names;
  }
  // Walks the menu bar one caption at a time, comparing the exact text. A step that is missing, or
  // one below an action without a submenu, gives nullptr, so tests assert on the result before
  // they use it.
  QAction* Menu(const QStringList& path) {
    QList<QAction*> actions = Inventory->MainMenu->actions();
    QAction* found = nullptr;
    for (const QString& step : path) {
      found = nullptr;
      for (QAction* a : actions)
        if (a->text() == step) found = a;
      if (!found) return nullptr;
      actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
  }

  std::vector<TMainForm::RServerNotify> Sent;
  testsupport::ScopedDialogs Dialogs;
  // Members are destroyed in reverse order, so a screen still open would go before Dialogs and
  // Sent.
  std::unique_ptr<TViewPForm> Inventory;
};

TEST_F(InventoryReportsTest, NegativeViewKeepsItsSearchInThePanel) {
  TViewPForm& f = Shown();
  ASSERT_NE(Menu({"Reports", "Negative Qty", "View"}), nullptr);
  Menu({"Reports", "Negative Qty", "View"})->trigger();
  WaitTotals();
  // Neither Apple's 3 nor Banana's 0 is below 0.
  EXPECT_TRUE(Names().isEmpty());
  EXPECT_EQ(f.FieldBox->currentText().compare("Quantity", Qt::CaseInsensitive), 0);
  EXPECT_EQ(f.CompareBox->currentText(), "<");
  EXPECT_EQ(f.FieldSearchEdit->text(), "0");

  // A later refresh runs the same search, now finding the product gone below zero.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = -2 where PRODUCTID = 2");
  Commit();
  f.sortSearch();
  WaitTotals();
  EXPECT_EQ(Names(), QStringList{"Banana"});
}

TEST_F(InventoryReportsTest, NegativeEmailSendsTheList) {
  ExecSql(Sql(), "update PRODUCT set QUANTITY = -1 where PRODUCTID = 1");
  Commit();
  Shown();
  Menu({"Reports", "Negative Qty", "Email"})->trigger();
  // One notification with one file. Only the ends of the subject and the file name are compared,
  // so whatever stands before them may vary.
  ASSERT_EQ(Sent.size(), 1u);
  EXPECT_TRUE(Sent[0].Subject.endsWith(" Negative Stock Qty"));
  ASSERT_EQ(Sent[0].Files.size(), 1);
  EXPECT_TRUE(Sent[0].Files[0].endsWith("NegativeStockItems.CSV"));
}

TEST_F(InventoryReportsTest, EachReportCommandOpensItsScreen) {
  Shown();
  const struct {
    QStringList menu;
    const char* opens;  // a modal form's class, or the screen said not to be in this version
    bool modal;
  } cases[] = {
      {{"Reports", "Stock holding"}, "TPinfoForm", true},
      {{"Reports", "Audit trails"}, "TAuditF", true},
      {{"Reports", "Renamed Or Removed Items"}, "TDeletedPForm", true},
      {{"Stocktake", "Deleted Stock"}, "TDeletedPForm", true},
      {{"Recipe", "Recipe Summary"}, "TLinkForm", true},
      {{"Products", "Promotions"}, "TSpecialSettingsForm", true},
      {{"Suppliers", "Transfer all products"}, "TTransferAll", true},
      {{"Reports", "Stock movement"}, "TfrmStockRecon", true},
      {{"Stocktake", "View Stock Adjustments"}, "TStockTakeViewF", true},
  };
  // The expectation is queued before trigger(), and Pending() at 0 afterwards shows that the
  // screen really opened: a command that did nothing would leave it waiting.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu.join(" > ").toStdString());
    QAction* a = Menu(c.menu);
    ASSERT_NE(a, nullptr);
    if (c.modal)
      Dialogs->ExpectModal(c.opens, [](platform::Form& f) {
        // The recipe summary starts on the inventory's current product.
        if (auto* links = qobject_cast<TLinkForm*>(&f)) EXPECT_TRUE(links->Prod_View);
        return platform::mrOk;
      });
    else
      Dialogs->ExpectMessage(NotAvailable(c.opens));
    a->trigger();
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
}

TEST_F(InventoryReportsTest, SaveStockholdingTotalAddsASnapshotRow) {
  Shown();
  const int before = Scalar("select count(*) from STOCKHOLDING").toInt();
  Menu({"Stocktake", "Save Stockholding Total"})->trigger();
  EXPECT_EQ(Scalar("select count(*) from STOCKHOLDING").toInt(), before + 1);
  EXPECT_FALSE(Form->SaveStockHolding);
}

TEST_F(InventoryReportsTest, CashFlowOpensTheBackOfficeAfterItsRight) {
  Form->The_UserID = kNobody;
  Shown();
  // Without the right the command asks for a user code. The answer std::nullopt gives none, and
  // the cash flow form is not among the queued dialogs.
  Dialogs->ExpectInput("Enter a user code that may authorise: " + TMainForm::Get_AccessName(6), std::nullopt);
  Menu({"File", "Cash flow"})->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
  Form->The_UserID = kHolder;
  // Only the form is queued this time, since kHolder passes without the question.
  Dialogs->ExpectModal("TPeticashTableForm", [](platform::Form&) { return platform::mrCancel; });
  Menu({"File", "Cash flow"})->trigger();
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

TEST_F(InventoryReportsTest, SupplierListingFillsItsFieldsFromTheScreensTotals) {
  TViewPForm& f = Shown();
  // The VAT share of a price that includes 15 %: 115 x 15 / 115 = 15.
  Form->Vat = 15.0 / 115.0;
  QSqlRecord r;
  for (const char* name : {"CostPrice", "RetailPrice", "VatInc", "Quantity", "gp", "Value", "ValueRatio", "GPRatio"})
    r.append(QSqlField(name));
  r.setValue("CostPrice", "40");
  r.setValue("RetailPrice", "115");
  r.setValue("VatInc", "yes");
  r.setValue("Quantity", 3);
  // With the screen's totals at 0 only GP% and the value; with totals, the row's shares of them.
  f.TotSell_G = f.TotGp_G = platform::Currency();
  f.StockQryCalcFields(r);
  // 115 less its VAT of 15 leaves 100, and (100 - 40) / 100 gives 60.00. The value is 3 x 115 =
  // 345, VAT included.
  EXPECT_EQ(r.value("gp").toString(), "60.00");
  EXPECT_DOUBLE_EQ(r.value("Value").toDouble(), 345);
  // A total of 0 gives a share of 0.00 rather than a division by zero.
  EXPECT_EQ(r.value("ValueRatio").toString(), "0.00");
  EXPECT_EQ(r.value("GPRatio").toString(), "0.00");
  // The row's value of 345 is half of 690. Its gross profit is 3 x (100 - 40) = 180, a quarter of
  // 720.
  f.TotSell_G = platform::Currency::FromDouble(690);
  f.TotGp_G = platform::Currency::FromDouble(720);
  f.StockQryCalcFields(r);
  EXPECT_EQ(r.value("ValueRatio").toString(), "50.00");
  EXPECT_EQ(r.value("GPRatio").toString(), "25.00");
}

TEST_F(InventoryReportsTest, StockReportSharesAreOfTheWholeStockTotals) {
  // The whole stock: Apple 3 at 115 incl. VAT, cost 40.
  TViewPForm& f = Shown();
  // Set before the totals are asked for, because the expected gross profit of 180 is net of VAT.
  Form->Vat = 15.0 / 115.0;
  f.ShowStockValueTotals();
  WaitTotals();
  // 3 x 115 = 345 and 3 x (100 - 40) = 180; Banana's quantity of 0 adds nothing.
  ASSERT_EQ(f.TotSell_G, platform::Currency::FromDouble(345));
  ASSERT_EQ(f.TotGp_G, platform::Currency::FromDouble(180));
  QSqlRecord r;
  for (const char* name : {"CostPrice", "RetailPrice", "VatInc", "Quantity", "gp", "Value", "ValueRatio", "GPRatio"})
    r.append(QSqlField(name));
  // A row without a cost still has its GP here, unlike the grid's column.
  r.setValue("CostPrice", "0");
  r.setValue("RetailPrice", "115");
  r.setValue("VatInc", "yes");
  r.setValue("Quantity", 1);
  f.ReportQCalcFields(r);
  EXPECT_EQ(r.value("gp").toString(), "100.00");
  EXPECT_DOUBLE_EQ(r.value("Value").toDouble(), 115);
  // 115 / 345 = 33.33 % and, with no cost to take off, 100 / 180 = 55.56 %.
  EXPECT_EQ(r.value("ValueRatio").toString(), "33.33");
  EXPECT_EQ(r.value("GPRatio").toString(), "55.56");
  // Products are totalled again after a change: the shares follow.
  ExecSql(Sql(), "update PRODUCT set QUANTITY = 2 where PRODUCTID = 2");
  Commit();
  f.ShowStockValueTotals();
  WaitTotals();
  f.ReportQCalcFields(r);
  EXPECT_EQ(r.value("ValueRatio").toString(), "20.00");
  EXPECT_EQ(r.value("GPRatio").toString(), "33.33");
}

}  // namespace
