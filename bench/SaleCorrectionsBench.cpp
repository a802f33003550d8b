// The invoice browser's "Re calculate invoice VAT" over 1,000 listed sales (half in each set of sale tables,
// three lines each), through the loopback server as at a back-office PC, in a store of 20,000 more sales in
// each set. Each reports "vs_read": its time against one pass that reads the listed sales' lines, measured
// beside it, at most 2: with a tenth of the sales' VAT wrong (as after a day's corrections), and with every
// sale at a new rate (each run rewrites all 1,000 headers).
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BenchServer.h"
#include "bench/BenchStore.h"
#include "pos/accounting/VatCalcs.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kOtherSales = benchsize::Rows(20000, 200);  // in each set
const int kListedPerSet = benchsize::Rows(500, 50);

// Sales first_id..last_id of one set: three lines each, two of them VAT-inclusive, a VAT of 0 stored.
const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
declare total numeric(15,4);
begin
  i = first_id;
  while (i <= last_id) do begin
    total = 30 + mod(i, 90);
    insert into %HEADER (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
      values (:i, date '2026-03-11', timestamp '2026-03-11 10:00', 'closed', 1, :total, 0, mod(:i, 3));
    insert into %SOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, VATINC)
      values (3 * :i, 1, 'Croissant', :total / 3, 'yes');
    insert into %SOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, VATINC)
      values (3 * :i + 1, 2, 'Americano', :total / 3, 'yes');
    insert into %SOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, VATINC)
      values (3 * :i + 2, 3, 'Bread', :total / 3, 'no');
    insert into %LINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (3 * :i, :i, 3 * :i, 1, :total / 3);
    insert into %LINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL)
      values (3 * :i + 1, :i, 3 * :i + 1, 1, :total / 3);
    insert into %LINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL)
      values (3 * :i + 2, :i, 3 * :i + 2, 1, :total / 3);
    i = i + 1;
  end
end)SQL";

QString SalesBlock(bool permanent) {
  return QString::fromLatin1(kSalesBlock)
      .replace("%HEADER", permanent ? "OPENTABEL" : "OPENTABLETEMP")
      .replace("%SOLD", permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP")
      .replace("%LINKS", permanent ? "SOLDLINKS" : "SOLDLINKSTEMP");
}

struct Store {
  QTemporaryDir dir;
  benchserver::TLoopbackServer server{dir.path() + "/fb"};
  std::unique_ptr<TdmDBConnection> db;
  QList<int> listed;
  int runs = 0, rates = 0;

  Store() {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    server.StartAndFill([this] { Fill(); });
  }
  ~Store() {
    dmDBConnection = nullptr;
    db.reset();
  }
  void Fill() {
    MakeInstallationSecrets();
    const QString path = dir.path() + "/store.fdb";
    testsupport::CopyTemplateStoreDatabase(path);
    db = benchstore::OpenStore(server.Database(path), "bench_sale_corrections");
    dmDBConnection = db.get();
    // The listed sales sit among the others, in each set.
    for (bool permanent : {false, true}) {
      const int base = permanent ? 1 : 1000000;
      for (int from = base; from < base + kOtherSales + kListedPerSet; from += 5000) {
        db->MainTransaction.StartTransaction();
        ExecSql(Sql(), SalesBlock(permanent), {from, std::min(base + kOtherSales + kListedPerSet - 1, from + 4999)});
        db->MainTransaction.Commit();
      }
      for (int i = 0; i < kListedPerSet; ++i) listed << base + kOtherSales / 2 + i;
    }
    // The optimizer's figures as a store in use has them.
    db->MainTransaction.StartTransaction();
    QStringList indexes;
    for (QSqlQuery q = ExecSql(Sql(), "select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in "
                                      "('OPENTABEL', 'OPENTABLETEMP', 'SOLDLINKS', 'SOLDLINKSTEMP', 'PRODUCTSSOLD', "
                                      "'PRODUCTSSOLDTEMP')");
         q.next();)
      indexes << q.value(0).toString();
    for (const QString& index : indexes) ExecSql(Sql(), "set statistics index " + index);
    db->MainTransaction.Commit();
    // Every listed sale's VAT right at 15 %.
    Recalculate("15", int(listed.size()));
  }
  QSqlDatabase Sql() { return db->QueltoDBConnection.Db(); }

  // The recalculation as the browser runs it; every sale is to change, or a tenth of them.
  void Recalculate(const QString& percent, int expected) {
    int changed = 0;
    RunWriteUnit([&](const QSqlDatabase& d) { changed = accounting::DoVATCalcs(d, listed, percent); });
    if (changed != expected) {
      std::fprintf(stderr, "%d sales changed instead of %d\n", changed, expected);
      std::exit(1);
    }
  }
  // A wrong VAT on every tenth listed sale, another one on each call.
  void SpoilATenth() {
    db->MainTransaction.StartTransaction();
    for (int i = runs++ % 10; i < listed.size(); i += 10) {
      const char* header = listed[i] < 1000000 ? "OPENTABEL" : "OPENTABLETEMP";
      ExecSql(Sql(), QString("update %1 set TABLEVAT = 1 where OPENTABLEID = ?").arg(header), {listed[i]});
    }
    db->MainTransaction.Commit();
  }
  // One pass that reads every line of the listed sales, a hundred sales a statement.
  void ReadLines() {
    db->MainTransaction.StartTransaction();
    int rows = 0;
    for (int from = 0; from < listed.size(); from += 100) {
      QVariantList ids;
      QStringList marks;
      for (int i = from; i < std::min(int(listed.size()), from + 100); ++i) {
        ids << listed[i];
        marks << "?";
      }
      const QString arm = "select L.OPENTABLEID, L.TOTAL, P.VATINC from %1 L join %2 P on P.PRODUCTSSOLDID = "
                          "L.PRODUCTSSOLDID where L.OPENTABLEID in (" + marks.join(", ") + ")";
      QSqlQuery q = ExecSql(Sql(), arm.arg("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") + " union all " +
                                       arm.arg("SOLDLINKS", "PRODUCTSSOLD"),
                            ids + ids);
      while (q.next()) ++rows;
    }
    db->MainTransaction.Commit();
    if (rows != 3 * listed.size()) std::exit(1);
  }
};

std::unique_ptr<Store> gStore;

Store& TheStore() {
  if (!gStore) gStore = std::make_unique<Store>();
  return *gStore;
}

// Each run is timed whole; the spoiling before it and the read pass after it are not.
template <class Setup, class Measured, class Floor>
void Timed(benchmark::State& state, Setup&& setup, Measured&& measured, Floor&& floor) {
  double measuredMs = 0, floorMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    setup();
    state.ResumeTiming();
    measuredMs += benchsize::Ms(measured);
    state.PauseTiming();
    floorMs += benchsize::Ms(floor);
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["vs_read"] = measuredMs / floorMs;
}

void BM_RecalculateTheVatOf1000ListedSales_ATenthWrong(benchmark::State& state) {
  Store& s = TheStore();
  Timed(state, [&] { s.SpoilATenth(); }, [&] { s.Recalculate("15", int(s.listed.size()) / 10); }, [&] { s.ReadLines(); });
}

void BM_RecalculateTheVatOf1000ListedSales_AtANewRate(benchmark::State& state) {
  Store& s = TheStore();
  Timed(state, [] {}, [&] { s.Recalculate((s.rates++ % 2) ? "15" : "14", int(s.listed.size())); }, [&] { s.ReadLines(); });
}

const auto kRuns = [](benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond);
  if (benchsize::Quick()) b->Iterations(1);
  else b->MinTime(1);
};
BENCHMARK(BM_RecalculateTheVatOf1000ListedSales_ATenthWrong)->Apply(kRuns);
BENCHMARK(BM_RecalculateTheVatOf1000ListedSales_AtANewRate)->Apply(kRuns);

}  // namespace

QUELTO_SCREEN_BENCHMARK_MAIN(gStore.reset())
