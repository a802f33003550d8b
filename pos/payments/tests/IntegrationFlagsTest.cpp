// The main form's integration flags fill the card terminal's settings and this till's switch from the
// "innervation" row of a fresh store database.
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"

namespace {

using namespace backoffice;

// Each test writes the till's file and the row, then has the form read both. fInnerGActie follows
// the row's switch, while fInnerTActie also needs Terminal_Active in the till's file.
class IntegrationFlagsTest : public BackOfficeTest {
protected:
  void Row(bool active) {
    // Replaces any earlier row and commits, so the form finds exactly this one. Settings 2, 4 and
    // 5 are not supplied.
    ExecSql(Sql(), "delete from INTEGRATION where INT_NAME = 'innervation'");
    ExecSql(Sql(),
            "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_IP, INT_PORT, INT_SETTING1_VALUE, "
            "INT_SETTING6_VALUE, INT_SETTING7_VALUE, INT_SETTING8_VALUE, INT_SETTING9_VALUE) "
            "values (951, 'innervation', ?, '10.0.0.7', 5000, 'M-9', 'true', '75', '20000', 'Sureswipe')",
            {active});
    Commit();
  }
};

TEST_F(IntegrationFlagsTest, ActiveRowFillsTheCardTerminal) {
  Home.WriteFile("files/settings.ini", "[Innervation]\nTerminal=T-4\nTerminal_Active=1\n");
  Row(true);
  Form->ReadIntegrationFlags();
  EXPECT_TRUE(Form->fInnerGActie);
  EXPECT_TRUE(Form->fInnerTActie);
  const RInnerAuth& a = Form->fInnerAuth;
  EXPECT_EQ(a.IntType, "Sureswipe");
  EXPECT_EQ(a.Merchant_No, "M-9");
  EXPECT_EQ(a.Terminal, "T-4");
  EXPECT_EQ(a.Host_IP, "10.0.0.7");
  // Stored as the number 5000, kept as text.
  EXPECT_EQ(a.Host_PORT, "5000");
  EXPECT_EQ(a.TimeOut, 20000);
  EXPECT_TRUE(a.CashBack);
  EXPECT_EQ(a.CashBackLimit, platform::Currency(75));
}

TEST_F(IntegrationFlagsTest, RowSwitchedOffTurnsTheTillsTerminalOff) {
  Home.WriteFile("files/settings.ini", "[Innervation]\nTerminal=T-4\nTerminal_Active=1\n");
  Row(false);
  // Set to true beforehand, so the check below shows that the flag is actively cleared although
  // the till's file still says 1.
  Form->fInnerTActie = true;
  Form->ReadIntegrationFlags();
  EXPECT_FALSE(Form->fInnerGActie);
  EXPECT_FALSE(Form->fInnerTActie);
  // The row does hold M-9, but a switched-off row must not fill the record.
  EXPECT_EQ(Form->fInnerAuth.Merchant_No, "");
}

}  // namespace
