/*
 * Walks through a product's questions and gathers the picked options into f_Option. Start opens
 * the first question; with Rows filled from outside, the caller gives counts through Pick and,
 * once that returns Answered, calls Advance, which empties Rows for the next question. Collect
 * adds the whole of Rows each time it runs, so Advance has to come before another pick.
 */
#include "pos/entry/ModifierPicks.h"

namespace modifiers {

void TModifierPicks::Start(const QList<RQuestion>& questions) {
  Questions = questions;
  Num2 = int(Questions.size());
  Num1 = Num2 > 0 ? 1 : 0;
  Rows.clear();
  f_Option.clear();
  gQtyMultiply = 1;
  gQtyOption.clear();
  gCounter = 0;
  fPicked = false;
}

const RQuestion* TModifierPicks::Current() const {
  return Num1 >= 1 && Num1 <= Questions.size() ? &Questions[Num1 - 1] : nullptr;
}

int TModifierPicks::PickCount() const {
  const RQuestion* q = Current();
  return q ? q->SelectionCount : 0;
}

int TModifierPicks::Sum() const {
  int sum = 0;
  for (const RAnswerRow& r : Rows) sum += r.Selected;
  return sum;
}

bool TModifierPicks::CountAllowed(int row, int count) {
  const int pickCount = PickCount();
  if (pickCount <= 0) return true;
  // Taking picks back is always allowed.
  if (count < Rows[row].Selected && count < pickCount) return true;
  gCounter = 0;
  for (int i = 0; i < Rows.size(); ++i)
    if (i != row) gCounter += Rows[i].Selected;
  // With 3 picks fixed and 2 on the other options, a count of 1 passes (3) and 2 is refused (4).
  return count + gCounter <= pickCount;
}

TModifierPicks::TPick TModifierPicks::Pick(int row, int count) {
  if (row < 0 || row >= Rows.size()) return TPick::Waiting;
  if (!CountAllowed(row, count)) return TPick::Refused;
  gQtyMultiply = count;
  gQtyOption = Rows[row].Option.Options;
  Rows[row].Selected = count;
  fPicked = true;
  // A question without a fixed number of picks is answered by its first pick.
  if (PickCount() > 0 && Sum() != PickCount()) return TPick::Waiting;
  Collect();
  return TPick::Answered;
}

void TModifierPicks::Collect() {
  for (const RAnswerRow& r : Rows) {
    if (r.Selected <= 0) continue;
    // With Qty_Sold 2 and an option picked 3 times, this is 6: the quantities use 6, while Retail
    // and Cost are multiplied by 3 only, so 0.50 becomes 1.50.
    const int times = Qty_Sold * r.Selected;
    RModifier m;
    m.Name = r.Option.Options;
    m.Retail = r.Option.Retail * platform::Currency(r.Selected);
    m.Cost = r.Option.Cost * platform::Currency(r.Selected);
    m.INS_Qty = r.Option.Qty * times;
    m.Sold_QTY = times;
    m.PID = r.Option.PID;
    m.PID_Owner = PID;
    m.QtyAdj = true;
    m.Group = gGUID_Group;
    m.OrderSent = false;
    m.QtyMultiply = times;
    m.Qty_Sold = times;
    m.ProductName = ProductName;
    AddModifierChoice(f_Option, m);
  }
}

bool TModifierPicks::Advance() {
  Rows.clear();
  fPicked = false;
  gQtyMultiply = 1;
  if (Num1 >= Num2) return false;
  ++Num1;
  return true;
}

QString TModifierPicks::NumberText() const {
  if (fPicked) return QString::number(Sum());
  if (PickCount() > 0) return "Pick: " + QString::number(PickCount());
  return QString::number(Num1) + " of " + QString::number(Num2);
}

}  // namespace modifiers
