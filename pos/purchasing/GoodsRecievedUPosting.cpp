// The register's posting of captured lines into stock and cost ("Upload invoice"), once per line whatever is
// pressed twice or on another till, and its hand-over of invoices to the cloud: one invoice's lines, the
// printed invoice as a notification, and the shown lines marked complete for the cloud sync.
#include <QtCore/QFile>
#include <QtWidgets/QApplication>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/RegisterCorrections.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MsgType;

// The cloud's supplier-invoice upload of that one document, which says how it went.
std::function<void(const QString& pGuid)> TGoodsRecievedForm::SendSupplierInvoice = [](const QString& pGuid) {
  if (MainForm) MainForm->SendSupplierInvoice(0, QDate(), QDate(), true, false, false, pGuid);
};

void TGoodsRecievedForm::Uploadinvoice2Click() {
  if (!MayCorrect(7) || HeaderView()) return;
  const QList<qint64> ids = ShownLineIDs();
  for (qint64 id : ids) {
    std::optional<purchasing::RUploadLine> line;
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      line = purchasing::UploadCandidate(dmDBConnection->QueltoDBConnection.Db(), id);
    } catch (const std::exception& e) {
      ShowFailure(QStringLiteral("The invoice line could not be read; the lines before it were posted."), e);
      break;
    }
    // Posted already (here, at its capture or on another till), or no product to post to.
    if (!line) continue;
    if (platform::MessageDlg("Upload " + line->ProductName + " cost and update the stock qty", MsgType::Warning,
                             platform::mbYes | platform::mbNo) != platform::mrYes)
      break;
    if (line->Cost.ToDouble() > MainForm->PExclVAT(line->Retail.ToDouble(), 1))
      platform::MessageDlg("The cost is more than the retail price: " + line->ProductName, MsgType::Warning,
                           platform::mbOK);
    // One unit per line: a No or a failure further on keeps the lines posted before it.
    QStringList warnings;
    if (!RunCorrection("The line " + line->ProductName + " was not posted; the lines before it were.",
                       [&](const QSqlDatabase& db) {
                         purchasing::PostUploadLine(MainForm->StockServices(), db, *line, &warnings);
                       }))
      break;
    for (const QString& w : warnings) platform::MessageDlg(w, MsgType::Warning, platform::mbOK);
  }
  SortGoods();
}

void TGoodsRecievedForm::SendToVosk2Click() {
  if (HeaderView() || GoodsData.IsEmpty()) return;
  if (!Asked("Send this invoice to the Vosk")) return;
  QString guid;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    guid = purchasing::LineGuid(dmDBConnection->QueltoDBConnection.Db(), CurrentValue("GoodsID").toLongLong());
  } catch (const std::exception&) {
    guid.clear();
  }
  if (guid.isEmpty()) {
    platform::ShowMessage("Unable to read data - try to refine the search");
    return;
  }
  if (SendSupplierInvoice) SendSupplierInvoice(guid);
}

QString TGoodsRecievedForm::ReportFileName() const {
  return VoskReportFile(MainForm->TempFolder(), CurrentValue("InvoiceNo").toString(), platform::Clock::Now());
}

void TGoodsRecievedForm::StatusToCompleted1Click() {
  if (!MayCorrect(37) || HeaderView() || GoodsData.IsEmpty()) return;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool yes = Asked("Set status to complete?");
    QApplication::restoreOverrideCursor();
    if (!yes) return;
  }
  const QList<qint64> ids = ShownLineIDs();
  const int row = GoodsData.RecNo();
  if (RunCorrection(QStringLiteral("Select a invoice first"),
                    [&](const QSqlDatabase& db) { purchasing::MarkLinesComplete(db, ids); }))
    ReturnToRow(row);
}
