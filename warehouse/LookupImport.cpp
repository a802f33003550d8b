/*
 * Turns product text files into lines and clean values, and settles which CSV an import reads.
 * ProductFileToImport checks the extension and unpacks a zip; its path can go to ReadTextLines,
 * whose lines ProductLineValues splits, while ProductFileColumns and CleanCsvValue tell where a
 * value belongs and in what form. Nothing is kept between calls but the constant column table. An
 * unreadable text file throws, whereas a failed import choice comes back as an empty path with a
 * message.
 */
#include "warehouse/LookupImport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

#include <cstdio>
#include <vector>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/ZipArchive.h"

namespace warehouse {

namespace {

// A products file is text; far more than any store's catalogue is a broken or hostile entry.
constexpr qint64 kMaxEntryBytes = qint64(1) << 30;

}  // namespace

// A blank text value stays blank. Whether the rest really is a number is not checked: "12 a" as a
// number comes back as "12a".
QString CleanCsvValue(const QString& pValue, TCsvKind pKind) {
  QString v = pValue.trimmed();
  if (pKind == TCsvKind::String) return v;
  if (v.isEmpty()) return QStringLiteral("0");
  v.remove(u' ');
  return v;
}

// Positions 10 and 29 to 32 are left out, so those values of a line are not mapped. The highest
// position, 33, needs a line of at least 34 values, which is kProductFileValues.
const QList<RProductFileColumn>& ProductFileColumns() {
  using K = TCsvKind;
  static const QList<RProductFileColumn> columns{
      {0, "PRODUCTNAME", K::String},        {1, "INV_DESCRIPTION", K::String},   {2, "UNIT", K::String},
      {3, "SELPERKILOGRAM", K::String},     {4, "CONSIGNMENT", K::String},       {5, "VATINC", K::String},
      {6, "COSTPRICE", K::Number},          {7, "RETAILPRICE", K::Number},       {8, "WHOLESALE", K::Number},
      {9, "OTHER", K::Number},              {11, "QUANTITY", K::Number},         {12, "QUANTITY_VARIANCE", K::Number},
      {13, "QLOWWARNING", K::String},       {14, "QLOWINDICATOR", K::Number},    {15, "MAXDISCOUNT", K::Number},
      {16, "MINMARKUP", K::Number},         {17, "BAR_CODE", K::String},         {18, "STOCK_CODE", K::String},
      {19, "PART_NUMBER", K::String},       {20, "COST_CODE", K::String},        {21, "PRODUCT_GROUP", K::String},
      {22, "PRODUCT_CATEGORY", K::String},  {23, "PRODUCT_SUB_CATEGORY", K::String}, {24, "PRODUCTMAKE", K::String},
      {25, "SUPPLIER", K::String},          {26, "QTY_UPDATE_SKIP", K::String},  {27, "NEW_PRODUCT_NAME", K::String},
      {28, "BOM", K::String},               {33, "GUID", K::String}};
  return columns;
}

// CR, LF and CR LF each end a line, even mixed in one file, and blank lines between others are
// kept: "a\r\n\r\nb\n" gives "a", "" and "b".
QStringList ReadTextLines(const QString& pPath) {
  QFile f(pPath);
  if (!QFileInfo(pPath).isFile() || !f.open(QIODevice::ReadOnly))
    throw platform::Exception("Cannot open file \"" + QDir::toNativeSeparators(pPath) + "\". " +
                              (QFileInfo::exists(pPath) ? f.errorString() : QStringLiteral("No such file.")));
  const QString text = platform::DecodeTextFile(f.readAll());
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    lines << text.mid(start, i - start);
    // Steps over the LF of a CR LF pair, which would otherwise count as a second break and add an
    // empty line.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

// The values are not counted here, so a short line gives a short list; its size has to be checked
// before indexing by Position.
QStringList ProductLineValues(const QString& pLine) {
  QStringList values = platform::SplitCsvLine(pLine.trimmed());
  for (QString& v : values) v.remove(u'"');
  return values;
}

// Works in two phases for a zip: every entry is first extracted to a temporary file, and only when
// all have succeeded are they renamed to their final names.
QString ProductFileToImport(const QString& pPath, QString& pError) {
  pError.clear();
  const QString extension = pPath.right(4).toUpper();
  if (extension != QLatin1String(".ZIP") && extension != QLatin1String(".CSV")) {
    pError = QStringLiteral("File type not correct");
    return {};
  }
  QString file = pPath;
  if (extension == QLatin1String(".ZIP")) {
    const QString folder = QFileInfo(pPath).absolutePath();
    struct RStaged {
      QString Temp, Target;
    };
    std::vector<RStaged> staged;
    const auto drop = [&] {
      for (const RStaged& s : staged) QFile::remove(s.Temp);
    };
    try {
      const platform::ZipReader zip(pPath);
      const QList<platform::ZipEntry> entries = zip.Entries();
      // A name that would leave the folder, or a link, refuses the whole archive before anything is written.
      for (const platform::ZipEntry& e : entries)
        if (!platform::IsSafeZipEntryName(e.Name) || e.Link)
          throw platform::Exception("The archive holds an entry that may not be unpacked: " + e.Name);
      // Until now this held the zip itself, which would pass the file check at the end; cleared,
      // an archive without entries ends in "File was not found".
      file.clear();
      for (qsizetype i = 0; i < entries.size(); ++i) {
        const platform::ZipEntry& e = entries[i];
        // Each file goes into the archive's folder under its own name, without the entry's folders.
        const QString name = QString(e.Name).replace(u'\\', u'/').section(u'/', -1);
        // The import goes on with the first entry, whatever it is.
        if (i == 0) file = folder + u'/' + (e.Folder ? e.Name : name);
        // A folder entry writes nothing. If it is the first entry, the remaining files are still
        // unpacked, but the check at the end then finds no file to import.
        if (e.Folder || name.isEmpty() || name == QLatin1String(".")) continue;
        // Written beside its target and renamed over it at the end: a file already there (a link too) is
        // replaced, never written through, and a damaged archive leaves the folder as it was.
        QTemporaryFile out(folder + QStringLiteral("/.unpack-XXXXXX"));
        // The object goes out of scope at the end of each pass, but its file has to last until the
        // renaming.
        out.setAutoRemove(false);
        if (!out.open()) throw platform::Exception("Cannot write into " + folder + ": " + out.errorString());
        // Noted before the extraction, so that a partly written file is also removed when Extract
        // throws.
        staged.push_back({out.fileName(), folder + u'/' + name});
        zip.Extract(e, out, kMaxEntryBytes);
        // Forces buffered data out now, so that a full disk shows up as an error before anything
        // is renamed.
        if (!out.flush()) throw platform::Exception("Cannot write " + name + ": " + out.errorString());
        out.close();
      }
    } catch (const std::exception& e) {
      drop();
      pError = QString::fromStdString(e.what());
      return {};
    }
    for (size_t i = 0; i < staged.size(); ++i)
      if (std::rename(QFile::encodeName(staged[i].Temp).constData(), QFile::encodeName(staged[i].Target).constData()) !=
          0) {
        // Files already renamed stay in place; the one that failed and those after it are removed.
        // With three files and a failure at index 1, the first stays and the temporary files 1 and
        // 2 go.
        for (size_t j = i; j < staged.size(); ++j) QFile::remove(staged[j].Temp);
        pError = "Cannot write " + staged[i].Target;
        return {};
      }
  }
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    pError = QStringLiteral("File was not found");
    return {};
  }
  return file;
}

}  // namespace warehouse
