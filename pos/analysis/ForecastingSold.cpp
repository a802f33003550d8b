#include "pos/analysis/ForecastingSold.h"

#include <QtCore/QMap>
#include <QtCore/QtEndian>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cstring>

#include "shared/FDConnection.h"

namespace analysis {

namespace {

// A product's history: a version byte, then per day and hour (ascending) the Julian day (int32), the hour
// (int8), the quantity (IEEE double) and the lines (int32), little-endian.
constexpr char kHistoryVersion = 1;
constexpr int kEntrySize = 4 + 1 + 8 + 4;

using RHistory = QMap<QPair<qint64, int>, RSoldHour>;

void Add(RHistory& history, const RSoldHour& s) {
  RSoldHour& h = history[{s.Day.toJulianDay(), s.Hour}];
  h.Day = s.Day;
  h.Hour = s.Hour;
  h.Qty += s.Qty;
  h.Lines += s.Lines;
}

void Unpack(const QByteArray& data, RHistory& into) {
  if (data.isEmpty() || data.at(0) != kHistoryVersion) return;
  for (qsizetype at = 1; at + kEntrySize <= data.size(); at += kEntrySize) {
    const char* p = data.constData() + at;
    RSoldHour s;
    s.Day = QDate::fromJulianDay(qFromLittleEndian<qint32>(p));
    s.Hour = qint8(p[4]);
    const quint64 bits = qFromLittleEndian<quint64>(p + 5);
    std::memcpy(&s.Qty, &bits, sizeof bits);
    s.Lines = qFromLittleEndian<qint32>(p + 13);
    Add(into, s);
  }
}

QByteArray Pack(const RHistory& history) {
  QByteArray out(1, kHistoryVersion);
  for (const RSoldHour& s : history) {
    if (s.Lines == 0) continue;  // nothing of it is left
    char entry[kEntrySize];
    qToLittleEndian<qint32>(qint32(s.Day.toJulianDay()), entry);
    entry[4] = char(qint8(s.Hour));
    quint64 bits;
    std::memcpy(&bits, &s.Qty, sizeof bits);
    qToLittleEndian<quint64>(bits, entry + 5);
    qToLittleEndian<qint32>(s.Lines, entry + 13);
    out.append(entry, kEntrySize);
  }
  return out;
}

QList<RSoldHour> Between(const RHistory& history, const QDate& start, const QDate& end) {
  QList<RSoldHour> out;
  for (const RSoldHour& s : history)
    if (s.Lines != 0 && s.Day >= start && s.Day <= end) out << s;
  return out;
}

QString ProductOrder(bool byName) { return byName ? "p.PRODUCTNAME, p.PRODUCTID" : "p.PRODUCTID"; }

// The store's order of names (UTF8, binary, as its name index keeps them): by bytes, trailing blanks left off.
QByteArray NameKey(const QString& name) {
  QByteArray key = name.toUtf8();
  while (key.endsWith(' ')) key.chop(1);
  return key;
}

void SortProducts(QList<QVariantList>& products, bool byName) {
  if (!byName) {
    std::sort(products.begin(), products.end(),
              [](const QVariantList& a, const QVariantList& b) { return a.at(0).toInt() < b.at(0).toInt(); });
    return;
  }
  QList<QPair<QByteArray, QVariantList>> named;
  for (const QVariantList& p : products) named << qMakePair(NameKey(p.at(1).toString()), p);
  std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second.at(0).toInt() < b.second.at(0).toInt();
  });
  products.clear();
  for (const auto& n : named) products << n.second;
}

// A product's history as read, with the rows added since its last fold.
struct RFold {
  RHistory History;
  int Version = 0;  // 0: no history row yet
  QList<qint64> Added;
};

QSqlQuery Prepared(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) ThrowStatementFailure(db, q, sql);
  return q;
}
// Runs `q` with `params`; true when it changed one row.
bool ChangedOneRow(const QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& params) {
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
  if (!q.exec()) ThrowStatementFailure(db, q, sql);
  return q.numRowsAffected() == 1;
}

// Writes the folded histories and takes away exactly the rows read into them, all or nothing. A history
// another reader wrote since, or a row it took away, leaves the whole fold to the next read: the figures
// read stand either way. Tills only insert rows, so they never meet a fold.
void Fold(const QSqlDatabase& db, const QHash<int, RFold>& folds) {
  if (folds.isEmpty()) return;
  const QString insert = "insert into FORECASTHISTORY (FH_PRODUCTID, FH_VERSION, FH_DATA) values (?, 1, ?)";
  const QString update = "update FORECASTHISTORY set FH_DATA = ?, FH_VERSION = FH_VERSION + 1 where FH_PRODUCTID = ? "
                         "and FH_VERSION = ?";
  const QString remove = "delete from FORECASTHISTORY where FH_PRODUCTID = ? and FH_VERSION = ?";
  const QString taken = "delete from FORECASTSOLD where FS_ID = ?";
  ExecSql(db, "savepoint FORECAST_FOLD");
  try {
    QSqlQuery inserting = Prepared(db, insert), updating = Prepared(db, update), removing = Prepared(db, remove),
              taking = Prepared(db, taken);
    bool whole = true;
    for (auto it = folds.begin(); whole && it != folds.end(); ++it) {
      const RFold& f = it.value();
      const QByteArray data = Pack(f.History);
      const bool empty = data.size() <= 1;
      if (f.Version == 0)
        whole = empty || ChangedOneRow(db, inserting, insert, {it.key(), data});
      else
        whole = empty ? ChangedOneRow(db, removing, remove, {it.key(), f.Version})
                      : ChangedOneRow(db, updating, update, {data, it.key(), f.Version});
      for (qint64 id : f.Added)
        if (whole) whole = ChangedOneRow(db, taking, taken, {id});
    }
    ExecSql(db, whole ? "release savepoint FORECAST_FOLD" : "rollback to savepoint FORECAST_FOLD");
  } catch (const EDatabaseError&) {
    // Another reader's fold of the same products under way, or a transaction that may not write.
    try {
      ExecSql(db, "rollback to savepoint FORECAST_FOLD");
    } catch (const EDatabaseError&) {
    }
  }
}

}  // namespace

RCategorySold ReadCategorySold(const QSqlDatabase& db, const QString& category, const QDate& start,
                               const QDate& end, bool byName) {
  // The category's products once, each with its history and the rows added since its last fold. No order
  // asked: the products come in the order they are stored, so that the histories and the added rows are
  // read along their indexes rather than jumping about them in name order.
  QSqlQuery q = ExecSql(db,
                        "select p.PRODUCTID, p.PRODUCTNAME, p.QUANTITY, p.CATEGORIE, h.FH_DATA, h.FH_VERSION, "
                        "s.FS_ID, s.FS_DAY, s.FS_HOUR, s.FS_QTY, s.FS_LINES from PRODUCT p left join FORECASTHISTORY h "
                        "on h.FH_PRODUCTID = p.PRODUCTID left join FORECASTSOLD s on s.FS_PRODUCTID = p.PRODUCTID "
                        "where p.CATEGORIE = ?",
                        {category});
  RCategorySold out;
  QHash<int, RFold> read;
  while (q.next()) {
    const int product = q.value(0).toInt();
    auto it = read.find(product);
    if (it == read.end()) {
      it = read.insert(product, RFold());
      out.Products << QVariantList{product, q.value(1), q.value(2), q.value(3)};
      Unpack(q.value(4).toByteArray(), it->History);
      it->Version = q.value(5).isNull() ? 0 : q.value(5).toInt();
    }
    if (!q.value(6).isNull()) {
      Add(it->History, {q.value(7).toDate(), q.value(8).toInt(), q.value(9).toDouble(), q.value(10).toInt()});
      it->Added << q.value(6).toLongLong();
    }
  }
  q.finish();
  QHash<int, RFold> folds;
  for (auto it = read.begin(); it != read.end(); ++it) {
    out.Sold.insert(it.key(), Between(it->History, start, end));
    if (!it->Added.isEmpty()) folds.insert(it.key(), it.value());
  }
  SortProducts(out.Products, byName);
  Fold(db, folds);
  return out;
}

RCategorySold CountCategorySold(const QSqlDatabase& db, const QString& category, const QDate& start,
                                const QDate& end, bool byName) {
  RCategorySold out;
  QSqlQuery products = ExecSql(db,
                               "select p.PRODUCTID, p.PRODUCTNAME, p.QUANTITY, p.CATEGORIE from PRODUCT p where "
                               "p.CATEGORIE = ? order by " + ProductOrder(byName),
                               {category});
  while (products.next()) {
    out.Products << QVariantList{products.value(0), products.value(1), products.value(2), products.value(3)};
    out.Sold.insert(products.value(0).toInt(), {});
  }
  const QString branch =
      "select ps.PRODUCTID as P, cast(o.INVDATESTAMP as date) as D, extract(hour from o.INVDATESTAMP) as H, "
      "iif(o.COMMENT = 'credit', -sl.QUANTITY, sl.QUANTITY) as Q "
      "from PRODUCT c join %1 ps on ps.PRODUCTID = c.PRODUCTID join %2 sl on sl.PRODUCTSSOLDID = ps.PRODUCTSSOLDID "
      "join %3 o on o.OPENTABLEID = sl.OPENTABLEID where c.CATEGORIE = ? and o.COMMENT in ('closed', 'credit') "
      "and cast(o.INVDATESTAMP as date) between ? and ?";
  QSqlQuery q = ExecSql(db,
                        "select P, D, H, coalesce(sum(Q), 0), count(*) from (" +
                            branch.arg("PRODUCTSSOLD", "SOLDLINKS", "OPENTABEL") + " union all " +
                            branch.arg("PRODUCTSSOLDTEMP", "SOLDLINKSTEMP", "OPENTABLETEMP") +
                            ") group by P, D, H order by P, D, H",
                        {category, start, end, category, start, end});
  while (q.next())
    out.Sold[q.value(0).toInt()] << RSoldHour{q.value(1).toDate(), q.value(2).toInt(), q.value(3).toDouble(),
                                              q.value(4).toInt()};
  return out;
}

}  // namespace analysis
