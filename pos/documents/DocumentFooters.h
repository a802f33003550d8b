#pragma once
// The footer files of the printed documents: one plain-text file per document kind in the program's
// "files" folder, printed line for line at the end of the document. Lines end with CR LF. A file read
// with a UTF-8 or UTF-16 byte-order mark is written back in that encoding with its mark; any other file is
// Windows-1252 ("ANSI"), unless its text holds characters Windows-1252 has no place for, which would be
// lost: that text is kept as UTF-8 with a mark. A missing file is no footer.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <optional>

#include "platform/TextFile.h"

namespace footers {

// The document kinds in the order of the print options' list.
enum TFooterKind {
  fkInvoice,
  fkA4Invoice,
  fkCashSlip,
  fkStatement,
  fkPayslip,
  fkGoodsReceive,
  fkQuote,
  fkProformaInvoice,
  fkDeliveryNote,
  fkLaybuy,
};

struct RFooterKind {
  const char* Entry;     // "for A4 Invoice"
  const char* File;      // "files/InvA4Comment.Txt", below the program folder
  const char* Question;  // asked before the file is written
};
const std::array<RFooterKind, 10>& FooterKinds();

// The file of a kind under the program folder (with or without its trailing "/").
QString FooterPath(const QString& appLocation, int kind);
QString FooterPath(const QString& appLocation, const char* file);

struct RFooterFile {
  QStringList Lines;
  platform::TextEncoding Encoding = platform::TextEncoding::Ansi;  // how it is written back
};
// nullopt when the file does not exist; platform::Exception when it exists but cannot be read.
std::optional<RFooterFile> ReadFooterFile(const QString& path);
// The lines to print: empty when the file is missing or cannot be read.
QStringList FooterLines(const QString& path);
// The same, but nullopt when the file is missing or cannot be read, for a document that keeps another
// footer then.
std::optional<QStringList> ExistingFooterLines(const QString& path);
QString FooterText(const QString& path);
// Replaces the file whole; platform::Exception with the reason when it cannot be written.
void WriteFooterFile(const QString& path, const QStringList& lines, platform::TextEncoding encoding);

}  // namespace footers
