#pragma once
// The customer pole display: a two-line text display on a serial port. Settings of the registry section
// "Pole" are read at each call, so the settings screen acts at once; they adapt the codes to the model
// (clear codes 0x0E and 0x0C, the first line's lead byte, the second line's positioning).
// The port is opened on first use and kept open; a port that cannot be opened switches the display off
// in the registry for good.

#include <QtCore/QString>
#include <QtSerialPort/QSerialPort>

namespace devices {

class TPoleDisplay {
public:
  TPoleDisplay();

  QSerialPort cp_PoleDisplay;
  // The welcome text while it scrolls, and the scroll position (from 0).
  QString ScrollString;
  int PoleStep = 0;

  // The start-up's reading of the port settings ("Port2" .. "StopBits2" of "CDraw"). Opens nothing.
  void ReadSettings();

  // "EnablePole": opens the port when set; a port that will not open writes "EnablePole" off (this
  // call still answers true).
  bool ShowPole();
  // "Scroll", the same way.
  bool Scroll();
  bool DigiPolePole() const;
  bool ProLinePole() const;
  // 0x05 with "PoleNewLine", else 0x0E.
  static quint8 PoleLeadByte();

  // Shows `Info` on the first line and `Money` on the second; a long `Info` spills into the second line.
  // True only when the bytes went out; a failed write closes the port.
  bool setPoleInfo(QString Info, QString Money);
  // The bytes setPoleInfo writes for these texts with the current settings (the DigiPos clear apart).
  static QByteArray PoleInfoBytes(QString Info, QString Money, bool proLine, quint8 leadByte);
  // Clear codes of the configured model; true when they went out (or none are configured).
  bool ClearPoleDisplay();
  // One command byte as hexadecimal text ("0e", "16"); false when it is no byte or did not go out.
  bool SetPoleCommand(const QString& Command);
  // A standing message: 0x05, the whole text and CR. False when it did not go out.
  bool ScrolleMessage(const QString& MesAns);
  // The next frame of the scrolling text.
  QString ScrollText();
  // Shows the welcome text, or arms it for scrolling; returns "MessageEnable".
  bool ShowPoleWelcome();

private:
  bool Write(const QByteArray& bytes);
  bool OpenOrSwitchOff(const char* value);
};

}  // namespace devices
