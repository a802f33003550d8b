// The fuel pumps screen on a real store with a forecourt controller on loopback: polls that store each
// transaction once, a transaction put on the sale and kept off every other, the pump filter, the
// integration switched off, settlements that succeed or fail, and a paid sale with two pump transactions.
#include <QtSql/QSqlQuery>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

#include "pos/entry/FuelTransactions.h"
#include "pos/entry/FulePumpsU.h"
#include "pos/stockservices/StockServiceHooks.h"
#include "pos/tender/tests/TenderFixture.h"
#include "testsupport/FakeForecourt.h"
#include "testsupport/LayoutCheck.h"

namespace {

using testsupport::FakeForecourt;
using testsupport::RForecourtTransaction;

// The values go into the struct by position, so their order has to follow its fields. The default
// amount agrees with the others, 40 at 21.5 being 860.00, and every value is text, which lets a
// test send a number that cannot be read.
RForecourtTransaction Pump(const QString& pump, const QString& id, const QString& amount = "860.00") {
  return {"17", "10:42", "2026/12/28", pump, amount, "UNLEADED 95", "U95", "40", "21.5", "Thabo", id};
}

class FulePumpsTest : public tendertest::TenderTest {
protected:
  void SetUp() override {
    // The base goes first, since the lines below write to MainForm and hand on Cash.
    TenderTest::SetUp();
    MainForm->fFuel_Ulvvar_Active = true;
    // The port is asked from the running controller, so the setting has to be written before the
    // screen sends its first request.
    MainForm->fFuel_Ulvvar = {"127.0.0.1", QString::number(Controller.Port())};
    Pumps = std::make_unique<TfrmFulePumps>();
    // The screen gets a plain pointer to the sales screen and does not own it, which is why
    // TearDown destroys Pumps before the base tears down.
    Pumps->Cash = Cash.get();
  }
  void TearDown() override {
    // Order matters here: the screen is closed, a request still on its way is waited for, and then
    // the form goes, so no answer is handled for a form that has been destroyed.
    Pumps->close();
    EXPECT_TRUE(Replied());
    Pumps.reset();
    TenderTest::TearDown();
  }
  // Waits until the running forecourt requests have been answered and handled.
  bool Replied() {
    // qWaitFor keeps the event loop turning, which lets answers be handled on this thread while it
    // waits. After 10 seconds it gives up and returns false, so callers check the result.
    return QTest::qWaitFor([&] { return !TfrmFulePumps::RequestRunning(); }, 10000);
  }
  // Showing the screen sends a poll by itself, so no separate request is needed. A failed ASSERT
  // leaves this helper but not the test that called it.
  void ShowAndPoll() {
    Pumps->show();
    ASSERT_TRUE(Replied());
  }
  void Poll() {
    Pumps->RequestTransactions();
    ASSERT_TRUE(Replied());
  }
  // Record numbers start at 1, and an empty list gives an empty result. The walk leaves the last
  // record current, so a test calls Select after Listed and not before it when a button is to act
  // on a certain row.
  QStringList Listed(const char* field = "ILF_TRANSACTIONID") {
    QStringList values;
    for (int r = 1; r <= Pumps->FuelList.RecordCount(); ++r) {
      Pumps->FuelList.SetRecNo(r);
      values << Pumps->FuelList.FieldText(field);
    }
    return values;
  }
  // Leaves the matching record current, because the buttons act on the current one. An id that is
  // not listed is reported as a failure, but the test runs on with the last record current.
  void Select(const QString& id) {
    for (int r = 1; r <= Pumps->FuelList.RecordCount(); ++r) {
      Pumps->FuelList.SetRecNo(r);
      if (Pumps->FuelList.FieldText("ILF_TRANSACTIONID") == id) return;
    }
    ADD_FAILURE() << "not listed: " << id.toStdString();
  }
  // Committing first starts a fresh view of the database, so changes committed by another
  // connection are seen. The result reads sale/status/sale status/response: "-1/view/pending/" is
  // a transaction on no sale with no response yet. Without coalesce a null response would turn the
  // whole text null.
  QString Row(const QString& id) {
    MainForm->CommitWork();
    QSqlQuery q = ExecSql(Sql(),
                          "select ILF_OPENTABLEID || '/' || ILF_STATUS || '/' || ILF_TBL_STATUS || '/' || "
                          "coalesce(ILF_RESPONSE, '') from INT_FUEL where ILF_TRANSACTIONID = ?",
                          {id});
    return q.next() ? q.value(0).toString() : QString("(no row)");
  }
  // Row reads just the first match, so a duplicate shows up only in this count.
  int Stored(const QString& id) {
    return Count("select count(*) from INT_FUEL where ILF_TRANSACTIONID = ?", {id});
  }
  // Declared before Pumps and therefore destroyed after it, so the controller outlives the screen
  // that talks to it.
  FakeForecourt Controller;
  std::unique_ptr<TfrmFulePumps> Pumps;
};

TEST_F(FulePumpsTest, ATransactionInTwoPollsIsStoredOnce) {
  Controller.Hold(Pump("3", "TX-1"));
  ShowAndPoll();
  Poll();
  EXPECT_EQ(Stored("TX-1"), 1);
  EXPECT_EQ(Row("TX-1"), "-1/view/pending/");
  EXPECT_EQ(Listed(), QStringList({"TX-1"}));
  EXPECT_TRUE(Pumps->Memo1->toPlainText().startsWith("Number: 17\nTime: 10:42\nDate: 2026/12/28\nPumpNumber: 3\n"));
  // Another till storing it meanwhile: the key keeps one row.
  R_TransAction t;
  t.trTransactionID = "TX-1";
  // These must be readable numbers, otherwise the refusal below could come from them and not from
  // the id that is already stored.
  t.trAmount = t.trQuantity = t.trUnitPrice = "1";
  EXPECT_FALSE(fuel::StoreFuelTransaction(Sql(), t));
  EXPECT_EQ(Stored("TX-1"), 1);
}

TEST_F(FulePumpsTest, ATransactionWithANumberThatCannotBeReadIsNotStoredAndTheRestAre) {
  // The third character of the amount is the letter O, not a zero, so the conversion fails for
  // this transaction while TX-2 from the same poll is still stored.
  Controller.Hold(Pump("3", "TX-BAD", "86O.00"));
  Controller.Hold(Pump("4", "TX-2"));
  ShowAndPoll();
  EXPECT_EQ(Stored("TX-BAD"), 0);
  EXPECT_EQ(Listed(), QStringList({"TX-2"}));
  EXPECT_TRUE(Pumps->Memo1->toPlainText().contains(
      "Pump transaction TX-BAD not stored: '86O.00' is not a valid floating point value"));
}

TEST_F(FulePumpsTest, APollWithoutTransactionsLeavesTheListClosed) {
  ShowAndPoll();
  EXPECT_FALSE(Pumps->ListOpen);
  EXPECT_EQ(Pumps->Memo1->toPlainText(), "No transactions to read: 0");
}

TEST_F(FulePumpsTest, ATransactionAddedToTheSaleLeavesTheOpenListAndShowsItsInvoice) {
  // The sale holds an ordinary line first, so the fuel line is looked for as the last one.
  Scan(1, 1);
  Controller.Hold(Pump("3", "TX-1"));
  Controller.Hold(Pump("4", "TX-2", "100.00"));
  ShowAndPoll();
  Select("TX-1");
  Pumps->AdvGlowButton9Click();
  EXPECT_FALSE(Pumps->isVisible()) << "the screen closes";
  // Adding the transaction has also saved the sale, which gives it a number above 0. The row must
  // carry that number in place of -1.
  ASSERT_GT(Cash->opentable_ID_Var, 0);
  // Built from the values in Pump: pump 3, the grade, the unit price 21.5 and the quantity 40
  // written with three decimals.
  EXPECT_EQ(Lines().last().P_NameArray, "P/No:3 UNLEADED 95 @21.5/L 40.000L ");
  EXPECT_EQ(platform::Currency::FromVariant(Lines().last().P_RealRetail).Format(2), "860.00");
  const QString sale = QString::number(Cash->opentable_ID_Var);
  EXPECT_EQ(Row("TX-1"), sale + "/view/pending/");

  // The controller still reports it; the open list does not.
  ShowAndPoll();
  EXPECT_EQ(Listed(), QStringList({"TX-2"}));
  Pumps->AdvGlowButton4Click();
  EXPECT_EQ(Listed(), QStringList({"TX-1", "TX-2"}));
  EXPECT_EQ(Listed("ILF_OPENTABLEID"), QStringList({sale, "-1"}));

  // Listed by "View All", it cannot go on a sale again.
  const qsizetype lines = Lines().size();
  Select("TX-1");
  Dialogs->ExpectMessage("This pump transaction is already on invoice " + sale);
  Pumps->AdvGlowButton9Click();
  EXPECT_EQ(Lines().size(), lines);
  EXPECT_EQ(Row("TX-1"), sale + "/view/pending/");
}

TEST_F(FulePumpsTest, ATransactionTakenByAnotherTillMeanwhileIsNotSavedOnThisSale) {
  Scan(1, 1);
  Controller.Hold(Pump("3", "TX-1"));
  ShowAndPoll();
  Select("TX-1");
  // Another till puts it on its sale while this till's save runs.
  const auto progress = Cash->Store.ShowProgress;
  // The progress callback serves as a way into the middle of the save, after the screen has found
  // the transaction free and before the sale is stored.
  bool taken = false;
  Cash->Store.ShowProgress = [&](int max) {
    if (progress) progress(max);
    // The save may report progress more than once, and the other till should take the transaction
    // a single time.
    if (taken) return;
    taken = true;
    TFDConnection other("fuel_other_till");
    other.Database = DbPath;
    other.Open();
    other.Db().transaction();
    ExecSql(other.Db(), "update INT_FUEL set ILF_OPENTABLEID = 9999 where ILF_TRANSACTIONID = 'TX-1'");
    other.Db().commit();
    other.Close();
  };
  const qsizetype lines = Lines().size();
  Dialogs->ExpectMessage("already on another sale");
  Pumps->AdvGlowButton9Click();
  // Put back before the test ends, since the replacement refers to local variables of this test.
  Cash->Store.ShowProgress = progress;
  EXPECT_TRUE(taken);
  EXPECT_EQ(Lines().size(), lines) << "the fuel line went with the failed save";
  EXPECT_EQ(Row("TX-1"), "9999/view/pending/");
}

TEST_F(FulePumpsTest, ThePumpFilterFindsEveryPumpHoldingTheText) {
  // The text 3 occurs in 3, 13 and 23 but not in 4 or 12, so a comparison for equality would find
  // one pump and a search inside the text finds three.
  for (const char* pump : {"3", "13", "23", "4", "12"}) Controller.Hold(Pump(pump, QString("TX-%1").arg(pump)));
  ShowAndPoll();
  Pumps->edtPumpFilter->setText("3");
  Pumps->Button2Click();
  EXPECT_EQ(Listed("ILF_PUMPNUMBER"), QStringList({"3", "13", "23"}));
  // Showing the screen again switches the filter off.
  Pumps->close();
  ShowAndPoll();
  EXPECT_EQ(Listed("ILF_PUMPNUMBER").size(), 5);
  testsupport::ShowOnEveryDisplay(*Pumps, QSize(1000, 700), "FulePumps");
  // Showing the form on each display sends polls of its own, which have to be finished before the
  // form is moved again.
  ASSERT_TRUE(Replied());
  // The picture with the listed transactions, once a poll has filled the list.
  QScreen* screen = testsupport::TillScreen(QSize(1024, 768));
  ASSERT_NE(screen, nullptr);
  Pumps->setScreen(screen);
  Pumps->setGeometry(QRect(QPoint(0, 0), QSize(1000, 700)));
  ShowAndPoll();
  testsupport::Screenshot(*Pumps, "FulePumps");
}

TEST_F(FulePumpsTest, WithTheIntegrationOffTheScreenAsksAndShowsNothing) {
  ExecSql(Sql(),
          "insert into INT_FUEL (ILF_ID, ILF_TRANTYPE, ILF_OPENTABLEID, ILF_TRANSACTIONID, ILF_STATUS, "
          "ILF_TBL_STATUS, ILF_RESPONSE) values (-1, 'fuel_ulvvar', -1, 'TX-OLD', 'view', 'pending', '')");
  MainForm->CommitWork();
  MainForm->fFuel_Ulvvar_Active = false;
  Controller.Hold(Pump("3", "TX-1"));
  Pumps->show();
  // Asked directly as well as through show(), so neither way may reach the controller while the
  // setting is off.
  Pumps->RequestTransactions();
  EXPECT_TRUE(Controller.RequestsOnce(1, 300).isEmpty());
  EXPECT_TRUE(Listed().isEmpty());
  Pumps->AdvGlowButton3Click();
  Pumps->Edit1->setText("TX-OLD");
  Pumps->Button1Click();
  EXPECT_TRUE(Controller.RequestsOnce(1, 300).isEmpty());
  // "View All" still lists what is stored.
  Pumps->AdvGlowButton4Click();
  EXPECT_EQ(Listed(), QStringList({"TX-OLD"}));
  // The sales screen offers "Fuel" only while the integration is active.
  Cash->show();
  EXPECT_TRUE(Cash->FuelButton->isHidden());
  Cash->hide();
  // The button follows the setting when the sales screen is shown, hence the hide and the second
  // show around the change.
  MainForm->fFuel_Ulvvar_Active = true;
  Cash->show();
  EXPECT_FALSE(Cash->FuelButton->isHidden());
  Cash->hide();
}

TEST_F(FulePumpsTest, ASettlementIsCompleteOnlyWhenTheControllerSettledIt) {
  Controller.Hold(Pump("3", "TX-1"));
  Controller.Hold(Pump("4", "TX-2"));
  // The result is set before the settlement is asked for. Transactions without one of their own
  // are settled.
  Controller.SetResult("TX-2", "Pump busy");
  ShowAndPoll();
  Select("TX-1");
  Pumps->AdvGlowButton3Click();
  ASSERT_TRUE(Replied());
  EXPECT_EQ(Pumps->Memo1->toPlainText(), "Settlement: Transaction settled");
  EXPECT_EQ(Row("TX-1"), "-1/complete/pending/Transaction settled") << "settled on no sale";
  Select("TX-2");
  Pumps->AdvGlowButton3Click();
  ASSERT_TRUE(Replied());
  // A failed settlement leaves the response empty and the sale number at -1, and just the status
  // changes to fail.
  EXPECT_EQ(Row("TX-2"), "-1/fail/pending/");
  // The failed one stays open, to be settled again; the settled one leaves the list.
  Pumps->ReloadList();
  EXPECT_EQ(Listed(), QStringList({"TX-2"}));
  EXPECT_TRUE(Pumps->AdvGlowButton3->isEnabled());
}

TEST_F(FulePumpsTest, ASettlementByTypedIdNeedsTheProgramOptionsRightAndIsLogged) {
  tillfixture::AddTillUser(Sql(), {13, "Pat", "3333", {22}, true});
  MainForm->CommitWork();
  ShowAndPoll();
  // The polls so far are the baseline: the refused attempt must leave this count as it is, and the
  // permitted one must raise it by exactly one.
  const qsizetype polls = Controller.Requests().size();
  Pumps->Edit1->setText("TX-9");
  // Casey may not, and nobody authorises.
  Dialogs->ExpectInput("Edit program options", std::nullopt);
  Pumps->Button1Click();
  EXPECT_EQ(Controller.RequestsOnce(polls + 1, 300).size(), polls);
  SignIn(13);
  Pumps->Button1Click();
  EXPECT_FALSE(Pumps->Button1->isEnabled()) << "until the answer";
  ASSERT_TRUE(Replied());
  const QList<QByteArray> got = Controller.Requests();
  ASSERT_EQ(got.size(), polls + 1);
  EXPECT_EQ(FakeForecourt::SettleIdOf(got.last()), "TX-9");
  EXPECT_TRUE(Pumps->Button1->isEnabled());
  MainForm->CommitWork();
  EXPECT_EQ(Count("select count(*) from E_REPORT where ERP_METHOD = 'Fuel Pumps' and ERRORLOG = "
                  "'Settle typed transaction TX-9' and ERP_USERID = 13"),
            1);
}

TEST_F(FulePumpsTest, APaidSaleWithTwoPumpTransactionsSettlesBoth) {
  // The hook is static and would stay in place for later tests. This object copies it before
  // InstallStockServiceHooks runs, and its destructor puts it back even when an ASSERT ends the
  // test early.
  struct TRestore {
    std::function<void(tender::TTenderModel&, const QString&)> Hook = tender::TTenderHooks::SettleFuel;
    ~TRestore() { tender::TTenderHooks::SettleFuel = Hook; }
  } restore;
  stock::InstallStockServiceHooks();
  Reg.WriteBool("CReg", "AllCash", true);
  Scan(1, 1);
  Controller.Hold(Pump("3", "TX-1", "200.00"));
  Controller.Hold(Pump("13", "TX-2", "300.00"));
  for (const char* id : {"TX-1", "TX-2"}) {
    // The screen closes after each transaction it adds, so it is shown and polled again for the
    // second one.
    ShowAndPoll();
    Select(id);
    Pumps->AdvGlowButton9Click();
  }
  const int sale = Cash->opentable_ID_Var;
  tender::TTenderModel& m = Open();
  // The fuel comes to 200 + 300 = 500, which leaves 100 for the scanned product.
  m.Fields[tender::tCash].Text = "600";
  m.Pay_ButtonClick();
  ASSERT_TRUE(m.OK_Done);
  // The payment is done before the controller has answered, so the rows are read after the wait.
  ASSERT_TRUE(Replied());
  QStringList settled = Controller.Settled();
  settled.sort();
  EXPECT_EQ(settled, QStringList({"TX-1", "TX-2"}));
  // Here the sale status is complete as well, whereas a settlement on no sale leaves it pending.
  for (const char* id : {"TX-1", "TX-2"})
    EXPECT_EQ(Row(id), QString::number(sale) + "/complete/complete/Transaction settled");
}

// Tills on one server, polling the same controller.
class FulePumpsServerTest : public FulePumpsTest {
protected:
  // The store is reached through the loopback server, so a second connection can work on it at the
  // same time.
  bool ThroughServer() const override { return true; }
};

TEST_F(FulePumpsServerTest, TwoTillsPollingTheSameTransactionStoreItOnce) {
  Controller.Hold(Pump("3", "TX-1"));
  std::atomic<bool> inserted = false, stored = false;
  // The other till's poll has stored the transaction and commits a moment later.
  std::thread other([&] {
    // Qt allows a database connection to be used just in the thread that created it, so this one
    // is opened, used and closed inside the thread.
    TFDConnection till("fuel_other_till");
    till.Database = testsupport::LoopbackFirebird::Instance().ServerPath(DbPath);
    till.Open();
    till.Db().transaction();
    R_TransAction t;
    t.trTransactionID = "TX-1";
    t.trPumpNumber = "3";
    t.trAmount = t.trQuantity = t.trUnitPrice = "1";
    stored = fuel::StoreFuelTransaction(till.Db(), t);
    // Set after the insert and before the commit, so the poll below starts while the row exists
    // but is not yet visible to this till.
    inserted = true;
    QThread::msleep(500);
    till.Db().commit();
    till.Close();
  });
  while (!inserted) QThread::msleep(5);
  Pumps->show();
  // The result is kept and checked after join(), because an ASSERT that returned here would
  // destroy a running std::thread and end the program.
  const bool replied = Replied();
  other.join();
  ASSERT_TRUE(replied);
  EXPECT_TRUE(stored);
  Poll();
  EXPECT_EQ(Stored("TX-1"), 1);
  EXPECT_EQ(Listed(), QStringList({"TX-1"}));
}

}  // namespace
