// Scanning onto a stock sheet and the scanner-file import.
#include "pos/stockcounts/StockScan.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>

#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/Numbers.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/SheetRun.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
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

std::optional<RFound> Row(QSqlQuery& q) {
  if (!q.next()) return std::nullopt;
  const auto value = [&](const char* field) { return q.value(q.record().indexOf(field)); };
  RFound f;
  f.ProductID = value("PRODUCTID").toInt();
  f.Name = value("PRODUCTNAME").toString();
  f.Unit = value("UNIT").toString();
  f.Stock = value("QUANTITY").toDouble();
  f.Retail = value("RETAILPRICE").toDouble();
  q.finish();
  return f;
}

std::optional<RFound> First(const QSqlDatabase& pDb, const finder::RStatement& pStatement) {
  QSqlQuery q = ExecSql(pDb, pStatement.Sql, pStatement.Params);
  return Row(q);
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

// What a scan reads and writes through. A scan on its own runs each statement as it comes; an import
// looks its codes up in bulk beforehand, puts its lines on through one TSheetRun and prepares every other
// statement once.
struct TScanContext {
  TScanContext(const QSqlDatabase& pDb, stock::TStockServices& pServices, TPreparedStatements* pPrepared = nullptr,
               stock::TSheetRun* pSheet = nullptr, const QHash<QString, std::optional<RFound>>* pCodes = nullptr)
      : Db(pDb), Services(pServices), Prepared(pPrepared), Sheet(pSheet), Codes(pCodes) {}
  QSqlDatabase Db;
  stock::TStockServices& Services;
  TPreparedStatements* Prepared = nullptr;
  stock::TSheetRun* Sheet = nullptr;
  // The codes looked up in bulk (upper case), found or not.
  const QHash<QString, std::optional<RFound>>* Codes = nullptr;
  std::optional<QList<stock::RBarcodeLayout>> Layouts;

  std::optional<RFound> Find(const finder::RStatement& pStatement) {
    if (!Prepared) return First(Db, pStatement);
    return Row(Prepared->Exec(pStatement.Sql, pStatement.Params));
  }
  std::optional<RFound> ItemCode(const QString& pCode) {
    if (Codes)
      if (const auto it = Codes->constFind(pCode); it != Codes->constEnd()) return *it;
    return Find(finder::ItemCodeLookup(pCode));
  }
  std::optional<double> Counted(int pSTID, int pPID) {
    return Sheet ? Sheet->Counted(pPID) : StoredCount(Db, pSTID, pPID);
  }
  const QList<stock::RBarcodeLayout>& BarcodeLayouts() {
    if (!Layouts || !Prepared) Layouts = stock::ReadBarcodeLayouts(Db);
    return *Layouts;
  }
  bool Add(const RScanSheet& pSheet, const RFound& pFound, double pQuantity, bool pForceNew, bool pUserSet) {
    const bool addQty = AddFlag(pSheet, pFound.Unit);
    if (Sheet) return Sheet->Add(pFound.ProductID, pFound.Name, pQuantity, pSheet.Location, true, pForceNew, pUserSet,
                                 addQty);
    return Services.Add_PID_To_StockTake(pFound.ProductID, pFound.Name, pQuantity, pSheet.SheetID, pSheet.Location,
                                         true, pForceNew, pUserSet, addQty);
  }
};

// The codes of an import found at once, as ItemCodeLookup finds each: any code of the product compared
// whole without case, products on hold left out, the first product by name. Only codes of plain ASCII
// no longer than the code column go: lowered here as the server lowers them. Every other code is looked
// up on its own.
QHash<QString, std::optional<RFound>> FindItemCodes(TPreparedStatements& pStatements, const QSqlDatabase& pDb,
                                                     const QStringList& pCodes) {
  QSqlQuery width = ExecSql(pDb,
                            "select F.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
                            "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE where R.RDB$RELATION_NAME = 'BARCODE' and "
                            "R.RDB$FIELD_NAME = 'BARCODE'");
  const int maxLength = width.next() ? width.value(0).toInt() : 0;
  width.finish();
  QHash<QString, std::optional<RFound>> found;
  QHash<QString, QString> byLower;
  QVariantList lowered;
  for (const QString& code : pCodes) {
    if (found.contains(code) || code.size() > maxLength) continue;
    bool ascii = true;
    for (const QChar c : code) ascii = ascii && c.unicode() < 128;
    if (!ascii) continue;
    found.insert(code, std::nullopt);
    byLower.insert(code.toLower(), code);
    lowered << code.toLower();
  }
  QSet<QString> answered;
  // Rows by name, as the server sorts names: the first row of each code is its product.
  stock::ExecInChunks(pStatements,
               "select lower(B.BARCODE), P.PRODUCTID, P.PRODUCTNAME, P.UNIT, P.RETAILPRICE from BARCODE B join "
               "PRODUCT P on P.PRODUCTID = B.PRODUCTID where lower(B.BARCODE) in (%1) and coalesce(P.ONHOLD, 'no') "
               "<> 'yes' order by P.PRODUCTNAME, P.PRODUCTID",
               {}, lowered, 200, [&](const QSqlQuery& q) {
                 QString lower = q.value(0).toString();
                 // Trailing blanks compare equal on the server.
                 while (lower.endsWith(' ')) lower.chop(1);
                 if (answered.contains(lower) || !byLower.contains(lower)) return;
                 answered.insert(lower);
                 RFound f;
                 f.ProductID = q.value(1).toInt();
                 f.Name = q.value(2).toString();
                 f.Unit = q.value(3).toString();
                 f.Retail = q.value(4).toDouble();
                 found[byLower.value(lower)] = f;
               });
  return found;
}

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

namespace {

RScanOutcome Scan(TScanContext& pContext, const RScanSheet& pSheet, const QString& pCode, double pCount,
                  const RScanQuestions& pAsk) {
  const QString code = pCode.toUpper();
  // Any code of the product, compared whole.
  if (const std::optional<RFound> found = pContext.ItemCode(code)) {
    double quantity = pCount;
    if (pSheet.CountPerScan) {
      std::optional<double> counted =
          pAsk.Counted ? pAsk.Counted(found->ProductID) : pContext.Counted(pSheet.SheetID, found->ProductID);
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
      return {pContext.Add(pSheet, *found, quantity, false, false), {}};
    } catch (const std::exception&) {
      RethrowUnitFailure();
      return {};
    }
  }

  // A price or weight barcode.
  const QList<stock::RBarcodeLayout>& layouts = pContext.BarcodeLayouts();
  stock::RDecodedBarcode decoded = stock::DecodeBarcode(layouts, code, false);
  std::optional<RFound> found;
  if (!decoded.Code.isEmpty()) found = pContext.Find(finder::PriceCodeLookup(decoded.Code.toUpper()));
  if (!found) {
    decoded = stock::DecodeBarcode(layouts, code, true);
    if (!decoded.Code.isEmpty()) found = pContext.Find(finder::PriceCodeLookup(decoded.Code.toUpper()));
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
  return {pContext.Add(pSheet, *found, quantity, true, true), note};
}

}  // namespace

RScanOutcome ScanCode(const QSqlDatabase& pDb, stock::TStockServices& pServices, const RScanSheet& pSheet,
                      const QString& pCode, double pCount, const RScanQuestions& pAsk) {
  TScanContext context(pDb, pServices);
  return Scan(context, pSheet, pCode, pCount, pAsk);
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
  // Every code and product looked up before the first line goes on, each statement prepared once.
  struct RRecord {
    QStringList Fields;
    QString Code;
  };
  QList<RRecord> records;
  records.reserve(lines.size());
  QStringList codes;
  for (const QString& line : lines) {
    RRecord r{platform::SplitCsvLine(line), {}};
    r.Code = CleanImportField(r.Fields.value(0), "string");
    if (!r.Code.isEmpty()) codes << r.Code.toUpper();
    records << std::move(r);
  }
  TPreparedStatements prepared(pDb);
  stock::TSheetRun sheetRun(pServices, pDb, pSheet.SheetID);
  const QHash<QString, std::optional<RFound>> found = FindItemCodes(prepared, pDb, codes);
  QList<int> products;
  for (const std::optional<RFound>& f : found)
    if (f) products << f->ProductID;
  sheetRun.ReadStock(pSheet.Location, products);
  // The bulk look-up leaves the stock over all locations out: it is asked for only without "Count per scan".
  TScanContext context(pDb, pServices, &prepared, &sheetRun, &found);

  qint64 done = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    const QStringList& fields = records.at(i).Fields;
    const QString& code = records.at(i).Code;
    if (pProgress) pProgress(++done, lines.size());
    if (code.isEmpty()) continue;
    try {
      if (fields.size() < 2) throw platform::Exception("The line has no count: " + line);
      const QString countText = CleanImportField(fields.at(1), "number");
      const std::optional<double> count = platform::Number(countText);
      if (!count) throw platform::Exception("'" + countText + "' is not a valid number");
      const RScanOutcome scan = Scan(context, pSheet, code, *count, pAsk);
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
