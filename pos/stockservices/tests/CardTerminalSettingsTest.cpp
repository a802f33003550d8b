// The card-terminal settings the program settings hand to the main form: every field of the record, the
// host "local", a blank terminal kind, the cash-back limit and the store-wide switch over this till's.
#include <gtest/gtest.h>

#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/GlobalFunctionsU.h"

namespace {

using namespace backoffice;

// RArgs holds a full set of valid settings, and Set passes them to the main form's SetInnerValue
// in its long argument order. A test changes only the field it is about and then reads the result
// from the form's fInnerAuth and fInnerTActie. The store-wide switch fInnerGActie is not an
// argument, so it must be set on the form before Set is called.
class CardTerminalSettingsTest : public BackOfficeTest {
protected:
  struct RArgs {
    QString type = "Transaction Junction", merchant = "M-77", terminal = "T-9", host = "10.1.1.20";
    bool active = true, log = true, tenderDefault = true, overrideRPrompt = false, testMode = true, cashBack = true;
    QString limit = "150.50";
    int timeOut = 30000;
    QString port = "4245", pos = "POS-2", store = "S-1", chain = "C-3";
  };
  void Set(const RArgs& a) {
    // The literal true after a.active is the same for every case, so no test here depends on that
    // argument.
    Form->SetInnerValue(a.type, a.merchant, a.terminal, a.host, a.active, true, a.log, a.tenderDefault,
                        a.overrideRPrompt, a.testMode, a.cashBack, a.limit, a.timeOut, a.port, a.pos, a.store, a.chain);
  }
};

TEST_F(CardTerminalSettingsTest, FillsTheWholeRecord) {
  // The till's switch ends up on only when this one and the `active` argument are both true.
  Form->fInnerGActie = true;
  Set({});
  const RInnerAuth& r = Form->fInnerAuth;
  EXPECT_TRUE(Form->fInnerTActie);
  EXPECT_EQ(r.IntType, "Transaction Junction");
  EXPECT_EQ(r.Merchant_No, "M-77");
  EXPECT_EQ(r.Terminal, "T-9");
  EXPECT_EQ(r.Host_IP, "10.1.1.20");
  EXPECT_EQ(r.Host_PORT, "4245");
  EXPECT_EQ(r.TimeOut, 30000);
  EXPECT_TRUE(r.Log);
  EXPECT_TRUE(r.TestMode);
  EXPECT_TRUE(r.TenderDefault);
  EXPECT_FALSE(r.OverrideRPrompt);
  EXPECT_TRUE(r.CashBack);
  // Compared as currency amounts, so "150.50" and "150.5" are equal.
  EXPECT_EQ(r.CashBackLimit, platform::Currency::FromString(u"150.5"));
  EXPECT_EQ(r.pos, "POS-2");
  EXPECT_EQ(r.store, "S-1");
  EXPECT_EQ(r.chain, "C-3");
}

TEST_F(CardTerminalSettingsTest, LocalHostBlankKindLimitAndTheStoreSwitch) {
  struct Case {
    const char* what;
    bool storeOn;
    RArgs args;
    QString type, host;
    const char* limit;
    bool tillOn;
  };
  RArgs local;
  local.host = "local";
  RArgs blank;
  blank.type = "  ";
  RArgs badLimit;
  // A decimal comma does not count as a number here, so "12,5" is refused just like a word.
  badLimit.limit = "12,5";
  RArgs wordLimit;
  wordLimit.limit = "lots";
  RArgs noLimit;
  noLimit.limit = " ";
  RArgs tillOff;
  tillOff.active = false;
  const Case cases[] = {
      {"\"local\" is this computer", true, local, "Transaction Junction", LocalIp(), "150.5", true},
      {"a blank kind is Sureswipe", true, blank, "Sureswipe", "10.1.1.20", "150.5", true},
      {"a limit that is no number keeps the last", true, badLimit, "Transaction Junction", "10.1.1.20", "99", true},
      {"a word keeps it too", true, wordLimit, "Transaction Junction", "10.1.1.20", "99", true},
      {"a blank limit is none", true, noLimit, "Transaction Junction", "10.1.1.20", "0", true},
      {"the store switch off keeps the till off", false, RArgs{}, "Transaction Junction", "10.1.1.20", "150.5", false},
      {"the till switch off", true, tillOff, "Transaction Junction", "10.1.1.20", "150.5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form->fInnerGActie = c.storeOn;
    // Starts as on, so a false result must come from the call itself.
    Form->fInnerTActie = true;
    // A limit that none of the arguments contains: 99 afterwards means the old limit was kept, as
    // with "lots", while a blank limit gives 0.
    Form->fInnerAuth.CashBackLimit = 99;
    Set(c.args);
    EXPECT_EQ(Form->fInnerAuth.IntType, c.type);
    EXPECT_EQ(Form->fInnerAuth.Host_IP, c.host);
    EXPECT_EQ(Form->fInnerAuth.CashBackLimit.ToString(), c.limit);
    EXPECT_EQ(Form->fInnerTActie, c.tillOn);
  }
  // The "local" case compares the host with LocalIp() itself, so it would also pass if that were
  // empty or just "local"; these two checks rule that out.
  EXPECT_FALSE(LocalIp().isEmpty());
  EXPECT_NE(LocalIp(), "local");
}

}  // namespace
