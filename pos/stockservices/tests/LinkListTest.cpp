// The products-and-links screen on a real store database: its lists with cost and GP, the type and name
// filters, "Check if Linked", where it starts, the Delete key kept from every control, the recipe editor
// opened from it, the recipe report read back from its PDF and the export of every link.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/ReportPreview.h"
#include "pos/stockservices/LinkFormU.h"
#include "pos/stockservices/RecipeLinks.h"
#include "pos/stockservices/tests/RecipeFixture.h"
#include "testsupport/LayoutCheck.h"

namespace recipetest {

// The shop's recipes: a pizza, a cascade of beer, dough, and a salad whose maker has no supplier.
class LinkListTest : public RecipeTest {
protected:
  // Each link names the made product, its component, the quantity, the type and the component's
  // cost. The type is what the screen's filter goes by: the beer case is the only product that
  // consists of its item, and the others are made in units.
  void SetUp() override {
    RecipeTest::SetUp();
    Link(kPizza, kFlour, 0.5, "units", "12");
    Link(kPizza, kCheese, 0.25, "units", "80");
    Link(kPizza, kTomato, 2, "units", "3");
    Link(kBeerCase, kBeer, 24, "consists", "10");
    Link(kDough, kFlour, 1, "units", "12");
    Link(kSalad, kTomato, 3, "units", "3");
    // Set apart from the recipe, whose items come to 6 + 20 + 6 = 32, so the figures in the list
    // can be seen to use the product's own cost. 26 also makes the sums easy: 115 less 15% VAT is
    // 100, which leaves 74.
    Exec("update PRODUCT set COSTPRICE = 26 where PRODUCTID = ?", {kPizza});
    Commit();
  }
  // The product-name callback is static and the clock is shared by the program, so either would
  // carry over into the next test if it were not put back.
  void TearDown() override {
    TLinkForm::InventoryProductName = nullptr;
    platform::Clock::Reset();
    RecipeTest::TearDown();
  }
  // The lists are loaded through events, so they must be processed before the rows are read. The
  // assertion only leaves this helper; the calling test goes on after a failure.
  static void WaitLoaded(TLinkForm& f) {
    QElapsedTimer t;
    t.start();
    QApplication::processEvents();
    while (f.Loading() && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(f.Loading());
  }
  // Prod_View is set before the form is shown, as it decides which product the screen starts on.
  std::unique_ptr<TLinkForm> Open(bool prodView = false) {
    auto f = std::make_unique<TLinkForm>();
    f->Prod_View = prodView;
    f->resize(1010, 700);
    f->show();
    WaitLoaded(*f);
    return f;
  }
  static QStringList Names(const TClientDataSet& d, const char* field = "PRODUCTNAME") {
    QStringList names;
    for (int i = 0; i < d.RecordCount(); ++i) names << d.Value(i, d.FieldIndex(field)).toString();
    return names;
  }
  // Asks the grid for its data set instead of naming one, so it gives what the user sees.
  static QStringList Shown(TLinkForm& f) { return Names(*f.DBGrid1->DataSet()); }
};

TEST_F(LinkListTest, TheListShowsEachMadeProductOnceWithItsCostAndGpOnTheRetailWithoutVat) {
  auto f = Open();
  EXPECT_EQ(Shown(*f), (QStringList{"Beer case", "Dough", "Pizza", "Salad"}));
  const TClientDataSet& d = f->Make_ProductQuery;
  // The row in the list sorted by name, after Beer case and Dough.
  const int pizza = 2;
  EXPECT_EQ(Currency::FromVariant(d.Value(pizza, d.FieldIndex("PROFIT"))), Currency(74)) << "100 without VAT less 26";
  // The same figure as the profit only because the price without VAT is exactly 100.
  EXPECT_EQ(Currency::FromVariant(d.Value(pizza, d.FieldIndex("GPPER"))), Currency(74));
  EXPECT_EQ(d.Value(pizza, d.FieldIndex("COMPANYNAME")).toString(), "ACME FOODS");
  EXPECT_EQ(d.Value(pizza, d.FieldIndex("MAKETYPE")).toString(), "units");
  EXPECT_EQ(Currency::FromVariant(d.Value(1, d.FieldIndex("PROFIT"))), Currency(4)) << "dough's 9 carries no VAT";
  EXPECT_EQ(Names(f->AllLinks).size(), 6);
  EXPECT_EQ(Names(f->AllLinks, "LINKEDITEM").mid(0, 2), (QStringList{"Beer", "Flour"}));
  // The VAT percentage of the main form counts.
  Form->Per_Vat = 0;
  // The profit is worked out when the list is read, so the new percentage needs a reload. Without
  // VAT the whole 115 counts: 115 - 26 = 89.
  f->Reload();
  WaitLoaded(*f);
  EXPECT_EQ(Currency::FromVariant(f->Make_ProductQuery.Value(pizza, d.FieldIndex("PROFIT"))), Currency(89));
}

// The list is sorted in the program, in the order the store's own sorted statement gives: names equal
// but for trailing blanks by key, capitals before small letters.
TEST_F(LinkListTest, TheMadeProductsComeInTheStoresOrderOfNames) {
  // Three names differ at most by a trailing blank and must come in the order of their ids; pizza
  // in small letters must come last.
  const struct {
    int id;
    const char* name;
  } names[] = {{kPizza, "pizza"}, {kBeerCase, "Salad"}, {kDough, "Salad "}, {kSalad, "Salad"}};
  for (const auto& n : names) Exec("update PRODUCT set PRODUCTNAME = ? where PRODUCTID = ?", {n.name, n.id});
  Commit();
  // The store's own sorted statement is the yardstick. Comparing whole rows as well as field names
  // shows that the two ways of reading agree in every column.
  const stock::RRows store = stock::ReadRows(Sql(), stock::MadeProductsSql(), {15.0});
  const stock::RRows read = stock::ReadMadeProducts(Sql(), 15.0);
  EXPECT_EQ(read.Fields, store.Fields);
  EXPECT_EQ(read.Rows, store.Rows);
  QList<int> ids;
  for (const QVariantList& row : read.Rows) ids << row.value(0).toInt();
  EXPECT_EQ(ids, (QList<int>{kBeerCase, kDough, kSalad, kPizza}));
}

// Type 1 is consists, 2 is units and 0 is both. Names match whatever their case. The cases share
// one form and build on each other: the names are tried with the type that the third case left at
// 0.
TEST_F(LinkListTest, TheTypeAndNameFiltersNarrowTheListAndTheComponentsFollow) {
  auto f = Open();
  const struct {
    int type;
    const char* name;
    QStringList shown;
  } cases[] = {
      {1, "", {"Beer case"}},
      {2, "", {"Dough", "Pizza", "Salad"}},
      {0, "", {"Beer case", "Dough", "Pizza", "Salad"}},
      {0, "pi", {"Pizza"}},
      {0, "SAL", {"Salad"}},
      {0, "d'ough", {"Dough"}},  // cut at the apostrophe
      {0, "", {"Beer case", "Dough", "Pizza", "Salad"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 '%2'").arg(c.type).arg(c.name).toStdString());
    // A type takes effect on the button, while a name filters as soon as the text changes, so that
    // branch needs no click.
    if (QString(c.name).isEmpty()) {
      f->FindEdit->clear();
      f->ComboBox1->setCurrentIndex(c.type);
      f->Button1->click();
    } else {
      f->FindEdit->setText(c.name);
    }
    EXPECT_EQ(Shown(*f), c.shown);
    EXPECT_EQ(f->ProductBox->Text(), c.shown.first()) << "the first row listed is the product chosen";
  }
  f->FindEdit->setText("pi");
  // The components come in the order they were linked, not by name.
  EXPECT_EQ(Names(f->Link_Query), (QStringList{"Flour", "Cheese", "Tomato"}));
}

TEST_F(LinkListTest, CheckIfLinkedListsTheProductsUsingTheItemThatHaveASupplier) {
  auto f = Open();
  // Tomato goes into both the pizza and the salad, so the missing supplier alone accounts for the
  // shorter list.
  f->ProductNameBox->SetKeyValue(kTomato);
  f->ProductNameBoxClick();
  EXPECT_EQ(Shown(*f), (QStringList{"Pizza"})) << "the salad has no supplier";
  f->ProductNameBox->SetKeyValue(kFlour);
  f->ProductNameBoxClick();
  EXPECT_EQ(Shown(*f), (QStringList{"Dough", "Pizza"}));
  // Undoing the filter reads the lists again, which needs a wait, and brings back the salad as
  // well.
  f->UndoFilterClick();
  WaitLoaded(*f);
  EXPECT_EQ(Shown(*f).size(), 4);
}

TEST_F(LinkListTest, ItStartsOnTheInventorysProductOnlyWhenOpenedFromTheInventory) {
  // Set for both cases, so the second shows that the callback has no effect when the screen is not
  // opened from the inventory. It then starts on the first row, the beer case with its single
  // component.
  TLinkForm::InventoryProductName = [] { return QString("Pizza"); };
  const struct {
    bool prodView;
    const char* current;
    int components;
  } cases[] = {{true, "Pizza", 3}, {false, "Beer case", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    auto f = Open(c.prodView);
    EXPECT_EQ(f->ProductBox->Text(), c.current);
    EXPECT_EQ(f->Link_Query.RecordCount(), c.components);
  }
}

TEST_F(LinkListTest, TheDeleteKeyDeletesNothingInTheListsOrTheFilterBox) {
  auto f = Open();
  f->DBGrid1->setFocus();
  QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
  QTest::keyClick(f->DBGrid3, Qt::Key_Delete);
  f->FindEdit->setFocus();
  f->FindEdit->setText("Pizza");
  // With the cursor in front of the text, an ordinary Delete would remove the P.
  f->FindEdit->setCursorPosition(0);
  QTest::keyClick(f->FindEdit, Qt::Key_Delete);
  EXPECT_EQ(f->FindEdit->text(), "Pizza");
  EXPECT_EQ(Scalar("select count(*) from MAKE").toInt(), 6);
  EXPECT_TRUE(f->isVisible());
  QTest::keyClick(f->DBGrid1, Qt::Key_Escape);
  EXPECT_FALSE(f->isVisible()) << "Esc closes the screen";
}

TEST_F(LinkListTest, TheRecipeEditorOpensForTheChosenProductWithRightFortyAndTheListFollows) {
  auto f = Open();
  {
    testsupport::ScopedDialogs dialogs;
    // No code is entered, so the right is not granted, and no editor is expected to open.
    dialogs->ExpectInput("Enter a user code that may authorise", std::nullopt);
    Form->The_UserID = editortest::kNobody;
    f->Button3->click();
  }
  Form->The_UserID = editortest::kClerk;
  {
    testsupport::ScopedDialogs dialogs;
    f->ProductBox->Clear();
    dialogs->ExpectMessage("Please select a product");
    f->Button3->click();
  }
  testsupport::ScopedDialogs dialogs;
  f->ProductBox->SetKeyValue(kDough);
  // Stands in for the clerk while the editor is open: it checks that the chosen product was passed
  // on, adds a tomato and closes with OK. Dough thereby gets its second component and the store
  // its seventh link.
  dialogs->ExpectModal("TMakeForm", [this](platform::Form& form) {
    auto& editor = static_cast<TMakeForm&>(form);
    EXPECT_EQ(editor.PID, kDough);
    editor.show();
    QApplication::processEvents();
    AddItem(editor, kTomato, "1");
    return int(platform::mrOk);
  });
  f->Button3->click();
  WaitLoaded(*f);
  EXPECT_EQ(Names(f->AllLinks).size(), 7) << "the lists are read again";
}

TEST_F(LinkListTest, TheRecipeReportReadsBackFromItsPdf) {
  // The heading prints the date and time, so the clock must stand still for the text to match.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 30)));
  QTemporaryDir dir;
  const QString pdf = dir.filePath("recipes.pdf");
  Form->InstalledPrinters = [] { return QStringList{"Office Laser"}; };
  platform::Registry().WriteString("Slip", "oki", "Office Laser");
  auto f = Open();
  // Leaves only the pizza, which lets the absence of Beer show that the report follows the filter.
  f->FindEdit->setText("p");
  testsupport::ScopedDialogs dialogs;
  // The preview's save button opens the file dialog from inside the preview, so that dialog is
  // expected second.
  dialogs->ExpectModal("platform::ReportPreviewForm", [](platform::Form& form) {
    static_cast<platform::ReportPreviewForm&>(form).SaveButtonClick();
    return int(platform::mrClose);
  });
  dialogs->ExpectSaveFile(pdf);
  f->Button2->click();
  const QString report = testsupport::PdfText(pdf);
  const auto line = [&](const QString& pattern) {
    // With the multiline option the line anchors match at every line of the report, not only at
    // its ends.
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(report).hasMatch();
  };
  EXPECT_TRUE(line("Recipe Report\\s+20/03/2026 10:30")) << report.toStdString();
  EXPECT_TRUE(line("Product Name\\s+Sold P/Qty\\s+GP %\\s+Retail\\s+Unit Cost\\s+Qty Used\\s+Category\\s+Item Cost")) << report.toStdString();
  EXPECT_TRUE(line("^\\s*Pizza\\s+no\\s+74.00\\s+115.00\\s+26.00\\s+BAKERY\\s*$")) << report.toStdString();
  // Each recipe line in every column: per-weight flag, retail, unit cost, quantity used, category, item cost.
  EXPECT_TRUE(line("^\\s+Flour\\s+yes\\s+20.00\\s+12.00\\s+0.500\\s+(\\S+\\s+)?6.00\\s*$"));
  EXPECT_TRUE(line("^\\s+Cheese\\s+yes\\s+120.00\\s+80.00\\s+0.250\\s+(\\S+\\s+)?20.00\\s*$"));
  EXPECT_TRUE(line("^\\s+Tomato\\s+no\\s+5.00\\s+3.00\\s+2.000\\s+(\\S+\\s+)?6.00\\s*$"));
  EXPECT_FALSE(report.contains("Beer")) << "only the products listed";

  // No product matches, so the message takes the place of the preview.
  f->FindEdit->setText("zz");
  dialogs->ExpectMessage("Nothing To Print");
  f->Button2->click();
}

TEST_F(LinkListTest, TheExportHoldsEveryLink) {
  QTemporaryDir dir;
  const QString file = dir.filePath("links.csv");
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(file);
  f->ExportToCSV1->trigger();
  EXPECT_EQ(dialogs->ShownDialogs().back().proposed, "LinkedItems.csv");
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Accepts either kind of line ending and drops the empty piece after the last one.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  // A title and the column names come first, then the six links by product, those of one product
  // in the order they were linked. Quantities are written without padding, 0.5 where the report
  // prints 0.500.
  EXPECT_EQ(lines, (QStringList{"LinkedItems", "Item,Qty,Linked Item", "Beer case,24,Beer", "Dough,1,Flour",
                                "Pizza,0.5,Flour", "Pizza,0.25,Cheese", "Pizza,2,Tomato", "Salad,3,Tomato"}));
}

TEST_F(LinkListTest, Screenshot) {
  TLinkForm f;
  f.resize(1010, 700);
  f.show();
  WaitLoaded(f);
  testsupport::ShowOnEveryDisplay(f, QSize(1010, 700), "products-and-links");
  f.show();
  WaitLoaded(f);
  // Row 2 is the pizza, whose three components fill the lower list. The cell click is called by
  // hand after the row is set.
  f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
  f.DBGrid1CellClick();
  QApplication::processEvents();
  testsupport::Screenshot(f, "products-and-links");
}

}  // namespace recipetest
