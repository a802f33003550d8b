/*
 * Fills client data sets with serial numbers, barcodes and the lines to export, and takes single
 * lines off the export list. The queries that fill a data set go through Load, with their values
 * bound as parameters and their columns renamed by quoted aliases. ExportList picks one of three
 * queries from the register state it is given, and RemoveFromExport changes the status that the
 * third of them selects by.
 */
#include "pos/purchasing/GoodsRecievedDetails.h"

#include <QtSql/QSqlQuery>

#include "pos/core/DBGrid.h"
#include "pos/purchasing/GoodsRecievedViews.h"
#include "shared/FDConnection.h"

namespace purchasing {

namespace {

// Ends in a space and without a where clause, because each caller appends its own condition and
// order. The left join keeps a serial number whose product row is gone, with an empty ProductName.
// The quotes keep the mixed case of the aliases, which the database would otherwise fold.
const char* const kSerialSelect =
    "select s.SERIALNUMBER as \"SerialNumber\", p.PRODUCTNAME as \"ProductName\", s.INVOICENO as \"InvoiceNo\", "
    "s.OPENTABLEID as \"OpentableID\", s.PRODUCTID as \"ProductID\", s.SNLINKID as \"SNLinkID\" "
    "from SNLINK s left join PRODUCT p on p.PRODUCTID = s.PRODUCTID ";

void Load(const QSqlDatabase& db, const QString& sql, const QVariantList& params, TClientDataSet& out) {
  QSqlQuery q = ExecSql(db, sql, params);
  out.LoadFrom(q);
}

// The sale line columns the exchange file takes, from one of the two sets of sale tables.
QString SaleLines(const char* links, const char* lines) {
  // Table names cannot be bound as parameters, so they are put into the text here, while the sale
  // number stays a bound value. Both sets of tables must therefore have the same column names. A
  // link without its sold product drops out through the inner join; a missing supplier or user
  // only leaves the name columns empty.
  return QStringLiteral(
             "select l.OPENTABLEID as \"OpentableID\", l.COMMENT as \"Comment\", p.PRODUCTID as \"ProductID\", "
             "p.PRODUCTNAME as \"ProductName\", s.COMPANYNAME as \"CompanyName\", u.FIRSTNAME as \"FirstName\", "
             "u.LASTNAME as \"LastName\", l.USERID as \"UserID\", l.QUANTITY as \"Quantity\", l.WEIGHT as \"Weight\", "
             "l.SELLTIME as \"SellTime\", l.EXCL as \"Excl\", l.TOTAL as \"Total\", p.RETAILPRICE as \"RetailPrice\", "
             "p.COSTPRICE as \"CostPrice\", p.CATEGORIE as \"Category\", l.PSLINKID as \"PSLinkID\" "
             "from %1 l join %2 p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
             "left join SUPPLIER s on s.SUPPLIERID = p.SUPPID left join USERS u on u.USERID = l.USERID "
             "where l.OPENTABLEID = ? order by l.PSLINKID")
      .arg(QLatin1String(links), QLatin1String(lines));
}

}  // namespace

void SerialNumberView(const QSqlDatabase& db, const QString& pSerialNo, TClientDataSet& out) {
  // The value is upper-cased here and the column in the SQL, so " ab12 " finds a number stored as
  // "Ab12".
  const QString serial = pSerialNo.trimmed().toUpper();
  Load(db, QString::fromLatin1(kSerialSelect) + "where upper(s.SERIALNUMBER) = ? order by s.SNLINKID", {serial}, out);
}

void InvoiceSerials(const QSqlDatabase& db, const QString& pInvoiceNo, TClientDataSet& out) {
  Load(db, QString::fromLatin1(kSerialSelect) + "where upper(s.INVOICENO) = ? order by s.SNLINKID",
       {pInvoiceNo.trimmed().toUpper()}, out);
}

void ProductBarcodes(const QSqlDatabase& db, int pProductID, TClientDataSet& out) {
  // Only the type "Cost C" is renamed, and only in the result: the table keeps its own word, so
  // "Bin" must not be used to look the row up again.
  Load(db,
       "select BARCODE as \"Barcode\", case when TYPE = 'Cost C' then cast('Bin' as varchar(20)) else TYPE end "
       "as \"Type\" from BARCODE where PRODUCTID = ? order by BARCODEID",
       {pProductID}, out);
}

void ExportList(const QSqlDatabase& db, const RGoodsRegisterState& s, TClientDataSet& out) {
  // The order of these tests is the priority: with product 12 and sale 340 both set, only product
  // 12 is listed. The three queries return different columns, so a reader of the data set has to
  // know which case applied.
  if (s.GproductToExport != 0) {
    // Inner joins give one row per related supplier: a product with three suppliers is listed
    // three times, and one with none gives an empty list.
    Load(db,
         "select p.PRODUCTID as \"ProductID\", p.PRODUCTNAME as \"ProductName\", s.COMPANYNAME as \"CompanyName\", "
         "s.SUPPLIERID as \"SupplierID\", p.SELPERKILOGRAM as \"SelPerKilogram\", p.COSTPRICE as \"CostPrice\", "
         "p.RETAILPRICE as \"RetailPrice\", p.CATEGORIE as \"Category\" "
         "from PRODUCT p join RELATEDSUPPP r on r.PRODUCTID = p.PRODUCTID join SUPPLIER s on s.SUPPLIERID = r.SUPPLIERID "
         "where p.PRODUCTID = ? order by s.COMPANYNAME",
         {s.GproductToExport}, out);
    return;
  }
  if (s.GinvNoToExport != 0) {
    // A sale still in the current period has its links there; a closed one only in the permanent tables.
    QSqlQuery open = ExecSql(db, "select first 1 1 from SOLDLINKSTEMP where OPENTABLEID = ?", {s.GinvNoToExport});
    // One link in the current tables is enough to read the whole sale from there; the two sets are
    // never mixed.
    const bool current = open.next();
    Load(db, current ? SaleLines("SOLDLINKSTEMP", "PRODUCTSSOLDTEMP") : SaleLines("SOLDLINKS", "PRODUCTSSOLD"),
         {s.GinvNoToExport}, out);
    return;
  }
  // TotalIncl is worked out by the query, so 100 with a VAT of 15 shows 115; if either value is
  // null, so is the sum.
  Load(db,
       "select g.GOODSID as \"GoodsID\", g.PRODUCTID as \"ProductID\", g.PRODUCTNAME as \"ProductName\", "
       "s.COMPANYNAME as \"CompanyName\", g.QUANTITY as \"Quantity\", g.BONUS as \"Bonus\", g.CREDITQTY as \"CreditQTY\", "
       "g.COSTPRICE as \"CostPrice\", g.TOTAL as \"Total\", g.VAT as \"VAT\", g.TOTAL + g.VAT as \"TotalIncl\", "
       "g.INVOICENO as \"InvoiceNo\", g.LINKTOINVNO as \"LinkToInvNo\", g.DATERECEIVED as \"DateReceived\", "
       "g.SELPERKILOGRAM as \"SelPerKilogram\", g.PORTSTATUS as \"PortStatus\", g.PORTGROUP as \"PortGroup\", "
       "g.STATUS as \"Status\", g.UPLOAD as \"Upload\", g.FWTM as \"FWTM\", g.CREDITNOTE as \"CreditNote\", "
       "g.CREDITFLAG as \"CreditFlag\", g.POSTDATE as \"PostDate\", g.POSTTIME as \"PostTime\", "
       "u.FIRSTNAME as \"FirstName\", u.LASTNAME as \"LastName\", c.CATEGORY as \"Category\" "
       "from GOODSRECIEVED g left join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
       "left join USERS u on u.USERID = g.USERID left join CATEGORY c on c.CATEGORYID = g.CATEGORYID "
       "where g.PORTSTATUS = 'EXPORT' order by g.GOODSID, g.INVOICENO",
       {}, out);
}

bool RemoveFromExport(const QSqlDatabase& db, int pGoodsID) {
  // Only a line still waiting: one another till has sent keeps what that export made of it.
  QSqlQuery q = ExecSql(db, "update GOODSRECIEVED set PORTSTATUS = 'NONE' where GOODSID = ? and PORTSTATUS = 'EXPORT'",
                        {pGoodsID});
  // The status test in the update decides the result: a second call for the same line finds
  // "NONE", changes no row and returns false.
  return q.numRowsAffected() > 0;
}

}  // namespace purchasing
