/*
 * Builds an archive in memory with libzip: entries are added to a growable buffer source, closing
 * the archive writes it there, and the bytes are then read back in pieces of 64 KiB.
 */
#include "testsupport/ZipFiles.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

namespace testsupport {

QByteArray MakeZip(const std::vector<ZipFileEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up one reference to the buffer; this extra one keeps it readable
  // until zip_source_free.
  zip_source_keep(target);
  zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot make a zip archive");
  for (const ZipFileEntry& e : entries) {
    // libzip frees the copy with free() once the archive is written.
    void* copy = std::malloc(size_t(std::max<qsizetype>(e.Data.size(), 1)));
    std::memcpy(copy, e.Data.constData(), size_t(e.Data.size()));
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(e.Data.size()), 1);
    // With ZIP_FL_OVERWRITE a repeated name replaces the earlier entry instead of adding a second
    // one.
    const zip_int64_t index = zip_file_add(zip, e.Name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    if (index < 0) throw std::runtime_error(zip_strerror(zip));
    if (e.Stored) zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    // Unix keeps the file mode in the upper 16 bits of the attributes: 0120777 becomes 0xA1FF0000.
    if (e.Link)
      zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(S_IFLNK | 0777) << 16);
  }
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write the zip archive");
  QByteArray bytes;
  zip_source_open(target);
  std::vector<char> buffer(1 << 16);
  zip_int64_t n;
  while ((n = zip_source_read(target, buffer.data(), buffer.size())) > 0) bytes.append(buffer.data(), n);
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace testsupport
