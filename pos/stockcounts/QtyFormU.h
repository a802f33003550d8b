#pragma once
// "Qty in stock": how one product's quantity on hand came about since its last quantity update (or its
// logged quantity): what was received, returned, sold and credited in that period beside the quantity it
// holds now, its quantity updates, its deleted invoice lines and the store's deleted products. It writes
// nothing; the sums are in QtyHistory.h.
//
// Opener: TMainForm::Get_Prod_Quantities (the inventory screen), which chooses the product first.

#include <QtCore/QDateTime>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/stockcounts/QtyHistory.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TDBLookupBox;

class TQtyForm : public platform::Form {
  Q_OBJECT
public:
  explicit TQtyForm(QWidget* owner = nullptr);
  ~TQtyForm() override;

  // The period: only the date part of the two dates counts, the times bound each day.
  QDate StartDate, EndDate;
  QTime QTY_Time, QTY_TimeStop;
  // True while the figures are computed for a period picked in the quantity-update list.
  bool ViewFlag = false;

  TDBLookupBox* ProductBox;
  QPushButton* GoButton;
  QLabel* PLabel;  // "FOR PERIOD:"
  QLineEdit *StartEdit, *QtysoldEdit, *CreditsEdit, *QtyGEdit, *QtyCEdit, *RemovedEdit, *DelInvEdit, *DelCreEdit,
      *StockEdit;
  QLabel* CurrentLabel;
  QTabWidget* Pages;
  QWidget *UpdatesTab, *DeletedInvoicesTab, *DeletedProductsTab;
  TDBGrid *UpdatesGrid, *DelInvGrid, *DelProductGrid;
  TClientDataSet TrackQTYQ, DelInvQ, DelProductQ;
  QAction* View1;
  QLineEdit* ProductNameEdit;  // "Product name"
  QPushButton* UndoButton;     // "U&ndo"

  // Computes and shows every figure for product PID; nothing while the list shows no product.
  void Prod_qty(int PID);
  void ShowPeriod();
  // "View" on the quantity-update list's current row.
  void View1Click();
  // Chooses the product in the product list.
  void ChooseProduct(int pPID);

protected:
  void FormShow() override;

private:
  QSqlDatabase Db() const;
  QList<stockcounts::RQtyUpdate> fUpdates;
};

namespace stockcounts {

// Creates the dialog on product pPID, computes it, shows it modally and frees it.
void ShowQtyForm(QWidget* pOwner, int pPID);

}  // namespace stockcounts
