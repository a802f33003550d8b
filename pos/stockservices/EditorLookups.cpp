/*
 * Describes each look-up list as pieces of SQL: a select, its name and key columns and, where
 * needed, a filter with its value. Only SupplierProductsSource queries the database beforehand, to
 * choose between two statements for the same products.
 */
#include "pos/stockservices/EditorLookups.h"

#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

std::shared_ptr<TLookupSource> Make(TSqlLookupSource::RStatement s) {
  return std::make_shared<TSqlLookupSource>(std::move(s));
}

// True when the supplier has more than that many product links: one step along the supplier's links
// instead of counting them all.
bool ManyProducts(int pSupplierID) {
  // Skipping 2000 links and asking for one more returns a row only from 2001 links up; exactly
  // 2000 gives false. Without a connection the answer is also false.
  if (!dmDBConnection) return false;
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        QString("select first 1 skip %1 1 from RELATEDSUPPP where SUPPLIERID = ?")
                            .arg(kNavigateSupplierProducts),
                        {pSupplierID});
  return q.next();
}

}  // namespace

std::shared_ptr<TLookupSource> SupplierListSource() {
  return Make({"select S.SUPPLIERID, S.COMPANYNAME from SUPPLIER S", "S.COMPANYNAME", "S.SUPPLIERID", {}, {}, false});
}

std::shared_ptr<TLookupSource> SupplierProductsSource(int pSupplierID) {
  // With many links the statement starts from PRODUCT and tests each product for a link, which
  // suits reading in name order. With few, it starts from the links and need not pass over
  // unrelated products.
  if (ManyProducts(pSupplierID))
    return Make({"select P.PRODUCTID, P.PRODUCTNAME from PRODUCT P", "P.PRODUCTNAME", "P.PRODUCTID",
                 "exists (select 1 from RELATEDSUPPP R where R.PRODUCTID = P.PRODUCTID and R.SUPPLIERID = ?)",
                 {pSupplierID}, true});
  return Make({"select P.PRODUCTID, P.PRODUCTNAME from RELATEDSUPPP R join PRODUCT P on P.PRODUCTID = R.PRODUCTID",
               "P.PRODUCTNAME", "P.PRODUCTID", "R.SUPPLIERID = ?", {pSupplierID}, false});
}

std::shared_ptr<TLookupSource> AllProductsSource() {
  return Make({"select P.PRODUCTID, P.PRODUCTNAME from PRODUCT P", "P.PRODUCTNAME", "P.PRODUCTID", {}, {}, true});
}

std::shared_ptr<TLookupSource> MakersSource() {
  return Make({"select M.MAKERID, M.PRODUCER from MAKER M", "M.PRODUCER", "M.MAKERID", {}, {}, false});
}

std::shared_ptr<TLookupSource> ExpenseCategoriesSource() {
  return Make({"select E.EXPENSECATID, E.EXPENSECAT from EXPENSECAT E", "E.EXPENSECAT", "E.EXPENSECATID", {}, {}, false});
}

}  // namespace stock
