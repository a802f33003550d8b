// The scales: the serial scale's text on a socat pty pair cut into its four fields, and the Hisense
// driver through our simulator library, loaded and unloaded per call like the vendor's.
#include <QtCore/QLocale>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/devices/Scale.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/Mutator.h"
#include "testsupport/ScriptedDialogs.h"
#include "testsupport/TestEnv.h"

namespace {

// The fields stand in the order in which the case tables list them.
struct Reading {
  bool ok;
  QString weight, tara, unitPrice, amount;
};

Reading Read(devices::TScale& scale) {
  Reading r;
  r.ok = scale.ReadScaleValues(r.weight, r.tara, r.unitPrice, r.amount);
  return r;
}

class SerialScaleTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pty.Ready()) << "socat pty pair did not start";
    Reg.WriteString("Scale", "Port3", Pty.DevicePath());
    Reg.WriteBool("Scale", "Open", true);
    // Scale_Teraoka follows from the Open setting, so the settings have to be written before they
    // are read. The test opens the port itself.
    Scale.ReadSettings();
    ASSERT_TRUE(Scale.Scale_Teraoka);
    ASSERT_TRUE(Scale.cp_Scale.open(QIODevice::ReadWrite));
  }
  // Sends a frame and polls until the scale has it.
  Reading Poll(const QByteArray& frame) {
    // Write only hands the bytes to the pty, and socat still has to carry them across. One read
    // follows after a fixed wait; taken too early, it could find no frame or part of one.
    Pty.Write(frame);
    QThread::msleep(150);
    return Read(Scale);
  }

  platform::Registry Reg{Home.RegistryFile()};
  devicetests::PtyPair Pty;
  devices::TScale Scale;
};

// Columns count from 1 and blanks are trimmed: in the full frame columns 5 to 10 hold " 1.235",
// which gives "1.235", while "-0.005" fills all six. Only the weight decides whether there is a
// reading. The short frame ends inside the tara and still counts, with "0.0" and two empty fields;
// "1.2x5" refuses the frame although its other fields are sound.
TEST_F(SerialScaleTest, FramesAreCutAtTheConfiguredPositions) {
  const struct {
    const char* name;
    QByteArray frame;
    Reading expected;
  } cases[] = {
      //               1   5     11  13    19  21    27  29     36
      {"full frame", "ST,  1.235kg 0.020kg 45.99/k  56.80R\r\n", {true, "1.235", "0.020", "45.99", "56.80"}},
      {"short frame", "ST,  0.500kg 0.0", {true, "0.500", "0.0", "", ""}},
      {"garbage", "\x02??", {false, "", "", "", ""}},
      {"zero bytes", QByteArray(40, '\0'), {false, "", "", "", ""}},
      {"letters where the weight stands", "ST,  1.2x5kg 0.020kg 45.99/k  56.80R\r\n", {false, "", "", "", ""}},
      {"negative weight", "ST, -0.005kg 0.020kg 45.99/k  56.80R\r\n", {true, "-0.005", "0.020", "45.99", "56.80"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Reading r = Poll(c.frame);
    EXPECT_EQ(r.ok, c.expected.ok);
    EXPECT_EQ(r.weight, c.expected.weight);
    EXPECT_EQ(r.tara, c.expected.tara);
    EXPECT_EQ(r.unitPrice, c.expected.unitPrice);
    EXPECT_EQ(r.amount, c.expected.amount);
  }
}

TEST_F(SerialScaleTest, OtherPositionsFromTheSettings) {
  Reg.WriteInteger("Scale", "DP_Weight_1", 1);
  Reg.WriteInteger("Scale", "DP_Weight_2", 5);
  // SetUp has read the settings once already, so they are read again after the change. With 1 and
  // 5 the weight is the first five characters of "2.500 kg".
  Scale.ReadSettings();
  EXPECT_EQ(Poll("2.500 kg").weight, "2.500");
}

TEST_F(SerialScaleTest, NothingWaitingOrPortClosedIsNoReading) {
  // This read comes before anything is written, so it meets an open port with no bytes waiting.
  // The second half is the reverse: a full frame is sent, but the port is closed.
  const Reading none = Read(Scale);
  EXPECT_FALSE(none.ok);
  EXPECT_TRUE(none.weight.isEmpty() && none.tara.isEmpty() && none.unitPrice.isEmpty() && none.amount.isEmpty());
  Scale.cp_Scale.close();
  Pty.Write("ST,  1.235kg 0.020kg 45.99/k  56.80R");
  EXPECT_FALSE(Read(Scale).ok);
}

class HisenseScaleTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    Reg.WriteBool("Scale", "Hisense", true);
    Reg.WriteString("Scale", "HisenseDriver", testsupport::SimLibrary("quelto_hisense_sim"));
    Scale.ReadSettings();
    // The simulator runs inside the test process, so its log path is handed over through the
    // environment.
    qputenv("QUELTO_HISENSE_SIM_LOG", QFile::encodeName(Home.Path("hisense.log")));
  }
  // The environment outlives the fixture; a code or reading left set would change the answers in
  // later tests.
  void TearDown() override {
    for (const char* v : {"QUELTO_HISENSE_SIM_LOG", "QUELTO_HISENSE_SIM_CODE", "QUELTO_HISENSE_SIM_READING"})
      qunsetenv(v);
  }
  QStringList Calls() { return devicetests::SimLog(Home.Path("hisense.log")); }

  platform::Registry Reg{Home.RegistryFile()};
  devices::TScale Scale;
  testsupport::ScopedDialogs Dialogs;
};

// The driver's return code alone decides success: 1 and 2 are readings, 0 and -1 are not. "
// 1.235P0.000" gives "1.235", and the part after the P is not used, as the other three fields are
// a fixed "0". Without a P the weight is empty even though the reading succeeds. A failing code
// gives "0" in all four fields, unlike the serial scale, which leaves them empty.
TEST_F(HisenseScaleTest, ReadingTakesTheWeightBeforeTheP) {
  const struct {
    const char* reading;
    const char* code;
    Reading expected;
  } cases[] = {
      {"  1.235P0.000", "1", {true, "1.235", "0", "0", "0"}},
      {"  1.235P0.000", "0", {false, "0", "0", "0", "0"}},
      {"  1.235P0.000", "-1", {false, "0", "0", "0", "0"}},
      {"  1.235 kg", "2", {true, "", "0", "0", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reading) + " / " + c.code);
    qputenv("QUELTO_HISENSE_SIM_READING", c.reading);
    qputenv("QUELTO_HISENSE_SIM_CODE", c.code);
    const Reading r = Read(Scale);
    EXPECT_EQ(r.ok, c.expected.ok);
    EXPECT_EQ(r.weight, c.expected.weight);
    EXPECT_EQ(r.tara, c.expected.tara);
    EXPECT_EQ(r.unitPrice, c.expected.unitPrice);
    EXPECT_EQ(r.amount, c.expected.amount);
  }
}

TEST_F(HisenseScaleTest, DriverOperationsAreCalledAsTheSettingsScreenAsks) {
  QString value = "x";
  EXPECT_EQ(Scale.Scale_Hisense_Default(), "1");
  EXPECT_EQ(Scale.Scale_Hisense_Zero(), "1");
  EXPECT_EQ(Scale.Scale_Hisense_ReadScale(value), "1");
  EXPECT_EQ(value, "1.235");
  EXPECT_EQ(Scale.Scale_Hisense_ZeroTara(), "1");
  // value still holds "1.235" from the reading above, so the check after this call shows that
  // setting a tara empties it.
  EXPECT_EQ(Scale.Scale_Hisense_SetTara(value, "0.020"), "1");
  EXPECT_TRUE(value.isEmpty());
  // The log proves which driver function each operation reaches, in order, and that the tara text
  // is passed on unchanged.
  EXPECT_EQ(Calls(), QStringList({"read_baseinfo", "send_zero", "read_standard", "clear_tare", "send_pre_tare 0.020"}));
}

TEST_F(HisenseScaleTest, MissingDriverOrExportsGiveTheirMessages) {
  // The new driver path works without another ReadSettings, since the library is looked up at each
  // call.
  Reg.WriteString("Scale", "HisenseDriver", Home.Path("libnothere.so"));
  QString value;
  try {
    Scale.Scale_Hisense_ReadScale(value);
    ADD_FAILURE() << "no error for a missing driver";
  } catch (const platform::Exception& e) {
    EXPECT_TRUE(e.Message().startsWith("Unable to Load DLL")) << e.Message().toStdString();
  }
  // The same missing driver throws from the direct operation but is only a failed reading here,
  // with an empty weight instead of the "0" that a failing return code gives.
  const Reading r = Read(Scale);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.weight.isEmpty());

  Reg.WriteString("Scale", "HisenseDriver", testsupport::SimLibrary("quelto_hisense_sim_partial"));
  // The two texts differ only in the capital E, so their spelling must stay as it is. A missing
  // export gives "-3" for the reading and an empty string for zeroing.
  Dialogs->ExpectMessage("Scale error").ExpectMessage("Scale Error");
  EXPECT_EQ(Scale.Scale_Hisense_ReadScale(value), "-3");
  EXPECT_EQ(Scale.Scale_Hisense_Zero(), "");
  EXPECT_EQ(Scale.Scale_Hisense_ZeroTara(), "1") << "the exports it has still work";
}

// The text before the P is stripped of the 0x02, the tab and the blank, leaving "0.750". A buffer
// of zero bytes has no P and gives an empty weight.
TEST(HisenseWeight, TrimsControlCharactersAndZeroBytes) {
  QByteArray buffer(64, '\0');
  buffer.replace(0, 12, QByteArray("\x02\t 0.750P12"));
  EXPECT_EQ(devices::TScale::HisenseWeight(buffer), "0.750");
  EXPECT_EQ(devices::TScale::HisenseWeight(QByteArray(16, '\0')), "");
}

// Mutated frames: a reading is taken only when the weight field holds a number; otherwise all four
// fields are empty.
TEST(ScaleFrames, MutatedFramesGiveAWeightOrNoReading) {
  // No settings are read and no port is opened: TakeFrame gets the text directly, so the frames
  // are cut at the default positions.
  devices::TScale scale;
  const QByteArray base = "ST,  1.235kg 0.020kg 45.99/k  56.80R\r\n";
  testsupport::Mutator mutator(2107);
  for (int i = 0; i < 3000; ++i) {
    const QString text = devices::FromDeviceBytes(mutator.Mutate(base));
    Reading r;
    r.ok = scale.TakeFrame(text, r.weight, r.tara, r.unitPrice, r.amount);
    bool number = false;
    // A decimal comma is allowed, so "1,235" passes as a number. The C locale keeps the check
    // independent of the machine's regional settings.
    QLocale::c().toDouble(QString(r.weight).replace(',', '.'), &number);
    // Both outcomes are checked, but a refused frame is not examined for a number that should have
    // been taken. The other three fields of an accepted reading may hold anything.
    if (r.ok) {
      ASSERT_TRUE(number) << r.weight.toStdString();
    } else {
      ASSERT_TRUE(r.weight.isEmpty() && r.tara.isEmpty() && r.unitPrice.isEmpty() && r.amount.isEmpty());
    }
  }
}

}  // namespace
