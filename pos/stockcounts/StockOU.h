#pragma once
// "Stock sheet options": which suppliers, products, categories, product links or makes to print, and
// how; previews or prints the stock-take sheet (StockReportLayout.h) or the product, supplier and product
// link lists. The five lists can be kept in text files below files/.
//
// Openers: the Stock Adjustments screen's "Count Sheet Print" (its lines at once), the inventory's list
// print (the listed products at once) and the inventory's "Print..." (empty).

#include <QtCore/QStringList>
#include <functional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/stockcounts/StockSheetQuery.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSqlDatabase;
class QTimer;
class TDBLookupBox;

class TStockOForm : public platform::Form {
  Q_OBJECT
public:
  explicit TStockOForm(QWidget* owner = nullptr);
  ~TStockOForm() override;

  bool doAutoClose = false;   // close 200 ms after a preview
  bool AllowShowQTY = true;   // false: a blind count, "QTY" off and locked
  bool Prod_Load_flag = false;  // fill the product list from fDbGrid and preview at once
  QStringList fDbGrid;        // the ProductName column of the opener's rows, in their order
  std::function<void()> OnViewStockHolding;  // the inventory's "Total Cost of Products"
  // Where a finished report goes; by default the preview, or the printer.
  std::function<void(const platform::PreparedReport&, bool pPreview)> Output;

  QListWidget *CompBox, *ProdBox, *CatBox, *LinkBox, *MakeListBox;
  TDBLookupBox *ComBox, *ProductBox, *LinkPBox, *MakeBox;
  QComboBox* CatComboBox;
  QComboBox *PrintGroup, *OrderGroup, *QtyGroup, *CodeGroup, *OptionGroup;
  QCheckBox *StockBox, *LocBox, *CompanyBox, *CatgBox, *CostBox, *RetailBox, *WholesaleBox, *PMakeBox, *GPBox,
      *QTYBox, *CountedBox, *ChekedByBox, *cbSupp, *cbCategorygroup, *cbBOM, *cbCON, *cbCascadeColumns;
  QLabel* InfoPanel;
  QPushButton *AddButton, *AddAllButton, *RemoveButton, *ClearButton, *SaveButton, *LoadButton, *PreviewButton,
      *PrintButton, *StockHoldingButton;
  QTimer* CloseTimer;
  QProgressBar* Progress;  // busy while a list is read off the screen's thread

  int Box = 1;  // 1 suppliers, 2 products, 3 categories, 4 product links, 5 product makes
  QString FilterString;

  void SelectBox(int pBox);
  void AddClick();
  void AddAllClick();
  void RemoveClick();
  void ClearClick();
  void SaveClick();
  void LoadClick();
  void PreviewClick() { PrintOut(true); }
  void PrintClick() { PrintOut(false); }
  void PrintGroupClick();
  void StockBoxClick();
  void CategoryGroupClick();
  // The show steps: the saved lists, the opener's products, and the preview it asked for.
  void Showing();
  stockcounts::RSheetOptions Options() const;
  QListWidget* List(int pBox) const;

protected:
  void FormShow() override { Showing(); }

private:
  void PrintOut(bool pPreview);
  // False when nothing was printed (refused, or the rows could not be read).
  bool PrintListSheet(bool pPreview, QListWidget* pList);
  void PrintProductDetails(bool pPreview);
  void PrintSupplierDetails(bool pPreview);
  void PrintProductLinks(bool pPreview);
  void Send(const platform::PreparedReport& pReport, bool pPreview);
  // Runs pRead on a connection of its own off the screen's thread, the progress bar busy meanwhile; a
  // failure (a lost server too) is said and false returned, and the next print tries again. The company
  // name the prints head with is read in the same go (fCompany).
  bool ReadOffThread(const std::function<void(const QSqlDatabase&)>& pRead);
  QString fCompany;
  bool Temp = false, Temp2 = false, Temp3 = false;
};

namespace stockcounts {
// Lines of a selection file and back (one entry a line; blank lines are dropped).
QStringList ReadSelectionFile(const QString& pFileName);
void WriteSelectionFile(const QString& pFileName, const QStringList& pLines);
}  // namespace stockcounts
