/*
 * Folds repeated choices of one product into a single list element, found by a linear search.
 */
#include "shared/UserTypes.h"

qsizetype AddModifierChoice(QList<RModifier>& modifiers, const RModifier& choice) {
  if (choice.PID != 0) {
    for (qsizetype i = 0; i < modifiers.size(); ++i) {
      RModifier& m = modifiers[i];
      if (m.PID != choice.PID) continue;
      // Retail 1.50 chosen twice ends at 3.00, while QtyMultiply and OrderSent are those of the
      // latest choice.
      RModifier merged = choice;
      merged.Retail = m.Retail + choice.Retail;
      merged.Cost = m.Cost + choice.Cost;
      merged.INS_Qty = m.INS_Qty + choice.INS_Qty;
      merged.Sold_QTY = m.Sold_QTY + choice.Sold_QTY;
      merged.Qty_Sold = m.Qty_Sold + choice.Qty_Sold;
      m = merged;
      return i;
    }
  }
  modifiers.append(choice);
  return modifiers.size() - 1;
}
