/*
 * Gathers what a label shows for a product and writes it out as JSON. ReadLabelRow supplies the
 * basic row, ReadLabelLine completes it with a further query and the item code, and LabelJson
 * turns the finished lines into text without touching the database. Missing values travel as empty
 * strings, so every label object carries the same members and only the place of "companyName"
 * varies. No state is kept between calls.
 */
#include "pos/stockservices/ProductLabels.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "shared/FDConnection.h"

namespace stock {

std::optional<RLabelRow> ReadLabelRow(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db,
                        "select PRODUCTID, PRODUCTNAME, INVDESCRIPTION, BRAND, MODEL, COLOUR, \"SIZE\", FLAVOUR, "
                        "RETAILPRICE, SPECIALPRICE, QUANTITY from PRODUCT where PRODUCTID = ?",
                        {productId});
  if (!q.next()) return std::nullopt;
  // The value indexes follow the column order of the select above, so a column added or moved
  // there shifts the numbers here.
  RLabelRow r;
  r.ProductID = q.value(0).toInt();
  r.ProductName = q.value(1).toString();
  r.InvDescription = q.value(2).toString();
  r.Brand = q.value(3).toString();
  r.Model = q.value(4).toString();
  r.Colour = q.value(5).toString();
  r.Size = q.value(6).toString();
  r.Flavour = q.value(7).toString();
  r.RetailPrice = platform::Currency::FromVariant(q.value(8));
  r.SpecialPrice = platform::Currency::FromVariant(q.value(9));
  r.Quantity = QuantityText(q.value(10));
  return r;
}

// Null is tested first because a null number would otherwise convert to 0 and show as a real
// quantity. Text that is not a number is passed through as it stands.
QString QuantityText(const QVariant& quantity) {
  if (quantity.isNull() || !quantity.isValid()) return QString();
  bool ok = false;
  const double q = quantity.toDouble(&ok);
  if (!ok) return quantity.toString();
  // Format 'g' drops trailing zeros, and 15 digits hide binary rounding: 12.000 gives "12" and 0.1
  // + 0.2 gives "0.3".
  return QString::number(q, 'g', 15);
}

QString ProposedLabelCount(const QString& quantity) {
  bool ok = false;
  // The parse takes whole numbers only, so "2.5" and an empty quantity fail it, while "0" and "-3"
  // parse but fail the test above 0. All four propose "1"; " 12 " proposes "12".
  const qlonglong whole = quantity.trimmed().toLongLong(&ok);
  return ok && whole > 0 ? QString::number(whole) : QStringLiteral("1");
}

QString ProdBarcodeType(const QSqlDatabase& db, int productId, const QString& type) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 BARCODE from BARCODE where PRODUCTID = ? and \"TYPE\" = ? order by BARCODEID",
                        {productId, type});
  return q.next() ? q.value(0).toString() : QString();
}

QString ProdBarcode(const QSqlDatabase& db, int productId) {
  // The position in this list is the priority and also the slot in found, so the list and the
  // array must keep the same length.
  static const QStringList order{"Stock C", "Part N", "Cost C", "Bar C"};
  QString found[4];
  QSqlQuery q = ExecSql(db, "select \"TYPE\", BARCODE from BARCODE where PRODUCTID = ? order by BARCODEID", {productId});
  while (q.next()) {
    const int rank = int(order.indexOf(q.value(0).toString()));
    // An unlisted type has rank -1 and is skipped. A filled slot is not overwritten, so the lowest
    // BARCODEID of each type wins. With "Bar C" 600 stored before "Part N" P7, slots 3 and 1 are
    // filled and the loop below returns P7.
    if (rank >= 0 && found[rank].isNull()) found[rank] = q.value(1).toString();
  }
  for (const QString& code : found)
    if (!code.isNull()) return code;
  return QString();
}

RLabelLine ReadLabelLine(const QSqlDatabase& db, const RLabelRow& row, const QString& codeType, const QString& count) {
  RLabelLine line;
  line.Row = row;
  line.Count = count;
  // The supplier and the note are sub-selects, so a product without them still returns its row,
  // with nulls in those columns. The lowest key decides which link and which note count as the
  // first.
  QSqlQuery q = ExecSql(db,
                        "select P.SELLBY_DAYS, P.USEBY_DAYS, "
                        "(select first 1 S.COMPANYNAME from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = "
                        "R.SUPPLIERID where R.PRODUCTID = P.PRODUCTID order by R.RELATEDSUPPPID), "
                        "(select first 1 D.NOTE from DESCRIPTION D where D.TABLEID = P.PRODUCTID "
                        "order by D.DESCRIPTIONID) "
                        "from PRODUCT P where P.PRODUCTID = ?",
                        {row.ProductID});
  // When the product row is gone, these four texts stay empty; the item code below is looked up
  // regardless.
  if (q.next()) {
    // A null reads as empty, not as the driver's 0.
    const auto text = [&q](int i) { return q.isNull(i) ? QString() : q.value(i).toString(); };
    line.SellByDays = text(0);
    line.UseByDays = text(1);
    line.CompanyName = text(2);
    line.Description = text(3);
  }
  line.ItemCode = codeType.isEmpty() ? ProdBarcode(db, row.ProductID) : ProdBarcodeType(db, row.ProductID, codeType);
  return line;
}

// Escapes quotes, backslashes and control characters, which JSON forbids raw inside a string.
// Other characters, non-ASCII ones included, are copied unchanged.
QString JsonText(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  for (QChar c : text) {
    switch (c.unicode()) {
      case '"': out += QLatin1String("\\\""); break;
      case '\\': out += QLatin1String("\\\\"); break;
      case '\b': out += QLatin1String("\\b"); break;
      case '\f': out += QLatin1String("\\f"); break;
      case '\n': out += QLatin1String("\\n"); break;
      case '\r': out += QLatin1String("\\r"); break;
      case '\t': out += QLatin1String("\\t"); break;
      default:
        if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else out += c;
    }
  }
  out += QLatin1Char('"');
  return out;
}

QString LabelJson(const QList<RLabelLine>& lines, bool singleLine, const QString& currency) {
  QString out = QStringLiteral("{\"printInfo\":[");
  bool firstLine = true;
  for (const RLabelLine& l : lines) {
    if (!firstLine) out += QLatin1Char(',');
    firstLine = false;
    out += QLatin1Char('{');
    bool first = true;
    // Puts the comma before each member except the first, so members can be left out or moved
    // without a stray comma. Only the value is escaped; a key must be plain text that needs no
    // escaping.
    const auto member = [&](const char* key, const QString& value) {
      if (!first) out += QLatin1Char(',');
      first = false;
      out += QLatin1Char('"') + QLatin1String(key) + QLatin1String("\":") + JsonText(value);
    };
    member("DBorText", QStringLiteral("text"));
    member("itemName", l.Row.InvDescription);
    member("itemProduct", l.Row.ProductName);
    // This test and its opposite after FLAVOUR are a pair: exactly one of them writes the company
    // name.
    if (!singleLine) member("companyName", l.CompanyName);
    member("SELLBY_DAYS", l.SellByDays);
    member("USEBY_DAYS", l.UseByDays);
    member("BRAND", l.Row.Brand);
    member("MODEL", l.Row.Model);
    member("COLOUR", l.Row.Colour);
    member("SIZE", l.Row.Size);
    member("FLAVOUR", l.Row.Flavour);
    if (singleLine) member("companyName", l.CompanyName);
    member("itemCode", l.ItemCode);
    member("itemPrice", l.Row.RetailPrice.Format(2));
    member("CurrStr", currency);
    member("itemPriceSpecial", l.Row.SpecialPrice.Format(2));
    member("CurrStrSpecial", currency);
    member("itemDescription", l.Description);
    member("DB_Rec_Count", l.Count);
    out += QLatin1Char('}');
  }
  // An empty list still gives a complete document, {"printInfo":[]}.
  out += QLatin1String("]}");
  return out;
}

}  // namespace stock
