/*
 * Builds the customer slip of a stored order as two delimited texts, closes open orders, and
 * carries out the Print and Sync menu commands. The commands talk to a host interface, which the
 * adapter here answers from the sale screen's open order. Screen values are copied into the host,
 * completed while the slip is built, and the tender texts are then copied back to the order. Slip
 * lines come from the database by order ID, so printing saves the order first.
 */
#include "warehouse/tablet/TabletSlip.h"

#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

namespace {

// A quantity as the slip writes it: "2", "0.5".
QString Number(double value) { return QString::number(value, 'g', 15); }

QString TwoDecimals(const QVariant& value) { return platform::Currency::FromVariant(value).Format(2); }

// Strict delimited text: only an item holding a comma or a quote is quoted.
QString Delimited(const QStringList& items) {
  QStringList out;
  for (const QString& item : items) out << platform::CsvField(item);
  return out.join(u',');
}

}  // namespace

bool BuildSlip(TDM1& pDM, int pOTID, RSlipScreen& pScreen, RTabletSlip& pSlip) {
  QList<QSqlRecord> rows;
  {
    // The records are copied out so that they can be walked after this query has gone out of
    // scope.
    QSqlQuery q = pDM.ExecNamed(tabletsql::ScanList, {{"OTID", pOTID}});
    while (q.next()) rows << q.record();
  }
  // Leaves before pScreen or pSlip is touched.
  if (rows.isEmpty()) return false;
  QStringList products;
  double itemCount = 0;
  for (const QSqlRecord& r : rows) {
    const double qty = r.value("QUANTITY").toDouble();
    // Quantity 2 of Coffee at 25 gives "1=2 Coffee 25.00". The price is RETAILPRICE as the query
    // returns it, not multiplied here.
    products << "1=" + Number(qty) + " " + r.value("PRODUCTNAME").toString() + " " + TwoDecimals(r.value("RETAILPRICE"));
    // Adds quantities, not lines: lines of 2 and 0.5 give "ItemCount=2.5".
    itemCount += qty;
  }
  // The empty last item makes the joined text end with a comma.
  products << QString();
  // An empty tender text marks an order that was not tendered. Both texts are then set together,
  // with the first row's TOTAL as the amount, and the caller sees them through pScreen.
  if (pScreen.TenderAmount.isEmpty()) {
    pScreen.TenderAmount = "Tender: " + TwoDecimals(rows.first().value("TOTAL"));
    pScreen.Change = QStringLiteral("Change: 0");
  }
  pSlip.ProductList = Delimited(products);
  // Without a matching YOURINFO row the header stays empty, yet the product list is filled and the
  // result is still true.
  pSlip.Header.clear();
  QSqlQuery info = pDM.Exec(QStringLiteral("select COMPANY, EMAIL, CELL, PHYSICALADDRESS, VAT from YOURINFO "
                                           "where YOURKEY = 1 order by MYINFOID limit 1"));
  if (info.next()) {
    // Used twice below: with a rate of 15 and VAT of 13.04 the header holds "VAT=13.04" and
    // "TaxVAT=VAT @ 15% 13.04".
    const QString vat = pScreen.Table_Vat.Format(2);
    pSlip.Header = Delimited({"Company=" + info.value(0).toString(), "Email=" + info.value(1).toString(),
                              "Cell=" + info.value(2).toString(), "Adress=" + info.value(3).toString(),
                              QStringLiteral("Title=TAX INVOICE"),
                              "Date=" + platform::Clock::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                              "Total=" + pScreen.TotalLabel, "VAT=" + vat, "Amount=" + pScreen.TenderAmount,
                              "Change=" + pScreen.Change, "ServedBy=" + pDM.fUserName,
                              "ItemCount=" + Number(itemCount), "TaxTotal=Total " + pScreen.TotalLabel,
                              "TaxVAT=VAT @ " + info.value(4).toString() + "% " + vat,
                              "InvoiceNo=" + QString::number(pOTID),
                              QStringLiteral("Comment=Thank you for your support")});
  }
  return true;
}

void PrintData(TDM1& pDM, int pOTID, RSlipScreen& pScreen) {
  RTabletSlip slip;
  // An order without lines sends no print request and shows no message.
  if (!BuildSlip(pDM, pOTID, pScreen, slip)) return;
  QString message;
  pDM.Send_Slip(true, QString(), pScreen.ServerTableNum, pScreen.POSLocation, pScreen.ServerName, pScreen.TableTime,
                pScreen.TableDate, pOTID, slip.ProductList, slip.Header, message);
}

bool Closed_The_Sale(TDM1& pDM, int pOTID, bool pPrompt, bool pTranClosedForEditing) {
  const auto refuse = [pPrompt] {
    if (pPrompt) platform::ShowMessage(kClosedForEditing);
    return false;
  };
  if (pTranClosedForEditing) return refuse();
  // ID 0 stands for an order that is not stored yet, so it is turned down without a message even
  // when pPrompt is set.
  if (pOTID == 0) return false;
  try {
    // Only an open order turns closed; the check and the change are one statement.
    const int changed =
        pDM.Exec(QStringLiteral("update OPENTABLETEMP set COMMENT = 'closed', LASTUPDATE = ? "
                                "where OPENTABLEID = ? and COMMENT = 'open'"),
                 {platform::Clock::Now(), pOTID})
            .numRowsAffected();
    // No changed row means that the order is missing or no longer open, so a second close of the
    // same order ends here.
    if (changed <= 0) return refuse();
    pDM.CommitWork();
    return true;
  } catch (const std::exception& e) {
    // A database fault is shown whatever pPrompt says; pPrompt governs just the refusal text.
    pDM.Rollback();
    platform::ShowMessage("The sale was not closed: " + QString::fromUtf8(e.what()));
    return false;
  }
}

TDM1& TTabletOrderSlip::DM() { return Order.DM1; }
bool TTabletOrderSlip::SaveButton(bool pPrompt) { return Order.SaveButton(pPrompt); }
void TTabletOrderSlip::NewT() { Order.NewT(false); }
int TTabletOrderSlip::OpenTableID() const { return Order.opentable_ID_Var; }
int TTabletOrderSlip::PreviousOpenTableID() const { return Order.previous_opentable_ID; }

bool TTabletOrderSlip::LinesEmpty() const { return Order.ProductsSold.isEmpty(); }
bool TTabletOrderSlip::CloudMode() const { return Order.fSyncVosk_or_POS; }
bool TTabletOrderSlip::RealTimeSync() const { return Order.RealTimeSync; }

// Each call overwrites the one stored copy and returns a reference to it. Tender texts that
// BuildSlip put there are lost on the next call unless KeepTenderTexts has written them to the
// order first.
RSlipScreen& TTabletOrderSlip::SlipScreen() {
  fScreen.TotalLabel = Order.TotalLabel;
  fScreen.Table_Vat = Order.Table_Vat;
  fScreen.TenderAmount = Order.TenderAmount;
  fScreen.Change = Order.Change;
  fScreen.ServerTableNum = Order.ServerTableNum;
  fScreen.ServerName = Order.ServerName;
  fScreen.POSLocation = Order.Get_POS_Location();
  // TableTime carries the order's date and time of day; TableDate is midnight of that same day.
  fScreen.TableTime = QDateTime(Order.TableDate, Order.TableTime);
  fScreen.TableDate = QDateTime(Order.TableDate, QTime(0, 0));
  return fScreen;
}

void TTabletOrderSlip::KeepTenderTexts(const RSlipScreen& pScreen) {
  Order.TenderAmount = pScreen.TenderAmount;
  Order.Change = pScreen.Change;
}

// This host has no busy sign to show, but the shared commands call it all the same.
void TTabletOrderSlip::ShowBusy(bool) {}

void PrintData(TTabletOrder& pOrder, int pOTID) {
  TTabletOrderSlip host(pOrder);
  RSlipScreen& screen = host.SlipScreen();
  PrintData(pOrder.DM1, pOTID, screen);
  host.KeepTenderTexts(screen);
}

void TTabletOrderSlip::CloseMenu() {
  // The callback is optional; the short-lived hosts made in this file leave it unset.
  if (OnCloseMenu) OnCloseMenu();
}

// Both arguments are ignored, as the service is chosen by its caption. The result is false on
// either path, so SyncCommand does not add its own "sent" message for this host.
bool TTabletOrderSlip::Check_Status_andSync(const QString&, const QString&) {
  if (Order.DM1.fMainForm) Order.DM1.fMainForm->Services->Run(QStringLiteral("Send items sold to Vosk"));
  else platform::ShowMessage(NotAvailableText(QStringLiteral("Send items sold to Vosk")));
  return false;
}

void SendData(TTabletOrder& pOrder) {
  TTabletOrderSlip host(pOrder);
  // Picks the ISlipHost overload, so this is not a recursive call.
  SendData(host);
}

bool Closed_The_Sale(TTabletOrder& pOrder, int pOTID, bool pPrompt) {
  return Closed_The_Sale(pOrder.DM1, pOTID, pPrompt, pOrder.TranClosedForEditing);
}

void PrintCommand(ISlipHost& pHost) {
  pHost.CloseMenu();
  // Saving comes first because the slip is read from stored rows, and the order ID is asked for
  // only afterwards.
  pHost.SaveButton(false);
  const auto print = [&pHost](int id) {
    RSlipScreen& screen = pHost.SlipScreen();
    PrintData(pHost.DM(), id, screen);
    pHost.KeepTenderTexts(screen);
  };
  // The open order wins over the previous one. With open ID 0 and previous ID 41, the user is told
  // and order 41 is printed; with both 0, nothing is.
  if (pHost.OpenTableID() != 0) {
    print(pHost.OpenTableID());
  } else if (pHost.PreviousOpenTableID() == 0) {
    platform::ShowMessage(kSaveBeforePrinting);
  } else {
    platform::ShowMessage(kPrintingPrevious);
    print(pHost.PreviousOpenTableID());
  }
}

void SendData(ISlipHost& pHost) {
  // Goes on only in local-server mode with real-time sync, so callers need not test the mode
  // themselves.
  if (pHost.CloudMode() || !pHost.RealTimeSync()) return;
  pHost.ShowBusy(true);
  pHost.DM().AddAndSendLocal(pHost.OpenTableID(), true);
}

bool SyncCommand(ISlipHost& pHost) {
  TDM1& dm = pHost.DM();
  if (pHost.CloudMode()) {
    pHost.ShowBusy(true);
    // The cloud path returns without the commit and the new transaction below, so the open order
    // stays on the screen.
    if (pHost.Check_Status_andSync(QStringLiteral("items sold"), dm.fQueltoSyncID)) platform::ShowMessage(kSentToVosk);
    pHost.ShowBusy(false);
    return true;
  }
  if (pHost.RealTimeSync()) {
    // False keeps the menu open, and no new transaction is started.
    if (pHost.LinesEmpty()) {
      platform::ShowMessage(kNothingToSync);
      return false;
    }
    // SendData passes on just the order's ID, so the current lines have to be stored before it.
    pHost.SaveButton(false);
    SendData(pHost);
  } else {
    pHost.ShowBusy(true);
    dm.AddAndSendAllLocal();
    platform::ShowMessage(kSyncIsDone);
    pHost.ShowBusy(false);
  }
  // Both local-server branches meet here: the work is committed before NewT replaces the open
  // order.
  dm.CommitWork();
  pHost.NewT();
  return true;
}

}  // namespace warehouse
