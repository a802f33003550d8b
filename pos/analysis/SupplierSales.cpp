/*
 * Builds the SQL of the items-sold views per location, sales person and supplier, and changes past
 * sold lines and the transfer table. Each view query joins the same select over both sets of sale
 * tables with "union all" and groups the result outside. Parameters are positional, so each
 * builder appends its values in the order in which the placeholders appear in the finished text.
 * The builders only return text, parameters, title and view number, while the corrections and the
 * transfer run their statements at once on the given connection. They neither commit nor roll
 * back, which leaves the transaction to the caller.
 */
#include "pos/analysis/SupplierSales.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtCore/QLocale>
#include <algorithm>

#include "platform/Currency.h"
#include "pos/core/MoneyHelpers.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

// One set of sale tables: the sale headers, the lines, and the products as they were sold. A line
// points to the other two by OPENTABLEID and PRODUCTSSOLDID.
struct TSet {
  const char* Header;
  const char* Lines;
  const char* Products;
};
// Loops over this array give one half of a union per entry, so the two sets must offer the same
// column names.
const TSet kSets[] = {{"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}, {"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}};

// Needs the lines table under the alias L, as LinesOf names it.
const char* const kSign = "(case when L.COMMENT = 'credit' then -1 else 1 end)";

// Sold lines of the period, closed and credited; the sale date's index picks them, and "+ 0" keeps the
// plan from reading the other tables first.
QString LinesOf(const TSet& t, const QString& columns, bool header, bool products) {
  // The joins are inner ones: asking for the header or the product drops lines without a match, so
  // callers ask only for what their columns use.
  QString q = QString("select %1 from %2 L ").arg(columns, t.Lines);
  if (header) q += QString("join %1 O on O.OPENTABLEID = L.OPENTABLEID + 0 ").arg(t.Header);
  if (products) q += QString("join %1 S on S.PRODUCTSSOLDID = L.PRODUCTSSOLDID + 0 ").arg(t.Products);
  // Leaves two placeholders, first and last day, both inclusive. Callers bind them before any
  // value for a condition they append.
  q += "where L.INVDATE between ? and ? and L.COMMENT in ('closed', 'credit')";
  return q;
}

// A credit line stored with quantity 2 and total 50 comes out as Q = -2 and T = -50, so plain sums
// in the outer query already net credits off.
QString Amounts() {
  return QString("%1 * L.QUANTITY as Q, %1 * L.TOTAL as T, %1 * L.EXCL as X, %1 * L.COST as C").arg(kSign);
}

// The sums every grouped view shows.
const char* const kSums =
    "cast(sum(T.Q) as decimal(15,2)) as QUANTITYSOLD, "
    "cast(coalesce(sum(T.T) / nullif(sum(T.Q), 0), 0) as decimal(15,2)) as AVGSELLING";

// Yields one row per sold line with the supplier stored on the sold product, not the product's
// current one. It appends its four dates to `params`, so values for earlier placeholders would
// have to be there already.
QString SupplierRows(const QDateTime& start, const QDateTime& end, QVariantList& params) {
  QStringList parts;
  for (const TSet& t : kSets) {
    parts << LinesOf(t, "S.SUPPID, " + Amounts(), false, true);
    params << start.date() << end.date();
  }
  return parts.join(" union all ");
}

}  // namespace

TItemsSoldQuery BuildLocationSummarySQL(const QDateTime& start, const QDateTime& end, bool withCategory, int user) {
  TItemsSoldQuery out;
  QStringList parts;
  for (const TSet& t : kSets) {
    // Blank and missing locations are renamed before grouping, so they fall into one row with
    // sales stored as "Main Store".
    QString cols = "cast(coalesce(nullif(trim(O.LOCATION), ''), 'Main Store') as varchar(40)) as LOCATION, ";
    if (withCategory) cols += "cast(S.CATEGORIE as varchar(100)) as CATEGORY, ";
    QString q = LinesOf(t, cols + Amounts(), true, withCategory);
    out.Params << start.date() << end.date();
    // The user value follows the dates of its own half of the union: date, date, user, then the
    // same again for the temporary tables.
    if (user > 0) {
      q += " and L.USERID = ?";
      out.Params << user;
    }
    parts << q;
  }
  const QString keys = withCategory ? "T.LOCATION, T.CATEGORY" : "T.LOCATION";
  // The average is weighted by quantity: 2 sold for 100 and 1 sold for 80 give 180 / 3 = 60.00,
  // and a net quantity of 0 gives 0. GP_P is the margin on the exclusive total: 200 less a cost of
  // 150 gives 50 * 100 / 200 = 25.00.
  out.Text = "select " + keys + ", " + kSums +
             ", cast(sum(T.T) as decimal(15,2)) as TOTALSOLD, cast(sum(T.T) as decimal(15,2)) as SELPRICE, "
             "cast(sum(T.X) as decimal(15,6)) as SOLDEXCLPRICE, cast(sum(T.C) as decimal(15,2)) as COSTPRICE, "
             "cast(sum(T.X - T.C) as decimal(15,2)) as GP, "
             // No exclusive total: no GP%, not a division fault.
             "cast(cast(sum(T.X) - sum(T.C) as double precision) * 100 / nullif(sum(T.X), 0) as decimal(15,2)) "
             "as GP_P from (" +
             parts.join(" union all ") + ") T group by " + keys + " order by " + keys;
  out.Title = "Grouped: per Location";
  out.View = 9;
  return out;
}

TItemsSoldQuery BuildLocationItemsSQL(const QDateTime& start, const QDateTime& end, const QString& label, int orderBy,
                                      int user, const QString& location) {
  // The label becomes a column name in the SQL text, which cannot be bound. Allowing just these
  // two names keeps other text out of the statement; an unknown label falls back to
  // INVDESCRIPTION.
  const QString name = label.compare("PRODUCTNAME", Qt::CaseInsensitive) == 0 ? "PRODUCTNAME" : "INVDESCRIPTION";
  TItemsSoldQuery out;
  QStringList parts;
  for (const TSet& t : kSets) {
    // XA is the divisor for GP_P and is negative for a credit whatever sign EXCL was stored with.
    // For a credit of 100 exclusive with cost 60, both stored positive, the margin is -40 and XA
    // is -100, giving 40.00 percent. The weight uses abs(QUANTITY) for the same reason, leaving
    // the sign to the line's state.
    const QString cols =
        QString("cast(O.LOCATION as varchar(40)) as LOCATION, cast(S.CATEGORIE as varchar(100)) as CATEGORY, "
                "cast(S.%1 as varchar(150)) as %1, S.PRODUCTID, cast(S.VATINC as varchar(10)) as VATINC, "
                "cast(L.COMMENT as varchar(20)) as COMMENT, cast(S.UNIT as varchar(20)) as UNIT, %2, "
                "case when L.COMMENT = 'credit' then -abs(L.EXCL) else L.EXCL end as XA, "
                "%3 * L.WEIGHT * abs(L.QUANTITY) as W")
            .arg(name, Amounts(), kSign);
    QString q = LinesOf(t, cols, true, true);
    out.Params << start.date() << end.date();
    if (user > 0) {
      q += " and L.USERID = ?";
      out.Params << user;
    }
    // The location is bound twice because it fills two placeholders: the comparison with the
    // stored value and the test for "Main Store".
    if (!location.isEmpty()) {
      // The per-location view lists a sale without a location as "Main Store"; its items follow it there.
      q += " and (O.LOCATION = ? or (? = 'Main Store' and coalesce(trim(O.LOCATION), '') = ''))";
      out.Params << location << location;
    }
    parts << q;
  }
  // The aliases are sortable because the grouped query is wrapped in an outer select. Values of
  // `orderBy` other than 1 and 2 sort by quantity alone.
  const QString order = orderBy == 1   ? name + " asc"
                        : orderBy == 2 ? "QUANTITYSOLD desc, " + name
                                       : QString("QUANTITYSOLD desc");
  // Stock figures come from the current PRODUCT row through a left join, so sales of a deleted
  // product stay listed with empty stock. COMMENT is part of the grouping, which puts closed and
  // credited lines of one product on separate rows.
  out.Text = QString("select * from (select T.LOCATION, T.CATEGORY, T.%1, T.PRODUCTID, T.VATINC, "
                     "cast(P.QUANTITY as decimal(15,2)) as QUANTITY, T.COMMENT, "
                     "cast(P.QLOWWARNING as varchar(10)) as QLOWWARNING, "
                     "cast(P.QLOWINDICATOR as double precision) as QLOWINDICATOR, T.UNIT, "
                     "cast(sum(T.Q) as decimal(15,2)) as QUANTITYSOLD, cast(sum(T.X) as decimal(15,6)) as "
                     "SOLDEXCLPRICE, cast(sum(T.T) as decimal(15,2)) as SELPRICE, cast(sum(T.C) as decimal(15,2)) "
                     "as COSTPRICE, cast(sum(T.X - T.C) as decimal(15,2)) as GP, "
                     "cast(cast(sum(T.X - T.C) as double precision) * 100 / nullif(sum(T.XA), 0) as decimal(15,2)) "
                     "as GP_P, cast(sum(T.W) as decimal(15,2)) as WEIGHT from (")
                 .arg(name) +
             parts.join(" union all ") +
             QString(") T left join PRODUCT P on P.PRODUCTID = T.PRODUCTID group by T.LOCATION, T.CATEGORY, T.%1, "
                     "T.PRODUCTID, T.VATINC, P.QUANTITY, T.COMMENT, P.QLOWWARNING, P.QLOWINDICATOR, T.UNIT) R "
                     "order by LOCATION, %2, COMMENT")
                 .arg(name, order);
  out.Title = "Grouped: per Location";
  out.View = 10;
  return out;
}

TItemsSoldQuery BuildUnitsPerTransactionSQL(const QDateTime& start, const QDateTime& end) {
  TItemsSoldQuery out;
  QStringList items, sales;
  // Both item selects stand before both sales selects in the final text, hence two loops instead
  // of one: the four dates must be bound ahead of the four timestamps. Lines named "rounding" are
  // left out so they do not raise the item count.
  for (const TSet& t : kSets) {
    // Credit notes count neither as items nor as transactions.
    items << QString("select L.USERID as UID, L.QUANTITY as Q from %1 L join %2 S on S.PRODUCTSSOLDID = "
                     "L.PRODUCTSSOLDID + 0 where L.INVDATE between ? and ? and L.COMMENT = 'closed' and "
                     "lower(coalesce(S.PRODUCTNAME, '')) <> 'rounding'")
                 .arg(t.Lines, t.Products);
    out.Params << start.date() << end.date();
  }
  for (const TSet& t : kSets) {
    // Sales are counted on the header's timestamp, so the full start and end times are bound here,
    // while the lines above compare whole days. The user is the header's, not the line's.
    sales << QString("select O.USERID as UID from %1 O where O.INVDATESTAMP between ? and ? and O.COMMENT = 'closed'")
                 .arg(t.Header);
    out.Params << start << end;
  }
  // 30 items over 12 sales give 2.50. Both sides are left joined to USERS, so someone with items
  // but no sale stays in the list, while users with neither are filtered out. Sorting is by the
  // figure, then the name.
  out.Text = "select cast(trim(coalesce(U.FIRSTNAME, '')) || ' ' || trim(coalesce(U.LASTNAME, '')) as varchar(110)) "
             "as SALESPERSON, "
             // No closed sale in the period: no figure rather than a division fault.
             "cast(cast(coalesce(I.ITEMS, 0) as decimal(15,2)) / nullif(cast(TR.TRANS as decimal(15,2)), 0) as "
             "decimal(15,2)) as UNITSPERTRANSACTION from USERS U left join (select UID, sum(Q) as ITEMS from (" +
             items.join(" union all ") +
             ") X group by UID) I on I.UID = U.USERID left join (select UID, count(*) as TRANS from (" +
             sales.join(" union all ") +
             ") Y group by UID) TR on TR.UID = U.USERID where I.ITEMS is not null or TR.TRANS is not null "
             "order by 2, 1";
  out.Title = "Units Sold Per Transaction";
  out.View = 11;
  return out;
}

TItemsSoldQuery BuildSuppliersGroupedSQL(const QDateTime& start, const QDateTime& end) {
  TItemsSoldQuery out;
  const QString rows = SupplierRows(start, end, out.Params);
  // Grouping includes SUPPID, so several deleted suppliers keep separate rows even though each
  // reads "Supplier Removed".
  out.Text = QString("select T.SUPPID, cast(coalesce(SUP.COMPANYNAME, 'Supplier Removed') as varchar(200)) as "
                     "COMPANYNAME, %1, cast(sum(T.T) as decimal(15,2)) as TOTALSOLD from (")
                 .arg(kSums) +
             rows + ") T left join SUPPLIER SUP on SUP.SUPPLIERID = T.SUPPID group by T.SUPPID, SUP.COMPANYNAME "
                    "order by 2";
  out.Title = "Suppliers Grouped - Summary";
  out.View = 8;
  return out;
}

TItemsSoldQuery BuildCommissionSummarySQL(const QDateTime& start, const QDateTime& end, bool consignment) {
  TItemsSoldQuery out;
  const QString rows = SupplierRows(start, end, out.Params);
  // An empty percentage is no commission: the whole total is due to the supplier.
  const QString comms = "sum(T.T) * coalesce(SUP.CONSIGNMENT, 0) / 100";
  // With a total of 1000 and a percentage of 20, COMMS is 200 and DUETOSUPPLIER is 800.00. The
  // percentage is the supplier's current one, applied to the whole period. Deleted suppliers have
  // none, so they appear only when `consignment` is false.
  out.Text = QString("select T.SUPPID, cast(coalesce(SUP.COMPANYNAME, 'Supplier Removed') as varchar(200)) as "
                     "COMPANYNAME, SUP.CONSIGNMENT as COMSPER, cast('no' as varchar(3)) as PROMOTION, %1, "
                     "cast(sum(T.T) as decimal(15,2)) as TOTALSOLD, cast(%2 as decimal(18,4)) as COMMS, "
                     "cast(sum(T.T) - %2 as decimal(15,2)) as DUETOSUPPLIER from (")
                 .arg(kSums, comms) +
             rows + ") T left join SUPPLIER SUP on SUP.SUPPLIERID = T.SUPPID where " +
             (consignment ? "SUP.CONSIGNMENT > 0" : "coalesce(SUP.CONSIGNMENT, 0) <= 0") +
             " group by T.SUPPID, SUP.COMPANYNAME, SUP.CONSIGNMENT order by 2";
  out.Title = "Commission Report - Summary";
  out.View = 7;
  return out;
}

QString CommissionStatementFile(const QString& folder, const QString& supplier, const QDateTime& at) {
  // The name comes from the supplier list: nothing in it may lead out of the folder.
  QString safe = supplier;
  // "A/B Foods (Pty)" becomes "AB Foods Pty". Accented letters and dots go too, and a name with
  // nothing left still gives a usable file name because of the timestamp.
  safe.remove(QRegularExpression("[^A-Za-z0-9 _-]"));
  // The folder is joined as it stands, so it must end with a separator.
  return folder + "CommissionStatement_" + safe + "_" + at.toString("ddMMyyyy_HHmmss") + ".pdf";
}

QString SkippedText(int skipped, const QDate& lockDay) {
  if (skipped <= 0) return QString();
  return QString("%1 sold lines dated on or before the lock date %2 were left as they were.")
      .arg(skipped)
      .arg(QLocale(QLocale::English).toString(lockDay, "dd MMM yyyy"));
}

RCorrection AutoLinkSuppliers(const QSqlDatabase& db, const QDate& lockDay) {
  RCorrection out;
  // The first condition also holds for a sold row with an empty SUPPID, which is therefore
  // relinked. The second keeps products without a supplier link out, as the subselect in the
  // update would otherwise set their SUPPID to null.
  const QString relink =
      "not exists (select 1 from RELATEDSUPPP R where R.PRODUCTID = S.PRODUCTID and R.SUPPLIERID = S.SUPPID) and "
      "exists (select 1 from RELATEDSUPPP R where R.PRODUCTID = S.PRODUCTID)";
  const QString locked =
      "exists (select 1 from SOLDLINKS L where L.PRODUCTSSOLDID = S.PRODUCTSSOLDID and L.INVDATE <= ?)";
  // Only a store with lines in a locked month pays for the look at each row's lines.
  QSqlQuery first = ExecSql(db, "select first 1 INVDATE from SOLDLINKS where INVDATE > ? order by INVDATE",
                            {QDate(1900, 1, 1)});
  const bool anyLocked = first.next() && first.value(0).toDate() <= lockDay;
  first.finish();
  QString sql = "update PRODUCTSSOLD S set SUPPID = (select first 1 R.SUPPLIERID from RELATEDSUPPP R where "
                "R.PRODUCTID = S.PRODUCTID order by R.RELATEDSUPPPID + 0) where " +
                relink;
  QVariantList params;
  // The lock condition and its parameter are added together, so the number of placeholders still
  // matches when there is nothing locked.
  if (anyLocked) {
    QSqlQuery skipped = ExecSql(db, "select count(*) from PRODUCTSSOLD S where " + relink + " and " + locked, {lockDay});
    if (skipped.next()) out.Skipped = skipped.value(0).toInt();
    skipped.finish();
    sql += " and not " + locked;
    params << lockDay;
  }
  QSqlQuery update = ExecSql(db, sql, params);
  // Qt reports -1 when the affected count is unknown; that counts as 0.
  out.Changed = std::max(0, update.numRowsAffected());
  return out;
}

// Handles each name by itself: finds the product and the new value, then updates both sets of
// tables. Rows that already hold the value are written and counted as well, so `Changed` is the
// number of rows matched, not of rows that differ.
RCorrection ResetSoldProducts(const QSqlDatabase& db, const QStringList& names, bool supplier, const QDate& start,
                              const QDate& end, const QDate& lockDay) {
  RCorrection out;
  for (const QString& name : names) {
    // Several products may share a name when case is ignored; the lowest PRODUCTID wins, so
    // repeated runs choose the same one.
    QSqlQuery product = ExecSql(db,
                                "select first 1 PRODUCTID, PRODUCTNAME, CATEGORIE from PRODUCT where "
                                "lower(PRODUCTNAME) = lower(?) order by PRODUCTID + 0",
                                {name});
    if (!product.next()) continue;
    const int id = product.value(0).toInt();
    const QString stored = product.value(1).toString();
    QVariant value = product.value(2);
    product.finish();
    if (supplier) {
      QSqlQuery link = ExecSql(
          db, "select first 1 SUPPLIERID from RELATEDSUPPP where PRODUCTID = ? order by RELATEDSUPPPID + 0", {id});
      // Skipping here leaves the old supplier in place instead of overwriting it with null.
      if (!link.next()) continue;
      value = link.value(0);
    }
    // Inserted into the statement as text, which is possible because it is one of two fixed names.
    const char* column = supplier ? "SUPPID" : "CATEGORIE";
    for (const TSet& t : kSets) {
      const QString inPeriod =
          QString("exists (select 1 from %1 L where L.PRODUCTSSOLDID = S.PRODUCTSSOLDID and L.INVDATE between ? and ?)")
              .arg(t.Lines);
      // Looks at every line of the sold product, not just those in the period: one line on or
      // before the lock day is enough to keep the row unchanged.
      const QString locked =
          QString("exists (select 1 from %1 L where L.PRODUCTSSOLDID = S.PRODUCTSSOLDID and L.INVDATE <= ?)")
              .arg(t.Lines);
      const QString matched = QString("from %1 S where lower(S.PRODUCTNAME) = lower(?) and ").arg(t.Products) + inPeriod;
      // The count is needed only when the period reaches into locked days. The update below
      // carries the lock test in either case.
      if (start <= lockDay) {
        QSqlQuery skipped = ExecSql(db, "select count(*) " + matched + " and " + locked, {stored, start, end, lockDay});
        if (skipped.next()) out.Skipped += skipped.value(0).toInt();
        skipped.finish();
      }
      QSqlQuery update =
          ExecSql(db,
                  QString("update %1 S set %2 = ?, PRODUCTID = ? where lower(S.PRODUCTNAME) = lower(?) and ")
                          .arg(t.Products, column) +
                      inPeriod + " and not " + locked,
                  {value, id, stored, start, end, lockDay});
      out.Changed += std::max(0, update.numRowsAffected());
    }
  }
  return out;
}

QList<RTransferMonth> TransferMonths(const TItemsSoldState& screen) {
  QList<RTransferMonth> months;
  for (int i = 0; i < 12; ++i) {
    // Month 0 is March 2005 and month 10 is January 2006; addMonths carries the year over.
    const QDate first = QDate(2005, 3, 1).addMonths(i);
    RTransferMonth m;
    money::MonthDates(m.Start, m.End, first.year(), first.month(), false);
    // Copying the screen's state keeps its other filters, so the months differ only in their
    // period.
    TItemsSoldState s = screen;
    s.StartDate = m.Start;
    s.EndDate = m.End;
    m.Query = BuildItemsSoldQuery(s);
    months << m;
  }
  return months;
}

int SaveToTransferTable(const QSqlDatabase& db, const QList<RTransferMonth>& months, const QString& label,
                        RItemsSold* last) {
  int written = 0;
  for (const RTransferMonth& m : months) {
    RItemsSold sold = ReadItemsSold(db, m.Query);
    // Names are looked up in upper case, so this relies on the list holding its field names that
    // way. A missing column throws instead of writing blanks, and rows already inserted are left
    // for the caller's transaction to undo.
    const auto column = [&sold](const QString& name) {
      const qsizetype at = sold.Fields.indexOf(name.toUpper());
      if (at < 0) throw platform::Exception("The list has no column " + name);
      return at;
    };
    // Columns are resolved only for a month with rows, so an empty month is passed over without an
    // error.
    if (!sold.Rows.isEmpty()) {
      const qsizetype product = column(label), supplier = column("COMPANYNAME"), excl = column("SOLDEXCLPRICE"),
                      cost = column("COSTPRICE"), vat = column("VATINC");
      for (const QVariantList& r : sold.Rows) {
        ExecSql(db,
                "insert into TRANSFERSOLD (TRANSFERSOLDID, SOLDDATE, PRODUCT, SUPPLIER, SOLD_INC, COST_EXC, VAT) "
                "values (-1, ?, ?, ?, ?, ?, ?)",
                {m.Start, r.value(product), r.value(supplier),
                 platform::Currency::FromVariant(r.value(excl)).ToVariant(),
                 platform::Currency::FromVariant(r.value(cost)).ToVariant(), r.value(vat)});
        ++written;
      }
    }
    // Each month overwrites the one before, and moving is fine because its rows have been written
    // by now. With no months at all, `last` keeps what it had.
    if (last) *last = std::move(sold);
  }
  return written;
}

}  // namespace analysis
