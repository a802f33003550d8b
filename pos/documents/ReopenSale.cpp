/*
 * Reads the stored sales of OPENTABLETEMP for a grid, answers questions about the state of a
 * single sale, and changes sales in units that either commit whole or leave nothing behind. The
 * grid model keeps one view and user and asks ReadPage for the rows after its last one as it
 * scrolls. The checks read the database afresh instead of trusting loaded rows, and their answer
 * comes back to ReopenStoredSale as the expected state, which is tested again inside the unit.
 * Except for RemoveClientPayments and RepairZeroTotal, which work in the caller's transaction, the
 * writes go through RunUnit, which turns failures into EReopenWrite and holds log rows back until
 * the unit has succeeded.
 */
#include "pos/documents/ReopenSale.h"

#include <QtGui/QColor>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Clock;
using platform::Currency;

namespace reopen {

namespace {

// The order matters: ReadPage binds these by index, and the All view takes just the first three,
// which is how it leaves lay-bys out. A new state has to be added to the placeholder lists there
// too.
const char* const kWorking[] = {"open", "quote", "pfinv", "laybuy"};

// Builds a subselect on the outer alias o, so it fits only a query that names OPENTABLETEMP o.
// "first 1" keeps a sale with several client links to one row, and the coalesce calls are needed
// because joining a null with || makes the whole name null.
QString ClientColumn(bool withCell) {
  return QStringLiteral(
             "(select first 1 trim(coalesce(c.COMPANY, '') || ' ' || coalesce(c.FIRSTNAME, '') || ' ' || "
             "coalesce(c.LASTNAME, '')%1) from CLIENTTRANS ct join CLIENTDETAILS c on c.CLIENTID = ct.CLIENTID "
             "where ct.OPENTABLEID = o.OPENTABLEID) as CLIENT")
      .arg(withCell ? QStringLiteral(" || ' ' || coalesce(c.CELL, '')") : QString());
}

// Picks values by column name, so the select list of ReadPage may be reordered but its names and
// the CLIENT alias must stay.
RRow ReadRow(const QSqlQuery& q) {
  RRow r;
  r.OpenTableID = q.value("OPENTABLEID").toInt();
  r.UserID = q.value("USERID").toInt();
  r.Total = Currency::FromVariant(q.value("TOTAL"));
  r.Comment = q.value("COMMENT").toString();
  r.OpentableTime = q.value("OPENTABLETIME").toTime();
  r.OpenTableDate = q.value("OPENTABLEDATE").toDate();
  r.Patron = q.value("PATRON").toInt();
  r.GUID = q.value("GUID").toString();
  r.TableNumber = q.value("TABLENUMBER").toString();
  r.FirstName = q.value("FIRSTNAME").toString();
  r.LastName = q.value("LASTNAME").toString();
  r.CregNameID = q.value("CREGNAMEID").toInt();
  r.Client = q.value("CLIENT").toString().trimmed();
  r.PrintCount = q.value("PRINTCOUNT").toInt();
  r.OrderSendCount = q.value("ORDERSENDCOUNT").toInt();
  r.OrderResendCount = q.value("ORDERRESENDCOUNT").toInt();
  return r;
}

}  // namespace

// The one source for the default column order and the headings. FieldNames and the model's Titles
// are both built from it, so that position n means the same column in each.
const QList<RColumnDesign>& DesignColumns() {
  static const QList<RColumnDesign> columns = {
      {"TABLENUMBER", "T-Number", 90},   {"OPENTABLEID", "Invoice", 70},    {"OPENTABLETIME", "Time", 70},
      {"TOTAL", "Total", 80},            {"CLIENT", "Client", 160},         {"COMMENT", "Type", 60},
      {"FIRSTNAME", "Served by", 90},    {"OPENTABLEDATE", "Opened @", 85}, {"CREGNAMEID", "Drawer no", 70},
      {"LASTNAME", "Last name", 90},     {"PATRON", "Patrons", 60},         {"PRINTCOUNT", "Print", 50},
      {"ORDERSENDCOUNT", "Send", 50},    {"ORDERRESENDCOUNT", "Resend", 55},
  };
  return columns;
}

const QStringList& FieldNames() {
  static const QStringList names = [] {
    QStringList n;
    for (const RColumnDesign& c : DesignColumns()) n << c.Field;
    return n;
  }();
  return names;
}

// Total, time and date come back as formatted text, so sorting or adding up these values would
// work on strings. USERID and GUID are answered too, although they are not in the design layout,
// so a changed layout can show them.
QVariant FieldValue(const RRow& r, const QString& field) {
  const QString f = field.toUpper();
  if (f == "TABLENUMBER") return r.TableNumber;
  if (f == "OPENTABLEID") return r.OpenTableID;
  if (f == "OPENTABLETIME") return r.OpentableTime.toString("HH:mm:ss");
  if (f == "TOTAL") return r.Total.Format(2);
  if (f == "CLIENT") return r.Client;
  if (f == "COMMENT") return r.Comment;
  if (f == "FIRSTNAME") return r.FirstName;
  if (f == "OPENTABLEDATE") return r.OpenTableDate.toString("yyyy/MM/dd");
  if (f == "CREGNAMEID") return r.CregNameID;
  if (f == "LASTNAME") return r.LastName;
  if (f == "PATRON") return r.Patron;
  if (f == "PRINTCOUNT") return r.PrintCount;
  if (f == "ORDERSENDCOUNT") return r.OrderSendCount;
  if (f == "ORDERRESENDCOUNT") return r.OrderResendCount;
  if (f == "USERID") return r.UserID;
  if (f == "GUID") return r.GUID;
  return {};
}

// Pages by key, not by offset: each page starts behind the sort key of the last row already held,
// so sales added or closed meanwhile do not shift the following pages. With a last id of 801 in a
// newest-first view, the next page holds ids below 801. The inner join on USERS means a sale
// without a matching user is not listed. Only the Own view uses userId.
QList<RRow> ReadPage(const QSqlDatabase& db, TView view, int userId, const std::optional<RRow>& after, int pageSize) {
  QString where;
  // Values must be added in the order of their question marks: first those of the view, then those
  // of the paging condition.
  QVariantList params;
  QString order = QStringLiteral("o.OPENTABLEID desc");
  switch (view) {
    case TView::Own:
      where = "o.USERID = ? and o.COMMENT in (?, ?, ?, ?)";
      params << userId << kWorking[0] << kWorking[1] << kWorking[2] << kWorking[3];
      break;
    case TView::TillAll:
      where = "o.COMMENT in (?, ?, ?, ?)";
      params << kWorking[0] << kWorking[1] << kWorking[2] << kWorking[3];
      order = "coalesce(o.OPENTABLEDATE, date '1900-01-01'), coalesce(o.OPENTABLETIME, time '00:00:00'), o.OPENTABLEID";
      break;
    case TView::All:
      where = "o.COMMENT in (?, ?, ?)";
      params << kWorking[0] << kWorking[1] << kWorking[2];
      break;
    case TView::Online:
      where = "o.COMMENT = 'open' and o.TABLENUMBER containing 'ONLINEORDER'";
      break;
  }
  if (after) {
    if (view == TView::TillAll) {
      // These fallbacks must equal the coalesce defaults in the SQL, or paging past a row without
      // a date or time would skip or repeat rows.
      const QDate d = after->OpenTableDate.isValid() ? after->OpenTableDate : QDate(1900, 1, 1);
      const QTime t = after->OpentableTime.isValid() ? after->OpentableTime : QTime(0, 0);
      where += " and (coalesce(o.OPENTABLEDATE, date '1900-01-01') > ? or (coalesce(o.OPENTABLEDATE, date "
               "'1900-01-01') = ? and (coalesce(o.OPENTABLETIME, time '00:00:00') > ? or (coalesce(o.OPENTABLETIME, "
               "time '00:00:00') = ? and o.OPENTABLEID > ?))))";
      // Five values for five placeholders: a later date, or the same date with a later time, or
      // the same date and time with a higher id. After sale 7 of 1 May 10:00:00, sale 9 of that
      // same second follows, and so does sale 3 of 10:00:01.
      params << d << d << t << t << after->OpenTableID;
    } else {
      where += " and o.OPENTABLEID < ?";
      params << after->OpenTableID;
    }
  }
  const QString sql =
      QStringLiteral(
          "select first %1 o.OPENTABLEID, o.USERID, o.TOTAL, o.COMMENT, o.OPENTABLETIME, o.OPENTABLEDATE, o.PATRON, "
          "o.GUID, o.TABLENUMBER, u.FIRSTNAME, u.LASTNAME, o.CREGNAMEID, o.PRINTCOUNT, o.ORDERSENDCOUNT, "
          "o.ORDERRESENDCOUNT, %2 from OPENTABLETEMP o join USERS u on u.USERID = o.USERID where %3 order by %4")
          .arg(pageSize)
          .arg(ClientColumn(view == TView::Own), where, order);
  // The three-argument arg call fills its places in one pass, so a percent sign inside an inserted
  // piece is not taken for another placeholder.
  QSqlQuery q = ExecSql(db, sql, params);
  QList<RRow> rows;
  while (q.next()) rows << ReadRow(q);
  return rows;
}

// ---- the grid's rows ----

TReopenRows::TReopenRows(QObject* parent) : QAbstractTableModel(parent) {
  for (const RColumnDesign& c : DesignColumns()) Titles << c.Title;
}

void TReopenRows::Open(TView view, int userId) {
  beginResetModel();
  // View and user are kept because fetchMore has to go on with the same source; a row key from one
  // view makes no sense in another with a different order.
  fView = view;
  fUserId = userId;
  fRows = ReadPage(dmDBConnection->QueltoDBConnection.Db(), view, userId, std::nullopt, kPageSize);
  // A short page proves the end. A full one does not, so 400 matching sales take three reads: 200,
  // 200 and then none.
  fExhausted = fRows.size() < kPageSize;
  endResetModel();
}

// The model is a flat table, so a valid parent, meaning a cell, has no rows to fetch. rowCount and
// columnCount follow the same rule.
bool TReopenRows::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && !fExhausted; }

// After a failed read the rows and fExhausted stay as they were, so canFetchMore still says yes.
// Callers that loop must therefore watch Count() to notice that nothing came.
void TReopenRows::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  QList<RRow> more;
  try {
    more = ReadPage(dmDBConnection->QueltoDBConnection.Db(), fView, fUserId,
                    fRows.isEmpty() ? std::nullopt : std::optional<RRow>(fRows.last()), kPageSize);
  } catch (const platform::Exception&) {
    // The next scroll or reload tries again.
    dmDBConnection->QueltoDBConnection.DropIfLost();
    return;
  }
  fExhausted = more.size() < kPageSize;
  // An empty page has to leave before beginInsertRows, whose last index would otherwise lie before
  // its first.
  if (more.isEmpty()) return;
  // Both indexes are inclusive: 35 rows added to 200 are announced as 200 to 234.
  beginInsertRows(QModelIndex(), int(fRows.size()), int(fRows.size() + more.size() - 1));
  fRows << more;
  endInsertRows();
}

void TReopenRows::FetchAll() {
  while (canFetchMore(QModelIndex())) {
    const int before = Count();
    fetchMore(QModelIndex());
    // Ends the loop when a read failed; without it a lost connection would keep this spinning.
    if (Count() == before) break;
  }
}

// Searches the loaded rows and reads another page while the id is missing. The result -1 can mean
// that the source has no such sale or that a read failed, and the pages read on the way stay
// loaded.
int TReopenRows::FindId(int id) {
  for (;;) {
    for (int i = 0; i < fRows.size(); ++i)
      if (fRows[i].OpenTableID == id) return i;
    const int before = Count();
    fetchMore(QModelIndex());
    if (Count() == before) return -1;
  }
}

// Goes on from the first unsearched row after each page. The match is exact, including case, and
// when several sales carry the T-number the first in view order wins.
int TReopenRows::FindTableNumber(const QString& tableNumber) {
  for (int from = 0;;) {
    for (int i = from; i < fRows.size(); ++i)
      if (fRows[i].TableNumber == tableNumber) return i;
    from = Count();
    fetchMore(QModelIndex());
    if (Count() == from) return -1;
  }
}

int TReopenRows::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fRows.size()); }

int TReopenRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(Columns.size()); }

QVariant TReopenRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= fRows.size() || index.column() >= Columns.size()) return {};
  const RRow& r = fRows[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return FieldValue(r, Columns[index.column()]);
    // Gives the client whatever column is asked, so a filter can use it from any cell of the row.
    case kClientRole:
      return r.Client;
    case Qt::BackgroundRole: {
      // The colour depends on the row's state and not on the column, so the whole row is tinted.
      // An invalid colour becomes an empty variant, which leaves the background to the view.
      const QColor colour = StateColour(r.Comment);
      return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::TextAlignmentRole: {
      const QString f = Columns[index.column()];
      if (f == "TOTAL") return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    }
    default:
      return {};
  }
}

QVariant TReopenRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  // Columns and Titles are separate public lists, so a column beyond the last title gets an empty
  // heading instead of an index out of range.
  return section < Titles.size() ? Titles[section] : QVariant();
}

// A full reset, because a new layout can change the number of columns and not just the contents of
// cells. Attached views lose their selection by it.
void TReopenRows::ColumnsChanged() {
  beginResetModel();
  endResetModel();
}

// ---- fresh reads ----

bool IsWorkingState(const QString& comment) {
  for (const char* s : kWorking)
    if (comment == QLatin1String(s)) return true;
  return false;
}

// The working states without "open". The words are written out here, in StateColour and in
// PermanentDocumentState, so a new document state must be added in each.
bool IsDocumentState(const QString& comment) {
  return comment == QLatin1String("quote") || comment == QLatin1String("pfinv") || comment == QLatin1String("laybuy");
}

QColor StateColour(const QString& comment) {
  if (comment == QLatin1String("quote")) return QColor(0xFF, 0xFF, 0x00);
  if (comment == QLatin1String("pfinv")) return QColor(0x00, 0x80, 0x00);
  if (comment == QLatin1String("laybuy")) return QColor(0x00, 0xFF, 0x00);
  return {};
}

// Values are read by position, so the select list and the indexes below must change together. A
// sale that is not in OPENTABLETEMP gives nullopt.
std::optional<RHeader> ReadHeader(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db,
                        "select OPENTABLEID, USERID, COMMENT, OPENTABLEDATE, PATRON, GUID, TABLENUMBER, TOTAL "
                        "from OPENTABLETEMP where OPENTABLEID = ?",
                        {id});
  if (!q.next()) return std::nullopt;
  RHeader h;
  h.OpenTableID = q.value(0).toInt();
  h.UserID = q.value(1).toInt();
  h.Comment = q.value(2).toString();
  h.OpenTableDate = q.value(3).toDate();
  h.Patron = q.value(4).toInt();
  h.GUID = q.value(5).toString();
  h.TableNumber = q.value(6).toString();
  h.Total = Currency::FromVariant(q.value(7));
  return h;
}

QString FreshState(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db, "select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id});
  return q.next() ? q.value(0).toString() : QString();
}

// Looks in OPENTABEL, not in the OPENTABLETEMP that FreshState reads. The states are tried in the
// order listed, and the first one with a row is returned.
QString PermanentDocumentState(const QSqlDatabase& db, int id) {
  for (const char* state : {"quote", "pfinv", "laybuy"})
    if (ExecSql(db, "select 1 from OPENTABEL where OPENTABLEID = ? and COMMENT = ?", {id, state}).next())
      return state;
  return QString();
}

// A row whose link is null gives 0, while no row gives nullopt. IsCreditNote relies on that
// difference: it asks whether a value is there, not whether it is above zero.
std::optional<int> CreditRegisterLink(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db, "select first 1 LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {id});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

bool IsCreditNote(const QSqlDatabase& db, int id) {
  return CreditRegisterLink(db, id).has_value() ||
         ExecSql(db, "select first 1 1 from CLIENTTRANS where OPENTABLEID = ? and STATUS = 'credit'", {id}).next();
}

// With several links the one with the lowest TRANSACTIONID is taken. The left join keeps a link
// whose client record is gone: ClientID is still filled, ClientExists is false and Company is
// empty. A null branch or rep becomes -1, which keeps it apart from a stored 0.
std::optional<RClientLink> ClientLink(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 t.CLIENTID, t.ORDERNUMBER, t.BRANCHID, t.REPID, c.CLIENTID, c.COMPANY "
                        "from CLIENTTRANS t left join CLIENTDETAILS c on c.CLIENTID = t.CLIENTID "
                        "where t.OPENTABLEID = ? order by t.TRANSACTIONID",
                        {id});
  if (!q.next()) return std::nullopt;
  RClientLink l;
  l.ClientID = q.value(0).toInt();
  l.OrderNumber = q.value(1).toString();
  l.BranchID = q.value(2).isNull() ? -1 : q.value(2).toInt();
  l.RepID = q.value(3).isNull() ? -1 : q.value(3).toInt();
  l.ClientExists = !q.value(4).isNull();
  l.Company = q.value(5).toString();
  return l;
}

// Only "open" sales block a number, so a quote may carry the same one. Leaving out exceptId lets a
// sale be saved again under the number it already has.
bool TNumberInUse(const QSqlDatabase& db, const QString& tableNumber, int exceptId) {
  return ExecSql(db,
                 "select first 1 1 from OPENTABLETEMP where COMMENT = 'open' and TABLENUMBER = ? and OPENTABLEID <> ?",
                 {tableNumber, exceptId})
      .next();
}

QString UserFirstName(const QSqlDatabase& db, int userId) {
  QSqlQuery q = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {userId});
  return q.next() ? q.value(0).toString() : QString();
}

// ---- writes ----

void RunUnit(const std::function<void(const QSqlDatabase& db, QStringList& logRows)>& work, const QString& method,
             const QString& what) {
  // Lives outside the unit so that the rows outlast the transaction and can be written once it has
  // succeeded.
  QStringList logRows;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      logRows.clear();  // a unit run again logs only its last run
      work(db, logRows);
    });
  } catch (const EReopenWrite&) {
    throw;
  } catch (const platform::Exception& e) {
    if (MainForm)
      MainForm->LogError((what.isEmpty() ? method : what) + QStringLiteral(" failed, nothing was changed: ") + e.Message(),
                         -1, method);
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
    // The plus binds tighter than the conditional, so the database's own message is appended only
    // when the connection still stands.
    throw EReopenWrite(lost ? QStringLiteral("The connection to the database server was lost. Nothing was "
                                             "changed; please try again.")
                            : QStringLiteral("The change could not be saved: nothing was changed. Please try "
                                             "again.\n") +
                                  e.Message());
  }
  if (MainForm)
    for (const QString& row : logRows) MainForm->LogError(row, -1, method);
}

// Works in the caller's transaction and commits nothing itself. A sale without linked payments
// passes through unchanged.
void RemoveClientPayments(const QSqlDatabase& db, int id, QStringList& logRows) {
  struct RPayment {
    int PaymentID, TransactID, ClientID;
    Currency Amount;
  };
  // The payments are collected first because the loop below deletes from the very tables this
  // query reads.
  QList<RPayment> payments;
  QSqlQuery q = ExecSql(db,
                        "select p.PAYMENTID, p.TRANSACTID, p.CLIENTID, p.AMOUNT from CLIENTDOWNPAYMENT d "
                        "join CLIENTPAYMENT p on p.PAYMENTID = d.PAYMENTID where d.OPENTABLEID = ?",
                        {id});
  while (q.next())
    payments << RPayment{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), Currency::FromVariant(q.value(3))};
  for (const RPayment& p : payments) {
    // A payment without a positive TRANSACTID has no cash-book row to undo.
    if (p.TransactID > 0) {
      // The cash-book row goes with its amount taken back out of the money account's month.
      QSqlQuery t = ExecSql(db, "select ACCID, PAYMENT, AMOUNT, T_DATE from TRANSACT where TRANSACTID = ?",
                            {p.TransactID});
      // Account, amount and date come from the cash-book row itself, so the balance has to be
      // corrected before that row is deleted. Should a payment turn up twice in the list, the
      // second round finds no row here and does not take the amount out again.
      while (t.next())
        cashup::SetAcc_NameTotal(db, t.value(0).toInt(), t.value(1).toString(), "yes", Currency::FromVariant(t.value(2)),
                                 QDateTime(t.value(3).toDate(), QTime(0, 0)));
      ExecSql(db, "delete from TRANSACT where TRANSACTID = ?", {p.TransactID});
    }
    ExecSql(db, "delete from CLIENTDOWNPAYMENT where PAYMENTID = ? and OPENTABLEID = ?", {p.PaymentID, id});
    ExecSql(db, "delete from CLIENTPAYMENT where PAYMENTID = ?", {p.PaymentID});
    logRows << QStringLiteral("Reopen removed client payment PID %1 CID %2 Amount %3 from invoice %4")
                   .arg(p.PaymentID)
                   .arg(p.ClientID)
                   .arg(p.Amount.Format(2))
                   .arg(id);
  }
}

// Everything runs inside one unit, so an exception at any step, alsoInUnit included, also brings
// back the payments removed before it. RunUnit may run the work again after a clash, so each run
// reads the state and the time anew.
void ReopenStoredSale(int id, const QString& expectedState, bool creditNote, const std::function<void()>& alsoInUnit) {
  RunUnit(
      [&](const QSqlDatabase& db, QStringList& logRows) {
        // The state the checks saw must still stand: another till may have closed or moved the sale.
        if (FreshState(db, id) != expectedState) throw EReopenWrite(kChangedElsewhere);
        RemoveClientPayments(db, id, logRows);
        const QDateTime now = Clock::Now();
        const bool working = IsWorkingState(expectedState);
        // A quote stays a quote, and any state outside the working ones becomes "open".
        const QString state = working ? expectedState : QStringLiteral("open");
        // Re-dates the header only when both conditions hold; other sales keep their opening date
        // and time.
        if (creditNote && IsDocumentState(expectedState))
          ExecSql(db, "update OPENTABLETEMP set OPENTABLEDATE = ?, OPENTABLETIME = ?, INVDATESTAMP = ? where OPENTABLEID = ?",
                  {now.date(), now.time(), now, id});
        QSqlQuery u = ExecSql(db, "update OPENTABLETEMP set COMMENT = ?, LASTUPDATE = ? where OPENTABLEID = ? and COMMENT = ?",
                              {state, now, id, expectedState});
        // The update names the expected state again in its condition. No row changed means the
        // sale is gone or has moved on since the check above, and the throw undoes the unit.
        if (u.numRowsAffected() != 1) throw EReopenWrite(kChangedElsewhere);
        // The sale lines get the same state and moment as the header, so the two tables agree
        // after the commit.
        ExecSql(db, "update SOLDLINKSTEMP set INVDATE = ?, SELLTIME = ?, COMMENT = ? where OPENTABLEID = ?",
                {now.date(), now, state, id});
        // May be called more than once when the unit is repeated, so it should not gather results
        // in memory without starting over. It is given no connection, so its writes belong to this
        // unit only if they go through the same main transaction.
        if (alsoInUnit) alsoInUnit();
        logRows << QStringLiteral("Reopened invoice %1 (%2)").arg(id).arg(expectedState);
      },
      "ReopenStoredSale");
}

namespace {

// One update of the header; EReopenWrite when the sale is no longer there.
void UpdateHeader(const QString& set, const QVariantList& values, int id, const QString& method) {
  RunUnit(
      [&](const QSqlDatabase& db, QStringList&) {
        QVariantList params = values;
        params << id;
        QSqlQuery q = ExecSql(db, "update OPENTABLETEMP set " + set + " where OPENTABLEID = ?", params);
        if (q.numRowsAffected() != 1) throw EReopenWrite(kChangedElsewhere);
      },
      method);
}

}  // namespace

// Unlike the drawer, T-number and patron changes, this leaves INVDATESTAMP alone.
void SetServedBy(int id, int userId) {
  UpdateHeader("USERID = ?, LASTUPDATE = ?", {userId, Clock::Now()}, id, "ChangedServedby1Click");
}

void SetCashDrawer(int id, int drawer) {
  // Read once so that both stamps of the row are identical.
  const QDateTime now = Clock::Now();
  UpdateHeader("CREGNAMEID = ?, INVDATESTAMP = ?, LASTUPDATE = ?", {drawer, now, now}, id, "ChangeCashDrawer1Click");
}

// Does not use UpdateHeader because the check for a taken number has to run in the same unit as
// the write, and again on each retry.
void SetTableNumber(int id, const QString& tableNumber) {
  RunUnit(
      [&](const QSqlDatabase& db, QStringList&) {
        if (TNumberInUse(db, tableNumber, id)) throw EReopenWrite("Transaction number currently in use");
        const QDateTime now = Clock::Now();
        QSqlQuery q = ExecSql(db,
                              "update OPENTABLETEMP set TABLENUMBER = ?, INVDATESTAMP = ?, LASTUPDATE = ? "
                              "where OPENTABLEID = ?",
                              {tableNumber, now, now, id});
        if (q.numRowsAffected() != 1) throw EReopenWrite(kChangedElsewhere);
      },
      "ChangeTNumber1Click");
}

void SetPatrons(int id, int patrons) {
  const QDateTime now = Clock::Now();
  UpdateHeader("PATRON = ?, INVDATESTAMP = ?, LASTUPDATE = ?", {patrons, now, now}, id, "ChangePatrons1Click");
}

// Rows are read into the log before each delete, as their contents cannot be had afterwards. A
// sale without links or payments is no error; it leaves just the first log row.
void RemoveAccountDetails(int id, const QString& doneBy) {
  RunUnit(
      [&](const QSqlDatabase& db, QStringList& logRows) {
        logRows << "User selected to remove account details form invoice: " + doneBy;
        QSqlQuery links = ExecSql(db, "select TRANSACTIONID, CLIENTID, STATUS from CLIENTTRANS where OPENTABLEID = ?", {id});
        while (links.next())
          logRows << QStringLiteral("OpenTableID :%1 RemoveAccountDetails Client link removed TRANSACTIONID %2 CLIENTID %3 %4")
                         .arg(id)
                         .arg(links.value(0).toInt())
                         .arg(links.value(1).toInt())
                         .arg(links.value(2).toString());
        ExecSql(db, "delete from CLIENTTRANS where OPENTABLEID = ?", {id});
        QSqlQuery pays = ExecSql(db, "select PAYMENTID, WAYOFPAYMENT, TOTAL from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID", {id});
        while (pays.next())
          logRows << QStringLiteral("OpenTableID :%1 RemoveAccountDetails Payment removed %2 %3")
                         .arg(id)
                         .arg(pays.value(1).toString(), Currency::FromVariant(pays.value(2)).Format(2));
        ExecSql(db, "delete from PAYMENTTEMP where OPENTABLEID = ?", {id});
      },
      "RemoveAccountDetails");
}

// The condition on TOTAL makes this harmless to repeat: once a nonzero total is stored, a further
// call changes nothing. A null total does not count as 0 and stays null.
void RepairZeroTotal(const QSqlDatabase& db, int id, Currency total) {
  ExecSql(db, "update OPENTABLETEMP set TOTAL = ?, LASTUPDATE = ? where OPENTABLEID = ? and TOTAL = 0",
          {total.ToVariant(), Clock::Now(), id});
}

// "ONLINEORDER A12" gives "a12": the text is lowered first, so letters in the number come back in
// lower case. A T-number without the word is returned lowered and trimmed, so "Bar 4" gives "bar
// 4".
QString OnlineOrderNumber(const QString& tableNumber) {
  QString s = tableNumber.toLower();
  // Done twice, as the order print always did, so "onlineonlineorderorder" is cleared too.
  for (int i = 0; i < 2; ++i) s = s.remove("onlineorder", Qt::CaseInsensitive).trimmed();
  return s;
}

}  // namespace reopen
