#include "datamanager/SupplierNameOrder.h"

#include <QtSql/QSqlQuery>

#include "datamanager/ScriptEngine.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace {

// The key's type: the product name's own length, character set and collation, so that the index orders
// as lower(PRODUCTNAME) does.
QString NameType(TFDConnection& connection) {
  QSqlQuery q = ExecSql(connection.Db(),
                        "select F.RDB$CHARACTER_LENGTH, trim(S.RDB$CHARACTER_SET_NAME), trim(C.RDB$COLLATION_NAME) "
                        "from RDB$RELATION_FIELDS R join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                        "left join RDB$CHARACTER_SETS S on S.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
                        "left join RDB$COLLATIONS C on C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID and "
                        "C.RDB$COLLATION_ID = coalesce(R.RDB$COLLATION_ID, F.RDB$COLLATION_ID, 0) "
                        "where R.RDB$RELATION_NAME = 'PRODUCT' and R.RDB$FIELD_NAME = 'PRODUCTNAME'");
  if (!q.next()) throw EDatabaseError("PRODUCT has no PRODUCTNAME");
  const int length = q.value(0).toInt();
  QString type = QString("varchar(%1)").arg(length > 0 ? length : 60);
  const QString charset = q.value(1).toString();
  const QString collation = q.value(2).toString();
  if (IsSqlIdentifier(charset)) type += " character set " + charset;
  if (IsSqlIdentifier(collation)) type += " collate " + collation;
  return type;
}

const char* const kRowTrigger = R"SQL(create or alter trigger RELATEDSUPPP_NAMEKEY for RELATEDSUPPP
active before insert or update position 90 as
begin
  new.RS_NAMEKEY = (select lower(P.PRODUCTNAME) from PRODUCT P where P.PRODUCTID = new.PRODUCTID);
end)SQL";

// Only a change of the name in lower case moves the product in its suppliers' lists: a sale's stock
// update leaves the rows alone.
const char* const kProductTrigger = R"SQL(create or alter trigger PRODUCT_SUPPLIERNAMEKEY for PRODUCT
active after update position 90 as
begin
  if (lower(new.PRODUCTNAME) is distinct from lower(old.PRODUCTNAME)) then
    update RELATEDSUPPP set RS_NAMEKEY = lower(new.PRODUCTNAME) where PRODUCTID = new.PRODUCTID;
end)SQL";

}  // namespace

bool EnsureSupplierNameOrder(TFDConnection& connection, TFDTransaction& transaction) {
  // The column's description is written with the fill.
  return MakeOnce(connection, transaction,
                  "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'RELATEDSUPPP' and "
                  "RDB$FIELD_NAME = 'RS_NAMEKEY' and RDB$DESCRIPTION is not null",
                  [&](const std::function<void(const QString&)>& ddl) {
                    if (!StoreHas(connection, "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = "
                                              "'RELATEDSUPPP' and RDB$FIELD_NAME = 'RS_NAMEKEY'"))
                      ddl("alter table RELATEDSUPPP add RS_NAMEKEY " + NameType(connection));
                    if (!StoreHas(connection, "select 1 from RDB$INDICES where RDB$INDEX_NAME = 'I_RELATEDSUPPP_NAMEKEY'"))
                      ddl("create index I_RELATEDSUPPP_NAMEKEY on RELATEDSUPPP (SUPPLIERID, RS_NAMEKEY, PRODUCTID)");
                    ddl(kRowTrigger);
                    ddl(kProductTrigger);
                    ddl("grant select on PRODUCT to trigger RELATEDSUPPP_NAMEKEY");
                    ddl("grant update on RELATEDSUPPP to trigger PRODUCT_SUPPLIERNAMEKEY");
                    // The row trigger fills each key.
                    ExecSql(connection.Db(), "update RELATEDSUPPP set PRODUCTID = PRODUCTID");
                    ExecSql(connection.Db(), "comment on column RELATEDSUPPP.RS_NAMEKEY is "
                                             "'The product''s name in lower case, for its suppliers'' lists; filled'");
                  });
}

int RepairSupplierNameKeys(TFDConnection& connection, TFDTransaction& transaction) {
  transaction.StartTransaction();
  try {
    // The row trigger writes each key from its product.
    const int changed = ExecSql(connection.Db(),
                                "update RELATEDSUPPP R set R.PRODUCTID = R.PRODUCTID where R.RS_NAMEKEY is distinct "
                                "from (select lower(P.PRODUCTNAME) from PRODUCT P where P.PRODUCTID = R.PRODUCTID)")
                            .numRowsAffected();
    transaction.Commit();
    return changed;
  } catch (const EDatabaseError&) {
    transaction.Rollback();
    return -1;
  }
}
