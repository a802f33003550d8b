// The customer pole display on a socat pty pair: the exact bytes of each layout and setting, long texts,
// clear codes, scrolling frames and the rule that a port which will not open switches the display off.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "pos/devices/PoleDisplay.h"
#include "pos/devices/tests/DeviceTestSupport.h"
#include "testsupport/TestEnv.h"

namespace {

// Members are destroyed in reverse order, so Pole goes before the pty that carries its port.
class PoleDisplayTest : public testsupport::ProgramFolderTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(Pty.Ready()) << "socat pty pair did not start";
    Reg.WriteString("CDraw", "Port2", Pty.DevicePath());
    Reg.WriteBool("Pole", "EnablePole", true);
    Pole.ReadSettings();
    ASSERT_TRUE(Pole.ShowPole());
    // ShowPole can answer true although the port did not open, as the test with the missing port
    // shows, so the open state is asserted on its own.
    ASSERT_TRUE(Pole.cp_PoleDisplay.isOpen());
  }

  platform::Registry Reg{Home.RegistryFile()};
  devicetests::PtyPair Pty;
  devices::TPoleDisplay Pole;
};

// Appending one char at a time keeps a 0x00 code, as the ProLine layout has, where a plain C
// string would end.
QByteArray Bytes(std::initializer_list<int> codes) {
  QByteArray b;
  for (int c : codes) b.append(char(c));
  return b;
}

TEST_F(PoleDisplayTest, TwoLinesInEachLayout) {
  const QString info = "Coffee 250", money = "R12.50";
  const struct {
    const char* name;
    const char* setting;
    QString info;
    QByteArray expected;
  } cases[] = {
      {"default", nullptr, info, Bytes({0x0E}) + "Coffee 250" + Bytes({0x0D, 0x0A, 0x0D}) + "R12.50"},
      {"ProLine", "ProLineVFD335", info,
       Bytes({0x0E}) + "Coffee 250" + Bytes({0x0D, 0x1B, 0x48, 0x00}) + "R12.50" + Bytes({0x0D})},
      {"new line lead", "PoleNewLine", info, Bytes({0x05}) + "Coffee 250" + Bytes({0x0D, 0x0A, 0x0D}) + "R12.50"},
      // 25 characters: 1-19 on the first line; 20-25, a blank and the money on the second.
      {"long info", nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXY",
       Bytes({0x0E}) + "ABCDEFGHIJKLMNOPQRS" + Bytes({0x0D, 0x0A, 0x0D}) + "TUVWXY R12.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Erasing the section drops the flag of the case before, so each case has one layout setting
    // at most; EnablePole goes with it and has to be written back. ReadSettings is not called
    // again: the expected bytes differ per case, so setPoleInfo has to pick up the layout flags
    // itself.
    Reg.EraseSection("Pole");
    Reg.WriteBool("Pole", "EnablePole", true);
    if (c.setting) Reg.WriteBool("Pole", c.setting, true);
    EXPECT_TRUE(Pole.setPoleInfo(c.info, money));
    // Read stops once the expected count is there. A surplus byte from one case would turn up at
    // the front of the next read, and the Drain after the loop catches one left by the last case.
    // Hex text keeps control codes legible in a failure message.
    EXPECT_EQ(Pty.Read(c.expected.size()).toHex(' ').toStdString(), c.expected.toHex(' ').toStdString());
  }
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

TEST_F(PoleDisplayTest, LongTailIsCutSoTheSecondLineHoldsNineteen) {
  // Money of 5: at most 13 tail characters, a blank and the money: 19. The euro sign is 0x80.
  const QString info = "0123456789012345678" "abcdefghijklmnop";
  // The 19 digits fill the first line. Of the 16 letters left over, 19 - 1 - 5 = 13 fit beside the
  // blank and the money, so "nop" is dropped and the money stays whole.
  EXPECT_TRUE(Pole.setPoleInfo(info, "€1.00"));
  const QByteArray expected =
      Bytes({0x0E}) + "0123456789012345678" + Bytes({0x0D, 0x0A, 0x0D}) + "abcdefghijklm " + Bytes({0x80}) + "1.00";
  EXPECT_EQ(Pty.Read(expected.size()).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

// Text made only of blanks counts as no text: the call returns false though the port is open, and
// the money is not sent on its own either.
TEST_F(PoleDisplayTest, BlankInfoWritesNothing) {
  EXPECT_FALSE(Pole.setPoleInfo("   ", "R5.00"));
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

// Each flag adds its own code, PosiFlex 0x0E and then DigiPos 0x0C. With neither set the call
// still returns true and sends nothing, which is why the whole output is taken with Drain rather
// than a counted Read.
TEST_F(PoleDisplayTest, ClearCodesFollowTheModel) {
  const struct {
    bool posiFlex, digiPos;
    QByteArray expected;
  } cases[] = {{true, false, Bytes({0x0E})}, {true, true, Bytes({0x0E, 0x0C})}, {false, true, Bytes({0x0C})},
               {false, false, QByteArray()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.toHex().toStdString());
    Reg.WriteBool("Pole", "PosiFlex", c.posiFlex);
    Reg.WriteBool("Pole", "DigiPos", c.digiPos);
    EXPECT_TRUE(Pole.ClearPoleDisplay());
    EXPECT_EQ(Pty.Drain(), c.expected);
  }
}

TEST_F(PoleDisplayTest, DigiPosClearsBeforeEachTwoLineWrite) {
  // PosiFlex stays unset here, yet the expected clear is 0x0E 0x0C, the pair that the clear test
  // gets with both flags on. The second 0x0E belongs to the layout and leads the first line.
  Reg.WriteBool("Pole", "DigiPos", true);
  EXPECT_TRUE(Pole.setPoleInfo("TOTAL", "R9.99"));
  const QByteArray expected = Bytes({0x0E, 0x0C, 0x0E}) + "TOTAL" + Bytes({0x0D, 0x0A, 0x0D}) + "R9.99";
  EXPECT_EQ(Pty.Read(expected.size()).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(PoleDisplayTest, CommandBytesAndStandingMessage) {
  EXPECT_FALSE(Pole.SetPoleCommand("zz"));
  EXPECT_FALSE(Pole.SetPoleCommand(""));
  // The text is read as hexadecimal: "16" sends the byte 0x16, not decimal 16. The two refused
  // commands sent nothing, or their bytes would come first in this read.
  EXPECT_TRUE(Pole.SetPoleCommand("16"));
  EXPECT_EQ(Pty.Read(1), Bytes({0x16}));
  EXPECT_TRUE(Pole.ScrolleMessage("A welcome text longer than twenty characters"));
  const QByteArray expected = Bytes({0x05}) + "A welcome text longer than twenty characters" + Bytes({0x0D});
  EXPECT_EQ(Pty.Read(expected.size()), expected);
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

TEST_F(PoleDisplayTest, WelcomeStandsOrIsArmedForScrolling) {
  // MessageEnable is not set yet, so there is no welcome. Once it is on, and with no Message
  // stored, the built-in text is sent.
  EXPECT_FALSE(Pole.ShowPoleWelcome());
  Reg.WriteBool("Pole", "MessageEnable", true);
  EXPECT_TRUE(Pole.ShowPoleWelcome());
  const QByteArray expected = Bytes({0x05}) + "Point of sale powered by Quelto" + Bytes({0x0D});
  EXPECT_EQ(Pty.Read(expected.size()), expected);

  Reg.WriteBool("Pole", "Scroll", true);
  Reg.WriteString("Pole", "Message", "Hello");
  // With Scroll on, the call only places the text in ScrollString; the Drain proves that nothing
  // goes out until frames are asked for.
  EXPECT_TRUE(Pole.ShowPoleWelcome());
  EXPECT_EQ(Pole.ScrollString, "Hello");
  EXPECT_TRUE(Pty.Drain().isEmpty());
}

TEST_F(PoleDisplayTest, AFailedWriteClosesThePortAndSaysSo) {
  Pty.Cut();
  EXPECT_FALSE(Pole.setPoleInfo("TOTAL", "R1.00"));
  EXPECT_FALSE(Pole.cp_PoleDisplay.isOpen());
  // The port is closed by now, so the failure lasts beyond the one lost text.
  EXPECT_FALSE(Pole.setPoleInfo("TOTAL", "R1.00"));
}

TEST(PoleDisplayPort, APortThatWillNotOpenSwitchesTheDisplayOff) {
  testsupport::TempProgramFolder home;
  platform::Registry reg(home.RegistryFile());
  reg.WriteString("CDraw", "Port2", home.Path("no-such-port"));
  reg.WriteBool("Pole", "EnablePole", true);
  reg.WriteBool("Pole", "Scroll", true);
  devices::TPoleDisplay pole;
  pole.ReadSettings();
  // ShowPole and Scroll each answer true once and false on the next call, so the number and order
  // of these calls matter.
  EXPECT_TRUE(pole.ShowPole());
  EXPECT_FALSE(pole.ShowPole());
  // The empty default tells a stored "0" from a key that is missing.
  EXPECT_EQ(reg.ReadString("Pole", "EnablePole", ""), "0");
  EXPECT_TRUE(pole.Scroll());
  EXPECT_FALSE(pole.Scroll());
  EXPECT_FALSE(pole.setPoleInfo("TOTAL", "R1.00"));
}

TEST(PoleDisplayScroll, FramesWalkThroughThePaddedTextAndWrap) {
  testsupport::TempProgramFolder home;
  devices::TPoleDisplay pole;
  pole.ScrollString = "Hello";
  // 19 + 5 + 19 = 43 characters, one more than a frame of 42. Positions 0 and 1 both give the
  // frame from the start, and position 2 gives the one that starts a character later.
  const QString padded = QString(19, ' ') + "Hello" + QString(19, ' ');
  EXPECT_EQ(pole.ScrollText(), padded.left(42)) << "position 0";
  EXPECT_EQ(pole.ScrollText(), padded.left(42)) << "position 1";
  EXPECT_EQ(pole.ScrollText(), padded.mid(1, 42));
  // Three frames are taken already, so these 22 calls use up positions 3 to 24, where 24 is the 19
  // leading blanks plus the five letters.
  for (int i = 3; i <= 24; ++i) pole.ScrollText();
  EXPECT_EQ(pole.PoleStep, 0) << "back to the start after passing 24";
  EXPECT_EQ(pole.ScrollText(), padded.left(42));
}

}  // namespace
