/*
 * Reads weights from a serial scale or through the Hisense driver library, and sends the driver's
 * tare and zero commands. ReadSettings fills the flags and field positions that ReadScaleValues
 * and CutFields depend on, but it does not open the port. Serial text goes through TakeFrame,
 * which cuts the fields and accepts them by the weight alone. Each driver operation loads the
 * library, resolves one export, calls it and returns its code as text. Missing exports are either
 * thrown or shown as a message, depending on the operation.
 */
#include "pos/devices/Scale.h"

#include <QtCore/QRegularExpression>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "pos/devices/DeviceBytes.h"
#include "pos/devices/VendorDrivers.h"

namespace devices {

namespace {

// Read for each load, so a changed path takes effect at the next operation.
QString DriverSetting() { return RegReadText(platform::Registry(), "Scale", "HisenseDriver"); }

// Loads the driver or throws the error the callers show.
std::unique_ptr<DriverLibrary> LoadDriver() {
  // The function pointers resolved from this object are usable only while it lives, so callers
  // hold it until their call has returned.
  auto driver = std::make_unique<DriverLibrary>(DriverSetting());
  if (!driver->Loaded()) throw platform::Exception("Unable to Load DLL\n" + driver->LoadError());
  return driver;
}

// What the Windows program raised as the system's last error for a missing export.
[[noreturn]] void MissingExport(const char* name) {
  throw platform::Exception(QString("The scale driver has no function %1").arg(name));
}

// Trims blanks and control characters, zero bytes included.
QString TrimControls(const QString& s) {
  // QString::trimmed would leave zero characters in place, and the reading buffer is filled with
  // zeros beforehand.
  int from = 0, to = int(s.size());
  while (from < to && s[from].unicode() <= 0x20) ++from;
  while (to > from && s[to - 1].unicode() <= 0x20) --to;
  return s.mid(from, to - from);
}

}  // namespace

TScale::TScale() { SetPortDefaults(cp_Scale); }

void TScale::ReadSettings() {
  platform::Registry reg;
  Scale_Teraoka = RegReadBool(reg, "Scale", "Open");
  Scale_Hisense = RegReadBool(reg, "Scale", "Hisense");
  DP_Weight_1 = RegReadInteger(reg, "Scale", "DP_Weight_1");
  DP_Weight_2 = RegReadInteger(reg, "Scale", "DP_Weight_2");
  DP_Tara_1 = RegReadInteger(reg, "Scale", "DP_Tara_1");
  DP_Tara_2 = RegReadInteger(reg, "Scale", "DP_Tara_2");
  DP_UnitPrice_1 = RegReadInteger(reg, "Scale", "DP_UnitPrice_1");
  DP_UnitPrice_2 = RegReadInteger(reg, "Scale", "DP_UnitPrice_2");
  DP_Amount_1 = RegReadInteger(reg, "Scale", "DP_Amount_1");
  DP_Amount_2 = RegReadInteger(reg, "Scale", "DP_Amount_2");
  ApplySerialSettings(cp_Scale, {RegReadText(reg, "Scale", "Port3"), RegReadText(reg, "Scale", "BaudRate3"),
                                 RegReadText(reg, "Scale", "DataBits3"), RegReadText(reg, "Scale", "StopBits3")});
}

void TScale::CutFields(const QString& text, QString& pWeight, QString& pTara, QString& pUnitPrice,
                       QString& pAmount) const {
  // Positions count from 1; a field past the end of the text comes out shorter or empty.
  const auto cut = [&text](int first, int length) {
    // A negative length would make mid return everything up to the end of the text.
    if (length <= 0) return QString();
    // With first 5 and length 6 this takes indexes 4 to 9. A first of 0 or below counts as 1.
    return text.mid(std::max(first, 1) - 1, length).trimmed();
  };
  pWeight = cut(DP_Weight_1, DP_Weight_2);
  pTara = cut(DP_Tara_1, DP_Tara_2);
  pUnitPrice = cut(DP_UnitPrice_1, DP_UnitPrice_2);
  pAmount = cut(DP_Amount_1, DP_Amount_2);
}

bool TScale::TakeFrame(const QString& text, QString& pWeight, QString& pTara, QString& pUnitPrice,
                       QString& pAmount) const {
  // Noise on the line or a frame cut in the wrong place must not pass for a weight.
  static const QRegularExpression kNumber(QStringLiteral(R"(^[+-]?\d+([.,]\d+)?$)"));
  CutFields(text, pWeight, pTara, pUnitPrice, pAmount);
  // "1.25" and "+0,5" pass; "12." and an empty field do not. The other three fields are not
  // checked and may hold any text.
  if (kNumber.match(pWeight).hasMatch()) return true;
  pWeight.clear();
  pTara.clear();
  pUnitPrice.clear();
  pAmount.clear();
  return false;
}

bool TScale::ReadScaleValues(QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount) {
  pWeight.clear();
  pTara.clear();
  pUnitPrice.clear();
  pAmount.clear();
  bool result = false;
  try {
    if (Scale_Hisense) {
      pWeight = pTara = pUnitPrice = pAmount = QStringLiteral("0");
      pWeight.clear();
      // A missing export arrives as "-3" and so counts as no reading, like any other code of 0 or
      // below.
      const int code = Scale_Hisense_ReadScale(pWeight).toInt();
      result = code > 0;
      if (!result) pWeight = QStringLiteral("0");
    }
  } catch (const std::exception&) {
    // The driver read empties the weight before it loads the library, so a failed load that ends
    // here leaves the weight empty and the other three at "0".
    result = false;
  }
  try {
    if (Scale_Teraoka && cp_Scale.isOpen()) {
      // Take what the driver holds now: the scale streams, the entry polls.
      cp_Scale.waitForReadyRead(0);
      // Field positions count from the start of whatever has arrived by now, which is why
      // TakeFrame must check that the weight is a number.
      const QString text = FromDeviceBytes(cp_Scale.readAll());
      result = !text.isEmpty() && TakeFrame(text, pWeight, pTara, pUnitPrice, pAmount);
    }
  } catch (const std::exception&) {
    result = false;
  }
  return result;
}

QString TScale::HisenseWeight(const QByteArray& buffer) {
  const QString text = TrimControls(FromDeviceBytes(buffer));
  const int p = int(text.indexOf(QLatin1Char('P')));
  // "1.250P0.000" gives "1.250". The part before "P" is not checked to be a number.
  return p < 0 ? QString() : text.left(p);
}

QString TScale::Scale_Hisense_ReadScale(QString& pScaleValue) {
  pScaleValue.clear();
  auto driver = LoadDriver();
  const auto read = driver->Resolve<read_standard_t>("read_standard");
  if (!read) {
    platform::ShowMessage("Scale error");
    // This code is set here, not by the driver; ReadScaleValues relies on its being negative.
    return QStringLiteral("-3");
  }
  std::vector<char> buffer(kScaleBufferSize, 0);
  const int32_t code = read(buffer.data());
  // The weight is filled in whatever the code says, so callers must look at the returned code
  // before using it.
  pScaleValue = HisenseWeight(QByteArray(buffer.data(), kScaleBufferSize));
  return QString::number(code);
}

// Returns the driver's code; pScaleValue is only emptied and never receives a weight.
QString TScale::Scale_Hisense_SetTara(QString& pScaleValue, const QString& pSetValue) {
  pScaleValue.clear();
  // The tare goes in as UTF-16 from the start of a zeroed buffer, so the driver finds its end at the
  // first zero unit.
  std::vector<char16_t> buffer(kScaleBufferSize / 2, 0);
  // One unit is held back so that a terminating zero remains; a longer tare text is cut off.
  const qsizetype n = std::min<qsizetype>(pSetValue.size(), qsizetype(buffer.size()) - 1);
  for (qsizetype i = 0; i < n; ++i) buffer[i] = pSetValue[i].unicode();
  auto driver = LoadDriver();
  const auto tare = driver->Resolve<send_pre_tare_t>("send_pre_tare");
  if (!tare) MissingExport("send_pre_tare");
  return QString::number(tare(buffer.data()));
}

QString TScale::Scale_Hisense_ZeroTara() {
  auto driver = LoadDriver();
  const auto clear = driver->Resolve<clear_tare_t>("clear_tare");
  if (!clear) MissingExport("clear_tare");
  return QString::number(clear());
}

// Unlike the two tare operations, a missing export here shows a message and returns an empty text,
// so callers have to tell that apart from a code.
QString TScale::Scale_Hisense_Zero() {
  auto driver = LoadDriver();
  const auto zero = driver->Resolve<send_zero_t>("send_zero");
  if (!zero) {
    platform::ShowMessage("Scale Error");
    return QString();
  }
  return QString::number(zero());
}

QString TScale::Scale_Hisense_Default() {
  auto driver = LoadDriver();
  const auto info = driver->Resolve<read_baseinfo_t>("read_baseinfo");
  if (!info) MissingExport("read_baseinfo");
  // The driver needs a buffer to write into, but its contents are dropped and only the result code
  // is returned.
  std::vector<char> buffer(kScaleBufferSize, 0);
  return QString::number(info(buffer.data()));
}

}  // namespace devices
