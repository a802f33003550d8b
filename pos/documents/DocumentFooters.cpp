/*
 * Finds the text file that holds the footer of each kind of document, and reads and writes it as a
 * list of lines. Reading reports an encoding along with the lines; handing it back on writing
 * keeps a file with a byte-order mark in its encoding. ReadFooterFile throws when a file exists
 * but cannot be read, while the calls built on it treat that as no footer.
 */
#include "pos/documents/DocumentFooters.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include "platform/Exception.h"
#include "platform/FileWrite.h"

namespace footers {

using platform::TextEncoding;

// FooterPath picks entries by index, so their order has to match the fk constants.
const std::array<RFooterKind, 10>& FooterKinds() {
  static const std::array<RFooterKind, 10> kinds{{
      {"for Invoice", "files/InvComment.Txt", "Save Bew invoice comment?"},
      {"for A4 Invoice", "files/InvA4Comment.Txt", "Save Bew A4 invoice comment?"},
      {"for Cash Slip", "files/SlipComment.Txt", "Save New cash slip comment?"},
      {"for Statement", "files/StateComment.Txt", "Save New statement comment?"},
      {"for Payslip", "files/PaySlipComment.Txt", "Save New payslip comment?"},
      {"Goods Receive note", "files/GoodsReceiveComment.Txt", "Save Goods received note?"},
      {"for Quote", "files/QuoteComment.Txt", "Save Quote note?"},
      {"for Proforma Invoice", "files/PfInvComment.Txt", "Save Proforma Invoice note?"},
      {"for Delivery Note", "files/DeliveryNote.Txt", "Save Delivery note comment?"},
      {"for Laybuy", "files/LaybuyComment.Txt", "Save Laybuy note comment?"},
  }};
  return kinds;
}

QString FooterPath(const QString& appLocation, const char* file) {
  QString base = appLocation;
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + QString::fromLatin1(file);
}

QString FooterPath(const QString& appLocation, int kind) {
  const auto& kinds = FooterKinds();
  // A kind outside the table, such as -1 or 10, falls back to the statement footer instead of
  // reading past the array.
  if (kind < 0 || kind >= int(kinds.size())) kind = fkStatement;
  return FooterPath(appLocation, kinds[size_t(kind)].File);
}

std::optional<RFooterFile> ReadFooterFile(const QString& path) {
  QFile f(path);
  if (!f.exists()) return std::nullopt;
  // A folder passes the exists check, so it is refused here with a message of its own.
  if (QFileInfo(path).isDir()) throw platform::Exception(path + " is a folder, not a text file");
  if (!f.open(QIODevice::ReadOnly)) throw platform::Exception(path + ": " + f.errorString());
  const platform::DecodedText decoded = platform::DecodeText(f.readAll());
  RFooterFile out;
  // Only an encoding shown by a byte-order mark is kept. Any other text is reported as Ansi, which
  // lets WriteFooterFile choose the bytes anew.
  const bool marked = decoded.Encoding == TextEncoding::Utf8Bom ||
                      ((decoded.Encoding == TextEncoding::Utf16LE || decoded.Encoding == TextEncoding::Utf16BE) &&
                       !decoded.Utf16WithoutBom);
  out.Encoding = marked ? decoded.Encoding : TextEncoding::Ansi;
  QString text = decoded.Text;
  // The pairs go first; otherwise "\r\n" would turn into two breaks. An empty text is skipped
  // below because splitting it would give one empty line.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (!text.isEmpty()) {
    out.Lines = text.split(QLatin1Char('\n'));
    // The break after the last line ends that line; it starts no line of its own.
    if (text.endsWith(QLatin1Char('\n'))) out.Lines.removeLast();
  }
  return out;
}

// An empty file gives an empty list, not nullopt, so callers can tell it from a missing one;
// FooterLines gives up that difference.
std::optional<QStringList> ExistingFooterLines(const QString& path) {
  try {
    if (const std::optional<RFooterFile> file = ReadFooterFile(path)) return file->Lines;
  } catch (const platform::Exception&) {
    // A footer that cannot be read prints as none.
  }
  return std::nullopt;
}

QStringList FooterLines(const QString& path) { return ExistingFooterLines(path).value_or(QStringList()); }

QString FooterText(const QString& path) { return FooterLines(path).join(QLatin1Char('\n')); }

void WriteFooterFile(const QString& path, const QStringList& lines, TextEncoding encoding) {
  QString text;
  // The last line gets a break as well, which ReadFooterFile takes off again, so lines survive the
  // round trip.
  for (const QString& line : lines) text += line + QLatin1String("\r\n");
  QByteArray bytes;
  if (encoding == TextEncoding::Ansi || encoding == TextEncoding::Utf8) {
    bytes = platform::EncodeWindows1252(text);
    // Decoding the bytes again reveals characters that Windows-1252 lacks: "€5" stays as it is,
    // while "Ω" switches the whole file to UTF-8. The byte-order mark lets the next read recognise
    // it.
    if (platform::DecodeWindows1252(bytes) != text) bytes = platform::EncodeText(text, TextEncoding::Utf8Bom);
  } else {
    bytes = platform::EncodeText(text, encoding);
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  platform::WriteFileWhole(path, bytes);
}

}  // namespace footers
