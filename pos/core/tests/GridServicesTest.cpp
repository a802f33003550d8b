// The grid services: the quick filter, the column total, column layout files, select all and sorting,
// and the CSV export of selected rows with its supplier and item-code columns, read back by the CSV reader.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Csv.h"
#include "platform/IniFile.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ViewQReportsU.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Each test gets a fresh store database, a main form and a grid of four columns over five
// in-memory records, which it may filter and sort as it likes.
class GridServicesTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Form = std::make_unique<TMainForm>();
    MainForm = Form.get();
    // The records cover edge cases. Two names begin alike in different case, product 12 would also
    // match a search for numbers beginning with 1, and it stands before product 4 so that record
    // order differs from number order. The notes hold quotes, a comma, a line break, a formula and
    // a null for the CSV tests.
    Data.SetData({"PRODUCTID", "PRODUCTNAME", "QTY", "ISTRUE", "NOTE"},
                 {
                     {1, "Coffee", 10.0, "ab", "plain"},
                     {2, "coffee beans", 5.0, "ab", "say \"hi\", twice"},
                     {3, "Tea", -3.0, "x", "line one\nline two"},
                     {12, "12 Pack", 1.5, "y", "=HYPERLINK(\"x\")"},
                     {4, "Cocoa", 2.0, "z", QVariant()},
                 });
    Grid.SetDataSet(&Data);
    Grid.Columns = {{"PRODUCTID", "ProductID"}, {"PRODUCTNAME", "Name"}, {"QTY", "Qty"}, {"NOTE", "Note"}};
    Grid.RefreshGrid();
  }
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    StoreDbTest::TearDown();
  }
  // Walks the data set in its present order and through its present filter, so the result shows
  // both. The walk leaves the data set at its end.
  QStringList Names() {
    QStringList names;
    for (Data.First(); !Data.Eof(); Data.Next()) names << Data.FieldText("PRODUCTNAME");
    return names;
  }

  std::unique_ptr<TMainForm> Form;
  TClientDataSet Data;
  TDBGrid Grid;
};

// A form's data set member goes before the grids among its child widgets, and a grid may go first too:
// neither reaches the other once gone, and every grid still showing the data set follows its changes.
TEST(GridLifetimeTest, DataSetAndGridsOutliveEachOtherInEitherOrder) {
  auto data = std::make_unique<TClientDataSet>();
  data->SetData({"NAME"}, {{"Coffee"}, {"Tea"}, {"Cocoa"}});
  auto first = std::make_unique<TDBGrid>();
  auto second = std::make_unique<TDBGrid>();
  for (TDBGrid* g : {first.get(), second.get()}) {
    g->Columns = {{"NAME", "Name"}};
    g->SetDataSet(data.get());
  }
  data->SetFilter("NAME = 'C*'");
  data->SetFiltered(true);
  EXPECT_EQ(first->model()->rowCount(), 2);
  EXPECT_EQ(second->model()->rowCount(), 2);

  // With one grid gone, the data set still has to tell the other about the change, and must not
  // call the destroyed one.
  first.reset();
  data->SetFiltered(false);
  EXPECT_EQ(second->model()->rowCount(), 3);

  // Now the data set goes first. The remaining grid has to drop its pointer, and a refresh after
  // that shows no rows instead of reading a destroyed object.
  data.reset();
  EXPECT_EQ(second->DataSet(), nullptr);
  second->RefreshGrid();
  EXPECT_EQ(second->model()->rowCount(), 0);
}

TEST_F(GridServicesTest, QuickFilter) {
  const struct {
    const char* name;
    QString field, find;
    bool direct;
    QStringList names;
  } cases[] = {
      {"begins with, any case", "PRODUCTNAME", "COF", false, {"Coffee", "coffee beans"}},
      {"direct match only", "PRODUCTNAME", "coffee", true, {"Coffee"}},
      {"digits get the asterisk even when direct", "PRODUCTNAME", "12", true, {"12 Pack"}},
      {"the part before an apostrophe", "PRODUCTNAME", "Tea's", true, {"Tea"}},
      {"a number column takes the number itself", "PRODUCTID", "1", false, {"Coffee"}},
      {"a field named like true gets no asterisk", "ISTRUE", "a", false, {}},
      {"empty text shows all", "PRODUCTNAME", "", false, {"Coffee", "coffee beans", "Tea", "12 Pack", "Cocoa"}},
  };
  // The cases share one data set, so each filter also has to replace the one before it. COF is
  // searched as a beginning and finds two names, while a direct coffee finds Coffee but not coffee
  // beans. ISTRUE gets no asterisk, so a is compared with ab as a whole and finds nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form->Filter_Grid(c.field, "=", c.find, &Data, c.direct);
    EXPECT_EQ(Names(), c.names);
    EXPECT_FALSE(Data.ControlsDisabled());
  }
  // An empty field name switches the filter off.
  Form->Filter_Grid("PRODUCTNAME", "=", "Tea", &Data, true);
  Form->Filter_Grid("", "=", "x", &Data, false);
  EXPECT_FALSE(Data.Filtered());
  EXPECT_EQ(Names().size(), 5);

  testsupport::ScopedDialogs dialogs;
  // Scripted before the call because the message comes up while Filter_Grid runs. The text abc
  // cannot be compared with the numbers of QTY, and the failure must leave the filter off.
  dialogs->ExpectMessage("Search not successfull");
  Form->Filter_Grid("QTY", "=", "abc", &Data, false);
  EXPECT_FALSE(Data.Filtered());
}

TEST_F(GridServicesTest, TotalCountsCreditsAsMinus) {
  TClientDataSet amounts;
  amounts.SetData({"AMOUNT", "KIND"}, {{10.0, "sale"}, {5.0, "credit"}, {-3.0, "credit"}, {4.0, "Credit"}});
  amounts.SetRecNo(3);
  // A credit lowers the total whatever its sign: 5 counts as -5, and -3 stays -3 instead of
  // becoming +3. The kind is compared with its case, so Credit with 4 is added. The result is 6,
  // and the walk must return to record 3.
  EXPECT_DOUBLE_EQ(Form->GetGridTotal(&amounts, "AMOUNT", "KIND"), 10 - 5 - 3 + 4);
  EXPECT_EQ(amounts.RecNo(), 3);
  TClientDataSet empty;
  empty.SetData({"AMOUNT", "KIND"}, {});
  EXPECT_EQ(Form->GetGridTotal(&empty, "AMOUNT", "KIND"), 0);
}

TEST_F(GridServicesTest, ColumnLayoutFile) {
  const QString file = Home.Path("files/PGrid.ini");
  Grid.Columns[2].Width = 120;
  Grid.Columns[2].Alignment = TAlignment::taRightJustify;
  Form->saveColums(file, &Grid);

  TDBGrid other;
  // The target starts with other names and one column more than the file has. The width 99 shows
  // that a column missing from the file is reset and not left as it was.
  other.Columns = {{"A", "a", 10, TAlignment::taLeftJustify}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e", 99}};
  Form->ReadColums(file, &other);
  EXPECT_EQ(other.Columns[2].FieldName, "QTY");
  EXPECT_EQ(other.Columns[2].Width, 120);
  EXPECT_EQ(other.Columns[2].Alignment, TAlignment::taRightJustify);
  EXPECT_EQ(other.Columns[0].Caption, "ProductID");
  // A column the file does not have: no field, no title, width 50, centred.
  EXPECT_EQ(other.Columns[4].FieldName, "");
  EXPECT_EQ(other.Columns[4].Caption, "");
  EXPECT_EQ(other.Columns[4].Width, 50);
  EXPECT_EQ(other.Columns[4].Alignment, TAlignment::taCenter);

  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectMessage("You need to reopen this window for the columns to reset");
  Form->Del_Columns(file);
  Form->Del_Columns(file);  // gone: nothing to say
  // Without a file the columns keep what they have: QTY from the earlier reading remains, and the
  // defaults for missing columns are not applied.
  Form->ReadColums(file, &other);
  EXPECT_EQ(other.Columns[2].FieldName, "QTY");
}

TEST_F(GridServicesTest, SelectAllAndSort) {
  EXPECT_FALSE(Form->SortCustomClientDataSet(&Data, "NOSUCH", true));
  ASSERT_TRUE(Form->SortCustomClientDataSet(&Data, "QTY", true));
  EXPECT_EQ(Data.IndexName(), "QTY__IdxA");
  EXPECT_EQ(Names(), QStringList({"Tea", "12 Pack", "Cocoa", "coffee beans", "Coffee"}));
  // A repeated call with true turns the order round, from index A to index D. With false, as in
  // the call after this one, the direction stays.
  ASSERT_TRUE(Form->SortCustomClientDataSet(&Data, "QTY", true));
  EXPECT_EQ(Data.IndexName(), "QTY__IdxD");
  EXPECT_EQ(Names().first(), "Coffee");
  ASSERT_TRUE(Form->SortCustomClientDataSet(&Data, "QTY", false));
  EXPECT_EQ(Data.IndexName(), "QTY__IdxD");

  Form->SelectAllRows(&Grid);
  EXPECT_EQ(Grid.SelectedRows.size(), 5);
  EXPECT_EQ(Grid.selectionModel()->selectedRows().size(), 5);
  EXPECT_EQ(Data.RecNo(), 5) << "the data set stays on its last record";
}

TEST_F(GridServicesTest, HeaderLinesAndNoSelection) {
  const struct {
    QString header;
    QStringList lines;
  } cases[] = {
      {"", {"Title"}},
      {"Only one", {"Title", "Only one"}},
      {"First;Second", {"Title", "First", "Second"}},
      {"A;B;C;D", {"Title", "A", "B", "C;D"}},
      {";Second", {"Title", "Second"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header.toStdString());
    Form->ClearCSVBOX();
    Grid.ClearSelection();
    // With nothing selected the export returns false, yet the title and header lines are already
    // in the box. The header is cut at its first two semicolons, so A;B;C;D ends with the line
    // C;D, and an empty part gives no line.
    EXPECT_FALSE(Form->ExportToCSV(&Grid, "Title", false, c.header));
    EXPECT_EQ(Form->ListBox2, c.lines);
  }
}

TEST_F(GridServicesTest, ExportReadsBackEqual) {
  Form->SelectAllRows(&Grid);
  Form->ClearCSVBOX();
  ASSERT_TRUE(Form->ExportToCSV(&Grid, "Edited products, May", false, "From 1 May;To 31 May"));
  const QString file = Home.Path("export/Edited products.CSV");
  testsupport::ScopedDialogs dialogs;
  dialogs->ExpectSaveFile(Home.Path("export/Edited products"));
  Form->SaveCSV_FILE("Edited products.CSV");

  const QList<platform::CsvRecord> read = platform::ReadCsvFile(file);
  QList<QStringList> fields;
  for (const auto& r : read) fields << r.Fields;
  // Records are compared after reading, so the note with a line break has to return as one field.
  // Numbers lose a needless fraction (10.0 becomes 10), a null becomes an empty field, and the
  // formula text keeps the apostrophe put before it.
  const QList<QStringList> expected{
      {"Edited products, May"},
      {"From 1 May"},
      {"To 31 May"},
      {"ProductID", "Name", "Qty", "Note"},
      {"1", "Coffee", "10", "plain"},
      {"2", "coffee beans", "5", "say \"hi\", twice"},
      {"3", "Tea", "-3", "line one\nline two"},
      {"12", "12 Pack", "1.5", "'=HYPERLINK(\"x\")"},
      {"4", "Cocoa", "2", ""},
  };
  EXPECT_EQ(fields, expected);
}

// The saved-report viewer writes its cells through the same CSV writer: a text a spreadsheet would run as
// a formula stays text there too.
TEST_F(GridServicesTest, TheReportExportWritesCellsAsTheGridExportDoes) {
  // The first character alone does not decide: +1 and -2.5 are numbers and stay as they are, while
  // =1+1 and @x get an apostrophe.
  const QStringList cells{"=1+1", "+1", "-2.5", "@x", "plain"};
  TClientDataSet row;
  QStringList fields;
  QVariantList values;
  for (int i = 0; i < cells.size(); ++i) {
    fields << QString("F%1").arg(i);
    values << cells[i];
  }
  row.SetData(fields, {values});
  TDBGrid grid;
  grid.SetDataSet(&row);
  for (const QString& f : fields) grid.Columns.append({f, f});
  grid.RefreshGrid();
  Form->SelectAllRows(&grid);
  Form->ClearCSVBOX();
  ASSERT_TRUE(Form->ExportToCSV(&grid, "T", false, ""));
  const QString gridLine = Form->ListBox2.last();

  platform::PreparedReport report;
  platform::PreparedPage page;
  page.width = 210;
  page.height = 297;
  for (int i = 0; i < cells.size(); ++i) {
    platform::PreparedItem item;
    // The items stand at one height, 30 apart with a width of 25, so they do not overlap and the
    // export reads them as one line of five cells.
    item.rect = QRectF(10 + 30 * i, 10, 25, 5);
    item.lines = item.sourceLines = QStringList{cells[i]};
    page.items.push_back(item);
  }
  report.pages.push_back(page);
  EXPECT_EQ(ExportReportCsv(report), gridLine + "\r\n");
  EXPECT_EQ(platform::SplitCsvLine(gridLine), QStringList({"'=1+1", "+1", "-2.5", "'@x", "plain"}));
}

TEST_F(GridServicesTest, SuppliersAndItemCodesOfEachProduct) {
  const QSqlDatabase db = Db->QueltoDBConnection.Db();
  // Numbers and alphabet order these suppliers differently, so the result shows which order is
  // used. Product 1 gets all three although the export has two supplier columns: Alpha, Inc and
  // Beta appear, and Zeta is dropped.
  for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{{1, "Zeta"}, {2, "Alpha, Inc"}, {3, "Beta"}})
    ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, ?)", {id, name});
  int link = 0;
  for (const auto& [product, supplier] : std::initializer_list<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}, {2, 3}})
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, ?)", {++link, product, supplier});
  ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 1, 'A', '600,1')");
  ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 1, 'B', '600-2')");

  Grid.Columns = {{"PRODUCTNAME", "Name"}, {"PRODUCTID", "productid"}};
  Grid.RefreshGrid();
  for (int bookmark : {0, 1, 2}) Grid.SelectBookmark(bookmark);
  Form->ClearCSVBOX();
  ASSERT_TRUE(Form->ExportToCSV(&Grid, "T", true, ""));
  QList<QStringList> rows;
  for (const QString& line : Form->ListBox2) rows << platform::SplitCsvLine(line);
  // Supplier cells are filled up to two, item codes are not. Coffee has six cells and the products
  // without codes have four, under a heading of eight, so a reader must not expect rows of equal
  // length.
  const QList<QStringList> expected{
      {"T"},
      {"Name", "productid", "Supplier1", "Supplier2", "Barcode", "Cost code", "Part no", "Item code"},
      {"Coffee", "1", "Alpha, Inc", "Beta", "600,1", "600-2"},
      {"coffee beans", "2", "Beta", ""},
      {"Tea", "3", "", ""},
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace
