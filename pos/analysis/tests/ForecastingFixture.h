#pragma once
// A store for the forecasts and the suggested orders. Category DRINKS: Cola (stock 40) sold 2 at 10:15 on
// day 1 (closed periods), 4 at 10:30 and 1 at 14:00 on day 2 (current period), with an open sale of 9 that
// counts nowhere; Water (stock 10) never sold; Juice (stock 5) credited 3 at 16:00 on day 2. FOOD: Pie,
// sold on day 1 too and never listed with the drinks. Low-stock levels: Bread at its level, Butter above
// it, Cheese below it with the warning off, Milk below it with its maximum under the stock, linked to
// supplier 30.
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace forecasting {

const QDate kDay1(2026, 4, 14), kDay2(2026, 4, 15);
constexpr int kCola = 500, kWater = 502, kJuice = 503, kPie = 501, kSupplier = 30, kOtherSupplier = 31;

class ForecastingTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }
  QSqlDatabase Store() const { return BackOfficeTest::Sql(); }

  void Sale(int id, const char* state, const QDateTime& at) {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED) values (?, ?, ?, ?, 1, 0, 0, 0)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, at.date(), at, state});
  }
  // Credit lines are stored positive, as the till stores them.
  void Line(int sale, int product, double quantity, const char* comment = "closed") {
    const bool closed = sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, "
                "DISC, UNIT) values (?, ?, 'X', 'X', 'X', 'yes', 'no', 0, 'unit')")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, product});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
                "INVDATE) values (?, ?, ?, ?, 10, 10, 0, ?, 1, ?)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, quantity, comment, kDay1});
  }
  void Product(int id, const char* name, const char* category, double stock, const char* warning = "no",
               double level = 0, double maxQty = 0) {
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QLOWWARNING, QLOWINDICATOR, MIN_QTY, "
        "MAX_QTY, ORDER_QTY) values (?, ?, ?, ?, ?, ?, 1, ?, 6)",
        {id, name, category, stock, warning, level, maxQty});
  }

  void FillStore() {
    Product(kCola, "Cola", "DRINKS", 40);
    Product(kWater, "Water", "DRINKS", 10);
    Product(kJuice, "Juice", "DRINKS", 5);
    Product(kPie, "Pie", "FOOD", 8);
    Product(600, "Bread", "BAKERY", 5, "yes", 5, 20);
    Product(601, "Butter", "BAKERY", 6, "yes", 5, 20);
    Product(602, "Cheese", "BAKERY", 1, "no", 5, 20);
    Product(603, "Milk", "BAKERY", 3, "yes", 5, 2);
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'Dairy Ltd')", {kSupplier});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'Mill Ltd')", {kOtherSupplier});
    Sql("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, 603, ?)", {kSupplier});
    Sale(101, "closed", QDateTime(kDay1, QTime(10, 15)));
    Line(101, kCola, 2);
    Line(101, kPie, 7);
    Sale(201, "closed", QDateTime(kDay2, QTime(10, 30)));
    Line(201, kCola, 4);
    Sale(202, "closed", QDateTime(kDay2, QTime(14, 0)));
    Line(202, kCola, 1);
    Sale(203, "credit", QDateTime(kDay2, QTime(16, 0)));
    Line(203, kJuice, 3, "credit");
    Sale(204, "open", QDateTime(kDay2, QTime(12, 0)));
    Line(204, kCola, 9, "open");
  }

  int fKey = 1000;
};

}  // namespace forecasting
