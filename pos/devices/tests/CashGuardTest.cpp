// The cash recycler's connection on our simulator: what it asks the library, the texts it answers with,
// and what a payment, a refund and a return of inserted cash make of the device's answers.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/devices/CashGuard.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/TestEnv.h"

namespace {

using platform::Currency;

Currency M(const char* text) { return Currency::FromString(QString::fromLatin1(text)); }

// Swaps the driver factory for one that hands out a simulator. The connection owns the simulator,
// and Sim only points at it. The tests use Sim right after building a connection, so they rely on
// the constructor calling the factory.
class CashGuardTest : public ::testing::Test {
protected:
  // Leaves its calls behind when the connection that owns it goes.
  struct RecordingSimulator : TCashGuardSimulator {
    explicit RecordingSimulator(QStringList& out) : Out(out) {}
    // Calls made while the connection is being destroyed, such as the last logout, can be read
    // only from this copy, because Sim dangles by then.
    ~RecordingSimulator() override { Out = Calls; }
    QStringList& Out;
  };
  void SetUp() override {
    // The factory is static and shared by the whole process. The replacement captures this
    // fixture, so it must be put back before the fixture goes.
    fSaved = TCashGuard_Connection::DriverFactory;
    TCashGuard_Connection::DriverFactory = [this] {
      auto sim = std::make_unique<RecordingSimulator>(CallsOfTheLast);
      // The pointer is taken before the return hands ownership to the connection.
      Sim = sim.get();
      return sim;
    };
  }
  void TearDown() override { TCashGuard_Connection::DriverFactory = fSaved; }

  // Points at the simulator of the newest connection, and is valid only while that connection
  // lives.
  TCashGuardSimulator* Sim = nullptr;
  QStringList CallsOfTheLast;

private:
  std::function<std::unique_ptr<TCashGuardDriver>()> fSaved;
};

TEST_F(CashGuardTest, ConnectsLogsInAndShutsDownOnce) {
  {
    // The blank after the name is dropped, and an empty second argument adds no colon. The empty
    // third argument logs in as number 1.
    TCashGuard_Connection cg("COM3 ", "", "");
    EXPECT_EQ(cg.ConnectionText(), "Type:RS232;Name:COM3;");
    QString response;
    ASSERT_TRUE(cg.Make_CG_Connection(response));
    // A full connection that succeeds leaves the text empty, whereas LogIn_CG called by itself
    // reports its success in words.
    EXPECT_EQ(response, "");
    EXPECT_EQ(cg.fLogInState, 1);
    cg.Close_CGConnection();
    EXPECT_EQ(cg.fLogInState, 0);
    cg.Close_CGConnection();  // logged out and shut down already: asks nothing
    ASSERT_TRUE(cg.LogIn_CG(response));
    EXPECT_EQ(response, "loginStrCG: Success");
  }  // freed: logs out, and the library, shut down once, is not shut down again
  // The second login follows exit directly, without a new register or init, and the list ends with
  // a logout but no second exit.
  EXPECT_EQ(CallsOfTheLast, QStringList({"register", "init Type:RS232;Name:COM3; AskPayOutAmountLimit:4900;",
                                        "login CR 1|Cashier 1", "logout", "exit", "login CR 1|Cashier 1",
                                        "logout"}));

  TCashGuard_Connection host("10.0.0.5", "3101", "7");
  // The type stays RS232 for a network address too. Only the name changes, to host and port joined
  // by a colon.
  EXPECT_EQ(host.ConnectionText(), "Type:RS232;Name:10.0.0.5:3101;");
}

TEST_F(CashGuardTest, EachStepAnswersWithItsWordAndTheResultText) {
  // The cases follow the order of the steps: register, init, login. A failure text is the step's
  // word, the result's text and the code, where initCG answers as Init. Code 20 has no text of its
  // own and gets the fallback.
  struct {
    const char* Function;
    int Code;
    const char* Response;
    const char* Stopped;  // the last call made
  } cases[] = {
      {"registerEvents3CG", 1, "registerEvents3CG: The cash changer is busy so the command couldn\u2019t be sent to it: 1",
       "register"},
      {"initCG", 6, "Init: Time out occurred during a request: 6", "init"},
      {"loginStrCG", 13,
       "loginStrCG: The function called cannot be performed at this time as the cash changer denies it: 13", "login"},
      {"loginStrCG", 20, "loginStrCG: Response code not found: 20", "login"},
  };
  for (const auto& c : cases) {
    TCashGuard_Connection cg("127.0.0.1", "3101", "2");
    Sim->Results.insert(c.Function, c.Code);
    QString response;
    EXPECT_FALSE(cg.Make_CG_Connection(response)) << c.Function;
    EXPECT_EQ(response, QString::fromUtf8(c.Response));
    EXPECT_EQ(cg.fLogInState, 0);
    // The simulator records arguments after the name, so only the first word is compared.
    EXPECT_EQ(Sim->Calls.last().section(' ', 0, 0), c.Stopped) << "it stops at the step that failed";
    // The raw code stays readable in this global after the call, next to the text made from it.
    EXPECT_EQ(CG_LastResult, c.Code);
  }
  EXPECT_EQ(TCashGuard_Connection::ResultText(0), "Success");
  EXPECT_EQ(TCashGuard_Connection::ResultText(-1), "Response code not found: -1");
  EXPECT_TRUE(TCashGuard_Connection::ResultText(11).endsWith("configured in cglogics.ini): 11"));
}

// One payment: the amount asked, the device's answer as a result code and the cents left unpaid,
// and what the till must make of them.
struct RPayCase {
  const char* Name;
  const char* Amount;
  int Result;
  int NotPaid;
  bool Paid;
  const char* Sent;  // the amountDueCG call
  const char* Response;
};

// A payment counts as paid only when the code is 0 and nothing is left unpaid: code 0 with 200
// cents left is still false. Amounts go out in whole cents, so 12.3456 is 1234.56 cents and is
// sent as 1235, and a refund is negative. The unpaid rest is shown without trailing zeros, 150
// cents as 1.5. Code 4 has a message of its own, without the call's name or the code.
const RPayCase kPays[] = {
    {"PaymentInCents", "4.55", 0, 0, true, "amountDue 455 31", "amountDueCG: Success"},
    {"RefundPaysOut", "-1.00", 0, 0, true, "amountDue -100 31", "amountDueCG: Success"},
    {"AFractionOfACentIsRounded", "12.3456", 0, 0, true, "amountDue 1235 31", "amountDueCG: Success"},
    {"ChangeLeftUnpaid", "10.00", 0, 200, false, "amountDue 1000 31",
     "Change not available: 2\r\namountDueCG: Success"},
    {"NotEnoughInserted", "10.00", 4, 0, false, "amountDue 1000 31", "Cash Inserted Is Not Enough"},
    {"NoDenominations", "10.00", 8, 150, false, "amountDue 1000 31",
     "Change not available: 1.5\r\namountDueCG: Payout not possible due to lack of suitable denominations: 8"},
};

// GoogleTest finds this by argument type and shows the case's name on a failure, instead of the
// bytes of the struct.
void PrintTo(const RPayCase& c, std::ostream* os) { *os << c.Name; }

// The fixture is not parameterized itself, so the parameter comes in through WithParamInterface.
class CashGuardPayTest : public CashGuardTest, public ::testing::WithParamInterface<RPayCase> {};

TEST_P(CashGuardPayTest, SettlesOnlyWhenNothingIsLeftUnpaid) {
  const RPayCase& c = GetParam();
  TCashGuard_Connection cg("127.0.0.1", "3101", "");
  Sim->Results.insert("amountDueCG", c.Result);
  Sim->NotPaid = c.NotPaid;
  QString response;
  EXPECT_EQ(cg.ProcessPayment(31, M(c.Amount), response), c.Paid);
  EXPECT_EQ(response, c.Response);
  // The payment runs without a separate Make_CG_Connection, so only the last call is compared. The
  // 31 passed in comes back as its last word.
  EXPECT_EQ(Sim->Calls.last(), c.Sent);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which new entries in kPays must respect.
INSTANTIATE_TEST_SUITE_P(Payments, CashGuardPayTest, ::testing::ValuesIn(kPays),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CashGuardTest, PresentedCashAndItsReturn) {
  TCashGuard_Connection cg("127.0.0.1", "3101", "");
  QString response;
  ASSERT_TRUE(cg.Make_CG_Connection(response));
  EXPECT_EQ(cg.GetPresentedAmount(), Currency());
  // Stands for the device reporting inserted cash, in cents: 2550 becomes 25.50.
  Sim->Present(2550);
  EXPECT_EQ(cg.GetPresentedAmount(), M("25.50"));
  EXPECT_TRUE(cg.ReturnInsertedCash(0, response));
  EXPECT_EQ(response, "Return Cash: Success");
  Sim->Results.insert("regretCG", 5);
  EXPECT_FALSE(cg.ReturnInsertedCash(0, response));
  EXPECT_EQ(response, "Return Cash: The cash changer was closed so the command couldn\u2019t be sent to it: 5");
  // The first three calls, register, init and login, are skipped. This has to come before the next
  // connection, which makes Sim point at another simulator.
  EXPECT_EQ(Sim->Calls.mid(3), QStringList({"regret 0", "regret 0"}));
  TCashGuard_Connection again("127.0.0.1", "3101", "");
  EXPECT_EQ(again.GetPresentedAmount(), Currency()) << "a new connection starts from nothing presented";
}

// The vendor's library as the till loads it: the C calls our simulator library records, the amount
// callback reaching the connection, and a library that lacks a call.
class CashGuardLibraryTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    fSaved = TCashGuard_Connection::DriverFactory;
    // The setting is read when a connection is made, so a test must write CashGuardDriver before
    // it builds one.
    TCashGuard_Connection::DriverFactory = [this] {
      return std::make_unique<TCashGuardLibrary>(Reg.ReadString("CReg", "CashGuardDriver", ""));
    };
    // The simulator reads the path with getenv and fopen, so it is handed over as encoded file
    // name bytes.
    qputenv("QUELTO_CG_SIM_LOG", QFile::encodeName(Home.Path("cg.log")));
  }
  void TearDown() override {
    TCashGuard_Connection::DriverFactory = fSaved;
    for (const char* v : {"QUELTO_CG_SIM_LOG", "QUELTO_CG_SIM_PRESENTED", "QUELTO_CG_SIM_NOTPAID"}) qunsetenv(v);
  }
  QStringList Calls() { return devicetests::SimLog(Home.Path("cg.log")); }
  platform::Registry Reg{Home.RegistryFile()};

private:
  std::function<std::unique_ptr<TCashGuardDriver>()> fSaved;
};

TEST_F(CashGuardLibraryTest, TheLibraryGetsTheCallsAndReportsThePresentedCash) {
  Reg.WriteString("CReg", "CashGuardDriver", testsupport::SimLibrary("quelto_cashguard_sim"));
  qputenv("QUELTO_CG_SIM_PRESENTED", "1250");
  qputenv("QUELTO_CG_SIM_NOTPAID", "50");
  {
    TCashGuard_Connection cg("127.0.0.1", "3101", "4");
    QString response;
    ASSERT_TRUE(cg.Make_CG_Connection(response)) << response.toStdString();
    // The simulator reports the 1250 cents through the callback given at registration and then
    // leaves 50 unpaid, so the payment fails although its code is 0.
    EXPECT_FALSE(cg.ProcessPayment(88, M("4.55"), response));
    EXPECT_EQ(response, "Change not available: 0.5\r\namountDueCG: Success");
    EXPECT_EQ(cg.GetPresentedAmount(), M("12.50"));
    EXPECT_TRUE(cg.ReturnInsertedCash(0, response));
  }
  // Read after the block has ended, because the logout and exit are recorded only when the
  // connection is destroyed.
  EXPECT_EQ(Calls(), QStringList({"registerEvents3CG register Events 3CG",
                                  "initCG Type:RS232;Name:127.0.0.1:3101; AskPayOutAmountLimit:4900; Init Cash Guard",
                                  "loginStrCG CR 4|Cashier 4|Logging in", "amountDueCG 455 88 do", "regretCG 0 Regret",
                                  "logoutCG Logout", "exitCG Exit Cash Guard"}));

  Reg.WriteString("CReg", "CashGuardDriver", testsupport::SimLibrary("quelto_cashguard_sim_partial"));
  TCashGuard_Connection partial("127.0.0.1", "3101", "4");
  QString response;
  // The library loads without amountDueCG. The missing call gives the result -1, which has no text
  // of its own, and an unpaid rest of 0.
  EXPECT_FALSE(partial.ProcessPayment(88, M("1.00"), response));
  EXPECT_EQ(response, "Change not available: 0\r\namountDueCG: Response code not found: -1");
}

}  // namespace
