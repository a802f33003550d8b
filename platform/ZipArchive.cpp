/*
 * Reads zip archives through libzip and writes archives that hold a single file. A reader opens
 * the archive in its constructor and keeps the handle until it is destroyed; Entries lists what is
 * inside, and Extract takes one of those entries, finding it by index rather than by name. Neither
 * of them applies IsSafeZipEntryName or skips links and folders, so the caller decides on those
 * before writing to disk.
 */
#include "platform/ZipArchive.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <sys/stat.h>
#include <vector>
#include <zip.h>

namespace platform {

namespace {

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// zip_open hands back a bare code when it fails, with no archive to ask for the text, so an error
// object is built just to translate it.
QString ErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return text;
}

}  // namespace

struct ZipReader::Impl {
  zip_t* Zip = nullptr;
  QString Path;
};

bool IsSafeZipEntryName(const QString& name) {
  if (name.isEmpty() || name.contains(QChar(0))) return false;
  // Both separators are folded into one, so "a\..\b" is split and refused like "a/../b". Only a
  // whole ".." step counts: "a..b" passes.
  const QString n = QString(name).replace(u'\\', u'/');
  if (n.startsWith(u'/')) return false;
  if (n.size() >= 2 && n[1] == u':' && n[0].isLetter()) return false;
  for (const QString& step : n.split(u'/'))
    if (step == QLatin1String("..")) return false;
  return true;
}

ZipReader::ZipReader(const QString& path) : d(std::make_unique<Impl>()) {
  d->Path = path;
  int error = 0;
  d->Zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!d->Zip) throw Exception(QStringLiteral("Cannot open the archive \"%1\": %2").arg(path, ErrorText(error)));
}

ZipReader::~ZipReader() {
  // Closes the archive without writing anything back.
  if (d->Zip) zip_discard(d->Zip);
}

QList<ZipEntry> ZipReader::Entries() const {
  QList<ZipEntry> entries;
  const zip_int64_t count = zip_get_num_entries(d->Zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(d->Zip, zip_uint64_t(i), 0);
    if (!raw) throw Exception(QString::fromUtf8(zip_strerror(d->Zip)));
    ZipEntry e;
    e.Index = i;
    e.Name = QString::fromUtf8(raw);
    e.Folder = e.Name.endsWith(u'/') || e.Name.endsWith(u'\\');
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(d->Zip, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX)
      e.Link = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    entries << e;
  }
  return entries;
}

qint64 ZipReader::Extract(const ZipEntry& entry, QIODevice& out, qint64 limit) const {
  std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(d->Zip, zip_uint64_t(entry.Index), 0));
  if (!file) throw Exception(entry.Name + ": " + QString::fromUtf8(zip_strerror(d->Zip)));
  std::vector<char> buffer(65536);
  qint64 total = 0;
  zip_int64_t n;
  while ((n = zip_fread(file.get(), buffer.data(), buffer.size())) > 0) {
    total += n;
    // Tested before the write, so `out` never gets more than `limit` bytes, though it keeps the
    // earlier chunks when this throws. Exactly `limit` bytes are allowed.
    if (total > limit) throw Exception(QStringLiteral("%1: larger than %2 bytes").arg(entry.Name).arg(limit));
    if (out.write(buffer.data(), n) != n) throw Exception(entry.Name + ": " + out.errorString());
  }
  if (n < 0) throw Exception(entry.Name + ": " + QString::fromUtf8(zip_file_strerror(file.get())));
  return total;
}

void ZipSingleFile(const QString& zipPath, const QString& filePath) {
  const QString partial = zipPath + ".part";
  QFile::remove(partial);
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw Exception(QStringLiteral("%1 could not be made.").arg(zipPath));
  // The file is not read here but in zip_close, so it must stay in place until then.
  zip_source_t* source = zip_source_file(zip, QFile::encodeName(filePath).constData(), 0, -1);
  const zip_int64_t index =
      source ? zip_file_add(zip, QFileInfo(filePath).fileName().toUtf8().constData(), source, ZIP_FL_OVERWRITE) : -1;
  if (index < 0) {
    // A successful add hands the source to the archive; only after a failed one is it still ours
    // to free.
    if (source) zip_source_free(source);
    zip_discard(zip);
    throw Exception(QStringLiteral("%1 could not be made.").arg(zipPath));
  }
  zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
  if (zip_close(zip) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(zip);
    QFile::remove(partial);
    throw Exception(QStringLiteral("%1 could not be written.").arg(zipPath));
  }
  // QFile::rename does not overwrite, so the older archive has to go first.
  QFile::remove(zipPath);
  if (!QFile::rename(partial, zipPath)) throw Exception(QStringLiteral("%1 could not be written.").arg(zipPath));
}

}  // namespace platform
