// A stock count taken on a scanner becomes a pending stock take: its header and one count row per counted
// product. Each counted line is one unit, and the header commits with the first of them.
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "localserver/ImportLines.h"
#include "localserver/ServerMethodsUnit.h"
#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/RecipeDeduction.h"
#include "shared/TransactionCsv.h"
#include "shared/WriteUnitCore.h"

namespace localserver {

namespace TC = TransactionCsv;
using platform::Currency;

namespace {

// One text serves both refusals, the check before the import and a completion noticed halfway, so
// the caller gets the same answer either way.
const char* const kCompleteMessage = "Stock Take can not be edited. Status: Complete";

// The stock take was completed in the back office while the file was being imported.
class EStockTakeComplete : public platform::Exception {
public:
  EStockTakeComplete() : platform::Exception(QString::fromLatin1(kCompleteMessage)) {}
};

// Letter case and outer blanks don't count, so " COMPLETE " matches. A null status turns into
// empty text and counts as not complete.
bool IsComplete(const QVariant& status) { return status.toString().trimmed().toLower() == QLatin1String("complete"); }

}  // namespace

// The line units and the header-only unit share these limits. Whatever is not set here keeps the
// default of RUnitTries.
RUnitTries TServerMethods1::LineTries() {
  RUnitTries tries;
  // A line cut off by a lost link runs once more on the connection opened again.
  tries.LostLink = 2;
  return tries;
}

// Tells an error of one line from a lost connection. Either sign is enough: the connection reports
// the loss itself, or the exception is of the lost-link type. The pointer form of dynamic_cast
// gives null for other types instead of throwing.
bool TServerMethods1::StopsImport(const platform::Exception& e) const {
  return QueltoDBConnection.LinkLost() || dynamic_cast<const ELinkLost*>(&e) != nullptr;
}

QString TServerMethods1::Import_StockTake_File(const QString& pFileName, const QString& pRef, int pUserID) {
  if (!QFileInfo::exists(pFileName)) return QStringLiteral("File was not found");
  // The last four characters are compared in upper case, so "count.Csv" passes and "count.txt" is
  // refused.
  if (pFileName.right(4).toUpper() != QLatin1String(".CSV")) return QStringLiteral("The file type is not correct");
  const TC::RPlainFile file = TC::ReadQuoteStrippedFile(pFileName);
  const int count = int(file.Rows.size());
  QStringList log = ImportLogStart(pFileName, count);
  if (count == 0) return QStringLiteral("There is no information to process");
  // The list must have a row before first() is called, hence the count check above. Purpose and
  // GUID are read from this row alone; later rows are not compared with it.
  const QStringList& first = file.Rows.first().Values;
  if (LineText(first, TC::PURPOSE).toLower() != QLatin1String("stocktake"))
    return QStringLiteral("Import file is not in righ format. Expected type: stocktake");
  // The GUID is put in lower case before both the lookup and the insert, so a file sent again with
  // other letter case finds the header written the first time.
  const QString guid = LineText(first, TC::GUID).toLower();

  const QSqlDatabase db = QueltoDBConnection.Db();
  // An empty GUID names no stock take: such a file always starts a new one.
  int stockTakeId = 0;
  if (!guid.isEmpty()) {
    MainTransaction.StartTransaction();
    // Several stock takes may carry the same GUID. A completed one sorts first and so refuses the
    // file; otherwise the lowest ID is continued. In Firebird the "+ 0" keeps the sort from being
    // served by an index on the ID.
    QSqlQuery q = ExecSql(db,
                          "select first 1 STOCKTAKEID, PROCESS_STATUS from STOCKTAKES where GUID = ? "
                          "order by iif(PROCESS_STATUS = 'Complete', 0, 1), STOCKTAKEID + 0",
                          {guid});
    if (q.next()) {
      if (IsComplete(q.value(1))) return QString::fromLatin1(kCompleteMessage);
      stockTakeId = q.value(0).toInt();
    }
  }
  // Read once, so the header's date and the time in its description agree, and a header written
  // again after a failed unit carries the same values.
  const QDateTime started = platform::Clock::Now();
  // The C locale keeps English month names whatever the language of the machine.
  const QString description =
      "App Scan: " + pRef + " " + QLocale::c().toString(started, QStringLiteral("dd MMM yyyy HH:mm:ss"));

  TFDTable barcodes(QStringLiteral("BARCODE"), &QueltoDBConnection);
  TStockChangeLog changes(QueltoDBConnection);
  // Not the same as stockTakeId > 0: a stock take found by its GUID has an ID from the start, but
  // its header still has to be updated by the first line that goes in.
  bool headerWritten = false;
  // The header alone, when no line of the file went in.
  auto writeHeader = [&](const QSqlDatabase& db) {
    if (stockTakeId > 0) {
      // The status is tested inside the update itself, so a completion since the GUID lookup
      // leaves no row to change. The coalesce lets a null status through, as a comparison with
      // null would not be true.
      QSqlQuery u = ExecSql(db,
                            "update STOCKTAKES set DATE_STOCKTAKE = ?, STOCKTAKE = ? where STOCKTAKEID = ? and "
                            "lower(trim(coalesce(PROCESS_STATUS, ''))) <> 'complete'",
                            {started, description, stockTakeId});
      if (u.numRowsAffected() < 1) throw EStockTakeComplete();
      return stockTakeId;
    }
    // A generator is not rolled back with the transaction, so a repeated unit takes a new number
    // and leaves a gap.
    const int id = int(NextGeneratorValue(QStringLiteral("STOCKTAKES"), db));
    ExecSql(db,
            "insert into STOCKTAKES (STOCKTAKEID, DATE_STOCKTAKE, STOCKTAKE, LOCKSTOCKTAKE, STOCKTAKE_TYPE, "
            "PROCESS_STATUS, GUID) values (?, ?, ?, false, 'qtyStockTake', 'Pending', ?)",
            {id, started, description, NotNullText(guid)});
    return id;
  };

  int failed = 0;
  try {
    for (const TC::RPlainLine& line : file.Rows) {
      const QStringList& row = line.Values;
      try {
        // The unit works on this copy, and stockTakeId takes it over only after the unit has
        // returned. If the unit fails, its new header ID is forgotten and the next line writes the
        // header again.
        int newId = stockTakeId;
        RunWriteUnit(
            QueltoDBConnection, MainTransaction,
            [&](const QSqlDatabase& db) {
              const double counted = LineNumber(row, TC::QUANTITY);
              QSqlQuery p = ExecSql(db,
                                    "select first 1 PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, QUANTITYTOTAL, "
                                    "COSTPRICE, RETAILPRICE, VATINC from PRODUCT where upper(PRODUCTNAME) = upper(?)",
                                    {LineText(row, TC::PRODUCT_NAME)});
              // Thrown ahead of writeHeader, so an unknown product on the first line writes no
              // header; the next line that is accepted does it.
              if (!p.next()) throw ELineRefused(QStringLiteral("Item was not found"));
              const QSqlRecord product = p.record();
              // The record keeps its own copy of the values, so the cursor can be closed before
              // the writes start.
              p.finish();
              newId = headerWritten ? stockTakeId : writeHeader(db);
              if (headerWritten) {
                // Later lines do not touch the header, so they read its status anew. The line that
                // writes the header needs no such check, because writeHeader has made it.
                QSqlQuery s = ExecSql(db, "select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {newId});
                if (s.next() && IsComplete(s.value(0))) throw EStockTakeComplete();
              }
              // A null quantity becomes empty text and then 0, so a product without stock figures
              // is compared with zero.
              const double system = product.value(QStringLiteral("QUANTITY")).toString().toDouble();
              const RStockTakeVariance v = CalcStockTakeVariance(product, &barcodes, counted, system);
              RStockChange r;
              r.UserID = pUserID;
              r.QTY = r.QTYT = counted;
              r.QTYold = system;
              r.QTYTold = product.value(QStringLiteral("QUANTITYTOTAL")).toString().toDouble();
              r.QtyVAR = v.QTYVar;
              r.ProductID = product.value(QStringLiteral("PRODUCTID")).toInt();
              r.ProductName = product.value(QStringLiteral("PRODUCTNAME")).toString();
              r.Category = product.value(QStringLiteral("CATEGORIE")).toString();
              r.StockTakeID = newId;
              r.ItemCode = v.ItemCode;
              r.CostPrice = Currency::FromDouble(v.PCostPrice);
              r.CostNeg = Currency::FromDouble(v.CostN);
              r.CostPos = Currency::FromDouble(v.CostP);
              // Old and new prices are the same here and PriceUpdate is false: a count records
              // prices but asks for no change to them.
              r.ProdCostOld = r.ProdCostNew = Currency::FromVariant(product.value(QStringLiteral("COSTPRICE")));
              r.ProdRetailOld = r.ProdRetailNew = Currency::FromVariant(product.value(QStringLiteral("RETAILPRICE")));
              r.PriceUpdate = false;
              r.VatInc = product.value(QStringLiteral("VATINC")).toString();
              r.OTID_LINK = -1;
              r.Note = QStringLiteral("");
              // A product counted again in this stock take keeps one row, with the last count.
              r.UpdateInSheet = true;
              changes.SaveTrackQtyUpdate(r);
            },
            LineTries());
        // Reached only when the unit did not throw. From here on the following lines join this
        // stock take.
        stockTakeId = newId;
        headerWritten = true;
        log << "Success " + line.Text;
      } catch (const ELineRefused& e) {
        ++failed;
        log << "Error for import line: " + line.Text << "Error Description: " + e.Message();
      } catch (const EStockTakeComplete&) {
        // Has to stand before the handler for platform::Exception, its base class, which would
        // count the completion as one failed line and go on.
        throw;
      } catch (const platform::Exception& e) {
        // A lost link would fail the remaining lines too, so it leaves the loop for the outer
        // handler. Any other error costs this line only.
        if (StopsImport(e)) throw;
        ++failed;
        log << "Error for import line: " + line.Text << "Exception Error: " + e.Message();
      }
    }
    // With every line refused the stock take still comes into being, or has its date and
    // description renewed, without count rows from this file. A completion found here ends in the
    // same handler as one found in the loop.
    if (!headerWritten)
      RunWriteUnit(QueltoDBConnection, MainTransaction, [&](const QSqlDatabase& db) { writeHeader(db); }, LineTries());
  } catch (const EStockTakeComplete&) {
    // Completed meanwhile: the lines before stay with it as the back office took them, nothing after.
    log << QString::fromLatin1(kCompleteMessage);
    SaveImportLog(pFileName, log);
    return QString::fromLatin1(kCompleteMessage);
  } catch (const platform::Exception& e) {
    log << "Import stopped: " + e.Message();
    SaveImportLog(pFileName, log);
    // Runs after the log is saved and lets nothing escape, so the throw below passes on the error
    // that stopped the import.
    ReopenAfterFailure();
    throw;
  }
  log << "Number of records not imported: " + QString::number(failed);
  SaveImportLog(pFileName, log);
  Commit_Transaction();
  // With 5 rows of which 2 were refused, count is 5 and failed is 2; count includes the failed
  // lines.
  return LinesImportedText(count, failed);
}

// Called from catch blocks that still have an answer to give or an error to pass on, so an
// exception from the commit must not replace it.
void TServerMethods1::ReopenAfterFailure() {
  try {
    Commit_Transaction();
  } catch (...) {
    // The next call connects again.
  }
}

}  // namespace localserver
