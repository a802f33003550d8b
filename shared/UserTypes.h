#pragma once
// Small value types passed between the sales screen, the modifier forms, the stock services and the batch
// screens. Plain records, copied by value.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <cstdint>

#include "platform/Currency.h"

// One modifier or instruction chosen for a sale line.
struct RModifier {
  QString Name;                // the option's text, printed under the line and sent to the kitchen
  platform::Currency Retail;   // selling price for the chosen count, summed over repeated choices
  platform::Currency Cost;     // cost for the chosen count, summed the same way
  double INS_Qty = 0;          // stock quantity of the option's product consumed, summed
  double Sold_QTY = 0;         // times chosen, summed
  int32_t PID = 0;             // the product behind the option (0: none)
  int32_t PID_Owner = 0;       // the product of the sale line the modifier belongs to
  bool QtyAdj = false;         // the option's product stock is adjusted when the sale is stored
  QString Group;               // joins the answers of one round of questions for one line
  bool OrderSent = false;      // already sent to the kitchen with its line
  int32_t QtyMultiply = 0;     // the count of the most recent choice
  int32_t Qty_Sold = 0;        // total count chosen, summed
  QString ProductName;         // the owner product as the answer form shows it
};

// Adds a choice to the modifiers of one line. A choice whose PID is not 0 merges into the element with
// the same PID: Retail, Cost, INS_Qty, Sold_QTY and Qty_Sold add up, the other fields take the new
// choice's values. A PID of 0 always starts a new element. Returns the index of the element.
qsizetype AddModifierChoice(QList<RModifier>& modifiers, const RModifier& choice);

// One stock batch of a product.
struct RBatch {
  int32_t BatchID = 0;   // key of the batch row
  QString BatchNo;       // the batch number printed on the goods
  QDate BatchExDate;     // expiry date (whole days)
  double BatchQTY = 0;   // quantity in the batch, or taken from it on a sale line
};

// The batches of a product, zero-based.
using TBatchArray = QList<RBatch>;
