/*
 * Connects the sales screen's commands with the screens that start them, and merges one open sale
 * into another. A merge takes two steps: MergeRefusal looks and gives a reason in words, then
 * MergeSale does the writing and tests the open state again, because the sale can change between
 * the two calls. The static hooks defined here start out empty and are filled elsewhere.
 */
#include "pos/sales/SaleCommands.h"

#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/EntryHooks.h"
#include "pos/entry/ScanHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/GridOptionU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

std::function<void(TCashForm&, const QString&, bool)> TSaleCommandHooks::RemoveFromOrderBox;
std::function<void(TCashForm&, bool, int)> TSaleCommandHooks::ShowSplitForm;
std::function<bool(TCashForm&, QString&, QString&, double&)> TSaleCommandHooks::ShowCurrencyForm;
std::function<void(TCashForm&)> TSaleCommandHooks::ShowPayOutForm;
std::function<void(TCashForm&)> TSaleCommandHooks::ShowClientList;
std::function<void(TCashForm&, int)> TSaleCommandHooks::ShowClientReport;

namespace salecommands {

// The checks run from header to lines to payments, and the first that fails gives the reason.
// Sales of opposite sign may merge as long as the other one has no payment: a credit with lines
// only can join a normal sale.
QString MergeRefusal(int otherSale, bool screenIsCredit) {
  const QSqlDatabase db = TSaleLifecycle::Db();
  QSqlQuery h = ExecSql(db, "select SALEISACREDIT from OPENTABLETEMP where OPENTABLEID = ? and COMMENT = 'open'",
                        {otherSale});
  if (!h.next()) return QStringLiteral("Invoice not found or can not be merged");
  const bool otherIsCredit = h.value(0).toBool();
  if (!ExecSql(db, "select first 1 1 from SOLDLINKSTEMP where OPENTABLEID = ?", {otherSale}).next())
    return QStringLiteral("Items not found");
  // Money taken on a sale goes with its lines; it cannot join a sale of the other sign.
  if (otherIsCredit != screenIsCredit &&
      ExecSql(db, "select first 1 1 from PAYMENTTEMP where OPENTABLEID = ?", {otherSale}).next())
    return QStringLiteral("Invoice has payments and can not be merged");
  return QString();
}

void MergeSale(int from, int into) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Closed first: a sale another till closed meanwhile is not taken.
    const int closed = ExecSql(db,
                               "update OPENTABLETEMP set COMMENT = 'closed', TOTAL = 0, TABLEVAT = 0 "
                               "where OPENTABLEID = ? and COMMENT = 'open'",
                               {from})
                           .numRowsAffected();
    // The row count tells whether this till won the sale: 0 means it was no longer open. Throwing
    // here, before any line or payment is moved, makes the whole unit fail.
    if (closed != 1) throw platform::Exception("Invoice not found or can not be merged");
    ExecSql(db, "update SOLDLINKSTEMP set OPENTABLEID = ? where OPENTABLEID = ?", {into, from});
    ExecSql(db, "update PAYMENTTEMP set OPENTABLEID = ? where OPENTABLEID = ?", {into, from});
  });
}

}  // namespace salecommands

// The lambdas capture nothing and get the form with each call, so one installation serves
// whichever form is passed in. A second call merely assigns the same handlers again.
void InstallSaleCommands() {
  TCashFormHooks::setCreditCaption = [](TCashForm& form) { form.setCreditCaption(); };
  TScanHooks::CorrectionButtonClick = [](TCashForm& form) { form.CorrectionButtonClick(); };
  TScanHooks::btn_SplitButtonClick = [](TCashForm& form) { form.SplitOrTransfer(false, 0); };
  TScanHooks::SelectButtonClick = [](TCashForm& form) { form.SelectButtonClick(); };
  TScanHooks::BitBtnOld51Click = [](TCashForm& form) { form.BitBtnOld51Click(); };
  TScanHooks::GridOptions = [](TCashForm& form) { ShowGridOptions(form); };
  TEntryHooks::RemoveWasteItem = [](TCashForm& form) { form.RemoveSaleItem(false, false, true); };
}
