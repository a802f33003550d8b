// The inventory screen's mass price and markup updates, its price column resets and the list of products
// below their base GP%. The questions come first; then each command runs as one write unit on a worker
// (the screen keeps painting, the progress bar moves) and the list is read again.
#include <QtGui/QGuiApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/CodeImports.h"
#include "pos/catalogue/PriceUpdates.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/Info2U.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/RetailU.h"
#include "shared/FDConnection.h"
#include "pos/stockcounts/StockTakeViewU.h"

namespace {

// Turns a choice of column, value and products into one bulk price change. A price command asks
// its questions in turn, and a no or a cancel ends it before anything is written. What remains is
// a command number, a column, a value and a list of product ids, which RunPriceUpdate hands to a
// worker unit; RunColumnReset works alike, while RunCatalogueReset takes no list. The runners
// disable the controls while they wait and enable them again before they report. A non-empty error
// string means the unit failed, and the list is then not read again.
struct RCursor {
  RCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// The test needs the main form for both the right and the user id. With no MainForm it is skipped
// and the answer is true, which is why later steps still check MainForm themselves.
bool Right40() { return !MainForm || MainForm->CheckAccess(40, MainForm->The_UserID, true); }

const char* kSelectCtrlShift =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";
const char* kBackupDatabase = "Make a backup of your data base, there is no way to revert this update. Continue?";
const char* kAllDisplayed = "WARNING! ALL the displayed products will be updated! Continue?";

bool Yes(const QString& text, platform::MsgType type) {
  return platform::MessageDlg(text, type, platform::mbYesNo) == platform::mrYes;
}

// The entered percentage or amount: nullopt after a cancel, or a text that is no number (said), or a
// value of 0 or below (silently).
std::optional<double> AskValue(const QString& pCaption, const QString& pPrompt) {
  // The box opens on "0", so pressing OK without typing gives 0 and ends the command silently.
  // "abc" ends it with the message, and "12.5" goes on as 12.5 if TextToFloat reads it so.
  QString text = "0";
  if (!platform::Dialogs::Instance().InputQuery(pCaption, pPrompt, text)) return std::nullopt;
  const std::optional<double> value = stock::TextToFloat(text);
  if (!value) {
    platform::ShowMessage("Only enter real values");
    return std::nullopt;
  }
  if (*value <= 0) return std::nullopt;
  return value;
}

void SayMissing(const QList<int>& missing) {
  // One box appears for each missing id, so three missing products mean three boxes to close. An
  // empty list shows nothing, and callers need no test of their own.
  for (int i = 0; i < missing.size(); ++i) platform::ShowMessage("Product not found!");
}

}  // namespace

// ---- controls and menus ----

void TViewPForm::BuildPriceControls() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  // The entries hang on top-level menus found by their exact caption. Products, Reports and File
  // must already be in MainMenu when this runs: nothing here creates them, and a renamed caption
  // silently loses its entries.
  for (QAction* a : MainMenu->actions()) {
    QMenu* menu = a->menu();
    if (!menu) continue;
    if (a->text() == QLatin1String("Products")) {
      QMenu* price = menu->addMenu("Price Update");
      item(price, "Increase Price With %", [this] { Updateretailprice1Click(); });
      item(price, "Subtract % From Price", [this] { Subtractretailprice1Click(); });
      item(price, "Special Price - % Discount On Retail", [this] { DecreasePriceWith1Click(); });
      price->addSeparator();
      item(price, "Set markup for....", [this] { Setmarkup1Click(); });
      item(price, "Add to markup", [this] { Updatemarkup1Click(); });
      item(price, "Subtract from markup", [this] { Subtractfrommarkup1Click(); });
      price->addSeparator();
      item(price, "Reset Special Price 0", [this] { ResetToRetail1Click(); });
      item(price, "Set wholesale 3 (ecom special) to special price", [this] { SetWholesale1Click(); });
      item(price, "Clear wholesale 3 (ecom special)", [this] { Clearwholesale3ecomspecial1Click(); });
      QMenu* more = price->addMenu("More...");
      item(more, "Set wholesale 1 to retail price", [this] { SetWholesaleandothertoretailprice1Click(); });
      item(more, "Clear all products wholesale price", [this] { Clearwholesaleandother1Click(); });
      item(more, "Reset Avg Cost", [this] { ResetAvgCost1Click(); });
    } else if (a->text() == QLatin1String("Reports")) {
      item(menu->addMenu("GP % Variance"), "Items Below Base GP%", [this] { ItemsBelowBaseGP1Click(); });
    } else if (a->text() == QLatin1String("File")) {
      // Import is looked up as an existing submenu of File. If it is absent the three retail
      // imports are not added, unlike Price Update, which is created above.
      for (QAction* sub : menu->actions())
        if (sub->menu() && sub->text() == QLatin1String("Import")) {
          QMenu* imports = sub->menu();
          item(imports, "Update Retail Only", [this] { UpdateRetailPrice2Click(); });
          item(imports, "Update Specail Only", [this] { UpdateSpecailPrice1Click(); });
          item(imports, "Update Retail and Wholesale", [this] { UpdateRetailandWholesale1Click(); });
        }
    }
  }

  // The Specials tab's discount button.
  auto* specials = new QWidget;
  auto* sl = new QHBoxLayout(specials);
  sl->setContentsMargins(4, 4, 4, 4);
  Button20 = new QPushButton("Set Discount%", specials);
  Button20->setObjectName("Button20");
  sl->addWidget(Button20);
  sl->addStretch();
  // The page is built without a parent; addTab gives it to PageControl1, which then owns it
  // together with its button and layout.
  PageControl1->addTab(specials, "Specials");
  connect(Button20, &QPushButton::clicked, this, [this] { Button20Click(); });

  // The toolbar button, beside the view choices.
  AdvGlowButton12 = new TAdvGlowButton("Price Updates", this);
  AdvGlowButton12->setObjectName("AdvGlowButton12");
  // The button joins the row that is the first item of the form's layout. Each cast is tested, so
  // with another layout the button stays a child of the form but gets no place in a row.
  if (auto* root = qobject_cast<QBoxLayout*>(layout()))
    if (QLayoutItem* first = root->itemAt(0))
      if (auto* top = qobject_cast<QBoxLayout*>(first->layout())) top->addWidget(AdvGlowButton12, 0, Qt::AlignTop);
  connect(AdvGlowButton12, &QPushButton::clicked, this, [this] { AdvGlowButton12Click(); });
}

void TViewPForm::AdvGlowButton12Click() {
  stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::PriceVariance, this);
}

void TViewPForm::ImportRetailPrices(bool pUpdateSpecial, bool pRetailAndWholesale) {
  // The import right is tested before the file dialog, so a user without it is never asked for a
  // file.
  if (!analysis::MayImportProducts()) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  // The lambda holds the file name and both flags by reference, so RunImport has to finish with it
  // before this method returns.
  RunImport([&] {
    analysis::ImportProductRetail(file, pUpdateSpecial, pRetailAndWholesale,
                                  analysis::RepaintingScreenProgress(ProgressBar1, laSortOrder));
  });
}

// Used in pairs around a worker run: the screen still handles events while it waits, and an
// enabled menu could start a second command in the middle of the first. The state is a plain on or
// off, not a count, so a nested pair would enable everything at its inner end. AdvGlowButton12 is
// tested because BuildPriceControls creates it.
void TViewPForm::SetCommandsEnabled(bool pEnabled) {
  MainMenu->setEnabled(pEnabled);
  PageControl1->setEnabled(pEnabled);
  DBGrid1->setEnabled(pEnabled);
  if (AdvGlowButton12) AdvGlowButton12->setEnabled(pEnabled);
}

// ---- the column picker ----

bool TViewPForm::ChoosePriceColumn(QString& pColumn, int pPreset) {
  // RetailPrice is the fallback for an index that PriceColumn answers with an empty name. The
  // column is written even after a cancel, so callers must go by the returned bool and not by the
  // text.
  pColumn = "RetailPrice";
  TRetailForm picker(this);
  picker.ComboBox1->setCurrentIndex(pPreset);
  const bool ok = picker.ShowModal() == platform::mrOk;
  // Read after the dialog has closed but while picker still exists, so the index is the user's
  // last choice, or pPreset if it was left alone.
  const QString chosen = TRetailForm::PriceColumn(picker.ComboBox1->currentIndex());
  if (!chosen.isEmpty()) pColumn = chosen;
  return ok;
}

// ---- the price commands ----

void TViewPForm::IncreasePricesByPercent() {
  QString column;
  if (!ChoosePriceColumn(column, 0)) return;
  if (!Right40()) return;
  // The ids are taken before RefreshAllTables, and this same list goes to the run. Whatever the
  // refresh does to the grid, the products chosen at this point are the ones updated.
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    platform::ShowMessage(kSelectCtrlShift);
    return;
  }
  if (!Yes(kBackupDatabase, platform::MsgType::Warning)) return;
  // The wait cursor lasts to the end of the method, through the remaining questions and the run.
  // The destructor restores it on every return below, so no early exit has to do so.
  const RCursor cursor;
  if (MainForm) MainForm->RefreshAllTables();
  // Counted after the refresh, because the rows may have changed since the selection was made.
  if (fRows->Count() == 0) {
    platform::ShowMessage("No products available");
    return;
  }
  const std::optional<double> p = AskValue("Update " + column, "Enter percentage %");
  if (!p) return;
  if (!Yes(kAllDisplayed, platform::MsgType::Confirmation)) return;
  RunPriceUpdate(int(prices::TPriceCommand::IncreaseByPercent), column, *p, selected);
}

// Serves two commands. The flag picks both the column the picker opens on and the command that is
// run. The user may still pick another column, but the command stays the one the flag chose.
void TViewPForm::SubtractPercentFromPrices(bool pFromRetail) {
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    platform::ShowMessage(kSelectCtrlShift);
    return;
  }
  QString column;
  if (!ChoosePriceColumn(column, pFromRetail ? 4 : 0)) return;
  if (!Right40()) return;
  if (!Yes("We suggest you export your products as a backup. As there is no way to revert this update. Continue?",
           platform::MsgType::Warning))
    return;
  const RCursor cursor;
  if (MainForm) MainForm->RefreshAllTables();
  if (fRows->Count() == 0) {
    platform::ShowMessage("No products available");
    return;
  }
  // Only the caption is put in lower case; the rule receives the column name as PriceColumn gave
  // it.
  const std::optional<double> p = AskValue("Update " + column.toLower(), "Enter percentage %");
  if (!p) return;
  if (!Yes("ALL the selected products will be updated! Continue?", platform::MsgType::Confirmation)) return;
  const auto command = pFromRetail ? prices::TPriceCommand::SubtractFromRetail : prices::TPriceCommand::SubtractFromColumn;
  RunPriceUpdate(int(command), column, *p, selected);
}

// The column is fixed here, so there is no picker. There is no backup warning or final
// confirmation either: once a value above 0 is entered the update starts, and cancelling that box
// is the last way out.
void TViewPForm::SetSpecialPriceDiscount() {
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    platform::ShowMessage(kSelectCtrlShift);
    return;
  }
  if (!Right40()) return;
  const RCursor cursor;
  if (MainForm) MainForm->RefreshAllTables();
  if (fRows->Count() == 0) {
    platform::ShowMessage("No products available");
    return;
  }
  const std::optional<double> p = AskValue("Discount Price", "Price Discount");
  if (!p) return;
  RunPriceUpdate(int(prices::TPriceCommand::SetDiscount), "SPECIALPRICE", *p, selected);
}

namespace {

// The markup commands' questions, the same for all three: the picker, the right, the backup warning.
bool MarkupQuestions(TViewPForm& form, QString& column) {
  // The picker comes first and fills column for the caller, then the right, then the warning. The
  // first refusal skips the rest, so a user without the right sees the picker but not the warning.
  if (!form.ChoosePriceColumn(column, 0)) return false;
  if (!Right40()) return false;
  return Yes(kBackupDatabase, platform::MsgType::Warning);
}

}  // namespace

// The shared body of the three markup commands, which differ in command number, caption and
// prompt. Set markup asks for a percentage, the other two for an amount; AskValue treats both
// alike and lets only values above 0 through, so the direction of the change lies in the command
// and not in a sign.
void TViewPForm::RunMarkupCommand(int pCommand, const QString& pCaption, const QString& pPrompt) {
  QString column;
  if (!MarkupQuestions(*this, column)) return;
  const RCursor cursor;
  if (MainForm) MainForm->RefreshAllTables();
  if (fRows->Count() == 0) {
    platform::ShowMessage("No products available");
    return;
  }
  const std::optional<double> v = AskValue(pCaption, pPrompt);
  if (!v) return;
  if (!Yes(kAllDisplayed, platform::MsgType::Confirmation)) return;
  // These commands work on the shown products, not on a selection. The list is read here, after
  // the refresh and the last confirmation, so it matches the rows present when the run starts.
  RunPriceUpdate(pCommand, column, *v, ShownProducts());
}

void TViewPForm::SetMarkupOnCost() {
  RunMarkupCommand(int(prices::TPriceCommand::SetMarkup), "Set product markup", "Enter percentage %");
}
void TViewPForm::AddToMarkup() {
  RunMarkupCommand(int(prices::TPriceCommand::AddToMarkup), "Add to markup", "Enter amount");
}
void TViewPForm::SubtractFromMarkup() {
  RunMarkupCommand(int(prices::TPriceCommand::SubtractFromMarkup), "Subtract from markup", "Enter amount");
}

// The common end of the percentage, discount and markup commands. pCommand is a TPriceCommand
// carried as an int, so callers must cast from that enum. The questions are already answered; from
// here on only a failed unit stops the change.
void TViewPForm::RunPriceUpdate(int pCommand, const QString& pColumn, double pValue, const QList<int>& pProducts) {
  prices::RPriceRule rule;
  rule.Command = prices::TPriceCommand(pCommand);
  rule.Column = pColumn;
  rule.Value = pValue;
  int user = 0;
  if (MainForm) {
    // Rates, VAT status and user id are copied before the worker starts, so it need not touch the
    // main form. Without a MainForm the rule keeps its own defaults and the user is 0.
    rule.Rates = {MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2};
    rule.VatRegistered = MainForm->CompanyVatRegistered();
    user = MainForm->The_UserID;
    // Committed on purpose: the worker's rows must not wait on the screen's own open transaction.
    MainForm->CommitWork();
  }
  // The clock is read once. The run's time and the sheet name therefore agree, even if the update
  // goes on past midnight.
  const QDateTime now = platform::Clock::Now();
  const QString sheet = stock::PriceSheetName(now.date());
  Set_PBAR1(int(pProducts.size()));
  SetGridControls(false);
  SetCommandsEnabled(false);
  // The worker fills run through a reference. That holds because the call returns only when the
  // unit has ended, and run is not read before then.
  prices::RPriceRun run;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { run = prices::UpdatePrices(unit, rule, pProducts, user, now, sheet); },
      [this](qint64 position, qint64) { ProgressBar1->setValue(int(position)); });
  // Done before the error test, so a failed run also leaves a usable screen, and before the
  // message boxes that may follow.
  SetCommandsEnabled(true);
  SetGridControls(true);
  Hide_Pbar1();
  if (!error.isEmpty()) {
    // The log line is cut to 150 characters in all. The opening words take 24 of them, leaving 126
    // for the error; the message to the user carries the full text.
    if (MainForm) MainForm->LogError(("Price update not saved: " + error).left(150), -1, "PriceUpdate");
    platform::ShowMessage("The prices were not changed; no product and no price-update line was stored.\n" + error);
    return;
  }
  SayMissing(run.Missing);
  // Only this command shows the list of products left unchanged. The window opens even when
  // NotChanged is empty, and the grid is refreshed after it is closed.
  if (rule.Command == prices::TPriceCommand::SubtractFromMarkup) {
    TInfo2Form info(this);
    info.Memo1->clear();
    info.Memo1->setPlainText(run.NotChanged.join('\n'));
    info.ShowModal();
  }
  DBGrid1->viewport()->update();
  sortSearch();
}

// ---- the column resets ----

void TViewPForm::RunColumnReset(int pReset, const QString& pQuestion) {
  // Follows the course of RunPriceUpdate without a value or column: pReset, a TColumnReset as an
  // int, says what is done to the selected products. The selection is read before the question, so
  // the answer applies to exactly these ids.
  const QList<int> selected = SelectedProducts();
  if (selected.isEmpty()) {
    platform::ShowMessage(kSelectCtrlShift);
    return;
  }
  if (!Right40()) return;
  if (!Yes(pQuestion, platform::MsgType::Confirmation)) return;
  // Committed on purpose: the worker's rows must not wait on the screen's own open transaction.
  if (MainForm) MainForm->CommitWork();
  const QDateTime now = platform::Clock::Now();
  Set_PBAR1(int(selected.size()));
  SetGridControls(false);
  SetCommandsEnabled(false);
  QList<int> missing;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { missing = prices::ResetColumns(unit, prices::TColumnReset(pReset), selected, now); },
      [this](qint64 position, qint64) { ProgressBar1->setValue(int(position)); });
  SetCommandsEnabled(true);
  SetGridControls(true);
  Hide_Pbar1();
  if (!error.isEmpty()) {
    platform::ShowMessage("No product was changed.\n" + error);
    return;
  }
  // Missing products are reported after a successful unit, so they do not undo the changes made to
  // the others.
  SayMissing(missing);
  DBGrid1->viewport()->update();
  sortSearch();
}

// Takes no product list, so neither selection nor filter limits it, and its question is put as a
// warning. The empty second callback means that no progress is reported; the wait cursor stands in
// for the bar.
void TViewPForm::RunCatalogueReset(int pReset, const QString& pQuestion) {
  if (!Right40()) return;
  if (!Yes(pQuestion, platform::MsgType::Warning)) return;
  // Committed on purpose: the worker's rows must not wait on the screen's own open transaction.
  if (MainForm) MainForm->CommitWork();
  SetCommandsEnabled(false);
  QString error;
  {
    // The inner block ends the wait cursor as soon as the unit is done, so a failure message
    // appears under the normal cursor. That is why error is declared outside it.
    const RCursor cursor;
    error = RunWriteUnitOffThreadWaiting(
        [pReset](TOffThreadUnit& unit) { prices::ResetCatalogue(unit.Db(), prices::TCatalogueReset(pReset)); }, {});
  }
  SetCommandsEnabled(true);
  if (!error.isEmpty()) {
    platform::ShowMessage("No product was changed.\n" + error);
    return;
  }
  // A read-only refresh: the change committed in its own unit.
  if (MainForm) MainForm->CommitWork();
  sortSearch();
}

void TViewPForm::ResetToRetail1Click() { RunColumnReset(int(prices::TColumnReset::ResetSpecial), "Reset special price?"); }

void TViewPForm::SetWholesale1Click() {
  RunColumnReset(int(prices::TColumnReset::Wholesale3ToSpecial), "Set Wholesale 3 to Special price?");
}

void TViewPForm::Clearwholesale3ecomspecial1Click() {
  RunColumnReset(int(prices::TColumnReset::ClearWholesale3), "Clear Wholesale 3?");
}

void TViewPForm::ResetAvgCost1Click() { RunColumnReset(int(prices::TColumnReset::ResetAvgCost), "Reset Avg Cost To Cost?"); }

// This handler and the next go through RunCatalogueReset and ignore the selection; the four above
// need one.
void TViewPForm::SetWholesaleandothertoretailprice1Click() {
  RunCatalogueReset(int(prices::TCatalogueReset::Wholesale1ToRetail),
                    "Set the whole sale and other price same as retail price. Continue?");
}

void TViewPForm::Clearwholesaleandother1Click() {
  RunCatalogueReset(int(prices::TCatalogueReset::ClearWholesale), "Clear the whole sale and other price?");
}

// ---- the products below their base GP% ----

void TViewPForm::ItemsBelowBaseGP1Click() {
  SearchInt = 15;
  {
    const RCursor cursor;
    // The old filter is dropped before the list opens, so it cannot narrow the new one.
    fFilter.reset();
    SetSortLabel("Items Below Base GP%");
    // Ten criteria are left empty and the eleventh alone is set, to "yes". Arguments go by
    // position, so a parameter added to OpenProductList must not shift it.
    OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, "yes");
  }
  // The totals come last because they have to describe the list just opened.
  ShowGridTotals();
  ShowStockValueTotals();
}
