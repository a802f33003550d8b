// The till on the demo store through a database server of the test's own that dies and comes back five
// times while sales are rung up and paid: at a scan, at PAY, in the tender before its PAY press, inside
// the sale's completion and right after it. Each time the cashier gets the lost link's one message and no
// exception leaves the screen; once the server is back the sale goes on, and in the end every sale is
// stored whole: its lines, its closing state, its payment and its stock, and nothing else.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include "datamanager/DemoStore.h"
#include "platform/Registry.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/DMUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/tests/TillFixture.h"
#include "pos/tender/TenderForm.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

using platform::Currency;

namespace {

// Where in the road of a sale the server dies.
enum class TKill { AtScan, AtPay, InTender, InCompletion, AfterCompletion };

class TillOutageTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    Db->QueltoDBConnection.Close();
    Server = std::make_unique<testsupport::PrivateFirebird>();
    Db->QueltoDBConnection.Database = Server->ServerPath(DbPath);
    Db->QueltoDBConnection.Open();
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    Db->MainTransaction.StartTransaction();
    tillfixture::StartTill(Main, Cash, Home.Path("") + "/", Reg);
    Reg.WriteInteger("General", "CregID", 1);
    Reg.WriteBool("CReg", "AllCash", true);
    Reg.WriteBool("CReg", "PromptDisplay", false);
    MainForm->InstalledPrinters = [] { return QStringList{"Office"}; };
    QSqlQuery q = ExecSql(Sql(), "select USERID from USERS where FIRSTNAME = 'Sam'");
    ASSERT_TRUE(q.next());
    MainForm->The_UserID = MainForm->The_User_GrantAccess = q.value(0).toInt();
    QSqlQuery p = ExecSql(Sql(), "select first 2 PRODUCTID, QUANTITY from PRODUCT where RETAILPRICE > 0 order by PRODUCTID");
    while (p.next()) Products << std::pair{p.value(0).toInt(), p.value(1).toDouble()};
    ASSERT_EQ(Products.size(), 2);
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Cash->SaleState.ClickFlag = true;
    Cash->DoneFlag = true;
    Cash->gCurrency.TheSymbol = "R";
    InstallTenderForm();
    // The completion's save is the one that runs with its rows; its first stored line is where the
    // server dies for that round.
    const auto screenStep = Cash->Store.StepProgress;
    Cash->Store.StepProgress = [this, screenStep](int pos) {
      if (screenStep) screenStep(pos);
      if (KillInCompletion && Cash->Store.FinalSaveRows) {
        KillInCompletion = false;
        Server->Kill();
      }
    };
  }
  void TearDown() override {
    TCashFormHooks::ShowTenderForm = nullptr;
    TCashFormHooks::CreateTenderOptionForm = nullptr;
    tender::TTenderServices::Reset();
    CashForm = nullptr;
    Cash.reset();
    MainForm = nullptr;
    Main.reset();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() { return Db->QueltoDBConnection.Db(); }
  void Scan(int product) {
    EXPECT_NO_THROW(Cash->AddNew(Products[product].first, 1, Currency(), QString(), QString(), Cash->Get_POSLocation(),
                                 QString(), -1, false, QString()));
  }
  // PAY on the sales screen; `work` handles the tender form shown for it.
  void Pay(const std::function<void(TTenderForm&)>& work) {
    Dialogs->ExpectModal("TTenderForm", [&](platform::Form& f) {
      auto& form = static_cast<TTenderForm&>(f);
      form.show();
      QApplication::processEvents();
      work(form);
      return form.isVisible() ? platform::mrCancel : platform::mrOk;
    });
    EXPECT_NO_THROW(Cash->PayTButtonClick());
  }
  static void PressPay(TTenderForm& form) {
    form.Model.SetFieldText(tender::tCash, "500");
    EXPECT_NO_THROW(form.Model.Pay_ButtonClick());
  }
  // The server dies; the next piece of work is told so, once, and nothing escapes the screen.
  void Outage() {
    Server->Kill();
    Dialogs->ExpectMessage(kLostLinkMessage);
  }
  // A reader of its own, connected after the last restart.
  double Number(const QString& sql, const QVariantList& params = {}) {
    TFDConnection reader("outage_reader");
    reader.Database = Db->QueltoDBConnection.Database;
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(), sql, params);
    return q.next() ? q.value(0).toDouble() : -1;
  }

  TApplicationDataModules Modules;
  platform::Registry Reg;
  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<testsupport::PrivateFirebird> Server;
  std::unique_ptr<TMainForm> Main;
  std::unique_ptr<TCashForm> Cash;
  QList<std::pair<int, double>> Products;  // id and stock at the start
  bool KillInCompletion = false;
};

TEST_F(TillOutageTest, FiveOutagesWhileSellingLoseAndHalfWriteNothing) {
  const TKill rounds[] = {TKill::AtScan, TKill::AtPay, TKill::InTender, TKill::InCompletion, TKill::AfterCompletion};
  QList<int> sales;
  for (TKill kill : rounds) {
    SCOPED_TRACE(int(kill));
    Scan(0);
    if (kill == TKill::AtScan) {
      Outage();
      Scan(1);
      EXPECT_EQ(Cash->ProductsSold.size(), 1) << "a line that could not be read is not on the sale";
      Server->Restart();
    }
    Scan(1);
    ASSERT_EQ(Cash->ProductsSold.size(), 2);
    if (kill == TKill::AtPay) {
      // No tender opens on a sale the store cannot be reached for (an unexpected form fails the test).
      Outage();
      EXPECT_NO_THROW(Cash->PayTButtonClick());
      Server->Restart();
    }
    Pay([&](TTenderForm& form) {
      if (kill == TKill::InTender) Outage();
      if (kill == TKill::InCompletion) {
        KillInCompletion = true;
        Dialogs->ExpectMessage(kLostLinkMessage);
      }
      if (kill == TKill::InTender || kill == TKill::InCompletion) {
        PressPay(form);
        EXPECT_FALSE(form.Model.OK_Done);
        EXPECT_TRUE(form.isVisible()) << "the tender stays open for the next press";
        Server->Restart();
      }
      PressPay(form);
      EXPECT_TRUE(form.Model.OK_Done);
      if (kill == TKill::AfterCompletion) Outage();
    });
    sales << Cash->opentable_ID_Var;
    if (kill == TKill::AfterCompletion) {
      Server->Restart();
    }
    EXPECT_EQ(Cash->ProductsSold.size(), 0) << "the next sale starts empty";
  }

  // Every sale whole, and nothing else.
  EXPECT_EQ(Number("select count(*) from OPENTABLETEMP"), 5);
  EXPECT_EQ(Number("select count(*) from OPENTABLETEMP where COMMENT = 'closed'"), 5);
  EXPECT_EQ(Number("select count(*) from SOLDLINKSTEMP where COMMENT = 'closed'"), 10);
  EXPECT_EQ(Number("select count(*) from SOLDLINKSTEMP"), 10);
  EXPECT_EQ(Number("select count(*) from PAYMENTTEMP p where not exists (select 1 from OPENTABLETEMP o where "
                   "o.OPENTABLEID = p.OPENTABLEID)"),
            0);
  EXPECT_EQ(Number("select count(*) from OPENTABLETEMP o where (select sum(TOTAL) from PAYMENTTEMP p where "
                   "p.OPENTABLEID = o.OPENTABLEID) is distinct from o.TOTAL"),
            0);
  for (const auto& [id, stock] : Products)
    EXPECT_DOUBLE_EQ(Number("select QUANTITY from PRODUCT where PRODUCTID = ?", {id}), stock - 5) << id;
}

}  // namespace
