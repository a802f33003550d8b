#pragma once
// The outside driver libraries of the till devices, loaded at run time from a path in the settings:
// the USB cash-drawer driver (the shops' USBCR library) and the Hisense counter-scale driver
// (pos_ad_dll). Each is reached only through the C exports below. Our own simulators
// (pos/devices/sim) export the same functions, so tests and the demo load them exactly like the real ones.

#include <QtCore/QLibrary>
#include <QtCore/QString>
#include <cstdint>

extern "C" {
// USB cash drawer: 0 is success for all three.
using OpenUSBcr_t = int32_t (*)();
using DrawerOpen_t = int32_t (*)(int32_t address);  // address 0 to 7
using CloseUSBcr_t = int32_t (*)();

// Hisense counter scale: each returns a result code, above 0 for a good reading.
using read_standard_t = int32_t (*)(char* buffer);          // receives the reading, "weight P ..."
using send_pre_tare_t = int32_t (*)(const char16_t* tare);  // the tare text, UTF-16
using clear_tare_t = int32_t (*)();
using send_zero_t = int32_t (*)();
using read_baseinfo_t = int32_t (*)(char* buffer);
}

namespace devices {

// Size of the buffers handed to the scale driver.
constexpr int kScaleBufferSize = 32768;

// The file a driver setting names: a path as given; a bare file name in the program folder only.
QString DriverFile(const QString& setting);

// One loading of a driver library; unloaded when it goes out of scope.
class DriverLibrary {
public:
  explicit DriverLibrary(const QString& setting);
  ~DriverLibrary();
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;

  bool Loaded() const { return fLoaded; }
  // Why it did not load: the file tried and the loader's reason.
  QString LoadError() const;
  // The export, or nullptr when the library lacks it.
  template <typename Fn>
  Fn Resolve(const char* name) {
    return fLoaded ? reinterpret_cast<Fn>(fLibrary.resolve(name)) : nullptr;
  }

private:
  QLibrary fLibrary;
  bool fLoaded = false;
};

}  // namespace devices
