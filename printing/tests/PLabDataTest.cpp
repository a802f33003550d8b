// Labels printed from the demo store's label list: one label per record in the list's order, kept to the
// label's filter, to PDF and on the preview alike; a list that cannot be reached or read prints nothing
// and says why, also through a database server that goes away and comes back.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>

#include "datamanager/DemoStore.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"
#include "printing/tests/LabelCanvas.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"

using namespace printworks;

namespace {

struct Entry {
  QString name, category;
};
// Put on the list out of order; the list's order is by name unless set otherwise.
const Entry kEntries[] = {{"Rooibos tea 100s", "DRINKS"}, {"Apple juice 1L", "DRINKS"},
                          {"Brown bread", "BAKERY"},      {"Croissant", "BAKERY"},
                          {"Mineral water", "DRINKS"}};

// Gives each test its own store database with the five entries, a label bound to that list, and a
// log of the messages shown. Tests that need a fresh label call Bind on their own; it writes to
// the same PDF path, so Printed() reads their output too.
class LabelListTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    // The base class goes first, because the steps below already use its database connection.
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    // Runs after the demo store is filled, since it empties the label list and puts the known five
    // entries there.
    Fill(Db->QueltoDBConnection);
    Bind(Lab);
  }
  // A product name a label, one label a row down the sheet, so that the PDF's text reads in placement
  // order; every record of the list.
  void Bind(TPLLab& lab) const {
    lab.Measure().FNuVer = 1;
    // One by four makes four labels a page, the number behind the page counts expected below.
    lab.Measure().FNuHor = 4;
    lab.ExtractData = true;
    auto* name = static_cast<TPLText*>(lab.AddElement(std::make_unique<TPLText>(lab)));
    name->Database = true;
    name->FieldName = "PRODUCTNAME";
    name->FP1 = QPoint(50, 50);
    lab.PrintInfo().FFirstLab = 1;
    // Far beyond the five records, so that the end of the list ends the run and not this limit.
    lab.PrintInfo().FLastLab = 99;
    lab.PrintTarget.PdfFile = Home.Path("labels.pdf");
  }
  static void Fill(TFDConnection& connection) {
    TFDTransaction t(connection);
    t.StartTransaction();
    // Clears whatever rows the list already has; the tests count on exactly five records.
    ExecSql(connection.Db(), "delete from PRODUCTLABELS");
    for (const Entry& e : kEntries)
      ExecSql(connection.Db(), "insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, RETAILPRICE) values (?, ?, '9.99')",
              {e.name, e.category});
    // The label reads the list through a connection of its own, which sees the rows once they are
    // committed.
    t.Commit();
  }
  // The product names of the PDF, top to bottom.
  QStringList Printed() const {
    QStringList names;
    for (const QString& line : testsupport::PdfText(Lab.PrintTarget.PdfFile).split('\n')) {
      if (!line.trimmed().isEmpty()) names << line.trimmed();
    }
    return names;
  }
  // Asks the pdfinfo tool and picks the number from its "Pages:" line. A tool that is absent or
  // slower than 20 seconds, or output without that line, gives -1, which matches no expected page
  // count.
  int PdfPages() const {
    QProcess p;
    p.start("pdfinfo", {Lab.PrintTarget.PdfFile});
    if (!p.waitForFinished(20000)) return -1;
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // Turns the outcome of a run into text that can be compared: the message of the print error, or
  // an empty string when the run succeeds. Exceptions of other types pass through and fail the
  // test.
  static QString PrintError(TPLLab& lab) {
    try {
      lab.Print();
    } catch (const TPLPrintError& e) {
      return e.Message();
    }
    return QString();
  }

  TPLLab Lab;
  // Written with its full namespace, because a bare "testing" would be ambiguous between Google
  // Test's namespace and the one in printworks.
  printworks::testing::MessageLog Messages;
};

TEST_F(LabelListTest, EachRecordPrintsInTheListsOrderAndThePreviewHasThePdfsPages) {
  // The first and last label count records, not copies: records 2 to 4 in name order are Brown
  // bread, Croissant and Mineral water, and the repetition then prints each of them twice in a
  // row.
  Lab.PrintInfo().FRepetition = 2;
  Lab.PrintInfo().FFirstLab = 2;
  Lab.PrintInfo().FLastLab = 4;
  Lab.Print();
  EXPECT_EQ(Printed(), QStringList({"Brown bread", "Brown bread", "Croissant", "Croissant", "Mineral water",
                                    "Mineral water"}));
  EXPECT_FALSE(Lab.Data().Active()) << "the run closes the list";
  Lab.Preview();
  // Six labels at four a page fill one page and half of a second. The preview has to open the list
  // again for this, as the run before it closed it.
  EXPECT_EQ(Lab.TotalPages(), 2);
  EXPECT_EQ(PdfPages(), Lab.TotalPages());
}

TEST_F(LabelListTest, TheOrderSettingAndTheLabelsFilterChooseAndOrderTheRecords) {
  struct Case {
    const char* name;
    // Text appended to the settings file after the [StartUp] section, so a case can add its own
    // section; empty leaves the order at its default.
    QString setup;
    QString filter;
    bool filtered;
    QStringList printed;
  };
  // Sorted by category, BAKERY comes before DRINKS, which puts Croissant ahead of Apple juice. The
  // asterisk in 'M*' stands for any ending.
  const Case cases[] = {
      {"no [LabelList]: by name", "", "", false,
       {"Apple juice 1L", "Brown bread", "Croissant", "Mineral water", "Rooibos tea 100s"}},
      {"by category, then name", "[LabelList]\nOrder=CATEGORY;PRODUCTNAME\n", "", false,
       {"Brown bread", "Croissant", "Apple juice 1L", "Mineral water", "Rooibos tea 100s"}},
      {"a filter that is off keeps every record", "", "CATEGORY = 'BAKERY'", false,
       {"Apple juice 1L", "Brown bread", "Croissant", "Mineral water", "Rooibos tea 100s"}},
      {"the filter keeps its records", "", "CATEGORY = 'BAKERY'", true, {"Brown bread", "Croissant"}},
      {"a prefix filter", "", "PRODUCTNAME = 'M*'", true, {"Mineral water"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n" + c.setup);
    // A label of its own: the order is read when the list's connection first opens.
    TPLLab lab;
    Bind(lab);
    // The same field in another spelling than the table's: field names are found without regard to
    // case. Element 0 is the one Bind has just added.
    static_cast<TPLText*>(lab.Elements()[0].get())->FieldName = "ProductName";
    lab.DataFilter = c.filter;
    lab.DataFiltered = c.filtered;
    lab.Print();
    EXPECT_EQ(Printed(), c.printed);
  }
}

// Two different answers for a setting that is not there: with a settings file that lacks the order
// the result is PRODUCTNAME, without the file it is empty. Writing the order must not create the
// file, which would then exist without a database path.
TEST_F(LabelListTest, TheOrderSettingDefaultsToTheNameAndIsWrittenOnlyWhereTheFileExists) {
  EXPECT_EQ(TPLLab::GetCurrentDBPath(), DbPath);
  EXPECT_EQ(TPLLab::GetDataSetOrder(), "PRODUCTNAME");
  TPLLab::SetDataSetOrder("BARCODE");
  EXPECT_EQ(TPLLab::GetDataSetOrder(), "BARCODE");
  QFile::remove(Home.Path("files/setup.ini"));
  EXPECT_EQ(TPLLab::GetDataSetOrder(), "");
  EXPECT_EQ(TPLLab::GetCurrentDBPath(), "");
  TPLLab::SetDataSetOrder("CATEGORY");
  EXPECT_FALSE(QFile::exists(Home.Path("files/setup.ini")));
}

TEST_F(LabelListTest, AListThatCannotBeReadPrintsNothingAndSaysWhy) {
  struct Case {
    const char* name;
    // Runs after Bind and before the first access to the list, so it may change the settings as
    // well as the label itself.
    std::function<void(TPLLab&)> arrange;
    QString error;
  };
  const Case cases[] = {
      {"no such database",
       [this](TPLLab&) { Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + Home.Path("db/none.fdb") + "\n"); },
       kNoLabelListConnection},
      {"no settings file", [this](TPLLab&) { QFile::remove(Home.Path("files/setup.ini")); },
       kNoLabelListConnection},
      {"an order field the list lacks",
       [this](TPLLab&) { Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n[LabelList]\nOrder=PRICE\n"); },
       "The label list could not be read: Field 'PRICE' not found"},
      {"a filter that tries to be SQL",
       [](TPLLab& lab) {
         // The whole expression is rejected with a message that quotes it; no part of it is
         // applied as a filter.
         lab.DataFilter = "PRODUCTNAME = 'x' or 1=1";
         lab.DataFiltered = true;
       },
       "The label list could not be read: Filter expression incorrectly formed: PRODUCTNAME = 'x' or 1=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPLLab lab;
    Bind(lab);
    c.arrange(lab);
    EXPECT_EQ(PrintError(lab), c.error);
    // No earlier case leaves a PDF behind, so a file found here comes from this very run.
    EXPECT_FALSE(QFile::exists(lab.PrintTarget.PdfFile)) << "not one label without its data";
    EXPECT_THROW(lab.Preview(), TPLPrintError);
    EXPECT_EQ(lab.TotalPages(), 0);
    // The cases replace or delete the settings file, so the good one is put back for the next
    // round.
    Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + DbPath + "\n");
  }
  // The design view is told once when the list cannot be reached.
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + Home.Path("db/none.fdb") + "\n");
  TPLLab fresh;
  fresh.ExtractData = true;
  // Unlike Print and Preview, this reports an unreachable list by its result and a message instead
  // of an exception.
  EXPECT_FALSE(fresh.ValidData());
  // The log covers the whole test, so exactly one text also proves that the failed runs above
  // threw their errors without showing a message.
  EXPECT_EQ(Messages.Texts(), QStringList{kNoLabelListConnection});
}

TEST_F(LabelListTest, AFieldTheListLacksAbortsTheRunLeavingNoFileAndTheListClosed) {
  // The first element still has a valid field, so the failure comes from the second one, with the
  // list already open.
  auto* other = static_cast<TPLText*>(Lab.AddElement(std::make_unique<TPLText>(Lab)));
  other->Database = true;
  other->FieldName = "NOSUCHFIELD";
  // A layout already on disk stays as it was.
  Home.WriteFile("labels.pdf", "old");
  const QString error = PrintError(Lab);
  EXPECT_TRUE(error.startsWith("The labels could not be printed: ")) << error.toStdString();
  // The earlier content must survive an aborted run, so an existing file may not be emptied or
  // replaced before the labels are done.
  EXPECT_EQ(Home.ReadFile("labels.pdf"), "old");
  EXPECT_FALSE(Lab.Data().Active());
  EXPECT_THROW(Lab.Preview(), TPLPrintError);
  EXPECT_EQ(Lab.TotalPages(), 0);
}

TEST_F(LabelListTest, ALabelFileBoundToTheListLoadsAndPrintsWhateverTableItNames) {
  // The saved layout carries this foreign table name; after loading, the label uses ProductLabels
  // all the same.
  Lab.DataTableName = "SOMEOTHERTABLE";
  Lab.PrintInfo().FLastLab = 2;
  const QString file = Home.Path("shelf.eti");
  Lab.SaveLab(file);
  TPLLab loaded;
  // Set before loading and still in force after it. It has to be the fixture's path, as Printed()
  // reads that one.
  loaded.PrintTarget.PdfFile = Lab.PrintTarget.PdfFile;
  loaded.LoadLab(file);
  ASSERT_EQ(loaded.Elements().size(), 1u);
  EXPECT_TRUE(loaded.FVaDa) << "the list opened when the layout loaded";
  EXPECT_EQ(loaded.DataTableName, "ProductLabels");
  loaded.Print();
  // This label never went through Bind: its element, the binding to the list and the limit of two
  // labels all come from the loaded file.
  EXPECT_EQ(Printed(), QStringList({"Apple juice 1L", "Brown bread"}));
  // A file that cannot be read leaves a label without elements, and no error.
  Home.WriteBytes("broken.eti", QByteArray("\x05\x00\x00", 3));
  // The label still holds the element of the good file, so an empty list afterwards shows that a
  // failed load also clears what was there.
  loaded.LoadLab(Home.Path("broken.eti"));
  EXPECT_TRUE(loaded.Elements().empty());
}

TEST_F(LabelListTest, AGivenConnectionAndTableAreCopiedAndTheCopiesServeTheLabel) {
  // Without a database in the settings the label reads the list only through the connection it is given.
  QFile::remove(Home.Path("files/setup.ini"));
  TFDConnection given("given-list");
  given.Database = DbPath;
  Lab.SetConnection(nullptr);
  EXPECT_EQ(Lab.Connection(), nullptr) << "nothing happens for none";
  Lab.SetConnection(&given);
  // Changed after it was handed over, to show that the label's connection does not follow the
  // caller's object.
  given.Database = Home.Path("db/elsewhere.fdb");
  ASSERT_NE(Lab.Connection(), nullptr);
  EXPECT_NE(Lab.Connection(), &given);
  EXPECT_EQ(Lab.Connection()->Database, DbPath) << "a copy of the parameters, not the object";
  EXPECT_TRUE(Lab.ValidData());
  EXPECT_EQ(Lab.Data().RecordCount(), 5);
  EXPECT_EQ(Lab.DataTableName, "ProductLabels");

  // Giving it another connection drops the link made with the old parameters.
  Lab.SetConnection(&given);
  EXPECT_FALSE(Lab.Connection()->Connected());
  EXPECT_FALSE(Lab.ValidData());
  EXPECT_EQ(Messages.Texts(), QStringList{kNoLabelListConnection});

  // The table is copied by content: the label keeps its rows when the source closes.
  TPLLab source;
  given.Database = DbPath;
  source.SetConnection(&given);
  source.ExtractData = true;
  ASSERT_TRUE(source.ValidData());
  // A missing field gives an empty string here rather than an error, which is why the last check
  // makes sure that the compared names are not empty.
  const auto name = [](const TPLTable& t, int i) { return t.Record(i).Field("productname").value_or(QVariant()).toString(); };
  const QString first = name(source.Data(), 0), last = name(source.Data(), 4);
  TPLLab copy;
  copy.SetData(&source.Data());
  // Passing null is ignored: the rows copied one line earlier must still be there below.
  copy.SetData(nullptr);
  // Loading a file that does not exist closes the source's list, which is what puts the copy to
  // the test.
  source.LoadLab(Home.Path("none.eti"));
  EXPECT_FALSE(source.Data().Active());
  ASSERT_TRUE(copy.Data().Active());
  ASSERT_EQ(copy.Data().RecordCount(), 5);
  EXPECT_EQ(name(copy.Data(), 0), first);
  EXPECT_EQ(name(copy.Data(), 4), last);
  EXPECT_FALSE(first.isEmpty());
}

TEST_F(LabelListTest, AGivenConnectionToAServerThatGoesAwayPrintsNothingAndPrintsAgainOnceItIsBack) {
  // Keep this pointer for the whole test: the server is stopped and started again through it.
  std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  QFile::remove(Home.Path("files/setup.ini"));
  TFDConnection given("given-server");
  given.Database = server->ServerPath(DbPath);
  given.UserName = "SYSDBA";
  given.Password = testsupport::LoopbackServerPassword();
  // The account comes with the given connection, not from the installation's file.
  QFile::remove(Home.Path("files/firebird.ini"));
  Lab.SetConnection(&given);
  Lab.PrintInfo().FLastLab = 1;
  Lab.Print();
  EXPECT_EQ(Printed().size(), 1);
  // Removed so that the check after the failed run can tell a new file from the one just printed.
  QFile::remove(Lab.PrintTarget.PdfFile);
  server->Kill();
  EXPECT_EQ(PrintError(Lab), kNoLabelListConnection);
  EXPECT_FALSE(QFile::exists(Lab.PrintTarget.PdfFile));
  server->Restart();
  // The label is the same object and is given no new connection, so it has to notice the dead link
  // and connect again by itself.
  Lab.Print();
  EXPECT_EQ(Printed().size(), 1);
}

// The same loss and return of the server as in the test before, but with the connection taken from
// the settings file instead of being handed to the label.
TEST_F(LabelListTest, ThroughAServerThatGoesAwayTheRunSaysSoAndPrintsAgainOnceItIsBack) {
  std::unique_ptr<testsupport::PrivateFirebird> server = MoveToPrivateServer();
  Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + server->ServerPath(DbPath) + "\n");
  Lab.PrintInfo().FLastLab = 1;
  Lab.Print();
  EXPECT_EQ(Printed(), QStringList{"Apple juice 1L"});
  QFile::remove(Lab.PrintTarget.PdfFile);
  server->Kill();
  EXPECT_EQ(PrintError(Lab), kNoLabelListConnection);
  EXPECT_FALSE(QFile::exists(Lab.PrintTarget.PdfFile));
  server->Restart();
  Lab.Print();
  EXPECT_EQ(Printed(), QStringList{"Apple juice 1L"});
}

}  // namespace
