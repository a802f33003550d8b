// A supplier's 2,000-line order file ("Import - PO") converted and imported by the request thread's line
// import (request type 40) into a store of 100,000 products, each line naming one of them, against the plain
// insert of the same lines, each in a unit of its own as the import commits them, in the same store: the
// counter "vs_plain_insert" (the import's time over the plain insert's) stays at or below 2, since each line
// finds its supplier, product and document through their indexes.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include "pos/core/WriteUnit.h"
#include "pos/purchasing/PurchaseOrderImports.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/InstallationSecrets.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kLines = benchsize::Rows(2000, 100);

// Both ends of the id range are inserted. Product s gets the key 100000 + s and the name 'Product
// s', and PlainInsertMs relies on that pairing when it works out a key without a look-up.
const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (100000 + :s, 'Product ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// Members are destroyed in reverse order, so the connection in db goes before dir removes the
// folder holding the database file.
struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;
  QString path;

  Store() {
    // Both variables must point into the temporary folder before MakeInstallationSecrets runs, so
    // that the bench works on an installation of its own.
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    MakeInstallationSecrets();
    path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, "bench_po_import");
    benchstore::FillInBlocks(*db, kProductsBlock, 1, kProducts);
    // The supplier is committed because the import reaches the store by its path in a session of
    // its own, and would not see an uncommitted row.
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(),
            "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG) values (gen_id(GEN_SUPPLIER_SUPPLIERID, 1), "
            "'Bench Foods', 'yes')");
    db->MainTransaction.Commit();
  }
};

// The store is built on the first call and kept until the program ends, so the rows of earlier
// rounds stay in it.
Store& TheStore() {
  static Store store;
  return store;
}

// The order file of round `round`: one document, each line a product of its own.
QString OrderFile(const QString& folder, int round) {
  QStringList lines{"INVOICE,CREDIT,A,B,QTY,ITEMCODE,PRODUCT,CATEGORY,VATINC,COST,ITEMVAT,RETAIL,UNIT,DATE,SUPPLIER,"
                    "ACCOUNT,TOTAL,VAT,ACCTYPE"};
  // Values follow the header's 19 columns in order and are joined without quoting, so none may
  // contain a comma. With 100,000 products, round 1 starts at Product 7920, then 7957. The step 37
  // shares no factor with the product count, so no product repeats within a file.
  for (int i = 0; i < kLines; ++i)
    lines << QStringList{QString("BENCH%1").arg(round), "no", "", "", "2", "",
                         QString("Product %1").arg((round * 7919 + i * 37) % kProducts + 1), "FOOD", "yes", "2.5",
                         "0.38", "10", "unit", "15-Mar-2026", "Bench Foods", "STOCK", "5750", "862.5", "EXPENSE"}
                 .join(',');
  const QString file = folder + QString("/order%1.csv").arg(round);
  QFile out(file);
  out.open(QIODevice::WriteOnly);
  out.write((lines.join("\r\n") + "\r\n").toUtf8());
  return file;
}

double ImportMs(benchmark::State& state, Store& store, int round) {
  const QString file = OrderFile(store.dir.path(), round);
  // The clock starts once the file is written: conversion, connecting and the thread's whole run
  // are measured, writing the CSV is not.
  QElapsedTimer timer;
  timer.start();
  const purchasing::RPOFileConversion c = purchasing::ConvertPurchaseOrderFile(file, QString("{BENCH-%1}").arg(round));
  TManageConnection session("10004", "3.4.84.0");
  session.fFileCleanup = false;
  session.fThreadType.RQType = tc_Ofline;
  session.fThreadType.SyncInfo.syncType = "grv full";
  session.fThreadType.SyncInfo.file_Name = c.Converted;
  session.fThreadType.SyncInfo.UserID = 1;
  session.fThreadType.Database.Path = store.path;
  session.fThreadType.Database.Insert_Proc = "P_IMPORT_PURCHASE_ORDER";
  QString reply;
  QPointer<TLoadThread> thread;
  session.makeServerConnection(thread, &session, [&](TLoadThread* t) { reply = t->fServerResponse; });
  QEventLoop loop;
  // The QPointer turns null if the thread object is already gone. Waiting then would never end,
  // since its destroyed signal has passed.
  if (thread) {
    QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  // The reply must match to the letter, so a single line not imported, or no reply at all, marks
  // the run as failed.
  const QString expected = QString("Number of records processed %1\r\n Number of lines not imported 0").arg(kLines);
  if (reply != expected) state.SkipWithError(reply.toStdString().c_str());
  return ms;
}

// The same lines written straight into a document of their own, a unit per line.
double PlainInsertMs(Store& store, int round) {
  // RunWriteUnit is handed only the work and no connection, so the program's connection is set to
  // this store first.
  dmDBConnection = store.db.get();
  return benchsize::Ms([&] {
    int document = 0;
    // The header has a unit of its own, and its key is kept in document for the line units that
    // follow.
    RunWriteUnit([&](const QSqlDatabase& db) {
      document = int(TdmDBConnection::GetNextGenValue("BOOKOUT", db));
      ExecSql(db,
              "insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, REFERENCE, BOOKOUT_TYPE, GUID, "
              "SUPPLIERID, SUPPLIER, COST_TOTAL, VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, STATUS, CREDIT) values "
              "(?, 1, current_date, current_time, ?, 'vosk grv', ?, -1, 'Bench Foods', 5750, 862.5, 'import', "
              "current_timestamp, current_timestamp, 'pending', 'no')",
              {document, QString("PLAIN%1").arg(round), QString("{PLAIN-%1}").arg(round)});
    });
    for (int i = 0; i < kLines; ++i)
      RunWriteUnit([&](const QSqlDatabase& db) {
        ExecSql(db,
                "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, PRODUCTNAME, QTY, UNITCOST, ITEMVAT, "
                "UNITRETAIL, VATINC, UNIT, CATEGORY, ITEMTYPE, UNIQUE_JOB) values (?, ?, ?, ?, 2, 2.5, 0.38, 10, "
                "'yes', 'unit', 'FOOD', 'STOCK', ?)",
                {int(TdmDBConnection::GetNextGenValue("BOOKOUTITEM", db)), document,
                 100000 + (round * 7919 + i * 37) % kProducts + 1,
                 QString("Product %1").arg((round * 7919 + i * 37) % kProducts + 1), QString("{PLAIN-%1}").arg(round)});
      });
  });
}

void BM_PurchaseOrderImport(benchmark::State& state) {
  Store& store = TheStore();
  // Static, so the number keeps rising if the function is called again, and GUIDs, references and
  // file names do not repeat.
  static int round = 0;
  double importMs = 0, plainMs = 0;
  for (auto _ : state) {
    ++round;
    plainMs += PlainInsertMs(store, round);
    importMs += ImportMs(state, store, round);
  }
  // The store outlives this function, but the program's connection is not left pointing at it.
  dmDBConnection = nullptr;
  const double n = double(state.iterations());
  state.counters["import_ms"] = importMs / n;
  state.counters["plain_insert_ms"] = plainMs / n;
  // The ratio is taken over the summed times, so a longer round weighs more: 300 ms against 200 ms
  // gives 1.5.
  state.counters["vs_plain_insert"] = importMs / plainMs;
  state.SetItemsProcessed(state.iterations() * kLines);
}
// The count is fixed because each round leaves two more documents with their lines in the store.
BENCHMARK(BM_PurchaseOrderImport)->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
