#pragma once
// "Recipe Report": each listed product with its sold-per unit, GP %, retail price, cost and category, and
// under it the components it is made of with their unit cost, the quantity used and the item cost.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Report.h"

class TClientDataSet;

class TLinkReport {
public:
  // The products, in the data set's order (its filter applies); the names of its fields to print.
  const TClientDataSet* DataSet = nullptr;
  QString ProductNameField = QStringLiteral("PRODUCTNAME");
  QString CostPriceField = QStringLiteral("COSTPRICE");
  QString RetailPriceField = QStringLiteral("RETAILPRICE");
  QString GPPerField = QStringLiteral("GPPER");
  QString PerKgField = QStringLiteral("SELPERKILOGRAM");
  QString CategorieField = QStringLiteral("CATEGORIE");
  QString ProductIDField = QStringLiteral("PRODUCTID");
  QString DateLabel;
  QString Title;        // the print job's title
  QString PrinterName;  // empty: the default printer

  // Lays the report out; the components of every product are read in one statement.
  platform::PreparedReport Prepare(const QSqlDatabase& db) const;
};
