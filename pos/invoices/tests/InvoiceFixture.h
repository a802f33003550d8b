#pragma once
// A store for the invoice browser's tests: sales of one day and the day before in both sets of sale tables
// (1xx permanent, 2xx current period), in every state, with their payments, lines, credits, removals,
// kitchen orders and a client; the back office's main form and users (BackOfficeFixture.h).
#include <QtCore/QDate>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "pos/invoices/BrowserState.h"

namespace invoicetest {

using backoffice::kBoss;
using backoffice::kHolder;
using backoffice::kNobody;

const QDate kDay(2026, 3, 11);
const QDate kDayBefore(2026, 3, 10);
constexpr int kAnn = 7, kBen = 8;

class InvoiceTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    platform::Clock::SetFixed(QDateTime(kDay, QTime(17, 0)));
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
  }
  void TearDown() override {
    BackOfficeTest::TearDown();
    platform::Clock::Reset();
  }

  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }

  struct RSale {
    int Id;
    const char* State;
    const char* Total;
    int User = kAnn;
    const char* TableNumber = "T1";
    int Drawer = 1;
    QDate Day = kDay;
    int Hour = 10;
  };
  void Sale(const RSale& s) {
    const char* table = s.Id < 200 ? "OPENTABEL" : "OPENTABLETEMP";
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, "
                "TABLEVAT, DISCOUNTED, TABLENUMBER, CREGNAMEID) values (?, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?)")
            .arg(table),
        {s.Id, s.Day, QTime(s.Hour, 0), QDateTime(s.Day, QTime(s.Hour, 0)), s.State, s.User, s.Total, s.TableNumber,
         s.Drawer});
  }
  void Payment(int sale, const char* way, const char* total, const char* tip = "0") {
    Sql(QString("insert into %1 (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL, TIP) values (?, ?, ?, ?, ?)")
            .arg(sale < 200 ? "PAYMENT" : "PAYMENTTEMP"),
        {++fKey, sale, way, total, tip});
  }
  // A sold line of a product (its PRODUCT row may be missing).
  void Line(int sale, int product, const char* name, double quantity, const char* total, const char* vatRate = "") {
    const bool permanent = sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, RETAILPRICE, VATRATE) "
                "values (?, ?, ?, ?, ?, ?)")
            .arg(permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, product, name, name, total, vatRate});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, COMMENT) values (?, ?, ?, ?, ?, "
                "'closed')")
            .arg(permanent ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, sale, sold, quantity, total});
  }

  void FillStore() {
    Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, 'Ann', 'Teller', true)", {kAnn});
    Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME, UACTIVE) values (?, 'Ben', 'Other', true)", {kBen});
    // A sale of 80.00 paid with two cash rows, and its credit note of 50.00.
    Sale({101, "closed", "80", kAnn, "12", 1, kDay, 9});
    Payment(101, "Cash", "40");
    Payment(101, "Cash", "40");
    Sale({102, "credit", "50", kBen, "34", 2, kDay, 11});
    Payment(102, "Cash", "50");
    Sql("insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, LINKTOOTID, MFDRAW) values (1, 102, 101, 'yes')");
    Sale({103, "closed", "100", kAnn, "56", 1, kDayBefore});
    // The current period: a card sale of 100.00 paid 120.00 on the client's account, one paid 80.00, one
    // paid with a cash tip, and the other states.
    Sale({201, "closed", "100", kAnn, "56", 2, kDay, 12});
    Payment(201, "Credit Card", "120");
    Sale({202, "quote", "12"});
    Sale({203, "open", "15"});
    Sale({204, "", "5"});
    Sale({205, "closed", "100", kBen, " 34", 1, kDay, 13});
    Payment(205, "Credit Card", "80");
    Payment(205, "Cash", "20", "3.5");
    Sale({206, "pfinv", "9"});
    Sale({207, "laybuy", "11"});
    Sale({208, "void", "70"});
    Sql("insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, ACCNUMBER) values (10, 'Acme', 'Zed', 'T123')");
    Sql("insert into BRANCH (BRANCHID, NAME) values (3, 'North')");
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, BRANCHID, REPID) values (1, 10, 201, 3, ?)",
        {kBen});

    // Products: cola with the item code ABC12 and a case of 12, a product without a case size; 999 was deleted.
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY, CASESIZE) values (500, 'Coca-Cola 330ml', 40, 12)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY, CASESIZE) values (501, 'COLA', 7, 0)");
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (502, 'Cila', 3)");
    Sql("insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (1, 500, 'Stock C', 'ABC12')");
    Line(201, 500, "Coca-Cola 330ml", 30, "300", "Standard");
    Line(101, 501, "COLA", 1, "80");
    Line(205, 502, "Cila", 1, "100");
    Line(205, 999, "Old Pie", 2, "20");
    // Removals: a line of 205, a weighed item of 203.
    Sql("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WHY) values (1, 205, 1, 1, 'Void')");
    Sql("insert into VOIDBEANS (OPENTABLEID, PRODUCTID, WHY, TOTAL) values (203, 500, 'Void', 4)");
    Sql("insert into ORDERS (ORDERINDEX, INVNUMBER, DESCRIPTION, ORDERSENT) values (1, 201, 'Coca-Cola 330ml', 'yes')");
  }

  // The state of a browser on the fixture's day.
  static void OnTheDay(invoices::TBrowserState& s) {
    s.StartDate = invoices::DayStart(kDay);
    s.EndDate = invoices::DayEnd(kDay);
  }
  static QList<int> Ids(const TClientDataSet& list) {
    QList<int> ids;
    const int at = list.FieldIndex("OPENTABLEID");
    for (int row = 0; row < list.RecordCount(); ++row) ids << list.Value(row, at).toInt();
    return ids;
  }

private:
  int fKey = 100;
};

}  // namespace invoicetest
