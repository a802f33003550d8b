// The Stock Adjustments screen: copying a sheet into a new one ("Repeat", the Create items, "Adjustement")
// and undoing a stock take. The new sheet and its lines are written in one unit.
#include <QtWidgets/QComboBox>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/SheetCopy.h"
#include "pos/stockcounts/StockTakeU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;

namespace {

// Serves the one read in this file, the search for the last completed stock take. The copied lines
// are written through the connection that AskAndCreateSheet gives its callback.
QSqlDatabase Store() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Only an explicit Yes counts; any other way of closing the box is taken as No.
bool Yes(const QString& pText) {
  return platform::MessageDlg(pText, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

}  // namespace

// Checks the chosen sheet, asks, takes the lines from the screen, then has AskAndCreateSheet make
// the new sheet and call back to fill it. An empty kind means a plain copy, "adjustement" a
// correction of the last completed stock take.
void TfrmStockTake::CopySheetToNew(const QString& pKind) {
  const RSheetHeader* chosen = CurrentSheet();
  if (cbStockNameBox->currentText().isEmpty() || dblkcbbStockNameBox == -1 || !chosen) {
    platform::ShowMessage("Please select a stock sheet");
    return;
  }
  if (FDQuery1->Count() == 0) {
    platform::ShowMessage("Stock sheet contains no data");
    return;
  }
  if (!MainForm) return;
  // Copied because the pointer leads into the form's own list, while the ID and name are still
  // needed after several dialogs.
  const RSheetHeader old = *chosen;
  const bool adjustment = pKind == QLatin1String("adjustement");
  if (adjustment) {
    if (!MainForm->CheckAccess(86, MainForm->The_UserID, true)) return;
    // Refuses only a sheet that is neither Complete nor of type qtyStockTake. The ID comparison
    // below then narrows the choice to a single sheet.
    if (old.PROCESS_STATUS != QLatin1String("Complete") && old.STOCKTAKE_TYPE != QLatin1String("qtyStockTake")) {
      platform::ShowMessage("Only completed stocktakes can be adjusted");
      return;
    }
    int last = -1;
    try {
      last = LastCompletedStockTake(Store());
    } catch (const std::exception& e) {
      platform::ShowMessage(Reason(e));
      return;
    }
    // If the last completed stock take is 41, sheet 38 is refused although it is complete too.
    if (last != old.STOCKTAKEID) {
      platform::ShowMessage("Only last completed stocktake can be adjusted");
      return;
    }
    if (!Yes("Create a stocktake adjustment from stock sheet: " + old.STOCKTAKE)) return;
  } else if (!Yes("Transfer all items from stock sheet: " + old.STOCKTAKE + " to a new stock sheet?")) {
    return;
  }

  // Taken from the loaded line list before the new sheet is made and shown. An adjustment does not
  // use these rows: it is given the two sheet IDs instead.
  QList<RCopyRow> rows;
  for (int i = 0; i < FDQuery1->Count(); ++i)
    rows << RCopyRow{FDQuery1->Value(i, "PRODUCTID").toInt(), FDQuery1->Number(i, "QUANTITYTOTAL"),
                     FDQuery1->Number(i, "QTYST"), FDQuery1->Number(i, "THEQTYVAR")};
  // Both branch kinds copy their lines in the Transfer way, every other kind in the Plain way.
  const bool transfer = pKind == QLatin1String("stockTransfer") || pKind == QLatin1String("stockRequest");
  const RStockPlace place{FromIsMainStore(), FromLocation()};
  const int user = MainForm->The_UserID;
  // The new sheet is looked up under Pending below, so later refreshes must use that filter too.
  lLastFilter = QStringLiteral("Pending");
  RNewSheet sheet;
  {
    platform::WaitCursor cursor;
    // An adjustment passes no kind but the old sheet's ID, which ties the new sheet to it; the
    // other copies pass their kind and -1 for no such sheet.
    const QString given = adjustment ? QString() : pKind;
    sheet = AskAndCreateSheet(true, old.STOCKTAKE, FromLocation(), ToLocation(), OutLocation(), given, false,
                              adjustment ? old.STOCKTAKEID : -1, [&](const QSqlDatabase& db, int id) {
                                if (adjustment)
                                  CopyLinesForAdjustment(db, old.STOCKTAKEID, id, user);
                                else
                                  CopyLinesToSheet(db, id, rows, transfer ? TCopyKind::Transfer : TCopyKind::Plain,
                                                   place, user);
                              });
  }
  // No sheet was made, so the screen keeps showing the old one.
  if (!sheet.Made) return;
  try {
    // The new sheet is stored by now. A failed reload is passed over, and the two calls after it
    // still bring the screen up to date.
    RefreshStockTakes(sheet.ID, "Pending");
    LoadSheetLines();
    LoadBranchList();
  } catch (const std::exception&) {
  }
  IsBranchTransfer();
  LoadSummary(platform::Clock::Date());
}

// Makes a new sheet from the lines of a stock take, with TCopyKind::Undo deciding the quantities.
// The old sheet is not changed here.
void TfrmStockTake::UndoStockTake1Click() {
  if (RefuseInCountOnly()) return;
  const RSheetHeader* chosen = CurrentSheet();
  if (cbStockNameBox->currentText().isEmpty() || dblkcbbStockNameBox == -1 || !chosen) {
    platform::ShowMessage("Please select a stock sheet to undo");
    return;
  }
  if (chosen->STOCKTAKE_TYPE != QLatin1String("qtyStockTake")) {
    platform::ShowMessage("Only stock takes can be undone");
    return;
  }
  if (FDQuery1->Count() == 0) {
    platform::ShowMessage("There is no data to process");
    return;
  }
  // The chosen header is not used past this point, so no copy is kept as in CopySheetToNew.
  if (!Yes("Create undo stock sheet from: " + chosen->STOCKTAKE + "?") || !MainForm) return;
  QList<RCopyRow> rows;
  for (int i = 0; i < FDQuery1->Count(); ++i)
    rows << RCopyRow{FDQuery1->Value(i, "PRODUCTID").toInt(), FDQuery1->Number(i, "QUANTITYTOTAL"),
                     FDQuery1->Number(i, "QTYST"), FDQuery1->Number(i, "THEQTYVAR")};
  const RStockPlace place{FromIsMainStore(), FromLocation()};
  const int user = MainForm->The_UserID;
  RNewSheet sheet;
  {
    platform::WaitCursor cursor;
    // Neither a name, a kind nor the old sheet's ID is handed over, unlike an adjustment.
    sheet = AskAndCreateSheet(true, QString(), FromLocation(), ToLocation(), OutLocation(), QString(), false, -1,
                              [&](const QSqlDatabase& db, int id) {
                                CopyLinesToSheet(db, id, rows, TCopyKind::Undo, place, user);
                              });
  }
  if (!sheet.Made) return;
  try {
    // Refreshes with the filter in use, where CopySheetToNew switches to Pending.
    RefreshStockTakes(sheet.ID, lLastFilter);
    LoadSheetLines();
  } catch (const std::exception&) {
  }
}
