#pragma once
// The tax authority's record of a sale at PAY. With the Zambian link on, the sale's document is built once
// and sent; a checked receipt is recorded at once in its own short unit, before the sale completes, so a
// second PAY of the same sale reuses it and sends nothing. An answer that is not a checked receipt
// completes the sale offline: its offline record and its queued document commit with the sale's final
// save, and the fiscal queue sends that same document later.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/NigeriaFIRSU.h"
#include "pos/fiscal/ZambiaZRA.h"
#include "pos/tender/TenderServices.h"

// The receipt the authority gave a sale.
struct RZRAReceipt {
  QString sdcId, rcptNo, rcptSign, intrlData, mrcNo, qrCodeUrl, rcptdate;
  static RZRAReceipt Of(const T_ZambiaZRA_Thread& pThread);
};

class TFiscalSale : public tender::TTenderFiscal {
public:
  void SendSale(tender::TTenderModel& model, const QString& authority, const tender::TPressTicket& ticket) override;
  void SendZRASale(tender::TTenderModel& model, const QString& paymentKind, const tender::TPressTicket& ticket);
  // The end of the report: slip fields, the record, then the completion through the ticket.
  void ZRASaleDone(T_ZambiaZRA_Thread& thread, tender::TTenderModel& model, const tender::TPressTicket& ticket,
                   const QString& document);

  // The Nigerian bill of the sale: reported at once, or recorded offline with the bill queued in the
  // sale's final save (FIRSSale.cpp).
  void SendFIRSBill(tender::TTenderModel& model, const QString& paymentKind, const tender::TPressTicket& ticket);
  void FIRSBillDone(T_FIRS_Thread& thread, tender::TTenderModel& model, const tender::TPressTicket& ticket);
};

// The slip's address of the authority's portal on a sale reported offline: "portal" of section "ZRA" in
// files/settings.ini; empty when not set.
QString ZRAPortalAddress();

// The fiscal queue's sender of Zambian sale reports: a checked receipt turns the sale's offline record
// complete.
void InstallZRAQueueSender(TFiscalQueue& pQueue);
void InstallZRAQueueSender();
