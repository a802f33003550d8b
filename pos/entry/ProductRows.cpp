/*
 * Turns rows of the store database into the plain structs that pricing and product entry work on.
 * Two column lists, kProductColumns and kButtonColumns, are tied by position to ProductFrom and
 * ButtonFrom, while special-price rows are read by column name through ReadWindow.
 * ReadProductEntryRows gathers in one statement what ReadProductRow, ReadSupplierLink,
 * ReadOrdersRemaining, ReadDiscountRows and ReadVolumeLimit give one at a time, so a changed
 * filter or sort order has to be changed in both places. It only reports whether special rows
 * exist; ReadSpecialRows then fetches them. Where a table can hold several matching rows, the
 * lowest key decides.
 */
#include "pos/entry/ProductRows.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace entry {

namespace {

// Stored amounts pass through Currency first, so they take its fixed scale before they become
// doubles.
double Money(const QVariant& v) { return platform::Currency::FromVariant(v).ToDouble(); }
// A null column stays a null QString; ReadStockCode depends on that when it tests its codes with
// isNull().
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Reads by name because its callers select every column. A name the record does not hold gives an
// invalid QVariant, which ends up here as false, 0 or an invalid time or date, without an error.
RSpecialWindow ReadWindow(const QSqlQuery& q) {
  const QSqlRecord r = q.record();
  RSpecialWindow w;
  w.PriceSpecialID = r.value("PRICESPECIALID").toInt();
  w.Active = r.value("ACTIVE").toBool();
  w.Category = Text(r.value("CATEGORY"));
  // The flag is text, not a boolean: "T" and " t " both count as set, and anything else, null
  // included, as not set.
  w.AllowOnly = Text(r.value("ALLOWONLY")).trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
  w.SpecificDays = r.value("SPECIFICDAYS").toBool();
  // Both arrays run Monday first, the index order of Days, DayStart and DayEnd, and must stay in
  // step: index 2 reads WEDNESDAY, WED_START and WED_END.
  static const char* const days[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
  static const char* const prefixes[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  for (int d = 0; d < 7; ++d) {
    w.Days[d] = r.value(days[d]).toBool();
    w.DayStart[d] = r.value(QString(prefixes[d]) + "_START").toTime();
    w.DayEnd[d] = r.value(QString(prefixes[d]) + "_END").toTime();
  }
  w.PerDaySpecial = r.value("PERDAYSPECIAL").toBool();
  w.StartTime = r.value("STARTTIME").toTime();
  w.EndTime = r.value("ENDTIME").toTime();
  w.StartDate = r.value("STARTDATE").toDate();
  w.EndDate = r.value("ENDDATE").toDate();
  w.LoyaltyInv = r.value("LOYALTYINV").toBool();
  w.LoyaltyInvDisc = r.value("LOYALTYINVDISC").toDouble();
  w.LoyaltyDaysValid = r.value("LOYALTYDAYSVALID").toInt();
  return w;
}

// The order is a contract with ButtonFrom, which reads by number: SUBMENU is value 5 and
// USERACCESS value 11. A column put in the middle shifts all those after it.
constexpr const char* kButtonColumns =
    "BID, NAME, PAGE, CAPTION, PRODUCTID, SUBMENU, SUBPAGENUM, LISTPRICE, PRICELOCATION, QTYLOCATION, HINT, "
    "USERACCESS";

// Steps to the first row itself, so it wants a query that has run but not been advanced. No row
// gives nullopt, which is how the three button reads report an unknown button.
std::optional<RButtonRow> ButtonFrom(QSqlQuery& q) {
  if (!q.next()) return std::nullopt;
  RButtonRow b;
  b.BID = q.value(0).toInt();
  b.Name = Text(q.value(1));
  b.Page = q.value(2).toInt();
  b.Caption = Text(q.value(3));
  b.ProductID = q.value(4).toInt();
  b.SubMenu = q.value(5).toBool();
  b.SubPageNum = q.value(6).toInt();
  b.ListPrice = q.value(7).toBool();
  b.PriceLocation = Text(q.value(8));
  b.QtyLocation = Text(q.value(9));
  b.Hint = Text(q.value(10));
  b.UserAccess = q.value(11).toBool();
  return b;
}

}  // namespace

// IsYes and IsNo are not opposites: an empty or null flag answers false to both, so a caller can
// tell "not filled in" from a plain no.
bool IsYes(const QString& flag) { return flag.trimmed().compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0; }
bool IsNo(const QString& flag) { return flag.trimmed().compare(QLatin1String("no"), Qt::CaseInsensitive) == 0; }

namespace {

// Add a column at the end, and extend ProductFrom and kProductColumnCount with it.
// ReadProductEntryRows looks for its own values right after these 36; with 37 columns and the
// count left at 36, the new column would be read as the supplier.
constexpr const char* kProductColumns =
    "PRODUCTID, PRODUCTNAME, INVDESCRIPTION, AIRTIME, VOLUME_CONSTRAINT, CASESIZE, MODIFIERCOST, GUID, ONHOLD, "
    "EXCHANGEITEM, DISALLOWRETURN, SOLDNEGATIVE, QUANTITY, PLINKEDFLAG, SERIALNUMBER, RETAILPRICE, WHOLESALE, "
    "OTHER, OTHER2, COSTPRICE, CATEGORIE, SELPERKILOGRAM, ATT_3, VATINC, UNIT, FLAVOUR, \"SIZE\", ALLOWCLIENTDISC, "
    "MAXDISCOUNT, PERBARCODE, MIN_AMOUNT, SPECIALID, SPECIALPRICE, SPECIALCOST, RRP_1, RRP_2";
// The columns above come first in the row.
constexpr int kProductColumnCount = 36;

// Expects the query to stand on a row already and kProductColumns to open the select list; columns
// after them do not disturb it, which lets both product reads share it.
RProductRow ProductFrom(const QSqlQuery& q) {
  // By position: the driver answers a record() with one catalogue query per money column, at every scan.
  RProductRow p;
  p.Price.ProductID = q.value(0).toInt();
  p.ProductName = Text(q.value(1));
  p.InvDescription = Text(q.value(2));
  p.AirTime = q.value(3).toInt();
  p.VolumeConstraint = q.value(4).toDouble();
  p.CaseSize = q.value(5).toDouble();
  p.ModifierCost = q.value(6).toBool();
  p.Guid = Text(q.value(7));
  p.OnHold = Text(q.value(8));
  p.ExchangeItem = Text(q.value(9));
  p.DisallowReturn = Text(q.value(10));
  p.SoldNegative = Text(q.value(11));
  p.Quantity = q.value(12).toDouble();
  p.PLinkedFlag = q.value(13).toBool();
  p.SerialNumber = Text(q.value(14));
  p.Price.RetailPrice = Money(q.value(15));
  p.Price.WholeSale = Money(q.value(16));
  p.Price.Other = Money(q.value(17));
  p.Price.Other2 = Money(q.value(18));
  p.Price.CostPrice = Money(q.value(19));
  p.Price.Categorie = Text(q.value(20));
  p.Price.SelPerKilogram = Text(q.value(21));
  p.VatRate = Text(q.value(22));
  p.VATInc = Text(q.value(23));
  p.Unit = Text(q.value(24));
  p.Flavour = Text(q.value(25));
  p.Size = Text(q.value(26));
  p.Price.AllowClientDisc = q.value(27).toBool();
  p.Price.MaxDiscount = q.value(28).toDouble();
  p.Price.PerBarcode = q.value(29).toBool();
  p.MinAmount = Money(q.value(30));
  p.Price.SpecialID = q.value(31).toInt();
  p.Price.SpecialPrice = Money(q.value(32));
  p.Price.SpecialCost = Money(q.value(33));
  p.Rrp1 = Money(q.value(34));
  p.Rrp2 = Money(q.value(35));
  return p;
}

}  // namespace

std::optional<RProductRow> ReadProductRow(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, QStringLiteral("select %1 from PRODUCT where PRODUCTID = ?").arg(kProductColumns), {productId});
  if (!q.next()) return std::nullopt;
  return ProductFrom(q);
}

std::optional<RProductEntryRows> ReadProductEntryRows(const QSqlDatabase& db, int productId,
                                                      const QString& buttonCaption, int page) {
  // One statement instead of one per row kind: the first of each by key, as the single reads take it. A
  // DISCOUNT row without a figure counts as 0, apart from no row at all. The special rows are only looked
  // for: most products have none, and ReadSpecialRows reads them when there are.
  // Prepared once per transaction: a sale's scans run it at every line.
  static const QString sql =
      QStringLiteral(
          "select %1, "
          "(select first 1 R.SUPPLIERID from RELATEDSUPPP R where R.PRODUCTID = P.PRODUCTID order by R.RELATEDSUPPPID), "
          "iif(exists(select 1 from RELATEDSUPPP R where R.PRODUCTID = P.PRODUCTID), 1, 0), "
          "(select first 1 O.OR_REMAIN from ORDERSREMAIN O where O.OR_PID = P.PRODUCTID and O.OR_ACTIVE = true "
          "order by O.OR_ID), "
          "iif(exists(select 1 from ORDERSREMAIN O where O.OR_PID = P.PRODUCTID and O.OR_ACTIVE = true), 1, 0), "
          "(select first 1 coalesce(D.DISC, 0) from DISCOUNT D where D.PRODUCTID = P.PRODUCTID "
          "and D.CAPTION = 'Discounted' and D.PAGE = 0 order by D.DISCOUNTID), "
          "(select first 1 coalesce(D.DISC, 0) from DISCOUNT D where D.PRODUCTID = P.PRODUCTID "
          "and D.CAPTION = ? and D.PAGE = ? order by D.DISCOUNTID), "
          "(select sum(INVC_CONSTRAINT) from INVCONSTRAINTS where INVC_STATUS = 'A'), "
          "iif(exists(select 1 from SPECIALPRICECAT S where (S.LOYALTYINV = true and S.ACTIVE = true) "
          "or (S.CATEGORY = P.CATEGORIE and S.ALLOWONLY = 'T') or S.PRICESPECIALID = coalesce(P.SPECIALID, 0)), 1, 0) "
          "from PRODUCT P where P.PRODUCTID = ?")
          .arg(kProductColumns);
  // The values bind in the order of the question marks in the text: the button's caption and page
  // sit in a subselect ahead of the final where, so the product comes last.
  QSqlQuery& q = ExecKept(db, sql, {buttonCaption, page, productId});
  // q refers to a query kept beyond this call, so the values are copied into r before returning.
  if (!NextKept(db, q, sql)) return std::nullopt;
  RProductEntryRows r;
  r.Product = ProductFrom(q);
  const int c = kProductColumnCount;
  // The flag beside the value tells a missing row from a row with a null in it: no link leaves
  // Supplier empty, a link with a null SUPPLIERID gives 0, just as ReadSupplierLink does. The
  // remaining orders work the same way.
  if (q.value(c + 1).toInt() > 0) r.Supplier = q.value(c).toInt();
  if (q.value(c + 3).toInt() > 0) r.OrdersRemaining = q.value(c + 2).toDouble();
  // No flag is needed for the discounts: the coalesce turns a null figure into 0, so a null here
  // can only mean there is no row.
  if (!q.value(c + 4).isNull()) r.Discounts.Standing = q.value(c + 4).toDouble();
  if (!q.value(c + 5).isNull()) r.Discounts.Button = q.value(c + 5).toDouble();
  r.VolumeLimit = q.value(c + 6).toDouble();
  // The exists test repeats the where clause of ReadSpecialRows. If the two drift apart, a caller
  // that trusts this flag would skip special rows that exist. The coalesce of SPECIALID to 0
  // matches toInt, which reads a null id as 0.
  r.AnySpecialRows = q.value(c + 7).toInt() != 0;
  return r;
}

// A link whose SUPPLIERID is null comes back as 0; nullopt is kept for a product with no link row.
std::optional<int> ReadSupplierLink(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select first 1 SUPPLIERID from RELATEDSUPPP where PRODUCTID = ? order by RELATEDSUPPPID",
                        {productId});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

// As with the supplier link, an active row with a null OR_REMAIN gives 0 and only a missing row
// gives nullopt.
std::optional<double> ReadOrdersRemaining(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 OR_REMAIN from ORDERSREMAIN where OR_PID = ? and OR_ACTIVE = true "
                        "order by OR_ID",
                        {productId});
  if (!q.next()) return std::nullopt;
  return q.value(0).toDouble();
}

// Sorted by PRICESPECIALID, so the lowest id wins within each kind. The choice between the kinds
// is not made here.
RSpecialRows ReadSpecialRows(const QSqlDatabase& db, const QString& category, int specialId) {
  // One pass over the few special rows; the first of each kind counts.
  QSqlQuery q = ExecSql(db,
                        "select * from SPECIALPRICECAT where (LOYALTYINV = true and ACTIVE = true) "
                        "or (CATEGORY = ? and ALLOWONLY = 'T') or PRICESPECIALID = ? order by PRICESPECIALID",
                        {category, specialId});
  RSpecialRows rows;
  while (q.next()) {
    const RSpecialWindow w = ReadWindow(q);
    // The where clause joins three conditions with "or", so each row is tested again to learn
    // which of them it met. One row can fill several slots: an active loyalty row whose id is also
    // specialId becomes both LoyaltyOffer and ProductSpecial.
    if (!rows.LoyaltyOffer && w.LoyaltyInv && w.Active) rows.LoyaltyOffer = w;
    if (!rows.CategoryRestriction && w.Category == category && w.AllowOnly) rows.CategoryRestriction = w;
    if (!rows.ProductSpecial && w.PriceSpecialID == specialId) rows.ProductSpecial = w;
  }
  return rows;
}

RDiscountRows ReadDiscountRows(const QSqlDatabase& db, int productId, const QString& buttonCaption, int page) {
  QSqlQuery q = ExecSql(db,
                        "select CAPTION, PAGE, DISC from DISCOUNT where PRODUCTID = ? "
                        "and ((CAPTION = 'Discounted' and PAGE = 0) or (CAPTION = ? and PAGE = ?)) order by DISCOUNTID",
                        {productId, buttonCaption, page});
  RDiscountRows rows;
  while (q.next()) {
    // The query can return rows of both kinds, so each is sorted out again by caption and page.
    // The two tests are independent: for a button captioned "Discounted" on page 0 the same row
    // fills Standing and Button. A null DISC counts as 0.
    const bool standing = q.value(0).toString() == QLatin1String("Discounted") && q.value(1).toInt() == 0;
    if (standing && !rows.Standing) rows.Standing = q.value(2).toDouble();
    if (q.value(0).toString() == buttonCaption && q.value(1).toInt() == page && !rows.Button)
      rows.Button = q.value(2).toDouble();
  }
  return rows;
}

// Without a product in the filter, the lowest DISCOUNTID among all products with this caption and
// page decides. A null DISC gives 0, no row gives nullopt.
std::optional<double> ReadCaptionDiscount(const QSqlDatabase& db, const QString& caption, int page) {
  QSqlQuery q = ExecSql(db, "select first 1 DISC from DISCOUNT where CAPTION = ? and PAGE = ? order by DISCOUNTID",
                        {caption, page});
  if (!q.next()) return std::nullopt;
  return q.value(0).toDouble();
}

double ReadVolumeLimit(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select sum(INVC_CONSTRAINT) as volume from INVCONSTRAINTS where INVC_STATUS = 'A' ");
  return q.next() ? q.value(0).toDouble() : 0;
}

QString ReadFirstMakeType(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", {productId});
  return q.next() ? Text(q.value(0)) : QString();
}

QList<RMakeLink> ReadListedLinks(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTLINK, QUANTITY from MAKE where PRODUCTID = ? and LISTONINV = true "
                        "order by LINKID",
                        {productId});
  // The quantity is cut to a whole number, not rounded: a stored 2.75 is listed as 2.
  QList<RMakeLink> links;
  while (q.next()) links << RMakeLink{q.value(0).toInt(), int(q.value(1).toDouble())};
  return links;
}

platform::Currency ReadLocationPrice(const QSqlDatabase& db, const QString& location, int productId) {
  // Minus one whole unit, that is -1.00. RPriceInputs takes a location price of 0 or less as none,
  // so the marker can be passed straight on.
  const platform::Currency none = platform::Currency::FromRaw(-platform::Currency::Scale);
  if (location.trimmed().isEmpty()) return none;
  QSqlQuery q = ExecSql(db,
                        "select first 1 L.RETAILPRICE, P.RETAILPRICE from LOCATION L "
                        "join PRODUCT P on P.PRODUCTID = L.TABLEID "
                        "where L.TABLEID = ? and upper(L.LOCATION) = upper(?) and L.USERETAILPRICE = true "
                        "order by L.RACKID",
                        {productId, location.trimmed()});
  if (!q.next()) return none;
  const platform::Currency own = platform::Currency::FromVariant(q.value(0));
  // A location flagged to use its own price but holding 0 falls back to the product: 0.00 at the
  // location and 25.00 on the product gives 25.00. When both are 0 the result is 0, not the -1.00
  // marker.
  return own > platform::Currency() ? own : platform::Currency::FromVariant(q.value(1));
}

// USERETAILPRICE plays no part here, so a location can supply a quantity while ReadLocationPrice
// finds no price for it.
double ReadLocationQty(const QSqlDatabase& db, const QString& location, int productId) {
  if (location.trimmed().isEmpty()) return 0;
  QSqlQuery q = ExecSql(db,
                        "select first 1 QUANTITY from LOCATION where TABLEID = ? and upper(LOCATION) = upper(?) "
                        "order by RACKID",
                        {productId, location.trimmed()});
  return q.next() ? q.value(0).toDouble() : 0;
}

// The name is upper-cased before it is bound and the column in the SQL. A blank name is still
// looked up, unlike in the two reads above.
bool LocationExists(const QSqlDatabase& db, const QString& location) {
  return ExecSql(db, "select first 1 1 from LOCATION where upper(LOCATION) = ?", {location.trimmed().toUpper()}).next();
}

QString ReadStockCode(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select TYPE, BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {productId});
  static const char* const order[] = {"Stock C", "Part N", "Bar C", "Cost C"};
  // One slot for each type, in the order of preference above. Rows arrive by BARCODEID and the
  // first code found for a type keeps its slot, so a "Bar C" row read before a "Part N" row still
  // loses to it. A null BARCODE leaves the slot open for a later row of that type.
  QString found[4];
  while (q.next()) {
    const QString type = q.value(0).toString();
    for (int i = 0; i < 4; ++i)
      if (found[i].isNull() && type == QLatin1String(order[i])) found[i] = Text(q.value(1));
  }
  for (const QString& code : found)
    if (!code.isNull()) return code;
  return QString();
}

std::optional<RButtonRow> ReadButton(const QSqlDatabase& db, const QString& name, int page) {
  QSqlQuery q = ExecSql(db, QString("select first 1 %1 from BUTTONS where NAME = ? and PAGE = ? order by BID")
                                .arg(kButtonColumns),
                        {name, page});
  return ButtonFrom(q);
}

// The SUBMENU test belongs in the SQL: were it made on ReadButton's result, an ordinary button
// with the same name and page but a lower BID would hide the sub-menu row.
std::optional<RButtonRow> ReadSubMenuButton(const QSqlDatabase& db, const QString& name, int page) {
  QSqlQuery q = ExecSql(
      db, QString("select first 1 %1 from BUTTONS where NAME = ? and PAGE = ? and SUBMENU = true order by BID")
              .arg(kButtonColumns),
      {name, page});
  return ButtonFrom(q);
}

std::optional<RButtonRow> ReadButtonByBID(const QSqlDatabase& db, int bid) {
  QSqlQuery q = ExecSql(db, QString("select %1 from BUTTONS where BID = ?").arg(kButtonColumns), {bid});
  return ButtonFrom(q);
}

// The names shift on the way: WHOLESALE becomes Wholesale1, OTHER Wholesale2 and OTHER2
// Wholesale3. Values are read by position, so the aliases in the SQL do not matter to this code.
std::optional<RPriceLevels> ReadPriceLevels(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db,
                        "select RETAILPRICE, WHOLESALE as WHOLESALE_1, OTHER as WHOLESALE_2, OTHER2 as WHOLESALE_3, "
                        "RRP_1, RRP_2, COSTPRICE, UNIT, PERBARCODE, SELPERKILOGRAM from PRODUCT where PRODUCTID = ?",
                        {productId});
  if (!q.next()) return std::nullopt;
  RPriceLevels l;
  l.RetailPrice = Money(q.value(0));
  l.Wholesale1 = Money(q.value(1));
  l.Wholesale2 = Money(q.value(2));
  l.Wholesale3 = Money(q.value(3));
  l.Rrp1 = Money(q.value(4));
  l.Rrp2 = Money(q.value(5));
  l.CostPrice = Money(q.value(6));
  l.Unit = Text(q.value(7));
  l.PerBarcode = q.value(8).toBool();
  l.SelPerKilogram = Text(q.value(9));
  return l;
}

// Every special-price row, for the schedules of promotion rules.
QList<RSpecialWindow> ReadAllSpecialRows(const QSqlDatabase& db) {
  // Nothing is filtered, so inactive windows come back too; a caller that wants the running ones
  // has to look at Active.
  QSqlQuery q = ExecSql(db, "select * from SPECIALPRICECAT order by PRICESPECIALID");
  QList<RSpecialWindow> rows;
  while (q.next()) rows.append(ReadWindow(q));
  return rows;
}

}  // namespace entry
