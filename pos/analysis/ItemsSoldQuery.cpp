/*
 * Builds one SQL statement listing what was sold and credited in a period, then runs it into rows.
 * BuildItemsSoldQuery maps the view number, then joins the closed and current sale tables' line
 * selects with union all, and for some filters adds rows for invoice discounts. An outer select
 * around that union adds product codes, the sort order and, per invoice, a row limit. SQL text and
 * bound values grow together, so pieces must be appended in the order they appear in the
 * statement. ReadItemsSold takes the finished query and needs no other state.
 */
#include "pos/analysis/ItemsSoldQuery.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Exception.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

constexpr int kPerInvoiceCap = 20000;

// -1 for a credit line, 1 for any other.
const char* const kSign = "(case when SoldLinks.COMMENT = 'credit' then -1 else 1 end)";

// Expr is written twice in a grouped view, once in the select list with Name as its alias and once
// in the group by. Grouped must be false for a sum, since an aggregate can't be grouped by.
struct TColumnExpr {
  QString Expr;
  QString Name;
  bool Grouped = true;  // a non-aggregate the grouped views group by
};

// Text and its bound values, built side by side so that each value sits where its "?" is.
struct TText {
  QString Sql;
  QVariantList Params;
  TText& operator<<(const QString& s) {
    Sql += s;
    return *this;
  }
  // The fragment must hold exactly one "?", because one value is appended for it. A condition with
  // two placeholders takes two calls.
  void Bind(const QString& s, const QVariant& v) {
    Sql += s;
    Params << v;
  }
  void Add(const TText& t) {
    Sql += t.Sql;
    Params += t.Params;
  }
};

QString Signed(const QString& x, bool grouped, const QString& type) {
  // The brackets round the expression matter. A credit with EXCL 100 and COST 60 gives -1 * (100 -
  // 60) = -40; without them it would be -100 - 60 = -160. In a grouped view the cast stays outside
  // the sum, so the total is rounded and not each line.
  const QString v = QString("%1 * (%2)").arg(kSign, x);
  return QString("cast(%1 as %2)").arg(grouped ? "sum(" + v + ")" : v, type);
}

// The amounts of a sold line, summed in the grouped views.
QList<TColumnExpr> Amounts(bool grouped, bool withQuantity) {
  const QString gp = Signed("SoldLinks.EXCL - SoldLinks.COST", grouped, "decimal(15,2)");
  // The divisor for GP%. A credit counts as negative here whatever sign its EXCL is stored with.
  // With EXCL 100 and COST 60, a sale gives 40 / 100 and a credit -40 / -100, so both show 40
  // percent.
  const QString exclSigned = "case when SoldLinks.COMMENT = 'credit' then -abs(SoldLinks.EXCL) else SoldLinks.EXCL end";
  const QString excl = QString("cast(%1 as decimal(15,2))").arg(grouped ? "sum(" + exclSigned + ")" : exclSigned);
  // WEIGHT multiplies by the absolute quantity, so its direction comes from the credit sign alone
  // and a negative quantity doesn't turn it round a second time. The per-invoice view leaves
  // QUANTITYSOLD out here because it places that column earlier in its own list.
  QList<TColumnExpr> a;
  if (withQuantity) a << TColumnExpr{Signed("SoldLinks.QUANTITY", grouped, "decimal(15,2)"), "QUANTITYSOLD", false};
  a << TColumnExpr{Signed("SoldLinks.EXCL", grouped, "decimal(15,6)"), "SOLDEXCLPRICE", false}
    << TColumnExpr{Signed("SoldLinks.TOTAL", grouped, "decimal(15,2)"), "SELPRICE", false}
    << TColumnExpr{Signed("SoldLinks.COST", grouped, "decimal(15,2)"), "COSTPRICE", false}
    << TColumnExpr{gp, "GP", false}
    // A group whose excl adds up to 0 shows no GP%, not an error that empties the list.
    << TColumnExpr{QString("cast(%1 / nullif(%2, 0) * 100 as decimal(15,2))").arg(gp, excl), "GP_P", false}
    << TColumnExpr{Signed("SoldLinks.WEIGHT * abs(SoldLinks.QUANTITY)", grouped, "decimal(15,2)"), "WEIGHT", false};
  return a;
}

TColumnExpr Label(const QString& column) {
  return {QString("cast(ProductsSold.%1 as varchar(150))").arg(column), column};
}
const TColumnExpr kProductId{"ProductsSold.PRODUCTID", "PRODUCTID"};
const TColumnExpr kVatInc{"cast(ProductsSold.VATINC as varchar(10))", "VATINC"};
// Stock figures come from PRODUCT through a left join, so they are null for a sold line whose
// product has no row there; the line itself is still listed.
const TColumnExpr kInStock{"cast(Product.QUANTITY as decimal(15,2))", "QUANTITY"};
const TColumnExpr kPromotion{
    "case when upper(ProductsSold.CATEGORIE) = 'PROMOTION' then cast('yes' as varchar(3)) else cast('no' as varchar(3)) "
    "end",
    "PROMOTION"};
const TColumnExpr kDiscount{"cast(ProductsSold.DISCOUNT as varchar(10))", "DISCOUNT"};
const TColumnExpr kDisc{"cast(ProductsSold.DISC as decimal(15,2))", "DISC"};
const TColumnExpr kLowWarning{"cast(Product.QLOWWARNING as varchar(10))", "QLOWWARNING"};
const TColumnExpr kLowIndicator{"cast(Product.QLOWINDICATOR as double precision)", "QLOWINDICATOR"};
const TColumnExpr kUnit{"cast(ProductsSold.UNIT as varchar(20))", "UNIT"};
const TColumnExpr kCategorie{"cast(ProductsSold.CATEGORIE as varchar(100))", "CATEGORIE"};
const TColumnExpr kComment{"cast(SoldLinks.COMMENT as varchar(20))", "COMMENT"};
// Each literal cast on its own: a case of plain literals pads the shorter one with blanks.
const TColumnExpr kSaleType{
    "case when SaleClient.CLIENTID is null then cast('Cash' as varchar(6)) else cast('Client' as varchar(6)) end",
    "SALETYPE"};

// Optional columns, present only when the user groups by them. The per-invoice view lists COMMENT
// on its own account, so adding it here would give two columns of that name. DiscountRows repeats
// these conditions by hand and must be changed along with them.
QList<TColumnExpr> Extras(const TItemsSoldState& s) {
  QList<TColumnExpr> e;
  if (s.GroupByComment && s.DataFilter != sfPerInvoice) e << kComment;
  if (s.GroupBySaleType) e << kSaleType;
  return e;
}

// The select list of the sold lines for the data filter.
QList<TColumnExpr> SoldColumns(const TItemsSoldState& s) {
  const QString label = LabelColumn(s);
  const QList<TColumnExpr> extras = Extras(s);
  QList<TColumnExpr> c;
  // The order of columns is a contract. The halves of a union are matched by position, so for the
  // product and per-invoice lists any column added, moved or retyped here needs the same change in
  // DiscountRows.
  switch (s.DataFilter) {
    case sfCategory:
      c << Label(label) << kProductId << kCategorie << kVatInc << extras << kPromotion << kDiscount << kDisc
        << kInStock << kLowWarning << kLowIndicator << kUnit << Amounts(true, true);
      break;
    case sfSupplier:
      c << Label(label) << kProductId << TColumnExpr{"cast(Supplier.COMPANYNAME as varchar(200))", "COMPANYNAME"}
        << TColumnExpr{"Supplier.CONSIGNMENT", "CONSIGNMENT"} << kPromotion << kDiscount << kDisc
        << TColumnExpr{"Supplier.SUPPLIERID", "SUPPLIERID"} << kVatInc << kInStock << kLowWarning << kLowIndicator
        << extras << kUnit << Amounts(true, true);
      break;
    case sfPerInvoice: {
      // This view lists single lines, so its amounts are taken unsummed, and SoldLines adds no
      // group by for it.
      QList<TColumnExpr> amounts = Amounts(false, false);
      c << TColumnExpr{"cast(ProductsSold.PRODUCTNAME as varchar(150))", "PRODUCTNAME", false}
        << TColumnExpr{"cast(ProductsSold.INVDESCRIPTION as varchar(150))", "INVDESCRIPTION", false} << kProductId
        << kCategorie << kPromotion << kDiscount << kDisc << kVatInc << kInStock << kLowWarning << kLowIndicator
        << kUnit << kComment << TColumnExpr{Signed("SoldLinks.QUANTITY", false, "decimal(15,2)"), "QUANTITYSOLD"}
        << TColumnExpr{"cast(SoldLinks.INVDATE as timestamp)", "INVDATE"}
        << TColumnExpr{"SoldLinks.OPENTABLEID", "OPENTABLEID"} << extras << amounts;
      break;
    }
    // Products, credits and removed items share this list. The miscellaneous view always labels by
    // INVDESCRIPTION, whatever ShowProductName says, and carries no promotion or discount columns.
    default:
      if (IsMiscView(s))
        c << Label("INVDESCRIPTION") << kProductId << kVatInc << kInStock << extras << kLowWarning << kLowIndicator
          << kUnit << Amounts(true, true);
      else
        c << Label(label) << kProductId << kVatInc << kInStock << extras << kPromotion << kDiscount << kDisc
          << kLowWarning << kLowIndicator << kUnit << Amounts(true, true);
  }
  return c;
}

QString SelectList(const QList<TColumnExpr>& columns) {
  QStringList out;
  for (const TColumnExpr& c : columns) out << c.Expr + " as " + c.Name;
  return out.join(", ");
}

// Groups by the full expressions, not their aliases, so that each non-aggregate of the select list
// reappears here exactly as it was selected.
QString GroupBy(const QList<TColumnExpr>& columns) {
  QStringList out;
  for (const TColumnExpr& c : columns)
    if (c.Grouped) out << c.Expr;
  return out.join(", ");
}

struct TTableNames {
  const char* Header;
  const char* Lines;
  const char* Products;
};
// Both sets are read under the same aliases, which lets one set of column expressions and
// conditions serve either.
TTableNames Tables(TSaleTables set) {
  if (set == TSaleTables::Closed) return {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"};
  return {"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"};
}

// These three keys are columns of CLIENTTRANS, so that table is joined as a filter only when one
// of them is set. The user key is on the sold line itself and needs no join.
bool ClientFilter(const TItemsSoldState& s) { return s.ClientID > 0 || s.BranchID > 0 || s.RepID > 0; }

// The lines are narrowed to one product (or the miscellaneous lines), which its own index finds.
bool ProductKeyed(const TItemsSoldState& s) {
  return (s.DataFilter == sfProduct || s.DataFilter == sfPerInvoice) && s.ViewInteger == 4 &&
         (IsMiscView(s) || s.ProductID > 0);
}

// The sold lines of one set of sale tables; the tables carry the same alias in both sets.
TText SoldLines(const TItemsSoldState& s, TSaleTables set) {
  const TTableNames t = Tables(set);
  const QList<TColumnExpr> columns = SoldColumns(s);
  TText q;
  q << "select " << SelectList(columns) << " from ";
  // Firebird joins outer joins in the written order, so the written order is the plan: one product's lines
  // are found through the product, any other list through the period's sale headers. Left to itself the
  // optimizer walks a whole sale table whenever the index statistics are older than the rows.
  const QString stock = " left join PRODUCT Product on ProductsSold.PRODUCTID = Product.PRODUCTID";
  const QString supplier =
      s.DataFilter == sfSupplier ? " left join SUPPLIER Supplier on ProductsSold.SUPPID = Supplier.SUPPLIERID" : "";
  // Both branches must introduce the same aliases, because the joins and conditions that follow
  // don't know which one was taken.
  if (ProductKeyed(s)) {
    q << t.Products << " ProductsSold" << stock << supplier << " join " << t.Lines
      << " SoldLinks on SoldLinks.PRODUCTSSOLDID = ProductsSold.PRODUCTSSOLDID join " << t.Header
      << " OPENTABEL on SoldLinks.OPENTABLEID = OPENTABEL.OPENTABLEID";
  } else {
    // The state test below keeps only headers that have lines: the left join lists nothing more.
    q << t.Header << " OPENTABEL left join " << t.Lines << " SoldLinks on SoldLinks.OPENTABLEID = OPENTABEL.OPENTABLEID join "
      << t.Products << " ProductsSold on SoldLinks.PRODUCTSSOLDID = ProductsSold.PRODUCTSSOLDID" << stock << supplier;
  }
  // A left join, so that a sale without a client stays in the list and shows as Cash. It has an
  // alias of its own because the client filter below may join the same table again, as an inner
  // join that drops such sales.
  if (s.GroupBySaleType) q << " left join CLIENTTRANS SaleClient on SoldLinks.OPENTABLEID = SaleClient.OPENTABLEID";
  if (ClientFilter(s)) q << " join CLIENTTRANS ClientTrans on ClientTrans.OPENTABLEID = SoldLinks.OPENTABLEID";
  if (s.DataFilter == sfPerInvoice) {
    // Whole days through the date index, then the period's time of day on every day of it.
    q.Bind(" where OPENTABEL.INVDATESTAMP >= ?", QDateTime(s.StartDate.date(), QTime(0, 0)));
    // The upper bound is midnight after the last day and is excluded, so the last day counts in
    // full. With a period from Monday 08:00 to Wednesday 17:00, this view lists sales between
    // 08:00 and 17:00 on each of the three days, while the other views also take in the evenings
    // and nights between.
    q.Bind(" and OPENTABEL.INVDATESTAMP < ?", QDateTime(s.EndDate.date().addDays(1), QTime(0, 0)));
    q.Bind(" and cast(OPENTABEL.INVDATESTAMP as time) between ?", s.StartDate.time());
    q.Bind(" and ?", s.EndDate.time());
    if (s.VatFlag == 1) q << " and ProductsSold.VATINC = 'yes'";
    if (s.VatFlag == 2) q << " and ProductsSold.VATINC = 'no'";
  } else {
    q.Bind(" where OPENTABEL.INVDATESTAMP between ?", s.StartDate);
    q.Bind(" and ?", s.EndDate);
  }
  if (s.NoCharge) q << " and SoldLinks.EXCL = 0 and SoldLinks.COST = 0 and SoldLinks.TOTAL = 0";
  // Starts from credits alone for the credits list and from credited and closed lines otherwise; a
  // line with any other COMMENT, or none, is left out.
  if (s.DataFilter == sfCredits)
    q << " and SoldLinks.COMMENT = 'credit'";
  else
    q << " and SoldLinks.COMMENT in ('credit', 'closed')";
  if (s.DataFilter == sfRemoved) q << " and SoldLinks.QUANTITY < 0";
  // A key of 0 or less means no filter. The aliases used by the client, branch and rep conditions
  // exist because ClientFilter tests the same three keys.
  if (s.ClientID > 0) q.Bind(" and ClientTrans.CLIENTID = ?", s.ClientID);
  if (s.BranchID > 0) q.Bind(" and ClientTrans.BRANCHID = ?", s.BranchID);
  if (s.UserID > 0) q.Bind(" and SoldLinks.USERID = ?", s.UserID);
  if (s.RepID > 0) q.Bind(" and ClientTrans.REPID = ?", s.RepID);
  // A chosen product narrows the list only in view 4, just as a category does in view 3 and a
  // supplier in view 2. In other views the key is ignored even if it is set.
  if ((s.DataFilter == sfProduct || s.DataFilter == sfPerInvoice) && s.ViewInteger == 4) {
    if (IsMiscView(s))
      q.Bind(" and ProductsSold.INVDESCRIPTION = ?", QStringLiteral("MISCELLANEOUS"));
    else if (s.ProductID > 0)
      q.Bind(" and ProductsSold.PRODUCTID = ?", s.ProductID);
  }
  if (s.DataFilter == sfCategory && s.ViewInteger == 3) {
    switch (s.CatType) {
      case 1: q.Bind(" and ProductsSold.CATEGORIE in (select CATEGORY from CATEGORY where CATGROUP = ?)", s.CatID); break;
      // Matches categories under the given parent as well as the category with that key itself, so
      // the same key is bound twice. The bracket opened in the first fragment is closed in the
      // second.
      case 2:
        q.Bind(" and ProductsSold.CATEGORIE in (select CATEGORY from CATEGORY where SUBID = ?", s.CatID);
        q.Bind(" or CATEGORYID = ?)", s.CatID);
        break;
      case 3: q.Bind(" and ProductsSold.CATEGORIE in (select CATEGORY from CATEGORY where CATEGORYID = ?)", s.CatID); break;
      // Here the category is matched by its name. ExclCat 1 turns the test round and lists
      // everything but that category.
      default: q.Bind(s.ExclCat == 1 ? " and ProductsSold.CATEGORIE <> ?" : " and ProductsSold.CATEGORIE = ?", s.Category);
    }
  }
  if (s.DataFilter == sfSupplier && s.ViewInteger == 2) q.Bind(" and Supplier.SUPPLIERID = ?", s.SupplierID);
  // Grouping happens inside each table set, before the union, so a product sold in both sets comes
  // back as two rows.
  if (s.DataFilter != sfPerInvoice) q << " group by " << GroupBy(columns);
  return q;
}

// One row per sale of the period that carries an invoice discount, shaped as the sold lines' rows.
TText DiscountRows(const TItemsSoldState& s, TSaleTables set) {
  const TTableNames t = Tables(set);
  // The rate as a divisor with two decimals. At 15 percent it is 1.15, so a DISCOUNTED of 115 on a
  // closed sale gives SOLDEXCLPRICE -100 and SELPRICE -115. At 0 percent the amount is used
  // undivided.
  const double factor = std::round((1 + s.PerVat / 100) * 100) / 100;
  // The reverse of the sold lines' sign: a discount takes away from a sale, and on a credit it
  // gives back part of what the credit took.
  const QString amountSign = "(case when OPENTABEL.COMMENT = 'credit' then 1 else -1 end)";
  const QString excl = s.PerVat == 0 ? QString("OPENTABEL.DISCOUNTED")
                                     : QString("(OPENTABEL.DISCOUNTED / %1)").arg(QString::number(factor, 'f', 2));
  const QString name = "cast('Inv ' || OPENTABEL.OPENTABLEID || ' discount' as varchar(150))";
  const QString vatInc =
      "case when OPENTABEL.TABLEVAT <> 0 then cast('yes' as varchar(10)) else cast('no' as varchar(10)) end";
  // The discount as a percentage of the sale, so 10 off a TOTAL of 200 shows 5. A sale with TOTAL
  // 0 shows 0, which avoids a division by zero.
  const QString disc =
      "cast(case when OPENTABEL.TOTAL = 0 then 0 else (OPENTABEL.DISCOUNTED / OPENTABEL.TOTAL) * 100 end as "
      "decimal(15,2))";
  const QString noText = "cast('no' as varchar(10))";
  const QString amounts = QString(
                              "cast(1 as decimal(15,2)) as QUANTITYSOLD, cast(%1 * %2 as decimal(15,6)) as SOLDEXCLPRICE, "
                              "cast(%1 * OPENTABEL.DISCOUNTED as decimal(15,2)) as SELPRICE, cast(0 as decimal(15,2)) as "
                              "COSTPRICE, cast(0 as decimal(15,2)) as GP, cast(0 as decimal(15,2)) as GP_P, cast(0 as "
                              "decimal(15,2)) as WEIGHT")
                              .arg(amountSign, excl);
  const QString saleType = kSaleType.Expr;
  TText q;
  q << "select ";
  if (s.DataFilter == sfPerInvoice) {
    // Values follow the per-invoice columns one for one, with -1 standing in for the product key.
    // They need no aliases, since a union takes its column names from its first select.
    q << name << ", " << name << ", -1, cast('INV DISCOUNT' as varchar(100)), cast('no' as varchar(3)), "
      << "cast('yes' as varchar(10)), " << disc << ", " << vatInc << ", cast(1 as decimal(15,2)), " << noText
      << ", cast(null as double precision), cast('unit' as varchar(20)), cast(OPENTABEL.COMMENT as varchar(20)), "
      << "cast(1 as decimal(15,2)), cast(OPENTABEL.INVDATESTAMP as timestamp), OPENTABEL.OPENTABLEID";
    if (s.GroupBySaleType) q << ", " << saleType;
    // The line amounts of this view carry no quantity column of their own.
    q << ", " << QString(amounts).remove("cast(1 as decimal(15,2)) as QUANTITYSOLD, ");
  } else {
    // Follows the product list's columns, with the optional ones in the same place as Extras puts
    // them: after the stock quantity, comment before sale type.
    q << name << ", -1, " << vatInc << ", cast(1 as decimal(15,2))";
    if (s.GroupByComment) q << ", cast(OPENTABEL.COMMENT as varchar(20))";
    if (s.GroupBySaleType) q << ", " << saleType;
    q << ", cast('no' as varchar(3)), cast('yes' as varchar(10)), " << disc << ", " << noText
      << ", cast(null as double precision), cast('unit' as varchar(20)), " << amounts;
  }
  q << " from " << t.Header << " OPENTABEL";
  if (s.GroupBySaleType) q << " left join CLIENTTRANS SaleClient on OPENTABEL.OPENTABLEID = SaleClient.OPENTABLEID";
  if (s.DataFilter == sfPerInvoice) {
    // Whole days, through the date index.
    q.Bind(" where OPENTABEL.INVDATESTAMP >= ?", QDateTime(s.StartDate.date(), QTime(0, 0)));
    q.Bind(" and OPENTABEL.INVDATESTAMP < ?", QDateTime(s.EndDate.date().addDays(1), QTime(0, 0)));
  } else {
    q.Bind(" where OPENTABEL.INVDATESTAMP between ?", s.StartDate);
    q.Bind(" and ?", s.EndDate);
  }
  q << " and OPENTABEL.COMMENT in ('credit', 'closed') and OPENTABEL.DISCOUNTED <> 0";
  return q;
}

QString ItemCode(const char* type, const char* name) {
  // Takes the product's barcode of the given type with the lowest BARCODEID, or null if it has
  // none. It refers to TheTable, so it works only in the outer select. Type and name are spliced
  // into the text and must stay fixed strings.
  return QString("(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = TheTable.PRODUCTID and b.\"TYPE\" = "
                 "'%1' order by b.BARCODEID) as %2")
      .arg(type, name);
}

}  // namespace

QString LabelColumn(const TItemsSoldState& s) { return s.ShowProductName ? "PRODUCTNAME" : "INVDESCRIPTION"; }

bool IsMiscView(const TItemsSoldState& s) {
  return s.DataFilter == sfProduct && s.ProductText == QLatin1String("MISCELLANEOUS");
}

int EffectiveView(int view) {
  switch (view) {
    case 5: case 7: case 8: case 9: case 11: case 12: case 16: return 1;
    default: return view;
  }
}

TItemsSoldQuery BuildItemsSoldQuery(const TItemsSoldState& in) {
  // Works on a copy so that all the helpers below see the mapped view number and the caller's
  // state is left alone.
  TItemsSoldState s = in;
  s.ViewInteger = EffectiveView(s.ViewInteger);
  TItemsSoldQuery out;
  out.View = s.ViewInteger;
  out.OpenString = s.DataFilter == sfCredits ? "credit" : "all";
  out.Title = s.DataFilter == sfCredits ? "Products credited"
              : s.DataFilter == sfRemoved ? "Items that was credited"
                                          : "Sold incl credits";
  // Replaces whichever title the filter chose.
  if (s.UserID > 0) out.Title = "Items for user: " + s.UserName;
  // Returns with the title and view filled in but no SQL text; ReadItemsSold then gives an empty
  // result without touching the database.
  if (s.DataFilter == sfCategory && s.ViewInteger == 3 && s.CatType == 0 && s.Category.isEmpty()) {
    out.NeedsCategory = true;
    return out;
  }
  TText body;
  body.Add(SoldLines(s, TSaleTables::Closed));
  // A plain union would merge rows that happen to be equal, losing one of two identical sales;
  // union all keeps both.
  body << " union all ";
  body.Add(SoldLines(s, TSaleTables::Current));
  // The miscellaneous view is left out because its column list is shorter than the one
  // DiscountRows produces.
  const bool discounts = (s.DataFilter == sfProduct && !IsMiscView(s)) || s.DataFilter == sfPerInvoice;
  if (discounts) {
    body << " union all ";
    body.Add(DiscountRows(s, TSaleTables::Closed));
    body << " union all ";
    body.Add(DiscountRows(s, TSaleTables::Current));
  }
  TText q;
  if (s.DataFilter == sfPerInvoice) {
    out.RowCap = kPerInvoiceCap;
    // Asks for one row beyond the cap, 20001, so that the reader can tell a list of exactly 20000
    // from one that was cut short.
    q << QString("select first %1 ").arg(kPerInvoiceCap + 1);
  } else {
    q << "select ";
  }
  q << "TheTable.*, " << ItemCode("Bar C", "BAR_CODE") << ", " << ItemCode("Stock C", "STOCK_CODE") << ", "
    << ItemCode("Part N", "PART_NUMBER") << ", " << ItemCode("Cost C", "COST_CODE") << " from (";
  q.Add(body);
  q << ") TheTable";
  const QString label = LabelColumn(s);
  // The names sorted by are the aliases of the inner select's columns. Credits and removed items
  // get no order by, so their row order is up to the database.
  const QString order = s.OrderBy == 1   ? label + " asc"
                        : s.OrderBy == 2 ? "QUANTITYSOLD desc, " + label
                                         : QString("QUANTITYSOLD desc");
  switch (s.DataFilter) {
    case sfProduct: q << " order by " << (IsMiscView(s) ? QString("INVDESCRIPTION") : order); break;
    case sfCategory: q << " order by CATEGORIE, " << order; break;
    case sfSupplier: q << " order by COMPANYNAME, " << order; break;
    case sfPerInvoice: q << " order by INVDATE, " << label << " desc"; break;
    default: break;
  }
  out.Text = q.Sql;
  out.Params = q.Params;
  return out;
}

RItemsSold ReadItemsSold(const QSqlDatabase& db, const TItemsSoldQuery& q, const std::function<bool()>& cancelled) {
  RItemsSold out;
  if (q.NeedsCategory || q.Text.isEmpty()) return out;
  QSqlQuery rows = ExecSql(db, q.Text, q.Params);
  const QSqlRecord record = rows.record();
  for (int i = 0; i < record.count(); ++i) out.Fields << record.fieldName(i).toUpper();
  while (rows.next()) {
    // Tested before the row is kept: with a cap of 20000, the 20001st row sets Capped and is
    // dropped, while a list of exactly 20000 ends normally. A RowCap of 0 means no limit.
    if (q.RowCap > 0 && out.Rows.size() >= q.RowCap) {
      out.Capped = true;
      break;
    }
    QVariantList row;
    row.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) row << rows.value(i);
    out.Rows << row;
    // Asked once per 256 rows to keep the callback cheap. After a cancel the rows read so far are
    // returned with Capped still false, so the caller has to remember that it cancelled.
    if (cancelled && (out.Rows.size() % 256) == 0 && cancelled()) break;
  }
  rows.finish();
  return out;
}

QString CappedMessage(int cap) {
  // The single arg call fills both places marked %1.
  return QString("The period holds more than %1 sold lines; only the first %1 are listed. Choose a shorter period "
                 "to see them all.")
      .arg(cap);
}

}  // namespace analysis
