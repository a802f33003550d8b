// The per-client totals the store keeps for the voucher-rule check: after every kind of change to the
// client's sales they equal a fresh count of the sales, embedded and through the loopback server with two
// tills writing sales of one client, and on a store whose totals are made from the sales it already held.
#include <QtCore/QThread>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "datamanager/SchemaUpkeep.h"
#include "pos/loyalty/LoyaltyVouchers.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace {

// A discount line is recognised by this text in INVDESCRIPTION, so the sales below must use
// exactly the same words.
const QString kKind = QStringLiteral("Loyalty Discount");
const QDateTime T0{QDate(2026, 3, 1), QTime(9, 0)};

// The defaults keep ordinary lines short: {101, "Bread", 2} has no weight and is described by its
// name. Discount lines set Desc and carry a negative product number.
struct RLine {
  int Pid;
  const char* Name;
  double Qty;
  double Weight = 0;
  const char* Desc = nullptr;  // the name when none
};

// The totals have to come out the same whichever row of a sale arrives last, so the tests write
// sales in both orders.
enum class EOrder { HeaderFirst, ClientFirst };

// A sale of `client` with `lines`: ids `id`, `id`*10 + n for its lines. A till writes the header and its
// lines first and links the client last; a reopened sale may be linked first.
void Sale(const QSqlDatabase& db, int id, bool permanent, const QDateTime& at, int client, const QList<RLine>& lines,
          EOrder order = EOrder::HeaderFirst) {
  const QString header = permanent ? "OPENTABEL" : "OPENTABLETEMP";
  const QString links = permanent ? "SOLDLINKS" : "SOLDLINKSTEMP";
  const QString products = permanent ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP";
  // Kept as a lambda because the client link is written either before everything else or after it,
  // depending on the order.
  auto client_ = [&] {
    ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, CLIENTID, OPENTABLEID, STATUS) values (-1, ?, ?, 'debit')",
            {client, id});
  };
  if (order == EOrder::ClientFirst) client_();
  ExecSql(db, "insert into " + header + " (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) values (?, ?, 'closed', 10)",
          {id, at});
  for (int n = 0; n < lines.size(); ++n) {
    const RLine& l = lines[n];
    const int line = id * 10 + n;
    // With ClientFirst the link row precedes its product, so the sequence is client, header, link,
    // product. Otherwise it is header, product, link, client, which makes a different table
    // complete the sale.
    if (order == EOrder::ClientFirst)
      ExecSql(db, "insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL) values (?, ?, ?, ?, ?, 10)",
              {line, id, line, l.Qty, l.Weight});
    ExecSql(db,
            "insert into " + products +
                " (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, VOUCHERWEIGTH) values (?, ?, ?, ?, 1)",
            {line, l.Pid, QString::fromUtf8(l.Name), QString::fromUtf8(l.Desc ? l.Desc : l.Name)});
    if (order == EOrder::HeaderFirst)
      ExecSql(db, "insert into " + links + " (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL) values (?, ?, ?, ?, ?, 10)",
              {line, id, line, l.Qty, l.Weight});
  }
  if (order == EOrder::HeaderFirst) client_();
}

// Turns the rows into one string, so a single comparison covers number, name, quantity, weight and
// the order of the rows, and a failure prints both lists in full.
QString Text(const QList<loyalty::RVoucherRow>& rows) {
  QStringList out;
  for (const loyalty::RVoucherRow& r : rows)
    out << QString("%1 %2 qty %3 weight %4").arg(r.ProductID).arg(r.ProductName).arg(r.Qty).arg(r.Weight);
  return out.join("; ");
}

// The kept totals of each client hold for the client's last discount and equal a fresh count.
void ExpectKeptEqualsFresh(const QSqlDatabase& db, const QList<int>& clients) {
  for (int client : clients) {
    SCOPED_TRACE(client);
    // The date of the last discount is the bound: it is handed to both counts, so they are
    // compared over the same stretch of sales.
    const QDateTime last = loyalty::LastLoyaltyDate(db, client, kKind);
    const std::optional<QList<loyalty::RVoucherRow>> kept = loyalty::KeptVoucherTransactions(db, client, kKind, last);
    // An empty optional means that the totals were kept for some other bound, so there is nothing
    // to compare. The assertion ends this helper only; the calling test goes on with its next
    // step.
    ASSERT_TRUE(kept.has_value()) << "the kept bound is not the last discount " << last.toString().toStdString();
    EXPECT_EQ(Text(*kept), Text(loyalty::VoucherTransactions(db, client, kKind, last)));
  }
}

class LoyaltyTotalsTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  // A new transaction follows directly, as the steps and checks of these tests keep using the same
  // connection.
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  int Client(const QString& name) {
    QSqlQuery q = ExecSql(Sql(), "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME, APPLYLOYALTY) "
                                 "values (-1, ?, 'Bee', true) returning CLIENTID", {name});
    q.next();
    return q.value(0).toInt();
  }
};

// The steps run in order on one growing set of sales, and later ones refer to rows of earlier ones
// by number. Inserting, removing or moving a step therefore changes what the steps after it act
// on.
TEST_F(LoyaltyTotalsTest, TheKeptTotalsEqualAFreshCountAfterEveryChangeToTheSales) {
  const int ann = Client("Ann"), bob = Client("Bob");
  const QList<int> both{ann, bob};
  const struct {
    const char* step;
    std::function<void()> change;
  } steps[] = {
      {"sales in both periods, with weights and two lines of one product",
       [&] {
         Sale(Sql(), 1, true, T0, ann, {{101, "Bread", 2}, {102, "Milk", 1, 0.5}});
         // Two lines of the same product, 20 and 21, in one sale. The voided line, the changed
         // weight and the removed line further down act on these two.
         Sale(Sql(), 2, false, T0.addDays(1), ann, {{101, "Bread", 3, 0.25}, {101, "Bread", 1}});
         Sale(Sql(), 3, false, T0.addDays(1), bob, {{101, "Bread", 1}});
       }},
      {"a sale linked to its client first", [&] { Sale(Sql(), 4, false, T0.addDays(2), ann, {{103, "Soap", 4}}, EOrder::ClientFirst); }},
      {"a refund", [&] { Sale(Sql(), 5, false, T0.addDays(2), ann, {{101, "Bread", -1}}); }},
      {"a voided line", [&] { ExecSql(Sql(), "update SOLDLINKSTEMP set QUANTITY = 0 where PSLINKID = 20"); }},
      {"a line's weight changed", [&] { ExecSql(Sql(), "update SOLDLINKSTEMP set WEIGHT = 2 where PSLINKID = 21"); }},
      {"a line taken off", [&] { ExecSql(Sql(), "delete from SOLDLINKSTEMP where PSLINKID = 21"); }},
      {"a product renamed on past sales",
       [&] { ExecSql(Sql(), "update PRODUCTSSOLD set PRODUCTNAME = 'Brown Bread' where PRODUCTSSOLDID = 10"); }},
      {"a sale moved to another client", [&] { ExecSql(Sql(), "update CLIENTTRANS set CLIENTID = ? where OPENTABLEID = 4", {bob}); }},
      {"a deleted sale",
       [&] {
         // The client link goes first, so the line and the product are deleted from a sale that no
         // longer belongs to a client. Product 50 is the only line of sale 5, as 5 * 10 + 0.
         ExecSql(Sql(), "delete from CLIENTTRANS where OPENTABLEID = 5");
         ExecSql(Sql(), "delete from SOLDLINKSTEMP where OPENTABLEID = 5");
         ExecSql(Sql(), "delete from PRODUCTSSOLDTEMP where PRODUCTSSOLDID = 50");
         ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID = 5");
       }},
      {"a loyalty discount, then a sale after it",
       [&] {
         Sale(Sql(), 6, false, T0.addDays(3), ann, {{101, "Bread", 2}, {-101, "Bread", 1, 0, "Loyalty Discount"}});
         // Lies a day after the discount, so the totals have something to hold again once the
         // bound has moved.
         Sale(Sql(), 7, false, T0.addDays(4), ann, {{102, "Milk", 2}, {101, "Bread", 1}});
       }},
      {"an older discount (the bound stays)",
       [&] { Sale(Sql(), 8, false, T0.addDays(1), ann, {{-102, "Milk", 1, 0, "Loyalty Discount"}}); }},
      {"a discount line written before its header's client link",
       [&] { Sale(Sql(), 9, false, T0.addDays(2), bob, {{-101, "Bread", 1, 0, "Loyalty Discount"}, {101, "Bread", 5}}); }},
      {"the current period moved to the permanent tables",
       [&] {
         // During the move each current sale exists in both sets of tables, until the deletes
         // below. CLIENTTRANS stays as it is, because the sales keep their ids. The comparison
         // runs once the whole move is done, so what was added and taken away has to balance out.
         ExecSql(Sql(), "insert into OPENTABEL (OPENTABLEID, INVDATESTAMP, COMMENT, TOTAL) select OPENTABLEID, "
                        "INVDATESTAMP, COMMENT, TOTAL from OPENTABLETEMP");
         ExecSql(Sql(), "insert into PRODUCTSSOLD (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, VOUCHERWEIGTH) "
                        "select PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, VOUCHERWEIGTH from PRODUCTSSOLDTEMP");
         ExecSql(Sql(), "insert into SOLDLINKS (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL) select "
                        "PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, WEIGHT, TOTAL from SOLDLINKSTEMP");
         // The current period is emptied only after all three copies are made, lines before
         // products and headers.
         ExecSql(Sql(), "delete from SOLDLINKSTEMP");
         ExecSql(Sql(), "delete from PRODUCTSSOLDTEMP");
         ExecSql(Sql(), "delete from OPENTABLETEMP");
       }},
      {"the last discount deleted (the bound goes back to the older one)",
       [&] { ExecSql(Sql(), "delete from SOLDLINKS where PSLINKID = 61"); }},
      {"a sale's time moved before the bound",
       [&] { ExecSql(Sql(), "update OPENTABEL set INVDATESTAMP = ? where OPENTABLEID = 7", {T0}); }},
      {"the older discount renamed (never rewarded again)",
       [&] { ExecSql(Sql(), "update PRODUCTSSOLD set INVDESCRIPTION = 'Milk' where PRODUCTSSOLDID = 80"); }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.change();
    // Compared twice, once inside the transaction that made the change and once after the commit,
    // since totals have to be right for the till that is still writing as well as for those that
    // read later.
    ExpectKeptEqualsFresh(Sql(), both);
    Commit();
    ExpectKeptEqualsFresh(Sql(), both);
  }
  // Ann's discounts have been deleted and renamed by now, so no date is left. Bob keeps the one
  // from sale 9 at day 2, which shows that the changes to Ann's sales did not reach him.
  EXPECT_FALSE(loyalty::LastLoyaltyDate(Sql(), ann, kKind).isValid());
  EXPECT_EQ(loyalty::LastLoyaltyDate(Sql(), bob, kKind), T0.addDays(2));
}

TEST_F(LoyaltyTotalsTest, AStoreWithSalesGetsItsTotalsCountedOnceFromThem) {
  const int ann = Client("Ann"), bob = Client("Bob");
  // A store of before the kept totals: none of their triggers, procedures or tables.
  QStringList drops;
  // Seven tables, each with one trigger and one procedure. The trigger is dropped before the
  // procedure, and the shared procedures and tables come last, because Firebird refuses to drop an
  // object that another one still depends on.
  for (const char* table : {"CLIENTTRANS", "OPENTABLETEMP", "OPENTABEL", "SOLDLINKSTEMP", "SOLDLINKS",
                            "PRODUCTSSOLDTEMP", "PRODUCTSSOLD"})
    drops << QString("drop trigger LT_%1_AIUD").arg(table) << QString("drop procedure LT_%1_ROW").arg(table);
  drops << "drop procedure LOYALTY_TOTALS_LOST" << "drop procedure LOYALTY_TOTALS_GAINED"
        << "drop procedure LOYALTY_TOTALS_RECOUNT" << "drop procedure LOYALTY_TOTALS_ADD" << "drop table LOYALTYTOTALS"
        << "drop table LOYALTYBOUND";
  for (const QString& drop : drops) {
    ExecSql(Sql(), drop);
    // Firebird carries out changes to the schema at commit, so each drop is committed before the
    // next one relies on it.
    Commit();
  }
  // With the triggers gone, nothing counts these sales as they are written. Ann has a discount at
  // day 1 between two sales, while Bob has none, so the first count has to handle a client with a
  // bound and one without.
  Sale(Sql(), 1, true, T0, ann, {{101, "Bread", 2}, {102, "Milk", 1, 0.5}});
  Sale(Sql(), 2, true, T0.addDays(1), ann, {{-101, "Bread", 1, 0, "Loyalty Discount"}});
  Sale(Sql(), 3, false, T0.addDays(2), ann, {{101, "Bread", 3}});
  Sale(Sql(), 4, false, T0.addDays(2), bob, {{103, "Soap", 1}, {103, "Soap", 2}});
  // A plain commit rather than the helper, so that no transaction is open when EnsureLoyaltyTotals
  // is handed this one.
  Db->MainTransaction.Commit();

  // True means that the totals were made by this call. The second call finds them in place and
  // returns false, so running it again does not count the sales twice.
  EXPECT_TRUE(EnsureLoyaltyTotals(Db->QueltoDBConnection, Db->MainTransaction));
  EXPECT_FALSE(EnsureLoyaltyTotals(Db->QueltoDBConnection, Db->MainTransaction));
  Db->MainTransaction.StartTransaction();
  ExpectKeptEqualsFresh(Sql(), {ann, bob});
  EXPECT_EQ(loyalty::LastLoyaltyDate(Sql(), ann, kKind), T0.addDays(1));
  // And kept from then on.
  Sale(Sql(), 5, false, T0.addDays(3), bob, {{103, "Soap", 1}});
  // Sale 5 was written after the upkeep, so this comparison also shows that the triggers are back
  // and working.
  ExpectKeptEqualsFresh(Sql(), {ann, bob});
}

TEST_F(LoyaltyTotalsTest, TheCheckReadsTheKeptTotalsOnlyForTheDiscountTheyWereKeptFor) {
  const int ann = Client("Ann");
  Sale(Sql(), 1, false, T0, ann, {{101, "Bread", 2}});
  Commit();
  // Ann has no discount, and an invalid date stands for that, so it matches the bound her totals
  // were kept for.
  EXPECT_TRUE(loyalty::KeptVoucherTransactions(Sql(), ann, kKind, QDateTime()).has_value());
  // Another bound or another kind: the fresh count.
  EXPECT_FALSE(loyalty::KeptVoucherTransactions(Sql(), ann, kKind, T0.addDays(-1)).has_value());
  // The date matches here and only the kind differs, which is already enough to rule the kept
  // totals out.
  EXPECT_FALSE(loyalty::KeptVoucherTransactions(Sql(), ann, "Loyalty Voucher", QDateTime()).has_value());
}

class LoyaltyTotalsServerTest : public testsupport::ProgramFolderTest {};

TEST_F(LoyaltyTotalsServerTest, TwoTillsSavingSalesOfOneClientAddUp) {
  const QString local = Home.Path("server.fdb");
  testsupport::CopyTemplateStoreDatabase(local);
  const QString path = testsupport::LoopbackFirebird::Instance().ServerPath(local);
  // Two separate connections to the same database file through one server, so their transactions
  // really meet, as those of two tills do.
  std::unique_ptr<TdmDBConnection> a = testsupport::OpenTill(path), b = testsupport::OpenTill(path);
  a->MainTransaction.StartTransaction();
  QSqlQuery q = ExecSql(a->QueltoDBConnection.Db(),
                        "insert into CLIENTDETAILS (CLIENTID, FIRSTNAME, LASTNAME) values (-1, 'Ann', 'Bee') returning CLIENTID");
  q.next();
  const int ann = q.value(0).toInt();
  // Closes the result set before the transaction it belongs to is committed.
  q.finish();
  Sale(a->QueltoDBConnection.Db(), 1, false, T0, ann, {{101, "Bread", 2}});
  a->MainTransaction.Commit();
  b->MainTransaction.StartTransaction();
  Sale(b->QueltoDBConnection.Db(), 2, false, T0.addSecs(60), ann, {{101, "Bread", 1}, {102, "Milk", 1}});
  b->MainTransaction.Commit();

  // Till A's sale is open while another till saves one of the same client and product on a worker's
  // connection: each writes rows of its own, so neither waits for the other or fails. The second round
  // starts with enough ended rows that both fold them at once: one fold gives way to the other.
  int id = 3;
  // The first round starts from the two sales above, the second from a prepared number of rows in
  // LOYALTYTOTALS. The id counter runs on through both rounds, so no sale number is used twice.
  for (const char* round : {"two open sales", "two folds at once"}) {
    SCOPED_TRACE(round);
    // Sales of one Bread each until four ended rows wait to be folded: both sales below fold them.
    auto endedRows = [&] {
      QSqlQuery q = ExecSql(a->QueltoDBConnection.Db(),
                            "select count(*) from LOYALTYTOTALS where LT_CLIENTID = ? and LT_PRODUCTID = 101", {ann});
      return q.next() ? q.value(0).toInt() : 0;
    };
    if (QLatin1String(round) == QLatin1String("two folds at once"))
      for (;;) {
        a->MainTransaction.StartTransaction();
        const int ended = endedRows();
        // Leaves the loop with the transaction still open, which is the state the other branch
        // also sets up; the sale below relies on it.
        if (ended == 4) break;
        Sale(a->QueltoDBConnection.Db(), id++, false, T0.addSecs(60 * id), ann, {{101, "Bread", 1}});
        a->MainTransaction.Commit();
        // Ends the test if the count never stands at exactly four, instead of selling bread for
        // ever.
        ASSERT_LT(id, 20);
      }
    else
      a->MainTransaction.StartTransaction();
    // Written but not yet committed: this sale stays open while the worker saves its own.
    Sale(a->QueltoDBConnection.Db(), id++, false, T0.addSecs(60 * id), ann, {{101, "Bread", 4}});
    QString error;
    // Taken before the thread starts, so the worker reads a fixed number and never touches the
    // counter.
    const int otherId = id++;
    QThread* other = QThread::create([&] {
      try {
        // Qt allows a database connection to be used only in the thread that created it, so the
        // worker opens a till of its own.
        std::unique_ptr<TdmDBConnection> c = testsupport::OpenTill(path);
        c->MainTransaction.StartTransaction();
        Sale(c->QueltoDBConnection.Db(), otherId, false, T0.addSecs(60 * otherId), ann, {{101, "Bread", 8}});
        c->MainTransaction.Commit();
      } catch (const std::exception& e) {
        // An exception must not leave the thread's function. Its text is kept instead and compared
        // in the test's thread after wait(), when the worker no longer writes to it.
        error = QString::fromUtf8(e.what());
      }
    });
    other->start();
    // Gives the worker time to write its sale while this till's transaction is still open; without
    // the pause the two might simply run one after the other.
    QThread::msleep(500);
    a->MainTransaction.Commit();
    // Has to come before the delete and before error is read, as both need a finished thread. The
    // limit of a minute turns a worker that hangs into a failure.
    ASSERT_TRUE(other->wait(60000));
    delete other;
    EXPECT_EQ(error, "");
  }

  a->MainTransaction.StartTransaction();
  ExpectKeptEqualsFresh(a->QueltoDBConnection.Db(), {ann});
  // The bread adds up from 3 in the first two sales, 4 + 8 = 12 in each round, and one for each
  // filling sale. Of the id - 3 numbers used since the start, four went to the rounds and the rest
  // to filling: with two filling sales id ends at 9, and 3 + 12 + 2 + 12 = 29. The milk comes from
  // sale 2 alone.
  EXPECT_EQ(Text(loyalty::VoucherTransactions(a->QueltoDBConnection.Db(), ann, kKind, {})),
            QString("101 Bread qty %1 weight 0; 102 Milk qty 1 weight 0").arg(3 + 12 + (id - 3 - 4) + 12));
  a->MainTransaction.Commit();
}

}  // namespace
