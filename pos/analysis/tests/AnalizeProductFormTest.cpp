// The items-sold screen on the fixture store: the list read off the screen's thread into the grid, the
// summary panel, the commands that set the filters and the views, the item-code search, the display
// filter, the CSV exports, the guarded linked screen, the close, and its fit on the till displays.
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/tests/ItemsSoldFixture.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/sales/TotalDiscountU.h"
#include "pos/settings/SelectDateU.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/WaitFor.h"

namespace {

using namespace itemssold;

class AnalizeProductFormTest : public ItemsSoldTest {
protected:
  void SetUp() override {
    ItemsSoldTest::SetUp();
    Form->Per_Vat = 15;
    Form->The_UserID = backoffice::kHolder;
  }
  std::unique_ptr<TAnalizeProductForm> Open() {
    auto f = std::make_unique<TAnalizeProductForm>();
    f->show();
    f->StartDate = QDateTime(kDay, QTime(0, 0));
    f->EndDate = QDateTime(kDay, QTime(23, 59, 59));
    f->ShowPeriod();
    return f;
  }
  static void Run(TAnalizeProductForm& f, const std::function<void()>& command) {
    command();
    ASSERT_TRUE(testsupport::WaitFor([&f] { return !f.Busy(); }));
  }
  static QStringList Summary(const TAnalizeProductForm& f) {
    return {f.SoldInclE->text(), f.edtDiscount->text(), f.SoldExclE->text(), f.CostEdit->text(),
            f.SoldGPEdit->text(), f.ProfitEdit->text(), f.PSoldEdit->text()};
  }
};

TEST_F(AnalizeProductFormTest, TheListAndItsSummaryPerCommand) {
  auto f = Open();
  EXPECT_EQ(f->StartEdit->text(), "14 Apr 2026");
  // Showing the screen runs nothing.
  EXPECT_EQ(f->Rows.RecordCount(), 0);
  struct RCase {
    const char* Name;
    std::function<void(TAnalizeProductForm&)> Command;
    int Rows;
    QStringList Summary;  // incl, discount, excl, cost, GP%, profit, item count
    const char* Title;
  };
  const QList<RCase> cases = {
      // The PROMOTION row is not an item; the discount rows count one each.
      {"items sold", [](TAnalizeProductForm& f) { f.ItemsSoldBtn->click(); }, 7,
       {"52.00", "12.00", "45.87", "26.00", "43.32%", "19.87", "7"}, "Sold incl credits"},
      // Grouped by comment the credit rows are subtracted from the money totals.
      {"group by comment", [](TAnalizeProductForm& f) { f.GroupByComment1->trigger(); }, 8,
       {"68.00", "12.00", "59.80", "36.00", "39.79%", "23.80", "7"}, "Sold incl credits"},
      {"group by product again", [](TAnalizeProductForm& f) { f.GroupByProduct1->trigger(); }, 7,
       {"52.00", "12.00", "45.87", "26.00", "43.32%", "19.87", "7"}, "Sold incl credits"},
      // Nothing but the no-charge promotion and the discount rows.
      {"no charge", [](TAnalizeProductForm& f) { f.NoCharge1->trigger(); }, 3,
       {"-8.00", "12.00", "-6.96", "0.00", "100.00%", "-6.96", "2"}, "Sold incl credits"},
      // "No Charge" stays in force; the promotion alone: GP% is 0% at 0 excl, and it is no item.
      {"one category",
       [](TAnalizeProductForm& f) {
         f.CatAllBox->setCurrentIndex(f.CatAllBox->findData("Promotion"));
         f.CatAllGo->click();
       },
       1, {"0.00", "12.00", "0.00", "0.00", "0%", "0.00", "0"}, "Sold incl credits"},
  };
  for (const RCase& c : cases) {
    Run(*f, [&] { c.Command(*f); });
    EXPECT_EQ(f->Rows.RecordCount(), c.Rows) << c.Name;
    EXPECT_EQ(Summary(*f), c.Summary) << c.Name;
    EXPECT_EQ(f->Label32->text(), c.Title) << c.Name;
  }
  // Credits only, in a view without promotion column counting every row.
  f->fNoCharge = false;
  f->DataFilter->button(analysis::sfCredits)->click();
  Run(*f, [&] { f->RefreshBtn->click(); });
  EXPECT_EQ(f->Label32->text(), "Products credited");
  EXPECT_EQ(f->Open_String, "credit");
  EXPECT_EQ(f->PSoldEdit->text(), "-1");
  EXPECT_EQ(f->DBGrid1->Columns.value(0).Caption, "ProductName");

  // The amounts show as money, never as the long fraction a division leaves (17.39, not 17.3913…).
  f->DataFilter->button(analysis::sfProduct)->click();
  Run(*f, [&] { f->ItemsSoldBtn->click(); });
  const QRegularExpression money("^-?[0-9]+\\.[0-9]{2}$");
  QAbstractItemModel* model = f->DBGrid1->model();
  int checked = 0;
  for (int col = 0; col < f->DBGrid1->Columns.size(); ++col) {
    const QString caption = f->DBGrid1->Columns[col].Caption;
    if (!QStringList{"Sold Incl", "Sold Excl", "Cost Price", "GP", "GP%"}.contains(caption)) continue;
    for (int r = 0; r < model->rowCount(); ++r) {
      const QString text = model->data(model->index(r, col)).toString();
      if (text.isEmpty()) continue;
      EXPECT_TRUE(money.match(text).hasMatch()) << caption.toStdString() << " row " << r << ": " << text.toStdString();
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(AnalizeProductFormTest, ViewsCategoriesAndTheItemCodeSearch) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  // Refresh in the category break-down view runs nothing and picks the view for the data filter.
  f->ViewInteger = 5;
  f->RefreshBtn->click();
  EXPECT_FALSE(f->Busy());
  EXPECT_EQ(f->ViewInteger, 4);

  // A category view without a category asks for one.
  dialogs->ExpectMessage("Please select a category");
  f->CatAllGoClick(false);
  EXPECT_EQ(f->PageControl1->currentWidget(), f->CategoryPage);
  // The exclusion stays until the data filter is clicked.
  f->ExclCatBox->setCurrentIndex(f->ExclCatBox->findData("DRINKS"));
  Run(*f, [&] { f->ExclGo->click(); });
  EXPECT_EQ(f->gExclCat, 1);
  EXPECT_EQ(f->Rows.RecordCount(), 3);
  f->CatAllBox->setCurrentIndex(f->CatAllBox->findData("FOOD"));
  Run(*f, [&] { f->CatAllGo->click(); });
  EXPECT_EQ(f->Rows.RecordCount(), 4) << "every category but FOOD";
  EXPECT_EQ(f->DBGrid1->Columns.value(0).Caption, "Category");
  f->DataFilter->button(analysis::sfCategory)->click();
  EXPECT_EQ(f->gExclCat, 0);
  EXPECT_EQ(f->ViewInteger, 16);

  // Item codes: one product, none, more than one.
  f->BarCodeEdit->setText("cola1");
  Run(*f, [&] { f->BarCodeGo->click(); });
  EXPECT_EQ(f->ViewInteger, 4);
  EXPECT_EQ(f->DataFilter->checkedId(), analysis::sfProduct);
  QStringList names;
  for (int r = 0; r < f->Rows.RecordCount(); ++r) names << f->Rows.Value(r, f->Rows.FieldIndex("INVDESCRIPTION")).toString();
  names.sort();
  EXPECT_EQ(names, QStringList({"Cola", "Cola", "Inv 101 discount", "Inv 202 discount"}));
  dialogs->ExpectMessage("Item code was found. The product might have been removed. Try to find it by name");
  f->BarCodeEdit->setText("nope");
  f->BarCodeGo->click();
  dialogs->ExpectMessage("There are more than one product linked to this item code PIE1");
  f->BarCodeEdit->setText("pie1");
  Run(*f, [&] { f->BarCodeGo->click(); });
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(AnalizeProductFormTest, PeriodGridCommandsExportsAndClose) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  // A period whose start is after its end is refused.
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    picker.StartDate = QDateTime(kDay, QTime(0, 0));
    picker.EndDate = QDateTime(kDay.addDays(-1), QTime(0, 0));
    return platform::mrOk;
  });
  dialogs->ExpectMessage("The start of the period is after its end");
  f->DateSearchBtn->click();
  EXPECT_EQ(f->EndDate.date(), kDay);
  // The per-invoice view with its time window.
  dialogs->ExpectMessage("Please select your date range with the corresponding time period");
  dialogs->ExpectModal("TSelectDateForm", [](platform::Form& w) {
    auto& picker = dynamic_cast<TSelectDateForm&>(w);
    picker.StartDate = QDateTime(kDay, QTime(9, 0));
    picker.EndDate = QDateTime(kDay.addDays(1), QTime(11, 0));
    return platform::mrOk;
  });
  Run(*f, [&] { f->SoldWithTimestamps1->trigger(); });
  EXPECT_EQ(f->Rows.RecordCount(), 5);
  EXPECT_EQ(f->DBGrid1->Columns.value(1).Caption, "Time stamp");

  // Delete in the grid changes nothing; "Go" without a field does nothing.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(f->DBGrid1, &del);
  EXPECT_EQ(f->Rows.RecordCount(), 5);
  f->SoldInclE->setText("untouched");
  f->FindEdit->setText("Pie");
  f->SpeedButton9->click();
  EXPECT_EQ(f->SoldInclE->text(), "untouched");
  // With a field the rows are filtered before the totals.
  f->SearchFieldBox->setCurrentIndex(6);  // "Inv Description"
  f->SpeedButton9->click();
  EXPECT_EQ(f->Rows.RecordCount(), 2);
  EXPECT_EQ(f->SoldInclE->text(), "60.00");

  // "Export to CSV" takes the rows selected by hand (none: no file); "Export all" selects every row.
  f->DBGrid1->ClearSelection();
  dialogs->ExpectMessage("No rows are selected to export");
  f->ExporttoCSV1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
  const QString file = DbPath + ".csv";
  dialogs->ExpectSaveFile(file);
  f->ExportalltoCSV1->trigger();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(csv.readAll());
  EXPECT_TRUE(text.contains("Products sold, filtered 14 Apr 2026 to 15 Apr 2026"));
  // The rows as the display filter leaves them.
  EXPECT_TRUE(text.contains("Pie"));
  EXPECT_FALSE(text.contains("Cola"));

  // "Categories" without right 19 and without another user's code opens nothing.
  Form->The_UserID = backoffice::kNobody;
  dialogs->ExpectInput(Prompt(19), std::nullopt);
  f->Categories1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);

  // Closing records a stock holding and the screen's place.
  const int before = Scalar("select count(*) from STOCKHOLDING").toInt();
  f->move(30, 40);
  f->close();
  Commit();
  EXPECT_EQ(Scalar("select count(*) from STOCKHOLDING").toInt(), before + 1);
  platform::Registry reg;
  EXPECT_EQ(reg.ReadInteger("CReg", "AnalizeWidth", -1), f->width());
  EXPECT_NE(reg.ReadInteger("CReg", "AnalizeLeft", -1), -1);
}

TEST_F(AnalizeProductFormTest, TheMainFormsDiscountAndColumnServices) {
  // Both ends of the period count, in both sets of sale tables (10.00 closed at 10:00, 2.00 current at 15:00).
  struct RCase {
    QTime From, To;
    int User;
    double Discount;
  };
  const QList<RCase> cases = {{QTime(10, 0), QTime(15, 0), -1, 12},
                              {QTime(10, 0, 1), QTime(15, 0), -1, 2},
                              {QTime(10, 0), QTime(14, 59, 59), -1, 10},
                              {QTime(0, 0), QTime(23, 59, 59), kAnn, 12},
                              {QTime(0, 0), QTime(23, 59, 59), kBen, 0}};
  for (const RCase& c : cases)
    EXPECT_DOUBLE_EQ(Form->GetDiscount(QDateTime(kDay, c.From), QDateTime(kDay, c.To), c.User), c.Discount)
        << c.From.toString().toStdString() << " user " << c.User;

  // A column past the grid's end grows it with blank columns; empty names blank a column again.
  TDBGrid grid;
  TMainForm::setGrid_Colums(&grid, 2, 80, "DISC", "Disc%");
  ASSERT_EQ(grid.Columns.size(), 3);
  EXPECT_TRUE(grid.Columns[0].FieldName.isEmpty() && grid.Columns[1].Caption.isEmpty());
  EXPECT_EQ(grid.Columns[2].FieldName, "DISC");
  EXPECT_EQ(grid.Columns[2].Caption, "Disc%");
  EXPECT_EQ(grid.Columns[2].Width, 80);
  TMainForm::setGrid_Colums(&grid, 2, 0, "", "");
  EXPECT_EQ(grid.Columns.size(), 3);
  EXPECT_TRUE(grid.Columns[2].FieldName.isEmpty() && grid.Columns[2].Caption.isEmpty());
}

TEST_F(AnalizeProductFormTest, LinkedScreensOfTheGrid) {
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  // The forecasting screen, over this one.
  dialogs->ExpectModal("TStockLowForm", [](platform::Form&) { return platform::mrCancel; });
  f->Sold1->trigger();
  // The discounts given over the screen's period.
  QDateTime from, to;
  dialogs->ExpectModal("TTotalDiscountForm", [&](platform::Form& w) {
    auto& discounts = dynamic_cast<TTotalDiscountForm&>(w);
    from = discounts.StartDate;
    to = discounts.EndDate;
    return platform::mrClose;
  });
  f->Discountsgiven1->trigger();
  EXPECT_EQ(from, f->StartDate);
  EXPECT_EQ(to, f->EndDate);
  // Client sales: without a client it points at the client page; with one it opens that client's report.
  f->PageControl1->setCurrentWidget(f->ProductsPage);
  dialogs->ExpectMessage("Select a client in the filter box below");
  f->ClientSales1->trigger();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->ClientPage);
  // The filter pages come forward from their menu.
  for (QAction* a : f->findChildren<QAction*>())
    if (a->text() == "Category to exclude") a->trigger();
  EXPECT_EQ(f->PageControl1->currentWidget(), f->ExclPage);
  f->ClientBox->setCurrentIndex(f->ClientBox->findData(kClient));
  int shownFor = -1;
  dialogs->ExpectModal("clients::TClientProductsF", [&](platform::Form& w) {
    shownFor = dynamic_cast<clients::TClientProductsF&>(w).CID;
    return platform::mrCancel;
  });
  f->Button4->click();
  EXPECT_EQ(shownFor, kClient);
  dialogs->ExpectModal("TCalculator", [](platform::Form&) { return int(platform::mrOk); });
  f->Calculator1->trigger();
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(AnalizeProductFormTest, TheClientPagesBranchAndRepNarrowTheList) {
  Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (20, 'Rita', 'R', true)");
  Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (21, 'Sam', 'S', true)");
  Sql("insert into BRANCH (BRANCHID, NAME, REPID) values (5, 'North', 20)");
  Sql("insert into BRANCH (BRANCHID, NAME, REPID) values (6, 'South', 21)");
  Sql("insert into BRANCHCLIENTS (BCID, CLIENTSID, BRANCHID) values (1, ?, 5)", {kClient});
  Sql("insert into BRANCHCLIENTS (BCID, CLIENTSID, BRANCHID) values (2, ?, 6)", {kClient});
  Sql("update CLIENTTRANS set BRANCHID = 5, REPID = 20 where OPENTABLEID = 201");
  Commit();
  testsupport::ScopedDialogs dialogs;
  auto f = Open();
  const auto chooseBranch = [&f](int id) {
    f->BranchBox->setCurrentIndex(f->BranchBox->findData(id));
    f->BranchBoxClick();
  };
  f->ClientBox->setCurrentIndex(f->ClientBox->findData(kClient));
  f->ClientBoxClick();
  QStringList branches;
  for (int i = 0; i < f->BranchBox->count(); ++i) branches << f->BranchBox->itemText(i);
  EXPECT_EQ(branches, QStringList({"North", "South"}));
  EXPECT_EQ(f->BranchBox->currentIndex(), -1);

  // The product lines of the client's sale; the invoice discount rows ignore the client choices.
  const QStringList clientSale{"Cola", "MISCELLANEOUS", "Promo pack"};
  struct RCase {
    const char* Name;
    std::function<void()> Choose;
    int Rep;  // the rep box's key afterwards
    QStringList Products;
  };
  const QList<RCase> cases = {
      {"client alone", [] {}, -1, clientSale},
      {"its branch brings its rep", [&] { chooseBranch(5); }, 20, clientSale},
      {"another rep", [&] { f->RepBox->setCurrentIndex(f->RepBox->findData(21)); }, 21, {}},
      {"another branch", [&] { chooseBranch(6); }, 21, {}},
      {"the rep alone",
       [&] {
         f->BranchClear->click();
         f->RepBox->setCurrentIndex(f->RepBox->findData(20));
       },
       20, clientSale},
  };
  for (const RCase& c : cases) {
    c.Choose();
    EXPECT_EQ(f->RepBox->currentIndex() < 0 ? -1 : f->RepBox->currentData().toInt(), c.Rep) << c.Name;
    Run(*f, [&] { f->ItemsSoldBtn->click(); });
    QStringList products;
    const int name = f->Rows.FieldIndex("INVDESCRIPTION");
    for (int r = 0; r < f->Rows.RecordCount(); ++r)
      if (!f->Rows.Value(r, name).toString().startsWith("Inv ")) products << f->Rows.Value(r, name).toString();
    products.sort();
    EXPECT_EQ(products, c.Products) << c.Name;
  }

  // The three clears: client, branch and rep; branch and rep; rep alone.
  chooseBranch(5);
  f->RepClear->click();
  EXPECT_EQ(f->RepBox->currentIndex(), -1);
  EXPECT_NE(f->BranchBox->currentIndex(), -1);
  chooseBranch(5);
  f->BranchClear->click();
  EXPECT_EQ(f->BranchBox->currentIndex(), -1);
  EXPECT_EQ(f->RepBox->currentIndex(), -1);
  chooseBranch(5);
  f->ClientClear->click();
  EXPECT_EQ(f->ClientBox->currentIndex(), -1);
  EXPECT_EQ(f->BranchBox->currentIndex(), -1);
  EXPECT_EQ(f->RepBox->currentIndex(), -1);
  // A branch without a client is refused and cleared.
  dialogs->ExpectMessage("Please select a Client");
  chooseBranch(6);
  EXPECT_EQ(f->BranchBox->currentIndex(), -1);
  EXPECT_EQ(dialogs->Pending(), 0u);
}

TEST_F(AnalizeProductFormTest, FitsEveryTillDisplay) {
  for (const QSize size : testsupport::TillDisplays()) {
    SCOPED_TRACE(testsupport::SizeName(size).toStdString());
    TAnalizeProductForm f;
    QScreen* screen = testsupport::TillScreen(size);
    ASSERT_NE(screen, nullptr);
    f.setScreen(screen);
    f.setGeometry(screen->availableGeometry());
    f.show();
    f.StartDate = QDateTime(kDay, QTime(0, 0));
    f.EndDate = QDateTime(kDay, QTime(23, 59, 59));
    Run(f, [&] { f.ItemsSoldBtn->click(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(testsupport::CheckFits(f), QStringList());
    if (size == QSize(1024, 768)) testsupport::Screenshot(f, "items-sold-analysis");
    f.hide();
  }
}

}  // namespace
