/*
 * Converts serial port settings to and from texts, and ties the device options of the settings
 * editor to registry values. HardwarePageRows builds the option rows, some with hooks that read or
 * update the main form. AddHardwareSteps adds the work around them: stored settings go onto the
 * live ports before a load, the ports' state goes into the options before a store, and the main
 * form's copies are renewed after a save. Both rely on the same port table and row names, so a
 * change to either must suit both functions.
 */
#include "pos/settings/HardwareSettings.h"

#include <QtCore/QFileInfo>
#include <memory>

#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"

namespace options {

namespace {

// The four device ports: the main form's port object and its four registry values.
struct TPortRows {
  // Key only forms the option names; Section and the four fields after it say where the port's
  // settings lie in the registry.
  const char* Key;
  const char* Section;
  const char* Port;
  const char* Baud;
  const char* Data;
  const char* Stop;
  // A plain function pointer, so the table can be built before there is a main form; the port is
  // looked up when a hook runs.
  QSerialPort& (*Of)(TMainForm&);
};
// Three ports share the section CDraw and are told apart only by the digit in their value names,
// so a new entry needs value names not yet used in its section.
const TPortRows kPorts[] = {
    {"Drawer", "CDraw", "Port", "BaudRate", "DataBits", "StopBits",
     [](TMainForm& m) -> QSerialPort& { return m.cp_Drawer_G; }},
    {"UserDrawer", "CDraw", "Port4", "BaudRate4", "DataBits4", "StopBits4",
     [](TMainForm& m) -> QSerialPort& { return m.cp_Drawer_User; }},
    {"Pole", "CDraw", "Port2", "BaudRate2", "DataBits2", "StopBits2",
     [](TMainForm& m) -> QSerialPort& { return m.cp_PoleDisplay; }},
    {"Scale", "Scale", "Port3", "BaudRate3", "DataBits3", "StopBits3",
     [](TMainForm& m) -> QSerialPort& { return m.cp_Scale; }},
};
// The pole's baud rate, for example, is named "PolePort.Baud". The rows and the step before a
// store both build their names here, which keeps them matched.
QString PortRow(const TPortRows& p, const char* what) { return QString(p.Key) + "Port." + what; }

// Ignores case and outer spaces and gives -1 when nothing matches. Callers use the position itself
// as data, so the order of the lists matters.
int IndexOf(const QStringList& texts, const QString& text) {
  for (int i = 0; i < texts.size(); ++i)
    if (texts[i].compare(text.trimmed(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

}  // namespace

// "Custom" must stay first: BaudRateText and the port dialog skip entry 0, and ApplyPortTexts
// takes index 0 as no usable rate.
QStringList BaudRateTexts() {
  return {"Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
          "14400",  "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
}
// Must run without gaps from 5, because ApplyPortTexts adds the index to 5: "7" is at index 2 and
// gives 7.
QStringList DataBitsTexts() { return {"5", "6", "7", "8"}; }
// Same order as kStops in ApplyPortTexts; change both together.
QStringList StopBitsTexts() { return {"1", "1.5", "2"}; }

// 19200 gives "19200", while an unlisted rate such as 250000 gives "Custom", so the number itself
// is not carried in the text.
QString BaudRateText(qint32 rate) {
  const QString text = QString::number(rate);
  return BaudRateTexts().mid(1).contains(text) ? text : QStringLiteral("Custom");
}

QString DataBitsText(QSerialPort::DataBits bits) {
  const int n = int(bits);
  // Falls back to the same 8 bits that ApplyPortTexts uses for an unknown text.
  return n >= 5 && n <= 8 ? QString::number(n) : QStringLiteral("8");
}

QString StopBitsText(QSerialPort::StopBits bits) {
  switch (bits) {
    case QSerialPort::OneAndHalfStop: return QStringLiteral("1.5");
    case QSerialPort::TwoStop: return QStringLiteral("2");
    default: return QStringLiteral("1");
  }
}

// Each text that matches no entry falls back on its own, so three empty line settings give 9600
// baud, 8 data bits and 1 stop bit. The port is neither opened nor closed here.
void ApplyPortTexts(QSerialPort& port, const QString& name, const QString& baud, const QString& dataBits,
                    const QString& stopBits) {
  port.setPortName(name.trimmed());
  // "Custom" has no rate of its own to go back to.
  const int b = IndexOf(BaudRateTexts(), baud);
  // The test is b > 0, not b >= 0, so that both an unknown text (-1) and "Custom" (0) end at 9600.
  port.setBaudRate(b > 0 ? BaudRateTexts()[b].toInt() : 9600);
  const int d = IndexOf(DataBitsTexts(), dataBits);
  port.setDataBits(d >= 0 ? QSerialPort::DataBits(5 + d) : QSerialPort::Data8);
  static const QSerialPort::StopBits kStops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                 QSerialPort::TwoStop};
  const int s = IndexOf(StopBitsTexts(), stopBits);
  port.setStopBits(s >= 0 ? kStops[s] : QSerialPort::OneStop);
}

// "ttyS0" becomes "/dev/ttyS0" only while that device exists; the name of an unplugged device
// comes back as the port gives it, and an empty name stays empty.
QString PortNameText(const QSerialPort& port) {
  const QString name = port.portName();
  // QSerialPort gives a device under /dev without its folder; the path is what a technician typed.
  if (!name.isEmpty() && !name.startsWith('/') && QFileInfo::exists("/dev/" + name)) return "/dev/" + name;
  return name;
}

// The later test wins, so with both flags set the result is 2. PolePosiFlex is not read: 0 simply
// means that neither other flag is set.
int PoleModel(const TProgramOptions& o) {
  int model = 0;
  if (o.Bool("PoleDigiPos")) model = 1;
  if (o.Bool("PoleProLine")) model = 2;
  return model;
}

// Writes all three flags so that no earlier choice stays on: model 1 sets PoleDigiPos and clears
// the other two. A model outside 0 to 2 clears them all, which PoleModel reads back as 0.
void SetPoleModel(TProgramOptions& o, int model) {
  o.SetBool("PolePosiFlex", model == 0);
  o.SetBool("PoleDigiPos", model == 1);
  o.SetBool("PoleProLine", model == 2);
}

// Works in passes: plain registry rows first, then four rows for each port, then hooks attached by
// row name. The hook passes look for rows already in the list, so a renamed row silently loses its
// hooks unless the name is changed there too.
QList<TOptionRow> HardwarePageRows() {
  QList<TOptionRow> rows{
      // Tab "Cash Drawer".
      RegistryRow(row::OpenVia, pgHardware, "CDraw", "OpenVia"),
      RegistryRow("DrawBox", pgHardware, "CDraw", "Open"),
      RegistryRow("DrawFlagCashOnly", pgHardware, "CDraw", "DrawFlagCashOnly"),
      RegistryRow("chSetDefault", pgHardware, "CDraw", "SetDefaultPrinter"),
      RegistryRow("DataEdit", pgHardware, "CDraw", "Data"),
      RegistryRow("RTSBox", pgHardware, "CDraw", "RTSTogle"),
      RegistryRow("edUSBData", pgHardware, "CDraw", "USBData"),
      RegistryRow("cbUserCashDrawer", pgHardware, "CDraw", "UserDrawer"),
      // The driver libraries of the devices.
      RegistryRow("edtUSBDriver", pgHardware, "CDraw", "USBDriver"),
      RegistryRow("edtHisenseDriver", pgHardware, "Scale", "HisenseDriver"),
      RegistryRow("edtCashGuardDriver", pgHardware, "CReg", "CashGuardDriver"),
      RegistryRow("edtFingerprintDriver", pgHardware, "CReg", "FingerprintDriver"),
      // Tab "Pole Display".
      RegistryRow("EpoleBox", pgHardware, "Pole", "EnablePole"),
      RegistryRow("cbPoleNewLine", pgHardware, "Pole", "PoleNewLine"),
      RegistryRow("PolePosiFlex", pgHardware, "Pole", "PosiFlex"),
      RegistryRow("PoleDigiPos", pgHardware, "Pole", "DigiPos"),
      RegistryRow("PoleProLine", pgHardware, "Pole", "ProLineVFD335"),
      RegistryRow("WPoleBox", pgHardware, "Pole", "MessageEnable"),
      RegistryRow("ScrollBox", pgHardware, "Pole", "Scroll"),
      RegistryRow("ScrollEdit", pgHardware, "Pole", "Message"),
      // Tab "Counter Scales".
      RegistryRow("cbEnableScale", pgHardware, "Scale", "Open"),
      RegistryRow("cbScaleHisense", pgHardware, "Scale", "Hisense"),
      RegistryRow("Edit1", pgHardware, "Scale", "DP_Weight_1"),
      RegistryRow("Edit2", pgHardware, "Scale", "DP_Weight_2"),
      RegistryRow("Edit3", pgHardware, "Scale", "DP_Tara_1"),
      RegistryRow("Edit4", pgHardware, "Scale", "DP_Tara_2"),
      RegistryRow("Edit5", pgHardware, "Scale", "DP_UnitPrice_1"),
      RegistryRow("Edit6", pgHardware, "Scale", "DP_UnitPrice_2"),
      RegistryRow("Edit7", pgHardware, "Scale", "DP_Amount_1"),
      RegistryRow("Edit8", pgHardware, "Scale", "DP_Amount_2"),
      RegistryRow("cbScaleAutoClose", pgHardware, "Scale", "AutoClose"),
      RegistryRow("cbShowOnScreenTara", pgHardware, "Scale", "ShowTara"),
      RegistryRow("cbPerKGGrams", pgHardware, "Scale", "MeasureInGrams"),
      // Page "7. Integration", tab "4 Custa Scale File".
      RegistryRow("edtScaleOutput", pgIntegration, "General", "ScaleOutPut"),
      RegistryRow("edt4CustProdName", pgIntegration, "Scale", "4CustProdName"),
      // Page "2: Printing": the slip printer's cut and open commands, tried from their letters.
      RegistryRow("CutBox1", pgPrinting, "Slip", "CutInvoice"),
      RegistryRow("CutEdit", pgPrinting, "Slip", "CutInvoice_C"),
      RegistryRow("OpenBox", pgPrinting, "Slip", "Open_C"),
      RegistryRow("OpenEdit", pgPrinting, "Slip", "Open_PC"),
      RegistryRow("PortEdit", pgPrinting, "Slip", "ProtName"),
      // The pole port's name kept for the pole routines; the save writes it from the pole port.
      RegistryRow("PolePortName", pgHardware, "Pole", "Port"),
  };
  // The four ports: shown from and saved from the live port objects.
  for (const TPortRows& p : kPorts) {
    const auto port = [&p](const char* what, const char* value, QString (*text)(QSerialPort&)) {
      TOptionRow r = RegistryRow("", pgHardware, p.Section, value);
      r.Name = PortRow(p, what);
      // The hook outlives this call, so it captures two function pointers by value and nothing
      // local.
      const auto of = p.Of;
      r.Shown = [of, text](TMainForm& m) { return text(of(m)); };
      return r;
    };
    // For the scale this adds "ScalePort.Name" on Scale/Port3, "ScalePort.Baud" on
    // Scale/BaudRate3, and likewise for data and stop bits.
    rows << port("Name", p.Port, [](QSerialPort& s) { return PortNameText(s); })
         << port("Baud", p.Baud, [](QSerialPort& s) { return BaudRateText(s.baudRate()); })
         << port("Data", p.Data, [](QSerialPort& s) { return DataBitsText(s.dataBits()); })
         << port("Stop", p.Stop, [](QSerialPort& s) { return StopBitsText(s.stopBits()); });
  }

  for (TOptionRow& r : rows) {
    const QString n = r.Name;
    // The boxes that show what the till uses now.
    if (n == "DrawBox") {
      // Shown reads the main form's field and Refresh writes a value back to it. Only "1" counts
      // as on; any other text turns the flag off. The other on/off rows below follow the same
      // rule.
      r.Shown = [](TMainForm& m) { return OptionBool(m.DrawFlag); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.DrawFlag = v == QLatin1String("1"); };
    } else if (n == "DrawFlagCashOnly") {
      r.Shown = [](TMainForm& m) { return OptionBool(m.DrawFlagCashOnly); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.DrawFlagCashOnly = v == QLatin1String("1"); };
    } else if (n == "DataEdit") {
      r.Shown = [](TMainForm& m) { return m.PData; };
      r.Refresh = [](TMainForm& m, const QString& v) { m.PData = v; };
    } else if (n == "edUSBData") {
      r.Shown = [](TMainForm& m) { return m.USBData; };
      r.Refresh = [](TMainForm& m, const QString& v) { m.USBData = v; };
    } else if (n == "cbEnableScale") {
      r.Shown = [](TMainForm& m) { return OptionBool(m.Scale_Teraoka); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.Scale_Teraoka = v == QLatin1String("1"); };
    } else if (n == "cbScaleHisense") {
      r.Shown = [](TMainForm& m) { return OptionBool(m.Scale_Hisense); };
      r.Refresh = [](TMainForm& m, const QString& v) { m.Scale_Hisense = v == QLatin1String("1"); };
    } else if (n == row::OpenVia) {
      // This row and RTSBox get only a Refresh here: the main form takes the new value, but what
      // is shown is not read from it.
      r.Refresh = [](TMainForm& m, const QString& v) { m.gDrawer_Type = v; };
    } else if (n == "RTSBox") {
      r.Refresh = [](TMainForm& m, const QString& v) { m.Drawer.RTSTogle = v == QLatin1String("1"); };
    } else if (n == "cbUserCashDrawer") {
      // The registry holds the word "user" for on, while the option itself is an on/off text, so
      // the two hooks translate in opposite directions.
      r.FromStore = [](const QString& v) { return OptionBool(v == QLatin1String("user")); };
      r.ToStore = [](const QString& v) { return v == QLatin1String("1") ? QStringLiteral("user") : QString(); };
    } else if (n == "edt4CustProdName") {
      // A text that is no integer is stored as 21; a number goes through toInt, which drops
      // leading zeros.
      r.ToStore = [](const QString& v) { return IsIntegerText(v.trimmed()) ? QString::number(v.trimmed().toInt()) : "21"; };
    }
  }
  // toInt gives 0 for a text that is no number, so a bad point must be caught before it gets here;
  // the step before the stores does that.
  for (const char* point : kScaleDataPoints)
    for (TOptionRow& r : rows)
      if (r.Name == point) r.ToStore = [](const QString& v) { return QString::number(v.trimmed().toInt()); };
  return rows;
}

void AddHardwareSteps(TProgramOptions& options) {
  // The port rows show what the live port objects hold, so the objects need the stored settings
  // before the rows are loaded.
  options.BeforeLoad.append([](TMainForm& m) {
    // Opening the editor puts the stored port settings on the live ports.
    const platform::Registry reg;
    for (const TPortRows& p : kPorts)
      ApplyPortTexts(p.Of(m), RegReadText(reg, p.Section, p.Port), RegReadText(reg, p.Section, p.Baud),
                     RegReadText(reg, p.Section, p.Data), RegReadText(reg, p.Section, p.Stop));
  });

  // Carries the result of the check from the step before the stores to the step after the save.
  // Both lambdas outlive this function, so they share ownership of the flag instead of referring
  // to a local.
  auto badPoints = std::make_shared<bool>(false);
  options.BeforeStores.append([badPoints](TMainForm& m, TProgramOptions& o) {
    // The ports as their set-up buttons left them.
    for (const TPortRows& p : kPorts) {
      QSerialPort& port = p.Of(m);
      // The port dialog changes the port object and not the options, so without these four lines
      // its changes would not reach the registry.
      o.SetValue(PortRow(p, "Name"), PortNameText(port));
      o.SetValue(PortRow(p, "Baud"), BaudRateText(port.baudRate()));
      o.SetValue(PortRow(p, "Data"), DataBitsText(port.dataBits()));
      o.SetValue(PortRow(p, "Stop"), StopBitsText(port.stopBits()));
    }
    // The pole port's name is kept twice: as CDraw/Port2 through its port row and as Pole/Port
    // through this one.
    o.SetValue("PolePortName", PortNameText(m.cp_PoleDisplay));
    // The eight data points are stored together or not at all.
    *badPoints = false;
    // One bad text spoils the whole set: with "x" in a single point, every point is held back and
    // one notice is added.
    for (const char* point : kScaleDataPoints)
      if (!IsIntegerText(o.Value(point).trimmed())) *badPoints = true;
    if (*badPoints) {
      for (const char* point : kScaleDataPoints) o.Unwritten.insert(point);
      o.Notices << kScaleDataPointsError;
    }
  });
  options.AfterSave.append([badPoints](TMainForm& m, TProgramOptions&) {
    // The letters do not follow the order of kPorts: the user drawer is second there but goes to
    // PortD.
    m.PortA = PortNameText(m.cp_Drawer_G);
    m.PortB = PortNameText(m.cp_PoleDisplay);
    m.PortC = PortNameText(m.cp_Scale);
    m.PortD = PortNameText(m.cp_Drawer_User);
    // The points are read from the registry and not from the options, because after a failed check
    // the options still hold the refused texts.
    const platform::Registry reg;
    devices::TScale& s = m.Scale;
    s.DP_Weight_1 = RegReadInteger(reg, "Scale", "DP_Weight_1");
    s.DP_Weight_2 = RegReadInteger(reg, "Scale", "DP_Weight_2");
    s.DP_Tara_1 = RegReadInteger(reg, "Scale", "DP_Tara_1");
    s.DP_Tara_2 = RegReadInteger(reg, "Scale", "DP_Tara_2");
    s.DP_UnitPrice_1 = RegReadInteger(reg, "Scale", "DP_UnitPrice_1");
    s.DP_UnitPrice_2 = RegReadInteger(reg, "Scale", "DP_UnitPrice_2");
    s.DP_Amount_1 = RegReadInteger(reg, "Scale", "DP_Amount_1");
    s.DP_Amount_2 = RegReadInteger(reg, "Scale", "DP_Amount_2");
    // Until the points are put right the serial scale is not read.
    if (*badPoints) m.Scale_Teraoka = false;
  });
}

}  // namespace options
