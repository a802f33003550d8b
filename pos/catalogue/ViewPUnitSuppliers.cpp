// The inventory screen's supplier commands (account type for every supplier, moving a supplier's invoices
// or sale lines to another), the listing's CSV export and print limit, the item-code clean-up, the item code
// imports, and the product-link upkeep (broken modifiers, bulk question links, supplier views,
// frame constructions, removing every recipe link). Their writes are in InventorySuppliers.
#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/CodeImports.h"
#include "pos/analysis/LineImports.h"
#include "pos/stockcounts/StockOU.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/catalogue/InventorySuppliers.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/CalculatorU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/QuestionU.h"
#include "pos/fiscal/ZRAImportsU.h"
#include "pos/stockservices/LinkFormU.h"
#include "pos/stockservices/LinkedToU.h"
#include "pos/stockservices/ProdLinkedU.h"
#include "pos/stockservices/TranferAllU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

// Shared by the product export, the leading character removal and the bulk question link. They
// show it when the grid has no selected row to work on.
const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

// Used here for reads only: the listing's count and print rows, the broken modifier check and the
// frame construction lookup. Writes take the connection handed to them by their write unit
// instead, so they commit or fail with that unit.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

// With no main form there is no user to ask about, and the command is let through. Callers ask
// this before their first dialog, so a refused user is not led through questions for nothing.
bool Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// Only an explicit Yes counts. Any other answer, such as closing the box, is taken as a refusal.
bool Confirm(const QString& text, MsgType type = MsgType::Confirmation) {
  return MessageDlg(text, type, platform::mbYesNo) == platform::mrYes;
}

// A read-only refresh: each command's writes committed in their own unit.
void Commit() {
  if (MainForm) MainForm->CommitWork();
}

// The pointer form of dynamic_cast gives null for a foreign exception instead of throwing, so this
// can be called inside any handler for std::exception. The platform's own exception already
// carries a QString, while what() is a byte string and has to be decoded.
QString FailureText(const std::exception& e) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  return pe ? pe->Message() : QString::fromLocal8Bit(e.what());
}

// A write that failed is told; the store keeps what it had.
void ShowFailure(const QString& what, const QString& error) {
  // The box shows three lines: the caller's sentence, the reason, and the fixed promise that
  // nothing was changed. That promise holds only for work done inside one write unit, so do not
  // use this for a command that commits in parts.
  MessageDlg(what + "\n" + error + "\nNothing was changed. Please try again.", MsgType::Error, platform::mbOK);
}

// Qt keeps override cursors on a stack, so one set needs exactly one restore. Tying the pair to a
// scope keeps them matched on early returns and exceptions too.
struct BusyCursor {
  BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

using inventory::SubMenu;

}  // namespace

// ---- menus ----

void TViewPForm::BuildSupplierMenus() {
  // Wraps the shared helper so that entries pass only a menu, a caption and an action. The actions
  // capture this form and call its handlers, so they must not outlive it.
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  const auto top = [this](const QString& title) { return inventory::TopMenu(MainMenu, title); };
  QMenu* suppliers = top("Suppliers");
  item(suppliers, "Make all creditors", [this] { Makeallcreditors1Click(); });
  item(suppliers, "Make all C O D", [this] { MakeallCOD1Click(); });
  QMenu* replace = SubMenu(suppliers, "Replace...");
  item(replace, "Goods received", [this] { Goodsreceived2Click(); });
  item(replace, "Products Sold", [this] { mnuProductsSoldClick(); });
  item(suppliers, "Add New product", [this] { Newproduct1Click(); });

  QMenu* file = top("File");
  item(SubMenu(file, "Export"), "Products", [this] { Exportproducts1Click(); });
  QMenu* imports = SubMenu(file, "Import");
  QMenu* codes = SubMenu(imports, "Import Item Codes...");
  // The import variants differ only in the two arguments. Per Row passes false with no type, the
  // two column entries pass true with "Stock C" or "Part N", and Fixed Columns passes true with no
  // type. The type strings go on unchanged to the importer, so they are values, not captions to
  // reword or translate.
  item(codes, "Per Row", [this] { ImportItemCodes(false, QString()); });
  QMenu* column = SubMenu(codes, "As Column..");
  item(column, "Item Code", [this] { ImportItemCodes(true, "Stock C"); });
  item(column, "Part Number", [this] { ImportItemCodes(true, "Part N"); });
  item(codes, "Fixed Columns - Grouped", [this] { ImportItemCodes(true, QString()); });
  item(imports, "Buttons", [this] { Buttons1Click(); });
  item(SubMenu(SubMenu(imports, "Integration"), "Zambia Imports"), "View Imported Items",
       [this] { ViewImportedItems1Click(); });
  item(file, "Remove Dups", [this] { RemoveDups1Click(); });
  item(SubMenu(file, "View"), "Calculator", [this] { Calculator1Click(); });

  QMenu* products = top("Products");
  item(SubMenu(products, "Item Codes"), "Remove Leading", [this] { RemoveLeading1Click(); });
  item(products, "Delete Item Codes", [this] { DeleteAllItemCodes1Click(); });
  item(products, "Print...", [this] { Print2Click(); });
  QMenu* edit = SubMenu(products, "Edit...");
  item(edit, "linked to supplier", [this] { Viewlinkedto1Click(); });
  item(edit, "Linked to 2 or more suppliers", [this] { Linkedto2ormoresuppliers1Click(); });
  item(SubMenu(edit, "Advance"), "Delete ALL product links", [this] { DeleteALLproductlinks1Click(); });
  item(SubMenu(products, "Recipes"), "View", [this] { ViewProductLinks1Click(); });
  // The same handler as Print under Products and in the grid's popup, so a change to Print2Click
  // shows in all three places.
  item(top("Reports"), "Print items displayed...", [this] { Print2Click(); });

  // The supplier and item-code panes' own menus.
  SupplierGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  // With ActionsContextMenu, Qt builds the pane's menu from the actions added to the widget, so
  // creating them is not enough without addActions below. The grid is their parent and frees them.
  QAction* editLinks = new QAction("Edit", SupplierGrid);
  // Despite its name, this handler deletes nothing itself. It opens the supplier link form and
  // then reloads the panes, and a double click on the pane reaches it as well.
  connect(editLinks, &QAction::triggered, this, [this] { Delete2Click(); });
  QAction* view = new QAction("View", SupplierGrid);
  connect(view, &QAction::triggered, this, [this] { Linkedto2ormoresuppliers1Click(); });
  SupplierGrid->addActions({editLinks, view});
  connect(SupplierGrid, &QTableWidget::cellDoubleClicked, this, [this] { PSuppGridDblClick(); });
  CodeGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  QAction* editCodes = new QAction("Edit", CodeGrid);
  connect(editCodes, &QAction::triggered, this, [this] { Edit4Click(); });
  CodeGrid->addAction(editCodes);
}

// Adds to a popup supplied by the caller. Several entries repeat main menu commands under other
// captions and call the same handlers, so rights and checks belong in the handlers, not here.
void TViewPForm::AddSupplierPopupEntries(QMenu* pPopup) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  item(pPopup, "Print...", [this] { Print2Click(); });
  item(pPopup, "Select all rows", [this] { Selectallrows1Click(); });
  QMenu* exports = SubMenu(pPopup, "Export");
  item(exports, "Export to CSV", [this] { ExporttoCSV1Click(); });
  item(exports, "Export to other data base", [this] { Exporttootherdatabase1Click(); });
  QMenu* modifiers = SubMenu(pPopup, "Modifiers");
  item(modifiers, "Validate", [this] { Validate1Click(); });
  item(modifiers, "Link Bulk", [this] { LinkBulk1Click(); });
  QMenu* edit = SubMenu(pPopup, "Edit");
  item(edit, "Linked to suppliers...", [this] { Viewlinkedto1Click(); });
  item(edit, "View linked to 2 or more suppliers", [this] { Linkedto2ormoresuppliers1Click(); });
  item(edit, "Linked to FC No:", [this] { LinkedtoFCNo1Click(); });
  item(SubMenu(pPopup, "Recipe"), "View", [this] { ViewProductLinks1Click(); });
}

// ---- store-wide writes ----

QString TViewPForm::RunStoreUnit(
    int pSteps, std::function<void(const QSqlDatabase& db, const std::function<void(qint64, qint64)>& progress)> pWork) {
  // What this screen read stays out of the unit's way; the unit's rows are then read afresh.
  Commit();
  // The work runs on another thread while this screen waits for it. The menu and the grid are
  // disabled meanwhile so that no second command can be started from them.
  MainMenu->setEnabled(false);
  DBGrid1->setEnabled(false);
  // pSteps is only the bar's starting length. Once the work reports progress, the maximum it sends
  // replaces it.
  Set_PBAR1(pSteps);
  // pWork is captured by reference, which relies on this call returning only after the work has
  // ended. A failure comes back as text rather than as an exception, and that is why the clean-up
  // below is plain code that serves both outcomes.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&pWork](TOffThreadUnit& unit) {
        pWork(unit.Db(), [&unit](qint64 position, qint64 maximum) { unit.Progress(position, maximum); });
      },
      [this](qint64 position, qint64 maximum) {
        // The maximum goes first because QProgressBar ignores a value outside its range. With the
        // bar at 0 to 1 and a report of 2 out of 5, setting the value first would leave the bar
        // where it was.
        ProgressBar1->setMaximum(int(maximum));
        ProgressBar1->setValue(int(position));
      });
  Hide_Pbar1();
  DBGrid1->setEnabled(true);
  MainMenu->setEnabled(true);
  Commit();
  // Empty text means the unit succeeded. Callers must test it, as nothing is thrown or shown from
  // here.
  return error;
}

// ---- suppliers ----

void TViewPForm::Makeallcreditors1Click() {
  if (MessageDlg("Change all suppliers to creditors?", MsgType::Confirmation, platform::mbYesNo) == platform::mrNo)
    return;
  const BusyCursor busy;
  if (MainForm) MainForm->RefreshAllTables();
  // The true argument selects creditor accounts, and the C O D command passes false to the same
  // function. It is one step of work, so progress is reported once, after the write.
  const QString error = RunStoreUnit(1, [](const QSqlDatabase& db, const auto& progress) {
    inventory::SetAllSupplierAccounts(db, true);
    progress(1, 1);
  });
  if (!error.isEmpty()) ShowFailure("The suppliers were not changed.", error);
  // Runs after a failure as well, so the screen shows what the store really holds whichever way
  // the unit ended.
  RefreshQueries(false, false);
}

void TViewPForm::MakeallCOD1Click() {
  if (MessageDlg("Change all suppliers to C O D?", MsgType::Confirmation, platform::mbYesNo) == platform::mrNo)
    return;
  const BusyCursor busy;
  if (MainForm) MainForm->RefreshAllTables();
  const QString error = RunStoreUnit(1, [](const QSqlDatabase& db, const auto& progress) {
    inventory::SetAllSupplierAccounts(db, false);
    progress(1, 1);
  });
  if (!error.isEmpty()) ShowFailure("The suppliers were not changed.", error);
  RefreshQueries(false, false);
}

// Both commands share one routine, with the flag choosing whether supplier invoices or past sale
// lines are rewritten.
void TViewPForm::Goodsreceived2Click() { ReplaceSupplierHistory(false); }
void TViewPForm::mnuProductsSoldClick() { ReplaceSupplierHistory(true); }

void TViewPForm::ReplaceSupplierHistory(bool pProductsSold) {
  // Supplier invoices and past sale lines are rewritten: the right to edit goods received is asked first.
  if (!Allowed(7)) return;
  if (MessageDlg("Select a supplier to replace this one in your goods received.", MsgType::Confirmation,
                 platform::mbOK) != platform::mrOk)
    return;
  // The supplier being replaced is the one chosen in this screen's own box. A box without a
  // current entry or with blank text gives no id to replace, so the command ends quietly.
  if (Comp_ComboBox->currentIndex() < 0 || Comp_ComboBox->currentText().trimmed().isEmpty()) return;
  const int oldID = Comp_ComboBox->currentData().toInt();
  int newID = -1;
  {
    // The inner block destroys the picker before the confirmation and the long write. Only the
    // chosen key is carried out of it.
    TTransferAll picker(this);
    picker.TransferFlag = false;
    picker.TransLabel->setText("Select the replacing company");
    picker.ShowModal();
    if (picker.CompComboBox->Text().trimmed().isEmpty()) return;
    // The -1 is the fallback when the picker's text has no key behind it. The test after the
    // confirmation turns that into no action, so -1 never reaches the rewrite as a supplier id.
    newID = picker.CompComboBox->KeyInt(-1);
  }
  if (!Confirm(pProductsSold ? "Replace products sold" : "Replace goods received")) return;
  if (newID == -1) return;
  const auto history = pProductsSold ? inventory::TSupplierHistory::ProductsSold : inventory::TSupplierHistory::GoodsReceived;
  // The clock is read once, before the unit starts, so the whole replacement works with a single
  // moment however long it takes.
  const QDateTime now = platform::Clock::Now();
  // The bar starts with one step for each table in the chosen history. The locals are captured by
  // reference, which works because RunStoreUnit does not return before the work is finished.
  const QString error = RunStoreUnit(int(inventory::SupplierHistoryTables(history).size()),
                                     [&](const QSqlDatabase& db, const auto& progress) {
                                       inventory::ReplaceSupplier(db, history, oldID, newID, now, progress);
                                     });
  if (!error.isEmpty()) {
    ShowFailure("The supplier was not replaced.", error);
    return;
  }
  ShowMessage("Done");
}

void TViewPForm::Newproduct1Click() { OpenStockItemEditor(false); }

void TViewPForm::Delete2Click() {
  ShowCodesAndSuppliers();
  {
    TLinkToForm links(this);
    // The form opens on the current product only when the listing has rows and the id is positive.
    // Otherwise it opens without a preset, rather than on a product that does not exist.
    if (Rows().Count() > 0 && CurrentProductID() > 0) links.ProductBox->SetKeyValue(CurrentProductID());
    links.ShowModal();
  }
  // The form is already destroyed here. The listing is reloaded first and the code and supplier
  // panes after it, so edited links show at once.
  sortSearch();
  ShowCodesAndSuppliers();
}

void TViewPForm::PSuppGridDblClick() { Delete2Click(); }

// ---- exports and printing ----

int TViewPForm::ListedCount() const {
  // A listing that is not open has no running query to count, so the number of rows held in memory
  // is used.
  if (!fRows->IsOpen()) return fRows->Count();
  // The store does the counting because the grid fetches its rows in portions. The model's own
  // count could be just the part loaded so far, and the print limit would then let a long listing
  // through.
  const inventory::RStatement count = fRows->List().Count();
  QSqlQuery q = ExecSql(Store(), count.Sql, count.Params);
  return q.next() ? q.value(0).toInt() : 0;
}

void TViewPForm::ExporttoCSV1Click() {
  if (!MainForm) return;
  const inventory::RProductCsv names =
      inventory::ProductCsvNames(rbAllProducts->isChecked(), Comp_ComboBox->currentText());
  // The selected rows with the grid's columns, as the grid shows them.
  QStringList fields;
  // The field names are collected in column order and the values below are read in the same order.
  // The two must stay in step, or values would land under the wrong heading.
  for (const TColumn& c : DBGrid1->Columns) fields << c.FieldName;
  QList<QVariantList> rows;
  for (int r : SelectedGridRows()) {
    QVariantList values;
    for (const QString& f : fields) values << Rows().Value(r, f);
    rows << values;
  }
  // The main form exports a whole grid, so the selected rows are copied into a temporary one. The
  // data set is declared before the grid that points to it, so it is destroyed after it.
  TClientDataSet data;
  data.SetData(fields, rows);
  TDBGrid grid;
  grid.SetDataSet(&data);
  grid.Columns = DBGrid1->Columns;
  grid.RefreshGrid();
  // The CSV lines live in the main form and are shared with other exports, so they are emptied
  // before this one fills them.
  MainForm->ClearCSVBOX();
  // The temporary grid holds only rows the user had selected, so selecting all of it reproduces
  // that selection.
  MainForm->SelectAllRows(&grid);
  if (MainForm->ExportToCSV(&grid, names.Title, false, QString())) MainForm->SaveCSV_FILE(names.FileName);
}

void TViewPForm::Exporttootherdatabase1Click() {
  if (!Allowed(36)) return;
  // An empty listing is told as such: it can have no selected row either.
  if (Rows().Count() == 0) {
    ShowMessage("There is no products to export!");
    return;
  }
  const QList<int> selected = SelectedGridRows();
  if (selected.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  if (MessageDlg("Export the selected product(s)? Count " + QString::number(selected.size()), MsgType::Confirmation,
                 platform::mbYesNo) == platform::mrNo)
    return;
  // Row numbers mean something only within this listing, so they are turned into product ids
  // before leaving the screen.
  QList<int> products;
  for (int row : selected) products << Rows().Value(row, "PRODUCTID").toInt();
  if (MainForm) MainForm->ExportProducts(products);
}

// The main menu's product upload, with its right.
void TViewPForm::Exportproducts1Click() {
  if (MainForm) MainForm->Products1Click();
}

void TViewPForm::Print2Click() {
  int listed = 0;
  try {
    // Counting comes before any name is read, so an overlong listing is refused without fetching
    // it.
    listed = ListedCount();
  } catch (const platform::Exception& e) {
    ShowMessage(e.Message());
    return;
  }
  // The limit itself is still allowed: a listing of exactly kMaxPrintRows prints, and one more row
  // is refused.
  if (listed > inventory::kMaxPrintRows) {
    ShowMessage("List of items can not be longer than 1500");
    return;
  }
  TStockOForm options(this);
  try {
    // The names come from the listing's full query, not from the grid, so rows the grid has not
    // fetched yet are printed too.
    const inventory::RStatement rows = fRows->List().Rows();
    QSqlQuery q = ExecSql(Store(), rows.Sql, rows.Params);
    const int name = q.record().indexOf("PRODUCTNAME");
    while (q.next()) options.fDbGrid << q.value(name).toString();
  } catch (const std::exception& e) {
    ShowMessage(stockcounts::Reason(e));
    return;
  }
  options.Prod_Load_flag = true;
  // The options form calls back into this screen for the stock holding. It is a local shown
  // modally, so this form outlives the callback.
  options.OnViewStockHolding = [this] { TotalGoodsinstock2Click(); };
  options.ShowModal();
}

void TViewPForm::Selectallrows1Click() {
  while (Rows().canFetchMore(QModelIndex())) Rows().fetchMore(QModelIndex());
  // selectAll reaches only rows already in the model, so the loop above first fetches the rest.
  // With 300 of 1000 rows loaded, selecting at once would mark just those 300.
  DBGrid1->selectAll();
}

// ---- item codes and imports ----

void TViewPForm::RemoveLeading1Click() {
  // The product ids are taken before the dialogs open, and these same ids are what the write works
  // on.
  const QList<int> products = SelectedProducts();
  if (products.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  // The question is prefilled with a zero. Cancelling it ends the command, and so does an entry of
  // nothing but spaces.
  QString prefix = "0";
  if (!platform::Dialogs::Instance().InputQuery("Remove leading...", "Enter leading character to remove", prefix))
    return;
  if (prefix.trimmed().isEmpty()) return;
  if (MessageDlg("This will remove all leading \"" + prefix + "\" from the DISPLAYED barcodes", MsgType::Warning,
                 platform::mbYesNoCancel) != platform::mrYes)
    return;
  SetGridControls(false);
  try {
    // The products are handled in one unit, so a failure part way leaves no codes half changed.
    // The grid's controls are switched back on in both the failing and the normal path.
    RunWriteUnit([&](const QSqlDatabase& db) { inventory::RemoveLeadingFromCodes(db, products, prefix); });
  } catch (const std::exception& e) {
    SetGridControls(true);
    ShowFailure("The item codes were not changed.", FailureText(e));
    return;
  }
  // Comes before sortSearch, so the reload reads the codes just committed rather than an older
  // view of the store.
  Commit();
  SetGridControls(true);
  sortSearch();
}

void TViewPForm::DeleteAllItemCodes1Click() {
  // Rem_prod asks right 36 itself, before its two questions.
  Rem_prod(true, true, true);
}

void TViewPForm::ImportItemCodes(bool pPerColumn, const QString& pType) {
  if (!analysis::MayImportProducts()) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  // The import is passed as a callable so that RunImport can lock the commands around it. The
  // reference captures are fine because it is run before RunImport returns.
  RunImport([&] { analysis::ImportProductItemCodes(file, pPerColumn, pType, analysis::RepaintingScreenProgress(ProgressBar1, laSortOrder)); });
}

void TViewPForm::RunImport(const std::function<void()>& pImport) {
  // The screen repaints between lines: no second import or other command may start meanwhile.
  SetCommandsEnabled(false);
  // The guard re-enables the commands even when the import throws. Without it, one bad file could
  // leave the screen locked.
  const auto enable = qScopeGuard([this] { SetCommandsEnabled(true); });
  pImport();
}

void TViewPForm::Buttons1Click() {
  if (!analysis::MayImportProducts()) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty() || !MainForm) return;
  analysis::ImportButtonFile(file, analysis::ScreenProgress(ProgressBar1, laSortOrder, true));
  // The choice is set before ViewAllProducts so that the button on screen agrees with the listing
  // loaded after the import. The grid totals and the product label are refreshed last, once that
  // listing is in place.
  rbAllProducts->setChecked(true);
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
  SetProductLabel();
}

void TViewPForm::RemoveDups1Click() {
  if (MainForm) MainForm->RemoveProductDups();
}

void TViewPForm::Edit4Click() {
  Click_Grid();
  Barcode1Click();
}

// ---- other screens ----

void TViewPForm::ViewImportedItems1Click() {
  TfrmZRAImports imports(nullptr);
  imports.ShowModal();
}

void TViewPForm::Calculator1Click() {
  // The calculator is one shared object, so it may already be open. The visibility test prevents a
  // second modal run on the same window.
  TCalculator& calculator = TheCalculator();
  if (!calculator.isVisible()) calculator.ShowModal();
}

// ---- product links ----

void TViewPForm::Validate1Click() {
  if (!Confirm("Check for broken product links. Continue?")) return;
  QList<inventory::RBrokenModifier> broken;
  try {
    // This step only reads. Nothing is deleted until the user has seen the number found and agreed
    // below.
    broken = inventory::FindBrokenModifiers(Store());
  } catch (const platform::Exception& e) {
    ShowMessage(e.Message());
    return;
  }
  if (broken.isEmpty()) {
    ShowMessage("No issues found");
    return;
  }
  ShowMessage(QString::number(broken.size()) + " issues was found");
  if (MainForm) {
    MainForm->ClearCSVBOX();
    // The list is saved before the deletion is offered, so a record of the broken links exists
    // whatever the user answers.
    MainForm->ListBox2 = inventory::BrokenModifierLines(broken);
    MainForm->SaveCSV_FILE("ModifierValidate.csv");
  }
  if (!Confirm("Delete broken modifiers?")) return;
  // Committed here, all three deletions together: left open they would ride on whatever commits next.
  try {
    // The delete is not given the list found above and selects its rows itself. A link that became
    // broken after the check may therefore be removed although it was not in the saved file.
    RunWriteUnit([](const QSqlDatabase& db) { inventory::DeleteBrokenModifiers(db); });
  } catch (const std::exception& e) {
    ShowFailure("The broken modifiers were not deleted.", FailureText(e));
  }
}

void TViewPForm::LinkBulk1Click() {
  const QList<int> products = SelectedProducts();
  if (products.isEmpty()) {
    MessageDlg(kSelectProducts, MsgType::Information, platform::mbOK);
    return;
  }
  MessageDlg("Select the global modifier you want to add to selected products", MsgType::Information,
             platform::mbYesNo);
  const int question = ShowQuestionForm(this, -1, "Global View", false);
  // -1 means no question was chosen. The refresh still runs, because the form may have been open
  // for some time.
  if (question == -1) {
    Commit();
    return;
  }
  if (!Confirm("Set the selected products global modifier?")) return;
  SetGridControls(false);
  try {
    // One unit covers the whole selection, so either all the chosen products are linked or none
    // are.
    RunWriteUnit([&](const QSqlDatabase& db) { inventory::LinkQuestionToProducts(db, question, products); });
  } catch (const std::exception& e) {
    ShowFailure("The products were not linked.", FailureText(e));
  }
  SetGridControls(true);
  Commit();
}

// Opens the same form as Delete2Click, but asks for right 40 first and finishes with Click_Grid
// instead of refreshing the panes directly.
void TViewPForm::Viewlinkedto1Click() {
  if (!Allowed(40)) return;
  {
    TLinkToForm links(this);
    if (Rows().Count() > 0 && CurrentProductID() > 0) links.ProductBox->SetKeyValue(CurrentProductID());
    links.ShowModal();
  }
  sortSearch();
  Click_Grid();
}

void TViewPForm::Linkedto2ormoresuppliers1Click() {
  if (!Allowed(40)) return;
  TProdAllLinkedForm linked(this);
  linked.ShowModal();
}

void TViewPForm::LinkedtoFCNo1Click() {
  if (!Allowed(40)) return;
  // The command does nothing when the Frames setting is "no" in any letter case, as there are then
  // no constructions to look up.
  if (!MainForm || MainForm->Frames.compare("no", Qt::CaseInsensitive) == 0 || Rows().Count() == 0) return;
  const int row = CurrentRow();
  if (row < 0) return;
  // An empty value means that the product has no construction. This keeps "not linked" apart from
  // any number the lookup could return.
  std::optional<int> construction;
  try {
    construction = inventory::FrameConstructionOf(Store(), Rows().Value(row, "PRODUCTID").toInt());
  } catch (const platform::Exception& e) {
    ShowMessage(e.Message());
    return;
  }
  if (construction)
    MessageDlg(Rows().Value(row, "PRODUCTNAME").toString() + " is linked to frame construction No: " +
                   QString::number(*construction),
               MsgType::Information, platform::mbOK);
  else
    MessageDlg("Product is not linked to a frame construction!", MsgType::Information, platform::mbOK);
}

void TViewPForm::DeleteALLproductlinks1Click() {
  // Every recipe of the store goes: the right to edit products is asked first.
  if (!Allowed(40)) return;
  if (!Confirm("WARNING !! Remove ALL product links! Continue?", MsgType::Warning)) return;
  // The bar starts with two steps. All the links go in one unit, so a failure leaves the recipes
  // as they were and the screen is not reloaded.
  const QString error = RunStoreUnit(2, [](const QSqlDatabase& db, const auto& progress) {
    inventory::DeleteAllProductLinks(db, progress);
  });
  if (!error.isEmpty()) {
    ShowFailure("The product links were not removed.", error);
    return;
  }
  // The form's show routine is called by hand to load the screen again, since recipe links have
  // gone from the whole store and not just from the current row.
  FormShow();
}

void TViewPForm::ViewProductLinks1Click() {
  TLinkForm links(this);
  // Must be set before ShowModal, which does not return until the form is closed.
  links.Prod_View = true;
  links.ShowModal();
}
