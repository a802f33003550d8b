/*
 * Reads and changes the BARCODE rows of a product and takes apart barcodes that carry a price or
 * weight. DecodeBarcode is pure text work on the layouts that ReadBarcodeLayouts fetched, so one
 * fetched list serves many scans. A new code goes through CheckNewCode before WriteCode, which
 * does not look for duplicates itself. FindCodeToRemove picks the row and DeleteCode takes its id.
 * No state is kept between calls.
 */
#include "pos/stockservices/ItemCodes.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

namespace stock {

QList<RBarcodeLayout> ReadBarcodeLayouts(const QSqlDatabase& db) {
  QList<RBarcodeLayout> layouts;
  QSqlQuery q = ExecSql(db, "select PERBARCODEID, FLAG, CODESIZE, PRICESIZE, BARTYPE from PERBARCODE "
                            "order by PERBARCODEID");
  while (q.next())
    layouts << RBarcodeLayout{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(),
                              q.value(4).toString()};
  return layouts;
}

RDecodedBarcode DecodeBarcode(const QList<RBarcodeLayout>& layouts, const QString& barcode, bool secondTry) {
  RDecodedBarcode r;
  // The length test has to stand first, as at(12) is valid only from 13 characters on.
  if (barcode.size() < 13 || barcode.at(12).isSpace()) return r;
  const QString flag = barcode.left(2).trimmed();
  const RBarcodeLayout* layout = nullptr;
  for (const RBarcodeLayout& l : layouts)
    if (l.Flag == flag) {
      layout = &l;
      break;
    }
  if (!layout) return r;
  int codeSize = layout->CodeSize;
  // Only the code part changes on the second try; the value is counted from the end of the text
  // and stays the same.
  if (secondTry && codeSize == 5) codeSize = 4;
  else if (secondTry && codeSize == 4) codeSize = 5;
  // A negative length would make mid() return the whole rest of the text, so a negative size
  // counts as 0 and gives an empty code.
  r.Code = barcode.mid(2, std::max(codeSize, 0));

  const qsizetype end = barcode.size() - 1;  // the check digit stays out
  // With CodeSize 5 and PriceSize 5, "2112345012990" has the code "12345"; end is 12, start is 7
  // and the digits are "01299".
  const qsizetype start = std::max<qsizetype>(0, end - std::max(layout->PriceSize, 0));
  const QString digits = barcode.mid(start, end - start).trimmed();
  const std::optional<platform::Currency> amount = platform::Currency::Parse(digits);
  // A PriceSize of 0 or less leaves no digits and also ends here, with Type still at its default.
  if (digits.isEmpty() || !amount) {
    r.BadValue = true;
    return r;
  }
  const bool weight = layout->BarType == QLatin1String("weight");
  // The digits "01299" become 12.99 as a price and 1.299 as a weight.
  r.Value = (*amount / (weight ? 1000 : 100)).Rounded(4);
  r.Type = layout->BarType;
  return r;
}

QString CodeKindName(const QString& kind) {
  if (kind == QLatin1String("Bar C")) return QStringLiteral("Barcode");
  if (kind == QLatin1String("Stock C")) return QStringLiteral("Stock Code");
  if (kind == QLatin1String("Part N")) return QStringLiteral("Part Number");
  if (kind == QLatin1String("Cost C")) return QStringLiteral("Cost Code");
  return kind;
}

// The order of the tests decides the answer: a row with the same code, product and kind gives
// AlreadyThere, before the wider search could call it Duplicate. That search ignores product and
// kind, so a code the product already holds under another kind is a Duplicate too. Cost codes skip
// it and may be shared between products.
TStoreCheck CheckNewCode(const QSqlDatabase& db, const QString& code, const QString& kind, int productId) {
  if (code.isEmpty()) return TStoreCheck::Empty;
  if (ExecSql(db, "select 1 from BARCODE where BARCODE = ? and PRODUCTID = ? and TYPE = ?", {code, productId, kind})
          .next())
    return TStoreCheck::AlreadyThere;
  if (kind != QLatin1String("Cost C") && ExecSql(db, "select first 1 1 from BARCODE where BARCODE = ?", {code}).next())
    return TStoreCheck::Duplicate;
  return TStoreCheck::Store;
}

void WriteCode(const QSqlDatabase& db, const QString& oldCode, const QString& code, const QString& kind,
               int productId) {
  ExecSql(db, "update PRODUCT set LOGDATE = ? where PRODUCTID = ?", {platform::Clock::Now(), productId});
  if (!oldCode.isEmpty()) {
    // The old row must match in kind as well; if it doesn't, the code goes in as a new row. Of
    // several matches the lowest id is changed.
    QSqlQuery q = ExecSql(db, "select first 1 BARCODEID from BARCODE where BARCODE = ? and PRODUCTID = ? and TYPE = ? "
                              "order by BARCODEID",
                          {oldCode, productId, kind});
    if (q.next()) {
      ExecSql(db, "update BARCODE set BARCODE = ?, TYPE = ? where BARCODEID = ?", {code, kind, q.value(0)});
      return;
    }
  }
  ExecSql(db, "insert into BARCODE (BARCODEID, PRODUCTID, TYPE, BARCODE) values (?, ?, ?, ?)",
          {TSaleLifecycle::NextKey("BARCODE"), productId, kind, code});
}

std::optional<RCodeRow> FindCodeToRemove(const QSqlDatabase& db, const QString& kind, int productId,
                                         const QString& code) {
  QSqlQuery q = ExecSql(db, "select first 1 BARCODEID, BARCODE from BARCODE where TYPE = ? and PRODUCTID = ? and "
                            "BARCODE = ? order by BARCODEID",
                        {kind, productId, code});
  if (q.next()) return RCodeRow{q.value(0).toInt(), q.value(1).toString()};
  // The fallback can return a code other than the one asked for: with A in row 4 and B in row 9,
  // asking for C gives row 4 and A. The returned Code shows which one it is.
  q = ExecSql(db, "select first 1 BARCODEID, BARCODE from BARCODE where TYPE = ? and PRODUCTID = ? order by BARCODEID",
              {kind, productId});
  if (q.next()) return RCodeRow{q.value(0).toInt(), q.value(1).toString()};
  return std::nullopt;
}

void DeleteCode(const QSqlDatabase& db, int barcodeId) {
  ExecSql(db, "delete from BARCODE where BARCODEID = ?", {barcodeId});
}

}  // namespace stock
