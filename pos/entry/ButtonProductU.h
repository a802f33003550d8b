#pragma once
// "Products located on Buttons": the visible product buttons of one page (or all pages) with their
// settings, and the changes made to one listed button or to every listed one. The rows and their changes
// are plain functions over the store; the window is a thin list over them with a filter on one column.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QWidget;
class TCashForm;

namespace entry {

// One listed button; a product with several discount rows lists its button once per row.
struct RButtonListRow {
  int BID = 0;
  QString Name;
  QString ProductName;  // "Not Linked" without a product
  QString Caption;
  int Page = 0;
  bool SubMenu = false;
  QVariant SubPageNum;
  QString Hint;
  QString ImagePath;
  QString PrintLocation;
  bool PriceOnButton = false;
  bool UserAccess = false;
  QString PriceLocation;
  QString QtyLocation;
  bool Modifier = false;  // the negation of LISTPRICE
  QVariant ProductID;
  QString Categorie;
  QString Unit;
  QVariant RetailPrice;
  QVariant DiscPID;
  QVariant Disc;
};

// The visible product buttons of `page` (every page when nullopt), by caption.
QList<RButtonListRow> ReadButtonList(const QSqlDatabase& db, std::optional<int> page);

// The columns the list changes.
enum class TButtonColumn { PrintLocation, PriceOnButton, ListPrice, Hint, PriceLocation, QtyLocation, UserAccess };

// Sets the column of the rows of the given keys, in as few statements as the key list allows; keys no
// longer in BUTTONS are skipped.
void SetButtonColumn(const QSqlDatabase& db, TButtonColumn column, const QVariant& value, const QList<int>& bids);
// Turns a yes/no column over for one row (an empty flag counts as no).
void ToggleButtonColumn(const QSqlDatabase& db, TButtonColumn column, int bid);
// Marks the row as a waste button, or clears the mark when it has it.
void ToggleWaste(const QSqlDatabase& db, int bid);
// Writes the print location into page `subPage` and the sub pages below it, `levels` deep; navigation
// buttons are not followed.
void ExtendPrintLocation(const QSqlDatabase& db, const QString& printLocation, int subPage, int levels = 4);
// PRINTLOCATION of every row of the table.
void SetAllPrintLocations(const QSqlDatabase& db, const QString& printLocation);
// Deletes the button discount (caption, product, page).
void DeleteButtonDiscount(const QSqlDatabase& db, const QString& caption, const QVariant& productId, int page);

// Moving a button to another page.
enum class TMoveResult { Moved, PageNotFound, NameTaken, Gone };
TMoveResult MoveButton(const QSqlDatabase& db, int bid, int page);

// Every location name of the store and of its sales, sorted.
QStringList LocationNames(const QSqlDatabase& db);

}  // namespace entry

class TButtonForm : public platform::Form {
  Q_OBJECT
public:
  explicit TButtonForm(TCashForm* cash);

  QString fBack;
  bool updateView = false;

  QMenuBar* MainMenu;
  QLineEdit* edtPage;
  QPushButton* Button1;  // "<--"
  QPushButton* Button2;  // "View Page"
  QPushButton* Button3;  // "View All"
  QComboBox* ComboBox1;  // "Filter by"
  QLineEdit* FindEdit;   // "Search"
  QWidget* LocationPanel;
  QComboBox* LocBox;
  QPushButton* BitBtn4;  // "Set Price"
  QPushButton* BitBtn5;  // "Clear Price"
  QTableView* DBGrid1;
  QStandardItemModel* Rows;
  QSortFilterProxyModel* Filtered;

  // Loads the list for page text `page` (blank: every page).
  void LoadList(const QString& page);
  void ViewPageClick();
  void BackClick();
  void ViewAllClick();
  void GridDblClick();
  void FindEditChange();

  // The row under the cursor; nullopt when the list is empty.
  std::optional<entry::RButtonListRow> Current() const;
  // The rows the list shows now, filter applied, first to last.
  QList<entry::RButtonListRow> Listed() const;
  // Selects the listed row `row` (from 0).
  void SelectRow(int row);

  // The menu's actions.
  void SetForRow(entry::TButtonColumn column, const QVariant& value, bool viewChanges = false);
  void SetForListed(entry::TButtonColumn column, const QVariant& value, bool viewChanges = false);
  void ToggleForRow(entry::TButtonColumn column, bool viewChanges = false);
  void ToggleWasteClick();
  void SetWasteForListed(bool waste);
  void ExtendPrintLocationClick();
  void PriceAtLocation(bool all);
  void QtyAtLocation(bool all);
  void ClearQtyForListed();
  void ClearButtonClick();
  void ClearSubMenuClick();
  void ClearSubPageClick();
  void DeleteDiscountClick();
  void MoveButtonClick();
  void SetAllPrintLocationsClick(const QString& printLocation);

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  TCashForm& fCash;
  QList<entry::RButtonListRow> fRows;
  void BuildMenus();
  // Runs a change and commits it; a failure rolls back and is said. Reloads the list after.
  bool Change(const std::function<void(const QSqlDatabase&)>& work, bool reload = true);
  QList<int> ListedKeys() const;
};
