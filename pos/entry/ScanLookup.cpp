#include "pos/entry/ScanLookup.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include "pos/sales/SaleLifecycle.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace entry {

namespace {

// The rows of the data module's Locate_BcodeQ_NotBin as the scan tab counts them: its other columns
// follow from the product, so rows differ only by product, code text and the pack note of a MAKE row
// that points at the product. Fewer columns make a statement the server prepares in a fraction of the
// time, which is most of a scan's cost.
const char* kLookupSql = R"SQL(select first 1000 distinct P.PRODUCTID, P.PRODUCTNAME, P.RETAILPRICE, P.QUANTITY,
 P.SELPERKILOGRAM, P.UNIT, B.BARCODE,
 (select first 1 X.USER_NOTE from MAKE X where X.PRODUCTLINK = M.PRODUCTID order by X.LINKID + 0) as THECASE
from BARCODE B join PRODUCT P on P.PRODUCTID = B.PRODUCTID left join MAKE M on M.PRODUCTLINK = P.PRODUCTID
where lower(B.BARCODE) = lower(?) and B.TYPE <> 'Cost C' and coalesce(P.ONHOLD, 'no') <> 'yes'
order by P.PRODUCTNAME)SQL";

}  // namespace

RScanMatch LocateCode(const QString& code) {
  RScanMatch match;
  // Prepared once per transaction: a sale's scans run it at every line.
  static const QString sql = QString::fromLatin1(kLookupSql);
  QSqlQuery& q = ExecKept(TSaleLifecycle::Db(), sql, {code});
  // By position: the driver answers a look-up by column name with a catalogue query per money column.
  while (NextKept(TSaleLifecycle::Db(), q, sql)) {
    if (match.Count == 0) {
      RScanRow r;
      r.ProductID = q.value(0).toInt();
      r.ProductName = q.value(1).toString();
      r.RetailPrice = q.value(2).toDouble();
      r.Quantity = q.value(3).toDouble();
      r.SelPerKilogram = q.value(4).toString();
      r.Unit = q.value(5).toString();
      match.First = r;
    }
    ++match.Count;
  }
  return match;
}

}  // namespace entry
