// A closed tablet sale handed to the store's local server through the warehouse app's upload.
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtSql/QSqlRecord>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/WarehouseScan.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

namespace {

// Turns a closed sale into a CSV of scan rows and hands it to the warehouse app's upload.
// AddAndSendLocal reads the sale's lines, orders and payments through the named queries, maps each
// kind to rows told apart by pType and saves them from a separate list. AddAndSendAllLocal calls
// it for each sale that InvNotSent returns, waiting on the app's fSending in between.
// StoreSaleReference writes the server's answer back to the sale. Without fMainForm both hand-offs
// return at once, and the user getters fall back to the handed-over fields.
double Amount(const QVariant& v) { return platform::Currency::FromVariant(v).ToDouble(); }

// A line without a void goes with the zero date, 30 December 1899.
QDateTime VoidDate(const QVariant& v) {
  const QDateTime at = v.isNull() ? QDateTime() : v.toDateTime();
  return at.isValid() ? at : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Copies the whole result into memory, so the query is done with before its rows are mapped; no
// rows gives an empty list.
QList<QSqlRecord> Rows(QSqlQuery q) {
  QList<QSqlRecord> rows;
  while (q.next()) rows << q.record();
  return rows;
}

}  // namespace

int TDM1::GetUserID() const { return fMainForm ? fMainForm->Settings.GetUserID() : fUserID; }
QString TDM1::GetUserName() const { return fMainForm ? fMainForm->Settings.GetUserName() : fUserName; }
QString TDM1::GetLocation() const { return fMainForm ? fMainForm->Settings.GetLocation() : fLocation; }

void TDM1::AddAndSendLocal(int pOpentableID, bool pPrompt) {
  if (pOpentableID == 0 || !fMainForm) return;
  const QList<QSqlRecord> lines = Rows(ExecNamed(tabletsql::ScanList, {{"OTID", pOpentableID}}));
  if (lines.isEmpty()) return;
  const QList<QSqlRecord> orders = Rows(ExecNamed(tabletsql::OrderList, {{"OTID", pOpentableID}}));
  const QList<QSqlRecord> payments = Rows(ExecNamed(tabletsql::paymentList, {{"OTID", pOpentableID}}));

  // The sale's own list: the user's scan list and its caches are left alone.
  TWarehouseLists sale(fMainForm->fDoc_FilePath);
  for (const QSqlRecord& l : lines) {
    RScanRow r;
    r.pTNumber = l.value("TABLENUMBER").toString();
    r.pName = l.value("PRODUCTNAME").toString();
    r.pProd_GUID = l.value("PROD_GUID").toString();
    r.pType = QStringLiteral("pos");
    r.pStatus = l.value("status").toString();
    // The file's RETAIL_PRICE of a sold line is the line's total, which the server divides by the quantity.
    r.pRetailPrice = platform::Currency::FromVariant(l.value("LINETOTAL")).ToString();
    r.pQuantity = l.value("QUANTITY").toString();
    r.pInsTock = QStringLiteral("0");
    r.pVReason = l.value("VReason").toString();
    r.pVQuantity = l.value("VQuantity").toString();
    r.pVWriteOff = l.value("VWriteOff").toString();
    r.pLocation = l.value("LOCATION").toString();
    r.pItemID = l.value("PRODUCTID").toString();
    r.pTotal = Amount(l.value("TOTAL"));
    r.pDiscount = Amount(l.value("DISCOUNTED"));
    r.pVAT = Amount(l.value("TABLEVAT"));
    r.pTAX = Amount(l.value("TAX1"));
    r.pServiceCharge = Amount(l.value("SERVICECHARGE"));
    r.pVOIDDATE = VoidDate(l.value("VOIDDATE"));
    r.pGUID = l.value("GUID").toString();
    sale.AddScanToExportTable(r);
  }
  for (const QSqlRecord& o : orders) {
    RScanRow r;
    r.pTNumber = o.value("TABLENUMBER").toString();
    r.pName = o.value("DESCRIPTION").toString();
    // The scan-row fields carry order data here: pItemCode holds the PID, pInsTock the BID,
    // pVReason the print location and pGUID the INVNUMBER.
    r.pItemCode = o.value("PID").toString();
    r.pType = QStringLiteral("orders");
    r.pStatus = o.value("ORDERSENT").toString();
    r.pQuantity = o.value("QTY").toString();
    r.pInsTock = o.value("BID").toString();
    r.pVReason = o.value("PRINTLOCATION").toString();
    r.pVOIDDATE = platform::Clock::Now();
    r.pGUID = o.value("INVNUMBER").toString();
    sale.AddScanToExportTable(r);
  }
  for (const QSqlRecord& p : payments) {
    RScanRow r;
    r.pName = p.value("WAYOFPAYMENT").toString();
    r.pType = QStringLiteral("payment");
    r.pRetailPrice = platform::Currency::FromVariant(p.value("TOTAL")).ToString();
    r.pVReason = p.value("REFERENCE").toString();
    r.pVOIDDATE = platform::Clock::Now();
    // Holds the sale's id and not one of the payment itself, which ties the row to its sale.
    r.pGUID = p.value("OPENTABLEID").toString();
    sale.AddScanToExportTable(r);
  }
  QString file;
  try {
    file = UploadFileName(fMainForm->fDoc_FilePath, "Quelto_POS_", platform::Clock::Now());
    sale.mtStockTake.SaveToCSV(file);
  } catch (const std::exception& e) {
    // Nothing was sent: the sale stays not accepted and goes with the next hand-off.
    platform::ShowMessage(QString::fromStdString(e.what()));
    return;
  }
  // The first line exists because a sale without lines returned above. The id travels as text, the
  // form StoreSaleReference parses.
  fMainForm->UploadScanFile(file, lines.first().value("TABLENUMBER").toString(), QString::number(pOpentableID), pPrompt);
}

void TDM1::AddAndSendAllLocal() {
  if (!fMainForm) return;
  fMainForm->fSending = false;
  CommitWork();
  QList<int> sales;
  {
    // The ids are collected and the query is gone before the first upload, because code that runs
    // during the wait below can commit on the same connection.
    QSqlQuery q = Exec(tabletsql::InvNotSent);
    while (q.next()) sales << q.value(0).toInt();
  }
  fMainForm->fStop = false;
  for (int id : sales) {
    // The previous upload is still running on the link thread.
    while (fMainForm->fSending) {
      // Handling events keeps the window alive and queued work running while the loop waits; the 5
      // ms sleep keeps it from using a whole core.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QThread::msleep(5);
    }
    // Tested after the wait, so a stop raised by the previous upload counts: with sales 7, 8 and 9
    // and a stop raised during 7, neither 8 nor 9 is handed over.
    if (fMainForm->fStop) break;
    AddAndSendLocal(id, false);
  }
}

void TDM1::StoreSaleReference(const QString& pInvRef, const QString& pRef) {
  bool ok = false;
  // The whole text must be a number: " 42 " gives 42, while "42a" and an empty text leave ok false
  // and the file untouched.
  const int id = pInvRef.trimmed().toInt(&ok);
  if (!ok || id == 0) return;
  Exec(QStringLiteral("update OPENTABLETEMP set INVREF = ? where OPENTABLEID = ?"), {pRef.trimmed(), id});
  CommitWork();
}

}  // namespace warehouse
