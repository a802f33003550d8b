#pragma once
// The label request text the app sends to the local server's label method.
#include <QtCore/QList>
#include <QtCore/QString>

namespace warehouse {

struct RLabelItem {
  QString Name, Code, Price, Currency, Copies;
};

// {"printInfo":[{"DBorText":"text","itemName":..,"itemCode":..,"itemPrice":..,"CurrStr":..,"DB_Rec_Count":..}]}
// compact, the members in that order (the printing side reads them by name, people read them in order).
QString BuildLabelJson(const QList<RLabelItem>& pItems);
QString BuildLabelJson(const QString& pName, const QString& pCode, const QString& pPrice, const QString& pCurrency,
                       const QString& pCopies);

}  // namespace warehouse
