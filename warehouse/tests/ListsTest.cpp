// The scan and create lists: row order and numbering, the duplicate questions, totals, backups and the
// start-up check of the caches.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "testsupport/ChildRun.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"
#include "warehouse/WarehouseLists.h"

namespace {

using warehouse::RCreateRow;
using warehouse::RScanRow;
using warehouse::TWarehouseLists;

// A list created later in a test knows only what an earlier one saved under Home, which is how
// restarts are played through. The clock belongs to the whole process, so TearDown resets it;
// otherwise a time fixed in one test would carry over into the next.
class ListsTest : public testsupport::ProgramFolderTest {
protected:
  void TearDown() override { platform::Clock::Reset(); }
  // pPrompt is set, so a second row of equal name and code raises the duplicate question. A test
  // has to script the answer or use names and codes that differ.
  RScanRow Scanned(const QString& name, const QString& code, const QString& qty = "1") {
    return {.pName = name, .pItemCode = code, .pType = "stocktake", .pStatus = "pending", .pQuantity = qty,
            .pPrompt = true};
  }
  RScanRow Sale(const QString& type, const QString& name, const QString& guid = "{SALE}") {
    return {.pName = name, .pType = type, .pStatus = "closed", .pQuantity = "1", .pGUID = guid};
  }
  QStringList Held(warehouse::TWarehouseMemTable& t) {
    QStringList names;
    for (int r = 0; r < t.RecordCount(); ++r) names << t.Row(r).value(t.FieldIndex("PRODUCT_NAME"));
    return names;
  }
  // Record 0 is the heading line, so reading starts at 1; the product name is the third field.
  QStringList Written(const QString& file) {
    QStringList names;
    const auto records = platform::ReadCsvFile(Home.Path(file));
    for (qsizetype i = 1; i < records.size(); ++i) names << records[i].Fields.value(2);
    return names;
  }
  testsupport::ScopedDialogs Dialogs;
};

// A new row goes in above the current one and becomes current. Without a refill A, B, C stack up
// as C, B, A. With Last() after each, B goes above A and then C goes above A again, giving B, C,
// A. The file is written from the bottom row up, so it reads A, B, C and A, C, B.
TEST_F(ListsTest, RowOrderOfTheTabletPathAndOfTheScanScreen) {
  struct {
    const char* name;
    bool refillAfterEach;
    QStringList held, written;
  } const cases[] = {
      {"tablet: no refill in between", false, {"C", "B", "A"}, {"A", "B", "C"}},
      {"scan screen: a refill after each", true, {"B", "C", "A"}, {"A", "C", "B"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWarehouseLists lists(Home.Folder());
    for (const char* n : {"A", "B", "C"}) {
      ASSERT_TRUE(lists.AddScanToExportTable(c.refillAfterEach ? Scanned(n, QString("code-") + n) : Sale("pos", n)));
      if (c.refillAfterEach) lists.mtStockTake.Last();  // the view's refill walks to the last row
    }
    EXPECT_EQ(Held(lists.mtStockTake), c.held);
    lists.SaveScanCaches();
    EXPECT_EQ(Written("Quelto_WHApp_Scan_Cache.CSV"), c.written);
  }
}

TEST_F(ListsTest, CountersComeFromTheCachesOrFromTheTime) {
  // Day 05 at 14:07:09.123 reads as 05140709123, and the leading zero drops out of the number. All
  // three counters get it, as no cache was restored.
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 123)));
  TWarehouseLists fresh(Home.Folder());
  fresh.SetCounters();
  EXPECT_EQ(fresh.fGlobal_Scan_Index, 5140709123LL) << "\"DDHHMMSSZZZ\"";
  EXPECT_EQ(fresh.fGlobalIndex, 5140709123LL);
  EXPECT_EQ(fresh.fGlobal_Product_Index, 5140709123LL);
  // The row stores 5140709123 - 4294967296 = 845741827, while the counter itself stays wider than
  // 32 bits and moves on by one.
  ASSERT_TRUE(fresh.AddScanToExportTable(Scanned("Nut", "1")));
  // The row takes the counter's low 32 bits as a signed number.
  EXPECT_EQ(fresh.mtStockTake.Value("MemIndex"), QString::number(qint32(quint32(5140709123ULL & 0xFFFFFFFFu))));
  EXPECT_EQ(fresh.fGlobal_Scan_Index, 5140709124LL);

  TWarehouseLists saved(Home.Folder());
  // The two rows take 40 and 41. After the restart SetCounters runs behind RestoreCaches and finds
  // them, so counting goes on at 42. Called the other way round, it would meet an empty list and
  // take the time.
  saved.fGlobal_Scan_Index = 40;
  ASSERT_TRUE(saved.AddScanToExportTable(Scanned("Nut", "1")));
  ASSERT_TRUE(saved.AddScanToExportTable(Scanned("Bolt", "2")));
  saved.SaveScanCaches();
  TWarehouseLists restarted(Home.Folder());
  EXPECT_TRUE(restarted.RestoreCaches().Scan);
  restarted.SetCounters();
  EXPECT_EQ(restarted.fGlobal_Scan_Index, 42);
  EXPECT_EQ(restarted.fGlobalIndex, 5140709123LL) << "the empty create list counts from the time";
}

// The names differ only in case and the codes are equal, so the second row is taken for the first.
// Yes writes 5 over 2 rather than adding up to 7; No returns false and leaves 2.
TEST_F(ListsTest, TheDuplicateQuestionOfTheScanList) {
  for (const int answer : {platform::mrYes, platform::mrNo}) {
    SCOPED_TRACE(answer == platform::mrYes ? "Yes" : "No");
    TWarehouseLists lists(Home.Folder());
    ASSERT_TRUE(lists.AddScanToExportTable(Scanned("Nut 10mm", "600123", "2")));
    Dialogs->ExpectMessage("Item exist in your scanned list. Would you like to update quantity?", answer);
    EXPECT_EQ(lists.AddScanToExportTable(Scanned("nut 10MM", "600123", "5")), answer == platform::mrYes);
    ASSERT_EQ(lists.mtStockTake.RecordCount(), 1);
    EXPECT_EQ(lists.mtStockTake.Value("QUANTITY"), answer == platform::mrYes ? "5" : "2")
        << "the new quantity replaces the old one";
  }
}

// No question is scripted, so all six rows have to go in silently although the names repeat. The
// counter starts at 0 because SetCounters is not called.
TEST_F(ListsTest, RowsOfASaleAreNeverMergedAndKeepTheirBatch) {
  TWarehouseLists lists(Home.Folder());
  for (const char* type : {"pos", "pos", "payment", "payment"}) ASSERT_TRUE(lists.AddScanToExportTable(Sale(type, "Coke")));
  ASSERT_TRUE(lists.AddScanToExportTable(Sale("orders", "Burger", "{ORDER-1}")));
  ASSERT_TRUE(lists.AddScanToExportTable(Sale("orders", "Burger", "{ORDER-2}")));
  auto& t = lists.mtStockTake;
  ASSERT_EQ(t.RecordCount(), 6) << "two lines of one product are two lines of the sale";
  QStringList guids, indexes;
  // The first row added sits lowest, so walking up from the last row gives the order of adding.
  for (int r = t.RecordCount() - 1; r >= 0; --r) {
    guids << t.Row(r).value(t.FieldIndex("GUID"));
    indexes << t.Row(r).value(0);
  }
  EXPECT_EQ(guids, QStringList({"{SALE}", "{SALE}", "{SALE}", "{SALE}", "{ORDER-1}", "{ORDER-2}"}));
  EXPECT_EQ(indexes, QStringList({"0", "1", "2", "3", "4", "5"}));
}

// Equal name and codes count as the same item, and Yes overwrites it. Equal codes under another
// name only raise a warning, and Yes adds a second row. The return value tells whether the row was
// stored.
TEST_F(ListsTest, TheCreateListAsksOnTheSameItemAndWarnsOnEqualCodes) {
  const RCreateRow bolt{.Name = "Bolt", .CostPrice = 10, .Quantity = 5, .BarCode = "600", .StockCode = "B1",
                        .Prompt = true};
  RCreateRow other = bolt;
  other.Name = "Other bolt";
  struct {
    const char* name;
    RCreateRow row;
    const char* question;
    int answer;
    bool stored;
    int rows;
  } const cases[] = {
      {"same item, Yes: updated in place", bolt, "Item exist. Would you like to update details?", platform::mrYes, true, 1},
      {"same item, No", bolt, "Item exist. Would you like to update details?", platform::mrNo, false, 1},
      {"equal codes, Yes: a second row", other, "Item code already used. Would you like to continue?", platform::mrYes,
       true, 2},
      {"equal codes, No", other, "Item code already used. Would you like to continue?", platform::mrNo, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWarehouseLists lists(Home.Folder());
    ASSERT_TRUE(lists.AddValueToExportTable(bolt));
    Dialogs->ExpectMessage(c.question, c.answer);
    EXPECT_EQ(lists.AddValueToExportTable(c.row), c.stored);
    EXPECT_EQ(lists.FDMemTable1.RecordCount(), c.rows);
  }
  TWarehouseLists lists(Home.Folder());
  ASSERT_TRUE(lists.AddValueToExportTable(bolt));
  // Name and barcode still match; the differing stock code alone is enough to avoid both
  // questions.
  RCreateRow fresh = bolt;
  fresh.StockCode = "B2";
  EXPECT_TRUE(lists.AddValueToExportTable(fresh)) << "another code asks nothing";
}

TEST_F(ListsTest, TheTotalsLineAddsQuantitiesAndUnitCosts) {
  TWarehouseLists lists(Home.Folder());
  EXPECT_EQ(lists.CreateTotalsText(), "Item Count: 0 Cost Total: 0.00");
  // Quantities add up to 3 x 5 = 15 and costs to 3 x 10 = 30.00. The unit cost is not multiplied
  // by the quantity, which would give 150.00.
  for (const char* code : {"1", "2", "3"})
    ASSERT_TRUE(lists.AddValueToExportTable({.Name = "Item", .CostPrice = 10, .Quantity = 5, .BarCode = code}));
  EXPECT_EQ(lists.CreateTotalsText(), "Item Count: 15 Cost Total: 30.00");
  // SetValue writes to the current row, so First() has to pick one.
  lists.FDMemTable1.First();
  lists.FDMemTable1.SetValue("QUANTITY", "five");
  EXPECT_THROW(lists.CreateTotalsText(), std::exception) << "a quantity that is no number is reported";
}

TEST_F(ListsTest, BackupCreateListCopiesOnTheTwelfthCallAndEveryEleventhAfter) {
  TWarehouseLists lists(Home.Folder());
  QDir().mkpath(Home.Path("temp"));
  ASSERT_TRUE(lists.AddValueToExportTable({.Name = "Item", .Quantity = 1}));
  // The backup copies the saved cache files, so they have to be on disk before the calls start.
  lists.SaveCreateCaches();
  platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 5), QTime(9, 0, 0)));
  QList<int> copiedOn;
  for (int call = 1; call <= 34; ++call) {
    const qsizetype before = QDir(Home.Path("temp")).entryList(QDir::Files).size();
    lists.BackupCreateList();
    if (QDir(Home.Path("temp")).entryList(QDir::Files).size() > before) copiedOn << call;
    // One second per call gives each copy a name of its own; otherwise a later copy would land on
    // an earlier name and the file count would not grow. Call 12 runs eleven seconds after
    // 09:00:00, hence 0503090011.
    platform::Clock::Advance(1000);
  }
  EXPECT_EQ(copiedOn, QList<int>({12, 23, 34}));
  EXPECT_TRUE(QFile::exists(Home.Path("temp/0503090011_Quelto_WHApp_Cache.JSON")));
  EXPECT_TRUE(QFile::exists(Home.Path("temp/0503090011_Quelto_WHApp_Cache.CSV")));
}

TEST_F(ListsTest, ACacheOfAnotherLayoutOrUnreadableIsDeletedAndAGoodOneRestored) {
  {
    TWarehouseLists before(Home.Folder());
    ASSERT_TRUE(before.AddValueToExportTable({.Name = "Kept", .Quantity = 1}));
    before.SaveCreateCaches();
  }
  // A scan list of 22 columns, as an older build wrote it.
  warehouse::TWarehouseMemTable old;
  std::vector<warehouse::TMemColumn> columns{{"MemIndex", warehouse::TMemColumn::ftInteger, 0}};
  for (const QString& c : warehouse::ScanColumns().mid(0, 21)) columns.push_back({c, warehouse::TMemColumn::ftString, 20});
  old.DefineColumns(columns);
  old.Insert();
  old.SaveToFile(Home.Path("Quelto_WHApp_Scan_Cache.JSON"));
  Home.WriteFile("Quelto_WHApp_Product_Cache.JSON", "not a list");
  // A create list of the right width whose columns another build named otherwise.
  warehouse::TWarehouseMemTable renamed;
  renamed.LoadFromFile(Home.Path("Quelto_WHApp_Cache.JSON"));
  std::vector<warehouse::TMemColumn> other = renamed.Columns();
  // Only the names change. The number and order of the columns stay, so the restore can still
  // match them by position.
  for (auto& c : other) c.Name = "X_" + c.Name;
  renamed.ReplaceColumns(other);
  renamed.SaveToFile(Home.Path("Quelto_WHApp_Cache.JSON"));

  TWarehouseLists lists(Home.Folder());
  const auto restored = lists.RestoreCaches();
  EXPECT_TRUE(restored.Create);
  EXPECT_FALSE(restored.Scan);
  EXPECT_FALSE(restored.Product);
  EXPECT_EQ(Held(lists.FDMemTable1), QStringList{"Kept"});
  EXPECT_EQ(lists.FDMemTable1.Columns()[1].Name, "PRODUCT_NAME") << "the list keeps its own columns";
  EXPECT_TRUE(lists.mtStockTake.IsEmpty());
  EXPECT_FALSE(QFile::exists(Home.Path("Quelto_WHApp_Scan_Cache.JSON")));
  EXPECT_FALSE(QFile::exists(Home.Path("Quelto_WHApp_Product_Cache.JSON")));
  EXPECT_EQ(lists.mtTemp.RecordCount(), 0);
  EXPECT_FALSE(lists.mtTemp.Active());
}

// A write cut short (a full disk here) leaves the caches as they were, so the next start restores the list
// instead of deleting a truncated cache.
TEST_F(ListsTest, ACacheWriteCutShortLeavesTheLastWholeCache) {
  {
    TWarehouseLists lists(Home.Folder());
    ASSERT_TRUE(lists.AddScanToExportTable(Scanned("Nut", "1")));
    lists.SaveScanCaches();
  }
  const QByteArray before = Home.ReadBytes("Quelto_WHApp_Scan_Cache.JSON");
  // The file size limit holds for a whole process and would also hit later writes of this one, so
  // it is set in a child. Restoring and filling the list come before it, and only the save meets
  // it.
  const auto run = testsupport::RunInChild([&](QByteArray&) {
    TWarehouseLists lists(Home.Folder());
    lists.RestoreCaches();
    for (int i = 0; i < 200; ++i) lists.AddScanToExportTable(Scanned("Item " + QString::number(i), QString::number(i)));
    // A file may now grow to 4096 bytes, too few for 200 rows. SIGXFSZ would by default end the
    // process at that point; with the signal ignored, the write fails with an error that can be
    // reported.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    try {
      lists.SaveScanCaches();
    } catch (const std::exception&) {
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(run.ExitCode, 1) << "the failed write is reported";
  EXPECT_EQ(Home.ReadBytes("Quelto_WHApp_Scan_Cache.JSON"), before);
  TWarehouseLists restarted(Home.Folder());
  EXPECT_TRUE(restarted.RestoreCaches().Scan);
  EXPECT_EQ(Held(restarted.mtStockTake), QStringList{"Nut"});
}

}  // namespace
