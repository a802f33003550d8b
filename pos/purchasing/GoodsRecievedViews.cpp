/*
 * Builds the result sets behind the supplier-invoice register and hands them over through the
 * caller's data set. A view reads its search values from the shared state, binds them into a
 * SELECT, loads the rows and writes the layout flags back; Run picks the view by the place code.
 * Line-shaped views share Lines, and the supplier and all-supplier views share Headers. Layout
 * reads the flags a view left behind, so it is meaningful after a view has run. update_Totals adds
 * up the loaded rows and does not go back to the database.
 */
#include "pos/purchasing/GoodsRecievedViews.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cstdlib>

#include "pos/cashup/SupplierPayment.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace purchasing {

using platform::Currency;

namespace {

// Null becomes zero here, so a sum or column without a value can be added and rounded without a
// check at the call.
Currency Money(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }
// Lets a credit be subtracted whichever sign it was stored with: 50 and -50 both give 50.
Currency Abs(Currency c) { return c < Currency() ? -c : c; }

// The search period as bounds on a date-time column: from the start's midnight to before the day after
// the end.
QVariantList Period(const RGoodsRegisterState& s) {
  // A search from 1 to 31 March gives 1 March 00:00 and 1 April 00:00, so a row of 31 March 23:59
  // is inside when the second bound is tested with "<". The two values must fill two neighbouring
  // placeholders in that order; callers append their further values behind them.
  return {QDateTime(s.StartDate.date(), QTime(0, 0)), QDateTime(s.EndDate.date().addDays(1), QTime(0, 0))};
}

// The order is a contract. Lines copies the columns by position, kLineNames names them by
// position, and kMoney and the fixed indexes in Lines (6, 7 and 10) count from zero in this list.
// A column put in the middle shifts all of those.
const char* const kLineFields =
    "s.COMPANYNAME, g.PRODUCTNAME, g.QUANTITY, g.BONUS, g.CREDITQTY, g.COSTPRICE, g.TOTAL, g.VAT, g.INVOICENO, "
    "g.LINKTOINVNO, g.DATERECEIVED, g.SELPERKILOGRAM, g.PORTSTATUS, g.PORTGROUP, g.STATUS, g.GOODSID, g.PRODUCTID, "
    "g.SUPPLIERID, g.CREDITNOTE, g.CREDITFLAG, g.FWTM, g.USERID, g.CATEGORYID";
// Must stay parallel to kLineFields. update_Totals finds "CreditNote", "Total" and "VAT" by these
// names, so a renamed one would drop out of the totals without an error.
const QStringList kLineNames = {"CompanyName", "ProductName", "Quantity",   "Bonus",      "CreditQTY", "CostPrice",
                                "Total",       "VAT",         "InvoiceNo",  "LinkToInvNo", "DateReceived",
                                "SelPerKilogram", "PortStatus", "PortGroup", "Status",    "GoodsID",   "ProductID",
                                "SupplierID",  "CreditNote",  "CreditFlag", "FWTM",       "UserID",    "CategoryID"};
// The leading comma lets this text follow kLineFields directly. It needs the alias p, which Lines
// joins in for detail views alone, and it must stay parallel to kDetailNames.
const char* const kDetailFields =
    ", p.INVDESCRIPTION, p.RETAILPRICE, p.SPECIALPRICE, p.BRAND, p.COLOUR, p.FLAVOUR, p.\"SIZE\", p.MODEL, s.TYPEOFACC";
const QStringList kDetailNames = {"InvDescription", "P_RetailPrice", "SpecialPrice", "Brand", "Colour",
                                  "Flavour",        "Size",          "Model",        "TypeOfAcc"};
constexpr int kMoney[] = {5, 6, 7};  // CostPrice, Total, VAT among the line fields

// A header row's money: total and VAT to 2 decimals and their sum, added to the running balance, where
// a row marked "yes" counts against it.
struct RHeaderMoney {
  Currency Total, Vat, Inc;
};
// Rounds before adding, so the sum always agrees with the two amounts shown beside it. With a
// balance of 0, a row of 100.00 and 15.00 brings it to 115.00; a "yes" row of 20.00 and 3.00 then
// brings it to 92.00, and so does one of -20.00 and -3.00. The returned sum keeps its stored sign;
// just the balance uses the absolute value. Rows must come in display order, as the balance is
// carried from call to call.
RHeaderMoney HeaderMoney(const QVariant& pTotal, const QVariant& pVat, const QString& pCredit, Currency& pBalance) {
  RHeaderMoney m{Money(pTotal).Rounded(2), Money(pVat).Rounded(2), {}};
  m.Inc = m.Total + m.Vat;
  pBalance += pCredit == QLatin1String("yes") ? -Abs(m.Inc) : m.Inc;
  return m;
}
// The match is exact and case-sensitive: any text other than "yes", an empty one included, is
// called an invoice.
QString TranType(const QString& pCredit) {
  return pCredit == QLatin1String("yes") ? QStringLiteral("credit note") : QStringLiteral("invoice");
}

}  // namespace

// TotalFlag counts only together with PostFlag; on its own it still gives Lines.
TRegisterLayout RegisterViews::Layout(const RGoodsRegisterState& s) {
  if (s.PostFlag && s.TotalFlag) return TRegisterLayout::Totals;
  return s.PostFlag ? TRegisterLayout::Headers : TRegisterLayout::Lines;
}

// An unknown code returns Ran as false and leaves both the data set and the state alone.
// NumberForSupplier and ItemsForPeriod have no code here and are called directly.
RViewOutcome RegisterViews::Run(RGoodsRegisterState& s, TClientDataSet& out) const {
  switch (s.place) {
    case 1: return SupplierView(s, out);
    case 2: return AllView(s, out);
    case 3: return ProductView(s, out);
    case 4: return CategoryView(s, out);
    case 5: return CashDrawerView(s, out);
    case 10: return StockCodeView(s, out);
    case 12: return UserView(s, out);
    case 13: return InvoiceLines(s, out);
    case 16: return NumberAllSuppliers(s, out);
    case 17: return OutstandingCredits(s, out);
    case 18: return SupplierTotals(s, out);
    default: return {};  // 11 is reserved; 14 fills the serial grid, not this one
  }
}

// Puts goods invoices and supplier payments into one dated list. Both halves of the union must
// give the same nine columns in the same order, and the casts bring their types together. The last
// column is 0 for goods and 1 for payments, which is how the loop tells them apart.
RViewOutcome RegisterViews::Headers(RGoodsRegisterState& s, TClientDataSet& out, bool pOneSupplier) const {
  // This condition and the next each add a placeholder, so the supplier has to be bound once in
  // each half, at the matching spot in the parameter list.
  const QString supplier = pOneSupplier ? QStringLiteral(" and g.SUPPLIERID = ?") : QString();
  const QString payer = pOneSupplier ? QStringLiteral(" and d.SUPPLIERID = ?") : QString();
  // Goods lines merge into one row when supplier, number, link, date-time and credit mark all
  // agree; a different time of day makes a separate row. A payment's VAT is taken out of its
  // amount: 115 with VAT 15 gives total 100, and a null VAT leaves the whole amount as total. The
  // final ordering is by date, then number, and the running balance depends on it.
  const QString sql =
      "select s.COMPANYNAME, cast(g.INVOICENO as varchar(60)), cast(g.LINKTOINVNO as varchar(60)), "
      "cast(g.DATERECEIVED as timestamp), g.SUPPLIERID, cast(g.CREDITNOTE as varchar(10)), "
      "cast(sum(g.TOTAL) as numeric(18,4)), cast(sum(g.VAT) as numeric(18,4)), cast(0 as integer) "
      "from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
      "where g.DATERECEIVED >= ? and g.DATERECEIVED < ?" + supplier +
      " group by s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE "
      "union all "
      "select s.COMPANYNAME, cast(d.REFERENCE as varchar(60)), cast(? as varchar(60)), cast(t.T_DATE as timestamp), "
      "d.SUPPLIERID, cast(trim(case when t.PAYMENT = 'credit' then 'yes' else 'no' end) as varchar(10)), "
      "cast(t.AMOUNT - coalesce(t.VAT, 0) as numeric(18,4)), cast(coalesce(t.VAT, 0) as numeric(18,4)), "
      "cast(1 as integer) "
      "from GOODSDEBIT d join TRANSACT t on t.TRANSACTID = d.TRANSACTID join SUPPLIER s on s.SUPPLIERID = d.SUPPLIERID "
      "where t.T_DATE >= ? and t.T_DATE < ?" + payer + " order by 4, 2";
  // The values follow the placeholders from left to right: start, end, supplier, link text, start,
  // end, supplier. That makes seven values for one supplier and five for all.
  QVariantList params = Period(s);
  if (pOneSupplier) params << s.SupplierID;
  // This placeholder stands in the select list of the second half, so it is bound before that
  // half's dates.
  params << (pOneSupplier ? QString() : QStringLiteral("payment"));
  params << Period(s);
  if (pOneSupplier) params << s.SupplierID;
  QSqlQuery q = ExecSql(fDb, sql, params);
  QList<QVariantList> rows;
  // Starts at zero for the period; nothing from before the start date is carried in.
  Currency balance;
  while (q.next()) {
    const bool payment = q.value(8).toInt() == 1;
    // Trimmed because the later comparisons with "yes" are exact and padding would make them fail.
    const QString credit = q.value(5).toString().trimmed();
    const RHeaderMoney m = HeaderMoney(q.value(6), q.value(7), credit, balance);
    // The values must keep the order of the names given to SetData below. A payment is labelled as
    // such whatever its credit text, though that text still decides the direction in which the
    // balance moves.
    rows << QVariantList{q.value(0),
                         q.value(1),
                         q.value(2).isNull() ? QVariant(QString()) : q.value(2),
                         q.value(3).toDateTime().date(),
                         q.value(4),
                         credit,
                         m.Total.ToVariant(),
                         m.Vat.ToVariant(),
                         m.Inc.ToVariant(),
                         payment ? QStringLiteral("payment") : TranType(credit),
                         balance.ToVariant()};
  }
  const QStringList names = {"CompanyName", "InvoiceNo", "LinkToInvNo", "DateReceived", "SupplierID", "CreditNote",
                       "Total",       "VAT",       "TotInc",      "TranType",     "Balance"};
  out.SetData(names, rows);
  s.PostFlag = true;
  s.TotalFlag = false;
  return {true, {}};
}

RViewOutcome RegisterViews::SupplierView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 1;
  // Without a supplier the grid is emptied but keeps its columns, and the view counts as run. The
  // names repeat those of Headers and have to change with them.
  if (s.SupplierID < 0) {
    out.SetData({"CompanyName", "InvoiceNo", "LinkToInvNo", "DateReceived", "SupplierID", "CreditNote", "Total", "VAT",
                 "TotInc", "TranType", "Balance"},
                {});
    s.PostFlag = true;
    s.TotalFlag = false;
    return {true, {}};
  }
  return Headers(s, out, true);
}

RViewOutcome RegisterViews::AllView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 2;
  return Headers(s, out, false);
}

// The condition and the order are pasted into the SQL, so callers pass fixed text there and put
// what the user typed into the parameters. The left joins keep lines whose supplier or product no
// longer exists, while the header views use inner joins and drop goods without a supplier.
RViewOutcome RegisterViews::Lines(RGoodsRegisterState& s, TClientDataSet& out, const QString& pWhere,
                                  const QVariantList& pParams, const QString& pOrder, bool pDetail) const {
  QString sql = QStringLiteral("select ") + kLineFields + (pDetail ? kDetailFields : "") +
                " from GOODSRECIEVED g left join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID" +
                (pDetail ? " left join PRODUCT p on p.PRODUCTID = g.PRODUCTID" : "") + " where " + pWhere +
                " order by " + pOrder;
  QSqlQuery q = ExecSql(fDb, sql, pParams);
  QStringList names = kLineNames;
  if (pDetail) names << kDetailNames;
  // The appended names follow the order in which the loop appends the values: the database fields,
  // then the inclusive total, then the balance.
  names << "TotalIncl";
  if (pDetail) names << "Balance";
  const int fields = int(kLineNames.size() + (pDetail ? kDetailNames.size() : 0));
  // Place 3 is the product view, so a view has to set its place before it calls this method.
  const bool twoDecimals = s.place == 3;
  QList<QVariantList> rows;
  Currency balance;
  while (q.next()) {
    QVariantList row;
    row.reserve(fields + 2);
    for (int i = 0; i < fields; ++i) row << q.value(i);
    row[10] = row[10].toDateTime().date();  // the grid shows the invoice's day
    for (int i : kMoney) {
      // A null amount is shown as zero and not as a blank.
      Currency c = Money(row[i]);
      if (twoDecimals) c = c.Rounded(2);
      row[i] = c.ToVariant();
    }
    // Reads the amounts back from the row, after any rounding. In the product view 10.004 and
    // 1.504 become 10.00 and 1.50, so this gives 11.50 and not 11.51.
    const Currency incl = Money(row[6]) + Money(row[7]);
    row << incl.ToVariant();
    if (pDetail) {
      // The stored sign alone decides here; unlike in HeaderMoney, the credit mark is not looked
      // at.
      balance += incl;
      row << balance.ToVariant();
    }
    rows << row;
  }
  out.SetData(names, rows);
  // With both flags off, Layout answers Lines.
  s.PostFlag = s.TotalFlag = false;
  return {true, {}};
}

RViewOutcome RegisterViews::ProductView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 3;
  QVariantList p = Period(s);
  // Bound after the period, in the order of the condition. The name has to equal the line's
  // description, as the entries from ProductNames do. CNoteS selects by credit mark and starts as
  // "no".
  p << s.ProductName << s.CNoteS;
  return Lines(s, out, "g.DATERECEIVED >= ? and g.DATERECEIVED < ? and g.PRODUCTNAME = ? and g.CREDITNOTE = ?", p,
               "g.DATERECEIVED, g.GOODSID", false);
}

// Searches by category name through a subquery, so categories that share a name are all taken in,
// and a line is still listed once.
RViewOutcome RegisterViews::CategoryView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 4;
  QVariantList p = Period(s);
  p << s.CategoryName << s.CNoteS;
  return Lines(s, out,
               "g.DATERECEIVED >= ? and g.DATERECEIVED < ? and g.CATEGORYID in (select c.CATEGORYID from CATEGORY c "
               "where c.CATEGORY = ?) and g.CREDITNOTE = ?",
               p, "g.DATERECEIVED, g.CATEGORYID, g.GOODSID", false);
}

RViewOutcome RegisterViews::CashDrawerView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 5;
  QVariantList p = Period(s);
  p << s.CNoteS;
  return Lines(s, out, "g.DATERECEIVED >= ? and g.DATERECEIVED < ? and g.FWTM = 'mft' and g.CREDITNOTE = ?", p,
               "g.DATERECEIVED, g.GOODSID", false);
}

// The subquery keeps a line from being listed twice when a product holds the same code more than
// once. The typed code is trimmed and upper-cased and then compared with the stored text as it is.
// Credit marks are not filtered, so invoices and credit notes come together.
RViewOutcome RegisterViews::StockCodeView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 10;
  QVariantList p = Period(s);
  p << s.StockCode.trimmed().toUpper();
  RViewOutcome r = Lines(s, out,
                         "g.DATERECEIVED >= ? and g.DATERECEIVED < ? and g.PRODUCTID in (select b.PRODUCTID from "
                         "BARCODE b where b.BARCODE = ?)",
                         p, "g.DATERECEIVED, g.GOODSID", false);
  // Has to come after Lines, since it tests the rows just loaded. Ran stays true, so the empty
  // grid still counts as a result.
  if (out.IsEmpty()) r.Message = QStringLiteral("Nothing listed!");
  return r;
}

RViewOutcome RegisterViews::UserView(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 12;
  QVariantList p = Period(s);
  p << s.UserID;
  return Lines(s, out, "g.DATERECEIVED >= ? and g.DATERECEIVED < ? and g.USERID = ?", p, "g.DATERECEIVED, g.GOODSID",
               false);
}

RViewOutcome RegisterViews::InvoiceLines(RGoodsRegisterState& s, TClientDataSet& out) const {
  // Returns before place is touched, so the previous view and its rows stay as they were.
  if (s.SupplierID < 0) return {false, {}};
  s.place = 13;
  RViewOutcome r;
  const QString number = s.InvoiceNo.trimmed();
  // A typed number is matched without regard to case and may bring many lines; a blank one falls
  // back to the grid's current line by its id. The search period plays no part in either.
  if (!number.isEmpty())
    r = Lines(s, out, "upper(g.INVOICENO) = ?", {number.toUpper()}, "g.GOODSID", true);
  else
    r = Lines(s, out, "g.GOODSID = ?", {s.CurrentGoodsID}, "g.GOODSID", true);
  s.Inv_DetailFlag = true;
  return r;
}

// Gives the same columns and the same place code as InvoiceLines but goes by date, and it needs no
// supplier.
RViewOutcome RegisterViews::ItemsForPeriod(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 13;
  RViewOutcome r = Lines(s, out, "g.DATERECEIVED >= ? and g.DATERECEIVED < ?", Period(s), "g.GOODSID", true);
  s.Inv_DetailFlag = true;
  return r;
}

// Because GOODSID is part of the grouping, amounts with different ids stay on separate rows: 100
// and 50 of one invoice give two rows here, where NumberForSupplier gives one of 150. The search
// goes by number and credit mark over all dates.
RViewOutcome RegisterViews::NumberAllSuppliers(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 16;
  QSqlQuery q = ExecSql(
      fDb,
      "select s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE, g.GOODSID, "
      "sum(g.TOTAL), sum(g.VAT) from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
      "where upper(g.INVOICENO) = ? and g.CREDITNOTE = ? "
      "group by s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE, g.GOODSID "
      "order by g.DATERECEIVED, g.GOODSID",
      {s.InvoiceNo.trimmed().toUpper(), s.CNoteS});
  QList<QVariantList> rows;
  Currency balance;
  while (q.next()) {
    // The sums sit at 7 and 8 because GOODSID takes position 6; in NumberForSupplier they are one
    // lower.
    const RHeaderMoney m = HeaderMoney(q.value(7), q.value(8), q.value(5).toString(), balance);
    rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3).toDateTime().date(), q.value(4), q.value(5),
                         q.value(6), m.Total.ToVariant(), m.Vat.ToVariant(), m.Inc.ToVariant(),
                         TranType(q.value(5).toString()), balance.ToVariant()};
  }
  out.SetData({"CompanyName", "InvoiceNo", "LinkToInvNo", "DateReceived", "SupplierID", "CreditNote", "GoodsID", "Total",
               "VAT", "TotInc", "TranType", "Balance"},
              rows);
  s.PostFlag = true;
  s.TotalFlag = false;
  return {true, {}};
}

// Leaves place unchanged, so a later Run repeats whatever view was set before this search. Without
// a supplier it returns a message and touches neither the rows nor the flags.
RViewOutcome RegisterViews::NumberForSupplier(RGoodsRegisterState& s, TClientDataSet& out) const {
  if (s.SupplierID < 0) return {false, QStringLiteral("Select supplier!")};
  QSqlQuery q = ExecSql(
      fDb,
      "select s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE, sum(g.TOTAL), "
      "sum(g.VAT) from GOODSRECIEVED g join SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID "
      "where g.SUPPLIERID = ? and upper(g.INVOICENO) = ? and g.CREDITNOTE = ? "
      "group by s.COMPANYNAME, g.INVOICENO, g.LINKTOINVNO, g.DATERECEIVED, g.SUPPLIERID, g.CREDITNOTE "
      "order by g.DATERECEIVED, g.INVOICENO",
      {s.SupplierID, s.InvoiceNo.trimmed().toUpper(), s.CNoteS});
  QList<QVariantList> rows;
  Currency balance;
  while (q.next()) {
    const RHeaderMoney m = HeaderMoney(q.value(6), q.value(7), q.value(5).toString(), balance);
    rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3).toDateTime().date(), q.value(4), q.value(5),
                         m.Total.ToVariant(), m.Vat.ToVariant(), m.Inc.ToVariant(), TranType(q.value(5).toString()),
                         balance.ToVariant()};
  }
  out.SetData({"CompanyName", "InvoiceNo", "LinkToInvNo", "DateReceived", "SupplierID", "CreditNote", "Total", "VAT",
               "TotInc", "TranType", "Balance"},
              rows);
  s.PostFlag = true;
  s.TotalFlag = false;
  // The rows are headers again, so the mark set by the two invoice-line views is taken back.
  s.Inv_DetailFlag = false;
  return {true, {}};
}

// Ignores the search period, so credits of any date are listed.
RViewOutcome RegisterViews::OutstandingCredits(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 17;
  return Lines(s, out, "g.CREDITFLAG = 'yes'", {}, "g.DATERECEIVED, g.GOODSID", false);
}

RViewOutcome RegisterViews::SupplierTotals(RGoodsRegisterState& s, TClientDataSet& out) const {
  s.place = 18;
  QVariantList p = Period(s);
  p << s.CNoteS;
  QSqlQuery q = ExecSql(fDb,
                        "select s.COMPANYNAME, g.SUPPLIERID, sum(g.TOTAL), sum(g.VAT) from GOODSRECIEVED g join "
                        "SUPPLIER s on s.SUPPLIERID = g.SUPPLIERID where g.DATERECEIVED >= ? and g.DATERECEIVED < ? "
                        "and g.CREDITNOTE = ? group by s.COMPANYNAME, g.SUPPLIERID order by s.COMPANYNAME",
                        p);
  QList<QVariantList> rows;
  while (q.next()) {
    const Currency total = Money(q.value(2)).Rounded(2), vat = Money(q.value(3)).Rounded(2);
    // The query returns no credit mark, so the one searched for is written into each row.
    // update_Totals needs it to know whether to add or subtract. Grouping on the id as well keeps
    // two suppliers of the same name apart.
    rows << QVariantList{q.value(0), q.value(1), s.CNoteS, total.ToVariant(), vat.ToVariant(),
                         (total + vat).ToVariant()};
  }
  out.SetData({"CompanyName", "SupplierID", "CreditNote", "Total", "VAT", "TotInc"}, rows);
  s.PostFlag = s.TotalFlag = true;
  return {true, {}};
}

// Rows of 100.00 and 15.00 marked "no" and 20.00 and 3.00 marked "yes" give 80.00, 12.00 and
// 92.00; the result is the same if the credit is stored negative. Rows that are not visible do not
// count. If the Total or VAT column is absent the sums stay zero, and the period text is still
// filled.
RRegisterTotals RegisterViews::update_Totals(const TClientDataSet& out, const RGoodsRegisterState& s) {
  RRegisterTotals t;
  const int credit = out.FieldIndex("CreditNote"), total = out.FieldIndex("Total"), vat = out.FieldIndex("VAT");
  if (total >= 0 && vat >= 0)
    for (int row : out.VisibleBookmarks()) {
      const Currency tot = Money(out.Value(row, total)), v = Money(out.Value(row, vat));
      // Stricter than HeaderMoney, where only "yes" counts against the balance: here an empty mark
      // subtracts too. A data set without the column is simply added up.
      if (credit >= 0 && out.Value(row, credit).toString() != QLatin1String("no")) {
        t.Total -= Abs(tot);
        t.Vat -= Abs(v);
      } else {
        t.Total += tot;
        t.Vat += v;
      }
    }
  t.TotalIncl = t.Total + t.Vat;
  t.Period = s.StartDate.date().toString("dd MMM yyyy") + QStringLiteral("       To       ") +
             s.EndDate.date().toString("dd MMM yyyy");
  return t;
}

// Finds the statement period first and then steps back one period for each full 30 days, five at
// most: 60 gives two steps, 45 gives one. It changes the state alone, so the rows follow when a
// view is next run.
void RegisterViews::AgeingPeriod(RGoodsRegisterState& s, const QDate& pStatement, int pDays, const QDate& pSystemStart) {
  QDate end = pStatement;
  cashup::GetStatmentDates(end, s.FirstDate, s.LastDate);
  for (int i = 0; i < pDays / 30 && i < 5; ++i) {
    // The day before the current period's start lies in the period before it, so asking for that
    // day's bounds moves back exactly one period whatever its length.
    end = s.FirstDate.addDays(-1);
    cashup::GetStatmentDates(end, s.FirstDate, s.LastDate);
  }
  // The oldest bracket is open at the start: LastDate stays at the end of the fifth period back,
  // while FirstDate goes to the beginning of the records.
  if (pDays >= 150) s.FirstDate = pSystemStart;
  s.StartDate = QDateTime(s.FirstDate, QTime(0, 0));
  s.EndDate = QDateTime(s.LastDate, QTime(0, 0));
  // Invoice lines found by number or id ignore the dates just set, so the state moves to a header
  // view that uses them.
  if (s.place == 13) s.place = s.SupplierID >= 0 ? 1 : 2;
}

// Taken from the received lines and not from the product table, so the list offers exactly the
// texts ProductView compares with.
QStringList RegisterViews::ProductNames() const {
  QStringList names;
  QSqlQuery q = ExecSql(fDb, "select distinct PRODUCTNAME from GOODSRECIEVED where PRODUCTNAME is not null "
                             "order by PRODUCTNAME");
  while (q.next()) names << q.value(0).toString();
  return names;
}

// The exists test lists a category row once, however many lines use it.
QStringList RegisterViews::CategoryNames() const {
  QStringList names;
  QSqlQuery q = ExecSql(fDb, "select c.CATEGORY from CATEGORY c where exists (select 1 from GOODSRECIEVED g where "
                             "g.CATEGORYID = c.CATEGORYID) order by c.CATEGORY");
  while (q.next()) names << q.value(0).toString();
  return names;
}

}  // namespace purchasing
