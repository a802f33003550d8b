// The inventory screen's exports (the counter scales' PLU file and the product lists as CSV) and its
// entries into purchasing: a goods-received voucher from the selected products, the supplier-invoice
// register and the purchase orders.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "pos/catalogue/GoodsReceivedVoucher.h"
#include "pos/catalogue/ProductExports.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/InvoicePosting.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// The submenu of `pMenu` with that caption, made at the end (or before `pBefore`) when there is none.
using inventory::SubMenu;

using inventory::TopMenu;

}  // namespace

void TViewPForm::BuildExportMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  QMenu* file = TopMenu(MainMenu, "File");
  QMenu* exports = SubMenu(file, "Export", file->actions().value(2));
  QMenu* scale = SubMenu(exports, "Save Scale File");
  item(scale, "To Scale Folder - Digi", [this] { ExportScaleFile(true, "digi"); });
  item(scale, "To Scale Folder - SLP", [this] { ExportScaleFile(true, "slp"); });
  item(scale, "Select Folder - Digi", [this] { ExportScaleFile(false, "digi"); });
  item(scale, "Select Folder - SLP", [this] { ExportScaleFile(false, "slp"); });
  item(exports, "Item Quantity", [this] { ExportProductQuantities(); });
  item(exports, "Retail Price", [this] { ExportRetailPrices(); });
  item(exports, "Special Price", [this] { ExportSpecialPrices(); });
  QMenu* codes = SubMenu(exports, "Item Code...");
  item(codes, "As Rows", [this] { ExportItemCodes(false); });
  item(codes, "Fixed Columns - Grouped", [this] { ExportItemCodes(true); });

  QMenu* recipe = TopMenu(MainMenu, "Recipe");
  item(recipe, "Export, Single, Pack, Case", [this] { ExportSinglePackCase1Click(); });
  item(recipe, "Export Button Links", [this] { ExportButtonLinks1Click(); });

  item(TopMenu(MainMenu, "Reports"), "Goods received", [this] { GoodsReceived1Click(); });
  QMenu* orders = SubMenu(TopMenu(MainMenu, "Products"), "Purchase Order");
  item(orders, "Create", [this] { Create1Click(); });
  item(orders, "Process", [this] { Process1Click(); });
}

void TViewPForm::AddGRVEntry(QMenu* pEdit) {
  QAction* a = pEdit->addAction("Create GRV...");
  connect(a, &QAction::triggered, this, [this] { CreateGRV1Click(); });
}

// ---- the scale file ----

void TViewPForm::ExportScaleFile(bool ToScaleFolder, const QString& Layout) {
  if (!MainForm) return;
  const int width = MainForm->Read_4CustProdName();
  QString flag;
  QStringList lines;
  try {
    const QList<inventory::RScaleRow> rows = inventory::ReadScaleRows(Store(), flag);
    lines = inventory::ScaleLines(rows, flag, width, inventory::ScaleLayoutOf(Layout));
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  const QByteArray bytes = inventory::ScaleFileBytes(lines);
  const QString folder = MainForm->GetScalePath();
  try {
    if (ToScaleFolder && !folder.isEmpty()) {
      const QString file = QDir(folder).filePath("4custa.prn");
      platform::WriteFileWhole(file, bytes);
      platform::ShowMessage("File Saved: " + file);
      return;
    }
    QString file = platform::Dialogs::Instance().SaveFileName(
        "Save As", QDir(MainForm->theApplocation).filePath("temp/"),
        "Scale file (*.prn);;Text file (*.txt);;Word file (*.doc)");
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += ".prn";
    platform::WriteFileWhole(file, bytes);
    platform::MessageDlg("All Items Per Barcode was exported.", platform::MsgType::Information, platform::mbOK);
    if (ToScaleFolder) MainForm->SaveScalePath(QFileInfo(file).absolutePath());
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The scale file was not saved: " + e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}

// ---- the CSV lists ----

void TViewPForm::ExportProductList(inventory::TProductList pList) {
  if (!MainForm) return;
  const inventory::RProductListInfo info = inventory::ProductListInfo(pList);
  TClientDataSet data;
  Set_PBAR1(0);
  ProgressBar1->setRange(0, 0);  // busy while the one statement reads its rows
  try {
    const inventory::RProductListRows list = inventory::ReadProductList(Store(), pList);
    data.SetData(list.Fields, list.Rows);
  } catch (const platform::Exception& e) {
    Hide_Pbar1();
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  Hide_Pbar1();
  MainForm->ClearCSVBOX();
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const QString& f : data.FieldNames()) grid.Columns.append({f, f, 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  MainForm->SelectAllRows(&grid);
  if (MainForm->ExportToCSV(&grid, info.Title, false, QString())) MainForm->SaveCSV_FILE(info.FileName);
}

void TViewPForm::ExportRetailPrices() { ExportProductList(inventory::TProductList::RetailPrices); }
void TViewPForm::ExportProductQuantities() { ExportProductList(inventory::TProductList::Quantities); }
void TViewPForm::ExportSpecialPrices() { ExportProductList(inventory::TProductList::SpecialPrices); }
void TViewPForm::ExportItemCodes(bool Grouped) {
  ExportProductList(Grouped ? inventory::TProductList::ItemCodesGrouped : inventory::TProductList::ItemCodeRows);
}
void TViewPForm::ExportSinglePackCase1Click() { ExportProductList(inventory::TProductList::Cascade); }
void TViewPForm::ExportButtonLinks1Click() { ExportProductList(inventory::TProductList::ButtonLinks); }

// ---- purchasing ----

void TViewPForm::CreateGRV1Click() {
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  const QString supplier = Comp_ComboBox->currentText();
  if (supplier.trimmed().isEmpty()) {
    platform::ShowMessage("Please select a company name");
    return;
  }
  QString reference;
  if (!platform::Dialogs::Instance().InputQuery(supplier + " GRV - Goods received note", "Enter GRV reference",
                                                reference))
    return;
  if (reference.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter GRV reference");
    return;
  }
  if (platform::MessageDlg("All the selected items with there qty will be added to " + supplier + " GRV: " + reference,
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;

  inventory::RVoucherHeader header;
  header.SupplierID = Comp_ComboBox->currentData().toInt();
  header.Reference = reference;
  header.UserID = MainForm->The_UserID;
  header.ConfirmedAt = platform::Clock::Now();
  header.Guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  header.TaxPercent = MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2;
  QList<int> products;
  for (int r : rows) products << Rows().Value(r, "PRODUCTID").toInt();
  try {
    header.ExpenseCatID = stock::GetStockCategory(Store(), -1, QString());
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Asked once, before the voucher is written: every line books to the same category.
  if (header.ExpenseCatID == -1)
    platform::MessageDlg("Please restart the program as the following system category is missing: STOCK",
                         platform::MsgType::Warning, platform::mbOK);

  DBGrid1->setUpdatesEnabled(false);
  // All the voucher's lines are written together or none: half a voucher would be booked as a whole one.
  try {
    RunWriteUnit([&](const QSqlDatabase& db) { inventory::WriteGoodsReceivedVoucher(db, header, products); });
  } catch (const platform::Exception& e) {
    DBGrid1->setUpdatesEnabled(true);
    platform::MessageDlg("The GRV was not saved, no line was written: " + e.Message(), platform::MsgType::Error,
                         platform::mbOK);
    return;
  }
  GoodsButtonClick();
  DBGrid1->setUpdatesEnabled(true);
  DBGrid1->viewport()->update();
}

void TViewPForm::GoodsButtonClick() {
  if (!MainForm) return;
  if (MainForm->Goods_Vis) {
    close();
    return;
  }
  if (!MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  TPurchasingScreens::ShowGoodsRecieved(this, QString());
  sortSearch();
}

void TViewPForm::GoodsReceived1Click() {
  if (!MainForm || !MainForm->CheckAccess(7, MainForm->The_UserID, true)) return;
  const int row = CurrentRow();
  TPurchasingScreens::ShowGoodsRecieved(this, Rows().Count() > 0 && row >= 0
                                                  ? Rows().Value(row, "PRODUCTNAME").toString()
                                                  : QString());
}

void TViewPForm::Create1Click() { TPurchasingScreens::ShowPurchaseOrder(this, 2); }
void TViewPForm::Process1Click() { TPurchasingScreens::ShowPurchaseOrder(this, 0); }
