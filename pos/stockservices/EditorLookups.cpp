#include "pos/stockservices/EditorLookups.h"

#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

std::shared_ptr<TLookupSource> Make(TSqlLookupSource::RStatement s) {
  return std::make_shared<TSqlLookupSource>(std::move(s));
}

int SupplierProductCount(int pSupplierID) {
  if (!dmDBConnection) return 0;
  dmDBConnection->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select count(*) from RELATEDSUPPP where SUPPLIERID = ?", {pSupplierID});
  return q.next() ? q.value(0).toInt() : 0;
}

}  // namespace

std::shared_ptr<TLookupSource> SupplierListSource() {
  return Make({"select S.SUPPLIERID, S.COMPANYNAME from SUPPLIER S", "S.COMPANYNAME", "S.SUPPLIERID", {}, {}, false});
}

std::shared_ptr<TLookupSource> SupplierProductsSource(int pSupplierID) {
  if (SupplierProductCount(pSupplierID) > kNavigateSupplierProducts)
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
