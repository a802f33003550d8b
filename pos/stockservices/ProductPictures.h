#pragma once
// Product pictures: the link of a product to its picture file or web address, fetching and decoding a
// picture, and linking or renaming a folder of picture files by their names.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtSql/QSqlDatabase>

class QLabel;

namespace stock {

// A stored path counts as a web address when, in lower case, it starts with "http" or "www".
bool IsPictureAddress(const QString& pPath);

// Limits of one picture fetch: pictures come from anywhere a clerk types, so a fetch is bounded.
struct RPictureFetch {
  QString CaFile;  // certificate authorities for https; empty: the system's
  int TimeoutMs = 10000;
  qint64 MaxBytes = 10 * 1024 * 1024;
};
// The settings' limits ("cafile" of section "Pictures" in files/settings.ini).
RPictureFetch PictureFetchSettings();

// Fetches a picture over http or https and decodes it; a null image on any failure. Blocking: run it off
// the screen's thread.
QImage FetchPicture(const QString& pUrl, const RPictureFetch& pLimits);
// Decodes a picture file (format by its extension, else by its data); a null image on failure.
QImage ReadPictureFile(const QString& pPath);

// Stores, replaces (trimmed, active) or, for a blank address, removes the picture link of a product.
void StorePictureLink(const QSqlDatabase& db, int pProductID, const QString& pUrl);
// Removes every picture link.
void ClearAllPictureLinks(const QSqlDatabase& db);
// The product's first stored path, as stored; empty when it has none.
QString StoredPictureLink(const QSqlDatabase& db, int pProductID);

// A run over the picture files of one folder.
struct RBulkPictures {
  QStringList Report;  // the report's lines
  int Entries = 0;     // every entry of the folder, its own entries for itself and its parent too
  int Candidates = 0;
  int Linked = 0;
  int Renamed = 0;
};
// Renaming refuses a replacement that could move a file out of its folder.
bool SafeReplacement(const QString& pReplace);
// Links (or, with pEditOnly, renames) the entries of folder pDir. The remove text is replaced by pReplace
// without regard to case; an entry is matched on its (edited) name up to the first full stop, by product
// name, else by item code. In link mode the stored link names the file as it lies in the folder. Renames
// touch only files, never onto a name already there.
RBulkPictures BulkPictures(const QSqlDatabase& db, const QString& pDir, const QString& pRemove,
                           const QString& pReplace, bool pEditOnly);

// --- The services the screens call, on the store connection ---
// Stores, replaces or (blank) removes the product's picture link; committed at once.
void UpdateProdImageURL(int pPID, const QString& pImageURL);
// The same for several products, as one unit: all of them or none.
void UpdateProdImageURLs(const QList<int>& pPIDs, const QString& pImageURL);
// Loads a picture from a web address into the label (fetched off the screen's thread); false, and an
// empty label, when it cannot.
bool LoadImageURL(const QString& pURL, QLabel* imgProd);
// Loads the product's stored picture; pFileName gets the stored path as stored.
bool GetProdImageURL(int pPID, QLabel* imgProd, QString& pFileName);
// Links (or, with pEditOnly, renames) the picture files of pDirPath's folder; writes the day's report in
// the program's temp folder, opens that folder and says where the report is.
void BulkLoadProdImage(const QString& pDirPath, bool pEditOnly);

// Fills the finder's and the inventory's picture preview with the main form's loader.
void InstallPictureHooks();

}  // namespace stock
