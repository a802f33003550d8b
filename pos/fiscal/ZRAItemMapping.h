#pragma once
// The store's own words for units, VAT rates and flags against the tax authority's codes, both ways.
// Pure functions of their texts; they never fail. The two directions are not inverse: "l" goes out as
// "EACH" and "EACH" comes back as "unit".

#include <QtCore/QString>

// The authority's packaging unit code of a product unit (exact match, case included).
QString ZRA_GetMappedUnit(const QString& pUnit);
// The authority's quantity unit code of a product unit (exact match).
QString ZRA_GetMappedUnitQty(const QString& pUnit);
// The tax class of a VAT rate name, in any letter case; "A" for a name it does not know.
QString ZRA_GetVATType(const QString& pVATRate);
// The product unit of a packaging code: "uos" for item type "3" whatever the code, else "kg" for "P/KG" in
// any letter case, else "unit".
QString ZRA_GetUnit(const QString& pkgUnitCd, const QString& pTypeCode);
// "no" for the units "unit" and "uos" (exact), "yes" for every other unit: sold by measured quantity.
QString ZRA_GetSOLD_QTY_UNIT(const QString& pUnit);
// The VAT-included flag of a tax class: "no" for exactly "C3" and "D".
QString ZRA_GetVAT_INC(const QString& vatCatCd);
// The bill-of-materials flag of an item type: "yes" for exactly "1".
QString ZRA_GetBOM(const QString& pTypeCode);
