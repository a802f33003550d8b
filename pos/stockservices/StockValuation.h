#pragma once
// What the stock on hand is worth: the valuation of the stock total at cost and at a selling price, split
// into own stock, consignment and bill-of-materials (raw material) items; the dated snapshot of it in
// STOCKHOLDING and the history of those snapshots; and the quantities-used query of the stock reports,
// which counts modifier and recipe consumption beside the sold lines.
//
// Plain functions on a connection given to them, so that a screen and a background snapshot on its own
// connection value the stock alike. Database errors reach the caller.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include "platform/Currency.h"

namespace stock {

// The stock total valued at cost and at one selling price. Selling values are as priced (with VAT for a
// product sold VAT-inclusive); the "SelExcl" values without it.
struct RStockValue {
  platform::Currency Tot_Cost;     // cost of everything in stock
  platform::Currency TotSell;      // selling value of everything in stock
  platform::Currency TotGP;        // gross profit: selling without VAT less the cost of all but BOM items
  double Tot_GP = 0;               // TotGP as a percentage of the selling value without VAT
  int Tot_ItemCount = 0;           // products valued
  bool pQryCalculate = false;      // set by every valuation
  platform::Currency Tot_SelExcl;  // selling value without VAT of everything in stock
  // Consignment ("CONSIGNMENT" yes, "BOM" no) and bill-of-materials ("CONSIGNMENT" no, "BOM" yes) items.
  platform::Currency Tot_Con_Cost, Tot_Con_Sell, Tot_Con_SelExcl;
  platform::Currency Tot_BOM_Cost, Tot_BOM_Sell, Tot_BOM_SelExcl;
  platform::Currency GP_CON, GP_BOM;
  double GP_CON_PER = 0, GP_BOM_PER = 0;
};

// The four blocks of the valuation screen: everything, consignment goods, raw material and the stock the
// shop holds of its own (everything less the other two).
struct RValueBlock {
  platform::Currency CostExcl, SellingExcl, SellingIncl;
  double GP = 0;  // percentage
};
struct RValueBlocks {
  RValueBlock TotalInventory, OnConsignment, RawMaterial, StockHolding;
};
RValueBlocks StockValueBlocks(const RStockValue& pValue);

// The price columns stock can be valued at: "RETAILPRICE", "WHOLESALE", "OTHER".
bool IsSellingPriceColumn(const QString& pColumn);

// Values the stock total: every product without links whose own quantity plus its location quantities is
// not 0, at that quantity, in one statement. pSellingPrice names the price column (any other name
// throws platform::Exception); pTaxRate is the store's VAT plus tax percentage that VAT-inclusive prices
// carry.
RStockValue CostSellingInStock(const QSqlDatabase& db, const QString& pSellingPrice, double pTaxRate);

// The stock value of a statement's rows of CONSIGNMENT, BOM, VATINC, item count, cost sum and selling sum,
// split into consignment, bill of materials and the shop's own stock.
RStockValue StockValueOfRows(QSqlQuery& q, double pTaxRate);

// What the inventory screen's total rows show, summed in one pass without grouping: a select list of the
// cost, the selling value, the selling value of VAT-inclusive products and the cost of bill-of-materials
// items, each of pCost or pSell (expressions of the product P) times pQuantity. The flags are told apart as
// CostSellingInStock tells them (trimmed, any case).
QString ShownTotalColumns(const QString& pCost, const QString& pSell, const QString& pQuantity);
// Adds up a statement's rows of item count and the four ShownTotalColumns into Tot_Cost, TotSell,
// Tot_SelExcl, TotGP, Tot_GP, Tot_ItemCount and Tot_BOM_Cost, as CostSellingInStock works them out; the
// kinds' other figures stay 0.
RStockValue ShownTotalsOfRows(QSqlQuery& q, double pTaxRate);
// The screen's total of all stock: CostSellingInStock's products and holdings, valued as it values them,
// with the figures of ShownTotalsOfRows except the item count, which the screen does not show (0).
RStockValue ShownStockTotals(const QSqlDatabase& db, const QString& pSellingPrice, double pTaxRate);

// Appends a STOCKHOLDING row of the valuation captured at pWhen; returns its key.
qint64 InsertStockHolding(const QSqlDatabase& db, const RStockValue& pValue, const QDateTime& pWhen);

// One row of the stock-holding history.
struct RStockHolding {
  qint64 STHID = 0;
  platform::Currency TOTALCOST;
  double GPPER = 0;
  QDateTime DATECAPTURED;
};
// The snapshots captured on the days pFrom to pTo (times do not matter), newest first.
QList<RStockHolding> StockHoldingHistory(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo);

// The quantities-used query of the stock reports over the days of the parameters SDate and EDate: per
// product, its quantity sold (credits negative), used as modifier options and used by recipes of closed
// and credited sales, with its current cost and stock. Columns CATEGORY, Origin ("Sold", "Modifier",
// "Recipe", "Recipe Write Off"), PRODUCTNAME, QuantitySold, CostPrice, Total, InStock.
QString SoldIncModRecipeSql();

}  // namespace stock
