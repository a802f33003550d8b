#pragma once
// Rows sent to the server in one statement: sixteen, then four, then one, so that three prepared statements
// serve any number of rows in few round trips.
#include <QtCore/QtGlobal>

inline constexpr int kStatementBatches[] = {16, 4, 1};

// The rows the next statement takes when `left` rows are still to go.
inline int StatementBatch(qsizetype left) {
  for (const int n : kStatementBatches)
    if (left >= n) return n;
  return 1;
}
