#pragma once
// The steps the schema updater runs after the release scripts, on a new database and on every update: the
// indexes that keep the till's everyday queries reading only the rows they return, and one-off data
// repairs. Each step is safe to run again; each reports what it did through the progress text.

#include <QtCore/QStringList>

#include "datamanager/StoreDatabase.h"

class TFDConnection;
class TFDTransaction;

struct SpeedIndex {
  const char* Name;
  const char* Table;
  const char* Columns;
};

// The indexes of the index step.
const std::vector<SpeedIndex>& SpeedIndexes();

// Creates every index of the list that the database does not have yet and commits; the names created.
QStringList ApplySpeedIndexes(TFDConnection& connection, TFDTransaction& transaction);

// Sales saved without a user (USERID 0) are given the lowest user, so that the lists that join the sale's
// user see them; commits and returns how many sale headers changed.
int RepairSalesWithoutUser(TFDConnection& connection, TFDTransaction& transaction);

// Both steps in order, each reported through `progress` ("index step: ...", "repair: ...").
void ApplyUpkeepSteps(TFDConnection& connection, TFDTransaction& transaction, const ProgressFn& progress = {});
