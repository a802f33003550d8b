// Order tickets: through a loopback stand-in of the local application server, or through a stand-in of
// the printing library that records its arguments and the two box snapshots as they arrive.
#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtNetwork/QTcpServer>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "shared/OrderSnapshot.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

using TPath = TMainForm::ROrderPrint::TPath;

// Sends one order ticket through Print_DLL_Orders and checks which way it went, what arrived there
// and what the cashier was told. The tests install a recording library, a fake server or both, and
// Print always passes the same order. The library writes its calls to a log that LibraryCalls
// reads back, while the server keeps its own list, so a ticket printed twice or nowhere shows up.
// The main rule is that the till prints by itself only when the server cannot have taken the
// order.
const QDateTime kTableTime(QDate(2026, 12, 19), QTime(12, 0));

// Two rows of an order box: an item with an accent, and its modifier; then the empty last row.
QList<QStringList> OrderRows() {
  // Each row has the full number of cells; those left blank still appear in the snapshot as empty
  // fields between commas.
  QStringList item(ordersnapshot::kCells), modifier(ordersnapshot::kCells), empty(ordersnapshot::kCells);
  item[0] = "2";
  item[1] = QString::fromUtf8("Cr\u00e8me \"Br\u00fbl\u00e9e\"");
  item[2] = "12:00:01";
  item[3] = "17";
  item[4] = "kitchen";
  modifier[0] = "2";
  modifier[1] = " # no sugar, please";
  modifier[4] = "kitchen";
  return {item, modifier, empty};
}

// The order box's snapshot, byte for byte as the printing side reads it.
const QByteArray kGoldenOrderBox =
    "2,\"Cr\xe8me \"\"Br\xfbl\xe9" "e\"\"\",12:00:01,17,kitchen,,,,,,,,,,,,\r\n"
    "2,\" # no sugar, please\",,,kitchen,,,,,,,,,,,,\r\n"
    ",,,,,,,,,,,,,,,,\r\n";

class OrderTicketsTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    MainForm = &Form;
    Log = Home.Path("printworks.log");
    // The till sends this password as the first argument of its server call, so it must match the
    // one the fake server is started with.
    Home.WriteFile("files/localserver.ini", "[LocalServer]\nPassword=kitchen-secret\n");
  }
  void TearDown() override { MainForm = nullptr; }

  // Copies the chosen build into the program folder under the name the till loads. A test that
  // skips this runs without a library.
  void InstallLibrary(const QString& build = "quelto_printworks_stub") {
    ASSERT_TRUE(QFile::copy(testsupport::SimLibrary(build), Home.Path("libPrintworks.so")));
  }
  void UseServer(quint16 port) {
    platform::Registry r;
    r.WriteBool("Slip", "SendOrderViaServer", true);
    r.WriteString("Slip", "SendOrderIP", "127.0.0.1");
    r.WriteInteger("Slip", "SendOrderPort", port);
  }
  // The answers are chosen to tell neighbouring arguments apart: of the three flags only the
  // middle one is true, and the numbers 3, 77 and 4 all differ.
  TMainForm::ROrderPrint Print(QString& message, const QString& mode = {}) {
    return Form.Print_DLL_Orders(3, false, true, false, "sendorder", "12", "MAIN STORE", "Thandi", kTableTime,
                                 kTableTime, 77, 4, ordersnapshot::Write(OrderRows()), QByteArray("c\r\n"), mode,
                                 message);
  }
  // The library's recorded calls, each as its key=value lines.
  QList<QMap<QString, QString>> LibraryCalls() const {
    QList<QMap<QString, QString>> calls;
    QFile f(Log);
    // No log file means the library was never called, so the result is empty and not an error.
    if (!f.open(QIODevice::ReadOnly)) return calls;
    QMap<QString, QString> call;
    for (const QByteArray& raw : f.readAll().split('\n')) {
      const QString line = QString::fromUtf8(raw);
      // A blank line ends a call, and only then is it added to the list.
      if (line.isEmpty()) {
        if (!call.isEmpty()) calls << call;
        call.clear();
        continue;
      }
      // Splits at the first equals sign only, so a value may contain further ones.
      call.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return calls;
  }

  TMainForm Form;
  QString Log;
  ScopedEnv LogEnv{"QUELTO_PRINTWORKS_LOG", ""};
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(OrderTicketsTest, TheTillsLibraryGetsEveryArgumentAndTheSnapshotBytes) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  ScopedEnv answer("QUELTO_PRINTWORKS_MESSAGE", "Printer kitchen_p not found");
  // The text left in the message must be replaced by the library's answer. The ticket still counts
  // as delivered although that answer reports a printer problem.
  QString message = "left over";
  const auto outcome = Print(message, "per item");
  EXPECT_EQ(outcome.Path, TPath::Till);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  EXPECT_EQ(message, "Printer kitchen_p not found");
  const auto calls = LibraryCalls();
  ASSERT_EQ(calls.size(), 1);
  // The time is passed as days since 30 December 1899: 19 December 2026 is day 46375, and noon
  // adds a half. The boxes are logged as hex, so "c" with its line end reads 630d0a.
  const QMap<QString, QString> expected{
      {"export", "Print_Orders"}, {"call", "1"},          {"row", "3"},
      {"preview", "false"},       {"resend", "true"},     {"cancel", "false"},
      {"printer", "sendorder"},   {"table", "12"},        {"location", "MAIN STORE"},
      {"waiter", "Thandi"},       {"time", "46375.500000"}, {"date", "46375.500000"},
      {"id", "77"},               {"patrons", "4"},       {"orderbox", QString::fromLatin1(kGoldenOrderBox.toHex())},
      {"confirmedbox", "630d0a"}, {"mode", "per item"},   {"messagesize", "4096"}};
  EXPECT_EQ(calls[0], expected);
}

struct RLibraryFault {
  const char* name;
  const char* build;  // nullptr: no library in the program folder
  const char* shown;
};

class PrintworksFaults : public OrderTicketsTest, public ::testing::WithParamInterface<RLibraryFault> {};

TEST_P(PrintworksFaults, NothingPrintsAndTheCashierIsTold) {
  // Without a build the program folder has no library at all; the other case has one that loads
  // but lacks the function.
  if (GetParam().build) InstallLibrary(GetParam().build);
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  Dialogs->ExpectMessage(GetParam().shown);
  QString message;
  const auto outcome = Print(message);
  EXPECT_EQ(outcome.Path, TPath::Till);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::NotDelivered);
  // The caller gets a reason besides the dialog, and the log shows that no ticket was printed.
  EXPECT_FALSE(outcome.Reason.isEmpty());
  EXPECT_TRUE(LibraryCalls().isEmpty());
  ASSERT_EQ(Dialogs->ShownDialogs().size(), 1u);
  EXPECT_EQ(Dialogs->ShownDialogs()[0].text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintworksFaults,
    ::testing::Values(RLibraryFault{"Missing", nullptr, "libPrintworks.so not found / not loaded"},
                      RLibraryFault{"WithoutTheExport", "quelto_printworks_stub_partial", "\"Print_Orders\" function not found"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RKeepCase {
  const char* name;
  bool freeAfterPrint;
  QStringList calls;  // the library's own count at each call
};

class PrintworksKeep : public OrderTicketsTest, public ::testing::WithParamInterface<RKeepCase> {};

// The library counts its own calls, and the count starts again when it is loaded afresh. Two
// prints therefore give 1 and 1 if it is freed in between, and 1 and 2 if it stays loaded.
TEST_P(PrintworksKeep, TheLibraryStaysLoadedOnlyWhileItIsNotFreedAfterPrinting) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  platform::Registry().WriteBool("CReg", "freePrintDll", GetParam().freeAfterPrint);
  QString message;
  Print(message);
  Print(message);
  QStringList counts;
  for (const auto& c : LibraryCalls()) counts << c["call"];
  EXPECT_EQ(counts, GetParam().calls);
  // The form's handle must agree with the setting: empty after freeing, set while the library is
  // kept.
  EXPECT_EQ(Form.fPrintDll != nullptr, !GetParam().freeAfterPrint);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintworksKeep,
                         ::testing::Values(RKeepCase{"Freed", true, {"1", "1"}}, RKeepCase{"Kept", false, {"1", "2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Through the local application server ---

TEST_F(OrderTicketsTest, AReachableServerGetsOneCallWithEveryArgumentAndTheTillPrintsNothing) {
  // The library is installed although the server should print, so that a ticket printed here by
  // mistake would show in the log.
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  auto server = testsupport::FakeLocalServerTls("kitchen-secret");
  UseServer(server->Port());
  QString message;
  const auto outcome = Print(message);
  EXPECT_EQ(outcome.Path, TPath::Server);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  const auto calls = server->CallsOf("Print_DLL_Orders");
  ASSERT_EQ(calls.size(), 1);
  // The server takes the arguments in another order than the till's call: the leading 3 goes
  // between the sale's 77 and the 4. Both boxes travel as Base64, and the dates as day numbers.
  const QJsonArray expected{"kitchen-secret", false, true, false, "sendorder", "12", "MAIN STORE", "Thandi",
                            46375.5, 46375.5, 77, 3, 4, QString::fromLatin1(ordersnapshot::Write(OrderRows()).toBase64()),
                            QString::fromLatin1(QByteArray("c\r\n").toBase64())};
  EXPECT_EQ(calls[0].Sent, expected);
  EXPECT_TRUE(LibraryCalls().isEmpty());
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

TEST_F(OrderTicketsTest, AnUnreachableServerIsToldAndTheTillPrintsInstead) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  quint16 closed = 0;
  {
    // Listening for a moment gets a port from the system; once the socket is closed, nothing
    // answers there and the connection fails.
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost);
    closed = gone.serverPort();
  }
  UseServer(closed);
  Dialogs->ExpectMessage("Headsup - Not able to find local server to print Order");
  QString message;
  const auto outcome = Print(message);
  EXPECT_EQ(outcome.Path, TPath::Till);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  // The warning does not stop the order: the till prints it once.
  EXPECT_EQ(LibraryCalls().size(), 1);
}

TEST_F(OrderTicketsTest, ACallTheServerRefusedBeforeRunningItPrintsInTheTill) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  auto server = testsupport::FakeLocalServerTls("kitchen-secret");
  // The server now wants credentials that the till does not have, so it turns the call away before
  // running it. Printing in the till cannot give a second ticket, and the cashier needs no
  // message.
  server->RequireCredentials("station", "other");
  UseServer(server->Port());
  QString message;
  const auto outcome = Print(message);
  EXPECT_EQ(outcome.Path, TPath::Till);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Delivered);
  EXPECT_TRUE(server->CallsOf("Print_DLL_Orders").isEmpty());
  EXPECT_EQ(LibraryCalls().size(), 1);
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

struct RLostAnswer {
  const char* name;
  testsupport::FakeServerMethodPeer::Script script;
};

class ServerAnswerLost : public OrderTicketsTest, public ::testing::WithParamInterface<RLostAnswer> {};

// The server received the call but its answer was lost or was an error, so nobody can tell whether
// the ticket came out. The outcome is Unknown, with a reason, and the till must neither print nor
// send it again.
TEST_P(ServerAnswerLost, ACallTheServerTookIsUnknownAndNotPrintedAgain) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  auto server = testsupport::FakeLocalServerTls("kitchen-secret");
  server->SetScript("Print_DLL_Orders", GetParam().script);
  UseServer(server->Port());
  QString message;
  const auto outcome = Print(message);
  EXPECT_EQ(outcome.Path, TPath::Server);
  EXPECT_EQ(outcome.Outcome, TKdsOutcome::Unknown);
  EXPECT_FALSE(outcome.Reason.isEmpty());
  EXPECT_EQ(server->CallsOf("Print_DLL_Orders").size(), 1);
  EXPECT_TRUE(LibraryCalls().isEmpty()) << "the server may have printed the tickets already";
  EXPECT_TRUE(Dialogs->ShownDialogs().empty());
}

using Script = testsupport::FakeServerMethodPeer::Script;
// One case cuts the connection without an answer, the other answers with an error. Both come after
// the call has arrived, which is why they are treated alike.
INSTANTIATE_TEST_SUITE_P(Cases, ServerAnswerLost,
                         ::testing::Values(RLostAnswer{"Dropped", Script{.Drop = true}},
                                           RLostAnswer{"ServerError", Script{.Error = "printer queue is full"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderTicketsTest, WithoutTheServerSettingTheTillPrintsAndNoServerIsAsked) {
  InstallLibrary();
  qputenv("QUELTO_PRINTWORKS_LOG", Log.toUtf8());
  auto server = testsupport::FakeLocalServerTls("kitchen-secret");
  UseServer(server->Port());
  // UseServer has just switched the server on, so the setting is turned off after it. The address
  // and port stay valid, which shows that the setting alone decides.
  platform::Registry().WriteBool("Slip", "SendOrderViaServer", false);
  QString message;
  EXPECT_EQ(Print(message).Path, TPath::Till);
  EXPECT_TRUE(server->Calls().isEmpty());
  EXPECT_EQ(LibraryCalls().size(), 1);
}

}  // namespace
