// The main form's stock valuation, stock-holding snapshot and the stock reports' quantities-used query.
#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

stock::RStockValue TMainForm::CostSellingInStock(const QString& pSellingPrice) {
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  dmDBConnection->MainTransaction.StartTransaction();
  return stock::CostSellingInStock(dmDBConnection->QueltoDBConnection.Db(), pSellingPrice,
                                   Per_Vat + Per_Tax + Per_Tax2);
}

bool TMainForm::Save_Stock_Holding(bool pForce) {
  if (!pForce && !SaveStockHolding) return true;
  try {
    if (!dmDBConnection) throw EDatabaseError("No store database connection");
    // Valued and written in one unit.
    RunWriteUnit([this](const QSqlDatabase& db) {
      const stock::RStockValue value =
          stock::CostSellingInStock(db, QStringLiteral("RETAILPRICE"), Per_Vat + Per_Tax + Per_Tax2);
      stock::InsertStockHolding(db, value, platform::Clock::Now());
    });
  } catch (const std::exception& e) {
    // The flag stays set, so that the next screen closing on changed stock tries again.
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    LogError(("Stock holding: " + (pe ? pe->Message() : QString::fromUtf8(e.what()))).left(150), -1,
             "Save_Stock_Holding");
    return false;
  }
  SaveStockHolding = false;
  return true;
}

QString TMainForm::Get_Sold_Inc_Mod_Recipe() const { return stock::SoldIncModRecipeSql(); }

void TMainForm::ExportStockHolding(bool /*pUseDates*/, const QDateTime& /*pStartDate*/,
                                   const QDateTime& /*pEndDate*/) {
  ScreenNotAvailable("Stock Holding Export");
}

void TMainForm::TrackFDetail(int pOrderNumID) { StockServices().TrackFDetail(pOrderNumID); }

void TMainForm::TrackFMount(int pMountID) { StockServices().TrackFMount(pMountID); }

void TMainForm::TrackFPriceL(int pPList) { StockServices().TrackFPriceL(pPList); }
