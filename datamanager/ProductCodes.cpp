/*
 * Keeps one packed row of item codes per product in step with BARCODE. The trigger writes a
 * product's row again from its codes when a code is added, removed or changed in product, kind,
 * text or key; a code moved from product 5 to product 8 rewrites both rows. EnsureProductCodes
 * makes the table, puts the trigger on BARCODE and fills the rows from the codes held, with the
 * table's description as the sign that the fill ran through.
 */
#include "datamanager/ProductCodes.h"

#include <QtSql/QSqlQuery>

#include "datamanager/ScriptEngine.h"
#include "shared/FDConnection.h"

namespace {

// A product's row written again from its codes; one that has none left keeps no row.
#define QUELTO_KEEP_CODES_SQL(key)                                                                    \
  "    packed = " QUELTO_PRODUCT_PACKED_CODES_SQL(key) ";\n"                                        \
  "    if (exists (select 1 from BARCODE X where X.PRODUCTID = " key ")) then\n"                    \
  "      update or insert into PRODUCTCODES (PC_PRODUCTID, PC_PACKED) values (" key ", :packed)\n"  \
  "        matching (PC_PRODUCTID);\n"                                                              \
  "    else\n"                                                                                        \
  "      delete from PRODUCTCODES where PC_PRODUCTID = " key ";\n"

// Only a change of a code's product, kind, text or key changes what is kept.
const char* const kTrigger =
    "create or alter trigger BARCODE_PRODUCTCODES for BARCODE active after insert or update or delete "
    "position 90 as\n"
    "declare packed varchar(1000);\n"
    "begin\n"
    "  if (updating and new.PRODUCTID is not distinct from old.PRODUCTID and new.TYPE is not distinct from "
    "old.TYPE and new.BARCODE is not distinct from old.BARCODE and new.BARCODEID is not distinct from "
    "old.BARCODEID) then exit;\n"
    "  if (not deleting and new.PRODUCTID is not null) then begin\n" QUELTO_KEEP_CODES_SQL("new.PRODUCTID")
    "  end\n"
    "  if (not inserting and old.PRODUCTID is not null and (deleting or old.PRODUCTID is distinct from "
    "new.PRODUCTID)) then begin\n" QUELTO_KEEP_CODES_SQL("old.PRODUCTID")
    "  end\n"
    "end";

}  // namespace

bool EnsureProductCodes(TFDConnection& connection, TFDTransaction& transaction) {
  // The table's description is written with the fill.
  return MakeOnce(connection, transaction,
                  "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'PRODUCTCODES' and RDB$DESCRIPTION is not null",
                  [&](const std::function<void(const QString&)>& ddl) {
                    // A run stopped before the description was written can have left the table
                    // behind, so it is made just where it is missing.
                    if (!StoreHas(connection, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'PRODUCTCODES'"))
                      ddl("create table PRODUCTCODES (PC_PRODUCTID integer not null primary key, "
                          "PC_PACKED varchar(1000))");
                    ddl(kTrigger);
                    // The trigger writes under its own grants, so a user who may change BARCODE
                    // needs none on PRODUCTCODES.
                    ddl("grant select, insert, update, delete on PRODUCTCODES to trigger BARCODE_PRODUCTCODES");
                    // Rows may be left from a stopped run or written by the trigger; without the
                    // delete the insert would break on the primary key.
                    ExecSql(connection.Db(), "delete from PRODUCTCODES");
                    // A product whose single code is a Bar C with key 7 and text 600 gets
                    // 20000000007600 followed by three separators.
                    ExecSql(connection.Db(), "insert into PRODUCTCODES (PC_PRODUCTID, PC_PACKED) select D.PRODUCTID, "
                                             QUELTO_PRODUCT_PACKED_CODES_SQL("D.PRODUCTID")
                                             " from (select distinct PRODUCTID from BARCODE where PRODUCTID is not null) D");
                    ExecSql(connection.Db(),
                            "comment on table PRODUCTCODES is 'Each product''s first item code of each kind; filled'");
                  });
}
