#pragma once
// The small CSV imports of the inventory screen's File > Import: modifier questions and options, product
// notes, and products put on the sales-screen buttons. Each line is taken up on its own, in a write unit
// of its own, and its outcome goes to a response or log file beside the source file.

#include <QtCore/QString>
#include <functional>

#include "platform/Csv.h"
#include "pos/analysis/ProductImport.h"

class QLabel;
class QProgressBar;

namespace analysis {

struct TLineImportResult {
  bool Read = false;    // the file was read and its lines taken up
  int RecordCount = 0;  // data lines
  int Errors = 0;       // lines counted as not taken up
  QString ResponseFile;  // the saved response or log file, empty when none was written
};

// Modifier questions (QPRODUCT) and their options (QOPTION) with retail, cost and quantity; a question
// or option is matched without regard to case and keeps the letter case it was first imported with.
// Writes "Modifier_Import_Response.csv" and shows "Errors found: " with it when lines failed.
TLineImportResult ImportModifierFile(const QString& pFileName, const TImportProgress& pProgress = {});

// The note of one product found by name (letter case aside): "<name>,note updated" or ",note added";
// false with "<name>,Error product not found" when there is no such product. Database errors go to
// the caller, with nothing written.
bool ImportProductNoteRow(const QString& pName, const QString& pNote, QString& pResponse);

// Product notes from a UTF-8 file of product name and note; writes "NotesImportResponse.csv" and shows
// "Errors found: " with it when lines failed.
TLineImportResult ImportProductNotesFile(const QString& pFileName);

// The one-to-one link import (the inventory's "One to One Links (Beer)"): false at once, reading nothing.
bool Import_Product_Link(const QString& pFileName);

// Each line's product key and name through P_INSERTBUTTONS; the log "LogFile_" + file name beside the
// source, in the product import's layout, is handed to `pShowLog` (by default the desktop's viewer).
// Ends with the services' RefreshAllTables.
TLineImportResult ImportButtonFile(const QString& pFileName, const TImportProgress& pProgress = {},
                                   const std::function<void(const QString& pLogFile)>& pShowLog = {});

// The inventory screen's bar and caption as an import's progress: the caption "Import file: " + file,
// the bar stepped per line and, with `pHideAtEnd`, hidden at the end. Either may be null.
TImportProgress ScreenProgress(QProgressBar* pBar, QLabel* pCaption, bool pHideAtEnd);
// The same, not hidden at the end, and letting the screen repaint between lines.
TImportProgress RepaintingScreenProgress(QProgressBar* pBar, QLabel* pCaption);

// Access right 20 (product imports), asked with prompting.
bool MayImportProducts();

// The text of a failure for a response line: its message on one line.
QString ImportFailureText(const std::exception& pError);

// Reads an import's file whole: false, shown, when it cannot be read. Otherwise `pResult` holds Read and the
// record count, and `pResponse` the response's three header lines (file name, the date `pAt`, the count).
bool ReadImportFile(const QString& pFileName, TLineImportResult& pResult, QList<platform::CsvRecord>& pRecords,
                    QStringList& pResponse, const QDateTime& pAt);

// The response file of an import written; "Errors found: " and its path shown when lines failed.
void WriteImportResponse(TLineImportResult& pResult, const QString& pFile, const QStringList& pLines);

}  // namespace analysis
