#pragma once
// A store with sales over two days, both sets of sale tables (1xx closed periods, 2xx current period):
// sales at 10:15 on both days, a sale and a credit note in hour 14, an open sale and a voided line that
// count nowhere, two cash drawers, a consignment supplier at 20 % and a supplier without commission.
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace hourly {

const QDate kDay1(2026, 4, 14), kDay2(2026, 4, 15);
constexpr int kFizz = 30, kPlain = 31, kNameless = 32, kClient = 40;

class HourlySalesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }
  QSqlDatabase Store() const { return BackOfficeTest::Sql(); }

  void Sale(int id, const char* state, const QDateTime& at, int drawer, const char* location = "BAR") {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED, CREGNAMEID, LOCATION) values (?, ?, ?, ?, 1, 0, 0, 0, ?, ?)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, at.date(), at, state, drawer, location});
  }
  void Line(int sale, const QDate& day, int product, const char* category, double quantity, const char* total,
            const char* comment = "closed", int disc = 0) {
    const bool closed = sale < 200;
    const int sold = ++fKey;
    const char* name = product == 500 ? "COLA" : "PIE";
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, "
                "DISC, UNIT, SUPPID) values (?, ?, ?, ?, ?, 'yes', 'no', ?, 'unit', ?)")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, product, name, name, category, disc, product == 500 ? kFizz : kPlain});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
                "INVDATE, WEIGHT) values (?, ?, ?, ?, ?, ?, 0, ?, 1, ?, 1)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, quantity, total, total, comment, day});
  }

  void FillStore() {
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT, PHYSICALADDRESS, CITYPH) values (?, 'Fizz Ltd', "
        "20, '1 Main Road', 'Cape Town')",
        {kFizz});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, 'Plain Bakery', 0)", {kPlain});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, '', 10)", {kNameless});
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (500, 'COLA', 40)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (501, 'PIE', 8)");
    // Hour 10 on both days, drawers 1 and 2.
    Sale(101, "closed", QDateTime(kDay1, QTime(10, 15)), 1);
    Line(101, kDay1, 500, "DRINKS", 2, "20");
    Line(101, kDay1, 501, "FOOD", 1, "30");
    Sale(102, "closed", QDateTime(kDay2, QTime(10, 15)), 2);
    Line(102, kDay2, 500, "DRINKS", 1, "10");
    // Hour 14: a sale of the current period, and a credit note on drawer 2 (its line stored positive).
    Sale(201, "closed", QDateTime(kDay1, QTime(14, 30)), 1);
    Line(201, kDay1, 501, "FOOD", 2, "60");
    Sale(202, "credit", QDateTime(kDay2, QTime(14, 5)), 2);
    Line(202, kDay2, 500, "DRINKS", 1, "10", "credit");
    // Nowhere: an open sale, and a line voided inside a closed sale.
    Sale(203, "open", QDateTime(kDay1, QTime(10, 40)), 1);
    Line(203, kDay1, 500, "DRINKS", 9, "90", "open");
    Sale(104, "closed", QDateTime(kDay1, QTime(11, 0)), 1);
    Line(104, kDay1, 500, "DRINKS", 5, "50", "void");
  }
  // Closed sales of the category FOOD with and without a client and a 100 % discount, a credit note of
  // the closed periods, and a current-period sale of the category (201 above).
  void AddSplitSales() {
    Sql("insert into CLIENTDETAILS (CLIENTID, COMPANY) values (?, 'Acme')", {kClient});
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (1, ?, 101)", {kClient});
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (2, ?, 106)", {kClient});
    Sale(105, "closed", QDateTime(kDay1, QTime(12, 0)), 1);
    Line(105, kDay1, 501, "FOOD", 2, "0", "closed", 100);
    Sale(106, "closed", QDateTime(kDay1, QTime(12, 10)), 1);
    Line(106, kDay1, 501, "FOOD", 4, "0", "closed", 100);
    Sale(107, "credit", QDateTime(kDay2, QTime(9, 0)), 1);
    Line(107, kDay2, 501, "FOOD", 1, "30", "credit");
    Commit();
  }
  QDateTime Start() const { return QDateTime(kDay1, QTime(0, 0)); }
  QDateTime End() const { return QDateTime(kDay2, QTime(23, 59, 59)); }

  int fKey = 1000;
};

}  // namespace hourly
