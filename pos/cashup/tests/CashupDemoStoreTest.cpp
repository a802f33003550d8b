// "Close Shift" on a store made like the demo store: the till's own first start writes its placeholder
// shift (key 0, no length) for drawer 1; after a day's sale the supervisor counts the money and, from the
// cash-up opened again later, closes the shift. The closed shift gets a key of its own, the count and the
// counted tenders name it, its totals are stored, and a screen still showing that shift is told it was
// closed already.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "datamanager/DemoStore.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/MoneyCountU.h"
#include "pos/cashup/tests/CashupDay.h"
#include "pos/cashup/tests/CloseDialogs.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

using platform::Currency;

// The main form with the screens and programs it would open recorded instead.
class TTillMainForm : public TMainForm {
public:
  QStringList Started;
  void ShellOpen(const QString&) override {}
  int ShowProgramOptionForm() override { return 1; }
  void ShowCashForm(bool) override {}
  bool StartProgram(const QString& pProgram, const QStringList&) override {
    Started << pProgram;
    return false;
  }
};

QDateTime Today(int hour, int minute = 0) { return QDateTime(QDate(2026, 4, 2), QTime(hour, minute)); }

class CashupDemoStoreTest : public testsupport::StoreDbTest {
protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    FillDemoStore(Db->QueltoDBConnection, StoredAccessCode);
    ASSERT_TRUE(CreateApplicationDataModules(Modules));
    // The till has run before on this PC; its first start on this store is now.
    platform::Registry().WriteBool("TillMode", "getuser", true);
    QFile cashup(platform::ProgramFolder() + "QueltoCashUp");
    ASSERT_TRUE(cashup.open(QIODevice::WriteOnly));
    platform::Clock::SetFixed(Today(8));
    Form = std::make_unique<TTillMainForm>();
    MainForm = Form.get();
    Form->resize(1024, 768);
    Form->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form->StartedUp());
    Db->MainTransaction.StartTransaction();
  }
  void TearDown() override {
    Form.reset();
    MainForm = nullptr;
    platform::Clock::Reset();
    Modules.Modules.clear();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Sql() const { return Db->QueltoDBConnection.Db(); }
  void Commit() {
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
  }
  QVariant Scalar(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  std::unique_ptr<TCashOffForm> Open() {
    auto form = std::make_unique<TCashOffForm>();
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  TApplicationDataModules Modules;
  std::unique_ptr<TTillMainForm> Form;
};

TEST_F(CashupDemoStoreTest, CloseShiftStoresTheShiftUnderANewKeyAndASecondCloseIsTold) {
  // The first start's placeholder is the drawer's only shift.
  ASSERT_EQ(Scalar("select list(FLOATID || ' ' || CREGNAMEID) from FLOATINTILL").toString(), "0 1");
  const int sam = Scalar("select USERID from USERS where FIRSTNAME = 'Sam'").toInt();
  ASSERT_GT(sam, 0);
  QSqlQuery p = ExecSql(Sql(), "select first 1 PRODUCTID, PRODUCTNAME, RETAILPRICE from PRODUCT order by PRODUCTID");
  ASSERT_TRUE(p.next());
  const QString product = p.value(1).toString();
  const Currency price = Currency::FromVariant(p.value(2));
  p.finish();
  // A sale of two of the first product, paid in cash, at ten.
  const QString total = (price * Currency(2)).Format(2);
  cashupday::AddSale(Sql(), {5001, false, 1, "closed", qPrintable(total), "0", "0", sam, Today(10)});
  cashupday::AddLine(Sql(), {5001, false, 5001, qPrintable(product), "DEMO", 2, 0, qPrintable(total),
                             qPrintable(price.Format(2)), "0", "closed", sam});
  cashupday::AddPayment(Sql(), 5001, {5001, false, "Cash", qPrintable(total), "0"});
  Commit();

  // The supervisor counts the drawer at six and leaves the cash-up; the close comes later, from a cash-up
  // opened again, without counting a second time.
  platform::Clock::SetFixed(Today(18));
  Form->The_UserID = sam;
  {
    auto counting = Open();
    ASSERT_EQ(counting->StartDate, Today(8)) << "the shift starts at the first start";
    ASSERT_EQ(counting->Total_TillEdit->text(), total);
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectModal("TMoneyCountForm", [&](platform::Form& f) {
      auto& c = dynamic_cast<TMoneyCountForm&>(f);
      c.show();
      QCoreApplication::processEvents();
      // All of it counted (in cents, whatever the price), the float not in the drawer.
      c.FloatNotIncluded->setChecked(true);
      c.AmountEdits.front()->clear();
      QTest::keyClicks(c.AmountEdits.front(), total);
      c.CashTimerTimer();
      c.SaveBtnClick();
      return c.ModalResult();
    });
    counting->MoneyCountBtn->click();
  }
  Commit();
  ASSERT_EQ(Scalar("select list(CHD_FLOATID || ' ' || CHD_STATUS) from CASHDROP").toString(), "-1 pending");
  platform::Registry().WriteBool("General", "ForceMoneyCount", false);
  platform::Clock::SetFixed(Today(18, 30));
  auto stale = Open();  // another screen left on the same shift
  auto screen = Open();
  {
    testsupport::ScopedDialogs dialogs;
    cashupclose::ExpectClockedInList(*dialogs).ExpectMessage("Would you like to end the shift: CDrawer01?", platform::mrYes)
        .ExpectMessage("PRINT?", platform::mrNo);
    screen->CloseShiftBtn->click();
    EXPECT_EQ(screen->LastCloseError, "");
  }
  Commit();

  QSqlQuery q = ExecSql(Sql(), "select FLOATID, STARTSHIFT, ENDSHIFT, USERID, ACTUALAMOUNT from FLOATINTILL "
                               "where FLOATID <> 0");
  ASSERT_TRUE(q.next());
  const int id = q.value(0).toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(q.value(1).toDateTime(), Today(8));
  EXPECT_EQ(q.value(2).toDateTime(), Today(18, 30));
  EXPECT_EQ(q.value(3).toInt(), sam);
  EXPECT_EQ(Currency::FromVariant(q.value(4)).Format(2), total);
  EXPECT_FALSE(q.next());
  q.finish();
  // The count and the counted tenders name the shift; nothing is left waiting for one.
  EXPECT_EQ(Scalar("select list(CHD_FLOATID || ' ' || CHD_STATUS) from CASHDROP").toString(),
            QString::number(id) + " counted");
  EXPECT_EQ(Scalar("select count(*) from CASHUPDETAILS where CDT_FLOATIDID = ?", {id}).toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from CASHUPDETAILS where CDT_FLOATIDID = -1").toInt(), 0);
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'Cashoff' and CUT_FLOATIDID = ?", {id}).toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from CASHUPTOTALS where CUT_TYPE = 'DayTotals'").toInt(), 1);
  EXPECT_TRUE(Form->Started.contains(platform::ProgramFolder() + "QueltoCashUp"));

  // The screen left on the closed shift may not close it again.
  testsupport::ScopedDialogs dialogs;
  cashupclose::ExpectClockedInList(*dialogs).ExpectMessage(
      "Seems this cashup has been closed already. Please close this screen before doing a cashup");
  stale->DoUserCashupClick();
  Commit();
  EXPECT_EQ(Scalar("select count(*) from FLOATINTILL").toInt(), 2);
}

}  // namespace
