// The stock adjustments history: the day's price updates, the walk back up to each product's highest
// recorded selling price, restoring old prices and typed selling prices. Each change of prices needs the
// right to view variance reports, asks first and writes a price line for every change, in one write unit.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "pos/stockservices/ProductSave.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

using namespace stockcounts;
using platform::Currency;

bool TStockTakeViewF::PriceChangeAllowed() {
  // The store is reached first: after a lost link this connects again for the check.
  Store();
  // Store throws without a connection, so this check is reached only with the store at hand. A
  // missing main form counts as a refusal.
  return MainForm && MainForm->CheckAccess(70, MainForm->The_UserID, true);
}

// Gives the commands one way to write: the work runs inside RunWriteUnit, and an exception from it
// becomes a message and the result false. Callers use that result to leave the list as it was.
// Exceptions thrown before the call, such as those from Store in a right check, are not caught
// here.
bool TStockTakeViewF::RunUnit(const QString& pWhat,
                              const std::function<void(stock::TStockServices&, const QSqlDatabase&)>& pWork) {
  try {
    if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The main form's services are used when there is one. Otherwise a set is made on the same
      // connection and transaction, which lives only as long as this unit.
      if (MainForm) {
        pWork(MainForm->StockServices(), db);
        return;
      }
      stock::TStockServices services(dmDBConnection->QueltoDBConnection, dmDBConnection->MainTransaction);
      pWork(services, db);
    });
    return true;
  } catch (const std::exception& e) {
    const QString reason = Reason(e);
    // A log row is tried only while the link is up; the message is shown in either case. The cut
    // at 150 characters covers the whole text: "The new name not saved: " takes 24 and leaves 126
    // for the reason.
    if (MainForm && dmDBConnection && !dmDBConnection->QueltoDBConnection.LinkLost())
      MainForm->LogError((pWhat + " not saved: " + reason).left(150), -1, "StockTakeView");
    platform::ShowMessage(pWhat + " could not be saved; nothing was changed.\n" + reason);
    return false;
  }
}

void TStockTakeViewF::ViewPriceUpdates() {
  // The sheet is found by its name, which is built from today's date. This comes before the period
  // picker, so that nobody picks a period for a sheet that does not exist.
  const int sheet = SheetNamed(Store(), stock::PriceSheetName(platform::Clock::Date()));
  if (sheet < 0) {
    platform::ShowMessage("There are currently no price changes");
    return;
  }
  if (!PickPeriod()) return;
  const platform::WaitCursor cursor;
  // The mode and the date flag change only after the picker was accepted, so a cancel leaves the
  // present list's state alone. They must be set, and the sheet chosen, before LoadSheetList
  // builds the list from them.
  gCombinedStoT = kHistorySheetInPeriod;
  gStockTakeByDate = true;
  ChooseSheet(sheet);
  LoadSheetList();
}

void TStockTakeViewF::ShowPriceVariance() {
  StartTodaysVariance(kHistorySheetInPeriod);
  const platform::WaitCursor cursor;
  // StartTodaysVariance has just set the period to today, so StartDate gives the name of today's
  // sheet.
  const int sheet = SheetNamed(Store(), stock::PriceSheetName(StartDate.date()));
  if (sheet < 0) {
    // No box: a hidden screen (the daily e-mail) must not wait for one; an empty list sends nothing.
    gCombinedStoT = 0;
    // The screen is emptied by hand, since LoadSheetList would put up a message without a chosen
    // sheet. With no rows listed, EmailRoutine then returns before it exports or sends.
    SetPriceMark(true);
    View->ClearFilter();
    Rows->Clear();
    fTotals = {};
    FilterString = QStringLiteral("There are currently no price changes");
    DateLabel->setText(FilterString);
    return;
  }
  ChooseSheet(sheet);
  LoadSheetList();
}

void TStockTakeViewF::RevertToHighestPrice() {
  if (!PriceChangeAllowed()) return;
  if (!Yes("Continue to change your retail back to last know highest price?", platform::MsgType::Warning)) return;
  const platform::WaitCursor cursor;
  RPriceRun run;
  // No rows of the list are handed over, so neither the chosen sheet nor a filter limits which
  // products are reverted.
  if (!RunUnit("The price revert", [&](stock::TStockServices& services, const QSqlDatabase& db) {
        run = RevertToHighestPrices(services, db, platform::Clock::Now());
      }))
    return;
  platform::ShowMessage("Done");
}

void TStockTakeViewF::RestorePrice(TRestoredPrice pKind) {
  const QString kind = pKind == TRestoredPrice::Retail ? "retail" : "cost";
  if (!PriceChangeAllowed()) return;
  if (!Yes("This will repalce your current " + kind + " price, with the old " + kind +
               " price listed below for the displayed products",
           platform::MsgType::Confirmation))
    return;
  QList<RPriceChange> changes;
  // The kind picks the column that the old price is read from; the same kind is passed on to
  // RestorePrices below.
  const char* old = pKind == TRestoredPrice::Retail ? "PRODRETAILOLD" : "PRODCOSTOLD";
  // Only rows left by the filter count. A product listed twice, say with old prices 10.00 and
  // 8.00, gives two changes in list order.
  for (int row : ListedRows()) {
    const QVariant product = Rows->Value(row, "PRODUCTID");
    // An empty old price is read as 0.
    if (!product.isNull()) changes.append({product.toInt(), Rows->Money(row, old)});
  }
  {
    // The grid is not redrawn while the unit runs. RunUnit returns false on a failed write instead
    // of throwing, so the line that turns drawing on again is still reached. The block also ends
    // the wait cursor before the inventory is refreshed.
    DBGrid1->setUpdatesEnabled(false);
    const platform::WaitCursor cursor;
    RunUnit("The restored prices", [&](stock::TStockServices& services, const QSqlDatabase& db) {
      RestorePrices(services, db, changes, pKind, platform::Clock::Now());
    });
    DBGrid1->setUpdatesEnabled(true);
  }
  RefreshInventory();
}

void TStockTakeViewF::RefreshInventory() {
  // Guarded pointers turn null when their form is destroyed, so a form closed while another is
  // being refreshed is skipped below.
  QList<QPointer<TViewPForm>> screens;
  if (Inventory) {
    screens << Inventory;
  } else {
    // An inventory screen may be a window of its own or sit inside another one, so both the
    // top-level windows and their children are searched.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* form = qobject_cast<TViewPForm*>(w)) screens << form;
      for (TViewPForm* form : w->findChildren<TViewPForm*>()) screens << form;
    }
  }
  for (const QPointer<TViewPForm>& screen : screens) {
    if (!screen) continue;
    try {
      // The write is over by now, so a screen that fails to refresh is passed over and the next
      // one still gets its turn.
      screen->sortSearch();
    } catch (const std::exception&) {
    }
  }
}

void TStockTakeViewF::UpdateSelling() {
  // Once typed prices have been applied, the flag blocks a second run from this screen.
  if (Rows->Count() == 0 || gPricesedUpdated) return;
  QList<int> typed;
  for (int row : ListedRows())
    if (Rows->TypedPrice(row)) typed << row;
  // Nothing typed in the listed rows ends the command before any right is asked for. Prices typed
  // in rows that the filter now hides are not counted.
  if (typed.isEmpty()) return;
  if (!PriceChangeAllowed()) return;
  if (!Yes("Do Price update?", platform::MsgType::Confirmation)) return;
  QList<RPriceChange> changes;
  for (int row : typed) {
    // Reading the value directly is valid because the list holds only rows that have a typed
    // price.
    const Currency price = *Rows->TypedPrice(row);
    // A price below the cost is said and its row skipped.
    if (MainForm && !MainForm->Retail_biggerCost(price.ToDouble(), Rows->Money(row, "PRODCOSTNEW").ToDouble(),
                                                 Rows->Text(row, "VATINC"), true))
      continue;
    const QVariant product = Rows->Value(row, "PRODUCTID");
    if (product.isNull()) continue;
    changes.append({product.toInt(), price});
  }
  if (!changes.isEmpty()) {
    RPriceRun run;
    // Set before the write and taken back when it fails, so that the user can try again. After a
    // failure the list is not rebuilt either.
    gPricesedUpdated = true;
    const platform::WaitCursor cursor;
    if (!RunUnit("The price update", [&](stock::TStockServices& services, const QSqlDatabase& db) {
          run = ApplyTypedPrices(services, db, changes, platform::Clock::Now());
        })) {
      gPricesedUpdated = false;
      return;
    }
    // One message is shown however many products were missing.
    if (!run.Missing.isEmpty()) platform::ShowMessage("Product not found!");
  }
  platform::ShowMessage("Price update completed");
  RefreshList();
}
