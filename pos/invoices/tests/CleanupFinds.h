#pragma once
// What the invoice clean-ups take away, against what a walk of every permanent header, payment and sold
// line finds: the two must be the same whatever the store's candidates hold.
#include <QtCore/QList>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>
#include <ostream>

#include "pos/invoices/HeaderCorrections.h"
#include "shared/FDConnection.h"

namespace invoicetest {

struct RCleanupFinds {
  QList<int> Headers;  // invoice clones
  QList<int> Lines;    // balancing lines
  bool operator==(const RCleanupFinds&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const RCleanupFinds& f) {
  os << "clones {";
  for (int id : f.Headers) os << " " << id;
  os << " } balancing lines {";
  for (int id : f.Lines) os << " " << id;
  return os << " }";
}

inline QList<int> Ids(const QSqlDatabase& db, const QString& sql) {
  QList<int> ids;
  QSqlQuery q = ExecSql(db, sql);
  while (q.next()) ids << q.value(0).toInt();
  return ids;
}

// Every permanent header with nothing in it, every line of a sold product named "Balance invoice".
inline RCleanupFinds FullWalk(const QSqlDatabase& db) {
  return {Ids(db, "select O.OPENTABLEID from OPENTABEL O where "
                  "not exists (select 1 from PAYMENT P where P.OPENTABLEID = O.OPENTABLEID) and "
                  "not exists (select 1 from SOLDLINKS L where L.OPENTABLEID = O.OPENTABLEID) and "
                  "not exists (select 1 from MISALLANIOUS M where M.OPENTABLEID = O.OPENTABLEID) and "
                  "not exists (select 1 from BEANSSOLD B where B.OPENTABLEID = O.OPENTABLEID) order by 1"),
          Ids(db, "select L.PSLINKID from SOLDLINKS L where exists (select 1 from PRODUCTSSOLD P where "
                  "P.PRODUCTSSOLDID = L.PRODUCTSSOLDID and lower(P.PRODUCTNAME) = 'balance invoice') order by 1")};
}

// The headers and lines both clean-ups take away on the caller's transaction; the counts they say must
// be what went.
inline RCleanupFinds RunCleanUps(const QSqlDatabase& db) {
  const QString headers = "select OPENTABLEID from OPENTABEL order by 1", lines = "select PSLINKID from SOLDLINKS order by 1";
  const QList<int> headersBefore = Ids(db, headers), linesBefore = Ids(db, lines);
  const int clones = invoices::DeleteInvoiceClones(db);
  const int balancing = invoices::RemoveBalanceEntries(db);
  const QList<int> headersAfter = Ids(db, headers), linesAfter = Ids(db, lines);
  RCleanupFinds gone;
  for (int id : headersBefore)
    if (!headersAfter.contains(id)) gone.Headers << id;
  for (int id : linesBefore)
    if (!linesAfter.contains(id)) gone.Lines << id;
  EXPECT_EQ(clones, gone.Headers.size());
  EXPECT_EQ(balancing, gone.Lines.size());
  return gone;
}

}  // namespace invoicetest
