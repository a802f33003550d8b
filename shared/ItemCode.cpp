#include "shared/ItemCode.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

QString ItemCodeSql(const QString& pKey) {
  // The first part of the packed row is the "Bar C" one: its key, then its code, up to the first separator;
  // an empty part (no "Bar C" code) leaves the first code of any kind, in key order.
  const QString barC =
      QString("(select iif(position(ascii_char(31) in IC_C.PC_PACKED) > 1, substring(IC_C.PC_PACKED from %2 for "
              "position(ascii_char(31) in IC_C.PC_PACKED) - %2), null) from PRODUCTCODES IC_C where "
              "IC_C.PC_PRODUCTID = %1)")
          .arg(pKey)
          .arg(kPackedCodeKeyWidth + 1);
  const QString first =
      QString("(select first 1 IC_B.BARCODE from BARCODE IC_B where IC_B.PRODUCTID = %1 order by IC_B.BARCODEID)")
          .arg(pKey);
  return "coalesce(" + barC + ", " + first + ")";
}

QString ItemCode(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db, "select " + ItemCodeSql("IC_K.K") + " from (select cast(? as integer) K from RDB$DATABASE) IC_K",
                        {pProductID});
  return q.next() ? q.value(0).toString() : QString();
}
