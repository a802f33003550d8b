// The modifier and button file imports through a database server that goes away mid-file: the line in
// flight is reported and leaves nothing, the lines before it stay, and the lines after the server is
// back are taken up.
#include <gtest/gtest.h>

#include "pos/analysis/tests/LineImportsFixture.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace {

class LineImportServerTest : public lineimports::LineImportTest {
protected:
  void SetUp() override {
    LineImportTest::SetUp();
    Server = MoveToPrivateServer();
  }
    analysis::TLineImportResult Import(const QByteArray& lines) {
    return analysis::ImportModifierFile(Write("mods.csv", "QUESTION,OPTION,RETAIL,COST,QTY,X,Y\r\n" + lines));
  }
  // The server goes away as line 2 is taken up and is back for line 3.
  analysis::TImportProgress KillAtLineTwo() {
    analysis::TImportProgress progress;
    progress.Step = [this](int line) {
      if (line == 2) Server->Kill();
      if (line == 3) Server->Restart();
    };
    return progress;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(LineImportServerTest, AModifierLineWhileTheServerIsGoneIsReportedAndLeavesNothing) {
  const QString path = Write("mods.csv", "QUESTION,OPTION,RETAIL,COST,QTY,X,Y\r\n"
                                         "Milk,Oat,1,0,1,,\r\n"
                                         "Syrup,Vanilla,1,0,1,,\r\n"
                                         "Milk,Soy,2,0,1,,\r\n");
  Dialogs->ExpectMessage("Errors found: ");
  const analysis::TLineImportResult result = analysis::ImportModifierFile(path, KillAtLineTwo());
  EXPECT_EQ(result.Errors, 1);
  const QStringList response = Lines(result.ResponseFile).mid(3);
  ASSERT_EQ(response.size(), 3);
  EXPECT_EQ(response[0], "");
  EXPECT_TRUE(response[1].startsWith(QString("Syrup,") + kLostLinkMessage)) << response[1].toStdString();
  EXPECT_EQ(response[2], "");
  EXPECT_EQ(Rows("select q.QUESTION, o.OPTIONS from QOPTION o join QPRODUCT q on q.QID = o.QID order by o.OID"),
            QStringList({"Milk|Oat", "Milk|Soy"}));
  EXPECT_EQ(Rows("select count(*) from QPRODUCT where QUESTION = 'Syrup'"), QStringList({"0"}));
}

TEST_F(LineImportServerTest, AnOptionAnotherTillChangesMeanwhileIsUpdatedOnceItsChangeIsIn) {
  EXPECT_EQ(Import("Milk,Oat,1,0,1,,\r\n").Errors, 0);
  stocktest::TOtherTill other(Server->ServerPath(DbPath), "update QOPTION set RETAIL = 9 where OPTIONS = 'Oat'", 500);
  other.Start();
  const analysis::TLineImportResult result = Import("MILK,oat,3,1,2,,\r\n");
  EXPECT_EQ(other.Finish(), "");
  EXPECT_EQ(result.Errors, 0);
  EXPECT_EQ(Lines(result.ResponseFile).mid(3), QStringList({""}));
  EXPECT_EQ(Rows("select o.OPTIONS, o.RETAIL, o.COST, o.QTY from QOPTION o"), QStringList({"Oat|3|1|2"}));
}

TEST_F(LineImportServerTest, AButtonLineWhileTheServerIsGoneIsLoggedAndTheNextLinesGoOn) {
  for (int n = 1; n <= 3; ++n)
    Sql("insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE, SUBMENU) "
        "values (-1, ?, 1, '', 0, 'false', true, false)",
        {QString("BitBtn%1").arg(n)});
  Commit();
  const QString path = Write("buttons.csv", "PRODUCTID,PRODUCTNAME\r\n41,Flat White\r\n42,Latte\r\n44,Mocha\r\n");
  Dialogs->ExpectMessage("Number of lines not imported 1");
  QString log;
  const analysis::TLineImportResult result =
      analysis::ImportButtonFile(path, KillAtLineTwo(), [&](const QString& file) { log = file; });
  EXPECT_EQ(result.Errors, 1);
  const QStringList lines = Lines(log);
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines.mid(3, 2), QStringList({"Success 41,Flat White", "Error for import line: 42,Latte"}));
  EXPECT_TRUE(lines[5].startsWith(QString("Exception Error: ") + kLostLinkMessage)) << lines[5].toStdString();
  EXPECT_EQ(lines.mid(6), QStringList({"Success 44,Mocha", "Number of records not imported: 1"}));
  EXPECT_EQ(Rows("select PRODUCTID from BUTTONS where PRODUCTID > 0 order by BID"), QStringList({"41", "44"}));
}

}  // namespace
