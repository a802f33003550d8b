// Completing a paid sale: everything it writes commits as one unit with the sale's stock, or nothing does.
#include <QtCore/QDir>
#include <QtWidgets/QLabel>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/Clock.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/tender/SaleCompletion.h"
#include "pos/tender/StoredSlip.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "shared/FDConnection.h"

using platform::Currency;
using namespace tender;

namespace {

using tendertest::CompletionTest;

TEST_F(CompletionTest, AClosedClientSaleWritesItsRowsStockAndSlipTogether) {
  Cash->gClientDetails.ClientID = 7;
  Cash->Env.ClientRepID = -1;  // no rep chosen
  Cash->Env.ClientBranchID = -1;
  MainForm->SlipNumber = 3;
  ExecSql(Db->QueltoDBConnection.Db(), "update YOURINFO set COMPANY = 'Corner Shop' where YOURKEY = 1");
  TTenderModel& m = PayCash("50");
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  EXPECT_EQ(Text("select CREGNAMEID from OPENTABLETEMP where OPENTABLEID = ?", {id}), "1");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'closed'", {id}), 1);
  EXPECT_EQ(Text("select STATUS || '/' || REPID || '/' || BRANCHID from CLIENTTRANS where OPENTABLEID = ?", {id}),
            "debit/0/0");
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency(20), Currency()}}));
  EXPECT_DOUBLE_EQ(Stock(1), 48);
  EXPECT_TRUE(QFile::exists(SlipFile(3)));
  {
    // The kept slip starts with the company, without which it cannot be reprinted.
    QFile kept(SlipFile(3));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const RStoredSlip slip = ReadStoredSlip(kept.readAll());
    ASSERT_FALSE(slip.Blocks[0].isEmpty());
    EXPECT_EQ(slip.Blocks[0][0], "Corner Shop");
  }
  EXPECT_EQ(MainForm->SlipNumber, 4);
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Do_Done' and ERP_NEWVALUE = ?", {QString::number(id)}), 1);
  EXPECT_TRUE(m.CloseRequested);

  // A second completion of the same sale (a late answer of a service) writes nothing more.
  TTenderServices::Completion->Do_Done(m);
  EXPECT_EQ(Payments(id).size(), 1);
  EXPECT_DOUBLE_EQ(Stock(1), 48);
  EXPECT_EQ(MainForm->SlipNumber, 4);
}

// Every header update counts one edit: the save point before PAY, PAY's own save point, then the completion
// once, however many steps its one unit has.
TEST_F(CompletionTest, AClosedClientSaleCountsOneEditForPayAndOneForItsCompletion) {
  Cash->gClientDetails.ClientID = 7;
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(false, false));  // a new header (1), updated at its save point
  const int id = Cash->opentable_ID_Var;
  const auto edits = [&] { return Count("select EDITCOUNTER from OPENTABLETEMP where OPENTABLEID = ?", {id}); };
  EXPECT_EQ(edits(), 2);
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  EXPECT_EQ(edits(), 4);
  TTenderServices::Completion->Do_Done(m);  // a late second call writes nothing
  EXPECT_EQ(edits(), 4);
}

TEST_F(CompletionTest, ACreditNoteIsCreditInEveryRowAndLinksTheInvoiceItCredits) {
  Scan(2, 1);
  Cash->gClientDetails.ClientID = 7;
  Cash->gCreditDetails.CreditFlag = true;
  Cash->gCreditDetails.CreditLink_OTID = 900;
  ASSERT_TRUE(Cash->addProduct(false, false));
  const int id = Cash->opentable_ID_Var;
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "12.50");
  TTenderServices::Completion->Do_Done(m);
  ASSERT_TRUE(m.OK_Done);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "credit");
  EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP where OPENTABLEID = ? and COMMENT = 'credit'", {id}), 1);
  EXPECT_EQ(Text("select STATUS from CLIENTTRANS where OPENTABLEID = ?", {id}), "credit");
  EXPECT_EQ(Text("select MFDRAW || '/' || LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ?", {id}), "yes/900");
  EXPECT_EQ(Count("select count(*) from PRODUCTCREDIT where OPENTABLEID = ?", {id}), 1);
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency::FromString(u"12.50"), Currency()}}));
}

// A store that refuses the payment rows (a trigger stands in for any failure in the middle of the unit):
// the sale stays as it was before PAY, and PAY once the store accepts again completes it whole.
TEST_F(CompletionTest, AFailureInTheMiddleLeavesTheSaleAsItWasBeforePay) {
  ExecSql(Sql(), "create exception E_REFUSED 'payment refused'");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  ExecSql(Sql(), "create trigger T_REFUSE for PAYMENTTEMP before insert as begin exception E_REFUSED; end");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();

  Cash->gClientDetails.ClientID = 7;
  Scan(1, 2);
  ASSERT_TRUE(Cash->addProduct(false, false));  // the sale as the cashier left it before PAY
  const int id = Cash->opentable_ID_Var;
  const auto state = [&] {
    return QStringList{Text("select COMMENT || '/' || TOTAL from OPENTABLETEMP where OPENTABLEID = ?", {id}),
                       Text("select list(COMMENT) from SOLDLINKSTEMP where OPENTABLEID = ?", {id}),
                       Text("select list(STATUS || REPID || ORDERNUMBER) from CLIENTTRANS where OPENTABLEID = ?", {id}),
                       QString::number(Count("select count(*) from PAYMENTTEMP where OPENTABLEID = ?", {id})),
                       QString::number(Stock(1))};
  };
  const QStringList before = state();
  MainForm->SlipNumber = 5;

  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage("error updating payment");
  m.Pay_ButtonClick();
  EXPECT_FALSE(m.OK_Done);
  EXPECT_FALSE(m.CloseRequested);
  EXPECT_EQ(state(), before);
  EXPECT_FALSE(QFile::exists(SlipFile(5)));
  EXPECT_EQ(MainForm->SlipNumber, 5);
  // The trace of the attempt outlives its rollback, once.
  const auto traces = [&] {
    return Count("select count(*) from E_REPORT where ERP_METHOD = 'Do_Done' and ERP_NEWVALUE = ?", {QString::number(id)});
  };
  EXPECT_EQ(traces(), 1);

  ExecSql(Sql(), "drop trigger T_REFUSE");
  Db->MainTransaction.Commit();
  Db->MainTransaction.StartTransaction();
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  EXPECT_DOUBLE_EQ(Stock(1), 48);
  EXPECT_EQ(Payments(id).size(), 1);
  EXPECT_TRUE(QFile::exists(SlipFile(5)));
  EXPECT_EQ(traces(), 2);
}

// A client sale without an order number stores an empty text, whether the sale was saved before PAY (the
// link is written then and completed later) or is written whole at completion.
TEST_F(CompletionTest, AClientSaleWithoutAnOrderNumberStoresAnEmptyText) {
  struct RCase {
    QString orderNumber;
    bool savedBeforePay;
    QString stored;
  };
  for (const RCase& c : {RCase{QString(), true, "[]"}, RCase{QString(), false, "[]"}, RCase{"   ", true, "[]"},
                         RCase{"", false, "[]"}, RCase{" PO-9 ", false, "[PO-9]"}}) {
    SCOPED_TRACE(QString("\"%1\" %2").arg(c.orderNumber, c.savedBeforePay ? "saved first" : "at PAY").toStdString());
    Cash->gClientDetails.ClientID = 7;
    Cash->Env.ClientOrderNumber = c.orderNumber;
    Scan(1, 1);
    ASSERT_TRUE(Cash->addProduct(false, false));
    const int id = Cash->opentable_ID_Var;
    if (!c.savedBeforePay) ExecSql(Sql(), "delete from CLIENTTRANS where OPENTABLEID = ?", {id});
    TTenderModel& m = Open();
    m.SetFieldText(tCash, "10");
    TTenderServices::Completion->Do_Done(m);
    ASSERT_TRUE(m.OK_Done);
    EXPECT_EQ(Text("select coalesce('[' || ORDERNUMBER || ']', 'NULL') from CLIENTTRANS where OPENTABLEID = ?", {id}),
              c.stored);
    Cash->setArrayLength(-1);
    Cash->opentable_ID_Var = 0;
    Cash->NewTableFlag = true;
  }
}

// Whatever a step inside the completion's unit throws (the voucher mark stands in for any such step), the
// unit is undone and a later commit of the main transaction stores nothing of it.
TEST_F(CompletionTest, AnyExceptionInsideTheUnitLeavesNothingForALaterCommit) {
  const struct {
    const char* kind;
    std::function<void()> fail;
    const char* told;
  } cases[] = {
      {"the program's own", [] { throw platform::Exception("voucher service refused"); }, "voucher service refused"},
      {"std::runtime_error", [] { throw std::runtime_error("voucher table corrupt"); }, "voucher table corrupt"},
      {"a Currency overflow", [] { (void)(Currency::FromRaw(INT64_MAX) + Currency(1)); }, "Currency overflow"},
  };
  Cash->gClientDetails.ClientID = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Cash->setArrayLength(-1);
    Cash->opentable_ID_Var = 0;
    Cash->NewTableFlag = true;
    Scan(1, 2);
    Cash->gLoyatyInvRef = QStringLiteral("V-1");
    TCompletionHooks::Mark_Loyalty_Voucher = [&c](const QString&, int) {
      c.fail();
      return true;
    };
    TTenderModel& m = Open();
    m.SetFieldText(tCash, "20");
    Dialogs->ExpectMessage(c.told);
    EXPECT_NO_THROW(TTenderServices::Completion->Do_Done(m));
    EXPECT_FALSE(m.OK_Done);
    EXPECT_TRUE(MainForm->CommitWork());
    EXPECT_EQ(StoredSales(), 0);
    EXPECT_EQ(Count("select count(*) from SOLDLINKSTEMP"), 0);
    EXPECT_EQ(Count("select count(*) from PAYMENTTEMP"), 0);
    EXPECT_EQ(Count("select count(*) from CLIENTTRANS"), 0);
    EXPECT_DOUBLE_EQ(Stock(1), 50);
  }
}

// A completion with no lines (or whose save gave it no number) writes nothing, above all no payment row
// of sale 0.
TEST_F(CompletionTest, ASaleWithoutLinesOrNumberIsNotCompleted) {
  TTenderModel& m = Open();
  m.SetFieldText(tCash, "20");
  Dialogs->ExpectMessage(kNothingToComplete);
  TTenderServices::Completion->Do_Done(m);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_FALSE(m.CloseRequested);

  // Lines, but the clock check refuses the sale its number.
  Scan(1, 1);
  Cash->Env.GetfloatDate = [] { return false; };
  TTenderModel& refused = Open();
  refused.SetFieldText(tCash, "10");
  TTenderServices::Completion->Do_Done(refused);
  EXPECT_FALSE(refused.OK_Done);
  EXPECT_TRUE(MainForm->CommitWork());
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP"), 0);
  EXPECT_EQ(StoredSales(), 0);
  EXPECT_DOUBLE_EQ(Stock(1), 50);
}

// Only a cash-off of this till after the sale was dated moves the sale into the running shift.
TEST_F(CompletionTest, ASaleThatSpansThisTillsCashOffIsRedated) {
  struct RCase {
    int till;
    int minutesAfterSale;
    bool redated;
  };
  for (const RCase& c : {RCase{1, 30, true}, RCase{2, 30, false}, RCase{1, -30, false}}) {
    SCOPED_TRACE(QString("till %1, %2 min").arg(c.till).arg(c.minutesAfterSale).toStdString());
    Scan(1, 1);
    ASSERT_TRUE(Cash->addProduct(false, false));
    const int id = Cash->opentable_ID_Var;
    const QDateTime dated = QDateTime::currentDateTime().addDays(-1);
    ExecSql(Sql(), "update OPENTABLETEMP set INVDATESTAMP = ? where OPENTABLEID = ?", {dated, id});
    ExecSql(Sql(), "delete from FLOATINTILL");
    ExecSql(Sql(), "insert into FLOATINTILL (FLOATID, CREGNAMEID, ENDSHIFT) values (1, ?, ?)",
            {c.till, dated.addSecs(60 * c.minutesAfterSale)});
    TTenderModel& m = Open();
    m.SetFieldText(tCash, "10");
    TTenderServices::Completion->Do_Done(m);
    ASSERT_TRUE(m.OK_Done);
    QSqlQuery q = ExecSql(Sql(), "select h.INVDATESTAMP, l.SELLTIME from OPENTABLETEMP h join SOLDLINKSTEMP l on "
                                 "l.OPENTABLEID = h.OPENTABLEID where h.OPENTABLEID = ?",
                          {id});
    ASSERT_TRUE(q.next());
    const QDateTime stamp = q.value(0).toDateTime();
    EXPECT_EQ(stamp.date() == QDate::currentDate(), c.redated);
    EXPECT_EQ(q.value(1).toDateTime(), stamp) << "the sold links follow the header";
    Cash->setArrayLength(-1);
    Cash->opentable_ID_Var = 0;
    Cash->NewTableFlag = true;
  }
}

// Tills on one server: the completion's unit runs through the loopback Firebird server as well.
class CompletionServerTest : public CompletionTest {
protected:
  bool ThroughServer() const override { return true; }
};

// Two tills, each with its own connection through the server, complete an account sale of 60 on a limit
// of 100 at the same moment: the second waits for the first's unit, then counts its sale, and is refused.
TEST_F(CompletionServerTest, TwoTillsChargingOneAccountAtOnceCannotPassItsLimit) {
  ExecSql(Sql(), "insert into CLIENTACCOUNTS (ACCOUNTID, CLIENTID, ACCOUNTTYPE, CREDITLIMIT, STATUS) "
                 "values (1, 7, 'ACCOUNT', 100, 'Active')");
  TCompletionHooks::AccountLimit = [](const QSqlDatabase& db, int client, int sale,
                                      Currency total) -> std::optional<QString> {
    const clients::RAccountStatus s = clients::LockedAccountStatus(db, client, sale, total);
    return s.Ok ? std::nullopt : std::optional<QString>(s.Message);
  };
  // The other till's sale, stored open on the account.
  Cash->gClientDetails.ClientID = 7;
  Scan(1, 6);
  ASSERT_TRUE(Cash->addProduct(false, false));
  const int other = Cash->opentable_ID_Var;
  Cash->setArrayLength(-1);
  Cash->opentable_ID_Var = 0;
  Cash->NewTableFlag = true;
  Cash->UpdateTableFlag = false;
  MainForm->CommitWork();

  // That till completes its sale in a unit of its own and holds it open a moment.
  std::promise<void> locked;
  std::atomic<bool> otherOk{false};
  const QString path = Db->QueltoDBConnection.Database;
  std::thread till([&] {
    TFDConnection c("second_till");
    c.Database = path;
    c.ReadCommitted = true;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    ExecSql(c.Db(), "update OPENTABLETEMP set COMMENT = 'closed', TOTAL = 60 where OPENTABLEID = ?", {other});
    otherOk = clients::LockedAccountStatus(c.Db(), 7, other, Currency(60)).Ok;
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    t.Commit();
    c.Close();
  });
  locked.get_future().wait();

  // This till's sale of 60 on the account, completed meanwhile.
  Scan(1, 6);
  TTenderModel& m = Open();
  m.SetFieldText(tAccount, "60");
  Dialogs->ExpectMessage("Credit limit of 100.00 reached!");
  TTenderServices::Completion->Do_Done(m);
  till.join();
  EXPECT_TRUE(otherOk);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {other}), "closed");
  EXPECT_EQ(Count("select count(*) from OPENTABLETEMP where COMMENT = 'closed'"), 1)
      << "exactly one sale on the account";
  EXPECT_EQ(Count("select count(*) from PAYMENTTEMP where WAYOFPAYMENT = 'Account'"), 0);
  EXPECT_DOUBLE_EQ(Stock(1), 50);
}

TEST_F(CompletionServerTest, ACashSaleCompletesThroughTheServer) {
  TTenderModel& m = PayCash("20");
  ASSERT_TRUE(m.OK_Done);
  const int id = Cash->opentable_ID_Var;
  EXPECT_EQ(Text("select COMMENT from OPENTABLETEMP where OPENTABLEID = ?", {id}), "closed");
  EXPECT_EQ(Payments(id), (QList<RPaymentRow>{{"Cash", Currency(20), Currency()}}));
  EXPECT_DOUBLE_EQ(Stock(1), 48);
}

}  // namespace
