#pragma once
// The inventory's mass price changes without widgets: a price column of many products raised or lowered
// by a percentage, a special price as a discount on retail, a markup set on cost or shifted, each change
// with its line on the day's price-update sheet; the price column resets of the selected products and of
// the whole catalogue. Each command is one write unit: every product and every line, or nothing.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/stockservices/PriceArithmetic.h"

class TOffThreadUnit;

namespace prices {

using platform::Currency;

// The PRODUCT column of a picker's column name ("RetailPrice", "WholeSale", "Other", "OTHER2",
// "SPECIALPRICE", any case); empty for any other name.
QString ColumnOf(const QString& pName);

enum class TPriceCommand {
  IncreaseByPercent,   // old + old x p / 100
  SubtractFromColumn,  // old - old x p / 100
  SubtractFromRetail,  // R - R x p / 100, into the chosen column
  SetDiscount,         // R - R x p / 100, into SPECIALPRICE
  SetMarkup,           // C + C x p / 100
  AddToMarkup,         // C + C x (M + a) / 100
  SubtractFromMarkup,  // C + C x (M - a) / 100; left as it is when M - a is 0 or below
  RoundSpecial,        // SPECIALPRICE's whole part with the cents of Value (0 to 99); a price of 0 stays
};

// What a command needs besides the product.
struct RPriceRule {
  TPriceCommand Command = TPriceCommand::IncreaseByPercent;
  QString Column = "RetailPrice";  // the picker's name of the column written
  double Value = 0;                // the percentage or amount entered
  stock::RTaxRates Rates;          // the store's VAT (C of a price with VAT) and taxes (the markup M)
  bool VatRegistered = false;      // the company's VAT registration (the markup M)
};

// One product as the command reads it.
struct RPriceProduct {
  int ProductID = 0;
  QString Name, Category, ItemCode, VatInc;
  Currency Column;  // the chosen column's value
  Currency Retail, Cost, SpecialCost;
};

struct RNewPrice {
  Currency Old, New;
  bool Changed = true;  // false: the markup would fall to 0 or below, the price stays
};

// The new value of the product's column, stored to four decimals (halves to even).
RNewPrice NewPrice(const RPriceRule& pRule, const RPriceProduct& pProduct);

// The whole part of the price (as written with two decimals) followed by the two digits of pCents:
// 12.34 with 99 gives 12.99, -1.50 with 95 gives -1.95.
Currency WithCents(Currency pPrice, int pCents);

// The product's price-update line on sheet pSheet.
RStockChange PriceLine(const RPriceRule& pRule, const RPriceProduct& pProduct, const RNewPrice& pPrice, int pSheet);

// Whether the command stamps STOCKDATE, and the note of its lines.
bool StampsStockDate(TPriceCommand pCommand);
QString LineNote(TPriceCommand pCommand);

// The memo line of a product left unchanged by "Subtract from markup".
QString NotChangedLine(const QString& pProductName);

struct RPriceRun {
  int SheetID = -1;
  int Changed = 0;       // products written
  QList<int> Missing;    // product ids not in the store; nothing written for them
  QStringList NotChanged;  // memo lines of "Subtract from markup"
};

// The command on the products, in their order, in the unit: reads them, writes each product's column
// (and STOCKDATE = pNow where the command stamps it) and its line on the sheet pSheetName of type
// "priceUpdate", made "Complete" when missing. Steps the unit's progress per product. Database errors
// reach the caller, which rolls the unit back.
RPriceRun UpdatePrices(TOffThreadUnit& pUnit, const RPriceRule& pRule, const QList<int>& pProducts, int pUserID,
                       const QDateTime& pNow, const QString& pSheetName);

// ---- column resets ----

enum class TColumnReset {
  ResetSpecial,         // SPECIALPRICE, SPECIALCOST := 0; STOCKDATE
  Wholesale3ToSpecial,  // OTHER2 := SPECIALPRICE; STOCKDATE
  ClearWholesale3,      // OTHER2 := 0; STOCKDATE
  ResetAvgCost,         // LAST_COST, LAST_AVGCOST := COSTPRICE; LOGDATE
};
// The reset on the products in the unit; the ids not in the store (nothing written for them).
QList<int> ResetColumns(TOffThreadUnit& pUnit, TColumnReset pReset, const QList<int>& pProducts, const QDateTime& pNow);

enum class TCatalogueReset {
  Wholesale1ToRetail,  // WHOLESALE := RETAILPRICE
  ClearWholesale,      // WHOLESALE, OTHER, OTHER2 := 0
};
// One statement over every product; neither stamps a date.
void ResetCatalogue(const QSqlDatabase& pDb, TCatalogueReset pReset);

}  // namespace prices
