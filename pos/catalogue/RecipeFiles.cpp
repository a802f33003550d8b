/*
 * Reads a recipe CSV file into records, writes them to the database as products and MAKE links,
 * keeps recipe costs and the has-links flag in step with those links, and builds the export
 * statements. An import goes from ReadRecipeFile, whose problem list decides whether the file may
 * be used, through ImportRecipeRecords to RecipeLog and SaveRecipeLog. PRODUCT and MAKE are the
 * shared state: a link row holds a copy of its component's cost, and PLINKEDFLAG on a product says
 * that it has links. The cost functions therefore refresh the link copies as well as the product's
 * own cost, and hand modifier costs to the stock services. The link exports use the same column
 * order that the import reads.
 */
#include "pos/catalogue/RecipeFiles.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <cmath>
#include <set>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "pos/stockservices/StockServices.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace recipes {

namespace {

// The export column each read column stands under, for the problem lines.
const char* const kColumnNames[kRecipeColumns] = {
    "ProductName",   "LinkType",       "UNIT",     "Category",       "RETAILPRICE", "COSTPRICE",
    "AvgCostMargin", "BASEGP",         "NetProfit", "LinkedItemCat", "LinkedItemName", "Supplier",
    "LinkedItemCost", "ItemUnit",      "LinkedUnit", "QUANTITY",     "PERKG",       "recipeCost"};

// Whitespace goes from inside the number too, so "1 250.50" becomes "1250.50". A blank field reads
// as zero and is not reported as a problem.
QString NumberText(const QString& pField) {
  QString text = pField;
  text.remove(QRegularExpression("\\s"));
  return text.isEmpty() ? QStringLiteral("0") : text;
}

// The export's column line, which follows its title line.
bool IsColumnLine(const QStringList& pFields) {
  // The size check comes first because a line may have fewer than two fields. Only the first two
  // names are compared, so different titles further along do not matter.
  return pFields.size() >= 2 && pFields[0].trimmed().compare("ProductName", Qt::CaseInsensitive) == 0 &&
         pFields[1].trimmed().compare("LinkType", Qt::CaseInsensitive) == 0;
}

// Each run of line breaks becomes one space, so a message of several lines stays one entry in the
// log.
QString OneLine(QString pText) {
  static const QRegularExpression kBreaks("[\r\n]+");
  return pText.replace(kBreaks, " ").trimmed();
}

// The result is never empty. ImportRecipeRecords depends on that, because it takes an empty text
// to mean that no exception occurred.
QString Reason(const std::exception& e) {
  const auto* own = dynamic_cast<const platform::Exception*>(&e);
  QString reason = OneLine(own ? own->Message() : QString::fromLocal8Bit(e.what()));
  return reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
}

// The order of the members matters: the callers fill them by position. Costs and prices are
// carried as text.
struct RNewProduct {
  QString Name, Unit, Category, Cost, Retail, Bom;
};

// P_INSERTPRODUCT with the values the recipe import gives; the others stay unset.
class TProductMaker {
public:
  // The input names come from the Firebird system tables in parameter order, so Make can give its
  // values by name whatever order the procedure declares them in. The call gets one place for each
  // name.
  explicit TProductMaker(const QSqlDatabase& db) : fDb(db) {
    QSqlQuery q = ExecSql(db,
                          "select trim(RDB$PARAMETER_NAME) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = "
                          "'P_INSERTPRODUCT' and RDB$PARAMETER_TYPE = 0 order by RDB$PARAMETER_NUMBER");
    while (q.next()) fInputs << q.value(0).toString().trimmed().toUpper();
    // This stops an import before its first record, since the maker is built ahead of the loop.
    if (fInputs.isEmpty()) throw platform::Exception("Procedure P_INSERTPRODUCT not found");
    QStringList places;
    for (int i = 0; i < fInputs.size(); ++i) places << "?";
    fCall = "execute procedure P_INSERTPRODUCT (" + places.join(", ") + ")";
  }
  // The new product's id, or -1 with the procedure's reason in pError.
  int Make(const RNewProduct& p, QString& pError) {
    // The keys must be upper case, because fInputs holds upper-cased names and the lookup is
    // exact.
    QHash<QString, QVariant> v;
    for (const char* name : {"PRODUCTNAME", "INV_DESCRIPTION"}) v.insert(name, p.Name);
    v.insert("UNIT", p.Unit.toUpper());
    for (const char* name : {"SELPERKILOGRAM", "CONSIGNMENT", "QLOWWARNING", "PERBARCODE"}) v.insert(name, "NO");
    v.insert("VATINC", "YES");
    v.insert("COSTPRICE", p.Cost);
    v.insert("RETAILPRICE", p.Retail);
    for (const char* name : {"WHOLESALE", "OTHER", "OTHER2", "QUANTITY", "QUANTITY_VARIANCE", "QLOWINDICATOR",
                             "MAXDISCOUNT", "MINMARKUP", "LOC_QTY_1", "CASESIZE", "MIN_QTY", "MAX_QTY", "ORDER_QTY",
                             "MIN_AMOUNT", "MAX_AMOUNT", "SELLBY_DAYS", "USEBY_DAYS"})
      v.insert(name, "0");
    for (const char* name : {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE", "PRODUCT_SUB_CATEGORY",
                             "PRODUCTMAKE", "NEW_PRODUCT_NAME", "DESCRIPTION", "LOCATION_1", "SYSTEMID"})
      v.insert(name, QString(""));
    v.insert("PRODUCT_GROUP", "MAIN");
    v.insert("PRODUCT_CATEGORY", p.Category);
    v.insert("SUPPLIER", "IMPORT");
    v.insert("QTY_UPDATE_SKIP", "YES");
    v.insert("BOM", p.Bom);
    QVariantList params;
    // The procedure's own list decides what is sent. A value whose name is not an input is
    // dropped, and an input without a value here goes as an invalid QVariant, which binds as null.
    for (const QString& name : fInputs) params << v.value(name);
    QSqlQuery q = ExecSql(fDb, fCall, params);
    if (!q.next()) throw platform::Exception("The procedure P_INSERTPRODUCT returned no result");
    const QSqlRecord r = q.record();
    const bool state = q.value(r.indexOf("RESPONSESTATE")).toBool();
    const int id = q.value(r.indexOf("PRODUCT_ID")).toInt();
    pError = q.value(r.indexOf("PROCRESPONSE")).toString();
    // pError holds the procedure's response on success as well, so callers must judge by the id
    // and read the text only when the id is below 1.
    if (state) return id;
    if (pError.trimmed().isEmpty()) pError = QStringLiteral("The product was not created");
    return -1;
  }

private:
  QSqlDatabase fDb;
  QStringList fInputs;
  QString fCall;
};

}  // namespace

// ---- the file ----

QString RecipeUnit(const QString& pWord, double& pQuantity) {
  // The quantity is changed in place to fit the returned unit, so both must be used together: 250
  // with "grams" gives "KG" and 0.25, while 2 with "kg" stays 2.
  const QString w = pWord.trimmed().toLower();
  if (w == "kg") return "KG";
  if (w == "grams" || w == "g") {
    pQuantity /= 1000;
    return "KG";
  }
  // "l" is the unit the export writes for a litre product.
  if (w == "litre" || w == "l") return "L";
  // Millilitres are scaled like grams: 330 becomes 0.33 with the unit "L".
  if (w == "ml") {
    pQuantity /= 1000;
    return "L";
  }
  // Any other word, an empty one included, counts as pieces and leaves the quantity as it was.
  return "UNIT";
}

// The word is returned in the case it was typed in; the export statements lower it before they
// compare. There is no trimming here, which ReadRecipeFile has already done for the records it
// reads.
QString RecipeLinkKind(const QString& pKind) {
  return pKind.compare("consists", Qt::CaseInsensitive) == 0 ? pKind : QStringLiteral("units");
}

// The outcome is told through the fields of the result: Refusal for a file that is not opened as
// CSV, ReadError for one that could not be read, and Problems for lines with faulty content.
// Records holds just the lines without a problem, so a caller has to look at the other three
// first.
RRecipeFile ReadRecipeFile(const QString& pPath) {
  RRecipeFile f;
  f.Path = pPath;
  const QFileInfo info(pPath);
  if (!info.isFile()) {
    f.Refusal = kFileNotFound;
    return f;
  }
  if (pPath.right(4).toUpper() != QLatin1String(".CSV")) {
    f.Refusal = kWrongFileType;
    return f;
  }
  // The import's own logs are refused this way.
  if (pPath.contains(QLatin1String("log"), Qt::CaseInsensitive)) {
    f.Refusal = kNameNotAllowed;
    return f;
  }
  QList<platform::CsvRecord> lines;
  try {
    lines = platform::ReadCsvFile(pPath);
  } catch (const platform::Exception& e) {
    f.ReadError = e.Message();
    return f;
  }
  // The first line is passed over as the title whatever it holds; the second is passed over only
  // when it is the column line.
  int first = 1;
  if (lines.size() > 1 && IsColumnLine(lines[1].Fields)) first = 2;
  // Twelve lines with a title and a column line give 10. The lower limit of 0 covers an empty
  // file, where the difference would be -1. Lines with problems are counted too.
  f.RecordCount = std::max(0, int(lines.size()) - first);
  const QLocale c = QLocale::c();
  for (int i = first; i < lines.size(); ++i) {
    const platform::CsvRecord& line = lines[i];
    const QStringList& x = line.Fields;
    const QString at = QString("Line %1: ").arg(line.Line);
    // A short line is noted and reading goes on, so one pass collects the problems of the whole
    // file. The check also has to stand before the fields are taken by index; surplus fields are
    // ignored.
    if (x.size() < kRecipeColumns) {
      f.Problems << at + QString("%1 fields, %2 are needed").arg(x.size()).arg(kRecipeColumns);
      continue;
    }
    RRecipeRecord r;
    r.Line = line.Line;
    r.Raw = line.Raw;
    QStringList bad;
    // A bad value is noted and replaced by zero, so the remaining columns of the line are still
    // checked and named together.
    const auto money = [&](int col) {
      const QString text = NumberText(x[col]);
      const std::optional<Currency> v = Currency::Parse(text);
      if (!v) bad << QString("%1 \"%2\" is not a number").arg(kColumnNames[col], x[col].trimmed());
      return v.value_or(Currency());
    };
    // The C locale makes the reading independent of the computer's regional settings, with a point
    // as the decimal sign. The finite check is needed because the conversion accepts words such as
    // "inf" and "nan".
    const auto number = [&](int col) {
      bool ok = false;
      const double v = c.toDouble(NumberText(x[col]), &ok);
      if (!ok || !std::isfinite(v)) bad << QString("%1 \"%2\" is not a number").arg(kColumnNames[col], x[col].trimmed());
      return ok ? v : 0.0;
    };
    r.RecipeName = x[0].trimmed();
    r.LinkType = x[1].trimmed();
    r.Unit = x[2].trimmed();
    r.Category = x[3].trimmed();
    r.RetailPrice = money(4);
    r.CostPrice = money(5);
    r.RecipeCost = number(6);
    // Zero, which a blank field also gives, means that the file states no cost, and the import
    // then leaves the recipe's cost alone.
    r.HasRecipeCost = r.RecipeCost != 0;
    // Columns 7, 8, 11, 13 and 16 are not read. The per-kilogram mark among them is worked out
    // again from the linked unit when the link is saved.
    r.IngredientCategory = x[9].trimmed();
    r.IngredientName = x[10].trimmed();
    r.IngredientCost = money(12);
    r.LinkedUnit = x[14].trimmed();
    r.Quantity = number(15);
    r.QuantityCost = money(17);
    // One bad value keeps the whole record out, with all its bad values in a single problem line.
    if (!bad.isEmpty()) {
      f.Problems << at + bad.join("; ");
      continue;
    }
    f.Records << r;
  }
  return f;
}

// The id is -1 for a blank name as well as for one that is not found, so callers test for a value
// below 1. Case and outer spaces do not count, but inner spaces do.
void FindProductIdByName(const QSqlDatabase& db, const QString& pName, int& pProductID) {
  pProductID = -1;
  const QString name = pName.trimmed();
  if (name.isEmpty()) return;
  // The expression matches the index on the trimmed upper-case name.
  QSqlQuery q = ExecSql(db, "select first 1 PRODUCTID from PRODUCT where upper(trim(PRODUCTNAME)) = ?",
                        {name.toUpper()});
  if (q.next()) pProductID = q.value(0).toInt();
}

// A recipe and ingredient pair is meant to have one link row. When the pair occurs again, the row
// with the lowest LINKID is overwritten: 0.2 followed by 0.3 leaves 0.3, not 0.5.
void SaveRecipeLink(const QSqlDatabase& db, const QString& pKind, int pRecipeID, int pIngredientID, double pQuantity,
                    Currency pUnitCost, const QString& pUnit) {
  const QString kind = RecipeLinkKind(pKind);
  // The comparison is exact, so the unit must come in the upper-case form that RecipeUnit returns.
  const QString perKg = pUnit == QLatin1String("UNIT") ? "no" : "yes";
  int linkID = 0;
  {
    // The inner block ends the query before the same table is written. A link id of 0 afterwards
    // means that no row was found.
    QSqlQuery q = ExecSql(db, "select first 1 LINKID from MAKE where PRODUCTLINK = ? and PRODUCTID = ? order by LINKID",
                          {pIngredientID, pRecipeID});
    if (q.next()) linkID = q.value(0).toInt();
  }
  if (linkID == 0)
    ExecSql(db,
            "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, PERKG, COSTPRICE, USEPRODUCTOTD, UCOSTQTY, "
            "TOPINGSFLAG, ZEROPRICE, DISPLAYFLAG, MAKETYPE, LISTONINV) values (-1, ?, ?, ?, ?, ?, 'no', true, false, "
            "false, false, ?, false)",
            {pRecipeID, pIngredientID, pQuantity, perKg, pUnitCost.ToVariant(), kind});
  else
    ExecSql(db,
            "update MAKE set QUANTITY = ?, PERKG = ?, COSTPRICE = ?, USEPRODUCTOTD = 'no', UCOSTQTY = true, "
            "TOPINGSFLAG = false, ZEROPRICE = false, DISPLAYFLAG = false, MAKETYPE = ?, LISTONINV = false where LINKID = ?",
            {pQuantity, perKg, pUnitCost.ToVariant(), kind, linkID});
}

// Each record runs under its own savepoint, so a failed one can be undone without losing those
// before it. The caller must have a transaction open and decides about its commit; nothing here
// commits.
RRecipeRun ImportRecipeRecords(const QSqlDatabase& db, const QList<RRecipeRecord>& pRecords,
                               const TProgress& pProgress) {
  RRecipeRun run;
  TProductMaker maker(db);
  // The first record that gets as far as linking a recipe deletes that recipe's old links, and the
  // later ones add to the new set. Without this memory the second ingredient line would delete the
  // link made by the first.
  std::set<int> cleared;  // recipes whose old links are gone
  const qint64 total = pRecords.size();
  for (qint64 i = 0; i < total; ++i) {
    if (pProgress) pProgress(i + 1, total);
    const RRecipeRecord& r = pRecords[i];
    QString error, exception;
    int recipeID = -1, ingredientID = -1;
    bool clearedHere = false;
    // The name is used again for each record; Firebird lets a new savepoint replace an earlier one
    // of the same name.
    ExecSql(db, "savepoint RECIPE_LINE");
    try {
      try {
        // The inner try covers finding and making the recipe only. A failure there leaves the
        // loop, while one further down costs just the one record.
        FindProductIdByName(db, r.RecipeName, recipeID);
        if (recipeID < 1) {
          QString reason;
          recipeID = maker.Make({r.RecipeName, r.Unit, r.Category, r.CostPrice.ToString(), r.RetailPrice.ToString(), "NO"},
                                reason);
          // A refusal by the procedure is not an exception and does not end the record. The
          // ingredient is still found or made and given its cost; only the link is left out.
          if (recipeID < 1) error = reason;
        }
      } catch (const std::exception& e) {
        // A database error on the recipe itself ends the run; this and the later records are not imported.
        ExecSql(db, "rollback to savepoint RECIPE_LINE");
        run.Stopped = "Error: " + r.RecipeName + " " + Reason(e);
        run.Log << "Error for import line: " + r.Raw << "Exception Error: " + Reason(e);
        // The failing record counts as well: with 10 records and a failure at index 3, 7 are
        // added.
        run.NotImported += int(total - i);
        break;
      }
      // RecipeUnit changes the quantity it is given, so a copy is passed and the record stays as
      // it was read.
      double quantity = r.Quantity;
      const QString unit = RecipeUnit(r.LinkedUnit, quantity);
      FindProductIdByName(db, r.IngredientName, ingredientID);
      if (ingredientID < 1) {
        QString reason;
        // An ingredient is made with a retail price of 0 and BOM "YES", where the recipe above
        // gets its own retail price and "NO".
        ingredientID = maker.Make({r.IngredientName, unit, r.IngredientCategory, r.IngredientCost.ToString(), "0", "YES"},
                                  reason);
        if (ingredientID < 1) error = reason;
      }
      // The cost stated in the file is written as it is, rounded to four places. It is not
      // compared with the links or the retail price here.
      if (r.HasRecipeCost && recipeID > 0)
        ExecSql(db, "update PRODUCT set COSTPRICE = ? where PRODUCTID = ?",
                {Currency::FromDouble(r.RecipeCost).Rounded(4).ToVariant(), recipeID});
      if (ingredientID > 0)
        ExecSql(db, "update PRODUCT set COSTPRICE = ? where PRODUCTID = ?", {r.IngredientCost.ToVariant(), ingredientID});
      if (error.isEmpty()) {
        if (!cleared.count(recipeID)) {
          ExecSql(db, "delete from MAKE where PRODUCTID = ?", {recipeID});
          cleared.insert(recipeID);
          // Tells the handler below that this very record deleted the old links, so that the
          // memory of it can be undone together with the deletion.
          clearedHere = true;
        }
        // The file gives the cost of the whole quantity, while the link stores the cost of one
        // unit after conversion: 5.00 for 250 grams is 5.00 / 0.25 = 20.0000 per KG. A quantity of
        // zero gives a zero cost instead of a division by zero.
        const Currency unitCost =
            quantity == 0 ? Currency() : Currency::FromDouble(r.QuantityCost.ToDouble() / quantity).Rounded(4);
        SaveRecipeLink(db, r.LinkType, recipeID, ingredientID, quantity, unitCost, unit);
        ExecSql(db, "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {recipeID});
      }
      // This is reached with an error text set as well, so the products and costs written for such
      // a record stay. "only" drops this savepoint and no later ones.
      ExecSql(db, "release savepoint RECIPE_LINE only");
    } catch (const std::exception& e) {
      exception = Reason(e);
      ExecSql(db, "rollback to savepoint RECIPE_LINE");
      // The rollback has brought the old links back. If the recipe stayed in the set, its next
      // record would skip the deletion and add to the old links.
      if (clearedHere) cleared.erase(recipeID);
    }
    if (error.isEmpty() && exception.isEmpty()) {
      run.Log << "Success " + r.Raw;
      continue;
    }
    ++run.NotImported;
    // A failed record takes two log lines, the raw line and the reason. An exception outranks an
    // error text noted earlier in the same record.
    run.Log << "Error for import line: " + r.Raw
            << (exception.isEmpty() ? "Error Description: " + OneLine(error) : "Exception Error: " + exception);
  }
  return run;
}

// With problems in the file or a failure text, the whole record count is reported as not imported
// and the run's own log is left out, since its "Success" lines would no longer be true.
QStringList RecipeLog(const RRecipeFile& pFile, const RRecipeRun& pRun, const QString& pFailure) {
  QStringList log;
  log << "Import log file for fileName: " + QFileInfo(pFile.Path).fileName()
      << "Date: " + QLocale::system().toString(platform::Clock::Now(), QLocale::ShortFormat)
      << "Record count: " + QString::number(pFile.RecordCount);
  int notImported = pRun.NotImported;
  if (!pFile.Problems.isEmpty()) {
    log << "The file was not imported, nothing was changed:" << pFile.Problems;
    notImported = pFile.RecordCount;
  } else if (!pFailure.isEmpty()) {
    log << "The file was not imported, nothing was changed: " + OneLine(pFailure);
    notImported = pFile.RecordCount;
  } else {
    log << pRun.Log;
  }
  log << "Number of records not imported: " + QString::number(notImported);
  return log;
}

// The log goes beside the source file: "menu.csv" gives "LogFile_menu.csv", a name that
// ReadRecipeFile then refuses.
QString RecipeLogPath(const QString& pPath) {
  const QFileInfo info(pPath);
  return info.absolutePath() + "/LogFile_" + info.fileName();
}

void SaveRecipeLog(const QString& pPath, const QStringList& pLines) {
  platform::WriteFileWhole(pPath, (pLines.join('\n') + '\n').toUtf8());
}

// ---- costs ----

bool CostAccepted(Currency pCost, double pRetailPrice, double pVatPercent) {
  // A zero cost passes whatever the retail price is. At 15 % a cost of 101 needs 116.15, so it is
  // refused against 115.
  const double c = pCost.ToDouble();
  // Cost plus VAT may reach the retail price; the small margin keeps 100 at 15 % against 115 accepted.
  return pCost == Currency() || pRetailPrice + 1e-9 >= c + c * pVatPercent / 100;
}

// Returns an empty text on success and also when the product has no links, in which case its cost
// and flag are untouched. On refusal the links keep their refreshed costs, while the product keeps
// its old one.
QString RecalculateRecipeOfProduct(const QSqlDatabase& db, stock::TStockServices& pServices, int pProductID,
                                   double pRetailPrice, double pVatPercent) {
  ExecSql(db,
          "update MAKE set COSTPRICE = (select COSTPRICE from PRODUCT where PRODUCTID = MAKE.PRODUCTLINK) "
          "where PRODUCTID = ?",
          {pProductID});
  // The sum reads the link costs written just above, so the two statements must stay in this
  // order.
  QSqlQuery q = ExecSql(db, "select count(*), sum(QUANTITY * COSTPRICE) from MAKE where PRODUCTID = ?", {pProductID});
  if (!q.next() || q.value(0).toInt() == 0) return {};
  const Currency cost = Currency::FromDouble(q.value(1).toDouble()).Rounded(4);
  // Both values have been taken by now; finishing closes the cursor before the product is updated.
  q.finish();
  if (!CostAccepted(cost, pRetailPrice, pVatPercent)) return kCostMoreThanRetail;
  ExecSql(db, "update PRODUCT set COSTPRICE = ?, PLINKEDFLAG = true where PRODUCTID = ?", {cost.ToVariant(), pProductID});
  pServices.Update_Mod_Cost(pProductID, cost);
  return {};
}

namespace {

// Rows written a chunk to a statement: ids in one IN list, or id and cost pairs in one block.
constexpr int kIdChunk = 500;
// A full block binds 200 values, an id and a cost for each recipe.
constexpr int kCostChunk = 100;

// A count of 3 gives "?, ?, ?".
QString Marks(qsizetype pCount) {
  QStringList marks;
  for (qsizetype i = 0; i < pCount; ++i) marks << QStringLiteral("?");
  return marks.join(", ");
}

// Runs `pSql` (its `%1` the list of marks) for the ids, a chunk at a time; full chunks share one
// prepared statement.
void RunForIds(TPreparedStatements& sql, const char* pSql, const QList<int>& pIds) {
  // 1200 ids run as 500, 500 and 200. An empty list runs nothing, which matters because an empty
  // IN list is not valid SQL.
  for (qsizetype at = 0; at < pIds.size(); at += kIdChunk) {
    const QList<int> chunk = pIds.mid(at, kIdChunk);
    QVariantList params;
    for (int id : chunk) params << id;
    sql.Exec(QString(pSql).arg(Marks(chunk.size())), params);
  }
}

struct RNewCost {
  int ID;
  Currency Cost;
};

// The recipes' new costs, each with the has-links flag on.
void WriteCosts(TPreparedStatements& sql, const QList<RNewCost>& pCosts) {
  for (qsizetype at = 0; at < pCosts.size(); at += kCostChunk) {
    const QList<RNewCost> chunk = pCosts.mid(at, kCostChunk);
    QStringList inputs;
    QString body;
    QVariantList params;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
      // The names are numbered by position in the chunk, not by product, so full chunks produce
      // the same text and can share a prepared statement. The cost input takes its type from the
      // column it is written to.
      inputs << QString("ID%1 integer = ?, C%1 type of column PRODUCT.COSTPRICE = ?").arg(i);
      body += QString("  update PRODUCT set COSTPRICE = :C%1, PLINKEDFLAG = true where PRODUCTID = :ID%1;\n").arg(i);
      params << chunk[i].ID << chunk[i].Cost.ToVariant();
    }
    sql.Exec(QString("execute block (%1)\nas\nbegin\n%2end").arg(inputs.join(", "), body), params);
  }
}

// Flagged products without links lose the flag; the index on the flag finds them without reading
// every product.
void ClearFlagsWithoutLinks(const QSqlDatabase& db) {
  // A flag that is null counts as set here and becomes false when the product has no links.
  ExecSql(db,
          "update PRODUCT P set PLINKEDFLAG = false where (P.PLINKEDFLAG = true or P.PLINKEDFLAG is null) and not "
          "exists (select 1 from MAKE M where M.PRODUCTID = P.PRODUCTID)");
}

}  // namespace

// Each round first reads what is wrong, then writes it, and repeats because a changed recipe may
// itself be a component of another. The list is given as a subquery with its own values. The
// result names the recipes whose cost was refused in the end.
RRecalcResult RecalculateRecipes(const QSqlDatabase& db, stock::TStockServices& pServices, const RListed& pListed,
                                 double pVatPercent, const TProgress& pProgress) {
  // The listed recipes whose cost modifier options take, with the cost they have: the few products the
  // options name, not every recipe.
  QHash<int, Currency> optionCosts;
  {
    // Entries leave this map as their recipes are dealt with in the first round; what remains then
    // are options whose recipe is already right.
    QSqlQuery q = ExecSql(db,
                          "select RO.PRODUCTID, RO.COSTPRICE from (select distinct PID from QOPTION where PID > 0) O "
                          "join PRODUCT RO on RO.PRODUCTID = O.PID where exists (select 1 from MAKE M where "
                          "M.PRODUCTID = RO.PRODUCTID) and RO.PRODUCTID in (" +
                              pListed.Sql + ")",
                          pListed.Params);
    while (q.next()) optionCosts.insert(q.value(0).toInt(), Currency::FromVariant(q.value(1)));
  }
  // A fixed copy of the ids, needed because the map is emptied after the first round while later
  // rounds still ask which recipes the options use.
  const QList<int> optionList = optionCosts.keys();
  const QSet<int> optionIds(optionList.cbegin(), optionList.cend());

  // Every recipe's total at its components' current costs, as the links will have them (a component that
  // is gone adds nothing), in one aggregate over the links joined to their components. Only the rows with
  // something to do come back: a recipe without its flag, and a listed recipe whose links are stale, whose
  // cost moves or that may cost more than its retail price (the margin keeps the exact check, made here, on
  // the safe side). The list is asked only of those. The first row also brings the number of recipes and
  // of flagged products, so the flags of products without links are looked at only when they differ.
  const QString listed = "RX.PRODUCTID in (" + pListed.Sql + ")";
  const QString sql =
      "select RX.PRODUCTID, RP.PRODUCTNAME, RP.RETAILPRICE, RP.COSTPRICE, RP.PLINKEDFLAG, RX.TOTAL, RX.STALE, iif(" +
      listed +
      ", 1, 0), RX.RECIPES, iif(RX.RN = 1, (select count(*) from PRODUCT RF where RF.PLINKEDFLAG = true or "
      "RF.PLINKEDFLAG is null), null) from (select RT.*, count(*) over () as RECIPES, row_number() over () as RN "
      "from (select RM.PRODUCTID, sum(RM.QUANTITY * RC.COSTPRICE) as TOTAL, sum(iif(RM.COSTPRICE is distinct from "
      "RC.COSTPRICE, 1, 0)) as STALE from MAKE RM left join PRODUCT RC on RC.PRODUCTID = RM.PRODUCTLINK group by "
      "RM.PRODUCTID) RT) RX join PRODUCT RP on RP.PRODUCTID = RX.PRODUCTID where RX.RN = 1 or RP.PLINKEDFLAG is not "
      "true or ((RX.STALE > 0 or RX.TOTAL is distinct from RP.COSTPRICE or coalesce(RP.RETAILPRICE, 0) < "
      "coalesce(RX.TOTAL, 0) * cast(? as double precision) + 0.01) and " +
      listed + ")";
  // The order follows the places in the text: the list inside the iif, the VAT factor, then the
  // list in the where clause. At 15 % the factor is 1.15.
  const QVariantList params = pListed.Params + QVariantList{1 + pVatPercent / 100} + pListed.Params;

  // Kept outside the loop so that statements with the same text can be used again in later rounds.
  TPreparedStatements writes(db);
  // Keyed by id, so a later round can withdraw a refusal once a component has become cheaper.
  QHash<int, QString> issueOf;
  bool flagsWithoutLinks = true;
  // A recipe made of another listed recipe takes that one's new cost in the next round (four levels, as
  // the cost walks go); a round that changes no cost is the last.
  for (int round = 1; round <= 4; ++round) {
    QList<int> stale, flagOnly;
    QList<RNewCost> costs;
    QList<RNewCost> options;
    QSet<int> seen;
    // The counts stay at -1 when the row that carries them does not come back, for example because
    // its product is gone; the flags are then checked anyway.
    qint64 recipes = -1, flaggedProducts = -1, unflaggedRecipes = 0;
    {
      QSqlQuery q = ExecSql(db, sql, params);
      while (q.next()) {
        const int id = q.value(0).toInt();
        seen.insert(id);
        const QVariant flagValue = q.value(4);
        const bool flag = flagValue.toBool();
        // A null flag is left out because the count of flagged products includes nulls. With 10
        // recipes, 2 of them false and 1 null, 8 flagged products are expected; a count of 9 means
        // that one without links still has the flag.
        if (!flagValue.isNull() && !flag) ++unflaggedRecipes;
        if (!q.value(9).isNull()) {
          recipes = q.value(8).toLongLong();
          flaggedProducts = q.value(9).toLongLong();
        }
        // A recipe outside the list has only its flag put right; its cost and links stay as they
        // are.
        if (q.value(7).toInt() == 0) {
          if (!flag) flagOnly << id;
          continue;
        }
        const Currency cost = Currency::FromDouble(q.value(5).toDouble()).Rounded(4);
        // Each link takes its component's cost, also when the recipe's own cost is refused.
        if (q.value(6).toInt() > 0) stale << id;
        if (!CostAccepted(cost, Currency::FromVariant(q.value(2)).ToDouble(), pVatPercent)) {
          issueOf.insert(id, q.value(1).toString());
          // A refused cost must not reach the options, so the entry goes before the remaining ones
          // are sent with the costs they have.
          optionCosts.remove(id);
          // The flag is written on its own here, since a refused recipe is not among those that
          // WriteCosts updates.
          if (!flag) flagOnly << id;
          continue;
        }
        issueOf.remove(id);
        // A missing flag is enough to put a recipe here even when its cost is unchanged, because
        // WriteCosts sets both.
        if (cost != Currency::FromVariant(q.value(3)) || !flag) costs << RNewCost{id, cost};
        if (optionIds.contains(id)) {
          options << RNewCost{id, cost};
          optionCosts.remove(id);
        }
      }
    }
    // Every unflagged recipe came back. The rounds write flags only on recipes, so the first one tells
    // whether some flagged product is no recipe.
    if (round == 1) flagsWithoutLinks = recipes < 0 || flaggedProducts != recipes - unflaggedRecipes;
    // A listed recipe that did not come back is accepted at the cost it has, and so are its options.
    for (auto it = issueOf.begin(); it != issueOf.end();)
      it = seen.contains(it.key()) ? std::next(it) : issueOf.erase(it);
    if (round == 1) {
      // These recipes needed no change of cost, yet their options still receive the cost the
      // product has.
      for (auto it = optionCosts.cbegin(); it != optionCosts.cend(); ++it) options << RNewCost{it.key(), it.value()};
      optionCosts.clear();
    }
    const qint64 steps = stale.size() + flagOnly.size() + costs.size() + options.size();
    qint64 done = 0;
    // Only the first round reports, so the progress does not start again from zero in later ones.
    const auto step = [&](qint64 n) {
      done += n;
      if (pProgress && round == 1) pProgress(done, steps);
    };
    // The links are refreshed before WriteCosts changes any product, so they hold the same
    // component costs that the totals were summed from. Components that change below show up as
    // stale links in the next round.
    RunForIds(writes,
              "update MAKE set COSTPRICE = (select COSTPRICE from PRODUCT where PRODUCTID = MAKE.PRODUCTLINK) where "
              "PRODUCTID in (%1)",
              stale);
    step(stale.size());
    RunForIds(writes, "update PRODUCT set PLINKEDFLAG = true where PRODUCTID in (%1)", flagOnly);
    step(flagOnly.size());
    WriteCosts(writes, costs);
    step(costs.size());
    for (const RNewCost& o : options) pServices.Update_Mod_Cost(o.ID, o.Cost);
    step(options.size());
    // Totals depend on the components' product costs, so a round that wrote only links, flags or
    // options cannot change another recipe.
    if (costs.isEmpty()) break;
  }
  if (flagsWithoutLinks) ClearFlagsWithoutLinks(db);

  QMap<QString, QString> issues;  // by name, for the list's order
  // The zero character sorts before all others, so "Pie" comes ahead of "Pie crust", and the id
  // keeps two recipes of the same name as separate entries.
  for (auto it = issueOf.cbegin(); it != issueOf.cend(); ++it)
    issues.insert(it.value() + QChar(0) + QString::number(it.key()), it.value() + " Error: " + kCostMoreThanRetail);
  RRecalcResult result;
  result.Issues = issues.values();
  return result;
}

void ResetRecipeFlags(const QSqlDatabase& db) {
  // Only the rows whose flag is wrong are written: flagged products without links, then products with
  // links that are not flagged, found from the links rather than by probing every product.
  ClearFlagsWithoutLinks(db);
  // "is not true" also catches a null flag, which the statement above leaves alone on products
  // with links.
  ExecSql(db,
          "merge into PRODUCT P using (select distinct PRODUCTID from MAKE) M on P.PRODUCTID = M.PRODUCTID when "
          "matched and P.PLINKEDFLAG is not true then update set PLINKEDFLAG = true");
}

// Hands over the cost each product has now, without working out any recipe, so recipe costs should
// be brought up to date first. Returns the number of products handled.
int RecalculateModifierCosts(const QSqlDatabase& db, stock::TStockServices& pServices, const TProgress& pProgress) {
  QList<QPair<int, Currency>> products;
  {
    // A product used by several options comes back once. The list is read to its end before the
    // first update.
    QSqlQuery q = ExecSql(db,
                          "select distinct PRODUCT.PRODUCTID, PRODUCT.COSTPRICE from QOPTION, PRODUCT where QOPTION.PID > 0 "
                          "and QOPTION.PID = PRODUCT.PRODUCTID");
    while (q.next()) products.append({q.value(0).toInt(), Currency::FromVariant(q.value(1))});
  }
  for (qsizetype i = 0; i < products.size(); ++i) {
    pServices.Update_Mod_Cost(products[i].first, products[i].second);
    if (pProgress) pProgress(i + 1, products.size());
  }
  return int(products.size());
}

// Removes the links and the flag but not the products themselves, whose cost also stays as it was.
// All of them get the same LOGDATE.
void DeleteRecipeItems(const QSqlDatabase& db, const QList<int>& pProducts, const TProgress& pProgress) {
  const QDateTime now = platform::Clock::Now();
  for (qsizetype i = 0; i < pProducts.size(); ++i) {
    ExecSql(db, "update PRODUCT set PLINKEDFLAG = false, LOGDATE = ? where PRODUCTID = ?", {now, pProducts[i]});
    ExecSql(db, "delete from MAKE where PRODUCTID = ?", {pProducts[i]});
    if (pProgress) pProgress(i + 1, pProducts.size());
  }
}

// ---- exports ----

RRecipeExportInfo RecipeExportInfo(TRecipeExport pExport) {
  switch (pExport) {
    case TRecipeExport::Recipes: return {"Recipe_Pizza_Export", "Recipe_Pizza_Export.csv"};
    case TRecipeExport::Cascades: return {"Recipe_Beer_Export", "Recipe_Beer_Export.csv"};
    case TRecipeExport::RecipesAndModifiers: return {"Recipe_And_Modifier", "Recipe_And_Modifier.csv"};
    case TRecipeExport::Modifiers: return {"Modifier_Export", "Modifier_Export.csv"};
  }
  return {};
}

namespace {

// The made product's columns; `?` is the VAT factor, bound once per place.
const QString kNet = "(P.RETAILPRICE - P.RETAILPRICE * cast(? as double precision))";
// The places %1 to %3 are left for the link type, unit and category. The net price stands here
// four times, so each use brings four VAT values to bind. With a retail price of 100, a factor of
// 0.2 and a cost of 60, the net is 80, the profit 20 and the margin 25 %. A net of zero gives a
// margin of 0 instead of a division error.
QString ProductColumns() {
  return "cast(P.PRODUCTNAME as varchar(200)) as \"ProductName\", %1 as \"LinkType\", %2 as \"UNIT\", %3 as "
         "\"Category\", P.RETAILPRICE as \"RETAILPRICE\", P.COSTPRICE as \"COSTPRICE\", "
         "cast(iif(cast(" + kNet + " as numeric(18, 4)) = 0, 0, (" + kNet + " - P.COSTPRICE) / cast(" + kNet +
         " as numeric(18, 4)) * 100) as numeric(18, 2)) as \"AvgCostMargin\", cast(P.BASEGP as double precision) as "
         "\"BASEGP\", cast(" + kNet + " - P.COSTPRICE as numeric(18, 2)) as \"NetProfit\", ";
}

// The condition must bring its own leading space and "where", or be empty for all links. The left
// join keeps a link whose component is gone, with its item columns null. The order of the columns
// has to match the indexes used in ReadRecipeFile.
QString LinkRows(const QString& pWhere) {
  return "select " +
         ProductColumns().arg("cast(M.MAKETYPE as varchar(20))", "cast(P.UNIT as varchar(20))",
                              "cast(P.CATEGORIE as varchar(255))") +
         "cast(L.CATEGORIE as varchar(255)) as \"LinkedItemCat\", cast(L.PRODUCTNAME as varchar(255)) as "
         "\"LinkedItemName\", cast((select first 1 S.COMPANYNAME from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = "
         "R.SUPPLIERID where R.PRODUCTID = M.PRODUCTLINK) as varchar(200)) as \"Supplier\", "
         "cast(L.COSTPRICE as numeric(18, 4)) as \"LinkedItemCost\", cast(iif(M.QUANTITY = 0, 0, M.COSTPRICE * "
         "M.QUANTITY / M.QUANTITY) as numeric(18, 4)) as \"ItemUnit\", cast(L.UNIT as varchar(20)) as \"LinkedUnit\", "
         "cast(M.QUANTITY as double precision) as \"QUANTITY\", cast(M.PERKG as varchar(10)) as \"PERKG\", "
         "cast(M.COSTPRICE * M.QUANTITY as numeric(18, 4)) as \"recipeCost\" from MAKE M join PRODUCT P on "
         "P.PRODUCTID = M.PRODUCTID left join PRODUCT L on L.PRODUCTID = M.PRODUCTLINK" +
         pWhere;
}

}  // namespace

QString RecipeExportSql(TRecipeExport pExport) {
  switch (pExport) {
    case TRecipeExport::Recipes:
      // The coalesce keeps links without a kind in this export; a plain comparison with null would
      // drop them from both this one and the cascades.
      return LinkRows(" where lower(coalesce(M.MAKETYPE, '')) <> 'consists'") + " order by M.PRODUCTID, M.LINKID";
    case TRecipeExport::Cascades:
      return LinkRows(" where lower(M.MAKETYPE) = 'consists'") + " order by 1, M.LINKID";
    case TRecipeExport::RecipesAndModifiers:
      // The second select must match the first in number, order and type of columns, since a union
      // takes its names from the first. Sorting is by position for the same reason; "2 desc" puts
      // a product's "units" rows before "modifier" and those before "consists".
      return LinkRows(QString()) + " union all select " +
             ProductColumns().arg("cast('modifier' as varchar(20))", "cast('unit' as varchar(20))",
                                  "cast('modifiers' as varchar(255))") +
             "cast(Q.QUESTION as varchar(255)), cast(O.OPTIONS as varchar(255)), cast('Index ' || "
             "coalesce(O.QOPTION_ORDER, 10) as varchar(200)), cast(O.COST as numeric(18, 4)), cast(O.RETAIL as "
             "numeric(18, 4)), cast('unit' as varchar(20)), cast(O.QTY as double precision), cast('no' as varchar(10)), "
             "cast(O.COST as numeric(18, 4)) from QPRODUCT Q join QOPTION O on O.QID = Q.QID join QPRODUCTLINK QL on "
             "QL.QID = Q.QID join PRODUCT P on P.PRODUCTID = QL.PID order by 1, 2 desc, 10, 12";
    case TRecipeExport::Modifiers:
      return "select P.PRODUCTNAME, P.INVDESCRIPTION, P.CATEGORIE, P.UNIT, P.COSTPRICE, Q.QUESTION, O.OPTIONS, O.RETAIL, "
             "O.COST, O.QTY, O.PID, O.QOPTION_ORDER from QPRODUCT Q join PRODUCT P on P.PRODUCTID = Q.PID join QOPTION O "
             "on O.QID = Q.QID order by P.PRODUCTNAME, Q.QUESTION, O.QOPTION_ORDER, O.OID";
  }
  return {};
}

// Must agree with RecipeExportSql: the modifier statement has no places, the other three have.
bool RecipeExportTakesVat(TRecipeExport pExport) { return pExport != TRecipeExport::Modifiers; }

void ReadRecipeExport(const QSqlDatabase& db, TRecipeExport pExport, double pVatFactor, QStringList& pColumns,
                      QList<QVariantList>& pRows) {
  const QString sql = RecipeExportSql(pExport);
  QVariantList params;
  // The places are counted in the text, four for one select and eight for the union, so a question
  // mark inside a literal would be counted too and spoil the binding.
  if (RecipeExportTakesVat(pExport))
    for (qsizetype n = sql.count('?'); n > 0; --n) params << pVatFactor;
  QSqlQuery q = ExecSql(db, sql, params);
  const QSqlRecord record = q.record();
  // The caller's lists are emptied only after the statement has run. The column names are filled
  // in even when there are no rows.
  pColumns.clear();
  pRows.clear();
  for (int i = 0; i < record.count(); ++i) pColumns << record.fieldName(i);
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < record.count(); ++i) row << q.value(i);
    pRows << row;
  }
}

}  // namespace recipes
