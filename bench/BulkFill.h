#pragma once
// A benchmark's big fill made at the speed of a bulk load: the filled tables' kept-total triggers off and
// their plain indexes inactive while the rows go in, then the indexes made active again and each kept total
// whose triggers were off counted once from the rows, so that the store measured holds what the triggers
// would have written row by row.
#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>
#include <cstdio>
#include <functional>
#include <map>

#include "bench/DiskFlush.h"
#include "datamanager/BookMonthTotals.h"
#include "datamanager/CleanupCandidates.h"
#include "datamanager/ClientSpendTotals.h"
#include "datamanager/ForecastTotals.h"
#include "datamanager/LoyaltyTotals.h"
#include "shared/FDConnection.h"
#include "shared/FirebirdServices.h"

namespace benchstore {

namespace bulkfill {

using ReseedFn = void (*)(TFDConnection&, TFDTransaction&);

// The kept totals by their triggers' prefix. The clean-up queue's triggers stay on: the queue is work the
// clean-up reads, not a total that can be counted again.
inline const std::map<QString, ReseedFn>& Families() {
  static const std::map<QString, ReseedFn> families{{"BM_", ReseedBookMonthTotals},
                                                    {"CC_", ReseedCleanupCandidates},
                                                    {"CS_", ReseedClientSpendTotals},
                                                    {"FS_", ReseedForecastTotals},
                                                    {"LT_", ReseedLoyaltyTotals}};
  return families;
}

inline QStringList Column(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
  QStringList out;
  QSqlQuery q = ExecSql(db, sql, params);
  while (q.next()) out << q.value(0).toString().trimmed();
  return out;
}

inline QString InList(const QStringList& names) {
  QStringList quoted;
  for (const QString& n : names) quoted << "'" + QString(n).replace("'", "''") + "'";
  return quoted.isEmpty() ? "''" : quoted.join(", ");
}

// True when a trigger's source reads `table` itself (not only through new. and old.).
inline bool Reads(const QString& source, const QString& table) {
  const QRegularExpression read(QString(R"(\b(from|join|update|into)\s+"?%1"?(\s|$|;|\)))").arg(QRegularExpression::escape(table)),
                                QRegularExpression::CaseInsensitiveOption);
  return read.match(source).hasMatch();
}

// The active indexes of `tables` that no constraint owns.
inline QStringList PlainIndexes(const QSqlDatabase& db, const QStringList& tables) {
  return Column(db, "select RDB$INDEX_NAME from RDB$INDICES i where RDB$RELATION_NAME in (" + InList(tables) +
                        ") and coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$INDEX_INACTIVE, 0) = 0 and "
                        "not exists (select 1 from RDB$RELATION_CONSTRAINTS c where c.RDB$INDEX_NAME = "
                        "i.RDB$INDEX_NAME)");
}

// What the fill turned off, to be turned on again.
struct RPlan {
  QStringList triggers;  // kept-total triggers made inactive
  QStringList indexes;   // plain indexes made inactive
  std::map<QString, ReseedFn> reseed;
};

// The filled tables' active kept-total triggers, and their active plain indexes that no trigger left on
// (nor a procedure it calls) reads: with those inactive a trigger would read its table whole per row.
inline RPlan Plan(const QSqlDatabase& db, const QStringList& tables) {
  RPlan plan;
  const QString in = InList(tables);
  QSqlQuery t = ExecSql(db, "select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$RELATION_NAME in (" + in +
                                ") and coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0");
  while (t.next()) {
    const QString name = t.value(0).toString().trimmed();
    for (const auto& [prefix, reseed] : Families())
      if (name.startsWith(prefix)) {
        plan.triggers << name;
        plan.reseed[prefix] = reseed;
      }
  }
  // The triggers left on that a fill's rows fire, through the tables they write in turn, and the filled
  // tables they (or the procedures they call) read.
  QSet<QString> kept, reached(tables.begin(), tables.end()), procedures;
  QStringList relations = tables;
  std::function<void(const QString&, const QString&)> depends = [&](const QString& dependent, const QString& own) {
    QSqlQuery d = ExecSql(db, "select RDB$DEPENDED_ON_NAME, RDB$DEPENDED_ON_TYPE from RDB$DEPENDENCIES where "
                              "RDB$DEPENDENT_NAME = ?", {dependent});
    while (d.next()) {
      const QString on = d.value(0).toString().trimmed();
      const int type = d.value(1).toInt();
      if (type == 5 && !procedures.contains(on)) {
        procedures.insert(on);
        depends(on, QString());
      } else if (type == 0 && on != own) {
        if (tables.contains(on)) kept.insert(on);
        if (!reached.contains(on)) {
          reached.insert(on);
          relations << on;
        }
      }
    }
  };
  while (!relations.isEmpty()) {
    const QString relation = relations.takeFirst();
    QSqlQuery on = ExecSql(db, "select RDB$TRIGGER_NAME, RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$RELATION_NAME = ? "
                               "and coalesce(RDB$SYSTEM_FLAG, 0) = 0 and coalesce(RDB$TRIGGER_INACTIVE, 0) = 0",
                           {relation});
    QList<QString> names;
    while (on.next()) {
      const QString name = on.value(0).toString().trimmed();
      if (plan.triggers.contains(name)) continue;
      if (tables.contains(relation) && Reads(on.value(1).toString(), relation)) kept.insert(relation);
      names << name;
    }
    for (const QString& name : names) depends(name, relation);
  }
  QStringList plain;
  for (const QString& table : tables)
    if (!kept.contains(table)) plain << table;
  plan.indexes = PlainIndexes(db, plain);
  return plan;
}

inline void Ddl(TFDConnection& connection, const QStringList& statements) {
  if (statements.isEmpty()) return;
  TFDTransaction t(connection);
  t.StartTransaction();
  try {
    for (const QString& s : statements) ExecSql(connection.Db(), s);
    t.Commit();
  } catch (...) {
    t.Rollback();
    throw;
  }
}

inline bool ForcedWrites(TFDConnection& connection) {
  TFDTransaction t(connection);
  t.StartTransaction();
  QSqlQuery q = ExecSql(connection.Db(), "select MON$FORCED_WRITES from MON$DATABASE");
  const bool on = q.next() && q.value(0).toInt() == 1;
  q.finish();
  t.Commit();
  return on;
}

// The statements that make `indexes` inactive and, in the opposite order, active again.
inline void IndexSwitch(const QStringList& indexes, QStringList& off, QStringList& on) {
  for (const QString& index : indexes) {
    off << QString("alter index %1 inactive").arg(index);
    on.prepend(QString("alter index %1 active").arg(index));
  }
}

}  // namespace bulkfill

// Runs `work` (which starts and commits its own transactions on `connection`) with async writes, and then
// puts forced writes back when they were on, also when `work` throws. An embedded attachment keeps the
// write mode it was opened with, so the connection is opened again after each change: else the work would
// still wait for the disk, and the measured runs after it would not.
inline void WithAsyncWrites(TFDConnection& connection, const std::function<void()>& work) {
  const bool forced = bulkfill::ForcedWrites(connection);
  if (!forced) return work();
  const DbCredentials credentials = StoreDbCredentials(connection.Database);
  const auto mode = [&](bool on) {
    connection.Close();
    FbSetForcedWrites(connection.Database, on, credentials);
    connection.Open();
  };
  mode(false);
  try {
    work();
  } catch (...) {
    mode(true);
    throw;
  }
  mode(true);
  // The pages the system has not written yet would else be written back during the timed work.
  const QString database = connection.Database;
  FlushToDisk(database.startsWith('/') ? database : database.section(':', 1));
}

// What a bulk fill does with the filled tables' indexes.
enum class TFillIndexes {
  // Kept up row by row as before: the store's indexes and their statistics are those of the row-by-row fill.
  Kept,
  // The plain indexes no trigger left on reads made inactive for the fill and rebuilt after it, then every
  // index of the filled tables given the statistics of its rows (which the optimizer then plans by).
  Rebuilt,
};

// Runs `fill` (which starts and commits its own transactions on `connection`) into `tables` of a scratch
// store as a bulk load: async writes and the tables' kept-total triggers off (and, if asked, their plain
// indexes rebuilt once instead of kept up). Afterwards the triggers are on, every kept total whose triggers
// were off is counted from the rows, and forced writes are as they were, so that what a benchmark then
// measures runs on the rows and settings the row-by-row fill would have left.
inline void BulkFill(TFDConnection& connection, const QStringList& tables, const std::function<void()>& fill,
                     TFillIndexes indexMode = TFillIndexes::Kept) {
  using namespace bulkfill;
  RPlan plan;
  {
    TFDTransaction t(connection);
    t.StartTransaction();
    plan = Plan(connection.Db(), tables);
    if (indexMode == TFillIndexes::Kept) plan.indexes.clear();
    t.Commit();
  }
  QStringList off, on;
  for (const QString& trigger : plan.triggers) {
    off << QString("alter trigger %1 inactive").arg(trigger);
    on << QString("alter trigger %1 active").arg(trigger);
  }
  IndexSwitch(plan.indexes, off, on);
  QElapsedTimer timer;
  double rows = 0, indexes = 0;
  QString totals;
  auto restore = [&] {
    rows = timer.restart() / 1000.0;
    Ddl(connection, on);
    // Every index of the filled tables gets the statistics of its rows, not only the ones rebuilt: a mix of
    // fresh and empty-table figures would steer the optimizer by which indexes happened to be rebuilt.
    if (indexMode == TFillIndexes::Rebuilt) {
      TFDTransaction t(connection);
      t.StartTransaction();
      const QStringList all = Column(connection.Db(), "select RDB$INDEX_NAME from RDB$INDICES where RDB$RELATION_NAME in (" +
                                                          InList(tables) + ") and coalesce(RDB$INDEX_INACTIVE, 0) = 0");
      t.Commit();
      QStringList statistics;
      for (const QString& index : all) statistics << QString("set statistics index %1").arg(index);
      Ddl(connection, statistics);
    }
    indexes = timer.restart() / 1000.0;
    TFDTransaction t(connection);
    for (const auto& [prefix, reseed] : plan.reseed) {
      QElapsedTimer one;
      one.start();
      reseed(connection, t);
      totals += QString(" %1%2").arg(prefix).arg(one.elapsed() / 1000.0, 0, 'f', 1);
    }
  };
  WithAsyncWrites(connection, [&] {
    Ddl(connection, off);
    timer.start();
    try {
      fill();
    } catch (...) {
      try {
        restore();
      } catch (...) {
      }
      throw;
    }
    restore();
  });
  // Not "made in": the benchmarks' own report of the whole fill is what the quick test checks.
  std::fprintf(stderr, "bulk fill of %s: rows %.3f s, %d indexes %.3f s, kept totals %.3f s (%s)\n",
               qPrintable(tables.join(", ")), rows, int(plan.indexes.size()), indexes, timer.elapsed() / 1000.0,
               qPrintable(totals.trimmed()));
}

}  // namespace benchstore
