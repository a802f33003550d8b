#pragma once
// Supplier invoices and credit notes from an accounting package's CSV file: each line becomes one summary
// line of the register (no product), booked to an expense category, against a supplier made on first
// use. A log file beside the CSV file says what was refused and why. Free of widgets.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"

namespace purchasing {

// The columns the import reads, cleaned: texts trimmed; numbers trimmed, without spaces, "0" when blank.
struct RCsvInvoiceFields {
  QString AccNumber;    // column 1, only used when the supplier is made
  QString Supplier;     // column 2
  QString DateText;     // column 3, day/month/year
  QString InvoiceNo;    // column 4
  QString KindText;     // column 8 as text ("CR" in any case: a credit note)
  QString KindNumber;   // column 8 as a number ("1": the amount includes VAT)
  QString ExpenseCat;   // column 9
  QString Amount;       // column 11
};

// Quotes removed and the line trimmed before it is split at every comma, so a quoted comma splits too.
RCsvInvoiceFields ReadCsvInvoiceLine(const QString& pLine);

// Why a line is refused ("Error Description: ..."), empty when it is taken; `pDate` gets its invoice date
// at 13:13:13.
QString CsvInvoiceRefusal(const RCsvInvoiceFields& pFields, QDateTime& pDate);

struct RCsvImportContext {
  int UserID = 0;
  QDateTime Now;
  // The amount without the VAT and taxes it includes (the main form's PExclVAT for one unit).
  std::function<double(double)> ExclVat;
  // Told after each line (1-based) of `count`; the screen keeps painting there.
  std::function<void(int line, int count)> LineDone;
};

struct RCsvImportOutcome {
  QStringList Log;      // the log file's lines
  int Records = 0;      // lines after the header
  int Refused = 0;
  QString LogFile;      // where the log was written; empty when it could not be
  QString LogFailure;   // why it could not be written anywhere
  bool CategoryMissing = false;  // a line fell back to STOCK, which is missing too
};

// The keys a line is written with; 0 for one still to be looked up (a run finds each name once).
struct RCsvLineKeys {
  int SupplierID = 0;
  int ExpenseCatID = 0;  // -1: the category and STOCK are both missing
};

// The work of one accepted line inside its write unit: the supplier (found by name, letter case aside,
// else made) and the expense category where `pKeys` lacks them, then the line. A line of that supplier and
// number written by an earlier import (port status "IMPORT", no product) is overwritten under its own key;
// any other line of that number is never touched, a new line is added instead. Returns the line's GOODSID.
qint64 WriteCsvInvoiceLine(const QSqlDatabase& db, const RCsvInvoiceFields& pFields, const QDateTime& pDate,
                           const RCsvImportContext& pContext, RCsvLineKeys& pKeys);

// Imports the lines after the header, each accepted line in a write unit of its own on the main
// connection; a line that fails is logged and the next one goes on. Once the server is lost the lines
// left are logged as not imported. Writes nothing to the log file.
RCsvImportOutcome ImportSupplierInvoiceLines(const QString& pFileName, const QStringList& pLines,
                                             const RCsvImportContext& pContext);

// The whole import of file `pFileName` (its existence and ".CSV" name checked by the caller): reads it,
// imports it and writes "LogFile_" + its name beside it, or into `pFallbackFolder` when its folder cannot
// be written. Throws platform::Exception when the file cannot be read.
RCsvImportOutcome ImportSupplierInvoiceFile(const QString& pFileName, const QString& pFallbackFolder,
                                            const RCsvImportContext& pContext);

}  // namespace purchasing
