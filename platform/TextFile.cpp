#include "platform/TextFile.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>
#include <optional>

namespace platform {

namespace {

// Windows-1252 at 0x80..0x9F, where it differs from Latin-1 (0 = unassigned, kept as the Latin-1 char).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString FromWindows1252(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    const char16_t high = u >= 0x80 && u < 0xA0 ? kCp1252High[u - 0x80] : 0;
    text += QChar(high ? high : char16_t(u));
  }
  return text;
}

QString FromUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  QString text = decoder.decode(bytes);
  // A surrogate without its partner would make the text invalid for every search that follows.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    else if (text[i].isSurrogate()) text[i] = QChar::ReplacementCharacter;
  }
  return text;
}

// Text in UTF-16 without a mark: zero bytes on one side of at least half the pairs while the other side
// has hardly any. An odd last byte (a file cut short) does not count. Plain text never holds zero bytes,
// so this does not take a UTF-8 file.
std::optional<QStringConverter::Encoding> Utf16WithoutMark(const QByteArray& bytes) {
  if (bytes.size() < 2) return std::nullopt;
  qsizetype evenZeros = 0, oddZeros = 0;
  const qsizetype whole = bytes.size() - bytes.size() % 2;
  for (qsizetype i = 0; i < whole; ++i)
    if (bytes[i] == 0) ++(i % 2 ? oddZeros : evenZeros);
  const qsizetype pairs = bytes.size() / 2;
  // A few zeros on the other side come from characters such as U+4E00.
  if (oddZeros * 2 >= pairs && evenZeros * 4 < oddZeros) return QStringConverter::Utf16LE;
  if (evenZeros * 2 >= pairs && oddZeros * 4 < evenZeros) return QStringConverter::Utf16BE;
  return std::nullopt;
}

}  // namespace

DecodedText DecodeText(const QByteArray& bytes) {
  DecodedText out;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    out.Encoding = TextEncoding::Utf8Bom;
    const QByteArray rest = bytes.mid(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    out.Text = utf8.decode(rest);
    if (utf8.hasError()) out.Text = FromWindows1252(rest);
    return out;
  }
  if (bytes.startsWith("\xFF\xFE")) {
    out.Encoding = TextEncoding::Utf16LE;
    out.Text = FromUtf16(bytes.mid(2), QStringConverter::Utf16LE);
    return out;
  }
  if (bytes.startsWith("\xFE\xFF")) {
    out.Encoding = TextEncoding::Utf16BE;
    out.Text = FromUtf16(bytes.mid(2), QStringConverter::Utf16BE);
    return out;
  }
  if (bytes.contains('\0')) {
    if (const auto utf16 = Utf16WithoutMark(bytes)) {
      out.Encoding = *utf16 == QStringConverter::Utf16LE ? TextEncoding::Utf16LE : TextEncoding::Utf16BE;
      out.Utf16WithoutBom = true;
      out.Text = FromUtf16(bytes, *utf16);
      return out;
    }
  }
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  out.Text = utf8.decode(bytes);
  if (utf8.hasError()) {
    out.Encoding = TextEncoding::Ansi;
    out.Text = FromWindows1252(bytes);
  }
  return out;
}

QByteArray EncodeText(const QString& text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8Bom:
      return "\xEF\xBB\xBF" + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
      const bool le = encoding == TextEncoding::Utf16LE;
      QStringEncoder encoder(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
      return QByteArray(le ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(encoder.encode(text));
    }
    case TextEncoding::Utf8:
    case TextEncoding::Ansi:
      break;
  }
  return text.toUtf8();
}

QStringView WithoutTrailingBlanks(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  return QStringView(text).left(n);
}

bool IsControlChar(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QByteArray EncodeWindows1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // The five unassigned bytes read as their Latin-1 characters, so they go back as they came.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u < 0xA0 && kCp1252High[u - 0x80] == 0)) {
      out += char(u);
      continue;
    }
    char byte = '?';
    for (int i = 0; i < 32; ++i)
      if (kCp1252High[i] == u) byte = char(0x80 + i);
    out += byte;
  }
  return out;
}

QString DecodeWindows1252(const QByteArray& bytes) { return FromWindows1252(bytes); }

}  // namespace platform
