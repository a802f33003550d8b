#pragma once
// One statement over the permanent and the current-period sale tables alike.

#include <QtCore/QString>

namespace sales {

// `sql` twice, joined by "union all": once on the permanent tables, once on the current period's. Its
// placeholders: $H the header, $L the line links, $S the sold products, $P the payments.
inline QString BothPeriods(const QString& sql) {
  QString permanent = sql, current = sql;
  permanent.replace("$H", "OPENTABEL").replace("$L", "SOLDLINKS").replace("$S", "PRODUCTSSOLD").replace("$P", "PAYMENT");
  current.replace("$H", "OPENTABLETEMP")
      .replace("$L", "SOLDLINKSTEMP")
      .replace("$S", "PRODUCTSSOLDTEMP")
      .replace("$P", "PAYMENTTEMP");
  return permanent + " union all " + current;
}

}  // namespace sales
