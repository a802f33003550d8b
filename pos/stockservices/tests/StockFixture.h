#pragma once
// The back office on a store with products, links, stock sheets and lines for the stock service tests,
// and read-backs of what the services wrote.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/stockservices/StockServices.h"
#include "testsupport/StoreDb.h"

namespace stocktest {

using platform::Currency;

inline Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// The first value of `sql` as another till on the database `path` reads it.
inline QVariant CommittedOn(const QString& path, const QString& sql) {
  auto till = testsupport::OpenTill(path);
  till->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(till->QueltoDBConnection.Db(), sql);
  const QVariant v = q.next() ? q.value(0) : QVariant();
  q.finish();
  till->MainTransaction.Rollback();
  return v;
}

// Another till on the database `path` runs `sql` and keeps its transaction open for `holdMs` before it
// commits, on a thread of its own. Start() returns once the change is made, not yet committed; Finish()
// waits for the commit and gives what the till threw (empty when nothing).
class TOtherTill {
public:
  TOtherTill(QString path, QString sql, int holdMs = 400) : fPath(std::move(path)), fSql(std::move(sql)), fHold(holdMs) {}
  void Start() {
    fThread.reset(QThread::create([this] {
      try {
        auto other = testsupport::OpenTill(fPath);
        other->MainTransaction.StartTransaction();
        ExecSql(other->QueltoDBConnection.Db(), fSql);
        fHeld = true;
        QThread::msleep(fHold);
        other->MainTransaction.Commit();
      } catch (const std::exception& e) {
        fError = e.what();
        fHeld = true;
      }
    }));
    fThread->start();
    while (!fHeld) QThread::msleep(10);
  }
  std::string Finish() {
    fThread->wait(60000);
    return fError;
  }

private:
  QString fPath, fSql;
  int fHold;
  std::atomic<bool> fHeld{false};
  std::string fError;
  std::unique_ptr<QThread> fThread;
};

struct RProduct {
  int id;
  QString name;
  double qty = 0;
  const char* cost = "2.5000";
  const char* retail = "100.0000";
};

class StockServicesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(QDateTime(QDate(2026, 3, 20), QTime(10, 30)));
    Form->The_UserID = backoffice::kHolder;
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }

  void Add(const RProduct& p) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, COSTPRICE, "
            "SPECIALCOST, RETAILPRICE, VATINC) values (?, ?, 'FOOD', ?, 0, 'unit', ?, ?, ?, 'yes')",
            {p.id, p.name, p.qty, p.cost, p.cost, p.retail});
  }
  // `product` is made of (or is a pack of) `qty` of `component`.
  int Link(int product, int component, double qty, const QString& type = "units", const char* cost = "0") {
    ExecSql(Sql(), "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, COSTPRICE) values (?, ?, ?, ?, ?, ?)",
            {++fLinkId, product, component, qty, type, cost});
    return fLinkId;
  }
  int Sheet(int id, const QString& name, const QString& type, const QString& status, bool locked = false) {
    ExecSql(Sql(),
            "insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, LOCKSTOCKTAKE, "
            "DATE_STOCKTAKE, PROCESS_TIMESTAMP) values (?, ?, ?, ?, ?, '2026-03-01 09:00:00', '2026-03-02 17:45:00')",
            {id, name, type, status, locked});
    // New sheets take keys above those given here.
    ExecSql(Sql(), "execute block as declare i bigint; begin if (gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0) < " +
                       QString::number(id) + ") then i = gen_id(GEN_STOCKTAKES_STOCKTAKEID, " + QString::number(id) +
                       " - gen_id(GEN_STOCKTAKES_STOCKTAKEID, 0)); end");
    return id;
  }
  double Qty(int product) { return Scalar("select QUANTITY from PRODUCT where PRODUCTID = ?", {product}).toDouble(); }
  Currency Cost(int product, const char* column = "COSTPRICE") {
    return Currency::FromVariant(Scalar(QString("select %1 from PRODUCT where PRODUCTID = ?").arg(column), {product}));
  }
  int Count(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params).toInt(); }
  QList<QVariantList> Rows(const QString& sql, const QVariantList& params = {}) {
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), sql, params);
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      rows << row;
    }
    return rows;
  }
  QList<QVariantList> Lines(const QString& columns, const QString& where = "1 = 1", const QVariantList& params = {}) {
    return Rows("select " + columns + " from TRACKQTYUPDATE where " + where + " order by TRACKQTYID", params);
  }
  // A movement line as a screen posts it: only the arguments that differ from case to case.
  bool Track(int pid, int sheet, double qty, double old, const QString& notes, bool update = false, int line = -1,
             bool listOnlyOne = false) {
    return Form->TrackQTYUpdate(qty, qty, old, old, qty - old, pid, sheet, line, "Cola", "DRINKS", "600100",
                                "RetailPrice", M("2.5"), M("0"), M("0"), M("2.5"), M("2.5"), M("10"), M("10"), false,
                                listOnlyOne, "yes", -1, 0, 0, 0, 0, notes, update);
  }

private:
  int fLinkId = 1000;
};

}  // namespace stocktest
