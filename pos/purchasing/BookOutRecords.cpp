/*
 * Turns a book-out line into a call of the store procedure and its one-row answer, and works out
 * document totals and the next order number. Both AddBookOutLine overloads share Statement, Values
 * and Answer and differ only in who runs the statement. Parameters are bound by position, so
 * Statement and Values must change together. Stored totals are read into the same line type that
 * callers pass in, so one rule serves both.
 */
#include "pos/purchasing/BookOutRecords.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>

#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace purchasing {

namespace {

// The procedure's inputs in its declaration order, as the store's upkeep leaves it.
QString Statement() {
  static const QString sql = [] {
    QStringList marks;
    // One mark for each entry of Values, 55 in both; a new procedure input needs a change in both
    // places.
    for (int i = 0; i < 55; ++i) marks << QStringLiteral("?");
    return QStringLiteral("execute procedure P_IMPORT_PURCHASE_ORDER(") + marks.join(QStringLiteral(", ")) +
           QStringLiteral(")");
  }();
  return sql;
}

// Qt binds a null QString, which is what an unset field holds, as SQL NULL; NotNullText keeps it
// an empty text.
QVariant Text(const QString& s) { return NotNullText(s); }
// An unset key goes out as a null of type int, not as 0, which would read as a real id.
QVariant Key(const std::optional<int>& v) { return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int)); }

QVariantList Values(const RBookOutLine& l) {
  return {Text(l.UniqueIdentifier), Text(l.InvRef),      Text(l.Credit),       l.Total.ToVariant(),
          l.Vat.ToVariant(),        l.Quantity,          l.Bonus,              Text(l.ItemCode),
          Text(l.ProductName),      Text(l.InvDescription), Text(l.PostNote),  Text(l.VatInc),
          l.CostPrice.ToVariant(),  l.RetailPrice.ToVariant(), Text(l.InvDate), l.UserID,
          Text(l.OrderType),        Text(l.UniqueJob),   Text(l.Supplier),     l.SupplierID,
          Text(l.Origin),           Text(l.Category),    l.ItemVat.ToVariant(), Text(l.Unit),
          l.ExpCatID,               Text(l.ItemType),    Text(l.ReferenceOther), Text(l.ManRef),
          Text(l.ClientGUID),       Text(l.FromWH),      Text(l.ToWH),         Text(l.ExpenseCat),
          Text(l.ExpType),          Text(l.ProductGUID), Text(l.ProductSupplier), Text(l.UserGUID),
          Text(l.Location),         Text(l.Moved),       Text(l.Reference),    Key(l.ClientID),
          Key(l.StockTakeID),       Text(l.StatusBranch), Text(l.BTStatus),    Text(l.BranchNotes),
          Text(l.BranchGUID),       l.Qty2,              l.Qty3,               l.CaseSize,
          l.QtyOrdered,             l.QtyBackOrder,      Text(l.QtyNote),      Text(l.BarCode),
          Text(l.StockCode),        Text(l.PartNumber),  Text(l.CostCode)};
}

// The outputs in their order: PROCRESPONSE, RESPONSESTATE.
RBookOutAnswer Answer(QSqlQuery& q) {
  RBookOutAnswer a;
  // A missing row is an error and not a refusal, so it throws instead of returning an answer with
  // Accepted false.
  if (!q.next()) throw platform::Exception(QStringLiteral("P_IMPORT_PURCHASE_ORDER gave no answer"));
  a.Response = q.value(0).toString();
  a.Accepted = q.value(1).toBool();
  // Releases the result once both values are copied, so that a prepared statement is free for the
  // next line.
  q.finish();
  return a;
}

}  // namespace

RBookOutAnswer AddBookOutLine(const QSqlDatabase& db, const RBookOutLine& line) {
  QSqlQuery q = ExecSql(db, Statement(), Values(line));
  return Answer(q);
}

RBookOutAnswer AddBookOutLine(TPreparedStatements& statements, const RBookOutLine& line) {
  return Answer(statements.Exec(Statement(), Values(line)));
}

// The C locale keeps the text the same whatever the till's language. In the format MM is the month
// and mm the minutes.
QString InvDateText(const QDateTime& at) { return QLocale::c().toString(at, QStringLiteral("dd.MM.yyyy hh:mm:ss")); }

RDocumentTotals DocumentTotals(const QList<RTotalsLine>& lines) {
  RDocumentTotals t;
  for (const RTotalsLine& l : lines) {
    // Quantity 2 in packs of 6 at 1.50 with 0.30 VAT gives 12 units, a CostTotal of 12 * 1.80 =
    // 21.60 and a VatTotal of 3.60, so Excl is 18.00.
    const Currency units = Currency::FromDouble(l.Qty * l.CaseSize.value_or(1));
    t.CostTotal += units * (l.UnitCost + l.ItemVat);
    t.VatTotal += units * l.ItemVat;
  }
  return t;
}

RDocumentTotals StoredDocumentTotals(const QSqlDatabase& db, int pBookOutID) {
  QSqlQuery q = ExecSql(db, "select QTY, CASESIZE, UNITCOST, ITEMVAT from BOOKOUTITEM where BOOKOUTID = ?", {pBookOutID});
  QList<RTotalsLine> lines;
  while (q.next())
    lines << RTotalsLine{q.value(0).toDouble(),
                         q.value(1).isNull() ? std::nullopt : std::optional<double>(q.value(1).toDouble()),
                         Currency::FromVariant(q.value(2)), Currency::FromVariant(q.value(3))};
  return DocumentTotals(lines);
}

QString NextPurchaseOrderNumber(const QSqlDatabase& db) {
  // The prefix reads along the reference index. Only "PO" followed by digits alone is a number: "PO"
  // alone, or with letters anywhere after it, cannot stop the numbering.
  QSqlQuery q = ExecSql(db, "select max(cast(substring(REFERENCE from 3) as bigint)) from BOOKOUT "
                            "where REFERENCE starting with 'PO' and substring(REFERENCE from 3) similar to "
                            "'[0-9]{1,18}'");
  // max over no matching rows still returns one row, holding null, hence the isNull test. The
  // maximum is taken over numbers because as text PO9999 sorts above PO10001. Eighteen digits
  // always fit a bigint, so the cast cannot overflow.
  const QVariant highest = q.next() ? q.value(0) : QVariant();
  if (highest.isNull()) return QStringLiteral("PO10001");
  return QStringLiteral("PO") + QString::number(highest.toLongLong() + 1);
}

}  // namespace purchasing
