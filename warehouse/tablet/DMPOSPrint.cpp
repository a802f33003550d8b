// The tablet's print requests, through the warehouse app that sends them.
#include "platform/Exception.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

namespace {

// Passes the tablet's order and slip print requests on to the warehouse app and puts the text it
// returns into pMessage. Both methods reach the app through App, which turns a missing form into
// an exception, so a caller must expect one while fMainForm is null.
TTabbedwithNavigationForm& App(TTabbedwithNavigationForm* form) {
  if (!form) throw platform::Exception("The warehouse app is not open");
  return *form;
}

}  // namespace

void TDM1::Send_Order(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel, const QString& pPrinter,
                      const QString& pServerTableNum, const QString& pGet_POS_Location, const QString& pServerName,
                      const QDateTime& pTableTime, const QDateTime& pTableDate, int popentable_ID_Var,
                      const QByteArray& Stream_Order_Box, const QByteArray& Stream_Confirmed_Box, int pRow,
                      QString& pMessage) {
  // Cleared before App can throw, so a caller that catches the exception does not read the text of
  // an earlier request.
  pMessage.clear();
  pMessage = App(fMainForm).Send_Order(PreviewFlag, ResendFlag, ResendFlag_Cancel, pPrinter, pServerTableNum,
                                       pGet_POS_Location, pServerName, pTableTime, pTableDate, popentable_ID_Var,
                                       Stream_Order_Box, Stream_Confirmed_Box, pRow);
}

void TDM1::Send_Slip(bool PreviewFlag, const QString& pPrinter, const QString& pServerTableNum,
                     const QString& pGet_POS_Location, const QString& pServerName, const QDateTime& pTableTime,
                     const QDateTime& pTableDate, int popentable_ID_Var, const QString& pProductList,
                     const QString& pHeader, QString& pMessage) {
  // Cleared first for the same reason as in Send_Order; the product list and header go through
  // unchanged.
  pMessage.clear();
  pMessage = App(fMainForm).Send_Slip_Report(PreviewFlag, pPrinter, pServerTableNum, pGet_POS_Location, pServerName,
                                             pTableTime, pTableDate, popentable_ID_Var, pProductList, pHeader);
}

}  // namespace warehouse
