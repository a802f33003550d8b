#pragma once
// "Products and their links": every recipe and cascade with its cost and GP, what a product is made of,
// which products use an item, every link, the recipe report, the export of the links and the check of
// weighed recipes and of cost against retail. Its lists are read off the screen's thread.

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <functional>
#include <memory>

#include "platform/Form.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DBLookupBox.h"

class TLinkForm : public platform::Form {
  Q_OBJECT
public:
  explicit TLinkForm(QWidget* owner = nullptr);
  ~TLinkForm() override;

  // Set by the inventory screen: start on its current product.
  bool Prod_View = false;
  // The inventory screen's current product name while it is open and lists rows; empty otherwise.
  static std::function<QString()> InventoryProductName;

  QMenuBar* MainMenu1;
  QAction *Printpreview1, *Exit1, *Undofilter1, *Inte1, *ExportToCSV1;
  TDBLookupBox* ProductNameBox;  // "Check if Linked"
  QComboBox* ComboBox1;          // "View All", "One to One", "Recipes"
  QPushButton* Button1;          // "Filter"
  QLineEdit* FindEdit;           // "Filter On Product"
  TDBLookupBox* ProductBox;      // "Product Name"
  QPushButton* Button3;          // "Open Recipe Link Form"
  QPushButton* Button2;          // "Print"
  QProgressBar* ProgressBar1;
  QLabel* ListLabel;  // what the main list shows
  TDBGrid *DBGrid1, *DBGrid2, *DBGrid3;
  TClientDataSet Make_ProductQuery, FindMakeQuery, Link_Query, AllLinks;

  // Rereads the main list (and every link with `allLinks`); `then` runs on the screen's thread once they
  // are in (not after a failure).
  void Reload(std::function<void()> then = {}, bool allLinks = true);
  bool Loading() const { return fLoading; }
  // Told each time a reading has ended, in or failed (tests).
  std::function<void()> OnLoaded;

  void ProductNameBoxClick();
  void Button1Click();
  void FindEditChange();
  void Button3Click();
  void PrintClick();
  void UndoFilterClick();
  void Inte1Click();
  void ExportLinksClick();
  void DBGrid1CellClick();

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowComponents();
  void ShowMainList();
  void ShowList(TClientDataSet* list);
  int fReadings = 0;  // the newest reading's number: older ones that end later are dropped
  bool fLoading = false;
};
