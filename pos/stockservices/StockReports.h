#pragma once
// What the e-mailed stock reports need besides the main form: the report screens they build with, and
// the negative-stock list.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>

namespace stock {

// The report screens the e-mailed stock reports are built by. Unset, that screen is not part of this
// version.
struct RStockReportScreens {
  // The stock movement screen's report, and the stock adjustment view's quantity and price variance
  // reports: the file built (sent too with pSendMail), or empty when there was nothing to report.
  std::function<QString(bool pSendMail)> StockMovement, StockVariance, PriceVariance;
  // The items-sold analysis: writes the A4 report of the period as the PDF pFileName.
  std::function<void(const QDateTime& pStart, const QDateTime& pEnd, const QString& pFileName)> StockSold;
};
RStockReportScreens& StockReportScreens();

// The products whose quantity, taken to two decimals, is below 0, by name, each once: PRODUCTNAME,
// QUANTITY (three decimals), Category and ItemCode (the product's first item code, null without one).
struct RNegativeStock {
  QStringList Fields;
  QList<QVariantList> Rows;
};
RNegativeStock NegativeStock(const QSqlDatabase& pDb);

// The profit per unit of a price pair, the VAT fraction pVat taken out of a VAT-inclusive retail price,
// rounded to 0.0001; pGP its percentage of that price (0 when the profit or the price is 0).
double GrossProfit(double& pGP, double pCost, double pRetail, bool pVatInc, double pVat);

// The calculated fields a product list shows for one row: GP% ("0.00", regional separator), the stock
// value at the retail price as stored, and the row's shares of the list's total selling value and total
// gross profit ("0.00" when that total is 0).
struct RQryFields {
  QString Gp;
  double Value = 0;
  QString ValueRatio, GPRatio;
};
RQryFields QryFields(double pCost, double pRetail, const QString& pVatInc, double pQuantity, double pTotSell,
                     double pTotGp, double pVat);

}  // namespace stock
