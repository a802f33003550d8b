// Raw print jobs reach a network printer's raw port, a device or file, or a CUPS queue; a job that cannot
// be delivered is a failure with a reason.
#include <gtest/gtest.h>

#include "platform/RawPrinter.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/TestEnv.h"

using platform::RawPrinter;

namespace {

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
      {"/dev/usb/lp0", RawPrinter::Kind::File, "/dev/usb/lp0", 0},
      {" Thermal_80 ", RawPrinter::Kind::Queue, "Thermal_80", 0},
  };
  for (const auto& c : cases) {
    QString where;
    quint16 port = 1;
    EXPECT_EQ(RawPrinter::Classify(c.target, where, port), c.kind) << c.target;
    EXPECT_EQ(where, c.where) << c.target;
    EXPECT_EQ(port, c.port) << c.target;
  }
}

TEST(RawPrinter, ExactBytesReachALoopbackPrinterAndAFile) {
  const QByteArray kickAndCut = QByteArray("\x1b\x70\x30\x70\x1b\x6d\x00\xff", 8);
  devicetests::RawPortListener printer;
  QString error;
  EXPECT_TRUE(RawPrinter::Send(printer.Target(), kickAndCut, error)) << error.toStdString();
  EXPECT_EQ(printer.NextJob(), kickAndCut);

  testsupport::TempProgramFolder home;
  const QString file = home.Path("printer.bin");
  EXPECT_TRUE(RawPrinter::Send(file, kickAndCut, error)) << error.toStdString();
  EXPECT_TRUE(RawPrinter::Send(file, "\x1bm", error)) << "jobs follow one another as on a device";
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), kickAndCut + "\x1bm");
}

TEST(RawPrinter, UndeliverableJobsFailWithAReason) {
  testsupport::TempProgramFolder home;
  for (const QString& target : {QString("tcp://127.0.0.1:1"), QString("tcp://127.0.0.1:0"),
                                home.Path("no-such-folder/printer.bin"), QString(""),
                                QString("no_such_queue_quelto_test")}) {
    QString error;
    EXPECT_FALSE(RawPrinter::Send(target, "\x1b\x70", error)) << target.toStdString();
    EXPECT_FALSE(error.isEmpty()) << target.toStdString();
  }
}

}  // namespace
