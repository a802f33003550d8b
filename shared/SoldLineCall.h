#pragma once
// A new line of a sale in the current period in one call to the server: the period's product row it
// shares or a new one, then its link row. The data manager keeps the call as a stored procedure in the
// store, compiled once per connection; a till on a store without it (or with another version of it)
// sends the same body as an execute block, prepared at every save.
#include <QtCore/QHash>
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

// The declared type of each column of `table` that an input can copy as it stands; a column left out (a
// collation of its own, a type not listed) is declared "type of column" instead.
QHash<QString, QString> ColumnTypes(const QSqlDatabase& db, const QString& table);

// The call's text for this store, from its generators and column types.
struct RNewLineCall {
  // The inputs: find (1: look for a shared row), the product row's values, the discount as compared, the
  // link's values. Outputs: the product row, the link and whether the product row is new.
  QStringList Inputs;  // "NAME type" each
  // "begin ... end": the body of the procedure, and of the block with a suspend before its end.
  QString Body;
};
RNewLineCall NewLineCall(const QString& productGenerator, const QString& linkGenerator,
                         const QHash<QString, QString>& productTypes, const QHash<QString, QString>& linkTypes);
// The call as this store's connection `db` would make it.
RNewLineCall NewLineCallOf(const QSqlDatabase& db);

QString BlockSql(const RNewLineCall& call);
QString ProcedureDdl(const RNewLineCall& call);
// The procedure's call, one "?" per input.
QString ProcedureCallSql();

// True when the store holds the procedure as `call` would make it, inputs and types included.
bool StoreHoldsProcedure(const QSqlDatabase& db, const RNewLineCall& call);

}  // namespace soldline
