/*
 * Lays out the stock adjustments list as a report and fills it from the history rows. The
 * constructor builds the bands and their objects once; Prepare then sets texts, headings and
 * visibility from the public fields, so the caller has to set those before calling it. One table
 * of places drives both steps, and its slot names tie heading, detail memo and row value together.
 * Positions are fixed at construction, so switching between the quantity and price marks changes
 * what a place shows but not where it stands.
 */
#include "pos/stockcounts/STockTakeRep.h"

#include <QtCore/QLocale>

#include "pos/stockcounts/StockHistory.h"
#include "pos/stockcounts/StockReportParts.h"

namespace stockcounts {

namespace {

using platform::ReportBandType;
using platform::ReportHAlign;

// Hidden suppresses the printed object; the row value is still filled in when the place has a
// field.
enum class TPrint { Text, TwoDecimals, Hidden };

// One place of the header and detail bands, as the quantity mark and the price mark fill it.
struct RPlace {
  // Stem of the object names (slot + "Head", slot + "Text") and key of the value in each row.
  // Prepare compares against "Name" and "InvDesc", so renaming those two means changing it as
  // well.
  const char* slot;
  double width;
  const char* qtyHeading;
  const char* qtyField;
  TPrint qtyPrint;
  const char* priceHeading;  // null: the place is not printed under the price mark
  const char* priceField;
  TPrint pricePrint;
};

// The widths add up to 277, the right edge the title and summary texts also keep to; widening one
// place means narrowing another. InvDesc has no field because its text comes from the
// InvDescription callback.
const RPlace kPlaces[] = {
    {"Name", 58, "Product Name", "ProductName", TPrint::Text, "Product Name", "ProductName", TPrint::Text},
    {"InvDesc", 40, "Inv Desc", "", TPrint::Text, "", "", TPrint::Text},
    {"ItemCode", 0, "Item code", "ItemCode", TPrint::Hidden, nullptr, nullptr, TPrint::Hidden},
    {"Before", 16, "before", "QTYold", TPrint::TwoDecimals, "Cost old", "ProdCostOld", TPrint::TwoDecimals},
    {"SetTo", 16, "set to", "QTY", TPrint::Text, nullptr, nullptr, TPrint::Hidden},
    {"Diff", 16, "Diff", "QtyVAR", TPrint::TwoDecimals, "Cost new", "ProdCostNew", TPrint::TwoDecimals},
    {"Losses", 18, "Losses", "CostNeg", TPrint::TwoDecimals, "% Diff", "Per_Cost_Var", TPrint::TwoDecimals},
    {"Gains", 18, "Gains", "CostPos", TPrint::TwoDecimals, "Selling old", "ProdRetailOld", TPrint::TwoDecimals},
    {"Cost", 18, "Cost price", "CostPrice", TPrint::TwoDecimals, "Selling new", "ProdRetailNew", TPrint::TwoDecimals},
    {"Date", 30, "Date", "PROCESS_TIMESTAMP", TPrint::Text, "% Diff", "Per_Retail_Var", TPrint::Text},
    {"Type", 22, "Type", "STOCKTAKE_TYPE", TPrint::Text, "Date", "AddDate", TPrint::Text},
    {"DoneBy", 25, "Done by", "doneBy", TPrint::Text, "Done by", "doneBy", TPrint::Text},
};

// Returns the new object so that a caller can set its alignment in the same statement.
platform::ReportObject& Text(platform::ReportBand& band, const QString& name, double left, double top, double width,
                             double height, const QString& text = {}, double points = 8, bool bold = false) {
  return ReportText(band, name, left, top, width, height, text, points, bold, false);
}

// A value as the list holds it: times as the grid writes them.
QString Held(const QVariant& pValue) {
  // The C locale keeps the output independent of the machine's settings. Doubles get 15
  // significant digits, which hides binary remainders: 0.1 + 0.2 reads "0.3".
  if (pValue.typeId() == QMetaType::QDateTime)
    return QLocale::c().toString(pValue.toDateTime(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  if (pValue.typeId() == QMetaType::QDate) return QLocale::c().toString(pValue.toDate(), QStringLiteral("dd/MM/yyyy"));
  if (pValue.typeId() == QMetaType::Double) return QString::number(pValue.toDouble(), 'g', 15);
  return pValue.toString();
}

}  // namespace

QString TwoDecimals(const QString& pText) {
  bool ok = false;
  // The text is read with a decimal point whatever the locale, so "12.5" becomes "12.50" while
  // "12,5" and empty text come back unchanged.
  const double v = pText.trimmed().toDouble(&ok);
  return ok ? QString::number(v, 'f', 2) : pText;
}

TStockTakeRepF::TStockTakeRepF() {
  Report.name = QStringLiteral("TStockTakeRepF");
  Report.jobTitle = QStringLiteral("Stock audit trail");
  Report.page.width = 297;
  Report.page.height = 210;
  Report.page.printIfEmpty = true;

  platform::ReportBand& title = Report.AddBand("Title", ReportBandType::ReportTitle, 24);
  Text(title, "TitleLabel", 0, 0, 180, 8, "Stock audit trail", 14, true);
  Text(title, "FilterLabel", 0, 9, 200, 6);
  Text(title, "SortLabel", 0, 15, 200, 6);
  Text(title, "PrintedLabel", 200, 0, 77, 5).hAlign = ReportHAlign::Right;
  platform::ReportObject& page = title.AddMemo("PageLabel", 200, 6, 77, 5, "Page [Page]");
  page.font.pointSize = 8;
  page.hAlign = ReportHAlign::Right;

  platform::ReportBand& columns = Report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  columns.frame.sides = platform::FrameBottom;
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 5);
  // Must be the name Prepare gives to SetDataSource, and the header below must be the name of the
  // column band.
  detail.dataSource = QStringLiteral("Lines");
  detail.header = QStringLiteral("ColumnHeader");
  double left = 0;
  // Places follow one another by their full width: Name at 0, InvDesc at 58, ItemCode at 98. Since
  // ItemCode is 0 wide, Before also starts at 98. Each object is 1 narrower than its place to
  // leave a gap, and the maximum keeps ItemCode from getting -1.
  for (const RPlace& p : kPlaces) {
    const QString slot = QString::fromLatin1(p.slot);
    Text(columns, slot + "Head", left, 1, std::max(p.width - 1, 0.0), 5, {}, 8, true);
    platform::ReportObject& d = detail.AddMemo(slot + "Text", left, 0.5, std::max(p.width - 1, 0.0), 4, "[" + slot + "]");
    d.font.pointSize = 8;
    left += p.width;
  }

  platform::ReportBand& summary = Report.AddBand("Summary", ReportBandType::Summary, 34);
  summary.frame.sides = platform::FrameTop;
  Text(summary, "TotalsLabel", 0, 2, 40, 6, "TOTALS", 10, true);
  const char* const totals[][2] = {{"Losses", "LossText"},
                                   {"Gains", "GainText"},
                                   {"Nett amount", "NettText"},
                                   {"Cost of products in stock", "CostInStockText"}};
  double top = 9;
  for (const auto& [caption, value] : totals) {
    // The caption's object name is derived from the value's, "LossText" giving "LossCaption", so
    // the value names must keep "Text" in them.
    Text(summary, QString(value).replace("Text", "Caption"), 0, top, 45, 5, caption);
    Text(summary, value, 46, top, 40, 5);
    top += 6;
  }
  Text(summary, "CreatedText", 180, 9, 97, 5).hAlign = ReportHAlign::Right;
  Text(summary, "ProcessedText", 180, 15, 97, 5).hAlign = ReportHAlign::Right;
}

platform::PreparedReport TStockTakeRepF::Prepare(const THistoryRows& pRows, const QList<int>& pListed) {
  Report.printerName = PrinterName;
  Report.Object("FilterLabel").text = FilterString;
  Report.Object("SortLabel").text = SortedBy;
  Report.Object("PrintedLabel").text = "Printed " + QLocale::c().toString(Printed, QStringLiteral("dd/MM/yyyy hh:mm"));
  Report.Object("LossText").text = Losses;
  Report.Object("GainText").text = Gains;
  Report.Object("NettText").text = Nett;
  Report.Object("CostInStockText").text = CostInStock;
  Report.Object("CreatedText").text = "Created: " + Created;
  Report.Object("ProcessedText").text = "Processed: " + Processed;
  // Set on each call, so a report used again under the other mark gets its totals back.
  Report.SetBandVisible("Summary", !PriceMark);

  for (const RPlace& p : kPlaces) {
    const QString slot = QString::fromLatin1(p.slot);
    QString heading = QString::fromLatin1(PriceMark ? p.priceHeading : p.qtyHeading);
    // A null price heading drops the place under the price mark; SetTo and ItemCode are left out
    // that way.
    bool shown = (PriceMark ? p.priceHeading != nullptr : true) && (PriceMark ? p.pricePrint : p.qtyPrint) != TPrint::Hidden;
    if (slot == QLatin1String("Name") && ByCategory) heading = QStringLiteral("Category");
    // The invoice description follows its own switch instead of the table. Under the price mark
    // its heading stays hidden even when the descriptions print.
    if (slot == QLatin1String("InvDesc")) shown = ShowInvDesc;
    Report.Object(slot + "Head").text = heading;
    Report.Object(slot + "Head").visible = shown && !(PriceMark && slot == QLatin1String("InvDesc"));
    Report.Object(slot + "Text").visible = shown;
  }

  platform::ReportListDataSource lines;
  // pListed holds row numbers of pRows, and the lines print in its order.
  for (int row : pListed) {
    QVariantMap values;
    for (const RPlace& p : kPlaces) {
      const QString slot = QString::fromLatin1(p.slot);
      QString field = QString::fromLatin1(PriceMark ? (p.priceField ? p.priceField : "") : p.qtyField);
      const TPrint print = PriceMark ? p.pricePrint : p.qtyPrint;
      if (slot == QLatin1String("Name") && ByCategory) field = QStringLiteral("Category");
      QString text;
      if (slot == QLatin1String("InvDesc")) {
        // The callback is tested too, because calling an empty std::function throws.
        if (ShowInvDesc && InvDescription) text = InvDescription(pRows.Text(row, "PRODUCTNAME"));
      } else if (!field.isEmpty()) {
        text = Held(pRows.Value(row, field));
        // Rounding works on the text from Held, so a date or a word in such a place passes through
        // as it is.
        if (print == TPrint::TwoDecimals) text = TwoDecimals(text);
      }
      values.insert(slot, text);
    }
    lines.AddRow(values);
  }
  // The report gets the address of a local, so preparing has to happen within this call, after the
  // rows are complete.
  Report.SetDataSource("Lines", &lines);
  return Report.Prepare();
}

}  // namespace stockcounts
