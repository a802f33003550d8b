/*
 * Imports questions and their options from a CSV file, finding or creating the question of each
 * line and then adding or updating the option under it. Each line runs in its own write unit, so a
 * failing line is counted and reported while the lines before it stay stored. The outcome of each
 * line is collected in a response list, which is written at the end to a file beside the imported
 * one. The reading, response and error text helpers know nothing of modifiers.
 */
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/analysis/LineImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

const QString kResponseName = QStringLiteral("Modifier_Import_Response.csv");
// The least number of fields a line must have; only the first five are read.
constexpr int kFieldsNeeded = 7;

// Trimmed, without double quotes, trimmed again.
QString ModifierField(const QStringList& pFields, int pIndex) {
  // An index past the end gives an empty string, so a short line can be read before its length is
  // checked.
  return CleanStringField(pFields.value(pIndex)).remove(u'"').trimmed();
}

// A number as the computer's regional format writes it, or with a decimal point; nothing when it does
// not convert.
std::optional<double> ReadNumber(const QString& pField) {
  const QString text = CleanNumberField(pField);
  bool ok = false;
  // The system's format goes first, so text that is valid in both formats takes the system's
  // reading. The plain format is tried only after the first has failed.
  double value = QLocale::system().toDouble(text, &ok);
  if (!ok) value = QLocale::c().toDouble(text, &ok);
  // QLocale also converts "inf" and "nan"; they are turned away here so that they never reach a
  // price or quantity.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Members stand in the order of the file's columns 0 to 4 and are filled by position. The numbers
// stay text so that a blank can be told from one that does not convert.
struct RModifierLine {
  QString Question, Option, Retail, Cost, Qty;
};

// One line in the caller's write unit. False for a blank question; a number that does not convert takes
// its default and leaves its warning in `pResponse`.
bool ImportModifierRow(const QSqlDatabase& db, const RModifierLine& pLine, QString& pResponse) {
  // Clearing it first means that a repeated run of the write unit does not keep a message from the
  // run before.
  pResponse.clear();
  if (pLine.Question.isEmpty()) {
    pResponse = QStringLiteral("question can not be blank");
    return false;
  }
  qint64 qid = 0;
  {
    // Firebird cannot work out the type of a bare parameter inside lower(), hence the cast. If
    // several questions match, the lowest QID is taken every time.
    QSqlQuery q = ExecSql(db,
                          "select first 1 QID from QPRODUCT where lower(QUESTION) = lower(cast(? as varchar(255))) "
                          "order by QID",
                          {pLine.Question});
    if (q.next()) qid = q.value(0).toLongLong();
  }
  if (qid <= 0) {
    // The option needs its question's key, so the key is drawn first rather than left to the trigger.
    qid = TdmDBConnection::GetNextGenValue(QStringLiteral("QPRODUCT"), db);
    ExecSql(db, "insert into QPRODUCT (QID, PID, QUESTION) values (?, -1, ?)", {qid, pLine.Question});
  }
  qint64 oid = 0;
  {
    // Searched within the question only, so the same option text under two questions stays two
    // rows.
    QSqlQuery q = ExecSql(db,
                          "select first 1 OID from QOPTION where QID = ? and lower(OPTIONS) = "
                          "lower(cast(? as varchar(100))) order by OID",
                          {qid, pLine.Option});
    if (q.next()) oid = q.value(0).toLongLong();
  }

  // Used for blank and unreadable values alike, and also when an existing option is updated: a
  // line with a blank retail sets the stored RETAIL to 0. Only an unreadable value leaves a
  // warning, and the line still counts as imported.
  double qty = 1, retail = 0, cost = 0;
  if (!pLine.Qty.isEmpty()) {
    if (const std::optional<double> v = ReadNumber(pLine.Qty)) qty = *v;
    else pResponse = QStringLiteral("qty value not valid");
  }
  if (!pLine.Retail.isEmpty()) {
    if (const std::optional<double> v = ReadNumber(pLine.Retail)) retail = *v;
    else pResponse = QStringLiteral("retail value not valid");
  }
  if (!pLine.Cost.isEmpty()) {
    if (const std::optional<double> v = ReadNumber(pLine.Cost)) cost = *v;
    else pResponse = QStringLiteral("cost value not valid");
  }
  const QVariant retailValue = platform::Currency::FromDouble(retail).ToVariant();
  const QVariant costValue = platform::Currency::FromDouble(cost).ToVariant();
  if (oid <= 0)
    ExecSql(db,
            "insert into QOPTION (OID, QID, OPTIONS, RETAIL, COST, QTY, PID) values (-1, ?, ?, ?, ?, ?, 0)",
            {qid, pLine.Option, retailValue, costValue, qty});
  else
    ExecSql(db, "update QOPTION set RETAIL = ?, COST = ?, QTY = ? where OID = ?", {retailValue, costValue, qty, oid});
  return true;
}

}  // namespace

bool MayImportProducts() { return MainForm && MainForm->CheckAccess(20, MainForm->The_UserID, true); }

QString ImportFailureText(const std::exception& pError) {
  const auto* own = dynamic_cast<const platform::Exception*>(&pError);
  QString text = own ? own->Message() : QString::fromLocal8Bit(pError.what());
  // Database messages carry line breaks; a response line holds one.
  static const QRegularExpression kBreaks("[\r\n]+");
  // A run of breaks becomes one space: "a\r\nb" gives "a b".
  text.replace(kBreaks, " ");
  // Never empty, because an empty text in the response stands for a line without remarks.
  return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

void WriteImportResponse(TLineImportResult& pResult, const QString& pFile, const QStringList& pLines) {
  pResult.ResponseFile = pFile;
  try {
    platform::WriteCsvFile(pFile, pLines);
  } catch (const std::exception& e) {
    // An emptied name tells the caller that there is no response file; lines already imported stay
    // stored.
    pResult.ResponseFile.clear();
    platform::ShowMessage(ImportFailureText(e));
  }
  if (pResult.Errors > 0) platform::ShowMessage("Errors found: " + QDir::toNativeSeparators(pFile));
}

bool ReadImportFile(const QString& pFileName, TLineImportResult& pResult, QList<platform::CsvRecord>& pRecords,
                    QStringList& pResponse, const QDateTime& pAt) {
  try {
    pRecords = platform::ReadCsvFile(pFileName);
  } catch (const std::exception& e) {
    platform::ShowMessage(ImportFailureText(e));
    return false;
  }
  pResult.Read = true;
  // The heading record is not counted: 4 records give 3, and an empty file gives 0 rather than -1.
  pResult.RecordCount = std::max(0, int(pRecords.size()) - 1);
  pResponse << platform::CsvField("Import log file for fileName: " + QFileInfo(pFileName).fileName())
            << platform::CsvField("Date: " + QLocale::system().toString(pAt, QLocale::ShortFormat))
            << platform::CsvField("Record count: " + QString::number(pResult.RecordCount));
  return true;
}

TLineImportResult ImportModifierFile(const QString& pFileName, const TImportProgress& pProgress) {
  TLineImportResult result;
  const QFileInfo info(pFileName);
  QList<platform::CsvRecord> records;
  QStringList response;
  if (!ReadImportFile(pFileName, result, records, response, platform::Clock::Now())) return result;
  if (pProgress.Start) pProgress.Start("Import file: " + pFileName, result.RecordCount);

  // Starts at 1 to skip the heading, so the step number runs from 1 to RecordCount.
  for (int i = 1; i < records.size(); ++i) {
    if (pProgress.Step) pProgress.Step(i);
    const QStringList& fields = records[i].Fields;
    // Read outside the try because the handler below names the line by it.
    const QString first = ModifierField(fields, 0);
    try {
      if (fields.size() < kFieldsNeeded)
        throw platform::Exception(
            QString("The line has %1 fields, %2 are needed").arg(fields.size()).arg(kFieldsNeeded));
      const RModifierLine line{first, ModifierField(fields, 1), ModifierField(fields, 2), ModifierField(fields, 3),
                               ModifierField(fields, 4)};
      bool ok = false;
      QString text;
      // The question and its option are stored together or not at all.
      RunWriteUnit([&](const QSqlDatabase& db) { ok = ImportModifierRow(db, line, text); });
      // A blank question comes back as false rather than as an exception, before any statement has
      // run, so its unit ends with nothing written.
      if (!ok) ++result.Errors;
      response << platform::CsvField(text);
    } catch (const std::exception& e) {
      ++result.Errors;
      response << platform::CsvLine({first, ImportFailureText(e)});
    }
  }

  WriteImportResponse(result, QDir(info.absolutePath()).filePath(kResponseName), response);
  return result;
}

}  // namespace analysis

// Between lines the screen repaints.
void TMainForm::Import_Modifier(const QString& pFileName) {
  analysis::TImportProgress progress;
  progress.Step = [](int) {
    // Handles all waiting events, user input included, not just painting.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
  };
  analysis::ImportModifierFile(pFileName, progress);
}
