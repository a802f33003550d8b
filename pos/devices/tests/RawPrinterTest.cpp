// Raw print jobs reach a network printer's raw port, a printer device or a CUPS queue; anything else is
// refused, and a job that cannot be delivered is a failure with a reason.
#include <QtCore/QDir>
#include <gtest/gtest.h>

#include "platform/RawPrinter.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/TestEnv.h"

using platform::RawPrinter;

namespace {

// The cases fix the parsing rules: the scheme ignores case, a missing port becomes 9100, a closing
// slash and the brackets of an IPv6 address are dropped, and blanks around a queue name are
// trimmed. A refused target still comes back in where, and port is 0 for everything but TCP.
TEST(RawPrinter, TargetsAreClassified) {
  const struct {
    const char* target;
    RawPrinter::Kind kind;
    const char* where;
    quint16 port;
  } cases[] = {
      {"tcp://10.0.0.5", RawPrinter::Kind::Tcp, "10.0.0.5", 9100},
      {"TCP://printer.local:9101/", RawPrinter::Kind::Tcp, "printer.local", 9101},
      {"tcp://[::1]:9102", RawPrinter::Kind::Tcp, "::1", 9102},
      {"printer.local:9103", RawPrinter::Kind::Tcp, "printer.local", 9103},
      {"[::1]:9104", RawPrinter::Kind::Tcp, "::1", 9104},
      {"/dev/usb/lp0", RawPrinter::Kind::Device, "/dev/usb/lp0", 0},
      {" Thermal_80 ", RawPrinter::Kind::Queue, "Thermal_80", 0},
      {"Receipt Printer", RawPrinter::Kind::Refused, "Receipt Printer", 0},
      {"slip#2", RawPrinter::Kind::Refused, "slip#2", 0},
      {"C:\\slip.bin", RawPrinter::Kind::Refused, "C:\\slip.bin", 0},
  };
  for (const auto& c : cases) {
    QString where;
    // Starting at 1 proves that Classify itself writes the 0 expected for targets without a port.
    quint16 port = 1;
    EXPECT_EQ(RawPrinter::Classify(c.target, where, port), c.kind) << c.target;
    EXPECT_EQ(where, c.where) << c.target;
    EXPECT_EQ(port, c.port) << c.target;
  }
}

TEST(RawPrinter, ExactBytesReachALoopbackPrinterAndADevice) {
  // The length is given because the seventh byte is 0x00; without it the array would stop after
  // six bytes.
  const QByteArray kickAndCut = QByteArray("\x1b\x70\x30\x70\x1b\x6d\x00\xff", 8);
  QString error;
  {
    devicetests::RawPortListener printer;
    // Send returns before the listener accepts: the system completes the connection and holds the
    // data until NextJob takes it.
    EXPECT_TRUE(RawPrinter::Send(printer.Target(), kickAndCut, error)) << error.toStdString();
    EXPECT_EQ(printer.NextJob(), kickAndCut);
  }
  {
    devicetests::RawPortListener printer;
    EXPECT_TRUE(RawPrinter::Send(QString("127.0.0.1:%1").arg(printer.Port()), kickAndCut, error))
        << error.toStdString();
    EXPECT_EQ(printer.NextJob(), kickAndCut);
  }

  devicetests::PtyPair device;
  ASSERT_TRUE(device.Ready());
  // The pty pair holds the device's end open, so both jobs, 8 + 2 bytes, can be read together
  // after the second one.
  EXPECT_TRUE(RawPrinter::Send(device.DevicePath(), kickAndCut, error)) << error.toStdString();
  EXPECT_TRUE(RawPrinter::Send(device.DevicePath(), "\x1bm", error)) << "jobs follow one another";
  EXPECT_EQ(device.Read(10), kickAndCut + "\x1bm");
}

// Only a device takes a job by path: an ordinary file, a folder or a path that does not exist is refused,
// and nothing is created or written.
TEST(RawPrinter, APathThatIsNoDeviceIsRefused) {
  testsupport::TempProgramFolder home;
  home.WriteFile("printer.bin", "kept");
  QDir().mkpath(home.Path("spool"));
  for (const QString& target : {home.Path("printer.bin"), home.Path("spool"), home.Path("new.bin")}) {
    // A fresh string for each target, so that a reason left by the one before cannot satisfy the
    // check.
    QString error;
    EXPECT_FALSE(RawPrinter::Send(target, "\x1b\x70", error)) << target.toStdString();
    EXPECT_TRUE(error.contains(target)) << error.toStdString();
  }
  EXPECT_EQ(home.ReadFile("printer.bin"), "kept");
  EXPECT_FALSE(QFile::exists(home.Path("new.bin")));
}

// The targets fail at different stages: a port where no listener is expected, port 0 with and
// without the scheme, a path in a missing folder, an empty target, a queue that does not exist and
// a name with a blank in it.
TEST(RawPrinter, UndeliverableJobsFailWithAReason) {
  testsupport::TempProgramFolder home;
  for (const QString& target : {QString("tcp://127.0.0.1:1"), QString("tcp://127.0.0.1:0"), QString("127.0.0.1:0"),
                                home.Path("no-such-folder/printer.bin"), QString(""),
                                QString("no_such_queue_quelto_test"), QString("two words")}) {
    QString error;
    EXPECT_FALSE(RawPrinter::Send(target, "\x1b\x70", error)) << target.toStdString();
    EXPECT_FALSE(error.isEmpty()) << target.toStdString();
  }
}

}  // namespace
