#pragma once
// Texts and numbers as the till devices take them. Every device (drawer, printer codes, pole display,
// scale) uses one fixed single-byte code page, Windows-1252, whatever the machine's locale is: the
// displays and printers in the shops are set to it, and a character it lacks goes out as "?".

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtSerialPort/QSerialPort>
#include <optional>

namespace devices {

// Control bytes the devices understand.
constexpr char kESC = 0x1B;
constexpr char kCR = 0x0D;
constexpr char kLF = 0x0A;

// `text` in Windows-1252, one byte per character.
QByteArray ToDeviceBytes(const QString& text);
// Device bytes back to text, one character per byte.
QString FromDeviceBytes(const QByteArray& bytes);

// A byte written as hexadecimal text without prefix ("07", "a7", "10"), trimmed first; nullopt when it
// is empty or not hexadecimal. A value above 0xFF keeps its low byte, as one byte is all that is sent.
std::optional<quint8> HexByte(const QString& text);
// A byte written in decimal, or in hexadecimal after "$" ("27", "$1B"); nullopt when it is no number.
std::optional<quint8> DecimalByte(const QString& text);

// Line settings kept under the serial component's own value names ("br9600", "dbEight", "sbOneStopBit").
struct SerialSettings {
  QString Port;
  QString BaudRate = QStringLiteral("br9600");
  QString DataBits = QStringLiteral("dbEight");
  QString StopBits = QStringLiteral("sbOneStopBit");
};
// A port as every device port starts: 9600 baud, 8 data bits, no parity, one stop bit, no flow control.
void SetPortDefaults(QSerialPort& port);
// Port name (a device path; a bare name is looked up under /dev) and line settings; names the component
// did not know leave that part unchanged.
void ApplySerialSettings(QSerialPort& port, const SerialSettings& settings);
// Opens the port for reading and writing when it is closed, with DTR and RTS low; true when it is open.
bool EnsureOpen(QSerialPort& port);
// Writes all of `data` and waits until the port has passed it on; false when any of it did not go out.
// With `rtsToggle` RTS is raised for the write and lowered after it.
bool WriteAll(QSerialPort& port, const QByteArray& data, bool rtsToggle = false);

}  // namespace devices
