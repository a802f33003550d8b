// The main form's take-in of POS data: the cloud's "pos full" package or a file the user picks, replayed
// into the store as one unit after the stock holding is recorded.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/sync/CloudSignIn.h"
#include "pos/stockservices/StockSheetSave.h"
#include "pos/sync/PosDataImport.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

void TMainForm::ReceivePOSDataFromVosk(bool pLoadFromVosk) {
  if (!pLoadFromVosk) {
    const QString file = platform::Dialogs::Instance().OpenFileName("Product Import", theApplocation,
                                                                    "POS data (*.PBF *.pbf *.zip);;All files (*)");
    if (!file.isEmpty()) ImportPosDataFile(file, false);
    return;
  }
  if (fManageCon_PosData) return;
  if (!F_SIGNED_IN) {
    SetLockPanelText(QStringLiteral("Please sign in first"));
    return;
  }
  auto* session = new TManageConnection(QString::fromLatin1(cloudsync::kTillSystemID), TheVersion, this);
  session->fFileCleanup = false;
  RDataRequest& r = session->fThreadType;
  try {
    session->setServerConnection_IP(CloudHost());
    session->setServerConnection_Port(CloudPort());
    const QString remembered = session->getUser().trimmed();
    if ((remembered.isEmpty() || remembered == QLatin1String("-1")) && !fCloudUser.isEmpty()) session->setUser(fCloudUser);
    QString syncId = Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed();
    if (syncId == QLatin1String("N\\A")) syncId.clear();
    r.SyncInfo.syncID = syncId;
    r.SyncInfo.file_Name = TempFolder() + platform::Clock::Now().toString("ddMMyyyyHHmmss") + "_POSdata.zip";
  } catch (const platform::Exception& e) {
    delete session;
    platform::ShowMessage(e.Message());
    return;
  }
  r.RQType = tcWH_Data_Import;
  r.Purchase.QueltoProduct = QString::fromLatin1(cloudsync::kTillSystemID);
  r.SyncInfo.syncType = QStringLiteral("pos full");
  r.SyncInfo.syncGUID = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  // Only kept: the import below replays it.
  r.SyncInfo.Status = QStringLiteral("offline");
  r.SyncInfo.UserID = The_UserID;
  SetLockPanelText(QStringLiteral("Connecting to the Vosk..."));
  fManageCon_PosData = session;
  QPointer<TLoadThread> thread;
  session->makeServerConnection(thread, this, [this](TLoadThread* t) {
    if (fManageCon_PosData) fManageCon_PosData->deleteLater();
    fManageCon_PosData = nullptr;
    const RSyncInfo& s = t->fThreadType.SyncInfo;
    if (!s.Downloaded || TManageConnection::getErrorCode_Int(t->fServerResponse) < 0) {
      const QString why = TManageConnection::MessageWithoutErrorCode(t->fServerResponse);
      SetLockPanelText(why);
      platform::ShowMessage(why.isEmpty() ? QStringLiteral("POS data file not found") : why);
      return;
    }
    const QString copy = TempFolder() + "PosImport.zip";
    QFile::remove(copy);
    if (!QFile::copy(s.file_Name, copy)) {
      platform::ShowMessage("POS data file not found");
      return;
    }
    QFile::remove(s.file_Name);
    ImportPosDataFile(copy, true);
  });
}

bool TMainForm::ImportPosDataFile(const QString& pFile, bool pFromVosk) {
  if (!QFileInfo(pFile).isFile()) {
    platform::ShowMessage("POS data file not found");
    return false;
  }
  QList<cloudsync::RPosDataEntry> entries;
  try {
    entries = cloudsync::ReadPosDataFile(pFile, {BT_ImportUsers(), BT_ImportYourInfo()});
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Please try again. Error Loading " + e.Message());
    return false;
  }
  // The stock as it stood, for the record: the take-in resets every product's quantity.
  QList<stock::RSheetGridRow> products;
  try {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select PRODUCTID from PRODUCT order by PRODUCTNAME");
    while (q.next()) {
      stock::RSheetGridRow row;
      row.ProductID = q.value(0).toInt();
      products << row;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Please try again. Error Loading " + e.Message());
    return false;
  }
  int snapshot = -1;
  if (!products.isEmpty() && !Save_In_Stock(snapshot, products, nullptr, "Stock holding prior to button import",
                                            "snapShotAll", "Complete", true, -1, false))
    return false;
  Save_Stock_Holding(true);
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      cloudsync::ApplyPosData(db, entries);
      // Packs follow their component again under the recipes just taken in; a zero change moves no stock
      // of its own (the components already hold what they had).
      for (const int component : cloudsync::RecipeComponentsToRework(db))
        Make_Update_Product_Qty(-1, component, 0, "Main Store", -1, -1, {});
    });
  } catch (const platform::Exception& e) {
    LogError(("POS data import: " + e.Message()).left(150), The_UserID, "ReceivePOSDataFromVosk");
    platform::ShowMessage("Please try again. Error Loading " + e.Message());
    return false;
  }
  if (pFromVosk) SetLockPanelText(QStringLiteral("Data was imported from the Vosk"));
  platform::ShowMessage("Sync completed successfully");
  return true;
}
