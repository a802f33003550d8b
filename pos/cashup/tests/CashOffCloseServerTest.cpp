// Closing the fixture day's shift through a Firebird server of the test's own: the close stores the shift
// whole through the server; when the server dies in the middle of the close the cashier is told so, the
// shift stays open with nothing of the close stored, and once the server is back the same close succeeds.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/cashup/tests/CloseDialogs.h"
#include "pos/cashup/tests/OtherTill.h"
#include "pos/core/tests/BackOfficeFixture.h"

namespace {

using namespace cashupday;
using platform::Currency;

class CashOffCloseServerTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    WriteDay(Sql());
    ExecSql(Sql(), "delete from OPENTABLETEMP where OPENTABLEID in (109, 110)");
    ExecSql(Sql(), "update OPENTABLETEMP set TABLEVAT = 1 where OPENTABLEID = 103");
    ExecSql(Sql(), "insert into BANKRECON (BANKRECON, TYPE, \"MONTH\", \"YEAR\", ACCID, CLOSINGBALANCE) "
                   "values (gen_id(GEN_BANKRECON_BANKRECON, 1), 'pett', 3, 2026, 1, 0)");
    Commit();
    Server = MoveToPrivateServer();
    Form->Set_CReg_ID(1, "MAIN STORE");
    Form->The_UserID = backoffice::kHolder;
    platform::Clock::SetFixed(kShiftEnd);
    QFile cashup(platform::ProgramFolder() + "QueltoCashUp");
    ASSERT_TRUE(cashup.open(QIODevice::WriteOnly));
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
    Server.reset();
  }
  // What the close writes, read through a connection of its own.
  QString Stored() {
    TFDConnection reader("close_reader");
    reader.Database = Server->ServerPath(DbPath);
    reader.Open();
    QSqlQuery q = ExecSql(reader.Db(),
                          "select (select count(*) from FLOATINTILL) || '|' || (select count(*) from CASHUPTOTALS) || "
                          "'|' || (select sum(CLOSINGBALANCE) from BANKRECON) || '|' || (select list(CDT_FLOATIDID) "
                          "from CASHUPDETAILS) || '|' || (select TABLEVAT from OPENTABLETEMP where OPENTABLEID = 103) "
                          "from RDB$DATABASE");
    const QString text = q.next() ? q.value(0).toString() : QString();
    q.finish();
    reader.Close();
    return text;
  }
  std::unique_ptr<testsupport::PrivateFirebird> Server;
};

TEST_F(CashOffCloseServerTest, ServerLostDuringTheCloseLeavesTheShiftOpenAndTheCloseSucceedsOnceItIsBack) {
  auto form = std::make_unique<TCashOffForm>();
  form->show();
  QCoreApplication::processEvents();
  const QString before = Stored();
  {
    testsupport::ScopedDialogs dialogs;
    // Another till holds the cash book's row; when the close waits on it, the server dies.
    TOtherTill other(Server->ServerPath(DbPath), "update BANKRECON set CLOSINGBALANCE = CLOSINGBALANCE",
                     "update BANKRECON", [this] { Server->Kill(); });
    cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes)
        .ExpectMessage("PRINT?", platform::mrNo)
        .ExpectMessage("Cashup :The connection to the database server was lost.");
    EXPECT_NO_THROW(form->DoUserCashupClick());
    other.Stop();
    EXPECT_EQ(other.Waits(), 1);
    EXPECT_TRUE(dialogs->Messages().last().contains("The shift is still open")) << dialogs->Messages().last().toStdString();
  }
  Server->Restart();
  EXPECT_EQ(Stored(), before) << "nothing of the close is stored";
  EXPECT_FALSE(form->fuserClicked);

  testsupport::ScopedDialogs dialogs;
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift", platform::mrYes).ExpectMessage("PRINT?", platform::mrNo);
  form->DoUserCashupClick();
  EXPECT_EQ(form->LastCloseError, "");
  Commit();
  const int id = Scalar("select FLOATID from FLOATINTILL where CREGNAMEID = 1 and FLOATID <> 7").toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?", {id}).toInt(), 1);
  EXPECT_EQ(Scalar("select CDT_FLOATIDID from CASHUPDETAILS where CDT_ID = 1").toInt(), id);
  EXPECT_NE(Currency::FromVariant(Scalar("select sum(CLOSINGBALANCE) from BANKRECON")), Currency());
  EXPECT_NE(Stored(), before);
}

}  // namespace
