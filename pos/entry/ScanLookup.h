#pragma once
// The code look-up of the scan tab: the products that carry a code (bar code, stock code or part number,
// not a cost code), without regard to case, leaving out products on hold.

#include <QtCore/QString>
#include <optional>

namespace entry {

// The columns of a found row that the scan tab shows and hands on.
struct RScanRow {
  int ProductID = 0;
  QString ProductName;
  double RetailPrice = 0;
  double Quantity = 0;
  QString SelPerKilogram;
  QString Unit;
};

struct RScanMatch {
  int Count = 0;                  // distinct rows, at most 1000
  std::optional<RScanRow> First;  // the first by product name
};

// One run of the look-up query for `code` on the store connection's main transaction.
RScanMatch LocateCode(const QString& code);

}  // namespace entry
