// The list table and its file writer: row order, the list files the local server reads by position, and
// the JSON caches.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "testsupport/ChildRun.h"
#include "testsupport/TestEnv.h"
#include "warehouse/WarehouseLists.h"
#include "warehouse/WarehouseMemTable.h"

namespace {

using warehouse::TMemColumn;
using warehouse::TWarehouseMemTable;

TWarehouseMemTable Small() {
  TWarehouseMemTable t;
  t.DefineColumns({{"MemIndex", TMemColumn::ftInteger, 0}, {"PRODUCT_NAME", TMemColumn::ftString, 60},
                   {"Total", TMemColumn::ftString, 20}});
  return t;
}

void Add(TWarehouseMemTable& t, int index, const QString& name, const QString& total = "0") {
  t.Insert();
  t.SetValue("MemIndex", QString::number(index));
  t.SetValue("PRODUCT_NAME", name);
  t.SetValue("Total", total);
}

QByteArray Golden(const QString& name) {
  QFile f(testsupport::SourceFolder() + "/warehouse/tests/golden/" + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll();
}

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ListCsvValue, QuotesOnAQuoteASpaceOrAControlCharacterAndTurnsCommasIntoPoints) {
  struct {
    QString in, out;
  } const cases[] = {
      {"Nut, 10 mm", "\"Nut. 10 mm\""},
      {"Nut,10mm", "Nut.10mm"},
      {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
      {"12,5", "12.5"},
      {"05/03/2024-14-07-09", "05/03/2024-14-07-09"},
      {"", ""},
      {"Tab\there", "\"Tab\there\""},
      {"Line\nbreak", "\"Line\nbreak\""},
      {"{A1B2C3D4-0000-4000-8000-000000000001}", "{A1B2C3D4-0000-4000-8000-000000000001}"},
      {"Crème, brûlée", "\"Crème. brûlée\""},
      {"Café\"", "\"Café\"\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(warehouse::ListCsvValue(c.in), c.out) << c.in.toStdString();
}

TEST(ListCsvWriter, HeaderWithoutMemIndexThenRowsLastToFirst) {
  TWarehouseMemTable t = Small();
  t.Open();
  Add(t, 1, "Apple");
  Add(t, 2, "Nut, 10 mm", "12,5");
  Add(t, 3, "Bolt");
  // Each row went in front of the one before: held Bolt, Nut, Apple.
  ASSERT_EQ(t.Row(0).value(1), "Bolt");
  EXPECT_EQ(t.CsvText(), QByteArray("PRODUCT_NAME,Total\r\nApple,0\r\n\"Nut. 10 mm\",12.5\r\nBolt,0\r\n"));
  EXPECT_EQ(t.RecNo(), 0) << "the walk leaves the first row current";
}

TEST(ListCsvWriter, AnEmptyTableGivesTheHeaderAloneAndKeepsItsOpenState) {
  TWarehouseMemTable t = Small();
  testsupport::TempProgramFolder home;
  t.SaveToCSV(home.Path("empty.csv"));
  EXPECT_EQ(FileBytes(home.Path("empty.csv")), QByteArray("PRODUCT_NAME,Total\r\n"));
  EXPECT_FALSE(t.Active());
}

TEST(ListCsvWriter, AFileThatCannotBeWrittenKeepsWhatItHeld) {
  testsupport::TempProgramFolder home;
  const QString file = home.Path("list.csv");
  home.WriteFile("list.csv", "old content\r\n");
  TWarehouseMemTable t = Small();
  Add(t, 1, "Apple");
  // A disk that takes nothing more: the write fails in a child, and the old file stays whole.
  const auto run = testsupport::RunInChild([&](QByteArray&) {
    rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    try {
      t.SaveToCSV(file);
    } catch (const std::exception&) {
      return 1;
    }
    return 0;
  });
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(FileBytes(file), QByteArray("old content\r\n"));
  EXPECT_EQ(QDir(home.Folder()).entryList(QDir::Files), QStringList{"list.csv"}) << "no temporary file left";
}

// A closed sale of two lines as the tablet hands it over: the transaction file the local server reads.
TEST(ListCsvWriter, TheTransactionFileOfASaleMatchesTheServersPositions) {
  testsupport::TempProgramFolder home;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  warehouse::TWarehouseLists lists(home.Folder());
  const QString batch = "{A1B2C3D4-0000-4000-8000-000000000001}";
  auto line = [&](const QString& name, const QString& code, const QString& qty, const QString& stock,
                  const QString& price, const QString& reason, const QString& vqty, double total, double vat,
                  const QString& itemId, const QString& prod) {
    warehouse::RScanRow r{.pTNumber = "12", .pName = name, .pProd_GUID = prod, .pItemCode = code, .pType = "pos",
                          .pStatus = "closed", .pRetailPrice = price, .pQuantity = qty, .pInsTock = stock,
                          .pVReason = reason, .pVQuantity = vqty, .pVWriteOff = "0", .pLocation = "Main Store",
                          .pItemID = itemId, .pTotal = total, .pVAT = vat};
    r.pGUID = batch;
    ASSERT_TRUE(lists.AddScanToExportTable(r));
  };
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
  line("Nut, 10 mm", "6001234567890", "2", "40", "12,5", "", "0", 25, 3.26, "101",
       "{9F0E0000-0000-4000-8000-000000000101}");
  platform::Clock::SetFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 10)));
  line("Cola \"Light\"", "5449000000996", "1", "7", "18", "Wrong item", "1", 18, 2.35, "102",
       "{9F0E0000-0000-4000-8000-000000000102}");
  platform::Clock::Reset();
  QLocale::setDefault(QLocale::c());
  lists.SaveScanCaches();
  const QByteArray written = FileBytes(home.Path("Quelto_WHApp_Scan_Cache.CSV"));
  EXPECT_EQ(written, Golden("transaction.csv"));
  const QList<platform::CsvRecord> records = platform::ReadCsvRecords(QString::fromUtf8(written));
  ASSERT_EQ(records.size(), 3);
  for (const auto& r : records) EXPECT_EQ(r.Fields.size(), 22) << r.Raw.toStdString();
  // What the server takes from the first data line: the sale's GUID, state, purpose, totals, location.
  const QStringList first = records[1].Fields;
  EXPECT_EQ(first[0], batch);
  EXPECT_EQ(first[7], "closed");
  EXPECT_EQ(first[8], "pos");
  EXPECT_EQ(first[14], "25");
  EXPECT_EQ(first[16], "3.26");
  EXPECT_EQ(first[19], "Main Store");
  EXPECT_EQ(lists.mtStockTake.Row(0).value(0), "1");
  EXPECT_EQ(lists.mtStockTake.Row(1).value(0), "0") << "a sale started on an empty list numbers from 0";
}

TEST(ListCsvWriter, TheProductsFileOfTheCreateListMatchesTheServersPositions) {
  testsupport::TempProgramFolder home;
  warehouse::TWarehouseLists lists(home.Folder());
  ASSERT_TRUE(lists.AddValueToExportTable({.Name = " Hex Bolt M8 ", .Description = "Zinc-plated", .VatInc = "yes",
                                           .CostPrice = 10.5, .WholesalePrice = 14.25, .RetailPrice = 19.99,
                                           .Quantity = 5, .BarCode = "6009876543210", .StockCode = "HB-M8",
                                           .PartNumber = "P-88", .CostCode = "C1", .Group = "hardware",
                                           .Category = "Bolts & Nuts", .Supplier = "Acme Supply"}));
  lists.SaveCreateCaches();
  const QByteArray written = FileBytes(home.Path("Quelto_WHApp_Cache.CSV"));
  EXPECT_EQ(written, Golden("products.csv"));
  for (const auto& r : platform::ReadCsvRecords(QString::fromUtf8(written))) EXPECT_EQ(r.Fields.size(), 33);
}

TEST(ListCsvWriter, ADecimalCommaOfTheDeviceReachesTheFileAsAPoint) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString total = warehouse::FloatText(12.5);
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(total, "12,5");
  TWarehouseMemTable t = Small();
  Add(t, 1, "Apple", total);
  EXPECT_EQ(t.CsvText(), QByteArray("PRODUCT_NAME,Total\r\nApple,12.5\r\n"));
}

TEST(MemTable, InsertLocateDeleteAndTheCurrentRow) {
  TWarehouseMemTable t = Small();
  Add(t, 1, "A");
  Add(t, 2, "B");
  t.Last();  // a refill leaves the last row current
  Add(t, 3, "C");
  QStringList held;
  for (int r = 0; r < t.RecordCount(); ++r) held << t.Row(r).value(1);
  EXPECT_EQ(held, QStringList({"B", "C", "A"}));
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.LocateNoCase({"PRODUCT_NAME"}, {"z"}));
  EXPECT_EQ(t.RecNo(), 1) << "a failed search leaves the current row";
  ASSERT_TRUE(t.LocateNoCase({"PRODUCT_NAME"}, {"a"}));
  EXPECT_EQ(t.RecNo(), 2);
  t.Delete();
  EXPECT_EQ(t.RecNo(), 1) << "deleting the last row makes the new last row current";
  t.First();
  t.Delete();
  EXPECT_EQ(t.Value("PRODUCT_NAME"), "C") << "deleting a row makes the following row current";
}

TEST(MemTable, MaxMemIndexSkipsBlanksAndTextAndCountsOnlyAboveZero) {
  TWarehouseMemTable t = Small();
  EXPECT_EQ(warehouse::MaxMemIndex(t, "MemIndex"), 0);
  for (const char* v : {"", "x7", "-5", "0"}) {
    t.Insert();
    t.SetValue("MemIndex", v);
  }
  EXPECT_EQ(warehouse::MaxMemIndex(t, "MemIndex"), 0);
  for (const char* v : {"41", "9"}) {
    t.Insert();
    t.SetValue("MemIndex", v);
  }
  EXPECT_EQ(warehouse::MaxMemIndex(t, "MemIndex"), 41);
}

TEST(MemTable, TheJsonCacheKeepsColumnsAndRowsInOrder) {
  testsupport::TempProgramFolder home;
  TWarehouseMemTable t = Small();
  Add(t, 1, "Nut, 10 mm");
  Add(t, 2, "Cola \"Light\"\nline two \\ Crème brûlée €");
  t.SaveToFile(home.Path("t.JSON"));
  TWarehouseMemTable back;
  back.LoadFromFile(home.Path("t.JSON"));
  ASSERT_EQ(back.ColumnCount(), 3);
  EXPECT_EQ(back.Columns()[0].Type, TMemColumn::ftInteger);
  EXPECT_EQ(back.Columns()[1].Size, 60);
  ASSERT_EQ(back.RecordCount(), 2);
  EXPECT_EQ(back.Row(0), t.Row(0));
  EXPECT_EQ(back.Row(1), t.Row(1));
  home.WriteFile("bad.JSON", "{\"columns\": [");
  EXPECT_THROW(back.LoadFromFile(home.Path("bad.JSON")), std::exception);
  EXPECT_EQ(back.RecordCount(), 2) << "a file that cannot be read changes nothing";
}

}  // namespace
