/*
 * Keeps product picture links in PRODUCT_IMAGE, decodes pictures from the web or from disk, and
 * matches a folder of files to products. BulkPictures drives the folder run: it edits each name,
 * then either renames the file or finds the product through ProductOfKey and saves the path with
 * StorePictureLink. Fetching and decoding are separate from this and report failure as a null
 * image. The database functions work on the connection they are given.
 */
#include "pos/stockservices/ProductPictures.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "platform/Http.h"
#include "platform/Paths.h"
#include "shared/FDConnection.h"

namespace stock {

// Looks at the prefix only; FetchPicture makes the stricter check of scheme and host.
bool IsPictureAddress(const QString& pPath) {
  const QString lower = pPath.toLower();
  return lower.startsWith("http") || lower.startsWith("www");
}

RPictureFetch PictureFetchSettings() {
  // Only the certificate file comes from the settings; the timeout and the size limit keep the
  // defaults of RPictureFetch.
  RPictureFetch limits;
  limits.CaFile = platform::CaFileSetting("Pictures");
  return limits;
}

namespace {

QImage Decode(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The bytes carry no file name, so the format has to be recognised from the data itself. Data
  // that is no known picture gives a null image.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

}  // namespace

QImage FetchPicture(const QString& pUrl, const RPictureFetch& pLimits) {
  QString address = pUrl.trimmed();
  if (address.toLower().startsWith("www")) address = "http://" + address;
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // Only web addresses: a "file:" or another scheme that libcurl speaks is not fetched.
  if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) return {};
  platform::Http::Request request;
  request.Url = address;
  request.Headers = {{"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
                     {"User-Agent", "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)"}};
  request.ConnectTimeoutMs = pLimits.TimeoutMs;
  request.TimeoutMs = pLimits.TimeoutMs;
  request.MaxResponseBytes = pLimits.MaxBytes;
  request.CaFile = pLimits.CaFile;
  request.MinTls12 = true;
  const platform::Http::Response answer = platform::Http::Send(request);
  // A reply outside 200 to 299 is dropped before decoding, so the body of an error page is not
  // taken for a picture.
  if (!answer.Ok() || answer.Status < 200 || answer.Status > 299) return {};
  return Decode(answer.Body);
}

QImage ReadPictureFile(const QString& pPath) {
  QImageReader reader(pPath);
  // The content decides and the extension is ignored, so a PNG file named .jpg still reads.
  reader.setDecideFormatFromContent(true);
  return reader.read();
}

void StorePictureLink(const QSqlDatabase& db, int pProductID, const QString& pUrl) {
  const QString url = pUrl.trimmed();
  QSqlQuery count = ExecSql(db, "select count(*) from PRODUCT_IMAGE where PRI_PRODUCTID = ?", {pProductID});
  // The row count chooses between insert and update, which keeps a second call for the same
  // product from adding a second row. The update sets every row the product has.
  const int rows = count.next() ? count.value(0).toInt() : 0;
  if (url.isEmpty())
    ExecSql(db, "delete from PRODUCT_IMAGE where PRI_PRODUCTID = ?", {pProductID});
  else if (rows == 0)
    ExecSql(db,
            "insert into PRODUCT_IMAGE (PRI_ID, PRI_PRODUCTID, PRI_PATH_URL, PRI_ACTIVE) values (-1, ?, ?, true)",
            {pProductID, url});
  else
    ExecSql(db, "update PRODUCT_IMAGE set PRI_PATH_URL = ?, PRI_ACTIVE = true where PRI_PRODUCTID = ?",
            {url, pProductID});
}

void ClearAllPictureLinks(const QSqlDatabase& db) { ExecSql(db, "delete from PRODUCT_IMAGE"); }

QString StoredPictureLink(const QSqlDatabase& db, int pProductID) {
  QSqlQuery q = ExecSql(db, "select first 1 PRI_PATH_URL from PRODUCT_IMAGE where PRI_PRODUCTID = ? order by PRI_ID",
                        {pProductID});
  return q.next() ? q.value(0).toString() : QString();
}

bool SafeReplacement(const QString& pReplace) {
  // An empty replacement passes, which simply deletes the remove text. Two full stops are refused
  // anywhere, even in "a..b".
  return !pReplace.contains('/') && !pReplace.contains('\\') && !pReplace.contains("..");
}

namespace {

// The product name goes before the item code: a key that is one product's name and another's code
// gives the first product. 0 means no match.
int ProductOfKey(const QSqlDatabase& db, const QString& key) {
  QSqlQuery byName = ExecSql(
      db, "select first 1 PRODUCTID from PRODUCT where upper(PRODUCTNAME) = upper(cast(? as varchar(200)))", {key});
  if (byName.next()) return byName.value(0).toInt();
  QSqlQuery byCode = ExecSql(
      db, "select first 1 PRODUCTID from BARCODE where lower(BARCODE) = lower(cast(? as varchar(200)))", {key});
  return byCode.next() ? byCode.value(0).toInt() : 0;
}

}  // namespace

RBulkPictures BulkPictures(const QSqlDatabase& db, const QString& pDir, const QString& pRemove,
                           const QString& pReplace, bool pEditOnly) {
  // Checked before the folder is read, in link mode too, so a refused text leaves files and links
  // untouched.
  if (!SafeReplacement(pReplace))
    throw platform::Exception("The replacement text may not hold \"/\", \"\\\" or \"..\".");
  RBulkPictures run;
  const QDir dir(pDir);
  // The folder's own entries first, as a directory listing gives them; then the rest by name.
  QStringList names{".", ".."};
  // The list is taken once, so renames during the run do not change what the loop visits.
  // Sub-folders are listed as well.
  names += dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  // Counts "." and ".." too: a folder of three files reports 5.
  run.Entries = int(names.size());
  run.Report << "Bulk Load: " + QDir::cleanPath(dir.absolutePath()) + "/" << "Image Count: " + QString::number(run.Entries);
  for (const QString& name : names) {
    // The try sits inside the loop so that a failure costs one entry only. An entry that fails
    // while linking has already been counted as a candidate, but not as linked.
    try {
      run.Report << name;
      QString edited = name;
      if (!pRemove.isEmpty()) {
        // Works on the whole name, extension included. Removing "_front" with an empty replacement
        // turns "Cola_FRONT.jpg" into "Cola.jpg".
        edited.replace(pRemove, pReplace, Qt::CaseInsensitive);
        run.Report << edited;
        if (pEditOnly && edited != name) {
          const QFileInfo from(dir.filePath(name));
          if (name == "." || name == ".." || !from.isFile() || edited.isEmpty() || edited == "." || edited == "..")
            run.Report << "Not renamed: " + name;
          else if (QFileInfo::exists(dir.filePath(edited)))
            run.Report << "Not renamed, " + edited + " is already there: " + name;
          else if (QFile::rename(dir.filePath(name), dir.filePath(edited)))
            ++run.Renamed;
          else
            run.Report << "Not renamed: " + name;
        }
      }
      // "6001.front.jpg" gives the key "6001", while a name that starts with a full stop gives an
      // empty key and is skipped.
      const QString key = edited.section('.', 0, 0).trimmed();
      // Edit-only runs end here for each entry, so their closing line reads 0 out of 0 whatever
      // was renamed.
      if (key.isEmpty() || pEditOnly) continue;
      ++run.Candidates;
      const int pid = ProductOfKey(db, key);
      if (pid > 0) {
        // The link names the file as it lies: only a rename changes it on disk.
        StorePictureLink(db, pid, dir.filePath(name));
        // Counts files, not products: when two files match one product, both are counted and the
        // later one in name order keeps the link.
        ++run.Linked;
      } else {
        run.Report << "Not Linked: " + edited;
      }
    } catch (const std::exception&) {
      // One entry that fails does not stop the folder.
    }
  }
  run.Report << "Found and linked: " + QString::number(run.Linked) + " out of " + QString::number(run.Candidates);
  return run;
}

}  // namespace stock
