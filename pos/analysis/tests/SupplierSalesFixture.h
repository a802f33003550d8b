#pragma once
// A store with sales at three locations over two days, both sets of sale tables (1xx closed periods, 2xx
// current period): BAR (a credit note of 2 COLA), a sale without a location, DECK with a rounding line,
// an open sale that counts nowhere, and KIOSK on a third day selling only a line without an exclusive
// amount. Three sales people; a consignment supplier at 20 % (COLA, 1,000.00 sold net), a supplier
// without commission (PIE), one with no percentage (GIFT) and one deleted (the rounding line).
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace suppliersales {

const QDate kDay1(2026, 4, 14), kDay2(2026, 4, 15), kDay3(2026, 4, 16);
constexpr int kAnn = 20, kBob = 21, kCy = 22;
constexpr int kFizz = 30, kPlain = 31, kNoPct = 33, kGone = 34, kCrust = 35, kOven = 36;
constexpr int kCola = 500, kPie = 501, kGift = 502, kRounding = 503;

class SupplierSalesTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
    Form->The_UserID = backoffice::kHolder;
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }
  QSqlDatabase Store() const { return BackOfficeTest::Sql(); }

  void Sale(int id, const char* state, const QDateTime& at, int user, const QVariant& location) {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED, CREGNAMEID, LOCATION) values (?, ?, ?, ?, ?, 0, 0, ?, 1, ?)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, at.date(), at, state, user, id == 101 ? 5 : 0, location});
  }
  // A line of `quantity` units at the product's price, its amounts stored positive also on a credit note.
  int Line(int sale, const QDate& day, int product, double quantity, const char* comment, int user,
           const QString& name = QString(), int productId = 0) {
    const bool closed = sale < 200;
    const int sold = ++fKey;
    struct RProduct {
      const char* Name;
      const char* Category;
      int Supplier;
      double Price, Excl, Cost;
    };
    const RProduct p = product == kCola  ? RProduct{"COLA", "DRINKS", kFizz, 250, 250, 100}
                       : product == kPie ? RProduct{"PIE", "FOOD", kPlain, 20, 20, 8}
                       : product == kGift ? RProduct{"GIFT", "GIFTS", kNoPct, 5, 0, 0}
                                          : RProduct{"Rounding", "MISC", kGone, 0, 0, 0};
    const QString label = name.isEmpty() ? QString(p.Name) : name;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC, DISCOUNT, "
                "DISC, UNIT, SUPPID) values (?, ?, ?, ?, ?, 'yes', 'no', 0, 'unit', ?)")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, productId ? productId : product, label, label, p.Category, p.Supplier});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
                "INVDATE, WEIGHT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, quantity, p.Price * quantity, p.Excl * quantity, p.Cost * quantity, comment, user, day});
    return sold;
  }

  void FillStore() {
    for (const auto& [id, first, last] : {std::tuple{kAnn, "Ann", "Smith"}, {kBob, "Bob", "Jones"}, {kCy, "Cy", "Lee"}})
      Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME, USERKEY, UACTIVE) values (?, ?, ?, ?, true)",
          {id, first, last, QString::number(id)});
    // Correcting past sales takes right 40.
    Sql("insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {backoffice::kHolder});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT, EMAIL) values (?, 'Fizz Ltd', 20, "
        "'fizz@example.com')",
        {kFizz});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, 'Plain Bakery', 0)", {kPlain});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (?, 'No Percent')", {kNoPct});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, 'Crust Co', 0)", {kCrust});
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME, CONSIGNMENT) values (?, 'Oven Ltd', 0)", {kOven});
    for (const auto& [id, name, category] : {std::tuple{kCola, "COLA", "DRINKS"}, {kPie, "PIE", "BAKERY"},
                                             {kGift, "GIFT", "GIFTS"}, {kRounding, "Rounding", "MISC"}})
      Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY) values (?, ?, ?, 10)",
          {id, name, category});
    // COLA is linked to its supplier; PIE to two others, the first by key being Crust Co.
    Sql("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (1, ?, ?)", {kCola, kFizz});
    Sql("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (3, ?, ?)", {kPie, kOven});
    Sql("insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (2, ?, ?)", {kPie, kCrust});
    Sql("update YOURINFO set LOCKDATE = ?", {QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59))});

    Sale(101, "closed", QDateTime(kDay1, QTime(10, 0)), kAnn, "BAR");
    Line(101, kDay1, kCola, 3, "closed", kAnn);
    Line(101, kDay1, kPie, 1, "closed", kAnn);
    Sale(102, "closed", QDateTime(kDay2, QTime(11, 0)), kBob, QVariant());
    Line(102, kDay2, kCola, 2, "closed", kBob);
    Line(102, kDay2, kCola, 1, "closed", kCy);  // rung by Cy, who closed no sale
    Sale(201, "closed", QDateTime(kDay1, QTime(12, 0)), kAnn, "DECK");
    Line(201, kDay1, kPie, 4, "closed", kAnn);
    Line(201, kDay1, kRounding, 1, "closed", kAnn);
    Sale(202, "credit", QDateTime(kDay2, QTime(13, 0)), kAnn, "BAR");
    Line(202, kDay2, kCola, 2, "credit", kAnn);
    Sale(204, "open", QDateTime(kDay1, QTime(14, 0)), kAnn, "BAR");
    Line(204, kDay1, kCola, 9, "open", kAnn);
    Sale(203, "closed", QDateTime(kDay3, QTime(9, 0)), kBob, "KIOSK");
    Line(203, kDay3, kGift, 1, "closed", kBob);
  }
  QDateTime Start() const { return QDateTime(kDay1, QTime(0, 0)); }
  QDateTime End() const { return QDateTime(kDay2, QTime(23, 59, 59)); }
  QVariant Value(const QString& sql, const QVariantList& params = {}) { return Scalar(sql, params); }

  int fKey = 1000;
};

}  // namespace suppliersales
