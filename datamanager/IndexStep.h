#pragma once
// The schema updater's index step: indexes the program's own queries need beyond those of the release
// scripts, so that the till's paths read only the rows they return however large the store grows. Made
// when missing, after the release scripts; running it again changes nothing.

#include <QtCore/QString>
#include <functional>
#include <vector>

class TFDConnection;
class TFDTransaction;

struct RSpeedIndex {
  const char* Name;
  const char* Table;
  const char* Definition;  // what follows "ON <table>": a column list or "COMPUTED BY (...)"
  // A key the program relies on to refuse a second row. Rows stored before it existed that break it keep
  // it from being made; the step then goes on without it.
  bool Unique = false;
  // Firebird walks an index one way only: a list read newest first needs a descending one.
  bool Descending = false;
};

const std::vector<RSpeedIndex>& SpeedIndexes();
// Indexes of earlier versions that one of SpeedIndexes() replaces; the step drops them.
const std::vector<const char*>& RetiredIndexes();

// Drops the retired indexes, creates every index of SpeedIndexes() that the database lacks and commits;
// "" or the first error (the indexes made before it stay). A unique key that stored rows break is
// skipped, with a line to `log`.
QString ApplyIndexStep(TFDConnection& connection, TFDTransaction& transaction,
                       const std::function<void(const QString&)>& log = {});
