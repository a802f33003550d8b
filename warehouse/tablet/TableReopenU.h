#pragma once
// The tablet's re-open list "Re-Open": the signed-in user's open (or, with "View", closed) sales, newest
// first, and the chosen one loaded into the sale screen.
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <functional>

#include "platform/Form.h"
#include "warehouse/tablet/TabletListItem.h"

namespace warehouse {

class TDM1;
class TPosForm;
class TTabletOrder;

// The sales of pUserID and of user -1 in state pComment ("open" or "closed"), as the list shows them.
QList<RTabletListItem> ReopenItems(TDM1& pDM, int pUserID, const QString& pComment);

class TReOpenTabel : public platform::Form {
  Q_OBJECT
public:
  // The re-open list of a sale screen, shown modally over it.
  static void Open(TPosForm& pPos);
  TReOpenTabel(TTabletOrder& pOrder, QWidget* parent = nullptr);

  QList<int> FChecked_PosOpen;
  // The kitchen grids of the loaded order, refilled from its stored rows.
  std::function<void()> Display_order;

  QLineEdit* SearchBox;
  QListWidget* OpenView;
  QPushButton *ViewButton, *OpenButton, *ClearButton;

  void ShowTransactions(const QString& pComment);
  void FillTransactionList(const QString& pComment);
  void OpenViewItemClick(QListWidgetItem* pItem);
  void OpenButtonClick();

protected:
  void FormShow() override;

private:
  void ShowChecks();
  TTabletOrder& Order;
};

}  // namespace warehouse
