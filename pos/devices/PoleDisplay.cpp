/*
 * Builds and sends the byte sequences for a two-line customer display, with registry flags
 * choosing the codes. ShowPole and Scroll are the calls that open the port; the writing methods
 * return false while it is closed, so one of the two has to come first. Output goes through Write,
 * and setPoleInfo closes the port when that fails, so that a later ShowPole opens it again.
 * Scrolling text is only produced here, frame by frame, and not sent.
 */
#include "pos/devices/PoleDisplay.h"

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/DeviceBytes.h"

namespace devices {

namespace {

bool Flag(const char* value) { return RegReadBool(platform::Registry(), "Pole", value); }

constexpr int kLine = 19;  // characters of a line the program writes
const QString kScrollPad(kLine, QChar(' '));

}  // namespace

TPoleDisplay::TPoleDisplay() { SetPortDefaults(cp_PoleDisplay); }

void TPoleDisplay::ReadSettings() {
  platform::Registry reg;
  ApplySerialSettings(cp_PoleDisplay, {RegReadText(reg, "CDraw", "Port2"), RegReadText(reg, "CDraw", "BaudRate2"),
                                       RegReadText(reg, "CDraw", "DataBits2"), RegReadText(reg, "CDraw", "StopBits2")});
}

bool TPoleDisplay::OpenOrSwitchOff(const char* value) {
  const bool on = Flag(value);
  // The answer is the flag as read before this write, so the switch-off shows from the next call
  // on.
  if (on && !EnsureOpen(cp_PoleDisplay)) platform::Registry().WriteBool("Pole", value, false);
  return on;
}

bool TPoleDisplay::ShowPole() { return OpenOrSwitchOff("EnablePole"); }
bool TPoleDisplay::Scroll() { return OpenOrSwitchOff("Scroll"); }
bool TPoleDisplay::DigiPolePole() const { return Flag("DigiPos"); }
bool TPoleDisplay::ProLinePole() const { return Flag("ProLineVFD335"); }
quint8 TPoleDisplay::PoleLeadByte() { return Flag("PoleNewLine") ? 0x05 : 0x0E; }

bool TPoleDisplay::Write(const QByteArray& bytes) { return cp_PoleDisplay.isOpen() && WriteAll(cp_PoleDisplay, bytes); }

QByteArray TPoleDisplay::PoleInfoBytes(QString Info, QString Money, bool proLine, quint8 leadByte) {
  if (Info.size() >= kLine + 1) {
    // The spilled text, one blank and the amount together fill 19 characters. With a 40-character
    // Info and "12.50", tail is 13, and 13 + 1 + 5 = 19. An amount of 18 or more characters leaves
    // no room for spilled text.
    const int tail = 18 - int(Money.size());
    Money = (tail > 0 ? Info.mid(kLine, tail) : QString()) + ' ' + Money;
    Info = Info.left(kLine);
  }
  QByteArray out;
  const bool infoShown = !Info.trimmed().isEmpty();
  if (infoShown) out += char(leadByte) + ToDeviceBytes(Info.left(kLine)) + kCR;
  if (proLine) {
    // The zero byte is appended as a char, because it would end a C string. This branch sends the
    // second line even when Money is blank, unlike the one below.
    if (infoShown) out += QByteArray("\x1B" "H", 2) + '\0' + ToDeviceBytes(Money.left(kLine)) + kCR;
  } else if (!Money.trimmed().isEmpty()) {
    out += QByteArray("\n\r", 2) + ToDeviceBytes(Money.left(kLine));
  }
  return out;
}

bool TPoleDisplay::setPoleInfo(QString Info, QString Money) {
  if (Info.trimmed().isEmpty()) return false;
  if (!cp_PoleDisplay.isOpen()) return false;
  if (DigiPolePole()) ClearPoleDisplay();
  if (!Write(PoleInfoBytes(Info, Money, ProLinePole(), PoleLeadByte()))) {
    cp_PoleDisplay.close();
    return false;
  }
  return true;
}

bool TPoleDisplay::ClearPoleDisplay() {
  if (!cp_PoleDisplay.isOpen() || !ShowPole()) return false;
  bool ok = true;
  // The command stands before "&& ok" so that a failure of the first does not keep the second from
  // being sent.
  if (Flag("PosiFlex")) ok = SetPoleCommand("0e") && ok;
  if (Flag("DigiPos")) ok = SetPoleCommand("0c") && ok;
  return ok;
}

bool TPoleDisplay::SetPoleCommand(const QString& Command) {
  const std::optional<quint8> b = HexByte(Command);
  return b && Write(QByteArray(1, char(*b)));
}

bool TPoleDisplay::ScrolleMessage(const QString& MesAns) {
  if (!cp_PoleDisplay.isOpen()) return false;
  QByteArray out(1, 0x05);
  // A blank message sends the 0x05 byte alone.
  if (!MesAns.trimmed().isEmpty()) out += ToDeviceBytes(MesAns) + kCR;
  return Write(out);
}

QString TPoleDisplay::ScrollText() {
  const QString padded = kScrollPad + ScrollString + kScrollPad;
  // The frame is the rest of the padded text, not a 19-character window. For "HELLO" the step runs
  // from 0 to 24; steps 0 and 1 both start at the first blank, and step 24 starts at the final
  // "O".
  const QString frame = padded.mid(std::max(PoleStep, 1) - 1, padded.size() - 1);
  ++PoleStep;
  if (PoleStep > kLine + ScrollString.size()) PoleStep = 0;
  return frame;
}

bool TPoleDisplay::ShowPoleWelcome() {
  const bool on = Flag("MessageEnable");
  if (on) {
    const QString message = RegReadText(platform::Registry(), "Pole", "Message");
    // Scroll also opens the port, while the branch without scrolling needs it open already.
    if (Scroll()) ScrollString = message;
    else ScrolleMessage(message);
  }
  return on;
}

}  // namespace devices
