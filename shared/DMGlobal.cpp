/*
 * Turns a fixed list of tables into INSERT statements and packs them, one text entry per table,
 * into a zip archive. ExportMasterData drives the run: for each table ExportTableScript opens a
 * file and ForEachInsert feeds it lines, asking TableColumns how to write each column and SqlValue
 * for each literal. All reads share one connection and its transaction, which ForEachInsert starts
 * and leaves open, so the caller has to end it. The text files must stay on disk until the archive
 * is closed, and are deleted afterwards whether the export succeeds or throws.
 */
#include "shared/DMGlobal.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <zip.h>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "shared/DataSet.h"

TDM_Global* DM_Global = nullptr;

namespace {

// One exported column. The list order matters: ForEachInsert builds both the column list and the
// select from it, so index i means the same column in both.
struct RColumn {
  QString Name;
  TExportValueKind Kind;
  bool SinglePrecision = false;  // FLOAT: its text has the seven digits the column holds
};

// The columns of a table in field order, with the way each value is written, from the catalogue.
QList<RColumn> TableColumns(const QSqlDatabase& db, const QString& table) {
  // The catalogue pads names with blanks, hence the trim, and keeps unquoted names in upper case,
  // hence toUpper. A missing scale counts as 0.
  QSqlQuery q = ExecSql(db,
                        "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_scale, 0) "
                        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                        "where rf.rdb$relation_name = ? order by rf.rdb$field_position",
                        {table.toUpper()});
  const QStringList leftOut = TDM_Global::LeftOutColumns(table);
  QList<RColumn> columns;
  while (q.next()) {
    RColumn c{q.value(0).toString(), TExportValueKind::Quoted};
    if (leftOut.contains(c.Name, Qt::CaseInsensitive)) continue;
    const int type = q.value(1).toInt();
    const int scale = q.value(2).toInt();
    switch (type) {
      case 7:   // SMALLINT
      case 8:   // INTEGER
      case 27:  // DOUBLE PRECISION
        c.Kind = TExportValueKind::Bare;
        break;
      case 10:  // FLOAT
        c.Kind = TExportValueKind::Bare;
        c.SinglePrecision = true;
        break;
      case 16:  // BIGINT, or a NUMERIC/DECIMAL stored in one: a large integer is quoted, a decimal is not
        // Scale is negative for decimals: a NUMERIC(18,2) has scale -2 and is written bare, while
        // a plain BIGINT has scale 0 and is written in quotes.
        c.Kind = scale < 0 ? TExportValueKind::Bare : TExportValueKind::Quoted;
        break;
      case 12:
        c.Kind = TExportValueKind::Date;
        break;
      case 13:
        c.Kind = TExportValueKind::Time;
        break;
      case 35:
        c.Kind = TExportValueKind::DateTime;
        break;
      default:  // text, Boolean, blobs
        c.Kind = TExportValueKind::Quoted;
    }
    columns << c;
  }
  // The catalogue query gives no rows for an unknown table instead of failing, so the empty list
  // is the only sign of it.
  if (columns.isEmpty()) throw EDatabaseError("Table unknown: " + table);
  return columns;
}

// Parts are not zero-padded: 5 March 2024 becomes 2024-3-5.
QString DatePart(const QDate& d) { return QString("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day()); }

// Milliseconds keep their three digits: ".7" would read back as 700 ms.
QString TimePart(const QTime& t) {
  return QString("%1:%2:%3.%4").arg(t.hour()).arg(t.minute()).arg(t.second()).arg(t.msec(), 3, 10, QChar('0'));
}

// Gives the text that SqlValue then quotes or leaves bare. A null becomes an empty string, which
// SqlValue writes as NULL.
QString TextOf(const QVariant& value, const RColumn& column) {
  if (value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
      // A FLOAT arrives widened to double, so 0.1 would print as 0.10000000149; seven significant
      // digits bring back 0.1.
      return column.SinglePrecision ? QString::number(value.toDouble(), 'g', 7) : value.toString();
    case QMetaType::QByteArray:
      return QString::fromUtf8(value.toByteArray());
    default:
      return value.toString();
  }
}

// Removing a file that does not exist merely returns false, so the list may name files that were
// never written.
void RemoveFiles(const QStringList& files) {
  for (const QString& f : files) QFile::remove(f);
}

}  // namespace

TDM_Global::TDM_Global() { DataModuleCreate(); }

TDM_Global::~TDM_Global() {
  // An exception leaving a destructor would end the program, so a failed rollback is swallowed and
  // the connection is still closed.
  try {
    MainTransaction.Rollback();
  } catch (const platform::Exception&) {
  }
  QueltoDBConnection.Close();
}

void TDM_Global::DataModuleCreate() { QueltoDBConnection.Close(); }

const QStringList& TDM_Global::ExportTables() {
  static const QStringList tables{"BUTTONS",  "PRODUCT",  "CATEGORY", "BARCODE",      "SUPPLIER",
                                  "RELATEDSUPPP", "DISCOUNT", "SPECIALPRICECAT", "QOPTION", "QPRODUCT",
                                  "QPRODUCTLINK", "LOCATION", "YOURINFO", "USERS",     "ACCESS",
                                  "FORMULA",  "FORMULA_BOM", "MAKE",    "COMBOS",       "PERBARCODE"};
  return tables;
}

QStringList TDM_Global::LeftOutColumns(const QString& pTable) {
  if (pTable.compare("USERS", Qt::CaseInsensitive) == 0) return {"USERKEY", "ACCESSCODE"};
  return {};
}

// The name keeps its case inside the quotes, where Firebird compares case-sensitively, so it
// should come in as the catalogue spells it.
QString TDM_Global::SqlColumnName(const QString& pName) {
  static const QStringList reserved{"LEFT", "NAME", "PAGE", "SIZE"};
  return reserved.contains(pName, Qt::CaseInsensitive) ? '"' + pName + '"' : pName;
}

QString TDM_Global::SqlValue(const QVariant& pValue, TExportValueKind pKind) {
  switch (pKind) {
    case TExportValueKind::Date:
    case TExportValueKind::Time:
    // A bare QTime does not convert to QDateTime, so it is given a placeholder day first; the Time
    // kind then writes only the time part.
    case TExportValueKind::DateTime: {
      // A value that is no date is written as NULL rather than failing the export.
      const QDateTime at = pValue.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), pValue.toTime())
                                                                 : pValue.toDateTime();
      if (pValue.isNull() || !at.isValid()) return QStringLiteral("NULL");
      if (pKind == TExportValueKind::Date) return '\'' + DatePart(at.date()) + '\'';
      if (pKind == TExportValueKind::Time) return '\'' + TimePart(at.time()) + '\'';
      return '\'' + DatePart(at.date()) + ' ' + TimePart(at.time()) + '\'';
    }
    default:
      break;
  }
  QString text = pValue.toString();
  // Null and empty text both end up as NULL, so the two can no longer be told apart after a
  // replay.
  if (text.isEmpty()) return QStringLiteral("NULL");
  // No quote inside a literal: the statement cannot be changed by what a value holds.
  text.remove('\'');
  return pKind == TExportValueKind::Bare ? text : '\'' + text + '\'';
}

QStringList TDM_Global::BuildInsertScript(const QString& pTable) {
  QStringList lines;
  ForEachInsert(pTable, [&lines](const QString& line) { lines << line; });
  return lines;
}

void TDM_Global::ForEachInsert(const QString& pTable, const std::function<void(const QString&)>& pLine) {
  // The name is joined into the statement text and cannot be a bound parameter, so only a plain
  // identifier passes.
  if (!IsSqlIdentifier(pTable)) throw platform::Exception("Invalid table name '" + pTable + "'");
  MainTransaction.StartTransaction();
  const QSqlDatabase db = QueltoDBConnection.Db();
  const QList<RColumn> columns = TableColumns(db, pTable);
  QStringList names;
  for (const RColumn& c : columns) names << SqlColumnName(c.Name);
  const QString head = "INSERT INTO " + pTable + " (" + names.join(" , ") + "  ) VALUES ( ";

  // Every name is quoted here, unlike in the INSERT head, so each column is selected exactly as
  // the catalogue spells it.
  QStringList quotedNames;
  for (const RColumn& c : columns) quotedNames << '"' + c.Name + '"';
  QSqlQuery q = ExecSql(db, "select " + quotedNames.join(", ") + " from " + pTable);
  QStringList values;
  values.reserve(columns.size());
  while (q.next()) {
    values.clear();
    for (int i = 0; i < columns.size(); ++i) {
      const RColumn& c = columns[i];
      const QVariant v = q.value(i);
      // Date and time values go to SqlValue as typed variants because it takes them apart; the
      // rest pass through TextOf first for the Boolean and FLOAT forms.
      values << (c.Kind == TExportValueKind::Date || c.Kind == TExportValueKind::Time || c.Kind == TExportValueKind::DateTime
                     ? SqlValue(v, c.Kind)
                     : SqlValue(TextOf(v, c), c.Kind));
    }
    pLine(head + values.join(" , ") + "  );");
  }
  // next() returns false both at the end and on a fetch error; without this check a table cut
  // short would pass as complete.
  if (q.lastError().isValid()) throw EDatabaseError(pTable + ": " + q.lastError().text());
}

QString TDM_Global::ExportTableScript(const QString& pTable, const QString& pFolder) {
  const QString fileName = QDir(pFolder).filePath(pTable + ".txt");
  // QSaveFile writes to a temporary file and puts it in place only on commit, so an exception on
  // the way leaves no half-written file under this name.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw platform::Exception("Cannot write " + fileName + ": " + file.errorString());
  // Streamed row by row: the product table of a large store does not fit in memory as text.
  bool written = true;
  ForEachInsert(pTable, [&](const QString& line) {
    const QByteArray bytes = line.toUtf8() + "\r\n";
    // After one short write the flag stays false and later lines are skipped; the failure is
    // raised once the rows are through.
    written = written && file.write(bytes) == bytes.size();
  });
  if (!written || !file.commit()) throw platform::Exception("Cannot write " + fileName + ": " + file.errorString());
  return fileName;
}

QString TDM_Global::ExportMasterData(const QString& pFolder, QString& pMessage) {
  pMessage.clear();
  QDir().mkpath(pFolder);
  // The name is accurate to the second, such as 05032024140709.PBF; a second export within that
  // second would replace the first.
  const QString fileName =
      QDir(pFolder).filePath(platform::Clock::Now().toString(QStringLiteral("ddMMyyyyHHmmss")) + ".PBF");
  QStringList textFiles;
  // Listed before any work starts, so the error path can clear up whichever table failed.
  for (const QString& table : ExportTables()) textFiles << QDir(pFolder).filePath(table + ".txt");

  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw platform::Exception("Cannot create " + fileName + ": " + reason);
  }
  try {
    // One snapshot of the database for every table.
    MainTransaction.Rollback();
    const QStringList& tables = ExportTables();
    for (int i = 0; i < tables.size(); ++i) {
      if (Progress) Progress(i, int(tables.size()));
      const QString textFile = ExportTableScript(tables[i], pFolder);
      zip_source_t* source = zip_source_file(zip, QFile::encodeName(textFile).constData(), 0, -1);
      if (!source) throw platform::Exception(QString::fromUtf8(zip_strerror(zip)));
      const zip_int64_t index = zip_file_add(zip, (tables[i] + ".txt").toUtf8().constData(), source, ZIP_FL_OVERWRITE);
      if (index < 0) {
        // The archive takes over the source only when the add succeeds; after a failure it still
        // belongs to this code and must be freed here.
        zip_source_free(source);
        throw platform::Exception(QString::fromUtf8(zip_strerror(zip)));
      }
      zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // The text files are read when the archive is written.
    if (zip_close(zip) != 0) throw platform::Exception("Cannot write " + fileName + ": " + zip_strerror(zip));
    // A successful zip_close has freed the handle, so it is cleared to keep the handler below from
    // discarding it again. A failed close leaves it set, and the handler then releases it.
    zip = nullptr;
    MainTransaction.Rollback();
    if (Progress) Progress(int(tables.size()), int(tables.size()));
  } catch (...) {
    if (zip) zip_discard(zip);
    // A rollback failure here is dropped so that the files are still removed and the caller
    // receives the original error.
    try {
      MainTransaction.Rollback();
    } catch (const platform::Exception&) {
    }
    RemoveFiles(textFiles);
    QFile::remove(fileName);
    throw;
  }
  RemoveFiles(textFiles);
  pMessage = "Sync completed successfully";
  return fileName;
}
