// The main form's stock valuation, stock-holding snapshot and the stock reports' quantities-used query.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "pos/core/DBGrid.h"
#include "pos/settings/SelectDateU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/StockValuation.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// pSellingPrice names the price column to value the stock at, such as RETAILPRICE in
// Save_Stock_Holding. The three rates are added up and passed as one.
stock::RStockValue TMainForm::CostSellingInStock(const QString& pSellingPrice) {
  if (!dmDBConnection) throw EDatabaseError("No store database connection");
  dmDBConnection->MainTransaction.StartTransaction();
  return stock::CostSellingInStock(dmDBConnection->QueltoDBConnection.Db(), pSellingPrice,
                                   Per_Vat + Per_Tax + Per_Tax2);
}

// Returns true when the snapshot was written and also when none was needed; false means an attempt
// failed and was logged. pForce writes one even though SaveStockHolding is not set.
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
  // Reached only after RunWriteUnit has returned without an exception, so a failed write never
  // clears the flag.
  SaveStockHolding = false;
  return true;
}

QString TMainForm::Get_Sold_Inc_Mod_Recipe() const { return stock::SoldIncModRecipeSql(); }

// With pUseDates the caller supplies the period and ExportAccountingFiles the target file, and an
// empty name ends the export quietly. Otherwise the user picks the period, the date arguments are
// ignored and the file name is only handed on to SaveCSV_FILE.
void TMainForm::ExportStockHolding(bool pUseDates, const QDateTime& pStartDate, const QDateTime& pEndDate) {
  QDateTime start = pStartDate, end = pEndDate;
  QString file;
  if (pUseDates) {
    file = ExportAccountingFiles("StockHoldingExport.csv", false);
    if (file.isEmpty()) return;
  } else {
    TSelectDateForm picker(this);
    if (picker.ShowModal() != platform::mrOk) return;
    start = picker.StartDate;
    end = picker.EndDate;
    file = QStringLiteral("Stock Holding Export.csv");
  }
  try {
    if (!dmDBConnection) throw EDatabaseError("No store database connection");
    dmDBConnection->MainTransaction.StartTransaction();
    QList<QVariantList> rows;
    {
      // Both ends of the period are included and the newest snapshot comes first. The block ends
      // the query before the grid work begins.
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select DATECAPTURED, TOTALCOST from STOCKHOLDING where DATECAPTURED >= ? and "
                            "DATECAPTURED <= ? order by DATECAPTURED desc",
                            {start, end});
      while (q.next()) rows << QVariantList{q.value(0), q.value(1)};
    }
    const QStringList fields{"DATECAPTURED", "TOTALCOST"};
    // Must be declared before the grid that points to it, so that it is destroyed after it.
    TClientDataSet data;
    data.SetData(fields, rows);
    TDBGrid grid;
    grid.SetDataSet(&data);
    for (const QString& f : fields) {
      TColumn c;
      c.FieldName = c.Caption = f;
      grid.Columns << c;
    }
    grid.RefreshGrid();
    SelectAllRows(&grid);
    ClearCSVBOX();
    // No snapshot in the period: the CSV writer says no row is selected and no file is made.
    if (!ExportToCSV(&grid, file, false, QString())) return;
    // With given dates the file already has its place and is written directly from ListBox2.
    if (pUseDates) platform::WriteCsvFile(file, ListBox2);
    else SaveCSV_FILE(file);
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // Checked before the message is put together, because a lost link replaces the error's own
    // text with the common lost-link message.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::MessageDlg("The stock holding could not be exported.\n" +
                             (lost ? QString::fromLatin1(kLostLinkMessage)
                                   : pe ? pe->Message() : QString::fromUtf8(e.what())) +
                             "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
}

// Gives a category from 1 to 4 and falls back to 1 for anything else: " 3 " gives 3, while "0",
// "5", an empty or non-numeric setting and a failed read all give 1.
int TMainForm::GetClientPriceCat() {
  try {
    bool ok = false;
    const int cat = Get_CompInfo("CLIENTPRICECAT").trimmed().toInt(&ok);
    return ok && cat >= 1 && cat <= 4 ? cat : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

void TMainForm::TrackFDetail(int pOrderNumID) { StockServices().TrackFDetail(pOrderNumID); }

void TMainForm::TrackFMount(int pMountID) { StockServices().TrackFMount(pMountID); }

void TMainForm::TrackFPriceL(int pPList) { StockServices().TrackFPriceL(pPList); }
