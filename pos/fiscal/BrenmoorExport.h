#pragma once
// The client firm Brenmoor's two files: the sales of a period and the stock holding, ";"-separated,
// Windows-1252 with CR LF after every line, no titles and no quoting. Plain functions over a store
// connection, so that the screen's thread, the upload's worker and the tests share them.
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace brenmoor {

// What the files carry besides the store's rows; read on the screen's thread and handed over.
struct RExportSettings {
  QString Folder;        // where the files go, with a trailing "/"
  QString BranchCode;    // "FTPBranch"
  QString BranchNumber;  // "FTPBranch_Number"
  QString VatRate;       // the company row's "VAT", as it stands
  QDate Day;             // the day of writing, in the names and the stock lines
};

// "FRQ_VMI_VTA_" + branch + "_" + DDMMYYYY + ".TXT" and "FRQ_VMI_INV_..." in the folder.
QString SalesFileName(const RExportSettings& pSettings);
QString StockFileName(const RExportSettings& pSettings);

// Progress of a long export: rows done so far (the total is not known beforehand).
using TProgress = std::function<void(qint64 rows)>;

// The sales file's lines for the period (both ends included); empty when no sale qualifies.
QStringList SalesLines(const QSqlDatabase& db, const RExportSettings& pSettings, const QDateTime& pStart,
                       const QDateTime& pEnd, const TProgress& pProgress = {});
// One line per product with stock above zero; empty when there is none.
QStringList StockLines(const QSqlDatabase& db, const RExportSettings& pSettings);

// The bytes of a file of these lines: Windows-1252, CR LF after each one.
QByteArray FileBytes(const QStringList& pLines);
// Writes the lines whole under that name (replacing a file of the name) and returns the name; empty, and
// nothing written, for no lines. Throws platform::Exception when the file cannot be written.
QString SaveLines(const QString& pFileName, const QStringList& pLines);

// The sales and the stock file under their names; each returns the name, or empty when it had no lines.
QString WriteSalesFile(const QSqlDatabase& db, const RExportSettings& pSettings, const QDateTime& pStart,
                       const QDateTime& pEnd, const TProgress& pProgress = {});
QString WriteStockFile(const QSqlDatabase& db, const RExportSettings& pSettings);

// Files of a failed upload wait in the folder's "unsent/", one sub-folder per upload, so that a later
// file of the same name never overwrites them; the next upload takes them first.
QString UnsentFolder(const QString& pFolder);
// The waiting files, oldest upload first, each upload's sales file before its stock file.
QStringList KeptFiles(const QString& pFolder);
// After an upload of pListed: deletes each file that went up; moves this run's own files (in pFolder
// itself) that did not into a new sub-folder of "unsent/"; kept files that did not stay where they are.
// Returns the names, without folder, of the files that did not go up, in list order.
QStringList SettleUpload(const QString& pFolder, const QStringList& pListed, const QStringList& pUploaded,
                         const QDateTime& pNow);

}  // namespace brenmoor
