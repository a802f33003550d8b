// The inventory screen's recipe commands: the recipe file import, the recipe and modifier cost
// recalculations, the has-links flag, deleting products' recipes, and the recipe and modifier exports.
// The writes run off the screen's thread as one unit each; the screen shows their progress and messages.
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>

#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "pos/analysis/LineImports.h"
#include "pos/catalogue/RecipeFiles.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"

namespace {

// Runs the recipe commands from menu to worker and back. A handler collects its input on the
// screen, passes it to a function in recipes inside one worker unit, and waits for an error
// string, empty on success. Data comes back through locals captured by reference, read only after
// the wait. A file import ends by listing all products and calling RecalculateListed, which works
// on the list now shown, so that order matters. The four exports share ExportRecipes, which reads
// rows on a worker and feeds them to the main form's CSV export through a temporary grid.
QMenu* Top(QMenuBar* pBar, const QString& pCaption) {
  for (QAction* a : pBar->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pBar->addMenu(pCaption);
}

// Finds or creates, as Top does for the menu bar, so repeated calls with one caption share one
// submenu. The match is on the exact text: a caption that differs by one character gets a second
// submenu.
QMenu* Sub(QMenu* pMenu, const QString& pCaption) {
  for (QAction* a : pMenu->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pMenu->addMenu(pCaption);
}

// Without a main form the rate falls back to 15.0, so a recalculation can still run.
double VatPercent() { return MainForm ? MainForm->Per_Vat : 15.0; }

}  // namespace

void TViewPForm::BuildRecipeMenus() {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  QMenu* recipe = Top(MainMenu, "Recipe");
  item(recipe, "Import Recipe From CSV", [this] { RecipeImportoCSV1Click(); });
  item(recipe, "Recalculate Recipe Cost", [this] { RecalculateRecipeCost1Click(); });
  item(recipe, "Recalculate Modifer Cost", [this] { RecalculateModifer1Click(); });
  item(recipe, "Reset Recipe Flag", [this] { ResetRecipeFlag1Click(); });
  QMenu* exports = Sub(recipe, "Export To CSV");
  item(exports, "Recipe (pizza\\burger)", [this] { ExporttoCSV2Click(); });
  item(exports, "Cascade - (beer single)", [this] { Cascadebeersingle1Click(); });
  item(exports, "All - Including Modifier", [this] { AllIncludingModifier1Click(); });
  // The inner call is resolved first: File is found or added, then Import within it, then the
  // entry. No menu has to exist beforehand, but a missing one is added at the end of its parent.
  item(Sub(Top(MainMenu, "File"), "Import"), "Modifier", [this] { Modifier1Click(); });
  item(Top(MainMenu, "Reports"), "Modifier Export to CSV", [this] { ModifierExporttoCSV1Click(); });
  item(Sub(Top(MainMenu, "Products"), "Modifiers"), "Export Modifer", [this] { ExportModifer1Click(); });
}

void TViewPForm::AddRecipePopupEntries(QMenu* pPopup) {
  // Reuses a Delete... submenu that the popup already has, so the entry joins it.
  QAction* a = Sub(pPopup, "Delete...")->addAction("Delete Recipe Items");
  connect(a, &QAction::triggered, this, [this] { RecepiItems1Click(); });
}

// ---- the recipe file ----

void TViewPForm::RecipeImportoCSV1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "CSV files (*.csv)");
  if (file.isEmpty()) return;
  Import_Recipe_File(file, true);
}

// The stages are reading, checking, importing, logging, listing and recalculating. The first three
// can end the method early, and pPrompt decides whether the user is told why. The recipes are
// written in one unit and the costs in a second.
void TViewPForm::Import_Recipe_File(const QString& fileName, bool pPrompt) {
  const auto say = [pPrompt](const QString& text) {
    if (pPrompt) platform::ShowMessage(text);
  };
  const recipes::RRecipeFile file = recipes::ReadRecipeFile(fileName);
  // A refused or unreadable file returns before the log is set up, so these two cases leave no log
  // file.
  if (!file.Refusal.isEmpty()) return say(file.Refusal);
  if (!file.ReadError.isEmpty()) return say(file.ReadError);
  const QString logPath = recipes::RecipeLogPath(fileName);
  // A log that cannot be saved is reported and otherwise ignored. It must not throw from here,
  // because after the import the recipes are already committed and the refresh still has to
  // follow.
  const auto saveLog = [&](const QStringList& lines) {
    try {
      recipes::SaveRecipeLog(logPath, lines);
    } catch (const platform::Exception& e) {
      say(e.Message());
    }
  };
  // A file that cannot be read whole changes nothing: its problems are listed and logged.
  if (!file.Problems.isEmpty()) {
    saveLog(recipes::RecipeLog(file, {}));
    // The message lists at most 20 problems, so a file with 45 shows the first 20. The log is
    // built from the whole file result, with an empty run since nothing was imported.
    say("The recipe file was not imported, nothing was changed:\n" + file.Problems.mid(0, 20).join("\n"));
    return;
  }

  Set_PBAR1(file.RecordCount);
  SetSortLabel("Import file: " + QFileInfo(fileName).fileName());
  // A QPointer turns null when the bar is destroyed, so a progress step that arrives after that
  // does nothing instead of using a dead widget.
  QPointer<QProgressBar> bar = ProgressBar1;
  recipes::RRecipeRun run;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&file, &run](TOffThreadUnit& unit) {
        run = recipes::ImportRecipeRecords(unit.Db(), file.Records,
                                           [&unit](qint64 at, qint64 of) { unit.Progress(at, of); });
      },
      [bar](qint64 position, qint64) {
        if (bar) bar->setValue(int(position));
      });
  Hide_Pbar1();
  const QStringList log = recipes::RecipeLog(file, run, error);
  // A run can stop with a reason and still count as a success of the unit. The user then sees that
  // reason first and the record counts in a second message.
  if (error.isEmpty() && !run.Stopped.isEmpty()) say(run.Stopped);
  if (!error.isEmpty())
    say("The recipe file was not imported, nothing was changed:\n" + error);
  else
    say("Number of records processed " + QString::number(file.RecordCount) + "\n" + " Number of lines not imported " +
        QString::number(run.NotImported));
  // Saved for success and failure alike, hence before the return on error. The lines were built
  // above with the error included.
  saveLog(log);
  if (!error.isEmpty()) return;
  // A read-only refresh: the worker's unit committed the change.
  if (MainForm) MainForm->CommitWork();
  // The view goes back to all products before the recalculation below, which takes its products
  // from the current list. With an earlier filter still in place, imported recipes outside it
  // would keep their old costs.
  rbAllProducts->setChecked(true);
  ShowStockValueTotals();
  ViewAllProducts();
  ShowGridTotals();
  SetProductLabel();
  // This is a unit of its own: if it fails, the recipes imported above stay stored.
  RecalculateListed(pPrompt);
}

// ---- costs ----

void TViewPForm::RecalculateRecipeCost1Click() { RecalculateListed(true); }

void TViewPForm::RecalculateListed(bool pPrompt) {
  const inventory::RProductList& list = Rows().List();
  // The listed products are passed as a query, not as ids. list.From must therefore begin with the
  // from clause and give the product table the alias P, and its parameters have to travel with it.
  const recipes::RListed listed{"select P.PRODUCTID " + list.From, list.Params};
  const double vat = VatPercent();
  SetGridControls(false);
  Set_PBAR1(0);
  // A range of 0 to 0 makes a QProgressBar show a busy state. The first progress step brings the
  // real maximum and turns it into a normal bar.
  ProgressBar1->setRange(0, 0);
  QPointer<QProgressBar> bar = ProgressBar1;
  recipes::RRecalcResult result;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        // Built on the unit's own connection and transaction, so what the services write is
        // committed or rolled back with the rest of the recalculation.
        stock::TStockServices services(unit.Connection, unit.Transaction);
        result = recipes::RecalculateRecipes(unit.Db(), services, listed, vat,
                                             [&unit](qint64 at, qint64 of) { unit.Progress(at, of); });
      },
      [bar](qint64 position, qint64 maximum) {
        if (!bar) return;
        bar->setRange(0, int(maximum));
        bar->setValue(int(position));
      });
  Hide_Pbar1();
  SetGridControls(true);
  if (!error.isEmpty()) {
    if (pPrompt)
      platform::MessageDlg("The recipe costs were not recalculated, nothing was changed:\n" + error,
                           platform::MsgType::Error, platform::mbOK);
    return;
  }
  // A read-only refresh: the worker's unit committed the change.
  if (MainForm) MainForm->CommitWork();
  sortSearch();
  // Issues do not undo the recalculation, which is committed by now. They go to a text file, and
  // its folder is taken from the main form, so without one there is no report.
  if (result.Issues.isEmpty() || !MainForm) return;
  const QString path = QDir(MainForm->theApplocation).filePath("temp/ReciptReCalc.txt");
  try {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The heading comes first, then one line per issue, each ended by CR LF: two issues make a
    // file of three lines. It is rewritten whole each time, so only the latest run's issues
    // remain.
    platform::WriteFileWhole(path, ((QStringList{recipes::kIssuesHead} + result.Issues).join("\r\n") + "\r\n").toUtf8());
  } catch (const platform::Exception& e) {
    if (pPrompt) platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  MainForm->ShellOpen(QUrl::fromLocalFile(path).toString());
}

// Takes neither the shown list nor a VAT rate, unlike the recipe recalculation, so the filter on
// the screen has no effect on it. It starts without a question.
void TViewPForm::RecalculateModifer1Click() {
  Set_PBAR1(0);
  ProgressBar1->setRange(0, 0);
  QPointer<QProgressBar> bar = ProgressBar1;
  const QString error = RunWriteUnitOffThreadWaiting(
      [](TOffThreadUnit& unit) {
        stock::TStockServices services(unit.Connection, unit.Transaction);
        recipes::RecalculateModifierCosts(unit.Db(), services, [&unit](qint64 at, qint64 of) { unit.Progress(at, of); });
      },
      [bar](qint64 position, qint64 maximum) {
        if (!bar) return;
        bar->setRange(0, int(maximum));
        bar->setValue(int(position));
      });
  Hide_Pbar1();
  if (!error.isEmpty()) {
    platform::MessageDlg("The modifier costs were not changed:\n" + error, platform::MsgType::Error, platform::mbOK);
    return;
  }
  // A read-only refresh: the worker's unit committed the change.
  if (MainForm) MainForm->CommitWork();
  platform::ShowMessage("Done");
}

void TViewPForm::ResetRecipeFlag1Click() {
  Set_PBAR1(0);
  ProgressBar1->setRange(0, 0);
  // No progress callback is passed, so the bar stays in its busy state until the unit ends.
  const QString error =
      RunWriteUnitOffThreadWaiting([](TOffThreadUnit& unit) { recipes::ResetRecipeFlags(unit.Db()); }, {});
  Hide_Pbar1();
  if (!error.isEmpty()) {
    platform::MessageDlg("The recipe flags were not changed:\n" + error, platform::MsgType::Error, platform::mbOK);
    return;
  }
  // A read-only refresh: the worker's unit committed the change.
  if (MainForm) MainForm->CommitWork();
  platform::ShowMessage("Done");
}

void TViewPForm::RecepiItems1Click() {
  // The grid rows serve for the empty test and for the count in the question. The product ids are
  // fetched only after a yes.
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg("Select one or more products by holding the \"Ctrl\" button \r\n and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (Rows().Count() == 0) {
    platform::MessageDlg("There is no products selected!", platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("The selected items recipes will be deleted. Continue?\r\n Selected Items " +
                               QString::number(rows.size()),
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  const QList<int> products = SelectedProducts();
  Set_PBAR1(int(products.size()));
  SetGridControls(false);
  // Set by hand here, so it must be restored on every path. The single restore directly after the
  // wait covers success and failure, and comes before any message.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QPointer<QProgressBar> bar = ProgressBar1;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&products](TOffThreadUnit& unit) {
        recipes::DeleteRecipeItems(unit.Db(), products, [&unit](qint64 at, qint64 of) { unit.Progress(at, of); });
      },
      [bar](qint64 position, qint64) {
        if (bar) bar->setValue(int(position));
      });
  QApplication::restoreOverrideCursor();
  SetGridControls(true);
  Hide_Pbar1();
  if (!error.isEmpty()) {
    platform::MessageDlg("The recipes were not deleted, nothing was changed:\n" + error, platform::MsgType::Error,
                         platform::mbOK);
    return;
  }
  // A read-only refresh: the worker's unit committed the change.
  if (MainForm) MainForm->CommitWork();
  sortSearch();
}

// ---- files ----

void TViewPForm::Modifier1Click() {
  if (!analysis::MayImportProducts()) return;
  // This box has only an OK button and cannot stop the import; cancelling the file dialog after it
  // does.
  platform::MessageDlg("This import will add\\update modifiers", platform::MsgType::Warning, platform::mbOK);
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "CSV files (*.csv)");
  if (file.isEmpty() || !MainForm) return;
  analysis::ImportModifierFile(file, analysis::RepaintingScreenProgress(ProgressBar1, laSortOrder));
}

// The steps are to read on a worker, load the rows into a data set, show them to an unseen grid
// and export that grid. pExport is a TRecipeExport as an int, and it decides the query as well as
// the title and file name.
void TViewPForm::ExportRecipes(int pExport) {
  if (!MainForm) return;
  const auto kind = recipes::TRecipeExport(pExport);
  const recipes::RRecipeExportInfo info = recipes::RecipeExportInfo(kind);
  const double vat = MainForm->Vat;
  QStringList columns;
  QList<QVariantList> rows;
  Set_PBAR1(0);
  ProgressBar1->setRange(0, 0);  // busy while the one statement reads its rows
  // Read on a connection of its own, so the screen keeps painting; the unit writes nothing.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) { recipes::ReadRecipeExport(unit.Db(), kind, vat, columns, rows); }, {});
  Hide_Pbar1();
  if (!error.isEmpty()) {
    platform::MessageDlg(error, platform::MsgType::Error, platform::mbOK);
    return;
  }
  // Declared before the grid, which keeps a pointer to it. Locals are destroyed in reverse order,
  // so the data outlives the grid.
  TClientDataSet data;
  data.SetData(columns, rows);
  MainForm->ClearCSVBOX();
  TDBGrid grid;
  grid.SetDataSet(&data);
  // The grid's columns follow the query's: each name serves as both field and heading. A column
  // added to the query therefore appears in the CSV without a change here.
  for (const QString& f : columns) grid.Columns.append({f, f, 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  MainForm->SelectAllRows(&grid);
  // The file is saved only if the export step reports success.
  if (MainForm->ExportToCSV(&grid, info.Title, false, QString())) MainForm->SaveCSV_FILE(info.FileName);
}

void TViewPForm::ExporttoCSV2Click() { ExportRecipes(int(recipes::TRecipeExport::Recipes)); }
void TViewPForm::Cascadebeersingle1Click() { ExportRecipes(int(recipes::TRecipeExport::Cascades)); }
void TViewPForm::AllIncludingModifier1Click() { ExportRecipes(int(recipes::TRecipeExport::RecipesAndModifiers)); }
void TViewPForm::ModifierExporttoCSV1Click() { ExportRecipes(int(recipes::TRecipeExport::Modifiers)); }
// Shares the handler above, so changing what that export contains changes both menu entries.
void TViewPForm::ExportModifer1Click() { AllIncludingModifier1Click(); }

// The cloud recipe import: no screen shown, no message.
void ImportRecipeFileSilently(const QString& pFileName) {
  // The form is a local, created for this one import and destroyed on return. That works because
  // the import waits for its workers. Passing false holds back the messages here and in the
  // recalculation that follows.
  TViewPForm screen;
  screen.Import_Recipe_File(pFileName, false);
}
