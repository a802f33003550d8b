/*
 * Translates the names the cloud uses into work for this terminal and keeps a job from running
 * twice. SyncPlan turns a sync type into lists of uploads and downloads, while UploadKindNamed,
 * ImportKindNamed and JobPeriod interpret a single job. ClaimJob logs a job under its JobKey
 * before it runs, and FinishJob later finds that row by the same key to store the outcome.
 */
#include "pos/sync/CloudJobs.h"

#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

using U = TUploadKind;
using I = TImportKind;

// Every kind that has a mark; the built ledger and the master data go by period or by hand only.
const QList<TUploadKind> kSinceMarkKinds = {U::ItemsSold,      U::VoidsAndCorrections, U::CashoffTotals,
                                             U::PayoutList,     U::Clients,             U::Products,
                                             U::EditProd,       U::BranchTransfer,      U::PurchaseOrder,
                                             U::SupplierInvoice, U::StockTake,          U::VarianceReport};
// The downloads that have a form of changes only; staff, pay types and settings come whole, by hand.
const QList<TImportKind> kChangedDownloads = {I::Transactions, I::VoskInvoices, I::BranchInvoices, I::Grv,
                                              I::Transfers,    I::Clients,      I::Products};

bool Same(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// The formats are tried in turn and slashes are read day first: "1/3/2024" is 1 March, and
// "3/25/2024" is no date because there is no month 25.
std::optional<QDate> JobDate(const QString& pText) {
  const QString t = pText.trimmed();
  for (const char* format : {"d.M.yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(t, QString::fromLatin1(format));
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

}  // namespace

std::optional<RSyncPlan> SyncPlan(const QString& pSyncType) {
  RSyncPlan plan;
  if (Same(pSyncType, "syncAll")) {
    plan.Uploads = kSinceMarkKinds;
    plan.Downloads = kChangedDownloads;
  } else if (Same(pSyncType, "Products_EditProd")) {
    plan.Uploads = {U::Products, U::EditProd};
  } else if (Same(pSyncType, "Products_EditProd_Only")) {
    plan.Uploads = {U::Products};
  } else if (Same(pSyncType, "clients")) {
    plan.Uploads = {U::Clients};
  } else if (Same(pSyncType, "products_clients_items_sold")) {
    plan.Uploads = {U::Products, U::Clients};
    // Items sold are flagged here instead of listed in Uploads, since a listed kind goes by its
    // mark and not by the cash-up period.
    plan.ItemsSoldOfCashupPeriod = true;
  } else {
    // No plan, rather than an empty one, lets the caller tell an unknown sync type from one with
    // nothing to do.
    return std::nullopt;
  }
  return plan;
}

std::optional<TUploadKind> UploadKindNamed(const QString& pName) {
  for (TUploadKind k : kUploadKinds)
    if (pName.trimmed().compare(KindName(k), Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

std::optional<TImportKind> ImportKindNamed(const QString& pName) {
  if (const auto byLog = KindOfJob(pName)) return byLog;
  // The cast needs the TImportKind values to run from 0 to kImportKindCount - 1 without gaps.
  for (int i = 0; i < kImportKindCount; ++i) {
    const RImportKind& k = ImportKind(TImportKind(i));
    if (Same(pName, k.FullPackage) || Same(pName, k.OtherPackage)) return k.Kind;
  }
  return std::nullopt;
}

QString JobPeriod(const RCallback& pJob, QDate& pStart, QDate& pEnd) {
  const auto start = JobDate(pJob.Sdate), end = JobDate(pJob.Edate);
  // pStart and pEnd are written on success alone, so after an error text they still hold what the
  // caller put there.
  if (!start || !end)
    return QStringLiteral("the job's dates are not dates: \"%1\" to \"%2\"").arg(pJob.Sdate, pJob.Edate);
  if (*start > *end) return QStringLiteral("the job's period starts after it ends");
  // daysTo counts the days between the two dates: a single day is 0, and 1.1.2024 to 1.1.2025 is
  // 366 and still passes.
  if (start->daysTo(*end) > 366) return QStringLiteral("the job's period is longer than 366 days");
  pStart = *start;
  pEnd = *end;
  return QString();
}

// This text is part of JobKey, so changing the order or the separator would give logged jobs new
// keys and let them run again.
QString JobFields(const RCallback& pJob) {
  return QStringList{pJob.Name, pJob.Sdate, pJob.Edate, pJob.Param1, pJob.Param2, pJob.Param3}.join(u';');
}

QString JobKey(const QString& pRecordId, const RCallback& pJob) {
  // Name-based: the same record and fields give the same key on every poll.
  static const QUuid kSpace = QUuid::fromString(QStringLiteral("{5b1f6c7e-0d3a-4a55-9f57-3c1c2b8a6d41}"));
  const QString text = pRecordId.trimmed() + u'\n' + JobFields(pJob);
  return QUuid::createUuidV5(kSpace, text.toUtf8()).toString().toUpper();
}

bool ClaimJob(const QSqlDatabase& pDb, const QString& pRecordId, const RCallback& pJob, int pUserId,
              const QDateTime& pNow) {
  const QString key = JobKey(pRecordId, pJob);
  QSqlQuery seen = ExecSql(pDb, "select 1 from VOSK_SYNC_LOG where VSL_GUID = ?", {key});
  if (seen.next()) return false;
  // Ends the select before the same connection goes on to the generator and the insert.
  seen.finish();
  const int id = int(TdmDBConnection::GetNextGenValue(QStringLiteral("VOSK_SYNC_LOG"), pDb));
  // The texts are cut to 50 and 120 characters; "Job : " takes 6, which leaves 44 for the name.
  // The key is made from the uncut fields, so jobs that differ beyond the cut stay distinct.
  ExecSql(pDb,
          "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
          "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED) values (?, ?, ?, ?, 'PENDING', ?, ?, ?)",
          {id, (QStringLiteral("Job : ") + pJob.Name.trimmed()).left(50), key, pNow,
           (pRecordId.trimmed() + u':' + JobFields(pJob)).left(120), pUserId, pNow});
  return true;
}

// pKey has to be the JobKey of the claimed job; a key that was not logged matches no row and
// changes nothing.
void FinishJob(const QSqlDatabase& pDb, const QString& pKey, const QString& pStatus, const QDateTime& pNow) {
  ExecSql(pDb, "update VOSK_SYNC_LOG set VSL_STATUS = ?, VSL_LASTUPDATED = ? where VSL_GUID = ?",
          {pStatus.left(50), pNow, pKey});
}

}  // namespace cloudsync
