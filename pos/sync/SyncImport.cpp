/*
 * Turns an import kind into the names around it (package, file, log job) and keeps the log row
 * that follows one take-in. NewImportJob fills a job in memory, InsertImportJob writes it,
 * JobOutcome judges the reply of the request and CloseImportJob stores that verdict.
 * PendingPackages reads back the rows still pending, so the GUID and file name written at the
 * start are what a later run works from. The names come from one constant table, and the rest of
 * the state is in VOSK_SYNC_LOG.
 */
#include "pos/sync/SyncImport.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include <array>

#include "platform/Clock.h"
#include "shared/FDConnection.h"

namespace cloudsync {

namespace {

using K = TImportKind;
constexpr const char* kDocuments = "P_IMPORT_PURCHASE_ORDER";

// ImportKind finds a row by its position, so the rows must stand in the order of TImportKind. The
// count is taken from GlobalSettings, so a new kind goes before it in the enum and at the same
// place here. A row left out still compiles and shifts the later kinds onto wrong names.
const std::array<RImportKind, kImportKindCount> kKinds = {{
    {K::Transactions, "tran full", "tran sync", "_vosk_tran_import.zip", "Import : transactions", ""},
    {K::VoskInvoices, "vosk invoice full", "vosk invoice sync", "_vosk_invoice_import.zip", "Import : vosk invoice", kDocuments},
    {K::BranchInvoices, "branch invoice full", "branch invoice sync", "_branch_invoice_import.zip", "Import : branch invoice",
     kDocuments},
    {K::Grv, "grv full", "grv sync", "_grv_import.zip", "Import : grv", kDocuments},
    {K::Transfers, "transfer full", "transfer sync", "_transfer_import.zip", "Import : transfer", kDocuments},
    {K::Clients, "clients updated", "clients updated", "_clients_updated_vosk_import.zip", "Import : clients updated",
     "P_CLIENT_IMPORT"},
    {K::Products, "products full", "products updated", "_products_vosk_import.zip", "Import : products", "P_INSERTPRODUCT"},
    {K::PosUsers, "posuser full", "posuser full", "_posuser_import.zip", "Import : pos users", ""},
    {K::UserAccess, "useraccess full", "useraccess full", "_useraccess_import.zip", "Import : user access", ""},
    {K::PayTypes, "pay types", "pay types", "_paytypes_import.zip", "Import : pay types", ""},
    {K::GlobalSettings, "global settings", "global settings", "_global_settings_import.zip", "Import : global settings", ""},
}};

}  // namespace

const RImportKind& ImportKind(TImportKind pKind) { return kKinds[size_t(pKind)]; }

// Matches the log name, not the package name, ignoring case and outer spaces: " import : GRV"
// gives Grv, while "grv full" gives none.
std::optional<TImportKind> KindOfJob(const QString& pJobName) {
  for (const RImportKind& k : kKinds)
    if (pJobName.trimmed().compare(QLatin1String(k.LogName), Qt::CaseInsensitive) == 0) return k.Kind;
  return std::nullopt;
}

// For Transactions "Full" gives "tran full", and "sync" or an empty type gives "tran sync". Kinds
// with the same name in both columns, such as PosUsers, ignore the type.
QString PackageOf(TImportKind pKind, const QString& pType) {
  const RImportKind& k = ImportKind(pKind);
  return QString::fromLatin1(pType.trimmed().compare(QLatin1String("full"), Qt::CaseInsensitive) == 0 ? k.FullPackage
                                                                                                     : k.OtherPackage);
}

// With the folder "temp", Grv at 14:07:09 on 5 March 2024 gives
// "temp/05032024140709_grv_import.zip".
QString PackageFile(TImportKind pKind, const QString& pFolder, const QDateTime& pAt) {
  return pFolder + u'/' + pAt.toString(QStringLiteral("ddMMyyyyHHmmss")) + QString::fromLatin1(ImportKind(pKind).FileSuffix);
}

bool IsDocumentKind(TImportKind pKind) {
  return pKind == K::VoskInvoices || pKind == K::BranchInvoices || pKind == K::Grv || pKind == K::Transfers;
}

RJobOutcome JobOutcome(bool pSignedIn, const QString& pReply, bool pDownloaded) {
  const QString text = TManageConnection::MessageWithoutErrorCode(pReply).trimmed();
  // Tested before the reply's code, so a till that is not signed in gets this outcome whatever the
  // reply holds. Shown stays empty here.
  if (!pSignedIn) return {QStringLiteral("cancelled"), QStringLiteral("Please sign in first"), QStringLiteral("Please sign in first"), {}};
  // A negative code means failure, and zero or more counts as success.
  if (TManageConnection::getErrorCode_Int(pReply) < 0) {
    // A package that arrived whole is kept and taken in at the next start, not fetched again.
    if (pDownloaded) return {QStringLiteral("pending"), (QStringLiteral("Downloaded, not taken in: ") + text), text, text};
    return {QStringLiteral("CANCELLED"), text, text, text};
  }
  // A success without text gets a standard sentence for the log and the panel, and leaves Shown
  // empty.
  if (text.isEmpty())
    return {QStringLiteral("SUCCESS"), QStringLiteral("Data was imported from the Vosk"),
            QStringLiteral("Data was imported from the Vosk"), {}};
  return {QStringLiteral("SUCCESS"), text, QStringLiteral("Done"), text};
}

RImportJob NewImportJob(TImportKind pKind, const QString& pFile, const QString& pWarehouseSyncID, int pUserID) {
  RImportJob job;
  job.GUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  job.JobName = QString::fromLatin1(ImportKind(pKind).LogName);
  job.File = pFile;
  job.WarehouseSyncID = pWarehouseSyncID;
  job.UserID = pUserID;
  return job;
}

// The response text follows from the status: "pending" reads as a running import, and any other
// status is logged as a missing sign-in.
void InsertImportJob(const QSqlDatabase& pDb, const RImportJob& pJob, const QString& pStatus) {
  const QDateTime now = platform::Clock::Now();
  ExecSql(pDb,
          QStringLiteral("insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
                         "VSL_SERVER_RESPONSE, VSL_USER, VSL_LASTUPDATED, VSL_BP_SYSTEMID, VSL_FILENAME, VSL_WH_SYNCID) "
                         "values (-1, ?, ?, ?, ?, ?, ?, ?, '10004', ?, ?)"),
          {pJob.JobName, pJob.GUID, now, pStatus,
           pStatus == QLatin1String("pending") ? QStringLiteral("Import from Vosk") : QStringLiteral("Please sign in first"),
           pJob.UserID, now, pJob.File, pJob.WarehouseSyncID});
}

void CloseImportJob(const QSqlDatabase& pDb, const QString& pGUID, const RJobOutcome& pOutcome) {
  // The status test keeps a success already written along with the package's lines from being
  // overwritten by a later outcome. An outcome of "pending" leaves the row where PendingPackages
  // finds it. simplified() folds line breaks into spaces before the text is cut to 120 characters.
  ExecSql(pDb,
          QStringLiteral("update VOSK_SYNC_LOG set VSL_STATUS = ?, VSL_SERVER_RESPONSE = ?, VSL_LASTUPDATED = ? "
                         "where VSL_GUID = ? and upper(VSL_STATUS) <> 'SUCCESS'"),
          {pOutcome.Status, pOutcome.Response.simplified().left(120), platform::Clock::Now(), pGUID});
}

QList<RPendingPackage> PendingPackages(const QSqlDatabase& pDb) {
  QSqlQuery q = ExecSql(pDb,
                        QStringLiteral("select VSL_JOB_NAME, VSL_GUID, VSL_FILENAME from VOSK_SYNC_LOG "
                                       "where upper(VSL_STATUS) = 'PENDING' and VSL_JOB_NAME starting with 'Import : ' "
                                       "and VSL_FILENAME is not null order by VSL_ID"));
  QList<RPendingPackage> out;
  bool seen[kImportKindCount] = {};
  while (q.next()) {
    const std::optional<TImportKind> kind = KindOfJob(q.value(0).toString());
    const QString file = q.value(2).toString();
    // A kind counts as seen once a row with an existing file is found. If the oldest Grv row has
    // lost its file and the next one has it, the next one is returned. Rows passed over stay
    // unchanged in the log.
    if (!kind || seen[int(*kind)] || !QFileInfo(file).isFile()) continue;
    seen[int(*kind)] = true;
    out.append({*kind, q.value(1).toString(), file});
  }
  return out;
}

}  // namespace cloudsync
