// The inventory's marketplace commands: the stock, retail price or status of the selected products sent
// to the Caselot marketplace, the day's changes sent when the screen closes, and the File > Import
// entries that convert a marketplace product file and hand product files to the imports.
#include <QtCore/QHash>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/LineImports.h"
#include "pos/catalogue/CaselotImportFile.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/catalogue/MarketplaceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"

std::function<void(int, const QString&, const TProductArray&)> TViewPForm::MarketplaceSender;

namespace {

const char kNotActive[] = "Caselot is not active - update status via program options";
// Deleting the products a file does not name: the right a product delete asks for.
constexpr int kDeleteProductsRight = 36;

bool CaselotActive() {
  if (MainForm && MainForm->fCaseLotActive) return true;
  platform::ShowMessage(kNotActive);
  return false;
}

// Slot 0 is the main form's first sender, 1 its second; each runs beside the other.
void Send(int pSender, const QString& pRequest, const TProductArray& pProducts) {
  if (TViewPForm::MarketplaceSender) {
    TViewPForm::MarketplaceSender(pSender, pRequest, pProducts);
  } else if (MainForm) {
    if (pSender == 0)
      MainForm->ProcessStockUpdates(pRequest, pProducts, QString(), QString(), true);
    else
      MainForm->ProcessStockUpdates2(pRequest, pProducts, QString(), QString(), true);
  }
}

}  // namespace

void TViewPForm::BuildMarketplaceMenus() {
  using inventory::SubMenu;
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, std::function<void()> run) {
    QAction* a = inventory::AddMenuItem(this, menu, caption, std::move(run));
    a->setObjectName(name);
    return a;
  };
  QMenu* imports = SubMenu(inventory::TopMenu(MainMenu, "File"), "Import");
  item(SubMenu(imports, "Integration"), "Create Caselot Import File", "CaselotFile1", [this] { CaselotFile1Click(); });
  item(imports, "Products - From CSV Template With Force Delete", "ProductsFromCSVTemplateWithForceDelete1",
       [this] { ProductsFromCSVTemplateWithForceDelete1Click(); });
  item(imports, "Get template", "Gettemplate1", [this] { Gettemplate1Click(); });
  item(imports, "Notes\\Description", "NotesDescription1", [this] { NotesDescription1Click(); });
}

void TViewPForm::AddMarketplacePopupEntries(QMenu* pPopup) {
  using inventory::SubMenu;
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, std::function<void()> run) {
    QAction* a = inventory::AddMenuItem(this, menu, caption, std::move(run));
    a->setObjectName(name);
    return a;
  };
  QMenu* caselot = SubMenu(SubMenu(SubMenu(pPopup, "Edit"), "Integration"), "Caselot");
  item(caselot, "Update Qty", "UpdateQty1", [this] { UpdateQty1Click(); });
  item(caselot, "Update Price", "UpdatePrice1", [this] { UpdatePrice1Click(); });
  QMenu* status = SubMenu(caselot, "Status");
  item(status, "Set Active", "SetActive1", [this] { SetActive1Click(); });
  item(status, "Set Not Active", "SetNotActive1", [this] { SetNotActive1Click(); });
}

// The values go as the list loaded them, not as the product table holds them now.
void TViewPForm::SendMarketplaceUpdates(const QString& pKind) {
  if (!CaselotActive()) return;
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button\n and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (fRows->Count() == 0) {
    platform::MessageDlg("There is no products to update", platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Update caselot products Stock Levels? Products selected: " + QString::number(rows.size()),
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  QList<inventory::RMarketplaceProduct> products;
  DBGrid1->setUpdatesEnabled(false);
  for (int row : rows)
    products.append({fRows->Value(row, "PRODUCTID").toInt(), fRows->Value(row, "QUANTITY"),
                     fRows->Value(row, "RETAILPRICE")});
  const TProductArray records =
      inventory::MarketplaceRecords(pKind, products, [](int pid) { return MainForm->GetSKU(pid); });
  DBGrid1->setUpdatesEnabled(true);
  if (records.isEmpty()) {
    platform::ShowMessage("Nothing to send. Please ensure item Codes/SKU are set");
    return;
  }
  Send(0, inventory::MarketplaceRequest(pKind), records);
}

void TViewPForm::SendTodaysChangesToMarketplace() {
  if (!CaselotActive()) return;
  if (platform::MessageDlg("Send all the changes to caselot?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // A store-wide read: on a connection of its own, so the screen keeps painting meanwhile.
  const QDate today = platform::Clock::Date();
  QList<inventory::RMarketplaceProduct> changed;
  const QString failed = RunWriteUnitOffThreadWaiting(
      [&changed, today](TOffThreadUnit& unit) { changed = inventory::ProductsChangedOn(unit.Db(), today); }, {});
  if (!failed.isEmpty()) {
    platform::MessageDlg("The day's changes could not be read, nothing was sent to caselot.\n" + failed,
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  QHash<int, QString> codes;
  const auto skuOf = [&codes](int pid) {
    auto i = codes.constFind(pid);
    if (i == codes.constEnd()) i = codes.insert(pid, MainForm->GetSKU(pid));
    return *i;
  };
  const TProductArray stock = inventory::MarketplaceRecords("qty", changed, skuOf);
  if (stock.isEmpty()) return;
  Send(0, inventory::MarketplaceRequest("qty"), stock);
  Send(1, inventory::MarketplaceRequest("price"), inventory::MarketplaceRecords("price", changed, skuOf));
}

void TViewPForm::CaselotFile1Click() {
  platform::MessageDlg("Select the Caselot file you want to convert to Quelto Import", platform::MsgType::Information,
                       platform::mbOK);
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  try {
    inventory::ConvertCaselotFile(file);
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  platform::MessageDlg("IMPORTANT: Caselot items will override existing stock. Please review all fields before importing",
                       platform::MsgType::Warning, platform::mbOK);
}

// Removing every product the file leaves out is a product delete: it asks that right and a plain Yes.
void TViewPForm::ProductsFromCSVTemplateWithForceDelete1Click() {
  if (!MainForm || !MainForm->CheckAccess(kDeleteProductsRight, MainForm->The_UserID, true)) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  if (platform::MessageDlg("Every product that this file does not name will be deleted. Do you want to continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->Import_ProductFile(file, true);
  rbAllProducts->setChecked(true);
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
  SetProductLabel();
}

void TViewPForm::Gettemplate1Click() { platform::ShowMessage("For best results, export from this version to get template"); }

void TViewPForm::NotesDescription1Click() {
  if (!analysis::MayImportProducts()) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "CSV files (*.csv)");
  if (file.isEmpty() || !MainForm) return;
  MainForm->Import_Product_Notes(file);
  // A read-only refresh after the import.
  MainForm->CommitWork();
}
