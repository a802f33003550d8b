/*
 * Runs the shared tip statement for a drawer and a period and takes the card or the cash sum from
 * its row; the TMainForm methods pass straight through to the staff functions.
 */
#include "pos/staff/StaffTips.h"

#include "pos/cashup/CashupTotals.h"
#include "pos/core/MainUnit.h"
#include "shared/DataSet.h"

namespace staff {

namespace {

// A scratch query may still be open on another statement: Open would keep its old row.
void RunTips(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd) {
  pQuery.Close();
  // Values left from an earlier statement must go before TipTotalsSql adds its own to Params while
  // it builds the text.
  pQuery.ClearParams();
  pQuery.SQL = cashup::TipTotalsSql(pDrawer, pStart, pEnd, pQuery.Params);
  pQuery.Open();
}

}  // namespace

platform::Currency CardTipTotal(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd) {
  // Card and cash sums are columns of the same row, yet each call runs the statement anew, so
  // neither function depends on the other having been called.
  RunTips(pDrawer, pQuery, pStart, pEnd);
  return platform::Currency::FromVariant(pQuery.FieldValue("CARDTIPS"));
}

platform::Currency CashTipTotal(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart, const QDateTime& pEnd) {
  RunTips(pDrawer, pQuery, pStart, pEnd);
  return platform::Currency::FromVariant(pQuery.FieldValue("CASHTIPS"));
}

}  // namespace staff

platform::Currency TMainForm::Get_CardTip_Total(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart,
                                                const QDateTime& pEnd) {
  return staff::CardTipTotal(pDrawer, pQuery, pStart, pEnd);
}

platform::Currency TMainForm::Get_CashTip_Total(int pDrawer, TFDQuery& pQuery, const QDateTime& pStart,
                                                const QDateTime& pEnd) {
  return staff::CashTipTotal(pDrawer, pQuery, pStart, pEnd);
}
