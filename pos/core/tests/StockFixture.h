/*
 * Each test runs inside one transaction, opened in SetUp and rolled back in TearDown if it is
 * still active. The insert helpers and the read-backs go through the same connection, so they see
 * rows that nobody has committed. Expected values can therefore be checked right after a stock
 * routine has run, without a commit in between.
 */
#pragma once
// A store database with products, recipe links and locations for the stock tests, and read-backs of what
// the stock routines wrote.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/core/RecipeDeduction.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace stocktest {

struct Product {
  int id;
  QString name;
  double qty = 0;
  QString unit = "unit";
  bool linked = false;
  const char* cost = "2.5000";
  const char* retail = "10.0000";
};

class StockDbTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Tx().StartTransaction();
  }
  void TearDown() override {
    if (Tx().Active()) Tx().Rollback();
    // The log was built on Conn(), so it goes before the base class tears the store down.
    Log.reset();
    StoreDbTest::TearDown();
  }

  TFDConnection& Conn() { return Db->QueltoDBConnection; }
  TFDTransaction& Tx() { return Db->MainTransaction; }
  QSqlDatabase Sql() { return Conn().Db(); }
  // Built at the first call and kept until TearDown, so every later call in the test gets the same
  // log.
  TStockChangeLog& StockLog() {
    if (!Log) Log = std::make_unique<TStockChangeLog>(Conn());
    return *Log;
  }

  void Add(const Product& p) {
    ExecSql(Sql(),
            "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, UNIT, PLINKEDFLAG, "
            "COSTPRICE, RETAILPRICE, VATINC) values (?, ?, 'FOOD', ?, 0, ?, ?, ?, ?, 'yes')",
            {p.id, p.name, p.qty, p.unit, p.linked, p.cost, p.retail});
  }
  // One recipe link: `product` is made of (or is a pack of) `component`.
  void Link(int product, int component, double qty, const QString& type = "units", bool pack = false,
            double packQty = 0) {
    ExecSql(Sql(),
            "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, MAKETYPE, PACK, PACKQTY) values (?, ?, ?, ?, ?, "
            "?, ?)",
            {++fLinkId, product, component, qty, type, pack, packQty});
  }
  void Location(int product, const QString& name, double qty) {
    ExecSql(Sql(), "insert into LOCATION (RACKID, TABLEID, LOCATION, QUANTITY) values (-1, ?, ?, ?)",
            {product, name, qty});
  }
  // -9999 means no such product; a NULL quantity reads as 0.
  double Qty(int product) {
    QSqlQuery q = ExecSql(Sql(), "select QUANTITY from PRODUCT where PRODUCTID = ?", {product});
    return q.next() ? q.value(0).toDouble() : -9999;
  }
  // NaN when the product has no row there.
  double LocQty(int product, const QString& name) {
    // NaN equals nothing, itself included, so a missing row fails an equality check; test for it
    // with std::isnan.
    QSqlQuery q = ExecSql(Sql(), "select QUANTITY from LOCATION where TABLEID = ? and LOCATION = ?", {product, name});
    return q.next() ? q.value(0).toDouble() : std::nan("");
  }
  int Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toInt() : -1;
  }
  // Log rows go in the stock's own transaction, so they are read through it.
  QList<QVariantList> LogRows(const QString& columns, const QString& where = "1 = 1", const QVariantList& params = {}) {
    // `columns` and `where` are pasted into the SQL; values belong in `params`, one for each ? in
    // `where`.
    QList<QVariantList> rows;
    QSqlQuery q = ExecSql(Sql(), "select " + columns + " from TRACKQTYUPDATE where " + where + " order by TRACKQTYID",
                          params);
    while (q.next()) {
      QVariantList row;
      for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
      rows << row;
    }
    return rows;
  }

  std::unique_ptr<TStockChangeLog> Log;

private:
  // Raised before use: a test's first link is 1001, the next 1002.
  int fLinkId = 1000;
};

}  // namespace stocktest
