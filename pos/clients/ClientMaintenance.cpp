#include "pos/clients/ClientMaintenance.h"

#include <QtSql/QSqlQuery>
#include <algorithm>

#include "platform/Exception.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

namespace clients {

std::function<void(int)> TClientMaintenanceHooks::DeleteVoskInvoice;

namespace {

bool Any(const QSqlDatabase& db, const char* table, int id) {
  QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 1 from %1 where CLIENTID = ?").arg(QLatin1String(table)), {id});
  return q.next();
}

// Only a to z change: the nested replaces keep every other character (accents included) as it is.
QString CaseExpression(const QString& column, bool upper) {
  QString e = column;
  for (char c = 'a'; c <= 'z'; ++c) {
    const char from = upper ? c : char(c - 'a' + 'A');
    const char to = upper ? char(c - 'a' + 'A') : c;
    e = QStringLiteral("replace(%1, '%2', '%3')").arg(e).arg(QChar(from)).arg(QChar(to));
  }
  return e;
}

constexpr int kChunk = 500;

}  // namespace

std::optional<QString> DeleteRefusal(const QSqlDatabase& db, int pClientID) {
  if (Any(db, "CLIENTTRANS", pClientID)) return QStringLiteral("This client has an invoice linked to them and can not be deleted");
  if (Any(db, "CLIENTPAYMENT", pClientID)) return QStringLiteral("This client has a payment linked to them and can not be deleted");
  if (Any(db, "FDETAIL", pClientID)) return QStringLiteral("The client is linked to a frame work out and can not be deleted.");
  return std::nullopt;
}

void DeleteClientRows(int pClientID) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Another till may have charged the client since the question was asked.
    if (const std::optional<QString> refusal = DeleteRefusal(db, pClientID)) throw platform::Exception(*refusal);
    for (const char* table : {"CLIENTDETAILS", "CLIENTBANK", "CLIENTACCOUNTS", "CLIENTTRANS", "CLIENTPAYMENT"})
      ExecSql(db, QStringLiteral("delete from %1 where CLIENTID = ?").arg(QLatin1String(table)), {pClientID});
  });
}

void MergeClients(int pOldID, int pNewID) {
  if (pOldID == pNewID) throw platform::Exception(QStringLiteral("A client can not be merged into itself."));
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "update CLIENTTRANS set CLIENTID = ? where CLIENTID = ?", {pNewID, pOldID});
    ExecSql(db, "update CLIENTPAYMENT set CLIENTID = ? where CLIENTID = ?", {pNewID, pOldID});
    ExecSql(db, "update CLIENTACCOUNTS set STATUS = 'Hide' where CLIENTID = ?", {pOldID});
    ExecSql(db, "update CLIENTDETAILS set CLIENTTYPE = 'Merged' where CLIENTID = ?", {pOldID});
  });
}

bool SetAccountStatus(int pClientID, const QString& pStatus) {
  bool found = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    QSqlQuery q = ExecSql(db, "update CLIENTACCOUNTS set STATUS = ? where CLIENTID = ?", {pStatus, pClientID});
    found = q.numRowsAffected() > 0;
  });
  return found;
}

QString AsciiCase(const QString& pText, bool pUpper) {
  QString s = pText;
  for (QChar& c : s) {
    const char16_t u = c.unicode();
    if (pUpper && u >= 'a' && u <= 'z') c = QChar(char16_t(u - 'a' + 'A'));
    else if (!pUpper && u >= 'A' && u <= 'Z') c = QChar(char16_t(u - 'A' + 'a'));
  }
  return s;
}

void SetClientCase(const QString& pWhat, bool pUpper) {
  QString set;
  if (pWhat == "comp") set = "COMPANY = " + CaseExpression("COMPANY", pUpper);
  else if (pWhat == "name")
    set = "FIRSTNAME = " + CaseExpression("FIRSTNAME", pUpper) + ", LASTNAME = " + CaseExpression("LASTNAME", pUpper);
  else return;
  RunWriteUnit([&](const QSqlDatabase& db) { ExecSql(db, "update CLIENTDETAILS set " + set); });
}

std::vector<int> SetAccountType(const std::vector<int>& pClientIDs, const QString& pType, Currency pLimit) {
  std::vector<int> missing;
  RunWriteUnit([&](const QSqlDatabase& db) {
    missing.clear();
    for (size_t from = 0; from < pClientIDs.size(); from += kChunk) {
      const size_t n = std::min<size_t>(kChunk, pClientIDs.size() - from);
      QVariantList ids;
      for (size_t i = 0; i < n; ++i) ids << pClientIDs[from + i];
      const QString in = "(" + QStringList(int(n), "?").join(", ") + ")";
      std::vector<int> found;
      QSqlQuery q = ExecSql(db, "select CLIENTID from CLIENTACCOUNTS where CLIENTID in " + in, ids);
      while (q.next()) found.push_back(q.value(0).toInt());
      for (size_t i = 0; i < n; ++i)
        if (std::find(found.begin(), found.end(), pClientIDs[from + i]) == found.end())
          missing.push_back(pClientIDs[from + i]);
      ExecSql(db, "update CLIENTACCOUNTS set ACCOUNTTYPE = ?, CREDITLIMIT = ? where CLIENTID in " + in,
              QVariantList{pType, pLimit.ToString()} + ids);
    }
  });
  return missing;
}

void SetPriceCategory(int pCategory) {
  RunWriteUnit([&](const QSqlDatabase& db) { ExecSql(db, "update CLIENTDETAILS set PRICECAT = ?", {pCategory}); });
}

bool SetExpenseCategory(int pTransactID, int pCategoryID) {
  bool found = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    QSqlQuery q = ExecSql(db, "update TRANSACT set EXPENSECATID = ? where TRANSACTID = ?", {pCategoryID, pTransactID});
    found = q.numRowsAffected() > 0;
  });
  return found;
}

}  // namespace clients
