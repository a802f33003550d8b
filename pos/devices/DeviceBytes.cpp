/*
 * Converts text to and from the devices' single-byte code page, parses byte values given as text,
 * and sets up, opens and writes serial ports. Both text directions work from one table, which the
 * outgoing side turns into a reverse lookup. A port gets its line settings first, then EnsureOpen,
 * and WriteAll refuses one that is still closed. Parsing and port failures come back as nullopt or
 * false.
 */
#include "pos/devices/DeviceBytes.h"

#include <QtCore/QHash>

namespace devices {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Built once, on the first character that needs it. Index 0 holds 0x20AC, so that character maps
// to byte 0x80; entries of 0 stand for no character and are skipped.
const QHash<char16_t, char>& HighBytes() {
  static const QHash<char16_t, char> table = [] {
    QHash<char16_t, char> h;
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] != 0) h.insert(kCp1252High[i], char(0x80 + i));
    return h;
  }();
  return table;
}

constexpr int kWriteTimeoutMs = 2000;

}  // namespace

QByteArray ToDeviceBytes(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    const char16_t u = c.unicode();
    // These ranges have the same numbers in Unicode and in the code page. The units 0x80 to 0x9F
    // are not in the table and come out as "?", as does each half of a surrogate pair.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(char(u));
    } else {
      const auto it = HighBytes().constFind(u);
      out.append(it != HighBytes().constEnd() ? *it : '?');
    }
  }
  return out;
}

QString FromDeviceBytes(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    // An undefined byte such as 0x81 becomes the character of the same number, which keeps one
    // character per byte. ToDeviceBytes turns that character into "?", so these five do not
    // survive a round trip.
    if (u >= 0x80 && u <= 0x9F && kCp1252High[u - 0x80] != 0) out.append(QChar(kCp1252High[u - 0x80]));
    else out.append(QChar(u));
  }
  return out;
}

std::optional<quint8> HexByte(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // toULongLong alone would also accept a "0x" prefix, so each character is checked first.
  for (QChar c : t)
    if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7F) return std::nullopt;
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok, 16);
  // After the digit check, only a value too large for 64 bits fails here.
  if (!ok) return std::nullopt;
  return static_cast<quint8>(v & 0xFF);
}

std::optional<quint8> DecimalByte(const QString& text) {
  const QString t = text.trimmed();
  // "$1B" passes "1B" on and gives 27; a lone "$" passes an empty text and gives nullopt.
  if (t.startsWith('$')) return HexByte(t.mid(1));
  bool ok = false;
  const int v = t.toInt(&ok, 10);
  if (!ok) return std::nullopt;
  // 300 becomes 44 and -1 becomes 255.
  return static_cast<quint8>(v & 0xFF);
}

void SetPortDefaults(QSerialPort& port) {
  port.setBaudRate(QSerialPort::Baud9600);
  port.setDataBits(QSerialPort::Data8);
  port.setParity(QSerialPort::NoParity);
  port.setStopBits(QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
}

void ApplySerialSettings(QSerialPort& port, const SerialSettings& s) {
  port.setPortName(s.Port.trimmed());
  // The component's value names ("br19200") and the settings editor's texts ("19200") alike.
  QString baud = s.BaudRate.trimmed();
  if (baud.startsWith(QLatin1String("br"), Qt::CaseInsensitive)) baud = baud.mid(2);
  bool ok = false;
  const int rate = baud.toInt(&ok);
  if (ok && rate > 0) port.setBaudRate(rate);
  // The keys are lower case because the setting is lowered before the lookup; a key with a capital
  // would never match.
  static const QHash<QString, QSerialPort::DataBits> dataBits{
      {"dbfive", QSerialPort::Data5}, {"dbsix", QSerialPort::Data6}, {"dbseven", QSerialPort::Data7},
      {"dbeight", QSerialPort::Data8}, {"5", QSerialPort::Data5},    {"6", QSerialPort::Data6},
      {"7", QSerialPort::Data7},       {"8", QSerialPort::Data8}};
  if (auto it = dataBits.constFind(s.DataBits.trimmed().toLower()); it != dataBits.constEnd())
    port.setDataBits(*it);
  static const QHash<QString, QSerialPort::StopBits> stopBits{
      {"sbonestopbit", QSerialPort::OneStop}, {"sbone5stopbits", QSerialPort::OneAndHalfStop},
      {"sbtwostopbits", QSerialPort::TwoStop}, {"1", QSerialPort::OneStop},
      {"1.5", QSerialPort::OneAndHalfStop},    {"2", QSerialPort::TwoStop}};
  if (auto it = stopBits.constFind(s.StopBits.trimmed().toLower()); it != stopBits.constEnd())
    port.setStopBits(*it);
}

bool EnsureOpen(QSerialPort& port) {
  if (port.isOpen()) return true;
  if (port.portName().isEmpty() || !port.open(QIODevice::ReadWrite)) return false;
  // Not every line has modem control (a pty has none): a refusal here does not stop the device.
  port.setDataTerminalReady(false);
  port.setRequestToSend(false);
  // Drops an error left by a refused DTR or RTS change.
  port.clearError();
  return true;
}

bool WriteAll(QSerialPort& port, const QByteArray& data, bool rtsToggle) {
  if (!port.isOpen()) return false;
  if (rtsToggle) port.setRequestToSend(true);
  port.clearError();
  // A short write skips the wait. The timeout applies to each wait, not to the whole of the data,
  // so a long text may take longer as long as bytes keep moving.
  bool ok = port.write(data) == data.size();
  while (ok && port.bytesToWrite() > 0) ok = port.waitForBytesWritten(kWriteTimeoutMs);
  // Lowered only after the wait has ended, so RTS stays up while bytes are queued, and lowered
  // after a failed write too.
  if (rtsToggle) port.setRequestToSend(false);
  port.clearError();
  return ok;
}

}  // namespace devices
