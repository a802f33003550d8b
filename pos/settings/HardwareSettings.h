#pragma once
// Page "4: Hardware" of the settings editor, free of any window: how the cash drawer opens, the pole
// display and the counter scale, the four serial ports of these devices and the devices' driver
// libraries; with the scale-file values of page "7. Integration". The registry values are rows of the
// editor's model (ProgramOptions.h). The ports are the main form's live port objects: the show applies
// the stored settings to them, the port set-up buttons change them directly and the save writes what
// they hold.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSerialPort/QSerialPort>

#include "pos/settings/ProgramOptions.h"

namespace options {

namespace row {
inline constexpr const char* OpenVia = "OpenVia";  // "serial", "slipkick", "usb" or "userSerial"
inline constexpr const char* DrawerPort = "edtDrawerAddress";
inline constexpr const char* PolePort = "edtPoleAddressEdit";
inline constexpr const char* ScalePort = "ScalePort";
}  // namespace row

// The open methods in the order of their buttons.
inline constexpr const char* kOpenMethods[] = {"serial", "slipkick", "usb", "userSerial"};
// The pole models of "Select pole display", in their order.
inline constexpr const char* kPoleModels[] = {"DigiPOS WD 202A", "Posi Flex PD2100", "ProLine VFD 335"};
// The scale data points: the rows of the page's eight fields, in the order the save writes them.
inline constexpr const char* kScaleDataPoints[] = {"Edit1", "Edit2", "Edit3", "Edit4",
                                                   "Edit5", "Edit6", "Edit7", "Edit8"};
inline constexpr const char* kScaleDataPointsError = "Error: Scale datapoints must be set";

// The pole model chosen, 0 to 2: the first, then the second when "DigiPos" is on, then the third when
// "ProLineVFD335" is on. Setting one stores it by its position: the first as "PosiFlex" on, the second
// as "DigiPos" on, the third as "ProLineVFD335" on, the other two off.
int PoleModel(const TProgramOptions& options);
void SetPoleModel(TProgramOptions& options, int model);

// The rows of page "4: Hardware" and of the tab "4 Custa Scale File"; the slip-kick codes are the
// editor's own rows.
QList<TOptionRow> HardwarePageRows();
// The page's steps of the show and the save: the stored port settings applied to the live ports before
// the load; at the save the ports' settings taken from the live ports, a bad scale data point keeping
// all eight as stored ("Error: Scale datapoints must be set", the serial scale off in memory), and the
// main form's port names and data points refreshed.
void AddHardwareSteps(TProgramOptions& options);

// The line-setting texts the editor writes and reads (case ignored).
QStringList BaudRateTexts();
QStringList DataBitsTexts();
QStringList StopBitsTexts();
QString BaudRateText(qint32 rate);  // "Custom" for a rate the list lacks
QString DataBitsText(QSerialPort::DataBits bits);
QString StopBitsText(QSerialPort::StopBits bits);
// Port name and line settings from the editor's texts; a text that is not in its list gives 9600 baud,
// 8 data bits and 1 stop bit.
void ApplyPortTexts(QSerialPort& port, const QString& name, const QString& baud, const QString& dataBits,
                    const QString& stopBits);
// The port's name as the settings keep it: its device path when the name lies under /dev.
QString PortNameText(const QSerialPort& port);

}  // namespace options
