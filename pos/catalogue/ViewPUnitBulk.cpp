// The inventory screen's bulk commands: deleting products and item codes, the merge, supplier renames and
// deletes, the file-driven delete, locations, name case, item-code prefixes, makes, discounts, the price
// check, the invoice volume constraint and the snapshots. Their writes are in InventoryBulk.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/catalogue/InventoryBulk.h"
#include "pos/catalogue/InventoryEdits.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/DBGrid.h"
#include "pos/core/Dmod4U.h"
#include "pos/core/MainUnit.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/stockservices/SupplierRecord.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

// Binds menu entries, pop-up entries and the Delete key to commands that act on the product list
// and the supplier box. The usual path through a command is a check of the user's right, a
// question, a call into the inventory functions or MainForm, then a commit and a reload of the
// list. Most write steps sit in a try block that turns an exception into a message, so a failed
// command leaves the screen usable. The merge is spread over several events and keeps its progress
// in gMergeProduct between them. The location and make choosers are static hooks that other code
// must set; until then their commands only report that the screen is not available.
std::function<QString(TViewPForm&)> TViewPForm::ChooseLocation;
// Gives back the make's ID and its name. An empty optional or an empty name means that no make was
// chosen.
std::function<std::optional<std::pair<int, QString>>(TViewPForm&)> TViewPForm::ChooseMake;

namespace {

using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// The answer is true when there is no main form, so a caller that goes on to use MainForm still
// has to test the pointer itself.
bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// Only Yes counts as agreement; No, Cancel or any other result gives false. A question asked with
// an OK button must therefore compare with mrOk itself, as DeleteSupplier1Click does for the goods
// question.
bool Confirm(const QString& text, MsgType type = MsgType::Confirmation, platform::MsgButtons buttons = platform::mbYesNo) {
  return MessageDlg(text, type, buttons) == platform::mrYes;
}

// A write that failed is told; the store keeps what it had.
void ShowFailure(const QString& what, const std::exception& e) {
  // The cast gives null for an exception of another type. Its what() text is then read in the
  // local 8-bit encoding.
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  MessageDlg(what + "\n" + (pe ? pe->Message() : QString::fromLocal8Bit(e.what())) +
                 "\nNothing was changed. Please try again.",
             MsgType::Error, platform::mbOK);
}

// Holds the wait cursor for a scope. The destructor puts the previous cursor back on every way
// out, early returns and exceptions included. Qt stacks override cursors, so each set needs
// exactly one restore.
struct BusyCursor {
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// A read-only refresh: each command's writes committed in their own unit.
void Commit() {
  if (MainForm) MainForm->CommitWork();
}

// May throw, so the commands here call it inside a try block, before they read or change anything.
void RefreshAll() {
  if (MainForm) MainForm->RefreshAllTables();
}

// Runs a command on the Delete key of the widgets it watches and keeps the key from them.
class TDeleteKeyFilter : public QObject {
public:
  // The owner becomes the QObject parent and deletes the filter with itself. That matters because
  // the callback captures the form.
  TDeleteKeyFilter(QObject* owner, std::function<void()> run) : QObject(owner), fRun(std::move(run)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event type is tested first, which makes the casts to QKeyEvent valid. A Delete with
    // Shift or Ctrl held does not match and goes on to the widget.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      fRun();
      // True ends the event here, so an editable box does not also erase a character.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> fRun;
};

}  // namespace

// ---- menus ----

void TViewPForm::BuildBulkMenus() {
  // These three helpers are used only while the menus are built. The run callbacks live on in the
  // menu entries and capture the form, so they must not outlast it.
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  const auto top = [this](const QString& title) { return inventory::TopMenu(MainMenu, title); };
  const auto sub = [](QMenu* menu, const QString& title) { return inventory::SubMenu(menu, title); };
  QMenu* products = top("Products");
  item(products, "Delete duplicate item codes", [this] { DeleteDuplicateItemCodes1Click(); });
  item(products, "Delete Locations", [this] { DeleteLocations1Click(); });
  item(products, "Make", [this] { ProductMakes1Click(); });
  item(sub(products, "Item Codes"), "Add Leading", [this] { AddLeadingCharacter(); });
  QMenu* edit = sub(products, "Edit...");
  item(edit, "Merge Products", [this] { MergeProducts1Click(); });
  item(edit, "Make All Lower Case", [this] { ChangeProductNameCase(false); });
  item(edit, "Make All Upper Case", [this] { ChangeProductNameCase(true); });
  item(edit, "Location...", [this] { Location1Click(); });
  item(edit, "Discount", [this] { Discount1Click(); });
  // The nested calls read from the inside out: File, then Import, then Delete, then the entry
  // itself.
  item(sub(sub(top("File"), "Import"), "Delete"), "Delete Products", [this] { DeleteProducts1Click(); });
  QMenu* suppliers = top("Suppliers");
  item(suppliers, "Delete supplier", [this] { DeleteSupplier1Click(); });
  item(suppliers, "Make Company Names lower case", [this] { ChangeCompanyNameCase(false); });
  item(suppliers, "Make Company Names upper case", [this] { ChangeCompanyNameCase(true); });
  item(top("Reports"), "Integrity Test", [this] { IntegrityTest1Click(); });
  QMenu* stocktake = top("Stocktake");
  // The same handler as Edit, Location... above, so a change to Location1Click shows in both menus
  // and in the pop-up.
  item(stocktake, "Location", [this] { Location1Click(); });
  QMenu* snapshot = sub(stocktake, "Snapshot");
  item(snapshot, "Save entire stock holding", [this] { Saveentireproductholding1Click(); });
  item(snapshot, "Save displayed items only", [this] { Track1Click(); });

  // The description panel's pop-up.
  DescriptionMenu = new QMenu(MDescription);
  item(DescriptionMenu, "Delete", [this] { Delete1Click(); });
  // Without this policy the widget would show its own edit menu and the signal connected below
  // would not be sent.
  MDescription->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives a position relative to the widget, while popup needs one on the screen.
  connect(MDescription, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DescriptionMenu->popup(MDescription->mapToGlobal(at)); });
  // Delete in the supplier box and the supplier grid deletes the supplier in the box.
  auto* keys = new TDeleteKeyFilter(this, [this] { DeleteSupplier1Click(); });
  // One filter object watches both widgets. The supplier deleted is the one in the box, even when
  // the key was pressed in the grid.
  Comp_ComboBox->installEventFilter(keys);
  SupplierGrid->installEventFilter(keys);
}

// Fills a pop-up that the caller owns. Several entries share a handler: both make entries run
// SetProductMake, and Allocate runs the same Location4Click as Transfer, Location.
void TViewPForm::AddBulkPopupEntries(QMenu* pPopup) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  const auto sub = [](QMenu* menu, const QString& title) { return inventory::SubMenu(menu, title); };
  item(pPopup, "Delete product", [this] { DeleteProduct1Click(); });
  QMenu* edit = sub(pPopup, "Edit");
  QMenu* change = sub(edit, "Change");
  item(change, "Location...", [this] { Location1Click(); });
  item(change, "Product make...", [this] { SetProductMake(); });
  item(change, "Discount", [this] { Discount1Click(); });
  QMenu* transfer = sub(edit, "Transfer");
  item(sub(transfer, "Supplier"), "Transfer item to ", [this] { TransferItem1Click(); });
  item(transfer, "Location", [this] { Location4Click(); });
  item(transfer, "Make", [this] { SetProductMake(); });
  item(sub(sub(edit, "Set"), "Volume Constraint"), "Invoice Constraint", [this] { InvoiceConstraint1Click(); });
  QMenu* location = sub(pPopup, "Location");
  item(location, "Allocate", [this] { Location4Click(); });
  item(location, "Set or Edit  Location", [this] { Location1Click(); });
}

// ---- removing products ----

int TViewPForm::ListedSupplier() const {
  // In a supplier view the row's product is listed under the chosen supplier: its delete removes that link.
  if (SearchInt == 1 && Comp_ComboBox->currentIndex() >= 0)
    return Comp_ComboBox->currentData().toInt();
  // Zero stands for no supplier: the list is not a supplier view, or the box has no current entry.
  return 0;
}

// With pUseSelected it works through the selection, otherwise on the current product. pCodesOnly
// removes item codes and leaves the products. pPromptDelete reaches del_prod only on the path for
// the current product.
bool TViewPForm::Rem_prod(bool pPromptDelete, bool pUseSelected, bool pCodesOnly) {
  if (!Allowed(36)) return false;
  // The IDs are taken as a copy before anything is deleted, so the loop does not depend on the
  // grid's selection while it runs.
  const QList<int> selected = SelectedProducts();
  if (pUseSelected && selected.isEmpty()) {
    ShowMessage("Select one or more products by holding the \"Ctrl\" button\n and using the mouse.");
    return false;
  }
  if (fRows->Count() == 0) {
    ShowMessage("There is no products to delete!");
    return false;
  }
  const int supplier = ListedSupplier();
  bool result = false;
  if (pUseSelected) {
    const QString count = QString::number(selected.size());
    if (pCodesOnly) {
      if (!Confirm("Delete all codes for selected product(s)? Count " + count, MsgType::Warning)) return false;
      if (!Confirm("Delete the selected product(s)? Count " + count, MsgType::Warning)) return false;
    }
    // The bar's range is the number of products, and the loop moves it on by one for each product.
    Set_PBAR1(int(selected.size()));
    // The grid is switched off while its rows are being deleted, because the loop handles events
    // between products.
    SetGridControls(false);
    BusyCursor busy;
    try {
      if (pCodesOnly) inventory::DeleteItemCodes(selected);
      else
        for (int pid : selected) {
          // The name comes from the list already loaded. The rows are not read again in this loop,
          // so RowOf can still find a product by its ID.
          SetSortLabel("Delete: " + fRows->Value(fRows->RowOf(pid), "PRODUCTNAME").toString());
          result = MainForm && MainForm->del_prod(pid, supplier, false);
          ProgressBar1->setValue(ProgressBar1->value() + 1);
          // Lets the label and the bar repaint, since the loop holds the main thread.
          QApplication::processEvents();
        }
    } catch (const std::exception& e) {
      ShowFailure("The item codes could not be deleted.", e);
    }
    // Placed after the catch, so the grid comes back and the bar goes away after a failure too.
    SetGridControls(true);
    Hide_Pbar1();
  } else {
    const int pid = CurrentProductID();
    if (pCodesOnly) {
      try {
        inventory::DeleteItemCodes({pid});
      } catch (const std::exception& e) {
        ShowFailure("The item codes could not be deleted.", e);
      }
    } else
      result = MainForm && MainForm->del_prod(pid, supplier, pPromptDelete);
  }
  if (MainForm) {
    MainForm->SaveStockHolding = true;
    Commit();
  }
  // A codes-only run reports false even when it succeeds, because no product was removed.
  return pCodesOnly ? false : result;
}

void TViewPForm::DeleteProduct1Click() {
  if (!Allowed(36)) return;
  Rem_prod(true, true, false);
  // The list is loaded again whatever Rem_prod returned, since some of the selected products may
  // be gone.
  sortSearch();
}

void TViewPForm::DeleteDuplicateItemCodes1Click() {
  if (!Allowed(36)) return;
  if (!Confirm("Please make a backup befor you continue - Remove duplicates?")) return;
  try {
    inventory::DeleteDuplicateItemCodes();
    Commit();
  } catch (const std::exception& e) {
    ShowFailure("The duplicate item codes could not be deleted.", e);
  }
}

void TViewPForm::TransferItem1Click() {
  if (!Allowed(40) || !MainForm) return;
  const int pid = CurrentProductID();
  if (pid == 0) return;
  // The supplier box is put back by position, not by supplier ID. The check against count() covers
  // a box that has become shorter during the transfer.
  const int remembered = Comp_ComboBox->currentIndex();
  MainForm->Trans_prod(pid);
  if (remembered >= 0 && remembered < Comp_ComboBox->count()) Comp_ComboBox->setCurrentIndex(remembered);
}

// ---- the merge ----

void TViewPForm::MergeProducts1Click() {
  if (!Allowed(36)) return;
  // Cleared before the question, so a merge left half done is dropped even if the user now answers
  // No.
  gMergeProduct = {};
  if (!Confirm("You can merge two products into one. Select a product you want to merge into another. Continue?"))
    return;
  MessageDlg("Double click the product you want to merge.", MsgType::Confirmation, platform::mbOK);
  // Arms the merge. From here DBGrid1DblClick takes the next double click as the choice of the
  // product to merge away.
  gMergeProduct.ToMerge = "Merge_M";
}

// Runs the merge as a small state machine over gMergeProduct. With the merge armed, a double click
// on product 12 stores ToMergeID 12 and sets Into to its marker; a double click on product 15 then
// asks and calls MergeProduct(12, 15). With no merge under way a double click opens the item
// editor.
void TViewPForm::DBGrid1DblClick() {
  const int row = CurrentRow();
  if (row < 0) return;
  const int pid = fRows->Value(row, "PRODUCTID").toInt();
  const QString name = fRows->Value(row, "PRODUCTNAME").toString();
  if (gMergeProduct.ToMerge == QLatin1String("Merge_M")) {
    // The name replaces the marker, so the next double click passes this branch and reaches the
    // test on Into.
    gMergeProduct.ToMerge = name;
    gMergeProduct.ToMergeID = pid;
    MessageDlg("Now select the product to merge " + name + " into.\nDouble click the product which you want to merge into.",
               MsgType::Information, platform::mbOK);
    gMergeProduct.Into = "Into_I";
    gMergeProduct.IntoID = 0;
    return;
  }
  if (gMergeProduct.Into != QLatin1String("Into_I")) {
    OpenStockItemEditor(true);
    return;
  }
  // Overwriting the marker ends the merge whatever the answer is. After a No the next double click
  // opens the editor again, and the merge has to be started from the menu.
  gMergeProduct.Into = name;
  gMergeProduct.IntoID = pid;
  if (Confirm("Continue to merge " + gMergeProduct.ToMerge + " into " + gMergeProduct.Into + "?") &&
      gMergeProduct.ToMergeID > 0 && gMergeProduct.IntoID > 0 && MainForm) {
    MainForm->MergeProduct(gMergeProduct.ToMergeID, gMergeProduct.IntoID);
    sortSearch();
  }
}

// ---- suppliers ----

void TViewPForm::ChangeCompName(int pSupplierID) {
  // False means there is no rename to show, so neither the commit nor the reload is needed.
  if (!stock::ChangeCompName(pSupplierID)) return;
  Commit();
  try {
    UpdateCellClick();
  } catch (const std::exception& e) {
    ShowFailure("The supplier list could not be shown again.", e);
  }
}

void TViewPForm::ChangeName1Click() {
  if (Comp_ComboBox->count() > 0 && Comp_ComboBox->currentIndex() >= 0)
    ChangeCompName(Comp_ComboBox->currentData().toInt());
}

// Deletes the supplier in the box with its products. Goods purchased without any products stops it
// at once, goods with products needs an extra OK, and any sale stops it. Only after those checks
// does the final warning appear.
void TViewPForm::DeleteSupplier1Click() {
  if (!Allowed(36)) return;
  if (Comp_ComboBox->count() == 0) {
    ShowMessage("Nothing to delete");
    return;
  }
  const int sid = Comp_ComboBox->currentData().toInt();
  try {
    RefreshAll();
    // This answer is taken before any delete, and its Goods flag still decides at the end whether
    // the supplier's own row may go.
    const inventory::RSupplierUse use = inventory::SupplierUse(sid);
    if (!use.Found) {
      ShowMessage("Supplier not found");
      return;
    }
    const QString linked = use.CompanyName + " is linked to your Goods purchased and can not be deleted.";
    if (use.Goods) {
      if (use.Products.isEmpty()) {
        ShowMessage(linked);
        return;
      }
      if (MessageDlg(linked + " Would you like to DELETE the products related to this supplier", MsgType::Confirmation,
                     platform::mbOK | platform::mbNo) != platform::mrOk)
        return;
    }
    // Tested after the goods question, so an OK there does not get past a supplier with sold
    // products.
    if (use.Sold) {
      ShowMessage(use.CompanyName + " is linked to products sold.");
      return;
    }
    if (!Confirm("WARNING! Delete supplier " + use.CompanyName +
                     " and remove ALL products linked to this supplier? It is suggested that you transfer products you "
                     "still use for this supplier befor you continue. Continue?",
                 MsgType::Warning))
      return;
    BusyCursor busy;
    bool failed = false;
    // The products are read again on each pass and the first one is deleted, until none is left.
    // With three products, three passes delete and the fourth finds the list empty. The first
    // refusal by del_prod ends the loop, which would otherwise try the same product again.
    for (;;) {
      const QList<int> left = inventory::SupplierUse(sid).Products;
      if (left.isEmpty()) break;
      if (!MainForm || !MainForm->del_prod(left.first(), sid, false)) {
        failed = true;
        break;
      }
    }
    // The supplier row is deleted only when the products are gone and no goods purchased refer to
    // it. With goods purchased, the products go and the supplier stays.
    if (failed) ShowMessage("Company could not be deleted! There are still products related to this supplier");
    else if (!use.Goods)
      inventory::DeleteSupplierRow(sid);
    Commit();
    UpdateCellClick();
  } catch (const std::exception& e) {
    ShowFailure("The supplier could not be deleted.", e);
  }
}

// ---- the file-driven delete ----

void TViewPForm::DeleteProducts1Click() {
  if (!Allowed(36)) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  try {
    // Called back during the delete with the position and the total. The bar is set up when the
    // total differs from its present maximum, so usually just on the first call.
    const inventory::RFileDelete done = inventory::DeleteProductsByFile(file, [this](int i, int total) {
      if (ProgressBar1->maximum() != total) Set_PBAR1(total);
      ProgressBar1->setValue(i);
      QApplication::processEvents();
    });
    // Hidden here and in the catch, so the bar is gone before either message appears.
    Hide_Pbar1();
    Commit();
    if (done.Errors > 0) ShowMessage("Errors found: " + QDir::toNativeSeparators(done.LogPath));
  } catch (const std::exception& e) {
    Hide_Pbar1();
    ShowFailure("The products of the file could not be deleted.", e);
  }
}

// ---- locations and descriptions ----

void TViewPForm::DeleteLocations1Click() {
  if (!Allowed(40)) return;
  if (!Confirm("Delete all locations on the system?")) return;
  if (!Confirm("The QTY will be discarded in the deleted location. Continue?", MsgType::Warning)) return;
  try {
    // Logged before the delete, so the attempt and the user are on record even if the delete
    // fails. An exception from the log call stops the delete.
    if (MainForm) MainForm->LogError("DeleteLocations1Click", MainForm->The_UserID, "DeleteLocations1Click");
    inventory::DeleteAllLocations();
    Commit();
    ShowDescriptionAndLocations();
  } catch (const std::exception& e) {
    ShowFailure("The locations could not be deleted.", e);
  }
}

void TViewPForm::Location4Click() {
  // The hook is tested first because calling an empty std::function throws std::bad_function_call.
  if (!ChooseLocation) {
    TMainForm::ScreenNotAvailable("Product Location");
    return;
  }
  if (!Allowed(40)) return;
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  MessageDlg("Stock Allocation: Select a Location and click the exit button", MsgType::Information, platform::mbOK);
  // Trimmed, so a location made of blanks counts as none chosen.
  const QString location = ChooseLocation(*this).trimmed();
  if (location.isEmpty()) {
    ShowMessage("Please select a location");
    return;
  }
  if (!Confirm("You have selected to link " + QString::number(selected.size()) +
               " product(s) to location: " + location + " Continue?"))
    return;
  try {
    inventory::LinkToLocation(selected, location);
    Commit();
    ShowMessage("Location transfer completed");
    ShowDescriptionAndLocations();
  } catch (const std::exception& e) {
    ShowFailure("The products could not be linked to the location.", e);
  }
}

void TViewPForm::Location1Click() {
  // The location editor for the current product, as "Stock Per Location" opens it.
  AdvGlowButton3Click();
}

void TViewPForm::Delete1Click() {
  if (fRows->Count() == 0 || CurrentRow() < 0) return;
  Click_Grid();
  const int pid = CurrentProductID();
  if (!Confirm("Delete description for " + fRows->Value(CurrentRow(), "PRODUCTNAME").toString() + " ?")) return;
  try {
    // Deleting means saving an empty text for the product. The panel is cleared only after the
    // save, so a failed save leaves the old text on view.
    inventory::SaveDescription(pid, QString());
    MDescription->clear();
  } catch (const std::exception& e) {
    ShowFailure("The description could not be deleted.", e);
  }
}

// ---- name case ----

void TViewPForm::ChangeProductNameCase(bool pUpper) {
  if (!Allowed(40)) return;
  // No and Cancel have the same effect: nothing is changed.
  if (MessageDlg(QString("Change all product names to %1 case?").arg(pUpper ? "upper" : "lower"),
                 MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes)
    return;
  BusyCursor busy;
  try {
    RefreshAll();
    inventory::ChangeProductNameCase(pUpper);
    RefreshQueries();
  } catch (const std::exception& e) {
    ShowFailure("The product names could not be changed.", e);
  }
  Hide_Pbar1();
}

void TViewPForm::ChangeCompanyNameCase(bool pUpper) {
  if (!Allowed(40)) return;
  if (MessageDlg(QString("Change all company names to %1 case?").arg(pUpper ? "upper" : "lower"),
                 MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes)
    return;
  BusyCursor busy;
  try {
    RefreshAll();
    inventory::ChangeSupplierNameCase(pUpper);
    RefreshQueries();
  } catch (const std::exception& e) {
    ShowFailure("The company names could not be changed.", e);
  }
}

// ---- item-code prefix ----

void TViewPForm::AddLeadingCharacter() {
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  platform::Dialogs& d = platform::Dialogs::Instance();
  QString character;
  if (!d.InputQuery("Leading character", "Enter leading character", character) || character.trimmed().isEmpty())
    return;
  // The length is taken from the untrimmed text, so a character typed with a blank beside it is
  // refused as two.
  if (character.size() >= 2) {
    ShowMessage("Only enter 1 char at a time!");
    return;
  }
  QString start;
  if (!d.InputQuery("Append to..", "Append " + character + " to codes starting with", start)) return;
  if (start.size() >= 2) {
    ShowMessage("Only enter 1 char at a time!");
    return;
  }
  // Stays 0 when no starting character is given, as the length is then not asked for, and also
  // when the length is left blank.
  int length = 0;
  if (!start.trimmed().isEmpty()) {
    QString text;
    if (!d.InputQuery("Item Code Length", "Length of item code", text)) return;
    if (!text.trimmed().isEmpty()) {
      bool ok = false;
      // toInt sets ok to false for text that is not a whole number or does not fit an int, so
      // "12a" is refused.
      length = text.trimmed().toInt(&ok);
      if (!ok) {
        ShowMessage("Only enter integers for item code length");
        return;
      }
    }
  }
  if (MessageDlg("This will add a leading " + character + " to all barcodes codes starting with " + start +
                     " with a lenght of " + QString::number(length),
                 MsgType::Warning, platform::mbYesNoCancel) != platform::mrYes)
    return;
  BusyCursor busy;
  try {
    // A start of one blank is passed as an empty string, the same as no start at all.
    inventory::PrefixItemCodes(selected, character, start.trimmed().isEmpty() ? QString() : start, length);
    Commit();
    sortSearch();
  } catch (const std::exception& e) {
    ShowFailure("The item codes could not be changed.", e);
  }
}

// ---- makes ----

void TViewPForm::SetProductMake() {
  if (fRows->Count() == 0) return;
  if (!ChooseMake) {
    TMainForm::ScreenNotAvailable("Product make");
    return;
  }
  if (!Allowed(40)) return;
  if (SelectedProducts().isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  if (MessageDlg("Select the Make you requier and close the form", MsgType::Information,
                 platform::mbOK | platform::mbCancel) != platform::mrOk)
    return;
  const std::optional<std::pair<int, QString>> make = ChooseMake(*this);
  if (!make || make->second.isEmpty()) return;
  // Read again because the selection may have changed while the chooser was open. The check before
  // the chooser only saves the user from opening it for nothing.
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
  else if (Confirm("The selected products Makes will be changed to :" + make->second.toUpper() + " Continue?")) {
    try {
      // The make is written by its ID; the name was needed only for the question.
      inventory::SetProductsMake(selected, make->first);
      Commit();
      sortSearch();
    } catch (const std::exception& e) {
      ShowFailure("The makes could not be changed.", e);
    }
  }
  LoadMakeTags();
}

void TViewPForm::ProductMakes1Click() {
  if (!ChooseMake) {
    TMainForm::ScreenNotAvailable("Product make");
    return;
  }
  if (!Allowed(19)) return;
  // The result is dropped on purpose of this command: makes are maintained here and no product is
  // assigned one.
  ChooseMake(*this);
  LoadMakeTags();
  sortSearch();
}

// ---- discounts, checks, the constraint and snapshots ----

void TViewPForm::Discount1Click() {
  if (!Allowed(40)) return;
  try {
    RefreshAll();
  } catch (const std::exception& e) {
    ShowFailure("The store could not be read.", e);
    return;
  }
  // A second right is needed for the discounts themselves, so the user must hold both.
  if (!Allowed(26)) return;
  const int pid = CurrentProductID();
  TDiscPForm form(this);
  form.refreshGrid();
  // With no current product the form still opens, showing its list without a product chosen.
  if (pid > 0) {
    form.SetProduct(pid);
    form.ProductBoxClick();
  }
  platform::Dialogs::Instance().ShowModal(form);
}

void TViewPForm::IntegrityTest1Click() {
  // The refresh and DoUpDate come before the question, so they have run even when the answer is
  // No.
  RefreshQueries();
  DoUpDate();
  if (!Confirm("Check that cost price is not bigger than the retail price for all products. Continue?")) return;
  try {
    // False gives no message here; only a true result is announced.
    if (MainForm && MainForm->CheckProducts()) ShowMessage("All OK!");
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    ShowMessage("The check could not be made.\n" + (pe ? pe->Message() : QString::fromLocal8Bit(e.what())));
  }
}

void TViewPForm::InvoiceConstraint1Click() {
  if (!Allowed(40)) return;
  ShowMessage("This constraint, if set, will not allow items with a given combined volume to be sold. For example "
              "limit volumes-sales based on a liquor license");
  try {
    // If the read fails, the volume remembered from earlier is offered in the input box instead.
    fConstraintVolume = inventory::InvoiceConstraint();
  } catch (const std::exception&) {
  }
  QString liters = fConstraintVolume;
  if (!platform::Dialogs::Instance().InputQuery("Invoice Constraint", "Enter invoice constraint in liters", liters))
    return;
  // Remains false when the store refuses the text and when the call throws, so both end in the
  // same message. The remembered volume changes only after a successful store.
  bool stored = false;
  try {
    stored = inventory::SetInvoiceConstraint(liters);
  } catch (const std::exception&) {
  }
  if (!stored) ShowMessage("Only enter Liters - for example 150");
  else fConstraintVolume = liters;
}

void TViewPForm::Saveentireproductholding1Click() {
  if (!Confirm("Snapshot all your product qty?")) return;
  if (!MainForm) {
    TMainForm::ScreenNotAvailable("Stock snapshot");
    return;
  }
  // The message that follows tells of the start, not of a finished snapshot.
  MainForm->Run_TheSnapshot();
  ShowMessage("Snapshot started, it will run in background");
}

void TViewPForm::Track1Click() {
  if (!MainForm || !dmDBConnection) {
    TMainForm::ScreenNotAvailable("Stock sheet");
    return;
  }
  // Every product the list shows, selected or not, once: an item-code list shows a product per code.
  const inventory::RProductList& list = fRows->List();
  // Without an open list there is no FROM text to build the query on.
  if (!fRows->IsOpen() || list.From.isEmpty()) return;
  TFDQuery shown(&dmDBConnection->QueltoDBConnection);
  shown.Transaction = &dmDBConnection->MainTransaction;
  // The list's own FROM text is reused with its parameters, so the sheet gets the rows the list's
  // filter lets through. A product listed under three item codes comes back once because of the
  // distinct.
  shown.SQL = "select distinct P.PRODUCTID as ProductID " + list.From;
  shown.Params = list.Params;
  // Goes in as -1. What it holds after the save is kept as the last snapshot sheet and used to
  // find the sheet in the list.
  int sheet = -1;
  try {
    shown.Open();
  } catch (const std::exception& e) {
    ShowFailure("The listed products could not be read.", e);
    return;
  }
  if (!MainForm->Save_In_Stock(sheet, shown, ProgressBar1, "Selected Products saved at", "snapShotItems", "Complete",
                               true, -1, false))
    return;
  fLastSnapshotSheet = sheet;
  sortSearch();
  // The stock-sheet list, the new sheet current.
  if (DMod9) {
    try {
      // Closing and opening runs the query again. Without that, Locate would search the old rows,
      // where the new sheet is absent.
      DMod9->StockTakes.Close();
      DMod9->StockTakes.Open();
      DMod9->StockTakes.Locate("STOCKTAKEID", sheet);
    } catch (const std::exception&) {
      // The list is read again when a stock screen opens it.
    }
  }
}
