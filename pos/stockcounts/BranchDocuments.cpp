// The branch documents this store uploads, and their package.
#include "pos/stockcounts/BranchDocuments.h"

#include <QtSql/QSqlQuery>

#include "platform/Csv.h"
#include "pos/purchasing/BookOutRecords.h"
#include "shared/FDConnection.h"

namespace stockcounts {

using platform::Currency;

// Works in two passes: the documents first, then the lines of each. The "processed" condition also
// holds when pGUID is given, so an unfinished document gives an empty list; the two dates are
// ignored in that case.
QList<RBranchDocument> BranchDocumentsToSend(const QSqlDatabase& pDb, const QDateTime& pFrom, const QDateTime& pTo,
                                             const QString& pGUID) {
  QList<RBranchDocument> documents;
  QList<int> ids;
  {
    // The inner block ends this query before the line queries start. The window includes pFrom and
    // leaves out pTo, so runs that use one run's end as the next one's start neither skip nor
    // repeat a moment. The number of question marks in the chosen condition must match the values
    // bound below: two for the dates, one for the GUID.
    QSqlQuery q = ExecSql(pDb,
                          QStringLiteral(
                              "select B.BOOKOUTID, B.GUID, B.BOOKOUT_TYPE, B.ORIGIN, B.REFERENCE, B.REFERENCE_OTHER, "
                              "B.SUPPLIER, B.FROM_WH, B.TO_WH, B.CLIENT_GUID, B.USER_GUID, B.STATUS, B.STATUS_BRANCH, "
                              "B.COST_TOTAL, B.VAT_TOTAL, coalesce(B.DATECREATED, B.LASTUPDATED) from BOOKOUT B where "
                              "lower(B.STATUS) = 'processed' and B.BOOKOUT_TYPE in ('vosk transfer', 'branch transfer', "
                              "'branch request') and B.ORIGIN in ('vosk transfer', 'vosk request', 'pos transfer', "
                              "'app transfer', 'pos request') and %1 order by B.LASTUPDATED, B.BOOKOUTID")
                              .arg(pGUID.isEmpty() ? QStringLiteral("B.LASTUPDATED >= ? and B.LASTUPDATED < ?")
                                                   : QStringLiteral("B.GUID = ?")),
                          pGUID.isEmpty() ? QVariantList{pFrom, pTo} : QVariantList{pGUID});
    while (q.next()) {
      RBranchDocument d;
      // The numeric id has no field in RBranchDocument, so it is kept in a second list that grows
      // in step with documents.
      ids << q.value(0).toInt();
      d.GUID = q.value(1).toString();
      d.Type = q.value(2).toString();
      d.Origin = q.value(3).toString();
      d.Reference = q.value(4).toString();
      d.ReferenceOther = q.value(5).toString();
      d.Supplier = q.value(6).toString();
      d.FromWH = q.value(7).toString();
      d.ToWH = q.value(8).toString();
      d.ClientGUID = q.value(9).toString();
      d.UserGUID = q.value(10).toString();
      d.Status = q.value(11).toString();
      d.StatusBranch = q.value(12).toString();
      d.Total = Currency::FromVariant(q.value(13));
      d.Vat = Currency::FromVariant(q.value(14));
      // Holds the creation date, or the last change for a document without one.
      d.Date = q.value(15).toDateTime();
      documents << d;
    }
  }
  for (int i = 0; i < ids.size(); ++i) {
    // The GUID stored on the line wins, and a blank one is filled from the product. The left join
    // keeps lines whose product no longer exists; their GUID may then be empty.
    QSqlQuery l = ExecSql(pDb,
                          "select coalesce(nullif(I.PRODUCT_GUID, ''), P.GUID), I.ITEMCODE, I.PRODUCTNAME, I.CATEGORY, "
                          "I.UNIT, I.VATINC, I.LOCATION, I.QTY, I.QTY_2, I.UNITCOST, I.ITEMVAT, I.UNITRETAIL, I.MOVED "
                          "from BOOKOUTITEM I left join PRODUCT P on P.PRODUCTID = I.PRODUCTID where I.BOOKOUTID = ? "
                          "order by I.BOOKOUTITEM",
                          {ids[i]});
    while (l.next()) {
      RBranchDocLine line;
      line.ProductGUID = l.value(0).toString();
      line.ItemCode = l.value(1).toString();
      line.ProductName = l.value(2).toString();
      line.Category = l.value(3).toString();
      line.Unit = l.value(4).toString();
      line.VatInc = l.value(5).toString();
      line.Location = l.value(6).toString();
      line.Qty = l.value(7).toDouble();
      line.Qty2 = l.value(8).toDouble();
      line.UnitCost = Currency::FromVariant(l.value(9));
      line.ItemVat = Currency::FromVariant(l.value(10));
      line.UnitRetail = Currency::FromVariant(l.value(11));
      line.Moved = l.value(12).toString();
      // Index i names the same document in both lists, so the order of documents must not change
      // before this loop ends.
      documents[i].Lines << line;
    }
  }
  return documents;
}

// Document values are repeated on each of its lines: two documents with 2 and 3 lines give the
// header and 5 lines. A document without lines adds nothing, and an empty list gives the header
// alone.
QByteArray BranchTransferPackage(const QList<RBranchDocument>& pDocuments) {
  QByteArray package = "header\r\n";
  for (const RBranchDocument& d : pDocuments)
    for (const RBranchDocLine& l : d.Lines) {
      // The positions are the layout. Indexes that are not set below stay as empty fields, which
      // keeps the later ones in their places; removing or inserting one would shift what the
      // receiver reads.
      QStringList f(36);
      f[0] = d.GUID;
      f[2] = purchasing::InvDateText(d.Date);
      f[4] = d.Supplier;
      f[5] = d.Total.ToString();
      f[6] = d.Vat.ToString();
      f[7] = l.ProductName;
      f[8] = l.ItemCode;
      f[10] = l.ProductGUID;
      f[11] = l.Category;
      f[12] = QString::number(l.Qty);
      f[13] = l.Moved;
      f[14] = l.UnitCost.ToString();
      f[15] = l.VatInc;
      f[16] = l.ItemVat.ToString();
      f[17] = l.UnitRetail.ToString();
      f[18] = l.Unit;
      f[23] = l.Location;
      f[24] = d.UserGUID;
      f[25] = d.ClientGUID;
      f[26] = d.FromWH;
      f[27] = d.ToWH;
      f[28] = d.Origin;
      f[29] = d.Reference;
      f[31] = d.Type;
      f[32] = d.ReferenceOther;
      // What the receiver reads as the other store's status is the sender's own.
      f[33] = d.Status;
      f[34] = QString::number(l.Qty2);
      package += platform::CsvLine(f).toUtf8() + "\r\n";
    }
  return package;
}

}  // namespace stockcounts
