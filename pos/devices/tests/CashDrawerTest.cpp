// The cash drawer and the slip-printer codes on real peers: a socat pty pair for the drawer port and a
// printer device, a loopback listener for raw print jobs, and our driver simulator loaded as a library.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/devices/CashDrawer.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

using devices::TCashDrawer;
using devices::TDeviceResult;

namespace {

// Every test gets a fresh drawer whose port is one end of a live pty pair, so Pty reads back the
// bytes that really went out. Settings reach the drawer through Reg. Tests that change OpenVia
// just kick again, while those that change Port call ReadSettings first.
class CashDrawerTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pty.Ready()) << "socat pty pair did not start";
    // The port is written before ReadSettings, so the drawer starts out on the pty.
    Reg.WriteString("CDraw", "Port", Pty.DevicePath());
    Drawer.ReadSettings();
    // The lambda looks at SlipTarget when it is called, so a test can change the printer after
    // SetUp and even between two kicks.
    Drawer.SlipPrinter = [this] { return SlipTarget; };
    qputenv("QUELTO_USBCR_SIM_LOG", QFile::encodeName(Home.Path("usbcr.log")));
  }
  void TearDown() override {
    // Environment variables belong to the whole process. A code left behind, such as 5 for
    // OpenUSBcr, would make later tests in the same run fail.
    qunsetenv("QUELTO_USBCR_SIM_LOG");
    qunsetenv("QUELTO_USBCR_SIM_OPEN");
    qunsetenv("QUELTO_USBCR_SIM_DRAWER");
  }
  QStringList UsbCalls() { return devicetests::SimLog(Home.Path("usbcr.log")); }

  // Members are built in this order, so the registry and the pty exist before the drawer and
  // outlive it.
  platform::Registry Reg{Home.RegistryFile()};
  devicetests::PtyPair Pty;
  TCashDrawer Drawer;
  QString SlipTarget;
  testsupport::ScopedDialogs Dialogs;
};

// PData is hex text in either case, with blanks around it ignored: " 10 " goes out as the one byte
// 0x10, which is 16 and not 10.
TEST_F(CashDrawerTest, SerialKickWritesTheHexByteAndClosesThePort) {
  const struct {
    const char* data;
    QByteArray expected;
  } cases[] = {{"07", QByteArray(1, 0x07)}, {"a7", QByteArray(1, char(0xA7))}, {" 10 ", QByteArray(1, 0x10)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    Drawer.PData = c.data;
    const auto r = Drawer.OpenDrawer();
    EXPECT_EQ(r.Result, TDeviceResult::Sent) << r.Error.toStdString();
    EXPECT_EQ(Pty.Read(1), c.expected);
    EXPECT_FALSE(Drawer.cp_Drawer_G.isOpen()) << "a kick holds no port";
  }
  // Each round read one byte, so an empty pty here shows that a kick adds nothing after it, such
  // as a line end.
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

// Text that is not hex is an error the user is told about, while a blank value means there is no
// kick to send: the result is Off and no message is expected.
TEST_F(CashDrawerTest, BadOrEmptyKickByteSendsNothing) {
  Drawer.PData = "0g";
  Dialogs->ExpectMessage("Only enter Hex values like a7 or 10");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  Drawer.PData = "  ";
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Off);
  EXPECT_TRUE(Pty.Drain().isEmpty());
  EXPECT_FALSE(Drawer.cp_Drawer_G.isOpen());
}

TEST_F(CashDrawerTest, OnlyTheExactWaysOpenADrawer) {
  // The match is by exact case, and an empty text counts as an unknown way. That differs from
  // having no OpenVia value at all: the serial tests leave it unset and their kick goes to the
  // port.
  for (const char* via : {"Serial", "SERIAL", "printer", ""}) {
    Reg.WriteString("CDraw", "OpenVia", via);
    EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Off) << via;
  }
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

// A kick that does not go out is told every time and leaves the drawer on: once the drawer's cable is
// back, the next kick opens it.
TEST_F(CashDrawerTest, AFailedKickIsReportedEachTimeAndTheNextKickTriesAgain) {
  Drawer.DrawFlag = true;
  // The port is opened before the cable is cut, so the first kick meets a port that was good and
  // then died. That kick leaves it closed, so the second round starts from a closed port.
  ASSERT_TRUE(devices::EnsureOpen(Drawer.cp_Drawer_G));
  Pty.Cut();
  for (int i = 0; i < 2; ++i) {
    Dialogs->ExpectMessage("The cash drawer did not open: ");
    EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
    EXPECT_TRUE(Drawer.DrawFlag);
    EXPECT_FALSE(Drawer.cp_Drawer_G.isOpen());
  }

  // A port that will not open at all is a failed kick too, told the same way.
  Reg.WriteString("CDraw", "Port", Home.Path("no-such-port"));
  Drawer.ReadSettings();
  // Set again after ReadSettings, so that the check below judges the failed kick alone.
  Drawer.DrawFlag = true;
  Dialogs->ExpectMessage("cannot be opened");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_TRUE(Drawer.DrawFlag);

  devicetests::PtyPair newCable;
  ASSERT_TRUE(newCable.Ready());
  Reg.WriteString("CDraw", "Port", newCable.DevicePath());
  Drawer.ReadSettings();
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Sent);
  // This test sets no PData, so 0x07 is the byte sent by default.
  EXPECT_EQ(newCable.Read(1), QByteArray(1, 0x07));
}

// The values are sent up to the first empty one, and whatever follows the gap is dropped: 27, 112,
// 48, empty, 5 gives the three bytes 1b 70 30. One value before the gap is not enough, so 27,
// empty, 48, 112 gives an empty job, which still counts as Sent. Values are decimal, or hex after
// a dollar sign: $1B is 27.
TEST_F(CashDrawerTest, SlipKickSendsTheLeadingRunOfEscValuesAsOneRawJob) {
  devicetests::RawPortListener printer;
  SlipTarget = printer.Target();
  Reg.WriteString("CDraw", "OpenVia", "slipkick");
  const struct {
    const char* e[5];
    // The job with a zero in it needs its length given, because a QByteArray made from a plain
    // literal would end at the zero, after two of the five bytes.
    QByteArray expected;
  } cases[] = {
      {{nullptr, nullptr, nullptr, nullptr, nullptr}, QByteArray("\x1b\x70\x30\x70")},  // the defaults
      {{"27", "112", "0", "25", "250"}, QByteArray("\x1b\x70\x00\x19\xfa", 5)},
      {{"27", "", "48", "112", ""}, QByteArray()},
      {{"27", "112", "48", "", "5"}, QByteArray("\x1b\x70\x30")},
      {{"$1B", "$70", "", "", ""}, QByteArray("\x1b\x70")},
  };
  const char* names[] = {"Esc1", "Esc2", "Esc3", "Esc4", "Esc5"};
  for (const auto& c : cases) {
    for (int i = 0; i < 5; ++i) {
      // A null entry removes the value so that the default applies, whereas an empty text is
      // stored and ends the run. Deleting also clears what the case before had written.
      if (c.e[i]) Reg.WriteString("CDraw", names[i], c.e[i]);
      else Reg.DeleteValue("CDraw", names[i]);
    }
    SCOPED_TRACE(c.expected.toHex().toStdString());
    EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Sent);
    EXPECT_EQ(printer.NextJob(), c.expected);
  }
}

TEST_F(CashDrawerTest, SlipKickFailuresAreReportedNotTakenAsDone) {
  Reg.WriteString("CDraw", "OpenVia", "slipkick");
  // A value that is no number: the kick fails quietly on this path, PrintOUT itself throws.
  Reg.WriteString("CDraw", "Esc2", "p");
  SlipTarget = Home.Path("slip.bin");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_THROW(Drawer.PrintOUT("27", "p", "", "", ""), platform::Exception);
  // The bad value is found before anything is written, so the target was not even created.
  EXPECT_FALSE(QFile::exists(SlipTarget));
  // A printer nobody listens on.
  Reg.DeleteValue("CDraw", "Esc2");
  // Esc2 is deleted again, so the bytes are the valid defaults and only the connection can fail.
  // Unlike the bad value, this failure is shown to the user.
  SlipTarget = "tcp://127.0.0.1:1";
  Dialogs->ExpectMessage("Error : ");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
}

TEST_F(CashDrawerTest, CutAndPrinterKickGoToThePrinterAsRawBytes) {
  // The cut goes to the printer port, a device.
  Reg.WriteString("Slip", "ProtName", Pty.DevicePath());
  devices::TDeviceOutcome r;
  // The return value tells whether cutting is switched on, and r tells what became of the job.
  // Here both say that nothing was to be done.
  EXPECT_FALSE(Drawer.CutReceipt1(&r)) << "cutting is off by default";
  EXPECT_EQ(r.Result, TDeviceResult::Off);
  EXPECT_TRUE(Pty.Drain().isEmpty());

  Reg.WriteBool("Slip", "CutInvoice", true);
  EXPECT_TRUE(Drawer.CutReceipt1(&r));
  EXPECT_EQ(r.Result, TDeviceResult::Sent);
  // Ten times three bytes, then four more, makes 34 bytes. Read is given that exact size.
  const QByteArray cut = QByteArray("\x1b\r\n").repeated(10) + "\x1bm\r\n";
  EXPECT_EQ(Pty.Read(int(cut.size())), cut);

  devicetests::RawPortListener printer;
  // The kick goes to the printer that SlipPrinter names, not to the ProtName port that takes the
  // cut.
  SlipTarget = printer.Target();
  EXPECT_FALSE(Drawer.Open_ViaPrinter(&r));
  Reg.WriteBool("Slip", "Open_C", true);
  EXPECT_TRUE(Drawer.Open_ViaPrinter(&r));
  EXPECT_EQ(r.Result, TDeviceResult::Sent);
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the letter a would become part of the escape. The m in the cut is no hex digit, so
  // it needs no split.
  EXPECT_EQ(printer.NextJob(), QByteArray("\x1b" "a\r\n"));
}

TEST_F(CashDrawerTest, ACutOrPrinterKickThatDoesNotGoOutIsReportedAsFailed) {
  Reg.WriteBool("Slip", "CutInvoice", true);
  Reg.WriteString("Slip", "ProtName", "tcp://127.0.0.1:1");
  devices::TDeviceOutcome r;
  EXPECT_TRUE(Drawer.CutReceipt1(&r)) << "callers still see the setting";
  EXPECT_EQ(r.Result, TDeviceResult::Failed);
  EXPECT_FALSE(r.Error.isEmpty());

  Reg.WriteBool("Slip", "Open_C", true);
  // With no target there is nothing to connect to, and the user is asked to choose a printer.
  SlipTarget.clear();
  Dialogs->ExpectMessage("please select a printer");
  EXPECT_TRUE(Drawer.Open_ViaPrinter(&r));
  EXPECT_EQ(r.Result, TDeviceResult::Failed);
}

// The blanks around the address are dropped and it reaches the driver as the number 3.
TEST_F(CashDrawerTest, UsbDrawerCallsTheDriverInOrder) {
  Reg.WriteString("CDraw", "OpenVia", "usb");
  Reg.WriteString("CDraw", "USBDriver", testsupport::SimLibrary("quelto_usbcr_sim"));
  Drawer.USBData = " 3 ";
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Sent);
  EXPECT_EQ(UsbCalls(), QStringList({"OpenUSBcr", "DrawerOpen 3", "CloseUSBcr"}));
}

TEST_F(CashDrawerTest, UsbDriverFailuresAreShownAndTheDriverIsStillClosed) {
  Reg.WriteString("CDraw", "OpenVia", "usb");
  Reg.WriteString("CDraw", "USBDriver", testsupport::SimLibrary("quelto_usbcr_sim"));
  qputenv("QUELTO_USBCR_SIM_OPEN", "5");
  // USBData is not set here, so the address is 7, which the simulator accepts. The result 1
  // therefore comes from this variable and not from its range check.
  qputenv("QUELTO_USBCR_SIM_DRAWER", "1");
  // A failed OpenUSBcr does not end the kick: DrawerOpen is still tried, so both messages appear,
  // in this order.
  Dialogs->ExpectMessage("USB port could not be opened")
      .ExpectMessage("The drawer did not open, please check drawer address (0 to 7)");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_EQ(UsbCalls(), QStringList({"OpenUSBcr", "DrawerOpen 7", "CloseUSBcr"}));
}

// The partial library loads, and the gap shows only when DrawerOpen is looked up. OpenUSBcr has
// been called by then, so CloseUSBcr must follow.
TEST_F(CashDrawerTest, UsbDriverWithoutDrawerOpenSaysSoAndStillCloses) {
  Reg.WriteString("CDraw", "OpenVia", "usb");
  Reg.WriteString("CDraw", "USBDriver", testsupport::SimLibrary("quelto_usbcr_sim_partial"));
  Dialogs->ExpectMessage("Function DrawerOpen does not exists...");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_EQ(UsbCalls(), QStringList({"OpenUSBcr", "CloseUSBcr"}));
}

TEST_F(CashDrawerTest, MissingUsbDriverOrBadAddressIsAClearMessage) {
  Reg.WriteString("CDraw", "OpenVia", "usb");
  Reg.WriteString("CDraw", "USBDriver", Home.Path("libnothere.so"));
  Dialogs->ExpectMessage("Cash drawer DLL not found: USBCR.DLL");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_TRUE(Dialogs->Messages().last().contains("libnothere.so")) << "the message names the file tried";

  Reg.WriteString("CDraw", "USBDriver", testsupport::SimLibrary("quelto_usbcr_sim"));
  // The address is checked before the library is loaded, so even a good driver records no call.
  Drawer.USBData = "x7";
  Dialogs->ExpectMessage("Only integer values for USB drawer address");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  EXPECT_TRUE(UsbCalls().isEmpty()) << "the driver is not even loaded";
}

// An ordinary file is no printer: a slip kick to one is refused with a message, and no file is made or
// written.
TEST_F(CashDrawerTest, AnOrdinaryFileIsNoSlipPrinter) {
  Reg.WriteString("CDraw", "OpenVia", "slipkick");
  // The existing file would show an overwrite or an append, and the missing one would show a file
  // being created.
  Home.WriteFile("slip.bin", "kept");
  for (const QString& file : {Home.Path("slip.bin"), Home.Path("new-slip.bin")}) {
    SCOPED_TRACE(file.toStdString());
    SlipTarget = file;
    Dialogs->ExpectMessage("Error : ");
    EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  }
  EXPECT_EQ(Home.ReadFile("slip.bin"), "kept");
  EXPECT_FALSE(QFile::exists(Home.Path("new-slip.bin")));
}

// A driver given by a bare name comes from the program folder and nowhere else: not from the system's
// library search, where the till would run whatever library of that name comes first.
TEST_F(CashDrawerTest, ABareDriverNameIsLookedForInTheProgramFolderOnly) {
  Reg.WriteString("CDraw", "OpenVia", "usb");
  Reg.WriteString("CDraw", "USBDriver", "libm.so.6");  // found by the system's search, not in the folder
  Dialogs->ExpectMessage("Cash drawer DLL not found: USBCR.DLL");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Failed);
  // The bare name has no slash, so DriverFile puts the program folder in front of it. The full
  // path in the message proves where the driver was looked for.
  EXPECT_TRUE(Dialogs->Messages().last().contains(Home.Path("libm.so.6"))) << Dialogs->Messages().last().toStdString();

  // The same kind of bare name works once the library lies in the program folder, so it was the
  // place and not the form of the name that failed above.
  ASSERT_TRUE(QFile::copy(testsupport::SimLibrary("quelto_usbcr_sim"), Home.Path("usbcr.so")));
  Reg.WriteString("CDraw", "USBDriver", "usbcr.so");
  EXPECT_EQ(Drawer.OpenDrawer().Result, TDeviceResult::Sent);
  EXPECT_EQ(UsbCalls(), QStringList({"OpenUSBcr", "DrawerOpen 7", "CloseUSBcr"}));
}

// The user's port comes from a callback that may be costly, so the test counts its calls: none
// while the setting is off, then one for each kick, also when the port turns out blank.
TEST_F(CashDrawerTest, UserDrawerKicksOnlyForUsersWithAPort) {
  int lookups = 0;
  QString userPort = Pty.DevicePath();
  const auto port = [&] {
    ++lookups;
    return userPort;
  };
  EXPECT_EQ(Drawer.Open_User_Drawer(port).Result, TDeviceResult::Off);
  EXPECT_EQ(lookups, 0) << "no look-up unless per-user drawers are on";

  Reg.WriteString("CDraw", "UserDrawer", "user");
  Drawer.PData = "1b";
  EXPECT_EQ(Drawer.Open_User_Drawer(port).Result, TDeviceResult::Sent);
  EXPECT_EQ(Pty.Read(1), QByteArray("\x1b"));
  // The user's drawer has a port object of its own, apart from cp_Drawer_G, and it too is closed
  // after the kick.
  EXPECT_FALSE(Drawer.cp_Drawer_User.isOpen());

  // A blank port means that this user has no drawer, which is Off and not a failure.
  userPort = "  ";
  EXPECT_EQ(Drawer.Open_User_Drawer(port).Result, TDeviceResult::Off);
  EXPECT_EQ(lookups, 2);
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

}  // namespace
