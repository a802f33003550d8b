#pragma once
// Upkeep of the books' rows: who may open locked months, and the petty cash's reconciliation figures kept
// apart from its monthly movements.

class TFDConnection;
class TFDTransaction;

// The right to open locked months (89), given once to every user who may edit the program options (22)
// while nobody holds it yet; returns the number of users given it.
int EnsureOpenLockedMonthsRight(TFDConnection& connection, TFDTransaction& transaction);

// The reconciliation screen once kept the petty cash's stored openings and adjustments on the same monthly
// rows ("pett") as the cash account's movements, so a sum of those rows counted every month's opening
// again. Moves them to the reconciliation's own rows ("pcomp") of the same month where that month has none
// yet, and clears them on the movement rows; returns the number of months moved.
int SeparatePettyReconciliation(TFDConnection& connection, TFDTransaction& transaction);
