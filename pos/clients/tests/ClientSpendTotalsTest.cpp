// The spend and voucher totals the store keeps per client for the client search: after every kind of change
// to the client's sales they give the entitlement the same figures as a count of the whole history, on both
// sides of every cut-off, embedded and through the loopback server with two tills saving sales of one
// client, and on a store whose totals are made from the sales it already held.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

#include "datamanager/ClientSpendTotals.h"
#include "pos/clients/ClientSearch.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// Compares two ways to get a client's spend: ReadClientSpend, which uses the kept CLIENTSPEND rows
// when the store has them, and CountClientSpend, which goes through the sales themselves. The
// tests change sales with plain SQL and never write to the kept rows to bring them up to date, so
// any change the database's own triggers miss shows up as a difference. Sale writes the rows,
// ExpectKeptEqualsCount compares the figures at several cut-offs, and Text puts them in one
// string. Dates are counted from T0, so its time of day decides which side of a midnight cut-off a
// sale falls on.
const QDateTime T0{QDate(2026, 3, 1), QTime(9, 0)};

// Joining the six figures lets one comparison cover them all, and a failure then prints both full
// sets side by side.
QString Text(const clients::RClientSpend& s) {
  return QString("sold %1 / %2, vouchers %3 / %4, voucher total %5 / %6")
      .arg(s.SoldBefore)
      .arg(s.SoldAfter)
      .arg(s.VouchersBefore)
      .arg(s.VouchersAfter)
      .arg(s.VoucherTotalBefore)
      .arg(s.VoucherTotalAfter);
}

// Cut-offs before, between and after the sales' days.
void ExpectKeptEqualsCount(const QSqlDatabase& db, const QList<int>& clients) {
  // Cut-offs fall at midnight while T0 is 9:00, so a sale made at T0 is after the cut-off of day 0
  // and before that of day 1. Day 40 puts all dated sales of these tests on the earlier side.
  for (int client : clients)
    for (int day : {-1, 0, 1, 2, 5, 40}) {
      SCOPED_TRACE(QString("client %1, cut-off day %2").arg(client).arg(day).toStdString());
      const QDateTime cutOff(T0.date().addDays(day), QTime(0, 0));
      EXPECT_EQ(Text(clients::ReadClientSpend(db, client, cutOff)),
                Text(clients::CountClientSpend(db, client, cutOff)));
    }
}

// The default description makes a line a voucher; a line that is ordinary goods has to give its
// own, as the bread does.
struct RLine {
  const char* Name;  // null: a line without a product name
  double Qty;
  const char* Total;
  const char* Desc = "Loyalty Voucher";
};

// A sale of `client` (ids `id`, `id` * 10 + n for its lines), its client linked last.
void Sale(const QSqlDatabase& db, int id, bool permanent, const QDateTime& at, int client, const char* comment,
          const char* total, const QList<RLine>& lines = {}) {
  const QString header = permanent ? "OPENTABEL" : "OPENTABLETEMP";
  const QString links = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
  const QString products = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
  ExecSql(db, "insert into " + header + " (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) values (?, ?, ?, ?)",
          {id, at, comment, total});
  for (int n = 0; n < lines.size(); ++n) {
    const RLine& l = lines[n];
    const int line = id * 10 + n;
    // A missing name is bound as a typed null, so the column holds NULL rather than an empty text.
    ExecSql(db, "insert into " + products + " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION) values (?, 1, ?, ?)",
            {line, l.Name ? QVariant(QString::fromUtf8(l.Name)) : QVariant(QMetaType(QMetaType::QString)),
             QString::fromUtf8(l.Desc)});
    ExecSql(db, "insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) values (?, ?, ?, ?, ?)",
            {line, id, line, l.Qty, l.Total});
  }
  // The header and the lines exist before any client is tied to them, so this one insert has to
  // bring the whole sale into the client's totals. The status is 'debit' for credit notes too;
  // here the header's comment tells them apart.
  ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
          {client, id});
}

class ClientSpendTotalsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // Opens the next transaction at once, so the test body can go on writing and reading without
  // starting one itself.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
};

// The steps build on each other and must stay in this order: later ones change rows by the ids
// that earlier ones wrote, and expect them in the table where they were left.
TEST_F(ClientSpendTotalsTest, TheKeptTotalsEqualACountOfTheHistoryAfterEveryChangeToTheSales) {
  const int ann = 1, bob = 2;
  const QList<int> both{ann, bob};
  const struct {
    const char* step;
    std::function<void()> change;
  } steps[] = {
      {"sales of both periods, with voucher lines of two names and one without a name",
       [&] {
         Sale(Sql(), 1, true, T0.addDays(-3), ann, "closed", "600",
              {{"Loyalty Voucher", 1, "-50"}, {"Loyalty Voucher 2", 1, "-5"}, {"Bread", 2, "20", "Bread"}});
         Sale(Sql(), 2, false, T0.addDays(1), ann, "closed", "400", {{"Loyalty Voucher", 2, "-20"}});
         Sale(Sql(), 3, false, T0.addDays(2), ann, "credit", "100", {{nullptr, 1, "-3"}});
         Sale(Sql(), 4, false, T0.addDays(1), bob, "laybuy", "900", {{"Loyalty Voucher", 7, "-70"}});
         Sale(Sql(), 5, false, T0, ann, "void", "70");
       }},
      {"a sale's total changed", [&] { ExecSql(Sql(), "update OPENTABLETEMP set TOTAL = 450 where OPENTABLEID = 2"); }},
      {"a sale turned into a credit note",
       [&] { ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'credit' where OPENTABLEID = 2"); }},
      {"a void sale closed", [&] { ExecSql(Sql(), "update OPENTABLETEMP set COMMENT = 'closed' where OPENTABLEID = 5"); }},
      {"a sale's time moved across days",
       [&] { ExecSql(Sql(), "update OPENTABLETEMP set INVDATESTAMP = ? where OPENTABLEID = 2", {T0.addDays(-10)}); }},
      {"a voucher line's quantity and total changed",
       [&] { ExecSql(Sql(), "update SOLDLINKSTEMP set QUANTITY = 3, TOTAL = -30 where PSLINKID = 20"); }},
      {"a product row becomes a voucher and another stops being one",
       [&] {
         ExecSql(Sql(), "update PRODUCTSSOLD set INVDESCRIPTION = 'Loyalty Voucher' where PRODUCTSSOLDID = 12");
         ExecSql(Sql(), "update PRODUCTSSOLD set INVDESCRIPTION = 'Gift' where PRODUCTSSOLDID = 11");
       }},
      {"a voucher renamed", [&] { ExecSql(Sql(), "update PRODUCTSSOLDTEMP set PRODUCTNAME = 'Zed' where PRODUCTSSOLDID = 30"); }},
      {"a sale moved to another client", [&] { ExecSql(Sql(), "update CLIENTTRANS set CLIENTID = ? where OPENTABLEID = 4", {ann}); }},
      {"a second client link of one sale", [&] {
         // Sale 2 is now linked to both clients, so its figures have to be right for each of them
         // and not only for the first.
         ExecSql(Sql(), "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, 2, 'debit')",
                 {bob});
       }},
      {"a sale's client link taken off, then a line taken off",
       [&] {
         // Taking off the link has to remove the whole sale from the client's totals although its
         // header and line stay in place.
         ExecSql(Sql(), "delete from CLIENTTRANS where OPENTABLEID = 3");
         ExecSql(Sql(), "delete from SOLDLINKSTEMP where PSLINKID = 20");
       }},
      {"a sale without a time", [&] { Sale(Sql(), 6, false, QDateTime(), ann, "closed", "15"); }},
      {"the current period moved to the permanent tables",
       [&] {
         // The rows are copied first and deleted afterwards, with the client links left untouched,
         // so for a while each sale stands in both sets of tables. The totals must come out of
         // that neither doubled nor lost.
         ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) select OPENTABLEID, "
                        "INVDATESTAMP, COMMENT, TOTAL from OPENTABLETEMP");
         ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION) "
                        "select PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION from PRODUCTSSOLDTEMP");
         ExecSql(Sql(), "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL) select "
                        "PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL from SOLDLINKSTEMP");
         ExecSql(Sql(), "delete from SOLDLINKSTEMP");
         ExecSql(Sql(), "delete from PRODUCTSSOLDTEMP");
         ExecSql(Sql(), "delete from OPENTABLETEMP");
       }},
      {"a deleted sale", [&] { ExecSql(Sql(), "delete from OPENTABEL where OPENTABLEID = 1"); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    // Checked before the commit as well, because the totals have to change inside the same
    // transaction as the sale and not only once it ends.
    ExpectKeptEqualsCount(Sql(), both);
    Commit();
    ExpectKeptEqualsCount(Sql(), both);
  }
  // The figures above came from the kept rows, not from a count of the history.
  const QDateTime cutOff(T0.date().addDays(40), QTime(0, 0));
  // The history must still give an amount other than zero here, or the zero read after the kept
  // rows are deleted would prove nothing.
  ASSERT_NE(clients::CountClientSpend(Sql(), ann, cutOff).SoldBefore, 0);
  ExecSql(Sql(), "delete from CLIENTSPEND where CS_CLIENTID = ?", {ann});
  EXPECT_EQ(clients::ReadClientSpend(Sql(), ann, cutOff).SoldBefore, 0);
}

TEST_F(ClientSpendTotalsTest, AStoreWithSalesGetsItsTotalsCountedOnceFromThem) {
  // A store of before the kept totals: none of their triggers, procedures or table.
  QStringList drops;
  // Each trigger goes before the procedure of its table, and the shared procedure and the table go
  // last, since Firebird refuses to drop an object that another still depends on.
  for (const char* table : {"CLIENTTRANS", "OPENTABLETEMP", "OPENTABEL", "SOLDLINKSTEMP", "SOLDLINKS",
                            "PRODUCTSSOLDTEMP", "PRODUCTSSOLD"})
    drops << QString("drop trigger CS_%1_AIUD").arg(table) << QString("drop procedure CS_%1_ROW").arg(table);
  drops << "drop procedure CLIENT_SPEND_ADD" << "drop table CLIENTSPEND";
  for (const QString& drop : drops) {
    ExecSql(Sql(), drop);
    // Firebird carries out a drop at the commit, so each one is committed before the next relies
    // on it.
    Commit();
  }
  Sale(Sql(), 1, true, T0, 1, "closed", "600", {{"Loyalty Voucher", 1, "-50"}});
  Sale(Sql(), 2, false, T0.addDays(2), 1, "credit", "40", {{"Loyalty Voucher", 1, "-5"}});
  Sale(Sql(), 3, false, T0.addDays(2), 2, "open", "30");
  Commit();
  // Without them the search counts the history.
  EXPECT_EQ(Text(clients::ReadClientSpend(Sql(), 1, T0.addDays(1))), Text(clients::CountClientSpend(Sql(), 1, T0.addDays(1))));
  // Ends the transaction without opening another, so EnsureClientSpendTotals is handed one that
  // isn't running; the test starts its own again afterwards.
  Db->MainTransaction.Commit();

  EXPECT_TRUE(EnsureClientSpendTotals(Db->QueltoDBConnection, Db->MainTransaction));
  // The second call finds the totals in place and returns false. Had it counted the sales again,
  // the comparison below would show doubled figures.
  EXPECT_FALSE(EnsureClientSpendTotals(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  ExpectKeptEqualsCount(Sql(), {1, 2});
  // And kept from then on.
  Sale(Sql(), 4, false, T0.addDays(3), 2, "closed", "70", {{"Loyalty Voucher", 2, "-9"}});
  ExpectKeptEqualsCount(Sql(), {1, 2});
}

class ClientSpendTotalsServerTest : public testsupport::ProgramFolderTest {};

// Two tills save sales of one client at once, one on a worker's connection while the other's transaction
// is open: each writes rows of its own, neither fails, and the totals add up; a client with many ended
// transactions has them folded, so the search reads a few rows, not one per sale.
TEST_F(ClientSpendTotalsServerTest, TwoTillsSavingSalesOfOneClientAddUp) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path);
  for (int id = 1; id <= 12; ++id) {
    // One transaction for each sale, so there are twelve ended transactions whose rows can be
    // folded.
    a->MainTransaction.StartTransaction();
    Sale(a->QueltoDBConnection.Db(), id, false, T0.addSecs(60 * id), 1, "closed", "10", {{"Loyalty Voucher", 1, "-1"}});
    a->MainTransaction.Commit();
  }
  a->MainTransaction.StartTransaction();
  // Left uncommitted on purpose: the other till has to save its sale of the same client while this
  // one is still open.
  Sale(a->QueltoDBConnection.Db(), 20, false, T0.addDays(1), 1, "closed", "5");
  QString error;
  QThread* other = QThread::create([&] {
    try {
      // The connection is opened inside the thread because a Qt database connection may only be
      // used by the thread that created it.
      std::unique_ptr<TdmDBConnection> c = testsupport::OpenTill(path);
      c->MainTransaction.StartTransaction();
      Sale(c->QueltoDBConnection.Db(), 21, false, T0.addDays(1), 1, "closed", "7", {{"Loyalty Voucher", 1, "-2"}});
      c->MainTransaction.Commit();
    } catch (const std::exception& e) {
      // An exception must not leave the thread, so its text is kept. The test reads it only after
      // wait has returned, which is why no lock is needed.
      error = QString::fromUtf8(e.what());
    }
  });
  other->start();
  // Gives the other till time to connect and write while the first transaction is still open.
  QThread::msleep(500);
  a->MainTransaction.Commit();
  ASSERT_TRUE(other->wait(60000));
  delete other;
  EXPECT_EQ(error, QString());
  // A new transaction, so that the reads below see what both tills committed.
  a->MainTransaction.StartTransaction();
  const QSqlDatabase db = a->QueltoDBConnection.Db();
  ExpectKeptEqualsCount(db, {1});
  const clients::RClientSpend s = clients::ReadClientSpend(db, 1, QDateTime(T0.date().addDays(40), QTime(0, 0)));
  EXPECT_EQ(s.SoldBefore, 12 * 10 + 5 + 7);
  // Twelve vouchers from the first sales and one from sale 21; sale 20 has no lines.
  EXPECT_EQ(s.VouchersBefore, 13);
  QSqlQuery rows = ExecSql(db, "select count(*) from CLIENTSPEND where CS_CLIENTID = 1 and CS_WHOLE = 1");
  ASSERT_TRUE(rows.next());
  // Fourteen transactions saved a sale of this client, so a limit of ten rows can't be met with
  // one row for each of them.
  EXPECT_LE(rows.value(0).toInt(), 2 * 5) << "the ended transactions' rows were not folded";
  a->MainTransaction.Commit();
}

}  // namespace
