// The general ledger's views on the built ledger or its memory copy, and the zip of an export folder.
#include "pos/accounting/GeneralLedger.h"

#include <QtCore/QAtomicInt>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <zip.h>

#include "platform/Exception.h"
#include "pos/accounting/BookViews.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace accounting {

namespace {

// Numbers the connection names. Qt replaces a connection when its name is added again, so two
// ledgers with one name would break the first; the atomic step keeps names distinct across
// threads.
QAtomicInt gLedgers;

// ReadLedgerView turns these columns into Currency. A money column left out would come through as
// text, and from the memory copy as its raw integer, "125000" for 12.50.
const char* const kMoneyFields[] = {"GL_AMOUNT", "GL_DEBIT", "GL_CREDIT", "GL_VATRATE", "GL_VATAMOUNT",
                                    "GL_ACC_BALANCE", "TOTAL"};

bool IsMoney(const QString& pField) {
  for (const char* f : kMoneyFields)
    if (pField.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The input and output rows of one kind, without their order (the summary sums them).
QString VatRowsSql(bool pInput) {
  // Swapping the two sides lets one statement serve both kinds: `pay` is the side that counts as
  // positive, `other` the one that reverses it.
  const QString pay = pInput ? QStringLiteral("GL_DEBIT") : QStringLiteral("GL_CREDIT");
  const QString other = pInput ? QStringLiteral("GL_CREDIT") : QStringLiteral("GL_DEBIT");
  // Input VAT is a debit; output VAT a credit (no debit). The other side counts against it.
  const QString mine = pInput ? QStringLiteral("coalesce(GL_DEBIT, 0) <> 0") : QStringLiteral("coalesce(GL_DEBIT, 0) = 0");
  // An input row with debit 100 and VAT 15 gives GL_AMOUNT 100 and TOTAL 115; one with no debit,
  // credit 100 and VAT 15 gives -100 and -115. GL_VATAMOUNT itself keeps its stored sign. The
  // column order must match kVatInputFields and kVatOutputFields.
  return QStringLiteral(
             "select GL_TXDATE, GL_ACCOUNT, %1, GL_REFERENCE, "
             "case when %2 then coalesce(%3, 0) else -abs(coalesce(%4, 0)) end as GL_AMOUNT, "
             "coalesce(GL_VATAMOUNT, 0) as GL_VATAMOUNT, "
             "case when %2 then abs(coalesce(%3, 0)) + abs(coalesce(GL_VATAMOUNT, 0)) "
             "else -(abs(coalesce(%4, 0)) + abs(coalesce(GL_VATAMOUNT, 0))) end as TOTAL "
             "from GENERALLEDGER where lower(GL_VATMAIN) = '%5' and GL_TXDATE >= ? and GL_TXDATE <= ?")
      .arg(pInput ? QStringLiteral("GL_CREDITOR") : QStringLiteral("GL_DEBTOR"), mine, pay, other,
           pInput ? QStringLiteral("vat input") : QStringLiteral("vat output"));
}

QString SummaryPart(bool pInput) {
  // Each half wraps the row statement and so brings its own pair of date placeholders. The cast
  // gives the type column the same width in both halves of the union.
  return QStringLiteral("select cast('%1' as varchar(10)) as GLVATTYPE, V.GL_ACCOUNT, sum(V.GL_AMOUNT) as GL_AMOUNT, "
                        "sum(V.GL_VATAMOUNT) as GL_VATAMOUNT, sum(V.TOTAL) as TOTAL from (%2) V group by V.GL_ACCOUNT")
      .arg(pInput ? QStringLiteral("VAT Input") : QStringLiteral("VAT Output"), VatRowsSql(pInput));
}

// A null stays a null of date type. Text, as the memory copy holds it, is cut to its first ten
// characters, so "2024-03-05T08:00:00" reads as 2024-03-05.
QVariant DateOf(const QVariant& pValue) {
  if (pValue.isNull()) return QVariant(QMetaType::fromType<QDate>());
  if (pValue.typeId() == QMetaType::QString) return QDate::fromString(pValue.toString().left(10), Qt::ISODate);
  return pValue.toDate();
}

// The memory copy compares dates as text, so the bound value must have the same ISO form that
// AddRows writes; in that form text order is date order.
QVariant DateParam(TLedgerSource pSource, const QDate& pDate) {
  return pSource == TLedgerSource::Memory ? QVariant(pDate.toString(Qt::ISODate)) : QVariant(pDate);
}

}  // namespace

// ---- the memory copy ----

TMemoryLedger::TMemoryLedger() : fName(QStringLiteral("MemoryConnection_%1").arg(gLedgers.fetchAndAddRelaxed(1))) {
  // An in-memory SQLite database belongs to the one connection that opened it, so the table lives
  // just as long as this connection stays open.
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
  db.setDatabaseName(QStringLiteral(":memory:"));
  if (!db.open()) throw platform::Exception("The ledger could not be held in memory: " + db.lastError().text());
}

TMemoryLedger::~TMemoryLedger() {
  {
    // The inner block ends this handle before removeDatabase runs, because Qt expects no handle or
    // query to be using the connection by then. Passing false fetches the connection without
    // opening it.
    QSqlDatabase db = QSqlDatabase::database(fName, false);
    db.close();
  }
  QSqlDatabase::removeDatabase(fName);
}

// The handle shares this ledger's connection, so callers must let go of it, and of queries made
// from it, before the ledger is destroyed.
QSqlDatabase TMemoryLedger::Db() const { return QSqlDatabase::database(fName, false); }

void TMemoryLedger::Create() {
  const QSqlDatabase db = Db();
  // "if exists" lets the first call pass on an empty database. Create must run before AddRows or
  // RowCount, since the constructor makes no table.
  ExecSql(db, "drop table if exists GENERALLEDGER");
  // Money as whole ten-thousandths (integers), dates as ISO text: both compare and sum exactly.
  ExecSql(db,
          "create table GENERALLEDGER (GL_ID integer, GL_Account varchar(150), GL_GLType varchar(150), "
          "GL_TXDate date, GL_Reference varchar(150), GL_Description varchar(150), GL_Amount integer, "
          "GL_Debit integer, GL_Credit integer, GL_EntryType varchar(5), GL_DC varchar(2), GL_VATRate integer, "
          "GL_VATAmount integer, GL_VATMain varchar(150), GL_Debtor varchar(250), GL_Creditor varchar(250), "
          "GL_TableKey varchar(20), GL_REPORT_TYPE varchar(15), GL_ACC_BALANCE integer)");
}

void TMemoryLedger::AddRows(const QList<ledger::RLedgerRow>& pRows) {
  QSqlDatabase db = Db();
  if (!db.transaction()) throw platform::Exception("The memory ledger could not be filled: " + db.lastError().text());
  // A failed prepare, row or commit ends in the catch, which rolls back to the rows held before
  // the call and passes the error on. The query is declared inside the try, so it is gone before
  // the rollback.
  try {
    QSqlQuery q(db);
    if (!q.prepare("insert into GENERALLEDGER (GL_Account, GL_GLType, GL_TXDate, GL_Reference, GL_Description, "
                   "GL_Amount, GL_Debit, GL_Credit, GL_EntryType, GL_DC, GL_VATRate, GL_VATAmount, GL_VATMain, "
                   "GL_Debtor, GL_Creditor, GL_TableKey, GL_REPORT_TYPE, GL_ACC_BALANCE) values "
                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
      throw platform::Exception(q.lastError().text());
    for (const ledger::RLedgerRow& r : pRows) {
      // The values are bound by position and must keep the order of the insert's column list.
      // Money and the VAT rate go in as raw integers: 12.50 is stored as 125000.
      const QVariant values[] = {r.Account, r.GLType, r.TXDate.toString(Qt::ISODate), r.Reference, r.Description,
                                 qlonglong(r.Amount.Raw()), qlonglong(r.Debit.Raw()), qlonglong(r.Credit.Raw()),
                                 r.EntryType, r.DC, qlonglong(r.VATRate.Raw()), qlonglong(r.VATAmount.Raw()),
                                 r.VATMain, r.Debtor, r.Creditor, r.TableKey, r.ReportType,
                                 qlonglong(r.Balance.Raw())};
      for (int i = 0; i < int(std::size(values)); ++i) q.bindValue(i, values[i]);
      if (!q.exec()) throw platform::Exception(q.lastError().text());
    }
    if (!db.commit()) throw platform::Exception(db.lastError().text());
  } catch (...) {
    db.rollback();
    throw;
  }
}

int TMemoryLedger::RowCount() const {
  QSqlQuery q = ExecSql(Db(), "select count(*) from GENERALLEDGER");
  return q.next() ? q.value(0).toInt() : 0;
}

// ---- the statements ----

QString VatInputSql() { return VatRowsSql(true) + " order by GL_TXDATE, GL_ACCOUNT, GL_DEBTOR, GL_REFERENCE"; }
QString VatOutputSql() { return VatRowsSql(false) + " order by GL_TXDATE, GL_ACCOUNT, GL_DEBTOR, GL_REFERENCE"; }
// The union holds four placeholders: start, end, start, end, so it has to be read with pDateParams
// = 2. Sorting by the first column puts "VAT Input" ahead of "VAT Output".
QString VatSummarySql() { return SummaryPart(true) + " union all " + SummaryPart(false) + " order by 1, 2"; }

QString LedgerViewSql(TLedgerSource pSource) {
  // AddRows leaves GL_ID null, so the memory copy sorts by SQLite's rowid, which grows with each
  // insert. The columns must stay in the order of kLedgerFields.
  return QStringLiteral("select GL_TXDATE, GL_ACCOUNT, GL_GLTYPE, GL_REFERENCE, GL_DESCRIPTION, GL_DC, GL_AMOUNT, "
                        "GL_DEBIT, GL_CREDIT, GL_VATAMOUNT, GL_VATMAIN, GL_REPORT_TYPE, GL_ACC_BALANCE, GL_DEBTOR, "
                        "GL_CREDITOR, GL_TABLEKEY, GL_ENTRYTYPE, GL_VATRATE from GENERALLEDGER where GL_TXDATE >= ? "
                        "and GL_TXDATE <= ? order by ") +
         (pSource == TLedgerSource::Memory ? QStringLiteral("rowid") : QStringLiteral("GL_ID"));
}

// ReadLedgerView pairs these names with the result columns by position, not by name, so a list and
// its select must change together.
const QStringList kLedgerFields = {"GL_TXDATE",    "GL_ACCOUNT",   "GL_GLTYPE",  "GL_REFERENCE",   "GL_DESCRIPTION",
                                   "GL_DC",        "GL_AMOUNT",    "GL_DEBIT",   "GL_CREDIT",      "GL_VATAMOUNT",
                                   "GL_VATMAIN",   "GL_REPORT_TYPE", "GL_ACC_BALANCE", "GL_DEBTOR", "GL_CREDITOR",
                                   "GL_TABLEKEY",  "GL_ENTRYTYPE", "GL_VATRATE"};
const QStringList kVatInputFields = {"GL_TXDATE", "GL_ACCOUNT", "GL_CREDITOR", "GL_REFERENCE",
                                     "GL_AMOUNT", "GL_VATAMOUNT", "TOTAL"};
const QStringList kVatOutputFields = {"GL_TXDATE", "GL_ACCOUNT", "GL_DEBTOR", "GL_REFERENCE",
                                      "GL_AMOUNT", "GL_VATAMOUNT", "TOTAL"};
const QStringList kVatSummaryFields = {"GLVATTYPE", "GL_ACCOUNT", "GL_AMOUNT", "GL_VATAMOUNT", "TOTAL"};

void OpenLedgerView(TClientDataSet& pInto, const QSqlDatabase& pDb, TLedgerSource pSource, const QString& pSql,
                    const QStringList& pFields, const QDate& pStart, const QDate& pEnd, int pDateParams) {
  // The rows are read completely before SetData is called, so a failing statement leaves the data
  // set as it was.
  pInto.SetData(pFields, ReadLedgerView(pDb, pSource, pSql, pFields, pStart, pEnd, pDateParams));
}

QList<QVariantList> ReadLedgerView(const QSqlDatabase& pDb, TLedgerSource pSource, const QString& pSql,
                                   const QStringList& pFields, const QDate& pStart, const QDate& pEnd,
                                   int pDateParams) {
  QVariantList params;
  // One pair per date range in the statement: 1 binds start, end; 2 binds start, end, start, end.
  for (int i = 0; i < pDateParams; ++i) params << DateParam(pSource, pStart) << DateParam(pSource, pEnd);
  QSqlQuery q = ExecSql(pDb, pSql, params);
  const bool memory = pSource == TLedgerSource::Memory;
  // The column kinds are worked out once here rather than for each cell.
  QList<bool> money, date;
  for (const QString& f : pFields) {
    money << IsMoney(f);
    date << (f == QLatin1String("GL_TXDATE"));
  }
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    row.reserve(pFields.size());
    for (int i = 0; i < pFields.size(); ++i) {
      const QVariant v = q.value(i);
      // Raw integers from memory need FromRaw: 125000 becomes 12.50, where FromVariant would take
      // it as 125000. Sums of such integers are raw as well, so the summary reads the same way.
      // Nulls go through FromVariant on both sources.
      if (money[i]) row << MoneyValue(memory && !v.isNull() ? Currency::FromRaw(v.toLongLong()) : Currency::FromVariant(v));
      else if (date[i]) row << DateOf(v);
      else row << v.toString();
    }
    rows << row;
  }
  return rows;
}

Currency SumOf(TClientDataSet& pSet, const QString& pField) {
  const int field = pSet.FieldIndex(pField);
  Currency sum;
  // A field the data set lacks gives a zero sum instead of an error.
  if (field < 0) return sum;
  for (int r = 0; r < pSet.RecordCount(); ++r) sum += MoneyOf(pSet.Value(r, field));
  return sum;
}

void VatSummaryTotals(TClientDataSet& pSet, Currency& pInput, Currency& pOutput) {
  // Both results are cleared first, so the caller gets zeros, not old values, when a field is
  // missing or there are no records.
  pInput = Currency();
  pOutput = Currency();
  const int type = pSet.FieldIndex("GLVATTYPE"), vat = pSet.FieldIndex("GL_VATAMOUNT");
  if (type < 0 || vat < 0) return;
  for (int r = 0; r < pSet.RecordCount(); ++r) {
    const Currency v = MoneyOf(pSet.Value(r, vat));
    if (pSet.Value(r, type).toString().compare(QLatin1String("vat input"), Qt::CaseInsensitive) == 0) pInput += v;
    else pOutput += v;
  }
}

QString VatDueCaption(const Currency& pDue) {
  // With output 40 and input 15 the difference is 25, "VAT Payable"; the other way round it is
  // -25, "VAT Due".
  return pDue >= Currency() ? QStringLiteral("VAT Payable") : QStringLiteral("VAT Due");
}

// Each character that is a separator, reserved in file names or a control code becomes an
// underscore: "A/B: Co" turns into "A_B_ Co".
QString SafeFilePart(QString pText) {
  // A company name names a file of the export folder, never a folder of its own.
  pText.replace(QRegularExpression(R"([/\\:*?"<>|\x00-\x1f])"), "_");
  // These two contain no replaced character, yet name the folder itself and its parent.
  if (pText == QLatin1String(".") || pText == QLatin1String("..")) pText = "_";
  return pText;
}

// ---- the zip ----

void ZipFolder(const QString& pFolder, const QString& pArchive) {
  const QDir folder(pFolder);
  const QString partial = pArchive + ".part";
  // Clears what an interrupted earlier run may have left under the temporary name.
  QFile::remove(partial);
  QStringList files;
  QDirIterator it(pFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
  // Both may lie inside the packed folder. Comparing absolute paths keeps them out of the list
  // even when the arguments are relative.
  const QString archive = QFileInfo(pArchive).absoluteFilePath(), part = QFileInfo(partial).absoluteFilePath();
  while (it.hasNext()) {
    const QString file = QFileInfo(it.next()).absoluteFilePath();
    if (file != archive && file != part) files << file;
  }
  // The iterator promises no order; sorting makes the order of entries repeatable.
  files.sort();
  // QFile::rename does not overwrite, so the old archive must be gone before the final move. It is
  // therefore also gone if packing fails later.
  QFile::remove(pArchive);
  // Nothing to pack leaves no archive: the caller finds none to send.
  if (files.isEmpty()) return;
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // Without a handle there is nothing to ask for the error, so the text is built from the code
  // alone.
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw platform::Exception("Cannot create " + pArchive + ": " + reason);
  }
  try {
    for (const QString& file : files) {
      // This only notes the path; libzip reads the contents during zip_close, so the files must
      // stay in place until then. The 0 and -1 mean from the start to the end of the file.
      zip_source_t* source = zip_source_file(zip, QFile::encodeName(file).constData(), 0, -1);
      if (!source) throw platform::Exception(QString::fromUtf8(zip_strerror(zip)));
      const QByteArray name = folder.relativeFilePath(file).toUtf8();
      const zip_int64_t index = zip_file_add(zip, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        // A successful zip_file_add takes ownership of the source; after a failed one it still
        // belongs to this code and must be freed here.
        zip_source_free(source);
        throw platform::Exception(QString::fromUtf8(zip_strerror(zip)));
      }
      zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // The archive is written here. A failed close leaves the handle alive for the catch to
    // discard, while a successful one frees it, hence the reset to null.
    if (zip_close(zip) != 0) throw platform::Exception("Cannot write " + pArchive + ": " + zip_strerror(zip));
    zip = nullptr;
  } catch (...) {
    if (zip) zip_discard(zip);
    QFile::remove(partial);
    throw;
  }
  // Until this move the archive's own name does not exist, so a half-written file never appears
  // under it.
  if (!QFile::rename(partial, pArchive)) {
    QFile::remove(partial);
    throw platform::Exception("Cannot write " + pArchive);
  }
}

}  // namespace accounting
