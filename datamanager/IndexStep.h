#pragma once
// The schema updater's index step: indexes the program's own queries need beyond those of the release
// scripts, so that the till's paths read only the rows they return however large the store grows. Made
// when missing, after the release scripts; running it again changes nothing.

#include <QtCore/QString>
#include <vector>

class TFDConnection;
class TFDTransaction;

struct RSpeedIndex {
  const char* Name;
  const char* Table;
  const char* Definition;  // what follows "ON <table>": a column list or "COMPUTED BY (...)"
};

const std::vector<RSpeedIndex>& SpeedIndexes();

// Creates every index of SpeedIndexes() that the database lacks and commits; "" or the first error (the
// indexes made before it stay).
QString ApplyIndexStep(TFDConnection& connection, TFDTransaction& transaction);
