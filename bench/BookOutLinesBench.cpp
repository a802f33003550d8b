// Writing a 2,000-line document, a branch transfer posted line by line, through the one line writer
// (purchasing::AddBookOutLine over the store procedure, one statement per line as the move-stock service
// runs it) in a store of 100,000 products and 50,000 older documents, against the plain insert of the same
// header and lines, statement by statement on the same connection, each in one transaction. Each line finds
// its product by name, its header by GUID and the document's stale lines through the (document, job) index,
// so the counters stay flat however long the document and however big the store: "vs_plain_insert" is the
// writer's time over the insert's, "vs_small_store" over the same document written into a store holding
// only its products.
#include "bench/BenchStore.h"
#include "bench/BenchMain.h"

#include <QtCore/QTemporaryDir>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <vector>

#include "pos/purchasing/BookOutRecords.h"
#include "shared/FDConnection.h"

namespace {

const int kProducts = benchsize::Rows(100000, 1000);
const int kDocuments = benchsize::Rows(50000, 500);
const int kLines = benchsize::Rows(2000, 50);

const char* kProductsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE, RETAILPRICE, VATINC, UNIT)
    values (:s, 'Product ' || :s, 'FOOD', 10, 2.5, 10, 'yes', 'unit');
    s = s + 1;
  end
end)SQL";

// Older documents of every kind the writer makes, each with two lines.
const char* kDocumentsBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?) as
declare s integer;
begin
  s = first_id;
  while (s <= last_id) do begin
    insert into BOOKOUT (BOOKOUTID, USERID, BOOKOUTDATE, BOOKOUTTIME, BOOKOUT_TYPE, GUID, SUPPLIERID, COST_TOTAL,
                         VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, SUPPLIER, STATUS, CREDIT, REFERENCE)
    values (:s, 1, current_date, current_time, iif(mod(:s, 2) = 0, 'purchase order', 'branch transfer'),
            '{OLD-' || :s || '}', -1, 100, 15, iif(mod(:s, 2) = 0, 'user', 'pos transfer'), current_timestamp,
            current_timestamp, 'Corner Shop', 'processed', 'no', 'PO' || (10000 + :s));
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT, UNIQUE_JOB)
    values (2 * :s, :s, mod(:s, 1000) + 1, 1, 2.5, 10, 'Product ' || (mod(:s, 1000) + 1), 'unit', '{JOB-' || :s || '}');
    insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, UNITCOST, UNITRETAIL, PRODUCTNAME, UNIT, UNIQUE_JOB)
    values (2 * :s + 1, :s, mod(:s, 1000) + 2, 2, 2.5, 10, 'Product ' || (mod(:s, 1000) + 2), 'unit', '{JOB-' || :s || '}');
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  // The big store, or one holding only the products the document names.
  explicit Store(bool big) {
    db = benchstore::OpenIndexedCopy(dir.path() + "/store.fdb", big ? "bench_book_out_big" : "bench_book_out_small");
    benchstore::FillInBlocks(*db, kProductsBlock, 1, big ? kProducts : kLines);
    if (big) benchstore::FillInBlocks(*db, kDocumentsBlock, 1, kDocuments);
    db->MainTransaction.StartTransaction();
    for (const char* g : {"GEN_BOOKOUT_BOOKOUTID", "GEN_BOOKOUTITEM_BOOKOUTITEM"})
      ExecSql(db->QueltoDBConnection.Db(), QString("alter sequence %1 restart with 1000000").arg(g));
    db->MainTransaction.Commit();
  }
  QSqlDatabase Sql() const { return db->QueltoDBConnection.Db(); }
};

Store& TheStore(bool big) {
  static Store bigStore(true);
  static Store small(false);
  return big ? bigStore : small;
}

// The product of line i: spread over the big store, and one that the small store holds as well.
int ProductOf(int i, bool big) { return big ? i * 47 % kProducts + 1 : i % kLines + 1; }

// Line i of a transfer posting, as the move-stock service sends it.
purchasing::RBookOutLine Line(int round, int i, bool big = true) {
  purchasing::RBookOutLine l;
  l.UniqueIdentifier = QString("{TRANSFER-%1}").arg(round);
  l.InvRef = QString("Transfer %1").arg(round);
  l.Supplier = "Corner Shop";
  l.UniqueJob = QString("{RUN-%1}").arg(round);
  l.ProductName = QString("Product %1").arg(ProductOf(i, big));
  l.Quantity = 1 + i % 5;
  l.CostPrice = platform::Currency(2 + i % 9);  // each product its own cost, the header the line's
  l.ItemVat = platform::Currency::FromString(u"0.3");
  l.RetailPrice = platform::Currency(10);
  l.Total = l.CostPrice + l.ItemVat;
  l.Vat = l.ItemVat;
  l.InvDate = "20.03.2026 10:30:00";
  l.OrderType = "branch transfer";
  l.Origin = "pos transfer";
  l.Unit = "unit";
  l.Moved = "out";
  l.FromWH = "WH-HERE";
  l.ToWH = "WH-BRANCH";
  l.StockTakeID = 5;
  l.Qty2 = l.Quantity;
  return l;
}

// The header and the lines the writer stores, every column it fills, inserted as they are.
void PlainInsert(const QSqlDatabase& db, int round) {
  const int id = 2000000 + round;
  const purchasing::RBookOutLine h = Line(round, 0);
  const QDateTime at(QDate(2026, 3, 20), QTime(10, 30));
  ExecSql(db,
          "insert into BOOKOUT (BOOKOUTID, CLIENTID, USERID, BOOKOUTDATE, BOOKOUTTIME, REFERENCE, BOOKOUT_TYPE, GUID, "
          "SUPPLIERID, DATE_DUE, COST_TOTAL, VAT_TOTAL, ORIGIN, DATECREATED, LASTUPDATED, SUPPLIER, STATUS, CREDIT, "
          "REFERENCE_OTHER, CLIENT_GUID, FROM_WH, TO_WH, USER_GUID, STOCKTAKEID, STATUS_BRANCH, BRANCH_NOTES, "
          "BRANCH_GUID) values (?, ?, ?, ?, ?, ?, ?, ?, -1, ?, ?, ?, ?, current_timestamp, current_timestamp, ?, "
          "'pending', 'no', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {id, QVariant(QMetaType(QMetaType::Int)), h.UserID, at.date(), at.time(), h.InvRef, h.OrderType,
           h.UniqueIdentifier, at, h.Total.ToVariant(), h.Vat.ToVariant(), h.Origin, h.Supplier, h.ReferenceOther,
           h.ClientGUID, h.FromWH, h.ToWH, h.UserGUID, 5, h.StatusBranch, h.BranchNotes, h.BranchGUID});
  // Line keys stay within the column's 32 bits and clear of the generator's.
  for (int i = 0; i < kLines; ++i) {
    const purchasing::RBookOutLine l = Line(round, i);
    ExecSql(db,
            "insert into BOOKOUTITEM (BOOKOUTITEM, BOOKOUTID, PRODUCTID, QTY, BONUS, MOVED, REFERENCE, UNITCOST, "
            "PRODUCTNAME, INVDESCRIPTION, UNIQUE_JOB, ITEMCODE, CATEGORY, UNITRETAIL, VATINC, ITEMVAT, UNIT, "
            "EXPENSECATID, ITEMTYPE, MAN_REF, LOCATION, PRODUCT_GUID, PRODUCT_SUPPLIER, CASESIZE, QTY_ORDERED, "
            "QTY_BACKORDER, QTY_NOTE, POSTNOTE, BAR_CODE, STOCK_CODE, PART_NUMBER, COST_CODE, QTY_2, QTY_3) values "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {1'000'000'000 + round * 10000 + i, id, ProductOf(i, true), l.Quantity, l.Bonus, l.Moved, l.Reference,
             l.CostPrice.ToVariant(), l.ProductName, l.InvDescription, l.UniqueJob, l.ItemCode, QStringLiteral("MAIN"),
             l.RetailPrice.ToVariant(), QStringLiteral("yes"), l.ItemVat.ToVariant(), l.Unit, 1, l.ItemType, l.ManRef,
             l.Location, l.ProductGUID, l.ProductSupplier, 1.0, l.QtyOrdered, l.QtyBackOrder, l.QtyNote, l.PostNote,
             l.BarCode, l.StockCode, l.PartNumber, l.CostCode, l.Qty2, l.Qty3});
  }
}

void BM_BookOutLines(benchmark::State& state) {
  Store& big = TheStore(true);
  Store& small = TheStore(false);
  static int round = 0;
  const auto write = [&](Store& store, bool inBig) {
    return benchsize::Ms([&] {
      store.db->MainTransaction.StartTransaction();
      for (int i = 0; i < kLines; ++i)
        if (!purchasing::AddBookOutLine(store.Sql(), Line(round, i, inBig)).Accepted) state.SkipWithError("line refused");
      store.db->MainTransaction.Rollback();
    });
  };
  // Each run of the writer against the insert and the small store's run right beside it, and the middle of
  // those ratios: a moment of load on a shared machine touches a run or two, never the middle of ten.
  std::vector<double> vsInsert, vsSmall;
  double floorMs = 0;
  for (auto _ : state) {
    ++round;
    const double ms = write(big, true);
    state.PauseTiming();
    const double floor = benchsize::Ms([&] {
      big.db->MainTransaction.StartTransaction();
      PlainInsert(big.Sql(), round);
      big.db->MainTransaction.Rollback();
    });
    const double smallMs = write(small, false);
    state.ResumeTiming();
    vsInsert.push_back(ms / floor);
    vsSmall.push_back(ms / smallMs);
    floorMs += floor;
  }
  const auto middle = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["floor_ms"] = floorMs / double(vsInsert.size());
  state.counters["vs_plain_insert"] = middle(vsInsert);
  state.counters["vs_small_store"] = middle(vsSmall);
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BookOutLines)->Iterations(10)->Unit(benchmark::kMillisecond)->Apply(benchsize::Once);

}  // namespace

QUELTO_BENCHMARK_MAIN()
