// The grid-column and discount-total services of the main form that the sales analysis screens use.
#include "pos/analysis/ItemsSoldQuery.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"

void TMainForm::setGrid_Colums(TDBGrid* dbg, int pColumn, int pWidth, const QString& pFieldName,
                               const QString& pCaption) {
  if (!dbg || pColumn < 0) return;
  while (dbg->Columns.size() <= pColumn) dbg->Columns.append(TColumn());
  TColumn& c = dbg->Columns[pColumn];
  c.FieldName = pFieldName;
  c.Caption = pCaption;
  c.Width = pWidth;
}

double TMainForm::GetDiscount(const QDateTime& pStart, const QDateTime& pEnd, int pUser) {
  if (!dmDBConnection) return 0;
  return analysis::SumDiscounts(dmDBConnection->QueltoDBConnection.Db(), pStart, pEnd, pUser);
}
