// The items-sold screen on the fixture store: the list read off the screen's thread into the grid, the
// summary panel, the commands that set the filters and the views, the item-code search, the display
// filter, the CSV exports, the guarded linked screen, the close, and its fit on the till displays.
#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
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
