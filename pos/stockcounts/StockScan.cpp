// Scanning onto a stock sheet and the scanner-file import.
#include "pos/stockcounts/StockScan.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/Numbers.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"
#include "shared/UpdateConflict.h"

namespace stockcounts {

namespace {

struct RFound {
  int ProductID = 0;
  QString Name, Unit;
  double Stock = 0;
  double Retail = 0;
};

std::optional<RFound> First(const QSqlDatabase& pDb, const finder::RStatement& pStatement) {
  QSqlQuery q = ExecSql(pDb, pStatement.Sql, pStatement.Params);
  if (!q.next()) return std::nullopt;
  const auto value = [&](const char* field) { return q.value(q.record().indexOf(field)); };
  RFound f;
  f.ProductID = value("PRODUCTID").toInt();
  f.Name = value("PRODUCTNAME").toString();
  f.Unit = value("UNIT").toString();
  f.Stock = value("QUANTITY").toDouble();
  f.Retail = value("RETAILPRICE").toDouble();
  return f;
}

// The product's counted quantity on the stored sheet, as the line list reads it.
std::optional<double> StoredCount(const QSqlDatabase& pDb, int pSTID, int pPID) {
  QSqlQuery q = ExecSql(pDb,
                        "select first 1 coalesce(iif(S.STOCKTAKE_TYPE in ('qtyStockTake', 'adjStockTake'), T.QTY, "
                        "T.QTYVAR), T.QTYOLD) from TRACKQTYUPDATE T join STOCKTAKES S on S.STOCKTAKEID = "
                        "T.STOCKTAKEID where T.STOCKTAKEID = ? and T.PRODUCTID = ? order by T.TRACKQTYID",
                        {pSTID, pPID});
  if (!q.next()) return std::nullopt;
  return q.value(0).toDouble();
}

bool AddFlag(const RScanSheet& pSheet, const QString& pUnit) {
  return pSheet.Kind == QLatin1String("qtyStockTake") && IsWeighedUnit(pUnit);
}

// A lost server or another till's change ends the whole unit (it runs again or reports); any other failure
// is the record's own.
void RethrowUnitFailure() {
  try {
    throw;
  } catch (const ELinkLost&) {
    throw;
  } catch (const platform::Exception& e) {
    if (IsUpdateConflict(e.Message())) throw;
  } catch (...) {
  }
}

QString NumberText(double pValue) { return QString::number(pValue, 'g', 15); }

}  // namespace

bool IsWeighedUnit(const QString& pUnit) {
  return pUnit == QLatin1String("kg") || pUnit == QLatin1String("m") || pUnit == QLatin1String("l");
}

QString CleanImportField(const QString& pRaw, const QString& pKind) {
  if (pKind != QLatin1String("number")) return pRaw.trimmed();
  QString out;
  for (const QChar c : pRaw)
    if (c.unicode() > 32 && c.unicode() < 128) out += c;
  return out.isEmpty() ? QStringLiteral("0") : out;
}

RScanOutcome ScanCode(const QSqlDatabase& pDb, stock::TStockServices& pServices, const RScanSheet& pSheet,
                      const QString& pCode, double pCount, const RScanQuestions& pAsk) {
  const QString code = pCode.toUpper();
  // Any code of the product, compared whole.
  if (const std::optional<RFound> found = First(pDb, finder::ItemCodeLookup(code))) {
    double quantity = pCount;
    if (pSheet.CountPerScan) {
      std::optional<double> counted =
          pAsk.Counted ? pAsk.Counted(found->ProductID) : StoredCount(pDb, pSheet.SheetID, found->ProductID);
      if (counted) quantity = *counted + pCount;
    } else {
      const std::optional<QString> typed =
          pAsk.Quantity ? pAsk.Quantity(NumberText(found->Stock)) : std::optional<QString>();
      if (!typed) return {};
      const std::optional<double> number = platform::Number(typed->trimmed());
      if (!number) return {};
      quantity = *number;
    }
    if (quantity > kLargeScanQuantity && !(pAsk.ConfirmLarge && pAsk.ConfirmLarge(quantity))) return {};
    try {
      return {pServices.Add_PID_To_StockTake(found->ProductID, found->Name, quantity, pSheet.SheetID, pSheet.Location,
                                             true, false, false, AddFlag(pSheet, found->Unit)),
              {}};
    } catch (const std::exception&) {
      RethrowUnitFailure();
      return {};
    }
  }

  // A price or weight barcode.
  const QList<stock::RBarcodeLayout> layouts = stock::ReadBarcodeLayouts(pDb);
  stock::RDecodedBarcode decoded = stock::DecodeBarcode(layouts, code, false);
  std::optional<RFound> found;
  if (!decoded.Code.isEmpty()) found = First(pDb, finder::PriceCodeLookup(decoded.Code.toUpper()));
  if (!found) {
    decoded = stock::DecodeBarcode(layouts, code, true);
    if (!decoded.Code.isEmpty()) found = First(pDb, finder::PriceCodeLookup(decoded.Code.toUpper()));
  }
  if (!found) return {};
  QString note;
  double value = 0;
  if (decoded.BadValue) {
    // Not a number where the price stands: the line goes on with nothing, and the log says why.
    note = platform::CsvLine({"Barcode price not valid", pCode, "0"});
  } else {
    value = decoded.Value ? decoded.Value->ToDouble() : 0;
    if (value == 0) return {};
  }
  double quantity = 0;
  if (found->Retail != 0 && !decoded.BadValue)
    quantity = decoded.Type == QLatin1String("weight") ? value : value / found->Retail;
  const bool countsIn = pSheet.Kind == QLatin1String("stockTransfer") ||
                        pSheet.Kind == QLatin1String("stockRequest") || pSheet.Kind == QLatin1String("qtyStockTake");
  if (countsIn ? !pSheet.DirectionIn : pSheet.DirectionIn) quantity = -quantity;
  return {pServices.Add_PID_To_StockTake(found->ProductID, found->Name, quantity, pSheet.SheetID, pSheet.Location,
                                         true, true, true, AddFlag(pSheet, found->Unit)),
          note};
}

RImportResult ImportScannerText(const QSqlDatabase& pDb, stock::TStockServices& pServices, RScanSheet pSheet,
                                const QString& pFileName, const QString& pText, const QDateTime& pNow,
                                const RScanQuestions& pAsk,
                                const std::function<void(qint64 pDone, qint64 pTotal)>& pProgress) {
  pSheet.CountPerScan = true;
  QStringList lines = pText.split(QRegularExpression("\r\n|\n|\r"));
  // The last line break ends a line; it starts none.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  RImportResult result;
  result.Log << platform::CsvField("Import log file for fileName: " + QFileInfo(pFileName).fileName())
             << platform::CsvField("Date: " + QLocale::c().toString(pNow, "dd/MM/yyyy hh:mm:ss"))
             << "Record count: " + QString::number(lines.size());
  qint64 done = 0;
  for (const QString& line : lines) {
    if (pProgress) pProgress(++done, lines.size());
    const QStringList fields = platform::SplitCsvLine(line);
    const QString code = CleanImportField(fields.value(0), "string");
    if (code.isEmpty()) continue;
    try {
      if (fields.size() < 2) throw platform::Exception("The line has no count: " + line);
      const QString countText = CleanImportField(fields.at(1), "number");
      const std::optional<double> count = platform::Number(countText);
      if (!count) throw platform::Exception("'" + countText + "' is not a valid number");
      const RScanOutcome scan = ScanCode(pDb, pServices, pSheet, code, *count, pAsk);
      if (!scan.Note.isEmpty()) {
        result.Log << scan.Note;
        ++result.Errors;
      } else {
        result.Log << platform::CsvLine({scan.Written ? "Success" : "Fail", code, countText});
        if (!scan.Written) ++result.Errors;
      }
    } catch (const std::exception& e) {
      RethrowUnitFailure();
      const auto* ours = dynamic_cast<const platform::Exception*>(&e);
      result.Log << platform::CsvField(ours ? ours->Message() : QString::fromUtf8(e.what()));
      ++result.Errors;
    }
  }
  return result;
}

}  // namespace stockcounts
