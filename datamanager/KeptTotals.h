#pragma once
// What the upkeep steps of the kept totals share: the two sets of sale tables their triggers watch, and
// their schema statements run each in a transaction of its own.
#include <QtCore/QStringList>
#include <functional>

class TFDConnection;
class TFDTransaction;

namespace kepttotals {

struct RSaleTables {
  const char* Header;
  const char* Links;
  const char* Products;
};
// The current period's sale tables, then the permanent ones.
inline constexpr RSaleTables kSaleTables[] = {{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"},
                                              {"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}};

// Runs `work` in a transaction of `transaction`: committed, or rolled back and the error passed on.
void InTransaction(TFDTransaction& transaction, const std::function<void()>& work);
// Each statement (tables, procedures, triggers) committed on its own, so later ones see the earlier.
void RunEachCommitted(TFDConnection& connection, TFDTransaction& transaction, const QStringList& statements);

}  // namespace kepttotals
