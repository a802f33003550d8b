#pragma once
// The ZRA's item classes: the authority's class list downloaded into a file for the user, a list of class
// codes loaded from a CSV file into ZRACLSLIST (the list the categories take their classification from),
// and that list exported again. The inventory screen's menu commands call the three handlers.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

#include "pos/analysis/ProductImport.h"
#include "pos/fiscal/ZambiaZRA.h"

class TClientDataSet;
class QSqlDatabase;

namespace zra {

extern const char* const kClassFileHeader;
extern const char* const kClassLoadLogName;  // "ClassCodeResponse.csv"

// "ZRA_Classification_" + ddmmyyyyhhmmss + ".csv".
QString ClassFileName(const QDateTime& pAt);

// Writes the downloaded classes into `pFolder` under ClassFileName(pAt): the header and one line of seven
// values per class, as received (the major-target flag twice). Returns the path; throws
// platform::Exception when the file cannot be written.
QString WriteClassFile(const TClassCodes& pCodes, const QString& pFolder, const QDateTime& pAt);

struct RClassLoadResult {
  int RecordCount = 0;    // lines after the header
  int Loaded = 0;         // rows stored
  int Failed = 0;         // lines logged as failed
  bool Replaced = false;  // the list now holds the file's rows; false: the old list was kept
  QString LogFile;        // empty when no log was written
};

// Replaces ZRACLSLIST with the lines of `pFileName` (a header line, then code, name, type; a value may be
// quoted and is trimmed), in one write unit on the main connection: a file whose lines all fail keeps
// the old list, a header alone empties it. Each failed line gets its line in the log
// "ClassCodeResponse.csv" beside the file. A file that cannot be read throws before anything changes; a
// lost server throws after the unit was rolled back.
RClassLoadResult LoadClassCodes(const QString& pFileName, const analysis::TImportProgress& pProgress = {});

// "Zambia - Classification Codes": asks the authority for its classes; on success writes the class file
// into the program's temp folder and hands it to `pShow` (by default the desktop's viewer), otherwise
// shows "Fail: " and the link's message. Returns the request's thread.
T_ZambiaZRA_Thread* ZambiaClassificationCodes1Click(std::function<void(const QString& pFile)> pShow = {});

// "Zambia - Codes via CSV (code, name, class)": picks a file and loads it; "Errors found: " and the log's
// path when a line failed.
void ZambiaCodesviaCSV1Click(const analysis::TImportProgress& pProgress = {});

// "Zambia Export Class Codes to CSV": the list through the main form's CSV export under "ZRA_CLASS_CODES";
// the save dialog opens only when a row was written. False when nothing was offered.
bool ZambiaClasscodestoCSV1Click();

// The class list as the screens show it (ZRC_ID, ZRC_CODE, ZRC_DESCRIPTION, ZRC_TYPE), in the order it
// was loaded.
void ReadClassList(const QSqlDatabase& db, TClientDataSet& data);

}  // namespace zra
