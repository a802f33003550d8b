// The inventory screen's product editing commands: the product and supplier editors, recipes, the
// description, quantities, on hold, base GP, volume limits, modifiers and labels.
#include <QtGui/QGuiApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <set>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/NameChangeU.h"
#include "pos/analysis/LineImports.h"
#include "pos/catalogue/InventoryEdits.h"
#include "pos/catalogue/PBarCodeU.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/entry/QuestionU.h"
#include "pos/stockservices/MakeFormU.h"
#include "pos/stockservices/StockItemEditor.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// The handle for this file's plain reads. The link flag's write uses the handle that RunWriteUnit
// passes in instead.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// Qt stacks override cursors, so each one set must be restored once. Tying the pair to a scope
// keeps the count right on early returns and exceptions, and the end of the scope decides when the
// normal cursor is back.
struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Answers yes when there is no main form to ask, so a command that goes on to use MainForm tests
// it for itself.
bool Right40() { return !MainForm || MainForm->CheckAccess(40, MainForm->The_UserID, true); }

const char* kSelectCtrlShift =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// A write that failed has been rolled back whole: say so and change nothing on the screen.
bool Written(const std::function<void()>& write) {
  // The two handlers differ in where the text comes from: Message() for the platform's exception,
  // what() in the local encoding for the rest of the standard family. Since both end in false, the
  // callers' clean-up after Written runs on failure too.
  try {
    write();
    return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

// Shows one message for each missing product, so three missing ids mean three dialogs, none of
// which names the product.
void SayMissing(const QList<int>& missing) {
  for (int i = 0; i < missing.size(); ++i) platform::ShowMessage("Product not found!");
}

}  // namespace

// Adds entries to main menus found by caption. The Products, Suppliers and File menus must be on
// the bar by the time of the loop; one that is absent, or spelled differently, just gets no
// entries.
void TViewPForm::BuildEditMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  BuildSearchMenus();
  // Qt sends customContextMenuRequested only under this policy. The position arrives in viewport
  // coordinates, hence the mapping through the viewport and not the grid.
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            if (!PopupMenu1) BuildPopupMenu();
            PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
          });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { DBGrid1DblClick(); });

  // The main menu's entries to the same commands.
  for (QAction* a : MainMenu->actions()) {
    QMenu* menu = a->menu();
    if (!menu) continue;
    if (a->text() == QLatin1String("Products")) {
      QMenu* m = menu->addMenu("Modifiers");
      item(m, "For selected product", [this] { ModifiersForProduct(); });
      item(m, "Global", [this] { ModifiersGlobal(); });
    } else if (a->text() == QLatin1String("Suppliers")) {
      item(menu, "New/edit supplier", [this] { OpenSupplierEditor(); });
    } else if (a->text() == QLatin1String("File")) {
      QMenu* exports = new QMenu("Export", menu);
      // Puts Export before the third entry of File. With fewer than three entries value(2) is
      // null, and insertMenu then appends.
      menu->insertMenu(menu->actions().value(2), exports);
      item(exports->addMenu("Item Code..."), "Duplicates", [this] { ExportDuplicateItemCodes(); });
      for (QAction* sub : menu->actions())
        if (sub->menu() && sub->text() == QLatin1String("Import")) {
          QMenu* imports = sub->menu();
          for (QAction* codes : imports->actions())
            if (codes->menu() && codes->text() == QLatin1String("Import Item Codes..."))
              for (QAction* column : codes->menu()->actions())
                if (column->menu())
                  item(column->menu(), "Bin", [this] { ImportItemCodes(true, QStringLiteral("Cost C")); });
          item(imports, "One to One Links (Beer)", [this] {
            // The right is checked before a file is asked for, and an empty name means the dialog
            // was cancelled. After the import the screen moves to the list of all products,
            // whatever search was shown before.
            if (!analysis::MayImportProducts()) return;
            const QString file =
                platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
            if (file.isEmpty() || !MainForm) return;
            MainForm->Import_Product_Link(file);
            rbAllProducts->setChecked(true);
            ShowStockValueTotals();
            ViewAllProducts();
            ShowGridTotals();
            SetProductLabel();
          });
          item(imports, "Help", [] {
            if (MainForm) MainForm->ShellOpen(HelpPageUrl("/queltoPOS/help/ImportStock.html"));
          });
        }
    }
  }
  BuildBulkMenus();
  // addMenu appends, so Help lands to the right of the menus on the bar at this point, after
  // BuildBulkMenus has run.
  QMenu* help = MainMenu->addMenu("Help");
  item(help, "Online Help", [] {
    if (MainForm) MainForm->ShellOpen(HelpPageUrl("/queltoPOS/help/InventoryControl.html"));
  });
}

// Made when first asked for: the screen opens without it.
void TViewPForm::BuildPopupMenu() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  // Set before the helpers fill it, and tested for null in BuildEditMenus, so the menu is built
  // once and then reused. The form owns it. The helpers append in the order of their calls below,
  // which is the order the user sees.
  PopupMenu1 = new QMenu(this);
  item(PopupMenu1, "Edit product", [this] { OpenStockItemEditor(false); });
  item(PopupMenu1, "Add/Edit supplier", [this] { OpenSupplierEditor(); });
  item(PopupMenu1, "Set Qty in stock", [this] { SetQtyInStock(); });
  QMenu* edit = PopupMenu1->addMenu("Edit");
  AddGRVEntry(edit);
  QMenu* change = edit->addMenu("Change");
  item(change, "Product Name", [this] { ChangeProductName(); });
  item(change, "Description...", [this] { Description1Click(); });
  item(change, "Category", [this] { SetCategory(); });
  item(edit->addMenu("Transfer"), "Category", [this] { SetCategory(); });
  item(edit, "Refresh selling and cost", [this] { Refreshsellingandcost1Click(); });
  item(PopupMenu1->addMenu("Stocktake"), "View Stocktake", [this] { btnStockTakeClick(); });
  QMenu* set = edit->addMenu("Set");
  item(set, "On hold Toggel", [this] { OnHoldToggle1Click(); });
  item(set, "Base GP%", [this] { BaseGP1Click(); });
  item(set->addMenu("Volume Constraint"), "Set selected items", [this] { Setselecteditems1Click(); });
  // Field and value travel as text. The name must be one that inventory::FieldNamed knows,
  // otherwise the command ends in a refusal message.
  item(set->addMenu("Allow Cost More Than Retail"), "Do Not Allow",
       [this] { SetSelectedProductsField("MIN_AMOUNT", "0"); });
  item(set->addMenu("Return Product"), "Do Not Allow", [this] { SetSelectedProductsField("DISALLOWRETURN", "yes"); });
  item(set->addMenu("BOM"), "Set Retail to Zero", [this] { SetSelectedProductsField("RetailPrice", "0"); });
  item(PopupMenu1->addMenu("Qty..."), "Set all product Qty to Zero", [this] { QuantityZero1Click(); });
  QMenu* modifiers = PopupMenu1->addMenu("Modifiers");
  item(modifiers, "For Product", [this] { ModifiersForProduct(); });
  item(modifiers, "Global", [this] { ModifiersGlobal(); });
  BuildLabelPopupEntries(PopupMenu1->addMenu("Labels.."));
  AddBulkPopupEntries(PopupMenu1);
  AddSupplierPopupEntries(PopupMenu1);
  AddRecipePopupEntries(PopupMenu1);
  AddFlagPopupEntries(PopupMenu1);
  AddCloudPopupEntries(PopupMenu1);
  AddPriceGroupPopupEntries(PopupMenu1);
  AddMarketplacePopupEntries(PopupMenu1);
}

// Turns the selected rows into product ids, in row order. Ids are not made unique here: where a
// list shows one row per item code, two selected rows of one product give its id twice. No
// selection gives an empty list, which the callers answer with a hint.
QList<int> TViewPForm::SelectedProducts() const {
  QList<int> ids;
  for (int row : SelectedGridRows()) ids << fRows->Value(row, "PRODUCTID").toInt();
  return ids;
}

// ---- the editors ----

void TViewPForm::RerunMode() {
  // SearchInt holds the number of the search that filled the list, and this runs that search
  // again. 13 stands for a column sort laid over another list, so AfterEditor puts the underlying
  // number in before calling. A number without a case leaves the list as it is.
  switch (SearchInt) {
    case 1: ViewPerSupplier(); break;
    case 2: ViewAllProducts(); break;
    case 3: CatAllButtonClick(); break;
    case 4: FindName(); break;
    case 5: UpdateCellClick(); break;
    case 6: MakeBoxClick(); break;
    case 7: case 8: case 9: case 11: case 12: case 14: OwnedSearch(SearchInt); break;
    case 20: EcomStatusSearch(); break;
    case 13: ReapplyColumnSort(); break;
    default: break;
  }
}

void TViewPForm::AfterEditor() {
  fCategoriesFilled = false;  // refilled, keeping the chosen name, when the box next drops down
  // Example: after a name search SearchInt is 4, and 4 is remembered in forColumnSearchInt. If a
  // column sort is on, SearchInt is 13 and the remembered 4 is put back for a moment, so that
  // RerunMode calls FindName; then 13 returns and sortSearch runs.
  if (SearchInt != 13) {
    forColumnSearchInt = SearchInt;
  } else {
    // Under a column sort the underlying list is read again first, then sorted as it was.
    SetGridControls(false);
    SearchInt = forColumnSearchInt;
    // A failed search is swallowed so that the two steps after it still run. Otherwise the grid
    // controls would stay off and SearchInt would keep the underlying number instead of 13.
    try {
      RerunMode();
    } catch (const std::exception&) {
    }
    SetGridControls(true);
    SearchInt = 13;
  }
  sortSearch();
  LoadMakeTags();
}

void TViewPForm::OpenStockItemEditor(bool pInvoicePage) {
  // Remembered before the editor opens, so that the same supplier can be chosen again afterwards
  // by id and not by position.
  const QVariant supplier = Comp_ComboBox->currentData();
  stock::REditorOpening opening{stock::TEditorCaller::InventoryProduct};
  // With an empty list the editor opens without a product id. Otherwise forColumnPos keeps the
  // current product as well.
  if (fRows->Count() > 0) {
    forColumnPos = CurrentProductID();
    opening.ProductID = forColumnPos;
  }
  opening.HideInvoicePanels = pInvoicePage;
  // When the editor reports false, neither the supplier nor the list is touched.
  if (!stock::OpenStockItemEditor(opening)) return;
  // findData gives -1 for a supplier no longer in the box; max turns that into 0, the first entry.
  if (supplier.isValid()) Comp_ComboBox->setCurrentIndex(std::max(0, Comp_ComboBox->findData(supplier)));
  repaint();
  AfterEditor();
}

void TViewPForm::OpenSupplierEditor() {
  const QVariant chosen = Comp_ComboBox->currentData();
  stock::REditorOpening opening{stock::TEditorCaller::InventorySupplier};
  // 0 goes to the editor when the box is empty or its entry carries no id.
  opening.SupplierID = Comp_ComboBox->count() > 0 && chosen.isValid() ? chosen.toInt() : 0;
  if (!stock::OpenStockItemEditor(opening)) return;
  repaint();
  // A supplier added there joins the chooser.
  try {
    // The box is refilled from the table, so positions may shift: the earlier choice is found
    // again by its id, and falls back to the first entry if that supplier is gone.
    Comp_ComboBox->clear();
    QSqlQuery s = ExecSql(Store(), "select SUPPLIERID, COMPANYNAME from SUPPLIER order by COMPANYNAME");
    while (s.next()) Comp_ComboBox->addItem(s.value(1).toString(), s.value(0).toInt());
    if (chosen.isValid()) Comp_ComboBox->setCurrentIndex(std::max(0, Comp_ComboBox->findData(chosen)));
  } catch (const std::exception&) {
  }
}

// Lets the user edit the links in a modal form, then brings the product's PLINKEDFLAG into line
// with MAKE. The form's result is not looked at, so the check runs however it was closed. Without
// a current product nothing opens.
void TViewPForm::EditProductLinks(int pRecipeType) {
  const int pid = CurrentProductID();
  if (pid <= 0) return;
  {
    TMakeForm links(this);
    links.Show_Search = true;
    links.gRecepeType = pRecipeType;
    links.PID = pid;
    links.ShowModal();
  }
  Written([&] {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // A test for existence: one row is enough, and its value is not used. With a row in MAKE the
      // flag is set to true; with none the unit returns early and the flag keeps its value, so
      // removing the last link does not clear it here.
      QSqlQuery q = ExecSql(db, "select first 1 1 from MAKE where PRODUCTID = ?", {pid});
      if (!q.next()) return;
      // Releases the read before the update runs on the same handle.
      q.finish();
      ExecSql(db, "update PRODUCT set PLINKEDFLAG = true where PRODUCTID = ?", {pid});
    });
  });
  sortSearch();
}

void TViewPForm::ChangeProductName() {
  if (!Right40() || fRows->Count() == 0) return;
  const int pid = CurrentProductID();
  if (pid <= 0) return;
  ShowNameChange(pid);
  sortSearch();
}

// ---- the description ----

void TViewPForm::Description1Click() {
  if (!Right40()) return;
  if (MainForm) MainForm->RefreshAllTables();
  // Taken after RefreshAllTables, so that the id, the name in the label and the text come from the
  // row that is current once the tables were refreshed.
  const int pid = CurrentProductID();
  if (fRows->Count() == 0 || pid <= 0) {
    platform::ShowMessage("Select a product first");
    return;
  }
  TNoteForm note(this);
  note.NoteLabel->setText("Enter a Description for " + fRows->Value(CurrentRow(), "PRODUCTNAME").toString());
  // A stored backslash followed by the letter n is shown as a line break: the four characters a\nb
  // appear as two lines, a and b. The text handed to SaveDescription then contains real line
  // breaks.
  note.Memo1->setPlainText(inventory::Description(pid).replace("\\n", "\n"));
  if (note.ShowModal() == platform::mrOk) {
    const QString text = note.Memo1->toPlainText();
    // The description on the screen changes after a successful write and not before, so it keeps
    // the old text when the write fails.
    if (Written([&] { inventory::SaveDescription(pid, text); })) MDescription->setPlainText(text);
  }
  Click_Grid();
}

// ---- quantities ----

void TViewPForm::SetQtyInStock() {
  if (fRows->Count() == 0 || !MainForm) return;
  // Remembered before sortSearch reads the list again, which would otherwise lose the user's
  // place; ReturnToRecNo goes back to it.
  const int recNo = RememberRecNo();
  if (!MainForm->SetQTYInStock(CurrentProductID(), -1, false)) return;
  repaint();
  sortSearch();
  ReturnToRecNo(recNo);
  ShowProductBatches();
  ShowStockValueTotals();
}

QList<int> TViewPForm::ShownProducts() {
  // Every product of the list once, read in one statement rather than page by page (an item-code list
  // shows one row per code).
  QList<int> ids;
  std::set<int> seen;
  const inventory::RProductList& list = fRows->List();
  // From and Params belong together: the placeholders in the text are bound from the list in
  // order. The text must also name the product table P, since the select relies on that alias.
  QSqlQuery q = ExecSql(Store(), "select P.PRODUCTID " + list.From, list.Params);
  while (q.next()) {
    const int pid = q.value(0).toInt();
    // insert reports false for an id already seen, so rows with the ids 5, 5, 9 give 5, 9, in the
    // list's order.
    if (seen.insert(pid).second) ids << pid;
  }
  return ids;
}

void TViewPForm::QuantityZero1Click() {
  if (!Right40()) return;
  QList<int> products;
  {
    // The wait cursor covers the reading alone; its block ends before the messages. The ids are
    // fixed here, ahead of the question, so what is zeroed is the list as it stood when the user
    // was asked.
    const RCursor cursor;
    if (MainForm) MainForm->RefreshAllTables();
    if (fRows->Count() > 0) products = ShownProducts();
  }
  if (products.isEmpty()) {
    platform::ShowMessage("No products available");
    return;
  }
  if (platform::MessageDlg("WARNING! ALL the DISPLAYED products Quantities will be set to Zero. It is recomended "
                           "that you make a backup befor you continue. There is no undo! Continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  if (!MainForm) return;
  // From here the cursor lasts to the end of the method, including the new search.
  const RCursor cursor;
  Set_PBAR1(int(products.size()));
  // The controls stay off during the write. Written returns false instead of throwing its usual
  // errors, so they come back and the bar is hidden on failure as well.
  SetGridControls(false);
  QList<int> missing;
  const bool done = Written([&] {
    missing = inventory::ZeroQuantities(*MainForm, products, [this](int n) {
      ProgressBar1->setValue(n);
      ProgressBar1->repaint();
    });
  });
  SetGridControls(true);
  Hide_Pbar1();
  if (!done) return;  // said; every product keeps its quantity
  // A missing product does not undo the rest: the unit has succeeded, and these ids are reported
  // afterwards.
  SayMissing(missing);
  DBGrid1->viewport()->update();
  sortSearch();
  MainForm->SaveStockHolding = true;
  // A read-only refresh: the change committed in its own unit.
  MainForm->CommitWork();
}

// ---- flags and values of products ----

void TViewPForm::OnHoldToggle1Click() {
  if (fRows->Count() == 0) return;
  // Works on the current row's product, not on the whole selection as the commands below do.
  const int pid = CurrentProductID();
  Written([&] { inventory::ToggleOnHold(pid); });
  sortSearch();
}

void TViewPForm::BaseGP1Click() {
  const QList<int> products = SelectedProducts();
  if (products.isEmpty()) {
    platform::ShowMessage(kSelectCtrlShift);
    return;
  }
  if (platform::MessageDlg("The Base GP will be set to the Current GP. Continue?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  QList<int> missing;
  const bool done = Written([&] {
    // The callback turns a retail price into the one used for the base GP by way of PExcl_VAT_Tax;
    // without a main form the price is passed on unchanged.
    missing = inventory::SetBaseGP(products, [](double retail) {
      return MainForm ? MainForm->PExcl_VAT_Tax(retail, 1) : retail;
    });
  });
  if (done) SayMissing(missing);
  repaint();
  sortSearch();
}

void TViewPForm::Setselecteditems1Click() {
  const QList<int> products = SelectedProducts();
  if (products.isEmpty()) {
    platform::ShowMessage("Select one or more products by holding the \"Ctrl\" button\n and using the mouse.");
    return;
  }
  if (!Right40()) return;
  // An explanation with nothing but OK: its answer is not used, and the way to back out is the
  // input box that follows.
  platform::MessageDlg("Set Volume Constraint - Constraint, if set, will not allow items with a given combined volume "
                       "to be sold. For example limit volumes-sales based on a liquor license",
                       platform::MsgType::Information, platform::mbOK);
  QString value = "0";
  // A single product offers its present value for editing. Several products, or a null value,
  // start from 0. Twelve significant digits keep binary residue out of the box: a stored sum of
  // 0.1 and 0.2 shows as 0.3.
  if (products.size() == 1) {
    QSqlQuery q = ExecSql(Store(), "select VOLUME_CONSTRAINT from PRODUCT where PRODUCTID = ?", {products.first()});
    if (q.next() && !q.value(0).isNull()) value = QString::number(q.value(0).toDouble(), 'g', 12);
  }
  if (!platform::Dialogs::Instance().InputQuery("Set Volume Constraint - Liters", "Enter volume in liters", value))
    return;
  // Text that does not parse is refused before any write, so no product is changed by it.
  const std::optional<platform::Currency> liters = platform::Currency::Parse(value.trimmed());
  if (!liters) {
    platform::ShowMessage("Please enter number");
    return;
  }
  QList<int> missing;
  if (Written([&] { missing = inventory::SetVolumeConstraint(products, liters->ToDouble()); })) SayMissing(missing);
  SetGridControls(true);
  repaint();
  sortSearch();
}

// Translates the column name into a TProductField and passes it to the overload that takes one;
// this is not a call to itself.
void TViewPForm::SetSelectedProductsField(const QString& pField, const QString& pValue) {
  // Only the columns the commands name: any other text is refused, never written.
  if (const std::optional<inventory::TProductField> field = inventory::FieldNamed(pField))
    SetSelectedProductsField(*field, pValue);
  else
    platform::ShowMessage("\"" + pField + "\" cannot be set on the selected products.");
}

// ---- modifiers ----

void TViewPForm::ModifiersForProduct() {
  if (fRows->Count() == 0) return;
  TQuestionForm questions(this);
  questions.PID = CurrentProductID();
  questions.NameLabel->setText(fRows->Value(CurrentRow(), "PRODUCTNAME").toString());
  questions.ShowModal();
}

void TViewPForm::ModifiersGlobal() {
  TQuestionForm questions(this);
  // -1 takes the place of a product id and opens the form for the global modifiers.
  questions.PID = -1;
  questions.NameLabel->setText("Global View");
  questions.ShowModal();
}

// ---- labels ----

// ---- exports ----

void TViewPForm::ExportDuplicateItemCodes() {
  if (!MainForm) return;
  QList<QVariantList> rows;
  try {
    // Declared inside the try block, so an exception restores the cursor before the handler shows
    // its message.
    const RCursor cursor;
    // Counts rows alike in product name, code and type. A code entered twice under one product is
    // listed with a count of 2; the same code under two differently named products makes two
    // groups of 1 and is not listed.
    QSqlQuery q = ExecSql(Store(),
                          "select count(*), P.PRODUCTNAME, B.BARCODE, B.\"TYPE\" from BARCODE B join PRODUCT P on "
                          "P.PRODUCTID = B.PRODUCTID group by P.PRODUCTNAME, B.BARCODE, B.\"TYPE\" having count(*) > 1 "
                          "order by P.PRODUCTNAME, B.BARCODE");
    while (q.next()) rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)};
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  const QStringList fields{"COUNT", "PRODUCTNAME", "BARCODE", "TYPE"};
  // Must outlive the grid, which holds a pointer to it. Locals are destroyed in reverse order, so
  // the grid goes first; keep the two declarations in this order.
  TClientDataSet data;
  data.SetData(fields, rows);
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const QString& f : fields) grid.Columns.append({f, f, 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  // The order matters: the CSV box is emptied of earlier content, all rows are selected, and then
  // the export runs. The file is saved if the export reports success.
  MainForm->ClearCSVBOX();
  MainForm->SelectAllRows(&grid);
  if (MainForm->ExportToCSV(&grid, "ItemCodes", false, QString())) MainForm->SaveCSV_FILE("ItemCode_Duplicate_Export.csv");
}
