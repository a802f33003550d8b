#pragma once
// A saved product as the Zambian revenue authority registers it: its unit conversions, its item class
// from its category, and the inventory item built from the editor's fields.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/fiscal/ZambiaZRA.h"

namespace stock {

// The packaging unit of a unit of sale; `sizeText` (the size field) wins when it is not blank.
QString ZraPackUnit(const QString& unit, const QString& sizeText);
// "U" for a unit, "KG" for kg, "LTR" for l, "Meter" for m, "U" for anything else.
QString ZraQtyUnit(const QString& unit);
// The VAT category of a VAT class (its index in the class box); empty for none.
QString ZraVatCategory(int vatClass);
// The CLASSIFICATION of the category of that name (ignoring case), or the name itself when it has none.
QString ZraItemClass(const QSqlDatabase& db, const QString& category);

// What the item is made of.
struct RZraItemFields {
  QString ItemCode;  // the item-code field ('Stock C')
  QString ItemClass;
  QString Unit;      // PRODUCT.UNIT
  bool BOM = false;
  QString Name;
  QString Country;   // the flavour field
  QString Size;      // the size field
  int VatClass = 0;
  double Retail = 0;
  QString QtyLow;
};
R_ZRA_InventoryItem MakeZraItem(const RZraItemFields& f);

}  // namespace stock
