#pragma once
// Text of files that come from outside: which encoding the bytes are in, and writing text back in it.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

enum class TextEncoding {
  Utf8,     // no byte-order mark
  Utf8Bom,  // UTF-8 behind its byte-order mark
  Utf16LE,  // with a byte-order mark, or recognised without one
  Utf16BE,
  Ansi,     // not valid UTF-8: a Windows "ANSI" file, read as Windows-1252
};

struct DecodedText {
  QString Text;
  TextEncoding Encoding = TextEncoding::Utf8;
  bool Utf16WithoutBom = false;  // UTF-16 recognised by its zero bytes, with no mark to say so
};

// A byte-order mark selects UTF-8 or UTF-16 (LE/BE). Without one, bytes whose zero bytes fall on every
// other byte are UTF-16 (what a Windows "Unicode" save without a mark looks like); else UTF-8, or
// Windows-1252 when they are not valid UTF-8. The mark itself is not part of the text.
DecodedText DecodeText(const QByteArray& bytes);

// `text` in `encoding`, with the byte-order mark the encoding had; ANSI files are written back as UTF-8.
QByteArray EncodeText(const QString& text, TextEncoding encoding);

// The text without its trailing blanks: the store compares names so ("Soda " equals "Soda"), and a list
// sorted in the program orders them as the store would.
QStringView WithoutTrailingBlanks(const QString& text);

// True for the control characters (C0, DEL, C1) that have no place in a text field.
bool IsControlChar(QChar c);

// Windows-1252 bytes and back, for peers whose format fixes that encoding. A character it has no place
// for is written as "?".
QByteArray EncodeWindows1252(const QString& text);
QString DecodeWindows1252(const QByteArray& bytes);

}  // namespace platform
