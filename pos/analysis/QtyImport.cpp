/*
 * Turns the data lines of a CSV file into stock quantity changes on existing products, using the
 * main form's stock services. One write unit makes the stock sheet first; after that each usable
 * line gets a write unit of its own, which finds the product, works out the variance, records it
 * on the sheet and then moves the stock. A line that fails is counted and described in the
 * response, and the loop goes on with the next. The response is gathered in memory and written
 * after the last line, so a run that stops early, on an unreadable file or without a sheet, writes
 * none.
 */
#include "pos/analysis/QtyImport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/analysis/ProductImport.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

const QString kResponseName = QStringLiteral("QTYImportResponse.csv");

// The product row as it stood when the line was handled. The target of a variance import is worked
// out from this Quantity, while the later update adds to whatever the row holds at that moment.
struct RProduct {
  int ID = 0;
  QString Name, Category, Vat;
  double Quantity = 0, QuantityTotal = 0;
  platform::Currency Cost, Retail;
};

// ReadProduct takes these columns by position, so a change of order here needs the same change
// there. The text ends after the table name with a blank, ready for a where clause.
const char* const kProductColumns =
    "PRODUCTID, PRODUCTNAME, CATEGORIE, VATINC, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE from PRODUCT ";

// Gives the first row of the query, or nullopt when there is none, which callers treat as "product
// not found".
std::optional<RProduct> ReadProduct(QSqlQuery& q) {
  if (!q.next()) return std::nullopt;
  return RProduct{q.value(0).toInt(),
                  q.value(1).toString(),
                  q.value(2).toString(),
                  q.value(3).toString(),
                  q.value(4).toDouble(),
                  q.value(5).toDouble(),
                  platform::Currency::FromVariant(q.value(6)),
                  platform::Currency::FromVariant(q.value(7))};
}

// By the item code when there is one and some product holds it, else by the name. A code whose row
// names a product that is gone finds nothing. "+ 0": the few matches are sorted, instead of the whole key
// index walked in order to find the first.
std::optional<RProduct> FindProduct(const QSqlDatabase& db, const QString& pName, const QString& pCode) {
  if (!pCode.isEmpty()) {
    QSqlQuery code = ExecSql(db,
                             "select first 1 PRODUCTID from BARCODE where lower(BARCODE) = "
                             "lower(cast(? as varchar(150))) order by BARCODEID + 0",
                             {pCode});
    if (code.next()) {
      const int id = code.value(0).toInt();
      code.finish();
      QSqlQuery p = ExecSql(db, QStringLiteral("select ") + kProductColumns + "where PRODUCTID = ?", {id});
      return ReadProduct(p);
    }
  }
  QSqlQuery p = ExecSql(db,
                        QStringLiteral("select first 1 ") + kProductColumns +
                            "where upper(PRODUCTNAME) = upper(cast(? as varchar(150))) order by PRODUCTID + 0",
                        {pName});
  return ReadProduct(p);
}

// A field as the import reads it: trimmed, without double quotes, trimmed again.
QString Field(const QStringList& pFields, int pIndex) {
  // A missing index gives an empty string. The second trim is for blanks that stood inside the
  // quotes: `" Cola "` loses its quotes first and only then becomes `Cola`.
  return pFields.value(pIndex).trimmed().remove(u'"').trimmed();
}

}  // namespace

TQtyImportResult ImportProductQty(const QString& pFileName, bool pVariance, const QString& pSetImported) {
  TQtyImportResult result;
  const QFileInfo info(pFileName);
  result.ResponseFile = QDir(info.absolutePath()).filePath(kResponseName);
  QList<platform::CsvRecord> records;
  try {
    records = platform::ReadCsvFile(pFileName);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    // An empty path tells the caller that there is no response file to open.
    result.ResponseFile.clear();
    return result;
  }
  const QDateTime started = platform::Clock::Now();
  QStringList response;
  // The count leaves out the header line, so 11 records give 10; the lower bound keeps an empty
  // file at 0 instead of -1.
  response << platform::CsvField("Import log file for fileName: " + info.fileName())
           << platform::CsvField("Date: " + QLocale::system().toString(started, QLocale::ShortFormat))
           << platform::CsvField("Record count: " + QString::number(std::max<qsizetype>(0, records.size() - 1)));

  // Decides two things for each product: whether COLOUR takes the mark, and whether the sheet line
  // carries the 'Stock C' code.
  const bool markImported = !pSetImported.isEmpty() && MainForm && MainForm->ZAR_Active;
  // Sheets are found by name: the milliseconds keep a second run within the same second off this
  // run's sheet, whose lines the ZRA report of imported goods sends.
  try {
    // The sheet has to exist before the first line is handled, because TrackQTYUpdate is given its
    // key.
    RunWriteUnit([&](const QSqlDatabase&) {
      result.StockTakeID =
          MainForm->Get_StockTake_ID(QStringLiteral("qtyUpdate"), QStringLiteral("Complete"),
                                     "Product qty import " + started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")),
                                     QStringLiteral("Main Store"), QString(), QString(), QString(), false, -1);
    });
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage("The stock sheet of the import could not be made: " +
                          (pe ? pe->Message() : QString::fromUtf8(e.what())));
    result.StockTakeID = 0;
    result.ResponseFile.clear();
    return result;
  }

  // Record 0 is the header.
  for (int i = 1; i < records.size(); ++i) {
    const QStringList& fields = records[i].Fields;
    if (fields.isEmpty()) continue;  // a blank line
    const QString name = Field(fields, 0);
    if (fields.size() < 3) {
      ++result.Errors;
      response << platform::CsvLine({name, QStringLiteral("The line has fewer than three fields")});
      continue;
    }
    const QString qtyField = Field(fields, 1);
    const QString code = Field(fields, 2);
    bool ok = false;
    const double qty = CleanNumberField(qtyField).toDouble(&ok);
    if (!ok || !std::isfinite(qty)) {
      ++result.Errors;
      response << platform::CsvLine({name, QStringLiteral("'%1' is not a valid quantity").arg(qtyField)});
      continue;
    }
    QString line;
    try {
      RunWriteUnit([&](const QSqlDatabase& db) {
        // Starts empty, so that no text from an earlier run of this body could remain if the unit
        // ran it again.
        line.clear();
        const std::optional<RProduct> p = FindProduct(db, name, code);
        if (!p) {
          line = platform::CsvLine({name, QStringLiteral("Error product not found"), qtyField, code});
          return;
        }
        // With 10 in stock and 4 in the file, a variance gives a target of 14, a plain import a
        // target of 4.
        const double target = pVariance ? p->Quantity + qty : qty;
        double cost = 0, costN = 0, costP = 0, var = 0;
        QString barcode;
        MainForm->CalculateQtyVar(p->ID, target, p->Quantity, cost, costN, costP, var, barcode);
        // Goods reported to the ZRA go under the item code it knows them by, not the shelf barcode.
        if (markImported) {
          QSqlQuery stock = ExecSql(db,
                                    "select first 1 BARCODE from BARCODE where PRODUCTID = ? and TYPE = 'Stock C' "
                                    "and BARCODE <> '' order by BARCODEID + 0",
                                    {p->ID});
          if (stock.next()) barcode = stock.value(0).toString();
        }
        // The sheet line comes before the stock change: when it is refused, the unit's body ends
        // here and PRODUCT is not updated.
        if (!MainForm->TrackQTYUpdate(target, target, p->Quantity, p->QuantityTotal, var, p->ID, result.StockTakeID,
                                      -1, p->Name, p->Category, barcode, {}, platform::Currency::FromDouble(cost),
                                      platform::Currency::FromDouble(costN), platform::Currency::FromDouble(costP),
                                      p->Cost, p->Cost, p->Retail, p->Retail, false, true, p->Vat, -1, 0, 0, 0, 0,
                                      QString(), false))
          return;
        // The difference in one statement: a sale on another till meanwhile stays counted.
        ExecSql(db,
                "update PRODUCT set QUANTITY = QUANTITY + ?, QUANTITYTOTAL = QUANTITY + ?, STOCKDATE = ?, "
                "COLOUR = case when cast(? as integer) = 1 then cast(? as varchar(100)) else COLOUR end "
                "where PRODUCTID = ?",
                {var, var, platform::Clock::Now(), markImported ? 1 : 0, pSetImported.left(100), p->ID});
        line = platform::CsvLine({name, QStringLiteral("qty updated"), qtyField, code});
      });
      // The wording is the only sign of a missing product that leaves the unit, so it must stay
      // the same as in the line built above.
      if (line.contains(QLatin1String("Error product not found"))) ++result.Errors;
    } catch (const std::exception& e) {
      // The failure may come after the line was already set to "qty updated"; the error text then
      // replaces it.
      ++result.Errors;
      const auto* pe = dynamic_cast<const platform::Exception*>(&e);
      line = platform::CsvLine({name, pe ? pe->Message() : QString::fromUtf8(e.what())});
    }
    response << line;
  }

  // By now the stock changes are done, so a response file that cannot be written is only reported
  // and the sheet's key is still returned.
  try {
    platform::WriteCsvFile(result.ResponseFile, response);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  if (result.Errors > 0) platform::ShowMessage("Errors found: " + result.ResponseFile);
  return result;
}

int Import_Product_Qty(const QString& pFileName, bool pVariance, const QString& pSetImported) {
  return ImportProductQty(pFileName, pVariance, pSetImported).StockTakeID;
}

}  // namespace analysis
