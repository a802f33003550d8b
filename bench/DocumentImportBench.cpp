// Booking a staged 20-line cloud invoice as a sale on account (the follow-up of a "vosk invoice" package) in a
// store holding 50,000 older staged documents (each booked before, with two lines and its sale), against the
// same booking in the empty store, measured in the same run. The booking picks today's pending documents
// through their index and finds an earlier sale by GUID, so the counter "vs_empty" (the big store's time
// over the empty one's) stays near 1.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>

#include "platform/Csv.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/FDConnection.h"
#include "shared/InstallationSecrets.h"

// The request thread's booking step on the thread's own store connection, without a request around it.
class TLoadThreadDocumentProbe {
public:
  explicit TLoadThreadDocumentProbe(const QString& pDatabase) {
    RDataRequest request;
    request.RQType = tc_Ofline;
    request.Database.Path = pDatabase;
    fThread = std::make_unique<TLoadThread>(RServerConnection{}, QString(), QString(), request, "3.4.84.0", nullptr);
    fThread->OpenStoreConnection();
  }
  void Book() { fThread->Import_VoskInvoices(); }

private:
  std::unique_ptr<TLoadThread> fThread;
};

namespace {

const int kDocuments = benchsize::Rows(50000, 500);
constexpr int kLines = 20;

struct Folder {
  QTemporaryDir dir;
  Folder() {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    QDir().mkpath(dir.path() + "/files");
    MakeInstallationSecrets();
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// Older documents over two years, each processed into its sale.
const char* kDocumentsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare d timestamp;
begin
  s = first_id;
  while (s <= last_id) do begin
    d = dateadd(-(mod(:s, 730) + 1) day to current_timestamp);
    insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, BOOKOUT_TYPE, GUID, SUPPLIERID, COST_TOTAL,
                         VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, SUPPLIER, STATUS, CREDIT, CLIENT_GUID, REFERENCE)
    values (:s, 1, cast(:d as date), cast(:d as time), iif(mod(:s, 3) = 0, 'vosk transfer', 'vosk invoice'),
            'OLD-' || :s, -1, 100, 15, 'staging', :d, :d, 'Cloud Supplier', 'processed', 'no', 'CG1', 'OLD' || :s);
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT)
    values (2 * :s, :s, -1, 1, 40, 50, 'Old item', 'unit');
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT)
    values (2 * :s + 1, :s, -1, 1, 40, 50, 'Old item', 'unit');
    insert into OPENTABEL (OPENTABLEID, INVREF, CREGNAMEID, USERID, GUID, TABLENUMBER, COMMENT, TOTAL, TABLEVAT,
                           OPENTABLEDATE, INVDATESTAMP, LOCATION)
    values (:s, :s, 1, 1, 'OLD-' || :s, 'OLD' || :s, 'closed', 100, 15, cast(:d as date), :d, 'Vosk');
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  QString path;

  Store(const char* name, bool filled) {
    path = dir.path() + "/store.fdb";
    auto db = benchstore::OpenIndexedCopy(path, name);
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    db->MainTransaction.StartTransaction();
    ExecSql(sql, "insert into CLIENTDETAILS (CLIENTID, COMPANY, GUID, TEL, PRICECAT) values (1, 'Client', 'CG1', '021', 1)");
    db->MainTransaction.Commit();
    if (filled) benchstore::FillInBlocks(*db, kDocumentsBlock, 1, kDocuments);
    db->MainTransaction.StartTransaction();
    for (const char* g : {"GEN_BOOKOUT_BOOKOUTID", "GEN_BOOKOUTITEM_BOOKOUTITEM", "GEN_OPENTABLETEMP_OPENTABLEID"})
      ExecSql(sql, QString("alter sequence %1 restart with 1000000").arg(g));
    db->MainTransaction.Commit();
    db->QueltoDBConnection.Close();
  }
};

// Stages the invoice of one round, as the package import leaves it: pending, last updated now.
void Stage(const Store& store, int round) {
  TFDConnection c("stage");
  c.Database = store.path;
  c.Open();
  TFDTransaction t(c);
  t.StartTransaction();
  const int id = 2000000 + round;
  ExecSql(c.Db(),
          "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, BOOKOUT_TYPE, GUID, SUPPLIERID, COST_TOTAL, "
          "VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, SUPPLIER, STATUS, CREDIT, CLIENT_GUID, REFERENCE) values (?, 1, "
          "current_date, current_time, 'vosk invoice', ?, -1, 1150, 150, 'staging', current_timestamp, current_timestamp, "
          "'Cloud Supplier', 'pending', 'no', 'CG1', ?)",
          {id, QString("NEW-%1").arg(round), QString("INV%1").arg(round)});
  for (int i = 1; i <= kLines; ++i)
    ExecSql(c.Db(),
            "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, ITEMVAT, VATINC, "
            "PRODUCTNAME, UNIT, CATEGORY) values (?, ?, -1, 2, 20, 28.75, 3.75, 'yes', ?, 'unit', 'MAIN')",
            {id * 100 + i, id, QString("Item %1").arg(i)});
  t.Commit();
  c.Close();
}

bool Booked(const Store& store, int round) {
  TFDConnection c("check");
  c.Database = store.path;
  c.Open();
  QSqlQuery q = ExecSql(c.Db(), "select count(*) from SOLDLINKS S join OPENTABEL O on O.OPENTABLEID = S.OPENTABLEID "
                                "where O.GUID = ?", {QString("NEW-%1").arg(round)});
  const bool ok = q.next() && q.value(0).toInt() == kLines;
  q.finish();
  c.Close();
  return ok;
}

void BM_DocumentImport(benchmark::State& state) {
  TheFolder();
  static Store empty("documents_empty", false);
  static Store big("documents_big", true);
  static int round = 0;
  TLoadThreadDocumentProbe bigThread(big.path), emptyThread(empty.path);
  double bigMs = 0, emptyMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    Stage(big, round);
    Stage(empty, round);
    state.ResumeTiming();
    bigMs += benchsize::Ms([&] { bigThread.Book(); });
    state.PauseTiming();
    emptyMs += benchsize::Ms([&] { emptyThread.Book(); });
    if (!Booked(big, round) || !Booked(empty, round)) state.SkipWithError("the invoice was not booked");
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = emptyMs / double(state.iterations());
  state.counters["vs_empty"] = bigMs / emptyMs;
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_DocumentImport)->Iterations(20)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
