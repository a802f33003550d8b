#pragma once
// What the till uploads to the cloud and how each upload is kept in VOSK_SYNC_LOG so that it reaches the
// cloud once: the job row and its package are committed together before anything is sent, a job stays
// unconfirmed until the cloud has answered for it, and the kind's mark (the newest confirmed job's
// VSL_TRANSACTION_DATE) moves only with a confirmation. Plain functions over a connection; the worker
// (QueryProcessThread.h) and the main form's upload jobs (MainUnitCloudUploads.cpp) call them.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <iterator>
#include <optional>

namespace cloudsync {

enum class TUploadKind {
  ItemsSold, VoidsAndCorrections, CashoffTotals, PayoutList, Clients, GeneralLedger,
  // The stock side (SyncUploadsStock.cpp).
  Products, EditProd, BranchTransfer, PurchaseOrder, SupplierInvoice, StockTake, VarianceReport, PosData,
  // The store database's backup (MainUnitCloudBackup.cpp): by hand or by job only.
  Database
};
inline constexpr TUploadKind kUploadKinds[] = {
    TUploadKind::ItemsSold,      TUploadKind::VoidsAndCorrections, TUploadKind::CashoffTotals,
    TUploadKind::PayoutList,     TUploadKind::Clients,             TUploadKind::GeneralLedger,
    TUploadKind::Products,       TUploadKind::EditProd,            TUploadKind::BranchTransfer,
    TUploadKind::PurchaseOrder,  TUploadKind::SupplierInvoice,     TUploadKind::StockTake,
    TUploadKind::VarianceReport, TUploadKind::PosData,       TUploadKind::Database};
inline constexpr int kUploadKindCount = int(std::size(kUploadKinds));

// "items sold", "voids and corrections", "cashoff totals", "payout list", "clients", "general ledger",
// "products", "editprod", "branch transfer", "purchase order", "supplier invoice", "stocktake",
// "variance report", "pos data", "database": the data set's name as the cloud knows it. The built ledger goes up by
// period only.
QString KindName(TUploadKind pKind);
// The job name of the kind's uploads since the mark ("UPLOAD : ITEMS SOLD"), or of its period uploads,
// which never move the mark ("UPLOAD : ITEMS SOLD PERIOD").
QString JobName(TUploadKind pKind, bool pPeriod);
// The first upload of a kind takes this many days.
inline constexpr int kFirstUploadDays = 10;

// Rows whose change stamp is at or after From and before To.
struct RUploadRange {
  QDateTime From, To;
  bool Period = false;
  bool All = false;  // every row, whatever its stamp (the whole catalogue)
  QString Guid;      // only the document of this GUID, whatever its stamp
};

// One upload job as VOSK_SYNC_LOG keeps it.
struct RSyncJob {
  int Id = 0;
  QString JobName, Guid, Status, FileName;
  QDateTime Mark;
};

// The kind's mark: VSL_TRANSACTION_DATE of its newest confirmed upload since the mark; none before the
// first.
std::optional<QDateTime> LastMark(const QSqlDatabase& pDb, TUploadKind pKind);
// The kind's mark for a new job since the mark, held against every other till's new job of the kind until
// the caller's transaction ends (its row is updated: a second till's unit meets an update conflict and
// runs again after this one). A kind without a confirmed upload gets its first mark, `pFirstMark`, as a
// confirmed row "POS sync start".
QDateTime HoldMark(const QSqlDatabase& pDb, TUploadKind pKind, const QDateTime& pFirstMark, const QDateTime& pNow);
// An upload of the kind since its mark that the cloud has not confirmed yet, this till's or another's.
bool SinceMarkJobOpen(const QSqlDatabase& pDb, TUploadKind pKind);
// The kind's jobs that the cloud has not confirmed yet, oldest first (since-the-mark and period jobs).
QList<RSyncJob> UnconfirmedJobs(const QSqlDatabase& pDb, TUploadKind pKind);

// A moment of the database server before which every row stamp of a transaction still running is not:
// the server's time less a short margin, or the start of the oldest other transaction that has written or
// began lately, whichever is earlier. A row stamped before it is committed and seen by a transaction
// started after it was read.
QDateTime SafeMark(const QSqlDatabase& pDb);

// The kind's CSV lines in the range: the header of column names, then one line per row; empty when no
// row falls in the range. `pSyncId` is the store's cloud sync id (FROM_WH of the items sold).
QStringList ExtractLines(const QSqlDatabase& pDb, TUploadKind pKind, const RUploadRange& pRange,
                         const QString& pSyncId);
// The stock side's kinds (SyncUploadsStock.cpp).
QStringList ExtractStockLines(const QSqlDatabase& pDb, TUploadKind pKind, const RUploadRange& pRange,
                              const QString& pSyncId);
// A cell as the cloud reads it: "," becomes ".", ";" and line breaks a blank.
QString CsvCell(const QString& pText);

// Writes the lines as "<folder>/DDMMYYYY_HHMMSS_<kind>.csv", zipped beside it under the same name with
// ".zip" (the CSV removed); returns the zip's path. Throws platform::Exception when it cannot be written.
QString WritePackage(const QString& pFolder, TUploadKind pKind, const QStringList& pLines, const QDateTime& pAt);

// Inserts the job row "PENDING" with its package and mark, in the caller's transaction; returns it.
RSyncJob RecordJob(const QSqlDatabase& pDb, TUploadKind pKind, bool pPeriod, const QDateTime& pMark,
                   const QString& pFileName, int pUserId, const QDateTime& pNow);
// The cloud has the job: "SUCCESS" in one statement.
void ConfirmJob(const QSqlDatabase& pDb, const QString& pGuid, const QString& pResponse, const QDateTime& pNow);
// The cloud's answer that did not confirm the job; it stays unconfirmed.
void NoteJobReply(const QSqlDatabase& pDb, const QString& pGuid, const QString& pResponse, const QDateTime& pNow);

// Start-up clean-up: rows dated on or before `pToday` less 15 days go, except the newest confirmed row of
// every upload kind (its mark) and every unconfirmed upload whose package is still there.
void SyncLogHousekeeping(const QSqlDatabase& pDb, const QDate& pToday);

}  // namespace cloudsync
