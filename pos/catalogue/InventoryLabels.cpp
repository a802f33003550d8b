/*
 * Reads a product's codes and puts products on the label list. The write path cuts the products
 * into batches, binds their values to a prepared block of matching size and lets the database look
 * up the codes itself, so ReadLabelCodes is not part of it. The blocks are built once, at first
 * use, and shared by later calls. Neither overload commits.
 */
#include "pos/catalogue/InventoryLabels.h"

#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "pos/stockservices/LabelList.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"
#include "shared/StatementBatches.h"

namespace inventory {

// Rows come in BARCODEID order, so the lowest numbered code of a type wins. The type must match
// exactly, case included; rows of other types are passed over.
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
    // Tests for null and not for empty: an empty first code holds its place, while a null one lets
    // the next code in, as the SQL block below also does.
    if (slot && slot->isNull()) *slot = q.value(1).toString();
  }
  return codes;
}

namespace {

// A product's entry: its first code of each type, then its entry replaced (found by trimmed name without regard
// to case, as the list has always matched) or added. Several products go in one round trip, one after the
// other as they would one by one, so a later product of the same name replaces the entry of an earlier one.
const char* kPutEntryBody = R"SQL(
  PN = null; SC = null; BC = null; CC = null;
  for select "TYPE", BARCODE from BARCODE where PRODUCTID = :PID%1 order by BARCODEID into :TY, :CODE do begin
    if (TY = 'Part N' and PN is null) then PN = CODE;
    else if (TY = 'Stock C' and SC is null) then SC = CODE;
    else if (TY = 'Bar C' and BC is null) then BC = CODE;
    else if (TY = 'Cost C' and CC is null) then CC = CODE;
  end
  update PRODUCTLABELS set PRODUCTNAME = :NAME%1, CATEGORY = :CAT%1, ITEMCODE = coalesce(:PN, ''),
    STOCKCODE = coalesce(:SC, ''), BARCODE = coalesce(:BC, ''), COSTCODE = coalesce(:CC, ''), RETAILPRICE = :RETAIL%1,
    WHOLESALE = :WS%1, OTHER = :OTH%1, DATEADDED = :D, TIMEADDED = :T
  where lower(PRODUCTNAME) = lower(:NAME%1);
  if (row_count = 0) then
    insert into PRODUCTLABELS (PRODUCTNAME, CATEGORY, ITEMCODE, STOCKCODE, BARCODE, COSTCODE, RETAILPRICE, WHOLESALE,
      OTHER, DATEADDED, TIMEADDED)
    values (:NAME%1, :CAT%1, coalesce(:PN, ''), coalesce(:SC, ''), coalesce(:BC, ''), coalesce(:CC, ''), :RETAIL%1,
      :WS%1, :OTH%1, :D, :T);
)SQL";

// The count must be one of kStatementBatches: the lookup does not test for a miss. The returned
// reference stays valid because the table is never changed after it is built.
const QString& PutEntriesSql(int count) {
  static const QHash<int, QString> made = [] {
    QHash<int, QString> m;
    for (const int n : kStatementBatches) {
      // Date and time come once per block, then six inputs per product: a batch of 2 has 2 + 6 * 2
      // = 14 parameters.
      QStringList inputs{"D date = ?", "T time = ?"};
      QString body;
      for (int i = 0; i < n; ++i) {
        inputs << QString("PID%1 integer = ?, NAME%1 varchar(200) = ?, CAT%1 varchar(200) = ?, RETAIL%1 varchar(40) = ?, "
                          "WS%1 varchar(40) = ?, OTH%1 varchar(40) = ?")
                      .arg(i);
        // Replaces every %1 in the body, giving each product its own inputs such as PID0 and PID1.
        body += QString(kPutEntryBody).arg(i);
      }
      // The code variables are declared once and shared by all products of the block, which is why
      // each body first sets them to null; otherwise a product without a code would take over the
      // previous one's.
      m.insert(n, QString("execute block (%1)\nas\ndeclare PN varchar(150); declare SC varchar(150); declare BC "
                          "varchar(150); declare CC varchar(150);\ndeclare TY varchar(10); declare CODE varchar(150);\n"
                          "begin%2end")
                      .arg(inputs.join(",\n  "), body));
    }
    return m;
  }();
  return made.find(count).value();
}

}  // namespace

// Works through the list in batches and reports after each one; an empty list runs nothing. All
// entries get the date and time of pNow, however long the run takes.
void PutProductsOnLabelList(const QSqlDatabase& db, const QList<RLabelProduct>& pProducts, const QDateTime& pNow,
                            const std::function<void(qint64, qint64)>& pProgress) {
  TPreparedStatements statements(db);
  qint64 done = 0;
  while (done < pProducts.size()) {
    const int n = StatementBatch(pProducts.size() - done);
    // Must follow the order of the inputs in PutEntriesSql: date and time, then key, name,
    // category and the three prices for each product.
    QVariantList params{pNow.date(), pNow.time()};
    for (qsizetype i = done; i < done + n; ++i) {
      const RLabelProduct& p = pProducts[i];
      params << p.ProductID << p.Name.trimmed() << p.Category << p.Retail << p.Wholesale << p.Other;
    }
    // This block returns no rows, so it runs here at once and needs no fetch, unlike the one that
    // sets product fields.
    statements.Exec(PutEntriesSql(n), params);
    done += n;
    if (pProgress) pProgress(done, pProducts.size());
  }
}

// Runs on the unit's own connection and passes each batch's progress to the unit.
void PutProductsOnLabelList(TOffThreadUnit& unit, const QList<RLabelProduct>& pProducts, const QDateTime& pNow) {
  PutProductsOnLabelList(unit.Db(), pProducts, pNow, [&unit](qint64 at, qint64 all) { unit.Progress(at, all); });
}

}  // namespace inventory
