// The main form's part in reporting stock movements to the ZRA: registering source documents, reading
// and sending their movements, and the two deferred reports of finished sales and imported quantities.
#include <QtCore/QTimer>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "shared/DBConnectionModU.h"

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Reads the source, builds its movement and sends it; nothing when it is not registered or has no lines.
void ReportMovement(TMainForm& form, const QString& pKind, int pID,
                    const std::function<zra::RStockMovementSource(const zra::TZRAStockReport&)>& pRead) {
  if (!form.ZAR_Active) return;
  const R_ZambiaZRA_Auth auth = zra::ReportSettings(form.ZAR_Auth);
  zra::TZRAStockReport report(StoreDb());
  const std::optional<int> sarNo = report.MovementNumber(pKind, pID);
  if (!sarNo) return;
  const zra::RStockMovementSource source = pRead(report);
  if (source.Lines.isEmpty()) return;
  const R_ZambiaZRA_POS element = report.Element(auth, *sarNo, source);
  zra::SendStockMovement(auth, element, form.theApplocation + QStringLiteral("temp/"), QString::number(pID),
                         [](T_ZambiaZRA_Thread& t) {
                           if (!t.gSuccess && !t.gMessage.trimmed().isEmpty())
                             platform::ShowMessage(QStringLiteral("Fail: ") + t.gMessage);
                         });
}

}  // namespace

void TMainForm::Insert_ZRA_Counter(const QString& pType, int pID) {
  if (!ZAR_Active) return;
  zra::RegisterMovement(pType, pID);
}

void TMainForm::DoZRAUpdate_Save_Sale(int pID) {
  ReportMovement(*this, zra::kCounterSale, pID, [pID](const zra::TZRAStockReport& r) { return r.Sale(pID); });
}

void TMainForm::DoZRAUpdate_Save_PO(int pID) {
  ReportMovement(*this, zra::kCounterPO, pID, [pID](const zra::TZRAStockReport& r) { return r.Purchase(pID); });
}

void TMainForm::DoZRAUpdate_Save_StockTake(const QString& pInOut, const QString& pSType, int pID) {
  ReportMovement(*this, pSType, pID,
                 [pID, pInOut](const zra::TZRAStockReport& r) { return r.StockSheet(pID, pInOut); });
}

void TMainForm::ZRA_SaleFinished(int pOpenTableID) {
  gZRA_Opentable_ID_VarTemp = pOpenTableID;
  if (!ZAR_Active) return;
  // Every finished sale is reported, however soon the next one follows.
  if (!gZRA_PendingSales.contains(pOpenTableID)) gZRA_PendingSales.append(pOpenTableID);
  if (RunZraTimer) RunZraTimer->start();
}

void TMainForm::RunZraTimerTimer() {
  RunZraTimer->stop();
  while (!gZRA_PendingSales.isEmpty()) {
    const int id = gZRA_PendingSales.first();
    try {
      Insert_ZRA_Counter(zra::kCounterSale, id);
      DoZRAUpdate_Save_Sale(id);
    } catch (const std::exception& e) {
      // The store is out of reach: the sale and those after it wait for the next finished sale.
      LogError(QStringLiteral("ZRA stock report of sale %1: %2").arg(id).arg(QString::fromUtf8(e.what())), -1,
               "RunZraTimerTimer");
      platform::ShowMessage(QStringLiteral("The ZRA stock report of sale %1 could not be prepared: %2\n"
                                           "It is tried again after the next sale.")
                                .arg(id)
                                .arg(QString::fromUtf8(e.what())));
      return;
    }
    gZRA_PendingSales.removeFirst();
  }
}

void TMainForm::RunZraTimer_ImportTimer() {
  RunZraTimer_Import->stop();
  if (!ZAR_Active || gZRA_STID_Temp <= 0) return;
  const int id = gZRA_STID_Temp;
  try {
    Insert_ZRA_Counter(zra::kCounterImported, id);
    DoZRAUpdate_Save_StockTake(QStringLiteral("01"), zra::kCounterImported, id);
  } catch (const std::exception& e) {
    LogError(QStringLiteral("ZRA stock report of imported sheet %1: %2").arg(id).arg(QString::fromUtf8(e.what())), -1,
             "RunZraTimer_ImportTimer");
    platform::ShowMessage(QStringLiteral("The ZRA stock report of the imported quantities could not be prepared: %1")
                              .arg(QString::fromUtf8(e.what())));
  }
}
