// The offline import of a "tran" package of 1,000 cloud money movements (ledger entries, client payments and
// supplier payments on five bank accounts) into a store holding 200,000 postings with 50,000 client payments,
// 50,000 supplier payments, 5,000 clients and 1,000 suppliers, against the same lines into the empty store,
// measured in the same run. Each line finds its posting, payment, client, supplier, category and month balance
// by key, so the counter "vs_empty" (the big store's time over the empty one's) stays near 1.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "platform/Csv.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/InstallationSecrets.h"

namespace {

// A quarter of the postings are client payments and a quarter supplier payments, so 200,000 give
// 50,000 of each.
const int kPostings = benchsize::Rows(200000, 2000);
const int kLines = benchsize::Rows(1000, 50);

// Points the process's home and registry settings into a temporary directory. The secrets are made
// last, once both variables are set and the files folder exists.
struct Folder {
  QTemporaryDir dir;
  Folder() {
    qputenv("QUELTO_HOME", dir.path().toUtf8());
    qputenv("QUELTO_REGISTRY", (dir.path() + "/CR.ini").toUtf8());
    QDir().mkpath(dir.path() + "/files");
    MakeInstallationSecrets();
  }
};

// Created on the first call and kept until the process ends; Package writes its CSV files here as
// well.
Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// Postings spread over three years and five accounts, one in four a client payment and one in four a
// supplier payment, with the month rows of those accounts.
const char* kPostingsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
declare d date;
begin
  s = first_id;
  while (s <= last_id) do begin
    d = dateadd(mod(:s, 1095) day to date '2023-01-01');
    insert into TRANSACT (TRANSACTID, UNIQUEID, ACCID, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, T_DATE, TDATESTAMP,
                          USERID, DESCRIPTION, CASHUP, VIAPOS, CREGNAMEID, TENDERPAYMENT, ORIGIN)
    values (:s, 'OLD' || :s, mod(:s, 5) + 1, 10, 0, iif(mod(:s, 2) = 0, 'debit', 'credit'), 7, 44, :d, :d, 1, 'Old',
            'no', false, -1, false, 'vosk');
    if (mod(:s, 4) = 1) then
      insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, DATERECEIVED, DOWNDATE, UNIQUEID, ORIGIN)
      values (:s, mod(:s, 5000) + 1, :s, 10, :d, :d, 'OLD' || :s, 'vosk');
    if (mod(:s, 4) = 2) then
      insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, UNIQUEID, ORIGIN)
      values (:s, mod(:s, 1000) + 1, :s, :d, 'OLD' || :s, 'vosk');
    s = s + 1;
  end
end)SQL";

// Gives each client an active account, and adds a supplier for the first 1,000 ids only. At full
// size this covers the client ids 1 to 5000 and supplier ids 1 to 1000 that kPostingsBlock refers
// to.
const char* kPartiesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into CLIENTDETAILS (CLIENTID, COMPANY, GUID, TEL, PRICECAT) values (:s, 'Old Client ' || :s, 'G' || :s, '021', 1);
    insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, STATUS, ACCOUNTTYPE, CREDITLIMIT, ACCOUNTBALANCE)
    values (:s, :s, 'Active', 'ACCOUNT', 5000, 0);
    if (s <= 1000) then
      insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG) values (:s, 'Old Supplier ' || :s, 'no', '31', 'yes');
    s = s + 1;
  end
end)SQL";

// Keeps the path of a prepared database file and no connection; Import opens the file through its
// own session. The temporary directory is a member, so the file lasts as long as this object.
struct Store {
  QTemporaryDir dir;
  QString path;

  Store(const char* name, bool filled) {
    path = dir.path() + "/store.fdb";
    auto db = benchstore::OpenIndexedCopy(path, name);
    const QSqlDatabase sql = db->QueltoDBConnection.Db();
    db->MainTransaction.StartTransaction();
    // The five accounts and the clients and suppliers the lines name, in both stores.
    const char* banks[] = {"FNB", "NEDBANK", "ABSA", "CAPITEC"};
    // The banks take ids 2 to 5, FNB first. With account 1 they make up the range mod(s, 5) + 1
    // that the old postings use.
    for (int i = 0; i < 4; ++i)
      ExecSql(sql, "insert into BANKACC (BANKACCID, ACCNAME, BALANCE) values (?, ?, 0)", {i + 2, QString(banks[i])});
    ExecSql(sql, "alter sequence GEN_BANKACC_BANKACCID restart with 5");
    db->MainTransaction.Commit();
    db->MainTransaction.StartTransaction();
    // Ids 100001 to 100050 lie clear of the filler clients and suppliers, which end at 5000. The
    // names and the CG guids have to match what Package writes, for instance "Client 4" with
    // "CG4".
    for (int c = 1; c <= 50; ++c) {
      ExecSql(sql, "insert into CLIENTDETAILS (CLIENTID, COMPANY, GUID, TEL, PRICECAT) values (?, ?, ?, '021', 1)",
              {100000 + c, QString("Client %1").arg(c), QString("CG%1").arg(c)});
      ExecSql(sql, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, TYPEOFACC, STDATE, VATREG) values (?, ?, 'no', '31', 'yes')",
              {100000 + c, QString("Supplier %1").arg(c)});
    }
    db->MainTransaction.Commit();
    if (filled) {
      benchstore::FillInBlocks(*db, kPartiesBlock, 1, benchsize::Rows(5000, 100));
      benchstore::FillInBlocks(*db, kPostingsBlock, 1, kPostings);
      db->MainTransaction.StartTransaction();
      // Has to follow the postings, because it sums them into one row per account, year and month.
      // Debits add and credits subtract, so three debits and one credit of 10 close at 20.
      ExecSql(sql, "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
                   "select row_number() over (), iif(ACCID = 1, 'pett', 'bank'), extract(month from T_DATE), "
                   "extract(year from T_DATE), ACCID, sum(iif(PAYMENT = 'debit', AMOUNT, -AMOUNT)), 0 from TRANSACT "
                   "group by ACCID, extract(year from T_DATE), extract(month from T_DATE)");
      db->MainTransaction.Commit();
    }
    db->MainTransaction.StartTransaction();
    // The fill wrote its ids explicitly, which does not advance the sequences. Restarting them at
    // 1,000,000 puts new ids above the highest ones used, 200,000 postings and party 100050, so
    // imported rows cannot collide with old ones.
    ExecSql(sql, "alter sequence GEN_TRANSACTID restart with 1000000");
    ExecSql(sql, "alter sequence GEN_CLIENTPAYMENT_PAYMENTID restart with 1000000");
    ExecSql(sql, "alter sequence GEN_GOODSDEBIT_GOODSDEBIT restart with 1000000");
    ExecSql(sql, "alter sequence GEN_CLIENTDETAILS_CLIENTID restart with 1000000");
    ExecSql(sql, "alter sequence GEN_SUPPLIER_SUPPLIERID restart with 1000000");
    ExecSql(sql, "alter sequence GEN_BANKRECON_BANKRECON restart with 1000000");
    db->MainTransaction.Commit();
    // Closed before any import, which opens the same file by its path.
    db->QueltoDBConnection.Close();
  }
};

// The package of one round: new movements, each kind naming its accounts, clients and suppliers.
QString Package(int round) {
  const char* banks[] = {"FNB", "NEDBANK", "ABSA", "CAPITEC"};
  const char* methods[] = {"Bank Transfer", "Cash", "EFT", "Cheque"};
  // Sixteen columns; the list f below must keep the same number and order.
  QByteArray bytes = "kind,uid,date,account,guid,description,reference,x,amount,vat,direction,method,category,type,bank,linked\r\n";
  for (int i = 1; i <= kLines; ++i) {
    // Of five consecutive lines three are ledger entries, one a client payment and one a supplier
    // payment: 600, 200 and 200 in a package of 1,000.
    const int k = i % 5;
    const QString kind = k < 3 ? "gl" : k == 3 ? "cust" : "supl";
    const int party = i % 50 + 1;
    QStringList f = {kind, QString("R%1-%2").arg(round).arg(i), QString("%1.%2.2026").arg(i % 28 + 1).arg(i % 12 + 1),
                     kind == "cust" ? QString("Client %1").arg(party) : kind == "supl" ? QString("Supplier %1").arg(party) : "",
                     kind == "cust" ? QString("CG%1").arg(party) : "", "Movement", QString("REF%1").arg(i), "",
                     QString("%1.50").arg(i % 400 + 1), "0", i % 2 ? "debit" : "credit", methods[i % 4],
                     kind == "gl" ? "GENERAL EXPENSES" : kind == "cust" ? "DEBTORS" : "CREDITORS", "EXPENSE",
                     banks[i % 4], ""};
    bytes += platform::CsvLine(f).toUtf8() + "\r\n";
  }
  const QString file = TheFolder().dir.path() + QString("/tran%1.csv").arg(round);
  // out closes when the function returns, so the file is complete before the caller copies or
  // imports it.
  QFile out(file);
  out.open(QIODevice::WriteOnly);
  out.write(bytes);
  return file;
}

// Runs one import on the session's thread and returns when that is over, so the caller can time
// the call as a whole.
void Import(benchmark::State& state, const Store& store, const QString& package) {
  TManageConnection session("10004", "3.4.84.0");
  session.fThreadType.RQType = tc_Ofline;
  session.fThreadType.SyncInfo.syncType = "tran full";
  session.fThreadType.SyncInfo.file_Name = package;
  session.fThreadType.SyncInfo.UserID = 1;
  session.fThreadType.Database.Path = store.path;
  QString reply;
  // A QPointer turns null when its object is destroyed. If there is no thread left to wait for,
  // the loop is skipped, as its quit signal would not come; otherwise the loop keeps reply and
  // session alive until the thread object is gone.
  QPointer<TLoadThread> thread;
  session.makeServerConnection(thread, &session, [&](TLoadThread* t) { reply = t->fServerResponse; });
  QEventLoop loop;
  if (thread) {
    QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
  }
  // The reply must match to the letter: all kLines processed and none left out. Any other reply
  // becomes the benchmark's error text, so a partial import does not pass as a fast one.
  const QString expected = QString("Number of records processed %1\r\n Number of lines not imported 0").arg(kLines);
  if (reply != expected) state.SkipWithError(reply.toStdString().c_str());
}

void BM_LedgerImport(benchmark::State& state) {
  TheFolder();
  static Store empty("ledger_empty", false);
  static Store big("ledger_big", true);
  // Static like the stores, which keep what earlier rounds imported: a repeated call must go on
  // with fresh uids instead of sending known ones again.
  static int round = 0;
  QString package;
  double bigMs = 0, emptyMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    package = Package(++round);
    // The importer removes a bare CSV once read: each store gets its own copy of the same lines.
    const QString second = package + ".empty.csv";
    QFile::copy(package, second);
    state.ResumeTiming();
    // The benchmark's own clock runs for this import alone. The empty store's turn is taken while
    // it is paused, and each side adds to its own total.
    bigMs += benchsize::Ms([&] { Import(state, big, package); });
    state.PauseTiming();
    emptyMs += benchsize::Ms([&] { Import(state, empty, second); });
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = emptyMs / double(state.iterations());
  // Milliseconds to microseconds, then per line and per round: 4,000 ms over two rounds of 1,000
  // lines is 2,000 us a line.
  state.counters["us_per_line"] = bigMs * 1000 / kLines / double(state.iterations());
  state.counters["vs_empty"] = bigMs / emptyMs;
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LedgerImport)->Iterations(2)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
