/*
 * Looks up frame prices in size-by-code tables and turns the texts of the job screen into totals,
 * discounts and mount measures. A code from the screen is matched against the table's real columns
 * before a query is built, and a failed match ends as 0 instead of an error. The totals and mount
 * functions use no database: they read text, calculate and hand back values or fill the grid.
 * MountAcrossDown writes the columns that MountTotal adds up, so it has to run first when a border
 * changed.
 */
#include "pos/framing/FramePricing.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "shared/FDConnection.h"

namespace framing {

namespace {

// Doubling inner quotes keeps the whole name inside one identifier: A"B becomes "A""B". A quoted
// name is case-sensitive in Firebird, so it must carry the table's own spelling.
QString Quoted(const QString& identifier) {
  QString q = identifier;
  q.replace('"', "\"\"");
  return '"' + q + '"';
}

// The value of column `code` in the row at `size`; nullopt when the code is no column or no row is there.
std::optional<QVariant> Cell(const QSqlDatabase& db, const RMatrix& matrix, const QString& code, int size) {
  const std::optional<QString> column = CheckedColumn(db, matrix, code);
  if (!column) return std::nullopt;
  // Ordering by the key makes the pick repeatable when several rows share a size: the lowest key
  // wins.
  QSqlQuery q = ExecSql(db,
                        "select first 1 " + Quoted(*column) + " from " + matrix.Table +
                            " where UNITEDCM = ? order by " + matrix.Key,
                        {size});
  if (!q.next()) return std::nullopt;
  return q.value(0);
}

Currency Money(const std::optional<QVariant>& v) {
  return v ? Currency::FromVariant(*v) : Currency();
}

// A real number as the mount cells hold it; blank is 0.
std::optional<double> Real(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0.0;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Pads a short row with empty cells up to `col`, so a column index past the end is fine; `row`
// must exist.
QString& CellAt(TMountCells& cells, int row, int col) {
  while (cells[row].size() <= col) cells[row] << QString();
  return cells[row][col];
}

void Blank(TMountCells& cells, int row, std::initializer_list<int> cols) {
  if (row < 0 || row >= cells.size()) return;
  for (int c : cols) CellAt(cells, row, c).clear();
}

}  // namespace

QStringList CodeColumns(const QSqlDatabase& db, const RMatrix& matrix) {
  // Firebird pads system names with blanks, hence the trim.
  QSqlQuery q = ExecSql(db,
                        "select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? "
                        "order by RDB$FIELD_POSITION",
                        {QString::fromLatin1(matrix.Table)});
  QStringList codes;
  while (q.next()) {
    const QString name = q.value(0).toString();
    const QString upper = name.toUpper();
    if (upper == QLatin1String(matrix.Key) || upper == QLatin1String("UNITEDCM")) continue;
    codes << name;
  }
  return codes;
}

std::optional<QString> CheckedColumn(const QSqlDatabase& db, const RMatrix& matrix, const QString& code) {
  const QString wanted = code.trimmed();
  if (wanted.isEmpty()) return std::nullopt;
  const QStringList columns = CodeColumns(db, matrix);
  // The exact spelling goes first, so columns "Ab" and "AB" both stay reachable, while "ab" names
  // neither.
  if (columns.contains(wanted)) return wanted;
  std::optional<QString> found;
  for (const QString& c : columns) {
    if (c.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    if (found) return std::nullopt;  // two columns differ only in letter case: the code names neither
    found = c;
  }
  return found;
}

int Get_molding(const QSqlDatabase& db, const QString& M_Code, int UN_cm) {
  const std::optional<QVariant> v = Cell(db, kMoldingWidth, M_Code, UN_cm);
  // A NULL cell counts as 0, like a missing row.
  return v && !v->isNull() ? v->toInt() : 0;
}

Currency Get_Price(const QSqlDatabase& db, const QString& P_Field, int UN_cm) {
  std::optional<QVariant> v = Cell(db, kPriceCode, P_Field, UN_cm);
  // The second lookup depends on a missing row, not on the price: without a row at 60 it tries 65,
  // but a row at 60 holding NULL or 0 ends the search.
  if (!v) v = Cell(db, kPriceCode, P_Field, UN_cm + 5);
  return Money(v);
}

Currency get_materials(const QSqlDatabase& db, const QString& M_Field, int UN_CM) {
  return Money(Cell(db, kMaterials, M_Field, UN_CM));
}

RUnitedCm CheckUnitedCm(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {std::nullopt, QStringLiteral("Please enter United CM!"), false};
  bool ok = false;
  // toInt refuses "60.5" and "60cm"; zero and negative numbers pass.
  const int v = t.toInt(&ok);
  if (!ok) return {std::nullopt, QStringLiteral("Only enter integer Values for United CM!"), true};
  return {v, {}, false};
}

bool IsGlass(const QString& material) { return material.toUpper() == QLatin1String("GLASS"); }

int GlassLinesToAdd(int existing, bool floatBetweenGlass) {
  if (floatBetweenGlass) return existing >= 2 ? 0 : 2 - existing;
  return existing == 0 ? 1 : 0;
}

QString GlassWarning(int count, bool floatBetweenGlass) {
  if (count == 0) return QStringLiteral("Glass has not been added!");
  if (!floatBetweenGlass)
    return count > 1 ? QStringLiteral("There are more than 1 peaces of Glass listed!") : QString();
  if (count == 1) return QStringLiteral("You need to add 1 more \"Glass\" to your listed!");
  return count > 2 ? QStringLiteral("There are more than 2 peaces of Glass listed!") : QString();
}

bool IsEmptyLine(const QString& description) { return description.isEmpty() || description.at(0) == ' '; }

int CountGlass(const QList<RComponentLine>& lines) {
  int n = 0;
  for (const RComponentLine& l : lines)
    if (l.Description == QLatin1String("GLASS")) ++n;
  return n;
}

// Example with 15% VAT: sum 100, discount 10, net 90, with VAT 103.50; a shop print of 20 gives
// 123.50 per frame, and quantity 3 gives 370.50.
RFrameTotals FrameTotals(const QList<RComponentLine>& lines, const QString& discText, const QString& discPText,
                         const QString& printText, const QString& qtyText, const RTaxes& taxes) {
  RFrameTotals t;
  for (const RComponentLine& l : lines) {
    // Pictures stay out of the sum; a total that can't be read as money adds 0.
    if (l.Total.trimmed().isEmpty() || l.Type.trimmed() == QLatin1String("PICTURE")) continue;
    t.Sum += Currency::Parse(l.Total).value_or(Currency());
  }
  t.Discount = Currency::Parse(discText.trimmed()).value_or(Currency());
  // Blank print text is a plain 0; unreadable text also leaves 0 but raises the flag, and the
  // totals are still worked out.
  if (!printText.trimmed().isEmpty()) {
    if (const std::optional<Currency> p = Currency::Parse(printText))
      t.PTot = *p;
    else
      t.PrintInvalid = true;
  }
  t.Net = t.Sum - t.Discount;
  // The one step through the main form's double VAT arithmetic, back to four decimals at once.
  const Currency incl = Currency::FromDouble(taxes.InclVAT(t.Net.ToDouble(), 1));
  t.TotValue = incl + t.PTot;
  // Taken as a difference, so Net, Vat and PTot add up exactly to TotValue. The shop print carries
  // no VAT here.
  t.Vat = incl - t.Net;
  t.ShowNewTotal = !discText.trimmed().isEmpty() && !discPText.trimmed().isEmpty();
  t.AllTotal = t.TotValue;
  const QString qty = qtyText.trimmed();
  if (qty.isEmpty()) {
    t.Qty = RFrameTotals::QtyBlank;
  } else {
    bool ok = false;
    const int q = qty.toInt(&ok);
    if (ok) {
      t.Qty = RFrameTotals::QtyWhole;
      t.AllTotal = t.TotValue * Currency(q);
    } else {
      t.Qty = RFrameTotals::QtyInvalid;
    }
  }
  return t;
}

QString DiscountPercentText(const QString& discText, Currency gTotal) {
  const Currency amount = Currency::Parse(discText.trimmed()).value_or(Currency());
  // Avoids dividing by a zero total. Multiplying by 100 first keeps digits a four-decimal quotient
  // would lose: 10 of 80 is 1000 / 80 = 12.5.
  if (amount.IsZero() || gTotal.IsZero()) return {};
  return (amount * Currency(100) / gTotal).Format(2);
}

QString DiscountAmountText(const QString& discPText, Currency gTotal, const RTaxes& taxes) {
  if (discPText.isEmpty()) return {};
  bool ok = false;
  double p = discPText.trimmed().toDouble(&ok);
  // Unreadable text counts as 0 percent.
  if (!ok || !std::isfinite(p)) p = 0;
  // DiscountP gives the reduced price, so the discount is what is missing from the total: 200
  // reduced to 180 returns 20.
  const Currency discounted = Currency::FromDouble(taxes.DiscountP(gTotal.ToDouble(), p, 1));
  return (gTotal - discounted).Format(2);
}

bool MountAcrossDown(TMountCells& cells, int selectedRow) {
  for (int r = 1; r < cells.size(); ++r) {
    double terms[4];
    for (int c = 2; c <= 5; ++c) {
      const std::optional<double> v = Real(CellAt(cells, r, c));
      // Rows above the unreadable cell keep the sums already written.
      if (!v) {
        Blank(cells, selectedRow, {2, 3, 4, 5});
        return false;
      }
      terms[c - 2] = std::fabs(*v);
    }
    const double across = terms[0] + terms[2];  // L and T
    const double down = terms[1] + terms[3];    // R and B
    // A zero sum writes nothing, so text already in the cell stays and MountTotal counts it. L 5
    // and T -3 give "8.0".
    if (across != 0) CellAt(cells, r, 6) = QString::number(across, 'f', 1);
    if (down != 0) CellAt(cells, r, 7) = QString::number(down, 'f', 1);
  }
  return true;
}

std::optional<QString> MountTotal(TMountCells& cells, int selectedRow) {
  double sum = 0;
  for (int r = 1; r < cells.size(); ++r) {
    for (int c : {6, 7}) {
      const std::optional<double> v = Real(CellAt(cells, r, c));
      if (!v) {
        Blank(cells, selectedRow, {6, 7});
        return std::nullopt;
      }
      sum += *v;
    }
  }
  return QString::number(sum, 'f', 1);
}

}  // namespace framing
