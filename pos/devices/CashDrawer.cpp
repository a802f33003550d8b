/*
 * Opens cash drawers by serial port, printer job or USB driver, and sends the slip printer its cut
 * and kick codes. ReadSettings fills the fields that the serial and USB ways rely on, while the
 * printer codes, the driver path and the on/off settings are read from the registry at the moment
 * of use. Both serial ports go through Kick, which opens the port, sends one byte and closes it
 * again. The printer ways build their bytes first and hand them to RawPrinter::Send as one raw
 * job. A default-made outcome means Off, so an early return of {} says that nothing was asked of
 * the device.
 */
#include "pos/devices/CashDrawer.h"

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/RawPrinter.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/devices/VendorDrivers.h"

namespace devices {

namespace {

QString Text(const char* section, const char* value) { return RegReadText(platform::Registry(), section, value); }
bool Flag(const char* section, const char* value) { return RegReadBool(platform::Registry(), section, value); }

TDeviceOutcome Failed(const QString& why) { return {TDeviceResult::Failed, why}; }
TDeviceOutcome Sent() { return {TDeviceResult::Sent, {}}; }

const QByteArray kCRLF("\r\n");

}  // namespace

TCashDrawer::TCashDrawer(std::function<QString()> slipPrinter) : SlipPrinter(std::move(slipPrinter)) {
  SetPortDefaults(cp_Drawer_G);
  SetPortDefaults(cp_Drawer_User);
}

void TCashDrawer::ReadSettings() {
  PData = Text("CDraw", "Data");
  USBData = Text("CDraw", "USBData");
  gDrawer_Type = Text("CDraw", "OpenVia");
  DrawFlag = Flag("CDraw", "Open");
  DrawFlagCashOnly = Flag("CDraw", "DrawFlagCashOnly");
  RTSTogle = Flag("CDraw", "RTSTogle");
  ApplySerialSettings(cp_Drawer_G, {Text("CDraw", "Port"), Text("CDraw", "BaudRate"), Text("CDraw", "DataBits"),
                                    Text("CDraw", "StopBits")});
  // The user's port keeps the name it has, because Open_User_Drawer sets that name anew for each
  // kick; only the line settings are taken from the registry here.
  ApplySerialSettings(cp_Drawer_User, {cp_Drawer_User.portName(), Text("CDraw", "BaudRate4"),
                                       Text("CDraw", "DataBits4"), Text("CDraw", "StopBits4")});
}

// The port is opened before PData is looked at, so a missing or blocked port is told even when no
// kick byte is set. With a good port and a blank PData the result is Off.
TDeviceOutcome TCashDrawer::Kick(QSerialPort& port, bool rtsToggle) {
  // The port is held for one kick only, whatever happens.
  struct Closer {
    QSerialPort& p;
    // Runs on each return path, after the returned message has been built, so the port's
    // errorString is read before close can change it.
    ~Closer() {
      if (p.isOpen()) p.close();
    }
  } closer{port};
  // A kick that does not go out is told each time and leaves the drawer switched on, so the next kick,
  // after the cable or the drawer is put right, tries again.
  const auto failedKick = [](const QString& why) {
    platform::ShowMessage("The cash drawer did not open: " + why);
    return Failed(why);
  };
  if (port.portName().trimmed().isEmpty()) return failedKick("no drawer port is set");
  if (!EnsureOpen(port))
    return failedKick("the drawer port " + port.portName() + " cannot be opened: " + port.errorString());
  if (PData.trimmed().isEmpty()) return {};
  const std::optional<quint8> kick = HexByte(PData);
  if (!kick) {
    platform::ShowMessage("Only enter Hex values like a7 or 10");
    return Failed("the kick byte is not hexadecimal");
  }
  // Exactly one byte goes out: PData "07" sends 0x07 and "a7" sends 0xA7, the cast to char keeping
  // the bit pattern.
  if (!WriteAll(port, QByteArray(1, char(*kick)), rtsToggle))
    return failedKick("the drawer port " + port.portName() + " did not take the kick: " + port.errorString());
  return Sent();
}

// OpenVia is read again on each call, so a changed way of opening takes effect at once, whereas
// PData, RTSTogle and USBData are used as the fields hold them. The comparison is exact: "Serial"
// or an empty value matches no way and gives Off. DrawFlag is not consulted here.
TDeviceOutcome TCashDrawer::OpenDrawer() {
  gDrawer_Type = Text("CDraw", "OpenVia");
  if (gDrawer_Type == QLatin1String("serial")) return Kick(cp_Drawer_G, RTSTogle);
  if (gDrawer_Type == QLatin1String("slipkick")) {
    // PrintOUT throws when a value is no number; here that becomes a Failed outcome, so a mistyped
    // setting does not reach the caller of OpenDrawer as an exception.
    try {
      return PrintOUT(Text("CDraw", "Esc1"), Text("CDraw", "Esc2"), Text("CDraw", "Esc3"), Text("CDraw", "Esc4"),
                      Text("CDraw", "Esc5"));
    } catch (const platform::Exception& e) {
      return Failed(e.Message());
    }
  }
  if (gDrawer_Type == QLatin1String("usb")) return OpenUsbDrawer();
  return {};
}

TDeviceOutcome TCashDrawer::Open_User_Drawer(const std::function<QString()>& userPort) {
  if (Text("CDraw", "UserDrawer") != QLatin1String("user")) return {};
  const QString port = userPort ? userPort().trimmed() : QString();
  if (port.isEmpty()) return {};
  // A new name does not move a QSerialPort that is already open, so a port open under another name
  // is closed first; otherwise the kick could go to the previous user's drawer.
  if (cp_Drawer_User.isOpen() && cp_Drawer_User.portName() != port) cp_Drawer_User.close();
  cp_Drawer_User.setPortName(port);
  // The RTS toggle setting belongs to the till's own port and is never applied to the user's.
  return Kick(cp_Drawer_User, false);
}

QByteArray TCashDrawer::PrintOutBytes(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                                      const QString& a5) {
  const QString values[] = {a1, a2, a3, a4, a5};
  // Counting stops at the first blank value, and later ones are ignored: "27", "112", "", "25",
  // "250" gives count 2 and the bytes 1B 70. A "0" is not blank, so it counts as a value.
  int count = 0;
  while (count < 5 && !values[count].trimmed().isEmpty()) ++count;
  // A lone first value is no command: the job goes out empty.
  if (count < 2) count = 0;
  QByteArray bytes;
  for (int i = 0; i < count; ++i) {
    const std::optional<quint8> b = DecimalByte(values[i]);
    if (!b) throw platform::Exception("'" + values[i] + "' is not a valid integer value");
    bytes.append(char(*b));
  }
  return bytes;
}

// The bytes are built before the printer is looked up, so a bad value throws with nothing sent.
// Sent means that RawPrinter::Send accepted the job; an empty target is handled like a failed
// send, with the same message.
TDeviceOutcome TCashDrawer::PrintOUT(const QString& a1, const QString& a2, const QString& a3, const QString& a4,
                                     const QString& a5) {
  const QByteArray bytes = PrintOutBytes(a1, a2, a3, a4, a5);
  const QString target = SlipPrinter ? SlipPrinter() : QString();
  QString error;
  if (target.trimmed().isEmpty()) error = QStringLiteral("no slip printer is set");
  else if (platform::RawPrinter::Send(target, bytes, error, QStringLiteral("QuelOpenDrawer"))) return Sent();
  platform::ShowMessage("Error : " + error);
  return Failed(error);
}

// With ESC as one byte, each of the ten lines takes three bytes, so a one-byte cut code gives 30 +
// 4 = 34 bytes.
QByteArray TCashDrawer::CutBytes(const QString& cutChar) {
  QByteArray bytes;
  for (int i = 0; i < 10; ++i) bytes += kESC + kCRLF;
  bytes += kESC + ToDeviceBytes(cutChar) + kCRLF;
  return bytes;
}

// The return value tells only whether cutting is switched on; success has to be read from
// `outcome`, which is Off when the setting is off. The job goes to the printer named in
// "ProtName", not to the one SlipPrinter gives.
bool TCashDrawer::CutReceipt1(TDeviceOutcome* outcome) {
  const bool on = Flag("Slip", "CutInvoice");
  TDeviceOutcome result;
  if (on) {
    QString error;
    result = platform::RawPrinter::Send(Text("Slip", "ProtName"), CutBytes(Text("Slip", "CutInvoice_C")), error,
                                        QStringLiteral("QuelCut"))
                 ? Sent()
                 : Failed(error);
  }
  if (outcome) *outcome = result;
  return on;
}

// Returns the setting in the same way as CutReceipt1, but asks SlipPrinter for the target. Only a
// blank target shows a message here; the reason for a failed send is passed on in `outcome` alone.
bool TCashDrawer::Open_ViaPrinter(TDeviceOutcome* outcome) {
  const bool on = Flag("Slip", "Open_C");
  TDeviceOutcome result;
  if (on) {
    const QString target = SlipPrinter ? SlipPrinter() : QString();
    if (target.trimmed().isEmpty()) {
      platform::ShowMessage("please select a printer");
      result = Failed("no slip printer is set");
    } else {
      QString error;
      const QByteArray bytes = kESC + ToDeviceBytes(Text("Slip", "Open_PC")) + kCRLF;
      result = platform::RawPrinter::Send(target, bytes, error, QStringLiteral("QuelOpenDrawer")) ? Sent()
                                                                                                  : Failed(error);
    }
  }
  if (outcome) *outcome = result;
  return on;
}

// An empty or non-numeric USBData stops here, before the driver is loaded. Any integer is passed
// on, and a non-zero answer from DrawerOpen brings up the hint about the address.
TDeviceOutcome TCashDrawer::OpenUsbDrawer() {
  bool ok = false;
  const int address = USBData.trimmed().toInt(&ok, 10);
  if (!ok) {
    platform::ShowMessage("Only integer values for USB drawer address");
    return Failed("the USB drawer address is not an integer");
  }
  // The function pointers resolved below belong to this library object, so they are used only
  // while it lives.
  DriverLibrary driver(Text("CDraw", "USBDriver"));
  if (!driver.Loaded()) {
    platform::ShowMessage("Cash drawer DLL not found: USBCR.DLL\n" + driver.LoadError());
    return Failed(driver.LoadError());
  }
  const auto openUsb = driver.Resolve<OpenUSBcr_t>("OpenUSBcr");
  const auto drawerOpen = driver.Resolve<DrawerOpen_t>("DrawerOpen");
  const auto closeUsb = driver.Resolve<CloseUSBcr_t>("CloseUSBcr");
  // The driver is asked to open the drawer even when its port did not open: some drivers open it lazily.
  if (!openUsb) platform::ShowMessage("Function OpenUSBcr does not exists...");
  else if (openUsb() != 0) platform::MessageDlg("USB port could not be opened", platform::MsgType::Error, platform::mbOK);
  // Starts as Failed, so only a zero answer from DrawerOpen can turn it into Sent; trouble with
  // OpenUSBcr is shown but does not decide the result.
  TDeviceOutcome result = Failed("the USB drawer did not open");
  if (!drawerOpen) {
    platform::ShowMessage("Function DrawerOpen does not exists...");
  } else if (drawerOpen(address) != 0) {
    platform::MessageDlg("The drawer did not open, please check drawer address (0 to 7)", platform::MsgType::Error,
                         platform::mbOK);
  } else {
    result = Sent();
  }
  // Closing is tried whether or not the drawer opened, and a missing CloseUSBcr shows a message
  // without changing the result.
  if (closeUsb) closeUsb();
  else platform::ShowMessage("Function CloseUSBcr does not exists...");
  return result;
}

}  // namespace devices
