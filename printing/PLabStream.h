#pragma once
// The fields of a label file: little-endian integers, one-byte Booleans and enumerations, and texts as a
// count of UTF-16 code units followed by the units. The reader checks every count against what is left of
// the stream, so a damaged file is a clear error, never a huge allocation or a misread of what follows.

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <cstdint>

#include "platform/Exception.h"
#include "printing/PLtypes.h"

class QIODevice;

namespace printworks {

// A label file or stream that cannot be read or written.
class TPLFileError : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// The version every label file is written with; any other version is read as the older layout.
inline constexpr int32_t kLabFileVersion = 14;

class TPLWriter {
public:
  explicit TPLWriter(QIODevice& device) : fDevice(device) {}
  void Int32(int32_t value);
  void Int16(int16_t value);
  void Byte(uint8_t value);
  void Boolean(bool value) { Byte(value ? 1 : 0); }
  void Text(const QString& value);
  void Point(QPoint value);
  void Char16(char16_t value);
  template <typename E>
  void Enum(E value) {
    Byte(uint8_t(value));
  }

private:
  void Write(const char* data, qint64 size);
  QIODevice& fDevice;
};

class TPLReader {
public:
  // version says which layout the records follow: 14, or the older one for any other number.
  explicit TPLReader(QIODevice& device, int version = kLabFileVersion) : fDevice(device), fVersion(version) {}
  int Version() const { return fVersion; }
  bool Current() const { return fVersion == kLabFileVersion; }

  int32_t Int32();
  int16_t Int16();
  uint8_t Byte();
  // Any byte but 0 is true.
  bool Boolean() { return Byte() != 0; }
  QString Text();
  QPoint Point();
  char16_t Char16();
  // The ordinal as stored: a value no enumerator has stays what it is.
  template <typename E>
  E Enum() {
    return E(Byte());
  }
  QByteArray Bytes(qint64 size);
  // Bytes left in the stream; -1 for a sequential device, which cannot tell.
  qint64 Left() const;
  // Throws unless n records of at least size bytes each can still follow.
  void CheckRoom(int64_t n, int64_t size, const char* what) const;

private:
  void Read(char* data, qint64 size);
  QIODevice& fDevice;
  int fVersion;
};

}  // namespace printworks
