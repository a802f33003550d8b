#pragma once
// "Product Location": which products a location holds and how many, the price a location sells at and
// whether it is used. Products are put at locations, locations renamed, counts booked as stock takes and
// location prices set or reset here; the rules are in ProductLocations.h. Rows are never deleted here.
//
// Openers: the home screen's "Stock Location", the stock item editor's and the inventory's location
// commands (which first choose a product and call GetLocation), the inventory's stock allocation (which
// reads ChosenLocation() after the dialog closes) and the move-stock screen.

#include <QtCore/QString>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/stockcounts/ProductLocations.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TDBLookupBox;

class TLocationForm : public platform::Form {
  Q_OBJECT
public:
  explicit TLocationForm(QWidget* owner = nullptr);
  ~TLocationForm() override;

  // What the grid lists (stockcounts::TLocationView): 1 every row, 2 one product, 3 one location.
  int RInt = 2;

  TDBLookupBox* ProductBox;  // the products by name
  QPushButton* ProductGo;
  QComboBox* LocBox;         // the location names
  QPushButton* LocationGo;
  QLineEdit* AddLocationEdit;  // "Add Location"
  QPushButton* AddButton;      // "&Add"
  QPushButton* EditButton;     // "&Edit": rename the listed location
  QPushButton* ViewAllButton;  // "&View All"
  QPushButton* SetQtyButton;   // "Set QTY"
  QPushButton* SetPriceButton;      // "Set Location Price"
  QPushButton* SetPriceFlagButton;  // "Set Location Price Flag"
  QPushButton* PrintButton;
  QPushButton* ExitButton;
  TDBGrid* DBGrid1;
  TClientDataSet Rows;
  QMenu* PopupMenu1;
  QAction *SetToBasePrice1, *ResetBasePrice1, *TrueForAll1, *FalseForAll1, *SelectAllRows1, *ExportToCSV1;

  // Lists the locations of product ans (view 2).
  void GetLocation(int ans);
  // The current view again, on the row it stood on, and the location list read again.
  void RefreshLocationView();
  // "Set QTY": the counted quantity of the current row, or of the selected rows.
  void SetCountedQtyCurrent();
  void SetCountedQtySelected();
  // "True for all items" / "False for all items".
  void SetUseLocationPriceAll(bool pUse);
  // The location chosen in the location list when the dialog closed; empty when none.
  QString ChosenLocation() const;

  void AddButtonClick();
  void EditButtonClick();
  void SetQtyButtonClick();
  void SetPriceButtonClick();
  void SetPriceFlagButtonClick();
  void SetToBasePrice1Click();
  void ResetBasePrice1Click();
  void ViewAllButtonClick();
  void LocationGoClick();
  void PrintButtonClick();
  void SelectAllRows1Click();
  void ExportToCSV1Click();

private:
  QSqlDatabase Db() const;
  void ShowView(stockcounts::TLocationView pView, const QVariant& pValue);
  void LoadLocations();
  void ChooseLocation(const QString& pName);
  // The row the grid stands on (-1: none) and rows as the commands take them.
  int CurrentRow() const;
  stockcounts::RLocationRow RowAt(int pRow) const;
  QList<stockcounts::RLocationRow> ListedRows() const;
  // After a price, flag or count: the product chosen when the product view has none, and the view again.
  void AfterChange();
  void CountRows(const QList<int>& pRows);
  // Runs a command; a failure is told and the view shown again.
  template <class F>
  void Safely(const QString& pWhat, F&& pWork);
};

namespace stockcounts {

// The dialog, modal, on a product's locations when pProductID is 1 or more.
void ShowProductLocations(QWidget* pOwner, int pProductID);
// The inventory's location commands open the dialog.
void InstallProductLocations();

}  // namespace stockcounts
