#pragma once
// A store with one day of sales in both sets of sale tables for the shared sales reports: two drawers, a
// credit note, a sale whose header is dated the next day while its line carries the day, an open sale,
// modifier lines and recipe movements of a sale and of the credit note; and a later day whose sale and
// credit note cancel each other across two categories.
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace sharedreports {

const QDate kDay(2026, 5, 4);
const QDate kCancelDay(2026, 5, 6);

class SharedReportsTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    Fill();
    Commit();
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }

  void Sale(int id, const char* state, int drawer, const QDateTime& stamp, const char* total, int patrons) {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED, CREGNAMEID, PATRON) values (?, ?, ?, ?, 10, ?, 0, 0, ?, ?)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, stamp.date(), stamp, state, total, drawer, patrons});
  }
  void Line(int sale, const char* name, const char* category, double qty, const char* total, const char* excl,
            const char* cost, const char* comment, QDate lineDate = kDay) {
    const bool closed = sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC) values "
                "(?, ?, ?, ?, ?, 'yes')")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, 500, name, QString(name).toLower(), category});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, USERID, "
                "INVDATE, WEIGHT) values (?, ?, ?, ?, ?, ?, ?, ?, 10, ?, 1)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, qty, total, excl, cost, comment, lineDate});
  }
  void Modifier(int sale, const char* name, const char* category, double qty) {
    Sql("insert into ORDERS (ORDERINDEX, INVNUMBER, INS_PID, INS_M_PNAME, INS_M_CATEGORY, INS_QTY) values (?, ?, 77, "
        "?, ?, ?)",
        {++fKey, sale, name, category, qty});
  }
  void Recipe(int sale, const char* name, double movement) {
    const int link = ++fKey;
    Sql("insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_PRODUCTID, TRP_QUANTITY) values (?, ?, 500, 1)",
        {link, sale});
    Sql("insert into TRACKQTYUPDATE (TRACKQTYID, PRODUCTNAME, CATEGORY, QTY, OTID_LINK) values (?, ?, "
        "'INGREDIENTS', ?, ?)",
        {++fKey, name, movement, link});
  }

  void Fill() {
    const QDateTime at10(kDay, QTime(10, 0)), at14(kDay, QTime(14, 0)), at15(kDay, QTime(15, 0));
    Sale(101, "closed", 3, at10, "50", 2);
    Line(101, "COLA", "DRINKS", 2, "20", "17.39", "10", "closed");
    Line(101, "PIE", "FOOD", 1, "30", "26.09", "12", "closed");
    // Its header is of the next day; its line carries the day.
    Sale(102, "closed", 1, QDateTime(kDay.addDays(1), QTime(9, 0)), "30", 1);
    Line(102, "PIE", "FOOD", 1, "30", "26.09", "12", "closed");
    Sale(201, "closed", 1, at14, "30", 1);
    Line(201, "COLA", "DRINKS", 3, "30", "26.09", "15", "closed");
    Modifier(201, "Extra shot", "EXTRAS", 2);
    Recipe(201, "SYRUP", -0.5);
    Sale(202, "credit", 3, at15, "10", 0);
    Line(202, "COLA", "DRINKS", 1, "10", "8.70", "5", "credit");
    Modifier(202, "Extra shot", "EXTRAS", 1);
    Recipe(202, "SYRUP", 0.25);
    Sale(203, "open", 1, at15, "90", 1);
    Line(203, "COLA", "DRINKS", 9, "90", "78.26", "45", "open");
    // A sale and a credit note of one amount in two categories: the day's turnover is 0.
    Sale(204, "closed", 1, QDateTime(kCancelDay, QTime(11, 0)), "30", 1);
    Line(204, "PIE", "FOOD", 1, "30", "26.09", "12", "closed", kCancelDay);
    Sale(205, "credit", 1, QDateTime(kCancelDay, QTime(12, 0)), "30", 1);
    Line(205, "COLA", "DRINKS", 3, "30", "26.09", "15", "credit", kCancelDay);
  }

  int fKey = 1000;
};

}  // namespace sharedreports
