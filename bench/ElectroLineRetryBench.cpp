// The lines of one stored sale as the ElectroLine retry reads them (both sale tables, each line's first
// item code) in a store of 1,000,000 sold lines of 200,000 sales and 2,000 item codes, against the same
// read in a store of 1,000 lines, measured in the same run. The counter "vs_small_floor" is the big
// store's time over the small one's: the read follows the sale's links, so it stays near 1.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <cstdio>

#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

namespace {

const char* kFill = R"SQL(execute block (first_line integer = ?, last_line integer = ?) as
declare i integer;
declare inv integer;
begin
  i = first_line;
  while (i <= last_line) do begin
    inv = i / 5 + 1;
    if (mod(i, 5) = 0) then
      insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL, GUID)
      values (:inv, timestamp '2025-01-01 10:00:00', 'closed', 50, 'G' || :inv);
    insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, RETAILPRICE, DISC)
    values (:i + 1, 1 + mod(:i, 1000), 'Product', 'Product', 'FOOD', 10, 0);
    insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:i + 1, :inv, :i + 1, 1, 10);
    i = i + 1;
  end
end)SQL";

const char* kCodes = R"SQL(execute block as
declare p integer = 1;
begin
  while (p <= 1000) do begin
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2 * :p, :p, 'Bar C', '600' || :p);
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2 * :p + 1, :p, 'Stock C', 'S' || :p);
    p = p + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, int lines) {
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(path, name);
    QElapsedTimer timer;
    timer.start();
    benchstore::BulkFill(db->QueltoDBConnection, {"OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS"},
                         [&] { benchstore::FillInBlocks(*db, kFill, 0, lines - 1); },
                         benchstore::TFillIndexes::Rebuilt);
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), kCodes);
    db->MainTransaction.Commit();
    std::fprintf(stderr, "store of %d sold lines made in %.3f s\n", lines, timer.elapsed() / 1000.0);
    db->MainTransaction.StartTransaction();
  }
  // Ten sales' lines; the lines found.
  int Reads() {
    int found = 0;
    for (int sale = 100; sale < 110; ++sale)
      for (const REL_RewardLine& l : TMainForm::EL_RewardLines(db->QueltoDBConnection.Db(), sale))
        found += l.ItemCode.startsWith('S') ? 1 : 0;
    return found;
  }
};

void BM_ElectroLineRetryLinesMillionSoldLines(benchmark::State& state) {
  static Store small("bench_el_retry_small", 1000);
  static Store big("bench_el_retry_big", benchsize::Rows(1000000, 2000));
  int bigFound = 0, smallFound = 0;
  benchsize::AgainstFloor(
      state, "vs_small_floor", [&] { bigFound = big.Reads(); }, [&] { smallFound = small.Reads(); });
  if (bigFound != 50 || smallFound != 50) state.SkipWithError("the sales' lines or their item codes were not found");
}
BENCHMARK(BM_ElectroLineRetryLinesMillionSoldLines)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
