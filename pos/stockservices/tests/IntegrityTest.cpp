// The integrity test of the products-and-links screen on a real store database: weighed recipes whose
// weighed components do not add up to 1, the way out at each question, and the cost-above-retail file.
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>

#include "pos/stockservices/LinkFormU.h"
#include "pos/stockservices/tests/RecipeFixture.h"

namespace {

using namespace recipetest;

// Takes the files the program opens in the text editor.
class TFileCatcher : public QObject {
  Q_OBJECT
public:
  // Filled in place of opening a file, so a test can tell how many files were opened and which.
  QList<QUrl> Opened;
public slots:
  // Called by its name, which is passed as text to setUrlHandler. It must remain a slot with this
  // name and signature, or the file would not arrive here.
  void Open(const QUrl& url) { Opened << url; }
};

constexpr const char* kQuestion = "This will check that linked products being sold per Qty Unit, has the right format!";
// Begins with a blank because the tests put the product's name in front of it, as in "Dough is not
// in the right format".
constexpr const char* kNotOne = " is not in the right format, quantity of products sold per kg, meter or liter needs";

// Adds two recipes sold by unit to the base data and catches opened files. A test arranges links,
// commits, opens the form and then triggers the check with its dialogs scripted.
class IntegrityTest : public RecipeTest {
protected:
  void SetUp() override {
    RecipeTest::SetUp();
    // From here on a file address goes to Files, so no external editor starts during the tests.
    QDesktopServices::setUrlHandler("file", &Files, "Open");
    Link(kPizza, kFlour, 0.5, "units", "12");
    Link(kBeerCase, kBeer, 24, "consists", "10");
    Commit();
  }
  void TearDown() override {
    // The handler is set for the whole process, so it is taken off again before the next test.
    QDesktopServices::unsetUrlHandler("file");
    RecipeTest::TearDown();
  }
  std::unique_ptr<TLinkForm> Open() {
    auto f = std::make_unique<TLinkForm>();
    f->show();
    // The form loads while events are processed, so this loop drives it until it reports that
    // loading has ended, for at most 30 seconds.
    QElapsedTimer t;
    t.start();
    while (f->Loading() && t.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return f;
  }
  // Its existence is the sign that the cost check ran, since that check writes it.
  QString CostFile() const { return Home.Path("files/CostMoreThanRetail.csv"); }
  TFileCatcher Files;
};

TEST_F(IntegrityTest, AWeighedRecipeWhoseWeighedComponentsDoNotAddUpToOneFails) {
  const struct {
    const char* name;
    QList<QPair<double, const char*>> components;  // quantity, PERKG
    // The sums are 0.5 + 0.499 = 0.999, then 0 because the one component is not weighed, then 0.3
    // + 0.7 = 1. In the last case the unweighed quantity 4 must stay out, or the sum would be 5.
    bool fails;
  } cases[] = {
      {"0.999", {{0.5, "yes"}, {0.499, "yes"}}, true},
      {"no weighed components", {{1, "no"}}, true},
      {"0.3 and 0.7", {{0.3, "yes"}, {0.7, "yes"}, {4, "no"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the dough's links of the case before have to go first.
    Exec("delete from MAKE where PRODUCTID = ?", {kDough});
    for (const auto& [qty, perKg] : c.components) Link(kDough, kTomato, qty, "units", "3", perKg);
    Commit();
    // A file left by an earlier case would make the existence check below meaningless.
    QFile::remove(CostFile());
    // Opened only after the commit, so the form loads the links of this case.
    auto f = Open();
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage(kQuestion, platform::mrYes);
    if (c.fails) {
      // Answering No at the failing product ends the test there, and the closing message says so.
      dialogs->ExpectMessage(QString("Dough") + kNotOne, platform::mrNo);
      dialogs->ExpectMessage("No further checks were done!");
    } else {
      dialogs->ExpectMessage("No problems was found");
    }
    f->Inte1->trigger();
    EXPECT_EQ(QFileInfo::exists(CostFile()), !c.fails) << "the cost check runs only after the weighed check";
    // Checked for both ways out, because the early end has to restore the cursor just as the full
    // run does.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";
  }
}

TEST_F(IntegrityTest, EachWeighedProductIsCheckedByItsOwnFlagWhateverTheListShows) {
  // Two weighed recipes out of format, one recipe sold by unit whose components are weighed.
  Link(kDough, kFlour, 0.5, "units", "12", "yes");
  // Makes cheese a weighed product. Its recipe below has 2 units of tomato and no weighed
  // component adding up to 1, so it has to be reported.
  Exec("update PRODUCT set SELPERKILOGRAM = 'yes' where PRODUCTID = ?", {kCheese});
  Link(kCheese, kTomato, 2, "units", "3");
  // The pizza is sold by unit, so its weighed 0.25 of cheese must not raise a question although it
  // is not 1.
  Link(kPizza, kCheese, 0.25, "units", "80", "yes");
  Exec("update PRODUCT set COSTPRICE = 29 where PRODUCTID = ?", {kSalad});  // 29 and VAT is above 30
  Commit();
  auto f = Open();
  // The list is narrowed on purpose, by flour and then by the search text. Cheese uses no flour
  // and does not match "Dou", yet it is still expected among the questions.
  f->ProductNameBox->SetKeyValue(kFlour);
  f->ProductNameBoxClick();  // the list shows what uses flour
  f->FindEdit->setText("Dou");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(kQuestion, platform::mrYes);
  // Yes at each failing product goes on to the next, and after the last one the cost check still
  // runs.
  dialogs->ExpectMessage(QString("Cheese") + kNotOne, platform::mrYes);
  dialogs->ExpectMessage(QString("Dough") + kNotOne, platform::mrYes);
  f->Inte1->trigger();
  EXPECT_EQ(f->DBGrid1->DataSet(), &f->Make_ProductQuery) << "the screen shows every made product again";
  // The four are pizza, beer case, dough and cheese, so neither the flour choice nor the search
  // text narrows the list any longer.
  EXPECT_EQ(f->DBGrid1->DataSet()->RecordCount(), 4);
  ASSERT_EQ(Files.Opened.size(), 1);
  // Canonical paths are compared, because the same file can be reached under two spellings, for
  // instance through a symbolic link.
  EXPECT_EQ(QFileInfo(Files.Opened[0].toLocalFile()).canonicalFilePath(), QFileInfo(CostFile()).canonicalFilePath());
  // The whole text is compared. The file shows the stored cost of 29 without VAT, and the retail
  // of 30 beside it.
  EXPECT_EQ(Home.ReadFile("files/CostMoreThanRetail.csv"),
            "Cost is more than the retail for the following products\n\nCount,Product Name,Cost,Retail,sold per\n"
            "1,Salad,29,30,unit\n\ndone\n");
}

TEST_F(IntegrityTest, NoAtTheFirstQuestionChecksNothing) {
  auto f = Open();
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage(kQuestion, platform::mrNo);
  f->Inte1->trigger();
  EXPECT_FALSE(QFileInfo::exists(CostFile()));
}

}  // namespace

#include "IntegrityTest.moc"
