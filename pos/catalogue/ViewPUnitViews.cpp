// The inventory screen's views (per supplier, all products, by make, by date), the make tags, the picture
// upload, the imports and the menu entries to the other stock screens.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Registry.h"
#include "pos/analysis/StockLowU.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/CoffeeOTDU.h"
#include "pos/analysis/LineImports.h"
#include "pos/analysis/QtyImport.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/core/DBLookupBox.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/purchasing/ManufactureU.h"
#include "pos/settings/SelectDateU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Asks the connection module for its handle at each call and keeps none, so a statement runs on
// the connection the module holds at that moment.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// Shows the wait cursor for as long as the object lives, so an early return or an exception
// restores it too. Qt stacks override cursors: when MakeBoxClick runs ViewAllProducts, the inner
// pair leaves the outer cursor in place.
struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

void TViewPForm::SetSortLabel(const QString& pText) { laSortOrder->setText(pText); }

// One-based so that 0 can mean no position: row index 4 is remembered as 5, an empty list as 0. It
// has to be read before a list is opened again, since that replaces the rows.
int TViewPForm::RememberRecNo() { return fRows->Count() > 0 ? CurrentRow() + 1 : 0; }

// Takes the one-based number of RememberRecNo, so 5 goes to row index 4. The place is a row
// number, not a product: in a changed list another product may stand there. When FetchTo fails the
// grid is left alone.
void TViewPForm::ReturnToRecNo(int pRecNo) {
  if (pRecNo <= 0 || !fRows->FetchTo(pRecNo - 1)) return;
  // NoUpdate moves the current row without changing which rows are selected.
  DBGrid1->selectionModel()->setCurrentIndex(fRows->index(pRecNo - 1, 0), QItemSelectionModel::NoUpdate);
  DBGrid1->scrollTo(fRows->index(pRecNo - 1, 0));
}

void TViewPForm::ViewPerSupplier() {
  const RCursor cursor;
  SearchInt = 1;
  SetSortLabel("Sorted by supplier");
  fFilter.reset();
  const QVariant id = Comp_ComboBox->currentData();
  // With no supplier in the box the id is -1 rather than left out, because a call without an id is
  // how ViewAllProducts asks for the whole list.
  OpenProductList(QString::number(id.isValid() ? id.toInt() : -1));
  ShowGridTotals();
}

void TViewPForm::ViewAllProducts() {
  const RCursor cursor;
  SearchInt = 2;
  // On the first opening there are no rows to ask, so the position is 0 and ReturnToRecNo does
  // nothing.
  const int recNo = fRows->IsOpen() ? RememberRecNo() : 0;
  fFilter.reset();
  SetSortLabel("View all products");
  OpenProductList();
  if (fRows->Count() > 0) ReturnToRecNo(recNo);
}

void TViewPForm::FilterByDateCreated() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() != platform::mrOk) return;
  // Set only after OK, so a cancelled picker leaves the earlier dates as they were. The list call
  // below does not take them as arguments, so they have to be in place before it.
  S_date = picker.StartDate;
  E_Date = picker.EndDate;
  const RCursor cursor;
  const int recNo = RememberRecNo();
  fFilter.reset();
  OpenProductList({}, {}, {}, {}, "1", "1");
  ShowGridTotals();
  ReturnToRecNo(recNo);
}

// Works in two passes: the view picked by the radio buttons runs first, then its list is opened
// again with the make as a further condition. The row number is taken before both, as each
// replaces the rows.
void TViewPForm::MakeBoxClick() {
  const RCursor cursor;
  const int recNo = RememberRecNo();
  if (rbPerSupplier->isChecked())
    UpdateCellClick();
  else if (rbAllProducts->isChecked())
    ViewAllProducts();
  // Comes after the base view, because ViewAllProducts sets SearchInt to 2 itself.
  SearchInt = 6;
  // The filter is a condition of the list's statement: the grid reads only the rows of the make.
  const inventory::RFilter filter{"PRODUCER", "=", MakeBox->currentText()};
  const inventory::RProductList list = inventory::ProductList(fArgs, Context(), filter);
  fRows->Open(list);
  // Stored only now: ViewAllProducts clears fFilter on its way, so an earlier assignment would be
  // lost.
  fFilter = filter;
  ReadyGrid();
  SetSortLabel("Sorted by make");
  ReturnToRecNo(recNo);
  ShowGridTotals();
}

void TViewPForm::SetProductLabel() {
  // Tests the all-products button, so the supplier box and its label show for any other choice.
  const bool perSupplier = !rbAllProducts->isChecked();
  Comp_ComboBox->setVisible(perSupplier);
  SupplierLabel->setVisible(perSupplier);
}

void TViewPForm::PerSupplierMouseDown() {
  CountedQueryString.clear();
  SetProductLabel();
  ViewPerSupplier();
}

void TViewPForm::AllProductsMouseDown() {
  CountedQueryString.clear();
  SetProductLabel();
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
}

void TViewPForm::LoadMakeTags() {
  TagBox->clear();
  TagBox->addItem(" ");
  QSqlQuery q = ExecSql(Store(), "select distinct PRODUCER from MAKER order by PRODUCER");
  while (q.next()) TagBox->addItem(q.value(0).toString());
}

// ---- picture upload ----

QString TViewPForm::UploadProductImage(const QString& pFileName) {
  QString result;
  ActivityIndicator1->setVisible(true);
  // Hides the bar on each way out: the answer, the early return and the exception for a picture
  // that cannot be read.
  struct RStop {
    QProgressBar* bar;
    ~RStop() { bar->setVisible(false); }
  } stop{ActivityIndicator1};
  // With no upload function set the user is told so and the caller gets an empty answer.
  if (!API_UploadImage) {
    TMainForm::ScreenNotAvailable("E-commerce");
    return result;
  }
  QFile file(pFileName);
  if (!file.open(QIODevice::ReadOnly)) throw platform::Exception("The picture \"" + pFileName + "\" cannot be read.");
  REcommImageUpload upload;
  upload.ProviderID = TManageConnection(QStringLiteral("10004"), QString()).get_ProviderID();
  upload.WarehouseSyncID = MainForm ? MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID") : QString();
  upload.Picture = inventory::EncodedPicture(file.readAll());
  upload.FileName = QFileInfo(pFileName).fileName();
  return inventory::UploadAnswer(API_UploadImage(upload));
}

void TViewPForm::Imageupload1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "Pictures (*.jpg *.jpeg *.png)");
  if (file.isEmpty()) return;
  QString answer;
  try {
    answer = UploadProductImage(file);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  platform::Dialogs::Instance().InputQuery("URL", "Upload Response", answer);
}

// ---- imports ----

void TViewPForm::ImportFile1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty() || !MainForm) return;
  MainForm->Import_ProductFile(file, false);
  // Has to be checked before SetProductLabel, which reads it to hide the supplier box. The calls
  // that follow are those of AllProductsMouseDown, so the list and the totals are built again
  // after the import.
  rbAllProducts->setChecked(true);
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
  SetProductLabel();
}

void TViewPForm::ImportQty1Click() {
  if (!analysis::MayImportProducts()) return;
  // The warning has only an OK button; the way to back out is to cancel the file dialog that
  // follows.
  platform::MessageDlg("This import will set a new product quantity if you continue.", platform::MsgType::Warning,
                       platform::mbOK);
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  // The lambda refers to the local file name, so it has to be run before this method returns.
  RunImport([&] { analysis::Import_Product_Qty(file, false, QString()); });
}

void TViewPForm::Barcode5Click() { ImportItemCodes(true, QStringLiteral("Bar C")); }

void TViewPForm::Info1Click() {
  if (MainForm) MainForm->ShellOpen(HelpPageUrl("/queltoPOS/help/CaselotProductImport.html"));
}

// ---- menu entries ----

void TViewPForm::Barcode1Click() {
  if (!MainForm || !MainForm->CheckAccess(25, MainForm->The_UserID, true)) return;
  TPBarcodeForm codes(this);
  codes.ProductBox->SetKeyValue(CurrentProductID() > 0 ? CurrentProductID() : -1);
  codes.updatebox();
  codes.ShowModal();
  Click_Grid();
}

void TViewPForm::Design1Click() {
  // No report designer here: the label layouts are edited with the label designer program.
  TMainForm::ScreenNotAvailable("Label report designer");
}

void TViewPForm::Productoftheday1Click() {
  if (!MainForm || !MainForm->CheckAccess(1, MainForm->The_UserID, true)) return;
  TCoffeeOTDForm form(this);
  form.ShowModal();
}

void TViewPForm::AnalyseProducts1Click() {
  if (!MainForm || !MainForm->CheckAccess(21, MainForm->The_UserID, true)) return;
  analysis::ShowItemsSold(this);
  sortSearch();
}

void TViewPForm::StockLow1Click() {
  analysis::ShowStockLow(this);
  sortSearch();
}

void TViewPForm::Manufacture1Click() {
  // Right 20 as the menus ask it: the screen writes formulas and books stock.
  if (!MainForm || !MainForm->CheckAccess(20, MainForm->The_UserID, true)) return;
  purchasing::ShowManufacture(this);
  sortSearch();
}

void TViewPForm::Create2Click() {
  platform::MessageDlg("Use the link button to start your recipe", platform::MsgType::Information, platform::mbOK);
  OpenStockItemEditor(false);
}

void TViewPForm::AsBrandModel1Click() {
  // The entry's own tick has flipped with the click; the other entry shows the opposite.
  KeepAsProductName1->setChecked(!AsBrandModel1->isChecked());
  platform::Registry().WriteString("Ecomm", "ProductName", AsBrandModel1->isChecked() ? "Brand_Model" : "ProductName");
}

// Loads the columns in spite of its name: it reads the file that SaveColumorder1Click writes and
// applies it to the grid.
void TViewPForm::SaveColums1Click() {
  if (!MainForm) return;
  MainForm->ReadColums(ColumnFile(), DBGrid1);
  // The row model is told of the new columns before the grid is drawn again from it.
  fRows->ColumnsChanged();
  DBGrid1->RefreshGrid();
}

void TViewPForm::SaveColumorder1Click() {
  if (MainForm) MainForm->saveColums(ColumnFile(), DBGrid1);
}
