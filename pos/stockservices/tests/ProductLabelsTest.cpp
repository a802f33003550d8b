// Shelf labels through a stand-in of the printing library that records what it is handed: the label data
// byte for byte, the code each label shows, the count asked, and the messages when a setting, the library
// or its export is missing.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>

#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/ProductLabels.h"
#include "printing/PLab.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;

// Drives Form->PrintProductLabel with a grid built by hand, while suppliers, codes, sell-by days
// and descriptions come from the rows SetUp inserts. A library copied into the program folder
// takes the print calls and writes them to Log, from where Calls, OnlyJson and Lines read them
// back. A test therefore installs the library, queues the expected dialogs, prints, and looks at
// the log last.
class ProductLabelsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    // The default locale holds for the whole process, so TearDown has to put another one back or
    // later suites would run with South African formats.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::SouthAfrica));
    Log = Home.Path("printworks.log");
    // LogEnv starts the variable off empty; the real path is set here, once the base fixture is
    // up.
    qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (30, 'Fresh Farms')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (31, 'Brewers Ltd')");
    // The four quantities stand for the cases the tests need: a whole number, zero, a negative
    // number and a fraction. Bagel and Scone have no sell-by or use-by days, which are stored as
    // null.
    Product(1, "Croissant", "12.5", "12", "2", "5");
    Product(2, "Bagel", "8", "0", nullptr, nullptr);
    Product(3, "Muffin", "20", "-3", "1", "3");
    Product(4, "Scone", "6", "2.5", nullptr, nullptr);
    // Croissant has two suppliers and its label is expected to name Fresh Farms, the first one
    // linked. Bagel and Scone are linked to none.
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 30)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 1, 31)");
    ExecSql(Sql(), "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (-1, 3, 31)");
    // The line break, the quotes, the backslash and the accented letter each have to come through
    // the JSON text correctly; the first three need escaping.
    ExecSql(Sql(), "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, 1, ?)",
            {QString::fromUtf8("Baked daily\nwith \"real\" butter \\ cr\u00e8me")});
    // Croissant has a part number and a barcode but no stock or cost code, so asking for "Cost C"
    // must give an empty code.
    Code(1, "Part N", "P-1");
    Code(1, "Bar C", "600123");
    // The cost code goes in before the stock codes, so MUF can win only by the rank of its type
    // and not by its place in the table. MUF-2 checks that the first code of a type is taken.
    Code(3, "Cost C", "B7");
    Code(3, "Stock C", "MUF");
    Code(3, "Stock C", "MUF-2");
    Commit();
    // Both settings are filled here because printing asks for them; the tests on a missing setting
    // empty one of them again.
    Form->Set_LabelFile("/labels/shelf.lbl");
    Form->Set_LabelPrinter("Zebra");
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    BackOfficeTest::TearDown();
  }
  // The invoice description gets " (each)" added so that the label's itemName and itemProduct can
  // be told apart. A null sellBy or useBy is stored as a null column, not as an empty text.
  void Product(int id, const QString& name, const char* retail, const char* qty, const char* sellBy,
               const char* useBy) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, GUID, CATEGORIE, RETAILPRICE, SPECIALPRICE, "
            "QUANTITY, BRAND, \"SIZE\", FLAVOUR, SELLBY_DAYS, USEBY_DAYS) values (?, ?, ?, ?, 'BAKERY', ?, 0, ?, "
            "'Bakers', 'L', 'Butter', ?, ?)",
            {id, name, name + " (each)", "G" + QString::number(id), retail, qty,
             sellBy ? QVariant(QString(sellBy)) : QVariant(), useBy ? QVariant(QString(useBy)) : QVariant()});
  }
  void Code(int pid, const QString& type, const QString& code) {
    ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, ?, ?, ?)",
            {pid, type, code});
  }
  // The library is loaded by the fixed name libPrintworks.so, so whichever build is asked for is
  // copied under that name. QFile::copy does not overwrite, so call this once per test. A failed
  // ASSERT here leaves just this helper; the calling test goes on.
  void InstallLibrary(const QString& build = "quelto_printworks_stub") {
    ASSERT_TRUE(QFile::copy(testsupport::SimLibrary(build), Home.Path("libPrintworks.so")));
  }
  // Builds the grid row that matches what SetUp stored for the same product. The first entry of
  // each array is a filler, so that ids 1 to 4 can be used as indexes directly; other ids are out
  // of range. Keep these values in step with the Product calls.
  static stock::RLabelRow Row(int id) {
    static const char* names[] = {"", "Croissant", "Bagel", "Muffin", "Scone"};
    static const char* retail[] = {"", "12.5", "8", "20", "6"};
    static const char* qty[] = {"", "12", "0", "-3", "2.5"};
    stock::RLabelRow r;
    r.ProductID = id;
    r.ProductName = names[id];
    r.InvDescription = r.ProductName + " (each)";
    r.Brand = "Bakers";
    r.Size = "L";
    r.Flavour = "Butter";
    r.RetailPrice = Currency::FromString(QString(retail[id]));
    r.Quantity = stock::QuantityText(QString(qty[id]).toDouble());
    return r;
  }
  // The current row and the selection are independent of each other, so a test can tell which of
  // them was printed. RowCount stays 4, the number of products, however many rows are selected.
  static stock::RLabelGrid Grid(int current, const QList<int>& selected) {
    stock::RLabelGrid g;
    g.RowCount = 4;
    g.Current = Row(current);
    for (int id : selected) g.Selected << Row(id);
    return g;
  }
  // The recorded calls of Print_db_Labels, each as its key=value lines.
  QList<QMap<QString, QString>> Calls() const {
    QList<QMap<QString, QString>> calls;
    QFile f(Log);
    // No log file means that the library was not called, which is why this gives an empty list and
    // no failure.
    if (!f.open(QIODevice::ReadOnly)) return calls;
    QMap<QString, QString> call;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw);
      // An empty line closes a call. Lines after the last empty line would not be returned, so the
      // library's record has to end with one.
      if (line.isEmpty()) {
        if (!call.isEmpty()) calls << call;
        call.clear();
        continue;
      }
      // The line is cut at its first equals sign only; section('=', 1) returns the rest with any
      // further equals signs kept, so a value may contain them.
      call.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return calls;
  }
  QString OnlyJson() const {
    const auto calls = Calls();
    // ASSERT_EQ cannot be used in a function that returns a value, so the wrong count is just
    // recorded and the next line guards the access to the first call.
    EXPECT_EQ(calls.size(), 1);
    return calls.isEmpty() ? QString() : calls[0].value("json");
  }
  QJsonArray Lines() const { return QJsonDocument::fromJson(OnlyJson().toUtf8()).object().value("printInfo").toArray(); }

  QString Log;
  ScopedEnv LogEnv{"QUELTO_PRINTWORKS_LOG", ""};
  testsupport::ScopedDialogs Dialogs;
};

const char* const kCroissantSingle =
    R"json({"printInfo":[{"DBorText":"text","itemName":"Croissant (each)","itemProduct":"Croissant","SELLBY_DAYS":"2",)json"
    R"json("USEBY_DAYS":"5","BRAND":"Bakers","MODEL":"","COLOUR":"","SIZE":"L","FLAVOUR":"Butter",)json"
    R"json("companyName":"Fresh Farms","itemCode":"P-1","itemPrice":"12.50","CurrStr":"R","itemPriceSpecial":"0.00",)json"
    R"json("CurrStrSpecial":"R","itemDescription":"Baked daily\nwith \"real\" butter \\ crème","DB_Rec_Count":"4"}]})json";

TEST_F(ProductLabelsTest, TheCurrentRowGoesAloneWithTheCountTyped) {
  InstallLibrary();
  Dialogs->ExpectInput("Number of Labels?", "4");
  // With the third argument true the selection of three rows is ignored and the current row is
  // printed. Its quantity 12 is what the input box proposes, and the typed 4 is what ends up in
  // DB_Rec_Count.
  Form->PrintProductLabel("", Grid(1, {1, 2, 3}), true, false);
  ASSERT_EQ(Dialogs->ShownDialogs().size(), 1u);
  EXPECT_EQ(Dialogs->ShownDialogs()[0].value, "12");
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].value("printer"), "Zebra");
  EXPECT_EQ(calls[0].value("labelfile"), "/labels/shelf.lbl");
  EXPECT_EQ(calls[0].value("json"), QString::fromUtf8(kCroissantSingle));
}

TEST_F(ProductLabelsTest, SelectedRowsGetOneLabelEach) {
  InstallLibrary();
  // The selection is deliberately out of id order: the labels must follow the order of the
  // selection, 3, 1, 2, and go out together in one call.
  Form->PrintProductLabel("", Grid(3, {3, 1, 2}), false, false);
  const QString golden = QString::fromUtf8(
      R"json({"printInfo":[)json"
      R"json({"DBorText":"text","itemName":"Muffin (each)","itemProduct":"Muffin","companyName":"Brewers Ltd",)json"
      R"json("SELLBY_DAYS":"1","USEBY_DAYS":"3","BRAND":"Bakers","MODEL":"","COLOUR":"","SIZE":"L","FLAVOUR":"Butter",)json"
      R"json("itemCode":"MUF","itemPrice":"20.00","CurrStr":"R","itemPriceSpecial":"0.00","CurrStrSpecial":"R",)json"
      R"json("itemDescription":"","DB_Rec_Count":"1"},)json"
      R"json({"DBorText":"text","itemName":"Croissant (each)","itemProduct":"Croissant","companyName":"Fresh Farms",)json"
      R"json("SELLBY_DAYS":"2","USEBY_DAYS":"5","BRAND":"Bakers","MODEL":"","COLOUR":"","SIZE":"L","FLAVOUR":"Butter",)json"
      R"json("itemCode":"P-1","itemPrice":"12.50","CurrStr":"R","itemPriceSpecial":"0.00","CurrStrSpecial":"R",)json"
      R"json("itemDescription":"Baked daily\nwith \"real\" butter \\ crème","DB_Rec_Count":"1"},)json"
      R"json({"DBorText":"text","itemName":"Bagel (each)","itemProduct":"Bagel","companyName":"",)json"
      R"json("SELLBY_DAYS":"","USEBY_DAYS":"","BRAND":"Bakers","MODEL":"","COLOUR":"","SIZE":"L","FLAVOUR":"Butter",)json"
      R"json("itemCode":"","itemPrice":"8.00","CurrStr":"R","itemPriceSpecial":"0.00","CurrStrSpecial":"R",)json"
      R"json("itemDescription":"","DB_Rec_Count":"1"}]})json");
  // Bagel has no supplier, code, days or description, and its keys must still be there with empty
  // values. A reader of the label data can count on the same keys for each product.
  EXPECT_EQ(OnlyJson(), golden);
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

TEST_F(ProductLabelsTest, ByQuantityEachRowCarriesItsOwnQuantityZeroAndNegativeToo) {
  InstallLibrary();
  // The last argument true takes the count from each row's quantity instead of 1. The text is
  // passed on unchanged, so 0, -3 and 2.5 reach the library as they are, without the rule that the
  // input box applies to its proposal.
  Form->PrintProductLabel("Stock C", Grid(1, {1, 2, 3, 4}), false, true);
  QStringList counts, codes;
  for (const QJsonValue& v : Lines()) {
    counts << v.toObject().value("DB_Rec_Count").toString();
    codes << v.toObject().value("itemCode").toString();
  }
  EXPECT_EQ(counts, (QStringList{"12", "0", "-3", "2.5"}));
  EXPECT_EQ(codes, (QStringList{"", "", "MUF", ""})) << "the first code of the type asked";
}

// A code type to ask for, which may be empty, and the code that the label of product 1 must then
// show.
struct RCodeCase {
  const char* name;
  const char* type;
  const char* code;
};
class LabelCodes : public ProductLabelsTest, public ::testing::WithParamInterface<RCodeCase> {};

TEST_P(LabelCodes, TheLabelShowsTheCodeOfTheTypeAsked) {
  InstallLibrary();
  Form->PrintProductLabel(GetParam().type, Grid(1, {1}), false, false);
  const QJsonArray lines = Lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].toObject().value("itemCode").toString(), GetParam().code);
  // The two ways part for an empty type: the label falls back to the automatic code P-1, while
  // Get_Prod_Barcode_Type itself returns an empty text.
  EXPECT_EQ(Form->Get_Prod_Barcode_Type(1, GetParam().type), QString(GetParam().type).isEmpty() ? "" : GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelCodes,
                         ::testing::Values(RCodeCase{"NoTypePartNumberBeforeBarcode", "", "P-1"},
                                           RCodeCase{"Barcode", "Bar C", "600123"},
                                           RCodeCase{"MissingType", "Cost C", ""},
                                           RCodeCase{"PartNumber", "Part N", "P-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Product 3 has a cost and a stock code and gives the stock code; product 1 has a part number and
// a barcode and gives the part number. Product 2 first has none, then gets a barcode and a cost
// code, and the cost code wins although it was added second.
TEST_F(ProductLabelsTest, TheAutomaticCodeTriesStockPartCostThenBarcode) {
  EXPECT_EQ(Form->Get_Prod_Barcode(3), "MUF");
  EXPECT_EQ(Form->Get_Prod_Barcode(1), "P-1");
  EXPECT_EQ(Form->Get_Prod_Barcode(2), "");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 2, 'Bar C', '999')");
  ExecSql(Sql(), "insert into BARCODE (BARCODEID, PRODUCTID, \"TYPE\", BARCODE) values (-1, 2, 'Cost C', 'BIN4')");
  EXPECT_EQ(Form->Get_Prod_Barcode(2), "BIN4");
}

// A product, picked for its quantity, and the count the input box must propose for it.
struct RProposal {
  const char* name;
  int product;
  const char* proposed;
};
class LabelCountProposal : public ProductLabelsTest, public ::testing::WithParamInterface<RProposal> {};

TEST_P(LabelCountProposal, OnlyAWholeQuantityAboveZeroIsProposed) {
  InstallLibrary();
  Dialogs->ExpectInput("Number of Labels?", "2");
  // Nothing is selected here, which shows that printing the current row does not need a selection.
  // The user types 2 each time, so the count on the label comes from the answer and not from the
  // proposal: a quantity of 2.5 proposes 1 and still prints 2.
  Form->PrintProductLabel("", Grid(GetParam().product, {}), true, false);
  ASSERT_EQ(Dialogs->ShownDialogs().size(), 1u);
  EXPECT_EQ(Dialogs->ShownDialogs()[0].value, GetParam().proposed);
  const QJsonArray lines = Lines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].toObject().value("DB_Rec_Count").toString(), "2");
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelCountProposal,
                         ::testing::Values(RProposal{"Twelve", 1, "12"}, RProposal{"Zero", 2, "1"},
                                           RProposal{"Negative", 3, "1"}, RProposal{"Fraction", 4, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductLabelsTest, CancellingTheCountPrintsNothing) {
  InstallLibrary();
  // An answer of nullopt stands for a cancelled input box.
  Dialogs->ExpectInput("Number of Labels?", std::nullopt);
  Form->PrintProductLabel("", Grid(1, {}), true, false);
  EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(ProductLabelsTest, AnEmptyGridPrintsNothingAndSaysNothing) {
  InstallLibrary();
  stock::RLabelGrid empty;
  // A count is asked for in this mode, but no input is queued: the empty grid must end the run
  // before the question.
  Form->PrintProductLabel("", empty, true, false);
  EXPECT_TRUE(Calls().isEmpty());
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

TEST_F(ProductLabelsTest, WithoutALabelFileTheUserIsSentToTheProgramOptions) {
  InstallLibrary();
  Form->Set_LabelFile("");
  Dialogs->ExpectMessage("Please use Program Options to select a label template to print");
  Form->PrintProductLabel("", Grid(1, {1}), false, false);
  EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(ProductLabelsTest, WithoutALabelPrinterTheDefaultPrinterIsUsedOnlyAfterYes) {
  InstallLibrary();
  Form->Set_LabelPrinter("");
  const QString question = "A label printer has not been set via program options. The default system printer will "
                           "be used to print the label. Do you want to continue? ";
  Dialogs->ExpectMessage(question, platform::mrNo);
  Form->PrintProductLabel("", Grid(1, {1}), false, false);
  EXPECT_TRUE(Calls().isEmpty());
  // The earlier "no" is not remembered: the second attempt asks again, and after "yes" it passes
  // an empty printer name to the library.
  Dialogs->ExpectMessage(question, platform::mrYes);
  Form->PrintProductLabel("", Grid(1, {1}), false, false);
  const auto calls = Calls();
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0].value("printer"), "");
  EXPECT_EQ(Dialogs->Messages().first(), question) << "the question ends with its blank";
}

// A way for the library to fail: either it is absent, or it loads but lacks the function
// Print_db_Labels. Each has a message of its own.
struct RLibraryFault {
  const char* name;
  const char* build;  // nullptr: no library in the program folder
  const char* shown;
};
class LabelLibraryFaults : public ProductLabelsTest, public ::testing::WithParamInterface<RLibraryFault> {};

TEST_P(LabelLibraryFaults, NothingPrintsAndTheUserIsTold) {
  if (GetParam().build) InstallLibrary(GetParam().build);
  Dialogs->ExpectMessage(GetParam().shown);
  Form->PrintProductLabel("", Grid(1, {1}), false, false);
  EXPECT_TRUE(Calls().isEmpty());
  // The whole list is compared, so a second message after the first would fail as well.
  EXPECT_EQ(Dialogs->Messages(), QStringList{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelLibraryFaults,
    ::testing::Values(RLibraryFault{"Missing", nullptr, "libPrintworks.so not found / not loaded"},
                      RLibraryFault{"WithoutTheExport", "quelto_printworks_stub_partial",
                                    "\"Print_db_Labels\" function not found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelJsonText, ControlCharactersAreEscaped) {
  EXPECT_EQ(stock::JsonText(QString("a\tb") + QChar(1) + "\"\\"), "\"a\\tb\\u0001\\\"\\\\\"");
}

// The real printing library, loaded by name from the program folder: each selected product's label shows
// its own name, company and price on the label printer's PDF queue.
TEST_F(ProductLabelsTest, TheRealLibraryPrintsEachProductsOwnLabel) {
  QTemporaryDir queues;
  ScopedEnv queueEnv("QUELTO_PRINT_QUEUES", queues.path().toUtf8());
  // The label printer is set to "Zebra" in SetUp and the queue is named Zebra_GK420, so part of
  // the name has to be enough to find it. Office is there to show that no job strays to another
  // queue.
  for (const char* q : {"Office", "Zebra_GK420"}) ASSERT_TRUE(QDir(queues.path()).mkdir(q));
  // The same file as the one built, so this process holds one copy of the library.
  ASSERT_TRUE(QFile::link(testsupport::SimLibrary("Printworks"), Home.Path("libPrintworks.so")));
  {
    // Builds a label template with three text elements and a price element, 50 apart from y = 10
    // to y = 160. Each holds a field name as its text, which printing replaces with the product's
    // own value. The block ends the editor object once the file is saved, before the printing
    // starts.
    printworks::TPLLab lab;
    lab.Measure().FWidth = 900;
    int y = 10;
    for (const char* word : {"PRODUCTNAME", "COMPANYNAME", "SELLBY_DAYS"}) {
      // AddElement takes over the element and hands back a pointer to it, which is used here just
      // to fill in the fields while lab is alive.
      auto* text = static_cast<printworks::TPLText*>(lab.AddElement(std::make_unique<printworks::TPLText>(lab)));
      text->Text = word;
      text->FHeight = 30;
      text->FP1 = QPoint(20, y);
      y += 50;
    }
    auto* price = static_cast<printworks::TPLAddText*>(lab.AddElement(std::make_unique<printworks::TPLAddText>(lab)));
    price->Text = "RETAILPRICE";
    price->FHeight = 30;
    price->FP1 = QPoint(20, y);
    lab.SaveLab(Home.Path("shelf.eti"));
  }
  Form->Set_LabelFile(Home.Path("shelf.eti"));
  Form->PrintProductLabel("", Grid(3, {3, 1}), false, false);
  const QDir zebra(queues.filePath("Zebra_GK420"));
  const QStringList jobs = zebra.entryList({"*.pdf"}, QDir::Files, QDir::Name);
  // Each product becomes a job of its own. The files are sorted by name and expected in print
  // order, so the first is Muffin, selected first, and the second Croissant.
  ASSERT_EQ(jobs.size(), 2);
  const QString muffin = testsupport::PdfText(zebra.filePath(jobs[0])), croissant = testsupport::PdfText(zebra.filePath(jobs[1]));
  for (const char* word : {"Muffin (each)", "Brewers Ltd", "R20.00"}) EXPECT_TRUE(muffin.contains(word)) << word << "\n" << muffin.toStdString();
  // The supplier of one product must not show up on the label of the other; the same check follows
  // for Croissant the other way round.
  EXPECT_FALSE(muffin.contains("Fresh Farms"));
  for (const char* word : {"Croissant (each)", "Fresh Farms", "R12.50"})
    EXPECT_TRUE(croissant.contains(word)) << word << "\n" << croissant.toStdString();
  EXPECT_FALSE(croissant.contains("Brewers"));
  EXPECT_TRUE(QDir(queues.filePath("Office")).isEmpty());
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

}  // namespace
