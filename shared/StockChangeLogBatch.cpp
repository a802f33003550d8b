// Rows of the stock-change log written several to a statement.
#include <QtCore/QStringList>

#include "platform/Clock.h"
#include "shared/RecipeDeduction.h"

namespace {

// The values of one row, in the order of the batch statement's inputs of that row.
const char* const kRowInputs[] = {
    "NOTE%1 type of column TRACKQTYUPDATE.NOTES",       "QO%1 type of column TRACKQTYUPDATE.QTYOLD",
    "QTO%1 type of column TRACKQTYUPDATE.QTYTOLD",      "ST%1 type of column TRACKQTYUPDATE.STOCKTAKEID",
    "U%1 type of column TRACKQTYUPDATE.USERID",         "P%1 type of column TRACKQTYUPDATE.PRODUCTID",
    "Q%1 type of column TRACKQTYUPDATE.QTY",            "QT%1 type of column TRACKQTYUPDATE.QTYT",
    "PN%1 type of column TRACKQTYUPDATE.PRODUCTNAME",   "C%1 type of column TRACKQTYUPDATE.CATEGORY",
    "IC%1 type of column TRACKQTYUPDATE.ITEMCODE",      "V%1 type of column TRACKQTYUPDATE.QTYVAR",
    "CP%1 type of column TRACKQTYUPDATE.COSTPRICE",     "CN%1 type of column TRACKQTYUPDATE.COSTNEG",
    "CPO%1 type of column TRACKQTYUPDATE.COSTPOS",      "PCO%1 type of column TRACKQTYUPDATE.PRODCOSTOLD",
    "PCN%1 type of column TRACKQTYUPDATE.PRODCOSTNEW",  "PRO%1 type of column TRACKQTYUPDATE.PRODRETAILOLD",
    "PRN%1 type of column TRACKQTYUPDATE.PRODRETAILNEW", "PU%1 type of column TRACKQTYUPDATE.PRICEUPDATE",
    "RT%1 type of column TRACKQTYUPDATE.RETAILTYPE",    "VI%1 type of column TRACKQTYUPDATE.VATINC",
    "OT%1 type of column TRACKQTYUPDATE.OTID_LINK",     "QS%1 type of column TRACKQTYUPDATE.QTY_SINGLE",
    "QP%1 type of column TRACKQTYUPDATE.QTY_PACK",      "QC%1 type of column TRACKQTYUPDATE.QTY_CASE",
    "QPL%1 type of column TRACKQTYUPDATE.QTY_PALLET",
};

}  // namespace

// The text is built on the first call and kept in fBatchSql, so the generator name comes from the
// first connection passed and later calls do not look at db. The statement has a fixed size of
// kBatchRows rows.
const char* TStockChangeLog::BatchSql(const QSqlDatabase& db) {
  if (fBatchSql.isEmpty()) {
    const QString generator = Generator(db);
    // NOW is the first input and fills ADDDATE and ADDTIME of every row, so its value has to lead
    // the parameter list in WriteBatch.
    QStringList inputs{"NOW timestamp = ?"};
    QString body;
    for (int i = 0; i < kBatchRows; ++i) {
      // The inputs run row by row: NOTE0, QO0 and so on to QPL0, then NOTE1. The question marks
      // are bound by position, so this order is also the order of the values WriteBatch appends; a
      // new entry in kRowInputs needs its value at the same place there.
      for (const char* input : kRowInputs) inputs << QString(input).arg(i) + " = ?";
      // Named inputs let one value serve two columns: NOTE fills NOTES and USER_NOTE, Q fills QTY
      // and QUANTITY. Each insert draws its own key from the generator.
      body += QString("  insert into TRACKQTYUPDATE (TRACKQTYID, NOTES, QTYOLD, QTYTOLD, USER_NOTE, STOCKTAKEID, "
                      "ADDDATE, ADDTIME, USERID, PRODUCTID, QTY, QTYT, PRODUCTNAME, CATEGORY, ITEMCODE, QTYVAR, "
                      "COSTPRICE, COSTNEG, COSTPOS, QUANTITY, PRODCOSTOLD, PRODCOSTNEW, PRODRETAILOLD, PRODRETAILNEW, "
                      "PRICEUPDATE, RETAILTYPE, VATINC, OTID_LINK, QTY_SINGLE, QTY_PACK, QTY_CASE, QTY_PALLET) values "
                      "(gen_id(%2, 1), :NOTE%1, :QO%1, :QTO%1, :NOTE%1, :ST%1, :NOW, :NOW, :U%1, :P%1, :Q%1, :QT%1, "
                      ":PN%1, :C%1, :IC%1, :V%1, :CP%1, :CN%1, :CPO%1, :Q%1, :PCO%1, :PCN%1, :PRO%1, :PRN%1, :PU%1, "
                      ":RT%1, :VI%1, :OT%1, :QS%1, :QP%1, :QC%1, :QPL%1);\n")
                  .arg(i)
                  .arg(generator);
    }
    fBatchSql = QString("execute block (%1)\nas\nbegin\n%2end").arg(inputs.join(", "), body).toUtf8();
  }
  // The pointer leads into fBatchSql and holds only while that member is unchanged.
  return fBatchSql.constData();
}

// Reads exactly kBatchRows entries from rows, with no count to stop it sooner, so a shorter
// remainder must not be passed here. The rows go in one statement: when one insert fails, none of
// the batch is stored.
void TStockChangeLog::WriteBatch(TStatements& sql, const QSqlDatabase& db, const RStockChange* rows) {
  QVariantList params{platform::Clock::Now()};
  // One value for NOW, then 27 for each row.
  params.reserve(1 + kBatchRows * int(std::size(kRowInputs)));
  for (int i = 0; i < kBatchRows; ++i) {
    const RStockChange& row = rows[i];
    // Keep this in step with kRowInputs: two values swapped here would land in each other's
    // columns, without an error where their types convert.
    params << row.Note << row.QTYold << row.QTYTold << row.StockTakeID << row.UserID << row.ProductID << row.QTY
           << row.QTYT << row.ProductName << row.Category << row.ItemCode << row.QtyVAR << row.CostPrice.ToVariant()
           << row.CostNeg.ToVariant() << row.CostPos.ToVariant() << row.ProdCostOld.ToVariant()
           << row.ProdCostNew.ToVariant() << row.ProdRetailOld.ToVariant() << row.ProdRetailNew.ToVariant()
           << row.PriceUpdate << row.RetailType << row.VatInc << row.OTID_LINK << row.QTY_SINGLE << row.QTY_PACK
           << row.QTY_CASE << row.QTY_PALLET;
  }
  sql.Run(BatchSql(db), params);
}
