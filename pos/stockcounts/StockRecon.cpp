/*
 * Reconciles stock between two count sheets and repairs stored balances that no longer fit the
 * movements. ReconPeriod turns an opening and a closing sheet into a time span.
 * BuildMovementSummarySQL then gathers counts, receipts, sheets and sales of that span into one
 * row per product, with a theoretical stock and a variance. The second half takes the movement
 * detail in date order, groups it by product and walks a running balance through it, rewriting
 * count and transfer lines whose stored old quantity differs. Query results are copied into RRows,
 * which both halves pass around and address by column name.
 */
#include "pos/stockcounts/StockRecon.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Currency.h"
#include "pos/stockservices/StockMovement.h"
#include "shared/FDConnection.h"

namespace stockcounts {

namespace {

using platform::Currency;

// Main store sheets only; MOVED_FROM is stored upper-cased, older rows perhaps not.
constexpr const char* kMainStore = "upper(s.MOVED_FROM) = 'MAIN STORE' and s.PROCESS_STATUS = 'Complete'";
// A sheet without a process time falls back on its stock-take date. Like kMainStore, this needs
// STOCKTAKES under the alias s.
constexpr const char* kSheetDate = "coalesce(s.PROCESS_TIMESTAMP, s.DATE_STOCKTAKE)";

// Gives 'qtyUpdate', 'qtyStockTake' for the ADJUSTED kinds; the caller adds the brackets of the IN
// list.
QString Quoted(const QStringList& pKinds) {
  QStringList q;
  for (const QString& k : pKinds) q << "'" + k + "'";  // our own constants, never outside input
  return q.join(", ");
}

QStringList AllKinds() {
  QStringList kinds;
  for (const RReconKind& k : ReconKinds()) kinds << k.Kinds;
  return kinds;
}

// The period's qualifying sheets of the given kinds, bound to SDate, EDate and OpenID.
QString QualifyingSheets(const QStringList& pKinds) {
  // Both ends of BETWEEN are inclusive. The opening sheet lies exactly on :SDate, so it is
  // excluded by its ID, or its own variance would be counted on top of the opening stock. The
  // closing sheet lies on :EDate and stays in. Sheets on which no line changed a quantity are
  // dropped.
  return QString("select s.STOCKTAKEID ID, s.STOCKTAKE_TYPE KIND from STOCKTAKES s where ") + kMainStore +
         " and s.STOCKTAKE_TYPE in (" + Quoted(pKinds) + ") and " + kSheetDate +
         " between :SDate and :EDate and s.STOCKTAKEID <> :OpenID and exists (select 1 from TRACKQTYUPDATE x "
         "where x.STOCKTAKEID = s.STOCKTAKEID and x.QTYVAR <> 0)";
}


// A statement prepared once and run with new values; its failures as ExecSql reports them.
struct RStatement {
  QSqlDatabase Db;
  QString Sql;
  QSqlQuery Q;
  RStatement(const QSqlDatabase& pDb, const QString& pSql) : Db(pDb), Sql(pSql), Q(pDb) {
    // Has to be set before the statement runs. Rows can then be read only from front to back,
    // which is how next() is used throughout.
    Q.setForwardOnly(true);
    if (!Q.prepare(Sql)) ThrowStatementFailure(Db, Q, Sql);
  }
  void bindValue(const QString& pName, const QVariant& pValue) { Q.bindValue(pName, pValue); }
  void Exec() {
    if (!Q.exec()) ThrowStatementFailure(Db, Q, Sql);
  }
};

void BindPeriod(RStatement& q, const RReconPeriod& p) {
  q.bindValue(":SDate", p.Start);
  q.bindValue(":EDate", p.End);
  q.bindValue(":OpenID", p.OpenID);
}

// Reads by position, so each select feeding it must list ID, name, type and date in this order,
// and the query must stand on a row.
RReconCount CountOf(QSqlQuery& q) {
  return {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDateTime()};
}

// The columns of the summary's union; every member gives each of them.
const QStringList& MemberColumns() {
  // UNION ALL matches columns by position, not by name, so this one order is used for the members
  // and for the sums over them.
  static const QStringList columns = {"OPENINGSTOCK", "RECEIVED",  "IBT_IN",      "IBT_OUT",  "ADJUSTED",
                                      "WRITEOFF",     "LEFTOVER",  "DAMAGE",      "WASTAGE",  "CONSUMPTION",
                                      "MANUFACTURE",  "ITEMSOLD",  "CLOSING"};
  return columns;
}

// One member of the union: pid and the values given by name, 0 for the rest.
QString Member(const QString& pPid, const QHash<QString, QString>& pValues, const QString& pFromWhere) {
  // The casts give each column the same type in every member, whether it holds an expression or
  // the filler 0. A key in pValues that is not one of MemberColumns has no effect.
  QStringList out{pPid + " PID"};
  for (const QString& c : MemberColumns())
    out << "cast(" + pValues.value(c, "0") + " as double precision) " + c;
  return "select " + out.join(", ") + " " + pFromWhere;
}

double Number(const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Quantities are doubles, so equality needs a tolerance: 2.0004 and 2 count as equal, 2.001 and 2
// do not.
bool Differs(double a, double b) { return std::abs(a - b) > 0.0005; }

}  // namespace

// The order is part of the contract: LoadSheetLists pairs the entries with its lists by position,
// and AdjustedLinesSQL takes entries 0 and 1. Except for TRANSFER, which is split by sign, each
// column name must also occur in MemberColumns.
const QList<RReconKind>& ReconKinds() {
  static const QList<RReconKind> kinds = {
      {"ADJUSTED", {"qtyUpdate", "qtyStockTake"}}, {"WRITEOFF", {"WriteOff"}},       {"LEFTOVER", {"Leftover"}},
      {"DAMAGE", {"Damage"}},                      {"WASTAGE", {"Wastage"}},         {"CONSUMPTION", {"Consumption"}},
      {"MANUFACTURE", {"Manufacture"}},            {"TRANSFER", {"stockTransfer"}},
  };
  return kinds;
}

QList<RReconCount> ReconCounts(const QSqlDatabase& pDb, const QDate& pFrom, const QDate& pTo, bool pNewestFirst) {
  // The upper bound is the midnight after pTo, so the last day counts in full: 1 to 3 March means
  // from 1 March 00:00 up to, but not including, 4 March 00:00. The limit of 50 applies after
  // sorting, so pNewestFirst also decides which sheets are returned when there are more. Equal
  // dates go by ascending ID in either direction.
  RStatement q(
      pDb, QString("select first 50 s.STOCKTAKEID, s.STOCKTAKE, s.STOCKTAKE_TYPE, ") + kSheetDate +
               " from STOCKTAKES s where " + kMainStore +
               " and s.STOCKTAKE_TYPE not in ('priceUpdate', 'snapShotAll') and " + kSheetDate +
               " >= :SDay and " + kSheetDate + " < dateadd(1 day to cast(:EDay as timestamp)) order by 4 " +
               (pNewestFirst ? "desc" : "asc") + ", 1");
  q.bindValue(":SDay", QDateTime(pFrom, QTime(0, 0)));
  q.bindValue(":EDay", QDateTime(pTo, QTime(0, 0)));
  q.Exec();
  QList<RReconCount> counts;
  while (q.Q.next()) counts << CountOf(q.Q);
  return counts;
}

// Looks at the ID alone, without the store and status conditions of the lists. An unknown ID gives
// a default RReconCount, which ReconPeriod tells apart by testing ID > 0.
RReconCount ReconCount(const QSqlDatabase& pDb, int pID) {
  QSqlQuery q = ExecSql(pDb,
                        QString("select s.STOCKTAKEID, s.STOCKTAKE, s.STOCKTAKE_TYPE, ") + kSheetDate +
                            " from STOCKTAKES s where s.STOCKTAKEID = ?",
                        {pID});
  return q.next() ? CountOf(q) : RReconCount{};
}

// The count must have been calculated before midnight at the start of pDay, so one from pDay
// itself does not qualify. Snapshots are eligible here, although ReconCounts leaves them out. On
// equal dates the descending type puts snapShotAll ahead of qtyStockTake.
RReconCount LatestCountBefore(const QSqlDatabase& pDb, const QDate& pDay) {
  QSqlQuery q = ExecSql(pDb,
                        QString("select first 1 s.STOCKTAKEID, s.STOCKTAKE, s.STOCKTAKE_TYPE, ") + kSheetDate +
                            " from STOCKTAKES s where " + kMainStore +
                            " and s.STOCKTAKE_TYPE in ('snapShotAll', 'qtyStockTake') and s.DATE_CALCULATE < ? "
                            "order by s.DATE_STOCKTAKE desc, s.STOCKTAKE_TYPE desc",
                        {QDateTime(pDay, QTime(0, 0))});
  return q.next() ? CountOf(q) : RReconCount{};
}

RReconPeriod ReconPeriod(const QSqlDatabase& pDb, int pOpenID, int pCloseID, const QDate& pToday) {
  RReconPeriod p;
  p.OpenID = pOpenID;
  p.CloseID = pCloseID;
  // These bounds stay when a sheet is not set or not found: the period then reaches back to 1900
  // or forward to the last millisecond of pToday. A sheet that is found replaces its bound with
  // its own time, to the moment and not to the day.
  p.Start = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  p.End = QDateTime(pToday, QTime(23, 59, 59, 999));
  const auto describe = [&](const char* title, const RReconCount& c) {
    p.Memo << title << c.Name << "Completed: " + c.When.toString("dd/MM/yyyy hh:mm:ss") << "Type: " + c.Kind
           << "ID: " + QString::number(c.ID) << QString();
  };
  const RReconCount open = pOpenID > 0 ? ReconCount(pDb, pOpenID) : RReconCount{};
  if (open.ID > 0) {
    p.Start = open.When;
    describe("Opening stock is based on", open);
  } else {
    p.Memo << "Starting stock take not set" << QString();
  }
  const RReconCount close = pCloseID > 0 ? ReconCount(pDb, pCloseID) : RReconCount{};
  if (close.ID > 0) {
    p.End = close.When;
    describe("Actual stock is based on", close);
  } else {
    p.Memo << "Closing stock take not set";
  }
  return p;
}

// Returns a bracketed list such as (12,9,4), highest ID first, or kNoSheets when nothing
// qualifies.
QString GetSheetIdList(const QSqlDatabase& pDb, const QStringList& pKinds, const RReconPeriod& pPeriod) {
  RStatement q(pDb, "select ID from (" + QualifyingSheets(pKinds) + ") order by ID desc");
  BindPeriod(q, pPeriod);
  q.Exec();
  QStringList ids;
  while (q.Q.next()) ids << q.Q.value(0).toString();
  return ids.isEmpty() ? QString(kNoSheets) : "(" + ids.join(",") + ")";
}

RSheetLists LoadSheetLists(const QSqlDatabase& pDb, const RReconPeriod& pPeriod) {
  RSheetLists l;
  // Must follow the order and number of ReconKinds, since the loop below indexes this array by the
  // position there. A kind added to that list needs its place here too.
  QString* lists[] = {&l.Adjust,  &l.WriteOff,    &l.Leftover,    &l.Damage,
                      &l.Wastage, &l.Consumption, &l.Manufacture, &l.Transfer};
  for (int i = 0; i < ReconKinds().size(); ++i) *lists[i] = GetSheetIdList(pDb, ReconKinds()[i].Kinds, pPeriod);
  return l;
}

// Three layers: the members each give rows of one source, the middle select sums them per product,
// and the outer one joins PRODUCT and derives the results. A product without a row in any member
// does not appear. The caller has to bind :SDate, :EDate, :OpenID and :CloseID.
QString BuildMovementSummarySQL() {
  QStringList members;
  // The two counts (sheet 0 holds the till's own tracking lines, never a count).
  members << Member("t.PRODUCTID", {{"OPENINGSTOCK", "t.QTY"}}, "from TRACKQTYUPDATE t where :OpenID > 0 and t.STOCKTAKEID = :OpenID");
  members << Member("t.PRODUCTID", {{"CLOSING", "t.QTY"}}, "from TRACKQTYUPDATE t where :CloseID > 0 and t.STOCKTAKEID = :CloseID");
  // Goods received; a credit note goes back.
  members << Member("g.PRODUCTID",
                    {{"RECEIVED", "iif(g.CREDITNOTE = 'yes', -abs(g.QUANTITY), g.QUANTITY)"}},
                    "from GOODSRECIEVED g where g.DATECREATED between :SDate and :EDate");
  // The sheets of the period, each line once, into the column of its kind.
  QHash<QString, QString> byKind;
  for (const RReconKind& k : ReconKinds()) {
    if (QString(k.Column) == "TRANSFER") continue;
    byKind[k.Column] = "iif(q.KIND in (" + Quoted(k.Kinds) + "), t.QTYVAR, 0)";
  }
  // Transfers go into two columns by sign. IBT_OUT keeps its minus, which is why the theoretical
  // stock adds it instead of subtracting.
  byKind["IBT_IN"] = "iif(q.KIND = 'stockTransfer' and t.QTYVAR > 0, t.QTYVAR, 0)";
  byKind["IBT_OUT"] = "iif(q.KIND = 'stockTransfer' and t.QTYVAR < 0, t.QTYVAR, 0)";
  members << Member("t.PRODUCTID", byKind,
                    "from (" + QualifyingSheets(AllKinds()) +
                        ") q join TRACKQTYUPDATE t on t.STOCKTAKEID = q.ID where t.QTYVAR <> 0");
  // Sales of both periods. The sale's own time stamp bounds them, so that a count taken during the day
  // splits that day's sales; the line's own state says sold or credited.
  const struct {
    const char *Header, *Links, *Sold;
  } periods[] = {{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"}, {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}};
  for (const auto& p : periods) {
    // A line with a weight sells quantity times weight: 3 pieces of 0.5 count as 1.5. Without a
    // weight, or with weight 0, the quantity stands alone.
    const QString q = "iif(coalesce(l.WEIGHT, 0) <> 0, l.QUANTITY * l.WEIGHT, l.QUANTITY)";
    members << Member("ps.PRODUCTID", {{"ITEMSOLD", "iif(l.COMMENT = 'credit', -(" + q + "), " + q + ")"}},
                      QString("from ") + p.Header + " o join " + p.Links + " l on l.OPENTABLEID = o.OPENTABLEID join " +
                          p.Sold + " ps on ps.PRODUCTSSOLDID = l.PRODUCTSSOLDID where o.INVDATESTAMP between :SDate "
                          "and :EDate and l.COMMENT in ('closed', 'credit')");
    // Here the header's state decides between sale and credit, not the line's. A credit is forced
    // negative whatever sign the stored quantity has.
    members << Member("r.INS_PID",
                      {{"ITEMSOLD", "iif(o.COMMENT = 'credit', -abs(cast(r.INS_QTY as decimal(15, 4))), "
                                    "cast(r.INS_QTY as decimal(15, 4)))"}},
                      QString("from ") + p.Header +
                          " o join ORDERS r on r.INVNUMBER = o.OPENTABLEID where o.INVDATESTAMP between :SDate and "
                          ":EDate and o.COMMENT in ('closed', 'credit') and r.INS_PID > 0");
    // Tracking lines tied to a sale through TRACK_RECIPE, limited to those below sheet 1 so that
    // posted sheets are not counted as sales. The sign is turned: a tracked -2 becomes 2 sold.
    // Both the sale's stamp and the recipe's date must lie in the period.
    members << Member("t.PRODUCTID", {{"ITEMSOLD", "-t.QTY"}},
                      QString("from ") + p.Header +
                          " o join TRACK_RECIPE rc on rc.TRP_OPENTABLEID = o.OPENTABLEID join TRACKQTYUPDATE t on "
                          "t.OTID_LINK = rc.TRP_ID where o.INVDATESTAMP between :SDate and :EDate and o.COMMENT in "
                          "('closed', 'credit') and rc.TRP_DATE between :SDate and :EDate and t.STOCKTAKEID < 1");
  }
  QStringList sums;
  for (const QString& c : MemberColumns()) sums << "sum(m." + c + ") " + c;
  // The sums are doubles; the cast rounds them to four decimals, so floating-point residue does
  // not show up as a variance.
  const auto d = [](const QString& e) { return "cast(" + e + " as decimal(18, 4))"; };
  const QString made = "a.WRITEOFF + a.LEFTOVER + a.DAMAGE + a.WASTAGE + a.CONSUMPTION + a.MANUFACTURE";
  // ADJUSTED is left out here and enters only ADJSUM. Opening 10, received 5, transferred out -2,
  // wastage -1 and 4 sold give 10 + 5 - 2 - 1 - 4 = 8; a closing count of 7 then makes the
  // variance -1.
  const QString theoretical = "a.OPENINGSTOCK + a.RECEIVED + a.IBT_IN + a.IBT_OUT + (" + made + ") - a.ITEMSOLD";
  QStringList out{"p.PRODUCTID", "p.PRODUCTNAME", "p.CATEGORIE CATEGORY"};
  for (const char* c : {"OPENINGSTOCK", "RECEIVED", "IBT_IN", "IBT_OUT", "ADJUSTED", "WRITEOFF", "LEFTOVER",
                           "DAMAGE", "WASTAGE", "CONSUMPTION", "MANUFACTURE", "ITEMSOLD"})
    out << d("a." + QString(c)) + " " + c;
  // Supplier, barcode and item code are subqueries that take the row with the lowest key. Joins
  // would repeat the product for each supplier or code it has.
  out << d(theoretical) + " THEORETICAL" << d("a.CLOSING") + " CLOSING"
      << d("a.CLOSING - (" + theoretical + ")") + " VARIANCE"
      << d("a.IBT_IN + a.IBT_OUT + (a.ADJUSTED + " + made + ")") + " ADJSUM"
      << "(select first 1 su.COMPANYNAME from RELATEDSUPPP r join SUPPLIER su on su.SUPPLIERID = r.SUPPLIERID "
         "where r.PRODUCTID = p.PRODUCTID order by r.RELATEDSUPPPID) SUPPLIER"
      << "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Bar C' "
         "order by b.BARCODEID) BARCODE"
      << "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID and b.TYPE = 'Stock C' "
         "order by b.BARCODEID) ITEMCODE"
      << d("p.QUANTITY") + " INSTOCK" << "p.COSTPRICE";
  return "select " + out.join(", ") + " from (select m.PID, " + sums.join(", ") + " from (" +
         members.join(" union all ") + ") m group by m.PID) a join PRODUCT p on p.PRODUCTID = a.PID "
         "order by p.CATEGORIE, p.PRODUCTNAME";
}

QString AdjustedLinesSQL() {
  // GRP puts the adjustments ahead of the write-offs and is not returned. Lines are not filtered
  // by variance, so unchanged lines of a qualifying sheet are listed too. The period's three
  // values must be bound before running it.
  const QString lines =
      "select t.ADDDATE ADJUSTDATE, t.PRODUCTNAME, t.QTYVAR ADJUSTED, s.STOCKTAKE, s.STOCKTAKE_TYPE, "
      "s.DATE_STOCKTAKE, s.DESCRIPTION, %1 GRP from (%2) q join STOCKTAKES s on s.STOCKTAKEID = q.ID join "
      "TRACKQTYUPDATE t on t.STOCKTAKEID = q.ID";
  return "select ADJUSTDATE, PRODUCTNAME, ADJUSTED, STOCKTAKE, STOCKTAKE_TYPE, DATE_STOCKTAKE, DESCRIPTION from (" +
         lines.arg("1", QualifyingSheets(ReconKinds()[0].Kinds)) + " union all " +
         lines.arg("2", QualifyingSheets(ReconKinds()[1].Kinds)) + ") order by GRP, PRODUCTNAME";
}

int RRows::Field(const QString& pName) const {
  for (int i = 0; i < Fields.size(); ++i)
    if (Fields[i].compare(pName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// An unknown column or a row out of range gives an invalid QVariant, which Number reads as 0.
QVariant RRows::Value(int pRow, const QString& pName) const {
  const int f = Field(pName);
  return f < 0 || pRow < 0 || pRow >= Rows.size() ? QVariant() : Rows[pRow].value(f);
}

// Expects a query that has been run but not yet stepped, as it starts with next(). The rows are
// copied, so the result outlives the query.
RRows ReadRows(QSqlQuery& pQuery) {
  RRows r;
  const QSqlRecord rec = pQuery.record();
  for (int i = 0; i < rec.count(); ++i) r.Fields << rec.fieldName(i).toUpper();
  while (pQuery.next()) {
    QVariantList row;
    row.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i) row << pQuery.value(i);
    r.Rows << row;
  }
  return r;
}

RRows RunMovementSummary(const QSqlDatabase& pDb, const RReconPeriod& pPeriod) {
  RStatement q(pDb, BuildMovementSummarySQL());
  BindPeriod(q, pPeriod);
  // Only the summary uses :CloseID, so BindPeriod does not bind it.
  q.bindValue(":CloseID", pPeriod.CloseID);
  q.Exec();
  return ReadRows(q.Q);
}

// The date order is needed by the recalculation, which builds its running balance by reading the
// rows from top to bottom.
QString MovementDetailSQL(bool pByName) { return stock::StockMoveDetailSql(pByName) + " order by trandate"; }

RRows RunMovementDetail(const QSqlDatabase& pDb, const QDate& pFrom, const QDate& pTo, const QString& pName) {
  // A blank name means all products. The :ProductName value is bound only for the statement built
  // by name.
  const bool byName = !pName.trimmed().isEmpty();
  RStatement q(pDb, MovementDetailSQL(byName));
  q.bindValue(":SDate", QDateTime(pFrom, QTime(0, 0)));
  q.bindValue(":EDate", QDateTime(pTo, QTime(0, 0)));
  if (byName) q.bindValue(":ProductName", pName.trimmed());
  q.Exec();
  return ReadRows(q.Q);
}

namespace {

// The statements of a re-calculation, prepared once for all its products.
struct RRecalc {
  struct RLine {
    // Values as first read from the table. Walk does not update this copy after rewriting the
    // line.
    QVariant ID;
    double Qty = 0, Old = 0, Var = 0;
    Currency Cost;
  };
  RStatement Lines, Count, Transfer;
  QHash<int, QHash<int, RLine>> LinesOf;
  explicit RRecalc(const QSqlDatabase& pDb)
      : Lines(pDb,
              // By the product's index alone: no order (it would walk the key index of every line) and the
              // sheet condition kept off the sheet index (every posted line lies above 0).
              "select TRACKQTYID, STOCKTAKEID, QTY, QTYOLD, QTYVAR, COSTPRICE from TRACKQTYUPDATE where "
              "PRODUCTID = :PID and STOCKTAKEID + 0 > 0"),
        Count(pDb,
              "update TRACKQTYUPDATE set QTYOLD = :V, QTYTOLD = :V, QTYVAR = :VAR, COSTNEG = :NEG, COSTPOS = :POS "
              "where TRACKQTYID = :ID"),
        Transfer(pDb,
                 "update TRACKQTYUPDATE set QTYOLD = :V, QTYTOLD = :V, QTY = :Q, QTYT = :Q, QUANTITY = :Q where "
                 "TRACKQTYID = :ID") {}
  // The product's sheet lines, read once per product: the first line (lowest key) of each sheet is the one
  // rewritten.
  const RLine* LineOf(int pid, int sheet) {
    // The entry is created before reading, so a product without sheet lines is remembered as empty
    // and not queried again.
    if (!LinesOf.contains(pid)) {
      QHash<int, RLine>& bySheet = LinesOf[pid];
      Lines.bindValue(":PID", pid);
      Lines.Exec();
      while (Lines.Q.next()) {
        const int s = Lines.Q.value(1).toInt();
        const auto it = bySheet.constFind(s);
        if (it == bySheet.constEnd() || Lines.Q.value(0).toLongLong() < it->ID.toLongLong())
          bySheet.insert(s, {Lines.Q.value(0), Number(Lines.Q.value(2)), Number(Lines.Q.value(3)),
                             Number(Lines.Q.value(4)), Currency::FromVariant(Lines.Q.value(5))});
      }
      // Releases the result so that the prepared statement can be run for the next product.
      Lines.Q.finish();
    }
    const auto it = LinesOf[pid].constFind(sheet);
    return it == LinesOf[pid].constEnd() ? nullptr : &*it;
  }
  // One product's rows of the detail, in its order.
  int Walk(const RRows& pDetail, const QList<int>& pRows);
};

// Works in two passes: first the balance after each row, then the corrections, each of which
// shifts the balances that later rows are checked against. Needs the columns tested by
// HasDetailFields, as the positions are used unchecked, and rows of one product in date order.
// Returns the number of lines rewritten.
int RRecalc::Walk(const RRows& pDetail, const QList<int>& pRows) {
  const int fQty = pDetail.Field("QUANTITY"), fDate = pDetail.Field("TRANDATE"), fOrigin = pDetail.Field("ORIGIN");
  const int fPid = pDetail.Field("PRODUCTID"), fSheet = pDetail.Field("STOCKTAKEID");
  const int n = int(pRows.size());
  const auto row = [&](int i) -> const QVariantList& { return pDetail.Rows[pRows[i]]; };
  QList<double> qty(n);
  for (int i = 0; i < n; ++i) qty[i] = Number(row(i)[fQty]);
  // The running balance as the detail computes it: rows of one moment share the balance after all of them.
  QList<int> groupStart(n);
  QList<double> balance(n);
  double run = 0;
  // Rows with the same time form one group: with a balance of 10, a +3 and a -1 at one moment both
  // get 12. The start of the group is kept so that a later correction reaches all of its rows.
  for (int i = 0; i < n;) {
    int j = i;
    const QDateTime when = row(i)[fDate].toDateTime();
    while (j < n && row(j)[fDate].toDateTime() == when) run += qty[j++];
    for (int k = i; k < j; ++k) {
      groupStart[k] = i;
      balance[k] = run;
    }
    i = j;
  }
  int rewritten = 0;
  double previous = 0;
  for (int i = 0; i < n; ++i) {
    const QString origin = row(i)[fOrigin].toString();
    // The balance of the row above, or 0 for the first row. It is moved on before the checks
    // below, so rows that are skipped still carry the balance forward.
    const double before = previous;
    previous = balance[i];
    if (origin != "qtyStockTake" && origin != "stockTransfer") continue;
    const RLine* l = LineOf(row(i)[fPid].toInt(), row(i)[fSheet].toInt());
    // A line whose stored old quantity already fits is left untouched, so a second run over
    // corrected data writes nothing for it.
    if (!l || !Differs(l->Old, before)) continue;
    const double v = before;
    if (origin == "qtyStockTake") {
      // For a count the counted quantity is fixed and the variance follows: 8 counted against a
      // balance of 15 gives -7. If the line's cost is 80, the value is 80 * -7 / 8 = -70. A
      // counted quantity of 0 gives the value 0 and avoids the division.
      const double d = l->Qty - v;
      // The line's cost is its counted quantity at cost: the unit cost times the new variance.
      const Currency value =
          l->Qty == 0 ? Currency() : l->Cost * Currency::FromDouble(d) / Currency::FromDouble(l->Qty);
      Count.bindValue(":V", v);
      Count.bindValue(":VAR", d);
      // One of the two costs is always zero: a positive variance fills COSTPOS, any other fills
      // COSTNEG, whose sign is forced to minus.
      Count.bindValue(":NEG", (d > 0 ? Currency() : value < Currency() ? value : -value).ToVariant());
      Count.bindValue(":POS", (d > 0 ? value : Currency()).ToVariant());
      Count.bindValue(":ID", l->ID);
      Count.Exec();
      // The movement is the line's variance: the balances from its moment on follow it.
      const double delta = d - qty[i];
      qty[i] = d;
      // Starts at the group, not at row i, because rows of one moment share a balance. If the
      // count's movement was -2 and is now -7, the balances from there on drop by 5, and the
      // count's own goes from 13 to the 8 counted.
      for (int k = groupStart[i]; k < n; ++k) balance[k] += delta;
      // Read again because the loop above has just changed it; the next row must start from the
      // corrected balance.
      previous = balance[i];
    } else {
      // For a transfer the moved quantity is fixed and the resulting stock follows: -3 against a
      // balance of 15 stores 12. The movement itself is unchanged, so no later balance shifts.
      Transfer.bindValue(":V", v);
      Transfer.bindValue(":Q", l->Var + v);
      Transfer.bindValue(":ID", l->ID);
      Transfer.Exec();
    }
    ++rewritten;
  }
  return rewritten;
}

// The detail's rows by product, each product's in the detail's order.
QList<QPair<int, QList<int>>> ByProduct(const RRows& pDetail) {
  // Products come in the order of their first row. The hash holds positions in the list, not
  // pointers, since appending can move the elements. Each product gets a row as soon as it is
  // added, so its row list is never empty.
  const int fPid = pDetail.Field("PRODUCTID");
  QList<QPair<int, QList<int>>> products;
  QHash<int, int> at;
  for (int r = 0; r < pDetail.Rows.size(); ++r) {
    const int pid = pDetail.Rows[r][fPid].toInt();
    auto it = at.find(pid);
    if (it == at.end()) {
      it = at.insert(pid, int(products.size()));
      products.append(qMakePair(pid, QList<int>()));
    }
    products[*it].second << r;
  }
  return products;
}

bool HasDetailFields(const RRows& pDetail) {
  for (const char* f : {"QUANTITY", "TRANDATE", "ORIGIN", "PRODUCTID", "STOCKTAKEID"})
    if (pDetail.Field(f) < 0) return false;
  return true;
}

}  // namespace

// Returns the number of lines rewritten, which is also 0 when the detail lacks one of the needed
// columns.
int RecalculateMovement(const QSqlDatabase& pDb, const RRows& pDetail) {
  if (!HasDetailFields(pDetail)) return 0;
  RRecalc recalc(pDb);
  int rewritten = 0;
  // Each product's own balance: a detail of every product walks them one by one.
  for (const auto& [pid, rows] : ByProduct(pDetail)) rewritten += recalc.Walk(pDetail, rows);
  return rewritten;
}

int BulkRecalculate(const QSqlDatabase& pDb, const RRows& pSummary, const QDate& pFrom, const QDate& pTo,
                    const std::function<void(int pDone, int pOf)>& pProgress) {
  // The products whose stock now is not their closing count, by name as the detail matches them.
  QSet<QString> mismatched;
  // Without a closing count CLOSING is 0, so every named product with stock on hand counts as
  // mismatched.
  for (int r = 0; r < pSummary.Rows.size(); ++r) {
    const QString name = pSummary.Value(r, "PRODUCTNAME").toString().trimmed();
    if (!name.isEmpty() &&
        Differs(Number(pSummary.Value(r, "INSTOCK")), Number(pSummary.Value(r, "CLOSING"))))
      mismatched << name.toLower();
  }
  // Leaves before the detail of the whole period is read, the costly step.
  if (mismatched.isEmpty()) return 0;
  // One read of the period's detail serves every product.
  const RRows detail = RunMovementDetail(pDb, pFrom, pTo, QString());
  if (!HasDetailFields(detail)) return 0;
  const int fName = detail.Field("PRODUCTNAME");
  RRecalc recalc(pDb);
  const auto products = ByProduct(detail);
  int rewritten = 0, done = 0;
  // Names are compared trimmed and in lower case, as they were collected, and products sharing a
  // name are all walked. The progress counts skipped products too: with three in the detail and
  // one mismatched it still runs from 1 of 3 to 3 of 3.
  for (const auto& [pid, rows] : products) {
    if (mismatched.contains(detail.Rows[rows.first()][fName].toString().trimmed().toLower()))
      rewritten += recalc.Walk(detail, rows);
    if (pProgress) pProgress(++done, int(products.size()));
  }
  return rewritten;
}

}  // namespace stockcounts
