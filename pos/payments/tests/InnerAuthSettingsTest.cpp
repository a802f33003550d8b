// The card-terminal settings read from the "innervation" row of a fresh store database and this till's
// settings file: every field, the fallbacks of unreadable values, the host's special cases, and a row that
// is missing or switched off.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "pos/core/SettingsFiles.h"
#include "pos/payments/InnerAuthSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/StoreDb.h"

namespace {

// Each test writes the row, and where needed the till's file, then calls ReadInnerAuth with a
// serial port name and checks the filled record. Two answers come back: the return value follows
// the row's INT_ACTIVE, while the active argument follows Terminal_Active in the till's file. Both
// sources must be written before the read.
class InnerAuthSettingsTest : public testsupport::StoreDbTest {
protected:
  QSqlDatabase Main() { return Db->QueltoDBConnection.Db(); }
  // The row as the settings editor keeps it: settings 1 to 12 (3 and 10 unused here).
  void Row(bool active, const QString& ip, const QVariant& port, const QStringList& s) {
    // Delete and insert share one transaction, and the delete comes first, so a test may call this
    // repeatedly in a loop and still leave a single row with id 950.
    Db->MainTransaction.StartTransaction();
    ExecSql(Main(), "delete from INTEGRATION where INT_NAME = 'innervation'");
    ExecSql(Main(),
            "insert into INTEGRATION (INT_ID, INT_NAME, INT_ACTIVE, INT_IP, INT_PORT, INT_SETTING1_VALUE, "
            "INT_SETTING2_VALUE, INT_SETTING4_VALUE, INT_SETTING5_VALUE, INT_SETTING6_VALUE, INT_SETTING7_VALUE, "
            "INT_SETTING8_VALUE, INT_SETTING9_VALUE, INT_SETTING11_VALUE, INT_SETTING12_VALUE) "
            "values (950, 'innervation', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {active, ip, port, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9]});
    // s needs ten entries, because s[0] to s[9] are indexed without a check. They skip the two
    // unused settings: s[2] lands in setting 4 and s[8] in setting 11.
    Db->MainTransaction.Commit();
  }
  void TillSettings(const QString& text) { Home.WriteFile("files/settings.ini", text); }
};

TEST_F(InnerAuthSettingsTest, FillsEveryFieldFromTheRowAndTheTill) {
  // Terminal, pos, TestMode and the active switch come from this file; the other fields checked
  // below come from the row.
  TillSettings("[Innervation]\nTerminal=T-9\nTJ_POS=POS-2\nTerminal_Active=1\nTerminal_TestMode=1\n");
  // The flags are spelled differently on purpose: "True", "1" and "TRUE" must all read as true,
  // whatever the case.
  Row(true, "10.0.0.5", 4245,
      {"M-77", "True", "1", "false", "TRUE", "150.50", "30000", "Sureswipe", "S-1", "C-3"});
  RInnerAuth a;
  bool active = false;
  ASSERT_TRUE(ReadInnerAuth(Main(), "/dev/ttyUSB0", a, active));
  EXPECT_TRUE(active);
  EXPECT_EQ(a.IntType, "Sureswipe");
  EXPECT_EQ(a.Merchant_No, "M-77");
  EXPECT_EQ(a.Terminal, "T-9");
  EXPECT_EQ(a.Host_IP, "10.0.0.5");
  // The port goes in as the number 4245 and comes out as text.
  EXPECT_EQ(a.Host_PORT, "4245");
  EXPECT_TRUE(a.Log);
  EXPECT_TRUE(a.TenderDefault);
  EXPECT_FALSE(a.OverrideRPrompt);
  EXPECT_TRUE(a.CashBack);
  EXPECT_EQ(a.CashBackLimit, platform::Currency::FromString(u"150.50"));
  EXPECT_EQ(a.TimeOut, 30000);
  EXPECT_EQ(a.pos, "POS-2");
  EXPECT_EQ(a.store, "S-1");
  EXPECT_EQ(a.chain, "C-3");
  EXPECT_TRUE(a.TestMode);
}

TEST_F(InnerAuthSettingsTest, UnreadableValuesFallBack) {
  // A time-out that is no number becomes 65000 and a limit that is no number becomes 0. " 1500 "
  // still reads as 1500 despite its blanks. For flags "-1" counts as true, but "yes" does not.
  const struct {
    const char* TimeOut;
    const char* Limit;
    const char* Flag;
    int WantTimeOut;
    const char* WantLimit;
    bool WantFlag;
  } cases[] = {{"", "", "", 65000, "0", false},     {"abc", "x", "yes", 65000, "0", false},
               {" 1500 ", "12", "0", 1500, "12", false}, {"65000", "0.5", "-1", 65000, "0.5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TimeOut);
    // One flag text fills all four flag settings, and the null port must come out as an empty
    // string.
    Row(true, "10.0.0.5", QVariant(), {"M", c.Flag, c.Flag, c.Flag, c.Flag, c.Limit, c.TimeOut, "Sureswipe", "", ""});
    RInnerAuth a;
    // Starts as true so that the check below proves the call cleared it.
    bool active = true;
    ASSERT_TRUE(ReadInnerAuth(Main(), "", a, active));
    EXPECT_FALSE(active);  // no settings file: this till's terminal is off
    EXPECT_EQ(a.TimeOut, c.WantTimeOut);
    EXPECT_EQ(a.CashBackLimit, platform::Currency::FromString(QString::fromLatin1(c.WantLimit)));
    EXPECT_EQ(a.Log, c.WantFlag);
    EXPECT_EQ(a.CashBack, c.WantFlag);
    EXPECT_EQ(a.Host_PORT, "");
  }
}

TEST_F(InnerAuthSettingsTest, HostIsThePcOrTheSerialPort) {
  // For Sureswipe, "local" in either case is replaced by this PC's address. Interswitch takes the
  // serial port passed to the call, whatever the row holds. The third type keeps the row's text
  // unchanged.
  const struct {
    const char* Type;
    const char* Ip;
    QString Want;
  } cases[] = {{"Sureswipe", "local", LocalIp()},
               {"Sureswipe", "LOCAL", LocalIp()},
               {"Interswitch", "10.0.0.5", "/dev/ttyUSB0"},
               {"Interswitch", "local", "/dev/ttyUSB0"},
               {"Transaction Junction", "https://pay.example", "https://pay.example"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Type) + " " + c.Ip);
    Row(true, c.Ip, 1, {"M", "", "", "", "", "", "", c.Type, "", ""});
    RInnerAuth a;
    bool active = false;
    ASSERT_TRUE(ReadInnerAuth(Main(), "/dev/ttyUSB0", a, active));
    EXPECT_EQ(a.Host_IP, c.Want);
    EXPECT_EQ(a.IntType, c.Type);
  }
}

TEST_F(InnerAuthSettingsTest, RowOffOrMissingLeavesTheRecord) {
  TillSettings("[Innervation]\nTerminal=T-9\nTerminal_Active=1\n");
  RInnerAuth before;
  before.Merchant_No = "KEEP";
  before.TimeOut = 1234;
  // The first pass leaves a switched-off row behind; the second deletes it, so both ways of having
  // no active row are covered.
  for (const bool withRow : {true, false}) {
    if (withRow) Row(false, "10.0.0.5", 1, {"M", "1", "1", "1", "1", "5", "1", "Sureswipe", "", ""});
    else {
      Db->MainTransaction.StartTransaction();
      ExecSql(Main(), "delete from INTEGRATION where INT_NAME = 'innervation'");
      Db->MainTransaction.Commit();
    }
    // A fresh copy for each pass, so a change made in one cannot hide in the next. If the
    // switched-off row were read, Merchant_No would become "M" and TimeOut 1.
    RInnerAuth a = before;
    bool active = false;
    EXPECT_FALSE(ReadInnerAuth(Main(), "", a, active));
    // Terminal_Active=1 in the till's file does not count without an active row.
    EXPECT_FALSE(active);
    EXPECT_EQ(a.Merchant_No, "KEEP");
    EXPECT_EQ(a.TimeOut, 1234);
  }
}

}  // namespace
