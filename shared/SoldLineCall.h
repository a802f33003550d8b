#pragma once
// A new line of a sale in the current period in one call to the server: the period's product row it
// shares or a new one, then its link row. The data manager keeps the call as a stored procedure in the
// store, compiled once per connection; a till on a store without it (or with another version of it)
// sends the same body as an execute block, prepared at every save.
#include <QtCore/QString>
#include <QtCore/QStringList>

class QSqlDatabase;

namespace soldline {

// The product row's columns a new line writes, its key left out, in the order of the call's values.
inline constexpr const char* kProductRowColumns =
    "UNIT, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, COSTPRICE, DISCOUNT, DISC, VATINC, VATRATE, "
    "CATEGORIE, SERIALNUMBER, QTYLOCATION, AIRTIME, SUPPID, PROD_GUID, VOLUME_CONSTRAINT, MODIFIERCOST, "
    "VOUCHERWEIGTH, BATCHNO, BATCHEXDATE, BATCHID";
// The link row's columns, its key and product row left out.
inline constexpr const char* kLinkRowColumns =
    "SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID, INVREF, OPENTABLEID, SELLTIME, QUANTITY, WEIGHT, TOTAL, EXCL, "
    "COST, INVDATE";

inline constexpr const char* kProcedureName = "SALE_NEW_LINE";

// The call's text for one store.
struct RNewLineCall {
  // The inputs: find (1: look for a shared row), the product row's values, the discount as compared, the
  // link's values. Outputs: the product row, the link and whether the product row is new.
  QStringList Inputs;  // "NAME type" each
  // "begin ... end": the body of the procedure, and of the block with a suspend before its end.
  QString Body;
};
// The call as this store's connection `db` would make it, from its generators and column types.
RNewLineCall NewLineCallOf(const QSqlDatabase& db);

QString BlockSql(const RNewLineCall& call);
QString ProcedureDdl(const RNewLineCall& call);
// The procedure's call, one "?" per input of `call`.
QString ProcedureCallSql(const RNewLineCall& call);

// True when the store holds the procedure as `call` would make it, inputs and types included.
bool StoreHoldsProcedure(const QSqlDatabase& db, const RNewLineCall& call);

}  // namespace soldline
