// The items-sold extraction: the query, the cloud's CSV lines and the thread with its own connection.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/ZipArchive.h"
#include "pos/sync/SyncUploads.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/ItemsSoldUpload.h"

namespace warehouse {

namespace {

// Reads sold items from the tablet file into CSV lines and leaves them as a zip in a temp folder.
// TQueryProcess_Thread::run opens its own connection, has ItemsSoldLines run the given SELECT,
// then writes and zips the result. ItemsSoldQuery supplies such a SELECT, and ItemsSoldSince the
// transaction date of the last successful job. The outcome stays in the thread's fields, which
// must be read before the finished thread deletes itself.
const char* const kStampFormat = "yyyy-MM-dd HH:mm:ss";

// The payment columns: the kind's WAYOFPAYMENT and its column stem.
const std::pair<const char*, const char*> kPayments[] = {
    {"Cash", "cash"},       {"Credit Card", "CreditCard"},    {"Cheque", "Cheque"},
    {"Voucher", "Voucher"}, {"Account", "Account"},           {"Bank Transfer", "BankTransfer"},
    {"SnapScan", "SnapScan"}, {"Zapper", "Zapper"},           {"Room Charge", "RoomCharge"}};

// Builds the tail of a select list, so each piece starts with a comma. Nine kinds give 18 columns
// for total and reference, then 9 empty _PayID columns, 27 in all; their order here is their order
// in the CSV.
QString PaymentColumns() {
  QString sql;
  for (const auto& [way, stem] : kPayments) {
    // The closing parenthesis ends the subselect opened in the line that uses this text. A
    // subselect yields one value, so the payment with the lowest PAYMENTID stands for its kind.
    const QString row = QStringLiteral("from PAYMENTTEMP pt where pt.OPENTABLEID = o.OPENTABLEID and pt.WAYOFPAYMENT = '%1' "
                                       "order by pt.PAYMENTID limit 1)")
                            .arg(way);
    // Both texts go in with one arg call, so the inserted row text is not searched for
    // placeholders again.
    sql += QStringLiteral(", (select pt.TOTAL %1 as %2, (select pt.REFERENCE %1 as %2_ref").arg(row, stem);
  }
  for (const auto& [way, stem] : kPayments) {
    Q_UNUSED(way);
    sql += QStringLiteral(", '' as %1_PayID").arg(stem);
  }
  return sql;
}

// A cell's text: numbers without the noise of binary fractions.
QString CellText(const QVariant& v) {
  if (v.isNull()) return QString();
  // Fifteen significant digits hide the binary remainder: 0.30000000000000004 becomes "0.3".
  if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

}  // namespace

// Gives one row per sold line. The left joins keep a sale without lines as a single row with
// quantity 0, product "NA" and status "closed". A line commented "credit" has its quantity
// negated, 3 to -3, and VATINC is the total less EXCL, so 115 and 100 give 15.
QString ItemsSoldQuery() {
  return QStringLiteral(
             "select o.GUID as UNIQUE_IDENTIFIER, o.OPENTABLEID as INVNUMBER, o.INVREF as INVREF, "
             "o.SALEISACREDIT as SALEISACREDIT, o.TOTAL as TOTAL, o.TABLEVAT as VAT, o.DISCOUNTED as INVDISCOUNT, "
             "case when s.PSLINKID is null then 0 when lower(s.COMMENT) = 'credit' then -coalesce(s.QUANTITY, 0) "
             "else coalesce(s.QUANTITY, 0) end as quantity, "
             "(select b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID order by case b.TYPE when 'Stock C' "
             "then 0 when 'Part N' then 1 when 'Bar C' then 2 when 'Cost C' then 3 else 4 end, b.BARCODEID limit 1) "
             "as ItemCode, "
             "coalesce(p.PRODUCTNAME, 'NA') as PRODUCTNAME, coalesce(p.CATEGORIE, 'MAIN') as CATEGORY, "
             "coalesce(s.TOTAL - s.EXCL, 0) as VATINC, coalesce(s.COST, 0) as CostPrice, "
             "coalesce(s.EXCL, 0) as RETAILPRICE, coalesce(s.TOTAL, 0) as RetailTotal, "
             "coalesce(pr.RETAILPRICE, 0) as RRP, coalesce(p.UNIT, 'unit') as Unit, "
             "coalesce(p.DISC, 0) as PRODDISCOUNT, o.INVDATESTAMP as INVDATE, "
             "coalesce(s.COMMENT, 'closed') as TRANSTATUS, '' as CELL, '' as EMAIL, '' as CLIENT_ID, "
             "(select y.WAREHOUSE_SYNC_ID from YOURINFO y where y.MYINFOID = 1 limit 1) as FROM_WH, '' as TO_WH") +
         PaymentColumns() +
         QStringLiteral(
             ", p.PROD_GUID as Prod_GUID "
             "from OPENTABLETEMP o "
             "left join SOLDLINKSTEMP s on s.OPENTABLEID = o.OPENTABLEID "
             "left join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = s.PRODUCTSSOLDID "
             "left join PRODUCT pr on pr.PRODUCTID = p.PRODUCTID "
             // An unset Location is no "vosk" sale either.
             "where o.LASTUPDATE >= :Since and lower(coalesce(o.LOCATION, '')) <> 'vosk' "
             "order by o.OPENTABLEID, s.PSLINKID");
}

// Returns an empty text when no successful job is logged, and throws on a failed query. The job
// name is compared with an upper-case column, so kItemsSoldJob has to be in upper case.
QString ItemsSoldSince(const QSqlDatabase& pDb) {
  QSqlQuery q(pDb);
  if (!q.exec(QStringLiteral("select VSL_TRANSACTION_DATE from VOSK_SYNC_LOG where upper(VSL_JOB_NAME) = '%1' and "
                             "upper(VSL_STATUS) = 'SUCCESS' order by VSL_TRANSACTION_DATE desc limit 1")
                  .arg(QLatin1String(kItemsSoldJob))))
    throw platform::Exception(q.lastError().text());
  return q.next() ? q.value(0).toString() : QString();
}

// The first index serves the LASTUPDATE filter of ItemsSoldQuery, the second its join to the sold
// products. IF NOT EXISTS lets this run on each start of a job.
void EnsureItemsSoldIndexes(const QSqlDatabase& pDb) {
  for (const char* sql : {"CREATE INDEX IF NOT EXISTS OPENTABLETEMP_LASTUPDATE ON OPENTABLETEMP (LASTUPDATE)",
                          "CREATE INDEX IF NOT EXISTS PRODUCTSSOLDTEMP_ID ON PRODUCTSSOLDTEMP (PRODUCTSSOLDID)"}) {
    QSqlQuery q(pDb);
    if (!q.exec(QString::fromLatin1(sql))) throw platform::Exception(q.lastError().text());
  }
}

QString ItemsSoldDate(const QString& pStamp) {
  QDateTime at = QDateTime::fromString(pStamp.trimmed(), QString::fromLatin1(kStampFormat));
  // A stamp in neither format goes out unchanged instead of failing the extraction. In one that
  // reads, the time 14:07:09 becomes 14-07-09.
  if (!at.isValid()) at = QDateTime::fromString(pStamp.trimmed(), Qt::ISODate);
  return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy-HH-mm-ss")) : pStamp;
}

QStringList ItemsSoldLines(const QSqlDatabase& pDb, const QString& pSql, const QVariantList& pParams,
                           QStringList* pPartial) {
  QStringList lines;
  QSqlQuery q(pDb);
  // The rows are read once from front to back, so Qt need not cache them.
  q.setForwardOnly(true);
  // Hands over the lines read so far before the exception is built, so the caller can keep them;
  // before the first row that list is empty.
  const auto fail = [&](const QString& reason) -> platform::Exception {
    if (pPartial) *pPartial = lines;
    return platform::Exception(reason);
  };
  if (!q.prepare(pSql)) throw fail(q.lastError().text());
  // Values are bound by position, so pParams must follow the order of the placeholders in pSql.
  // ItemsSoldQuery has one, :Since.
  for (const QVariant& v : pParams) q.addBindValue(v);
  if (!q.exec()) throw fail(q.lastError().text());
  const QSqlRecord record = q.record();
  // Stays -1 when the query has no INVDATE, which matches no column index, so every cell then goes
  // through CellText.
  int dateColumn = -1;
  QStringList header;
  for (int i = 0; i < record.count(); ++i) {
    QString name = record.fieldName(i);
    if (name.compare(QLatin1String("INVDATE"), Qt::CaseInsensitive) == 0) dateColumn = i;
    if (name.compare(QLatin1String("DATEOFBIRTH"), Qt::CaseInsensitive) == 0) name = QStringLiteral("DATE_OF_BIRTH_dd/mm/yyyy");
    header << cloudsync::CsvCell(name);
  }
  while (q.next()) {
    // The header is added with the first row, so an empty list means no rows, and 3 rows make 4
    // lines.
    if (lines.isEmpty()) lines << header.join(QLatin1Char(','));
    QStringList cells;
    cells.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
      const QString text = i == dateColumn ? ItemsSoldDate(q.value(i).toString()) : CellText(q.value(i));
      cells << cloudsync::CsvCell(text);
    }
    lines << cells.join(QLatin1Char(','));
  }
  // next() returns false at the end and on a fault alike; without this test a broken read would
  // pass as a complete one.
  if (q.lastError().isValid()) throw fail(q.lastError().text());
  return lines;
}

TQueryProcess_Thread::TQueryProcess_Thread(const QString& pApplocation, const QString& pDatabase,
                                           const QString& pUploadType, const QString& pSQL_Select,
                                           const QVariantList& pParams, bool pShowMessage, bool pSaveToFile,
                                           bool pDateToday)
    : ftheApplocation(pApplocation),
      fUploadType(pUploadType),
      fSQL_Select(pSQL_Select),
      fParams(pParams),
      fShowMessage(pShowMessage),
      fSaveToFile(pSaveToFile),
      fDateToday(pDateToday),
      fDatabase(pDatabase) {
  // The object must be created with new, and a pointer kept beyond the run has to notice the
  // deletion, as a QPointer does.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

QString TQueryProcess_Thread::TempName(const QString& pExtension) const {
  QString folder = ftheApplocation;
  if (!folder.endsWith('/')) folder += '/';
  folder += QStringLiteral("temp/");
  QDir().mkpath(folder);
  const QString base = folder + platform::Clock::Now().toString(QStringLiteral("ddMMyyyy_HHmmss")) + '_' + fUploadType;
  // Two extractions in one second keep apart.
  QString name = base + pExtension;
  // With the plain name taken the next is "_2", then "_3", placed before the extension.
  for (int n = 2; QFile::exists(name); ++n) name = base + QStringLiteral("_%1").arg(n) + pExtension;
  return name;
}

namespace {

void WriteLines(const QString& pFile, const QStringList& pLines) {
  // QSaveFile puts the file in place at commit, so a failed write leaves no half file. Write
  // errors also surface there, which is why the single writes are not tested.
  QSaveFile out(pFile);
  if (!out.open(QIODevice::WriteOnly)) throw platform::Exception(QStringLiteral("%1 could not be written.").arg(pFile));
  for (const QString& line : pLines) out.write(line.toUtf8() + "\r\n");
  if (!out.commit()) throw platform::Exception(QStringLiteral("%1 could not be written.").arg(pFile));
}

}  // namespace

void TQueryProcess_Thread::run() {
  fInfoWasFound = false;
  // Taken before the file is opened, so it is no later than the data that is read.
  fStartedAt = platform::Clock::Now();
  QString connectionName;
  QStringList partial;
  try {
    QStringList lines;
    {
      // The enclosing block destroys db before removeDatabase runs, which wants no object left on
      // the connection. The name is kept outside so that the catch below can remove it too.
      QSqlDatabase db = OpenTabletConnection(fDatabase, QStringLiteral("QueryProcess-"));
      connectionName = db.connectionName();
      // One read transaction: the lines are one moment of the file.
      db.transaction();
      try {
        lines = ItemsSoldLines(db, fSQL_Select, fParams, &partial);
      } catch (...) {
        db.rollback();
        db.close();
        throw;
      }
      db.commit();
      db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    // Tells the catch below that the connection is already removed.
    connectionName.clear();
    fFileLocation = TempName(QStringLiteral(".csv"));
    // Written before the test for emptiness, so a run without rows leaves an empty CSV and no zip.
    WriteLines(fFileLocation, lines);
    if (lines.isEmpty()) {
      fMessage = QStringLiteral("No information to send");
      return;
    }
    fInfoWasFound = true;
    fZipFile = TempName(QStringLiteral(".zip"));
    platform::ZipSingleFile(fZipFile, fFileLocation);
    QFile::remove(fFileLocation);
  } catch (const std::exception& e) {
    // The flag may already be set when zipping fails, so it is taken back here.
    fInfoWasFound = false;
    fMessage = QString::fromUtf8(e.what());
    if (!connectionName.isEmpty()) QSqlDatabase::removeDatabase(connectionName);
    // What was read before the fault stays for a look.
    if (!partial.isEmpty()) {
      try {
        // The name is still empty when the fault came from the query. A failure to write is
        // swallowed, so fMessage keeps the first fault.
        if (fFileLocation.isEmpty()) fFileLocation = TempName(QStringLiteral(".csv"));
        WriteLines(fFileLocation, partial);
      } catch (const std::exception&) {
      }
    }
  }
}

}  // namespace warehouse
