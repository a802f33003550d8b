/*
 * Prepares the till for completion tests and gives them short ways to pay a sale and read the
 * store. SetUp extends the base fixture with settings and client 7, PayCash rings up a sale and
 * presses PAY, and the query helpers then read back the rows left behind.
 */
#pragma once
// A till with a sale rung up, its tender open, and what completion leaves behind read back.
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>

#include "pos/tender/PaymentRows.h"
#include "pos/tender/tests/TenderFixture.h"
#include "testsupport/QtPrinters.h"

namespace tendertest {

class CompletionTest : public TenderTest {
protected:
  void SetUp() override {
    TenderTest::SetUp();
    Reg.WriteBool("CReg", "AllCash", true);
    Reg.WriteBool("CReg", "NewSlip", false);
    ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME, CELL, EMAIL) "
                   "values (7, 'Acme Traders', 'Ann', 'Lee', '0821234567', 'ann@acme.test')");
    // Committed so that a rollback in a test does not remove the client; a new transaction is then
    // opened for the test.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  double Stock(int pid) {
    QSqlQuery q = ExecSql(Sql(), "select QUANTITY from PRODUCT where PRODUCTID = ?", {pid});
    // -1 marks a missing product, so it is not mistaken for a stock of 0.
    return q.next() ? q.value(0).toDouble() : -1;
  }
  QString Text(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
  }
  QList<tender::RPaymentRow> Payments(int otid) {
    QList<tender::RPaymentRow> rows;
    QSqlQuery q = ExecSql(Sql(), "select WAYOFPAYMENT, TOTAL, TIP from PAYMENTTEMP where OPENTABLEID = ? order by PAYMENTID",
                          {otid});
    while (q.next())
      rows.append({q.value(0).toString(), platform::Currency::FromVariant(q.value(1)),
                   platform::Currency::FromVariant(q.value(2))});
    return rows;
  }
  QString SlipFile(int n) const { return Home.Path("") + QStringLiteral("/files/Slips/Slip%1.Txt").arg(n); }
  // Two of product 1 (20.00) paid with `cash` through PAY.
  tender::TTenderModel& PayCash(const QString& cash) {
    Scan(1, 2);
    tender::TTenderModel& m = Open();
    m.SetFieldText(tender::tCash, cash);
    m.Pay_ButtonClick();
    return m;
  }
};

}  // namespace tendertest

namespace tender {
// Stands in the row's own namespace, where GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(const RPaymentRow& r, std::ostream* os) {
  *os << r.WayOfPayment.toStdString() << " " << r.Total.Format(4).toStdString() << " tip " << r.Tip.Format(4).toStdString();
}
}  // namespace tender
