#include "pos/catalogue/InventoryLabels.h"

#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "pos/stockservices/LabelList.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace inventory {

RLabelCodes ReadLabelCodes(const QSqlDatabase& db, int pProductID) {
  RLabelCodes codes;
  QSqlQuery q = ExecSql(db, "select \"TYPE\", BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {pProductID});
  while (q.next()) {
    const QString type = q.value(0).toString();
    QString* slot = type == QLatin1String("Part N")    ? &codes.PartNo
                    : type == QLatin1String("Stock C") ? &codes.StockCode
                    : type == QLatin1String("Bar C")   ? &codes.BarCode
                    : type == QLatin1String("Cost C")  ? &codes.CostCode
                                                       : nullptr;
    if (slot && slot->isNull()) *slot = q.value(1).toString();
  }
  return codes;
}

namespace {

// One product's entry in one round trip: its first code of each type, then its entry replaced (found by
// trimmed name without regard to case, as the list has always matched) or added.
const char* kPutEntry = R"SQL(execute block (PID integer = ?, NAME varchar(200) = ?, CAT varchar(200) = ?,
  RETAIL varchar(40) = ?, WS varchar(40) = ?, OTH varchar(40) = ?, D date = ?, T time = ?)
as
declare PN varchar(150); declare SC varchar(150); declare BC varchar(150); declare CC varchar(150);
declare TY varchar(10); declare CODE varchar(150);
begin
  for select "TYPE", BARCODE from BARCODE where PRODUCTID = :PID order by BARCODEID into :TY, :CODE do begin
    if (TY = 'Part N' and PN is null) then PN = CODE;
    else if (TY = 'Stock C' and SC is null) then SC = CODE;
    else if (TY = 'Bar C' and BC is null) then BC = CODE;
    else if (TY = 'Cost C' and CC is null) then CC = CODE;
  end
  update PRODUCTLABELS set PRODUCTNAME = :NAME, CATEGORY = :CAT, ITEMCODE = coalesce(:PN, ''),
    STOCKCODE = coalesce(:SC, ''), BARCODE = coalesce(:BC, ''), COSTCODE = coalesce(:CC, ''), RETAILPRICE = :RETAIL,
    WHOLESALE = :WS, OTHER = :OTH, DATEADDED = :D, TIMEADDED = :T
  where lower(PRODUCTNAME) = lower(:NAME);
  if (row_count = 0) then
    insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, RETAILPRICE, WHOLESALE,
      OTHER, DATEADDED, TIMEADDED)
    values (:NAME, :CAT, coalesce(:PN, ''), coalesce(:SC, ''), coalesce(:BC, ''), coalesce(:CC, ''), :RETAIL, :WS,
      :OTH, :D, :T);
end)SQL";

}  // namespace

void PutProductsOnLabelList(const QSqlDatabase& db, const QList<RLabelProduct>& pProducts, const QDateTime& pNow,
                            const std::function<void(qint64, qint64)>& pProgress) {
  TPreparedStatements statements(db);
  qint64 done = 0;
  for (const RLabelProduct& p : pProducts) {
    statements.Exec(kPutEntry, {p.ProductID, p.Name.trimmed(), p.Category, p.Retail, p.Wholesale, p.Other,
                                pNow.date(), pNow.time()});
    if (pProgress) pProgress(++done, pProducts.size());
  }
}

void PutProductsOnLabelList(TOffThreadUnit& unit, const QList<RLabelProduct>& pProducts, const QDateTime& pNow) {
  PutProductsOnLabelList(unit.Db(), pProducts, pNow, [&unit](qint64 at, qint64 all) { unit.Progress(at, all); });
}

}  // namespace inventory
