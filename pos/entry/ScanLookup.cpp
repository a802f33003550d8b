#include "pos/entry/ScanLookup.h"

#include "platform/Exception.h"
#include "pos/core/DataModuleBase.h"
#include "shared/DataSet.h"
#include "shared/DBConnectionModU.h"

namespace entry {

namespace {

QString LookupSql() {
  static const QString sql = [] {
    for (const RNamedQuery& q : NamedQueryCatalogue())
      if (qstrcmp(q.Module, "TDMod4") == 0 && qstrcmp(q.Name, "Locate_BcodeQ_NotBin") == 0)
        return QString::fromUtf8(q.SQL);
    throw platform::Exception("Query Locate_BcodeQ_NotBin is missing");
  }();
  return sql;
}

}  // namespace

RScanMatch LocateCode(const QString& code) {
  RScanMatch match;
  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = LookupSql();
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
