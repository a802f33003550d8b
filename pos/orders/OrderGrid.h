#pragma once
// A view of one order box: the sales screen's Order_Box (unsent lines) and Confirmed_Box (sent lines).
// It shows quantity and description; the other columns stay in the box's rows. The box is the data: a
// change goes through Change(), which shows it again.

#include <QtWidgets/QTableView>
#include <functional>

#include "pos/orders/OrderBox.h"

class QAbstractTableModel;

class TOrderGrid : public QTableView {
  Q_OBJECT
public:
  explicit TOrderGrid(QWidget* parent = nullptr);

  const orders::TOrderBox& Box() const { return fBox; }
  // Changes the box and shows it again, with its selected row.
  void Change(const std::function<void(orders::TOrderBox&)>& change);
  void SetBox(const orders::TOrderBox& box);
  // The selected row of the box, or -1.
  int SelectedRow() const { return fBox.HasSelection() ? fBox.Selected : -1; }
  void SelectRow(int row);
  // Called after a click selected a row.
  std::function<void()> OnClick;

private:
  void Refresh();
  orders::TOrderBox fBox;
  QAbstractTableModel* fModel = nullptr;
};
