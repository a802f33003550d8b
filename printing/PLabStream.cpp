/*
 * Writes and reads the basic fields of a label file on a QIODevice, in little-endian order
 * whatever the machine. Each typed method goes through Write or Read, which turn a short transfer
 * into a TPLFileError, so callers need no checks of their own. Fields carry no type marks, so they
 * have to be read in exactly the order they were written.
 */
#include "printing/PLabStream.h"

#include <QtCore/QIODevice>
#include <QtCore/QtEndian>
#include <algorithm>

namespace printworks {

namespace {

// A sequential stream cannot say how much follows: a long text is read in pieces, so a damaged count
// fails at the stream's end instead of reserving gigabytes first.
constexpr qint64 kPiece = 1 << 20;

}  // namespace

// TPLWriter

void TPLWriter::Write(const char* data, qint64 size) {
  if (fDevice.write(data, size) != size)
    throw TPLFileError(QStringLiteral("it cannot be written: %1").arg(fDevice.errorString()));
}

void TPLWriter::Int32(int32_t value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  Write(bytes, 4);
}

void TPLWriter::Int16(int16_t value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  Write(bytes, 2);
}

void TPLWriter::Byte(uint8_t value) {
  const char byte = char(value);
  Write(&byte, 1);
}

void TPLWriter::Char16(char16_t value) {
  char bytes[2];
  qToLittleEndian(uint16_t(value), bytes);
  Write(bytes, 2);
}

void TPLWriter::Text(const QString& value) {
  // Counts UTF-16 units, not characters: a character outside the basic plane counts as 2. "Ab"
  // takes 8 bytes, 4 for the count and 2 for each unit.
  Int32(int32_t(value.size()));
  QByteArray bytes(value.size() * 2, Qt::Uninitialized);
  qToLittleEndian<uint16_t>(value.utf16(), value.size(), bytes.data());
  Write(bytes.constData(), bytes.size());
}

void TPLWriter::Point(QPoint value) {
  Int32(value.x());
  Int32(value.y());
}

// TPLReader

qint64 TPLReader::Left() const {
  if (fDevice.isSequential()) return -1;
  // A position past the end gives 0, so that -1 keeps its one meaning.
  return std::max<qint64>(fDevice.size() - fDevice.pos(), 0);
}

void TPLReader::CheckRoom(int64_t n, int64_t size, const char* what) const {
  if (n < 0) throw TPLFileError(QStringLiteral("it gives a negative count of %1").arg(QLatin1String(what)));
  // For a sequential device the length is unknown and the check is skipped; Bytes then limits the
  // memory taken. The product is formed in 64 bits, so a 32-bit count cannot overflow it.
  const qint64 left = Left();
  if (left >= 0 && n * size > left)
    throw TPLFileError(
        QStringLiteral("it counts %1 %2, more than the rest of the file holds").arg(n).arg(QLatin1String(what)));
}

void TPLReader::Read(char* data, qint64 size) {
  // A device may hand over fewer bytes than asked for, so reading goes on until the field is full.
  qint64 done = 0;
  while (done < size) {
    const qint64 n = fDevice.read(data + done, size - done);
    if (n <= 0) throw TPLFileError(QStringLiteral("it ends inside a field"));
    done += n;
  }
}

int32_t TPLReader::Int32() {
  char bytes[4];
  Read(bytes, 4);
  return qFromLittleEndian<int32_t>(bytes);
}

int16_t TPLReader::Int16() {
  char bytes[2];
  Read(bytes, 2);
  return qFromLittleEndian<int16_t>(bytes);
}

uint8_t TPLReader::Byte() {
  char byte;
  Read(&byte, 1);
  return uint8_t(byte);
}

char16_t TPLReader::Char16() {
  char bytes[2];
  Read(bytes, 2);
  return char16_t(qFromLittleEndian<uint16_t>(bytes));
}

QByteArray TPLReader::Bytes(qint64 size) {
  QByteArray bytes;
  while (bytes.size() < size) {
    const qint64 at = bytes.size();
    const qint64 piece = std::min(size - at, kPiece);
    // Grows by one piece at a time and fills it before growing again, so memory stays within one
    // piece of what has really arrived.
    bytes.resize(at + piece);
    Read(bytes.data() + at, piece);
  }
  return bytes;
}

QString TPLReader::Text() {
  const int32_t units = Int32();
  // Checked before anything is reserved: a count of 1000 needs 2000 bytes and fails if only 500
  // are left.
  CheckRoom(units, 2, "text characters");
  const QByteArray bytes = Bytes(int64_t(units) * 2);
  QString text(units, Qt::Uninitialized);
  qFromLittleEndian<uint16_t>(bytes.constData(), units, text.data());
  return text;
}

QPoint TPLReader::Point() {
  // Read in two statements because C++ does not fix the order in which arguments are evaluated;
  // inside the constructor call x and y could be swapped.
  const int32_t x = Int32();
  const int32_t y = Int32();
  return QPoint(x, y);
}

}  // namespace printworks
