#pragma once
// The inventory's record of every product for a cloud reconciliation: one TRACKPRODUCT row of the type
// "vosk sync" per product, written on a worker's unit.
class TOffThreadUnit;

namespace inventory {

// Walks the products from first to last and audits each for pUserID; returns how many rows went in.
// Writes on the unit's transaction; the unit commits.
int TrackEveryProduct(TOffThreadUnit& pUnit, int pUserID);

}  // namespace inventory
