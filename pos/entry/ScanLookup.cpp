#include "pos/entry/ScanLookup.h"

#include "shared/DataSet.h"
#include "shared/DBConnectionModU.h"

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
where lower(B.BARCODE) = lower(:BCode) and B.TYPE <> 'Cost C' and coalesce(P.ONHOLD, 'no') <> 'yes'
order by P.PRODUCTNAME)SQL";

}  // namespace

RScanMatch LocateCode(const QString& code) {
  RScanMatch match;
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = QString::fromLatin1(kLookupSql);
  q.SetParam("BCode", code);
  q.Open();
  while (!q.Eof()) {
    if (match.Count == 0) {
      RScanRow r;
      r.ProductID = q.FieldValue("PRODUCTID").toInt();
      r.ProductName = q.FieldValue("PRODUCTNAME").toString();
      r.RetailPrice = q.FieldValue("RETAILPRICE").toDouble();
      r.Quantity = q.FieldValue("QUANTITY").toDouble();
      r.SelPerKilogram = q.FieldValue("SELPERKILOGRAM").toString();
      r.Unit = q.FieldValue("UNIT").toString();
      match.First = r;
    }
    ++match.Count;
    q.Next();
  }
  q.Close();
  return match;
}

}  // namespace entry
