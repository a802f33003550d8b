#include "pos/devices/TillFlags.h"

#include <QtCore/QStringList>

#include "platform/Registry.h"
#include "shared/FDConnection.h"

namespace devices {

int SlipCopies(int slipNoToPrint) { return slipNoToPrint > 50 ? 1 : slipNoToPrint; }

QString ConvertVSDDate(const QString& pValue) {
  return pValue.mid(0, 4) + '/' + pValue.mid(4, 2) + '/' + pValue.mid(6, 2) + ' ' + pValue.mid(8, 2) + ':' +
         pValue.mid(10, 2) + ':' + pValue.mid(12, 2);
}

void ReadFormPosition(const QString& pFormName, int& pTop, int& pLeft) {
  platform::Registry reg;
  pTop = reg.ReadInteger("Forms", pFormName + "_Top", 0);
  pLeft = reg.ReadInteger("Forms", pFormName + "_Left", 0);
}

void WriteFormPosition(const QString& pFormName, int pTop, int pLeft) {
  platform::Registry reg;
  reg.WriteInteger("Forms", pFormName + "_Top", pTop);
  reg.WriteInteger("Forms", pFormName + "_Left", pLeft);
}

bool IsPrintCounterColumn(const QString& pCounter) {
  static const QStringList columns{"PRINTCOUNT", "ORDERSENDCOUNT", "ORDERRESENDCOUNT"};
  return columns.contains(pCounter);
}

bool AddToPrintCounter(QSqlDatabase db, int pOTID, const QString& pCounter) {
  // The column name is pasted into the statement, so only the known counters pass.
  if (!IsPrintCounterColumn(pCounter)) return false;
  // The sale is counted in whichever header table holds it: a sale already moved to the permanent tables
  // counts there.
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL"}) {
    QSqlQuery q = ExecSql(db, QString("update %1 set %2 = coalesce(%2, 0) + 1 where OPENTABLEID = ?").arg(table, pCounter),
                          {pOTID});
    if (q.numRowsAffected() > 0) return true;
  }
  return false;
}

int ReadPrintCounter(QSqlDatabase db, int pOTID, const QString& pCounter) {
  // The column name is pasted into the statement, so only the known counters pass.
  if (!IsPrintCounterColumn(pCounter)) return 0;
  for (const char* table : {"OPENTABLETEMP", "OPENTABEL"}) {
    QSqlQuery q =
        ExecSql(db, QString("select coalesce(%2, 0) from %1 where OPENTABLEID = ?").arg(table, pCounter), {pOTID});
    if (q.next()) return q.value(0).toInt();
  }
  return 0;
}

std::optional<TUserDiscount> UserDiscount(QSqlDatabase db, int pUserID) {
  QSqlQuery q = ExecSql(db, "select FIRSTNAME, DISC from USERS where USERID = ?", {pUserID});
  if (!q.next()) return std::nullopt;
  return TUserDiscount{q.value(0).toString(), q.value(1).toDouble()};
}

}  // namespace devices
