#pragma once
// A store for the benchmarks of a month of sales: 100,000 products and 1,000,000 sold lines (half in the
// closed periods' tables, half in the current period's), with the month of March 2026 and, in the big
// store, the other months around it. A benchmark adds the view it times.
#include "bench/BenchMain.h"
#include "bench/BenchStore.h"
#include "bench/BulkFill.h"

#include <QtCore/QTemporaryDir>

#include "shared/DBConnectionModU.h"

namespace monthsales {

const int kProducts = benchsize::Rows(100000, 2000);
const int kOtherSales = benchsize::Rows(192000, 2000);  // five lines each, outside the month
const int kMonthSales = benchsize::Rows(8000, 400);     // five lines each, in March 2026

const char* const kProductsBlock = R"SQL(execute block (n integer = ?) as
declare p integer = 1;
begin
  while (p <= n) do begin
    insert into PRODUCT (PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, QUANTITY)
    values (:p, 'Product ' || :p, 'Product ' || :p, 'CAT ' || mod(:p, 50), 10);
    p = p + 1;
  end
end)SQL";

// Sales of five lines, one in twenty a credit, one in ten with an invoice discount; `days` from `first_day`.
const char* const kSalesBlock = R"SQL(execute block (first_id integer = ?, last_id integer = ?, first_day date = ?,
  days integer = ?, products integer = ?) as
declare s integer;
declare l integer;
declare line integer;
declare stamp timestamp;
declare state varchar(10);
begin
  s = first_id;
  while (s <= last_id) do begin
    stamp = dateadd(mod(:s, :days) day to cast(:first_day as timestamp));
    stamp = dateadd(mod(:s, 600) minute to :stamp);
    state = iif(mod(:s, 20) = 0, 'credit', 'closed');
    insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, DISCOUNTED)
    values (:s, cast(:stamp as date), :stamp, :state, 1, 50, 6.52, iif(mod(:s, 10) = 0, 5, 0));
    l = 0;
    while (l < 5) do begin
      line = (s - 1) * 5 + l + 1;
      insert into %2 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, DISC, UNIT)
      values (:line, mod(:line * 7919, :products) + 1, 'Product', 'Product ' || mod(:line * 7919, :products),
              'CAT ' || mod(:line, 50), 'yes', 'no', 0, 'unit');
      insert into %3 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, INVDATE)
      values (:line, :s, :line, 1, 10, 8.70, 4, :state, 1, cast(:stamp as date));
      l = l + 1;
    end
    s = s + 1;
  end
end)SQL";

struct Store {
  QTemporaryDir dir;
  std::unique_ptr<TdmDBConnection> db;

  Store(const char* name, bool others) {
    const QString path = dir.path() + "/store.fdb";
    db = benchstore::OpenIndexedCopy(path, name, true);
    benchstore::BulkFill(db->QueltoDBConnection,
             {"PRODUCT", "OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS", "OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP"},
             [&] {
               Exec(kProductsBlock, {kProducts});
               // The month: half its sales already closed off, half in the current period.
               const int half = kMonthSales / 2;
               Sales(true, 1, half, QDate(2026, 3, 1), 31);
               Sales(false, half + 1, kMonthSales, QDate(2026, 3, 1), 31);
               if (others) {
                 const int first = kMonthSales + 1, mid = kMonthSales + kOtherSales / 2, last = kMonthSales + kOtherSales;
                 Sales(true, first, mid, QDate(2024, 1, 1), 780);     // before the month
                 Sales(false, mid + 1, last, QDate(2026, 4, 1), 60);  // after it, still in the current period
               }
             });
  }
  void Exec(const QString& sql, const QVariantList& params) {
    db->MainTransaction.StartTransaction();
    ExecSql(db->QueltoDBConnection.Db(), sql, params);
    db->MainTransaction.Commit();
  }
  void Sales(bool closed, int from, int to, const QDate& day, int days) {
    const QString block = closed ? QString(kSalesBlock).arg("OPENTABEL", "PRODUCTSSOLD", "SOLDLINKS")
                                 : QString(kSalesBlock).arg("OPENTABLETEMP", "PRODUCTSSOLDTEMP", "SOLDLINKSTEMP");
    for (int first = from; first <= to; first += 5000)
      Exec(block, {first, std::min(to, first + 4999), day, days, kProducts});
  }
};

}  // namespace monthsales
