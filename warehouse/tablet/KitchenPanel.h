#pragma once
// The kitchen panel of the sale screen: the pending grid above the sent grid (quantity and description
// shown), the modifiers of a row, add, trash, up and down. "Send Order" sits on the screen's tool bar.

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QWidget>

#include "warehouse/tablet/KitchenOrder.h"

namespace warehouse {

// One grid as a table: the six columns, of which the view shows the first two.
class TOrderGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  TOrderGridModel(const TOrderGrid& pGrid, QObject* parent) : QAbstractTableModel(parent), fGrid(pGrid) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fGrid.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kOrderColumns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Refresh();

private:
  const TOrderGrid& fGrid;
};

class TKitchenPanel : public QWidget {
  Q_OBJECT
public:
  TKitchenPanel(TTabletOrder& pOrder, QWidget* parent);

  TTabletOrderKitchen Host;
  TKitchenOrder Kitchen;

  QLabel *lbPending, *lbSent;
  QTableView *Order_Box, *Confirmed_Box;
  QPushButton *Image6, *SpeedButton4, *SpeedButton3, *SpeedButton5, *SpeedButton6;
  // The items panel's mode switch, also on this panel; the sale screen connects it.
  QPushButton* Image14;

  // Shows the grids as the kitchen order holds them, with their selected rows.
  void Refresh();
  // Trash: a fault while the row is looked at leads to the removal form.
  void SpeedButton3Click();

private:
  // Runs a command and shows what it left; a database fault becomes a message.
  void Run(const std::function<void()>& command);
  TOrderGridModel *fPending, *fSent;
};

}  // namespace warehouse
