// The exchange wizard's list of what to send, as the register builds it: the lines marked for export, one
// sale's lines or one product with its suppliers; "Remove" takes a line off it.
#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/GoodsRecievedDetails.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

void TGoodsRecievedForm::LoadExportList() {
  if (!dmDBConnection) return;
  St.Selectedgrid = 2;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    purchasing::ExportList(dmDBConnection->QueltoDBConnection.Db(), St, ExportData);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The export list could not be read."), e);
  }
  // The line layout on the export list; the register's own grid keeps its layout.
  const bool post = St.PostFlag, total = St.TotalFlag;
  SetInvDetailGrid();
  St.PostFlag = post;
  St.TotalFlag = total;
  ExportGrid->RefreshGrid();
  FitGridColumns(ExportGrid);
}

void TGoodsRecievedForm::RemoveExportClick() {
  // Nothing for an empty list, or for a sale's or a product's lines.
  if (ExportData.IsEmpty() || ExportData.FieldIndex("GoodsID") < 0) return;
  const int goodsID = ExportData.FieldValue("GoodsID").toInt();
  try {
    RunWriteUnit([goodsID](const QSqlDatabase& db) { purchasing::RemoveFromExport(db, goodsID); });
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The line could not be taken off the export list."), e);
    return;
  }
  LoadExportList();
}
