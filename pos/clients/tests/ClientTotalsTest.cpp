// A client account's money: statement periods, the ageing of every kind of sale and payment on a real
// store, the all-time totals, the statement date and the status line.
#include "pos/clients/ClientTotals.h"
#include "pos/clients/ClientLedger.h"
#include "pos/clients/tests/ClientFixture.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"
#include "testsupport/TestEnv.h"

using namespace clients;
using namespace clienttest;
using platform::Currency;

namespace {

Currency C(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

TEST(StatementPeriodTest, SixPeriodsOfAStatementDate) {
  using D = QDate;
  const struct {
    D statement;
    std::array<std::pair<D, D>, 5> periods;  // current, then four back
    D oldestEnd;
  } cases[] = {
      {D(2024, 3, 25),
       {{{D(2024, 2, 26), D(2024, 3, 25)}, {D(2024, 1, 26), D(2024, 2, 25)}, {D(2023, 12, 26), D(2024, 1, 25)},
         {D(2023, 11, 26), D(2023, 12, 25)}, {D(2023, 10, 26), D(2023, 11, 25)}}},
       D(2023, 10, 25)},
      {D(2024, 5, 31),
       {{{D(2024, 5, 1), D(2024, 5, 31)}, {D(2024, 4, 1), D(2024, 4, 30)}, {D(2024, 3, 1), D(2024, 3, 31)},
         {D(2024, 2, 1), D(2024, 2, 29)}, {D(2024, 1, 1), D(2024, 1, 31)}}},
       D(2023, 12, 31)},
      {D(2023, 3, 1),
       {{{D(2023, 1, 30), D(2023, 3, 1)}, {D(2022, 12, 30), D(2023, 1, 29)}, {D(2022, 11, 30), D(2022, 12, 29)},
         {D(2022, 10, 30), D(2022, 11, 29)}, {D(2022, 9, 30), D(2022, 10, 29)}}},
       D(2022, 9, 29)},
      {D(2024, 5, 30),
       {{{D(2024, 4, 30), D(2024, 5, 30)}, {D(2024, 3, 30), D(2024, 4, 29)}, {D(2024, 2, 29), D(2024, 3, 29)},
         {D(2024, 1, 29), D(2024, 2, 28)}, {D(2023, 12, 29), D(2024, 1, 28)}}},
       D(2023, 12, 28)},
      {D(2024, 1, 15),
       {{{D(2023, 12, 16), D(2024, 1, 15)}, {D(2023, 11, 16), D(2023, 12, 15)}, {D(2023, 10, 16), D(2023, 11, 15)},
         {D(2023, 9, 16), D(2023, 10, 15)}, {D(2023, 8, 16), D(2023, 9, 15)}}},
       D(2023, 8, 15)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement.toString(Qt::ISODate).toStdString());
    for (int k = 0; k < 5; ++k) {
      const RAgeRange p = AgePeriod(c.statement, k * 30);
      EXPECT_EQ(p.First, c.periods[size_t(k)].first) << k;
      EXPECT_EQ(p.Last, c.periods[size_t(k)].second) << k;
    }
    const RAgeRange oldest = AgePeriod(c.statement, 150);
    EXPECT_FALSE(oldest.First.isValid());
    EXPECT_EQ(oldest.Last, c.oldestEnd);
  }
}

TEST(StatementPeriodTest, NextStatementDate) {
  const struct {
    QDate today;
    const char* day;
    QDate expected;
  } cases[] = {
      {QDate(2024, 3, 10), "25", QDate(2024, 3, 25)},  {QDate(2024, 3, 25), "25", QDate(2024, 3, 25)},
      {QDate(2024, 3, 26), "25", QDate(2024, 4, 25)},  {QDate(2024, 12, 31), "25", QDate(2025, 1, 25)},
      {QDate(2024, 2, 10), "31", QDate(2024, 2, 29)},  {QDate(2023, 2, 27), "", QDate(2023, 2, 28)},
  };
  for (const auto& c : cases) EXPECT_EQ(GetStatementDate(c.today, c.day), c.expected) << c.today.toString().toStdString();
}

TEST(AccountLineTest, StatusText) {
  const auto ageing = [](const char* d30, const char* d60, const char* d150, const char* total) {
    RClientAgeing a;
    a.Day30 = C(d30);
    a.Day60 = C(d60);
    a.Day150 = C(d150);
    a.DTotal = C(total);
    return a;
  };
  const struct {
    const char* name;
    int terms;
    const char* limit;
    QString status;
    RClientAgeing a;
    const char* text;
    bool red;
  } cases[] = {
      {"terms 60, only a 30-day amount", 60, "1000", "Active", ageing("100", "0", "0", "100"), "Account Open", false},
      {"terms 60, the same over its limit", 60, "50", "Active", ageing("100", "0", "0", "100"),
       "Credit Limit reached", true},
      {"terms 30 with a 30-day amount", 30, "1000", "Active", ageing("100", "0", "0", "100"), "Settle Account", true},
      {"terms 60 with a 60-day amount", 60, "1000", "Active", ageing("0", "5", "0", "5"), "Settle Account", true},
      {"terms 45 never settles", 45, "1000", "Active", ageing("0", "0", "100", "100"), "Account Open", false},
      {"limit 0 with any balance", 0, "0", "Active", ageing("0", "0", "0", "0.01"), "Credit Limit reached", true},
      {"closed over its limit", 0, "100", "Closed", ageing("0", "0", "0", "200"), "Credit Limit reached", true},
      {"closed within its limit", 0, "100", "Closed", ageing("0", "0", "0", "20"), "Closed", true},
      {"\"closed\" in lower case", 0, "100", "closed", ageing("0", "0", "0", "20"), "Account Open", false},
      {"empty list", 0, "0", "", RClientAgeing{}, "Account Open", false},
  };
  for (const auto& c : cases) {
    const RAccountLine line = AccountLine(c.terms, C(c.limit), c.status, c.a);
    EXPECT_EQ(line.Status, QLatin1String(c.text)) << c.name;
    EXPECT_EQ(line.Red, c.red) << c.name;
    EXPECT_EQ(line.Terms, QString::number(c.terms) + " Days") << c.name;
  }
}

TEST(LedgerTotalsTest, TransactionAndPaymentTotals) {
  const auto t = [](const char* comment, const char* total) {
    RTransRow r;
    r.Comment = comment;
    r.Total = C(total);
    return r;
  };
  // A lay-by is listed but not counted; credit notes count as absolute amounts, whatever their sign.
  const RTransTotals totals = SetTotals({t("closed", "100"), t("open", "-20"), t("laybuy", "50"),
                                         t("credit", "-30"), t("credit", "5"), t("Void", "999")});
  EXPECT_EQ(totals.Invoices, C("120"));
  EXPECT_EQ(totals.Credits, C("35"));
  EXPECT_EQ(totals.Total(), C("85"));

  EXPECT_TRUE(PaymentTotal({}).Empty);
  const auto p = [](const char* payment, const char* amount, const char* fromBalance, const char* disc) {
    RPaymentRow r;
    r.Payment = payment;
    r.Amount = C(amount);
    r.FromAccBalance = C(fromBalance);
    r.Discount = C(disc);
    return r;
  };
  const RPaymentTotals paid = PaymentTotal({p("credit", "10", "0", "1"), p("debit", "40", "5", "2")});
  EXPECT_FALSE(paid.Empty);
  EXPECT_EQ(paid.Paid, C("-35"));
  EXPECT_EQ(paid.Disc, C("-1"));
}

// A store with one client's account, every kind of sale (and the kinds that never count) in both sale
// tables, statement date 25 March 2024, system start 1 January 2023.
class AgeingTest : public ClientTest {
protected:
  void SetUp() override {
    ClientTest::SetUp();
    Client({.id = 1, .last = "Owing"});
    Client({.id = 2, .last = "Other"});
  }
  void Doc(int otid, int cid, const char* total, const char* comment, const char* status, const QDateTime& stamp,
           bool permanent) {
    ExecSql(Sql(),
            QStringLiteral("insert into %1 (OPENTABLEID, TOTAL, COMMENT, INVDATESTAMP, OPENTABLEDATE, TABLENUMBER) "
                           "values (?, ?, ?, ?, ?, ?)")
                .arg(permanent ? "OPENTABEL" : "OPENTABLETEMP"),
            {otid, total, comment, stamp, stamp.date(), otid == 11 ? "WHI-11" : "T1"});
    ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (?, ?, ?, ?)",
            {otid, cid, otid, status});
  }
  // A payment; transact 0 takes it from the account balance, otherwise its cash-book row is written.
  void Pay(int id, int transact, const char* payment, const char* amount, const char* fromBalance,
           const char* discount, QDate received, QDate down, const char* creditAcc = "no") {
    if (transact != 0)
      ExecSql(Sql(), "insert into TRANSACT (TRANSACTID, AMOUNT, PAYMENT, METHODID, T_DATE) values (?, ?, ?, 1, ?)",
              {transact, amount, payment, received});
    ExecSql(Sql(),
            "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, DISCOUNT, "
            "DATERECEIVED, DOWNDATE, CREDITACC, REFERENCE) values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, transact, amount, fromBalance, discount, received, down, creditAcc, QString("REF%1").arg(id)});
  }
  static QDateTime At(int y, int m, int d, int h = 12, int min = 0) { return {QDate(y, m, d), QTime(h, min)}; }
  void Fill() {
    // Current period, 26 Feb - 25 Mar 2024.
    Doc(1, 1, "100", "closed", "debit", At(2024, 3, 25, 23, 59), false);  // the last minute still counts
    Doc(2, 1, "50.005", "laybuy", "debit", At(2024, 3, 1), true);
    Doc(14, 1, "10.006", "laybuy", "debit", At(2024, 2, 27), false);  // with doc 2: 60.01, not 50.01 + 10.01
    Doc(3, 1, "20", "open", "debit", At(2024, 3, 5), false);
    Doc(4, 1, "999", "Void", "debit", At(2024, 3, 6), false);
    Doc(5, 1, "-30", "credit", "credit", At(2024, 3, 10), false);  // a credit note stored negative
    Doc(6, 1, "77", "quote", "debit", At(2024, 3, 11), true);
    Doc(7, 2, "500", "closed", "debit", At(2024, 3, 12), true);  // another client's
    // One back, 26 Jan - 25 Feb.
    Doc(8, 1, "0.005", "closed", "debit", At(2024, 2, 1), true);
    Doc(9, 1, "5", "credit", "credit", At(2024, 2, 2), true);  // stored positive
    // Two back, 26 Dec - 25 Jan.
    Doc(10, 1, "-0.005", "credit", "credit", At(2024, 1, 3), true);
    Doc(11, 1, "200", "closed", "debit", At(2024, 1, 2), false);
    // Three back, 26 Nov - 25 Dec: one kind's sales of both tables are summed before they are rounded
    // (60.003 + 0.002 is 60.01, not 60.00 + 0.00), and the last minute of the period still counts.
    Doc(15, 1, "60.003", "open", "debit", At(2023, 12, 1), true);
    Doc(16, 1, "0.002", "open", "debit", At(2023, 12, 25, 23, 59), false);
    Doc(17, 1, "25", "laybuy", "debit", At(2023, 12, 10), false);
    Doc(18, 1, "888", "quote", "debit", At(2023, 12, 11), false);
    // Four back, 26 Oct - 25 Nov.
    Doc(19, 1, "40", "laybuy", "debit", At(2023, 10, 26, 0, 0), true);  // the first minute of the period
    Doc(20, 1, "4", "credit", "credit", At(2023, 11, 25), false);       // stored positive, current table
    Doc(21, 1, "777", "Void", "debit", At(2023, 11, 2), true);
    Doc(22, 1, "66", "closed", "credit", At(2023, 11, 3), true);  // a sale's kind and status must agree
    // The oldest period starts at the system start date; an older sale is left out.
    Doc(12, 1, "300", "closed", "debit", At(2023, 6, 1), true);
    Doc(13, 1, "11", "closed", "debit", At(2022, 12, 10), true);

    Pay(1, 101, "debit", "40", "0", "2", QDate(2024, 3, 20), QDate(2024, 2, 15));  // received now, for period 1
    Pay(2, 0, "debit", "0", "10", "0", QDate(2024, 3, 20), QDate(2024, 3, 20));   // from the account balance
    Pay(3, 103, "credit", "3", "0", "0", QDate(2024, 2, 10), QDate(2024, 2, 10)); // paid out to the client
    Pay(4, 104, "debit", "7", "0", "0", QDate(2023, 6, 1), QDate(2022, 12, 1));   // allocated before the start
    Pay(5, 105, "debit", "9", "0", "0", QDate(2024, 4, 1), QDate(2024, 4, 1));    // after the statement date
    Pay(6, 106, "debit", "1000", "0", "0", QDate(2024, 3, 10), QDate(2024, 3, 10), "yes");
    Pay(7, 107, "debit", "12", "0", "0.5", QDate(2023, 11, 20), QDate(2023, 12, 5));  // received four back, for three
    ExecSql(Sql(), "insert into CLIENTDOWNPAYMENT (DOWNID, PAYMENTID, OPENTABLEID) values (1, 1, 11)");
    Commit();
  }
};

TEST_F(AgeingTest, TwelveResultsAndBroughtForwardAgainstHandSums) {
  Fill();
  const RClientAgeing a = GetTotals(Sql(), 1, QDate(2024, 3, 25), QDate(2023, 1, 1));
  const struct {
    const char* name;
    Currency got;
    const char* hand;
  } results[] = {
      // Current: 100 + round(50.005 + 10.006) + 20 - 30 - 10 (paid from the balance).
      {"CurTotal", a.CurTotal, "140.01"},
      // One back: 0.01 - 5 - (40 - 3) - 2 discount; received there only the 3 paid out.
      {"Day30", a.Day30, "-43.99"},
      {"Day30_T", a.Day30_T, "-1.99"},
      // Two back: 200 - |round(-0.005)|.
      {"Day60", a.Day60, "199.99"},
      {"Day60_T", a.Day60_T, "199.99"},
      // Three back: round(60.003 + 0.002) + 25 - 12 - 0.5 allocated here; received four back.
      {"Day90", a.Day90, "72.51"},
      {"Day90_T", a.Day90_T, "85.01"},
      // Four back: 40 - 4; the 12 and 0.5 discount were received here.
      {"Day120", a.Day120, "36"},
      {"Day120_T", a.Day120_T, "23.5"},
      // Oldest: 300; the payment allocated before the start lowers no balance but was received in it.
      {"Day150", a.Day150, "300"},
      {"Day150_T", a.Day150_T, "293"},
      {"DTotal", a.DTotal, "704.52"},
      // -1.99 + 199.99 + 85.01 + 23.5 + 293.
      {"BroughtForward", a.BroughtForward(), "599.51"},
  };
  for (const auto& r : results) EXPECT_EQ(r.got.ToString(), C(r.hand).ToString()) << r.name;

  // Payments of a period by their allocation date; the balance payment counts as money received.
  Currency disc;
  EXPECT_EQ(Get_DownTotal(Sql(), disc, 1, QDate(2023, 11, 26), QDate(2023, 12, 25)), C("12"));
  EXPECT_EQ(disc, C("0.5"));
  EXPECT_EQ(Get_DownTotal(Sql(), disc, 1, QDate(2024, 1, 26), QDate(2024, 2, 25)), C("37"));
  EXPECT_EQ(disc, C("2"));
  EXPECT_EQ(Get_DownTotal(Sql(), disc, 1, QDate(2024, 2, 26), QDate(2024, 3, 25)), C("10"));
  EXPECT_EQ(disc, C("0"));

  // All-time totals, both sale tables.
  EXPECT_EQ(GetTTotal(Sql(), 1), C("611.01"));
  EXPECT_EQ(GetCreditTotal(Sql(), 1), C("-21.01"));
  EXPECT_EQ(DownPayMentTotal(Sql(), 1), C("1065"));
  EXPECT_EQ(DiscPayMentTotal(Sql(), 1), C("2.5"));

  // A client with nothing, and no client at all.
  for (int cid : {3, 0}) EXPECT_EQ(GetTotals(Sql(), cid, QDate(2024, 3, 25), QDate(2023, 1, 1)).DTotal, Currency());
}

TEST_F(AgeingTest, LedgerListsReadBothSaleTables) {
  Fill();
  const auto ids = [](const std::vector<RTransRow>& rows) {
    QList<int> l;
    for (const RTransRow& r : rows) l << r.OpenTableID;
    return l;
  };
  // All clients leave voids out; one client's list keeps them; the statement keeps "closed" and "credit".
  const QDate s(2024, 3, 1), e(2024, 3, 25);
  EXPECT_EQ(ids(LoadTransactions(Sql(), {RTransQuery::AllClients, s, e, 0})), (QList<int>{2, 3, 5, 6, 7, 1}));
  EXPECT_EQ(ids(LoadTransactions(Sql(), {RTransQuery::OneClient, s, e, 1})), (QList<int>{2, 3, 4, 5, 6, 1}));
  EXPECT_EQ(ids(LoadTransactions(Sql(), {RTransQuery::Statement, s, e, 1})), (QList<int>{5, 1}));
  // The oldest period has no lower bound: the sale before the system start is listed.
  const RAgeRange oldest = AgePeriod(QDate(2024, 3, 25), 150);
  EXPECT_EQ(ids(LoadTransactions(Sql(), {RTransQuery::OneClient, oldest.First, oldest.Last, 1})),
            (QList<int>{13, 12}));
  // An invoice still in the current period's table is found, and so is the sale a payment is linked to.
  const std::vector<RTransRow> inv = LoadTransactions(Sql(), {RTransQuery::Invoice, {}, {}, 11});
  ASSERT_EQ(inv.size(), 1u);
  EXPECT_EQ(inv[0].StInvRef, "WHI-11");
  EXPECT_EQ(ids(LoadTransactions(Sql(), {RTransQuery::ForPayment, {}, {}, 1})), (QList<int>{11}));
  EXPECT_EQ(LoadTransactions(Sql(), {RTransQuery::Invoice, {}, {}, 1})[0].StInvRef, "1");

  // The payment from the account balance is listed as money received.
  const std::vector<RPaymentRow> march =
      LoadPayments(Sql(), {RPaymentQuery::ClientByDown, QDate(2024, 2, 26), QDate(2024, 3, 25), 1, {}});
  QList<int> pids;
  for (const RPaymentRow& p : march) pids << p.PaymentID;
  EXPECT_EQ(pids, (QList<int>{6, 2}));
  EXPECT_EQ(march[1].Payment, "debit");
  EXPECT_EQ(march[1].FromAccBalance, C("10"));
  const std::vector<RPaymentRow> ref = LoadPayments(Sql(), {RPaymentQuery::Reference, {}, {}, 0, "REF3"});
  ASSERT_EQ(ref.size(), 1u);
  EXPECT_EQ(ref[0].Payment, "credit");
  EXPECT_EQ(LoadPayments(Sql(), {RPaymentQuery::ForSale, {}, {}, 11, {}}).size(), 1u);
  EXPECT_EQ(LoadPayments(Sql(), {RPaymentQuery::AllByReceived, QDate(2024, 3, 20), QDate(2024, 3, 20), 0, {}}).size(),
            2u);
}

}  // namespace

namespace {

// Two tills on one server: the ageing one till reads holds what another till committed, and a server
// that goes away is an error the caller can tell and retry, not a wrong balance.
class AgeingServerTest : public testsupport::ProgramFolderTest {};

TEST_F(AgeingServerTest, AnotherTillsPaymentCountsAndALostServerIsAnError) {
  testsupport::PrivateFirebird server;
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = server.ServerPath(local);
  TFDConnection writer("ageing_writer"), reader("ageing_reader");
  for (TFDConnection* c : {&writer, &reader}) {
    c->Database = path;
    c->ReadCommitted = true;
    c->Open();
  }
  {
    TFDTransaction t(writer);
    t.StartTransaction();
    ExecSql(writer.Db(), "insert into CLIENTDETAILS (CLIENTID, LASTNAME) values (1, 'Owing')");
    ExecSql(writer.Db(), "insert into OPENTABEL (OPENTABLEID, TOTAL, COMMENT, INVDATESTAMP, OPENTABLEDATE) values "
                         "(1, 120, 'closed', '2024-03-10 10:00', '2024-03-10')");
    ExecSql(writer.Db(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (1, 1, 1, 'debit')");
    t.Commit();
  }
  const QDate st(2024, 3, 25), start(2023, 1, 1);
  EXPECT_EQ(GetTotals(reader.Db(), 1, st, start).DTotal, C("120"));
  {
    TFDTransaction t(writer);
    t.StartTransaction();
    ExecSql(writer.Db(), "insert into CLIENTPAYMENT (PAYMENTID, CLIENTID, TRANSACTID, AMOUNT, FROMACCBALANCE, "
                         "DISCOUNT, DATERECEIVED, DOWNDATE, CREDITACC) values (1, 1, 0, 0, 20, 0, '2024-03-20', "
                         "'2024-03-20', 'no')");
    t.Commit();
  }
  EXPECT_EQ(GetTotals(reader.Db(), 1, st, start).DTotal, C("100"));

  server.Kill();
  EXPECT_THROW(GetTotals(reader.Db(), 1, st, start), std::exception);
  server.Restart();
  reader.Close();
  reader.Open();
  EXPECT_EQ(GetTotals(reader.Db(), 1, st, start).DTotal, C("100"));
  writer.Close();
  reader.Close();
}

}  // namespace
