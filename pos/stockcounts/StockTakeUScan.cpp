// The Stock Adjustments screen: the scan panel, the scanner-file import and the key pad button.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/stockcounts/StockScan.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Format 'g' with 15 digits shows 1234567 in full and 2.5 as 2.5, where the default six digits
// would give 1.23457e+06. It opens a dialog, so it must run on the screen's thread.
bool ConfirmLargeQuantity(double pQuantity) {
  return platform::MessageDlg("Please confirm the stock take qty -> " + QString::number(pQuantity, 'g', 15) +
                                  " Continue?",
                              platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

// After lines went on: the sheet has unsaved changes and is shown again, still chosen.
void ShowScanned(TfrmStockTake& pForm, int pSTID) {
  // Set before the reload, so the sheet counts as unsaved even when the reload fails.
  pForm.fSaveFlag = true;
  try {
    pForm.RefreshStockTakes(pSTID, pForm.lLastFilter);
    pForm.LoadSheetLines();
  } catch (const std::exception& e) {
    platform::ShowMessage(Reason(e));
  }
}

}  // namespace

// Returns true when ScanCode reports that it wrote something. Without a sheet, after an exception
// or when nothing was written, it returns false and the list is not reloaded.
bool TfrmStockTake::ScanItem(const QString& pCode, double pCount) {
  if (dblkcbbStockNameBox == -1 || cbStockNameBox->currentText().isEmpty()) {
    platform::ShowMessage(kNoSheetText);
    return false;
  }
  if (!MainForm) return false;
  RScanSheet sheet;
  sheet.SheetID = dblkcbbStockNameBox;
  sheet.Kind = STOCKTAKE_TYPE;
  sheet.Location = FromLocation();
  sheet.CountPerScan = cbCountPerScan->isChecked();
  sheet.DirectionIn = cbMoveItem->currentIndex() == 1;
  RScanQuestions ask;
  // An empty optional means the box was cancelled, which keeps it apart from an answer the user
  // emptied. The text goes back as typed, without being checked here.
  ask.Quantity = [](const QString& pProposal) -> std::optional<QString> {
    QString answer = pProposal;
    if (!platform::Dialogs::Instance().InputQuery("Qty Counted", "Enter Quantity", answer)) return std::nullopt;
    return answer;
  };
  ask.ConfirmLarge = ConfirmLargeQuantity;
  // Looks in the list on the screen and takes the first line of the product. A product that is not
  // there gives no value, which differs from one counted as 0.
  ask.Counted = [this](int pPID) -> std::optional<double> {
    for (int row = 0; row < FDQuery1->Count(); ++row)
      if (FDQuery1->Value(row, "PRODUCTID").toInt() == pPID) return FDQuery1->Number(row, "QUANTITYTOTAL");
    return std::nullopt;
  };
  RScanOutcome outcome;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      outcome = ScanCode(db, MainForm->StockServices(), sheet, pCode, pCount, ask);
    });
  } catch (const std::exception& e) {
    platform::ShowMessage(
        "The scan was not stored.\n" +
        (dmDBConnection->QueltoDBConnection.LinkLost() ? QString::fromLatin1(kLostLinkMessage) : Reason(e)));
    return false;
  }
  if (!outcome.Written) return false;
  ShowScanned(*this, sheet.SheetID);
  return true;
}

// 13 is the code eventFilter passes for both Return and Enter. The text is selected even after a
// failed scan, so the next code overwrites it.
void TfrmStockTake::edtScanKeyDown(int pKey) {
  if (pKey != 13) return;
  ScanItem(edtScan->text(), 1);
  edtScan->selectAll();
}

void TfrmStockTake::ImportItemcodeandcount1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Import, Item code and count", QString(), QString());
  if (file.isEmpty() || !QFileInfo::exists(file)) return;
  ImportScannerFile(file);
}

// Runs the import on another thread with its own connection while this call waits, then writes the
// log beside the imported file. Returns the path of that log, or an empty text if the import never
// started.
QString TfrmStockTake::ImportScannerFile(const QString& pFileName) {
  if (!MainForm || gBusyWithProcess) return {};
  cbCountPerScan->setChecked(true);
  QString text;
  {
    QFile in(pFileName);
    if (!in.open(QIODevice::ReadOnly)) {
      platform::ShowMessage("The file could not be read: " + in.errorString());
      return {};
    }
    text = platform::DecodeTextFile(in.readAll());
  }
  // What the worker needs from the screen is copied into plain values first, because widgets may
  // not be touched from another thread.
  RScanSheet sheet;
  sheet.SheetID = dblkcbbStockNameBox;
  sheet.Kind = STOCKTAKE_TYPE;
  sheet.Location = FromLocation();
  sheet.DirectionIn = cbMoveItem->currentIndex() == 1;
  // Without a sheet every record fails; said once, not once per record.
  if (sheet.SheetID == -1) platform::ShowMessage(kNoSheetText);
  RScanQuestions ask;
  // Asked on the screen's thread while the import waits.
  ask.ConfirmLarge = [](double pQuantity) {
    bool yes = false;
    // The call blocks until the dialog is answered, so writing to the local variable by reference
    // is sound. Called on the screen's own thread it would deadlock.
    QMetaObject::invokeMethod(qApp, [&] { yes = ConfirmLargeQuantity(pQuantity); }, Qt::BlockingQueuedConnection);
    return yes;
  };
  const int user = MainForm->The_UserID;
  // Taken once, so the whole file is imported under one time.
  const QDateTime now = platform::Clock::Now();

  // The screen stays open and its sheet controls off while the import runs.
  gBusyWithProcess = true;
  for (QWidget* w : std::initializer_list<QWidget*>{AdvGlowButton10, btnAddItems, btnRemoveItem, edtScan,
                                                    cbStockNameBox, cb_Stock_Take})
    w->setEnabled(false);
  lbCategory->setText("...importing please wait");
  // A range of 0 to 0 shows a moving bar without a percentage until the first progress report
  // brings a maximum.
  ProgressBar1->setRange(0, 0);
  ProgressBar1->show();
  RImportResult result;
  const QString error = RunWriteUnitOffThreadWaiting(
      [&](TOffThreadUnit& unit) {
        // Built on the unit's own connection, since a Qt database connection may be used just from
        // the thread that created it.
        stock::TStockServices services(unit.Connection, unit.Transaction);
        services.UserID = user;
        result = ImportScannerText(unit.Db(), services, sheet, pFileName, text, now, ask,
                                   [&unit](qint64 done, qint64 total) { unit.Progress(done, total); });
      },
      [this](qint64 position, qint64 maximum) {
        ProgressBar1->setRange(0, int(maximum));
        ProgressBar1->setValue(int(position));
      });
  ProgressBar1->hide();
  lbCategory->setText("Category Stock Take");
  for (QWidget* w : std::initializer_list<QWidget*>{AdvGlowButton10, btnAddItems, btnRemoveItem, edtScan,
                                                    cbStockNameBox, cb_Stock_Take})
    w->setEnabled(true);
  gBusyWithProcess = false;

  if (!error.isEmpty()) {
    // Nothing of the file is on the sheet: the log says so after its header.
    const QStringList header = result.Log.mid(0, 3);
    result.Log = header.isEmpty() ? QStringList{platform::CsvField("Import log file for fileName: " +
                                                         QFileInfo(pFileName).fileName())}
                                  : header;
    result.Log << platform::CsvField("The import stopped and nothing was stored: " + error);
    // Counts as at least one error, so the message below appears and the log opens.
    result.Errors = qMax(result.Errors, 1);
  }
  const QString log = QDir(QFileInfo(pFileName).absolutePath()).filePath(kScanLogName);
  try {
    platform::WriteCsvFile(log, result.Log);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The import log could not be written.\n" + e.Message());
  }
  MainForm->CommitWork();
  if (result.Errors > 0) {
    platform::ShowMessage("Errors found: " + log);
    QDesktopServices::openUrl(QUrl::fromLocalFile(log));
  }
  if (error.isEmpty()) ShowScanned(*this, sheet.SheetID);
  LoadSummary(platform::Clock::Date());
  return log;
}

void TfrmStockTake::AdvGlowButton17Click() {
  // isHidden tells whether the pad itself was hidden, whatever the state of its parents. FormShow
  // reads the stored value back at the next opening.
  TouchKeyboard1->setVisible(TouchKeyboard1->isHidden());
  if (MainForm) MainForm->WriteBool_RegInfo("keyboard", "stocktake", !TouchKeyboard1->isHidden());
}
