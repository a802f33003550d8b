#pragma once
// The cloud packages the till takes in: for each kind the package it asks for, the file it lands in, the
// sync-log job that follows it and the store procedure its lines go through; and the log rows themselves.
// The package's lines and its job's success are written by the cloud link in one unit; here the job is
// opened, and closed when the link could not finish it.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include <functional>
#include <optional>

#include "shared/ConnectionUnit.h"

namespace cloudsync {

enum class TImportKind {
  Transactions, VoskInvoices, BranchInvoices, Grv, Transfers, Clients, Products, PosUsers, UserAccess, PayTypes,
  GlobalSettings
};
inline constexpr int kImportKindCount = int(TImportKind::GlobalSettings) + 1;

struct RImportKind {
  TImportKind Kind;
  const char* FullPackage;   // asked for with the type "full"
  const char* OtherPackage;  // with any other type
  const char* FileSuffix;    // after the time stamp, in temp/
  const char* LogName;       // the sync-log job
  const char* InsertProc;    // empty: the link's own line steps
};

const RImportKind& ImportKind(TImportKind pKind);
// The kind whose job a log row names ("Import : transactions"); none for other jobs.
std::optional<TImportKind> KindOfJob(const QString& pJobName);
// "full" picks the full package; any other type the other one.
QString PackageOf(TImportKind pKind, const QString& pType);
// The download's file: pFolder + "ddMMyyyyHHmmss" + the kind's suffix.
QString PackageFile(TImportKind pKind, const QString& pFolder, const QDateTime& pAt);
// True for the kinds whose packages are store documents (the purchase screen lists them).
bool IsDocumentKind(TImportKind pKind);

// What a finished request leaves the job as.
struct RJobOutcome {
  QString Status;    // "SUCCESS", "CANCELLED", "cancelled" or "pending" (a whole download not yet taken in)
  QString Response;  // the log row's text
  QString Panel;     // the lock panel's status text
  QString Shown;     // the reply without its code (shown when asked)
};
// pSignedIn: the till is signed in to the cloud; pReply: the request's coded reply; pDownloaded: the
// package arrived whole (a failed import of it is taken in again from its file).
RJobOutcome JobOutcome(bool pSignedIn, const QString& pReply, bool pDownloaded);

// The sync-log job of one take-in, pending: "Import from Vosk". pFile is where the package lands.
struct RImportJob {
  QString GUID, JobName, File, WarehouseSyncID;
  int UserID = -1;
};
RImportJob NewImportJob(TImportKind pKind, const QString& pFile, const QString& pWarehouseSyncID, int pUserID);
void InsertImportJob(const QSqlDatabase& pDb, const RImportJob& pJob, const QString& pStatus = QStringLiteral("pending"));
// Sets the job's state unless the import already marked it done.
void CloseImportJob(const QSqlDatabase& pDb, const QString& pGUID, const RJobOutcome& pOutcome);

// A job whose package was downloaded whole but not taken in (the program stopped first).
struct RPendingPackage {
  TImportKind Kind;
  QString GUID, File;
};
// The oldest such job of each kind whose file is there.
QList<RPendingPackage> PendingPackages(const QSqlDatabase& pDb);

}  // namespace cloudsync
