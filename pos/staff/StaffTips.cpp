#include "pos/staff/StaffTips.h"

#include "pos/cashup/CashupTotals.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace staff {

platform::Currency CardTipTotal(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd) {
  return cashup::TipTotals(db, pDrawer, pStart, pEnd).Card;
}

platform::Currency CashTipTotal(const QSqlDatabase& db, int pDrawer, const QDateTime& pStart, const QDateTime& pEnd) {
  return cashup::TipTotals(db, pDrawer, pStart, pEnd).Cash;
}

}  // namespace staff

platform::Currency TMainForm::Get_CardTip_Total(int pDrawer, const QDateTime& pStart, const QDateTime& pEnd) {
  return staff::CardTipTotal(dmDBConnection->QueltoDBConnection.Db(), pDrawer, pStart, pEnd);
}

platform::Currency TMainForm::Get_CashTip_Total(int pDrawer, const QDateTime& pStart, const QDateTime& pEnd) {
  return staff::CashTipTotal(dmDBConnection->QueltoDBConnection.Db(), pDrawer, pStart, pEnd);
}
