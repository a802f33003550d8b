#pragma once
// What the line-by-line imports of uploaded files share: values cleaned as the devices write them, the
// import log beside the file, the answer that counts the lines, and a stored procedure called by its
// parameters' names.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace localserver {

// A text value: trimmed; a position past the line's end is "".
QString LineText(const QStringList& row, int i);
// A number value as text: trimmed, every blank removed, "0" when nothing is left.
QString LineNumberText(const QStringList& row, int i);
// The number; a text that is no number (decimal point, whatever the host's locale) throws.
double LineNumber(const QStringList& row, int i);
// A whole number, the same way.
int LineWhole(const QStringList& row, int i);
// Money, exact to four decimals, the same way.
platform::Currency LineMoney(const QStringList& row, int i);

// The opening lines of an import's log.
QStringList ImportLogStart(const QString& pFileName, int pRecordCount);
// Writes the log next to the file as "LogFile_" + its name, CR LF lines, replaced whole.
void SaveImportLog(const QString& pFileName, const QStringList& pLines);
// "Number of records processed n" CR LF " Number of lines not imported m".
QString LinesImportedText(int pProcessed, int pNotImported);

// One stored procedure of the store, called with its inputs by name: every value goes over as text that
// the database converts to the parameter's type (money never passes through a double); an input not
// given is null. The procedure's name is checked against the catalogue before it enters a statement.
class TStoredProcCall {
public:
  TStoredProcCall(const QSqlDatabase& db, const QString& pName);
  // platform::Exception for a name the procedure has no input of.
  void Set(const QString& pName, const QVariant& pValue);
  // Runs it on `db` (in its current transaction) and returns its outputs by upper-case name; the values
  // set are cleared for the next call.
  QHash<QString, QVariant> Execute(const QSqlDatabase& db);

private:
  QString fName;
  QStringList fInputs;
  QHash<QString, QVariant> fValues;
};

// A line's refusal by the procedure: the unit rolls back and the reason goes to the log.
class ELineRefused : public platform::Exception {
public:
  using platform::Exception::Exception;
};

}  // namespace localserver
