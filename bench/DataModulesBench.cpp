// Making the nine data modules, and the named queries the till runs while selling, on a store with 100,000
// products and 1,000,000 sold lines against a small store holding only the rows those queries return. A
// query that reads only the rows it needs costs about the same in both; one that walks a whole table grows
// with the store.
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"
#include "bench/BenchMain.h"
#include "bench/BenchServer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <cstdio>

#include "pos/core/DataModuleBase.h"
#include "shared/DBConnectionModU.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kSales = benchsize::Rows(200000, 1000);  // five lines each: 1,000,000 sold lines
const int kCurrentSales = 2000;
const int kCurrentSale = kSales + 1;  // keys of the current period follow the permanent ones

// The store's generated history, in blocks of one statement each, so that it is made in seconds.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare i integer;
begin
  i = first_id;
  while (i <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, UNIT, QUANTITY, COSTPRICE, RETAILPRICE, ONHOLD)
    values (:i, 'Product ' || :i, 'Product ' || :i, 'Category ' || mod(:i, 40), 'each', 100, 5, 10, 'no');
    insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (:i, :i, 'Bar C', '600' || lpad(:i, 10, '0'));
    i = i + 1;
  end
end)SQL";

const char* kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare product integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(s * 150 second to timestamp '2023-01-01 08:00:00');
    insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, TABLENUMBER)
    values (:s, cast(:stamp as date), cast(:stamp as time), :stamp, iif(mod(:s, 20) = 0, 'credit', 'closed'), 1, 50, 6.5, 'T1');
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      product = mod(line * 7919, 100000) + 1;
      insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE)
      values (:line, :product, 'Product ' || :product, 'Category ' || mod(:product, 40), 10, 5);
      insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:line, :s, :line, 1, 10);
      l = l + 1;
    end
    insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s, :s, 'Cash', 50);
    s = s + 1;
  end
end)SQL";

// The current period: stored and open sales of the till's user, with their lines and payments.
const char* kCurrentBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare line integer;
declare stamp timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd((s - first_id) * 10 second to timestamp '2024-06-03 08:00:00');
    insert into OPENTABLETEMP (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, TABLENUMBER)
    values (:s, cast(:stamp as date), cast(:stamp as time), :stamp,
            decode(mod(:s, 10), 0, 'open', 1, 'quote', 2, 'laybuy', 'closed'), 1, 20, 2.6, 'T2');
    line = s * 2;
    insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, RETAILPRICE, COSTPRICE) values (:line, 17, 'Product 17', 10, 5);
    insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (:line, :s, :line, 2, 20);
    insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (:s, :s, 'Cash', 20);
    s = s + 1;
  end
end)SQL";

const char* kButtonsBlock = R"SQL(execute block as
declare b integer = 1;
begin
  while (b <= 30) do begin
    insert into BUTTONS (BID, NAME, PAGE, CAPTION, PRODUCTID, VISIBLE, LISTPRICE)
    values (:b, 'Button' || :b, 1, 'Product ' || (:b * 997), :b * 997, 'yes', false);
    b = b + 1;
  end
end)SQL";

// The day the period queries ask for (2023-04-02) holds sales 52224 to 52799 of the history; product
// 54321 is the one scanned; the button page shows products 997, 1994, ... 29910.
const int kDayFirstSale = 52224;
const int kDayLastSale = 52799;
const int kScannedProduct = 54321;

struct Store {
  QTemporaryDir dir;
  QString path;
  std::unique_ptr<TdmDBConnection> db;

  // big: 100,000 products and 1,000,000 sold lines. Otherwise a small store holding only the rows the
  // sale-path queries return (the scanned product, the buttons' products, the asked day's sales, the
  // current period): the same query there is the floor a query that reads only its own rows stays near.
  explicit Store(bool big) {
    path = dir.path() + (big ? "/big.fdb" : "/small.fdb");
    testsupport::CopyTemplateStoreDatabase(path);
    // A scratch copy: no forced writes, so that filling it is not bound by the disk's flushes.
    benchserver::RunTool("gfix", {"-user", "SYSDBA", "-write", "async", path});
    db = benchstore::OpenStore(path, big ? "bench_big" : "bench_small");
    Fill(big);
  }

  void Block(const char* sql, int first, int last, int chunk) {
    for (int from = first; from <= last; from += chunk)
      ExecSql(db->QueltoDBConnection.Db(), sql, {from, std::min(last, from + chunk - 1)});
  }

  void Fill(bool big) {
    QElapsedTimer timer;
    timer.start();
    // A bulk load: the kept totals counted once after the rows, the indexes no trigger reads rebuilt once,
    // and every index of the filled tables given the statistics of its rows (the template's were taken on
    // empty tables and would send the optimizer through whole tables).
    benchstore::BulkFill(db->QueltoDBConnection,
                         {"PRODUCT", "BARCODE", "OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "PAYMENT", "OPENTABLETEMP",
                          "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "PAYMENTTEMP", "BUTTONS"},
                         [&] {
                           db->MainTransaction.StartTransaction();
                           if (big) {
                             Block(kProductsBlock, 1, kProducts, 20000);
                             Block(kSalesBlock, 1, kSales, 20000);
                           } else {
                             Block(kProductsBlock, kScannedProduct, kScannedProduct, 1);
                             for (int b = 1; b <= 30; ++b) Block(kProductsBlock, b * 997, b * 997, 1);
                             Block(kSalesBlock, kDayFirstSale, kDayLastSale, 1000);
                           }
                           Block(kCurrentBlock, kCurrentSale, kCurrentSale + kCurrentSales - 1, kCurrentSales);
                           ExecSql(db->QueltoDBConnection.Db(), kButtonsBlock);
                           db->MainTransaction.Commit();
                         },
                         benchstore::TFillIndexes::Rebuilt);
    std::fprintf(stderr, "%s store made in %.3f s\n", big ? "big" : "small", timer.elapsed() / 1000.0);
  }
};

Store& TheStore(bool big) {
  static Store small(false);
  if (!big) return small;
  static Store full(true);
  return full;
}

// The till's user, a stored sale of the current period, a product, the button page, a busy day.
const QDateTime kDayStart(QDate(2023, 4, 2), QTime(0, 0));
const QDateTime kDayEnd(QDate(2023, 4, 2), QTime(23, 59, 59));
QVariant ParamValue(const QString& name) {
  static const QMap<QString, QVariant> values = {
      {"BCODE", "6000000054321"}, {"PNUMBER", 1},       {"THEUSERID", 1},       {"COMMENT1", "open"},
      {"COMMENT2", "quote"},      {"COMMENT3", "laybuy"}, {"COMMENT4", "pfinv"}, {"TABLEID", kCurrentSale + 500},
      {"OTID", kCurrentSale + 500},       {"PID", 54321},       {"STARTDATE", kDayStart}, {"ENDDATE", kDayEnd},
      {"STDATE", kDayStart.date()}, {"EDATE", kDayEnd.date()}, {"COMMENT", "closed"}, {"PAYMENT", "Cash"},
  };
  return values.value(name.toUpper());
}

// What the till runs while selling: scanning, the button page, stored sales, reopening one sale (header,
// lines, payments, extras), a made product's recipe, and the drawer's totals at the end of the day.
struct RSalePathQuery {
  const char* Module;
  const char* Name;
};
const RSalePathQuery kSalePath[] = {
    {"TDMod4", "LocateBcodeQ"},           {"TDMod4", "Button_PQuery"},      {"TDataModule1", "ReopenTable_TempQ"},
    {"TDataModule1", "Temp_OpenQ"},       {"TDataModule3", "PayMentQuery"}, {"TDataModule1", "MiscQuery"},
    {"TDataModule1", "VoidQuery"},        {"TDataModule3", "Link_Query"},   {"TDMod4", "PaymentQuery"},
    {"TDataModule1", "OpenTableQuery"},   {"TDataModule2", "TotalSales_Query"}, {"TDMod5", "OpenTableTempQ"},
    {"TDMod5", "OTRefQuery"},             {"TDMod4", "SLinkOTIDQ"},         {"TDMod4", "SLinkOTIDTempQ"},
};

struct Modules {
  TApplicationDataModules holder;
  explicit Modules(Store& store) {
    dmDBConnection = store.db.get();
    CreateApplicationDataModules(holder);
  }
  ~Modules() { dmDBConnection = nullptr; }
  TQueltoDataModule* Module(const char* className) {
    for (const auto& m : holder.Modules)
      if (m->ClassName() == className) return m.get();
    return nullptr;
  }
};

void BM_CreateDataModules(benchmark::State& state) {
  Store& store = TheStore(state.range(0) == 1);
  dmDBConnection = store.db.get();
  for (auto _ : state) {
    TApplicationDataModules holder;
    benchmark::DoNotOptimize(CreateApplicationDataModules(holder));
  }
  dmDBConnection = nullptr;
  state.SetLabel(state.range(0) == 1 ? "big store" : "small store");
}
BENCHMARK(BM_CreateDataModules)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One named query bound to a store, with its parameters.
struct RBoundQuery {
  std::unique_ptr<Modules> modules;
  TFDQuery* q = nullptr;
  QVariantList params;
  Store* store = nullptr;
  QString error;

  RBoundQuery(const RSalePathQuery& which, Store& s) : store(&s) {
    modules = std::make_unique<Modules>(s);
    TQueltoDataModule* module = modules->Module(which.Module);
    try {
      q = module ? module->Query(which.Name) : nullptr;
    } catch (const std::exception&) {
    }
    if (!q || q->SQL.isEmpty()) {
      error = "the query is not written yet";
      return;
    }
    for (const QString& place : SqlParamPlaces(q->SQL)) {
      if (!ParamValue(place).isValid()) {
        error = "no value for :" + place;
        return;
      }
      params << ParamValue(place);
    }
    for (const QString& name : q->ParamNames()) q->SetParam(name, ParamValue(name));
  }

  // One run, through the module's data set as screens read it or through the driver alone (the
  // statement's own cost); the rows it gave. The data set ends quietly on a fetch error; the driver
  // reports it.
  int64_t Run(bool driver) {
    int64_t n = 0;
    if (driver) {
      QSqlQuery direct = ExecSql(store->db->QueltoDBConnection.Db(), q->SQL, params);
      while (direct.next()) ++n;
      if (direct.lastError().isValid()) error = direct.lastError().text();
      return n;
    }
    q->Close();
    q->Open();
    for (; !q->Eof(); q->Next()) ++n;
    return n;
  }
};

// Arguments: the query, the way (0 through the module's data set, 1 through the driver alone). Each
// iteration runs the query on the big store and on the small one, in turn; "vs_small_store" is the big
// store's time over the small one's, "big_ms" the big store's time per run.
void BM_SalePathQuery(benchmark::State& state) {
  const RSalePathQuery& which = kSalePath[state.range(0)];
  const bool driver = state.range(1) == 1;
  state.SetLabel(QString("%1.%2, %3").arg(which.Module, which.Name, driver ? "driver" : "data set").toStdString());
  Store& small = TheStore(false);
  Store& big = TheStore(true);
  RBoundQuery onSmall(which, small);
  RBoundQuery onBig(which, big);
  dmDBConnection = nullptr;
  if (!onBig.error.isEmpty()) return state.SkipWithError(qPrintable(onBig.error));
  small.db->MainTransaction.StartTransaction();
  big.db->MainTransaction.StartTransaction();
  const auto end = [&] {
    onSmall.q->Close();
    onBig.q->Close();
    small.db->MainTransaction.Commit();
    big.db->MainTransaction.Commit();
  };
  int64_t rows = onBig.Run(true);
  const int64_t smallRows = onSmall.Run(true);
  if (!onBig.error.isEmpty() || !onSmall.error.isEmpty()) {
    end();
    return state.SkipWithError(qPrintable(onBig.error + onSmall.error));
  }
  double bigNs = 0;
  double smallNs = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    rows = onBig.Run(driver);
    bigNs += double(timer.nsecsElapsed());
    state.PauseTiming();
    timer.restart();
    benchmark::DoNotOptimize(onSmall.Run(driver));
    smallNs += double(timer.nsecsElapsed());
    state.ResumeTiming();
  }
  end();
  state.counters["rows"] = double(rows);
  state.counters["small_rows"] = double(smallRows);
  state.counters["big_ms"] = bigNs / 1e6 / double(state.iterations());
  state.counters["small_ms"] = smallNs / 1e6 / double(state.iterations());
  state.counters["vs_small_store"] = bigNs / smallNs;
}
BENCHMARK(BM_SalePathQuery)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(kSalePath)) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

QUELTO_BENCHMARK_MAIN()
