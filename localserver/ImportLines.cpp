/*
 * Turns the cells of an imported row into text, numbers and money, writes the import's log, and
 * calls a stored procedure with inputs given by name. The number readers all go through
 * LineNumberText, so an empty or absent cell counts as 0, and text that does not parse throws
 * platform::Exception. A TStoredProcCall takes its Set calls first and Execute after them, and the
 * same object can then serve the next row.
 */
#include "localserver/ImportLines.h"

#include <QtCore/QFileInfo>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "shared/FDConnection.h"

namespace localserver {

QString LineText(const QStringList& row, int i) { return row.value(i).trimmed(); }

// QStringList::value gives an empty string for a position outside the row, so a short row yields
// "0" as well. Dropping the inner spaces lets "1 250.5" become "1250.5".
QString LineNumberText(const QStringList& row, int i) {
  QString t = row.value(i).trimmed();
  t.remove(u' ');
  return t.isEmpty() ? QStringLiteral("0") : t;
}

double LineNumber(const QStringList& row, int i) {
  bool ok = false;
  const QString t = LineNumberText(row, i);
  const double v = t.toDouble(&ok);
  if (!ok) throw platform::Exception("'" + t + "' is not a valid floating point value");
  return v;
}

// Stricter than LineNumber: toInt accepts no decimal point and nothing beyond the range of int, so
// "3.0" throws here but is 3 there.
int LineWhole(const QStringList& row, int i) {
  bool ok = false;
  const QString t = LineNumberText(row, i);
  const int v = t.toInt(&ok);
  if (!ok) throw platform::Exception("'" + t + "' is not a valid integer value");
  return v;
}

platform::Currency LineMoney(const QStringList& row, int i) {
  const QString t = LineNumberText(row, i);
  const auto v = platform::Currency::Parse(t);
  if (!v) throw platform::Exception("'" + t + "' is not a valid floating point value");
  return *v;
}

QStringList ImportLogStart(const QString& pFileName, int pRecordCount) {
  return {"Import log file for fileName: " + QFileInfo(pFileName).fileName(),
          "Date: " + platform::Clock::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
          "Record count: " + QString::number(pRecordCount)};
}

void SaveImportLog(const QString& pFileName, const QStringList& pLines) {
  const QFileInfo info(pFileName);
  // The text goes to a temporary file that takes the log's name only at commit(), so an earlier
  // log stays whole until then.
  QSaveFile file(info.dir().filePath("LogFile_" + info.fileName()));
  if (file.open(QIODevice::WriteOnly)) {
    file.write((pLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    file.commit();
  }
}

QString LinesImportedText(int pProcessed, int pNotImported) {
  return "Number of records processed " + QString::number(pProcessed) + "\r\n Number of lines not imported " +
         QString::number(pNotImported);
}

TStoredProcCall::TStoredProcCall(const QSqlDatabase& db, const QString& pName) : fName(pName.trimmed().toUpper()) {
  static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  {
    QSqlQuery known = ExecSql(db, "select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = ?", {fName});
    // Execute joins the name into the statement's text, because a procedure name cannot be bound
    // to a mark. Hence both checks: it must exist, and it must hold nothing but letters, digits, _
    // and $.
    if (!known.next() || !identifier.match(fName).hasMatch())
      throw platform::Exception("The procedure \"" + fName + "\" is not in the store database.");
  }
  // Type 0 selects the inputs. Their order matters: Execute binds values by position, following
  // fInputs.
  QSqlQuery params = ExecSql(db,
                             "select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where "
                             "RDB$PROCEDURE_NAME = ? and RDB$PARAMETER_TYPE = 0 order by RDB$PARAMETER_NUMBER",
                             {fName});
  while (params.next()) fInputs << params.value(0).toString().toUpper();
}

void TStoredProcCall::Set(const QString& pName, const QVariant& pValue) {
  const QString name = pName.toUpper();
  if (!fInputs.contains(name)) throw platform::Exception("Parameter '" + pName + "' not found in " + fName);
  fValues.insert(name, pValue);
}

QHash<QString, QVariant> TStoredProcCall::Execute(const QSqlDatabase& db) {
  QStringList marks;
  QVariantList values;
  for (const QString& p : fInputs) {
    marks << QStringLiteral("cast(? as varchar(1000))");
    const QVariant v = fValues.value(p);
    // An input that was not Set gives an invalid QVariant and is bound as a null string. With
    // inputs A and B and only B set to 5, the values are null and "5".
    values << (v.isValid() ? QVariant(NotNullText(v.toString())) : QVariant(QMetaType(QMetaType::QString)));
  }
  // Emptied before the statement runs, so a row whose call throws leaves none of its values to the
  // next row.
  fValues.clear();
  QSqlQuery q = ExecSql(db, "execute procedure " + fName + "(" + marks.join(QStringLiteral(", ")) + ")", values);
  if (!q.next()) throw platform::Exception(fName + " gave no answer");
  QHash<QString, QVariant> outs;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) outs.insert(r.fieldName(i).toUpper(), q.value(i));
  return outs;
}

}  // namespace localserver
