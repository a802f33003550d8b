/*
 * Turns the editor's product fields into the inventory item sent to the revenue authority.
 * MakeZraItem does the assembling and calls the unit and VAT conversions itself. The item class
 * needs the database, so the caller gets it from ZraItemClass first and passes it in with the
 * fields.
 */
#include "pos/stockservices/ZraItem.h"

#include <QtSql/QSqlQuery>
#include <iterator>

#include "pos/stockservices/ProductEditorModel.h"
#include "shared/FDConnection.h"

namespace stock {

QString ZraPackUnit(const QString& unit, const QString& sizeText) {
  if (!sizeText.trimmed().isEmpty()) return sizeText.trimmed();
  return ZraPackUnit(unit);
}

// The match is exact, including case.
QString ZraQtyUnit(const QString& unit) {
  if (unit == QLatin1String("kg")) return "KG";
  if (unit == QLatin1String("l")) return "LTR";
  if (unit == QLatin1String("m")) return "Meter";
  return "U";
}

QString ZraVatCategory(int vatClass) {
  static const char* const categories[] = {"A", "C3", "D", "C2", "E", "RVAT", "C1", "B", "TOT"};
  // Class 3 gives "C2"; -1 or 9 lies outside the nine entries and gives an empty string. The order
  // of the table is the order of the class box.
  if (vatClass < 0 || vatClass >= int(std::size(categories))) return QString();
  return categories[vatClass];
}

QString ZraItemClass(const QSqlDatabase& db, const QString& category) {
  QSqlQuery q = ExecSql(db, "select CLASSIFICATION from CATEGORY where upper(CATEGORY) = upper(?)", {category});
  // An unknown category and one with a blank classification both fall back to the category name.
  if (!q.next()) return category;
  const QString cls = q.value(0).toString().trimmed();
  return cls.isEmpty() ? category : q.value(0).toString();
}

R_ZRA_InventoryItem MakeZraItem(const RZraItemFields& f) {
  R_ZRA_InventoryItem i;
  i.itemCd = f.ItemCode;
  i.itemClsCd = f.ItemClass;
  // BOM is tested first, so a BOM item sold in "uos" still gets "1".
  i.itemTyCd = f.BOM ? "1" : f.Unit == QLatin1String("uos") ? "3" : "2";
  i.itemNm = i.itemStdNm = f.Name;
  i.orgnNatCd = f.Country.trimmed().isEmpty() ? QStringLiteral("ZM") : f.Country;
  i.pkgUnitCd = ZraPackUnit(f.Unit, f.Size);
  i.qtyUnitCd = ZraQtyUnit(f.Unit);
  i.vatCatCd = ZraVatCategory(f.VatClass);
  // Two decimals with a point in any locale: 12.5 becomes "12.50".
  i.dftPrc = QString::number(f.Retail, 'f', 2);
  i.sftyQty = f.QtyLow.trimmed().isEmpty() ? QStringLiteral("0") : f.QtyLow.trimmed();
  i.isrcAplcbYn = "N";
  i.useYn = "Y";
  i.regrNm = i.regrId = i.modrNm = i.modrId = "ADMIN";
  return i;
}

}  // namespace stock
