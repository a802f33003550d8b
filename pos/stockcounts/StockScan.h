#pragma once
// Scanning onto a stock sheet and the scanner-file import, free of widgets: the code looked up (any code
// of the product, then a price or weight barcode), the quantity it gives, and the line written through
// the stock services. The screen runs a scan on the main connection; the import runs every record in one
// write unit off the screen's thread and writes its log "StockScanResponse.csv".

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

namespace stock {
class TStockServices;
}

namespace stockcounts {

inline constexpr const char* kScanLogName = "StockScanResponse.csv";
inline constexpr const char* kNoSheetText = "Please create of select stock sheet name";
// Quantities above this are confirmed.
inline constexpr double kLargeScanQuantity = 100000;

// "kg", "m" and "l" exactly: every scan adds to the line of a stock take.
bool IsWeighedUnit(const QString& pUnit);

// A field of the import file: "string" trimmed; "number" without blanks and without control characters,
// characters from code 128 up, carriage returns and line feeds. An empty number is "0".
QString CleanImportField(const QString& pRaw, const QString& pKind);

// The sheet a scan goes on and the scan panel's settings.
struct RScanSheet {
  int SheetID = -1;
  QString Kind;      // STOCKTAKE_TYPE
  QString Location;  // the from-location box
  bool CountPerScan = true;
  bool DirectionIn = false;  // the move-direction box on "Adj IN/ADD"
};

// The questions a scan may ask; each may be left empty (then: Cancel, and No).
struct RScanQuestions {
  // "Qty Counted" / "Enter Quantity" with the product's stock over all locations proposed; none on Cancel.
  std::function<std::optional<QString>(const QString& pProposal)> Quantity;
  // "Please confirm the stock take qty -> ... Continue?"; true on Yes.
  std::function<bool(double pQuantity)> ConfirmLarge;
  // The product's counted quantity as the line list shows it; none when it is not listed. Empty: read
  // from the sheet's stored line.
  std::function<std::optional<double>(int pProductID)> Counted;
};

struct RScanOutcome {
  bool Written = false;  // a line went onto the sheet
  QString Note;          // for the import log instead of "Success"/"Fail" (a bad price barcode)
};

// One scan of pCode with pCount. The stock services write on their connection's open transaction and
// commit nothing. A sheet that may not be edited gives no line (Written false). Database errors of the
// price-barcode look-up reach the caller; those of an ordinary code's line give Written false.
RScanOutcome ScanCode(const QSqlDatabase& pDb, stock::TStockServices& pServices, const RScanSheet& pSheet,
                      const QString& pCode, double pCount, const RScanQuestions& pAsk);

// The import of a scanner file's text. Every record is scanned with "Count per scan" on; the log's
// lines come back with the number of records that failed.
struct RImportResult {
  QStringList Log;
  int Errors = 0;
};
RImportResult ImportScannerText(const QSqlDatabase& pDb, stock::TStockServices& pServices, RScanSheet pSheet,
                                const QString& pFileName, const QString& pText, const QDateTime& pNow,
                                const RScanQuestions& pAsk,
                                const std::function<void(qint64 pDone, qint64 pTotal)>& pProgress = {});

}  // namespace stockcounts
