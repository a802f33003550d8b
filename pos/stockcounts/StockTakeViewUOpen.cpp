// The screens that open the stock adjustments history: the Stock Adjustments screen's "Show", the home
// screen's and the inventory's "Price Updates", the inventory's "View Stock Adjustments" and its report
// of one sheet.
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>

#include "platform/Dialogs.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockcounts/StockTakeU.h"
#include "pos/stockcounts/StockTakeViewU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stockcounts {

void ShowStockHistory(QWidget* pOwner, THistoryOpening pOpening, TViewPForm* pInventory) {
  TStockTakeViewF form(pOwner);
  form.Inventory = pInventory;
  form.ShowVarianceDateRange = pOpening == THistoryOpening::StockVariance;
  form.ShowPriceVarianceDateRange = pOpening == THistoryOpening::PriceVariance;
  form.ShowModal();
}

void ShowSheetHistory(QWidget* pOwner, int pSheet, bool pQtyVar) {
  TStockTakeViewF form(pOwner);
  form.Inventory = qobject_cast<TViewPForm*>(pOwner);
  try {
    if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select PROCESS_STATUS from STOCKTAKES where STOCKTAKEID = ?", {pSheet});
    // The chooser holds the sheet's own status first, as its list is what the sheet list reads.
    form.SetStockTakeQuery(q.next() ? q.value(0).toString() : QStringLiteral("COMPLETE"));
    form.ChooseSheet(pSheet);
    form.LoadSheetList();
    if (pQtyVar) {
      form.FieldBox->setCurrentText("QTYVAR");
      form.OperatorBox->setCurrentText("<>");
      form.FilterClick();
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock adjustments could not be read.\n" + Reason(e));
    return;
  }
  form.ShowModal();
}

void InstallStockHistory() {
  // The inventory's report of one sheet: its audit trail of the lines with a variance, in the preview.
  inventory::TInventoryScreens::ShowStockTakeReport = [](TViewPForm& owner, int pSheet) {
    TStockTakeViewF form(&owner);
    try {
      form.Show_STID_Report(pSheet, true);
    } catch (const std::exception& e) {
      platform::ShowMessage("The stock adjustments could not be read.\n" + Reason(e));
    }
  };
}

}  // namespace stockcounts

void TfrmStockTake::Show1Click() {
  stockcounts::ShowStockHistory(this, stockcounts::THistoryOpening::Plain);
  // A sheet shown again or renamed there is offered here; the chosen sheet stays chosen.
  try {
    RefreshStockTakes(-1, lLastFilter);
  } catch (const std::exception& e) {
    platform::ShowMessage("The stock sheets could not be read.\n" + stockcounts::Reason(e));
  }
}
