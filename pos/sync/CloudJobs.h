#pragma once
// What the automatic sync sends and takes in for each sync type, and the jobs the cloud's poll hands this
// terminal: how a job is known again when a later poll returns it, the periods a job may name, and the
// job's row in VOSK_SYNC_LOG, written before the job runs so that it runs once.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "pos/sync/SyncImport.h"
#include "pos/sync/SyncUploads.h"
#include "shared/ConnectionUnit.h"

namespace cloudsync {

// One sync type: the uploads since their marks, the downloads in their "sync"/"updated" form, and
// whether the items sold of the main form's cash-up period go too.
struct RSyncPlan {
  QList<TUploadKind> Uploads;
  QList<TImportKind> Downloads;
  bool ItemsSoldOfCashupPeriod = false;
};
// "syncAll", "Products_EditProd", "Products_EditProd_Only", "clients", "products_clients_items_sold" (any
// letter case); none for another text.
std::optional<RSyncPlan> SyncPlan(const QString& pSyncType);

// The upload kind a job names by its data-set name ("items sold"), or the download kind by its package
// ("tran sync", "products updated") or its log name ("Import : transactions").
std::optional<TUploadKind> UploadKindNamed(const QString& pName);
std::optional<TImportKind> ImportKindNamed(const QString& pName);

// A job's period: both texts dates ("1.3.2024", "01.03.2024", "2024-03-01" or "1/3/2024"), the start not
// after the end, at most 366 days. An error text, or empty with the dates set.
QString JobPeriod(const RCallback& pJob, QDate& pStart, QDate& pEnd);

// The job's fields as the log keeps them: "Name;Sdate;Edate;Param1;Param2;Param3".
QString JobFields(const RCallback& pJob);
// The same job of the same poll record has the same key, whichever poll returns it.
QString JobKey(const QString& pRecordId, const RCallback& pJob);

// In the caller's transaction: false when the job's key is logged already; otherwise logs the job
// ("Job : <name>", "PENDING", its record id and fields) and returns true.
bool ClaimJob(const QSqlDatabase& pDb, const QString& pRecordId, const RCallback& pJob, int pUserId,
              const QDateTime& pNow);
// The job's outcome: "SUCCESS", "NOT SUPPORTED", "REFUSED" or "FAILED"; the fields stay logged.
void FinishJob(const QSqlDatabase& pDb, const QString& pKey, const QString& pStatus, const QDateTime& pNow);

}  // namespace cloudsync
