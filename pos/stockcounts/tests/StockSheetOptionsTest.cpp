// "Stock sheet options" on a real store: the sheet's statement in its four shapes with every name bound,
// the list limits, a report per supplier, the ticks a print forces, the saved lists and the count sheet
// of the Stock Adjustments screen.
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <tuple>

#include "pos/stockcounts/StockOU.h"
#include "pos/stockcounts/tests/SheetFixture.h"
#include "testsupport/LayoutCheck.h"

namespace {

using namespace sheettest;
using stockcounts::RSheetOptions;

// Checks the stock sheet's query and the form above it on a small store. The shape tests pass
// options straight to ListSheetQuery and ReadSheetRows and compare rows as short texts; the others
// click through a form whose Output hook collects report texts in Printed. Dialogs answers must be
// queued before the click that raises them. The count sheet test reaches the form through the
// Stock Adjustments screen, which opens it as a modal.
class StockSheetOptionsTest : public SheetTest {
protected:
  void SetUp() override {
    SheetTest::SetUp();
    ExecSql(Sql(), "delete from RELATEDSUPPP");
    ExecSql(Sql(), "delete from SUPPLIER");
    // The name holds a quote and a comma, so it would break if the list were pasted into the
    // statement as text or split at commas.
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (1, 'O''Brien, Sons')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (2, 'Acme')");
    // Supplier 1 gets products 1 and 3 (Cola and Apple), supplier 2 gets product 2 (Bread).
    for (const auto& [id, product, supplier] : {std::tuple{1, 1, 1}, {2, 2, 2}, {3, 3, 1}})
      ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, ?)",
              {id, product, supplier});
    // Cola alone has location rows. With 5 in the main store they make 5 + 3 + 2 = 10, the total
    // that the sheets without locations expect.
    Location(1, 1, "Back", 3);
    Location(2, 1, "Shelf", 2);
    // Cola has only a "Stock C" code, Bread only a "Bar C" code and Apple none, so each choice of
    // code type can match one product at most.
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'Stock C', 'C1')");
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 2, 'Bar C', 'B1')");
    Commit();
  }
  // "name qty [code]" of each row the statement gives.
  QStringList Rows(const RSheetOptions& o, const QStringList& list) {
    QStringList out;
    for (const QVariantMap& r : stockcounts::ReadSheetRows(Sql(), stockcounts::ListSheetQuery(o, list))) {
      QString row = r.value("PRODUCTNAME").toString() + " " + QString::number(r.value("QUANTITY").toDouble());
      if (o.ItemCodes) row += " " + r.value("BARCODE").toString();
      out << row.trimmed();
    }
    return out;
  }
  // The hook holds a pointer to the fixture, so the form must not outlive the test that asked for
  // it.
  std::unique_ptr<TStockOForm> MakeForm() {
    auto f = std::make_unique<TStockOForm>();
    f->Output = [this](const platform::PreparedReport& r, bool) { Printed << r.Text(); };
    return f;
  }
  QStringList Printed;
};

TEST_F(StockSheetOptionsTest, TheFourShapesOfTheSheetListWhatTheirTicksAsk) {
  struct Case {
    const char* what;
    bool location, supplier;
    int print;
    QStringList list;
    // -1 leaves item codes off; a value from 0 up turns them on and picks the type.
    int code;
    int qty;
    QStringList rows;
  } cases[] = {
      {"D: main store plus every location", false, false, stockcounts::kPrintProduct, {"Add all"}, -1,
       stockcounts::kQtyAll, {"Apple 30", "Bread 10", "Cola 10"}},
      {"B: one row per location row, 0 without", true, false, stockcounts::kPrintProduct, {"Add all"}, -1,
       stockcounts::kQtyAll, {"Apple 0", "Bread 0", "Cola 3", "Cola 2"}},
      {"C: a supplier with a quote and a comma", false, true, stockcounts::kPrintSupplier, {"O'Brien, Sons"}, -1,
       stockcounts::kQtyAll, {"Apple 30", "Cola 10"}},
      {"A: the supplier's products by location", true, true, stockcounts::kPrintSupplier, {" O'Brien, Sons "}, -1,
       stockcounts::kQtyAll, {"Apple 0", "Cola 3", "Cola 2"}},
      {"D: products without the code stay", false, false, stockcounts::kPrintProduct, {"Add all"},
       stockcounts::kCodeStock, stockcounts::kQtyAll, {"Apple 30", "Bread 10", "Cola 10 C1"}},
      {"D: a quantity filter drops them", false, false, stockcounts::kPrintProduct, {"Add all"},
       stockcounts::kCodeStock, stockcounts::kQtyAbove, {"Cola 10 C1"}},
      {"B: only the chosen code type", true, false, stockcounts::kPrintProduct, {"Add all"}, stockcounts::kCodeBar,
       stockcounts::kQtyAll, {"Bread 0 B1"}},
      {"a named product list", false, false, stockcounts::kPrintProduct, {"Cola", "Bread"}, -1, stockcounts::kQtyAll,
       {"Bread 10", "Cola 10"}},
      {"a name that is SQL matches nothing", false, false, stockcounts::kPrintProduct, {"'); --", "x' or '1'='1"}, -1,
       stockcounts::kQtyAll, {}},
      {"quantity zero", true, false, stockcounts::kPrintProduct, {"Add all"}, -1, stockcounts::kQtyZero,
       {"Apple 0", "Bread 0"}},
  };
  // The lists are compared whole, so order and repeats count. By location Cola gives two rows,
  // "Back" with 3 before "Shelf" with 2, while Apple without a location row still appears once
  // with 0. Asking for the bar code type then leaves Bread alone.
  for (const Case& c : cases) {
    RSheetOptions o;
    o.Location = c.location;
    o.Supplier = c.supplier;
    o.Print = c.print;
    o.ItemCodes = c.code >= 0;
    o.Code = c.code >= 0 ? c.code : stockcounts::kCodeNone;
    o.Qty = c.qty;
    o.Unit = false;
    // By location the rows of one product come in a known order.
    o.Order = c.location ? stockcounts::kSortLocation : stockcounts::kSortProduct;
    EXPECT_EQ(Rows(o, c.list), c.rows) << c.what;
  }
  // A product whose name holds what would end a pasted list is matched as written.
  ExecSql(Sql(), "update PRODUCT set PRODUCTNAME = '''); --' where PRODUCTID = 3");
  RSheetOptions o;
  o.ItemCodes = false;
  EXPECT_EQ(Rows(o, {"'); --"}), QStringList{"'); -- 30"});
}

TEST_F(StockSheetOptionsTest, AListOf3000PrintsAndOneMoreIsRefused) {
  auto f = MakeForm();
  f->PrintGroup->setCurrentIndex(stockcounts::kPrintProduct);
  QStringList names{"Cola"};
  // Cola plus 2999 names that match no product make exactly 3000, the longest list that prints.
  // The names need not exist, because the limit is on the list and not on the rows found.
  for (int i = 1; i < 3000; ++i) names << "missing " + QString::number(i);
  f->ProdBox->addItems(names);
  f->PreviewClick();
  ASSERT_EQ(Printed.size(), 1);
  EXPECT_TRUE(Printed[0].contains("Cola"));
  EXPECT_FALSE(Printed[0].contains("Bread"));
  f->ProdBox->addItem("one more");
  Dialogs->ExpectMessage("The list is to long. Shorten it or use the \"Add All\" button.");
  f->PreviewClick();
  // The count stays at 1, so the refused list printed nothing, not even a shortened sheet.
  EXPECT_EQ(Printed.size(), 1);
  f->ProdBox->clear();
  Dialogs->ExpectMessage("Nothing to Print!");
  f->PrintClick();
}

TEST_F(StockSheetOptionsTest, SupplierPerPagePrintsEachSupplierAndLeavesTheListAndTicks) {
  auto f = MakeForm();
  // This single row stands for both suppliers: the preview must give two reports, yet the box must
  // still hold just the one row afterwards.
  f->CompBox->addItem("Add all");
  f->PrintGroup->setCurrentIndex(stockcounts::kPrintSupplier);
  f->cbSupp->setChecked(true);
  // Item codes and supplier name start unticked although the order by item code and the sheet per
  // supplier need them. That way the checks after the print can show that the forced ticks were
  // taken back.
  f->StockBox->setChecked(false);
  f->CompanyBox->setChecked(false);
  f->OrderGroup->setCurrentIndex(stockcounts::kSortItemCode);
  f->CodeGroup->setCurrentIndex(stockcounts::kCodeAll);
  f->PreviewClick();
  ASSERT_EQ(Printed.size(), 2);
  // Acme first; its name is not printed, as "Supplier name" was not ticked.
  EXPECT_TRUE(Printed[0].contains("Bread") && !Printed[0].contains("Cola") && !Printed[0].contains("Acme"))
      << Printed[0].toStdString();
  // The codes join in for the item code order, but their column is off as the user left it.
  EXPECT_TRUE(Printed[1].contains("Cola") && !Printed[1].contains("C1") && !Printed[1].contains("Bread"))
      << Printed[1].toStdString();
  EXPECT_EQ(f->CompBox->count(), 1);
  EXPECT_EQ(f->CompBox->item(0)->text(), "Add all");
  EXPECT_FALSE(f->CompanyBox->isChecked()) << "supplier name ticked only for the print";
  EXPECT_FALSE(f->StockBox->isChecked()) << "item codes ticked only for the print";

  // An order by location keeps "Location" ticked.
  f->cbSupp->setChecked(false);
  f->OrderGroup->setCurrentIndex(stockcounts::kSortLocation);
  // The test never ticks "Location"; the chosen order does it. Unlike the two ticks above, this
  // one stays after the print, and the report names Cola's location "Shelf".
  f->PreviewClick();
  EXPECT_TRUE(f->LocBox->isChecked());
  EXPECT_TRUE(Printed.last().contains("Shelf")) << Printed.last().toStdString();
}

TEST_F(StockSheetOptionsTest, ListsAreSavedAndLoadedAsTextFiles) {
  auto f = MakeForm();
  // Box 3 is the category list. It is still empty, so saving stops at a message and asks for no
  // file.
  f->SelectBox(3);
  Dialogs->ExpectMessage("Nothing to save for Categories");
  f->SaveClick();
  f->CatBox->addItems({"FOOD", "O'Hare's, \"best\""});
  const QString file = QDir(Form->TempFolder()).filePath("Categories.txt");
  // The question comes first and the file dialog second, so the answers are queued in that order.
  Dialogs->ExpectMessage("Save Categories?", platform::mrYes).ExpectSaveFile(file);
  f->SaveClick();
  // Emptied directly, without the "Clear" question, so that whatever is in the list after loading
  // came from the file. The second entry has a single quote, a comma and double quotes, which must
  // all survive the round trip.
  f->CatBox->clear();
  Dialogs->ExpectOpenFile(file);
  f->LoadClick();
  ASSERT_EQ(f->CatBox->count(), 2);
  EXPECT_EQ(f->CatBox->item(1)->text(), "O'Hare's, \"best\"");
  Dialogs->ExpectMessage("Clear Categories?", platform::mrYes);
  f->ClearClick();
  EXPECT_EQ(f->CatBox->count(), 0);
  Dialogs->ExpectMessage("Add all Categories?", platform::mrYes);
  f->AddAllClick();
  EXPECT_EQ(f->CatBox->item(0)->text(), "Add all");
}

TEST_F(StockSheetOptionsTest, TheCountOnlySheetHidesStockAndClosesAfterItsPreview) {
  Header({1, "March count"});
  Line({10, 1, 1, 5, 3.0, -2.0});
  Line({11, 1, 2, 10, 12.0, 2.0});
  ExecSql(Sql(), "update STOCKTAKES set STOCKTAKE_TYPE = 'qtyStockTake'");
  Commit();
  TfrmStockTake& s = Open(1);
  // Count-only staff must not see the stock figures, so this flag has to reach the sheet form as
  // AllowShowQTY being false.
  s.CountOnly = true;
  // The callback stands in for the user while the modal is open. The first two checks run before
  // Showing, so they cover what the screen itself handed over.
  Dialogs->ExpectModal("TStockOForm", [this](platform::Form& form) {
    auto& f = static_cast<TStockOForm&>(form);
    EXPECT_FALSE(f.AllowShowQTY);
    EXPECT_TRUE(f.doAutoClose);
    // Ticked on purpose before Showing, which must both clear the box and disable it.
    f.QTYBox->setChecked(true);
    // The hook has to be in place before Showing, because in this mode the form prints without a
    // click on any button.
    f.Output = [this](const platform::PreparedReport& r, bool preview) {
      EXPECT_TRUE(preview);
      Printed << r.Text();
    };
    f.Showing();
    EXPECT_FALSE(f.QTYBox->isChecked());
    EXPECT_FALSE(f.QTYBox->isEnabled());
    // One name for each of the two lines on the sheet.
    EXPECT_EQ(f.ProdBox->count(), 2);
    EXPECT_TRUE(f.CloseTimer->isActive());
    return int(platform::mrOk);
  });
  s.PrintStockSheets1Click();
  ASSERT_EQ(Printed.size(), 1);
  EXPECT_TRUE(Printed[0].contains("Cola") && Printed[0].contains("Bread"));
  // Looks for a line that is exactly "Qty", the column's heading, so that other text containing
  // those letters does not count.
  EXPECT_FALSE(Printed[0].split('\n').contains("Qty"));
}

TEST_F(StockSheetOptionsTest, TheFormFitsEveryDisplay) {
  auto f = MakeForm();
  testsupport::ShowOnEveryDisplay(*f, QSize(1000, 700), "stock-sheet-options");
}

}  // namespace
