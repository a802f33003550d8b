// What the named queries of the data modules compute, over a small store of sales spread across the
// permanent and the current period, in every sale state, and a few supplier, cash-book and stock rows.
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Currency.h"
#include "pos/core/DM2U.h"
#include "pos/core/DM3U.h"
#include "pos/core/DM4.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DMod8U.h"
#include "shared/DBConnectionModU.h"
#include "testsupport/StoreDb.h"

namespace {

using platform::Currency;

const QDate D1(2024, 3, 10), D2(2024, 3, 11), D3(2024, 3, 12);

Currency Money(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

class NamedQueryLogicTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    FillSales();
    FillBooks();
  }

  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(Db->QueltoDBConnection.Db(), sql, params); }

  // Opens a named query with its parameters and reads every row.
  QList<QSqlRecord> Rows(TQueltoDataModule* module, const char* name, const QList<QPair<QString, QVariant>>& params) {
    TFDQuery* q = module->Query(name);
    q->Close();
    q->ClearParams();
    for (const auto& [param, value] : params) q->SetParam(param, value);
    q->Open();
    QList<QSqlRecord> rows;
    for (; !q->Eof(); q->Next()) rows << q->Record();
    q->Close();
    return rows;
  }
  static QList<int> Ids(const QList<QSqlRecord>& rows, const char* column = "OPENTABLEID") {
    QList<int> ids;
    for (const QSqlRecord& r : rows) ids << r.value(column).toInt();
    return ids;
  }

  // Sales 1xx are permanent, 2xx current; all of user 7 but 205.
  void FillSales() {
    Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME) values (7, 'Ann', 'Teller')");
    Sql("insert into USERS (USERID, FIRSTNAME, LASTNAME) values (8, 'Ben', 'Other')");
    Sql("insert into CLIENTDETAILS (CLIENTID, COMPANY, FIRSTNAME, LASTNAME, CELL, ACCNUMBER) "
        "values (10, 'Acme', 'Zed', 'Zulu', '082', 'T123')");
    struct RSale {
      const char* Table;
      int Id;
      QDate Date;
      QTime Time;
      const char* State;
      int User;
      const char* Total;
      const char* Vat;
    };
    const RSale sales[] = {
        {"OPENTABEL", 101, D1, QTime(9, 0), "closed", 7, "100", "13"},
        {"OPENTABEL", 102, D2, QTime(18, 30), "closed", 7, "50", "6.5"},
        {"OPENTABEL", 103, D2, QTime(11, 0), "credit", 7, "20", "2.6"},
        {"OPENTABEL", 104, D2, QTime(11, 0), "void", 7, "999", "0"},
        {"OPENTABEL", 105, D3, QTime(8, 0), "closed", 7, "7", "0.91"},
        {"OPENTABLETEMP", 201, D2, QTime(10, 0), "closed", 7, "30", "3.9"},
        {"OPENTABLETEMP", 202, D2, QTime(10, 0), "open", 7, "15", "1.95"},
        {"OPENTABLETEMP", 203, D2, QTime(10, 0), "quote", 7, "12", "0"},
        {"OPENTABLETEMP", 204, D2, QTime(10, 0), "laybuy", 7, "11", "0"},
        {"OPENTABLETEMP", 205, D2, QTime(10, 0), "pfinv", 8, "9", "0"},
        {"OPENTABLETEMP", 206, D2, QTime(10, 0), "cancel", 7, "8", "0"},
        {"OPENTABLETEMP", 207, D2, QTime(10, 0), "credit", 7, "5", "0"},
    };
    for (const RSale& s : sales)
      Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, COMMENT, USERID, TOTAL, "
                  "TABLEVAT, TABLENUMBER) values (?, ?, ?, ?, ?, ?, ?, ?, 'T1')").arg(s.Table),
          {s.Id, s.Date, s.Time, QDateTime(s.Date, s.Time), s.State, s.User, s.Total, s.Vat});
    // Sales 102 and 202 are on the client's account.
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (1, 10, 102)");
    Sql("insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID) values (2, 10, 202)");

    // Payments: 102 paid by card above its total; 201 by two equal cash payments.
    Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (1, 101, 'Cash', 100)");
    Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (2, 102, 'Card', 60)");
    Sql("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (3, 201, 'Cash', 15)");
    Sql("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (4, 201, 'Cash', 15)");

    // Product 500 "Bread" sold on 101 (2), 102 (3), 105 (4), credited on 103 (1), and on 201 (1) this period.
    Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, QUANTITY) values (500, 'Bread', 40)");
    Sql("insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE) "
        "values (601, 500, 'Bread', 'Bakery', 10)");
    Sql("insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE) "
        "values (701, 500, 'Bread', 'Bakery', 10)");
    const int lines[][3] = {{101, 2, 1}, {102, 3, 2}, {105, 4, 3}, {103, 1, 4}};
    for (const auto& l : lines)
      Sql("insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, 601, ?, ?)",
          {l[2], l[0], l[1], l[1] * 10});
    Sql("insert into SOLDLINKSTEMP (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (5, 201, 701, 1, 10)");
    // Lines removed from 101 (09:00) and 102 (18:30).
    Sql("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WHY) values (1, 101, 601, 1, 'Void')");
    Sql("insert into VOIDTABLE (VOIDID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WHY) values (2, 102, 601, 2, 'Void')");
  }

  // A supplier with invoices and one payment; rent paid from the till twice and once as a supplier payment;
  // stock snapshots around the period.
  void FillBooks() {
    Sql("insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (70, 'Mill Co')");
    Sql("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (901, 'Rent', 'EXPENSE')");
    Sql("insert into EXPENSESUPP (EXPENSESUPPID, SUPPLIER) values (60, 'Landlord')");
    struct RGoods {
      int Id;
      QVariant Product;
      QDateTime Received;
      QTime Posted;
      const char* CreditNote;
      double Quantity;
      const char* Total;
      const char* Vat;
      int Category;
    };
    const RGoods goods[] = {
        {951, 500, QDateTime(D1, QTime(0, 0)), QTime(10, 0), "no", 10, "100", "15", 0},
        {952, 500, QDateTime(D2, QTime(14, 0)), QTime(14, 0), "no", 5, "50", "7.5", 0},
        {953, 500, QDateTime(D2, QTime(0, 0)), QTime(9, 0), "yes", 2, "20", "3", 0},
        {954, QVariant(), QDateTime(D2, QTime(0, 0)), QTime(9, 0), "no", 1, "100", "15", 901},
    };
    for (const RGoods& g : goods)
      Sql("insert into GOODSRECIEVED (GOODSID, PRODUCTID, SUPPLIERID, INVOICENO, DATERECEIVED, POSTDATE, POSTTIME, "
          "CREDITNOTE, QUANTITY, TOTAL, VAT, EXPENSECATID) values (?, ?, 70, 'INV-1', ?, ?, ?, ?, ?, ?, ?, ?)",
          {g.Id, g.Product, g.Received, g.Received, QDateTime(g.Received.date(), g.Posted), g.CreditNote, g.Quantity, g.Total, g.Vat, g.Category});
    // 801 and 803 are petty-cash entries of equal amount; 802 pays the supplier, posted for D1, paid on D2.
    for (int id : {801, 802, 803})
      Sql("insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID) "
          "values (?, ?, ?, ?, 'credit', 1, 901, 1)",
          {id, D2, id == 802 ? "230" : "115", id == 802 ? "30" : "15"});
    for (int id : {801, 803})
      Sql("insert into PETICASH (PETIID, TRANSACTID, PETTYDATE, SUPPLIERID, AMOUNT, VAT, FIXEDE, DESCRIPTION) "
          "values (?, ?, ?, 60, 115, 15, 'yes', 'Rent')",
          {id - 800, id, D2});
    Sql("insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, POSTDATE, DISCOUNT) values (851, 70, 802, ?, 5)", {D1});
    Sql("insert into CREDITORDOWNPAY (CREDITORID, SUPPLIERID, INVNO) values (851, 70, 'INV-1')");
    Sql("insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (1, 1000, ?)", {QDateTime(D1.addDays(-1), QTime(20, 0))});
    Sql("insert into STOCKHOLDING (STHID, TOTALCOST, DATECAPTURED) values (2, 800, ?)", {QDateTime(D3, QTime(20, 0))});
  }

  TApplicationDataModules Modules;
};

TEST_F(NamedQueryLogicTest, SaleListsJoinBothPeriodsByStateNewestFirst) {
  // Every state word selects its own sales from both periods, and nothing else.
  const std::pair<const char*, QList<int>> states[] = {
      {"open", {202}},  {"closed", {201, 105, 102, 101}}, {"void", {104}},   {"credit", {207, 103}},
      {"quote", {203}}, {"laybuy", {204}},                {"pfinv", {205}}, {"cancel", {206}},
  };
  for (const auto& [state, ids] : states) {
    SCOPED_TRACE(state);
    EXPECT_EQ(Ids(Rows(DataModule1, "OpenTableQuery", {{"StDate", D1}, {"EDate", D3}, {"Comment", state}})), ids);
  }

  // A one-day range; a sale without a client transaction is a "Cash Sale".
  const auto day = Rows(DataModule1, "OpenTableQuery", {{"StDate", D2}, {"EDate", D2}, {"Comment", "closed"}});
  ASSERT_EQ(Ids(day), QList<int>({201, 102}));
  EXPECT_EQ(day[0].value("CLIENTNAME").toString(), "Cash Sale");
  EXPECT_EQ(day[1].value("CLIENTNAME").toString(), "Acme Zed TPIN: T123");
  EXPECT_EQ(day[1].value("FIRSTNAME").toString(), "Ann");

  EXPECT_EQ(Ids(Rows(DataModule1, "AllTablesQuery", {{"StDate", D2}, {"EDate", D2}})), QList<int>({207, 201, 103, 102}));
  EXPECT_EQ(Ids(Rows(DataModule1, "Temp_OpenQ", {})), QList<int>({205, 203, 202}));
}

TEST_F(NamedQueryLogicTest, StoredSalesOfOneUserInUpToFourStates) {
  const auto rows = Rows(DataModule1, "ReopenTable_TempQ",
                         {{"TheUserID", 7}, {"comment1", "open"}, {"comment2", "quote"}, {"comment3", "pfinv"},
                          {"comment4", "cancel"}});
  ASSERT_EQ(Ids(rows), QList<int>({206, 203, 202}));  // 205 is another user's
  EXPECT_EQ(rows[2].value("CLIENT").toString(), "Acme Zed Zulu 082");
  EXPECT_TRUE(rows[1].value("CLIENT").toString().isEmpty());

  // A state longer than six characters is refused by the database, never cut down to "closed".
  const RNamedQuery* reopen = nullptr;
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (QString(q.Name) == "ReopenTable_TempQ") reopen = &q;
  ASSERT_NE(reopen, nullptr);
  QString sql = reopen->SQL;
  QSqlQuery q(Db->QueltoDBConnection.Db());
  ASSERT_TRUE(q.prepare(sql.replace(QRegularExpression(":\\w+"), "?")));
  for (const QVariant& v : QVariantList{7, "closedX", "closed", "closed", "closed"}) q.addBindValue(v);
  const bool ran = q.exec() && q.next();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(q.lastError().text().contains("truncation")) << q.lastError().text().toStdString();
}

TEST_F(NamedQueryLogicTest, SalesAndPaymentTotalsOverBothPeriods) {
  const auto sales = Rows(DataModule2, "TotalSales_Query", {{"StartDate", D1}, {"EndDate", D3}, {"comment", "closed"}});
  ASSERT_EQ(sales.size(), 1);
  EXPECT_EQ(Currency::FromVariant(sales[0].value("TOTAL")), Money("187"));
  EXPECT_EQ(Currency::FromVariant(sales[0].value("TABLEVAT")), Money("24.31"));

  // Current-period payments go by their sale's time stamp; two equal payments both count.
  const auto cash = Rows(DMod4, "PaymentQuery",
                         {{"StartDate", QDateTime(D1, QTime(0, 0))}, {"EndDate", QDateTime(D3, QTime(23, 59, 59))},
                          {"comment", "closed"}, {"Payment", "Cash"}});
  ASSERT_EQ(cash.size(), 1);
  EXPECT_EQ(Currency::FromVariant(cash[0].value("TOTAL")), Money("130"));

  // The payments of one sale from whichever period holds it; a card paying above the total leaves a tip.
  const auto card = Rows(DataModule3, "PayMentQuery", {{"TableID", 102}});
  ASSERT_EQ(card.size(), 1);
  EXPECT_EQ(Currency::FromVariant(card[0].value("TIP")), Money("10"));
  EXPECT_EQ(Rows(DataModule3, "PayMentQuery", {{"TableID", 201}}).size(), 2);
}

// The payment total reads the stored sales' payments as one range of sale keys: it must add up what the
// join of every sale with its payments did, whatever else that range of keys holds (other days, other
// states, payments of another kind).
TEST_F(NamedQueryLogicTest, PaymentTotalOfAPeriodIsTheJoinOfItsSalesAndTheirPayments) {
  const char* joined = R"SQL(select sum(TOTAL) as TOTAL from (
 select P.PAYMENTID, P.TOTAL from OPENTABEL O join PAYMENT P on P.OPENTABLEID = O.OPENTABLEID
 where O.OPENTABLEDATE >= ? and O.OPENTABLEDATE <= ? and O.COMMENT = ? and P.WAYOFPAYMENT = ?
 union
 select P.PAYMENTID, P.TOTAL from OPENTABLETEMP O join PAYMENTTEMP P on P.OPENTABLEID = O.OPENTABLEID
 where O.INVDATESTAMP >= ? and O.INVDATESTAMP <= ? and O.COMMENT = ? and P.WAYOFPAYMENT = ?))SQL";
  // Sale 106 of the first day has a key above the second day's sales; 108 is paid twice in cash.
  Sql("insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL) values (106, ?, ?, 'closed', 40)",
      {D1, QDateTime(D1, QTime(20, 0))});
  Sql("insert into OPENTABEL (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, TOTAL) values (108, ?, ?, 'closed', 20)",
      {D2, QDateTime(D2, QTime(9, 0))});
  const struct {
    int id, sale;
    const char* way;
    int total;
  } payments[] = {{5, 103, "Cash", 20}, {6, 104, "Cash", 999}, {7, 105, "Cash", 7}, {8, 106, "Cash", 40},
                  {11, 108, "Cash", 10}, {12, 108, "Cash", 10}, {13, 106, "Card", 3},
                  // The same key and amount as a current payment: the union counts the pair once.
                  {3, 102, "Cash", 15}};
  for (const auto& p : payments)
    Sql("insert into PAYMENT (PAYMENTID, OPENTABLEID, WAYOFPAYMENT, TOTAL) values (?, ?, ?, ?)",
        {p.id, p.sale, p.way, p.total});
  const QDate none(2024, 1, 1);
  const struct {
    QDate from, to;
    const char* state;
    const char* way;
    const char* total;  // null: no payment at all
  } cases[] = {
      {D1, D1, "closed", "Cash", "140"}, {D2, D2, "closed", "Cash", "50"}, {D1, D3, "closed", "Cash", "197"},
      {D2, D2, "credit", "Cash", "20"},  {D2, D2, "void", "Cash", "999"},  {D1, D3, "closed", "Card", "63"},
      {D3, D3, "closed", "Card", nullptr}, {none, none, "closed", "Cash", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1 %2 %3 %4").arg(c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate), c.state, c.way)
                     .toStdString());
    const QDateTime from(c.from, QTime(0, 0)), to(c.to, QTime(23, 59, 59));
    const auto rows = Rows(DMod4, "PaymentQuery", {{"StartDate", from}, {"EndDate", to}, {"comment", c.state},
                                                   {"Payment", c.way}});
    ASSERT_EQ(rows.size(), 1);
    QSqlQuery before = ExecSql(Db->QueltoDBConnection.Db(), joined, {from, to, c.state, c.way, from, to, c.state, c.way});
    ASSERT_TRUE(before.next());
    EXPECT_EQ(rows[0].value("TOTAL").isNull(), c.total == nullptr);
    EXPECT_EQ(before.value(0).isNull(), c.total == nullptr);
    if (!c.total) continue;
    EXPECT_EQ(Currency::FromVariant(rows[0].value("TOTAL")), Money(c.total));
    EXPECT_EQ(Currency::FromVariant(before.value(0)), Money(c.total));
  }
}

TEST_F(NamedQueryLogicTest, ProductMovementsOfThePeriod) {
  struct RCase {
    const char* Name;
    QList<QPair<QString, QVariant>> Params;
    double Quantity;
  };
  const QTime morning(8, 0), noon(12, 0), night(23, 59, 59);
  const RCase cases[] = {
      // Sold: the time stamp counts through the whole end day.
      {"SoldQ", {{"S_Date", D1}, {"E_Date", D2}, {"Com", "closed"}, {"PID", 500}}, 5},
      {"SoldQ", {{"S_Date", D2}, {"E_Date", D2}, {"Com", "closed"}, {"PID", 500}}, 3},
      {"SoldQ", {{"S_Date", D1}, {"E_Date", D3}, {"Com", "credit"}, {"PID", 500}}, 1},
      // Removed lines: the sale's date in the range and its time in the window.
      {"RemovedQ", {{"S_Date", D1}, {"E_Date", D2}, {"STime", morning}, {"PSTime", noon}, {"Com", "closed"}, {"PID", 500}}, 1},
      {"RemovedQ", {{"S_Date", D1}, {"E_Date", D2}, {"STime", morning}, {"PSTime", night}, {"Com", "closed"}, {"PID", 500}}, 3},
      // Received: the date part against the range, the posting time against the window.
      {"G_BoughtQ", {{"StartDate", D1}, {"EndDate", D2}, {"Cnote", "no"}, {"PTime", morning}, {"PSTime", night}, {"PID", 500}}, 15},
      {"G_BoughtQ", {{"StartDate", D1}, {"EndDate", D2}, {"Cnote", "no"}, {"PTime", noon}, {"PSTime", night}, {"PID", 500}}, 5},
      {"G_BoughtQ", {{"StartDate", D2}, {"EndDate", D2}, {"Cnote", "yes"}, {"PTime", morning}, {"PSTime", night}, {"PID", 500}}, 2},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto rows = Rows(DMod8, c.Name, c.Params);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0].value("QUANTITY").toDouble(), c.Quantity);
  }

  const auto perProduct = Rows(DMod8, "Prod_soldQ", {{"StartDate", D1}, {"EndDate", D3}, {"Com", "closed"}});
  ASSERT_EQ(perProduct.size(), 1);
  EXPECT_DOUBLE_EQ(perProduct[0].value("QUANTITY").toDouble(), 9);
  EXPECT_DOUBLE_EQ(perProduct[0].value("PRODUCTQTY").toDouble(), 40);

  // Lines of a category from both periods.
  QList<int> lines = Ids(Rows(DataModule2, "Categorie_Q_", {{"StartDate", D1}, {"EndDate", D3}, {"Com", "closed"}, {"cat", "Bakery"}}));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, QList<int>({101, 102, 105, 201}));
}

TEST_F(NamedQueryLogicTest, CashBookAndSupplierTotals) {
  // Petty totals add expense invoices (total incl. VAT) and cash-book rows, equal rows each counted.
  const auto petty = Rows(DMod8, "Petty_TQ",
                          {{"TheDate", D2}, {"EndDate", D2}, {"EType", "EXPENSE"}, {"CNote", "no"}, {"Status", "credit"}});
  ASSERT_EQ(petty.size(), 1);
  EXPECT_EQ(Currency::FromVariant(petty[0].value("TOTAL")), Money("575"));
  EXPECT_EQ(Currency::FromVariant(petty[0].value("VAT")), Money("75"));
  // Grouped per account, without the supplier payment.
  const auto grouped = Rows(DMod8, "PettyGroupedQ",
                            {{"TheDate", D2}, {"EndDate", D2}, {"Status", "credit"}, {"EType", "EXPENSE"}, {"CNote", "no"}});
  ASSERT_EQ(grouped.size(), 1);
  EXPECT_EQ(grouped[0].value("EXPENSECAT").toString(), "Rent");
  EXPECT_EQ(Currency::FromVariant(grouped[0].value("TOTAL")), Money("345"));
  EXPECT_EQ(Currency::FromVariant(grouped[0].value("VAT")), Money("45"));
  EXPECT_TRUE(Rows(DMod8, "PettyGroupedQ",
                   {{"TheDate", D2}, {"EndDate", D2}, {"Status", "credit"}, {"EType", "INCOME"}, {"CNote", "no"}})
                  .isEmpty());
  // Petty-cash entries of one money account.
  const auto accounts = Rows(DMod8, "TraAccGroupedQ", {{"SDate", D2}, {"EDate", D2}, {"TACCID", 1}});
  ASSERT_EQ(accounts.size(), 1);
  EXPECT_EQ(Currency::FromVariant(accounts[0].value("TOTINC")), Money("230"));
  EXPECT_EQ(Currency::FromVariant(accounts[0].value("TOTAL")), Money("200"));

  // A supplier payment counts by its posting date in one total and by its payment date in the other.
  struct RCase {
    const char* Name;
    QDate Day;
    const char* Total;  // nullptr: no payment that day
  };
  const RCase payments[] = {{"GPayTotalQ", D1, "230"}, {"GPayTotalQ", D2, nullptr},
                            {"GPayDateTQ", D1, nullptr}, {"GPayDateTQ", D2, "230"}};
  for (const RCase& c : payments) {
    SCOPED_TRACE(QString("%1 %2").arg(c.Name, c.Day.toString()).toStdString());
    const auto rows = Rows(DMod8, c.Name, {{"SDate", c.Day}, {"EDate", c.Day}, {"SID", 70}, {"Pay", "credit"}});
    ASSERT_EQ(rows.size(), 1);
    if (c.Total) {
      EXPECT_EQ(Currency::FromVariant(rows[0].value("TOTAL")), Money(c.Total));
      EXPECT_EQ(Currency::FromVariant(rows[0].value("TDISC")), Money("5"));
    } else {
      EXPECT_TRUE(rows[0].value("TOTAL").isNull());
    }
  }
  const auto made = Rows(DMod8, "PayMadeQ", {{"SName", "Mill Co"}, {"INV", "INV-1"}});
  ASSERT_EQ(Ids(made, "GOODSDEBIT"), QList<int>({851}));
  EXPECT_EQ(Currency::FromVariant(made[0].value("AMOUNT")), Money("230"));
}

TEST_F(NamedQueryLogicTest, StockCostOfSalesFromSnapshotsAndStockInvoices) {
  const auto rows = Rows(DMod8, "qStock_Cost_OfSale",
                         {{"sOpenDate", QDateTime(D1, QTime(0, 0))}, {"Edate", QDateTime(D3, QTime(23, 59, 59))},
                          {"sdate", QDateTime(D1, QTime(0, 0))}});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(Currency::FromVariant(rows[0].value("OPENINGSTOCK")), Money("1000"));
  EXPECT_EQ(Currency::FromVariant(rows[0].value("PURCHASE")), Money("150"));  // the expense invoice is no stock
  EXPECT_EQ(Currency::FromVariant(rows[0].value("CREDITNOTE")), Money("20"));
  EXPECT_EQ(Currency::FromVariant(rows[0].value("CLOSINGSTOCK")), Money("800"));
  EXPECT_EQ(Currency::FromVariant(rows[0].value("TOTAL")), Money("330"));
}

}  // namespace
