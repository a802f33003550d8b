/*
 * Checks a typed invoice number and moves the Firebird generator behind the invoice keys, refusing
 * a value below the highest key in the two sales tables.
 */
#include "pos/settings/Counters.h"

#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <limits>

#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

namespace options {

qint64 HighestInvoiceKey(const QSqlDatabase& db) {
  // MAXVALUE gives null if one argument is null, so each empty table is turned into 0 separately.
  QSqlQuery q = ExecSql(db,
                        "select maxvalue(coalesce((select max(OPENTABLEID) from OPENTABEL), 0), "
                        "coalesce((select max(OPENTABLEID) from OPENTABLETEMP), 0)) from RDB$DATABASE");
  return q.next() ? q.value(0).toLongLong() : 0;
}

qint64 InvoiceGeneratorValue(const QSqlDatabase& db) {
  // A step of 0 reads the generator without advancing it.
  QSqlQuery q = ExecSql(db, "SELECT GEN_ID( GEN_OPENTABLETEMP_OPENTABLEID, 0 ) FROM RDB$DATABASE");
  return q.next() ? q.value(0).toLongLong() : 0;
}

std::optional<qint64> InvoiceNumberText(const QString& text) {
  // Eighteen digits fit in a qint64; the range check below then refuses, for example, 2147483648.
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,18}$"));
  const QString t = text.trimmed();
  if (!whole.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 n = t.toLongLong(&ok);
  if (!ok || n > std::numeric_limits<qint32>::max() || n < std::numeric_limits<qint32>::min()) return std::nullopt;
  return n;
}

std::optional<QString> SetNextInvoiceNumber(qint64 number) {
  std::optional<QString> refusal;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Drops a refusal left by an earlier pass, should the body run again.
    refusal.reset();
    const qint64 highest = HighestInvoiceKey(db);
    // With a highest key of 500, 499 is refused but 500 passes, since the next step of 1 gives
    // 501.
    if (number < highest) {
      refusal = "New Inv No can not be below current max Inv No - " + QString::number(highest);
      return;
    }
    // A generator takes no parameter: the statement is built from the checked number alone.
    ExecSql(db, QStringLiteral("SET GENERATOR GEN_OPENTABLETEMP_OPENTABLEID TO %1").arg(number));
  });
  return refusal;
}

}  // namespace options
