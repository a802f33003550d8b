/*
 * Runs the SQL for modifier questions, their options and their product links, and turns result
 * rows into plain structs. No state is kept between calls: each function works on the connection
 * it is given, and the writes return nothing, so a caller sees their effect by reading again. The
 * two option readers share one row mapper, so both select lists must name every column it asks
 * for. Sorting is done in SQL.
 */
#include "pos/entry/ModifierTables.h"

#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "shared/FDConnection.h"

using platform::Currency;

namespace modifiers {

namespace {

// Must agree with coalesce(QOPTION_ORDER, 10) in the option queries: an option with a null order
// sorts as 10 and also reports 10, so the number explains the position.
int OrderOf(const QVariant& v) { return v.isNull() ? kDefaultOrder : v.toInt(); }

// Looks columns up by name, so their order in the select list is free, but a column left out of
// the query would quietly be read as a default.
ROption ReadOption(const QSqlQuery& q) {
  ROption o;
  o.OID = q.value("OID").toLongLong();
  o.QID = q.value("QID").toLongLong();
  o.Options = q.value("OPTIONS").toString();
  o.Retail = Currency::FromVariant(q.value("RETAIL"));
  o.Cost = Currency::FromVariant(q.value("COST"));
  o.Qty = q.value("QTY").isNull() ? 1 : q.value("QTY").toDouble();
  o.PID = q.value("PID").toInt();
  o.Order = OrderOf(q.value("QOPTION_ORDER"));
  o.PageNum = q.value("PAGENUM").toInt();
  return o;
}

}  // namespace

// Fields are read by position, so the indexes 0 to 5 must follow the select list. `order by 1`
// sorts on the coalesced QID_ORDER, which puts an unnumbered link among those numbered 10.
QList<RQuestion> ProductQuestions(const QSqlDatabase& db, qint64 pid) {
  QSqlQuery q = ExecSql(db,
                        "select coalesce(L.QID_ORDER, 10) as QID_ORDER, P.QUESTION, L.PID, L.QID, L.QLID, "
                        "L.SELECTIONCOUNT from QPRODUCTLINK L join QPRODUCT P on P.QID = L.QID "
                        "where L.PID = ? order by 1, P.QUESTION",
                        {pid});
  QList<RQuestion> list;
  while (q.next()) {
    RQuestion r;
    r.Order = q.value(0).toInt();
    r.Question = q.value(1).toString();
    r.PID = q.value(2).toLongLong();
    r.QID = q.value(3).toLongLong();
    r.QLID = q.value(4).toLongLong();
    r.SelectionCount = q.value(5).toInt();
    list << r;
  }
  return list;
}

bool HasQuestions(const QSqlDatabase& db, qint64 pid) {
  return ExecSql(db, "select first 1 1 from QPRODUCTLINK where PID = ?", {pid}).next();
}

// OID breaks ties: options 7 and 12 that both lack an order number come out as 7, then 12.
QList<ROption> QuestionOptions(const QSqlDatabase& db, qint64 qid) {
  QSqlQuery q = ExecSql(db,
                        "select OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM from QOPTION "
                        "where QID = ? order by coalesce(QOPTION_ORDER, 10), OID",
                        {qid});
  QList<ROption> list;
  while (q.next()) list << ReadOption(q);
  return list;
}

QList<ROption> ButtonOptions(const QSqlDatabase& db, int productId, int page) {
  QSqlQuery q = ExecSql(db,
                        "select OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM from QOPTION "
                        "where PID = ? and PAGENUM = ? order by coalesce(QOPTION_ORDER, 10), OID",
                        {productId, page});
  QList<ROption> list;
  while (q.next()) list << ReadOption(q);
  // Placed options win as a whole: a single one on the page keeps the product itself out of the
  // list.
  if (!list.isEmpty()) return list;
  QSqlQuery p = ExecSql(db,
                        "select PRODUCTNAME, RETAILPRICE, COSTPRICE, WHOLESALE, OTHER, OTHER2 from PRODUCT "
                        "where PRODUCTID = ?",
                        {productId});
  // An unknown product leaves the list empty. The three wholesale prices are filled on this path
  // only, since ReadOption does not set them.
  if (p.next()) {
    ROption o;
    o.OID = -1;
    o.QID = -1;
    o.PID = productId;
    o.Options = p.value(0).toString();
    o.Qty = 1;
    o.Retail = Currency::FromVariant(p.value(1));
    o.Cost = Currency::FromVariant(p.value(2));
    o.Wholesale = Currency::FromVariant(p.value(3));
    o.Other = Currency::FromVariant(p.value(4));
    o.Other2 = Currency::FromVariant(p.value(5));
    list << o;
  }
  return list;
}

// A question linked to three products with counts 0, 0 and 2 gives two rows, because distinct
// folds equal counts. QLID and Order are not selected and keep the struct's defaults.
QList<RQuestion> GlobalQuestions(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select distinct P.PID, P.QID, P.QUESTION, coalesce(L.SELECTIONCOUNT, 0) from QPRODUCT P "
                        "left join QPRODUCTLINK L on L.QID = P.QID order by 3, 2, 4");
  QList<RQuestion> list;
  while (q.next()) {
    RQuestion r;
    r.PID = q.value(0).toLongLong();
    r.QID = q.value(1).toLongLong();
    r.Question = q.value(2).toString();
    r.SelectionCount = q.value(3).toInt();
    list << r;
  }
  return list;
}

QList<RProductName> ProductsWithQuestions(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        "select P.PRODUCTNAME, P.PRODUCTID from PRODUCT P join QPRODUCTLINK L on L.PID = P.PRODUCTID "
                        "group by P.PRODUCTNAME, P.PRODUCTID order by P.PRODUCTNAME");
  QList<RProductName> list;
  while (q.next()) list << RProductName{q.value(1).toInt(), q.value(0).toString()};
  return list;
}

QString ProductName(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {productId});
  return q.next() ? q.value(0).toString() : QString();
}

double ProductCostPrice(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select COSTPRICE from PRODUCT where PRODUCTID = ?", {productId});
  return q.next() ? Currency::FromVariant(q.value(0)).ToDouble() : 0;
}

bool ProductModifierCost(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select MODIFIERCOST from PRODUCT where PRODUCTID = ?", {productId});
  return q.next() && q.value(0).toBool();
}

// The link is added only after the question row exists, since ProductQuestions needs both to find
// it. A pid of 0 or below makes no link, and the IsLinked test avoids a second link for the same
// pair.
void AddQuestion(const QSqlDatabase& db, qint64 qid, qint64 pid, const QString& text) {
  ExecSql(db, "insert into QPRODUCT (QID, PID, QUESTION) values (?, ?, ?)", {qid, pid, text});
  if (pid > 0 && !IsLinked(db, qid, pid)) LinkQuestion(db, qid, pid, 0);
}

bool IsLinked(const QSqlDatabase& db, qint64 qid, qint64 pid) {
  return ExecSql(db, "select first 1 1 from QPRODUCTLINK where QID = ? and PID = ?", {qid, pid}).next();
}

bool IsLinkedToAny(const QSqlDatabase& db, qint64 qid) {
  return ExecSql(db, "select first 1 1 from QPRODUCTLINK where QID = ?", {qid}).next();
}

// Inserts without looking for an existing link, so a caller that wants the pair unique tests
// IsLinked first, as AddQuestion does.
void LinkQuestion(const QSqlDatabase& db, qint64 qid, qint64 pid, int selectionCount) {
  ExecSql(db, "insert into QPRODUCTLINK (QLID, QID, PID, SELECTIONCOUNT) values (-1, ?, ?, ?)",
          {qid, pid, selectionCount});
}

// Order and PageNum of the struct are not stored here; SetOptionOrder and SetOptionPage write
// them.
void AddOption(const QSqlDatabase& db, const ROption& o) {
  ExecSql(db, "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID) values (?, ?, ?, ?, ?, ?, ?)",
          {o.OID, o.QID, o.Options, o.Retail.ToVariant(), o.Cost.ToVariant(), o.Qty, o.PID});
}

void RenameQuestion(const QSqlDatabase& db, qint64 qid, const QString& text) {
  ExecSql(db, "update QPRODUCT set QUESTION = ? where QID = ?", {text, qid});
}

void UpdateOption(const QSqlDatabase& db, qint64 oid, Currency cost, Currency retail, const QString& name, double qty) {
  ExecSql(db, "update QOPTION set COST = ?, RETAIL = ?, OPTIONS = ?, QTY = ? where OID = ?",
          {cost.ToVariant(), retail.ToVariant(), name, qty, oid});
}

void DeleteQuestion(const QSqlDatabase& db, qint64 qid) {
  ExecSql(db, "delete from QPRODUCT where QID = ?", {qid});
  ExecSql(db, "delete from QOPTION where QID = ?", {qid});
}

void DeleteLink(const QSqlDatabase& db, qint64 qlid) { ExecSql(db, "delete from QPRODUCTLINK where QLID = ?", {qlid}); }

void DeleteOption(const QSqlDatabase& db, qint64 oid) { ExecSql(db, "delete from QOPTION where OID = ?", {oid}); }

void SetLinkOrder(const QSqlDatabase& db, qint64 qlid, int order) {
  ExecSql(db, "update QPRODUCTLINK set QID_ORDER = ? where QLID = ?", {order, qlid});
}

void SetOptionOrder(const QSqlDatabase& db, qint64 oid, int order) {
  ExecSql(db, "update QOPTION set QOPTION_ORDER = ? where OID = ?", {order, oid});
}

void SetLinkCount(const QSqlDatabase& db, qint64 qlid, int count) {
  ExecSql(db, "update QPRODUCTLINK set SELECTIONCOUNT = ? where QLID = ?", {count, qlid});
}

// Matches on QID instead of QLID, so it overwrites counts that SetLinkCount gave to single links.
void SetQuestionCount(const QSqlDatabase& db, qint64 qid, int count) {
  ExecSql(db, "update QPRODUCTLINK set SELECTIONCOUNT = ? where QID = ?", {count, qid});
}

void SetOptionPage(const QSqlDatabase& db, qint64 oid, int page) {
  ExecSql(db, "update QOPTION set PAGENUM = ? where OID = ?", {page, oid});
}

void CopyQuestion(const QSqlDatabase& db, qint64 qid, qint64 newQid) {
  // PID -1 makes the copy global, and no links are copied, so no product asks it until
  // LinkQuestion is called. Options go in by ascending OID because OID breaks ties between equal
  // order numbers, and rising new keys then keep the original sequence.
  ExecSql(db,
          "insert into QPRODUCT (QID, PID, QUESTION, SELECTIONCOUNT) "
          "select ?, -1, QUESTION || ' Copy', SELECTIONCOUNT from QPRODUCT where QID = ?",
          {newQid, qid});
  // OID -1: the insert trigger gives each copy a key of its own.
  ExecSql(db,
          "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM) "
          "select -1, ?, OPTIONS, RETAIL, COST, QTY, PID, QOPTION_ORDER, PAGENUM from QOPTION where QID = ? "
          "order by OID",
          {newQid, qid});
}

void SetProductModifierCost(const QSqlDatabase& db, int productId, bool on) {
  ExecSql(db, "update PRODUCT set MODIFIERCOST = ? where PRODUCTID = ?", {on, productId});
}

}  // namespace modifiers
