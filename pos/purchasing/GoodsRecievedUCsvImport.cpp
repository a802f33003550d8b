// The register's import of supplier invoices from an accounting package's CSV file, and its help page.
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressDialog>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/DM3U.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/SupplierInvoiceCsv.h"
#include "shared/DataSet.h"

// Imports supplier invoices from a CSV file that the user picks or a caller names. Both entry
// points check that MainForm exists and that the user has the right, and RunSupplierCsvImport
// relies on that. It tests the file, passes a context with callbacks to ImportSupplierInvoiceFile,
// then commits, refreshes the register, reports the counts and reloads the look-ups.
void TGoodsRecievedForm::Import2Click() {
  if (!MainForm || !MainForm->CheckAccess(37, MainForm->The_UserID, true)) return;
  const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", QString(), "*.csv");
  if (!file.isEmpty()) RunSupplierCsvImport(file);
}

void TGoodsRecievedForm::ImportSupplierInvoiceCSV(const QString& FileName) {
  if (!MainForm || !MainForm->CheckAccess(37, MainForm->The_UserID, true)) return;
  RunSupplierCsvImport(FileName);
}

void TGoodsRecievedForm::RunSupplierCsvImport(const QString& FileName) {
  const QFileInfo info(FileName);
  if (!info.exists() || !info.isFile()) {
    platform::ShowMessage("File was not found");
    return;
  }
  // The test ignores case, so "list.Csv" passes. It looks at the name only, not at the content.
  if (FileName.right(4).toUpper() != QLatin1String(".CSV")) {
    platform::ShowMessage("The file type is not correct");
    return;
  }
  // The screen keeps painting between lines; the modal bar keeps the user from starting a second import
  // or closing the register meanwhile.
  static bool running = false;
  if (running) return;
  running = true;
  // The pointer serves as a guard: its deleter clears the flag on every way out, exceptions
  // included, and frees nothing because the flag is static.
  const std::unique_ptr<bool, void (*)(bool*)> done(&running, [](bool* b) { *b = false; });
  QProgressDialog progress("Importing supplier invoices...", QString(), 0, 0, this);
  progress.setWindowTitle("Import");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  purchasing::RCsvImportContext context;
  context.UserID = MainForm->The_UserID;
  context.Now = platform::Clock::Now();
  // MainForm is tested at each call, since events are handled between lines. Without it the amount
  // is used unchanged.
  context.ExclVat = [](double amount) { return MainForm ? MainForm->PExclVAT(amount, 1) : amount; };
  context.LineDone = [&progress](int line, int count) {
    // The length is known only once lines are reported; until then the 0 to 0 range shows a busy
    // bar. With 120 lines the bar moves at 50, 100 and 120.
    progress.setMaximum(count);
    // The bar moves every fifty lines: redrawing it per line costs more than the line.
    if (line % 50 == 0 || line == count) progress.setValue(line);
    QApplication::processEvents();
  };
  purchasing::RCsvImportOutcome outcome;
  try {
    outcome = purchasing::ImportSupplierInvoiceFile(FileName, platform::UserDataFolder(), context);
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The file could not be read.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  // The bar is closed before the messages below, so that it does not stay in front of them.
  progress.reset();
  if (outcome.CategoryMissing)
    platform::ShowMessage("Please restart the program as the following system category is missing: STOCK");
  MainForm->CommitWork();
  AdvGlowButton1Click();

  QString summary = "Number of records processed " + QString::number(outcome.Records) + "\n" +
                    " Number of lines not imported " + QString::number(outcome.Refused);
  // A log that could not be written does not undo the import: the counts are still shown, with the
  // reason in place of the file name.
  summary += outcome.LogFile.isEmpty() ? "\nThe log file could not be written: " + outcome.LogFailure
                                       : "\nLog file: " + outcome.LogFile;
  platform::ShowMessage(summary);
  if (!outcome.LogFile.isEmpty()) MainForm->ShellOpen(QUrl::fromLocalFile(outcome.LogFile).toString());

  try {
    if (DataModule3) {
      TFDQuery* suppliers = DataModule3->Query("SortSupplierQuery_1");
      // Closing and reopening runs the shared supplier query again, so later readers do not see
      // the rows fetched before the import.
      suppliers->Close();
      suppliers->Open();
    }
  } catch (const std::exception&) {
    // The shared list is read again by the next screen that opens it.
  }
  FillLookUps();
}

QString TGoodsRecievedForm::ImportHelpAddress() {
  return platform::Registry()
      .ReadString("General", "GoodsImportHelpAddress",
                  QStringLiteral("https://help.quelto.com/supplier-invoice-import"))
      .trimmed();
}

void TGoodsRecievedForm::Help2Click() {
  const QString address = ImportHelpAddress();
  if (!address.isEmpty() && MainForm) MainForm->ShellOpen(address);
}
