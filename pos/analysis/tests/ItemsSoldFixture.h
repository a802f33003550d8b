#pragma once
// A store with sales of one day in both sets of sale tables (1xx closed periods, 2xx current period): an
// invoice discount on a closed sale and on a credit note, a returned line, a PROMOTION and a MISCELLANEOUS
// line, a sale of the next day, an open sale, and a client sale. Amounts are chosen to check by hand.
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace itemssold {

const QDate kDay(2026, 4, 14);
constexpr int kAnn = 7, kBen = 8, kSupplier = 30, kClient = 40;

class ItemsSoldTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }

  void Sale(int id, const char* state, int hour, const char* discounted = "0", QDate day = kDay, int user = kAnn) {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED) values (?, ?, ?, ?, ?, 100, 1, ?)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, day, QDateTime(day, QTime(hour, 0)), state, user, discounted});
  }
  struct RLine {
    int Sale;
    int Product;
    const char* Name;
    const char* Category;
    double Quantity;
    const char* Total;
    const char* Excl;
    const char* Cost;
    const char* Comment = "closed";
    int User = kAnn;
  };
  void Line(const RLine& l) {
    const bool closed = l.Sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, "
                "DISC, UNIT, SUPPID) values (?, ?, ?, ?, ?, 'yes', 'no', 0, 'unit', ?)")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, l.Product, QString(l.Name).toUpper(), l.Name, l.Category, l.Product == 500 ? kSupplier : 0});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
                "INVDATE, WEIGHT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, l.Sale, sold, l.Quantity, l.Total, l.Excl, l.Cost, l.Comment, l.User, kDay});
  }

  void FillStore() {
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, 'Fizz Ltd', 5)", {kSupplier});
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (500, 'COLA', 40)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (501, 'PIE', 8)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (502, 'PROMO PACK', 0)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (503, 'MISCELLANEOUS', 0)");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 500, 'Stock C', 'COLA1')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (2, 500, 'Bar C', '600100')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (3, 501, 'Stock C', 'PIE1')");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (4, 502, 'Stock C', 'PIE1')");
    // Closed periods: a sale with an invoice discount of 10.00, a returned pie, a sale of the next day.
    Sale(101, "closed", 10, "10");
    Line({101, 500, "Cola", "DRINKS", 2, "20", "17.39", "10"});
    Line({101, 501, "Pie", "FOOD", 1, "30", "26.09", "12"});
    Sale(103, "closed", 16, "0", kDay, kBen);
    Line({103, 501, "Pie", "FOOD", -1, "-15", "-13.04", "-6", "closed", kBen});
    Sale(104, "closed", 10, "0", kDay.addDays(1));
    Line({104, 501, "Pie", "FOOD", 1, "30", "26.09", "12"});
    // The current period: a sale, a credit note with an invoice discount of 2.00, an open sale.
    Sale(201, "closed", 14);
    Line({201, 500, "Cola", "DRINKS", 3, "30", "26.09", "15"});
    Line({201, 502, "Promo pack", "Promotion", 1, "0", "0", "0"});
    Line({201, 503, "MISCELLANEOUS", "MISC", 1, "5", "5", "0"});
    Sale(202, "credit", 15, "2");
    Line({202, 500, "Cola", "DRINKS", 1, "10", "8.70", "5", "credit"});
    Sale(204, "open", 12);
    Line({204, 500, "Cola", "DRINKS", 9, "90", "78.26", "45", "open"});
    Sql("insert into CLIENTDETAILS (CLIENTID, COMPANY) values (?, 'Acme')", {kClient});
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (1, ?, 201)", {kClient});
  }

  int fKey = 1000;
};

}  // namespace itemssold
