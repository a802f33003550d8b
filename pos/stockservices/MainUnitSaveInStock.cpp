// The main form's stock sheet saved from a list.
#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/StockSheetSave.h"
#include "pos/stockservices/StockSnapshot.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace {

// Saves a list of counted products as a stock sheet, with the writing done off the calling thread
// while the form waits and shows progress. A grid is first copied into plain rows, and both ways
// in then share the same save. The sheet's id comes back through pStockTakeID, which stays -1
// unless the save succeeds. The wait cursor is held in an optional so that it can be dropped
// before a message opens.
struct RWaitCursor {
  RWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

bool TMainForm::Save_In_Stock(int& pStockTakeID, TDataSet& pDBGrid, QProgressBar* PBar1, const QString& pDescription,
                              const QString& pST_Type, const QString& pStatus, bool pTakeSnapShot, int pSTID,
                              bool pUpdate) {
  pStockTakeID = -1;
  std::optional<RWaitCursor> wait(std::in_place);
  QList<stock::RSheetGridRow> rows;
  try {
    RefreshAllTables();
    // Copied before the save starts, so the off-thread work never touches the grid's data set.
    // Events are processed through the callback to keep the screen alive during the copy.
    rows = stock::CopySheetRows(pDBGrid, [] { QCoreApplication::processEvents(); });
  } catch (const platform::Exception& e) {
    wait.reset();
    platform::ShowMessage("The stock sheet was not saved.\n" + e.Message());
    return false;
  }
  wait.reset();
  return Save_In_Stock(pStockTakeID, rows, PBar1, pDescription, pST_Type, pStatus, pTakeSnapShot, pSTID, pUpdate);
}

bool TMainForm::Save_In_Stock(int& pStockTakeID, const QList<stock::RSheetGridRow>& rows, QProgressBar* PBar1,
                              const QString& pDescription, const QString& pST_Type, const QString& pStatus,
                              bool pTakeSnapShot, int pSTID, bool pUpdate) {
  pStockTakeID = -1;
  // An empty list returns false without a message and creates no sheet.
  if (rows.isEmpty()) return false;
  std::optional<RWaitCursor> wait(std::in_place);

  stock::RSheetSave save;
  save.Kind = stock::SheetKindOf(pST_Type, pTakeSnapShot);
  save.Update = pUpdate;
  save.SheetID = pSTID;
  save.UserID = The_UserID;
  stock::RStockSheet sheet;
  sheet.Type = pST_Type;
  sheet.Status = pStatus;
  sheet.Name = TRunSnapshot_Thread::SheetName(pDescription, platform::Clock::Now());
  sheet.FromLocation = QStringLiteral("Main Store");
  // The sheet is made with the unit's own connection and transaction, not the form's shared
  // service, so it belongs to the same write as its rows.
  save.MakeSheet = [sheet](TOffThreadUnit& unit) {
    stock::TStockServices services(unit.Connection, unit.Transaction);
    return services.Get_StockTake_ID(sheet, -1);
  };

  // Turns null if the bar is destroyed during the wait, hence the test before each use.
  QPointer<QProgressBar> bar = PBar1;
  if (bar) {
    bar->setMinimum(0);
    bar->setMaximum(int(rows.size()));
    bar->setValue(0);
    bar->setVisible(true);
  }
  stock::RSheetSaveResult result;
  // The captured references stay valid because this call returns only when the work is over. An
  // empty error means success.
  const QString error = RunWriteUnitOffThreadWaiting(
      [&rows, &save, &result](TOffThreadUnit& unit) { result = stock::WriteSheetRows(unit, rows, save); },
      [bar](qint64 position, qint64) {
        if (bar) bar->setValue(int(position));
      });
  if (bar) bar->setVisible(false);
  wait.reset();
  if (!error.isEmpty()) {
    LogError(("Stock sheet not saved: " + error).left(150), -1, "Save_In_Stock");
    platform::ShowMessage("The stock sheet was not saved; nothing of it was stored.\n" + error);
    return false;
  }
  pStockTakeID = result.SheetID;
  // A read-only refresh: the screen's own reads see the new sheet.
  CommitWork();
  // Products that were not found are reported, yet the sheet is saved and the result is still
  // true.
  if (!result.Missing.isEmpty()) platform::ShowMessage(stock::ProductNotFoundText(result.Missing));
  return true;
}
