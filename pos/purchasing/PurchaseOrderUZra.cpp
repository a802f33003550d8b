// The purchase order's outside links: a received purchase reported to the ZRA and then its stock report,
// the cloud menu, and an order linked to or unlinked from a production run.
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/PurchaseOrderZraUpload.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace purchasing {

namespace {

// Money goes out as text with four decimals; the computed amounts of the purchase, header and
// lines alike, pass through here so that they share one format.
QString Amount(const Currency& c) { return c.Format(4); }

}  // namespace

// Matching ignores case. A category that is not found, a null classification and one of spaces
// alone all end as an empty string here, and so fall back to the name passed in.
QString GetCategoryClassification(const QSqlDatabase& db, const QString& pCategory) {
  QSqlQuery q = ExecSql(db, "select first 1 CLASSIFICATION from CATEGORY where upper(CATEGORY) = upper(?)", {pCategory});
  const QString cls = q.next() ? q.value(0).toString().trimmed() : QString();
  return cls.isEmpty() ? pCategory : cls;
}

// The test is for the exact text "yes"; any other flag, an empty one included, leaves the decision
// to the product's VAT type, which BuildPurchaseUpload reads from ATT_3.
QString PurchaseVatCategory(const QString& pVatInc, const QString& pVatType) {
  return pVatInc == QLatin1String("yes") ? QStringLiteral("A") : ZRA_GetVATType(pVatType);
}

// Reads the document once, then fills one purchase record from it. Check starts as NoLines and
// becomes Ready only at the end, so each early return carries its own reason. The joins to
// supplier and product are inner ones: a document without a stored supplier gives no rows at all,
// and a line without a product is left out. The columns are read by position, so a change to the
// select list moves the indexes below.
RZraPurchaseUpload BuildPurchaseUpload(const QSqlDatabase& db, int pBookOutID, const R_ZambiaZRA_Auth& pAuth,
                                       int pUserID) {
  RZraPurchaseUpload out;
  // Lines with their product, of a document whose supplier is known.
  QSqlQuery q = ExecSql(db,
                        "select S.COMPANYNAME, S.ACCNUMBER, B.DATECREATED, B.COST_TOTAL, B.VAT_TOTAL, B.REFERENCE_OTHER, "
                        "I.ITEMCODE, I.CATEGORY, I.PRODUCTNAME, I.UNIT, I.QTY, I.CASESIZE, I.UNITCOST, I.ITEMVAT, "
                        "I.VATINC, P.QUANTITY, P.ATT_3 from BOOKOUT B join SUPPLIER S on S.SUPPLIERID = B.SUPPLIERID "
                        "join BOOKOUTITEM I on I.BOOKOUTID = B.BOOKOUTID join PRODUCT P on P.PRODUCTID = I.PRODUCTID "
                        "where B.BOOKOUTID = ? order by I.BOOKOUTITEM + 0",
                        {pBookOutID});
  // The rows are copied out so that the query can be finished before the item loop, which runs a
  // category query for each line.
  struct RLine {
    QString Code, Category, Name, Unit, VatInc, VatType;
    double Qty, Pack;
    Currency Cost, Vat;
  };
  QList<RLine> lines;
  QString supplier, tpin, remark;
  QDateTime created;
  Currency costTotal, vatTotal;
  while (q.next()) {
    // These columns belong to the document and come back the same on each of its rows, so
    // overwriting them is harmless.
    supplier = q.value(0).toString();
    tpin = q.value(1).toString().trimmed();
    created = q.value(2).toDateTime();
    costTotal = Currency::FromVariant(q.value(3));
    vatTotal = Currency::FromVariant(q.value(4));
    remark = q.value(5).toString();
    // A null, zero or negative case size counts as a pack of one; otherwise the line's amounts
    // would come out as zero or negative.
    const double cases = q.value(11).toDouble();
    lines << RLine{q.value(6).toString(), q.value(7).toString(),  q.value(8).toString(), q.value(9).toString(),
                   q.value(14).toString(), q.value(16).toString(), q.value(10).toDouble(), cases > 0 ? cases : 1,
                   Currency::FromVariant(q.value(12)), Currency::FromVariant(q.value(13))};
  }
  q.finish();
  // Set before the checks because the message about a missing TPIN names the supplier.
  out.SupplierName = supplier;
  if (lines.isEmpty()) return out;
  if (tpin.isEmpty()) {
    out.Check = TZraUploadCheck::NoTpin;
    return out;
  }
  // The name that stands in when the user is not found or has a blank first name.
  QString userName = QStringLiteral("ADMIN");
  QSqlQuery user = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {pUserID});
  if (user.next() && !user.value(0).toString().trimmed().isEmpty()) userName = user.value(0).toString().trimmed();
  user.finish();

  R_ZRA_Purchase_Save p;
  p.tpin = pAuth.TPIN;
  p.bhfId = pAuth.Branch;
  // Both invoice numbers carry the document's own key; the supplier's reference travels in the
  // remark instead.
  p.invcNo = p.spplrInvcNo = QString::number(pBookOutID);
  p.orgInvcNo = QStringLiteral("0");
  p.spplrTpin = tpin;
  p.spplrBhfId = QStringLiteral("000");
  p.spplrNm = supplier;
  p.regTyCd = QStringLiteral("M");
  p.pchsTyCd = QStringLiteral("N");
  p.rcptTyCd = QStringLiteral("P");
  p.pmtTyCd = QStringLiteral("07");
  p.pchsSttsCd = QStringLiteral("02");
  // The C locale keeps the digits plain whatever language the till runs in.
  p.cfmDt = QLocale::c().toString(created, QStringLiteral("yyyyMMddHHmmss"));
  p.pchsDt = QLocale::c().toString(created, QStringLiteral("yyyyMMdd"));
  p.totItemCnt = QString::number(lines.size());
  // The document's total includes its VAT.
  p.totTaxblAmt = Amount(costTotal - vatTotal);
  // The header totals come from the stored document and are not added up from the item lines. With
  // a total of 116 and VAT of 16, the taxable amount is 100.
  p.totTaxAmt = Amount(vatTotal);
  p.totAmt = Amount(costTotal);
  p.remark = remark;
  p.regrNm = p.modrNm = userName;
  p.regrId = p.modrId = QString::number(pUserID);
  int seq = 0;
  for (const RLine& l : lines) {
    R_ZRA_Purchase_Item i;
    // Sequence numbers start at 1 and follow the order of the line keys.
    i.itemSeq = QString::number(++seq);
    i.itemCd = l.Code;
    i.itemClsCd = GetCategoryClassification(db, l.Category);
    i.itemNm = l.Name;
    i.bcd = QStringLiteral("null");
    i.pkgUnitCd = ZRA_GetMappedUnit(l.Unit);
    i.pkg = QStringLiteral("0");
    i.qtyUnitCdv = ZRA_GetMappedUnitQty(l.Unit);
    // Up to twelve significant digits without padding: 3 goes out as "3" and 2.5 as "2.5".
    i.qty = QString::number(l.Qty, 'g', 12);
    // The line's amounts: every unit of every pack.
    const Currency units = Currency::FromDouble(l.Qty * l.Pack);
    // Cost and VAT are per unit. For 2 packs of 12 at 10.00 plus 1.60 VAT, units is 24: the price
    // is 11.60, the total 278.40, the taxable amount 240.00 and the tax 38.40.
    i.prc = Amount(l.Cost + l.Vat);
    i.splyAmt = i.totAmt = Amount(units * (l.Cost + l.Vat));
    i.dcRt = i.dcAmt = QStringLiteral("0");
    i.vatCatCd = PurchaseVatCategory(l.VatInc, l.VatType);
    i.exciseTaxblAmt = i.iplTaxblAmt = i.tlTaxblAmt = QStringLiteral("0");
    i.taxblAmt = Amount(units * l.Cost);
    i.taxAmt = Amount(units * l.Vat);
    i.iplAmt = i.tlAmt = i.exciseTxAmt = QStringLiteral("0");
    p.itemList << i;
  }
  R_ZambiaZRA_POS element;
  element.Purchase = p;
  out.Lines << element;
  out.Check = TZraUploadCheck::Ready;
  return out;
}

}  // namespace purchasing

// ---- the screen's commands ----

void TfrmPurchaseOrder::BuildZraMenus() {
  QMenu* file = MenuNamed(MainMenu, MainMenu->actions(), "File");
  QMenu* zra = MenuNamed(file, file->actions(), "Zambia - ZRA");
  SendZRA1 = zra->addAction("Send ZRA");
  QMenu* vosk = MenuNamed(MainMenu, MainMenu->actions(), "Quelto Vosk");
  Refresh2 = vosk->addAction("Sync - Get Vosk Info");
  QMenu* send = vosk->addMenu("Send to Vosk");
  Selectaperiod1 = send->addAction("Select a period");
  Allitemssincelastsync1 = send->addAction("All items since last sync");
  QMenu* options = MenuNamed(MainMenu, MainMenu->actions(), "Options");
  options->addSeparator();
  LinktoManufacturing1 = options->addAction("Link to Manufacturing");
  RemovefromManufacturing1 = options->addAction("Remove from Manufacturing");
  tmSendZRA = new QTimer(this);
  tmSendZRA->setInterval(500);
  // The timer repeats until stopped, so tmSendZRATimer has to stop it itself.
  tmSendZRA->setSingleShot(false);
  connect(tmSendZRA, &QTimer::timeout, this, [this] { tmSendZRATimer(); });
  connect(SendZRA1, &QAction::triggered, this, [this] { SendZRA1Click(); });
  connect(Refresh2, &QAction::triggered, this, [this] { Refresh2Click(); });
  connect(Selectaperiod1, &QAction::triggered, this, [this] { Selectaperiod1Click(); });
  connect(Allitemssincelastsync1, &QAction::triggered, this, [this] { Allitemssincelastsync1Click(); });
  connect(LinktoManufacturing1, &QAction::triggered, this, [this] { LinktoManufacturing1Click(); });
  connect(RemovefromManufacturing1, &QAction::triggered, this, [this] { RemovefromManufacturing1Click(); });
}

// Runs in two halves: this one checks and starts the thread, and ZRAPurchaseUploadDone takes the
// answer. With the ZRA switched off it returns without a message.
void TfrmPurchaseOrder::UploadPurchaseToZRA(int pBookOutID) {
  if (!MainForm || !MainForm->ZAR_Active) return;
  // Cleared first, so that a failed read or a refused document does not leave the previous
  // upload's key behind.
  gSendBookout_ZRA = -1;
  purchasing::RZraPurchaseUpload upload;
  try {
    upload = purchasing::BuildPurchaseUpload(Db(), pBookOutID, MainForm->ZAR_Auth, MainForm->The_UserID);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return;
  }
  switch (upload.Check) {
    case purchasing::TZraUploadCheck::NoLines:
      platform::ShowMessage("Data can not be uploaded ZRA upload - origin ZRA");
      return;
    case purchasing::TZraUploadCheck::NoTpin:
      platform::ShowMessage("TPIN for supplier " + upload.SupplierName + " is not set. Set via Account number");
      return;
    case purchasing::TZraUploadCheck::Ready:
      break;
  }
  gSendBookout_ZRA = pBookOutID;
  T_ZambiaZRA_Thread::Start(QStringLiteral("savePurchase"), zra::ReportSettings(MainForm->ZAR_Auth), upload.Lines,
                            MainForm->theApplocation + "temp/", QString::number(pBookOutID), QString(),
                            [form = QPointer<TfrmPurchaseOrder>(this)](T_ZambiaZRA_Thread& t) {
                              // The form may be closed while the thread is still running; the
                              // QPointer is then null and the answer is dropped instead of
                              // reaching a destroyed form.
                              if (form) form->ZRAPurchaseUploadDone(t);
                            });
}

void TfrmPurchaseOrder::ZRAPurchaseUploadDone(T_ZambiaZRA_Thread& pThread) {
  if (pThread.gSuccess) {
    platform::ShowMessage("Success");
    // The document is the one this thread carried, whichever upload started last.
    fZraStockReports << pThread.gParam_1.toInt();
    // Starting a timer that is already running only restarts its half second. Documents that
    // finish in the meantime wait in fZraStockReports, and one tick takes them all.
    tmSendZRA->start();
  } else if (!pThread.gMessage.trimmed().isEmpty()) {
    platform::ShowMessage("Fail: " + pThread.gMessage);
  }
}

void TfrmPurchaseOrder::tmSendZRATimer() {
  // Stopped before the work, so that no further tick comes while reports are being sent; the next
  // successful upload starts it again.
  tmSendZRA->stop();
  while (!fZraStockReports.isEmpty()) {
    // Taken off the list before the call: a document whose report throws is not tried again, and
    // the ones behind it still get their turn.
    const int document = fZraStockReports.takeFirst();
    try {
      if (MainForm) MainForm->DoZRAUpdate_Save_PO(document);
    } catch (const platform::Exception& e) {
      ShowStoreReadFailure(e);
    }
  }
}

void TfrmPurchaseOrder::SendZRA1Click() {
  // A negative row means that nothing is selected in the list.
  if (CurrentListRow() < 0) return;
  UploadPurchaseToZRA(ListValue("BOOKOUTID").toInt());
}

// The cloud's inter-branch and goods-received documents in full; the lists show them five seconds on,
// once the downloads have had time to land.
void TfrmPurchaseOrder::Refresh2Click() {
  if (!MainForm) return;
  MainForm->Get_Vosk_Branch_Transaction(false, QStringLiteral("full"));
  MainForm->Get_Vosk_GRV(false, QStringLiteral("full"));
  // The form is the context of this call, so Qt drops it if the form is destroyed within the five
  // seconds.
  QTimer::singleShot(5000, this, [this] {
    PageControl1->setCurrentWidget(tbOrders);
    GetOrders();
  });
}
void TfrmPurchaseOrder::Selectaperiod1Click() {
  if (MainForm) MainForm->Send_PurchaseOrders_ForPeriod(true, false);
}
void TfrmPurchaseOrder::Allitemssincelastsync1Click() {
  if (MainForm) MainForm->Send_purchaseOrder_Since_LastSync(true);
}

void TfrmPurchaseOrder::LinktoManufacturing1Click() {
  // The order is named by the text in edtReference, not by the list's current row; unlinking does
  // the same.
  if (MainForm) MainForm->Add_PO_Link(edtReference->text(), QString());
}

void TfrmPurchaseOrder::RemovefromManufacturing1Click() {
  if (MainForm) MainForm->Del_PO_Link(edtReference->text(), QString());
}

namespace purchasing {

void UploadPurchaseToZRA(int pBookOutID) {
  // The same test as in the form's method, made here first so that the form is not asked for when
  // the ZRA is off.
  if (!MainForm || !MainForm->ZAR_Active) return;
  ThePurchaseOrderForm().UploadPurchaseToZRA(pBookOutID);
}

}  // namespace purchasing
