// Shelf labels through the library's label export, loaded by name: a real label file printed to PDF
// queues and read back.
#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>

#include "printing/PLab.h"
#include "printing/PWLabels.h"
#include "printing/tests/PrintQueues.h"
#include "shared/PrintworksApi.h"
#include "testsupport/ScriptedDialogs.h"

namespace printworks {
namespace {

using testing::PrintQueues;
using testing::RealPrintworks;

// A label of one placeholder word per line, and the retail price as a compound text.
void WriteLabel(const QString& file) {
  TPLLab lab;
  // Fields are written directly, in tenths of a millimetre: the label is 90 x 40 mm.
  lab.Measure().FWidth = 900;
  lab.Measure().FHeight = 400;
  int y = 10;
  for (const char* word : {"PRODUCTNAME", "ITEMNAME", "COMPANYNAME", "BRAND", "COLOUR", "SELLBY_DAYS"}) {
    // The label takes ownership of the element. The pointer that comes back is for filling it in
    // and is valid while the label keeps the element.
    auto* text = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
    text->Text = word;
    text->FHeight = 30;
    text->FP1 = QPoint(20, y);
    y += 45;
  }
  // After six steps of 45 from 10 the price sits at y 280, still within the label's height of 400.
  auto* price = static_cast<TPLAddText*>(lab.AddElement(std::make_unique<TPLAddText>(lab)));
  price->Text = "RETAILPRICE";
  price->FHeight = 30;
  price->FP1 = QPoint(20, y);
  lab.SaveLab(file);
}

// Takes the entries without their brackets, so a case can pass several objects separated by
// commas.
QString Json(const QString& entries) { return QStringLiteral("{\"printInfo\":[%1]}").arg(entries); }

// One call of the export and what the queue must hold afterwards. The fragment in printer is what
// the caller passes; queue is the full name it should lead to.
struct RLabelCase {
  const char* name;
  QString printer;
  QString json;
  // Per job of the queue: words it shows, and words it must not show.
  QString queue;
  // Its length is also the number of jobs expected, so an entry that is skipped gets no list here.
  QList<QStringList> shown;
  // May be shorter than shown; a job without a list has no forbidden words.
  QList<QStringList> hidden;
  // How often the first shown word is on the first job; 0: not counted.
  int times = 0;
};

// TEST_P and TEST_F tests share this fixture, so its own methods must not call GetParam, which
// works only in a test with a parameter.
class LabelExport : public testsupport::ProgramFolderTest, public ::testing::WithParamInterface<RLabelCase> {
protected:
  void SetUp() override { WriteLabel(Home.Path("shelf.eti")); }
  void Print(const QString& printer, const QString& json, const QString& file = {}) {
    const auto print = Library.Export<Print_db_Labels_t>("Print_db_Labels");
    // A failed ASSERT leaves Print only, not the test that called it.
    ASSERT_TRUE(print);
    // These strings own the buffers whose pointers go to the library, so they have to outlive the
    // call. An empty file means shelf.eti, while a file of blanks is not empty and is passed on as
    // it is.
    const std::u16string p = printer.toStdU16String(), f = (file.isEmpty() ? Home.Path("shelf.eti") : file).toStdU16String(),
                         j = json.toStdU16String();
    print(p.c_str(), f.c_str(), j.c_str());
  }
  // Members are built in this order and destroyed in reverse, so the queues are there before the
  // library is loaded and until it has gone.
  PrintQueues Queues{{"Default_PDF", "Office_LASER", "ZEBRA_GK420"}, "Default_PDF"};
  RealPrintworks Library;
  testsupport::ScopedDialogs Dialogs;
};

TEST_P(LabelExport, EachEntryPrintsItsOwnLabelOnTheChosenPrinter) {
  const RLabelCase& c = GetParam();
  Print(c.printer, c.json);
  const QStringList jobs = Queues.Jobs(c.queue);
  // Stops before the loop, which indexes shown by job. The jobs' text is added to the message to
  // show what was printed instead.
  ASSERT_EQ(jobs.size(), c.shown.size()) << jobs.join("\n----\n").toStdString();
  for (qsizetype i = 0; i < jobs.size(); ++i) {
    for (const QString& word : c.shown[i]) EXPECT_TRUE(jobs[i].contains(word)) << word.toStdString() << " in\n" << jobs[i].toStdString();
    for (const QString& word : c.hidden.value(i))
      EXPECT_FALSE(jobs[i].contains(word)) << word.toStdString() << " in\n" << jobs[i].toStdString();
  }
  if (c.times) {
    // Counts one word on one job: with DB_Rec_Count 3, "Tea" appears three times in a single job,
    // not once in each of three.
    EXPECT_EQ(jobs[0].count(c.shown[0][0]), c.times);
  }
  for (const QString other : {"Default_PDF", "Office_LASER", "ZEBRA_GK420"}) {
    if (other != c.queue) {
      // The label must not land on another queue as well, for example on the default one next to
      // the chosen one.
      EXPECT_TRUE(Queues.Jobs(other).isEmpty()) << other.toStdString();
    }
  }
}

const QString kTea = R"({"DBorText":"TEXT","itemName":"Tea","itemProduct":"Rooibos"})";

// ItemNameWordReplacedOnce has an item that is itself called ITEMNAME. That word must still show
// and Bread must appear once, so text that was filled in is not taken for a placeholder again. The
// second entry of the brand case shows neither Acme nor BRAND: a missing member empties its word.
// The case names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelExport,
    ::testing::Values(
        RLabelCase{"AccentsAndEuroIntact", "zebra",
                   Json(QString::fromUtf8(R"({"DBorText":"TEXT","itemName":"Crème brûlée","CurrStr":"€","itemPrice":"4.50","COLOUR":"Grün"})")),
                   "ZEBRA_GK420", {{QString::fromUtf8("Crème brûlée"), QString::fromUtf8("€4.50"), QString::fromUtf8("Grün")}}, {{"?"}}},
        RLabelCase{"MemberNameInOtherCaseIgnored", "ZEBRA",
                   Json(R"({"DBorText":"TEXT","itemName":"Tea","brand":"Acme"})"), "ZEBRA_GK420", {{"Tea"}}, {{"Acme"}}},
        RLabelCase{"CountAsNumber", "zebra", Json(R"({"DBorText":"TEXT","itemName":"Tea","DB_Rec_Count":3})"),
                   "ZEBRA_GK420", {{"Tea"}}, {}, 3},
        RLabelCase{"TrimmedAndEscapedQuote", "zebra",
                   Json(R"({"DBorText":"text","itemName":"   Tea   ","itemProduct":"5\" tin"})"), "ZEBRA_GK420",
                   {{"Tea", "5\" tin"}}, {{"\\"}}},
        RLabelCase{"BrandOfTheFirstEntryOnlyOnTheFirst", "zebra",
                   Json(R"({"DBorText":"TEXT","itemName":"Tea","BRAND":"Acme"},{"DBorText":"TEXT","itemName":"Coffee"})"),
                   "ZEBRA_GK420", {{"Tea", "Acme"}, {"Coffee"}}, {{}, {"Acme", "BRAND"}}},
        RLabelCase{"ModesInAnyCaseOthersSkipped", "zebra",
                   Json(R"({"DBorText":"label","itemName":"Skipped"},{"DBorText":"db","itemName":"Bound"},)"
                        R"({"DBorText":"Text","itemName":"Typed"})"),
                   // The data mode prints the layout from its data: a label not bound to the list keeps its words.
                   "ZEBRA_GK420", {{"PRODUCTNAME", "BRAND"}, {"Typed"}}, {{"Skipped", "Bound"}, {"PRODUCTNAME"}}},
        RLabelCase{"ItemNameWordReplacedOnce", "zebra",
                   Json(R"({"DBorText":"TEXT","itemName":"ITEMNAME","itemProduct":"Bread"})"), "ZEBRA_GK420",
                   {{"Bread", "ITEMNAME"}}, {}, 1},
        RLabelCase{"FragmentInLowerCase", "laser", Json(kTea), "Office_LASER", {{"Tea"}}, {}},
        RLabelCase{"UnknownFragmentTakesTheDefault", "Epson", Json(kTea), "Default_PDF", {{"Tea"}}, {}},
        RLabelCase{"EmptyFragmentTakesTheDefault", "", Json(kTea), "Default_PDF", {{"Tea"}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counts the entries read, and the words left where a member is missing.
TEST(LabelEntries, CountsAndFieldsStartAfreshForEachEntry) {
  struct R {
    const char* count;  // the member as written, or nullptr for none
    int expected;
  };
  // A count is accepted as a number or as text, with blanks around it. Empty text, text that is no
  // number and a missing member all give 1, so the entry still prints once.
  for (const R& r : {R{"3", 3}, R{"\"3\"", 3}, R{"\"\"", 1}, R{"\"x\"", 1}, R{nullptr, 1}, R{"\" 7 \"", 7}}) {
    // The comma belongs to the member, so leaving the member out keeps the JSON valid.
    const QString member = r.count ? QStringLiteral(",\"DB_Rec_Count\":%1").arg(QLatin1String(r.count)) : QString();
    // The second, empty entry would show L or the first one's count if values were carried over.
    const auto entries = ReadPrintInfo(Json(QStringLiteral("{\"DBorText\":\"TEXT\",\"SIZE\":\"L\"%1},{}").arg(member)));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].DB_Rec_Count, r.expected) << (r.count ? r.count : "missing");
    EXPECT_EQ(entries[0].SIZE, "L");
    EXPECT_EQ(entries[1].SIZE, "");
    EXPECT_EQ(entries[1].DB_Rec_Count, 1);
  }
  // A price written as a number is read as its text, 4.5, and inner blanks and quotes survive the
  // trimming.
  const auto trimmed = ReadPrintInfo(Json(R"({"itemName":"  Tea  ","itemProduct":"5\" tin","itemPrice":4.5,"DB_Rec_Count":"2"})"));
  EXPECT_EQ(trimmed[0].itemName, "Tea");
  EXPECT_EQ(trimmed[0].itemProduct, "5\" tin");
  EXPECT_EQ(trimmed[0].itemPrice, "4.5");
  // In turn: an array at the top, printInfo as an object, an entry that is no object, text cut
  // off, and no printInfo. Each must throw rather than give an empty list.
  for (const char* bad : {"[1]", "{\"printInfo\":{}}", "{\"printInfo\":[1]}", "{\"printInfo\":[{}", "{}"})
    EXPECT_THROW(ReadPrintInfo(QLatin1String(bad)), TPWJsonError) << bad;
}

TEST(LabelEntries, ABarCodeWithoutItemCodeIsDrawnAsTheInvalidCodeBox) {
  TPLLab lab;
  auto* bar = static_cast<TPLBarCode*>(lab.AddElement(std::make_unique<TPLBarCode>(lab)));
  ASSERT_TRUE(bar->ValidCode());
  RLabelEntry entry;
  entry.itemName = "Tea";
  // The entry has no itemCode, so the bar code's initial code is replaced by nothing instead of
  // being printed as if it were the item's.
  SubstitutePlaceholders(lab, entry);
  EXPECT_EQ(bar->Code, "");
  EXPECT_FALSE(bar->ValidCode());
  // Thirteen digits with a correct EAN check digit: the weighted sum of the first twelve is 89,
  // and 1 brings it to 90. Filling works although the code was emptied before.
  entry.itemCode = "4006381333931";
  SubstitutePlaceholders(lab, entry);
  EXPECT_TRUE(bar->ValidCode());
}

TEST_F(LabelExport, ACountPastTheLimitIsCutAndTold) {
  Home.WriteFile("files/setup.ini", "[LabelList]\nMaxLabels=2\n");
  // Has to be set before Print, because the message comes up during the call.
  Dialogs->ExpectMessage("Only 2 of the 5 labels");
  Print("zebra", Json(R"({"DBorText":"TEXT","itemName":"Tea","DB_Rec_Count":5})"));
  const QStringList jobs = Queues.Jobs("ZEBRA_GK420");
  ASSERT_EQ(jobs.size(), 1);
  EXPECT_EQ(jobs[0].count("Tea"), 2);
}

TEST_F(LabelExport, ALayoutThatCannotBeReadPrintsNothingAndIsTold) {
  // The length is given because the bytes contain zeros, at which a plain C string would end.
  Home.WriteBytes("broken.eti", QByteArray("\x05\x00\x00", 3));
  Dialogs->ExpectMessage("the labels of Tea were not printed");
  Print("zebra", Json(kTea), Home.Path("broken.eti"));
  Dialogs->ExpectMessage("No label was printed");
  // The closing bracket of the list is missing, so the whole text is refused, including the entry
  // that is complete.
  Print("zebra", "{\"printInfo\":[{\"DBorText\":\"TEXT\"}");
  EXPECT_TRUE(Queues.Jobs("ZEBRA_GK420").isEmpty());
  // Nothing to do is not an error.
  Print("zebra", "  ");
  // A blank file name reaches the library as it is and, like the blank JSON above, ends the call
  // without a message.
  Print("zebra", Json(kTea), "  ");
}

}  // namespace
}  // namespace printworks
