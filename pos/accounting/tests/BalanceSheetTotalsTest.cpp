// The monthly sums of the books that the store keeps for the balance sheet: after every kind of change to the
// cash book, the sales, the client accounts and the client payments, every line of the sheet read from them
// equals the line counted from the rows themselves, for books that start on the first of a month or within
// one; on a store whose sums are counted from the books it already held; and through the loopback server
// with two tills writing the same month and category while a bookkeeper works out the sheet.
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "datamanager/BookMonthTotals.h"
#include "datamanager/ScriptEngine.h"
#include "pos/accounting/BalanceSheet.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

QString Text(const QList<accounting::RBalanceSheet>& lines) {
  QStringList out;
  for (const accounting::RBalanceSheet& l : lines)
    out << QString("%1: %2 / %3").arg(l.Description, l.ThisYear.ToString(), l.PreviousYear.ToString());
  return out.join('\n');
}

// Books from the first of a month, from within a month (before and after rows of that month), from within
// the last month of the sheet, and from no day at all; sheets of March (April to March) and of December.
void ExpectKeptEqualsCount(const QSqlDatabase& db) {
  const struct {
    QDate start;
    int year, month;
  } cases[] = {{{2024, 1, 1}, 2026, 3}, {{2024, 6, 15}, 2026, 3}, {{2026, 3, 15}, 2026, 3},
               {{}, 2025, 12},          {{2025, 3, 20}, 2025, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("from %1, sheet of %2-%3").arg(c.start.toString(Qt::ISODate)).arg(c.year).arg(c.month)
                     .toStdString());
    EXPECT_EQ(Text(accounting::CalculateBalanceSheet(db, c.start, c.year, c.month).Lines),
              Text(accounting::CountBalanceSheet(db, c.start, c.year, c.month).Lines));
  }
}

void Categories(const QSqlDatabase& db) {
  const struct {
    int id;
    const char *name, *type;
  } categories[] = {{801, "Capital", "EQUITY"},   {802, "Bank loan", "LONG TERM LIABILITIES"},
                    {803, "Rent in", "INCOME"},   {804, "Cleaning", "EXPENSE"},
                    {805, "Stock in", "STOCK"},   {806, "Till float", "CASH FLOW"}};
  for (const auto& c : categories)
    ExecSql(db, "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, FIXED, EXPTYPE) values (?, ?, 'no', 'no', ?)",
            {c.id, c.name, c.type});
  ExecSql(db, "insert into SUPPLIER (SUPPLIERID, COMPANYNAME) values (601, 'Alpha Foods')");
}

void Cash(const QSqlDatabase& db, int id, const QDate& day, const char* amount, const char* vat, const char* payment,
          const QVariant& category) {
  ExecSql(db,
          "insert into TRANSACT (TRANSACTID, T_DATE, AMOUNT, VAT, PAYMENT, METHODID, EXPENSECATID, ACCID, "
          "DESCRIPTION, USERID, CASHUP) values (?, ?, ?, ?, ?, 7, ?, 2, 'fixture', 10, 'no')",
          {id, day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate)), amount, vat, payment, category});
}

// A sale, on a client account when pAccount names the state of its client transaction (key = sale id).
void Sale(const QSqlDatabase& db, const char* table, int id, const char* comment, const QDate& day, const char* total,
          const char* vat, const char* pAccount = nullptr) {
  ExecSql(db,
          QString("insert into %1 (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID) "
                  "values (?, ?, ?, ?, ?, ?, 10)")
              .arg(table),
          {id, comment, QDateTime(day, QTime(23, 59, 59)), day, total, vat});
  if (pAccount)
    ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (?, ?, 1, ?)",
            {id, id, pAccount});
}

void Paid(const QSqlDatabase& db, int id, int transact, const char* amount, const char* fromBalance,
          const char* discount, const char* creditAccount) {
  ExecSql(db,
          "insert into CLIENTPAYMENT (PAYMENTID, AMOUNT, FROMACCBALANCE, DISCOUNT, CLIENTID, TRANSACTID, CREDITACC) "
          "values (?, ?, ?, ?, 1, ?, ?)",
          {id, amount, fromBalance, discount, transact, creditAccount});
}

class BalanceSheetTotalsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
};

TEST_F(BalanceSheetTotalsTest, EveryLineFromTheKeptSumsEqualsTheCountOfTheRowsAfterEveryChange) {
  Categories(Sql());
  Commit();
  const struct {
    const char* step;
    std::function<void()> change;
  } steps[] = {
      {"books of three years: sales on account and for cash, the cash book, client and supplier payments",
       [&] {
         Sale(Sql(), "OPENTABEL", 1, "closed", {2024, 6, 10}, "115", "15", "debit");
         Sale(Sql(), "OPENTABEL", 2, "closed", {2024, 6, 20}, "46", "6", "debit");
         Sale(Sql(), "OPENTABEL", 3, "credit", {2024, 7, 1}, "23", "3", "credit");
         Sale(Sql(), "OPENTABLETEMP", 4, "closed", {2025, 3, 31}, "230", "30");
         Sale(Sql(), "OPENTABLETEMP", 5, "closed", {2026, 3, 20}, "57.5", "7.5", "debit");
         Sale(Sql(), "OPENTABLETEMP", 6, "Closed ", {2025, 4, 1}, "11.5", "1.5", "debit");
         Sale(Sql(), "OPENTABLETEMP", 7, "closed", {2026, 3, 10}, "34.5", "4.5", "debit");
         Cash(Sql(), 1, {2024, 9, 1}, "50", "0", "debit", 803);
         Cash(Sql(), 2, {2024, 9, 5}, "57.5", "7.5", "debit", 803);
         Cash(Sql(), 3, {2025, 7, 15}, "100", "13", "credit", 804);
         ExecSql(Sql(), "insert into GOODSDEBIT (GOODSDEBIT, SUPPLIERID, TRANSACTID, DISCOUNT) values (1, 601, 3, 5)");
         Cash(Sql(), 4, {2024, 11, 1}, "1000", "0", "debit", 801);
         Cash(Sql(), 5, {2024, 11, 4}, "2000", "0", "debit", 802);
         Cash(Sql(), 6, {2025, 8, 1}, "11.5", "1.5", "Credit", 803);
         Cash(Sql(), 7, {2025, 9, 1}, "230", "30", "credit", 805);
         Cash(Sql(), 8, {2025, 5, 1}, "230", "30", "credit", 806);  // outside the ledger
         Paid(Sql(), 1, 1, "40", "10", "2", "no");
         Paid(Sql(), 2, 9, "25", "0", "1", "no");  // its cash-book row comes after it
         Cash(Sql(), 9, {2024, 6, 18}, "25", "0", "debit", 803);
         Paid(Sql(), 3, 2, "300", "0", "0", "yes");  // from a credit account: counts nowhere
         ExecSql(Sql(), "insert into GOODSRECIEVED (GOODSID, INVOICENO, SUPPLIERID, EXPENSECATID, CREDITNOTE, "
                        "PRODUCTNAME, DATERECEIVED, USERID, TOTAL, VAT) values (1, 'INV', 601, 0, 'no', 'Beans', "
                        "'2024-06-05 09:00', 10, 200, 30)");
       }},
      {"a cash-book row's amount and VAT changed",
       [&] { ExecSql(Sql(), "update TRANSACT set AMOUNT = 69, VAT = 9 where TRANSACTID = 2"); }},
      {"a cash-book row moved to another month and into the other year",
       [&] { ExecSql(Sql(), "update TRANSACT set T_DATE = '2025-10-31' where TRANSACTID = 1"); }},
      {"a cash-book row moved to another category",
       [&] { ExecSql(Sql(), "update TRANSACT set EXPENSECATID = 801 where TRANSACTID = 7"); }},
      {"a cash-book row's direction turned",
       [&] { ExecSql(Sql(), "update TRANSACT set PAYMENT = 'credit' where TRANSACTID = 4"); }},
      {"a cash-book row without a category or a day, then given both",
       [&] {
         Cash(Sql(), 10, {}, "77", "7", "debit", QVariant(QMetaType(QMetaType::Int)));
         Cash(Sql(), 11, {2025, 6, 1}, "88", "8", "debit", QVariant(QMetaType(QMetaType::Int)));
         ExecSql(Sql(), "update TRANSACT set T_DATE = '2025-06-02', EXPENSECATID = 804 where TRANSACTID = 10");
       }},
      {"a cash-book row deleted", [&] { ExecSql(Sql(), "delete from TRANSACT where TRANSACTID = 5"); }},
      {"a sale's total and VAT changed",
       [&] { ExecSql(Sql(), "update OPENTABEL set TOTAL = 230, TABLEVAT = 30 where OPENTABLEID = 1"); }},
      {"a sale turned into a credit note",
       [&] { ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'credit' where OPENTABLEID = 7"); }},
      {"a sale's day moved within the first month of the books and across the windows",
       [&] {
         ExecSql(Sql(), "update OPENTABEL set OPENTABLEDATE = '2024-06-14', INVDATESTAMP = '2024-06-14 08:00' "
                        "where OPENTABLEID = 2");
         ExecSql(Sql(), "update OPENTABLETEMP set OPENTABLEDATE = '2025-03-15', INVDATESTAMP = '2026-01-01 00:00' "
                        "where OPENTABLEID = 4");
       }},
      {"a sale's second client transaction of the same state, then of the other",
       [&] {
         ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (90, 1, 1, 'debit')");
         ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, OPENTABLEID, CLIENTID, STATUS) values (91, 1, 1, 'credit')");
       }},
      {"a client transaction's state changed while another of the state stays",
       [&] { ExecSql(Sql(), "update CLIENTTRANS set STATUS = 'credit' where TRANSACTIONID = 90"); }},
      {"both of a sale's client transactions of one state changed in one statement",
       [&] { ExecSql(Sql(), "update CLIENTTRANS set STATUS = 'debit' where OPENTABLEID = 1 and STATUS = 'credit'"); }},
      {"one of two client transactions deleted, then the last of a sale",
       [&] {
         ExecSql(Sql(), "delete from CLIENTTRANS where TRANSACTIONID = 90");
         ExecSql(Sql(), "delete from CLIENTTRANS where OPENTABLEID = 5");
       }},
      {"a client transaction moved to another sale",
       [&] { ExecSql(Sql(), "update CLIENTTRANS set OPENTABLEID = 4 where OPENTABLEID = 6"); }},
      {"a client payment's amounts changed, then moved to a credit account and back",
       [&] {
         ExecSql(Sql(), "update CLIENTPAYMENT set AMOUNT = 60, DISCOUNT = 4 where PAYMENTID = 1");
         ExecSql(Sql(), "update CLIENTPAYMENT set CREDITACC = 'yes' where PAYMENTID = 2");
         ExecSql(Sql(), "update CLIENTPAYMENT set CREDITACC = 'no' where PAYMENTID = 3");
       }},
      {"a client payment's cash-book row moved and turned, then another payment's row deleted",
       [&] {
         ExecSql(Sql(), "update TRANSACT set T_DATE = '2026-02-01', PAYMENT = 'credit' where TRANSACTID = 2");
         ExecSql(Sql(), "delete from TRANSACT where TRANSACTID = 1");
       }},
      {"a client payment moved to another cash-book row, then one deleted",
       [&] {
         ExecSql(Sql(), "update CLIENTPAYMENT set TRANSACTID = 9 where PAYMENTID = 3");
         ExecSql(Sql(), "delete from CLIENTPAYMENT where PAYMENTID = 2");
       }},
      {"the current sales moved to the permanent tables",
       [&] {
         ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, "
                        "USERID) select OPENTABLEID, COMMENT, INVDATESTAMP, OPENTABLEDATE, TOTAL, TABLEVAT, USERID "
                        "from OPENTABLETEMP");
         ExecSql(Sql(), "delete from OPENTABLETEMP");
       }},
      {"a sale deleted", [&] { ExecSql(Sql(), "delete from OPENTABEL where OPENTABLEID = 3"); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    ExpectKeptEqualsCount(Sql());
    Commit();
    ExpectKeptEqualsCount(Sql());
  }
  // The sheet above came from the kept sums, not from a count of the rows.
  const QList<accounting::RBalanceSheet> counted = accounting::CountBalanceSheet(Sql(), {2024, 1, 1}, 2026, 3).Lines;
  ExecSql(Sql(), "delete from BOOKMONTHS where BM_KIND > 0");
  Commit();
  EXPECT_NE(Text(accounting::CalculateBalanceSheet(Sql(), {2024, 1, 1}, 2026, 3).Lines), Text(counted));
}

TEST_F(BalanceSheetTotalsTest, AStoreWithBooksGetsItsSumsCountedOnceFromThem) {
  // A store of before the kept sums: none of their triggers, procedure or table.
  QStringList drops;
  for (const char* table : {"TRANSACT", "CLIENTPAYMENT", "OPENTABLETEMP", "OPENTABEL", "CLIENTTRANS"})
    drops << QString("drop trigger BM_%1_AIUD").arg(table);
  drops << "drop procedure BOOK_MONTH_ADD" << "drop table BOOKMONTHS";
  for (const QString& drop : drops) {
    ExecSql(Sql(), drop);
    Commit();
  }
  Categories(Sql());
  Sale(Sql(), "OPENTABEL", 1, "closed", {2024, 6, 20}, "115", "15", "debit");
  Sale(Sql(), "OPENTABLETEMP", 2, "closed", {2025, 6, 1}, "46", "6");
  Cash(Sql(), 1, {2025, 9, 1}, "57.5", "7.5", "debit", 803);
  Paid(Sql(), 1, 1, "40", "10", "2", "no");
  Commit();
  // Without them the sheet is counted from the rows.
  const QString before = Text(accounting::CountBalanceSheet(Sql(), {2024, 6, 15}, 2026, 3).Lines);
  EXPECT_EQ(Text(accounting::CalculateBalanceSheet(Sql(), {2024, 6, 15}, 2026, 3).Lines), before);
  Db->MainTransaction.Commit();

  EXPECT_TRUE(EnsureBookMonthTotals(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureBookMonthTotals(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  EXPECT_EQ(Text(accounting::CalculateBalanceSheet(Sql(), {2024, 6, 15}, 2026, 3).Lines), before);
  ExpectKeptEqualsCount(Sql());
  // And kept from then on.
  Cash(Sql(), 2, {2025, 10, 1}, "23", "3", "credit", 804);
  Sale(Sql(), "OPENTABLETEMP", 3, "credit", {2024, 6, 16}, "11.5", "1.5", "credit");
  ExpectKeptEqualsCount(Sql());
}

// A till saving an open sale again and again adds nothing to the sums; its close adds it once. A store whose
// triggers added every state (an earlier release) gets the triggers made again and keeps its counted sums.
TEST_F(BalanceSheetTotalsTest, OpenSalesAddNothingAndEarlierTriggersAreMadeAgain) {
  const auto saleRows = [&] {
    return ExecSql(Sql(), "select count(*) from BOOKMONTHS where BM_KIND = ?", {kBookSales});
  };
  const auto count = [&](QSqlQuery q) { return q.next() ? q.value(0).toInt() : -1; };
  Categories(Sql());
  Sale(Sql(), "OPENTABLETEMP", 1, "open", {2026, 3, 2}, "20", "2");
  ExecSql(Sql(), "update OPENTABLETEMP set TOTAL = 30, TABLEVAT = 3 where OPENTABLEID = 1");
  Commit();
  EXPECT_EQ(count(saleRows()), 0);
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = 1");
  Commit();
  EXPECT_EQ(count(saleRows()), 1);
  ExpectKeptEqualsCount(Sql());

  // The earlier trigger: the same without the test of the state.
  QSqlQuery q = ExecSql(Sql(), "select RDB$TRIGGER_SOURCE from RDB$TRIGGERS where RDB$TRIGGER_NAME = "
                               "'BM_OPENTABLETEMP_AIUD'");
  ASSERT_TRUE(q.next());
  QString source = q.value(0).toString();
  q.finish();
  const qsizetype tests = source.count("in ('closed', 'credit')) then\n");
  ASSERT_EQ(tests, 2);
  source.replace(QRegularExpression("if \\(lower\\(trim\\((old|new)\\.COMMENT\\)\\) in \\('closed', 'credit'\\)\\) then\n"),
                 QString());
  Commit();
  ExecPsql(Sql(), "create or alter trigger BM_OPENTABLETEMP_AIUD for OPENTABLETEMP active after insert or update or "
                  "delete position 102 " + source);
  Commit();
  Sale(Sql(), "OPENTABLETEMP", 2, "open", {2026, 3, 3}, "10", "1");
  Commit();
  EXPECT_EQ(count(saleRows()), 2);
  Db->MainTransaction.Commit();

  EXPECT_TRUE(EnsureBookMonthTotals(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureBookMonthTotals(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  Sale(Sql(), "OPENTABLETEMP", 3, "open", {2026, 3, 4}, "40", "4");
  ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = 2");
  Commit();
  // Sale 2's open row of the earlier trigger stays, read by nobody; sale 3 adds nothing; sale 2 closed adds once.
  EXPECT_EQ(count(saleRows()), 3);
  ExpectKeptEqualsCount(Sql());
}

class BalanceSheetTotalsServerTest : public testsupport::ProgramFolderTest {};

// Two tills write sales on account and cash-book rows of one month and category at once, and a bookkeeper
// works out the sheet while one till's transaction is open: nobody waits on anybody or fails, the sheet
// equals the count of the rows, and the rows of the ended transactions are folded into one per key.
TEST_F(BalanceSheetTotalsServerTest, TwoTillsAndABookkeeperNeitherWaitNorFail) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path);
  const QSqlDatabase db = a->QueltoDBConnection.Db();
  a->MainTransaction.StartTransaction();
  Categories(db);
  a->MainTransaction.Commit();
  for (int id = 1; id <= 6; ++id) {
    a->MainTransaction.StartTransaction();
    Sale(db, "OPENTABLETEMP", id, "closed", {2025, 9, 1 + id}, "10", "1.3", "debit");
    Cash(db, id, {2025, 9, 1 + id}, "5", "0.65", "credit", 804);
    a->MainTransaction.Commit();
  }
  // Till A's save is open while till B saves and the bookkeeper works out the sheet on their own connections.
  a->MainTransaction.StartTransaction();
  Sale(db, "OPENTABLETEMP", 20, "closed", {2025, 9, 1}, "7", "0.91", "debit");
  Cash(db, 20, {2025, 9, 1}, "3", "0.39", "credit", 804);
  QString error;
  QString sheet;
  QThread* others = QThread::create([&] {
    try {
      std::unique_ptr<TdmDBConnection> b = testsupport::OpenTill(path);
      b->MainTransaction.StartTransaction();
      Sale(b->QueltoDBConnection.Db(), "OPENTABLETEMP", 21, "closed", {2025, 9, 1}, "9", "1.17", "debit");
      Cash(b->QueltoDBConnection.Db(), 21, {2025, 9, 1}, "4", "0.52", "credit", 804);
      b->MainTransaction.Commit();
      std::unique_ptr<TdmDBConnection> c = testsupport::OpenTill(path);
      c->MainTransaction.StartTransaction();
      sheet = Text(accounting::CalculateBalanceSheet(c->QueltoDBConnection.Db(), {2024, 1, 1}, 2026, 3).Lines);
      c->MainTransaction.Commit();
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
  });
  others->start();
  const bool finished = others->wait(30000);
  a->MainTransaction.Commit();
  ASSERT_TRUE(finished || others->wait(60000));
  delete others;
  EXPECT_TRUE(finished) << "till B or the bookkeeper waited on till A's open save";
  EXPECT_EQ(error, QString());
  EXPECT_FALSE(sheet.isEmpty());

  a->MainTransaction.StartTransaction();
  ExpectKeptEqualsCount(db);
  const QList<accounting::RBalanceSheet> lines = accounting::CalculateBalanceSheet(db, {2024, 1, 1}, 2026, 3).Lines;
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines[0].Description, "Control Clients");
  EXPECT_EQ(lines[0].ThisYear.ToString(), platform::Currency::FromString(u"76").ToString()) << "6 * 10 + 7 + 9";
  a->MainTransaction.Commit();
  a->MainTransaction.StartTransaction();
  QSqlQuery most = ExecSql(db, "select max(N) from (select count(*) as N from BOOKMONTHS group by BM_KIND, BM_DAY, "
                               "BM_MONTH, BM_CAT, BM_WAY)");
  ASSERT_TRUE(most.next());
  EXPECT_EQ(most.value(0).toInt(), 1) << "the ended transactions' rows were not folded";
  a->MainTransaction.Commit();
}

}  // namespace
