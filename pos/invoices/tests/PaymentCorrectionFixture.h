#pragma once
// The invoice browser's store with the sales the payment and line corrections work on, a manager
// holding the rights they ask for, and the petty cash of the sales' month at 500.00.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include "pos/invoices/OpenTU.h"
#include "pos/invoices/tests/InvoiceFixture.h"

namespace invoicetest {

class PaymentCorrectionTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    for (int user : {kHolder, kBoss})
      for (int right : {46, 76}) Sql("insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {user, right});
    // Permanent: a card sale, one paid part cash part card, a lay-by and a credit note paid by card.
    Sale({111, "closed", "100"});
    Payment(111, "Credit Card", "100");
    Sale({112, "closed", "100"});
    Payment(112, "Cash", "60");
    Payment(112, "Credit Card", "40");
    Sale({113, "laybuy", "100"});
    Payment(113, "Credit Card", "100");
    Sale({114, "credit", "30"});
    Payment(114, "Credit Card", "30");
    Sql("insert into PRODUCTCREDIT (PCREDITID, OPENTABLEID, LINKTOOTID, MFDRAW) values (2, 114, 111, 'yes')");
    // The current period: half cash, half card.
    Sale({211, "closed", "100"});
    Payment(211, "Cash", "50");
    Payment(211, "Credit Card", "50");
    Sql("insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE, OPENBALANCE) "
        "values (1, 'pett', 3, 2026, 1, 500, 0)");
    Commit();
    Form->The_UserID = kHolder;
  }

  // The petty cash of the sales' month, as another till reads it.
  QString Petty() {
    return platform::Currency::FromVariant(
               Scalar("select sum(CLOSINGBALANCE) from BANKRECON where TYPE = 'pett' and ACCID = 1 and \"MONTH\" = 3 "
                      "and \"YEAR\" = 2026"))
        .Format(2);
  }
  // The first column of each row the select reads, as text.
  QStringList Texts(const QString& sql, const QVariantList& params) {
    QStringList texts;
    QSqlQuery q = ExecSql(BackOfficeTest::Sql(), sql, params);
    while (q.next()) texts << q.value(0).toString();
    return texts;
  }
  // "Way total reference" of each payment row of the sale, in key order, from whichever set holds it.
  QStringList PaymentRows(int sale) {
    const char* row = "select WAYOFPAYMENT || ' ' || cast(TOTAL as numeric(15,2)) || coalesce(' ' || REFERENCE, ''), "
                      "PAYMENTID from %1 where OPENTABLEID = ?";
    return Texts(QString(row).arg("PAYMENTTEMP") + " union all " + QString(row).arg("PAYMENT") + " order by 2",
                 {sale, sale});
  }
  QString Total(int sale) {
    return platform::Currency::FromVariant(Scalar("select TOTAL from OPENTABLETEMP where OPENTABLEID = ? union all "
                                                  "select TOTAL from OPENTABEL where OPENTABLEID = ?",
                                                  {sale, sale}))
        .Format(2);
  }
  // A browser, never shown, on one sale with its detail filled.
  static void Select(TOpenTForm& browser, int sale) {
    browser.INVEdit->setText(QString::number(sale));
    ASSERT_TRUE(browser.LocateInv()) << sale;
  }
};

}  // namespace invoicetest
