#pragma once
// The till's cash drawers and the control codes for the slip printer: the drawer kick on a serial port,
// through the slip printer as a raw job, or through the USB drawer driver; the per-user drawer; the paper
// cut and the printer's own drawer kick after each slip. Settings come from the registry sections
// "CDraw" and "Slip". Every action tells whether the bytes went out: a kick that failed is never taken
// for an open drawer.

#include <QtCore/QString>
#include <QtSerialPort/QSerialPort>
#include <functional>

namespace devices {

enum class TDeviceResult {
  Off,     // nothing was asked of the device (switched off, nothing to send)
  Sent,    // the device took the bytes
  Failed,  // it did not: the reason is in the outcome
};

struct TDeviceOutcome {
  TDeviceResult Result = TDeviceResult::Off;
  QString Error;
  bool Sent() const { return Result == TDeviceResult::Sent; }
};

class TCashDrawer {
public:
  // `slipPrinter` gives the slip printer's raw target (below).
  explicit TCashDrawer(std::function<QString()> slipPrinter = {});

  // The till's drawer port and the signed-in user's own drawer port.
  QSerialPort cp_Drawer_G;
  QSerialPort cp_Drawer_User;

  // Read at start-up (ReadSettings); the settings screen may set them again.
  QString PData = QStringLiteral("07");  // the kick byte, hexadecimal without prefix
  QString USBData = QStringLiteral("7");  // USB drawer address, 0 to 7
  QString gDrawer_Type = QStringLiteral("serial");
  bool DrawFlag = false;  // drawer opening is switched on
  bool DrawFlagCashOnly = false;
  bool RTSTogle = false;

  // The raw target of the slip printer ("tcp://…", a path or a CUPS queue); empty when none is set.
  std::function<QString()> SlipPrinter;

  // The start-up's reading of "CDraw": fields and line settings of both ports. Opens nothing.
  void ReadSettings();

  // Opens the till's drawer the way "OpenVia" says: "serial", "slipkick" or "usb" (exactly so).
  TDeviceOutcome OpenDrawer();
  // The signed-in user's drawer, when "UserDrawer" is "user": `userPort` gives the user's port name and is
  // asked only then.
  TDeviceOutcome Open_User_Drawer(const std::function<QString()>& userPort);
  // One raw job "QuelOpenDrawer" to the slip printer from the leading run of set values (decimal, or
  // hexadecimal after "$"). A value that is no number throws platform::Exception; a job that did not go
  // out shows "Error : " with the reason.
  TDeviceOutcome PrintOUT(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                          const QString& a5);
  // The bytes PrintOUT sends for those values.
  static QByteArray PrintOutBytes(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                                  const QString& a5);
  // The paper cut after a slip, when "CutInvoice" is on; returns that setting. `outcome` says whether the
  // cut went out.
  bool CutReceipt1(TDeviceOutcome* outcome = nullptr);
  // The slip printer's own drawer kick after a slip, when "Open_C" is on; returns that setting.
  bool Open_ViaPrinter(TDeviceOutcome* outcome = nullptr);
  // The USB drawer through its driver library (the path in "USBDriver" of "CDraw").
  TDeviceOutcome OpenUsbDrawer();

  // The cut's bytes: ten lines of ESC, then ESC and `cutChar`, each line ending CR LF.
  static QByteArray CutBytes(const QString& cutChar);

private:
  TDeviceOutcome Kick(QSerialPort& port, bool rtsToggle);
};

}  // namespace devices
