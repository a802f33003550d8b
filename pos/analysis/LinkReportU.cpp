/*
 * Gathers all recipe lines with one query into a hash keyed by product id, walks the caller's data
 * set to turn each product and its recipe lines into rows of text, and prints those rows through a
 * title, a page header and a data band. The field names tie the stages together: a row value is
 * printed only if its key stands in the field array. The database is only read, and a null data
 * set leaves the row list empty.
 */
#include "pos/analysis/LinkReportU.h"

#include <QtCore/QHash>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "pos/core/DBGrid.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

// Filled by position from the query, so the member order matters: swapping two members of the same
// type would still compile and put values in the wrong column.
struct RComponent {
  QString Name;
  Currency Cost, ItemCost;
  double Quantity = 0;
  QString PerKg, Category;
  Currency Retail;
};

QString Money(const QVariant& v) { return Currency::FromVariant(v).Format(2); }

// Four parallel arrays, one index per column. Index 2 is GP %: it starts at 80, is 15 wide and
// ends at 95, one unit before Retail at 96. A new column needs an entry in each array and a higher
// limit in both layout loops.
const char* const kFields[] = {"NAME", "PERKG", "GP", "RETAIL", "UNITCOST", "QTY", "CATEGORY", "ITEMCOST"};
const char* const kCaptions[] = {"Product Name", "Sold P/Qty", "GP %",     "Retail",
                                 "Unit Cost",    "Qty Used",   "Category", "Item Cost"};
const double kLeft[] = {0, 62, 80, 96, 116, 136, 152, 172};
const double kWidth[] = {61, 17, 15, 19, 19, 15, 19, 18};

}  // namespace

platform::PreparedReport TLinkReport::Prepare(const QSqlDatabase& db) const {
  QHash<int, QList<RComponent>> components;
  // The left join keeps a recipe line whose product row is missing, with an empty name. Sorting by
  // LINKID within a product fixes the order in which its lines are appended and printed.
  QSqlQuery q = ExecSql(db,
                        "select M.PRODUCTID, C.PRODUCTNAME, M.COSTPRICE, M.QUANTITY, "
                        "cast(M.QUANTITY * M.COSTPRICE as decimal(15,2)), C.SELPERKILOGRAM, C.CATEGORIE, "
                        "C.RETAILPRICE from MAKE M "
                        "left join PRODUCT C on C.PRODUCTID = M.PRODUCTLINK order by M.PRODUCTID, M.LINKID");
  while (q.next())
    components[q.value(0).toInt()].append({q.value(1).toString(), Currency::FromVariant(q.value(2)),
                                           Currency::FromVariant(q.value(4)), q.value(3).toDouble(),
                                           q.value(5).toString(), q.value(6).toString(),
                                           Currency::FromVariant(q.value(7))});

  platform::ReportListDataSource rows;
  if (DataSet) {
    // A field name the data set lacks gives an invalid variant, which prints as empty text, or as
    // 0 for the product id.
    const auto field = [&](int row, const QString& name) {
      const int i = DataSet->FieldIndex(name);
      return i < 0 ? QVariant() : DataSet->Value(row, i);
    };
    for (int r = 0; r < DataSet->RecordCount(); ++r) {
      rows.AddRow({{"NAME", field(r, ProductNameField).toString()},
                   {"PERKG", field(r, PerKgField).toString()},
                   {"GP", Money(field(r, GPPerField))},
                   {"RETAIL", Money(field(r, RetailPriceField))},
                   {"UNITCOST", Money(field(r, CostPriceField))},
                   {"QTY", QString()},
                   {"CATEGORY", field(r, CategorieField).toString()},
                   {"ITEMCOST", QString()}});
      // A product without a recipe gets an empty list here and so prints as a single row.
      for (const RComponent& c : components.value(field(r, ProductIDField).toInt()))
        // One line per recipe line, in every column: name, per-weight flag, retail, unit cost, quantity used
        // (three decimals), category and item cost.
        rows.AddRow({{"NAME", "    " + c.Name},
                     {"PERKG", c.PerKg},
                     {"GP", QString()},
                     {"RETAIL", c.Retail.Format(2)},
                     {"CATEGORY", c.Category},
                     {"UNITCOST", c.Cost.Format(2)},
                     {"QTY", QString::number(c.Quantity, 'f', 3)},
                     {"ITEMCOST", c.ItemCost.Format(2)}});
    }
  }

  platform::Report r;
  r.name = QStringLiteral("TLinkReport");
  r.jobTitle = Title;
  r.printerName = PrinterName;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 16);
  auto& heading = title.AddMemo("Heading", 0, 0, 130, 8, "Recipe Report");
  heading.font.bold = true;
  heading.font.pointSize = 14;
  heading.allowExpressions = false;
  auto& date = title.AddMemo("DateLabel", 130, 0, 60, 6, DateLabel);
  date.hAlign = ReportHAlign::Right;
  date.allowExpressions = false;
  auto& header = r.AddBand("Header", ReportBandType::PageHeader, 7);
  for (int i = 0; i < 8; ++i) {
    auto& c = header.AddMemo(QString("Col%1").arg(i), kLeft[i], 0, kWidth[i], 6, kCaptions[i]);
    c.font.bold = true;
    c.font.pointSize = 9;
    c.allowExpressions = false;
    // Columns 2 to 5 and 7 hold figures and are aligned right; 0, 1 and 6 hold text. The data loop
    // repeats this test so that values stand under their captions.
    if (i >= 2 && i != 6) c.hAlign = ReportHAlign::Right;
  }
  auto& data = r.AddBand("Products", ReportBandType::MasterData, 5);
  data.dataSource = "Products";
  for (int i = 0; i < 8; ++i) {
    auto& m = data.AddMemo(QString("D%1").arg(kFields[i]), kLeft[i], 0, kWidth[i], 5,
                           QString("[%1]").arg(kFields[i]));
    m.font.pointSize = 9;
    if (i >= 2 && i != 6) m.hAlign = ReportHAlign::Right;
  }
  // The rows are a local handed over by address, so the report has to be prepared before this
  // function ends.
  r.SetDataSource("Products", &rows);
  return r.Prepare();
}
