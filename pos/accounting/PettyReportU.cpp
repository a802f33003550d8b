/*
 * Builds the expense lists and fills them from a data set. `TBookRows` converts the rows to text
 * and adds up the VAT once, in its constructor, and both outputs read from it. `TBookReport` makes
 * its bands from a column table; callers may then change bindings and visibility before `Prepare`
 * writes the field expressions and lets the report pull the rows. `Sheet` takes the same bindings
 * and switches straight to lines of text. A derived class must call `AddTotals` in its
 * constructor, because `Prepare` looks up the VAT labels by name.
 */
#include "pos/accounting/PettyReportU.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include "platform/Clock.h"
#include "pos/accounting/BookViews.h"
#include "pos/core/DBGrid.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace {

QString Printed(const QVariant& pValue) {
  // `Currency` gets its type id at run time, so it cannot be a case label below and is tested
  // first.
  if (pValue.metaType() == QMetaType::fromType<Currency>()) return pValue.value<Currency>().Format(2);
  switch (pValue.metaType().id()) {
    case QMetaType::QDate:
      return QLocale().toString(pValue.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
      // The time of day is dropped, so a date-time prints like a plain date.
      return QLocale().toString(pValue.toDateTime().date(), QLocale::ShortFormat);
    default:
      return pValue.toString();
  }
}

}  // namespace

// ---- the rows ----

TBookRows::TBookRows(const TClientDataSet& pRows) : fFields(pRows.FieldNames()) {
  const int vat = pRows.FieldIndex("VAT"), payment = pRows.FieldIndex("Payment");
  Currency running;
  // The leading zero is the total before row 0, which makes this list one longer than `fValues`
  // and keeps `back()` valid for an empty view.
  fRunningVAT.push_back(running);
  for (int r = 0; r < pRows.RecordCount(); ++r) {
    QStringList values;
    for (int f = 0; f < fFields.size(); ++f) values << Printed(pRows.Value(r, f));
    fValues.push_back(values);
    // A view without VAT or Payment leaves the total as it is.
    if (vat >= 0 && payment >= 0) {
      const Currency amount = accounting::MoneyOf(pRows.Value(r, vat));
      // A CREDIT row with VAT 10.00 followed by a CASH row with 4.00 gives the entries 0, 10.00
      // and 6.00.
      if (pRows.Value(r, payment).toString().compare(QLatin1String("CREDIT"), Qt::CaseInsensitive) == 0) running += amount;
      else running -= amount;
    }
    fRunningVAT.push_back(running);
  }
}

QVariant TBookRows::Value(const QString& pField) const {
  // Entry `fPos` leaves out the row now being read. Once the rows are used up, the index stops at
  // the final entry, the total of the whole list.
  if (pField == QLatin1String("GTotalVAT"))
    return fPos == 0 ? QStringLiteral("0") : fRunningVAT[std::min(fPos, fValues.size())].FormatCurrency();
  for (int f = 0; f < fFields.size(); ++f) {
    if (fFields[f].compare(pField, Qt::CaseInsensitive) != 0) continue;
    if (fValues.empty()) return QString();
    // After the last `Next` the position is one past the end, so a field asked for then still
    // gives the last row's text.
    return fValues[std::min(fPos, fValues.size() - 1)][f];
  }
  return {};
}

// `pRow` must lie between 0 and `Count()` - 1; unlike `Value`, this ignores the current position
// and does not clamp.
QString TBookRows::Text(int pRow, const QString& pField) const {
  for (int f = 0; f < fFields.size(); ++f)
    if (fFields[f].compare(pField, Qt::CaseInsensitive) == 0) return fValues[size_t(pRow)][f];
  return {};
}

// ---- the shared layout ----

TBookReport::TBookReport(const QString& pName, bool pLandscape, const std::vector<RColumn>& pColumns)
    : fColumns(pColumns) {
  Report.name = pName;
  Report.jobTitle = QStringLiteral("Expenses");
  if (pLandscape) {
    Report.page.width = 297;
    Report.page.height = 210;
  }
  // The width depends on the page size, so the landscape switch has to come first.
  const double width = Report.page.width - Report.page.leftMargin - Report.page.rightMargin;
  platform::ReportBand& header = Report.AddBand("PageHeader", ReportBandType::PageHeader, 24);
  platform::ReportObject& title = header.AddMemo("TitleLabel", 0, 0, width, 7);
  title.font.bold = true;
  title.font.pointSize = 12;
  header.AddMemo("RLabel", 0, 8, width, 8, "Expenses").font.pointSize = 14;
  header.AddMemo("EDateLabel", 0, 17, width, 6);
  platform::ReportBand& columns = Report.AddBand("ColumnHeader", ReportBandType::Header, 7);
  platform::ReportBand& detail = Report.AddBand("Detail", ReportBandType::MasterData, 6);
  detail.dataSource = QStringLiteral("Rows");
  // Ties the column captions to the detail band by name.
  detail.header = columns.name;
  for (const RColumn& c : fColumns) {
    platform::ReportObject& label = columns.AddMemo(c.Label, c.Left, 0, c.Width, 6, c.Caption);
    label.font.bold = true;
    label.visible = c.On;
    label.gapX = 0.8;
    platform::ReportObject& item = detail.AddMemo(c.Item, c.Left, 0, c.Width, 5.5);
    item.font.pointSize = 9;
    item.gapX = 0.8;
    item.visible = c.On;
    // An item without a field stays out of the map, so `Field` returns an empty string for it and
    // `Prepare` leaves it blank.
    if (c.Field) fFields[c.Item] = c.Field;
  }
  columns.AddLine("HeaderLine", 0, 6.5, width, 6.5);
}

void TBookReport::AddTotals(platform::ReportBand& pBand, double pTop) {
  const double right = Report.page.width - Report.page.leftMargin - Report.page.rightMargin;
  // Each total: the side it counts (set by the caller), its caption and its figure.
  const struct {
    const char *side, *caption, *name, *value;
  } lines[] = {
      {"TexLabel", "Total (excl) ", "PTotalCaption", "PTotalLabel"},
      {"VLabel", "VAT TOTAL", "VatTotalCaption", "VatTotalLabel"},
      {nullptr, "VAT", "QRLabel1", "QRLabel2"},
      {"IncLabel", "Total", "TotInclCaption", "TotInclLabel"},
  };
  // Each of the four totals moves down 5.5, and the note follows 22 below `pTop`.
  double top = pTop;
  for (const auto& l : lines) {
    // The plain VAT line has no side label, since its figure is the running credit-minus-debit
    // total.
    if (l.side) pBand.AddMemo(l.side, right - 120, top, 30, 5);
    pBand.AddMemo(l.name, right - 90, top, 40, 5, l.caption);
    // `QLatin1String` makes this a comparison of characters, not of pointers. Only the running
    // figure starts as "0"; the other figures stay empty until a caller sets them.
    pBand.AddMemo(l.value, right - 50, top, 50, 5, l.value == QLatin1String("QRLabel2") ? "0" : "").hAlign =
        ReportHAlign::Right;
    top += 5.5;
  }
  pBand.AddMemo("CreditDebitNote", right - 90, top, 90, 5, "(Credit - Debit)");
}

void TBookReport::Bind(const QString& pItem, const QString& pField, const QString& pLabel, const QString& pCaption) {
  fFields[pItem] = pField;
  Report.Object(pItem).visible = true;
  // Without a label name the header keeps its caption and visibility.
  if (pLabel.isEmpty()) return;
  platform::ReportObject& label = Report.Object(pLabel);
  label.visible = true;
  // A null caption keeps the present text, while an empty but non-null one clears it. The label is
  // switched on either way.
  if (!pCaption.isNull()) label.text = pCaption;
}

// The binding stays in `fFields`, so `Field` still answers for an item that is off.
void TBookReport::SetOff(const QString& pLabel, const QString& pItem) {
  Report.Object(pLabel).visible = false;
  Report.Object(pItem).visible = false;
}

QString TBookReport::Field(const QString& pItem) const {
  const auto it = fFields.find(pItem);
  return it == fFields.end() ? QString() : it->second;
}

platform::PreparedReport TBookReport::Prepare(const TClientDataSet& pRows) {
  TBookRows rows(pRows);
  for (const RColumn& c : fColumns) {
    const QString field = Field(c.Item);
    platform::ReportObject& item = Report.Object(c.Item);
    // Expressions are rewritten on each run because bindings and views can change between runs. A
    // field the view lacks gives a blank cell instead of an expression that cannot be resolved.
    item.text = !field.isEmpty() && pRows.FieldIndex(field) >= 0 ? "[" + field + "]" : QString();
    // Alignment follows the field bound now, not the column, as `Bind` can put a money field under
    // any item.
    item.hAlign = accounting::IsMoneyField(field) ? ReportHAlign::Right : ReportHAlign::Left;
  }
  // The running VAT means something only over the VAT column itself.
  const bool showVAT = rows.Count() == 0 || (Field("VATText") == QLatin1String("VAT") && Enabled("VATText"));
  // Field names are compared with case here. Both layouts start with "Vat", so a list with rows
  // hides this total until a caller binds `VATText` to "VAT".
  Report.Object("QRLabel1").visible = showVAT;
  platform::ReportObject& figure = Report.Object("QRLabel2");
  figure.visible = showVAT;
  figure.text = QStringLiteral("[GTotalVAT]");
  // `AddTotals` does not create this memo, so a layout may go without it.
  if (platform::ReportObject* printed = Report.FindObject("PrintedAt"))
    printed->text = QLocale().toString(platform::Clock::Now(), QLocale::ShortFormat);
  Report.SetDataSource("Rows", &rows);
  platform::PreparedReport prepared = Report.Prepare();
  // `rows` is a local, so the report must let go of its address before this method returns.
  Report.SetDataSource("Rows", nullptr);
  return prepared;
}

QList<QStringList> TBookReport::Sheet(const TClientDataSet& pRows) {
  const TBookRows rows(pRows);
  std::vector<const RColumn*> shown;
  for (const RColumn& c : fColumns)
    if (Enabled(c.Item)) shown.push_back(&c);
  // Sorting by `Left` gives the order seen on paper, whatever the order of the table; columns with
  // equal `Left` keep their table order.
  std::stable_sort(shown.begin(), shown.end(), [](const RColumn* a, const RColumn* b) { return a->Left < b->Left; });
  QList<QStringList> sheet;
  QStringList header;
  // `StatusText` can be on while `StatusLabel` is off. The empty caption then holds the place, so
  // later captions stay above their own values.
  for (const RColumn* c : shown) header << (Enabled(c->Label) ? Caption(c->Label) : QString());
  sheet << header;
  for (int r = 0; r < rows.Count(); ++r) {
    QStringList line;
    for (const RColumn* c : shown) line << rows.Text(r, Field(c->Item));
    sheet << line;
  }
  return sheet;
}

// ---- "Expenses" ----

TPettyReport::TPettyReport()
    : TBookReport("PettyReport", false,
                  {
                      {"DateLabel", "DATE", "DateText", "PettyDate", 0, 18, true},
                      {"TypeLabel", "TYPE", "TypeText", "ExpType", 18, 18, false},
                      {"CatLabel", "CATEGORY", "CatText", nullptr, 36, 30, true},
                      {"DescLabel", "DESCRIPTION", "DescText", "Description", 66, 44, true},
                      {"MethodLabel", "Method", "MethodText", "Payment", 110, 18, false},
                      {"AexclLabel", "Excluding", "AExclText", nullptr, 128, 18, true},
                      {"VatLabel", "VAT", "VATText", "Vat", 146, 14, true},
                      {"AinclLabel", "Total", "AInclText", "Amount", 160, 16, true},
                      {"StatusLabel", "Status", "StatusText", "Payment", 176, 14, false},
                  }) {
  // The status prints under a header that starts switched off.
  Report.Object("StatusText").visible = true;
  platform::ReportBand& detail = Report.Band("Detail");
  // The line sits at 5.8 in a band 6 high, just under the text, and its 190 matches the right edge
  // of the last column, 176 + 14.
  detail.AddLine("RowLine", 0, 5.8, 190, 5.8).frame.widthMm = 0.1;
  platform::ReportBand& summary = Report.AddBand("Summary", ReportBandType::Summary, 36);
  summary.AddMemo("PageNumber", 0, 2, 40, 5, "Page [Page]");
  summary.AddMemo("PrintedAt", 0, 8, 60, 5);
  // The totals keep to the right of the page, so they can share their top with the page number on
  // the left.
  AddTotals(summary, 2);
}
