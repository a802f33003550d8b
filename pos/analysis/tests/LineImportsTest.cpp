// The modifier, product notes and sales-screen button file imports on a real store: each line taken up
// on its own, and its outcome in the response file or log beside the source.
#include <gtest/gtest.h>

#include "pos/analysis/tests/LineImportsFixture.h"

namespace {

using lineimports::LineImportTest;

const QByteArray kModifierHeader = "QUESTION,OPTION,RETAIL,COST,QTY,X,Y\r\n";

TEST_F(LineImportTest, ModifierLinesCreateOrUpdateQuestionsAndOptions) {
  const struct {
    const char* line;
    const char* response;
  } cases[] = {
      // A new question and option; a blank quantity is 1.
      {"Cooking,Rare,0,0,,a,b", ""},
      // The same question and option in other letter case: updated, first letter case kept.
      {"COOKING,rare,5,2,1,,", ""},
      // Unreadable numbers import their default with a warning, not an error; the last warning stays.
      {"Cooking,Well done,abc,1,2,,", "retail value not valid"},
      {"Cooking,Blue,1,z,x,,", "cost value not valid"},
      {"\"Size, cup\",Large,1.5,0,q,,", "qty value not valid"},
      // A blank option text is an option of its own.
      {"Cooking,,1.5,,,,", ""},
      {"cooking, ,2,,,,", ""},
  };
  QByteArray file = kModifierHeader;
  for (const auto& c : cases) file += QByteArray(c.line) + "\r\n";
  const QString path = Write("in/mods.csv", file);
  // No line failed: no message.
  const analysis::TLineImportResult result = analysis::ImportModifierFile(path);
  EXPECT_EQ(result.Errors, 0);
  EXPECT_EQ(result.ResponseFile, Home.Path("in/Modifier_Import_Response.csv"));

  const QStringList response = Lines(result.ResponseFile);
  ASSERT_EQ(response.size(), 3 + int(std::size(cases)));
  EXPECT_EQ(response[0], "Import log file for fileName: mods.csv");
  EXPECT_TRUE(response[1].startsWith("Date: ")) << response[1].toStdString();
  EXPECT_EQ(response[2], "Record count: " + QString::number(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(response[3 + i], cases[i].response) << cases[i].line;

  EXPECT_EQ(Rows("select QUESTION, PID from QPRODUCT order by QID"), QStringList({"Cooking|-1", "Size, cup|-1"}));
  EXPECT_EQ(Rows("select q.QUESTION, o.OPTIONS, o.RETAIL, o.COST, o.QTY, o.PID from QOPTION o "
                 "join QPRODUCT q on q.QID = o.QID order by o.OID"),
            QStringList({"Cooking|Rare|5|2|1|0", "Cooking|Well done|0|1|2|0", "Cooking|Blue|1|0|1|0",
                         "Size, cup|Large|1.5|0|1|0", "Cooking||2|0|1|0"}));
  EXPECT_GT(Rows("select min(OID) from QOPTION").value(0).toInt(), 0) << "the keys come from the database";
}

TEST_F(LineImportTest, AFailingModifierLineIsCountedAndWritesNothingOfItsOwn) {
  const QString longOption(101, u'x');
  const QString path = Write("mods.csv", kModifierHeader + "Milk,Oat,1,0,1,,\r\n"
                                                           ",Rare,1,1,1,,\r\n"
                                                           "Sauce,Pepper,1,0,1,x\r\n"
                                                           "Syrup," + longOption.toUtf8() + ",1,0,1,,\r\n"
                                                           "Milk,Soy,2,0,1,,\r\n");
  Dialogs->ExpectMessage("Errors found: " + Home.Path("Modifier_Import_Response.csv"));
  const analysis::TLineImportResult result = analysis::ImportModifierFile(path);
  EXPECT_EQ(result.Errors, 3);
  const QStringList response = Lines(result.ResponseFile).mid(3);
  ASSERT_EQ(response.size(), 5);
  EXPECT_EQ(response[0], "");
  EXPECT_EQ(response[1], "question can not be blank");
  EXPECT_EQ(response[2], "Sauce,\"The line has 6 fields, 7 are needed\"");
  EXPECT_TRUE(response[3].startsWith("Syrup,")) << response[3].toStdString();
  EXPECT_GT(response[3].size(), 6);
  EXPECT_EQ(response[4], "");
  // The failure came after the new question was written: it went with the line.
  EXPECT_EQ(Rows("select QUESTION from QPRODUCT order by QID"), QStringList({"Milk"}));
  EXPECT_EQ(Rows("select OPTIONS from QOPTION order by OID"), QStringList({"Oat", "Soy"}));
}

TEST_F(LineImportTest, ProductNotesAreSetByProductNameAndReported) {
  const QString tooLong(1001, u'n');
  const QString path = Write("notes.csv", QString("NAME,NOTE\r\n"
                                                  "latte,Hot milk\r\n"
                                                  "FLAT WHITE,\r\n"
                                                  "Mocha,\r\n"
                                                  "\"Latte, large\",\"Crème fraîche, 2 €\"\r\n"
                                                  "LT01,Scanned\r\n"
                                                  "Latte," + tooLong + "\r\n"
                                                  "Latte,Two shots\r\n")
                                                  .toUtf8());
  Dialogs->ExpectMessage("Errors found: " + Home.Path("NotesImportResponse.csv"));
  const analysis::TLineImportResult result = analysis::ImportProductNotesFile(path);
  EXPECT_EQ(result.Errors, 2);
  const QStringList response = Lines(result.ResponseFile);
  ASSERT_EQ(response.size(), 7);
  EXPECT_EQ(response.mid(0, 5), QStringList({"latte,note added", "FLAT WHITE,note updated", "Mocha,note added",
                                             "\"Latte, large\",note added", "LT01,Error product not found"}));
  EXPECT_TRUE(response[5].startsWith("Latte,")) << response[5].toStdString();
  EXPECT_EQ(response[6], "Latte,note updated");
  EXPECT_EQ(Rows("select TABLEID, NOTE from DESCRIPTION order by TABLEID"),
            QStringList({"41|", "42|Two shots", "43|Crème fraîche, 2 €", "44|"}));
}

TEST_F(LineImportTest, ANotesFileOfItsHeaderGivesAnEmptyResponseAndTheLinkImportReadsNothing) {
  const QString path = Write("notes.csv", "NAME,NOTE\r\n");
  const analysis::TLineImportResult result = analysis::ImportProductNotesFile(path);
  EXPECT_EQ(result.Errors, 0);
  QFile response(result.ResponseFile);
  ASSERT_TRUE(response.open(QIODevice::ReadOnly));
  EXPECT_EQ(response.readAll(), QByteArray());

  // Not even a missing file is looked at.
  EXPECT_FALSE(analysis::Import_Product_Link(Home.Path("no such file.csv")));
  EXPECT_FALSE(analysis::Import_Product_Link(path));
}

TEST_F(LineImportTest, ButtonLinesGoThroughTheProcedureAndTheLogSaysWhatBecameOfEach) {
  for (int n = 1; n <= 6; ++n)
    Sql("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
        "values (-1, ?, 3, ?, 0, 'false', true, false)",
        {QString("BitBtn%1").arg(n), QString("P3 Pro%1").arg(n)});
  Commit();
  // The word log in the name is allowed here.
  const QString path = Write("in/buttonlog.csv", "PRODUCTID,PRODUCTNAME\r\n"
                                                 "41,Flat White\r\n"
                                                 ",\"Latte, large\"\r\n"
                                                 "41,Flat White\r\n"
                                                 "0,Tea\r\n"
                                                 "x1,Tea\r\n");
  Dialogs->ExpectMessage("Number of records processed 5\n Number of lines not imported 2");
  QString shown;
  const analysis::TLineImportResult result =
      analysis::ImportButtonFile(path, {}, [&](const QString& log) { shown = log; });
  EXPECT_EQ(result.Errors, 2);
  EXPECT_EQ(shown, Home.Path("in/LogFile_buttonlog.csv"));
  const QStringList log = Lines(shown);
  ASSERT_EQ(log.size(), 11);
  EXPECT_EQ(log[0], "Import log file for fileName: buttonlog.csv");
  EXPECT_TRUE(log[1].startsWith("Date: "));
  EXPECT_EQ(log.mid(2), QStringList({"Record count: 5", "Success 41,Flat White", "Success ,\"Latte, large\"",
                                     "Success 41,Flat White", "Error for import line: 0,Tea",
                                     "Error Description: Product not found: 0 Tea", "Error for import line: x1,Tea",
                                     "Exception Error: 'x1' is not a valid number for PRODUCTID",
                                     "Number of records not imported: 2"}));
  // The quoted name arrived whole and found its product; a blank key went as 0.
  EXPECT_EQ(Rows("select NAME, CAPTION, PRODUCTID, VISIBLE from BUTTONS where PRODUCTID > 0 order by BID"),
            QStringList({"BitBtn1|Flat White|41|true", "BitBtn2|Latte, large|43|true"}));
}

TEST_F(LineImportTest, AButtonFileMissingOrOfAnotherTypeIsRefusedWithoutALog) {
  const struct {
    QString file;
    const char* message;
  } cases[] = {
      {Home.Path("gone.csv"), "File was not found"},
      {Write("buttons.txt", "PRODUCTID,PRODUCTNAME\r\n41,Flat White\r\n"), "The file type is not correct"},
  };
  for (const auto& c : cases) {
    Dialogs->ExpectMessage(c.message);
    bool shown = false;
    const analysis::TLineImportResult result = analysis::ImportButtonFile(c.file, {}, [&](const QString&) { shown = true; });
    EXPECT_FALSE(result.Read);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(QFile::exists(QFileInfo(c.file).absolutePath() + "/LogFile_" + QFileInfo(c.file).fileName()));
  }
  EXPECT_EQ(Rows("select count(*) from BUTTONS where PRODUCTID = 41"), QStringList({"0"}));
}

}  // namespace
