#pragma once
// What the inventory screen's tests do alike: wait for the totals the screen works out in the background,
// and select rows by product.
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "pos/catalogue/ViewPUnit.h"

namespace inventorytest {

inline void WaitTotals(TViewPForm& inventory) { QTRY_COMPARE_WITH_TIMEOUT(inventory.TotalsRunning(), 0, 20000); }

// Selects exactly the rows of these products; each must be listed.
inline void Select(TViewPForm& inventory, const QList<int>& pids) {
  auto* sel = inventory.DBGrid1->selectionModel();
  sel->clearSelection();
  for (int pid : pids) {
    const int row = inventory.Rows().RowOf(pid);
    ASSERT_GE(row, 0) << "product " << pid << " is not listed";
    sel->select(inventory.Rows().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

}  // namespace inventorytest
