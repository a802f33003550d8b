// The request thread's package import: a sync package unpacked safely, read line by line into the store
// through the data-set type's line step, the whole package and its job's success in one transaction (a
// line its rules refuse is left out alone), with a log and a summary.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileWrite.h"
#include "platform/ZipArchive.h"
#include "shared/ConnectionThreadU.h"
#include "shared/UpdateConflict.h"
#include "shared/WriteUnitCore.h"

namespace {

const QString kWrongFileType = QStringLiteral("-427;Vosk file type not correct");
const QString kNoCsvInZip = QStringLiteral("-427;No info was found in zip package");
const QString kCorrupt = QStringLiteral("-504;File seems corrup");
const QString kImportedBefore = QStringLiteral("This package was imported before");

bool IsBlank(QChar c) { return c.unicode() <= 0x20 || c.isSpace(); }

QString TrimBlanks(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.mid(start, end - start);
}

// A column of a procedure layout: its parameter, whether it is a number, upper-cased, or may be missing.
struct RColumn {
  int Col;
  const char* Param;
  bool Number = false;
  bool Upper = false;
  bool Optional = false;
};

constexpr bool N = true;
constexpr bool U = true;
constexpr bool O = true;

constexpr std::array<RColumn, 31> kProductHead = {{
    {0, "PRODUCTNAME"},           {1, "INV_DESCRIPTION"},   {2, "UNIT", !N, U},       {3, "SELPERKILOGRAM", !N, U},
    {4, "CONSIGNMENT", !N, U},    {5, "VATINC", !N, U},     {6, "COSTPRICE", N},      {7, "RETAILPRICE", N},
    {8, "WHOLESALE", N},          {9, "OTHER", N},          {10, "RRP_1", N},         {11, "QUANTITY", N},
    {12, "QUANTITY_VARIANCE", N}, {13, "QLOWWARNING", !N, U}, {14, "QLOWINDICATOR", N}, {15, "MAXDISCOUNT", N},
    {16, "MINMARKUP", N},         {17, "BAR_CODE"},         {18, "STOCK_CODE"},       {19, "PART_NUMBER"},
    {20, "COST_CODE"},            {21, "PRODUCT_GROUP"},    {22, "PRODUCT_CATEGORY"}, {23, "PRODUCT_SUB_CATEGORY"},
    {24, "PRODUCTMAKE"},          {25, "SUPPLIER"},         {26, "QTY_UPDATE_SKIP", !N, U},
    {27, "NEW_PRODUCT_NAME"},     {28, "BOM", !N, U},       {29, "DESCRIPTION"},      {30, "Perbarcode", !N, U},
}};
// Columns 31 and 32 are not read; the fixed parameters come between.
constexpr std::array<RColumn, 23> kProductTail = {{
    {33, "SYSTEMID", !N, U},      {34, "other2", N},        {35, "CASESIZE", N},      {36, "MIN_QTY", N},
    {37, "MAX_QTY", N},           {38, "ORDER_QTY", N},     {39, "MIN_AMOUNT", N},    {40, "MAX_AMOUNT", N},
    {41, "SELLBY_DAYS", N},       {42, "USEBY_DAYS", N},    {43, "UPDATE_IMAGE_SKIP", !N, U},
    {44, "IMAGE_PATH_URL"},       {45, "BRAND", !N, !U, O}, {46, "MODEL", !N, !U, O}, {47, "COLOUR", !N, !U, O},
    {48, "SIZE", !N, !U, O},      {49, "FLAVOUR", !N, !U, O}, {50, "ATT_1", !N, !U, O}, {51, "ATT_2", !N, !U, O},
    {52, "ATT_3", !N, !U, O},     {53, "ATT_4", !N, !U, O}, {54, "SPECIALPRICE", N, !U, O},
    {55, "SPECIALCOST", N, !U, O},
}};
constexpr int kProductColumnsNeeded = 45;

// Column 28 is not read; 35 has its own rule.
constexpr std::array<RColumn, 35> kClientColumns = {{
    {0, "UNIQUE_IDENTIFIER"}, {1, "COMPANY_NAME"},      {2, "ACCNUMBER"},        {3, "COMPANY_REGISTRATION"},
    {4, "VATREGNO"},          {5, "LIQUOR_LICENSE"},    {6, "FIRST_NAME"},       {7, "LAST_NAME"},
    {8, "INITIALS"},          {9, "TITLE"},             {10, "IDNUMBER"},        {11, "DATEOFBIRTH"},
    {12, "EMPLOYER"},         {13, "ADDRESS_STREET_PH"}, {14, "BUILDING_PH"},    {15, "CITY_PH"},
    {16, "REGION_PH"},        {17, "POSTAL_CODE_PH"},   {18, "POSTAL_PO_BOX_PA"}, {19, "POSTAL_CODE_PA"},
    {20, "CITY_PA"},          {21, "COUNTRY"},          {22, "EMAIL1"},          {23, "EMAIL2"},
    {24, "EMAIL3"},           {25, "CELL_NUMBER"},      {26, "WORK_NUMBER"},     {27, "FAX_NUMBER"},
    {29, "ClientType"},       {30, "PointOfContact"},   {31, "WH_GUID", !N, !U, O}, {32, "ACCOUNTTYPE", !N, !U, O},
    {33, "DAYACCOUNT", N, !U, O}, {34, "CREDITLIMIT", N, !U, O}, {36, "STATUS", !N, !U, O},
}};
constexpr int kClientColumnsNeeded = 31;

// An archive refused whole before anything of it is written: too many entries, a link, or a name that
// climbs out of its folder or starts at the root.
bool HostileArchive(const QList<platform::ZipEntry>& entries) {
  if (entries.size() > TLoadThread::kPackageMaxEntries) return true;
  for (const platform::ZipEntry& e : entries)
    if (e.Link || !platform::IsSafeZipEntryName(e.Name)) return true;
  return false;
}

// Undoes a line that failed; the connection may already be gone with it.
void RollbackQuietly(TFDTransaction& t) {
  try {
    if (t.Active()) t.Rollback();
  } catch (const std::exception&) {
  }
  t.Reset();
}

}  // namespace

// The reader has taken the quoting away already: a quote left in a field is part of its text ("12"" Pizza").
QString TLoadThread::Clean_CSVValue(const QString& pValue) { return TrimBlanks(pValue); }

QString TLoadThread::Typed_CSVValue(const QString& pValue, const QString& pKind) {
  QString value = TrimBlanks(pValue);
  if (pKind == QLatin1String("number")) {
    if (value.isEmpty()) return QStringLiteral("0");
    value.erase(std::remove_if(value.begin(), value.end(), IsBlank), value.end());
    return value;
  }
  return value;
}

int TLoadThread::Valid_UserID(int pUserID) { return pUserID <= 0 ? 1 : pUserID; }

const TLoadThread::RSyncTypeEntry* TLoadThread::SyncTypeEntry(const QString& pSyncType) {
  using T = TLoadThread;
  using K = TSyncKind;
  static const RSyncTypeEntry kEntries[] = {
      // Cloud documents and suppliers (ConnectionThreadUDocuments.cpp).
      {"vosk invoice full", K::Procedure, &T::Step_VoskInvoice, nullptr, &T::Import_VoskInvoices},
      {"vosk invoice sync", K::Procedure, &T::Step_VoskInvoice, nullptr, &T::Import_VoskInvoices},
      {"branch invoice full", K::Procedure, &T::Step_BranchInvoice, nullptr, nullptr},
      {"branch invoice sync", K::Procedure, &T::Step_BranchInvoice, nullptr, nullptr},
      {"transfer full", K::Procedure, &T::Step_Transfer, nullptr, &T::Import_StockTransfers},
      {"transfer sync", K::Procedure, &T::Step_Transfer, nullptr, &T::Import_StockTransfers},
      {"transfer vosk full", K::Procedure, &T::Step_Transfer, nullptr, &T::Import_StockTransfers},
      {"transfer vosk sync", K::Procedure, &T::Step_Transfer, nullptr, &T::Import_StockTransfers},
      {"grv full", K::Procedure, &T::Step_Grv, nullptr, nullptr},
      {"grv sync", K::Procedure, &T::Step_Grv, nullptr, nullptr},
      {"products full", K::Procedure, &T::Step_Product, nullptr, nullptr},
      {"products updated", K::Procedure, &T::Step_Product, nullptr, nullptr},
      {"clients full", K::Procedure, &T::Step_Client, nullptr, nullptr},
      {"clients updated", K::Procedure, &T::Step_Client, nullptr, nullptr},
      // Ledger postings: expenses, client payments and supplier payments (ConnectionThreadULedger.cpp).
      {"tran full", K::Operation, &T::Step_LedgerPosting, nullptr, nullptr},
      {"tran sync", K::Operation, &T::Step_LedgerPosting, nullptr, nullptr},
      {"suppliers full", K::Operation, &T::Step_Supplier, nullptr, nullptr},
      {"suppliers updated", K::Operation, &T::Step_Supplier, nullptr, nullptr},
      {"posuser full", K::Operation, &T::Step_User, nullptr, nullptr},
      {"posuser updated", K::Operation, &T::Step_User, nullptr, nullptr},
      {"pay types", K::Operation, &T::Step_PayType, &T::Clear_PayMethods_DiscountTypes, &T::Remove_UnlistedPayMethods},
      {"combos full", K::Operation, &T::Step_Combo, nullptr, nullptr},
      {"combos updated", K::Operation, &T::Step_Combo, nullptr, nullptr},
      {"promoperiod full", K::Operation, &T::Step_SpecialPrice, nullptr, nullptr},
      {"promoperiod updated", K::Operation, &T::Step_SpecialPrice, nullptr, nullptr},
      {"useraccess full", K::Operation, &T::Step_UserAccess, nullptr, nullptr},
      {"useraccess updated", K::Operation, &T::Step_UserAccess, nullptr, nullptr},
      {"items sold", K::ItemsSold, nullptr, nullptr, nullptr},
      {"recipe file", K::UnpackOnly, nullptr, nullptr, nullptr},
      {"global settings", K::UnpackOnly, nullptr, nullptr, nullptr},
  };
  for (const RSyncTypeEntry& e : kEntries)
    if (pSyncType == QLatin1String(e.Name)) return &e;
  return nullptr;
}

void TLoadThread::Do_OfflineImport() {
  fThreadType.SyncInfo.file_Name_CSV.clear();
  fServerResponse = Import_SyncPackage(fThreadType.SyncInfo.syncType, fThreadType.SyncInfo.file_Name,
                                       fThreadType.SyncInfo.file_Name_CSV);
}

bool TLoadThread::Line_MayFail(const platform::Exception& pError) {
  return !dynamic_cast<const ELinkLost*>(&pError) && !fDataConnection->LinkLost() && !IsUpdateConflict(pError.Message());
}

bool TLoadThread::Claim_SyncJob(const QSqlDatabase& pDb) {
  const QString guid = fThreadType.SyncInfo.syncGUID.trimmed();
  if (guid.isEmpty()) return true;
  // Locked for the unit: a second import of the same job waits for this one and then finds it done.
  QSqlQuery q = ExecSql(pDb, QStringLiteral("select VSL_STATUS from VOSK_SYNC_LOG where VSL_GUID = ? with lock"), {guid});
  bool done = false;
  while (q.next()) done = done || q.value(0).toString().trimmed().toUpper() == QLatin1String("SUCCESS");
  return !done;
}

void TLoadThread::Finish_SyncJob(const QSqlDatabase& pDb, const QString& pSummary) {
  const QString guid = fThreadType.SyncInfo.syncGUID.trimmed();
  if (guid.isEmpty()) return;
  ExecSql(pDb,
          QStringLiteral("update VOSK_SYNC_LOG set VSL_STATUS = 'SUCCESS', VSL_SERVER_RESPONSE = ?, VSL_LASTUPDATED = ? "
                         "where VSL_GUID = ?"),
          {pSummary.simplified().left(120), platform::Clock::Now(), guid});
}

QString TLoadThread::Unpack_SyncPackage(const QString& pFileName, const QString& pFolder) {
  struct RStaged {
    QString Temp, Target;
  };
  std::vector<RStaged> staged;
  const bool folderWasThere = QFileInfo(pFolder).isDir();
  const auto refuse = [&]() {
    for (const RStaged& s : staged) QFile::remove(s.Temp);
    if (!folderWasThere) QDir().rmdir(pFolder);
    return kCorrupt;
  };
  try {
    const platform::ZipReader zip(pFileName);
    const QList<platform::ZipEntry> entries = zip.Entries();
    if (HostileArchive(entries)) return kCorrupt;
    if (!QDir().mkpath(pFolder)) return kCorrupt;
    qint64 total = 0;
    for (const platform::ZipEntry& e : entries) {
      if (e.Folder) continue;
      // Each file goes into the folder under its own name, without the entry's folders.
      const QString name = QString(e.Name).replace(u'\\', u'/').section(u'/', -1);
      if (name.isEmpty() || name == QLatin1String(".")) return refuse();
      // Written beside its target and renamed over it at the end, so that a file already there (a link
      // too) is replaced, never written through.
      QTemporaryFile out(pFolder + QStringLiteral("/.unpack-XXXXXX"));
      out.setAutoRemove(false);
      if (!out.open()) return refuse();
      staged.push_back({out.fileName(), pFolder + u'/' + name});
      total += zip.Extract(e, out, std::min(kPackageMaxEntryBytes, kPackageMaxTotalBytes - total));
      if (!out.flush()) return refuse();
      out.close();
    }
  } catch (const platform::Exception&) {
    return refuse();
  }
  for (size_t i = 0; i < staged.size(); ++i) {
    if (std::rename(QFile::encodeName(staged[i].Temp).constData(), QFile::encodeName(staged[i].Target).constData()) != 0) {
      for (size_t j = i; j < staged.size(); ++j) QFile::remove(staged[j].Temp);
      return kCorrupt;
    }
  }
  return {};
}

QString TLoadThread::Unpack_CsvEntry(const QString& pFileName, const QString& pFolder, QString& pCsvFile) {
  try {
    const platform::ZipReader zip(pFileName);
    const QList<platform::ZipEntry> entries = zip.Entries();
    if (HostileArchive(entries)) return kCorrupt;
    const platform::ZipEntry* chosen = nullptr;
    QString chosenName;
    for (const platform::ZipEntry& e : entries) {
      if (e.Folder) continue;
      const QString name = QString(e.Name).replace(u'\\', u'/').section(u'/', -1);
      if (!name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) continue;
      // The first by name, as a listing of the unpacked folder would give it.
      if (!chosen || name < chosenName) {
        chosen = &e;
        chosenName = name;
      }
    }
    if (!chosen) return kNoCsvInZip;
    QFile out(pFolder + QStringLiteral("/") + chosenName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return kCorrupt;
    zip.Extract(*chosen, out, std::min(kPackageMaxEntryBytes, kPackageMaxTotalBytes));
    if (!out.flush()) return kCorrupt;
    pCsvFile = out.fileName();
  } catch (const platform::Exception&) {
    return kCorrupt;
  }
  return {};
}

QString TLoadThread::Import_SyncPackage(const QString& pSyncType, const QString& pFileName, QString& pFileNameCSV) {
  pFileNameCSV.clear();
  const QString extension = pFileName.right(4).toUpper();
  if (extension != QLatin1String(".ZIP") && extension != QLatin1String(".CSV")) return kWrongFileType;
  const RSyncTypeEntry* entry = SyncTypeEntry(pSyncType);
  const TSyncKind kind = entry ? entry->Kind : TSyncKind::Procedure;
  const bool writesStore = kind == TSyncKind::Procedure || kind == TSyncKind::Operation;
  // Checked before the package is touched, so that a request without its store loses nothing.
  if (writesStore && !fDataConnection)
    throw ServerMethodError::InternalError(QStringLiteral("The package import needs the store database."));

  const bool isZip = extension == QLatin1String(".ZIP");
  QString folder;
  QString csvFile = pFileName;
  // An imported package gives up only its data file, into a folder of this run that nobody else writes.
  std::unique_ptr<QTemporaryDir> privateFolder;
  if (isZip && kind != TSyncKind::UnpackOnly) {
    privateFolder = std::make_unique<QTemporaryDir>();
    if (!privateFolder->isValid()) return kCorrupt;
    folder = privateFolder->path();
    const QString refusal = Unpack_CsvEntry(pFileName, folder, csvFile);
    if (!refusal.isEmpty()) return refusal;
  } else if (isZip) {
    folder = pFileName.left(pFileName.lastIndexOf(u'.'));
    const QString refusal = Unpack_SyncPackage(pFileName, folder);
    if (!refusal.isEmpty()) return refusal;
    const QStringList found =
        QDir(folder).entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    if (found.isEmpty()) return kNoCsvInZip;
    csvFile = folder + u'/' + found.first();
  }
  pFileNameCSV = csvFile;
  if (kind == TSyncKind::UnpackOnly) return {};
  const bool keepFile = !isZip && fThreadType.SyncInfo.KeepFile;

  QString result;
  bool read = false;
  // On every path from here: the CSV file goes once read (or when it came out of the archive), and the
  // extraction folder when it is left empty. The package file itself stays, and a bare CSV package too
  // when its import failed: it is imported from there again.
  const auto cleanUp = [&](bool pImported = true) {
    if (fDataConnection && fDataConnection->Connected()) {
      RollbackQuietly(*fTranCommit);
      fDataConnection->Close();
    }
    if (isZip || (read && !keepFile && pImported)) QFile::remove(csvFile);
    if (isZip) QDir().rmdir(folder);
  };

  QList<platform::CsvRecord> lines;
  try {
    lines = platform::ReadCsvFile(csvFile);
    read = true;
  } catch (const platform::Exception&) {
    cleanUp();
    return kCorrupt;
  }

  try {
    const int recordCount = std::max(0, int(lines.size()) - 1);
    QStringList log;
    log << pSyncType.toUpper() + QStringLiteral(" Import log file for fileName: ") + QFileInfo(csvFile).fileName();
    const QLocale locale = QLocale::system();
    log << QStringLiteral("Date: ") + locale.toString(platform::Clock::Date(), QLocale::ShortFormat) + u' ' +
               locale.toString(platform::Clock::Time(), QLocale::LongFormat);
    log << QStringLiteral("Record count: ") + QString::number(recordCount);
    log << QStringLiteral("Import Header: ") + (lines.isEmpty() ? QString() : lines.first().Raw);
    if (kind == TSyncKind::ItemsSold) {
      cleanUp();
      return {};
    }

    fDataConnection->Open();
    const QStringList head = log;
    int notImported = 0;
    bool importedBefore = false;
    // The whole package is one unit with its job's success: a store failure, a lost link or a killed
    // program leaves none of it, and a job already done is never imported again.
    RunWriteUnit(*fDataConnection, *fTranCommit, [&](const QSqlDatabase& db) {
      log = head;
      notImported = 0;
      fBatchID = QUuid::createUuid().toString();
      fJobID = QUuid::createUuid().toString();
      fStoredProc = RStoredProc();
      fPayTypesCleared = false;
      fPayMethodsListed.clear();
      importedBefore = !Claim_SyncJob(db);
      if (importedBefore) return;
      if (entry && entry->Before && recordCount > 0) (this->*entry->Before)();
      for (qsizetype i = 1; i < lines.size(); ++i)
        if (!Import_SyncLine(entry, lines[i], log)) ++notImported;
      log << QStringLiteral("Number of records not imported: ") + QString::number(notImported);
      result = QStringLiteral("Number of records processed ") + QString::number(recordCount) +
               QStringLiteral("\r\n Number of lines not imported ") + QString::number(notImported);
      if (entry && entry->After) {
        fPackageLog = &log;
        (this->*entry->After)();
        fPackageLog = nullptr;
      }
      Finish_SyncJob(db, result);
    }, {30, true, 3});
    fPackageLog = nullptr;
    if (importedBefore) {
      cleanUp();
      return kImportedBefore;
    }
    // The log stays beside the package, where the extraction folder's removal does not take it.
    const QString logFile = QFileInfo(pFileName).absolutePath() + QStringLiteral("/LogFile_") + QFileInfo(csvFile).fileName();
    platform::WriteFileWhole(logFile, (log.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  } catch (...) {
    cleanUp(false);
    throw;
  }
  cleanUp();
  return result;
}

bool TLoadThread::Import_SyncLine(const RSyncTypeEntry* pEntry, const platform::CsvRecord& pLine, QStringList& pLog) {
  // The one CSV reader splits the line, so a quoted field keeps its commas; a line of blanks has no fields.
  QStringList fields;
  if (!TrimBlanks(pLine.Raw).isEmpty())
    for (const QString& f : pLine.Fields) fields << Clean_CSVValue(f);
  const auto refused = [&](const QString& label, const QString& why) {
    pLog << QStringLiteral("Error for import line: ") + LoggedLine(pEntry, pLine) << label + why;
    return false;
  };
  // A line its own rules refuse is left out and logged; a lost race or a lost link stops the whole
  // package, which then runs again whole or not at all.
  QString error;
  const QSqlDatabase db = fDataConnection->Db();
  ExecSql(db, QStringLiteral("savepoint SYNC_LINE"));
  QString failure;
  try {
    fStoredProc.ResponseState = false;
    fStoredProc.ProcResponse.clear();
    if (pEntry && pEntry->Step) error = (this->*pEntry->Step)(fields);
  } catch (const platform::Exception& e) {
    if (!Line_MayFail(e)) throw;
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = QString::fromLocal8Bit(e.what());
  }
  if (!failure.isNull()) {
    // Nothing of a failed line is kept.
    ExecSql(db, QStringLiteral("rollback to savepoint SYNC_LINE"));
    ExecSql(db, QStringLiteral("release savepoint SYNC_LINE only"));
    return refused(QStringLiteral("Exception Error: "), failure);
  }
  ExecSql(db, QStringLiteral("release savepoint SYNC_LINE only"));
  const bool procedure = !pEntry || !pEntry->Step || pEntry->Kind == TSyncKind::Procedure;
  if (procedure) {
    if (!fStoredProc.ResponseState) return refused(QStringLiteral("Error Description: "), fStoredProc.ProcResponse);
  } else if (!error.isEmpty()) {
    return refused(QStringLiteral("Error Description: "), error);
  }
  pLog << QStringLiteral("Success ") + LoggedLine(pEntry, pLine);
  return true;
}

void TLoadThread::Prepare_StoredProc() {
  if (!fStoredProc.Params.isEmpty()) {
    fStoredProc.Values.clear();
    return;
  }
  const QString name = fThreadType.Database.Insert_Proc.trimmed().toUpper();
  const QSqlDatabase db = fDataConnection->Db();
  // The name goes into the statement only once the catalogue knows it as a procedure.
  QSqlQuery known = ExecSql(db, QStringLiteral("select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?"), {name});
  static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  if (name.isEmpty() || !known.next() || !identifier.match(name).hasMatch())
    throw platform::Exception(QStringLiteral("The import procedure \"%1\" is not in the store database.").arg(name));
  known.finish();
  QSqlQuery params = ExecSql(db,
                             QStringLiteral("select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS "
                                            "where RDB$PROCEDURE_NAME = ? and RDB$PARAMETER_TYPE = 0 "
                                            "order by RDB$PARAMETER_NUMBER"),
                             {name});
  QStringList list;
  while (params.next()) list << params.value(0).toString().toUpper();
  fStoredProc.Name = name;
  fStoredProc.Params = list;
  fStoredProc.Values.clear();
}

void TLoadThread::SetProcParam(const QString& pName, const QVariant& pValue) {
  const QString name = pName.toUpper();
  if (!fStoredProc.Params.contains(name))
    throw platform::Exception(QStringLiteral("Parameter '%1' not found").arg(pName));
  fStoredProc.Values.insert(name, pValue);
}

void TLoadThread::Exec_StoredProc() {
  // Every value goes over as text and the database converts it to the parameter's type: a value that does
  // not convert fails the line, and money never passes through a double.
  QStringList marks;
  QVariantList values;
  for (const QString& p : fStoredProc.Params) {
    marks << QStringLiteral("cast(? as varchar(1000))");
    const QVariant v = fStoredProc.Values.value(p);
    values << (v.isValid() ? QVariant(NotNullText(v.toString())) : QVariant(QMetaType(QMetaType::QString)));
  }
  QSqlQuery q = ExecSql(fDataConnection->Db(),
                        QStringLiteral("execute procedure %1(%2)").arg(fStoredProc.Name, marks.join(QStringLiteral(", "))),
                        values);
  if (!q.next()) throw platform::Exception(fStoredProc.Name + QStringLiteral(" gave no answer"));
  const QSqlRecord r = q.record();
  fStoredProc.ResponseState = r.indexOf(QStringLiteral("RESPONSESTATE")) >= 0 && q.value(QStringLiteral("RESPONSESTATE")).toBool();
  fStoredProc.ProcResponse = r.indexOf(QStringLiteral("PROCRESPONSE")) >= 0 ? q.value(QStringLiteral("PROCRESPONSE")).toString() : QString();
}

namespace {

template <size_t K>
void SetColumns(const std::array<RColumn, K>& columns, const QStringList& fields,
                const std::function<void(const QString&, const QVariant&)>& set) {
  for (const RColumn& c : columns) {
    if (c.Col >= fields.size()) {
      // Only optional columns may be missing; a line that lacks one leaves it empty.
      set(QLatin1String(c.Param), QVariant());
      continue;
    }
    QString value = TLoadThread::Typed_CSVValue(fields[c.Col], c.Number ? QStringLiteral("number") : QStringLiteral("string"));
    if (c.Upper) value = value.toUpper();
    set(QLatin1String(c.Param), value);
  }
}

QString TooShort(int have, int need) {
  return QStringLiteral("The line has %1 columns; it needs at least %2.").arg(have).arg(need);
}

}  // namespace

QString TLoadThread::Step_Product(const QStringList& pFields) {
  if (pFields.size() < kProductColumnsNeeded) throw platform::Exception(TooShort(int(pFields.size()), kProductColumnsNeeded));
  Prepare_StoredProc();
  const auto set = [this](const QString& n, const QVariant& v) { SetProcParam(n, v); };
  SetColumns(kProductHead, pFields, set);
  SetProcParam(QStringLiteral("PRICE_UPDATE_SKIP"), fPOSGovePrice ? QStringLiteral("YES") : QStringLiteral("NO"));
  SetProcParam(QStringLiteral("LOCATION_1"), QStringLiteral(""));
  SetProcParam(QStringLiteral("LOC_QTY_1"), QStringLiteral("0"));
  SetColumns(kProductTail, pFields, set);
  Exec_StoredProc();
  return {};
}

QString TLoadThread::Step_Client(const QStringList& pFields) {
  if (pFields.size() < kClientColumnsNeeded) throw platform::Exception(TooShort(int(pFields.size()), kClientColumnsNeeded));
  Prepare_StoredProc();
  const auto set = [this](const QString& n, const QVariant& v) { SetProcParam(n, v); };
  SetColumns(kClientColumns, pFields, set);
  if (pFields.size() > 35) {
    const QString vat = Typed_CSVValue(pFields[35], QStringLiteral("string"));
    SetProcParam(QStringLiteral("CHARGEVAT"), vat.isEmpty() ? QStringLiteral("False") : vat);
  } else {
    SetProcParam(QStringLiteral("CHARGEVAT"), QVariant());
  }
  SetProcParam(QStringLiteral("VIEWADDRESS"), 1);
  SetProcParam(QStringLiteral("PRICECAT"), 1);
  SetProcParam(QStringLiteral("CDISC"), 0);
  SetProcParam(QStringLiteral("ACCNAMEID"), fThreadType.Database.AccountID);
  SetProcParam(QStringLiteral("USERID"), Valid_UserID(fThreadType.SyncInfo.UserID));
  Exec_StoredProc();
  return {};
}
