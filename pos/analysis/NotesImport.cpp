#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>

#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "pos/analysis/LineImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

const QString kResponseName = QStringLiteral("NotesImportResponse.csv");

// A note keeps its text as written, line breaks and tabs included; other control characters (a NUL)
// cannot be stored.
QString CleanNote(const QString& pNote) {
  QString clean;
  clean.reserve(pNote.size());
  for (QChar c : pNote)
    if (!platform::IsControlChar(c) || c == u'\n' || c == u'\r' || c == u'\t') clean += c;
  return clean;
}

bool NoteRow(const QSqlDatabase& db, const QString& pName, const QString& pNote, QString& pResponse) {
  qint64 productId = 0;
  {
    QSqlQuery q = ExecSql(db,
                          "select first 1 PRODUCTID from PRODUCT where lower(PRODUCTNAME) = "
                          "lower(cast(? as varchar(150))) order by PRODUCTID + 0",
                          {pName});
    if (q.next()) productId = q.value(0).toLongLong();
  }
  if (productId == 0) {
    pResponse = platform::CsvLine({pName, QStringLiteral("Error product not found")});
    return false;
  }
  const QString note = CleanNote(pNote);
  qint64 descriptionId = 0;
  {
    QSqlQuery q = ExecSql(db, "select first 1 DESCRIPTIONID from DESCRIPTION where TABLEID = ? order by DESCRIPTIONID",
                          {productId});
    if (q.next()) descriptionId = q.value(0).toLongLong();
  }
  if (descriptionId != 0) {
    ExecSql(db, "update DESCRIPTION set NOTE = ? where DESCRIPTIONID = ?", {note, descriptionId});
    pResponse = platform::CsvLine({pName, QStringLiteral("note updated")});
  } else {
    ExecSql(db, "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (?, ?, ?)",
            {TdmDBConnection::GetNextGenValue(QStringLiteral("DESCRIPTION"), db), productId, note});
    pResponse = platform::CsvLine({pName, QStringLiteral("note added")});
  }
  return true;
}

}  // namespace

bool ImportProductNoteRow(const QString& pName, const QString& pNote, QString& pResponse) {
  bool found = false;
  QString response;
  RunWriteUnit([&](const QSqlDatabase& db) { found = NoteRow(db, pName, pNote, response); });
  pResponse = response;
  return found;
}

TLineImportResult ImportProductNotesFile(const QString& pFileName) {
  TLineImportResult result;
  const QFileInfo info(pFileName);
  QList<platform::CsvRecord> records;
  try {
    records = platform::ReadCsvFile(pFileName);
  } catch (const std::exception& e) {
    platform::ShowMessage(ImportFailureText(e));
    return result;
  }
  result.Read = true;
  result.RecordCount = std::max(0, int(records.size()) - 1);
  QStringList response;
  for (int i = 1; i < records.size(); ++i) {
    const QStringList& fields = records[i].Fields;
    if (fields.isEmpty()) continue;  // a blank line holds no record
    const QString name = CleanStringField(fields.value(0));
    try {
      QString text;
      if (!ImportProductNoteRow(name, fields.value(1), text)) ++result.Errors;
      response << text;
    } catch (const std::exception& e) {
      ++result.Errors;
      response << platform::CsvLine({name, ImportFailureText(e)});
    }
  }
  WriteImportResponse(result, QDir(info.absolutePath()).filePath(kResponseName), response);
  return result;
}

// The one-to-one link file has no layout in this version: nothing is opened or read.
bool Import_Product_Link(const QString&) { return false; }

}  // namespace analysis

void TMainForm::Import_Product_Notes(const QString& pFileName) { analysis::ImportProductNotesFile(pFileName); }

bool TMainForm::Import_Product_Note_Row(const QString& pName, const QString& pNote, QString& pResponse) {
  return analysis::ImportProductNoteRow(pName, pNote, pResponse);
}

bool TMainForm::Import_Product_Link(const QString& pFileName) { return analysis::Import_Product_Link(pFileName); }
