// Till flags and small services: slip copies, the fiscal date, form positions, and on a real store
// database the discount limit, the print counters and the per-user drawer look-up.
#include <QtCore/QCoreApplication>
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/devices/TillFlags.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/StoreDb.h"

namespace {

// Of these values only 51 is changed, to 1; 50 is passed through as it is, and so are zero and a
// negative setting.
TEST(TillFlags, SlipCopies) {
  for (auto [setting, copies] : {std::pair{51, 1}, {50, 50}, {1, 1}, {0, 0}, {-2, -2}})
    EXPECT_EQ(devices::SlipCopies(setting), copies) << setting;
}

// The text is cut by position and not checked as a date. The separators are put in whatever the
// length, so an empty text leaves "// ::", and seven digits leave a day of "3" and no time.
TEST(TillFlags, FiscalDateIsBuiltByPosition) {
  EXPECT_EQ(devices::ConvertVSDDate("20240131235959"), "2024/01/31 23:59:59");
  EXPECT_EQ(devices::ConvertVSDDate(""), "// ::");
  EXPECT_EQ(devices::ConvertVSDDate("2024013"), "2024/01/3 ::");
}

class TillFormTest : public testsupport::StoreDbTest {
protected:
  // The base SetUp comes first because it provides Db, which the next line uses. The form is built
  // once the transaction runs, and TearDown destroys it before the base class takes the database
  // down.
  void SetUp() override {
    StoreDbTest::SetUp();
    Db->MainTransaction.StartTransaction();
    Form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    Form.reset();
    StoreDbTest::TearDown();
  }
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // A null port is stored as SQL NULL, so a user without a port differs from one with an empty
  // text. The new number is one above the highest, or 1 in an empty table.
  int AddUser(const QString& name, double disc, const QString& port) {
    QSqlQuery q = ExecSql(Main(), "select coalesce(max(USERID), 0) + 1 from USERS");
    q.next();
    const int id = q.value(0).toInt();
    ExecSql(Main(), "insert into USERS (USERID, FIRSTNAME, DISC, CREG_PORT) values (?, ?, ?, ?)",
            {id, name, disc, port.isNull() ? QVariant() : QVariant(port)});
    return id;
  }
  // Only the key is filled in, which leaves the counters NULL for the tests that count up from
  // there.
  int AddSale() {
    QSqlQuery q = ExecSql(Main(), "select coalesce(max(OPENTABLEID), 0) + 1 from OPENTABLETEMP");
    q.next();
    const int id = q.value(0).toInt();
    ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID) values (?)", {id});
    return id;
  }

  std::unique_ptr<TMainForm> Form;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(TillFormTest, DiscountLimitOfTheUser) {
  const int anna = AddUser("Anna", 10, QString());
  EXPECT_TRUE(Form->CheckDiscount(10, anna)) << "the limit itself is allowed";
  EXPECT_TRUE(Form->CheckDiscount(0, anna));
  // The message has to be announced before the call that shows it. It belongs to the 10.5 %
  // refusal alone; the unknown user below must be refused silently.
  Dialogs->ExpectMessage("Anna you are only allowed to give a 10% discount");
  EXPECT_FALSE(Form->CheckDiscount(10.5, anna));
  EXPECT_FALSE(Form->CheckDiscount(1, 999999)) << "an unknown user is refused without a message";
}

TEST_F(TillFormTest, PrintCountersCountFromNull) {
  const int sale = AddSale();
  EXPECT_EQ(Form->PrintCounter(sale, "PRINTCOUNT"), 0);
  Form->UpdatePrintCounter(sale, "PRINTCOUNT");
  Form->UpdatePrintCounter(sale, "PRINTCOUNT");
  Form->UpdatePrintCounter(sale, "ORDERSENDCOUNT");
  // Each counter is read from its own column.
  EXPECT_EQ(Form->PrintCounter(sale, "PRINTCOUNT"), 2);
  EXPECT_EQ(Form->PrintCounter(sale, "ORDERSENDCOUNT"), 1);
  EXPECT_EQ(Form->PrintCounter(sale, "ORDERRESENDCOUNT"), 0);
  EXPECT_EQ(Form->PrintCounter(sale, "TOTAL"), 0) << "only the counters are read";
  // PrintCounter gives 0 for a NULL as well as for a real zero, so the columns are read directly.
  // ORDERRESENDCOUNT must still be NULL: counting one column leaves the others alone.
  QSqlQuery q = ExecSql(Main(), "select ORDERSENDCOUNT, ORDERRESENDCOUNT from OPENTABLETEMP where OPENTABLEID = ?",
                        {sale});
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_TRUE(q.value(1).isNull());
  // The whole text has to be a counter's name; one that merely ends in PRINTCOUNT is refused.
  EXPECT_FALSE(devices::AddToPrintCounter(Main(), sale, "TOTAL = 0, PRINTCOUNT")) << "only the counters";
  EXPECT_EQ(Form->PrintCounter(999999, "PRINTCOUNT"), 0);
}

TEST_F(TillFormTest, APermanentSaleIsCountedInItsOwnTable) {
  // A sale the cash-up moved on: only OPENTABEL holds it.
  ExecSql(Main(), "insert into OPENTABEL (OPENTABLEID) values (9001)");
  Form->UpdatePrintCounter(9001, "PRINTCOUNT");
  Form->UpdatePrintCounter(9001, "PRINTCOUNT");
  // Both updates and this read fall back to OPENTABEL, as OPENTABLETEMP has no row 9001 yet.
  EXPECT_EQ(Form->PrintCounter(9001, "PRINTCOUNT"), 2);
  // The current-period row counts when both exist, the permanent one stays.
  ExecSql(Main(), "insert into OPENTABLETEMP (OPENTABLEID) values (9001)");
  Form->UpdatePrintCounter(9001, "PRINTCOUNT");
  // RDB$DATABASE is Firebird's system table with a single row, so both counts come back together.
  // The new row went from NULL to 1, while the permanent one keeps its 2.
  QSqlQuery q = ExecSql(Main(), "select (select PRINTCOUNT from OPENTABLETEMP where OPENTABLEID = 9001), "
                                "(select PRINTCOUNT from OPENTABEL where OPENTABLEID = 9001) from RDB$DATABASE");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 1);
  EXPECT_EQ(q.value(1).toInt(), 2);
  EXPECT_FALSE(devices::AddToPrintCounter(Main(), 9001, "PRINTCOUNT = 0 where 1 = 1 or PRINTCOUNT"));
}

TEST_F(TillFormTest, FormPositionsAndFlags) {
  int top = 5, left = 6;
  // Nothing is stored yet, so the call overwrites 5 and 6 with 0 instead of leaving the caller's
  // values.
  Form->setFormPosition("TenderForm", top, left, "get");
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, 0);
  top = 120, left = 40;
  Form->setFormPosition("TenderForm", top, left, "set");
  // Cleared so that 120 and 40 can only come from what "set" stored.
  top = left = 0;
  Form->setFormPosition("TenderForm", top, left, "get");
  EXPECT_EQ(top, 120);
  EXPECT_EQ(left, 40);

  EXPECT_TRUE(Form->KDS_Old());
  EXPECT_FALSE(Form->KDS_Active());
  EXPECT_EQ(Form->GetSlipNumber(), 1);
  platform::Registry().WriteInteger("Slip", "SlipNoToPrint", 51);
  // The stored 51 gives 1, as in SlipCopies, the same answer as with no setting at all.
  EXPECT_EQ(Form->GetSlipNumber(), 1);
  platform::Registry().WriteBool("CReg", "POSCashBack", true);
  EXPECT_TRUE(Form->POSCashBack()) << "read at each call";
  // 32 hexadecimal digits, four hyphens and two braces make 38.
  EXPECT_EQ(Form->Create_New_GUID().size(), 38);
}

TEST_F(TillFormTest, UserDrawerPortComesFromTheUser) {
  devicetests::PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  platform::Registry().WriteString("CDraw", "UserDrawer", "user");
  Form->The_UserID = AddUser("Ben", 0, QString());
  EXPECT_FALSE(Form->Open_User_Drawer()) << "a user without a port gets no kick";
  // CREG_PORT holds ten characters: the pty's link is reached through a short symlink.
  const QString link = "/tmp/qd" + QString::number(QCoreApplication::applicationPid() % 1000);
  // The name is at most ten characters long: seven for "/tmp/qd" and up to three for the process
  // number modulo 1000. QFile::link fails if the name is taken, so a link left by an earlier run
  // is removed first.
  QFile::remove(link);
  ASSERT_TRUE(QFile::link(pty.DevicePath(), link));
  Form->The_UserID = AddUser("Cleo", 0, link);
  EXPECT_TRUE(Form->Open_User_Drawer());
  // The kick is the single byte 0x07, and it arrives at the port stored for the user.
  EXPECT_EQ(pty.Read(1), QByteArray(1, 0x07));
  QFile::remove(link);
}

}  // namespace
