#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <cmath>
#include <optional>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CodeImports.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace analysis {

namespace {

using platform::Currency;

const QString kResponseName = QStringLiteral("RetailImportResponse.csv");
constexpr int kPriceFields = 9;

struct RPricedProduct {
  qint64 ID = 0;
  QString Name, Category, Vat;
  Currency Cost, Retail;
  QString SheetCode;  // the code its sheet line carries: the first bar code, else any code of the product
};

// A field as the price file is read: trimmed, without double quotes, trimmed again.
QString Field(const QStringList& pFields, int pIndex) {
  return pFields.value(pIndex).trimmed().remove(u'"').trimmed();
}

// A cleaned number field as money: plain digits first, else the regional format.
Currency Money(const QString& pCleaned, const char* pWhat) {
  if (const std::optional<Currency> plain = Currency::Parse(pCleaned)) return *plain;
  bool ok = false;
  const double regional = QLocale::system().toDouble(pCleaned, &ok);
  if (ok && std::isfinite(regional)) return Currency::FromDouble(regional);
  throw platform::Exception(QString("'%1' is not a valid %2").arg(pCleaned, QLatin1String(pWhat)));
}

const char* const kProductColumns =
    "p.PRODUCTID, p.PRODUCTNAME, p.CATEGORIE, p.VATINC, p.COSTPRICE, p.RETAILPRICE, (select first 1 c.BARCODE "
    "from BARCODE c where c.PRODUCTID = p.PRODUCTID order by case when c.\"TYPE\" = 'Bar C' then 0 else 1 end, "
    "c.BARCODEID)";

std::optional<RPricedProduct> ReadProduct(const QSqlQuery& q, int pFirst) {
  if (q.value(pFirst).isNull()) return std::nullopt;
  return RPricedProduct{q.value(pFirst).toLongLong(),         q.value(pFirst + 1).toString(),
                        q.value(pFirst + 2).toString(),       q.value(pFirst + 3).toString(),
                        Currency::FromVariant(q.value(pFirst + 4)), Currency::FromVariant(q.value(pFirst + 5)),
                        q.value(pFirst + 6).toString()};
}

// By item code of any kind when some row holds it (a row whose product is gone finds nothing), else by name;
// one statement each. "+ 0": the few matches are sorted, instead of the whole key index walked in order to
// find the first.
std::optional<RPricedProduct> FindProduct(TPreparedStatements& sql, const QString& pName, const QString& pCode) {
  static const QString byCode = QStringLiteral("select first 1 b.BARCODEID, ") + kProductColumns +
                                " from BARCODE b left join PRODUCT p on p.PRODUCTID = b.PRODUCTID where "
                                "lower(b.BARCODE) = lower(cast(? as varchar(150))) order by b.BARCODEID + 0";
  static const QString byName = QStringLiteral("select first 1 ") + kProductColumns +
                                " from PRODUCT p where upper(p.PRODUCTNAME) = upper(cast(? as varchar(150))) "
                                "order by p.PRODUCTID + 0";
  const auto read = [](QSqlQuery& q, int first) {
    std::optional<RPricedProduct> p = ReadProduct(q, first);
    q.finish();
    return p;
  };
  if (!pCode.isEmpty()) {
    QSqlQuery& code = sql.Exec(byCode, {pCode});
    if (code.next()) return read(code, 1);
    code.finish();
  }
  QSqlQuery& name = sql.Exec(byName, {pName});
  if (!name.next()) {
    name.finish();
    return std::nullopt;
  }
  return read(name, 0);
}

}  // namespace

bool ImportPriceRow(TPreparedStatements& pSql, int pSTID, const QStringList& pFields, bool pUpdateSpecial,
                    bool pRetailAndWholesale, QString& pResponse) {
  pResponse.clear();
  const QString name = CleanStringField(Field(pFields, 0));
  const QString price = CleanNumberField(Field(pFields, 1));
  const QString code = CleanStringField(Field(pFields, 2));
  const Currency newPrice = Money(price, "price");
  QList<Currency> others;
  if (pRetailAndWholesale)
    for (int c = 4; c < kPriceFields; ++c) others << Money(CleanNumberField(Field(pFields, c)), "price");

  const std::optional<RPricedProduct> p = FindProduct(pSql, name, code);
  if (!p) {
    pResponse = platform::CsvLine(
        {name, QStringLiteral("Error product not found"), newPrice.FormatCurrency(), QStringLiteral("0"), code});
    return false;
  }
  const auto answer = [&](const char* what) {
    return platform::CsvLine({name, QLatin1String(what), newPrice.FormatCurrency(), p->Retail.FormatCurrency(), code});
  };
  if (!pUpdateSpecial && !pRetailAndWholesale && newPrice == p->Retail) {
    pResponse = answer("price match");
    return true;
  }
  const QDateTime now = platform::Clock::Now();
  if (pUpdateSpecial) {
    pSql.Exec("update PRODUCT set SPECIALCOST = COSTPRICE, SPECIALPRICE = ?, STOCKDATE = ? where PRODUCTID = ?",
              {newPrice.ToVariant(), now, p->ID});
    pResponse = answer("price updated");
    return true;
  }
  if (!MainForm->TrackQTYUpdate(0, 0, 0, 0, 0, int(p->ID), pSTID, -1, p->Name, p->Category, p->SheetCode, {},
                                Currency(), Currency(), Currency(), p->Cost, p->Cost, p->Retail, newPrice, true, true,
                                p->Vat, -1, 0, 0, 0, 0, QString(), false))
    return true;  // no sheet line, no change: the line counts as done
  if (pRetailAndWholesale)
    pSql.Exec(
        "update PRODUCT set RETAILPRICE = ?, WHOLESALE = ?, OTHER = ?, OTHER2 = ?, RRP_1 = ?, RRP_2 = ?, "
        "STOCKDATE = ? where PRODUCTID = ?",
        {newPrice.ToVariant(), others[0].ToVariant(), others[1].ToVariant(), others[2].ToVariant(),
         others[3].ToVariant(), others[4].ToVariant(), now, p->ID});
  else
    pSql.Exec("update PRODUCT set RETAILPRICE = ?, STOCKDATE = ? where PRODUCTID = ?",
              {newPrice.ToVariant(), now, p->ID});
  pResponse = answer("price updated");
  return true;
}

TPriceImportResult ImportProductRetail(const QString& pFileName, bool pUpdateSpecial, bool pRetailAndWholesale,
                                       const TImportProgress& pProgress) {
  TPriceImportResult result;
  if (!MainForm) return result;
  const QFileInfo info(pFileName);
  QList<platform::CsvRecord> records;
  const QDateTime started = platform::Clock::Now();
  QStringList response;
  if (!ReadImportFile(pFileName, result, records, response, started)) return result;
  // Sheets are found by name: the milliseconds keep two runs of one second apart.
  try {
    RunWriteUnit([&](const QSqlDatabase&) {
      result.StockTakeID = MainForm->Get_StockTake_ID(
          QStringLiteral("qtyUpdate"), QStringLiteral("Complete"),
          "Update Product Price " + started.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")),
          QStringLiteral("Main Store"), QString(), QString(), QString(), false, -1);
    });
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheet of the import could not be made: " + ImportFailureText(e));
    result.StockTakeID = 0;
    return result;
  }
  if (pProgress.Start) pProgress.Start("Import file: " + pFileName, result.RecordCount);

  // Each data line one write unit; a line too short is answered at once.
  struct RLine {
    int Record = 0;
    QString First, Text;
    bool Whole = false;  // nine fields or more: the line is taken up
    bool Found = false;
  };
  QList<RLine> lines;
  for (int i = 1; i < records.size(); ++i) {
    const QStringList& fields = records[i].Fields;
    if (fields.isEmpty()) continue;  // a blank line holds no record
    RLine line;
    line.Record = i;
    line.First = CleanStringField(Field(fields, 0));
    if (fields.size() < kPriceFields)
      line.Text = platform::CsvLine({line.First, QString("The line has %1 fields, nine are needed").arg(fields.size())});
    else
      line.Whole = true;
    lines << line;
  }
  QList<int> units;
  for (int l = 0; l < lines.size(); ++l)
    if (lines[l].Whole) units << l;
  RunImportUnits(
      int(units.size()),
      [&](int unit, TPreparedStatements& sql) {
        RLine& line = lines[units[unit]];
        if (pProgress.Step) pProgress.Step(line.Record);
        line.Found = ImportPriceRow(sql, result.StockTakeID, records[line.Record].Fields, pUpdateSpecial,
                                    pRetailAndWholesale, line.Text);
      },
      [&](int unit, const std::exception& e) {
        RLine& line = lines[units[unit]];
        line.Found = false;
        line.Text = platform::CsvLine({line.First, ImportFailureText(e)});
      });
  for (const RLine& line : lines) {
    if (!line.Found) ++result.Errors;
    response << line.Text;
  }
  if (pProgress.Finish) pProgress.Finish();
  WriteImportResponse(result, QDir(info.absolutePath()).filePath(kResponseName), response);
  return result;
}

}  // namespace analysis

void TMainForm::Import_Product_Retail(const QString& pFileName, bool pUpdateSpecial, bool pRetailAndWholesale) {
  analysis::ImportProductRetail(pFileName, pUpdateSpecial, pRetailAndWholesale);
}
