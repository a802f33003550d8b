#pragma once
// The product file import: a CSV file in the product template layout, one line at a time through the
// store procedure P_INSERTPRODUCT, each line committed on its own and reported in a log file beside the
// source file; and the removal of duplicate products that ends it.

#include <QtCore/QString>
#include <functional>

class TdmDBConnection;

namespace analysis {

// Where the import shows its progress (the inventory screen's bar and labels). Every member is optional.
struct TImportProgress {
  // Before the first data line: the caption "Import file: " + file name and the number of data lines.
  std::function<void(const QString& pCaption, int pMaximum)> Start;
  // As each data line is taken up (1, 2, ...); the place to let the UI repaint.
  std::function<void(int pPosition)> Step;
  // After the last line, and when the import ends early with an error.
  std::function<void()> Finish;
};

// The main form's services the import calls.
struct TImportServices {
  // Commits the main transaction and opens the next; false when the changes were undone.
  std::function<bool()> CommitWork;
  // Re-reads the shared tables; optional.
  std::function<void()> RefreshAllTables;
};

enum class TProductImportOutcome {
  Imported,        // every line was taken up (some may not have been imported: see NotImported)
  FileNotFound,    // "File was not found"
  WrongFileType,   // "The file type is not correct"
  NameNotAllowed,  // "File name not allowed - name or folder contains word log"
  Failed,          // an error outside the per-line handling, shown to the user
};

struct TProductImportResult {
  TProductImportOutcome Outcome = TProductImportOutcome::Failed;
  int RecordCount = 0;  // data lines (the lines of the file less the header)
  int NotImported = 0;  // lines rejected by the procedure or failed
  QString LogFile;      // the saved log, empty when none was written
};

// The field cleaning of the product template, shared by the other product imports:
// a "string" field without control characters (tabs and line breaks become blanks) and trimmed (blank
// gives empty); a "number" field trimmed, blank gives "0", otherwise
// without spaces and without characters outside codes 32..127 (currency signs, non-breaking spaces).
QString CleanStringField(const QString& pField);
QString CleanNumberField(const QString& pField);

// Where a file's path may not hold the letters "log": anywhere, for a file the user picked; in its own
// name only, for a file the program wrote into its own folder (whose install path may hold them).
enum class TLogNameCheck { WholePath, FileNameOnly };

// Imports `pFileName` on `pDb`'s main transaction. Messages go through platform::Dialogs: the refusals,
// the summary "Number of records processed ..." and an error that ends the import. With `pForceDelete`
// every product that no line of the file names is deleted afterwards. Ends with RemoveProductDups and
// the services' RefreshAllTables.
TProductImportResult ImportProductFile(TdmDBConnection& pDb, const TImportServices& pServices,
                                       const QString& pFileName, bool pForceDelete,
                                       const TImportProgress& pProgress = {},
                                       TLogNameCheck pLogCheck = TLogNameCheck::WholePath);

// Deletes, in one run, the product with the highest key of each group of products sharing a name
// (without regard to case) and then of each group sharing a GUID, committing after each delete. A
// database error goes to the caller; what was deleted before it stays deleted.
void RemoveProductDups(TdmDBConnection& pDb, const std::function<bool()>& pCommitWork);

// The main form's import on the global connection with MainForm's CommitWork and RefreshAllTables
// (TMainForm.Import_ProductFile). True when the file was taken up; `pLogFile` receives the log's path
// (empty when none was written).
bool Import_ProductFile(const QString& pFileName, bool pForceDelete, QString* pLogFile = nullptr,
                        const TImportProgress& pProgress = {},
                        TLogNameCheck pLogCheck = TLogNameCheck::WholePath);

// Main menu Stock > Import > "Products" (TMainForm.Importproducts1Click): access right 20, the open dialog
// "Product Import", the import without force delete, then the log is shown (`pShowLog`, by default the
// desktop's viewer for the file).
void RunImportProductsMenu(const std::function<void(const QString& pLogFile)>& pShowLog = {});

}  // namespace analysis
