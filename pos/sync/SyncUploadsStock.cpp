// The stock side's upload packages: products in the layout the product download reads, so that a
// catalogue sent by one store lands unchanged in another; product renames and deletions; branch transfers
// and purchase orders in the transfer layout and supplier invoices in the goods-received layout the
// document downloads read; the stock counts and their variance as the stock-count reports show them.
// Fields are quoted as CSV wants, so a name keeps its commas.
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Csv.h"
#include "platform/Currency.h"
#include "pos/purchasing/BookOutRecords.h"
#include "pos/stockcounts/BranchDocuments.h"
#include "pos/stockcounts/StockSheetReport.h"
#include "pos/sync/SyncUploads.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

// Formats a money column for a CSV cell. The parsing and the text form both come from
// platform::Currency, so each amount in these packages is written the same way.
QString Money(const QVariant& v) { return platform::Currency::FromVariant(v).ToString(); }
// A null becomes "0", so a numeric column does not go out blank. Fifteen significant digits hide
// binary rounding: 0.1 + 0.2 goes up as 0.3 and 2.50 as 2.5. QString::number ignores the till's
// regional settings, so the decimal sign is a point.
QString Number(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 15); }
// Unlike Number, a null stamp stays an empty cell, because no date could stand for "none".
// Fractions of a second are dropped.
QString Stamp(const QVariant& v) {
  return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}
QString YesNo(const QVariant& v) { return v.toBool() ? QStringLiteral("YES") : QStringLiteral("NO"); }

// The first code of the kind, as the item-code order of the rest of the program reads codes.
QString CodeOf(const char* type) {
  // The subselect refers to the outer row by the alias p, so a query that uses it needs a PRODUCT
  // p or must swap the alias, as SupplierInvoiceLines does. The type is written straight into the
  // SQL text; pass literals from this code, not data. With several codes of one type the lowest
  // BARCODEID wins, and a product without one gets a null.
  return QStringLiteral("(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.\"TYPE\" = "
                        "'%1' order by b.BARCODEID)")
      .arg(QLatin1String(type));
}

// These names are matched to the values by position alone: ProductLines must stream exactly one
// value per name in this order. A column added here without its value there shifts every later
// cell under the wrong heading.
const char* const kProductHeader[] = {
    "PRODUCTNAME", "INV_DESCRIPTION", "UNIT", "SELPERKILOGRAM", "CONSIGNMENT", "VATINC", "COSTPRICE", "RETAILPRICE",
    "WHOLESALE", "OTHER", "RRP_1", "QUANTITY", "QUANTITY_VARIANCE", "QLOWWARNING", "QLOWINDICATOR", "MAXDISCOUNT",
    "MINMARKUP", "BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE", "PRODUCT_GROUP", "PRODUCT_CATEGORY",
    "PRODUCT_SUB_CATEGORY", "PRODUCTMAKE", "SUPPLIER", "QTY_UPDATE_SKIP", "NEW_PRODUCT_NAME", "BOM", "DESCRIPTION",
    "Perbarcode", "PRODUCTID", "LOGDATE", "SYSTEMID", "other2", "CASESIZE", "MIN_QTY", "MAX_QTY", "ORDER_QTY",
    "MIN_AMOUNT", "MAX_AMOUNT", "SELLBY_DAYS", "USEBY_DAYS", "UPDATE_IMAGE_SKIP", "IMAGE_PATH_URL", "BRAND", "MODEL",
    "COLOUR", "SIZE", "FLAVOUR", "ATT_1", "ATT_2", "ATT_3", "ATT_4", "SPECIALPRICE", "SPECIALCOST"};

// Takes the count separately because the array arrives as a plain pointer and has lost its size;
// callers pass std::size of the same array.
QString Header(const char* const* names, int count) {
  QStringList h;
  for (int i = 0; i < count; ++i) h << QString::fromLatin1(names[i]);
  return platform::CsvLine(h);
}

// Builds one line per product with a positive PRODUCTID. The category is joined by name, ignoring
// case, through a "first 1" subselect; two categories of the same name would otherwise double the
// product's row. Values are read back by column number, so a new select column belongs at the end
// or every index after it must move.
QStringList ProductLines(const QSqlDatabase& db, const RUploadRange& r) {
  // The product's own category names its level; the tree above it gives the group and the category.
  const QString sql =
      QStringLiteral(
          "select p.PRODUCTNAME, p.INVDESCRIPTION, p.UNIT, p.SELPERKILOGRAM, p.CONSIGNMENT, p.VATINC, p.COSTPRICE, "
          "p.RETAILPRICE, p.WHOLESALE, p.OTHER, p.RRP_1, p.QUANTITY, p.QLOWWARNING, p.QLOWINDICATOR, p.MAXDISCOUNT, "
          "p.MINMARKUP, %1, %2, %3, %4, c.CATTYPE, c.CATEGORY, "
          "(select pc.CATEGORY from CATEGORY pc where pc.CATEGORYID = c.SUBID), "
          "(select g.CATEGORY from CATEGORY g where g.CATEGORYID = c.CATGROUP), "
          "(select first 1 m.PRODUCER from MAKER m where m.MAKERID = p.MAKERID), "
          "(select first 1 s.COMPANYNAME from RELATEDSUPPP rs join SUPPLIER s on s.SUPPLIERID = rs.SUPPLIERID "
          " where rs.PRODUCTID = p.PRODUCTID order by rs.RELATEDSUPPPID), "
          "p.BOM, (select first 1 d.NOTE from DESCRIPTION d where d.TABLEID = p.PRODUCTID order by d.DESCRIPTIONID), "
          "p.PERBARCODE, p.PRODUCTID, p.LOGDATE, p.GUID, p.OTHER2, p.CASESIZE, p.MIN_QTY, p.MAX_QTY, p.ORDER_QTY, "
          "p.MIN_AMOUNT, p.MAX_AMOUNT, p.SELLBY_DAYS, p.USEBY_DAYS, "
          "(select first 1 i.PRI_PATH_URL from PRODUCT_IMAGE i where i.PRI_PRODUCTID = p.PRODUCTID and i.PRI_ACTIVE "
          " order by i.PRI_ID), "
          "p.BRAND, p.MODEL, p.COLOUR, p.SIZE, p.FLAVOUR, p.ATT_1, p.ATT_2, p.ATT_3, p.ATT_4, p.SPECIALPRICE, "
          "p.SPECIALCOST, p.CATEGORIE "
          "from PRODUCT p left join CATEGORY c on c.CATEGORYID = (select first 1 c2.CATEGORYID from CATEGORY c2 "
          " where upper(c2.CATEGORY) = upper(p.CATEGORIE) order by c2.CATEGORYID) "
          "where p.PRODUCTID > 0 %5 order by %6")
          .arg(CodeOf("Bar C"), CodeOf("Stock C"), CodeOf("Part N"), CodeOf("Cost C"),
               r.All ? QString() : QStringLiteral("and p.LOGDATE >= ? and p.LOGDATE < ?"),
               r.All ? QStringLiteral("p.PRODUCTID") : QStringLiteral("p.LOGDATE, p.PRODUCTID"));
  // The bound values must match the question marks in the text: the whole catalogue has no date
  // filter and so binds nothing. For a range, From is included and To is not, so a row stamped
  // exactly at the border of two adjoining ranges goes up once.
  QSqlQuery q = ExecSql(db, sql, r.All ? QVariantList() : QVariantList{r.From, r.To});
  QStringList lines;
  while (q.next()) {
    const auto s = [&](int i) { return q.value(i).toString(); };
    QStringList f;
    f << s(0) << s(1) << s(2) << s(3) << s(4) << s(5);
    // Columns 6 to 10 are the five prices, cost, retail, wholesale, OTHER and RRP_1.
    for (int i = 6; i <= 10; ++i) f << Money(q.value(i));
    // The fixed "0" fills QUANTITY_VARIANCE, which has no column in the select; from here on,
    // header positions and select indexes no longer agree.
    f << Number(q.value(11)) << QStringLiteral("0") << s(12) << Number(q.value(13)) << Number(q.value(14))
      << Number(q.value(15));
    // The four code subselects in the order of their arguments: bar code, stock code, part number,
    // cost code.
    f << s(16) << s(17) << s(18) << s(19);
    // Group, category and sub-category from the product's own level.
    QString group, category, sub;
    // CATTYPE says how deep the product's category lies. For a level 3 category "Lager" under
    // "Beer" in the group "Drinks", the cells become Drinks, Beer, Lager. A product attached to
    // "Beer" at level 2 gives Drinks, Beer and an empty sub-category. A level outside 1 to 3
    // leaves the three cells empty.
    const int level = q.value(20).toInt();
    // Null has to be tested before the level, since toInt() turns it into 0 and the product would
    // lose its category name. It also covers a category row that was found but carries no CATTYPE.
    if (q.value(20).isNull()) {
      category = s(53);  // a category the tree does not hold
    } else if (level == 3) {
      sub = s(21);
      category = s(22);
      group = s(23);
    } else if (level == 2) {
      category = s(21);
      group = s(23);
    } else if (level == 1) {
      group = s(21);
    }
    // Column 24 is the maker and 25 the first related supplier; either is empty when the product
    // has none.
    f << group << category << sub << s(24) << s(25);
    // Another store keeps its own quantities.
    f << QStringLiteral("YES") << s(0) << s(26) << s(27) << YesNo(q.value(28));
    // PRODUCTID is the number in this store, while the product's GUID goes out under SYSTEMID.
    f << s(29) << Stamp(q.value(30)) << s(31) << Money(q.value(32));
    for (int i = 33; i <= 36; ++i) f << Number(q.value(i));
    f << Money(q.value(37)) << Money(q.value(38)) << Number(q.value(39)) << Number(q.value(40));
    f << QStringLiteral("NO") << s(41);
    // Brand, model, colour, size, flavour and the four ATT columns are copied as plain text.
    for (int i = 42; i <= 50; ++i) f << s(i);
    f << Money(q.value(51)) << Money(q.value(52));
    lines << platform::CsvLine(f);
  }
  // The header is added last and only over real rows: callers read an empty list as nothing to
  // send, and a lone header would count as a package.
  if (!lines.isEmpty()) lines.prepend(Header(kProductHeader, int(std::size(kProductHeader))));
  return lines;
}

// Renames and deletions of products, as the product history keeps them.
QStringList ProductEditLines(const QSqlDatabase& db, const RUploadRange& r) {
  // The left join keeps a deletion whose PRODUCT row is already gone; its SYSTEMID cell is then
  // empty and the old name and PRODUCTID from the history identify it. Sorting by time and then
  // PTRACKID keeps two renames with the same stamp in the order they were recorded, so A to B
  // comes before B to C.
  QSqlQuery q = ExecSql(db,
                        "select t.PTRACKID, lower(t.TTYPE), t.PRODUCTID, t.PRODUCTNAMEOLD, t.PRODUCTNAME, p.GUID, "
                        "t.TRANTIMESTAMP, t.DUSERID from TRACKPRODUCT t left join PRODUCT p on p.PRODUCTID = "
                        "t.PRODUCTID where t.TRANTIMESTAMP >= ? and t.TRANTIMESTAMP < ? and lower(t.TTYPE) in "
                        "('delete', 'rename') order by t.TRANTIMESTAMP, t.PTRACKID",
                        {r.From, r.To});
  QStringList lines;
  while (q.next())
    lines << platform::CsvLine({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                                Stamp(q.value(6)), q.value(7).toString()});
  if (!lines.isEmpty())
    lines.prepend(platform::CsvLine(
        {"PTRACKID", "TTYPE", "PRODUCTID", "PRODUCTNAMEOLD", "PRODUCTNAME", "SYSTEMID", "TRANTIMESTAMP", "USERID"}));
  return lines;
}

// One name fewer than the columns DocumentLines selects, because the document's date and time are
// merged into INVDATE. Keep both lists in step when either changes.
const char* const kTransferHeader[] = {
    "UNIQUE_IDENTIFIER", "BOOKOUTID", "INVDATE", "CREDIT", "SUPPLIER", "TOTAL", "VAT", "PRODUCTNAME", "ITEMCODE",
    "BOOKOUTITEM", "PRODUCT_GUID", "CATEGORY", "QUANTITY", "MOVED", "COSTPRICE", "VATINC", "ITEMVAT", "RETAILPRICE",
    "UNIT", "DATECREATED", "LASTUPDATED", "SUPPLIERID", "STOCKTAKEID", "LOCATION", "USER_GUID", "CLIENT_GUID",
    "FROM_WH", "TO_WH", "ORIGIN", "REFERENCE", "UNIQUE_JOB", "BOOKOUT_TYPE", "REFERENCE_OTHER", "STATUS_BRANCH",
    "QTY_2", "STATUS"};

// Documents and their lines in the transfer layout, the document's filter in `where`.
QStringList DocumentLines(const QSqlDatabase& db, const QString& where, const QVariantList& params) {
  // The inner join gives one row per document line and repeats the document's own fields, totals
  // included, on each; a document without lines yields nothing. The filter becomes part of the SQL
  // text, so values belong in the parameters, bound in the order of its question marks.
  QSqlQuery q = ExecSql(
      db,
      QStringLiteral(
          "select o.GUID, o.BOOKOUTID, o.BOOKOUTDATE, o.BOOKOUTTIME, o.CREDIT, o.SUPPLIER, o.COST_TOTAL, o.VAT_TOTAL, "
          "i.PRODUCTNAME, i.ITEMCODE, i.BOOKOUTITEM, i.PRODUCT_GUID, i.CATEGORY, i.QTY, i.MOVED, i.UNITCOST, "
          "i.VATINC, i.ITEMVAT, i.UNITRETAIL, i.UNIT, o.DATECREATED, o.LASTUPDATED, o.SUPPLIERID, o.STOCKTAKEID, "
          "i.LOCATION, o.USER_GUID, o.CLIENT_GUID, o.FROM_WH, o.TO_WH, o.ORIGIN, o.REFERENCE, i.UNIQUE_JOB, "
          "o.BOOKOUT_TYPE, o.REFERENCE_OTHER, o.STATUS_BRANCH, i.QTY_2, o.STATUS "
          "from BOOKOUT o join BOOKOUTITEM i on i.BOOKOUTID = o.BOOKOUTID where %1 "
          "order by o.LASTUPDATED, o.BOOKOUTID, i.BOOKOUTITEM")
          .arg(where),
      params);
  QStringList lines;
  while (q.next()) {
    const auto s = [&](int i) { return q.value(i).toString(); };
    // Date and time are stored in separate columns. A missing time counts as midnight, since a
    // null one would not give a valid moment.
    QDateTime at(q.value(2).toDate(), q.value(3).isNull() ? QTime(0, 0) : q.value(3).toTime());
    QStringList f{s(0), s(1), purchasing::InvDateText(at), s(4), s(5), Money(q.value(6)), Money(q.value(7)), s(8), s(9), s(10), s(11),
                  s(12), Number(q.value(13)), s(14), Money(q.value(15)), s(16), Money(q.value(17)),
                  Money(q.value(18)), s(19), Stamp(q.value(20)), Stamp(q.value(21)), s(22), s(23), s(24), s(25), s(26),
                  s(27), s(28), s(29), s(30), s(31), s(32), s(33), s(34), Number(q.value(35)), s(36)};
    lines << platform::CsvLine(f);
  }
  if (!lines.isEmpty()) lines.prepend(Header(kTransferHeader, int(std::size(kTransferHeader))));
  return lines;
}

// The processed transfers and requests, as the receiving store's import reads them.
QStringList TransferLines(const QSqlDatabase& db, const RUploadRange& r) {
  // Selection and layout are left to the stockcounts functions; this one only turns their bytes
  // back into lines. No header is put in front here, and skipping empty parts drops the blank
  // piece a closing line break would leave.
  const auto documents = stockcounts::BranchDocumentsToSend(db, r.From, r.To, r.Guid);
  if (documents.isEmpty()) return {};
  return QString::fromUtf8(stockcounts::BranchTransferPackage(documents)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Purchase orders, in the same layout.
QStringList OrderLines(const QSqlDatabase& db, const RUploadRange& r) {
  const QString filter = QStringLiteral("o.BOOKOUT_TYPE = 'purchase order'");
  // A GUID overrides the range, so a single order can be sent whatever its stamp. The type filter
  // still applies: the GUID of another kind of document finds nothing.
  if (!r.Guid.isEmpty()) return DocumentLines(db, filter + QStringLiteral(" and o.GUID = ?"), {r.Guid});
  return DocumentLines(db, filter + QStringLiteral(" and o.LASTUPDATED >= ? and o.LASTUPDATED < ?"), {r.From, r.To});
}

const char* const kGrvHeader[] = {"UNIQUE_IDENTIFIER", "INVOICENO", "CREDITNOTE", "GOODSID", "SUPPLIERID",
                                  "QUANTITY", "ITEMCODE", "PRODUCTNAME", "CATEGORY", "VATINC", "COSTPRICE",
                                  "ITEMVAT", "RETAILPRICE", "UNIT", "INVDATE", "SUPPLIER", "EXPENSECAT", "TOTAL",
                                  "VAT", "EXPTYPE", "STATUS", "LINETOTAL", "LINEVAT"};

// Supplier-invoice lines in the goods-received layout: the invoice's totals over all its lines.
QStringList SupplierInvoiceLines(const QSqlDatabase& db, const RUploadRange& r) {
  // Rows that share a GUID form one invoice. The range is tested on each row, so an invoice may go
  // up with just its changed lines, whereas a GUID brings all of them.
  const QString where = r.Guid.isEmpty() ? QStringLiteral("g.DATALASTUPDATED >= ? and g.DATALASTUPDATED < ?")
                                         : QStringLiteral("g.GUID = ?");
  // The two sums run over the whole invoice even when the range picks part of it: with lines of
  // 100 and 50 of which the second changed, one row goes out with LINETOTAL 50 and TOTAL 150. VAT
  // per unit is the line's VAT over its quantity, 30 over 4 giving 7.5, and a null or zero
  // quantity gives 0 instead of a division error. The name stored on the line goes before the
  // product's present name.
  QSqlQuery q = ExecSql(
      db,
      QStringLiteral(
          "select g.GUID, g.INVOICENO, g.CREDITNOTE, g.GOODSID, g.SUPPLIERID, g.QUANTITY, %1, "
          "coalesce(g.PRODUCTNAME, p.PRODUCTNAME), (select c.CATEGORY from CATEGORY c where c.CATEGORYID = "
          "g.CATEGORYID), p.VATINC, g.COSTPRICE, iif(coalesce(g.QUANTITY, 0) = 0, 0, g.VAT / g.QUANTITY), "
          "g.RETAILPRICE, p.UNIT, g.DATERECEIVED, s.COMPANYNAME, e.EXPENSECAT, "
          "(select sum(t.TOTAL) from GOODSRECIEVED t where t.GUID = g.GUID), "
          "(select sum(t.VAT) from GOODSRECIEVED t where t.GUID = g.GUID), e.EXPTYPE, g.STATUS, g.TOTAL, g.VAT, g.PRODUCTID "
          "from GOODSRECIEVED g left join PRODUCT p on p.PRODUCTID = g.PRODUCTID "
          "left join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
          "left join EXPENSECAT e on e.EXPENSECATID = g.EXPENSECATID where %2 order by g.GUID, g.GOODSID")
          .arg(CodeOf("Bar C").replace("p.PRODUCTID", "g.PRODUCTID"), where),
      r.Guid.isEmpty() ? QVariantList{r.From, r.To} : QVariantList{r.Guid});
  QStringList lines;
  while (q.next()) {
    const auto s = [&](int i) { return q.value(i).toString(); };
    // A line of a product is a stock line; any other books to its expense category.
    const bool stock = q.value(23).toInt() > 0;
    // A stock line carries the word STOCK in place of an expense category and leaves EXPTYPE
    // empty. A null PRODUCTID reads as 0 and therefore makes an expense line.
    QStringList f{s(0), s(1), s(2), s(3), s(4), Number(q.value(5)), s(6), s(7), s(8), s(9), Money(q.value(10)),
                  Money(q.value(11)), Money(q.value(12)), s(13), purchasing::InvDateText(q.value(14).toDateTime()), s(15),
                  stock ? QStringLiteral("STOCK") : s(16), Money(q.value(17)), Money(q.value(18)),
                  stock ? QString() : s(19), s(20), Money(q.value(21)), Money(q.value(22))};
    lines << platform::CsvLine(f);
  }
  if (!lines.isEmpty()) lines.prepend(Header(kGrvHeader, int(std::size(kGrvHeader))));
  return lines;
}

// The counted lines of the sheets, as the stock-sheet report lists them (no templates, no price updates).
QStringList StockTakeLines(const QSqlDatabase& db, const RUploadRange& r) {
  // A period upload goes by the day of the count, one since the mark by the last change. A sheet
  // counted last week and processed today is thus picked up by today's upload since the mark.
  const QString stamp = r.Period ? QStringLiteral("s.DATE_STOCKTAKE") : QStringLiteral("s.LASTUPDATED");
  // "Is distinct from" keeps sheets whose type is null, which a plain unequal test would drop. The
  // stamp column is put in twice, once for each bound.
  QSqlQuery q = ExecSql(
      db,
      QStringLiteral(
          "select s.STOCKTAKEID, s.GUID, s.STOCKTAKE, s.STOCKTAKE_TYPE, s.PROCESS_STATUS, s.DATE_STOCKTAKE, "
          "s.PROCESS_TIMESTAMP, s.MOVED_FROM, s.MOVED_TO, t.TRACKQTYID, t.PRODUCTID, p.GUID, t.PRODUCTNAME, "
          "t.ITEMCODE, t.QTYOLD, t.QTY, t.QTYVAR, t.PRODCOSTNEW, t.PRODRETAILNEW, t.NOTES "
          "from STOCKTAKES s join TRACKQTYUPDATE t on t.STOCKTAKEID = s.STOCKTAKEID "
          "left join PRODUCT p on p.PRODUCTID = t.PRODUCTID where %1 >= ? and %1 < ? and "
          "s.STOCKTAKE_TYPE is distinct from 'priceUpdate' and trim(coalesce(s.TEMPLATE_TYPE, '')) = '' "
          "order by s.STOCKTAKEID, t.TRACKQTYID")
          .arg(stamp),
      {r.From, r.To});
  QStringList lines;
  while (q.next()) {
    const auto s = [&](int i) { return q.value(i).toString(); };
    lines << platform::CsvLine({s(0), s(1), s(2), s(3), s(4), Stamp(q.value(5)), Stamp(q.value(6)), s(7), s(8), s(9),
                                s(10), s(11), s(12), s(13), Number(q.value(14)), Number(q.value(15)),
                                Number(q.value(16)), Money(q.value(17)), Money(q.value(18)), s(19)});
  }
  if (!lines.isEmpty())
    lines.prepend(platform::CsvLine({"STOCKTAKEID", "GUID", "STOCKTAKE", "STOCKTAKE_TYPE", "PROCESS_STATUS",
                                     "DATE_STOCKTAKE", "PROCESS_TIMESTAMP", "MOVED_FROM", "MOVED_TO", "TRACKQTYID",
                                     "PRODUCTID", "PRODUCT_GUID", "PRODUCTNAME", "ITEMCODE", "QTYOLD", "QTY",
                                     "QTYVAR", "PRODCOSTNEW", "PRODRETAILNEW", "NOTES"}));
  return lines;
}

// One row per sheet of the period, the Summary tab's holding and cost variance.
QStringList VarianceLines(const QSqlDatabase& db, const RUploadRange& r) {
  // Binds two values and reads seven columns by position, so a change to the column order of
  // SheetSummarySql has to be followed here and in the header below.
  QSqlQuery q = ExecSql(db, stockcounts::SheetSummarySql(), {r.From, r.To});
  QStringList lines;
  while (q.next())
    lines << platform::CsvLine({Stamp(q.value(0)), q.value(1).toString(), Money(q.value(2)), Money(q.value(3)),
                                q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
  if (!lines.isEmpty())
    lines.prepend(platform::CsvLine(
        {"DATE_STOCKTAKE", "STOCKTAKE", "HOLDING", "COSTVARIANCE", "PROCESS_STATUS", "STOCKTAKE_TYPE", "STOCKTAKEID"}));
  return lines;
}

}  // namespace

// The store's sync id is left unnamed because these layouts do not need it. A kind without a
// layout here returns an empty list, which a caller cannot tell from a range without rows.
QStringList ExtractStockLines(const QSqlDatabase& pDb, TUploadKind pKind, const RUploadRange& pRange, const QString&) {
  switch (pKind) {
    case TUploadKind::Products: return ProductLines(pDb, pRange);
    case TUploadKind::EditProd: return ProductEditLines(pDb, pRange);
    case TUploadKind::BranchTransfer: return TransferLines(pDb, pRange);
    case TUploadKind::PurchaseOrder: return OrderLines(pDb, pRange);
    case TUploadKind::SupplierInvoice: return SupplierInvoiceLines(pDb, pRange);
    case TUploadKind::StockTake: return StockTakeLines(pDb, pRange);
    case TUploadKind::VarianceReport: return VarianceLines(pDb, pRange);
    default: return {};
  }
}

}  // namespace cloudsync
